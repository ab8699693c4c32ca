/*
 * String case mapping: the case language of a locale ID, shared by the case mapping modules. Not installed.
 */
#ifndef ZYL_STRINGS_STRING_CASE_H
#define ZYL_STRINGS_STRING_CASE_H

#include "zyl/string_case.h"

#define uprv_getCaseLanguage uprv_getCaseLanguage_4_1

/* The case-relevant language of a locale ID into lang (4 bytes): the
 * lowercased language subtag (up to '_', '-', '@' or '.'), or "" for root
 * (an empty ID, or a subtag longer than 3 letters). A null ID is the default
 * locale (the POSIX locale environment: LC_ALL, LC_MESSAGES, LANG). */
U_CAPI void U_EXPORT2 uprv_getCaseLanguage(const char *locale, char lang[4]);

#endif /* ZYL_STRINGS_STRING_CASE_H */
