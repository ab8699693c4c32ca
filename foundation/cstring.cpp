// Byte-string helpers for invariant-character names and keys: ASCII and
// EBCDIC case mapping, integer formatting and parsing, case-insensitive
// comparison and duplication through the library allocator.
#include <ctype.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/memory.h"
#include "foundation/platform_utils.h"

namespace {

// Digits of the widest value, radix 2: 64, plus the sign.
constexpr int32_t kMaxDigits = 64;

// Writes the digits of magnitude in radix 2..36, after an optional '-'.
int32_t unsignedToString(char *buffer, uint64_t magnitude, bool negative, int32_t radix) {
    char scratch[kMaxDigits];
    int32_t count = 0;
    do {
        uint32_t digit = (uint32_t)(magnitude % (uint32_t)radix);
        scratch[count++] = (char)(digit < 10 ? '0' + digit : 'A' + (digit - 10));
        magnitude /= (uint32_t)radix;
    } while (magnitude != 0);

    int32_t length = 0;
    if (negative) {
        buffer[length++] = '-';
    }
    while (count > 0) {
        buffer[length++] = scratch[--count];
    }
    buffer[length] = 0;
    return length;
}

inline bool isValidRadix(int32_t radix) {
    return 2 <= radix && radix <= 36;
}

}  // namespace

U_CAPI char U_EXPORT2 uprv_toupper(char c) {
    return ('a' <= c && c <= 'z') ? (char)(c - ('a' - 'A')) : c;
}

U_CAPI char U_EXPORT2 uprv_asciitolower(char c) {
    return ('A' <= c && c <= 'Z') ? (char)(c + ('a' - 'A')) : c;
}

U_CAPI char U_EXPORT2 uprv_ebcdictolower(char c) {
    // EBCDIC capitals: A-I 0xC1..0xC9, J-R 0xD1..0xD9, S-Z 0xE2..0xE9; the
    // small letters are 0x40 lower.
    uint8_t b = (uint8_t)c;
    if ((0xC1 <= b && b <= 0xC9) || (0xD1 <= b && b <= 0xD9) || (0xE2 <= b && b <= 0xE9)) {
        return (char)(b - 0x40);
    }
    return c;
}

U_CAPI char *U_EXPORT2 T_CString_toLowerCase(char *str) {
    if (str != nullptr) {
        for (char *p = str; *p != 0; ++p) {
            *p = uprv_asciitolower(*p);
        }
    }
    return str;
}

U_CAPI char *U_EXPORT2 T_CString_toUpperCase(char *str) {
    if (str != nullptr) {
        for (char *p = str; *p != 0; ++p) {
            *p = uprv_toupper(*p);
        }
    }
    return str;
}

U_CAPI int32_t U_EXPORT2 T_CString_integerToString(char *buffer, int32_t value, int32_t radix) {
    if (!isValidRadix(radix)) {
        buffer[0] = 0;
        return 0;
    }
    if (value < 0 && radix == 10) {
        // The magnitude in unsigned arithmetic, so INT32_MIN prints too.
        return unsignedToString(buffer, (uint64_t)(0u - (uint32_t)value), true, radix);
    }
    return unsignedToString(buffer, (uint32_t)value, false, radix);
}

U_CAPI int32_t U_EXPORT2 T_CString_int64ToString(char *buffer, int64_t value, int32_t radix) {
    if (!isValidRadix(radix)) {
        buffer[0] = 0;
        return 0;
    }
    if (value < 0 && radix == 10) {
        return unsignedToString(buffer, 0u - (uint64_t)value, true, radix);
    }
    return unsignedToString(buffer, (uint64_t)value, false, radix);
}

U_CAPI int32_t U_EXPORT2 T_CString_stringToInteger(const char *str, int32_t radix) {
    // A 32-bit unsigned long conversion: the platform's own is 64 bits wide,
    // so the sign and the range are handled here and only the digits by it.
    if (str == nullptr) {
        return 0;
    }
    const char *p = str;
    while (isspace((unsigned char)*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p == '+' || *p == '-' || isspace((unsigned char)*p)) {
        return 0;  // one sign, directly before the digits
    }
    errno = 0;
    unsigned long long magnitude = strtoull(p, nullptr, radix);
    if (errno == ERANGE || magnitude > 0xFFFFFFFFull) {
        return -1;  // ULONG_MAX of a 32-bit unsigned long
    }
    uint32_t result = (uint32_t)magnitude;
    if (negative) {
        result = 0u - result;
    }
    return (int32_t)result;
}

U_CAPI int U_EXPORT2 T_CString_stricmp(const char *str1, const char *str2) {
    if (str1 == nullptr) {
        return str2 == nullptr ? 0 : -1;
    }
    if (str2 == nullptr) {
        return 1;
    }
    for (;;) {
        unsigned char c1 = (unsigned char)*str1++;
        unsigned char c2 = (unsigned char)*str2++;
        if (c1 == 0) {
            return c2 == 0 ? 0 : -1;
        }
        if (c2 == 0) {
            return 1;
        }
        int diff = (int)(unsigned char)uprv_asciitolower((char)c1) -
                   (int)(unsigned char)uprv_asciitolower((char)c2);
        if (diff != 0) {
            return diff;
        }
    }
}

U_CAPI int U_EXPORT2 T_CString_strnicmp(const char *str1, const char *str2, uint32_t n) {
    if (str1 == nullptr) {
        return str2 == nullptr ? 0 : -1;
    }
    if (str2 == nullptr) {
        return 1;
    }
    for (; n > 0; --n) {
        unsigned char c1 = (unsigned char)*str1++;
        unsigned char c2 = (unsigned char)*str2++;
        if (c1 == 0) {
            return c2 == 0 ? 0 : -1;
        }
        if (c2 == 0) {
            return 1;
        }
        int diff = (int)(unsigned char)uprv_asciitolower((char)c1) -
                   (int)(unsigned char)uprv_asciitolower((char)c2);
        if (diff != 0) {
            return diff;
        }
    }
    return 0;
}

U_CAPI char *U_EXPORT2 uprv_strdup(const char *src) {
    if (src == nullptr) {
        return nullptr;
    }
    size_t length = strlen(src) + 1;
    char *dup = static_cast<char *>(uprv_malloc(length));
    if (dup != nullptr) {
        memcpy(dup, src, length);
    }
    return dup;
}

U_CAPI char *U_EXPORT2 uprv_strndup(const char *src, int32_t n) {
    if (n < 0) {
        return uprv_strdup(src);
    }
    if (src == nullptr) {
        return nullptr;
    }
    char *dup = static_cast<char *>(uprv_malloc((size_t)n + 1));
    if (dup != nullptr) {
        // Never read past the string's NUL: a shorter string is padded with
        // NULs to the n + 1 bytes of the block.
        size_t length = strnlen(src, (size_t)n);
        memcpy(dup, src, length);
        memset(dup + length, 0, (size_t)n + 1 - length);
    }
    return dup;
}
