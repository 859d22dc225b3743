#include "foundation/net/HttpReq.h"

#include "foundation/core/StringUtils.h"
#include "foundation/core/Thread.h"
#include "foundation/net/Url.h"

#include <mutex>
#include <utility>

namespace Tovu {

// Runs the exchange and hands the result to its owner. The owner pointer is
// read and cleared under the worker's own mutex, which lives in the worker
// object: the thread manager keeps that object alive while the thread runs,
// so the request can cut it loose at any moment, even while the worker is
// about to store.
class HttpReq::HttpReqWorker : public Thread {
public:
    HttpReqWorker(HttpReq* owner, const std::string& url, int method, const HttpOptions& options, UrlTail tail)
        : m_owner(owner), m_url(url), m_method(method), m_options(options), m_tail(std::move(tail))
    {
    }

    // Main thread, from the owner's destructor or restart: after this call
    // the worker never touches the owner.
    void CutLoose()
    {
        std::lock_guard<std::mutex> guard(m_ownerMutex);
        m_owner = nullptr;
        Stop();
    }

protected:
    void Work() override
    {
        std::string url = m_url;
        std::string why;
        HttpResult result;
        if (m_tail && !m_tail(url, why)) {
            result.SetSuccess(false);
            result.SetErrorString(why);
        } else if (!IsStopped()) {
            result = HttpClient::Get(url, m_method, m_options);
        }
        std::lock_guard<std::mutex> guard(m_ownerMutex);
        if (m_owner && !IsStopped())
            m_owner->SetResult(result);
    }

private:
    std::mutex m_ownerMutex;
    HttpReq* m_owner;
    std::string m_url;
    int m_method;
    HttpOptions m_options;
    UrlTail m_tail;
};

HttpReq::HttpReq(const std::string& url, int method, ReplyFormat format)
    : m_url(url), m_method(method), m_format(format)
{
}

HttpReq::~HttpReq()
{
    if (m_worker)
        m_worker->CutLoose();
}

void HttpReq::Start()
{
    if (m_worker)
        m_worker->CutLoose();
    m_lock.Lock();
    m_result = HttpResult();
    m_isFinished = false;
    m_lock.Unlock();
    HttpOptions options = HttpClient::DefaultOptions();
    options.parseXml = m_format == ReplyFormat::Xml;
    m_worker = new HttpReqWorker(this, m_url, m_method, options, m_urlTail);
    if (!m_worker->Start()) {
        // Nothing will ever answer: finish now, so that whoever waits for
        // this request (and its name's slot) is not held for the whole run.
        HttpResult failed;
        failed.SetSuccess(false);
        failed.SetErrorString("Failed to start request thread for server " + GetServerFromUrl(m_url) + ":" +
                              ToString(GetPortFromUrl(m_url)));
        SetResult(failed);
    }
}

bool HttpReq::IsFinished()
{
    m_lock.Lock();
    const bool isFinished = m_isFinished;
    m_lock.Unlock();
    return isFinished;
}

HttpResult HttpReq::GetResult()
{
    m_lock.Lock();
    HttpResult result = m_result;
    m_lock.Unlock();
    return result;
}

void HttpReq::SetResult(const HttpResult& result)
{
    m_lock.Lock();
    m_result = result;
    m_isFinished = true;
    m_lock.Unlock();
}

}
