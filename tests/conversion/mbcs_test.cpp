// Tests of the table-driven converter: every output type and header form,
// fallbacks, substitution, swaplfnl, GB 18030 ranges, DBCS-only tables,
// queries, Unicode sets, the shared-data cache and malformed tables. The
// tables come from tests/conversion/data/*.map, compiled into a test package.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zyl/converter.h"
#include "zyl/data.h"
#include "zyl/set.h"

namespace {

using Bytes = std::string;
using U16 = std::u16string;

// Deleter for the Cnv alias below. std::unique_ptr calls it only for a non-null pointer, so a
// failed open that yields null needs no extra handling, and a converter is closed even when an
// ASSERT_ macro returns from the test early.
struct Closer {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Cnv = std::unique_ptr<UConverter, Closer>;

// Opens a table from the compiled test package. The error is left in status for the caller to
// judge; nothing is recorded as a test failure here.
Cnv openTest(const char *name, UErrorCode *status) {
    return Cnv(ucnv_openPackage(ZYL_TEST_CNV_PACKAGE, name, status));
}

// Records a failed open with EXPECT_TRUE because googletest's ASSERT_ macros need a function that
// returns void. The test therefore runs on, and callers follow with ASSERT_NE(cnv, nullptr) before
// they use the result.
Cnv mustOpen(const char *name) {
    UErrorCode status = U_ZERO_ERROR;
    Cnv cnv = openTest(name, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << name << ": " << u_errorName(status);
    return cnv;
}

// Converts in with convert(&t, tl, &s, sl, flush, status), in chunks of the
// given sizes (cycled; none: all at once) through a 256-unit buffer, flushing
// with the last chunk.
template <typename Out, typename In, typename Convert>
Out convertInChunks(const In &in, UErrorCode *status, const std::vector<size_t> &chunks,
                    Convert convert) {
    using OutUnit = typename Out::value_type;
    // The chunk list is cycled: with sizes {2, 1, 3}, seven units are passed as 2, 1, 3 and 1. At
    // least one size in a non-empty list must be above zero, otherwise pos never advances and the
    // loop does not end.
    Out out;
    OutUnit buffer[256];
    size_t pos = 0;
    size_t k = 0;
    // A do-while, so that empty input still makes one call with flush set. A plain while loop
    // would skip the converter and lose whatever it emits or reports at the end of a stream.
    do {
        // The size is capped at what is left, so the last chunk may be shorter than its entry in
        // the list. Only that chunk makes pos + n equal in.size(), which is what sets flush.
        size_t n = chunks.empty() ? in.size() - pos
                                  : std::min(chunks[k++ % chunks.size()], in.size() - pos);
        const typename In::value_type *s = in.data() + pos;
        const typename In::value_type *sl = s + n;
        UBool flush = pos + n == in.size();
        // Drains one chunk. The convert call advances s itself, so after an overflow the next call
        // goes on from the units not yet read, with the 256-unit buffer empty again. The error has
        // to be cleared first, or the next call would start out in a failed state.
        for (;;) {
            OutUnit *t = buffer;
            convert(&t, buffer + 256, &s, sl, flush, status);
            // t has been moved past the last unit written, so this appends exactly the output of
            // this call, including what came out before an overflow or an error.
            out.append(buffer, t);
            if (*status == U_BUFFER_OVERFLOW_ERROR) {
                *status = U_ZERO_ERROR;
                continue;
            }
            break;
        }
        pos += n;
        // An error other than overflow ends the conversion with the rest of the input unread. The
        // caller gets the output up to that point together with the failing status.
        if (U_FAILURE(*status)) {
            break;
        }
    } while (pos < in.size());
    return out;
}

// Converts bytes to UTF-16 without asking for offsets. It does not reset the converter, so state
// from an earlier call carries over; callers that need a fresh start, above all after an error,
// call a reset function first.
U16 toU(UConverter *cnv, const Bytes &in, UErrorCode *status, std::vector<size_t> chunks = {}) {
    return convertInChunks<U16>(
        in, status, chunks,
        [cnv](UChar **t, const UChar *tl, const char **s, const char *sl, UBool flush,
              UErrorCode *ec) { ucnv_toUnicode(cnv, t, tl, s, sl, nullptr, flush, ec); });
}

// The counterpart of toU, also without a reset. The flush on the last chunk shows in the output of
// stateful tables: for zyltest-siso, U+4E00 at the end of the text gives 0e4c41 and then the
// closing 0f.
Bytes fromU(UConverter *cnv, const U16 &in, UErrorCode *status, std::vector<size_t> chunks = {}) {
    return convertInChunks<Bytes>(
        in, status, chunks,
        [cnv](char **t, const char *tl, const UChar **s, const UChar *sl, UBool flush,
              UErrorCode *ec) { ucnv_fromUnicode(cnv, t, tl, s, sl, nullptr, flush, ec); });
}

// Comparisons use this form so that a failure prints readable digits. The loop variable is
// unsigned because a negative char would index before the digit array: byte 8e gives digits[8] and
// digits[14], hence "8e".
Bytes hex(const Bytes &b) {
    static const char digits[] = "0123456789abcdef";
    Bytes h;
    for (unsigned char c : b) {
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

// Reads two digits at a time and tests h[0] before h[1], so it does not read past the terminator;
// an odd last digit is dropped. The result may hold zero bytes, which std::string keeps. std::stoi
// throws on a pair that does not start with a hex digit.
Bytes unhex(const char *h) {
    Bytes b;
    for (; h[0] != 0 && h[1] != 0; h += 2) {
        b += (char)(std::stoi(std::string(h, 2), nullptr, 16));
    }
    return b;
}

// The test checks "not FROM_U" and "not TO_U", so a BOTH row runs through both branches. A row has
// a single direction where the reverse conversion would not give the same pair, as with fallbacks
// and substitutions.
enum Direction { BOTH, TO_U, FROM_U };

struct ConversionCase {
    const char *table;
    U16 text;
    const char *bytes;  // hex
    Direction direction;
    // Passed to ucnv_setFallback before either direction runs. It matters for from-Unicode rows:
    // U+00E5 in zyltest-sbcs becomes the substitution byte 1a with false and 61 with true, while
    // to-Unicode fallbacks apply with false as well.
    UBool fallback;
    const char *why;
};

// Each row pairs a text with its bytes. In the first SI/SO row, c1 is A, 0e switches to double
// bytes, 4c41 is U+4E00, 0f switches back and c2 is B. U+FFFD or U+001A in a TO_U text is what the
// default callback substitutes, so those rows still end without an error.
const ConversionCase kConversions[] = {
    // single-byte
    {"zyltest-sbcs", u"A\u20ac\u00e9\u00fc", "41808184", BOTH, false, "roundtrips"},
    {"zyltest-sbcs", u"\u00c5", "83", TO_U, false, "to-Unicode fallbacks always apply"},
    {"zyltest-sbcs", u"\u001a", "1a", FROM_U, false, "U+001A itself"},
    {"zyltest-sbcs", u"\u00e5", "1a", FROM_U, false, "from-Unicode fallback needs setFallback"},
    {"zyltest-sbcs", u"\u00e5", "61", FROM_U, true, "from-Unicode fallback with setFallback"},
    {"zyltest-sbcs", u"\ufffd", "82", TO_U, false, "unassigned byte: substituted"},
    // Shift-JIS-like double-byte
    {"orv-943_P130-1999", u"\u00a5\u203e\\", "5c7e815f", BOTH, false, "5c is yen"},
    {"orv-943_P130-1999", u"\uff61a", "a161", BOTH, false, "single-byte katakana"},
    {"orv-943_P130-1999", u"~", "8160", FROM_U, true, "double-byte fallback"},
    // EUC
    {"zyltest-euc3", u"\u3000\uff62\u02d8a", "a1a18ea1a28fa2af61", BOTH, false, "8e and 8f"},
    {"zyltest-euc4", u"\u3000\u4e43\u02d8", "a1a18ea2a1a28fa2af", BOTH, false,
     "4-byte 8e, 3-byte 8f"},
    // three-byte and four-byte tables
    {"zyltest-3byte", u"A\u4e01\u3401\U00020000B", "418141813082fe39fe42", BOTH, false,
     "1..3 bytes"},
    {"zyltest-4byte", u"\u4e04\u0081\U00010001",
     "814181308131"
     "90308131",
     BOTH, false, "1..4 bytes"},
    {"zyltest-4byte", u"\u00a5", "81308438", TO_U, false, "four-byte to-Unicode fallback"},
    {"zyltest-4byte", u"\ue5e5", "a1a1", FROM_U, false, "private use fallback without setFallback"},
    // SI/SO
    {"zyltest-siso", u"A\u4e00B", "c10e4c410fc2", BOTH, false, "SO, double bytes, SI"},
    {"zyltest-siso", u"A\u4e00", "c10e4c410f", BOTH, false, "final SI at the end of the stream"},
    {"zyltest-siso", u"AB", "c10e0fc2", TO_U, false, "SO and SI produce nothing"},
    {"zyltest-siso", u"D\u0300", "ca", BOTH, false, "extension in single-byte state"},
    {"zyltest-siso", u"\u304b\u309a", "0e4f410f", BOTH, false, "extension in double-byte state"},
    {"zyltest-siso", u"\x1a\x1a", "4f41", TO_U, false, "single-byte state: no 2-byte match"},
    {"zyltest-siso", u"\ufffd", "0eca40", TO_U, false, "double-byte state: no 1-byte match"},
    // header forms
    {"zyltest-header4", u"a\u4e00\u4e12", "6181408152", BOTH, false, "header version 4"},
    {"zyltest-small", u"a\u4e00\u4e13", "6181408153", BOTH, false, "small table rebuilt at load"},
    {"zyltest-small3", u"A\u4e01\u3401\U00020000B", "418141813082fe39fe42", BOTH, false,
     "small three-byte table: all of stage 2 stored, no fast index"},
    // extension mappings
    {"zyltest-ext", u"c\u030c", "8150", BOTH, false, "base + combining mark"},
    {"zyltest-ext", u"c\u0301", "63fefe", FROM_U, false, "base alone, mark unmappable"},
    {"zyltest-ext", u"\u304b\u309a", "8151", BOTH, false, "one to two UChars"},
    {"zyltest-ext", u"\u4e20\u4e21", "815281538152", BOTH, false, "many-to-one, then shorter"},
    {"zyltest-ext", u"\u4e22\u4e23", "81548155", BOTH, false, "two to two"},
    {"zyltest-ext", u"\U0001f600", "8156", BOTH, false, "supplementary"},
    {"zyltest-ext", u"\u2026", "2e2e2e", FROM_U, true, "three single bytes, a fallback"},
    {"zyltest-ext", u"\u2025.", "2e2e2e", TO_U, false, "to-Unicode fallbacks need no setFallback"},
    // GB 18030 mode and the same table under a neutral name
    {"zyltest-gb18030", u"\u0452\U00010000\U0010ffff",
     "8130d330"
     "90308130"
     "e3329a35",
     BOTH, false, "linear ranges"},
    {"zyltest-gb18030", u"\u0080\u00a5\u4e05",
     "81308130"
     "81308436"
     "8142",
     BOTH, false, "four-byte extension mappings and two-byte"},
    {"zyltest-gbneutral", u"\u0452", "1a", FROM_U, false, "no ranges without the name"},
    {"zyltest-gbneutral", u"\ufffd", "8130d330", TO_U, false, "no ranges without the name"},
    {"zyltest-gbneutral", u"\u0080", "81308130", BOTH, false, "extension still applies"},
    // DBCS-only extension table over the SI/SO table
    {"zyltest-siso-dbcs", u"\u4e80\u3000\u4e00", "4f5040404c41", BOTH, false,
     "own mapping and the base's double bytes"},
    {"zyltest-siso-dbcs", u"\ufffd", "0e", TO_U, false, "a shift byte is illegal"},
    {"zyltest-siso-dbcs", u"\ufffd", "c1", TO_U, false, "single bytes are not characters"},
    {"zyltest-sjis-dbcs", u"\u4e00\u9000", "889ff050", BOTH, false, "DBCS-only over Shift-JIS"},
    {"zyltest-sjis-dbcs", u"\ufffd", "4142", TO_U, false, "single bytes become illegal pairs"},
    {"zyltest-sjis-dbcs", u"A", "fcfc", FROM_U, false, "single-byte results are unassigned"},
};

TEST(MBCSConversion, OneShotBothDirections) {
    for (const ConversionCase &c : kConversions) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.why);
        Cnv cnv = mustOpen(c.table);
        ASSERT_NE(cnv, nullptr);
        // Set on every round, also when false, so a row does not depend on what the converter has
        // as its default.
        ucnv_setFallback(cnv.get(), c.fallback);
        Bytes bytes = unhex(c.bytes);
        if (c.direction != FROM_U) {
            UErrorCode status = U_ZERO_ERROR;
            EXPECT_EQ(toU(cnv.get(), bytes, &status), c.text);
            // Compares with U_ZERO_ERROR instead of using U_SUCCESS, so a warning code fails the
            // row too.
            EXPECT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
        }
        if (c.direction != TO_U) {
            UErrorCode status = U_ZERO_ERROR;
            EXPECT_EQ(hex(fromU(cnv.get(), c.text, &status)), hex(bytes));
            EXPECT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
        }
    }
}

// The sample texts hold surrogate pairs, base letters with combining marks, many-to-one mappings
// and shifts between single and double bytes. Chunks of one to three units cut through them, so
// the converter has to carry partial characters and partial matches from one call to the next.
TEST(MBCSConversion, StreamingInRandomChunksEqualsOneShot) {
    const struct {
        const char *table;
        U16 text;
    } kStreams[] = {
        {"zyltest-ext", u"ac\u030c\u304b\u309a\u4e20\u4e21x\u4e22\u4e23\U0001f600c\u4e21z"},
        {"zyltest-siso", u"A\u4e00\u4e01BD\u0300\u304b\u309aC\u3000D"},
        {"zyltest-header4", u"a\u4e00b\u4e01\u4e12"},
        {"zyltest-gb18030", u"\u0452\U00010000a\u4e02\u0080"},
    };
    // A fixed seed makes a failing set of chunk sizes come back on the next run.
    std::mt19937 random(12345);
    for (const auto &stream : kStreams) {
        SCOPED_TRACE(stream.table);
        Cnv cnv = mustOpen(stream.table);
        ASSERT_NE(cnv, nullptr);
        UErrorCode status = U_ZERO_ERROR;
        // The one-shot result is the reference for every round. It is checked by converting it
        // back to the text, so a wrong reference ends the test before the chunked runs are
        // compared with it.
        Bytes bytes = fromU(cnv.get(), stream.text, &status);
        ASSERT_EQ(status, U_ZERO_ERROR);
        ucnv_reset(cnv.get());
        ASSERT_EQ(toU(cnv.get(), bytes, &status), stream.text);
        for (int round = 0; round < 20; ++round) {
            // Eight sizes from 1 to 3, which convertInChunks repeats until the input is used up.
            // One list serves both directions, counting UTF-16 units in the first and bytes in the
            // second.
            std::vector<size_t> chunks;
            for (int i = 0; i < 8; ++i) {
                chunks.push_back(1 + random() % 3);
            }
            ucnv_reset(cnv.get());
            EXPECT_EQ(hex(fromU(cnv.get(), stream.text, &status, chunks)), hex(bytes));
            ucnv_reset(cnv.get());
            EXPECT_EQ(toU(cnv.get(), bytes, &status, chunks), stream.text);
            EXPECT_EQ(status, U_ZERO_ERROR);
        }
    }
}

// After a partial match fails, the units read ahead for it must be converted again, not lost. In
// the text, c gives 63, U+4E22 alone gives fefe, x gives 78, c with U+030C gives 8150, and the
// last U+4E22 fails at the end of the input and gives fefe again.
TEST(MBCSConversion, FailedPartialMatchesAreReconverted) {
    // U+4E22 and the bytes 8154 only start longer extension mappings.
    Cnv cnv = mustOpen("zyltest-ext");
    ASSERT_NE(cnv, nullptr);
    // The first element spells out its type so that the loop can deduce the list's element type;
    // the others can then be bare braces. The empty vector means all input at once and shows as 0
    // in the trace below.
    for (std::vector<size_t> chunks : {std::vector<size_t>{}, {1}, {2}, {1, 3}}) {
        SCOPED_TRACE(chunks.empty() ? 0 : chunks[0]);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(cnv.get());
        EXPECT_EQ(hex(fromU(cnv.get(), u"c\u4e22xc\u030c\u4e22", &status, chunks)),
                  "63fefe788150fefe");
        ucnv_reset(cnv.get());
        // The bytes split into 8154, 41, 8152 and 8154. The first pair waits for a longer match,
        // fails on 41 and becomes U+FFFD, and 41 still comes out as A. 8152 settles for its
        // shorter mapping U+4E21, and the last pair fails at the flush.
        EXPECT_EQ(toU(cnv.get(), unhex("81544181528154"), &status, chunks), u"\ufffdA\u4e21\ufffd");
        EXPECT_EQ(status, U_ZERO_ERROR);
    }
}

TEST(MBCSConversion, ErrorsReportTheSequence) {
    // The reported bytes exclude what was already dealt with: in 0e4c41ff the shift and the pair
    // 4c41 are consumed, so only ff is named. For 8120 only 81 is named, because 20 is a character
    // of its own and not part of the error.
    const struct {
        const char *table;
        const char *bytes;
        UErrorCode expected;
        const char *invalid;  // hex of ucnv_getInvalidChars
        const char *why;
    } kErrors[] = {
        {"zyltest-sbcs", "41ff", U_ILLEGAL_CHAR_FOUND, "ff", "illegal byte"},
        {"zyltest-sbcs", "4182", U_INVALID_CHAR_FOUND, "82", "unassigned byte"},
        {"orv-943_P130-1999", "8120", U_ILLEGAL_CHAR_FOUND, "81", "a space after a lead byte"},
        {"zyltest-mbcs-sub1", "81ff", U_ILLEGAL_CHAR_FOUND, "81ff", "a byte that starts nothing"},
        {"zyltest-siso", "0e4c", U_TRUNCATED_CHAR_FOUND, "4c", "truncated at the end"},
        {"zyltest-siso", "0e4c41ff", U_ILLEGAL_CHAR_FOUND, "ff", "only the bad sequence"},
        {"zyltest-siso-dbcs", "0e", U_ILLEGAL_CHAR_FOUND, "0e", "shift in a DBCS-only table"},
        {"zyltest-ext", "8152", U_ZERO_ERROR, "", "shorter match at the end of the input"},
        {"zyltest-ext", "815441", U_INVALID_CHAR_FOUND, "8154", "a partial match that fails"},
    };
    for (const auto &e : kErrors) {
        SCOPED_TRACE(std::string(e.table) + ": " + e.why);
        Cnv cnv = mustOpen(e.table);
        ASSERT_NE(cnv, nullptr);
        UErrorCode status = U_ZERO_ERROR;
        // With the stop callback the error stays in status and conversion ends there. The default
        // callback would substitute and clear it, leaving nothing to compare.
        ucnv_setToUCallBack(cnv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        toU(cnv.get(), unhex(e.bytes), &status);
        EXPECT_EQ(status, e.expected) << u_errorName(status);
        char invalid[8];
        // Goes in as the capacity of the array and comes back as the number of bytes stored, which
        // the comparison below uses as the length.
        int8_t length = sizeof(invalid);
        // A second status is needed because the first one still holds the expected conversion
        // error, and that must not be passed into the next call.
        UErrorCode s2 = U_ZERO_ERROR;
        ucnv_getInvalidChars(cnv.get(), invalid, &length, &s2);
        // The row that ends without an error has no offending sequence, so its invalid column is
        // not compared.
        if (e.expected != U_ZERO_ERROR) {
            EXPECT_EQ(hex(Bytes(invalid, length)), e.invalid);
        }
    }
}

// ---- An illegal sequence never takes the valid text after it ----

// A table of the test package (zyltest-*) or of the library's own.
Cnv openAny(const char *name) {
    // The first eight characters decide the source: names that begin with "zyltest-" come from the
    // test package and the rest through ucnv_open. As in mustOpen, a failure is recorded and the
    // caller still has to check for null.
    UErrorCode status = U_ZERO_ERROR;
    Cnv cnv =
        strncmp(name, "zyltest-", 8) == 0 ? openTest(name, &status) : Cnv(ucnv_open(name, &status));
    EXPECT_TRUE(U_SUCCESS(status)) << name << ": " << u_errorName(status);
    return cnv;
}

// Replaces the callback and then drops any to-Unicode state, so bytes pending under the previous
// callback cannot reach the next conversion.
void setToUCallback(UConverter *cnv, UConverterToUCallback callback) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, callback, nullptr, nullptr, nullptr, &status);
    ucnv_resetToUnicode(cnv);
}

// The bytes that end an illegal or truncated sequence are left for the next
// character when they start one where conversion resumes: an ASCII byte, a
// lead byte, SI in double-byte mode. Outputs with the default substitution
// (offsets of each unit) and with skipping, and what the stop callback
// reports: the error, the bytes it names and how far the source got.
struct IllFormedCase {
    // One case is run in three ways on the same converter: substituting, skipping and stopping.
    // The first three result fields cover substituted text, its offsets and skipped text; the last
    // ones describe the stop at the first error.
    const char *table, *bytes;
    U16 substituted;
    // One entry per UTF-16 unit of substituted, holding the source index where its character or
    // illegal sequence starts. Shift bytes yield no unit and so leave gaps in the numbers.
    std::vector<int32_t> offsets;
    U16 skipped;
    UErrorCode error;
    const char *invalid;
    // The source position after the stop, counted from the start of the input. It includes the
    // valid characters and shift bytes before the error, so it can be larger than the length of
    // invalid.
    int consumed;
    const char *why;
};

// In c10e440fc2c3, c1 is A at 0, 0e shifts, 44 at 2 is cut off by the 0f that shifts back, and B
// and C follow at 4 and 5. That gives offsets {0, 2, 4, 5} and a stop at 3. Literals such as A, 1a
// and BC are split because a hex escape would otherwise take B and C as further digits.
const IllFormedCase kIllFormed[] = {
    {"EUC-JP",
     "41a4414243",
     u"A\ufffdABC",
     {0, 1, 2, 3, 4},
     u"AABC",
     U_ILLEGAL_CHAR_FOUND,
     "a4",
     2,
     "lead byte then ASCII"},
    {"EUC-KR",
     "41b0414243",
     u"A\ufffdABC",
     {0, 1, 2, 3, 4},
     u"AABC",
     U_ILLEGAL_CHAR_FOUND,
     "b0",
     2,
     "lead byte then ASCII"},
    {"EUC-TW",
     "c441",
     u"\ufffdA",
     {0, 1},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "c4",
     1,
     "two-byte lead then ASCII"},
    {"EUC-TW",
     "8ea241",
     u"\ufffdA",
     {0, 2},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "8ea2",
     2,
     "four-byte form cut after two bytes"},
    {"EUC-TW",
     "8ea2a141",
     u"\ufffdA",
     {0, 3},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "8ea2a1",
     3,
     "four-byte form cut after three bytes"},
    {"EUC-JP",
     "8fa241",
     u"\ufffdA",
     {0, 2},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "8fa2",
     2,
     "three-byte form cut after two bytes"},
    {"EUC-JP",
     "8e41",
     u"\ufffdA",
     {0, 1},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "8e",
     1,
     "single shift 2 then ASCII"},
    {"gb18030",
     "813041",
     u"\ufffdA",
     {0, 2},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "8130",
     2,
     "four-byte form cut after two bytes"},
    {"gb18030",
     "81308141",
     u"\ufffdA",
     {0, 3},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "813081",
     3,
     "four-byte form cut after three bytes"},
    {"Shift_JIS",
     "41812042",
     u"A\ufffd B",
     {0, 1, 2, 3},
     u"A B",
     U_ILLEGAL_CHAR_FOUND,
     "81",
     2,
     "lead byte then a space"},
    {"Shift_JIS",
     "8540",
     u"\ufffd",
     {0},
     u"",
     U_INVALID_CHAR_FOUND,
     "8540",
     2,
     "a well-formed unassigned pair stays one error"},
    {"orv-930",
     "c10e440fc2c3",
     u"A\x1a"
     u"BC",
     {0, 2, 4, 5},
     u"ABC",
     U_ILLEGAL_CHAR_FOUND,
     "44",
     3,
     "lead byte then SI: back to single bytes"},
    {"zyltest-siso",
     "0ec10fc1",
     u"\x1a"
     u"A",
     {1, 3},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "c1",
     2,
     "SI/SO table: lead byte then SI"},
    {"EUC-JP",
     "418f",
     u"A\ufffd",
     {0, 1},
     u"A",
     U_TRUNCATED_CHAR_FOUND,
     "8f",
     2,
     "a lead byte at the end of the input"},
    {"EUC-TW",
     "418ea2a1",
     u"A\ufffd",
     {0, 1},
     u"A",
     U_TRUNCATED_CHAR_FOUND,
     "8ea2a1",
     4,
     "a four-byte form cut at the end of the input"},
    {"gb18030",
     "41813081",
     u"A\ufffd",
     {0, 1},
     u"A",
     U_TRUNCATED_CHAR_FOUND,
     "813081",
     4,
     "a four-byte form cut at the end of the input"},
    {"zyltest-3byte",
     "813041",
     u"\ufffdA",
     {0, 2},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "8130",
     2,
     "three-byte table"},
    {"zyltest-4byte",
     "90308141",
     u"\ufffdA",
     {0, 3},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "903081",
     3,
     "four-byte table"},
    {"zyltest-euc3",
     "8ea141",
     u"\ufffdA",
     {0, 2},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "8ea1",
     2,
     "EUC stored in two bytes"},
    {"zyltest-euc4",
     "8ea1a141",
     u"\ufffdA",
     {0, 3},
     u"A",
     U_ILLEGAL_CHAR_FOUND,
     "8ea1a1",
     3,
     "EUC stored in three bytes"},
    {"zyltest-siso-dbcs",
     "4f0e4040",
     u"\ufffd\ufffd\u3000",
     {0, 1, 2},
     u"\u3000",
     U_ILLEGAL_CHAR_FOUND,
     "4f",
     1,
     "DBCS-only over SI/SO: a shift byte ends the lead byte"},
    {"zyltest-sjis-dbcs",
     "4142889f",
     u"\ufffd\u4e00",
     {0, 2},
     u"\u4e00",
     U_ILLEGAL_CHAR_FOUND,
     "4142",
     2,
     "DBCS-only: two single bytes are one illegal pair"},
    {"zyltest-sjis-dbcs",
     "41889f",
     u"\ufffd\u4e00",
     {0, 1},
     u"\u4e00",
     U_ILLEGAL_CHAR_FOUND,
     "41",
     1,
     "DBCS-only: a single byte then a lead byte"},
};

// Pulls one code point at a time until the converter reports U_INDEX_OUTOFBOUNDS_ERROR, which is
// the normal end of the input. Any other failure ends the loop as well but is recorded by the
// EXPECT_EQ, and the text so far is returned.
U16 nextUChars(UConverter *cnv, const Bytes &bytes) {
    U16 out;
    const char *s = bytes.data(), *limit = s + bytes.size();
    for (;;) {
        // A fresh status for each character, so the call never starts from an earlier result.
        UErrorCode status = U_ZERO_ERROR;
        UChar32 c = ucnv_getNextUChar(cnv, &s, limit, &status);
        if (status == U_INDEX_OUTOFBOUNDS_ERROR || U_FAILURE(status)) {
            EXPECT_EQ(status, U_INDEX_OUTOFBOUNDS_ERROR) << u_errorName(status);
            return out;
        }
        if (c <= 0xffff) {
            out += (char16_t)c;
        } else {
            // Splits a supplementary code point into a surrogate pair. d7c0 is d800 less 40, which
            // takes off the 10000 offset after the shift: U+1F600 shifted right by 10 is 7d,
            // giving d83d, and its low ten bits are 200, giving de00.
            out += (char16_t)(0xd7c0 + (c >> 10));
            out += (char16_t)(0xdc00 | (c & 0x3ff));
        }
    }
}

// Produces the reference for the direct paths: the text goes from UTF-16 to UTF-8 in one step
// through a new converter, without ucnv_convertEx.
Bytes utf8Of(const U16 &text) {
    UErrorCode status = U_ZERO_ERROR;
    Cnv utf8(ucnv_open("UTF-8", &status));
    return fromU(utf8.get(), text, &status);
}

// Through ucnv_convertEx from one converter to the other, in chunks of the
// given source size, into targets of the given size; the bytes just past
// each target must stay as they were.
Bytes convertExInPieces(UConverter *to, UConverter *from, const Bytes &bytes, size_t chunk,
                        size_t targetSize = 64) {
    // The pivot holds UTF-16 units between the two converters. ps and pt live outside the loops
    // because units may still wait there when a call stops for a full target; resetting them
    // between calls would drop text.
    UChar pivot[64];
    UChar *ps = pivot, *pt = pivot;
    Bytes out;
    const char *s = bytes.data(), *end = s + bytes.size();
    // ucnv_convertEx is called below with its reset argument false, since a reset on every call
    // would break characters split across chunks. The one reset needed at the start is therefore
    // done here, on the side of each converter that is used.
    ucnv_resetToUnicode(from);
    ucnv_resetFromUnicode(to);
    UErrorCode status = U_ZERO_ERROR;
    // The buffer has 64 bytes for output and 8 guard bytes behind them, so a larger target would
    // run into the guard. A size of 0 must not be passed, because the overflow loop could then
    // never make progress.
    targetSize = std::min<size_t>(targetSize, 64);
    do {
        // Compares the remaining length with chunk before adding, so a chunk of SIZE_MAX means
        // "all at once" and s + chunk is not formed beyond the end of the input.
        const char *limit = (size_t)(end - s) > chunk ? s + chunk : end;
        char buffer[64 + 8];
        for (;;) {
            char *t = buffer;
            // Refilled before each call. The 8 bytes after the target must still read 5a
            // afterwards, which catches a direct path that writes a whole character where only
            // part of it fits.
            memset(buffer, 0x5a, sizeof buffer);
            status = U_ZERO_ERROR;
            // Flush is set only when the limit is the true end. Setting it on an inner chunk would
            // turn a character split across chunks into a truncation error.
            ucnv_convertEx(to, from, &t, buffer + targetSize, &s, limit, pivot, &ps, &pt,
                           pivot + 64, false, limit == end, &status);
            EXPECT_EQ(Bytes(buffer + targetSize, 8), Bytes(8, '\x5a')) << "written past the target";
            out.append(buffer, t);
            // Only an overflow repeats the call with the same limit; s, the pivot and the
            // converters keep their positions. Success or another error leaves the inner loop, and
            // the check after it reports the error.
            if (status != U_BUFFER_OVERFLOW_ERROR) break;
        }
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    } while (s < end && U_SUCCESS(status));
    return out;
}

// "" for equal bytes, else where they differ first and the bytes from there.
std::string firstDifference(const Bytes &got, const Bytes &expected) {
    // The compared results can run to thousands of bytes, so at most 12 are shown from the first
    // difference. For "abc" against "abd" the text is "at 2: 63 instead of 64". When one is a
    // prefix of the other, the index is the shorter length and one side prints empty.
    if (got == expected) return "";
    size_t i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
    return "at " + std::to_string(i) + ": " + hex(got.substr(i, 12)) + " instead of " +
           hex(expected.substr(i, 12));
}

Bytes convertToUTF8(UConverter *cnv, const Bytes &bytes, size_t chunk) {
    UErrorCode status = U_ZERO_ERROR;
    Cnv utf8(ucnv_open("UTF-8", &status));
    return convertExInPieces(utf8.get(), cnv, bytes, chunk);
}

// The order of the steps matters because one converter serves them all: the default substitution
// is tested first, and then setToUCallback installs skipping and finally stopping, each staying in
// force until it is replaced.
TEST(MBCSIllegalInput, TheByteAfterAnIllegalSequenceStartsTheNextCharacter) {
    for (const IllFormedCase &c : kIllFormed) {
        SCOPED_TRACE(std::string(c.table) + " " + c.bytes + ": " + c.why);
        Cnv cnv = openAny(c.table);
        ASSERT_NE(cnv, nullptr);
        const Bytes bytes = unhex(c.bytes);

        // Substitution with offsets, in one call.
        UChar out[32];
        int32_t offsets[32];
        UChar *t = out;
        const char *s = bytes.data();
        UErrorCode status = U_ZERO_ERROR;
        // Flush is set and the whole input is passed in one call, so a sequence cut off at the end
        // is settled here and does not wait for more bytes.
        ucnv_toUnicode(cnv.get(), &t, out + 32, &s, s + bytes.size(), offsets, true, &status);
        EXPECT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
        EXPECT_EQ(U16(reinterpret_cast<char16_t *>(out), t - out), c.substituted);
        EXPECT_EQ(std::vector<int32_t>(offsets, offsets + (t - out)), c.offsets);

        // The same split across buffers, one byte or a few at a time, and
        // one character at a time.
        for (const std::vector<size_t> &chunks : {std::vector<size_t>{1}, {2, 1, 3}}) {
            status = U_ZERO_ERROR;
            ucnv_resetToUnicode(cnv.get());
            EXPECT_EQ(toU(cnv.get(), bytes, &status, chunks), c.substituted);
            EXPECT_EQ(status, U_ZERO_ERROR);
        }
        ucnv_resetToUnicode(cnv.get());
        EXPECT_EQ(nextUChars(cnv.get(), bytes), c.substituted);
        // The same input through ucnv_convertEx, byte by byte and in one piece, so its handling of
        // illegal sequences must agree with the UTF-16 result.
        for (size_t chunk : {size_t(1), bytes.size()}) {
            EXPECT_EQ(convertToUTF8(cnv.get(), bytes, chunk), utf8Of(c.substituted))
                << "to UTF-8 in chunks of " << chunk;
        }

        // Skipping drops only the illegal bytes.
        setToUCallback(cnv.get(), UCNV_TO_U_CALLBACK_SKIP);
        for (const std::vector<size_t> &chunks : {std::vector<size_t>{}, {1}}) {
            status = U_ZERO_ERROR;
            ucnv_resetToUnicode(cnv.get());
            EXPECT_EQ(toU(cnv.get(), bytes, &status, chunks), c.skipped);
        }

        // Stopping names exactly the illegal bytes and leaves the source after them.
        setToUCallback(cnv.get(), UCNV_TO_U_CALLBACK_STOP);
        t = out;
        s = bytes.data();
        status = U_ZERO_ERROR;
        ucnv_toUnicode(cnv.get(), &t, out + 32, &s, s + bytes.size(), nullptr, true, &status);
        EXPECT_EQ(status, c.error) << u_errorName(status);
        char invalid[8];
        int8_t length = sizeof invalid;
        UErrorCode invalidStatus = U_ZERO_ERROR;
        ucnv_getInvalidChars(cnv.get(), invalid, &length, &invalidStatus);
        EXPECT_EQ(hex(Bytes(invalid, length)), c.invalid);
        // The source pointer must stand directly after the illegal bytes. For EUC-JP 41a4414243
        // that is 2: A and the lead byte are consumed, and the 41 that ended the sequence is still
        // unread.
        EXPECT_EQ(s - bytes.data(), c.consumed);
    }
}

// A state-table model read from the "state" lines of a table's source: for
// each state and byte, a transition (next >= 0), a final entry or illegal.
struct StateModel {
    // The defaults describe a byte that a state line does not list: no transition, and illegal. A
    // final entry that is valid has next at -1 and illegal false.
    struct Entry {
        int next = -1;  // transition target, or -1
        bool illegal = true;
    };
    // The index is the state number, given by the order of the state lines in the source.
    std::vector<std::array<Entry, 256>> rows;
    // The constructor stores only sequences written with at least four hex digits. The random test
    // relies on that, because it takes a remainder by size() - 1 to choose where to cut.
    std::vector<Bytes> multiByte;  // mapped sequences of two or more bytes

