// zyl: the out-of-line bodies of the UTF-8 iteration macros.
//
// The macros in zyl/utf8.h handle ASCII (and a well-formed two-byte sequence)
// themselves and call these for everything else. Ill-formed sequences are
// those that Unicode 5.1 section 3.9 (D92, table 3-7) excludes: non-shortest
// forms, surrogate code points, values beyond U+10FFFF, truncated sequences,
// stray trail bytes and the legacy lead bytes F8..FF.
#include "zyl/utf8.h"

extern "C" U_DATA_API const uint8_t utf8_countTrailBytes[256] = {
    /* 0x00..0x7F: single bytes */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 0x80..0xBF: trail bytes */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 0xC0..0xDF: one trail byte */
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    /* 0xE0..0xEF: two, 0xF0..0xF7: three, 0xF8..0xFB: four, 0xFC..0xFD: five, 0xFE..0xFF: none */
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 0, 0};

namespace {

/* Smallest value that needs n trail bytes; anything below is a non-shortest form. */
const UChar32 kMinLegal[4] = {0, 0x80, 0x800, 0x10000};

/* Error values for the strict >= 0 mode: entry k needs k + 1 bytes in the
 * legacy UTF-8 form, so a caller that re-encodes it keeps the byte count. */
const UChar32 kErrorValue[6] = {0x15, 0x9f, 0xffff, 0x10ffff, 0x3ffffff, 0x7fffffff};

inline UChar32 errorValue(int32_t count, UBool strict) {
    return strict >= 0 ? kErrorValue[count] : U_SENTINEL;
}

inline bool isSurrogate(UChar32 c) {
    return (c & 0xfffff800) == 0xd800;
}

}  // namespace

U_CAPI UChar32 U_EXPORT2 utf8_nextCharSafeBody(const uint8_t *s, int32_t *pi, int32_t length,
                                               UChar32 c, UBool strict) {
    int32_t i = *pi;
    uint8_t count = U8_COUNT_TRAIL_BYTES(c);
    if (i + count > length) {
        // Truncated: swallow the trail bytes that are there.
        int32_t start = i;
        while (i < length && U8_IS_TRAIL(s[i])) {
            ++i;
        }
        *pi = i;
        return errorValue(i - start, strict);
    }
    U8_MASK_LEAD_BYTE(c, count);
    uint8_t illegal = 0;
    uint8_t trail;
    switch (count) {
    case 5:
    case 4:
        illegal = 1;  // beyond U+10FFFF by construction
        break;
    case 3:
        trail = s[i++];
        c = (c << 6) | (trail & 0x3f);
        if (c < 0x110) {
            illegal |= (trail & 0xc0) ^ 0x80;
        } else {
            illegal = 1;  // beyond U+10FFFF
            break;
        }
        [[fallthrough]];
    case 2:
        trail = s[i++];
        c = (c << 6) | (trail & 0x3f);
        illegal |= (trail & 0xc0) ^ 0x80;
        [[fallthrough]];
    case 1:
        trail = s[i++];
        c = (c << 6) | (trail & 0x3f);
        illegal |= (trail & 0xc0) ^ 0x80;
        break;
    case 0:
        // A trail byte or FE/FF where a lead byte should be.
        return errorValue(0, strict);
    }
    if (illegal || c < kMinLegal[count > 3 ? 0 : count] || (isSurrogate(c) && strict != -2)) {
        // Swallow at most count trail bytes after the lead byte.
        uint8_t errorCount = count;
        i = *pi;
        while (count > 0 && U8_IS_TRAIL(s[i])) {
            ++i;
            --count;
        }
        c = errorValue(errorCount - count, strict);
    } else if (strict > 0 && U_IS_UNICODE_NONCHAR(c)) {
        c = kErrorValue[count];
    }
    *pi = i;
    return c;
}

