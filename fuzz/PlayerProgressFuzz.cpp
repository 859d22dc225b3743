// Feeds arbitrary bytes to the readers of the player files. The first byte
// chooses the reader: even, the roster "playernames.cfg" (written into a
// save folder of the fuzzer's own and loaded); odd, a progress record in
// memory. What is read is written back and read again, and the second
// reading must give what the first gave: every name kept is a valid player
// name, and a record written twice is the same text both times.
#include "gui/players/PlayerNames.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/FileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Tovu;

std::string SaveText(PetPlayerInfo& player)
{
    File out(true, File::kImplMemory);
    out.OpenWrite("saved-prog.txt", PetPlayerInfo::kProgressVersion, false, false, true);
    if (!player.Save(&out))
        std::abort();
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(out.GetImpl().GetPtr())->GetBuffer();
    return std::string(bytes.begin(), bytes.end());
}

bool LoadText(PetPlayerInfo& player, const std::string& text, bool hasVersion)
{
    File file(hasVersion, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(text);
    if (!file.OpenRead("fuzz-prog.txt", false, false))
        return false;
    return player.Load(&file);
}

std::vector<PlayerNames::NameIdPair> Entries(const PlayerNames& roster)
{
    std::vector<PlayerNames::NameIdPair> entries;
    for (int i = 0; i < roster.GetNumNames(); ++i)
        entries.push_back({roster.GetName(i), roster.GetIdByIndex(i)});
    return entries;
}

// A roster that could not be read is kept aside at its first save, in
// files numbered up to a bound; the fuzzer's folder holds none of an
// earlier input, so that every save finds a free name.
void RemoveKeptRosters()
{
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(GetSaveDir(), error)) {
        if (entry.path().filename().string().rfind("playernames-kept-", 0) == 0)
            std::filesystem::remove(entry.path(), error);
    }
}

void FuzzRoster(const std::string& text)
{
    RemoveKeptRosters();
    std::ofstream(PlayerNames::GetFileName(), std::ios::binary | std::ios::trunc) << text;
    PlayerNames roster;
    roster.Load();
    for (int i = 0; i < roster.GetNumNames(); ++i) {
        if (!IsKeepablePlayerName(roster.GetName(i)))
            std::abort();
    }
    const std::vector<PlayerNames::NameIdPair> first = Entries(roster);
    if (!roster.Save())
        std::abort();
    PlayerNames again;
    again.Load();
    const std::vector<PlayerNames::NameIdPair> second = Entries(again);
    if (first.size() != second.size())
        std::abort();
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i].name != second[i].name || first[i].id != second[i].id)
            std::abort();
    }
}

void FuzzProgress(const std::string& text, bool hasVersion)
{
    PetPlayerInfo player(0, "fuzz", false, false);
    if (!LoadText(player, text, hasVersion))
        return;
    const std::string first = SaveText(player);
    PetPlayerInfo again(0, "fuzz", false, false);
    if (!LoadText(again, first, true) || SaveText(again) != first)
        std::abort();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A save folder of the fuzzer's own, in memory where there is a tmpfs:
    // the roster is written whole and flushed to the disk at every save.
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/tovu-fuzz-XXXXXX" : "/tmp/tovu-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    ForgetSaveDir();
    GetSaveDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0)
        FuzzRoster(text);
    else
        FuzzProgress(text, (data[0] & 2) != 0);
    return 0;
}
