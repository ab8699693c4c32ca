// SCSU (UTS #6) and BOCU-1 (UTN #6): the bytes our encoders choose, decoding
// checked against plain decoders written here from the definitions, bad
// input, round trips of every script with the size per character, streaming
// and the instance operations.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/conversion/conversion_test_support.h"
#include "tests/support/sample_texts.h"
#include "tests/support/utf16_text.h"
#include "zyl/char_properties.h"
#include "zyl/converter.h"
#include "zyl/set.h"

namespace {

using Bytes = std::string;
using UString = std::u16string;
using zyltest::hexBytes;
using zyltest::hexU;

using zyltest::unhex;

// The status handed back is the conversion's own, overwriting whatever the caller had there, so a
// test can pass a used variable and then check what this run gave. A failure to open is checked
// apart, against openStatus, and shows up as a test failure naming the converter.
Bytes encode(const char *converter, const UString &text, UErrorCode *status) {
    UErrorCode openStatus = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(converter, &openStatus);
    EXPECT_EQ(U_ZERO_ERROR, openStatus) << converter;
    zyltest::Conversion<Bytes> run = zyltest::fromUnicodeStream(cnv, text);
    *status = run.status;
    ucnv_close(cnv);
    return run.out;
}

// Meant for input that must decode without error: a bad status fails the test here, with the bytes
// in the message, while the text is still returned for the caller to compare.
UString decode(const char *converter, const Bytes &bytes) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(converter, &status);
    zyltest::Conversion<UString> run = zyltest::toUnicodeStream(cnv, bytes);
    EXPECT_EQ(U_ZERO_ERROR, run.status) << converter << " " << hexBytes(bytes, " ");
    ucnv_close(cnv);
    return run.out;
}

void appendCodePoint(UString &s, uint32_t c) {
    s += zyltest::fromCodePoint(UChar32(c));
}

// ---- Plain decoders from the definitions ----

