// Property names: the loose name comparison, for the modules above. Not installed.
#ifndef ZYL_PROPS_PROPERTY_NAMES_H
#define ZYL_PROPS_PROPERTY_NAMES_H

#include "zyl/property_names.h"

#define uprv_compareASCIIPropertyNames uprv_compareASCIIPropertyNames_4_1
#define uprv_compareEBCDICPropertyNames uprv_compareEBCDICPropertyNames_4_1

/* The loose name comparison for ASCII (respectively EBCDIC) names: negative,
 * 0 or positive. */
U_CAPI int32_t U_EXPORT2 uprv_compareASCIIPropertyNames(const char *name1, const char *name2);

U_CAPI int32_t U_EXPORT2 uprv_compareEBCDICPropertyNames(const char *name1, const char *name2);

#endif /* ZYL_PROPS_PROPERTY_NAMES_H */
