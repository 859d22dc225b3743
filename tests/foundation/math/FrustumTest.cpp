/*
 * Checks the six planes a Frustum derives from a camera matrix and a projection matrix, and the
 * sphere and point tests made against them. Each test first calls Update, with matrices passed in
 * or with those the renderer holds, and then queries. Plane normals point inward, so a negative
 * distance means outside. Identity matrices give the cube from -1 to 1, where the distances are
 * easy to work out by hand.
 */
#include "foundation/math/Frustum.h"

#include "foundation/core/Singleton.h"
#include "tests/support/TovuGLRecorder.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/VertexBase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovu {
namespace {

Matrix Identity()
{
    Matrix m;
    m.SetIdentity();
    return m;
}

// A perspective projection in the renderer's element order: 45 degrees of
// vertical view, aspect 1.5, near 1, far 100, looking down -z.
Matrix Perspective()
{
    // The cotangent of half the view angle, about 2.414, so p[0] is about 1.609. The depth terms
    // p[10] and p[14] come to 101 / -99 and 200 / -99.
    const float f = 1 / std::tan(22.5f * 3.1415927f / 180);
    const float nearZ = 1, farZ = 100;
    Matrix p;
    p[0] = f / 1.5f;
    p[5] = f;
    p[10] = (farZ + nearZ) / (nearZ - farZ);
    p[11] = -1;
    p[14] = 2 * farZ * nearZ / (nearZ - farZ);
    return p;
}

TEST(Frustum, IdentityViewIsTheUnitCube)
{
    Frustum frustum;
    frustum.Update(Identity(), Identity());
    // A point's distance is a * x + b * y + c * z + d, positive inside: for Right that is 1 - x,
    // which falls to 0 at x = 1.
    const struct {
        int plane;
        float a, b, c, d;
    } kPlanes[] = {
        {Frustum::Right, -1, 0, 0, 1}, {Frustum::Left, 1, 0, 0, 1}, {Frustum::Bottom, 0, 1, 0, 1},
        {Frustum::Top, 0, -1, 0, 1},   {Frustum::Far, 0, 0, -1, 1}, {Frustum::Near, 0, 0, 1, 1},
    };
    for (const auto& k : kPlanes) {
        SCOPED_TRACE(k.plane);
        const Frustum::Plane& p = frustum.GetPlane(k.plane);
        EXPECT_FLOAT_EQ(p.a, k.a);
        EXPECT_FLOAT_EQ(p.b, k.b);
        EXPECT_FLOAT_EQ(p.c, k.c);
        EXPECT_FLOAT_EQ(p.d, k.d);
    }
}

TEST(Frustum, SpheresOutsideOnePlaneAreCulled)
{
    Frustum frustum;
    frustum.Update(Identity(), Identity());
    // A sphere with volume is culled once its distance to some plane is at most minus its radius.
    // The one at z = -1.5 lies 0.5 behind Near with radius 1, so it stays.
    const struct {
        BoundingSphere sphere;
        bool inside;
    } kCases[] = {
        {{0, 0, 0, 0.1f}, true},
        {{-3, 0, 0, 2}, false},  // 2 behind the left plane: -2 <= -2
        {{-3, 0, 0, 2.01f}, true},
        {{3, 0, 0, 2}, false},
        {{0, 5, 0, 1}, false},
        {{0, 0, -1.5f, 1}, true},  // cutting the far plane counts as inside
        {{50, 50, 50, 0}, true},   // no volume: never culled
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.sphere.GetCentre() << " r " << c.sphere.GetRadius());
        EXPECT_EQ(frustum.Contains(c.sphere), c.inside);
    }
}

TEST(Frustum, PerspectiveViewInWorldCoordinates)
{
    // The camera stands at z = 10 looking down -z.
    Matrix camera;
    camera.Translate(0, 0, -10);
    Frustum frustum;
    frustum.Update(camera, Perspective());
    // At z = 0 the eye is 10 away: half height 10 * tan 22.5 = 4.14, half width 6.21. At y = 5.5
    // the centre lies (5.5 - 4.14) * cos 22.5 = 1.25 outside the top plane, more than the radius;
    // at y = 4.5 only 0.33.
    const struct {
        BoundingSphere sphere;
        bool inside;
    } kCases[] = {
        {{0, 0, 0, 1}, true},
        {{0, 0, 12, 1}, false},      // behind the camera
        {{0, 0, -95, 1}, false},     // beyond the far plane (z = -90)
        {{0, 0, -89.5f, 1}, true},
        {{12, 0, 0, 1}, false},      // right of the view: half width 1.5 * 4.14 * tan 22.5
        {{0, 5.5f, 0, 1}, false},    // above the view: half height 4.14
        {{0, 4.5f, 0, 1}, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.sphere.GetCentre());
        EXPECT_EQ(frustum.Contains(c.sphere), c.inside);
    }
    // A plane distance can be held against a radius only if the normal has unit length.
    for (int i = 0; i < 6; ++i) {
        const Frustum::Plane& p = frustum.GetPlane(i);
        EXPECT_NEAR(p.a * p.a + p.b * p.b + p.c * p.c, 1, 1e-5);
    }
}

TEST(Frustum, PointDistanceNamesTheFirstPlaneOutside)
{
    Frustum frustum;
    frustum.Update(Identity(), Identity());
    EXPECT_EQ(frustum.PointDistance(VertexBase(0, 0, 0)), 0);
    EXPECT_EQ(frustum.PointDistance(VertexBase(1, 1, 1)), 0);
    EXPECT_FLOAT_EQ(frustum.PointDistance(VertexBase(3, 0, 0)), -2);
    // Outside both right (-2) and top (-4): the right plane comes first.
    EXPECT_FLOAT_EQ(frustum.PointDistance(VertexBase(3, 5, 0)), -2);
    // Top gives 1 - 5 = -4 and Near 1 - 7 = -6: the earlier plane wins, not the furthest.
    EXPECT_FLOAT_EQ(frustum.PointDistance(VertexBase(0, 5, -7)), -4);
}

TEST(Frustum, UpdateReadsTheRenderersMatrices)
{
    auto gl = TovuGLRecorder::Install();
    Matrix camera;
    camera.Translate(0, 0, -10);
    Matrix projection = Perspective();
    float cameraElements[16];
    float projectionElements[16];
    for (int i = 0; i < 16; ++i) {
        cameraElements[i] = camera[i];
        projectionElements[i] = projection[i];
    }
    // Slot 0 takes the camera and slot 1 the projection. Both must be set before the Update
    // without arguments, which reads them from the renderer.
    gl->SetMatrix(0, cameraElements);
    gl->SetMatrix(1, projectionElements);
    Frustum* frustum = Singleton<Frustum>::Instance();
    frustum->Update();
    EXPECT_TRUE(frustum->Contains(BoundingSphere(0, 0, 0, 1)));
    EXPECT_FALSE(frustum->Contains(BoundingSphere(0, 0, 12, 1)));
    Frustum direct;
    direct.Update(camera, projection);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(frustum->GetPlane(i).a, direct.GetPlane(i).a);
        EXPECT_EQ(frustum->GetPlane(i).d, direct.GetPlane(i).d);
    }
    TovuGLRecorder::Uninstall();
}

}
}
