#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/VertexBase.h"

#include <map>
#include <vector>

namespace Tovu {

class SolidComponent;

// Points of a room joined by lines of sight, offered for path finding.
// Nodes are kept in the tolerant vertex order, so points that differ by
// less than the vertex tolerance are one node. Two nodes are joined when
// each can see the other within the maximum join distance.
class VisibilityGraph : public Shareable {
public:
    using Neighbours = std::vector<VertexBase>;

    VisibilityGraph();
    ~VisibilityGraph() override;

    // The maximum join distance shared by every graph.
    static void SetMaxDistance(float distance);

    virtual void AddPoint(const VertexBase& point);
    virtual void Build(float radius);
    virtual void Clear();
    virtual void RemovePoint(const VertexBase& point);
    virtual bool CanSee(const VertexBase& from, const VertexBase& to, float radius);
    virtual void AddEdge(const VertexBase& a, const VertexBase& b);

    // Stores the scene and adds its visibility points as nodes.
    void SetScene(SharedPtr<SolidComponent> scene);
    // A point that is no node yet becomes one without neighbours.
    const Neighbours& GetNeighbours(const VertexBase& point);
    bool HasPoint(const VertexBase& point) const;

private:
    std::map<VertexBase, Neighbours> m_nodes;
    SharedPtr<SolidComponent> m_scene;
};

}
