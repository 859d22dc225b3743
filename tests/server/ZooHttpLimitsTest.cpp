#include "server/http/AddressLimits.h"
#include "server/http/RequestDeadlines.h"

#include "server/protocol/RequestChecks.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/LoopbackSockets.h"
#include "tests/support/NetTestHelpers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace Tovu {

namespace {

// A raw connection to the server, for requests the game's client would
// never send.
class RawConnection {
public:
    explicit RawConnection(int port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = LoopbackAddress(port);
        if (m_fd >= 0 && connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool Send(const std::string& bytes)
    {
        return send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads until the server closes or limitMs pass; closed says which.
    std::string ReadAll(int limitMs, bool& closed)
    {
        std::string reply;
        closed = false;
        const long long end = SteadyNowMs() + limitMs;
        while (SteadyNowMs() < end) {
            if (!WaitReadable(m_fd, static_cast<int>(end - SteadyNowMs())))
                break;
            char buffer[4096];
            const ssize_t count = recv(m_fd, buffer, sizeof(buffer), 0);
            if (count <= 0) {
                closed = true;
                break;
            }
            reply.append(buffer, static_cast<size_t>(count));
        }
        return reply;
    }

private:
    int m_fd = -1;
};

std::string PostHeaders(size_t contentLength)
{
    return "POST /tovu-kolbrin/tkn-online.pl HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(contentLength) + "\r\n\r\n";
}

class ZooHttpLimits : public ServerFixture {
protected:
    // The request's start is sent, then a byte a tenth of a second, well
    // within the idle time-out of 5 s: the server must close the connection
    // soon after the request's time limit of 1 s.
    void ExpectCutOffWhileDripping(const std::string& start)
    {
        ZooHttpServer::Options options;
        options.idleTimeoutSeconds = 5;
        options.requestSeconds = 1;
        StartServer(options);
        RawConnection connection(m_server->Port());
        ASSERT_TRUE(connection.Send(start));
        const Stopwatch clock;
        bool closed = false;
        for (int i = 0; i < 40 && !closed; ++i) {
            connection.Send("a");
            connection.ReadAll(100, closed);
        }
        EXPECT_TRUE(closed);
        EXPECT_LT(clock.ElapsedMs(), 3500);
    }
};

sockaddr_in V4(const char* text)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, text, &address.sin_addr);
    return address;
}

sockaddr_in6 V6(const char* text)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    inet_pton(AF_INET6, text, &address.sin6_addr);
    return address;
}

}

TEST(AddressLimits, LoopbackAddressesAreTold)
{
    struct Case {
        const char* text;
        bool isV6;
        bool isLoopback;
    };
    const Case cases[] = {
        {"127.0.0.1", false, true},       {"127.255.1.2", false, true}, {"128.0.0.1", false, false},
        {"10.0.0.1", false, false},       {"::1", true, true},          {"::ffff:127.0.0.1", true, true},
        {"::ffff:10.0.0.1", true, false}, {"2001:db8::1", true, false},
    };
    for (const Case& c : cases) {
        if (c.isV6) {
            const sockaddr_in6 address = V6(c.text);
            EXPECT_EQ(IsLoopbackAddress(reinterpret_cast<const sockaddr*>(&address)), c.isLoopback) << c.text;
            EXPECT_EQ(AddressKey(reinterpret_cast<const sockaddr*>(&address)), c.text);
        } else {
            const sockaddr_in address = V4(c.text);
            EXPECT_EQ(IsLoopbackAddress(reinterpret_cast<const sockaddr*>(&address)), c.isLoopback) << c.text;
            EXPECT_EQ(AddressKey(reinterpret_cast<const sockaddr*>(&address)), c.text);
        }
    }
    EXPECT_FALSE(IsLoopbackAddress(nullptr));
}

