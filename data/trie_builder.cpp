// zyl: building code point tries (set values, set ranges, compact, fold,
// serialize).
//
// The builder keeps one index entry per 32 code points over all of
// U+0000..U+10FFFF and a data array of 32-bit values. Serialization compacts
// the data once without overlap (so that equal index blocks of supplementary
// code points become recognisable), folds the supplementary index blocks
// behind the BMP index, and compacts again with block ends overlapping at a
// granularity of 4 entries. The table generators depend on this exact order:
// the sizes of the compiled-in tables are what it produces.
#include "data/trie.h"

#include "foundation/memory.h"

namespace {

inline int32_t absValue(int32_t x) {
    return x < 0 ? -x : x;
}

/* Appends a 32-entry block to the data array; -1 when it is full. */
int32_t allocDataBlock(UTrieBuilder *trie) {
    int32_t newBlock = trie->dataLength;
    int32_t newTop = newBlock + UTRIE_DATA_BLOCK_LENGTH;
    if (newTop > trie->dataCapacity) {
        return -1;
    }
    trie->dataLength = newTop;
    return newBlock;
}

/*
 * Returns the private data block of c, making it on first need as a copy of
 * the block its index entry refers to (the initial-value block or a block
 * shared by a range); -1 when the data array is full.
 */
int32_t getDataBlock(UTrieBuilder *trie, UChar32 c) {
    c >>= UTRIE_SHIFT;
    int32_t indexValue = trie->index[c];
    if (indexValue > 0) {
        return indexValue;
    }
    int32_t newBlock = allocDataBlock(trie);
    if (newBlock < 0) {
        return -1;
    }
    trie->index[c] = newBlock;
    uprv_memcpy(trie->data + newBlock, trie->data - indexValue, 4 * UTRIE_DATA_BLOCK_LENGTH);
    return newBlock;
}

/* Sets block[start..limit) to value; without overwrite only entries that still
 * hold initialValue. */
void fillBlock(uint32_t *block, int32_t start, int32_t limit, uint32_t value, uint32_t initialValue,
               bool overwrite) {
    uint32_t *pLimit = block + limit;
    block += start;
    if (overwrite) {
        while (block < pLimit) {
            *block++ = value;
        }
    } else {
        for (; block < pLimit; ++block) {
            if (*block == initialValue) {
                *block = value;
            }
        }
    }
}

bool equalBlocks(const uint32_t *s, const uint32_t *t, int32_t length) {
    while (length > 0 && *s == *t) {
        ++s;
        ++t;
        --length;
    }
    return length == 0;
}

/* Marks in the work map which data blocks an index entry refers to (0: used,
 * -1: unused); the initial-value block is always used. */
void findUnusedBlocks(UTrieBuilder *trie) {
    uprv_memset(trie->map, 0xff, sizeof(trie->map));
    for (int32_t i = 0; i < trie->indexLength; ++i) {
        trie->map[absValue(trie->index[i]) >> UTRIE_SHIFT] = 0;
    }
    trie->map[0] = 0;
}

/* The first block in data[0..dataLength) at a multiple of step equal to the
 * block at otherBlock, or -1. */
int32_t findSameDataBlock(const uint32_t *data, int32_t dataLength, int32_t otherBlock,
                          int32_t step) {
    dataLength -= UTRIE_DATA_BLOCK_LENGTH;
    for (int32_t block = 0; block <= dataLength; block += step) {
        if (equalBlocks(data + block, data + otherBlock, UTRIE_DATA_BLOCK_LENGTH)) {
            return block;
        }
    }
    return -1;
}

/*
 * Merges equal data blocks, drops unused ones and (with overlap) lets a block
 * start inside the end of the previous one; then rewrites the index.
 */
void compact(UTrieBuilder *trie, bool overlap) {
    findUnusedBlocks(trie);

    /* The Latin-1 blocks of a linear trie stay where they are, in order. */
    int32_t overlapStart =
        trie->isLatin1Linear ? UTRIE_DATA_BLOCK_LENGTH + 256 : UTRIE_DATA_BLOCK_LENGTH;
    int32_t newStart = UTRIE_DATA_BLOCK_LENGTH;
    for (int32_t start = newStart; start < trie->dataLength;) {
        /* start: the current block; newStart: the end of the compacted data */
        if (trie->map[start >> UTRIE_SHIFT] < 0) {
            start += UTRIE_DATA_BLOCK_LENGTH; /* unused: drop it */
            continue;
        }
        int32_t i;
        if (start >= overlapStart &&
            (i = findSameDataBlock(trie->data, newStart, start,
                                   overlap ? UTRIE_DATA_GRANULARITY : UTRIE_DATA_BLOCK_LENGTH)) >=
                0) {
            trie->map[start >> UTRIE_SHIFT] = i; /* an identical block exists */
            start += UTRIE_DATA_BLOCK_LENGTH;
            continue;
        }
        /* the largest overlap of this block's start with the end of the
         * compacted data, in steps of the granularity */
        i = 0;
        if (overlap && start >= overlapStart) {
            for (i = UTRIE_DATA_BLOCK_LENGTH - UTRIE_DATA_GRANULARITY;
                 i > 0 && !equalBlocks(trie->data + (newStart - i), trie->data + start, i);
                 i -= UTRIE_DATA_GRANULARITY) {
            }
        }
        if (i > 0) {
            trie->map[start >> UTRIE_SHIFT] = newStart - i;
            start += i;
            for (i = UTRIE_DATA_BLOCK_LENGTH - i; i > 0; --i) {
                trie->data[newStart++] = trie->data[start++];
            }
        } else if (newStart < start) {
            trie->map[start >> UTRIE_SHIFT] = newStart;
            for (i = UTRIE_DATA_BLOCK_LENGTH; i > 0; --i) {
                trie->data[newStart++] = trie->data[start++];
            }
        } else {
            /* no gap before this block: it stays */
            trie->map[start >> UTRIE_SHIFT] = start;
            newStart += UTRIE_DATA_BLOCK_LENGTH;
            start = newStart;
        }
    }
    for (int32_t i = 0; i < trie->indexLength; ++i) {
        trie->index[i] = trie->map[absValue(trie->index[i]) >> UTRIE_SHIFT];
    }
    trie->dataLength = newStart;
}

/* The default folding: the offset when any of the 1024 code points from start
 * has a value other than the initial value, else 0. */
uint32_t U_CALLCONV defaultGetFoldedValue(UTrieBuilder *trie, UChar32 start, int32_t offset) {
    uint32_t initialValue = trie->data[0];
    UChar32 limit = start + 0x400;
    while (start < limit) {
        UBool inBlockZero;
        uint32_t value = utrie_get32(trie, start, &inBlockZero);
        if (inBlockZero) {
            start += UTRIE_DATA_BLOCK_LENGTH;
        } else if (value != initialValue) {
            return (uint32_t)offset;
        } else {
            ++start;
        }
    }
    return 0;
}

/* The position of the folded index block (2048..indexLength, in steps of 32)
 * equal to the 32 entries at otherBlock, or indexLength. */
int32_t findSameIndexBlock(const int32_t *index, int32_t indexLength, int32_t otherBlock) {
    for (int32_t block = UTRIE_BMP_INDEX_LENGTH; block < indexLength;
         block += UTRIE_SURROGATE_BLOCK_COUNT) {
        int32_t i = 0;
        while (i < UTRIE_SURROGATE_BLOCK_COUNT && index[block + i] == index[otherBlock + i]) {
            ++i;
        }
        if (i == UTRIE_SURROGATE_BLOCK_COUNT) {
            return block;
        }
    }
    return indexLength;
}

/*
 * Folds the index blocks of supplementary code points behind the BMP index:
 * the lead surrogate code units get leadUnitValue, or for lead units with
 * supplementary data the folded value naming their index block. Equal index
 * blocks are stored once. The index then reads: BMP (2048), the lead surrogate
 * code points (32), the folded blocks.
 */
void fold(UTrieBuilder *trie, UTrieBuilderGetFoldedValue *getFoldedValue, UErrorCode *pErrorCode) {
    int32_t *index = trie->index;
    int32_t leadIndexes[UTRIE_SURROGATE_BLOCK_COUNT];
    uprv_memcpy(leadIndexes, index + (0xd800 >> UTRIE_SHIFT), sizeof(leadIndexes));

    /* the lead surrogate code units all get leadUnitValue by default */
    int32_t block;
    if (trie->leadUnitValue == trie->data[0]) {
        block = 0;
    } else {
        block = allocDataBlock(trie);
        if (block < 0) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        fillBlock(trie->data + block, 0, UTRIE_DATA_BLOCK_LENGTH, trie->leadUnitValue,
                  trie->data[0], true);
        block = -block; /* shared */
    }
    for (int32_t i = 0xd800 >> UTRIE_SHIFT; i < (0xdc00 >> UTRIE_SHIFT); ++i) {
        index[i] = block;
    }

    /* Fold into the area right after the BMP index. The original entries of
     * U+10000.. start at the same place (2048), but the folded area never
     * grows past the range being looked at, so nothing unread is overwritten. */
    int32_t indexLength = UTRIE_BMP_INDEX_LENGTH;
    for (UChar32 c = 0x10000; c < 0x110000;) {
        if (index[c >> UTRIE_SHIFT] == 0) {
            c += UTRIE_DATA_BLOCK_LENGTH;
            continue;
        }
        c &= ~0x3ff; /* the whole range of this lead surrogate */
        block = findSameIndexBlock(index, indexLength, c >> UTRIE_SHIFT);
        uint32_t value = getFoldedValue(trie, c, block + UTRIE_SURROGATE_BLOCK_COUNT);
        UChar32 lead = (c >> 10) + 0xd7c0;
        if (value != utrie_get32(trie, lead, nullptr)) {
            if (!utrie_set32(trie, lead, value)) {
                *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
                return;
            }
            if (block == indexLength) {
                uprv_memmove(index + indexLength, index + (c >> UTRIE_SHIFT),
                             4 * UTRIE_SURROGATE_BLOCK_COUNT);
                indexLength += UTRIE_SURROGATE_BLOCK_COUNT;
            }
        }
        c += 0x400;
    }

    /* More folded blocks than fit would need folding offsets of more than
     * 15 bits. */
    if (indexLength >= UTRIE_MAX_INDEX_LENGTH) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    /* insert the lead surrogate code point entries between the BMP index and
     * the folded blocks */
    uprv_memmove(index + UTRIE_BMP_INDEX_LENGTH + UTRIE_SURROGATE_BLOCK_COUNT,
                 index + UTRIE_BMP_INDEX_LENGTH, 4 * (indexLength - UTRIE_BMP_INDEX_LENGTH));
    uprv_memcpy(index + UTRIE_BMP_INDEX_LENGTH, leadIndexes, sizeof(leadIndexes));
    trie->indexLength = indexLength + UTRIE_SURROGATE_BLOCK_COUNT;
}

void writeUnit16(uint8_t *&p, uint16_t v) {
    uprv_memcpy(p, &v, 2);
    p += 2;
}

void writeUnit32(uint8_t *&p, uint32_t v) {
    uprv_memcpy(p, &v, 4);
    p += 4;
}

}  // namespace

