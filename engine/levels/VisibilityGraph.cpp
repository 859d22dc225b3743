/*
 * Keeps a scene and a map from points to their neighbours; GetNeighbours can add to the map and
 * HasPoint only reads it.
 */
#include "engine/levels/VisibilityGraph.h"
#include "scene/solids/SolidComponent.h"

// STAND-IN: only what a room needs to hold graphs; the graph itself is not
// built yet.

namespace Tovu {

VisibilityGraph::VisibilityGraph() = default;

VisibilityGraph::~VisibilityGraph() = default;

void VisibilityGraph::SetMaxDistance(float) {}

void VisibilityGraph::AddPoint(const VertexBase&) {}

void VisibilityGraph::Build(float) {}

void VisibilityGraph::Clear() {}

void VisibilityGraph::RemovePoint(const VertexBase&) {}

bool VisibilityGraph::CanSee(const VertexBase&, const VertexBase&, float)
{
    return false;
}

void VisibilityGraph::AddEdge(const VertexBase&, const VertexBase&) {}

void VisibilityGraph::SetScene(SharedPtr<SolidComponent> scene)
{
    m_scene = scene;
}

const VisibilityGraph::Neighbours& VisibilityGraph::GetNeighbours(const VertexBase& point)
{
    // The index operator inserts an empty list for an unknown point, so asking for neighbours
    // makes HasPoint true for it afterwards. Adding other points later does not invalidate the
    // returned reference.
    return m_nodes[point];
}

bool VisibilityGraph::HasPoint(const VertexBase& point) const
{
    return m_nodes.count(point) != 0;
}

}
