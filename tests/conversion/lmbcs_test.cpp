// LMBCS-1 .. LMBCS-19: the group each character is written in (default,
// locale and last group), controls and raw UTF-16, round trips of every BMP
// code unit in every variant, bad input, streaming and the instance
// operations.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/conversion/conversion_test_support.h"
#include "tests/support/sample_texts.h"
#include "zyl/converter.h"

namespace {

using Bytes = std::string;
using UString = std::u16string;
using zyltest::hexBytes;
using zyltest::hexU;

// The round-trip and streaming tests run once for each name here. The numbers have gaps (no 7, 9,
// 10 or 12 to 15), so the names are listed rather than built in a loop.
const char *const kVariants[] = {"LMBCS-1",  "LMBCS-2",  "LMBCS-3",  "LMBCS-4",
                                 "LMBCS-5",  "LMBCS-6",  "LMBCS-8",  "LMBCS-11",
                                 "LMBCS-16", "LMBCS-17", "LMBCS-18", "LMBCS-19"};

using zyltest::unhex;

// One line of text and the exact bytes it must become. The converter name may carry an option such
// as ",locale=ru", the bytes are spaced hex for unhex, and why is shown when the case fails.
struct EncodeCase {
    const char *converter;
    UString text;
    const char *bytes;
    const char *why;
};

// A group byte is left out when the group is the variant's default: U+4E00 is 10 88 EA in LMBCS-1
// and 88 EA in LMBCS-16. Raw units are 14, high byte, low byte, so U+0701 is 14 07 01. A zero low
// byte is replaced by F6 in front of the high byte, so U+0700 is 14 F6 07 and no 00 byte appears
// in the output.
const EncodeCase kEncoding[] = {
    {"LMBCS-1", u"A\t\n\x19", "41 09 0A 19", "single-byte-safe characters are themselves"},
    {"LMBCS-1", u"\x01\x85", "0F 21 0F 85", "controls: 0F, C0 + 0x20; 0F, C1"},
    {"LMBCS-1", u"\u00E9", "82", "the default group needs no group byte"},
    {"LMBCS-5", u"\u00E9", "01 82", "orv-850 is the first single-byte group that has it"},
    {"LMBCS-1", u"\u042F", "05 DF", "the range table names windows-1251"},
    {"LMBCS-5", u"\u042F", "DF", "...which is LMBCS-5's default"},
    {"LMBCS-1", u"\u05D0\u0628\u0E01", "03 E0 04 C8 0B A1", "Hebrew, Arabic and Thai groups"},
    {"LMBCS-1", u"\u4E00", "10 88 EA", "ambiguous CJK: the double-byte groups from 0x10 up"},
    {"LMBCS-16", u"\u4E00", "88 EA", "the default double-byte group"},
    {"LMBCS-17", u"\u4E00", "EC E9", "windows-949"},
    {"LMBCS-18", u"\u4E00", "A4 40", "windows-950"},
    {"LMBCS-19", u"\u4E00", "D2 BB", "windows-936"},
    {"LMBCS-1", u"\uFF76", "10 10 B6", "a single byte of a double-byte group: n, n, byte"},
    {"LMBCS-16", u"\uFF76", "B6", "...in the default group just the byte"},
    {"LMBCS-1", u"\u00AB", "AE", "ambiguous Latin: the default group first"},
    {"LMBCS-1,locale=ru", u"\u00AB", "05 AB", "then the locale's group"},
    {"LMBCS-1", u"\u042F\u00AB", "05 DF 05 AB", "then the group used last"},
    {"LMBCS-1,locale=zh_TW", u"\u4E00", "12 A4 40", "Taiwan prefers windows-950"},
    {"LMBCS-1,locale=zh", u"\u4E00", "13 D2 BB", "other Chinese locales windows-936"},
    {"LMBCS-1", u"\u2191", "01 18", "the exception group's codes have no group byte"},
    {"LMBCS-1", u"\u0700\u0701", "14 F6 07 14 07 01", "raw UTF-16; a zero low byte as F6"},
    {"LMBCS-1", u"\U00010000", "14 F6 D8 14 F6 DC", "surrogates raw, unit by unit"},
};

TEST(LMBCS, WritesEachCharacterInTheGroupTheRulesChoose) {
    for (const EncodeCase &c : kEncoding) {
        zyltest::expectEncodes(c.converter, c.text, unhex(c.bytes), c.why);
    }
}

TEST(LMBCS, ReadsGroupsControlsAndRawUnitsWithOffsets) {
    // There is one offset for each UTF-16 unit of the result, the index of the first byte of its
    // sequence. In the first case 41 starts at 0, 10 88 EA at 1, 82 at 4, 0F 21 at 5 and 14 F6 07
    // at 7.
    struct Case {
        const char *converter;
        const char *bytes;
        UString text;
        std::vector<int32_t> offsets;
    };
    // The decoder also takes forms longer than the encoder's: 10 10 41 is A, though LMBCS-1 writes
    // A as 41, and LMBCS-16 reads B6 and 10 10 B6 as the same character.
    const Case cases[] = {
        {"LMBCS-1", "41 10 88 EA 82 0F 21 14 F6 07", u"A\u4E00\u00E9\x01\u0700", {0, 1, 4, 5, 7}},
        {"LMBCS-1", "10 10 41 01 18", u"A\u2191", {0, 3}},
        {"LMBCS-16", "88 EA B6 10 10 B6", u"\u4E00\uFF76\uFF76", {0, 2, 3}},
    };
    for (const Case &c : cases) {
        zyltest::expectDecodes(c.converter, unhex(c.bytes), c.text, c.offsets, "");
    }
}

// An ill-formed sequence takes only its well-formed beginning: the byte
// that breaks it is read again, and may be text.
TEST(LMBCS, BadInputIsReportedAndTheTextAfterItKept) {
    // The fourth field tells the kinds of error apart: "invalid" is a complete sequence or group
    // byte that has no meaning, "illegal" a sequence broken by its next byte, "truncated" one cut
    // by the end of input. The fifth is the bytes reported. For 10 88 0A that is 10 88, and 0A
    // comes out as LF; for 10 85 40 all three bytes are consumed.
    const zyltest::BadInputCase cases[] = {
        {"LMBCS-1", unhex("07 41"), u"\uFFFDA", U_INVALID_CHAR_FOUND, unhex("07"), "no table"},
        {"LMBCS-1", unhex("15 41"), u"\uFFFDA", U_INVALID_CHAR_FOUND, unhex("15"), "above 13"},
        {"LMBCS-1", unhex("0F 0A 41"), u"\uFFFD\nA", U_ILLEGAL_CHAR_FOUND, unhex("0F"),
         "0F before a control is not written by any encoder"},
        {"LMBCS-1", unhex("10 41 42"), u"\uFFFDAB", U_ILLEGAL_CHAR_FOUND, unhex("10"),
         "41 is no lead byte of windows-932"},
        {"LMBCS-1", unhex("10 88 0A"), u"\uFFFD\n", U_ILLEGAL_CHAR_FOUND, unhex("10 88"),
         "0A is no trail byte"},
        {"LMBCS-1", unhex("01 41"), u"\uFFFDA", U_ILLEGAL_CHAR_FOUND, unhex("01"),
         "01 41 is no exception code"},
        {"LMBCS-1", unhex("10 85 40 41"), u"\uFFFDA", U_INVALID_CHAR_FOUND, unhex("10 85 40"),
         "a well-formed pair without a mapping"},
        {"LMBCS-1", unhex("14 FF FE"), u"\uFFFD", U_INVALID_CHAR_FOUND, unhex("14 FF FE"), "FFFE"},
        {"LMBCS-16", unhex("88 0A"), u"\uFFFD\n", U_ILLEGAL_CHAR_FOUND, unhex("88"),
         "a lead byte of the default group before LF"},
        {"LMBCS-1", unhex("41 10 88"), u"A\uFFFD", U_TRUNCATED_CHAR_FOUND, unhex("10 88"), "cut"},
        {"LMBCS-1", unhex("14 07"), u"\uFFFD", U_TRUNCATED_CHAR_FOUND, unhex("14 07"), "cut raw"},
    };
    for (const zyltest::BadInputCase &c : cases) {
        zyltest::expectBadInputReported(c);
    }
}

// Every BMP code unit, lone surrogates included, comes back from every
// variant: through its group, another group, the exception group or the raw
// form. The raw form cannot hold U+F601..U+F6FF (14 F6 xx reads as U+xx00),
// so those are left out when no group has them; so are the noncharacters
// FFFE and FFFF, whose results mean "unassigned" and "illegal".
TEST(LMBCS, EveryBMPUnitRoundTripsInEveryVariant) {
    UString all;
    for (UChar32 c = 0; c < 0xfffe; ++c) {
        // U+F600 itself stays in: its zero low byte gives 14 F6 F6, which reads back as U+F600.
        if ((c & 0xff00) == 0xf600 && (c & 0xff) != 0) {
            continue;
        }
        // Ascending order puts DBFF directly before DC00, so the text holds one real surrogate
        // pair; the other surrogates are lone.
        all += char16_t(c);
    }
    for (const char *name : kVariants) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open(name, &status);
        ASSERT_EQ(U_ZERO_ERROR, status) << name;
        // The whole range goes through one stream, so the group used last carries over from
        // character to character. An ambiguous character may therefore be written in different
        // groups, which is why the text is compared and not the bytes.
        zyltest::Conversion<Bytes> bytes = zyltest::fromUnicodeStream(cnv, all);
        ASSERT_EQ(U_ZERO_ERROR, bytes.status) << name;
        zyltest::Conversion<UString> back = zyltest::toUnicodeStream(cnv, bytes.out);
        ASSERT_EQ(U_ZERO_ERROR, back.status) << name;
        // The loop stops at the shorter length, so lost units cannot cause a read past the end;
        // the size check after it reports them. The first wrong unit ends the test.
        for (size_t i = 0; i < all.size() && i < back.out.size(); ++i) {
            ASSERT_EQ(all[i], back.out[i]) << name << " at U+" << hexU(all.substr(i, 1));
        }
        EXPECT_EQ(all.size(), back.out.size()) << name;
        ucnv_close(cnv);
    }
    // The limit of the raw form, as it is.
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("LMBCS-1", &status);
    // F6 is the real high byte of U+F612, but after 14 it is read as the mark for a zero low byte.
    // The 12 then becomes the high byte, giving U+1200.
    zyltest::Conversion<Bytes> raw = zyltest::fromUnicodeStream(cnv, u"\uF612");
    EXPECT_EQ("14 F6 12", hexBytes(raw.out, " "));
    EXPECT_EQ("1200", hexU(zyltest::toUnicodeStream(cnv, raw.out).out));
    ucnv_close(cnv);
}

TEST(LMBCS, StreamsInAnyPiecesAndKeepsItsStateInClones) {
    UString all;
    for (const zyltest::SamplePassage &p : zyltest::kSamplePassages) {
        all += zyltest::utf8ToUTF16(p.utf8);
    }
    // These add controls, an exception code, raw units, a surrogate pair and a single byte of a
    // double-byte group, so that pieces can also be cut inside those forms.
    all += u"\x01\x85\u2191\u0700\U00010000\uFF76";
    for (const char *name : kVariants) {
        zyltest::expectRoundTripInAnyPieces(name, all, 3);
        zyltest::expectInstanceOperations(name, all);
    }
    UErrorCode status = U_ZERO_ERROR;
    // The bare lower-case name is an alias that must open LMBCS-1.
    UConverter *cnv = ucnv_open("lmbcs", &status);
    EXPECT_STREQ("LMBCS-1", ucnv_getName(cnv, &status));
    // The size is for one UTF-16 unit: a group byte with a pair, a doubled group byte with a
    // single byte, or 14 with two bytes. A supplementary character takes two such units.
    EXPECT_EQ(3, ucnv_getMaxCharSize(cnv));
    ucnv_close(cnv);
}

}  // namespace
