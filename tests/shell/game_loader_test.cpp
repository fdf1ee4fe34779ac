// The game loader's ten stages, the windows they leave behind, and the close button before and after loading.

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/config/config.h"
#include "engine/platform/window.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/editbox_object.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/panel/movie_window.h"
#include "game/profile/options_menu.h"
#include "game/profile/profile.h"
#include "game/scenario/location_loader.h"
#include "game/shell/game.h"
#include "game/shell/game_loader.h"
#include "game/shell/game_main_menu.h"
#include "game/shell/profile_menu.h"
#include "shell/front_end_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the game loader's stages by calling BuildStage on the test's own thread, then checks the
// progress, the windows each stage makes, who parents and owns them, and what the close button
// does. BuildAll makes every call and runs one frame; tests then call OnLoaded and fire
// on_complete to act out the end of the loading screen. The effect window, the panel and the
// location window start without a parent and join the scene later. The panel, dialog manager and
// location window exist once per process, so some tests run a second loader to see the first ones
// kept.
int g_effectDeleted = 0;
// BuildAll binds this to on_delete of the fixture loader's effect window, so the effect window of
// a second loader is not counted.
void CountEffectDeleted(cGameObject* /*effect*/)
{
    ++g_effectDeleted;
}

// Each test starts with a fresh loader. Tests that need its destructor to run delete it
// themselves, and TearDown does not touch the pointer.
class GameLoader : public qd7shell::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        g_effectDeleted = 0;
        loader = new cGameLoader();
    }
    // Puts back the process-wide state these tests change, since the application, the
    // configuration and the profile manager are shared with whichever test runs next.
    void TearDown() override
    {
        platform::window::ClearInjectedEvents();
        cWin32Application::Instance().SetCloseHandler(cDelegateRef<bool>());
        cConfig::Instance().SetValue("console_word", "");
        cProfileManager::Instance().cheatMode = false;
        // The single windows of play would outlive the test in the scene tree.
        delete cGamePanel::Get();
        delete cDialogManager::Get();
        MenuTest::TearDown();
        g_effectWindow = nullptr;
    }
    // The calls [from, to) of the loading thread; a loader's stage counter follows the calls.
    static void Calls(cGameLoader* target, int from, int to)
    {
        // The numbers only count calls and are not passed to the loader, so from has to equal the
        // calls already made: after Calls(loader, 0, 5), the next BuildStage is the sixth.
        for (int call = from; call < to; ++call) {
            target->BuildStage();
        }
    }
    // Every stage, as the loading thread runs them, then the attaches they posted.
    void BuildAll()
    {
        // kLastStage is the last call counted from 0, so this loop includes it, while a Calls
        // range leaves out its end and is given kLastStage + 1.
        for (int call = 0; call <= cGameLoader::kLastStage; ++call) {
            loader->BuildStage();
        }
        // The effect window exists only once the stages have run, so its handler is set after the
        // loop.
        loader->GetEffectWindow()->SetEvent("on_delete", cObjectDelegateRef(MakeFunctionDelegate(&CountEffectDeleted)));
        Frame(0.01f);
    }
    static void Close()
    {
        // The request goes straight to the message handler, so a test can look for the quit
        // question on its next line without running a frame.
        platform::window::sEvent close;
        close.type = platform::window::eEventType::CloseRequest;
        cWin32Application::Instance().HandleMessage(close);
    }

    cGameLoader* loader = nullptr;
};

TEST_F(GameLoader, TenStagesRaiseTheProgressToOneAndTheLastSetsDone)
{
    // The ninth call jumps from 0.8 to 1.0 and the tenth stays there, so full progress does not
    // mean that loading is over: done is still false before call 10.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f, 1.0f};
    for (int call = 0; call < 10; ++call) {
        EXPECT_FALSE(loader->done.load()) << "before call " << call + 1;
        loader->BuildStage();
        EXPECT_FLOAT_EQ(loader->progress.load(), expected[call]) << "call " << call + 1;
    }
    EXPECT_TRUE(loader->done.load());
    ASSERT_NE(loader->GetEffectWindow(), nullptr);
    EXPECT_EQ(loader->GetEffectWindow()->Parent(), nullptr) << "detached until loading is done";
    cGameObject* cache = loader->GetEffectWindow()->hierarchy->FindChild("cach");
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->bag.visible);
    EXPECT_EQ(g_mainMenu, loader->GetMainMenu());
    EXPECT_EQ(g_effectWindow, loader->GetEffectWindow());
}

