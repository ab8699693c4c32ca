/*
 * Tracing hooks. (Filled in by the tracing module.)
 */
#include "foundation/lifecycle_internal.h"

void uprv_cleanupTrace() {}
