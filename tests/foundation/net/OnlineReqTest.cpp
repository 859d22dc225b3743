/*
 * Exercises requests that run on worker threads and the manager that limits and handles them.
 * AddReq starts a request unless its name has reached the limit given; the worker stores the
 * result, and a later Update on the test's thread calls HandleResult and drops the request from
 * the list. LoggingReq writes a line to the fixture's log for each handler call, so the tests can
 * check which handlers ran and in what order. Workers can outlive their request and even the
 * manager, so the fixture waits for them to end after each test.
 */
#include "foundation/net/OnlineReq.h"

#include "foundation/core/Thread.h"
#include "foundation/net/HttpReq.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NetTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Behaviour = LoopbackHttpServer::Behaviour;

constexpr int kTestTimeoutMs = 150;
const char kOkReply[] = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";

// Writes one line per handler call to a log: the name and what it read.
class LoggingReq : public OnlineReq {
public:
    // Keeps a reference to the log, so the log must outlive the request; the fixture's does.
    LoggingReq(const std::string& url, const std::string& name, std::vector<std::string>& log,
               ReplyFormat format = ReplyFormat::Text)
        : OnlineReq(url, kHttpGet, name, format), m_log(log)
    {
    }

    // Run at the end of HandleResult, to let a test act from inside a handler.
    std::function<void()> m_onHandle;
    // A copy of the result as the handler saw it, which a test can still read after the manager
    // has dropped the request.
    HttpResult m_handled;

    // Copies the result and logs it before the hook runs, since the hook may add this same request
    // again and so start it over.
    void HandleResult() override
    {
        m_handled = GetResult();
        m_log.push_back(GetName() + (m_handled.GetSuccess() ? " ok" : " failed: " + m_handled.GetErrorString()));
        if (m_onHandle)
            m_onHandle();
    }

private:
    std::vector<std::string>& m_log;
};

// Short time-outs; every worker must be gone before the next test.
class OnlineReqTest : public ::testing::Test {
protected:
    // The thread count covers the whole program, so a worker left over from one test would upset
    // another that expects an exact number, such as RequestDestroyedInFlightStoresNothing.
    void TearDown() override { EXPECT_TRUE(WaitUntil([] { return RunningThreads() == 0; })); }

    // The request is only made here, not started; AddReq does that.
    SharedPtr<LoggingReq> MakeReq(const LoopbackHttpServer& server, const std::string& name,
                                  ReplyFormat format = ReplyFormat::Text)
    {
        return SharedPtr<LoggingReq>(new LoggingReq(server.Url("/s?task=1"), name, m_log, format));
    }

    // A member, so that the short limits are in place before the test body makes its requests.
    ScopedHttpLimits m_limits{kTestTimeoutMs, 65536};
    std::vector<std::string> m_log;
};

// Uses HttpReq by itself, without a manager. Before Start it is not finished and its result counts
// as a failure.
TEST_F(OnlineReqTest, RequestFinishesWithTheReplyOnItsWorker)
{
    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    SharedPtr<HttpReq> request(new HttpReq(server.Url("/s?task=1"), kHttpGet));
    EXPECT_FALSE(request->IsFinished());
    EXPECT_FALSE(request->GetResult().GetSuccess());
    request->Start();
    ASSERT_TRUE(WaitUntil([&] { return request->IsFinished(); }));
    const HttpResult result = request->GetResult();
    EXPECT_TRUE(result.GetSuccess()) << result.GetErrorString();
    EXPECT_EQ(result.GetString(), kOkReply);
}

TEST_F(OnlineReqTest, RequestDestroyedInFlightStoresNothing)
{
    LoopbackHttpServer server(Behaviour::AnswerOnRelease, kOkReply);
    SharedPtr<HttpReq> request(new HttpReq(server.Url("/s?task=1"), kHttpGet));
    request->Start();
    // Once the server has the request, the worker must be in the middle of its exchange, so the
    // count of one thread below is exact.
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(RunningThreads(), 1);
    // Drops the only reference and so destroys the request while its worker still waits for the
    // reply.
    request = nullptr;
    // The worker now gets its reply with no request left to store it in.
    server.Release();
    EXPECT_TRUE(WaitUntil([] { return RunningThreads() == 0; }));
}

