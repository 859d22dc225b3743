// A picture of a 1280x1024 frame of the demo zoo's scenery ("zoo-ground.comp"
// lit by "Normal.lite", seen from the zoo camera's usual height), drawn
// through the OpenGL back end on a hidden window: with Mesa's software
// renderer under Xvfb, as the tests draw. Measured apart and whole: reading
// the frame, shrinking it by the default factor 2, encoding the 640x512 PNG
// (to a file with SavePng, and in memory), and TakeScreenshot with its
// capture, both the main thread's share and until the file is written. The
// budget is one frame at 30 frames a second, 33 ms.
//
// Usage: screenshot_bench DATA [benchmark options...]
//   DATA is a data.glue archive or a folder of the plain data files.
#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/Matrix.h"
#include "foundation/render/Image.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLOpenGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/lighting/Lighting.h"
#include "scene/solids/SolidComponent.h"
#include "scene/textures/SingleTextureServer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/screenshots/ShrinkImage.h"
#include "gameflow/screenshots/TakeScreenshot.h"
#include "bench/support/BenchData.h"
#include "tests/support/TestGLContext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

std::string s_folder;

// Draws the scenery into the back buffer, which every benchmark then reads.
bool DrawFrame()
{
    SharedPtr<SolidComponent> scene = SolidComponent::LoadSolid("zoo-ground.comp");
    Lighting lighting;
    if (!scene || !lighting.Load("Normal.lite"))
        return false;
    Matrix identity;
    identity.SetIdentity();
    scene->CreateBoundingSphere(identity);
    TovuGL::InitFrame(0.3f, 0.5f, 0.8f);
    TovuGL::SetColour(1, 1, 1, 1);
    TovuGL::LookAt(0, 10, 11.5f, 0, 0, 0, 0, 1, 0);
    lighting.Draw();
    TovuGL::Enable(TovuGL::Lighting);
    scene->Draw();
    return true;
}

RgbImage ReadFrame()
{
    RgbImage frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.rgb.resize(size_t(kWidth) * kHeight * 3);
    TovuGL::GetScreenshot(frame.rgb.data(), kWidth, kHeight);
    return frame;
}

void BM_ReadFrame(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFrame().rgb.data());
}
BENCHMARK(BM_ReadFrame)->Unit(benchmark::kMillisecond);

void BM_ShrinkByTwo(benchmark::State& state)
{
    const RgbImage frame = ReadFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(ShrinkImage(frame, 2).rgb.data());
}
BENCHMARK(BM_ShrinkByTwo)->Unit(benchmark::kMillisecond);

void BM_EncodeAndWritePng(benchmark::State& state)
{
    const RgbImage small = ShrinkImage(ReadFrame(), 2);
    const std::string path = s_folder + "/encode.png";
    for (auto _ : state)
        if (!SavePng(small.width, small.height, small.rgb.data(), path.c_str())) {
            state.SkipWithError("the PNG could not be written");
            return;
        }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_EncodeAndWritePng)->Unit(benchmark::kMillisecond);

void BM_EncodePngInMemory(benchmark::State& state)
{
    const RgbImage small = ShrinkImage(ReadFrame(), 2);
    std::vector<unsigned char> bytes;
    for (auto _ : state)
        if (!EncodePng(small.width, small.height, small.rgb.data(), bytes)) {
            state.SkipWithError("the PNG could not be encoded");
            return;
        }
}
BENCHMARK(BM_EncodePngInMemory)->Unit(benchmark::kMillisecond);

void RemovePictures(const SharedPtr<PetPlayerInfo>& player)
{
    for (int i = 0; i < player->GetPictureInfo()->GetNumPictures(); ++i)
        std::remove(player->GetPictureFileName(i).c_str());
}

// What a picture costs the frame that takes it, as the running zoo takes
// one: the name listed and the frame read on the main thread, the rest
// handed to the worker. The worker's part is waited for outside the timing.
void BM_TakeScreenshotMainThread(benchmark::State& state)
{
    SharedPtr<PetPlayerInfo> player(new PetPlayerInfo(0, "bench", false, false));
    for (auto _ : state) {
        TakeScreenshot(player, false);
        CapturePendingScreenshots();
        state.PauseTiming();
        FinishScreenshots(true);
        state.ResumeTiming();
    }
    RemovePictures(player);
}
BENCHMARK(BM_TakeScreenshotMainThread)->Unit(benchmark::kMillisecond);

// The same until the file is written whole: read, shrink, encode, write.
void BM_TakeScreenshotUntilWritten(benchmark::State& state)
{
    SharedPtr<PetPlayerInfo> player(new PetPlayerInfo(0, "bench", false, false));
    for (auto _ : state) {
        TakeScreenshot(player, false);
        CapturePendingScreenshots();
        FinishScreenshots(true);
    }
    RemovePictures(player);
}
BENCHMARK(BM_TakeScreenshotUntilWritten)->Unit(benchmark::kMillisecond);

void ClearCaches()
{
    Singleton<SingleLeafServer>::Instance()->Clear();
    SingleTextureServer::ReleaseTextures();
}

}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    if (argc < 2 || argv[1][0] == '-') {
        std::printf("usage: screenshot_bench DATA [benchmark options...]\n");
        return 2;
    }
    char pattern[] = "/tmp/tovu-screenshot-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    s_folder = pattern;
    // The pictures go to the save folder inside the temporary one.
    setenv("XDG_DATA_HOME", s_folder.c_str(), 1);
    ForgetSaveDir();

    TestGLContext context(kWidth, kHeight);
    if (!context.IsReady())
        return 1;
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLOpenGL));
    TovuGL::Init();
    TovuGL::Viewport(0, 0, kWidth, kHeight);
    TovuGL::SetPerspectiveProjection(45.0f, float(kWidth) / kHeight);
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetViewport(kWidth, kHeight);
    engine->SetConfigValue("tkn-screenshot-scale", "2");
    if (!OpenBenchData(argv[1], "screenshot_bench"))
        return 1;
    int status = 0;
    if (!DrawFrame()) {
        std::printf("screenshot_bench: can't draw the scenery\n");
        status = 1;
    } else {
        int restCount = argc - 1;
        argv[1] = argv[0];
        benchmark::Initialize(&restCount, argv + 1);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    ClearCaches();
    Singleton<SingleEngine>::Destroy();
    std::error_code error;
    std::filesystem::remove_all(s_folder, error);
    return status;
}
