/*
 * Checks how Colour compares, blends and loads from text. Equality allows a small difference while
 * the order is exact, so two colours can be equal by == and still be separate keys in a map. The
 * load tests go through LoadFrom, which serves the text from a memory-backed File.
 */
#include "foundation/core/Colour.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Tovu {
namespace {

// Channels are judged one by one: four differences of 4e-5 add up to 1.6e-4 and still pass, while
// 1e-4 in a single channel does not.
TEST(Colour, EqualityToleratesLessThanTolerancePerChannel)
{
    const Colour base(0.5f, 0.25f, 0.75f, 1.0f);
    const struct {
        const char* what;
        Colour other;
        bool isEqual;
    } kCases[] = {
        {"same", Colour(0.5f, 0.25f, 0.75f, 1.0f), true},
        {"4e-5 in every channel", Colour(0.50004f, 0.25004f, 0.75004f, 0.99996f), true},
        {"1e-4 in red", Colour(0.5001f, 0.25f, 0.75f, 1.0f), false},
        {"1e-4 in alpha only", Colour(0.5f, 0.25f, 0.75f, 0.9999f), false},
        {"green off", Colour(0.5f, 0.3f, 0.75f, 1.0f), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base == c.other, c.isEqual);
        EXPECT_EQ(base != c.other, !c.isEqual);
    }
}

TEST(Colour, OrderIsExactAndLexicographic)
{
    // Red alone decides here, although every later channel is larger on the left.
    EXPECT_TRUE(Colour(0.1f, 0.9f, 0.9f, 0.9f) < Colour(0.2f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Colour(0.1f, 0.2f, 0.3f, 0.4f) < Colour(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_FALSE(Colour(0.1f, 0.2f, 0.3f, 0.4f) < Colour(0.1f, 0.2f, 0.3f, 0.4f));
    // Near-equal colours are still distinct keys.
    std::map<Colour, int> keys;
    keys[Colour(0.5f, 0.5f, 0.5f, 1.0f)] = 1;
    keys[Colour(0.50001f, 0.5f, 0.5f, 1.0f)] = 2;
    EXPECT_EQ(keys.size(), 2u);
}

// The factor is not held to 0..1: at 2, green goes from 1 to 1 + 2 * (0 - 1) = -1.
TEST(Colour, InterpolateBlendsAndExtrapolates)
{
    const Colour from(0.0f, 1.0f, 0.2f, 1.0f);
    const Colour to(1.0f, 0.0f, 0.6f, 0.5f);
    const struct {
        float t;
        Colour expected;
    } kCases[] = {
        {0.0f, from},
        {1.0f, to},
        {0.5f, Colour(0.5f, 0.5f, 0.4f, 0.75f)},
        {2.0f, Colour(2.0f, -1.0f, 1.0f, 0.0f)},
        {-1.0f, Colour(-1.0f, 2.0f, -0.2f, 1.5f)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.t);
        Colour result = InterpolateColour(from, to, c.t);
        EXPECT_NEAR(result.R(), c.expected.R(), 1e-6);
        EXPECT_NEAR(result.G(), c.expected.G(), 1e-6);
        EXPECT_NEAR(result.B(), c.expected.B(), 1e-6);
        EXPECT_NEAR(result.A(), c.expected.A(), 1e-6);
    }
}

bool LoadFrom(const std::string& text, Colour& colour)
{
    File file(false, File::kImplMemory);
    // The cast holds only because the file was made with kImplMemory, and the text must be in
    // place before OpenRead.
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(text);
    EXPECT_TRUE(file.OpenRead("colour"));
    return colour.Load(&file);
}

TEST(Colour, LoadReadsFourChannelsSkippingComments)
{
    Colour colour;
    ASSERT_TRUE(LoadFrom("// Colour\n0.25\n0.5\n\n0.75\n1\n", colour));
    EXPECT_EQ(colour, Colour(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST(Colour, LoadStopsAtTheFirstMissingChannel)
{
    Colour colour(9.0f, 9.0f, 9.0f, 9.0f);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadFrom("0.1\n0.2\n", colour));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Channels are stored as they are read, so a failed load leaves red and green changed and the
    // rest at 9.
    EXPECT_EQ(colour, Colour(0.1f, 0.2f, 9.0f, 9.0f));
}

}
}
