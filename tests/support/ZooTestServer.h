#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tovu {

// A zoo server of our own for the online client's tests, on 127.0.0.1 at a
// port the system picks. It speaks the game's protocol at the path
// "/zoo/tkn-online.pl": task 1 lists the published zoos, 2 hands out a new
// id, 3 and 4 (POST) keep a level or a picture pending for the player, 5
// returns a published level, 6 and 7 publish the player's pending level or
// picture, 10 keeps the statistics. Parameters come from the query (GET)
// or the form body (POST) and are percent-decoded. Each connection is
// served on a thread of its own and every request's bytes are logged as
// read.
//
// Told to, it answers every request from then on with another status line
// (the body as it would be), slowly, with XML cut short, with a body of a
// given size, or never. Every wait is bounded: the server gives up on
// everything when the object goes, and after its lifetime at the latest
// (kLifetimeMs unless one is given: a test of the running program needs
// minutes).
class ZooTestServer {
public:
    static constexpr int kLifetimeMs = 30000;
    static constexpr int kFirstId = 17;
    static constexpr const char* kPath = "/zoo/tkn-online.pl";

    explicit ZooTestServer(int lifetimeMs = kLifetimeMs);
    ~ZooTestServer();
    ZooTestServer(const ZooTestServer&) = delete;
    ZooTestServer& operator=(const ZooTestServer&) = delete;

    bool IsListening() const { return m_listener >= 0; }
    int Port() const { return m_port; }
    // The settings' "server" value that reaches this server:
    // "127.0.0.1:<port>/zoo".
    std::string ServerSetting() const;

    // How every later request is answered.
    void AnswerNormally();
    void AnswerWithStatus(int status);
    void AnswerAfterMs(int delayMs);
    void AnswerWithBrokenXml();
    // A well-formed reply whose body holds about this many bytes.
    void AnswerOversized(size_t bodyBytes);
    void NeverAnswer();
    // The replies to requests of the task wait this long more, whatever
    // the answering: replies that would race arrive in a known order.
    void DelayTask(int task, int delayMs);

    // A published zoo, as if player id had uploaded it under name.
    void Publish(int id, const std::string& name, const std::string& level);

    // The raw bytes of each request read, in the order they were read.
    std::vector<std::string> Requests();
    bool WaitForRequests(size_t count, int limitMs = 5000);
    std::string PendingLevel(int id);
    std::string PublishedLevel(int id);
    std::string PublishedImage(int id);
    // "playerid stats" per statistics request.
    std::vector<std::string> Stats();

private:
    enum class Mode { Normal, Status, Slow, BrokenXml, Oversized, Silent };
    // How requests are answered; each value beside the mode serves only
    // the mode that names it.
    struct Answering {
        Mode mode = Mode::Normal;
        int status = 200;
        int delayMs = 0;
        size_t oversizedBytes = 0;
    };
    struct Zoo {
        std::string name;
        std::string level;
        std::string image;
        std::string pendingLevel;
        std::string pendingImage;
        bool isPublished = false;
    };

    void Run();
    void Serve(int connection);
    std::string ReadRequest(int connection);
    // The status and XML body for a request, the server's state changed.
    int Answer(const std::string& request, std::string& body, int& task);
    bool ShouldStop() const;
    void SetAnswering(const Answering& answering);

    int m_listener = -1;
    int m_port = 0;
    long long m_stopAtMs = 0;
    std::atomic<bool> m_isStopping{false};
    std::mutex m_mutex;
    Answering m_answering;
    std::map<int, int> m_taskDelaysMs;
    int m_nextId = kFirstId;
    std::map<int, Zoo> m_zoos;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_stats;
    std::vector<std::thread> m_connections;
    std::thread m_thread;
};

// Percent-decoding as a lenient server does it: "%" and two hex digits is
// a byte, anything else stays as it is.
std::string UrlDecodeLenient(const std::string& text);

}
