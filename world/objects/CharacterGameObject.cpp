/*
 * A moving game object drawn as one or more animated character meshes. Messages set its speeds or
 * make it jump; Update runs the controller and checks whether the object got anywhere, while Move
 * picks the animation from the speeds and advances the meshes, the tint and the lean. The meshes
 * act as one body: animation changes go to the whole list, and the first mesh decides whether a
 * change is allowed. Separate save and load pairs handle the meshes, the bounding sphere and the
 * collision volume, and each pair must keep the same field order.
 */
#include "world/objects/CharacterGameObject.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/Matrix.h"
#include "foundation/render/TovuGL.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/shadows/Shadow.h"
#include "scene/solids/SolidComponent.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"
#include "world/levels/LevelWorkers.h"

#include <cmath>
#include <string>

namespace Tovu {

namespace {

// Speeds within this distance of 0 count as standing still when Move picks an animation.
constexpr float kMotionTolerance = 5e-5f;
constexpr int kJumpCode = 10001;
constexpr int kForwardVelCode = 10002;
constexpr int kTurnVelCode = 10003;
// Codes above this one are player commands.
constexpr int kLastStateCode = 10000;
// Turn speeds (degrees per second) beyond which the character leans.
constexpr float kLeanTurn = 5;
// A lean this close to upright returns straight to 0.
constexpr float kLeanRest = 0.1f;
// Loaded by SaveCollisionVolume when the object has no volume of its own.
constexpr const char* kDefaultCollisionVolume = "coll_hex2.leaf";

// Read at the first move of the run and kept.
float WalkLimit()
{
    static const float s_walkLimit = Engine()->GetConfigFloat("walk_limit");
    return s_walkLimit;
}

}

CharacterGameObject::CharacterGameObject()
{
    SetController(SharedPtr<Controller>(new CharacterControl));
}

CharacterGameObject::~CharacterGameObject() = default;

// Replaces the meshes held so far. A failure part way leaves the ones already read in place.
bool CharacterGameObject::Load(File* file)
{
    ClearCharacters();
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected number of meshes.");
        return false;
    }
    // A count of 0 is what Save writes for a character without a mesh (one
    // whose character the manager did not have): it reads back as one, so
    // that such an object costs no saved zoo its load. Such a character is
    // drawn as nothing and keeps its animation as it is.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(name)) {
            file->ReportError("Expected mesh name.");
            return false;
        }
        SharedPtr<Character> character = Singleton<SingleCharacterManager>::Instance()->GetCharacter(name);
        if (!character) {
            file->ReportError("Bad mesh name: " + name);
            return false;
        }
        // Save writes GetName back to the file, so the character must carry the name it was looked
        // up by.
        character->SetName(name);
        AddCharacter(character);
    }
    return true;
}

void CharacterGameObject::ReceiveMessage(Message* message)
{
    if (!message)
        return;
    const int code = message->GetCode();
    if (code <= kLastStateCode) {
        FreeMovingGameObject::ReceiveMessage(message);
        return;
    }
    // Plain messages with high codes come from task files and from clones
    // of player messages: they carry no argument and are ignored.
    PlayerMessage* command = dynamic_cast<PlayerMessage*>(message);
    if (!command)
        return;
    // The forward and turn speeds take the command's argument as it is; a jump makes no use of it.
    // Other codes above 10000 do nothing.
    switch (code) {
    case kJumpCode:
        Jump(command);
        break;
    case kForwardVelCode:
        SetForwardVel(command->GetArgument());
        break;
    case kTurnVelCode:
        SetTurnVel(command->GetArgument());
        break;
    default:
        break;
    }
}

void CharacterGameObject::SetState(int state)
{
    FreeMovingGameObject::SetState(state);
}

void CharacterGameObject::Draw()
{
    TovuGL::PushAttrib(TovuGL::Lighting);
    TovuGL::Disable(TovuGL::Lighting);
    TovuGL::PushMatrix();
    // The orientation goes on the outer matrix and the lean on the inner one, so the character
    // tilts about its own z axis whichever way it faces. Each push here has its pop below in
    // reverse order; an early return between them would leave the matrix, colour or attribute
    // stack unbalanced.
    m_orientation.Draw();
    Engine()->PushColour(m_tintR, m_tintG, m_tintB, 1);
    TovuGL::PushMatrix();
    TovuGL::RotateZ(m_lean);
    ForEachCharacter([](Character* c) { c->Draw(); });
    TovuGL::PopMatrix();
    Engine()->PopColour();
    TovuGL::PopMatrix();
    TovuGL::PopAttrib();
}

