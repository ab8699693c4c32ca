// Character properties: the raw property words and their maxima, for the modules above. Not installed.
#ifndef ZYL_PROPS_CHAR_PROPERTIES_H
#define ZYL_PROPS_CHAR_PROPERTIES_H

#include "zyl/char_properties.h"

#define uprv_getMaxValues uprv_getMaxValues_4_1

/* The maximum-value word of a vector column (0x{script, block, ea} etc.). */
U_CAPI int32_t U_EXPORT2 uprv_getMaxValues(int32_t column);

#endif /* ZYL_PROPS_CHAR_PROPERTIES_H */
