#pragma once
#include "foundation/math/BoundingSphere.h"

#include <vector>

namespace Tovu {

// Which children of a composite a sphere may meet, from a grid over the
// ground plane (x, z) of the children's bounding spheres: a room's scenery
// is one composite of many pieces, and every moving object asks it for the
// pieces near it each frame.
//
// Each child is listed in every cell its sphere's square covers; a child
// whose square covers many cells, or whose sphere is not finite, is listed
// apart and offered to every query, as is every child when the pieces
// spread wider than a float spans. A query offers the children listed in
// the cells its own square covers, each once, in ascending index order, so
// that a caller testing them in turn meets them in the composite's order.
// The grid knows the spheres only as they were when it was built.
class SolidChildGrid {
public:
    // One child, in the children's order: none (never offered), one offered
    // to every query, or one placed by its sphere.
    struct Child {
        enum class Kind { kNone, kEverywhere, kPlaced };
        Kind kind = Kind::kNone;
        BoundingSphere sphere;
    };
    void Build(const std::vector<Child>& children);
    void Clear();
    bool IsBuilt() const { return m_isBuilt; }
    // The indices of the children the sphere may meet, ascending; false
    // (leaving the list empty) when the grid cannot tell, for a sphere that
    // is not finite: the caller then asks every child.
    bool Find(const BoundingSphere& sphere, std::vector<int>& out) const;

private:
    // The cells the square about (x, z) of half side r covers, clamped to
    // the grid; false when it misses the grid.
    bool CellRange(float x, float z, float r, int& column0, int& column1, int& row0, int& row1) const;

    bool m_isBuilt = false;
    float m_minX = 0;
    float m_minZ = 0;
    float m_cellSize = 1;
    int m_columns = 0;
    int m_rows = 0;
    // Whether the child is listed apart, offered to every query.
    bool IsApart(const Child& child) const;

    // Cell c lists m_indices[m_starts[c]] to m_indices[m_starts[c + 1]].
    std::vector<int> m_starts;
    std::vector<int> m_indices;
    std::vector<int> m_everywhere;
};

}
