// UTF-8 and UTF-16 iteration macros and the exported UTF-8 bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zyl/utf.h"

namespace {

using Bytes = std::string;

// Literals are plain char, which may be signed, while the exported bodies take uint8_t, so bytes
// from 0x80 up must be viewed as unsigned.
const uint8_t *B(const char *s) {
    return reinterpret_cast<const uint8_t *>(s);
}

// The table and the macro are compared for all 256 byte values, including those that never occur
// in well-formed UTF-8.
TEST(Utf8Table, TrailCounts) {
    for (int b = 0; b < 256; ++b) {
        // The expected count follows the lead range alone, so F5 still counts three trails and F8
        // four, while FE and FF count none.
        int expected = b < 0xc0   ? 0
                       : b < 0xe0 ? 1
                       : b < 0xf0 ? 2
                       : b < 0xf8 ? 3
                       : b < 0xfc ? 4
                       : b < 0xfe ? 5
                                  : 0;
        EXPECT_EQ(utf8_countTrailBytes[b], expected) << b;
        EXPECT_EQ(U8_COUNT_TRAIL_BYTES(b), expected);
    }
}

struct NextCase {
    const char *bytes;
    int length;
    // In these cases -1 reports errors as -1, 0 reports an error value, 1 also rejects
    // noncharacters, and -2 lets surrogates through.
    int strict;
    // With strict 0 or 1 the error value depends on how many trails were skipped: 0x15 for none,
    // 0xffff for two, 0x10ffff for three.
    UChar32 expected;
    int consumed;  // including the lead byte
    const char *why;
};

// The length is explicit so that a case can end in the middle of a sequence. The literal before
// "A" is split because A is a hex digit and would otherwise join the \x82 escape.
const NextCase kNext[] = {
    {"\xf5\x80\x80\x80", 4, 0, 0x10ffff, 4, "beyond U+10FFFF, error value for 3 trails"},
    {"\xf5\x80\x80\x80", 4, -1, -1, 4, "the same, strict -1"},
    {"\xc3\xa9", 2, -1, 0xe9, 2, "two bytes"},
    {"\xe0\x80\x80", 3, 0, 0xffff, 3, "non-shortest, error value for 2 trails"},
    {"\xed\xa0\x80", 3, -1, -1, 3, "surrogate"},
    {"\xed\xa0\x80", 3, -2, 0xd800, 3, "surrogate accepted with strict -2"},
    {"\xef\xbf\xbe", 3, 0, 0xfffe, 3, "noncharacter passes strict 0"},
    {"\xef\xbf\xbe", 3, 1, 0xffff, 3, "noncharacter fails strict 1"},
    {"\xef\xb7\x90", 3, 1, 0xffff, 3, "U+FDD0 fails strict 1"},
    {"\xf0\x9f\x98", 3, 0, 0xffff, 3, "truncated, error value for two skipped trails"},
    {"\xe2\x82"
     "A",
     3, -1, -1, 2, "bad second trail: lead and one trail"},
    {"\x80", 1, 0, 0x15, 1, "stray trail, error value for none"},
    {"\xfe", 1, -1, -1, 1, "FE"},
    {"\xf8\x88\x80\x80\x80", 5, -1, -1, 5, "five-byte legacy form"},
};

TEST(Utf8Bodies, NextCharSafeBody) {
    for (const NextCase &c : kNext) {
        // The body expects the lead byte to be read already: it is passed as an argument and i
        // points just past it. That is why the consumed count includes the lead.
        int32_t i = 1;
        UChar32 cp =
            utf8_nextCharSafeBody(B(c.bytes), &i, c.length, (uint8_t)c.bytes[0], (UBool)c.strict);
        EXPECT_EQ(cp, c.expected) << c.why;
        EXPECT_EQ(i, c.consumed) << c.why;
    }
}

TEST(Utf8Bodies, AppendCharSafeBody) {
    uint8_t buf[8] = {0};
    // Without an error flag, no room for U+10000: the 2-byte form of 0x9F.
    EXPECT_EQ(utf8_appendCharSafeBody(buf, 0, 2, 0x10000, nullptr), 2);
    // U+009F splits into 0xc0 | (0x9f >> 6) = C2 and 0x80 | (0x9f & 0x3f) = 9F.
    EXPECT_EQ(buf[0], 0xc2);
    EXPECT_EQ(buf[1], 0x9f);
    EXPECT_EQ(utf8_appendCharSafeBody(buf, 0, 8, 0xd800, nullptr), 3);  // surrogate -> U+FFFF
    EXPECT_EQ(Bytes(reinterpret_cast<char *>(buf), 3), "\xef\xbf\xbf");
    UBool isError = false;
    // From offset 1 only three of the four needed bytes are left, so with a flag the offset comes
    // back unchanged.
    EXPECT_EQ(utf8_appendCharSafeBody(buf, 1, 4, 0x10000, &isError), 1);
    EXPECT_TRUE(isError);
    isError = false;
    EXPECT_EQ(utf8_appendCharSafeBody(buf, 0, 4, 0x10000, &isError), 4);
    EXPECT_FALSE(isError);
    EXPECT_EQ(Bytes(reinterpret_cast<char *>(buf), 4), "\xf0\x90\x80\x80");
}

TEST(Utf8Bodies, PrevCharAndBack1) {
    // Offsets: a at 0, F0 9F 98 80 at 1 to 4, E0 80 80 at 5 to 7, BF at 8.
    const char *s = "a\xf0\x9f\x98\x80\xe0\x80\x80\xbf";
    // For the backward body, i is the index of the trail byte already read, and that byte is
    // passed as the argument after it. On return i is the start of the sequence.
    int32_t i = 4;  // at the last trail of U+1F600
    EXPECT_EQ(utf8_prevCharSafeBody(B(s), 0, &i, 0x80, -1), 0x1f600);
    EXPECT_EQ(i, 1);
    i = 7;  // E0 80 80 is non-shortest
    EXPECT_EQ(utf8_prevCharSafeBody(B(s), 0, &i, 0x80, 0), 0xffff);
    EXPECT_EQ(i, 5);
    i = 8;  // four trails after E0: too many for that lead
    EXPECT_EQ(utf8_prevCharSafeBody(B(s), 0, &i, 0xbf, -1), -1);
    EXPECT_EQ(i, 8);
    i = 2;  // F0 wants three trails, has one: truncated
    EXPECT_EQ(utf8_prevCharSafeBody(B(s), 0, &i, 0x9f, 0), 0x9f);
    EXPECT_EQ(i, 1);
    i = 0;
    EXPECT_EQ(utf8_prevCharSafeBody(B("\x80"), 0, &i, 0x80, -1), -1);  // reaches start
    EXPECT_EQ(utf8_back1SafeBody(B(s), 0, 4), 1);
    EXPECT_EQ(utf8_back1SafeBody(B(s), 0, 3), 1);
    EXPECT_EQ(utf8_back1SafeBody(B(s), 2, 4), 4);  // the lead is before start
    // E0 at 5 accounts for the trails at 6 and 7 only, so BF at 8 stands alone and the index does
    // not move.
    EXPECT_EQ(utf8_back1SafeBody(B(s), 0, 8), 8);
}

// Forward and backward iteration over mixed well- and ill-formed text agree
// on the code points and on the boundaries.
TEST(Utf8Macros, ForwardAndBackwardAgree) {
    const Bytes s = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xe0\x80\x80\xff\x80"
                    "z\xed\xa0\x80";
    std::vector<UChar32> fwd;
    std::vector<int32_t> starts;
    int32_t length = (int32_t)s.size();
    for (int32_t i = 0; i < length;) {
        starts.push_back(i);
        UChar32 c;
        U8_NEXT(s.data(), i, length, c);
        fwd.push_back(c);
        // Skipping from the same start must land where U8_NEXT did, for ill-formed sequences too.
        int32_t j = starts.back();
        U8_FWD_1(s.data(), j, length);
        EXPECT_EQ(j, i);
    }
    // The three -1 in a row are E0 80 80, FF and the stray 80; the last one is ED A0 80.
    const std::vector<UChar32> expected = {0x61, 0xe9, 0x20ac, 0x1f600, -1, -1, -1, 0x7a, -1};
    EXPECT_EQ(fwd, expected);
    std::vector<UChar32> back;
    for (int32_t i = length; i > 0;) {
        UChar32 c;
        U8_PREV(s.data(), 0, i, c);
        // Going backward yields the last code point first, so inserting at the front restores text
        // order.
        back.insert(back.begin(), c);
    }
    EXPECT_EQ(back, expected);
    for (size_t k = 0; k < starts.size(); ++k) {
        // Only well-formed entries have their start checked here.
        if (expected[k] < 0) continue;
        int32_t limit = k + 1 < starts.size() ? starts[k + 1] : length;
        int32_t i = limit;
        U8_BACK_1(s.data(), 0, i);
        EXPECT_EQ(i, starts[k]);
        // U8_BACK_1 starts from the boundary after a code point, U8_SET_CP_START from a byte
        // inside it. For U+1F600 at 6 to 9, i goes from 10 to 6 and m from 9 to 6.
        int32_t m = limit - 1;
        U8_SET_CP_START(s.data(), 0, m);
        EXPECT_EQ(m, starts[k]);
    }
}

TEST(Utf8Macros, AppendAndLength) {
    uint8_t buf[8];
    int32_t i = 0;
    // The flag is shared by all four appends and checked once after the loop.
    UBool isError = false;
    for (UChar32 c : {0x41, 0xe9, 0x20ac, 0x1f600}) {
        EXPECT_EQ(U8_LENGTH(c), c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4);
        i = 0;
        U8_APPEND(buf, i, 8, c, isError);
        EXPECT_EQ(i, U8_LENGTH(c));
        int32_t j = 0;
        uint8_t unsafe[4];
        U8_APPEND_UNSAFE(unsafe, j, c);
        EXPECT_EQ(Bytes(reinterpret_cast<char *>(buf), i),
                  Bytes(reinterpret_cast<char *>(unsafe), j));
    }
    EXPECT_FALSE(isError);
    // One byte is free and U+00E9 needs two, so the append sets the flag and leaves i alone.
    i = 7;
    U8_APPEND(buf, i, 8, 0xe9, isError);
    EXPECT_TRUE(isError);
    EXPECT_EQ(i, 7);
    // Surrogates and values above U+10FFFF have no UTF-8 form, which shows as length 0.
    EXPECT_EQ(U8_LENGTH(0xd800), 0);
    EXPECT_EQ(U8_LENGTH(0x110000), 0);
    EXPECT_TRUE(U8_IS_LEAD(0xc0));
    EXPECT_FALSE(U8_IS_LEAD(0xfe));
    EXPECT_TRUE(U8_IS_TRAIL(0xbf));
    EXPECT_TRUE(U8_IS_SINGLE(0x7f));
    EXPECT_EQ(U8_MAX_LENGTH, 4);
}

TEST(Utf16Macros, IterationAndAppend) {
    // One BMP unit, a pair at 1 and 2, then an unpaired trail and an unpaired lead, which both
    // directions return as their own values.
    const UChar s[] = {0x61, 0xd83d, 0xde00, 0xdc00, 0xd800};
    std::vector<UChar32> fwd;
    for (int32_t i = 0; i < 5;) {
        UChar32 c;
        U16_NEXT(s, i, 5, c);
        fwd.push_back(c);
    }
    EXPECT_EQ(fwd, (std::vector<UChar32>{0x61, 0x1f600, 0xdc00, 0xd800}));
    std::vector<UChar32> back;
    for (int32_t i = 5; i > 0;) {
        UChar32 c;
        U16_PREV(s, 0, i, c);
        back.insert(back.begin(), c);
    }
    EXPECT_EQ(back, fwd);
    UChar32 c;
    // Offset 2 is the trail of the pair, so the macro has to look back to find the lead.
    U16_GET(s, 0, 2, 5, c);
    EXPECT_EQ(c, 0x1f600);
    int32_t i = 2;
    U16_SET_CP_START(s, 0, i);
    EXPECT_EQ(i, 1);
    i = 1;
    U16_FWD_1(s, i, 5);
    EXPECT_EQ(i, 3);
    U16_BACK_1(s, 0, i);
    EXPECT_EQ(i, 1);
    // 0x1f600 - 0x10000 = 0xf600; its upper bits 0x3d give D83D and its low ten bits 0x200 give
    // DE00.
    EXPECT_EQ(U16_LEAD(0x1f600), 0xd83d);
    EXPECT_EQ(U16_TRAIL(0x1f600), 0xde00);
    EXPECT_EQ(U16_GET_SUPPLEMENTARY(0xd83d, 0xde00), 0x1f600);
    EXPECT_EQ(U16_LENGTH(0xffff), 1);
    EXPECT_EQ(U16_LENGTH(0x10000), 2);
    UChar out[3];
    i = 0;
    UBool isError = false;
    U16_APPEND(out, i, 3, 0x1f600, isError);
    U16_APPEND(out, i, 3, 0x1f600, isError);  // one unit left: error
    EXPECT_TRUE(isError);
    EXPECT_EQ(i, 2);
    // The failed append left i at 2, so this unchecked write fills the last unit of out.
    U16_APPEND_UNSAFE(out, i, 0x41);
    EXPECT_EQ(out[2], 0x41);
}

TEST(UtfClassification, SurrogatesAndNoncharacters) {
    EXPECT_TRUE(U_IS_SURROGATE(0xd800));
    EXPECT_TRUE(U_IS_SURROGATE(0xdfff));
    EXPECT_FALSE(U_IS_SURROGATE(0xe000));
    EXPECT_TRUE(U_IS_LEAD(0xdbff));
    EXPECT_TRUE(U_IS_TRAIL(0xdc00));
    EXPECT_FALSE(U_IS_LEAD(0xdc00));
    EXPECT_TRUE(U_IS_UNICODE_NONCHAR(0xfdd0));
    EXPECT_TRUE(U_IS_UNICODE_NONCHAR(0x10ffff));
    EXPECT_TRUE(U_IS_UNICODE_NONCHAR(0x1fffe));
    // U+FDF0 lies just past the noncharacter block U+FDD0..U+FDEF.
    EXPECT_FALSE(U_IS_UNICODE_NONCHAR(0xfdf0));
    EXPECT_FALSE(U_IS_UNICODE_CHAR(0xd800));
    EXPECT_FALSE(U_IS_UNICODE_CHAR(0x110000));
    EXPECT_FALSE(U_IS_UNICODE_CHAR(-1));
    // The last two code points of each plane are noncharacters, which makes U+10FFFD the highest
    // value accepted.
    EXPECT_TRUE(U_IS_UNICODE_CHAR(0x10fffd));
}

}  // namespace
