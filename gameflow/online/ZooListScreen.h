#pragma once
#include "foundation/net/Xml.h"

#include <string>

namespace Tovu {

// The engine state that lists the published zoos, by the name it is
// registered under. The online client hands it every zoo-list reply, and
// acts on a downloaded zoo only while it is the current state: the player
// chose that zoo on it, and any other state (the running zoo, the pause
// menu) would lose its own zoo to a reply that arrives late.
constexpr const char* kZooListStateName = "pet-list-zoos";

// What the online client needs of that state: a place for the parsed list
// reply, whose "zoos" element the screen finds itself, and word of the
// requests that failed, for the player to see. The state registered under
// kZooListStateName implements it; the list reply and its failure are
// handed over whether or not the screen is current, a download's failure
// only while it is.
class ZooListScreen {
public:
    virtual ~ZooListScreen() = default;
    virtual void SetListResult(const XmlNode& root) = 0;
    // The list request got no usable answer; why, in the client's words.
    virtual void OnListFailed(const std::string& /*why*/) {}
    // The chosen zoo did not come: no answer, or an answer without its
    // level. A level that came but does not load goes to the load-failed
    // screen instead.
    virtual void OnDownloadFailed(const std::string& /*why*/) {}
    // Which showing of the screen this is: it changes on every entry, and a
    // download belongs to the showing on which its zoo was chosen.
    virtual int GetVisit() const { return 0; }
};

}
