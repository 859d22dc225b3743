/*
 * Keeps one zoo player's progress in memory and moves it to and from the save folder. Hearts, play
 * time, flags and statistics change during play; SaveGame writes the level and then this record,
 * and LoadProgress reads the record back or leaves a fresh one. Load and Save walk the same fields
 * in the same order, so a change to one needs the same change in the other. A flag set by a failed
 * load links the two paths: while it is set, SaveGame moves the old files aside before it writes.
 */
#include "zoo/progress/PetPlayerInfo.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/LevelServeOnFly.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "zoo/takeables/PetTakeable.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tovu {

namespace {

PlayerInfo* MakePetPlayer(int playerNumber, const std::string& name, bool firstFlag, bool secondFlag)
{
    // A pointer to a function returning PetPlayerInfo* does not convert to a pointer to one
    // returning PlayerInfo*, so this wrapper does the conversion on the result.
    return CreatePetPlayerInfo(playerNumber, name, firstFlag, secondFlag);
}

// The variable exists only so that its initializer runs during static initialization and installs
// the maker; the comma operator then yields true.
const bool s_isPlayerMakerInstalled = (SetNewPlayerMaker(&MakePetPlayer), true);

// Kept copies of an unreadable save are numbered from 1 up to this.
constexpr int kMaxKeptSaves = 99;

// Whether a plain file exists under exactly this path. The file layer's
// reader also finds a name that differs in letter case, which here would be
// another player's file ("Bob" beside "bob").
bool IsExactFile(const std::string& path)
{
    struct stat info;
    // S_ISREG turns away a folder that happens to carry the name.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Makes the renames done in the save folder durable: a rename is only
// certain to survive a power cut once its folder has reached the disk.
void SyncSaveDir()
{
    const int dir = open(GetSaveDir().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0)
        return;
    // EINVAL means that this file system cannot flush a folder, so it passes without a message.
    // Other errors are reported but do not fail the save, whose files are already renamed.
    if (fsync(dir) != 0 && errno != EINVAL)
        ReportError("Couldn't flush the save folder " + GetSaveDir() + ": " + std::strerror(errno));
    close(dir);
}

// The play time in the C locale's "%f" form whatever the process's locale.
std::string FormatPlayTime(float seconds)
{
    // The longest float needs 47 characters: a sign, 39 digits, the point and 6 decimals. For
    // example, 12.5 becomes "12.500000".
    char buffer[64];
    const std::to_chars_result result = std::to_chars(
        buffer, buffer + sizeof buffer, static_cast<double>(seconds), std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "0.000000";
    return std::string(buffer, result.ptr);
}

// The next data line's leading number in the C locale's form; 0 when it
// starts with none. False at the end of the file.
bool ReadPlayTime(File& file, float& seconds)
{
    std::string line;
    if (!file.GetDataLine(line))
        return false;
    const char* begin = line.c_str();
    const char* end = begin + line.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    // Text after the number is ignored: "12.5abc" gives 12.5. The test below is written as a
    // negated range so that NaN, for which both comparisons are false, also becomes 0, as do "inf"
    // and 1e39.
    const std::from_chars_result result = std::from_chars(begin, end, value);
    // A value out of a float's range is no play time this record can hold.
    if (result.ec != std::errc() || !(value >= -3.0e38 && value <= 3.0e38))
        value = 0.0;
    seconds = static_cast<float>(value);
    return true;
}

// a + b, stopped at the ends of int.
int ClampedSum(int a, int b)
{
    // The sum is made in the wider type because int overflow is undefined: 2147483647 + 1 is
    // 2147483648 here and is then clamped back to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}

bool IsSafeSaveName(const std::string& name)
{
    // Two dots are refused anywhere in the name, so "a..b" fails while "a.b" passes.
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would fall below 0x20; the
        // cast lets the bytes of UTF-8 letters through.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

PetPlayerInfo::PetPlayerInfo(int playerNumber, const std::string& name, bool firstFlag, bool secondFlag)
    : PlayerInfo(playerNumber, name, firstFlag, secondFlag), m_pictures(new PictureInfo)
{
}

PetPlayerInfo* CreatePetPlayerInfo(int playerNumber, const std::string& name, bool firstFlag, bool secondFlag)
{
    return new PetPlayerInfo(playerNumber, name, firstFlag, secondFlag);
}

void PetPlayerInfo::AddToHeartScore(int n)
{
    m_hearts = ClampedSum(m_hearts, n);
}

void PetPlayerInfo::AddHearts(int n)
{
    m_pendingHearts = ClampedSum(m_pendingHearts, n);
}

// What is taken plus what stays pending equals what was pending before. For n = 3, 5 pending gives
// 3 and leaves 2, 2 pending gives 2 and leaves 0, and -4 pending gives -4 and leaves 0.
int PetPlayerInfo::TakePendingHearts(int n)
{
    // Hearts spent (pending below 0) are taken all at once.
    if (m_pendingHearts < n) {
        const int taken = m_pendingHearts;
        m_pendingHearts = 0;
        return taken;
    }
    m_pendingHearts -= n;
    return n;
}

bool PetPlayerInfo::GetTutorialFlag(int i) const
{
    // The range tests come first, so the array is not touched for a bad index.
    return i >= 0 && i < kNumTutorialFlags && m_tutorialFlags[i];
}

void PetPlayerInfo::SetTutorialFlag(int i)
{
    if (i >= 0 && i < kNumTutorialFlags)
        m_tutorialFlags[i] = true;
}

int PetPlayerInfo::GetStat(int i) const
{
    return i >= 0 && i < kNumStats ? m_stats[i] : 0;
}

void PetPlayerInfo::IncStat(int i)
{
    if (i >= 0 && i < kNumStats)
        ++m_stats[i];
}

std::string PetPlayerInfo::GetZooFileName() const
{
    // The folder and the name are joined without a separator, so GetSaveDir() has to end in one.
    return IsSafeSaveName(GetName()) ? GetSaveDir() + GetName() + ".tovu2" : std::string();
}

std::string PetPlayerInfo::GetProgressFileName() const
{
    return IsSafeSaveName(GetName()) ? GetSaveDir() + GetName() + "-prog.txt" : std::string();
}

std::string PetPlayerInfo::GetPictureFileName(int n) const
{
    return IsSafeSaveName(GetName()) ? GetSaveDir() + GetName() + "-img-" + ToString(n) + ".png"
                                     : std::string();
}

void PetPlayerInfo::Update()
{
    m_playTime += Singleton<SingleEngine>::Instance()->GetDeltaTime();
}

// Leaves the no-save setting and the unread-save flag alone; callers that need the latter changed
// set it themselves.
void PetPlayerInfo::ResetProgress()
{
    m_hearts = 0;
    m_pendingHearts = 0;
    m_playTime = 0.0f;
    m_onlineId = -1;
    m_taskHistory.Clear();
    for (bool& flag : m_tutorialFlags)
        flag = false;
    for (int& stat : m_stats)
        stat = 0;
    // A new object instead of an emptied one: whoever still holds the pointer from GetPictureInfo
    // keeps the old list and does not see later pictures.
    m_pictures = new PictureInfo;
}

// Overwrites members as it reads, so a failure leaves a mix of old and new values. LoadProgress
// cleans up after that; another caller must do so itself.
bool PetPlayerInfo::Load(File* file)
{
    if (!PlayerInfo::Load(file))
        return false;
    if (!file->GetInteger(m_hearts))
        return false;
    // The heart score read is the whole of it: the pending hearts were
    // counted in when it was saved.
    m_pendingHearts = 0;
    if (!ReadPlayTime(*file, m_playTime))
        return false;
    if (!file->GetInteger(m_onlineId))
        return false;
    if (!m_taskHistory.Load(*file)) {
        file->ReportError("Failed to load task history");
        return false;
    }
    // The activated types are reached through PetTakeable's static functions and are not a member
    // of this record, yet they take their place in the middle of its file.
    if (!PetTakeable::LoadActivatedTypes(file)) {
        file->ReportError("Failed to load activated types");
        return false;
    }
    for (bool& flag : m_tutorialFlags) {
        int value = 0;
        if (!file->GetInteger(value)) {
            file->ReportError("Expected tutorial flag");
            return false;
        }
        // Any number other than 0 counts as set, while Save writes only 1 or 0.
        flag = value != 0;
    }
    if (!m_pictures->Load(*file)) {
        file->ReportError("Failed to load pic info");
        return false;
    }
    for (int& stat : m_stats) {
        if (!file->GetInteger(stat)) {
            file->ReportError("Expected stat value");
            return false;
        }
    }
    return true;
}

bool PetPlayerInfo::Save(File* file)
{
    if (!PlayerInfo::Save(file))
        return false;
    // Only the written number includes the pending hearts; the members stay as they are so that
    // the display can go on counting. With 10 hearts and 5 pending the file gets 15, and a later
    // Load gives 15 and none pending.
    if (!file->WriteInteger(ClampedSum(m_hearts, m_pendingHearts)) || !file->Write(FormatPlayTime(m_playTime)) ||
        !file->WriteInteger(m_onlineId))
        return false;
    if (!m_taskHistory.Save(*file)) {
        file->ReportError("Failed to save task history");
        return false;
    }
    if (!PetTakeable::SaveActivatedTypes(file)) {
        file->ReportError("Failed to save activated types");
        return false;
    }
    for (const bool flag : m_tutorialFlags) {
        if (!file->WriteInteger(flag ? 1 : 0))
            return false;
    }
    if (!m_pictures->Save(*file))
        return false;
    for (const int stat : m_stats) {
        if (!file->WriteInteger(stat))
            return false;
    }
    return true;
}

bool PetPlayerInfo::LoadProgress()
{
    // Copies only the PlayerInfo part, which Load may overwrite before it fails; the rest needs no
    // copy because ResetProgress rebuilds it.
    const PlayerInfo before = *this;
    m_isOldSaveUnread = false;
    const auto fail = [&]() {
        // The base part goes back first, since the file names checked below are built from
        // GetName(). A zoo file without a progress file also sets the flag, so a new game does not
        // write over that zoo.
        static_cast<PlayerInfo&>(*this) = before;
        ResetProgress();
        m_isOldSaveUnread = IsExactFile(GetZooFileName()) || IsExactFile(GetProgressFileName());
        return false;
    };
    if (!IsSafeSaveName(GetName())) {
        ReportError("Bad player name for a save file: the progress is not read.");
        return fail();
    }
    const std::string name = GetProgressFileName();
    // Asked before OpenRead, whose search would also accept another player's file that differs
    // only in letter case.
    if (!IsExactFile(name))
        return fail();
    File file(true, File::kImplPlain);
    file.SetStrict(true);
    if (!file.OpenRead(name, false, false))
        return fail();
    if (!Load(&file)) {
        file.ReportError("Failed to load player info");
        return fail();
    }
    return true;
}

void PetPlayerInfo::ForgetUnloadedZoo()
{
    // The base part needs no restoring here, because the progress file loaded and its PlayerInfo
    // values stand.
    ResetProgress();
    m_isOldSaveUnread = IsExactFile(GetZooFileName()) || IsExactFile(GetProgressFileName());
}

bool PetPlayerInfo::KeepUnreadSave(std::string& keptZoo)
{
    keptZoo.clear();
    // With the flag clear the right side is not evaluated: the answer is true and keptZoo stays
    // empty.
    return !m_isOldSaveUnread || KeepUnreadableSave(&keptZoo);
}

bool PetPlayerInfo::KeepUnreadableSave(std::string* keptName)
{
    const std::string zoo = GetZooFileName();
    const std::string progress = GetProgressFileName();
    const bool hasZoo = IsExactFile(zoo);
    const bool hasProgress = IsExactFile(progress);
    if (hasZoo || hasProgress) {
        std::string keptZoo;
        std::string keptProgress;
        // Both names must be free under one number so that the kept pair stays together: if only
        // "-kept-1.tovu2" exists, both files get number 2.
        for (int n = 1; n <= kMaxKeptSaves && keptZoo.empty(); ++n) {
            const std::string stem = GetSaveDir() + GetName() + "-kept-" + ToString(n);
            struct stat info;
            if (stat((stem + ".tovu2").c_str(), &info) != 0 &&
                stat((stem + "-prog.txt").c_str(), &info) != 0) {
                keptZoo = stem + ".tovu2";
                keptProgress = stem + "-prog.txt";
            }
        }
        if (keptZoo.empty()) {
            ReportError("Couldn't keep the unreadable save of " + GetName() +
                        ": no free name; the game is not saved.");
            return false;
        }
        // A file that does not exist is skipped by its has-flag, so a lone zoo or a lone progress
        // file can be kept too.
        if ((hasZoo && std::rename(zoo.c_str(), keptZoo.c_str()) != 0) ||
            (hasProgress && std::rename(progress.c_str(), keptProgress.c_str()) != 0)) {
            ReportError("Couldn't keep the unreadable save of " + GetName() + ": " + std::strerror(errno) +
                        "; the game is not saved.");
            return false;
        }
        SyncSaveDir();
        ReportError("The save of " + GetName() + " that could not be read is kept as " + keptZoo + " and " +
                    keptProgress + ".");
        if (keptName)
            *keptName = keptZoo.substr(GetSaveDir().size());
    }
    // Reached also when neither file is there any more. The failing returns above leave the flag
    // set, which makes the next SaveGame try again.
    m_isOldSaveUnread = false;
    return true;
}

bool PetPlayerInfo::SaveGame()
{
    // Answers true so that callers do not take a deliberate no-save for a failure.
    if (m_isNoSave)
        return true;
    if (!IsSafeSaveName(GetName())) {
        ReportError("Bad player name for a save file: the game is not saved.");
        return false;
    }
    // Has to come before SaveLevel, which writes to the very path the unread zoo may still occupy.
    if (m_isOldSaveUnread && !KeepUnreadableSave())
        return false;

    // The zoo first: a zoo that fails leaves the old progress file too.
    if (!Singleton<LevelServeOnFly>::Instance()->SaveLevel(GetZooFileName(), false)) {
        ReportError("Failed to save level data");
        return false;
    }
    SyncSaveDir();

    // The record goes into memory first and reaches the file only whole; the
    // file layer writes it under a temporary name, flushes it to the disk
    // and renames it over the old file only when every byte went through.
    const std::string name = GetProgressFileName();
    File memory(true, File::kImplMemory);
    memory.OpenWrite(name, kProgressVersion, false, false, true);
    if (!Save(&memory)) {
        memory.ReportError("Failed to save player info");
        return false;
    }
    File file(false, File::kImplPlain);
    if (!file.OpenWrite(name, 0, false, false, true)) {
        ReportError("Failed to open game progress file for saving.");
        return false;
    }
    // The cast relies on memory having been made with kImplMemory. The reference points into that
    // file's own buffer, so memory must outlive the write below.
    const std::vector<unsigned char>& bytes =
        static_cast<FileImplMem*>(memory.GetImpl().GetPtr())->GetBuffer();
    const bool isWritten = file.WriteBinary(bytes.data(), static_cast<int>(bytes.size()));
    // Close stands first in the condition so that it runs even after a failed write; the other
    // order would skip it.
    if (!file.Close() || !isWritten) {
        file.ReportError("Failed to save player info");
        return false;
    }
    SyncSaveDir();
    return true;
}

}