TEST_F(GameLoader, TheSixthStageBuildsTheLocationLoadingWindowWhichJoinsTheCameraAtTheNextUpdate)
{
    // Loaded before the stages run, because the window takes its children, such as the veil, from
    // its scene while it is built.
    const qd7shell::cSampleResources windows{"play_windows"};
    Calls(loader, 0, 5);
    EXPECT_EQ(cLocationLoader::Get(), nullptr);
    loader->BuildStage();
    EXPECT_FLOAT_EQ(loader->progress.load(), 0.6f);
    cLocationLoader* window = cLocationLoader::Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name, "loading");
    EXPECT_NE(window->hierarchy->FindChild("veil"), nullptr) << "built from its scene";
    EXPECT_EQ(window->Parent(), nullptr) << "detached while the loading thread runs";
    EXPECT_FALSE(window->bag.visible);
    // The remaining stages leave the window detached; the frame after them carries out the attach,
    // and only then is the camera its parent.
    Calls(loader, 6, cGameLoader::kLastStage + 1);
    Frame(0.01f);
    EXPECT_EQ(window->Parent(), cObjectManager::Instance().camera);
    EXPECT_EQ(cLocationLoader::Get(), window);
    // A later loader, as a second run of the stages would be, keeps the one window.
    cGameLoader* second = new cGameLoader();
    Calls(second, 0, cGameLoader::kLastStage + 1);
    EXPECT_EQ(cLocationLoader::Get(), window);
    Frame(0.01f);
}

// The panel waits without a parent until an update puts it under rt/target, while the dialog
// manager is a child of the effect window from its own stage on.
TEST_F(GameLoader, TheThirdAndFourthStagesBuildThePanelAndTheDialogManagerOnceUnderTheEffectWindow)
{
    const qd7shell::cSampleResources windows{"play_windows", "gamepanel"};
    Calls(loader, 0, 2);
    EXPECT_EQ(cGamePanel::Get(), nullptr);
    loader->BuildStage();
    EXPECT_FLOAT_EQ(loader->progress.load(), 0.3f);
    cGamePanel* panel = cGamePanel::Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parent(), nullptr) << "built with no parent: the next update attaches it";
    EXPECT_NE(panel->panel1, nullptr) << "built from its scene";
    EXPECT_EQ(cDialogManager::Get(), nullptr);
    loader->BuildStage();
    EXPECT_FLOAT_EQ(loader->progress.load(), 0.4f);
    cDialogManager* dialogs = cDialogManager::Get();
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->Parent(), loader->GetEffectWindow());
    Calls(loader, 4, cGameLoader::kLastStage + 1);
    // OnLoaded puts the effect window under the camera. The panel hangs inside that window, so it
    // is part of the scene only when both attaches have happened.
    loader->OnLoaded();
    Frame(0.01f);
    EXPECT_EQ(panel->Parent(), loader->GetEffectWindow()->hierarchy->FindByPath("rt/target"))
        << "it joins the scene inside the effect window's target";
    EXPECT_EQ(loader->GetEffectWindow()->Parent(), cObjectManager::Instance().camera);

    cGameLoader* second = new cGameLoader();
    Calls(second, 0, cGameLoader::kLastStage + 1);
    EXPECT_EQ(cGamePanel::Get(), panel);
    EXPECT_EQ(cDialogManager::Get(), dialogs);
    // The second loader has an effect window of its own. Get() would not reveal a spare panel or
    // dialog manager in there, so it is searched by name.
    EXPECT_EQ(second->GetEffectWindow()->hierarchy->FindChild("game_panel"), nullptr);
    EXPECT_EQ(second->GetEffectWindow()->hierarchy->FindChild("dialog_manager"), nullptr);
    Frame(0.01f);
    // Starting a location afterwards makes none of its own either.
    EnsurePlayWindows();
    EXPECT_EQ(cGamePanel::Get(), panel);
    EXPECT_EQ(cDialogManager::Get(), dialogs);
    // Windows that EnsurePlayWindows makes itself go under the camera, so a spare panel would turn
    // up here even with Get() unchanged.
    EXPECT_EQ(cObjectManager::Instance().camera->hierarchy->FindChild("game_panel"), nullptr);
}

