// What `cmake --install` puts where, checked file by file: the layout a
// Debian game has, nothing of the tests or tools, icons that are pictures
// of their size, a desktop entry and metainfo that their validators take
// and that name what was installed, man pages that format cleanly; and the
// Debian package CPack makes of the same files under /usr.
#include "InstallSupport.h"
#include "SmokeSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A command's standard output and error and its exit status.
struct Ran {
    int status = -1;
    std::string output;
};

Ran RunCommand(const std::string& command, const fs::path& scratch)
{
    const fs::path outputPath = scratch / "command-output.txt";
    Ran ran;
    ran.status = Shell(command + " >'" + outputPath.string() + "' 2>&1");
    ran.output = ReadWhole(outputPath);
    return ran;
}

// The lines "key=value" of a desktop entry's group, by key.
std::string DesktopValue(const std::string& entry, const std::string& key)
{
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return std::string();
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_installation = std::make_unique<Installation>(); }
    static void TearDownTestSuite() { s_installation.reset(); }

    void SetUp() override { ASSERT_TRUE(s_installation->IsInstalled()) << s_installation->Output(); }

    static fs::path Prefix() { return s_installation->Prefix(); }
    static fs::path Scratch() { return s_installation->Base(); }

    static std::unique_ptr<Installation> s_installation;
};

std::unique_ptr<Installation> Installed::s_installation;

TEST_F(Installed, PutsEachFileInItsPlaceAndNothingElse)
{
    EXPECT_EQ(ExpectedInstalledFiles(), FilesUnder(Prefix()));
    // The data are the build's own, whole.
    for (const char* name : {"data.glue", "music.glue", "game.cfg"})
        EXPECT_EQ(ReadWhole(fs::path(BuildDir()) / name), ReadWhole(Prefix() / "share/tovu-kolbrin" / name))
            << name;
    // The organ's font is the Debian package's, linked to.
    if (ExpectedInstalledFiles().count("share/tovu-kolbrin/pinkullo.sf2")) {
        EXPECT_EQ(fs::path("/usr/share/sounds/sf2/TimGM6mb.sf2"),
                  fs::read_symlink(Prefix() / "share/tovu-kolbrin/pinkullo.sf2"));
    }
    const fs::perms program = fs::status(Prefix() / "bin/tovu-kolbrin").permissions();
    EXPECT_NE(fs::perms::none, program & fs::perms::others_exec);
}

