// zyl: sorting arrays of fixed-size items in place.
//
// uprv_sortArray sorts with insertion sort (stable) when asked for a stable
// sort or when the array is shorter than 9 items, and with quicksort (not
// stable) otherwise. It needs at most two item-sized temporaries, on the
// stack for items of up to 200 bytes, and recurses only into the smaller
// partition.
#ifndef ZYL_FOUNDATION_SORT_H
#define ZYL_FOUNDATION_SORT_H

#include "zyl/status.h"

#define uprv_sortArray uprv_sortArray_4_1
#define uprv_uint16Comparator uprv_uint16Comparator_4_1
#define uprv_int32Comparator uprv_int32Comparator_4_1
#define uprv_uint32Comparator uprv_uint32Comparator_4_1

/* The order of two items: < 0, 0 or > 0. context is the sort's argument. */
typedef int32_t U_EXPORT2 UComparator(const void *context, const void *left, const void *right);

/* A null status or an incoming failure: nothing. A null array with
 * length > 0, a negative length, itemSize <= 0 or a null comparator:
 * U_ILLEGAL_ARGUMENT_ERROR. U_MEMORY_ALLOCATION_ERROR when the temporaries
 * of a large item cannot be had, before anything is moved. */
U_CAPI void U_EXPORT2 uprv_sortArray(void *array, int32_t length, int32_t itemSize,
                                     UComparator *cmp, const void *context, UBool sortStable,
                                     UErrorCode *status);

/* Comparators for arrays of uint16_t, int32_t and uint32_t; they ignore the
 * context. */
U_CAPI int32_t U_EXPORT2 uprv_uint16Comparator(const void *context, const void *left,
                                               const void *right);
U_CAPI int32_t U_EXPORT2 uprv_int32Comparator(const void *context, const void *left,
                                              const void *right);
U_CAPI int32_t U_EXPORT2 uprv_uint32Comparator(const void *context, const void *left,
                                               const void *right);

#endif /* ZYL_FOUNDATION_SORT_H */
