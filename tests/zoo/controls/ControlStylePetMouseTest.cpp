#include "zoo/controls/ControlStylePetMouse.h"

#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "zoo/controls/PlayerKeymap.h"
#include "zoo/controls/RoadAction.h"
#include "tests/zoo/player/PetPlayerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Tovu {
namespace {

// The keeper of a test zoo with the zoo's mouse style and action key, set
// up as the zoo-play state sets up player 0's screen, and a takeable
// (id 20) five units east of the keeper.
class ControlStylePetMouseTest : public testing::Test {
protected:
    ControlStylePetMouseTest()
    {
        m_style->SetPlayer(m_keeper);
        RoadAction* action = new RoadAction;
        action->SetPlayer(m_keeper);
        m_style->SetAction(action);
        m_object = m_zoo.AddTakeable(20, 5, 0, 0);
    }

    // Frames as the running zoo makes them: the keeper moves, then it
    // touches what its sphere meets.
    void Frames(int n)
    {
        for (int frame = 0; frame < n; ++frame) {
            m_zoo.Frame();
            if (m_keeper->SpheresIntersect(m_object))
                m_keeper->OnObjectCollision(m_object);
        }
    }

    // The keeper walks to the object and has it at hand, the tutorial's
    // hint about it closed.
    void WalkToTheObject()
    {
        m_keeper->ClickAt(m_object->GetPosition(), m_object);
        Frames(60);
        ASSERT_EQ(m_keeper->GetObjectAtHand(), m_object);
        m_zoo.world.GetTutorial()->Clear();
    }

    // The tutorial box for frames long enough to type in any page of this
    // test whole.
    void TypeIn()
    {
        for (int frame = 0; frame < 40; ++frame) {
            m_zoo.world.Step(KeeperWorld::kFrame, {});
            m_zoo.world.GetTutorial()->Update();
        }
    }

    static void WriteSaveFile(const std::string& name, const std::string& text)
    {
        std::ofstream(GetSaveDir() + name, std::ios::binary) << text;
    }

