/*
 * Puts a block into position mode or shows a grave's inscription. Each command keeps the raw
 * pointer together with the id read at construction (0 for a null object), and looks that id up in
 * the engine again before it uses the object.
 */
#include "zoo/blocks/BlockCommands.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "zoo/blocks/Grave.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/player/PetPlayer.h"

namespace Tovu {

namespace {

// The object is still registered under its id.
bool IsAlive(GameObject* object, int id)
{
    // The pointer is only compared with the registered one, never followed, so it may outlive its
    // object.
    return object && Singleton<SingleEngine>::Instance()->GetGameObject(id).GetPtr() == object;
}

}

PetBlock::PositionCommand::PositionCommand(PetBlock* block) : m_blockId(block ? block->GetId() : 0), m_block(block) {}

PetBlock* PetBlock::PositionCommand::GetBlock() const
{
    return IsAlive(m_block, m_blockId) ? m_block : nullptr;
}

bool PetBlock::PositionCommand::Do()
{
    PetCommand::Do();
    PetBlock* block = GetBlock();
    PetPlayer* player = GetPetPlayer();
    if (block && player) {
        player->SetClickedObject(block);
        player->SetPositionMode(true);
    }
    return false;
}

ReadGraveCommand::ReadGraveCommand(Grave* grave) : m_graveId(grave ? grave->GetId() : 0), m_grave(grave) {}

Grave* ReadGraveCommand::GetGrave() const
{
    return IsAlive(m_grave, m_graveId) ? m_grave : nullptr;
}

bool ReadGraveCommand::Do()
{
    PetCommand::Do();
    // The HUD is hidden even when the grave has gone.
    Singleton<Hud>::Instance()->HideAll();
    if (Grave* grave = GetGrave())
        Singleton<Tutorial>::Instance()->Show(grave->GetText());
    return false;
}

}
