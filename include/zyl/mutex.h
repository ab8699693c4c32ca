/*
 * zyl: the replaceable mutex and atomic-counter hooks.
 *
 * A library mutex is a variable of type UMTX, null until the mutex is
 * created; a null argument always means the global mutex. Mutexes come from
 * a fixed pool of 40 and are not recursive. Applications may install their
 * own mutex and atomic functions before the first allocation.
 */
#ifndef ZYL_MUTEX_H
#define ZYL_MUTEX_H

#include "zyl/status.h"

#define u_setMutexFunctions u_setMutexFunctions_4_1
#define u_setAtomicIncDecFunctions u_setAtomicIncDecFunctions_4_1

typedef void *UMTX;

/* The number of mutexes in the built-in pool. */
#define U_MUTEX_POOL_SIZE 40

typedef void U_EXPORT2 UMtxInitFn(const void *context, UMTX *mutex, UErrorCode *status);
typedef void U_EXPORT2 UMtxFn(const void *context, UMTX *mutex);
typedef int32_t U_EXPORT2 UMtxAtomicFn(const void *context, int32_t *p);

U_CAPI void U_EXPORT2 u_setMutexFunctions(const void *context, UMtxInitFn *init, UMtxFn *destroy,
                                          UMtxFn *lock, UMtxFn *unlock, UErrorCode *status);
U_CAPI void U_EXPORT2 u_setAtomicIncDecFunctions(const void *context, UMtxAtomicFn *inc,
                                                 UMtxAtomicFn *dec, UErrorCode *status);

#endif /* ZYL_MUTEX_H */
