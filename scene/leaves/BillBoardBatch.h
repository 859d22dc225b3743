#pragma once
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"

#include <vector>

namespace Tovu {

class BillBoard;

// Many squares of one billboard's look (its texture, half side and
// vertical flag) at points of the current model-view's space, drawn as one
// list of triangles: one texture bind, one change of state and one draw
// call for all of them, where drawing each billboard on its own costs some
// twenty calls. Each square faces the camera as the billboard's own draw
// makes it face: the camera's right and up are read once, when the batch
// begins, so the model-view must not turn between Begin and Draw.
//
// The list keeps its room from draw to draw, so that a steady frame
// allocates nothing.
class BillBoardBatch {
public:
    void Begin(const BillBoard& look);
    // A square centred on the point.
    void Add(const VertexBase& centre);
    // Draws the squares added since Begin (nothing when there are none) and
    // empties the batch.
    void Draw();
    int GetNumSquares() const { return static_cast<int>(m_tris.size() / 2); }

private:
    const BillBoard* m_look = nullptr;
    VertexBase m_right;
    VertexBase m_up;
    std::vector<TovuGL::Tri> m_tris;
};

}
