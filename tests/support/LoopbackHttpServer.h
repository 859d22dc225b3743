#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tovu {

// A small HTTP server on 127.0.0.1 for the client's tests, on a port the
// system picks. One thread accepts and serves connections one after the
// other, each the same way; it records the bytes of each request it read.
// Every loop is bounded: the server stops by itself after kLifetimeMs, and
// at the latest when the object goes.
class LoopbackHttpServer {
public:
    enum class Behaviour {
        Answer,           // reads the request, sends the reply bytes, closes
        AnswerOnRelease,  // as Answer, once Release has been called
        Silent,           // reads the request and never answers
        ResetAfterReply,  // sends the reply bytes, then resets the connection
        // Ends its side at once, as a server that gives up on a request
        // does, and drops the connection (a reset) when bytes arrive.
        CloseBeforeReading,
    };

    static constexpr int kLifetimeMs = 20000;

    explicit LoopbackHttpServer(Behaviour behaviour, const std::string& reply = std::string());
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsListening() const { return m_listener >= 0; }
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path) const;

    // The requests read so far, one per connection in the order served.
    std::vector<std::string> Requests();
    // Waits up to 5 s until count requests have been read.
    bool WaitForRequests(size_t count);
    void Release() { m_isReleased.store(true); }

private:
    void Run();
    void Serve(int connection);
    std::string ReadRequest(int connection);
    bool SendAll(int connection, const std::string& bytes);
    bool ShouldStop() const;

    Behaviour m_behaviour;
    std::string m_reply;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_isStopping{false};
    std::atomic<bool> m_isReleased{false};
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<int> m_heldConnections;
    std::thread m_thread;
    long long m_stopAtMs = 0;
};

// A loopback port on which nothing listens: the socket is bound (so no one
// else takes the port while the object lives) but never listens, and every
// connection attempt is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// A loopback listener that never accepts. With a full queue (the default)
// a new connection attempt gets no answer at all, so connecting hangs;
// without, the connection is made but nothing it sends is ever read.
class UnansweredListener {
public:
    explicit UnansweredListener(bool isQueueFull = true);
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;
    bool IsReady() const { return m_isReady; }
    int Port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_port = 0;
    bool m_isReady = false;
};

}
