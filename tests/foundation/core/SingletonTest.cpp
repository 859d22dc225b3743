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
    EXPECT_FALSE(Singleton<Counted>::Exists());
    Counted* first = Singleton<Counted>::Instance();
    EXPECT_EQ(Singleton<Counted>::Instance(), first);
    EXPECT_EQ(Counted::s_constructed, 1);
}

}
}
