#include "foundation/core/RecursiveLock.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/Thread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace Tovu {
namespace {

using namespace std::chrono_literals;

// Sends standard output to a temporary file that can be read while worker
// threads are still writing to it.
class StdoutCapture {
public:
    StdoutCapture()
    {
        char name[] = "/tmp/tovu-thread-test-XXXXXX";
        int fd = mkstemp(name);
        m_path = name;
        std::fflush(stdout);
        m_savedFd = dup(fileno(stdout));
        dup2(fd, fileno(stdout));
        close(fd);
    }
    ~StdoutCapture()
    {
        std::fflush(stdout);
        dup2(m_savedFd, fileno(stdout));
        close(m_savedFd);
        std::remove(m_path.c_str());
    }
    std::string Text()
    {
        std::fflush(stdout);
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Waits up to a few seconds for the text to appear.
    bool WaitFor(const std::string& wanted)
    {
        for (int i = 0; i < 500; ++i) {
            if (Text().find(wanted) != std::string::npos)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

private:
    std::string m_path;
    int m_savedFd = -1;
};

template <class Predicate>
bool WaitUntil(Predicate done)
{
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

int NumThreads()
{
    return Singleton<SingleThreadManager>::Instance()->GetNumThreads();
}

// Work that waits for a gate, then records that it ran.
class GatedWork : public Thread {
public:
    GatedWork(std::atomic<bool>& gate, std::atomic<int>& runs, std::atomic<bool>* destroyed = nullptr)
        : m_gate(gate), m_runs(runs), m_destroyed(destroyed)
    {
    }
    ~GatedWork() override
    {
        if (m_destroyed)
            m_destroyed->store(true);
    }

protected:
    void Work() override
    {
        while (!m_gate.load())
            std::this_thread::sleep_for(1ms);
        m_runs.fetch_add(1);
    }

private:
    std::atomic<bool>& m_gate;
    std::atomic<int>& m_runs;
    std::atomic<bool>* m_destroyed;
};

TEST(RecursiveLock, OtherThreadWaitsUntilTheLastUnlock)
{
    RecursiveLock lock;
    lock.Lock();
    lock.Lock();
    lock.Lock();
    std::atomic<bool> isTaken{false};
    std::thread other([&] {
        lock.Lock();
        isTaken.store(true);
        lock.Unlock();
    });
    // The count is positive, yet the other thread must wait.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(isTaken.load());
    lock.Unlock();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(isTaken.load());
    lock.Unlock();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(isTaken.load());
    lock.Unlock();
    other.join();
    EXPECT_TRUE(isTaken.load());
    // Free again for this thread, at depth 1.
    lock.Lock();
    lock.Unlock();
}

TEST(RecursiveLock, GuardsACounterAcrossThreads)
{
    RecursiveLock lock;
    int counter = 0;
    auto addMany = [&] {
        for (int i = 0; i < 20000; ++i) {
            lock.Lock();
            lock.Lock();
            ++counter;
            lock.Unlock();
            lock.Unlock();
        }
    };
    std::thread a(addMany);
    std::thread b(addMany);
    addMany();
    a.join();
    b.join();
    EXPECT_EQ(counter, 60000);
}

TEST(Thread, OwnerMayReleaseAtOnce)
{
    std::atomic<bool> gate{false};
    std::atomic<int> runs{0};
    std::atomic<bool> destroyed{false};
    StdoutCapture output;
    int id = 0;
    {
        SharedPtr<Thread> thread(new GatedWork(gate, runs, &destroyed));
        ASSERT_TRUE(thread->Start());
        id = thread->GetId();
        EXPECT_NE(id, 0);
    }
    EXPECT_FALSE(destroyed.load());  // the manager keeps it alive
    gate.store(true);
    ASSERT_TRUE(WaitUntil([&] { return destroyed.load(); }));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(output.WaitFor("DESTROYING THREAD " + std::to_string(id) + " COUNT IS NOW: 0\n"));
    EXPECT_NE(output.Text().find("STARTED THREAD " + std::to_string(id) + "  COUNT IS NOW 1\n"),
              std::string::npos);
    EXPECT_EQ(NumThreads(), 0);
}

TEST(Thread, OverlappingThreadsAreCountedAndRemoved)
{
    std::atomic<bool> firstGate{false};
    std::atomic<bool> secondGate{false};
    std::atomic<int> runs{0};
    SharedPtr<Thread> first(new GatedWork(firstGate, runs));
    SharedPtr<Thread> second(new GatedWork(secondGate, runs));
    StdoutCapture output;
    ASSERT_TRUE(first->Start());
    ASSERT_TRUE(second->Start());
    EXPECT_NE(first->GetId(), second->GetId());
    const std::string text = output.Text();
    EXPECT_NE(text.find("STARTED THREAD " + std::to_string(first->GetId()) + "  COUNT IS NOW 1\n"),
              std::string::npos);
    EXPECT_NE(text.find("STARTED THREAD " + std::to_string(second->GetId()) + "  COUNT IS NOW 2\n"),
              std::string::npos);
    EXPECT_EQ(NumThreads(), 2);
    secondGate.store(true);
    ASSERT_TRUE(WaitUntil([] { return NumThreads() == 1; }));
    firstGate.store(true);
    ASSERT_TRUE(WaitUntil([] { return NumThreads() == 0; }));
    EXPECT_EQ(runs.load(), 2);
    // The owner held the last references: destroyed here, on this thread.
    const int firstId = first->GetId();
    first = nullptr;
    EXPECT_NE(output.Text().find("DESTROYING THREAD " + std::to_string(firstId) + " COUNT IS NOW: 0\n"),
              std::string::npos);
}

TEST(Thread, WorkThatEndsAtOnceLeavesTheManagerEmpty)
{
    std::atomic<bool> open{true};
    std::atomic<int> runs{0};
    StdoutCapture output;
    for (int i = 0; i < 20; ++i) {
        SharedPtr<Thread> thread(new GatedWork(open, runs));
        ASSERT_TRUE(thread->Start());
    }
    ASSERT_TRUE(WaitUntil([] { return NumThreads() == 0; }));
    EXPECT_EQ(runs.load(), 20);
}

TEST(Thread, FailedStartLeavesNothingRegistered)
{
    std::atomic<bool> open{true};
    std::atomic<int> runs{0};
    std::atomic<bool> destroyed{false};
    StdoutCapture output;
    SharedPtr<Thread> thread(new GatedWork(open, runs, &destroyed));
    Thread::FailNextStartForTesting();
    EXPECT_FALSE(thread->Start());
    EXPECT_EQ(output.Text(), "FAILED TO CREATE THREAD\n");
    EXPECT_EQ(thread->GetId(), 0);
    EXPECT_EQ(NumThreads(), 0);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(runs.load(), 0);

    // Nothing holds on to it: it may be started again, and goes when its
    // owner and the finished thread have let go.
    ASSERT_TRUE(thread->Start());
    EXPECT_NE(thread->GetId(), 0);
    ASSERT_TRUE(WaitUntil([] { return NumThreads() == 0; }));
    EXPECT_EQ(runs.load(), 1);
    thread = nullptr;
    EXPECT_TRUE(destroyed.load());
}

TEST(Thread, FailedStartIsDestroyedWithItsOwnersReference)
{
    std::atomic<bool> open{true};
    std::atomic<int> runs{0};
    std::atomic<bool> destroyed{false};
    StdoutCapture output;
    SharedPtr<Thread> thread(new GatedWork(open, runs, &destroyed));
    Thread::FailNextStartForTesting();
    ASSERT_FALSE(thread->Start());
    thread = nullptr;
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(output.Text(), "FAILED TO CREATE THREAD\nDESTROYING THREAD 0 COUNT IS NOW: 0\n");
}

// Computes a result on the worker and stores it under a lock that the main
// thread also takes to read it.
class SumWork : public Thread {
public:
    struct Result {
        RecursiveLock lock;
        bool isDone = false;
        long long sum = 0;
    };
    SumWork(Result& result, int count) : m_result(result), m_count(count) {}

protected:
    void Work() override
    {
        long long sum = 0;
        for (int i = 1; i <= m_count; ++i)
            sum += i;
        m_result.lock.Lock();
        if (!IsStopped()) {
            m_result.sum = sum;
            m_result.isDone = true;
        }
        m_result.lock.Unlock();
    }

private:
    Result& m_result;
    int m_count;
};

TEST(Thread, ResultIsReadUnderItsLock)
{
    SumWork::Result result;
    StdoutCapture output;
    SharedPtr<Thread> thread(new SumWork(result, 100000));
    ASSERT_TRUE(thread->Start());
    bool isDone = false;
    long long sum = 0;
    ASSERT_TRUE(WaitUntil([&] {
        result.lock.Lock();
        isDone = result.isDone;
        sum = result.sum;
        result.lock.Unlock();
        return isDone;
    }));
    EXPECT_EQ(sum, 5000050000LL);
    ASSERT_TRUE(WaitUntil([] { return NumThreads() == 0; }));
}

TEST(Thread, StoppedWorkDiscardsItsResult)
{
    SumWork::Result result;
    StdoutCapture output;
    SharedPtr<Thread> thread(new SumWork(result, 10));
    // Stopped before it runs: the work still runs but stores nothing.
    result.lock.Lock();
    ASSERT_TRUE(thread->Start());
    thread->Stop();
    result.lock.Unlock();
    ASSERT_TRUE(WaitUntil([] { return NumThreads() == 0; }));
    result.lock.Lock();
    EXPECT_FALSE(result.isDone);
    result.lock.Unlock();
}

TEST(Thread, WorkerOutlivingTheManagerNeitherRemakesItNorDestroysItself)
{
    // Static: the thread object is left alive for the process's end and
    // keeps references to them.
    static std::atomic<bool> gate{false};
    static std::atomic<int> runs{0};
    static std::atomic<bool> destroyed{false};
    StdoutCapture output;
    {
        SharedPtr<Thread> thread(new GatedWork(gate, runs, &destroyed));
        ASSERT_TRUE(thread->Start());
    }
    // As at exit: the manager goes while its thread still runs.
    Singleton<SingleThreadManager>::Destroy();
    gate.store(true);
    ASSERT_TRUE(WaitUntil([] { return runs.load() == 1; }));
    // Time for the worker to finish its body.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(Singleton<SingleThreadManager>::Exists());
    EXPECT_FALSE(destroyed.load());
    EXPECT_EQ(output.Text().find("DESTROYING THREAD"), std::string::npos) << output.Text();
    // Later threads get a manager of their own.
    EXPECT_EQ(NumThreads(), 0);
}

}
}
