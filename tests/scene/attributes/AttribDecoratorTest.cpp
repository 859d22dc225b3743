/*
 * Tests for a decorator that wraps child solids in one attribute: the attribute is set before the
 * children draw and reset after them. Attribute files are written to a test folder and loaded
 * through the general component loader, and the captured text is compared with the expected
 * messages. Drawing is checked in two ways. A recorder standing in for the renderer lists the
 * calls and enabled flags, while probe nodes log what they saw when drawn. A second fixture draws
 * into a hidden window and reads pixels back, then hands the shared renderer slot to a recorder
 * again.
 */
#include "scene/attributes/AttribDecorator.h"

#include "foundation/files/FileImplMem.h"
#include "scene/attributes/ColourAttribs.h"
#include "scene/attributes/StateAttribs.h"
#include "scene/attributes/TextureAttribs.h"
#include "scene/leaves/SingleLeafServer.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A node that notes, each time it is drawn, whether lighting was on.
class LightProbe : public SolidComponent {
public:
    // The log and the recorder are borrowed, so both must outlive the probe; in these tests they
    // belong to the fixture.
    LightProbe(std::vector<std::string>* log, const std::string& id, const TovuGLRecorder& gl)
        : m_log(log), m_id(id), m_gl(gl)
    {
    }
    // A clone writes to the same log under the same id.
    SharedPtr<SolidComponent> Clone() const override { return SharedPtr<SolidComponent>(new LightProbe(*this)); }
    void Draw() override
    {
        // The flag is read at the moment of drawing, so the entry shows the state the enclosing
        // decorators had set up by then.
        m_log->push_back(m_id + ((m_gl.EnabledFlags() & TovuGL::Lighting) ? ":lit" : ":unlit"));
    }
    int DrawVisible(const Frustum&) override
    {
        Draw();
        // Returns 0 although it has drawn, so a probe adds nothing to a count of drawn nodes.
        return 0;
    }
    bool Load(const std::string&) override { return false; }
    int GetNumberOfPolygons() const override { return 0; }

private:
    std::vector<std::string>* m_log;
    std::string m_id;
    const TovuGLRecorder& m_gl;
};

// Makes a light switch by loading it from memory, the value being 1 for on and 2 for off. A load
// that fails is reported as a test failure, but the attribute is still returned.
SharedPtr<Attrib> Light(bool on)
{
    File file(true, File::kImplMemory);
    // The cast holds because the file was created with kImplMemory. The data have to be in place
    // before OpenRead.
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(on ? "11\n1\n" : "11\n2\n");
    file.OpenRead("light.attr");
    SharedPtr<Attrib> light(new LightAttrib);
    EXPECT_TRUE(light->Load(file));
    return light;
}

