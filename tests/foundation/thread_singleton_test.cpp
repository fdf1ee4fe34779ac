/*
 * Checks the life cycle of cThread, the StopAllThreads sweep and the order in which singletons are
 * destroyed. The thread classes count their callbacks in atomics, because the test body reads them
 * while the worker may still write. Tests wait for a counter with WaitUntil where the worker sets
 * the pace, and read it directly where Stop or the sweep must already have finished the work. The
 * singleton test runs in a child process and judges the letters its destructors print.
 */
#include "engine/foundation/core/singleton.h"
#include "engine/foundation/core/thread.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {
class CountingThread : public cThread
{
public:
    explicit CountingThread(int runsBeforeEnd = -1) : m_runsBeforeEnd(runsBeforeEnd) {}
    // The counters belong to this class, so the loop has to end before they are destroyed; the
    // base destructor would run too late for that.
    ~CountingThread() override { Stop(); }
    bool Run() override
    {
        // The count includes this call: with a limit of 3 the third call returns false and runs
        // stays at 3. A negative limit never ends the loop from here.
        int done = ++runs;
        if (m_runsBeforeEnd >= 0 && done >= m_runsBeforeEnd) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return true;
    }
    void OnStop() override { ++stops; }
    void OnExit() override { ++exits; }

    std::atomic<int> runs{0};
    std::atomic<int> stops{0};
    std::atomic<int> exits{0};

private:
    int m_runsBeforeEnd;
};

TEST(Thread, NeverResumedThenStoppedRunsNothingAndExitsOnce)
{
    CountingThread thread;
    thread.Stop();
    EXPECT_EQ(thread.runs.load(), 0);
    EXPECT_EQ(thread.exits.load(), 1);
    thread.Stop();
    EXPECT_EQ(thread.stops.load(), 1);
}

TEST(Thread, RunsUntilFalseAndStopAfterwardsIsHarmless)
{
    CountingThread thread(3);
    thread.Resume();
    // OnExit follows the last Run, so once exits is 1 the run count can no longer change.
    ASSERT_TRUE(qd7test::WaitUntil([&] { return thread.exits.load() == 1; }));
    EXPECT_EQ(thread.runs.load(), 3);
    EXPECT_FALSE(thread.IsRunning());
    thread.Stop();
    EXPECT_EQ(thread.exits.load(), 1);
}

// What a thread did, kept outside it so that it can be read after the thread object is gone.
struct sObserved
{
    std::atomic<int> runs{0};
    std::atomic<int> runsAfterStop{0};
    std::atomic<int> exits{0};
    std::atomic<bool> stopped{false};
};

// The derived destructor stops the thread before its members go, so Run never sees a half-destroyed object.
class MemberUsingThread : public cThread
{
public:
    explicit MemberUsingThread(sObserved& observed) : m_observed(observed) {}
    ~MemberUsingThread() override
    {
        Stop();
        m_observed.stopped = true;
    }
    bool Run() override
    {
        if (m_observed.stopped.load()) {
            ++m_observed.runsAfterStop;
        }
        // Growing a member on each pass makes Run depend on the object being whole; the clear at
        // 1001 entries bounds its size.
        m_values.push_back(static_cast<int>(m_values.size()));
        if (m_values.size() > 1000) {
            m_values.clear();
        }
        ++m_observed.runs;
        return true;
    }
    void OnExit() override { ++m_observed.exits; }

private:
    sObserved& m_observed;
    std::vector<int> m_values;
};

TEST(Thread, DeletingARunningThreadStopsItFirst)
{
    for (int i = 0; i < 20; ++i) {
        sObserved observed;
        auto* thread = new MemberUsingThread(observed);
        thread->Resume();
        ASSERT_TRUE(qd7test::WaitUntil([&] { return observed.runs.load() >= 3; }));
        EXPECT_TRUE(thread->IsRunning());
        delete thread;
        EXPECT_EQ(observed.runsAfterStop.load(), 0);
        // Read without waiting: the delete must not return before OnExit has run.
        EXPECT_EQ(observed.exits.load(), 1);
    }
}

