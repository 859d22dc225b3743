/*
 * Opens TCP sockets on the loopback address and carries HTTP requests and replies over them.
 * AcceptConnections passes each accepted descriptor to a callback, which can collect the request
 * with ReadHttpRequest and answer with SendAllBytes. The reading and accepting loops wait in 20 ms
 * slices, so a change in shouldStop is noticed soon even when no data comes.
 */
#include "tests/support/LoopbackSockets.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace Tovu {

long long SteadyNowMs()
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

int BindLoopback(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Port 0 lets the system choose; getsockname then overwrites address with the chosen port. On
    // failure the caller's port stays unchanged.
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

int ListenLoopback(int& port, int backlog)
{
    const int fd = BindLoopback(port);
    if (fd >= 0 && listen(fd, backlog) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void CloseWithReset(int fd)
{
    linger option{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &option, sizeof(option));
    close(fd);
}

bool WaitReadable(int fd, int timeoutMs)
{
    // A hang-up or socket error also counts as readable, so the following recv reports it. A
    // failed poll looks the same as a time-out.
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) > 0;
}

void LimitSendTime(int connection)
{
    // The two seconds apply to each send call, not to a whole reply.
    timeval sendLimit{2, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
}

size_t HttpHeaderEnd(const std::string& request)
{
    return request.find("\r\n\r\n");
}

size_t HttpContentLength(const std::string& request, size_t headerEnd)
{
    // The leading line break ties the match to the start of a header line. The spelling must match
    // exactly, including case and the single space.
    const std::string name = "\r\nContent-Length: ";
    const size_t pos = request.find(name);
    // A match beyond the header end is body text and doesn't count.
    if (pos == std::string::npos || pos > headerEnd)
        return 0;
    return std::strtoul(request.c_str() + pos + name.size(), nullptr, 10);
}

bool IsHttpRequestComplete(const std::string& request)
{
    const size_t end = HttpHeaderEnd(request);
    // The 4 skips the blank line's "\r\n\r\n". With end at 34, a size of 41 and a Content-Length
    // of 5, only 41 - 38 = 3 body bytes are there, so reading goes on.
    return end != std::string::npos && request.size() - (end + 4) >= HttpContentLength(request, end);
}

std::string ReadHttpRequest(int connection, size_t maxBytes, const std::function<bool()>& shouldStop)
{
    std::string request;
    std::vector<char> buffer(65536);
    const long long giveUpAtMs = SteadyNowMs() + kHttpReadLimitMs;
    while (!shouldStop() && SteadyNowMs() < giveUpAtMs && request.size() < maxBytes) {
        if (!WaitReadable(connection, 20))
            continue;
        const ssize_t count = recv(connection, buffer.data(), buffer.size(), 0);
        // The peer closed or the read failed; the caller gets whatever arrived, possibly an
        // incomplete request.
        if (count <= 0)
            break;
        request.append(buffer.data(), static_cast<size_t>(count));
        if (IsHttpRequestComplete(request))
            break;
    }
    return request;
}

bool SendAllBytes(int connection, const std::string& bytes, const std::function<bool()>& shouldStop)
{
    size_t sent = 0;
    while (sent < bytes.size() && !shouldStop()) {
        // send may take only part of the bytes, hence the offset. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t count = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return sent == bytes.size();
}

void AcceptConnections(int listener, int maxConnections, const std::function<bool()>& shouldStop,
                       const std::function<void(int)>& serve)
{
    int accepted = 0;
    while (!shouldStop() && accepted < maxConnections) {
        if (!WaitReadable(listener, 20))
            continue;
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Failed accepts don't use up the limit. serve runs on this thread, so the next connection
        // waits until it returns, and closing the descriptor is left to it.
        ++accepted;
        serve(connection);
    }
}

}
