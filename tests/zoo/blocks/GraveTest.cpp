/*
 * Puts gravestones into a small two-room zoo and checks them from creation to reading: the rise
 * out of the ground, ids and choice of stone, the box in the room's map, saving and loading, and
 * the near menu. Graves come from MakeGrave, which reports success but hands back no pointer, so
 * the fixture looks the new one up among the engine's objects. Time moves by stepping the world
 * and then drawing the grave, and the recorded GL calls show whether it was drawn sunk. The zoo is
 * rebuilt for every test and its objects cleared afterwards, so ids start again from 8000.
 */
#include "zoo/blocks/Grave.h"

#include "foundation/math/Orientation.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/LevelWorkers.h"
#include "zoo/commands/ReadGraveCommand.h"
#include "tests/support/LoadRefusal.h"
#include "tests/support/TestGameObject.h"
#include "tests/zoo/blocks/BlockTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Lowest id a grave can take; the range runs to 8999, a thousand ids.
constexpr int kFirstGraveId = 8000;

class GraveTest : public testing::Test {
protected:
    // Null when MakeGrave refuses. The grave stands at y 0, unturned.
    Grave* Make(float x, float z, const std::string& text = "RIP rabbit - Brutally eaten by a dinosaur")
    {
        Orientation at;
        at.SetVertex(VertexBase(x, 0, z));
        if (!MakeGrave(m_zoo.level.GetPtr(), 0, at, text))
            return nullptr;
        // The newest grave has the highest id.
        Grave* newest = nullptr;
        // Objects that are not graves, such as the keeper, fail the cast and are passed over; the
        // last grave met wins, which relies on the engine listing objects by rising id.
        for (const auto& entry : m_zoo.world.Engine()->GetGameObjects()) {
            if (Grave* grave = dynamic_cast<Grave*>(entry.second.GetPtr()))
                newest = grave;
        }
        return newest;
    }

    // A frame of dt seconds, then the grave drawn.
    void DrawFrame(Grave* grave, float dt = kBlockFrame)
    {
        // The step is given no objects, so the grave gets no update here: its rise advances in
        // Draw, by the frame time the step has set.
        m_zoo.world.Step(dt, {});
        grave->Draw();
    }

    // Looks for a recorded translation straight down, with x 0 and a negative y. The calls pile up
    // over frames, so a test expecting none must clear them before it draws.
    bool IsDrawnLowered()
    {
        const std::vector<std::string>& calls = m_zoo.world.GlCalls();
        // rfind from position 0 matches at the start of the call only.
        return std::any_of(calls.begin(), calls.end(),
                           [](const std::string& call) { return call.rfind("Translate(0,-", 0) == 0; });
    }

    BlockWorld m_zoo;
};

TEST_F(GraveTest, ANewStoneRisesFromFourBelowAndIsOutAfterTenSeconds)
{
    Grave* grave = Make(3, -2);
    ASSERT_NE(grave, nullptr);
    EXPECT_EQ(grave->GetRiseOffset(), -4.0f);
    for (int frame = 0; frame < 32; ++frame)
        DrawFrame(grave);
    // 32 frames of 1/32 are one second, and 4 units in ten seconds is 0.4 a second: -4 + 0.4 =
    // -3.6.
    EXPECT_NEAR(grave->GetRiseOffset(), -3.6f, 1e-4f);
    EXPECT_TRUE(IsDrawnLowered());
    // 304 frames make 9.5 seconds, leaving the stone about 0.2 below.
    for (int frame = 32; frame < 304; ++frame)
        DrawFrame(grave);
    EXPECT_LT(grave->GetRiseOffset(), 0);
    for (int frame = 304; frame < 324; ++frame)
        DrawFrame(grave);
    // 324 frames are 10.125 seconds, which unclamped would give 0.05 above the ground; the exact 0
    // shows that the rise stops there.
    EXPECT_EQ(grave->GetRiseOffset(), 0);
    m_zoo.world.GlCalls().clear();
    DrawFrame(grave);
    EXPECT_FALSE(IsDrawnLowered());
}

