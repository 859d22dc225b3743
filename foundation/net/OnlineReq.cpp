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
    // handlers append to the list while it is walked. Handlers only append,
    // so the snapshot is the front of the list and the handled entries are
    // dropped by place: a request a handler started again is a new entry
    // behind them and stays.
    const std::vector<SharedPtr<OnlineReq>> snapshot = m_reqs;
    std::vector<bool> isHandled(snapshot.size(), false);
    bool isAnyHandled = false;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (!snapshot[i]->IsFinished())
            continue;
        snapshot[i]->HandleResult();
        isHandled[i] = true;
        isAnyHandled = true;
    }
    if (!isAnyHandled)
        return;
    std::vector<SharedPtr<OnlineReq>> kept;
    kept.reserve(m_reqs.size());
    for (size_t i = 0; i < m_reqs.size(); ++i) {
        if (i >= isHandled.size() || !isHandled[i])
            kept.push_back(m_reqs[i]);
    }
    m_reqs.swap(kept);
}

}
