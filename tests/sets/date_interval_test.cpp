// DateInterval: a value of two dates; copies, clones and equality.
#include <gtest/gtest.h>

#include <limits>

#include "support/counting_heap.h"
#include "zyl/date_interval.h"
#include "zyl/lifecycle.h"

using zyl_4_1::DateInterval;

namespace {

TEST(DateIntervalTest, CopiesAreEqualAndIndependent) {
    DateInterval a(1000.0, 2500.5);
    EXPECT_EQ(1000.0, a.getFromDate());
    EXPECT_EQ(2500.5, a.getToDate());
    DateInterval b(a);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);

    // Starts with other dates, so that the equality below can come only from the assignment.
    DateInterval c(0.0, 0.0);
    c = a;
    EXPECT_TRUE(c == a);
    c = DateInterval(7.0, 8.0);  // assigning to the copy leaves the original alone
    EXPECT_EQ(1000.0, a.getFromDate());
    EXPECT_EQ(2500.5, a.getToDate());
    EXPECT_EQ(DateInterval::getStaticClassID(), c.getDynamicClassID());
}

TEST(DateIntervalTest, EqualOnlyWhenBothDatesAre) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double from1, to1, from2, to2;
        bool equal;
        const char *why;
    } cases[] = {
        {1.0, 2.0, 1.0, 2.0, true, "same dates"},
        {1.0, 2.0, 1.5, 2.0, false, "from differs"},
        {1.0, 2.0, 1.0, 2.5, false, "to differs"},
        {1.0, 2.0, 2.0, 1.0, false, "dates swapped"},
        {0.0, -0.0, -0.0, 0.0, true, "zero and negative zero compare equal"},
        {nan, 2.0, nan, 2.0, false, "a NaN from is never equal"},
        {1.0, nan, 1.0, nan, false, "a NaN to is never equal"},
    };
    for (const Case &c : cases) {
        DateInterval a(c.from1, c.to1), b(c.from2, c.to2);
        // Each case is checked three ways: ==, != as its exact opposite, and == with the sides
        // swapped.
        EXPECT_EQ(c.equal, (bool)(a == b)) << c.why;
        EXPECT_EQ(!c.equal, (bool)(a != b)) << c.why;
        EXPECT_EQ(c.equal, (bool)(b == a)) << c.why;
    }
    // Comparing an object with itself shows that operator== takes no shortcut for equal addresses,
    // which would make this true.
    DateInterval withNan(nan, 1.0);
    EXPECT_FALSE(withNan == withNan);  // as the floating-point comparison says
}

TEST(DateIntervalTest, CloneComesFromTheLibraryAllocator) {
    // Empties the library before the heap is installed, so that blocks from the earlier allocator
    // are not freed through the new one.
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    {
        DateInterval a(-86400000.0, 1.0e12);
        DateInterval *c = a.clone();
        ASSERT_NE(nullptr, c);
        // The original lives on the stack, so the single allocation is the clone itself.
        EXPECT_EQ(1, heap.allocations);
        EXPECT_TRUE(*c == a);
        EXPECT_EQ(DateInterval::getStaticClassID(), c->getDynamicClassID());
        a = DateInterval(3.0, 4.0);  // the clone is independent of its original
        EXPECT_EQ(-86400000.0, c->getFromDate());
        EXPECT_EQ(1.0e12, c->getToDate());
        delete c;

        heap.refuse = true;
        EXPECT_EQ(nullptr, a.clone());  // out of memory: null, no exception
        heap.refuse = false;
    }
    // The clone was deleted through the same heap that supplied it, so no block is left.
    EXPECT_TRUE(heap.live.empty());
    EXPECT_EQ(0, heap.strangers);
    // Runs while the heap object still exists, since it is destroyed only when the test body ends.
    u_cleanup();
}

}  // namespace
