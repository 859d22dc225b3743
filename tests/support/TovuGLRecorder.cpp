/*
 * Logs each rendering call as text and does the matrix arithmetic that a graphics context would
 * otherwise do. Transforms build a local matrix and pass it to Multiply, which changes the top of
 * the stack picked by m_mode; GetMatrix copies out the top of whichever stack is asked for. Each
 * stack holds at least one matrix from construction on, and PopMatrix keeps it so, which is what
 * lets Current and the copies use back() unchecked. Flags, texture ids, quads and kept triangle
 * lists are recorded beside this and do not affect the matrices.
 */
#include "tests/support/TovuGLRecorder.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Tovu {

namespace {

constexpr TovuGLRecorder::Mat kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr double kPi = 3.14159265358979323846;

}

TovuGLRecorder::TovuGLRecorder()
{
    for (auto& stack : m_stacks)
        stack.assign(1, kIdentity);
}

SharedPtr<TovuGLRecorder> TovuGLRecorder::Install()
{
    SharedPtr<TovuGLRecorder> recorder(new TovuGLRecorder);
    TovuGL::SetImpl(recorder);
    return recorder;
}

void TovuGLRecorder::Uninstall()
{
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>());
}

void TovuGLRecorder::SetMatrix(int mode, const float* m)
{
    // A mode outside 0 to 2 has no stack, so the call is dropped rather than indexing past
    // m_stacks.
    if (mode >= 0 && mode <= 2)
        std::memcpy(m_stacks[mode].back().data(), m, sizeof(Mat));
}

void TovuGLRecorder::Log(const char* name, const double* args, size_t count)
{
    std::string text = name;
    text += "(";
    for (size_t i = 0; i < count; ++i) {
        char number[32];
        // %g keeps six significant digits, so 0.5 logs as "0.5" but 1234567 as "1.23457e+06";
        // expected texts in tests must be written in that form.
        std::snprintf(number, sizeof number, "%g", args[i]);
        if (i > 0)
            text += ",";
        text += number;
    }
    text += ")";
    m_calls.push_back(text);
}

void TovuGLRecorder::Multiply(const Mat& m)
{
    // A copy is needed because out is the same matrix: writing the first cell in place would spoil
    // the values that later cells still read.
    const Mat a = Current();
    Mat& out = Current();
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            // Entry (row, col) sits at col * 4 + row. With the identity on top and a translation
            // by (1,2,3), out[12] sums 1*1 + 0*2 + 0*3 + 0*1 = 1, so the offset lands in cells 12
            // to 14.
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * m[col * 4 + k];
            out[col * 4 + row] = sum;
        }
}

// Builds the axis-angle matrix, which holds only for an axis of length 1; the three callers pass
// unit axes and nothing here normalises. For 90 degrees about z, c is about 0 and s is 1, so the
// first column becomes (0,1,0) and the x axis turns onto y.
void TovuGLRecorder::Rotate(float degrees, float x, float y, float z)
{
    const double radians = degrees * kPi / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    const float t = 1 - c;
    const Mat r = {t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0,
                   t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0,
                   t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0,
                   0,                 0,                 0,                 1};
    Multiply(r);
}

void TovuGLRecorder::Viewport(int x, int y, int width, int height)
{
    Log("Viewport", {double(x), double(y), double(width), double(height)});
}

void TovuGLRecorder::Init()
{
    Log("Init");
}

void TovuGLRecorder::ClearRect(int x, int y, int width, int height, float r, float g, float b)
{
    Log("ClearRect", {double(x), double(y), double(width), double(height), r, g, b});
}

void TovuGLRecorder::InitFrame(float r, float g, float b)
{
    Log("InitFrame", {r, g, b});
    // The mode must change before Current() is used, or the reset would hit whichever stack was
    // selected last. Only the top matrix is reset; the stack keeps its depth.
    m_mode = 0;
    Current() = kIdentity;
}

