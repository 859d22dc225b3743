#pragma once
#include "foundation/core/SharedPtr.h"

#include <string>
#include <vector>

namespace Tovu {

class CharacterGameObject;

// Character objects made from character names, drawn one at a time (the
// game's character choice screens).
class CharacterList {
public:
    // False, with nothing appended, when the character manager has no
    // character of that name.
    bool Add(const std::string& name);
    // No range check.
    CharacterGameObject* Get(int index) { return m_characters[index].GetPtr(); }
    int GetSize() const { return static_cast<int>(m_characters.size()); }
    // Moves the element (so that it animates and turns), then draws it.
    void DrawOne(int index);

private:
    std::vector<SharedPtr<CharacterGameObject>> m_characters;
};

}
