/*
 * Static front for rendering: calls go on to one shared implementation object, which SetImpl must
 * install before anything is drawn or set. Beside it the facade keeps its own record of the
 * viewport and of the enabled flags. That record answers GetViewport without asking the
 * implementation, and lets Enable and Disable drop calls that would change nothing. PushAttrib and
 * PopAttrib save and restore the flags in step with the implementation's own attribute stack.
 */
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLImpl.h"
#include "foundation/math/VertexBase.h"

#include <cstddef>
#include <vector>

namespace Tovu {

// Three position floats, three normal floats and two texture coordinates make 8 * 4 = 32 bytes,
// which puts the parts at bytes 0, 12 and 24. Reordering or adding a member stops the build here.
static_assert(sizeof(TovuGL::Vert) == 32, "Vert must pack eight floats without gaps");
static_assert(offsetof(TovuGL::Vert, x) == 0, "position at byte 0");
static_assert(offsetof(TovuGL::Vert, nx) == 12, "normal at byte 12");
static_assert(offsetof(TovuGL::Vert, u) == 24, "texture coordinates at byte 24");
static_assert(sizeof(TovuGL::Tri) == 3 * sizeof(TovuGL::Vert), "a tri list is a flat vertex array");

namespace {

// The facade's state, one instance in the process.
SharedPtr<TovuGLImpl> s_impl;
// The flags last switched on through Enable, as a bit set. A flag changed in the implementation by
// another route would leave this record stale, and later calls could then be dropped wrongly.
unsigned s_flags = 0;
// One saved copy of s_flags for each PushAttrib not yet popped.
std::vector<unsigned> s_attribStack;
int s_viewport[4] = {0, 0, 0, 0};

// PopAttrib restores just the flags listed here, so a new flag must be added to this list too.
const unsigned kAllFlags[] = {TovuGL::DepthTest, TovuGL::Lighting, TovuGL::Blend};

}

void TovuGL::SetImpl(const SharedPtr<TovuGLImpl>& impl)
{
    // SharedPtr assignment attaches the new object before releasing the old.
    s_impl = impl;
    // The recorded box belonged to the previous implementation; GetViewport gives zeros until
    // Viewport is called again.
    for (int& side : s_viewport)
        side = 0;
}

void TovuGL::Viewport(int x, int y, int width, int height)
{
    s_viewport[0] = x;
    s_viewport[1] = y;
    s_viewport[2] = width;
    s_viewport[3] = height;
    s_impl->Viewport(x, y, width, height);
}

// Fills four ints in the order x, y, width, height, so box must have room for them.
void TovuGL::GetViewport(int* box)
{
    for (int i = 0; i < 4; ++i)
        box[i] = s_viewport[i];
}

void TovuGL::ClearRect(int x, int y, int width, int height, float r, float g, float b)
{
    s_impl->ClearRect(x, y, width, height, r, g, b);
}

void TovuGL::Init()
{
    // With the record cleared, the next Enable of each flag reaches the implementation even if the
    // flag was on before. A Disable is dropped until then.
    s_flags = 0;
    s_impl->Init();
}

void TovuGL::InitFrame(float r, float g, float b)
{
    s_impl->InitFrame(r, g, b);
}

void TovuGL::SetPerspectiveProjection(float fovDegrees, float aspect)
{
    s_impl->SetPerspectiveProjection(fovDegrees, aspect);
}

void TovuGL::LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                    float upY, float upZ)
{
    s_impl->LookAt(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
}

void TovuGL::SetColour(float r, float g, float b, float a)
{
    s_impl->SetColour(r, g, b, a);
}

void TovuGL::DrawLine(const VertexBase& from, const VertexBase& to)
{
    s_impl->DrawLine(from, to);
}

void TovuGL::DrawQuad(const Vert* verts)
{
    s_impl->DrawQuad(verts);
}

void TovuGL::DrawTriList(const std::vector<Tri>& tris)
{
    s_impl->DrawTriList(tris);
}

void TovuGL::SetMatrixMode(int mode)
{
    s_impl->SetMatrixMode(mode);
}

void TovuGL::SetIdentity()
{
    s_impl->SetIdentity();
}

void TovuGL::PushMatrix()
{
    s_impl->PushMatrix();
}

void TovuGL::PopMatrix()
{
    s_impl->PopMatrix();
}

void TovuGL::Translate(float x, float y, float z)
{
    s_impl->Translate(x, y, z);
}

void TovuGL::Scale(float x, float y, float z)
{
    s_impl->Scale(x, y, z);
}

void TovuGL::RotateX(float degrees)
{
    s_impl->RotateX(degrees);
}

void TovuGL::RotateY(float degrees)
{
    s_impl->RotateY(degrees);
}

void TovuGL::RotateZ(float degrees)
{
    s_impl->RotateZ(degrees);
}

void TovuGL::GetMatrix(int mode, float* m)
{
    s_impl->GetMatrix(mode, m);
}

void TovuGL::PushAttrib(unsigned mask)
{
    // All flags are saved whatever the mask says; the mask matters to the implementation alone.
    s_attribStack.push_back(s_flags);
    s_impl->PushAttrib(mask);
}

void TovuGL::PopAttrib()
{
    // A pop without a matching push is ignored and never reaches the implementation.
    if (s_attribStack.empty())
        return;
    const unsigned saved = s_attribStack.back();
    s_attribStack.pop_back();
    // Going through Enable and Disable changes the record and the implementation together, and
    // only where they differ from the saved set. If DepthTest was saved and DepthTest and Blend
    // are on now, the one call passed on is Disable for Blend.
    for (unsigned flag : kAllFlags) {
        if (saved & flag)
            Enable(flag);
        else
            Disable(flag);
    }
    s_impl->PopAttrib();
}

void TovuGL::Enable(unsigned flag)
{
    // Expects a single flag. With DepthTest already on, a combined DepthTest | Blend would return
    // here and leave Blend off.
    if (s_flags & flag)
        return;
    s_flags |= flag;
    s_impl->Enable(flag);
}

void TovuGL::Disable(unsigned flag)
{
    if (!(s_flags & flag))
        return;
    s_flags &= ~flag;
    s_impl->Disable(flag);
}

void TovuGL::SetAlphaBlend()
{
    s_impl->SetAlphaBlend();
}

void TovuGL::SetDepthMask(bool write)
{
    s_impl->SetDepthMask(write);
}

void TovuGL::DestroyTexture(const unsigned* id)
{
    s_impl->DestroyTexture(id);
}

void TovuGL::CreateTexture(unsigned* id, bool methodFlag, bool hasAlpha, int width, int height,
                           const unsigned char* pixels)
{
    s_impl->CreateTexture(id, methodFlag, hasAlpha, width, height, pixels);
}

void TovuGL::UseTexture(unsigned id)
{
    s_impl->UseTexture(id);
}

void TovuGL::SetTextureMode(int mode)
{
    s_impl->SetTextureMode(mode);
}

VertexBase TovuGL::MouseToWorld(int x, int y)
{
    return s_impl->MouseToWorld(x, y);
}

void TovuGL::GetScreenshot(unsigned char* rgb, int width, int height)
{
    s_impl->GetScreenshot(rgb, width, height);
}

void TovuGL::DrawLighting(const VertexBase& globalAmbient, const VertexBase& ambient, const VertexBase& diffuse,
                          const VertexBase& specular, const VertexBase& position)
{
    s_impl->DrawLighting(globalAmbient, ambient, diffuse, specular, position);
}

}
