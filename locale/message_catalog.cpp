// Message catalogs: resource bundles whose strings are keyed by set and
// message number, "SET%MESSAGE" in decimal (set 1, message 25: "1%25").
#include <stdio.h>

#include "zyl/resource_bundle.h"
#include "zyl/string_functions.h"

U_CAPI u_nl_catd U_EXPORT2 u_catopen(const char *name, const char *locale, UErrorCode *ec) {
    return ures_open(name, locale, ec);
}

U_CAPI void U_EXPORT2 u_catclose(u_nl_catd catd) {
    ures_close(catd);
}

U_CAPI const UChar *U_EXPORT2 u_catgets(u_nl_catd catd, int32_t set_num, int32_t msg_num,
                                        const UChar *s, int32_t *len, UErrorCode *ec) {
    if (ec != nullptr && U_SUCCESS(*ec)) {
        char key[24];
        snprintf(key, sizeof(key), "%d%%%d", (int)set_num, (int)msg_num);
        const UChar *result = ures_getStringByKey(catd, key, len, ec);
        if (U_SUCCESS(*ec)) return result;
    }
    // The caller's default, with its length; the failure stays in ec.
    if (len != nullptr) *len = s != nullptr ? u_strlen(s) : 0;
    return s;
}
