/*
 * Builds the landing stripes' ground square from the block's last computed landing box, so
 * RefreshLandingBox has to run before CreateQuad for the square to be current.
 */
#include "zoo/blocks/PetBlockShadow.h"

#include "foundation/math/BoundingBox.h"
#include "zoo/blocks/PetBlock.h"

namespace Tovu {

namespace {

// One texture repeat per unit: a square of half side 0.5.
constexpr float kStripesHalfSize = 0.5f;

}

PetBlockShadow::~PetBlockShadow() = default;

void PetBlockShadow::SetBlock(PetBlock* block)
{
    m_block = block;
    SetCaster(block);
}

void PetBlockShadow::CreateQuad()
{
    // Cleared first, so that without a block the quad is empty instead of keeping the last block's
    // corners.
    m_quadCorners.clear();
    if (!m_block)
        return;
    const BoundingBox& box = m_block->GetLandingBox();
    m_quadCorners = {{box.GetXMin(), box.GetZMin()},
                     {box.GetXMin(), box.GetZMax()},
                     {box.GetXMax(), box.GetZMax()},
                     {box.GetXMax(), box.GetZMin()}};
}

void PetBlockShadow::GetTexCoords(float centreX, float centreZ, float x, float z, float, float& u, float& v)
{
    BasicShadow::GetTexCoords(centreX, centreZ, x, z, kStripesHalfSize, u, v);
}

}
