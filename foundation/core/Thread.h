#pragma once
#include "foundation/core/RecursiveLock.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/core/Shareable.h"

#include <atomic>
#include <memory>

namespace Tovu {

// A shared object whose Work runs once on a detached worker thread. The
// thread manager holds a reference while the thread runs, so the owner may
// drop its own at any time; the last holder destroys the object, possibly on
// the worker thread at the end of its run.
class Thread : public Shareable {
public:
    Thread() = default;
    ~Thread() override;

    // Starts the worker (main thread only, once). False when the platform
    // thread could not be made: the work never runs, the object is not
    // registered and keeps id 0, so its owner may drop it or try again.
    bool Start();
    // Asks the work to discard its result; does not interrupt it.
    void Stop() { m_isStopped.store(true); }
    bool IsStopped() const { return m_isStopped.load(); }
    // 0 until Start succeeds; unique for the run.
    int GetId() const { return m_id.load(); }

    // Tests only: the next Start behaves as if the platform refused to make
    // the thread.
    static void FailNextStartForTesting() { s_failNextStart.store(true); }

protected:
    // The job, on the worker thread.
    virtual void Work() = 0;
    // Runs right after Work on the same thread.
    virtual void Finish() {}

private:
    friend class SingleThreadManager;
    struct Registry;

    static void* Body(void* self);

    std::atomic<bool> m_isStopped{false};
    std::atomic<int> m_id{0};
    // The registry this thread was started in, set by Start before the
    // worker exists. Worker and destructor reach the registry through it and
    // never through the manager singleton, which exit may be destroying.
    std::shared_ptr<Registry> m_registry;

    static inline std::atomic<int> s_nextId{1};
    static inline std::atomic<bool> s_failNextStart{false};
};

// Keeps every running Thread alive until its work is done. Created on first
// use, destroyed at exit. The running threads and their lock live in a
// registry that every started thread shares, so it outlives the manager for
// as long as a worker still needs it; threads still running when the manager
// goes are left undestroyed for the process's end.
class SingleThreadManager {
public:
    SingleThreadManager();
    ~SingleThreadManager();

    // Replaces (and releases) an entry with the same id.
    void AddThread(const SharedPtr<Thread>& thread);
    // Releasing the entry may destroy the thread object.
    void RemoveThread(int id);
    int GetNumThreads();

    // Held by Thread::Start from before the thread is made until it is
    // registered, so that the worker cannot remove itself first.
    RecursiveLock& GetLock();

private:
    friend class Thread;
    std::shared_ptr<Thread::Registry> m_registry;
};

}
