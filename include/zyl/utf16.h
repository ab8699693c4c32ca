/*
 * zyl: UTF-16 iteration macros.
 *
 * s is a UChar array, i an int32_t index that the macros move, length/capacity
 * the explicit bound and start the lower bound for backward steps. The "safe"
 * forms never read or write outside [start, length) and treat an unpaired
 * surrogate as a code point of its own value.
 */
#ifndef ZYL_UTF16_H
#define ZYL_UTF16_H

#include "zyl/utf.h"

#define U16_MAX_LENGTH 2

#define U16_IS_SINGLE(c) !U_IS_SURROGATE(c)
#define U16_IS_LEAD(c) (((c)&0xfffffc00) == 0xd800)
#define U16_IS_TRAIL(c) (((c)&0xfffffc00) == 0xdc00)
#define U16_IS_SURROGATE(c) U_IS_SURROGATE(c)
#define U16_IS_SURROGATE_LEAD(c) (((c)&0x400) == 0)
#define U16_IS_SURROGATE_TRAIL(c) (((c)&0x400) != 0)

/* (lead << 10) + trail - U16_SURROGATE_OFFSET is the supplementary code point. */
#define U16_SURROGATE_OFFSET ((0xd800 << 10UL) + 0xdc00 - 0x10000)
#define U16_GET_SUPPLEMENTARY(lead, trail) \
    (((UChar32)(lead) << 10UL) + (UChar32)(trail)-U16_SURROGATE_OFFSET)

/* The surrogates of a supplementary code point. */
#define U16_LEAD(supplementary) (UChar)(((supplementary) >> 10) + 0xd7c0)
#define U16_TRAIL(supplementary) (UChar)(((supplementary)&0x3ff) | 0xdc00)

/* Units needed for code point c: 1 or 2. */
#define U16_LENGTH(c) ((uint32_t)(c) <= 0xffff ? 1 : 2)

/* The code point that contains s[i] (i is not moved). */
#define U16_GET(s, start, i, length, c)                                        \
    do {                                                                       \
        (c) = (s)[i];                                                          \
        if (U16_IS_SURROGATE(c)) {                                             \
            uint16_t __c2;                                                     \
            if (U16_IS_SURROGATE_LEAD(c)) {                                    \
                if ((i) + 1 < (length) && U16_IS_TRAIL(__c2 = (s)[(i) + 1])) { \
                    (c) = U16_GET_SUPPLEMENTARY((c), __c2);                    \
                }                                                              \
            } else {                                                           \
                if ((i) > (start) && U16_IS_LEAD(__c2 = (s)[(i)-1])) {         \
                    (c) = U16_GET_SUPPLEMENTARY(__c2, (c));                    \
                }                                                              \
            }                                                                  \
        }                                                                      \
    } while (0)

/* Reads the code point at i and moves i past it. */
#define U16_NEXT(s, i, length, c)                                \
    do {                                                         \
        (c) = (s)[(i)++];                                        \
        if (U16_IS_LEAD(c)) {                                    \
            uint16_t __c2;                                       \
            if ((i) < (length) && U16_IS_TRAIL(__c2 = (s)[i])) { \
                ++(i);                                           \
                (c) = U16_GET_SUPPLEMENTARY((c), __c2);          \
            }                                                    \
        }                                                        \
    } while (0)

/* For well-formed text only. */
#define U16_NEXT_UNSAFE(s, i, c)                          \
    do {                                                  \
        (c) = (s)[(i)++];                                 \
        if (U16_IS_LEAD(c)) {                             \
            (c) = U16_GET_SUPPLEMENTARY((c), (s)[(i)++]); \
        }                                                 \
    } while (0)

/* Writes c (which must be a valid code point) at i and moves i past it. */
#define U16_APPEND_UNSAFE(s, i, c)                         \
    do {                                                   \
        if ((uint32_t)(c) <= 0xffff) {                     \
            (s)[(i)++] = (uint16_t)(c);                    \
        } else {                                           \
            (s)[(i)++] = (uint16_t)(((c) >> 10) + 0xd7c0); \
            (s)[(i)++] = (uint16_t)(((c)&0x3ff) | 0xdc00); \
        }                                                  \
    } while (0)

