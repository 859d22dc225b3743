#pragma once
#include <string>
#include <vector>

namespace Tovu {

// URLs have the form "http://" host [":" port] [path] ["?" query].

// True for ASCII letters, digits and "- . / \ _". The characters that carry
// meaning inside a query ("&", "=", "?", "+") are not safe: a value holding
// them must be encoded, or "Tom&Jerry" would arrive as two parameters.
bool IsUrlSafeChar(unsigned char c);

// Safe bytes copied, every other byte as "%" and two lower-case hex digits.
std::string UrlEncode(const std::string& text);
std::string UrlEncodeBytes(const std::vector<unsigned char>& bytes);
// Every byte encoded, safe or not.
std::string UrlEncodeAll(const unsigned char* bytes, size_t length);

// The URL before its first "?" / from its first "?" on (empty without one).
std::string StripQuery(const std::string& url);
std::string GetQueryFromUrl(const std::string& url);

std::string GetServerFromUrl(const std::string& url);
// From the first "/" after the host on, query included; "/" for a bare host.
std::string GetPathFromUrl(const std::string& url);
// The number after the host's ":"; 80 without one.
int GetPortFromUrl(const std::string& url);

}
