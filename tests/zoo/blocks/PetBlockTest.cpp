/*
 * Checks how carried blocks land on a grid of whole cells, and the box map that decides whether a
 * cell is free. The first tests work on a bare map; the drop tests use a small world where the
 * keeper picks a block up, the drop snaps it to a cell and tests that cell, and frames then run
 * until the block rests. What links these steps is the block's state and the room's map, keyed by
 * object id. Obstacles added directly are followed by a building of the maps, so that later drops
 * can meet them. Saving, naming, menus, hints and move statistics are tried on the same world.
 */
#include "zoo/blocks/PetBlock.h"

#include "foundation/files/File.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/LevelWorkers.h"
#include "world/levels/Room.h"
#include "zoo/commands/PositionCommand.h"
#include "zoo/blocks/BlockController.h"
#include "zoo/blocks/BlockKinds.h"
#include "zoo/blocks/BoxMap.h"
#include "tests/support/LoadRefusal.h"
#include "tests/zoo/blocks/BlockTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Base for the ids in these tests. An object's id is also its key in the box map, so blocks that
// share a test take kBlockId + 1, + 2 and so on to stay apart.
constexpr int kBlockId = 7100;

TEST(BoxMapTest, RemovingAKeyTakesAllItsBoxesAndAnAbsentKeyNothing)
{
    BoxMap map;
    // The arguments run in pairs, minimum then maximum, for x, y and z. A key may own several
    // boxes: this one and the next both go under 5.
    map.AddBox(BoundingBox(0, 1, 0, 1, 0, 1), 5);
    map.AddBox(BoundingBox(3, 4, 0, 1, 0, 1), 5);
    map.AddBox(BoundingBox(6, 7, 0, 1, 0, 1), BoxMap::kTreeKey);
    EXPECT_EQ(map.GetNumBoxes(5), 2);
    // No box has the key 8, so the removal must leave all three boxes standing instead of failing
    // or taking a neighbour.
    map.RemoveBox(8);
    EXPECT_EQ(map.GetNumBoxes(), 3);
    map.RemoveBox(5);
    EXPECT_EQ(map.GetNumBoxes(), 1);
    // The probe from 0.5 to 1.5 reaches halfway into the first box of key 5 and into no other, so
    // a hit here would mean that box outlived its key. The next probe does the same for the tree's
    // box, which must survive.
    EXPECT_FALSE(map.Intersects(BoundingBox(0.5f, 1.5f, 0, 1, 0, 1)));
    EXPECT_TRUE(map.Intersects(BoundingBox(6.5f, 7.5f, 0, 1, 0, 1)));
}

// SetBox has to behave as "replace everything under this key", whatever was there before. A block
// that moves relies on that: a box left behind would keep its old cell occupied.
TEST(BoxMapTest, SettingAKeysBoxLeavesThatOneBoxUnderTheKey)
{
    BoxMap map;
    map.AddBox(BoundingBox(0, 1, 0, 1, 0, 1), 5);
    map.AddBox(BoundingBox(3, 4, 0, 1, 0, 1), 5);
    map.AddBox(BoundingBox(6, 7, 0, 1, 0, 1), 9);
    const BoundingBox moved(10, 11, 0, 1, 0, 1);
    const BoundingBox again(20, 21, 0, 1, 0, 1);
    // Two boxes become one, one is changed, an absent key gets its first.
    map.SetBox(moved, 5);
    map.SetBox(again, 9);
    map.SetBox(moved, 12);
    // One box each for the keys 5, 9 and 12. Adding without removing would have given six.
    EXPECT_EQ(map.GetNumBoxes(), 3);
    EXPECT_EQ(map.GetNumBoxes(5), 1);
    EXPECT_FALSE(map.Intersects(BoundingBox(0.5f, 1.5f, 0, 1, 0, 1)));
    EXPECT_FALSE(map.Intersects(BoundingBox(6.5f, 7.5f, 0, 1, 0, 1)));
    // The same box was set under 5 and under 12, so leaving out key 5 still finds the one of key
    // 12. At 20 to 21 only key 9 has a box, and leaving that key out finds nothing.
    EXPECT_TRUE(map.IntersectsOtherThan(BoundingBox(10.5f, 11.5f, 0, 1, 0, 1), 5));
    EXPECT_FALSE(map.IntersectsOtherThan(BoundingBox(20.5f, 21.5f, 0, 1, 0, 1), 9));
    // The key is held twice, as the map's index and inside the stored entry, and replacing a box
    // must keep the two equal.
    EXPECT_EQ(map.GetBoxes().find(9)->second.key, 9);
}