    // Reads state lines until a line that starts with "mappings" and mapping lines after it. A
    // file that cannot be opened gives no lines and leaves both vectors empty, so the caller has
    // to check them.
    explicit StateModel(const std::string &path) {
        std::ifstream in(path);
        bool mappings = false;
        for (std::string line; std::getline(in, line);) {
            // Cuts off a # comment. Without one, find returns npos and substr keeps the whole
            // line.
            std::istringstream words(line.substr(0, line.find('#')));
            std::vector<std::string> w;
            for (std::string t; words >> t;) w.push_back(t);
            if (w.empty()) continue;
            if (w[0] == "mappings") mappings = true;
            if (mappings) {
                // Takes the second word of a "U+..." line as the byte sequence. Fewer than four
                // digits means a single byte, which cannot be cut and is left out.
                if (w.size() >= 2 && w[0].compare(0, 2, "U+") == 0 && w[1].size() >= 4)
                    multiByte.push_back(unhex(w[1].c_str()));
                // For a line whose first word is @ followed by hex digits, only that first
                // sequence is kept. The minimum length of 5 is the @ and two bytes.
                if (w[0][0] == '@' && w[0].size() >= 5)
                    multiByte.push_back(unhex(w[0].c_str() + 1));
                continue;
            }
            if (w[0] != "state") continue;
            std::array<Entry, 256> row;
            for (size_t i = 1; i < w.size(); ++i) {
                std::string e = w[i], action;
                // Parts are stripped from the right: first the action after the slash, then the
                // target after the arrow, so that only the byte or byte range remains for the two
                // bounds.
                size_t slash = e.find('/');
                if (slash != std::string::npos) {
                    action = e.substr(slash + 1);
                    e = e.substr(0, slash);
                }
                int next = -1;
                size_t arrow = e.find("->");
                if (arrow != std::string::npos) {
                    next = std::stoi(e.substr(arrow + 2));
                    e = e.substr(0, arrow);
                }
                int lo = std::stoi(e.substr(0, 2), nullptr, 16);
                // The second bound is read at index 4, after two digits and a two-character
                // separator: 81..9f gives lo 81 and hi 9f. An entry of just two digits covers that
                // one byte.
                int hi = e.size() > 2 ? std::stoi(e.substr(4, 2), nullptr, 16) : lo;
                for (int b = lo; b <= hi; ++b) {
                    // For 81..9f->1 the bytes 81 to 9f lead to state 1. An entry with an action
                    // ends the sequence whatever its target, so walk() does not continue through
                    // it. A later entry on the same line overrides an earlier one for the same
                    // byte.
                    row[b].next = action.empty() ? next : -1;  // "->N/action" is final
                    row[b].illegal = action == "illegal";
                }
            }
            rows.push_back(row);
        }
    }
    // The state after the bytes from state 0, or -1 when they are not a prefix.
    int walk(const Bytes &prefix) const {
        // An empty prefix gives state 0. Otherwise each byte must have a transition; a final or
        // illegal entry gives -1, so the result is the state that waits for the next byte of an
        // unfinished sequence.
        int state = 0;
        for (unsigned char b : prefix) {
            if (state < 0 || rows[state][b].next < 0) return -1;
            state = rows[state][b].next;
        }
        return state;
    }
};

// Random text of valid characters, ASCII bytes and cut-off multi-byte
// sequences, each cut followed by an ASCII byte that cannot continue it:
// every such ASCII byte comes out at its own offset, as it does alone.
TEST(MBCSIllegalInput, AsciiAfterAnIllegalSequenceIsKept) {
    // The source field chooses the folder of the .map file that the model is read from; the
    // converter itself is opened by name through openAny. The model thus comes from the table's
    // source text and not from the converter under test.
    struct Table {
        const char *name, *source;
    };
    const std::string data = ZYL_TEST_SOURCE_DIR "/tests/conversion/data/";
    const std::string charsets = ZYL_TEST_SOURCE_DIR "/datapkg/charsets/generated/";
    const Table tables[] = {
        {"zyltest-3byte", "data"}, {"zyltest-4byte", "data"},     {"zyltest-euc3", "data"},
        {"zyltest-euc4", "data"},  {"zyltest-mbcs-sub1", "data"}, {"zyltest-gb18030", "data"},
        {"Shift_JIS", "charsets"}, {"EUC-JP", "charsets"},        {"EUC-KR", "charsets"},
        {"EUC-TW", "charsets"},    {"GBK", "charsets"},           {"gb18030", "charsets"},
        {"Big5", "charsets"},      {"windows-949", "charsets"},
    };
    std::mt19937 rng(515);
    for (const Table &table : tables) {
        SCOPED_TRACE(table.name);
        StateModel model((std::string(table.source) == "data" ? data : charsets) + table.name +
                         ".map");
        // An unreadable source file shows up here as an empty model. Both checks must come before
        // the loop, which takes a remainder by multiByte.size() and indexes rows.
        ASSERT_FALSE(model.rows.empty());
        ASSERT_FALSE(model.multiByte.empty());
        Cnv cnv = openAny(table.name);
        ASSERT_NE(cnv, nullptr);
        for (int round = 0; round < 200; ++round) {
            Bytes input;
            std::vector<size_t> kept;  // positions of the ASCII bytes after a cut
            for (int piece = 0; piece < 12; ++piece) {
                const Bytes &seq = model.multiByte[rng() % model.multiByte.size()];
                // Each of the 12 pieces is, with equal chance, a whole character, a printable
                // ASCII byte from 20 to 7e, or a cut-off sequence followed by an ASCII byte.
                switch (rng() % 3) {
                case 0: input += seq; break;
                case 1: input += (char)(0x20 + rng() % 0x5f); break;
                default: {
                    // The cut keeps between 1 and size() - 1 bytes, so at least one byte is there
                    // and at least one is missing. A four-byte sequence is cut after 1, 2 or 3
                    // bytes.
                    Bytes cut = seq.substr(0, 1 + rng() % (seq.size() - 1));
                    int state = model.walk(cut);
                    // Looks for an ASCII byte that the model calls illegal in the state after the
                    // cut. Some states accept many ASCII bytes as trail bytes, so after 32 misses
                    // the piece is left out. A cut that walk() rejects adds nothing either.
                    for (int tries = 0; state >= 0 && tries < 32; ++tries) {
                        char x = (char)(0x20 + rng() % 0x5f);
                        if (model.rows[state][(uint8_t)x].illegal) {
                            // The position is computed before the cut is appended: with 10 bytes
                            // of input and a two-byte cut, the ASCII byte will stand at index 12.
                            kept.push_back(input.size() + cut.size());
                            input += cut;
                            input += x;
                            break;
                        }
                    }
                }
                }
            }
            UChar out[512];
            int32_t offsets[512];
            UChar *t = out;
            const char *s = input.data();
            UErrorCode status = U_ZERO_ERROR;
            ucnv_resetToUnicode(cnv.get());
            ucnv_toUnicode(cnv.get(), &t, out + 512, &s, s + input.size(), offsets, true, &status);
            ASSERT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
            for (size_t at : kept) {
                // The byte counts as kept if some output unit carries exactly its source position.
                // If it had been swallowed by the illegal sequence, its index would be missing
                // from the offsets.
                const int32_t *o = std::find(offsets, offsets + (t - out), int32_t(at));
                ASSERT_NE(o, offsets + (t - out))
                    << "the byte at " << at << " of " << hex(input) << " is gone";
                UErrorCode alone = U_ZERO_ERROR;
                ucnv_resetToUnicode(cnv.get());
                // The unit is compared with what the table gives for that byte alone, not with the
                // ASCII value, because a table can map such a byte elsewhere: orv-943_P130-1999
                // reads 5c as the yen sign.
                EXPECT_EQ(U16(1, out[o - offsets]), toU(cnv.get(), input.substr(at, 1), &alone))
                    << hex(input);
            }
        }
    }
}

TEST(MBCSConversion, OffsetsPointAtTheSourceCharacters) {
    Cnv cnv = mustOpen("zyltest-siso");
    ASSERT_NE(cnv, nullptr);
    const U16 text = u"A\u4e00B\u4e01";
    char bytes[32];
    int32_t offsets[32];
    char *t = bytes;
    const UChar *s = text.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(cnv.get(), &t, bytes + 32, &s, s + text.size(), offsets, true, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    // The bytes group as c1, then 0e4c41, then 0fc2, then 0e4c42 and a closing 0f. A shift byte
    // takes the offset of the character that required it, and the closing 0f that of the last
    // character, which gives the offsets 0, 1 three times, 2 twice and 3 four times.
    EXPECT_EQ(hex(Bytes(bytes, t)), "c10e4c410fc20e4c420f");
    EXPECT_EQ(std::vector<int32_t>(offsets, offsets + (t - bytes)),
              (std::vector<int32_t>{0, 1, 1, 1, 2, 2, 3, 3, 3, 3}));
    UChar units[32];
    UChar *u = units;
    const char *b = bytes;
    const char *bl = t;
    ucnv_toUnicode(cnv.get(), &u, units + 32, &b, bl, offsets, true, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(U16(units, u), text);
    // In the other direction an offset points at the character's own first byte and not at the
    // shift before it: c1 at 0, 4c at 2, c2 at 5 and 4c at 7.
    EXPECT_EQ(std::vector<int32_t>(offsets, offsets + (u - units)),
              (std::vector<int32_t>{0, 2, 5, 7}));
}

TEST(MBCSConversion, GetNextUChar) {
    Cnv cnv = mustOpen("orv-943_P130-1999");
    ASSERT_NE(cnv, nullptr);
    Bytes bytes = unhex("5c889fa1");
    const char *s = bytes.data();
    const char *sl = s + bytes.size();
    std::vector<UChar32> got;
    UErrorCode status = U_ZERO_ERROR;
    // The input mixes lengths: 5c, the pair 889f and the single byte a1 must give three code
    // points, with s moved by one, two and one bytes. The extra call after the loop checks that an
    // exhausted source is an error and not a character.
    while (s < sl && U_SUCCESS(status)) {
        got.push_back(ucnv_getNextUChar(cnv.get(), &s, sl, &status));
    }
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(got, (std::vector<UChar32>{0xa5, 0x4e00, 0xff61}));
    ucnv_getNextUChar(cnv.get(), &s, sl, &status);
    EXPECT_EQ(status, U_INDEX_OUTOFBOUNDS_ERROR);
}

// The direct paths of ucnv_convertEx between a table and UTF-8, both ways,
// equal the conversion through UTF-16: text long enough for their runs, with
// what they hand to the pivot (unassigned and extension mappings,
// fallbacks, supplementary code points, characters that straddle the end of
// the source or of the target) in between; source chunks and target sizes
// from one unit up.
TEST(MBCSConversion, DirectUTF8PathsEqualThePivotPath) {
    const struct {
        const char *table;
        U16 text;
    } kTexts[] = {
        {"zyltest-sbcs", u"plain ASCII and \u20ac\u00e9 \u00e5\u4e00 x\U00010000y"},
        {"zyltest-ebcdic,swaplfnl", u"ab\nc\u0085d\u00ff"},
        {"orv-943_P130-1999", u"a\u00a5\u4e00\uff61\ue000~\u0800\U0001f600z"},
        {"zyltest-ext", u"c\u030c\u4e20\u4e21\u00e9\u304b\u309a!\U0001f600"},
        {"zyltest-mbcs-sub1", u"\u4e01\u00e9\ue000\u00fc\u4e00"},
        {"zyltest-3byte", u"A\u4e01\u3401\U00020000B\u4e00"},
        {"zyltest-4byte", u"\u4e04\u0081\U00010001\u00a5\ue5e5"},
        {"zyltest-euc3", u"\u3000\uff62\u02d8a"},
        {"zyltest-euc4", u"\u3000\u4e43\u02d8a"},
        {"zyltest-gb18030", u"\u0452\U00010000\u0080\u00a5\u4e05"},
        {"EUC-JP", u"\u65e5\u672c\u8a9e\uff61 text \u00a5\u203e\u4e28"},
        {"EUC-TW", u"\u4e00\u4e59 CNS \u4e28\u4e36"},
        {"Shift_JIS", u"\u65e5\u672c\u8a9e\uff61 text \u00a5\u203e"},
        {"gb18030", u"\u4e2d\u6587 \u0452\U00010000\u00e9"},
        {"Big5-HKSCS", u"\u4e2d\u6587 \u00ca\u0304\U00020000"},
        {"windows-1252", u"caf\u00e9 \u20ac 5"},
    };
    std::mt19937 rng(1208);
    UErrorCode status = U_ZERO_ERROR;
    Cnv utf8(ucnv_open("UTF-8", &status));
    for (const auto &k : kTexts) {
        SCOPED_TRACE(k.table);
        Cnv cnv = openAny(k.table);
        ASSERT_NE(cnv, nullptr);
        // The sample is repeated up to at least 3000 units, so each of its characters meets the
        // random source and target boundaries many times and at different positions.
        U16 text;
        while (text.size() < 3000) text += k.text;
        for (UBool fallback : {false, true}) {
            ucnv_setFallback(cnv.get(), fallback);
            status = U_ZERO_ERROR;
            ucnv_resetFromUnicode(cnv.get());
            // The two-step result is the reference, made under the same fallback setting as the
            // direct runs, since that setting changes which bytes come out.
            const Bytes bytes = fromU(cnv.get(), text, &status);
            ASSERT_EQ(status, U_ZERO_ERROR);
            ucnv_resetToUnicode(cnv.get());
            // The expected UTF-8 is derived from the bytes and not from the text. Characters that
            // the table lacks have become substitution bytes, and fallbacks do not lead back to
            // the original character, so the two can differ.
            const Bytes utf8OfBytes = utf8Of(toU(cnv.get(), bytes, &status));
            const Bytes utf8Text = utf8Of(text);
            for (int round = 0; round < 4; ++round) {
                // The first round passes the whole source with 64-byte targets. The others use
                // source chunks of 1 to 40 bytes and targets of 1 to 9 bytes, which can end in the
                // middle of a character on either side.
                size_t chunk = round == 0 ? SIZE_MAX : 1 + rng() % 40;
                size_t targetSize = round == 0 ? 64 : 1 + rng() % 9;
                Bytes from = convertExInPieces(cnv.get(), utf8.get(), utf8Text, chunk, targetSize);
                Bytes to = convertExInPieces(utf8.get(), cnv.get(), bytes, chunk, targetSize);
                EXPECT_EQ(firstDifference(from, bytes), "")
                    << "from UTF-8, chunk " << chunk << ", target " << targetSize;
                EXPECT_EQ(firstDifference(to, utf8OfBytes), "")
                    << "to UTF-8, chunk " << chunk << ", target " << targetSize;
            }
        }
    }
}

// The direct paths again, with each boundary value at each position of a
// short run and at each distance from the end of the source and of the
// target: fast paths are tested with inputs long enough to enter them and
// each boundary value at each position of the block. The reference is the
// conversion through UTF-16 in two steps, each with its own converter.
TEST(MBCSConversion, DirectUTF8PathsWithBoundaryValuesAtEveryPosition) {
    // With the direct paths of the Latin-1 and ASCII converters.
    const char *const tables[] = {"windows-1252", "zyltest-sbcs", "Shift_JIS", "EUC-JP",
                                  "gb18030",      "ISO-8859-1",   "US-ASCII"};
    // The last few values are ill-formed. No expected text is written down for them; the direct
    // path only has to agree with the two-step path about what is substituted and how many bytes
    // each error covers.
    const Bytes utf8Values[] = {
        "\x7f",              // last ASCII
        "\xc2\x80",          // first two-byte code point
        "\xdf\xbf",          // last two-byte code point
        "\xe0\xa0\x80",      // first three-byte code point
        "\xe1\x80\x80",      // U+1000, the first of the lead bytes E1..EC
        "\xec\xbf\xbf",      // U+CFFF, the last of them
        "\xed\x9f\xbf",      // before the surrogates
        "\xee\x80\x80",      // after them
        "\xef\xbf\xbf",      // last BMP code point
        "\xf0\x90\x80\x80",  // first supplementary code point
        "\xe4\xb8\x80",      // U+4E00
        "\xe3\x80\x80",      // U+3000
        "\xc3\xa9",          // U+00E9
        "\xc4\x80",          // U+0100, after Latin-1
        "\xe2\x82\xac",      // U+20AC
        "\xc0\x80",          // overlong
        "\xed\xa0\x80",      // a surrogate
        "\xe1\x80",          // cut three-byte sequences: U+1000 and U+4E00
        "\xe4\xb8",
        "\x80",  // lone trail byte
    };
    UErrorCode status = U_ZERO_ERROR;
    Cnv utf8(ucnv_open("UTF-8", &status));
    // The reference conversions have their own converters, utf8Alone and alone, so state left by
    // the direct path cannot change the result it is compared with.
    Cnv utf8Alone(ucnv_open("UTF-8", &status));
    for (const char *table : tables) {
        SCOPED_TRACE(table);
        Cnv cnv = openAny(table);
        Cnv alone = openAny(table);
        ASSERT_NE(cnv, nullptr);
        for (const Bytes &value : utf8Values) {
            // Every value is placed with 0 to 9 letters before it and 0 to 9 after it, 100 inputs
            // in all. With before 2 and after 1 the input is "aa", the value and "a".
            for (size_t before = 0; before <= 9; ++before) {
                for (size_t after = 0; after <= 9; ++after) {
                    const Bytes in = Bytes(before, 'a') + value + Bytes(after, 'a');
                    ucnv_resetToUnicode(utf8Alone.get());
                    ucnv_resetFromUnicode(alone.get());
                    status = U_ZERO_ERROR;
                    const U16 units = toU(utf8Alone.get(), in, &status);
                    const Bytes bytes = fromU(alone.get(), units, &status);
                    ASSERT_TRUE(U_SUCCESS(status));
                    ucnv_resetToUnicode(alone.get());
                    const Bytes back = utf8Of(toU(alone.get(), bytes, &status));
                    // 64 takes the short result in one target, while 3 and 1 can stop within a
                    // character, so its remaining bytes have to be held over for the next call.
                    for (size_t targetSize : {size_t(64), size_t(3), size_t(1)}) {
                        EXPECT_EQ(firstDifference(convertExInPieces(cnv.get(), utf8.get(), in,
                                                                    SIZE_MAX, targetSize),
                                                  bytes),
                                  "")
                            << "from UTF-8: " << before << "+" << after << ", target "
                            << targetSize;
                        EXPECT_EQ(firstDifference(convertExInPieces(utf8.get(), cnv.get(), bytes,
                                                                    SIZE_MAX, targetSize),
                                                  back),
                                  "")
                            << "to UTF-8: " << before << "+" << after << ", target " << targetSize;
                    }
                    // Leaves the test after the first input that fails. The loops cover 7 tables,
                    // 20 values and 100 placements, or 14000 inputs, and one broken path could
                    // otherwise print thousands of messages.
                    if (HasFailure()) {
                        ADD_FAILURE() << "value of " << value.size() << " bytes";
                        return;
                    }
                }
            }
        }
    }
}

TEST(MBCSConversion, UnpairedSurrogatesAreIllegal) {
    Cnv cnv = mustOpen("zyltest-ext");
    ASSERT_NE(cnv, nullptr);
    // One text ends with a trail surrogate that has no lead before it, the other has a lead
    // surrogate followed by b. The second literal is split because b is a hex digit and would
    // otherwise join the escape.
    for (const U16 &text : {U16(u"a\xdc00"), U16(u"a\xd800"
                                                 u"b")}) {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(cnv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
        fromU(cnv.get(), text, &status);
        EXPECT_EQ(status, U_ILLEGAL_CHAR_FOUND);
        // Drops the state left by the error, so that the second text starts on a clean converter.
        ucnv_reset(cnv.get());
    }
}

TEST(MBCSSubstitution, SubChar1AndIllegalInput) {
    // The choice between the one-byte and the full substitution depends on the character and the
    // table. In the SI/SO row the substitute is double-byte, so 0e precedes fefe and 0f comes
    // before c1 for the A that follows.
    const struct {
        const char *table;
        U16 text;
        const char *bytes;
        const char *why;
    } kSubs[] = {
        {"zyltest-mbcs-sub1", u"\u00e9", "1a", "Latin-1 code point: subChar1"},
        {"zyltest-mbcs-sub1", u"\u4e00", "fefe", "ideograph: the full substitution bytes"},
        {"zyltest-ext", u"\u00e9\u00ea", "1a1a", "extension marks ask for subChar1"},
        {"zyltest-ext", u"\u00eb", "fefe", "no mark: the full substitution bytes"},
        {"zyltest-siso", u"\u00e9A", "0efefe0fc1", "SI/SO substitution shifts"},
    };
    for (const auto &c : kSubs) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.why);
        Cnv cnv = mustOpen(c.table);
        ASSERT_NE(cnv, nullptr);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(hex(fromU(cnv.get(), c.text, &status)), c.bytes);
        EXPECT_EQ(status, U_ZERO_ERROR);
    }
    // The input below reads as 41, ff, 42, 81ff, 81 and 20. After the last 81 the space is not
    // part of the error and is converted as usual.
    Cnv cnv = mustOpen("zyltest-mbcs-sub1");
    ASSERT_NE(cnv, nullptr);
    UErrorCode status = U_ZERO_ERROR;
    // one illegal byte -> U+001A, an illegal two-byte sequence -> U+FFFD; a
    // lead byte before a space is one illegal byte
    EXPECT_EQ(toU(cnv.get(), unhex("41ff4281ff8120"), &status), u"A\x1a"
                                                                u"B\xfffd\x1a ");
    EXPECT_EQ(status, U_ZERO_ERROR);
}

TEST(MBCSOptions, SwapLFNL) {
    // The option exchanges the mappings of 15 and 25. In the plain table 25 is the line feed and
    // 15 is U+0085; with the option it is the other way round, in both directions.
    Cnv ebcdic = mustOpen("zyltest-ebcdic,swaplfnl");
    ASSERT_NE(ebcdic, nullptr);
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_STREQ(ucnv_getName(ebcdic.get(), &status), "zyltest-ebcdic,swaplfnl");
    EXPECT_EQ(toU(ebcdic.get(), unhex("2515c1"), &status), u"\u0085\nA");
    EXPECT_EQ(hex(fromU(ebcdic.get(), u"\n\u0085A", &status)), "1525c1");
    EXPECT_EQ(status, U_ZERO_ERROR);
    Cnv plain = mustOpen("zyltest-ebcdic");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(toU(plain.get(), unhex("2515"), &status), u"\n\u0085");
    Cnv ascii = mustOpen("zyltest-sbcs,swaplfnl");
    ASSERT_NE(ascii, nullptr);
    // For this table the option has no effect: the reported name comes back without it, and 0a and
    // 25 keep their usual meanings as line feed and percent sign.
    EXPECT_STREQ(ucnv_getName(ascii.get(), &status), "zyltest-sbcs");
    EXPECT_EQ(toU(ascii.get(), unhex("0a25"), &status), u"\n\x25");
    EXPECT_EQ(status, U_ZERO_ERROR);
}

TEST(MBCSQueries, KindSizesStartersAndNames) {
    const struct {
        const char *table;
        UConverterType type;
        // The maximum for zyltest-siso is 3 although its characters take one or two bytes; a
        // double-byte character with its shift, such as 0e4c41, needs that many. The DBCS-only
        // tables report 2 for both sizes because single bytes are not characters there.
        int8_t minSize, maxSize;
        int32_t ccsid;
        UBool ambiguous;
    } kKinds[] = {
        {"zyltest-sbcs", UCNV_SBCS, 1, 1, 0, false},
        {"zyltest-ebcdic", UCNV_SBCS, 1, 1, 37, false},
        {"orv-943_P130-1999", UCNV_MBCS, 1, 2, 943, true},
        {"zyltest-siso", UCNV_EBCDIC_STATEFUL, 1, 3, 930, false},
        {"zyltest-siso-dbcs", UCNV_DBCS, 2, 2, 0, false},
        {"zyltest-sjis-dbcs", UCNV_DBCS, 2, 2, 0, false},
        {"zyltest-euc4", UCNV_MBCS, 1, 4, 0, false},
        {"zyltest-ext", UCNV_MBCS, 1, 4, 0, false},
    };
    for (const auto &k : kKinds) {
        SCOPED_TRACE(k.table);
        Cnv cnv = mustOpen(k.table);
        ASSERT_NE(cnv, nullptr);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(ucnv_getType(cnv.get()), k.type);
        EXPECT_EQ(ucnv_getMinCharSize(cnv.get()), k.minSize);
        EXPECT_EQ(ucnv_getMaxCharSize(cnv.get()), k.maxSize);
        EXPECT_EQ(ucnv_getCCSID(cnv.get(), &status), k.ccsid);
        EXPECT_EQ(ucnv_getPlatform(cnv.get(), &status), UCNV_ORV);
        EXPECT_EQ(ucnv_isAmbiguous(cnv.get()), k.ambiguous);
        EXPECT_EQ(status, U_ZERO_ERROR);
    }
    Cnv sjis = mustOpen("orv-943_P130-1999");
    ASSERT_NE(sjis, nullptr);
    UBool starters[256];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_getStarters(sjis.get(), starters, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    for (int b = 0; b < 256; ++b) {
        // The starters are the lead bytes 81 to 9f and e0 to fc. Bytes between these ranges, such
        // as a1, are complete katakana characters and must not be flagged.
        EXPECT_EQ(starters[b] != 0, (0x81 <= b && b <= 0x9f) || (0xe0 <= b && b <= 0xfc)) << b;
    }
    // The table is ambiguous because its byte 5c is the yen sign. The call replaces U+00A5 with a
    // backslash in the caller's buffer, one unit for one, so the length stays 3.
    U16 path = u"a\u00a5b";
    ucnv_fixFileSeparator(sjis.get(), &path[0], (int32_t)(path.size()));
    EXPECT_EQ(path, u"a\\b");
}

TEST(MBCSQueries, UnicodeSets) {
    const struct {
        const char *table;
        UConverterUnicodeSet which;
        // Sample members and non-members, not the whole set. For zyltest-sbcs, U+00E5 has only a
        // from-Unicode fallback and so appears just in the set with fallbacks, while U+00C5, which
        // is reached only from byte 83, is in neither.
        std::vector<UChar32> in, out;
        std::vector<U16> strings;
    } kSets[] = {
        {"zyltest-sbcs", UCNV_ROUNDTRIP_SET, {0x41, 0x20ac, 0xfc}, {0xe5, 0xc5, 0x100}, {}},
        {"zyltest-sbcs", UCNV_ROUNDTRIP_AND_FALLBACK_SET, {0xe5}, {0xc5}, {}},
        {"zyltest-ext",
         UCNV_ROUNDTRIP_SET,
         {0x4e00, 0x1f600, 0x4e20, 0x63},
         {0x2026, 0xe9},
         {u"c\u030c", u"\u304b\u309a", u"\u4e22\u4e23"}},
        {"zyltest-ext", UCNV_ROUNDTRIP_AND_FALLBACK_SET, {0x2026}, {0xe9}, {}},
        {"zyltest-mbcs-sub1", UCNV_ROUNDTRIP_AND_FALLBACK_SET, {0xe000, 0xfc}, {0xe4}, {}},
        {"zyltest-gb18030", UCNV_ROUNDTRIP_SET, {0, 0x452, 0xffff, 0x10ffff}, {0xd800}, {}},
        {"zyltest-siso-dbcs", UCNV_ROUNDTRIP_SET, {0x3000, 0x4e80}, {0x41, 0x20}, {}},
        {"zyltest-sjis-dbcs", UCNV_ROUNDTRIP_SET, {0x4e00, 0x9000, 0x5c}, {0x41, 0xff61}, {}},
        {"zyltest-small", UCNV_ROUNDTRIP_SET, {0x4e00, 0x4e13, 0x61}, {0x4e80}, {}},
        {"zyltest-siso", UCNV_ROUNDTRIP_SET, {0x41, 0x4e00}, {0x4e80}, {u"D\u0300"}},
    };
    for (const auto &k : kSets) {
        SCOPED_TRACE(k.table);
        Cnv cnv = mustOpen(k.table);
        ASSERT_NE(cnv, nullptr);
        USet *set = uset_openEmpty();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getUnicodeSet(cnv.get(), set, k.which, &status);
        EXPECT_EQ(status, U_ZERO_ERROR);
        // The invalid calls come after the good one and before the membership checks. The second
        // one is given the filled set, so if a rejected call emptied it, the checks below would
        // fail.
        UErrorCode bad = U_ZERO_ERROR;
        ucnv_getUnicodeSet(cnv.get(), nullptr, k.which, &bad);
        EXPECT_EQ(bad, U_ILLEGAL_ARGUMENT_ERROR);
        bad = U_ZERO_ERROR;
        ucnv_getUnicodeSet(cnv.get(), set, UCNV_SET_COUNT, &bad);
        EXPECT_EQ(bad, U_ILLEGAL_ARGUMENT_ERROR);
        for (UChar32 c : k.in) {
            EXPECT_TRUE(uset_contains(set, c)) << std::hex << c;
        }
        for (UChar32 c : k.out) {
            EXPECT_FALSE(uset_contains(set, c)) << std::hex << c;
        }
        for (const U16 &s : k.strings) {
            EXPECT_TRUE(uset_containsString(set, s.data(), (int32_t)(s.size())));
        }
        // Closed by hand; the checks above are EXPECT_ macros, which do not return, so every round
        // gets here.
        uset_close(set);
    }
}

// ---- files: the shared-data cache and malformed tables ----

Bytes readFile(const std::string &path) {
    // Opened as binary so that no byte is translated. A file that cannot be read yields an empty
    // string and no error, and the callers notice it later.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string &path, const Bytes &data) {
    // Truncates, so nothing of a longer older file stays behind the new data. The stream is closed
    // on return, and the converter library can open the file right away.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string makeTempDir() {
    // mkdtemp overwrites the X characters in place, so the pattern must be a writable array and
    // not a pointer to a literal. The empty string stands for failure and is what the TempPackage
    // constructor tests.
    char pattern[] = "/tmp/zyl-mbcs-XXXXXX";
    const char *dir = mkdtemp(pattern);
    return dir != nullptr ? dir : "";
}

// A fresh folder under /tmp (root()) holding the package folder path(); the
// files written through it and both folders go with it, also when an
// assertion ends the test early.
class TempPackage {
public:
    // Each step depends on the one before. If the package folder cannot be made, path_ is cleared
    // so that ok() is false, but root_ is kept and the destructor still removes it.
    explicit TempPackage(const char *package) : root_(makeTempDir()) {
        if (!root_.empty()) {
            path_ = root_ + "/" + package;
            if (mkdir(path_.c_str(), 0700) != 0) {
                path_.clear();
            }
        }
    }
    // Files go first, then the package folder, then the root, because rmdir removes only empty
    // folders. A file already deleted through remove() stays in the list, and the second unlink
    // simply fails.
    ~TempPackage() {
        for (const std::string &file : files_) {
            unlink(file.c_str());
        }
        if (!path_.empty()) {
            rmdir(path_.c_str());
        }
        if (!root_.empty()) {
            rmdir(root_.c_str());
        }
    }
    bool ok() const { return !path_.empty(); }
    const std::string &root() const { return root_; }
    const std::string &path() const { return path_; }
    // Writes name into the package folder.
    void write(const std::string &name, const Bytes &data) {
        std::string file = path_ + "/" + name;
        writeFile(file, data);
        // Recorded so that the destructor can find it. A file put into the folder by other means
        // would not be listed and would keep both folders in place.
        files_.push_back(file);
    }
    void remove(const std::string &name) { unlink((path_ + "/" + name).c_str()); }

private:
    std::string root_, path_;
    std::vector<std::string> files_;
};

TEST(MBCSCache, ReferenceCountsAndFlush) {
    // The folder carries the name under which ucnv_open looks for the library's own tables below
    // the data directory. That lets the test table be opened by its plain name and go through the
    // shared cache.
    TempPackage pkg("zyldt41l");
    ASSERT_TRUE(pkg.ok());
    pkg.write("zyltest-sbcs.cnv", readFile(std::string(ZYL_TEST_CNV_DIR) + "/zyltest-sbcs.cnv"));
    std::string savedDir = u_getDataDirectory();
    u_setDataDirectory(pkg.root().c_str());
    // Releases unused tables left by earlier tests, so the numbers returned below count only what
    // this test has opened.
    ucnv_flushCache();

    UErrorCode status = U_ZERO_ERROR;
    UConverter *a = ucnv_open("zyltest-sbcs", &status);
    UConverter *b = ucnv_open("zyltest-sbcs", &status);
    ASSERT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
    char buffer[1024];
    int32_t size = sizeof(buffer);
    // The first clone is offered a 1024-byte buffer; the second is told it has a single byte and
    // must be allocated. Such an allocation may be reported as a warning, so the check that
    // follows accepts any success code.
    UConverter *c = ucnv_safeClone(a, buffer, &size, &status);
    int32_t tooSmall = 1;
    UConverter *d = ucnv_safeClone(b, nullptr, &tooSmall, &status);  // allocated on the heap
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    EXPECT_EQ(ucnv_flushCache(), 0) << "four users of one table";
    ucnv_close(a);
    ucnv_close(b);
    ucnv_close(c);
    // Three of the four users are closed, and one reference is enough to keep the table. The
    // conversion below shows that the clone still works after the converter it was copied from is
    // closed.
    EXPECT_EQ(ucnv_flushCache(), 0) << "the heap clone still uses it";
    UErrorCode s2 = U_ZERO_ERROR;
    EXPECT_EQ(toU(d, "A\x80", &s2), u"A\u20ac");
    ucnv_close(d);
    // The flush returns how many tables it freed: one now that the last user is gone, and none on
    // the second call because the cache no longer holds it.
    EXPECT_EQ(ucnv_flushCache(), 1) << "unused now: freed";
    EXPECT_EQ(ucnv_flushCache(), 0);

    u_setDataDirectory(savedDir.c_str());
}

// Offsets in a .cnv file: data header, 100 bytes of static data, then the
// table header.
struct Item {
    Bytes bytes;
    size_t header;  // start of the table header
    // Reads 32-bit word i of the table header in the machine's byte order. memcpy avoids an
    // unaligned access, since bytes.data() + header need not be a multiple of 4.
    uint32_t word(size_t i) const {
        uint32_t v;
        memcpy(&v, bytes.data() + header + 4 * i, 4);
        return v;
    }
    void setWord(size_t i, uint32_t v) { memcpy(&bytes[header + 4 * i], &v, 4); }
};

Item loadItem(const char *name) {
    Item item;
    item.bytes = readFile(std::string(ZYL_TEST_CNV_DIR) + "/" + name + ".cnv");
    // The first two bytes of the file give the size of the data header. If the file is missing or
    // shorter than that, the size stays 0 and header becomes 100; the size checks in the tests
    // then stop before anything is read there.
    uint16_t headerSize = 0;
    if (item.bytes.size() >= 2) {
        memcpy(&headerSize, item.bytes.data(), 2);
    }
    item.header = headerSize + 100;
    return item;
}

TEST(MBCSLoad, MalformedTablesAreRejected) {
    TempPackage pkg("bad");  // loose files under root/bad/
    ASSERT_TRUE(pkg.ok());
    // Word 6 holds the output type in its low byte and the extension offset above it, so the
    // mutations mask one part to keep the other. Resizing to header + 600 leaves 568 bytes after
    // the 32-byte header, or 142 of the 256 entries of state 0; resizing to header - 40 leaves 60
    // of the 100 static bytes.
    const struct {
        const char *table;
        // A plain function pointer; the lambdas capture nothing and so convert to it. Each one
        // changes an otherwise valid item in a single respect, so a rejection can be tied to that
        // change.
        void (*mutate)(Item &);
        const char *why;
    } kBad[] = {
        {"zyltest-sbcs", [](Item &i) { i.bytes[i.header] = 3; }, "header version 3"},
        {"zyltest-small", [](Item &i) { i.bytes[i.header + 1] = 2; }, "header 5.2"},
        {"zyltest-small", [](Item &i) { i.setWord(8, i.word(8) | 0x80); }, "unknown option"},
        {"zyltest-small", [](Item &i) { i.setWord(6, (i.word(6) & ~0xffu) | 0); },
         "small single-byte table"},
        {"zyltest-sbcs", [](Item &i) { i.setWord(6, (i.word(6) & ~0xffu) | 5); },
         "unknown output type"},
        {"orv-943_P130-1999",
         [](Item &i) {
             // The state table starts after the 32-byte header, with 256 entries of 4 bytes per
             // state. Lead byte 81 of state 0 is thus at 32 + 129 * 4 = 548 from the table header.
             size_t entry = i.header + 32 + 0x81 * 4;  // state 0, lead byte 81
             uint32_t e;
             memcpy(&e, &i.bytes[entry], 4);
             // Keeps the top bit and the low 24 bits and writes 9 into the seven bits between
             // them, which hold the next state. The table has fewer states than that, so the entry
             // points past the state table.
             e = (e & 0x80ffffffu) | (9u << 24);
             memcpy(&i.bytes[entry], &e, 4);
         },
         "next state past countStates"},
        {"orv-943_P130-1999", [](Item &i) { i.setWord(1, 200); }, "too many states"},
        {"orv-943_P130-1999", [](Item &i) { i.setWord(5, 0x7ffffff0u); },
         "result offset beyond the item"},
        {"orv-943_P130-1999", [](Item &i) { i.setWord(7, 0x7ffffff0u); },
         "result length beyond the item"},
        {"zyltest-ext", [](Item &i) { i.setWord(7, i.word(7) + 1); },
         "odd result length: the fast index behind the results at an odd offset (a fuzz finding)"},
        {"orv-943_P130-1999", [](Item &i) { i.bytes.resize(i.header + 600); },
         "truncated in the state table"},
        {"zyltest-ext", [](Item &i) { i.setWord(6, (i.word(6) & 0xff) | (0xffff00u)); },
         "extension data beyond the item"},
        {"zyltest-sbcs",
         [](Item &i) {
             // Word 4 is the offset of stage 1 from the table header. The first 64 entries, two
             // bytes each, are all set to fff0, so lookups for the lowest code points would lead
             // far outside the table.
             for (size_t k = 0; k < 0x40; ++k) {  // stage 1 entries far out
                 uint32_t offset = i.word(4);
                 uint16_t v = 0xfff0;
                 memcpy(&i.bytes[i.header + offset + 2 * k], &v, 2);
             }
         },
         "stage 1 pointing past the trie"},
        {"zyltest-sbcs", [](Item &i) { i.bytes.resize(i.header - 40); }, "truncated static data"},
    };
    for (const auto &bad : kBad) {
        SCOPED_TRACE(std::string(bad.table) + ": " + bad.why);
        // Loaded afresh for each case, so changes do not add up when a table is used more than
        // once.
        Item item = loadItem(bad.table);
        ASSERT_GT(item.bytes.size(), item.header + 64);
        bad.mutate(item);
        std::string name = std::string(bad.table) + ".cnv";
        pkg.write(name, item.bytes);
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_openPackage(pkg.path().c_str(), bad.table, &status);
        EXPECT_EQ(cnv, nullptr);
        // Either code counts as a rejection, since the damage may lie in the table itself or in
        // the data around it.
        EXPECT_TRUE(status == U_INVALID_TABLE_FORMAT || status == U_INVALID_FORMAT_ERROR)
            << u_errorName(status);
        ucnv_close(cnv);
        pkg.remove(name);
    }
    // An extension-only table whose base is itself extension-only.
    Item ext = loadItem("zyltest-siso-dbcs");
    pkg.write("zyltest-siso-dbcs.cnv", ext.bytes);
    // Starts as a copy of the extension-only table. Its static name, 60 bytes beginning 4 bytes
    // into the static data, is then changed to that of the base, so looking up the base finds
    // another table without data of its own.
    Item fakeBase = ext;
    memset(&fakeBase.bytes[fakeBase.header - 96], 0, 60);  // the static name
    strcpy(&fakeBase.bytes[fakeBase.header - 96], "zyltest-siso");
    pkg.write("zyltest-siso.cnv", fakeBase.bytes);
    UErrorCode nestedStatus = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_openPackage(pkg.path().c_str(), "zyltest-siso-dbcs", &nestedStatus), nullptr);
    EXPECT_EQ(nestedStatus, U_INVALID_TABLE_FILE) << u_errorName(nestedStatus);
    pkg.remove("zyltest-siso-dbcs.cnv");
    pkg.remove("zyltest-siso.cnv");

    // the unmodified bytes load from the same place
    Item good = loadItem("orv-943_P130-1999");
    // The control case: an unchanged table opens from the same folder, which shows that the
    // rejections above came from the altered bytes and not from the way the files are found.
    pkg.write("orv-943_P130-1999.cnv", good.bytes);
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_openPackage(pkg.path().c_str(), "orv-943_P130-1999", &status);
    EXPECT_NE(cnv, nullptr);
    EXPECT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
    ucnv_close(cnv);
}

// A small table of a type without a fast index (three bytes here) whose
// header claims one anyway: nothing stands behind the results, so the claim
// is ignored and the table converts as without it.
TEST(MBCSLoad, SmallTableOfATypeWithoutFastIndexIgnoresTheClaim) {
    TempPackage pkg("claim");
    ASSERT_TRUE(pkg.ok());
    Item item = loadItem("zyltest-small3");
    ASSERT_GT(item.bytes.size(), item.header + 64);
    // Checks that the table claims no fast index as built. Otherwise the next line would change an
    // existing value and would not test a false claim.
    ASSERT_EQ((uint8_t)(item.bytes[item.header + 2]), 0);
    item.bytes[item.header + 2] = (char)0xd7;
    // Gives a wrongly trusted index something to read. Without these bytes the read would leave
    // the item and might be refused by a size check; with them it would give wrong output, which
    // the comparisons below detect.
    item.bytes.append(4096, '\x55');  // what a misread index would find
    pkg.write("zyltest-small3.cnv", item.bytes);
    UErrorCode status = U_ZERO_ERROR;
    Cnv cnv(ucnv_openPackage(pkg.path().c_str(), "zyltest-small3", &status));
    ASSERT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
    U16 text = u"A\u4e01\u3401\U00020000B";
    Bytes bytes = unhex("418141813082fe39fe42");
    EXPECT_EQ(hex(fromU(cnv.get(), text, &status)), hex(bytes));
    EXPECT_EQ(toU(cnv.get(), bytes, &status), text);
    EXPECT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
}

// An extension-only table opened outside the cache still takes its base from
// the cache; threads doing that while others open and flush the cached tables
// must leave consistent reference counts (the base is freed once unused).
TEST(MBCSCache, UncachedExtensionTablesShareTheCachedBase) {
    TempPackage pkg("zyldt41l");
    ASSERT_TRUE(pkg.ok());
    for (const char *name : {"zyltest-siso", "zyltest-siso-dbcs"}) {
        // Both files are needed: the extension-only table names zyltest-siso as its base, and that
        // is looked up when the extension is opened.
        pkg.write(std::string(name) + ".cnv",
                  readFile(std::string(ZYL_TEST_CNV_DIR) + "/" + name + ".cnv"));
    }
    std::string savedDir = u_getDataDirectory();
    u_setDataDirectory(pkg.root().c_str());
    ucnv_flushCache();

    std::vector<std::thread> threads;
    // One counter per thread, and the vector is not resized while they run, so no two threads
    // touch the same element and no lock is needed. The counts are checked after the threads are
    // joined.
    std::vector<int> failures(4, 0);
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([i, &failures] {
            // Threads 0 and 2 open the extension-only table outside the cache, while 1 and 3 open
            // its base through the cache. Both kinds thus take and release references to the same
            // base table at the same time.
            for (int k = 0; k < 300; ++k) {
                UErrorCode status = U_ZERO_ERROR;
                UConverter *cnv = i % 2 == 0
                                      ? ucnv_openPackage(nullptr, "zyltest-siso-dbcs", &status)
                                      : ucnv_open("zyltest-siso", &status);
                if (U_FAILURE(status)) {
                    ++failures[i];
                    continue;
                }
                // Both inputs stand for U+4E00. The DBCS-only table takes the pair 4c41 directly
                // and treats shift bytes as illegal, while the SI/SO table needs 0e before the
                // pair and 0f after it.
                U16 out =
                    toU(cnv, i % 2 == 0 ? Bytes("\x4c\x41") : Bytes("\x0e\x4c\x41\x0f"), &status);
                if (U_FAILURE(status) || out != u"\u4e00") {
                    ++failures[i];
                }
                ucnv_close(cnv);
                // Flushes on rounds 0, 16 and so on up to 288, at most 19 times per thread. Each
                // comes after the thread's own close, so the base may be freed at a moment when
                // other threads are opening or closing it.
                if (k % 16 == 0) {
                    ucnv_flushCache();
                }
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(failures[i], 0) << "thread " << i;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter *ext = ucnv_openPackage(nullptr, "zyltest-siso-dbcs", &status);
    ASSERT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
    // The result is ignored, because the threads may have left an unused table in the cache. After
    // this flush only tables in use remain, so the next call must free nothing.
    ucnv_flushCache();
    EXPECT_EQ(ucnv_flushCache(), 0) << "the base is still in use";
    ucnv_close(ext);
    // Exactly one: the base goes once the extension-only table releases it, and that table was
    // never in the cache itself. A reference lost or leaked by the threads would show up as a
    // different number here or in the check before it.
    EXPECT_EQ(ucnv_flushCache(), 1) << "the base is unused now";

    u_setDataDirectory(savedDir.c_str());
}

}  // namespace
