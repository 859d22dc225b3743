/*
 * Sorts the children's spheres into square cells over x and z, so that a query looks only at the
 * cells under its own square. Build first fixes the extent and cell size, then counts and fills
 * one packed index array; children that fit no cells well go to a separate list. Find joins that
 * list with the cells it covers and removes repeats. Height plays no part in choosing cells, so
 * the result is a list of candidates for the caller to test, not of hits.
 */
#include "scene/solids/SolidChildGrid.h"

#include <algorithm>
#include <cmath>

namespace Tovu {

namespace {

// Cells a child may cover before it is listed apart.
constexpr int kMostCellsPerChild = 16;
// Cells of the grid at most, across or deep.
constexpr int kMostCellsAcross = 256;

// A negative radius is refused too, as it would give a square whose far edge lies before its near
// one.
bool IsFinite(const BoundingSphere& sphere)
{
    const VertexBase& c = sphere.GetCentre();
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(sphere.GetRadius()) &&
           sphere.GetRadius() >= 0;
}

}

void SolidChildGrid::Clear()
{
    m_isBuilt = false;
    m_columns = 0;
    m_rows = 0;
    m_starts.clear();
    m_indices.clear();
    m_everywhere.clear();
}

void SolidChildGrid::Build(const std::vector<Child>& children)
{
    Clear();
    // Set even when no child is placed: the grid then has no cells, and Find offers just the
    // children listed apart.
    m_isBuilt = true;
    // The grid's extent and cell size: the placed children's squares, and
    // cells about as wide as a typical child's square.
    float minX = 0;
    float maxX = 0;
    float minZ = 0;
    float maxZ = 0;
    std::vector<float> sides;
    sides.reserve(children.size());
    for (const Child& child : children) {
        if (child.kind != Child::Kind::kPlaced || !IsFinite(child.sphere))
            continue;
        const VertexBase& c = child.sphere.GetCentre();
        const float r = child.sphere.GetRadius();
        // The first placed child sets the bounds outright; starting from 0 would stretch the grid
        // to the origin.
        if (sides.empty()) {
            minX = c.x - r;
            maxX = c.x + r;
            minZ = c.z - r;
            maxZ = c.z + r;
        } else {
            minX = std::min(minX, c.x - r);
            maxX = std::max(maxX, c.x + r);
            minZ = std::min(minZ, c.z - r);
            maxZ = std::max(maxZ, c.z + r);
        }
        sides.push_back(2 * r);
    }
    // Pieces spread wider than a float spans leave no cell size: with no
    // cells, every piece is offered to every query.
    const bool isSpanFinite = std::isfinite(maxX - minX) && std::isfinite(maxZ - minZ);
    if (!sides.empty() && isSpanFinite) {
        // Only the middle side is needed, so a partial ordering is enough. The median keeps one
        // huge piece from making the cells coarse: sides 2, 2 and 10 give 2.
        std::nth_element(sides.begin(), sides.begin() + static_cast<long>(sides.size() / 2), sides.end());
        const float extent = std::max(maxX - minX, maxZ - minZ);
        // The extent term keeps the cell count within the limit: an extent of 1000 needs cells of
        // at least about 3.9. The last term avoids a division by zero when all radii are 0.
        m_cellSize = std::max({sides[sides.size() / 2], extent / kMostCellsAcross, 1e-3f});
        m_minX = minX;
        m_minZ = minZ;
        // The extra cell takes in the remainder: a width of 10 with cells of 4 gives 2 + 1 = 3
        // columns.
        m_columns = std::min(kMostCellsAcross, static_cast<int>((maxX - minX) / m_cellSize) + 1);
        m_rows = std::min(kMostCellsAcross, static_cast<int>((maxZ - minZ) / m_cellSize) + 1);
    }

    // Counted first, then filled, each cell's list in ascending order.
    const size_t cells = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    // One entry more than there are cells, so that the last cell also has an end in m_starts.
    // Counts of 2, 0 and 3 give starts of 0, 2, 2 and 5.
    std::vector<int> counts(cells + 1, 0);
    auto forEachCell = [&](const BoundingSphere& sphere, auto&& visit) {
        int column0 = 0, column1 = 0, row0 = 0, row1 = 0;
        const VertexBase& c = sphere.GetCentre();
        if (!CellRange(c.x, c.z, sphere.GetRadius(), column0, column1, row0, row1))
            return;
        for (int row = row0; row <= row1; ++row) {
            for (int column = column0; column <= column1; ++column)
                visit(static_cast<size_t>(row * m_columns + column));
        }
    };
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].kind == Child::Kind::kNone)
            continue;
        if (IsApart(children[i])) {
            m_everywhere.push_back(static_cast<int>(i));
            continue;
        }
        forEachCell(children[i].sphere, [&](size_t cell) { ++counts[cell]; });
    }
    m_starts.assign(counts.size(), 0);
    for (size_t cell = 1; cell < counts.size(); ++cell)
        m_starts[cell] = m_starts[cell - 1] + counts[cell - 1];
    m_indices.assign(static_cast<size_t>(m_starts.back()), 0);
    // Write positions, one per cell, starting where each cell's list starts. This pass must pick
    // the same children and cells as the counting pass, or a list would run into the next one.
    std::vector<int> filled(m_starts.begin(), m_starts.end() - 1);
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].kind == Child::Kind::kNone || IsApart(children[i]))
            continue;
        forEachCell(children[i].sphere,
                    [&](size_t cell) { m_indices[static_cast<size_t>(filled[cell]++)] = static_cast<int>(i); });
    }
}

