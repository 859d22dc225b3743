#include "world/levels/VisibilityGraph.h"

#include "scene/solids/SolidComposite.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

using Points = std::vector<VertexBase>;

// Scenery with visibility points of its own: a composite that hands the
// points to a graph before its children's.
class PointsNode : public SolidComposite {
public:
    explicit PointsNode(const Points& points) : m_points(points) {}
    void AddVisibilityPoints(VisibilityPointSink& sink) override
    {
        for (const VertexBase& point : m_points)
            sink.AddPoint(point);
        SolidComposite::AddVisibilityPoints(sink);
    }

private:
    Points m_points;
};

// Sets the process-wide join distance for one scope, then restores it.
class ScopedMaxDistance {
public:
    explicit ScopedMaxDistance(float distance) : m_old(VisibilityGraph::GetMaxDistance())
    {
        VisibilityGraph::SetMaxDistance(distance);
    }
    ~ScopedMaxDistance() { VisibilityGraph::SetMaxDistance(m_old); }

private:
    float m_old;
};

const VertexBase kWestNear(-2, 1, 0);
const VertexBase kWestFar(-2, 1, 8);
const VertexBase kEastNear(2, 1, 0);
const VertexBase kEastFar(2, 1, 8);

class VisibilityGraphTest : public testing::Test {
protected:
    // A solid wall 4 high in the plane x = 0 from z -5 to 5, facing +x (a
    // wall stops only what runs into its front), inside a node
    // that offers the points, placed at the origin.
    SharedPtr<SolidComponent> WalledScene(const Points& points)
    {
        m_files.Write("wall.leaf", LeafLines("4\n", 2,
                                             {{0, 0, -5, 0, 0}, {0, 4, -5, 0, 0}, {0, 0, 5, 0, 0},
                                              {0, 4, -5, 0, 0}, {0, 4, 5, 0, 0}, {0, 0, 5, 0, 0}},
                                             false, 1, 1));
        SharedPtr<SolidComponent> wall = SolidComponent::LoadSolid("wall.leaf");
        EXPECT_TRUE(wall);
        SharedPtr<SolidComposite> scene(new PointsNode(points));
        scene->AddComponent(wall);
        scene->CreateBoundingSphere(IdentityMatrix());
        scene->CreateCollisionPolys(IdentityMatrix());
        return scene;
    }

    SolidFiles m_files;
};

TEST_F(VisibilityGraphTest, SceneHandsOverItsPointsAsNodesWithoutNeighbours)
{
    VisibilityGraph graph;
    graph.SetScene(SharedPtr<SolidComponent>(new PointsNode({kWestNear, kEastFar})));
    EXPECT_EQ(graph.GetNumPoints(), 2);
    EXPECT_TRUE(graph.HasPoint(kWestNear));
    EXPECT_TRUE(graph.HasPoint(kEastFar));
    EXPECT_FALSE(graph.HasPoint(kEastNear));
    EXPECT_EQ(graph.GetNeighbours(kWestNear), Points());
}

TEST_F(VisibilityGraphTest, SceneryPointsBecomeNodesOnce)
{
    // Two visibility points placed at (1, 0, 0) and (5, 0, 0), the second
    // one twice.
    m_files.Write("points.comp", DataFile("3\na.visb\n1\n0\n0\n0\n0\n0\nb.visb\n5\n0\n0\n0\n0\n0\n"
                                          "c.visb\n5\n0\n0\n0\n0\n0\n"));
    SharedPtr<SolidComponent> points = SolidComponent::LoadSolid("points.comp");
    ASSERT_TRUE(points);
    points->CreateBoundingSphere(IdentityMatrix());

    VisibilityGraph graph;
    graph.SetScene(points);
    EXPECT_EQ(graph.GetNumPoints(), 2);
    EXPECT_TRUE(graph.HasPoint(VertexBase(1, 0, 0)));
    EXPECT_TRUE(graph.HasPoint(VertexBase(5, 0, 0)));
}

TEST_F(VisibilityGraphTest, PointsThatSeeEachOtherAreJoinedBothWaysOnce)
{
    VisibilityGraph graph;
    graph.AddPoint(kWestNear);
    graph.AddPoint(kEastNear);
    graph.Build(0.1f);
    graph.Build(0.1f);
    EXPECT_EQ(graph.GetNeighbours(kWestNear), Points{kEastNear});
    EXPECT_EQ(graph.GetNeighbours(kEastNear), Points{kWestNear});
}

