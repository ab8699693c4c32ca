// String case mapping: the case language of a locale ID, shared by the case mapping modules. Not installed.
#ifndef ZYL_STRINGS_STRING_CASE_H
#define ZYL_STRINGS_STRING_CASE_H

#include "zyl/string_case.h"

#define uprv_getCaseLanguage uprv_getCaseLanguage_4_1
#define uprv_getCaseMapLocale uprv_getCaseMapLocale_4_1

/* Both are answered by the locale module, which owns the locale ID parser. */

/* The case-relevant language of a locale ID into lang (4 bytes): its
 * language subtag as uloc_getLanguage reads it ("tr-TR", "az_Latn_AZ",
 * "lt@collation=x" and "tur" give "tr", "az", "lt", "tr"), or "" for root
 * (an empty ID, a malformed one, or a language of 4 or more characters). A
 * null ID is the default locale. */
U_CAPI void U_EXPORT2 uprv_getCaseLanguage(const char *locale, char lang[4]);

/* The locale a case mapper keeps, into dest: the normalized ID
 * (uloc_getName; null is the default locale) when it is shorter than
 * capacity, else its language alone; U_BUFFER_OVERFLOW_ERROR when even that
 * does not fit, and the parser's error for a malformed ID. */
U_CAPI void U_EXPORT2 uprv_getCaseMapLocale(const char *locale, char *dest, int32_t capacity,
                                            UErrorCode *status);

#ifdef __cplusplus
U_NAMESPACE_BEGIN
/* u_strToTitle with titlecasing options (U_TITLE_NO_LOWERCASE,
 * U_TITLE_NO_BREAK_ADJUSTMENT): what UnicodeString::toTitle uses. */
U_HIDDEN int32_t ustrcase_toTitle(UChar *dest, int32_t destCapacity, const UChar *src,
                                  int32_t srcLength, UBreakIterator *titleIter, const char *locale,
                                  uint32_t options, UErrorCode *pErrorCode);
U_NAMESPACE_END
#endif

#endif /* ZYL_STRINGS_STRING_CASE_H */