// The limit of 1 covers requests that wait to be handled as well as those still running, so Update
// frees the name and the end of the exchange does not. A refused request is left unstarted and can
// be added again later.
TEST_F(OnlineReqTest, SecondSameNameRequestWaitsForTheNextUpdate)
{
    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    OnlineReqManager manager;
    SharedPtr<LoggingReq> first = MakeReq(server, "list-req");
    SharedPtr<LoggingReq> second = MakeReq(server, "list-req");
    ASSERT_TRUE(manager.AddReq(first, 1));
    ASSERT_TRUE(WaitUntil([&] { return first->IsFinished(); }));
    // Finished but not yet handled: it still holds its name's place.
    EXPECT_FALSE(manager.AddReq(second, 1));
    EXPECT_EQ(manager.CountReqsWithName("list-req"), 1);
    EXPECT_EQ(manager.GetNumReqs(), 1);

    manager.Update();
    EXPECT_EQ(m_log, std::vector<std::string>{"list-req ok"});
    EXPECT_EQ(manager.GetNumReqs(), 0);
    // The refused request was never sent.
    EXPECT_EQ(server.Requests().size(), 1u);

    ASSERT_TRUE(manager.AddReq(second, 1));
    ASSERT_TRUE(WaitUntil([&] { return second->IsFinished(); }));
    manager.Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"list-req ok", "list-req ok"}));
    EXPECT_EQ(server.Requests().size(), 2u);
}

// Each call gives its own limit, compared with the requests of that name in the list: two uploads
// fill a limit of 2, while a download is counted apart. A null request is refused.
TEST_F(OnlineReqTest, LimitCountsOnlyTheSameName)
{
    LoopbackHttpServer server(Behaviour::Silent);
    OnlineReqManager manager;
    EXPECT_TRUE(manager.AddReq(MakeReq(server, "upload"), 2));
    EXPECT_TRUE(manager.AddReq(MakeReq(server, "upload"), 2));
    EXPECT_FALSE(manager.AddReq(MakeReq(server, "upload"), 2));
    EXPECT_TRUE(manager.AddReq(MakeReq(server, "download"), 1));
    EXPECT_EQ(manager.CountReqsWithName("upload"), 2);
    EXPECT_EQ(manager.CountReqsWithName("download"), 1);
    EXPECT_EQ(manager.CountReqsWithName("list-req"), 0);
    EXPECT_EQ(manager.GetNumReqs(), 3);
    EXPECT_FALSE(manager.AddReq(SharedPtr<OnlineReq>(), 1));
    // The silent server makes every request time out; each is then handled.
    ASSERT_TRUE(WaitUntil([&] {
        manager.Update();
        return manager.GetNumReqs() == 0;
    }));
    // They time out together, so an update may see any of them first.
    const std::string timedOut = " failed: Timed out waiting for reply from server 127.0.0.1:" +
                                 std::to_string(server.Port());
    // Sorted so that the comparison does not depend on which time-out was noticed first;
    // "download" comes before both "upload" lines.
    std::sort(m_log.begin(), m_log.end());
    EXPECT_EQ(m_log, (std::vector<std::string>{"download" + timedOut, "upload" + timedOut, "upload" + timedOut}));
}

TEST_F(OnlineReqTest, UpdateHandlesFinishedRequestsInOrderAndKeepsTheOthers)
{
    LoopbackHttpServer quick(Behaviour::Answer, kOkReply);
    // Holds its reply until Release, which keeps the first request in the list unfinished while
    // the two behind it are handled.
    LoopbackHttpServer held(Behaviour::AnswerOnRelease, kOkReply);
    OnlineReqManager manager;
    SharedPtr<LoggingReq> slow = MakeReq(held, "download");
    SharedPtr<LoggingReq> list = MakeReq(quick, "list-req");
    SharedPtr<LoggingReq> stats = MakeReq(quick, "sendstats");
    ASSERT_TRUE(manager.AddReq(slow, 1));
    ASSERT_TRUE(manager.AddReq(list, 1));
    ASSERT_TRUE(manager.AddReq(stats, 1));
    // Whichever finished first, the handlers run in the order of the list.
    ASSERT_TRUE(WaitUntil([&] { return list->IsFinished() && stats->IsFinished(); }));
    manager.Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"list-req ok", "sendstats ok"}));
    // The unfinished request stays and still holds its name's place.
    EXPECT_EQ(manager.GetNumReqs(), 1);
    EXPECT_EQ(manager.CountReqsWithName("download"), 1);

    held.Release();
    ASSERT_TRUE(WaitUntil([&] { return slow->IsFinished(); }));
    manager.Update();
    EXPECT_EQ(m_log.back(), "download ok");
    EXPECT_EQ(manager.GetNumReqs(), 0);
}

