/*
 * Draws the start-up screen while loading advances, then hands over to the title state. Draw reads
 * the progress count on both sides of the base class's drawing, so a frame that leaves it
 * unchanged is how a stop is noticed. Flags keep the picture load and the two reports from
 * repeating every frame.
 */
#include "gameflow/states/EsPetLoad.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/Font.h"
#include "scene/text/TextWriter.h"
#include "gui/screens/EngineStateChoosePlayer.h"

#include <cstdio>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetLoad::kStateName, new EsPetLoad), true);

}

void EsPetLoad::Draw()
{
    const int before = GetProgress();
    FileCheckState::Draw();
    if (GetProgress() == before && !m_isStopReported) {
        // The engine started no step: an earlier one failed.
        m_isStopReported = true;
        std::printf("Start-up loading stopped after %d steps.\n", before);
    }
    DrawGuage();
    DrawTitle();
}

void EsPetLoad::DrawTitle()
{
    if (!m_isTitleLoaded) {
        // Set before the load, so a picture that fails to load is not tried again each frame.
        m_isTitleLoaded = true;
        m_title.Load("tkn1.bmp", "");
    }
    m_title.Draw(4.5f, 9.5f, 10.5f, 15.5f);
    TextWriter* writer = TextWriter::Get();
    // Without a writer or font only the text is left out. The return comes before PushColour,
    // which keeps push and pop paired.
    Font* font = writer ? writer->GetDefaultFont().GetPtr() : nullptr;
    if (!font)
        return;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PushColour(1.0f, 1.0f, 1.0f, 1.0f);
    // This is the writer's default font, so its size is put back after printing; other text would
    // otherwise come out at 0.6.
    const float size = font->GetSize();
    font->SetSize(0.6f);
    font->Print(7.75f, 10.0f, Localise("$$$14"));
    font->SetSize(size);
    engine->PopColour();
}

void EsPetLoad::Draw2d()
{
}

void EsPetLoad::OnFilesLoaded()
{
    EngineStateChoosePlayer::SetBackState(kTitleState);
    EngineStateChoosePlayer::SetDoneState(kStartState);
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    const SharedPtr<EngineState> next = engine->GetEngineState(kTitleState);
    if (!next && m_isNextMissingReported)
        return;
    // The engine reports a state that is not there; once is enough.
    m_isNextMissingReported = !next;
    engine->ChangeState(kTitleState, 1);
    // Prints only if the change has taken effect by the time ChangeState returns.
    if (next && engine->GetCurrentState().GetPtr() == next.GetPtr())
        Trace("Start-up loading done in " + std::to_string(GetProgress()) + " steps; on to " + kTitleState + ".");
}

}
