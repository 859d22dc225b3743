#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Tovu {

// Cuts off the connections whose request has been arriving for longer than
// its time limit, headers included: libmicrohttpd times out only a
// connection that sends nothing, so headers that drip in a byte at a time
// would hold theirs for as long as they may grow. A request is timed from
// its connection's start or its predecessor's end up to its answer; a
// connection over time has its socket shut down, which its polling thread
// then closes. Safe on several threads.
class RequestDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    explicit RequestDeadlines(std::chrono::seconds limit) : m_limit(limit) {}
    ~RequestDeadlines();
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;

    // Starts the watch, looking every tenth of a second.
    void Start();
    void Stop();

    // A connection's socket, from its start until Forget: the next request
    // on it is being received.
    void Track(const void* connection, int socket, Clock::time_point now = Clock::now());
    // Its request is answered: its reply goes out on the idle time-out's
    // watch alone.
    void Answered(const void* connection);
    // Its request ended: the next one on it begins arriving.
    void Ended(const void* connection, Clock::time_point now = Clock::now());
    // Before its socket is closed.
    void Forget(const void* connection);

    // Shuts down the sockets of the requests arriving since before now
    // less the limit; how many.
    int CutOff(Clock::time_point now);

private:
    struct Watched {
        int socket = -1;
        bool isArriving = true;
        Clock::time_point since;
    };
    void Watch();

    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::map<const void*, Watched> m_connections;
    const std::chrono::seconds m_limit;
    bool m_isStopping = false;
    std::thread m_thread;
};

}
