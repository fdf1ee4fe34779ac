/*
 * Checks text labels, menu items, the edit box and tooltips against a tiny font built in memory,
 * so that glyph and vertex counts can be worked out by hand at four vertices per character. The
 * label tests set properties by name and read the resulting text, layout and alignment. The edit
 * box tests inject key events and then run a frame, in which the input manager reads them, the box
 * handles them and the box updates. Counters at file level record the change and enter events and
 * are zeroed for every edit box test.
 */
#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/graphics/graphics.h"
#include "engine/platform/input.h"
#include "engine/scene/editbox_object.h"
#include "engine/scene/text_object.h"
#include "engine/sound/sound_player.h"
#include "scene/scene_fixture.h"
#include "sound/sound_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace in = platform::input;

namespace {

// The handlers are plain functions with no object of their own to keep results in, so they count
// in globals.
int g_changes = 0;
int g_enters = 0;
std::u16string g_textAtEnter;
void OnChange(cGameObject* /*object*/)
{
    ++g_changes;
}
// Copies the text while the event runs, so a test can tell what had been typed by then from what
// the box holds at the end of the frame.
void OnEnter(cGameObject* object)
{
    ++g_enters;
    g_textAtEnter = dynamic_cast<cEditboxObject*>(object)->text;
}

// A font of the glyphs 'a' and '.', 10 and 2 wide, lines 20 high.
constexpr int kFontId = 211;

// Builds the two-glyph font from XML and registers it under a fixed font number. Labels and edit
// boxes pick it up by setting font_id to 211.
class TextObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cGraphics::Instance();
        font = dynamic_cast<cFontResource*>(
            cResourceManager::Instance().CreateResource("font", "text_object_font", cResourceSource()));
        ASSERT_NE(font, nullptr);
        const std::string xml = "<resources><resource name=\"text_object_font\" type=\"font\" space=\"3\" scale=\"1\">"
                                "<texture name=\"no_such_picture\"/>"
                                "<symbol char=\"97\" rect=\"0 0 10 20\" left=\"0\" right=\"0\"/>"
                                "<symbol char=\"46\" rect=\"20 0 22 20\" left=\"0\" right=\"0\"/>"
                                "</resource></resources>";
        cXmlDocument document;
        ASSERT_TRUE(document.LoadFromBytes(xml.data(), xml.size()));
        font->ImportXml(document.GetRoot().FindChild("resource"));
        // Registration has to come before SetFont, which is given the font by its resource name.
        font->Register();
        cGraphicsText::Instance().SetFont(kFontId, cResourcePtr<cFontResource>("text_object_font"));
    }
    void TearDown() override
    {
        // Users of the font go before the font: first the scene's objects, then the font table's
        // reference, then any references still counted. Only then is it unregistered and deleted.
        scene_test::ClearScene();
        cGraphicsText::Instance().SetFont(kFontId, {});
        while (font->GetRefCount() > 0) {
            font->DecRef();
        }
        font->Unregister();
        delete font;
    }
    cFontResource* font = nullptr;
};

TEST_F(TextObjectTest, TextWaitsForAFontAndShortModeHasRoomForTheEllipsis)
{
    cTextObject label("label", nullptr);
    label.bag.SetProperty("text", "aaaa");
    EXPECT_EQ(label.text->text, u"aaaa");
    EXPECT_TRUE(label.text->glyphs.empty()) << "no font, nothing laid out";
    // Setting the font lays out the text that was already stored: four characters of four vertices
    // give 16.
    label.bag.SetProperty("font_id", "211");
    EXPECT_EQ(label.text->layout.vertexCount, 16U);

    // One character in a rectangle too narrow for it: the cut line carries the ellipsis, more vertices
    // than six per character would hold.
    label.text->areaBox = cAxisAlignedBox::FromPoints(cVector3d(0, 0, 0), cVector3d(8, 20, 0));
    label.bag.SetProperty("text", "a");
    label.bag.SetProperty("short_text", "true");
    // The rectangle is 8 wide and the glyph 10, so the single character does not fit. The second
    // check makes sure that the glyph buffer grew along with the ellipsis and that the layout does
    // not count past its end.
    EXPECT_GT(label.text->layout.vertexCount, 6U);
    EXPECT_LE(label.text->layout.vertexCount, label.text->glyphs.size());
}

