/*
 * Builds the title menu from the "mainmenu" scene and runs it through flags that Update checks.
 * OnStart plays a clip and raises m_startPending; Update fires "on_game" once the clip has ended.
 * Likewise the first Show raises m_namePromptPending, and Update asks for a name when the logos
 * are gone. When there is an effect object, the menu hangs below it, so showing, hiding and
 * waiting for the end act on that object too. The profile name is polled, so a change made
 * anywhere reaches the welcome line.
 */
#include "game/shell/game_main_menu.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/editbox_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "engine/sound/sound_player.h"
#include "game/panel/window_clips.h"
#include "game/profile/message_box.h"
#include "game/profile/options_menu.h"
#include "game/profile/profile.h"
#include "game/shell/profile_menu.h"

#include <deque>

// The constructor does not set this. The destructor clears it only while it still points at the
// dying menu, and StartGame tests it for null before hiding the menu.
cGameMainMenu* g_mainMenu = nullptr;

namespace {

// Index of F1 in the keyboard state arrays, which is the key's scan code.
constexpr int kKeyF1 = 59;

// The first object of that name under the root, nearest levels first.
cGameObject* FindDescendant(cGameObject* root, const std::string& name)
{
    // The root itself is not tested, only what lies below it.
    std::deque<cGameObject*> queue(root->Children().begin(), root->Children().end());
    while (!queue.empty()) {
        cGameObject* object = queue.front();
        queue.pop_front();
        if (object->name == name) {
            return object;
        }
        // Children go behind everything already queued, so a whole level is tested before the next
        // one. With "a/x" and "b" queued as a, b, the x below a is reached only after b.
        queue.insert(queue.end(), object->Children().begin(), object->Children().end());
    }
    return nullptr;
}

const std::u16string& Text(const char* key)
{
    return cTextManager::Instance().GetText(key);
}

} // namespace

cGameMainMenu::cGameMainMenu(const std::string& effectScene) : cModalWindow("Main Menu", nullptr, false)
{
    // The events start with empty delegates, and the owner sets real ones later. The methods below
    // fire all of these names.
    for (const char* event : {"on_game", "on_options", "on_high_score", "on_help", "on_profile", "on_change_profile"}) {
        SetEvent(event, cObjectDelegateRef());
    }
    if (!effectScene.empty() && SceneExists(effectScene)) {
        m_effect = new cGameObject("disappear_main_menu", Parent());
        BuildFromScene(*m_effect, effectScene);
        m_effect->SetSortKey(60);
        cGameObject* target = m_effect->hierarchy->FindByPath("rt/target");
        if (target == nullptr) {
            // Without its target the page turn has nothing to draw into; the menu still needs a place in the
            // tree, so it hangs under the effect object itself.
            LOG_ERROR("object[%s/rt/target] not found: the menu turns no page\n", effectScene.c_str());
            // m_effect is not null from here on, even without a target, so the later code that
            // plays "disappear" on it still runs.
            target = m_effect;
        }
        hierarchy->SetParent(target, false);
    }
    BuildFromScene(*this, "mainmenu");
    animation->SetLoop("working", true);
    m_options = new cOptionsMenu("options");
    if (SceneExists("profile_menu")) {
        m_profileMenu = new cProfileMenu();
    }
    m_console = new cEditboxObject("console", this);
    m_console->SetVisible(false);
    m_console->bag.SetProperty("max_length", "16");
    m_console->bag.SetProperty("font_id", "0");
    m_console->SetEvent("on_enter", Delegate(&cGameMainMenu::OnConsoleEnter));

    // Goes down through nested "text_parent" objects to the innermost one. Without any, textParent
    // stays the menu itself and the searches below start there.
    cGameObject* textParent = this;
    while (cGameObject* inner = textParent->hierarchy->FindChild("text_parent")) {
        textParent = inner;
    }
    // May stay null when the scene has no such text; UpdateWelcome checks for that.
    m_welcome = FindDescendant(textParent, "text_profile_welcome");
    if (cGameObject* select = textParent->hierarchy->FindChild("text_profile_select")) {
        select->SetEvent("on_click", Delegate(&cGameMainMenu::OnProfile));
    }
    BindButton("start", &cGameMainMenu::OnStart);
    BindButton("options", &cGameMainMenu::OnOptions);
    Handler("text_parent/text_profile_select", "on_click", &cGameMainMenu::OnProfile);
    Handler("main_menu_back/text_profile_select", "on_click", &cGameMainMenu::OnProfile);
    BindButton("high_score", &cGameMainMenu::OnHighScore);
    BindButton("help", &cGameMainMenu::OnHelp);
    BindButton("quit", &cGameMainMenu::OnQuit);

    m_welcomePrefix = Text("profile_welcome_0");
    m_welcomeSuffix = Text("profile_welcome_1");
    // The property "logo_end" writes straight into m_logoEnd, so a logo sequence can hold back the
    // name prompt by setting it to false. It starts as true, so nothing waits when no logo touches
    // it.
    bag.BindBool("logo_end", &m_logoEnd);
    m_logoEnd = true;
    m_shownName.clear();

    cObjectManager& objects = cObjectManager::Instance();
    {
        cLockGuard guard(objects.GetLock());
        // Attaches the topmost object: the effect when there is one, as the menu is already below
        // it. This comes after the building, so the tree receives a finished menu.
        objects.PostAttach(m_effect != nullptr ? m_effect : this, objects.camera, cObjectDelegateRef());
    }
    m_firstShow = true;
}

