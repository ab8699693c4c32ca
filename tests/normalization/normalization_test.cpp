// Normalization of strings, quick checks, FCD, options and exclusion sets,
// incremental normalization, concatenation and argument handling.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/lifecycle.h"
#include "normalization/normalizer_impl.h"
#include "zyl/char_iterator.h"
#include "zyl/normalization.h"

namespace {

using U16 = std::u16string;

// Runs the normalization twice: a first call without a buffer gets the length, a second fills a
// buffer of that size. Both calls must agree on the length, so each test that goes through this
// helper also checks preflighting. The checks are EXPECT, so a mismatch is reported and the text
// is still returned to the caller for its own comparison.
U16 normalize(const U16 &s, UNormalizationMode mode, int32_t options = 0) {
    UErrorCode ec = U_ZERO_ERROR;
    int32_t length = unorm_normalize(s.data(), (int32_t)s.size(), mode, options, nullptr, 0, &ec);
    // One unit more than the text leaves room for the terminating NUL. With exactly length units
    // the second call would report U_STRING_NOT_TERMINATED_WARNING and the status check below
    // would fail. It also keeps the vector non-empty for an empty result.
    std::vector<char16_t> buffer(length + 1);
    // The first call had capacity 0 and left an overflow status or a warning behind. A failure
    // passed in makes unorm_normalize return 0 without doing anything, so the status has to be
    // cleared before the second call.
    ec = U_ZERO_ERROR;
    EXPECT_EQ(length, unorm_normalize(s.data(), (int32_t)s.size(), mode, options, buffer.data(),
                                      length + 1, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec) << u_errorName(ec);
    return U16(buffer.data(), length);
}

// One row of the table below: normalizing input in the given mode with the given options must give
// expected exactly, unit for unit. The reason is printed when the row fails.
struct NormalizeCase {
    U16 input;
    UNormalizationMode mode;
    // Bits handed through unchanged. 0 means no exclusions and the current blocking rule; the rows
    // with a value keep some code points out of the normalization or switch to the older rule.
    int32_t options;
    U16 expected;
    const char *why;
};

// Hangul rows follow the syllable arithmetic: a trailing consonant adds its distance from U+11A7.
// So U+AC00 with U+11A8 gives U+AC01, U+D788 with U+11C2 adds 27 and gives U+D7A3, and U+11A7
// itself would add 0 and is left alone. U+3133 maps to U+11AA under compatibility, which adds 3.
// The surrogate strings are split before the letter A because a \x escape takes in every hex digit
// after it, and A is one.
const NormalizeCase kNormalizeCases[] = {
    {u"", UNORM_NFC, 0, u"", "empty"},
    {u"\u00C0", UNORM_NFD, 0, u"A\u0300", "canonical decomposition"},
    {u"A\u0300", UNORM_NFC, 0, u"\u00C0", "canonical composition"},
    {u"a\u0301\u0316", UNORM_NFD, 0, u"a\u0316\u0301", "class 220 moves before class 230"},
    {u"a\u0301\u0316", UNORM_FCD, 0, u"a\u0316\u0301", "make-FCD reorders"},
    {u"A\u0300", UNORM_FCD, 0, u"A\u0300", "already FCD"},
    {u"\u1100\u1161\u11A8", UNORM_NFC, 0, u"\uAC01", "L V T compose"},
    {u"\u1100\u1161\u11A7", UNORM_NFC, 0, u"\uAC00\u11A7", "U+11A7 is not a trailing consonant"},
    {u"\u1100\u1161\u3133", UNORM_NFKC, 0, u"\uAC03", "compatibility jamo joins the syllable"},
    {u"\u1100\u1161\u3133", UNORM_NFC, 0, u"\uAC00\u3133", "but not canonically"},
    {u"\uAC00\u11A8", UNORM_NFC, 0, u"\uAC01", "the first LV syllable takes a T"},
    {u"\uD788\u11C2", UNORM_NFC, 0, u"\uD7A3", "the last LV syllable takes the last T"},
    {u"\uD7A3\u11A8", UNORM_NFC, 0, u"\uD7A3\u11A8", "an LVT syllable takes no T"},
    {u"\uD7A4\u11A8", UNORM_NFC, 0, u"\uD7A4\u11A8", "U+D7A4, after the syllables: no T"},
    {u"\uD7A4\u11A8", UNORM_NFKC, 0, u"\uD7A4\u11A8", "U+D7A4 (NFKC)"},
    {u"\uABE4\u11A8", UNORM_NFC, 0, u"\uABE4\u11A8", "before the syllables: no T"},
    {u"\uAC01", UNORM_NFD, 0, u"\u1100\u1161\u11A8", "Hangul decomposition"},
    {u"\uAC00", UNORM_NFD, UNORM_EXCLUDE_HANGUL, u"\uAC00", "excluded syllable"},
    {u"\u1100\u1161", UNORM_NFC, UNORM_EXCLUDE_HANGUL, u"\u1100\u1161", "no excluded composite"},
    {u"a\u0323\u0302", UNORM_NFC, 0, u"\u1EAD", "composes across the lower class"},
    {u"\u0B47\u0300\u0B3E", UNORM_NFC, 0, u"\u0B47\u0300\u0B3E", "class 0 second is blocked"},
    {u"\u0B47\u0300\u0B3E", UNORM_NFC, UNORM_LEGACY_BLOCKING, u"\u0B4B\u0300", "older blocking"},
    {u"\u1100\u0300\u1161", UNORM_NFC, UNORM_LEGACY_BLOCKING, u"\uAC00\u0300", "Jamo across marks"},
    {u"\u1100\u0300\u1161", UNORM_NFC, 0, u"\u1100\u0300\u1161", "Jamo blocked by a mark"},
    {u"A\u0300", UNORM_NFC, 0x04, u"\u00C0", "0x04 selects an empty exclusion set"},
    {u"\u1B06", UNORM_NFD, 0, u"\u1B05\u1B35", "Balinese (Unicode 5.0) decomposes"},
    {u"\u1B06", UNORM_NFD, UNORM_REPERTOIRE_3_2, u"\u1B06", "not in Unicode 3.2"},
    {u"\u1B05\u1B35", UNORM_NFC, UNORM_REPERTOIRE_3_2, u"\u1B05\u1B35", "not composed either"},
    {u"\uF900", UNORM_NFD, UNORM_EXCLUDE_CJK_COMPAT, u"\uF900", "CJK compatibility excluded"},
    {u"\uF900", UNORM_NFC, 0, u"\u8C48", "CJK compatibility singleton"},
    {u"\uFB01", UNORM_NFKC, 0, u"fi", "compatibility ligature"},
    {u"\uFB01", UNORM_NFC, 0, u"\uFB01", "only compatibility"},
    {u"\U0001D15E", UNORM_NFD, 0, u"\U0001D157\U0001D165", "supplementary decomposition"},
    {u"\U0001D157\U0001D165", UNORM_NFC, 0, u"\U0001D157\U0001D165", "excluded composite"},
    {u"\U0001D400", UNORM_NFKD, 0, u"A", "supplementary compatibility"},
    {u"\xD800"
     u"A\xDC00\xD800",
     UNORM_NFC, 0,
     u"\xD800"
     u"A\xDC00\xD800",
     "unpaired surrogates"},
    {u"\xD800"
     u"A\xDC00\xD800",
     UNORM_NFKD, 0,
     u"\xD800"
     u"A\xDC00\xD800",
     "unpaired (NFKD)"},
    {u"\xD800"
     u"A\xDC00\xD800",
     UNORM_FCD, 0,
     u"\xD800"
     u"A\xDC00\xD800",
     "unpaired (FCD)"},
    {u"a\u0301\u0316", UNORM_NONE, 0, u"a\u0301\u0316", "mode none copies"},
    {u"e\u0301\u0301", UNORM_NFC, 0, u"\u00E9\u0301", "second mark of the same class blocked"},
    {u"\u00C5\u0301", UNORM_NFC, 0, u"\u01FA", "composite that combines forward"},
    {u"\u0344", UNORM_NFC, 0, u"\u0308\u0301", "excluded two-mark composite"},
    // "Maybe" code points (NFC quick check) that have nothing to combine with
    // keep their place; those that do compose.
    {u"\u0915\u093C", UNORM_NFC, 0, u"\u0915\u093C", "nukta after KA (no composite)"},
    {u"\u0928\u093C", UNORM_NFC, 0, u"\u0929", "nukta after NA composes"},
    {u"\u093C\u0915", UNORM_NFC, 0, u"\u093C\u0915", "nukta at the first unit"},
    {u"\u0915\u094D\u093C", UNORM_NFC, 0, u"\u0915\u093C\u094D", "nukta (7) before virama (9)"},
    {u"\u0928\u094D\u093C", UNORM_NFC, 0, u"\u0929\u094D", "reordered nukta composes"},
    {u"\u09C7\u09BE", UNORM_NFC, 0, u"\u09CB", "vowel sign AA after E composes"},
    {u"\u09A1\u09BC\u09BE", UNORM_NFC, 0, u"\u09A1\u09BC\u09BE", "AA after a nukta"},
    {u"\u09C7\u09BC\u09BE", UNORM_NFC, 0, u"\u09C7\u09BC\u09BE", "AA blocked by the nukta"},
    {u"\u09C7\u09BC\u09BE", UNORM_NFC, 0x100, u"\u09CB\u09BC", "not blocked by the older rule"},
    {u"\U00010000\u093C\u0928\u093C", UNORM_NFC, 0, u"\U00010000\u093C\u0929",
     "nukta after a supplementary starter"},
    {u"\u0915\u093C", UNORM_NFKC, 0, u"\u0915\u093C", "nukta after KA (NFKC)"},
    {u"\u0928\u093C", UNORM_NFKC, 0, u"\u0929", "nukta after NA composes (NFKC)"},
};

// Every row also passes through the preflight and status checks inside normalize(). A failing row
// does not stop the rows after it.
TEST(Normalize, Cases) {
    for (const NormalizeCase &t : kNormalizeCases) {
        EXPECT_EQ(t.expected, normalize(t.input, t.mode, t.options)) << t.why;
    }
}

// An empty source has nothing to copy, but the destination must still get its NUL. The 0x55 fill
// makes a missing write visible, since a zeroed buffer would pass without one.
TEST(Normalize, EmptyInEveryModeIsTerminated) {
    // UNORM_MODE_COUNT is the exclusive end of the valid modes and is itself rejected in
    // ArgumentErrors below.
    for (int mode = UNORM_NONE; mode < UNORM_MODE_COUNT; ++mode) {
        UChar dest[2] = {0x55, 0x55};
        UErrorCode ec = U_ZERO_ERROR;
        EXPECT_EQ(0, unorm_normalize(u"", 0, (UNormalizationMode)mode, 0, dest, 2, &ec));
        EXPECT_EQ(U_ZERO_ERROR, ec);
        EXPECT_EQ(0, dest[0]) << mode;
    }
}

// The returned length is 3 whatever the capacity; just the status tells how much arrived. Below 3
// units the text does not fit, at exactly 3 it fits without a NUL, which is a warning and not a
// failure, and at 4 the NUL fits too.
TEST(Normalize, PreflightingAndTermination) {
    struct Row {
        int32_t capacity;
        UErrorCode expected;
    } rows[] = {{0, U_BUFFER_OVERFLOW_ERROR},
                {2, U_BUFFER_OVERFLOW_ERROR},
                {3, U_STRING_NOT_TERMINATED_WARNING},
                {4, U_ZERO_ERROR}};
    // "xA" U+0300 "b" in NFC is "x" U+00C0 "b": 3 units, NUL-terminated source.
    for (const Row &r : rows) {
        UChar dest[4] = {0x55, 0x55, 0x55, 0x55};
        UErrorCode ec = U_ZERO_ERROR;
        // A null destination is legal with capacity 0 and an error with any other capacity, so the
        // pointer is dropped for the preflight row alone.
        EXPECT_EQ(3, unorm_normalize(u"xA\u0300b", -1, UNORM_NFC, 0, r.capacity ? dest : nullptr,
                                     r.capacity, &ec));
        EXPECT_EQ(r.expected, ec) << r.capacity;
        // Contents are compared once the whole text fits. After an overflow the test makes no
        // demand on what is in dest.
        if (r.capacity >= 3) {
            EXPECT_EQ(U16(u"x\u00C0b"), U16(dest, 3));
        }
        if (r.capacity == 4) {
            EXPECT_EQ(0, dest[3]);
        }
    }
}

// Each row breaks a single argument rule and keeps the others valid, so an error can be traced to
// the rule in its reason text. A new row should do the same, or it may pass because of a different
// check.
TEST(Normalize, ArgumentErrors) {
    // Initialized from a literal, so units 3 to 19 are zero. That makes the source in the row with
    // length -1 three units long, and a destination at offset 1 falls inside it. Rows that do not
    // test overlap write at offset 10, well away from the text.
    UChar buffer[20] = u"abc";
    struct Row {
        const UChar *src;
        int32_t srcLength;
        // Holds values outside the enumeration as well: mode 0 and UNORM_MODE_COUNT must both be
        // refused.
        UNormalizationMode mode;
        int32_t options;
        UChar *dest;
        int32_t capacity;
        const char *why;
    } rows[] = {
        {u"a", 1, UNORM_NFC, 0, buffer + 10, -1, "negative capacity"},
        {u"a", 1, UNORM_NFC, 0, nullptr, 5, "null dest with capacity"},
        {nullptr, 1, UNORM_NFC, 0, buffer + 10, 5, "null source"},
        {u"a", -2, UNORM_NFC, 0, buffer + 10, 5, "length below -1"},
        {buffer + 2, 1, UNORM_NFC, 0, buffer, 5, "source inside dest"},
        {buffer, 5, UNORM_NFC, 0, buffer + 2, 5, "dest inside source"},
        {buffer, -1, UNORM_NFC, 0, buffer + 1, 5, "dest inside a NUL-terminated source"},
        {u"a", 1, (UNormalizationMode)0, 0, buffer + 10, 5, "mode 0"},
        {u"a", 1, UNORM_MODE_COUNT, 0, buffer + 10, 5, "mode 7"},
        {u"a", 1, UNORM_NFC, 0x40, buffer + 10, 5, "exclusion selector 0x40"},
        {u"a", 1, UNORM_NFC, 0x60, buffer + 10, 5, "exclusion selector 0x60"},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        // A rejected call returns 0, which is also the length of a valid empty result. The status
        // is what tells the two apart.
        EXPECT_EQ(0,
                  unorm_normalize(r.src, r.srcLength, r.mode, r.options, r.dest, r.capacity, &ec))
            << r.why;
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec) << r.why;
    }
    // An incoming failure or a null status: nothing happens.
    UErrorCode ec = U_INVALID_FORMAT_ERROR;
    // The status passed in must come back unchanged, not replaced by a new error, so that the
    // first failure in a chain of calls survives.
    EXPECT_EQ(0, unorm_normalize(u"a", 1, UNORM_NFC, 0, buffer, 5, &ec));
    EXPECT_EQ(U_INVALID_FORMAT_ERROR, ec);
    EXPECT_EQ(0, unorm_normalize(u"a", 1, UNORM_NFC, 0, buffer, 5, nullptr));
    // Without a status there is no way to report the problem, so the quick check answers MAYBE,
    // which claims nothing about the text.
    EXPECT_EQ(UNORM_MAYBE, unorm_quickCheck(u"a", 1, UNORM_NFC, nullptr));
}

// One status runs through all the calls without a reset. A failure in any of them would stay in it
// and turn the later calls into no-ops, so the two status checks cover the whole chain. These
// functions take the destination first and the source after it, the reverse of unorm_normalize.
TEST(Normalize, FlatVariants) {
    UChar dest[8];
    UErrorCode ec = U_ZERO_ERROR;
    // The flag after the source length selects compatibility mappings: with false the letter A
    // with grave decomposes canonically, and further down true turns the ligature U+FB01 into two
    // letters.
    EXPECT_EQ(2, unorm_decompose(dest, 8, u"\u00C0", 1, false, 0, &ec));
    EXPECT_EQ(U16(u"A\u0300"), U16(dest, 2));
    EXPECT_EQ(1, unorm_compose(dest, 8, u"A\u0300", 2, false, 0, &ec));
    EXPECT_EQ(U16(u"\u00C0"), U16(dest, 1));
    EXPECT_EQ(2, unorm_compose(dest, 8, u"\uFB01", -1, true, 0, &ec));
    EXPECT_EQ(U16(u"fi"), U16(dest, 2));
    // Canonical composition leaves the ligature alone, so the length stays 1 where the
    // compatibility call above gave 2.
    EXPECT_EQ(1, unorm_internalNormalize(dest, 8, u"\uFB01", 1, UNORM_NFC, 0, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    // The internal forms with an explicit exclusion set and cleared options.
    const zyl::UnicodeSet *hangul = unorm_getNX(UNORM_EXCLUDE_HANGUL, &ec);
    // The set is passed directly while the options stay 0, so the set alone must keep U+AC00 as
    // one unit. The next call passes null in its place and gets the two Jamo. The set belongs to
    // the library's cache and is not deleted here.
    EXPECT_EQ(1, unorm_normalizeByMode(dest, 8, u"\uAC00", 1, UNORM_NFD, 0, hangul, &ec));
    EXPECT_EQ(2, unorm_normalizeByMode(dest, 8, u"\uAC00", 1, UNORM_NFD, 0, nullptr, &ec));
    EXPECT_EQ(3, unorm_makeFCD(dest, 8, u"a\u0301\u0316", 3, nullptr, &ec));
    EXPECT_EQ(U16(u"a\u0316\u0301"), U16(dest, 3));
    // This check has no status parameter and takes a null exclusion set. The marks have classes
    // 230 and 220, so they are out of order and the answer is false.
    EXPECT_FALSE(unorm_checkFCD(u"a\u0301\u0316", -1, nullptr));
    EXPECT_TRUE(unorm_checkFCD(u"A\u0300", -1, nullptr));
    EXPECT_EQ(U_ZERO_ERROR, ec);
}

// Pairs the quick answer with the exact one for the same text. YES goes with true and NO with
// false, but MAYBE can go with either, and the table has rows of both kinds.
struct CheckCase {
    U16 input;
    UNormalizationMode mode;
    UNormalizationCheckResult quick;
    // The exact answer, true when normalizing would leave the input as it is.
    bool normalized;
    const char *why;
};

// U+0B3E can combine with U+0B47 before it, hence MAYBE, but the U+0300 between them blocks it and
// the text is already in NFC. A plus U+0300 also gets MAYBE, and there the exact answer is false
// because they compose to U+00C0.
const CheckCase kCheckCases[] = {
    {u"A\u0300", UNORM_NFC, UNORM_MAYBE, false, "composes"},
    {u"\u00C0", UNORM_NFC, UNORM_YES, true, "composed"},
    {u"\u00C0", UNORM_NFD, UNORM_NO, false, "decomposes"},
    {u"a\u0300", UNORM_NFD, UNORM_YES, true, "decomposed"},
    {u"a\u0301\u0316", UNORM_NFD, UNORM_NO, false, "misordered"},
    {u"\u0B47\u0300\u0B3E", UNORM_NFC, UNORM_MAYBE, true, "maybe that stays"},
    {u"\u1100\u1161", UNORM_NFC, UNORM_MAYBE, false, "Jamo compose"},
    {u"\uFB01", UNORM_NFKC, UNORM_NO, false, "ligature"},
    {u"\uFB01", UNORM_NFC, UNORM_YES, true, "ligature canonically"},
    {u"A\u0300", UNORM_FCD, UNORM_YES, true, "FCD"},
    {u"a\u0301\u0316", UNORM_FCD, UNORM_NO, false, "not FCD"},
    {u"\u00C0\u0316", UNORM_FCD, UNORM_NO, false, "trail class 230 before lead 220"},
    {u"\xDC00\xD800", UNORM_NFC, UNORM_YES, true, "unpaired surrogates"},
};

// Asks three functions about each row and compares them with the table. They share one status,
// checked at the end of the row, so an error in an early call still shows.
TEST(QuickCheck, Cases) {
    for (const CheckCase &t : kCheckCases) {
        UErrorCode ec = U_ZERO_ERROR;
        EXPECT_EQ(t.quick, unorm_quickCheck(t.input.data(), (int32_t)t.input.size(), t.mode, &ec))
            << t.why;
        EXPECT_EQ(t.normalized,
                  (bool)unorm_isNormalized(t.input.data(), (int32_t)t.input.size(), t.mode, &ec))
            << t.why;
        // With the flag false, MAYBE is not an allowed answer and the function has to settle it as
        // YES or NO. The length -1 relies on the NUL that std::u16string keeps after its data and
        // on no row containing a NUL of its own.
        EXPECT_EQ(t.normalized ? UNORM_YES : UNORM_NO,
                  unorm_quickCheckInternal(t.input.data(), -1, t.mode, false, nullptr, &ec))
            << t.why;
        EXPECT_EQ(U_ZERO_ERROR, ec) << t.why;
    }
}

TEST(QuickCheck, OptionsAndErrors) {
    UErrorCode ec = U_ZERO_ERROR;
    // An excluded syllable is not decomposed, so NFD text may contain it.
    EXPECT_EQ(UNORM_NO, unorm_quickCheckWithOptions(u"\uAC00", 1, UNORM_NFD, 0, &ec));
    // Option value 1 takes Hangul syllables out of the normalization, which turns the NO of the
    // previous call into YES for the same text.
    EXPECT_EQ(UNORM_YES, unorm_quickCheckWithOptions(u"\uAC00", 1, UNORM_NFD, 1, &ec));
    // U+1B06 is outside Unicode 3.2, so with that repertoire it is left as it is and counts as
    // normalized. Without the option it decomposes, and the next call says false.
    EXPECT_TRUE(unorm_isNormalizedWithOptions(u"\u1B06", 1, UNORM_NFD, UNORM_REPERTOIRE_3_2, &ec));
    EXPECT_FALSE(unorm_isNormalizedWithOptions(u"\u1B06", 1, UNORM_NFD, 0, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    // UNORM_NONE is accepted by unorm_normalize, which then copies the text, but for a quick check
    // it is an illegal argument.
    EXPECT_EQ(UNORM_MAYBE, unorm_quickCheck(u"a", 1, UNORM_NONE, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    ec = U_ZERO_ERROR;
    // False is returned for a bad option as well as for text that is not normalized, so a caller
    // has to look at the status before using the answer.
    EXPECT_FALSE(unorm_isNormalizedWithOptions(u"a", 1, UNORM_NFC, 0x40, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
}

// Covers which code points each option selects, that a set is built once and then shared, and that
// it can be built again after u_cleanup().
TEST(ExclusionSets, SelectionCachingAndCleanup) {
    struct Row {
        int32_t options;
        // One code point that must be in the set and one that must not, mostly close to an edge:
        // U+D7A3 is the last Hangul syllable and U+D7A4 is just past it. For the Unicode 3.2
        // repertoire the set holds what lies outside that version, so U+0221 is in and U+0220 is
        // out.
        UChar32 in, out;
    } rows[] = {
        {UNORM_EXCLUDE_HANGUL, 0xD7A3, 0xD7A4},
        {UNORM_EXCLUDE_CJK_COMPAT, 0xFAD9, 0xFA0E},  // U+FA0E is a unified ideograph
        {UNORM_EXCLUDE_CJK_COMPAT, 0x2FA1D, 0xFA2E},
        {UNORM_REPERTOIRE_3_2, 0x0221, 0x0220},
        {UNORM_REPERTOIRE_3_2, 0x1B06, 0x0041},
        {UNORM_REPERTOIRE_3_2 | UNORM_EXCLUDE_HANGUL, 0xAC00, 0x0041},
        {UNORM_REPERTOIRE_3_2 | UNORM_EXCLUDE_HANGUL | 0x100, 0x0234, 0x0041},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        const zyl::UnicodeSet *set = unorm_getNX(r.options, &ec);
        // An assertion that ends the test, because the lines after it dereference the pointer.
        ASSERT_NE(nullptr, set) << r.options;
        EXPECT_TRUE(set->contains(r.in)) << r.options;
        EXPECT_FALSE(set->contains(r.out)) << r.options;
        // Compares addresses, not contents: a second request with the same options must return the
        // same object.
        EXPECT_EQ(set, unorm_getNX(r.options, &ec));  // cached
    }
    UErrorCode ec = U_ZERO_ERROR;
    // Null has two meanings here. For 0x100, which selects no exclusions, it comes with a clean
    // status and means that nothing is excluded; for the unsupported selector 0x40 below it comes
    // with an error.
    EXPECT_EQ(nullptr, unorm_getNX(0x100, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ(nullptr, unorm_getNX(0x40, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    // After cleanup the sets are built again.
    u_cleanup();
    // The status still holds the error provoked above and has to be cleared, or the next request
    // would fail because of it.
    ec = U_ZERO_ERROR;
    const zyl::UnicodeSet *set = unorm_getNX(UNORM_EXCLUDE_HANGUL, &ec);
    ASSERT_NE(nullptr, set);
    EXPECT_TRUE(set->contains(0xAC00));
}

// Starts with a cleanup so that no set is cached and the eight threads meet in the code that
// builds them. The cleanup itself has to run before the first thread starts.
TEST(ExclusionSets, FirstUseFromManyThreads) {
    u_cleanup();
    std::vector<std::thread> threads;
    // Sized before the threads start and not resized afterwards. Each thread writes its own
    // element, so the vector needs no lock.
    std::vector<U16> results(8);
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value because the loop changes it while the threads run. The
        // results are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&results, i] {
            // The two values differ in the lowest bit, the one that excludes Hangul, so two
            // different sets are requested at the same time. Both keep U+1B06 and U+F900 whole;
            // U+AC00 decomposes for even threads and stays for odd ones.
            const int32_t options = i % 2 == 0 ? 0x22 : 0x23;
            results[i] = normalize(u"\u1B06\uF900\u00C0\uAC00", UNORM_NFD, options);
        });
    }
    // The results may be read only after the joins, which order each thread's write before the
    // comparisons below.
    for (std::thread &t : threads) {
        t.join();
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(i % 2 == 0 ? U16(u"\u1B06\uF900A\u0300\u1100\u1161")
                             : U16(u"\u1B06\uF900A\u0300\uAC00"),
                  results[i]);
    }
}

// ---- incremental normalization and concatenation ---------------------------

TEST(Iteration, PiecesAndNeededToNormalize) {
    // Five units that fall into three pieces, each a starter with the marks after it. In the
    // middle piece U+0316 has a lower class than U+0300 and does not block it, so A and U+0300
    // compose and U+0316 follows.
    const U16 text = u"xA\u0300\u0316b";
    UCharIterator iter;
    uiter_setString(&iter, text.data(), (int32_t)text.size());
    UChar dest[8];
    struct Step {
        U16 piece;
        bool needed;
    } steps[] = {{u"x", false}, {u"\u00C0\u0316", true}, {u"b", false}};
    for (const Step &s : steps) {
        UErrorCode ec = U_ZERO_ERROR;
        // A start value that reads as true, so the steps expecting false fail if the call leaves
        // the flag untouched.
        UBool needed = 2;
        int32_t length = unorm_next(&iter, dest, 8, UNORM_NFC, 0, true, &needed, &ec);
        EXPECT_EQ(s.piece, U16(dest, length));
        EXPECT_EQ(s.needed, (bool)needed);
    }
    EXPECT_FALSE(iter.hasNext(&iter));
    // Backward, without normalizing: raw pieces.
    UErrorCode ec = U_ZERO_ERROR;
    // The loop above left the iterator at the end, so this first step back returns the b and the
    // next one the piece before it.
    EXPECT_EQ(1, unorm_previous(&iter, dest, 8, UNORM_NFC, 0, false, nullptr, &ec));
    // The units come back in text order although the iterator is read backward, and uncomposed
    // because the normalize flag is false.
    int32_t length = unorm_previous(&iter, dest, 8, UNORM_NFC, 0, false, nullptr, &ec);
    EXPECT_EQ(U16(u"A\u0300\u0316"), U16(dest, length));
    // From index 5, one unit and then three were passed going back, which leaves the iterator at
    // 1, between x and A.
    EXPECT_EQ(1, iter.getIndex(&iter, UITER_CURRENT));
}

TEST(Iteration, ModeNoneAndErrors) {
    const U16 text = u"\U0001D15Ea";
    UCharIterator iter;
    uiter_setString(&iter, text.data(), (int32_t)text.size());
    UChar dest[4];
    UErrorCode ec = U_ZERO_ERROR;
    // Mode none returns one code point at a time as it stands, here the two surrogates of U+1D15E
    // and not its decomposition. They do not fit in one unit, so the full length comes back with
    // an overflow.
    EXPECT_EQ(2, unorm_next(&iter, dest, 1, UNORM_NONE, 0, true, nullptr, &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    // The iterator has moved past the piece in spite of the overflow. A caller that wants to retry
    // with a larger buffer has to restore the position first.
    EXPECT_EQ(2, iter.getIndex(&iter, UITER_CURRENT));
    struct Row {
        UCharIterator *iter;
        UChar *dest;
        int32_t capacity;
        // Kept as an int so that the table can hold 0 and 7, both invalid, and cast them at the
        // call.
        int mode;
    } rows[] = {{nullptr, dest, 4, UNORM_NFC},
                {&iter, nullptr, 4, UNORM_NFC},
                {&iter, dest, -1, UNORM_NFC},
                {&iter, dest, 4, 0},
                {&iter, dest, 4, 7}};
    // Both directions must reject the same arguments, so each row goes through unorm_next and
    // unorm_previous with a fresh status.
    for (const Row &r : rows) {
        ec = U_ZERO_ERROR;
        EXPECT_EQ(0, unorm_next(r.iter, r.dest, r.capacity, (UNormalizationMode)r.mode, 0, true,
                                nullptr, &ec));
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
        ec = U_ZERO_ERROR;
        EXPECT_EQ(0, unorm_previous(r.iter, r.dest, r.capacity, (UNormalizationMode)r.mode, 0, true,
                                    nullptr, &ec));
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    }
}

// A piece may be far longer than the usual few units and must still come back whole, in one call.
TEST(Iteration, LongPieceMovesToTheHeap) {
    U16 text = u"a";
    text.append(300, u'\u0301');  // one piece of 301 units
    text += u"b";
    UCharIterator iter;
    uiter_setString(&iter, text.data(), (int32_t)text.size());
    std::vector<UChar> dest(400);
    UErrorCode ec = U_ZERO_ERROR;
    // The a takes the first accent and becomes U+00E1; the other 299 are blocked by their equal
    // class and stay. That gives 1 + 299 = 300 units written for 301 read, which is why the index
    // below is one more than the length.
    EXPECT_EQ(300, unorm_next(&iter, dest.data(), 400, UNORM_NFC, 0, true, nullptr, &ec));
    EXPECT_EQ(u'\u00E1', dest[0]);
    EXPECT_EQ(301, iter.getIndex(&iter, UITER_CURRENT));
}

// Each row is joined three ways: into a separate buffer, in place over the left string, and as a
// preflight. The interesting rows change text on both sides of the seam: in abc plus U+0301 def
// the c is rewritten to U+0107, although it was already the settled end of the left string.
TEST(Concatenate, Cases) {
    struct Row {
        U16 left, right;
        UNormalizationMode mode;
        U16 expected;
    } rows[] = {
        {u"A", u"\u0300", UNORM_NFC, u"\u00C0"},
        {u"abc", u"\u0301def", UNORM_NFC, u"ab\u0107def"},
        {u"\u1100", u"\u1161\u11A8x", UNORM_NFC, u"\uAC01x"},
        {u"a\u0301", u"\u0316", UNORM_NFD, u"a\u0316\u0301"},
        {u"", u"", UNORM_NFC, u""},
        {u"ab", u"cd", UNORM_NONE, u"abcd"},
    };
    for (const Row &r : rows) {
        UChar dest[16];
        UErrorCode ec = U_ZERO_ERROR;
        int32_t length = unorm_concatenate(r.left.data(), (int32_t)r.left.size(), r.right.data(),
                                           (int32_t)r.right.size(), dest, 16, r.mode, 0, &ec);
        EXPECT_EQ(U_ZERO_ERROR, ec);
        EXPECT_EQ(r.expected, U16(dest, length));
        // dest may be the left array itself.
        UChar inPlace[16];
        std::copy(r.left.begin(), r.left.end(), inPlace);
        ec = U_ZERO_ERROR;
        // The left length is given explicitly because the copy above brings no NUL with it. The
        // right string is passed with -1 and ends at its own NUL.
        length = unorm_concatenate(inPlace, (int32_t)r.left.size(), r.right.data(), -1, inPlace, 16,
                                   r.mode, 0, &ec);
        EXPECT_EQ(r.expected, U16(inPlace, length));
        // Preflighting.
        ec = U_ZERO_ERROR;
        // Just the length is compared, since with no room at all the status depends on whether the
        // result is empty.
        EXPECT_EQ((int32_t)r.expected.size(), unorm_concatenate(r.left.data(), -1, r.right.data(),
                                                                -1, nullptr, 0, r.mode, 0, &ec));
    }
    UChar dest[8] = u"abc";
    UErrorCode ec = U_ZERO_ERROR;
    // Here the right string starts inside dest and would be overwritten while it is still needed.
    // Sharing the array is allowed for the left string, as the loop above shows, but not for the
    // right one.
    EXPECT_EQ(0, unorm_concatenate(u"a", 1, dest + 1, 2, dest, 8, UNORM_NFC, 0, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);  // right overlaps dest
    ec = U_ZERO_ERROR;
    EXPECT_EQ(0, unorm_concatenate(nullptr, 1, u"a", 1, dest, 8, UNORM_NFC, 0, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
}

// The loops that skip units needing no lookup (two a step, below a threshold
// of each form or without data): fast paths are tested with inputs long
// enough to enter them and each boundary value at each position of the
// block. Each value at every offset of a run of padding that never
// interacts with it (ASCII below every threshold, or a CJK ideograph that is
// looked up and has no data) and at every distance from its end: the result
// is the padding around the value's own normal form, and the checks agree.
TEST(Normalize, BoundaryValuesAtEveryPositionOfTheSkipLoops) {
    // A value with its four normal forms. Unpaired surrogates are built with the count
    // constructor, which makes a string of that single unit.
    struct Case {
        U16 value;
        U16 nfc, nfd, nfkc, nfkd;
        const char *why;
    } cases[] = {
        {u"\u009F", u"\u009F", u"\u009F", u"\u009F", u"\u009F", "below every threshold"},
        {u"\u00A0", u"\u00A0", u"\u00A0", u" ", u" ", "first compatibility decomposition"},
        {u"\u00BF", u"\u00BF", u"\u00BF", u"\u00BF", u"\u00BF", "before the first canonical one"},
        {u"\u00C0", u"\u00C0", u"A\u0300", u"\u00C0", u"A\u0300", "first canonical decomposition"},
        {u"\u00E9", u"\u00E9", u"e\u0301", u"\u00E9", u"e\u0301", "precomposed letter"},
        {u"e\u0301", u"\u00E9", u"e\u0301", u"\u00E9", u"e\u0301", "letter and mark compose"},
        {u"\u02FF", u"\u02FF", u"\u02FF", u"\u02FF", u"\u02FF", "before the combining marks"},
        {u"\u0300", u"\u0300", u"\u0300", u"\u0300", u"\u0300", "first combining mark"},
        {u"\u0344", u"\u0308\u0301", u"\u0308\u0301", u"\u0308\u0301", u"\u0308\u0301",
         "excluded two-mark composite"},
        {u"\u0958", u"\u0915\u093C", u"\u0915\u093C", u"\u0915\u093C", u"\u0915\u093C",
         "composition exclusion"},
        {u"\u1161", u"\u1161", u"\u1161", u"\u1161", u"\u1161", "a vowel jamo alone"},
        {u"\u2000", u"\u2002", u"\u2002", u" ", u" ", "singleton"},
        {u"\uAC00", u"\uAC00", u"\u1100\u1161", u"\uAC00", u"\u1100\u1161", "Hangul syllable"},
        {u"\uF900", u"\u8C48", u"\u8C48", u"\u8C48", u"\u8C48", "CJK compatibility ideograph"},
        {u"\uFB01", u"\uFB01", u"\uFB01", u"fi", u"fi", "compatibility ligature"},
        {U16(1, 0xD800), U16(1, 0xD800), U16(1, 0xD800), U16(1, 0xD800), U16(1, 0xD800),
         "unpaired lead"},
        {U16(1, 0xDC00), U16(1, 0xDC00), U16(1, 0xDC00), U16(1, 0xDC00), U16(1, 0xDC00),
         "unpaired trail"},
        {u"\U0001D15E", u"\U0001D157\U0001D165", u"\U0001D157\U0001D165", u"\U0001D157\U0001D165",
         u"\U0001D157\U0001D165", "supplementary decomposition"},
        {u"\U00020000", u"\U00020000", u"\U00020000", u"\U00020000", u"\U00020000",
         "supplementary without data"},
    };
    const char16_t kPads[] = {u'q', u'\u4E00'};  // no composite starts with either
    for (const Case &c : cases) {
        // Pointers into the current case, valid for this pass of the loop, so that the four forms
        // share the code below.
        const std::pair<UNormalizationMode, const U16 *> forms[] = {
            {UNORM_NFC, &c.nfc}, {UNORM_NFD, &c.nfd}, {UNORM_NFKC, &c.nfkc}, {UNORM_NFKD, &c.nfkd}};
        for (char16_t pad : kPads) {
            // Zero to nine units in front and up to five behind put the value on both halves of a
            // two-unit step, at the very start and at the very end. This makes 60 texts for each
            // value and padding.
            for (size_t before = 0; before <= 9; ++before) {
                for (size_t after = 0; after <= 5; ++after) {
                    const U16 text = U16(before, pad) + c.value + U16(after, pad);
                    for (const auto &form : forms) {
                        const U16 expected = U16(before, pad) + *form.second + U16(after, pad);
                        ASSERT_EQ(expected, normalize(text, form.first, 0))
                            << c.why << " mode " << form.first << " at " << before << "+" << after;
                        UErrorCode ec = U_ZERO_ERROR;
                        // Derived from the expected text, so the table needs no column for it.
                        // U+00A0, for example, is normalized in NFC but not in NFKC, where it
                        // becomes a space.
                        const bool normalized = expected == text;
                        EXPECT_EQ(normalized,
                                  (bool)unorm_isNormalized(text.data(), (int32_t)text.size(),
                                                           form.first, &ec))
                            << c.why << " mode " << form.first << " at " << before << "+" << after;
                        UNormalizationCheckResult qc =
                            unorm_quickCheck(text.data(), (int32_t)text.size(), form.first, &ec);
                        // The quick check may answer MAYBE for either kind of text, for instance
                        // for a lone U+0300 in NFC. What it must not do is say NO to normalized
                        // text or YES to text that would change.
                        EXPECT_NE(normalized ? UNORM_NO : UNORM_YES, qc)
                            << c.why << " mode " << form.first << " at " << before << "+" << after;
                        EXPECT_EQ(U_ZERO_ERROR, ec);
                    }
                }
            }
        }
    }
}

// The composition fast paths (runs that keep marks in canonical order and
// "maybe" code points with nothing to combine with) against the general
// path, which an exclusion set selects: random text from code points around
// them (starters that combine forward or not, marks of several classes,
// Indic nuktas and vowel signs, supplementary code points on every plane),
// long enough for long runs, cut at every length near the edges.
TEST(Normalize, FastPathsAgreeWithTheGeneralPath) {
    const UChar32 kPool[] = {
        0x41,    0x61,     0x65,    0x6E,    0x300,   0x301,   0x302,   0x316,   0x323,
        0x334,   0x345,    0x915,   0x928,   0x930,   0x93C,   0x93E,   0x94D,   0x9A1,
        0x9AF,   0x9BC,    0x9BE,   0x9C7,   0x9CB,   0x9CD,   0x9D7,   0xB47,   0xB3E,
        0xCC6,   0xCC2,    0xCD5,   0x1100,  0x1161,  0x304B,  0x3099,  0x0020,  0x10000,
        0x1D157, 0x1D165,  0x1D16D, 0x1D15E, 0x20000, 0x30000, 0x4FFFF, 0xE0100, 0xE0001,
        0xF0000, 0x10FFFD, 0x110BA, 0x10A0D, 0x10A38, 0xFB01,  0x00C5,  0x2000};
    const int kPoolSize = (int)(sizeof(kPool) / sizeof(kPool[0]));
    // A fixed seed makes each run produce the same texts. They come from one running sequence, so
    // to reproduce a failing round the loop has to start from round 0; changing the pool or the
    // number of draws changes every later text.
    uint32_t seed = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps at 32 bits. The low bits of
    // such a generator repeat after short periods, so the lowest eight are shifted out before the
    // value is reduced to a pool index.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 600; ++round) {
        U16 text;
        // The first 300 rounds cycle through lengths 1 to 40, and the others draw one from 100 to
        // 499. The generator is advanced here in the long rounds only.
        int length = round < 300 ? 1 + round % 40 : 100 + (int)(next() % 400);
        // Length counts units, and a supplementary code point adds two, so a text can end up one
        // unit longer than asked. Surrogates are added in pairs and not cut apart.
        while ((int)text.size() < length) {
            UChar32 c = kPool[next() % kPoolSize];
            if (c <= 0xffff) {
                text.push_back((char16_t)c);
            } else {
                // 0xD7C0 is 0xD800 less 0x10000 >> 10, which folds the subtraction of 0x10000 into
                // the constant. U+1D15E gives 0x74 + 0xD7C0 = 0xD834 for the lead and 0xDC00 |
                // 0x15E = 0xDD5E for the trail.
                text.push_back((char16_t)((c >> 10) + 0xd7c0));
                text.push_back((char16_t)(0xdc00 | (c & 0x3ff)));
            }
        }
        // Just the two composing forms are compared, under the current blocking rule and the older
        // one.
        for (UNormalizationMode mode : {UNORM_NFC, UNORM_NFKC}) {
            for (int32_t blocking : {0, 0x100}) {
                // CJK compatibility ideographs are not in the pool: excluding
                // them changes no result, only the path taken.
                U16 general = normalize(text, mode, blocking | UNORM_EXCLUDE_CJK_COMPAT);
                ASSERT_EQ(general, normalize(text, mode, blocking)) << round;
                if (blocking == 0) {  // (the exact check knows only the current rule)
                    UErrorCode ec = U_ZERO_ERROR;
                    // The general path's result decides whether the text was normalized already,
                    // so the exact check is compared with it and not with the fast path.
                    EXPECT_EQ(general == text, (bool)unorm_isNormalized(
                                                   text.data(), (int32_t)text.size(), mode, &ec))
                        << round;
                    // The output must itself pass the exact check, and the last assertion asks
                    // that normalizing it again changes nothing.
                    EXPECT_TRUE(
                        unorm_isNormalized(general.data(), (int32_t)general.size(), mode, &ec))
                        << round;
                    ASSERT_EQ(general, normalize(general, mode)) << round;
                }
            }
        }
    }
}

}  // namespace