// Depends on the cell size and the column and row counts, so Build calls it only after setting
// them.
bool SolidChildGrid::IsApart(const Child& child) const
{
    if (child.kind != Child::Kind::kPlaced || !IsFinite(child.sphere) || m_columns == 0)
        return true;
    int column0 = 0, column1 = 0, row0 = 0, row1 = 0;
    const VertexBase& c = child.sphere.GetCentre();
    // A child of radius 0 on the far edge of a grid capped at 256 columns can have x0 = 256 and
    // miss every cell; listing it apart keeps it findable.
    if (!CellRange(c.x, c.z, child.sphere.GetRadius(), column0, column1, row0, row1))
        return true;
    // Both ends of each range are included: 4 columns by 4 rows make 16 and stay in the grid,
    // while 4 by 5 go apart.
    return (column1 - column0 + 1) * (row1 - row0 + 1) > kMostCellsPerChild;
}

// With m_minX 0 and cells of 4, a square about x = 10 with r = 3 spans 1.75 to 3.25, so columns 1
// to 3.
bool SolidChildGrid::CellRange(float x, float z, float r, int& column0, int& column1, int& row0, int& row1) const
{
    const float x0 = (x - r - m_minX) / m_cellSize;
    const float x1 = (x + r - m_minX) / m_cellSize;
    const float z0 = (z - r - m_minZ) / m_cellSize;
    const float z1 = (z + r - m_minZ) / m_cellSize;
    if (x1 < 0 || z1 < 0 || x0 >= static_cast<float>(m_columns) || z0 >= static_cast<float>(m_rows))
        return false;
    // Clamped while still floats, so that no cast overflows.
    column0 = static_cast<int>(std::max(0.0f, x0));
    column1 = static_cast<int>(std::min(static_cast<float>(m_columns - 1), x1));
    row0 = static_cast<int>(std::max(0.0f, z0));
    row1 = static_cast<int>(std::min(static_cast<float>(m_rows - 1), z1));
    return true;
}

bool SolidChildGrid::Find(const BoundingSphere& sphere, std::vector<int>& out) const
{
    out.clear();
    if (!IsFinite(sphere))
        return false;
    out.insert(out.end(), m_everywhere.begin(), m_everywhere.end());
    int column0 = 0, column1 = 0, row0 = 0, row1 = 0;
    const VertexBase& c = sphere.GetCentre();
    if (m_columns > 0 && CellRange(c.x, c.z, sphere.GetRadius(), column0, column1, row0, row1)) {
        for (int row = row0; row <= row1; ++row) {
            for (int column = column0; column <= column1; ++column) {
                const int cell = row * m_columns + column;
                out.insert(out.end(), m_indices.begin() + m_starts[cell], m_indices.begin() + m_starts[cell + 1]);
            }
        }
    }
    // A child lying in several visited cells appears once for each, and unique drops only
    // neighbouring repeats, so the sort must come first: 7, 2, 5, 2 becomes 2, 5, 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

}
