/*
 * Installs the build into a new temporary folder and lists what arrived and what should have. The
 * constructor runs the install through the shell and keeps whether it succeeded, and the
 * destructor removes the folder. Both file lists are sets of paths relative to the prefix, so they
 * can be compared directly.
 */
#include "InstallSupport.h"

#include "SmokeSupport.h"

#include <cstdlib>

namespace fs = std::filesystem;

const char* const kAppId = "org.tovukolbrin.TovuKolbrin";

Installation::Installation()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/tovu-install-XXXXXX";
    if (!mkdtemp(pattern))
        return;
    m_base = pattern;
    // The quotes keep the prefix, which holds a space, as one argument. The output file lies
    // beside the prefix, so it is not listed among the installed files.
    const std::string command = std::string("'") + TOVU_CMAKE + "' --install '" + BuildDir() +
                                "' --prefix '" + Prefix().string() + "' >'" +
                                (m_base / "install.txt").string() + "' 2>&1";
    m_isInstalled = Shell(command) == 0;
}

Installation::~Installation()
{
    std::error_code error;
    if (!m_base.empty())
        fs::remove_all(m_base, error);
}

std::string Installation::Output() const
{
    return ReadWhole(m_base / "install.txt");
}

std::set<std::string> FilesUnder(const fs::path& folder)
{
    std::set<std::string> files;
    std::error_code error;
    // Errors end the walk without throwing; a missing folder gives an empty set.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (!it->is_directory())
            files.insert(it->path().lexically_relative(folder).string());
    return files;
}

std::set<std::string> ExpectedInstalledFiles()
{
    const std::string id = kAppId;
    std::set<std::string> files = {
        "bin/tovu-kolbrin",
        "share/tovu-kolbrin/data.glue",
        "share/tovu-kolbrin/music.glue",
        "share/tovu-kolbrin/game.cfg",
        "share/applications/" + id + ".desktop",
        "share/metainfo/" + id + ".metainfo.xml",
        "share/icons/hicolor/48x48/apps/tovu-kolbrin.png",
        "share/icons/hicolor/128x128/apps/tovu-kolbrin.png",
        "share/icons/hicolor/256x256/apps/tovu-kolbrin.png",
        "share/man/man6/tovu-kolbrin.6.gz",
    };
    if (fs::exists(fs::path(BuildDir()) / "pinkullo.sf2"))
        files.insert("share/tovu-kolbrin/pinkullo.sf2");
    if (TOVU_HAS_ZOO_SERVER) {
        files.insert("bin/tovu-zoo-server");
        files.insert("share/man/man1/tovu-zoo-server.1.gz");
    }
    return files;
}
