#include "gameflow/screenshots/TakeScreenshot.h"
#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/screenshots/PictureWriteThread.h"
#include "gameflow/screenshots/ShrinkImage.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Tovu {

namespace {

struct PendingPicture {
    SharedPtr<PetPlayerInfo> player;
    std::string fileName;
    bool isUploaded = false;
};

// A frame's pictures being written, and what to do once they are.
struct WritingPictures {
    SharedPtr<PictureWriteThread> thread;
    std::vector<PendingPicture> pictures;
};

std::vector<PendingPicture>& Pending()
{
    static std::vector<PendingPicture> s_pending;
    return s_pending;
}

std::vector<WritingPictures>& Writing()
{
    static std::vector<WritingPictures> s_writing;
    return s_writing;
}

// Read on every picture, so that a changed setting counts at once. A
// factor larger than the frame would leave no pixel: it is cut to the
// frame's smaller side.
int ShrinkFactor(int width, int height)
{
    const int factor = TruncateToInt(Engine()->GetConfigFloat("tkn-screenshot-scale"));
    return std::max(1, std::min({factor, width, height}));
}

// The pictures' files are as complete as they will be: a failure is
// reported, and the uploads asked for go out.
void Finish(const WritingPictures& done)
{
    for (const std::string& failure : done.thread->GetFailures())
        Engine()->ReportError(failure);
    for (const PendingPicture& picture : done.pictures)
        if (picture.isUploaded)
            Singleton<PetOnline>::Instance()->UploadImage(picture.player, 0);
}

}

void TakeScreenshot(const SharedPtr<PetPlayerInfo>& player, bool upload)
{
    // A player who does not save would write over the pictures of a real
    // player of the same name, and has no online id to send them under.
    if (!player || player->IsNoSave())
        return;
    SharedPtr<PictureInfo> pictures = player->GetPictureInfo();
    const std::string fileName = player->GetPictureFileName(pictures->GetNumPictures());
    if (fileName.empty())
        return;
    pictures->AddPicture(fileName);
    Pending().push_back({player, fileName, upload});
}

bool HasPendingScreenshots()
{
    return !Pending().empty();
}

void CapturePendingScreenshots()
{
    if (Pending().empty())
        return;
    WritingPictures writing;
    writing.pictures.swap(Pending());

    RgbImage frame;
    frame.width = Engine()->GetWindowWidth();
    frame.height = Engine()->GetWindowHeight();
    if (frame.width < 1 || frame.height < 1) {
        Engine()->ReportError("No picture taken: the window has no pixels.");
        return;
    }
    frame.rgb.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 3);
    TovuGL::GetScreenshot(frame.rgb.data(), frame.width, frame.height);

    const int factor = ShrinkFactor(frame.width, frame.height);
    std::vector<std::string> paths;
    for (const PendingPicture& picture : writing.pictures)
        paths.push_back(picture.fileName);
    writing.thread = new PictureWriteThread(std::move(frame), factor, std::move(paths));
    if (!writing.thread->Start())
        writing.thread->WorkHere();
    Writing().push_back(std::move(writing));
}

void FinishScreenshots(bool wait)
{
    // Taken over first: an upload may ask for more pictures.
    std::vector<WritingPictures> writing;
    writing.swap(Writing());
    for (WritingPictures& job : writing) {
        while (wait && !job.thread->IsDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (job.thread->IsDone())
            Finish(job);
        else
            Writing().push_back(std::move(job));
    }
}

bool HasUnfinishedScreenshots()
{
    return !Pending().empty() || !Writing().empty();
}

}
