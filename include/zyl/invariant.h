/*
 * zyl: invariant characters.
 *
 * The 114 characters of 0x00..0x7F that have the same code in every ASCII-
 * and EBCDIC-family code page; names of data items, locales, resource keys
 * and converters are written in them, so they convert between char and
 * UChar without a converter.
 */
#ifndef ZYL_INVARIANT_H
#define ZYL_INVARIANT_H

#include "zyl/status.h"

#define u_charsToUChars u_charsToUChars_4_1
#define u_UCharsToChars u_UCharsToChars_4_1

U_CAPI void U_EXPORT2 u_charsToUChars(const char *cs, UChar *us, int32_t length);
/* Every unit that is not an invariant character becomes a NUL byte. */
U_CAPI void U_EXPORT2 u_UCharsToChars(const UChar *us, char *cs, int32_t length);

#endif /* ZYL_INVARIANT_H */
