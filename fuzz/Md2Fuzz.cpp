// Feeds arbitrary bytes to the MD2 reader. Every outcome is fine except a
// crash, a leak or undefined behaviour; a model that loads must have frames
// and be drawable between any two of them.
#include "engine/core/GameConfig.h"
#include "scene/models/Md2Model.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The figures' scale and floor are read at the first vertex loaded.
    static const bool s_isConfigured = (Tovu::SetGameConfigDefaults(), true);
    (void)s_isConfigured;

    Tovu::Md2Model model;
    if (!model.LoadFromBytes("fuzz.md2", data, size))
        return 0;
    const int frames = model.GetNumFrames();
    if (frames < 1 || frames > Tovu::Md2Model::kMaxFrames)
        std::abort();
    for (int a = -1; a <= frames; a += 3)
        model.InterpolateFrames(a, frames - a, 0.5f);
    model.RecalcNormals();
    for (int animation = 0; animation <= model.GetNumAnimations(); ++animation) {
        model.GetAnimationName(animation);
        if (model.GetAnimationFrameCount(animation) > frames)
            std::abort();
    }
    return 0;
}
