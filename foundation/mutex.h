// The library's mutexes and atomic counters, through the hooks of
// zyl/mutex.h: umtx_lock and friends, and the scope lock Mutex. Exported for
// the libraries layered above this one; not installed.
#ifndef ZYL_FOUNDATION_MUTEX_H
#define ZYL_FOUNDATION_MUTEX_H

#include "zyl/mutex.h"

#define umtx_init umtx_init_4_1
#define umtx_lock umtx_lock_4_1
#define umtx_unlock umtx_unlock_4_1
#define umtx_destroy umtx_destroy_4_1
#define umtx_atomic_inc umtx_atomic_inc_4_1
#define umtx_atomic_dec umtx_atomic_dec_4_1

U_CAPI void U_EXPORT2 umtx_init(UMTX *mutex);
U_CAPI void U_EXPORT2 umtx_lock(UMTX *mutex);
U_CAPI void U_EXPORT2 umtx_unlock(UMTX *mutex);
U_CAPI void U_EXPORT2 umtx_destroy(UMTX *mutex);

/* Increment or decrement *p and return the new value. */
U_CAPI int32_t U_EXPORT2 umtx_atomic_inc(int32_t *p);
U_CAPI int32_t U_EXPORT2 umtx_atomic_dec(int32_t *p);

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

#endif /* ZYL_FOUNDATION_MUTEX_H */
