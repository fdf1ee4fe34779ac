#pragma once
// The title screen: start, options, profiles, quit, the welcome line with the player's name, the first-run
// name prompt, and the developer console (F1) whose access word switches cheat mode on. Hiding can turn the
// page: the menu then sits inside a render target of an effect object whose "disappear" tracks play.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/scene_resource.h"
#include "engine/scene/window.h"
#include "engine/sound/sound_resource.h"

#include <atomic>
#include <memory>
#include <string>

class cEditboxObject;
class cOptionsMenu;
class cProfileMenu;

class cGameMainMenu : public cModalWindow
{
public:
    // Runs on the loading thread; hands the effect object (holding the menu) or the menu to the deferred
    // attach under the camera object.
    explicit cGameMainMenu(const std::string& effectScene);
    ~cGameMainMenu() override;

    void Update(float dt) override;
    bool IsDisappearDone(float dt) override;
    void Show() override;
    void Hide() override;

    // Moves the options window and the profile menu under the parent, keeping where they are.
    void AttachMenus(cGameObject* parent);
    // which: "" for both, "options" or "profile".
    void SetMenuAppearSound(const std::string& which, const std::string& sound);
    void SetStartSound(const std::string& sound) { m_startSound.Assign(sound); }
    void SetAccessWord(const std::u16string& word) { m_accessWord = word; }
    // The first-run name prompt also waits until none of these logos is visible: the last logo hides the
    // message boxes as it closes, and it is still fading out when the menu is shown behind it.
    void WaitForLogos(std::shared_ptr<const std::atomic<int>> visibleLogos)
    {
        m_visibleLogos = std::move(visibleLogos);
    }

    cOptionsMenu* GetOptionsMenu() const { return m_options; }
    cProfileMenu* GetProfileMenu() const { return m_profileMenu; }
    cEditboxObject* GetConsole() const { return m_console; }
    cGameObject* GetEffectObject() const { return m_effect; }

private:
    void BindButton(const std::string& button, void (cGameMainMenu::*handler)(cGameObject*));
    void Handler(const std::string& path, const std::string& event, void (cGameMainMenu::*handler)(cGameObject*));
    cObjectDelegateRef Delegate(void (cGameMainMenu::*handler)(cGameObject*));
    void UpdateWelcome();
    bool LogosEnded() const;

    void OnStart(cGameObject* sender);
    void OnOptions(cGameObject* sender);
    void OnProfile(cGameObject* sender);
    void OnHighScore(cGameObject* sender);
    void OnHelp(cGameObject* sender);
    void OnQuit(cGameObject* sender);
    void AskName(cGameObject* sender);
    void OnNameAccepted(cGameObject* sender);
    void OnNameCancelled(cGameObject* sender);
    void AskNameWhenClosed(cGameObject* sender);
    void OnConsoleEnter(cGameObject* sender);

    std::u16string m_accessWord;
    cGameObject* m_welcome = nullptr;
    cOptionsMenu* m_options = nullptr;
    cProfileMenu* m_profileMenu = nullptr;
    cEditboxObject* m_console = nullptr;
    cGameObject* m_effect = nullptr;
    std::u16string m_shownName;
    std::u16string m_welcomePrefix;
    std::u16string m_welcomeSuffix;
    bool m_startPending = false;
    bool m_logoEnd = true;
    std::shared_ptr<const std::atomic<int>> m_visibleLogos;
    bool m_namePromptPending = false;
    bool m_firstShow = true;
    cResourcePtr<cSoundResource> m_startSound;
};

// The main menu the loader built; null before.
extern cGameMainMenu* g_mainMenu;
