#pragma once
#include "foundation/math/VertexBase.h"

#include <cstdint>
#include <vector>

namespace Tovu {

// A grid of squares over a level's play area in random order, linked into a
// ring, from which workers may take places to put things. Square (column,
// row) stands for the ground point (column x spacing - size / 2, 0,
// row x spacing - size / 2), so the grid starts at the play area's corner.
//
// The shuffle draws exactly one number per square from the process's random
// generator, so a level built after the same seed gets the same order. A
// play area smaller than one spacing, or a spacing that is not above 0, gives
// an empty list with no current square. So does a spacing so fine that the
// grid would pass kMaxColumns a side, which is also reported: both values
// come from the game's configuration, and a spacing of 0.0022 over the
// default area would ask for a billion squares.
class PlacementList {
public:
    struct GridSquare {
        int16_t column = 0;
        int16_t row = 0;
        // The index of the next square in the ring.
        int32_t next = 0;
    };

    // The largest number of columns (and rows) a grid may have: about a
    // million squares (8 MB), where the default area and spacing give 17 a
    // side and a play area of 1000 at spacing 1 still fits.
    static constexpr int kMaxColumns = 1024;

    void Init(float size, float spacing);

    int GetCount() const { return static_cast<int>(m_squares.size()); }
    // No range check: index must be below GetCount().
    const GridSquare& GetSquare(int index) const { return m_squares[static_cast<size_t>(index)]; }
    // The ground point of the square at index (y is 0).
    VertexBase GetPosition(int index) const;
    // The index of the square offered next, and of the one before it in the
    // ring; -1 in an empty list.
    int GetCurrent() const { return m_current; }
    int GetPrevious() const { return m_previous; }
    float GetSpacing() const { return m_spacing; }
    float GetSize() const { return m_size; }

private:
    std::vector<GridSquare> m_squares;
    float m_spacing = 0;
    float m_size = 0;
    int m_current = -1;
    int m_previous = -1;
};

}
