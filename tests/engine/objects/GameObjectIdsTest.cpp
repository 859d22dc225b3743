/*
 * Checks the search for unused object ids against objects added to a live engine, and the factory
 * that makes objects by type name. An id counts as free when it is positive and no added object
 * has it; 0 stands for no free id.
 */
#include "engine/objects/SingleGameObjectFactory.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestGameObject.h"

#include <gtest/gtest.h>

#include <climits>

namespace Tovu {
namespace {

class GameObjectIdsTest : public ::testing::Test {
protected:
    void Use(int id)
    {
        Singleton<SingleEngine>::Instance()->AddGameObject(0, 0, SharedPtr<GameObject>(new TestGameObject(id)));
    }
    FreshEngine m_engine;
};

TEST_F(GameObjectIdsTest, FreeIds)
{
    Use(5);
    Use(6);
    // With 5 and 6 taken, 5..7 yields 7, a reversed range yields 0, and -3..2 skips to 1. The
    // INT_MAX range must end without counting past the largest int.
    const struct {
        int first, last, expected;
    } kCases[] = {
        {5, 5, 0},
        {6, 5, 0},
        {5, 7, 7},
        {1, 9, 1},
        {-3, 2, 1},
        {-3, 0, 0},
        {INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        EXPECT_EQ(FindFreeGameObjectId(c.first, c.last), c.expected);
    }
    EXPECT_FALSE(IsFreeGameObjectId(0));
    EXPECT_FALSE(IsFreeGameObjectId(-1));
    EXPECT_FALSE(IsFreeGameObjectId(5));
    EXPECT_TRUE(IsFreeGameObjectId(4));
}

TEST(SingleGameObjectFactoryTest, MakesRegisteredTypesOnly)
{
    SingleGameObjectFactory factory;
    factory.Add("thing", [] { return static_cast<GameObject*>(new TestGameObject(0, "thing")); });
    SharedPtr<GameObject> made(factory.Create("thing"));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->GetTypeName(), "thing");
    // An unregistered name gives null, so callers have to check the result.
    EXPECT_EQ(factory.Create("other"), nullptr);
}

}
}