U_CAPI int32_t U_EXPORT2 utf8_appendCharSafeBody(uint8_t *s, int32_t i, int32_t length, UChar32 c,
                                                 UBool *pIsError) {
    uint32_t u = (uint32_t)c;
    if (u <= 0x7f) {
        if (i < length) {
            s[i++] = (uint8_t)u;
            return i;
        }
    } else if (u <= 0x7ff) {
        if (i + 1 < length) {
            s[i++] = (uint8_t)((u >> 6) | 0xc0);
            s[i++] = (uint8_t)((u & 0x3f) | 0x80);
            return i;
        }
    } else if (u <= 0xffff) {
        if ((u & 0xfffff800) != 0xd800 && i + 2 < length) {
            s[i++] = (uint8_t)((u >> 12) | 0xe0);
            s[i++] = (uint8_t)(((u >> 6) & 0x3f) | 0x80);
            s[i++] = (uint8_t)((u & 0x3f) | 0x80);
            return i;
        }
    } else if (u <= 0x10ffff) {
        if (i + 3 < length) {
            s[i++] = (uint8_t)((u >> 18) | 0xf0);
            s[i++] = (uint8_t)(((u >> 12) & 0x3f) | 0x80);
            s[i++] = (uint8_t)(((u >> 6) & 0x3f) | 0x80);
            s[i++] = (uint8_t)((u & 0x3f) | 0x80);
            return i;
        }
    }
    // No room, a surrogate, or no code point at all.
    if (pIsError != nullptr) {
        *pIsError = true;
        return i;
    }
    int32_t room = length - i;
    if (room > 0) {
        if (room > 3) {
            room = 3;
        }
        UChar32 e = kErrorValue[room - 1];
        int32_t offset = 0;
        U8_APPEND_UNSAFE(s + i, offset, e);
        i += offset;
    }
    return i;
}

U_CAPI UChar32 U_EXPORT2 utf8_prevCharSafeBody(const uint8_t *s, int32_t start, int32_t *pi,
                                               UChar32 c, UBool strict) {
    int32_t i = *pi;
    c &= 0x3f;
    uint8_t count = 1;
    uint8_t shift = 6;
    for (;;) {
        if (i <= start) {
            return errorValue(0, strict);  // no lead byte at all
        }
        uint8_t b = s[--i];
        if ((uint8_t)(b - 0x80) >= 0x7e) {
            return errorValue(0, strict);  // a single byte (or FE/FF) precedes the trails
        }
        if ((b & 0x40) == 0) {
            // Another trail byte.
            if (count >= 5) {
                return errorValue(0, strict);
            }
            c |= (UChar32)(b & 0x3f) << shift;
            ++count;
            shift += 6;
            continue;
        }
        // A lead byte C0..FD.
        uint8_t shouldCount = U8_COUNT_TRAIL_BYTES(b);
        if (count == shouldCount) {
            *pi = i;
            U8_MASK_LEAD_BYTE(b, count);
            c |= (UChar32)b << shift;
            if (count >= 4 || c > 0x10ffff || c < kMinLegal[count] ||
                (isSurrogate(c) && strict != -2)) {
                if (count >= 4) {
                    count = 3;
                }
                return errorValue(count, strict);
            }
            if (strict > 0 && U_IS_UNICODE_NONCHAR(c)) {
                return kErrorValue[count];
            }
            return c;
        }
        if (count < shouldCount) {
            // The lead byte wants more trails than follow it: truncated.
            *pi = i;
            return errorValue(count, strict);
        }
        return errorValue(0, strict);  // too many trail bytes for this lead
    }
}

U_CAPI int32_t U_EXPORT2 utf8_back1SafeBody(const uint8_t *s, int32_t start, int32_t i) {
    int32_t limit = i - 5;
    if (limit < start) {
        limit = start;
    }
    for (int32_t j = i; j >= limit; --j) {
        uint8_t b = s[j];
        if ((uint8_t)(b - 0x80) >= 0x7e) {
            break;
        }
        if (b >= 0xc0) {
            if (U8_COUNT_TRAIL_BYTES(b) >= i - j) {
                return j;
            }
            break;
        }
    }
    return i;
}
