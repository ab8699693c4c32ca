// With counting allocator hooks installed, every block the library takes
// while loading data (built-in package, package files, the converter alias
// table) and using its containers comes from the hooks, and u_cleanup gives
// every one of them back.
#include <gtest/gtest.h>

#include "data_fixtures.h"
#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/platform_utils.h"
#include "foundation/vector.h"
#include "support/counting_heap.h"
#include "zyl/converter_names.h"
#include "zyl/data.h"
#include "zyl/enumeration.h"

namespace {

using zyltest::CountingHeap;

UBool acceptAll(void *, const char *, const char *, const UDataInfo *) {
    return true;
}

TEST(AllocatorHooks, EveryBlockComesFromTheHooksAndIsFreedByCleanup) {
    u_cleanup();
    CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);

    // A package file of our own, found through the data directory.
    zyltest::TempDir dir;
    dir.put("mypkg.dat", zyltest::makePackage(zyltest::sorted(
                             {{"mypkg/a.txt", zyltest::makeItem("Test", "payload a")},
                              {"mypkg/tree/b.txt", zyltest::makeItem("Test", "payload b")}})));
    u_setDataDirectory(dir.path().c_str());
    for (const char *path : {"mypkg", "mypkg-tree"}) {
        UDataMemory *item =
            udata_openChoice(path, "txt", path[5] == 0 ? "a" : "b", acceptAll, nullptr, &status);
        ASSERT_EQ(U_ZERO_ERROR, status) << path << ": " << u_errorName(status);
        udata_close(item);
    }

    // The built-in package and the alias table it holds.
    UDataMemory *uprops = udata_open(nullptr, "zyl", "uprops", &status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    udata_close(uprops);
    UEnumeration *names = ucnv_openAllNames(&status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    int32_t count = 0;
    while (uenum_next(names, nullptr, &status) != nullptr) {
        ++count;
    }
    uenum_close(names);
    EXPECT_GT(count, 100);

    // Containers owning their elements.
    UHashtable *table = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
    uhash_setKeyDeleter(table, uhash_freeBlock);
    for (const char *key : {"one", "two", "three"}) {
        uhash_puti(table, uprv_strdup(key), 1, &status);
    }
    uhash_close(table);
    {
        zyl::UVector vector(uhash_freeBlock, nullptr, status);
        for (int i = 0; i < 20; ++i) {
            vector.addElement(uprv_malloc(8), status);
        }
    }
    ASSERT_EQ(U_ZERO_ERROR, status);
    EXPECT_GT(heap.allocations, 10);

    u_cleanup();
    EXPECT_EQ(0, heap.strangers);
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks still allocated after u_cleanup";
}

}  // namespace
