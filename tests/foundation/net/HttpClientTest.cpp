/*
 * Runs HttpClient::Get against small servers on the loopback address and compares the exact
 * request bytes, reply bytes and error texts. A test sets up its server, narrows the limits with
 * ScopedHttpLimits where time or size matters, makes one blocking call and then looks at the
 * result and at what the server received. Two aids are built here: a replacement getaddrinfo that
 * makes one host name slow to find, and DrippingServer, which sends its reply a byte at a time
 * from its own thread. Timing checks use bounds on both sides where giving up too early would be
 * as wrong as giving up late.
 */
#include "foundation/net/HttpClient.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NetTestHelpers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A name whose look-up hangs as with a resolver that does not answer: it
// takes kSlowLookupMs, then finds the loopback address. s_slowLookupsDone
// counts the look-ups of it that have ended.
constexpr const char kSlowHost[] = "tovu-slow-lookup.test";
// Has to lie between the two time-outs used with this name: above the 200 ms at which the look-up
// is given up, and below the 4000 ms that lets it finish.
constexpr int kSlowLookupMs = 1000;
// Atomic because a look-up may still be running on another thread while the test polls the count.
// It is not reset, so a test compares it with the value it read beforehand.
std::atomic<int> s_slowLookupsDone{0};

}

// Replaces the system's look-up for the whole test program: every
// other name, and every look-up of numeric addresses only, goes to the
// system's own.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** found)
{
    using LookUp = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // RTLD_NEXT finds the next definition after this one in the search order. Calling getaddrinfo
    // by name here would only call this function again. The static is set once, on the first
    // look-up, and C++ makes that safe between threads.
    static const LookUp s_system = reinterpret_cast<LookUp>(dlsym(RTLD_NEXT, "getaddrinfo"));
    // A numeric-only look-up of the slow name fails at once in the system's function, so only a
    // real name look-up is delayed. hints may be null, hence the test before it is read.
    const bool isNumericOnly = hints && (hints->ai_flags & AI_NUMERICHOST) != 0;
    // node may be null when only a service is looked up, so it is tested before strcmp reads it.
    if (!node || std::strcmp(node, kSlowHost) != 0 || isNumericOnly)
        return s_system(node, service, hints, found);
    std::this_thread::sleep_for(std::chrono::milliseconds(kSlowLookupMs));
    // A numeric address needs no resolver, so the added delay is the only slow part. The caller's
    // service and hints are passed on, so the port and socket type found are the ones asked for.
    const int status = s_system("127.0.0.1", service, hints, found);
    // Counted after the system's answer is in, so a test that sees the count rise knows the wait
    // is over.
    s_slowLookupsDone.fetch_add(1);
    return status;
}

namespace Tovu {
namespace {

using Behaviour = LoopbackHttpServer::Behaviour;

// Short enough that the time-out cases take a fraction of a second each.
constexpr int kTestTimeoutMs = 150;

// GetString gives back the whole reply, status line and headers included, so tests compare it with
// this entire text and not with the body "ok".
const char kOkReply[] = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";

// The host:port form in which the client's error texts name a server.
std::string Server(const LoopbackHttpServer& server)
{
    return "127.0.0.1:" + std::to_string(server.Port());
}

// A loopback server that answers one connection a byte at a time: it reads
// the request, then sends one byte of its reply every intervalMs, each
// well inside a time-out that limited single reads, and closes after the
// last. It stops early when the client goes or the object does.
class DrippingServer {
public:
    // Gives up silently on a socket error: m_port then stays 0, no thread is started and
    // IsListening returns false, so a test must check that before using the URL.
    DrippingServer(const std::string& reply, int intervalMs) : m_reply(reply), m_intervalMs(intervalMs)
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The port in address is still 0 at bind, so the system picks a free one, and getsockname
        // then overwrites address with the port chosen. The conditions run left to right and stop
        // at the first failure, so a socket that was not bound is not listened on.
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            listen(m_listener, 4) != 0)
            return;
        // Set only after listen has succeeded, which is why a port other than 0 can stand for
        // listening.
        m_port = ntohs(address.sin_port);
        // Started last, when the listener and the other members that Run uses have their final
        // values.
        m_thread = std::thread([this] { Run(); });
    }
    // The order matters: raise the flag, wait for the thread, then close the listener. Run polls
    // the listener, and closing it first could leave the thread polling a descriptor number that
    // has since been given to something else.
    ~DrippingServer()
    {
        m_isStopping.store(true);
        // No thread exists when the constructor gave up, and joining one that is not joinable
        // would throw.
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
    }
    // The thread holds a pointer to this object and the object owns a socket, so a copy would
    // close the same descriptor twice.
    DrippingServer(const DrippingServer&) = delete;
    DrippingServer& operator=(const DrippingServer&) = delete;

