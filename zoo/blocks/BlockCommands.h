#pragma once
#include "zoo/blocks/PetBlock.h"
#include "zoo/commands/PetCommand.h"

namespace Tovu {

class Grave;

// STAND-IN for the blocks' HUD commands until the takeables' HUD commands
// are built (they replace this file): the command holds the block's id and
// acts only while an object of that id is still the block, so that a
// button left over from a block that has gone does nothing.
class PetBlock::PositionCommand : public PetCommand {
public:
    explicit PositionCommand(PetBlock* block);
    // The block becomes player 0's clicked object, and player 0 goes into
    // position mode; false.
    bool Do() override;
    // Null once the block has gone.
    PetBlock* GetBlock() const;

private:
    int m_blockId;
    PetBlock* m_block;
};

// STAND-IN, as above: the grave's inscription in the tutorial box.
class ReadGraveCommand : public PetCommand {
public:
    explicit ReadGraveCommand(Grave* grave);
    // The HUD hidden, then the inscription shown; false.
    bool Do() override;
    Grave* GetGrave() const;

private:
    int m_graveId;
    Grave* m_grave;
};

}
