// The three message boxes over small scenes: shows while visible, stacking, answers by button and key, the name
// field's trimming and its disabled OK, and reopening the name prompt once it has closed.

#include "engine/foundation/app/win32_application.h"
#include "engine/platform/input.h"
#include "engine/scene/editbox_object.h"
#include "game/profile/edit_box_window.h"
#include "game/profile/message_box.h"
#include "shell/front_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace in = platform::input;
using front_test::Clip;
using front_test::Scene;

// Shows the three message boxes over generated scenes, answers them with injected keys and fired
// button events, and compares the answers recorded. Functions made by Handler append their names
// to g_answers, so it holds the answers in the order they ran. Keys travel from InjectKey through
// the input manager and the object manager's input pass to its update, the order KeyFrame keeps. A
// box must be built after its scenes are described, and it stays visible while it disappears, when
// a new show is dropped; several checks turn on that interval.
constexpr int kScanP = 0x19, kScanL = 0x26, kScanY = 0x15, kScanE = 0x12, kScanR = 0x13;

std::vector<std::string> g_answers;
template <const char* Name>
void Record(cGameObject* sender)
{
    // A non-null sender changes the recorded text, so comparing with a plain "yes" also checks
    // that the handler was called with null.
    g_answers.push_back(std::string(Name) + (sender == nullptr ? "" : " with a sender"));
}
// A string literal cannot be a template argument, but an array with static storage can. Each name
// thus gets a Record function of its own, and the delegate needs no state to know which answer it
// stands for.
constexpr char kOk[] = "ok", kYes[] = "yes", kNo[] = "no", kAccept[] = "accept", kCancel[] = "cancel", kEdit[] = "edit",
               kFirst[] = "first", kSecond[] = "second";
template <const char* Name>
cObjectDelegateRef Handler()
{
    return cObjectDelegateRef(MakeFunctionDelegate(&Record<Name>));
}

// The box's own clips: appear 0.2 s, disappear 0.5 s.
std::string Panel(const std::string& panel, const std::string& controls)
{
    return "<object name=\"" + panel + "\" motion=\"still\">" + Clip("appear", 0.2F) + Clip("disappear", 0.5F) +
           controls + "</object>";
}

const std::string kTexts = "<object name=\"text_title\"/><object name=\"text_window\"/>";
std::string BoxScenes(bool yesNoText = true)
{
    // The flag only affects the Yes/No box, whose text_window is left out when it is false; the
    // other two boxes keep theirs.
    return Scene("mb_ok", Panel("window_profile_small", kTexts + "<button name=\"ok\"/>")) +
           Scene("mb_yn",
                 Panel("window_profile_small", "<object name=\"text_title\"/>" +
                                                   std::string(yesNoText ? "<object name=\"text_window\"/>" : "") +
                                                   "<button name=\"yes\"/><button name=\"no\"/>")) +
           Scene("edit_box",
                 Panel("window_profile_small_q", kTexts + "<editbox name=\"edit_box\" max_length=\"20\"/>"
                                                          "<button name=\"ok\"/><button name=\"cancel\"/>"));
}

