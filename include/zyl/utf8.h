/*
 * zyl: UTF-8 iteration macros and the bodies behind them.
 *
 * s is a byte array (uint8_t or char), i an int32_t index that the macros
 * move, length/capacity the explicit bound, start the lower bound for backward
 * steps. ASCII is handled inline; everything else goes through the exported
 * *SafeBody functions. The reading macros deliver a negative c for an
 * ill-formed sequence (non-shortest form, surrogate, beyond U+10FFFF,
 * truncated, stray trail byte, F8..FF) and consume the lead byte plus the
 * trail bytes that belong to it.
 */
#ifndef ZYL_UTF8_H
#define ZYL_UTF8_H

#include "zyl/utf.h"

#define utf8_countTrailBytes utf8_countTrailBytes_4_1
#define utf8_nextCharSafeBody utf8_nextCharSafeBody_4_1
#define utf8_appendCharSafeBody utf8_appendCharSafeBody_4_1
#define utf8_prevCharSafeBody utf8_prevCharSafeBody_4_1
#define utf8_back1SafeBody utf8_back1SafeBody_4_1

/* Trail bytes that follow a lead byte, by lead byte: 00..BF 0, C0..DF 1,
 * E0..EF 2, F0..F7 3, F8..FB 4, FC..FD 5, FE..FF 0. The 4- and 5-trail
 * entries are the legacy forms; every reader rejects them. */
#ifdef __cplusplus
extern "C" U_DATA_API const uint8_t utf8_countTrailBytes[256];
#else
extern U_DATA_API const uint8_t utf8_countTrailBytes[256];
#endif

/* c: the lead byte already read, *pi: the index after it. Decodes the rest,
 * advances *pi and returns the code point, or for an ill-formed sequence:
 * strict < 0: -1 (strict == -2 also accepts surrogate code points);
 * strict >= 0: an error value above the range of the sequence length
 * (strict > 0 also rejects noncharacters). */
U_CAPI UChar32 U_EXPORT2 utf8_nextCharSafeBody(const uint8_t *s, int32_t *pi, int32_t length,
                                               UChar32 c, UBool strict);
/* Writes c (above U+007F) at i if it fits before length; returns the new index.
 * With pIsError: on no room / invalid c sets *pIsError and returns i; without,
 * writes a small error value if any room remains. */
U_CAPI int32_t U_EXPORT2 utf8_appendCharSafeBody(uint8_t *s, int32_t i, int32_t length, UChar32 c,
                                                 UBool *pIsError);
/* c: the trail byte just read backwards at *pi. */
U_CAPI UChar32 U_EXPORT2 utf8_prevCharSafeBody(const uint8_t *s, int32_t start, int32_t *pi,
                                               UChar32 c, UBool strict);
/* For i at a trail byte: the index of the lead byte of its sequence, or i. */
U_CAPI int32_t U_EXPORT2 utf8_back1SafeBody(const uint8_t *s, int32_t start, int32_t i);

#define U8_MAX_LENGTH 4

#define U8_COUNT_TRAIL_BYTES(leadByte) (utf8_countTrailBytes[(uint8_t)(leadByte)])
#define U8_MASK_LEAD_BYTE(leadByte, countTrailBytes) \
    ((leadByte) &= (1 << (6 - (countTrailBytes))) - 1)

#define U8_IS_SINGLE(c) (((c)&0x80) == 0)
#define U8_IS_LEAD(c) ((uint8_t)((c)-0xc0) < 0x3e)
#define U8_IS_TRAIL(c) (((c)&0xc0) == 0x80)

/* Bytes needed for code point c: 1..4, or 0 for a value that has no UTF-8 form. */
#define U8_LENGTH(c)                                                                              \
    ((uint32_t)(c) <= 0x7f                                                                        \
         ? 1                                                                                      \
         : ((uint32_t)(c) <= 0x7ff                                                                \
                ? 2                                                                               \
                : ((uint32_t)(c) <= 0xd7ff ? 3                                                    \
                                           : ((uint32_t)(c) <= 0xdfff || (uint32_t)(c) > 0x10ffff \
                                                  ? 0                                             \
                                                  : ((uint32_t)(c) <= 0xffff ? 3 : 4)))))

/* Reads the code point at i and moves i past it; c < 0 for ill-formed input. */
#define U8_NEXT(s, i, length, c)                                                            \
    do {                                                                                    \
        (c) = (uint8_t)(s)[(i)++];                                                          \
        if ((c) >= 0x80) {                                                                  \
            uint8_t __t1;                                                                   \
            if ((c) >= 0xc2 && (c) <= 0xdf && (i) < (length) &&                             \
                (__t1 = (uint8_t)((s)[i] - 0x80)) <= 0x3f) {                                \
                (c) = (((c)&0x1f) << 6) | __t1;                                             \
                ++(i);                                                                      \
            } else {                                                                        \
                (c) = utf8_nextCharSafeBody((const uint8_t *)(s), &(i), (length), (c), -1); \
            }                                                                               \
        }                                                                                   \
    } while (0)

