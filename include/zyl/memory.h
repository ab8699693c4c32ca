/*
 * zyl: the library allocator's replaceable hooks.
 *
 * Every allocation of the library goes through one allocator (malloc, realloc
 * and free unless replaced). An application may install its own functions
 * with u_setMemoryFunctions, but only before the first non-empty allocation
 * (or after u_cleanup).
 */
#ifndef ZYL_MEMORY_H
#define ZYL_MEMORY_H

#include "zyl/status.h"

#define u_setMemoryFunctions u_setMemoryFunctions_4_1

typedef void *U_EXPORT2 UMemAllocFn(const void *context, size_t size);
typedef void *U_EXPORT2 UMemReallocFn(const void *context, void *mem, size_t size);
typedef void U_EXPORT2 UMemFreeFn(const void *context, void *mem);

U_CAPI void U_EXPORT2 u_setMemoryFunctions(const void *context, UMemAllocFn *a, UMemReallocFn *r,
                                           UMemFreeFn *f, UErrorCode *status);

#endif /* ZYL_MEMORY_H */
