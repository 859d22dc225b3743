/*
 * Single-skin MD2 character: skin 0 is both the one uploaded and the one bound for a draw,
 * whatever the frame.
 */
#include "scene/characters/CharacterMd2Regular.h"

namespace Tovu {

CharacterMd2Regular::CharacterMd2Regular() = default;

CharacterMd2Regular::CharacterMd2Regular(const CharacterMd2Regular& other) = default;

CharacterMd2Regular::~CharacterMd2Regular() = default;

SharedPtr<Character> CharacterMd2Regular::Clone() const
{
    auto* copy = new CharacterMd2Regular(*this);
    // Rewinds the copy, which begins at the source's animation and frame.
    copy->ResetAnimation();
    return SharedPtr<Character>(copy);
}

void CharacterMd2Regular::BindSkin() const
{
    BindSkinOrNone(0);
}

void CharacterMd2Regular::CreateSkinBindings()
{
    CreateSkinBinding(0);
}

}
