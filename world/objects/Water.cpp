/*
 * Runs a box of water: its bobbing surface, a fixed set of ripple slots and one splash. Collision
 * calls drive it, marking objects as inside or outside, starting the splash and filling free
 * ripple slots. Draw does more than draw, since it also advances the bobbing, the ripples and the
 * splash by the engine's time step. The ripple texture, size limit and speed are shared by all
 * waters, while the slots and the box belong to each one.
 */
#include "world/objects/Water.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"
#include "world/objects/FreeMovingGameObject.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/render/TovuGL.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Tovu {

// The last complete Load of any water sets these three for all of them.
Texture* Water::s_rippleTexture = nullptr;
float Water::s_maxRippleSize = 5.0f;
float Water::s_rippleExpansionSpeed = 1.0f;

namespace {

constexpr float kSplashLife = 4.0f;
constexpr float kBobHeight = 0.25f;
constexpr float kRippleWait = 0.5f;
constexpr float kSplashSpeed = 1.0f;

}

void Water::Splash::WaterCharacterGO::Update()
{
    // Only the meshes are animated. No base Update is called, so no other object behaviour runs
    // for the splash figure.
    ForEachCharacter([](Character* mesh) { mesh->Update(); });
}

Water::Splash::Splash() : character(new WaterCharacterGO)
{
    SharedPtr<Character> mesh = Singleton<SingleCharacterManager>::Instance()->GetCharacter("splash");
    // A missing mesh is not reported here; Load finds it out through HasCharacter and fails.
    if (mesh)
        character->AddCharacter(mesh);
    effect.Load("waterexplode.txt");
}

bool Water::Splash::HasCharacter() const
{
    return !character->GetCharacters().empty();
}

void Water::Splash::Start(const VertexBase& position)
{
    // One splash at a time: an object that dives in while it runs starts none, and the running one
    // is not moved.
    if (active)
        return;
    timer = 0.0f;
    active = true;
    character->SetFalling(false);
    Orientation placed;
    placed.SetVertex(position);
    character->SetOrientation(placed);
    character->ForEachCharacter([](Character* mesh) { mesh->SetAnimJump(); });
    effect.Reset(position);
}

void Water::Splash::Draw(float dt)
{
    if (!active)
        return;
    // Updated from within Draw, so the splash advances only while the water is drawn.
    character->Update();
    character->Draw();
    effect.Draw();
    timer += dt;
    // The test is strict: with a dt of 0.5 the timer stands at 4.0 after eight draws and the
    // splash goes on; the ninth brings 4.5 and ends it.
    if (timer > kSplashLife) {
        active = false;
        character->ForEachCharacter([](Character* mesh) { mesh->SetAnimStand(); });
    }
}

Water::Water()
{
    SetDrawLast(true);
}

Water::~Water()
{
    // The objects inside point back to this water and must not keep the pointer. The field is
    // written directly, so m_objectsInside does not change while it is walked.
    for (FreeMovingGameObject* object : m_objectsInside)
        object->m_water = nullptr;
}

void Water::ResetSharedRippleValues()
{
    // The values repeat those at the definitions and must be kept equal to them. With a null
    // texture, DrawRipple binds none until the next complete Load.
    s_rippleTexture = nullptr;
    s_maxRippleSize = 5.0f;
    s_rippleExpansionSpeed = 1.0f;
}

