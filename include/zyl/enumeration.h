/*
 * zyl: enumerations of strings in the flat interface.
 *
 * A UEnumeration is a record of function pointers that its producer fills in
 * and the caller ends with uenum_close. Any function may be missing: the
 * uenum_* wrappers then report U_UNSUPPORTED_ERROR. A producer that has only
 * one of next (invariant-character strings) and uNext (UTF-16 strings) can
 * use uenum_unextDefault or uenum_nextDefault for the other; their strings
 * live in the enumeration's own buffer (baseContext) and stay valid until the
 * next call or uenum_close. The class form, StringEnumeration, is in
 * zyl/string_enumeration.h.
 */
#ifndef ZYL_ENUMERATION_H
#define ZYL_ENUMERATION_H

#include "zyl/status.h"

#define uenum_close uenum_close_4_1
#define uenum_count uenum_count_4_1
#define uenum_unext uenum_unext_4_1
#define uenum_next uenum_next_4_1
#define uenum_reset uenum_reset_4_1
#define uenum_unextDefault uenum_unextDefault_4_1
#define uenum_nextDefault uenum_nextDefault_4_1
#define uenum_openCharStringsEnumeration uenum_openCharStringsEnumeration_4_1

typedef struct UEnumeration UEnumeration;

typedef void U_EXPORT2 UEnumClose(UEnumeration *en);
typedef int32_t U_EXPORT2 UEnumCount(UEnumeration *en, UErrorCode *status);
typedef const UChar *U_EXPORT2 UEnumUNext(UEnumeration *en, int32_t *resultLength,
                                          UErrorCode *status);
typedef const char *U_EXPORT2 UEnumNext(UEnumeration *en, int32_t *resultLength,
                                        UErrorCode *status);
typedef void U_EXPORT2 UEnumReset(UEnumeration *en, UErrorCode *status);

struct UEnumeration {
    /* Buffer of the default implementations: a signed 32-bit capacity, then
     * the data. Owned by the enumeration; null until first needed. */
    void *baseContext;
    /* The producer's own state. */
    void *context;
    UEnumClose *close;
    UEnumCount *count;
    UEnumUNext *uNext;
    UEnumNext *next;
    UEnumReset *reset;
};

/* Every function accepts a null enumeration and then does nothing, returning
 * -1 or null. resultLength may be null everywhere. */

/* Frees the default buffer and calls close; without close, frees the record. */
U_CAPI void U_EXPORT2 uenum_close(UEnumeration *en);
/* The number of strings, or -1 (U_UNSUPPORTED_ERROR without count). */
U_CAPI int32_t U_EXPORT2 uenum_count(UEnumeration *en, UErrorCode *status);
/* The next string and its length; null at the end. */
U_CAPI const UChar *U_EXPORT2 uenum_unext(UEnumeration *en, int32_t *resultLength,
                                          UErrorCode *status);
U_CAPI const char *U_EXPORT2 uenum_next(UEnumeration *en, int32_t *resultLength,
                                        UErrorCode *status);
U_CAPI void U_EXPORT2 uenum_reset(UEnumeration *en, UErrorCode *status);

/* uNext built on next: widens next's string into the buffer. */
U_CAPI const UChar *U_EXPORT2 uenum_unextDefault(UEnumeration *en, int32_t *resultLength,
                                                 UErrorCode *status);
/* next built on uNext: narrows uNext's string into the buffer; units that
 * are not invariant characters become NUL bytes. */
U_CAPI const char *U_EXPORT2 uenum_nextDefault(UEnumeration *en, int32_t *resultLength,
                                               UErrorCode *status);

/* An enumeration over the caller's array of invariant-character strings,
 * which must outlive it (it is neither copied nor owned). A negative count
 * or a null array with count > 0 yields null without an error. */
U_CAPI UEnumeration *U_EXPORT2 uenum_openCharStringsEnumeration(const char *const strings[],
                                                                int32_t count, UErrorCode *status);

#endif /* ZYL_ENUMERATION_H */
