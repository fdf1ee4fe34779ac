#include "engine/foundation/core/thread.h"

#include "engine/platform/clock.h"
#include "engine/platform/thread.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// One registered thread. The serial tells a thread apart from a later one created at the same address; while
// a sweep stops a thread outside the lock, the entry is pinned and the thread's destructor waits for it.
struct sEntry
{
    cThread* thread;
    std::uint64_t serial;
    int pins;
    bool exiting; // in OnExit, which may delete it: sweeps leave it alone
};

struct sRegistry
{
    std::mutex mutex;
    std::condition_variable unpinned;
    std::vector<sEntry> entries;
    std::uint64_t nextSerial = 1;

    std::vector<sEntry>::iterator Find(cThread* thread)
    {
        return std::find_if(entries.begin(), entries.end(), [thread](const sEntry& e) { return e.thread == thread; });
    }
    std::vector<sEntry>::iterator FindSerial(std::uint64_t serial)
    {
        return std::find_if(entries.begin(), entries.end(), [serial](const sEntry& e) { return e.serial == serial; });
    }
};

sRegistry& Registry()
{
    static auto* registry = new sRegistry();
    return *registry;
}

void Register(cThread* thread)
{
    sRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    if (registry.Find(thread) == registry.entries.end()) {
        registry.entries.push_back({thread, registry.nextSerial++, 0, false});
    }
}
// Waits, with the lock held by the caller, until no sweep pins the thread's entry. False when the thread is not
// registered; otherwise the entry, which a sweep may meanwhile have taken out (then the end of the list).
bool WaitUnpinned(sRegistry& registry, std::unique_lock<std::mutex>& lock, cThread* thread,
                  std::vector<sEntry>::iterator& entry)
{
    auto it = registry.Find(thread);
    if (it == registry.entries.end()) {
        return false;
    }
    const std::uint64_t serial = it->serial;
    registry.unpinned.wait(lock, [&registry, serial] {
        auto pinned = registry.FindSerial(serial);
        return pinned == registry.entries.end() || pinned->pins == 0;
    });
    entry = registry.FindSerial(serial);
    return true;
}

// Called on the thread after its loop: a sweep still stopping it finishes first, and none starts afterwards, so
// no sweep is inside a virtual call when OnExit begins to delete the object.
void BeginExit(cThread* thread)
{
    sRegistry& registry = Registry();
    std::unique_lock lock(registry.mutex);
    std::vector<sEntry>::iterator entry;
    if (WaitUnpinned(registry, lock, thread, entry) && entry != registry.entries.end()) {
        entry->exiting = true;
    }
}
} // namespace

// The exit flag is shared with the thread's body, which raises it after OnExit, when the object may be gone.
cThread::cThread()
    : m_exited(std::make_shared<std::atomic<bool>>(false)),
      m_thread(std::make_unique<platform::Thread>([this, exited = m_exited] {
          Procedure(this);
          exited->store(true);
      }))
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
    BeginExit(self);
    self->OnExit();
}

void cThread::Resume()
{
    m_thread->Start();
}

void cThread::Stop()
{
    StopProtocol();
    if (m_thread->IsCurrent()) {
        return;
    }
    // Also when another caller asked first (a sweep, say): the caller is about to destroy what Run and OnExit
    // use, so both must be over.
    while (!m_exited->load()) {
        platform::SleepMilliseconds(1);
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
    // The loop-done flag also covers a thread released just now that has not yet raised its running flag. The
    // wait ends before OnExit, which may delete the object while a sweep still holds it pinned.
    while (!m_loopDone.load()) {
        platform::SleepMilliseconds(1);
    }
}

void StopAllThreads()
{
    sRegistry& registry = Registry();
    std::unique_lock lock(registry.mutex);
    std::vector<std::uint64_t> serials;
    serials.reserve(registry.entries.size());
    for (const sEntry& entry : registry.entries) {
        serials.push_back(entry.serial);
    }
    // Each thread is stopped without the lock held, so that a Run creating or deleting threads meanwhile goes on.
    // A thread is only touched while its entry is registered (so it is alive) or pinned (so it stays alive).
    for (std::uint64_t serial : serials) {
        auto it = registry.FindSerial(serial);
        if (it == registry.entries.end() || it->exiting || it->thread->m_stopRequested.load()) {
            continue;
        }
        cThread* thread = it->thread;
        ++it->pins;
        lock.unlock();
        thread->StopProtocol();
        lock.lock();
        --registry.FindSerial(serial)->pins; // a pinned entry is never erased
        registry.unpinned.notify_all();
    }
    // Threads created during the sweep stay registered: they were not stopped here. An entry that a sweep running
    // at the same time still pins is left to that sweep.
    std::erase_if(registry.entries, [&serials](const sEntry& entry) {
        return entry.pins == 0 && std::find(serials.begin(), serials.end(), entry.serial) != serials.end();
    });
}

bool UnregisterThread(cThread* thread)
{
    sRegistry& registry = Registry();
    std::unique_lock lock(registry.mutex);
    std::vector<sEntry>::iterator entry;
    if (!WaitUnpinned(registry, lock, thread, entry)) {
        return false;
    }
    if (entry != registry.entries.end()) {
        registry.entries.erase(entry);
    }
    return true;
}