class MessageBoxTest : public front_test::FrontTest
{
protected:
    void SetUp() override
    {
        FrontTest::SetUp();
        g_answers.clear();
        cWin32Application::Instance();
        in::Reset();
        // Being static, the initializer runs Init once, for the first test of this fixture; later
        // tests only reset the keys and activate the manager again.
        static const bool opened = cInputManager::Instance().Init(false);
        (void)opened;
        cInputManager::Instance().OnActivate(true);
    }
    void TearDown() override
    {
        in::Reset();
        // The input manager outlives the test, so the cleared key state is run through it before
        // the next test starts.
        cInputManager::Instance().Update(0.0F);
        cInputManager::Instance().Update(0.0F);
        FrontTest::TearDown();
    }
    // Builds the boxes as the loading thread does, and lets the next update attach them.
    void Build()
    {
        CreateMessageBoxes();
        manager.Update(0.0F);
        ASSERT_NE(GetMessageBoxOk(), nullptr);
        ASSERT_EQ(GetMessageBoxOk()->Parent(), manager.camera);
    }
    // One frame as the game runs it: the devices, the input pass, the update pass.
    void KeyFrame(float dt = 0.05F)
    {
        cInputManager::Instance().Update(dt);
        manager.DispatchInput();
        manager.Update(dt);
    }
    void Tap(int scanCode)
    {
        // The key is down for one whole frame and up in the next, so a tap takes 0.1 s of game
        // time. The one-frame test injects both events with no frame between them.
        in::InjectKey(scanCode, true);
        KeyFrame();
        in::InjectKey(scanCode, false);
        KeyFrame();
    }
    void Frames(int count)
    {
        // Ten frames make 1 s, longer than the 0.5 s disappear clip, so a box that was answered
        // before has closed afterwards.
        for (int i = 0; i < count; ++i) {
            KeyFrame(0.1F);
        }
    }
    static std::string Text(cMessageBoxYesNo* box, const char* path)
    {
        return box->Child(path)->bag.GetProperty("text");
    }
};

TEST_F(MessageBoxTest, ShowsWhileVisibleAreDroppedAndBoxesStack)
{
    front_test::cDescription scenes(BoxScenes());
    Build();
    cMessageBoxOk* ok = GetMessageBoxOk();
    cMessageBoxYesNo* yesNo = GetMessageBoxYesNo();
    EXPECT_EQ(ok->sortKey, 200);

    // Two shows in one frame: the second is dropped whole.
    ShowMessageBoxOk(u"Title", u"First", Handler<kFirst>());
    ShowMessageBoxOk(u"Other", u"Second", Handler<kSecond>());
    EXPECT_EQ(Text(ok, "text_title"), "Title");
    EXPECT_EQ(Text(ok, "text_window"), "First");
    EXPECT_EQ(manager.GetTopModal(), ok);

    // Yes/No over OK: both visible, the later one on top takes Enter.
    KeyFrame();
    ShowMessageBoxYesNo(u"Quit", u"Really?", Handler<kYes>(), Handler<kNo>());
    EXPECT_TRUE(ok->bag.visible);
    EXPECT_TRUE(yesNo->bag.visible);
    EXPECT_EQ(manager.GetTopModal(), yesNo);
    KeyFrame();
    Tap(in::SC_ESCAPE);
    EXPECT_TRUE(g_answers.empty()) << "Esc leaves the OK and Yes/No boxes open";
    Tap(in::SC_ENTER);
    EXPECT_EQ(g_answers, (std::vector<std::string>{"yes"})) << "Enter answers yes, with a null sender";
    EXPECT_EQ(yesNo->state, cWindow::kDisappear);
    // The Yes/No box gives up the input as soon as it starts to disappear, although it can still
    // be seen. That is why the next Enter reaches the OK box below it.
    EXPECT_EQ(manager.GetTopModal(), ok);

    // While it disappears the Yes/No box is still visible: a show is dropped.
    ShowMessageBoxYesNo(u"Again", u"Again?", Handler<kFirst>(), Handler<kSecond>());
    EXPECT_EQ(Text(yesNo, "text_title"), "Quit");
    Tap(in::SC_ENTER);
    EXPECT_EQ(g_answers, (std::vector<std::string>{"yes", "first"})) << "the OK box kept its first handler";
    Frames(10);
    EXPECT_FALSE(ok->bag.visible);
    EXPECT_FALSE(yesNo->bag.visible);

    // Closed, the box takes the next show.
    ShowMessageBoxYesNo(u"Again", u"Again?", Handler<kFirst>(), Handler<kSecond>());
    EXPECT_EQ(Text(yesNo, "text_title"), "Again");
    // "second" was this show's no-handler, so the show has replaced the handlers along with the
    // title.
    yesNo->Child("no")->FireEvent("on_click");
    EXPECT_EQ(g_answers, (std::vector<std::string>{"yes", "first", "second"}));

    // Nothing open: hiding changes nothing and answers nothing.
    Frames(10);
    HideMessageBoxes();
    EXPECT_EQ(ok->state, cWindow::kClosed);
    EXPECT_EQ(g_answers.size(), 3U);
}

