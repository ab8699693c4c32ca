// zyl: transformations between UTF-16 and UTF-8, UTF-32 and wchar_t.
//
// UTF-8 input is validated as Unicode 5.1 section 3.9 (table 3-7) requires.
// An ill-formed sequence is the lead byte plus the trail bytes that belong to
// it (at most its trail count); with a substitution character it becomes one
// subchar, without one the whole call fails with U_INVALID_CHAR_FOUND.
//
// The explicit-length UTF-8 loops run in blocks: a block is as many steps as
// both the source and the destination can take in the worst case (3 UTF-8
// bytes per UTF-16 unit), so inside it no bound is tested per unit. A step
// that may take one more unit or byte (a four-byte lead, a surrogate, a
// supplementary subchar) uses up one more step. Short blocks fall back to the
// loop that checks every bound. NUL-terminated input is measured first and
// then takes the same path.
//
// Where the CPU allows, a vector kernel (utf_simd.h) runs the well-formed
// stretches of a block; it stops before anything unusual, which the scalar
// steps below then handle as if the kernel had not been there.
#include <string.h>

#include "strings/utf_simd.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

namespace utfsimd = U_NAMESPACE_QUALIFIER utfsimd;

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZYL_UTF_SSE2 1
#else
#define ZYL_UTF_SSE2 0
#endif

namespace {

inline uint64_t load64(const uint8_t *p) {
    uint64_t w;
    memcpy(&w, p, 8);  // little-endian: byte k is bits 8k..8k+7
    return w;
}

bool badArguments(const void *dest, int32_t destCapacity, const void *src, int32_t srcLength,
                  UErrorCode *pErrorCode) {
    if (src == nullptr || srcLength < -1 || destCapacity < 0 ||
        (dest == nullptr && destCapacity > 0)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return true;
    }
    return false;
}

inline bool badSubchar(UChar32 subchar) {
    return subchar > 0x10ffff || (subchar & 0xfffff800) == 0xd800;
}

inline UChar lead16(UChar32 c) {
    return (UChar)((c >> 10) + 0xd7c0);
}
inline UChar trail16(UChar32 c) {
    return (UChar)((c & 0x3ff) | 0xdc00);
}

/* Decodes one multi-byte sequence whose lead byte ch was read (*pi is after
 * it): the common two- and three-byte forms inline, the rest through the
 * strict decoder. Returns a negative value for an ill-formed sequence. */
inline UChar32 decodeMultiByte(const uint8_t *s, int32_t *pi, int32_t length, UChar32 ch) {
    int32_t i = *pi;
    if (ch >= 0xc2 && ch <= 0xdf) {
        uint8_t t1;
        if (i < length && (t1 = (uint8_t)(s[i] - 0x80)) <= 0x3f) {
            *pi = i + 1;
            return ((ch & 0x1f) << 6) | t1;
        }
    } else if (ch >= 0xe1 && ch <= 0xec) {
        uint8_t t1, t2;
        if (i + 1 < length && (t1 = (uint8_t)(s[i] - 0x80)) <= 0x3f &&
            (t2 = (uint8_t)(s[i + 1] - 0x80)) <= 0x3f) {
            *pi = i + 2;
            return ((ch & 0xf) << 12) | (t1 << 6) | t2;
        }
    }
    return utf8_nextCharSafeBody(s, pi, length, ch, -1);
}

/* The UTF-8 length of code point c (c is valid). */
inline int32_t utf8Length(UChar32 c) {
    return c <= 0x7f ? 1 : c <= 0x7ff ? 2 : c <= 0xffff ? 3 : 4;
}

inline uint8_t *appendUTF8(uint8_t *d, UChar32 c) {
    if (c <= 0x7f) {
        *d++ = (uint8_t)c;
    } else if (c <= 0x7ff) {
        *d++ = (uint8_t)((c >> 6) | 0xc0);
        *d++ = (uint8_t)((c & 0x3f) | 0x80);
    } else if (c <= 0xffff) {
        *d++ = (uint8_t)((c >> 12) | 0xe0);
        *d++ = (uint8_t)(((c >> 6) & 0x3f) | 0x80);
        *d++ = (uint8_t)((c & 0x3f) | 0x80);
    } else {
        *d++ = (uint8_t)((c >> 18) | 0xf0);
        *d++ = (uint8_t)(((c >> 12) & 0x3f) | 0x80);
        *d++ = (uint8_t)(((c >> 6) & 0x3f) | 0x80);
        *d++ = (uint8_t)((c & 0x3f) | 0x80);
    }
    return d;
}

}  // namespace

