#pragma once
#include "scene/shadows/BasicShadow.h"

namespace Tovu {

class Texture;

// A shadow that draws a texture of its own at full size and strength at any
// height below the maximum: the base of ground markings such as the preview
// of where a carried block will land. Derived classes may lay out their own
// corners (CreateQuad) and texture coordinates (GetTexCoords).
class DecalShadow : public BasicShadow {
public:
    DecalShadow() = default;
    ~DecalShadow() override;

    // The texture drawn (not owned: the texture server keeps it). The caller
    // uploads it (Texture::CreateBinding) before the first draw.
    void SetTexture(Texture* texture) { m_texture = texture; }
    Texture* GetTexture() const { return m_texture; }

    // Binds the decal's own texture; without one, no texture (id 0).
    void BindTexture() override;
    // Always 1: a decal neither shrinks nor fades with height.
    void SetHeightFactor(float casterHeight, float groundHeight) override;

private:
    Texture* m_texture = nullptr;
};

}
