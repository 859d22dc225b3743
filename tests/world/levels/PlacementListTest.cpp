/*
 * Checks the list of grid squares on which things can be placed. Init cuts a square area into
 * whole squares, shuffles them with the shared random generator and links them into a ring by
 * index. The tests seed that generator first where the order or the number of draws matters. They
 * also pin down which sizes give an empty list and which are refused with a message.
 */
#include "world/levels/PlacementList.h"
#include "foundation/core/Random.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace Tovu {
namespace {

TEST(PlacementList, DefaultGridCoversThePlayAreaFromItsCorner)
{
    MtSeed(2024);
    PlacementList list;
    list.Init(70.0f, 4.0f);
    // 70 / 4 is 17.5, and only whole squares count: 17 a side, 17 * 17 = 289.
    ASSERT_EQ(289, list.GetCount());
    std::set<std::pair<int, int>> squares;
    for (int i = 0; i < list.GetCount(); ++i) {
        const PlacementList::GridSquare& square = list.GetSquare(i);
        squares.insert({square.column, square.row});
        const VertexBase at = list.GetPosition(i);
        // The shuffle may put a square at any index, so it is recognised by its column and row.
        // The area is centred on the origin: column 0 starts at -70 / 2 = -35 and column 16 at -35
        // + 16 * 4 = 29.
        if (square.column == 0 && square.row == 0) {
            EXPECT_FLOAT_EQ(-35.0f, at.x);
            EXPECT_FLOAT_EQ(-35.0f, at.z);
        }
        if (square.column == 16 && square.row == 16) {
            EXPECT_FLOAT_EQ(29.0f, at.x);
            EXPECT_FLOAT_EQ(29.0f, at.z);
        }
        EXPECT_EQ(0.0f, at.y);
    }
    // Every square of the 17 by 17 grid, each once.
    ASSERT_EQ(289u, squares.size());
    // Pairs sort by column and then by row, so the first has the lowest column and the last the
    // highest row of the highest column.
    EXPECT_EQ(0, squares.begin()->first);
    EXPECT_EQ(16, squares.rbegin()->first);
    EXPECT_EQ(16, squares.rbegin()->second);
}

TEST(PlacementList, RingVisitsEverySquareOnceFromTheCurrentOne)
{
    PlacementList list;
    list.Init(70.0f, 4.0f);
    EXPECT_EQ(0, list.GetCurrent());
    // The previous square is the last index, whose link leads back to the current one and closes
    // the ring.
    EXPECT_EQ(288, list.GetPrevious());
    EXPECT_EQ(list.GetCurrent(), list.GetSquare(list.GetPrevious()).next);
    int index = list.GetCurrent();
    int steps = 0;
    // The step limit ends the walk if the ring never returns to its start; it then stops at 290
    // and fails the check below.
    do {
        index = list.GetSquare(index).next;
        ++steps;
    } while (index != list.GetCurrent() && steps <= 289);
    EXPECT_EQ(289, steps);
}

TEST(PlacementList, ShuffleDrawsOneNumberPerSquare)
{
    MtSeed(99);
    PlacementList list;
    list.Init(70.0f, 4.0f);
    const int32_t afterInit = MtRandomInt31();

    // The same seed again, with 289 numbers thrown away: the next one matches only if Init drew
    // exactly one per square.
    MtSeed(99);
    for (int i = 0; i < 289; ++i)
        MtRandomInt31();
    EXPECT_EQ(MtRandomInt31(), afterInit);
}

TEST(PlacementList, ShuffleSwapsEachSquareWithTheDrawnOne)
{
    // The generator's first four outputs after seed 5489, halved, are
    // 1749605806, 290934651, 1945173367 and 1793167292: modulo 4 they swap
    // square 0 with 2, 1 with 3, 2 with 3 and 3 with 0.
    MtSeed(5489);
    PlacementList list;
    list.Init(2.0f, 1.0f);
    ASSERT_EQ(4, list.GetCount());
    // Before the shuffle the squares run (0,0), (0,1), (1,0), (1,1) as column and row. The four
    // swaps turn this into (1,0), (0,1), (0,0), (1,1), then (1,0), (1,1), (0,0), (0,1), then
    // (1,0), (1,1), (0,1), (0,0), and at last (0,0), (1,1), (0,1), (1,0).
    const int kColumns[] = {0, 1, 0, 1};
    const int kRows[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kColumns[i], list.GetSquare(i).column);
        EXPECT_EQ(kRows[i], list.GetSquare(i).row);
        // The links follow the index, not the square, so shuffling does not disturb the ring.
        EXPECT_EQ((i + 1) % 4, list.GetSquare(i).next);
    }
}

TEST(PlacementList, SizesWithoutAWholeSquareGiveAnEmptyList)
{
    // The 1e30 by 1e-30 grid is refused as too fine, with a message.
    FreshEngine engine;
    testing::internal::CaptureStdout();
    const float kNaN = std::nanf("");
    // An empty list answers -1 for both current and previous. 8.5 / 4 leaves two whole squares a
    // side, so 4 in all with index 3 as the previous one; a single square is its own neighbour.
    const struct { float size; float spacing; int count; int current; int previous; } kCases[] = {
        {70.0f, 0.0f, 0, -1, -1},   {70.0f, -4.0f, 0, -1, -1}, {70.0f, kNaN, 0, -1, -1},
        {kNaN, 4.0f, 0, -1, -1},    {3.0f, 4.0f, 0, -1, -1},   {-70.0f, 4.0f, 0, -1, -1},
        {1e30f, 1e-30f, 0, -1, -1}, {4.0f, 4.0f, 1, 0, 0},     {8.5f, 4.0f, 4, 0, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.size << " / " << c.spacing);
        PlacementList list;
        list.Init(c.size, c.spacing);
        EXPECT_EQ(c.count, list.GetCount());
        EXPECT_EQ(c.current, list.GetCurrent());
        EXPECT_EQ(c.previous, list.GetPrevious());
    }
    testing::internal::GetCapturedStdout();
    PlacementList single;
    single.Init(4.0f, 4.0f);
    EXPECT_EQ(0, single.GetSquare(0).next);
}

TEST(PlacementList, AGridOfMoreThan1024ColumnsIsRefusedWithAMessage)
{
    // A spacing of 0.0022 over the default area of 70 would be 31818 columns,
    // a billion squares; 1024 a side is the most a grid may have.
    FreshEngine engine;
    // 1025 columns are one too many, while 1024 are still allowed and give 1024 * 1024 = 1048576
    // squares.
    const struct { float size; float spacing; int count; } kCases[] = {
        {70.0f, 0.0022f, 0}, {1025.0f, 1.0f, 0}, {1024.0f, 1.0f, 1048576}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.size << " / " << c.spacing);
        PlacementList list;
        testing::internal::CaptureStdout();
        list.Init(c.size, c.spacing);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.count, list.GetCount());
        EXPECT_EQ(c.count > 0 ? 0 : -1, list.GetCurrent());
        // The message and the empty list go together: a grid that is accepted prints nothing.
        EXPECT_EQ(c.count > 0, output.empty()) << output;
        if (c.count == 0) {
            EXPECT_NE(std::string::npos, output.find("Placement grid too fine")) << output;
        }
    }
}

}
}
