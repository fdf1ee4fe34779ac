#pragma once
// Windows: hidden when built, then the phases appear, working, disappear and closed, each started by the
// animation and motion of that name on the subtree and ended when they finish. Children get input only while
// working. A modal window sits on the object manager's modal stack while it is shown.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/game_object.h"
#include "engine/sound/sound_resource.h"

#include <string>

class cWindow : public cGameObject
{
public:
    enum eState
    {
        kIdle = 0,
        kAppear = 1,
        kWorking = 2,
        kDisappear = 3,
        kClosed = 4,
    };

    // A null parent with under-camera set means the object manager's camera object; with it clear the window
    // stays detached (loading threads attach it later).
    cWindow(const std::string& name, cGameObject* parent, bool underCamera);
    ~cWindow() override;

    // Blocks the children's input unless the window is working.
    bool HandleInput() override { return state != kWorking; }
    void Update(float dt) override;

    virtual bool IsAppearDone(float dt);
    virtual bool IsWorkingDone(float dt);
    virtual bool IsDisappearDone(float dt);
    virtual void OnClosed() {}
    // Called first by every SetState; derived windows react to state changes here.
    virtual void SetStateValue(int value) { state = value; }
    virtual void SetState(int value);
    virtual void Show();
    virtual void Hide();

    void SetAppearSound(const std::string& resource);
    void SetDisappearSound(const std::string& resource);
    void SetMusic(const std::string& resource);
    // Binds the event on the descendant at the path; nothing when the path finds no object.
    void SetChildEvent(const std::string& path, const std::string& event, const cObjectDelegateRef& handler);

    cResourcePtr<cSoundResource> appearSound;
    cResourcePtr<cSoundResource> disappearSound;
    int state = kIdle;
    bool holdWorking = false;
    bool phaseStarted = false;
    cResourcePtr<cSoundResource> music;

private:
    void StartPhase(const char* clip, bool wait);
    bool PhaseClipPlaying(const char* clip) const;
};

class cModalWindow : public cWindow
{
public:
    using cWindow::cWindow;

    void Show() override;
    void Hide() override;
    // Any state but appear and working leaves the modal stack, so a window whose working phase ends by
    // itself never stays top modal while it disappears or is hidden.
    void SetStateValue(int value) override;
};
