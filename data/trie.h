// zyl: the code point trie.
//
// A UTrie maps every code point (and every UTF-16 lead surrogate code unit)
// to a 16-bit or 32-bit value through two array reads: an index entry chosen
// by the high bits of the code point names a 32-entry data block, and the low
// 5 bits pick the entry in it. Equal blocks are stored once and block ends
// overlap, so a table over all 0x110000 code points usually takes 10-30 kB.
//
// Supplementary code points are "folded": the value stored for their lead
// surrogate code unit yields (through getFoldingOffset) the position of a
// 32-entry index block for the 1024 code points of that lead unit; a lead
// unit whose offset is 0 stands for 1024 code points with the initial value.
//
// Serialized form (native byte order): a 16-byte header (signature "Trie",
// options, indexLength, dataLength), indexLength uint16 index entries, then
// dataLength uint16 or uint32 data entries. In a 16-bit trie the index and
// the data are one uint16 array, and every index entry already includes
// indexLength.
//
// This header also declares the builder (UTrieBuilder) used by our table
// generators and by the break-rule compiler.
#ifndef ZYL_DATA_TRIE_H
#define ZYL_DATA_TRIE_H

#include "zyl/status.h"

#ifndef U_CALLCONV
#define U_CALLCONV
#endif

#define utrie_unserialize utrie_unserialize_4_1
#define utrie_unserializeDummy utrie_unserializeDummy_4_1
#define utrie_defaultGetFoldingOffset utrie_defaultGetFoldingOffset_4_1
#define utrie_enum utrie_enum_4_1
#define utrie_open utrie_open_4_1
#define utrie_clone utrie_clone_4_1
#define utrie_close utrie_close_4_1
#define utrie_getData utrie_getData_4_1
#define utrie_set32 utrie_set32_4_1
#define utrie_get32 utrie_get32_4_1
#define utrie_setRange32 utrie_setRange32_4_1
#define utrie_serialize utrie_serialize_4_1

/* ---- Shape constants -------------------------------------------------- */

/* Code point bits below the block index: data blocks hold 32 entries. */
#define UTRIE_SHIFT 5
#define UTRIE_DATA_BLOCK_LENGTH (1 << UTRIE_SHIFT)
#define UTRIE_MASK (UTRIE_DATA_BLOCK_LENGTH - 1)

/* Index entries are block offsets divided by 4: blocks start at multiples of 4. */
#define UTRIE_INDEX_SHIFT 2
#define UTRIE_DATA_GRANULARITY (1 << UTRIE_INDEX_SHIFT)

/* Index entries for U+0000..U+FFFF (entries 1728..1759 serve lead surrogate
 * code units). */
#define UTRIE_BMP_INDEX_LENGTH (0x10000 >> UTRIE_SHIFT)

/* Index entries for the 1024 code points of one lead surrogate. */
#define UTRIE_SURROGATE_BLOCK_COUNT (1 << (10 - UTRIE_SHIFT))

/* Added to c >> 5 for lead surrogate code points U+D800..U+DBFF, so that they
 * use index entries 2048..2079 and not those of the lead code units. */
#define UTRIE_LEAD_INDEX_DISP (0x2800 >> UTRIE_SHIFT)

/* Index entries of an unfolded trie, one per block of all code points. */
#define UTRIE_MAX_INDEX_LENGTH (0x110000 >> UTRIE_SHIFT)

/* Largest data length reachable by a 16-bit index entry shifted left by 2. */
#define UTRIE_MAX_DATA_LENGTH (0x10000 << UTRIE_INDEX_SHIFT)

/* Largest data length a builder can fill: every block, the initial-value
 * block and the 1024 lead surrogate code units. */
#define UTRIE_MAX_BUILD_TIME_DATA_LENGTH (0x110000 + UTRIE_DATA_BLOCK_LENGTH + 0x400)

/* Serialized header. */
#define UTRIE_SIGNATURE 0x54726965u /* "Trie" */
#define UTRIE_HEADER_LENGTH 16
#define UTRIE_OPTIONS_SHIFT_MASK 0xf
#define UTRIE_OPTIONS_INDEX_SHIFT 4
#define UTRIE_OPTIONS_DATA_IS_32_BIT 0x100
#define UTRIE_OPTIONS_LATIN1_IS_LINEAR 0x200

/* ---- Runtime trie ----------------------------------------------------- */