TEST_F(GraveTest, ACarriedStoneIsDrawnAtFullHeightWhileItRises)
{
    PetTakeable::ActivateType("grave");
    Grave* grave = Make(0, 0);
    ASSERT_NE(grave, nullptr);
    // Carrying runs one frame with the grave updated but not drawn. It adds nothing to the rise,
    // or the offset below would be -3.5875 instead of -3.6.
    m_zoo.Carry(grave);
    m_zoo.world.GlCalls().clear();
    for (int frame = 0; frame < 32; ++frame)
        DrawFrame(grave);
    EXPECT_NEAR(grave->GetRiseOffset(), -3.6f, 1e-4f);
    EXPECT_FALSE(IsDrawnLowered());
}

TEST_F(GraveTest, GravesTakeIdsFromEightThousandAndTheTwoStonesInTurn)
{
    // Occupies 8001, so the second grave has to skip to 8002.
    m_zoo.world.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(new TestGameObject(kFirstGraveId + 1)));
    Grave* first = Make(1, 1);
    Grave* second = Make(3, 1);
    Grave* third = Make(5, 1);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->GetId(), kFirstGraveId);
    EXPECT_EQ(second->GetId(), kFirstGraveId + 2);
    EXPECT_EQ(third->GetId(), kFirstGraveId + 3);
    const std::string a = first->GetSolid()->GetName();
    // Either stone may come first; what counts is that the next one differs and the third matches
    // the first again.
    EXPECT_TRUE(a == "grave1.comp" || a == "grave2.comp") << a;
    EXPECT_NE(second->GetSolid()->GetName(), a);
    EXPECT_EQ(third->GetSolid()->GetName(), a);
    // Each stands in the way of blocks at once.
    EXPECT_EQ(m_zoo.Map()->GetNumBoxes(kFirstGraveId), 1);
    EXPECT_EQ(first->GetState(), 0);
    EXPECT_EQ(first->GetRoomId(), 0);
}

// A grave made where the pet stood above the ground (on a block, in a hop)
// entered the box map at that height, leaving the cell under it free.
TEST_F(GraveTest, AStoneMadeAboveTheGroundStandsOnItAndTakesItsCell)
{
    Orientation above;
    above.SetVertex(VertexBase(3, 2.5f, -2));
    ASSERT_TRUE(MakeGrave(m_zoo.level.GetPtr(), 0, above, "RIP"));
    Grave* grave = dynamic_cast<Grave*>(m_zoo.world.Engine()->GetGameObject(kFirstGraveId).GetPtr());
    ASSERT_NE(grave, nullptr);
    EXPECT_FLOAT_EQ(grave->GetOrientation()->GetY(), 0);
    ASSERT_EQ(m_zoo.Map()->GetNumBoxes(kFirstGraveId), 1);
    // The count asserted above guarantees that find has an entry to dereference.
    EXPECT_FLOAT_EQ(m_zoo.Map()->GetBoxes().find(kFirstGraveId)->second.box.GetYMin(), 0);
    // A cube is not put down into the stone's cell.
    PetTakeable::ActivateType("cube.comp");
    PetBlock* cube = m_zoo.AddCube(kFirstGraveId + 100, 10, 10);
    // The nearest grid cell to (3.2, -2.1) is (3, -2), the grave's own, so the drop is refused and
    // the cube stays carried.
    m_zoo.PlaceKeeper(3.2f, 0, -2.1f);
    m_zoo.Carry(cube);
    cube->Drop();
    EXPECT_EQ(cube->GetState(), PetTakeable::kStateCarried);
}

