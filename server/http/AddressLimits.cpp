/*
 * Counts each address's open connections and meters its requests, both under the text that
 * AddressKey makes of the address. A caller asks MayConnect, then pairs each AddConnection with
 * one EndConnection, and asks TakeRequest per request. These methods do not look for loopback
 * themselves; the caller tests IsLoopbackAddress. One mutex guards both maps.
 */
#include "server/http/AddressLimits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace Tovu {

namespace {

constexpr size_t kPruneAbove = 4096;

}

bool IsLoopbackAddress(const sockaddr* address)
{
    if (!address)
        return false;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        if (IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr))
            return true;
        // A mapped address keeps its IPv4 octets in bytes 12 to 15.
        return IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr) && v6->sin6_addr.s6_addr[12] == 127;
    }
    return false;
}

std::string AddressKey(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address && address->sa_family == AF_INET &&
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof(text)))
        return text;
    if (address && address->sa_family == AF_INET6 &&
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof(text)))
        return text;
    return std::string();
}

bool AddressLimits::MayConnect(const std::string& key)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_connections.find(key);
    return found == m_connections.end() ? m_bounds.connectionsPerAddress > 0
                                        : found->second < m_bounds.connectionsPerAddress;
}

void AddressLimits::AddConnection(const std::string& key)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_connections[key];
}

void AddressLimits::EndConnection(const std::string& key)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_connections.find(key);
    if (found == m_connections.end())
        return;
    // Erasing at zero keeps only addresses with open connections in the map.
    if (--found->second == 0)
        m_connections.erase(found);
}

bool AddressLimits::TakeRequest(const std::string& key, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto found = m_buckets.find(key);
    if (found == m_buckets.end()) {
        // Must come before the insertion: a new bucket is full, so the sweep could erase it.
        Prune(now);
        found = m_buckets.emplace(key, Bucket{m_bounds.requestBurst, now}).first;
    }
    Bucket& bucket = found->second;
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    // A time older than the last update adds nothing and does not move the clock back, so no
    // interval is credited twice.
    if (seconds > 0) {
        bucket.tokens = std::min(m_bounds.requestBurst, bucket.tokens + seconds * m_bounds.requestsPerSecond);
        bucket.updated = now;
    }
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

size_t AddressLimits::TrackedAddresses()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_buckets.size();
}

void AddressLimits::Prune(Clock::time_point now)
{
    if (m_buckets.size() < kPruneAbove)
        return;
    // With a burst of 30 and 2 per second this is 15 seconds. A refilled bucket equals a new one,
    // so dropping it changes no answer.
    const double fillSeconds = m_bounds.requestBurst / m_bounds.requestsPerSecond;
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        const double idle = std::chrono::duration<double>(now - it->second.updated).count();
        if (it->second.tokens + idle * m_bounds.requestsPerSecond >= m_bounds.requestBurst ||
            idle > fillSeconds)
            it = m_buckets.erase(it);
        else
            ++it;
    }
}

}
