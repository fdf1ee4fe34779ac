#include "engine/foundation/core/thread.h"

#include "engine/platform/clock.h"
#include "engine/platform/thread.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Guards the registry. StopAllThreads holds it while it stops each entry, so a thread that deletes
// itself in OnExit waits in its destructor until the sweep no longer touches it.
std::mutex& RegistryMutex()
{
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::vector<cThread*>& Registry()
{
    static auto* registry = new std::vector<cThread*>();
    return *registry;
}

void Register(cThread* thread)
{
    std::lock_guard lock(RegistryMutex());
    auto& registry = Registry();
    if (std::find(registry.begin(), registry.end(), thread) == registry.end()) {
        registry.push_back(thread);
    }
}
} // namespace

cThread::cThread() : m_thread(std::make_unique<platform::Thread>([this] { Procedure(this); }))
{
    Register(this);
}

cThread::~cThread()
{
    UnregisterThread(this);
    bool onSelf = m_thread->IsCurrent();
    if (!onSelf && !m_stopRequested.load()) {
        StopProtocol();
    }
    if (onSelf) {
        m_thread->Detach();
    } else {
        m_thread->Join();
    }
}

void cThread::Procedure(cThread* self)
{
    self->m_running.store(true);
    while (!self->m_stopRequested.load()) {
        if (!self->Run()) {
            break;
        }
    }
    self->m_running.store(false);
    self->m_loopDone.store(true);
    self->OnExit();
}

void cThread::Resume()
{
    m_thread->Start();
}

void cThread::Stop()
{
    StopProtocol();
    // OnExit still runs after the loop; a derived destructor that stops its thread must not destroy what
    // the thread may still reach, so Stop waits for the body to end.
    if (!m_thread->IsCurrent()) {
        m_thread->Join();
    }
}

void cThread::StopProtocol()
{
    if (m_stopRequested.exchange(true)) {
        return;
    }
    OnStop();
    m_thread->Start();
    if (m_thread->IsCurrent()) {
        return;
    }
    // The loop-done flag also covers a thread released just now that has not yet raised its running flag.
    while (!m_loopDone.load()) {
        platform::SleepMilliseconds(1);
    }
}

void StopAllThreads()
{
    std::lock_guard lock(RegistryMutex());
    auto& registry = Registry();
    for (cThread* thread : registry) {
        if (!thread->m_stopRequested.load()) {
            thread->StopProtocol();
        }
    }
    registry.clear();
}

bool UnregisterThread(cThread* thread)
{
    std::lock_guard lock(RegistryMutex());
    auto& registry = Registry();
    auto it = std::find(registry.begin(), registry.end(), thread);
    if (it == registry.end()) {
        return false;
    }
    registry.erase(it);
    return true;
}