// SCSU after UTS #6 section 5, for checking what our encoder writes; false
// for a stream that breaks the definitions.
bool decodeSCSUModel(const Bytes &in, UString *out) {
    static const uint32_t kStatic[8] = {0x0000, 0x0080, 0x0100, 0x0300,
                                        0x2000, 0x2080, 0x2100, 0x3000};
    // These are the windows in force at the start of a stream. They are local and not static
    // because define tags overwrite them, and each call has to begin from the initial set.
    uint32_t dynamic[8] = {0x0080, 0x00C0, 0x0400, 0x0600, 0x0900, 0x3040, 0x30A0, 0xFF00};
    // Turns the byte after a define tag into a window start. 0x08 gives 0x0400; 0x68 gives 0x3400
    // + 0xAC00 = 0xE000, so the second range skips the blocks between 0x3400 and 0xE000; 0xFC
    // picks kFixed[3], 0x0530. For 0x00 and 0xA8 to 0xF8 it returns false and leaves *offset
    // untouched.
    auto windowOffset = [](uint8_t b, uint32_t *offset) {
        static const uint32_t kFixed[7] = {0x00C0, 0x0250, 0x0370, 0x0530, 0x3040, 0x30A0, 0xFF60};
        if (b >= 0x01 && b <= 0x67)
            *offset = b * 0x80u;
        else if (b >= 0x68 && b <= 0xA7)
            *offset = b * 0x80u + 0xAC00;
        else if (b >= 0xF9)
            *offset = kFixed[b - 0xF9];
        else
            return false;
        return true;
    };
    int window = 0;
    bool unicodeMode = false;
    size_t i = 0;
    // Running out of bytes is a normal end only when the outer loop asks for the next tag or
    // character. Inside a sequence the same false makes the whole decode fail, which is how
    // truncated output is caught.
    auto next = [&](uint8_t *b) {
        if (i == in.size()) return false;
        *b = uint8_t(in[i++]);
        return true;
    };
    out->clear();
    uint8_t b, b1, b2;
    while (next(&b)) {
        if (!unicodeMode) {
            if (b >= 0x80)
                appendCodePoint(*out, dynamic[window] + b - 0x80);
            else if (b >= 0x20 || b == 0 || b == 9 || b == 10 || b == 13)
                appendCodePoint(*out, b);
            else if (b >= 0x01 && b <= 0x08) {  // SQn
                // A quote affects one character only, so window is not changed. The byte's top bit
                // chooses the table: 06 2C is static window 5, 0x2080 + 0x2C = U+20AC, while 08 C1
                // is dynamic window 7, 0xFF00 + 0x41 = U+FF41.
                if (!next(&b1)) return false;
                appendCodePoint(*out, b1 < 0x80 ? kStatic[b - 1] + b1 : dynamic[b - 1] + b1 - 0x80);
            } else if (b >= 0x10 && b <= 0x17)
                window = b - 0x10;  // SCn
            else if (b >= 0x18) {   // SDn
                // Defining a window also selects it, so the bytes that follow already use the new
                // offset. In 1F FC 81, window 7 moves to 0x0530 and 81 then reads as U+0531.
                window = b - 0x18;
                if (!next(&b1) || !windowOffset(b1, &dynamic[window])) return false;
            } else if (b == 0x0B) {  // SDX
                if (!next(&b1) || !next(&b2)) return false;
                // The first byte carries the window number in its top three bits and the high part
                // of the offset in the other five. For E0 08 that is window 7 at 0x10000 + (8 <<
                // 7) = 0x10400. The second byte shifted by 7 stays below 1 << 15, so the two parts
                // do not overlap, and the highest offset is 0x10FF80.
                window = b1 >> 5;
                dynamic[window] = 0x10000 + ((b1 & 0x1Fu) << 15) + (b2 << 7u);
            } else if (b == 0x0E) {  // SQU
                // The value is added as a UTF-16 unit and not through appendCodePoint, so two
                // quoted surrogates in a row join into one supplementary character.
                if (!next(&b1) || !next(&b2)) return false;
                *out += char16_t(b1 << 8 | b2);
            } else if (b == 0x0F)
                unicodeMode = true;  // SCU
            else
                return false;
        } else {
            // In Unicode mode 0xE0 to 0xF2 in the first byte of a unit are tags. Selecting or
            // defining a window also returns to single-byte mode, whereas the quote 0xF0 stays in
            // Unicode mode; units that start with one of these bytes can only be written behind
            // it.
            if (b >= 0xE0 && b <= 0xE7) {  // UCn
                window = b - 0xE0;
                unicodeMode = false;
            } else if (b >= 0xE8 && b <= 0xEF) {  // UDn
                window = b - 0xE8;
                if (!next(&b1) || !windowOffset(b1, &dynamic[window])) return false;
                unicodeMode = false;
            } else if (b == 0xF0) {  // UQU
                if (!next(&b1) || !next(&b2)) return false;
                *out += char16_t(b1 << 8 | b2);
            } else if (b == 0xF1) {  // UDX
                if (!next(&b1) || !next(&b2)) return false;
                window = b1 >> 5;
                dynamic[window] = 0x10000 + ((b1 & 0x1Fu) << 15) + (b2 << 7u);
                unicodeMode = false;
            } else if (b == 0xF2)
                return false;
            else {
                if (!next(&b1)) return false;
                *out += char16_t(b << 8 | b1);
            }
        }
    }
    // Reached only when the input ends between units. Ending in Unicode mode is accepted, since
    // the encoder need not switch back.
    return true;
}

// BOCU-1 after UTN #6: the previous value and the ranges each lead byte
// covers, searched rather than computed.
int32_t bocuNext(int32_t c) {
    // Hiragana straddles two blocks of 128, so the general rule would put U+309F at 95 from 0x3040
    // and cost two bytes. From 0x3070 the block spans -48 to 47, and every difference within it
    // fits in one byte.
    if (c >= 0x3040 && c <= 0x309F) return 0x3070;
    // The centre is 0x7711. U+4E00 lies exactly 10513 below it, the lowest difference a single
    // trail byte reaches, and U+9FA5 lies 10388 above, so an ideograph following another takes two
    // bytes at most.
    if (c >= 0x4E00 && c <= 0x9FA5) return 0x4E00 + 10513;
    if (c >= 0xAC00 && c <= 0xD7A3) return 0xC1D1;
    // The middle of the 128-character block holding c: anything else in that block is then -64 to
    // 63 away, the one-byte range.
    return (c & ~0x7F) + 0x40;
}

// The lead bytes with the first difference each stands for and the number
// of trail bytes after it.
struct Lead {
    int lead;
    // The lowest difference of the range, for negative leads too, so that diff - first is never
    // negative. The range holds 243 to the power of trails values.
    int64_t first;
    int trails;
};