/* Turns the value of a lead surrogate code unit into the index offset of the
 * 32 index entries of its supplementary code points; <= 0 means none. */
typedef int32_t U_CALLCONV UTrieGetFoldingOffset(uint32_t data);

/* A read-only view of a serialized trie; the memory stays the caller's. */
typedef struct UTrie {
    const uint16_t *index;                   /* index entries; 16-bit data follows them */
    const uint32_t *data32;                  /* 32-bit data, or null for 16-bit data */
    UTrieGetFoldingOffset *getFoldingOffset; /* lead unit value -> index offset */
    int32_t indexLength;
    int32_t dataLength;
    uint32_t initialValue;
    UBool isLatin1Linear; /* U+0000..U+00FF stand at data offsets 32..287 */
} UTrie;

/* Maps a raw trie value to the value that enumeration compares and reports. */
typedef uint32_t U_CALLCONV UTrieEnumValue(const void *context, uint32_t value);

/* Receives one run [start, limit) of equal (mapped) values; false stops. */
typedef UBool U_CALLCONV UTrieEnumRange(const void *context, UChar32 start, UChar32 limit,
                                        uint32_t value);

/*
 * Fills trie from serialized bytes and returns the number of bytes used, or -1
 * with U_INVALID_FORMAT_ERROR when the bytes are not a consistent trie: too
 * short, a wrong signature, shift or index shift, lengths that the bytes do
 * not cover, an index too short for the BMP and the lead surrogates, a data
 * array shorter than its initial-value block (or, with the Latin-1 linear
 * option, than the linear Latin-1 blocks), an index entry pointing past the
 * data, or a misaligned buffer. getFoldingOffset is set to the default;
 * trie is left unchanged on failure.
 */
U_CAPI int32_t U_EXPORT2 utrie_unserialize(UTrie *trie, const void *data, int32_t length,
                                           UErrorCode *pErrorCode);

/*
 * Builds, in the caller's buffer (no header), a trie in which every code point
 * has initialValue and every lead surrogate code unit has leadUnitValue.
 * Returns the byte size needed; a smaller length gives U_BUFFER_OVERFLOW_ERROR
 * with nothing written.
 */
U_CAPI int32_t U_EXPORT2 utrie_unserializeDummy(UTrie *trie, void *data, int32_t length,
                                                uint32_t initialValue, uint32_t leadUnitValue,
                                                UBool make16BitTrie, UErrorCode *pErrorCode);

/* The default folding: the lead unit's value is the offset itself. */
U_CAPI int32_t U_EXPORT2 utrie_defaultGetFoldingOffset(uint32_t data);

/*
 * Calls enumRange for each maximal run of code points U+0000..U+10FFFF whose
 * values, mapped by enumValue (null: identity), are equal, in ascending order,
 * until enumRange returns false.
 */
U_CAPI void U_EXPORT2 utrie_enum(const UTrie *trie, UTrieEnumValue *enumValue,
                                 UTrieEnumRange *enumRange, const void *context);

/* ---- Inline lookups --------------------------------------------------- *
 *
 * The 16-bit forms read the combined index+data array, the 32-bit forms
 * data32. A folding offset is used only when it leaves room for its 32 index
 * entries, so that no lookup in a trie accepted by utrie_unserialize can leave
 * its arrays, whatever getFoldingOffset returns.
 */

/* Value at data block index[i] for in-block position c & 31. */
#define UTRIE_GET_RAW_(trie, data, i, c) \
    ((data)[((int32_t)((trie)->index[(i)]) << UTRIE_INDEX_SHIFT) + ((c)&UTRIE_MASK)])

/* A BMP code unit c16 (lead surrogate code units use the lead-unit area). */
#define UTRIE_GET16_FROM_LEAD(trie, c16) \
    UTRIE_GET_RAW_(trie, (trie)->index, (c16) >> UTRIE_SHIFT, c16)
#define UTRIE_GET32_FROM_LEAD(trie, c16) \
    UTRIE_GET_RAW_(trie, (trie)->data32, (c16) >> UTRIE_SHIFT, c16)

/* A BMP code point c16 (lead surrogate code points use entries 2048..2079). */
#define UTRIE_BMP_INDEX_(c16) \
    (((c16) >> UTRIE_SHIFT) + (((c16)&0xfc00) == 0xd800 ? UTRIE_LEAD_INDEX_DISP : 0))
