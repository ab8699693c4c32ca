// Character names: what sets and the libraries above need beyond zyl/char_names.h. Not installed.
#ifndef ZYL_PROPS_CHAR_NAMES_H
#define ZYL_PROPS_CHAR_NAMES_H

#include "zyl/char_names.h"

#define uprv_getMaxCharNameLength uprv_getMaxCharNameLength_4_1
#define uprv_getCharNameCharacters uprv_getCharNameCharacters_4_1

/* The length of the longest name of any choice; 0 when the names cannot be loaded. */
U_CAPI int32_t U_EXPORT2 uprv_getMaxCharNameLength(void);

/* Adds every character that occurs in names (extended names included) to the
 * sink and returns their number (0 when the names cannot be loaded). */
U_CAPI int32_t U_EXPORT2 uprv_getCharNameCharacters(const USetSink *sa);

#endif /* ZYL_PROPS_CHAR_NAMES_H */