// Blocks in Run until a stop is under way, then creates and deletes a thread while the stop waits for it.
class SpawningThread : public cThread
{
public:
    ~SpawningThread() override { Stop(); }
    void OnStop() override { m_stopping = true; }
    bool Run() override
    {
        m_started = true;
        if (qd7test::WaitUntil([this] { return m_stopping.load(); })) {
            // The constructor and the destructor's Stop both run while the sweep waits for this
            // Run, so neither may need a lock the sweep holds.
            delete new CountingThread();
            ++spawned;
        }
        return false;
    }
    bool HasStarted() const { return m_started.load(); }

    std::atomic<int> spawned{0};

private:
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stopping{false};
};

TEST(Thread, StopAllThreadsLetsARunCreateAndDeleteThreads)
{
    SpawningThread thread;
    thread.Resume();
    ASSERT_TRUE(qd7test::WaitUntil([&] { return thread.HasStarted(); }));
    // The future of std::async blocks in its destructor until the task ends, so a timeout can only
    // be reported by leaving the process.
    auto sweep = std::async(std::launch::async, [] { StopAllThreads(); });
    if (sweep.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // The sweep is stuck on a lock the thread needs; the program cannot end any other way.
        std::fprintf(stderr, "StopAllThreads hangs while a thread creates a thread\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    EXPECT_EQ(thread.spawned.load(), 1);
    EXPECT_FALSE(UnregisterThread(&thread));
}

// Lives outside the threads because it is raised after the object has deleted itself.
std::atomic<int> g_selfDeleted{0};

class SelfDeletingThread : public cThread
{
public:
    explicit SelfDeletingThread(int runs) : m_runs(runs) {}
    bool Run() override { return --m_runs > 0; }
    void OnExit() override
    {
        delete this;
        ++g_selfDeleted;
    }

private:
    int m_runs;
};

TEST(Thread, SelfDeletionRacingStopAllThreadsTouchesNothingFreed)
{
    for (int round = 0; round < 20; ++round) {
        g_selfDeleted = 0;
        constexpr int kThreads = 8;
        std::vector<cThread*> threads;
        for (int i = 0; i < kThreads; ++i) {
            // Gives 1 to 5 runs: in round 0 the first threads get 1, 3, 5 and 2. Some can then end
            // before the sweep reaches them and others during it.
            threads.push_back(new SelfDeletingThread(1 + (i * 37 + round) % 5));
        }
        auto* never = new CountingThread();
        for (cThread* thread : threads) {
            // After Resume the thread may delete itself at any moment, so its pointer is not used
            // again.
            thread->Resume();
        }
        StopAllThreads();
        ASSERT_TRUE(qd7test::WaitUntil([] { return g_selfDeleted.load() == kThreads; }));
        EXPECT_FALSE(UnregisterThread(never));
        EXPECT_EQ(never->runs.load(), 0);
        delete never;
    }
}

TEST(Thread, StopAllThreadsEmptiesTheRegistryAlsoWhenSomeWereStopped)
{
    CountingThread a;
    CountingThread b;
    a.Resume();
    b.Resume();
    a.Stop();
    StopAllThreads();
    EXPECT_FALSE(UnregisterThread(&a));
    EXPECT_FALSE(UnregisterThread(&b));
    EXPECT_EQ(b.stops.load(), 1);
    // The sweep waits for each loop, not for OnExit (which may delete the object): that follows on the thread.
    EXPECT_TRUE(qd7test::WaitUntil([&] { return a.exits.load() + b.exits.load() == 2; }));
}

// The letter makes each instantiation a type of its own, hence a separate singleton, and is what
// the destructor prints.
template <char Name>
class Named : public Singletone<Named<Name>>
{
public:
    ~Named() override { std::fputc(Name, stderr); }
};

// A destructor that creates another singleton: it is destroyed in turn.
class Spawner : public Singletone<Spawner>
{
public:
    ~Spawner() override
    {
        std::fputc('S', stderr);
        Named<'Z'>::Instance();
    }
};

TEST(SingletonDeathTest, SweepDestroysNewestFirst)
{
    // The first sweep clears singletons that already exist, and _Exit skips static destructors, so
    // only these letters are expected on stderr. Creation order A, B, S, C gives C, S, then the Z
    // that S creates, then B and A.
    EXPECT_EXIT(
        {
            SingletoneDestroyAll();
            Named<'A'>::Instance();
            Named<'B'>::Instance();
            Spawner::Instance();
            Named<'C'>::Instance();
            SingletoneDestroyAll();
            std::fputc('\n', stderr);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "^CSZBA\n");
}
} // namespace
