#pragma once
// Threads that start held, auto-reset events and the identity of the calling thread.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// A thread whose body runs only after Start(); a thread never started never runs.
class Thread
{
public:
    explicit Thread(std::function<void()> body);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body once; later calls do nothing.
    void Start();
    // Waits for the body to end; does nothing when it never started or when called on the thread itself.
    void Join();
    // Lets the body finish on its own (a thread that destroys its owner from inside).
    void Detach();
    bool IsCurrent() const;

private:
    std::function<void()> m_body;
    mutable std::mutex m_mutex; // the new thread may ask IsCurrent while Start still assigns m_thread
    std::thread m_thread;
    bool m_started = false;
};

// Called at the start of every thread started through Thread (the crash handler installs its stack there).
void SetThreadStartHook(void (*hook)());

// Signalled by Set, consumed by the one Wait that it releases.
class AutoResetEvent
{
public:
    void Set();
    // False on time-out. A negative time-out waits for ever.
    bool Wait(int timeoutMilliseconds);

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled = false;
};

} // namespace platform
