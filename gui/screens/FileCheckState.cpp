#include "gui/screens/FileCheckState.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "gui/gauges/Guage.h"

namespace Tovu {

FileCheckState* FileCheckState::s_counted = nullptr;

FileCheckState::FileCheckState()
{
    ResetProgress();
    SetMaxProgress(100);
    s_counted = this;
    Singleton<SingleEngine>::Instance()->SetProgressCallback(&FileCheckState::CountLoadStep);
}

FileCheckState::~FileCheckState()
{
    // The engine may be going with this state, so it is not asked to drop
    // the callback; the callback counts nothing from now on.
    if (s_counted == this)
        s_counted = nullptr;
}

void FileCheckState::CountLoadStep()
{
    if (s_counted)
        s_counted->IncProgress();
}

void FileCheckState::SetActive(bool)
{
}

void FileCheckState::ClearText()
{
}

void FileCheckState::PrepareGuage()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    // A maximum no int holds (or not a number) is 0: an empty bar.
    SetMaxProgress(TruncateToInt(engine->GetConfigFloat("max_progress")));
    SharedPtr<Guage> guage(new PowerGuage);
    SetGuage(guage);
    File file(true, File::kImplGlue);
    if (!file.OpenRead(engine->GetConfigValue("loadtimer")))
        engine->ReportError("Bad timer file.");
    // Read even when the file is not open, so that the gauge reports what
    // it missed; the loading goes on either way.
    if (!guage->Load(&file))
        engine->ReportError("Failed to load timer.");
}

void FileCheckState::Draw()
{
    if (m_isFirstDraw) {
        m_isFirstDraw = false;
        PrepareGuage();
    }
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    if (!engine->LoadStep())
        return;
    if (engine->GetConfigValue("load_test") == "y") {
        if (!m_isLoadedOkReported) {
            m_isLoadedOkReported = true;
            engine->ReportError("Loaded ok.");
        }
        return;
    }
    engine->ClearText();
    engine->SetClearColour(0.0f, 0.0f, 0.0f);
    OnFilesLoaded();
}

}
