/*
 * Drives buttons, check boxes, radio buttons and sliders with a made-up mouse and checks the
 * events they raise and the state they end in. Make builds a control under the fixture's group and
 * binds handlers that append "name.event" to a shared log. Frame then stands in for one input
 * frame: it shifts the button state, sets the mouse ray, clears the consumed flag and walks the
 * group. The input manager, the object manager and the log outlive each test, so scene, mouse and
 * log are reset around it. Tables that rebuild the scene per case must also create a new group,
 * because clearing the scene removes the old one.
 */
#include "engine/foundation/app/input_manager.h"
#include "engine/scene/button_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/slider_object.h"
#include "engine/scene/window.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The handlers are plain functions that receive only the object, with no way to reach the fixture,
// so the log has to be global.
std::vector<std::string> g_events;

// Entries read like "a.down", so comparing the whole list checks both which events came and in
// what order.
void Record(cGameObject* object, const char* event)
{
    g_events.push_back(object->name + "." + event);
}
void OnClick(cGameObject* o)
{
    Record(o, "click");
}
void OnDown(cGameObject* o)
{
    Record(o, "down");
}
void OnUp(cGameObject* o)
{
    Record(o, "up");
}
void OnChange(cGameObject* o)
{
    Record(o, "change");
}

// The boxes reach from z = -1 to 1, across the path of the ray that Frame sends along z.
cAxisAlignedBox Box(float x0, float y0, float x1, float y1)
{
    return cAxisAlignedBox::FromPoints(cVector3d(x0, y0, -1.0F), cVector3d(x1, y1, 1.0F));
}

// Controls in a group beside the camera; input reaches them through the group's walk, with the mouse ray and
// the left button set by the test.
class ControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene_test::ClearScene();
        g_events.clear();
        // The group hangs on the manager's root, not on its camera, which matters because Frame
        // walks the group alone.
        group = new cGameObject("group", &manager.root);
    }
    void TearDown() override
    {
        scene_test::ClearScene();
        // The mouse state lives in a singleton, so a button left down here would look like a held
        // or released one to the next test.
        Mouse() = sInputState();
    }
    static sInputState& Mouse()
    {
        // The input manager's state is the frame's reading; tests stand in for the device.
        return const_cast<sInputState&>(cInputManager::Instance().Mouse());
    }
    // All four handlers are bound whatever the control is, so an event a control should not raise
    // still reaches the log and fails the comparison. Without a parent argument the control goes
    // into the group.
    template <class T>
    T* Make(const std::string& objectName, const cAxisAlignedBox& box, cGameObject* parent = nullptr)
    {
        auto* object = new T(objectName, parent != nullptr ? parent : group);
        object->transform.SetLocalBox(box);
        object->SetEvent("on_click", cObjectDelegateRef(MakeFunctionDelegate(&OnClick)));
        object->SetEvent("on_mouse_down", cObjectDelegateRef(MakeFunctionDelegate(&OnDown)));
        object->SetEvent("on_mouse_up", cObjectDelegateRef(MakeFunctionDelegate(&OnUp)));
        object->SetEvent("on_change", cObjectDelegateRef(MakeFunctionDelegate(&OnChange)));
        return object;
    }
    // One frame with the mouse at (x, y) and the left button as given.
    void Frame(float x, float y, bool down)
    {
        // The old state is moved to previous before current is overwritten. A press is then
        // previous 0 with current 1 and a release the reverse; in the other order both would
        // always be equal and no control would see a change.
        Mouse().previous[MOUSE_LEFT] = Mouse().current[MOUSE_LEFT];
        Mouse().current[MOUSE_LEFT] = down ? 1 : 0;
        // The ray starts at z = -10 and runs 20 units to z = 10, so it passes right through the
        // boxes at the given x and y.
        manager.mouseRay.origin = cVector3d(x, y, -10.0F);
        manager.mouseRay.direction = cVector3d(0.0F, 0.0F, 20.0F);
        // A control that took the click in the last frame may have left this set, and the controls
        // in the new frame would then see no input.
        g_inputConsumed = false;
        group->DispatchInput(false);
    }

    cObjectManager& manager = cObjectManager::Instance();
    cGameObject* group = nullptr;
};

struct sStep
{
    float x;
    bool down;
};

