#include "foundation/core/RecursiveLock.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/Thread.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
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

// The scheduler's state letter of one thread of this process ('R' running,
// 'S' asleep, ...); '?' when it cannot be read.
char ThreadState(long tid)
{
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(in, line);
    // "tid (name) S ...": the name may hold spaces and brackets.
    const size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() ? line[nameEnd + 2] : '?';
}

TEST(RecursiveLock, OtherThreadWaitsUntilTheLastUnlock)
{
    // The lock is held at each depth when the other thread asks for it.
    for (int depth = 1; depth <= 3; ++depth) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        RecursiveLock lock;
        // Taken three times and given back down to the depth, so that
        // the unlocks above it are seen to keep the lock.
        for (int i = 0; i < 3; ++i)
            lock.Lock();
        for (int i = depth; i < 3; ++i)
            lock.Unlock();
        int value = 0;  // written by this thread under the lock
        int seen = -1;
        std::atomic<long> tid{0};
        std::atomic<bool> isTaken{false};
        std::thread other([&] {
            tid.store(static_cast<long>(syscall(SYS_gettid)));
            lock.Lock();
            seen = value;
            isTaken.store(true);
            lock.Unlock();
        });
        // Either it gets in, which it must not, or it falls asleep waiting.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        bool isAsleep = false;
        while (!isTaken.load() && !isAsleep && std::chrono::steady_clock::now() < deadline) {
            isAsleep = tid.load() != 0 && ThreadState(tid.load()) == 'S';
            std::this_thread::yield();
        }
        EXPECT_FALSE(isTaken.load());
        EXPECT_TRUE(isAsleep);
        // It reads what was written before the last unlock.
        for (int i = depth; i > 0; --i) {
            value = 10 * i;
            lock.Unlock();
        }
        other.join();
        EXPECT_TRUE(isTaken.load());
        EXPECT_EQ(seen, 10);
        // Free again for this thread, at depth 1.
        lock.Lock();
        lock.Unlock();
    }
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
    // After the failed start the owner either lets it go or starts it again.
    for (bool isStartedAgain : {false, true}) {
        SCOPED_TRACE(isStartedAgain ? "started again" : "let go");
        std::atomic<bool> gate{false};
        std::atomic<int> runs{0};
        std::atomic<bool> destroyed{false};
        StdoutCapture output;
        SharedPtr<Thread> thread(new GatedWork(gate, runs, &destroyed));
        Thread::FailNextStartForTesting();
        ASSERT_FALSE(thread->Start());
        EXPECT_EQ(output.Text(), "FAILED TO CREATE THREAD\n");
        EXPECT_EQ(thread->GetId(), 0);
        EXPECT_EQ(NumThreads(), 0);
        std::string expected = "FAILED TO CREATE THREAD\n";
        if (isStartedAgain) {
            ASSERT_TRUE(thread->Start());
            const std::string id = std::to_string(thread->GetId());
            EXPECT_NE(id, "0");
            EXPECT_EQ(NumThreads(), 1);
            gate.store(true);
            ASSERT_TRUE(WaitUntil([] { return NumThreads() == 0; }));
            // The work ran once, for the start that worked.
            EXPECT_EQ(runs.load(), 1);
            EXPECT_FALSE(destroyed.load());  // its owner still holds it
            expected += "STARTED THREAD " + id + "  COUNT IS NOW 1\nDESTROYING THREAD " + id + " COUNT IS NOW: 0\n";
        } else {
            expected += "DESTROYING THREAD 0 COUNT IS NOW: 0\n";
        }
        // Nothing else holds on to it: it goes with its owner's reference,
        // or just after it when the finished worker, already out of the
        // count, has still to let go of its own.
        thread = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return destroyed.load(); }));
        EXPECT_EQ(runs.load(), isStartedAgain ? 1 : 0);
        EXPECT_TRUE(output.WaitFor(expected));
        EXPECT_EQ(output.Text(), expected);
    }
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
    // A run before this one (the whole program repeated) left them set; its
    // worker has finished and touches them no more.
    gate.store(false);
    runs.store(0);
    destroyed.store(false);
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
