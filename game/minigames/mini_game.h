#pragma once
// The window every mini-game is played in: its own camera and depth clear, a border with close, skip and menu
// buttons and a description, a skip bar that unlocks after 20 s, a close by a click outside the game, a table of
// named sounds and the victory sequence. Its phase tells the scenario whether the game still runs; its result
// says whether it was won.
//
// The scene is built at the first start, not in the constructor: the `game` command makes its games while the
// location's scenario is read on the location starter's thread, and building a scene with cameras refreshes the
// live tree. The first start runs on the main thread inside the update pass.

#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/window.h"
#include "engine/sound/sound_resource.h"

#include <map>
#include <string>

class cCameraObject;

class cMiniGame : public cModalWindow
{
public:
    // The keyword names the window, its scene and its description text.
    cMiniGame(const std::string& keyword, cGameObject* parent);
    ~cMiniGame() override;

    // The window's own show and hide are the game's start and close.
    void Show() final { Start(); }
    void Hide() final { Close(); }
    // Prepares and shows the game from its beginning; a game broken by a missing object closes at once with "win".
    virtual void Start();
    // Ends the game and hides it; the result is whatever was set before.
    virtual void Close();
    void Update(float dt) override;
    void LoadPending() override;
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;

    // Plays the sound of the row; its length in seconds, or 0 when nothing was started. "victory" also sets the
    // result "win" and shows the overlay.
    float PlaySound(const std::string& event, bool loop, bool force);
    void StopSound(const std::string& event);
    // A row of the sound table; a missing resource leaves the row empty.
    void AddSound(const std::string& event, const std::string& resource);
    // Unless a dialog runs already, clears the tooltip and starts that dialog; either way the game takes no input
    // and leaves the modal stack until no dialog runs.
    void StartDialog(const std::string& group, const std::string& dialog);
    void OnClose(cGameObject* sender);
    void OnSkip(cGameObject* sender);

    // Builds the scene and the game's own parts, once.
    void EnsureBuilt();
    bool IsBuilt() const { return m_built; }
    // The object at the path under the window (or under `from`); a missing one is logged with the keyword and
    // marks the game broken.
    cGameObject* Require(const std::string& path, cGameObject* from = nullptr);
    // Logs and marks the game broken unless the count is at least the least one.
    bool RequireCount(const char* what, std::size_t count, std::size_t least);

    // "win" when the game was won, "" otherwise; written before the window starts to disappear.
    std::string result;
    std::string keyword;
    cCameraObject* cameraObject = nullptr;
    std::map<std::string, cResourcePtr<cSoundResource>> sounds;
    // The child "border" and its child "close", or null.
    cGameObject* border = nullptr;
    cGameObject* closeObject = nullptr;
    cAxisAlignedBox gameRect;
    bool closeOnOutsideClick = false;
    bool laidOut = false;
    bool broken = false;
    float guardTimer = 0.0F;
    float skipTime = 0.0F;
    float skipLength = 0.0F;
    bool skipComplete = false;
    bool won = false;
    float victoryTimer = 0.0F;
    bool closed = true;

protected:
    // The game's own construction, run right after the window's scene was built.
    virtual void Build() {}

private:
    void BuildScene();
    void StartSkipBar();
    void UpdateSkipBar(float dt);
    bool OutsideClickCloses();

    bool m_built = false;
};

// The game that the window is, or null.
cMiniGame* AsMiniGame(cGameObject* object);
