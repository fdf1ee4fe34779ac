/*
 * Drives windows frame by frame through appear, working, disappear, closed and idle, and checks
 * when each step happens, who gets input meanwhile and how modal windows stack. The fixture clears
 * the shared object manager and supplies a motion that stays in place, so the timing of a phase
 * comes from the lengths of the clips a test passes. A test makes a window, which starts hidden,
 * calls Show and then runs frames. A phase without a clip ends at the next update, except working,
 * which then lasts until Hide.
 */
#include "engine/scene/motion_player.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "engine/scene/window.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using scene_test::cInputProbe;

// Two keys, a second apart; each clip plays the whole range in its own length.
std::vector<std::uint8_t> StillMotion()
{
    sMotionData data;
    for (int i = 0; i <= 1; ++i) {
        data.times.push_back(static_cast<float>(i));
        data.positions.push_back({0.0F, 0.0F, 0.0F, 0.0F});
    }
    cMemoryStream stream;
    EXPECT_TRUE(WriteMotionData(stream, data));
    return scene_test::StreamBytes(stream);
}

// The range 0 to 1 covers both keys of the still motion and the length sets the seconds it takes,
// so a length of 0.5 is over after two frames of 0.25.
sSceneClip Clip(const std::string& name, float length, bool loop = false)
{
    sSceneClip clip;
    clip.name = name;
    clip.first = 0.0F;
    clip.last = 1.0F;
    clip.length = length;
    clip.loop = loop;
    return clip;
}

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene_test::ClearScene();
        RegisterMotionResource();
        m_motion = std::make_unique<scene_test::cTempResource>("motion", "still", StillMotion());
    }
    // The fixture's members are destroyed after TearDown, so the windows go while the motion they
    // play still exists.
    void TearDown() override { scene_test::ClearScene(); }

    // The window hangs under the root, so clearing the scene deletes it and the tests do not. T
    // must take the same constructor arguments as cWindow; an empty clip list leaves each phase
    // without a motion.
    template <class T = cWindow>
    T* MakeWindow(const std::string& windowName, const std::vector<sSceneClip>& clips)
    {
        auto* window = new T(windowName, &manager.root, false);
        window->motion->SetMotion("still");
        window->motion->GetPlayer()->AddClips(clips);
        return window;
    }
    // One frame as the game runs it: input, then update.
    void Frame(float dt)
    {
        // Input goes first, so a window that reaches working in this update lets its children
        // handle input only from the next frame.
        manager.DispatchInput();
        manager.Update(dt);
    }

    cObjectManager& manager = cObjectManager::Instance();

private:
    std::unique_ptr<scene_test::cTempResource> m_motion;
};

TEST_F(WindowTest, BuiltHiddenAndAppearEndsInTheUpdateItsMotionEnds)
{
    cWindow* window = MakeWindow("w", {Clip("appear", 0.5F)});
    auto* child = new cInputProbe("child", window);
    EXPECT_FALSE(window->bag.visible);
    EXPECT_EQ(window->state, cWindow::kIdle);

    window->Show();
    EXPECT_EQ(window->state, cWindow::kAppear);
    EXPECT_TRUE(window->bag.justShown) << "not drawn and no input before its first update";
    EXPECT_TRUE(window->phaseStarted);
    Frame(0.25F);
    EXPECT_EQ(window->state, cWindow::kAppear);
    // 0.25 + 0.25 reaches the clip's 0.5 exactly, with no rounding. The child has still handled
    // nothing, as this frame's input pass ran before the window became working.
    Frame(0.25F);
    EXPECT_EQ(window->state, cWindow::kWorking) << "the phase ends in the update its motion ends";
    EXPECT_EQ(child->handled, 0) << "children get no input before working";
    EXPECT_GE(child->pre, 1) << "a blocked child still gets its pre-input call";
    Frame(0.25F);
    EXPECT_EQ(child->handled, 1);
}

TEST_F(WindowTest, WorkingPhaseEndsOnlyWhenItsClipsEndAndHoldIsClear)
{
    struct sCase
    {
        const char* what;
        std::vector<sSceneClip> clips;
        bool hold;
        int stateAfter; // after many frames
    };
    const sCase cases[] = {
        {"no working clip stays in working", {}, false, cWindow::kWorking},
        {"no working clip, held", {}, true, cWindow::kWorking},
        // A closed window is hidden, so the tree walk no longer updates it to idle.
        {"a finite working motion ends working", {Clip("working", 0.5F)}, false, cWindow::kClosed},
        {"a finite working motion with hold stays", {Clip("working", 0.5F)}, true, cWindow::kWorking},
        {"a looping working motion stays", {Clip("working", 0.5F, true)}, false, cWindow::kWorking},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene_test::ClearScene();
        cWindow* window = MakeWindow("w", c.clips);
        window->holdWorking = c.hold;
        window->Show();
        Frame(0.1F);
        EXPECT_EQ(window->state, cWindow::kWorking) << "no appear clip: working at the first update";
        // Forty frames of 0.1 make about 4 s, eight times the 0.5 s clip, so a looping clip has
        // wrapped several times and a finite one has ended.
        for (int i = 0; i < 40; ++i) {
            Frame(0.1F);
        }
        EXPECT_EQ(window->state, c.stateAfter);
        EXPECT_EQ(window->bag.visible, c.stateAfter == cWindow::kWorking);
    }
}

