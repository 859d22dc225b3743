#pragma once
#include "engine/messages/MessageRecipient.h"
#include "foundation/math/VertexBase.h"

namespace Tovu {

class BoundingSphere;
class CharacterGameObject;
class File;
class Level;
class Matrix;
class Orientation;

// Everything that lives in a level: pets, blocks, doors, the player's
// character, portals, cameras. The engine's registry holds game objects by
// id and by (level id, room id); messages reach them through the id. A game
// object is made by type name through SingleGameObjectFactory and reads and
// writes its own record inside a level-factory file.
//
// The engine honours a few states of its own (all others belong to the
// game): 2 hidden (not drawn, shadowed, updated as a platform or tested for
// contacts; lends no collision polygons), 5 lends no collision polygons,
// 9 dying and 10 dead (characters drop their collision volume and shadow),
// 19 characters skip their update.
class GameObject : public MessageRecipient {
public:
    static constexpr int kStateHidden = 2;
    static constexpr int kStateNoCollision = 5;
    static constexpr int kStateDying = 9;
    static constexpr int kStateDead = 10;
    static constexpr int kStateFrozen = 19;

    GameObject() = default;
    ~GameObject() override;

    // A plain game object has no record: true without reading.
    bool Load(File* file) override;
    bool Hook5() override { return true; }

    virtual void Draw() = 0;
    // Null when the object takes no part in sphere tests.
    virtual const BoundingSphere* GetBoundingSphere() = 0;
    // The engine always passes the identity: after placing and each move.
    virtual void RecalcTransform(const Matrix& parent) = 0;
    // The name registered with SingleGameObjectFactory and written into
    // level-factory files.
    virtual const char* GetTypeName() = 0;
    // Once a frame while the object's room is current.
    virtual void Update() {}
    // Only visible objects are drawn and shadowed.
    virtual bool IsVisible() { return false; }
    virtual void OnAddToLevel(Level* level);
    // The player's character touches the object; null when it no longer does.
    virtual void OnPlayerCollision(CharacterGameObject* player);
    // Another object touches this one; null when none does.
    virtual void OnObjectCollision(GameObject* other);
    virtual void SetOrientation(const Orientation& orientation);
    // The object's own placement, which callers may change in place; null
    // for objects without one.
    virtual Orientation* GetOrientation() { return nullptr; }
    // The position of GetOrientation(); the origin for objects without one.
    virtual VertexBase GetPosition();
    // The room that holds the object became the current room.
    virtual void OnRoomEntry() {}
    // The level that held the object is going while something still holds
    // the object: it lets go of the other objects it holds, so that objects
    // holding one another in a ring are freed with the level.
    virtual void OnLevelGone() {}
    virtual bool Hook19() { return false; }
    // Writes the record that Load reads back, each value as a rule after a
    // "//" comment line.
    virtual bool Save(File* file) = 0;

    void SetId(int id) { MessageRecipient::SetId(id); }
    int GetRoomId() const { return m_roomId; }
    void SetRoomId(int roomId) { m_roomId = roomId; }
    // The level that holds the object (not owned); null until it is added.
    Level* GetLevel() const { return m_level; }
    void SetLevel(Level* level) { m_level = level; }

    // Drawn in the running state's last pass, after the shadows.
    void SetDrawLast(bool drawLast) { m_isDrawLast = drawLast; }
    bool IsDrawLast() const { return m_isDrawLast; }
    // Drawn in the zoo-play state's early pass, right after the scenery;
    // derived classes set it in their constructors, the game's objects
    // (pets, blocks, fruit) through SetDrawFirst.
    bool IsEarlyPass() const { return m_isEarlyPass; }
    void SetDrawFirst(bool drawFirst) { m_isEarlyPass = drawFirst; }

    // False when either object has no bounding sphere.
    bool SpheresIntersect(GameObject* other);
    // A debug hook: draws the bounding sphere when there is one.
    void DrawBoundingSphere();

protected:
    void SetEarlyPass(bool earlyPass) { m_isEarlyPass = earlyPass; }

private:
    int m_roomId = 0;
    Level* m_level = nullptr;
    bool m_isDrawLast = false;
    bool m_isEarlyPass = false;
};

}
