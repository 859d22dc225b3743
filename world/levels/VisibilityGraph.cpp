/*
 * Holds points and the lines of sight between them. SetScene or AddPoint supplies the nodes, then
 * Build tests them pairwise with CanSee and records each success through AddEdge. Points added
 * after Build stay unjoined until it runs again or AddEdge is called for them. The maximum join
 * distance is one value for the whole process, and changing it does not undo joins already made.
 */
#include "world/levels/VisibilityGraph.h"
#include "scene/solids/SolidComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovu {

namespace {

// Kept squared, so that the join test needs no square root.
float s_maxDistanceSquared = std::numeric_limits<float>::infinity();

// One point in the graph's own sense: neither orders before the other.
bool IsSamePoint(const VertexBase& a, const VertexBase& b)
{
    return !(a < b) && !(b < a);
}

// Appends the point unless the list holds it already.
void AddNeighbour(VisibilityGraph::Neighbours& neighbours, const VertexBase& point)
{
    const bool isHeld = std::any_of(neighbours.begin(), neighbours.end(),
                                    [&](const VertexBase& held) { return IsSamePoint(held, point); });
    if (!isHeld)
        neighbours.push_back(point);
}

}

VisibilityGraph::VisibilityGraph() = default;

VisibilityGraph::~VisibilityGraph() = default;

void VisibilityGraph::SetMaxDistance(float distance)
{
    s_maxDistanceSquared = distance * distance;
}

float VisibilityGraph::GetMaxDistance()
{
    return std::sqrt(s_maxDistanceSquared);
}

void VisibilityGraph::AddPoint(const VertexBase& point)
{
    m_nodes.emplace(point, Neighbours());
}

void VisibilityGraph::Build(float radius)
{
    // The points first: a derived graph's AddEdge may add nodes, which must
    // not disturb the walk over the map.
    std::vector<VertexBase> points;
    points.reserve(m_nodes.size());
    for (const auto& node : m_nodes)
        points.push_back(node.first);
    for (const VertexBase& p : points) {
        for (const VertexBase& q : points) {
            if (IsSamePoint(p, q))
                continue;
            // Both directions are asked, since an overridden CanSee or the scene's line test may
            // answer differently each way. Each pair comes up twice, as (p, q) and (q, p);
            // AddNeighbour keeps the second round from adding duplicates.
            if (CanSee(p, q, radius) && CanSee(q, p, radius))
                AddEdge(p, q);
        }
    }
}

void VisibilityGraph::Clear()
{
    m_nodes.clear();
}

void VisibilityGraph::RemovePoint(const VertexBase& point)
{
    m_nodes.erase(point);
    for (auto& node : m_nodes) {
        Neighbours& neighbours = node.second;
        neighbours.erase(std::remove_if(neighbours.begin(), neighbours.end(),
                                        [&](const VertexBase& held) { return IsSamePoint(held, point); }),
                         neighbours.end());
    }
}

bool VisibilityGraph::CanSee(const VertexBase& from, const VertexBase& to, float radius)
{
    // The distance test goes first because it is cheap and spares the line test for far pairs.
    // With a maximum of 10 the limit held is 100: points 6 and 7 apart on two axes give 85 and go
    // on to the line test, 8 and 7 give 113 and fail.
    if (SquaredDistance(from, to) > s_maxDistanceSquared)
        return false;
    return !m_scene || !m_scene->LineIntersects(from, to, radius);
}

void VisibilityGraph::AddEdge(const VertexBase& a, const VertexBase& b)
{
    // Indexing makes a node that is missing, and inserting into a std::map leaves references to
    // its other nodes valid.
    AddNeighbour(m_nodes[a], b);
    AddNeighbour(m_nodes[b], a);
}

void VisibilityGraph::SetScene(SharedPtr<SolidComponent> scene)
{
    m_scene = scene;
    if (m_scene)
        m_scene->AddVisibilityPoints(*this);
}

const VisibilityGraph::Neighbours& VisibilityGraph::GetNeighbours(const VertexBase& point)
{
    // The reference stays good until the node is removed or the graph cleared; joins made later
    // show through it.
    return m_nodes[point];
}

bool VisibilityGraph::HasPoint(const VertexBase& point) const
{
    return m_nodes.count(point) != 0;
}

}
