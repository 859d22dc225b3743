/*
 * Percent-encodes bytes for use in URLs and cuts URLs into server, port, path and query by plain
 * string searches. Two of the encoders share one loop that keeps safe bytes, and the server and
 * port getters share one cut at the first slash after the scheme.
 */
#include "foundation/net/Url.h"

#include "foundation/core/StringUtils.h"

#include <cstdlib>

namespace Tovu {

namespace {

void AppendEncoded(std::string& out, unsigned char c)
{
    // The high four bits pick the first digit and the low four the second: byte 0xE9 gives 14 and
    // 9, hence "%e9". Because c is unsigned, both indexes stay within 0 to 15.
    static const char kHex[] = "0123456789abcdef";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

std::string EncodeUnsafe(const unsigned char* bytes, size_t length)
{
    std::string result;
    for (size_t i = 0; i < length; ++i) {
        if (IsUrlSafeChar(bytes[i]))
            result += static_cast<char>(bytes[i]);
        else
            AppendEncoded(result, bytes[i]);
    }
    return result;
}

// The host and port part: without the scheme, up to the first "/".
std::string GetHostAndPort(const std::string& url)
{
    const std::string rest = Replace(url, "http://", "");
    return rest.substr(0, rest.find('/'));
}

}

bool IsUrlSafeChar(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '/':
    case '\\':
    case '_':
        return true;
    default:
        return false;
    }
}

std::string UrlEncode(const std::string& text)
{
    return EncodeUnsafe(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string UrlEncodeBytes(const std::vector<unsigned char>& bytes)
{
    return EncodeUnsafe(bytes.data(), bytes.size());
}

std::string UrlEncodeAll(const unsigned char* bytes, size_t length)
{
    std::string result;
    // Each byte becomes exactly three characters, so the string need not grow again in the loop.
    result.reserve(length * 3);
    for (size_t i = 0; i < length; ++i)
        AppendEncoded(result, bytes[i]);
    return result;
}

std::string StripQuery(const std::string& url)
{
    // Without a "?" find returns npos, and substr then copies the whole URL.
    return url.substr(0, url.find('?'));
}

std::string GetQueryFromUrl(const std::string& url)
{
    const size_t pos = url.find('?');
    if (pos == std::string::npos)
        return std::string();
    return url.substr(pos);
}

std::string GetServerFromUrl(const std::string& url)
{
    const std::string host = GetHostAndPort(url);
    return host.substr(0, host.find(':'));
}

std::string GetPathFromUrl(const std::string& url)
{
    const std::string rest = Replace(url, "http://", "");
    const size_t pos = rest.find('/');
    if (pos == std::string::npos)
        return "/";
    return rest.substr(pos);
}

int GetPortFromUrl(const std::string& url)
{
    const std::string host = GetHostAndPort(url);
    const size_t pos = host.find(':');
    // A colon with nothing behind it counts as no port.
    if (pos == std::string::npos || pos + 1 == host.size())
        return 80;
    return std::atoi(host.c_str() + pos + 1);
}

}