/* Like U8_NEXT, for text known to be well-formed. */
#define U8_NEXT_UNSAFE(s, i, c)                                                                  \
    do {                                                                                         \
        (c) = (uint8_t)(s)[(i)++];                                                               \
        if ((c) >= 0x80) {                                                                       \
            if ((c) < 0xe0) {                                                                    \
                (c) = (((c)&0x1f) << 6) | ((s)[(i)++] & 0x3f);                                   \
            } else if ((c) < 0xf0) {                                                             \
                (c) = (UChar)(((c) << 12) | (((s)[i] & 0x3f) << 6) | ((s)[(i) + 1] & 0x3f));     \
                (i) += 2;                                                                        \
            } else {                                                                             \
                (c) = (((c)&7) << 18) | (((s)[i] & 0x3f) << 12) | (((s)[(i) + 1] & 0x3f) << 6) | \
                      ((s)[(i) + 2] & 0x3f);                                                     \
                (i) += 3;                                                                        \
            }                                                                                    \
        }                                                                                        \
    } while (0)

/* Writes c at i if it fits before capacity; otherwise (or for a surrogate or
 * a value beyond U+10FFFF) sets isError to TRUE and leaves i. */
#define U8_APPEND(s, i, capacity, c, isError)                                                \
    do {                                                                                     \
        if ((uint32_t)(c) <= 0x7f) {                                                         \
            if ((i) < (capacity)) {                                                          \
                (s)[(i)++] = (uint8_t)(c);                                                   \
            } else {                                                                         \
                (isError) = TRUE;                                                            \
            }                                                                                \
        } else if ((uint32_t)(c) <= 0x7ff && (i) + 1 < (capacity)) {                         \
            (s)[(i)++] = (uint8_t)(((c) >> 6) | 0xc0);                                       \
            (s)[(i)++] = (uint8_t)(((c)&0x3f) | 0x80);                                       \
        } else {                                                                             \
            UBool __isError = FALSE;                                                         \
            (i) = utf8_appendCharSafeBody((uint8_t *)(s), (i), (capacity), (c), &__isError); \
            if (__isError) {                                                                 \
                (isError) = TRUE;                                                            \
            }                                                                                \
        }                                                                                    \
    } while (0)

/* Writes the valid code point c at i; the caller guarantees room. */
#define U8_APPEND_UNSAFE(s, i, c)                                        \
    do {                                                                 \
        if ((uint32_t)(c) <= 0x7f) {                                     \
            (s)[(i)++] = (uint8_t)(c);                                   \
        } else {                                                         \
            if ((uint32_t)(c) <= 0x7ff) {                                \
                (s)[(i)++] = (uint8_t)(((c) >> 6) | 0xc0);               \
            } else {                                                     \
                if ((uint32_t)(c) <= 0xffff) {                           \
                    (s)[(i)++] = (uint8_t)(((c) >> 12) | 0xe0);          \
                } else {                                                 \
                    (s)[(i)++] = (uint8_t)(((c) >> 18) | 0xf0);          \
                    (s)[(i)++] = (uint8_t)((((c) >> 12) & 0x3f) | 0x80); \
                }                                                        \
                (s)[(i)++] = (uint8_t)((((c) >> 6) & 0x3f) | 0x80);      \
            }                                                            \
            (s)[(i)++] = (uint8_t)(((c)&0x3f) | 0x80);                   \
        }                                                                \
    } while (0)

/* Moves i past one code point (or one ill-formed sequence). */
#define U8_FWD_1(s, i, length)                           \
    do {                                                 \
        uint8_t __b = (uint8_t)(s)[(i)++];               \
        if (U8_IS_LEAD(__b)) {                           \
            uint8_t __count = U8_COUNT_TRAIL_BYTES(__b); \
            if ((i) + __count > (length)) {              \
                __count = (uint8_t)((length) - (i));     \
            }                                            \
            while (__count > 0 && U8_IS_TRAIL((s)[i])) { \
                ++(i);                                   \
                --__count;                               \
            }                                            \
        }                                                \
    } while (0)

#define U8_FWD_N(s, i, length, n)           \
    do {                                    \
        int32_t __N = (n);                  \
        while (__N > 0 && (i) < (length)) { \
            U8_FWD_1(s, i, length);         \
            --__N;                          \
        }                                   \
    } while (0)

/* Moves i back over one code point (i > start). */
#define U8_BACK_1(s, start, i)                                            \
    do {                                                                  \
        if (U8_IS_TRAIL((s)[--(i)])) {                                    \
            (i) = utf8_back1SafeBody((const uint8_t *)(s), (start), (i)); \
        }                                                                 \
    } while (0)

#define U8_BACK_N(s, start, i, n)          \
    do {                                   \
        int32_t __N = (n);                 \
        while (__N > 0 && (i) > (start)) { \
            U8_BACK_1(s, start, i);        \
            --__N;                         \
        }                                  \
    } while (0)

/* Moves i back over one code point and reads it; c < 0 for ill-formed input. */
#define U8_PREV(s, start, i, c)                                                            \
    do {                                                                                   \
        (c) = (uint8_t)(s)[--(i)];                                                         \
        if ((c) >= 0x80) {                                                                 \
            if ((c) <= 0xbf) {                                                             \
                (c) = utf8_prevCharSafeBody((const uint8_t *)(s), (start), &(i), (c), -1); \
            } else {                                                                       \
                (c) = U_SENTINEL;                                                          \
            }                                                                              \
        }                                                                                  \
    } while (0)

/* Moves i to the start of the code point that contains s[i]. */
#define U8_SET_CP_START(s, start, i)                                      \
    do {                                                                  \
        if (U8_IS_TRAIL((s)[i])) {                                        \
            (i) = utf8_back1SafeBody((const uint8_t *)(s), (start), (i)); \
        }                                                                 \
    } while (0)

#endif /* ZYL_UTF8_H */