    bool IsListening() const { return m_port != 0; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int Port() const { return m_port; }
    // Reply bytes sent before the client went or the reply ended.
    size_t SentBytes() const { return m_sent.load(); }

private:
    // A time-out (0) and a poll error (-1) both count as not readable. A peer that closes makes
    // the socket readable, and recv then returns 0.
    bool WaitReadable(int fd, int timeoutMs)
    {
        pollfd entry{fd, POLLIN, 0};
        return poll(&entry, 1, timeoutMs) > 0;
    }

    // Runs on m_thread and serves a single connection. Its waits are short, 20 ms for sockets and
    // 2 ms between bytes, so that the destructor's join is held up only briefly.
    void Run()
    {
        int connection = -1;
        // accept4 returns -1 on failure, which keeps the loop going until a client comes or the
        // object is being destroyed.
        while (connection < 0 && !m_isStopping.load()) {
            if (WaitReadable(m_listener, 20))
                connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        if (connection < 0)
            return;
        std::string request;
        char buffer[4096];
        // Reads up to the blank line that ends the headers; a request body is not waited for. If
        // the client closes or recv fails, the loop ends and the reply is still tried, where send
        // reports the lost connection.
        while (request.find("\r\n\r\n") == std::string::npos && !m_isStopping.load()) {
            if (!WaitReadable(connection, 20))
                continue;
            const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
            if (count <= 0)
                break;
            request.append(buffer, static_cast<size_t>(count));
        }
        for (char byte : m_reply) {
            // The pause is measured against a fixed moment, so the 2 ms sleeps overrunning a
            // little do not add up within one interval, and the stop flag is seen between them.
            const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_intervalMs);
            while (!m_isStopping.load() && std::chrono::steady_clock::now() < next)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // MSG_NOSIGNAL turns a send to a client that has gone into an error return in place of
            // SIGPIPE. That error is how the server learns that the client gave up.
            if (m_isStopping.load() || send(connection, &byte, 1, MSG_NOSIGNAL) != 1)
                break;
            m_sent.fetch_add(1);
        }
        close(connection);
    }

    std::string m_reply;
    int m_intervalMs;
    int m_listener = -1;
    // Stays 0 until the server listens.
    int m_port = 0;
    std::atomic<bool> m_isStopping{false};
    // Written by the server's thread and read by the test's, hence atomic.
    std::atomic<size_t> m_sent{0};
    std::thread m_thread;
};

// The Host header carries the host without its port, although the URL names one.
TEST(HttpClient, GetSendsPathQueryAndHostOnly)
{
    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    ASSERT_TRUE(server.IsListening());
    const HttpResult result = HttpClient::Get(server.Url("/s?task=1"), kHttpGet);
    EXPECT_TRUE(result.GetSuccess()) << result.GetErrorString();
    EXPECT_EQ(result.GetString(), kOkReply);
    EXPECT_EQ(result.GetErrorString(), "");
    // An ASSERT, since indexing an empty list on the next check would be undefined.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /s?task=1 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

// For a POST the part after the question mark leaves the path and becomes the body: "/s?task=1" is
// sent to /s with the 6 bytes "task=1". Without a query the length header is still sent, as 0.
TEST(HttpClient, PostCarriesTheQueryAsAFormBody)
{
    const struct { const char* path; const char* request; } kCases[] = {
        {"/s?task=1",
         "POST /s HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 6\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n\r\ntask=1"},
        {"/up/tkn-online.pl",
         "POST /up/tkn-online.pl HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n\r\n"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        LoopbackHttpServer server(Behaviour::Answer, kOkReply);
        const HttpResult result = HttpClient::Get(server.Url(c.path), kHttpPost);
        EXPECT_TRUE(result.GetSuccess()) << result.GetErrorString();
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0], c.request);
    }
}

TEST(HttpClient, LongReplyIsKeptWholeNulBytesIncluded)
{
    // 70000 bytes in all, more than two reads' worth, with NUL bytes inside.
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 69958\r\n\r\n";
    ASSERT_EQ(head.size(), 42u);
    std::string body;
    // The bytes run from 0 to 250 and start again, with a NUL at each multiple of 251. As 251 is
    // prime, the pattern does not line up with buffers sized in powers of two, so a lost or
    // repeated block would show as a mismatch.
    for (int i = 0; i < 69958; ++i)
        body += static_cast<char>(i % 251);
    const std::string reply = head + body;
    ASSERT_EQ(reply.size(), 70000u);
    LoopbackHttpServer server(Behaviour::Answer, reply);
    const HttpResult result = HttpClient::Get(server.Url("/big"), kHttpGet);
    EXPECT_TRUE(result.GetSuccess()) << result.GetErrorString();
    EXPECT_EQ(result.GetString().size(), 70000u);
    // Compared inside EXPECT_TRUE so that a failure does not print 70000 bytes twice.
    EXPECT_TRUE(result.GetString() == reply);
}

// The body is "image=" (6 bytes) and 1024 * 1024 = 1048576 letters, which makes the Content-Length
// of 1048582. A body this size takes many sends, and the repeating alphabet would show a piece
// lost between them.
TEST(HttpClient, MegabytePostArrivesWhole)
{
    std::string value;
    for (int i = 0; i < 1024 * 1024; ++i)
        value += static_cast<char>('a' + i % 26);
    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    const HttpResult result = HttpClient::Get(server.Url("/up?image=" + value), kHttpPost);
    EXPECT_TRUE(result.GetSuccess()) << result.GetErrorString();
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    const std::string head = "POST /up HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 1048582\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n\r\n";
    // Checked before the substr calls, so that a short request stops here with its size and does
    // not throw there.
    ASSERT_EQ(request.size(), head.size() + 1048582);
    EXPECT_EQ(request.substr(0, head.size()), head);
    EXPECT_TRUE(request.substr(head.size()) == "image=" + value);
}

TEST(HttpClient, XmlReplyIsParsedWhenAsked)
{
    LoopbackHttpServer server(Behaviour::Answer,
                              "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><r><s>0</s><id>42</id></r>");
    HttpOptions options = HttpClient::DefaultOptions();
    options.parseXml = true;
    const HttpResult result = HttpClient::Get(server.Url("/s?task=2"), kHttpGet, options);
    ASSERT_TRUE(result.GetSuccess()) << result.GetErrorString();
    // GetXml gives the document, whose child 0 is <r>; in that, child 0 is <s> and child 1 is
    // <id>.
    EXPECT_EQ(result.GetXml().GetChild(0).GetChild(1).GetName(), "id");
    EXPECT_EQ(result.GetXml().GetChild(0).GetChild(1).GetText(0), "42");

    // Not asked: the reply is only text.
    LoopbackHttpServer plain(Behaviour::Answer, "HTTP/1.0 200 OK\r\n\r\nnot xml");
    const HttpResult text = HttpClient::Get(plain.Url("/"), kHttpGet);
    EXPECT_TRUE(text.GetSuccess());
    EXPECT_TRUE(text.GetXml().IsEmpty());
}

// Each fault ends in a failed result with an empty reply and a reason
// naming the server.
void ExpectFailure(const HttpResult& result, const std::string& error)
{
    // The text must be empty even where part of a reply had arrived, so that callers cannot
    // mistake a cut reply for a whole one.
    EXPECT_FALSE(result.GetSuccess());
    EXPECT_EQ(result.GetErrorString(), error);
    EXPECT_EQ(result.GetString(), "");
    EXPECT_TRUE(result.GetXml().IsEmpty());
}

// Within a few of the short time-outs set by the test (with room for a
// loaded machine), far below the default time-out.
void ExpectQuick(const Stopwatch& clock)
{
    // 20 * 150 = 3000 ms, which is still under the default of 5000 ms, so an exchange that ignored
    // the short limit would be caught.
    EXPECT_LT(clock.ElapsedMs(), 20 * kTestTimeoutMs);
}

// The error texts in the table end in "server " and the address is added in the loop, as each case
// gets its own server and port. Byte positions in the XML errors count from the start of the body:
// "Service unavailable" is 19 bytes long, so the missing element is reported at 19. The reset case
// has complete headers and no length, so an orderly close there would have been accepted; only the
// reset makes it fail.
TEST(HttpClient, ServerFaultsGiveFailedResults)
{
    ScopedHttpLimits limits(kTestTimeoutMs, 65536);
    const std::string big = "HTTP/1.0 200 OK\r\n\r\n" + std::string(200000, 'x');
    const struct { Behaviour behaviour; std::string reply; bool parseXml; const char* error; } kCases[] = {
        {Behaviour::Silent, "", false, "Timed out waiting for reply from server "},
        {Behaviour::Answer, "", false, "Empty reply from server "},
        {Behaviour::Answer, "HTTP/1.0 200 OK\r\nContent-Le", false, "Reply cut short in its headers from server "},
        {Behaviour::Answer, "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(400, 'x'), false,
         "Reply cut short (400 of 1000 body bytes) from server "},
        {Behaviour::ResetAfterReply, "HTTP/1.0 200 OK\r\n\r\n<?xml", false, "Failed to read reply from server "},
        {Behaviour::Answer, big, false, "Reply larger than 65536 bytes from server "},
        {Behaviour::Answer, "HTTP/1.0 200 OK\r\n\r\nService unavailable", true,
         "Reply is not XML (No document element found at byte 19) from server "},
        {Behaviour::Answer, "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><r><id>4", true,
         "Reply is not XML (Start-end tags mismatch at byte 28) from server "}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.error);
        LoopbackHttpServer server(c.behaviour, c.reply);
        HttpOptions options = HttpClient::DefaultOptions();
        options.parseXml = c.parseXml;
        // Started after the server is up, so that only the exchange is timed.
        Stopwatch clock;
        const HttpResult result = HttpClient::Get(server.Url("/s?task=1"), kHttpGet, options);
        ExpectFailure(result, c.error + Server(server));
        ExpectQuick(clock);
    }
}

