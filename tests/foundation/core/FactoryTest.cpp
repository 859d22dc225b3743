/*
 * Checks that a Factory makes objects through functions registered under a name, gives null for a
 * name it does not hold, and tells upper from lower case.
 */
#include "foundation/core/Factory.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tovu {
namespace {

struct Shape {
    // Also makes Shape polymorphic, which the dynamic_cast below needs.
    virtual ~Shape() = default;
};
struct Leaf : Shape {};

Shape* MakeLeaf() { return new Leaf; }

TEST(Factory, UnknownNameYieldsNullUntilRegistered)
{
    Factory<Shape> factory;
    EXPECT_EQ(factory.Create(""), nullptr);
    EXPECT_EQ(factory.Create("leaf"), nullptr);
    factory.Add("leaf", &MakeLeaf);
    std::unique_ptr<Shape> made(factory.Create("leaf"));
    EXPECT_NE(dynamic_cast<Leaf*>(made.get()), nullptr);
}

TEST(Factory, NamesAreCaseSensitive)
{
    Factory<Shape> factory;
    factory.Add("leaf", &MakeLeaf);
    EXPECT_EQ(factory.Create("Leaf"), nullptr);
}

}
}
