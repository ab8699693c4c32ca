// The scripts of a locale for uscript_getCode (declared by props, which sits
// below this module): the item "LocaleScript" of the locale's own data, an
// array of ISO 15924 codes ("ja": Kana, Hira, Hani).
#include "props/locale_scripts.h"

#include "zyl/invariant.h"
#include "zyl/property_names.h"
#include "zyl/resource_bundle.h"

U_CAPI int32_t U_EXPORT2 uprv_getLocaleScriptCodes(const char *locale, UScriptCode *fillIn,
                                                   int32_t capacity, UErrorCode *status) {
    UErrorCode localStatus = U_ZERO_ERROR;
    UResourceBundle *bundle = ures_open(nullptr, locale, &localStatus);
    int32_t count = 0;
    // Data found only through the default locale or root is not this
    // locale's: "xx" has no scripts.
    if (U_SUCCESS(localStatus) && localStatus != U_USING_DEFAULT_WARNING) {
        UResourceBundle *scripts = ures_getByKey(bundle, "LocaleScript", nullptr, &localStatus);
        int32_t size = U_SUCCESS(localStatus) ? ures_getSize(scripts) : 0;
        for (int32_t i = 0; i < size; ++i) {
            UErrorCode itemStatus = U_ZERO_ERROR;
            int32_t length = 0;
            const UChar *name = ures_getStringByIndex(scripts, i, &length, &itemStatus);
            char code[50];
            if (U_FAILURE(itemStatus) || length >= (int32_t)sizeof(code)) {
                continue;
            }
            u_UCharsToChars(name, code, length);
            code[length] = 0;
            int32_t script = u_getPropertyValueEnum(UCHAR_SCRIPT, code);
            if (script < 0) {
                continue;  // not a script we know
            }
            if (count == capacity) {
                *status = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            fillIn[count++] = (UScriptCode)script;
        }
        ures_close(scripts);
    }
    ures_close(bundle);
    return count;
}
