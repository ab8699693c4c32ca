// zyl: comparison of UTF-16 strings in code unit or code point order.
//
// Code unit order and code point order differ only where a unit of
// U+E000..U+FFFF meets a surrogate pair: as units, E000..FFFF sort above
// D800..DFFF, as code points below U+10000..U+10FFFF. At the first differing
// unit, when both are >= 0xD800, each one that is not part of a pair is moved
// down by 0x2800, below the pairs; unpaired surrogates move with it and so
// sort by their own value among the BMP.
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

namespace {

/* Lengths may be -1. strncmpStyle: length1 is one count for both strings
 * and the comparison also stops at a common NUL. */
int32_t compareCore(const UChar *s1, int32_t length1, const UChar *s2, int32_t length2,
                    bool strncmpStyle, bool codePointOrder) {
    const UChar *start1 = s1, *start2 = s2;
    const UChar *limit1, *limit2;
    UChar c1, c2;
    if (length1 < 0 && length2 < 0) {
        if (s1 == s2) {
            return 0;
        }
        for (;;) {
            c1 = *s1;
            c2 = *s2;
            if (c1 != c2) {
                break;
            }
            if (c1 == 0) {
                return 0;
            }
            ++s1;
            ++s2;
        }
        limit1 = limit2 = nullptr;
    } else if (strncmpStyle) {
        if (s1 == s2) {
            return 0;
        }
        limit1 = start1 + length1;
        for (;;) {
            if (s1 == limit1) {
                return 0;
            }
            c1 = *s1;
            c2 = *s2;
            if (c1 != c2) {
                break;
            }
            if (c1 == 0) {
                return 0;
            }
            ++s1;
            ++s2;
        }
        limit2 = start2 + length1;
    } else {
        if (length1 < 0) {
            length1 = u_strlen(s1);
        }
        if (length2 < 0) {
            length2 = u_strlen(s2);
        }
        int32_t lengthResult;
        const UChar *commonLimit;
        if (length1 < length2) {
            lengthResult = -1;
            commonLimit = s1 + length1;
        } else if (length1 == length2) {
            lengthResult = 0;
            commonLimit = s1 + length1;
        } else {
            lengthResult = 1;
            commonLimit = s1 + length2;
        }
        if (s1 == s2) {
            return lengthResult;
        }
        for (;;) {
            if (s1 == commonLimit) {
                return lengthResult;
            }
            c1 = *s1;
            c2 = *s2;
            if (c1 != c2) {
                break;
            }
            ++s1;
            ++s2;
        }
        limit1 = start1 + length1;
        limit2 = start2 + length2;
    }
    int32_t r1 = c1, r2 = c2;
    if (codePointOrder && c1 >= 0xd800 && c2 >= 0xd800) {
        if (!((c1 <= 0xdbff && s1 + 1 != limit1 && U16_IS_TRAIL(s1[1])) ||
              (U16_IS_TRAIL(c1) && s1 != start1 && U16_IS_LEAD(s1[-1])))) {
            r1 -= 0x2800;  // not part of a pair: sort below the pairs
        }
        if (!((c2 <= 0xdbff && s2 + 1 != limit2 && U16_IS_TRAIL(s2[1])) ||
              (U16_IS_TRAIL(c2) && s2 != start2 && U16_IS_LEAD(s2[-1])))) {
            r2 -= 0x2800;
        }
    }
    return r1 - r2;
}

}  // namespace

U_CAPI int32_t U_EXPORT2 u_strcmp(const UChar *s1, const UChar *s2) {
    for (;;) {
        UChar c1 = *s1++, c2 = *s2++;
        if (c1 != c2) {
            return (int32_t)c1 - (int32_t)c2;
        }
        if (c1 == 0) {
            return 0;
        }
    }
}

U_CAPI int32_t U_EXPORT2 u_strncmp(const UChar *s1, const UChar *s2, int32_t n) {
    for (; n > 0; --n) {
        UChar c1 = *s1++, c2 = *s2++;
        if (c1 != c2) {
            return (int32_t)c1 - (int32_t)c2;
        }
        if (c1 == 0) {
            return 0;
        }
    }
    return 0;
}

U_CAPI int32_t U_EXPORT2 u_memcmp(const UChar *buf1, const UChar *buf2, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (buf1[i] != buf2[i]) {
            return (int32_t)buf1[i] - (int32_t)buf2[i];
        }
    }
    return 0;
}

U_CAPI int32_t U_EXPORT2 u_strcmpCodePointOrder(const UChar *s1, const UChar *s2) {
    return compareCore(s1, -1, s2, -1, false, true);
}

U_CAPI int32_t U_EXPORT2 u_strncmpCodePointOrder(const UChar *s1, const UChar *s2, int32_t n) {
    return compareCore(s1, n, s2, n, true, true);
}

U_CAPI int32_t U_EXPORT2 u_memcmpCodePointOrder(const UChar *s1, const UChar *s2, int32_t count) {
    return compareCore(s1, count, s2, count, false, true);
}

U_CAPI int32_t U_EXPORT2 u_strCompare(const UChar *s1, int32_t length1, const UChar *s2,
                                      int32_t length2, UBool codePointOrder) {
    if (s1 == nullptr || length1 < -1 || s2 == nullptr || length2 < -1) {
        return 0;
    }
    return compareCore(s1, length1, s2, length2, false, codePointOrder != 0);
}

U_CAPI int32_t U_EXPORT2 u_strCompareIter(UCharIterator *iter1, UCharIterator *iter2,
                                          UBool codePointOrder) {
    if (iter1 == nullptr || iter2 == nullptr || iter1 == iter2) {
        return 0;
    }
    iter1->move(iter1, 0, UITER_START);
    iter2->move(iter2, 0, UITER_START);
    UChar32 c1, c2;
    for (;;) {
        c1 = iter1->next(iter1);
        c2 = iter2->next(iter2);
        if (c1 != c2) {
            break;
        }
        if (c1 == -1) {
            return 0;
        }
    }
    // A text that ends first gets -1 and so sorts first.
    if (codePointOrder && c1 >= 0xd800 && c2 >= 0xd800) {
        // For a lead, the unit after it is current(); for a trail, step back
        // twice to see the unit before it.
        if (!((c1 <= 0xdbff && U16_IS_TRAIL(iter1->current(iter1))) ||
              (U16_IS_TRAIL(c1) &&
               (iter1->previous(iter1), U16_IS_LEAD(iter1->previous(iter1)))))) {
            c1 -= 0x2800;
        }
        if (!((c2 <= 0xdbff && U16_IS_TRAIL(iter2->current(iter2))) ||
              (U16_IS_TRAIL(c2) &&
               (iter2->previous(iter2), U16_IS_LEAD(iter2->previous(iter2)))))) {
            c2 -= 0x2800;
        }
    }
    return c1 - c2;
}
