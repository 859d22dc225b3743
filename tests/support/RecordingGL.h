/*
 * Replaces the renderer with one that turns frame set-up, colour, matrix push and pop, translation
 * and state switches into text entries in m_calls. Each logging override formats its arguments and
 * passes one string to Record, so the entries keep the order of the calls. Geometry, textures,
 * rotation, scaling and LookAt are accepted without an entry, so a test can't conclude from the
 * log that they didn't happen.
 */
#pragma once
#include "foundation/render/TovuGLImpl.h"
#include "foundation/math/VertexBase.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {

// A rendering back end that draws nothing and writes the calls the engine's
// frame makes into a log ("Viewport(0,75,800,450)", "SetColour(0.5,...)").
class RecordingGL : public TovuGLImpl {
public:
    // Public so that a test can read or clear it, or pass its address to another recorder that
    // takes a log pointer; both then write into one sequence.
    std::vector<std::string> m_calls;

    // Drops trailing zeros, which std::to_string would keep: 0.5 gives "0.5" rather than
    // "0.500000", and 1 gives "1". Values are rounded to six significant digits, so closer
    // differences don't show in the log.
    static std::string Num(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    void Record(const std::string& call) { m_calls.push_back(call); }

    void Viewport(int x, int y, int width, int height) override
    {
        // Entries have no spaces after the commas, and tests that compare whole strings depend on
        // this exact form.
        Record("Viewport(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
               std::to_string(height) + ")");
    }
    void Init() override { Record("Init"); }
    void InitFrame(float r, float g, float b) override { Record("InitFrame(" + Num(r) + "," + Num(g) + "," + Num(b) + ")"); }
    void SetPerspectiveProjection(float fov, float aspect) override
    {
        Record("SetPerspectiveProjection(" + Num(fov) + "," + Num(aspect) + ")");
    }
    void LookAt(float, float, float, float, float, float, float, float, float) override {}
    void SetColour(float r, float g, float b, float a) override
    {
        Record("SetColour(" + Num(r) + "," + Num(g) + "," + Num(b) + "," + Num(a) + ")");
    }
    void DrawLine(const VertexBase&, const VertexBase&) override {}
    void DrawQuad(const TovuGL::Vert*) override {}
    void DrawTriList(const std::vector<TovuGL::Tri>&) override {}
    void SetMatrixMode(int) override {}
    void SetIdentity() override {}
    void PushMatrix() override { Record("PushMatrix"); }
    void PopMatrix() override { Record("PopMatrix"); }
    void Translate(float x, float y, float z) override
    {
        Record("Translate(" + Num(x) + "," + Num(y) + "," + Num(z) + ")");
    }
    void Scale(float, float, float) override {}
    void RotateX(float) override {}
    void RotateY(float) override {}
    void RotateZ(float) override {}
    // Leaves the caller's buffer as it was, so code that uses the result must not rely on it being
    // filled here.
    void GetMatrix(int, float*) override {}
    void PushAttrib(unsigned) override {}
    void PopAttrib() override {}
    // The flag is logged as a decimal number, not by name.
    void Enable(unsigned flag) override { Record("Enable(" + std::to_string(flag) + ")"); }
    void Disable(unsigned flag) override { Record("Disable(" + std::to_string(flag) + ")"); }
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
};

}
