#include "zoo/blocks/PetBlock.h"

#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/render/TovuGL.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/solids/SolidComponent.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"
#include "engine/core/SingleEngine.h"
#include "zoo/commands/PositionCommand.h"
#include "zoo/blocks/BlockController.h"
#include "zoo/blocks/BoxMap.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"

namespace Tovu {

namespace {

constexpr int kNearMenuTutorialFlag = 7;
constexpr int kStripesTutorialFlag = 10;
// The base shadow gathers its floors from this far above to this far below.
constexpr float kShadowAbove = 0.2f;
constexpr float kShadowBelow = 2.0f;
constexpr float kBlockedBrightness = 0.5f;
constexpr float kFreeBrightness = 1.0f;

}

std::string BlockNameOfSolid(const std::string& solidName)
{
    static const struct {
        const char* solid;
        const char* name;
    } kNames[] = {
        {"block-crate.comp", "wooden crate"},
        {"block-stone.comp", "stone block"},
    };
    for (const auto& entry : kNames) {
        if (solidName == entry.solid)
            return Localise(entry.name);
    }
    // Another model: its file name without the "block-" in front and the
    // extension, a space for each dash ("block-red-brick.comp": "red brick").
    std::string name = solidName.substr(0, solidName.rfind('.'));
    const std::string prefix = "block-";
    if (name.compare(0, prefix.size(), prefix) == 0 && name.size() > prefix.size())
        name.erase(0, prefix.size());
    for (char& c : name) {
        if (c == '-' || c == '_')
            c = ' ';
    }
    return name.empty() ? Localise("block") : name;
}

PetBlock::PetBlock()
{
    SetDrawLast(false);
    SetDrawFirst(true);
    SetController(SharedPtr<Controller>(new BlockController));
    m_stripes.SetBlock(this);
}

PetBlock::~PetBlock() = default;

void PetBlock::SetMoved()
{
    m_isMoved = true;
}

BoundingBox PetBlock::GetMapBox()
{
    return m_collisionVolume.GetBox();
}

Orientation PetBlock::GetLandingOrientation() const
{
    Orientation landing = m_orientation;
    SnapOrientation(landing);
    landing.SetVertex(VertexBase(landing.GetX(), kRestHeight, landing.GetZ()));
    return landing;
}

void PetBlock::RefreshLandingBox()
{
    m_landingVolume.Clear();
    SolidComponent* volume = m_collisionSolid ? m_collisionSolid.GetPtr() : m_solid.GetPtr();
    if (volume)
        GatherPlacedCollisionPolys(*volume, GetLandingOrientation(), m_landingVolume);
    m_landingBox = m_landingVolume.GetBox();
}

bool PetBlock::IsLandingBlocked()
{
    RefreshLandingBox();
    const BoxMap* map = GetBoxMapOf(this);
    return map && map->IntersectsOtherThan(m_landingBox, GetId());
}

std::string PetBlock::GetActivationType()
{
    return m_solid ? m_solid->GetName() : std::string();
}

bool PetBlock::Load(File* file)
{
    if (!LoadBlock(file))
        return false;
    // The kinds of block name themselves; a plain block is named by its
    // model, so that a crate bought in the shop is called a crate.
    if (std::string(GetTypeName()) == kTypeName)
        m_description = BlockNameOfSolid(m_solid->GetName());
    return true;
}

bool PetBlock::LoadBlock(File* file)
{
    if (!LoadOrientation(file))
        return false;
    std::string name;
    if (!file->GetDataLine(name)) {
        file->ReportError("Expected solid name");
        return false;
    }
    // Records may come from a downloaded zoo: the name may not lead out of
    // the data folder.
    if (!IsBareFileName(name)) {
        file->ReportError("Bad file name, folders are not allowed: " + name);
        return false;
    }
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(name);
    if (!solid) {
        file->ReportError("Bad solid - failed to load: " + name);
        return false;
    }
    solid->SetName(name);
    SetCollisionVolume(solid);
    CreateShadow();
    SetSolid(solid);
    SetOrientation(m_orientation);
    const float radius = solid->GetBoundingSphere().GetRadius();
    SetSpheres(radius, 0, 0, 0);
    SetShadowSize(radius);
    return true;
}

bool PetBlock::Save(File* file)
{
    if (GetState() != kStateCarried && !IsFalling())
        return PetTakeableComp::Save(file);
    if (!m_solid)
        return false;
    // A falling block is written where it comes to rest, so that the box
    // map built from the record finds it there; it is already on the grid.
    Orientation landing = m_orientation;
    if (GetState() == kStateCarried)
        landing = GetLandingOrientation();
    else
        landing.SetVertex(VertexBase(landing.GetX(), kRestHeight, landing.GetZ()));
    return landing.Save(*file) && file->WriteComment("// Solid name") && file->Write(m_solid->GetName());
}

void PetBlock::CreateShadow()
{
    VisibleGameObject::CreateShadow();
    if (BasicShadow* shadow = dynamic_cast<BasicShadow*>(m_shadow.GetPtr()))
        shadow->SetHeightRange(kShadowAbove, kShadowBelow);
}

void PetBlock::RefreshHeights()
{
    const int state = GetState();
    if (state == kStateCarried) {
        FreeMovingGameObject::RefreshHeights();
        return;
    }
    if (m_isHeightsRefreshWanted || state == kStateDropped)
        PetTakeable::RefreshHeights();
}

void PetBlock::RecalcCollisionVolume()
{
    if (GetState() != kStateDropped) {
        PetTakeableComp::RecalcCollisionVolume();
        return;
    }
    // The box is changed in place: a resting block recalculates every frame.
    BoxMap* map = GetOrCreateRoomBoxMap(GetLevel(), GetRoomId());
    PetTakeableComp::RecalcCollisionVolume();
    if (map)
        map->SetBox(GetMapBox(), GetId());
}

void PetBlock::DrawShadow()
{
    if (GetState() != kStateCarried) {
        PetTakeableComp::DrawShadow();
        return;
    }
    const bool isBlocked = IsLandingBlocked();
    m_stripes.Invalidate();
    m_stripesBrightness = isBlocked ? kBlockedBrightness : kFreeBrightness;
    if (!m_isStripesTextureMissing) {
        Texture* texture = Singleton<SingleTextureServer>::Instance()->Get(kStripesTexture, "");
        if (texture)
            texture->CreateBinding(0);
        else
            m_isStripesTextureMissing = true;
        m_stripes.SetTexture(texture);
    }
    const float b = m_stripesBrightness;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PushColour(b, b, b, b);
    TovuGL::PushMatrix();
    m_stripesScroll.Set();
    m_stripes.Draw(m_orientation.GetX(), m_orientation.GetY(), m_orientation.GetZ(), kStripesSize, *GetHeights());
    m_stripesScroll.Reset();
    TovuGL::PopMatrix();
    engine->PopColour();
}

void PetBlock::OnPickedUp()
{
    if (BoxMap* map = GetBoxMapOf(this))
        map->RemoveBox(GetId());
    m_isStripesTextureMissing = false;
    Singleton<Tutorial>::Instance()->ShowOnce(
        Localise("When you pick something up, the black and white stripes on the ground show you where it will go "
                 "when you drop it."),
        kStripesTutorialFlag);
}

void PetBlock::Drop()
{
    // Worked out here, at the height the block will rest at: the preview may
    // not have run since the pick-up, and a keeper standing on a block would
    // otherwise test a box that only touches the one below.
    if (IsLandingBlocked())
        return;
    Orientation snapped = m_orientation;
    SnapOrientation(snapped);
    SetOrientation(snapped);
    PetTakeableComp::Drop();
    m_isMoved = true;
}

void PetBlock::ShowNearMenu()
{
    if (!IsTypeActivated(GetActivationType()))
        return;
    Singleton<Tutorial>::Instance()->ShowOnce(Localise("You can pick this up and carry it, or position it exactly."),
                                              kNearMenuTutorialFlag);
    ShowPickUpAndPosition();
}

void PetBlock::ShowPickUpAndPosition()
{
    Hud* hud = Singleton<Hud>::Instance();
    hud->HideAll();
    hud->SetButton(0, GetPickUpText(), SharedPtr<PetCommand>(new ActionCommand));
    hud->SetButton(1, Localise("position"), SharedPtr<PetCommand>(new PositionCommand(this)));
}

void PetBlock::OnStopFalling()
{
    TellRoomChanged();
}

}
