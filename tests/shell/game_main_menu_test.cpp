// The main menu: the console's access word, the start that fires on_game once, the first-run name prompt and
// its quit question, and the welcome line.

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/text/text.h"
#include "engine/platform/window.h"
#include "engine/scene/editbox_object.h"
#include "engine/scene/object_motion.h"
#include "game/profile/options_menu.h"
#include "game/profile/profile.h"
#include "game/shell/game_main_menu.h"
#include "game/shell/profile_menu.h"
#include "shell/front_end_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the main menu without a loader and drives it by key states, fired buttons and whole frames.
// The fixture makes the menu and counts its on_game events; ShowAndWork brings it to its working
// state. With no current player the menu asks for a name, so the tests of start, quit, hiding and
// the options and profile buttons select one first. Some effects are checked right after the
// click, but fades, the page turn and the delayed start need time, so tests run frames before
// checking them.
int g_games = 0;
void CountGame(cGameObject* /*sender*/)
{
    ++g_games;
}

class MainMenu : public qd7shell::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        g_games = 0;
        cProfileManager::Instance().cheatMode = false;
        const std::string fade = qd7test::ReadFile(std::string(QD7_SOURCE_DIR) + "/sample/data/fade.motion");
        // Registered before the menu is made and held by the fixture, so the motion stays
        // available for the whole test.
        m_fade = std::make_unique<scene_test::cTempResource>("motion", "fade",
                                                             std::vector<std::uint8_t>(fade.begin(), fade.end()));
        menu = new cGameMainMenu("page_rotate");
        menu->SetEvent("on_game", cObjectDelegateRef(MakeFunctionDelegate(&CountGame)));
        Frame(0.01f);
    }
    void TearDown() override
    {
        cProfileManager::Instance().cheatMode = false;
        MenuTest::TearDown();
    }
    // The first show as the loader makes it, then frames until the menu works.
    void ShowAndWork()
    {
        menu->Show();
        // A failed ASSERT leaves only this helper: the test is marked as failed, but its body
        // still runs on.
        ASSERT_TRUE(FramesUntil([&] { return menu->state == cWindow::kWorking; }));
    }
    // Plays a whole key press in two frames: slot 59 goes to 0x80 in the first and back to 0 in
    // the second. Copying current to previous before each change gives each frame an edge to see,
    // and ending released lets the next call count as a new press.
    void PressF1()
    {
        Keys().previous[59] = Keys().current[59];
        Keys().current[59] = 0x80;
        Frame(0.01f);
        Keys().previous[59] = Keys().current[59];
        Keys().current[59] = 0;
        Frame(0.01f);
    }
    cGameObject* Find(const std::string& path) const { return menu->hierarchy->FindByPath(path); }

    cGameMainMenu* menu = nullptr;
    std::unique_ptr<scene_test::cTempResource> m_fade;
};

TEST_F(MainMenu, SitsInThePageTurnTargetAndOwnsItsWindows)
{
    cGameObject* effect = menu->GetEffectObject();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Parent(), cObjectManager::Instance().camera);
    EXPECT_EQ(menu->Parent(), effect->hierarchy->FindByPath("rt/target"));
    EXPECT_EQ(effect->sortKey, 60);
    ASSERT_NE(menu->GetOptionsMenu(), nullptr);
    ASSERT_NE(menu->GetProfileMenu(), nullptr);
    cGameObject* parent = Find("parent/parent");
    // Called by hand, since there is no loader here to move the two windows when loading
    // completes.
    menu->AttachMenus(parent);
    EXPECT_EQ(menu->GetOptionsMenu()->Parent(), parent);
    EXPECT_EQ(menu->GetProfileMenu()->Parent(), parent);
}

