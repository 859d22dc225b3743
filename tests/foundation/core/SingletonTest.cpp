/*
 * Checks that Singleton makes its object on the first Instance call, hands out the same one
 * afterwards, and tells through Exists whether it is there.
 */
#include "foundation/core/Singleton.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

struct Counted {
    Counted() { ++s_constructed; }
    static inline int s_constructed = 0;
};

TEST(Singleton, MadeOnceOnFirstUse)
{
    // The count is static, so it would carry over if the test were repeated in one process.
    Counted::s_constructed = 0;
    EXPECT_FALSE(Singleton<Counted>::Exists());
    Counted* first = Singleton<Counted>::Instance();
    EXPECT_TRUE(Singleton<Counted>::Exists());
    EXPECT_EQ(Singleton<Counted>::Instance(), first);
    EXPECT_EQ(Counted::s_constructed, 1);
    // Gone again for the tests after this one.
    Singleton<Counted>::Destroy();
    EXPECT_FALSE(Singleton<Counted>::Exists());
}

}
}
