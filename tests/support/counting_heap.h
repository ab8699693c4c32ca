// A heap that records every block it gives out, installed as the library's
// allocator (u_setMemoryFunctions) to prove where the library's memory comes
// from and that it all comes back.
#ifndef ZYL_TESTS_SUPPORT_COUNTING_HEAP_H
#define ZYL_TESTS_SUPPORT_COUNTING_HEAP_H

#include <stdlib.h>

#include <map>
#include <mutex>

#include "foundation/memory.h"

namespace zyltest {

struct CountingHeap {
    std::mutex lock;
    std::map<void *, size_t> live;  // blocks given out and not yet freed
    int allocations = 0;
    int frees = 0;
    int strangers = 0;    // frees or reallocations of blocks this heap never gave out
    bool refuse = false;  // while set, every allocation fails
    int requests = 0;     // allocations and reallocations asked for, failed ones included
    int failAt = 0;       // when not 0, the request with this number fails (counted from 1)

    // Installs this heap; the status says whether the library accepted it.
    void install(UErrorCode *status) { u_setMemoryFunctions(this, alloc, realloc, free, status); }

    // Whether this request is to fail.
    bool fails() {
        std::lock_guard<std::mutex> guard(lock);
        return refuse || ++requests == failAt;
    }

    static void *alloc(const void *context, size_t size) {
        auto *heap = static_cast<CountingHeap *>(const_cast<void *>(context));
        if (heap->fails()) {
            return nullptr;
        }
        void *p = ::malloc(size);
        std::lock_guard<std::mutex> guard(heap->lock);
        heap->live[p] = size;
        ++heap->allocations;
        return p;
    }
    static void *realloc(const void *context, void *mem, size_t size) {
        auto *heap = static_cast<CountingHeap *>(const_cast<void *>(context));
        if (heap->fails()) {
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(heap->lock);
        if (mem != nullptr && heap->live.erase(mem) == 0) {
            ++heap->strangers;
        }
        void *p = ::realloc(mem, size);
        heap->live[p] = size;
        ++heap->allocations;
        return p;
    }
    static void free(const void *context, void *mem) {
        auto *heap = static_cast<CountingHeap *>(const_cast<void *>(context));
        std::lock_guard<std::mutex> guard(heap->lock);
        if (mem != nullptr && heap->live.erase(mem) == 0) {
            ++heap->strangers;
        }
        ++heap->frees;
        ::free(mem);
    }
};

}  // namespace zyltest

#endif
