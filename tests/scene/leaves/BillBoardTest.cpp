#include "scene/leaves/BillBoard.h"

#include "foundation/math/BoundingBox.h"
#include "foundation/math/Geometry.h"
#include "foundation/math/HeightWallSet.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "scene/textures/Texture.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

struct Corner {
    float x, y, z;
};

// The lines of a billboard file of version 3 with a texture reference to
// "sun.bmp" and its alpha image "sun_a.bmp".
std::string BillLines(const std::string& rest)
{
    return DataFile("sun.bmp\n1\nsun_a.bmp\n" + rest, 3);
}

class BillBoardTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_files.Write("sun.bmp", SolidBmp(4, 4, {40, 200, 250}));
        m_files.Write("sun_a.bmp", SolidBmp(4, 4, {128, 128, 128}));
        m_files.Recorder().ClearCalls();
    }
    // A billboard loaded from a file with the lines after the texture.
    SharedPtr<BillBoard> Loaded(const std::string& rest)
    {
        m_files.Write("test.bill", BillLines(rest));
        SharedPtr<BillBoard> bill(new BillBoard);
        EXPECT_TRUE(bill->Load("test.bill"));
        return bill;
    }
    std::vector<std::string> Calls() const { return m_files.Recorder().Calls(); }
    // The renderer's calls that begin with the text.
    std::vector<std::string> CallsOf(const std::string& start) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : Calls()) {
            if (call.rfind(start, 0) == 0)
                calls.push_back(call);
        }
        return calls;
    }

    SolidFiles m_files;
};

TEST_F(BillBoardTest, LoadsTextureSizeAndFlagThroughTheFactory)
{
    m_files.Write("sun.bill", BillLines("// Half size\n1.5\n// Vertical\n1\n"));
    SharedPtr<SolidComponent> node;
    EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid("sun.bill"); }), "");
    auto* bill = dynamic_cast<BillBoard*>(node.GetPtr());
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->GetName(), "sun.bill");
    EXPECT_FLOAT_EQ(bill->GetSize(), 1.5f);
    EXPECT_TRUE(bill->IsVertical());
    EXPECT_TRUE(bill->IsLeaf());
    EXPECT_EQ(bill->GetNumberOfPolygons(), 2);
    ASSERT_NE(bill->GetTexture(), nullptr);
    EXPECT_EQ(bill->GetTexture()->GetAlphaFileName(), "sun_a.bmp");
    // Uploaded with its alpha channel as an ordinary texture.
    EXPECT_TRUE(bill->GetTexture()->IsUploaded());
    const std::vector<std::string> uploads = {"CreateTexture(1,0,1,4,4)"};
    EXPECT_EQ(CallsOf("CreateTexture"), uploads);

    EXPECT_FALSE(Loaded("0.5\n2\n")->IsVertical());
}

