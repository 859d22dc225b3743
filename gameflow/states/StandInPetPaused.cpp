/*
 * Shows the zoo's picture under a pause text and hands control back to the zoo on a release. The
 * zoo state is looked up by name at each draw, and only its drawing is borrowed.
 */
#include "gameflow/states/StandInPetPaused.h"

#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "scene/text/TextWriter.h"
#include "gameflow/online/PetOnline.h"

namespace Tovu {

namespace {

// The registration is a side effect of initialising this constant; the comma operator gives it the
// value true.
const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("pet-paused", new StandInPetPaused), true);

constexpr char kEscape = 27;

SharedPtr<EngineState> Zoo()
{
    return Singleton<SingleEngine>::Instance()->GetEngineState("pet-main");
}

void BackToTheZoo()
{
    Singleton<SingleEngine>::Instance()->ChangeState("pet-main", 1);
}

}

void StandInPetPaused::Update()
{
    EngineState::Update();
    Singleton<PetOnline>::Instance()->Update();
}

void StandInPetPaused::Draw()
{
    // Without a registered zoo nothing is drawn here, and the pause text still appears.
    if (const SharedPtr<EngineState> zoo = Zoo())
        zoo->Draw();
}

void StandInPetPaused::Draw2d()
{
    if (const SharedPtr<EngineState> zoo = Zoo())
        zoo->Draw2d();
    TextWriter* writer = TextWriter::Get();
    writer->PrintCentre(7, "Paused");
    writer->PrintCentre(8.5f, "Press Escape or click to go back to the zoo");
}

void StandInPetPaused::OnKey(char key, bool down)
{
    if (key == kEscape && !down)
        BackToTheZoo();
}

void StandInPetPaused::OnMouseButton(bool down, bool, bool)
{
    if (!down)
        BackToTheZoo();
}

}
