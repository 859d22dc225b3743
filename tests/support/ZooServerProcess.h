#pragma once
#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tovu {

// The game's zoo server, tovu-zoo-server of this build, run as a process of
// its own for a test: on 127.0.0.1 at a port the system picks, with its
// store in the given folder. Start waits for the line saying where it
// listens. The process is killed when the object goes, if it still runs.
// Start again after Stop runs the program afresh on the same folder.
class ZooServerProcess {
public:
    static constexpr int kStartLimitMs = 20000;

    ZooServerProcess() = default;
    ~ZooServerProcess();
    ZooServerProcess(const ZooServerProcess&) = delete;
    ZooServerProcess& operator=(const ZooServerProcess&) = delete;

    // False when the program did not start or said no port in time; its
    // output so far is in Output() then.
    bool Start(const std::string& dataDir, const std::vector<std::string>& extraArgs = {});
    int Port() const { return m_port; }
    bool IsRunning() const { return m_pid > 0; }
    // The settings' "server" value that reaches this server:
    // "127.0.0.1:<port>/tovu-kolbrin".
    std::string ServerSetting() const;
    // "http://127.0.0.1:<port>/tovu-kolbrin/tkn-online.pl".
    std::string ScriptUrl() const;
    // Sends the signal and waits up to limitMs for the process to end;
    // its exit status (the signal's number plus 128 when a signal ended
    // it), or -1 when it did not end in time.
    int Stop(int signalNumber, int limitMs = 10000);
    // What the program printed (standard output and error) so far.
    std::string Output();

    // One exchange with the server at its script, for tests that have no
    // HTTP client of their own: the query (without "?") as a GET, or as a
    // POST's form body; the whole reply, empty when there was none.
    // Values in the query must be percent-encoded already (PercentEncode).
    std::string Ask(const std::string& query, bool isPost = false);
    // Task 2 for the name: the id the server handed out, -1 for none.
    int NewPlayer(const std::string& name);
    // A new player of that name uploads the level and publishes it (tasks
    // 2, 3 and 6); false when a step was not answered with success.
    bool Publish(const std::string& name, const std::string& level);
    // Every byte but letters and digits as "%" and two hex digits.
    static std::string PercentEncode(const std::string& bytes);

    static std::string ProgramPath();

private:
    // Drains the program's output until it closes, so that the program
    // never blocks on a full pipe however much it logs.
    void ReadOutput(int fd);
    void EndReader();

    pid_t m_pid = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::string m_output;
    std::thread m_reader;
};

}