/* ---- UTF-8 to UTF-16 ---- */

U_CAPI UChar *U_EXPORT2 u_strFromUTF8WithSub(UChar *dest, int32_t destCapacity,
                                             int32_t *pDestLength, const char *src,
                                             int32_t srcLength, UChar32 subchar,
                                             int32_t *pNumSubstitutions, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode) || badSubchar(subchar)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    const uint8_t *s = reinterpret_cast<const uint8_t *>(src);
    int32_t length = srcLength >= 0 ? srcLength : (int32_t)strlen(src);
    int32_t i = 0;
    UChar *d = dest;
    UChar *const dLimit = dest + destCapacity;
    int32_t numSubstitutions = 0;
    int32_t reqLength = 0;  // units counted but not written
    const utfsimd::ValidateAndWidenUtf8Fn widen = utfsimd::validateAndWidenUtf8Kernel();

    // Blocks: each step reads at most 3 bytes and writes at most 1 unit.
    for (;;) {
        int32_t count = (int32_t)(dLimit - d);
        int32_t srcSteps = (length - i) / 3;
        if (srcSteps < count) {
            count = srcSteps;
        }
        if (count < 3) {
            break;
        }
        while (count > 0) {
            if (widen != nullptr && count >= utfsimd::kMinSteps) {
                int32_t units;
                i += widen(s + i, d, count, &units);
                d += units;
                count -= units;
                if (count == 0) {
                    break;
                }
                // Now at what the kernel left: one scalar step follows.
            }
            UChar32 ch = s[i];
            if (ch < 0x80) {
#if ZYL_UTF_SSE2
                if (count >= 16 && s[i + 1] < 0x80) {
                    // Widen 16 bytes at once and keep the ASCII prefix.
                    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>((s + i)));
                    __m128i zero = _mm_setzero_si128();
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_unpacklo_epi8(v, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>((d + 8)),
                                     _mm_unpackhi_epi8(v, zero));
                    uint32_t mask = (uint32_t)_mm_movemask_epi8(v);
                    int32_t k = mask == 0 ? 16 : __builtin_ctz(mask);
                    i += k;
                    d += k;
                    count -= k;
                    continue;
                }
#endif
                *d++ = (UChar)ch;
                ++i;
                --count;
                continue;
            }
            uint8_t t1, t2;
            if (ch >= 0xc2 && ch <= 0xdf) {
                // A run of two-byte sequences.
                bool any = false;
                while ((t1 = (uint8_t)(s[i + 1] - 0x80)) <= 0x3f) {
                    *d++ = (UChar)(((ch & 0x1f) << 6) | t1);
                    i += 2;
                    any = true;
                    if (--count == 0 || (ch = s[i]) < 0xc2 || ch > 0xdf) {
                        break;
                    }
                }
                if (any) {
                    continue;
                }
            } else if (ch >= 0xe0 && ch <= 0xef) {
                bool any = false;
                while (count >= 4) {
                    // Two three-byte sequences in a row? Validated by value:
                    // not below U+0800, not a surrogate.
                    uint64_t w = load64(s + i);
                    if ((w & 0x0000c0c0f0c0c0f0ULL) != 0x00008080e08080e0ULL) {
                        break;
                    }
                    {
                        UChar32 c1 =
                            (UChar32)(((w & 0xf) << 12) | ((w >> 2) & 0xfc0) | ((w >> 16) & 0x3f));
                        uint64_t w2 = w >> 24;
                        UChar32 c2 = (UChar32)(((w2 & 0xf) << 12) | ((w2 >> 2) & 0xfc0) |
                                               ((w2 >> 16) & 0x3f));
                        if (c1 >= 0x800 && c2 >= 0x800 && (c1 & 0xf800) != 0xd800 &&
                            (c2 & 0xf800) != 0xd800) {
                            d[0] = (UChar)c1;
                            d[1] = (UChar)c2;
                            d += 2;
                            i += 6;
                            count -= 2;
                            any = true;
                            continue;
                        }
                        break;
                    }
                }
                if (any) {
                    continue;
                }
                ch = s[i];
                if (ch >= 0xe1 && ch <= 0xec && (t1 = (uint8_t)(s[i + 1] - 0x80)) <= 0x3f &&
                    (t2 = (uint8_t)(s[i + 2] - 0x80)) <= 0x3f) {
                    *d++ = (UChar)(((ch & 0xf) << 12) | (t1 << 6) | t2);
                    i += 3;
                    --count;
                    continue;
                }
            }
            // Full decoder; may need two units (and up to 6 bytes for an
            // ill-formed legacy lead), so it costs two steps.
            if (count < 2) {
                break;
            }
            int32_t next = i + 1;
            UChar32 c = utf8_nextCharSafeBody(s, &next, length, ch, -1);
            if (c < 0) {
                if (subchar < 0) {
                    *pErrorCode = U_INVALID_CHAR_FOUND;
                    return nullptr;
                }
                ++numSubstitutions;
                c = subchar;
            }
            i = next;
            if (c <= 0xffff) {
                *d++ = (UChar)c;
            } else {
                *d++ = lead16(c);
                *d++ = trail16(c);
                --count;
            }
            if (ch >= 0xf0 && c <= 0xffff) {
                --count;  // the extra step a four-byte (or longer) lead took
            }
            --count;
        }
    }

    // The rest while writing, checking every bound.
    while (i < length && d < dLimit) {
        UChar32 ch = s[i++];
        if (ch < 0x80) {
            *d++ = (UChar)ch;
            continue;
        }
        UChar32 c = decodeMultiByte(s, &i, length, ch);
        if (c < 0) {
            if (subchar < 0) {
                *pErrorCode = U_INVALID_CHAR_FOUND;
                return nullptr;
            }
            ++numSubstitutions;
            c = subchar;
        }
        if (c <= 0xffff) {
            *d++ = (UChar)c;
        } else {
            *d++ = lead16(c);
            if (d < dLimit) {
                *d++ = trail16(c);
            } else {
                reqLength = 1;  // the trail surrogate that did not fit
                break;
            }
        }
    }

    // Past the destination: count only, with the same rules.
    while (i < length) {
        UChar32 ch = s[i++];
        if (ch < 0x80) {
            ++reqLength;
            continue;
        }
        UChar32 c = decodeMultiByte(s, &i, length, ch);
        if (c < 0) {
            if (subchar < 0) {
                *pErrorCode = U_INVALID_CHAR_FOUND;
                return nullptr;
            }
            ++numSubstitutions;
            c = subchar;
        }
        reqLength += U16_LENGTH(c);
    }

    reqLength += (int32_t)(d - dest);
    if (pNumSubstitutions != nullptr) {
        *pNumSubstitutions = numSubstitutions;
    }
    if (pDestLength != nullptr) {
        *pDestLength = reqLength;
    }
    u_terminateUChars(dest, destCapacity, reqLength, pErrorCode);
    return dest;
}

