#pragma once
#include "engine/objects/GameObject.h"
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <vector>

namespace Tovu {

class Npc;

// The exchangeable mind of an NPC: the NPC runs the behaviour attached to it
// once a frame, and the game switches behaviours as its pets decide what to
// do next. A behaviour lives as long as a SharedPtr holds it; being attached
// to an NPC does not keep it alive, and it does not own its NPC.
//
// Neither is left pointing at the other once it has gone: a behaviour that
// goes detaches itself from every NPC it is attached to, and an NPC that
// goes, or takes another behaviour, leaves its old one with no NPC.
class Behaviour : public Shareable {
public:
    Behaviour() = default;
    // A copy has the target but drives no NPC until it is attached.
    Behaviour(const Behaviour& other);
    Behaviour& operator=(const Behaviour& other);
    ~Behaviour() override;

    // One frame of decision and steering of the NPC.
    virtual void Update() = 0;
    // The game's pets call it at the end of their own draw.
    virtual void Draw() {}
    // Right after the behaviour is attached to its NPC.
    virtual void OnActivated() {}

    void SetNpc(Npc* npc) { m_npc = npc; }
    Npc* GetNpc() const { return m_npc; }
    void SetTarget(SharedPtr<GameObject> target) { m_target = target; }
    SharedPtr<GameObject> GetTarget() const { return m_target; }

protected:
    Npc* m_npc = nullptr;
    SharedPtr<GameObject> m_target;

private:
    friend class Npc;
    // The NPCs whose behaviour this is, kept by Npc::SetBehaviour and ~Npc.
    std::vector<Npc*> m_attachedTo;
};

}
