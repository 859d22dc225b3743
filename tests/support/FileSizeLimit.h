#pragma once
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace Tovu {

// For one scope no file can grow past the given size, as on a full disk: a
// write beyond it fails (SIGXFSZ is ignored meanwhile, so the process lives
// on). IsSet() tells whether the limit took effect.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_isSaved = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_isSet = m_isSaved && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        if (m_isSaved)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    bool IsSet() const { return m_isSet; }

private:
    void (*m_oldHandler)(int) = SIG_DFL;
    rlimit m_saved{};
    bool m_isSaved = false;
    bool m_isSet = false;
};

// What run writes on standard output, taken through a pipe: unlike
// GoogleTest's capture, which writes a temporary file, it also works under
// a file-size limit. The output must fit the pipe (64 kB).
inline std::string CapturedThroughPipe(const std::function<void()>& run)
{
    int ends[2];
    if (pipe(ends) != 0) {
        run();
        return std::string();
    }
    std::fflush(stdout);
    const int saved = dup(1);
    dup2(ends[1], 1);
    close(ends[1]);
    run();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(ends[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(count));
    close(ends[0]);
    return text;
}

}