U_CAPI UChar *U_EXPORT2 u_strFromUTF8(UChar *dest, int32_t destCapacity, int32_t *pDestLength,
                                      const char *src, int32_t srcLength, UErrorCode *pErrorCode) {
    return u_strFromUTF8WithSub(dest, destCapacity, pDestLength, src, srcLength, U_SENTINEL,
                                nullptr, pErrorCode);
}

/* ---- Lenient UTF-8 to UTF-16 (trusted input, no validation) ---- */

U_CAPI UChar *U_EXPORT2 u_strFromUTF8Lenient(UChar *dest, int32_t destCapacity,
                                             int32_t *pDestLength, const char *src,
                                             int32_t srcLength, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode)) {
        return nullptr;
    }
    const uint8_t *s = reinterpret_cast<const uint8_t *>(src);
    UChar *d = dest;
    UChar *const dLimit = dest + destCapacity;
    int32_t reqLength = 0;

    if (srcLength < 0) {
        // NUL-terminated: no trail byte may be the terminator.
        bool done = false;
        while (d < dLimit) {
            UChar32 ch = *s;
            if (ch == 0) {
                done = true;
                break;
            }
            ++s;
            if (ch < 0xc0) {
                *d++ = (UChar)ch;
            } else if (ch < 0xe0) {
                if (s[0] == 0) {
                    *d++ = 0xfffd;
                    done = true;
                    break;
                }
                *d++ = (UChar)((ch << 6) + s[0] - 0x3080);
                s += 1;
            } else if (ch < 0xf0) {
                if (s[0] == 0 || s[1] == 0) {
                    *d++ = 0xfffd;
                    done = true;
                    break;
                }
                *d++ = (UChar)((ch << 12) + (s[0] << 6) + s[1] - 0x2080);
                s += 2;
            } else {
                if (s[0] == 0 || s[1] == 0 || s[2] == 0) {
                    *d++ = 0xfffd;
                    done = true;
                    break;
                }
                UChar32 c = (ch << 18) + (s[0] << 12) + (s[1] << 6) + s[2] - 0x3c82080;
                s += 3;
                *d++ = lead16(c);
                if (d < dLimit) {
                    *d++ = trail16(c);
                } else {
                    reqLength = 1;
                    break;
                }
            }
        }
        // Count the rest by the same lead-byte ranges.
        while (!done) {
            UChar32 ch = *s;
            if (ch == 0) {
                break;
            }
            ++s;
            int32_t trails = ch < 0xc0 ? 0 : ch < 0xe0 ? 1 : ch < 0xf0 ? 2 : 3;
            bool cut = false;
            for (int32_t k = 0; k < trails; ++k) {
                if (s[k] == 0) {
                    cut = true;
                    break;
                }
            }
            if (cut) {
                ++reqLength;  // the U+FFFD it would become
                break;
            }
            s += trails;
            reqLength += trails == 3 ? 2 : 1;
        }
    } else {
        // Every code point takes at most as many units as bytes, so srcLength
        // bounds the result; a smaller destination is refused up front.
        if (destCapacity < srcLength) {
            if (pDestLength != nullptr) {
                *pDestLength = srcLength;
            }
            *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
            return nullptr;
        }
        const uint8_t *const sLimit = s + srcLength;
        while (sLimit - s >= 4) {
            UChar32 ch = *s++;
            if (ch < 0xc0) {
                *d++ = (UChar)ch;
            } else if (ch < 0xe0) {
                *d++ = (UChar)((ch << 6) + s[0] - 0x3080);
                s += 1;
            } else if (ch < 0xf0) {
                *d++ = (UChar)((ch << 12) + (s[0] << 6) + s[1] - 0x2080);
                s += 2;
            } else {
                UChar32 c = (ch << 18) + (s[0] << 12) + (s[1] << 6) + s[2] - 0x3c82080;
                s += 3;
                *d++ = lead16(c);
                *d++ = trail16(c);
            }
        }
        while (s < sLimit) {
            UChar32 ch = *s++;
            int32_t trails = ch < 0xc0 ? 0 : ch < 0xe0 ? 1 : ch < 0xf0 ? 2 : 3;
            if (sLimit - s < trails) {
                *d++ = 0xfffd;  // cut short by the end of the input
                break;
            }
            if (trails == 0) {
                *d++ = (UChar)ch;
            } else if (trails == 1) {
                *d++ = (UChar)((ch << 6) + s[0] - 0x3080);
            } else if (trails == 2) {
                *d++ = (UChar)((ch << 12) + (s[0] << 6) + s[1] - 0x2080);
            } else {
                UChar32 c = (ch << 18) + (s[0] << 12) + (s[1] << 6) + s[2] - 0x3c82080;
                *d++ = lead16(c);
                *d++ = trail16(c);
            }
            s += trails;
        }
    }

    reqLength += (int32_t)(d - dest);
    if (pDestLength != nullptr) {
        *pDestLength = reqLength;
    }
    u_terminateUChars(dest, destCapacity, reqLength, pErrorCode);
    return dest;
}

