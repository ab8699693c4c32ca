// The compiled-in bidi and joining property tables (UCD 5.1.0), written by
// tools/gen_props into props/generated/bidi_props_data.cpp.
//
// gBidiTrie maps every code point to a 16-bit word: bits 4..0 Bidi_Class
// (with the defaults of unassigned code points: R in the Hebrew ranges, AL in
// the Arabic ones, BN for noncharacters), bits 7..5 Joining_Type, bit 10
// Join_Control, bit 11 Bidi_Control, bit 12 Bidi_Mirrored, bits 15..13 the
// signed distance -3..3 to the mirroring glyph, or -4 when the glyph is in
// gBidiMirrors. 2368 index + 5972 data entries (16.7 kB).
//
// Only 26 of the 362 mirroring pairs' members are more than 3 apart; they
// stand in gBidiMirrors sorted by code point, each entry the code point in
// bits 20..0 and the index of its partner's entry in bits 31..21.
//
// Joining_Group has 55 values but only Arabic and Syriac letters carry one,
// so gBidiJoiningGroups is one byte per code point of U+0622..U+0781 (352
// bytes, the length rounded up to a multiple of 4) instead of a trie column.
//
// gBidiIndexes: [0] 16, [1] total bytes, [2] trie bytes, [3] mirror entries (26),
// [4] first and [5] limit of the joining-group array (0x622, 0x782), [15] the
// maxima: bits 4..0 Bidi_Class (18), 7..5 Joining_Type (5), 23..16 Joining_Group (54).
#ifndef ZYL_PROPS_BIDI_PROPS_DATA_H
#define ZYL_PROPS_BIDI_PROPS_DATA_H

#include "data/trie.h"

U_NAMESPACE_BEGIN

extern const int32_t gBidiIndexes[16];
extern const uint16_t gBidiTrieArray[];
extern const UTrie gBidiTrie;
extern const uint32_t gBidiMirrors[];
extern const uint8_t gBidiJoiningGroups[];

U_NAMESPACE_END

#endif
