#pragma once
#include "foundation/render/TovuGLImpl.h"

namespace Tovu {

// The OpenGL back end: fixed-function OpenGL 1.x on a compatibility context,
// with GLU for perspective, look-at, mipmaps and un-projection and GLEW for the
// extension entry points. Geometry goes to GL as client-side arrays of packed
// TovuGL::Vert; one light, one texture unit, sphere-map generation for
// environment maps. It does not make the context: whoever owns the window makes
// one current before Init and swaps buffers after each frame.
class TovuGLOpenGL : public TovuGLImpl {
public:
    void Viewport(int x, int y, int width, int height) override;
    void ClearRect(int x, int y, int width, int height, float r, float g, float b) override;
    void Init() override;
    void InitFrame(float r, float g, float b) override;
    void SetPerspectiveProjection(float fovDegrees, float aspect) override;
    void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                float upY, float upZ) override;
    void SetColour(float r, float g, float b, float a) override;
    // A line in the current colour, untextured and unlit (debug outlines
    // such as collision walls); the enable state is as before afterwards.
    void DrawLine(const VertexBase& from, const VertexBase& to) override;
    void DrawQuad(const TovuGL::Vert* verts) override;
    void DrawTriList(const std::vector<TovuGL::Tri>& tris) override;
    void SetMatrixMode(int mode) override;
    void SetIdentity() override;
    void PushMatrix() override;
    void PopMatrix() override;
    void Translate(float x, float y, float z) override;
    void Scale(float x, float y, float z) override;
    void RotateX(float degrees) override;
    void RotateY(float degrees) override;
    void RotateZ(float degrees) override;
    void GetMatrix(int mode, float* m) override;
    // The facade keeps the flag stack; GL's own attribute stack is not used.
    void PushAttrib(unsigned mask) override;
    void PopAttrib() override;
    void Enable(unsigned flag) override;
    void Disable(unsigned flag) override;
    void SetAlphaBlend() override;
    void SetDepthMask(bool write) override;
    // Deletes the GL texture; an id of 0 (never uploaded) is ignored.
    void DestroyTexture(const unsigned* id) override;
    void CreateTexture(unsigned* id, bool methodFlag, bool hasAlpha, int width, int height,
                       const unsigned char* pixels) override;
    void UseTexture(unsigned id) override;
    void SetTextureMode(int mode) override;
    VertexBase MouseToWorld(int x, int y) override;
    void GetScreenshot(unsigned char* rgb, int width, int height) override;
    void DrawLighting(const VertexBase& globalAmbient, const VertexBase& ambient, const VertexBase& diffuse,
                      const VertexBase& specular, const VertexBase& position) override;
};

}
