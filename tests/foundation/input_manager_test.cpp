/*
 * Feeds scripted keyboard and mouse events into the platform layer and checks what the input
 * manager reports frame by frame. A table case is a list of frames: the events of a frame are
 * injected first, one Update then carries them into the manager, and the key states, typed text
 * and mouse delta are compared last. State runs on from frame to frame, so the order of frames in
 * a case is part of the test. The manager is a singleton and the injected input belongs to the
 * whole process, so each test resets the platform layer and then initialises and activates the
 * manager before its first event. Further tests drive the same path by hand for cursor position,
 * change flags, text before Enter and the flag raised by the mouse thread.
 */
#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/platform/clock.h"
#include "engine/platform/input.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace in = platform::input;

namespace {

// For the key kinds a is a scan code, for the button kinds a mouse button index; both leave b
// unused.
enum class eKind
{
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    Motion, // a = dx, b = dy; the cursor moves to (100 + dx, 50 + dy)
    Wheel,  // a = notches
    Leave,
    Enter,
    // Counts reads, not frames. In the tables a count of 6 spoils the Update of one frame and
    // leaves the next frame reading normally.
    FailReads, // a = count
    // Injects nothing. It holds the script until the mouse thread has read what is pending, so the
    // Update that follows meets input that already went through the thread.
    WaitForMouseThread,
};

struct sEvent
{
    eKind kind;
    int a = 0;
    int b = 0;
};

// What one entry of a table reads after the frame.
struct sExpect
{
    // The device id handed to State(); index then means a scan code, an alias or a mouse button,
    // depending on it.
    int device;
    int index;
    bool down;
    bool pressed;
    bool released;
};

// The constructor lets a table row leave out its last columns. A missing or {} text or delta is an
// empty optional and is not compared at all, whereas u"" demands that no text was typed and {0, 0,
// 0} demands that the mouse did not move.
struct sFrame
{
    sFrame(std::vector<sEvent> events_, std::vector<sExpect> expect_, std::optional<std::u16string> typed_ = {},
           std::optional<sInputVector> delta_ = {})
        : events(std::move(events_)), expect(std::move(expect_)), typed(std::move(typed_)), delta(delta_)
    {}
    std::vector<sEvent> events;
    // Only the listed entries are read, so an empty list says nothing about which keys are down.
    std::vector<sExpect> expect;
    std::optional<std::u16string> typed;
    std::optional<sInputVector> delta; // mouse
};

struct sCase
{
    // Also turned into the test's name, so two cases must still differ once punctuation and spaces
    // have become underscores.
    const char* name;
    std::vector<sFrame> frames;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const sCase& c, std::ostream* os)
{
    *os << c.name;
}

// Hands one event to the platform layer and does not call the manager, which learns of it in the
// next Update. Events are applied in table order, so a press and its release can both fall inside
// one frame.
void Apply(const sEvent& event)
{
    switch (event.kind) {
    case eKind::KeyDown:
        in::InjectKey(event.a, true);
        break;
    case eKind::KeyUp:
        in::InjectKey(event.a, false);
        break;
    case eKind::ButtonDown:
        in::InjectMouseButton(event.a, true);
        break;
    case eKind::ButtonUp:
        in::InjectMouseButton(event.a, false);
        break;
    case eKind::Motion:
        // Position and delta are passed separately: Motion 5, -3 puts the cursor at (105, 47) with
        // a delta of (5, -3). Two motions in one frame both start from (100, 50), yet their deltas
        // add up, so 2, 0 and 4, 1 are expected as 6, 1.
        in::InjectMouseMotion(100 + event.a, 50 + event.b, event.a, event.b);
        break;
    case eKind::Wheel:
        in::InjectWheel(event.a);
        break;
    case eKind::Leave:
        in::InjectCursorInWindow(false);
        break;
    case eKind::Enter:
        in::InjectCursorInWindow(true);
        break;
    case eKind::FailReads:
        in::FailNextReads(event.a);
        break;
    case eKind::WaitForMouseThread:
        // The mouse thread takes what arrived; it is woken by the notification of each event.
        EXPECT_TRUE(qd7test::WaitUntil([] { return !in::HasUnreadMouseInput(); }))
            << "the mouse thread never took the input";
        break;
    }
}

// Short names keep the table rows readable: two scan codes, then three device ids.
constexpr int A = in::SC_A;
constexpr int Z = in::SC_Z;
constexpr int K = INPUT_KEYBOARD;
constexpr int AL = INPUT_ALIASES;
constexpr int M = INPUT_MOUSE;

// down, pressed, released
sExpect Pressed(int device, int index)
{
    // The frame of a press already reads as down, just as the frame of a release already reads as
    // up.
    return {device, index, true, true, false};
}
sExpect Held(int device, int index)
{
    return {device, index, true, false, false};
}
sExpect Released(int device, int index)
{
    return {device, index, false, false, true};
}
sExpect Up(int device, int index)
{
    return {device, index, false, false, false};
}

// Built on first use, so the table is ready however early the suite registration asks for it, and
// the reference stays valid until the program ends.
const std::vector<sCase>& Cases()
{
    // Each row reads as name, then frames of events, expected states, text and delta. In the
    // two-key row A goes up in frame 2 while Z is still down, so the any-key alias stays held;
    // only in frame 4, with both up, is it released. In the row with the cursor outside, Enter
    // does not release the latched button at once: that frame still reads Held and the release
    // shows one frame later.
    static const std::vector<sCase> cases = {
        {"key held three frames: one press, one release",
         {{{{eKind::KeyDown, A}}, {Pressed(K, A), Pressed(AL, KEY_ALIAS_ANY)}},
          {{}, {Held(K, A), Held(AL, KEY_ALIAS_ANY)}},
          {{}, {Held(K, A)}},
          {{{eKind::KeyUp, A}}, {Released(K, A), Released(AL, KEY_ALIAS_ANY)}},
          {{}, {Up(K, A)}}}},
        {"two keys released together clear the any-key alias in that frame",
         {{{{eKind::KeyDown, A}, {eKind::KeyDown, Z}}, {Pressed(AL, KEY_ALIAS_ANY)}},
          {{{eKind::KeyUp, A}}, {Released(K, A), Held(AL, KEY_ALIAS_ANY)}},
          {{{eKind::KeyDown, A}}, {Pressed(K, A)}},
          {{{eKind::KeyUp, A}, {eKind::KeyUp, Z}}, {Released(AL, KEY_ALIAS_ANY)}}}},
        {"right Shift sets the Shift alias, keypad Enter the Enter alias, right Ctrl and Alt theirs",
         {{{{eKind::KeyDown, in::SC_RSHIFT}, {eKind::KeyDown, in::SC_NUMPADENTER}},
           {Pressed(AL, KEY_ALIAS_SHIFT), Pressed(AL, KEY_ALIAS_ENTER), Up(AL, KEY_ALIAS_CTRL)}},
          {{{eKind::KeyUp, in::SC_RSHIFT}, {eKind::KeyDown, in::SC_RCONTROL}, {eKind::KeyDown, in::SC_RALT}},
           {Released(AL, KEY_ALIAS_SHIFT), Held(AL, KEY_ALIAS_ENTER), Pressed(AL, KEY_ALIAS_CTRL),
            Pressed(AL, KEY_ALIAS_ALT), Pressed(K, 0x9D)}}}},
        {"Shift+A types a capital, repeated while held",
         {{{{eKind::KeyDown, in::SC_LSHIFT}, {eKind::KeyDown, A}}, {Pressed(K, A)}, u"A"},
          {{}, {Held(K, A)}, u"A"},
          {{{eKind::KeyUp, in::SC_LSHIFT}}, {}, u"a"},
          {{{eKind::KeyUp, A}}, {}, u""},
          {{{eKind::KeyDown, in::SC_1}, {eKind::KeyDown, in::SC_Q}}, {}, u"1q"}}},
        {"a key down and up between frames reads as pressed for one frame, then released",
         {{{{eKind::KeyDown, A}, {eKind::KeyUp, A}}, {Pressed(K, A), Pressed(AL, KEY_ALIAS_ANY), Up(K, Z)}, u"a"},
          {{}, {Released(K, A), Released(AL, KEY_ALIAS_ANY)}, u""},
          {{}, {Up(K, A)}}}},
        {"a tap of Enter within a frame reaches the Enter alias",
         {{{{eKind::KeyDown, in::SC_ENTER}, {eKind::KeyUp, in::SC_ENTER}}, {Pressed(AL, KEY_ALIAS_ENTER)}},
          {{}, {Released(AL, KEY_ALIAS_ENTER), Released(K, in::SC_ENTER)}}}},
        {"a tap during a failed read waits for the next read",
         {{{{eKind::FailReads, 6}, {eKind::KeyDown, A}, {eKind::KeyUp, A}}, {Up(K, A)}},
          {{}, {Pressed(K, A)}},
          {{}, {Released(K, A)}}}},
        {"a failed keyboard read keeps the previous state",
         {{{{eKind::KeyDown, A}}, {Pressed(K, A)}},
          {{{eKind::KeyUp, A}, {eKind::FailReads, 6}}, {Held(K, A), Held(AL, KEY_ALIAS_ANY)}},
          {{}, {Released(K, A)}}}},
        {"a button down and up between frames reads as down for one frame",
         {{{{eKind::ButtonDown, MOUSE_LEFT}, {eKind::ButtonUp, MOUSE_LEFT}}, {Pressed(M, MOUSE_LEFT)}},
          {{}, {Released(M, MOUSE_LEFT)}},
          {{}, {Up(M, MOUSE_LEFT)}}}},
        {"a click the mouse thread latched also reads as down for one frame",
         {{{{eKind::ButtonDown, MOUSE_RIGHT}, {eKind::ButtonUp, MOUSE_RIGHT}, {eKind::WaitForMouseThread}},
           {Pressed(M, MOUSE_RIGHT), Up(M, MOUSE_LEFT)}},
          {{}, {Released(M, MOUSE_RIGHT)}}}},
        {"with the cursor outside, the latched button stays down until it is back",
         {{{{eKind::ButtonDown, MOUSE_LEFT}, {eKind::ButtonUp, MOUSE_LEFT}, {eKind::Leave}}, {Pressed(M, MOUSE_LEFT)}},
          {{}, {Held(M, MOUSE_LEFT)}},
          {{{eKind::Enter}}, {Held(M, MOUSE_LEFT)}},
          {{}, {Released(M, MOUSE_LEFT)}}}},
        {"wheel notches come out as multiples of 120",
         {{{{eKind::Wheel, 1}}, {}, {}, sInputVector{0, 0, 120}},
          {{{eKind::Wheel, -1}, {eKind::Wheel, -2}}, {}, {}, sInputVector{0, 0, -360}},
          {{}, {}, {}, sInputVector{0, 0, 0}}}},
        {"motion is counted once",
         {{{{eKind::Motion, 5, -3}}, {}, {}, sInputVector{5, -3, 0}},
          {{}, {}, {}, sInputVector{0, 0, 0}},
          {{{eKind::Motion, 2, 0}, {eKind::Motion, 4, 1}}, {}, {}, sInputVector{6, 1, 0}},
          {{}, {}, {}, sInputVector{0, 0, 0}}}},
        {"motion the mouse thread took is counted once, also with the cursor outside",
         {{{{eKind::Motion, 7, 2}, {eKind::WaitForMouseThread}, {eKind::Leave}}, {}, {}, sInputVector{7, 2, 0}},
          {{}, {}, {}, sInputVector{0, 0, 0}},
          {{}, {}, {}, sInputVector{0, 0, 0}}}},
    };
    return cases;
}

// Brings the shared manager to a known start before each table case, because a case's first frame
// is compared as strictly as its later ones.
class InputManagerTest : public ::testing::TestWithParam<sCase>
{
protected:
    void SetUp() override
    {
        // The application first: singletons are destroyed newest first.
        cWin32Application::Instance();
        in::Reset();
        Manager().Init(false);
        Manager().OnActivate(true);
        // Press and release flags last one frame, so two updates without events let anything left
        // by activation or an earlier case pass before frame 1 is checked.
        Manager().Update(0);
        Manager().Update(0);
    }
    static cInputManager& Manager() { return cInputManager::Instance(); }
};

TEST_P(InputManagerTest, FrameTables)
{
    const sCase& c = GetParam();
    int frameNumber = 0;
    for (const sFrame& frame : c.frames) {
        ++frameNumber;
        SCOPED_TRACE("frame " + std::to_string(frameNumber));
        for (const sEvent& event : frame.events) {
            Apply(event);
        }
        // Exactly one Update per table frame, also when the frame has no events. A second one
        // would turn an expected Pressed into Held.
        Manager().Update(0.016F);
        for (const sExpect& e : frame.expect) {
            SCOPED_TRACE("device " + std::to_string(e.device) + " index " + std::to_string(e.index));
            const sInputState& state = Manager().State(e.device);
            EXPECT_EQ(state.IsDown(e.index), e.down);
            EXPECT_EQ(state.WasPressed(e.index), e.pressed);
            EXPECT_EQ(state.WasReleased(e.index), e.released);
        }
        if (frame.typed) {
            std::u16string typed;
            // The return value must agree with the text: true only if something was typed. The
            // string starts empty, so for an expected u"" the next check also shows that nothing
            // was written into it.
            EXPECT_EQ(Manager().GetTypedText(typed), !frame.typed->empty());
            EXPECT_EQ(typed, *frame.typed);
        }
        if (frame.delta) {
            const sInputVector& delta = Manager().Delta(INPUT_MOUSE);
            // Exact comparison is fine here, since the expected values are small whole numbers
            // that a float holds without rounding.
            EXPECT_EQ(delta.x, frame.delta->x);
            EXPECT_EQ(delta.y, frame.delta->y);
            EXPECT_EQ(delta.z, frame.delta->z);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, InputManagerTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<sCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so the sentence in the table has to be rewritten.
                             std::string name;
                             for (const char* p = param.param.name; *p != '\0'; ++p) {
                                 const char ch = *p;
                                 const bool keep =
                                     (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
                                 // A run of other characters becomes a single underscore and none
                                 // is put at the front: "Shift+A types a capital, repeated" gives
                                 // "Shift_A_types_a_capital_repeated".
                                 if (keep) {
                                     name += ch;
                                 } else if (!name.empty() && name.back() != '_') {
                                     name += '_';
                                 }
                             }
                             return name;
                         });

// Covers what the tables leave out: the absolute cursor position and the flags that tell whether a
// device changed in the frame.
TEST(InputManagerPosition, CursorInLogicalPixelsAndChangeFlags)
{
    cWin32Application::Instance();
    in::Reset();
    cInputManager& manager = cInputManager::Instance();
    manager.Init(false);
    manager.OnActivate(true);
    manager.Update(0);
    // The delta of 1, 1 differs from the position on purpose of the check below: 321 and 123 can
    // only come from the absolute coordinates.
    in::InjectMouseMotion(321, 123, 1, 1);
    manager.Update(0);
    // Without a window the logical screen is the window.
    EXPECT_EQ(manager.Position(INPUT_MOUSE).x, 321.0F);
    EXPECT_EQ(manager.Position(INPUT_MOUSE).y, 123.0F);
    EXPECT_EQ(manager.Position(INPUT_MOUSE).z, 0.0F);
    manager.Update(0);
    // No key event has been injected since the reset, so the mouse motion must not mark the
    // keyboard as changed.
    EXPECT_FALSE(manager.Keyboard().changed);
    in::InjectKey(in::SC_ESCAPE, true);
    manager.Update(0);
    EXPECT_TRUE(manager.Keyboard().changed);
    EXPECT_FALSE(manager.Aliases().changed); // Esc is none of the four aliases
    // True although the alias device reports no change, so a change on one device is enough.
    EXPECT_TRUE(manager.AnyChange());
    // Escape is let go and read before the test ends, as later tests use the same manager.
    in::InjectKey(in::SC_ESCAPE, false);
    manager.Update(0);
}

} // namespace

namespace {

class InputManagerFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cWin32Application::Instance();
        in::Reset();
        manager.Init(false);
        manager.OnActivate(true);
        manager.Update(0);
    }
    cInputManager& manager = cInputManager::Instance();
};

// All taps of a row happen within one frame. Neither Enter key adds a character to the pressed
// text, and the first of either kind marks the split: A, keypad Enter, 1, Enter, A gives "a1a"
// with "a" before Enter. Without an Enter both texts are the same.
TEST_F(InputManagerFrames, TypedTextKnowsWhatCameBeforeTheFirstEnter)
{
    const struct
    {
        std::vector<int> taps;
        std::u16string pressed;
        std::u16string beforeEnter;
    } cases[] = {
        {{in::SC_A, in::SC_ENTER, in::SC_1}, u"a1", u"a"},
        {{in::SC_ENTER, in::SC_A}, u"a", u""},
        {{in::SC_A, in::SC_NUMPADENTER, in::SC_1, in::SC_ENTER, in::SC_A}, u"a1a", u"a"},
        {{in::SC_A, in::SC_1}, u"a1", u"a1"},
        {{}, u"", u""},
    };
    for (const auto& c : cases) {
        // The texts hold only ASCII, so copying each UTF-16 unit into a char keeps them readable
        // in the trace.
        SCOPED_TRACE(std::string(c.pressed.begin(), c.pressed.end()));
        for (int key : c.taps) {
            // Each key goes down and up before the Update, so no key is held when the frame is
            // read; the order of the taps has to survive by itself for the text to come out right.
            in::InjectKey(key, true);
            in::InjectKey(key, false);
        }
        // Compared relative to this value, because the counter has already moved on through
        // earlier updates.
        const std::uint64_t frame = manager.FrameNumber();
        manager.Update(0.016F);
        EXPECT_EQ(manager.FrameNumber(), frame + 1);
        EXPECT_EQ(manager.PressedText(), c.pressed);
        EXPECT_EQ(manager.TextBeforeEnter(), c.beforeEnter);
        // A frame without input must empty the text again, otherwise one Enter would be acted on
        // twice.
        manager.Update(0.016F);
        EXPECT_EQ(manager.TextBeforeEnter(), u"");
    }
}

TEST_F(InputManagerFrames, MouseInputTheThreadReadMarksOneFrameChanged)
{
    // One event, so the thread reads once however slowly it runs (two events may take two reads).
    in::InjectMouseButton(MOUSE_LEFT, true);
    // Each poll runs a frame, since the thread's flag becomes visible only through Update. Polling
    // stops at the first frame that shows it, which makes the Update below the very next frame.
    EXPECT_TRUE(qd7test::WaitUntil([&] {
        manager.Update(0.016F);
        return manager.Mouse().changed;
    })) << "the mouse thread's flag never reached a frame";
    manager.Update(0.016F);
    EXPECT_FALSE(manager.Mouse().changed) << "the flag is taken by one frame";
    in::InjectMouseButton(MOUSE_LEFT, false);
}

} // namespace
