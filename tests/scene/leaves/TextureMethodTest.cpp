/*
 * Checks how the flag at the head of a leaf file chooses its texture method, and what that method
 * sends to the renderer before the triangles are drawn. Most tests write a leaf file, load it
 * through SolidLeaf and compare the recorded calls; the last makes methods directly from their
 * flags. Leaf data and textures are both kept by name between loads, so tests use fresh names or
 * empty the stores.
 */
#include "scene/leaves/TextureMethod.h"

#include "scene/leaves/LeafData.h"
#include "scene/leaves/SolidLeaf.h"
#include "scene/textures/Texture.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

class TextureMethodTest : public testing::Test {
protected:
    // Every method here that names a texture uses this file, so it must exist before a leaf is
    // loaded.
    void SetUp() override { m_files.Write("rg.bmp", SolidBmp(2, 2, {0, 0, 255})); }

    // The renderer calls of drawing a visible floor leaf of the method.
    std::vector<std::string> DrawCalls(const std::string& name, const std::string& method, bool texCoords)
    {
        m_files.Write(name, LeafLines(method, 2, FloorSquare(), texCoords, 1, 1));
        SolidLeaf leaf;
        EXPECT_TRUE(leaf.Load(name));
        // Cleared after loading, so that the texture's upload is not among the returned calls.
        m_files.Recorder().ClearCalls();
        leaf.Draw();
        return m_files.Recorder().Calls();
    }

    SolidFiles m_files;
};

TEST_F(TextureMethodTest, EachFlagBindsAndSetsItsMode)
{
    // Flags 1 and 5 set mode 0 and flag 3 sets mode 1; flag 2 binds its texture without setting a
    // mode.
    const struct {
        const char* method;
        bool texCoords;
        std::vector<std::string> calls;
    } kCases[] = {
        {"1\nrg.bmp\n0\n", true, {"UseTexture(1)", "SetTextureMode(0)", "DrawTriList(2)"}},
        {"5\nrg.bmp\n0\n", true, {"UseTexture(1)", "SetTextureMode(0)", "DrawTriList(2)"}},
        {"2\nrg.bmp\n0\n1\n0\n0\n0\n0\n1\n0\n0\n", false, {"UseTexture(1)", "DrawTriList(2)"}},
        {"3\nrg.bmp\n0\n", false, {"UseTexture(1)", "SetTextureMode(1)", "DrawTriList(2)"}},
        // No texture line follows flag 4; the current texture and mode stay.
        {"4\n", false, {"DrawTriList(2)"}},
    };
    // Numbers the files leaf0.leaf, leaf1.leaf and so on; with one shared name a later case could
    // be given the data kept from an earlier one.
    int i = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(DrawCalls("leaf" + std::to_string(i++) + ".leaf", c.method, c.texCoords), c.calls);
    }
}

TEST_F(TextureMethodTest, TextureIsUploadedOnceWithItsBindingKind)
{
    // The renderer learns only whether the kind is 0 (flags 1 and 5); the
    // upload is shown without the texture's id.
    const struct { const char* method; const char* upload; } kCases[] = {
        {"1\nrg.bmp\n0\n", "0,0,2,2)"},
        {"3\nrg.bmp\n0\n", "1,0,2,2)"},
        {"2\nrg.bmp\n0\n1\n0\n0\n0\n0\n1\n0\n0\n", "1,0,2,2)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.method);
        // Both stores are emptied because each case reuses the same leaf and texture names; a kept
        // texture would mean no upload to see.
        SingleTextureServer::ReleaseTextures();
        Singleton<SingleLeafServer>::Instance()->Clear();
        const bool texCoords = c.method[0] == '1';
        m_files.Write("one.leaf", LeafLines(c.method, 2, FloorSquare(), texCoords, 1, 1));
        // A second file, not a second load of the first, so that its data is read anew and the
        // texture is asked for twice.
        m_files.Write("two.leaf", LeafLines(c.method, 2, FloorSquare(), texCoords, 0, 1));
        m_files.Recorder().ClearCalls();
        SolidLeaf one;
        SolidLeaf two;
        ASSERT_TRUE(one.Load("one.leaf"));
        ASSERT_TRUE(two.Load("two.leaf"));
        std::vector<std::string> uploads;
        // Keeps what follows the first comma: "CreateTexture(7,1,0,2,2)" would become "1,0,2,2)".
        for (const std::string& call : m_files.Recorder().Calls())
            if (call.rfind("CreateTexture(", 0) == 0)
                uploads.push_back(call.substr(call.find(',') + 1));
        // The list must hold exactly one entry, so a second upload for the second leaf would fail
        // here.
        EXPECT_EQ(uploads, std::vector<std::string>{c.upload});
    }
}

TEST_F(TextureMethodTest, AutoPlanesAreKept)
{
    // The eight numbers after the texture lines are the planes, in order. The non-zero ones all
    // differ, so a swapped or shifted value would show, and each is exact in binary, so plain
    // equality works.
    m_files.Write("auto.leaf", LeafLines("2\nrg.bmp\n0\n0.5\n0\n0\n1\n0\n0.25\n0\n2\n", 2, FloorSquare(), false, 1, 1));
    SolidLeaf leaf;
    ASSERT_TRUE(leaf.Load("auto.leaf"));
    auto* method = dynamic_cast<TexMethodAuto*>(leaf.GetLeafData()->GetTextureMethod().GetPtr());
    ASSERT_NE(method, nullptr);
    const float expected[8] = {0.5f, 0, 0, 1, 0, 0.25f, 0, 2};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(method->GetPlanes()[i], expected[i]);
    EXPECT_EQ(method->GetTexture()->GetFileName(), "rg.bmp");
    // A method that has read no file starts with 1 at places 0 and 5 and zeros elsewhere.
    TexMethodAuto fresh;
    const float defaults[8] = {1, 0, 0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(fresh.GetPlanes()[i], defaults[i]);
}

TEST_F(TextureMethodTest, MethodsByFlag)
{
    const struct { int flag; bool texCoords; } kCases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.flag);
        SharedPtr<TextureMethod> method = MakeTextureMethod(c.flag);
        ASSERT_TRUE(method);
        EXPECT_EQ(method->GetFlag(), c.flag);
        EXPECT_EQ(method->UsesTexCoords(), c.texCoords);
        // Making a method only chooses its type; it has no texture yet.
        EXPECT_EQ(method->GetTexture(), nullptr);
    }
    // Flags outside 1 to 5 give an empty pointer.
    for (int flag : {0, 6, -1})
        EXPECT_FALSE(MakeTextureMethod(flag));
    // Binding without a texture does nothing.
    m_files.Recorder().ClearCalls();
    MakeTextureMethod(1)->Bind();
    EXPECT_TRUE(m_files.Recorder().Calls().empty());
}

}
}
