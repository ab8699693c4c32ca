// unorm_compare: canonical equivalence, case-insensitive and code point order
// comparison, against comparing fully normalized (and case-folded) strings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/normalization/normalization_test_file.h"
#include "zyl/normalizer.h"

using zyl::Normalizer;
using zyl::UnicodeString;

namespace {

// Views the string as UChar without copying, so the pointer holds only while the string lives
// unchanged; c_str() also supplies the NUL that calls with length -1 depend on.
const UChar *p(const std::u16string &s) {
    return reinterpret_cast<const UChar *>(s.c_str());
}

// Keeps only the direction of a result, so no test depends on how large the returned difference
// is: -32 and -1 both become -1.
int sign(int32_t x) {
    return x < 0 ? -1 : x > 0 ? 1 : 0;
}

// Lengths are in UTF-16 code units, so U+10000 counts as 2. The raw result is returned, and
// callers that need its direction wrap it in sign().
int32_t compare(const std::u16string &a, const std::u16string &b, uint32_t options,
                UErrorCode *status) {
    return unorm_compare(p(a), (int32_t)a.size(), p(b), (int32_t)b.size(), options, status);
}

// One row gives one direction only; TableOfCases derives the swapped one by negating expected. The
// texts must not contain NUL, because they are also passed with length -1.
struct Case {
    std::u16string s1, s2;
    uint32_t options;
    int expected;  // sign
    const char *why;
};

const Case kCases[] = {
    {u"a\u0301", u"\u00E1", 0, 0, "precomposed equals decomposed"},
    {u"a\u0301\u0316", u"\u00E1\u0316", 0, 0, "marks reordered by the normalization pass"},
    {u"\u212B", u"A\u030A", 0, 0, "singleton decomposition"},
    {u"\uAC01", u"\u1100\u1161\u11A8", 0, 0, "Hangul decomposes algorithmically"},
    {u"\U0001D15E", u"\U0001D157\U0001D165", 0, 0, "supplementary decomposition"},
    {u"A", u"a", 0, -1, "case matters by default"},
    {u"A", u"a", U_COMPARE_IGNORE_CASE, 0, "full case folding"},
    {u"\u00DF", u"SS", U_COMPARE_IGNORE_CASE, 0, "folding to a longer string"},
    {u"\u1F80", u"\u1F08\u0399", U_COMPARE_IGNORE_CASE, 0, "folding and decomposing together"},
    {u"I", u"\u0131", U_COMPARE_IGNORE_CASE | U_FOLD_CASE_EXCLUDE_SPECIAL_I, 0, "Turkic dotless i"},
    {u"I", u"\u0131", U_COMPARE_IGNORE_CASE, -1, "no Turkic rule by default"},
    {u"\u0130", u"\u0131\u0307", U_COMPARE_IGNORE_CASE | U_FOLD_CASE_EXCLUDE_SPECIAL_I, 0,
     "Turkic: NFD comes first, U+0130 is I + dot above and I folds to dotless i"},
    {u"\uFF61", u"\U00010000", 0, 1, "code unit order: U+FF61 above a lead surrogate"},
    {u"\uFF61", u"\U00010000", U_COMPARE_CODE_POINT_ORDER, -1, "code point order"},
    {u"\U00010000", u"\U00010001", U_COMPARE_CODE_POINT_ORDER, -1, "pairs differing in the trail"},
    {u"\U0002F900", u"\xD87E\u2000", 0, -1,
     "a pair that decomposes against its lead alone and a unit that decomposes: the equal "
     "leads are taken back whichever side is replaced first (a fuzz finding)"},
    {u"\U0002F900", u"\xD87E\u2000", U_COMPARE_IGNORE_CASE | U_COMPARE_CODE_POINT_ORDER, -1,
     "the same, folding"},
    {u"\xD87E", u"\U0002F800", 0, 1,
     "one string ends after the lead that begins the other's pair, which decomposes"},
    {u"", u"", 0, 0, "two empty strings"},
    {u"", u"\u0301", 0, -1, "empty sorts first"},
    {u"a\u0301\u0316", u"a\u0316\u0301", UNORM_INPUT_IS_FCD, -1,
     "a broken FCD promise is taken at its word"},
    {u"a\u0301\u0316", u"a\u0316\u0301", UNORM_INPUT_IS_FCD | U_FOLD_CASE_EXCLUDE_SPECIAL_I, 0,
     "the Turkic option still normalizes to NFD"},
    {u"\uAC00", u"\u1100\u1161", (uint32_t)UNORM_EXCLUDE_HANGUL << UNORM_COMPARE_NORM_OPTIONS_SHIFT,
     0, "an exclusion set does not hide canonical equivalence"},
};

// The three calls of a row share one status that starts clean for that row, so a failure in one
// row cannot spill into the next.
TEST(NormalizeCompare, TableOfCases) {
    for (const Case &c : kCases) {
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(sign(compare(c.s1, c.s2, c.options, &status)), c.expected) << c.why;
        // Swapping the arguments must flip the sign: "A" against "a" gives -1, so "a" against "A"
        // must give 1, while 0 stays 0.
        EXPECT_EQ(sign(compare(c.s2, c.s1, c.options, &status)), -c.expected) << c.why;
        // NUL-terminated forms give the same answer.
        EXPECT_EQ(sign(unorm_compare(p(c.s1), -1, p(c.s2), -1, c.options, &status)), c.expected)
            << c.why;
        // A single check covers all three calls, because a failure code set by an earlier one
        // stays in status.
        EXPECT_TRUE(U_SUCCESS(status)) << c.why << ": " << u_errorName(status);
    }
}

// A rejected call returns 0, which also means "equal", so the status has to be checked next to
// each result. It is reset between calls because a failure on entry ends the next call early.
TEST(NormalizeCompare, ArgumentErrors) {
    std::u16string a = u"a";
    UErrorCode status = U_ZERO_ERROR;
    // A null pointer is an error even with length 0; an empty string needs a real pointer.
    EXPECT_EQ(unorm_compare(nullptr, 0, p(a), 1, 0, &status), 0);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    status = U_ZERO_ERROR;
    // Of the negative lengths, -1 means NUL-terminated, and -2 is rejected.
    EXPECT_EQ(unorm_compare(p(a), -2, p(a), 1, 0, &status), 0);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    status = U_ZERO_ERROR;
    // Normalization options travel in the upper bits of the compare options, so the selector is
    // shifted just as UNORM_EXCLUDE_HANGUL is in the table.
    EXPECT_EQ(
        unorm_compare(p(a), 1, p(u"b"), 1, 0x40u << UNORM_COMPARE_NORM_OPTIONS_SHIFT, &status), 0);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR) << "exclusion selector 0x40";
    // The preset code differs from the one the call itself reports for bad arguments, so an
    // overwritten status would show.
    status = U_INVALID_FORMAT_ERROR;
    EXPECT_EQ(unorm_compare(p(a), 1, p(u"b"), 1, 0, &status), 0);
    EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
    EXPECT_EQ(unorm_compare(p(a), 1, p(u"b"), 1, 0, nullptr), 0);
}

