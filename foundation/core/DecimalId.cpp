/*
 * Reads an id in one pass from the left: blanks, sign, digits, then whatever follows, with the
 * form deciding what is accepted. The result is stored only after the last check.
 */
#include "foundation/core/DecimalId.h"

#include <climits>

namespace Tovu {

namespace {

bool IsLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}

bool ReadDecimalId(const std::string& text, const DecimalIdForm& form, int& value)
{
    size_t i = 0;
    if (form.isLeadingSpaceSkipped)
        while (i < text.size() && IsLeadingSpace(text[i]))
            ++i;
    bool isNegative = false;
    if (form.isSignAllowed && i < text.size() && (text[i] == '-' || text[i] == '+')) {
        isNegative = text[i] == '-';
        ++i;
    }
    const size_t firstDigit = i;
    // The size of -2147483648 is one more than INT_MAX, and it is widened before the negation
    // because an int could not hold it.
    const long long limit = isNegative && form.isIntMinAllowed ? -static_cast<long long>(INT_MIN) : INT_MAX;
    // Stops at the first size past the limit, so that no run of digits,
    // however long, overflows the sum.
    long long size = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        size = size * 10 + (text[i] - '0');
        if (size > limit)
            return false;
    }
    // A lone "-" ends up here too, and reads as 0 where no digits are allowed.
    if (i == firstDigit && !form.isNoDigitsZero)
        return false;
    if (i < text.size() && !form.isTrailingTextAllowed)
        return false;
    value = static_cast<int>(isNegative ? -size : size);
    return true;
}

}