TEST_F(MessageBoxTest, AnAnswerRunsOnceEvenWhenEnterAndAClickComeInOneFrame)
{
    front_test::cDescription scenes(BoxScenes());
    Build();
    ShowMessageBoxYesNo(u"Delete", u"Sure?", Handler<kYes>(), Handler<kNo>());
    cMessageBoxYesNo* box = GetMessageBoxYesNo();
    KeyFrame();
    // The three answers follow each other with no update between them, so the box itself has to
    // remember that it has answered. The first one wins, even against a different button.
    box->OnYes(nullptr);
    box->Child("yes")->FireEvent("on_click");
    box->Child("no")->FireEvent("on_click");
    EXPECT_EQ(g_answers, (std::vector<std::string>{"yes"}));
}

TEST_F(MessageBoxTest, AYesNoSceneWithoutItsTextSkipsItAndRunsNoEarlierHandler)
{
    front_test::cDescription scenes(BoxScenes(false));
    Build();
    ShowMessageBoxYesNo(u"Delete", u"Delete the profile?", Handler<kYes>(), Handler<kNo>());
    cMessageBoxYesNo* box = GetMessageBoxYesNo();
    box->Child("no")->FireEvent("on_click");
    Frames(10);
    ASSERT_FALSE(box->bag.visible);
    ShowMessageBoxYesNo(u"Quit", u"Quit?", Handler<kFirst>(), Handler<kSecond>());
    // Showing the box again runs no handler by itself: the list still holds just the first answer.
    EXPECT_EQ(g_answers, (std::vector<std::string>{"no"})) << "the earlier yes-handler (a delete) never runs";
    EXPECT_TRUE(box->bag.visible);
    // The title is still set, so a missing text object does not cut the rest of the show short.
    EXPECT_EQ(box->Child("text_title")->bag.GetProperty("text"), "Quit");
}

TEST_F(MessageBoxTest, TheNameFieldTrimsEnablesOkAndAnswersEnterAndEsc)
{
    front_test::cDescription scenes(BoxScenes());
    Build();
    cEditBoxWindow* box = GetEditBox();
    cGameObject* ok = box->Child("ok");

    // Blanks only: OK disabled, Enter ignored, Esc cancels.
    ShowEditBox(u"Name", u"Your name", " \t ", Handler<kAccept>(), Handler<kCancel>(), Handler<kEdit>());
    // The initial text trims to nothing, and that is what decides whether the box accepts, not the
    // three characters it holds.
    EXPECT_FALSE(box->accept);
    EXPECT_FALSE(ok->bag.enabled);
    KeyFrame();
    Tap(in::SC_ENTER);
    EXPECT_TRUE(g_answers.empty());
    Tap(in::SC_ESCAPE);
    EXPECT_EQ(g_answers, (std::vector<std::string>{"cancel"}));
    Frames(10);
    ASSERT_FALSE(box->bag.visible);

    // Typed through the input manager: two blanks, Player, two blanks, then Enter.
    g_answers.clear();
    ShowEditBox(u"Name", u"Your name", "", Handler<kAccept>(), Handler<kCancel>(), Handler<kEdit>());
    EXPECT_FALSE(ok->bag.enabled);
    KeyFrame();
    Tap(in::SC_SPACE);
    Tap(in::SC_SPACE);
    in::InjectKey(in::SC_LSHIFT, true);
    Tap(kScanP);
    // The release is queued ahead of the next letter, so only the P is typed with Shift and the
    // rest of the name stays lower case.
    in::InjectKey(in::SC_LSHIFT, false);
    for (int key : std::initializer_list<int>{kScanL, in::SC_A, kScanY, kScanE, kScanR, in::SC_SPACE, in::SC_SPACE}) {
        Tap(key);
    }
    auto* field = dynamic_cast<cEditboxObject*>(box->Child("edit_box"));
    ASSERT_NE(field, nullptr);
    // Ten taps give ten characters, within the scene's max_length of 20. The blanks stay in the
    // field and are left out only in what GetEditBoxText returns.
    EXPECT_EQ(field->text, u"  Player  ") << "the field keeps what was typed";
    EXPECT_TRUE(ok->bag.enabled);
    EXPECT_EQ(g_answers.front(), "edit") << "each change runs on_edit";
    // Each typed character has added an "edit"; they are cleared so that the answer to Enter
    // stands alone.
    g_answers.clear();
    Tap(in::SC_ENTER);
    EXPECT_EQ(g_answers, (std::vector<std::string>{"accept"}));
    EXPECT_EQ(GetEditBoxText(), "Player");

    // A pre-filled name is accepted as it stands.
    Frames(10);
    g_answers.clear();
    ShowEditBox(u"Name", u"Your name", " Ann ", Handler<kAccept>(), Handler<kCancel>(), Handler<kEdit>());
    EXPECT_TRUE(ok->bag.enabled);
    EXPECT_EQ(GetEditBoxText(), "Ann");
    KeyFrame();
    ok->FireEvent("on_click");
    // The "edit" comes from the show, not from the click: the initial text is set while the
    // on_edit handler of the show before is still bound.
    EXPECT_EQ(g_answers, (std::vector<std::string>{"edit", "accept"}));
}