TEST_F(VisibilityGraphTest, WallBetweenTwoPointsKeepsThemApart)
{
    VisibilityGraph graph;
    graph.SetScene(WalledScene({kWestNear, kWestFar, kEastNear, kEastFar}));
    graph.Build(0.1f);
    // The near points face each other through the wall, and so do the
    // diagonals; the far points pass beyond its end at z 5. The wall stops
    // only the look from the east, at its front: a join needs both looks.
    EXPECT_EQ(graph.GetNeighbours(kWestNear), Points{kWestFar});
    EXPECT_EQ(graph.GetNeighbours(kEastNear), Points{kEastFar});
    EXPECT_EQ(graph.GetNeighbours(kWestFar), (Points{kWestNear, kEastFar}));
    EXPECT_EQ(graph.GetNeighbours(kEastFar), (Points{kWestFar, kEastNear}));
}

TEST_F(VisibilityGraphTest, LineTestTakesTheRadius)
{
    // Towards the wall's front (+x) up to half a unit short of it: a thin
    // walker stays clear, a wide one reaches it.
    const VertexBase from(2, 2, 0);
    const VertexBase to(0.5f, 2, 0);
    SharedPtr<SolidComponent> scene = WalledScene({});
    VisibilityGraph graph;
    graph.SetScene(scene);
    EXPECT_TRUE(graph.CanSee(from, to, 0.1f));
    EXPECT_FALSE(graph.CanSee(from, to, 1.0f));
}

TEST_F(VisibilityGraphTest, PointBeyondTheMaximumDistanceIsNotJoined)
{
    ScopedMaxDistance maxDistance(5);
    const VertexBase origin(0, 0, 0);
    const VertexBase atFive(3, 4, 0);
    const VertexBase beyond(0, 0, 5.1f);
    VisibilityGraph graph;
    for (const VertexBase& point : {origin, atFive, beyond})
        graph.AddPoint(point);
    graph.Build(0.1f);
    EXPECT_EQ(graph.GetNeighbours(origin), Points{atFive});
    EXPECT_EQ(graph.GetNeighbours(atFive), Points{origin});
    EXPECT_EQ(graph.GetNeighbours(beyond), Points());
    EXPECT_FALSE(graph.CanSee(origin, beyond, 0.1f));
    EXPECT_TRUE(graph.CanSee(origin, atFive, 0.1f));
}

TEST_F(VisibilityGraphTest, RemovedPointLeavesEveryNeighbourList)
{
    VisibilityGraph graph;
    graph.AddEdge(kWestNear, kEastNear);
    graph.AddEdge(kWestNear, kWestFar);
    graph.AddEdge(kEastNear, kWestFar);
    graph.RemovePoint(kWestNear);
    EXPECT_FALSE(graph.HasPoint(kWestNear));
    EXPECT_EQ(graph.GetNeighbours(kEastNear), Points{kWestFar});
    EXPECT_EQ(graph.GetNeighbours(kWestFar), Points{kEastNear});
    EXPECT_EQ(graph.GetNumPoints(), 2);
}

TEST_F(VisibilityGraphTest, EdgesMakeNodesAndPointsWithinTheToleranceAreOne)
{
    VisibilityGraph graph;
    const VertexBase nearlyWestNear(-2 + 1e-6f, 1, 0);
    graph.AddEdge(kWestNear, kEastNear);
    graph.AddEdge(nearlyWestNear, kEastNear);
    graph.AddPoint(nearlyWestNear);
    EXPECT_EQ(graph.GetNumPoints(), 2);
    EXPECT_EQ(graph.GetNeighbours(kEastNear), Points{kWestNear});
    EXPECT_EQ(graph.GetNeighbours(kWestNear), Points{kEastNear});

    // Asking for the neighbours of a new point makes it a node.
    EXPECT_EQ(graph.GetNeighbours(kEastFar), Points());
    EXPECT_TRUE(graph.HasPoint(kEastFar));
    graph.Clear();
    EXPECT_EQ(graph.GetNumPoints(), 0);
}

}
}