U_CAPI UTrieBuilder *U_EXPORT2 utrie_open(UTrieBuilder *fillIn, uint32_t *aliasData,
                                          int32_t maxDataLength, uint32_t initialValue,
                                          uint32_t leadUnitValue, UBool latin1Linear) {
    if (maxDataLength < UTRIE_DATA_BLOCK_LENGTH || (latin1Linear && maxDataLength < 1024)) {
        return nullptr;
    }
    UTrieBuilder *trie;
    if (fillIn != nullptr) {
        trie = fillIn;
    } else {
        trie = static_cast<UTrieBuilder *>(uprv_malloc(sizeof(UTrieBuilder)));
        if (trie == nullptr) {
            return nullptr;
        }
    }
    uprv_memset(trie, 0, sizeof(UTrieBuilder));
    trie->isAllocated = (UBool)(fillIn == nullptr);
    if (aliasData != nullptr) {
        trie->data = aliasData;
        trie->isDataAllocated = false;
    } else {
        trie->data = static_cast<uint32_t *>(uprv_malloc((size_t)maxDataLength * 4));
        if (trie->data == nullptr) {
            if (trie->isAllocated) {
                uprv_free(trie);
            }
            return nullptr;
        }
        trie->isDataAllocated = true;
    }

    /* the initial-value block, and with latin1Linear the Latin-1 blocks right
     * after it (index entries 0..7 -> 32, 64, ..., 256) */
    int32_t j = UTRIE_DATA_BLOCK_LENGTH;
    if (latin1Linear) {
        for (int32_t i = 0; i < (256 >> UTRIE_SHIFT); ++i) {
            trie->index[i] = j;
            j += UTRIE_DATA_BLOCK_LENGTH;
        }
    }
    trie->dataLength = j;
    while (j > 0) {
        trie->data[--j] = initialValue;
    }
    trie->leadUnitValue = leadUnitValue;
    trie->indexLength = UTRIE_MAX_INDEX_LENGTH;
    /* The compaction map has one entry per block of the largest data a trie
     * can need; more capacity would only let orphaned range blocks pile up
     * past the map. */
    trie->dataCapacity = maxDataLength < UTRIE_MAX_BUILD_TIME_DATA_LENGTH
                             ? maxDataLength
                             : UTRIE_MAX_BUILD_TIME_DATA_LENGTH;
    trie->isLatin1Linear = latin1Linear;
    trie->isCompacted = false;
    return trie;
}