// Key events within one frame against the name prompt: every key a tap shorter than the frame.
TEST_F(MessageBoxTest, TextAndEnterInOneFrameReachTheFieldInTheirOrder)
{
    constexpr int kScanK = 0x25, kScanI = 0x17, kScanM = 0x32, kEnter = in::SC_ENTER;
    const struct
    {
        const char* name;
        const char* initial;
        std::vector<int> taps;
        std::u16string field; // the field's text after the frame
        bool closed;
    } cases[] = {
        {"text then Enter gives the whole text", "", {kScanK, kScanI, kScanM, kEnter}, u"kim", true},
        {"the last letter and Enter in one frame", "Ki", {kScanM, kEnter}, u"Kim", true},
        {"Enter then text closes with the text before it", "Ki", {kEnter, kScanM}, u"Ki", true},
        {"text, keypad Enter, more text", "", {kScanK, in::SC_NUMPADENTER, kScanI}, u"k", true},
        {"a tap of Enter alone", "Ann", {kEnter}, u"Ann", true},
        {"Enter on blanks does not close", " ", {kEnter}, u" ", false},
    };
    front_test::cDescription scenes(BoxScenes());
    Build();
    cEditBoxWindow* box = GetEditBox();
    auto* field = dynamic_cast<cEditboxObject*>(box->Child("edit_box"));
    ASSERT_NE(field, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_answers.clear();
        ShowEditBox(u"Name", u"Your name", c.initial, Handler<kAccept>(), Handler<kCancel>(), Handler<kEdit>());
        KeyFrame();
        // Cleared a second time, because setting the initial text may have recorded an "edit";
        // what follows comes from the taps.
        g_answers.clear();
        for (int key : c.taps) {
            // Down and up are injected with no frame between them, so looking at which keys are
            // down during the frame would miss them all. The events themselves have to reach the
            // field, in their order.
            in::InjectKey(key, true);
            in::InjectKey(key, false);
        }
        KeyFrame();
        KeyFrame();
        EXPECT_EQ(field->text, c.field);
        const bool accepted = std::find(g_answers.begin(), g_answers.end(), "accept") != g_answers.end();
        EXPECT_EQ(accepted, c.closed);
        EXPECT_EQ(box->state == cWindow::kDisappear || box->state == cWindow::kClosed, c.closed);
        if (c.closed) {
            // The expected name is the field's text trimmed. Copying it unit by unit into a narrow
            // string works because the names in the table are plain ASCII.
            std::u16string trimmed = c.field;
            TrimWideString(trimmed);
            EXPECT_EQ(GetEditBoxText(), std::string(trimmed.begin(), trimmed.end()));
        } else {
            // Enter was refused, so Esc has to close the box; while it stayed visible, the next
            // case's ShowEditBox would be dropped.
            Tap(in::SC_ESCAPE);
        }
        Frames(10);
        ASSERT_FALSE(box->bag.visible);
    }
}

