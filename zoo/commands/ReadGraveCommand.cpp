/*
 * Swaps the HUD's buttons for the tutorial box with the stored text; the grave serves only to
 * check that it is still in the game, since the text was copied at construction.
 */
#include "zoo/commands/ReadGraveCommand.h"

#include "foundation/core/Singleton.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/takeables/PetTakeable.h"

namespace Tovu {

ReadGraveCommand::ReadGraveCommand(PetTakeable* grave, const std::string& inscription) : m_inscription(inscription)
{
    m_grave.Set(grave);
}

ReadGraveCommand::~ReadGraveCommand() = default;

bool ReadGraveCommand::Do()
{
    PetCommand::Do();
    if (!m_grave.Get())
        return false;
    Singleton<Hud>::Instance()->HideAll();
    Singleton<Tutorial>::Instance()->Show(m_inscription);
    return false;
}

}