TEST(AddressLimits, AnAddressHoldsSoManyConnectionsAndRequestsAtItsRate)
{
    AddressLimits::Bounds bounds;
    bounds.connectionsPerAddress = 2;
    bounds.requestsPerSecond = 2.0;
    bounds.requestBurst = 3.0;
    AddressLimits limits(bounds);
    EXPECT_TRUE(limits.MayConnect("a"));
    limits.AddConnection("a");
    limits.AddConnection("a");
    EXPECT_FALSE(limits.MayConnect("a"));
    EXPECT_TRUE(limits.MayConnect("b"));
    limits.EndConnection("a");
    EXPECT_TRUE(limits.MayConnect("a"));

    const AddressLimits::Clock::time_point start{};
    EXPECT_TRUE(limits.TakeRequest("a", start));
    EXPECT_TRUE(limits.TakeRequest("a", start));
    EXPECT_TRUE(limits.TakeRequest("a", start));
    EXPECT_FALSE(limits.TakeRequest("a", start));
    EXPECT_TRUE(limits.TakeRequest("b", start));
    // Half a second at two a second brings one request back, and no more.
    const auto later = start + std::chrono::milliseconds(500);
    EXPECT_TRUE(limits.TakeRequest("a", later));
    EXPECT_FALSE(limits.TakeRequest("a", later));
    // A long pause fills the burst again, never beyond it.
    const auto muchLater = start + std::chrono::seconds(60);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limits.TakeRequest("a", muchLater));
    EXPECT_FALSE(limits.TakeRequest("a", muchLater));
}

// Only a request still arriving past its time is cut off: one answered
// (its reply going out) is not, and one ended starts the time anew for the
// next request on its connection.
TEST(RequestDeadlines, CutsOffOnlyTheRequestsArrivingPastTheirTime)
{
    // Not started: the test's clock alone decides.
    RequestDeadlines deadlines(std::chrono::seconds(10));
    const RequestDeadlines::Clock::time_point start{};
    int pairs[3][2];
    for (auto& pair : pairs)
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair));
    const int arriving = 0, answered = 1, ended = 2;
    for (int i = 0; i < 3; ++i)
        deadlines.Track(&pairs[i], pairs[i][0], start);
    deadlines.Answered(&pairs[answered]);
    deadlines.Ended(&pairs[ended], start + std::chrono::seconds(8));
    EXPECT_EQ(0, deadlines.CutOff(start + std::chrono::seconds(10)));
    EXPECT_EQ(1, deadlines.CutOff(start + std::chrono::seconds(11)));
    // The cut one's peer reads its end; the others' stay open.
    char byte = 0;
    EXPECT_EQ(0, recv(pairs[arriving][1], &byte, 1, MSG_DONTWAIT));
    EXPECT_EQ(-1, recv(pairs[answered][1], &byte, 1, MSG_DONTWAIT));
    EXPECT_EQ(-1, recv(pairs[ended][1], &byte, 1, MSG_DONTWAIT));
    EXPECT_EQ(1, deadlines.CutOff(start + std::chrono::seconds(19)));
    EXPECT_EQ(0, recv(pairs[ended][1], &byte, 1, MSG_DONTWAIT));
    deadlines.Forget(&pairs[arriving]);
    deadlines.Forget(&pairs[answered]);
    deadlines.Forget(&pairs[ended]);
    EXPECT_EQ(0, deadlines.CutOff(start + std::chrono::hours(1)));
    for (auto& pair : pairs) {
        close(pair[0]);
        close(pair[1]);
    }
}

TEST_F(ZooHttpLimits, ABodyLargerThanAZooIsRefusedFromItsContentLengthUnread)
{
    RawConnection connection(m_server->Port());
    ASSERT_TRUE(connection.IsOpen());
    // Headers only: the answer must come without the body ever being sent.
    ASSERT_TRUE(connection.Send(PostHeaders(kMaxBodyBytes + 1)));
    bool closed = false;
    const std::string reply = connection.ReadAll(5000, closed);
    EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 413") << reply;
    EXPECT_NE(reply.find("the request is larger than a zoo may be"), std::string::npos) << reply;
    EXPECT_TRUE(closed);
}

