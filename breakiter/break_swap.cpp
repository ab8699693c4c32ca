// ubrk_swap and triedict_swap: compiled break rules (the break data header
// of 24 words, the four state tables, the trie of character categories, the
// rule source and the rule status table) and the compact trie dictionary
// (size, magic, node count and root, the node offsets, then the nodes of
// 16-bit units).
//
// Every region that a header names is checked to lie inside the block
// before it is converted: a header that points outside is
// U_INDEX_OUTOFBOUNDS_ERROR, not a stray read or write.
#include "zyl/break_swap.h"

#include "data/swapper.h"
#include "foundation/memory.h"

namespace {

// Converts compiled break rules and trie dictionaries between platforms by reversing bytes where
// the swapper requires it. Both functions swap the common data header, load their own header into
// local variables, check sizes and then convert the body piece by piece with the width of its
// units. A negative length asks for the total size alone and writes no body. Since the headers are
// kept in locals, input and output may be the same memory.
const uint32_t kBreakMagic = 0xb1a0;
const int32_t kBreakHeaderSize = 96;
const uint32_t kDictionaryMagic = 0x44696301;
const int32_t kDictionaryHeaderSize = 12;

// Compares without adding, because offset + length can wrap around. In a block of 200, offset 100
// with length 4294967200 would add up to 4 in 32 bits and seem to fit; here the length is compared
// with 200 - 100 = 100 and refused. An empty region at the very end passes.
bool regionOk(const UDataSwapper *ds, uint32_t offset, uint32_t length, uint32_t blockLength,
              const char *what, UErrorCode *pErrorCode) {
    if (offset > blockLength || length > blockLength - offset) {
        udata_printError(ds,
                         "ubrk_swap(): %s at %u of %u bytes exceeds the break data (%u bytes)\n",
                         what, (unsigned)offset, (unsigned)length, (unsigned)blockLength);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return false;
    }
    return true;
}

}  // namespace

