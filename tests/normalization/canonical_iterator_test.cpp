// CanonicalIterator: the strings it enumerates are exactly the canonically
// equivalent ones, checked against a brute-force enumeration built from the
// decompositions of the characters involved.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/hash.h"
#include "tests/support/utf16_text.h"
#include "zyl/canonical_iterator.h"
#include "zyl/normalizer.h"

using zyl::CanonicalIterator;
using zyl::Hashtable;
using zyl::Normalizer;
using zyl::UnicodeString;

namespace {

using zyltest::codePoints;
using zyltest::fromCodePoint;
using zyltest::str;
using zyltest::us;

// Two strings are canonically equivalent exactly when their NFD is equal, so the tests below
// reduce every equivalence check to comparing results of this function.
std::u16string nfd(const std::u16string &s) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString result;
    Normalizer::normalize(us(s), UNORM_NFD, 0, result, status);
    return str(result);
}

// Everything the iterator returns, in order, up to the first bogus string.
std::vector<std::u16string> drain(CanonicalIterator &it) {
    std::vector<std::u16string> out;
    // The cap keeps the loop finite if the iterator never reports its end. The string fetched when
    // the cap is hit is dropped.
    for (UnicodeString s = it.next(); !s.isBogus() && out.size() < 100000; s = it.next()) {
        out.push_back(str(s));
    }
    return out;
}

using Multiset = std::map<UChar32, int>;

// Every code point with a canonical decomposition, with that decomposition.
const std::vector<std::pair<UChar32, std::vector<UChar32>>> &allDecompositions() {
    // The table is built on the first call by a scan over all code points, then shared by every
    // later brute-force run.
    static std::vector<std::pair<UChar32, std::vector<UChar32>>> table = [] {
        std::vector<std::pair<UChar32, std::vector<UChar32>>> t;
        for (UChar32 c = 0; c <= 0x10ffff; ++c) {
            UChar buffer[32];
            // Passing false asks for canonical mappings only, so a compatibility character such as
            // U+FB01 stays out of the table. Such mappings would add letters that are not
            // canonically equivalent to the text.
            int32_t length = unorm_getDecomposition(c, false, buffer, 32);
            // Zero or a negative length means there is no decomposition to store. A length above
            // 32 would mean that the buffer was too small to hold it.
            if (length > 0 && length <= 32) {
                t.emplace_back(c, codePoints(std::u16string(
                                      reinterpret_cast<const char16_t *>(buffer), length)));
            }
        }
        return t;
    }();
    return table;
}

// Extends prefix with every character whose decomposition fits into what is
// left of the multiset; complete strings with the right NFD are collected.
void enumerate(const std::vector<std::pair<std::u16string, Multiset>> &alphabet, Multiset &left,
               int leftCount, const std::u16string &prefix, const std::u16string &target,
               std::set<std::u16string> &out) {
    // Using up the multiset proves only that the right code points are present, not that their
    // order is right. For a, U+0316, U+0301 the string U+0301, a, U+0316 also gets here, and only
    // the NFD comparison rejects it.
    if (leftCount == 0) {
        if (nfd(prefix) == target) {
            out.insert(prefix);
        }
        return;
    }
    for (const auto &letter : alphabet) {
        bool fits = true;
        int used = 0;
        // All counts are checked before any is subtracted, so an entry of left never goes below
        // zero. A letter that needs two of a mark fits only while two remain.
        for (const auto &cpCount : letter.second) {
            fits = fits && left[cpCount.first] >= cpCount.second;
            used += cpCount.second;
        }
        if (!fits) {
            continue;
        }
        for (const auto &cpCount : letter.second) {
            left[cpCount.first] -= cpCount.second;
        }
        // Each letter uses at least one code point, so leftCount shrinks at every level and the
        // recursion ends.
        enumerate(alphabet, left, leftCount - used, prefix + letter.first, target, out);
        // The one multiset is shared by all levels of the recursion, so what this letter took must
        // be given back before the next letter is tried.
        for (const auto &cpCount : letter.second) {
            left[cpCount.first] += cpCount.second;
        }
    }
}

