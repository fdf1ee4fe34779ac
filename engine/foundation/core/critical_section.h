/*
 * Wraps a recursive mutex and a guard that holds it for a scope, releasing it on early returns and
 * exceptions too.
 */
#pragma once
// The engine's locks are re-entrant: a thread that holds one may take it again.

#include <mutex>

class cCriticalSection
{
public:
    // Each Enter needs its own Leave from the same thread.
    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }
    bool TryEnter() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

class cLockGuard
{
public:
    explicit cLockGuard(cCriticalSection* lock) : m_lock(lock)
    {
        // A null lock makes the guard do nothing.
        if (m_lock != nullptr) {
            m_lock->Enter();
        }
    }
    explicit cLockGuard(cCriticalSection& lock) : cLockGuard(&lock) {}
    ~cLockGuard()
    {
        if (m_lock != nullptr) {
            m_lock->Leave();
        }
    }
    cLockGuard(const cLockGuard&) = delete;
    cLockGuard& operator=(const cLockGuard&) = delete;

private:
    cCriticalSection* m_lock;
};
