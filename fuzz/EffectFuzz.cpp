// Feeds arbitrary bytes to the explosion-effect reader as an effect file in
// the data folder, plain and multicolour, and when it loads, restarts and
// draws the effect for a few frames. The solid it names is loaded from the
// data folder, which holds "t.leaf" and "c.comp" (two leaves).
#include "engine/core/SingleEngine.h"
#include "world/effects/ExplosionEffect.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/VertexBase.h"
#include "fuzz/SceneFuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovu::fuzz::SetUpSceneFuzzing();
    return 0;
}

namespace {

void Play(Tovu::ExplosionEffect& effect)
{
    using namespace Tovu;
    if (!effect.Load("fuzz-effect.txt"))
        return;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    effect.Reset(VertexBase(1, 2, 3));
    for (int frame = 1; frame <= 3; ++frame) {
        engine->SetTime(frame * 0.04);
        effect.Draw();
    }
    effect.Reset(VertexBase(0, 0, 0));
    effect.Draw();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovu;
    fuzz::WriteData("fuzz-effect.txt", std::string(reinterpret_cast<const char*>(data), size));
    ExplosionEffect plain;
    Play(plain);
    ExplosionEffectMulticolour multicolour;
    Play(multicolour);
    return 0;
}