TEST_F(GameLoader, WithNoLoaderStartingALocationMakesThePlayWindowsUnderTheCameraOnce)
{
    EnsurePlayWindows();
    cGamePanel* panel = cGamePanel::Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(cDialogManager::Get(), nullptr);
    Frame(0.01f);
    EXPECT_EQ(panel->Parent(), cObjectManager::Instance().camera);
    EXPECT_EQ(cDialogManager::Get()->Parent(), cObjectManager::Instance().camera);
    EnsurePlayWindows();
    EXPECT_EQ(cGamePanel::Get(), panel);
    Frame(0.01f);
}

TEST_F(GameLoader, WithoutItsSceneThePanelIsBuiltEmptyAndTheLogSaysSo)
{
    if (SceneExists("gamepanel")) {
        GTEST_SKIP() << "an earlier test in this process left the sample scene registered";
    }
    testing::internal::CaptureStderr();
    // The third call builds the panel, so the captured log has to run up to and including it.
    Calls(loader, 0, 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No scene \"gamepanel\""), std::string::npos);
    ASSERT_NE(cGamePanel::Get(), nullptr);
    // The panel object exists even without its scene, but panel1 is then null, so a panel from
    // Get() does not promise its parts.
    EXPECT_EQ(cGamePanel::Get()->panel1, nullptr);
    Frame(0.01f);
    EXPECT_NE(cGamePanel::Get()->Parent(), nullptr) << "attached all the same";
}

TEST_F(GameLoader, TheConsoleWordComesFromTheConfigurationWithJuniperAsItsDefault)
{
    // An empty setting falls back to juniper, and a set word replaces it: with lantern configured,
    // typing juniper no longer opens cheat mode.
    for (const char* word : {"", "lantern"}) {
        cConfig::Instance().SetValue("console_word", word);
        cGameLoader* second = new cGameLoader();
        for (int call = 0; call <= cGameLoader::kLastStage; ++call) {
            second->BuildStage();
        }
        cEditboxObject* console = second->GetMainMenu()->GetConsole();
        const struct
        {
            const char16_t* typed;
            bool cheat;
        } cases[] = {{u"juniper", *word == '\0'}, {u"lantern", *word != '\0'}};
        for (const auto& c : cases) {
            // Cleared before each word, or the cheat mode opened by juniper would still be on when
            // lantern is checked.
            cProfileManager::Instance().cheatMode = false;
            console->SetText(c.typed);
            console->FireEvent("on_enter");
            EXPECT_EQ(cProfileManager::Instance().cheatMode, c.cheat) << word;
        }
        Frame(0.01f);
    }
}

TEST_F(GameLoader, ClosingBeforeLoadingEndsDeletesTheDetachedEffectWindow)
{
    // BuildAll stops short of OnLoaded, so the loader still owns the effect window: its destructor
    // deletes it once and clears g_effectWindow.
    BuildAll();
    delete loader;
    EXPECT_EQ(g_effectDeleted, 1);
    EXPECT_EQ(g_effectWindow, nullptr);
}

TEST_F(GameLoader, AfterLoadingTheEffectWindowBelongsToTheSceneAndClosingAsksFirst)
{
    BuildAll();
    // Ownership passes to the scene tree here. Without that, deleting the loader would take the
    // window along and the later reads of effect would use a dead object.
    loader->OnLoaded();
    cWindow* effect = loader->GetEffectWindow();
    EXPECT_EQ(effect->Parent(), cObjectManager::Instance().camera);
    delete loader;
    EXPECT_EQ(g_effectDeleted, 0) << "the scene tree owns it now";
    EXPECT_EQ(effect->Parent(), cObjectManager::Instance().camera);

    // The loader is already gone, so the close handler must not depend on it.
    Close();
    ASSERT_TRUE(GetMessageBoxYesNo()->bag.visible) << "the quit question";
    EXPECT_EQ(TextOf(YesNoChild("text_title")), u"Leave the harbour");
    Fire(YesNoChild("no"));
    // Waits until the first question has closed, so that the second request has to ask anew.
    ASSERT_TRUE(FramesUntil([] { return !GetMessageBoxYesNo()->bag.visible; }));
    Close();
    Fire(YesNoChild("yes"));
    EXPECT_TRUE(cWin32Application::Instance().IsQuitRequested());
}