void CharacterGameObject::RecalcTransform(const Matrix&)
{
    m_boundingSphere.SetRadius(m_sphereRadius);
    m_boundingSphere.SetCentre(
        VertexBase(m_orientation.GetX() + static_cast<float>(m_headingSin) * m_sphereXOffset,
                   m_orientation.GetY() + m_sphereYOffset,
                   m_orientation.GetZ() + static_cast<float>(m_headingCos) * m_sphereZOffset));
}

void CharacterGameObject::Update()
{
    // A frozen character skips the controller as well as the base update, and its stuck count is
    // left alone.
    if (GetState() == kStateFrozen)
        return;
    VisibleGameObject::Update();
    // Taken after the base update, so that only the movement made by the controller is measured.
    const float x0 = m_orientation.GetX();
    const float z0 = m_orientation.GetZ();
    RunController();
    const float dx = m_orientation.GetX() - x0;
    const float dz = m_orientation.GetZ() - z0;
    const float moved = std::sqrt(dx * dx + dz * dz);
    const float expected = Engine()->GetDeltaTime() * m_forwardVel;
    // Counts as stuck when it covered less than half the ground its speed allows. At speed 4 and a
    // frame time of 0.1 the expected distance is 0.4: moving 0.15 is stuck (0.4 > 0.3), moving
    // 0.25 is not. Height is left out, and a character standing still or walking backwards never
    // counts, since expected is then 0 or negative.
    CountStuckFrame(expected > 2 * moved);
}

void CharacterGameObject::SetOrientation(const Orientation& orientation)
{
    FreeMovingGameObject::SetOrientation(orientation);
}

Orientation* CharacterGameObject::GetOrientation()
{
    return FreeMovingGameObject::GetOrientation();
}

// Writes the count and then the names, the order Load reads them in.
bool CharacterGameObject::Save(File* file)
{
    bool isWritten = file->WriteComment("// no of meshes");
    isWritten = isWritten && file->WriteInteger(static_cast<int>(m_meshes.size()));
    for (const SharedPtr<Character>& mesh : m_meshes)
        isWritten = isWritten && file->Write(mesh->GetName());
    return isWritten;
}

void CharacterGameObject::DrawShadow()
{
    const int state = GetState();
    // Hidden, dying and dead characters cast no shadow.
    if (state == kStateHidden || state == kStateDying || state == kStateDead || !m_shadow)
        return;
    m_shadow->Draw(m_orientation.GetX(), m_orientation.GetY(), m_orientation.GetZ(), m_shadowSize, *GetHeights());
}

HeightWallSet* CharacterGameObject::GetCollisionVolume()
{
    const int state = GetState();
    // A dying or dead character offers no collision volume, so callers must be ready for null.
    if (state == kStateDying || state == kStateDead)
        return nullptr;
    return FreeMovingGameObject::GetCollisionVolume();
}

void CharacterGameObject::RecalcCollisionVolume()
{
    if (!m_collisionSolid)
        return;
    m_collisionSolid->SetOrientation(m_orientation);
    // The polygons are gathered afresh at the current orientation; without the clear, those from
    // earlier places would pile up.
    m_collisionVolume.Clear();
    GatherPlacedCollisionPolys(*m_collisionSolid, m_orientation, m_collisionVolume);
}

