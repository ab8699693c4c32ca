// zyl: direct access to the bytes of a UText opened by utext_openUTF8, for
// readers above this module that decode the bytes themselves instead of
// walking the converted 32-unit chunks (the forward run of break iteration:
// converting every chunk cost it more than the run itself).
//
// Such a reader must see exactly the code points the chunks hold, so it
// decodes with utf8TextNext, the function the chunk conversion uses, and it
// leaves the text at a position it found with utf8TextMoveTo.
#ifndef ZYL_STRINGS_UTEXT_UTF8_H
#define ZYL_STRINGS_UTEXT_UTF8_H

#include "zyl/utext.h"
#include "zyl/utf8.h"

U_NAMESPACE_BEGIN

/* The UTF-8 provider's function table (the identity of its texts). */
U_HIDDEN extern const UTextFunctionTable utf8TextFunctions;

/*
 * The bytes of ut when it is a UTF-8 text whose length is known (length set),
 * else null: a NUL-terminated text not yet measured is read through its
 * chunks, which find its end lazily.
 */
inline const uint8_t *utf8TextBytes(const UText *ut, int32_t &length) {
    if (ut->pFuncs != &utf8TextFunctions || ut->b < 0) {
        return nullptr;
    }
    length = ut->b;
    return static_cast<const uint8_t *>(ut->context);
}

/*
 * The code point at s[i] (i < length), moving i past it: every ill-formed
 * sequence, as the strict reader delimits it, is one U+FFFD. Well-formed two-
 * and three-byte sequences (most non-ASCII text) are decoded here, the rest
 * by the strict reader.
 */
inline UChar32 utf8TextNext(const uint8_t *s, int32_t &i, int32_t length) {
    UChar32 c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    if (c >= 0xc2 && c < 0xe0 && i + 1 < length) {
        uint8_t t1 = (uint8_t)(s[i + 1] ^ 0x80);
        if (t1 < 0x40) {
            i += 2;
            return ((c & 0x1f) << 6) | t1;
        }
    } else if (c >= 0xe0 && c < 0xf0 && i + 2 < length) {
        uint8_t t1 = (uint8_t)(s[i + 1] ^ 0x80), t2 = (uint8_t)(s[i + 2] ^ 0x80);
        // Not overlong (E0 needs A0..BF) and no surrogate (ED needs 80..9F).
        bool ok = t1 < 0x40 && t2 < 0x40 && (c != 0xe0 || t1 >= 0x20) && (c != 0xed || t1 < 0x20);
        if (ok) {
            i += 3;
            return ((c & 0x0f) << 12) | (t1 << 6) | t2;
        }
    }
    U8_NEXT(s, i, length, c);
    return c < 0 ? 0xfffd : c;
}

/*
 * Puts the position of ut (a text utf8TextBytes accepts) at index, a code
 * point start that utf8TextNext found, without converting anything: the
 * chunk becomes empty at index, and the next access converts what it needs
 * (from the chunks already converted when they hold it).
 */
U_HIDDEN void utf8TextMoveTo(UText *ut, int32_t index);

U_NAMESPACE_END

#endif
