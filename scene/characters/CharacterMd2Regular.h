/*
 * Declares the simplest concrete MD2 character, which fills in the cloning and skin choices its
 * bases leave open and adds no state.
 */
#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/characters/CharacterMd2MultiSkin.h"

namespace Tovu {

// One skin, bound at every frame.
class CharacterMd2Regular : public CharacterMd2MultiSkin {
public:
    CharacterMd2Regular();
    CharacterMd2Regular(const CharacterMd2Regular& other);
    ~CharacterMd2Regular() override;

    SharedPtr<Character> Clone() const override;
    void BindSkin() const override;
    void CreateSkinBindings() override;
};

}
