#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLImpl.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace Tovu {

// A rendering back end for tests: it draws nothing and logs every call it
// receives as one text such as "Enable(4)", "Translate(1,2,3)" or
// "PopAttrib()" (numbers in %g form). It also keeps the three matrix stacks
// as fixed-function GL would (column-major, the same perspective and look-at
// formulas, InitFrame resetting the model-view), so GetMatrix answers without
// a graphics context.
//
// It also keeps the corners of every quad it is asked to draw, and a test
// may set a matrix outright (SetMatrix) to stand for what earlier drawing
// would have left.
//
// Install it with TovuGL::SetImpl(recorder) or Install(), keeping a
// SharedPtr to read the log. The facade's flag cache outlives any one back
// end: call TovuGL::Init first in a test that depends on the cached flags.
class TovuGLRecorder : public TovuGLImpl {
public:
    using Mat = std::array<float, 16>;
    struct Quad {
        TovuGL::Vert verts[4];
    };

    TovuGLRecorder();

    // Makes a fresh recorder the back end; Uninstall leaves none.
    static SharedPtr<TovuGLRecorder> Install();
    static void Uninstall();

    const std::vector<std::string>& Calls() const { return m_calls; }
    // The log itself, for a test that writes its own entries into it (a
    // state's "s:Draw") to see them in order among the renderer's calls.
    std::vector<std::string>& Calls() { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    const std::vector<Quad>& Quads() const { return m_quads; }
    // The triangles of every DrawTriList call, one list a call, kept only
    // once KeepTriLists is called: a running zoo's lists, kept over its
    // frames, took much of the time and memory of the tests that never
    // read them.
    const std::vector<std::vector<TovuGL::Tri>>& TriLists() const { return m_triLists; }
    void KeepTriLists() { m_isKeepingTriLists = true; }
    // Replaces the top of the stack of the mode (0 model-view, 1 projection,
    // 2 texture) with the column-major m; not logged.
    void SetMatrix(int mode, const float* m);
    // The flags that the back end has been told are on.
    unsigned EnabledFlags() const { return m_enabled; }
    // What MouseToWorld answers.
    void SetMouseWorld(const VertexBase& point) { m_mouseWorld = point; }

    void Viewport(int x, int y, int width, int height) override;
    void Init() override;
    void InitFrame(float r, float g, float b) override;
    void ClearRect(int x, int y, int width, int height, float r, float g, float b) override;
    void SetPerspectiveProjection(float fovDegrees, float aspect) override;
    void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                float upY, float upZ) override;
    void SetColour(float r, float g, float b, float a) override;
    void DrawLine(const VertexBase& from, const VertexBase& to) override;
    // Logs "DrawQuad()" and keeps the four corners.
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
    void PushAttrib(unsigned mask) override;
    void PopAttrib() override;
    void Enable(unsigned flag) override;
    void Disable(unsigned flag) override;
    void SetAlphaBlend() override;
    void SetDepthMask(bool write) override;
    void DestroyTexture(const unsigned* id) override;
    // Hands out ids 1, 2, 3 ... in order.
    void CreateTexture(unsigned* id, bool methodFlag, bool hasAlpha, int width, int height,
                       const unsigned char* pixels) override;
    void UseTexture(unsigned id) override;
    void SetTextureMode(int mode) override;
    VertexBase MouseToWorld(int x, int y) override;
    // Fills the buffer with zero bytes.
    void GetScreenshot(unsigned char* rgb, int width, int height) override;
    void DrawLighting(const VertexBase& globalAmbient, const VertexBase& ambient, const VertexBase& diffuse,
                      const VertexBase& specular, const VertexBase& position) override;

private:
    // The numbers come without a vector of their own: made for each call,
    // its allocation was much of a drawing test's time.
    void Log(const char* name, std::initializer_list<double> args = {}) { Log(name, args.begin(), args.size()); }
    void Log(const char* name, const double* args, size_t count);
    Mat& Current() { return m_stacks[m_mode].back(); }
    // Current = Current * m, as glMultMatrix does.
    void Multiply(const Mat& m);
    void Rotate(float degrees, float x, float y, float z);

    std::vector<std::string> m_calls;
    std::vector<Quad> m_quads;
    std::vector<std::vector<TovuGL::Tri>> m_triLists;
    std::vector<Mat> m_stacks[3];
    int m_mode = 0;
    unsigned m_enabled = 0;
    unsigned m_nextTexture = 1;
    VertexBase m_mouseWorld;
    bool m_isKeepingTriLists = false;
};

}
