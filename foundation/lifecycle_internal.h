/*
 * Internal hooks between the foundation modules and u_cleanup / u_init.
 * Not exported.
 */
#ifndef ZYL_FOUNDATION_LIFECYCLE_INTERNAL_H
#define ZYL_FOUNDATION_LIFECYCLE_INTERNAL_H

#include "zyl/status.h"

// Whether any non-empty allocation happened since load or the last cleanup;
// the mutex and atomic hooks share the allocator's rule.
U_HIDDEN bool uprv_isHeapInUse();

// The resets of u_cleanup, one per module, in the order u_cleanup runs them.
U_HIDDEN void uprv_cleanupMutexes();
U_HIDDEN void uprv_cleanupMemory();
U_HIDDEN void uprv_cleanupTrace();

// Loads the converter alias table and counts the known converters for u_init.
// The converter module supplies it; without it u_init has nothing to preload.
U_HIDDEN void uprv_preloadConverterAliases(UErrorCode *status);

#endif