class AttribDecoratorTest : public testing::Test {
protected:
    // Loads the attribute file through the component loader; what was
    // printed goes to m_output.
    SharedPtr<AttribDecorator> LoadAttr(const std::string& lines)
    {
        // The same name is written on each call, so a new case replaces the text of the one
        // before.
        m_files.Write("tint.attr", DataFile(lines));
        SharedPtr<SolidComponent> node;
        m_output = Printed([&] { node = SolidComponent::LoadSolid("tint.attr"); });
        // Null comes back both when loading failed and when the loader made some other kind of
        // solid. The raw pointer enters a second SharedPtr while node still owns it, so the count
        // has to belong to the object.
        return SharedPtr<AttribDecorator>(dynamic_cast<AttribDecorator*>(node.GetPtr()));
    }
    const std::vector<std::string>& Calls() const { return m_files.Recorder().Calls(); }
    int Count(const std::string& start) const
    {
        // rfind with position 0 can match at the very start alone, which makes this a prefix test:
        // "PushAttrib" also counts calls with arguments after the name.
        int count = 0;
        for (const std::string& call : Calls())
            count += call.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    SolidFiles m_files;
    std::string m_output;
    std::vector<std::string> m_log;
};

TEST_F(AttribDecoratorTest, FileGivesTheAttributeAndItsOneSolid)
{
    // A composite with a count of 0 has no children. It must exist before the attribute file is
    // loaded, since loading that file loads the solid it names.
    m_files.Write("box.comp", DataFile("0\n"));
    // The lines starting with // are skipped. What remains is the kind, its four colour values,
    // then the file name of the solid.
    SharedPtr<AttribDecorator> tint = LoadAttr("// Type\ncolour\n1\n0\n0\n1\n// Solid\nbox.comp\n");
    ASSERT_TRUE(tint);
    EXPECT_EQ(m_output, "");
    EXPECT_EQ(tint->GetName(), "tint.attr");
    ASSERT_TRUE(tint->GetAttrib());
    EXPECT_EQ(tint->GetAttrib()->GetTypeName(), "colour");
    EXPECT_EQ(static_cast<ColourAttrib*>(tint->GetAttrib().GetPtr())->GetColour(), Colour(1, 0, 0, 1));
    ASSERT_EQ(tint->GetNumComponents(), 1);
    EXPECT_EQ(tint->GetComponent(0)->GetName(), "box.comp");
    // Unlike an entry in a .comp file, the solid here has no position numbers after its name, so
    // it keeps the default orientation.
    EXPECT_EQ(tint->GetComponent(0)->GetOrientation(), Orientation());
}

TEST_F(AttribDecoratorTest, EveryKindIsMadeByItsExactName)
{
    for (const char* name : {"depth", "light", "colour", "colour-interp", "blend", "texrotate", "texscroll",
                             "texmethod", "texscale"}) {
        SCOPED_TRACE(name);
        SharedPtr<Attrib> attrib = CreateAttrib(name);
        ASSERT_TRUE(attrib);
        EXPECT_EQ(attrib->GetTypeName(), name);
    }
    // Near misses give null: the empty name, another case, a trailing space, another spelling and
    // a mere prefix of real names.
    for (const char* name : {"", "Colour", "colour ", "color", "tex"})
        EXPECT_FALSE(CreateAttrib(name)) << name;
}

TEST_F(AttribDecoratorTest, DamagedFileIsRefusedWithItsMessages)
{
    // Lets the unknown kind "sparkle" be the sole fault in its case, as the solid it names does
    // exist.
    m_files.Write("box.comp", DataFile("0\n"));
    const std::string kFailed = "Failed to load component: tint.attr\n";
    const struct { const char* lines; std::string output; } kCases[] = {
        {"", "tint.attr, Line 3: \nExpected attribute name.\ntint.attr, Line 3: \nBad attribute name.\n" + kFailed},
        {"// Only a comment\n",
         "tint.attr, Line 4: \nExpected attribute name.\ntint.attr, Line 4: \nBad attribute name.\n" + kFailed},
        {"sparkle\nbox.comp\n", "tint.attr, Line 4: \nBad attribute name.\n" + kFailed},
        // The solid after a bad value is never loaded.
        {"depth\n0\nnone.comp\n",
         "tint.attr, Line 5: \nBad depth test flag.\ntint.attr, Line 5: \nFailed to load attribute.\n" + kFailed},
        {"colour\n1\n0\n",
         "tint.attr, Line 6: \nExpected blue colour attrib decorator.\ntint.attr, Line 6: \n"
         "Failed to load attribute.\n" +
             kFailed},
        {"colour\n1\n0\n0\n1\n", "tint.attr, Line 8: \nExpected composite name.\n" + kFailed},
        {"colour\n1\n0\n0\n1\nnone.comp\n",
         "none.comp, Line 0: \nCouldn't open file.\nFailed to load component: none.comp\n"
         "tint.attr, Line 9: \nFailed to load composite.\n" +
             kFailed},
        {"blend\nrock\n", "Bad component type: rock\ntint.attr, Line 5: \nFailed to load composite.\n" + kFailed},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        EXPECT_FALSE(LoadAttr(c.lines));
        EXPECT_EQ(m_output, c.output);
    }
    SharedPtr<SolidComponent> node;
    EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid("gone.attr"); }),
              "gone.attr, Line 0: \nCouldn't open file.\nFailed to load component: gone.attr\n");
    EXPECT_FALSE(node);
}

TEST_F(AttribDecoratorTest, SetAndResetRunEvenWhenTheViewCullsTheSubtree)
{
    SharedPtr<ColourAttrib> tint(new ColourAttrib);
    tint->SetColour(1, 0, 0, 1);
    SharedPtr<AttribDecorator> decorator(new AttribDecorator);
    decorator->SetAttrib(tint);
    decorator->AddComponent(SharedPtr<SolidComponent>(new ProbeNode(&m_log, "p")));
    // Behind the camera, which looks down -z from the origin.
    Matrix behind = IdentityMatrix();
    // Places the subtree at z = +20, on the far side of the viewer, so the culling test has to
    // reject it.
    behind.Translate(0, 0, 20);
    // Culling works from the sphere computed here, so it must be made again whenever the placement
    // changes, as further down.
    decorator->CreateBoundingSphere(behind);
    m_log.clear();
    m_files.Recorder().ClearCalls();

    EXPECT_EQ(decorator->DrawVisible(ViewDownMinusZ()), 0);
    EXPECT_TRUE(m_log.empty());
    const std::vector<std::string> colours = {"SetColour(1,0,0,1)", "SetColour(1,1,1,1)"};
    // Exactly two calls: red, then the white that was in force before. The attribute's work is
    // therefore not skipped along with the children.
    EXPECT_EQ(Calls(), colours);

    // In view, the child is drawn between the two.
    decorator->GetComponent(0)->GetOrientation().SetVertex(VertexBase(0, 0, -10));
    decorator->CreateBoundingSphere(IdentityMatrix());
    m_log.clear();
    m_files.Recorder().ClearCalls();
    // The result is now 1, the probe's own share, where the culled pass gave 0.
    EXPECT_EQ(decorator->DrawVisible(ViewDownMinusZ()), 1);
    const std::vector<std::string> drawn = {"p:DrawVisible"};
    EXPECT_EQ(m_log, drawn);
    // At least one more call lies between the two colours, so the ends of the list are compared
    // rather than the whole of it.
    ASSERT_GE(Calls().size(), 3u);
    EXPECT_EQ(Calls().front(), "SetColour(1,0,0,1)");
    EXPECT_EQ(Calls().back(), "SetColour(1,1,1,1)");
}

