// zyl: reading serialized code point tries and enumerating their value ranges.
//
// utrie_unserialize validates untrusted bytes completely enough that neither
// the inline lookups of zyl/trie.h nor utrie_enum can read outside the bytes
// it accepted: every index entry must name a 32-entry block inside the data,
// and the lookups and the enumeration use a folding offset only when its 32
// index entries lie inside the index.
#include "data/trie.h"

#include <string.h>

namespace {

bool isAligned(const void *p, size_t alignment) {
    return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0;
}

uint32_t readHeaderWord(const uint8_t *p) {
    uint32_t w;
    memcpy(&w, p, 4);
    return w;
}

inline uint32_t rawValue(const uint16_t *index, const uint32_t *data32, int32_t pos) {
    return data32 != nullptr ? data32[pos] : index[pos];
}

/* Enumeration state shared by the BMP and supplementary walks. */
struct EnumState {
    const uint16_t *index;
    const uint32_t *data32;
    UTrieEnumValue *enumValue;
    UTrieEnumRange *enumRange;
    const void *context;
    int32_t nullBlock;
    uint32_t initialValue; /* mapped */
    int32_t prevBlock;     /* last block known to be filled with prevValue, or -1 */
    UChar32 prev;          /* start of the current run */
    uint32_t prevValue;
};

inline uint32_t mapValue(const EnumState &s, uint32_t v) {
    return s.enumValue != nullptr ? s.enumValue(s.context, v) : v;
}

/* Continues the current run with a whole initial-value block; false: stop. */
bool enumNullRange(EnumState &s, UChar32 c) {
    if (s.prevValue != s.initialValue) {
        if (s.prev < c && !s.enumRange(s.context, s.prev, c, s.prevValue)) {
            return false;
        }
        s.prevBlock = s.nullBlock;
        s.prev = c;
        s.prevValue = s.initialValue;
    }
    return true;
}

/* Walks the 32 code points from c that use index entry i; false: stop. */
bool enumBlock(EnumState &s, int32_t i, UChar32 &c) {
    int32_t block = (int32_t)s.index[i] << UTRIE_INDEX_SHIFT;
    if (block == s.prevBlock) {
        /* the same block as before, and filled with prevValue */
        c += UTRIE_DATA_BLOCK_LENGTH;
    } else if (block == s.nullBlock) {
        if (!enumNullRange(s, c)) {
            return false;
        }
        c += UTRIE_DATA_BLOCK_LENGTH;
    } else {
        s.prevBlock = block;
        for (int32_t j = 0; j < UTRIE_DATA_BLOCK_LENGTH; ++j) {
            uint32_t value = mapValue(s, rawValue(s.index, s.data32, block + j));
            if (value != s.prevValue) {
                if (s.prev < c && !s.enumRange(s.context, s.prev, c, s.prevValue)) {
                    return false;
                }
                if (j > 0) {
                    s.prevBlock = -1; /* the block holds more than one value */
                }
                s.prev = c;
                s.prevValue = value;
            }
            ++c;
        }
    }
    return true;
}

}  // namespace

U_CAPI int32_t U_EXPORT2 utrie_defaultGetFoldingOffset(uint32_t data) {
    return (int32_t)data;
}

