// The direction of characters and lines in a locale, from its "layout" data
// ("left-to-right", "right-to-left", "top-to-bottom", "bottom-to-top": the
// first letter decides).
#include "locale/locale_data.h"
#include "zyl/locale_id.h"

namespace {

ULayoutType orientation(const char *localeID, const char *key, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return ULOC_LAYOUT_UNKNOWN;
    }
    char canonical[ULOC_FULLNAME_CAPACITY];
    UErrorCode localStatus = U_ZERO_ERROR;
    uloc_canonicalize(localeID, canonical, sizeof(canonical), &localStatus);
    if (localStatus != U_ZERO_ERROR) {
        return ULOC_LAYOUT_UNKNOWN;
    }
    int32_t length = 0;
    const UChar *value = U_NAMESPACE_QUALIFIER locdata::lookupTableString(
        nullptr, canonical, "layout", nullptr, key, &length, &localStatus);
    if (U_FAILURE(localStatus) || length == 0) {
        return ULOC_LAYOUT_UNKNOWN;  // no layout data, not even in root
    }
    switch (value[0]) {
    case u'l': return ULOC_LAYOUT_LTR;
    case u'r': return ULOC_LAYOUT_RTL;
    case u't': return ULOC_LAYOUT_TTB;
    case u'b': return ULOC_LAYOUT_BTT;
    default: *status = U_INTERNAL_PROGRAM_ERROR; return ULOC_LAYOUT_UNKNOWN;
    }
}

}  // namespace

U_CAPI ULayoutType U_EXPORT2 uloc_getCharacterOrientation(const char *localeID,
                                                          UErrorCode *status) {
    return orientation(localeID, "characters", status);
}

U_CAPI ULayoutType U_EXPORT2 uloc_getLineOrientation(const char *localeID, UErrorCode *status) {
    return orientation(localeID, "lines", status);
}
