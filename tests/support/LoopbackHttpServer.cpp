#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace Tovu {

namespace {

constexpr size_t kMaxRequestBytes = 16 * 1024 * 1024;
constexpr long long kReadLimitMs = 5000;

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A TCP socket bound to 127.0.0.1 on a port the system picks; -1 on failure.
int BindLoopback(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Closing with a zero linger time sends a reset instead of an orderly end.
void CloseWithReset(int fd)
{
    linger option{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &option, sizeof(option));
    close(fd);
}

bool WaitReadable(int fd, int timeoutMs)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) > 0;
}

// True once the headers have ended and as many body bytes as their
// Content-Length (0 without one) have arrived.
bool IsComplete(const std::string& request)
{
    const size_t headerEnd = request.find("\r\n\r\n");
    if (headerEnd == std::string::npos)
        return false;
    const std::string name = "\r\nContent-Length: ";
    const size_t pos = request.find(name);
    size_t length = 0;
    if (pos != std::string::npos && pos < headerEnd)
        length = std::strtoul(request.c_str() + pos + name.size(), nullptr, 10);
    return request.size() - (headerEnd + 4) >= length;
}

}

LoopbackHttpServer::LoopbackHttpServer(Behaviour behaviour, const std::string& reply)
    : m_behaviour(behaviour), m_reply(reply)
{
    m_listener = BindLoopback(m_port);
    if (m_listener >= 0 && listen(m_listener, 16) != 0) {
        close(m_listener);
        m_listener = -1;
    }
    if (m_listener < 0)
        return;
    m_stopAtMs = NowMs() + kLifetimeMs;
    m_thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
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
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_requests;
}

bool LoopbackHttpServer::WaitForRequests(size_t count)
{
    for (int i = 0; i < 500; ++i) {
        if (Requests().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool LoopbackHttpServer::ShouldStop() const
{
    return m_isStopping.load() || NowMs() >= m_stopAtMs;
}

void LoopbackHttpServer::Run()
{
    constexpr int kMaxConnections = 64;
    int served = 0;
    while (!ShouldStop() && served < kMaxConnections) {
        if (!WaitReadable(m_listener, 20))
            continue;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        ++served;
        Serve(connection);
    }
    for (int connection : m_heldConnections)
        close(connection);
    m_heldConnections.clear();
}

void LoopbackHttpServer::Serve(int connection)
{
    // A client that stops reading must not hold the server thread for long.
    timeval sendLimit{2, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));

    if (m_behaviour == Behaviour::CloseBeforeReading) {
        // The end of our side reaches the client first; closing with its
        // bytes unread then resets the connection while it is still sending.
        shutdown(connection, SHUT_WR);
        WaitReadable(connection, static_cast<int>(kReadLimitMs));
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
        m_heldConnections.push_back(connection);
        return;
    case Behaviour::AnswerOnRelease:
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
    std::string request;
    std::vector<char> buffer(65536);
    const long long giveUpAtMs = NowMs() + kReadLimitMs;
    while (!ShouldStop() && NowMs() < giveUpAtMs && request.size() < kMaxRequestBytes) {
        if (!WaitReadable(connection, 20))
            continue;
        const ssize_t count = recv(connection, buffer.data(), buffer.size(), 0);
        if (count <= 0)
            break;
        request.append(buffer.data(), static_cast<size_t>(count));
        if (IsComplete(request))
            break;
    }
    return request;
}

bool LoopbackHttpServer::SendAll(int connection, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size() && !ShouldStop()) {
        const ssize_t count = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return sent == bytes.size();
}

RefusingPort::RefusingPort()
{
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
    if (!isQueueFull) {
        m_isReady = true;
        return;
    }
    m_filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_filler < 0)
        return;
    sockaddr_in address = LoopbackAddress(m_port);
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
