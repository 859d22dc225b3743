/*
 * Takes a fruit through a cycle of states: on the tree, dropped, carried, eaten, hidden and back
 * on the tree. SetState does the work that belongs to entering a state, Update changes the growth
 * on the tree and after a meal, and the base class supplies the rest. The timed steps are delayed
 * messages that carry the number of the state to come. m_isFallPending is set when the tree is
 * shaken and cleared when the fruit hangs at its home again.
 */
#include "zoo/food/PetFood.h"

#include "foundation/core/CastByType.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/render/TovuGL.h"
#include "foundation/sound/SingleSoundFxManager.h"
#include "scene/solids/SolidComponent.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"
#include "world/levels/Level.h"
#include "zoo/hud/Hud.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/PetRoomIndex.h"
#include "zoo/player/PetPlayer.h"

namespace Tovu {

namespace {

// Player statistics counter of the fruit eaten.
constexpr int kStatFruitEaten = 2;
// Both delays count from the meal: the fruit is hidden after 1 second and back on its tree 4
// seconds later.
constexpr float kGoneDelay = 1.0f;
constexpr float kRegrowDelay = 5.0f;
// The toss of a dropped fruit (fall speeds count downwards) and the step its
// carrier takes.
constexpr float kDropToss = -1.0f;
constexpr float kCarrierStep = 1.0f;
constexpr float kCarrierStop = -1.0f;

float Config(const char* key)
{
    return Engine()->GetConfigFloat(key);
}

// The setting is read at the first call and kept, so a later change of the config has no effect
// while the program runs.
float GrowSpeed()
{
    static const float s_speed = Config("fruit-grow-speed");
    return s_speed;
}

}

PetFood::PetFood()
{
    SetBounceFactor(Config("food-bounce"));
    SetDrawFirst(true);
    m_description = Localise("food");
    m_sellPrice = TruncateToInt(Config("sell-food"));
}

PetFood::~PetFood() = default;

void PetFood::SetHome(const Orientation& home, int roomId)
{
    m_home = home;
    m_homeRoom = roomId;
}

const std::string& PetFood::GetFoodType() const
{
    // The result is a reference, so the answer for a fruit without a solid must outlive the call.
    static const std::string s_none;
    return m_solid ? m_solid->GetName() : s_none;
}

void PetFood::SetState(int state)
{
    if (state == kStateOnTree) {
        m_isFallPending = false;
        SetOrientation(m_home);
        // A fruit can be carried off and eaten in another room, so going home may also mean
        // changing rooms.
        if (GetRoomId() != m_homeRoom)
            Engine()->SetGameObjectRoom(GetId(), m_homeRoom);
        if (!IsDemoMode())
            SingleSoundFxManager::Instance()->PlayWav("whistleup.wav", 1.0f);
    } else if (state == kStateEaten) {
        // A fruit shaken down before it was fully grown is set to full size here, so that the
        // shrinking always counts down from 1.
        m_growth = 1.0f;
    } else if (state == 0) {
        Drop();
    }
    // The base class hears of the requested state last, after the work above. For state 0 it has
    // by then already been called once, with kStateDropped, from Drop.
    PetTakeableComp::SetState(state);
}

void PetFood::Update()
{
    const float dt = Engine()->GetDeltaTime();
    const int state = GetState();
    if (state == kStateOnTree) {
        m_growth += dt * GrowSpeed();
        if (m_growth > 1.0f)
            m_growth = 1.0f;
        // Leaving here skips the base class's update, so whatever motion that applies does not
        // reach a hanging fruit.
        return;
    }
    if (state == kStateEaten) {
        // At a speed of 0.5 the fruit is down to half size when it is hidden a second later. It
        // then grows back from that 0.5, since hanging it on the tree leaves m_growth alone.
        m_growth -= dt * GrowSpeed();
        if (m_growth < 0)
            m_growth = 0;
    }
    PetTakeableComp::Update();
}

void PetFood::Draw()
{
    if (!m_solid)
        return;
    TovuGL::PushMatrix();
    m_orientation.Draw();
    if (m_growth < 1.0f)
        TovuGL::Scale(m_growth, m_growth, m_growth);
    m_solid->Draw();
    TovuGL::PopMatrix();
}

HeightWallSet* PetFood::GetCollisionVolume()
{
    if (GetState() == kStateOnTree)
        return nullptr;
    return PetTakeableComp::GetCollisionVolume();
}

void PetFood::RefreshHeights()
{
    // The free-moving object's gathering (the level's current room), with
    // the touching objects found through the room index rather than a walk
    // over the whole room.
    Level* level = GetLevel();
    if (!level)
        return;
    RecalcCollisionVolume();
    VisibleGameObject::RefreshHeights();
    // The sum starts over from the surroundings at each refresh, so volumes of objects that have
    // moved away do not pile up. m_heights itself stays without the objects' volumes.
    m_allHeights = m_heights;
    const BoundingSphere* mine = GetCollisionSphere();
    // Without a sphere there is nothing to search with; this return also skips FallWhenUnheld, so
    // the fruit is not set falling either.
    if (!mine)
        return;
    for (GameObject* object : PetRoomIndex::FindObjectsMeeting(level->GetId(), level->GetRoomId(), *mine)) {
        if (object == this)
            continue;
        VisibleGameObject* other = CastByType<VisibleGameObject>(object);
        if (!other)
            continue;
        const int state = other->GetState();
        if (state == kStateDying || state == kStateNoCollision || state == kStateHidden)
            continue;
        if (const HeightWallSet* volume = other->GetCollisionVolume())
            m_allHeights.Add(*volume);
    }
    FallWhenUnheld();
}

void PetFood::OnRoomEntry()
{
    m_dropTimer = 0;
    // This drops a refresh asked for earlier, as Drop does; the base class's version of this
    // method is not called.
    m_isHeightsRefreshWanted = false;
}

void PetFood::OnPlayerCollision(CharacterGameObject* player)
{
    const int state = GetState();
    if (state == kStateEaten || state == kStateHidden)
        return;
    PetTakeableComp::OnPlayerCollision(player);
}

std::string PetFood::GetActionText()
{
    if (GetState() == kStateCarried)
        return Localise("$$$61");
    // The flag stays set after the fall, until the fruit is back on its tree. The pick-up text
    // therefore serves both a fruit about to fall and one already down.
    if (m_isFallPending)
        return GetPickUpText();
    return Localise("$$$62");
}

bool PetFood::DoTouchAction(PetPlayer* player)
{
    if (!player)
        return false;
    if (GetState() != kStateOnTree) {
        player->SetCarried(this);
        return true;
    }
    m_isFallPending = true;
    static const float s_fallDelay = Config("pet-food-fall-delay");
    // The fruit stays in its tree state for now. The message carries state 0, and SetState answers
    // that number by calling Drop.
    Engine()->SendGameMessage(SharedPtr<Message>(new Message("food-fall-down", s_fallDelay, GetId(), GetId(), 0)));
    player->SetAnimJump();
    // Taken again, so that the near menu now offers to pick the fruit up.
    // Held: the keeper's reference may be one of the fruit's last.
    const SharedPtr<GameObject> kept(this);
    player->ForgetObject(this);
    player->SetObjectAtHand(this);
    return true;
}

bool PetFood::DoCarriedAction()
{
    PetPlayer* carrier = dynamic_cast<PetPlayer*>(m_carrier);
    // A falling carrier keeps the fruit, and false tells the caller that nothing was done. Without
    // a PetPlayer as carrier, the room is still told about the food.
    if (carrier && carrier->IsFalling())
        return false;
    if (carrier)
        carrier->DropCarried();
    TellRoomFoodPlaced(this);
    return true;
}

void PetFood::Drop()
{
    TellRoomFoodPlaced(this);
    m_isHeightsRefreshWanted = true;
    PetTakeableComp::SetState(kStateDropped);
    SetFalling(false);
    SetFalling(true);
    // The toss is set after both SetFalling calls, so it is the speed the fall begins with,
    // whatever they do to it.
    SetVerticalVel(kDropToss);
    // The link between fruit and keeper is undone on both sides, and m_carrier has to be read
    // before SetCarrier clears it. A fruit that no keeper carries skips this block.
    if (PetPlayer* carrier = dynamic_cast<PetPlayer*>(m_carrier)) {
        carrier->SetCarried(nullptr);
        carrier->SetForwardVel(kCarrierStep);
        carrier->SetAcceleration(kCarrierStop);
    }
    SetCarrier(nullptr);
}

void PetFood::BeEaten(GameObject* eater)
{
    SingleSoundFxManager::Instance()->PlayWav("burp.wav", 1.0f);
    SetState(kStateEaten);
    const int eaterId = eater ? eater->GetId() : 0;
    Engine()->SendGameMessage(SharedPtr<Message>(new Message("eaten-die", kGoneDelay, eaterId, GetId(), kStateHidden)));
    Engine()->SendGameMessage(
        SharedPtr<Message>(new Message("pet-food-regen", kRegrowDelay, eaterId, GetId(), kStateOnTree)));
    IncPlayerStat(kStatFruitEaten);
    PetPlayer* player = GetPetPlayer();
    // The buttons on show belong to the object at hand; hiding them keeps the player from acting
    // on a fruit that has just been eaten.
    if (player && player->GetObjectAtHand() == this)
        Singleton<Hud>::Instance()->HideAll();
}

}
