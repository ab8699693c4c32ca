// LocaleBased: the valid and actual locales of objects made from locale data.
#include "locale/locale_based.h"

#include <string.h>

// Reads and writes the two ID buffers through borrowed pointers: setLocaleIDs fills them through
// copyID, and getLocale builds on getLocaleID, which picks one by type and returns the buffer
// itself, not a copy.
U_NAMESPACE_BEGIN

namespace {

void copyID(char *dest, const char *id) {
    strncpy(dest, id, ULOC_FULLNAME_CAPACITY - 1);
    // strncpy adds no terminator when id fills the limit, so the last byte is set here.
    dest[ULOC_FULLNAME_CAPACITY - 1] = 0;
}

}  // namespace

Locale LocaleBased::getLocale(ULocDataLocaleType type, UErrorCode &status) const {
    const char *id = getLocaleID(type, status);
    return Locale(id != nullptr ? id : "");
}

const char *LocaleBased::getLocaleID(ULocDataLocaleType type, UErrorCode &status) const {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    switch (type) {
    case ULOC_ACTUAL_LOCALE: return actual;
    case ULOC_VALID_LOCALE: return valid;
    default: status = U_ILLEGAL_ARGUMENT_ERROR; return nullptr;
    }
}

void LocaleBased::setLocaleIDs(const char *validID, const char *actualID) {
    if (validID != nullptr) {
        copyID(valid, validID);
    }
    if (actualID != nullptr) {
        copyID(actual, actualID);
    }
}

U_NAMESPACE_END
