/*
 * Runs one thread that wakes about every 100 ms and shuts down the sockets whose request has been
 * arriving for longer than the limit. Track enters a connection, Answered and Ended switch its
 * timing off and on again, and Forget drops it. One mutex guards the map and the stop flag.
 */
#include "server/http/RequestDeadlines.h"

#include <sys/socket.h>

namespace Tovu {

RequestDeadlines::~RequestDeadlines()
{
    Stop();
}

void RequestDeadlines::Start()
{
    // Assigning to a std::thread that is still joinable ends the program, so an earlier watch is
    // joined first.
    Stop();
    std::lock_guard<std::mutex> guard(m_mutex);
    m_isStopping = false;
    m_thread = std::thread([this] { Watch(); });
}

void RequestDeadlines::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_isStopping = true;
    }
    m_stopped.notify_all();
    // Joined without the lock, since Watch needs the mutex to see the flag and return.
    if (m_thread.joinable())
        m_thread.join();
}

void RequestDeadlines::Track(const void* connection, int socket, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_connections[connection] = Watched{socket, true, now};
}

void RequestDeadlines::Answered(const void* connection)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_connections.find(connection);
    if (found != m_connections.end())
        found->second.isArriving = false;
}

void RequestDeadlines::Ended(const void* connection, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_connections.find(connection);
    if (found != m_connections.end()) {
        found->second.isArriving = true;
        found->second.since = now;
    }
}

void RequestDeadlines::Forget(const void* connection)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_connections.erase(connection);
}

int RequestDeadlines::CutOff(Clock::time_point now)
{
    // Under the lock: a socket is forgotten before it is closed, so the one
    // shut down here is still the connection's and no other's.
    std::lock_guard<std::mutex> guard(m_mutex);
    int count = 0;
    for (auto& entry : m_connections) {
        Watched& watched = entry.second;
        // With a limit of 60 s, a request exactly 60 s old stays.
        if (!watched.isArriving || now - watched.since <= m_limit)
            continue;
        shutdown(watched.socket, SHUT_RDWR);
        // Keeps the next round from counting this connection again.
        watched.isArriving = false;
        ++count;
    }
    return count;
}

void RequestDeadlines::Watch()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    while (!m_isStopping) {
        m_stopped.wait_for(guard, std::chrono::milliseconds(100));
        if (m_isStopping)
            break;
        // CutOff takes the same mutex, which is not recursive.
        guard.unlock();
        CutOff(Clock::now());
        guard.lock();
    }
}

}
