#pragma once
#include "foundation/core/Thread.h"
#include "gameflow/screenshots/ShrinkImage.h"

#include <atomic>
#include <string>
#include <vector>

namespace Tovu {

// One frame made into pictures away from the main thread, since encoding a
// large frame's PNG takes longer than a frame: the frame is shrunk by the
// factor, encoded once and written to every path, each whole under a
// temporary name first, so that a program ending mid-write never leaves a
// half picture under the real name. Touches no engine state; failures are
// kept for the main thread to report.
class PictureWriteThread : public Thread {
public:
    PictureWriteThread(RgbImage frame, int factor, std::vector<std::string> paths);

    // Runs the job on the calling thread, for when no worker can be made.
    void WorkHere() { Work(); }
    bool IsDone() const { return m_isDone.load(std::memory_order_acquire); }
    // Once done: one message for each path that could not be written.
    const std::vector<std::string>& GetFailures() const { return m_failures; }

protected:
    void Work() override;

private:
    RgbImage m_frame;
    int m_factor = 1;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_failures;
    std::atomic<bool> m_isDone{false};
};

}