U_CAPI UTrieBuilder *U_EXPORT2 utrie_clone(UTrieBuilder *fillIn, const UTrieBuilder *other,
                                           uint32_t *aliasData, int32_t aliasDataCapacity) {
    if (other == nullptr || other->data == nullptr || other->isCompacted) {
        return nullptr;
    }
    bool isDataAllocated;
    if (aliasData != nullptr && aliasDataCapacity >= other->dataCapacity) {
        isDataAllocated = false;
    } else {
        aliasDataCapacity = other->dataCapacity;
        aliasData = static_cast<uint32_t *>(uprv_malloc((size_t)other->dataCapacity * 4));
        if (aliasData == nullptr) {
            return nullptr;
        }
        isDataAllocated = true;
    }
    UTrieBuilder *trie = utrie_open(fillIn, aliasData, aliasDataCapacity, other->data[0],
                                    other->leadUnitValue, other->isLatin1Linear);
    if (trie == nullptr) {
        /* only our own copy is freed, never the caller's array */
        if (isDataAllocated) {
            uprv_free(aliasData);
        }
        return nullptr;
    }
    uprv_memcpy(trie->index, other->index, sizeof(trie->index));
    uprv_memcpy(trie->data, other->data, (size_t)other->dataLength * 4);
    trie->dataLength = other->dataLength;
    trie->isDataAllocated = (UBool)isDataAllocated;
    return trie;
}

