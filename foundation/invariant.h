// Invariant characters: checks shared by the modules that read names and keys. Not installed.
#ifndef ZYL_FOUNDATION_INVARIANT_H
#define ZYL_FOUNDATION_INVARIANT_H

#include "zyl/invariant.h"

#define uprv_isInvariantString uprv_isInvariantString_4_1
#define uprv_isInvariantUString uprv_isInvariantUString_4_1

U_CAPI UBool U_EXPORT2 uprv_isInvariantString(const char *s, int32_t length);

U_CAPI UBool U_EXPORT2 uprv_isInvariantUString(const UChar *s, int32_t length);

#endif /* ZYL_FOUNDATION_INVARIANT_H */
