// Allocator, mutex and atomic hooks, the mutex pool, the cleanup registry,
// u_init and u_cleanup.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"
#include "support/counting_heap.h"

namespace {

using zyltest::CountingHeap;

class Lifecycle : public ::testing::Test {
protected:
    // Each test starts and ends with the library in its load-time state.
    void SetUp() override { u_cleanup(); }
    void TearDown() override { u_cleanup(); }
};

TEST_F(Lifecycle, ZeroSizeAllocationsShareOneSentinel) {
    void *a = uprv_malloc(0);
    void *b = uprv_malloc(0);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, b);
    uprv_free(a);                      // harmless
    EXPECT_EQ(a, uprv_realloc(a, 0));  // still the sentinel
    // Zero-size requests do not count as heap use: hooks can still be set.
    UErrorCode status = U_ZERO_ERROR;
    CountingHeap heap;
    u_setMemoryFunctions(&heap, CountingHeap::alloc, CountingHeap::realloc, CountingHeap::free,
                         &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(0, heap.allocations);

    void *c = uprv_realloc(a, 16);  // fresh memory, through the hook
    ASSERT_NE(nullptr, c);
    EXPECT_NE(a, c);
    EXPECT_EQ(1, heap.allocations);
    EXPECT_EQ(a, uprv_realloc(c, 0));  // frees c, returns the sentinel
    EXPECT_TRUE(heap.live.empty());
    EXPECT_EQ(0, heap.strangers);
}

TEST_F(Lifecycle, MemoryHooksRouteEveryAllocationAndAreRefusedOnceTheHeapIsUsed) {
    CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    u_setMemoryFunctions(&heap, CountingHeap::alloc, nullptr, CountingHeap::free, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);

    status = U_ZERO_ERROR;
    u_setMemoryFunctions(&heap, CountingHeap::alloc, CountingHeap::realloc, CountingHeap::free,
                         &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    void *p = uprv_malloc(10);
    p = uprv_realloc(p, 100);
    EXPECT_EQ(2, heap.allocations);
    uprv_free(p);
    EXPECT_TRUE(heap.live.empty());
    EXPECT_EQ(0, heap.strangers);

    // Now the heap is in use: new hooks are refused and the old ones stay.
    CountingHeap other;
    u_setMemoryFunctions(&other, CountingHeap::alloc, CountingHeap::realloc, CountingHeap::free,
                         &status);
    EXPECT_EQ(U_INVALID_STATE_ERROR, status);
    uprv_free(uprv_malloc(1));
    EXPECT_EQ(3, heap.allocations);
    EXPECT_EQ(0, other.allocations);

    // An incoming failure does nothing.
    status = U_MEMORY_ALLOCATION_ERROR;
    u_setMemoryFunctions(&other, CountingHeap::alloc, CountingHeap::realloc, CountingHeap::free,
                         &status);
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);

    // After u_cleanup the hooks are forgotten and may be installed again.
    u_cleanup();
    status = U_ZERO_ERROR;
    u_setMemoryFunctions(&other, CountingHeap::alloc, CountingHeap::realloc, CountingHeap::free,
                         &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    uprv_free(uprv_malloc(1));
    EXPECT_EQ(1, other.allocations);
}

// User mutex functions that count their calls and wrap std::mutex.
struct CountingMutexes {
    std::atomic<int> inits{0}, destroys{0}, locks{0}, unlocks{0};
    std::atomic<int> incs{0}, decs{0};

    static void init(const void *context, UMTX *mutex, UErrorCode *) {
        ++(static_cast<CountingMutexes *>(const_cast<void *>(context)))->inits;
        *mutex = new std::mutex;
    }
    static void destroy(const void *context, UMTX *mutex) {
        ++(static_cast<CountingMutexes *>(const_cast<void *>(context)))->destroys;
        delete static_cast<std::mutex *>(*mutex);
        *mutex = nullptr;
    }
    static void lock(const void *context, UMTX *mutex) {
        ++(static_cast<CountingMutexes *>(const_cast<void *>(context)))->locks;
        (static_cast<std::mutex *>(*mutex))->lock();
    }
    static void unlock(const void *context, UMTX *mutex) {
        ++(static_cast<CountingMutexes *>(const_cast<void *>(context)))->unlocks;
        (static_cast<std::mutex *>(*mutex))->unlock();
    }
    static int32_t inc(const void *context, int32_t *p) {
        ++(static_cast<CountingMutexes *>(const_cast<void *>(context)))->incs;
        return ++*p;
    }
    static int32_t dec(const void *context, int32_t *p) {
        ++(static_cast<CountingMutexes *>(const_cast<void *>(context)))->decs;
        return --*p;
    }
};

TEST_F(Lifecycle, MutexHooksAreCheckedAndUsed) {
    CountingMutexes hooks;
    UErrorCode status = U_ZERO_ERROR;
    u_setMutexFunctions(&hooks, CountingMutexes::init, CountingMutexes::destroy, nullptr,
                        CountingMutexes::unlock, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);  // even before any allocation

    status = U_ZERO_ERROR;
    u_setMutexFunctions(&hooks, CountingMutexes::init, CountingMutexes::destroy,
                        CountingMutexes::lock, CountingMutexes::unlock, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    u_setAtomicIncDecFunctions(&hooks, CountingMutexes::inc, nullptr, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    u_setAtomicIncDecFunctions(&hooks, CountingMutexes::inc, CountingMutexes::dec, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);

    UMTX mine = nullptr;
    {
        zyl::Mutex scope(&mine);  // creates mine under the global mutex, then locks it
    }
    EXPECT_NE(nullptr, mine);
    EXPECT_EQ(2, hooks.inits.load());  // the global mutex and mine
    EXPECT_EQ(2, hooks.locks.load());  // global (for creation), then mine
    EXPECT_EQ(2, hooks.unlocks.load());

    int32_t counter = 5;
    EXPECT_EQ(6, umtx_atomic_inc(&counter));
    EXPECT_EQ(5, umtx_atomic_dec(&counter));
    EXPECT_EQ(1, hooks.incs.load());
    EXPECT_EQ(1, hooks.decs.load());

    umtx_destroy(&mine);
    EXPECT_EQ(nullptr, mine);
    EXPECT_EQ(1, hooks.destroys.load());

    // Once the heap is in use, the hooks are refused.
    uprv_free(uprv_malloc(8));
    u_setAtomicIncDecFunctions(&hooks, CountingMutexes::inc, CountingMutexes::dec, &status);
    EXPECT_EQ(U_INVALID_STATE_ERROR, status);

    u_cleanup();  // destroys the global mutex through the hooks, then forgets them
    EXPECT_EQ(2, hooks.destroys.load());
    int before = hooks.locks.load();
    umtx_lock(nullptr);
    umtx_unlock(nullptr);
    EXPECT_EQ(before, hooks.locks.load());  // the built-in pool again
}

TEST_F(Lifecycle, PoolMutexesExcludeEachOtherAcrossThreads) {
    // Lazy creation races: many threads create and use the same mutexes.
    static UMTX shared[4];
    int32_t counters[4] = {0, 0, 0, 0};
    int32_t atomicCounter = 0;
    const int kThreads = 8, kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                int which = (i + t) % 4;
                umtx_lock(&shared[which]);
                int32_t v = counters[which];
                counters[which] = v + 1;  // a lost update would show a race
                umtx_unlock(&shared[which]);
                umtx_atomic_inc(&atomicCounter);
                if (i % 3 == 0) {
                    umtx_atomic_dec(&atomicCounter);
                }
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(kThreads * kRounds, counters[0] + counters[1] + counters[2] + counters[3]);
    int decs = (kRounds + 2) / 3;
    EXPECT_EQ(kThreads * (kRounds - decs), atomicCounter);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(nullptr, shared[i]);
        EXPECT_NE(shared[0 == i ? 1 : 0], shared[i]);
    }
    // Each got its own pool slot, distinct from the others.
    EXPECT_NE(shared[0], shared[1]);
    EXPECT_NE(shared[2], shared[3]);
    for (UMTX &m : shared) {
        umtx_destroy(&m);
    }
}

TEST_F(Lifecycle, PoolSlotsAreReusedAndNeverRunOut) {
    // 39 slots besides the global mutex; more variables share slots.
    UMTX vars[60] = {};
    for (UMTX &v : vars) {
        umtx_init(&v);
        ASSERT_NE(nullptr, v);
    }
    for (UMTX &v : vars) {  // every one locks and unlocks, also the shared ones
        umtx_lock(&v);
        umtx_unlock(&v);
    }
    UMTX first = vars[0];
    for (UMTX &v : vars) {
        umtx_destroy(&v);
        EXPECT_EQ(nullptr, v);
    }
    UMTX again = nullptr;
    umtx_init(&again);
    EXPECT_EQ(first, again);  // the first free slot is taken again
    umtx_destroy(&again);
    umtx_unlock(&again);  // a null variable: nothing happens
}

int gOrder[32];
int gOrderCount = 0;
#define ZYL_RECORDER(n)            \
    UBool record##n() {            \
        gOrder[gOrderCount++] = n; \
        return true;               \
    }
ZYL_RECORDER(100)
ZYL_RECORDER(105)
ZYL_RECORDER(0)
ZYL_RECORDER(7)
ZYL_RECORDER(18)
ZYL_RECORDER(999)
#undef ZYL_RECORDER

TEST_F(Lifecycle, CleanupRunsLibrarySlotsThenCommonSlotsOnce) {
    gOrderCount = 0;
    ucln_registerCommonCleanup(UCLN_COMMON_DATA_DIRECTORY, record18);
    ucln_registerCommonCleanup(UCLN_COMMON_NORMALIZATION, record7);
    ucln_registerCommonCleanup(UCLN_COMMON_STRINGPREP, record0);
    ucln_registerCleanup(UCLN_LIBRARY_5, record105);
    ucln_registerCleanup(UCLN_CUSTOM, record999);
    ucln_registerCleanup(UCLN_CUSTOM, record100);                   // replaces the previous one
    ucln_registerCleanup((ECleanupLibraryType)6, record999);        // ignored
    ucln_registerCommonCleanup((ECleanupCommonType)19, record999);  // ignored
    ucln_registerCommonCleanup((ECleanupCommonType)-1, record999);  // ignored
    u_cleanup();
    const int expected[] = {100, 105, 0, 7, 18};
    ASSERT_EQ(5, gOrderCount);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i], gOrder[i]);
    }
    u_cleanup();  // slots were emptied
    EXPECT_EQ(5, gOrderCount);
}

TEST_F(Lifecycle, InitSucceedsAndKeepsNoStateBeyondCleanup) {
    UErrorCode status = U_ZERO_ERROR;
    u_init(&status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    u_init(&status);
    EXPECT_TRUE(U_SUCCESS(status));
    status = U_ILLEGAL_ARGUMENT_ERROR;
    u_init(&status);  // an incoming failure is left alone
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    u_init(nullptr);  // no crash
}

}  // namespace