/* ---- UTF-16 to UTF-8 ---- */

U_CAPI char *U_EXPORT2 u_strToUTF8WithSub(char *dest, int32_t destCapacity, int32_t *pDestLength,
                                          const UChar *src, int32_t srcLength, UChar32 subchar,
                                          int32_t *pNumSubstitutions, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode) || badSubchar(subchar)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    const UChar *s = src;
    const UChar *const sLimit = src + (srcLength >= 0 ? srcLength : u_strlen(src));
    uint8_t *d = reinterpret_cast<uint8_t *>(dest);
    uint8_t *const dLimit = d + destCapacity;
    int32_t numSubstitutions = 0;
    int32_t reqLength = 0;  // bytes counted but not written
    const utfsimd::NarrowUtf16ToUtf8Fn narrow = utfsimd::narrowUtf16ToUtf8Kernel();

    // Blocks: each step reads 1 unit and writes at most 3 bytes.
    for (;;) {
        int32_t count = (int32_t)(sLimit - s);
        int32_t destSteps = (int32_t)(dLimit - d) / 3;
        if (destSteps < count) {
            count = destSteps;
        }
        if (count < 3) {
            break;
        }
        while (count > 0) {
            if (narrow != nullptr && count >= utfsimd::kMinSteps) {
                int32_t bytes;
                int32_t units = narrow(s, d, count, &bytes);
                s += units;
                d += bytes;
                count -= units;
                if (count == 0) {
                    break;
                }
            }
            UChar32 c = *s;
            if (c <= 0x7f) {
#if ZYL_UTF_SSE2
                if (count >= 8 && s[1] <= 0x7f) {
                    // Narrow 8 units at once and keep the ASCII prefix.
                    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
                    __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16((short)0xff80)),
                                                    _mm_setzero_si128());
                    _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_packus_epi16(v, v));
                    uint32_t mask = ~(uint32_t)_mm_movemask_epi8(ascii) & 0xffff;
                    int32_t k = mask == 0 ? 8 : __builtin_ctz(mask) / 2;
                    s += k;
                    d += k;
                    count -= k;
                    continue;
                }
