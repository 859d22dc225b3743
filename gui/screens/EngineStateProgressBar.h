#pragma once
#include "foundation/core/RecursiveLock.h"
#include "foundation/core/SharedPtr.h"
#include "engine/core/EngineState.h"
#include "gui/gauges/Guage.h"

namespace Tovu {

// An engine state that counts progress towards a maximum and shows it on a
// gauge. The count and the maximum are read and written under a lock of the
// state's own, so that work on another thread may count too. Drawing is
// left to derived states, which call DrawGuage from theirs.
class EngineStateProgressBar : public EngineState {
public:
    EngineStateProgressBar();
    ~EngineStateProgressBar() override;

    void ResetProgress();
    void IncProgress();
    void SetMaxProgress(int maximum);
    int GetProgress();
    bool IsProgressComplete();
    // Sets the gauge to progress / maximum, then updates and draws it. A
    // maximum of 0 or less shows an empty bar. Nothing without a gauge.
    void DrawGuage();

    SharedPtr<Guage> GetGuage() const { return m_guage; }
    void SetGuage(SharedPtr<Guage> guage) { m_guage = guage; }

private:
    int m_progress = 0;
    int m_maxProgress = 0;
    RecursiveLock m_lock;
    SharedPtr<Guage> m_guage;
};

}