TEST_F(GameLoader, TheEndOfTheLoadingScreenShowsTheMenuWithItsWindowsInside)
{
    BuildAll();
    loader->OnLoaded();
    cGameMainMenu* menu = loader->GetMainMenu();
    loader->FireEvent("on_complete");
    EXPECT_TRUE(menu->bag.visible);
    cGameObject* parent = menu->hierarchy->FindByPath("parent/parent");
    EXPECT_EQ(menu->GetOptionsMenu()->Parent(), parent);
    EXPECT_EQ(menu->GetProfileMenu()->Parent(), parent);
    EXPECT_EQ(menu->hierarchy->FindByPath("parent/parent/main_menu_back/start")->bag.GetProperty("click_snd"), "");

    // The credits play in one movie window: made at the first click, shown again at every later one.
    cGameObject* credits = menu->hierarchy->FindByPath("parent/parent/main_menu_back/credits");
    Fire(credits);
    auto* movie = dynamic_cast<cMovieWindow*>(cObjectManager::Instance().camera->hierarchy->FindChild("credits"));
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->bag.visible);
    EXPECT_TRUE(movie->keepOpen);
    movie->Hide();
    // Going to kIdle directly skips the fade-out, so the window is hidden without running frames.
    movie->SetState(cWindow::kIdle);
    EXPECT_FALSE(movie->bag.visible);
    Fire(credits);
    EXPECT_EQ(cObjectManager::Instance().camera->hierarchy->FindChild("credits"), movie);
    EXPECT_TRUE(movie->bag.visible);
    // The same window starts again from its opening phase.
    EXPECT_EQ(movie->state, cWindow::kAppear);
}

TEST_F(GameLoader, AMenuSceneWithoutParentParentKeepsItsWindowsUnderTheCamera)
{
    BuildAll();
    loader->OnLoaded();
    cGameMainMenu* menu = loader->GetMainMenu();
    // Breaks the path parent/parent without needing another scene. It has to come before
    // on_complete, which moves the two windows there when the path exists.
    menu->hierarchy->FindChild("parent")->name = "elsewhere";
    loader->FireEvent("on_complete");
    EXPECT_TRUE(menu->bag.visible);
    EXPECT_EQ(menu->GetOptionsMenu()->Parent(), cObjectManager::Instance().camera);
    EXPECT_EQ(menu->GetProfileMenu()->Parent(), cObjectManager::Instance().camera);
}

TEST_F(GameLoader, TheMenuStartsTheGameThroughTheLoadersOnGameAfterTheLoaderHasGone)
{
    static int s_games = 0;
    s_games = 0;
    // The handler is given to the loader, not the menu, and must still be reached after the loader
    // is deleted.
    loader->SetEvent("on_game", cObjectDelegateRef(MakeFunctionDelegate(+[](cGameObject*) { ++s_games; })));
    BuildAll();
    loader->OnLoaded();
    cGameMainMenu* menu = loader->GetMainMenu();
    loader->FireEvent("on_complete");
    delete loader;
    cProfileManager::Instance().CreateProfile(u"Ann");
    cProfileManager::Instance().SelectProfile(u"Ann");
    // Both conditions are needed, because a menu can be in kWorking and still be disabled.
    ASSERT_TRUE(FramesUntil([&] { return menu->state == cWindow::kWorking && menu->bag.enabled; }));
    Fire(menu->hierarchy->FindByPath("parent/parent/main_menu_back/start"));
    ASSERT_TRUE(FramesUntil([] { return s_games == 1; }));
}

} // namespace
