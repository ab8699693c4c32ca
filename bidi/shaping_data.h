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
// bits, 1,822 bytes in all.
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

extern const uint16_t gArabicLinks[178];
extern const uint16_t gPresentationLinksFB[275];
extern const uint16_t gPresentationLinksFE[141];
extern const UChar gPresentationToLetterFB[176];
extern const UChar gPresentationToLetterFE[141];

}  // namespace shaping
U_NAMESPACE_END

#endif
