#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/render/TovuGL.h"

#include <vector>

namespace Tovu {

class VertexBase;

// A rendering back end behind TovuGL. The facade calls each operation with the
// arguments it was given, except that Enable and Disable arrive only when the
// facade's flag cache changes, and PushAttrib/PopAttrib arrive after the facade
// has saved or restored its flag word. See TovuGL for the meaning of each.
class TovuGLImpl : public Shareable {
public:
    ~TovuGLImpl() override = default;

    virtual void Viewport(int x, int y, int width, int height) = 0;
    virtual void ClearRect(int x, int y, int width, int height, float r, float g, float b) = 0;
    virtual void Init() = 0;
    virtual void InitFrame(float r, float g, float b) = 0;
    virtual void SetPerspectiveProjection(float fovDegrees, float aspect) = 0;
    virtual void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                        float upX, float upY, float upZ) = 0;
    virtual void SetColour(float r, float g, float b, float a) = 0;
    virtual void DrawLine(const VertexBase& from, const VertexBase& to) = 0;
    virtual void DrawQuad(const TovuGL::Vert* verts) = 0;
    virtual void DrawTriList(const std::vector<TovuGL::Tri>& tris) = 0;
    virtual void SetMatrixMode(int mode) = 0;
    virtual void SetIdentity() = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Translate(float x, float y, float z) = 0;
    virtual void Scale(float x, float y, float z) = 0;
    virtual void RotateX(float degrees) = 0;
    virtual void RotateY(float degrees) = 0;
    virtual void RotateZ(float degrees) = 0;
    virtual void GetMatrix(int mode, float* m) = 0;
    virtual void PushAttrib(unsigned mask) = 0;
    virtual void PopAttrib() = 0;
    virtual void Enable(unsigned flag) = 0;
    virtual void Disable(unsigned flag) = 0;
    virtual void SetAlphaBlend() = 0;
    virtual void SetDepthMask(bool write) = 0;
    virtual void DestroyTexture(const unsigned* id) = 0;
    virtual void CreateTexture(unsigned* id, bool methodFlag, bool hasAlpha, int width, int height,
                               const unsigned char* pixels) = 0;
    virtual void UseTexture(unsigned id) = 0;
    virtual void SetTextureMode(int mode) = 0;
    virtual VertexBase MouseToWorld(int x, int y) = 0;
    virtual void GetScreenshot(unsigned char* rgb, int width, int height) = 0;
    virtual void DrawLighting(const VertexBase& globalAmbient, const VertexBase& ambient,
                              const VertexBase& diffuse, const VertexBase& specular,
                              const VertexBase& position) = 0;
};

}