// The ranges join without gaps on either side of the one-byte range. Going up, 0xD0 covers 64 to
// 306, 0xFA ends at 10512, 0xFB starts at 10513 and 0xFD ends at 187659, just before 0xFE. Going
// down, 0x4F covers -307 to -65 and 0x22 starts at -187660, just above the end of 0x21. A changed
// bound must be matched by its neighbour.
std::vector<Lead> bocuLeads() {
    std::vector<Lead> leads;
    for (int b = 0xD0; b <= 0xFA; ++b) leads.push_back({b, 64 + (b - 0xD0) * 243LL, 1});
    for (int b = 0x25; b <= 0x4F; ++b) leads.push_back({b, -64 - (0x50 - b) * 243LL, 1});
    for (int b = 0xFB; b <= 0xFD; ++b) leads.push_back({b, 10513 + (b - 0xFB) * 243LL * 243, 2});
    for (int b = 0x22; b <= 0x24; ++b) leads.push_back({b, -10513 - (0x25 - b) * 243LL * 243, 2});
    leads.push_back({0xFE, 187660, 3});
    leads.push_back({0x21, -187660 - 243LL * 243 * 243, 3});
    return leads;
}

// Takes a base-243 digit, 0 to 242. The first 20 digits use control bytes and the rest start at
// 0x21: 15 becomes 0x19, 20 becomes 0x21 and 242 becomes 0xFF. The 13 bytes left out, among them
// NUL, TAB, LF, CR and space, therefore never occur inside a multi-byte sequence.
uint8_t bocuTrailByte(int64_t value) {
    static const uint8_t kControls[20] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x10,
                                          0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                          0x18, 0x19, 0x1C, 0x1D, 0x1E, 0x1F};
    return value < 20 ? kControls[value] : uint8_t(value + 13);
}

Bytes encodeBOCU1Model(const std::vector<UChar32> &text) {
    static const std::vector<Lead> leads = bocuLeads();
    Bytes out;
    int32_t previous = 0x40;
    for (UChar32 c : text) {
        // Controls and space are written as themselves, without a difference. Only the controls
        // reset the previous value, so words of one script separated by spaces keep their short
        // differences.
        if (c <= 0x20) {
            out += char(c);
            if (c < 0x20) previous = 0x40;
            continue;
        }
        // The difference has to be taken before previous moves on to c's own block. For U+00E9
        // twice, the first is 0xE9 - 0x40 = 169 and the second 0xE9 - 0xC0 = 41, which is the
        // single byte B9.
        int64_t diff = c - previous;
        previous = bocuNext(c);
        if (diff >= -64 && diff <= 63) {
            out += char(0x90 + diff);
            continue;
        }
        for (const Lead &l : leads) {
            int64_t span = 1;
            for (int i = 0; i < l.trails; ++i) span *= 243;
            // Exactly one range matches, as the table has no gaps or overlaps and reaches beyond
            // any difference between two code points.
            if (diff >= l.first && diff < l.first + span) {
                out += char(l.lead);
                // The offset into the range is written as base-243 digits, highest first. After
                // U+D800 the previous value is 0xD840, so the letter a gives 97 - 55360 = -55263.
                // Lead 0x24 starts at -69562, leaving 14299 = 58 * 243 + 205, and the bytes are 24
                // 47 DA.
                int64_t rest = diff - l.first;
                for (int i = l.trails - 1; i >= 0; --i) {
                    int64_t weight = 1;
                    for (int k = 0; k < i; ++k) weight *= 243;
                    out += char(bocuTrailByte(rest / weight));
                    rest %= weight;
                }
                break;
            }
        }
    }
    return out;
}

// ---- SCSU ----

struct EncodeCase {
    const char *converter;
    UString text;
    // Hexadecimal bytes separated by spaces, turned into the expected output by unhex.
    const char *bytes;
    const char *why;
};

