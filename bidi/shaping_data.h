// The Arabic shaping tables, written by tools/gen_shaping into
// bidi/generated/shaping_data.cpp from ArabicShaping.txt (joining types) and
// the <isolated>/<final>/<initial>/<medial> decompositions of
// UnicodeData.txt (UCD 5.1.0).
//
// A link value (16 bits) says how a character joins and where its forms are:
// bit 0 joins on the right (to the preceding letter in logical order), bit 1
// joins on the left (the low two bits are the link class 0..3), 4
// transparent (tashkeel and other marks: skipped when finding neighbours), 8
// the forms are in the U+FB50 block (else the U+FE70 block), 0x10 Lam, 0x20
// one of the four Alefs that ligate with Lam, 0x40 a tashkeel that combines
// with shadda, 0x80 shadda; the high byte is the offset of the isolated form
// from its block start, followed by the final, initial and medial forms.
//
// gArabicLinks covers U+0622..U+06D3 (178 entries): the letters' joining
// types (C joins both sides, unlisted Mn/Me/Cf are transparent) with their
// forms. Dual-joining letters that have only isolated and final forms in a
// block (U+0649 ALEF MAKSURA) are shaped as right-joining, since no form
// there joins on the left. U+065C..U+065F hold the Lam-Alef placeholders
// (right-joining, high byte at the ligatures U+FEF5, U+FEF7, U+FEF9, U+FEFB),
// whatever the UCD assigns there; tashkeel U+064B..U+0652 carry high byte 1,
// which only makes the shaper visit them (their forms are U+FE70 + 2 x n).
//
// gPresentationLinksFB (U+FB50..U+FC62, 275) and gPresentationLinksFE
// (U+FE70..U+FEFC, 141) give the link class of each presentation form by its
// tag (isolated 0, final 1, initial 2, medial 3; spacing tashkeel forms and
// shadda ligatures, whose decomposition starts with a space, transparent),
// so that kept presentation forms join as they are drawn.
//
// gPresentationToLetterFB (U+FB50..U+FBFF, 176) and gPresentationToLetterFE
// (U+FE70..U+FEFC, 141) map each form back to its letter (the tashkeel for
// the spacing and tatweel tashkeel forms), 0 where there is none (the
// Lam-Alef ligatures, which unshaping expands itself). 911 entries of 16
// bits, 1,822 bytes.
//
// gShapingInfo and gShapingOffsets serve the single pass over logical text,
// which reads one 32-bit value per character instead of testing the ranges
// of the tables above (up to seven tests for a link value, two more for the
// letter of a presentation form, each a branch that text does not predict):
// a two-stage table over the BMP, c + gShapingOffsets[kind][c >> 8] being
// the index of c's value; kind 0 reads presentation forms as their letters
// (the default), kind 1 keeps them (U_SHAPE_PRESERVE_PRESENTATION). A value
// (the INFO_ bits below) holds the joining class three times, at bits 0-1,
// 4-5 and 6-7, so that the index of a contextual form's offset is three
// masks of the values of the character, the one before and the one after;
// the transparency, whether the character has forms (a tashkeel: a medial
// form, which U+064C and U+064D never take), whether it is a Lam or one of
// the four Alefs and which Lam-Alef ligature that Alef makes; and in the
// high 16 bits what to add to the character (modulo 2^16) to get its
// isolated form (a tashkeel's: U+FE70 + 2 x n), or its letter when it has
// no forms. Blocks whose values are
// all 0 share row 0 (most characters: they join nothing, have no forms and
// stand for themselves); the other rows are U+06xx, U+20xx (ZWJ,
// U+206D..U+206F), U+FCxx, and U+FBxx and U+FExx for each kind: 8 rows of
// 256 values (8,192 bytes) and 2 x 256 offsets of 32 bits (2,048 bytes), so
// that the lookup is two loads and an addition; 10,240 bytes, of which most
// text touches row 0, the U+06xx row and two offsets.
//
// 12,062 bytes of tables in all.
#ifndef ZYL_BIDI_SHAPING_DATA_H
#define ZYL_BIDI_SHAPING_DATA_H

#include "zyl/platform.h"

U_NAMESPACE_BEGIN
namespace shaping {

// The bits of a link value.
enum : uint16_t {
    JOIN_RIGHT = 1,
    JOIN_LEFT = 2,
    TRANSPARENT = 4,
    FB50_BLOCK = 8,
    LAM_TYPE = 0x10,
    ALEF_TYPE = 0x20,
    AGGREGATE_MARK = 0x40,    // a tashkeel that combines with shadda
    AGGREGATE_SHADDA = 0x80,  // shadda
};

// The bits of a gShapingInfo value. The joining class and TRANSPARENT are
// where a link value has them.
enum : uint32_t {
    INFO_TRANSPARENT = 4,       // TRANSPARENT, at the same bit
    INFO_HAS_FORMS = 8,         // it becomes a presentation form (a tashkeel: may be medial)
    INFO_CLASS_AS_LAST = 0x30,  // the joining class << 4
    INFO_CLASS_AS_NEXT = 0xc0,  // the joining class << 6
    INFO_LAM = 0x100,           // U+0644 LAM
    INFO_ALEF = 0x200,          // U+0622, U+0623, U+0625 or U+0627
    INFO_LIGATURE_SHIFT = 10,   // bits 10-11: an Alef's ligature (0..3 in that order)
    INFO_DELTA_SHIFT = 16,      // bits 16-31: the distance to the form
};
constexpr int kShapingRows = 8;

// Whether the letter c with link value link has presentation forms that the
// shaper writes: c is in U+0600..U+06FF and its forms are in the U+FB50
// block, or its high byte names its isolated form and it is not a mark.
inline bool hasPresentationForms(UChar32 c, uint16_t link) {
    return (c ^ 0x600) < 0x100 &&
           ((link & FB50_BLOCK) || ((link >> 8) != 0 && !(link & TRANSPARENT)));
}

// The isolated presentation form of a letter with link value link.
inline UChar isolatedForm(uint16_t link) {
    return (UChar)(((link & FB50_BLOCK) ? 0xfb50 : 0xfe70) + (link >> 8));
}

extern const uint16_t gArabicLinks[178];
extern const uint16_t gPresentationLinksFB[275];
extern const uint16_t gPresentationLinksFE[141];
extern const UChar gPresentationToLetterFB[176];
extern const UChar gPresentationToLetterFE[141];
extern const int32_t gShapingOffsets[2][256];
extern const uint32_t gShapingInfo[kShapingRows * 256];

}  // namespace shaping
U_NAMESPACE_END

#endif
