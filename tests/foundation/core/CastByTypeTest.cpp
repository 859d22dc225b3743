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
// Met only after the remembered types are full.
struct Pebble : Thing {};

// Two Things in one object: an Animal's and a Tag's. Which of them the
// pointer is to changes the answer's address, or whether there is one.
struct Tag : Thing {
    int code = 7;
};
struct TaggedAnimal : Animal, Tag {};
struct TaggedFirst : Tag, Animal {};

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

TEST(CastByType, AnObjectHoldingTwoThingsAnswersForTheOneThePointerIsTo)
{
    TaggedAnimal taggedAnimal;
    TaggedFirst taggedFirst;
    Thing* const animalsThing[] = {static_cast<Animal*>(&taggedAnimal), static_cast<Animal*>(&taggedFirst)};
    Thing* const tagsThing[] = {static_cast<Tag*>(&taggedAnimal), static_cast<Tag*>(&taggedFirst)};
    Animal* const animals[] = {&taggedAnimal, &taggedFirst};
    Tag* const tags[] = {&taggedAnimal, &taggedFirst};
    // Asked in turn through either Thing, twice: the second round's
    // answers come from what the first remembered.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "animal first" : "tag first");
            EXPECT_EQ(CastByType<Animal>(animalsThing[i]), animals[i]);
            EXPECT_EQ(CastByType<Animal>(tagsThing[i]), animals[i]);
            EXPECT_EQ(CastByType<Tag>(animalsThing[i]), tags[i]);
            EXPECT_EQ(CastByType<Tag>(tagsThing[i]), tags[i]);
            EXPECT_EQ(CastByType<Bird>(tagsThing[i]), nullptr);
        }
    }
    EXPECT_EQ(CastByType<Tag>(animalsThing[1])->code, 7);
}

TEST(CastByType, StaysRightPastTheTypesItRemembers)
{
    const std::vector<std::unique_ptr<Thing>> kinds = MakeKinds(std::make_integer_sequence<int, 40>());
    Pebble pebble;
    for (int round = 0; round < 2; ++round) {
        for (const std::unique_ptr<Thing>& kind : kinds) {
            Animal* found = CastByType<Animal>(kind.get());
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->legs, 4);
        }
        // Whatever the other tests of this program remembered, forty
        // kinds of animal fill what is kept: the pebble comes after.
        EXPECT_EQ(CastByType<Animal>(static_cast<Thing*>(&pebble)), nullptr);
    }
    EXPECT_EQ(static_cast<Kind<39>*>(CastByType<Animal>(kinds[39].get()))->number, 39);
}

}
}
