/*
 * Copying passes on the target but no NPC, and destruction nulls the pointer each attached NPC
 * holds back.
 */
#include "world/behaviours/Behaviour.h"
#include "world/objects/Npc.h"

namespace Tovu {

Behaviour::Behaviour(const Behaviour& other) : Shareable(other), m_target(other.m_target)
{
}

Behaviour& Behaviour::operator=(const Behaviour& other)
{
    m_target = other.m_target;
    return *this;
}

Behaviour::~Behaviour()
{
    for (Npc* npc : m_attachedTo)
        npc->m_behaviour = nullptr;
}

}
