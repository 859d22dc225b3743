/*
 * Checks the TovuGL facade without a GL context: the tests call its static functions and compare
 * the strings a TovuGLRecorder logged in the back end's place. The back end and the word of cached
 * flags belong to the facade and outlast a test, so nearly all tests begin with FreshRecorder. In
 * the expected strings flags appear as bits: DepthTest is 1, Lighting 2 and Blend 4. The last test
 * turns to the recorder itself and the matrices it computes.
 */
#include "foundation/render/TovuGL.h"
#include "foundation/math/VertexBase.h"
#include "tests/support/TovuGLRecorder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Calls = std::vector<std::string>;

// Installs a fresh recorder, clears the facade's flag cache through Init and
// forgets the Init call itself, so each test starts from the word 0.
SharedPtr<TovuGLRecorder> FreshRecorder()
{
    SharedPtr<TovuGLRecorder> recorder(new TovuGLRecorder);
    // Has to come before Init, which is forwarded to whichever back end is installed at that
    // moment.
    TovuGL::SetImpl(recorder);
    TovuGL::Init();
    recorder->ClearCalls();
    return recorder;
}

TEST(TovuGL, VertStoresPositionNormalThenTexCoords)
{
    const TovuGL::Vert vert(1, 2, 3, 4, 5, 6, 7, 8);
    // Reads the struct as eight floats in a row. The constructor takes the texture coordinates (4,
    // 5) before the normal (6, 7, 8), but in memory the normal comes first.
    const float* f = &vert.x;
    const float expected[8] = {1, 2, 3, 6, 7, 8, 4, 5};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f[i], expected[i]) << "float " << i;
    EXPECT_EQ(sizeof(TovuGL::Vert), 32u);
    EXPECT_EQ(offsetof(TovuGL::Vert, nx), 12u);
    EXPECT_EQ(offsetof(TovuGL::Vert, u), 24u);
    const TovuGL::Tri tri(TovuGL::Vert(), vert, TovuGL::Vert());
    EXPECT_EQ(&tri.verts[1].x, &tri.verts[0].x + 8);
}

TEST(TovuGL, EnableAndDisableReachTheBackEndOnlyOnChange)
{
    auto recorder = FreshRecorder();
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::Enable(TovuGL::Blend);
    // Lighting is already off in the cached word, so no "Disable(2)" may appear below.
    TovuGL::Disable(TovuGL::Lighting);
    TovuGL::Disable(TovuGL::Blend);
    TovuGL::Disable(TovuGL::Blend);
    EXPECT_EQ(recorder->Calls(), (Calls{"Enable(4)", "Disable(4)"}));
}

TEST(TovuGL, PopAttribTellsOnlyOfFlagsThatChange)
{
    auto recorder = FreshRecorder();
    TovuGL::Enable(TovuGL::DepthTest);
    recorder->ClearCalls();
    TovuGL::PushAttrib(TovuGL::Blend);
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::PopAttrib();
    // DepthTest was on at the push and is still on at the pop, so nothing is sent for it; Blend
    // goes back off before PopAttrib itself is forwarded.
    EXPECT_EQ(recorder->Calls(), (Calls{"PushAttrib(4)", "Enable(4)", "Disable(4)", "PopAttrib()"}));
    EXPECT_EQ(recorder->EnabledFlags(), TovuGL::DepthTest);
}

TEST(TovuGL, PushAttribSavesTheWholeWordWhateverTheMask)
{
    auto recorder = FreshRecorder();
    // The mask names DepthTest alone, yet the change to Lighting is undone as well.
    TovuGL::PushAttrib(TovuGL::DepthTest);
    TovuGL::Enable(TovuGL::Lighting);
    TovuGL::Disable(TovuGL::DepthTest);
    TovuGL::PopAttrib();
    EXPECT_EQ(recorder->Calls(), (Calls{"PushAttrib(1)", "Enable(2)", "Disable(2)", "PopAttrib()"}));
    EXPECT_EQ(recorder->EnabledFlags(), 0u);
}

TEST(TovuGL, NestedAttribsRestoreInReverseOrder)
{
    auto recorder = FreshRecorder();
    TovuGL::Enable(TovuGL::DepthTest);
    TovuGL::PushAttrib(TovuGL::Lighting);
    TovuGL::Enable(TovuGL::Lighting);
    // The word saved here is 1 + 2 = 3 and the next two calls make it 2 + 4 = 6. Going back from 6
    // to 3 takes Enable(1) and Disable(4); the outer pop then goes from 3 to 1 with Disable(2).
    TovuGL::PushAttrib(TovuGL::DepthTest | TovuGL::Blend);
    TovuGL::Disable(TovuGL::DepthTest);
    TovuGL::Enable(TovuGL::Blend);
    recorder->ClearCalls();

    TovuGL::PopAttrib();
    EXPECT_EQ(recorder->Calls(), (Calls{"Enable(1)", "Disable(4)", "PopAttrib()"}));
    EXPECT_EQ(recorder->EnabledFlags(), TovuGL::DepthTest | TovuGL::Lighting);
    recorder->ClearCalls();

    TovuGL::PopAttrib();
    EXPECT_EQ(recorder->Calls(), (Calls{"Disable(2)", "PopAttrib()"}));
    EXPECT_EQ(recorder->EnabledFlags(), TovuGL::DepthTest);
}

