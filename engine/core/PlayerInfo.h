#pragma once
#include "foundation/core/Shareable.h"

#include <string>

namespace Tovu {

class File;

// One player of the current game: its number (its index in the game's list
// of players), its name, from which the game forms its save-file names, and
// two flags. The name is not part of the record; games extend the record
// with their own values after these.
class PlayerInfo : public Shareable {
public:
    PlayerInfo(int playerNumber, const std::string& name, bool firstFlag, bool secondFlag);
    ~PlayerInfo() override = default;

    // The number, then each flag, one integer each (a flag is set when its
    // integer is not 0). False at the first value that cannot be read.
    virtual bool Load(File* file);
    // The same three integers, flags as 0 or 1, no comment lines. False when
    // the file refused a write.
    virtual bool Save(File* file);

    int GetPlayerNumber() const { return m_playerNumber; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    bool GetFirstFlag() const { return m_firstFlag; }
    bool GetSecondFlag() const { return m_secondFlag; }

private:
    int m_playerNumber;
    std::string m_name;
    bool m_firstFlag;
    bool m_secondFlag;
};

}
