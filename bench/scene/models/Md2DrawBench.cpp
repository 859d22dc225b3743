// Draws a crowd of one animated MD2 model through the OpenGL back end on a
// hidden 640x480 window (Mesa's software renderer under Xvfb, as the tests
// draw), the way the game draws its characters, as fast as it can.
//
// Usage: md2_draw_bench FILE N FRAMES
//   FILE any MD2 file, N the number of instances, FRAMES the number of
//   frames to draw.
//
// The instances stand on a square grid, each turned its own way and at its
// own point of the model's first animation, which loops at 10 frames a
// second of a 60-a-second clock, blending each frame into the next (the
// last into the first), all with one generated checked skin. The frames are
// drawn twice over: first through Md2Model::DrawFrames, then, as the
// reference, the same interpolated triangles from one prebuilt vertex array
// per instance sent in one call (the positions rewritten each frame, the
// texture coordinates and triangles made once). Each frame ends with a read
// of one pixel, so that its time includes the rasterising the driver would
// otherwise still have queued. The heap allocations (operator new) made
// while drawing through the model are counted.
//
// Prints the reference time, the ratio of the two, the allocation count and,
// last, "<N> instances, <FRAMES> frames, <t> ms/frame" for the model's own
// path. A file the loader refuses ends the program after its message, with
// status 1.
#define GL_GLEXT_PROTOTYPES
#include "engine/core/GameConfig.h"
#include "foundation/render/TovuGL.h"
#include "scene/models/Md2Model.h"
#include "tests/support/TestGLContext.h"
#include "bench/support/CountingAllocator.h"

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSkinSize = 64;
constexpr float kClockStep = 1.0f / 60.0f;
constexpr float kAnimationRate = 10.0f;
constexpr int kWarmUpFrames = 10;

struct Instance {
    float x, z, turnDegrees, phase;
    // The reference's vertices: s, t, x, y, z per triangle corner.
    std::vector<float> corners;
};

// Which two frames an instance blends, and how far, at a clock time.
struct FramePair {
    int a, b;
    float t;
};

class Crowd {
public:
    Crowd(const Md2Model& model, int count) : m_model(model)
    {
        m_first = model.GetAnimationStartFrame(0);
        m_count = model.GetAnimationFrameCount(0);
        if (m_first < 0 || m_count < 1) {
            m_first = 0;
            m_count = model.GetNumFrames();
        }
        MeasureModel();
        MakeTriangles();
        const int columns = int(std::ceil(std::sqrt(double(count))));
        m_spacing = 2.2f * m_radius;
        for (int i = 0; i < count; ++i) {
            Instance instance;
            instance.x = (float(i % columns) - 0.5f * float(columns - 1)) * m_spacing;
            instance.z = (float(i / columns) - 0.5f * float(columns - 1)) * m_spacing;
            instance.turnDegrees = float((i * 137) % 360);
            instance.phase = float(i % 7) * 0.37f;
            instance.corners.assign(m_triangleFrameVertex.size() * 5, 0.0f);
            for (size_t c = 0; c < m_triangleFrameVertex.size(); ++c) {
                instance.corners[c * 5] = m_triangleTexCoords[c * 2];
                instance.corners[c * 5 + 1] = m_triangleTexCoords[c * 2 + 1];
            }
            m_instances.push_back(std::move(instance));
        }
        m_viewDistance = float(columns) * m_spacing * 1.3f + 2.0f * m_radius;
    }

    void StartFrame() const
    {
        TovuGL::InitFrame(0.2f, 0.3f, 0.4f);
        TovuGL::LookAt(0, m_centreY + 0.6f * m_viewDistance, m_viewDistance, 0, m_centreY, 0, 0, 1, 0);
    }

    // Through the model, as a character draws.
    void DrawModel(float clock) const
    {
        StartFrame();
        for (const Instance& instance : m_instances) {
            const FramePair pair = PairAt(clock + instance.phase);
            TovuGL::PushMatrix();
            TovuGL::Translate(instance.x, 0, instance.z);
            TovuGL::RotateY(instance.turnDegrees);
            m_model.DrawFrames(pair.a, pair.b, pair.t);
            TovuGL::PopMatrix();
        }
        FinishFrame();
    }

