#pragma once
#include <string>

namespace Tovu {

// One copy of the game at a time on a save folder: the guard holds a lock
// on the folder's "tovu-kolbrin.lock" (flock, released when the guard goes
// or the process ends, however it ends). A second copy finds the lock held
// and must stop before it changes anything in the folder.
class SaveFolderGuard {
public:
    static constexpr const char* kLockFileName = "tovu-kolbrin.lock";

    SaveFolderGuard() = default;
    ~SaveFolderGuard();
    SaveFolderGuard(const SaveFolderGuard&) = delete;
    SaveFolderGuard& operator=(const SaveFolderGuard&) = delete;

    // Takes the lock of the folder (which ends in "/"). False when another
    // process holds it (isHeldElsewhere set) or the lock file cannot be
    // opened or locked (isHeldElsewhere clear; the reason is in error).
    bool Lock(const std::string& folder, bool& isHeldElsewhere, std::string& error);
    bool IsLocked() const { return m_fd >= 0; }
    void Unlock();

private:
    int m_fd = -1;
};

// Removes the temporaries that saves of crashed copies of the game left in
// the folder (which ends in "/"): files named "NAME.PID.tmp" (the names
// TemporaryPathFor gives) whose PID is no running process. Other files,
// and the temporaries of running processes, stay. The number removed.
int RemoveStaleTemporaries(const std::string& folder);

}
