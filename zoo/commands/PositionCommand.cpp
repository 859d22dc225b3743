/*
 * Turns a press of the button into a change of player state; the block is looked up anew at each
 * press, and both it and the player must exist before either setter runs.
 */
#include "zoo/commands/PositionCommand.h"

#include "zoo/player/PetPlayer.h"
#include "zoo/takeables/PetTakeable.h"

namespace Tovu {

PositionCommand::PositionCommand(PetTakeable* block)
{
    m_block.Set(block);
}

PositionCommand::~PositionCommand() = default;

bool PositionCommand::Do()
{
    PetCommand::Do();
    PetTakeable* block = m_block.Get();
    PetPlayer* player = GetPetPlayer();
    if (!block || !player)
        return false;
    player->SetClickedObject(block);
    player->SetPositionMode(true);
    return false;
}

}
