#pragma once
#include "server/http/AddressLimits.h"
#include "server/http/RequestDeadlines.h"

#include <atomic>
#include <cstddef>
#include <string>

struct MHD_Daemon;
struct MHD_Connection;

namespace Tovu {

class ZooStore;

// The zoo server's HTTP side, on libmicrohttpd: a pool of threads that
// each poll their share of the connections, so a slow or idle client holds
// a connection and no thread, and is closed after the idle time-out. It
// answers GET and POST at any path ending "tkn-online.pl" through
// AnswerZooRequest, refuses a POST body larger than the bounds from its
// Content-Length before reading it, and limits every address but the
// loopback to so many connections and requests.
class ZooHttpServer {
public:
    struct Options {
        // An IPv4 address to listen on; empty for all of this machine's.
        std::string address;
        // 0 lets the system choose a free port (Port() tells which).
        int port = 7380;
        unsigned threads = 8;
        unsigned connectionLimit = 512;
        unsigned idleTimeoutSeconds = 15;
        // A request still arriving after this long, its headers or its
        // body, is cut off, however steadily its bytes drip in.
        unsigned requestSeconds = 60;
        // The POST bodies being read at once hold at most this many bytes.
        size_t bodyBudgetBytes = 64 * 1024 * 1024;
        AddressLimits::Bounds limits;
    };

    ZooHttpServer(ZooStore& store, const Options& options);
    ~ZooHttpServer();
    ZooHttpServer(const ZooHttpServer&) = delete;
    ZooHttpServer& operator=(const ZooHttpServer&) = delete;

    // False with the reason in problem when the port cannot be had.
    bool Start(std::string& problem);
    // Waits for the requests being answered, then closes every connection.
    void Stop();
    int Port() const { return m_port; }

    // Used by the request handling in ZooHttpServer.cpp.
    ZooStore& Store() { return m_store; }
    const Options& GetOptions() const { return m_options; }
    AddressLimits& Limits() { return m_limits; }
    RequestDeadlines& Deadlines() { return m_deadlines; }
    bool ReserveBody(size_t bytes);
    void ReleaseBody(size_t bytes);

private:
    ZooStore& m_store;
    Options m_options;
    AddressLimits m_limits;
    RequestDeadlines m_deadlines;
    std::atomic<size_t> m_bodyBytes{0};
    MHD_Daemon* m_daemon = nullptr;
    int m_port = 0;
};

}