#endif
                *d++ = (uint8_t)c;
                ++s;
                --count;
            } else if (c <= 0x7ff) {
                do {
                    *d++ = (uint8_t)((c >> 6) | 0xc0);
                    *d++ = (uint8_t)((c & 0x3f) | 0x80);
                    ++s;
                } while (--count > 0 && (c = *s) > 0x7f && c <= 0x7ff);
            } else if ((c & 0xf800) != 0xd800) {
                do {
                    *d++ = (uint8_t)((c >> 12) | 0xe0);
                    *d++ = (uint8_t)(((c >> 6) & 0x3f) | 0x80);
                    *d++ = (uint8_t)((c & 0x3f) | 0x80);
                    ++s;
                } while (--count > 0 && (c = *s) > 0x7ff && (c & 0xf800) != 0xd800);
            } else {
                // A surrogate: a pair reads two units and writes four bytes,
                // a subchar may write four bytes; either way two steps.
                if (count < 2) {
                    break;
                }
                count -= 2;
                ++s;
                if (c <= 0xdbff && s < sLimit && U16_IS_TRAIL(*s)) {
                    c = U16_GET_SUPPLEMENTARY(c, *s);
                    ++s;
                } else {
                    if (subchar < 0) {
                        *pErrorCode = U_INVALID_CHAR_FOUND;
                        return nullptr;
                    }
                    ++numSubstitutions;
                    c = subchar;
                }
                d = appendUTF8(d, c);
            }
        }
    }

    // The rest while writing, checking every bound.
    while (s < sLimit) {
        UChar32 c = *s++;
        if (U16_IS_SURROGATE(c)) {
            if (c <= 0xdbff && s < sLimit && U16_IS_TRAIL(*s)) {
                c = U16_GET_SUPPLEMENTARY(c, *s);
                ++s;
            } else {
                if (subchar < 0) {
                    *pErrorCode = U_INVALID_CHAR_FOUND;
                    return nullptr;
                }
                ++numSubstitutions;
                c = subchar;
            }
        }
        int32_t n = utf8Length(c);
        if (dLimit - d < n) {
            reqLength = n;  // the first code point that does not fit
            break;
        }
        d = appendUTF8(d, c);
    }

    // Past the destination: count only.
    while (s < sLimit) {
        UChar32 c = *s++;
        if (c <= 0x7f) {
            ++reqLength;
        } else if (c <= 0x7ff) {
            reqLength += 2;
        } else if (!U16_IS_SURROGATE(c)) {
            reqLength += 3;
        } else if (c <= 0xdbff && s < sLimit && U16_IS_TRAIL(*s)) {
            ++s;
            reqLength += 4;
        } else {
            if (subchar < 0) {
                *pErrorCode = U_INVALID_CHAR_FOUND;
                return nullptr;
            }
            ++numSubstitutions;
            reqLength += utf8Length(subchar);
        }
    }

    reqLength += (int32_t)(d - reinterpret_cast<uint8_t *>(dest));
    if (pNumSubstitutions != nullptr) {
        *pNumSubstitutions = numSubstitutions;
    }
    if (pDestLength != nullptr) {
        *pDestLength = reqLength;
    }
    u_terminateChars(dest, destCapacity, reqLength, pErrorCode);
    return dest;
}

U_CAPI char *U_EXPORT2 u_strToUTF8(char *dest, int32_t destCapacity, int32_t *pDestLength,
                                   const UChar *src, int32_t srcLength, UErrorCode *pErrorCode) {
    return u_strToUTF8WithSub(dest, destCapacity, pDestLength, src, srcLength, U_SENTINEL, nullptr,
                              pErrorCode);
}

/* ---- UTF-32 (and wchar_t, which is UTF-32 here) ---- */

