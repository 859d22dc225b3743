/*
 * Checks how a carried pencil picks the object it would name, and what the action key and the HUD
 * button then do. The fixture loads known texts for the two action labels, adds a pencil to a
 * block world and puts the old texts back at the end. Tests of a carried pencil place the
 * takeables first, then run a frame and read target, label and button. With a target the pencil
 * stays in hand; without one it is dropped.
 */
#include "zoo/pencil/Pencil.h"

#include "foundation/files/Localise.h"
#include "foundation/math/Orientation.h"
#include "scene/solids/SolidComponent.h"
#include "zoo/hud/Hud.h"
#include "tests/support/LoadRefusal.h"
#include "tests/zoo/blocks/BlockTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kPencilId = 7300;

class PencilTest : public testing::Test {
protected:
    // The old texts are read in the initialiser list, before the body loads a table that replaces
    // them.
    PencilTest() : m_oldName(LookupLocalisedString(80)), m_oldPutDown(LookupLocalisedString(61))
    {
        m_zoo.world.Write("strings.txt", "// File version\n11\n\n2\n61=put down\n80=name it\n");
        Printed([] { LoadLocaliseStringTable("strings.txt"); });
        // The pencil turns about y at 90 degrees a second.
        m_zoo.world.Write("pencil.move", DataFile("cube.comp\n0\n0\n0\n0\n0\n0\nrotate\n0\n90\n0\n"));
        PetTakeable::ActivateType("test-takeable");
        PetTakeable::ActivateType(Pencil::kTypeName);
        // It starts at (8, 0, 8), far from the origin around which the tests of a carried pencil
        // place their takeables.
        m_pencil = m_zoo.Add<Pencil>(kPencilId, "// Translation x, y, z\n8\n0\n8\n// Rotation x, y, z\n0\n0\n0\n");
    }
    ~PencilTest() override
    {
        // The members still exist while this body runs, so the world's folder can take the file
        // that restores both texts for later tests.
        m_zoo.world.Write("restore.txt",
                          "// File version\n11\n\n2\n61=" + m_oldPutDown + "\n80=" + m_oldName + "\n");
        Printed([] { LoadLocaliseStringTable("restore.txt"); });
    }

    TestTakeable* AddTakeable(int id, float x, float z)
    {
        TestTakeable* object = m_zoo.world.Add(new TestTakeable(id, nullptr));
        object->ClearCharacters();
        Orientation at;
        at.SetVertex(VertexBase(x, 0, z));
        object->SetOrientation(at);
        return object;
    }

    // Choosing a target takes a frame, so takeables have to be in place before this call, and a
    // later change needs another frame.
    void CarryPencil()
    {
        m_zoo.keeper->SetCarried(m_pencil);
        m_zoo.Frame({m_pencil});
    }

    BlockWorld m_zoo;
    std::string m_oldName;
    std::string m_oldPutDown;
    Pencil* m_pencil = nullptr;
};

TEST_F(PencilTest, APencilOnTheGroundHasNoTargetWhateverIsNear)
{
    ASSERT_NE(m_pencil, nullptr);
    // This is only 0.5 from the pencil, so distance is not what rules it out.
    AddTakeable(20, 8.5f, 8);
    m_zoo.Frame({m_pencil});
    EXPECT_EQ(m_pencil->GetTarget(), nullptr);
    EXPECT_EQ(m_pencil->GetActionText(), "put down");
}

TEST_F(PencilTest, WithANameableObjectInReachTheActionKeyKeepsThePencil)
{
    ASSERT_NE(m_pencil, nullptr);
    // Its distance from the origin is the root of 2.9 * 2.9 + 0.1 * 0.1, about 2.902, just within
    // the reach of 3.
    TestTakeable* near = AddTakeable(20, 2.9f, 0.1f);
    CarryPencil();
    EXPECT_EQ(m_pencil->GetTarget(), near);
    EXPECT_EQ(m_pencil->GetActionText(), "name it");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(m_zoo.keeper->DoAction());
        EXPECT_EQ(m_zoo.keeper->GetCarried(), m_pencil);
        EXPECT_EQ(m_pencil->GetState(), PetTakeable::kStateCarried);
    }
    EXPECT_EQ(near->GetName(), "");
}

TEST_F(PencilTest, AnObjectExactlyThreeAwayIsOutOfReachAndThePencilIsDropped)
{
    ASSERT_NE(m_pencil, nullptr);
    AddTakeable(20, 3, 0);
    AddTakeable(21, 0, -3);
    CarryPencil();
    EXPECT_EQ(m_pencil->GetTarget(), nullptr);
    EXPECT_EQ(m_pencil->GetActionText(), "put down");
    EXPECT_TRUE(m_zoo.keeper->DoAction());
    EXPECT_EQ(m_zoo.keeper->GetCarried(), nullptr);
    EXPECT_EQ(m_pencil->GetState(), PetTakeable::kStateDropped);
}

