// Status code names and the success/failure rule.
#include <gtest/gtest.h>

#include "zyl/status.h"

namespace {

// The value is a plain int32_t, so rows can hold numbers that belong to no status code; the test
// casts them to UErrorCode at the call.
struct NameCase {
    int32_t value;
    const char *name;
};

// The first and last named value of every run, and values just outside them.
const NameCase kNames[] = {
    {-128, "U_USING_FALLBACK_WARNING"},
    {-124, "U_STRING_NOT_TERMINATED_WARNING"},
    {-121, "U_DIFFERENT_UCA_VERSION"},
    {-120, "[BOGUS UErrorCode]"},
    {-129, "[BOGUS UErrorCode]"},
    {0, "U_ZERO_ERROR"},
    {15, "U_BUFFER_OVERFLOW_ERROR"},
    {30, "U_NO_WRITE_PERMISSION"},
    {31, "[BOGUS UErrorCode]"},
    {0x10000, "U_BAD_VARIABLE_DEFINITION"},
    {0x10022, "U_INVALID_FUNCTION"},
    {0x10023, "[BOGUS UErrorCode]"},
    {0x10100, "U_UNEXPECTED_TOKEN"},
    {0x1010C, "U_ARGUMENT_TYPE_MISMATCH"},
    {0x1010D, "[BOGUS UErrorCode]"},  // reserved, unnamed
    {0x10200, "U_BRK_INTERNAL_ERROR"},
    {0x1020D, "U_BRK_MALFORMED_RULE_TAG"},
    {0x1020E, "[BOGUS UErrorCode]"},
    {0x10300, "U_REGEX_INTERNAL_ERROR"},
    {0x10313, "U_REGEX_STOPPED_BY_CALLER"},
    {0x10314, "[BOGUS UErrorCode]"},
    {0x10400, "U_STRINGPREP_PROHIBITED_ERROR"},
    {0x10408, "U_IDNA_DOMAIN_NAME_TOO_LONG_ERROR"},
    {0x10409, "[BOGUS UErrorCode]"},
    {INT32_MIN, "[BOGUS UErrorCode]"},
};

// Each named run is probed at its edges. For example, 30 has a name and 31 must give the bogus
// text, so a table that is one entry too long or too short is caught.
TEST(ErrorName, NamesEveryRunAndNothingElse) {
    for (const NameCase &c : kNames) {
        EXPECT_STREQ(c.name, u_errorName((UErrorCode)c.value)) << c.value;
    }
}

// A limit is one past the last named value of its run: -120 follows -121, and 31 follows 30.
// Adding a code at the end of a run moves its limit and the matching rows in kNames.
TEST(ErrorName, EnumValuesMatchTheirNames) {
    EXPECT_EQ(-124, U_STRING_NOT_TERMINATED_WARNING);
    EXPECT_EQ(15, U_BUFFER_OVERFLOW_ERROR);
    EXPECT_EQ(27, U_INVALID_STATE_ERROR);
    EXPECT_EQ(0x10204, U_BRK_UNCLOSED_SET);
    EXPECT_EQ(-120, U_ERROR_WARNING_LIMIT);
    EXPECT_EQ(31, U_STANDARD_ERROR_LIMIT);
    EXPECT_EQ(0x10409, U_IDNA_ERROR_LIMIT);
}

// Warnings are negative, as with -124, and zero is plain success, so only positive codes count as
// failures.
TEST(ErrorName, WarningsAreSuccesses) {
    EXPECT_TRUE(U_SUCCESS(U_ZERO_ERROR));
    EXPECT_TRUE(U_SUCCESS(U_USING_DEFAULT_WARNING));
    EXPECT_FALSE(U_FAILURE(U_STRING_NOT_TERMINATED_WARNING));
    EXPECT_TRUE(U_FAILURE(U_ILLEGAL_ARGUMENT_ERROR));
}

}  // namespace
