#pragma once
#include "foundation/core/SharedPtr.h"

#include <vector>

namespace Tovu {

class TovuGLImpl;
class VertexBase;

// The one doorway through which everything draws. Every operation forwards to
// the installed back end (TovuGLImpl), so the rest of the system runs the same
// over OpenGL, over a recording back end in tests, or over one that draws
// nothing.
//
// Besides forwarding, the facade keeps a cached word of the enable flags, so an
// Enable or Disable that would change nothing never reaches the back end, and a
// stack of such words for PushAttrib/PopAttrib. Changes the back end makes on
// its own, bypassing the facade, are not seen by the cache.
//
// Main thread only, with the graphics context current. SetImpl must come before
// any other call; PushAttrib and PopAttrib nest like brackets.
class TovuGL {
public:
    // One vertex, packed without gaps so that arrays of them go to the back end
    // as interleaved vertex arrays: position at byte 0, normal at byte 12,
    // texture coordinates at byte 24, 32 bytes in all. Note the constructor's
    // argument order differs from the storage order.
    struct Vert {
        Vert() = default;
        Vert(float x_, float y_, float z_, float u_, float v_, float nx_, float ny_, float nz_)
            : x(x_), y(y_), z(z_), nx(nx_), ny(ny_), nz(nz_), u(u_), v(v_)
        {
        }
        float x = 0, y = 0, z = 0;
        float nx = 0, ny = 0, nz = 0;
        float u = 0, v = 0;
    };

    // Three vertices in order; a tri list (std::vector<Tri>) is drawn as
    // independent triangles.
    struct Tri {
        Tri() = default;
        Tri(const Vert& a, const Vert& b, const Vert& c) : verts{a, b, c} {}
        Vert verts[3];
    };

    // Enable flags, passed one at a time to Enable and Disable.
    static constexpr unsigned DepthTest = 1;
    static constexpr unsigned Lighting = 2;
    static constexpr unsigned Blend = 4;

    // Matrix modes: 0 model-view, 1 projection, 2 texture.
    // Texture modes: 0 the vertices' own coordinates, 1 sphere map.

    // Installs the back end; installing the one already installed is safe.
    static void SetImpl(const SharedPtr<TovuGLImpl>& impl);

    static void Viewport(int x, int y, int width, int height);
    // The rectangle of the last Viewport since the back end was installed,
    // into box[4] as x, y, width, height; zeros before any.
    static void GetViewport(int* box);
    // Fills the window rectangle (viewport convention: y from the bottom)
    // with the colour, leaving the rest of the frame and the depth buffer.
    static void ClearRect(int x, int y, int width, int height, float r, float g, float b);
    // Clears the flag cache, then the back end's one-time set-up.
    static void Init();
    static void InitFrame(float r, float g, float b);
    static void SetPerspectiveProjection(float fovDegrees, float aspect);
    static void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                       float upX, float upY, float upZ);
    static void SetColour(float r, float g, float b, float a);
    static void DrawLine(const VertexBase& from, const VertexBase& to);
    // Four vertices in order.
    static void DrawQuad(const Vert* verts);
    static void DrawTriList(const std::vector<Tri>& tris);
    static void SetMatrixMode(int mode);
    static void SetIdentity();
    static void PushMatrix();
    static void PopMatrix();
    static void Translate(float x, float y, float z);
    static void Scale(float x, float y, float z);
    static void RotateX(float degrees);
    static void RotateY(float degrees);
    static void RotateZ(float degrees);
    // Writes the current matrix of the mode, column-major, into m[16]; an
    // unknown mode leaves m as it was.
    static void GetMatrix(int mode, float* m);
    // Saves the whole flag word, whatever the mask says.
    static void PushAttrib(unsigned mask);
    // Restores the saved flag word, telling the back end only of flags that
    // change. Without a matching PushAttrib it does nothing.
    static void PopAttrib();
    static void Enable(unsigned flag);
    static void Disable(unsigned flag);
    static void SetAlphaBlend();
    static void SetDepthMask(bool write);
    static void DestroyTexture(const unsigned* id);
    // Writes the new texture's id through id. methodFlag is passed through from
    // the texture's binding. pixels: rows bottom-up, three bytes a pixel (red,
    // green, blue) or four with alpha.
    static void CreateTexture(unsigned* id, bool methodFlag, bool hasAlpha, int width, int height,
                              const unsigned char* pixels);
    static void UseTexture(unsigned id);
    static void SetTextureMode(int mode);
    // The 3-D point under a window position: x from the window's left, y
    // counted down from the height of the current viewport.
    static VertexBase MouseToWorld(int x, int y);
    // Reads the frame's lower left width by height pixels into rgb, bottom row
    // first, exactly width * 3 bytes a row.
    static void GetScreenshot(unsigned char* rgb, int width, int height);
    // The scene's single light: colours are red, green, blue; the position is
    // a direction in the current model-view coordinates.
    static void DrawLighting(const VertexBase& globalAmbient, const VertexBase& ambient,
                             const VertexBase& diffuse, const VertexBase& specular,
                             const VertexBase& position);
};

}
