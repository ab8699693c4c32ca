// The library allocator: every allocation of the library goes through
// uprv_malloc, uprv_realloc and uprv_free, which call the functions an
// application installed with u_setMemoryFunctions (zyl/memory.h) or the C
// heap. Zero-size requests return one static sentinel and never reach the
// heap. Exported for the libraries layered above this one; not installed.
#ifndef ZYL_FOUNDATION_MEMORY_H
#define ZYL_FOUNDATION_MEMORY_H

#include "zyl/memory.h"

#define uprv_malloc uprv_malloc_4_1
#define uprv_realloc uprv_realloc_4_1
#define uprv_free uprv_free_4_1

U_CAPI void *U_EXPORT2 uprv_malloc(size_t size);
U_CAPI void *U_EXPORT2 uprv_realloc(void *mem, size_t size);
U_CAPI void U_EXPORT2 uprv_free(void *mem);

#ifdef __cplusplus
#include <string.h>
/* Byte helpers used throughout the library. */
#define uprv_memcpy(dst, src, size) memcpy(dst, src, size)
#define uprv_memmove(dst, src, size) memmove(dst, src, size)
#define uprv_memset(buffer, mark, size) memset(buffer, mark, size)
#define uprv_memcmp(buffer1, buffer2, size) memcmp(buffer1, buffer2, size)
#endif

#endif /* ZYL_FOUNDATION_MEMORY_H */