U_CAPI void U_EXPORT2 utrie_close(UTrieBuilder *trie) {
    if (trie == nullptr) {
        return;
    }
    if (trie->isDataAllocated) {
        uprv_free(trie->data);
        trie->data = nullptr;
    }
    if (trie->isAllocated) {
        uprv_free(trie);
    }
}

U_CAPI uint32_t *U_EXPORT2 utrie_getData(UTrieBuilder *trie, int32_t *pLength) {
    if (trie == nullptr || pLength == nullptr) {
        return nullptr;
    }
    *pLength = trie->dataLength;
    return trie->data;
}

U_CAPI UBool U_EXPORT2 utrie_set32(UTrieBuilder *trie, UChar32 c, uint32_t value) {
    if (trie == nullptr || trie->isCompacted || (uint32_t)c > 0x10ffff) {
        return false;
    }
    int32_t block = getDataBlock(trie, c);
    if (block < 0) {
        return false;
    }
    trie->data[block + (c & UTRIE_MASK)] = value;
    return true;
}

U_CAPI uint32_t U_EXPORT2 utrie_get32(UTrieBuilder *trie, UChar32 c, UBool *pInBlockZero) {
    if (trie == nullptr || trie->isCompacted || (uint32_t)c > 0x10ffff) {
        if (pInBlockZero != nullptr) {
            *pInBlockZero = true;
        }
        return 0;
    }
    int32_t block = trie->index[c >> UTRIE_SHIFT];
    if (pInBlockZero != nullptr) {
        *pInBlockZero = (UBool)(block == 0);
    }
    return trie->data[absValue(block) + (c & UTRIE_MASK)];
}

