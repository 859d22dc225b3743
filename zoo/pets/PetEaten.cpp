// A pet eaten by a dinosaur, and the herbivore and carnivore counts its
// hatching and its end change.
#include "zoo/pets/Pet.h"

#include "foundation/core/CastByType.h"
#include "foundation/files/Localise.h"
#include "engine/core/GameConfig.h"
#include "engine/messages/Message.h"
#include "world/levels/Level.h"
#include "zoo/blocks/Grave.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/PetInternals.h"
#include "zoo/player/PetPlayer.h"

#include <cstdlib>

namespace Tovu {

namespace {

using PetInternals::Config;
using PetInternals::PlayEffect;

// What the tutorial box says when a pet has been eaten, by the herbivores
// left, the eater's count of pets eaten and the count eaten by all.
std::string EatenText(int herbivoresLeft, int eaterCount, int allCount, bool* isGameOver)
{
    *isGameOver = herbivoresLeft <= 0;
    if (herbivoresLeft >= 2) {
        if (eaterCount > 1) {
            std::string text = Localise("That dinosaur just ate another pet!");
            if (eaterCount > 2)
                text += Localise(" Do something to save your pets!");
            return text + "*";
        }
        if (allCount > 1)
            return Localise("Another one of your pets just got eaten!*");
        return Localise("A dinosaur just ate one of your pets!*");
    }
    if (herbivoresLeft == 1) {
        if (eaterCount > 1)
            return Localise("That dinosaur just ate another pet! Now you only have one pet left!*");
        if (allCount > 1)
            return Localise("Another one of your pets just got eaten! Now you only have one pet left!*");
        return Localise("Oh no! A dinosaur just ate one of your pets! Now you only have one pet left!*");
    }
    if (allCount > 1)
        return Localise("Your last pet got eaten!@I don't think you are very good at looking after your "
                        "pets!*@I'm sure you will improve though..*");
    return Localise("Your pet got eaten!@I don't think you are very good at looking after your pets!*@I'm "
                    "sure you will improve though..*");
}

}

int Pet::s_herbivores = 0;
std::vector<SharedPtr<Pet>> Pet::s_fleeList;
int Pet::s_carnivores = 0;
int Pet::s_eatenByDinos = 0;
unsigned Pet::s_countGeneration = 0;

void Pet::EnterCount()
{
    // Counted once, on the first stage past the egg.
    if (m_counted != Counted::kNone)
        return;
    m_counted = m_isCarnivore ? Counted::kCarnivore : Counted::kHerbivore;
    m_countedGeneration = s_countGeneration;
    if (m_isCarnivore)
        ++s_carnivores;
    else
        ++s_herbivores;
}

void Pet::LeaveCount()
{
    if (m_countedGeneration == s_countGeneration) {
        if (m_counted == Counted::kCarnivore)
            --s_carnivores;
        else if (m_counted == Counted::kHerbivore)
            --s_herbivores;
    }
    m_counted = Counted::kNone;
}

void Pet::ResetCounters()
{
    s_herbivores = 0;
    s_carnivores = 0;
    s_eatenByDinos = 0;
    ++s_countGeneration;
}

void Pet::BeEaten(GameObject* eater)
{
    PetPlayer* player = GetPetPlayer();
    if (player && player->GetObjectAtHand() == this)
        Singleton<Hud>::Instance()->HideAll();
    IncPlayerStat(kStatPetsEaten);
    // Only a pet that was counted when it hatched is taken off the count.
    LeaveCount();
    PlayEffect("crunch.wav");
    PlayEffect("lusk-churchbell1.wav");
    Pet* eaterPet = dynamic_cast<Pet*>(eater);
    SwitchBehaviour("pet-ai-eaten", eater);
    PlayAnim("eaten");
    m_eatenById = eater ? eater->GetId() : 0;
    SetState(kStateBeingEaten);
    SetAcceleration(0);
    SetForwardVel(0);
    MakeHerbivoresFlee(eater);
    static const float s_eatenTime = Config("pet-eaten-time");
    Engine()->SendGameMessage(SharedPtr<Message>(
        new Message("eaten-die", s_eatenTime, eater ? eater->GetId() : 0, GetId(), kStateHidden)));
    Orientation grave = m_orientation;
    grave.SetYRot(0);
    MakeGrave(GetLevel(), GetRoomId(), grave, GetGraveText());

    bool isGameOver = false;
    const std::string text =
        EatenText(s_herbivores, eaterPet ? eaterPet->GetPetsEaten() : 0, s_eatenByDinos, &isGameOver);
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    if (isGameOver)
        tutorial->Clear();
    tutorial->Show(text);
    if (isGameOver) {
        tutorial->StartHold();
        Engine()->ChangeState(kGameOverStateName, 0);
    }
    // Neither at hand nor carried any more, so that the action key cannot
    // bring an eaten pet back.
    if (PetPlayer* keeper = GetPetPlayer())
        keeper->ForgetObject(this);
}

std::string Pet::GetGraveText()
{
    static const char* const kOpenings[] = {"In memory of your ", "RIP "};
    static const char* const kEndings[] = {"Brutally eaten by a dinosaur", "Senselessly slaughtered by a dinosaur",
                                           "Savagely butchered by a dinosaur"};
    const std::string opening = Localise(kOpenings[std::rand() % 2]);
    const std::string ending = Localise(kEndings[std::rand() % 3]);
    return opening + m_species + Localise(" - ") + ending;
}

void Pet::MakeHerbivoresFlee(GameObject* object)
{
    Level* level = GetLevel();
    if (!level)
        return;
    // The room's pets, held and in id order, gathered before any is told:
    // a switch may take an object out of the room. Only pets are told, so
    // only pets are held. Whether a pet flees is asked as its turn comes,
    // after those before it have switched. The list is borrowed from
    // s_fleeList and keeps its room; a call from inside a switch starts its
    // own.
    std::vector<SharedPtr<Pet>> pets;
    pets.swap(s_fleeList);
    for (const auto& entry : Engine()->GetGameObjectsInRoom(level->GetId(), GetRoomId())) {
        if (Pet* pet = CastByType<Pet>(entry.second.GetPtr()))
            pets.emplace_back(pet);
    }
    for (const SharedPtr<Pet>& pet : pets) {
        if (pet->GetStage() > 0 && !pet->IsCarnivore())
            pet->SwitchBehaviourTo(pet->m_fleeBehaviour, object);
    }
    pets.clear();
    if (pets.capacity() > s_fleeList.capacity())
        pets.swap(s_fleeList);
}

}
