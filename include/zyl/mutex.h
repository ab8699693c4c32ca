/*
 * zyl: library mutexes and atomic counters.
 *
 * A library mutex is a variable of type UMTX, null until the mutex is
 * created; a null argument always means the global mutex. Mutexes come from
 * a fixed pool of 40 and are not recursive. Applications may install their
 * own mutex and atomic functions before the first allocation.
 */
#ifndef ZYL_MUTEX_H
#define ZYL_MUTEX_H

#include "zyl/status.h"

#define umtx_init umtx_init_4_1
#define umtx_lock umtx_lock_4_1
#define umtx_unlock umtx_unlock_4_1
#define umtx_destroy umtx_destroy_4_1
#define umtx_atomic_inc umtx_atomic_inc_4_1
#define umtx_atomic_dec umtx_atomic_dec_4_1
#define u_setMutexFunctions u_setMutexFunctions_4_1
#define u_setAtomicIncDecFunctions u_setAtomicIncDecFunctions_4_1

typedef void *UMTX;

/* The number of mutexes in the built-in pool. */
#define U_MUTEX_POOL_SIZE 40

typedef void U_EXPORT2 UMtxInitFn(const void *context, UMTX *mutex, UErrorCode *status);
typedef void U_EXPORT2 UMtxFn(const void *context, UMTX *mutex);
typedef int32_t U_EXPORT2 UMtxAtomicFn(const void *context, int32_t *p);

U_CAPI void U_EXPORT2 umtx_init(UMTX *mutex);
U_CAPI void U_EXPORT2 umtx_lock(UMTX *mutex);
U_CAPI void U_EXPORT2 umtx_unlock(UMTX *mutex);
U_CAPI void U_EXPORT2 umtx_destroy(UMTX *mutex);

/* Increment or decrement *p and return the new value. */
U_CAPI int32_t U_EXPORT2 umtx_atomic_inc(int32_t *p);
U_CAPI int32_t U_EXPORT2 umtx_atomic_dec(int32_t *p);

U_CAPI void U_EXPORT2 u_setMutexFunctions(const void *context, UMtxInitFn *init, UMtxFn *destroy,
                                          UMtxFn *lock, UMtxFn *unlock, UErrorCode *status);
U_CAPI void U_EXPORT2 u_setAtomicIncDecFunctions(const void *context, UMtxAtomicFn *inc,
                                                 UMtxAtomicFn *dec, UErrorCode *status);

#ifdef __cplusplus
U_NAMESPACE_BEGIN

/* Scope lock: locks the mutex (default: the global one) until destruction. */
class U_COMMON_API Mutex {
public:
    explicit Mutex(UMTX *mutex = nullptr) : fMutex(mutex) { umtx_lock(fMutex); }
    ~Mutex() { umtx_unlock(fMutex); }

private:
    Mutex(const Mutex &) = delete;
    Mutex &operator=(const Mutex &) = delete;
    UMTX *fMutex;
};

U_NAMESPACE_END
#endif

#endif /* ZYL_MUTEX_H */
