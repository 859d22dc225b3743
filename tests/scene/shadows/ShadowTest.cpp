/*
 * Checks when Shadow::Draw reuses its cached result and when it works it out anew. Draw compares
 * the position and size it is given with the cached ones, calls Recalculate if one differs or the
 * cache was invalidated, and then calls DrawPolygons either way. A subclass logs these virtual
 * calls, so the tests can judge by the order and number of entries without a renderer.
 */
#include "scene/shadows/Shadow.h"

#include "foundation/math/HeightWallSet.h"
#include "tests/support/TestGameObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A shadow that logs its recalculations and draws, with their arguments.
class LoggingShadow : public Shadow {
public:
    void BindTexture() override { log.push_back("BindTexture"); }
    // The ground is left out of the log, so an empty HeightWallSet serves throughout these tests.
    void DrawPolygons(float x, float y, float z, float size, const HeightWallSet&) override
    {
        log.push_back("Draw" + Args(x, y, z, size));
    }
    void Recalculate(float x, float y, float z, float size, const HeightWallSet&) override
    {
        log.push_back("Recalculate" + Args(x, y, z, size));
    }

    int Recalculations() const
    {
        int count = 0;
        // rfind from position 0 can match only at the start, so this is a prefix test that passes
        // over the Draw entries.
        for (const std::string& entry : log)
            count += entry.rfind("Recalculate", 0) == 0 ? 1 : 0;
        return count;
    }

    std::vector<std::string> log;

private:
    static std::string Args(float x, float y, float z, float size)
    {
        char text[80];
        // %g drops trailing zeros, so 1.0f is logged as 1, as the expected strings have it. A
        // float takes at most 12 characters this way, so four fit well within 80.
        std::snprintf(text, sizeof text, "(%g,%g,%g,%g)", x, y, z, size);
        return text;
    }
};

TEST(Shadow, FirstDrawRecalculatesThenDraws)
{
    LoggingShadow shadow;
    HeightWallSet ground;
    shadow.Draw(1, 2, 3, 0.5f, ground);
    // The whole log is compared, so this also shows that Draw does not call BindTexture itself.
    EXPECT_EQ(shadow.log, (std::vector<std::string>{"Recalculate(1,2,3,0.5)", "Draw(1,2,3,0.5)"}));
}

TEST(Shadow, RecalculatesOnlyWhenSomethingChanged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Step = std::function<void(LoggingShadow&, const HeightWallSet&)>;
    const struct {
        const char* what;
        Step second;
        // Includes the first Draw made in the loop below: 1 means the second step reused the
        // cache, 2 that it recalculated once, 3 that both its draws did.
        int recalculations;
    } kCases[] = {
        {"the same place and size",
         [](LoggingShadow& s, const HeightWallSet& g) { s.Draw(1, 2, 3, 0.5f, g); }, 1},
        {"moved along x", [](LoggingShadow& s, const HeightWallSet& g) { s.Draw(1.5f, 2, 3, 0.5f, g); }, 2},
        {"moved up", [](LoggingShadow& s, const HeightWallSet& g) { s.Draw(1, 2.25f, 3, 0.5f, g); }, 2},
        {"moved along z", [](LoggingShadow& s, const HeightWallSet& g) { s.Draw(1, 2, -3, 0.5f, g); }, 2},
        {"another size", [](LoggingShadow& s, const HeightWallSet& g) { s.Draw(1, 2, 3, 0.75f, g); }, 2},
        {"invalidated",
         [](LoggingShadow& s, const HeightWallSet& g) {
             s.Invalidate();
             s.Draw(1, 2, 3, 0.5f, g);
         },
         2},
        {"reset",
         [](LoggingShadow& s, const HeightWallSet& g) {
             s.Reset();
             s.Draw(1, 2, 3, 0.5f, g);
         },
         2},
        // A position that is not a number never equals the cached one.
        {"x not a number, twice",
         [nan](LoggingShadow& s, const HeightWallSet& g) {
             s.Draw(nan, 2, 3, 0.5f, g);
             s.Draw(nan, 2, 3, 0.5f, g);
         },
         3},
        {"size not a number, twice",
         [nan](LoggingShadow& s, const HeightWallSet& g) {
             s.Draw(1, 2, 3, nan, g);
             s.Draw(1, 2, 3, nan, g);
         },
         3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        LoggingShadow shadow;
        HeightWallSet ground;
        shadow.Draw(1, 2, 3, 0.5f, ground);
        c.second(shadow, ground);
        EXPECT_EQ(shadow.Recalculations(), c.recalculations);
        // Every Draw draws, recalculated or not.
        EXPECT_EQ(shadow.log.back().rfind("Draw", 0), 0u);
    }
}

TEST(Shadow, InvalidateLastsForOneDraw)
{
    LoggingShadow shadow;
    HeightWallSet ground;
    shadow.Draw(1, 2, 3, 0.5f, ground);
    shadow.Invalidate();
    shadow.Draw(1, 2, 3, 0.5f, ground);
    shadow.Draw(1, 2, 3, 0.5f, ground);
    // One for the first draw and one for the draw after Invalidate; the last draw finds the cache
    // valid again.
    EXPECT_EQ(shadow.Recalculations(), 2);
}

TEST(Shadow, ADrawAtTheResetPlaceStillRecalculatesOnce)
{
    // Reset puts the cache at (1000, 0, 0) with size -1; a caster that
    // really stands there with another size is still a change.
    LoggingShadow shadow;
    HeightWallSet ground;
    shadow.Reset();
    shadow.Draw(1000, 0, 0, 1, ground);
    shadow.Draw(1000, 0, 0, 1, ground);
    EXPECT_EQ(shadow.Recalculations(), 1);
}

TEST(Shadow, KeepsItsCaster)
{
    LoggingShadow shadow;
    EXPECT_EQ(shadow.GetCaster(), nullptr);
    TestGameObject caster;
    shadow.SetCaster(&caster);
    // The caster is kept by address, so the very same object comes back, not a copy.
    EXPECT_EQ(shadow.GetCaster(), &caster);
}

}
}