    // The reference: the same triangles, one array and one call each.
    void DrawReference(float clock)
    {
        StartFrame();
        TovuGL::SetTextureMode(0);
        glNormal3f(0.0f, 1.0f, 0.0f);
        for (Instance& instance : m_instances) {
            const FramePair pair = PairAt(clock + instance.phase);
            const std::vector<Md2Model::Md2Vertex>& a = m_model.GetFrame(pair.a);
            const std::vector<Md2Model::Md2Vertex>& b = m_model.GetFrame(pair.b);
            float* out = instance.corners.data();
            for (int32_t index : m_triangleFrameVertex) {
                const Md2Model::Md2Vertex& from = a[size_t(index)];
                const Md2Model::Md2Vertex& to = b[size_t(index)];
                out[2] = from.x + (to.x - from.x) * pair.t;
                out[3] = from.y + (to.y - from.y) * pair.t;
                out[4] = from.z + (to.z - from.z) * pair.t;
                out += 5;
            }
            TovuGL::PushMatrix();
            TovuGL::Translate(instance.x, 0, instance.z);
            TovuGL::RotateY(instance.turnDegrees);
            glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
            glInterleavedArrays(GL_T2F_V3F, 0, instance.corners.data());
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_triangleFrameVertex.size()));
            glPopClientAttrib();
            TovuGL::PopMatrix();
        }
        FinishFrame();
    }

    size_t TriangleCount() const { return m_triangleFrameVertex.size() / 3; }

private:
    FramePair PairAt(float seconds) const
    {
        const float position = std::fmod(seconds * kAnimationRate, float(m_count));
        const int frame = int(position);
        const int next = frame + 1 < m_count ? frame + 1 : 0;
        return {m_first + frame, m_first + next, position - float(frame)};
    }

    static void FinishFrame()
    {
        unsigned char pixel[4];
        glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }

    void MeasureModel()
    {
        const std::vector<Md2Model::Md2Vertex>& frame = m_model.GetFrame(m_first);
        float low[3] = {0, 0, 0};
        float high[3] = {0, 0, 0};
        for (size_t i = 0; i < frame.size(); ++i) {
            const float p[3] = {frame[i].x, frame[i].y, frame[i].z};
            for (int axis = 0; axis < 3; ++axis) {
                if (i == 0 || p[axis] < low[axis])
                    low[axis] = p[axis];
                if (i == 0 || p[axis] > high[axis])
                    high[axis] = p[axis];
            }
        }
        m_centreY = 0.5f * (low[1] + high[1]);
        m_radius = 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            m_radius = std::fmax(m_radius, 0.5f * (high[axis] - low[axis]));
    }

    // The command stream's strips and fans as a list of triangles, read
    // from the stored words independently of the model's own drawing.
    void MakeTriangles()
    {
        const std::vector<int32_t>& words = m_model.GetGlCommands();
        auto corner = [&](size_t at) {
            float s;
            float t;
            std::memcpy(&s, &words[at], 4);
            std::memcpy(&t, &words[at + 1], 4);
            m_triangleTexCoords.push_back(s);
            m_triangleTexCoords.push_back(t);
            m_triangleFrameVertex.push_back(words[at + 2]);
        };
        for (size_t at = 0; at < words.size() && words[at] != 0;) {
            const bool isFan = words[at] < 0;
            const size_t count = size_t(isFan ? -int64_t(words[at]) : words[at]);
            const size_t first = at + 1;
            for (size_t i = 0; i + 2 < count; ++i) {
                const size_t v0 = isFan ? 0 : (i % 2 == 0 ? i : i + 1);
                const size_t v1 = isFan ? i + 1 : (i % 2 == 0 ? i + 1 : i);
                corner(first + 3 * v0);
                corner(first + 3 * v1);
                corner(first + 3 * (i + 2));
            }
            at = first + 3 * count;
        }
    }

    const Md2Model& m_model;
    int m_first = 0;
    int m_count = 1;
    float m_radius = 1.0f;
    float m_centreY = 0.0f;
    float m_spacing = 1.0f;
    float m_viewDistance = 10.0f;
    std::vector<float> m_triangleTexCoords;
    std::vector<int32_t> m_triangleFrameVertex;
    std::vector<Instance> m_instances;
};

