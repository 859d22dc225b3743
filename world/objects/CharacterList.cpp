/*
 * Wraps each named character in its own one-mesh game object and moves and draws that object
 * between a matrix push and pop.
 */
#include "world/objects/CharacterList.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "world/objects/CharacterGameObject.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"

namespace Tovu {

bool CharacterList::Add(const std::string& name)
{
    SharedPtr<Character> character = Singleton<SingleCharacterManager>::Instance()->GetCharacter(name);
    if (!character)
        return false;
    SharedPtr<CharacterGameObject> object(new CharacterGameObject);
    object->AddCharacter(character);
    m_characters.push_back(object);
    return true;
}

void CharacterList::DrawOne(int index)
{
    TovuGL::PushMatrix();
    // The caller keeps the index in 0 to GetSize() - 1; the test below covers a null element only.
    CharacterGameObject* object = m_characters[index].GetPtr();
    if (object) {
        object->Move();
        object->Draw();
    }
    TovuGL::PopMatrix();
}

}