// Update handles only what was in the list when it began. Otherwise a handler that adds a request
// which finishes at once could keep a single update going.
TEST_F(OnlineReqTest, RequestAddedByAHandlerWaitsForTheNextUpdate)
{
    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    OnlineReqManager manager;
    SharedPtr<LoggingReq> first = MakeReq(server, "upload");
    SharedPtr<LoggingReq> added = MakeReq(server, "copy-uploaded-file");
    first->m_onHandle = [&] {
        // No thread can be made for it: it finishes at once, with a failure,
        // yet is still not handled in this update.
        Thread::FailNextStartForTesting();
        EXPECT_TRUE(manager.AddReq(added, 2));
        EXPECT_TRUE(added->IsFinished());
    };
    ASSERT_TRUE(manager.AddReq(first, 2));
    ASSERT_TRUE(WaitUntil([&] { return first->IsFinished(); }));
    manager.Update();
    EXPECT_EQ(m_log, std::vector<std::string>{"upload ok"});
    EXPECT_EQ(manager.GetNumReqs(), 1);

    // The failed start gives up the name's place at the next update rather
    // than holding it for the rest of the run.
    manager.Update();
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[1], "copy-uploaded-file failed: Failed to start request thread for server 127.0.0.1:" +
                            std::to_string(server.Port()));
    EXPECT_EQ(manager.GetNumReqs(), 0);
    // Only the first request reached the server, as the added one had no thread to send it.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(OnlineReqTest, RequestThatAHandlerStartsAgainStaysInTheList)
{
    // A handler that retries puts its own request back; the retry must be
    // handled at a later update, not dropped with the first round.
    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    OnlineReqManager manager;
    SharedPtr<LoggingReq> request = MakeReq(server, "download");
    // Lets the handler retry once; without it each round would add another and the list would not
    // empty.
    bool isRetried = false;
    // Captures the request by reference. A shared pointer copied into the request's own hook would
    // keep the request alive for ever.
    request->m_onHandle = [&] {
        if (isRetried)
            return;
        isRetried = true;
        EXPECT_TRUE(manager.AddReq(request, 2));
    };
    ASSERT_TRUE(manager.AddReq(request, 2));
    ASSERT_TRUE(WaitUntil([&] { return request->IsFinished(); }));
    manager.Update();
    EXPECT_EQ(m_log, std::vector<std::string>{"download ok"});
    EXPECT_EQ(manager.GetNumReqs(), 1);

    ASSERT_TRUE(WaitUntil([&] { return request->IsFinished(); }));
    manager.Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"download ok", "download ok"}));
    EXPECT_EQ(manager.GetNumReqs(), 0);
    // Two requests at the server show that the retry was really sent and the old result not just
    // handled twice.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(OnlineReqTest, XmlRequestsFailOnRepliesThatAreNotXml)
{
    LoopbackHttpServer good(Behaviour::Answer, "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><r><n>1</n><id>7</id></r>");
    // The body breaks off after "<id>7", 37 bytes in, and the error names the last of them,
    // counted from 0: byte 36.
    LoopbackHttpServer truncated(Behaviour::Answer, "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><r><n>1</n><id>7");
    OnlineReqManager manager;
    SharedPtr<LoggingReq> goodReq = MakeReq(good, "request-id", ReplyFormat::Xml);
    SharedPtr<LoggingReq> badReq = MakeReq(truncated, "download", ReplyFormat::Xml);
    ASSERT_TRUE(manager.AddReq(goodReq, 1));
    ASSERT_TRUE(manager.AddReq(badReq, 1));
    ASSERT_TRUE(WaitUntil([&] {
        manager.Update();
        return manager.GetNumReqs() == 0;
    }));
    // Child 0 of the document is <r>, where <n> comes first and <id> second. The request itself
    // has left the manager's list by now, so the copy in m_handled is read.
    const XmlNode id = goodReq->m_handled.GetXml().GetChild(0).GetChild(1);
    EXPECT_EQ(id.GetName(), "id");
    EXPECT_EQ(id.GetText(0), "7");
    EXPECT_FALSE(badReq->m_handled.GetSuccess());
    EXPECT_EQ(badReq->m_handled.GetErrorString(),
              "Reply is not XML (Start-end tags mismatch at byte 36) from server 127.0.0.1:" +
                  std::to_string(truncated.Port()));
    EXPECT_TRUE(badReq->m_handled.GetXml().IsEmpty());
}

TEST_F(OnlineReqTest, QuittingWithRequestsInFlightWaitsForNothing)
{
    LoopbackHttpServer server(Behaviour::Silent);
    // Held by pointer so that the test can destroy the manager at a chosen moment and time it.
    auto manager = std::make_unique<OnlineReqManager>();
    ASSERT_TRUE(manager->AddReq(MakeReq(server, "upload"), 2));
    ASSERT_TRUE(manager->AddReq(MakeReq(server, "download"), 1));
    // Both workers must be waiting on the silent server before the manager goes, or there would be
    // nothing in flight to abandon.
    ASSERT_TRUE(server.WaitForRequests(2));
    Stopwatch clock;
    manager.reset();
    // Waiting for the workers would take up to their whole 150 ms; 75 ms is little enough to show
    // that the manager did not.
    EXPECT_LT(clock.ElapsedMs(), kTestTimeoutMs / 2);
    // The abandoned workers end by themselves once their time-out is up.
    EXPECT_TRUE(WaitUntil([] { return RunningThreads() == 0; }, 10 * kTestTimeoutMs));
    // Requests dropped with the manager do not have their handlers called.
    EXPECT_TRUE(m_log.empty());
}

}
}
