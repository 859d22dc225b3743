/*
 * Shows what a task has to say: a tutorial text, a bubble over the setter with a small turning
 * model of the wanted thing, a burst of hearts, or nothing. CreateTaskMessage reads the type
 * number and makes the matching message, whose Load reads the rest; Save writes the number again
 * in front. The task calls Show on every draw, so the messages keep their own state between calls:
 * a shown flag, a found target or a running effect. The setter is looked up by id through the task
 * each time it is needed.
 */
#include "gameflow/tasks/TaskMessage.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/leaves/BillBoard.h"
#include "scene/solids/SolidComponent.h"
#include "world/effects/ExplosionEffect.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/food/PetFood.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/takeables/PetTakeable.h"
#include "zoo/takeables/PetTakeableComp.h"
#include "gameflow/tasks/Task.h"

#include <cstdlib>
#include <string>

namespace Tovu {

namespace {

// While this is null, player 0's camera is asked; a query that has been set replaces that test
// entirely.
TopViewQuery s_topViewQuery = nullptr;
// Set while a bubble's model draws itself. A task file may name a task as
// the thing shown (its own, or one whose bubble shows this one's task),
// which would draw bubbles inside bubbles without end; inside a model no
// bubble is drawn.
bool s_isDrawingModel = false;

bool IsTopView()
{
    if (s_topViewQuery)
        return s_topViewQuery();
    const PetCamera* camera = dynamic_cast<PetCamera*>(GetPlayerCamera(0));
    return camera && camera->IsTopView();
}

int GetSetterId(const TaskMessage& message)
{
    // A message without a task gives -1, the same value as a task without a setter, so callers
    // have one case to test.
    return message.GetTask() ? message.GetTask()->GetSetterId() : -1;
}

// The food type of a fruit: the name of its solid ("fruit1.comp" to
// "fruit4.comp"); false for anything else and for a fruit without one.
bool GetFoodType(GameObject* object, std::string& foodType)
{
    const PetFood* food = dynamic_cast<PetFood*>(object);
    // foodType is written only on success; on false the caller's string is as it was.
    if (!food || food->GetFoodType().empty())
        return false;
    foodType = food->GetFoodType();
    return true;
}

}

void SetTopViewQuery(TopViewQuery query)
{
    s_topViewQuery = query;
}

SharedPtr<TaskMessage> CreateTaskMessage(Task* task, File* file)
{
    int type = 0;
    if (!file->GetInteger(type)) {
        file->ReportError("Expected task message type int");
        return SharedPtr<TaskMessage>();
    }
    TaskMessage* message = nullptr;
    switch (type) {
    case TaskText::kType:
        message = new TaskText;
        break;
    case TaskSpeechBubble::kType:
        message = new TaskSpeechBubble;
        break;
    case TaskParticles::kType:
        message = new TaskParticles;
        break;
    case TaskNoMessage::kType:
        message = new TaskNoMessage;
        break;
    default:
        // An unknown number gives null without a report here; the task's loader reports it.
        return SharedPtr<TaskMessage>();
    }
    // The task must be known before Show runs, since the setter is found through it.
    message->SetTask(task);
    return SharedPtr<TaskMessage>(message);
}

bool TaskText::Load(File* file)
{
    return file->GetLocalisedString(m_text);
}

bool TaskText::Save(File* file)
{
    return file->WriteInteger(kType) && file->Write(m_text);
}

void TaskText::Show()
{
    // The task draws every frame; without this flag the text would be handed to the tutorial again
    // each time.
    if (m_isShown)
        return;
    m_isShown = true;
    Singleton<Tutorial>::Instance()->Show(m_text);
}

TaskSpeechBubble::TaskSpeechBubble() = default;

TaskSpeechBubble::~TaskSpeechBubble() = default;

bool TaskSpeechBubble::Load(File* file)
{
    if (!file->GetDataLine(m_bubbleName)) {
        file->ReportError("Expected billboard file name");
        return false;
    }
    const SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(m_bubbleName);
    // The cast gives null when the file held another kind of solid as well as when nothing was
    // loaded, so one test covers both.
    m_bubble = SharedPtr<BillBoard>(dynamic_cast<BillBoard*>(solid.GetPtr()));
    if (!m_bubble) {
        file->ReportError("Failed to load speech BG");
        return false;
    }
    if (!file->GetInteger(m_finder)) {
        file->ReportError("Expected speech object function ID");
        return false;
    }
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected num args");
        return false;
    }
    // A count larger than the file ends at its first missing argument.
    for (int i = 0; i < count; ++i) {
        std::string argument;
        if (!file->GetDataLine(argument)) {
            file->ReportError("Expected function arg");
            return false;
        }
        m_arguments.push_back(argument);
    }
    return true;
}

bool TaskSpeechBubble::Save(File* file)
{
    bool isWritten = file->WriteInteger(kType) && file->Write(m_bubbleName) && file->WriteInteger(m_finder) &&
                     file->WriteInteger(static_cast<int>(m_arguments.size()));
    // The count is already written at this point. After a refused write, the remaining arguments
    // are skipped and the result stays false.
    for (const std::string& argument : m_arguments)
        isWritten = isWritten && file->Write(argument);
    return isWritten;
}