unsigned MakeSkin()
{
    std::vector<unsigned char> pixels(size_t(kSkinSize) * kSkinSize * 3);
    for (int y = 0; y < kSkinSize; ++y) {
        for (int x = 0; x < kSkinSize; ++x) {
            const bool isLight = ((x / 8) + (y / 8)) % 2 == 0;
            unsigned char* p = &pixels[(size_t(y) * kSkinSize + size_t(x)) * 3];
            p[0] = isLight ? 230 : 120;
            p[1] = isLight ? 190 : 70;
            p[2] = isLight ? 140 : 40;
        }
    }
    unsigned id = 0;
    TovuGL::CreateTexture(&id, false, false, kSkinSize, kSkinSize, pixels.data());
    return id;
}

// Milliseconds a frame of each path, drawing their frames in turn so that
// a change in the machine's load falls on both alike; a few frames of each
// warm up first (the driver compiles its code at the first draws). Only
// the model's timed frames are counted for allocations.
struct Timing {
    double modelMs = 0;
    double referenceMs = 0;
    long modelAllocations = 0;
};

Timing TimeFrames(int frames, Crowd& crowd)
{
    for (int i = 0; i < kWarmUpFrames; ++i) {
        crowd.DrawModel(float(i) * kClockStep);
        crowd.DrawReference(float(i) * kClockStep);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration model{};
    Clock::duration reference{};
    Timing timing;
    for (int i = 0; i < frames; ++i) {
        const float clock = float(kWarmUpFrames + i) * kClockStep;
        const long before = GetAllocationCount();
        const Clock::time_point start = Clock::now();
        crowd.DrawModel(clock);
        const Clock::time_point middle = Clock::now();
        timing.modelAllocations += GetAllocationCount() - before;
        crowd.DrawReference(clock);
        reference += Clock::now() - middle;
        model += middle - start;
    }
    timing.modelMs = std::chrono::duration<double, std::milli>(model).count() / double(frames);
    timing.referenceMs = std::chrono::duration<double, std::milli>(reference).count() / double(frames);
    return timing;
}

int Run(const char* fileName, int count, int frames)
{
    TestGLContext context(kWidth, kHeight);
    if (!context.IsReady())
        return 1;
    context.StartDrawing();
    SetGameConfigDefaults();

    Md2Model model;
    if (!model.Load(fileName))
        return 1;
    Crowd crowd(model, count);
    TovuGL::UseTexture(MakeSkin());
    TovuGL::SetColour(1, 1, 1, 1);

    const Timing timing = TimeFrames(frames, crowd);

    std::printf("model: %s, %d vertices, %zu triangles, %d frames\n", fileName, model.GetNumVertices(),
                crowd.TriangleCount(), model.GetNumFrames());
    std::printf("reference (one triangle array per instance): %.3f ms/frame\n", timing.referenceMs);
    std::printf("ratio model / reference: %.3f\n", timing.modelMs / timing.referenceMs);
    std::printf("allocations while drawing through the model: %ld\n", timing.modelAllocations);
    std::printf("%d instances, %d frames, %.3f ms/frame\n", count, frames, timing.modelMs);
    return 0;
}

}
}

int main(int argc, char** argv)
{
    const int count = argc == 4 ? std::atoi(argv[2]) : 0;
    const int frames = argc == 4 ? std::atoi(argv[3]) : 0;
    if (count < 1 || frames < 1) {
        std::fprintf(stderr, "usage: md2_draw_bench FILE N FRAMES (N and FRAMES at least 1)\n");
        return 2;
    }
    return Tovu::Run(argv[1], count, frames);
}
