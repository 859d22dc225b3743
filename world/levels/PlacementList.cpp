/*
 * Lays a square grid over the play area, shuffles it and links the result into a ring. Init resets
 * the list before it checks its arguments, so a refused size or spacing leaves no squares from an
 * earlier grid. GetPosition turns a square back into ground coordinates with the size and spacing
 * Init stored.
 */
#include "world/levels/PlacementList.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Random.h"
#include "foundation/core/Singleton.h"

#include <string>
#include <utility>

namespace Tovu {

void PlacementList::Init(float size, float spacing)
{
    m_size = size;
    m_spacing = spacing;
    m_squares.clear();
    m_current = -1;
    m_previous = -1;
    // Written so that a NaN size or spacing fails every test and leaves the
    // list empty.
    if (!(spacing > 0.0f) || !(size > 0.0f))
        return;
    const double columns = static_cast<double>(size) / static_cast<double>(spacing);
    if (!(columns >= 1.0))
        return;
    if (columns >= kMaxColumns + 1.0) {
        Singleton<SingleEngine>::Instance()->ReportError(
            "Placement grid too fine: play area " + std::to_string(size) + " at spacing " +
            std::to_string(spacing) + " is more than " + std::to_string(kMaxColumns) +
            " squares a side; no placement list.");
        return;
    }
    // Rounds down: size 100 at spacing 6 gives 16.67, so 16 columns and 256 squares. The checks
    // above keep n between 1 and 1024, so n * n fits an int and each column and row fits an
    // int16_t.
    const int n = static_cast<int>(columns);
    const int count = n * n;
    m_squares.reserve(static_cast<size_t>(count));
    for (int column = 0; column < n; ++column) {
        for (int row = 0; row < n; ++row) {
            GridSquare square;
            square.column = static_cast<int16_t>(column);
            square.row = static_cast<int16_t>(row);
            m_squares.push_back(square);
        }
    }
    for (int k = 0; k < count; ++k) {
        const int r = MtRandomInt31() % count;
        std::swap(m_squares[static_cast<size_t>(k)], m_squares[static_cast<size_t>(r)]);
    }
    // Linked after the shuffle, because next is an index into the final order; the last square
    // leads back to 0.
    for (int k = 0; k < count; ++k)
        m_squares[static_cast<size_t>(k)].next = k + 1 < count ? k + 1 : 0;
    m_current = 0;
    m_previous = count - 1;
}

VertexBase PlacementList::GetPosition(int index) const
{
    const GridSquare& square = GetSquare(index);
    const float half = m_size / 2.0f;
    // With size 100 and spacing 6, column 0 lies at x = -50 and column 15 at x = 40.
    return VertexBase(square.column * m_spacing - half, 0.0f, square.row * m_spacing - half);
}

}