TEST_F(ZooHttpLimits, APostWithoutContentLengthIsRefused)
{
    RawConnection connection(m_server->Port());
    ASSERT_TRUE(connection.Send("POST /tkn-online.pl HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n"
                                "6\r\ntask=1\r\n0\r\n\r\n"));
    bool closed = false;
    const std::string reply = connection.ReadAll(5000, closed);
    EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 411") << reply;
}

// A chunked body beside a small Content-Length would be read far past the
// bytes reserved for it, so a POST in chunks is refused whatever its
// Content-Length says, and nothing of its body is stored.
TEST_F(ZooHttpLimits, AChunkedPostIsRefusedThoughItNamesAContentLength)
{
    const std::string body = "task=2&playername=Chunked";
    char size[16];
    std::snprintf(size, sizeof(size), "%zx", body.size());
    RawConnection connection(m_server->Port());
    ASSERT_TRUE(connection.Send("POST /tkn-online.pl HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: 1\r\n"
                                "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n"));
    bool closed = false;
    const std::string reply = connection.ReadAll(5000, closed);
    EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 411") << reply;
    EXPECT_EQ(reply.find("<id>"), std::string::npos) << reply;
}

TEST_F(ZooHttpLimits, BodiesBeyondTheServersBudgetWaitTheirTurn)
{
    ZooHttpServer::Options options;
    options.bodyBudgetBytes = 1000;
    StartServer(options);
    RawConnection holder(m_server->Port());
    // The first body's 800 bytes are held while it is read...
    ASSERT_TRUE(holder.Send(PostHeaders(800) + "task=1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // ... so a second of 800 does not fit beside it.
    const ServerAnswer refused = Exchange(Game().UploadLevel(1, std::string(780, 'x')), kHttpPost);
    EXPECT_EQ(refused.status, 503) << refused.body;
    // Small requests go on meanwhile.
    EXPECT_EQ(Exchange(Game().List()).status, 200);
}

TEST_F(ZooHttpLimits, AnIdleClientIsClosedAndHoldsUpNoOther)
{
    ZooHttpServer::Options options;
    options.idleTimeoutSeconds = 1;
    StartServer(options);
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<RawConnection>(m_server->Port()));
        ASSERT_TRUE(idle.back()->Send("GET /tkn-online.pl?task=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    const Stopwatch clock;
    EXPECT_EQ(Exchange(Game().List()).status, 200);
    EXPECT_LT(clock.ElapsedMs(), 900);
    for (auto& connection : idle) {
        bool closed = false;
        connection->ReadAll(5000, closed);
        EXPECT_TRUE(closed);
    }
}

TEST_F(ZooHttpLimits, ADrippingUploadIsCutOffAtTheRequestsTimeLimit)
{
    ExpectCutOffWhileDripping(PostHeaders(1000) + "task=3&level=");
}

// Headers that drip in, a byte well within the idle time-out each, are cut
// off at the request's time limit as a dripping body is: they would hold
// their connection for as long as the headers may grow.
TEST_F(ZooHttpLimits, DrippingHeadersAreCutOffAtTheRequestsTimeLimit)
{
    ExpectCutOffWhileDripping("GET /tkn-online.pl?task=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
}

TEST_F(ZooHttpLimits, LoopbackClientsAreNotLimitedPerAddress)
{
    ZooHttpServer::Options options;
    options.limits.connectionsPerAddress = 2;
    options.limits.requestsPerSecond = 0.001;
    options.limits.requestBurst = 1;
    StartServer(options);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 6; ++i) {
        held.push_back(std::make_unique<RawConnection>(m_server->Port()));
        ASSERT_TRUE(held.back()->Send("GET /tkn-online.pl?task=1 HTTP/1.1\r\n"));
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Exchange(Game().List()).status, 200) << i;
}

}