// A name prompt shown again from its own answer is dropped while the box disappears; the wait for its close
// brings it back, however fast the answer came.
void Reprompt(cGameObject* /*sender*/)
{
    g_answers.emplace_back("reprompt");
    // The current text is handed over as the new initial text, so a typed name survives the
    // reopening. The cancel handler bound here is the plain one, so Esc on the reopened box does
    // not ask yet again.
    ShowEditBox(u"Name", u"Again", GetEditBoxText(), Handler<kAccept>(), Handler<kCancel>(), Handler<kEdit>());
}

void CancelThenReprompt(cGameObject* /*sender*/)
{
    g_answers.emplace_back("cancel");
    // The box is still visible at this point, so this show is dropped, but "reprompt" is recorded
    // all the same.
    Reprompt(nullptr);
    // This second request is the one that succeeds: it runs Reprompt when the box has closed and
    // can take a show again.
    WhenEditBoxClosed(cObjectDelegateRef(MakeFunctionDelegate(&Reprompt)));
}

TEST_F(MessageBoxTest, APromptReopenedFromItsAnswerWaitsUntilTheBoxHasClosed)
{
    front_test::cDescription scenes(BoxScenes());
    Build();
    cEditBoxWindow* box = GetEditBox();
    ShowEditBox(u"Name", u"Your name", "Bo", Handler<kAccept>(),
                cObjectDelegateRef(MakeFunctionDelegate(&CancelThenReprompt)), Handler<kEdit>());
    KeyFrame();
    Tap(in::SC_ESCAPE);
    EXPECT_EQ(box->state, cWindow::kDisappear);
    EXPECT_EQ(box->Child("text_window")->bag.GetProperty("text"), "Your name") << "the show at once is dropped";
    // A disappearing box does not count as closed, which is what keeps the waiting prompt back
    // until the clip has ended.
    EXPECT_FALSE(IsEditBoxClosed());
    Frames(10);
    EXPECT_TRUE(box->bag.visible) << "shown again once closed";
    EXPECT_EQ(box->Child("text_window")->bag.GetProperty("text"), "Again");
    EXPECT_EQ(GetEditBoxText(), "Bo") << "what was typed is kept";
    EXPECT_EQ(manager.GetTopModal(), box);
    // The initial text reaches the on_edit bound before it, so the first show reports no edit.
    const std::vector<std::string> expected{"cancel", "reprompt", "reprompt", "edit"};
    // Esc gives "cancel" and the dropped "reprompt"; the close gives the second "reprompt", whose
    // initial "Bo" then sets off the "edit" bound by the first show.
    EXPECT_EQ(g_answers, expected);
    Frames(10);
    EXPECT_TRUE(box->bag.visible) << "the wait ran once";
}

TEST(TrimWideString, RemovesUnitsUpTo32FromBothEnds)
{
    // The limit is the unit's value, not whether it is a space: 0x01 and 0x1f go, while "!", which
    // is 33, and the no-break space U+00A0 stay. A blank inside, as in "a b", is left alone.
    const struct
    {
        std::u16string in, out;
    } cases[] = {{u"", u""},       {u" \t\r\n", u""},    {u"  Player  ", u"Player"},
                 {u"a b", u"a b"}, {u"\x01x\x1f", u"x"}, {u"\u00a0x\u00a0", u"\u00a0x\u00a0"},
                 {u"!x!", u"!x!"}};
    for (const auto& c : cases) {
        // TrimWideString changes its argument in place and the table is const, so it works on a
        // copy.
        std::u16string text = c.in;
        TrimWideString(text);
        EXPECT_EQ(text, c.out);
    }
}

} // namespace
