#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tovu {

// Creates the directory (and any missing parents) with permission bits
// 0755; a directory that already exists keeps its own. True when the
// directory was created by this call.
bool MakeDir(const std::string& path);

// Whether the path exists. Always prints "**FILE EXISTS: <path>: YES**" or
// the same with NO on standard output; a path that is not there is no
// error, so nothing is logged.
bool FileExists(const std::string& path);

// 0 when the file did not exist; otherwise deletes it and answers 1 when it
// is gone, 2 when it still exists.
int RemoveFile(const std::string& path);

// The folder for settings, saves and the error log, ending in "/":
// "$XDG_DATA_HOME/Tovu Kolbrin/", or "~/.local/share/Tovu Kolbrin/" when the
// variable is unset or not an absolute path. Worked out and created on the
// first call; later calls give the same text.
const std::string& GetSaveDir();
// Forgets the folder GetSaveDir worked out, so that its next call reads the
// environment again. For tests that point XDG_DATA_HOME elsewhere; a text
// GetSaveDir gave earlier changes with it.
void ForgetSaveDir();
// The save folder for the given environment values (either may be null).
std::string ChooseSaveDir(const char* xdgDataHome, const char* home);

// The folders a program in exeDir (no final "/") looks in for "data.glue",
// in order: its own folder, then the "share/tovu-kolbrin" folder beside
// its own, as an installed copy has bin/ and share/ side by side (written
// without the "..").
std::vector<std::string> ResourceRootCandidates(const std::string& exeDir);
// Whether the folder holds a file "data.glue". Prints nothing.
bool HoldsDataArchive(const std::string& dir);
// The first of those folders that holds "data.glue"; exeDir when none does.
std::string FindResourceRootFrom(const std::string& exeDir);
// Where a program in exeDir looked for "data.glue" and found none:
// "No data.glue in /usr/bin nor in /usr/share/tovu-kolbrin."
std::string MissingArchiveText(const std::string& exeDir);
// The running program's folder, the link /proc/self/exe resolved; "." when
// it cannot be read.
std::string ExecutableDir();
// FindResourceRootFrom the running program's folder. No final "/".
std::string FindResourceRoot();

// With useGlue and an archive in use, appends the archive's member names;
// otherwise appends the lower-cased name of every directory entry ("." and
// ".." included). False when the directory cannot be opened.
bool ListDirectory(const std::string& directory, std::vector<std::string>& names, bool useGlue);

// The size of the file File::GetRoot() + name; 0 when it cannot be queried,
// and 0 with a message when it is larger than an int can count (2 GB).
int GetFileSize(const std::string& name);
// A file size as an int: 0 with a message naming path when the size is
// larger than an int can count.
int SizeAsInt(int64_t size, const std::string& path);

// root + name when that exists; otherwise the same path with each piece of
// name matched against its folder ignoring ASCII letter case. Empty when no
// such file exists.
std::string FindPathIgnoringCase(const std::string& root, const std::string& name);

// Between the little-endian order of data files and the host's order.
int EndianInt16(int16_t value);
unsigned EndianUint16(uint16_t value);
int32_t EndianInt32(int32_t value);
uint32_t EndianUint32(uint32_t value);
float EndianFloat(float value);

}