TEST_F(GraveTest, AFullIdRangeMakesNoGrave)
{
    for (int id = kFirstGraveId; id <= 8999; ++id)
        m_zoo.world.Engine()->AddGameObject(0, 1, SharedPtr<GameObject>(new TestGameObject(id)));
    Orientation at;
    // Starts true so that the false below must come from MakeGrave.
    bool isMade = true;
    const std::string printed = Printed([&] { isMade = MakeGrave(m_zoo.level.GetPtr(), 0, at, "RIP"); });
    EXPECT_FALSE(isMade);
    EXPECT_NE(printed.find("No free game object id for a grave."), std::string::npos) << printed;
    // Nor is a grave left in the engine under id 0.
    EXPECT_EQ(m_zoo.world.Engine()->GetGameObject(0).GetPtr(), nullptr);
}

TEST_F(GraveTest, AGraveIsSavedWithTheZooAndComesBackOutOfTheGround)
{
    ASSERT_NE(Make(2, 3, "RIP rabbit - Savagely butchered by a dinosaur"), nullptr);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(Singleton<LevelServeOnFly>::Instance()->SaveFactory(out.GetPtr()));
    const std::string saved = MemoryText(out);
    // The same record is built for both stones, since the test does not know which one this grave
    // was given.
    const std::string record = "8000\ngrave\n0\n" + BlockRecord(2, 0, 3, 0, "grave1.comp") +
                               "// Grave text\nRIP rabbit - Savagely butchered by a dinosaur\nend\n";
    const std::string other = "8000\ngrave\n0\n" + BlockRecord(2, 0, 3, 0, "grave2.comp") +
                              "// Grave text\nRIP rabbit - Savagely butchered by a dinosaur\nend\n";
    EXPECT_TRUE(saved.find(record) != std::string::npos || saved.find(other) != std::string::npos) << saved;

    LevelWorkerGameObjects worker;
    // Loads the record that was found. It has no line for the rise, so a stone saved while still 4
    // below loads fully risen.
    SharedPtr<File> in = MemoryFile(FactoryText(saved.find(record) != std::string::npos ? record : other));
    ASSERT_TRUE(worker.Load(in.GetPtr()));
    Grave* loaded = dynamic_cast<Grave*>(worker.GetGameObject().GetPtr());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetText(), "RIP rabbit - Savagely butchered by a dinosaur");
    EXPECT_EQ(loaded->GetRiseOffset(), 0);
}

TEST_F(GraveTest, AGraveRecordWithoutItsTextIsRefused)
{
    Grave grave;
    // The record ends after the solid's name, where the grave text should follow.
    ExpectLoadRefused(BlockRecord(1, 0, 1, 0, "grave1.comp"), "Expected grave text",
                      [&](File* file) { return grave.Load(file); });
}

TEST_F(GraveTest, TheNearMenuOffersPickUpPositionAndReadingWhateverIsActivated)
{
    Grave* grave = Make(2, 2, "In memory of your rabbit - Senselessly slaughtered by a dinosaur");
    ASSERT_NE(grave, nullptr);
    // Must come after Make, which activates the type; the menu is then shown with nothing
    // activated.
    PetTakeable::ClearActivatedTypes();
    grave->ShowNearMenu();
    Hud* hud = m_zoo.world.GetHud();
    EXPECT_EQ(hud->GetText(0), "pick up grave");
    EXPECT_EQ(hud->GetText(1), "position");
    EXPECT_EQ(hud->GetText(2), "read");
    EXPECT_EQ(m_zoo.world.GetTutorial()->GetShownTexts(),
              std::vector<std::string>{
                  "You can pick up this grave stone, or position it exactly. Also you can read the inscription."});
    // Button 2 is "read": the inscription becomes the latest tutorial text and the menu closes.
    hud->PressButton(2);
    EXPECT_EQ(m_zoo.world.GetTutorial()->GetShownTexts().back(),
              "In memory of your rabbit - Senselessly slaughtered by a dinosaur");
    EXPECT_FALSE(hud->IsShown(0));
    // A new grave activates its type again.
    Make(4, 4);
    EXPECT_TRUE(PetTakeable::IsTypeActivated("grave"));
}

}
}
