/*
 * zyl: functions on UTF-16 strings and transformations between UTF forms.
 *
 * Length and code point counting, copying, searching (never splitting a
 * surrogate pair), comparing in code unit or code point order, tokenising,
 * backslash unescaping, invariant-character conversion, and the UTF-8,
 * UTF-32 and wide-character transformations. Every source length may be -1
 * for a NUL-terminated string.
 *
 * Transformations follow the destination convention of the whole library:
 * the full result length is always computed and stored through pDestLength,
 * as much as fits is written, and then the termination rule applies (NUL
 * after a shorter result; U_STRING_NOT_TERMINATED_WARNING for an exact fit;
 * U_BUFFER_OVERFLOW_ERROR when it does not fit). A null destination with
 * capacity 0 only measures (preflighting).
 */
#ifndef ZYL_STRING_FUNCTIONS_H
#define ZYL_STRING_FUNCTIONS_H

#include <wchar.h>

#include "zyl/char_iterator.h"
#include "zyl/invariant.h"
#include "zyl/status.h"
#include "zyl/termination.h"

/* The converter of the conversion framework; opaque here. */
typedef struct UConverter UConverter;

#define u_strlen u_strlen_4_1
#define u_countChar32 u_countChar32_4_1
#define u_strHasMoreChar32Than u_strHasMoreChar32Than_4_1
#define u_strcpy u_strcpy_4_1
#define u_strncpy u_strncpy_4_1
#define u_strcat u_strcat_4_1
#define u_strncat u_strncat_4_1
#define u_memcpy u_memcpy_4_1
#define u_memmove u_memmove_4_1
#define u_memset u_memset_4_1
#define u_strFindFirst u_strFindFirst_4_1
#define u_strstr u_strstr_4_1
#define u_strFindLast u_strFindLast_4_1
#define u_strrstr u_strrstr_4_1
#define u_strchr u_strchr_4_1
#define u_memchr u_memchr_4_1
#define u_strchr32 u_strchr32_4_1
#define u_memchr32 u_memchr32_4_1
#define u_strrchr u_strrchr_4_1
#define u_memrchr u_memrchr_4_1
#define u_strrchr32 u_strrchr32_4_1
#define u_memrchr32 u_memrchr32_4_1
#define u_strpbrk u_strpbrk_4_1
#define u_strcspn u_strcspn_4_1
#define u_strspn u_strspn_4_1
#define u_strtok_r u_strtok_r_4_1
#define u_strcmp u_strcmp_4_1
#define u_strncmp u_strncmp_4_1
#define u_memcmp u_memcmp_4_1
#define u_strcmpCodePointOrder u_strcmpCodePointOrder_4_1
#define u_strncmpCodePointOrder u_strncmpCodePointOrder_4_1
#define u_memcmpCodePointOrder u_memcmpCodePointOrder_4_1
#define u_strCompare u_strCompare_4_1
#define u_strCompareIter u_strCompareIter_4_1
#define u_unescapeAt u_unescapeAt_4_1
#define u_unescape u_unescape_4_1
#define u_getDefaultConverter u_getDefaultConverter_4_1
#define u_releaseDefaultConverter u_releaseDefaultConverter_4_1
#define u_uastrcpy u_uastrcpy_4_1
#define u_uastrncpy u_uastrncpy_4_1
#define u_austrcpy u_austrcpy_4_1
#define u_austrncpy u_austrncpy_4_1
#define u_strToUTF8 u_strToUTF8_4_1
#define u_strFromUTF8 u_strFromUTF8_4_1
#define u_strToUTF8WithSub u_strToUTF8WithSub_4_1
#define u_strFromUTF8WithSub u_strFromUTF8WithSub_4_1
#define u_strFromUTF8Lenient u_strFromUTF8Lenient_4_1
#define u_strToUTF32 u_strToUTF32_4_1
#define u_strFromUTF32 u_strFromUTF32_4_1
#define u_strToWCS u_strToWCS_4_1
#define u_strFromWCS u_strFromWCS_4_1
#define u_growBufferFromStatic u_growBufferFromStatic_4_1

/* ---- Length and counting ---- */

U_CAPI int32_t U_EXPORT2 u_strlen(const UChar *s);
/* Number of code points; a pair counts once (wholly inside an explicit length). */
U_CAPI int32_t U_EXPORT2 u_countChar32(const UChar *s, int32_t length);
/* Whether s has more than number code points, stopping as early as possible. */
U_CAPI UBool U_EXPORT2 u_strHasMoreChar32Than(const UChar *s, int32_t length, int32_t number);

