#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Matrix.h"
#include "foundation/render/TovuGL.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/solids/SolidComponent.h"
#include "scene/textures/SingleTextureServer.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {

// A scene node for tests of the nodes above it: it writes each call it
// receives into a shared log as "<id>:<Call>", has a sphere of a chosen
// radius about its own origin, and gives chosen answers.
class ProbeNode : public SolidComponent {
public:
    ProbeNode(std::vector<std::string>* log, const std::string& id, float radius = 1.0f)
        : m_log(log), m_id(id), m_radius(radius)
    {
    }

    SharedPtr<SolidComponent> Clone() const override { return SharedPtr<SolidComponent>(new ProbeNode(*this)); }
    // Both draws also leave "DrawTriList(0)" in a recording renderer's log,
    // to show where among the matrix calls they ran.
    void Draw() override
    {
        Record("Draw");
        TovuGL::DrawTriList({});
    }
    int DrawVisible(const Frustum& frustum) override
    {
        Record("DrawVisible");
        TovuGL::DrawTriList({});
        return frustum.Contains(m_boundingSphere) ? m_polygons : 0;
    }
    bool Load(const std::string&) override { return false; }
    int GetNumberOfPolygons() const override { return m_polygons; }
    void Update() override { Record("Update"); }
    void CreateCollisionPolys(const Matrix& m) override { Record("CreateCollisionPolys", m); }
    void GetCollisionPolys(HeightWallSet&, const BoundingSphere&) const override { Record("GetCollisionPolys"); }
    void StoreTransform(const Matrix& m) override { Record("StoreTransform", m); }
    // The sphere about the node's origin carried through m.
    void CreateBoundingSphere(const Matrix& m) override
    {
        Record("CreateBoundingSphere", m);
        m_boundingSphere = BoundingSphere(m[12], m[13], m[14], m_radius);
    }
    void DrawBoundingSphere() override { Record("DrawBoundingSphere"); }
    bool IntersectsLineSeg(const LineSegment&, float) const override
    {
        Record("IntersectsLineSeg");
        return m_answer;
    }
    void AddVisibilityPoints(VisibilityPointSink&) override { Record("AddVisibilityPoints"); }
    bool IntersectsBox(const BoundingBox&) const override
    {
        Record("IntersectsBox");
        return m_answer;
    }

    int m_polygons = 1;
    bool m_answer = false;

private:
    void Record(const std::string& call) const { m_log->push_back(m_id + ":" + call); }
    // With the position the matrix gives the node's origin, "%g" each.
    void Record(const std::string& call, const Matrix& m) const
    {
        char text[96];
        std::snprintf(text, sizeof text, "(%g,%g,%g)", Round(m[12]), Round(m[13]), Round(m[14]));
        Record(call + text);
    }
    static float Round(float value)
    {
        const float rounded = std::round(value * 1000.0f) / 1000.0f;
        return rounded == 0 ? 0.0f : rounded;
    }

    std::vector<std::string>* m_log;
    std::string m_id;
    float m_radius;
};

inline Matrix IdentityMatrix()
{
    Matrix m;
    m.SetIdentity();
    return m;
}

// A view from the origin down -z with a 45-degree perspective of aspect 1.5,
// as the renderer sets it up.
inline Frustum ViewDownMinusZ()
{
    TovuGLRecorder recorder;
    recorder.SetPerspectiveProjection(45.0f, 1.5f);
    float projection[16];
    recorder.GetMatrix(1, projection);
    Matrix p;
    for (int i = 0; i < 16; ++i)
        p[i] = projection[i];
    Frustum frustum;
    frustum.Update(IdentityMatrix(), p);
    return frustum;
}

// The lines of a versioned text data file of version 11 holding the lines.
inline std::string DataFile(const std::string& lines, int version = 11)
{
    return "// File version\n" + std::to_string(version) + "\n\n" + lines;
}

// One vertex of a leaf file: x, y, z and, when the method wants them, u, v.
struct LeafVertex {
    float x, y, z, u, v;
};

// The lines of a leaf file: the method lines (flag and texture reference),
// the normal flag, the triangles (three vertices each, with "3" before each
// triangle in files before version 12), the solidity and visibility flags.
inline std::string LeafLines(const std::string& method, int normals, const std::vector<LeafVertex>& vertices,
                             bool withTexCoords, int solid, int visible, int version = 12)
{
    auto number = [](float value) { return std::to_string(value) + "\n"; };
    std::string lines = method + std::to_string(normals) + "\n" + std::to_string(vertices.size() / 3) + "\n";
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (i % 3 == 0 && version < 12)
            lines += "3\n";
        const LeafVertex& v = vertices[i];
        lines += number(v.x) + number(v.y) + number(v.z);
        if (withTexCoords)
            lines += number(v.u) + number(v.v);
    }
    return DataFile(lines + std::to_string(solid) + "\n" + std::to_string(visible) + "\n", version);
}

// A square floor from (0, 0, 0) to (1, 0, 1) as two triangles facing up that
// share the edge from (0, 0, 1) to (1, 0, 0).
inline std::vector<LeafVertex> FloorSquare()
{
    return {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 1}, {1, 0, 0, 1, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}, {1, 0, 1, 1, 1}};
}

// The text a report printed without the "<file>, Line <n>: " lines before
// each message.
inline std::string WithoutFileLines(const std::string& printed)
{
    std::string kept;
    size_t start = 0;
    while (start < printed.size()) {
        size_t end = printed.find('\n', start);
        end = end == std::string::npos ? printed.size() : end + 1;
        const std::string line = printed.substr(start, end - start);
        const size_t mark = line.find(", Line ");
        if (mark == std::string::npos || line.size() < 3 || line.compare(line.size() - 3, 3, ": \n") != 0)
            kept += line;
        start = end;
    }
    return kept;
}

// Runs the call with standard output captured and returns what it printed.
template <class Call>
std::string Printed(Call call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

// A fresh engine (for its error reports and configuration) and a temporary
// folder that is File's root, with a recording renderer; the caches of the
// scene graph are emptied before and after.
class SolidFiles {
public:
    SolidFiles() { ClearCaches(); }
    ~SolidFiles() { ClearCaches(); }

    void Write(const std::string& name, const std::string& bytes) const { m_files.Write(name, bytes); }
    TovuGLRecorder& Recorder() const { return m_files.Recorder(); }
    SingleEngine* Engine() const { return Singleton<SingleEngine>::Instance(); }

private:
    // Leaf data points at textures, so it goes first; textures are released
    // while a renderer is installed.
    static void ClearCaches()
    {
        if (Singleton<SingleLeafServer>::Exists())
            Singleton<SingleLeafServer>::Instance()->Clear();
        SingleTextureServer::ReleaseTextures();
    }

    FreshEngine m_engine;
    SceneFiles m_files;
};

}