TEST(BoxMapTest, BoxesMeetOnlyWhenTheyOverlapOnEveryAxis)
{
    BoxMap map;
    map.AddBox(BoundingBox(1.5f, 2.5f, 0, 1, -4.5f, -3.5f), 1);
    // Each probe is held against a unit box centred on x 2 and z -4, the shape a cube resting in
    // that cell leaves in the map. Touching faces must not count, or blocks could never stand in
    // adjoining cells. The tolerance absorbs rounding: 2.49996 reaches only 0.00004 into the box,
    // less than 0.00005, so it does not meet it, while 2.49 reaches 0.01 and does. A default box
    // meets nothing.
    const struct {
        BoundingBox box;
        bool meets;
    } kCases[] = {
        // Neighbouring cells share a face.
        {BoundingBox(2.5f, 3.5f, 0, 1, -4.5f, -3.5f), false},
        {BoundingBox(1.5f, 2.5f, 0, 1, -3.5f, -2.5f), false},
        // Standing on top of it.
        {BoundingBox(1.5f, 2.5f, 1, 2, -4.5f, -3.5f), false},
        // A sliver of overlap on one axis.
        {BoundingBox(2.4f, 3.4f, 0, 1, -4.5f, -3.5f), true},
        {BoundingBox(2.49f, 3.49f, 0.9f, 1.9f, -3.6f, -2.6f), true},
        // Within the tolerance of 5e-5.
        {BoundingBox(2.49996f, 3.5f, 0, 1, -4.5f, -3.5f), false},
        {BoundingBox(), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.box.ToString());
        EXPECT_EQ(map.Intersects(c.box), c.meets);
    }
}

class PetBlockTest : public testing::Test {
protected:
    // Only activated types offer the near menu, so the cube's model is activated before each test
    // body. Tests that need another type activate it themselves.
    PetBlockTest() { PetTakeable::ActivateType("cube.comp"); }

    // Carries a new cube from the keeper standing at (x, y, z) turned by the
    // rotation, and drops it.
    PetBlock* CarryAndDrop(int id, float x, float y, float z, float yRotation = 0)
    {
        // The cube starts at x 10, z 10, away from the cells under test. The keeper is placed
        // before the pick-up because carrying brings the block to him at once; had he moved
        // afterwards, a frame would be needed for the block to follow. The returned block may
        // still be in his hands, since a drop can be refused, so callers check its state.
        PetBlock* block = m_zoo.AddCube(id, 10, 10);
        m_zoo.PlaceKeeper(x, y, z, yRotation);
        m_zoo.Carry(block);
        block->Drop();
        return block;
    }

    BlockWorld m_zoo;
};

// Snapping rounds each ground coordinate to the nearest whole number and the turn to the nearest
// quarter: x 2.4 becomes 2, z -3.6 becomes -4 and 100 degrees become 90.
TEST_F(PetBlockTest, ADropLandsOnTheKeepersNearestWholeCellTurnedToAQuarter)
{
    PetBlock* block = CarryAndDrop(kBlockId, 2.4f, 0, -3.6f, 100);
    EXPECT_EQ(block->GetState(), PetTakeable::kStateDropped);
    EXPECT_EQ(m_zoo.keeper->GetCarried(), nullptr);
    EXPECT_TRUE(block->HasMoved());
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetX(), 2);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetZ(), -4);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetYRot(), 90);
    // The keeper stands on what he put down.
    EXPECT_FLOAT_EQ(m_zoo.keeper->GetOrientation()->GetY(), 1);
    // Only x, z and the turn are final at the drop; the height needs frames to fall through. Once
    // at rest the block leaves the dropped state for state 0.
    m_zoo.Settle(block);
    EXPECT_FALSE(block->IsFalling());
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetY(), 0);
    EXPECT_EQ(block->GetState(), 0);
    // Its box in the map is where it rests.
    ASSERT_EQ(m_zoo.Map()->GetNumBoxes(kBlockId), 1);
    // A unit cube is centred on its cell in x and z but stands on its base: x 2 gives 1.5 to 2.5,
    // z -4 starts at -4.5, and y starts at 0, not at -0.5.
    const BoundingBox box = m_zoo.Map()->GetBoxes().find(kBlockId)->second.box;
    EXPECT_FLOAT_EQ(box.GetXMin(), 1.5f);
    EXPECT_FLOAT_EQ(box.GetXMax(), 2.5f);
    EXPECT_FLOAT_EQ(box.GetYMin(), 0);
    EXPECT_FLOAT_EQ(box.GetZMin(), -4.5f);
}

