// usprep_swap: a StringPrep profile: 16 index words (index 0 the trie size,
// index 1 the mapping data size in bytes), the trie, the mapping data.
#include "zyl/stringprep_swap.h"

#include "data/swapper.h"
#include "foundation/memory.h"

// Converts a profile item with the swapper ds, or with a negative length only measures it. The
// header is handled first, then the two sizes it reads decide how far the body reaches, and only
// then is the body written. Both modes return header plus body in bytes, 0 on failure.
U_CAPI int32_t U_EXPORT2 usprep_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                     void *outData, UErrorCode *pErrorCode) {
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "SPRP", 3, -1,
        "usprep_swap(): data format %02x.%02x.%02x.%02x (format version %02x) is "
        "not recognized as StringPrep .spp data\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    // -1 marks the measuring mode, which skips both checks against the available bytes.
    int32_t available = length < 0 ? -1 : length - headerSize;
    if (available >= 0 && available < 64) {
        return udata_tooFewBytes(
            ds, "usprep_swap(): too few bytes (%d after header) for StringPrep .spp data\n",
            available, pErrorCode);
    }
    // Read through ds because the words are still in the input's byte order, and before an
    // in-place swap overwrites them.
    uint32_t trieSize = udata_load32(ds, in);
    uint32_t mappingSize = udata_load32(ds, in + 4);
    // Bounded so that the total cannot overflow.
    uint64_t total = 64 + (uint64_t)trieSize + mappingSize;
    // Also keeps the int32_t casts below and the returned sum in range.
    if (total > (uint64_t)(0x7fffffff - headerSize) ||
        (available >= 0 && (uint64_t)available < total)) {
        return udata_tooFewBytes(
            ds, "usprep_swap(): too few bytes (%d after header) for all of StringPrep .spp data\n",
            available, pErrorCode);
    }
    if (length >= 0) {
        // Bytes that the swaps below leave unwritten still reach a separate output.
        if (in != out) {
            uprv_memcpy(out, in, (size_t)total);
        }
        ds->swapArray32(ds, in, 64, out, pErrorCode);
        utrie_swap(ds, in + 64, (int32_t)trieSize, out + 64, pErrorCode);
        ds->swapArray16(ds, in + 64 + trieSize, (int32_t)mappingSize, out + 64 + trieSize,
                        pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            return 0;
        }
    }
    return headerSize + (int32_t)total;
}