// All strings canonically equivalent to source: built from the characters
// whose decompositions use only code points of source's NFD.
std::set<std::u16string> bruteForce(const std::u16string &source) {
    std::u16string target = nfd(source);
    std::vector<UChar32> cps = codePoints(target);
    Multiset have;
    for (UChar32 c : cps) {
        ++have[c];
    }
    std::vector<std::pair<std::u16string, Multiset>> alphabet;
    for (const auto &cpCount : have) {
        // Each distinct code point of the NFD is itself a letter that uses one of its kind.
        // Repeats are covered by the counts in have, not by more letters.
        alphabet.push_back({fromCodePoint(cpCount.first), Multiset{{cpCount.first, 1}}});
    }
    for (const auto &entry : allDecompositions()) {
        Multiset need;
        bool fits = true;
        for (UChar32 c : entry.second) {
            // The count test keeps the lookup from adding zero entries to have, which later serves
            // as the working multiset. Once a code point does not fit, the short circuit leaves
            // need incomplete, but then need is discarded.
            fits = fits && ++need[c] <= (have.count(c) ? have[c] : 0);
        }
        if (fits) {
            alphabet.push_back({fromCodePoint(entry.first), need});
        }
    }
    std::set<std::u16string> out;
    // For U+00C5 the multiset is one A and one U+030A, and the letters are those two, U+00C5 and
    // U+212B. The search yields A U+030A, U+00C5 and U+212B, while U+030A A fails the NFD test.
    // The count passed is in code points, matching how letters are charged, not in UTF-16 units.
    enumerate(alphabet, have, (int)cps.size(), u"", target, out);
    return out;
}

struct EquivalenceCase {
    std::u16string source;
    const char *why;
};

const EquivalenceCase kSources[] = {
    {u"\u00C5", "composite, decomposed form and the Angstrom sign"},
    {u"a\u0316\u0301", "two marks of different classes, one composes"},
    {u"x\u0307\u0323", "the composite takes the later mark"},
    {u"\u1E0A\u0323", "composites with either mark"},
    {u"\u0344", "a segment that starts with a non-starter"},
    {u"\uAC01", "Hangul LVT syllable"},
    {u"\U0001D15E\u0301", "supplementary composite"},
    {u"\u00C5b\u00E9", "three segments multiply"},
    {u"\u0F73", "a decomposition into two marks of different classes"},
};

TEST(CanonicalIterator, EnumeratesExactlyTheEquivalentStrings) {
    for (const EquivalenceCase &c : kSources) {
        UErrorCode status = U_ZERO_ERROR;
        CanonicalIterator it(us(c.source), status);
        ASSERT_TRUE(U_SUCCESS(status)) << c.why << ": " << u_errorName(status);
        // The iterator reports its source in NFD, not as the text that was passed in.
        EXPECT_EQ(str(it.getSource()), nfd(c.source)) << c.why;
        std::vector<std::u16string> results = drain(it);
        std::set<std::u16string> found(results.begin(), results.end());
        // The set drops duplicates, so equal sizes prove that no string was returned twice.
        EXPECT_EQ(found.size(), results.size()) << c.why << ": no string twice";
        for (const std::u16string &r : results) {
            EXPECT_EQ(nfd(r), nfd(c.source)) << c.why;
        }
        // The loop above shows that nothing wrong is returned; this comparison also shows that
        // nothing is missing.
        EXPECT_EQ(found, bruteForce(c.source)) << c.why;
        EXPECT_TRUE(found.count(c.source)) << c.why;
    }
}

TEST(CanonicalIterator, RandomShortStringsMatchTheBruteForce) {
    const UChar32 alphabet[] = {'a',    'e',    'o',    'A',    0x0301, 0x0300,  0x0308, 0x0323,
                                0x0316, 0x0345, 0x03B1, 0x1F00, 0x0F71, 0x0F72,  0x1100, 0x1161,
                                0x11A8, 0x0654, 0x0627, 0x0CC6, 0x0CD5, 0x1D157, 0x1D165};
    uint32_t seed = 12345;
    auto random = [&seed](uint32_t n) {
        // A fixed seed and wrapping unsigned arithmetic give the same strings on every run, so a
        // failing round can be repeated. The result comes from the upper half because the low bits
        // of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 60; ++round) {
        std::u16string source;
        // One to three code points keep the number of orders small enough for the exhaustive
        // search.
        for (uint32_t n = 1 + random(3); n > 0; --n) {
            source += fromCodePoint(alphabet[random(sizeof(alphabet) / sizeof(alphabet[0]))]);
        }
        UErrorCode status = U_ZERO_ERROR;
        CanonicalIterator it(us(source), status);
        ASSERT_TRUE(U_SUCCESS(status));
        std::vector<std::u16string> results = drain(it);
        std::set<std::u16string> found(results.begin(), results.end());
        EXPECT_EQ(found.size(), results.size());
        EXPECT_EQ(found, bruteForce(source)) << "round " << round;
    }
}

