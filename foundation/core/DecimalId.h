#pragma once
#include <string>

namespace Tovu {

// What may stand around the digits of a decimal id. Every field clear is the
// strictest form: digits alone, at least one, nothing before or after. An id
// beyond int is refused in every form.
struct DecimalIdForm {
    bool isLeadingSpaceSkipped = false;  // ' ', '\t', '\n', '\v', '\f', '\r' before the number
    bool isSignAllowed = false;          // one '+' or '-' right before the digits
    bool isTrailingTextAllowed = false;  // anything after the digits, which end at the first non-digit
    bool isNoDigitsZero = false;         // no digits at all reads as 0 rather than being refused
    // With a sign allowed: -2147483648, the one int whose size no positive
    // int has. Clear, an id's size is at most 2147483647 either way.
    bool isIntMinAllowed = false;
};

// The decimal id at the start of text in the given form. False, leaving
// value as it was, when the text does not have that form or the id does not
// fit an int.
bool ReadDecimalId(const std::string& text, const DecimalIdForm& form, int& value);

}