TEST_F(WindowTest, DisappearThenClosedThenIdleOneStepPerUpdate)
{
    struct cCountingWindow : cWindow
    {
        using cWindow::cWindow;
        void OnClosed() override { ++closed; }
        int closed = 0;
    };
    auto* window = MakeWindow<cCountingWindow>("w", {});
    window->Show();
    Frame(0.1F);
    window->Hide();
    EXPECT_EQ(window->state, cWindow::kDisappear);
    // The closed window is hidden, so it is updated directly from here.
    window->Update(0.1F);
    EXPECT_EQ(window->state, cWindow::kClosed);
    EXPECT_EQ(window->closed, 1);
    EXPECT_FALSE(window->bag.visible);
    window->Update(0.1F);
    EXPECT_EQ(window->state, cWindow::kIdle);

    window->Hide();
    EXPECT_EQ(window->state, cWindow::kDisappear) << "hide on a hidden window still disappears";
    EXPECT_TRUE(window->bag.visible);
}

TEST_F(WindowTest, ModalWindowsHandInputBackInOrder)
{
    auto* outside = new cInputProbe("outside", &manager.root);
    auto* first = MakeWindow<cModalWindow>("first", {});
    auto* firstChild = new cInputProbe("c1", first);
    auto* second = MakeWindow<cModalWindow>("second", {Clip("disappear", 1.0F)});
    auto* secondChild = new cInputProbe("c2", second);

    first->Show();
    first->Show();
    EXPECT_EQ(manager.GetTopModal(), first);
    second->Show();
    EXPECT_EQ(manager.GetTopModal(), second);
    // Two frames are needed: the update of the first takes the windows to working, and the input
    // pass of the second reaches the top window's child.
    Frame(0.1F);
    Frame(0.1F);
    EXPECT_EQ(secondChild->handled, 1);
    EXPECT_EQ(firstChild->handled, 0);
    EXPECT_EQ(outside->handled, 0);

    second->Hide();
    EXPECT_EQ(manager.GetTopModal(), first) << "input returns at once, while the second still disappears";
    // 0.1 s of the 1 s disappear clip leaves the second window disappearing, yet the first,
    // already working, handles this frame's input.
    Frame(0.1F);
    EXPECT_EQ(second->state, cWindow::kDisappear);
    EXPECT_EQ(firstChild->handled, 1);
    EXPECT_EQ(secondChild->handled, 1);

    first->Hide();
    EXPECT_EQ(manager.GetTopModal(), nullptr) << "shown twice, one entry";
    Frame(0.1F);
    EXPECT_EQ(outside->handled, 1);
}

TEST_F(WindowTest, ModalWindowThatClosesItselfGivesInputBack)
{
    auto* outside = new cInputProbe("outside", &manager.root);
    auto* window = MakeWindow<cModalWindow>("w", {Clip("working", 0.2F)});
    window->Show();
    Frame(0.1F);
    EXPECT_EQ(window->state, cWindow::kWorking);
    EXPECT_EQ(manager.GetTopModal(), window);
    // At most 0.5 s for a 0.2 s clip: the spare frames absorb rounding, and the bound keeps a
    // window that stays in working from hanging the test.
    for (int i = 0; i < 5 && window->state == cWindow::kWorking; ++i) {
        Frame(0.1F);
    }
    EXPECT_NE(window->state, cWindow::kWorking);
    EXPECT_EQ(manager.GetTopModal(), nullptr) << "a window that leaves working by itself leaves the modal stack";
    Frame(0.1F);
    EXPECT_GE(outside->handled, 1);
}

// The delegate wraps a plain function with no object to count in, so the count is global and the
// test zeroes it before use.
int g_clicks = 0;
void CountClick(cGameObject* /*object*/)
{
    ++g_clicks;
}

TEST_F(WindowTest, UnderCameraAndChildEvents)
{
    // With no parent and a last argument of false the window stays outside the tree, so it can
    // live on the stack; with true the camera becomes its parent.
    cWindow detached("d", nullptr, false);
    EXPECT_EQ(detached.Parent(), nullptr);
    auto* placed = new cWindow("p", nullptr, true);
    EXPECT_EQ(placed->Parent(), manager.camera);

    auto* button = new cGameObject("button", placed);
    g_clicks = 0;
    placed->SetChildEvent("button", "on_click", cObjectDelegateRef(MakeFunctionDelegate(&CountClick)));
    // A name that matches no child is accepted, even with an empty delegate, and leaves the
    // button's event working.
    placed->SetChildEvent("missing", "on_click", cObjectDelegateRef());
    button->FireEvent("on_click");
    EXPECT_EQ(g_clicks, 1);
    placed->SetAppearSound("no_such_sound");
    EXPECT_FALSE(placed->appearSound);
    placed->Show(); // plays nothing
    EXPECT_EQ(placed->state, cWindow::kAppear);
}

} // namespace
