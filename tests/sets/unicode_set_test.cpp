// UnicodeSet core: algebra against a naive model, edges, strings, freezing,
// hashing, serialization and allocator discipline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/lifecycle.h"
#include "support/counting_heap.h"
#include "zyl/unicode_set.h"

using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;

namespace {

UnicodeString us(const std::u16string &s) {
    return UnicodeString(s.data(), (int32_t)s.size());
}

// Flattens the ranges into one boundary list, each start followed by its end plus one, closed by
// 0x110000. A set of 0x41 to 0x5A gives 0x41, 0x5B, 0x110000, and an empty set gives just
// 0x110000. The tests compare these lists, so ranges that touch but were not merged show up as a
// difference.
std::vector<UChar32> listOf(const UnicodeSet &set) {
    std::vector<UChar32> v;
    for (int32_t i = 0; i < set.getRangeCount(); ++i) {
        v.push_back(set.getRangeStart(i));
        v.push_back(set.getRangeEnd(i) + 1);
    }
    // A last range that runs to 0x10FFFF has already written 0x110000 as its limit; adding it
    // again would make the list differ from the expected one.
    if (v.empty() || v.back() != 0x110000) {
        v.push_back(0x110000);
    }
    return v;
}

// The naive model: code points in a std::set, strings in another.
struct Model {
    std::set<UChar32> cps;
    // Iterates in code unit order, and expectSame compares position by position, so the tested set
    // must keep its strings in that same order.
    std::set<std::u16string> strs;
    // Both ends are included, and a reversed range adds nothing because the loop does not start.
    // The cost is one insertion per code point, so this suits short ranges only.
    void addRange(UChar32 a, UChar32 b) {
        for (UChar32 c = a; c <= b; ++c) cps.insert(c);
    }
    void removeRange(UChar32 a, UChar32 b) {
        for (UChar32 c = a; c <= b; ++c) cps.erase(c);
    }
    void complementRange(UChar32 a, UChar32 b) {
        for (UChar32 c = a; c <= b; ++c) {
            // erase returns the number of elements removed; 0 means the code point was absent, and
            // so it is inserted. Each code point in the range is toggled once.
            if (!cps.erase(c)) cps.insert(c);
        }
    }
    // A reversed range keeps nothing and leaves the model empty, which agrees with the "reversed
    // retain clears" case in BoundaryLists.
    void retainRange(UChar32 a, UChar32 b) {
        std::set<UChar32> kept;
        for (UChar32 c : cps)
            if (a <= c && c <= b) kept.insert(c);
        cps = kept;
    }
};

// The model's universe: random values stay in a few windows so ranges meet.
const UChar32 kWindows[] = {0, 0x100, 0xd7f0, 0xfff0, 0x10ffe0};

// Each window is 32 code points wide. One straddles the start of the surrogates at 0xD800, another
// the step from 0xFFFF to 0x10000, and the last ends exactly at 0x10FFFF. The result is therefore
// a valid code point, but a caller that adds to it has to clamp the sum.
UChar32 randomCp(std::mt19937 &rng) {
    UChar32 base = kWindows[rng() % 5];
    return base + (UChar32)(rng() % 32);
}

// Rebuilds the boundary list from the model's sorted code points and compares it with the set's,
// then the strings and the size. Code points 1, 2 and 5 give 1, 3, 5, 6, 0x110000. A failed ASSERT
// leaves this helper only, so the caller's loop goes on to its next step.
void expectSame(const UnicodeSet &set, const Model &m, const std::string &where) {
    std::vector<UChar32> expected;
    // Starts at -2 because with -1 the code point 0 would look like the continuation of a run, and
    // its start would not be written.
    UChar32 prev = -2;
    for (UChar32 c : m.cps) {
        if (c != prev + 1) {
            if (!expected.empty()) expected.push_back(prev + 1);
            expected.push_back(c);
        }
        prev = c;
    }
    if (!expected.empty()) expected.push_back(prev + 1);
    if (expected.empty() || expected.back() != 0x110000) expected.push_back(0x110000);
    ASSERT_EQ(expected, listOf(set)) << where;
    ASSERT_EQ((int32_t)m.strs.size(), set.getStringCount()) << where;
    int32_t i = 0;
    for (const auto &s : m.strs) {
        ASSERT_TRUE(*set.getString(i++) == us(s)) << where;
    }
    // size counts code points and strings together, each string as one element whatever its
    // length.
    ASSERT_EQ((int32_t)(m.cps.size() + m.strs.size()), set.size()) << where;
}

// Fills set and model with the same contents: up to five ranges of at most 20 code points and up
// to two strings. The set has to come in empty, since the returned model knows only what is added
// here.
Model randomModelSet(std::mt19937 &rng, UnicodeSet &set) {
    Model m;
    int n = rng() % 6;
    for (int i = 0; i < n; ++i) {
        UChar32 a = randomCp(rng), b = a + (UChar32)(rng() % 20);
        if (b > 0x10ffff) b = 0x10ffff;
        set.add(a, b);
        m.addRange(a, b);
    }
    // Each entry has at least two code points, so the set keeps it as a string and the model can
    // put it in strs without checking.
    const char16_t *pool[] = {u"ab", u"abc", u"xy", u"\U00010000a", u"ba"};
    for (int i = 0, k = rng() % 3; i < k; ++i) {
        std::u16string s = pool[rng() % 5];
        set.add(us(s));
        m.strs.insert(s);
    }
    return m;
}

// Applies 12 random operations to each of 300 sets and compares after every step, so a mismatch is
// reported first at the operation that caused it. The fixed seed makes the round, step and op in
// the message repeatable.
TEST(UnicodeSetAlgebra, RandomOperationsMatchTheModel) {
    std::mt19937 rng(4141);
    for (int round = 0; round < 300; ++round) {
        UnicodeSet set;
        Model m = randomModelSet(rng, set);
        for (int step = 0; step < 12; ++step) {
            // Both ends in one window keeps the model small.
            UChar32 a = randomCp(rng), b = a + (UChar32)(rng() % 40);
            if (b > 0x10ffff) b = 0x10ffff;
            std::string where =
                "round " + std::to_string(round) + " step " + std::to_string(step) + " op ";
            // Operations 0 to 5 have cases of their own. Operations 6 to 10 share the default
            // branch, because each of them needs a second random set.
            int op = rng() % 11;
            where += std::to_string(op);
            switch (op) {
            case 0:
                set.add(a, b);
                m.addRange(a, b);
                break;
            case 1:
                set.add(a);
                m.cps.insert(a);
                break;
            case 2:
                set.remove(a, b);
                m.removeRange(a, b);
                break;
            case 3:
                set.retain(a, b);
                m.retainRange(a, b);
                break;
            case 4:
                set.complement(a, b);
                m.complementRange(a, b);
                break;
            case 5:
                set.removeAllStrings();
                m.strs.clear();
                break;
            default: {
                UnicodeSet other;
                Model o = randomModelSet(rng, other);
                if (op == 6) {
                    set.addAll(other);
                    m.cps.insert(o.cps.begin(), o.cps.end());
                    m.strs.insert(o.strs.begin(), o.strs.end());
                } else if (op == 7) {
                    set.retainAll(other);
                    std::set<UChar32> c;
                    std::set<std::u16string> s;
                    for (UChar32 x : m.cps)
                        if (o.cps.count(x)) c.insert(x);
                    for (auto &x : m.strs)
                        if (o.strs.count(x)) s.insert(x);
                    m.cps = c;
                    m.strs = s;
                } else if (op == 8) {
                    set.removeAll(other);
                    for (UChar32 x : o.cps) m.cps.erase(x);
                    for (auto &x : o.strs) m.strs.erase(x);
                } else if (op == 9) {
                    set.complementAll(other);
                    // Symmetric difference: what both sides have is removed, and what only the
                    // operand has is inserted.
                    for (UChar32 x : o.cps)
                        if (!m.cps.erase(x)) m.cps.insert(x);
                    for (auto &x : o.strs)
                        if (!m.strs.erase(x)) m.strs.insert(x);
                } else {
                    // Queries against the model.
                    bool all = true, none = true;
                    // Both flags start as true, so an empty operand must be reported as fully
                    // contained and as not contained at all, with containsSome false.
                    for (UChar32 x : o.cps) {
                        all = all && m.cps.count(x);
                        none = none && !m.cps.count(x);
                    }
                    for (auto &x : o.strs) {
                        all = all && m.strs.count(x);
                        none = none && !m.strs.count(x);
                    }
                    EXPECT_EQ(all, (bool)set.containsAll(other)) << where;
                    EXPECT_EQ(none, (bool)set.containsNone(other)) << where;
                    EXPECT_EQ(!none, (bool)set.containsSome(other)) << where;
                    bool inRange = true, noneInRange = true;
                    for (UChar32 c = a; c <= b; ++c) {
                        inRange = inRange && m.cps.count(c);
                        noneInRange = noneInRange && !m.cps.count(c);
                    }
                    EXPECT_EQ(inRange, (bool)set.contains(a, b)) << where;
                    EXPECT_EQ(noneInRange, (bool)set.containsNone(a, b)) << where;
                    EXPECT_EQ(m.cps.count(a) != 0, (bool)set.contains(a)) << where;
                    // Counts the model's code points below a, which is the index of a if it is
                    // present. With 3, 7 and 9 in the model, 7 has index 1, and charAt(1) must
                    // lead back to 7.
                    int32_t idx = 0;
                    for (UChar32 x : m.cps) {
                        if (x >= a) break;
                        ++idx;
                    }
                    EXPECT_EQ(m.cps.count(a) ? idx : -1, set.indexOf(a)) << where;
                    if (m.cps.count(a)) {
                        EXPECT_EQ(a, set.charAt(idx)) << where;
                    }
                }
            }
            }
            // Runs after the query operation as well, which shows that the queries left the set
            // unchanged.
            expectSame(set, m, where);
        }
    }
}

// list is the boundary list in the form that listOf returns, including the closing 0x110000. build
// is a plain function pointer, so the lambdas in the table cannot capture anything.
struct ListCase {
    const char *why;
    void (*build)(UnicodeSet &);
    std::vector<UChar32> list;
};

// In the toggle case, 10 to 20 complemented with 15 to 25 loses 15 to 20 and gains 21 to 25, so
// the list is 10, 15, 21, 26. Limits are exclusive, which is why a single code point takes two
// entries, as 0 and 1 do for the first code point.
TEST(UnicodeSetAlgebra, BoundaryLists) {
    const ListCase cases[] = {
        {"adjacent ranges merge",
         [](UnicodeSet &s) { s.add(0x61, 0x63).add(0x64); },
         {0x61, 0x65, 0x110000}},
        {"last code point", [](UnicodeSet &s) { s.add(0x10ffff); }, {0x10ffff, 0x110000}},
        {"last two code points",
         [](UnicodeSet &s) { s.add(0x10ffff).add(0x10fffe); },
         {0x10fffe, 0x110000}},
        {"first code point", [](UnicodeSet &s) { s.add(0); }, {0, 1, 0x110000}},
        {"gap closed by one code point",
         [](UnicodeSet &s) { s.add(1, 3).add(5, 6).add(4); },
         {1, 7, 0x110000}},
        {"reversed range adds nothing", [](UnicodeSet &s) { s.add(5, 3); }, {0x110000}},
        {"reversed retain clears", [](UnicodeSet &s) { s.add(1, 9).retain(5, 3); }, {0x110000}},
        {"out-of-range ends are pinned", [](UnicodeSet &s) { s.add(-7, 0x200000); }, {0, 0x110000}},
        {"complement of empty is everything", [](UnicodeSet &s) { s.complement(); }, {0, 0x110000}},
        {"complement twice is empty",
         [](UnicodeSet &s) { s.complement().complement(); },
         {0x110000}},
        {"surrogates are plain code points",
         [](UnicodeSet &s) { s.add(0xd800, 0xdfff).remove(0xdc00); },
         {0xd800, 0xdc00, 0xdc01, 0xe000, 0x110000}},
        {"set replaces", [](UnicodeSet &s) { s.add(1, 2).set(10, 20); }, {10, 21, 0x110000}},
        {"remove to the end",
         [](UnicodeSet &s) { s.add(0, 0x10ffff).remove(0x10000, 0x10ffff); },
         {0, 0x10000, 0x110000}},
        {"complement range toggles",
         [](UnicodeSet &s) { s.add(10, 20).complement(15, 25); },
         {10, 15, 21, 26, 0x110000}},
        // A range within one gap is added in place, without a merge.
        {"range closes a gap",
         [](UnicodeSet &s) { s.add(1, 3).add(7, 9).add(4, 6); },
         {1, 10, 0x110000}},
        {"range extends the previous one",
         [](UnicodeSet &s) { s.add(1, 3).add(7, 9).add(4, 5); },
         {1, 6, 7, 10, 0x110000}},
        {"range reaches the next one",
         [](UnicodeSet &s) { s.add(1, 3).add(7, 9).add(5, 6); },
         {1, 4, 5, 10, 0x110000}},
        {"range inside a range", [](UnicodeSet &s) { s.add(1, 9).add(3, 5); }, {1, 10, 0x110000}},
        {"range before the first",
         [](UnicodeSet &s) { s.add(7, 9).add(0, 2); },
         {0, 3, 7, 10, 0x110000}},
        {"range runs to the end after a gap",
         [](UnicodeSet &s) { s.add(1, 3).add(0x10fff0, 0x10ffff); },
         {1, 4, 0x10fff0, 0x110000}},
        {"range joins the previous one to the end",
         [](UnicodeSet &s) { s.add(1, 0x10ffef).add(0x10fff0, 0x10ffff); },
         {1, 0x110000}},
        {"range spans a range: merged",
         [](UnicodeSet &s) { s.add(5, 6).add(10, 12).add(2, 20); },
         {2, 21, 0x110000}},
    };
    for (const auto &c : cases) {
        UnicodeSet s;
        c.build(s);
        EXPECT_EQ(c.list, listOf(s)) << c.why;
    }
}

// add(start, end) edits the list in place where the range meets one gap and
// merges otherwise: both must leave the very list a merge writes.
TEST(UnicodeSetAlgebra, RangesAddedInPlaceListAsMergesDo) {
    std::mt19937 rng(2323);
    for (int round = 0; round < 200; ++round) {
        UnicodeSet inPlace;
        UnicodeSet merged;
        for (int step = 0; step < 16; ++step) {
            // Ranges have at most six code points, in windows of 32, so early steps often fall
            // inside a gap and later ones more often touch or overlap what is there.
            UChar32 a = randomCp(rng), b = a + (UChar32)(rng() % 6);
            if (b > 0x10ffff) b = 0x10ffff;
            inPlace.add(a, b);
            // Adds the same range as a set of its own, which takes the merging path and so serves
            // as the reference for the edit in place.
            merged.addAll(UnicodeSet(a, b));
            ASSERT_TRUE(inPlace == merged) << "round " << round << " step " << step;
        }
    }
}

TEST(UnicodeSetQueries, IndexesAndContains) {
    UnicodeSet az(0x41, 0x5a);
    EXPECT_EQ(0, az.indexOf(0x41));
    // The set has 26 elements, so 25 is the last valid index. An index outside 0 to 25 gives -1,
    // and so does indexOf for a code point that is absent or beyond 0x10FFFF.
    EXPECT_EQ(0x5a, az.charAt(25));
    EXPECT_EQ(-1, az.charAt(26));
    EXPECT_EQ(-1, az.charAt(-1));
    EXPECT_EQ(-1, az.indexOf(0x110000));
    EXPECT_EQ(-1, az.indexOf(0x61));
    UnicodeSet all(0, 0x10ffff);
    EXPECT_FALSE(all.contains((UChar32)0x110000));
    EXPECT_FALSE(all.contains((UChar32)-1));
    EXPECT_TRUE(all.contains((UChar32)0x10ffff));
    EXPECT_TRUE(UnicodeSet().isEmpty());
}

TEST(UnicodeSetStrings, StoredOnlyWhenLongerThanOneCodePoint) {
    UnicodeSet s;
    // Five additions leave three elements: "ab" is stored once, "a" and U+10000 go in as code
    // points, and the empty string adds nothing.
    s.add(us(u"ab")).add(us(u"a")).add(us(u"\U00010000")).add(us(u"")).add(us(u"ab"));
    EXPECT_EQ(1, s.getStringCount());
    EXPECT_EQ(3, s.size());
    EXPECT_TRUE(s.contains((UChar32)0x61));
    EXPECT_TRUE(s.contains((UChar32)0x10000));
    EXPECT_TRUE(s.contains(us(u"ab")));
    EXPECT_TRUE(s.contains(us(u"\U00010000")));
    EXPECT_FALSE(s.contains(us(u"")));
    EXPECT_FALSE(s.contains(us(u"abc")));
    // Complementing with a string toggles that one string: "abc" was absent and is added, "ab" was
    // present and is removed, so the count stays at 1.
    s.complement(us(u"abc")).complement(us(u"ab"));
    ASSERT_EQ(1, s.getStringCount());
    EXPECT_TRUE(*s.getString(0) == us(u"abc"));
    s.remove(us(u"a"));
    EXPECT_FALSE(s.contains((UChar32)0x61));
    // The All forms treat the string as a list of code points. This adds x, y and U+10001 and
    // stores no string, so the order of the letters in the checks below does not matter.
    s.addAll(us(u"xy\U00010001"));
    EXPECT_TRUE(s.contains(0x78, 0x79));
    EXPECT_TRUE(s.contains((UChar32)0x10001));
    EXPECT_TRUE(s.containsAll(us(u"yx\U00010001")));
    EXPECT_FALSE(s.containsAll(us(u"xyz")));
    EXPECT_TRUE(s.containsNone(us(u"qrs")));
    EXPECT_TRUE(s.containsSome(us(u"qrx")));
    s.removeAllStrings();
    EXPECT_EQ(0, s.getStringCount());

    UnicodeSet t;
    t.add(0x61, 0x7a).add(us(u"zz"));
    t.retainAll(us(u"abz"));
    EXPECT_EQ(3, t.size());  // a, b, z; the string is dropped
    // Toggles b and c in the set of a, b, z, which gives a, c, z; removing a afterwards leaves two
    // elements.
    t.complementAll(us(u"bc"));
    EXPECT_TRUE(t.contains((UChar32)0x63));
    EXPECT_FALSE(t.contains((UChar32)0x62));
    t.removeAll(us(u"a"));
    EXPECT_EQ(2, t.size());

    // createFrom keeps "ch" as one string, while createFromAll adds c and h as code points. Both
    // return a new object that the caller must delete.
    UnicodeSet *from = UnicodeSet::createFrom(us(u"ch"));
    UnicodeSet *fromAll = UnicodeSet::createFromAll(us(u"ch"));
    EXPECT_EQ(1, from->getStringCount());
    EXPECT_EQ(0, fromAll->getStringCount());
    EXPECT_TRUE(fromAll->contains(0x63) && fromAll->contains(0x68));
    delete from;
    delete fromAll;
}

TEST(UnicodeSetFreeze, FrozenSetRefusesEveryEdit) {
    UnicodeSet s(0x41, 0x5a);
    s.add(us(u"xy"));
    // Taken before the freeze, so it records the contents that the edits below must leave alone
    // and is itself thawed.
    UnicodeSet before(s);
    s.freeze();
    ASSERT_TRUE(s.isFrozen());
    s.add(0x61);
    s.add(0x100, 0x200);
    s.add(us(u"zz"));
    s.clear();
    s.removeAllStrings();
    s.complement();
    s.retain(0, 0);
    s.remove(0x41);
    s.addAll(UnicodeSet(0, 10));
    s = UnicodeSet(0, 10);
    s.compact();
    // Compares a frozen set with a thawed one, so equality has to depend on the contents and not
    // on the frozen state.
    EXPECT_TRUE(s == before);

    UnicodeSet copy(s);
    EXPECT_TRUE(copy.isFrozen()) << "a frozen source gives a frozen copy";
    // The caller owns the copy. It starts with equal contents and accepts the edit below, which
    // the frozen source refused.
    UnicodeSet *thawed = static_cast<UnicodeSet *>(s.cloneAsThawed());
    EXPECT_FALSE(thawed->isFrozen());
    EXPECT_TRUE(*thawed == s);
    thawed->add(0x61);
    EXPECT_TRUE(thawed->contains((UChar32)0x61));
    delete thawed;
    UnicodeSet *cloned = static_cast<UnicodeSet *>(s.clone());
    EXPECT_TRUE(cloned->isFrozen());
    delete cloned;
}

TEST(UnicodeSetHash, HashAndEquality) {
    // Pins the exact value for an empty set, so a change to the hash computation is noticed even
    // when equal sets still agree with each other.
    EXPECT_EQ(2114115, UnicodeSet().hashCode());
    UnicodeSet a(0x41, 0x5a), b;
    // Reaches the same range by other steps, added from the end: equality and hash must depend on
    // the resulting list and not on its history.
    b.add(0x5a).add(0x41, 0x59);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    b.add(us(u"xy"));
    EXPECT_TRUE(a != b) << "strings take part in equality";
    // Sets that differ only in their strings collide. That is allowed, since equal sets still hash
    // alike, but a hash table must compare with == as well.
    EXPECT_EQ(a.hashCode(), b.hashCode()) << "but not in the hash";
    a = b;
    EXPECT_TRUE(a == b);
}

TEST(UnicodeSetSerialize, LayoutAndErrors) {
    UnicodeSet s(0x41, 0x5a);
    s.add(0x10000, 0x10ffff);
    uint16_t buf[16];
    UErrorCode ec = U_ZERO_ERROR;
    ASSERT_EQ(6, s.serialize(buf, 16, ec));
    ASSERT_EQ(U_ZERO_ERROR, ec);
    // The boundaries are 0x41, 0x5B and 0x10000; the closing 0x110000 is not written. The first
    // word holds the length, 4, with the top bit set because a second word follows, giving the 2
    // units of boundaries below 0x10000. The boundary 0x10000 then takes two units, high half
    // first, so the total is 2 + 4 = 6.
    const uint16_t expected[] = {0x8004, 0x0002, 0x0041, 0x005b, 0x0001, 0x0000};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], buf[i]) << i;

    // ec is reset before each call, so that the code checked afterwards comes from that call and
    // not from an earlier failure.
    ec = U_ZERO_ERROR;
    // One unit short: the return value is still the full length needed, so a caller can allocate 6
    // units and call again.
    EXPECT_EQ(6, s.serialize(buf, 5, ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    ec = U_ZERO_ERROR;
    // A null buffer is an argument error only with a nonzero capacity. With capacity 0 it asks for
    // the length, as the empty set shows below.
    EXPECT_EQ(0, s.serialize(nullptr, 3, ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    ec = U_ZERO_ERROR;
    EXPECT_EQ(1, UnicodeSet().serialize(buf, 1, ec));
    EXPECT_EQ(0, buf[0]);
    ec = U_ZERO_ERROR;
    EXPECT_EQ(1, UnicodeSet().serialize(nullptr, 0, ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);

    // Too many boundaries for the 15-bit length.
    UnicodeSet big;
    // 0x8000 isolated code points give 0x10000 boundaries, a start and a limit for each, against a
    // maximum of 0x7FFF. The error is expected even when only the length is asked for.
    for (UChar32 c = 0; c < 0x10000; c += 2) big.add(c);
    ec = U_ZERO_ERROR;
    EXPECT_EQ(0, big.serialize(nullptr, 0, ec));
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, ec);
}

TEST(UnicodeSetMatcher, MatchesStringsAndCodePoints) {
    UnicodeSet s;
    s.add(us(u"ab")).add(us(u"abc")).add(0x61);
    UnicodeString text = us(u"abcd");
    int32_t offset = 0;
    // Both "a" and "ab" match as well, but the longest element wins, and offset moves behind "abc"
    // to 3.
    EXPECT_EQ(U_MATCH, s.matches(text, offset, 4, false));
    EXPECT_EQ(3, offset);
    offset = 0;
    // With the limit at 2 the text ends after "ab", which more input could still turn into "abc".
    // The true argument asks for that case to be reported as partial instead of settling for "ab".
    EXPECT_EQ(U_PARTIAL_MATCH, s.matches(text, offset, 2, true));
    offset = 3;
    EXPECT_EQ(U_MISMATCH, s.matches(text, offset, 4, false));
    // The low bytes of this range are FE, FF and 00 to 05, wrapping past 0xFF. 0x05 is therefore
    // matched and 0x10 is not.
    UnicodeSet range(0x1fe, 0x205);
    EXPECT_TRUE(range.matchesIndexValue(0x05));
    EXPECT_FALSE(range.matchesIndexValue(0x10));
    UnicodeSet target;
    s.addMatchSetTo(target);
    EXPECT_TRUE(target == s);
}

TEST(UnicodeSetSink, SinkEditsTheSet) {
    UnicodeSet s;
    // The sink is a set pointer with a table of functions, and each call passes sink.set back in.
    // It edits s directly, so s must outlive it. The calls leave a, c and the string "xy", hence
    // the size of 3.
    USetSink sink = s.getSink();
    sink.add(sink.set, 0x41);
    sink.addRange(sink.set, 0x61, 0x63);
    sink.addString(sink.set, u"xy", 2);
    sink.remove(sink.set, 0x62);
    sink.removeRange(sink.set, 0x41, 0x41);
    EXPECT_EQ(3, s.size());
    EXPECT_TRUE(s.contains(us(u"xy")));
}

TEST(UnicodeSetMemory, EveryBlockReturnsToTheAllocator) {
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    {
        // The sets live in an inner block, so their destructors have run before the heap is
        // checked for blocks that are still live.
        UnicodeSet a(0, 0x10ffff);
        // Takes out 667 separate code points, each splitting a range, so the boundary list must
        // grow well beyond its initial two ends.
        for (UChar32 c = 0; c < 2000; c += 3) a.remove(c);
        a.add(us(u"abc")).add(us(u"\U00010000x"));
        UnicodeSet b(a);
        // b equals a, so the first call empties it and addAll fills it again. The chain thus takes
        // the storage through both shrinking and growing.
        b.complementAll(a).addAll(a).retainAll(a).removeAll(UnicodeSet(0, 100));
        UnicodeSet *c = static_cast<UnicodeSet *>(b.cloneAsThawed());
        c->freeze();
        UnicodeSet d;
        d = *c;
        // Deleted while d is still in use, so d must not rely on blocks that belonged to c.
        delete c;
        const char16_t text[] = u"abcxyz\U00010000x";
        // The results are dropped: these two calls are made for the working memory that spans with
        // strings may take and must give back.
        b.span(text, -1, USET_SPAN_CONTAINED);
        b.spanBackUTF8("abc\xF0\x90\x80\x80x", -1, USET_SPAN_SIMPLE);
        a.compact();
    }
    // Without this check an empty live list would prove nothing, since the library might not have
    // used this heap at all.
    EXPECT_GT(heap.allocations, 0);
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks leaked";
    EXPECT_EQ(0, heap.strangers);
    u_cleanup();
}

// A heap whose realloc always moves the block, as many application
// allocators do, counting the bytes it copies.
struct CopyingHeap {
    size_t copied = 0;

    // Steps back from the pointer handed out to the block that malloc returned, whose first word
    // holds the size. mem must come from alloc or realloc of this heap and must not be null.
    static size_t *header(void *mem) { return static_cast<size_t *>(mem) - 2; }
    static void *alloc(const void *, size_t size) {
        // Reserves two words although only one is used, so that with 8-byte words the pointer
        // handed out keeps a 16-byte alignment. The leading :: is needed on the C functions
        // because the members here reuse their names.
        auto *block = static_cast<size_t *>(::malloc(size + 2 * sizeof(size_t)));
        if (block == nullptr) {
            return nullptr;
        }
        block[0] = size;
        return block + 2;
    }
    // Keeps the contract of the C function: a null mem acts as a plain allocation, and on failure
    // the old block stays valid and null is returned.
    static void *realloc(const void *context, void *mem, size_t size) {
        void *moved = alloc(context, size);
        if (moved != nullptr && mem != nullptr) {
            // The smaller of the old and new sizes, so shrinking does not write past the new block
            // and growing does not read past the old one. Only these bytes are counted as copied.
            size_t kept = std::min(*header(mem), size);
            memcpy(moved, mem, kept);
            static_cast<CopyingHeap *>(const_cast<void *>(context))->copied += kept;
            ::free(header(mem));
        }
        return moved;
    }
    static void free(const void *, void *mem) {
        if (mem != nullptr) {
            ::free(header(mem));
        }
    }
};

// A set built one range (or one code point) at a time, in order, copies its
// list a bounded number of times per element however realloc works: its
// capacity grows geometrically, not by a fixed step (which copied about
// 20 GB for each list here, seconds of work).
TEST(UnicodeSetMemory, BuildingInOrderCopiesEachElementAFewTimes) {
    u_cleanup();
    CopyingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    // The library keeps &heap as its context, so heap must stay alive until the sets are destroyed
    // and the final u_cleanup has run.
    u_setMemoryFunctions(&heap, CopyingHeap::alloc, CopyingHeap::realloc, CopyingHeap::free,
                         &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    const int32_t kRanges = 200000;
    {
        UnicodeSet ranges;
        UnicodeSet codePoints;
        for (int32_t i = 0; i < kRanges; ++i) {
            // Leaves two free code points between ranges, and the next line leaves one between
            // single code points. Nothing merges, so both sets end with exactly kRanges ranges.
            // The highest value is 799997, still below 0x110000.
            ranges.add(4 * i, 4 * i + 1);
            codePoints.add(2 * i);
        }
        ASSERT_EQ(kRanges, ranges.getRangeCount());
        ASSERT_EQ(kRanges, codePoints.getRangeCount());
        EXPECT_EQ(4 * (kRanges - 1) + 1, ranges.getRangeEnd(kRanges - 1));
        // Both lists hold 2 * kRanges + 1 code points of 4 bytes.
        size_t listBytes = 2 * (2 * (size_t)kRanges + 1) * sizeof(UChar32);
        // listBytes is 2 * 400001 * 4 = 3200008, so fewer than 9600024 copied bytes are allowed
        // for both lists together. The limit is on bytes and not on time, so the result does not
        // depend on the machine's speed.
        EXPECT_LT(heap.copied, 3 * listBytes) << "copied " << heap.copied << " bytes";
    }
    u_cleanup();
}

}  // namespace
