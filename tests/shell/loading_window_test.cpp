// The logos and the loading screen over a test loader whose stages the test lets through one by one.

#include "engine/foundation/app/win32_application.h"
#include "engine/graphics/resource_texture.h"
#include "engine/platform/window.h"
#include "engine/scene/object_motion.h"
#include "game/shell/loading_window.h"
#include "game/shell/logo_window.h"
#include "shell/front_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace {

using front_test::Clip;
using front_test::Scene;

// Drives the logos and the loading screen with simulated frames while a loader thread builds
// stages, and checks the order of the windows, the pace of the progress display and the events
// sent. The test raises allowed, cTestLoader answers through the atomics built, progress and done,
// and the callbacks append to g_events. Thread state is awaited in real time with WaitUntil,
// window state by running frames. A finished loader deletes itself, and the "deleted" event tells
// the tests and TearDown that the pointer is dead.
std::vector<std::string> g_events;

void OnComplete(cGameObject* /*loader*/)
{
    g_events.emplace_back("complete");
}

void OnDeleted(cGameObject* /*loader*/)
{
    g_events.emplace_back("deleted");
}

// Four stages of a quarter each; a stage is built only once the test has allowed it.
class cTestLoader : public cLoadingWindow
{
public:
    cTestLoader()
    {
        SetEvent("on_complete", cObjectDelegateRef(MakeFunctionDelegate(&OnComplete)));
        SetEvent("on_delete", cObjectDelegateRef(MakeFunctionDelegate(&OnDeleted)));
    }
    // The thread has to stop in this destructor, while BuildStage and the two atomics still exist.
    // Once the base destructor runs, the derived part is gone and a late call would reach into it.
    ~cTestLoader() override { StopLoading(); }
    void BuildStage() override
    {
        // With nothing left to build the call changes nothing. The tests rely on a later call
        // picking up the work after allowed has been raised.
        if (built.load() >= allowed.load()) {
            return;
        }
        const int stage = built.load() + 1;
        progress.store(0.25F * static_cast<float>(stage));
        if (stage == 4) {
            done.store(true);
        }
        // Stored last, so a test that sees built at 3 also finds progress at 0.75, and one that
        // sees it at 4 finds progress at 1 and done set.
        built.store(stage);
    }
    void OnLoaded() override { g_events.emplace_back("loaded"); }

    // A running total, not an increment: going from 1 to 3 lets two more stages through.
    std::atomic<int> allowed{0};
    std::atomic<int> built{0};
};

// Each logo: appear 0.5 s, working 1 s, disappear 0.5 s. The loading screen's "loading" clip lasts 2 s.
std::string LogoScene(const std::string& name)
{
    return Scene(name, "<object name=\"picture\" motion=\"still\">" + Clip("appear", 0.5F) + Clip("working", 1.0F) +
                           Clip("disappear", 0.5F) + "</object>");
}

const std::string kLoadingScene =
    Scene("game_loading", "<object name=\"bar\" motion=\"still\">" + Clip("loading", 2.0F) + "</object>");

