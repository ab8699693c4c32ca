/*
 * zyl: the library allocator and its replaceable hooks.
 *
 * Every allocation of the library goes through uprv_malloc, uprv_realloc and
 * uprv_free. An application may install its own functions with
 * u_setMemoryFunctions, but only before the first non-empty allocation (or
 * after u_cleanup). Zero-size requests return one static sentinel and never
 * reach the heap.
 */
#ifndef ZYL_MEMORY_H
#define ZYL_MEMORY_H

#include "zyl/status.h"

#define uprv_malloc uprv_malloc_4_1
#define uprv_realloc uprv_realloc_4_1
#define uprv_free uprv_free_4_1
#define u_setMemoryFunctions u_setMemoryFunctions_4_1

typedef void *U_EXPORT2 UMemAllocFn(const void *context, size_t size);
typedef void *U_EXPORT2 UMemReallocFn(const void *context, void *mem, size_t size);
typedef void U_EXPORT2 UMemFreeFn(const void *context, void *mem);

U_CAPI void *U_EXPORT2 uprv_malloc(size_t size);
U_CAPI void *U_EXPORT2 uprv_realloc(void *mem, size_t size);
U_CAPI void U_EXPORT2 uprv_free(void *mem);

U_CAPI void U_EXPORT2 u_setMemoryFunctions(const void *context, UMemAllocFn *a, UMemReallocFn *r,
                                           UMemFreeFn *f, UErrorCode *status);

#ifdef __cplusplus
#include <string.h>
/* Byte helpers used throughout the library. */
#define uprv_memcpy(dst, src, size) memcpy(dst, src, size)
#define uprv_memmove(dst, src, size) memmove(dst, src, size)
#define uprv_memset(buffer, mark, size) memset(buffer, mark, size)
#define uprv_memcmp(buffer1, buffer2, size) memcmp(buffer1, buffer2, size)
#endif

#endif /* ZYL_MEMORY_H */