    KeeperWorld m_zoo;
    PetPlayer* m_keeper = m_zoo.keeper;
    SharedPtr<ControlStylePetMouse> m_style{new ControlStylePetMouse};
    TestTakeable* m_object = nullptr;
};

// The keeper walks only where the state sends it: the mouse reaching the
// style moves nothing. At the object the action key takes it, and pressed
// again puts it down; releases do nothing.
TEST_F(ControlStylePetMouseTest, TheStateWalksTheKeeperToAClickAndTheActionKeyActsOnTheObjectAtHand)
{
    m_style->OnMousePos(600, 20);
    m_style->OnMouseButton(true, false, false);
    m_style->Update();
    Frames(10);
    EXPECT_FALSE(m_keeper->IsWalking());
    EXPECT_NEAR(m_zoo.GroundDistanceTo(0, 0), 0, 1e-5);

    WalkToTheObject();
    EXPECT_LT(m_zoo.GroundDistanceTo(5, 0), 0.5f);
    EXPECT_FALSE(m_keeper->IsWalking());

    m_style->OnButton2(false);
    EXPECT_EQ(m_keeper->GetCarried(), nullptr);
    m_style->OnButton2(true);
    EXPECT_EQ(m_keeper->GetCarried(), m_object);
    EXPECT_EQ(m_object->GetState(), PetTakeable::kStateCarried);
    m_style->OnButton3(false);
    EXPECT_EQ(m_keeper->GetCarried(), m_object);
    m_style->OnButton3(true);
    EXPECT_EQ(m_keeper->GetCarried(), nullptr);
    EXPECT_NE(m_object->GetState(), PetTakeable::kStateCarried);
}

// "First page" and "Last" type in whole within 40 frames; the first press
// turns the page, the second closes the box, and only the third reaches the
// keeper.
TEST_F(ControlStylePetMouseTest, WhileTheTutorialShowsTheActionKeyOnlyTurnsItsPage)
{
    WalkToTheObject();
    Tutorial* tutorial = m_zoo.world.GetTutorial();
    tutorial->Show("First page of the box@The last page of the box");
    ASSERT_TRUE(tutorial->IsVisible());
    TypeIn();

    m_style->OnButton2(true);
    EXPECT_TRUE(tutorial->IsVisible());
    EXPECT_EQ(tutorial->GetPageIndex(), 1);
    EXPECT_EQ(m_keeper->GetCarried(), nullptr);

    TypeIn();
    m_style->OnButton3(true);
    EXPECT_FALSE(tutorial->IsVisible());
    EXPECT_EQ(m_keeper->GetCarried(), nullptr);

    m_style->OnButton2(true);
    EXPECT_EQ(m_keeper->GetCarried(), m_object);
}

// The save folder's key file binds "a" to the second button and the code
// 98 ("b") to the third, whatever the data root (the test zoo's folder);
// a file named by "keymap_player_0" is read in its place. Held keys do not
// repeat.
TEST_F(ControlStylePetMouseTest, TheKeyFileInTheSaveFolderGivesTheKeysOfTheSecondAndThirdButtons)
{
    const std::string root = File::GetRoot();
    ASSERT_FALSE(root.empty());
    const struct {
        const char* configured;
        const char* fileName;
    } kCases[] = {{nullptr, "keymap.cfg"}, {"keys-of-ann.cfg", "keys-of-ann.cfg"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fileName);
        if (c.configured)
            m_zoo.world.Engine()->SetConfigValue("keymap_player_0", c.configured);
        WriteSaveFile(c.fileName, "// File version\n11\n\n5 a\n6 98\n");
        m_keeper->SetObjectAtHand(nullptr);
        m_object->SetState(0);
        KeeperWorld::Place(m_object, 5, 0, 0);
        KeeperWorld::Place(m_keeper, 0, 0, 0);
        WalkToTheObject();

        EXPECT_EQ(GetPlayerKeymapPath(0), GetSaveDir() + c.fileName);
        SharedPtr<Keymap> keymap;
        EXPECT_EQ(Printed([&] { keymap = LoadPlayerKeymap(0, m_style.GetPtr()); }), "");
        ASSERT_TRUE(keymap);
        EXPECT_EQ(File::GetRoot(), root);
        EXPECT_EQ(keymap->GetControlStyle().GetPtr(), m_style.GetPtr());

        EXPECT_TRUE(keymap->OnKey('A', true));
        EXPECT_EQ(m_keeper->GetCarried(), m_object);
        EXPECT_TRUE(keymap->OnKey('a', true));
        EXPECT_EQ(m_keeper->GetCarried(), m_object);
        EXPECT_TRUE(keymap->OnKey('a', false));
        EXPECT_TRUE(keymap->OnKey('b', true));
        EXPECT_EQ(m_keeper->GetCarried(), nullptr);
        EXPECT_TRUE(keymap->OnKey('b', false));
        EXPECT_FALSE(keymap->OnKey('c', true));
    }
}

// Most players have no key file: the key map binds nothing and says
// nothing. A key file that cannot be read says so.
TEST_F(ControlStylePetMouseTest, WithoutAKeyFileNoKeyIsBoundAndNothingIsPrinted)
{
    SharedPtr<Keymap> keymap;
    EXPECT_EQ(Printed([&] { keymap = LoadPlayerKeymap(0, m_style.GetPtr()); }), "");
    ASSERT_TRUE(keymap);
    EXPECT_FALSE(keymap->OnKey('a', true));
    EXPECT_FALSE(keymap->OnKey(' ', true));

    std::filesystem::create_directory(GetSaveDir() + "keys");
    m_zoo.world.Engine()->SetConfigValue("keymap_player_0", "keys");
    const std::string printed = Printed([&] { keymap = LoadPlayerKeymap(0, m_style.GetPtr()); });
    EXPECT_NE(printed.find("Failed to load key config file " + GetSaveDir()), std::string::npos) << printed;
    ASSERT_TRUE(keymap);
    EXPECT_FALSE(keymap->OnKey('a', true));
}

}
}