/* ---- Copying and filling (no termination rule) ---- */

U_CAPI UChar *U_EXPORT2 u_strcpy(UChar *dst, const UChar *src);
U_CAPI UChar *U_EXPORT2 u_strncpy(UChar *dst, const UChar *src, int32_t n);
U_CAPI UChar *U_EXPORT2 u_strcat(UChar *dst, const UChar *src);
U_CAPI UChar *U_EXPORT2 u_strncat(UChar *dst, const UChar *src, int32_t n);
U_CAPI UChar *U_EXPORT2 u_memcpy(UChar *dest, const UChar *src, int32_t count);
U_CAPI UChar *U_EXPORT2 u_memmove(UChar *dest, const UChar *src, int32_t count);
U_CAPI UChar *U_EXPORT2 u_memset(UChar *dest, UChar c, int32_t count);

/* ---- Searching: a match never begins or ends inside a surrogate pair ---- */

U_CAPI UChar *U_EXPORT2 u_strFindFirst(const UChar *s, int32_t length, const UChar *sub,
                                       int32_t subLength);
U_CAPI UChar *U_EXPORT2 u_strstr(const UChar *s, const UChar *substring);
U_CAPI UChar *U_EXPORT2 u_strFindLast(const UChar *s, int32_t length, const UChar *sub,
                                      int32_t subLength);
U_CAPI UChar *U_EXPORT2 u_strrstr(const UChar *s, const UChar *substring);
U_CAPI UChar *U_EXPORT2 u_strchr(const UChar *s, UChar c);
U_CAPI UChar *U_EXPORT2 u_memchr(const UChar *s, UChar c, int32_t count);
U_CAPI UChar *U_EXPORT2 u_strchr32(const UChar *s, UChar32 c);
U_CAPI UChar *U_EXPORT2 u_memchr32(const UChar *s, UChar32 c, int32_t count);
U_CAPI UChar *U_EXPORT2 u_strrchr(const UChar *s, UChar c);
U_CAPI UChar *U_EXPORT2 u_memrchr(const UChar *s, UChar c, int32_t count);
U_CAPI UChar *U_EXPORT2 u_strrchr32(const UChar *s, UChar32 c);
U_CAPI UChar *U_EXPORT2 u_memrchr32(const UChar *s, UChar32 c, int32_t count);
U_CAPI UChar *U_EXPORT2 u_strpbrk(const UChar *string, const UChar *matchSet);
U_CAPI int32_t U_EXPORT2 u_strcspn(const UChar *string, const UChar *matchSet);
U_CAPI int32_t U_EXPORT2 u_strspn(const UChar *string, const UChar *matchSet);
/* Re-entrant tokenizer; delimiters are code points. */
U_CAPI UChar *U_EXPORT2 u_strtok_r(UChar *src, const UChar *delim, UChar **saveState);

/* ---- Comparing (only the sign of the result is meaningful) ---- */

U_CAPI int32_t U_EXPORT2 u_strcmp(const UChar *s1, const UChar *s2);
U_CAPI int32_t U_EXPORT2 u_strncmp(const UChar *ucs1, const UChar *ucs2, int32_t n);
U_CAPI int32_t U_EXPORT2 u_memcmp(const UChar *buf1, const UChar *buf2, int32_t count);
U_CAPI int32_t U_EXPORT2 u_strcmpCodePointOrder(const UChar *s1, const UChar *s2);
U_CAPI int32_t U_EXPORT2 u_strncmpCodePointOrder(const UChar *s1, const UChar *s2, int32_t n);
U_CAPI int32_t U_EXPORT2 u_memcmpCodePointOrder(const UChar *s1, const UChar *s2, int32_t count);
U_CAPI int32_t U_EXPORT2 u_strCompare(const UChar *s1, int32_t length1, const UChar *s2,
                                      int32_t length2, UBool codePointOrder);
U_CAPI int32_t U_EXPORT2 u_strCompareIter(UCharIterator *iter1, UCharIterator *iter2,
                                          UBool codePointOrder);

/* ---- Unescaping ---- */

/* Returns the UChar at offset of the caller's text. */
typedef UChar(U_EXPORT2 *UNESCAPE_CHAR_AT)(int32_t offset, void *context);

/* Decodes the escape whose first character (after the backslash) is at *offset.
 * Returns the code point and advances *offset, or -1 with *offset unchanged. */
