#include "game/shell/game_loader.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/mini_game_effect.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/diary.h"
#include "game/panel/game_panel.h"
#include "game/panel/help_manager.h"
#include "game/panel/movie_window.h"
#include "game/panel/window_clips.h"
#include "game/profile/message_box.h"
#include "game/profile/options_menu.h"
#include "game/scenario/location_loader.h"
#include "game/shell/game_main_menu.h"

cWindow* g_effectWindow = nullptr;

namespace {

// The progress each stage reaches; the last call only sets the done flag.
constexpr float kStageProgress[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f};

void QuitGame(cGameObject* /*sender*/)
{
    cWin32Application::Instance().RequestQuit();
}

// These outlive the loader: they are the close button's and the main menu's handlers for the whole run.
void AskQuit(bool /*quitRequested*/)
{
    cTextManager& texts = cTextManager::Instance();
    ShowMessageBoxYesNo(texts.GetText("exit_title"), texts.GetText("quit_game"),
                        cObjectDelegateRef(MakeFunctionDelegate(&QuitGame)), cObjectDelegateRef());
}

// Made on first use and kept for the rest of the run; the scene tree under the camera owns it.
cMovieWindow* g_credits = nullptr;

void ForgetCredits(cGameObject* /*window*/)
{
    g_credits = nullptr;
}

void ShowCredits(cGameObject* /*sender*/)
{
    if (g_credits == nullptr) {
        g_credits = new cMovieWindow("credits", nullptr);
        g_credits->SetEvent("on_delete", cObjectDelegateRef(MakeFunctionDelegate(&ForgetCredits)));
    }
    g_credits->Show();
}

void OnOptionsOpened(cGameObject* /*sender*/)
{
    if (g_mainMenu != nullptr) {
        PlayClip(g_mainMenu, "fade_out");
    }
}

void OnOptionsClosed(cGameObject* /*sender*/)
{
    if (g_mainMenu != nullptr) {
        PlayClip(g_mainMenu, "fade_in");
    }
}

} // namespace

cGameLoader::cGameLoader()
{
    SetEvent("on_game", events["on_game"]);
    SetEvent("on_complete", cObjectDelegateRef(MakeMemberDelegate(this, &cGameLoader::OnLoadingComplete)));
}

cGameLoader::~cGameLoader()
{
    // The stages run on the thread; it stops before what they built goes.
    StopLoading();
    DeleteBuilt();
}

void cGameLoader::DeleteBuilt()
{
    if (m_effect != nullptr && !m_effectAttached) {
        if (g_effectWindow == m_effect) {
            g_effectWindow = nullptr;
        }
        delete m_effect;
    }
    m_effect = nullptr;
}

void cGameLoader::BuildStage()
{
    const int stage = m_stage++;
    switch (stage) {
    case 0:
        SetMessageBoxesAppearSound("menu_appear");
        break;
    case 1:
        BuildEffectWindow();
        break;
    case 2:
        BuildGamePanel();
        break;
    case 3:
        BuildDialogManager();
        break;
    case 4:
        // Built detached; it joins the scene under the camera object at the next update.
        CreateDiary();
        break;
    case 5:
        // Built detached here; it joins the scene under the camera object at the next update.
        cLocationLoader::Create();
        break;
    case 6:
        if (cHelpManager::Get() == nullptr) {
            new cHelpManager(m_effect);
        }
        break;
    case 7:
        CreateMiniGameEffect();
        break;
    case 8:
        BuildMainMenu();
        break;
    default:
        break;
    }
    if (stage < static_cast<int>(std::size(kStageProgress))) {
        progress = kStageProgress[stage];
    } else {
        done = true;
    }
}

void cGameLoader::BuildEffectWindow()
{
    m_effect = new cWindow("effect", nullptr, false);
    if (SceneExists("page_rotate")) {
        BuildFromScene(*m_effect, "page_rotate");
    }
    m_effect->holdWorking = true;
    m_effect->SetDisappearSound("journal_page");
    auto* cache = new cGameObject("cach", m_effect);
    cache->SetVisible(false);
    // The effect scenes stay loaded for the whole run through the objects built from them.
    for (const char* scene : {"level_complete_sfx", "ispy_complete", "minigame_effect"}) {
        if (SceneExists(scene)) {
            BuildFromScene(*cache, scene);
        }
    }
    cache->LoadPending();
}

// Both are single instances for the whole run: a window that exists already (an earlier loader's) is kept.
// They hang under the effect window, which is still detached here, so the scene tree is not touched from the
// loading thread.
void cGameLoader::BuildGamePanel()
{
    if (cGamePanel::Get() != nullptr) {
        return;
    }
    if (!SceneExists("gamepanel")) {
        LOG_INFO("No scene \"gamepanel\": the game panel is built empty\n");
    }
    new cGamePanel(m_effect);
}

void cGameLoader::BuildDialogManager()
{
    if (cDialogManager::Get() == nullptr) {
        new cDialogManager(m_effect);
    }
}

void cGameLoader::BuildMainMenu()
{
    m_mainMenu = new cGameMainMenu("page_rotate");
    g_mainMenu = m_mainMenu;
    g_effectWindow = m_effect;
    std::string word = cConfig::Instance().GetValue("console_word");
    if (word.empty()) {
        word = kDefaultConsoleWord;
    }
    m_mainMenu->SetAccessWord(Utf8ToWide(word));
    m_mainMenu->WaitForLogos(VisibleLogos());
    if (cGameObject* start = m_mainMenu->hierarchy->FindByPath("main_menu_back/start")) {
        start->bag.SetProperty("click_snd", "");
    }
    m_mainMenu->SetChildEvent("parent/parent/main_menu_back/credits", "on_click",
                              cObjectDelegateRef(MakeFunctionDelegate(&ShowCredits)));
    m_mainMenu->SetDisappearSound("journal_page");
    m_mainMenu->SetStartSound("start_game");
    // The handler GameMain bound to the loader's on_game; the menu keeps it after the loader has gone.
    m_mainMenu->SetEvent("on_game", events["on_game"]);
    m_mainMenu->SetEvent("on_options", cObjectDelegateRef(MakeFunctionDelegate(&OnOptionsOpened)));
    m_mainMenu->GetOptionsMenu()->SetEvent("close", cObjectDelegateRef(MakeFunctionDelegate(&OnOptionsClosed)));
    m_mainMenu->SetMenuAppearSound("", "menu_appear");
    m_mainMenu->SetAppearSound("mainmenuappear");
    m_mainMenu->SetMusic("track_menu");
}

void cGameLoader::OnLoaded()
{
    cWin32Application::Instance().SetCloseHandler(cDelegateRef<bool>(MakeFunctionDelegate(&AskQuit)));
    if (m_effect != nullptr) {
        m_effect->hierarchy->SetParent(cObjectManager::Instance().camera, false);
        m_effectAttached = true;
    }
}

void cGameLoader::OnLoadingComplete(cGameObject* /*sender*/)
{
    if (m_mainMenu == nullptr) {
        return;
    }
    // Without "parent/parent" the options and profile windows stay where they are, under the camera.
    if (cGameObject* parent = m_mainMenu->hierarchy->FindByPath("parent/parent")) {
        m_mainMenu->AttachMenus(parent);
    }
    m_mainMenu->Show();
    PlayClip(m_mainMenu, "working");
    PlayClip(m_mainMenu, "appear");
}