TEST_F(PetBlockTest, ADropOverABlockOrATrunkIsRefusedAndTheBlockStaysCarried)
{
    m_zoo.AddCube(kBlockId, 2, -4);
    m_zoo.AddTree(300, -6, 0, 5);
    BuildBoxMaps();
    // The first two places both round to the cube's cell (2, -4). The third rounds to the trunk's
    // middle (-6, 5), the fourth to (-5, 4), whose box covers x -5.5 to -4.5 and z 3.5 to 4.5 and
    // so cuts into the corner of a trunk reaching to x -5 and down to z 4.
    const struct {
        float x, z;
    } kOccupied[] = {{2.3f, -3.8f}, {1.6f, -4.4f}, {-6.2f, 5.1f}, {-5.1f, 4.2f}};
    int id = kBlockId + 1;
    for (const auto& at : kOccupied) {
        SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.z));
        PetBlock* block = CarryAndDrop(id++, at.x, 0, at.z);
        EXPECT_EQ(block->GetState(), PetTakeable::kStateCarried);
        EXPECT_EQ(m_zoo.keeper->GetCarried(), block);
        EXPECT_FALSE(block->HasMoved());
        EXPECT_FLOAT_EQ(m_zoo.keeper->GetOrientation()->GetY(), 0);
        // The drop button stays as it was.
        EXPECT_EQ(m_zoo.world.GetHud()->GetText(0), "drop");
        // A refused block stays in the keeper's hands, so he has to let go of it before the next
        // case gives him another.
        m_zoo.keeper->ForgetObject(block);
    }
}

TEST_F(PetBlockTest, BlocksWhoseFacesOnlyTouchStandSideBySide)
{
    m_zoo.AddCube(kBlockId, 2, -4);
    BuildBoxMaps();
    // These round to (3, -4), (2, -3) and (1, -4), three direct neighbours of the cube at (2, -4).
    // Each shares a whole face with it, which the map does not treat as overlap.
    for (const auto& at : {std::pair<float, float>{3.2f, -4.1f}, {2.0f, -3.0f}, {1.0f, -4.0f}}) {
        // The id is made from x so that it differs in each round: 3.2 gives an offset of 33, 2.0
        // gives 21 and 1.0 gives 11.
        PetBlock* block = CarryAndDrop(kBlockId + 1 + static_cast<int>(at.first * 10), at.first, 0, at.second);
        EXPECT_EQ(block->GetState(), PetTakeable::kStateDropped) << at.first << ", " << at.second;
    }
}

TEST_F(PetBlockTest, ABlockDroppedFromAnyHeightRestsAtHeightZero)
{
    int id = kBlockId;
    for (float height : {0.0f, 0.5f, 2.0f, 7.25f, 30.0f}) {
        SCOPED_TRACE(height);
        // Spacing the blocks three units apart in x keeps each fall clear of the blocks already
        // landed, which are one unit wide. The id must be raised only after this call, as it also
        // sets the position.
        PetBlock* block = CarryAndDrop(id, 3.0f * (id - kBlockId), height, 6);
        ++id;
        m_zoo.Settle(block, 12);
        EXPECT_FALSE(block->IsFalling());
        // Compared exactly, not within a tolerance: the last step of a fall must set the height to
        // 0 and not merely come close, whatever height it began at.
        EXPECT_EQ(block->GetOrientation()->GetY(), 0);
    }
}

TEST_F(PetBlockTest, ABlockBelowTheGroundIsLiftedToItAndJustDropped)
{
    // The last argument is the height, so the cube starts three quarters of a unit under the
    // ground. It is set falling by hand, without a carry or a drop, and a single frame must end
    // the fall.
    PetBlock* block = m_zoo.AddCube(kBlockId, 4, 4, 0, -0.75f);
    block->SetFalling(true);
    m_zoo.Frame({block});
    EXPECT_EQ(block->GetOrientation()->GetY(), 0);
    EXPECT_FALSE(block->IsFalling());
    EXPECT_EQ(block->GetState(), PetTakeable::kStateDropped);
    // And so its box is in the map.
    EXPECT_EQ(m_zoo.Map()->GetNumBoxes(kBlockId), 1);
}

