// NormalizationTest.txt 5.1.0: every line in all four forms, one-shot and
// incremental; quick checks consistent with the results; every code point not
// listed in the file's @Part1 normalizes to itself; FCD of the NFD column.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "props/normalization_queries.h"
#include "zyl/char_iterator.h"
#include "zyl/normalization.h"

namespace {

using U16 = std::u16string;

// Turns a field of hex code points separated by spaces into UTF-16; an empty field gives an empty
// string.
U16 fromHex(const std::string &field) {
    U16 s;
    std::istringstream in(field);
    std::string w;
    while (in >> w) {
        long c = strtol(w.c_str(), nullptr, 16);
        if (c > 0xffff) {
            // Builds a surrogate pair; 0xd7c0 is 0xd800 less 0x40, which takes off the 0x10000
            // offset in the same addition. For U+1D15E, c >> 10 is 0x74 and gives 0xD834, and the
            // low ten bits 0x15E give 0xDD5E.
            s += (char16_t)((c >> 10) + 0xd7c0);
            s += (char16_t)(0xdc00 | (c & 0x3ff));
        } else {
            s += (char16_t)c;
        }
    }
    return s;
}

std::string hex(const U16 &s) {
    std::string out;
    // Four digits, a space and the terminator need six bytes. Output is by code unit, so a
    // supplementary character appears as its two surrogates.
    char buf[8];
    for (char16_t c : s) {
        snprintf(buf, sizeof buf, "%04X ", (unsigned)c);
        out += buf;
    }
    return out;
}

U16 normalize(const U16 &s, UNormalizationMode mode, int32_t options = 0) {
    UErrorCode ec = U_ZERO_ERROR;
    // The first call has no destination and only measures. It reports an overflow for any
    // non-empty result, which is why the status is cleared before the real call.
    int32_t length = unorm_normalize(s.data(), (int32_t)s.size(), mode, options, nullptr, 0, &ec);
    // The extra unit leaves room for the terminating NUL. Without it the second call would end
    // with a not-terminated warning, which the exact comparison with U_ZERO_ERROR treats as a
    // failure.
    std::vector<char16_t> buffer(length + 1);
    ec = U_ZERO_ERROR;
    unorm_normalize(s.data(), (int32_t)s.size(), mode, options, buffer.data(), length + 1, &ec);
    EXPECT_EQ(U_ZERO_ERROR, ec) << u_errorName(ec);
    return U16(buffer.data(), length);
}

// The whole text normalized piece by piece with unorm_next (forward) or
// unorm_previous (backward).
U16 normalizeIncrementally(const U16 &s, UNormalizationMode mode, bool forward) {
    UCharIterator iter;
    uiter_setString(&iter, s.data(), (int32_t)s.size());
    if (!forward) {
        // Backward iteration consumes text before the current position, so it has to start at the
        // end.
        iter.move(&iter, 0, UITER_LIMIT);
    }
    U16 out;
    char16_t buffer[64];
    // The bound ends the loop even if a call fails to move the iterator; the text would then come
    // out wrong and the caller's comparison would fail.
    for (int guard = 0; guard < 1000; ++guard) {
        if (forward ? !iter.hasNext(&iter) : !iter.hasPrevious(&iter)) {
            break;
        }
        UErrorCode ec = U_ZERO_ERROR;
        int32_t length = forward ? unorm_next(&iter, buffer, 64, mode, 0, true, nullptr, &ec)
                                 : unorm_previous(&iter, buffer, 64, mode, 0, true, nullptr, &ec);
        EXPECT_TRUE(U_SUCCESS(ec)) << u_errorName(ec);
        EXPECT_LE(length, 64);
        U16 piece(buffer, length);
        // Going backward, the last piece arrives first, so each new piece goes in front. The text
        // inside a piece is already in reading order.
        out = forward ? out + piece : piece + out;
    }
    return out;
}

struct Line {
    int number;
    // Indexes 0 to 4 hold the columns that the test data calls c1 to c5.
    U16 c[5];
};

std::vector<Line> gLines;
std::set<int32_t> gPart1;  // code points listed in @Part1
// Records that loading was tried, not that it worked. A missing file is therefore not opened again
// for each test, and success is read from gLines instead.
bool gLoaded = false;

bool load() {
    if (gLoaded) {
        return !gLines.empty();
    }
    gLoaded = true;
    std::ifstream in(std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd/NormalizationTest.txt");
    if (!in) {
        return false;
    }
    std::string text;
    int number = 0;
    bool part1 = false;
    while (std::getline(in, text)) {
        ++number;
        if (text.empty() || text[0] == '#') {
            continue;
        }
        if (text[0] == '@') {
            // The flag stays in force until the next part header, so it applies to every data line
            // in between.
            part1 = text.compare(0, 6, "@Part1") == 0;
            continue;
        }
        Line line;
        line.number = number;
        std::istringstream fields(text);
        for (int i = 0; i < 5; ++i) {
            std::string field;
            // Only the first five fields are read, so the trailing comment on a data line is
            // ignored.
            std::getline(fields, field, ';');
            line.c[i] = fromHex(field);
        }
        if (part1) {
            // strtol stops at the first character that is not a hex digit, so this reads just the
            // first code point of the first column.
            gPart1.insert((int32_t)strtol(text.c_str(), nullptr, 16));
        }
        gLines.push_back(line);
    }
    return !gLines.empty();
}

class Conformance : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running with no lines, where its loops would pass
    // without checking anything.
    void SetUp() override {
        if (!load()) {
            GTEST_SKIP() << "no NormalizationTest.txt under " << ZYL_UNICODE_DIR;
        }
    }
};

// NFC: c2 == NFC(c1..c3), c4 == NFC(c4..c5); NFD: c3 == NFD(c1..c3), c5 == NFD(c4..c5);
// NFKC: c4 == NFKC(c1..c5); NFKD: c5 == NFKD(c1..c5).
struct Expectation {
    UNormalizationMode mode;
    int expected[5];  // per source column: the expected column (0-based)
};
// Normalizing column i in the given mode must produce column expected[i]. For NFD, the source at
// index 0 must become the column at index 2, while the source at index 3 must become the one at
// index 4.
const Expectation kExpectations[] = {
    {UNORM_NFC, {1, 1, 1, 3, 3}},
    {UNORM_NFD, {2, 2, 2, 4, 4}},
    {UNORM_NFKC, {3, 3, 3, 3, 3}},
    {UNORM_NFKD, {4, 4, 4, 4, 4}},
};

TEST_F(Conformance, EveryLineInAllForms) {
    EXPECT_GT(gLines.size(), 17000u);  // parts 0..3 of the 5.1.0 file
    int failures = 0;
    for (const Line &line : gLines) {
        for (const Expectation &e : kExpectations) {
            // The failure count spans the whole test. After 20 reports the outer loops still run,
            // but no more comparisons are made, which keeps a broken table from flooding the log.
            for (int i = 0; i < 5 && failures < 20; ++i) {
                const U16 &expected = line.c[e.expected[i]];
                U16 actual = normalize(line.c[i], e.mode);
                if (actual != expected) {
                    ++failures;
                    ADD_FAILURE() << "line " << line.number << " mode " << e.mode << " column "
                                  << i + 1 << ": " << hex(line.c[i]) << "-> " << hex(actual)
                                  << "expected " << hex(expected);
                }
            }
        }
    }
}

TEST_F(Conformance, QuickChecksAgreeWithResults) {
    int failures = 0;
    for (const Line &line : gLines) {
        for (const Expectation &e : kExpectations) {
            for (int i = 0; i < 5 && failures < 20; ++i) {
                const U16 &s = line.c[i];
                // Whether a column is already normalized is decided from the test data alone, so
                // this check does not depend on the normalizer being right.
                bool normalized = s == line.c[e.expected[i]];
                UErrorCode ec = U_ZERO_ERROR;
                UNormalizationCheckResult qc =
                    unorm_quickCheck(s.data(), (int32_t)s.size(), e.mode, &ec);
                UBool is = unorm_isNormalized(s.data(), (int32_t)s.size(), e.mode, &ec);
                ASSERT_TRUE(U_SUCCESS(ec));
                // MAYBE is accepted in both cases, since it promises nothing. YES and NO are
                // definite and must be true, and isNormalized has to settle every case.
                if ((qc == UNORM_YES && !normalized) || (qc == UNORM_NO && normalized) ||
                    (bool)is != normalized) {
                    ++failures;
                    ADD_FAILURE() << "line " << line.number << " mode " << e.mode << " column "
                                  << i + 1 << ": quick check " << qc << ", isNormalized " << (int)is
                                  << ", normalized " << normalized;
                }
            }
        }
        // NFD text is FCD; and FCD of any column is canonically equivalent to it.
        UErrorCode ec = U_ZERO_ERROR;
        const U16 &nfd = line.c[2];
        EXPECT_EQ(UNORM_YES, unorm_quickCheck(nfd.data(), (int32_t)nfd.size(), UNORM_FCD, &ec))
            << line.number;
        // The data has no FCD column to compare with, because FCD is not a unique form: U+00C0 and
        // A U+0300 both satisfy it. Equivalence is therefore tested by taking both sides to NFD.
        for (int i = 0; i < 5; ++i) {
            U16 fcd = normalize(line.c[i], UNORM_FCD);
            EXPECT_TRUE(unorm_isNormalized(fcd.data(), (int32_t)fcd.size(), UNORM_FCD, &ec))
                << line.number;
            EXPECT_EQ(normalize(line.c[i], UNORM_NFD), normalize(fcd, UNORM_NFD)) << line.number;
        }
    }
}

TEST_F(Conformance, IncrementalMatchesOneShot) {
    int failures = 0;
    for (const Line &line : gLines) {
        for (const Expectation &e : kExpectations) {
            for (int i = 0; i < 5 && failures < 20; ++i) {
                const U16 &expected = line.c[e.expected[i]];
                // The two directions may cut the text at different places, yet the joined pieces
                // must give the same result.
                for (bool forward : {true, false}) {
                    U16 actual = normalizeIncrementally(line.c[i], e.mode, forward);
                    if (actual != expected) {
                        ++failures;
                        ADD_FAILURE() << "line " << line.number << " mode " << e.mode
                                      << (forward ? " next" : " previous") << ": " << hex(line.c[i])
                                      << "-> " << hex(actual);
                    }
                }
            }
        }
    }
}

TEST_F(Conformance, UnlistedCodePointsAreUnchanged) {
    int failures = 0;
    for (int32_t c = 0; c <= 0x10ffff && failures < 20; ++c) {
        // The mask clears the low eleven bits, so the comparison matches the whole surrogate range
        // 0xD800 to 0xDFFF. Listed code points are covered by the line-by-line tests.
        if ((c & 0xfffff800) == 0xd800 || gPart1.count(c) != 0) {
            continue;
        }
        U16 s;
        if (c > 0xffff) {
            s += (char16_t)((c >> 10) + 0xd7c0);
            s += (char16_t)(0xdc00 | (c & 0x3ff));
        } else {
            s += (char16_t)c;
        }
        for (UNormalizationMode mode : {UNORM_NFC, UNORM_NFD, UNORM_NFKC, UNORM_NFKD}) {
            U16 out = normalize(s, mode);
            UErrorCode ec = U_ZERO_ERROR;
            // Unchanged output is not enough; the check must also recognize the character as
            // normalized in that mode.
            if (out != s || !unorm_isNormalized(s.data(), (int32_t)s.size(), mode, &ec)) {
                ++failures;
                ADD_FAILURE() << "U+" << std::hex << c << " mode " << mode << " -> " << hex(out);
            }
        }
    }
}

// On any text: the forms are idempotent and consistent with each other, the
// checks agree, and incremental, preflighted and concatenated results match
// the one-shot ones.
void checkInvariants(const U16 &s, std::mt19937 &random) {
    {
        U16 nfd = normalize(s, UNORM_NFD), nfc = normalize(s, UNORM_NFC);
        U16 nfkd = normalize(s, UNORM_NFKD), nfkc = normalize(s, UNORM_NFKC);
        U16 fcd = normalize(s, UNORM_FCD);
        // A failing ASSERT returns from this function only, so the caller's loop goes on with its
        // next text. That form of assertion also requires the function to return void.
        ASSERT_EQ(nfd, normalize(nfd, UNORM_NFD)) << hex(s);
        ASSERT_EQ(nfc, normalize(nfc, UNORM_NFC)) << hex(s);
        // Passing through the decomposed form and back must lose nothing. The same is asked of the
        // compatibility pair below, while FCD only has to keep the text canonically equivalent.
        ASSERT_EQ(nfc, normalize(nfd, UNORM_NFC)) << hex(s);
        ASSERT_EQ(nfd, normalize(nfc, UNORM_NFD)) << hex(s);
        ASSERT_EQ(nfkc, normalize(nfkd, UNORM_NFKC)) << hex(s);
        ASSERT_EQ(nfkd, normalize(nfkc, UNORM_NFKD)) << hex(s);
        ASSERT_EQ(nfd, normalize(fcd, UNORM_NFD)) << hex(s);
        struct Form {
            UNormalizationMode mode;
            // Points at the results above, which outlive the array, so no text is copied.
            const U16 *result;
        } forms[] = {{UNORM_NFD, &nfd},
                     {UNORM_NFC, &nfc},
                     {UNORM_NFKD, &nfkd},
                     {UNORM_NFKC, &nfkc},
                     {UNORM_FCD, &fcd}};
        for (const Form &f : forms) {
            UErrorCode ec = U_ZERO_ERROR;
            bool same = *f.result == s;
            UNormalizationCheckResult qc =
                unorm_quickCheck(s.data(), (int32_t)s.size(), f.mode, &ec);
            ASSERT_FALSE(qc == UNORM_YES && !same) << hex(s) << f.mode;
            // For FCD only the YES answer is tested against the output. The unique forms must also
            // never answer NO for text that normalization leaves unchanged.
            if (f.mode != UNORM_FCD) {
                ASSERT_FALSE(qc == UNORM_NO && same) << hex(s) << f.mode;
                ASSERT_EQ(same, (bool)unorm_isNormalized(s.data(), (int32_t)s.size(), f.mode, &ec))
                    << hex(s) << f.mode;
            }
            ASSERT_TRUE(
                unorm_isNormalized(f.result->data(), (int32_t)f.result->size(), f.mode, &ec))
                << hex(s) << f.mode;
            if (f.mode != UNORM_FCD) {
                ASSERT_EQ(*f.result, normalizeIncrementally(s, f.mode, true)) << hex(s) << f.mode;
                ASSERT_EQ(*f.result, normalizeIncrementally(s, f.mode, false)) << hex(s) << f.mode;
            }
            // A destination one unit short: the full length and an overflow.
            if (!f.result->empty()) {
                // The vector has the full size although one unit less is passed as capacity. For a
                // result of one unit the capacity is then zero, but the pointer is still valid.
                std::vector<char16_t> small(f.result->size());
                ec = U_ZERO_ERROR;
                int32_t n = unorm_normalize(s.data(), (int32_t)s.size(), f.mode, 0, small.data(),
                                            (int32_t)small.size() - 1, &ec);
                ASSERT_EQ((int32_t)f.result->size(), n) << hex(s) << f.mode;
                ASSERT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
            }
        }
        // Concatenating two normalized halves gives the normalized whole.
        size_t cut = s.empty() ? 0 : random() % s.size();
        // A cut between the two halves of a surrogate pair moves back by one, so that neither side
        // is left with half a character. For D834 DD5E, a cut of 1 becomes 0.
        if (cut > 0 && (s[cut] & 0xFC00) == 0xDC00 && (s[cut - 1] & 0xFC00) == 0xD800) {
            --cut;
        }
        U16 left = normalize(s.substr(0, cut), UNORM_NFC),
            right = normalize(s.substr(cut), UNORM_NFC);
        // The spare units hold the terminator, so that the status stays exactly U_ZERO_ERROR.
        std::vector<char16_t> dest(left.size() + right.size() + 8);
        UErrorCode ec = U_ZERO_ERROR;
        int32_t n = unorm_concatenate(left.data(), (int32_t)left.size(), right.data(),
                                      (int32_t)right.size(), dest.data(), (int32_t)dest.size(),
                                      UNORM_NFC, 0, &ec);
        ASSERT_EQ(U_ZERO_ERROR, ec);
        // Joining can change text on both sides of the seam: with e on the left and U+0301 on the
        // right, both already NFC, the whole must become U+00E9.
        ASSERT_EQ(normalize(left + right, UNORM_NFC), U16(dest.data(), n)) << hex(s) << cut;
    }
}

TEST(RandomText, InvariantsOfTheForms) {
    // Units that reach every path: marks of several classes, composites, Hangul
    // and Jamo, compatibility characters, paired and unpaired surrogates.
    const char16_t kUnits[] = u"aAeE\u00C0\u00C5\u00E9\u0300\u0301\u0316\u0323\u0327"
                              u"\u0334\u0344\u0345\u037A\u0B47\u0B3E\u0B57\u1100\u1161"
                              u"\u11A7\u11A8\u3133\uAC00\uAC01\u1E08\u1EAD\u1FB7\u212B"
                              u"\u2260\uF900\uFB01\u0958\u093C\u0F73\u0F71\u0F72"
                              u"\xD834\xDD5E\xD834\xDD65\xD834\xDD6D\xD800\xDC00 \u00A0";
    // Leaves out the literal's terminating NUL, which would otherwise be drawn as a unit.
    const int kUnitCount = (int)(sizeof(kUnits) / sizeof(kUnits[0])) - 1;
    // And every code point that normalization does not leave alone, with a few starters.
    std::vector<UChar32> codePoints = {'a', 'e', 'o', 'u', 0x1100, 0x1161, 0x11A8, 0xAC00};
    for (UChar32 c = 0xA0; c <= 0x10FFFF; ++c) {
        // The compatibility forms also apply the canonical mappings, so testing these two modes is
        // enough. Comparing with YES rather than NO also lets in MAYBE characters such as U+1161,
        // which has class 0 and does not decompose but can combine with a preceding character.
        if (u_getCombiningClass(c) != 0 || unorm_getQuickCheck(c, UNORM_NFKD) != UNORM_YES ||
            unorm_getQuickCheck(c, UNORM_NFKC) != UNORM_YES) {
            codePoints.push_back(c);
        }
    }
    EXPECT_GT(codePoints.size(), 16000u);  // Hangul syllables, decomposables, marks
    // The fixed seed makes runs repeatable. checkInvariants draws its cut from the same generator,
    // so adding or removing a draw there changes all later texts.
    std::mt19937 random(4111);
    for (int round = 0; round < 3000; ++round) {
        U16 s;
        // Lengths run from 0 to 11, so the empty text is tested too. Single units are drawn, which
        // lets surrogates land unpaired or in the wrong order.
        for (int i = (int)(random() % 12); i > 0; --i) {
            s += kUnits[random() % kUnitCount];
        }
        checkInvariants(s, random);
    }
    for (int round = 0; round < 10000; ++round) {
        U16 s;
        for (int i = (int)(random() % 6); i > 0; --i) {
            // Whole code points are drawn here, so a supplementary character enters as a complete
            // pair.
            UChar32 c = codePoints[random() % codePoints.size()];
            if (c > 0xFFFF) {
                s += (char16_t)((c >> 10) + 0xD7C0);
                s += (char16_t)(0xDC00 | (c & 0x3FF));
            } else {
                s += (char16_t)c;
            }
        }
        checkInvariants(s, random);
    }
}

}  // namespace
