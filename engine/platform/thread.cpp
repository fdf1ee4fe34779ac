/*
 * Runs a given function on a thread of its own once asked to, and lets one thread wake another
 * through a flag. In Thread, m_mutex guards the handle and the started flag. In AutoResetEvent,
 * Set raises the flag and a successful Wait lowers it.
 */
#include "engine/platform/thread.h"

#include <chrono>

namespace platform {
namespace {
std::atomic<void (*)()> g_startHook{nullptr};
}

void SetThreadStartHook(void (*hook)())
{
    g_startHook.store(hook);
}

Thread::Thread(std::function<void()> body) : m_body(std::move(body)) {}

Thread::~Thread()
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable()) {
        // A thread cannot join itself, so when the body destroys its own Thread the handle is
        // detached instead.
        if (m_thread.get_id() == std::this_thread::get_id()) {
            m_thread.detach();
        } else {
            m_thread.join();
        }
    }
}

void Thread::Start()
{
    std::lock_guard lock(m_mutex);
    if (m_started) {
        return;
    }
    m_started = true;
    // The body moves into the thread, so it may destroy this object while it runs.
    m_thread = std::thread([body = std::move(m_body)] {
        if (auto hook = g_startHook.load()) {
            hook();
        }
        body();
    });
}

void Thread::Join()
{
    std::thread toJoin;
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id()) {
            return;
        }
        toJoin = std::move(m_thread);
    }
    // Waits without m_mutex, since a body calling IsCurrent would otherwise block for ever.
    toJoin.join();
}

void Thread::Detach()
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable()) {
        m_thread.detach();
    }
}

bool Thread::IsCurrent() const
{
    std::lock_guard lock(m_mutex);
    return m_thread.get_id() == std::this_thread::get_id();
}

void AutoResetEvent::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_condition.notify_one();
}

bool AutoResetEvent::Wait(int timeoutMilliseconds)
{
    std::unique_lock lock(m_mutex);
    if (timeoutMilliseconds < 0) {
        // Testing the flag covers spurious wake-ups and a Set that came before the Wait. Two Sets
        // before a Wait release it once.
        m_condition.wait(lock, [this] { return m_signalled; });
    } else if (!m_condition.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                                     [this] { return m_signalled; })) {
        return false;
    }
    m_signalled = false;
    return true;
}

} // namespace platform