U_CAPI UChar32 U_EXPORT2 u_unescapeAt(UNESCAPE_CHAR_AT charAt, int32_t *offset, int32_t length,
                                      void *context);
/* Unescapes an invariant-character string; returns the full length, 0 on a
 * malformed escape (with an empty destination). */
U_CAPI int32_t U_EXPORT2 u_unescape(const char *src, UChar *dest, int32_t destCapacity);

/* ---- Default codepage ---- */

U_CAPI UConverter *U_EXPORT2 u_getDefaultConverter(UErrorCode *status);
U_CAPI void U_EXPORT2 u_releaseDefaultConverter(UConverter *converter);
U_CAPI UChar *U_EXPORT2 u_uastrcpy(UChar *dst, const char *src);
U_CAPI UChar *U_EXPORT2 u_uastrncpy(UChar *dst, const char *src, int32_t n);
U_CAPI char *U_EXPORT2 u_austrcpy(char *dst, const UChar *src);
U_CAPI char *U_EXPORT2 u_austrncpy(char *dst, const UChar *src, int32_t n);

/* ---- Transformations ---- */

U_CAPI char *U_EXPORT2 u_strToUTF8(char *dest, int32_t destCapacity, int32_t *pDestLength,
                                   const UChar *src, int32_t srcLength, UErrorCode *pErrorCode);
U_CAPI UChar *U_EXPORT2 u_strFromUTF8(UChar *dest, int32_t destCapacity, int32_t *pDestLength,
                                      const char *src, int32_t srcLength, UErrorCode *pErrorCode);
/* subchar >= 0 replaces each unpaired surrogate / ill-formed sequence and counts
 * it in *pNumSubstitutions; subchar < 0 makes them U_INVALID_CHAR_FOUND. */
U_CAPI char *U_EXPORT2 u_strToUTF8WithSub(char *dest, int32_t destCapacity, int32_t *pDestLength,
                                          const UChar *src, int32_t srcLength, UChar32 subchar,
                                          int32_t *pNumSubstitutions, UErrorCode *pErrorCode);
U_CAPI UChar *U_EXPORT2 u_strFromUTF8WithSub(UChar *dest, int32_t destCapacity,
                                             int32_t *pDestLength, const char *src,
                                             int32_t srcLength, UChar32 subchar,
                                             int32_t *pNumSubstitutions, UErrorCode *pErrorCode);
/* For input known to be well-formed UTF-8: no validation. */
U_CAPI UChar *U_EXPORT2 u_strFromUTF8Lenient(UChar *dest, int32_t destCapacity,
                                             int32_t *pDestLength, const char *src,
                                             int32_t srcLength, UErrorCode *pErrorCode);
U_CAPI UChar32 *U_EXPORT2 u_strToUTF32(UChar32 *dest, int32_t destCapacity, int32_t *pDestLength,
                                       const UChar *src, int32_t srcLength, UErrorCode *pErrorCode);
U_CAPI UChar *U_EXPORT2 u_strFromUTF32(UChar *dest, int32_t destCapacity, int32_t *pDestLength,
                                       const UChar32 *src, int32_t srcLength,
                                       UErrorCode *pErrorCode);
/* wchar_t is UTF-32 here: the same rules as u_strToUTF32 / u_strFromUTF32. */
U_CAPI wchar_t *U_EXPORT2 u_strToWCS(wchar_t *dest, int32_t destCapacity, int32_t *pDestLength,
                                     const UChar *src, int32_t srcLength, UErrorCode *pErrorCode);
U_CAPI UChar *U_EXPORT2 u_strFromWCS(UChar *dest, int32_t destCapacity, int32_t *pDestLength,
                                     const wchar_t *src, int32_t srcLength, UErrorCode *pErrorCode);

/* ---- Growing a buffer that starts in a caller's fixed array ---- */

/* context is the static buffer: it is never freed. Allocates reqCapacity
 * units, copies the first length units, frees the old heap buffer; on failure
 * *pBuffer becomes null and *pCapacity 0. Returns whether it succeeded. */
typedef UBool U_EXPORT2 UGrowBuffer(void *context, UChar **pBuffer, int32_t *pCapacity,
                                    int32_t reqCapacity, int32_t length);
U_CAPI UBool U_EXPORT2 u_growBufferFromStatic(void *context, UChar **pBuffer, int32_t *pCapacity,
                                              int32_t reqCapacity, int32_t length);

#endif /* ZYL_STRING_FUNCTIONS_H */