TEST_F(MainMenu, TheConsoleOpensCheatModeOnlyForItsWord)
{
    // The word is matched against the end of the typed text, with case: xjuniper passes because
    // its last seven letters are juniper, while juniperx and Juniper fail. An empty access word
    // matches nothing, although every text ends with an empty string, so having no word keeps
    // cheat mode shut.
    const struct
    {
        const char16_t* word;
        const char16_t* typed;
        bool cheat;
    } cases[] = {
        {u"juniper", u"juniper", true},
        {u"juniper", u"xjuniper", true},
        {u"juniper", u"juniperx", false},
        {u"juniper", u"", false},
        {u"juniper", u"Juniper", false},
        {u"lantern", u"lantern", true},
        {u"lantern", u"juniper", false},
        {u"", u"", false},
        {u"", u"x", false},
    };
    ShowAndWork();
    for (const auto& c : cases) {
        cProfileManager::Instance().cheatMode = false;
        menu->SetAccessWord(c.word);
        // F1 toggles the console. It opens here because Enter hid it in the previous round; left
        // visible, it would be closed instead.
        PressF1();
        cEditboxObject* console = menu->GetConsole();
        ASSERT_TRUE(console->bag.visible);
        EXPECT_TRUE(console->text.empty()) << "opened empty";
        console->SetText(c.typed);
        // Capturing starts after SetText, so the log holds only what entering the word writes.
        testing::internal::CaptureStderr();
        console->FireEvent("on_enter");
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string typed = ToUtf8(c.typed);
        EXPECT_EQ(cProfileManager::Instance().cheatMode, c.cheat) << typed;
        EXPECT_FALSE(console->bag.visible) << "hidden after Enter, word or not";
        EXPECT_NE(log.find("A console word was entered"), std::string::npos);
        // An empty string is found in any text, so the row that types nothing has to be left out.
        // The row that types x also needs a log line without that letter.
        if (!typed.empty()) {
            EXPECT_EQ(log.find(typed), std::string::npos) << "the word itself is not logged";
        }
    }
    // Sixteen characters at most: a seventeenth is never typed.
    EXPECT_EQ(menu->GetConsole()->MaxLength(), 16);
}

TEST_F(MainMenu, F1ClosesTheConsoleWithoutComparingAndOpensItEmpty)
{
    ShowAndWork();
    menu->SetAccessWord(u"juniper");
    PressF1();
    // The correct word is in the box when F1 closes it, so a comparison on closing would turn
    // cheat mode on and fail the test. Reopening must also drop this text.
    menu->GetConsole()->SetText(u"juniper");
    PressF1();
    EXPECT_FALSE(menu->GetConsole()->bag.visible);
    EXPECT_FALSE(cProfileManager::Instance().cheatMode);
    PressF1();
    EXPECT_TRUE(menu->GetConsole()->bag.visible);
    EXPECT_TRUE(menu->GetConsole()->text.empty());
}

TEST_F(MainMenu, StartDisablesTheMenuAndFiresOnGameOnce)
{
    cProfileManager::Instance().CreateProfile(u"Ann");
    cProfileManager::Instance().SelectProfile(u"Ann");
    ShowAndWork();
    Frame(0.01f);
    ASSERT_TRUE(menu->bag.enabled) << "a player exists: no prompt, the menu works";
    Fire(Find("parent/parent/main_menu_back/start"));
    // The menu is disabled at the click and enabled again by the time on_game has fired, which
    // keeps it shut while game_start plays.
    EXPECT_FALSE(menu->bag.enabled);
    EXPECT_EQ(g_games, 0) << "not before game_start has played";
    // Ten frames of 0.05 make half a second, enough for game_start to end and for a second on_game
    // to show in the count.
    for (int i = 0; i < 10; ++i) {
        Frame(0.05f);
    }
    EXPECT_EQ(g_games, 1);
    EXPECT_TRUE(menu->bag.enabled);
}

TEST_F(MainMenu, TheNamePromptWaitsForTheLogosAndTheWelcomeLineFollowsThePlayer)
{
    // While logo_end is "false" the menu reaches kWorking but stays disabled and asks nothing;
    // "true" releases both.
    menu->bag.SetProperty("logo_end", "false");
    ShowAndWork();
    for (int i = 0; i < 5; ++i) {
        Frame(0.05f);
    }
    EXPECT_FALSE(EditBoxShown()) << "no name is asked while the logos run";
    EXPECT_FALSE(menu->bag.enabled);
    menu->bag.SetProperty("logo_end", "true");
    ASSERT_TRUE(FramesUntil([] { return EditBoxShown(); }));
    EXPECT_TRUE(menu->bag.enabled);
    // The outer spaces are trimmed before the profile is made, so the profile and the welcome line
    // both say Ann.
    EditBoxChild("edit_box")->bag.SetProperty("text", "  Ann ");
    Fire(EditBoxChild("ok"));
    EXPECT_EQ(GetCurrentProfileName(), u"Ann");
    Frame(0.01f);
    EXPECT_EQ(TextOf(Find("text_parent/text_profile_welcome")), u"Welcome, Ann!");
}

