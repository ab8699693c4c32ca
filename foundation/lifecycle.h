// The cleanup table behind u_cleanup, and the hooks between the foundation
// modules and u_init / u_cleanup. The ucln_* functions are exported for the
// libraries layered above this one; not installed.
#ifndef ZYL_FOUNDATION_LIFECYCLE_H
#define ZYL_FOUNDATION_LIFECYCLE_H

#include "zyl/lifecycle.h"

#define ucln_registerCleanup ucln_registerCleanup_4_1
#define ucln_registerCommonCleanup ucln_registerCommonCleanup_4_1

/* A cleanup function; its result is ignored. */
typedef UBool U_EXPORT2 cleanupFunc(void);

/* Slots for libraries layered above this one (0..5). */
typedef enum ECleanupLibraryType {
    UCLN_START = -1,
    UCLN_CUSTOM = 0, /* for applications */
    UCLN_LIBRARY_1,
    UCLN_LIBRARY_2,
    UCLN_LIBRARY_3,
    UCLN_LIBRARY_4,
    UCLN_LIBRARY_5,
    UCLN_LIBRARY_COUNT /* 6: not a slot */
} ECleanupLibraryType;

/* Slots of this library's own modules, run in this order: the users of data
 * before the data they use. */
typedef enum ECleanupCommonType {
    UCLN_COMMON_START = -1,
    UCLN_COMMON_STRINGPREP = 0,    /* profile cache */
    UCLN_COMMON_BREAKITER_SERVICE, /* break iterator services */
    UCLN_COMMON_BREAK_ENGINES,     /* dictionary break engines */
    UCLN_COMMON_SERVICE,           /* service registry, locale-utility caches */
    UCLN_COMMON_RESOURCE_BUNDLES,  /* resource bundle cache */
    UCLN_COMMON_LOCALE_CLASS,      /* default locale, available locales */
    UCLN_COMMON_LOCALE_ID,         /* installed-locales list */
    UCLN_COMMON_NORMALIZATION,     /* normalization data */
    UCLN_COMMON_SET_INCLUSIONS,    /* property inclusion sets */
    UCLN_COMMON_CHAR_NAMES,        /* character names data */
    UCLN_COMMON_PROPERTY_NAMES,    /* property names data */
    UCLN_COMMON_CHAR_PROPERTIES,   /* additional character properties */
    UCLN_COMMON_RESERVED_12,
    UCLN_COMMON_RESERVED_13,
    UCLN_COMMON_RESERVED_14,
    UCLN_COMMON_CONVERTERS,        /* shared-data cache, available converters */
    UCLN_COMMON_CONVERTER_ALIASES, /* alias table */
    UCLN_COMMON_DATA_CACHES,       /* loaded data items and packages */
    UCLN_COMMON_DATA_DIRECTORY,    /* the data directory */
    UCLN_COMMON_COUNT              /* 19: not a slot */
} ECleanupCommonType;

/* Library slots 0..5; any other type is ignored. */
U_CAPI void U_EXPORT2 ucln_registerCleanup(ECleanupLibraryType type, cleanupFunc *func);

/* Common slots 0..18, for this library's modules; any other slot is ignored. */
U_CAPI void U_EXPORT2 ucln_registerCommonCleanup(ECleanupCommonType type, cleanupFunc *func);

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

#endif /* ZYL_FOUNDATION_LIFECYCLE_H */
