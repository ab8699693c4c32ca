// The flat set interface and serialized-set records.
#include <gtest/gtest.h>

#include <vector>

#include "zyl/set.h"

namespace {

// Drives a set through the uset_ functions and compares what they return with results worked out
// by hand. One test edits a single set step by step, one covers queries, set algebra and freezing,
// and two cover the serialized form, first as a round trip and then from hand-written units. Each
// test takes its sets from an open or clone call and wraps them in this handle, which owns the set
// and closes it on scope exit, also when a failed ASSERT returns early. A handle must stay the
// sole owner, because a copy would close the same set again.
struct SetHandle {
    USet *s;
    explicit SetHandle(USet *set) : s(set) {}
    ~SetHandle() { uset_close(s); }
};

// Items are numbered with the ranges first and the strings after them, so here item 0 is a to c
// and item 1 is "xy". uset_getItem tells them apart by its result: 0 for a range, the string's
// length for a string, and -1 for an error.
TEST(SetFlat, OperationsForwardToTheSet) {
    SetHandle a(uset_open(0x61, 0x63));
    ASSERT_NE(nullptr, a.s);
    uset_addString(a.s, u"xy", -1);
    EXPECT_EQ(2, uset_getItemCount(a.s));
    UChar32 start = 0, end = 0;
    UChar buf[8];
    UErrorCode ec = U_ZERO_ERROR;
    EXPECT_EQ(2, uset_getItem(a.s, 1, &start, &end, buf, 8, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ(u'x', buf[0]);
    EXPECT_EQ(u'y', buf[1]);
    EXPECT_EQ(0, uset_getItem(a.s, 0, &start, &end, buf, 8, &ec));
    EXPECT_EQ(0x61, start);
    EXPECT_EQ(0x63, end);
    EXPECT_EQ(-1, uset_getItem(a.s, 2, &start, &end, buf, 8, &ec));
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, ec);
    // Cleared so that the code checked next comes from index -1 and not from the index 2 call; the
    // two bad indexes report different errors.
    ec = U_ZERO_ERROR;
    EXPECT_EQ(-1, uset_getItem(a.s, -1, &start, &end, buf, 8, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);

    struct Row {
        const char *why;
        void (*edit)(USet *);
        // Expected uset_size after the edit, counting code points and strings alike.
        int32_t size;
    };
    // The rows build on each other, so their order matters. The set enters with size 4, three
    // letters and "xy". Adding ten digits to 5 gives 15, and retaining 0x60 to 0x7f keeps only a,
    // b, c, p and q, hence 5.
    const Row rows[] = {
        {"add one", [](USet *s) { uset_add(s, 0x41); }, 5},
        {"add a range", [](USet *s) { uset_addRange(s, 0x30, 0x39); }, 15},
        {"remove one", [](USet *s) { uset_remove(s, 0x30); }, 14},
        {"remove a range", [](USet *s) { uset_removeRange(s, 0x31, 0x35); }, 9},
        {"remove the string", [](USet *s) { uset_removeString(s, u"xy", 2); }, 8},
        {"code points of a string", [](USet *s) { uset_addAllCodePoints(s, u"pq\U00010000", -1); },
         11},
        {"retain", [](USet *s) { uset_retain(s, 0x60, 0x7f); }, 5},
        {"complement", [](USet *s) { uset_complement(s); }, 0x110000 - 5},
        {"complement back", [](USet *s) { uset_complement(s); }, 5},
        {"set", [](USet *s) { uset_set(s, 1, 10); }, 10},
        {"compact keeps the set", [](USet *s) { uset_compact(s); }, 10},
        {"clear", [](USet *s) { uset_clear(s); }, 0},
    };
    for (const auto &r : rows) {
        r.edit(a.s);
        EXPECT_EQ(r.size, uset_size(a.s)) << r.why;
    }
    EXPECT_TRUE(uset_isEmpty(a.s));
}

TEST(SetFlat, QueriesSetAlgebraAndFreezing) {
    SetHandle a(uset_open(0x61, 0x7a));
    SetHandle b(uset_openEmpty());
    uset_addRange(b.s, 0x78, 0x7a);
    uset_addString(b.s, u"ch", 2);
    // The ranges of b lie within a, but "ch" does not, so containsAll fails while containsSome
    // holds.
    EXPECT_FALSE(uset_containsAll(a.s, b.s));
    EXPECT_TRUE(uset_containsSome(a.s, b.s));
    EXPECT_FALSE(uset_containsNone(a.s, b.s));
    uset_addAll(a.s, b.s);
    EXPECT_TRUE(uset_containsAll(a.s, b.s));
    EXPECT_TRUE(uset_containsString(a.s, u"ch", -1));
    EXPECT_TRUE(uset_containsRange(a.s, 0x61, 0x7a));
    EXPECT_TRUE(uset_contains(a.s, 0x62));
    EXPECT_TRUE(uset_containsAllCodePoints(a.s, u"abc", 3));
    EXPECT_EQ(1, uset_indexOf(a.s, 0x62));
    EXPECT_EQ(0x62, uset_charAt(a.s, 1));
    EXPECT_EQ(3, uset_span(a.s, u"abc!", -1, USET_SPAN_CONTAINED));
    // A backward span returns the index where the span starts, not its length: the three letters
    // of "!abc" begin at 1.
    EXPECT_EQ(1, uset_spanBack(a.s, u"!abc", 4, USET_SPAN_CONTAINED));
    EXPECT_EQ(3, uset_spanUTF8(a.s, "abc!", -1, USET_SPAN_CONTAINED));
    EXPECT_EQ(1, uset_spanBackUTF8(a.s, "!abc", 4, USET_SPAN_CONTAINED));
    uset_retainAll(a.s, b.s);
    EXPECT_TRUE(uset_equals(a.s, b.s));
    // Complementing with an equal set removes everything both share, strings included, which
    // leaves nothing.
    uset_complementAll(a.s, b.s);
    EXPECT_TRUE(uset_isEmpty(a.s));
    uset_addAll(a.s, b.s);
    uset_removeAll(a.s, b.s);
    EXPECT_TRUE(uset_isEmpty(a.s));

    uset_freeze(b.s);
    EXPECT_TRUE(uset_isFrozen(b.s));
    // An edit of a frozen set is ignored. A plain clone stays frozen, and only the thawed clone
    // accepts the same edit.
    uset_add(b.s, 0x30);
    EXPECT_FALSE(uset_contains(b.s, 0x30));
    SetHandle c(uset_clone(b.s));
    EXPECT_TRUE(uset_isFrozen(c.s));
    SetHandle d(uset_cloneAsThawed(b.s));
    EXPECT_FALSE(uset_isFrozen(d.s));
    uset_add(d.s, 0x30);
    EXPECT_TRUE(uset_contains(d.s, 0x30));
}

TEST(SetFlat, SerializeRoundTrips) {
    struct Row {
        const char *why;
        // Must be ascending with gaps between the ranges, since they are compared by index with
        // the ranges read back.
        std::vector<std::pair<UChar32, UChar32>> ranges;
    };
    const Row rows[] = {
        {"empty", {}},
        {"BMP only", {{0x41, 0x5a}, {0x61, 0x7a}, {0xfffe, 0xffff}}},
        {"to the end of the BMP and beyond", {{0xff00, 0x10010}}},
        {"supplementary only", {{0x10000, 0x10000}, {0x20000, 0x2ffff}}},
        {"to the last code point", {{0x41, 0x5a}, {0x10000, 0x10ffff}}},
        {"everything", {{0, 0x10ffff}}},
    };
    for (const auto &r : rows) {
        SetHandle s(uset_openEmpty());
        for (auto &p : r.ranges) uset_addRange(s.s, p.first, p.second);
        UErrorCode ec = U_ZERO_ERROR;
        // Measuring pass: with no buffer the call returns the number of units needed and reports
        // overflow, even for the empty set. The code must be reset before the real call, which has
        // to return the same count.
        int32_t n = uset_serialize(s.s, nullptr, 0, &ec);
        ASSERT_EQ(U_BUFFER_OVERFLOW_ERROR, ec) << r.why;
        std::vector<uint16_t> data(n);
        ec = U_ZERO_ERROR;
        ASSERT_EQ(n, uset_serialize(s.s, data.data(), n, &ec)) << r.why;
        USetSerialRecord rec;
        ASSERT_TRUE(uset_getSerializedSet(&rec, data.data(), n)) << r.why;
        ASSERT_EQ((int32_t)r.ranges.size(), uset_getSerializedRangeCount(&rec)) << r.why;
        for (size_t i = 0; i < r.ranges.size(); ++i) {
            UChar32 a, b;
            ASSERT_TRUE(uset_getSerializedRange(&rec, (int32_t)i, &a, &b)) << r.why;
            EXPECT_EQ(r.ranges[i].first, a) << r.why;
            EXPECT_EQ(r.ranges[i].second, b) << r.why;
        }
        UChar32 a, b;
        EXPECT_FALSE(uset_getSerializedRange(&rec, (int32_t)r.ranges.size(), &a, &b)) << r.why;
        // The probes sit on and just beside range ends and the BMP boundary. For 0xff00 to
        // 0x10010, for example, 0x10010 is inside and 0x10011 outside.
        for (UChar32 c : {0, 0x40, 0x41, 0x5a, 0x5b, 0xfffe, 0xffff, 0x10000, 0x10010, 0x10011,
                          0x1ffff, 0x20000, 0x2ffff, 0x30000, 0x10ffff}) {
            EXPECT_EQ(uset_contains(s.s, c), uset_serializedContains(&rec, c))
                << r.why << " U+" << std::hex << c;
        }
    }
    // An error code that already holds a failure, or a null one, makes the call return 0.
    UErrorCode failed = U_ILLEGAL_ARGUMENT_ERROR;
    SetHandle s(uset_openEmpty());
    EXPECT_EQ(0, uset_serialize(s.s, nullptr, 0, &failed));
    EXPECT_EQ(0, uset_serialize(s.s, nullptr, 0, nullptr));
}

TEST(SetFlat, SerializedRecords) {
    // The first unit holds the length 4 with the top bit set, as a supplementary part follows; the
    // second says that 2 of those units are BMP. 0x41 and 0x5b are a start and an exclusive limit,
    // giving 0x41 to 0x5a. The pair 0x0001, 0x0000 is 0x10000, a start with no limit after it, so
    // that range runs to 0x10ffff.
    const uint16_t data[] = {0x8004, 0x0002, 0x0041, 0x005b, 0x0001, 0x0000};
    USetSerialRecord rec;
    ASSERT_TRUE(uset_getSerializedSet(&rec, data, 6));
    EXPECT_EQ(2, rec.bmpLength);
    EXPECT_EQ(4, rec.length);
    EXPECT_EQ(2, uset_getSerializedRangeCount(&rec));
    UChar32 a, b;
    ASSERT_TRUE(uset_getSerializedRange(&rec, 1, &a, &b));
    EXPECT_EQ(0x10000, a);
    EXPECT_EQ(0x10ffff, b);
    EXPECT_TRUE(uset_serializedContains(&rec, 0x5a));
    EXPECT_FALSE(uset_serializedContains(&rec, 0x5b));
    EXPECT_TRUE(uset_serializedContains(&rec, 0x10ffff));
    EXPECT_FALSE(uset_serializedContains(&rec, 0x110000));
    EXPECT_FALSE(uset_serializedContains(nullptr, 0x41));
    EXPECT_FALSE(uset_getSerializedRange(&rec, -1, &a, &b));

    struct Bad {
        const char *why;
        std::vector<uint16_t> units;
    };
    // Each row breaks one rule of the layout. 0x8004 needs two header units plus four, but only
    // five are given; 0x8003 with no BMP units leaves three, which cannot form pairs.
    const Bad bad[] = {
        {"shorter than its length", {0x0004, 0x41, 0x5b}},
        {"supplementary part cut", {0x8004, 0x0002, 0x41, 0x5b, 0x0001}},
        {"BMP count beyond the length", {0x8002, 0x0009, 0x41, 0x5b}},
        {"odd supplementary part", {0x8003, 0x0000, 0x0001, 0x0000, 0x0002}},
        {"no units", {}},
    };
    for (const auto &x : bad) {
        USetSerialRecord r;
        EXPECT_FALSE(uset_getSerializedSet(&r, x.units.data(), (int32_t)x.units.size())) << x.why;
        // A refused record is left empty, so reading it afterwards finds no ranges.
        EXPECT_EQ(0, r.length) << x.why;
        EXPECT_EQ(0, uset_getSerializedRangeCount(&r)) << x.why;
    }
    EXPECT_FALSE(uset_getSerializedSet(nullptr, data, 6));

    // A single code point is stored as itself and the next one as limit, with one unit per BMP
    // value and two per supplementary value. 0xffff takes 1 + 2 units because its limit is
    // 0x10000, and 0x10ffff takes only 2 because it needs no limit.
    const struct {
        UChar32 c;
        int32_t bmp, length;
    } ones[] = {{0x41, 2, 2}, {0xffff, 1, 3}, {0x10000, 0, 4}, {0x10ffff, 0, 2}, {0, 2, 2}};
    for (const auto &o : ones) {
        USetSerialRecord r;
        uset_setSerializedToOne(&r, o.c);
        EXPECT_EQ(o.bmp, r.bmpLength) << std::hex << o.c;
        EXPECT_EQ(o.length, r.length) << std::hex << o.c;
        ASSERT_EQ(1, uset_getSerializedRangeCount(&r)) << std::hex << o.c;
        ASSERT_TRUE(uset_getSerializedRange(&r, 0, &a, &b));
        EXPECT_EQ(o.c, a);
        EXPECT_EQ(o.c, b);
        EXPECT_TRUE(uset_serializedContains(&r, o.c));
        // At the ends of the table these neighbours are 0x110000 and -1, which are no code points
        // and must be reported as not contained.
        EXPECT_FALSE(uset_serializedContains(&r, o.c + 1));
        EXPECT_FALSE(uset_serializedContains(&r, o.c - 1));
    }
}

}  // namespace
