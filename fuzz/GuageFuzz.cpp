// Feeds arbitrary bytes to the gauge readers as a gauge file in memory
// (after its version line): a power gauge record naming the fuzzing
// folder's picture "t.bmp" or anything else. What loads is drawn at values
// in and out of range, not a number and infinite, and shown on a progress
// bar whose maximum and progress come from the first byte (a signed
// maximum, zero and negative ones among them).
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "engine/core/SingleEngine.h"
#include "fuzz/SceneFuzzSupport.h"
#include "gui/gauges/Guage.h"
#include "gui/screens/EngineStateProgressBar.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace Tovu;

class FuzzBar : public EngineStateProgressBar {
public:
    void Draw() override {}
};

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    Singleton<SingleEngine>::Instance()->SetViewport(640, 480);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    File file(true, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!file.OpenRead("fuzz-guage.txt", false, false))
        return 0;
    SharedPtr<Guage> guage(new PowerGuage);
    if (!guage->Load(&file))
        return 0;

    const float kValues[] = {0.25f, 1.7f, -0.3f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 0.0f};
    for (float value : kValues) {
        guage->SetValue(value);
        guage->Update();
        guage->Draw();
        const float kept = guage->GetValue();
        if (!(kept >= 0.0f && kept <= 1.0f))
            __builtin_trap();
    }

    FuzzBar bar;
    bar.SetGuage(guage);
    bar.SetMaxProgress(static_cast<int8_t>(data[0]));
    for (int step = 0; step < 4; ++step) {
        bar.DrawGuage();
        bar.IncProgress();
    }
    return 0;
}
