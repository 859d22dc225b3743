/*
 * Keeps two processes off one save folder with an flock on a lock file, and clears out temporaries
 * whose writing process is gone. The descriptor in m_fd stands for the lock: Lock stores it only
 * once flock has succeeded, and closing it, in Unlock or the destructor, gives the lock up.
 * RemoveStaleTemporaries works apart from the guard: it reads a PID out of each file name, asks
 * the system whether that process exists, and unlinks the leftovers.
 */
#include "foundation/files/SaveFolderGuard.h"


#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tovu {

SaveFolderGuard::~SaveFolderGuard()
{
    Unlock();
}

bool SaveFolderGuard::Lock(const std::string& folder, bool& isHeldElsewhere, std::string& error)
{
    isHeldElsewhere = false;
    error.clear();
    // A guard that already holds a lock returns true without looking at folder, so it must be
    // unlocked before it can take another one.
    if (m_fd >= 0)
        return true;
    const std::string path = folder + kLockFileName;
    // Not truncated: opening an existing lock file changes nothing in it.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "Couldn't open " + path + ": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes flock fail at once with EWOULDBLOCK instead of waiting for the other process.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int reason = errno;
        close(fd);
        if (reason == EWOULDBLOCK) {
            isHeldElsewhere = true;
            return false;
        }
        error = "Couldn't lock " + path + ": " + std::strerror(reason);
        return false;
    }
    m_fd = fd;
    return true;
}

void SaveFolderGuard::Unlock()
{
    if (m_fd < 0)
        return;
    // Closing the descriptor releases the lock; the lock file itself stays in the folder.
    close(m_fd);
    m_fd = -1;
}

namespace {

// The PID of a name "NAME.PID.tmp" with a NAME that is not empty; 0 for any
// other name.
pid_t TemporaryOwner(const std::string& name)
{
    static const std::string kEnd = ".tmp";
    if (name.size() <= kEnd.size() || name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
        return 0;
    const std::string stem = name.substr(0, name.size() - kEnd.size());
    const size_t dot = stem.rfind('.');
    // The length counts the dot, so at most ten digits pass, enough for 2147483647.
    // "zoo.sav.1234.tmp" has the stem "zoo.sav.1234", its last dot at 7, and gives 1234.
    if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size() || stem.size() - dot > 11)
        return 0;
    long pid = 0;
    for (size_t i = dot + 1; i < stem.size(); ++i) {
        if (stem[i] < '0' || stem[i] > '9')
            return 0;
        pid = pid * 10 + (stem[i] - '0');
    }
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

// EPERM: the process runs under another user.
bool IsRunning(pid_t pid)
{
    // Signal 0 delivers nothing; kill only checks that the process exists.
    return kill(pid, 0) == 0 || errno != ESRCH;
}

}

int RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    // Names are gathered first, so the folder does not change while readdir walks it.
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = TemporaryOwner(name);
        if (owner != 0 && owner != getpid() && !IsRunning(owner))
            stale.push_back(name);
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& name : stale) {
        const std::string path = folder + name;
        struct stat info;
        // Only plain files: a folder of that name is not ours.
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (unlink(path.c_str()) == 0) {
            ++removed;
            std::printf("Removed the temporary file %s of a save that did not finish.\n", path.c_str());
        }
    }
    return removed;
}

}
