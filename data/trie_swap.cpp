// utrie_swap: a serialized trie (no data header): the 16-byte header of four
// 32-bit words (signature, options, index length, data length), the index of
// 16-bit units and the data of 16- or 32-bit units.
#include "data/swapper.h"
#include "data/trie.h"

U_CAPI int32_t U_EXPORT2 utrie_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                    void *outData, UErrorCode *pErrorCode) {
    if (!udata_swapArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    if (length >= 0 && length < 16) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    const uint8_t *p = static_cast<const uint8_t *>(inData);
    uint32_t signature = udata_load32(ds, p);
    uint32_t options = udata_load32(ds, p + 4);
    uint32_t indexLength = udata_load32(ds, p + 8);
    uint32_t dataLength = udata_load32(ds, p + 12);
    // The lengths are bounded before the size is computed, so it cannot
    // overflow: the largest index is 0x110000 >> 5 units, the largest data
    // 0x10000 << 2 units.
    if (signature != UTRIE_SIGNATURE || (options & UTRIE_OPTIONS_SHIFT_MASK) != UTRIE_SHIFT ||
        ((options >> UTRIE_OPTIONS_INDEX_SHIFT) & UTRIE_OPTIONS_SHIFT_MASK) != UTRIE_INDEX_SHIFT ||
        indexLength < UTRIE_BMP_INDEX_LENGTH ||
        (indexLength & (UTRIE_SURROGATE_BLOCK_COUNT - 1)) != 0 ||
        indexLength > UTRIE_MAX_INDEX_LENGTH || dataLength < UTRIE_DATA_BLOCK_LENGTH ||
        (dataLength & (UTRIE_DATA_GRANULARITY - 1)) != 0 || dataLength > UTRIE_MAX_DATA_LENGTH ||
        ((options & UTRIE_OPTIONS_LATIN1_IS_LINEAR) != 0 &&
         dataLength < UTRIE_DATA_BLOCK_LENGTH + 0x100)) {
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return 0;
    }
    bool dataIs32 = (options & UTRIE_OPTIONS_DATA_IS_32_BIT) != 0;
    int32_t size = 16 + 2 * (int32_t)indexLength + (int32_t)dataLength * (dataIs32 ? 4 : 2);
    if (length >= 0) {
        if (length < size) {
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return 0;
        }
        uint8_t *q = static_cast<uint8_t *>(outData);
        ds->swapArray32(ds, p, 16, q, pErrorCode);
        if (dataIs32) {
            ds->swapArray16(ds, p + 16, 2 * (int32_t)indexLength, q + 16, pErrorCode);
            ds->swapArray32(ds, p + 16 + 2 * indexLength, 4 * (int32_t)dataLength,
                            q + 16 + 2 * indexLength, pErrorCode);
        } else {
            // The 16-bit index and data are one run of units.
            ds->swapArray16(ds, p + 16, 2 * (int32_t)(indexLength + dataLength), q + 16,
                            pErrorCode);
        }
        if (U_FAILURE(*pErrorCode)) {
            return 0;
        }
    }
    return size;
}