TEST_F(AttribDecoratorTest, NestedLightSwitchesAreUndoneInTurn)
{
    // Lighting starts on, so that switching it off in the outer decorator is a real change that
    // must be undone.
    TovuGL::Enable(TovuGL::Lighting);
    const TovuGLRecorder& gl = m_files.Recorder();
    SharedPtr<AttribDecorator> inner(new AttribDecorator);
    inner->SetAttrib(Light(true));
    inner->AddComponent(SharedPtr<SolidComponent>(new LightProbe(&m_log, "inner", gl)));
    SharedPtr<AttribDecorator> outer(new AttribDecorator);
    outer->SetAttrib(Light(false));
    outer->AddComponent(SharedPtr<SolidComponent>(new LightProbe(&m_log, "outer", gl)));
    // The inner decorator sits between two probes; the one after it shows what state its reset
    // leaves behind.
    outer->AddComponent(inner);
    outer->AddComponent(SharedPtr<SolidComponent>(new LightProbe(&m_log, "after", gl)));

    outer->Draw();
    // Outer turns lighting off, inner turns it on, and inner's reset must return to outer's off.
    // Had it gone back to the initial state, the last entry would read "after:lit".
    const std::vector<std::string> expected = {"outer:unlit", "inner:lit", "after:unlit"};
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(gl.EnabledFlags() & TovuGL::Lighting, TovuGL::Lighting);
    // Equal counts mean that the attribute stack ends as deep as it began.
    EXPECT_EQ(Count("PushAttrib"), Count("PopAttrib"));

    // Without an attribute a decorator draws as a plain composite.
    AttribDecorator plain;
    plain.AddComponent(SharedPtr<SolidComponent>(new LightProbe(&m_log, "plain", gl)));
    // Forgets the pushes of the nested drawing, which would otherwise spoil the zero count below.
    m_files.Recorder().ClearCalls();
    plain.Draw();
    EXPECT_EQ(m_log.back(), "plain:lit");
    EXPECT_EQ(Count("PushAttrib"), 0);
}

TEST_F(AttribDecoratorTest, CloneIsADecoratorWithItsOwnAttributeAndSubtree)
{
    SharedPtr<TextureRotateAttrib> rotate(new TextureRotateAttrib);
    rotate->SetAngle(30);
    AttribDecorator decorator;
    decorator.SetAttrib(rotate);
    decorator.SetName("spin.attr");
    decorator.GetOrientation().SetVertex(VertexBase(1, 2, 3));
    decorator.AddComponent(SharedPtr<SolidComponent>(new ProbeNode(&m_log, "p")));

    SharedPtr<SolidComponent> copy = decorator.Clone();
    auto* copied = dynamic_cast<AttribDecorator*>(copy.GetPtr());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetName(), "spin.attr");
    EXPECT_EQ(copied->GetOrientation().GetVertex(), VertexBase(1, 2, 3));
    ASSERT_EQ(copied->GetNumComponents(), 1);
    // The child is a new object too, so the copy can be moved or changed without touching the
    // original's subtree.
    EXPECT_NE(copied->GetComponent(0).GetPtr(), decorator.GetComponent(0).GetPtr());
    ASSERT_TRUE(copied->GetAttrib());
    EXPECT_NE(copied->GetAttrib().GetPtr(), rotate.GetPtr());
    auto* copiedRotate = static_cast<TextureRotateAttrib*>(copied->GetAttrib().GetPtr());
    EXPECT_FLOAT_EQ(copiedRotate->GetAngle(), 30);
    // Turning the copy to 90 must leave the original at 30, which proves that the attribute is not
    // shared.
    copiedRotate->SetAngle(90);
    EXPECT_FLOAT_EQ(rotate->GetAngle(), 30);
}