TEST(HttpClient, ServerDrippingItsReplyIsCutOffAtTheTimeOut)
{
    // A byte every half time-out: each read is answered in time, and the
    // whole reply would take 40 time-outs.
    constexpr int kTimeoutMs = 250;
    ScopedHttpLimits limits(kTimeoutMs, 65536);
    // The reply is 19 bytes of head and 61 of body, 80 in all, at 125 ms each: 10000 ms, or 40
    // time-outs. A limit applied to each read alone would not trip, so only a deadline for the
    // whole exchange passes this test.
    DrippingServer server("HTTP/1.0 200 OK\r\n\r\n" + std::string(61, 'x'), kTimeoutMs / 2);
    ASSERT_TRUE(server.IsListening());
    Stopwatch clock;
    const HttpResult result = HttpClient::Get(server.Url("/s?task=5&id=1"), kHttpGet);
    const long long elapsedMs = clock.ElapsedMs();
    ExpectFailure(result, "Timed out waiting for reply from server 127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_GE(elapsedMs, kTimeoutMs);
    // Under 500 ms, so the deadline cannot have been started afresh by the bytes that came in.
    EXPECT_LT(elapsedMs, 2 * kTimeoutMs);
    // The first byte goes out after 125 ms, inside the 250 ms, which shows that data did flow
    // before the cut-off.
    EXPECT_GE(server.SentBytes(), 1u);
}

// The cap counts the whole reply, head included: 19 + 1000 = 1019 bytes under a cap of exactly
// 1019 must pass.
TEST(HttpClient, ReplyAtTheCapIsKept)
{
    const std::string reply = "HTTP/1.0 200 OK\r\n\r\n" + std::string(1000, 'x');
    ScopedHttpLimits limits(kTestTimeoutMs, reply.size());
    LoopbackHttpServer server(Behaviour::Answer, reply);
    const HttpResult result = HttpClient::Get(server.Url("/"), kHttpGet);
    EXPECT_TRUE(result.GetSuccess()) << result.GetErrorString();
    EXPECT_EQ(result.GetString().size(), reply.size());
}

TEST(HttpClient, ServerClosingDuringALongPostIsAFailureNotASignal)
{
    // Without MSG_NOSIGNAL the send after the server's close would raise
    // SIGPIPE and end this program.
    ScopedHttpLimits limits(kTestTimeoutMs, 65536);
    // The query is 8 MiB so that the client is still sending when the server closes.
    LoopbackHttpServer server(Behaviour::CloseBeforeReading);
    const std::string url = server.Url("/up?image=" + std::string(8 * 1024 * 1024, 'a'));
    const HttpResult result = HttpClient::Get(url, kHttpPost);
    ExpectFailure(result, "Failed to send request to server " + Server(server));
}

TEST(HttpClient, ServerThatNeverReadsTimesOutTheSend)
{
    ScopedHttpLimits limits(kTestTimeoutMs, 65536);
    // Built with false, this listener lets the exchange get as far as sending, as the expected
    // error shows. The default one used in ConnectionFaultsGiveFailedResults stops it at
    // connecting.
    UnansweredListener listener(false);
    ASSERT_TRUE(listener.IsReady());
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/up?image=" +
                            std::string(8 * 1024 * 1024, 'a');
    Stopwatch clock;
    ExpectFailure(HttpClient::Get(url, kHttpPost),
                  "Timed out sending request to server 127.0.0.1:" + std::to_string(listener.Port()));
    // Pushing megabytes into the socket takes seconds under the sanitizers;
    // the short time-out still ends it before the default one of 5000 ms
    // could have.
    EXPECT_GE(clock.ElapsedMs(), kTestTimeoutMs);
    EXPECT_LT(clock.ElapsedMs(), 5000);
}

TEST(HttpClient, ConnectionFaultsGiveFailedResults)
{
    ScopedHttpLimits limits(kTestTimeoutMs, 65536);
    RefusingPort refusing;
    UnansweredListener unanswered;
    ASSERT_TRUE(unanswered.IsReady());
    const std::string refusingPort = std::to_string(refusing.Port());
    const std::string unansweredPort = std::to_string(unanswered.Port());
    // An empty host gives ":80", the default port after no name. Port 70000 is above the largest,
    // 65535, and fails as a look-up. The unknown method is tried on the refusing port on purpose:
    // getting the method error and not the connect error shows that the method is checked first.
    const struct { std::string url; int method; std::string error; } kCases[] = {
        {"http://127.0.0.1:" + refusingPort + "/s", kHttpGet, "Failed to connect to server 127.0.0.1:" + refusingPort},
        {"http://127.0.0.1:" + unansweredPort + "/s", kHttpGet,
         "Timed out connecting to server 127.0.0.1:" + unansweredPort},
        {"http:///s?task=1", kHttpGet, "Failed to find server :80"},
        {"http://127.0.0.1:70000/s", kHttpGet, "Failed to find server 127.0.0.1:70000"},
        {"http://127.0.0.1:" + refusingPort + "/s", 2, "Unknown request method for server 127.0.0.1:" + refusingPort}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        Stopwatch clock;
        ExpectFailure(HttpClient::Get(c.url, c.method), c.error);
        ExpectQuick(clock);
    }
}

TEST(HttpClient, UrlWithBytesThatBreakTheRequestIsRefused)
{
    // A space, a control byte or DEL in the host, the path or the query
    // would end the request line early or forge headers.
    const struct { std::string where; int method; } kCases[] = {
        {"/s HTTP/1.0\r\nX-Forged: 1\r\n\r\nGET /t", kHttpGet},
        {"/s?task=5&id=1\r\nCookie: a=b", kHttpGet},
        {"/s?id=1\nX: y", kHttpGet},
        {"/a b", kHttpGet},
        {"/s?name=Tom Jerry", kHttpGet},
        {"/s?name=\tx", kHttpGet},
        {std::string("/s?id=1\0x", 9), kHttpGet},
        {"/s?id=\x01", kHttpGet},
        {"/s?id=\x1f", kHttpGet},
        {"/s?id=\x7f", kHttpGet},
        {"/up?level=a\r\nb", kHttpPost},
        {"/up\r\nX: y?level=a", kHttpPost},
        {"/up?image=%61 ", kHttpPost}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.where);
        LoopbackHttpServer server(Behaviour::Answer, kOkReply);
        // Unlike the other failures, this text names no server.
        ExpectFailure(HttpClient::Get(server.Url(c.where), c.method), "Bad URL.");
        EXPECT_TRUE(server.Requests().empty());
    }

    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    const std::string port = std::to_string(server.Port());
    // The bad bytes sit in the host, or after the port in the last one. All share one server,
    // whose request list is checked once after the loop.
    const std::string kBadHosts[] = {"http://127.0.0.1\r\nX-Forged: 1:" + port + "/s",
                                     "http://127.0.0.1 :" + port + "/s", "http://127.0.0.1\x7f:" + port + "/s",
                                     "http://127.0.0.1:" + port + "\r\n/s"};
    for (const std::string& url : kBadHosts) {
        SCOPED_TRACE(url);
        ExpectFailure(HttpClient::Get(url, kHttpGet), "Bad URL.");
    }
    EXPECT_TRUE(server.Requests().empty());
}

