// zyl: invariant characters.
//
// The invariant set is the part of ASCII that every codepage of the library's
// families encodes the same way: the 114 byte values 0x00..0x7F except line
// feed and ! # $ @ [ \ ] ^ ` { | } ~. It is a bit set of four 32-bit words,
// bit (c & 31) of word (c >> 5).
#include "zyl/invariant.h"
#include "foundation/invariant.h"

namespace {

const uint32_t kInvariantChars[4] = {
    0xfffffbff, /* 0x00..0x1F: all but 0x0A line feed */
    0xffffffe5, /* 0x20..0x3F: all but ! # $ */
    0x87fffffe, /* 0x40..0x5F: all but @ [ \ ] ^ */
    0x87fffffe  /* 0x60..0x7F: all but ` { | } ~ */
};

inline bool isInvariant(uint32_t c) {
    return c <= 0x7f && ((kInvariantChars[c >> 5] >> (c & 31)) & 1) != 0;
}

}  // namespace

U_CAPI void U_EXPORT2 u_charsToUChars(const char *cs, UChar *us, int32_t length) {
    while (length > 0) {
        *us++ = (UChar)(uint8_t)*cs++;
        --length;
    }
}

U_CAPI void U_EXPORT2 u_UCharsToChars(const UChar *us, char *cs, int32_t length) {
    while (length > 0) {
        uint32_t u = *us++;
        *cs++ = isInvariant(u) ? (char)u : 0;
        --length;
    }
}

U_CAPI UBool U_EXPORT2 uprv_isInvariantString(const char *s, int32_t length) {
    for (;;) {
        uint8_t c;
        if (length < 0) {
            c = (uint8_t)*s++;
            if (c == 0) {
                break;
            }
        } else {
            if (length == 0) {
                break;
            }
            --length;
            c = (uint8_t)*s++;
            if (c == 0) {
                continue;  // an explicit-length NUL is invariant
            }
        }
        if (!isInvariant(c)) {
            return false;
        }
    }
    return true;
}

U_CAPI UBool U_EXPORT2 uprv_isInvariantUString(const UChar *s, int32_t length) {
    for (;;) {
        UChar c;
        if (length < 0) {
            c = *s++;
            if (c == 0) {
                break;
            }
        } else {
            if (length == 0) {
                break;
            }
            --length;
            c = *s++;
        }
        if (!isInvariant(c)) {
            return false;
        }
    }
    return true;
}