void CharacterGameObject::Move()
{
    const float walk = WalkLimit();
    // Both speeds are read before the base Move, so the animation and the lean work from the same
    // values even if that call changes them.
    const float v = m_forwardVel;
    const float turn = m_turnVel;
    // One-off animations (jump, pain, death) play to their end.
    if (!m_meshes.empty() && m_meshes.front()->IsAnimRepeating()) {
        // With a walk limit of 3, speed 2 walks, 4 runs and -4 walks, because going backwards has
        // no run. Turning counts only when the forward speed is within the tolerance of 0.
        if ((v > kMotionTolerance && v <= walk) || v < -kMotionTolerance)
            SetAnimWalk();
        else if (v > walk)
            SetAnimRun();
        else if (std::fabs(turn) > kMotionTolerance)
            SetAnimWalkAlt();
        else
            SetAnimStand();
    }
    // Plain loops rather than ForEachCharacter: every pet moves every frame.
    for (const SharedPtr<Character>& mesh : m_meshes)
        mesh->Update();

    FreeMovingGameObject::Move();

    const float dt = Engine()->GetDeltaTime();
    // Counts the tint down; once the time is up the colour returns to white, and is set to white
    // again on each later move until a new tint starts.
    m_tintTime -= dt;
    if (m_tintTime <= 0)
        SetColour(0, 1, 1, 1);

    // The lean may pass the maximum by one step.
    if (turn > kLeanTurn) {
        // The lean goes against the sign of the turn. With a maximum of 10 and a step of 2, a lean
        // of -9 still passes the test and becomes -11, then stays there while the turn lasts.
        if (m_lean > -m_maxLean)
            m_lean -= dt * m_leanRate;
    } else if (turn < -kLeanTurn) {
        if (m_lean < m_maxLean)
            m_lean += dt * m_leanRate;
    } else if (m_lean > kLeanRest) {
        m_lean -= dt * m_leanRate;
        // A step larger than the remaining lean carries it past upright, and this catches that
        // too: 1 less a step of 2 is -1, which becomes 0, so the character does not rock from side
        // to side.
        if (m_lean <= kLeanRest)
            m_lean = 0;
    } else if (m_lean < -kLeanRest) {
        m_lean += dt * m_leanRate;
        if (m_lean >= -kLeanRest)
            m_lean = 0;
    }

    // Read after the base Move, so a change to the falling state made there reaches the meshes in
    // the same frame.
    const uint8_t isFalling = m_isFalling ? 1 : 0;
    for (const SharedPtr<Character>& mesh : m_meshes)
        mesh->SetOwnerFlag(isFalling);
}

void CharacterGameObject::SetAnimStand()
{
    SetAnimStandAll();
}

void CharacterGameObject::SetAnimWalkAlt()
{
    ForEachCharacter([](Character* c) { c->SetAnimWalkAlt(); });
}

void CharacterGameObject::AddCharacter(SharedPtr<Character> character)
{
    // The loops over m_meshes call through each pointer without a test, so a null must not get
    // into the list.
    if (character)
        m_meshes.push_back(character);
}

void CharacterGameObject::ClearCharacters()
{
    m_meshes.clear();
}

void CharacterGameObject::ForEachCharacter(const std::function<void(Character*)>& operation)
{
    for (const SharedPtr<Character>& mesh : m_meshes)
        operation(mesh.GetPtr());
}

void CharacterGameObject::SetAnimDeath()
{
    ForEachCharacter([](Character* c) { c->SetAnimDeath(); });
}

void CharacterGameObject::SetAnimStandAll()
{
    for (const SharedPtr<Character>& mesh : m_meshes)
        mesh->SetAnimStand();
}

void CharacterGameObject::SetAnimWalk()
{
    for (const SharedPtr<Character>& mesh : m_meshes)
        mesh->SetAnimWalk();
}

void CharacterGameObject::SetAnimRun()
{
    for (const SharedPtr<Character>& mesh : m_meshes)
        mesh->SetAnimRun();
}

void CharacterGameObject::SetAnimJump()
{
    ForEachCharacter([](Character* c) { c->SetAnimJump(); });
}

void CharacterGameObject::SetSpheres(float radius, float xOffset, float yOffset, float zOffset)
{
    m_sphereRadius = radius;
    m_sphereXOffset = xOffset;
    m_sphereYOffset = yOffset;
    m_sphereZOffset = zOffset;
}

// The time is how long the tint lasts, counted down by Move. A new call replaces a tint still
// running.
void CharacterGameObject::SetColour(float time, float r, float g, float b)
{
    m_tintTime = time;
    m_tintR = r;
    m_tintG = g;
    m_tintB = b;
}

