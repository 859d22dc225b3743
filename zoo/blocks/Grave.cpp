#include "zoo/blocks/Grave.h"

#include "foundation/math/Orientation.h"

namespace Tovu {

bool MakeGrave(Level*, int, const Orientation& orientation, const std::string& text)
{
    GetGraveNotes().push_back(
        GraveNote{orientation.GetX(), orientation.GetY(), orientation.GetZ(), orientation.GetYRot(), text});
    return true;
}

std::vector<GraveNote>& GetGraveNotes()
{
    static std::vector<GraveNote> s_notes;
    return s_notes;
}

}
