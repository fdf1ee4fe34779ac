#pragma once
// Worker threads: created held, registered in one process-wide list, stopped when the main loop ends.
//
// A subclass whose Run uses its own members must call Stop() in its destructor: the base destructor
// runs after the derived part is gone, too late to stop a Run that is still using it.

#include <atomic>
#include <memory>

namespace platform {
class Thread;
}

class cThread
{
public:
    cThread();
    virtual void OnStop() {}
    // Runs on the thread after its loop, once the running flag has dropped; may delete the object.
    virtual void OnExit() {}
    virtual ~cThread();
    // One unit of work; true to be called again.
    virtual bool Run() = 0;

    void Resume();
    // Sets the stop flag, calls OnStop, releases a held thread and waits until its loop and OnExit have ended
    // (also when another caller set the flag first). On the thread itself it only asks.
    void Stop();
    bool IsStopRequested() const { return m_stopRequested.load(); }
    bool IsRunning() const { return m_running.load(); }

private:
    friend void StopAllThreads();
    static void Procedure(cThread* self);
    void StopProtocol();

    std::shared_ptr<std::atomic<bool>> m_exited;
    std::unique_ptr<platform::Thread> m_thread;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_loopDone{false};
};

// Stops every thread registered when it is called and not yet stopped, and takes them out of the registry. It
// holds no lock while it waits, so threads may create and delete threads meanwhile; those created stay registered.
void StopAllThreads();
// Removes the thread from the registry (waiting while a sweep is stopping it); false when it was not registered.
bool UnregisterThread(cThread* thread);
