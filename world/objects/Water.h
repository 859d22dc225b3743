#pragma once
#include "world/effects/ExplosionEffect.h"
#include "world/objects/CharacterGameObject.h"
#include "world/objects/VisibleGameObject.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"
#include "scene/attributes/TextureAttribs.h"

#include <set>
#include <vector>

namespace Tovu {

class Texture;

// A box of water: a scrolling, bobbing surface at the top of the box,
// ripples where objects break the surface and a splash (an animated
// character and a particle burst) when an object falls in fast. Free-moving
// objects inside the box are marked as being in this water; the controllers
// let them float at the surface.
class Water : public VisibleGameObject {
public:
    struct Ripple {
        float size = 0.0f;  // half side of the ripple square
        bool active = false;
        float x = 0.0f, z = 0.0f;
        float y = 0.0f;
    };

    class Splash {
    public:
        // A character object that only animates its meshes.
        class WaterCharacterGO : public CharacterGameObject {
        public:
            void Update() override;
        };

        // Makes the character object with a copy of the "splash" character
        // and loads the effect from "waterexplode.txt".
        Splash();
        void Start(const VertexBase& position);
        void Draw(float dt);
        bool HasCharacter() const;

        SharedPtr<WaterCharacterGO> character;
        bool active = false;
        float timer = 0.0f;
        ExplosionEffect effect;
    };

    // The most ripple slots a water may have, whatever "water_num_ripples"
    // asks for: a slot costs 20 bytes and the default is 10.
    static constexpr int kMaxRipples = 1000;

    Water();
    // Takes every object out of this water.
    ~Water() override;

    // A "water_num_ripples" above kMaxRipples is reported and gives
    // kMaxRipples slots.
    bool Load(File* file) override;
    void ReceiveMessage(Message* message) override;
    void Draw() override;
    const BoundingSphere* GetBoundingSphere() override { return &m_boundingSphere; }
    void RecalcTransform(const Matrix& parent) override;
    const char* GetTypeName() override { return "water"; }
    void Update() override {}
    void OnPlayerCollision(CharacterGameObject* player) override;
    void OnObjectCollision(GameObject* other) override;
    void SetOrientation(const Orientation& orientation) override;
    Orientation* GetOrientation() override { return &m_orientation; }
    void OnRoomEntry() override;
    bool Save(File* file) override;
    void DrawShadow() override {}
    void RefreshHeights() override {}
    bool AddHeights(const HeightWallSet&) override { return true; }

    // The surface height.
    float GetHeight() const { return m_box.GetYMax(); }

    const BoundingBox& GetBox() const { return m_box; }
    const std::vector<Ripple>& GetRipples() const { return m_ripples; }
    const Splash& GetSplash() const { return m_splash; }
    float GetRippleHeight() const { return m_rippleHeight; }

    // Values shared by every water object.
    static Texture* GetRippleTexture() { return s_rippleTexture; }
    static float GetMaxRippleSize() { return s_maxRippleSize; }
    static float GetRippleExpansionSpeed() { return s_rippleExpansionSpeed; }
    // Back to the program-start values (no texture, size 5, speed 1).
    static void ResetSharedRippleValues();

private:
    // False when no slot was free.
    bool StartRipple(float x, float y, float z);
    void DrawRipple(Ripple& ripple, float dt);

    // FreeMovingGameObject::SetWater keeps the list of the objects in this
    // water.
    friend class FreeMovingGameObject;

    std::vector<Ripple> m_ripples;
    std::set<int> m_ripplingObjects;
    std::vector<FreeMovingGameObject*> m_objectsInside;
    Texture* m_surfaceTexture = nullptr;
    float m_rippleHeight = 0.0f;
    BoundingBox m_box{1000, -1000, 1000, -1000, 1000, -1000};
    BoundingSphere m_boundingSphere;
    Splash m_splash;
    Orientation m_orientation;
    TextureScrollAttrib m_surfaceScroll{0.1f, 0.1f, 0.1f};
    float m_bobAngle = 0.0f;

    static Texture* s_rippleTexture;
    static float s_maxRippleSize;
    static float s_rippleExpansionSpeed;
};

}
