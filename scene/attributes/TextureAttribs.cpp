/*
 * Changes how textures lie on a subtree: three kinds turn, scroll or scale the texture matrix, and
 * a fourth binds a texture method. The matrix kinds select the texture matrix in Set, apply their
 * transform and select the model view again; their Reset puts the identity back. Rotation and
 * scrolling keep a running total that grows by the frame time in each Set.
 */
#include "scene/attributes/TextureAttribs.h"

#include "foundation/files/File.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/motion/SingleFunctionFactory.h"

namespace Tovu {

namespace {

constexpr int kModelView = 0;
constexpr int kTexture = 2;

float FrameTime()
{
    return Singleton<SingleEngine>::Instance()->GetDeltaTime();
}

// The texture-matrix kinds save nothing: the matrix they leave is the
// identity, whatever it was before.
void ResetTextureMatrix()
{
    TovuGL::SetMatrixMode(kTexture);
    TovuGL::SetIdentity();
    // Later matrix calls expect the model view to be selected.
    TovuGL::SetMatrixMode(kModelView);
}

}

void TextureRotateAttrib::Set()
{
    Advance(FrameTime());
    TovuGL::SetMatrixMode(kTexture);
    // The whole angle is applied, not just this frame's step, because Reset has cleared the
    // previous rotation.
    TovuGL::RotateZ(m_angle);
    // The children are drawn before Reset, and their own transforms would otherwise go into the
    // texture matrix.
    TovuGL::SetMatrixMode(kModelView);
}

void TextureRotateAttrib::Reset()
{
    ResetTextureMatrix();
}

void TextureRotateAttrib::Advance(float deltaTime)
{
    m_angle += deltaTime * m_angularVelocity;
    // Keeps the angle between -360 and 360 by taking off one turn per call, which is enough while
    // a single step turns by less than 360. From 350, a step of 0.2 at velocity 90 gives 368,
    // which becomes 8.
    if (m_angle >= 360.0f)
        m_angle -= 360.0f;
    if (m_angle <= -360.0f)
        m_angle += 360.0f;
}

bool TextureRotateAttrib::Load(File& file)
{
    if (!file.GetFloat(m_angularVelocity)) {
        file.ReportError("Expected texture rotate vel.");
        return false;
    }
    return true;
}

SharedPtr<Attrib> TextureRotateAttrib::Clone() const
{
    return SharedPtr<Attrib>(new TextureRotateAttrib(*this));
}

TextureScrollAttrib::TextureScrollAttrib(float x, float y, float z) : m_velocityX(x), m_velocityY(y), m_velocityZ(z)
{
}

void TextureScrollAttrib::Set()
{
    // Read once, so that the three axes move by the same time.
    const float step = FrameTime();
    // The offsets add up in the members because the matrix starts from the identity at each
    // drawing.
    m_offsetX += step * m_velocityX;
    m_offsetY += step * m_velocityY;
    m_offsetZ += step * m_velocityZ;
    TovuGL::SetMatrixMode(kTexture);
    TovuGL::Translate(m_offsetX, m_offsetY, m_offsetZ);
    TovuGL::SetMatrixMode(kModelView);
}

void TextureScrollAttrib::Reset()
{
    ResetTextureMatrix();
}

bool TextureScrollAttrib::Load(File& file)
{
    // The velocities stand in the file as x, y, z; those read before a missing one are kept.
    const struct { float* velocity; const char* missing; } kAxes[] = {
        {&m_velocityX, "Expected x vel. for scrolling texture."},
        {&m_velocityY, "Expected y vel. for scrolling texture."},
        {&m_velocityZ, "Expected z vel. for scrolling texture."},
    };
    for (const auto& axis : kAxes) {
        if (!file.GetFloat(*axis.velocity)) {
            file.ReportError(axis.missing);
            return false;
        }
    }
    return true;
}

SharedPtr<Attrib> TextureScrollAttrib::Clone() const
{
    return SharedPtr<Attrib>(new TextureScrollAttrib(*this));
}

void TextureScaleAttrib::Set()
{
    // An orientation serves as the carrier of the three scale factors, since that is what a
    // function recalculates. It starts at 1 on each axis in every drawing, so without a function
    // the texture keeps its size.
    Orientation scale;
    scale.SetVertex(VertexBase(1.0f, 1.0f, 1.0f));
    if (m_function)
        m_function->Recalc(scale);
    TovuGL::SetMatrixMode(kTexture);
    TovuGL::Scale(scale.GetX(), scale.GetY(), scale.GetZ());
    TovuGL::SetMatrixMode(kModelView);
}

void TextureScaleAttrib::Reset()
{
    ResetTextureMatrix();
}

bool TextureScaleAttrib::Load(File& file)
{
    SharedPtr<Function> function(Singleton<SingleFunctionFactory>::Instance()->Create("shm_move"));
    if (!function->Load(file))
        return false;
    // Replaced only after a successful load, so a failure keeps the previous function.
    m_function = function;
    return true;
}

SharedPtr<Attrib> TextureScaleAttrib::Clone() const
{
    return SharedPtr<Attrib>(new TextureScaleAttrib(*this));
}

void TextureMethodAttrib::Set()
{
    // Without a method, the children are drawn with whatever texture is already bound.
    if (!m_textureMethod)
        return;
    m_textureMethod->Bind();
    m_textureMethod->ApplyMode();
}

bool TextureMethodAttrib::Load(File& file)
{
    SharedPtr<TextureMethod> method = CreateTextureMethod(file);
    if (!method)
        return false;
    // Creating the method and loading it both read from the same file, so creation has to come
    // first.
    if (!method->Load(file)) {
        file.ReportError("Couldn't load texture.");
        return false;
    }
    m_textureMethod = method;
    return true;
}

SharedPtr<Attrib> TextureMethodAttrib::Clone() const
{
    return SharedPtr<Attrib>(new TextureMethodAttrib(*this));
}

}
