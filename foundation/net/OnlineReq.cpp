#include "foundation/net/OnlineReq.h"

#include <algorithm>

namespace Tovu {

OnlineReq::OnlineReq(const std::string& url, int method, const std::string& name, ReplyFormat format)
    : HttpReq(url, method, format), m_name(name)
{
}

bool OnlineReqManager::AddReq(const SharedPtr<OnlineReq>& request, int maxSameName)
{
    if (!request || CountReqsWithName(request->GetName()) >= maxSameName)
        return false;
    request->Start();
    m_reqs.push_back(request);
    return true;
}

int OnlineReqManager::CountReqsWithName(const std::string& name) const
{
    return static_cast<int>(std::count_if(m_reqs.begin(), m_reqs.end(), [&](const SharedPtr<OnlineReq>& request) {
        return request->GetName() == name;
    }));
}

void OnlineReqManager::Update()
{
    // The snapshot keeps every request alive through its handler, and lets
    // handlers append to the list while it is walked.
    const std::vector<SharedPtr<OnlineReq>> snapshot = m_reqs;
    std::vector<OnlineReq*> handled;
    for (const SharedPtr<OnlineReq>& request : snapshot) {
        if (!request->IsFinished())
            continue;
        request->HandleResult();
        handled.push_back(request.GetPtr());
    }
    if (handled.empty())
        return;
    m_reqs.erase(std::remove_if(m_reqs.begin(), m_reqs.end(),
                                [&](const SharedPtr<OnlineReq>& request) {
                                    return std::find(handled.begin(), handled.end(), request.GetPtr()) !=
                                           handled.end();
                                }),
                 m_reqs.end());
}

}
