#include "foundation/net/HttpClient.h"

#include "foundation/core/StringUtils.h"
#include "foundation/net/HttpReply.h"
#include "foundation/net/Url.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Tovu {

namespace {

using Clock = std::chrono::steady_clock;

class Deadline {
public:
    explicit Deadline(int timeoutMs) : m_end(Clock::now() + std::chrono::milliseconds(timeoutMs)) {}

    bool IsPast() const { return Clock::now() >= m_end; }
    Clock::time_point End() const { return m_end; }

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

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

// A name look-up on a thread of its own, shared by that thread and the
// exchange that waits for it. getaddrinfo cannot be interrupted: an exchange
// whose deadline passes leaves the look-up behind, and the thread frees its
// answer when the resolver's own time-outs end it.
struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool isFinished = false;
    bool isAbandoned = false;
    std::string host;
    std::string service;
    addrinfo hints{};
    int status = EAI_FAIL;
    addrinfo* found = nullptr;
};

void* RunLookup(void* argument)
{
    const std::unique_ptr<std::shared_ptr<Lookup>> held(static_cast<std::shared_ptr<Lookup>*>(argument));
    Lookup& lookup = **held;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(lookup.host.c_str(), lookup.service.c_str(), &lookup.hints, &found);
    std::lock_guard<std::mutex> guard(lookup.mutex);
    if (lookup.isAbandoned) {
        if (status == 0 && found)
            freeaddrinfo(found);
    } else {
        lookup.status = status;
        lookup.found = found;
    }
    lookup.isFinished = true;
    lookup.finished.notify_all();
    return nullptr;
}

enum class Found { Yes, No, TimedOut };

// The addresses of host, looked up within the deadline. A numeric address
// needs no resolver and is taken at once; a name is looked up on a detached
// thread while this one waits no longer than the deadline. getaddrinfo is
// safe on several threads at once, unlike the older look-up that keeps its
// answer in static storage.
Found LookUp(const std::string& host, int port, const Deadline& deadline, AddressList& addresses)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    const std::string service = ToString(port);
    addrinfo* found = nullptr;
    const int numeric = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (numeric != EAI_NONAME) {
        addresses.reset(numeric == 0 ? found : nullptr);
        return addresses ? Found::Yes : Found::No;
    }

    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    lookup->service = service;
    lookup->hints = hints;
    lookup->hints.ai_flags = AI_NUMERICSERV;
    auto* held = new std::shared_ptr<Lookup>(lookup);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int failure = pthread_create(&thread, &attributes, &RunLookup, held);
    pthread_attr_destroy(&attributes);
    if (failure != 0) {
        // No thread to spare: the look-up runs here, bounded by the
        // resolver's own time-outs only.
        delete held;
        found = nullptr;
        const int status = getaddrinfo(host.c_str(), service.c_str(), &lookup->hints, &found);
        addresses.reset(status == 0 ? found : nullptr);
        return addresses ? Found::Yes : Found::No;
    }

    std::unique_lock<std::mutex> guard(lookup->mutex);
    if (!lookup->finished.wait_until(guard, deadline.End(), [&] { return lookup->isFinished; })) {
        lookup->isAbandoned = true;
        return Found::TimedOut;
    }
    addresses.reset(lookup->status == 0 ? lookup->found : nullptr);
    lookup->found = nullptr;
    return addresses ? Found::Yes : Found::No;
}

// Connects to the first address of host that takes the connection, within
// the exchange's deadline. On failure, message names the step.
bool Connect(const std::string& host, int port, const Deadline& deadline, SocketHandle& connected,
             std::string& message)
{
    AddressList addresses(nullptr, &freeaddrinfo);
    const Found found = LookUp(host, port, deadline, addresses);
    if (found != Found::Yes) {
        message = found == Found::TimedOut ? "Timed out finding server " : "Failed to find server ";
        return false;
    }

    message = "Failed to create socket, connecting to server ";
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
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

// Sends every byte, waiting while the socket's buffer is full, up to the
// exchange's deadline. MSG_NOSIGNAL: a server that closes early gives an error
// here rather than a SIGPIPE that would end the program.
bool SendAll(int fd, const std::string& request, const Deadline& deadline, std::string& message)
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
            const Wait wait = WaitFor(fd, POLLOUT, deadline);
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

// True when url holds a byte that cannot stand in a request line or a
// header: a space, a control byte or DEL. Sent as it is, such a URL could
// end the request line early, split the request or add headers of its own.
bool HasRequestBreakingByte(const std::string& url)
{
    for (const char c : url) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return true;
    }
    return false;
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

// Reads until the server closes the connection, up to the exchange's
// deadline: a server that keeps sending a little at a time cannot hold the
// exchange past it.
bool ReceiveAll(int fd, const HttpOptions& options, const Deadline& deadline, std::string& reply,
                std::string& message)
{
    char buffer[32768];
    for (;;) {
        const Wait wait = WaitFor(fd, POLLIN, deadline);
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
    if (HasRequestBreakingByte(url)) {
        // Not named: the host itself may be the part that is bad.
        result.SetSuccess(false);
        result.SetErrorString("Bad URL.");
        return result;
    }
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

    // One deadline for the whole exchange, from the look-up to the reply's
    // last byte, so that no server holds a request (and the slot of its
    // name) longer than the time-out, however it paces its bytes.
    const Deadline deadline(options.timeoutMs);
    std::string message;
    SocketHandle connection;
    if (!Connect(host, port, deadline, connection, message))
        return fail(message);
    if (!SendAll(connection.Fd(), request, deadline, message))
        return fail(message);
    std::string reply;
    if (!ReceiveAll(connection.Fd(), options, deadline, reply, message))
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
