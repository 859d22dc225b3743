#pragma once
#include <netinet/in.h>

#include <cstddef>
#include <functional>
#include <string>

namespace Tovu {

// Socket plumbing shared by the test servers on 127.0.0.1. Every wait is
// bounded, and the loops also end as soon as shouldStop says so.

// Milliseconds on the steady clock.
long long SteadyNowMs();

sockaddr_in LoopbackAddress(int port);
// A TCP socket bound to 127.0.0.1 on a port the system picks; -1 on failure.
int BindLoopback(int& port);
// As BindLoopback, and listening with the given backlog; -1 on failure.
int ListenLoopback(int& port, int backlog);
// Closing with a zero linger time sends a reset instead of an orderly end.
void CloseWithReset(int fd);
bool WaitReadable(int fd, int timeoutMs);
// A client that stops reading must not hold a server thread for long.
void LimitSendTime(int connection);

// Where the headers end ("\r\n\r\n"), or npos.
size_t HttpHeaderEnd(const std::string& request);
// The Content-Length header's value; 0 without one.
size_t HttpContentLength(const std::string& request, size_t headerEnd);
// True once the headers have ended and as many body bytes as their
// Content-Length have arrived.
bool IsHttpRequestComplete(const std::string& request);

constexpr int kHttpReadLimitMs = 5000;

// Reads one HTTP request, for kHttpReadLimitMs and maxBytes at the most.
std::string ReadHttpRequest(int connection, size_t maxBytes, const std::function<bool()>& shouldStop);
// False when the bytes could not all be sent.
bool SendAllBytes(int connection, const std::string& bytes, const std::function<bool()>& shouldStop);

// Accepts up to maxConnections connections and hands each to serve.
void AcceptConnections(int listener, int maxConnections, const std::function<bool()>& shouldStop,
                       const std::function<void(int)>& serve);

}