const EncodeCase kSCSUEncoding[] = {
    {"SCSU", u"abc", "61 62 63", "ASCII is itself"},
    {"SCSU", u"\u00E9", "E9", "dynamic window 0 starts at U+0080"},
    {"SCSU", u"\u3041\u3042", "15 81 82", "SC5 when the next character is in window 5 too"},
    {"SCSU", u"\u00C0\u0411x", "C0 12 91 78", "SC2: ASCII follows, which needs no window"},
    {"SCSU", u"\u0411\u00E9", "03 91 E9", "SQ2: a quote when the next one is not in window 2"},
    {"SCSU",
     u"\u00E9\u20AC"
     u"a",
     "E9 06 2C 61", "SQ5 from the static window at U+2080"},
    {"SCSU", u"\u0001\u0009\u0085", "01 01 09 85", "SQ0 for a control, TAB as itself, window 0"},
    {"SCSU", u"\u0411\u0411\u0085", "12 91 91 02 05", "SQ1 for C1 when window 0 is not current"},
    {"SCSU", u"\uFEFF\uFFF9", "0E FE FF 0E FF F9", "SQU for the BOM and the specials"},
    {"SCSU", u"\u0531\u0562", "1F FC 81 B2", "SD7 with a fixed offset byte, then in window"},
    {"SCSU,locale=ja", u"\u0531\u0562", "1B FC 81 B2", "the Japanese order defines window 3 first"},
    {"SCSU", u"\U00010400\U00010401", "0B E0 08 80 81", "SDX defines an extended window"},
    {"SCSU", u"\u65E5\u672C\u8A9E", "0F 65 E5 67 2C 8A 9E", "SCU for a run of CJK"},
    {"SCSU",
     u"\u4E00"
     u"a",
     "0E 4E 00 61", "a lone ideograph is quoted"},
    {"SCSU",
     u"\u4E00\u4E8C"
     u"a",
     "0F 4E 00 4E 8C E0 61", "UC0 back to single-byte for a letter"},
    {"SCSU", u"\u4E00\u4E8C\u2192", "0F 4E 00 4E 8C EF 43 92",
     "UD7 defines a window on the way back"},
    {"SCSU", u"\u4E00\u4E8C \u4E09", "0F 4E 00 4E 8C 00 20 4E 09", "a space stays in Unicode mode"},
    {"SCSU", u"\u4E00\u4E8C\uE000", "0F 4E 00 4E 8C F0 E0 00", "UQU: E0..F2 would read as tags"},
};

// The literal bytes pin down which of several valid encodings is chosen, and the model then
// confirms that those bytes really mean the text.
TEST(SCSU, EncodesAsTheRulesSay) {
    for (const EncodeCase &c : kSCSUEncoding) {
        Bytes bytes = zyltest::expectEncodes(c.converter, c.text, unhex(c.bytes), c.why);
        UString model;
        EXPECT_TRUE(decodeSCSUModel(bytes, &model) && model == c.text) << c.why;
    }
}

struct DecodeCase {
    const char *bytes;
    UString text;
    // One entry for each UTF-16 unit of text, giving the index of the source byte it came from. A
    // supplementary character repeats its index for both surrogates, as in {3, 3, 4, 4}.
    std::vector<int32_t> offsets;
    const char *why;
};

// A quote tag is part of its character, so the offset points at the tag, but tags that only select
// or define a window belong to no character. In 0F F0 E0 00 4E 00 E0 61 the letter a is at 7, not
// at the E0 before it.
const DecodeCase kSCSUDecoding[] = {
    {"06 2C 41", u"\u20ACA", {0, 2}, "an output unit's offset is its tag's"},
    {"01 41 08 C1", u"A\uFF41", {0, 2}, "SQ0 quotes from static window 0, SQ7 from window 7"},
    {"0B E0 08 80 81", u"\U00010400\U00010401", {3, 3, 4, 4}, "an extended window"},
    {"0F F1 E0 08 80", u"\U00010400", {4, 4}, "UDX"},
    {"0F F0 E0 00 4E 00 E0 61", u"\uE000\u4E00a", {1, 4, 7}, "UQU, a pair, UC0"},
    {"0E D8 00 0E DC 00", u"\U00010000", {0, 3}, "quoted surrogates make a pair"},
    {"1F FC 81 B2 E9", u"\u0531\u0562\u0599", {2, 3, 4}, "a define selects its window"},
};

TEST(SCSU, DecodesAsTheDefinitionsSay) {
    for (const DecodeCase &c : kSCSUDecoding) {
        zyltest::expectDecodes("SCSU", unhex(c.bytes), c.text, c.offsets, c.why);
    }
}

