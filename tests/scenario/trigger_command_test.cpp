// The special command's kinds: variable arithmetic, the keypad, the multi-click and mouse-over triggers, the
// event player, and values the item does not carry.

#include "command_read_support.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/platform/clock.h"
#include "engine/scene/object_controller.h"
#include "game/scenario/commands/trigger_cmd.h"
#include "game/scenario/game_logic.h"
#include "location_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using scenariotest::Walk;

// Stands in for real picking. The ray is ignored and the answer is whatever the test last wrote to
// hit, so a test can move the pointer on or off an object without a camera or geometry.
class cHitController : public cObjectController
{
public:
    using cObjectController::cObjectController;
    bool HitTest(const sRay& /*ray*/) override { return hit; }
    bool hit = false;
};

// The objects cover the keypad's cases: k1 and k2 carry both a tooltip and a key, blank has a
// tooltip but no key, and hidden_key has a key but no tooltip, which the keypad test expects to be
// refused. The screen and the lamp serve as plain targets for the other kinds.
const char* const kKeypadRoom = R"(
<resource name="keypad_room" type="scene_resource">
  <object name="k1" tooltip="true" key="1"/>
  <object name="k2" tooltip="true" key="2"/>
  <object name="blank" tooltip="true"/>
  <object name="hidden_key" key="9"/>
  <object name="screen" tooltip="true"/>
  <object name="lamp" tooltip="true"/>
</resource>
)";

class SpecialTest : public location_test::LocationTest
{
protected:
    SpecialTest()
    {
        AddScenes(kKeypadRoom);
        AddScenario("keypad_room", "<scenario><state name=\"startup\"/></scenario>");
        room = OpenLocation("keypad_room");
        Frame(); // the effective flags follow the show
        // Variable names without a location part resolve in the profile's current location, so
        // Var("code") and "#code" in a command reach the same text only while this is set.
        Profile().location = "keypad_room";
        cWin32Application::Instance();
        // The clock reads the fixture's own counter, so time moves only when a test calls
        // SetSeconds. The lambda holds this, which is why the destructor has to take the override
        // away again.
        platform::SetCounterOverride([this] { return ticks; });
    }
    ~SpecialTest() override
    {
        // The watches were added with a null command, and the logic holds raw pointers to their
        // names and flags. They are removed in the destructor's body, while both vectors are still
        // alive.
        room->logic->RemoveEventCommand(nullptr);
        platform::SetCounterOverride(nullptr);
    }

    std::unique_ptr<cSpecialCmd> Special(const std::string& items)
    {
        return scenariotest::ReadCommand<cSpecialCmd>("<special>" + items + "</special>", room);
    }
    void SetSeconds(double seconds)
    {
        // Converts to the counter's own unit, so the steps below can be written in seconds
        // whatever the platform's frequency is. The fraction of a tick is cut off.
        ticks = static_cast<std::int64_t>(seconds * static_cast<double>(platform::CounterFrequency()));
    }
    // Records raises of the event name in the room's logic.
    std::uint8_t* WatchEvent(const std::string& name)
    {
        // The name and the flag are each allocated on their own because the logic keeps their
        // addresses. Growing the vectors moves the unique_ptrs but not what they point to, so
        // earlier watches stay valid when a test adds more.
        m_eventNames.push_back(std::make_unique<std::string>(name));
        m_fired.push_back(std::make_unique<std::uint8_t>(0));
        room->logic->AddEventCommand(nullptr, m_eventNames.back().get(), m_fired.back().get());
        return m_fired.back().get();
    }
    std::string& Var(const std::string& name) { return Profile().GetVariable(name); }
    cGameObject* Child(const std::string& name) { return room->hierarchy->FindChild(name); }

    cLocationForm* room = nullptr;
    std::int64_t ticks = 0;

private:
    std::vector<std::unique_ptr<std::string>> m_eventNames;
    std::vector<std::unique_ptr<std::uint8_t>> m_fired;
};

TEST_F(SpecialTest, IncAndDecTable)
{
    struct sCase
    {
        const char* kind;
        const char* before;
        const char* after;
    };
    // Only the leading number of a text counts: "12x" is read as 12 and becomes 11, while "abc"
    // has no number, counts as 0 and becomes 1. At the largest int, inc leaves the value as it is
    // instead of wrapping to a negative one.
    const sCase cases[] = {
        {"inc", "", "1"},    {"inc", "7", "8"},    {"dec", "0", "-1"},
        {"inc", "abc", "1"}, {"dec", "12x", "11"}, {"inc", "2147483647", "2147483647"},
    };
    for (const sCase& c : cases) {
        Var("n") = c.before;
        auto command = Special(std::string("<item name=\"") + c.kind + "\" var=\"#n\"/>");
        EXPECT_EQ(Walk(*command), RUN_DONE);
        EXPECT_EQ(Var("n"), c.after) << c.kind << " " << c.before;
    }
    // The variable may be named without "#" and in another location.
    auto other = Special("<item name=\"inc\" var=\"cellar.count\"/>");
    Walk(*other);
    EXPECT_EQ(Profile().locations["cellar"].variables["count"], "1");
}

