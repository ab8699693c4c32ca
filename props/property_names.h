// Property names: the loose name comparison, for the modules above. Not installed.
#ifndef ZYL_PROPS_PROPERTY_NAMES_H
#define ZYL_PROPS_PROPERTY_NAMES_H

#include "zyl/property_names.h"

#define uprv_compareASCIIPropertyNames uprv_compareASCIIPropertyNames_4_1
#define uprv_compareEBCDICPropertyNames uprv_compareEBCDICPropertyNames_4_1
#define uprv_havePropertyNames uprv_havePropertyNames_4_1

/* The loose name comparison for ASCII (respectively EBCDIC) names: negative,
 * 0 or positive. */
U_CAPI int32_t U_EXPORT2 uprv_compareASCIIPropertyNames(const char *name1, const char *name2);

U_CAPI int32_t U_EXPORT2 uprv_compareEBCDICPropertyNames(const char *name1, const char *name2);

/* Loads the property names if they are not loaded yet: FALSE, with the reason
 * in *status (U_MEMORY_ALLOCATION_ERROR among others), when they cannot be.
 * The lookups of zyl/property_names.h answer "no such name" then; callers that
 * must tell the two apart ask this first. */
U_CAPI UBool U_EXPORT2 uprv_havePropertyNames(UErrorCode *status);

#endif /* ZYL_PROPS_PROPERTY_NAMES_H */
