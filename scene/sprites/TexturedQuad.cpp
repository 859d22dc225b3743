/*
 * Draws a picture, or part of it, over a rectangle given in text cells. LoadData reads a record
 * and passes the names in it to Load, which fetches the texture; Draw returns at once while there
 * is none. The texture area is only looked at when drawing, so it can be set before or after
 * loading.
 */
#include "scene/sprites/TexturedQuad.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/render/TovuGL.h"
#include "scene/sprites/OverlayCells.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"

namespace Tovu {

TexturedQuad::TexturedQuad() = default;

bool TexturedQuad::Load(const std::string& fileName, const std::string& alphaFileName)
{
    m_texture = Singleton<SingleTextureServer>::Instance()->Get(fileName, alphaFileName);
    if (!m_texture)
        return false;
    m_texture->CreateBinding(0);
    return true;
}

bool TexturedQuad::LoadData(File& file)
{
    std::string fileName;
    if (!file.GetDataLine(fileName)) {
        file.ReportError("Expected texture file name.");
        return false;
    }
    int alphaFlag = 0;
    if (!file.GetInteger(alphaFlag)) {
        file.ReportError("Expected alpha flag.");
        return false;
    }
    // The flag decides how much of the file is read: the alpha name is taken only after a 1. Any
    // other value but 0 is refused below, as it does not tell whether a name follows.
    if (alphaFlag == 1) {
        std::string alphaFileName;
        if (!file.GetDataLine(alphaFileName)) {
            file.ReportError("Expected alpha file name.");
            return false;
        }
        return Load(fileName, alphaFileName);
    }
    if (alphaFlag == 0)
        return Load(fileName, "");
    file.ReportError("Bad textured quad alpha flag value.");
    return false;
}

void TexturedQuad::SetTexArea(float top, float left, float bottom, float right)
{
    m_areaTop = top;
    m_areaLeft = left;
    m_areaBottom = bottom;
    m_areaRight = right;
}

void TexturedQuad::Draw(float top, float left, float bottom, float right)
{
    if (!m_texture)
        return;
    TovuGL::PushMatrix();
    TovuGL::PushAttrib(kOverlayFlags);
    TovuGL::Translate(0, 0, kOverlayDepth);
    const float xLeft = OverlayColumnX(left);
    const float xRight = OverlayColumnX(right);
    // Rows 2 to 4 give yTop = 1.55 and yBottom = 1.05, a height of two cells of 0.25.
    const float yTop = OverlayRowY(top);
    const float yBottom = OverlayRowY(bottom);
    SetOverlayDrawState();
    TovuGL::SetTextureMode(0);
    m_texture->Bind();
    // Texture rows count up from the picture's bottom.
    const float vBottom = 1.0f - m_areaBottom;
    // An area from 0.25 down to 0.5 of the picture gives vTop = 0.75 and vBottom = 0.5.
    const float vTop = 1.0f - m_areaTop;
    // The corners run from bottom left round to top left, each with the matching corner of the
    // texture area; changing one without the other would twist or flip the picture.
    const TovuGL::Vert corners[4] = {
        TovuGL::Vert(xLeft, yBottom, 0, m_areaLeft, vBottom, 0, 1, 0),
        TovuGL::Vert(xRight, yBottom, 0, m_areaRight, vBottom, 0, 1, 0),
        TovuGL::Vert(xRight, yTop, 0, m_areaRight, vTop, 0, 1, 0),
        TovuGL::Vert(xLeft, yTop, 0, m_areaLeft, vTop, 0, 1, 0),
    };
    TovuGL::DrawQuad(corners);
    TovuGL::PopAttrib();
    TovuGL::PopMatrix();
}

}
