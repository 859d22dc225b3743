/*
 * Formats numbers and searches, cuts and filters text without keeping any state. Most functions
 * return a new string, while Trim and FilterStrings change their argument in place. The path
 * helpers rest on GetAfterLastOf and GetBeforeLastOf, which return the whole text when they find
 * nothing to cut at.
 */
#include "foundation/core/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Tovu {

namespace {

// Every number formatted here fits in this buffer with room to spare.
constexpr int kNumberBufferSize = 50;

}

std::string ToString(int value)
{
    char buffer[kNumberBufferSize];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

std::string ToStringUnsigned(unsigned value)
{
    char buffer[kNumberBufferSize];
    std::snprintf(buffer, sizeof buffer, "%u", value);
    return buffer;
}

// Six decimals in every case: 0.5 gives "0.500000".
std::string ToStringFloat(float value)
{
    char buffer[kNumberBufferSize];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

std::string ToStringFixed(float value, int decimals)
{
    // Two decimals make the format "%.2f", so 1.5 gives "1.50".
    const std::string format = "%." + ToString(decimals) + "f";
    char buffer[kNumberBufferSize];
    std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<double>(value));
    return buffer;
}

// At least two digits: 10 gives "0a" and 255 gives "ff". A negative value shows its unsigned bit
// pattern.
std::string ToHexString(int value)
{
    char buffer[kNumberBufferSize];
    std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned>(value));
    return buffer;
}

std::string AddThousandsCommas(const std::string& text)
{
    std::string result;
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        // A comma goes in where a multiple of three characters remains: "1234567" gets one with 6
        // and with 3 left, giving "1,234,567". Each character counts as a digit, so the text
        // should be digits alone.
        if (i > 0 && (size - i) % 3 == 0)
            result += ',';
        result += text[i];
    }
    return result;
}

float RoundToMultiple(float value, float step)
{
    // Half a step is added away from zero because the cast below cuts towards zero: with step 5, 8
    // gives 10.5 / 5 = 2.1, so 10, and -8 gives -10.
    const double half = static_cast<double>(step) * 0.5;
    const double quotient = value >= 0 ? (static_cast<double>(value) + half) / step
                                       : (static_cast<double>(value) - half) / step;
    // A zero step or a quotient past the integer range has no multiple to
    // round to; the value is returned as it is.
    if (!std::isfinite(quotient) || quotient >= 2147483648.0 || quotient <= -2147483649.0)
        return value;
    const int whole = static_cast<int>(quotient);
    return static_cast<float>(whole) * step;
}

std::string ToLower(const std::string& text)
{
    std::string result = text;
    // The cast to unsigned char is needed, since tolower is undefined for negative values other
    // than EOF.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

void Trim(std::string& text)
{
    // Tabs are not among these and stay.
    const char* const kBlank = " \r\n";
    const size_t first = text.find_first_not_of(kBlank);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const size_t last = text.find_last_not_of(kBlank);
    text = text.substr(first, last - first + 1);
}

std::string Replace(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    std::string result = text;
    // A replacement that holds the pattern would bring it back each time and the loop would never
    // end, so the text is returned unchanged.
    if (pattern.empty() || StringContains(replacement, pattern))
        return result;
    // Searches from the start each time, so matches formed by a replacement go too: "//" to "/"
    // turns "a///b" into "a//b", then "a/b".
    for (size_t pos = result.find(pattern); pos != std::string::npos; pos = result.find(pattern))
        result.replace(pos, pattern.size(), replacement);
    return result;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t pos = text.find(separator); pos != std::string::npos; pos = text.find(separator, start)) {
        pieces.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    // The rest after the last separator is always a piece, so "a,,b" gives "a", "" and "b", and an
    // empty text gives one empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

bool StringContains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string RemoveChar(const std::string& text, char c)
{
    std::string result;
    for (char t : text) {
        if (t != c)
            result += t;
    }
    return result;
}

bool Remover::operator()(const std::string& s) const
{
    // True means remove: with m_keepMatches set, the strings without the part go; with it clear,
    // those that contain it.
    return StringContains(s, m_part) != m_keepMatches;
}

void FilterStrings(std::vector<std::string>& strings, const std::string& part, bool keepMatches)
{
    // remove_if moves the kept strings forward in their order, and erase drops the tail.
    strings.erase(std::remove_if(strings.begin(), strings.end(), Remover(part, keepMatches)), strings.end());
}

std::string GetAfterLastOf(const std::string& text, const std::string& chars)
{
    // Any single one of chars matches; they are not looked for as a sequence.
    const size_t pos = text.find_last_of(chars);
    if (pos == std::string::npos)
        return text;
    return text.substr(pos + 1);
}

std::string GetBeforeLastOf(const std::string& text, const std::string& chars)
{
    const size_t pos = text.find_last_of(chars);
    if (pos == std::string::npos)
        return text;
    return text.substr(0, pos);
}

std::string StripPath(const std::string& fileName)
{
    // Cuts at both kinds of separator, so "maps\\old/a.txt" and "maps\\a.txt" both give "a.txt".
    return GetAfterLastOf(GetAfterLastOf(fileName, "/"), "\\");
}

bool IsBareFileName(const std::string& name)
{
    // A control character (a line break above all) names no file anyone
    // made, and a text file could not hold the name on one line again.
    const bool hasControl = std::any_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes above 0x7f could be negative where char is signed and count as
        // control characters.
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    // Two dots are refused anywhere in the name, so "a..b" fails as ".." does.
    return !name.empty() && !hasControl && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string GetDir(const std::string& path)
{
    // "maps/a.txt" gives "maps", but a path without a slash comes back whole.
    return GetBeforeLastOf(path, "/");
}

std::string GetFileExt(const std::string& fileName)
{
    const size_t pos = fileName.rfind('.');
    // Unlike GetAfterLastOf, a name without a dot gives an empty text here.
    if (pos == std::string::npos)
        return std::string();
    return fileName.substr(pos + 1);
}

std::string StripFileExt(const std::string& fileName)
{
    // Only the last extension goes: "a.tar.gz" gives "a.tar".
    return GetBeforeLastOf(fileName, ".");
}

}