U_CAPI int32_t U_EXPORT2 utrie_unserialize(UTrie *trie, const void *data, int32_t length,
                                           UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return -1;
    }
    if (trie == nullptr || (data == nullptr && length != 0)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    if (length < UTRIE_HEADER_LENGTH) {
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return -1;
    }
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    uint32_t signature = readHeaderWord(bytes);
    uint32_t options = readHeaderWord(bytes + 4);
    int32_t indexLength = (int32_t)readHeaderWord(bytes + 8);
    int32_t dataLength = (int32_t)readHeaderWord(bytes + 12);
    bool is32Bit = (options & UTRIE_OPTIONS_DATA_IS_32_BIT) != 0;
    bool latin1Linear = (options & UTRIE_OPTIONS_LATIN1_IS_LINEAR) != 0;
    if (signature != UTRIE_SIGNATURE || (options & UTRIE_OPTIONS_SHIFT_MASK) != UTRIE_SHIFT ||
        ((options >> UTRIE_OPTIONS_INDEX_SHIFT) & UTRIE_OPTIONS_SHIFT_MASK) != UTRIE_INDEX_SHIFT) {
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return -1;
    }
    /* The lookups read index entries 0..2079 (BMP and lead surrogate code
     * points) and data entry 0 (the initial value); the Latin-1 fast path
     * reads data offsets 32..287. */
    int32_t minDataLength = latin1Linear ? UTRIE_DATA_BLOCK_LENGTH + 256 : UTRIE_DATA_BLOCK_LENGTH;
    if (indexLength < UTRIE_BMP_INDEX_LENGTH + UTRIE_SURROGATE_BLOCK_COUNT ||
        dataLength < minDataLength) {
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return -1;
    }
    int64_t total =
        UTRIE_HEADER_LENGTH + 2 * (int64_t)indexLength + (is32Bit ? 4 : 2) * (int64_t)dataLength;
    if (total > length) {
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return -1;
    }
    const uint16_t *index = reinterpret_cast<const uint16_t *>(bytes + UTRIE_HEADER_LENGTH);
    const uint32_t *data32 =
        is32Bit ? reinterpret_cast<const uint32_t *>(index + indexLength) : nullptr;
    /* The arrays are read in place: they must be aligned for their units. */
    if (!isAligned(index, 2) || (is32Bit && !isAligned(data32, 4))) {
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return -1;
    }
    /* Every index entry must name a whole block inside the array it indexes:
     * the data array, or for 16-bit data the combined index+data array. */
    int32_t arrayLength = is32Bit ? dataLength : indexLength + dataLength;
    for (int32_t i = 0; i < indexLength; ++i) {
        if (((int32_t)index[i] << UTRIE_INDEX_SHIFT) + UTRIE_DATA_BLOCK_LENGTH > arrayLength) {
            *pErrorCode = U_INVALID_FORMAT_ERROR;
            return -1;
        }
    }
    trie->index = index;
    trie->data32 = data32;
    trie->getFoldingOffset = utrie_defaultGetFoldingOffset;
    trie->indexLength = indexLength;
    trie->dataLength = dataLength;
    trie->initialValue = is32Bit ? data32[0] : index[indexLength];
    trie->isLatin1Linear = latin1Linear;
    return (int32_t)total;
}

