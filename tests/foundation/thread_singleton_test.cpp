#include "engine/foundation/core/singleton.h"
#include "engine/foundation/core/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {
class CountingThread : public cThread
{
public:
    explicit CountingThread(int runsBeforeEnd = -1) : m_runsBeforeEnd(runsBeforeEnd) {}
    ~CountingThread() override { Stop(); }
    bool Run() override
    {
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
    while (thread.exits.load() == 0) {
        std::this_thread::yield();
    }
    EXPECT_EQ(thread.runs.load(), 3);
    EXPECT_FALSE(thread.IsRunning());
    thread.Stop();
    EXPECT_EQ(thread.exits.load(), 1);
}

// The derived destructor stops the thread before its members go, so Run never sees a half-destroyed object.
class MemberUsingThread : public cThread
{
public:
    ~MemberUsingThread() override { Stop(); }
    bool Run() override
    {
        m_values.push_back(static_cast<int>(m_values.size()));
        if (m_values.size() > 1000) {
            m_values.clear();
        }
        return true;
    }

private:
    std::vector<int> m_values;
};

TEST(Thread, DeletingARunningThreadStopsItFirst)
{
    for (int i = 0; i < 20; ++i) {
        auto* thread = new MemberUsingThread();
        thread->Resume();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        delete thread;
    }
}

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
            threads.push_back(new SelfDeletingThread(1 + (i * 37 + round) % 5));
        }
        auto* never = new CountingThread();
        for (cThread* thread : threads) {
            thread->Resume();
        }
        StopAllThreads();
        while (g_selfDeleted.load() < kThreads) {
            std::this_thread::yield();
        }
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
    EXPECT_EQ(a.exits.load() + b.exits.load(), 2);
}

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
