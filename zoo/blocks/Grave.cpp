#include "zoo/blocks/Grave.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "scene/solids/SolidComponent.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/LevelWorkers.h"
#include "zoo/commands/ReadGraveCommand.h"
#include "zoo/blocks/BoxMap.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"

#include <cstdlib>

namespace Tovu {

namespace {

constexpr int kNearMenuTutorialFlag = 13;
const char* const kGraveSolids[] = {"grave1.comp", "grave2.comp"};

// The index of the solid the next grave takes: the first at random, then
// the two in turn.
int NextGraveSolid()
{
    static int s_next = std::rand() % 2;
    const int chosen = s_next;
    s_next = 1 - s_next;
    return chosen;
}

}

Grave::Grave()
{
    static const int s_sellPrice = TruncateToInt(Engine()->GetConfigFloat("sell-grave"));
    m_description = Localise("grave");
    m_sellPrice = s_sellPrice;
    ActivateType(kTypeName);
}

Grave::~Grave() = default;

bool Grave::Load(File* file)
{
    if (!LoadBlock(file))
        return false;
    if (!file->GetDataLine(m_text)) {
        file->ReportError("Expected grave text");
        return false;
    }
    return true;
}

bool Grave::Save(File* file)
{
    return PetBlock::Save(file) && file->WriteComment("// Grave text") && file->Write(m_text);
}

void Grave::Draw()
{
    static const float s_riseVel = Engine()->GetConfigFloat("grave-rise-vel");
    if (m_riseOffset < 0) {
        m_riseOffset += Engine()->GetDeltaTime() * s_riseVel;
        if (m_riseOffset > 0)
            m_riseOffset = 0;
    }
    if (GetState() == kStateCarried || !(m_riseOffset < 0)) {
        PetBlock::Draw();
        return;
    }
    TovuGL::PushMatrix();
    TovuGL::Translate(0, m_riseOffset, 0);
    PetBlock::Draw();
    TovuGL::PopMatrix();
}

void Grave::ShowNearMenu()
{
    Singleton<Tutorial>::Instance()->ShowOnce(
        Localise("You can pick up this grave stone, or position it exactly. Also you can read the inscription."),
        kNearMenuTutorialFlag);
    ShowPickUpAndPosition();
    Singleton<Hud>::Instance()->SetButton(2, Localise("read"), SharedPtr<PetCommand>(new ReadGraveCommand(this, m_text)));
}

bool MakeGrave(Level* level, int roomId, const Orientation& orientation, const std::string& text)
{
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    if (!level) {
        level = server->GetLevel().GetPtr();
        roomId = level ? level->GetRoomId() : -1;
    }
    if (!level)
        return false;
    static const int s_lower = TruncateToInt(Engine()->GetConfigFloat("lower-grave"));
    static const int s_upper = TruncateToInt(Engine()->GetConfigFloat("upper-grave"));
    const int id = FindFreeGameObjectId(s_lower, s_upper);
    if (id == 0) {
        // Id 0 would replace an object of the same plight.
        Engine()->ReportError("No free game object id for a grave.");
        return false;
    }
    const char* const solidName = kGraveSolids[NextGraveSolid()];
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(solidName);
    if (!solid)
        return false;
    solid->SetName(solidName);

    Grave* grave = new Grave;
    SharedPtr<GameObject> held(grave);
    grave->SetId(id);
    grave->SetRoomId(roomId);
    grave->SetRiseOffset(Grave::kStartDepth);
    grave->SetText(text);
    grave->SetCollisionVolume(solid);
    grave->SetSolid(solid);
    // Made where the pet was, on the ground that every block rests on
    // (the pet may have stood on a block or been in mid-hop): the box that
    // goes into the room's map below is then the one the stone keeps.
    Orientation onGround = orientation;
    onGround.SetVertex(VertexBase(orientation.GetX(), PetBlock::kRestHeight, orientation.GetZ()));
    grave->SetOrientation(onGround);
    const float radius = solid->GetBoundingSphere().GetRadius();
    grave->SetSpheres(radius, 0, 0, 0);
    grave->SetShadowSize(radius);
    grave->CreateShadow();

    SharedPtr<LevelWorkerGameObjects> worker(new LevelWorkerGameObjects);
    worker->SetGameObject(held);
    worker->SetRoomId(roomId);
    const SharedPtr<LevelFactorySimple> factory = server->GetLevelFactory();
    if (factory && factory->GetLevel().GetPtr() == level)
        factory->AddWorker(worker, true);
    else
        // A level that no factory builds has no save to go into.
        worker->AddToLevel(level, nullptr);
    if (Engine()->GetGameObject(id).GetPtr() != grave)
        return false;
    // A new stone stands in the way of blocks at once, not only after the
    // next load has rebuilt the box maps.
    if (BoxMap* map = GetOrCreateRoomBoxMap(level, roomId))
        map->AddBox(grave->GetMapBox(), id);
    return true;
}

}