void TovuGLRecorder::SetPerspectiveProjection(float fovDegrees, float aspect)
{
    Log("SetPerspectiveProjection", {fovDegrees, aspect});
    const double nearZ = 0.5;
    const double farZ = 1500.0;
    // Dividing by 360 rather than 180 gives half the angle in radians: 90 degrees gives tan(45
    // degrees) = 1, so f is 1, and an aspect of 2 makes p[0] 0.5.
    const double f = 1.0 / std::tan(fovDegrees * kPi / 360.0);
    Mat p = {};
    p[0] = static_cast<float>(f / aspect);
    p[5] = static_cast<float>(f);
    p[10] = static_cast<float>((farZ + nearZ) / (nearZ - farZ));
    p[11] = -1;
    p[14] = static_cast<float>(2 * farZ * nearZ / (nearZ - farZ));
    // Replaces the projection top instead of multiplying into it, so repeated calls do not build
    // up, then leaves the model-view selected for the calls that follow.
    m_stacks[1].back() = p;
    m_mode = 0;
}

void TovuGLRecorder::LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                            float upX, float upY, float upZ)
{
    Log("LookAt", {eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ});
    double f[3] = {targetX - eyeX, targetY - eyeY, targetZ - eyeZ};
    const double fLength = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    // With the eye on the target there is no view direction to normalise. The call is already
    // logged, but the matrix stays as it was.
    if (fLength == 0)
        return;
    for (double& c : f)
        c /= fLength;
    double s[3] = {f[1] * upZ - f[2] * upY, f[2] * upX - f[0] * upZ, f[0] * upY - f[1] * upX};
    const double sLength = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    // An up vector that is zero or parallel to the view direction gives a zero cross product, and
    // again the matrix is left alone.
    if (sLength == 0)
        return;
    for (double& c : s)
        c /= sLength;
    // Needs no normalising, since s and f are perpendicular and of length 1.
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    const Mat m = {float(s[0]), float(u[0]), float(-f[0]), 0, float(s[1]), float(u[1]), float(-f[1]), 0,
                   float(s[2]), float(u[2]), float(-f[2]), 0, 0,           0,           0,            1};
    Multiply(m);
    // Multiplied in second, so it acts on points first: they are moved relative to the eye, then
    // turned. From eye (0,0,5) towards the origin with up (0,1,0), the turn is the identity and
    // the origin ends at z = -5.
    Mat t = kIdentity;
    t[12] = -eyeX;
    t[13] = -eyeY;
    t[14] = -eyeZ;
    Multiply(t);
}

void TovuGLRecorder::SetColour(float r, float g, float b, float a)
{
    Log("SetColour", {r, g, b, a});
}

void TovuGLRecorder::DrawLine(const VertexBase& from, const VertexBase& to)
{
    Log("DrawLine", {from.x, from.y, from.z, to.x, to.y, to.z});
}

void TovuGLRecorder::DrawQuad(const TovuGL::Vert* verts)
{
    Log("DrawQuad");
    Quad quad;
    for (int i = 0; i < 4; ++i)
        quad.verts[i] = verts[i];
    m_quads.push_back(quad);
}

void TovuGLRecorder::DrawTriList(const std::vector<TovuGL::Tri>& tris)
{
    Log("DrawTriList", {double(tris.size())});
    if (m_isKeepingTriLists)
        m_triLists.push_back(tris);
}

void TovuGLRecorder::SetMatrixMode(int mode)
{
    Log("SetMatrixMode", {double(mode)});
    // An unknown mode is logged, but the earlier one stays selected, so m_mode remains a valid
    // index.
    if (mode >= 0 && mode <= 2)
        m_mode = mode;
}

void TovuGLRecorder::SetIdentity()
{
    Log("SetIdentity");
    Current() = kIdentity;
}

void TovuGLRecorder::PushMatrix()
{
    Log("PushMatrix");
    m_stacks[m_mode].push_back(Current());
}

void TovuGLRecorder::PopMatrix()
{
    Log("PopMatrix");
    // The last matrix is kept, so a surplus pop shows in the log but changes nothing.
    if (m_stacks[m_mode].size() > 1)
        m_stacks[m_mode].pop_back();
}

