// Loading the demo zoo room's scenery ("zoo-ground.comp") and drawing it,
// lit by "Normal.lite", from the zoo camera's usual height (from (0, 10,
// 11.5) towards the origin) through the OpenGL back end on a hidden 640x480
// window: with Mesa's software renderer under Xvfb, as the tests draw.
//
// Usage: scenery_draw_bench DATA [--shot FILE.ppm] [benchmark options...]
//   DATA is a data.glue archive or a folder of the plain data files.
//   --shot writes the frame the draw benchmarks measure as a PPM image.
//
// A frame ends with a read of one pixel, so that the time includes the
// rasterising the driver would otherwise still have queued.
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Matrix.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLOpenGL.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/lighting/Lighting.h"
#include "scene/solids/SolidComponent.h"
#include "scene/textures/SingleTextureServer.h"
#include "bench/support/BenchData.h"
#include "tests/support/TestGLContext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const char* const kScene = "zoo-ground.comp";

void ClearCaches()
{
    Singleton<SingleLeafServer>::Instance()->Clear();
    SingleTextureServer::ReleaseTextures();
}

SharedPtr<SolidComponent> LoadScene()
{
    SharedPtr<SolidComponent> scene = SolidComponent::LoadSolid(kScene);
    if (scene) {
        Matrix identity;
        identity.SetIdentity();
        scene->CreateBoundingSphere(identity);
        scene->CreateCollisionPolys(identity);
    }
    return scene;
}

// Clears the frame, sets the camera and the light; answers the view.
Frustum BeginFrame(const Lighting& lighting)
{
    TovuGL::InitFrame(0.3f, 0.5f, 0.8f);
    TovuGL::SetColour(1, 1, 1, 1);
    TovuGL::LookAt(0, 10, 11.5f, 0, 0, 0, 0, 1, 0);
    lighting.Draw();
    TovuGL::Enable(TovuGL::Lighting);
    Frustum frustum;
    frustum.Update();
    return frustum;
}

void EndFrame()
{
    unsigned char pixel[3];
    TovuGL::GetScreenshot(pixel, 1, 1);
}

// Every leaf file and texture read from the data and uploaded afresh, as
// when the first room of a level loads.
void BM_LoadSceneryCold(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ClearCaches();
        state.ResumeTiming();
        SharedPtr<SolidComponent> scene = LoadScene();
        if (!scene) {
            state.SkipWithError("the scenery does not load");
            return;
        }
        benchmark::DoNotOptimize(scene.GetPtr());
    }
}
BENCHMARK(BM_LoadSceneryCold)->Unit(benchmark::kMillisecond);

// The composite files read again over cached leaves and textures, as when
// another room uses the same scenery.
void BM_LoadSceneryCached(benchmark::State& state)
{
    ClearCaches();
    SharedPtr<SolidComponent> first = LoadScene();
    for (auto _ : state) {
        SharedPtr<SolidComponent> scene = LoadScene();
        if (!scene) {
            state.SkipWithError("the scenery does not load");
            return;
        }
        benchmark::DoNotOptimize(scene.GetPtr());
    }
}
BENCHMARK(BM_LoadSceneryCached)->Unit(benchmark::kMillisecond);

// A frame with nothing drawn: the clearing and the read-back alone.
void BM_EmptyFrame(benchmark::State& state)
{
    Lighting lighting;
    for (auto _ : state) {
        BeginFrame(lighting);
        EndFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void DrawFrames(benchmark::State& state, bool culled)
{
    ClearCaches();
    SharedPtr<SolidComponent> scene = LoadScene();
    Lighting lighting;
    if (!scene || !lighting.Load("Normal.lite")) {
        state.SkipWithError("the scenery or its lighting does not load");
        return;
    }
    for (auto _ : state) {
        const Frustum frustum = BeginFrame(lighting);
        if (culled)
            scene->DrawVisible(frustum);
        else
            scene->Draw();
        EndFrame();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The room's scenery culled against the view, as rooms draw it.
void BM_DrawScenery(benchmark::State& state)
{
    DrawFrames(state, true);
}
BENCHMARK(BM_DrawScenery)->Unit(benchmark::kMillisecond);

// The same without culling, for comparison.
void BM_DrawSceneryUnculled(benchmark::State& state)
{
    DrawFrames(state, false);
}
BENCHMARK(BM_DrawSceneryUnculled)->Unit(benchmark::kMillisecond);

bool WriteShot(const std::string& path)
{
    ClearCaches();
    SharedPtr<SolidComponent> scene = LoadScene();
    Lighting lighting;
    if (!scene || !lighting.Load("Normal.lite"))
        return false;
    scene->DrawVisible(BeginFrame(lighting));
    std::vector<unsigned char> rgb(size_t(kWidth) * kHeight * 3);
    TovuGL::GetScreenshot(rgb.data(), kWidth, kHeight);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    // The screenshot's rows run bottom first; the image's top first.
    bool isWritten = true;
    for (int y = kHeight - 1; y >= 0; --y)
        isWritten =
            isWritten && std::fwrite(&rgb[size_t(y) * kWidth * 3], 1, kWidth * 3, file) == size_t(kWidth) * 3;
    return std::fclose(file) == 0 && isWritten;
}

}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    if (argc < 2 || argv[1][0] == '-') {
        std::printf("usage: scenery_draw_bench DATA [--shot FILE.ppm] [benchmark options...]\n");
        return 2;
    }
    const std::string data = argv[1];
    std::string shot;
    std::vector<char*> rest = {argv[0]};
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else
            rest.push_back(argv[i]);
    }

    TestGLContext context(kWidth, kHeight);
    if (!context.IsReady())
        return 1;
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLOpenGL));
    TovuGL::Init();
    TovuGL::Viewport(0, 0, kWidth, kHeight);
    TovuGL::SetPerspectiveProjection(45.0f, float(kWidth) / kHeight);
    if (!OpenBenchData(data, "scenery_draw_bench"))
        return 1;

    int status = 0;
    if (!shot.empty() && !WriteShot(shot)) {
        std::printf("scenery_draw_bench: can't draw the scenery into %s\n", shot.c_str());
        status = 1;
    }
    if (status == 0) {
        int restCount = int(rest.size());
        rest.push_back(nullptr);
        benchmark::Initialize(&restCount, rest.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // Textures go while the context they live in still exists.
    ClearCaches();
    Singleton<SingleEngine>::Destroy();
    return status;
}
