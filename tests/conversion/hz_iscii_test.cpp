// The HZ and ISCII converters: shift sequences, tildes and their errors in
// HZ, with Python's hz codec as peer; ISCII in each of the nine scripts, the
// attribute, extension and invisible-consonant codes, nukta forms, the
// Gurmukhi adhak and tippi, dandas and the line-end rule. Each case runs in
// one call and in random splits.
#include <gtest/gtest.h>

#include <string>

#include "tests/conversion/stateful_test_support.h"
#include "zyl/converter.h"

namespace {

using namespace zyltest;

// Literal rows of bytes or UTF-16 text are run through the HZ and ISCII converters, and the
// output, the error log and the final status are compared with what the row expects. The two
// expectCase overloads do this for the tables: they open a new converter for the row, pass it to
// decodeInSplits or encodeInSplits, and check the three parts of the result. Beside the tables,
// one HZ test exchanges a passage with Python, and two ISCII tests check the converter names and a
// word in each script. Bytes and strings are compared as hex text, so that a failure shows code
// units rather than glyphs.
struct DecodeCase {
    const char *converter;
    const char *input;  // hex
    UString output;     // with U+FFFD for each error
    // The whole expected error log, in order. An entry holds the error code's name, the bytes
    // concerned and a reason word, and entries are joined by "; ", as in the "~z" row with its
    // three. An empty string demands that no error came up at all.
    const char *errors;
    // Goes only into the failure message; it has no effect on the conversion.
    const char *why;
};

// The reverse direction. It is a type of its own so that the row's type picks the encoding
// overload of expectCase.
struct EncodeCase {
    const char *converter;
    UString input;
    // Matched as text against hex(), so it needs upper-case digits and single spaces between
    // bytes.
    const char *output;  // hex, 1A for each substitution
    // Here the log names code points, not bytes: a surrogate pair is one entry, U+10000, and gets
    // a single 1A.
    const char *errors;
    const char *why;
};

// The three parts are checked with EXPECT, so one row can report all of its mismatches and the
// caller's loop still goes on to the next row.
void expectCase(const DecodeCase &c) {
    // A new converter for the row starts in its reset state. With a shared one, a shift or script
    // left by the row before could change the result.
    Converter cnv(c.converter);
    std::string what = std::string(c.converter) + " " + c.input + " (" + c.why + ")";
    Result<UString> r = decodeInSplits(cnv, unhex(c.input), what);
    EXPECT_EQ(hexU(c.output), hexU(r.out)) << what;
    EXPECT_EQ(c.errors, r.errors.text) << what;
    // The status is expected to be zero even in rows with errors: an error shows up in the log and
    // as U+FFFD in the output, and the conversion carries on to the end of the input.
    EXPECT_EQ(U_ZERO_ERROR, r.status) << what;
}

// Mirrors the decoding overload: UTF-16 goes in through encodeInSplits, and the bytes that come
// out are compared as hex.
void expectCase(const EncodeCase &c) {
    Converter cnv(c.converter);
    std::string what = std::string(c.converter) + " " + hexU(c.input) + " (" + c.why + ")";
    Result<Bytes> r = encodeInSplits(cnv, c.input, what);
    EXPECT_EQ(c.output, hex(r.out)) << what;
    EXPECT_EQ(c.errors, r.errors.text) << what;
    EXPECT_EQ(U_ZERO_ERROR, r.status) << what;
}

// ---- HZ ----

const DecodeCase kHZDecodeCases[] = {
    {"HZ", "7E 7B 52 3B 7E 7D 41", u"\u4E00A", "", "GB 2312 between ~{ and ~}"},
    {"HZ", "7E 7B 7E 7D 41", u"\uFFFDA", "U_ILLEGAL_ESCAPE_SEQUENCE 7E 7D irregular",
     "two shifts in a row; the second holds"},
    {"HZ", "7E 7D 7E 7D", u"\uFFFD", "U_ILLEGAL_ESCAPE_SEQUENCE 7E 7D irregular",
     "the same in ASCII"},
    {"HZ", "41 7E 0A 42", u"AB", "", "~ before a line feed continues the line"},
    {"HZ", "7E 7E 7E 7B 7E 7E 52 3B", u"~~\u4E00", "", "~~ is a tilde in either mode"},
    // A "~" that starts no sequence is illegal alone: what follows it is read
    // as it is.
    {"HZ", "41 7E 78 42", u"A\uFFFDxB", "U_ILLEGAL_CHAR_FOUND 7E illegal", "~x"},
    {"HZ", "7E 7B 52 3B 7E 7A 52 3B", u"\u4E00\uFFFD\uFFFD\uFFFD",
     "U_ILLEGAL_CHAR_FOUND 7E illegal; U_INVALID_CHAR_FOUND 7A 52 unassigned; "
     "U_TRUNCATED_CHAR_FOUND 3B illegal",
     "~z in GB 2312: z is a lead byte, and the pairs are out of step"},
    // Input that ends inside a pair or after "~" is reported as truncated.
    {"HZ", "7E 7B 52", u"\uFFFD", "U_TRUNCATED_CHAR_FOUND 52 illegal", "ends after a lead"},
    {"HZ", "41 7E", u"A\uFFFD", "U_TRUNCATED_CHAR_FOUND 7E illegal", "ends after ~"},
    {"HZ", "7E 7B 52 3B 0A 7E 7D 41", u"\u4E00\uFFFDA", "U_ILLEGAL_CHAR_FOUND 0A illegal",
     "a line feed is no lead byte"},
    {"HZ", "7E 7B 52 0A 52 3B", u"\uFFFD\uFFFD\u4E00",
     "U_ILLEGAL_CHAR_FOUND 52 illegal; U_ILLEGAL_CHAR_FOUND 0A illegal",
     "a lead cut off by a line feed leaves it to be read"},
    {"HZ", "7E 7B 52 7E 7D 41", u"\u9690\uFFFD", "U_INVALID_CHAR_FOUND 7D 41 unassigned",
     "7E is a trail byte: R~ is a pair, and }A another"},
    {"HZ", "41 A1 42", u"A\uFFFDB", "U_ILLEGAL_CHAR_FOUND A1 illegal", "an 8-bit byte"},
    {"HZ", "7E 7B 2A 21 7E 7D", u"\uFFFD", "U_INVALID_CHAR_FOUND 2A 21 unassigned",
     "an unassigned pair"},
};

// The encoder writes a shift only when the mode must change, and after a reset neither mode counts
// as set. So "A" gives 7E 7D 41, while a tilde gives 7E 7E without a shift. A substitute behaves
// like the tilde at the start, where it is a bare 1A, but after U+4E00 it needs 7E 7D first, as 1A
// would otherwise stand inside GB 2312.
const EncodeCase kHZEncodeCases[] = {
    {"HZ", u"A", "7E 7D 41", "", "the first character after a reset writes its shift"},
    {"HZ", u"~", "7E 7E", "", "a tilde, no shift"},
    {"HZ", u"\u4E00", "7E 7B 52 3B", "", "no ~} at the end"},
    {"HZ", u"\u4E00A\u4E00", "7E 7B 52 3B 7E 7D 41 7E 7B 52 3B", "", "shifts each way"},
    {"HZ", u"A~\u4E00", "7E 7D 41 7E 7E 7E 7B 52 3B", "", "tilde and shift"},
    {"HZ", u"\u4E00\uAC00", "7E 7B 52 3B 7E 7D 1A", "U_INVALID_CHAR_FOUND U+AC00 unassigned",
     "the substitute goes in ASCII"},
    {"HZ",
     UString(u"\xD800"
             u"A",
             2),
     "1A 7E 7D 41", "U_ILLEGAL_CHAR_FOUND U+D800 illegal", "a lead surrogate before a non-trail"},
    {"HZ", u"\U00010000", "1A", "U_INVALID_CHAR_FOUND U+10000 unassigned",
     "no supplementary character"},
};

// These rows also fix how many bytes an error takes. A "~" that starts no sequence costs one byte,
// a lead byte before a line feed costs only itself, and an unassigned pair costs both bytes. A
// change here moves the point where reading resumes, and with it all that follows.
TEST(HZ, ToUnicodeCases) {
    for (const DecodeCase &c : kHZDecodeCases) expectCase(c);
}

TEST(HZ, FromUnicodeCases) {
    for (const EncodeCase &c : kHZEncodeCases) expectCase(c);
}

// The two directions are checked apart: Python encodes and we decode, then we encode and Python
// decodes. The two byte streams are not compared with each other, so they may place their shifts
// differently as long as the text survives.
TEST(HZ, PythonDecodesWhatWeEncodeAndTheOtherWayRound) {
    // Python is an external program, so its absence skips the test instead of failing it.
    if (!havePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    // Known differences, kept out of the passage: Python rejects the "~}"
    // that we write before the first ASCII character of a stream (so the
    // passage starts with a Chinese character), and "~~" between GB 2312
    // characters (so tildes stand only in ASCII runs).
    const UString text =
        u"清晨，公园里已经有很多人在锻炼身体。老人们打太极拳，年轻人沿着湖边跑步，孩子们在草地上"
        u"放风筝。\n附近的早餐店飘出豆浆和油条的香味 (10 ~ 20 yuan)。\r\n"
        u"傍晚时分，夕阳把整个城市染成了金黄色，街道两旁的灯渐渐亮了起来。";
    Converter cnv("HZ");
    Bytes peerBytes;
    // ASSERT ends the test here, because without Python's bytes the steps below have no input.
    ASSERT_TRUE(pythonCodec("hz", "encode", utf16ToUTF8(text), &peerBytes)) << peerBytes;
    Result<UString> decoded = decode(cnv, peerBytes);
    EXPECT_EQ("", decoded.errors.text);
    EXPECT_EQ(hexU(text), hexU(decoded.out));
    Result<Bytes> encoded = encode(cnv, text);
    // Checked before Python sees the bytes: a substitute would otherwise show only as a difference
    // in the text that comes back.
    EXPECT_EQ("", encoded.errors.text);
    Bytes back;
    ASSERT_TRUE(pythonCodec("hz", "decode", encoded.out, &back)) << back;
    // The Python helper works in UTF-8, so its result is turned back into UTF-16 before the
    // comparison.
    EXPECT_EQ(hexU(text), hexU(utf8ToUTF16(back)));
}

// ---- ISCII ----

TEST(ISCII, NamesAndVersions) {
    struct Case {
        const char *name;
        // The form that ucnv_getName must report: an alias is resolved to its version number, and
        // a bare "ISCII" to version 0.
        const char *canonical;
    };
    // The nine script aliases stand for versions 0 to 8 in this order; the last two rows open by
    // the canonical form and by the name without a version.
    const Case cases[] = {
        {"x-iscii-de", "ISCII,version=0"}, {"x-iscii-be", "ISCII,version=1"},
        {"x-iscii-pa", "ISCII,version=2"}, {"x-iscii-gu", "ISCII,version=3"},
        {"x-iscii-or", "ISCII,version=4"}, {"x-iscii-ta", "ISCII,version=5"},
        {"x-iscii-te", "ISCII,version=6"}, {"x-iscii-ka", "ISCII,version=7"},
        {"x-iscii-ma", "ISCII,version=8"}, {"ISCII,version=3", "ISCII,version=3"},
        {"ISCII", "ISCII,version=0"},
    };
    for (const Case &c : cases) {
        Converter cnv(c.name);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_STREQ(c.canonical, ucnv_getName(cnv, &status)) << c.name;
        EXPECT_EQ(UCNV_ISCII, ucnv_getType(cnv)) << c.name;
    }
    // Version 9 is one past the last script. The open must return null and set an error, so there
    // is nothing to close here.
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ucnv_open("ISCII,version=9", &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

// A word in each script: written after the script's attribute (EF and its
// code) from the default Devanagari state, and read back both from that form
// and, without the attribute, by the converter whose default script it is.
TEST(ISCII, EachScriptBothWays) {
    struct Case {
        const char *converter;  // with the script as its default
        UString word;
        const char *bytes;  // without the attribute
        const char *attribute;
    };
    // Letters that correspond across scripts share a byte: CA is the letter ba and DA the aa sign
    // in both the Bengali and the Gurmukhi row. Only the attribute, or the converter's default
    // script, tells such words apart.
    const Case cases[] = {
        {"x-iscii-de", u"नमस्ते", "C6 CC D7 E8 C2 E1", "EF 42"},
        {"x-iscii-be", u"বাংলা", "CA DA A2 D1 DA", "EF 43"},
        {"x-iscii-pa", u"ਪੰਜਾਬ", "C8 A2 BA DA CA", "EF 4B"},  // tippi as bindi
        {"x-iscii-gu", u"ગુજરાત", "B5 DD BA CF DA C2", "EF 4A"},
        {"x-iscii-or", u"ଭାରତ", "CB DA CF C2", "EF 47"},
        {"x-iscii-ta", u"தமிழ்", "C2 CC DB D3 E8", "EF 44"},
        {"x-iscii-te", u"తెలుగు", "C2 E0 D1 DD B5 DD", "EF 45"},
        {"x-iscii-ka", u"ಕನ್ನಡ", "B3 C6 E8 C6 BF", "EF 48"},
        {"x-iscii-ma", u"മലയാളം", "CC D1 CD DA D2 A2", "EF 49"},
    };
    // One converter serves all the rows. What it decodes begins with an attribute each time, so
    // the script chosen by the row before does not matter.
    Converter devanagari("x-iscii-de");
    for (const Case &c : cases) {
        std::string withAttribute = std::string(c.attribute) + " " + c.bytes;
        Result<Bytes> encoded = encode(devanagari, c.word);
        EXPECT_EQ(withAttribute, hex(encoded.out)) << c.converter;
        EXPECT_EQ(hexU(c.word), hexU(decode(devanagari, encoded.out).out)) << c.converter;
        Converter own(c.converter);
        // The attribute is written even if the script is already this converter's default, so the
        // output is the same as that of the Devanagari converter.
        EXPECT_EQ(withAttribute, hex(encode(own, c.word).out)) << c.converter;
        // Here nothing in the bytes names the script, so this shows that the converter's name sets
        // the default: B3 is U+0C95 for x-iscii-ka but U+0915 for x-iscii-de.
        Result<UString> decoded = decode(own, unhex(c.bytes));
        EXPECT_EQ(hexU(c.word), hexU(decoded.out)) << c.converter;
        EXPECT_EQ("", decoded.errors.text) << c.converter;
    }
}

// Several bytes get their meaning from the one after them, so the decoder must hold characters
// back. In Gurmukhi, B3 E8 waits: a second B3 makes it U+0A71 U+0A15, B4 makes it U+0A15 U+0A4D
// U+0A16, and the end of the input lets the two out as they are. A4, E8 and EA depend on their
// successor in the same way.
const DecodeCase kISCIIDecodeCases[] = {
    {"x-iscii-de", "E8 E8", u"\u094D\u200C", "", "halant halant: halant and ZWNJ"},
    {"x-iscii-de", "E8 E9", u"\u094D\u200D", "", "halant nukta: halant and ZWJ"},
    {"x-iscii-de", "A4 E0", u"\u0904", "", "A4 E0 is one vowel"},
    {"x-iscii-de", "EA EA", u"\u0965", "", "danda danda: the double danda"},
    {"x-iscii-de", "B3 E9 A6 E9 EA E9", u"\u0958\u090C\u093D", "", "nukta forms"},
    {"x-iscii-de", "F0 BF F0 B8", u"\u0970\u0952", "", "the extension codes"},
    {"x-iscii-de", "F0 A1 A4", u"\uFFFD\u0905", "U_INVALID_CHAR_FOUND A1 unassigned",
     "the extension context ends with the byte after EXT"},
    {"x-iscii-de", "F0 41", u"\uFFFDA", "U_ILLEGAL_CHAR_FOUND F0 illegal",
     "EXT and no extension code: the byte is text"},
    {"x-iscii-de", "EF 43 B3 EF 40 B3", u"\u0995\u0915", "", "ATR to Bengali and back"},
    {"x-iscii-de", "EF 46 B3", u"\u0995", "", "the Assamese code reads Bengali"},
    {"x-iscii-de", "EF 30 B3", u"\u0915", "", "display attributes are ignored"},
    {"x-iscii-de", "EF 41", u"\uFFFDA", "U_ILLEGAL_CHAR_FOUND EF illegal",
     "ATR and no script code: the byte is text"},
    {"x-iscii-de", "B3 EF", u"\u0915\uFFFD", "U_TRUNCATED_CHAR_FOUND EF illegal", "ATR at the end"},
    {"x-iscii-de", "EF 44 C2 0A C2", u"\u0BA4\n\u0924", "",
     "a line end returns to the default script"},
    {"x-iscii-de", "D9 DB", u"\u200D\u093F", "", "the invisible consonant"},
    {"x-iscii-de", "B3 D9", u"\u0915\u200D", "", "and at the end: it is complete on its own"},
    {"x-iscii-de", "EB", u"\uFFFD", "U_INVALID_CHAR_FOUND EB unassigned", "an unassigned byte"},
    {"x-iscii-ta", "B4", u"\uFFFD", "U_INVALID_CHAR_FOUND B4 unassigned", "KHA is no Tamil letter"},
    {"x-iscii-te", "D0", u"\u0C31", "", "RRA is Telugu, though its validity bit says no"},
    {"x-iscii-ka", "D0", u"\uFFFD", "U_INVALID_CHAR_FOUND D0 unassigned",
     "but not Kannada, which shares Telugu's bit"},
    // The dandas are common to all scripts.
    {"x-iscii-be", "CA DA EA", u"\u09AC\u09BE\u0964", "", "a Bengali sentence end"},
    {"x-iscii-pa", "B3 E8 B3", u"\u0A71\u0A15", "", "consonant doubling: the adhak"},
    {"x-iscii-pa", "B3 E8", u"\u0A15\u0A4D", "", "consonant and halant at the end"},
    {"x-iscii-pa", "B3 E8 B4", u"\u0A15\u0A4D\u0A16", "", "a conjunct, not a doubling"},
    {"x-iscii-pa", "B3 E8 EB", u"\u0A15\u0A4D\uFFFD", "U_INVALID_CHAR_FOUND EB unassigned",
     "an unassigned byte lets out two held characters (in small targets: the overflow)"},
    {"x-iscii-pa", "B3 A2 A4 A2", u"\u0A15\u0A70\u0A05\u0A70", "",
     "bindi after a consonant or A is tippi"},
    {"x-iscii-pa", "DA A2", u"\u0A3E\u0A02", "", "and a bindi elsewhere"},
    {"x-iscii-pa", "BF E9", u"\u0A5C", "", "a Gurmukhi nukta form"},
    {"x-iscii-pa", "C0 E9", u"\u0A5C\u0A4D\u0A39", "", "DDHA and nukta"},
};

const EncodeCase kISCIIEncodeCases[] = {
    {"x-iscii-de", u"\u0915", "EF 42 B3", "", "the first Indic character writes its script"},
    {"x-iscii-de", u"\u0915\u0995", "EF 42 B3 EF 43 B3", "", "and so does each change"},
    {"x-iscii-de", u"\u0915\n\u0915", "EF 42 B3 0A EF 42 B3", "", "the script again after LF"},
    {"x-iscii-de", u"\u0915\nA", "EF 42 B3 0A EF 42 41", "", "before any next character"},
    {"x-iscii-de", u"A\n\u0915", "41 0A EF 42 EF 42 B3", "", "right after a reset"},
    {"x-iscii-de", u"\u0D15\r\u0D15", "EF 49 B3 0D EF 49 B3", "",
     "after a lone CR too, where the reader returns to its default script"},
    {"x-iscii-de", u"\u0D15\r\n\u0D15", "EF 49 B3 0D 0A EF 49 B3", "", "after CR LF once"},
    {"x-iscii-de", u"\u0915\u094D\u200C", "EF 42 B3 E8 E8", "", "halant ZWNJ"},
    {"x-iscii-de", u"\u0915\u094D\u200D", "EF 42 B3 E8 E9", "", "halant ZWJ"},
    {"x-iscii-de", u"\u200D\u093F", "D9 EF 42 DB", "",
     "a ZWJ elsewhere: the invisible consonant, before the script"},
    {"x-iscii-de", u"A\u200CB", "41 42", "", "a ZWNJ elsewhere has no form"},
    {"x-iscii-de", u"\u0904\u0958\u0970\u0965", "EF 42 A4 E0 B3 E9 F0 BF EA EA", "",
     "two-byte forms"},
    {"x-iscii-de", u"\u09AC\u09BE\u0964", "EF 43 CA DA EA", "", "dandas in Bengali"},
    {"x-iscii-de", u"\u0B83", "EF 44 A3", "", "Tamil visarga"},
    {"x-iscii-de", u"\u0B95\u0B96", "EF 44 B3 1A", "U_INVALID_CHAR_FOUND U+0B96 unassigned",
     "not in the Tamil block"},
    {"x-iscii-pa", u"\u0A2A\u0A71\u0A15\u0A3E", "EF 4B C8 B3 E8 B3 DA", "",
     "the adhak doubles the next consonant"},
    {"x-iscii-pa", u"\u0A05\u0A71", "EF 4B A4 1A", "U_INVALID_CHAR_FOUND U+0A71 unassigned",
     "an adhak at the end has no form"},
    {"x-iscii-pa", u"\u0A71\u0A3E", "EF 4B 1A DA", "U_INVALID_CHAR_FOUND U+0A71 unassigned",
     "nor one before a vowel sign"},
    {"x-iscii-de", u"\u0A70", "EF 4B A2", "", "the tippi is written as the bindi"},
    {"x-iscii-de", u"\u00E9", "1A", "U_INVALID_CHAR_FOUND U+00E9 unassigned", "Latin-1"},
    {"x-iscii-de", u"\U00010000", "1A", "U_INVALID_CHAR_FOUND U+10000 unassigned",
     "a supplementary character"},
};

// The converter belongs to the case here, as the default script decides what a byte means: D0 is a
// letter for x-iscii-te and unassigned for x-iscii-ka.
TEST(ISCII, ToUnicodeCases) {
    for (const DecodeCase &c : kISCIIDecodeCases) expectCase(c);
}

TEST(ISCII, FromUnicodeCases) {
    for (const EncodeCase &c : kISCIIEncodeCases) expectCase(c);
}

}  // namespace
