#pragma once
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

struct sockaddr;

namespace Tovu {

// True for an address of this machine's loopback: 127.0.0.0/8, ::1 and
// IPv4-mapped 127.x.
bool IsLoopbackAddress(const sockaddr* address);
// The address without its port, as text; empty for a family not known.
std::string AddressKey(const sockaddr* address);

// What one address may hold of the server: so many connections at once,
// and requests at a steady rate with a burst allowed (a token bucket per
// address). Loopback addresses are never limited. Safe on several threads.
class AddressLimits {
public:
    struct Bounds {
        unsigned connectionsPerAddress = 16;
        double requestsPerSecond = 2.0;
        double requestBurst = 30.0;
    };
    using Clock = std::chrono::steady_clock;

    explicit AddressLimits(const Bounds& bounds) : m_bounds(bounds) {}

    // Whether a new connection from key may be taken; AddConnection and
    // EndConnection count the connections taken.
    bool MayConnect(const std::string& key);
    void AddConnection(const std::string& key);
    void EndConnection(const std::string& key);
    // Whether one more request from key may go now.
    bool TakeRequest(const std::string& key, Clock::time_point now = Clock::now());
    size_t TrackedAddresses();

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    // Drops the buckets that have filled up again, which say nothing any
    // more, once there are many.
    void Prune(Clock::time_point now);

    Bounds m_bounds;
    std::mutex m_mutex;
    std::map<std::string, unsigned> m_connections;
    std::map<std::string, Bucket> m_buckets;
};

}