TEST_F(SpecialTest, TheKeypadAppendsVisibleKeysAndCompletesAtItsLength)
{
    std::uint8_t* incomplete = WatchEvent("on_incomplete");
    // Here a names the variable that collects the keys and b is the length at which the code is
    // complete.
    auto keypad = Special("<item name=\"input\" a=\"#code\" b=\"3\"/>");
    struct sStep
    {
        const char* clicked;
        const char* code;
        const char* outcome;
        int status;
        bool raised;
    };
    // One command runs through all the steps, so each row depends on those before it. The code
    // grows from "1" to "12" to "121" and reaches its three characters there. The event is raised
    // only by a key that was accepted and left the code short: refused clicks and the completing
    // key do not raise it. Once complete, the command stays done on a walk without a new click.
    const sStep steps[] = {
        {"", "", "incomplete", RUN_GO_ON, false},
        {"k1", "1", "incomplete", RUN_GO_ON, true},
        {"blank", "1", "incomplete", RUN_GO_ON, false},      // no key property
        {"hidden_key", "1", "incomplete", RUN_GO_ON, false}, // not visible
        {"k2", "12", "incomplete", RUN_GO_ON, true},
        {"k1", "121", "complete", RUN_DONE, false},
        {"", "121", "complete", RUN_DONE, false},
    };
    for (const sStep& step : steps) {
        *incomplete = 0;
        // The name is written straight into the logic, in place of a click found by the input
        // walk. The flag is cleared before each step so that a raise is credited to the right one.
        room->logic->clickedName = step.clicked;
        EXPECT_EQ(Walk(*keypad), step.status) << step.clicked;
        EXPECT_EQ(keypad->outcome, step.outcome) << step.clicked;
        EXPECT_EQ(Var("code"), step.code) << step.clicked;
        EXPECT_EQ(*incomplete != 0, step.raised) << step.clicked;
    }
    // The walk after the last k1 click had no click of its own and leaves both variables as that
    // click set them.
    EXPECT_EQ(Var("last_key"), "1");
    EXPECT_EQ(Var("last_object"), "k1");
}

TEST_F(SpecialTest, MultiClickFiresOnTheCountWithinTheWindowAndRestartsOtherwise)
{
    SetSeconds(0.0);
    // Here a is the object to count, b the number of clicks and c the longest gap between them in
    // seconds.
    auto clicks = Special("<item name=\"click\" a=\"lamp\" b=\"3\" c=\"0.5\"/>");
    struct sStep
    {
        double at;
        const char* clicked;
        int status;
    };
    // The window runs from one click to the next, not from the first: the clicks at 0.1, 0.4 and
    // 0.7 span 0.6 s in all, yet each gap is 0.3 s, so the third one fires. At 1.8 the gap since
    // 1.2 is 0.6 s, longer than the 0.5 s allowed. Had the two earlier clicks still counted, the
    // one at 1.9 would already have been the third.
    const sStep steps[] = {
        {0.1, "lamp", RUN_GO_ON},   {0.4, "lamp", RUN_GO_ON}, {0.7, "lamp", RUN_DONE}, // three within 0.5 s each
        {0.9, "lamp", RUN_DONE},                                                       // the count is not reset
        {1.0, "screen", RUN_GO_ON},                                                    // another object restarts
        {1.1, "lamp", RUN_GO_ON},   {1.2, "lamp", RUN_GO_ON}, {1.8, "", RUN_GO_ON},    // a pause restarts
        {1.9, "lamp", RUN_GO_ON},   {2.0, "lamp", RUN_GO_ON}, {2.1, "lamp", RUN_DONE},
    };
    for (const sStep& step : steps) {
        SetSeconds(step.at);
        room->logic->clickedName = step.clicked;
        EXPECT_EQ(Walk(*clicks), step.status) << step.at;
    }
    // Without an object to count, no click counts (not even the frames without a click).
    auto unnamed = Special("<item name=\"click\"/>");
    room->logic->clickedName.clear();
    EXPECT_EQ(Walk(*unnamed), RUN_GO_ON);
}