// A button clicks only if it was both pressed and released over, wherever the mouse went in
// between, and the click comes before its up event. A release reaches the buttons in walk order,
// even those not pressed, until a click consumes it: clicking a leaves b without an up event,
// while clicking b comes after a has had its own. The check box logs only its click.
TEST_F(ControlTest, PressMoveReleaseSequences)
{
    struct sCase
    {
        const char* what;
        std::vector<sStep> steps;
        std::vector<std::string> events;
        bool checked; // the box's state after the steps
    };
    // Button a spans x 0..10, button b 20..30, the check box 40..50; y is always 5.
    const sCase cases[] = {
        {"click on a", {{5, false}, {5, true}, {5, false}}, {"a.down", "a.click", "a.up"}, false},
        {"press on a, release elsewhere", {{5, true}, {15, true}, {15, false}}, {"a.down", "a.up", "b.up"}, false},
        {"off and back on still clicks",
         {{5, true}, {15, true}, {5, true}, {5, false}},
         {"a.down", "a.click", "a.up"},
         false},
        {"release over nothing reaches every button", {{15, true}, {15, false}}, {"a.up", "b.up"}, false},
        {"a click consumes the input: b sees no release",
         {{25, true}, {25, false}},
         {"b.down", "a.up", "b.click", "b.up"},
         false},
        {"a box click", {{45, true}, {45, false}}, {"a.up", "b.up", "box.click"}, true},
        {"a box press dragged off does not toggle", {{45, true}, {60, true}, {60, false}}, {"a.up", "b.up"}, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene_test::ClearScene();
        // Clearing the scene took the group that SetUp made, so a new one is needed before any
        // control is added.
        group = new cGameObject("group", &manager.root);
        Make<cButtonObject>("a", Box(0, 0, 10, 10));
        Make<cButtonObject>("b", Box(20, 0, 30, 10));
        auto* box = Make<cCheckboxObject>("box", Box(40, 0, 50, 10));
        Mouse() = sInputState();
        // A frame away from the controls with the button up gives them a known starting state.
        // Anything it logged is dropped before the steps begin.
        Frame(100, 5, false);
        g_events.clear();
        for (const sStep& s : c.steps) {
            Frame(s.x, 5, s.down);
        }
        EXPECT_EQ(g_events, c.events);
        EXPECT_EQ(box->checked, c.checked);
    }
}

TEST_F(ControlTest, CheckedPropertyFiresLikeAClick)
{
    auto* box = Make<cCheckboxObject>("box", Box(0, 0, 10, 10));
    box->bag.SetProperty("checked", "true");
    // Setting the value it already has raises nothing, so the log still holds a single click.
    // Clearing the box afterwards is a change and raises the second.
    box->bag.SetProperty("checked", "true");
    EXPECT_EQ(g_events, std::vector<std::string>{"box.click"});
    EXPECT_EQ(box->bag.GetProperty("checked"), "true");
    box->bag.SetProperty("checked", "false");
    EXPECT_EQ(g_events.size(), 2U);
    EXPECT_FALSE(box->checked);
}

TEST_F(ControlTest, RadioGroupIsTheParentsChildren)
{
    auto* r1 = Make<cRadioObject>("r1", Box(0, 0, 10, 10));
    auto* r2 = Make<cRadioObject>("r2", Box(20, 0, 30, 10));
    auto* box = Make<cCheckboxObject>("box", Box(40, 0, 50, 10));
    r1->bag.SetProperty("checked", "true");
    box->bag.SetProperty("checked", "true");
    // Checking the radio and the box through their properties logged clicks of its own, which are
    // not part of what is tested below.
    g_events.clear();

    Frame(5, 5, true); // a checked radio ignores clicks
    Frame(5, 5, false);
    EXPECT_TRUE(g_events.empty());

    Frame(25, 5, true);
    Frame(25, 5, false);
    // Choosing r2 unchecks r1, and r1 raises its click for that before r2 raises its own.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r1.click", "r2.click"})) << "the sibling first";
    EXPECT_FALSE(r1->checked);
    EXPECT_TRUE(r2->checked);
    EXPECT_TRUE(box->checked) << "check boxes are not in the group";

    // Without a parent there are no siblings to uncheck, and checking the radio must still work.
    cRadioObject alone("alone", nullptr);
    alone.SetChecked(true);
    EXPECT_TRUE(alone.checked);
}

class SliderTest : public ControlTest
{
protected:
    // A slider whose tracker spans x 0..100 and whose thumb is 10 wide: start 10, range 95.
    cSliderObject* MakeSlider(bool vertical, float thumbWidth = 10.0F, bool withThumb = true)
    {
        // The range is the track's length less half the thumb's width: 100 - 10 / 2 = 95.
        auto* slider = Make<cSliderObject>("s", Box(0, 0, 100, 100));
        slider->vertical = vertical;
        auto* tracker = new cGameObject("tracker", slider);
        // The slider's parts are marked by their "object" property, "tracker" for the track and
        // "button" for the thumb, and not by their names.
        tracker->bag.SetProperty("object", "tracker");
        tracker->transform.SetLocalBox(Box(0, 0, 100, 100));
        if (withThumb) {
            thumb = new cGameObject("thumb", slider);
            thumb->bag.SetProperty("object", "button");
            thumb->transform.SetLocalBox(Box(0, 0, thumbWidth, thumbWidth));
        }
        // Called once the children and their boxes exist, since the slider measures its start and
        // range from them.
        slider->OnLoaded();
        return slider;
    }
    cGameObject* thumb = nullptr;
};

TEST_F(SliderTest, DragMapsAndClampsAndCaptures)
{
    cSliderObject* slider = MakeSlider(false);
    EXPECT_FLOAT_EQ(slider->start.x, 10.0F);
    EXPECT_FLOAT_EQ(slider->range.x, 95.0F);

    // Being over the thumb is enough to capture the mouse: the button is still up, yet the slider
    // is already the top modal object.
    Frame(5, 5, false); // over the thumb: captured
    EXPECT_TRUE(slider->grabbed);
    EXPECT_EQ(manager.GetTopModal(), slider);
    Frame(5, 5, true);
    // The value is the share of the range beyond the start: (57.5 - 10) / 95 = 0.5, which is 50
    // between the bounds 0 and 100.
    Frame(10.0F + 47.5F, 5, true);
    EXPECT_EQ(slider->value, 50);
    Frame(500, 5, true);
    EXPECT_EQ(slider->value, 100);
    // Past either end the thumb stops with the value, at 95 for the maximum and at 0 for the
    // minimum.
    EXPECT_FLOAT_EQ(thumb->transform.localMatrix._41, 95.0F);
    Frame(-500, 5, true);
    EXPECT_EQ(slider->value, 0);
    EXPECT_FLOAT_EQ(thumb->transform.localMatrix._41, 0.0F);
    Frame(-500, 5, false); // released off the thumb
    EXPECT_FALSE(slider->grabbed);
    EXPECT_EQ(manager.GetTopModal(), nullptr);

    // The property goes through the same clamping as a drag, and reading it back gives the clamped
    // 100, not the 150 that was written.
    slider->bag.SetProperty("cur", "150");
    EXPECT_EQ(slider->value, 100);
    EXPECT_EQ(slider->bag.GetProperty("cur"), "100");
    slider->bag.SetProperty("max", "40");
    EXPECT_EQ(slider->value, 40) << "a new bound re-clamps";
}

TEST_F(SliderTest, TheWidestIntBoundsNeitherOverflowNorThrowTheThumbAway)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        scene_test::ClearScene();
        group = new cGameObject("group", &manager.root);
        Mouse() = sInputState();
        cSliderObject* slider = MakeSlider(vertical);
        // The distance between these bounds is 4294967295, which does not fit in an int, so the
        // mapping has to work in a wider type in both directions.
        slider->bag.SetProperty("min", "-2147483648");
        slider->bag.SetProperty("max", "2147483647");
        ASSERT_EQ(slider->min, INT32_MIN);
        ASSERT_EQ(slider->max, INT32_MAX);
        // A vertical thumb moves towards negative y as the value grows. Negating it lets both
        // directions share the same expected numbers.
        const auto thumbAt = [&] {
            return vertical ? -thumb->transform.localMatrix._42 : thumb->transform.localMatrix._41;
        };
        slider->SetValue(INT32_MAX);
        EXPECT_FLOAT_EQ(thumbAt(), 95.0F);
        slider->SetValue(0);
        // Zero lies half a step off the exact middle of the bounds, so its place on the track is
        // 95 / 2 = 47.5 within a small tolerance.
        EXPECT_NEAR(thumbAt(), 47.5F, 0.01F);
        slider->SetValue(INT32_MIN);
        EXPECT_FLOAT_EQ(thumbAt(), 0.0F);

        Frame(5, 5, false);
        ASSERT_TRUE(slider->grabbed);
        // The maximum is at the smaller-y end of a vertical slider and at the larger-x end of a
        // horizontal one, so the far point changes sign with the direction.
        const float far = vertical ? -500.0F : 500.0F;
        Frame(vertical ? 5 : far, vertical ? far : 5, true);
        EXPECT_EQ(slider->value, INT32_MAX);
        Frame(vertical ? 5 : -far, vertical ? -far : 5, true);
        EXPECT_EQ(slider->value, INT32_MIN);
        Frame(vertical ? 5 : 10.0F + 47.5F, vertical ? 10.0F + 47.5F : 5, true);
        // One float step of the mouse position stands for many values at this range, so the middle
        // is checked with a tolerance and not for an exact 0.
        EXPECT_NEAR(static_cast<double>(slider->value), 0.0, 2.0) << "the middle of the track";
        EXPECT_NEAR(thumbAt(), 47.5F, 0.01F);
        Frame(5, 5, false);
    }
}