U_CAPI int32_t U_EXPORT2 ubrk_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                   void *outData, UErrorCode *pErrorCode) {
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "Brk ", 3, -1,
        "ubrk_swap(): data format %02x.%02x.%02x.%02x (format version %02x) is "
        "not recognized\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    // -1 marks a size request, which skips this check; the break data header must still be
    // readable then, as it is loaded below.
    int32_t available = length < 0 ? -1 : length - headerSize;
    if (available >= 0 && available < kBreakHeaderSize) {
        return udata_tooFewBytes(
            ds, "ubrk_swap(): too few bytes (%d after ZYL Data header) for break data.\n",
            available, pErrorCode);
    }
    uint32_t h[24];
    for (int i = 0; i < 24; ++i) {
        // Loaded through the swapper, so h holds values this machine can compute with, whatever
        // the byte order of the input.
        h[i] = udata_load32(ds, in + 4 * i);
    }
    // The format version is either the integer 1 or four separate bytes of which the first is 3.
    // The byte form is tested on the raw input, since its order does not depend on the platform.
    bool versionIsInteger = h[1] == 1;
    // The upper limit on h[2] keeps headerSize + blockLength within a positive int32_t, the return
    // type.
    if (h[0] != kBreakMagic || (!versionIsInteger && in[4] != 3) ||
        h[2] < (uint32_t)kBreakHeaderSize || h[2] > 0x7fffffff - (uint32_t)headerSize) {
        udata_printError(ds, "ubrk_swap(): RBBI Data header is invalid.\n");
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return 0;
    }
    uint32_t blockLength = h[2];
    if (length < 0) {
        return headerSize + (int32_t)blockLength;
    }
    // The cast is sound because negative lengths have already returned, so available cannot be -1
    // here.
    if ((uint32_t)available < blockLength) {
        return udata_tooFewBytes(
            ds, "ubrk_swap(): too few bytes (%d after ZYL Data header) for break data.\n",
            available, pErrorCode);
    }
    // Check every region before anything is written.
    const char *const kTableNames[4] = {"forward table", "reverse table", "safe forward table",
                                        "safe reverse table"};
    // Tables are stored as offset and length pairs from h[4] on: t = 0 reads h[4] and h[5], t = 3
    // reads h[10] and h[11].
    for (int t = 0; t < 4; ++t) {
        if (!regionOk(ds, h[4 + 2 * t], h[5 + 2 * t], blockLength, kTableNames[t], pErrorCode)) {
            return 0;
        }
    }
    if (!regionOk(ds, h[12], h[13], blockLength, "trie", pErrorCode) ||
        !regionOk(ds, h[14], h[15], blockLength, "rule source", pErrorCode) ||
        !regionOk(ds, h[16], h[17], blockLength, "status table", pErrorCode)) {
        return 0;
    }
    // No copy: the output starts zeroed, and only the regions are filled.
    if (out != in) {
        uprv_memset(out, 0, blockLength);
    }
    for (int t = 0; t < 4; ++t) {
        uint32_t offset = h[4 + 2 * t];
        uint32_t tableLength = h[5 + 2 * t];
        if (tableLength == 0) {
            continue;
        }
        if (tableLength < 16) {
            udata_printError(ds, "ubrk_swap(): %s of %u bytes is shorter than its header\n",
                             kTableNames[t], (unsigned)tableLength);
            *pErrorCode = U_INVALID_FORMAT_ERROR;
            return 0;
        }
        // A table starts with 16 bytes of 32-bit fields, followed by 16-bit units. With 116 bytes,
        // four fields and then 50 units are swapped; using one width for both would scramble the
        // other part.
        ds->swapArray32(ds, in + offset, 16, out + offset, pErrorCode);
        ds->swapArray16(ds, in + offset + 16, (int32_t)tableLength - 16, out + offset + 16,
                        pErrorCode);
    }
    utrie_swap(ds, in + h[12], (int32_t)h[13], out + h[12], pErrorCode);
    ds->swapArray16(ds, in + h[14], (int32_t)h[15], out + h[14], pErrorCode);
    ds->swapArray32(ds, in + h[16], (int32_t)h[17], out + h[16], pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    // The header last (the regions were found through it); a format version
    // given as bytes keeps its byte order.
    uint8_t version[4];
    // Saved before the header is swapped, because in place that swap overwrites these bytes.
    memcpy(version, in + 4, 4);
    ds->swapArray32(ds, in, kBreakHeaderSize, out, pErrorCode);
    if (!versionIsInteger) {
        memcpy(out + 4, version, 4);
    }
    return U_SUCCESS(*pErrorCode) ? headerSize + (int32_t)blockLength : 0;
}

U_CAPI int32_t U_EXPORT2 triedict_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                       void *outData, UErrorCode *pErrorCode) {
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "TrDc", 1, -1,
        "triedict_swap(): data format %02x.%02x.%02x.%02x (format version %02x) "
        "is not recognized\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    int32_t available = length < 0 ? -1 : length - headerSize;
    if (available >= 0 && available < kDictionaryHeaderSize) {
        return udata_tooFewBytes(
            ds, "triedict_swap(): too few bytes (%d after ZYL Data header) for trie data.\n",
            available, pErrorCode);
    }
    // The four fields are read before anything is written, so an in-place swap cannot spoil them.
    uint32_t size = udata_load32(ds, in);
    uint32_t magic = udata_load32(ds, in + 4);
    uint16_t nodeCount = udata_load16(ds, in + 8);
    uint16_t root = udata_load16(ds, in + 10);
    if (magic != kDictionaryMagic || size < 16 || size > 0x7fffffff - (uint32_t)headerSize) {
        udata_printError(ds, "triedict_swap(): CompactTrieHeader is invalid.\n");
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return 0;
    }
    if (length < 0) {
        return headerSize + (int32_t)size;
    }
    // The node offsets take 4 bytes apiece after the 12-byte header. With 10 nodes the units start
    // at 12 + 40 = 52, and a size of 100 leaves 48 bytes, or 24 units. A nodeCount too large for
    // the size is caught by the next check, before the subtraction below could wrap.
    uint32_t nodesStart = kDictionaryHeaderSize + 4 * (uint32_t)nodeCount;
    if ((uint32_t)available < size || nodesStart > size) {
        return udata_tooFewBytes(
            ds, "triedict_swap(): too few bytes (%d after ZYL Data header) for trie data.\n",
            available, pErrorCode);
    }
    ds->swapArray16(ds, in + nodesStart, (int32_t)(size - nodesStart), out + nodesStart,
                    pErrorCode);
    ds->swapArray32(ds, in + kDictionaryHeaderSize, 4 * (int32_t)nodeCount,
                    out + kDictionaryHeaderSize, pErrorCode);
    // Written from the loaded values, which the store functions put into the output's byte order.
    udata_store32(ds, out, size);
    udata_store32(ds, out + 4, magic);
    udata_store16(ds, out + 8, nodeCount);
    udata_store16(ds, out + 10, root);
    return U_SUCCESS(*pErrorCode) ? headerSize + (int32_t)size : 0;
}
