/*
 * Base-class storage for an animated figure: copying carries over the pending queue and the pause
 * state, and the two setters store an index without checking it or playing anything.
 */
#include "scene/characters/Character.h"

namespace Tovu {

Character::Character() = default;

Character::Character(const Character& other)
    : Shareable(other),
      m_anim(other.m_anim),
      m_animName(other.m_animName),
      m_animQueue(other.m_animQueue),
      m_isPaused(other.m_isPaused),
      m_ownerFlag(other.m_ownerFlag),
      m_name(other.m_name)
{
}

Character::~Character() = default;

void Character::SetAnim(int index)
{
    m_anim = index;
}

void Character::QueueAnim(int index)
{
    m_animQueue.push_back(index);
}

}
