// Every operation of operations.h, from a library with nothing loaded, with
// its Nth allocation failing, for each N up to the number the operation
// makes (past a few hundred, at points spread over the rest): the operation
// either succeeds with the result it has with memory, or reports
// U_MEMORY_ALLOCATION_ERROR (never another error, never a crash); run again
// with memory, without a cleanup between, it succeeds (a failure is not
// remembered); and u_cleanup gives back every block.
#include <gtest/gtest.h>

#include <cctype>

#include "operations.h"
#include "support/counting_heap.h"
#include "zyl/lifecycle.h"

namespace {

using zyltest::CountingHeap;
using zyltest::Operation;
using zyltest::Outcome;

// Every failure point for operations that allocate little; for the others
// the first kEvery and kSpread more spread evenly over the rest.
const int kEvery = 150;
const int kSpread = 50;

std::vector<int> failurePoints(int total) {
    std::vector<int> points;
    for (int n = 1; n <= total && n <= kEvery; ++n) {
        points.push_back(n);
    }
    for (int k = 1; total > kEvery && k <= kSpread; ++k) {
        points.push_back(kEvery + (int)((int64_t)(total - kEvery) * k / kSpread));
    }
    return points;
}

class MemoryFailure : public ::testing::TestWithParam<size_t> {};

TEST_P(MemoryFailure, IsReportedAsSuchAndLosesNothing) {
    const Operation op = zyltest::libraryOperations()[GetParam()];
    u_cleanup();
    Outcome expected;
    int total;
    {
        CountingHeap heap;
        UErrorCode status = U_ZERO_ERROR;
        heap.install(&status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        expected = op.run();
        total = heap.requests;
        u_cleanup();
        ASSERT_TRUE(heap.live.empty()) << op.what << ": blocks left after u_cleanup";
    }
    for (int n : failurePoints(total)) {
        CountingHeap heap;
        UErrorCode status = U_ZERO_ERROR;
        heap.failAt = n;
        heap.install(&status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        Outcome got = op.run();
        if (got.status == expected.status) {
            EXPECT_EQ(expected.result, got.result) << op.what << ", allocation " << n << " failing";
        } else {
            EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, got.status)
                << op.what << ", allocation " << n << " failing: " << u_errorName(got.status);
        }
        heap.failAt = 0;
        Outcome again = op.run();
        EXPECT_EQ(expected.status, again.status) << op.what << ", again after allocation " << n
                                                 << " failed: " << u_errorName(again.status);
        EXPECT_EQ(expected.result, again.result) << op.what << ", again after " << n;
        u_cleanup();
        EXPECT_TRUE(heap.live.empty())
            << op.what << ", allocation " << n << " failing: " << heap.live.size()
            << " blocks left after u_cleanup";
        EXPECT_EQ(0, heap.strangers) << op.what << ", allocation " << n;
        if (::testing::Test::HasFailure()) {
            break;  // the first failing point tells enough
        }
    }
}

std::string testName(const ::testing::TestParamInfo<size_t> &info) {
    const std::string what = zyltest::libraryOperations()[info.param].what;
    std::string name;
    for (char c : what) {
        name += isalnum((unsigned char)c) ? c : '_';
    }
    return name + "_" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Operations, MemoryFailure,
                         ::testing::Range((size_t)0, zyltest::libraryOperations().size()),
                         testName);

}  // namespace
