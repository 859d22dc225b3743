#include "zoo/hud/Tutorial.h"

namespace Tovu {

void Tutorial::Show(const std::string& text)
{
    m_shown.push_back(text);
    m_queue.push_back(text);
}

void Tutorial::ShowOnce(const std::string& text, int flagIndex)
{
    if (!m_spentFlags.insert(flagIndex).second)
        return;
    Show(text);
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