U_CAPI int32_t U_EXPORT2 utrie_unserializeDummy(UTrie *trie, void *data, int32_t length,
                                                uint32_t initialValue, uint32_t leadUnitValue,
                                                UBool make16BitTrie, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return -1;
    }
    if (trie == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    /* The initial-value block, then Latin-1 stored linearly (offsets 32..287)
     * so that the Latin-1 fast path stays inside the data, then the block for
     * the lead surrogate code units when their value differs. */
    const int32_t latin1Limit = UTRIE_DATA_BLOCK_LENGTH + 256;
    const int32_t indexLength = UTRIE_BMP_INDEX_LENGTH + UTRIE_SURROGATE_BLOCK_COUNT;
    int32_t dataLength = latin1Limit;
    if (leadUnitValue != initialValue) {
        dataLength += UTRIE_DATA_BLOCK_LENGTH;
    }
    int32_t actualLength = 2 * indexLength + (make16BitTrie ? 2 : 4) * dataLength;
    if (length < actualLength) {
        *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
        return actualLength;
    }
    if (data == nullptr || !isAligned(data, make16BitTrie ? 2 : 4)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    uint16_t *p16 = static_cast<uint16_t *>(data);
    /* 16-bit index entries include indexLength: they index the combined array. */
    uint16_t nullBlock = make16BitTrie ? (uint16_t)(indexLength >> UTRIE_INDEX_SHIFT) : 0;
    for (int32_t i = 0; i < indexLength; ++i) {
        p16[i] = nullBlock;
    }
    if (leadUnitValue != initialValue) {
        uint16_t leadBlock = (uint16_t)(nullBlock + (latin1Limit >> UTRIE_INDEX_SHIFT));
        for (int32_t i = 0xd800 >> UTRIE_SHIFT; i < (0xdc00 >> UTRIE_SHIFT); ++i) {
            p16[i] = leadBlock;
        }
    }
    if (make16BitTrie) {
        uint16_t *d = p16 + indexLength;
        for (int32_t i = 0; i < latin1Limit; ++i) {
            d[i] = (uint16_t)initialValue;
        }
        for (int32_t i = latin1Limit; i < dataLength; ++i) {
            d[i] = (uint16_t)leadUnitValue;
        }
        trie->data32 = nullptr;
    } else {
        uint32_t *d = reinterpret_cast<uint32_t *>(p16 + indexLength);
        for (int32_t i = 0; i < latin1Limit; ++i) {
            d[i] = initialValue;
        }
        for (int32_t i = latin1Limit; i < dataLength; ++i) {
            d[i] = leadUnitValue;
        }
        trie->data32 = d;
    }
    trie->index = p16;
    trie->getFoldingOffset = utrie_defaultGetFoldingOffset;
    trie->indexLength = indexLength;
    trie->dataLength = dataLength;
    trie->initialValue = make16BitTrie ? (uint16_t)initialValue : initialValue;
    trie->isLatin1Linear = true;
    return actualLength;
}

U_CAPI void U_EXPORT2 utrie_enum(const UTrie *trie, UTrieEnumValue *enumValue,
                                 UTrieEnumRange *enumRange, const void *context) {
    if (trie == nullptr || trie->index == nullptr || enumRange == nullptr) {
        return;
    }
    EnumState s;
    s.index = trie->index;
    s.data32 = trie->data32;
    s.enumValue = enumValue;
    s.enumRange = enumRange;
    s.context = context;
    /* the initial-value block: data offset 0, or right after the index in a
     * 16-bit trie's combined array */
    s.nullBlock = trie->data32 != nullptr ? 0 : trie->indexLength;
    s.initialValue = mapValue(s, trie->initialValue);
    s.prevBlock = s.nullBlock;
    s.prev = 0;
    s.prevValue = s.initialValue;

    /* BMP: index entries 0..1727, then 2048..2079 for the lead surrogate code
     * points U+D800..U+DBFF (not the lead-unit entries), then 1760..2047. */
    UChar32 c = 0;
    int32_t i = 0;
    while (c <= 0xffff) {
        if (c == 0xd800) {
            i = UTRIE_BMP_INDEX_LENGTH;
        } else if (c == 0xdc00) {
            i = c >> UTRIE_SHIFT;
        }
        if (!enumBlock(s, i, c)) {
            return;
        }
        ++i;
    }

    /* Supplementary code points, 1024 per lead surrogate code unit. */
    for (UChar32 lead = 0xd800; lead < 0xdc00;) {
        int32_t leadBlock = (int32_t)s.index[lead >> UTRIE_SHIFT] << UTRIE_INDEX_SHIFT;
        if (leadBlock == s.nullBlock) {
            /* 32 lead units without data: 32 x 1024 code points */
            if (!enumNullRange(s, c)) {
                return;
            }
            lead += UTRIE_DATA_BLOCK_LENGTH;
            c += UTRIE_DATA_BLOCK_LENGTH << 10;
            continue;
        }
        uint32_t leadValue = rawValue(s.index, s.data32, leadBlock + (lead & UTRIE_MASK));
        int32_t offset = trie->getFoldingOffset(leadValue);
        if (!UTRIE_FOLDING_OFFSET_OK_(trie, offset)) {
            /* no data for this lead surrogate */
            if (!enumNullRange(s, c)) {
                return;
            }
            c += 0x400;
        } else {
            for (int32_t k = offset; k < offset + UTRIE_SURROGATE_BLOCK_COUNT; ++k) {
                if (!enumBlock(s, k, c)) {
                    return;
                }
            }
        }
        ++lead;
    }

    /* the final run */
    enumRange(context, s.prev, c, s.prevValue);
}
