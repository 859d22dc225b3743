#pragma once
#include "scene/shadows/DecalShadow.h"

namespace Tovu {

class PetBlock;

// The scrolling stripes that show where a carried block will land: a decal
// whose square is the block's landing box (minimum x and z, minimum x and
// maximum z, maximum x and z, maximum x and minimum z, in this order), its
// texture repeating once per unit whatever size it is drawn at. The block
// owns its stripes and outlives them.
class PetBlockShadow : public DecalShadow {
public:
    PetBlockShadow() = default;
    ~PetBlockShadow() override;

    // The block whose landing box the square is; also the caster.
    void SetBlock(PetBlock* block);

    void CreateQuad() override;
    // A basic shadow's coordinates with the half-size fixed at 0.5.
    void GetTexCoords(float centreX, float centreZ, float x, float z, float size, float& u, float& v) override;

private:
    PetBlock* m_block = nullptr;
};

}