#define UTRIE_GET16_FROM_BMP(trie, c16) \
    UTRIE_GET_RAW_(trie, (trie)->index, UTRIE_BMP_INDEX_(c16), c16)
#define UTRIE_GET32_FROM_BMP(trie, c16) \
    UTRIE_GET_RAW_(trie, (trie)->data32, UTRIE_BMP_INDEX_(c16), c16)

/* With isLatin1Linear, U+0000..U+00FF (c) read directly after the initial-value block. */
#define UTRIE_GET16_LATIN1(trie, c) \
    ((trie)->index[(trie)->indexLength + UTRIE_DATA_BLOCK_LENGTH + (c)])
#define UTRIE_GET32_LATIN1(trie, c) ((trie)->data32[UTRIE_DATA_BLOCK_LENGTH + (c)])

/* Whether a folding offset names 32 index entries inside the index. */
#define UTRIE_FOLDING_OFFSET_OK_(trie, offset) \
    ((offset) > 0 && (offset) <= (trie)->indexLength - UTRIE_SURROGATE_BLOCK_COUNT)

/* The trail unit c2 (only its low 10 bits count) at a folding offset > 0. */
#define UTRIE_GET16_FROM_OFFSET_TRAIL(trie, offset, c2) \
    UTRIE_GET_RAW_(trie, (trie)->index, (offset) + (((c2)&0x3ff) >> UTRIE_SHIFT), c2)
#define UTRIE_GET32_FROM_OFFSET_TRAIL(trie, offset, c2) \
    UTRIE_GET_RAW_(trie, (trie)->data32, (offset) + (((c2)&0x3ff) >> UTRIE_SHIFT), c2)

#ifdef __cplusplus
/* Inline functions behind the macros; usable directly from C++. */

/* The value of a surrogate pair (lead unit c, trail unit c2). */
static inline uint16_t utrie_lookup16FromPair(const UTrie *trie, UChar c, UChar c2) {
    int32_t offset = trie->getFoldingOffset(UTRIE_GET16_FROM_LEAD(trie, c));
    return UTRIE_FOLDING_OFFSET_OK_(trie, offset) ? UTRIE_GET16_FROM_OFFSET_TRAIL(trie, offset, c2)
                                                  : (uint16_t)trie->initialValue;
}
static inline uint32_t utrie_lookup32FromPair(const UTrie *trie, UChar c, UChar c2) {
    int32_t offset = trie->getFoldingOffset(UTRIE_GET32_FROM_LEAD(trie, c));
    return UTRIE_FOLDING_OFFSET_OK_(trie, offset) ? UTRIE_GET32_FROM_OFFSET_TRAIL(trie, offset, c2)
                                                  : trie->initialValue;
}

/* The value of any code point; values outside 0..0x10FFFF get the initial value. */
static inline uint16_t utrie_lookup16(const UTrie *trie, UChar32 c) {
    if ((uint32_t)c <= 0xffff) {
        return UTRIE_GET16_FROM_BMP(trie, c);
    } else if ((uint32_t)c <= 0x10ffff) {
        return utrie_lookup16FromPair(trie, (UChar)((c >> 10) + 0xd7c0), (UChar)(c & 0x3ff));
    }
    return (uint16_t)trie->initialValue;
}
static inline uint32_t utrie_lookup32(const UTrie *trie, UChar32 c) {
    if ((uint32_t)c <= 0xffff) {
        return UTRIE_GET32_FROM_BMP(trie, c);
    } else if ((uint32_t)c <= 0x10ffff) {
        return utrie_lookup32FromPair(trie, (UChar)((c >> 10) + 0xd7c0), (UChar)(c & 0x3ff));
    }
    return trie->initialValue;
}
/*
 * utrie_lookup16 for a trie that folds by default (a lead unit's value is
 * the folding offset itself, as in the property tries our generators write),
 * read inline on every plane: no call through getFoldingOffset. The offset
 * is checked as above, so the lookup stays inside the arrays of any trie
 * that utrie_unserialize accepted. The first form takes the trie's array
 * (index and data), index length and initial value, so that a compiled-in
 * array is addressed directly.
 */
