#include "foundation/core/Thread.h"
#include "foundation/core/Singleton.h"

#include <pthread.h>

#include <cstdio>

namespace Tovu {

namespace {

SingleThreadManager* Manager()
{
    return Singleton<SingleThreadManager>::Instance();
}

}

Thread::~Thread()
{
    std::printf("DESTROYING THREAD %d COUNT IS NOW: %d\n", GetId(), Manager()->GetNumThreads());
}

bool Thread::Start()
{
    SingleThreadManager* manager = Manager();
    manager->GetLock().Lock();

    // The id is taken before the thread exists, so the worker always
    // knows the key it will remove.
    int id = s_nextId.fetch_add(1);
    m_id.store(id);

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
        manager->GetLock().Unlock();
        std::printf("FAILED TO CREATE THREAD\n");
        return false;
    }

    manager->AddThread(SharedPtr<Thread>(this));
    std::printf("STARTED THREAD %d  COUNT IS NOW %d\n", id, manager->GetNumThreads());
    manager->GetLock().Unlock();
    return true;
}

void* Thread::Body(void* self)
{
    Thread* thread = static_cast<Thread*>(self);
    thread->Work();
    thread->Finish();
    // May destroy the object: nothing of it is touched afterwards.
    Manager()->RemoveThread(thread->GetId());
    return nullptr;
}

SingleThreadManager::~SingleThreadManager()
{
    // Threads still running at exit must not be destroyed under their feet:
    // their references move to a map that is never freed.
    m_lock.Lock();
    static std::map<int, SharedPtr<Thread>>* s_leftRunning = nullptr;
    if (!m_threads.empty()) {
        s_leftRunning = new std::map<int, SharedPtr<Thread>>();
        s_leftRunning->swap(m_threads);
    }
    m_lock.Unlock();
}

void SingleThreadManager::AddThread(const SharedPtr<Thread>& thread)
{
    SharedPtr<Thread> replaced;
    m_lock.Lock();
    SharedPtr<Thread>& entry = m_threads[thread->GetId()];
    replaced = entry;
    entry = thread;
    m_lock.Unlock();
}

void SingleThreadManager::RemoveThread(int id)
{
    // The reference is released after the entry is gone and the lock is
    // free, since the thread's destructor asks for the count.
    SharedPtr<Thread> removed;
    m_lock.Lock();
    auto found = m_threads.find(id);
    if (found != m_threads.end()) {
        removed = found->second;
        m_threads.erase(found);
    }
    m_lock.Unlock();
}

int SingleThreadManager::GetNumThreads()
{
    m_lock.Lock();
    int count = static_cast<int>(m_threads.size());
    m_lock.Unlock();
    return count;
}

}
