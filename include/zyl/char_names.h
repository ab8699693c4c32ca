/*
 * zyl: character names.
 *
 * The Unicode name, the Unicode 1.0 name and the ISO comment of a code point;
 * the code point of a name (letter case does not matter); enumeration of names
 * over a range; and the extended names that give every code point a name,
 * such as "<control-0009>" or "<noncharacter-FFFF>". CJK unified ideographs and
 * Hangul syllables are named algorithmically; the other names are the data
 * item "unames", loaded on first use (a failed load is reported again by every
 * later call).
 */
#ifndef ZYL_CHAR_NAMES_H
#define ZYL_CHAR_NAMES_H

#include "zyl/platform.h"
#include "zyl/set_sink.h"
#include "zyl/status.h"

#ifndef U_CALLCONV
#define U_CALLCONV
#endif

typedef enum UCharNameChoice {
    U_UNICODE_CHAR_NAME = 0,    /* the Unicode name */
    U_UNICODE_10_CHAR_NAME = 1, /* the Unicode 1.0 name */
    U_EXTENDED_CHAR_NAME = 2,   /* the Unicode name, else the 1.0 name, else "<category-XXXX>" */
    U_CHAR_NAME_CHOICE_COUNT = 3
} UCharNameChoice;

/* Receives one name of u_enumCharNames (NUL-terminated, at most 200 bytes);
 * returns whether to go on. */
typedef UBool U_CALLCONV UEnumCharNamesFn(void *context, UChar32 code, UCharNameChoice nameChoice,
                                          const char *name, int32_t length);

#define u_charName u_charName_4_1
#define u_getISOComment u_getISOComment_4_1
#define u_charFromName u_charFromName_4_1
#define u_enumCharNames u_enumCharNames_4_1

/*
 * Writes the name of code (invariant characters) and returns its length, with
 * the usual termination rule (NUL when there is room, U_STRING_NOT_TERMINATED_WARNING
 * when it just fits, U_BUFFER_OVERFLOW_ERROR with the full length when it does
 * not). A code point without a name of that choice, or outside 0..0x10FFFF,
 * gives the empty name. U_ILLEGAL_ARGUMENT_ERROR for a bad choice, a negative
 * length or a null buffer with a positive length.
 */
U_CAPI int32_t U_EXPORT2 u_charName(UChar32 code, UCharNameChoice nameChoice, char *buffer,
                                    int32_t bufferLength, UErrorCode *pErrorCode);

/* The ISO comment of c, with the conventions of u_charName. */
U_CAPI int32_t U_EXPORT2 u_getISOComment(UChar32 c, char *dest, int32_t destCapacity,
                                         UErrorCode *pErrorCode);

/* The code point with that name, or 0xFFFF with U_ILLEGAL_CHAR_FOUND. */
U_CAPI UChar32 U_EXPORT2 u_charFromName(UCharNameChoice nameChoice, const char *name,
                                        UErrorCode *pErrorCode);

/* Calls fn for every code point in [start, limit) that has a name of the
 * choice, in ascending order, until fn returns false. */
U_CAPI void U_EXPORT2 u_enumCharNames(UChar32 start, UChar32 limit, UEnumCharNamesFn *fn,
                                      void *context, UCharNameChoice nameChoice,
                                      UErrorCode *pErrorCode);

#endif /* ZYL_CHAR_NAMES_H */