TEST(SCSU, BadInputIsReportedAndTheTextAfterItKept) {
    // The bytes after the error show which state survived it. In the third case E9 still reads as
    // U+00E9, so window 0 is still current, and in the fourth 41 42 reads as the one unit U+4142.
    // The last two end in the middle of a sequence and expect the truncated status instead of the
    // illegal one.
    const zyltest::BadInputCase cases[] = {
        {"SCSU", unhex("41 0C 42"), u"A\uFFFDB", U_ILLEGAL_CHAR_FOUND, unhex("0C"), "reserved tag"},
        {"SCSU", unhex("18 00 41"), u"\uFFFDA", U_ILLEGAL_CHAR_FOUND, unhex("18 00"),
         "a reserved window offset byte"},
        {"SCSU", unhex("1F A8 41 E9"), u"\uFFFDA\u00E9", U_ILLEGAL_CHAR_FOUND, unhex("1F A8"),
         "a failed define leaves the windows as they were"},
        {"SCSU", unhex("0F F2 41 42"), u"\uFFFD\u4142", U_ILLEGAL_CHAR_FOUND, unhex("F2"),
         "reserved in Unicode mode; the mode stays"},
        {"SCSU", unhex("41 0E 41"), u"A\uFFFD", U_TRUNCATED_CHAR_FOUND, unhex("0E 41"), "cut SQU"},
        {"SCSU", unhex("0F 4E"), u"\uFFFD", U_TRUNCATED_CHAR_FOUND, unhex("4E"), "cut unit"},
    };
    for (const zyltest::BadInputCase &c : cases) {
        zyltest::expectBadInputReported(c);
    }
    // Unpaired surrogates cannot be written; the substitute is U+FFFD,
    // written in the current mode.
    UErrorCode status = U_ZERO_ERROR;
    // The literals are split before b because b is a hexadecimal digit and would otherwise be
    // taken into the escape.
    EXPECT_EQ("a\x0E\xFF\xFD"
              "b",
              encode("SCSU",
                     u"a\xDC00"
                     u"b",
                     &status));
    // Substituting counts as success, so the status stays clear; the STOP callback set below makes
    // the same kind of input an error.
    EXPECT_EQ(U_ZERO_ERROR, status);
    UConverter *cnv = ucnv_open("SCSU", &status);
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    EXPECT_EQ(U_ILLEGAL_CHAR_FOUND, zyltest::fromUnicodeStream(cnv, u"a\xD800"
                                                                    u"b")
                                        .status);
    // At the end of the text a lead surrogate is incomplete rather than wrong, hence the truncated
    // status; followed by b, as above, it is illegal.
    EXPECT_EQ(U_TRUNCATED_CHAR_FOUND, zyltest::fromUnicodeStream(cnv, u"a\xD800").status);
    ucnv_close(cnv);
}

TEST(SCSU, NamesAndSets) {
    UErrorCode status = U_ZERO_ERROR;
    for (const char *name : {"SCSU", "orv-1212", "SCSU,locale=ja_JP"}) {
        UConverter *cnv = ucnv_open(name, &status);
        ASSERT_EQ(U_ZERO_ERROR, status) << name;
        EXPECT_STREQ(strchr(name, ',') ? "SCSU,locale=ja" : "SCSU", ucnv_getName(cnv, &status));
        // Goes in as the capacity of sub and comes back as the number of bytes in the substitute.
        int8_t length = 4;
        char sub[4];
        ucnv_getSubstChars(cnv, sub, &length, &status);
        EXPECT_EQ(0, length) << "the substitute is the Unicode string U+FFFD";
        ucnv_close(cnv);
    }
    UConverter *cnv = ucnv_open("SCSU,locale=jam", &status);
    EXPECT_STREQ("SCSU", ucnv_getName(cnv, &status)) << "ja must be followed by _ or the end";
    // Unpaired surrogates are illegal input, so the set leaves them out.
    USet *set = uset_openEmpty();
    ucnv_getUnicodeSet(cnv, set, UCNV_ROUNDTRIP_SET, &status);
    // All 0x110000 code points less the 0x800 surrogates.
    EXPECT_EQ(0x110000 - 0x800, uset_size(set));
    EXPECT_FALSE(uset_contains(set, 0xD800));
    uset_close(set);
    ucnv_close(cnv);
}

// ---- BOCU-1 ----

