/*
 * Counts progress under a lock, so that one thread can advance it while another draws it. The
 * methods that touch the count or the maximum take the lock through a scope guard, which releases
 * it on every way out.
 */
#include "gui/screens/EngineStateProgressBar.h"

namespace Tovu {

namespace {

// Holds the lock for the rest of the scope.
class LockHold {
public:
    explicit LockHold(RecursiveLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~LockHold() { m_lock.Unlock(); }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;

private:
    RecursiveLock& m_lock;
};

}

EngineStateProgressBar::EngineStateProgressBar() = default;

EngineStateProgressBar::~EngineStateProgressBar() = default;

void EngineStateProgressBar::ResetProgress()
{
    LockHold hold(m_lock);
    // The maximum stays as it was.
    m_progress = 0;
}

void EngineStateProgressBar::IncProgress()
{
    LockHold hold(m_lock);
    ++m_progress;
}

void EngineStateProgressBar::SetMaxProgress(int maximum)
{
    LockHold hold(m_lock);
    m_maxProgress = maximum;
}

int EngineStateProgressBar::GetProgress()
{
    LockHold hold(m_lock);
    return m_progress;
}

bool EngineStateProgressBar::IsProgressComplete()
{
    LockHold hold(m_lock);
    // With both values at their initial 0 this is already true, so set the maximum before asking.
    return m_progress >= m_maxProgress;
}

void EngineStateProgressBar::DrawGuage()
{
    int progress = 0;
    int maximum = 0;
    {
        // One hold for both values keeps the ratio consistent, and the lock is free again before
        // the gauge is drawn. 3 of 4 gives 0.75; a count past the maximum is passed on as more
        // than 1.
        LockHold hold(m_lock);
        progress = m_progress;
        maximum = m_maxProgress;
    }
    if (!m_guage)
        return;
    m_guage->SetValue(maximum > 0 ? static_cast<float>(progress) / static_cast<float>(maximum) : 0.0f);
    m_guage->Update();
    m_guage->Draw();
}

}
