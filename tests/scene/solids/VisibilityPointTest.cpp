/*
 * Checks a scene node that is a single point, made from the extension of its name without reading
 * a file. Its position shows as the centre of a bounding sphere of radius 0, which the matrix
 * walks set. The tests create the node directly, through the factory or by loading, run a walk on
 * it, and then read the sphere. For a composite, a recording sink also collects the points handed
 * over.
 */
#include "scene/solids/VisibilityPoint.h"

#include "scene/solids/SingleCompositeFactory.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/VisibilityPointSink.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// Keeps the points handed over, in order.
class RecordingSink : public VisibilityPointSink {
public:
    void AddPoint(const VertexBase& point) override { points.push_back(point); }
    std::vector<VertexBase> points;
};

class VisibilityPointTest : public testing::Test {
protected:
    SolidFiles m_files;
};

TEST_F(VisibilityPointTest, ExtensionAloneMakesThePoint)
{
    // Create returns a bare pointer that the test has to delete, whereas LoadSolid below returns a
    // SharedPtr.
    SolidComponent* made = Singleton<SingleCompositeFactory>::Instance()->Create("post.visb");
    EXPECT_NE(dynamic_cast<VisibilityPoint*>(made), nullptr);
    delete made;

    // No file is behind the name, and none is needed.
    SharedPtr<SolidComponent> node;
    EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid("nowhere.visb"); }), "");
    ASSERT_NE(dynamic_cast<VisibilityPoint*>(node.GetPtr()), nullptr);
    EXPECT_EQ(node->GetName(), "nowhere.visb");
    EXPECT_EQ(node->GetBoundingSphere(), BoundingSphere(0, 0, 0, 0));
    EXPECT_FALSE(node->IsLeaf());
    EXPECT_EQ(node->GetNumberOfPolygons(), 0);
    // It draws nothing.
    m_files.Recorder().ClearCalls();
    node->Draw();
    EXPECT_EQ(node->DrawVisible(ViewDownMinusZ()), 0);
    EXPECT_TRUE(m_files.Recorder().Calls().empty());
}

TEST_F(VisibilityPointTest, EveryMatrixWalkMovesThePoint)
{
    Matrix moved;
    moved.Translate(3, 4, 5);
    Matrix turned;
    turned.RotateY(3.14159265f / 2);
    // The order matters: moving first and turning afterwards would swing (3, 4, 5) a quarter turn
    // round the Y axis, leaving y at 4 but exchanging the sizes of x and z.
    turned *= moved;
    // The origin goes through the turn first, so it still lands on (3, 4, 5).
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so each row can name
        // its own walk.
        void (*walk)(SolidComponent&, const Matrix&);
        const Matrix* m;
    } kCases[] = {
        {"bounding sphere", [](SolidComponent& n, const Matrix& m) { n.CreateBoundingSphere(m); }, &moved},
        {"collision polygons", [](SolidComponent& n, const Matrix& m) { n.CreateCollisionPolys(m); }, &moved},
        {"stored transform", [](SolidComponent& n, const Matrix& m) { n.StoreTransform(m); }, &turned},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        VisibilityPoint point;
        // A wrong centre and a radius other than 0, so a walk that left either of them alone would
        // fail the check.
        point.SetBoundingSphere(BoundingSphere(9, 9, 9, 2));
        c.walk(point, *c.m);
        EXPECT_EQ(point.GetBoundingSphere(), BoundingSphere(3, 4, 5, 0));
    }
}

TEST_F(VisibilityPointTest, CompositeOfPointsHandsOverEachPoint)
{
    m_files.Write("points.comp", DataFile("2\na.visb\n1\n0\n0\n0\n0\n0\nb.visb\n5\n0\n0\n0\n0\n0\n"));
    SharedPtr<SolidComponent> points = SolidComponent::LoadSolid("points.comp");
    ASSERT_TRUE(points);
    // Has to run before the points are collected: the sink is expected to receive the placed
    // positions, 1 and 5 along x, not the origin.
    points->CreateBoundingSphere(IdentityMatrix());
    // Spheres of radius 0 merge as nothing: the first point's stays.
    EXPECT_EQ(points->GetBoundingSphere(), BoundingSphere(1, 0, 0, 0));

    RecordingSink sink;
    points->AddVisibilityPoints(sink);
    ASSERT_EQ(sink.points.size(), 2u);
    EXPECT_EQ(sink.points[0], VertexBase(1, 0, 0));
    EXPECT_EQ(sink.points[1], VertexBase(5, 0, 0));
}

TEST_F(VisibilityPointTest, CloneCopiesPlacementSphereAndName)
{
    VisibilityPoint point;
    point.Load("gate.visb");
    point.GetOrientation().SetVertex(VertexBase(2, 0, 0));
    // Differs from the placement in z, so a clone that worked its sphere out from the placement
    // instead of copying it would be caught.
    point.SetBoundingSphere(BoundingSphere(2, 0, 1, 0));
    SharedPtr<SolidComponent> copy = point.Clone();
    ASSERT_NE(dynamic_cast<VisibilityPoint*>(copy.GetPtr()), nullptr);
    EXPECT_NE(copy.GetPtr(), &point);
    EXPECT_EQ(copy->GetName(), "gate.visb");
    EXPECT_EQ(copy->GetOrientation().GetX(), 2);
    EXPECT_EQ(copy->GetBoundingSphere(), BoundingSphere(2, 0, 1, 0));
}

}
}