// The texts have 400 * 3 = 1200 and 400 * 2 = 800 code units, yet must compare equal.
TEST(NormalizeCompare, LongStringsNormalizeOnTheHeap) {
    std::u16string decomposed, composed;
    for (int i = 0; i < 400; ++i) {
        decomposed += u"a\u0301\u0316";  // not FCD: needs the normalization pass
        composed += u"\u00E1\u0316";
    }
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(compare(decomposed, composed, 0, &status), 0);
    // Only the last mark changes, so a comparison that stopped early or cut a text short would
    // still report equality and fail here.
    composed.back() = u'\u0317';
    EXPECT_NE(compare(decomposed, composed, 0, &status), 0);
    EXPECT_TRUE(U_SUCCESS(status));
}

// The reference: NFD, then (ignoring case) full folding and NFD again.
UnicodeString reference(const std::u16string &s, uint32_t options) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString nfd;
    Normalizer::normalize(UnicodeString(p(s), (int32_t)s.size()), UNORM_NFD, 0, nfd, status);
    // Folding can turn a mark into a letter, as U+0345 becomes U+03B9, so its result is normalized
    // a second time before it is compared.
    if (options & U_COMPARE_IGNORE_CASE) {
        // The mask passes on the Turkic bit alone; the other compare options mean nothing to
        // foldCase.
        nfd.foldCase(options & U_FOLD_CASE_EXCLUDE_SPECIAL_I);
        Normalizer::normalize(nfd, UNORM_NFD, 0, nfd, status);
    }
    EXPECT_TRUE(U_SUCCESS(status));
    return nfd;
}