TEST_F(SpecialTest, MouseOverRunsWhileInsideAndOnceOnLeaving)
{
    cGameObject* lamp = Child("lamp");
    auto* hit = new cHitController(lamp);
    // The test keeps its own pointer to the controller so that it can change the answer between
    // walks.
    lamp->SetController(hit);
    auto over = Special("<item name=\"mouse_over\" a=\"lamp\"/>");
    // The object is looked up while the command is read, before the first walk.
    ASSERT_EQ(over->watched, lamp);
    struct sStep
    {
        bool hit;
        int status;
        const char* outcome;
    };
    // The command compares each hit with the one before. Leaving is reported as one more done
    // walk, with the outcome "mouse_leave", and the next walk outside goes back to waiting with
    // the outcome cleared. Before the first entry there is nothing to leave, so the first row only
    // waits.
    const sStep steps[] = {{false, RUN_GO_ON, ""},
                           {true, RUN_DONE, ""},
                           {true, RUN_DONE, ""},
                           {false, RUN_DONE, "mouse_leave"},
                           {false, RUN_GO_ON, ""}};
    for (const sStep& step : steps) {
        hit->hit = step.hit;
        EXPECT_EQ(Walk(*over), step.status);
        EXPECT_EQ(over->outcome, step.outcome);
    }
    hit->hit = true;
    // The controller still answers true here, so the disabled flag alone keeps the command
    // waiting.
    lamp->bag.enabled = false; // a disabled object is never entered
    EXPECT_EQ(Walk(*over), RUN_GO_ON);
}

TEST_F(SpecialTest, StringEventRaisesOneCharacterPerWalkThenOnEnd)
{
    std::uint8_t* a = WatchEvent("a");
    std::uint8_t* b = WatchEvent("b");
    std::uint8_t* end = WatchEvent("on_end");
    Var("tune") = "ab";
    // With "ab" the first walk raises "a", the second raises "b", and the third finds no
    // characters left and raises "on_end". The command answers RUN_GO_ON on all three walks,
    // including the last.
    auto player = Special("<item name=\"string_event\" v=\"#tune\"/>");
    EXPECT_EQ(Walk(*player), RUN_GO_ON);
    // The flags are not cleared between walks, so the checks that later ones are still zero are
    // what prove the order.
    EXPECT_TRUE(*a != 0 && *b == 0 && *end == 0);
    EXPECT_EQ(Walk(*player), RUN_GO_ON);
    EXPECT_TRUE(*b != 0 && *end == 0);
    EXPECT_EQ(Walk(*player), RUN_GO_ON);
    EXPECT_NE(*end, 0);
    EXPECT_EQ(Var("tune"), "");
}

TEST_F(SpecialTest, OutputSetVarAndMouseCheck)
{
    Var("score") = "42";
    // The value of the variable, not its name, ends up in the object's text property.
    Walk(*Special("<item name=\"output\" o=\"screen\" v=\"#score\"/>"));
    EXPECT_EQ(Child("screen")->bag.GetProperty("text"), "42");
    Walk(*Special("<item name=\"set_var\" o=\"lamp\" p=\"colour\" t=\"red\"/>"));
    EXPECT_EQ(Child("lamp")->bag.GetProperty("colour"), "red");

    auto check = Special("<item name=\"mouse_check\" i=\"key\"/>");
    // The cursor's item is set directly on the panel. The same command is then walked again with
    // an empty cursor, which shows that it looks at the cursor on each walk and does not keep its
    // first answer.
    panel->inventory.cursorName = "key";
    EXPECT_EQ(Walk(*check), RUN_DONE);
    EXPECT_EQ(check->outcome, "true");
    panel->inventory.cursorName.clear();
    Walk(*check);
    EXPECT_EQ(check->outcome, "false");
    auto empty = Special("<item name=\"mouse_check\"/>"); // no value: true with an empty cursor
    Walk(*empty);
    EXPECT_EQ(empty->outcome, "true");

    Walk(*Special("<item name=\"dont_drop\"/>"));
    EXPECT_TRUE(panel->inventory.keepCursorItem);
}

TEST_F(SpecialTest, EveryKindWithoutValuesReadsEmptyTextsAndOnlyTheLastItemCounts)
{
    // Nothing is asserted about the results: the loop passes if each kind can be read and walked
    // with its values missing. The second walk matters for kinds that keep state from one walk to
    // the next, such as the click counter, and "unknown" covers a name that matches no kind.
    for (const char* kind :
         {"add_parent", "output", "dont_drop", "inc", "dec", "run_form", "stop_form", "set_var", "string_event",
          "input", "click", "on_ispy_complete", "mouse_check", "mouse_over", "unknown"}) {
        auto command = Special(std::string("<item name=\"") + kind + "\"/>");
        Walk(*command);
        Walk(*command);
    }
    // The first item leaves no trace, so its variable stays empty, while the second takes its own
    // from nothing to -1. The variable is given as v here and as var in the table test, and both
    // spellings are accepted.
    auto last = Special("<item name=\"inc\" v=\"#first\"/><item name=\"dec\" v=\"#second\"/>");
    Walk(*last);
    EXPECT_EQ(Var("first"), "");
    EXPECT_EQ(Var("second"), "-1");
}

} // namespace
