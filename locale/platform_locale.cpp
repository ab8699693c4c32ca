// The platform's default locale ID, from the POSIX locale environment.
//
// The locale that governs messages is the one a POSIX program would use:
// LC_ALL, then LC_MESSAGES, then LANG, the first that is set and not empty.
// Its value has the form language[_territory][.codeset][@modifier]
// ("de_DE.UTF-8@euro"), which uloc_canonicalize turns into a locale ID
// (de_DE@currency=EUR). The C and POSIX locales, and no setting at all, are
// en_US_POSIX, the locale ID of the POSIX locale's conventions.
#include <stdlib.h>
#include <string.h>

#include "locale/lcid.h"

namespace {

constexpr size_t kMaxIDLength = 511;  // what uloc_setDefault's buffer holds
char gDefaultID[kMaxIDLength + 1];

// "C" or "POSIX", with or without a codeset or modifier ("C.UTF-8").
bool isPortableLocale(const char *value) {
    size_t length = strcspn(value, ".@");
    return (length == 1 && value[0] == 'C') || (length == 5 && strncmp(value, "POSIX", 5) == 0);
}

// "i-default" would make the default locale the default locale's name.
bool namesTheDefault(const char *value) {
    return (value[0] == 'i' || value[0] == 'I') && (value[1] == '-' || value[1] == '_') &&
           strncmp(value + 2, "default", 7) == 0;
}

}  // namespace

U_CAPI const char *U_EXPORT2 uprv_getDefaultLocaleID(void) {
    static const char *const kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    const char *value = nullptr;
    for (const char *name : kVariables) {
        const char *v = getenv(name);
        if (v != nullptr && *v != 0) {
            value = v;
            break;
        }
    }
    if (value == nullptr || isPortableLocale(value) || namesTheDefault(value) ||
        strlen(value) > kMaxIDLength) {
        return "en_US_POSIX";
    }
    strcpy(gDefaultID, value);
    return gDefaultID;
}
