#include "foundation/net/HttpClient.h"

#include "foundation/core/StringUtils.h"
#include "foundation/net/HttpReply.h"
#include "foundation/net/Url.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

namespace Tovu {

namespace {

using Clock = std::chrono::steady_clock;

class Deadline {
public:
    explicit Deadline(int timeoutMs) : m_end(Clock::now() + std::chrono::milliseconds(timeoutMs)) {}

    bool IsPast() const { return Clock::now() >= m_end; }

    // Rounded up, so that a wait never spins on a zero time-out before the
    // deadline.
    int RemainingMs() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(m_end - Clock::now()).count();
        return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
    }

private:
    Clock::time_point m_end;
};

// Closes its socket when it goes, on every path out of an exchange.
class SocketHandle {
public:
    explicit SocketHandle(int fd = -1) : m_fd(fd) {}
    ~SocketHandle() { Reset(-1); }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;

    int Fd() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = fd;
    }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

enum class Wait { Ready, TimedOut, Failed };

Wait WaitFor(int fd, short events, const Deadline& deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int count = poll(&entry, 1, deadline.RemainingMs());
        if (count > 0)
            return Wait::Ready;
        if (count == 0) {
            if (deadline.IsPast())
                return Wait::TimedOut;
            continue;
        }
        if (errno != EINTR)
            return Wait::Failed;
    }
}

// Connects to the first address of host that takes the connection; the
// whole attempt shares one time-out. On failure, message names the step.
bool Connect(const std::string& host, int port, int timeoutMs, SocketHandle& connected, std::string& message)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // getaddrinfo is safe on several threads at once, unlike the older
    // look-up that keeps its answer in static storage.
    if (getaddrinfo(host.c_str(), ToString(port).c_str(), &hints, &found) != 0 || !found) {
        message = "Failed to find server ";
        return false;
    }
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);

    const Deadline deadline(timeoutMs);
    message = "Failed to create socket, connecting to server ";
    for (const addrinfo* address = found; address; address = address->ai_next) {
        SocketHandle attempt(socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                    address->ai_protocol));
        if (!attempt.IsValid())
            continue;
        if (connect(attempt.Fd(), address->ai_addr, address->ai_addrlen) != 0) {
            if (errno != EINPROGRESS && errno != EINTR) {
                message = "Failed to connect to server ";
                continue;
            }
            const Wait wait = WaitFor(attempt.Fd(), POLLOUT, deadline);
            if (wait == Wait::TimedOut) {
                message = "Timed out connecting to server ";
                return false;
            }
            int error = 0;
            socklen_t length = sizeof(error);
            if (wait == Wait::Failed || getsockopt(attempt.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
                error != 0) {
                message = "Failed to connect to server ";
                continue;
            }
        }
        connected.Reset(attempt.Release());
        return true;
    }
    return false;
}

// Sends every byte, waiting up to the time-out each time the socket's
// buffer is full. MSG_NOSIGNAL: a server that closes early gives an error
// here rather than a SIGPIPE that would end the program.
bool SendAll(int fd, const std::string& request, int timeoutMs, std::string& message)
{
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t count = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Wait wait = WaitFor(fd, POLLOUT, Deadline(timeoutMs));
            if (wait == Wait::Ready)
                continue;
            message = wait == Wait::TimedOut ? "Timed out sending request to server "
                                             : "Failed to send request to server ";
            return false;
        }
        message = "Failed to send request to server ";
        return false;
    }
    return true;
}

// The request bytes from the URL's host and its path with the query; empty
// for an unknown method.
std::string BuildRequestFrom(const std::string& host, const std::string& path, int method)
{
    if (method == kHttpGet)
        return "GET " + path + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n";
    if (method != kHttpPost)
        return std::string();
    const std::string query = GetQueryFromUrl(path);
    const std::string body = query.empty() ? std::string() : query.substr(1);
    return "POST " + StripQuery(path) + " HTTP/1.0\r\nHost: " + host + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + body;
}

// Reads until the server closes the connection, waiting up to the time-out
// for each piece.
bool ReceiveAll(int fd, const HttpOptions& options, std::string& reply, std::string& message)
{
    char buffer[32768];
    for (;;) {
        const Wait wait = WaitFor(fd, POLLIN, Deadline(options.timeoutMs));
        if (wait != Wait::Ready) {
            message = wait == Wait::TimedOut ? "Timed out waiting for reply from server "
                                             : "Failed to read reply from server ";
            return false;
        }
        const ssize_t count = recv(fd, buffer, sizeof(buffer), 0);
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            message = "Failed to read reply from server ";
            return false;
        }
        if (static_cast<size_t>(count) > options.maxReplyBytes - reply.size()) {
            message = "Reply larger than " + std::to_string(options.maxReplyBytes) + " bytes from server ";
            return false;
        }
        reply.append(buffer, static_cast<size_t>(count));
    }
}

}

HttpResult HttpClient::Get(const std::string& url, int method)
{
    return Get(url, method, DefaultOptions());
}

HttpResult HttpClient::Get(const std::string& url, int method, const HttpOptions& options)
{
    const std::string host = GetServerFromUrl(url);
    const int port = GetPortFromUrl(url);
    HttpResult result;
    auto fail = [&](const std::string& message) {
        result.SetSuccess(false);
        result.SetErrorString(message + host + ":" + ToString(port));
        return result;
    };

    // Taken apart once: an upload's URL can be megabytes long.
    const std::string request = BuildRequestFrom(host, GetPathFromUrl(url), method);
    if (request.empty())
        return fail("Unknown request method for server ");
    // An empty name would make the look-up answer with this machine.
    if (host.empty() || port < 1 || port > 65535)
        return fail("Failed to find server ");

    std::string message;
    SocketHandle connection;
    if (!Connect(host, port, options.timeoutMs, connection, message))
        return fail(message);
    if (!SendAll(connection.Fd(), request, options.timeoutMs, message))
        return fail(message);
    std::string reply;
    if (!ReceiveAll(connection.Fd(), options, reply, message))
        return fail(message);
    connection.Reset(-1);

    XmlNode xml;
    std::string problem;
    if (!CheckHttpReply(reply, options.parseXml, xml, problem))
        return fail(problem + " from server ");
    result.SetString(reply);
    result.SetXml(xml);
    result.SetSuccess(true);
    return result;
}

void HttpClient::SetTimeoutMs(int timeoutMs)
{
    s_timeoutMs.store(timeoutMs < 1 ? 1 : timeoutMs);
}

void HttpClient::SetMaxReplyBytes(size_t maxReplyBytes)
{
    s_maxReplyBytes.store(maxReplyBytes < 1 ? 1 : maxReplyBytes);
}

HttpOptions HttpClient::DefaultOptions()
{
    HttpOptions options;
    options.timeoutMs = GetTimeoutMs();
    options.maxReplyBytes = GetMaxReplyBytes();
    return options;
}

}