TEST_F(BillBoardTest, LoadFailuresReportTheirValue)
{
    const struct {
        const char* file;
        const char* message;
    } kCases[] = {
        {"0.5\n0\n", "Bad billboard vertical flag.\n"},
        {"0.5\n3\n", "Bad billboard vertical flag.\n"},
        {"0.5\n", "Unexpected end of file, wanted integer.\nExpected billboard vertical flag.\n"},
        {"", "Expected billboard size.\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        SingleTextureServer::ReleaseTextures();
        m_files.Recorder().ClearCalls();
        m_files.Write("bad.bill", BillLines(c.file));
        BillBoard bill;
        bool isLoaded = true;
        EXPECT_EQ(WithoutFileLines(Printed([&] { isLoaded = bill.Load("bad.bill"); })), c.message);
        EXPECT_FALSE(isLoaded);
        // The texture was uploaded as soon as it was found.
        EXPECT_EQ(CallsOf("CreateTexture").size(), 1u);
        // A failed read leaves the billboard as it was made.
        EXPECT_EQ(bill.GetTexture(), nullptr);
        EXPECT_EQ(bill.GetName(), "bad.bill");
    }
}

TEST_F(BillBoardTest, MissingFilesFailWithTheirMessages)
{
    BillBoard bill;
    EXPECT_EQ(WithoutFileLines(Printed([&] { EXPECT_FALSE(bill.Load("none.bill")); })),
              "Couldn't open billboard file.\n");
    EXPECT_EQ(bill.GetName(), "none.bill");

    m_files.Write("lost.bill", DataFile("lost.bmp\n0\n0.5\n1\n", 3));
    const std::string printed = Printed([&] { EXPECT_FALSE(SolidComponent::LoadSolid("lost.bill")); });
    // The texture server's own message first, then the billboard's, then the
    // loader's.
    const size_t texture = printed.find("Expected billboard texture.\n");
    ASSERT_NE(texture, std::string::npos) << printed;
    EXPECT_NE(printed.find("lost.bmp"), std::string::npos) << printed;
    EXPECT_LT(printed.find("lost.bmp"), texture);
    EXPECT_NE(printed.find("Failed to load component: lost.bill\n", texture), std::string::npos) << printed;
    EXPECT_TRUE(CallsOf("CreateTexture").empty());
}

TEST_F(BillBoardTest, DrawsACameraFacingSquare)
{
    // c0 = s(-R - U), c1 = s(R - U), c2 = s(R + U), c3 = s(U - R), R and U
    // the model-view's first two rows (made unit) or U = (0, 1, 0) upright.
    const struct {
        const char* name;
        const char* rest;
        void (*view)();
        Corner corners[4];
    } kCases[] = {
        {"identity", "0.5\n2\n", [] {}, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}},
        // A scaled and moved view changes neither direction nor size.
        {"scaled and moved", "0.5\n2\n",
         [] {
             TovuGL::Translate(7, -3, 2);
             TovuGL::Scale(3, 3, 3);
         },
         {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}},
        // Rolled 90 degrees: the screen's right is local -y, its up local x.
        {"rolled", "1\n2\n", [] { TovuGL::RotateZ(90); },
         {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}},
        // Upright, the roll leaves up at local y: R and U coincide up to
        // sign, so the square folds onto the y axis.
        {"rolled upright", "1\n1\n", [] { TovuGL::RotateZ(90); },
         {{0, 0, 0}, {0, -2, 0}, {0, 0, 0}, {0, 2, 0}}},
        // Looking down by 30 degrees: the square tilts back with the screen,
        // or stays standing when upright.
        {"looking down", "1\n2\n", [] { TovuGL::RotateX(30); },
         {{-1, -0.8660254f, 0.5f}, {1, -0.8660254f, 0.5f}, {1, 0.8660254f, -0.5f}, {-1, 0.8660254f, -0.5f}}},
        {"looking down upright", "1\n1\n", [] { TovuGL::RotateX(30); },
         {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}},
    };
    const float kTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SharedPtr<BillBoard> bill = Loaded(c.rest);
        TovuGL::SetMatrixMode(0);
        TovuGL::SetIdentity();
        c.view();
        // Lighting on, so that switching it off reaches the renderer.
        TovuGL::Enable(TovuGL::Lighting);
        m_files.Recorder().ClearCalls();
        const size_t quadsBefore = m_files.Recorder().Quads().size();
        bill->Draw();
        const std::vector<std::string> expected = {"UseTexture(1)",  "GetMatrix(0)",      "PushAttrib(6)",
                                                   "Disable(2)",     "Enable(4)",         "SetTextureMode(0)",
                                                   "DrawQuad()",     "Enable(2)",         "Disable(4)",
                                                   "PopAttrib()"};
        EXPECT_EQ(Calls(), expected);
        ASSERT_EQ(m_files.Recorder().Quads().size(), quadsBefore + 1);
        const TovuGLRecorder::Quad& quad = m_files.Recorder().Quads().back();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(quad.verts[i].x, c.corners[i].x, 1e-5);
            EXPECT_NEAR(quad.verts[i].y, c.corners[i].y, 1e-5);
            EXPECT_NEAR(quad.verts[i].z, c.corners[i].z, 1e-5);
            EXPECT_EQ(quad.verts[i].u, kTexCoords[i][0]);
            EXPECT_EQ(quad.verts[i].v, kTexCoords[i][1]);
            EXPECT_EQ(quad.verts[i].nx, 0);
            EXPECT_EQ(quad.verts[i].ny, 1);
            EXPECT_EQ(quad.verts[i].nz, 0);
        }
        TovuGL::Disable(TovuGL::Lighting);
    }
}