// "!" and "~" are the first and last characters between space and DEL. The bytes 80 and ff are
// negative where char is signed, so a comparison without a cast to unsigned would refuse them as
// control bytes. "%20" must stay as written, neither decoded nor encoded again.
TEST(HttpClient, UrlBytesAboveTheControlsAreSentAsTheyAre)
{
    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    const HttpResult result = HttpClient::Get(server.Url("/s?a=!~%20\x80\xff"), kHttpGet);
    EXPECT_TRUE(result.GetSuccess()) << result.GetErrorString();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /s?a=!~%20\x80\xff HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST(HttpClient, HostNamesAreLookedUpWithinTheTimeOut)
{
    ScopedHttpLimits limits(kTestTimeoutMs, 65536);
    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    const std::string port = std::to_string(server.Port());
    const HttpResult result = HttpClient::Get("http://localhost:" + port + "/s", kHttpGet);
    EXPECT_TRUE(result.GetSuccess()) << result.GetErrorString();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /s HTTP/1.0\r\nHost: localhost\r\n\r\n");

    // A name no resolver knows fails at once or, with a resolver that never
    // answers, at the deadline; never later.
    Stopwatch clock;
    // The .invalid ending is reserved for names that do not exist, so no real host can answer.
    const HttpResult unknown = HttpClient::Get("http://tovu-no-such-host.invalid:" + port + "/s", kHttpGet);
    EXPECT_FALSE(unknown.GetSuccess());
    const std::string& error = unknown.GetErrorString();
    EXPECT_TRUE(error == "Failed to find server tovu-no-such-host.invalid:" + port ||
                error == "Timed out finding server tovu-no-such-host.invalid:" + port)
        << error;
    ExpectQuick(clock);
}

TEST(HttpClient, AHostLookUpThatHangsEndsTheExchangeAtItsDeadline)
{
    // The look-up takes five time-outs; the exchange gives up at one and
    // leaves it behind, to end and free what it found by itself.
    constexpr int kTimeoutMs = 200;
    ScopedHttpLimits limits(kTimeoutMs, 65536);
    LoopbackHttpServer server(Behaviour::Answer, kOkReply);
    const std::string port = std::to_string(server.Port());
    const std::string url = "http://" + std::string(kSlowHost) + ":" + port + "/s";
    // Read before the call, since the look-up may end at any time after it.
    const int done = s_slowLookupsDone.load();
    Stopwatch clock;
    const HttpResult result = HttpClient::Get(url, kHttpGet);
    const long long elapsedMs = clock.ElapsedMs();
    ExpectFailure(result, "Timed out finding server " + std::string(kSlowHost) + ":" + port);
    EXPECT_GE(elapsedMs, kTimeoutMs);
    EXPECT_LT(elapsedMs, 2 * kTimeoutMs);
    // Waits up to 500 * 10 ms = 5 s for the abandoned look-up, which has about 800 ms left, so
    // that it is not still running during the second half of the test.
    for (int wait = 0; wait < 500 && s_slowLookupsDone.load() == done; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(s_slowLookupsDone.load(), done + 1);
    EXPECT_TRUE(server.Requests().empty());

    // Within the time-out the look-up's answer is used.
    ScopedHttpLimits patient(4 * kSlowLookupMs, 65536);
    const HttpResult found = HttpClient::Get(url, kHttpGet);
    EXPECT_TRUE(found.GetSuccess()) << found.GetErrorString();
    ASSERT_EQ(server.Requests().size(), 1u);
    // The Host header keeps the name from the URL and not the address it was found at.
    EXPECT_EQ(server.Requests()[0], "GET /s HTTP/1.0\r\nHost: " + std::string(kSlowHost) + "\r\n\r\n");
}

// Zero is raised to 1 for both limits. Later values show up in DefaultOptions, which therefore
// reads the current limits at the time it is called.
TEST(HttpClient, LimitsAreKeptAboveZero)
{
    ScopedHttpLimits limits(0, 0);
    EXPECT_EQ(HttpClient::GetTimeoutMs(), 1);
    EXPECT_EQ(HttpClient::GetMaxReplyBytes(), 1u);
    HttpClient::SetTimeoutMs(2500);
    HttpClient::SetMaxReplyBytes(3000000);
    const HttpOptions options = HttpClient::DefaultOptions();
    EXPECT_EQ(options.timeoutMs, 2500);
    EXPECT_EQ(options.maxReplyBytes, 3000000u);
    EXPECT_FALSE(options.parseXml);
}

}
}