// A keeper standing on a block (where every drop leaves him) must not put a
// new block down into it: the landing place is tested at the height the
// block will rest at, not at the keeper's.
TEST_F(PetBlockTest, AKeeperStandingOnABlockCannotDropANewOneIntoIt)
{
    // Both drops round to the cell (0, 0). After the first the keeper stands at height 1, and a
    // box tested from there would span 1 to 2, merely touch the resting block's 0 to 1 and be
    // accepted. Tested at the resting height the two boxes coincide, so the second drop is
    // refused.
    PetBlock* first = CarryAndDrop(kBlockId, 0.2f, 0, 0.1f);
    m_zoo.Settle(first);
    ASSERT_FLOAT_EQ(m_zoo.keeper->GetOrientation()->GetY(), 1);
    PetBlock* second = CarryAndDrop(kBlockId + 1, 0.3f, 1, -0.2f);
    EXPECT_EQ(second->GetState(), PetTakeable::kStateCarried);
    EXPECT_EQ(m_zoo.keeper->GetCarried(), second);
}

// The drop works out the landing place itself: the last preview may have
// been drawn over another cell, or never since the pick-up.
TEST_F(PetBlockTest, ADropTestsWhereTheBlockIsNowWhateverThePreviewLastSaw)
{
    m_zoo.AddCube(kBlockId, 2, -4);
    BuildBoxMaps();
    PetBlock* block = m_zoo.AddCube(kBlockId + 1, 10, 10);
    m_zoo.PlaceKeeper(6, 0, 6);
    m_zoo.Carry(block);
    // The preview sees the free cell (6, 6) and draws at full brightness. If the drop trusted that
    // result, it would accept the cube's cell, to which the keeper walks next.
    block->DrawShadow();
    EXPECT_EQ(block->GetStripesBrightness(), 1.0f);
    m_zoo.PlaceKeeper(2.2f, 0, -4.3f);
    // A carried block follows the keeper only when a frame runs; without this one it would still
    // hang over (6, 6) and the drop would rightly succeed.
    m_zoo.Frame({block});
    block->Drop();
    EXPECT_EQ(block->GetState(), PetTakeable::kStateCarried);
    // Never previewed at all.
    m_zoo.keeper->ForgetObject(block);
    PetBlock* fresh = CarryAndDrop(kBlockId + 2, 1.9f, 0, -3.9f);
    EXPECT_EQ(fresh->GetState(), PetTakeable::kStateCarried);
}

TEST_F(PetBlockTest, TheStripesCoverTheLandingCellAtHalfBrightnessWhereItIsTaken)
{
    m_zoo.AddCube(kBlockId, 2, -4);
    BuildBoxMaps();
    PetBlock* block = m_zoo.AddCube(kBlockId + 1, 10, 10);
    m_zoo.PlaceKeeper(5.3f, 0, -3.8f);
    m_zoo.Carry(block);
    block->DrawShadow();
    EXPECT_EQ(block->GetStripesBrightness(), 1.0f);
    // The keeper at (5.3, -3.8) gives the cell (5, -4), so the corners lie half a unit to each
    // side of it. They are compared in order, starting at the lowest x and z and going up in z
    // first.
    const std::vector<std::pair<float, float>> free = {{4.5f, -4.5f}, {4.5f, -3.5f}, {5.5f, -3.5f}, {5.5f, -4.5f}};
    EXPECT_EQ(block->GetStripes().GetQuadCorners(), free);
    ASSERT_FALSE(block->GetStripes().GetPolygons().empty());

    m_zoo.PlaceKeeper(2.3f, 0, -3.8f);
    m_zoo.Frame({block});
    // Emptied after the frame so that the colour searched for below can only come from the
    // DrawShadow that follows.
    m_zoo.world.GlCalls().clear();
    block->DrawShadow();
    EXPECT_EQ(block->GetStripesBrightness(), 0.5f);
    const std::vector<std::pair<float, float>> taken = {{1.5f, -4.5f}, {1.5f, -3.5f}, {2.5f, -3.5f}, {2.5f, -4.5f}};
    EXPECT_EQ(block->GetStripes().GetQuadCorners(), taken);
    // Drawn in the dimmed colour, the texture scrolled meanwhile.
    const std::vector<std::string>& calls = m_zoo.world.GlCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetColour(0.5,0.5,0.5,0.5)"), calls.end());
    // One texture repeat per unit: the square's corner (1.5, -4.5) seen from
    // the block at (2.3, -3.8).
    bool isCornerFound = false;
    // The stripes are a list of polygons, so the corner is looked for in every piece. Its height
    // of 0.04 is measured from the ground and not from the carried block, which hangs far higher.
    for (const BasicShadow::Polygon& piece : block->GetStripes().GetPolygons()) {
        for (const TovuGL::Vert& v : piece.verts) {
            if (std::fabs(v.x - 1.5f) < 1e-5f && std::fabs(v.z + 4.5f) < 1e-5f) {
                isCornerFound = true;
                EXPECT_NEAR(v.u, 0.3f, 1e-5f);
                EXPECT_NEAR(v.v, -0.2f, 1e-5f);
                EXPECT_NEAR(v.y, 0.04f, 1e-5f);
            }
        }
    }
    // The checks on the corner run only for a vertex that matches it. Without this flag the test
    // would also pass if no vertex did.
    EXPECT_TRUE(isCornerFound);
}