cGameMainMenu::~cGameMainMenu()
{
    // Another menu may have taken the global over, and its pointer must survive.
    if (g_mainMenu == this) {
        g_mainMenu = nullptr;
    }
    m_startSound.Reset();
}

cObjectDelegateRef cGameMainMenu::Delegate(void (cGameMainMenu::*handler)(cGameObject*))
{
    return cObjectDelegateRef(MakeMemberDelegate(this, handler));
}

void cGameMainMenu::Handler(const std::string& path, const std::string& event,
                            void (cGameMainMenu::*handler)(cGameObject*))
{
    SetChildEvent(path, event, Delegate(handler));
}

// The button may sit at the top, in the menu's back, or in the back of the page-turn scene around it.
void cGameMainMenu::BindButton(const std::string& button, void (cGameMainMenu::*handler)(cGameObject*))
{
    // For "quit" this binds "quit", "main_menu_back/quit" and "parent/parent/main_menu_back/quit".
    // The menu hangs under "rt/target", so two steps up lead from the target to "rt".
    for (const std::string& path : {button, "main_menu_back/" + button, "parent/parent/main_menu_back/" + button}) {
        Handler(path, "on_click", handler);
    }
}

void cGameMainMenu::Show()
{
    PlayClip(this, "start");
    if (m_effect != nullptr) {
        m_effect->SetVisible(true);
        // The page turn is started and stopped at once, so it does not run while the menu is
        // shown. Hide is what lets it play through.
        PlayClip(m_effect, "disappear");
        m_effect->motion->Stop();
        m_effect->animation->Stop();
    }
    HideMessageBoxes();
    cModalWindow::Show();
    m_startPending = false;
    if (m_firstShow) {
        LOG_INFO("The main menu is shown\n");
        m_firstShow = false;
        m_namePromptPending = true;
        // The first showing takes no input until Update has seen the logos end. Update also uses
        // the disabled bag as a condition for the prompt, so the two must change together.
        bag.SetEnabled(false);
    } else {
        m_namePromptPending = false;
        bag.SetEnabled(true);
    }
}

void cGameMainMenu::Hide()
{
    // Stops the clips before the page turn starts; stopping afterwards would cut off the
    // "disappear" clip and IsDisappearDone would find nothing to wait for.
    cGameObject* player = m_effect != nullptr ? m_effect : this;
    player->motion->Stop();
    player->animation->Stop();
    cModalWindow::Hide();
    if (m_effect != nullptr) {
        PlayClip(m_effect, "disappear");
    }
}

bool cGameMainMenu::IsDisappearDone(float dt)
{
    // The effect must stay visible until its page turn has ended, as the menu is drawn through it.
    // Only then is it hidden and the plain window rule asked.
    if (m_effect != nullptr) {
        if (AnyClipPlaying(*m_effect)) {
            return false;
        }
        m_effect->SetVisible(false);
    }
    return cWindow::IsDisappearDone(dt);
}

void cGameMainMenu::Update(float dt)
{
    cWindow::Update(dt);
    const sInputState& keys = cInputManager::Instance().Keyboard();
    // Compares this frame with the last, so holding F1 down toggles the console once and not on
    // every frame.
    if (keys.current[kKeyF1] != 0 && keys.previous[kKeyF1] == 0) {
        m_console->SetVisible(!m_console->bag.visible);
        m_console->SetText(u"");
    }
    // The flag drops before AskName, so the prompt opens once. The menu is enabled even when
    // AskName finds a player and shows nothing.
    if (m_namePromptPending && LogosEnded() && !bag.enabled && state == kWorking) {
        m_namePromptPending = false;
        bag.SetEnabled(true);
        AskName(nullptr);
    }
    // Both the motion and the animation named "game_start" must have ended. A scene with neither
    // clip starts the game at the next update.
    if (m_startPending && !motion->IsPlaying("game_start") && !animation->IsPlaying("game_start")) {
        bag.SetEnabled(true);
        m_startPending = false;
        FireEvent("on_game");
        return;
    }
    UpdateWelcome();
}

bool cGameMainMenu::LogosEnded() const
{
    // Without a counter only the flag counts. The counter is atomic and is only read here.
    return m_logoEnd && (!m_visibleLogos || m_visibleLogos->load() <= 0);
}

void cGameMainMenu::UpdateWelcome()
{
    const std::u16string player = GetCurrentProfileName();
    // Both names are empty at first, so without a profile nothing is written and no event fires
    // until a player exists.
    if (player == m_shownName) {
        return;
    }
    m_shownName = player;
    if (m_welcome != nullptr) {
        // A space is put before the name but none after it: "Welcome", "Ann" and "!" give "Welcome
        // Ann!".
        m_welcome->bag.SetProperty("text", ToUtf8(m_welcomePrefix + u" " + player + m_welcomeSuffix));
    }
    // Losing the player updates the text but does not fire the event, so handlers can count on a
    // current profile.
    if (!player.empty()) {
        FireEvent("on_change_profile");
    }
}