TEST_F(SliderTest, VerticalEnds)
{
    cSliderObject* slider = MakeSlider(true);
    Frame(5, 5, false);
    ASSERT_TRUE(slider->grabbed);
    Frame(5, -50, true);
    EXPECT_EQ(slider->value, 100) << "the smaller-y end is max";
    Frame(5, 500, true);
    EXPECT_EQ(slider->value, 0);
}

// The handler gets only the object that raised the event, so the slider it changes is passed
// through this global. The test sets it before binding the handler.
cSliderObject* g_reentrant = nullptr;
void SetCurAgain(cGameObject* o)
{
    Record(o, "change");
    g_reentrant->bag.SetProperty("cur", "7");
}

TEST_F(SliderTest, ChangeHandlerSettingCurDoesNotFireAgain)
{
    cSliderObject* slider = MakeSlider(false);
    g_reentrant = slider;
    slider->SetEvent("on_change", cObjectDelegateRef(MakeFunctionDelegate(&SetCurAgain)));
    g_events.clear();
    // Setting 30 raises the event once. The handler then sets 7 from inside that event, which is
    // kept as the value but raises nothing further; otherwise the handler would call itself again
    // and log a second change.
    slider->SetValue(30);
    EXPECT_EQ(g_events.size(), 1U);
    EXPECT_EQ(slider->value, 7);
}

