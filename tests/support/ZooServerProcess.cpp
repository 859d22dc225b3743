#include "tests/support/ZooServerProcess.h"

#include "tests/support/LoopbackSockets.h"

#include <fcntl.h>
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
    EndReader();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> args = {ProgramPath(), "--port", "0",    "--address",
                                     "127.0.0.1",   "--data", dataDir};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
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
        if (pos != std::string::npos && output.find(',', pos) != std::string::npos) {
            m_port = std::atoi(output.c_str() + pos + std::strlen(kListening));
            return m_port > 0;
        }
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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

void ZooServerProcess::ReadOutput(int fd)
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        std::lock_guard<std::mutex> guard(m_mutex);
        m_output.append(buffer, static_cast<size_t>(count));
    }
    close(fd);
}

void ZooServerProcess::EndReader()
{
    // The pipe closes when the program ends, which ends the reader.
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace Tovu