TEST_F(PetBlockTest, ACarriedBlockIsSavedAndLoadedOnTheGrid)
{
    PetBlock* block = m_zoo.AddCube(kBlockId, 10, 10);
    m_zoo.PlaceKeeper(2.4f, 0.5f, -3.6f, 100);
    m_zoo.Carry(block);
    // Carrying holds the block two units above the keeper's feet, here 0.5 + 2. The record must
    // nevertheless hold height 0, along with the snapped cell and turn, because a block loaded
    // from it is not carried by anyone.
    ASSERT_FLOAT_EQ(block->GetOrientation()->GetY(), 2.5f);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(block->Save(out.GetPtr()));
    const std::string saved = MemoryText(out);
    EXPECT_EQ(saved, FactoryText("// Translation x, y, z\n2.000000\n0.000000\n-4.000000\n"
                                 "// Rotation x, y, z\n0.000000\n90.000000\n0.000000\n"
                                 "// Solid name\ncube.comp\n"));
    // Whatever stands before the first comment of the saved text is cut off, as Add is given the
    // bare record, the same way BlockRecord supplies it elsewhere.
    PetBlock* loaded = m_zoo.Add<PetBlock>(kBlockId + 1, saved.substr(saved.find("// Translation")));
    ASSERT_NE(loaded, nullptr);
    BuildBoxMaps();
    const BoundingBox box = m_zoo.Map()->GetBoxes().find(kBlockId + 1)->second.box;
    EXPECT_FLOAT_EQ(box.GetXMin(), 1.5f);
    EXPECT_FLOAT_EQ(box.GetYMin(), 0);
    EXPECT_FLOAT_EQ(box.GetZMax(), -3.5f);
}

// A block saved in mid-fall came back at that height: the box map built
// from the record held it there, and its cell on the ground counted as free.
TEST_F(PetBlockTest, AFallingBlockIsSavedWhereItComesToRestAndItsCellIsTaken)
{
    PetBlock* block = CarryAndDrop(kBlockId, 2.4f, 3, -3.6f);
    // One frame starts the fall but cannot finish it from this height. The block must still be
    // above 1, for only there would a record of its present height leave the ground cell, 0 to 1,
    // looking free.
    m_zoo.Frame({block});
    ASSERT_TRUE(block->IsFalling());
    ASSERT_GT(block->GetOrientation()->GetY(), 1);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(block->Save(out.GetPtr()));
    const std::string saved = MemoryText(out);
    EXPECT_EQ(saved, FactoryText("// Translation x, y, z\n2.000000\n0.000000\n-4.000000\n"
                                 "// Rotation x, y, z\n0.000000\n0.000000\n0.000000\n"
                                 "// Solid name\ncube.comp\n"));
    // The original has to go first, so that the reloaded block alone can be what makes the last
    // drop fail.
    m_zoo.world.Engine()->EraseGameObject(kBlockId);
    ASSERT_NE(m_zoo.Add<PetBlock>(kBlockId + 1, saved.substr(saved.find("// Translation"))), nullptr);
    BuildBoxMaps();
    ASSERT_EQ(m_zoo.Map()->GetNumBoxes(kBlockId + 1), 1);
    EXPECT_FLOAT_EQ(m_zoo.Map()->GetBoxes().find(kBlockId + 1)->second.box.GetYMin(), 0);
    PetBlock* other = CarryAndDrop(kBlockId + 2, 2.3f, 0, -3.8f);
    EXPECT_EQ(other->GetState(), PetTakeable::kStateCarried);
}

