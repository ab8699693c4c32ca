// Character names: what sets and the libraries above need beyond zyl/char_names.h. Not installed.
#ifndef ZYL_PROPS_CHAR_NAMES_H
#define ZYL_PROPS_CHAR_NAMES_H

#include "zyl/char_names.h"

#define uprv_getMaxCharNameLength uprv_getMaxCharNameLength_4_1
#define uprv_getCharNameCharacters uprv_getCharNameCharacters_4_1
#define uprv_decodeNameGroupLengths uprv_decodeNameGroupLengths_4_1

/* The length of the longest name of any choice; 0 when the names cannot be loaded. */
U_CAPI int32_t U_EXPORT2 uprv_getMaxCharNameLength(void);

/* Adds every character that occurs in names (extended names included) to the
 * sink and returns their number (0 when the names cannot be loaded). */
U_CAPI int32_t U_EXPORT2 uprv_getCharNameCharacters(const USetSink *sa);

/* Decodes the 32 line lengths at the start of a group text into the offsets
 * of the lines (offsets[32] is the end of the last); returns the first line,
 * or null when the lengths or the lines would run past limit. */
U_CAPI const uint8_t *U_EXPORT2 uprv_decodeNameGroupLengths(const uint8_t *s, const uint8_t *limit,
                                                            uint16_t offsets[33]);

#endif /* ZYL_PROPS_CHAR_NAMES_H */