namespace {

template <typename C32>
int32_t length32(const C32 *s) {
    const C32 *t = s;
    while (*t != 0) {
        ++t;
    }
    return (int32_t)(t - s);
}

/* Values up to U+FFFF (surrogate values included) become one unit, up to
 * U+10FFFF a pair. Anything else has no UTF-16 form and fails the call
 * whatever the capacity, so that measuring and converting agree. */
template <typename C32>
UChar *fromUTF32(UChar *dest, int32_t destCapacity, int32_t *pDestLength, const C32 *src,
                 int32_t srcLength, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode)) {
        return nullptr;
    }
    const C32 *s = src;
    const C32 *const sLimit = src + (srcLength >= 0 ? srcLength : length32(src));
    UChar *d = dest;
    UChar *const dLimit = dest + destCapacity;
    int32_t reqLength = 0;
    while (s < sLimit) {
        uint32_t c = (uint32_t)*s++;
        if (c <= 0xffff) {
            if (d < dLimit) {
                *d++ = (UChar)c;
            } else {
                ++reqLength;
            }
        } else if (c <= 0x10ffff) {
            if (d < dLimit) {
                *d++ = lead16((UChar32)c);
                if (d < dLimit) {
                    *d++ = trail16((UChar32)c);
                } else {
                    ++reqLength;
                }
            } else {
                reqLength += 2;
            }
        } else {
            *pErrorCode = U_INVALID_CHAR_FOUND;
            return nullptr;
        }
    }
    reqLength += (int32_t)(d - dest);
    if (pDestLength != nullptr) {
        *pDestLength = reqLength;
    }
    u_terminateUChars(dest, destCapacity, reqLength, pErrorCode);
    return dest;
}

/* Pairs become their code points, every other unit its own value. */
template <typename C32>
C32 *toUTF32(C32 *dest, int32_t destCapacity, int32_t *pDestLength, const UChar *src,
             int32_t srcLength, UErrorCode * /*pErrorCode*/, int32_t &reqLength) {
    const UChar *s = src;
    const UChar *const sLimit = src + (srcLength >= 0 ? srcLength : u_strlen(src));
    C32 *d = dest;
    C32 *const dLimit = dest + destCapacity;
    reqLength = 0;
    while (s < sLimit) {
        UChar32 c = *s++;
        if (U16_IS_LEAD(c) && s < sLimit && U16_IS_TRAIL(*s)) {
            c = U16_GET_SUPPLEMENTARY(c, *s);
            ++s;
        }
        if (d < dLimit) {
            *d++ = (C32)c;
        } else {
            ++reqLength;
        }
    }
    reqLength += (int32_t)(d - dest);
    if (pDestLength != nullptr) {
        *pDestLength = reqLength;
    }
    return dest;
}

}  // namespace

U_CAPI UChar32 *U_EXPORT2 u_strToUTF32(UChar32 *dest, int32_t destCapacity, int32_t *pDestLength,
                                       const UChar *src, int32_t srcLength,
                                       UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode)) {
        return nullptr;
    }
    int32_t reqLength;
    toUTF32(dest, destCapacity, pDestLength, src, srcLength, pErrorCode, reqLength);
    u_terminateUChar32s(dest, destCapacity, reqLength, pErrorCode);
    return dest;
}

U_CAPI UChar *U_EXPORT2 u_strFromUTF32(UChar *dest, int32_t destCapacity, int32_t *pDestLength,
                                       const UChar32 *src, int32_t srcLength,
                                       UErrorCode *pErrorCode) {
    return fromUTF32(dest, destCapacity, pDestLength, src, srcLength, pErrorCode);
}

U_CAPI wchar_t *U_EXPORT2 u_strToWCS(wchar_t *dest, int32_t destCapacity, int32_t *pDestLength,
                                     const UChar *src, int32_t srcLength, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode)) {
        return nullptr;
    }
    int32_t reqLength;
    toUTF32(dest, destCapacity, pDestLength, src, srcLength, pErrorCode, reqLength);
    u_terminateWChars(dest, destCapacity, reqLength, pErrorCode);
    return dest;
}

U_CAPI UChar *U_EXPORT2 u_strFromWCS(UChar *dest, int32_t destCapacity, int32_t *pDestLength,
                                     const wchar_t *src, int32_t srcLength,
                                     UErrorCode *pErrorCode) {
    return fromUTF32(dest, destCapacity, pDestLength, src, srcLength, pErrorCode);
}
