// The converter framework, the streaming drivers, the callbacks and the
// Unicode converters, seen through the flat interface.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tests/conversion/conversion_test_support.h"
#include "tests/support/counting_heap.h"
#include "zyl/converter.h"
#include "zyl/lifecycle.h"
#include "zyl/string_functions.h"

namespace {

using Bytes = std::string;
using UString = std::u16string;

// The pointer refers to the string's own buffer, so the string must outlive its use and stay
// unmodified. c_str() also guarantees a closing NUL for callers that pass a length of -1.
const UChar *P(const UString &s) {
    return reinterpret_cast<const UChar *>(s.c_str());
}
// A literal picks this overload rather than the one above. No temporary string is built, so the
// pointer stays valid after the full expression, as in the tests that keep it in a variable.
const UChar *P(const char16_t *s) {
    return reinterpret_cast<const UChar *>(s);
}

std::string hex(const Bytes &b) {
    return zyltest::hexBytes(b, " ");
}
using zyltest::hexU;

// Owns one converter for the length of a scope and converts to the raw pointer, so it can be
// passed straight to the ucnv_ functions. The member is open to the tests: one of them closes the
// converter and stores a clone in its place, and the destructor then closes whatever is held at
// that time. Pass the object by reference or as the pointer, since a copy would close the same
// converter a second time.
struct Cnv {
    UConverter *cnv;
    explicit Cnv(const char *name) {
        UErrorCode status = U_ZERO_ERROR;
        cnv = ucnv_open(name, &status);
        // Compares with U_ZERO_ERROR instead of testing for success, so an open that only gives a
        // warning is reported too.
        EXPECT_EQ(U_ZERO_ERROR, status) << name;
    }
    ~Cnv() { ucnv_close(cnv); }
    operator UConverter *() const { return cnv; }
};

// The result of a conversion run: output, offsets (relative to the whole
// input; -1 where unknown) and the final status.
template <typename Out>
struct Run {
    Out out;
    // Runs parallel to out: entry i belongs to output unit i, so a character that yields several
    // units has several entries.
    std::vector<int32_t> offsets;
    UErrorCode status = U_ZERO_ERROR;
};
using ToURun = Run<UString>;
using FromURun = Run<Bytes>;

// Converts in with convert (ucnv_toUnicode or ucnv_fromUnicode), chunk units
// per call (0: all at once), into a target of targetSize units per call;
// stops at the first failure other than overflow.
template <typename Out, typename In, typename OutUnit, typename InUnit>
Run<Out> convertInChunks(UConverter *cnv, const In &in, size_t chunk, size_t targetSize,
                         void (*convert)(UConverter *, OutUnit **, const OutUnit *, const InUnit **,
                                         const InUnit *, int32_t *, UBool, UErrorCode *)) {
    Run<Out> run;
    size_t pos = 0;
    // Zero becomes one more than the input length, so the first piece covers the whole input. This
    // also keeps chunk above zero for empty input, where the loop below runs once and makes a
    // single flushing call.
    if (chunk == 0) {
        chunk = in.size() + 1;
    }
    std::vector<OutUnit> target(targetSize);
    std::vector<int32_t> offsets(targetSize);
    const InUnit *base = reinterpret_cast<const InUnit *>(in.data());
    do {
        // Cuts the next piece without running past the input. With 10 units and a chunk of 3 the
        // pieces end at 3, 6, 9 and 10.
        size_t end = std::min(in.size(), pos + chunk);
        const InUnit *source = base + pos;
        const InUnit *limit = base + end;
        // Set only for the piece that reaches the end. Flushing earlier would make the converter
        // treat a character cut by the piece boundary as truncated instead of waiting for the
        // rest.
        UBool flush = end == in.size();
        // Repeats the call for the same piece until the target no longer overflows. source is
        // declared outside this loop and keeps its place, while the target pointer and the status
        // start afresh each time.
        for (;;) {
            OutUnit *t = target.data();
            // Remembered because the converter counts offsets from the source pointer of the
            // current call, and after an overflow that is no longer the start of the piece.
            const InUnit *callStart = source;
            UErrorCode status = U_ZERO_ERROR;
            convert(cnv, &t, target.data() + targetSize, &source, limit, offsets.data(), flush,
                    &status);
            for (OutUnit *p = target.data(); p < t; ++p) {
                run.out += (typename Out::value_type) * p;
                int32_t o = offsets[p - target.data()];
                // Moves a call's offset to a position in the whole input: offset 1 in a call that
                // started at unit 4 becomes 5. Negative offsets stay -1, since adding the start
                // would turn "unknown" into a position that looks real.
                run.offsets.push_back(o < 0 ? -1 : o + (int32_t)(callStart - base));
            }
            // The output of this call is already copied, so the whole target can be used again.
            // The repeat is needed even when the source is used up, because finished units may
            // still wait inside the converter.
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                continue;
            }
            // Keeps the output produced before the error, so a caller can look at both the partial
            // result and the code.
            if (U_FAILURE(status)) {
                run.status = status;
                return run;
            }
            break;
        }
        pos = end;
    } while (pos < in.size());
    return run;
}

// Resets first because callers run one converter several times, and a run that ended in an error
// or inside a character would otherwise leak its state into the next. Only the to-Unicode
// direction is reset.
ToURun toUnicode(UConverter *cnv, const Bytes &in, size_t chunk, size_t targetSize) {
    ucnv_resetToUnicode(cnv);
    return convertInChunks<UString>(cnv, in, chunk, targetSize, ucnv_toUnicode);
}

// Mirror of toUnicode. Besides clearing a pending lead surrogate, the reset makes converters that
// write a byte order mark write it again for this run.
FromURun fromUnicode(UConverter *cnv, const UString &in, size_t chunk, size_t targetSize) {
    ucnv_resetFromUnicode(cnv);
    return convertInChunks<Bytes>(cnv, in, chunk, targetSize, ucnv_fromUnicode);
}

// Offsets of a split run agree with the one-call run, or are -1 (the unit
// came out of an overflow buffer or its character began in an earlier call).
void expectCompatibleOffsets(const std::vector<int32_t> &whole, const std::vector<int32_t> &split,
                             const std::string &what) {
    // ASSERT leaves only this function, which is enough to keep the index below within both
    // vectors. The caller goes on with its next split.
    ASSERT_EQ(whole.size(), split.size()) << what;
    for (size_t i = 0; i < whole.size(); ++i) {
        // The allowance goes one way. Where the whole run itself has -1, as for the bytes of a
        // byte order mark, the split run must have -1 as well, because any other value fails the
        // comparison.
        if (split[i] != -1) {
            EXPECT_EQ(whole[i], split[i]) << what << " unit " << i;
        }
    }
}

// Converts input in one call, then in chunks of 1 to 3 units into targets of
// 64 and of 1 unit: the one-call run must give expected with its offsets and
// no error, and every split run the same output with compatible offsets.
// Returns the one-call run.
template <typename Out, typename In, typename Convert, typename Show>
Run<Out> expectEverySplitMatches(UConverter *cnv, const In &input, const Out &expected,
                                 const std::vector<int32_t> &expectedOffsets,
                                 const std::string &what, Convert convert, Show show) {
    // Chunk 0 passes the input in one call. The expected offsets are exact only for this run, so
    // the target of 64 units has to hold the full output without overflowing.
    Run<Out> whole = convert(cnv, input, 0, 64);
    EXPECT_EQ(U_ZERO_ERROR, whole.status) << what;
    EXPECT_EQ(show(expected), show(whole.out)) << what;
    EXPECT_EQ(expectedOffsets, whole.offsets) << what;
    // Small chunks cut multi-byte characters at different places. In a 10-byte input whose last
    // four bytes form one character, chunk 3 cuts at 3, 6 and 9, the last cut falling just before
    // the final trail byte; chunk 1 cuts between all of its bytes.
    for (size_t chunk = 1; chunk <= 3; ++chunk) {
        // The 1-unit target adds the opposite pressure: a character with more than one output unit
        // cannot be stored in one call and has to wait inside the converter.
        for (size_t targetSize : {size_t(64), size_t(1)}) {
            Run<Out> split = convert(cnv, input, chunk, targetSize);
            std::string how =
                what + " chunk " + std::to_string(chunk) + " target " + std::to_string(targetSize);
            EXPECT_EQ(U_ZERO_ERROR, split.status) << how;
            // Compared with the one-call output rather than with expected, so a wrong table row
            // shows up once and a difference caused by splitting shows up separately.
            EXPECT_EQ(show(whole.out), show(split.out)) << how;
            expectCompatibleOffsets(whole.offsets, split.offsets, how);
        }
    }
    return whole;
}

// ---- To Unicode: a table of inputs, valid and ill-formed ----

struct ToUCase {
    const char *converter;
    Bytes input;
    UString expected;  // with the default substitute callback
    // One input byte position for each UTF-16 unit of expected. Both halves of a surrogate pair
    // made from one sequence carry the position of its first byte, so a 4-byte character at byte 6
    // gives 6, 6.
    std::vector<int32_t> offsets;
    const char *why;
};

