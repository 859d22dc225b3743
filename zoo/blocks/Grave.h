#pragma once

#include <string>
#include <vector>

namespace Tovu {

class Level;
class Orientation;

// STAND-IN for the grave stones until they are built: the grave an eaten
// pet leaves is only noted (its place and inscription) in the list below,
// and nothing is added to the level.
struct GraveNote {
    float x = 0;
    float y = 0;
    float z = 0;
    float yRotation = 0;
    std::string text;
};

// Makes a grave stone at the orientation in the level's room, inscribed
// with the text; false when none was made.
bool MakeGrave(Level* level, int roomId, const Orientation& orientation, const std::string& text);
// The graves noted so far, oldest first; for tests.
std::vector<GraveNote>& GetGraveNotes();

}
