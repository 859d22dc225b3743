#pragma once
#include "world/objects/FreeMovingGameObject.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingSphere.h"

#include <functional>
#include <vector>

namespace Tovu {

class Character;
class File;
class Message;

// A free-moving object drawn as one or more animated characters, animated
// together. It picks their animation from its own motion (stand, walk, run,
// turn in place), leans into turns, shows a tint for a while (red when
// hurt), jumps, and takes movement commands as player messages:
//   10001 jump, 10002 forward speed, 10003 turn speed (the float argument).
// Codes up to 10000 change the state as for any recipient.
//
// Its record is the mesh section: "// no of meshes", the count, then one
// character name per line, each a name the character manager knows; a
// count of 0 (or below) is a character without a mesh. The
// sphere and collision-volume sections are read and written by separate
// operations for the classes that store them (Npc).
//
// The object owns its character copies; its controller is a
// CharacterControl from construction. Main thread only.
class CharacterGameObject : public FreeMovingGameObject {
public:
    CharacterGameObject();
    ~CharacterGameObject() override;

    bool Load(File* file) override;
    void ReceiveMessage(Message* message) override;
    void SetState(int state) override;
    void Draw() override;
    const BoundingSphere* GetBoundingSphere() override { return &m_boundingSphere; }
    // The parent matrix is not used: the sphere follows the position.
    void RecalcTransform(const Matrix& parent) override;
    const char* GetTypeName() override { return "character"; }
    // Nothing in state 19 (frozen); otherwise the platform's carry, the
    // controller, and the count of frames in which the object moved less
    // than half as far as its speed asked.
    void Update() override;
    void SetOrientation(const Orientation& orientation) override;
    Orientation* GetOrientation() override;
    // Writes the mesh section only.
    bool Save(File* file) override;
    void DrawShadow() override;
    // Null while dying or dead (states 9 and 10).
    HeightWallSet* GetCollisionVolume() override;
    void RecalcCollisionVolume() override;
    void Hook30() override {}
    // Chooses the animation (from the first mesh; none without one),
    // advances the meshes, moves, runs the tint down and leans.
    void Move() override;

    virtual void SetAnimStand();
    virtual void SetAnimWalkAlt();

    void AddCharacter(SharedPtr<Character> character);
    void ClearCharacters();
    const std::vector<SharedPtr<Character>>& GetCharacters() const { return m_meshes; }
    // Calls the operation on every mesh in list order.
    void ForEachCharacter(const std::function<void(Character*)>& operation);

    void SetAnimDeath();
    void SetAnimStandAll();
    void SetAnimWalk();
    void SetAnimRun();
    void SetAnimJump();

    void SetSpheres(float radius, float xOffset, float yOffset, float zOffset);
    float GetSphereRadius() const { return m_sphereRadius; }
    float GetSphereXOffset() const { return m_sphereXOffset; }
    float GetSphereYOffset() const { return m_sphereYOffset; }
    float GetSphereZOffset() const { return m_sphereZOffset; }

    // The meshes are drawn in the colour for the given seconds, then white.
    void SetColour(float time, float r, float g, float b);
    float GetTintTime() const { return m_tintTime; }
    void GetTintColour(float* r, float* g, float* b) const;
    // Red for "character_pain_time" seconds and the pain animation.
    void Pain();

    // Raises the object by 1 (or 0.5 under a low ceiling) and lets it fall;
    // nothing while falling or when even 0.5 would hit a wall.
    void Jump();
    void Jump(Message* message);

    // Degrees about z, applied to the meshes only.
    float GetLean() const { return m_lean; }
    void SetLean(float degrees) { m_lean = degrees; }

    // "// NPC bounding spheres": the count (1 written), then radius, y
    // offset and x/z offset.
    bool SaveSpheres(File* file);
    bool LoadSpheres(File* file);
    // "// NPC collision vol": the file name of the collision-volume solid.
    // Saving without a solid first loads "coll_hex2.leaf"; when that fails
    // the save fails.
    bool SaveCollisionVolume(File* file);
    bool LoadCollisionVolume(File* file);

protected:
    BoundingSphere m_boundingSphere;
    float m_sphereRadius = 0.8f;
    float m_sphereXOffset = 0;
    float m_sphereYOffset = 0.9f;
    float m_sphereZOffset = 0;
    std::vector<SharedPtr<Character>> m_meshes;
    float m_tintTime = 0;
    float m_tintR = 1;
    float m_tintG = 1;
    float m_tintB = 1;
    float m_lean = 0;
    float m_maxLean = 10;
    float m_leanRate = 50;
};

}