const EncodeCase kBOCU1Encoding[] = {
    {"BOCU-1", u"A", "91", "0x90 + (0x41 - 0x40)"},
    {"BOCU-1", u"\uFEFF", "FB EE 28", "a byte order mark: the signature"},
    {"BOCU-1", u"AB", "91 92", "the previous value moves back to 0x40"},
    {"BOCU-1", u"\u00E9 \u00E9", "D0 76 20 B9", "a space keeps the previous value"},
    {"BOCU-1", u"\u00E9\t\u00E9", "D0 76 09 D0 76", "a TAB resets it"},
    {"BOCU-1", u"\u4E00\u4E8C", "FB 33 AA 25 99", "CJK centres on the middle of the block"},
    {"BOCU-1", u"\U0010FFFF", "FE 19 B4 54", "four bytes; trail value 15 is the control 19"},
    {"BOCU-1", u"\U0010FFFF\u0021", "FE 19 B4 54 21 F0 58 D9", "the longest negative difference"},
    {"BOCU-1",
     u"\xD800"
     u"a",
     "FB C5 11 24 47 DA", "an unpaired surrogate is a value too"},
};

// Each case is checked against both the literal bytes and the model, so the model itself is tested
// here before the test of every code point relies on it.
TEST(BOCU1, EncodesAsTheDefinitionsSay) {
    for (const EncodeCase &c : kBOCU1Encoding) {
        Bytes bytes = zyltest::expectEncodes(c.converter, c.text, unhex(c.bytes), c.why);
        EXPECT_EQ(hexBytes(encodeBOCU1Model(zyltest::codePoints(c.text)), " "),
                  hexBytes(bytes, " "))
            << c.why;
    }
}

// Every code point, in order and shuffled (every kind of difference), is
// written as the model writes it and read back.
TEST(BOCU1, EveryCodePointAgreesWithTheModel) {
    std::vector<UChar32> cps;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are left out because the text is built by joining: a lead placed before a
        // trail would become one character there while the model still saw two.
        if (c < 0xD800 || c > 0xDFFF) cps.push_back(c);
    }
    std::vector<UChar32> shuffled = cps;
    // The fixed seed gives the same order on each run, so a failure can be repeated.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const std::vector<UChar32> *order : {&cps, &shuffled}) {
        UString text;
        for (UChar32 c : *order) text += zyltest::fromCodePoint(c);
        UErrorCode status = U_ZERO_ERROR;
        Bytes bytes = encode("BOCU-1", text, &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        // Comparing with == inside ASSERT_TRUE keeps a mismatch from printing two strings of well
        // over a million bytes.
        ASSERT_TRUE(bytes == encodeBOCU1Model(*order)) << "differs from the model";
        ASSERT_TRUE(decode("BOCU-1", bytes) == text);
    }
}

TEST(BOCU1, BadInputIsReportedAndTheTextAfterItKept) {
    // Where 91 follows an error it must read as A, 0x40 + 1, which holds only if the previous
    // value went back to 0x40. The two range cases use the extreme trail digits: FE FF FF FF is a
    // difference of 14536566 and 21 01 01 01 is -14536567, both far outside the code space.
    const zyltest::BadInputCase cases[] = {
        {"BOCU-1", unhex("D0 0A 91"), u"\uFFFD\nA", U_ILLEGAL_CHAR_FOUND, unhex("D0"),
         "LF is no trail byte but text"},
        {"BOCU-1", unhex("FB 33 20 91"), u"\uFFFD A", U_ILLEGAL_CHAR_FOUND, unhex("FB 33"),
         "neither is space; the previous value is reset"},
        {"BOCU-1", unhex("FE FF FF FF 91"), u"\uFFFDA", U_ILLEGAL_CHAR_FOUND, unhex("FE FF FF FF"),
         "above U+10FFFF"},
        {"BOCU-1", unhex("21 01 01 01 91"), u"\uFFFDA", U_ILLEGAL_CHAR_FOUND, unhex("21 01 01 01"),
         "below 0"},
        {"BOCU-1", unhex("91 D0"), u"A\uFFFD", U_TRUNCATED_CHAR_FOUND, unhex("D0"),
         "cut at the end"},
        {"BOCU-1", unhex("FF 91 FE 19 B4"), u"A\uFFFD", U_TRUNCATED_CHAR_FOUND, unhex("FE 19 B4"),
         "FF resets and writes nothing"},
    };
    for (const zyltest::BadInputCase &c : cases) {
        zyltest::expectBadInputReported(c);
    }
}