TEST_F(SliderTest, NoRangeNoDragAndEqualBounds)
{
    struct sCase
    {
        const char* what;
        float thumbWidth;
        bool withThumb;
    };
    // A thumb 250 wide leaves 100 - 250 / 2 = -25, which is no range to drag along, and without a
    // thumb there is nothing to grab.
    const sCase cases[] = {
        {"a thumb wider than twice the track", 250.0F, true},
        {"no thumb", 10.0F, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene_test::ClearScene();
        group = new cGameObject("group", &manager.root);
        Mouse() = sInputState();
        cSliderObject* slider = MakeSlider(false, c.thumbWidth, c.withThumb);
        EXPECT_FALSE(slider->CanDrag());
        Frame(5, 5, false);
        Frame(5, 5, true);
        // The mouse moves with the button held, as in a real drag, and the value must stay at its
        // starting 0.
        Frame(60, 5, true);
        EXPECT_EQ(slider->value, 0);
        Frame(60, 5, false);
    }
    scene_test::ClearScene();
    group = new cGameObject("group", &manager.root);
    cSliderObject* slider = MakeSlider(false);
    // With both bounds at 0 the span is zero, so placing the thumb by its share of the span would
    // divide by zero. The value clamps to 0 and the thumb stays at the start.
    slider->bag.SetProperty("max", "0");
    slider->SetValue(5);
    EXPECT_EQ(slider->value, 0);
    EXPECT_FLOAT_EQ(thumb->transform.localMatrix._41, 0.0F) << "equal bounds keep the thumb in place";
    Frame(5, 5, false);
    Frame(5, 5, true);
    Frame(60, 5, true);
    EXPECT_EQ(slider->value, 0);
}

TEST_F(SliderTest, HiddenDisabledOrDeletedSliderReleasesTheCapture)
{
    cSliderObject* slider = MakeSlider(false);
    Frame(5, 5, false);
    ASSERT_EQ(manager.GetTopModal(), slider);
    // The capture is given up at once, with no frame in between. Otherwise a slider that no longer
    // reacts would keep the input from everything else.
    slider->bag.SetEnabled(false);
    EXPECT_EQ(manager.GetTopModal(), nullptr) << "disabled";
    slider->bag.SetEnabled(true);

    auto* window = new cModalWindow("w", group, false);
    // The slider moves into a window to show that closing an ancestor releases the capture too,
    // though the slider itself is neither hidden nor disabled.
    slider->hierarchy->SetParent(window, false);
    window->Show();
    window->Update(0.1F); // working
    Frame(5, 5, false);
    ASSERT_EQ(manager.GetTopModal(), slider);
    window->Hide();
    // Hide only starts the closing; the window is closed after this update, and the capture is
    // checked then.
    window->Update(0.1F); // disappear to closed
    EXPECT_EQ(manager.GetTopModal(), nullptr) << "inside a closed window";

    slider->hierarchy->SetParent(group, false);
    Frame(5, 5, false);
    Frame(6, 5, false);
    ASSERT_EQ(manager.GetTopModal(), slider);
    // The manager must not go on holding a pointer to the deleted slider as its top modal object,
    // since the next input would go through it.
    delete slider;
    EXPECT_EQ(manager.GetTopModal(), nullptr) << "deleted";
}

} // namespace