TEST(CanonicalIterator, AngstromAndReset) {
    UErrorCode status = U_ZERO_ERROR;
    CanonicalIterator it(us(u"\u00C5"), status);
    EXPECT_EQ(str(it.getSource()), u"A\u030A");
    std::vector<std::u16string> first = drain(it);
    EXPECT_EQ(std::set<std::u16string>(first.begin(), first.end()),
              (std::set<std::u16string>{u"A\u030A", u"\u00C5", u"\u212B"}));
    // The drain above has already consumed one bogus string; an exhausted iterator must go on
    // returning them until it is reset.
    EXPECT_TRUE(it.next().isBogus());
    it.reset();
    EXPECT_EQ(drain(it), first) << "the same order again";

    // An empty source has exactly one equivalent, the empty string. It must be told apart from the
    // bogus string that marks the end.
    it.setSource(us(u""), status);
    ASSERT_TRUE(U_SUCCESS(status));
    UnicodeString empty = it.next();
    EXPECT_FALSE(empty.isBogus());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(it.next().isBogus());
}

TEST(CanonicalIterator, OverlongSegmentFailsCleanly) {
    std::u16string text = u"a";
    // All the marks attach to the one starter, so the whole text is a single segment.
    for (int i = 0; i < 300; ++i) {
        text += u'\u0301';
    }
    UErrorCode status = U_ZERO_ERROR;
    CanonicalIterator it(us(text), status);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
    EXPECT_TRUE(it.next().isBogus());
    it.reset();
    EXPECT_TRUE(it.next().isBogus()) << "reset does not bring back missing pieces";

    // The status still holds the overflow, so it is cleared before the same iterator gets a new
    // source.
    status = U_ZERO_ERROR;
    it.setSource(us(u"\u00E9"), status);  // usable again
    EXPECT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(drain(it).size(), 3u);  // e + U+0301, U+00E9, e + U+0341

    // An iterator constructed with a failing status must be usable enough to report that it has no
    // strings.
    status = U_INVALID_FORMAT_ERROR;
    CanonicalIterator failed(us(u"a"), status);
    EXPECT_TRUE(failed.next().isBogus());
}

TEST(CanonicalIterator, Permute) {
    struct Case {
        std::u16string text;
        // In the expected sets this flag keeps starters in their original order: of the six orders
        // of a, b and U+0301, only the three with a before b remain.
        UBool skipZeros;
        std::set<std::u16string> expected;
    } const cases[] = {
        {u"abc", false, {u"abc", u"acb", u"bac", u"bca", u"cab", u"cba"}},
        {u"abc", true, {u"abc"}},  // starters other than the first never lead
        {u"ab\u0301", true, {u"ab\u0301", u"a\u0301b", u"\u0301ab"}},
        {u"a\U0001D165", false, {u"a\U0001D165", u"\U0001D165a"}},  // pairs move whole
        {u"\U0001D165", false, {u"\U0001D165"}},
        {u"", false, {u""}},
    };
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        Hashtable table(status);
        // The table owns the strings put into it and frees them when it is destroyed, so the loop
        // below copies their text into the set.
        table.setValueDeleter(uhash_deleteUnicodeString);
        UnicodeString text = us(c.text);
        CanonicalIterator::permute(text, c.skipZeros, &table, status);
        ASSERT_TRUE(U_SUCCESS(status));
        std::set<std::u16string> got;
        // The walk starts from -1; each call moves pos forward, and a null element ends it.
        int32_t pos = -1;
        for (const UHashElement *e = table.nextElement(pos); e != nullptr;
             e = table.nextElement(pos)) {
            got.insert(str(*static_cast<const UnicodeString *>(e->value.pointer)));
        }
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
