// zyl: backslash escapes.
//
//   \uXXXX       exactly 4 hex digits      \UXXXXXXXX  exactly 8 hex digits
//   \xXX         1 or 2 hex digits         \x{X...}    1 to 8 hex digits in braces
//   \ooo         1 to 3 octal digits       \cX         control: X & 0x1F
//   \a \b \e \f \n \r \t \v               the C control characters
//   \<other>     the character itself (so \\ is a backslash)
// A numeric escape that gives a lead surrogate combines with a directly
// following trail surrogate, raw or escaped, into one supplementary code point.
#include <string.h>

#include "zyl/string_functions.h"
#include "zyl/utf16.h"

namespace {

/* Sorted by key: \a \b \e \f \n \r \t \v. */
const struct {
    UChar key;
    UChar value;
} kControlMap[] = {{u'a', 0x07}, {u'b', 0x08}, {u'e', 0x1b}, {u'f', 0x0c},
                   {u'n', 0x0a}, {u'r', 0x0d}, {u't', 0x09}, {u'v', 0x0b}};

inline int32_t hexDigit(UChar32 c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - (u'A' - 10);
    }
    if (c >= u'a' && c <= u'f') {
        return c - (u'a' - 10);
    }
    return -1;
}

inline int32_t octalDigit(UChar32 c) {
    return c >= u'0' && c <= u'7' ? c - u'0' : -1;
}

/* pairWithNext: whether a lead surrogate result looks at the next character.
 * The look-ahead decodes at most one more escape without pairing it in turn:
 * only a trail surrogate can combine, and pairing the look-ahead could only
 * turn a lead into a supplementary code point, never into a trail. This keeps
 * the stack flat for long runs of escaped lead surrogates. */
UChar32 unescapeAt(UNESCAPE_CHAR_AT charAt, int32_t *offset, int32_t length, void *context,
                   bool pairWithNext) {
    int32_t start = *offset;
    if (start < 0 || start >= length) {
        return -1;
    }
    int32_t o = start;
    UChar32 c = charAt(o++, context);
    int32_t minDigits = 0, maxDigits = 0, bitsPerDigit = 4, n = 0;
    uint32_t result = 0;
    bool braces = false;
    switch (c) {
    case u'u': minDigits = maxDigits = 4; break;
    case u'U': minDigits = maxDigits = 8; break;
    case u'x':
        minDigits = 1;
        if (o < length && charAt(o, context) == u'{') {
            ++o;
            braces = true;
            maxDigits = 8;
        } else {
            maxDigits = 2;
        }
        break;
    default: {
        int32_t digit = octalDigit(c);
        if (digit >= 0) {
            minDigits = 1;
            maxDigits = 3;
            n = 1;
            bitsPerDigit = 3;
            result = (uint32_t)digit;
        }
        break;
    }
    }
    if (minDigits != 0) {
        while (o < length && n < maxDigits) {
            UChar32 d = charAt(o, context);
            int32_t digit = bitsPerDigit == 3 ? octalDigit(d) : hexDigit(d);
            if (digit < 0) {
                break;
            }
            result = (result << bitsPerDigit) | (uint32_t)digit;
            ++o;
            ++n;
        }
        if (n < minDigits) {
            return -1;
        }
        if (braces) {
            if (o >= length || charAt(o, context) != u'}') {
                return -1;
            }
            ++o;
        }
        if (result > 0x10ffff) {
            return -1;
        }
        UChar32 value = (UChar32)result;
        if (pairWithNext && o < length && U16_IS_LEAD(value)) {
            int32_t ahead = o;
            UChar32 next = charAt(ahead++, context);
            if (next == u'\\' && ahead < length) {
                next = unescapeAt(charAt, &ahead, length, context, false);
            }
            if (U16_IS_TRAIL(next)) {
                o = ahead;
                value = U16_GET_SUPPLEMENTARY(value, next);
            }
        }
        *offset = o;
        return value;
    }
    for (const auto &entry : kControlMap) {
        if (c == entry.key) {
            *offset = o;
            return entry.value;
        }
    }
    if (c == u'c' && o < length) {
        UChar32 x = charAt(o++, context);
        if (U16_IS_LEAD(x) && o < length) {
            UChar c2 = charAt(o, context);
            if (U16_IS_TRAIL(c2)) {
                ++o;
                x = U16_GET_SUPPLEMENTARY(x, c2);
            }
        }
        *offset = o;
        return x & 0x1f;
    }
    if (U16_IS_LEAD(c) && o < length) {
        UChar c2 = charAt(o, context);
        if (U16_IS_TRAIL(c2)) {
            ++o;
            c = U16_GET_SUPPLEMENTARY(c, c2);
        }
    }
    *offset = o;
    return c;  // \\ gives a backslash, any other character itself
}

UChar U_EXPORT2 charAtInvariant(int32_t offset, void *context) {
    UChar c16;
    u_charsToUChars((static_cast<const char *>(context)) + offset, &c16, 1);
    return c16;
}

/* Writes what fits of an escape-free run; returns the run length. */
int32_t appendRun(UChar *dest, int32_t destCapacity, int32_t destLength, const char *run,
                  int32_t runLength) {
    if (dest != nullptr) {
        int32_t room = destCapacity - destLength;
        if (room > 0) {
            u_charsToUChars(run, dest + destLength, runLength < room ? runLength : room);
        }
    }
    return runLength;
}

}  // namespace

U_CAPI UChar32 U_EXPORT2 u_unescapeAt(UNESCAPE_CHAR_AT charAt, int32_t *offset, int32_t length,
                                      void *context) {
    return unescapeAt(charAt, offset, length, context, true);
}

U_CAPI int32_t U_EXPORT2 u_unescape(const char *src, UChar *dest, int32_t destCapacity) {
    const char *srcLimit = src + strlen(src);
    const char *segment = src;
    int32_t length = 0;
    while (src < srcLimit) {
        if (*src != '\\') {
            ++src;
            continue;
        }
        length += appendRun(dest, destCapacity, length, segment, (int32_t)(src - segment));
        ++src;  // past the backslash
        int32_t parsed = 0;
        UChar32 c = u_unescapeAt(charAtInvariant, &parsed, (int32_t)(srcLimit - src),
                                 const_cast<void *>(static_cast<const void *>(src)));
        if (parsed == 0) {
            // Malformed: the caller gets 0 and an empty destination.
            if (dest != nullptr && destCapacity > 0) {
                *dest = 0;
            }
            return 0;
        }
        src += parsed;
        if (dest != nullptr && U16_LENGTH(c) <= destCapacity - length) {
            U16_APPEND_UNSAFE(dest, length, c);
        } else {
            length += U16_LENGTH(c);
        }
        segment = src;
    }
    length += appendRun(dest, destCapacity, length, segment, (int32_t)(src - segment));
    if (dest != nullptr && length < destCapacity) {
        dest[length] = 0;
    }
    return length;
}
