// The cleanup registry, u_init and u_cleanup.
#include "foundation/lifecycle.h"
#include "foundation/mutex.h"

namespace {

cleanupFunc *gLibraryCleanup[UCLN_LIBRARY_COUNT];
cleanupFunc *gCommonCleanup[UCLN_COMMON_COUNT];

UMTX gInitMutex = nullptr;
bool gInitialized = false;

}  // namespace

// Without a converter module linked in there is no alias table to preload.
// The converter module's definition replaces this one.
__attribute__((weak)) void uprv_preloadConverterAliases(UErrorCode *) {}

U_CAPI void U_EXPORT2 ucln_registerCleanup(ECleanupLibraryType type, cleanupFunc *func) {
    if (type >= UCLN_CUSTOM && type < UCLN_LIBRARY_COUNT) {
        gLibraryCleanup[type] = func;
    }
}

U_CAPI void U_EXPORT2 ucln_registerCommonCleanup(ECleanupCommonType type, cleanupFunc *func) {
    if (type >= UCLN_COMMON_STRINGPREP && type < UCLN_COMMON_COUNT) {
        gCommonCleanup[type] = func;
    }
}

U_CAPI void U_EXPORT2 u_init(UErrorCode *status) {
    umtx_init(nullptr);
    umtx_lock(&gInitMutex);
    if (!gInitialized && status != nullptr && U_SUCCESS(*status)) {
        uprv_preloadConverterAliases(status);
        // Marked even when the load failed: later calls do not retry.
        gInitialized = true;
    }
    umtx_unlock(&gInitMutex);
}

U_CAPI void U_EXPORT2 u_cleanup(void) {
    // Let a thread still inside the global mutex finish first.
    umtx_lock(nullptr);
    umtx_unlock(nullptr);

    for (cleanupFunc *&func : gLibraryCleanup) {
        if (func != nullptr) {
            cleanupFunc *run = func;
            func = nullptr;
            run();
        }
    }
    for (cleanupFunc *&func : gCommonCleanup) {
        if (func != nullptr) {
            cleanupFunc *run = func;
            func = nullptr;
            run();
        }
    }
    umtx_destroy(&gInitMutex);
    uprv_cleanupMutexes();
    uprv_cleanupMemory();
    gInitialized = false;
    uprv_cleanupTrace();
}
