/*
 * Checks the command line splitter and the frame loop of cWin32Application, using injected events
 * and a fake clock. The fixture puts a hand-moved clock under the loop, while ScriptedListener
 * records the calls the loop makes and lets a test run code inside Update or IdleUpdate. Those
 * hooks are how a test moves the clock or injects an event between frames, since Run returns only
 * when the loop has ended.
 */
#include "engine/foundation/app/win32_application.h"
#include "engine/platform/clock.h"
#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {
using platform::window::eEventType;
using platform::window::sEvent;

TEST(SplitCommandLine, Table)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> words;
    };
    // Quotes group words only when they open the word: x"y" keeps its quotes. An empty pair or a
    // lone quote yields no word, and an unterminated one runs to the end of the text.
    const Case cases[] = {
        {"-location \"l01 quay\" -load", {"-location", "l01 quay", "-load"}},
        {"-a \"", {"-a"}},
        {"-a \"\" -b", {"-a", "-b"}},
        {"\t-a\t\t-b\r\n-c\n", {"-a", "-b", "-c"}},
        {"\"unterminated word", {"unterminated word"}},
        {"", {}},
        {"x\"y\" z", {"x\"y\"", "z"}},
    };
    for (const Case& c : cases) {
        // The existing entry shows that words are appended, not replaced.
        std::vector<std::string> words = {"kept"};
        SplitCommandLine(words, c.text);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(words, expected) << c.text;
    }
}

// A clock the test moves by hand, in nanosecond ticks.
struct FakeClock
{
    FakeClock()
    {
        // The lambda holds this, so the override has to be removed before the object goes, and the
        // object must not be copied or moved.
        platform::SetCounterOverride([this] { return now; });
    }
    ~FakeClock() { platform::SetCounterOverride(nullptr); }
    std::int64_t now = 1000000000000;
};

class ScriptedListener : public cApplicationListener
{
public:
    bool IsDeviceReady() override
    {
        ++readyChecks;
        return deviceReady;
    }
    bool Update(float step) override
    {
        steps.push_back(step);
        if (onUpdate) {
            return onUpdate(step);
        }
        // The step is already recorded here, so maxFrames is the number of updates: with 3, the
        // third returns false. onUpdate, when set, replaces this limit.
        return steps.size() < maxFrames;
    }
    void IdleUpdate() override
    {
        ++idleUpdates;
        if (onIdle) {
            onIdle();
        }
    }
    void Render() override { ++renders; }

    bool deviceReady = true;
    std::size_t maxFrames = 1;
    std::vector<float> steps;
    int readyChecks = 0;
    int idleUpdates = 0;
    int renders = 0;
    std::function<bool(float)> onUpdate;
    std::function<void()> onIdle;
};

class ActivationCounter
{
public:
    void OnActivate(bool active) { (active ? activations : deactivations)++; }
    int activations = 0;
    int deactivations = 0;
};

class FrameLoop : public ::testing::Test
{
protected:
    // Injected events are kept outside the app object, so they are cleared before and after each
    // test to keep one from reaching the next.
    void SetUp() override { platform::window::ClearInjectedEvents(); }
    void TearDown() override { platform::window::ClearInjectedEvents(); }
    static void Inject(eEventType type)
    {
        sEvent event;
        event.type = type;
        platform::window::InjectEvent(event);
    }
    // Declared before app, so the override is in place when app is constructed and stays until app
    // is destroyed.
    FakeClock clock;
    cWin32Application app;
    ScriptedListener listener;
};

TEST_F(FrameLoop, StepsAreClampedAndCarried)
{
    // Before each frame the clock moves: nothing, a long pause, a jump back, the way forward again, then short frames
    // whose lengths a float cannot hold exactly.
    std::vector<std::int64_t> advances = {0, 5000000000, -1000000000, 1000000000};
    for (int i = 0; i < 10000; ++i) {
        advances.push_back(16666667 + 101 * (i % 7));
    }
    std::size_t frame = 0;
    clock.now += advances[0];
    // Each update sets the clock for the next frame; the first advance is applied before Run.
    listener.onUpdate = [&](float) {
        ++frame;
        if (frame < advances.size()) {
            clock.now += advances[frame];
        }
        return frame < advances.size();
    };
    app.Run(listener);
    ASSERT_EQ(listener.steps.size(), advances.size());
    // The 5 s pause is clamped to 0.1. The jump back gives 0, and so does the second forward that
    // only returns to the time already reached.
    EXPECT_EQ(listener.steps[0], 0.0F);
    EXPECT_EQ(listener.steps[1], 0.1F);
    EXPECT_EQ(listener.steps[2], 0.0F);
    EXPECT_EQ(listener.steps[3], 0.0F);
    EXPECT_EQ(listener.renders, static_cast<int>(advances.size()));
    // The carry keeps the sum of float steps on the true elapsed time; dropping it drifts by microseconds.
    double elapsed = 0.0;
    double sum = 0.0;
    for (std::size_t i = 4; i < advances.size(); ++i) {
        elapsed += static_cast<double>(advances[i]) * 1e-9;
        sum += listener.steps[i];
    }
    EXPECT_NEAR(sum, elapsed, 1e-7);
}

