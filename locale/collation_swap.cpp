// The swappers of collation data: the collation binary (a 168-byte header of
// 32-bit words and bytes, then regions that the header words locate by byte
// offset), the collation file ("UCol": a data header and a collation
// binary) and the inverse collation table ("InvC"). Collation itself belongs
// to a layer above this library; only the regions below are converted.
//
// Every region the header words name is checked to lie inside the binary
// (start <= end <= size) before it is touched: a binary whose own offsets
// point outside it is U_INVALID_FORMAT_ERROR, never a stray read or write.
#include "zyl/resource_swap.h"

#include "data/swapper.h"
#include "foundation/memory.h"

namespace {

// Converts collation data to another byte order and charset with the array swappers of a
// UDataSwapper. The two file-level functions let udata_swapFormatHeader deal with the data header
// and go on at the offset it returns; ucol_swap passes the rest to ucol_swapBinary, while
// ucol_swapInverseUCA reads a smaller header of its own. Both payloads follow one order: load the
// header words, check the size, return it without writing when length is negative, copy input to
// output, then convert region by region. A region that fails its check sets an error and makes the
// result 0.
const int32_t kCollationHeaderSize = 168;
const uint32_t kCollationMagic = 0x20030618;

// Converts the units of [start, start + byteLength) when that lies in the
// binary of size bytes; false (with U_INVALID_FORMAT_ERROR) when it does not.
bool swapRegion(const UDataSwapper *ds, UDataSwapFn *swap, const uint8_t *in, uint8_t *out,
                uint32_t size, uint64_t start, uint64_t byteLength, UErrorCode *pErrorCode) {
    // Subtracting avoids the overflow that start + byteLength could have, and size - start cannot
    // wrap because start > size is tested first. With size 1000 and start 900, a byteLength of 100
    // passes and 101 fails. An empty region at start == size passes.
    if (start > size || byteLength > size - start) {
        udata_printError(ds, "ucol_swapBinary(): region at %u of %u bytes exceeds the size %u\n",
                         (unsigned)start, (unsigned)byteLength, (unsigned)size);
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return false;
    }
    // The check leaves byteLength at most size, which the callers hold to 0x7fffffff, so the cast
    // keeps its value.
    swap(ds, in + start, (int32_t)byteLength, out + start, pErrorCode);
    return U_SUCCESS(*pErrorCode);
}

// The same for [start, end).
bool swapRange(const UDataSwapper *ds, UDataSwapFn *swap, const uint8_t *in, uint8_t *out,
               uint32_t size, uint32_t start, uint32_t end, int32_t unit, UErrorCode *pErrorCode) {
    // Without this test end - start would wrap to a huge unsigned length. Equal offsets are
    // allowed and give an empty region.
    if (end < start) {
        udata_printError(ds, "ucol_swapBinary(): region %u..%u is reversed\n", (unsigned)start,
                         (unsigned)end);
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return false;
    }
    // Rounds the length down to whole units, which works only while unit is a power of two: with
    // unit 4, a range of 11 bytes converts 8. The bytes left over stay as the caller's copy put
    // them in out.
    return swapRegion(ds, swap, in, out, size, start, (end - start) & ~(uint32_t)(unit - 1),
                      pErrorCode);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 ucol_swapBinary(const UDataSwapper *ds, const void *inData, int32_t length,
                                         void *outData, UErrorCode *pErrorCode) {
    if (!udata_swapArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData);
    uint8_t *out = static_cast<uint8_t *>(outData);
    // Loaded before anything is written: when out is the same buffer as in, the header is
    // converted in place, and offsets read from it afterwards would be in the output byte order.
    uint32_t w[16];
    if (length < 0 || length >= kCollationHeaderSize) {
        for (int i = 0; i < 16; ++i) {
            w[i] = udata_load32(ds, in + 4 * i);
        }
    }
    // The test for a short length has to come first, because w is not filled in that case. The
    // upper limit on w[0] lets the size be returned as an int32_t.
    if ((length >= 0 && (length < kCollationHeaderSize || (uint32_t)length < w[0])) ||
        w[0] < (uint32_t)kCollationHeaderSize || w[0] > 0x7fffffff) {
        return udata_tooFewBytes(
            ds, "ucol_swapBinary(): too few bytes (%d after header) for collation data\n",
            (int32_t)(length), pErrorCode);
    }
    if (w[4] != kCollationMagic || in[80] != 2 || in[81] < 3) {
        udata_printError(ds,
                         "ucol_swapBinary(): magic 0x%08x or format version %02x.%02x is not a "
                         "collation binary\n",
                         (unsigned)w[4], in[80], in[81]);
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return 0;
    }
    if (in[65] != ds->inIsBigEndian || in[66] != ds->inCharset) {
        udata_printError(ds,
                         "ucol_swapBinary(): endianness %d or charset %d does not match the "
                         "swapper\n",
                         in[65], in[66]);
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return 0;
    }
    // From here on the declared size is the bound, not length; input beyond it is neither copied
    // nor converted.
    uint32_t size = w[0];
    if (length < 0) {
        return (int32_t)size;
    }
    uint8_t unitsPerContraction = in[67];
    // Bytes that no region covers reach the output only through this copy, among them most of the
    // header after its first 64 bytes.
    if (out != in) {
        uprv_memcpy(out, in, size);
    }
    UDataSwapFn *s16 = ds->swapArray16;
    UDataSwapFn *s32 = ds->swapArray32;
    // Converts just the sixteen words held in w. The bytes used at 65 to 67 are single values,
    // which a word swap would reorder.
    ds->swapArray32(ds, in, 64, out, pErrorCode);
    out[65] = (uint8_t)ds->outIsBigEndian;
    out[66] = ds->outCharset;
    // Once ok is false, the short circuits skip the remaining regions and pErrorCode keeps the
    // error that stopped them.
    bool ok = true;
    if (w[1] != 0) {
        ok = ok && swapRange(ds, s32, in, out, size, w[1], w[6], 4, pErrorCode);
    }
    if (w[5] != 0 && w[6] != 0) {
        // The range runs up to whichever region follows: w[7] if that offset is set, else w[5].
        ok = ok && swapRange(ds, s32, in, out, size, w[6], w[7] != 0 ? w[7] : w[5], 4, pErrorCode);
    }
    if (w[9] != 0) {
        // w[9] counts the entries of two tables, 16-bit units at w[7] and 32-bit units at w[8].
        // The products are 64-bit because a count of 0x40000000 times 4 would wrap to 0 in 32 bits
        // and pass the check.
        ok = ok && swapRegion(ds, s16, in, out, size, w[7], 2 * (uint64_t)w[9], pErrorCode);
        ok = ok && swapRegion(ds, s32, in, out, size, w[8], 4 * (uint64_t)w[9], pErrorCode);
    }
    if (ok && w[5] != 0) {
        // The trie goes to utrie_swap and not through swapRegion, so its bounds are tested here.
        // Requiring w[10] >= w[5] also keeps the length below from wrapping.
        if (w[10] < w[5] || w[10] > size) {
            udata_printError(ds, "ucol_swapBinary(): trie %u..%u exceeds the size %u\n",
                             (unsigned)w[5], (unsigned)w[10], (unsigned)size);
            *pErrorCode = U_INVALID_FORMAT_ERROR;
            return 0;
        }
        utrie_swap(ds, in + w[5], (int32_t)(w[10] - w[5]), out + w[5], pErrorCode);
        ok = U_SUCCESS(*pErrorCode);
    }
    if (w[12] != 0) {
        ok = ok && swapRegion(ds, s32, in, out, size, w[10], 4 * (uint64_t)w[12], pErrorCode);
    }
    if (w[2] != 0) {
        ok = ok && swapRange(ds, s32, in, out, size, w[2], w[3], 4, pErrorCode);
    }
    if (w[15] != 0) {
        // w[3] ended the range above and starts this table. With w[15] of 10 and 3 units per
        // contraction it takes 2 * 10 * 3 = 60 bytes.
        ok = ok && swapRegion(ds, s16, in, out, size, w[3],
                              2 * (uint64_t)w[15] * unitsPerContraction, pErrorCode);
    }
    return ok ? (int32_t)size : 0;
}

U_CAPI int32_t U_EXPORT2 ucol_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                   void *outData, UErrorCode *pErrorCode) {
    int32_t headerSize =
        udata_swapFormatHeader(ds, inData, length, outData, "UCol", 2, 3,
                               "ucol_swap(): data format %02x.%02x.%02x.%02x (format version "
                               "%02x.%02x) is not a collation file\n",
                               pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    // With a negative length nothing is written, so a null output is passed on and no offset is
    // added to outData.
    int32_t binaryLength = ucol_swapBinary(
        ds, static_cast<const uint8_t *>(inData) + headerSize,
        length < 0 ? -1 : length - headerSize,
        length < 0 ? nullptr : static_cast<uint8_t *>(outData) + headerSize, pErrorCode);
    return U_SUCCESS(*pErrorCode) ? headerSize + binaryLength : 0;
}

U_CAPI int32_t U_EXPORT2 ucol_swapInverseUCA(const UDataSwapper *ds, const void *inData,
                                             int32_t length, void *outData,
                                             UErrorCode *pErrorCode) {
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "InvC", 2, 1,
        "ucol_swapInverseUCA(): data format %02x.%02x.%02x.%02x (format version "
        "%02x.%02x) is not an inverse UCA collation file\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    int32_t available = length < 0 ? -1 : length - headerSize;
    // The table counts its own 32 bytes of header words: a smaller size is
    // as short as too few bytes.
    uint32_t size = available < 0 || available >= 32 ? udata_load32(ds, in) : 0;
    // The last test keeps headerSize + size within int32_t, the type of the result.
    if ((available >= 0 && (available < 32 || (uint32_t)available < size)) || size < 32 ||
        size > 0x7fffffff - (uint32_t)headerSize) {
        return udata_tooFewBytes(
            ds,
            "ucol_swapInverseUCA(): too few bytes (%d after header) for inverse UCA collation data\n",
            available, pErrorCode);
    }
    if (length < 0) {
        return headerSize + (int32_t)size;
    }
    // The counts and offsets are read before the copy and the header swap, since in and out may be
    // the same buffer.
    uint32_t tableCount = udata_load32(ds, in + 4);
    uint32_t contCount = udata_load32(ds, in + 8);
    uint32_t tableOffset = udata_load32(ds, in + 12);
    uint32_t contOffset = udata_load32(ds, in + 16);
    if (out != in) {
        uprv_memcpy(out, in, size);
    }
    // Five words are converted: the size, two counts and two offsets. The other 12 of the 32
    // header bytes are carried over by the copy.
    ds->swapArray32(ds, in, 20, out, pErrorCode);
    // A table entry is three 32-bit words, so 100 entries take 1200 bytes; the second region is
    // counted in 16-bit units.
    if (!swapRegion(ds, ds->swapArray32, in, out, size, tableOffset, 12 * (uint64_t)tableCount,
                    pErrorCode) ||
        !swapRegion(ds, ds->swapArray16, in, out, size, contOffset, 2 * (uint64_t)contCount,
                    pErrorCode)) {
        return 0;
    }
    return headerSize + (int32_t)size;
}
