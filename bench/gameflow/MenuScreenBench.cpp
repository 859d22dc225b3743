// Frames of the pet game's menu look through the OpenGL back end on a
// hidden 640x480 window (Mesa's software renderer under Xvfb, as the tests
// draw): the pet style's turning sky and its twenty hearts, then a text
// screen whose 3-D line has 10 letters; and, as a second figure, the same
// style behind a text entry holding 10 typed letters and its cursor. Each
// frame ends with a read of one pixel, so that its time includes the
// rasterising the driver would otherwise still have queued. The heap
// allocations (operator new) of the measured frames are counted; the
// frames before them settle the caches.
//
// Usage: menu_screen_bench DATA FRAMES [--trace-allocations]
//   DATA the data.glue to read the pictures and letters from (or a folder
//   of loose files), FRAMES the frames to measure of each screen.
//
// Prints "menu screen, 10 letters, <FRAMES> frames: <t> ms/frame, <a>
// allocations/frame", then the time of each part drawn alone (the cleared
// frame, the sky, the hearts, the text), then the line for "text entry".
#include "foundation/core/Singleton.h"
#include "foundation/files/GlueFile.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/text/SingleTextFactory.h"
#include "scene/textures/SingleTextureServer.h"
#include "gui/screens/EngineStateEnterText.h"
#include "gui/screens/EngineStateText.h"
#include "gui/styles/ScreenStyle.h"
#include "gameflow/styles/PetStyle.h"
#include "tests/support/TestGLContext.h"
#include "bench/support/BenchData.h"
#include "bench/support/CountingAllocator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Tovu {
namespace {

constexpr const char* kProgram = "menu_screen_bench";
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr int kSettlingFrames = 10;
constexpr const char* kTenLetters = "TOVUKOLBRN";

// A menu screen as the game's draw them: the style behind its own 3-D text.
class MenuScreen : public EngineStateText {
public:
    void Draw() override
    {
        ScreenStyleDrawBg();
        EngineStateText::Draw();
        ScreenStyleDrawFg();
    }
};

// One part of the menu screen alone, for the breakdown: nothing but the
// cleared frame, the sky, the hearts, or the text screen's own 3-D line.
class MenuPart : public EngineState {
public:
    enum class Part { Clear, Sky, Hearts, Text };
    MenuPart(Part part, PetStyle& style, EngineStateText& text) : m_part(part), m_style(style), m_text(text) {}
    void Draw() override
    {
        switch (m_part) {
        case Part::Clear: break;
        case Part::Sky: m_style.DrawBackground(); break;
        case Part::Hearts: m_style.DrawHearts(); break;
        case Part::Text: m_text.EngineStateText::Draw(); break;
        }
    }

private:
    Part m_part;
    PetStyle& m_style;
    EngineStateText& m_text;
};

struct Figures {
    double seconds = 0;
    long allocations = 0;
};

void RunFrame(EngineState& screen, Figures& figures)
{
    using Clock = std::chrono::steady_clock;
    Engine()->SetTime(Engine()->GetElapsedTime() + kFrameSeconds);
    const Clock::time_point start = Clock::now();
    const long before = GetAllocationCount();
    // A frame of the game's own: cleared, the model-view back to the
    // identity (the test context's set-up is made once, outside).
    TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
    screen.Draw();
    screen.Draw2d();
    unsigned char pixel[3];
    TovuGL::GetScreenshot(pixel, 1, 1);
    figures.allocations += GetAllocationCount() - before;
    figures.seconds += std::chrono::duration<double>(Clock::now() - start).count();
}

Figures MeasureFrames(EngineState& screen, long frames)
{
    Figures settling;
    for (int i = 0; i < kSettlingFrames; ++i)
        RunFrame(screen, settling);
    Figures figures;
    for (long i = 0; i < frames; ++i)
        RunFrame(screen, figures);
    return figures;
}

void Measure(const char* name, EngineState& screen, long frames, bool isTracing)
{
    const Figures figures = MeasureFrames(screen, frames);
    std::printf("%s, 10 letters, %ld frames: %.3f ms/frame, %.2f allocations/frame\n", name, frames,
                figures.seconds * 1000 / frames, double(figures.allocations) / frames);
    if (isTracing) {
        Figures traced;
        SetAllocationTracing(true);
        RunFrame(screen, traced);
        SetAllocationTracing(false);
        std::printf("traced one frame: %ld allocations\n", traced.allocations);
    }
}

}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    bool isTracing = false;
    if (argc > 3 && std::string(argv[argc - 1]) == "--trace-allocations") {
        isTracing = true;
        --argc;
    }
    if (argc != 3) {
        std::printf("usage: menu_screen_bench DATA FRAMES [--trace-allocations]\n");
        return 2;
    }
    const long frames = BenchNumber(argv[2], 1, 100000);
    if (frames < 0) {
        std::printf("%s: FRAMES must be a number from 1 to 100000\n", kProgram);
        return 2;
    }

    int status = 1;
    {
        TestGLContext context(kWidth, kHeight);
        if (!context.IsReady())
            return 1;
        context.StartDrawing();
        if (OpenBenchData(argv[1], kProgram)) {
            SetGameConfigDefaults();
            Engine()->SetViewport(kWidth, kHeight);
            Singleton<SingleTextFactory>::Instance()->Init();
            std::srand(1);
            SharedPtr<PetStyle> style(new PetStyle);
            style->Load();
            SetScreenStyle(style);

            MenuScreen menu;
            menu.SetActive(true);
            menu.SetText(kTenLetters);
            Measure("menu screen", menu, frames, isTracing);
            const struct {
                const char* name;
                MenuPart::Part part;
            } kParts[] = {{"clear", MenuPart::Part::Clear},
                          {"sky", MenuPart::Part::Sky},
                          {"hearts", MenuPart::Part::Hearts},
                          {"text", MenuPart::Part::Text}};
            std::printf("  alone:");
            for (const auto& part : kParts) {
                MenuPart alone(part.part, *style, menu);
                std::printf(" %s %.3f ms", part.name, MeasureFrames(alone, frames).seconds * 1000 / frames);
            }
            std::printf("\n");

            EngineStateEnterText entry;
            if (entry.Load()) {
                entry.SetActive(true);
                for (const char* c = kTenLetters; *c; ++c)
                    entry.OnKey(*c, true);
                Measure("text entry", entry, frames, isTracing);
                status = 0;
            } else {
                std::printf("%s: the text entry does not load\n", kProgram);
            }
            SetScreenStyle(SharedPtr<ScreenStyle>());
        }
        // The caches go while the context is there.
        Singleton<SingleLeafServer>::Instance()->Clear();
        SingleTextureServer::ReleaseTextures();
    }
    return status;
}
