#pragma once
#include "foundation/core/Shareable.h"

namespace Tovu {

class GameObject;
class HeightWallSet;

// A dark patch laid on the floor polygons under a game object. The pieces
// are worked out from the floors near the caster and cached: Draw rebuilds
// them only when the caster moved, its shadow size changed, or Invalidate or
// Reset asked for it, and draws the cached pieces every time.
class Shadow : public Shareable {
public:
    Shadow() = default;
    ~Shadow() override;

    // The object that casts the shadow (not owned).
    virtual void SetCaster(GameObject* caster) { m_caster = caster; }
    // (x, y, z): the point under which the shadow lies; size: the half side
    // of the shadow square at ground level; ground: the floors and walls
    // gathered around the caster.
    virtual void Draw(float x, float y, float z, float size, const HeightWallSet& ground);
    virtual void BindTexture() = 0;
    virtual void DrawPolygons(float x, float y, float z, float size, const HeightWallSet& ground) = 0;
    virtual void Recalculate(float x, float y, float z, float size, const HeightWallSet& ground) = 0;

    // The next Draw recalculates.
    void Invalidate() { m_mustRecalculate = true; }
    // Forgets the cached position and size, so the next Draw recalculates.
    void Reset();

    GameObject* GetCaster() const { return m_caster; }

protected:
    float m_cachedX = 1000;
    float m_cachedY = 0;
    float m_cachedZ = 0;
    float m_cachedSize = -1;

private:
    GameObject* m_caster = nullptr;
    bool m_mustRecalculate = false;
};

}
