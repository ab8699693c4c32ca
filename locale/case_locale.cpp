// What case mapping asks of locale IDs: the case-relevant language of an ID
// and the locale a case mapper keeps. Declared by the strings module
// (strings/string_case.h), which sits below this one.
#include <string.h>

#include "strings/string_case.h"
#include "zyl/locale_id.h"

U_CAPI void U_EXPORT2 uprv_getCaseLanguage(const char *locale, char lang[4]) {
    char language[ULOC_LANG_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_getLanguage(locale, language, sizeof(language), &status);
    if (status != U_ZERO_ERROR || length > 3) {
        length = 0;  // none of the languages with special casing
    }
    memcpy(lang, language, length);
    lang[length] = 0;
}

U_CAPI void U_EXPORT2 uprv_getCaseMapLocale(const char *locale, char *dest, int32_t capacity,
                                            UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return;
    }
    UErrorCode nameStatus = U_ZERO_ERROR;
    uloc_getName(locale, dest, capacity, &nameStatus);
    if (nameStatus == U_BUFFER_OVERFLOW_ERROR || nameStatus == U_STRING_NOT_TERMINATED_WARNING) {
        // Too long to keep whole: the language alone decides the mapping.
        nameStatus = U_ZERO_ERROR;
        uloc_getLanguage(locale, dest, capacity, &nameStatus);
        if (nameStatus == U_STRING_NOT_TERMINATED_WARNING) {
            nameStatus = U_BUFFER_OVERFLOW_ERROR;
        }
    }
    if (U_FAILURE(nameStatus)) {
        *status = nameStatus;
    }
}
