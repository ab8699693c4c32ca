// LocaleBased: the valid and actual locale IDs of an object made from locale
// data (a break iterator, for one), kept in two 56-byte buffers that the
// object owns; LocaleBased points at them and reads and writes them.
#ifndef ZYL_LOCALE_LOCALE_BASED_H
#define ZYL_LOCALE_LOCALE_BASED_H

#include "zyl/locale.h"
#include "zyl/resource_bundle.h"

U_NAMESPACE_BEGIN

class U_COMMON_API LocaleBased : public UMemory {
public:
    // Both buffers hold ULOC_FULLNAME_CAPACITY bytes.
    LocaleBased(char *validAlias, char *actualAlias) : valid(validAlias), actual(actualAlias) {}

    // The locale of that type (ULOC_ACTUAL_LOCALE or ULOC_VALID_LOCALE); an
    // empty one when the buffer is empty, the root locale's ID "" included.
    Locale getLocale(ULocDataLocaleType type, UErrorCode &status) const;
    // The ID of that type; null with U_ILLEGAL_ARGUMENT_ERROR for any other.
    const char *getLocaleID(ULocDataLocaleType type, UErrorCode &status) const;
    // Copies each ID that is not null, cut to the buffers.
    void setLocaleIDs(const char *validID, const char *actualID);

private:
    char *valid;
    char *actual;
};

U_NAMESPACE_END

#endif
