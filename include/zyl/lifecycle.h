/*
 * zyl: library start and stop.
 *
 * Every module creates its process-wide state lazily under the global mutex
 * and registers one cleanup function in its slot; u_cleanup runs them all in
 * slot order and returns the library to its load-time state. u_init is
 * optional and preloads the converter alias table.
 */
#ifndef ZYL_LIFECYCLE_H
#define ZYL_LIFECYCLE_H

#include "zyl/status.h"

#define u_init u_init_4_1
#define u_cleanup u_cleanup_4_1

/* Preloads the converter alias table; a failure says that no alias data
 * can be found. Later calls do not retry. */
U_CAPI void U_EXPORT2 u_init(UErrorCode *status);

/* Releases every cache and all loaded data and forgets the installed hooks.
 * No other thread may be inside the library while it runs. */
U_CAPI void U_EXPORT2 u_cleanup(void);

#endif /* ZYL_LIFECYCLE_H */