void cGameMainMenu::AttachMenus(cGameObject* parent)
{
    // The object lock covers both moves, so no other holder of the lock sees only one menu moved.
    cObjectManager& objects = cObjectManager::Instance();
    cLockGuard guard(objects.GetLock());
    m_options->hierarchy->SetParent(parent, true);
    if (m_profileMenu != nullptr) {
        m_profileMenu->hierarchy->SetParent(parent, true);
    }
}

void cGameMainMenu::SetMenuAppearSound(const std::string& which, const std::string& sound)
{
    if (which.empty() || which == "options") {
        m_options->SetAppearSound(sound);
    }
    if (m_profileMenu != nullptr && (which.empty() || which == "profile")) {
        m_profileMenu->SetAppearSound(sound);
    }
}

void cGameMainMenu::OnStart(cGameObject* /*sender*/)
{
    // Disabling the menu keeps a second click from starting again while the clip plays; Update
    // enables it before firing "on_game".
    bag.SetEnabled(false);
    if (m_startSound) {
        cSoundPlayer::Instance().Play(m_startSound, false, false);
    }
    m_startPending = true;
    PlayClip(this, "game_start");
}

void cGameMainMenu::OnOptions(cGameObject* /*sender*/)
{
    m_options->MoveToFront(false);
    m_options->Show();
    FireEvent("on_options");
}

void cGameMainMenu::OnProfile(cGameObject* /*sender*/)
{
    if (m_profileMenu == nullptr) {
        return;
    }
    m_profileMenu->MoveToFront(false);
    m_profileMenu->Show();
    FireEvent("on_profile");
}

void cGameMainMenu::OnHighScore(cGameObject* /*sender*/)
{
    FireEvent("on_high_score");
}

void cGameMainMenu::OnHelp(cGameObject* /*sender*/)
{
    FireEvent("on_help");
}

// Serves both as the click handler and as the Yes answer. A click brings a sender and only asks; a
// null sender is the confirmed answer and quits, so the box has to answer with null.
void cGameMainMenu::OnQuit(cGameObject* sender)
{
    if (sender != nullptr) {
        ShowMessageBoxYesNo(Text("exit_title"), Text("quit_game"), Delegate(&cGameMainMenu::OnQuit),
                            cObjectDelegateRef());
        return;
    }
    cWin32Application::Instance().RequestQuit();
}

// Also runs as a delayed callback, so it checks again whether a player has appeared in the
// meantime. Without a profile menu no name is asked for.
void cGameMainMenu::AskName(cGameObject* /*sender*/)
{
    if (!GetCurrentProfileName().empty() || m_profileMenu == nullptr) {
        return;
    }
    ShowEditBox(Text("enter_title"), Text("enter_your_name"), "", Delegate(&cGameMainMenu::OnNameAccepted),
                Delegate(&cGameMainMenu::OnNameCancelled), cObjectDelegateRef());
}

void cGameMainMenu::OnNameAccepted(cGameObject* /*sender*/)
{
    const std::u16string typed = Utf8ToWide(GetEditBoxText());
    cProfileManager& profiles = cProfileManager::Instance();
    profiles.CreateProfile(typed);
    profiles.SelectProfile(typed);
    // Success is judged by whether a player is now selected, not by what the two calls return.
    if (GetCurrentProfileName().empty()) {
        // A name the profile manager refuses leaves no player: ask again rather than start with none.
        WhenEditBoxClosed(Delegate(&cGameMainMenu::AskName));
    }
}

void cGameMainMenu::OnNameCancelled(cGameObject* /*sender*/)
{
    // No asks again once the edit box has closed: a fast answer would otherwise find it still fading out.
    ShowMessageBoxYesNo(Text("exit_title"), Text("quit_game"), Delegate(&cGameMainMenu::OnQuit),
                        Delegate(&cGameMainMenu::AskNameWhenClosed));
}

// Closes the circle with OnNameCancelled: cancel, quit question, No, name prompt, until a player
// exists or the game quits.
void cGameMainMenu::AskNameWhenClosed(cGameObject* /*sender*/)
{
    WhenEditBoxClosed(Delegate(&cGameMainMenu::AskName));
}

void cGameMainMenu::OnConsoleEnter(cGameObject* /*sender*/)
{
    const std::u16string typed = m_console->text;
    // substr(1) on an empty string would throw, hence the separate case. Dropping one character
    // accepts the word behind a leading key: for "abc" both "abc" and "/abc" match.
    const std::u16string rest = typed.empty() ? std::u16string() : typed.substr(1);
    // An empty word would open cheat mode with an empty line.
    if (!m_accessWord.empty() && (rest == m_accessWord || typed == m_accessWord)) {
        cProfileManager::Instance().cheatMode = true;
        cWin32Application::Instance().SetTitle("Cheat mode");
    }
    LOG_INFO("A console word was entered\n");
    // The console closes whether or not the word matched.
    m_console->SetVisible(false);
}