TEST_F(FrameLoop, DeviceNeverReadyGetsThreeResetsAndTheLoopEndsOnTheFourthCheck)
{
    ActivationCounter counter;
    // The same delegate is added twice, yet the counts below expect one call per change.
    app.AddListener(cDelegateRef<bool>(MakeMemberDelegate(&counter, &ActivationCounter::OnActivate)));
    app.AddListener(cDelegateRef<bool>(MakeMemberDelegate(&counter, &ActivationCounter::OnActivate)));
    Inject(eEventType::FocusLost);
    listener.deviceReady = false;
    // The lost focus leads to IdleUpdate, which gives the focus back, so there is a single idle
    // pass.
    listener.onIdle = [] { Inject(eEventType::FocusGained); };
    app.Run(listener);
    EXPECT_EQ(counter.deactivations, 1);
    // One notification for the focus itself, then three reset attempts.
    EXPECT_EQ(counter.activations, 1 + 3);
    EXPECT_EQ(listener.idleUpdates, 1);
    EXPECT_TRUE(listener.steps.empty());
    EXPECT_EQ(listener.renders, 0);
}

TEST_F(FrameLoop, QuitRequestedInsideUpdateStillRendersThatFrame)
{
    listener.onUpdate = [&](float) { return app.RequestQuit() && listener.steps.size() > 100; };
    app.Run(listener);
    EXPECT_EQ(listener.steps.size(), 1u);
    EXPECT_EQ(listener.renders, 1);
}

TEST_F(FrameLoop, CloseRequestWithAHandlerNeverClosesByItself)
{
    struct Handler
    {
        void OnClose(bool quitFlag)
        {
            ++calls;
            sawQuit = quitFlag;
        }
        int calls = 0;
        // Starts true so that only the call can make it false.
        bool sawQuit = true;
    } handler;
    app.SetCloseHandler(cDelegateRef<bool>(MakeMemberDelegate(&handler, &Handler::OnClose)));
    Inject(eEventType::CloseRequest);
    // Needed to end the loop, since the handled request does not.
    listener.maxFrames = 3;
    app.Run(listener);
    EXPECT_EQ(handler.calls, 1);
    EXPECT_FALSE(handler.sawQuit);
    EXPECT_EQ(listener.steps.size(), 3u);
}

TEST_F(FrameLoop, CloseRequestWithoutAHandlerEndsTheLoop)
{
    Inject(eEventType::CloseRequest);
    listener.maxFrames = 1000;
    EXPECT_EQ(app.Run(listener), 0);
    EXPECT_TRUE(listener.steps.empty());
}
} // namespace

namespace {
TEST_F(FrameLoop, ASignalEndsTheLoopEvenWithACloseHandler)
{
    int calls = 0;
    // The unary plus needs a lambda without captures, so the count is reached through a static
    // pointer.
    static int* s_calls = nullptr;
    s_calls = &calls;
    app.SetCloseHandler(cDelegateRef<bool>(MakeFunctionDelegate(+[](bool /*quit*/) { ++*s_calls; })));
    sEvent signal;
    signal.type = eEventType::CloseRequest;
    signal.code = platform::window::kCloseBySignal;
    platform::window::InjectEvent(signal);
    listener.maxFrames = 1000;
    EXPECT_EQ(app.Run(listener), 0);
    EXPECT_EQ(calls, 0) << "a question nobody may see would keep the game running";
    EXPECT_TRUE(listener.steps.empty());
    // The delegate leads to the local calls, while app lives on until the fixture is destroyed.
    app.SetCloseHandler(cDelegateRef<bool>());
}
} // namespace
