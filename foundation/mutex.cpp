// Library mutexes: a fixed pool of 40 platform mutexes, the global mutex in
// slot 0, replaceable mutex and atomic functions.
//
// The pool's mutexes are statically initialised, so "initialising the pool"
// only marks it in use and never allocates. Pool mutexes are recursive, as
// the platform critical sections they stand for are; the library still never
// locks a mutex it holds.
//
// Mutex variables are read without the global mutex on the fast path (is it
// created yet?), so every read and write of a variable is atomic: the
// creating thread publishes the mutex with release order after it is ready.
#include <pthread.h>

#include <atomic>

#include "foundation/lifecycle.h"
#include "foundation/mutex.h"

namespace {

#define ZYL_MX PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP
#define ZYL_MX10 ZYL_MX, ZYL_MX, ZYL_MX, ZYL_MX, ZYL_MX, ZYL_MX, ZYL_MX, ZYL_MX, ZYL_MX, ZYL_MX
pthread_mutex_t gPool[U_MUTEX_POOL_SIZE] = {ZYL_MX10, ZYL_MX10, ZYL_MX10, ZYL_MX10};
#undef ZYL_MX10
#undef ZYL_MX

bool gPoolInUse[U_MUTEX_POOL_SIZE];
bool gPoolInitialized = false;

// Guards the first creation of the global mutex when several threads enter
// the library at once; held only for a few instructions.
pthread_mutex_t gBootstrap = PTHREAD_MUTEX_INITIALIZER;

UMTX gGlobalMutex = nullptr;

// Round-robin position for sharing slots once all 40 are in use.
int32_t gNextShared = 1;

const void *gMutexContext = nullptr;
UMtxInitFn *gMutexInit = nullptr;
UMtxFn *gMutexDestroy = nullptr;
UMtxFn *gMutexLock = nullptr;
UMtxFn *gMutexUnlock = nullptr;

const void *gAtomicContext = nullptr;
UMtxAtomicFn *gAtomicInc = nullptr;
UMtxAtomicFn *gAtomicDec = nullptr;

inline UMTX loadVar(UMTX *mutex) {
    return __atomic_load_n(mutex, __ATOMIC_ACQUIRE);
}
inline void storeVar(UMTX *mutex, UMTX value) {
    __atomic_store_n(mutex, value, __ATOMIC_RELEASE);
}

inline UMTX *resolve(UMTX *mutex) {
    return mutex == nullptr ? &gGlobalMutex : mutex;
}

void createGlobalMutex() {
    pthread_mutex_lock(&gBootstrap);
    if (loadVar(&gGlobalMutex) == nullptr) {
        if (gMutexInit != nullptr) {
            UErrorCode status = U_ZERO_ERROR;  // not looked at
            gMutexInit(gMutexContext, &gGlobalMutex, &status);
        } else {
            if (!gPoolInitialized) {
                for (bool &inUse : gPoolInUse) {
                    inUse = false;
                }
                gPoolInitialized = true;
            }
            gPoolInUse[0] = true;
            storeVar(&gGlobalMutex, &gPool[0]);
        }
    }
    pthread_mutex_unlock(&gBootstrap);
}

// Called with the global mutex held.
void createMutex(UMTX *mutex) {
    if (gMutexInit != nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        gMutexInit(gMutexContext, mutex, &status);
        return;
    }
    for (int32_t i = 0; i < U_MUTEX_POOL_SIZE; ++i) {
        if (!gPoolInUse[i]) {
            gPoolInUse[i] = true;
            storeVar(mutex, &gPool[i]);
            return;
        }
    }
    // The pool never grows and every caller expects a mutex. Share a slot
    // other than the global one; the pool's mutexes are recursive, so a
    // thread that ends up holding two variables of one slot cannot block
    // itself.
    storeVar(mutex, &gPool[gNextShared]);
    gNextShared = gNextShared + 1 < U_MUTEX_POOL_SIZE ? gNextShared + 1 : 1;
}

int32_t poolIndex(UMTX value) {
    for (int32_t i = 0; i < U_MUTEX_POOL_SIZE; ++i) {
        if (value == (UMTX)&gPool[i]) {
            return i;
        }
    }
    return -1;
}

}  // namespace