static inline uint16_t utrie_lookup16DefaultFoldingIn(const uint16_t *array, int32_t indexLength,
                                                      uint32_t initialValue, UChar32 c) {
    uint32_t u = (uint32_t)c;  // unsigned arithmetic: no sign extensions
    uint32_t i;
    if (u <= 0xffff) {
        i = UTRIE_BMP_INDEX_(u);
    } else if (u <= 0x10ffff) {
        // The lead unit (u >> 10) + 0xd7c0: its block index and position in the block.
        uint32_t leadBlock = (u >> (10 + UTRIE_SHIFT)) + (0xd7c0 >> UTRIE_SHIFT);
        uint32_t offset =
            array[((uint32_t)array[leadBlock] << UTRIE_INDEX_SHIFT) + ((u >> 10) & UTRIE_MASK)];
        // 0 < offset <= indexLength - 32, in one comparison
        if (offset - 1 >= (uint32_t)(indexLength - UTRIE_SURROGATE_BLOCK_COUNT)) {
            return (uint16_t)initialValue;
        }
        i = offset + ((u & 0x3ff) >> UTRIE_SHIFT);
    } else {
        return (uint16_t)initialValue;
    }
    return array[((uint32_t)array[i] << UTRIE_INDEX_SHIFT) + (u & UTRIE_MASK)];
}
static inline uint16_t utrie_lookup16DefaultFolding(const UTrie *trie, UChar32 c) {
    return utrie_lookup16DefaultFoldingIn(trie->index, trie->indexLength, trie->initialValue, c);
}
#endif

/* A surrogate pair: result = value of lead unit c and trail unit c2. */
#define UTRIE_GET16_FROM_PAIR(trie, c, c2, result) ((result) = utrie_lookup16FromPair(trie, c, c2))
#define UTRIE_GET32_FROM_PAIR(trie, c, c2, result) ((result) = utrie_lookup32FromPair(trie, c, c2))

/* Any code point c: result = its value. */
#define UTRIE_GET16(trie, c, result) ((result) = utrie_lookup16(trie, c))
#define UTRIE_GET32(trie, c, result) ((result) = utrie_lookup32(trie, c))

/*
 * Forward iteration over UTF-16 text: reads the code point at src (advancing
 * src), sets c (and c2 to the trail unit of a pair, else 0) and its value.
 * An unpaired surrogate gets the value of the code unit itself.
 */
#define UTRIE_NEXT_(trie, get_lead, get_pair, src, limit, c, c2, result)       \
    do {                                                                       \
        (c) = *(src)++;                                                        \
        if (((c)&0xfc00) != 0xd800) {                                          \
            (c2) = 0;                                                          \
            (result) = get_lead(trie, c);                                      \
        } else if ((src) != (limit) && (((c2) = *(src)) & 0xfc00) == 0xdc00) { \
            ++(src);                                                           \
            (result) = get_pair(trie, c, c2);                                  \
        } else {                                                               \
            (c2) = 0;                                                          \
            (result) = get_lead(trie, c);                                      \
        }                                                                      \
    } while (0)
#define UTRIE_NEXT16(trie, src, limit, c, c2, result) \
    UTRIE_NEXT_(trie, UTRIE_GET16_FROM_LEAD, utrie_lookup16FromPair, src, limit, c, c2, result)
#define UTRIE_NEXT32(trie, src, limit, c, c2, result) \
    UTRIE_NEXT_(trie, UTRIE_GET32_FROM_LEAD, utrie_lookup32FromPair, src, limit, c, c2, result)

/*
 * Backward iteration: reads the code point that ends at src (moving src back),
 * sets c to its first unit (a lead unit for a pair), c2 to the trail unit of a
 * pair (else 0) and its value.
 */
#define UTRIE_PREVIOUS_(trie, get_lead, get_pair, start, src, c, c2, result)                   \
    do {                                                                                       \
        (c) = *--(src);                                                                        \
        if (((c)&0xfc00) == 0xdc00 && (src) != (start) && ((*((src)-1)) & 0xfc00) == 0xd800) { \
            (c2) = (c);                                                                        \
            (c) = *--(src);                                                                    \
            (result) = get_pair(trie, c, c2);                                                  \
        } else {                                                                               \
            (c2) = 0;                                                                          \
            (result) = get_lead(trie, c);                                                      \
        }                                                                                      \
    } while (0)
#define UTRIE_PREVIOUS16(trie, start, src, c, c2, result) \
    UTRIE_PREVIOUS_(trie, UTRIE_GET16_FROM_LEAD, utrie_lookup16FromPair, start, src, c, c2, result)
