/*
 * Checks ReadDecimalId, which reads a decimal int from text under the switches of a DecimalIdForm
 * and reports success apart from the value. Three helper functions build the forms, and the first
 * test runs one table of texts through all three, so a row shows how the same text fares under
 * different switches. The second test uses a default-constructed form, which must take digits and
 * nothing else. Both tests preset the output to a marker, so a refused read that wrote to it would
 * show.
 */
#include "foundation/core/DecimalId.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

// The forms the game reads ids in: the leading number of an online reply,
// a zoo list's id, and a roster's id line.
DecimalIdForm LeadingNumberForm()
{
    DecimalIdForm form;
    form.isTrailingTextAllowed = true;
    // Text without a digit at its front then gives 0 instead of a refusal. This covers "-42" as
    // well, since the sign is not allowed in this form.
    form.isNoDigitsZero = true;
    return form;
}

DecimalIdForm ZooIdForm()
{
    DecimalIdForm form;
    // With only the sign let in, "42 " and " 42" are refused, and so is -2147483648, because
    // isIntMinAllowed stays unset.
    form.isSignAllowed = true;
    return form;
}

DecimalIdForm RosterIdForm()
{
    DecimalIdForm form;
    form.isLeadingSpaceSkipped = true;
    form.isSignAllowed = true;
    form.isTrailingTextAllowed = true;
    form.isIntMinAllowed = true;
    return form;
}

struct Read {
    bool isRead;
    int value;
};
// The 0 is never compared: for a refusal the loop below expects its own marker value instead.
constexpr Read kRefused{false, 0};
constexpr Read Is(int value) { return Read{true, value}; }

TEST(DecimalId, EachFormTakesItsOwnInputs)
{
    // Digits that overflow int are refused even where trailing text is allowed: "99999999999abc"
    // is not cut down to the digits that fit. The literals with a zero byte are split because
    // "\07" would be one octal escape, and carry a length because a plain char pointer would end
    // at the zero.
    const struct {
        std::string text;
        Read leadingNumber, zooId, rosterId;
    } kCases[] = {
        {"", Is(0), kRefused, kRefused},
        {"42", Is(42), Is(42), Is(42)},
        {"0", Is(0), Is(0), Is(0)},
        {"007", Is(7), Is(7), Is(7)},
        {"0000000000000000000000012", Is(12), Is(12), Is(12)},
        // Spaces before and after.
        {" 42", Is(0), kRefused, Is(42)},
        {"\t\n\v\f\r 42", Is(0), kRefused, Is(42)},
        {"   ", Is(0), kRefused, kRefused},
        {"42 ", Is(42), kRefused, Is(42)},
        // Signs.
        {"-42", Is(0), Is(-42), Is(-42)},
        {"+42", Is(0), Is(42), Is(42)},
        {"-", Is(0), kRefused, kRefused},
        {"+", Is(0), kRefused, kRefused},
        {"--4", Is(0), kRefused, kRefused},
        {"- 4", Is(0), kRefused, kRefused},
        {" -4", Is(0), kRefused, Is(-4)},
        {"-0", Is(0), Is(0), Is(0)},
        // Text after the digits, or instead of them.
        {"42abc", Is(42), kRefused, Is(42)},
        {"4-2", Is(4), kRefused, Is(4)},
        {"0x1f", Is(0), kRefused, Is(0)},
        {"abc", Is(0), kRefused, kRefused},
        {std::string("5\0" "7", 3), Is(5), kRefused, Is(5)},
        {std::string("\0" "5", 2), Is(0), kRefused, kRefused},
        // The edges of int.
        {"2147483647", Is(2147483647), Is(2147483647), Is(2147483647)},
        {"2147483648", kRefused, kRefused, kRefused},
        {"-2147483647", Is(0), Is(-2147483647), Is(-2147483647)},
        {"-2147483648", Is(0), kRefused, Is(-2147483647 - 1)},
        {"-2147483649", Is(0), kRefused, kRefused},
        {"99999999999", kRefused, kRefused, kRefused},
        {"99999999999abc", kRefused, kRefused, kRefused},
        {"99999999999999999999999999999999", kRefused, kRefused, kRefused},
        {"00000000002147483647", Is(2147483647), Is(2147483647), Is(2147483647)},
    };
    for (const auto& c : kCases) {
        // The quotes make empty texts and outer spaces visible in a failure message.
        SCOPED_TRACE("\"" + c.text + "\"");
        const struct { const char* name; DecimalIdForm form; Read expected; } kForms[] = {
            {"leading number", LeadingNumberForm(), c.leadingNumber},
            {"zoo id", ZooIdForm(), c.zooId},
            {"roster id", RosterIdForm(), c.rosterId}};
        for (const auto& f : kForms) {
            SCOPED_TRACE(f.name);
            // No row expects 77, so an untouched output can be told from a written one.
            int value = 77;
            EXPECT_EQ(ReadDecimalId(c.text, f.form, value), f.expected.isRead);
            // A refused id leaves the value as it was.
            EXPECT_EQ(value, f.expected.isRead ? f.expected.value : 77);
        }
    }
}

TEST(DecimalId, StrictestFormTakesBareDigitsAlone)
{
    const struct { const char* text; bool isRead; int value; } kCases[] = {
        {"12", true, 12}, {"", false, 0}, {" 12", false, 0}, {"12 ", false, 0}, {"-12", false, 0},
        {"+12", false, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        int value = -5;
        EXPECT_EQ(ReadDecimalId(c.text, DecimalIdForm{}, value), c.isRead);
        EXPECT_EQ(value, c.isRead ? c.value : -5);
    }
}

}
}
