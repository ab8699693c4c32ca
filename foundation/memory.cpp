// The library allocator: uprv_malloc, uprv_realloc, uprv_free and the hooks
// that replace the platform heap.
#include <stdlib.h>

#include <atomic>

#include "foundation/lifecycle.h"
#include "foundation/memory.h"

namespace {

// Every zero-size request returns this sentinel; it is never freed.
alignas(16) const char kZeroMem[16] = {0};

// Set and cleared together, so testing one pointer tells whether the application's functions or
// the C heap serve a request.
const void *gContext = nullptr;
UMemAllocFn *gAlloc = nullptr;
UMemReallocFn *gRealloc = nullptr;
UMemFreeFn *gFree = nullptr;

// Set by the first non-empty allocation; hooks can be installed only while
// it is clear.
std::atomic<bool> gHeapInUse(false);

inline bool isSentinel(const void *p) {
    return p == static_cast<const void *>(kZeroMem);
}

// Callers screen out the sentinel first; null does pass through, to the installed function or to
// free, which ignores it.
void freeBlock(void *p) {
    if (gFree != nullptr) {
        gFree(gContext, p);
    } else {
        free(p);
    }
}

}  // namespace

U_CAPI void *U_EXPORT2 uprv_malloc(size_t size) {
    if (size == 0) {
        return const_cast<void *>(static_cast<const void *>(kZeroMem));
    }
    // Set before the attempt, so even a failed allocation rules out installing hooks.
    gHeapInUse.store(true, std::memory_order_relaxed);
    if (gAlloc != nullptr) {
        return gAlloc(gContext, size);
    }
    return malloc(size);
}

U_CAPI void *U_EXPORT2 uprv_realloc(void *mem, size_t size) {
    // The sentinel is static storage with no bytes to keep, so it must not reach a heap's realloc:
    // growing it to 24 bytes is just uprv_malloc(24).
    if (isSentinel(mem)) {
        return uprv_malloc(size);
    }
    if (size == 0) {
        freeBlock(mem);
        return const_cast<void *>(static_cast<const void *>(kZeroMem));
    }
    gHeapInUse.store(true, std::memory_order_relaxed);
    if (gRealloc != nullptr) {
        return gRealloc(gContext, mem, size);
    }
    return realloc(mem, size);
}

U_CAPI void U_EXPORT2 uprv_free(void *mem) {
    if (!isSentinel(mem)) {
        freeBlock(mem);
    }
}

U_CAPI void U_EXPORT2 u_setMemoryFunctions(const void *context, UMemAllocFn *a, UMemReallocFn *r,
                                           UMemFreeFn *f, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (a == nullptr || r == nullptr || f == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // A block must go back to the heap that made it; swapping functions now could send existing
    // blocks to the wrong one.
    if (gHeapInUse.load(std::memory_order_relaxed)) {
        *status = U_INVALID_STATE_ERROR;
        return;
    }
    gContext = context;
    gAlloc = a;
    gRealloc = r;
    gFree = f;
}

bool uprv_isHeapInUse() {
    return gHeapInUse.load(std::memory_order_relaxed);
}

void uprv_cleanupMemory() {
    // Blocks from installed functions must be freed before this, because a later uprv_free passes
    // them to the C heap.
    gContext = nullptr;
    gAlloc = nullptr;
    gRealloc = nullptr;
    gFree = nullptr;
    gHeapInUse.store(false, std::memory_order_relaxed);
}
