#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/VertexBase.h"
#include "scene/solids/VisibilityPointSink.h"

#include <map>
#include <vector>

namespace Tovu {

class SolidComponent;

// Points of a room joined by lines of sight, offered for path finding.
// Nodes are kept in the tolerant vertex order, so points that differ by
// less than the vertex tolerance are one node; a neighbour list never holds
// one point twice and keeps the order the points were joined in. Two nodes
// are joined when each can see the other within the maximum join distance
// and the scene's line test finds no wall between them for the radius.
class VisibilityGraph : public Shareable, public VisibilityPointSink {
public:
    using Neighbours = std::vector<VertexBase>;

    VisibilityGraph();
    ~VisibilityGraph() override;

    // The maximum join distance shared by every graph; unlimited until set.
    static void SetMaxDistance(float distance);
    static float GetMaxDistance();

    // A point that is a node already is left as it is.
    void AddPoint(const VertexBase& point) override;
    // Joins every pair of nodes that see each other; joins made before stay.
    virtual void Build(float radius);
    virtual void Clear();
    // Removes the node and the point from every neighbour list.
    virtual void RemovePoint(const VertexBase& point);
    // False beyond the maximum distance; otherwise whether the scene's line
    // test with the radius finds nothing in the way (without a scene
    // nothing is).
    virtual bool CanSee(const VertexBase& from, const VertexBase& to, float radius);
    // Joins the two points both ways, making nodes of them when needed.
    virtual void AddEdge(const VertexBase& a, const VertexBase& b);

    // Stores the scene and adds its visibility points as nodes.
    void SetScene(SharedPtr<SolidComponent> scene);
    SharedPtr<SolidComponent> GetScene() const { return m_scene; }
    // A point that is no node yet becomes one without neighbours.
    const Neighbours& GetNeighbours(const VertexBase& point);
    bool HasPoint(const VertexBase& point) const;
    int GetNumPoints() const { return static_cast<int>(m_nodes.size()); }

private:
    std::map<VertexBase, Neighbours> m_nodes;
    SharedPtr<SolidComponent> m_scene;
};

}
