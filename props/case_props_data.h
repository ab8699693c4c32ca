// The compiled-in case data (UCaseData) and the layout of its tables.
//
// props/generated/case_props_data.cpp holds the tables; it is written by
// tools/gen_case_props from UnicodeData.txt, SpecialCasing.txt,
// CaseFolding.txt, PropList.txt, DerivedCoreProperties.txt and
// auxiliary/WordBreakProperty.txt of Unicode 5.1.0.
//
// What they map, and how. Every code point has one 16-bit properties word,
// stored in a UTrie (16-bit values, Latin-1 linear, initial value 0, default
// folding). 0x110000 words would be 2.2 MB; the trie takes 2272 index and
// 5652 data entries, 15864 bytes, because most 32-code-point blocks are
// empty or repeat. The word:
//   bits 0-1  case type: 0 none, 1 lower (Lowercase), 2 upper (Uppercase),
//             3 title (gc Lt)
//   bit 2     Case_Sensitive: the code point has a simple or full case
//             mapping or folding, or occurs in the result of one
//   bit 3     exception: bits 4-15 are an index into the exceptions array
//   bits 4-5  (no exception) dot type: 0x10 Soft_Dotted, 0x20 above
//             (ccc 230), 0x30 other accent (ccc neither 0 nor 230)
//   bits 6-15 (no exception) signed delta to the simple mapping: lower for
//             upper and title letters, upper and title for lower ones;
//             -512..511
//   bit 6     (no exception, type 0) case-ignorable: gc Mn, Me, Cf, Lm, Sk
//             or Word_Break MidLetter or MidNumLet (the 5.1 definition
//             counts the apostrophe, which 5.1 moved to MidNumLet)
// 4,781 code points have a nonzero word (3,401 cased, 2,110 case-sensitive).
// 265 of them do not fit the word (a mapping beyond the 10-bit delta, a
// folding that differs from the lowercase mapping, title differing from
// upper, string mappings, closure strings, or a rule below); they take
// exception entries, 1261 units in all.
//
// An exception entry is a word followed by slots and strings. Word bits 0-7
// tell which slots are present (0 lower, 1 fold, 2 upper, 3 title, 6 closure
// length, 7 full-mapping lengths), bit 8 that every slot is two units (high
// first; only when a mapping is supplementary), bits 12-13 the dot type (as
// in the word, shifted left by 8), bit 14 conditional special casing (the
// ten code points U+0049, U+004A, U+012E, U+00CC, U+00CD, U+0128, U+0130,
// U+0307, U+03A3, U+0069, whose full mappings are decided by fixed code),
// bit 15 conditional folding (U+0049 and U+0130, the Turkic T foldings).
// Slot n stands after the word at the count of present slots below n. Slot 7
// packs four 4-bit lengths (lower, fold, upper, title); its strings follow
// the slots in that order, then the closure string: the code points that are
// case-equivalent (same simple or full folding) beyond the entry's own simple
// mappings, such as U+212A KELVIN SIGN in the entry of 'k'.
//
// The unfold table reverses the full foldings to strings, for the closure
// of strings in case-insensitive sets: row 0 is a header (73 rows, row width
// 5, string width 3), each following row a folded string of 2 or 3 units,
// NUL-padded, then the code points that fold to it (at most 2). Rows are
// sorted by string so that a lookup is a bisection: 370 units in all.
//
// Why: one trie read answers a simple mapping for all but 265 code points,
// and for those one more read of a fixed slot position (a 256-entry bit
// count table, no loop) does; the context rules of SpecialCasing need only
// the dot types and case types that the same word carries.
#ifndef ZYL_PROPS_CASE_PROPS_DATA_H
#define ZYL_PROPS_CASE_PROPS_DATA_H

#include "data/trie.h"
#include "zyl/case_properties.h"
#include "zyl/data.h"

/* Indexes of the data (ucase_props_indexes). */
enum {
    UCASE_IX_INDEX_TOP = 0,        /* number of indexes: 16 */
    UCASE_IX_LENGTH = 1,           /* bytes of indexes, trie, exceptions and unfold */
    UCASE_IX_TRIE_SIZE = 2,        /* bytes of the serialized trie */
    UCASE_IX_EXC_LENGTH = 3,       /* units of the exceptions array */
    UCASE_IX_UNFOLD_LENGTH = 4,    /* units of the unfold table */
    UCASE_IX_MAX_FULL_LENGTH = 15, /* longest full mapping in units */
    UCASE_IX_TOP = 16
};

/* Fields in this order; the built-in object has no data memory. */
struct UCaseData {
    UDataMemory *mem;
    const int32_t *indexes;
    const uint16_t *exceptions;
    const uint16_t *unfold;
    UTrie trie;
    uint8_t formatVersion[4];
};

extern const int32_t ucase_props_indexes[UCASE_IX_TOP];
extern const uint16_t ucase_props_trieIndex[]; /* index entries, then 16-bit data */
extern const uint16_t ucase_props_exceptions[];
extern const uint16_t ucase_props_unfold[];
extern const UCaseData ucase_props_singleton;
/*
 * u_tolower's own table, not part of the case data above: a second 16-bit
 * trie (BMP only, no folding) of simple lowercase deltas modulo 0x10000: the
 * lowercase of c is (c + value) & 0xffff, since BMP letters lowercase into
 * the BMP. So no code point needs an exception here (the widest delta,
 * U+A77D to U+1D79, is -35332), and lowercasing running text takes two reads
 * and an add, without the branch on the exception bit that mixed text
 * mispredicts (s and k carry exceptions for the closures with U+017F and
 * U+212A, most Greek letters for their variant forms). Its index is 2080
 * entries (the BMP and the lead surrogate code points), its data 1352
 * entries: 6.8 kB. Supplementary code points use the case data.
 */
extern const uint16_t ucase_props_lowerDeltaTrie[];

#endif /* ZYL_PROPS_CASE_PROPS_DATA_H */
