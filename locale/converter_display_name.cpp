// ucnv_getDisplayName: a converter query that the locale bundles answer, so
// it lives here, above both conversion and the bundles. The display names are
// top-level strings of the locale bundles keyed by the converter's name.
#include <string.h>

#include "zyl/converter.h"
#include "zyl/invariant.h"
#include "zyl/resource_bundle.h"
#include "zyl/string_functions.h"
#include "zyl/termination.h"

U_CAPI int32_t U_EXPORT2 ucnv_getDisplayName(const UConverter *cnv, const char *displayLocale,
                                             UChar *displayName, int32_t displayNameCapacity,
                                             UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (cnv == nullptr || displayNameCapacity < 0 ||
        (displayNameCapacity > 0 && displayName == nullptr)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    UResourceBundle *rb = ures_open(nullptr, displayLocale, status);
    if (U_FAILURE(*status)) return 0;
    // The converter's name without its options ("ISO_2022,locale=ja" is
    // "ISO_2022"): the name of its static data, which keys the bundles.
    char name[64];
    UErrorCode nameStatus = U_ZERO_ERROR;
    const char *full = ucnv_getName(cnv, &nameStatus);
    size_t nameLength = full != nullptr ? strcspn(full, ",") : 0;
    if (nameLength >= sizeof(name)) nameLength = sizeof(name) - 1;
    memcpy(name, full != nullptr ? full : "", nameLength);
    name[nameLength] = 0;
    UErrorCode localStatus = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar *s = ures_getStringByKey(rb, name, &length, &localStatus);
    ures_close(rb);
    if (U_SUCCESS(localStatus) && s != nullptr) {
        if (*status == U_ZERO_ERROR) *status = localStatus;
        u_memcpy(displayName, s, length < displayNameCapacity ? length : displayNameCapacity);
    } else {
        length = (int32_t)nameLength;
        u_charsToUChars(name, displayName,
                        length < displayNameCapacity ? length : displayNameCapacity);
    }
    return u_terminateUChars(displayName, displayNameCapacity, length, status);
}
