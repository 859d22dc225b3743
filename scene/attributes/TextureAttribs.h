#pragma once
#include "scene/attributes/Attrib.h"
#include "scene/leaves/TextureMethod.h"
#include "scene/motion/Function.h"

namespace Tovu {

// Turns the subtree's textures about the texture's z axis at a steady rate
// (degrees per second); the angle stays within (-360, 360).
class TextureRotateAttrib : public Attrib {
public:
    void Set() override;
    // Leaves the texture matrix as the identity.
    void Reset() override;
    // One float: the angular velocity.
    bool Load(File& file) override;
    SharedPtr<Attrib> Clone() const override;
    std::string GetTypeName() const override { return "texrotate"; }

    // Advances the angle by the step and brings it back within one turn.
    void Advance(float deltaTime);
    float GetAngle() const { return m_angle; }
    void SetAngle(float degrees) { m_angle = degrees; }
    void SetAngularVelocity(float degreesPerSecond) { m_angularVelocity = degreesPerSecond; }

private:
    float m_angle = 0.0f;
    float m_angularVelocity = 0.0f;
};

// Scrolls the subtree's textures at a steady velocity (texture units per
// second). The offsets grow without bound. Game objects hold these by value
// and set them going with a velocity of their own.
class TextureScrollAttrib : public Attrib {
public:
    TextureScrollAttrib() = default;
    TextureScrollAttrib(float x, float y, float z);

    void Set() override;
    // Leaves the texture matrix as the identity.
    void Reset() override;
    // Three floats: the velocities along x, y and z.
    bool Load(File& file) override;
    SharedPtr<Attrib> Clone() const override;
    std::string GetTypeName() const override { return "texscroll"; }

    float GetOffsetX() const { return m_offsetX; }
    float GetOffsetY() const { return m_offsetY; }
    float GetOffsetZ() const { return m_offsetZ; }

private:
    float m_velocityX = 0.0f;
    float m_velocityY = 0.0f;
    float m_velocityZ = 0.0f;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_offsetZ = 0.0f;
};

// Scales the subtree's textures by factors that a "shm_move" motion function
// computes each frame: the x, y and z it writes into a placement that starts
// each frame at (1, 1, 1). Without a function (made in code) it scales by 1.
// Clones share the function.
class TextureScaleAttrib : public Attrib {
public:
    void Set() override;
    // Leaves the texture matrix as the identity.
    void Reset() override;
    bool Load(File& file) override;
    SharedPtr<Attrib> Clone() const override;
    std::string GetTypeName() const override { return "texscale"; }

private:
    SharedPtr<Function> m_function;
};

// Applies a texture method to the subtree: binds its texture and sets its
// texture mode. Nothing is undone afterwards. Clones share the method.
class TextureMethodAttrib : public Attrib {
public:
    void Set() override;
    void Reset() override {}
    // A texture method flag and its data, as in a leaf file.
    bool Load(File& file) override;
    SharedPtr<Attrib> Clone() const override;
    std::string GetTypeName() const override { return "texmethod"; }

    SharedPtr<TextureMethod> GetTextureMethod() const { return m_textureMethod; }

private:
    SharedPtr<TextureMethod> m_textureMethod;
};

}
