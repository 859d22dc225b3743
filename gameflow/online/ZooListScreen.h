#pragma once
#include "foundation/net/Xml.h"

namespace Tovu {

// The engine state that lists the published zoos, by the name it is
// registered under. The online client hands it every zoo-list reply, and
// acts on a downloaded zoo only while it is the current state: the player
// chose that zoo on it, and any other state (the running zoo, the pause
// menu) would lose its own zoo to a reply that arrives late.
constexpr const char* kZooListStateName = "pet-list-zoos";

// What the online client needs of that state: a place for the parsed list
// reply, whose "zoos" element the screen finds itself. The state registered
// under kZooListStateName implements it; the reply is handed over whether
// or not the screen is current.
class ZooListScreen {
public:
    virtual ~ZooListScreen() = default;
    virtual void SetListResult(const XmlNode& root) = 0;
};

}
