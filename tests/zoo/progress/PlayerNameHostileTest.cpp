// Hostile player names through every way they come in (typed and pasted
// into the name entry and the name editor, planted in "playernames.cfg"),
// with the game's own hook moving and removing the players' files: none
// makes or removes a file outside the save folder, none moves another
// player's name or id, and the roster loads back as it was saved.
#include "zoo/progress/PetPlayerNameEditDelete.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "tests/gui/screens/PlayerScreenTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

const std::string kHostile[] = {
    "", "   ", "../x", "a/b", std::string(300, 'a'), "caf\xc3\xa9 \xff", "//x", "a\nb",
};

// How a name reaches the roster.
enum class Way { TypedNewName, PastedNewName, TypedEdit, PastedEdit };

class PlayerNameHostile : public PlayerScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlayerScreenTest::SetUp());
        Roster()->SetEditDeleteHook(SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
        // Outside the save folder, beside it, a file the names aim at.
        std::ofstream(m_engine.Dir() + "/x") << "not a player's\n";
    }

    // ann and bob with their saved zoos, and nothing else.
    void Reset()
    {
        std::filesystem::remove_all(GetSaveDir());
        std::filesystem::create_directories(GetSaveDir());
        std::ofstream(PlayerNames::GetFileName()) << "// File version\n11\n\n2\nann\nbob\n3\n7\n";
        for (const char* owner : {"ann", "bob"}) {
            const PetPlayerInfo player(0, owner, false, false);
            std::ofstream(player.GetZooFileName()) << owner << "'s zoo\n";
            std::ofstream(player.GetProgressFileName()) << owner << "'s progress\n";
        }
        m_before = Snapshot();
    }
    // Every file below the folder the save folder is in, with its bytes.
    std::set<std::string> Snapshot() const
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_engine.Dir())) {
            if (entry.is_directory()) {
                files.insert(entry.path().string() + "/");
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            files.insert(entry.path().string() + "=" + bytes);
        }
        return files;
    }
    // What changed lies directly in the save folder, and ann is as she was.
    void ExpectOnlyTheSaveFolderChanged() const
    {
        const std::set<std::string> after = Snapshot();
        std::vector<std::string> changed;
        for (const std::string& file : after) {
            if (!m_before.count(file))
                changed.push_back(file);
        }
        for (const std::string& file : m_before) {
            if (!after.count(file))
                changed.push_back(file);
        }
        for (const std::string& file : changed) {
            const std::string path = file.substr(0, file.find('='));
            EXPECT_EQ(std::filesystem::path(path).parent_path().string() + "/", GetSaveDir()) << file;
            EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("ann", 0), std::string::npos) << file;
        }
    }
    // The roster on disk: ann first with her id, every name a valid one,
    // and a save of it loads back the same.
    void ExpectRosterWhole()
    {
        PlayerNames roster;
        roster.Load();
        ASSERT_GE(roster.GetNumNames(), 1);
        EXPECT_EQ(roster.GetName(0), "ann");
        EXPECT_EQ(roster.GetIdByIndex(0), 3);
        std::vector<std::string> names;
        for (int i = 0; i < roster.GetNumNames(); ++i) {
            EXPECT_TRUE(IsValidPlayerName(roster.GetName(i))) << roster.GetName(i);
            names.push_back(roster.GetName(i));
        }
        ASSERT_TRUE(roster.Save());
        EXPECT_EQ(names, RosterOnDisk());
    }
    void Give(EngineState* screen, Way way, const std::string& name)
    {
        if (way == Way::TypedNewName || way == Way::TypedEdit) {
            // Typing stops taking keys long before 70; every key rebuilds
            // the 3-D text, so the long name is typed only that far.
            Type(screen, name.substr(0, 70));
        } else {
            Paste(screen, name);
        }
        Type(screen, "\r");
    }

    std::set<std::string> m_before;
};

TEST_F(PlayerNameHostile, TypedOrPastedNamesStayInTheSaveFolderAndMoveNoOtherPlayer)
{
    for (const Way way : {Way::TypedNewName, Way::PastedNewName, Way::TypedEdit, Way::PastedEdit}) {
        for (const std::string& name : kHostile) {
            SCOPED_TRACE(std::to_string(int(way)) + " \"" + name + "\"");
            Reset();
            if (way == Way::TypedNewName || way == Way::PastedNewName) {
                m_choose->SetNumPlayers(1);
                Open(m_getName, EngineStateGetPlayerName::kStateName);
                Give(m_getName, way, name);
                // bob keeps his name and id whatever was added.
                PlayerNames roster;
                roster.Load();
                EXPECT_EQ(roster.GetId("bob"), 7);
            } else {
                Roster()->Load();
                Open(m_edit, EngineStatePlayerEdit::kStateName);
                m_edit->SetName("bob");
                // The editor starts with the old name: erase it first.
                for (int i = 0; i < 3; ++i)
                    m_edit->OnKey(8, true);
                Give(m_edit, way, name);
                // bob renamed keeps his zoo under his new name.
                const std::vector<std::string> names = RosterOnDisk();
                ASSERT_FALSE(names.empty());
                const std::string bob = names.back();
                std::ifstream zoo(PetPlayerInfo(0, bob, false, false).GetZooFileName());
                std::string line;
                std::getline(zoo, line);
                EXPECT_EQ(line, "bob's zoo") << bob;
            }
            ExpectOnlyTheSaveFolderChanged();
            ExpectRosterWhole();
            m_engine->ChangeState("pet-main-menu", 1);
        }
    }
}

// Planted names that could take files out of the save folder are dropped;
// the rest, kept, are renamed and deleted without leaving it.
TEST_F(PlayerNameHostile, PlantedNamesAreDroppedAndRenamingOrDeletingTheRestStaysInTheSaveFolder)
{
    for (const std::string& name : kHostile) {
        SCOPED_TRACE("\"" + name + "\"");
        Reset();
        // Planted between ann and bob, with an id of its own.
        std::ofstream(PlayerNames::GetFileName()) << "// File version\n11\n\n3\nann\n" << name << "\nbob\n3\n5\n7\n";
        m_before = Snapshot();
        Printed([&] { Roster()->Load(); });
        // The name screens show and change what is left.
        Open(m_maint, EngineStatePlayerMaint::kStateName);
        const std::vector<std::string> names = RosterOnDisk();
        EXPECT_EQ(names.front(), "ann");
        PlayerNames roster;
        Printed([&] { roster.Load(); });
        EXPECT_EQ(roster.GetId("ann"), 3);
        EXPECT_EQ(roster.GetId("bob"), name == "a\nb" ? -1 : 7);
        for (const std::string& planted : names)
            EXPECT_TRUE(IsKeepablePlayerName(planted)) << planted;
        Printed([&] {
            Roster()->Load();
            for (const std::string& other : names) {
                if (other != "ann")
                    Roster()->Rename(other, other + "z");
            }
            for (const std::string& other : RosterOnDisk()) {
                if (other != "ann")
                    Roster()->Delete(other);
            }
        });
        EXPECT_EQ((std::vector<std::string>{"ann"}), RosterOnDisk());
        ExpectOnlyTheSaveFolderChanged();
        ExpectRosterWhole();
        m_engine->ChangeState("pet-main-menu", 1);
    }
}

}
}