TEST_F(TextObjectTest, AlignmentLetters)
{
    struct sCase
    {
        const char* letters;
        int bits;
    };
    // Letters add bits: r is 1, c is 2 and t is 4, so "rt" gives 5. A second c adds 12 to the
    // first one's 2, giving 14. The letters l, b and unknown ones add nothing.
    const sCase cases[] = {{"", 0}, {"c", 2}, {"rt", 1 | 4}, {"cc", 2 | 12}, {"lb", 0}, {"x", 0}};
    cTextObject label("label", nullptr);
    for (const sCase& c : cases) {
        label.bag.SetProperty("alignment", c.letters);
        EXPECT_EQ(label.text->alignment, c.bits) << c.letters;
    }
}

TEST_F(TextObjectTest, RevealRunsForTwoVerticesEveryStep)
{
    cTextObject label("label", nullptr);
    label.bag.SetProperty("font_id", "211");
    label.bag.SetProperty("anim_text", "true");
    label.bag.SetProperty("text", "aaaaa");
    label.bag.SetProperty("appear_text", "true");
    label.bag.SetProperty("anim_restart", "1");
    float elapsed = 0.0F;
    // Five characters have 20 vertices, shown two at a time, hence ten steps. The 2 s limit keeps
    // the test from hanging if the reveal never ends.
    while (label.text->IsPlaying() && elapsed < 2.0F) {
        label.text->Update(0.01F);
        elapsed += 0.01F;
    }
    // Ten steps of two vertices, each a little over 0.05 s at this frame step.
    EXPECT_NEAR(elapsed, 0.55F, 0.1F);
    // The reveal switches its own flag off once it is finished.
    EXPECT_FALSE(label.text->appearText);
}

TEST_F(TextObjectTest, MenuItemsSelectOneAmongSiblings)
{
    cGameObject list("list", nullptr);
    auto* first = new cMenuItemObject("first", &list);
    auto* second = new cMenuItemObject("second", &list);
    auto* mark1 = new cGameObject("selection", first);
    auto* mark2 = new cGameObject("selection", second);
    // The marks are created first because loading an item settles its child named selection: with
    // nothing selected yet, the mark has to be hidden.
    first->OnLoaded();
    second->OnLoaded();
    EXPECT_FALSE(mark1->bag.visible);
    first->bag.SetProperty("checked", "true");
    EXPECT_TRUE(mark1->bag.visible);
    // Either property, checked or menu_select, selects an item. Selecting the second one also
    // clears the flag and the mark of its sibling, so at most one stays selected.
    second->bag.SetProperty("menu_select", "true");
    EXPECT_FALSE(first->selected);
    EXPECT_FALSE(mark1->bag.visible);
    EXPECT_TRUE(mark2->bag.visible);
}

// The edit box reads the keyboard through the input manager, whose keys come from injected key events.
class EditboxTest : public TextObjectTest
{
protected:
    void SetUp() override
    {
        TextObjectTest::SetUp();
        cWin32Application::Instance();
        in::Reset();
        // A static initialiser runs once per process, so the input manager is opened by the first
        // test of this fixture and reused by the others.
        static const bool opened = cInputManager::Instance().Init(false);
        (void)opened;
        cInputManager::Instance().OnActivate(true);
        // The box does not exist yet, so these two frames only move the input manager on, and key
        // states left by an earlier test cannot reach the new box.
        Frame(0.0F);
        Frame(0.0F);
        g_changes = 0;
        g_enters = 0;
        // Not deleted by this fixture: it hangs under the manager's root, which the base TearDown
        // clears.
        box = new cEditboxObject("box", &cObjectManager::Instance().root);
        box->SetEvent("on_change", cObjectDelegateRef(MakeFunctionDelegate(&OnChange)));
        box->SetEvent("on_enter", cObjectDelegateRef(MakeFunctionDelegate(&OnEnter)));
        box->bag.SetProperty("font_id", "211");
        // The first update shows the caret, which lays the text out in the font.
        Frame(0.016F);
        // Zeroed again because the setup itself may have raised the event; each test then counts
        // only its own changes.
        g_changes = 0;
    }
    void TearDown() override
    {
        in::Reset();
        // The input manager is updated directly instead of through Frame, so the released keys are
        // read without the box reacting to them.
        cInputManager::Instance().Update(0.0F);
        cInputManager::Instance().Update(0.0F);
        cSoundPlayer::Instance().Clear();
        TextObjectTest::TearDown();
    }
    // One frame: the events, the input reading, the box's input, then its update.
    void Frame(float dt)
    {
        cInputManager::Instance().Update(dt);
        if (box != nullptr) {
            box->HandleInput();
            box->Update(dt);
        }
    }
    // Injects one key event and runs the frame that reads it. dt is how long that frame lasts,
    // which matters for the repeat timers.
    void Key(int scanCode, bool down, float dt = 0.016F)
    {
        in::InjectKey(scanCode, down);
        Frame(dt);
    }
    // A press and a release: one typed character.
    void Tap(int scanCode)
    {
        Key(scanCode, true);
        Key(scanCode, false);
    }
    cEditboxObject* box = nullptr;
};

