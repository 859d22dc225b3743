#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/net/HttpReq.h"

#include <string>
#include <vector>

namespace Tovu {

// A request of the game's online client: an HttpReq with a name that
// classifies it for the per-name limit ("download", "upload", ...), and a
// handler that reads its result.
class OnlineReq : public HttpReq {
public:
    OnlineReq(const std::string& url, int method, const std::string& name,
              ReplyFormat format = ReplyFormat::Text);

    const std::string& GetName() const { return m_name; }

    // Called once, on the main thread, after the request has finished; reads
    // HttpReq::GetResult itself.
    virtual void HandleResult() = 0;

private:
    std::string m_name;
};

// The live requests of the online client, in the order they were added;
// main thread only. Dropping the manager (at exit) drops its requests,
// whose workers then end by themselves without storing anything.
class OnlineReqManager {
public:
    // Refused (false: not started, not kept) when maxSameName or more
    // requests of its name are in the list, finished ones not yet handled
    // included; otherwise starts and appends it.
    bool AddReq(const SharedPtr<OnlineReq>& request, int maxSameName);
    int CountReqsWithName(const std::string& name) const;
    int GetNumReqs() const { return static_cast<int>(m_reqs.size()); }
    const std::vector<SharedPtr<OnlineReq>>& GetReqs() const { return m_reqs; }

    // Once per frame: calls the handler of each request finished by now, in
    // list order, then drops exactly those. A handler may add requests;
    // they are looked at from the next call on.
    void Update();

private:
    std::vector<SharedPtr<OnlineReq>> m_reqs;
};

}