// All three pointers are written without a test and must not be null.
void CharacterGameObject::GetTintColour(float* r, float* g, float* b) const
{
    *r = m_tintR;
    *g = m_tintG;
    *b = m_tintB;
}

void CharacterGameObject::Pain()
{
    // Tints the character red for the configured time; Move then turns it white again.
    SetColour(Engine()->GetConfigFloat("character_pain_time"), 1, 0, 0);
    ForEachCharacter([](Character* c) { c->SetAnimPain(); });
}

// Goes through ReceiveMessage, so a jump asked for in code takes the same path as a player's
// command. The message lives on the stack and is gone once this call returns.
void CharacterGameObject::Jump()
{
    PlayerMessage jump("player jump", 0, GetId(), GetId(), kJumpCode, 0);
    ReceiveMessage(&jump);
}

void CharacterGameObject::Jump(Message*)
{
    // No second jump in mid-air: the falling flag set below blocks it until something clears the
    // flag.
    if (m_isFalling)
        return;
    const BoundingSphere* sphere = GetBoundingSphere();
    if (!sphere)
        return;
    CharacterControl control;
    float height = 0;
    // Tries the full rise first and then half of it, and keeps the first that meets no wall. Under
    // a ceiling that blocks 1 but not 0.5, a character at y = 2 goes to 2.5. If both are blocked,
    // height stays 0 and there is no jump, sound or animation.
    for (float rise : {1.0f, 0.5f}) {
        // A copy, so that trying a rise does not move the object's own sphere.
        BoundingSphere raised = *sphere;
        VertexBase centre = raised.GetCentre();
        centre.y += rise;
        raised.SetCentre(centre);
        if (!control.HitsWall(this, sphere, &raised)) {
            height = rise;
            break;
        }
    }
    if (height == 0)
        return;
    SetFalling(true);
    // The whole rise is made in one step, with no upward speed set here; the character is falling
    // from this moment on.
    SetY(GetY() + height);
    Engine()->PlayWav(Engine()->GetConfigValue("wav_jump"), 1);
    SetAnimJump();
}

bool CharacterGameObject::SaveSpheres(File* file)
{
    bool isWritten = file->WriteComment("// No of bounding spheres");
    isWritten = isWritten && file->WriteInteger(1);
    isWritten = isWritten && file->WriteComment("// Sphere radius, y offset, x/z offset");
    isWritten = isWritten && file->WriteFloat(m_sphereRadius);
    isWritten = isWritten && file->WriteFloat(m_sphereYOffset);
    isWritten = isWritten && file->WriteFloat(m_sphereXOffset);
    return isWritten;
}

// The object holds a single sphere, so with several records the last one wins, and a count of 0
// keeps the present values.
bool CharacterGameObject::LoadSpheres(File* file)
{
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected number of bounding spheres.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        float radius = 0;
        float yOffset = 0;
        float xzOffset = 0;
        if (!file->GetFloat(radius) || !file->GetFloat(yOffset) || !file->GetFloat(xzOffset)) {
            file->ReportError("Failed to load bounding sphere.");
            return false;
        }
        // The file has one offset for both horizontal axes, which places the centre straight along
        // the heading.
        SetSpheres(radius, xzOffset, yOffset, xzOffset);
    }
    return true;
}

bool CharacterGameObject::SaveCollisionVolume(File* file)
{
    if (!m_collisionSolid) {
        SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(kDefaultCollisionVolume);
        // Without a solid there is no name to write, and a record without
        // one could not be read back.
        if (!solid)
            return false;
        // Saving changes the object here: from now on it has the default volume, just as it will
        // after being loaded again.
        SetCollisionVolume(solid);
    }
    return file->WriteComment("// collision vol name") && file->Write(m_collisionSolid->GetName());
}

// The volume is replaced only once the new solid has loaded; on either failure the object keeps
// the one it had.
bool CharacterGameObject::LoadCollisionVolume(File* file)
{
    std::string name;
    if (!ReadBareFileName(file, "Expected collision volume name.", name))
        return false;
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(name);
    if (!solid) {
        file->ReportError("Bad collision volume name.");
        return false;
    }
    SetCollisionVolume(solid);
    return true;
}

}
