// Backslash escapes: u_unescape and u_unescapeAt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zyl/string_functions.h"

namespace {

using U16 = std::u16string;

// Checks the decoding of backslash escapes, for whole char strings and for one escape at a time
// through a character callback. The helper calls u_unescape twice, first without a destination to
// learn the length, then into a buffer one unit larger, and checks that both lengths agree and a
// NUL follows. Tables supply well-formed and malformed escapes; further tests cover short buffers,
// long input and the offset that u_unescapeAt moves.
U16 unescape(const char *s) {
    int32_t length = u_unescape(s, nullptr, 0);
    std::vector<UChar> buf(length + 1, 0x5555);
    EXPECT_EQ(u_unescape(s, buf.data(), length + 1), length);
    EXPECT_EQ(buf[length], 0);
    return U16(static_cast<const char16_t *>(buf.data()), length);
}

struct Case {
    const char *escaped;
    const char16_t *expected;
    const char *why;
};

// The digit limits show in what is left over: \x414 takes 41 and leaves 4, giving A4, and \1018
// takes octal 101, which is 65, and leaves 8.
const Case kWellFormed[] = {
    {"\\x41", u"A", "two hex digits"},
    {"\\x4", u"\x04", "one hex digit"},
    {"\\x414", u"A4", "at most two hex digits"},
    {"\\u0042", u"B", "four hex digits"},
    {"\\U0001F600", u"\U0001F600", "eight hex digits, written as a pair"},
    {"\\x{1F600}", u"\U0001F600", "braces"},
    {"\\x{41}z", u"Az", "braces, short"},
    {"\\101", u"A", "three octal digits"},
    {"\\1018", u"A8", "at most three octal digits"},
    {"\\7", u"\x07", "one octal digit"},
    {"\\cA", u"\x01", "control"},
    {"\\c", u"c", "control letter at the end is the letter"},
    {"\\t\\n\\r\\a\\b\\e\\f\\v", u"\t\n\r\a\b\x1b\f\v", "the C controls"},
    {"\\\\", u"\\", "doubled backslash"},
    {"\\q\\\"", u"q\"", "any other character stands for itself"},
    {"\\uD800\\uDC00", u"\U00010000", "escaped pair combines"},
    {"\\uD800\\uD800\\uDC00", u"\xd800\U00010000", "lead, then an escaped pair"},
    {"\\uDC00\\uD800", u"\xdc00\xd800", "reversed pair does not combine"},
    {"\\uD800x", u"\xd800x", "lone lead"},
    {"a\\x41b\\u0042c", u"aAbBc", "runs between escapes"},
    {"", u"", "empty"},
};

TEST(Unescape, WellFormedEscapes) {
    for (const Case &c : kWellFormed) {
        EXPECT_EQ(unescape(c.escaped), U16(c.expected)) << c.why;
    }
}

TEST(Unescape, MalformedEscapesGiveZeroAndAnEmptyDestination) {
    const char *bad[] = {"\\u12", "\\U0010FFF",  "\\x{110000}", "\\x{41",         "\\x{}",
                         "\\xg",  "\\U00110000", "ok\\",        "\\x{123456789}", "abc\\uZZZZdef"};
    for (const char *s : bad) {
        // The ones prove that a failure writes a NUL at the front and does not merely return 0.
        UChar buf[16] = {1, 1, 1};
        EXPECT_EQ(u_unescape(s, buf, 16), 0) << s;
        EXPECT_EQ(buf[0], 0) << s;
        EXPECT_EQ(u_unescape(s, nullptr, 0), 0) << s;
    }
}

TEST(Unescape, ResultThatDoesNotFitIsCountedInFull) {
    UChar buf[3] = {7, 7, 7};
    // Six units are needed: a, b, two for the pair, c and d. The pair would take indexes 2 and 3,
    // so index 2 keeps its 7.
    EXPECT_EQ(u_unescape("ab\\U0001F600cd", buf, 3), 6);
    EXPECT_EQ(U16(static_cast<const char16_t *>(buf), 3), u"ab\x07");  // the pair did not fit whole
    UChar exact[2];
    EXPECT_EQ(u_unescape("\\x41B", exact, 2), 2);  // no room for the NUL
    EXPECT_EQ(U16(static_cast<const char16_t *>(exact), 2), u"AB");
}

// A long run of escaped lead surrogates is decoded with bounded stack.
TEST(Unescape, LongRunsOfLeadSurrogates) {
    std::string s;
    for (int i = 0; i < 200000; ++i) s += "\\uD800";
    s += "\\uDC00";
    U16 out = unescape(s.c_str());
    // The last of the 200000 leads joins the trail, which leaves 199999 lone leads and one pair:
    // 199999 + 2 units.
    ASSERT_EQ(out.size(), 200001u);
    EXPECT_EQ(out[199998], 0xd800);
    EXPECT_EQ(out.substr(199999), u"\U00010000");
}

// Callback for u_unescapeAt: context is the text and offset counts its units. There is no bounds
// check, so the length passed along must not exceed the text.
UChar charAt(int32_t offset, void *context) {
    return (static_cast<const char16_t *>(context))[offset];
}

TEST(UnescapeAt, AdvancesOnSuccessAndRestoresOnFailure) {
    const char16_t text[] = u"u0041\\x{1F600}u12\xd83d\xde00"
                            "c\xd83d\xde00";
    int32_t offset = 0;
    EXPECT_EQ(
        u_unescapeAt(charAt, &offset, 22, const_cast<void *>(static_cast<const void *>(text))),
        0x41);
    EXPECT_EQ(offset, 5);
    // Offsets point behind the backslash: it stands at 5, so decoding goes on at 6.
    offset = 6;
    EXPECT_EQ(
        u_unescapeAt(charAt, &offset, 22, const_cast<void *>(static_cast<const void *>(text))),
        0x1f600);
    EXPECT_EQ(offset, 14);
    EXPECT_EQ(
        u_unescapeAt(charAt, &offset, 22, const_cast<void *>(static_cast<const void *>(text))),
        -1);  // u12 then a pair
    EXPECT_EQ(offset, 14);
    offset = 17;
    EXPECT_EQ(
        u_unescapeAt(charAt, &offset, 22, const_cast<void *>(static_cast<const void *>(text))),
        0x1f600);  // raw pair
    EXPECT_EQ(offset, 19);
    EXPECT_EQ(
        u_unescapeAt(charAt, &offset, 22, const_cast<void *>(static_cast<const void *>(text))),
        0x1f600 & 0x1f);  // \c pair
    EXPECT_EQ(offset, 22);
    EXPECT_EQ(
        u_unescapeAt(charAt, &offset, 22, const_cast<void *>(static_cast<const void *>(text))),
        -1);  // at the end
    offset = -1;
    EXPECT_EQ(
        u_unescapeAt(charAt, &offset, 22, const_cast<void *>(static_cast<const void *>(text))), -1);
    EXPECT_EQ(offset, -1);
    // The length bounds the digits that are read.
    offset = 0;
    EXPECT_EQ(u_unescapeAt(charAt, &offset, 4, const_cast<void *>(static_cast<const void *>(text))),
              -1);
    EXPECT_EQ(offset, 0);
}

}  // namespace
