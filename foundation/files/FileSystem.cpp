/*
 * Finds the program's folders, looks names up on disk and converts between little-endian data and
 * the machine's byte order. The save folder is chosen from the environment, created, and then kept
 * behind a lock until ForgetSaveDir empties it. The resource root is worked out afresh on each
 * call, as the first candidate folder that holds data.glue.
 */
#include "foundation/files/FileSystem.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImpl.h"
#include "foundation/files/Localise.h"
#include "foundation/core/StringUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <limits>
#include <limits.h>
#include <mutex>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovu {

namespace {

constexpr mode_t kDirMode = 0755;
const char* const kAppName = "Tovu Kolbrin";

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Creates the folders above path that are missing.
void MakeParents(const std::string& path)
{
    // Starting at 1 skips the leading slash of an absolute path. For "/a/b/c" this makes "/a" and
    // then "/a/b"; the last piece is left to the caller.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        const std::string parent = path.substr(0, pos);
        if (!IsDirectory(parent))
            mkdir(parent.c_str(), kDirMode);
    }
}

uint32_t SwapIfBigEndian(uint32_t value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap32(value);
#else
    return value;
#endif
}

uint16_t SwapIfBigEndian16(uint16_t value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap16(value);
#else
    return value;
#endif
}

}

bool MakeDir(const std::string& path)
{
    std::string dir = path;
    // Trailing slashes must go first, or MakeParents would create the folder itself and the mkdir
    // below would fail on it.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    MakeParents(dir);
    // The mode is set only on a folder made here: an existing folder keeps
    // the mode its owner gave it.
    const bool isMade = mkdir(dir.c_str(), kDirMode) == 0;
    // The umask cuts the mode given to mkdir, so chmod sets the full 0755. A folder that already
    // existed answers false, just as a failure does.
    if (isMade)
        chmod(dir.c_str(), kDirMode);
    return isMade;
}

bool FileExists(const std::string& path)
{
    const bool exists = PathExists(path);
    PrintTrace("**FILE EXISTS: " + path + ": " + (exists ? "YES" : "NO") + "**");
    return exists;
}

int RemoveFile(const std::string& path)
{
    if (!FileExists(path))
        return 0;
    unlink(path.c_str());
    // Success is judged by looking again, not by the result of unlink: 0 means there was nothing
    // to remove, 1 that it is gone, 2 that it is still there.
    return FileExists(path) ? 2 : 1;
}

std::string ChooseSaveDir(const char* xdgDataHome, const char* home)
{
    std::string base;
    // A relative or empty XDG value is passed over. Home comes next, and the user database only
    // when home is null or empty; "/home/u" gives the base "/home/u/.local/share".
    if (xdgDataHome && xdgDataHome[0] == '/') {
        base = xdgDataHome;
    } else {
        std::string homeDir = home ? home : "";
        if (homeDir.empty()) {
            if (const passwd* user = getpwuid(getuid()))
                homeDir = user->pw_dir ? user->pw_dir : "";
        }
        base = homeDir + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/" + kAppName + "/";
}

namespace {

// The save folder once worked out (never empty then), and its lock. Made on
// first use, since static initialisers elsewhere may report errors.
struct SaveDirCache {
    std::mutex lock;
    std::string dir;
};

SaveDirCache& GetSaveDirCache()
{
    static SaveDirCache s_cache;
    return s_cache;
}

}

const std::string& GetSaveDir()
{
    SaveDirCache& cache = GetSaveDirCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    if (cache.dir.empty()) {
        cache.dir = ChooseSaveDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        MakeDir(cache.dir);
    }
    // The reference is used after the lock is released, so no caller may still be reading it when
    // ForgetSaveDir clears this same string.
    return cache.dir;
}

void ForgetSaveDir()
{
    SaveDirCache& cache = GetSaveDirCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    cache.dir.clear();
}

std::vector<std::string> ResourceRootCandidates(const std::string& exeDir)
{
    // The order is the priority: FindResourceRootFrom takes the first folder that holds the
    // archive.
    return {exeDir, GetDir(exeDir) + "/share/tovu-kolbrin"};
}

bool HoldsDataArchive(const std::string& dir)
{
    struct stat info;
    return stat((dir + "/data.glue").c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FindResourceRootFrom(const std::string& exeDir)
{
    for (const std::string& dir : ResourceRootCandidates(exeDir))
        if (HoldsDataArchive(dir))
            return dir;
    // Returned even though no archive was found, so the result alone does not prove that there is
    // one.
    return exeDir;
}

std::string MissingArchiveText(const std::string& exeDir)
{
    std::string text;
    for (const std::string& dir : ResourceRootCandidates(exeDir))
        text += (text.empty() ? "No data.glue in " : " nor in ") + dir;
    return text + ".";
}

std::string ExecutableDir()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating 0, so one byte is spared and the string is built from the
    // returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return ".";
    return GetDir(std::string(buffer, static_cast<size_t>(length)));
}

std::string FindResourceRoot()
{
    return FindResourceRootFrom(ExecutableDir());
}

bool ListDirectory(const std::string& directory, std::vector<std::string>& names, bool useGlue)
{
    const GlueAccess& glue = GetGlueAccess();
    // An archive's names stand in for the folder's, and directory is then ignored. Names from disk
    // are added behind what the caller's list holds, lower-cased, with "." and ".." among them.
    if (useGlue && glue.listMembers) {
        glue.listMembers(names);
        return true;
    }
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir))
        names.push_back(ToLower(entry->d_name));
    closedir(dir);
    return true;
}