bool Water::Load(File* file)
{
    float xMin, xMax, yMin, yMax, zMin, zMax;
    if (!(file->GetFloat(xMin) && file->GetFloat(xMax) && file->GetFloat(yMin) && file->GetFloat(yMax) &&
          file->GetFloat(zMin) && file->GetFloat(zMax))) {
        file->ReportError("Failed reading water bounding box.");
        return false;
    }
    // A splash without its character would be drawn with no mesh.
    if (!m_splash.HasCharacter()) {
        file->ReportError("Failed to get splash character.");
        return false;
    }
    SingleEngine* engine = Engine();
    // The surface is always "water1.bmp", whatever "water_bmp" says.
    SingleTextureServer* textures = Singleton<SingleTextureServer>::Instance();
    Texture* surface = textures->Get("water1.bmp", "");
    if (!surface) {
        file->ReportError("Failed to load water texture.");
        return false;
    }
    surface->CreateBinding(0);

    int numRipples = TruncateToInt(engine->GetConfigFloat("water_num_ripples"));
    if (numRipples > kMaxRipples) {
        engine->ReportError("water_num_ripples of " + std::to_string(numRipples) + " is above the limit of " +
                            std::to_string(kMaxRipples) + "; the water has " + std::to_string(kMaxRipples) +
                            " ripple slots.");
        numRipples = kMaxRipples;
    }
    // A negative count becomes 0, since as a vector size it would turn into a huge number.
    std::vector<Ripple> ripples(numRipples > 0 ? numRipples : 0);
    const float maxSize = engine->GetConfigFloat("water_max_rip_size");
    const float expansion = engine->GetConfigFloat("water_exp_vel");

    Texture* rippleTexture =
        textures->Get(engine->GetConfigValue("water_rip_tex"), engine->GetConfigValue("water_rip_alpha"));
    if (!rippleTexture) {
        file->ReportError("Failed to get ripple texture.");
        return false;
    }
    rippleTexture->CreateBinding(0);
    // Only a complete load changes the water: a failed one keeps its empty
    // box and draws nothing.
    m_box = BoundingBox(xMin, xMax, yMin, yMax, zMin, zMax);
    m_rippleHeight = yMax;
    m_surfaceTexture = surface;
    m_ripples = ripples;
    s_rippleTexture = rippleTexture;
    s_maxRippleSize = maxSize;
    s_rippleExpansionSpeed = expansion;
    return true;
}

void Water::ReceiveMessage(Message*)
{
    // The message is not looked at: OnObjectCollision sends this water a "ripple wait", and its
    // arrival empties the whole set, so all objects may ripple again, not just the one that caused
    // it.
    m_ripplingObjects.clear();
}

void Water::RecalcTransform(const Matrix&)
{
    // Load fills only the box; the sphere and the orientation's position are derived from it here.
    m_boundingSphere = m_box.GetBoundingSphere();
    m_orientation.SetVertex(m_boundingSphere.GetCentre());
}

void Water::OnPlayerCollision(CharacterGameObject* player)
{
    OnObjectCollision(player);
}

void Water::OnObjectCollision(GameObject* other)
{
    FreeMovingGameObject* object = dynamic_cast<FreeMovingGameObject*>(other);
    if (!object)
        return;
    const BoundingSphere* sphere = object->GetBoundingSphere();
    // Leaving is noticed by a collision call too: when the sphere no longer meets the box, the
    // last branch clears the object's water, but only if that is this one.
    if (sphere && m_box.IntersectsSphere(*sphere)) {
        // Sound and splash belong to the entry alone; once the object has a water, later calls
        // skip them.
        if (!object->GetWater()) {
            object->SetWater(this);
            if (object->IsFalling() && object->GetVerticalVel() > kSplashSpeed) {
                Engine()->PlayWav("splash.wav", 1.0f);
                m_splash.Start(object->GetPosition());
            } else {
                Engine()->PlayWav("waterdrop.wav", 1.0f);
            }
        }
        const int id = object->GetId();
        if (m_ripplingObjects.count(id))
            return;
        const VertexBase& centre = sphere->GetCentre();
        // The sphere has to break the surface: with the surface at 2 and a radius of 1, a centre
        // at 1.5 reaches 2.5 and ripples, while one at 0.5 reaches 1.5 and does not.
        if (centre.y + sphere->GetRadius() > m_rippleHeight) {
            // With no free slot the id is not stored, so the object tries again at its next
            // collision instead of waiting.
            if (StartRipple(centre.x, m_rippleHeight, centre.z)) {
                m_ripplingObjects.insert(id);
                Engine()->SendGameMessage(
                    SharedPtr<Message>(new Message("ripple wait", kRippleWait, GetId(), GetId(), 0)));
            }
        }
    } else if (object->GetWater() == this) {
        std::printf("Obj: %d Set water 0!!!!\n", object->GetId());
        object->SetWater(nullptr);
    }
}

bool Water::StartRipple(float x, float y, float z)
{
    for (Ripple& ripple : m_ripples) {
        if (ripple.active)
            continue;
        ripple.y = y;
        ripple.size = 0.0f;
        ripple.x = x;
        ripple.z = z;
        ripple.active = true;
        return true;
    }
    return false;
}

void Water::SetOrientation(const Orientation& orientation)
{
    const float y = orientation.GetY();
    m_box = BoundingBox(m_box.GetXMin(), m_box.GetXMax(), m_box.GetYMin(), y, m_box.GetZMin(), m_box.GetZMax());
    for (Ripple& ripple : m_ripples)
        ripple.y = y;
    m_box.Translate(orientation.GetX(), orientation.GetY(), orientation.GetZ());
    m_boundingSphere = m_box.GetBoundingSphere();
    m_orientation.SetVertex(m_boundingSphere.GetCentre());
}

