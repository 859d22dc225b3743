#pragma once
#include <string>
#include <vector>

namespace Tovu {

// Text helpers shared by the whole engine. They work on byte strings (one
// byte per character, no character-set conversion) and return new strings
// unless they say they change their argument.

// Numbers to text through the standard formatting function.
std::string ToString(int value);                  // "%d"
std::string ToStringUnsigned(unsigned value);     // "%u"
std::string ToStringFloat(float value);           // "%f": six decimals
std::string ToStringFixed(float value, int decimals);
std::string ToHexString(int value);               // "%02x": at least two lower-case digits

// "1234567" gives "1,234,567": a comma before every third character counted
// from the right, never at the front.
std::string AddThousandsCommas(const std::string& text);

// The nearest multiple of step, halves going away from zero.
float RoundToMultiple(float value, float step);

std::string ToLower(const std::string& text);

// Removes leading, then trailing spaces, carriage returns and line feeds,
// in place. Tabs and other white space stay.
void Trim(std::string& text);

// Replaces pattern one occurrence at a time, searching again from the start
// after each replacement, until none is left. An empty pattern, or a
// replacement that contains the pattern (which could never finish), leaves
// the text unchanged.
std::string Replace(const std::string& text, const std::string& pattern, const std::string& replacement);

// The pieces between separators; empty pieces count, and the text after the
// last separator is always the last piece ("" gives one empty piece).
std::vector<std::string> Split(const std::string& text, char separator);

bool StringContains(const std::string& text, const std::string& part);
std::string RemoveChar(const std::string& text, char c);

// The predicate of FilterStrings: true for the strings to be removed.
struct Remover {
    Remover(const std::string& part, bool keepMatches) : m_part(part), m_keepMatches(keepMatches) {}
    bool operator()(const std::string& s) const;

    std::string m_part;
    bool m_keepMatches;
};

// With keepMatches set, removes every string that does not contain part;
// with it clear, every string that does. The rest keep their order.
void FilterStrings(std::vector<std::string>& strings, const std::string& part, bool keepMatches);

// The text after (before) the last byte of text that is one of chars; the
// whole text when there is none.
std::string GetAfterLastOf(const std::string& text, const std::string& chars);
std::string GetBeforeLastOf(const std::string& text, const std::string& chars);

// The file name without its directories, for "/" and "\" separators.
std::string StripPath(const std::string& fileName);
// The directory part without the final "/"; the path itself without a "/".
std::string GetDir(const std::string& path);
// The text after the last "."; empty when there is none.
std::string GetFileExt(const std::string& fileName);
// The text before the last "."; the whole name when there is none.
std::string StripFileExt(const std::string& fileName);

// True for a file name that stays inside the folder it is looked up in: not
// empty, no "/" or "\" and no "..", and no control character (a name read
// from a binary file may hold a line break, which a text file could not
// write back on one line). Names read from files that other players may
// have made must pass before they are opened.
bool IsBareFileName(const std::string& name);

}