TEST_F(BillBoardTest, WithoutTextureDrawsTheSquareUnbound)
{
    BillBoard bill;
    bill.Draw();
    for (const std::string& call : Calls())
        EXPECT_NE(call.rfind("UseTexture", 0), 0u) << call;
    ASSERT_EQ(m_files.Recorder().Quads().size(), 1u);
    EXPECT_EQ(m_files.Recorder().Quads()[0].verts[2].x, 0);
}

TEST_F(BillBoardTest, SphereIsTheOriginWithTheHalfSideAsRadius)
{
    SharedPtr<BillBoard> bill = Loaded("2\n2\n");
    Matrix moved;
    moved.Translate(3, 4, 5);
    bill->CreateBoundingSphere(moved);
    EXPECT_EQ(bill->GetBoundingSphere(), BoundingSphere(3, 4, 5, 2));

    // Inside the view it draws and counts its two triangles; outside neither.
    bill->CreateBoundingSphere(IdentityMatrix());
    Matrix ahead;
    ahead.Translate(0, 0, -10);
    bill->CreateBoundingSphere(ahead);
    m_files.Recorder().ClearCalls();
    EXPECT_EQ(bill->DrawVisible(ViewDownMinusZ()), 2);
    EXPECT_EQ(m_files.Recorder().Quads().size(), 1u);
    Matrix behind;
    behind.Translate(0, 0, 10);
    bill->CreateBoundingSphere(behind);
    EXPECT_EQ(bill->DrawVisible(ViewDownMinusZ()), 0);
    EXPECT_EQ(m_files.Recorder().Quads().size(), 1u);
}

TEST_F(BillBoardTest, HasNoCollisionPolygonsOrIntersections)
{
    SharedPtr<BillBoard> bill = Loaded("2\n2\n");
    bill->CreateBoundingSphere(IdentityMatrix());
    bill->CreateCollisionPolys(IdentityMatrix());
    HeightWallSet set;
    bill->GetCollisionPolys(set, BoundingSphere(0, 0, 0, 100));
    EXPECT_EQ(set.GetNumHeightPolys(), 0);
    EXPECT_EQ(set.GetNumWallPolys(), 0);
    EXPECT_FALSE(bill->LineIntersects(VertexBase(-5, 0, 0), VertexBase(5, 0, 0), 1));
    BoundingBox box;
    box.Extend(-3, -3, -3);
    box.Extend(3, 3, 3);
    EXPECT_FALSE(bill->IntersectsBox(box));
}

TEST_F(BillBoardTest, CloneKeepsEveryValue)
{
    SharedPtr<BillBoard> bill = Loaded("0.75\n1\n");
    bill->GetOrientation().SetXRot(30);
    bill->SetBoundingSphere(BoundingSphere(1, 2, 3, 0.75f));
    SharedPtr<SolidComponent> copy = bill->Clone();
    auto* cloned = dynamic_cast<BillBoard*>(copy.GetPtr());
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, bill.GetPtr());
    EXPECT_EQ(cloned->GetName(), "test.bill");
    EXPECT_EQ(cloned->GetTexture(), bill->GetTexture());
    EXPECT_FLOAT_EQ(cloned->GetSize(), 0.75f);
    EXPECT_TRUE(cloned->IsVertical());
    EXPECT_EQ(cloned->GetOrientation().GetXRot(), 30);
    EXPECT_EQ(cloned->GetBoundingSphere(), BoundingSphere(1, 2, 3, 0.75f));
}

}
}