void Water::OnRoomEntry()
{
    m_ripplingObjects.clear();
    // The slots are reset, not removed, so their number stays as Load set it.
    for (Ripple& ripple : m_ripples)
        ripple = Ripple();
}

bool Water::Save(File* file)
{
    // Minimum before maximum for x, y and z in turn, the order in which Load reads them. The
    // ripple settings come from the configuration and are not written.
    return file->WriteComment("// Bounding box") && file->WriteFloat(m_box.GetXMin()) &&
           file->WriteFloat(m_box.GetXMax()) && file->WriteFloat(m_box.GetYMin()) &&
           file->WriteFloat(m_box.GetYMax()) && file->WriteFloat(m_box.GetZMin()) && file->WriteFloat(m_box.GetZMax());
}

void Water::Draw()
{
    // A box without height draws nothing, and its ripples and splash do not advance either.
    if (!(m_box.GetYMin() < m_box.GetYMax()))
        return;
    SingleEngine* engine = Engine();
    const float dt = engine->GetDeltaTime();
    engine->PushColour(1.0f, 1.0f, 1.0f, 0.7f);
    if (m_surfaceTexture)
        m_surfaceTexture->Bind();
    m_surfaceScroll.Set();

    m_bobAngle += dt;
    TovuGL::PushMatrix();
    // The sine moves the picture by at most 0.25 up or down while m_box stays still for the
    // collision tests. Ripples and splash are drawn under the same matrix and so ride along.
    TovuGL::Translate(0.0f, kBobHeight * std::sin(m_bobAngle), 0.0f);

    const float y = m_box.GetYMax();
    const float x0 = m_box.GetXMin(), x1 = m_box.GetXMax();
    const float z0 = m_box.GetZMin(), z1 = m_box.GetZMax();
    // The texture coordinates run from 0 to 4 along both sides whatever the box measures, so a
    // larger box stretches the texture.
    const TovuGL::Vert surface[4] = {
        TovuGL::Vert(x1, y, z1, 0, 0, 0, 1, 0),
        TovuGL::Vert(x1, y, z0, 4, 0, 0, 1, 0),
        TovuGL::Vert(x0, y, z0, 4, 4, 0, 1, 0),
        TovuGL::Vert(x0, y, z1, 0, 4, 0, 1, 0),
    };
    TovuGL::SetTextureMode(0);
    TovuGL::DrawQuad(surface);

    m_surfaceScroll.Reset();
    engine->PopColour();

    // Ripples may overlap, and without depth writes one does not cut into another.
    TovuGL::SetDepthMask(false);
    for (Ripple& ripple : m_ripples)
        DrawRipple(ripple, dt);
    TovuGL::SetDepthMask(true);

    m_splash.Draw(dt);
    TovuGL::PopMatrix();
}

void Water::DrawRipple(Ripple& ripple, float dt)
{
    if (!ripple.active)
        return;
    ripple.size += dt * s_rippleExpansionSpeed;
    if (ripple.size > s_maxRippleSize) {
        ripple = Ripple();
        return;
    }
    if (s_rippleTexture)
        s_rippleTexture->Bind();
    SingleEngine* engine = Engine();
    // The ripple fades as it grows: at size 2 of 5 its alpha is 0.6, and it reaches 0 at the size
    // beyond which the slot is freed.
    engine->PushColour(1.0f, 1.0f, 1.0f, 1.0f - ripple.size / s_maxRippleSize);
    const float s = ripple.size;
    // Lifted a little, so that ripple and surface do not compete at the same depth.
    const float y = ripple.y + 0.01f;
    const TovuGL::Vert quad[4] = {
        TovuGL::Vert(ripple.x + s, y, ripple.z + s, 0, 0, 0, 1, 0),
        TovuGL::Vert(ripple.x + s, y, ripple.z - s, 1, 0, 0, 1, 0),
        TovuGL::Vert(ripple.x - s, y, ripple.z - s, 1, 1, 0, 1, 0),
        TovuGL::Vert(ripple.x - s, y, ripple.z + s, 0, 1, 0, 1, 0),
    };
    TovuGL::SetTextureMode(0);
    TovuGL::DrawQuad(quad);
    engine->PopColour();
}

}
