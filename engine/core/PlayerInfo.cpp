/*
 * Keeps a player's number, name and two flags, and stores all but the name as three integers whose
 * order Load and Save must share.
 */
#include "engine/core/PlayerInfo.h"
#include "foundation/files/File.h"

namespace Tovu {

PlayerInfo::PlayerInfo(int playerNumber, const std::string& name, bool firstFlag, bool secondFlag)
    : m_playerNumber(playerNumber), m_name(name), m_firstFlag(firstFlag), m_secondFlag(secondFlag)
{
}

bool PlayerInfo::Load(File* file)
{
    int flag = 0;
    if (!file->GetInteger(m_playerNumber))
        return false;
    if (!file->GetInteger(flag))
        return false;
    // Fields are set as they are read, so a later failure leaves the earlier ones changed.
    m_firstFlag = flag != 0;
    if (!file->GetInteger(flag))
        return false;
    m_secondFlag = flag != 0;
    return true;
}

bool PlayerInfo::Save(File* file)
{
    bool isWritten = file->WriteInteger(m_playerNumber);
    // The write stands before && so that it is still tried after an earlier one failed.
    isWritten = file->WriteInteger(m_firstFlag ? 1 : 0) && isWritten;
    isWritten = file->WriteInteger(m_secondFlag ? 1 : 0) && isWritten;
    return isWritten;
}

}
