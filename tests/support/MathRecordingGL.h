/*
 * Stands in for the renderer so that math code's drawing can be checked without a graphics
 * context. Once Install has made an object TovuGL's implementation, colour, line, translate,
 * rotate and GetMatrix calls add a line of text to calls, in the order made. The other overrides
 * do nothing, so scaling or pushing a matrix leaves no trace in the log. GetMatrix is the one call
 * that feeds data back, from values the test puts into matrices.
 */
#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/render/TovuGLImpl.h"
#include "foundation/math/VertexBase.h"

#include <sstream>
#include <string>
#include <vector>

namespace Tovu {

// A rendering back end for the math tests: records the transform and line
// calls as text and hands out the matrices it was given. Installed for the
// lifetime of the object.
class MathRecordingGL : public TovuGLImpl {
public:
    // The returned pointer shares the object with TovuGL, so a test can still read calls after
    // Uninstall. Letting that pointer go doesn't uninstall the back end; Uninstall has to be
    // called for that.
    static SharedPtr<MathRecordingGL> Install()
    {
        SharedPtr<MathRecordingGL> gl(new MathRecordingGL);
        TovuGL::SetImpl(gl);
        return gl;
    }
    static void Uninstall() { TovuGL::SetImpl(SharedPtr<TovuGLImpl>()); }

    std::vector<std::string> calls;
    // One set of 16 floats for each matrix mode from 0 to 2, zero until the test fills it.
    float matrices[3][16] = {};

    void Viewport(int, int, int, int) override {}
    void Init() override {}
    void InitFrame(float, float, float) override {}
    void SetPerspectiveProjection(float, float) override {}
    void LookAt(float, float, float, float, float, float, float, float, float) override {}
    void SetColour(float r, float g, float b, float a) override { Record("SetColour", {r, g, b, a}); }
    void DrawLine(const VertexBase& from, const VertexBase& to) override
    {
        Record("DrawLine", {from.x, from.y, from.z, to.x, to.y, to.z});
    }
    void DrawQuad(const TovuGL::Vert*) override {}
    void DrawTriList(const std::vector<TovuGL::Tri>&) override {}
    void SetMatrixMode(int) override {}
    void SetIdentity() override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void Translate(float x, float y, float z) override { Record("Translate", {x, y, z}); }
    void Scale(float, float, float) override {}
    void RotateX(float degrees) override { Record("RotateX", {degrees}); }
    void RotateY(float degrees) override { Record("RotateY", {degrees}); }
    void RotateZ(float degrees) override { Record("RotateZ", {degrees}); }
    // The mode is used directly as an index, so it must be 0, 1 or 2, and m must have room for 16
    // floats. GetMatrix(1, m) logs "GetMatrix 1" and copies matrices[1].
    void GetMatrix(int mode, float* m) override
    {
        Record("GetMatrix", {float(mode)});
        for (int i = 0; i < 16; ++i)
            m[i] = matrices[mode][i];
    }
    void PushAttrib(unsigned) override {}
    void PopAttrib() override {}
    void Enable(unsigned) override {}
    void Disable(unsigned) override {}
    void SetAlphaBlend() override {}
    void SetDepthMask(bool) override {}
    void DestroyTexture(const unsigned*) override {}
    void CreateTexture(unsigned*, bool, bool, int, int, const unsigned char*) override {}
    void UseTexture(unsigned) override {}
    void SetTextureMode(int) override {}
    VertexBase MouseToWorld(int, int) override { return VertexBase(); }
    void GetScreenshot(unsigned char*, int, int) override {}
    void DrawLighting(const VertexBase&, const VertexBase&, const VertexBase&, const VertexBase&,
                      const VertexBase&) override
    {
    }

private:
    // Joins the name and values with single spaces, in the stream's default format of six
    // significant digits: Translate(1, 0.5, 0) becomes "Translate 1 0.5 0".
    void Record(const char* name, std::initializer_list<float> values)
    {
        std::ostringstream text;
        text << name;
        for (float v : values)
            text << " " << v;
        calls.push_back(text.str());
    }
};

}