class LoadingWindowTest : public front_test::FrontTest
{
protected:
    void SetUp() override
    {
        FrontTest::SetUp();
        g_events.clear();
        cWin32Application::Instance();
    }
    void TearDown() override
    {
        // A loader that reached the end of its chain has already deleted itself; deleting it again
        // here would free it twice. This covers a test that stopped early on a failed assertion.
        if (loader != nullptr && !deleted()) {
            delete loader;
        }
        loader = nullptr;
        // The application outlives the test, so an empty delegate replaces whatever close handler
        // is still set.
        cWin32Application::Instance().SetCloseHandler(cDelegateRef<bool>());
        FrontTest::TearDown();
    }
    bool deleted() const { return std::find(g_events.begin(), g_events.end(), "deleted") != g_events.end(); }
    void Start()
    {
        loader = new cTestLoader();
        // The thread is let go only after the constructor has finished, so it cannot call
        // BuildStage on a half-built object.
        loader->GetThread().Resume();
    }
    // The windows under the camera that are visible now, by name.
    std::vector<std::string> VisibleWindows() const
    {
        std::vector<std::string> names;
        for (cGameObject* child : manager.camera->Children()) {
            if (child->bag.visible) {
                names.push_back(child->name);
            }
        }
        return names;
    }
    // Frames of 0.1 s until the condition holds (at most 200); each name that becomes visible is noted once.
    template <class Condition>
    bool RunUntil(Condition condition, std::vector<std::string>* shown = nullptr)
    {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last. 200 frames are 20 s of game time, far more than three logos of
        // 2 s and the 2 s loading clip take.
        for (int frame = 0; frame < 200; ++frame) {
            if (condition()) {
                return true;
            }
            Frame(0.1F);
            // Nothing is noted once the loader is gone, so windows that turn up afterwards stay
            // out of the order under test.
            if (shown != nullptr && !deleted()) {
                for (const std::string& name : VisibleWindows()) {
                    if (std::find(shown->begin(), shown->end(), name) == shown->end()) {
                        shown->push_back(name);
                    }
                }
            }
        }
        return condition();
    }

    cTestLoader* loader = nullptr;
};

TEST_F(LoadingWindowTest, TheChainWithAndWithoutASplashTexture)
{
    const std::string logos = LogoScene("vexmoor_logo") + LogoScene("pellwicks_logo") +
                              LogoScene("vexmoor_logo_splash") + LogoScene("portal_logo");
    front_test::cDescription scenes(logos + kLoadingScene);
    struct sCase
    {
        bool splash;
        std::vector<std::string> order;
    };
    const sCase cases[] = {
        {false, {"vexmoor_logo", "pellwicks_logo", "loading"}},
        {true, {"portal_logo", "vexmoor_logo_splash", "pellwicks_logo", "loading"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.splash ? "with splash" : "without splash");
        std::unique_ptr<cResourceTexture> splash;
        if (c.splash) {
            // The texture has to be registered before Start, because the first logo of the chain
            // may already be visible right after it.
            splash = std::make_unique<cResourceTexture>("splash", cResourceSource());
            splash->Register();
        }
        g_events.clear();
        Start();
        // RunUntil looks at the windows only after a frame, so what is visible before the first
        // frame is noted here.
        std::vector<std::string> shown = VisibleWindows();
        loader->allowed.store(4);
        ASSERT_TRUE(qd7test::WaitUntil([&] { return loader->done.load(); }));
        EXPECT_TRUE(RunUntil([&] { return deleted(); }, &shown));
        EXPECT_EQ(shown, c.order);
        EXPECT_EQ(g_events, (std::vector<std::string>{"complete", "loaded", "deleted"}));
        // The next case clears g_events and with it the "deleted" mark, so from then on only a
        // null pointer would tell TearDown that this loader is gone.
        loader = nullptr;
        if (splash) {
            splash->Unregister();
        }
        manager.Update(0.0F);
        scene_test::ClearScene();
    }
}

TEST_F(LoadingWindowTest, AClickInsideTheGuardDoesNothingAndTheFirstAfterItSkipsFromTheMirroredPoint)
{
    front_test::cDescription scenes(LogoScene("vexmoor_logo") + LogoScene("pellwicks_logo") + kLoadingScene);
    Start();
    // The logos are numbered from the end of the chain: 1 is shown first and 0 follows it.
    cLogoWindow* logo = loader->GetLogo(1);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->name, "vexmoor_logo");
    Frame(0.1F);
    Click(0.1F);
    EXPECT_EQ(logo->state, cWindow::kAppear) << "0.1 s and 0.2 s: inside the guard";
    // Appear ends at 0.5 s; working has run 0.25 s of its 1 s at 0.75 s.
    for (int i = 0; i < 4; ++i) {
        Frame(0.1F);
    }
    // One frame of 0.1 s, 0.2 s for the click, four more frames and this half frame add up to 0.75
    // s.
    Frame(0.05F);
    ASSERT_EQ(logo->state, cWindow::kWorking);
    ASSERT_NEAR(logo->motion->GetTimeIfCurrent("working"), 0.25F, 1e-4F);
    // A frame of zero length with the button down: clip times can change only through the skip,
    // not through passing time.
    Frame(0.0F, true);
    EXPECT_EQ(logo->state, cWindow::kDisappear);
    // Working has 0.75 s of its 1 s left, so disappearing begins at 0.75 of its own 0.5 s, which
    // is 0.375 s.
    EXPECT_NEAR(logo->motion->GetTimeIfCurrent("disappear"), 0.375F, 1e-4F)
        << "three quarters of the way to go mirror three quarters of the disappearing done";
    EXPECT_TRUE(loader->GetLogo(0)->bag.visible) << "the next logo starts as this one disappears";
    // The button has to be seen up first, or the press in the next frame would be the old one
    // still held.
    Frame(0.0F, false);
    Frame(0.0F, true);
    EXPECT_EQ(loader->GetLogo(0)->state, cWindow::kAppear) << "the next logo has its own guard";
}