U_CAPI UBool U_EXPORT2 utrie_setRange32(UTrieBuilder *trie, UChar32 start, UChar32 limit,
                                        uint32_t value, UBool overwrite) {
    if (trie == nullptr || trie->isCompacted || (uint32_t)start > 0x10ffff ||
        (uint32_t)limit > 0x110000 || start > limit) {
        return false;
    }
    if (start == limit) {
        return true;
    }
    uint32_t initialValue = trie->data[0];
    if (start & UTRIE_MASK) {
        /* a partial first block */
        int32_t block = getDataBlock(trie, start);
        if (block < 0) {
            return false;
        }
        UChar32 nextStart = (start + UTRIE_DATA_BLOCK_LENGTH) & ~UTRIE_MASK;
        if (nextStart <= limit) {
            fillBlock(trie->data + block, start & UTRIE_MASK, UTRIE_DATA_BLOCK_LENGTH, value,
                      initialValue, overwrite);
            start = nextStart;
        } else {
            fillBlock(trie->data + block, start & UTRIE_MASK, limit & UTRIE_MASK, value,
                      initialValue, overwrite);
            return true;
        }
    }
    int32_t rest = limit & UTRIE_MASK; /* positions in a partial last block */
    limit &= ~UTRIE_MASK;

    /* Whole blocks: fill private blocks; point the others at one shared block
     * filled with value (the initial-value block itself for the initial value). */
    int32_t repeatBlock = value == initialValue ? 0 : -1;
    for (; start < limit; start += UTRIE_DATA_BLOCK_LENGTH) {
        int32_t block = trie->index[start >> UTRIE_SHIFT];
        if (block > 0) {
            fillBlock(trie->data + block, 0, UTRIE_DATA_BLOCK_LENGTH, value, initialValue,
                      overwrite);
        } else if (trie->data[-block] != value && (block == 0 || overwrite)) {
            if (repeatBlock >= 0) {
                trie->index[start >> UTRIE_SHIFT] = -repeatBlock;
            } else {
                repeatBlock = getDataBlock(trie, start);
                if (repeatBlock < 0) {
                    return false;
                }
                trie->index[start >> UTRIE_SHIFT] = -repeatBlock; /* shared */
                fillBlock(trie->data + repeatBlock, 0, UTRIE_DATA_BLOCK_LENGTH, value, initialValue,
                          true);
            }
        }
    }
    if (rest > 0) {
        int32_t block = getDataBlock(trie, start);
        if (block < 0) {
            return false;
        }
        fillBlock(trie->data + block, 0, rest, value, initialValue, overwrite);
    }
    return true;
}

U_CAPI int32_t U_EXPORT2 utrie_serialize(UTrieBuilder *trie, void *dt, int32_t capacity,
                                         UTrieBuilderGetFoldedValue *getFoldedValue,
                                         UBool reduceTo16Bits, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (trie == nullptr || capacity < 0 || (capacity > 0 && dt == nullptr)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (getFoldedValue == nullptr) {
        getFoldedValue = defaultGetFoldedValue;
    }
    if (!trie->isCompacted) {
        compact(trie, false); /* without overlap: equal index blocks fold better */
        fold(trie, getFoldedValue, pErrorCode);
        if (U_SUCCESS(*pErrorCode)) {
            compact(trie, true);
        }
        trie->isCompacted = true;
        if (U_FAILURE(*pErrorCode)) {
            /* A half-folded trie must not be written by a later call:
             * dataLength 0 (never that of a compacted trie) marks it. */
            trie->dataLength = 0;
            return 0;
        }
    } else if (trie->dataLength == 0) {
        *pErrorCode = U_INVALID_STATE_ERROR;
        return 0;
    }

    if ((reduceTo16Bits ? trie->dataLength + trie->indexLength : trie->dataLength) >=
        UTRIE_MAX_DATA_LENGTH) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
    }
    int32_t length =
        UTRIE_HEADER_LENGTH + 2 * trie->indexLength + (reduceTo16Bits ? 2 : 4) * trie->dataLength;
    if (length > capacity) {
        return length; /* preflighting */
    }

    uint8_t *p = static_cast<uint8_t *>(dt);
    uint32_t options = UTRIE_SHIFT | (UTRIE_INDEX_SHIFT << UTRIE_OPTIONS_INDEX_SHIFT);
    if (!reduceTo16Bits) {
        options |= UTRIE_OPTIONS_DATA_IS_32_BIT;
    }
    if (trie->isLatin1Linear) {
        options |= UTRIE_OPTIONS_LATIN1_IS_LINEAR;
    }
    writeUnit32(p, UTRIE_SIGNATURE);
    writeUnit32(p, options);
    writeUnit32(p, (uint32_t)trie->indexLength);
    writeUnit32(p, (uint32_t)trie->dataLength);
    if (reduceTo16Bits) {
        /* index entries include indexLength: they index the combined array */
        for (int32_t i = 0; i < trie->indexLength; ++i) {
            writeUnit16(p, (uint16_t)((trie->index[i] + trie->indexLength) >> UTRIE_INDEX_SHIFT));
        }
        for (int32_t i = 0; i < trie->dataLength; ++i) {
            writeUnit16(p, (uint16_t)trie->data[i]);
        }
    } else {
        for (int32_t i = 0; i < trie->indexLength; ++i) {
            writeUnit16(p, (uint16_t)(trie->index[i] >> UTRIE_INDEX_SHIFT));
        }
        uprv_memcpy(p, trie->data, (size_t)trie->dataLength * 4);
    }
    return length;
}
