/*
 * Counts the accepted plays of each effect name and hands those within the limit to the installed
 * player, whose result is dropped.
 */
#include "foundation/sound/SingleSoundFxManager.h"

#include "foundation/core/Singleton.h"

namespace Tovu {

namespace {

const float kRepeatWindow = 3.0f;
const int kMaxRepeats = 4;

}

SingleSoundFxManager* SingleSoundFxManager::Instance()
{
    return Singleton<SingleSoundFxManager>::Instance();
}

void SingleSoundFxManager::PlayWav(const char* name, float volume)
{
    if (!name)
        return;
    const float now = m_clock ? static_cast<float>(m_clock()) : 0.0f;
    auto found = m_effects.find(name);
    if (found == m_effects.end()) {
        m_effects[name] = Record{1, now};
    } else {
        Record& record = found->second;
        if (now - record.lastTime > kRepeatWindow)
            record.count = 0;
        // A refused play leaves lastTime alone, so after plays at 0, 1, 2 and 3 s the effect
        // returns just past 6 s.
        if (record.count >= kMaxRepeats)
            return;
        ++record.count;
        record.lastTime = now;
    }
    if (m_player)
        m_player(name, volume);
}

}
