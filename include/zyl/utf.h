/*
 * zyl: code point classification shared by the UTF-8 and UTF-16 macros.
 */
#ifndef ZYL_UTF_H
#define ZYL_UTF_H

#include "zyl/platform.h"

/* Whether c is a noncharacter: U+FDD0..U+FDEF or any code point whose low 16
 * bits are FFFE or FFFF (Unicode 5.1 section 16.7). */
#define U_IS_UNICODE_NONCHAR(c)                                              \
    ((c) >= 0xfdd0 && ((uint32_t)(c) <= 0xfdef || ((c)&0xfffe) == 0xfffe) && \
     (uint32_t)(c) <= 0x10ffff)

/* Whether c is a Unicode scalar value that is not a noncharacter. */
#define U_IS_UNICODE_CHAR(c)   \
    ((uint32_t)(c) < 0xd800 || \
     ((uint32_t)(c) > 0xdfff && (uint32_t)(c) <= 0x10ffff && !U_IS_UNICODE_NONCHAR(c)))

/* Whether c is in the BMP / a supplementary code point. */
#define U_IS_BMP(c) ((uint32_t)(c) <= 0xffff)
#define U_IS_SUPPLEMENTARY(c) ((uint32_t)((c)-0x10000) <= 0xfffff)

/* Surrogate code points (any of U+D800..U+DFFF), lead and trail halves. */
#define U_IS_LEAD(c) (((c)&0xfffffc00) == 0xd800)
#define U_IS_TRAIL(c) (((c)&0xfffffc00) == 0xdc00)
#define U_IS_SURROGATE(c) (((c)&0xfffff800) == 0xd800)
/* For a surrogate c: whether it is a lead (bit 10 clear). */
#define U_IS_SURROGATE_LEAD(c) (((c)&0x400) == 0)
#define U_IS_SURROGATE_TRAIL(c) (((c)&0x400) != 0)

#include "zyl/utf16.h"
#include "zyl/utf8.h"

#endif /* ZYL_UTF_H */
