#pragma once
#include "foundation/net/Xml.h"

#include <atomic>
#include <cstddef>
#include <string>

namespace Tovu {

// Request methods: a GET sends the URL's path with its query; a POST sends
// the path alone and carries the query (after its "?") as a form body.
constexpr int kHttpGet = 0;
constexpr int kHttpPost = 1;

// The outcome of one exchange. A success means the server was reached, the
// request sent and the reply read to its end and found whole (and, when
// asked, well-formed XML). A failure has an empty reply and the reason in
// its error text, ending with the server's host, ":" and port; a URL that
// cannot be sent as it stands (a space, a control byte or DEL in it) fails
// with "Bad URL." alone.
class HttpResult {
public:
    // The reply exactly as received: status line, headers, empty line, body.
    const std::string& GetString() const { return m_reply; }
    bool GetSuccess() const { return m_isSuccess; }
    const std::string& GetErrorString() const { return m_error; }
    // The parsed reply body when XML was asked for and the exchange
    // succeeded; an empty node otherwise.
    const XmlNode& GetXml() const { return m_xml; }

    void SetString(const std::string& reply) { m_reply = reply; }
    void SetSuccess(bool isSuccess) { m_isSuccess = isSuccess; }
    void SetErrorString(const std::string& error) { m_error = error; }
    void SetXml(const XmlNode& xml) { m_xml = xml; }

private:
    std::string m_reply;
    bool m_isSuccess = false;
    std::string m_error;
    XmlNode m_xml;
};

// Limits of one exchange.
struct HttpOptions {
    // Longest time the whole exchange may take, from the host's look-up to
    // the reply's last byte.
    int timeoutMs = 5000;
    // Largest reply kept, headers included; a longer one is a failure.
    size_t maxReplyBytes = 8 * 1024 * 1024;
    // The body must be an XML document; it is parsed on the calling thread.
    bool parseXml = false;
};

// Blocking HTTP/1.0 exchanges over TCP, connecting to the URL's port (80
// when it names none). The limits every new request starts from are set
// once at start-up from the game's configuration.
class HttpClient {
public:
    // One exchange with the current default limits, reply as text.
    static HttpResult Get(const std::string& url, int method);
    static HttpResult Get(const std::string& url, int method, const HttpOptions& options);

    // Default limits; values below 1 are raised to 1.
    static void SetTimeoutMs(int timeoutMs);
    static int GetTimeoutMs() { return s_timeoutMs.load(); }
    static void SetMaxReplyBytes(size_t maxReplyBytes);
    static size_t GetMaxReplyBytes() { return s_maxReplyBytes.load(); }
    // The current defaults, reply as text.
    static HttpOptions DefaultOptions();

private:
    static inline std::atomic<int> s_timeoutMs{HttpOptions().timeoutMs};
    static inline std::atomic<size_t> s_maxReplyBytes{HttpOptions().maxReplyBytes};
};

}
