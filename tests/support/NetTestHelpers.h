#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/core/Thread.h"
#include "foundation/net/HttpClient.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace Tovu {

// Sets the client's default limits for one scope (short time-outs keep the
// fault tests fast) and puts the old ones back afterwards.
class ScopedHttpLimits {
public:
    ScopedHttpLimits(int timeoutMs, size_t maxReplyBytes)
        : m_timeoutMs(HttpClient::GetTimeoutMs()), m_maxReplyBytes(HttpClient::GetMaxReplyBytes())
    {
        HttpClient::SetTimeoutMs(timeoutMs);
        HttpClient::SetMaxReplyBytes(maxReplyBytes);
    }
    ~ScopedHttpLimits()
    {
        HttpClient::SetTimeoutMs(m_timeoutMs);
        HttpClient::SetMaxReplyBytes(m_maxReplyBytes);
    }
    ScopedHttpLimits(const ScopedHttpLimits&) = delete;
    ScopedHttpLimits& operator=(const ScopedHttpLimits&) = delete;

private:
    int m_timeoutMs;
    size_t m_maxReplyBytes;
};

// Polls done every 2 ms for up to limitMs; its last answer.
template <class Predicate>
bool WaitUntil(Predicate done, int limitMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

inline int RunningThreads()
{
    return Singleton<SingleThreadManager>::Instance()->GetNumThreads();
}

// Milliseconds since the object was made.
class Stopwatch {
public:
    long long ElapsedMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Sends standard output to a temporary file for one scope; Text() reads
// what was written so far.
class CapturedStdout {
public:
    CapturedStdout()
    {
        char name[] = "/tmp/tovu-stdout-XXXXXX";
        const int fd = mkstemp(name);
        m_path = name;
        std::fflush(stdout);
        m_savedFd = dup(fileno(stdout));
        dup2(fd, fileno(stdout));
        close(fd);
    }
    ~CapturedStdout()
    {
        std::fflush(stdout);
        dup2(m_savedFd, fileno(stdout));
        close(m_savedFd);
        std::remove(m_path.c_str());
    }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    std::string Text() const
    {
        std::fflush(stdout);
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
    int m_savedFd = -1;
};

}