#define UTRIE_PREVIOUS32(trie, start, src, c, c2, result) \
    UTRIE_PREVIOUS_(trie, UTRIE_GET32_FROM_LEAD, utrie_lookup32FromPair, start, src, c, c2, result)

/* ---- Builder ---------------------------------------------------------- */

/*
 * A trie under construction: one index entry per 32 code points and a data
 * array of 32-bit values. Index entry 0 is the initial-value block, > 0 the
 * offset of a private data block, < 0 minus the offset of a block shared by a
 * range operation. The first utrie_serialize compacts and folds it; then it
 * only serializes.
 */
typedef struct UTrieBuilder {
    int32_t index[UTRIE_MAX_INDEX_LENGTH];
    uint32_t *data;
    uint32_t leadUnitValue;
    int32_t indexLength;
    int32_t dataCapacity;
    int32_t dataLength;
    UBool isAllocated;
    UBool isDataAllocated;
    UBool isLatin1Linear;
    UBool isCompacted;
    int32_t map[UTRIE_MAX_BUILD_TIME_DATA_LENGTH >> UTRIE_SHIFT]; /* compaction work map */
} UTrieBuilder;

/* Older name of the builder record. */
typedef UTrieBuilder UNewTrie;

/*
 * Returns the value to store for the lead surrogate of the 1024 supplementary
 * code points from start, whose 32 index entries will stand at offset. It must
 * pair with the runtime getFoldingOffset that turns the value back into the
 * offset. The default returns offset when any of the code points has a value
 * other than the initial value, else 0.
 */
typedef uint32_t U_CALLCONV UTrieBuilderGetFoldedValue(UTrieBuilder *trie, UChar32 start,
                                                       int32_t offset);
typedef UTrieBuilderGetFoldedValue UNewTrieGetFoldedValue;

/*
 * Opens a builder whose data array holds up to maxDataLength values (aliasData
 * when not null, else allocated; a capacity beyond
 * UTRIE_MAX_BUILD_TIME_DATA_LENGTH is not used). fillIn, when not null, is the
 * record to use. Null when maxDataLength < 32, or < 1024 with latin1Linear, or
 * when allocation fails.
 */
U_CAPI UTrieBuilder *U_EXPORT2 utrie_open(UTrieBuilder *fillIn, uint32_t *aliasData,
                                          int32_t maxDataLength, uint32_t initialValue,
                                          uint32_t leadUnitValue, UBool latin1Linear);

/* Copies an open (not compacted) builder; null for a null or compacted other. */
U_CAPI UTrieBuilder *U_EXPORT2 utrie_clone(UTrieBuilder *fillIn, const UTrieBuilder *other,
                                           uint32_t *aliasData, int32_t aliasDataCapacity);

U_CAPI void U_EXPORT2 utrie_close(UTrieBuilder *trie);

/* The data array and its length; null when either argument is null. */
U_CAPI uint32_t *U_EXPORT2 utrie_getData(UTrieBuilder *trie, int32_t *pLength);

/* Sets the value of c; false for a compacted trie, c outside 0..0x10FFFF or a full data array. */
U_CAPI UBool U_EXPORT2 utrie_set32(UTrieBuilder *trie, UChar32 c, uint32_t value);

/* The value of c; *pInBlockZero tells whether c's block is the initial-value block. */
U_CAPI uint32_t U_EXPORT2 utrie_get32(UTrieBuilder *trie, UChar32 c, UBool *pInBlockZero);

/* Sets [start, limit) to value; without overwrite only entries still holding
 * the initial value change. */
U_CAPI UBool U_EXPORT2 utrie_setRange32(UTrieBuilder *trie, UChar32 start, UChar32 limit,
                                        uint32_t value, UBool overwrite);

/*
 * Compacts and folds the builder on the first call, then writes the serialized
 * trie (16-bit data when reduceTo16Bits) into data. Returns its byte length;
 * with a smaller capacity nothing is written (preflighting, no error).
 * U_INDEX_OUTOFBOUNDS_ERROR when the data is too long for the index entries.
 */
U_CAPI int32_t U_EXPORT2 utrie_serialize(UTrieBuilder *trie, void *data, int32_t capacity,
                                         UTrieBuilderGetFoldedValue *getFoldedValue,
                                         UBool reduceTo16Bits, UErrorCode *pErrorCode);

#endif /* ZYL_DATA_TRIE_H */
