/*
 * Runs the server program as a child process and talks to it over loopback HTTP. Start forks it
 * with its output on a pipe, a reader thread collects that output in m_output under m_mutex, and
 * Start polls the text for the port. Ask needs that port, and NewPlayer and Publish are built on
 * Ask, so Start must have succeeded before them. A positive m_pid means a child that has not yet
 * been reaped; it goes back to -1 once waitpid has collected it.
 */
#include "tests/support/ZooServerProcess.h"

#include "tests/support/LoopbackSockets.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Tovu {

namespace {

constexpr const char kListening[] = "listening on 127.0.0.1:";

}

ZooServerProcess::~ZooServerProcess()
{
    if (m_pid > 0)
        Stop(SIGKILL);
    // Needed even without a running child: a Start that saw the program exit has reset m_pid but
    // left the reader joinable, and destroying a joinable std::thread terminates the process.
    EndReader();
}

std::string ZooServerProcess::ProgramPath()
{
    return TOVU_ZOO_SERVER_PROGRAM;
}

bool ZooServerProcess::Start(const std::string& dataDir, const std::vector<std::string>& extraArgs)
{
    if (m_pid > 0)
        return false;
    // A failed Start may have left a finished reader, and assigning a new thread over a joinable
    // one would terminate the test.
    EndReader();
    int pipeFds[2];
    // Both ends close on exec, so other programs started by the test do not inherit them. The
    // copies that dup2 makes in the child lack the flag and stay open as its output.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> args = {ProgramPath(), "--port", "0",    "--address",
                                     "127.0.0.1",   "--data", dataDir};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of args, so args must not change from here until the
    // exec.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    // Between fork and exec the child makes just system calls, because another thread of the test
    // may have held a lock when it was copied. _exit skips the exit handlers and buffers inherited
    // from the test.
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held a write end, the reader would see no end of file and joining it would
    // hang.
    close(pipeFds[1]);
    m_pid = pid;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_output.clear();
    }
    m_port = 0;
    const int outputFd = pipeFds[0];
    m_reader = std::thread([this, outputFd] { ReadOutput(outputFd); });
    const long long end = SteadyNowMs() + kStartLimitMs;
    while (SteadyNowMs() < end) {
        const std::string output = Output();
        const size_t pos = output.find(kListening);
        // Output arrives in pieces, so the port may be cut short. Waiting for the comma after it
        // means "54" is not taken for 54321; atoi then stops at the comma.
        if (pos != std::string::npos && output.find(',', pos) != std::string::npos) {
            m_port = std::atoi(output.c_str() + pos + std::strlen(kListening));
            return m_port > 0;
        }
        int status = 0;
        // An early exit is reaped at once, so the wait does not run to its limit and m_pid does
        // not keep a number that the system may reuse.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child still runs after a timeout and m_pid stays set, so Stop must be called before
    // another Start.
    return false;
}

std::string ZooServerProcess::ServerSetting() const
{
    return "127.0.0.1:" + std::to_string(m_port) + "/tovu-kolbrin";
}

std::string ZooServerProcess::ScriptUrl() const
{
    return "http://" + ServerSetting() + "/tkn-online.pl";
}

int ZooServerProcess::Stop(int signalNumber, int limitMs)
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, signalNumber);
    const long long end = SteadyNowMs() + limitMs;
    int result = -1;
    for (;;) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // An exit code of 0 gives 0; an end by SIGKILL, signal 9, gives 137.
            result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (SteadyNowMs() >= end) {
            // Not ended in time: it goes now, so that no test leaves it
            // behind.
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
    EndReader();
    return result;
}

std::string ZooServerProcess::Output()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_output;
}

std::string ZooServerProcess::Ask(const std::string& query, bool isPost)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::string();
    const sockaddr_in address = LoopbackAddress(m_port);
    const std::string path = "/tovu-kolbrin/tkn-online.pl";
    const std::string request =
        isPost ? "POST " + path +
                     " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: " +
                     std::to_string(query.size()) + "\r\n\r\n" + query
               : "GET " + path + "?" + query + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    std::string reply;
    // One deadline of 20 seconds covers sending and receiving together. If it passes midway, what
    // has arrived so far is returned.
    const long long end = SteadyNowMs() + 20000;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        SendAllBytes(fd, request, [&] { return SteadyNowMs() >= end; })) {
        char buffer[16384];
        while (SteadyNowMs() < end && WaitReadable(fd, static_cast<int>(end - SteadyNowMs()))) {
            const ssize_t count = recv(fd, buffer, sizeof(buffer), 0);
            // Zero means that the server closed the connection, which is how the end of the reply
            // is recognised; Content-Length is not read.
            if (count <= 0)
                break;
            reply.append(buffer, static_cast<size_t>(count));
        }
    }
    close(fd);
    return reply;
}

int ZooServerProcess::NewPlayer(const std::string& name)
{
    const std::string reply = Ask("task=2&playername=" + PercentEncode(name));
    const size_t at = reply.find("<id>");
    // The status prefix is 12 characters long. A shorter or empty reply merely compares unequal,
    // and the 4 skips "<id>" so that atoi starts at the digits.
    return reply.compare(0, 12, "HTTP/1.1 200") == 0 && at != std::string::npos
               ? std::atoi(reply.c_str() + at + 4)
               : -1;
}

bool ZooServerProcess::Publish(const std::string& name, const std::string& level)
{
    const int id = NewPlayer(name);
    const std::string ok = "HTTP/1.1 200";
    // The steps run in order and stop at the first failure. The level travels as a POST body,
    // which keeps a long one out of the request line.
    return id > 0 &&
           Ask("task=3&playerid=" + std::to_string(id) + "&level=" + PercentEncode(level), true)
                   .compare(0, 12, ok) == 0 &&
           Ask("task=6&playerid=" + std::to_string(id)).compare(0, 12, ok) == 0;
}

std::string ZooServerProcess::PercentEncode(const std::string& bytes)
{
    static const char kHex[] = "0123456789abcdef";
    std::string encoded;
    for (const char c : bytes) {
        // Where char is signed, a byte above 127 would be negative and give a bad table index. As
        // unsigned, 0xC3 splits into 12 and 3 and becomes "%c3".
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

void ZooServerProcess::ReadOutput(int fd)
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        // A signal can interrupt the read without the pipe having ended, so it is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        // Locked for the append alone, not the blocking read, so Output() can answer while the
        // program is quiet.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_output.append(buffer, static_cast<size_t>(count));
    }
    close(fd);
}

// Blocks until the pipe's write side is closed, so it is called once the child has ended or been
// reaped.
void ZooServerProcess::EndReader()
{
    // The pipe closes when the program ends, which ends the reader.
    if (m_reader.joinable())
        m_reader.join();
}

}
