#pragma once
#include "foundation/core/RecursiveLock.h"
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/net/HttpClient.h"

#include <functional>
#include <string>
#include <utility>

namespace Tovu {

// What a request's reply must be: any text, or an XML document that the
// worker parses (HttpResult::GetXml) and whose faults fail the request.
enum class ReplyFormat { Text, Xml };

// One HTTP exchange run on a worker thread of its own. The main thread
// starts it, polls IsFinished and reads the result; the worker stores the
// result under the request's lock. The worker holds no reference to the
// request: destroying a request whose worker still runs cuts the worker
// loose, and its result is then dropped, never stored into freed memory.
// The worker ends by itself within the exchange's time-out.
class HttpReq : public Shareable {
public:
    HttpReq(const std::string& url, int method, ReplyFormat format = ReplyFormat::Text);
    ~HttpReq() override;

    // Main thread. Starts a worker with the client's current default limits;
    // a worker started before is cut loose and its result forgotten. When no thread can be made, the
    // request finishes at once with a failed result.
    virtual void Start();

    bool IsFinished();
    // A copy taken under the lock; empty until finished.
    HttpResult GetResult();
    // Called by the worker: stores the result and marks the request finished.
    void SetResult(const HttpResult& result);

    const std::string& GetUrl() const { return m_url; }
    int GetMethod() const { return m_method; }

    // A step the worker runs before the exchange, which appends to the URL
    // what would be too slow to read or encode on the main thread (a file's
    // bytes). It owns copies of all it uses: the request may go while it
    // runs. False, with why set, fails the request without any exchange.
    using UrlTail = std::function<bool(std::string& url, std::string& why)>;
    // Main thread, before Start.
    void SetUrlTail(UrlTail tail) { m_urlTail = std::move(tail); }

private:
    class HttpReqWorker;

    RecursiveLock m_lock;
    HttpResult m_result;
    bool m_isFinished = false;
    SharedPtr<HttpReqWorker> m_worker;
    std::string m_url;
    int m_method;
    ReplyFormat m_format;
    UrlTail m_urlTail;
};

}
