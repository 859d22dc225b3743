#pragma once
#include <string>

namespace Tovu {

class File;
class Texture;

// A textured rectangle of the 2-D overlay stretched over a screen rectangle
// given in text cells (backgrounds, logos, gauges, button faces), drawn in
// the current colour. The texture area picks the part of the picture shown,
// as fractions measured from its top left corner; the whole picture unless
// set.
//
// Without a texture it draws nothing. Main thread only.
class TexturedQuad {
public:
    TexturedQuad();

    // Takes the texture from the texture server and uploads it. "" for no
    // alpha image. False, with no texture kept, when the server has none.
    bool Load(const std::string& fileName, const std::string& alphaFileName);
    // Reads a textured-quad record: the texture file name, an alpha flag 0
    // or 1 and, after 1, the alpha file name. False after a message.
    bool LoadData(File& file);
    void SetTexArea(float top, float left, float bottom, float right);

    // Covers rows top up to bottom (not including it), placed as text
    // printed at those rows, and columns left up to right.
    void Draw(float top, float left, float bottom, float right);

private:
    Texture* m_texture = nullptr;   // owned by the texture server
    float m_areaTop = 0.0f;
    float m_areaLeft = 0.0f;
    float m_areaBottom = 1.0f;
    float m_areaRight = 1.0f;
};

}