// ---- Both ----

// The text of every script: up to 1000 of its assigned characters, in code
// point order. Round trips in any pieces; the bytes per character of each
// encoding are printed beside UTF-8's.
TEST(SCSUAndBOCU1, RoundTripTheTextOfEveryScriptInAnyPieces) {
    std::map<int32_t, UString> byScript;
    // Characters are counted apart from the text because its length is in UTF-16 units, where a
    // supplementary character takes two.
    std::map<int32_t, int32_t> counts;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        int8_t type = u_charType(c);
        // Unpaired surrogates could not survive the round trip through SCSU, which replaces them.
        if (type == U_UNASSIGNED || type == U_SURROGATE || type == U_PRIVATE_USE_CHAR) continue;
        UErrorCode status = U_ZERO_ERROR;
        int32_t script = uscript_getScript(c, &status);
        if (counts[script]++ < 1000) byScript[script] += zyltest::fromCodePoint(c);
    }
    // Guards against passing on almost no data: if the script property returned few values, the
    // loop below would have little to check.
    ASSERT_GE(byScript.size(), 60u);
    printf("%-12s %6s %8s %8s %8s\n", "script", "chars", "UTF-8", "SCSU", "BOCU-1");
    for (const auto &entry : byScript) {
        const UString &text = entry.second;
        // At least 1, since an entry in byScript is created only when a character is added to it,
        // so the averages below do not divide by zero.
        size_t chars = zyltest::codePoints(text).size();
        UErrorCode status = U_ZERO_ERROR;
        double utf8 = double(encode("UTF-8", text, &status).size()) / chars;
        double scsu = double(zyltest::expectRoundTripInAnyPieces("SCSU", text, 2).size()) / chars;
        double bocu = double(zyltest::expectRoundTripInAnyPieces("BOCU-1", text, 2).size()) / chars;
        UString model;
        EXPECT_TRUE(decodeSCSUModel(encode("SCSU", text, &status), &model) && model == text)
            << uscript_getShortName(UScriptCode(entry.first));
        printf("%-12s %6zu %8.2f %8.2f %8.2f\n", uscript_getShortName(UScriptCode(entry.first)),
               chars, utf8, scsu, bocu);
    }
}

// Real text: round trips in any pieces, SCSU as the model reads it, and the
// instance operations in the middle of the stream.
TEST(SCSUAndBOCU1, RoundTripPassagesAndKeepTheirStateInClones) {
    UString all;
    printf("%-10s %8s %8s %8s  (bytes per character)\n", "passage", "UTF-8", "SCSU", "BOCU-1");
    for (const zyltest::SamplePassage &p : zyltest::kSamplePassages) {
        UString text = zyltest::utf8ToUTF16(p.utf8);
        // Joining the passages gives the instance operations below one long stream that moves
        // between scripts, and so through more converter state than a single passage would.
        all += text;
        size_t chars = zyltest::codePoints(text).size();
        Bytes scsu = zyltest::expectRoundTripInAnyPieces("SCSU", text);
        // The Japanese variant may choose other windows, so its bytes are not compared with those
        // of plain SCSU; only the round trip is checked.
        zyltest::expectRoundTripInAnyPieces("SCSU,locale=ja", text);
        Bytes bocu = zyltest::expectRoundTripInAnyPieces("BOCU-1", text);
        UString model;
        EXPECT_TRUE(decodeSCSUModel(scsu, &model) && model == text) << p.language;
        // BOCU-1 leaves the encoder no choice, so its bytes can be compared with the model's
        // directly. SCSU allows several encodings of one text, which is why its output is decoded
        // by the model instead.
        EXPECT_TRUE(encodeBOCU1Model(zyltest::codePoints(text)) == bocu) << p.language;
        printf("%-10s %8.2f %8.2f %8.2f\n", p.language, double(strlen(p.utf8)) / chars,
               double(scsu.size()) / chars, double(bocu.size()) / chars);
    }
    for (const char *name : {"SCSU", "SCSU,locale=ja", "BOCU-1"}) {
        zyltest::expectInstanceOperations(name, all);
    }
}

}  // namespace
