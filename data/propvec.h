// zyl: property vectors.
//
// A build-time structure for per-code-point property bit fields: a sorted list
// of rows, each a code point range [start, limit) with valueColumns 32-bit
// words of values. Setting bits on a range splits at most the first and the
// last row it touches. upvec_compact then sorts the rows by their values,
// keeps each distinct value vector once, and reports every range with the
// word offset of its vector, for example into a trie (upvec_compactToTrieHandler).
// The character properties are built this way: 1297 distinct vectors of 3
// words, and a trie over their offsets.
//
// The array pv: pv[UPVEC_COLUMNS] = valueColumns + 2, pv[UPVEC_MAXROWS],
// pv[UPVEC_ROWS], pv[UPVEC_PREV_ROW] (the last row found, a search hint), then
// the rows of pv[UPVEC_COLUMNS] words: start, limit, the value columns.
#ifndef ZYL_DATA_PROPVEC_H
#define ZYL_DATA_PROPVEC_H

#include "data/trie.h"

#define upvec_open upvec_open_4_1
#define upvec_close upvec_close_4_1
#define upvec_setValue upvec_setValue_4_1
#define upvec_getValue upvec_getValue_4_1
#define upvec_getRow upvec_getRow_4_1
#define upvec_compact upvec_compact_4_1
#define upvec_compactToTrieHandler upvec_compactToTrieHandler_4_1

/* Header words of a property vectors array. */
#define UPVEC_COLUMNS 0
#define UPVEC_MAXROWS 1
#define UPVEC_ROWS 2
#define UPVEC_PREV_ROW 3
#define UPVEC_HEADER_LENGTH 4

/* The limit of the code point range covered by the rows. */
#define UPVEC_MAX_CP 0x110000

/*
 * Opens property vectors with valueColumns value words per row and room for
 * maxRows rows, holding one row [0, 0x110000) with all values 0. Null for a
 * non-positive argument or when allocation fails.
 */
U_CAPI uint32_t *U_EXPORT2 upvec_open(int32_t valueColumns, int32_t maxRows);

U_CAPI void U_EXPORT2 upvec_close(uint32_t *pv);

/*
 * For every code point of [start, limit), replaces the bits in mask of value
 * column column with value & mask. U_ILLEGAL_ARGUMENT_ERROR for bad arguments,
 * U_INDEX_OUTOFBOUNDS_ERROR when a row split needs more than maxRows rows
 * (nothing changes then).
 */
U_CAPI UBool U_EXPORT2 upvec_setValue(uint32_t *pv, UChar32 start, UChar32 limit, int32_t column,
                                      uint32_t value, uint32_t mask, UErrorCode *pErrorCode);

/* The value column column of code point c; 0 for a null pv, c outside
 * 0..0x10FFFF or a column outside 0..valueColumns-1. */
U_CAPI uint32_t U_EXPORT2 upvec_getValue(uint32_t *pv, UChar32 c, int32_t column);

/* The value columns of row rowIndex and (when the pointers are not null) its
 * range; null for a null pv or rowIndex outside 0..rows-1. */
U_CAPI uint32_t *U_EXPORT2 upvec_getRow(uint32_t *pv, int32_t rowIndex, UChar32 *pRangeStart,
                                        UChar32 *pRangeLimit);

/*
 * Receives one range of the compacted vectors: [start, limit) has the value
 * vector at word offset rowIndex of the compacted array, row points at it,
 * columns is valueColumns. Failure is reported through pErrorCode.
 */
typedef void U_CALLCONV UPVecCompactHandler(void *context, UChar32 start, UChar32 limit,
                                            int32_t rowIndex, uint32_t *row, int32_t columns,
                                            UErrorCode *pErrorCode);

/*
 * Sorts the rows by value vector, writes the distinct vectors to the start of
 * pv (overwriting the header) and calls handler for every row in sorted
 * order; returns the number of words of distinct vectors. Afterwards pv holds
 * only the vectors. U_ILLEGAL_ARGUMENT_ERROR for a null pv or handler.
 */
U_CAPI int32_t U_EXPORT2 upvec_compact(uint32_t *pv, UPVecCompactHandler *handler, void *context,
                                       UErrorCode *pErrorCode);

/* A handler for upvec_compact: context is a UTrieBuilder; sets [start, limit)
 * to rowIndex without overwriting. U_BUFFER_OVERFLOW_ERROR when the trie's
 * data array is full. */
U_CAPI void U_CALLCONV U_EXPORT2 upvec_compactToTrieHandler(void *context, UChar32 start,
                                                            UChar32 limit, int32_t rowIndex,
                                                            uint32_t *row, int32_t columns,
                                                            UErrorCode *pErrorCode);

#endif /* ZYL_DATA_PROPVEC_H */
