// The ISO-2022 converters: names and options, every kind of escape sequence,
// shift and error in both directions (each case in one call and in random
// splits), substitution in each shift state, fallbacks, the Korean header,
// and comparisons with Python's codecs (Japanese and Korean) and glibc's
// iconv (Chinese) on real text in both directions.
#include <gtest/gtest.h>

#include <string>

#include "tests/conversion/stateful_test_support.h"
#include "zyl/converter.h"
#include "zyl/set.h"

namespace {

using namespace zyltest;

// The ISO-2022 converters are checked through their names, tables of conversions in both
// directions, byte offsets, fallbacks, Unicode sets, resets and exchanges with other programs.
// Table rows go through decodeInSplits or encodeInSplits with a converter opened for the row and
// are judged by output, error log and status. Passages of real text go through
// expectPeerRoundTrips, which lets Python or iconv encode for us and decode what we wrote.
// Designations, shifts and the Korean header are state held in the converter, so cases that must
// not touch each other open their own, while the reset and header tests reuse one to see what
// survives. The canonical names that follow are the ones the tests open by, after the first test
// has tied the aliases to them.
const char kJP0[] = "ISO_2022,locale=ja,version=0";
// Adds JIS X 0212 to version 0, and accepts two designations with nothing between them, which
// version 0 reports as irregular.
const char kJP1[] = "ISO_2022,locale=ja,version=1";
// Adds GB 2312, KS C 5601 and, by single shift from G2, ISO 8859-1 and ISO 8859-7.
const char kJP2[] = "ISO_2022,locale=ja,version=2";
// The Japanese version in which SO and SI are shifts: U+FF71 is written as 0E 31 0F. In version 0
// the byte 0E is an error.
const char kJP3[] = "ISO_2022,locale=ja,version=3";
// Writes half-width katakana as one 8-bit byte, U+FF71 as B1.
const char kJP4[] = "ISO_2022,locale=ja,version=4";
// The two Korean versions read the same streams through different tables. They differ in the byte
// 5C, the won sign here and the backslash in version 1, and in their substitutes.
const char kKR0[] = "ISO_2022,locale=ko,version=0";
const char kKR1[] = "ISO_2022,locale=ko,version=1";
// Holds GB 2312 and CNS planes 1 and 2; version 1 adds ISO-IR-165 and the planes from 3 up.
const char kCN0[] = "ISO_2022,locale=zh,version=0";
const char kCN1[] = "ISO_2022,locale=zh,version=1";

TEST(ISO2022Names, AliasesAndOptionsOpenTheVariants) {
    struct Case {
        const char *name;
        const char *canonical;  // ucnv_getName
        // The most bytes one character can take with its escapes and shifts. For Chinese, U+4E42
        // gives 1B 24 2A 48 1B 4E 21 21, which is 8; for Japanese, 1B 24 28 44 2B 31 is 6; for
        // Korean, 0E 30 21 is 3, and the four header bytes are not counted.
        int8_t maxCharSize;
    };
    // The language goes by two letters, with ja or jp, ko or kr, and zh or cn meaning the same,
    // and a region after an underscore changes nothing. A version digit beyond the range gives
    // version 0 rather than an error.
    const Case cases[] = {
        {"ISO-2022-JP", kJP0, 6},
        {"csISO2022JP", kJP0, 6},
        {"ISO-2022-JP-1", kJP1, 6},
        {"iso-2022-jp-2", kJP2, 6},
        {"csISO2022JP2", kJP2, 6},
        {kJP3, kJP3, 6},
        {kJP4, kJP4, 6},
        // Only versions 0..4 exist; a larger digit opens version 0.
        {"ISO_2022,locale=ja,version=7", kJP0, 6},
        {"ISO_2022,locale=ja_JP,version=2", kJP2, 6},
        {"ISO_2022,locale=jp", kJP0, 6},
        {"ISO-2022-KR", kKR0, 3},
        {"csISO2022KR", kKR0, 3},
        {kKR1, kKR1, 3},
        {"ISO_2022,locale=kr,version=5", kKR0, 3},
        {"ISO-2022-CN", kCN0, 8},
        {"ISO-2022-CN-EXT", kCN1, 8},
        {"csISO2022CN", kCN0, 8},
        {"csISO2022CNEXT", kCN1, 8},
        {"ISO_2022,locale=zh,version=1", kCN1, 8},
        {"ISO_2022,locale=cn_TW,version=9", kCN0, 8},
    };
    for (const Case &c : cases) {
        Converter cnv(c.name);
        // ASSERT, because the queries below would otherwise run on a null converter.
        ASSERT_NE(nullptr, cnv.cnv) << c.name;
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_STREQ(c.canonical, ucnv_getName(cnv, &status)) << c.name;
        EXPECT_EQ(UCNV_ISO_2022, ucnv_getType(cnv)) << c.name;
        EXPECT_EQ(c.maxCharSize, ucnv_getMaxCharSize(cnv)) << c.name;
        EXPECT_EQ(1, ucnv_getMinCharSize(cnv)) << c.name;
    }
    // No locale, an unknown one, a third letter straight after "ja", and a single letter: none of
    // these may fall back to some default variant.
    for (const char *bad :
         {"ISO_2022", "ISO_2022,locale=de", "ISO_2022,locale=jaa", "ISO_2022,locale=j"}) {
        UErrorCode status = U_ZERO_ERROR;
        // Opened directly rather than through Converter, because the status and the null result
        // are what is being tested.
        UConverter *cnv = ucnv_open(bad, &status);
        EXPECT_EQ(U_UNSUPPORTED_ERROR, status) << bad;
        EXPECT_EQ(nullptr, cnv) << bad;
    }
}

// ---- To Unicode ----

struct DecodeCase {
    const char *converter;
    const char *input;  // hex
    UString output;     // with U+FFFD for each error
    // An entry holds the error code's name, the bytes it covers and a reason word. "irregular"
    // marks a shift or designation that follows another with no text between; it takes effect all
    // the same.
    const char *errors;
    const char *why;
};

// The state carries over from byte to byte. In 1B 2E 41 1B 4E 69 69 the first three bytes put ISO
// 8859-1 in G2, 1B 4E applies it to the next byte alone, so 69 reads as U+00E9, and the last 69 is
// a plain "i". The error rows fix what is consumed: a complete but unsupported sequence goes as a
// whole, while in 1B 24 28 5A only the three bytes of the prefix go and 5A is read as "Z".
const DecodeCase kDecodeCases[] = {
    // Japanese
    {kJP0, "1B 24 42 24 22 1B 28 42 41", u"\u3042A", "", "JIS X 0208, then ASCII"},
    {kJP0, "1B 24 42 1B 28 42", u"\uFFFD", "U_ILLEGAL_ESCAPE_SEQUENCE 1B 28 42 irregular",
     "version 0: two designations with nothing between"},
    {kJP1, "1B 24 42 1B 28 42", u"", "", "the same is fine in version 1"},
    {kJP0, "1B 24 28 44 30 21", u"\uFFFD0!", "U_UNSUPPORTED_ESCAPE_SEQUENCE 1B 24 28 44 unassigned",
     "JIS X 0212 is not in version 0: the pair is read as ASCII"},
    {kJP1, "1B 24 28 44 30 21", u"\u4E02", "", "JIS X 0212 in version 1"},
    {kJP2, "1B 4E 41", u"\uFFFDA", "U_ILLEGAL_ESCAPE_SEQUENCE 1B 4E illegal",
     "a single shift with nothing in G2"},
    {kJP2, "1B 2E 41 1B 4E 69 69", u"\u00E9i", "", "ISO 8859-1 in G2, for one character"},
    {kJP2, "1B 2E 46 1B 4E 61 1B 4E 7F", u"\u03B1\uFFFD", "U_INVALID_CHAR_FOUND 7F unassigned",
     "ISO 8859-7 in G2; its byte FF is unassigned"},
    {kJP2, "1B 24 41 52 3B 1B 24 28 43 30 21", u"\u4E00\uAC00", "", "GB 2312 and KS C 5601"},
    {kJP0, "1B 24 41 52 3B", u"\uFFFDR;", "U_UNSUPPORTED_ESCAPE_SEQUENCE 1B 24 41 unassigned",
     "GB 2312 is not in version 0"},
    {kJP2, "1B 24 28 41 52 3B 1B 24 28 42 30 21", u"\u4E00\u4E9C", "",
     "the long forms of ESC $ A and ESC $ B"},
    {kJP0, "1B 24 42 24 22 0D 41", u"\u3042\rA", "", "a line end returns to ASCII"},
    {kJP0, "1B 28 4A 5C 7E 0A 5C", u"\u00A5\u203E\n\u00A5", "",
     "JIS-Roman, which survives the line end"},
    {kJP0, "1B 28 49 31 5F", u"\uFF71\uFF9F", "", "7-bit katakana designated to G0"},
    {kJP0, "41 0E 42", u"A\uFFFDB", "U_ILLEGAL_CHAR_FOUND 0E illegal",
     "SO is an illegal byte outside version 3"},
    {kJP3, "0E 31 0F 41", u"\uFF71A", "", "version 3: SO invokes katakana"},
    {kJP4, "B1 1B 24 42 B1 30 21", u"\uFF71\uFFFD\u4E9C", "U_ILLEGAL_CHAR_FOUND B1 illegal",
     "version 4: B1 is katakana in ASCII, and no lead byte of JIS X 0208"},
    {kJP0, "41 E9 42", u"A\uFFFDB", "U_ILLEGAL_CHAR_FOUND E9 illegal", "an 8-bit byte"},
    {kJP0, "1B 24 42 22 2F 30 21", u"\uFFFD\u4E9C", "U_INVALID_CHAR_FOUND 22 2F unassigned",
     "an unassigned JIS X 0208 pair"},
    {kJP0, "1B 24 42 30 1B 28 42 41", u"\uFFFDA", "U_ILLEGAL_CHAR_FOUND 30 illegal",
     "a lead byte cut off by an ESC leaves the ESC"},
    {kJP0, "1B 24 42 30 0A 41", u"\uFFFD\nA", "U_ILLEGAL_CHAR_FOUND 30 illegal",
     "a lead byte cut off by a line end"},
    {kJP0, "1B 24 42 30", u"\uFFFD", "U_TRUNCATED_CHAR_FOUND 30 illegal",
     "the input ends after a lead byte"},
    {kJP0, "41 1B 24", u"A\uFFFD", "U_TRUNCATED_CHAR_FOUND 1B 24 illegal",
     "the input ends inside an escape sequence"},
    {kJP0, "1B 78 41", u"\uFFFDxA", "U_ILLEGAL_ESCAPE_SEQUENCE 1B illegal",
     "ESC and a byte that starts no sequence: the byte is text"},
    {kJP0, "1B 24 28 5A", u"\uFFFDZ", "U_ILLEGAL_ESCAPE_SEQUENCE 1B 24 28 illegal",
     "a prefix that cannot be completed"},
    {kJP0, "1B 1B 24 42 24 22", u"\uFFFD\u3042", "U_ILLEGAL_ESCAPE_SEQUENCE 1B illegal",
     "a lone ESC before a designation"},
    {kJP0, "1B 24 29 41", u"\uFFFD", "U_UNSUPPORTED_ESCAPE_SEQUENCE 1B 24 29 41 unassigned",
     "a Chinese designation"},
    // Korean
    {kKR0, "1B 24 29 43 0E 30 21 0F 41", u"\uAC00A", "", "the header, SO, a pair, SI"},
    {kKR1, "1B 24 29 43 0E 30 21 0F 41", u"\uAC00A", "", "the same through the SI/SO table"},
    {kKR0, "1B 24 29 43 0E 0F 41", u"\uFFFDA", "U_ILLEGAL_ESCAPE_SEQUENCE 0F irregular",
     "SO SI: an empty segment"},
    {kKR0, "0E 30 21 1B 24 29 43 30 21 0F", u"\uAC00\uAC00", "",
     "a header in the middle is accepted"},
    {kKR1, "0E 30 21 1B 24 29 43 30 21 0F", u"\uAC00\uAC00", "",
     "the same through the SI/SO table"},
    {kKR0, "1B 24 29 41 41", u"\uFFFDA", "U_UNSUPPORTED_ESCAPE_SEQUENCE 1B 24 29 41 unassigned",
     "only the header is a Korean sequence"},
    // The version 0 table reads 5C as the won sign (KS C 5636).
    {kKR0, "41 5C", u"A\u20A9", "", "5C is the won sign in version 0"},
    {kKR1, "41 5C", u"A\\", "", "and the backslash in version 1"},
    {kKR0, "0E 30 0F 41", u"\uFFFDA", "U_ILLEGAL_CHAR_FOUND 30 illegal",
     "a lead byte cut off by SI leaves the SI"},
    {kKR1, "0E 30 0F 41", u"\uFFFDA", "U_ILLEGAL_CHAR_FOUND 30 illegal",
     "the same through the SI/SO table"},
    {kKR1, "0E 30 1B 24 29 43 0F 41", u"\uFFFDA", "U_ILLEGAL_CHAR_FOUND 30 illegal",
     "a lead byte cut off by an ESC leaves the ESC"},
    {kKR0, "0E 30", u"\uFFFD", "U_TRUNCATED_CHAR_FOUND 30 illegal", "ends after a lead byte"},
    {kKR1, "1B 24 29", u"\uFFFD", "U_TRUNCATED_CHAR_FOUND 1B 24 29 illegal",
     "ends inside the header"},
    {kKR0, "0E 7F 21 22", u"\uFFFD\u3001", "U_ILLEGAL_CHAR_FOUND 7F illegal",
     "a byte outside 21..7E in SO is illegal alone"},
    // Chinese
    {kCN0, "1B 24 29 41 0E 52 3B 0F 41", u"\u4E00A", "", "GB 2312 in G1"},
    {kCN0, "41 0E 42", u"A\uFFFDB", "U_ILLEGAL_CHAR_FOUND 0E illegal", "SO with nothing in G1"},
    {kCN0, "1B 24 29 41 0E 0F", u"\uFFFD", "U_ILLEGAL_ESCAPE_SEQUENCE 0F irregular",
     "SO SI: an empty segment"},
    {kCN0, "1B 24 29 41 0E 1B 24 29 47 44 21", u"\uFFFD\u4E00",
     "U_ILLEGAL_ESCAPE_SEQUENCE 1B 24 29 47 irregular",
     "SO and a designation with nothing between; the designation holds"},
    {kCN0, "1B 24 29 41 0E 52 3B 0A 52 3B", u"\u4E00\nR;", "",
     "a line end forgets the designations and SO"},
    {kCN0, "1B 24 2A 48 1B 4E 21 21 41", u"\u4E42A", "", "CNS plane 2 by single shift"},
    {kCN0, "1B 4E 21 21", u"\uFFFD!!", "U_ILLEGAL_ESCAPE_SEQUENCE 1B 4E illegal",
     "a single shift with nothing in G2"},
    {kCN0, "1B 24 2B 49", u"\uFFFD", "U_UNSUPPORTED_ESCAPE_SEQUENCE 1B 24 2B 49 unassigned",
     "plane 3 is not in version 0"},
    {kCN1, "1B 24 2B 49 1B 4F 21 21", u"\u4E28", "", "plane 3 in version 1"},
    {kCN1, "1B 24 29 45 0E 52 3B 0F", u"\u4E00", "", "ISO-IR-165 in version 1"},
    {kCN0, "1B 24 29 45", u"\uFFFD", "U_UNSUPPORTED_ESCAPE_SEQUENCE 1B 24 29 45 unassigned",
     "ISO-IR-165 is not in version 0"},
    {kCN0, "1B 24 29 41 0E 52 1B 24 29 47 44 21 0F", u"\uFFFD\u4E00",
     "U_ILLEGAL_CHAR_FOUND 52 illegal", "a lead byte cut off by an ESC leaves the ESC"},
    {kCN0, "1B 24 28 42", u"\uFFFD", "U_UNSUPPORTED_ESCAPE_SEQUENCE 1B 24 28 42 unassigned",
     "a Japanese designation"},
};

TEST(ISO2022ToUnicode, CasesInOneCallAndInSplits) {
    for (const DecodeCase &c : kDecodeCases) {
        // Opened anew for the row, since a designation or shift still in force would change how
        // the next row's bytes are read.
        Converter cnv(c.converter);
        std::string what = std::string(c.converter) + " " + c.input + " (" + c.why + ")";
        Result<UString> r = decodeInSplits(cnv, unhex(c.input), what);
        EXPECT_EQ(hexU(c.output), hexU(r.out)) << what;
        EXPECT_EQ(c.errors, r.errors.text) << what;
        // Errors are replaced and logged, so even a row full of them must end with a clean status.
        EXPECT_EQ(U_ZERO_ERROR, r.status) << what;
    }
}

TEST(ISO2022ToUnicode, OffsetsPointAtTheFirstByteOfEachCharacter) {
    Converter cnv(kJP2);
    // A, ESC $ B, 3042, ESC ( B, B, ESC . A, ESC N 69 (the single shift is not
    // counted), ESC $ B 304A at the end.
    Result<UString> r = decode(cnv, unhex("41 1B 24 42 24 22 1B 28 42 42 1B 2E 41 1B 4E 69"));
    EXPECT_EQ(hexU(u"A\u3042B\u00E9"), hexU(r.out));
    // The escape bytes produce no output and are skipped in the count. The designation takes 1 to
    // 3, so U+3042 starts at 4; 1B 28 42 takes 6 to 8, so "B" is at 9; 1B 2E 41 and 1B 4E take 10
    // to 14, which leaves 15 for U+00E9.
    EXPECT_EQ((std::vector<int32_t>{0, 4, 9, 15}), r.offsets);
    // Version 1 is needed, as version 0 has no set that holds U+20000.
    Converter cn(kCN1);
    r = decode(cn, unhex("1B 24 2B 4B 1B 4F 21 25 41"));  // a supplementary character
    EXPECT_EQ(hexU(u"\U00020000A"), hexU(r.out));
    // The designation takes 0 to 3 and the single shift 4 and 5, so the pair starts at 6. Both
    // surrogates carry that index, and "A" follows at 8.
    EXPECT_EQ((std::vector<int32_t>{6, 6, 8}), r.offsets);
}

// ---- From Unicode ----

struct EncodeCase {
    const char *converter;
    UString input;
    const char *output;  // hex, with the substitution byte 1A for each error
    // Encoding errors name the code point. The substitute is usually 1A, but the Korean version 1
    // writes the pair 21 21 while it is in SO.
    const char *errors;
    const char *why;
};

// An escape is written only when the state has to change: U+00E9 twice in version 2 gives 1B 2E 41
// once and then 1B 4E 69 for each letter. A line end drops G2 and the Chinese designations, so
// they are written again on the next line. At the end of the stream the encoder goes back to
// ASCII, with 1B 28 42 if G0 holds another set or with 0F if SO is in force; U+3042 U+FF71 in
// version 4 therefore closes with 1B 28 42 after B1.
const EncodeCase kEncodeCases[] = {
    // Japanese
    {kJP0, u"\u3042A", "1B 24 42 24 22 1B 28 42 41", "", "designation, pair, back to ASCII"},
    {kJP0, u"\u00A5", "1B 28 4A 5C 1B 28 42", "", "JIS-Roman, and ASCII at the end"},
    {kJP0, u"\u3042\n\u3042", "1B 24 42 24 22 1B 28 42 0A 1B 24 42 24 22 1B 28 42", "",
     "a line end is written in ASCII"},
    {kJP3, u"\uFF71", "0E 31 0F", "", "version 3: katakana after SO"},
    {kJP4, u"\uFF71", "B1", "", "version 4: 8-bit katakana"},
    {kJP4, u"\u3042\uFF71", "1B 24 42 24 22 1B 28 4A B1 1B 28 42", "",
     "version 4 beside JIS X 0208: JIS-Roman takes over G0"},
    {kJP2, u"\uFF71", "1A", "U_INVALID_CHAR_FOUND U+FF71 unassigned",
     "katakana only as a fallback in version 2"},
    {kJP2, u"\u00E9\u00E9", "1B 2E 41 1B 4E 69 1B 4E 69", "",
     "ISO 8859-1 in G2: designated once, single shift each time"},
    {kJP2, u"\u00E9\n\u00E9", "1B 2E 41 1B 4E 69 0A 1B 2E 41 1B 4E 69", "",
     "a line end forgets G2"},
    {kJP2, u"\u03AD", "1B 2E 46 1B 4E 5D", "", "ISO 8859-7"},
    {kJP2, u"\uAC00\u4E02", "1B 24 28 43 30 21 1B 24 28 44 30 21 1B 28 42", "",
     "KS C 5601, then JIS X 0212"},
    {kJP1, u"\u00E9", "1B 24 28 44 2B 31 1B 28 42", "", "version 1 writes é in JIS X 0212"},
    {kJP0, u"\u3042\u4E02", "1B 24 42 24 22 1B 28 42 1A", "U_INVALID_CHAR_FOUND U+4E02 unassigned",
     "the substitute goes in ASCII"},
    {kJP0, u"\u00A5\u4E02\u00A5", "1B 28 4A 5C 1A 5C 1B 28 42",
     "U_INVALID_CHAR_FOUND U+4E02 unassigned", "and in JIS-Roman as it is"},
    {kJP0, u"A\u001B", "41 1A", "U_ILLEGAL_CHAR_FOUND U+001B illegal", "ESC is no character"},
    {kJP0,
     UString(u"\xD800"
             u"A",
             2),
     "1A 41", "U_ILLEGAL_CHAR_FOUND U+D800 illegal", "a lone surrogate"},
    {kJP0, u"\U00020000", "1A", "U_INVALID_CHAR_FOUND U+20000 unassigned",
     "a supplementary character"},
    // Korean
    {kKR0, u"A", "1B 24 29 43 41", "", "the header first"},
    {kKR0, u"\uAC00A", "1B 24 29 43 0E 30 21 0F 41", "", "SO, a 7-bit pair, SI"},
    {kKR1, u"\uAC00A", "1B 24 29 43 0E 30 21 0F 41", "", "the same through the SI/SO table"},
    {kKR0, u"\uAC00", "1B 24 29 43 0E 30 21 0F", "", "SI at the end"},
    // ASCII is written as it is (RFC 1557), although the version 0 table
    // reads 5C as the won sign and maps U+005C only as a fallback.
    {kKR0, u"C:\\", "1B 24 29 43 43 3A 5C", "", "the backslash"},
    {kKR0, u"\u20A9", "1B 24 29 43 5C", "", "the won sign"},
    {kKR0, u"\U00010000", "1B 24 29 43 1A", "U_INVALID_CHAR_FOUND U+10000 unassigned",
     "a supplementary character: both units consumed"},
    {kKR0, u"\uAC00\u4E02", "1B 24 29 43 0E 30 21 0F 1A", "U_INVALID_CHAR_FOUND U+4E02 unassigned",
     "a one-byte substitute after SI"},
    {kKR1, u"\uAC00\u4E02", "1B 24 29 43 0E 30 21 21 21 0F",
     "U_INVALID_CHAR_FOUND U+4E02 unassigned", "the SI/SO table substitutes in SO"},
    {kKR1, u"\u00E9", "1B 24 29 43 1A", "U_INVALID_CHAR_FOUND U+00E9 unassigned",
     "and with its one-byte substitute below U+0100"},
    {kKR1, u"A\u001BB", "1B 24 29 43 41 1A 42", "U_ILLEGAL_CHAR_FOUND U+001B illegal",
     "no ESC through the SI/SO table either"},
    {kKR0, u"\u000E", "1B 24 29 43 1A", "U_ILLEGAL_CHAR_FOUND U+000E illegal", "SO"},
    // Chinese
    {kCN0, u"\u4E00\r\u4E00", "1B 24 29 41 0E 52 3B 0F 0D 1B 24 29 41 0E 52 3B 0F", "",
     "a line end forgets the designation"},
    {kCN0, u"\u4E42", "1B 24 2A 48 1B 4E 21 21", "", "CNS plane 2 by single shift"},
    {kCN0, u"\u4E00\u98B1A", "1B 24 29 41 0E 52 3B 1B 24 29 47 6B 6D 0F 41", "",
     "GB 2312, then CNS plane 1 in G1 without a new SO"},
    {kCN1, u"\U00020000\u4E00", "1B 24 2B 4B 1B 4F 21 25 1B 24 29 41 0E 52 3B 0F", "",
     "CNS plane 5 by single shift 3"},
    {kCN0, u"\U00020000", "1A", "U_INVALID_CHAR_FOUND U+20000 unassigned",
     "planes 3..7 are not in version 0"},
    {kCN0, u"\u4E00\uAC00", "1B 24 29 41 0E 52 3B 0F 1A", "U_INVALID_CHAR_FOUND U+AC00 unassigned",
     "the substitute goes after SI"},
};

TEST(ISO2022FromUnicode, CasesInOneCallAndInSplits) {
    for (const EncodeCase &c : kEncodeCases) {
        // A new converter also means that a Korean row starts before its header, which the
        // expected bytes must then include.
        Converter cnv(c.converter);
        std::string what = std::string(c.converter) + " " + hexU(c.input) + " (" + c.why + ")";
        // The split runs get the same description, so that a failure inside the helper can be
        // traced to its row.
        Result<Bytes> r = encodeInSplits(cnv, c.input, what);
        EXPECT_EQ(c.output, hex(r.out)) << what;
        EXPECT_EQ(c.errors, r.errors.text) << what;
        EXPECT_EQ(U_ZERO_ERROR, r.status) << what;
    }
}

// Offsets let a caller map output bytes back to input units, so the bytes that stand for no
// character of their own need a rule as well.
TEST(ISO2022FromUnicode, OffsetsOfShiftsAndDesignations) {
    // Every byte carries the index of its character; the final ESC ( B that
    // of the last character read.
    Converter cnv(kJP0);
    Result<Bytes> r = encode(cnv, u"A\u3042\u3044");
    EXPECT_EQ("41 1B 24 42 24 22 24 24 1B 28 42", hex(r.out));
    // The designation and the pair for U+3042 are five bytes with index 1. U+3044 needs no new
    // designation, so its two bytes and the three closing ones make five with index 2.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}), r.offsets);
    Converter kr(kKR0);
    r = encode(kr, u"\uAC00A");
    EXPECT_EQ("1B 24 29 43 0E 30 21 0F 41", hex(r.out));
    // The four header bytes belong to no character and get -1. SO counts with the Hangul syllable
    // that needs it, and SI with the "A" that makes the shift back necessary, not with the
    // syllable before it.
    EXPECT_EQ((std::vector<int32_t>{-1, -1, -1, -1, 0, 0, 0, 1, 1}), r.offsets);
}

TEST(ISO2022FromUnicode, FallbacksOnlyWhenAskedFor) {
    // Half-width katakana in versions 0..2: the JIS X 0208 full-width form,
    // as a fallback.
    for (const char *name : {kJP0, kJP2}) {
        Converter cnv(name);
        // Without this call the same letter is an error, as the version 2 row with U+FF71 in the
        // encoding table shows.
        ucnv_setFallback(cnv, true);
        Result<Bytes> r = encode(cnv, u"\uFF71\uFF9F");
        // One designation serves both characters: U+FF71 becomes 25 22 and U+FF9F becomes 21 2C.
        EXPECT_EQ("1B 24 42 25 22 21 2C 1B 28 42", hex(r.out)) << name;
        EXPECT_EQ("", r.errors.text) << name;
    }
}

// The header must come once per stream, not once per converter. Two streams run through one
// converter with no reset between them, so the end of the first has to restore the starting state
// by itself.
TEST(ISO2022FromUnicode, TheKoreanHeaderStartsEveryStream) {
    Converter cnv(kKR0);
    const UString text = u"\uAC00";
    for (int round = 0; round < 2; ++round) {
        char out[32];
        // The conversion moves both pointers forward, so target and source are set up again in
        // each round.
        char *t = out;
        const UChar *s = reinterpret_cast<const UChar *>(text.data());
        UErrorCode status = U_ZERO_ERROR;
        // With flush set, this single call ends the stream: it writes the closing SI, and the next
        // call starts a new stream.
        ucnv_fromUnicode(cnv, &t, out + sizeof out, &s, s + text.size(), nullptr, true, &status);
        EXPECT_EQ(U_ZERO_ERROR, status);
        EXPECT_EQ("1B 24 29 43 0E 30 21 0F", hex(Bytes(out, t))) << "stream " << round;
    }
}

TEST(ISO2022Queries, UnicodeSets) {
    struct Case {
        const char *converter;
        UChar32 c;
        bool roundtrip;      // in the round-trip set
        bool withFallbacks;  // in the set with fallbacks
        const char *why;
    };
    // A round trip counts in the larger set too, so no row pairs true with false. U+005C in the
    // Korean version 0 shows the difference: it is written as 5C, but 5C reads back as U+20A9, so
    // it belongs to the second set alone.
    const Case cases[] = {
        {kJP0, 0x3042, true, true, "JIS X 0208"},
        {kJP0, 0x00A5, true, true, "JIS-Roman"},
        {kJP0, 0x00E9, false, false, "no Latin-1 in version 0"},
        {kJP2, 0x00E9, true, true, "ISO 8859-1 in version 2"},
        {kJP2, 0x03B1, true, true, "Greek"},
        {kJP2, 0xAC00, true, true, "KS C 5601"},
        {kJP0, 0xFF71, false, true, "half-width katakana only as a fallback"},
        {kJP3, 0xFF71, true, true, "and as such in version 3"},
        {kJP2, 0x0085, false, false, "no C1 control"},
        {kJP2, 0x001B, false, false, "no ESC"},
        {kKR0, 0xAC00, true, true, "Hangul"},
        {kKR0, 0x20A9, true, true, "the won sign reads back from 5C"},
        {kKR0, 0x005C, false, true, "the backslash converts, but reads back as the won sign"},
        {kKR1, 0x005C, true, true, "the SI/SO table has ASCII"},
        {kKR1, 0x000E, false, false, "no SO"},
        {kCN0, 0x4E00, true, true, "GB 2312"},
        {kCN0, 0x4E42, true, true, "CNS plane 2"},
        {kCN0, 0x20000, false, false, "no CNS plane 3 and up in version 0"},
        {kCN1, 0x20000, true, true, "in version 1"},
    };
    for (const Case &c : cases) {
        Converter cnv(c.converter);
        // The loop body owns both sets. The checks below are EXPECTs, which do not return, so the
        // two closes are reached even when a row fails.
        USet *roundtrip = uset_openEmpty();
        USet *withFallbacks = uset_openEmpty();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getUnicodeSet(cnv, roundtrip, UCNV_ROUNDTRIP_SET, &status);
        ucnv_getUnicodeSet(cnv, withFallbacks, UCNV_ROUNDTRIP_AND_FALLBACK_SET, &status);
        EXPECT_EQ(U_ZERO_ERROR, status) << c.converter;
        // The cast turns the UBool result into a bool, so that like is compared with like and a
        // failure prints true or false.
        EXPECT_EQ(c.roundtrip, (bool)uset_contains(roundtrip, c.c)) << c.converter << ": " << c.why;
        EXPECT_EQ(c.withFallbacks, (bool)uset_contains(withFallbacks, c.c))
            << c.converter << ": " << c.why;
        uset_close(roundtrip);
        uset_close(withFallbacks);
    }
}

TEST(ISO2022Framework, ResetForgetsWhatTheStreamHeld) {
    // An escape sequence cut by the end of the input, then a reset: the rest
    // of it is text.
    Converter cnv(kJP0);
    // Raw calls are used here because the test depends on choosing flush call by call and on
    // resetting in the middle of a stream.
    UChar out[16];
    UChar *t = out;
    const char *in = "\x1b$";
    const char *s = in;
    UErrorCode status = U_ZERO_ERROR;
    // With flush false the unfinished ESC $ is not an error yet: the converter keeps the two bytes
    // and waits for more. With flush true they would be reported as truncated.
    ucnv_toUnicode(cnv, &t, out + 16, &s, in + 2, nullptr, false, &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(2, ucnv_toUCountPending(cnv, &status));
    ucnv_reset(cnv);
    // The reset must drop the two kept bytes without reporting them.
    EXPECT_EQ(0, ucnv_toUCountPending(cnv, &status));
    t = out;
    in = "B0!";
    // "B" would complete the kept ESC $ to a designation of JIS X 0208, and 30 21 would then read
    // as U+4E9C. Getting the three characters back shows that nothing was left.
    s = in;
    ucnv_toUnicode(cnv, &t, out + 16, &s, in + 3, nullptr, true, &status);
    EXPECT_EQ(hexU(u"B0!"), hexU(UString(reinterpret_cast<char16_t *>(out), t - out)));
    // A designation in force, then a reset: ASCII again.
    t = out;
    in = "\x1b$B";
    s = in;
    // A complete designation gives no output, and as flush is false it stays in force after the
    // call.
    ucnv_toUnicode(cnv, &t, out + 16, &s, in + 3, nullptr, false, &status);
    // Resets the decoding direction alone, which is where the designation is held.
    ucnv_resetToUnicode(cnv);
    t = out;
    in = "0!";
    s = in;
    ucnv_toUnicode(cnv, &t, out + 16, &s, in + 2, nullptr, true, &status);
    // Two characters prove that the bytes were read as ASCII; with the designation still in force
    // they would be one pair, U+4E9C.
    EXPECT_EQ(hexU(u"0!"), hexU(UString(reinterpret_cast<char16_t *>(out), t - out)));
}

// Ambiguous here means that 5C does not read as the backslash. Only the Korean version 0 of the
// three does that, so a path decoded with it shows won signs where the separators were.
TEST(ISO2022Queries, TheKoreanVersion0IsAmbiguous) {
    Converter kr0(kKR0), kr1(kKR1), jp(kJP0);
    EXPECT_TRUE(ucnv_isAmbiguous(kr0));
    EXPECT_FALSE(ucnv_isAmbiguous(kr1));
    EXPECT_FALSE(ucnv_isAmbiguous(jp));
    UChar text[] = {u'C', u':', 0x20a9, u'x'};
    // Changes the buffer in place: the won sign at index 2 becomes a backslash.
    ucnv_fixFileSeparator(kr0, text, 4);
    EXPECT_EQ(u'\\', text[2]);
    UBool starters[256];
    UErrorCode status = U_ZERO_ERROR;
    // Lead-byte flags are not available for this type of converter, so the call must fail; the
    // array is not read afterwards.
    ucnv_getStarters(jp, starters, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

// ---- Comparisons with the peers on real text ----

// Passages of our own, each within the repertoire of the encodings it is
// used with.
const char16_t kJapanese[] =
    u"今日は朝から雨が降っていたので、駅まで歩くのをやめてバスに乗りました。"
    u"車内はとても混んでいて、窓の外には色とりどりの傘が並んでいました。\n"
    u"会議は午後３時から（東京本社）。Agenda: 1) budget, 2) hiring.\r\n"
    u"カタカナのテスト：コンピュータ、ネットワーク、データベース。\n";
// JIS X 0212 adds rare kanji and accented Latin letters.
const char16_t kJapaneseSupplement[] = u"丂丄の字と、Café Müller の façade。\n";
// ISO-2022-JP-2 adds Greek (ISO 8859-7), Korean, Chinese and Latin-1.
const char16_t kMultilingual[] = u"Καλημέρα κόσμε! Ελληνικά με τόνους: ά έ ή ί ό ύ ώ.\n"
                                 u"안녕하세요. 오늘은 날씨가 좋습니다.\n"
                                 u"你好，我们今天去公园散步。\n"
                                 u"Ça va très bien, señor Núñez? ¡Olé!\n";
// Hangul, Chinese characters and ASCII alternate within the lines, so the text shifts in and out
// many times. It has no backslash, which the two versions and Python read differently.
const char16_t kKorean[] =
    u"아침 일찍 시장에 가면 상인들이 물건을 정리하느라 바쁩니다. 과일 가게에는 사과와 배가 "
    u"가득하고, 생선 가게 주인은 큰 소리로 손님을 부릅니다.\n"
    u"漢字와 한글을 섞어 쓴 文章도 있습니다. Price: 3,000 won (10% off).\r\n";
// Serves both directions, since its Chinese characters need only GB 2312 in G1.
const char16_t kSimplifiedChinese[] =
    u"清晨，公园里已经有很多人在锻炼身体。老人们打太极拳，年轻人沿着湖边跑步。\n"
    u"中午，办公室里的同事们一起讨论新项目的进度。ABC 123\n";
// Traditional characters outside GB 2312 go to the CNS 11643 planes.
const char16_t kTraditionalChinese[] = u"中文：颱風過後的早晨，街道上到處都是落葉和樹枝。\n"
                                       u"居民們一早就出門清理家門口，鄰居之間互相幫忙乂。\n";
// Plane 3 and above only in ISO-2022-CN-EXT.
const char16_t kChineseExtension[] = u"古文：中國人說𠀀字與乂字。\n";
// glibc reads a G1 designation inside an SO segment as if none had come (it
// misreads its own output that way), so what glibc decodes is written with
// one G1 set per line: these lines hold only characters of CNS plane 1 (and
// plane 2 and up by single shift).
const char16_t kTraditionalOnly[] = u"颱風過後們鄰處葉樹幫這說國乂\n";
// U+20000 and U+4E42 go by single shift, beside plane 1 characters in G1. It is used with version
// 1 alone, because version 0 cannot write U+20000.
const char16_t kExtensionOnly[] = u"國說𠀀與乂\n";

// There are two texts because a peer may write forms that it cannot read back itself, so what it
// encodes and what it is asked to decode can differ.
struct PeerCase {
    const char *converter;
    const char *peerName;  // Python's codec or iconv's charset
    UString peerEncodes;   // what the peer encodes and we decode
    UString weEncode;      // what we encode and the peer decodes
};

// Makes two separate trips, peer to us and then us to peer, and wants the text back unchanged and
// without errors both times. The flag chooses between Python's codec and iconv, whose helper takes
// the target charset first and the source second.
void expectPeerRoundTrips(const PeerCase &c, bool python) {
    Converter cnv(c.converter);
    std::string what = std::string(c.converter) + " with " + c.peerName;
    Bytes peerBytes;
    // A failed ASSERT returns from this helper only, so the caller's loop still tries its other
    // cases.
    ASSERT_TRUE(python ? pythonCodec(c.peerName, "encode", utf16ToUTF8(c.peerEncodes), &peerBytes)
                       : iconvConvert(c.peerName, "UTF-8", utf16ToUTF8(c.peerEncodes), &peerBytes))
        << what << ": " << peerBytes;
    Result<UString> decoded = decode(cnv, peerBytes);
    EXPECT_EQ("", decoded.errors.text) << what;
    EXPECT_EQ(hexU(c.peerEncodes), hexU(decoded.out)) << what;
    Result<Bytes> encoded = encode(cnv, c.weEncode);
    // An unmapped character must show here as an error, before the peer turns its substitute into
    // some other text.
    EXPECT_EQ("", encoded.errors.text) << what;
    Bytes back;
    ASSERT_TRUE(python ? pythonCodec(c.peerName, "decode", encoded.out, &back)
                       : iconvConvert("UTF-8", c.peerName, encoded.out, &back))
        << what << ": " << back;
    EXPECT_EQ(hexU(c.weEncode), hexU(utf8ToUTF16(back))) << what;
}

TEST(ISO2022Peers, PythonCodecsDecodeWhatWeEncodeAndTheOtherWayRound) {
    if (!havePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    // Known differences, kept out of the passages: Python's Korean codec
    // reads 5C as the backslash where our version 0 reads the won sign; for
    // ISO 8859-1 letters in ISO-2022-JP-2 Python picks JIS X 0212 and we the
    // G2 set (both read either form).
    UString jp1 = UString(kJapanese) + kJapaneseSupplement;
    // The texts grow with the versions. Version 0 cannot have the supplement, for instance, since
    // its first character, U+4E02, is unassigned there.
    UString jp2 = jp1 + kMultilingual;
    // Both Korean versions are held against the same Python codec, as they differ in the table
    // they use and not in the form of the stream.
    const PeerCase cases[] = {
        {kJP0, "iso2022_jp", kJapanese, kJapanese}, {kJP1, "iso2022_jp_1", jp1, jp1},
        {kJP2, "iso2022_jp_2", jp2, jp2},           {kKR0, "iso2022_kr", kKorean, kKorean},
        {kKR1, "iso2022_kr", kKorean, kKorean},
    };
    for (const PeerCase &c : cases) {
        expectPeerRoundTrips(c, true);
    }
}

TEST(ISO2022Peers, GlibcIconvDecodesWhatWeEncodeAndTheOtherWayRound) {
    Bytes probe;
    // Converting a single letter shows whether the installed iconv knows the charset at all; the
    // bytes themselves are not looked at.
    if (!iconvConvert("ISO-2022-CN-EXT", "UTF-8", "A", &probe)) {
        GTEST_SKIP() << "glibc iconv lacks ISO-2022-CN";
    }
    // Known difference, kept out of what glibc encodes: when the first
    // Chinese character of a line is written with a single shift, glibc
    // writes the G1 characters after it without SO.
    UString cn = UString(kSimplifiedChinese) + kTraditionalChinese;
    // What we encode for glibc: the mixed traditional passage is replaced by a line that keeps to
    // a single G1 set.
    UString cnOneSet = UString(kSimplifiedChinese) + kTraditionalOnly;
    const PeerCase cases[] = {
        {kCN0, "ISO-2022-CN", cn, cnOneSet},
        {kCN1, "ISO-2022-CN-EXT", cn + kChineseExtension, cnOneSet + kExtensionOnly},
    };
    for (const PeerCase &c : cases) {
        // False selects iconv as the peer.
        expectPeerRoundTrips(c, false);
    }
}

}  // namespace