// Lengths are given explicitly because many inputs contain zero bytes, at which a plain C string
// would end. Literals are broken after an escape such as \xC3 when a hex digit follows, since
// "\xC3A" would be read as one longer escape. The CESU-8 pair has offsets 0 and 3, unlike the
// UTF-8 one, because each half comes from its own three bytes.
const ToUCase kToUCases[] = {
    {"UTF-8",
     Bytes("A\xC3\xA9\xE2\x82\xAC\xF0\x90\x80\x80", 10),
     u"A\u00E9\u20AC\U00010000",
     {0, 1, 3, 6, 6},
     "1- to 4-byte sequences"},
    {"UTF-8",
     Bytes("\xE0\x80\x80"
           "A",
           4),
     u"\uFFFDA",
     {0, 3},
     "overlong: one error for 3 bytes"},
    {"UTF-8", Bytes("\xED\xA0\x80", 3), u"\uFFFD", {0}, "a surrogate is illegal"},
    {"UTF-8",
     Bytes("\xC3"
           "A",
           2),
     u"\uFFFDA",
     {0, 1},
     "a non-trail ends the sequence early"},
    {"UTF-8",
     Bytes("\x80\xFF\xF8\x88\x80\x80\x80", 7),
     u"\uFFFD\uFFFD\uFFFD",
     {0, 1, 2},
     "lone trail, FF, 5-byte form"},
    {"UTF-8", Bytes("a\xE2\x82", 3), u"a\uFFFD", {0, 1}, "truncated at the end"},
    {"CESU-8",
     Bytes("\xED\xA0\x80\xED\xB0\x80", 6),
     u"\U00010000",
     {0, 3},
     "supplementary as two 3-byte surrogates"},
    {"CESU-8", Bytes("\xF0\x90\x80\x80", 4), u"\uFFFD", {0}, "4-byte forms are illegal"},
    {"UTF-16BE", Bytes("\x00\x41\xD8\x00\xDC\x00", 6), u"A\U00010000", {0, 2, 2}, "pair"},
    {"UTF-16BE", Bytes("\xD8\x00\x00\x41", 4), u"\uFFFDA", {0, 2}, "unpaired lead"},
    {"UTF-16BE",
     Bytes("\xDC\x00\x00\x41\x00", 5),
     u"\uFFFDA\uFFFD",
     {0, 2, 4},
     "lone trail, then a truncated unit"},
    {"UTF-16LE", Bytes("\x41\x00\x00\xD8\x00\xDC", 6), u"A\U00010000", {0, 2, 2}, "LE pair"},
    {"UTF-16LE",
     Bytes("\x00\xD8\x41\x00\x00\xD8", 6),
     u"\uFFFDA\uFFFD",
     {0, 2, 4},
     "unpaired lead, truncated lead"},
    {"UTF-16", Bytes("\xFF\xFE\x41\x00", 4), u"A", {2}, "LE mark consumed"},
    {"UTF-16", Bytes("\xFE\xFF\x00\x41", 4), u"A", {2}, "BE mark consumed"},
    {"UTF-16", Bytes("\x41\x00", 2), u"\u4100", {0}, "no mark: big-endian"},
    {"UTF-16", Bytes("\xFE\x41", 2), u"\uFE41", {0}, "not a mark: its bytes are data"},
    {"UTF-16", Bytes("\xFF", 1), u"\uFFFD", {0}, "a stream ending inside a mark"},
    {"UTF-32BE",
     Bytes("\x00\x01\x00\x00\x00\x00\x00\x41", 8),
     u"\U00010000A",
     {0, 0, 4},
     "supplementary"},
    {"UTF-32BE",
     Bytes("\x00\x11\x00\x00\x00\x00\xD8\x00\x00\x00", 10),
     u"\uFFFD\uFFFD\uFFFD",
     {0, 4, 8},
     "too large, surrogate, truncated"},
    {"UTF-32LE", Bytes("\x41\x00\x00\x00\x00\x00\x01\x00", 8), u"A\U00010000", {0, 4, 4}, "LE"},
    {"UTF-32", Bytes("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8), u"A", {4}, "LE mark"},
    {"UTF-32",
     Bytes("\x00\x00\xFE\xFF\x00\x11\x00\x00", 8),
     u"\uFFFD",
     {4},
     "BE mark, then a value above U+10FFFF"},
    {"UTF-32", Bytes("\x00\x00\x00\x41", 4), u"A", {0}, "no mark: big-endian"},
    {"ISO-8859-1", Bytes("A\xE9\xFF", 3), u"A\u00E9\u00FF", {0, 1, 2}, "every byte maps"},
    {"US-ASCII",
     Bytes("A\x80"
           "B",
           3),
     u"A\uFFFDB",
     {0, 1, 2},
     "a byte 80..FF is illegal"},
};

TEST(ConverterToUnicode, TableInOneCallAndEverySplit) {
    for (const ToUCase &c : kToUCases) {
        Cnv cnv(c.converter);
        std::string what = std::string(c.converter) + " " + hex(c.input) + "(" + c.why + ")";
        ToURun whole =
            expectEverySplitMatches(cnv, c.input, c.expected, c.offsets, what, toUnicode, hexU);
        // The splits above never combine the whole input with a 1-unit target. Here a
        // supplementary character is read in one go while only its lead surrogate fits, so the
        // trail has to come from the overflow buffer on the next call.
        ToURun tiny = toUnicode(cnv, c.input, 0, 1);
        EXPECT_EQ(hexU(whole.out), hexU(tiny.out)) << what << " 1-unit target";
    }
}

// ---- From Unicode ----

struct FromUCase {
    const char *converter;
    UString input;
    Bytes expected;  // with the default substitute callback
    // One entry for each output byte, counted in UTF-16 units of the input. The euro sign at unit
    // 2 gives three bytes and so 2, 2, 2, and a character after a surrogate pair is two positions
    // further on.
    std::vector<int32_t> offsets;
    const char *why;
};

// Bytes of a byte order mark have offset -1, as no input unit produced them. An unassigned
// surrogate pair gives one substitution byte, not two: U+10000 in the ISO-8859-1 row becomes a
// single 1A at offset 3. The UTF-16 and UTF-32 rows expect a little-endian mark, although input
// without a mark is read as big-endian in the table above.
const FromUCase kFromUCases[] = {
    {"UTF-8",
     u"A\u00E9\u20AC\U00010000",
     Bytes("A\xC3\xA9\xE2\x82\xAC\xF0\x90\x80\x80", 10),
     {0, 1, 1, 2, 2, 2, 3, 3, 3, 3},
     "1 to 4 bytes"},
    {"UTF-8",
     UString(u"a\xDC00"
             u"b\xD800",
             4),
     Bytes("a\xEF\xBF\xBD"
           "b\xEF\xBF\xBD",
           8),
     {0, 1, 1, 1, 2, 3, 3, 3},
     "lone trail; lead at the end"},
    {"CESU-8",
     u"\U00010000",
     Bytes("\xED\xA0\x80\xED\xB0\x80", 6),
     {0, 0, 0, 1, 1, 1},
     "each surrogate on its own"},
    {"UTF-16BE",
     u"A\U00010000",
     Bytes("\x00\x41\xD8\x00\xDC\x00", 6),
     {0, 0, 1, 1, 1, 1},
     "big-endian"},
    {"UTF-16LE",
     UString(u"A\xD800"
             u"B",
             3),
     Bytes("\x41\x00\xFD\xFF\x42\x00", 6),
     {0, 0, 1, 1, 2, 2},
     "lead followed by a non-trail"},
    {"UTF-16", u"A", Bytes("\xFF\xFE\x41\x00", 4), {-1, -1, 0, 0}, "mark then little-endian"},
    {"UTF-32BE", u"\U00010000", Bytes("\x00\x01\x00\x00", 4), {0, 0, 0, 0}, "one value"},
    {"UTF-32LE", UString(u"\xDC00", 1), Bytes("\xFD\xFF\x00\x00", 4), {0, 0, 0, 0}, "lone trail"},
    {"UTF-32",
     u"A",
     Bytes("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8),
     {-1, -1, -1, -1, 0, 0, 0, 0},
     "mark"},
    {"ISO-8859-1",
     u"A\u00FF\u0100\U00010000",
     Bytes("A\xFF\x1A\x1A", 4),
     {0, 1, 2, 3},
     "unassigned: U+0100 and a pair"},
    {"US-ASCII",
     UString(u"A\u00E9\xDC00", 3),
     Bytes("A\x1A\x1A", 3),
     {0, 1, 2},
     "unassigned and illegal"},
};

TEST(ConverterFromUnicode, TableInOneCallAndEverySplit) {
    for (const FromUCase &c : kFromUCases) {
        Cnv cnv(c.converter);
        std::string what = std::string(c.converter) + " " + hexU(c.input) + "(" + c.why + ")";
        // Compares through hex, so a mismatch prints readable byte values even for zero and
        // control bytes.
        expectEverySplitMatches(cnv, c.input, c.expected, c.offsets, what, fromUnicode, hex);
    }
}

// ---- Errors as the stop callback reports them ----

TEST(ConverterErrors, StopReportsTheCodeAndTheInvalidInput) {
    struct Case {
        const char *converter;
        Bytes input;
        UErrorCode status;
        // The bytes that the converter itself blames. For C3 followed by "A" this is C3 alone: the
        // "A" is not part of the error and must still be there for the next character.
        Bytes invalid;
        // Separates the two kinds of error. After an illegal C3 41 the source stands at 1, so the
        // 41 can be read again; after a truncated sequence it stands at the end of the input.
        size_t consumed;  // source position after the error
    } cases[] = {
        {"UTF-8", Bytes("\xE0\x80\x80", 3), U_ILLEGAL_CHAR_FOUND, Bytes("\xE0\x80\x80", 3), 3},
        {"UTF-8",
         Bytes("\xC3"
               "A",
               2),
         U_ILLEGAL_CHAR_FOUND, Bytes("\xC3", 1), 1},
        {"UTF-8", Bytes("x\xE2\x82", 3), U_TRUNCATED_CHAR_FOUND, Bytes("\xE2\x82", 2), 3},
        {"UTF-16BE", Bytes("\xD8\x00\x00\x41", 4), U_ILLEGAL_CHAR_FOUND, Bytes("\xD8\x00", 2), 2},
        {"UTF-16BE", Bytes("\x00\x41\x00", 3), U_TRUNCATED_CHAR_FOUND, Bytes("\x00", 1), 3},
        {"UTF-32BE", Bytes("\x00\x11\x00\x00", 4), U_ILLEGAL_CHAR_FOUND,
         Bytes("\x00\x11\x00\x00", 4), 4},
        {"US-ASCII", Bytes("\x80", 1), U_ILLEGAL_CHAR_FOUND, Bytes("\x80", 1), 1},
    };
    for (const Case &c : cases) {
        Cnv cnv(c.converter);
        UErrorCode status = U_ZERO_ERROR;
        // The default callback would write U+FFFD and clear the error. The stop callback leaves
        // the code in the status and ends the call at the error, which is what makes the source
        // position worth checking.
        ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        UChar target[16];
        UChar *t = target;
        const char *s = c.input.data();
        // Flushes, as the truncated rows need: without it an incomplete sequence would count as
        // pending input and not as an error. Offsets are not asked for here.
        ucnv_toUnicode(cnv, &t, target + 16, &s, s + c.input.size(), nullptr, true, &status);
        EXPECT_EQ(c.status, status) << c.converter << " " << hex(c.input);
        EXPECT_EQ(c.consumed, (size_t)(s - c.input.data())) << c.converter << " " << hex(c.input);
        char invalid[8];
        // Holds the capacity of the buffer on entry and the number of bytes stored on return.
        int8_t length = 8;
        // A separate status, because the other one holds the conversion failure and the query
        // would return at once if it were handed that.
        UErrorCode st = U_ZERO_ERROR;
        ucnv_getInvalidChars(cnv, invalid, &length, &st);
        EXPECT_EQ(hex(c.invalid), hex(Bytes(invalid, length))) << c.converter;
    }
}

TEST(ConverterErrors, FromUnicodeClassification) {
    struct Case {
        const char *converter;
        UString input;
        // Three codes tell the cases apart: INVALID for a well-formed character the charset cannot
        // hold, ILLEGAL for a surrogate without its partner, TRUNCATED for a lead surrogate cut
        // off by the end. The last two rows give the same lone lead to two converters: UTF-16LE
        // answers TRUNCATED, UTF-32LE answers ILLEGAL.
        UErrorCode status;
        // Counted in UTF-16 units, so the unassigned U+10000 reports 2: both surrogates belong to
        // the rejected character.
        int8_t invalidLength;
    } cases[] = {
        {"ISO-8859-1", u"\u0100", U_INVALID_CHAR_FOUND, 1},
        {"ISO-8859-1", UString(u"\xDC00", 1), U_ILLEGAL_CHAR_FOUND, 1},
        {"ISO-8859-1", u"\U00010000", U_INVALID_CHAR_FOUND, 2},
        {"US-ASCII", u"\u0080", U_INVALID_CHAR_FOUND, 1},
        {"UTF-8",
         UString(u"\xD800"
                 u"a",
                 2),
         U_ILLEGAL_CHAR_FOUND, 1},
        {"UTF-16LE", UString(u"\xD800", 1), U_TRUNCATED_CHAR_FOUND, 1},
        {"UTF-32LE", UString(u"\xD800", 1), U_ILLEGAL_CHAR_FOUND, 1},
    };
    for (const Case &c : cases) {
        Cnv cnv(c.converter);
        UErrorCode status = U_ZERO_ERROR;
        // With the stop callback the offending units stay available to the query after the
        // conversion. A substitution would end without an error code.
        ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        char target[16];
        char *t = target;
        const UChar *s = P(c.input);
        ucnv_fromUnicode(cnv, &t, target + 16, &s, s + c.input.size(), nullptr, true, &status);
        EXPECT_EQ(c.status, status) << c.converter << " " << hexU(c.input);
        // Two units are enough, as one code point never takes more in UTF-16.
        UChar invalid[2];
        int8_t length = 2;
        UErrorCode st = U_ZERO_ERROR;
        ucnv_getInvalidUChars(cnv, invalid, &length, &st);
        EXPECT_EQ(c.invalidLength, length) << c.converter << " " << hexU(c.input);
    }
}

// ---- Callbacks ----

std::string fromUWith(const char *converter, UConverterFromUCallback cb, const char *context,
                      const UString &in, UErrorCode *status) {
    // A fresh converter for each call, so that no callback or context carries over from one case
    // to the next.
    Cnv cnv(converter);
    *status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(cnv, cb, context, nullptr, nullptr, status);
    char out[128];
    // Converts the text as one complete stream, so a lone lead surrogate at the end reaches the
    // callback too.
    int32_t length = ucnv_fromUChars(cnv, out, sizeof(out), P(in), (int32_t)in.size(), status);
    // Gives up partial output on failure. A caller that expects an empty string therefore has to
    // check the status too, to tell an error from text that became empty.
    return U_FAILURE(*status) ? std::string() : std::string(out, length);
}

UString toUWith(const char *converter, UConverterToUCallback cb, const char *context,
                const Bytes &in, UErrorCode *status) {
    Cnv cnv(converter);
    *status = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, cb, context, nullptr, nullptr, status);
    UChar out[128];
    int32_t length = ucnv_toUChars(cnv, out, 128, in.data(), (int32_t)in.size(), status);
    // Like its counterpart above, returns an empty string on failure, whatever had already been
    // converted.
    return U_FAILURE(*status) ? UString() : UString(static_cast<const char16_t *>(out), length);
}

TEST(ConverterCallbacks, FromUnicodeEscapes) {
    struct Case {
        // Chooses the notation. Null gives the %U form, and so does the unknown "?" in the last
        // row.
        const char *context;
        UString input;
        // Shows which notations work on units and which on code points. For U+10000 the default
        // and Java forms write the two surrogates separately, whereas the C form writes one
        // eight-digit escape and the decimal XML form writes 65536, the value of 10000 hex. The
        // CSS2 form ends in a space, which is part of the escape.
        const char *expected;
    } cases[] = {
        {nullptr, u"\u00E9", "%U00E9"},
        {nullptr, u"\U00010000", "%UD800%UDC00"},
        {UCNV_ESCAPE_JAVA, u"\U00010000", "\\uD800\\uDC00"},
        {UCNV_ESCAPE_C, u"\U00010000", "\\U00010000"},
        {UCNV_ESCAPE_C, u"\u00E9", "\\u00E9"},
        {UCNV_ESCAPE_XML_DEC, u"\U00010000", "&#65536;"},
        {UCNV_ESCAPE_XML_HEX, u"\u00E9", "&#xE9;"},
        {UCNV_ESCAPE_UNICODE, u"\u00E9", "{U+00E9}"},
        {UCNV_ESCAPE_UNICODE, u"\U00010000", "{U+10000}"},
        {UCNV_ESCAPE_CSS2, u"\u00E9", "\\E9 "},
        {"?",
         UString(u"a\xDC00"
                 u"b",
                 3),
         "a%UDC00b"},
    };
    for (const Case &c : cases) {
        UErrorCode status;
        EXPECT_EQ(c.expected,
                  fromUWith("US-ASCII", UCNV_FROM_U_CALLBACK_ESCAPE, c.context, c.input, &status))
            << (c.context ? c.context : "null");
        EXPECT_EQ(U_ZERO_ERROR, status);
    }
}

TEST(ConverterCallbacks, ToUnicodeEscapes) {
    // The byte 80 of US-ASCII, and a byte below 10 (a UTF-16 unit cut by the
    // end of the input): two hex digits where the form has a fixed width.
    struct Case {
        const char *converter;
        // The UTF-16BE rows hold the bytes 00 61 05 and need an explicit length because of the
        // leading zero. 00 61 is the "a", and the lone 05 is half a unit at the end of the input.
        Bytes input;
        const char *context;
        // The percent and C forms pad to two digits, so 05 stays 05. The XML forms write plain
        // numbers: 80 hex becomes 128 in decimal, and 05 becomes 5 in both.
        const char16_t *expected;
    } cases[] = {
        {"US-ASCII",
         "a\x80"
         "b",
         nullptr, u"a%X80b"},
        {"US-ASCII",
         "a\x80"
         "b",
         UCNV_ESCAPE_C, u"a\\x80b"},
        {"US-ASCII",
         "a\x80"
         "b",
         UCNV_ESCAPE_XML_DEC, u"a&#128;b"},
        {"US-ASCII",
         "a\x80"
         "b",
         UCNV_ESCAPE_XML_HEX, u"a&#x80;b"},
        {"UTF-16BE", Bytes("\0a\x05", 3), nullptr, u"a%X05"},
        {"UTF-16BE", Bytes("\0a\x05", 3), UCNV_ESCAPE_C, u"a\\x05"},
        {"UTF-16BE", Bytes("\0a\x05", 3), UCNV_ESCAPE_XML_DEC, u"a&#5;"},
        {"UTF-16BE", Bytes("\0a\x05", 3), UCNV_ESCAPE_XML_HEX, u"a&#x5;"},
    };
    for (const Case &c : cases) {
        UErrorCode status;
        EXPECT_EQ(hexU(c.expected), hexU(toUWith(c.converter, UCNV_TO_U_CALLBACK_ESCAPE, c.context,
                                                 c.input, &status)))
            << c.converter << " " << (c.context ? c.context : "null");
        EXPECT_EQ(U_ZERO_ERROR, status);
    }
    // Each byte of a multi-byte error is escaped; a truncated end too.
    UErrorCode status;
    // E0 80 80 is a single error, yet its three bytes each get an escape. After the "x", the E2 82
    // cut off by the end of the input gives two more.
    EXPECT_EQ(UString(u"%XE0%X80%X80x%XE2%X82"),
              toUWith("UTF-8", UCNV_TO_U_CALLBACK_ESCAPE, nullptr,
                      Bytes("\xE0\x80\x80x\xE2\x82", 6), &status));
}

TEST(ConverterCallbacks, SkipAndSubstituteWithTheirContexts) {
    UErrorCode status;
    // Mixes the two kinds of problem in one text, an assigned letter standing between them, so the
    // cases below can show which kind a given context lets through.
    UString unassignedAndIllegal(u"a\u00E9b\xDC00"
                                 u"c",
                                 5);
    // unassigned U+00E9 and an illegal lone trail
    EXPECT_EQ("abc", fromUWith("US-ASCII", UCNV_FROM_U_CALLBACK_SKIP, nullptr, unassignedAndIllegal,
                               &status));
    // Both problems become the substitution byte 1A when no context is given.
    EXPECT_EQ("a\x1A"
              "b\x1A"
              "c",
              fromUWith("US-ASCII", UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, unassignedAndIllegal,
                        &status));
    // "i": only unassigned input is handled, illegal input stops
    EXPECT_EQ("", fromUWith("US-ASCII", UCNV_FROM_U_CALLBACK_SKIP, UCNV_SKIP_STOP_ON_ILLEGAL,
                            unassignedAndIllegal, &status));
    // U+00E9 was skipped, but the lone trail surrogate then stopped the conversion. The empty
    // string above comes from the helper, which returns nothing on failure.
    EXPECT_EQ(U_ILLEGAL_CHAR_FOUND, status);
    // The same context without illegal input succeeds, so the failure above was due to the
    // surrogate and not to the unassigned letter.
    EXPECT_EQ("ab", fromUWith("US-ASCII", UCNV_FROM_U_CALLBACK_SKIP, UCNV_SKIP_STOP_ON_ILLEGAL,
                              u"a\u00E9b", &status));
    EXPECT_EQ("a\x1A"
              "b",
              fromUWith("US-ASCII", UCNV_FROM_U_CALLBACK_SUBSTITUTE, UCNV_SUB_STOP_ON_ILLEGAL,
                        u"a\u00E9b", &status));
    // To Unicode: illegal and truncated input
    EXPECT_EQ(UString(u"ab"), toUWith("UTF-8", UCNV_TO_U_CALLBACK_SKIP, nullptr,
                                      Bytes("a\x80"
                                            "b\xE2",
                                            4),
                                      &status));
    EXPECT_EQ(UString(u"a\uFFFDb\uFFFD"), toUWith("UTF-8", UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr,
                                                  Bytes("a\x80"
                                                        "b\xE2",
                                                        4),
                                                  &status));
    // Only the status matters here, so the returned string is dropped.
    toUWith("UTF-8", UCNV_TO_U_CALLBACK_SKIP, UCNV_SKIP_STOP_ON_ILLEGAL, Bytes("a\x80", 2),
            &status);
    EXPECT_EQ(U_ILLEGAL_CHAR_FOUND, status);
    toUWith("UTF-8", UCNV_TO_U_CALLBACK_SUBSTITUTE, UCNV_SUB_STOP_ON_ILLEGAL, Bytes("a\xE2", 2),
            &status);
    // The context named for illegal input stops at truncated input as well, and the code still
    // says which of the two it was.
    EXPECT_EQ(U_TRUNCATED_CHAR_FOUND, status);
}

TEST(ConverterCallbacks, CallbackOutputCarriesTheOffsetOfTheOffendingInput) {
    Cnv cnv("US-ASCII");
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, nullptr, nullptr,
                          &status);
    FromURun run = fromUnicode(cnv, u"ab\u00E9c", 0, 64);
    EXPECT_EQ("ab&#233;c", run.out);
    // The escape &#233; is six characters long and stands for the unit at index 2, hence six
    // entries of 2 between the 1 of "b" and the 3 of "c". 233 is E9 in decimal.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 2, 2, 2, 2, 3}), run.offsets);
    // The same through a 1-byte target: the escape goes through the overflow.
    FromURun tiny = fromUnicode(cnv, u"ab\u00E9c", 0, 1);
    // Output must be identical although at most one byte fits per call. Characters of the escape
    // delivered from the overflow may have offset -1, which the comparison below accepts.
    EXPECT_EQ("ab&#233;c", tiny.out);
    expectCompatibleOffsets(run.offsets, tiny.offsets, "1-byte target");
}

TEST(ConverterCallbacks, NotificationsOnResetCloneAndClose) {
    // Static because a lambda used as a plain function pointer cannot capture anything. It is
    // cleared on entry, since a static keeps its content when the test is run more than once in a
    // process.
    static std::vector<int> reasons;
    reasons.clear();
    // Records the reason and writes no output. It also receives the reasons that are not about bad
    // input, which are the ones wanted here.
    UConverterToUCallback cb = [](const void *, UConverterToUnicodeArgs *, const char *, int32_t,
                                  UConverterCallbackReason reason,
                                  UErrorCode *) { reasons.push_back(reason); };
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("UTF-8", &status);
    ucnv_setToUCallBack(cnv, cb, nullptr, nullptr, nullptr, &status);
    ucnv_resetFromUnicode(cnv);  // the to-Unicode side is not told
    ucnv_resetToUnicode(cnv);
    int32_t size = 0;
    // With a size of 0 the call only reports the storage needed. No clone is made, so no
    // UCNV_CLONE may be recorded for it.
    EXPECT_EQ(nullptr, ucnv_safeClone(cnv, nullptr, &size, &status));
    alignas(8) char storage[U_CNV_SAFECLONE_BUFFERSIZE];
    size = sizeof(storage);
    // The clone takes over the callback. That is why two closes are recorded below, one for the
    // clone and one for the original.
    UConverter *clone = ucnv_safeClone(cnv, storage, &size, &status);
    // Closed while storage is still in scope, because the clone lives in that array.
    ucnv_close(clone);
    ucnv_close(cnv);
    EXPECT_EQ(U_ZERO_ERROR, status);
    // Four entries, in call order. The reset of the from-Unicode side left none, and neither did
    // the size query.
    EXPECT_EQ((std::vector<int>{UCNV_RESET, UCNV_CLONE, UCNV_CLOSE, UCNV_CLOSE}), reasons);
}

TEST(ConverterSubstitution, StringsAndBytes) {
    Cnv cnv("US-ASCII");
    UErrorCode status = U_ZERO_ERROR;
    char sub[8];
    // Capacity on entry, number of bytes on return, so it has to be set again before the second
    // query at the end.
    int8_t length = 8;
    ucnv_getSubstChars(cnv, sub, &length, &status);
    EXPECT_EQ(Bytes("\x1A"), Bytes(sub, length));
    ucnv_setSubstChars(cnv, "??", 2, &status);  // more than max bytes per character
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(cnv, "?", 1, &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    UString bad(u"a\u00E9");
    char out[64];
    // Converts "a" and an unassigned letter, so the output shows the substitution in use right
    // after the "a". The same two units are used for each later check.
    int32_t n = ucnv_fromUChars(cnv, out, 64, P(bad), 2, &status);
    EXPECT_EQ("a?", std::string(out, n));

    ucnv_setSubstString(cnv, P(u"[bad]"), -1, &status);  // 5 bytes: a block of its own
    EXPECT_EQ(U_ZERO_ERROR, status);
    n = ucnv_fromUChars(cnv, out, 64, P(bad), 2, &status);
    EXPECT_EQ("a[bad]", std::string(out, n));
    // The clone gets its own copy of the block.
    int32_t size = 1;
    // A size of 1 is too small for a clone, so the library allocates one and says so with a
    // warning. out is not used as its storage and stays free for the conversions below.
    UConverter *clone = ucnv_safeClone(cnv, out, &size, &status);
    EXPECT_EQ(U_SAFECLONE_ALLOCATED_WARNING, status);
    status = U_ZERO_ERROR;
    // Closes the original before the clone is used, so the clone would fail here if it still
    // shared the original's substitution block. Storing the clone in cnv hands it to the
    // destructor, which closes it at the end.
    ucnv_close(cnv.cnv);
    cnv.cnv = clone;
    n = ucnv_fromUChars(clone, out, 64, P(bad), 2, &status);
    EXPECT_EQ("a[bad]", std::string(out, n));

    // US-ASCII cannot hold U+00E9, so the call fails, and the next conversion must still write the
    // earlier "[bad]".
    ucnv_setSubstString(clone, P(u"\u00E9"), -1, &status);  // not encodable: unchanged
    EXPECT_EQ(U_INVALID_CHAR_FOUND, status);
    status = U_ZERO_ERROR;
    n = ucnv_fromUChars(clone, out, 64, P(bad), 2, &status);
    EXPECT_EQ("a[bad]", std::string(out, n));
    ucnv_setSubstString(clone, P(u""), 0, &status);  // substitute nothing
    n = ucnv_fromUChars(clone, out, 64, P(bad), 2, &status);
    // With an empty substitution the unassigned letter vanishes from the output and the conversion
    // still succeeds.
    EXPECT_EQ("a", std::string(out, n));
    length = 8;
    ucnv_getSubstChars(clone, sub, &length, &status);
    EXPECT_EQ(0, length);
}

// ---- Framework ----

TEST(ConverterFramework, OpeningByNameAliasAndOptions) {
    // Covers case-insensitive names, aliases, options after a comma, the names that depend on byte
    // order, and names or locales that are too long. Options are not part of the canonical name:
    // "ascii,swaplfnl,version=1" reports US-ASCII. The platform-endian row expects the
    // little-endian form, so it holds on a little-endian machine, and the opposite-endian row
    // follows from the same assumption.
    struct Case {
        const char *name;
        const char *canonical;  // null: the open fails
        UErrorCode status;
    } cases[] = {
        {"utf-8", "UTF-8", U_ZERO_ERROR},
        {"UTF8", "UTF-8", U_ZERO_ERROR},
        {"Utf-8", "UTF-8", U_ZERO_ERROR},  // through the alias table
        {"latin1", "ISO-8859-1", U_ZERO_ERROR},
        {"ascii,swaplfnl,version=1", "US-ASCII", U_ZERO_ERROR},
        {"UTF16_PlatformEndian", "UTF-16LE", U_ZERO_ERROR},
        {"UTF32_OppositeEndian", "UTF-32BE", U_ZERO_ERROR},
        {"UTF-16,version=", "UTF-16", U_ZERO_ERROR},
        {"csCESU-8", "CESU-8", U_ZERO_ERROR},
        {"no-such-charset", nullptr, U_FILE_ACCESS_ERROR},
        {"a23456789012345678901234567890123456789012345678901234567890", nullptr,
         U_ILLEGAL_ARGUMENT_ERROR},  // 60 characters
        {"UTF-8,locale=a23456789012345678901234567890123456789012345678901234567", nullptr,
         U_ILLEGAL_ARGUMENT_ERROR},  // a 56-character locale
    };
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open(c.name, &status);
        if (c.canonical == nullptr) {
            EXPECT_EQ(nullptr, cnv) << c.name;
            // The exact code is demanded only for names rejected as arguments. For an unknown
            // charset it is enough that the open fails.
            if (c.status == U_ILLEGAL_ARGUMENT_ERROR) {
                EXPECT_EQ(c.status, status) << c.name;
            } else {
                EXPECT_TRUE(U_FAILURE(status)) << c.name;
            }
            continue;
        }
        // Stops the test on a null converter, because the lines below pass it on.
        ASSERT_NE(nullptr, cnv) << c.name << " " << u_errorName(status);
        EXPECT_STREQ(c.canonical, ucnv_getName(cnv, &status)) << c.name;
        ucnv_close(cnv);
    }
    // One status runs through the remaining opens. A failure in one of them is kept and makes the
    // later ones fail too.
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_openCCSID(1208, UCNV_ORV, &status);
    EXPECT_STREQ("UTF-8", ucnv_getName(cnv, &status));
    ucnv_close(cnv);
    cnv = ucnv_openU(P(u"iso-8859-1"), &status);
    EXPECT_STREQ("ISO-8859-1", ucnv_getName(cnv, &status));
    EXPECT_EQ(1, ucnv_getMaxCharSize(cnv));
    EXPECT_EQ(UCNV_LATIN_1, ucnv_getType(cnv));
    ucnv_close(cnv);
    cnv = ucnv_open("UTF-16", &status);
    // UTF-16 takes 2 bytes for a BMP character and 4 for a surrogate pair, hence a different
    // minimum and maximum.
    EXPECT_EQ(2, ucnv_getMinCharSize(cnv));
    EXPECT_EQ(4, ucnv_getMaxCharSize(cnv));
    ucnv_close(cnv);
}

TEST(ConverterFramework, DefaultName) {
    const char *name = ucnv_getDefaultName();
    ASSERT_NE(nullptr, name);
    UErrorCode status = U_ZERO_ERROR;
    // A null name asks for the default converter, whose canonical name must be the one reported as
    // the default.
    UConverter *cnv = ucnv_open(nullptr, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    EXPECT_STREQ(name, ucnv_getName(cnv, &status));
    ucnv_close(cnv);

    // Given an alias, the setter stores the resolved name, so the getter answers with the
    // canonical spelling.
    ucnv_setDefaultName("latin1");
    EXPECT_STREQ("ISO-8859-1", ucnv_getDefaultName());
    ucnv_setDefaultName("no-such-charset");  // unchanged
    EXPECT_STREQ("ISO-8859-1", ucnv_getDefaultName());
    // Also needed for the other tests in this process, because the default is global and one of
    // them opens a null name.
    ucnv_setDefaultName(nullptr);  // back to the platform's
    EXPECT_STREQ(name, ucnv_getDefaultName());
}

TEST(ConverterFramework, CloneInTheMiddleOfACharacterContinuesIdentically) {
    Cnv cnv("UTF-8");
    UErrorCode status = U_ZERO_ERROR;
    UChar out[8];
    UChar *t = out;
    // The first two of the three bytes of U+20AC. As the call does not flush, they produce no
    // output and no error and are counted as pending.
    const char *s = "\xE2\x82";
    ucnv_toUnicode(cnv, &t, out + 8, &s, s + 2, nullptr, false, &status);
    EXPECT_EQ(out, t);
    EXPECT_EQ(2, ucnv_toUCountPending(cnv, &status));

    // Preflight, then unaligned caller storage, then too-small storage.
    int32_t size = 0;
    EXPECT_EQ(nullptr, ucnv_safeClone(cnv, nullptr, &size, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_GT(size, 0);
    // Eight bytes more than a clone needs. From storage + 1 the next 8-byte boundary is storage +
    // 8, which skips 7 bytes; of the U_CNV_SAFECLONE_BUFFERSIZE + 7 bytes offered, exactly the
    // full buffer size remains after that.
    alignas(8) char storage[U_CNV_SAFECLONE_BUFFERSIZE + 8];
    int32_t unalignedSize = (int32_t)sizeof(storage) - 1;
    UConverter *inStorage = ucnv_safeClone(cnv, storage + 1, &unalignedSize, &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    // The clone must sit at the aligned address inside the caller's array, not at the odd address
    // that was passed in.
    EXPECT_EQ(static_cast<void *>((storage + 8)), static_cast<void *>(inStorage));
    int32_t tinySize = 1;
    // The array already holds the first clone. With a size of 1 it is refused as storage, so that
    // clone is not overwritten and the new one is allocated.
    UConverter *allocated = ucnv_safeClone(cnv, storage, &tinySize, &status);
    EXPECT_EQ(U_SAFECLONE_ALLOCATED_WARNING, status);
    // Besides allocating, the call writes back the size it would have needed, the same figure as
    // the size query gave.
    EXPECT_EQ(size, tinySize);

    // Gives the missing third byte to the original and to both clones. Each must finish the
    // character by itself, which works only if the pending bytes were copied and not shared.
    for (UConverter *c : {cnv.cnv, inStorage, allocated}) {
        UErrorCode st = U_ZERO_ERROR;
        // Both pointers were moved by the previous round, so they start again for each converter.
        t = out;
        s = "\xAC";
        ucnv_toUnicode(c, &t, out + 8, &s, s + 1, nullptr, true, &st);
        EXPECT_EQ(U_ZERO_ERROR, st);
        ASSERT_EQ(1, t - out);
        EXPECT_EQ(0x20AC, out[0]);
    }
    ucnv_close(inStorage);
    ucnv_close(allocated);
}

TEST(ConverterFramework, CacheHoldsNoBuiltInConverters) {
    // Built-in converters are never counted or cached: opening, cloning and
    // closing them leaves nothing to flush. (Tables that earlier tests opened
    // may still be cached: flush them first.)
    ucnv_flushCache();
    UErrorCode status = U_ZERO_ERROR;
    UConverter *a = ucnv_open("UTF-16BE", &status);
    // A size of 1 asks for a real clone, whereas 0 would only query the size. With no storage
    // given, the library allocates it.
    int32_t size = 1;
    UConverter *b = ucnv_safeClone(a, nullptr, &size, &status);
    ucnv_close(a);
    // Run while the clone is still open and again after it is closed, so neither state leaves a
    // table that the flush could free.
    EXPECT_EQ(0, ucnv_flushCache());
    ucnv_close(b);
    EXPECT_EQ(0, ucnv_flushCache());
    // A table that is not in the data leaves no trace either.
    status = U_ZERO_ERROR;
    // A failed lookup must not leave a partly loaded entry, which the flush at the end of the test
    // would count.
    EXPECT_EQ(nullptr, ucnv_open("no-such-table", &status));
    EXPECT_EQ(U_FILE_ACCESS_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ucnv_openPackage("/no/such/package", "x,version=1", &status));
    EXPECT_EQ(U_FILE_ACCESS_ERROR, status);
    EXPECT_EQ(0, ucnv_flushCache());
}

TEST(ConverterFramework, ManyThreadsOpenConvertClose) {
    std::vector<std::thread> threads;
    // One counter for each thread, written only by that thread and read after the joins. gtest
    // checks stay out of the threads.
    std::vector<int> failures(8, 0);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i, &failures] {
            // The null entry opens the default converter, so the default charset has to be able to
            // hold U+00E9 for this test to pass.
            static const char *const names[] = {"UTF-8", "utf-16le", "latin1", "UTF-32", nullptr};
            for (int round = 0; round < 200; ++round) {
                UErrorCode status = U_ZERO_ERROR;
                // Adding the thread number shifts the sequence. In round 0, thread 0 opens UTF-8
                // and thread 1 opens utf-16le, while thread 5 is back at UTF-8, so equal and
                // different names are opened at the same time.
                UConverter *cnv = ucnv_open(names[(i + round) % 5], &status);
                UChar u[8];
                char b[32];
                int32_t n = ucnv_fromUChars(cnv, b, 32, P(u"ab\u00E9"), 3, &status);
                // Feeds the bytes just written back through the same converter. For UTF-32 that is
                // a 4-byte mark and three 4-byte characters, 16 of the 32 bytes available.
                int32_t m = ucnv_toUChars(cnv, u, 8, b, n, &status);
                // The status covers the open and both conversions, as each passes a failure on.
                // u[2] is looked at only once three units are known to be there.
                if (U_FAILURE(status) || m != 3 || u[2] != 0xE9) {
                    ++failures[i];
                }
                ucnv_close(cnv);
                // Flushes in rounds 0, 50, 100 and 150, while other threads may be opening or
                // using converters.
                if (round % 50 == 0) {
                    ucnv_flushCache();
                }
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(std::vector<int>(8, 0), failures);
}

// ---- Drivers ----

TEST(ConverterDrivers, GetNextUChar) {
    // One call must return a full code point. Surrogate pairs come back combined, and a byte order
    // mark is consumed without being returned as a character.
    struct Case {
        const char *converter;
        Bytes input;
        std::vector<UChar32> expected;  // 0xFFFF marks an error
    } cases[] = {
        {"UTF-16BE", Bytes("\xD8\x00\xDC\x00\x00\x41", 6), {0x10000, 0x41}},
        {"UTF-8", Bytes("a\xC3\xA9\xF0\x90\x80\x80", 7), {0x61, 0xE9, 0x10000}},
        {"UTF-16", Bytes("\xFF\xFE\x41\x00\x00\xD8\x00\xDC", 8), {0x41, 0x10000}},
        {"UTF-32", Bytes("\x00\x00\x00\x41", 4), {0x41}},
        {"CESU-8", Bytes("\xED\xA0\x80\xED\xB0\x80", 6), {0x10000}},
        {"ISO-8859-1", Bytes("\xE9", 1), {0xE9}},
    };
    for (const Case &c : cases) {
        Cnv cnv(c.converter);
        const char *s = c.input.data();
        const char *limit = s + c.input.size();
        std::vector<UChar32> got;
        UErrorCode status = U_ZERO_ERROR;
        for (;;) {
            UChar32 ch = ucnv_getNextUChar(cnv, &s, limit, &status);
            // The normal end of input is signalled through an error code together with 0xFFFF, so
            // this is the way out of the loop and not a failure.
            if (status == U_INDEX_OUTOFBOUNDS_ERROR) {
                EXPECT_EQ(0xFFFF, ch);
                break;
            }
            got.push_back(ch);
            // Keeps the test from running forever if a call returns without moving the source.
            ASSERT_LT(got.size(), 10u);
        }
        EXPECT_EQ(c.expected, got) << c.converter;
    }
    // Errors: stop leaves the error, the default substitutes.
    Cnv utf8("UTF-8");
    UErrorCode status = U_ZERO_ERROR;
    const char *s = "\xE2\x82";
    // The driver takes the limit as the end of the stream, so two bytes of a three-byte character
    // are an error at once and not pending input. The default callback turns them into U+FFFD.
    EXPECT_EQ(0xFFFD, ucnv_getNextUChar(utf8, &s, s + 2, &status));
    ucnv_setToUCallBack(utf8, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    s = "\x80";
    // With the stop callback nothing stands in for the bad byte. The 0xFFFF is told apart from
    // data only by the failed status.
    EXPECT_EQ(0xFFFF, ucnv_getNextUChar(utf8, &s, s + 1, &status));
    EXPECT_EQ(U_ILLEGAL_CHAR_FOUND, status);
}

TEST(ConverterDrivers, ArgumentChecksAndPendingCounts) {
    Cnv cnv("UTF-16LE");
    UErrorCode status = U_ZERO_ERROR;
    UChar u[4];
    UChar *t = u;
    const char *s = "ab";
    // The target span is 3 bytes, one and a half UChars. The call must refuse it before touching
    // the pointers, since t and s are used again below.
    ucnv_toUnicode(cnv, &t,
                   reinterpret_cast<const UChar *>((reinterpret_cast<const char *>(u) + 3)), &s,
                   s + 2, nullptr, true, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);  // odd UChar span
    status = U_ZERO_ERROR;
    // Half of a 2-byte unit without a flush: the byte is taken from the source and held in the
    // converter.
    ucnv_toUnicode(cnv, &t, u + 4, &s, s + 1, nullptr, false, &status);
    EXPECT_EQ(1, ucnv_toUCountPending(cnv, &status));
    char b[8];
    char *bt = b;
    const UChar *us = P(u"\xD800");
    // The same in the other direction: a lead surrogate at the end of an unflushed call waits for
    // its trail.
    ucnv_fromUnicode(cnv, &bt, b + 8, &us, us + 1, nullptr, false, &status);
    EXPECT_EQ(1, ucnv_fromUCountPending(cnv, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    // A flushing call reports the lone lead as truncated to the callback.
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Source and limit are equal, so the call brings no new input and only ends the stream. What
    // it reports comes from the surrogate held since the previous call.
    ucnv_fromUnicode(cnv, &bt, b + 8, &us, us, nullptr, true, &status);
    EXPECT_EQ(U_TRUNCATED_CHAR_FOUND, status);
}

TEST(ConverterDrivers, OneShotConversions) {
    UErrorCode status = U_ZERO_ERROR;
    char out[64];
    // Six characters: "caf", an accented e, a space and the euro sign. ISO-8859-1 holds five of
    // them, and the euro sign becomes 1A.
    const char *utf8 = "caf\xC3\xA9 \xE2\x82\xAC";
    // Preflighting gives the full length.
    EXPECT_EQ(6, ucnv_convert("ISO-8859-1", "UTF-8", nullptr, 0, utf8, -1, &status));
    // A target of size 0 counts as overflow even though the length returned is complete, so the
    // status has to be reset before the real conversion.
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    status = U_ZERO_ERROR;
    int32_t n = ucnv_convert("ISO-8859-1", "UTF-8", out, 64, utf8, -1, &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(Bytes("caf\xE9 \x1A"), Bytes(out, n));
    // The result is closed with a NUL that is not counted in n, provided there is room for one.
    EXPECT_EQ(0, out[n]);
    // Six bytes hold the text exactly and leave no room for the NUL, which gives a warning and not
    // an error.
    n = ucnv_convert("ISO-8859-1", "UTF-8", out, 6, utf8, -1, &status);
    EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, status);
    status = U_ZERO_ERROR;
    n = ucnv_convert("UTF-16BE", "UTF-8", out, 64, utf8, -1, &status);
    // Twelve bytes, two for each of the six characters. The literal is split because "c", "a" and
    // "f" would otherwise be read as further digits of the preceding hex escape.
    EXPECT_EQ(hex(Bytes("\x00"
                        "c\x00"
                        "a\x00"
                        "f\x00\xE9\x00 \x20\xAC",
                        12)),
              hex(Bytes(out, n)));
    // Equal source and target charsets still mean a conversion and not a copy: the stray 80 is
    // decoded, found illegal and written as the three bytes of U+FFFD.
    n = ucnv_convert("UTF-8", "UTF-8", out, 64,
                     "a\x80"
                     "b",
                     -1, &status);
    EXPECT_EQ(Bytes("a\xEF\xBF\xBD"
                    "b"),
              Bytes(out, n));
    n = ucnv_convert("UTF-8", "UTF-16BE", out, 64, "", 0, &status);
    EXPECT_EQ(0, n);
    ucnv_convert("no-such", "UTF-8", out, 64, "x", 1, &status);
    EXPECT_TRUE(U_FAILURE(status));

    status = U_ZERO_ERROR;
    Cnv latin1("ISO-8859-1");
    // Here the converter is the target and the algorithmic charset the source. In
    // ucnv_toAlgorithmic below the roles are exchanged, so the Latin-1 byte E9 becomes the
    // UTF-16LE bytes E9 00.
    n = ucnv_fromAlgorithmic(latin1, UCNV_UTF8, out, 64, utf8, -1, &status);
    EXPECT_EQ(Bytes("caf\xE9 \x1A"), Bytes(out, n));
    n = ucnv_toAlgorithmic(UCNV_UTF16_LittleEndian, latin1, out, 64, "\xE9", 1, &status);
    EXPECT_EQ(hex(Bytes("\xE9\x00", 2)), hex(Bytes(out, n)));
    // UCNV_MBCS needs a table and names no algorithmic charset, so it is refused as an argument.
    ucnv_toAlgorithmic(UCNV_MBCS, latin1, out, 64, "x", 1, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(ConverterDrivers, ConvertExAcrossChunksAndThroughTheDirectPath) {
    // UTF-8 to ISO-8859-1 and to UTF-8, with split input and a small target.
    const Bytes input("x\xC3\xA9\xE2\x82\xAC\xF0\x90\x80\x80\x80y\xC3", 14);
    for (const char *to : {"ISO-8859-1", "UTF-8", "UTF-16BE"}) {
        UErrorCode status = U_ZERO_ERROR;
        char whole[128];
        int32_t wholeLength =
            ucnv_convert(to, "UTF-8", whole, 128, input.data(), (int32_t)input.size(), &status);
        ASSERT_EQ(U_ZERO_ERROR, status) << to;
        for (size_t chunk = 1; chunk <= 3; ++chunk) {
            // New converters for each chunk size, so the streaming calls need no reset and can
            // pass false for it.
            Cnv source("UTF-8");
            Cnv target(to);
            UChar pivot[40];
            // Both pointers start at the front of the buffer, which means that it is empty. They
            // mark the text already decoded but not yet encoded, and they must be kept from call
            // to call, or units waiting between the two converters would be lost.
            UChar *ps = pivot;
            UChar *pt = pivot;
            Bytes got;
            for (size_t pos = 0; pos < input.size();) {
                size_t end = std::min(input.size(), pos + chunk);
                const char *s = input.data() + pos;
                UBool flush = end == input.size();
                do {
                    // Two bytes are fewer than many characters need, so overflow becomes the usual
                    // case.
                    char out[2];
                    char *t = out;
                    status = U_ZERO_ERROR;
                    ucnv_convertEx(target, source, &t, out + 2, &s, input.data() + end, pivot, &ps,
                                   &pt, pivot + 40, false, flush, &status);
                    // Collects what this call wrote before the loop tests for overflow, since the
                    // next call starts again at the front of out.
                    got.append(out, t - out);
                } while (status == U_BUFFER_OVERFLOW_ERROR);
                EXPECT_TRUE(U_SUCCESS(status)) << to << " " << u_errorName(status);
                pos = end;
            }
            EXPECT_EQ(hex(Bytes(whole, wholeLength)), hex(got)) << to << " chunk " << chunk;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    Cnv a("UTF-8");
    Cnv b("UTF-8");
    char out[4];
    char *t = out;
    const char *s = "x";
    // Without a pivot buffer the library uses one of its own for the length of the call. Units
    // left in it could not be carried to a later call, so an unflushed conversion is refused.
    ucnv_convertEx(a, b, &t, out + 4, &s, s + 1, nullptr, nullptr, nullptr, nullptr, false, false,
                   &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);  // an internal pivot needs flush
}

// A long text streamed in blocks of random sizes through ucnv_convertEx (the
// way zyl convert streams files), table to UTF-8 and back: the output equals
// the text, and the conversion allocates nothing once the converters are
// open, whatever the input size.
TEST(ConverterDrivers, LongInputStreamsInBlocksWithoutAllocating) {
    // The text has to survive the trip to Shift_JIS and back without a substitution, because the
    // streamed result is compared with the original below.
    const char *passage =
        "\xE4\xBB\x8A\xE6\x97\xA5\xE3\x81\xAF\xE9\x9B\xA8\xE3\x80\x82 Tokyo "
        "\xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB\xE3\x83\x8A\xEF\xBC\x9A\xEF\xBD\xB1 \xC2\xA7";
    Bytes utf8;
    while (utf8.size() < 3 * 1024 * 1024) utf8 += passage;
    Bytes sjis;
    {
        UErrorCode status = U_ZERO_ERROR;
        Bytes buffer(utf8.size(), '\0');
        int32_t n = ucnv_convert("Shift_JIS", "UTF-8", &buffer[0], (int32_t)buffer.size(),
                                 utf8.data(), (int32_t)utf8.size(), &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        // Trimmed to the length actually written. These bytes are the expected output for one
        // direction and the input for the other.
        sjis.assign(buffer, 0, n);
    }
    // Empties the library's caches before the counting heap is installed, so that memory obtained
    // earlier is not released through it.
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    {
        UConverter *table = ucnv_open("Shift_JIS", &status);
        UConverter *utf8Cnv = ucnv_open("UTF-8", &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        // Taken after both opens, since loading the table may allocate. From here to the check
        // below the figure must not change.
        int allocationsWhenOpen = heap.allocations;
        // A fixed seed gives the same block sizes on each run. stream captures it by reference, so
        // the second direction continues the sequence with other sizes.
        uint32_t seed = 2024;
        auto stream = [&](UConverter *to, UConverter *from, const Bytes &in) {
            Bytes out;
            UChar pivot[1024];
            UChar *ps = pivot, *pt = pivot;
            // Static, which keeps 64 KB off the stack.
            static char block[65536];
            size_t pos = 0;
            bool first = true;
            for (;;) {
                seed = seed * 1103515245u + 12345u;
                // Block sizes run from 1 to 100000 bytes, cut at the end of the input. The shift
                // drops the low bits, which repeat quickly in a generator of this kind.
                size_t end = std::min(in.size(), pos + 1 + (seed >> 8) % 100000);
                const char *s = in.data() + pos;
                UErrorCode st;
                // A block may be larger than the output buffer, so the same input position is
                // continued until the rest of the block has been written.
                do {
                    char *t = block;
                    st = U_ZERO_ERROR;
                    ucnv_convertEx(to, from, &t, block + sizeof block, &s, in.data() + end, pivot,
                                   &ps, &pt, pivot + 1024, first, end == in.size(), &st);
                    // Only the very first call resets the converters and the pivot. A reset later
                    // would throw away a character cut by a block boundary.
                    first = false;
                    out.append(block, t);
                } while (st == U_BUFFER_OVERFLOW_ERROR);
                EXPECT_TRUE(U_SUCCESS(st)) << u_errorName(st);
                if (end == in.size() || U_FAILURE(st)) return out;
                pos = end;
            }
        };
        // Compared with == inside EXPECT_TRUE, so a mismatch does not print several megabytes of
        // text.
        EXPECT_TRUE(stream(utf8Cnv, table, sjis) == utf8) << "Shift_JIS to UTF-8";
        EXPECT_TRUE(stream(table, utf8Cnv, utf8) == sjis) << "UTF-8 to Shift_JIS";
        EXPECT_EQ(heap.allocations, allocationsWhenOpen) << "the conversion allocated";
        ucnv_close(table);
        ucnv_close(utf8Cnv);
    }
    // The table may stay cached after its converter is closed, so the caches are emptied before
    // the check for remaining blocks.
    u_cleanup();
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks leaked";
    EXPECT_EQ(0, heap.strangers);
}

TEST(ConverterDrivers, ByteOrderMarkPerStreamAndTermination) {
    Cnv cnv("UTF-16");
    UErrorCode status = U_ZERO_ERROR;
    char out[8];
    // Two bytes of mark and two for the letter.
    EXPECT_EQ(4, ucnv_fromUChars(cnv, out, 8, P(u"A"), 1, &status));
    EXPECT_EQ(hex(Bytes("\xFF\xFE\x41\x00", 4)), hex(Bytes(out, 4)));
    // Each stream starts with a mark (ucnv_fromUChars resets the converter).
    EXPECT_EQ(4, ucnv_fromUChars(cnv, out, 8, P(u"A"), 1, &status));
    EXPECT_EQ(hex(Bytes("\xFF\xFE\x41\x00", 4)), hex(Bytes(out, 4)));
    EXPECT_EQ(0, ucnv_fromUChars(cnv, out, 8, P(u""), 0, &status));  // no text, no mark

    // ucnv_convertEx with flush: a NUL when there is room, else the warning.
    Cnv utf8("UTF-8");
    Cnv latin1("ISO-8859-1");
    // The text is three bytes long: a room of 3 leaves no place for the NUL and a room of 4 just
    // enough.
    for (int room : {3, 4}) {
        // Filled with ones, so the last element shows whether a NUL was written. It must still be
        // 1 when the room ends before it.
        char target[4] = {1, 1, 1, 1};
        char *t = target;
        const char *s = "abc";
        status = U_ZERO_ERROR;
        // No pivot is passed, which is accepted because this single call both resets and flushes.
        ucnv_convertEx(latin1, utf8, &t, target + room, &s, s + 3, nullptr, nullptr, nullptr,
                       nullptr, true, true, &status);
        EXPECT_EQ(room == 3 ? U_STRING_NOT_TERMINATED_WARNING : U_ZERO_ERROR, status);
        EXPECT_EQ(room == 3 ? 1 : 0, target[3]);
    }
}

TEST(ConverterDrivers, GetNextUCharKeepsALeadSurrogateBeforeAnError) {
    // CESU-8 has no getNextUChar of its own: the driver pairs surrogates. A
    // lead followed by bad input gives the error first, then the lead.
    Cnv cnv("CESU-8");
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // ED A0 80 is the lead surrogate D800 and is well-formed in CESU-8. The 80 after it can
    // neither continue it nor start a character.
    const Bytes in("\xED\xA0\x80\x80"
                   "A",
                   5);
    const char *s = in.data();
    const char *limit = s + in.size();
    EXPECT_EQ(0xFFFF, ucnv_getNextUChar(cnv, &s, limit, &status));
    EXPECT_EQ(U_ILLEGAL_CHAR_FOUND, status);
    // A call with a failed status would return at once, so the error has to be cleared before
    // reading on.
    status = U_ZERO_ERROR;
    // The lead read before the error was held back and not lost. It comes out alone, and the next
    // call goes on with the "A" after the bad byte.
    EXPECT_EQ(0xD800, ucnv_getNextUChar(cnv, &s, limit, &status));
    EXPECT_EQ(0x41, ucnv_getNextUChar(cnv, &s, limit, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
}

TEST(ConverterSignature, DetectsByteOrderMarks) {
    struct Case {
        // Some marks begin with another one: FF FE 00 00 is UTF-32LE, although its first two bytes
        // alone mean UTF-16LE, so the longer match has to win. The UTF-7 rows also depend on the
        // byte after 2B 2F 76: 38 and 39 are accepted, 41 is not.
        Bytes input;
        const char *name;
        int32_t length;
    } cases[] = {
        {Bytes("\xFF\xFE\x00\x00", 4), "UTF-32LE", 4},
        {Bytes("\xFF\xFE\x41\x00", 4), "UTF-16LE", 2},
        {Bytes("\x2B\x2F\x76\x38\x2D", 5), "UTF-7", 5},
        {Bytes("\xFE\xFF", 2), "UTF-16BE", 2},
        {Bytes("\x2B\x2F\x76\x41", 4), nullptr, 0},
        {Bytes("\x2B\x2F\x76\x39", 4), "UTF-7", 4},
        {Bytes("\xEF\xBB\xBF"
               "a",
               4),
         "UTF-8", 3},
        {Bytes("\x00\x00\xFE\xFF", 4), "UTF-32BE", 4},
        {Bytes("\x0E\xFE\xFF", 3), "SCSU", 3},
        {Bytes("\xFB\xEE\x28", 3), "BOCU-1", 3},
        {Bytes("\xDD\x73\x66\x73", 4), "UTF-EBCDIC", 4},
        {Bytes("\xEF\xBB", 2), nullptr, 0},
    };
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        // A value the function never returns as a length, so the rows without a mark show that 0
        // is really written.
        int32_t length = -5;
        const char *name =
            ucnv_detectUnicodeSignature(c.input.data(), (int32_t)c.input.size(), &length, &status);
        EXPECT_EQ(U_ZERO_ERROR, status);
        if (c.name == nullptr) {
            EXPECT_EQ(nullptr, name) << hex(c.input);
        } else {
            EXPECT_STREQ(c.name, name) << hex(c.input);
        }
        EXPECT_EQ(c.length, length) << hex(c.input);
    }
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ucnv_detectUnicodeSignature(nullptr, 0, nullptr, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

}  // namespace

namespace {

// Block loops run only without offsets; with offsets every converter takes
// its unit-by-unit loop. On long mixed input with errors sprinkled in, both
// must give the same output, consume the same input and report the same code.
struct Lcg {
    uint32_t state;
    // Advances the state, with unsigned wraparound, and returns a value from 0 to bound - 1; bound
    // must not be zero. From state 1 the new state is 1103527590, which shifted right by 8 is
    // 4310654, and with a bound of 20 the result is 14.
    uint32_t next(uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    }
};

// Builds the same bytes for the same seed, so a failure can be repeated from the seed in its
// message. The last piece is added whole, so the result may be a little longer than length.
Bytes mixedBytes(uint32_t seed, size_t length) {
    static const char *const kPieces[] = {
        "plain ascii text ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80",     "\xC3",
        "\xED\xA0\x80",      "\xFF",     "\x00\xD8",     "\x3D\xD8\x00\xDE", "\xE9t\xE9"};
    Lcg random{seed};
    Bytes out;
    while (out.size() < length) {
        // Mostly runs of ASCII or of one well-formed kind, rarely an error.
        uint32_t pick = random.next(20);
        // Picks 0 to 7 of 20 give the ASCII run, the others one of the remaining ten pieces. A
        // pick of 14 takes piece 1 + 4 = 5, the lone lead byte C3.
        const char *piece = pick < 8 ? kPieces[0] : kPieces[1 + pick % 10];
        out += piece;
        // Appending a C string stops at its first NUL, so a zero byte has to be added separately.
        if (pick == 8) out.push_back('\0');
    }
    return out;
}

// Counterpart for UTF-16 input. Half of the picks give ASCII, and 22 and 23 give the lone lead and
// the lone trail. When the lead piece happens to be followed by the trail piece, the two form a
// valid pair.
UString mixedUnits(uint32_t seed, size_t length) {
    static const char16_t *const kPieces[] = {
        u"plain ascii text ", u"\u00E9\u00FC", u"\u20AC\u4E2D",
        u"\U0001F600",        u"\xD800",       u"\xDC00x"};
    Lcg random{seed};
    UString out;
    while (out.size() < length) {
        uint32_t pick = random.next(24);
        out += pick < 12 ? kPieces[0]
                         : kPieces[pick < 16   ? 1
                                   : pick < 20 ? 2
                                   : pick < 22 ? 3
                                               : 4 + pick % 2];
    }
    return out;
}

}  // namespace

// Runs each combination twice, without offsets for the block loops and with offsets for the unit
// loops, and compares the results. Seeds 1 to 40 also vary the length, from at least 137 to at
// least 1580 units, so the input ends at different places in a block.
TEST(ConverterBlockLoops, AgreeWithTheUnitLoops) {
    const char *const names[] = {"UTF-8",  "UTF-16BE",   "UTF-16LE",
                                 "UTF-16", "ISO-8859-1", "US-ASCII"};
    for (const char *name : names) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            for (bool stop : {false, true}) {
                // A single call is made for each capacity, so a small one ends the run in an
                // overflow. Both loops must then stop at the same source position with the same
                // code.
                for (int32_t capacity : {7, 64, 4000}) {
                    Bytes in = mixedBytes(seed, 100 + seed * 37);
                    UString outs[2];
                    size_t consumed[2];
                    UErrorCode codes[2];
                    for (int withOffsets = 0; withOffsets < 2; ++withOffsets) {
                        // A new converter for each pass, so that a partial character or overflow
                        // left by the first cannot reach the second.
                        Cnv cnv(name);
                        UErrorCode status = U_ZERO_ERROR;
                        if (stop) {
                            ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr,
                                                nullptr, &status);
                        }
                        std::vector<UChar> buffer(capacity);
                        std::vector<int32_t> offsets(capacity);
                        UChar *t = buffer.data();
                        const char *s = in.data();
                        ucnv_toUnicode(cnv, &t, buffer.data() + capacity, &s, in.data() + in.size(),
                                       withOffsets ? offsets.data() : nullptr, true, &status);
                        outs[withOffsets].assign(buffer.data(), t);
                        consumed[withOffsets] = (size_t)(s - in.data());
                        codes[withOffsets] = status;
                    }
                    // ASSERT stops at the first difference, which keeps one broken loop from
                    // flooding the output with thousands of failures.
                    ASSERT_EQ(hexU(outs[1]), hexU(outs[0])) << name << " to U, seed " << seed;
                    ASSERT_EQ(consumed[1], consumed[0]) << name << " seed " << seed;
                    ASSERT_EQ(codes[1], codes[0]) << name << " seed " << seed;

                    UString units = mixedUnits(seed, 100 + seed * 37);
                    Bytes bytesOut[2];
                    for (int withOffsets = 0; withOffsets < 2; ++withOffsets) {
                        Cnv cnv(name);
                        UErrorCode status = U_ZERO_ERROR;
                        if (stop) {
                            ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr,
                                                  nullptr, &status);
                        }
                        std::vector<char> buffer(capacity);
                        std::vector<int32_t> offsets(capacity);
                        char *t = buffer.data();
                        const UChar *s = P(units);
                        ucnv_fromUnicode(cnv, &t, buffer.data() + capacity, &s,
                                         P(units) + units.size(),
                                         withOffsets ? offsets.data() : nullptr, true, &status);
                        bytesOut[withOffsets].assign(buffer.data(), t);
                        // consumed and codes are used again for this direction; the values of the
                        // other one have been compared above.
                        consumed[withOffsets] = (size_t)(s - P(units));
                        codes[withOffsets] = status;
                    }
                    ASSERT_EQ(hex(bytesOut[1]), hex(bytesOut[0])) << name << " from U " << seed;
                    ASSERT_EQ(consumed[1], consumed[0]) << name << " seed " << seed;
                    ASSERT_EQ(codes[1], codes[0]) << name << " seed " << seed;
                }
            }
        }
    }
}

TEST(ConverterBlockLoops, Latin1ToUtf8DirectPathMatchesThePivot) {
    // ucnv_convertEx from ISO-8859-1 to UTF-8 converts directly; small targets
    // split two-byte characters, which the pivot path then takes over.
    Bytes latin1;
    // Places an E9 at each seventh byte. As 7 shares no factor with a power of two, the two-byte
    // characters fall on different positions of successive blocks.
    for (int i = 0; i < 600; ++i) latin1 += (i % 7 == 0) ? '\xE9' : (char)('a' + i % 26);
    latin1 += "\xFF\x80";
    UErrorCode status = U_ZERO_ERROR;
    UString units(latin1.size(), u'\0');
    Cnv l1("ISO-8859-1");
    ucnv_toUChars(l1, static_cast<UChar *>(units.data()), (int32_t)units.size(), latin1.data(),
                  (int32_t)latin1.size(), &status);
    Cnv u8("UTF-8");
    // A Latin-1 byte becomes at most two UTF-8 bytes, and the extra one leaves room for the NUL,
    // so the status can end as exactly U_ZERO_ERROR.
    std::vector<char> expected(latin1.size() * 2 + 1);
    int32_t expectedLength = ucnv_fromUChars(u8, expected.data(), (int32_t)expected.size(),
                                             P(units), (int32_t)units.size(), &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    // These are sizes of the target, not of the input. With 1, no two-byte character ever fits
    // whole; 5000 takes the entire result in one call.
    for (int32_t chunk : {1, 2, 3, 17, 5000}) {
        Cnv source("ISO-8859-1");
        Cnv target("UTF-8");
        Bytes got;
        const char *s = latin1.data();
        UChar pivot[64];
        UChar *ps = pivot, *pt = pivot;
        do {
            std::vector<char> out(chunk);
            char *t = out.data();
            status = U_ZERO_ERROR;
            // The limit stays the end of the text and flush is always true. Progress is kept in s
            // and in the two pivot pointers across the overflow rounds.
            ucnv_convertEx(target, source, &t, out.data() + chunk, &s,
                           latin1.data() + latin1.size(), pivot, &ps, &pt, pivot + 64, false, true,
                           &status);
            got.append(out.data(), t);
        } while (status == U_BUFFER_OVERFLOW_ERROR);
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        EXPECT_EQ(hex(Bytes(expected.data(), expectedLength)), hex(got)) << "chunk " << chunk;
    }
}

namespace {

// One conversion of a whole input through targets of capacity units, with or
// without offsets (without, the converters take their block loops).
struct PathRun {
    // A single type for both directions lets one comparison function serve both.
    std::string out;  // output bytes, or UTF-16 units as pairs of bytes
    size_t consumed = 0;
    UErrorCode status = U_ZERO_ERROR;
};

// The input sits in a larger buffer, between units (outside) that would
// change the result if a loop read them.
PathRun toUnicodePath(UConverter *cnv, const Bytes &in, const Bytes &outside, bool withOffsets,
                      size_t capacity) {
    // The same converter is used for many positions, and a stop run may have ended in an error, so
    // each run starts from a clean state.
    ucnv_resetToUnicode(cnv);
    UErrorCode status = U_ZERO_ERROR;
    UString out;
    std::vector<UChar> buffer(capacity);
    std::vector<int32_t> offsets(capacity);
    // Reading past either end stays inside this string, so a loop that does so gives a different
    // result instead of touching foreign memory.
    const Bytes all = outside + in + outside;
    const char *start = all.data() + outside.size(), *s = start;
    // Repeats only on overflow. Success and a stopping error both end the loop, so the final
    // status and position describe the whole run.
    do {
        status = U_ZERO_ERROR;
        UChar *t = buffer.data();
        ucnv_toUnicode(cnv, &t, buffer.data() + capacity, &s, start + in.size(),
                       withOffsets ? offsets.data() : nullptr, true, &status);
        out.append(buffer.data(), t);
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    // Stores the units as raw bytes in the machine's own order, which is enough for comparing two
    // runs with each other.
    return {std::string(reinterpret_cast<const char *>(out.data()), out.size() * 2),
            (size_t)(s - start), status};
}

PathRun fromUnicodePath(UConverter *cnv, const UString &in, const UString &outside,
                        bool withOffsets, size_t capacity) {
    ucnv_resetFromUnicode(cnv);
    UErrorCode status = U_ZERO_ERROR;
    Bytes out;
    std::vector<char> buffer(capacity);
    std::vector<int32_t> offsets(capacity);
    // Has to be a named variable, because the source pointers refer to its buffer until the
    // function returns.
    const UString all = outside + in + outside;
    const UChar *start = P(all) + outside.size(), *s = start;
    do {
        status = U_ZERO_ERROR;
        char *t = buffer.data();
        ucnv_fromUnicode(cnv, &t, buffer.data() + capacity, &s, start + in.size(),
                         withOffsets ? offsets.data() : nullptr, true, &status);
        out.append(buffer.data(), t);
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    return {out, (size_t)(s - start), status};
}

template <typename What>
void expectSamePath(const PathRun &block, const PathRun &unit, What what) {
    // The usual case returns before what() is called, so the description is built only for a real
    // difference. The separate checks below then show which of the three values differ.
    if (unit.out == block.out && unit.consumed == block.consumed && unit.status == block.status) {
        return;
    }
    EXPECT_EQ(hex(unit.out), hex(block.out)) << what();
    EXPECT_EQ(unit.consumed, block.consumed) << what();
    EXPECT_EQ(unit.status, block.status) << what();
}

// Where a boundary value goes: after `before` padding units, followed by
// `after` more. The block loops read 4, 8 or 16 units a step and the vector
// kernel of UTF-8 needs 48 bytes in hand and works in windows of 16 and 32:
// every offset up to 20 and those around 32, at every distance from the end
// up to 9, then 16, 17 and 48. The table-driven converters build lead-byte
// tables from 256 bytes on and keep the last two bytes of the source for the
// checked loop: offsets 256 to 258, near the end.
std::vector<std::pair<size_t, size_t>> positions() {
    std::vector<std::pair<size_t, size_t>> v;
    for (size_t before = 0; before <= 33; ++before) {
        // Leaves out 21 to 30, which gives 24 values here. With 12 distances each and the 15 pairs
        // of the loop below, that makes 303 positions, or 909 comparisons for each value tested.
        if (before > 20 && before < 31) continue;
        for (size_t after : {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 48}) v.push_back({before, after});
    }
    for (size_t before = 256; before <= 258; ++before) {
        for (size_t after : {0, 1, 2, 3, 48}) v.push_back({before, after});
    }
    return v;
}

// For every place of a value (build(before, after) makes the input), with the
// substitute callback into a large target and into one that ends anywhere,
// and with the stop callback: the block loops (run(cnv, false, capacity))
// agree with the unit loops (true).
template <typename Build, typename Run>
void expectBlockLoopsAgree(const char *converter, const char *why, Build build, Run run) {
    // Opened once for all positions, as opening them for each would dominate the running time. The
    // run functions reset them before use.
    Cnv substitute(converter), stopping(converter);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(stopping, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(stopping, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const struct {
        bool stop;
        // The capacity of 11 is no multiple of a block size, so the end of the target falls at
        // changing places within a block.
        size_t capacity;
    } kRuns[] = {{false, 400}, {false, 11}, {true, 400}};
    for (const auto &position : positions()) {
        const size_t before = position.first, after = position.second;
        // Fills the input that run reads through its captured variables, so it has to come before
        // the runs at this position.
        build(before, after);
        for (const auto &r : kRuns) {
            auto what = [&] {
                return std::string(converter) + " " + why + " at " + std::to_string(before) + "+" +
                       std::to_string(after) + (r.stop ? " stop" : "") + " target " +
                       std::to_string(r.capacity);
            };
            UConverter *cnv = r.stop ? stopping : substitute;
            // The block run goes first and the unit run second, matching the parameters of
            // expectSamePath, whose messages treat the unit run as the expected one.
            expectSamePath(run(cnv, false, r.capacity), run(cnv, true, r.capacity), what);
        }
    }
}

}  // namespace

// Fast paths are tested with inputs long enough to enter them and each
// boundary value at each position of the block: every value below at every
// offset of the blocks of a padded input and at every distance from its end
// (see positions()), with the substitute and the stop callback, into a large
// target and into one that ends anywhere. The block loops (no offsets) must agree with the
// unit loops (with offsets), which the tables above pin to the definitions.
TEST(ConverterBlockLoops, BoundaryValuesAtEveryPositionOfTheBlock) {
    struct ToUCase {
        const char *converter;
        // Must be a complete, ordinary character of the charset, so UTF-16 needs two bytes, and
        // the EBCDIC charsets use 81 where the others use "a".
        Bytes pad;  // one padding unit
        // Values with a zero byte carry an explicit length, because a plain literal would end
        // there.
        Bytes value;
        const char *why;
    } toUCases[] = {
        {"UTF-8", "a", "\x7F", "last ASCII"},
        {"UTF-8", "a", "\x80", "lone trail byte"},
        {"UTF-8", "a", Bytes("\xC0\x80", 2), "overlong lead C0"},
        {"UTF-8", "a", "\xC1\xBF", "overlong lead C1"},
        {"UTF-8", "a", "\xC2\x80", "U+0080, the first two-byte code point"},
        {"UTF-8", "a", "\xDF\xBF", "U+07FF, the last two-byte code point"},
        {"UTF-8", "a", "\xC2\x41", "lead followed by a non-trail"},
        {"UTF-8", "a", "\xE0\x9F\xBF", "overlong three bytes"},
        {"UTF-8", "a", "\xE0\xA0\x80", "U+0800, the first three-byte code point"},
        {"UTF-8", "a", "\xED\x9F\xBF", "U+D7FF, before the surrogates"},
        {"UTF-8", "a", "\xED\xA0\x80", "a surrogate"},
        {"UTF-8", "a", "\xEE\x80\x80", "U+E000, after the surrogates"},
        {"UTF-8", "a", "\xEF\xBF\xBF", "U+FFFF"},
        {"UTF-8", "a", "\xF0\x8F\xBF\xBF", "overlong four bytes"},
        {"UTF-8", "a", "\xF0\x90\x80\x80", "U+10000"},
        {"UTF-8", "a", "\xF4\x8F\xBF\xBF", "U+10FFFF"},
        {"UTF-8", "a", "\xF4\x90\x80\x80", "above U+10FFFF"},
        {"UTF-8", "a", "\xF5\x80\x80\x80", "lead F5"},
        {"UTF-16BE", Bytes("\0a", 2), "\xD7\xFF", "U+D7FF"},
        {"UTF-16BE", Bytes("\0a", 2), Bytes("\xD8\x00\xDC\x00", 4), "first pair"},
        {"UTF-16BE", Bytes("\0a", 2), "\xDB\xFF\xDF\xFF", "last pair"},
        {"UTF-16BE", Bytes("\0a", 2), Bytes("\xD8\x00", 2), "unpaired lead"},
        {"UTF-16BE", Bytes("\0a", 2), Bytes("\xDC\x00", 2), "lone trail"},
        {"UTF-16BE", Bytes("\0a", 2), Bytes("\xE0\x00", 2), "U+E000"},
        {"UTF-16LE", Bytes("a\0", 2), "\xFF\xD7", "U+D7FF"},
        {"UTF-16LE", Bytes("a\0", 2), Bytes("\x00\xD8\x00\xDC", 4), "first pair"},
        {"UTF-16LE", Bytes("a\0", 2), "\xFF\xDB\xFF\xDF", "last pair"},
        {"UTF-16LE", Bytes("a\0", 2), Bytes("\xFF\xDB", 2), "unpaired lead"},
        {"UTF-16LE", Bytes("a\0", 2), Bytes("\xFF\xDF", 2), "lone trail"},
        {"ISO-8859-1", "a", "\x7F", "last ASCII"},
        {"ISO-8859-1", "a", "\x80", "first non-ASCII byte"},
        {"ISO-8859-1", "a", "\xFF", "last byte"},
        {"US-ASCII", "a", "\x7F", "last ASCII"},
        {"US-ASCII", "a", "\x80", "first illegal byte"},
        {"US-ASCII", "a", "\xFF", "last illegal byte"},
        {"windows-1252", "a", "\x7F", "last ASCII"},
        {"windows-1252", "a", "\x80", "euro sign, the first non-ASCII byte"},
        {"windows-1252", "a", "\x81", "unassigned byte"},
        {"windows-1252", "a", "\xFF", "last byte"},
        {"IBM037", "\x81", "\x40", "EBCDIC space"},
        {"IBM037", "\x81", "\xFF", "EBCDIC last byte"},
        {"Shift_JIS", "a", "\x81\x40", "first double-byte character"},
        {"Shift_JIS", "a", "\xFC\x4B", "last lead byte"},
        {"Shift_JIS", "a", "\xA1", "first half-width katakana"},
        {"Shift_JIS", "a", "\xDF", "last half-width katakana"},
        {"Shift_JIS", "a", "\x81\x7F", "illegal trail byte"},
        {"Shift_JIS", "a", "\x80", "unassigned single byte"},
        {"Shift_JIS", "a", "\xEF\xFC", "unassigned double-byte character"},
        {"EUC-JP", "a", "\xA1\xA1", "first two-byte character"},
        {"EUC-JP", "a", "\xFE\xFE", "last two-byte code"},
        {"EUC-JP", "a", "\x8E\xA1", "SS2 katakana"},
        {"EUC-JP", "a", "\x8F\xA2\xAF", "SS3 three-byte character"},
        {"EUC-JP", "a", "\xA1\x41", "lead byte before a non-trail"},
        {"GBK", "a", "\x81\x40", "first double-byte character"},
        {"GBK", "a", "\xFE\x4F", "a character of the last lead byte"},
        {"GBK", "a", "\x80", "single byte 80"},
        {"gb18030", "a", "\x81\x30\x81\x30", "first four-byte sequence"},
        {"gb18030", "a", "\x90\x30\x81\x30", "U+10000"},
        {"gb18030", "a", "\xE3\x32\x9A\x35", "U+10FFFF"},
        {"ibm-930", "\x81", "\x0E\x44\x5A\x0F", "SO, a double-byte character, SI"},
        {"ibm-930", "\x81", "\x0E\x0F", "SO SI"},
    };
    struct FromUCase {
        const char *converter;
        UString value;
        const char *why;
    } fromUCases[] = {
        {"UTF-8", u"\u007F", "last one-byte code point"},
        {"UTF-8", u"\u0080", "first two-byte code point"},
        {"UTF-8", u"\u07FF", "last two-byte code point"},
        {"UTF-8", u"\u0800", "first three-byte code point"},
        {"UTF-8", u"\uD7FF", "before the surrogates"},
        {"UTF-8", u"\uE000", "after the surrogates"},
        {"UTF-8", u"\uFFFF", "last three-byte code point"},
        {"UTF-8", u"\U00010000", "first pair"},
        {"UTF-8", u"\U0010FFFF", "last pair"},
        {"UTF-8", UString(1, u'\xD800'), "unpaired lead"},
        {"UTF-8", UString(1, u'\xDFFF'), "lone trail"},
        {"UTF-16BE", u"\uD7FF", "before the surrogates"},
        {"UTF-16BE", u"\U0010FFFF", "last pair"},
        {"UTF-16BE", UString(1, u'\xDBFF'), "unpaired lead"},
        {"UTF-16BE", UString(1, u'\xDC00'), "lone trail"},
        {"UTF-16LE", u"\U00010000", "first pair"},
        {"UTF-16LE", UString(1, u'\xD800'), "unpaired lead"},
        {"UTF-16LE", UString(1, u'\xDFFF'), "lone trail"},
        {"ISO-8859-1", u"\u00FF", "last Latin-1 code point"},
        {"ISO-8859-1", u"\u0100", "first unassigned code point"},
        {"ISO-8859-1", UString(1, u'\xD800'), "unpaired lead"},
        {"US-ASCII", u"\u007F", "last ASCII"},
        {"US-ASCII", u"\u0080", "first unassigned code point"},
        {"windows-1252", u"\u007F", "last ASCII"},
        {"windows-1252", u"\u0080", "unassigned C1 control"},
        {"windows-1252", u"\u20AC", "euro sign"},
        {"windows-1252", u"\u0FFF", "last code point of the single-byte fast index"},
        {"windows-1252", u"\u1000", "first code point after it"},
        {"windows-1252", u"\U00010000", "a pair"},
        {"windows-1252", UString(1, u'\xD800'), "unpaired lead"},
        {"IBM037", u"\u00FF", "last Latin-1 code point"},
        {"Shift_JIS", u"\u3000", "ideographic space"},
        {"Shift_JIS", u"\uFF61", "first half-width katakana"},
        {"Shift_JIS", u"\u0080", "unassigned"},
        {"Shift_JIS", u"\uD7FF", "before the surrogates"},
        {"Shift_JIS", u"\uE000", "first private use code point"},
        {"Shift_JIS", u"\uFFFF", "last BMP code point"},
        {"Shift_JIS", u"\U00010000", "a pair"},
        {"Shift_JIS", UString(1, u'\xDC00'), "lone trail"},
        {"EUC-JP", u"\u4E00", "first unified ideograph"},
        {"EUC-JP", u"\uFF61", "SS2 katakana"},
        {"EUC-JP", u"\u4E02", "SS3 three-byte character"},
        {"GBK", u"\u4E02", "a double-byte character"},
        {"GBK", u"\uE000", "private use"},
        {"gb18030", u"\u0080", "first four-byte code point"},
        {"gb18030", u"\uFFFF", "last BMP code point"},
        {"gb18030", u"\U00010000", "first supplementary code point"},
        {"gb18030", u"\U0010FFFF", "last code point"},
        {"ibm-930", u"\u3000", "a double-byte character between single bytes"},
    };
    for (const ToUCase &c : toUCases) {
        // Shared by the two lambdas: build fills both strings, run reads them. They are declared
        // inside the loop and live until the call has returned.
        Bytes in, outside;
        expectBlockLoopsAgree(
            c.converter, c.why,
            [&](size_t before, size_t after) {
                in.clear();
                // Counts padding units, not bytes, so in UTF-16 a before of 33 puts the value at
                // byte 66.
                for (size_t i = 0; i < before; ++i) in += c.pad;
                in += c.value;
                for (size_t i = 0; i < after; ++i) in += c.pad;
                // Trail bytes would complete a cut sequence, padding would
                // extend a block.
                outside.clear();
                // Alternates with the position: odd ones are surrounded by padding, even ones by
                // 80 bytes. Both kinds of overrun are thus tried without doubling the number of
                // runs.
                for (size_t i = 0; i < 16; ++i) outside += before % 2 ? c.pad : "\x80";
            },
            [&](UConverter *cnv, bool withOffsets, size_t capacity) {
                return toUnicodePath(cnv, in, outside, withOffsets, capacity);
            });
    }
    for (const FromUCase &c : fromUCases) {
        UString in, outside;
        expectBlockLoopsAgree(
            c.converter, c.why,
            [&](size_t before, size_t after) {
                in = UString(before, u'a') + c.value + UString(after, u'a');
                // For even positions a trail surrogate follows the input directly, so a loop that
                // looked one unit too far would pair it with a lead at the very end.
                outside = UString(16, before % 2 ? u'a' : u'\xDC00');
            },
            [&](UConverter *cnv, bool withOffsets, size_t capacity) {
                return fromUnicodePath(cnv, in, outside, withOffsets, capacity);
            });
    }
}
