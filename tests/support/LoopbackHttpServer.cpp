/*
 * Serves HTTP on the loopback address for tests, from a thread the constructor starts, and offers
 * two ports where a client gets no answer. Each connection goes from the accept loop to Serve,
 * which stores the request under the mutex before it replies; a client that has its reply can
 * therefore count on the request being listed. A shared stop check, made of a flag and a deadline,
 * is handed to the accept, read and send helpers.
 */
#include "tests/support/LoopbackHttpServer.h"

#include "tests/support/LoopbackSockets.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace Tovu {

namespace {

constexpr size_t kMaxRequestBytes = 16 * 1024 * 1024;

}

LoopbackHttpServer::LoopbackHttpServer(Behaviour behaviour, const std::string& reply)
    : m_behaviour(behaviour), m_reply(reply)
{
    m_listener = ListenLoopback(m_port, 16);
    if (m_listener < 0)
        return;
    // Set before the thread starts, because the thread's stop check reads it without a lock.
    m_stopAtMs = SteadyNowMs() + kLifetimeMs;
    m_thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The order matters: the flag lets the thread finish, the join waits for it, and only then is
    // the listener it accepts on closed. When listening failed there is no thread to join.
    m_isStopping.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttpServer::Requests()
{
    // The copy is made while the lock is held, so the caller's list stays unchanged as more
    // requests arrive.
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_requests;
}

bool LoopbackHttpServer::WaitForRequests(size_t count)
{
    // Polls 500 times with 10 ms pauses, so it gives up after about five seconds; a count of 0
    // succeeds at once.
    for (int i = 0; i < 500; ++i) {
        if (Requests().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool LoopbackHttpServer::ShouldStop() const
{
    return m_isStopping.load() || SteadyNowMs() >= m_stopAtMs;
}

void LoopbackHttpServer::Run()
{
    constexpr int kMaxConnections = 64;
    AcceptConnections(
        m_listener, kMaxConnections, [this] { return ShouldStop(); }, [this](int connection) { Serve(connection); });
    for (int connection : m_heldConnections)
        close(connection);
    m_heldConnections.clear();
}

void LoopbackHttpServer::Serve(int connection)
{
    LimitSendTime(connection);

    if (m_behaviour == Behaviour::CloseBeforeReading) {
        // The end of our side reaches the client first; closing with its
        // bytes unread then resets the connection while it is still sending.
        shutdown(connection, SHUT_WR);
        WaitReadable(connection, kHttpReadLimitMs);
        close(connection);
        return;
    }

    const std::string request = ReadRequest(connection);
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.push_back(request);
    }
    switch (m_behaviour) {
    case Behaviour::Silent:
        // Stays open without a reply until Run closes it after the accept loop.
        m_heldConnections.push_back(connection);
        return;
    case Behaviour::AnswerOnRelease:
        // Stopping ends this wait too; otherwise the destructor's join would hang on a test that
        // never releases the reply.
        while (!m_isReleased.load() && !ShouldStop())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        SendAll(connection, m_reply);
        close(connection);
        return;
    case Behaviour::ResetAfterReply:
        SendAll(connection, m_reply);
        CloseWithReset(connection);
        return;
    default:
        SendAll(connection, m_reply);
        close(connection);
        return;
    }
}

std::string LoopbackHttpServer::ReadRequest(int connection)
{
    return ReadHttpRequest(connection, kMaxRequestBytes, [this] { return ShouldStop(); });
}

bool LoopbackHttpServer::SendAll(int connection, const std::string& bytes)
{
    return SendAllBytes(connection, bytes, [this] { return ShouldStop(); });
}

RefusingPort::RefusingPort()
{
    // Bound but never listening: the port stays taken, and connection attempts to it are refused.
    m_socket = BindLoopback(m_port);
}

RefusingPort::~RefusingPort()
{
    if (m_socket >= 0)
        close(m_socket);
}

UnansweredListener::UnansweredListener(bool isQueueFull)
{
    // With a backlog of 0 the queue holds one connection; the filler takes
    // that place and is never accepted, so later attempts go unanswered.
    m_listener = BindLoopback(m_port);
    if (m_listener < 0 || listen(m_listener, isQueueFull ? 0 : 4) != 0)
        return;
    // Here the system completes connections into the queue, but nothing accepts them or replies.
    if (!isQueueFull) {
        m_isReady = true;
        return;
    }
    m_filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_filler < 0)
        return;
    sockaddr_in address = LoopbackAddress(m_port);
    // Ready only once the filler has connected and so holds the queue's place.
    m_isReady = connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

UnansweredListener::~UnansweredListener()
{
    if (m_filler >= 0)
        close(m_filler);
    if (m_listener >= 0)
        close(m_listener);
}

}
