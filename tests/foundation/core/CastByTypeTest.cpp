#include "foundation/core/CastByType.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace Tovu {
namespace {

struct Thing {
    virtual ~Thing() = default;
};
struct Animal : Thing {
    int legs = 4;
};
struct Bird : Animal {
    int wings = 2;
};
struct Stone : Thing {};

// Many kinds of animal, more than the helper remembers.
template <int N>
struct Kind : Animal {
    int number = N;
};

template <int... N>
std::vector<std::unique_ptr<Thing>> MakeKinds(std::integer_sequence<int, N...>)
{
    std::vector<std::unique_ptr<Thing>> kinds;
    (kinds.push_back(std::make_unique<Kind<N>>()), ...);
    return kinds;
}

TEST(CastByType, AnswersAsDynamicCastForEachObjectAskedAgainAndAgain)
{
    Animal animal;
    Bird bird;
    Stone stone;
    const struct {
        const char* what;
        Thing* object;
        Animal* animal;
        Bird* bird;
    } kCases[] = {
        {"an animal", &animal, &animal, nullptr},
        {"a bird", &bird, &bird, &bird},
        {"a stone", &stone, nullptr, nullptr},
        {"nothing", nullptr, nullptr, nullptr},
    };
    // The same objects three times over, kinds interleaved: what is
    // remembered of one type must not answer for another.
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(CastByType<Animal>(c.object), c.animal);
            EXPECT_EQ(CastByType<Bird>(c.object), c.bird);
        }
    }
}

TEST(CastByType, StaysRightPastTheTypesItRemembers)
{
    const std::vector<std::unique_ptr<Thing>> kinds = MakeKinds(std::make_integer_sequence<int, 40>());
    Stone stone;
    for (int round = 0; round < 2; ++round) {
        for (const std::unique_ptr<Thing>& kind : kinds) {
            Animal* found = CastByType<Animal>(kind.get());
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->legs, 4);
        }
        EXPECT_EQ(CastByType<Animal>(static_cast<Thing*>(&stone)), nullptr);
    }
    EXPECT_EQ(static_cast<Kind<39>*>(CastByType<Animal>(kinds[39].get()))->number, 39);
}

}
}