// Returns the id of the object to show, or -1. m_finder chooses how the first argument is read: 0
// takes it as the id itself, 1 as a food type and 2 as a pet species. Finders 1 and 2 take the
// first match in the order of the map they walk, and also tell a setter that is a pet what it
// wants.
int TaskSpeechBubble::FindTarget(GameObject* setter) const
{
    // Every finder reads the first argument; without one it finds nothing.
    if (m_arguments.empty())
        return -1;
    const std::string& wanted = m_arguments[0];
    Pet* setterPet = dynamic_cast<Pet*>(setter);
    switch (m_finder) {
    case 0:
        // The text "12" gives id 12. Text that does not start with a number gives 0, which counts
        // as a found id and not as -1.
        return std::atoi(wanted.c_str());
    case 1:
        // This search covers all game objects, whatever room they are in, unlike the pet search
        // below.
        for (const auto& entry : Engine()->GetGameObjects()) {
            std::string foodType;
            if (!GetFoodType(entry.second.GetPtr(), foodType) || foodType != wanted)
                continue;
            if (setterPet)
                setterPet->SetWanted(foodType);
            return entry.first;
        }
        return -1;
    case 2: {
        const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
        if (!level)
            return -1;
        // Only the current level's current room is searched, so a matching pet elsewhere is not
        // found until the player's level and room are the ones it is in.
        for (const auto& entry : Engine()->GetGameObjectsInRoom(level->GetId(), level->GetRoomId())) {
            const Pet* pet = dynamic_cast<const Pet*>(entry.second.GetPtr());
            if (!pet || pet->GetSpecies() != wanted)
                continue;
            if (setterPet)
                setterPet->SetWanted(pet->GetSpecies());
            return entry.first;
        }
        return -1;
    }
    default:
        return -1;
    }
}

void TaskSpeechBubble::Show()
{
    const int setterId = GetSetterId(*this);
    if (setterId == -1 || !m_bubble || s_isDrawingModel)
        return;
    const SharedPtr<GameObject> setter = Engine()->GetGameObject(setterId);
    PetTakeable* takeable = dynamic_cast<PetTakeable*>(setter.GetPtr());
    if (!takeable || takeable->GetState() == Pet::kStateBeingEaten || takeable->GetState() == GameObject::kStateHidden)
        return;
    // The search is repeated on each draw until something matches, for example when the right
    // fruit appears later. After that the id is kept and FindTarget is not called again.
    if (m_targetId == -1) {
        m_targetId = FindTarget(takeable);
        if (m_targetId == -1)
            return;
    }
    // This comes after the search, so a carried setter, or one seen from above, still gets its
    // target and its wanted thing; just the drawing is left out.
    if (takeable->GetCarrier() || IsTopView())
        return;
    // The thing is kept by id: once it has left the game, or when it has
    // no size to scale its model by, the bubble draws nothing at all.
    const SharedPtr<GameObject> target = Engine()->GetGameObject(m_targetId);
    const BoundingSphere* targetSphere = target ? target->GetBoundingSphere() : nullptr;
    // Written as a negated comparison so that a radius that is not a number is turned away too,
    // along with zero, before the division below.
    if (!targetSphere || !(targetSphere->GetRadius() > 0) || !takeable->GetOrientation())
        return;
    // A negative scale means it has not been read yet; the config is asked at the first bubble
    // that gets this far.
    if (m_scale < 0)
        m_scale = Engine()->GetConfigFloat("speech-bubble-scale");
    // Brings every target to the same size: with a scale of 0.5 and a radius of 2 the factor is
    // 0.25, and the model's radius becomes 2 * 0.25 = 0.5.
    const float factor = m_scale / targetSphere->GetRadius();
    // A copy is raised, so the setter itself does not move.
    Orientation above = *takeable->GetOrientation();
    above.SetVertex(above.GetVertex() + VertexBase(0, kRaise, 0));
    TovuGL::PushMatrix();
    above.Draw();
    // Bubble and model are drawn over whatever stands in front of them. The test is switched on
    // again below, and no return may come between, or the matrix and this setting would leak into
    // later drawing.
    TovuGL::Disable(TovuGL::DepthTest);
    m_bubble->Draw();
    // The angle grows with elapsed time, not with frames, and stands still while the bubble is not
    // drawn. The bubble is already drawn here, so only the model turns.
    m_spinAngle += kSpinRate * Engine()->GetDeltaTime();
    TovuGL::RotateY(m_spinAngle);
    const VertexBase position = target->GetPosition();
    // The last call acts on the model first, so a point v ends at factor * (v - position), lowered
    // by factor squared. This brings a target that draws itself at its place in the world into the
    // bubble. With position (10, 0, 4) and factor 0.25, its centre lands at (0, -0.0625, 0).
    TovuGL::Translate(-position.x * factor, -position.y * factor, -position.z * factor);
    TovuGL::Scale(factor, factor, factor);
    TovuGL::Translate(0, -factor, 0);
    s_isDrawingModel = true;
    target->Draw();
    s_isDrawingModel = false;
    TovuGL::Enable(TovuGL::DepthTest);
    TovuGL::PopMatrix();
}

TaskParticles::TaskParticles() = default;

TaskParticles::~TaskParticles() = default;

bool TaskParticles::Save(File* file)
{
    return file->WriteInteger(kType);
}

void TaskParticles::Show()
{
    // Once made, the burst is just drawn, even if the setter has left the game since.
    if (m_hearts) {
        m_hearts->Draw();
        return;
    }
    const SharedPtr<GameObject> setter = Engine()->GetGameObject(GetSetterId(*this));
    // m_hearts is still null here, so the next draw tries again.
    if (!setter)
        return;
    // Made once, even when its file does not load: a burst that cannot be
    // had is not asked for again every frame.
    m_hearts = SharedPtr<ExplosionEffect>(new ExplosionEffect);
    m_hearts->Load(kEffectFile);
    // The place is taken once: the burst stays where the setter stood and does not follow it.
    VertexBase at = setter->GetPosition();
    at.y += kRaise;
    m_hearts->Reset(at);
    m_hearts->Draw();
}

bool TaskNoMessage::Save(File* file)
{
    // The number is written even though there is nothing to show, because the task's loader
    // expects a type for both of its messages.
    return file->WriteInteger(kType);
}

}