TEST(TovuGL, UnmatchedPopAttribDoesNothing)
{
    auto recorder = FreshRecorder();
    TovuGL::Enable(TovuGL::Lighting);
    recorder->ClearCalls();
    TovuGL::PopAttrib();
    EXPECT_TRUE(recorder->Calls().empty());
    // Gets through only if the cache still has Lighting on, which shows that the unmatched pop
    // left the word alone.
    TovuGL::Disable(TovuGL::Lighting);
    EXPECT_EQ(recorder->Calls(), (Calls{"Disable(2)"}));
}

TEST(TovuGL, InitClearsTheCachedWord)
{
    auto recorder = FreshRecorder();
    TovuGL::Enable(TovuGL::DepthTest);
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::Init();
    recorder->ClearCalls();
    // The back end still has both on, but the cache believes they are off.
    TovuGL::Disable(TovuGL::Blend);
    TovuGL::Enable(TovuGL::Blend);
    EXPECT_EQ(recorder->Calls(), (Calls{"Enable(4)"}));
}

TEST(TovuGL, ForwardsArgumentsUnchanged)
{
    auto recorder = FreshRecorder();
    recorder->SetMouseWorld(VertexBase(7, 8, 9));
    TovuGL::Viewport(0, 10, 640, 480);
    TovuGL::SetColour(1, 0.5f, 0.25f, 0);
    TovuGL::SetDepthMask(false);
    unsigned id = 0;
    const unsigned char pixels[12] = {};
    TovuGL::CreateTexture(&id, true, false, 2, 2, pixels);
    TovuGL::UseTexture(id);
    TovuGL::DestroyTexture(&id);
    TovuGL::DrawLine(VertexBase(1, 2, 3), VertexBase(4, 5, 6));
    const VertexBase point = TovuGL::MouseToWorld(3, 4);
    TovuGL::DrawTriList(std::vector<TovuGL::Tri>(2));
    // The first 1 in CreateTexture is the id the recorder handed out; UseTexture(1) shows that it
    // was written back to the caller's variable.
    EXPECT_EQ(recorder->Calls(), (Calls{"Viewport(0,10,640,480)", "SetColour(1,0.5,0.25,0)", "SetDepthMask(0)",
                                        "CreateTexture(1,1,0,2,2)", "UseTexture(1)", "DestroyTexture(1)",
                                        "DrawLine(1,2,3,4,5,6)", "MouseToWorld(3,4)", "DrawTriList(2)"}));
    EXPECT_EQ(point.x, 7);
    EXPECT_EQ(point.y, 8);
    EXPECT_EQ(point.z, 9);
}

TEST(TovuGL, SettingTheSameImplAgainKeepsIt)
{
    SharedPtr<TovuGLRecorder> recorder(new TovuGLRecorder);
    TovuGL::SetImpl(recorder);
    TovuGL::SetImpl(recorder);
    // One reference is the local pointer's and one the facade's; setting the same back end twice
    // must not add or lose one.
    EXPECT_EQ(recorder->RefCount(), 2);
    TovuGL::SetColour(1, 1, 1, 1);
    EXPECT_EQ(recorder->Calls().size(), 1u);
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    EXPECT_EQ(recorder->RefCount(), 1);
}

TEST(TovuGLRecorder, KeepsMatricesAsFixedFunctionGLDoes)
{
    auto recorder = FreshRecorder();
    TovuGL::SetMatrixMode(1);
    TovuGL::SetPerspectiveProjection(90, 2);
    TovuGL::InitFrame(0, 0, 0);
    TovuGL::PushMatrix();
    TovuGL::Translate(1, 2, 3);
    TovuGL::RotateY(90);
    float m[16];
    TovuGL::GetMatrix(0, m);
    // The x axis turned onto -z, the translation in the last column.
    const float expected[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-6) << i;
    TovuGL::PopMatrix();
    TovuGL::GetMatrix(0, m);
    EXPECT_EQ(m[12], 0);
    TovuGL::GetMatrix(1, m);
    // For 90 degrees the cotangent of half the angle is 1, which is element 5; divided by the
    // aspect ratio 2 it gives 0.5 in element 0.
    EXPECT_NEAR(m[0], 0.5f, 1e-6);
    EXPECT_NEAR(m[5], 1.0f, 1e-6);
    EXPECT_EQ(m[11], -1);
    m[0] = 42;
    // There is no matrix 3, so the array has to stay as it was.
    TovuGL::GetMatrix(3, m);
    EXPECT_EQ(m[0], 42);
}

}
}
