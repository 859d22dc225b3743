#pragma once
#include <string>

namespace Tovu {

class File;

// The light set of a scene: one global ambient colour and one directional
// light with its ambient, diffuse and specular colours. Rooms load theirs
// from a lighting file; screens without one keep the construction values.
// A plain value: owners hold it by value and may read and change the values
// directly (the sky scales them). Colours are red, green, blue, alpha; the
// position is the direction the light shines from, its w always 0.
class Lighting {
public:
    Lighting();

    void SetGlobalAmbient(float r, float g, float b, float a);
    // w becomes 0: the light is directional.
    void SetLightPosition(float x, float y, float z);

    // Reads a lighting file through the archive when one is open. False
    // after a message; the values read before the failure keep the file's
    // values, the rest keep theirs.
    bool Load(const std::string& fileName);
    // The same, from a file already open after its version.
    bool Load(File& file);

    // Hands the light set to the renderer. Only red, green and blue of each
    // colour and x, y, z of the position are passed: the renderer treats
    // every colour as opaque and the light as directional.
    void Draw() const;
    // Nothing to undo: the text screens call it when they become active.
    void Reset() {}

    float globalAmbient[4];
    float position[4];
    float ambient[4];
    float diffuse[4];
    float specular[4];
};

}
