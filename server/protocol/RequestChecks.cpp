/*
 * Checks the values a client sends before they are used: whole numbers, player names, statistics
 * lists and the start of an image. The checks that can explain themselves return false with a
 * message in problem. ParseStats builds on ParseStrictInt, and CheckPlayerName walks the name with
 * the two UTF-8 helpers.
 */
#include "server/protocol/RequestChecks.h"

#include <climits>

namespace Tovu {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsStatsKey(int key)
{
    return (key >= 0 && key <= 103) || key == 200;
}

// The length of the UTF-8 sequence that starts with lead, 0 for a byte
// that cannot start one.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xc1 are continuation bytes or could start only overlong forms, and leads above 0xf4
    // would pass U+10FFFF.
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

// The code point of the sequence at pos of the given length; -1 when it
// is not well-formed (a bad continuation, an overlong form, a surrogate or
// a value beyond U+10FFFF).
long DecodeSequence(const std::string& text, size_t pos, size_t length)
{
    if (pos + length > text.size())
        return -1;
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (length == 1)
        return lead;
    // The mask keeps the lead's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for four.
    // For c3 a9 that gives 3, then 3 * 64 + 0x29 = 0xe9.
    long value = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xc0) != 0x80)
            return -1;
        value = (value << 6) | (next & 0x3f);
    }
    // Indexed by length: e0 80 80 decodes to 0, below 0x800, and is refused as overlong.
    static const long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return -1;
    return value;
}

}

// Takes one spelling for each number: "+5", "007", "-0" and "-" are refused. On failure value is
// left as it was.
bool ParseStrictInt(const std::string& text, int& value)
{
    size_t pos = 0;
    const bool isNegative = !text.empty() && text[0] == '-';
    if (isNegative)
        pos = 1;
    const size_t digits = text.size() - pos;
    // Ten digits cannot overflow the long long, so the range test can wait until the end.
    if (digits == 0 || digits > 10 || (digits > 1 && text[pos] == '0'))
        return false;
    long long number = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos]))
            return false;
        number = number * 10 + (text[pos] - '0');
    }
    if (isNegative)
        number = -number;
    if (number < INT_MIN || number > INT_MAX || (isNegative && number == 0))
        return false;
    value = static_cast<int>(number);
    return true;
}

bool CheckPlayerName(const std::string& name, std::string& problem)
{
    size_t characters = 0;
    for (size_t pos = 0; pos < name.size();) {
        const size_t length = SequenceLength(static_cast<unsigned char>(name[pos]));
        const long codePoint = length == 0 ? -1 : DecodeSequence(name, pos, length);
        if (codePoint < 0) {
            problem = "the player name is not UTF-8";
            return false;
        }
        if (codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0)) {
            problem = "the player name holds a control character";
            return false;
        }
        pos += length;
        ++characters;
    }
    if (characters == 0) {
        problem = "the player name is empty";
        return false;
    }
    // Counts code points, not bytes.
    if (characters > kMaxNameCharacters) {
        problem = "the player name is longer than 64 characters";
        return false;
    }
    return true;
}

// Reads entries such as "1:5,2:-3". An empty entry, as after a trailing comma, is refused. On
// failure stats may hold the entries read before the bad one.
bool ParseStats(const std::string& text, std::map<int, int>& stats, std::string& problem)
{
    stats.clear();
    if (text.empty() || text.size() > kMaxStatsBytes) {
        problem = text.empty() ? "the statistics are empty" : "the statistics are too long";
        return false;
    }
    size_t pos = 0;
    for (;;) {
        size_t end = text.find(',', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(pos, end - pos);
        const size_t colon = entry.find(':');
        int key = 0;
        int value = 0;
        if (colon == std::string::npos || !ParseStrictInt(entry.substr(0, colon), key) ||
            !ParseStrictInt(entry.substr(colon + 1), value)) {
            problem = "a statistics entry is not \"key:value\"";
            return false;
        }
        if (!IsStatsKey(key)) {
            problem = "a statistics key is not one the game sends";
            return false;
        }
        // emplace keeps the first value and reports the second.
        if (!stats.emplace(key, value).second) {
            problem = "a statistics key stands twice";
            return false;
        }
        if (end == text.size())
            return true;
        pos = end + 1;
    }
}

bool HasPngSignature(const std::string& bytes)
{
    // Input shorter than eight bytes compares unequal. Nothing after the signature is looked at.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    return bytes.compare(0, 8, std::string(kSignature, 8)) == 0;
}

}