int GetFileSize(const std::string& name)
{
    struct stat info;
    if (stat((File::GetRoot() + name).c_str(), &info) != 0)
        return 0;
    return SizeAsInt(info.st_size, File::GetRoot() + name);
}

int SizeAsInt(int64_t size, const std::string& path)
{
    // A file above 2147483647 bytes answers 0, the same as an empty one, after the report.
    if (size > std::numeric_limits<int>::max()) {
        ReportError(path + ": larger than 2 GB, too large to read");
        return 0;
    }
    return size < 0 ? 0 : static_cast<int>(size);
}

std::string FindPathIgnoringCase(const std::string& root, const std::string& name)
{
    const std::string exact = root + name;
    // The exact spelling is tried first, so an entry differing only in case cannot win over it.
    if (PathExists(exact))
        return exact;
    if (name.empty())
        return std::string();
    // Walk down from the root, matching each piece of the name in turn.
    std::string path = root;
    size_t start = 0;
    // A leading slash in the name is dropped when the root already ends in one; with an empty root
    // it starts the path, as the name is then absolute.
    if (name[0] == '/' && (root.empty() || root.back() == '/')) {
        if (root.empty())
            path = "/";
        start = 1;
    }
    const std::vector<std::string> pieces = Split(name.substr(start), '/');
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        const bool isLast = i + 1 == pieces.size();
        const std::string separator = isLast ? "" : "/";
        // These pieces are taken as written, without reading the folder. For "Maps/One.txt" stored
        // as "maps/One.txt", the first piece needs the search below and the second is taken here.
        if (piece.empty() || piece == "." || piece == ".." || PathExists(path + piece)) {
            path += piece + separator;
            continue;
        }
        DIR* dir = opendir(path.empty() ? "." : path.c_str());
        if (!dir)
            return std::string();
        std::string match;
        while (const dirent* entry = readdir(dir)) {
            // The first match in readdir order wins, so the choice between two entries differing
            // only in case is not fixed.
            if (strcasecmp(entry->d_name, piece.c_str()) == 0) {
                match = entry->d_name;
                break;
            }
        }
        closedir(dir);
        if (match.empty())
            return std::string();
        path += match + separator;
    }
    // Empty, "." and ".." pieces were added unchecked, so the finished path is tested once more.
    return PathExists(path) ? path : std::string();
}

int EndianInt16(int16_t value)
{
    // The swap works on unsigned bits; casting back to 16 bits restores the sign before the value
    // widens to int.
    return static_cast<int16_t>(SwapIfBigEndian16(static_cast<uint16_t>(value)));
}

unsigned EndianUint16(uint16_t value)
{
    return SwapIfBigEndian16(value);
}

int32_t EndianInt32(int32_t value)
{
    return static_cast<int32_t>(SwapIfBigEndian(static_cast<uint32_t>(value)));
}

uint32_t EndianUint32(uint32_t value)
{
    return SwapIfBigEndian(value);
}

float EndianFloat(float value)
{
    uint32_t bits;
    // Copying the bits with memcpy avoids reading a float through an integer pointer, which is
    // undefined.
    std::memcpy(&bits, &value, sizeof bits);
    bits = SwapIfBigEndian(bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}