TEST_F(EditboxTest, TypingStopsAtMaxLengthAndSoundsOnlyBelowIt)
{
    soundtest::RegisteredSound click("editbox_click", soundtest::FixturePath("stereo_44k.wav"));
    RegisterSoundResource(); // the decoders
    ASSERT_TRUE(click.Get().Load());
    box->bag.SetProperty("sound", "editbox_click");
    box->bag.SetProperty("max_length", "3");
    std::vector<bool> sounded;
    for (int i = 0; i < 4; ++i) {
        // Emptied before every tap, so each entry in sounded tells about that tap alone.
        cSoundPlayer::Instance().Clear();
        Tap(in::SC_A);
        sounded.push_back(cSoundPlayer::Instance().HasSound(click.Ptr()));
    }
    EXPECT_EQ(box->text, u"aaa");
    EXPECT_EQ(box->bag.GetProperty("text"), "aaa");
    // The lengths after the four taps are 1, 2, 3 and 3. The sound plays only while the result is
    // below the limit of 3, so the tap that fills the box is already silent.
    EXPECT_EQ(sounded, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(g_changes, 4) << "every accepted batch, the cut one too";
    // The references go before the sound does.
    box->sound.Reset();
    cSoundPlayer::Instance().Clear();

    box->bag.SetProperty("max_length", "-4");
    box->bag.SetProperty("text", "");
    Tap(in::SC_A);
    EXPECT_EQ(box->text, u"") << "a negative longest length keeps nothing";
}

TEST_F(EditboxTest, CharactersTheFontLacksAreDroppedAndEnterFiresOncePerPress)
{
    Tap(in::SC_Q); // 'q' has no glyph in the font
    EXPECT_EQ(box->text, u"");
    // The change event fires for the batch of typed input even though the font filter left nothing
    // of it.
    EXPECT_EQ(g_changes, 1);
    Key(in::SC_ENTER, true);
    // Enter stays down for about another half second, and the event must not repeat the way a held
    // character does.
    for (int i = 0; i < 30; ++i) {
        Frame(0.016F);
    }
    Key(in::SC_ENTER, false);
    EXPECT_EQ(g_enters, 1);
}

TEST_F(EditboxTest, EnterInAFrameOfTypingSeesWhatWasTypedBeforeItOnly)
{
    constexpr int kPeriod = 0x34;
    // Every key a tap shorter than the frame: a . Enter a
    for (const int key : {int{in::SC_A}, kPeriod, int{in::SC_ENTER}, int{in::SC_A}}) {
        in::InjectKey(key, true);
        in::InjectKey(key, false);
    }
    Frame(0.016F);
    EXPECT_EQ(g_enters, 1) << "a tap of Enter between two frames";
    EXPECT_EQ(g_textAtEnter, u"a.");
    EXPECT_EQ(box->text, u"a.") << "what came after the Enter is not typed";
    // A second frame shows that the last a was dropped and not merely put off, and that Enter does
    // not fire again.
    Frame(0.016F);
    EXPECT_EQ(box->text, u"a.");
    EXPECT_EQ(g_enters, 1);
}

TEST_F(EditboxTest, BackspaceErasesOnceThenEveryQuarterSecondAndBlocksTyping)
{
    box->bag.SetProperty("text", "aaaaaaaaaa");
    Key(in::SC_BACKSPACE, true, 0.1F);
    EXPECT_EQ(box->text.size(), 9U) << "one at once";
    // Held for 0.6 s more in steps of 0.1 s: one more each time the quarter second has run out.
    for (int i = 0; i < 6; ++i) {
        Frame(0.1F);
    }
    EXPECT_EQ(box->text.size(), 7U);
    in::InjectKey(in::SC_A, true);
    // The frame is short enough that no further erasure falls due, so the length would change only
    // if the a were typed.
    Frame(0.05F);
    EXPECT_EQ(box->text.find(u'_'), std::u16string::npos);
    EXPECT_EQ(box->text.size(), 7U) << "typing while Backspace is held adds nothing";
    in::InjectKey(in::SC_A, false);
    Key(in::SC_BACKSPACE, false);
    // Measured after the release, so the check does not depend on how many characters the held
    // Backspace removed.
    const std::size_t left = box->text.size();
    Tap(in::SC_A);
    EXPECT_EQ(box->text.size(), left + 1) << "after release the next key goes through at once";
}

TEST_F(EditboxTest, FastTypingLosesNoKeystrokeAndKeepsItsOrder)
{
    constexpr int kPeriod = 0x34;
    // Taps shorter than a frame, a key typed twice and keys out of scan-code order, all in one frame.
    for (const int key : {kPeriod, int{in::SC_A}, int{in::SC_A}}) {
        in::InjectKey(key, true);
        in::InjectKey(key, false);
    }
    Frame(0.016F);
    EXPECT_EQ(box->text, u".aa");
    // Three characters arriving in one frame are one batch and raise one change event.
    EXPECT_EQ(g_changes, 1);

    // A new key within the repeat guard of the last one, while it is still held.
    box->bag.SetProperty("text", "");
    Key(in::SC_A, true);
    // The second key goes down in the very next frame with the first still held. The repeat guard
    // holds back only the same key, so both characters arrive.
    Key(kPeriod, true);
    EXPECT_EQ(box->text, u"a.");
    in::InjectKey(in::SC_A, false);
    Key(kPeriod, false);

    // A held key still repeats only once the guard has run out.
    box->bag.SetProperty("text", "");
    Key(in::SC_A, true, 0.1F);
    // The first press types at once. Holding on for about 0.6 s in all lets the guard run out
    // once, which makes two characters and not one per frame.
    for (int i = 0; i < 5; ++i) {
        Frame(0.1F);
    }
    Key(in::SC_A, false);
    EXPECT_EQ(box->text, u"aa");
}

TEST_F(EditboxTest, CaretBlinksInTheDisplayOnly)
{
    box->bag.SetProperty("text", "a");
    Frame(0.016F);
    // The controller's text is what is displayed and may end in the caret; the box's own text is
    // the value and must never contain it.
    EXPECT_EQ(box->controller->text, u"a_");
    EXPECT_EQ(box->text, u"a");
    // A long frame carries the blink into its hidden half, so the displayed text equals the value
    // again.
    Frame(0.6F);
    EXPECT_EQ(box->controller->text, u"a");
}

TEST_F(TextObjectTest, TooltipKeepsItsTextAndEmptiesWhileBlocked)
{
    sTooltipText tooltip;
    tooltip.fontId = kFontId;
    SetTooltipText(u"aa", tooltip);
    EXPECT_EQ(tooltip.layout.vertexCount, 8U);
    // A count that no layout of this text would give: if it survives the next call, the text was
    // not laid out again.
    tooltip.layout.vertexCount = 99;
    SetTooltipText(u"aa", tooltip);
    EXPECT_EQ(tooltip.layout.vertexCount, 99U) << "the same text is not laid out again";
    SetTooltipBlockQuery([] { return true; });
    SetTooltipText(u"a", tooltip);
    // The query is global, so it is removed before the checks; otherwise it would go on blocking
    // tooltips in later tests.
    SetTooltipBlockQuery(nullptr);
    EXPECT_TRUE(tooltip.text.empty());
    EXPECT_TRUE(tooltip.glyphs.empty());
}

} // namespace
