/*
 * Supplies a scene's light values, starting from constants or a file, and hands them to the
 * renderer. Opening by name only adds the file handling; the other Load reads the numbers,
 * nineteen floats in a fixed order: global ambient, position, ambient, diffuse, specular. They go
 * straight into the fields that Draw passes on, so a change made to a field shows at the next
 * Draw.
 */
#include "scene/lighting/Lighting.h"

#include "foundation/files/File.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"

namespace Tovu {

namespace {

// Reads count floats into values; false after the message when one is
// missing, leaving the rest of values as they were.
bool ReadFloats(File& file, float* values, int count, const char* message)
{
    for (int i = 0; i < count; ++i) {
        if (!file.GetFloat(values[i])) {
            file.ReportError(message);
            return false;
        }
    }
    return true;
}

void SetColour(float* colour, float r, float g, float b, float a)
{
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

}

Lighting::Lighting()
{
    SetGlobalAmbient(0.9f, 0.6f, 0.6f, 1.0f);
    SetLightPosition(1.0f, 1.0f, 1.0f);
    SetColour(ambient, 0.0f, 0.0f, 0.0f, 1.0f);
    SetColour(diffuse, 1.0f, 1.0f, 1.0f, 1.0f);
    SetColour(specular, 1.0f, 1.0f, 1.0f, 1.0f);
}

void Lighting::SetGlobalAmbient(float r, float g, float b, float a)
{
    SetColour(globalAmbient, r, g, b, a);
}

void Lighting::SetLightPosition(float x, float y, float z)
{
    SetColour(position, x, y, z, 0.0f);
}

bool Lighting::Load(const std::string& fileName)
{
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open lighting file.");
        return false;
    }
    return Load(file);
}

bool Lighting::Load(File& file)
{
    if (!ReadFloats(file, globalAmbient, 4, "Failed to get global ambient light."))
        return false;
    // The file gives only x, y and z. Setting w first keeps it 0 even when the position read then
    // fails.
    position[3] = 0.0f;
    if (!ReadFloats(file, position, 3, "Failed to get light position."))
        return false;
    // The && chain stops at the first missing value, so one message is reported and the later
    // colours stay untouched.
    return ReadFloats(file, ambient, 4, "Failed to get ambient light value.") &&
           ReadFloats(file, diffuse, 4, "Failed to get diffuse light value.") &&
           ReadFloats(file, specular, 4, "Failed to get specular light value.");
}

void Lighting::Draw() const
{
    auto rgb = [](const float* c) { return VertexBase(c[0], c[1], c[2]); };
    TovuGL::DrawLighting(rgb(globalAmbient), rgb(ambient), rgb(diffuse), rgb(specular),
                         VertexBase(position[0], position[1], position[2]));
}

}
