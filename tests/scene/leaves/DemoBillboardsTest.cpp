#include "scene/leaves/BillBoard.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "scene/textures/Texture.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The billboards the game names: the sky's four and the ambience's two,
// the particles of the two explosion effects, and the speech bubble the
// pet task files name.
const char* const kShippedBills[] = {"sun.bill",    "moon.bill",      "sunsparkle.bill",
                                     "shstar.bill", "pet-trail.bill", "pet-floater.bill",
                                     "pet-star.bill", "pet-heart.bill", "speech-bubble.bill"};

// The billboards of the build's data.glue, loaded and drawn for real on a
// hidden window whose frame is cleared to magenta, a colour none of the
// sprites has.
class DemoBillboards : public testing::Test {
protected:
    static constexpr int kSide = 128;

    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        ASSERT_FALSE(DemoBuildDir().empty());
        ClearSceneCaches();
        m_context.StartDrawing();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
    }
    void TearDown() override
    {
        ClearSceneCaches();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }

    SharedPtr<BillBoard> Load(const std::string& name)
    {
        SharedPtr<SolidComponent> solid;
        EXPECT_EQ(Printed([&] { solid = SolidComponent::LoadSolid(name); }), "") << name;
        return SharedPtr<BillBoard>(dynamic_cast<BillBoard*>(solid.GetPtr()));
    }
    // Draws the billboard with its square filling the whole frame (an
    // identity projection and the model-view scaled by the inverse of its
    // half side) and reads the frame back.
    void DrawFilling(BillBoard& bill)
    {
        TovuGL::InitFrame(1, 0, 1);
        TovuGL::SetColour(1, 1, 1, 1);
        TovuGL::SetMatrixMode(1);
        TovuGL::SetIdentity();
        TovuGL::SetMatrixMode(0);
        TovuGL::SetIdentity();
        TovuGL::Scale(1 / bill.GetSize(), 1 / bill.GetSize(), 1 / bill.GetSize());
        bill.Draw();
        m_pixels.assign(size_t(kSide) * kSide * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kSide, kSide);
    }
    // The pixel at u, v of the square, each from -1 to 1, v upwards.
    const unsigned char* At(float u, float v) const
    {
        const int x = std::min(kSide - 1, int((u + 1) / 2 * kSide));
        const int y = std::min(kSide - 1, int((v + 1) / 2 * kSide));
        return &m_pixels[(size_t(y) * kSide + size_t(x)) * 3];
    }

    TestGLContext m_context{kSide, kSide};
    FreshEngine m_engine;
    std::vector<unsigned char> m_pixels;
};

TEST_F(DemoBillboards, EveryShippedBillboardLoadsWithAnAlphaTexture)
{
    for (const char* name : kShippedBills) {
        SCOPED_TRACE(name);
        SharedPtr<BillBoard> bill = Load(name);
        ASSERT_TRUE(bill);
        EXPECT_GT(bill->GetSize(), 0);
        ASSERT_NE(bill->GetTexture(), nullptr);
        EXPECT_TRUE(bill->GetTexture()->IsUploaded());
        EXPECT_EQ(bill->GetTexture()->GetBitsPerPixel(), 32u);
    }
    // The archive holds no other billboards that nothing would check.
    std::vector<std::string> members;
    FileImplGlue::GetGlueFile()->GetMemberNames(members);
    int bills = 0;
    for (const std::string& member : members) {
        if (member.size() < 5 || member.compare(member.size() - 5, 5, ".bill") != 0)
            continue;
        ++bills;
        EXPECT_NE(std::find(std::begin(kShippedBills), std::end(kShippedBills), member), std::end(kShippedBills))
            << member;
    }
    EXPECT_EQ(bills, 9);
}

TEST_F(DemoBillboards, SpritesShowTheirShapesThroughTheirAlpha)
{
    // Points of each square, u and v from -1 to 1: whether the sprite covers
    // them or the background shows through.
    const struct {
        const char* name;
        float u, v;
        bool isCovered;
    } kPoints[] = {
        {"sun.bill", 0, 0, true},
        {"sun.bill", -0.95f, -0.95f, false},
        // The crescent: lit on the left, the middle cut away.
        {"moon.bill", -0.6f, 0, true},
        {"moon.bill", 0, 0, false},
        {"moon.bill", 0.3f, 0, false},
        {"sunsparkle.bill", 0, 0, true},
        {"sunsparkle.bill", 0.25f, 0, true},
        {"sunsparkle.bill", 0.5f, 0.2f, false},
        // The star's top point, and the notch between it and the next.
        {"shstar.bill", 0, 0.75f, true},
        {"shstar.bill", 0.35f, 0.49f, false},
        {"pet-trail.bill", 0, 0, true},
        {"pet-trail.bill", 0.95f, 0.95f, false},
        {"pet-floater.bill", 0, 0, true},
        {"pet-floater.bill", -0.95f, 0.95f, false},
        // The oval, and its tail down to the lower left.
        {"speech-bubble.bill", 0, 0.1f, true},
        {"speech-bubble.bill", 0.9f, -0.9f, false},
        {"speech-bubble.bill", -0.4f, -0.55f, true},
        {"speech-bubble.bill", 0.2f, -0.8f, false},
    };
    for (const auto& p : kPoints) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(p.u) + ", " + std::to_string(p.v));
        SharedPtr<BillBoard> bill = Load(p.name);
        ASSERT_TRUE(bill);
        DrawFilling(*bill);
        const unsigned char* pixel = At(p.u, p.v);
        // Magenta has no green; every sprite has plenty where it is opaque.
        if (p.isCovered) {
            EXPECT_GT(pixel[1], 120);
        } else {
            EXPECT_LT(pixel[1], 20);
            EXPECT_GT(pixel[0], 230);
            EXPECT_GT(pixel[2], 230);
        }
    }
}

}
}
