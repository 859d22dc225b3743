#pragma once
#include "zoo/commands/PetCommand.h"
#include "zoo/player/InGameRef.h"

namespace Tovu {

class PetTakeable;

// HUD button "position" at a block (and at a grave stone): player 0 takes
// the block as its clicked object and enters position mode, in which the
// block follows the mouse until "done". The block is not owned: once it has
// left the game the command does nothing.
class PositionCommand : public PetCommand {
public:
    explicit PositionCommand(PetTakeable* block);
    ~PositionCommand() override;

    bool Do() override;
    // The block; null once it has left the game.
    PetTakeable* GetBlock() const { return m_block.Get(); }

private:
    InGameRef<PetTakeable> m_block;
};

}
