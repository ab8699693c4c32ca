// Frozen sets: membership and spans through the BMP tables and through the
// string span agree with the thawed set and with naive spans written here from
// the definitions, for random sets and texts (UTF-16 with unpaired surrogates,
// UTF-8 with ill-formed sequences); plus the lifecycle of the accelerators.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/sets/naive_span.h"
#include "zyl/set.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;
using zyltest::hasUnpairedSurrogate;
using zyltest::NaiveSpan;
using zyltest::toUtf8;
using zyltest::Utf16Model;
using zyltest::Utf8Model;

namespace {

typedef std::pair<UChar32, UChar32> Range;

// The length is passed along, so a NUL inside the text would not cut it short.
UnicodeString us(const std::u16string &s) {
    return UnicodeString(s.data(), (int32_t)s.size());
}

std::u16string fromUs(const UnicodeString &s) {
    return std::u16string(s.getBuffer(), s.getBuffer() + s.length());
}

// Both ends of a range belong to it. Ranges may overlap or touch; the set merges them.
UnicodeSet makeSet(const std::vector<Range> &ranges, const std::vector<std::u16string> &strs) {
    UnicodeSet set;
    for (const Range &r : ranges) set.add(r.first, r.second);
    for (const std::u16string &s : strs) set.add(us(s));
    return set;
}

// --- random sets and texts --------------------------------------------------------------

struct RandomCase {
    // First and last code point, both included.
    std::vector<Range> ranges;
    std::vector<std::u16string> strs;
    std::vector<UChar32> pool;  // code points worth putting into texts
};

// Mostly values on either side of a limit: 7F/80, 7FF/800 and FFFF/10000, where UTF-8 grows by a
// byte, FF/100 at the end of Latin-1, and the ends of the lead and trail surrogates. U+FFFD is
// here because ill-formed UTF-8 counts as that code point.
const UChar32 kFixedPool[] = {0x61,   0x7f,   0x80,    0xe9,    0xff,    0x100,  0x416,
                              0x7ff,  0x800,  0x4e2d,  0xd800,  0xdbff,  0xdc00, 0xdfff,
                              0xfffd, 0xffff, 0x10000, 0x1f600, 0x10ffff};

// Builds one set and the code points for its texts. The profile indexes kBound, so it must be 0, 1
// or 2, for ranges within Latin-1, the BMP or all of Unicode. Between 0 and 11 ranges are drawn,
// so empty sets occur too.
RandomCase randomCase(std::mt19937 &rng, int profile, bool withStrings) {
    static const UChar32 kBound[] = {0x100, 0x10000, 0x110000};
    static const int32_t kLength[] = {1, 4, 64, 300, 5000};
    RandomCase rc;
    UChar32 bound = kBound[profile];
    for (int i = 0, k = rng() % 12; i < k; ++i) {
        UChar32 start = rng() % bound;
        // The limit is drawn first and the length below it, which mixes single code points (limit
        // 1 adds 0) with ranges that cross many blocks.
        UChar32 end = start + (UChar32)(rng() % kLength[rng() % 5]);
        // Ends that pass the bound are clamped: in profile 0, a start of 0xF0 with 0x20 added
        // gives 0x110 and is cut to 0xFF.
        rc.ranges.push_back({start, end < bound ? end : bound - 1});
    }
    // Added whatever the profile, so that a third of the sets are sure to contain what ill-formed
    // bytes stand for; random ranges would seldom hit it.
    if (rng() % 3 == 0) rc.ranges.push_back({0xfffd, 0xfffd});
    rc.pool.assign(std::begin(kFixedPool), std::end(kFixedPool));
    for (const Range &r : rc.ranges) {
        // Each range adds its two ends and the neighbours just outside, where a wrong limit would
        // show. For a range that starts at 0 the neighbour is -1, which the check below drops.
        for (UChar32 c : {r.first - 1, r.first, r.second, r.second + 1})
            if (c >= 0 && c <= 0x10ffff) rc.pool.push_back(c);
    }
    if (withStrings) {
        for (int i = 0, k = 1 + rng() % 5; i < k; ++i) {
            std::u16string s;
            int cps = 2 + rng() % 3;
            // One string in eight is long, with 17 to 36 or 250 to 289 code points; the second
            // kind lies around 254 units, a length the fixed examples below single out as well.
            if (rng() % 8 == 0) cps = rng() % 2 ? 17 + rng() % 20 : 250 + rng() % 40;  // long
            UChar32 filler = rc.pool[rng() % rc.pool.size()];
            for (int j = 0; j < cps; ++j) {
                // Long strings repeat one code point and vary only in the last, so a text made of
                // them matches almost everywhere and fails late.
                UChar32 c = (cps > 5 && j + 1 < cps) ? filler : rc.pool[rng() % rc.pool.size()];
                UChar buf[2];
                int32_t n = 0;
                // Writes one or two units and moves n along. Surrogates are written as they are,
                // so strings can hold unpaired ones, and a lead followed by a trail joins into a
                // pair.
                U16_APPEND_UNSAFE(buf, n, c);
                s.append(buf, n);
            }
            rc.strs.push_back(s);
        }
    }
    return rc;
}

// Code points of the pool and pieces of the strings.
std::u16string randomText(std::mt19937 &rng, const RandomCase &rc) {
    std::u16string t;
    for (int i = 0, k = rng() % 24; i < k; ++i) {
        // When the set has strings, about a quarter of the pieces come from them; the others are
        // single code points of the pool.
        unsigned pick = rng() % 4;
        if (pick == 0 && !rc.strs.empty()) {
            const std::u16string &s = rc.strs[rng() % rc.strs.size()];
            size_t cut = rng() % (s.size() + 1);
            // Half of these pieces are whole strings, a quarter are beginnings and a quarter are
            // ends. A cut may leave nothing or fall inside a surrogate pair; near misses like
            // these make a span start a match it can't finish.
            t += (rng() % 2) ? s : (rng() % 2 ? s.substr(0, cut) : s.substr(cut));
        } else {
            UChar buf[2];
            int32_t n = 0;
            U16_APPEND_UNSAFE(buf, n, rc.pool[rng() % rc.pool.size()]);
            t.append(buf, n);
        }
    }
    return t;
}

// UTF-8 with ill-formed pieces inserted (stray trail bytes, cut and over-long
// sequences, bytes that never occur), sometimes at the very end.
std::string randomUtf8(std::mt19937 &rng, const std::u16string &t) {
    // The entries are inserted as C strings, so none of them may contain a zero byte.
    static const char *const kBad[] = {"\x80",
                                       "\xbf",
                                       "\xc2",
                                       "\xe2\x82",
                                       "\xf0\x9f\x98",
                                       "\xc0\x80",
                                       "\xc1\xbf",
                                       "\xe0\x80\x80",
                                       "\xed\xa0\x80",
                                       "\xf4\x90\x80\x80",
                                       "\xf8\x88\x80\x80\x80",
                                       "\xff"};
    std::string s = toUtf8(t);
    // Half of the texts get no ill-formed piece, so the plain path is tested as well.
    if (rng() % 2) return s;
    for (int i = 0, k = 1 + rng() % 3; i < k; ++i) {
        // One piece in three goes to the very end, where a cut sequence meets the limit of the
        // text. The others may land inside a well-formed sequence and break that one too.
        size_t at = rng() % 3 == 0 ? s.size() : rng() % (s.size() + 1);
        s.insert(at, kBad[rng() % (sizeof(kBad) / sizeof(kBad[0]))]);
    }
    return s;
}

// Compares three answers for each text: the frozen set's, the thawed set's and the naive model's.
// The thawed set shows where freezing changes a result; the model shows mistakes that frozen and
// thawed sets have in common.
void expectSpansAgree(std::mt19937 &rng, int profile, bool withStrings, int rounds) {
    const USetSpanCondition kConds[] = {USET_SPAN_NOT_CONTAINED, USET_SPAN_CONTAINED,
                                        USET_SPAN_SIMPLE};
    for (int round = 0; round < rounds; ++round) {
        RandomCase rc = randomCase(rng, profile, withStrings);
        UnicodeSet thawed = makeSet(rc.ranges, rc.strs);
        // Only the clone is frozen; the original must stay thawed to serve as the reference.
        std::unique_ptr<UnicodeSet> frozen(static_cast<UnicodeSet *>(thawed.clone()));
        frozen->freeze();
        ASSERT_TRUE(frozen->isFrozen());
        // A view of the same frozen object, not a copy: it is valid while frozen lives and needs
        // no closing.
        const USet *fset = frozen->toUSet();

        NaiveSpan<Utf16Model> n16{thawed, {}};
        NaiveSpan<Utf8Model> n8{thawed, {}};
        // The strings are read back from the set rather than taken from rc.strs, so the models
        // hold just what the set kept. Two random strings may be equal, and a lead and a trail
        // surrogate drawn together form a single code point instead of a real string.
        for (int32_t i = 0; i < thawed.getStringCount(); ++i) {
            std::u16string s = fromUs(*thawed.getString(i));
            n16.strs.push_back(s);
            // A string with an unpaired surrogate has no well-formed UTF-8, so it can't match
            // there and the UTF-8 model leaves it out.
            if (!hasUnpairedSurrogate(s)) n8.strs.push_back(toUtf8(s));
        }
        for (int t = 0; t < 20; ++t) {
            std::u16string text = randomText(rng, rc);
            std::string t8 = randomUtf8(rng, text);
            const UChar *p = text.data();
            int32_t len = (int32_t)text.size();
            const char *q = t8.data();
            int32_t len8 = (int32_t)t8.size();
            for (USetSpanCondition cond : kConds) {
                std::string why = "profile " + std::to_string(profile) + " round " +
                                  std::to_string(round) + " text " + std::to_string(t) + " cond " +
                                  std::to_string(cond);
                // The frozen set is asked through the C functions and the thawed one through the
                // class, so both interfaces are covered.
                int32_t f = uset_span(fset, p, len, cond);
                EXPECT_EQ(thawed.span(p, len, cond), f) << why;
                EXPECT_EQ(n16.span(text, cond, false), f) << why;
                // A backward span returns the index where it starts, not its length: for "aBC" and
                // the set A to Z the answer is 1.
                f = uset_spanBack(fset, p, len, cond);
                EXPECT_EQ(thawed.spanBack(p, len, cond), f) << why;
                EXPECT_EQ(n16.span(text, cond, true), f) << why;

                f = uset_spanUTF8(fset, q, len8, cond);
                EXPECT_EQ(thawed.spanUTF8(q, len8, cond), f) << why << " utf-8";
                EXPECT_EQ(n8.span(t8, cond, false), f) << why << " utf-8";
                f = uset_spanBackUTF8(fset, q, len8, cond);
                EXPECT_EQ(thawed.spanBackUTF8(q, len8, cond), f) << why << " utf-8 back";
                EXPECT_EQ(n8.span(t8, cond, true), f) << why << " utf-8 back";
            }
        }
        // HasFailure looks at the whole test, not just this call. After a failure in one profile,
        // each later profile therefore stops after its first round.
        if (::testing::Test::HasFailure()) return;  // one failing set is enough to read
    }
}

TEST(FrozenSetSpan, RandomCodePointSetsMatchThawedAndNaive) {
    // A fixed seed, so that the profile, round and text named in a failure come up again on the
    // next run.
    std::mt19937 rng(1234);
    for (int profile = 0; profile < 3; ++profile) expectSpansAgree(rng, profile, false, 150);
}

TEST(FrozenSetSpan, RandomSetsWithStringsMatchThawedAndNaive) {
    // Another seed than above, and each set now gets one to five strings, which brings in the
    // string span.
    std::mt19937 rng(4321);
    for (int profile = 0; profile < 3; ++profile) expectSpansAgree(rng, profile, true, 150);
}

// --- membership -----------------------------------------------------------------------

TEST(FrozenSetSpan, ContainsEqualsThawedForEveryCodePoint) {
    struct Case {
        const char *why;
        std::vector<Range> ranges;
        std::vector<std::u16string> strs;
    };
    std::vector<Range> alternate;  // every other code point of one 4K block
    // Takes the even code points, 2048 ranges of one code point each, so no 64-block of this 4K
    // block is uniform.
    for (UChar32 c = 0x3000; c < 0x4000; c += 2) alternate.push_back({c, c});
    std::vector<Range> everyBlockMixed;  // more mixed 64-blocks than the bitmaps cover
    // One range of eight code points in each 64-block from U+0800 to U+FFFF, such as 0805 to 080C
    // in the first; that makes 992 mixed blocks.
    for (UChar32 c = 0x805; c < 0x10000; c += 0x40) everyBlockMixed.push_back({c, c + 7});
    // The shapes differ in how they meet the 64- and 4K-blocks. For example, 0FC1 to 2FC2 fills
    // the 4K block at 1000 completely, but takes only a part of the blocks before and after it and
    // ends inside a 64-block.
    const Case cases[] = {
        {"empty", {}, {}},
        {"all", {{0, 0x10ffff}}, {}},
        {"ASCII letters", {{0x41, 0x5a}, {0x61, 0x7a}}, {}},
        {"Latin-1 into two-byte range", {{0x70, 0x120}}, {}},
        {"full 64-blocks", {{0x800, 0x83f}, {0x1000, 0x1fff}}, {}},
        {"mixed blocks", {{0x801, 0x802}, {0x4e2d, 0x4e2d}, {0xfff0, 0xfffd}}, {}},
        {"range across 4K blocks", {{0x0fc1, 0x2fc2}}, {}},
        {"surrogates only", {{0xd800, 0xdfff}}, {}},
        {"some surrogates and U+FFFD", {{0xdb00, 0xdc10}, {0xfffd, 0xfffd}}, {}},
        {"supplementary only", {{0x10000, 0x1ffff}, {0x10fffe, 0x10ffff}}, {}},
        {"BMP and beyond", {{0x7ff, 0x10040}}, {}},
        {"alternating code points", alternate, {}},
        {"every 64-block mixed", everyBlockMixed, {}},
        {"with relevant strings", {{0x61, 0x62}, {0x4e00, 0x4e40}}, {u"ax", u"\U0001F600a"}},
    };
    for (const Case &c : cases) {
        UnicodeSet thawed = makeSet(c.ranges, c.strs);
        UnicodeSet frozen(thawed);
        frozen.freeze();
        ASSERT_TRUE(frozen.isFrozen()) << c.why;
        // -2 means no mismatch; -1 can't serve for that, since it is itself one of the values
        // tested. Only the first mismatch is kept, which spares an expectation for each of more
        // than a million values.
        UChar32 mismatch = -2;
        // Starts one below the first code point and ends one above the last, so both limits of the
        // range are crossed.
        for (UChar32 cp = -1; cp <= 0x110000 && mismatch == -2; ++cp) {
            if (frozen.contains(cp) != thawed.contains(cp)) mismatch = cp;
        }
        EXPECT_EQ(-2, mismatch) << c.why;
        // Numbers far outside Unicode, on both sides, must be answered with false and not be taken
        // as a place in a table.
        EXPECT_FALSE(frozen.contains((UChar32)0x7fffffff)) << c.why;
        EXPECT_FALSE(frozen.contains((UChar32)-0x10000)) << c.why;
    }
}

// Every 64-block of the BMP mixed (one code point left out of each): the first mixed
// blocks answer from their bitmaps, the rest from the list; spans over the whole BMP
// cross both kinds, in a frozen set and in a copy of it.
TEST(FrozenSetSpan, SpansAcrossMoreMixedBlocksThanBitmaps) {
    UnicodeSet thawed(0, 0x10ffff);
    // Takes out the last code point of each 64-block from U+0800 on: 083F, 087F and so on up to
    // FFFF.
    for (UChar32 c = 0x83f; c < 0x10000; c += 0x40) thawed.remove(c);
    UnicodeSet frozen(thawed);
    frozen.freeze();
    UnicodeSet copy(frozen);
    std::u16string text;
    for (UChar32 c = 0x800; c < 0x10000; ++c) {
        // Keeps only code points that are in the set, so a contained span can stop nowhere but at
        // the one inserted later. Surrogates stay out because they would pair up or have no UTF-8
        // form.
        if ((c & 0x3f) != 0x3f && !U_IS_SURROGATE(c)) text += (char16_t)c;
    }
    // Each stop is a left-out code point. 94, 830 and 990 mixed blocks lie before the blocks of
    // 1FBF, D7BF and FFBF, so the span has to stop early, in the middle and near the end of the
    // BMP.
    for (UChar32 stop : {(UChar32)0x1fbf, (UChar32)0xd7bf, (UChar32)0xffbf}) {
        for (bool atEnd : {false, true}) {
            // The left-out code point at one place, then the rest of the text.
            std::u16string t = text;
            // The code point before the stop is in the text, so find succeeds, and the stop goes
            // where it would stand in code point order.
            size_t at = atEnd ? t.size() : t.find((char16_t)(stop - 1)) + 1;
            t.insert(at, 1, (char16_t)stop);
            std::string t8 = toUtf8(t);
            const int32_t n = (int32_t)t.size(), n8 = (int32_t)t8.size();
            // The same place counted in bytes. The text consists of three-byte characters, so this
            // is three times at.
            const int32_t at8 = (int32_t)toUtf8(t.substr(0, at)).size();
            char why[40];
            std::snprintf(why, sizeof(why), "U+%04X%s", stop, atEnd ? " at the end" : "");
            for (const UnicodeSet *set : {&frozen, &copy}) {
                ASSERT_TRUE(set->isFrozen());
                // Forward, the span ends in front of the stop; backward, it starts right behind
                // it, at + 1. With the stop at the end of the text, the backward span is empty and
                // returns the full length.
                EXPECT_EQ((int32_t)at, set->span(t.data(), n, USET_SPAN_CONTAINED)) << why;
                EXPECT_EQ((int32_t)at + 1, set->spanBack(t.data(), n, USET_SPAN_CONTAINED)) << why;
                // Starting on the stop itself, the opposite condition covers just that one code
                // point, as its neighbours are in the set.
                EXPECT_EQ(1, set->span(t.data() + at, n - (int32_t)at, USET_SPAN_NOT_CONTAINED))
                    << why;
                EXPECT_EQ(at8, set->spanUTF8(t8.data(), n8, USET_SPAN_CONTAINED)) << why;
                // The stop takes three bytes in UTF-8, so the backward span begins at at8 + 3.
                EXPECT_EQ(at8 + 3, set->spanBackUTF8(t8.data(), n8, USET_SPAN_CONTAINED)) << why;
                EXPECT_EQ(3, set->spanUTF8(t8.data() + at8, n8 - at8, USET_SPAN_NOT_CONTAINED))
                    << why;
            }
        }
    }
}

// The block loops of the frozen spans (four units a step below U+0800, two in the rest
// of the BMP, eight ASCII bytes of UTF-8): fast paths are tested with inputs long
// enough to enter them and each boundary value at each position of the block. Each
// value at every offset of a run of one kind of padding, and at every distance from
// its end, in sets where the span stops at the value (everything but the value, only
// the value) and where it runs through it to the end (the value and the padding, or
// neither), both ways, in UTF-16 and UTF-8, against the naive spans; the text lies
// between more padding, so that a loop reading past either end is seen. Ill-formed
// UTF-8 counts as U+FFFD.
TEST(FrozenSetSpan, BoundaryValuesAtEveryPositionOfTheBlockLoops) {
    // Both sides of the limits where the loops change their way: the ends of the UTF-8 lengths,
    // the edges of the surrogates, U+FFFD and the last code point.
    const UChar32 kValues[] = {0x7f,   0x80,   0xff,   0x100,  0x7ff,   0x800,
                               0xfff,  0x1000, 0xd7ff, 0xd800, 0xdbff,  0xdc00,
                               0xdfff, 0xe000, 0xfffd, 0xffff, 0x10000, 0x10ffff};
    const char *const kIllFormed[] = {"\x80", "\xc0\x80", "\xe2\x82", "\xf4\x90\x80\x80", "\xff"};
    // One, two and three bytes in UTF-8. The first two lie below U+0800 and the third above, so
    // each of the UTF-16 loops gets its own padding.
    const char16_t kPads[] = {u'a', u'\u0416', u'\u4e2d'};
    // Goes past eight, so that the longest step fits behind the value as well as in front of it,
    // with and without a remainder.
    const size_t kAfters[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};
    // The contained condition is left out: in sets without strings it gives the same spans as the
    // simple one.
    const USetSpanCondition kConds[] = {USET_SPAN_SIMPLE, USET_SPAN_NOT_CONTAINED};
    for (UChar32 value : kValues) {
        std::vector<std::string> pieces8;
        // Ill-formed pieces must behave like U+FFFD itself, so they are tried in place of it and
        // checked against the same sets.
        if (value == 0xfffd) pieces8.assign(std::begin(kIllFormed), std::end(kIllFormed));
        std::u16string v16;
        UChar buf[2];
        int32_t n = 0;
        U16_APPEND_UNSAFE(buf, n, value);
        v16.assign(buf, buf + n);
        pieces8.push_back(toUtf8(v16));
        for (char16_t pad : kPads) {
            // The span stops at the value; or it runs through the value to the end.
            UnicodeSet without(0, 0x10ffff), only(value, value), with(pad, pad);
            without.remove(value);
            with.add(value);
            // The complement of the value and the padding: here the not-contained span runs
            // through the whole text, as the simple one does for the set with both.
            UnicodeSet neither(with);
            neither.complement();
            for (const UnicodeSet *thawed : {&without, &only, &with, &neither}) {
                UnicodeSet frozen(*thawed);
                frozen.freeze();
                const NaiveSpan<Utf16Model> n16{*thawed, {}};
                const NaiveSpan<Utf8Model> n8{*thawed, {}};
                // Up to 17 units in front: two full steps of eight and one more, so the value
                // meets each position of a block.
                for (size_t before = 0; before <= 17; ++before) {
                    for (size_t after : kAfters) {
                        const std::u16string t =
                            std::u16string(before, pad) + v16 + std::u16string(after, pad);
                        const std::string p8 = toUtf8(std::u16string(before, pad)),
                                          a8 = toUtf8(std::u16string(after, pad));
                        // The text sits between more padding, which no span may read.
                        const std::u16string outside(8, pad);
                        // The surroundings are the same padding as in the text, so a loop that
                        // runs too far would keep going there and return a number outside the
                        // text.
                        const std::u16string buffer = outside + t + outside;
                        const UChar *p = buffer.data() + outside.size();
                        const std::string outside8 = toUtf8(outside);
                        for (USetSpanCondition cond : kConds) {
                            const int32_t len = (int32_t)t.size();
                            // The first mismatch ends the test, since one wrong step would
                            // otherwise fail in thousands of combinations. std::hex stays in force
                            // for the rest of the message, so the counts before and after are in
                            // hexadecimal too.
                            ASSERT_EQ(n16.span(t, cond, false), frozen.span(p, len, cond))
                                << std::hex << value << " " << before << "+" << after;
                            ASSERT_EQ(n16.span(t, cond, true), frozen.spanBack(p, len, cond))
                                << std::hex << value << " " << before << "+" << after;
                            for (const std::string &piece : pieces8) {
                                const std::string t8 = p8 + piece + a8;
                                const std::string buffer8 = outside8 + t8 + outside8;
                                // Points at the text inside the larger buffer. The surroundings
                                // have to be skipped in bytes, as eight units of padding take 8,
                                // 16 or 24 of them.
                                const char *p8s = buffer8.data() + outside8.size();
                                const int32_t len8 = (int32_t)t8.size();
                                ASSERT_EQ(n8.span(t8, cond, false),
                                          frozen.spanUTF8(p8s, len8, cond))
                                    << std::hex << value << " " << before << "+" << after;
                                ASSERT_EQ(n8.span(t8, cond, true),
                                          frozen.spanBackUTF8(p8s, len8, cond))
                                    << std::hex << value << " " << before << "+" << after;
                            }
                        }
                    }
                }
            }
        }
    }
}

// --- fixed examples ----------------------------------------------------------------------

TEST(FrozenSetSpan, Examples) {
    struct Case {
        const char *why;
        std::vector<Range> ranges;
        std::vector<std::u16string> strs;
        std::u16string text16;  // used when text8 is null
        const char *text8;
        // Counted in bytes; an ill-formed text can't be measured by its characters.
        int32_t length8;
        USetSpanCondition cond;
        bool back;
        // The index where a forward span ends or a backward one starts, in units or bytes.
        int32_t expected;
    };
    // 300 units. After "aa" the text has 301 letters a and one b. The single a carries a span up
    // to the b, but only a string that began at index 2 covers the b, so the span must remember a
    // start 299 units back to reach 302.
    const std::u16string longString = std::u16string(299, u'a') + u"b";
    // Two pairs show the rules best. In "abcd" with ab, abc and cd, the contained span finds ab +
    // cd and reaches 4, while the simple one takes the longer abc, finds nothing for d and stays
    // at 3. In 41 FF 42 without U+FFFD in the set, the forward span stops at 1 and the backward
    // one at 2, on either side of the ill-formed byte; with U+FFFD it runs through to 3.
    const Case cases[] = {
        {"letters", {{0x41, 0x5a}}, {}, u"ABCd", nullptr, 0, USET_SPAN_CONTAINED, false, 3},
        {"letters backward", {{0x41, 0x5a}}, {}, u"aBC", nullptr, 0, USET_SPAN_CONTAINED, true, 1},
        {"ill-formed byte as U+FFFD",
         {{0x41, 0x42}, {0xfffd, 0xfffd}},
         {},
         u"",
         "\x41\xff\x42",
         3,
         USET_SPAN_CONTAINED,
         false,
         3},
        {"ill-formed byte not in the set",
         {{0x41, 0x42}},
         {},
         u"",
         "\x41\xff\x42",
         3,
         USET_SPAN_CONTAINED,
         false,
         1},
        {"ill-formed byte backward",
         {{0x41, 0x42}},
         {},
         u"",
         "\x41\xff\x42",
         3,
         USET_SPAN_CONTAINED,
         true,
         2},
        {"cut sequence at the end",
         {{0x61, 0x61}},
         {},
         u"",
         "\x61\xe2\x82",
         3,
         USET_SPAN_CONTAINED,
         false,
         1},
        {"cut sequence, full set",
         {{0, 0x10ffff}},
         {},
         u"",
         "\x61\xe2\x82",
         3,
         USET_SPAN_CONTAINED,
         false,
         3},
        {"cut sequence, not contained",
         {{0x61, 0x61}},
         {},
         u"",
         "\xe2\x82",
         2,
         USET_SPAN_NOT_CONTAINED,
         false,
         2},
        {"over-long form", {{0x2f, 0x2f}}, {}, u"", "\xc0\xaf", 2, USET_SPAN_CONTAINED, false, 0},
        {"encoded surrogate",
         {{0xd800, 0xd800}},
         {},
         u"",
         "\xed\xa0\x80",
         3,
         USET_SPAN_CONTAINED,
         false,
         0},
        {"unpaired lead",
         {{0xd800, 0xd800}},
         {},
         u"\xd800",
         nullptr,
         0,
         USET_SPAN_CONTAINED,
         false,
         1},
        {"a pair is not its lead",
         {{0xd800, 0xd800}},
         {},
         u"\xd800\xdc00",
         nullptr,
         0,
         USET_SPAN_CONTAINED,
         false,
         0},
        {"overlapping strings",
         {},
         {u"ab", u"abc", u"cd"},
         u"abcd",
         nullptr,
         0,
         USET_SPAN_CONTAINED,
         false,
         4},
        {"simple takes the longest match",
         {},
         {u"ab", u"abc", u"cd"},
         u"abcd",
         nullptr,
         0,
         USET_SPAN_SIMPLE,
         false,
         3},
        {"string between code points",
         {{0x61, 0x61}},
         {u"bc"},
         u"abcbca",
         nullptr,
         0,
         USET_SPAN_CONTAINED,
         false,
         6},
        {"not contained stops at a string",
         {},
         {u"bc"},
         u"abcd",
         nullptr,
         0,
         USET_SPAN_NOT_CONTAINED,
         false,
         1},
        {"string longer than 254 units",
         {{0x61, 0x61}},
         {longString},
         u"aa" + longString,
         nullptr,
         0,
         USET_SPAN_CONTAINED,
         false,
         302},
        {"string longer than 254 units, backward",
         {{0x61, 0x61}},
         {longString},
         longString + u"aa",
         nullptr,
         0,
         USET_SPAN_CONTAINED,
         true,
         0},
        {"UTF-8 string span",
         {{0x61, 0x61}},
         {u"\u00e9c"},
         u"",
         "a\xc3\xa9"
         "ca",
         5,
         USET_SPAN_CONTAINED,
         false,
         5},
        {"UTF-8: a string with an unpaired surrogate never matches",
         {{0x61, 0x61}},
         {u"a\xd800"},
         u"",
         "a\xed\xa0\x80",
         4,
         USET_SPAN_CONTAINED,
         false,
         1},
    };
    for (const Case &c : cases) {
        UnicodeSet set = makeSet(c.ranges, c.strs);
        set.freeze();
        int32_t got;
        // A row with text8 is a UTF-8 example and its text16 is ignored; the other rows use text16
        // with its own length.
        if (c.text8 != nullptr) {
            got = c.back ? set.spanBackUTF8(c.text8, c.length8, c.cond)
                         : set.spanUTF8(c.text8, c.length8, c.cond);
        } else {
            const UChar *p = c.text16.data();
            int32_t n = (int32_t)c.text16.size();
            got = c.back ? set.spanBack(p, n, c.cond) : set.span(p, n, c.cond);
        }
        EXPECT_EQ(c.expected, got) << c.why;
    }
    UnicodeSet az(0x41, 0x5a);
    az.freeze();
    EXPECT_FALSE(az.contains(0xd800));
    EXPECT_EQ(3, az.span(u"ABC", -1, USET_SPAN_CONTAINED));  // NUL-terminated
    EXPECT_EQ(0, az.span(u"", 0, USET_SPAN_CONTAINED));
    EXPECT_EQ(2, az.spanUTF8("AB", -1, USET_SPAN_CONTAINED));
    // With -1 the length has to be found before a backward span can start; both letters are in the
    // set, so it goes back to 0.
    EXPECT_EQ(0, az.spanBackUTF8("AB", -1, USET_SPAN_CONTAINED));
}

// --- lifecycle ----------------------------------------------------------------------------

TEST(FrozenSetSpan, FrozenSetIgnoresEditsAndCopiesStayFrozen) {
    // The set holds a, b, c and U+1F600. Without strings the span stops at x, at 2. With cd and bx
    // it runs a, bx, cd, a, b, cd and the emoji to the end: 11 units, or 13 bytes in UTF-8.
    const std::u16string text = u"abxcdabcd\U0001F600";
    const char *text8 = "abxcdabcd\xf0\x9f\x98\x80";
    for (bool withStrings : {false, true}) {
        UnicodeSet original = makeSet({{0x61, 0x63}, {0x1f600, 0x1f600}},
                                      withStrings ? std::vector<std::u16string>{u"cd", u"bx"}
                                                  : std::vector<std::u16string>{});
        // Taken from the set before it is frozen, as the yardstick for the copies.
        const int32_t expected = original.span(text.data(), -1, USET_SPAN_CONTAINED);
        const int32_t expected8 = original.spanUTF8(text8, -1, USET_SPAN_CONTAINED);
        std::unique_ptr<UnicodeSet> frozen(static_cast<UnicodeSet *>(original.clone()));
        // freeze() returns the set itself, so it can be chained.
        EXPECT_EQ(frozen.get(), frozen->freeze());

        // A copy made before the edits, so the comparison afterwards tells whether one of them
        // went through.
        UnicodeSet before(*frozen);
        // Editing a frozen set leaves it as it is and still returns it, so the whole chain runs
        // without effect. The assignment further down is ignored in the same way.
        frozen->add(0x78).remove(0x61).complement().clear().removeAllStrings();
        frozen->add(us(u"zz"));
        *frozen = UnicodeSet(0x30, 0x39);
        EXPECT_TRUE(*frozen == before);
        EXPECT_TRUE(*frozen == original);

        // Copies of a frozen set are frozen and outlive it.
        UnicodeSet assigned;
        // The target was an ordinary thawed set; it takes over the frozen state with the contents.
        assigned = *frozen;
        std::unique_ptr<UnicodeSet> copied(new UnicodeSet(*frozen));
        std::unique_ptr<UnicodeSet> cloned(static_cast<UnicodeSet *>(frozen->clone()));
        std::unique_ptr<UnicodeSet> thawed(static_cast<UnicodeSet *>(frozen->cloneAsThawed()));
        // The source goes away before the copies are used, so a copy that still leaned on its
        // tables would read freed memory.
        frozen.reset();
        for (const UnicodeSet *s : {&assigned, copied.get(), cloned.get()}) {
            EXPECT_TRUE(s->isFrozen());
            EXPECT_TRUE(*s == original);
            EXPECT_EQ(expected, s->span(text.data(), -1, USET_SPAN_CONTAINED));
            EXPECT_EQ(expected8, s->spanUTF8(text8, -1, USET_SPAN_CONTAINED));
        }
        EXPECT_FALSE(thawed->isFrozen());
        EXPECT_TRUE(*thawed == original);
        // d and x were the only characters of the text missing as code points, so the thawed set
        // now spans all of it, with or without the strings. It also shows that thawing gives a set
        // that takes edits again.
        thawed->add(0x64).add(0x78);
        EXPECT_TRUE(thawed->contains(0x64));
        EXPECT_EQ((int32_t)text.size(), thawed->span(text.data(), -1, USET_SPAN_CONTAINED));
    }

    // The same life cycle through the C functions, where each set that is opened or cloned has to
    // be closed by hand.
    USet *flat = uset_open(0x61, 0x7a);
    uset_addString(flat, u"!!", 2);
    uset_freeze(flat);
    EXPECT_TRUE(uset_isFrozen(flat));
    // Ignored without an error, since the set is frozen; the digit must still be missing below.
    uset_addRange(flat, 0x30, 0x39);
    EXPECT_FALSE(uset_contains(flat, 0x30));
    USet *flatCopy = uset_clone(flat);
    USet *flatThawed = uset_cloneAsThawed(flat);
    // Closed before its clones are read, for the same reason as above.
    uset_close(flat);
    EXPECT_TRUE(uset_isFrozen(flatCopy));
    // a and b are code points of the set and "!!" is its string, which makes 4; the question mark
    // ends the span. The text is ASCII, so the byte count below is the same.
    EXPECT_EQ(4, uset_span(flatCopy, u"ab!!?", -1, USET_SPAN_CONTAINED));
    EXPECT_EQ(4, uset_spanUTF8(flatCopy, "ab!!?", -1, USET_SPAN_CONTAINED));
    EXPECT_FALSE(uset_isFrozen(flatThawed));
    // The thawed clone takes the range that its frozen source refused.
    uset_addRange(flatThawed, 0x30, 0x39);
    EXPECT_TRUE(uset_contains(flatThawed, 0x30));
    uset_close(flatCopy);
    uset_close(flatThawed);
}

}  // namespace
