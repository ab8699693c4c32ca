// uprv_sortArray: argument checks, the choice between insertion sort and
// quicksort, stability, agreement with std::sort on large inputs, items of
// any size, and the stock comparators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/sort.h"

namespace {

// An item whose key decides the order; seq tells equal keys apart.
struct Item {
    int32_t key;
    // Filled with the position before sorting, so among equal keys it should still ascend after a
    // stable sort.
    int32_t seq;
};

// seq is left out of the comparison on purpose: if it took part, no two items would be equal and
// stability could not be observed.
int32_t U_EXPORT2 byKey(const void *, const void *l, const void *r) {
    return uprv_int32Comparator(nullptr, &(static_cast<const Item *>(l))->key,
                                &(static_cast<const Item *>(r))->key);
}

// Items larger than the stack temporaries.
struct BigItem {
    int32_t key;
    // The array brings the item to 304 bytes. Its last byte is used as a mark, to show that a move
    // copies the item to its very end.
    char payload[300];
};

int32_t U_EXPORT2 bigByKey(const void *, const void *l, const void *r) {
    return uprv_int32Comparator(nullptr, &(static_cast<const BigItem *>(l))->key,
                                &(static_cast<const BigItem *>(r))->key);
}

// Comparators with no order at all. They read both items, so that a scan
// past the array's ends reads the guards (and trips the sanitizer).
int gGuardReads = 0;
// Counts how often a guard value is passed in, and returns 0 so that comparators can add their own
// answer to the call. The marker -999 lies outside the values 1 to 1000 being sorted.
int32_t readItems(const void *l, const void *r) {
    gGuardReads +=
        (*static_cast<const int32_t *>(l) == -999) + (*static_cast<const int32_t *>(r) == -999);
    return 0;
}
int32_t U_EXPORT2 coinFlip(const void *context, const void *l, const void *r) {
    // The comparator context is const, but drawing a number changes the generator, hence the cast;
    // the caller passes a non-const one.
    auto *rng = static_cast<std::mt19937 *>(const_cast<void *>(context));
    // The remainder is 0, 1 or 2, so the answer is -1, 0 or 1, whatever the items are.
    return readItems(l, r) + (int32_t)((*rng)() % 3) - 1;
}
// Claims "less" even when an item is compared with itself, so a scan that counts on the pivot to
// stop it would run on past the end.
int32_t U_EXPORT2 alwaysLess(const void *, const void *l, const void *r) {
    return readItems(l, r) - 1;
}

std::vector<Item> itemsWithFewKeys(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Item> items;
    for (int i = 0; i < n; ++i) {
        // Three possible keys mean that any four items contain a repeat, so there are always equal
        // items whose order can be checked.
        items.push_back({(int32_t)(rng() % 3), i});
    }
    return items;
}

// Looks only at neighbours, which is enough because both orders are transitive. Starting at 1 lets
// empty and single-item arrays pass without computing size() - 1.
bool isStablySorted(const std::vector<Item> &items) {
    for (size_t i = 1; i < items.size(); ++i) {
        if (items[i - 1].key > items[i].key ||
            (items[i - 1].key == items[i].key && items[i - 1].seq > items[i].seq)) {
            return false;
        }
    }
    return true;
}

struct ArgumentCase {
    bool nullArray;
    int32_t length;
    int32_t itemSize;
    bool nullComparator;
    UErrorCode expected;
    const char *why;
};

const ArgumentCase kArguments[] = {
    {true, 1, 4, false, U_ILLEGAL_ARGUMENT_ERROR, "a null array with items"},
    {true, 0, 4, false, U_ZERO_ERROR, "a null empty array is fine"},
    {false, -1, 4, false, U_ILLEGAL_ARGUMENT_ERROR, "a negative length"},
    {false, 2, 0, false, U_ILLEGAL_ARGUMENT_ERROR, "a zero item size"},
    {false, 2, -4, false, U_ILLEGAL_ARGUMENT_ERROR, "a negative item size"},
    {false, 2, 4, true, U_ILLEGAL_ARGUMENT_ERROR, "no comparator"},
    {false, 1, 4, false, U_ZERO_ERROR, "one item: nothing to do"},
};

TEST(SortArray, RejectsBadArguments) {
    for (const ArgumentCase &c : kArguments) {
        // The pair starts out of order, so a sort that ran in spite of a bad argument would show
        // in data[0].
        int32_t data[2] = {2, 1};
        UErrorCode ec = U_ZERO_ERROR;
        uprv_sortArray(c.nullArray ? nullptr : data, c.length, c.itemSize,
                       c.nullComparator ? nullptr : uprv_int32Comparator, nullptr, false, &ec);
        EXPECT_EQ(c.expected, ec) << c.why;
        EXPECT_EQ(2, data[0]) << c.why;  // nothing moved
    }
    int32_t data[2] = {2, 1};
    UErrorCode ec = U_INVALID_STATE_ERROR;  // an incoming failure: nothing
    uprv_sortArray(data, 2, 4, uprv_int32Comparator, nullptr, false, &ec);
    EXPECT_EQ(U_INVALID_STATE_ERROR, ec);
    EXPECT_EQ(2, data[0]);
    // Without an error code there is nowhere to report to, and the call must leave the array
    // alone.
    uprv_sortArray(data, 2, 4, uprv_int32Comparator, nullptr, false, nullptr);
    EXPECT_EQ(2, data[0]);
}

TEST(SortArray, ShortArraysAndStableSortsAreStable) {
    // Eight is the longest array that takes insertion sort without being asked for a stable sort;
    // many seeds give many patterns of equal keys.
    for (uint32_t seed = 0; seed < 50; ++seed) {
        std::vector<Item> eight = itemsWithFewKeys(8, seed);
        UErrorCode ec = U_ZERO_ERROR;
        uprv_sortArray(eight.data(), 8, sizeof(Item), byKey, nullptr, false, &ec);
        ASSERT_TRUE(isStablySorted(eight)) << "length 8 takes insertion sort, seed " << seed;
    }
    std::vector<Item> many = itemsWithFewKeys(2000, 7);
    UErrorCode ec = U_ZERO_ERROR;
    uprv_sortArray(many.data(), 2000, sizeof(Item), byKey, nullptr, true, &ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_TRUE(isStablySorted(many));

    // Quicksort keeps the order of the keys, not of equal items.
    bool anyUnstable = false;
    // One input may come out stable by chance, so up to 20 are tried and the loop ends at the
    // first that does not. The keys must be in order for each one tried.
    for (uint32_t seed = 0; seed < 20 && !anyUnstable; ++seed) {
        std::vector<Item> items = itemsWithFewKeys(200, seed);
        uprv_sortArray(items.data(), 200, sizeof(Item), byKey, nullptr, false, &ec);
        ASSERT_TRUE(std::is_sorted(items.begin(), items.end(),
                                   [](const Item &a, const Item &b) { return a.key < b.key; }));
        anyUnstable = !isStablySorted(items);
    }
    EXPECT_TRUE(anyUnstable);
}

// Records the sizes the sort asks the library allocator for.
struct RecordingHeap {
    std::vector<size_t> requests;
    bool refuse = false;
    static void *alloc(const void *c, size_t size) {
        auto *h = static_cast<RecordingHeap *>(const_cast<void *>(c));
        // The size is recorded before the decision to refuse, so a denied request is counted too.
        h->requests.push_back(size);
        return h->refuse ? nullptr : malloc(size);
    }
    // The leading :: is needed because the member's own name hides the C function; without it the
    // call would look for the member.
    static void *realloc(const void *, void *mem, size_t size) { return ::realloc(mem, size); }
    static void free(const void *, void *mem) { ::free(mem); }
};

class SortTemporaries : public ::testing::Test {
protected:
    void SetUp() override {
        // The library is reset first because its memory functions are meant to be replaced before
        // it is in use, and other tests in this binary may have run already.
        u_cleanup();
        UErrorCode ec = U_ZERO_ERROR;
        u_setMemoryFunctions(&heap, RecordingHeap::alloc, RecordingHeap::realloc,
                             RecordingHeap::free, &ec);
        ASSERT_EQ(U_ZERO_ERROR, ec);
    }
    // Runs while heap still exists. The library was given its address, so it has to let go before
    // the fixture is destroyed.
    void TearDown() override { u_cleanup(); }

    size_t sortAndRecord(int32_t length, UBool stable) {
        std::vector<BigItem> items(length);
        for (int32_t i = 0; i < length; ++i) {
            // Keys run downwards from length to 1, so the sort must reverse the array. The item
            // with key i + 1 began at index length - 1 - i: with length 8, key 1 comes from index
            // 7. The mark in the last byte is checked against that index, wrapped to a char in the
            // same way on both sides.
            items[i].key = length - i;
            items[i].payload[299] = (char)i;
        }
        heap.requests.clear();
        UErrorCode ec = U_ZERO_ERROR;
        uprv_sortArray(items.data(), length, sizeof(BigItem), bigByKey, nullptr, stable, &ec);
        EXPECT_EQ(U_ZERO_ERROR, ec);
        for (int32_t i = 0; i < length; ++i) {
            EXPECT_EQ(i + 1, items[i].key);
            EXPECT_EQ((char)(length - 1 - i), items[i].payload[299]);  // moved whole
        }
        // Anything but exactly one request yields 0, which matches no expected size, so extra or
        // missing allocations fail the caller's check.
        return heap.requests.size() == 1 ? heap.requests[0] : 0;
    }
    RecordingHeap heap;
};

// Large items show the path taken: insertion sort needs one temporary,
// quicksort two.
TEST_F(SortTemporaries, LargeItemsShowWhichSortRuns) {
    // With 304-byte items this expects a single request of 304 bytes, and the next line one of
    // 608. A change to the threshold or to the number of temporaries shows here first.
    EXPECT_EQ(sizeof(BigItem), sortAndRecord(8, false)) << "below 9 items: insertion sort";
    EXPECT_EQ(2 * sizeof(BigItem), sortAndRecord(9, false)) << "9 items: quicksort";
    EXPECT_EQ(sizeof(BigItem), sortAndRecord(9, true)) << "stable: insertion sort";
    EXPECT_EQ(2 * sizeof(BigItem), sortAndRecord(500, false));
}

TEST_F(SortTemporaries, TemporariesThatCannotBeHadMoveNothing) {
    std::vector<BigItem> items(20);
    for (int32_t i = 0; i < 20; ++i) {
        items[i].key = 20 - i;
    }
    heap.refuse = true;
    UErrorCode ec = U_ZERO_ERROR;
    uprv_sortArray(items.data(), 20, sizeof(BigItem), bigByKey, nullptr, false, &ec);
    // Set back before the checks, so that cleanup and later allocations through this heap work
    // again.
    heap.refuse = false;
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, ec);
    // Keys start descending, so index 0 holds the largest; even a partly finished sort would be
    // likely to replace it.
    EXPECT_EQ(20, items[0].key);
}

TEST(SortArray, AgreesWithStdSortOnLargeInputs) {
    // The fixed seed makes a failure repeatable with the same data.
    std::mt19937 rng(12345);
    struct Shape {
        const char *name;
        std::vector<int32_t> data;
    };
    std::vector<Shape> shapes(5);
    shapes[0].name = "random";
    shapes[1].name = "few distinct values";
    shapes[2].name = "ascending";
    shapes[3].name = "descending";
    shapes[4].name = "all equal";
    // The ordered and all-equal shapes are the usual bad cases for quicksort: with a poor choice
    // of pivot or of handling for equal keys, 100000 items would take quadratic time or very deep
    // recursion.
    for (int i = 0; i < 100000; ++i) {
        shapes[0].data.push_back((int32_t)rng());
        shapes[1].data.push_back((int32_t)(rng() % 4) - 2);
        shapes[2].data.push_back(i);
        shapes[3].data.push_back(-i);
        shapes[4].data.push_back(7);
    }
    // The extremes would expose a comparator that subtracts, because their difference does not fit
    // in 32 bits.
    shapes[0].data.push_back(INT32_MIN);
    shapes[0].data.push_back(INT32_MAX);
    for (Shape &s : shapes) {
        std::vector<int32_t> expected = s.data;
        std::sort(expected.begin(), expected.end());
        UErrorCode ec = U_ZERO_ERROR;
        uprv_sortArray(s.data.data(), (int32_t)s.data.size(), sizeof(int32_t), uprv_int32Comparator,
                       nullptr, false, &ec);
        EXPECT_EQ(U_ZERO_ERROR, ec) << s.name;
        EXPECT_EQ(expected, s.data) << s.name;
    }

    std::vector<uint16_t> units;
    for (int i = 0; i < 5000; ++i) {
        // About half of these values are above 0x7FFF and would sort to the front if the units
        // were read as signed.
        units.push_back((uint16_t)rng());
    }
    std::vector<uint16_t> expected16 = units;
    std::sort(expected16.begin(), expected16.end());
    UErrorCode ec = U_ZERO_ERROR;
    uprv_sortArray(units.data(), (int32_t)units.size(), 2, uprv_uint16Comparator, nullptr, false,
                   &ec);
    EXPECT_EQ(expected16, units);
}

TEST(SortArray, AnInconsistentComparatorStaysInsideTheArray) {
    UComparator *const comparators[] = {coinFlip, alwaysLess};
    for (UComparator *cmp : comparators) {
        // Guards around the array: a scan running past either end would show.
        std::vector<int32_t> buffer(1002, -999);
        std::vector<int32_t> original;
        for (int32_t i = 1; i <= 1000; ++i) {
            buffer[i] = i;
            original.push_back(i);
        }
        std::mt19937 rng(99);
        gGuardReads = 0;
        UErrorCode ec = U_ZERO_ERROR;
        // The generator is passed as context for both comparators; alwaysLess ignores it.
        uprv_sortArray(buffer.data() + 1, 1000, sizeof(int32_t), cmp, &rng, false, &ec);
        EXPECT_EQ(U_ZERO_ERROR, ec);
        // Checks reads, while the two checks after it look for writes: a scan could pass the end
        // without changing anything there.
        EXPECT_EQ(0, gGuardReads);
        EXPECT_EQ(-999, buffer.front());
        EXPECT_EQ(-999, buffer.back());
        std::vector<int32_t> after(buffer.begin() + 1, buffer.end() - 1);
        std::sort(after.begin(), after.end());
        // No order can be expected from such comparators, so the result is sorted again and
        // compared with 1 to 1000. A lost or doubled item would show.
        EXPECT_EQ(original, after) << "the items must only be permuted";
    }
}

struct ComparatorCase {
    // 64 bits hold the full range of both int32_t and uint32_t, so one row type serves both
    // tables.
    int64_t left, right;
    int sign;  // -1, 0, 1
    const char *why;
};

// Reduces a comparator's result to its sign, for comparators whose magnitude is not part of what
// is tested.
int sign(int32_t x) {
    return x < 0 ? -1 : (x > 0 ? 1 : 0);
}

TEST(SortComparators, RankAllValuesCorrectly) {
    // INT32_MIN - 1 would wrap to INT32_MAX and rank the smaller value as greater, so a plain
    // subtraction fails the first row.
    const ComparatorCase kInt32[] = {
        {INT32_MIN, 1, -1, "the difference would overflow"},
        {INT32_MAX, -1, 1, "the difference would overflow"},
        {INT32_MIN, INT32_MAX, -1, "the extremes"},
        {-5, -5, 0, "equal"},
    };
    for (const ComparatorCase &c : kInt32) {
        int32_t l = (int32_t)c.left, r = (int32_t)c.right;
        EXPECT_EQ(c.sign, sign(uprv_int32Comparator(nullptr, &l, &r))) << c.why;
    }
    const ComparatorCase kUint32[] = {
        {0xffffffff, 0, 1, "unsigned order: the top bit is not a sign"},
        {0x7fffffff, 0x80000000, -1, "across the sign bit"},
        {3, 3, 0, "equal"},
    };
    for (const ComparatorCase &c : kUint32) {
        uint32_t l = (uint32_t)c.left, r = (uint32_t)c.right;
        int32_t result = uprv_uint32Comparator(nullptr, &l, &r);
        EXPECT_EQ(c.sign, result) << c.why;  // exactly -1, 0 or 1
    }
    uint16_t a = 0xffff, b = 1;
    // Two 16-bit values always differ by less than 2^16, so the comparator can return the
    // difference itself: 0xffff - 1 = 0xfffe, with the sign reversed when the operands are
    // swapped.
    EXPECT_EQ(0xfffe, uprv_uint16Comparator(nullptr, &a, &b));
    EXPECT_EQ(-0xfffe, uprv_uint16Comparator(nullptr, &b, &a));
}

}  // namespace
