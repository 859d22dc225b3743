#include "zoo/hud/Tutorial.h"

#include "foundation/core/StringUtils.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"

namespace Tovu {

void Tutorial::Show(const std::string& text)
{
    m_shown.push_back(text);
    m_queue.push_back(text);
    if (IsVisible())
        m_waiting.push_back(text);
    else
        ShowNow(text);
}

void Tutorial::ShowNow(const std::string& text)
{
    m_pages = Split(text, '@');
    m_page = 0;
}

bool Tutorial::PressClose()
{
    if (!IsVisible())
        return false;
    NextPage();
    return true;
}

void Tutorial::NextPage()
{
    if (m_page + 1 < static_cast<int>(m_pages.size())) {
        ++m_page;
        return;
    }
    m_pages.clear();
    m_page = 0;
    if (m_waiting.empty())
        return;
    const std::string next = m_waiting.front();
    m_waiting.pop_front();
    ShowNow(next);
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
    m_pages.clear();
    m_page = 0;
    m_waiting.clear();
}

void Tutorial::Reset()
{
    m_shown.clear();
    m_queue.clear();
    m_spentFlags.clear();
    m_isHeld = false;
    Clear();
}

}
