#include "foundation/core/Thread.h"
#include "foundation/core/Singleton.h"

#include <pthread.h>

#include <cstdio>
#include <map>
#include <vector>

namespace Tovu {

// The running threads by id, and the lock that guards them.
struct Thread::Registry {
    void Add(const SharedPtr<Thread>& thread);
    void Remove(int id);
    int Count();

    std::map<int, SharedPtr<Thread>> threads;
    RecursiveLock lock;
};

namespace {

SingleThreadManager* Manager()
{
    return Singleton<SingleThreadManager>::Instance();
}

}

void Thread::Registry::Add(const SharedPtr<Thread>& thread)
{
    SharedPtr<Thread> replaced;
    lock.Lock();
    SharedPtr<Thread>& entry = threads[thread->GetId()];
    replaced = entry;
    entry = thread;
    lock.Unlock();
}

void Thread::Registry::Remove(int id)
{
    // The reference is released after the entry is gone and the lock is
    // free, since the thread's destructor asks for the count.
    SharedPtr<Thread> removed;
    lock.Lock();
    auto found = threads.find(id);
    if (found != threads.end()) {
        removed = found->second;
        threads.erase(found);
    }
    lock.Unlock();
}

int Thread::Registry::Count()
{
    lock.Lock();
    int count = static_cast<int>(threads.size());
    lock.Unlock();
    return count;
}

Thread::~Thread()
{
    // A thread that never started has no registry of its own; it is
    // destroyed by its owner, on the main thread.
    const int count = m_registry ? m_registry->Count() : Manager()->GetNumThreads();
    std::printf("DESTROYING THREAD %d COUNT IS NOW: %d\n", GetId(), count);
}

bool Thread::Start()
{
    std::shared_ptr<Registry> registry = Manager()->m_registry;
    registry->lock.Lock();

    // The id and the registry are set before the thread exists, so the
    // worker always knows the key it will remove and where.
    int id = s_nextId.fetch_add(1);
    m_id.store(id);
    m_registry = registry;

    int failure = 0;
    if (s_failNextStart.exchange(false)) {
        failure = 1;
    } else {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        pthread_t handle;
        failure = pthread_create(&handle, &attributes, &Thread::Body, this);
        pthread_attr_destroy(&attributes);
    }
    if (failure != 0) {
        // Not registered: nothing keeps the object, and nothing waits on it.
        m_id.store(0);
        registry->lock.Unlock();
        std::printf("FAILED TO CREATE THREAD\n");
        return false;
    }

    registry->Add(SharedPtr<Thread>(this));
    std::printf("STARTED THREAD %d  COUNT IS NOW %d\n", id, registry->Count());
    registry->lock.Unlock();
    return true;
}

void* Thread::Body(void* self)
{
    Thread* thread = static_cast<Thread*>(self);
    thread->Work();
    thread->Finish();
    // Removing may destroy the object, so the registry is held here: it
    // stays alive to the end of the removal even when the manager has gone.
    const std::shared_ptr<Registry> registry = thread->m_registry;
    registry->Remove(thread->GetId());
    return nullptr;
}

SingleThreadManager::SingleThreadManager() : m_registry(std::make_shared<Thread::Registry>())
{
}

SingleThreadManager::~SingleThreadManager()
{
    // Threads still running at exit must not be destroyed under their feet:
    // their references move to a list that is never freed. Their workers
    // then find nothing to remove, in a registry they keep alive themselves.
    static std::vector<SharedPtr<Thread>>* s_leftRunning = new std::vector<SharedPtr<Thread>>();
    m_registry->lock.Lock();
    for (auto& entry : m_registry->threads)
        s_leftRunning->push_back(entry.second);
    m_registry->threads.clear();
    m_registry->lock.Unlock();
}

void SingleThreadManager::AddThread(const SharedPtr<Thread>& thread)
{
    m_registry->Add(thread);
}

void SingleThreadManager::RemoveThread(int id)
{
    m_registry->Remove(id);
}

int SingleThreadManager::GetNumThreads()
{
    return m_registry->Count();
}

RecursiveLock& SingleThreadManager::GetLock()
{
    return m_registry->lock;
}

}