// The HUD's carried menu offered "drop" and dropped the pencil, whatever
// lay in reach: the pencil's own label never showed.
TEST_F(PencilTest, TheHudButtonShowsThePencilsLabelAndDoesWhatTheActionKeyDoes)
{
    ASSERT_NE(m_pencil, nullptr);
    Hud* hud = m_zoo.world.GetHud();
    TestTakeable* near = AddTakeable(20, 1, 1);
    CarryPencil();
    ASSERT_EQ(m_pencil->GetTarget(), near);
    ASSERT_TRUE(hud->IsShown(0));
    EXPECT_EQ(hud->GetText(0), "name it");
    ASSERT_TRUE(hud->PressButton(0));
    EXPECT_EQ(m_zoo.keeper->GetCarried(), m_pencil);
    EXPECT_EQ(hud->GetText(0), "name it");
    // Out of reach, the label follows, and the button puts the pencil down.
    m_zoo.world.Engine()->EraseGameObject(20);
    m_zoo.Frame({m_pencil});
    EXPECT_EQ(m_pencil->GetTarget(), nullptr);
    EXPECT_EQ(hud->GetText(0), "put down");
    ASSERT_TRUE(hud->PressButton(0));
    EXPECT_EQ(m_zoo.keeper->GetCarried(), nullptr);
    EXPECT_EQ(m_pencil->GetState(), PetTakeable::kStateDropped);
}

TEST_F(PencilTest, OfTwoAtTheSameDistanceTheLowerIdIsTheTarget)
{
    ASSERT_NE(m_pencil, nullptr);
    // Ids 31 and 30 are both 2 away and added in falling order, so the order of adding cannot pass
    // for the id rule. Id 29 is the lowest but 2.5 away, which shows that distance is compared
    // first.
    AddTakeable(31, 2, 0);
    TestTakeable* lower = AddTakeable(30, -2, 0);
    AddTakeable(29, 0, 2.5f);
    TestTakeable* nearest = AddTakeable(32, 0, -1.5f);
    CarryPencil();
    EXPECT_EQ(m_pencil->GetTarget(), nearest);
    m_zoo.world.Engine()->EraseGameObject(32);
    m_zoo.Frame({m_pencil});
    EXPECT_EQ(m_pencil->GetTarget(), lower);
}

TEST_F(PencilTest, GoneDyingHangingAndUnnameableObjectsAreNoTargets)
{
    ASSERT_NE(m_pencil, nullptr);
    // Adding the state to 20 gives each object an id of its own; all stand 1 from the origin, well
    // within reach.
    for (int state : {GameObject::kStateHidden, GameObject::kStateDying, GameObject::kStateFrozen})
        AddTakeable(20 + state, 1, 0)->SetState(state);
    // A second pencil, also 1 away, is the unnameable object: the last check shows that a pencil
    // cannot be named.
    Pencil* other = m_zoo.Add<Pencil>(kPencilId + 1, "// Translation x, y, z\n0\n0\n1\n// Rotation x, y, z\n0\n0\n0\n");
    ASSERT_NE(other, nullptr);
    CarryPencil();
    EXPECT_EQ(m_pencil->GetTarget(), nullptr);
    EXPECT_FALSE(m_pencil->IsNameable());
}

TEST_F(PencilTest, ThePencilsRecordIsItsOrientationOnly)
{
    ASSERT_NE(m_pencil, nullptr);
    ASSERT_TRUE(m_pencil->GetSolid());
    EXPECT_EQ(m_pencil->GetSolid()->GetName(), "pencil.move");
    EXPECT_EQ(m_pencil->GetDisplayName(), "pencil");
    EXPECT_EQ(m_pencil->GetSellPrice(), 100);
    EXPECT_EQ(m_pencil->GetActivationType(), "pencil");
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(m_pencil->Save(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), FactoryText("// Translation x, y, z\n8.000000\n0.000000\n8.000000\n"
                                           "// Rotation x, y, z\n0.000000\n0.000000\n0.000000\n"));
    Pencil refused;
    // The translation breaks off after two of its three numbers, so loading must fail with this
    // message.
    ExpectLoadRefused("// Translation x, y, z\n1\n2\n", "Expected pencil orientation",
                      [&](File* file) { return refused.Load(file); });
}

}
}