/* Writes c at i if it fits before capacity; otherwise (or for c beyond
 * U+10FFFF) sets isError to TRUE and leaves i. */
#define U16_APPEND(s, i, capacity, c, isError)                          \
    do {                                                                \
        if ((uint32_t)(c) <= 0xffff) {                                  \
            if ((i) < (capacity)) {                                     \
                (s)[(i)++] = (uint16_t)(c);                             \
            } else {                                                    \
                (isError) = TRUE;                                       \
            }                                                           \
        } else if ((uint32_t)(c) <= 0x10ffff && (i) + 1 < (capacity)) { \
            (s)[(i)++] = (uint16_t)(((c) >> 10) + 0xd7c0);              \
            (s)[(i)++] = (uint16_t)(((c)&0x3ff) | 0xdc00);              \
        } else {                                                        \
            (isError) = TRUE;                                           \
        }                                                               \
    } while (0)

/* Moves i past one code point. */
#define U16_FWD_1(s, i, length)                                                  \
    do {                                                                         \
        if (U16_IS_LEAD((s)[(i)++]) && (i) < (length) && U16_IS_TRAIL((s)[i])) { \
            ++(i);                                                               \
        }                                                                        \
    } while (0)

#define U16_FWD_1_UNSAFE(s, i)         \
    do {                               \
        if (U16_IS_LEAD((s)[(i)++])) { \
            ++(i);                     \
        }                              \
    } while (0)

/* Moves i past n code points (or to length). */
#define U16_FWD_N(s, i, length, n)          \
    do {                                    \
        int32_t __N = (n);                  \
        while (__N > 0 && (i) < (length)) { \
            U16_FWD_1(s, i, length);        \
            --__N;                          \
        }                                   \
    } while (0)

/* Moves i back over one code point (i > start). */
#define U16_BACK_1(s, start, i)                                                     \
    do {                                                                            \
        if (U16_IS_TRAIL((s)[--(i)]) && (i) > (start) && U16_IS_LEAD((s)[(i)-1])) { \
            --(i);                                                                  \
        }                                                                           \
    } while (0)

#define U16_BACK_N(s, start, i, n)         \
    do {                                   \
        int32_t __N = (n);                 \
        while (__N > 0 && (i) > (start)) { \
            U16_BACK_1(s, start, i);       \
            --__N;                         \
        }                                  \
    } while (0)

/* Moves i back over one code point and reads it. */
#define U16_PREV(s, start, i, c)                                   \
    do {                                                           \
        (c) = (s)[--(i)];                                          \
        if (U16_IS_TRAIL(c)) {                                     \
            uint16_t __c2;                                         \
            if ((i) > (start) && U16_IS_LEAD(__c2 = (s)[(i)-1])) { \
                --(i);                                             \
                (c) = U16_GET_SUPPLEMENTARY(__c2, (c));            \
            }                                                      \
        }                                                          \
    } while (0)

/* Moves i to the start of the code point that contains s[i]. */
#define U16_SET_CP_START(s, start, i)                                           \
    do {                                                                        \
        if (U16_IS_TRAIL((s)[i]) && (i) > (start) && U16_IS_LEAD((s)[(i)-1])) { \
            --(i);                                                              \
        }                                                                       \
    } while (0)

/* Moves i (start < i <= length) to the limit of the code point that contains
 * s[i - 1]. */
#define U16_SET_CP_LIMIT(s, start, i, length)                                                     \
    do {                                                                                          \
        if ((start) < (i) && (i) < (length) && U16_IS_LEAD((s)[(i)-1]) && U16_IS_TRAIL((s)[i])) { \
            ++(i);                                                                                \
        }                                                                                         \
    } while (0)

#endif /* ZYL_UTF16_H */
