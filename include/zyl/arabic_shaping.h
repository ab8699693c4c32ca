/*
 * zyl: Arabic shaping of UTF-16 text.
 *
 * u_shapeArabic replaces Arabic letters by their contextual presentation
 * forms (isolated, final, initial, medial; U+FB50 and U+FE70 blocks), forms
 * the Lam-Alef ligatures, or does the reverse (unshaping), and converts
 * between European and Arabic-Indic digits, optionally only after Arabic
 * letters. Letters are shaped in visual left-to-right order; logically
 * ordered text is reversed before and after (leading and trailing spaces
 * stay in place).
 *
 * The result follows the termination rule of u_terminateUChars; with a
 * fixed-length option the result has the source's length, the units a
 * ligature saves becoming spaces (and unshaping consumes spaces for the
 * units a ligature needs: U_NO_SPACE_AVAILABLE when there are none).
 */
#ifndef ZYL_ARABIC_SHAPING_H
#define ZYL_ARABIC_SHAPING_H

#include "zyl/platform.h"
#include "zyl/status.h"

/* Length (bits 0x3): what the units saved or needed by Lam-Alef become. */
#define U_SHAPE_LENGTH_GROW_SHRINK 0               /* the text shrinks or grows */
#define U_SHAPE_LENGTH_FIXED_SPACES_NEAR 1         /* a space beside each ligature */
#define U_SHAPE_LENGTH_FIXED_SPACES_AT_END 2       /* spaces at the end (visually) */
#define U_SHAPE_LENGTH_FIXED_SPACES_AT_BEGINNING 3 /* spaces at the beginning (visually) */
#define U_SHAPE_LENGTH_MASK 3

/* Order of the text (bit 0x4). */
#define U_SHAPE_TEXT_DIRECTION_LOGICAL 0
#define U_SHAPE_TEXT_DIRECTION_VISUAL_LTR 4
#define U_SHAPE_TEXT_DIRECTION_MASK 4

/* Letters (bits 0x18). */
#define U_SHAPE_LETTERS_NOOP 0
#define U_SHAPE_LETTERS_SHAPE 8                      /* tashkeel joined where they can be */
#define U_SHAPE_LETTERS_UNSHAPE 0x10                 /* presentation forms back to letters */
#define U_SHAPE_LETTERS_SHAPE_TASHKEEL_ISOLATED 0x18 /* tashkeel in isolated forms */
#define U_SHAPE_LETTERS_MASK 0x18

/* Digits (bits 0xe0). */
#define U_SHAPE_DIGITS_NOOP 0
#define U_SHAPE_DIGITS_EN2AN 0x20 /* European to Arabic-Indic */
#define U_SHAPE_DIGITS_AN2EN 0x40 /* Arabic-Indic to European */
#define U_SHAPE_DIGITS_ALEN2AN_INIT_LR \
    0x60 /* European to Arabic-Indic after AL; start as after L */
#define U_SHAPE_DIGITS_ALEN2AN_INIT_AL 0x80 /* the same, starting as after AL */
#define U_SHAPE_DIGITS_RESERVED 0xa0
#define U_SHAPE_DIGITS_MASK 0xe0

/* Arabic-Indic digit type (bits 0x300). */
#define U_SHAPE_DIGIT_TYPE_AN 0              /* U+0660..U+0669 */
#define U_SHAPE_DIGIT_TYPE_AN_EXTENDED 0x100 /* U+06F0..U+06F9 */
#define U_SHAPE_DIGIT_TYPE_RESERVED 0x200
#define U_SHAPE_DIGIT_TYPE_MASK 0x300

/* Shadda with a following or preceding tashkeel becomes one ligature
 * (U+FC5E..U+FC62); only with U_SHAPE_LETTERS_SHAPE_TASHKEEL_ISOLATED and
 * U_SHAPE_LENGTH_GROW_SHRINK. */
#define U_SHAPE_AGGREGATE_TASHKEEL 0x4000
/* Presentation forms in the text stay as they are. */
#define U_SHAPE_PRESERVE_PRESENTATION 0x8000

#define u_shapeArabic u_shapeArabic_4_1

/* Shapes source[0..sourceLength) (-1: NUL-terminated) into dest with the
 * U_SHAPE_* options; returns the result length. U_ILLEGAL_ARGUMENT_ERROR for
 * a null source, sourceLength < -1, a negative capacity, a null dest with a
 * capacity, reserved option values, aggregation with other length or letter
 * options, and overlapping buffers. */
U_CAPI int32_t U_EXPORT2 u_shapeArabic(const UChar *source, int32_t sourceLength, UChar *dest,
                                       int32_t destSize, uint32_t options, UErrorCode *pErrorCode);

#endif /* ZYL_ARABIC_SHAPING_H */
