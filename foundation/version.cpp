// Version arrays to and from their dotted text form.
#include <stdlib.h>

#include "zyl/version.h"

// Converts between a fixed-length array of version bytes and dotted decimal text. Parsing fills
// every slot, with zeros once the text ends or a field has no digits, so "1..2" keeps only the 1;
// a null string gives all zeros.
U_CAPI void U_EXPORT2 u_versionFromString(UVersionInfo versionArray, const char *versionString) {
    if (versionArray == nullptr) {
        return;
    }
    int32_t part = 0;
    if (versionString != nullptr) {
        const char *p = versionString;
        for (;;) {
            char *end;
            unsigned long field = strtoul(p, &end, 10);
            if (end == p) {
                break;  // a field with no digits stores nothing more
            }
            // Only the low 8 bits are kept, so a field of 260 is stored as 4.
            versionArray[part++] = (uint8_t)field;
            if (part == U_MAX_VERSION_LENGTH || *end != U_VERSION_DELIMITER) {
                break;
            }
            p = end + 1;
        }
    }
    while (part < U_MAX_VERSION_LENGTH) {
        versionArray[part++] = 0;
    }
}

// Takes no capacity: the caller's buffer must hold up to three digits per field, the delimiters
// and the final NUL.
U_CAPI void U_EXPORT2 u_versionToString(const UVersionInfo versionArray, char *versionString) {
    if (versionString == nullptr) {
        return;
    }
    if (versionArray == nullptr) {
        versionString[0] = 0;
        return;
    }
    // Leave out trailing zero fields, but keep at least two.
    int32_t count = U_MAX_VERSION_LENGTH;
    while (count > 2 && versionArray[count - 1] == 0) {
        --count;
    }
    char *out = versionString;
    for (int32_t part = 0; part < count; ++part) {
        if (part > 0) {
            *out++ = U_VERSION_DELIMITER;
        }
        uint8_t field = versionArray[part];
        // The tens digit is written here even when it is 0, so 205 does not come out as 25.
        if (field >= 100) {
            *out++ = (char)('0' + field / 100);
            field %= 100;
            *out++ = (char)('0' + field / 10);
            field %= 10;
        } else if (field >= 10) {
            *out++ = (char)('0' + field / 10);
            field %= 10;
        }
        *out++ = (char)('0' + field);
    }
    *out = 0;
}

U_CAPI void U_EXPORT2 u_getVersion(UVersionInfo versionArray) {
    u_versionFromString(versionArray, U_ZYL_VERSION);
}