// An RGBA picture as libpng's simplified reader decodes it.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;
    int Alpha(int x, int y) const { return bytes[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

Rgba ReadRgba(const fs::path& path)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    Rgba picture;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return Rgba();
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

// Each icon is a square picture of its theme folder's size, its rounded
// plate opaque in the middle and its corners clear.
TEST_F(Installed, IconsArePicturesOfTheirSizeWithClearCorners)
{
    for (int size : {48, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const Rgba icon = ReadRgba(Prefix() / "share/icons/hicolor" / folder / "apps/tovu-kolbrin.png");
        ASSERT_EQ(size, icon.width) << folder;
        ASSERT_EQ(size, icon.height) << folder;
        EXPECT_EQ(0, icon.Alpha(0, 0)) << folder;
        EXPECT_EQ(0, icon.Alpha(size - 1, size - 1)) << folder;
        EXPECT_EQ(255, icon.Alpha(size / 2, size / 2)) << folder;
        EXPECT_EQ(255, icon.Alpha(size / 2, size / 20)) << folder;
    }
}

TEST_F(Installed, DesktopEntryPassesItsValidatorAndStartsTheInstalledGame)
{
    const fs::path entryPath = Prefix() / "share/applications" / (std::string(kAppId) + ".desktop");
    const Ran validated = RunCommand("desktop-file-validate '" + entryPath.string() + "'", Scratch());
    EXPECT_EQ(0, validated.status) << validated.output;
    EXPECT_EQ("", validated.output);
    const std::string entry = ReadWhole(entryPath);
    EXPECT_EQ("tovu-kolbrin", DesktopValue(entry, "Exec"));
    EXPECT_TRUE(fs::exists(Prefix() / "bin" / DesktopValue(entry, "Exec")));
    EXPECT_TRUE(
        fs::exists(Prefix() / "share/icons/hicolor/256x256/apps" / (DesktopValue(entry, "Icon") + ".png")))
        << DesktopValue(entry, "Icon");
    EXPECT_EQ("Tovu Kolbrin", DesktopValue(entry, "Name"));
}

TEST_F(Installed, MetainfoPassesItsValidatorAndNamesTheEntryReleaseAndRating)
{
    const fs::path metainfoPath = Prefix() / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml");
    const Ran validated =
        RunCommand("appstreamcli validate --no-net '" + metainfoPath.string() + "'", Scratch());
    EXPECT_EQ(0, validated.status) << validated.output;
    const std::string metainfo = ReadWhole(metainfoPath);
    EXPECT_TRUE(Contains(metainfo, "<id>" + std::string(kAppId) + "</id>")) << metainfo;
    EXPECT_TRUE(Contains(metainfo,
                         "<launchable type=\"desktop-id\">" + std::string(kAppId) + ".desktop</launchable>"))
        << metainfo;
    // The version of the build filled in.
    EXPECT_TRUE(Contains(metainfo, "<release version=\"0.1.0\"")) << metainfo;
    EXPECT_FALSE(Contains(metainfo, "@")) << metainfo;
    EXPECT_TRUE(Contains(metainfo, "<content_rating type=\"oars-1.1\">")) << metainfo;
}

TEST_F(Installed, ManPagesFormatWithoutWarnings)
{
    std::vector<std::string> pages = {"man6/tovu-kolbrin.6.gz"};
    if (TOVU_HAS_ZOO_SERVER)
        pages.push_back("man1/tovu-zoo-server.1.gz");
    for (const std::string& page : pages) {
        const fs::path path = Prefix() / "share/man" / page;
        const Ran formatted =
            RunCommand("gzip -dc '" + path.string() + "' | groff -man -Tutf8 -ww -z", Scratch());
        EXPECT_EQ(0, formatted.status) << page << "\n" << formatted.output;
        EXPECT_EQ("", formatted.output) << page;
        const std::string source = RunCommand("gzip -dc '" + path.string() + "'", Scratch()).output;
        EXPECT_TRUE(Contains(source, "0.1.0")) << page;
        EXPECT_FALSE(Contains(source, "@PROJECT_VERSION@")) << page;
    }
}

// The package holds what the install does, under /usr, and depends on the
// packages of the libraries the game links. It is made from this build;
// the release build makes the one players get the same way.
TEST(Package, HoldsTheInstalledFilesUnderUsrAndDependsOnTheLinkedLibraries)
{
    const Tovu::TestTempDir scratch;
    const fs::path output = fs::path(scratch.Path()) / "package";
    const Ran packed = RunCommand(std::string("'") + TOVU_CPACK + "' -G DEB --config '" + BuildDir() +
                                      "/CPackConfig.cmake' -B '" + output.string() + "'",
                                  scratch.Path());
    ASSERT_EQ(0, packed.status) << packed.output;
    const fs::path package = output / "tovu-kolbrin_0.1.0_amd64.deb";
    ASSERT_TRUE(fs::exists(package)) << packed.output;

    const Ran listed = RunCommand("dpkg-deb --contents '" + package.string() + "'", scratch.Path());
    ASSERT_EQ(0, listed.status) << listed.output;
    std::set<std::string> files;
    std::istringstream lines(listed.output);
    for (std::string line; std::getline(lines, line);) {
        // "-rw-r--r-- root/root 811 2026-12-17 15:07 ./usr/share/tovu-kolbrin/game.cfg", a link with
        // " -> TARGET" after its name.
        const size_t at = line.find(" ./");
        if (line.empty() || line[0] == 'd' || at == std::string::npos)
            continue;
        const std::string name = line.substr(at + 3);
        files.insert(name.substr(0, name.find(" -> ")));
    }
    std::set<std::string> expected;
    for (const std::string& file : ExpectedInstalledFiles())
        expected.insert("usr/" + file);
    EXPECT_EQ(expected, files) << listed.output;

    const Ran fields = RunCommand("dpkg-deb --field '" + package.string() + "'", scratch.Path());
    ASSERT_EQ(0, fields.status) << fields.output;
    for (const char* field :
         {"Package: tovu-kolbrin\n", "Version: 0.1.0\n", "Section: games\n",
          "Maintainer: ", "Description: ", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libfluidsynth3",
          "libglew", "libpng16-16", "libpugixml1v5", "timgm6mb-soundfont"})
        EXPECT_TRUE(Contains(fields.output, field)) << field << "\n" << fields.output;
}

}
