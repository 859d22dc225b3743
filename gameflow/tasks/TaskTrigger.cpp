/*
 * Decides when task conditions on the player, the calendar or a pet hold. CreateTaskTrigger turns
 * a keyword into an empty trigger, whose Load then reads the same record that its Save writes;
 * after that IsTriggered can be asked again and again. Answers come from the game as it is at that
 * moment, so a trigger keeps little beyond its record, the setter's id and, for the distance test,
 * a start position. The lookups at the top narrow player 0 and the setter to the class needed, and
 * a failed lookup makes the condition not hold.
 */
#include "gameflow/tasks/TaskTrigger.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"

#include <ctime>
#include <string>

namespace Tovu {

namespace {

// Null also when the info is of another class, because the cast then fails; callers test the
// result before using it.
PetPlayerInfo* GetPlayerZero()
{
    return dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
}

// What the player carries; null when it carries nothing or there is no
// keeper.
PetTakeable* GetCarried()
{
    PetPlayer* player = dynamic_cast<PetPlayer*>(GetPlayerObject(0));
    return player ? player->GetCarried() : nullptr;
}

// The setter's time since its last meal; false when the setter is no pet
// or has no statistics.
bool GetHungerTime(const TaskTrigger& trigger, SharedPtr<Pet>& pet, float& time)
{
    // The pet is handed out even when the answer is false for want of statistics, while time is
    // written only on success, so test the answer before using either.
    pet = trigger.GetSetterPet();
    if (!pet || !pet->GetStats())
        return false;
    time = pet->GetStats()->timeSinceLastMeal;
    return true;
}

}

SharedPtr<Pet> TaskTrigger::GetSetterPet() const
{
    if (m_setterId == -1)
        return SharedPtr<Pet>();
    const SharedPtr<GameObject> setter = Singleton<SingleEngine>::Instance()->GetGameObject(m_setterId);
    return SharedPtr<Pet>(dynamic_cast<Pet*>(setter.GetPtr()));
}

SharedPtr<TaskTrigger> CreateTaskTrigger(const std::string& keyword)
{
    // Stays null when no keyword matches, which gives the caller a null result. A new trigger
    // still has its default values until its Load is called.
    TaskTrigger* trigger = nullptr;
    if (keyword == "objective")
        trigger = new TaskTriggerObjective;
    else if (keyword == "time")
        trigger = new TaskTriggerTime;
    else if (keyword == "player-moved")
        trigger = new TaskTriggerPlayerMoved;
    else if (keyword == "player-pickup")
        trigger = new TaskTriggerPlayerPickup;
    else if (keyword == "pickup-type")
        trigger = new TaskTriggerPickupType;
    else if (keyword == "always")
        trigger = new TaskTriggerAlways;
    else if (keyword == "hungry")
        trigger = new TaskTriggerHungry;
    else if (keyword == "eats")
        trigger = new TaskTriggerEats;
    else if (keyword == "hearts")
        trigger = new TaskTriggerHearts;
    return SharedPtr<TaskTrigger>(trigger);
}

bool TaskTriggerObjective::Load(File* file)
{
    return m_objective.Load(file);
}

bool TaskTriggerObjective::Save(File* file)
{
    return m_objective.Save(file);
}

bool TaskTriggerObjective::IsTriggered()
{
    return m_objective.IsMet(true);
}

// Edits the objective's pairs in place instead of keeping the id, so the pairs must be loaded
// before the setter is named.
void TaskTriggerObjective::SetSetterId(int id)
{
    m_objective.ReplaceId(-1, id);
}

bool TaskTriggerTime::Load(File* file)
{
    // The order of the integers in the record; Save lists the same fields in the same order and
    // the two must change together.
    int* const fields[] = {&m_minute, &m_hour, &m_dayOfWeek, &m_dayOfMonth, &m_month, &m_year, &m_window};
    bool isRead = file->GetFloat(m_seconds);
    // After the first failed read the rest are skipped, so the later fields keep the values they
    // had.
    for (int* field : fields)
        isRead = isRead && file->GetInteger(*field);
    if (!isRead) {
        file->ReportError("Expected time trigger: secs/min/hr/dw/dm/m/y/<window>");
        return false;
    }
    return true;
}

bool TaskTriggerTime::Save(File* file)
{
    bool isWritten = file->WriteFloat(m_seconds);
    for (int field : {m_minute, m_hour, m_dayOfWeek, m_dayOfMonth, m_month, m_year, m_window})
        isWritten = isWritten && file->WriteInteger(field);
    return isWritten;
}

// Seconds of 0 or more choose the play-time test and leave the calendar fields unused; negative
// seconds choose the calendar. With only hour set, to 18, the calendar test holds from midnight
// through 18:59 and fails from 19:00 until the day ends.
bool TaskTriggerTime::IsTriggered()
{
    if (m_seconds >= 0) {
        const PetPlayerInfo* info = GetPlayerZero();
        return info && info->GetPlayTime() > m_seconds;
    }
    // One reading of the clock for all the fields, so that they belong to
    // the same moment.
    const std::time_t now = static_cast<std::time_t>(m_clock().ToSeconds());
    std::tm local = {};
    if (!localtime_r(&now, &local))
        return false;
    // The C library counts months from 0 and years from 1900, so December 2024 arrives as 11 and
    // 124 and is compared as 12 and 2024.
    const struct {
        int field;
        int current;
    } compared[] = {{m_minute, local.tm_min},
                    {m_hour, local.tm_hour},
                    {m_dayOfMonth, local.tm_mday},
                    {m_month, local.tm_mon + 1},
                    {m_year, local.tm_year + 1900}};
    for (const auto& c : compared) {
        if (c.field >= 0 && c.current > c.field)
            return false;
    }
    return true;
}

bool TaskTriggerPlayerMoved::IsTriggered()
{
    GameObject* player = GetPlayerObject(0);
    return player && (player->GetPosition() - m_start).Length() > kDistance;
}

// When player 0 has no object at this moment, m_start keeps its earlier value and the distance is
// measured from there.
void TaskTriggerPlayerMoved::Start()
{
    TaskTrigger::Start();
    if (GameObject* player = GetPlayerObject(0))
        m_start = player->GetPosition();
}

bool TaskTriggerPlayerPickup::Load(File* file)
{
    if (!file->GetInteger(m_value)) {
        file->ReportError("Expected number of items for pickup trigger");
        return false;
    }
    return true;
}

bool TaskTriggerPlayerPickup::Save(File* file)
{
    return file->WriteInteger(m_value);
}

bool TaskTriggerPlayerPickup::IsTriggered()
{
    const bool isCarrying = GetCarried() != nullptr;
    // Only zero or not zero matters, not the amount: 3 asks the same as 1.
    return m_value != 0 ? isCarrying : !isCarrying;
}

bool TaskTriggerPickupType::Load(File* file)
{
    if (!file->GetDataLine(m_typeName)) {
        file->ReportError("Expected typename for trigger");
        return false;
    }
    return true;
}

bool TaskTriggerPickupType::Save(File* file)
{
    return file->Write(m_typeName);
}

bool TaskTriggerPickupType::IsTriggered()
{
    PetTakeable* carried = GetCarried();
    return carried && m_typeName == carried->GetTypeName();
}

bool TaskTriggerHungry::IsTriggered()
{
    SharedPtr<Pet> pet;
    float time = 0;
    // Exactly 10 seconds is not enough yet; the comparison is strict.
    return GetHungerTime(*this, pet, time) && time > kHungryTime;
}

bool TaskTriggerEats::IsTriggered()
{
    SharedPtr<Pet> pet;
    float time = 0;
    if (!GetHungerTime(*this, pet, time) || time != 0.0f)
        return false;
    // Asking has a side effect here: a true answer also changes the pet, so an extra call is not
    // harmless.
    pet->SetWanted("");
    return true;
}

bool TaskTriggerHearts::Load(File* file)
{
    if (!file->GetInteger(m_hearts)) {
        file->ReportError("Expected number of hearts");
        return false;
    }
    return true;
}

bool TaskTriggerHearts::Save(File* file)
{
    // Load asks for the integer directly, so it relies on the file passing over this comment line.
    return file->WriteComment("// Num hearts") && file->WriteInteger(m_hearts);
}

bool TaskTriggerHearts::IsTriggered()
{
    const PetPlayerInfo* info = GetPlayerZero();
    // Strictly more: with 5 in the record, 5 hearts do not hold and 6 do.
    return info && info->GetHearts() > m_hearts;
}

}
