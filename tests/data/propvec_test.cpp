// Property vectors: rows split by bit-field updates, compaction into distinct
// value vectors, and a trie over the vectors' offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "data/propvec.h"

namespace {

// One past U+10FFFF. Ranges here are half-open, so this is the limit of the last row and never a
// code point to look up.
constexpr UChar32 kCodePoints = 0x110000;
constexpr int32_t kColumns = 3;  // value columns of the randomized test

struct Row {
    UChar32 start, limit;
    std::vector<uint32_t> values;
    bool operator==(const Row &o) const {
        return start == o.start && limit == o.limit && values == o.values;
    }
};

// gtest prints rows through this when a comparison fails. std::hex is not reset, so numbers
// streamed after a row come out in hexadecimal too.
std::ostream &operator<<(std::ostream &os, const Row &r) {
    os << std::hex << "[" << r.start << ", " << r.limit << ")";
    for (uint32_t v : r.values) {
        os << " " << v;
    }
    return os;
}

// Copies the rows out, so the result stays usable after pv is updated, compacted or closed. Each
// stored row begins with its start and limit, which the column count includes: 4 columns mean 2
// values. The loop relies on upvec_getRow returning null for the index after the last row.
std::vector<Row> rowsOf(uint32_t *pv) {
    std::vector<Row> rows;
    int32_t valueColumns = (int32_t)pv[UPVEC_COLUMNS] - 2;
    UChar32 start, limit;
    for (int32_t i = 0; const uint32_t *v = upvec_getRow(pv, i, &start, &limit); ++i) {
        rows.push_back({start, limit, std::vector<uint32_t>(v, v + valueColumns)});
    }
    return rows;
}

// The arguments of one upvec_setValue call: only the bits in mask change, in one column, for start
// up to but not including limit.
struct SetValue {
    UChar32 start, limit;
    int32_t column;
    uint32_t value, mask;
};

TEST(PropertyVectors, OpenHoldsOneRowOfZeros) {
    uint32_t *pv = upvec_open(2, 10);
    ASSERT_NE(nullptr, pv);
    EXPECT_EQ(4u, pv[UPVEC_COLUMNS]);
    EXPECT_EQ(10u, pv[UPVEC_MAXROWS]);
    EXPECT_EQ((std::vector<Row>{{0, kCodePoints, {0, 0}}}), rowsOf(pv));
    // Row 0 is the only row, so the indexes on both sides of it give null; start and limit may be
    // null when the caller does not want them.
    EXPECT_EQ(nullptr, upvec_getRow(pv, 1, nullptr, nullptr));
    EXPECT_EQ(nullptr, upvec_getRow(pv, -1, nullptr, nullptr));
    upvec_close(pv);
    EXPECT_EQ(nullptr, upvec_open(0, 10));
    EXPECT_EQ(nullptr, upvec_open(2, 0));
    // Adding the two range columns to 0x7fffffff already exceeds int32_t, before any
    // multiplication by the row count.
    EXPECT_EQ(nullptr, upvec_open(0x7fffffff, 0x7fffffff)) << "too large, no overflow";
    upvec_close(nullptr);
}

TEST(PropertyVectors, SetValueSplitsOnlyRowsWhoseBitsChange) {
    struct Case {
        // Applied in order to a fresh two-column table; rows is the complete expected table
        // afterwards. In the overlapping case 0x30 under mask 0xf0 and 0x3 under mask 0x0f meet in
        // [0x80, 0x100), which therefore holds 0x33.
        std::vector<SetValue> sets;
        std::vector<Row> rows;
        const char *why;
    } cases[] = {
        {{{0x41, 0x42, 0, 5, 0xf}},
         {{0, 0x41, {0, 0}}, {0x41, 0x42, {5, 0}}, {0x42, kCodePoints, {0, 0}}},
         "one code point in the middle: three rows"},
        {{{0x41, 0x42, 0, 5, 0xf}, {0x41, 0x42, 0, 5, 0xf}},
         {{0, 0x41, {0, 0}}, {0x41, 0x42, {5, 0}}, {0x42, kCodePoints, {0, 0}}},
         "the same bits again: no new row"},
        {{{0x41, 0x42, 0, 0, 0xf}},
         {{0, kCodePoints, {0, 0}}},
         "a masked value equal to the row's: no split"},
        {{{0, 0x100, 1, 0x30, 0xf0}, {0x80, 0x200, 1, 0x3, 0x0f}},
         {{0, 0x80, {0, 0x30}},
          {0x80, 0x100, {0, 0x33}},
          {0x100, 0x200, {0, 0x03}},
          {0x200, kCodePoints, {0, 0}}},
         "overlapping ranges in disjoint bit fields"},
        {{{0x10, 0x20, 0, 1, 1}, {0x30, 0x40, 0, 1, 1}, {0x18, 0x38, 0, 2, 2}},
         {{0, 0x10, {0, 0}},
          {0x10, 0x18, {1, 0}},
          {0x18, 0x20, {3, 0}},
          {0x20, 0x30, {2, 0}},
          {0x30, 0x38, {3, 0}},
          {0x38, 0x40, {1, 0}},
          {0x40, kCodePoints, {0, 0}}},
         "a range across three rows splits its first and last"},
        {{{0, kCodePoints, 0, 0xffffffff, 0xffff0000}},
         {{0, kCodePoints, {0xffff0000, 0}}},
         "the whole range: value & mask, no split"},
        {{{0x10ffff, kCodePoints, 1, 7, 7}, {0, 1, 1, 7, 7}},
         {{0, 1, {0, 7}}, {1, 0x10ffff, {0, 0}}, {0x10ffff, kCodePoints, {0, 7}}},
         "both ends of the code space"},
    };
    for (const Case &c : cases) {
        // The largest case ends with seven rows, so the capacity of 20 plays no part here.
        uint32_t *pv = upvec_open(2, 20);
        ASSERT_NE(nullptr, pv);
        for (const SetValue &s : c.sets) {
            UErrorCode status = U_ZERO_ERROR;
            ASSERT_TRUE(upvec_setValue(pv, s.start, s.limit, s.column, s.value, s.mask, &status))
                << c.why;
            ASSERT_EQ(U_ZERO_ERROR, status);
        }
        EXPECT_EQ(c.rows, rowsOf(pv)) << c.why;
        upvec_close(pv);
    }
}

TEST(PropertyVectors, BadArgumentsAndFullRows) {
    // Three rows are just enough for one range in the middle of the code space: before, inside and
    // after it.
    uint32_t *pv = upvec_open(2, 3);
    ASSERT_NE(nullptr, pv);
    struct Case {
        UChar32 start, limit;
        int32_t column;
        const char *why;
    } bad[] = {
        {-1, 5, 0, "negative start"},
        {6, 5, 0, "start > limit"},
        {0, kCodePoints + 1, 0, "limit past U+10FFFF"},
        {0, 5, -1, "negative column"},
        {0, 5, 2, "column == valueColumns"},
    };
    for (const Case &c : bad) {
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_FALSE(upvec_setValue(pv, c.start, c.limit, c.column, 1, 1, &status)) << c.why;
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status) << c.why;
    }
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_FALSE(upvec_setValue(nullptr, 0, 5, 0, 1, 1, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    // start == limit succeeds and leaves the single row alone, whereas start > limit is rejected
    // above.
    EXPECT_TRUE(upvec_setValue(pv, 5, 5, 0, 1, 1, &status)) << "an empty range";
    EXPECT_EQ(1u, pv[UPVEC_ROWS]);

    ASSERT_TRUE(upvec_setValue(pv, 10, 20, 0, 1, 1, &status));  // 3 rows: full
    std::vector<Row> before = rowsOf(pv);
    // [30, 40) lies inside the last row [20, 0x110000) and would cut it in three, five rows in all
    // where three fit.
    EXPECT_FALSE(upvec_setValue(pv, 30, 40, 0, 1, 1, &status));
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, status);
    EXPECT_EQ(before, rowsOf(pv)) << "a failed update changes nothing";
    status = U_ZERO_ERROR;
    // [10, 20) is already a row of its own, so even a full table can take new bits for it.
    EXPECT_TRUE(upvec_setValue(pv, 10, 20, 1, 4, 4, &status)) << "no split needed";

    EXPECT_EQ(1u, upvec_getValue(pv, 10, 0));
    // 19 is the last code point of the row and 20 the first of the next one, which pins down the
    // exclusive limit. Arguments out of range read as 0, with no error code to tell them from a
    // stored 0.
    EXPECT_EQ(4u, upvec_getValue(pv, 19, 1));
    EXPECT_EQ(0u, upvec_getValue(pv, 20, 0));
    EXPECT_EQ(0u, upvec_getValue(pv, -1, 0));
    EXPECT_EQ(0u, upvec_getValue(pv, kCodePoints, 0));
    EXPECT_EQ(0u, upvec_getValue(pv, 10, 2)) << "column out of range";
    EXPECT_EQ(0u, upvec_getValue(nullptr, 10, 0));

    status = U_ZERO_ERROR;
    // Without a handler nobody would receive the offsets, so the call is refused; pv must still be
    // closed.
    EXPECT_EQ(0, upvec_compact(pv, nullptr, nullptr, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    upvec_close(pv);
}

// Random bit-field updates against a plain map, compacted into a trie whose
// values are the offsets of the distinct vectors.
TEST(PropertyVectors, RandomUpdatesCompactIntoVectorsAndTrie) {
    // The plain map: one word per code point and column, at c * kColumns + column.
    std::vector<uint32_t> ref(kCodePoints * kColumns, 0);
    // An update adds at most two row boundaries, so 1500 of them give at most 1 + 2 * 1500 = 3001
    // rows and the table cannot fill up.
    uint32_t *pv = upvec_open(kColumns, 5000);
    ASSERT_NE(nullptr, pv);
    std::mt19937 rng(42);
    // The last mask covers the whole word and so overwrites what the narrower fields set earlier.
    const uint32_t masks[] = {0xff, 0xff00, 0x70000, 0x80000000, 0xffffffff};
    for (int i = 0; i < 1500; ++i) {
        UChar32 start = rng() % kCodePoints;
        // About half of the updates start below 0x3000, where they overlap often and split each
        // other's rows.
        if (rng() % 2) {
            start = rng() % 0x3000;
        }
        // At least one code point long; three in four ranges have up to 64, the others up to
        // 0x20000, cut off at the end of the code space.
        UChar32 limit =
            std::min<UChar32>(kCodePoints, start + 1 + rng() % (rng() % 4 ? 64 : 0x20000));
        int32_t column = rng() % kColumns;
        uint32_t mask = masks[rng() % 5];
        // One of only seven values, the same byte four times: 2 gives 0x02020202, or 0xaaaaaaaa
        // with the factor 0x55. So few values let separate rows end up with equal vectors, which
        // the check on distinct needs.
        uint32_t value = (rng() % 4) * 0x01010101u * (rng() % 2 ? 1 : 0x55);
        UErrorCode status = U_ZERO_ERROR;
        ASSERT_TRUE(upvec_setValue(pv, start, limit, column, value, mask, &status)) << i;
        for (UChar32 c = start; c < limit; ++c) {
            uint32_t &w = ref[c * kColumns + column];
            w = (w & ~mask) | (value & mask);
        }
    }
    for (UChar32 c = 0; c < kCodePoints; c += 13) {
        for (int32_t col = 0; col < kColumns; ++col) {
            ASSERT_EQ(ref[c * kColumns + col], upvec_getValue(pv, c, col)) << std::hex << c;
        }
    }
    // Taken before compaction, which replaces the rows in pv with the bare vectors.
    std::vector<Row> rows = rowsOf(pv);
    ASSERT_EQ(0, rows.front().start);
    ASSERT_EQ(kCodePoints, rows.back().limit);
    std::vector<std::vector<uint32_t>> distinct;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            ASSERT_EQ(rows[i - 1].limit, rows[i].start) << "rows cover the code space in order";
        }
        if (std::find(distinct.begin(), distinct.end(), rows[i].values) == distinct.end()) {
            distinct.push_back(rows[i].values);
        }
    }
    ASSERT_LT(distinct.size(), rows.size()) << "some rows share a vector";

    // Compact through a recording handler wrapped around the trie handler.
    struct Context {
        UTrieBuilder *builder;
        std::vector<Row> seen;
    } ctx{utrie_open(nullptr, nullptr, 500000, 0, 0, true), {}};
    ASSERT_NE(nullptr, ctx.builder);
    UErrorCode status = U_ZERO_ERROR;
    int32_t words = upvec_compact(
        pv,
        [](void *context, UChar32 start, UChar32 limit, int32_t rowIndex, uint32_t *row,
           int32_t columns, UErrorCode *pErrorCode) {
            Context *c = static_cast<Context *>(context);
            // Records the offset in front of the three values. The initializer names each value,
            // so it must change together with kColumns.
            c->seen.push_back({start, limit, {(uint32_t)rowIndex, row[0], row[1], row[2]}});
            EXPECT_EQ(kColumns, columns);
            upvec_compactToTrieHandler(c->builder, start, limit, rowIndex, row, columns,
                                       pErrorCode);
        },
        &ctx, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ((int32_t)distinct.size() * kColumns, words) << "each distinct vector once";
    ASSERT_EQ(rows.size(), ctx.seen.size()) << "the handler sees every row";
    // Rows arrive sorted by vector; offsets step by whole vectors.
    for (size_t i = 1; i < ctx.seen.size(); ++i) {
        const Row &a = ctx.seen[i - 1], &b = ctx.seen[i];
        std::vector<uint32_t> va(a.values.begin() + 1, a.values.end());
        std::vector<uint32_t> vb(b.values.begin() + 1, b.values.end());
        ASSERT_TRUE(va < vb || (va == vb && a.start < b.start)) << a << " / " << b;
        // Equal vectors share an offset and a new one lies kColumns further on, for example 0, 0,
        // 3, 6.
        ASSERT_EQ(b.values[0], va == vb ? a.values[0] : a.values[0] + kColumns);
    }
    // pv now begins with the distinct vectors; the copy outlives upvec_close for the lookups at
    // the end.
    std::vector<uint32_t> vectors(pv, pv + words);
    for (int32_t i = kColumns; i < words; i += kColumns) {
        // Comparing neighbours is enough, because equal vectors would be adjacent in sorted order.
        ASSERT_FALSE(std::equal(pv + i - kColumns, pv + i, pv + i)) << "no repeated vector";
    }
    upvec_close(pv);

    UTrie trie{};
    // The first call only measures. The buffer is made of 32-bit words for alignment, its size
    // rounded up, and the status is not reset between the calls, so measuring must not leave an
    // error. 16-bit values suffice: 3001 vectors would put the last offset at 9000.
    int32_t length = utrie_serialize(ctx.builder, nullptr, 0, nullptr, true, &status);
    std::vector<uint32_t> bytes((length + 3) / 4);
    utrie_serialize(ctx.builder, bytes.data(), length, nullptr, true, &status);
    ASSERT_EQ(length, utrie_unserialize(&trie, bytes.data(), length, &status));
    ASSERT_EQ(U_ZERO_ERROR, status);
    // The full path for every code point: the trie gives an offset, the vector there must equal
    // the plain map. The range check comes first because the offset indexes vectors.
    for (UChar32 c = 0; c < kCodePoints; ++c) {
        uint32_t offset = utrie_lookup16(&trie, c);
        ASSERT_LT(offset, (uint32_t)words);
        for (int32_t col = 0; col < kColumns; ++col) {
            ASSERT_EQ(ref[c * kColumns + col], vectors[offset + col]) << std::hex << c;
        }
    }
    utrie_close(ctx.builder);
}

TEST(PropertyVectors, TrieHandlerReportsAFullTrie) {
    uint32_t *pv = upvec_open(1, 100);
    ASSERT_NE(nullptr, pv);
    UErrorCode status = U_ZERO_ERROR;
    // Twenty single code points with the values 1, 3, up to 39, separated by rows of zero, so the
    // trie has to store many different offsets close together.
    for (UChar32 c = 0; c < 40; c += 2) {
        upvec_setValue(pv, c, c + 1, 0, (uint32_t)c + 1, 0xff, &status);
    }
    ASSERT_EQ(U_ZERO_ERROR, status);
    UTrieBuilder *b = utrie_open(nullptr, nullptr, 32, 0, 0, false);  // no room for a block
    ASSERT_NE(nullptr, b);
    // The handler's error must end the compaction and reach the caller, with 0 as the length.
    EXPECT_EQ(0, upvec_compact(pv, upvec_compactToTrieHandler, b, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    utrie_close(b);
    upvec_close(pv);
}

}  // namespace
