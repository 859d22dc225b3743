#pragma once
// What the install tests share: this build installed into a temporary
// prefix whose path holds a space, and the files an install should hold.
#include <filesystem>
#include <set>
#include <string>

// `cmake --install` of the build folder into "<temporary folder>/install
// prefix"; the folder is removed with the object.
class Installation {
public:
    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // Whether the install ran and ended with status 0; its output otherwise.
    bool IsInstalled() const { return m_isInstalled; }
    std::string Output() const;
    std::filesystem::path Base() const { return m_base; }
    std::filesystem::path Prefix() const { return m_base / "install prefix"; }

private:
    std::filesystem::path m_base;
    bool m_isInstalled = false;
};

// The regular files (and links) under the folder, as paths relative to it.
std::set<std::string> FilesUnder(const std::filesystem::path& folder);

// The files an install of this build puts under its prefix, relative to it:
// the game, its data (with a link to the sound font when the build found
// the font), the desktop entry, metainfo, icons and man pages, and the zoo
// server with its man page when the build has the server.
std::set<std::string> ExpectedInstalledFiles();

// The desktop's name for the game, the name of its entry and metainfo.
extern const char* const kAppId;