void TovuGLRecorder::Translate(float x, float y, float z)
{
    Log("Translate", {x, y, z});
    Mat t = kIdentity;
    t[12] = x;
    t[13] = y;
    t[14] = z;
    Multiply(t);
}

void TovuGLRecorder::Scale(float x, float y, float z)
{
    Log("Scale", {x, y, z});
    Mat s = kIdentity;
    s[0] = x;
    s[5] = y;
    s[10] = z;
    Multiply(s);
}

void TovuGLRecorder::RotateX(float degrees)
{
    Log("RotateX", {degrees});
    Rotate(degrees, 1, 0, 0);
}

void TovuGLRecorder::RotateY(float degrees)
{
    Log("RotateY", {degrees});
    Rotate(degrees, 0, 1, 0);
}

void TovuGLRecorder::RotateZ(float degrees)
{
    Log("RotateZ", {degrees});
    Rotate(degrees, 0, 0, 1);
}

void TovuGLRecorder::GetMatrix(int mode, float* m)
{
    Log("GetMatrix", {double(mode)});
    // For an unknown mode the caller's buffer is left untouched.
    if (mode >= 0 && mode <= 2)
        std::memcpy(m, m_stacks[mode].back().data(), sizeof(Mat));
}

// Logged only: m_enabled is not saved here nor restored by PopAttrib, so EnabledFlags reflects
// just the Enable and Disable calls.
void TovuGLRecorder::PushAttrib(unsigned mask)
{
    Log("PushAttrib", {double(mask)});
}

void TovuGLRecorder::PopAttrib()
{
    Log("PopAttrib");
}

void TovuGLRecorder::Enable(unsigned flag)
{
    Log("Enable", {double(flag)});
    m_enabled |= flag;
}

void TovuGLRecorder::Disable(unsigned flag)
{
    Log("Disable", {double(flag)});
    m_enabled &= ~flag;
}

void TovuGLRecorder::SetAlphaBlend()
{
    Log("SetAlphaBlend");
}

void TovuGLRecorder::SetDepthMask(bool write)
{
    Log("SetDepthMask", {double(write)});
}

void TovuGLRecorder::DestroyTexture(const unsigned* id)
{
    Log("DestroyTexture", {double(id ? *id : 0)});
}

void TovuGLRecorder::CreateTexture(unsigned* id, bool methodFlag, bool hasAlpha, int width, int height,
                                   const unsigned char*)
{
    *id = m_nextTexture++;
    Log("CreateTexture", {double(*id), double(methodFlag), double(hasAlpha), double(width), double(height)});
}

void TovuGLRecorder::UseTexture(unsigned id)
{
    Log("UseTexture", {double(id)});
}

void TovuGLRecorder::SetTextureMode(int mode)
{
    Log("SetTextureMode", {double(mode)});
}

VertexBase TovuGLRecorder::MouseToWorld(int x, int y)
{
    Log("MouseToWorld", {double(x), double(y)});
    return m_mouseWorld;
}

void TovuGLRecorder::GetScreenshot(unsigned char* rgb, int width, int height)
{
    Log("GetScreenshot", {double(width), double(height)});
    // Three bytes a pixel, widened to size_t before multiplying so that a large size does not
    // overflow int. A negative size would turn into a huge count, hence the check.
    if (width > 0 && height > 0)
        std::memset(rgb, 0, size_t(width) * size_t(height) * 3);
}

void TovuGLRecorder::DrawLighting(const VertexBase& globalAmbient, const VertexBase& ambient,
                                  const VertexBase& diffuse, const VertexBase& specular,
                                  const VertexBase& position)
{
    // Room for five vectors of three numbers, logged in parameter order.
    double args[15];
    size_t count = 0;
    for (const VertexBase* v : {&globalAmbient, &ambient, &diffuse, &specular, &position}) {
        args[count++] = v->x;
        args[count++] = v->y;
        args[count++] = v->z;
    }
    Log("DrawLighting", args, count);
}

}