TEST_F(PetBlockTest, FencesTakeNoRoomButAreRefusedOverBlocks)
{
    // The type activated for fences is "pet-fence", not the model's file name as for plain blocks.
    PetTakeable::ActivateType("pet-fence");
    PetFence* fence = m_zoo.Add<PetFence>(kBlockId, BlockRecord(5, 0, 0, 0, "fence.comp"));
    m_zoo.AddCube(kBlockId + 1, -3, 0);
    BuildBoxMaps();
    EXPECT_EQ(m_zoo.Map()->GetNumBoxes(kBlockId), 1);
    // The fence does have an entry in the map, but its box is inside out, with the minimum above
    // the maximum, so that it overlaps nothing. That is why others may be put down on it.
    EXPECT_GT(fence->GetMapBox().GetXMin(), fence->GetMapBox().GetXMax());
    // A fence over the fence, then a block over both.
    PetFence* second = m_zoo.Add<PetFence>(kBlockId + 2, BlockRecord(10, 0, 10, 0, "fence.comp"));
    m_zoo.PlaceKeeper(4.8f, 0, -0.3f);
    m_zoo.Carry(second);
    second->Drop();
    EXPECT_EQ(second->GetState(), PetTakeable::kStateDropped);
    m_zoo.Settle(second);
    PetBlock* block = CarryAndDrop(kBlockId + 3, 5.1f, 0, 0.2f);
    EXPECT_EQ(block->GetState(), PetTakeable::kStateDropped);
    m_zoo.Settle(block);
    // A fence carried over a block.
    m_zoo.PlaceKeeper(-3.2f, 0, 0.4f);
    // The rule is one-sided. A resting fence takes no room, yet a carried one is tested with the
    // room it would really fill, so the cube at (-3, 0) stops it.
    m_zoo.Carry(fence);
    fence->Drop();
    EXPECT_EQ(fence->GetState(), PetTakeable::kStateCarried);
}

TEST_F(PetBlockTest, BuildingTheBoxMapsTakesRestingBlocksAndTrunksAndReplacesTheOldMaps)
{
    m_zoo.AddCube(kBlockId, 2, -4);
    PetBlock* carried = m_zoo.AddCube(kBlockId + 1, 6, 6);
    m_zoo.Add<PetBlock>(kBlockId + 2, BlockRecord(3, 0, 3, 0, "cube.comp"), 1);
    m_zoo.AddTree(300, -6, 0.5f, 5);
    m_zoo.Carry(carried);
    // Holding the old map keeps it alive through the rebuild. Were it freed, the new map could be
    // given the same address and the comparison of pointers would prove nothing.
    const SharedPtr<CollisionMap> old = m_zoo.level->GetRoom(0)->GetCollisionMap();
    BuildBoxMaps();
    EXPECT_NE(m_zoo.level->GetRoom(0)->GetCollisionMap().GetPtr(), old.GetPtr());
    BoxMap* map = m_zoo.Map(0);
    ASSERT_NE(map, nullptr);
    // The resting cube and the trunk. The carried cube is left out, since it stands nowhere yet,
    // and the block added to room 1 belongs in that room's own map.
    EXPECT_EQ(map->GetNumBoxes(), 2);
    EXPECT_EQ(map->GetNumBoxes(kBlockId), 1);
    ASSERT_EQ(map->GetNumBoxes(BoxMap::kTreeKey), 1);
    const BoundingBox trunk = map->GetBoxes().find(BoxMap::kTreeKey)->second.box;
    // Around its foot at (-6, 0.5, 5) the trunk takes one unit to each side, one unit down and ten
    // up: y runs from 0.5 - 1 = -0.5 to 0.5 + 10 = 10.5.
    EXPECT_EQ(trunk.ToString(), BoundingBox(-7, -5, -0.5f, 10.5f, 4, 6).ToString());
    ASSERT_NE(m_zoo.Map(1), nullptr);
    EXPECT_EQ(m_zoo.Map(1)->GetNumBoxes(kBlockId + 2), 1);
}

TEST_F(PetBlockTest, TheNearMenuOffersPickUpAndPositionForActivatedModelsOnly)
{
    // A plain block, but with a model the fixture did not activate. What decides about the menu is
    // the activation type, which for a plain block is its model's file name.
    PetBlock* stone = m_zoo.Add<PetBlock>(kBlockId, BlockRecord(2, 0, 2, 0, "fence.comp"));
    stone->ShowNearMenu();
    EXPECT_FALSE(m_zoo.world.GetHud()->IsShown(0));
    EXPECT_EQ(stone->GetActivationType(), "fence.comp");
    PetBlock* cube = m_zoo.AddCube(kBlockId + 1, 4, 4);
    cube->ShowNearMenu();
    // Named by its model, "cube.comp".
    EXPECT_EQ(m_zoo.world.GetHud()->GetText(0), "pick up cube");
    EXPECT_EQ(m_zoo.world.GetHud()->GetText(1), "position");
    // The menu entry must carry the very block it was offered for, since the command has nothing
    // else here to tell it which one to position.
    auto* command = dynamic_cast<PositionCommand*>(m_zoo.world.GetHud()->GetCommand(1).GetPtr());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetBlock(), cube);
    EXPECT_EQ(m_zoo.world.GetTutorial()->GetShownTexts(),
              std::vector<std::string>{"You can pick this up and carry it, or position it exactly."});
}