U_CAPI void U_EXPORT2 umtx_init(UMTX *mutex) {
    if (mutex == nullptr || mutex == &gGlobalMutex) {
        createGlobalMutex();
        return;
    }
    if (loadVar(mutex) != nullptr) {
        return;
    }
    umtx_lock(nullptr);
    if (loadVar(mutex) == nullptr) {
        createMutex(mutex);
    }
    umtx_unlock(nullptr);
}

U_CAPI void U_EXPORT2 umtx_lock(UMTX *mutex) {
    mutex = resolve(mutex);
    if (loadVar(mutex) == nullptr) {
        umtx_init(mutex);
    }
    if (gMutexLock != nullptr) {
        gMutexLock(gMutexContext, mutex);
    } else {
        pthread_mutex_lock(static_cast<pthread_mutex_t *>(loadVar(mutex)));
    }
}

U_CAPI void U_EXPORT2 umtx_unlock(UMTX *mutex) {
    mutex = resolve(mutex);
    if (loadVar(mutex) == nullptr) {
        return;
    }
    if (gMutexUnlock != nullptr) {
        gMutexUnlock(gMutexContext, mutex);
    } else {
        pthread_mutex_unlock(static_cast<pthread_mutex_t *>(loadVar(mutex)));
    }
}

U_CAPI void U_EXPORT2 umtx_destroy(UMTX *mutex) {
    mutex = resolve(mutex);
    UMTX value = loadVar(mutex);
    if (value == nullptr) {
        return;
    }
    // The atomic counters use the processor's interlocked operations, so
    // there is no separate increment/decrement mutex to destroy first.
    if (gMutexDestroy != nullptr) {
        gMutexDestroy(gMutexContext, mutex);
    } else {
        int32_t slot = poolIndex(value);
        if (slot >= 0) {
            gPoolInUse[slot] = false;  // the mutex itself stays ready for reuse
        }
    }
    storeVar(mutex, nullptr);
}

U_CAPI void U_EXPORT2 u_setMutexFunctions(const void *context, UMtxInitFn *init, UMtxFn *destroy,
                                          UMtxFn *lock, UMtxFn *unlock, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (init == nullptr || destroy == nullptr || lock == nullptr || unlock == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (uprv_isHeapInUse()) {
        *status = U_INVALID_STATE_ERROR;
        return;
    }
    // A global mutex taken from the pool before the hooks goes back to it;
    // the next use creates the global mutex through the user's init function.
    if (gMutexInit == nullptr && loadVar(&gGlobalMutex) != nullptr) {
        umtx_destroy(&gGlobalMutex);
    }
    gMutexContext = context;
    gMutexInit = init;
    gMutexDestroy = destroy;
    gMutexLock = lock;
    gMutexUnlock = unlock;
    storeVar(&gGlobalMutex, nullptr);
}

U_CAPI int32_t U_EXPORT2 umtx_atomic_inc(int32_t *p) {
    if (gAtomicInc != nullptr) {
        return gAtomicInc(gAtomicContext, p);
    }
    return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}

U_CAPI int32_t U_EXPORT2 umtx_atomic_dec(int32_t *p) {
    if (gAtomicDec != nullptr) {
        return gAtomicDec(gAtomicContext, p);
    }
    return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}

U_CAPI void U_EXPORT2 u_setAtomicIncDecFunctions(const void *context, UMtxAtomicFn *inc,
                                                 UMtxAtomicFn *dec, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (inc == nullptr || dec == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (uprv_isHeapInUse()) {
        *status = U_INVALID_STATE_ERROR;
        return;
    }
    gAtomicContext = context;
    gAtomicInc = inc;
    gAtomicDec = dec;
}

void uprv_cleanupMutexes() {
    umtx_destroy(&gGlobalMutex);
    gMutexContext = nullptr;
    gMutexInit = nullptr;
    gMutexDestroy = nullptr;
    gMutexLock = nullptr;
    gMutexUnlock = nullptr;
    gAtomicContext = nullptr;
    gAtomicInc = nullptr;
    gAtomicDec = nullptr;
    if (gPoolInitialized) {
        for (bool &inUse : gPoolInUse) {
            inUse = false;
        }
        gPoolInitialized = false;
    }
    gNextShared = 1;
}