// Drawing for real on a hidden window, cleared to blue, with lighting off.
class AttribDecoratorDrawing : public testing::Test {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 160;

    // Lighting and texture are switched off so that a pixel's colour comes from the current colour
    // alone.
    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        m_context.StartDrawing();
        TovuGL::Disable(TovuGL::Lighting);
        TovuGL::UseTexture(0);
    }
    // The leaf server and the renderer implementation are global and outlast this fixture. Leaves
    // loaded here are dropped first, then a recorder takes over, so later tests do not draw into
    // this window.
    void TearDown() override
    {
        Singleton<SingleLeafServer>::Instance()->Clear();
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }

    // The pixel at a fraction of the window's width and height.
    std::vector<int> PixelAt(float fx, float fy) const
    {
        // Fractions are cut to whole pixels: 0.34 of 240 is 81.6, so column 81. They must stay
        // below 1, as a full 1 would step past the row or the buffer.
        const size_t x = size_t(fx * kWidth);
        const size_t y = size_t(fy * kHeight);
        const unsigned char* p = &m_pixels[(y * kWidth + x) * 3];
        return {p[0], p[1], p[2]};
    }

    // Declared first, so it is destroyed last, after the files and pixels.
    TestGLContext m_context{kWidth, kHeight};
    SolidFiles m_files;
    std::vector<unsigned char> m_pixels;
};

TEST_F(AttribDecoratorDrawing, ColourTintsWhatItWrapsAndIsRestoredAfter)
{
    // An untextured white square leaf of side 2 facing +z, drawn twice 6
    // away: on the left inside the red tint, on the right after it.
    m_files.Write("square.leaf", LeafLines("4\n", 2,
                                           {{-1, -1, 0, 0, 0}, {1, -1, 0, 0, 0}, {1, 1, 0, 0, 0},
                                            {-1, -1, 0, 0, 0}, {1, 1, 0, 0, 0}, {-1, 1, 0, 0, 0}},
                                           false, 1, 1));
    m_files.Write("tint.attr", DataFile("colour\n1\n0\n0\n1\nsquare.leaf\n"));
    // Two entries, each a file name followed by its x, y, z and three more numbers. The squares
    // span x from -2.5 to -0.5 and from 0.5 to 2.5, leaving a gap one unit wide at the centre.
    m_files.Write("scene.comp", DataFile("2\ntint.attr\n-1.5\n0\n-6\n0\n0\n0\nsquare.leaf\n1.5\n0\n-6\n0\n0\n0\n"));
    SharedPtr<SolidComponent> scene;
    EXPECT_EQ(Printed([&] { scene = SolidComponent::LoadSolid("scene.comp"); }), "");
    ASSERT_TRUE(scene);
    scene->CreateBoundingSphere(IdentityMatrix());
    Frustum frustum;
    frustum.Update();

    // Under grey 0.5 the red tint gives 0.5 * 1 * 255 = 127.5 in red and 0 elsewhere; the square
    // after it shows the grey in all three channels.
    const struct { float grey; std::vector<int> tinted; std::vector<int> after; } kCases[] = {
        {1.0f, {255, 0, 0}, {255, 255, 255}},
        {0.5f, {128, 0, 0}, {128, 128, 128}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.grey);
        TovuGL::InitFrame(0, 0, 1);
        TovuGL::UseTexture(0);
        // The surrounding colour, which the tint multiplies with. It stays pushed until the
        // picture has been read and is popped before the next case.
        m_files.Engine()->PushColour(c.grey, c.grey, c.grey, 1);
        // The result is 0 although both squares appear in the pixels, so it cannot serve as proof
        // of drawing.
        EXPECT_EQ(scene->DrawVisible(frustum), 0);
        // The buffer must have its full size, three bytes a pixel, before the screenshot is
        // written into it.
        m_pixels.assign(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kWidth, kHeight);
        m_files.Engine()->PopColour();

        // A tolerance of 1 lets 127.5 come out as either 127 or 128.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(PixelAt(0.34f, 0.5f)[i], c.tinted[i], 1);
            EXPECT_NEAR(PixelAt(0.66f, 0.5f)[i], c.after[i], 1);
        }
        // The gap between the squares and the area near the left edge keep the blue of the cleared
        // frame.
        EXPECT_EQ(PixelAt(0.5f, 0.5f), (std::vector<int>{0, 0, 255}));
        EXPECT_EQ(PixelAt(0.05f, 0.5f), (std::vector<int>{0, 0, 255}));
    }
}

}
}