// A plain block read from its record (as the shop's bought crates and
// stone blocks are) goes by its model's name, not by a name every item
// shares: a block of the fence model offers "pick up fence".
TEST_F(PetBlockTest, APlainBlockFromItsRecordIsNamedByItsModel)
{
    PetTakeable::ActivateType("fence.comp");
    PetBlock* block = m_zoo.Add<PetBlock>(kBlockId, BlockRecord(2, 0, 2, 0, "fence.comp"));
    EXPECT_EQ(block->GetDisplayName(), "fence");
    block->ShowNearMenu();
    EXPECT_EQ(m_zoo.world.GetHud()->GetText(0), "pick up fence");
}

TEST(BlockNameOfSolid, TheShopsBlocksHaveTheirNamesAndOtherModelsTheirFiles)
{
    // The crate and the stone block have names that their file names would not yield. For the
    // others the ending .comp is dropped if there is one, and an underscore turns into a space, as
    // in hay_bale.
    const struct {
        const char* solid;
        const char* name;
    } kCases[] = {
        {"block-crate.comp", "wooden crate"},
        {"block-stone.comp", "stone block"},
        {"block-red-brick.comp", "red brick"},
        {"fence.comp", "fence"},
        {"hay_bale", "hay bale"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(BlockNameOfSolid(c.solid), c.name) << c.solid;
}

TEST_F(PetBlockTest, TheStripesHintIsShownAtTheFirstPickUpOnly)
{
    PetBlock* block = m_zoo.AddCube(kBlockId, 4, 4);
    // The block is settled after each drop, so the second round is a complete new pick-up of a
    // resting block; the list of shown texts must still hold the hint once.
    for (int i = 0; i < 2; ++i) {
        m_zoo.Carry(block);
        block->Drop();
        m_zoo.Settle(block);
    }
    EXPECT_EQ(m_zoo.world.GetTutorial()->GetShownTexts(),
              std::vector<std::string>{"When you pick something up, the black and white stripes on the ground show "
                                       "you where it will go when you drop it."});
}

// What position mode does with a block, step by step: it carries the block
// in state 5, moves it to the keeper's destination each frame, and puts it
// down snapped in state 42, lifting the keeper by its height.
TEST_F(PetBlockTest, PositioningABlockMovesItsBoxAndCountsForFencesOnly)
{
    PetTakeable::ActivateType("pet-fence");
    PetBlock* block = m_zoo.AddCube(kBlockId, 2, 2);
    PetFence* fence = m_zoo.Add<PetFence>(kBlockId + 1, BlockRecord(-2, 0, 2, 0, "fence.comp"));
    BuildBoxMaps();
    // Both end in the cell (6, -1), the fence after the block. That works because the state is set
    // directly and Drop, which would refuse a fence over a block, is not called.
    for (PetBlock* positioned : std::vector<PetBlock*>{block, fence}) {
        m_zoo.keeper->SetClickedObject(positioned);
        m_zoo.keeper->SetPositionMode(true);
        positioned->SetDrawLast(true);
        positioned->SetState(PetTakeable::kStateCarried);
        for (int frame = 0; frame < 60; ++frame) {
            Orientation to = *positioned->GetOrientation();
            // The height is kept while x runs from 5.3 to 5.3 + 59 * 0.01 = 5.89, which later
            // snaps to 6; z -1.2 snaps to -1.
            to.SetVertex(VertexBase(5.3f + 0.01f * frame, to.GetY(), -1.2f));
            positioned->SetOrientation(to);
            // This call does the counting, once a frame, so the statistic grows with the time
            // spent positioning and not with the number of blocks put down.
            positioned->SetMoved();
            m_zoo.Frame({positioned});
        }
        // Leaving position mode.
        positioned->SetDrawLast(false);
        positioned->RecalcCollisionVolume();
        PetTakeable::TellRoomChanged();
        positioned->SetState(PetTakeable::kStateDropped);
        Orientation snapped = *positioned->GetOrientation();
        SnapOrientation(snapped);
        positioned->SetOrientation(snapped);
        EXPECT_FLOAT_EQ(positioned->GetVolumeHeight(), 1);
        m_zoo.keeper->SetPositionMode(false);
        m_zoo.keeper->SetClickedObject(nullptr);
        m_zoo.Settle(positioned);
        EXPECT_TRUE(positioned->HasMoved());
        EXPECT_FLOAT_EQ(positioned->GetOrientation()->GetX(), 6);
        EXPECT_FLOAT_EQ(positioned->GetOrientation()->GetZ(), -1);
    }
    // Still a single box, now from 5.5 on: landing replaced the entry made when the maps were
    // built and did not add a second one.
    ASSERT_EQ(m_zoo.Map()->GetNumBoxes(kBlockId), 1);
    EXPECT_FLOAT_EQ(m_zoo.Map()->GetBoxes().find(kBlockId)->second.box.GetXMin(), 5.5f);
    // 60 frames of the fence, none of the plain block.
    EXPECT_EQ(m_zoo.world.info->GetStat(kStatFencesMoved), 60);
    EXPECT_EQ(m_zoo.world.info->GetStat(kStatRocksMoved), 0);
    // Carried and dropped, it counts nothing.
    m_zoo.PlaceKeeper(8.2f, 0, 8.1f);
    m_zoo.Carry(fence);
    fence->Drop();
    EXPECT_EQ(fence->GetState(), PetTakeable::kStateDropped);
    // A drop marks a block as moved, too, but does so without adding to the statistic; only
    // SetMoved adds to it.
    EXPECT_EQ(m_zoo.world.info->GetStat(kStatFencesMoved), 60);
}

TEST_F(PetBlockTest, TheOtherKindsCountTheirOwnStatistics)
{
    PetRock* rock = m_zoo.Add<PetRock>(kBlockId, BlockRecord(2, 0, 2, 0, "cube.comp"));
    Ramp* ramp = m_zoo.Add<Ramp>(kBlockId + 1, BlockRecord(4, 0, 2, 0, "cube.comp"));
    // The ramp is moved as often as the rock, so a ramp that counted as a rock would make six, and
    // one that counted as a fence or gate would show in the zeros below.
    for (int i = 0; i < 3; ++i) {
        rock->SetMoved();
        ramp->SetMoved();
    }
    EXPECT_EQ(m_zoo.world.info->GetStat(kStatRocksMoved), 3);
    EXPECT_EQ(m_zoo.world.info->GetStat(kStatFencesMoved), 0);
    EXPECT_EQ(m_zoo.world.info->GetStat(kStatGatesMoved), 0);
    EXPECT_EQ(rock->GetDisplayName(), "rock");
    EXPECT_EQ(rock->GetSellPrice(), 2);
    EXPECT_EQ(ramp->GetDisplayName(), "ramp");
    EXPECT_EQ(ramp->GetSellPrice(), 50);
    EXPECT_EQ(rock->GetActivationType(), "cube.comp");
}

TEST_F(PetBlockTest, ABlockRecordReadsBackToTheSameBytesAndEveryRefusalNamesItsFault)
{
    // Neither 1.5 nor -2.25 lies on the grid. A block that is neither carried nor falling must be
    // saved exactly as it was read, so snapping it here would change the bytes.
    const std::string record = BlockRecord(1.5f, 0, -2.25f, 90, "cube.comp");
    LevelWorkerGameObjects worker;
    SharedPtr<File> in = MemoryFile(FactoryText("40\npet-block\n0\n" + record + "end\n"));
    ASSERT_TRUE(worker.Load(in.GetPtr()));
    PetBlock* loaded = dynamic_cast<PetBlock*>(worker.GetGameObject().GetPtr());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEarlyPass());
    EXPECT_FALSE(loaded->IsDrawLast());
    EXPECT_NE(dynamic_cast<BlockController*>(loaded->GetController().GetPtr()), nullptr);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(worker.Save(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), FactoryText("40\npet-block\n0\n" + record + "end\n"));

    // Each body breaks off or goes wrong one step later than the one before: a position with two
    // numbers, no solid name, a name that cannot be loaded, and a name with a folder in it, which
    // is refused although cube.comp itself exists.
    const struct {
        std::string body;
        const char* message;
    } kCases[] = {
        {"// Translation x, y, z\n1\n2\n", "Failed to load PetTakeable OR"},
        {"1\n2\n3\n0\n0\n0\n", "Expected solid name"},
        {"1\n2\n3\n0\n0\n0\nmissing.comp\n", "Bad solid - failed to load: missing.comp"},
        {"1\n2\n3\n0\n0\n0\n../cube.comp\n", "Bad file name, folders are not allowed: ../cube.comp"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        // A new block for each case, so that nothing a failed load has already read can help the
        // next one along.
        PetBlock block;
        ExpectLoadRefused(c.body, c.message, [&](File* file) { return block.Load(file); });
    }
}

}
}
