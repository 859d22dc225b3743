/*
 * Blinking MD2 character: the current frame picks one of two skins, both uploaded when the skin
 * list is set, so the swap at draw time is only a bind.
 */
#include "scene/characters/CharacterMd2Chicken.h"

namespace Tovu {

namespace {

// The frames of a blink, which show skin 0.
constexpr int kBlinkFrameA = 8;
constexpr int kBlinkFrameB = 15;

}

CharacterMd2Chicken::CharacterMd2Chicken() = default;

CharacterMd2Chicken::CharacterMd2Chicken(const CharacterMd2Chicken& other) = default;

CharacterMd2Chicken::~CharacterMd2Chicken() = default;

SharedPtr<Character> CharacterMd2Chicken::Clone() const
{
    auto* copy = new CharacterMd2Chicken(*this);
    // The copy constructor also took the source's place in its animation, which a new character
    // must not inherit.
    copy->ResetAnimation();
    return SharedPtr<Character>(copy);
}

void CharacterMd2Chicken::BindSkin() const
{
    const bool isBlinking = m_currentFrame == kBlinkFrameA || m_currentFrame == kBlinkFrameB;
    BindSkinOrNone(isBlinking ? 0 : 1);
}

void CharacterMd2Chicken::CreateSkinBindings()
{
    CreateSkinBinding(0);
    CreateSkinBinding(1);
}

}