TEST_F(LoadingWindowTest, ALogoWithoutClipLengthsGoesAtOnceAndItsSkipNeverDividesByZero)
{
    // The first logo has a picture but no clips at all, the second no scene.
    front_test::cDescription scenes(Scene("vexmoor_logo", "<object name=\"picture\"/>") + kLoadingScene);
    Start();
    cLogoWindow* first = loader->GetLogo(1);
    for (int i = 0; i < 4; ++i) {
        Frame(0.1F);
    }
    EXPECT_FALSE(first->bag.visible) << "working with nothing to play passes to disappear at once";
    EXPECT_FALSE(loader->GetLogo(0)->bag.visible) << "an empty scene passes too";
    EXPECT_TRUE(loader->bag.visible);

    // A click on a logo whose lengths are all 0 just hides it.
    auto* clickable = new cLogoWindow("vexmoor_logo", nullptr);
    // A negative guard has already run out, so a click counts even though no time has passed since
    // Show.
    clickable->guard = -1.0F;
    clickable->Show();
    Frame(0.0F, false);
    Frame(0.0F, true);
    EXPECT_NE(clickable->state, cWindow::kAppear);
    // The share of a clip still to go is a division by its length; with a length of 0 that would
    // be 0/0 and leave the motion's time as NaN.
    EXPECT_FALSE(std::isnan(clickable->motion->GetTime()));
}

TEST_F(LoadingWindowTest, LoadingDoneBehindTheLogosGivesOneCompleteThenOnLoaded)
{
    front_test::cDescription scenes(LogoScene("vexmoor_logo") + LogoScene("pellwicks_logo") + kLoadingScene);
    Start();
    loader->allowed.store(4);
    // The stages are built in real time on the loader's thread, while the frames run as fast as
    // they can. Without this wait the logos could be over before the loading is.
    ASSERT_TRUE(qd7test::WaitUntil([&] { return loader->done.load(); }));
    std::vector<std::string> shown;
    ASSERT_TRUE(RunUntil([&] { return loader->bag.visible; }));
    EXPECT_EQ(loader->state, cWindow::kDisappear) << "shown full, it disappears at once";
    EXPECT_EQ(g_events, (std::vector<std::string>{"complete"}));
    // Progress is already 1 when the screen first shows, so the display opens at the end of the
    // clip instead of playing up to it.
    EXPECT_NEAR(loader->shownTime, loader->duration, 1e-6F);
    Frame(0.1F);
    // OnLoaded waits for the frame after on_complete, so the two are checked one frame apart.
    EXPECT_EQ(g_events, (std::vector<std::string>{"complete", "loaded"}));
    EXPECT_TRUE(RunUntil([&] { return deleted(); }));
    EXPECT_EQ(g_events, (std::vector<std::string>{"complete", "loaded", "deleted"}));
    loader = nullptr;
    EXPECT_TRUE(qd7test::WaitUntil([&] { return VisibleWindows().empty(); }));
}

