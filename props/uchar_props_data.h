// The compiled-in core character property tables (UCD 5.1.0), written by
// tools/gen_props into props/generated/uchar_props_data.cpp.
//
// gPropsTrie maps every code point to a 16-bit props word: bits 4..0 the
// general category, bits 7..5 the numeric type (1 decimal, 2 digit, 3 numeric,
// and the internal encodings 4 fraction and 5 large number), bits 15..8 the
// numeric value field read by type (a value 0..255; a fraction
// (numerator << 3) | (denominator - 2), numerator 0 standing for -1; a large
// number (mantissa << 4) | (exponent - 2), mantissa 0 meaning 1 with
// exponent + 18). A flat array of 0x110000 words would be 2.2 MB; as a trie
// (2720 index + 11636 data entries, 16-bit, Latin-1 linear) it is 28.7 kB.
//
// The other properties are stored once per distinct combination: gPropsVectors
// holds 1297 vectors of 3 words (15.2 kB) and gPropsVectorsTrie maps each code
// point to the word offset of its vector (2720 + 15588 entries, 36.6 kB):
//   word 0: age major << 28 | minor << 24 | East_Asian_Width << 17 | block << 8 | script
//   word 1: one bit per binary property (bit 0 White_Space .. bit 30 Pattern_White_Space)
//   word 2: Line_Break << 20 | Sentence_Break << 15 | Word_Break << 10 |
//           Grapheme_Cluster_Break << 5 | Decomposition_Type
// Offset 0 (the trie's initial value) is the vector of unassigned code points
// outside any block (script Unknown); values outside 0..0x10FFFF do not read
// the array at all and answer with all-zero words.
//
// gPropsMaxValues are the largest values of each field (the enumeration limits
// minus one, not maxima over the data: 0xaab81 = script 129, block 171, East
// Asian width 5; 0x2373171 = line break 35, sentence break 14, word break 12,
// grapheme cluster break 11, decomposition type 17).
#ifndef ZYL_PROPS_UCHAR_PROPS_DATA_H
#define ZYL_PROPS_UCHAR_PROPS_DATA_H

#include "data/trie.h"

U_NAMESPACE_BEGIN

extern const uint16_t gPropsTrieArray[];
extern const UTrie gPropsTrie;
extern const uint16_t gPropsVectorsTrieArray[];
extern const UTrie gPropsVectorsTrie;
extern const uint32_t gPropsVectors[];
extern const int32_t gPropsVectorsLength;  // in words
extern const uint32_t gPropsMaxValues[3];
// Below U+D800 only: script | Line_Break << 8, the same values as the vectors
// (0 from U+D800 on), so that the two most asked-for vector fields take two
// reads instead of three (2368 + a few thousand entries).
extern const uint16_t gScriptLineBreakTrieArray[];
extern const UTrie gScriptLineBreakTrie;

U_NAMESPACE_END

#endif