TEST_F(MainMenu, AFastNoToTheQuitQuestionWithNoPlayerStillBringsThePromptBack)
{
    ShowAndWork();
    ASSERT_TRUE(FramesUntil([] { return EditBoxShown(); }));
    EditBoxChild("edit_box")->bag.SetProperty("text", "Bo");
    // With no player, Cancel leads to the quit question instead of leaving the menu without a
    // name.
    Fire(EditBoxChild("cancel"));
    ASSERT_TRUE(GetMessageBoxYesNo()->bag.visible) << "the quit question";
    // No at once, while the edit box is still fading out.
    Fire(YesNoChild("no"));
    // Proves that No came while the box was closing. Otherwise the wait below could be met by a
    // box that had never closed.
    ASSERT_EQ(EditBoxState(), cWindow::kDisappear) << "still fading out";
    ASSERT_TRUE(FramesUntil([] { return EditBoxState() == cWindow::kWorking; }))
        << "the prompt comes back once the box has closed";
    // Bo was typed but cancelled, so it must not have become a profile; only the OK below makes
    // one.
    EXPECT_TRUE(GetCurrentProfileName().empty());
    EditBoxChild("edit_box")->bag.SetProperty("text", "Bo");
    Fire(EditBoxChild("ok"));
    EXPECT_EQ(GetCurrentProfileName(), u"Bo");
}

TEST_F(MainMenu, ANameTheProfilesRefuseAsksAgainRatherThanLeaveNoPlayer)
{
    ShowAndWork();
    ASSERT_TRUE(FramesUntil([] { return EditBoxState() == cWindow::kWorking; }));
    // The tab is inside the name, where trimming the ends does not reach it, so the profiles have
    // to refuse it.
    EditBoxChild("edit_box")->bag.SetProperty("text", "a\tb");
    Fire(EditBoxChild("ok"));
    EXPECT_TRUE(GetCurrentProfileName().empty()) << "a control character makes an ambiguous file name";
    // OK closes the box even when the name is refused, so asking again is a second opening.
    ASSERT_EQ(EditBoxState(), cWindow::kDisappear);
    ASSERT_TRUE(FramesUntil([] { return EditBoxState() == cWindow::kWorking; })) << "asked again";
}

TEST_F(MainMenu, QuitAsksFirstAndOnlyYesQuits)
{
    cProfileManager::Instance().CreateProfile(u"Ann");
    cProfileManager::Instance().SelectProfile(u"Ann");
    ShowAndWork();
    Fire(Find("parent/parent/main_menu_back/quit"));
    ASSERT_TRUE(GetMessageBoxYesNo()->bag.visible);
    EXPECT_EQ(TextOf(YesNoChild("text_title")), u"Leave the harbour");
    Fire(YesNoChild("no"));
    ASSERT_TRUE(FramesUntil([] { return !GetMessageBoxYesNo()->bag.visible; }));
    // Refusing leaves the menu as it was, so the same button can ask a second time.
    EXPECT_EQ(menu->state, cWindow::kWorking);
    Fire(Find("parent/parent/main_menu_back/quit"));
    Fire(YesNoChild("yes"));
    EXPECT_TRUE(cWin32Application::Instance().IsQuitRequested());
    // The event queue is shared by the whole process, so nothing injected here may stay for the
    // next test.
    platform::window::ClearInjectedEvents();
}

TEST_F(MainMenu, HidingTurnsThePageFirstThenTheMenuAndItsEffectAreGone)
{
    cProfileManager::Instance().CreateProfile(u"Ann");
    cProfileManager::Instance().SelectProfile(u"Ann");
    ShowAndWork();
    cGameObject* effect = menu->GetEffectObject();
    EXPECT_TRUE(effect->bag.visible);
    menu->Hide();
    // One short frame lets the page turn begin without reaching its end; the menu stays visible
    // until the turn is over.
    Frame(0.1f);
    EXPECT_TRUE(effect->motion->IsPlaying("disappear")) << "the page turns";
    EXPECT_EQ(menu->state, cWindow::kDisappear);
    ASSERT_TRUE(FramesUntil([&] { return !menu->bag.visible; }));
    EXPECT_FALSE(effect->bag.visible);
}

TEST_F(MainMenu, OptionsAndProfileButtonsOpenTheirWindowsOnTop)
{
    static int s_options = 0;
    s_options = 0;
    menu->SetEvent("on_options", cObjectDelegateRef(MakeFunctionDelegate(+[](cGameObject*) { ++s_options; })));
    cProfileManager::Instance().CreateProfile(u"Ann");
    cProfileManager::Instance().SelectProfile(u"Ann");
    ShowAndWork();
    Fire(Find("parent/parent/main_menu_back/options"));
    EXPECT_TRUE(menu->GetOptionsMenu()->bag.visible);
    // The button opens the window by itself and also fires on_options, once for the click.
    EXPECT_EQ(s_options, 1);
    // The options window is still open at this click, and the profile window has to open all the
    // same.
    Fire(Find("text_parent/text_profile_select"));
    EXPECT_TRUE(menu->GetProfileMenu()->bag.visible);
}

} // namespace
