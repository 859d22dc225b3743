// A pet's growing: its stages, size, hatching, meals and what it needs to lay
// an egg.
#include "zoo/pets/Pet.h"

#include "foundation/files/Localise.h"
#include "foundation/math/Matrix.h"
#include "scene/characters/Character.h"
#include "engine/core/GameConfig.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/PetInternals.h"
#include "zoo/pets/PetStats.h"

#include <algorithm>
#include <cstdio>

namespace Tovu {

namespace {

using PetInternals::Config;
using PetInternals::PlayEffect;

// Seconds at a stage before a fed pet may lay an egg.
constexpr float kLayEggStageTime = 120;
constexpr int kEatTutorialFlag = 4;

}

float Pet::GetMaxSize()
{
    static const float s_maxSize = Config("pet-max-size");
    return s_maxSize;
}

// Both conditions must hold: food reaching the configured amount counts, but the time at the stage
// must be strictly over 120 seconds. A pet without statistics cannot lay. The configured amount is
// read once, at the first call, and kept.
bool Pet::CanLayEgg() const
{
    static const float s_eatenToLay = Config("eaten-to-lay-egg");
    return m_stats && m_stats->foodCount >= s_eatenToLay && m_timeAtStage > kLayEggStageTime;
}

// Clears both things CanLayEgg asks for, so the pet must eat and wait again, whereas PutOffLaying
// restarts the wait alone.
void Pet::ResetLayingState()
{
    m_timeAtStage = 0;
    if (m_stats)
        m_stats->foodCount = 0;
}

bool Pet::SetStage(int stage)
{
    // Stage numbers come from level records, which may be downloaded.
    if (stage < 0 || stage >= GetNumStages())
        return false;
    m_stage = stage;
    // Each change of stage restarts the wait that CanLayEgg measures.
    m_timeAtStage = 0;
    ClearCharacters();
    const PetStage& meshes = *m_stages[stage];
    for (int i = 0; i < meshes.GetNumMeshes(); ++i)
        AddCharacter(meshes.GetMesh(i));
    // A hop: forward and up.
    SetFalling(false);
    SetForwardVel(5);
    SetFalling(true);
    SetVerticalVel(-2);
    // Any stage past the egg decides at once, while later stages leave the counts alone, since
    // EnterCount acts only on a pet not yet counted.
    if (stage > 0) {
        Decide();
        EnterCount();
    }
    return true;
}

// At the last stage this does nothing.
void Pet::NextStage()
{
    if (m_stage + 1 < GetNumStages())
        SetStage(m_stage + 1);
}

bool Pet::SetSize(float size)
{
    // The ratio to the old size scales the sphere and the shadow.
    if (!(size > 0) || size > GetMaxSize() || size == m_size)
        return false;
    // Worked out before m_size is overwritten: growing from 0.5 to 0.6 gives 1.2, and radius and
    // shadow each grow by that factor. The old size is never 0, because it starts at 1 and sizes
    // of 0 or less are refused.
    const float ratio = size / m_size;
    m_size = size;
    m_sphereRadius *= ratio;
    RecalcTransform(IdentityMatrix());
    RecalcCollisionVolume();
    m_shadowSize *= ratio;
    return true;
}

void Pet::Hatch()
{
    NextStage();
    // NextStage has already decided through SetStage when there was a stage to go to; this leaves
    // a further decision pending with a delay of 2.
    ReDecide(2.0f);
    static const float s_hatchSize = Config("pet-hatch-size");
    SetSize(s_hatchSize);
    m_stars.Reset(GetPosition());
    PlayEffect("crunch.wav");
    PlayEffect("rubber_ducky.wav");
    m_isEgg = false;
    IncPlayerStat(kStatEggsHatched);
}

void Pet::Eat(GameObject* food)
{
    // BeEaten sets the being-eaten state, so a second dinosaur reaching the same pet gets no meal
    // from it.
    if (!food || food->GetState() == kStateBeingEaten || food->GetState() == kStateHidden)
        return;
    SetAcceleration(0);
    SetForwardVel(0);
    // Raised before BeEaten below, which picks its tutorial text from both counts: at a dinosaur's
    // first meal it must already read 1.
    if (m_isCarnivore) {
        ++m_petsEaten;
        ++s_eatenByDinos;
    }
    if (PetTakeable* takeable = dynamic_cast<PetTakeable*>(food))
        takeable->BeEaten(this);
    else
        food->SetState(kStateHidden);
    PlayAnim("eat");
    Singleton<Tutorial>::Instance()->ShowOnce(Localise("As you feed your pets they will grow bigger."),
                                              kEatTutorialFlag);
    if (!m_stats)
        m_stats = SharedPtr<PetStats>(new PetStats);
    m_stats->foodCount += 1;
    m_stats->timeSinceLastMeal = 0;
    static const float s_increase = Config("pet-size-increase");
    // Float steps of 0.1 from 0.5 end a hair above 1.2, which SetSize
    // refuses: the last meal grows the pet to the maximum exactly.
    if (m_size < GetMaxSize())
        SetSize(std::min(m_size + s_increase, GetMaxSize()));
    // Printed with six decimals, so three meals name the pet "eaten: 3.000000".
    char count[64];
    std::snprintf(count, sizeof count, "%f", m_stats->foodCount);
    SetName(std::string("eaten: ") + count);
}

std::string Pet::GetInfoText()
{
    if (m_isEgg)
        return Localise("An egg.. I wonder what kind of pet will hatch from it ?");
    // The share of full size picks the sentence: 0.9 of a maximum of 1.2 is 0.75, "quite big".
    const float r = m_size / GetMaxSize();
    std::string text = Localise("A ") + m_species + "$";
    if (r > 0.99f)
        text += Localise("This pet is fully grown.$Fully grown pets can lay eggs!");
    else if (r > 0.9f)
        text += Localise("This pet is nearly fully grown!");
    else if (r > 0.7f)
        text += Localise("This pet is quite big!");
    else if (r > 0.5f)
        text += Localise("This pet is still quite small.");
    else
        text += Localise("This pet is just a baby!");
    // Only a fully grown pet's text goes on to egg laying.
    if (r <= 0.99f)
        return text;
    static const float s_eatenToLay = Config("eaten-to-lay-egg");
    // No statistics counts as no food. With 10 meals needed, 7 eaten give 0.7, "needs more food".
    const float f = (m_stats ? m_stats->foodCount : 0) / s_eatenToLay;
    text += "@";
    if (f > 0.99f)
        text += Localise("In fact, this pet is ready to lay an egg right now! It could happen at any time!");
    else if (f > 0.8f)
        text += Localise("With a bit more food, this pet will lay an egg!");
    else if (f > 0.6f)
        text += Localise("This pet needs more food to lay an egg. You can't lay an egg on an empty stomach!");
    else
        text += Localise("This pet needs a lot more food to lay an egg though.");
    return text;
}

}
