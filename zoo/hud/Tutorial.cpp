#include "zoo/hud/Tutorial.h"

#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"

namespace Tovu {

void Tutorial::Show(const std::string& text)
{
    m_shown.push_back(text);
    m_queue.push_back(text);
}

void Tutorial::ShowOnce(const std::string& text, int flagIndex)
{
    if (IsFlagSpent(flagIndex))
        return;
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->SetTutorialFlag(flagIndex);
    m_spentFlags.insert(flagIndex);
    Show(text);
}

bool Tutorial::IsFlagSpent(int flagIndex) const
{
    const PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
    return info ? info->GetTutorialFlag(flagIndex) : m_spentFlags.count(flagIndex) != 0;
}

void Tutorial::Clear()
{
    m_queue.clear();
}

void Tutorial::Reset()
{
    m_shown.clear();
    m_queue.clear();
    m_spentFlags.clear();
    m_isHeld = false;
}

}