TEST(NormalizeCompare, AgreesWithNormalizedComparisonOnRandomStrings) {
    // Entries also interact where they join: \xD87E followed by \xDC00 forms U+2F800, and U+1100
    // followed by U+1161 is equivalent to U+AC00.
    const char16_t *alphabet[] = {
        u"a",          u"A",          u"b",          u"s",          u"S",          u"i",
        u"I",          u"\u0131",     u"\u0130",     u"\u00E1",     u"\u00C1",     u"\u00DF",
        u"\u0301",     u"\u0316",     u"\u0300",     u"\u0345",     u"\u03B9",     u"\u1F80",
        u"\u1F08",     u"\uAC00",     u"\u1100",     u"\u1161",     u"\u11A8",     u"\uFF61",
        u"\uFB01",     u"\u212B",     u"\u00C5",     u"\U00010000", u"\U0001D15E", u"\U0001D157",
        u"\U0001D165", u"\U00010428", u"\U00010400", u"\xDC00",     u"\u0F73",     u"\u0F71",
        u"\U0002F900", u"\xD87E",     u"\u2000",
    };
    const uint32_t optionSets[] = {
        0,
        U_COMPARE_CODE_POINT_ORDER,
        U_COMPARE_IGNORE_CASE,
        U_COMPARE_IGNORE_CASE | U_COMPARE_CODE_POINT_ORDER,
        U_COMPARE_IGNORE_CASE | U_FOLD_CASE_EXCLUDE_SPECIAL_I,
    };
    // The fixed seed repeats the run with the same library, but the standard leaves the
    // distributions' algorithm open, so another library may draw other strings.
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> length(0, 6);
    // Both bounds are inclusive, hence the - 1 that keeps the index inside the array.
    std::uniform_int_distribution<size_t> pick(0, sizeof(alphabet) / sizeof(alphabet[0]) - 1);
    auto randomString = [&] {
        std::u16string s;
        for (int n = length(rng); n > 0; --n) {
            s += alphabet[pick(rng)];
        }
        return s;
    };
    // round % 3 decides how s2 relates to s1: 0 draws it independently, 1 takes the NFC form of
    // s1, 2 appends one more entry to s1.
    for (int round = 0; round < 3000; ++round) {
        std::u16string s1 = randomString();
        // Often a canonically equivalent variant, so that equality is exercised.
        std::u16string s2 = (round % 3 == 0) ? randomString() : s1;
        if (round % 3 == 1 && !s2.empty()) {
            UErrorCode status = U_ZERO_ERROR;
            UnicodeString nfc;
            Normalizer::normalize(UnicodeString(p(s1), (int32_t)s1.size()), UNORM_NFC, 0, nfc,
                                  status);
            // The length is passed because getBuffer() does not promise a terminating NUL.
            s2.assign(reinterpret_cast<const char16_t *>(nfc.getBuffer()), nfc.length());
        } else if (round % 3 == 2) {
            // An appended mark may be reordered among the marks before it, so the longer string
            // does not have to sort after s1.
            s2 += alphabet[pick(rng)];
        }
        for (uint32_t options : optionSets) {
            UnicodeString r1 = reference(s1, options), r2 = reference(s2, options);
            int expected =
                sign((options & U_COMPARE_CODE_POINT_ORDER) ? r1.compareCodePointOrder(r2)
                                                            : r1.compare(r2));
            UErrorCode status = U_ZERO_ERROR;
            // Stops at the first mismatch. The round is written before std::hex and so prints in
            // decimal, the options in hexadecimal.
            ASSERT_EQ(sign(compare(s1, s2, options, &status)), expected)
                << "round " << round << " options " << std::hex << options;
            ASSERT_TRUE(U_SUCCESS(status));
        }
    }
}

// Every line of NormalizationTest.txt: columns 1..3 are canonically
// equivalent, and so are columns 4 and 5; a source equals its compatibility
// form exactly when their NFDs are equal.
TEST(NormalizeCompare, NormalizationTestColumnsAreEquivalent) {
    int failures = 0;
    bool found = zyltest::forEachNormalizationTest(
        [&](const std::string &line, const std::vector<std::u16string> &col) {
            UErrorCode status = U_ZERO_ERROR;
            // Indexes are one below the column numbers: col[0] is the source and col[3] its NFKC.
            // The last comparison does not demand equality, only the same answer as the reference
            // gives.
            bool ok = compare(col[0], col[1], 0, &status) == 0 &&
                      compare(col[2], col[0], 0, &status) == 0 &&
                      compare(col[1], col[2], U_COMPARE_CODE_POINT_ORDER, &status) == 0 &&
                      compare(col[3], col[4], 0, &status) == 0 &&
                      (compare(col[0], col[3], 0, &status) == 0) ==
                          (reference(col[0], 0) == reference(col[3], 0)) &&
                      U_SUCCESS(status);
            if (!ok) {
                ++failures;
                ADD_FAILURE() << line;
            }
            // Returning false ends the reading of the file, so a broad failure reports 20 lines
            // and not thousands.
            return failures < 20;
        });
    // false means that the data file is absent, which skips the test and does not fail it.
    if (!found) {
        GTEST_SKIP() << "no " << zyltest::normalizationTestPath();
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