TEST_F(LoadingWindowTest, SlowLoadingStopsTheDisplayAtTheProgressAndNeverMovesItBack)
{
    front_test::cDescription scenes(LogoScene("vexmoor_logo") + LogoScene("pellwicks_logo") + kLoadingScene);
    Start();
    loader->allowed.store(1);
    ASSERT_TRUE(qd7test::WaitUntil([&] { return loader->built.load() == 1; }));
    ASSERT_TRUE(RunUntil([&] { return loader->state == cWindow::kWorking; }));
    float last = 0.0F;
    // 20 frames are 2 s, enough to play the whole clip, so it is the progress of 0.25 that holds
    // the display back at 0.5 s.
    for (int i = 0; i < 20; ++i) {
        Frame(0.1F);
        EXPECT_GE(loader->shownTime, last);
        last = loader->shownTime;
    }
    EXPECT_FLOAT_EQ(loader->shownTime, 0.5F) << "a quarter of the 2 s clip, and no further";
    EXPECT_NEAR(loader->motion->GetTimeIfCurrent("loading"), 0.5F, 1e-5F);
    loader->allowed.store(3);
    ASSERT_TRUE(qd7test::WaitUntil([&] { return loader->built.load() == 3; }));
    // Progress is now 0.75, which allows 1.5 s of the clip, yet one frame of 0.1 s moves the
    // display only from 0.5 s to 0.6 s.
    Frame(0.1F);
    EXPECT_NEAR(loader->shownTime, 0.6F, 1e-5F) << "it follows at real-time speed";
    // Nine frames are enough to get from 0.6 s to 1.5 s; the others show that the display then
    // holds still.
    for (int i = 0; i < 20; ++i) {
        Frame(0.1F);
        EXPECT_GE(loader->shownTime, last);
        last = loader->shownTime;
    }
    EXPECT_FLOAT_EQ(loader->shownTime, 1.5F);
    EXPECT_EQ(loader->state, cWindow::kWorking) << "not done: it waits";
    EXPECT_TRUE(g_events.empty());
    loader->allowed.store(4);
    ASSERT_TRUE(qd7test::WaitUntil([&] { return loader->done.load(); }));
    EXPECT_TRUE(RunUntil([&] { return deleted(); }));
    // When the last stage comes while the screen is already up, OnLoaded runs before on_complete.
    // Loading that finished behind the logos gives the opposite order.
    EXPECT_EQ(g_events, (std::vector<std::string>{"loaded", "complete", "deleted"}));
    loader = nullptr;
}

TEST_F(LoadingWindowTest, ClosingDuringTheLoadingScreenQuitsWithoutAQuestion)
{
    front_test::cDescription scenes(LogoScene("vexmoor_logo") + LogoScene("pellwicks_logo") + kLoadingScene);
    Start();
    ASSERT_TRUE(RunUntil([&] { return loader->bag.visible; }));
    platform::window::sEvent close;
    close.type = platform::window::eEventType::CloseRequest;
    // The close request is handled within this call, so the loader is gone when it returns and
    // must not be touched again.
    cWin32Application::Instance().HandleMessage(close);
    EXPECT_TRUE(deleted()) << "deleted at once, its thread stopped";
    loader = nullptr;
    EXPECT_TRUE(cWin32Application::Instance().IsQuitRequested());
    // Quitting is not completing: whatever waits for on_complete must not run on the way out.
    EXPECT_TRUE(std::find(g_events.begin(), g_events.end(), "complete") == g_events.end());
    Frame(0.1F);
    for (const std::string& name : VisibleWindows()) {
        EXPECT_EQ(name.find("Message Box"), std::string::npos) << "no question is asked";
    }
}

} // namespace
