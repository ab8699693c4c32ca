// ucnv_swap: a conversion table (".cnv"): the static data record, the MBCS
// header (version bytes, then 32-bit words), the state table and to-Unicode
// fallbacks, the to-Unicode code units, the from-Unicode trie (stage 1 of
// 16-bit units, stage 2 of 32-bit units) and results, the fast index, and
// the extension data (an index of 32-bit words locating arrays by byte
// offset from the start of the extension data).
//
// Every region is checked to lie inside the table before it is converted:
// offsets that point outside are U_INDEX_OUTOFBOUNDS_ERROR, never a stray
// read or write.
#include "zyl/converter_swap.h"

#include "data/swapper.h"
#include "foundation/memory.h"

namespace {

// Serves twice: as the fewest bytes that must follow the header and as the smallest structSize
// accepted. The two field offsets below lie under it, so the checks that pass it also cover those
// reads.
const int32_t kStaticDataSize = 100;
const int32_t kMbcsType = 2;
const int32_t kOffsetConversionType = 69;
const int32_t kOffsetUnicodeMask = 79;

// Low byte of the header flags. The value decides the unit width of the from-Unicode results
// further down, so a value outside this list is refused: there would be no way to tell which bytes
// to reverse.
enum {
    kOutput1 = 0,
    kOutput2 = 1,
    kOutput3 = 2,
    kOutput4 = 3,
    kOutput3Euc = 8,
    kOutput4Euc = 9,
    kOutput2Siso = 12,
    kOutputExtOnly = 14
};

// Converts [offset, offset + byteLength) of a block of size bytes with swap,
// after checking that it lies inside.
bool swapIn(const UDataSwapper *ds, UDataSwapFn *swap, const uint8_t *in, uint8_t *out,
            uint64_t size, uint64_t offset, uint64_t byteLength, UErrorCode *pErrorCode) {
    // An earlier failure makes every later call a no-op that returns false, so calls can be
    // chained with && and the first error code survives.
    if (U_FAILURE(*pErrorCode)) {
        return false;
    }
    // Compares by subtraction, with offset already known to be within size, so the sum is never
    // formed and cannot wrap. With size 100, offset 90 and byteLength 20, 20 > 10 is refused.
    if (offset > size || byteLength > size - offset) {
        udata_printError(ds,
                         "ucnv_swap(): a region at %u of %u bytes exceeds the table (%u bytes)\n",
                         (unsigned)offset, (unsigned)byteLength, (unsigned)size);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return false;
    }
    // The narrowing holds because byteLength is at most size, and ucnv_swap limits size to what an
    // int32_t can carry before its first call here.
    swap(ds, in + offset, (int32_t)byteLength, out + offset, pErrorCode);
    return U_SUCCESS(*pErrorCode);
}

const char kTooFewMbcs[] =
    "ucnv_swap(): too few bytes (%d after headers) for an ZYL MBCS .cnv conversion table\n";

}  // namespace

// Returns the total byte count of the table, headers included, or 0 on failure. A negative length
// only measures: the code after the format header then computes the size and returns before
// converting anything. inData and outData may be the same buffer, which is why values are loaded
// into locals before their bytes are converted.
U_CAPI int32_t U_EXPORT2 ucnv_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                   void *outData, UErrorCode *pErrorCode) {
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "cnvt", 6, 2,
        "ucnv_swap(): data format %02x.%02x.%02x.%02x (format version %02x.%02x) "
        "is not recognized as an ZYL .cnv conversion table\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    // -1 carries "length unknown" onward, so each later bounds check tests for a non-negative
    // value first.
    int32_t available = length < 0 ? -1 : length - headerSize;
    // The size word is loaded only if its four bytes are there. Otherwise 0 stands in, and the
    // next check fails anyway because fewer than 100 bytes are available.
    uint32_t structSize = available < 0 || available >= 4 ? udata_load32(ds, in) : 0;
    if (available >= 0 && (available < kStaticDataSize || (uint32_t)available < structSize)) {
        udata_tooFewBytes(
            ds, "ucnv_swap(): too few bytes (%d after header) for an ZYL .cnv conversion table\n",
            available, pErrorCode);
        return 0;
    }
    // Needed even after the check above, which is skipped when measuring. The upper limit also
    // keeps the later size sums small.
    if (structSize < (uint32_t)kStaticDataSize || structSize > 0x10000) {
        udata_printError(ds, "ucnv_swap(): static data size %u is not that of a .cnv table\n",
                         (unsigned)structSize);
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return 0;
    }
    if (length >= 0) {
        // Copies the whole structure first, so that its single-byte fields arrive unchanged and
        // only the multi-byte fields and the name need converting. In-place conversion skips the
        // copy.
        if (in != out) {
            uprv_memcpy(out, in, structSize);
        }
        // The words at 0 and 64 sit on either side of the 60-byte name. structSize was read into a
        // local earlier, so reversing it in place does no harm to the code below.
        ds->swapArray32(ds, in, 4, out, pErrorCode);
        ds->swapArray32(ds, in + 64, 4, out + 64, pErrorCode);
        const uint8_t *name = in + 4;
        int32_t nameLength = 0;
        // Stops at the first NUL or after 60 bytes, so a name that fills its field is not read
        // past its end. Bytes after the NUL stay as copied.
        while (nameLength < 60 && name[nameLength] != 0) {
            ++nameLength;
        }
        ds->swapInvChars(ds, name, nameLength, out + 4, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            udata_printError(ds, "ucnv_swap(): error swapping converter name\n");
            return 0;
        }
    }
    // A single byte, so it reads the same in either byte order and even after an in-place
    // conversion of the fields around it.
    if (in[kOffsetConversionType] != kMbcsType) {
        udata_printError(ds, "ucnv_swap(): unknown conversionType=%d!=UCNV_MBCS\n",
                         (int)in[kOffsetConversionType]);
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return 0;
    }
    uint8_t unicodeMask = in[kOffsetUnicodeMask];
    const uint8_t *mIn = in + structSize;
    uint8_t *mOut = out + structSize;
    // Cannot drop below zero for a known length, since available was checked to be at least
    // structSize.
    int64_t mAvailable = available < 0 ? -1 : (int64_t)available - structSize;
    // Forty bytes cover the eight fixed header words and the options word at byte 32, which is
    // read below for major version 5.
    if (mAvailable >= 0 && mAvailable < 40) {
        udata_tooFewBytes(ds, kTooFewMbcs, (int32_t)mAvailable, pErrorCode);
        return 0;
    }
    uint8_t major = mIn[0];
    uint8_t minor = mIn[1];
    uint32_t headerWords;
    bool small = false;
    if (major == 4 && minor >= 1) {
        headerWords = 8;
    } else if (major == 5 && minor >= 3) {
        // The low six bits give the header length in words and bit 6 marks the small form: 0x49
        // means 9 words and small. Lengths under 9 are refused because this options word is itself
        // the ninth.
        uint32_t options = udata_load32(ds, mIn + 32);
        headerWords = options & 0x3f;
        small = (options & 0x40) != 0;
        if ((options & 0xff80) != 0 || headerWords < 9) {
            udata_printError(ds, "ucnv_swap(): unsupported _MBCSHeader.version %d.%d\n", major,
                             minor);
            *pErrorCode = U_UNSUPPORTED_ERROR;
            return 0;
        }
    } else {
        udata_printError(ds, "ucnv_swap(): unsupported _MBCSHeader.version %d.%d\n", major, minor);
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return 0;
    }
    // All header words are taken in native order before anything is converted, as in-place
    // conversion overwrites them. w[0] is left out because it holds the version bytes.
    uint32_t w[8];
    for (int i = 1; i < 8; ++i) {
        w[i] = udata_load32(ds, mIn + 4 * i);
    }
    uint32_t countStates = w[1];
    uint32_t countToUFallbacks = w[2];
    uint32_t offsetToUCodeUnits = w[3];
    uint32_t offsetFromUTable = w[4];
    uint32_t offsetFromUBytes = w[5];
    uint32_t flags = w[6];
    // The small form counts no result bytes, whatever w[7] says, so the result regions below
    // become empty and the size leaves them out.
    uint32_t fromUBytesLength = small ? 0 : w[7];
    uint32_t outputType = flags & 0xff;
    switch (outputType) {
    case kOutput1:
    case kOutput2:
    case kOutput3:
    case kOutput4:
    case kOutput3Euc:
    case kOutput4Euc:
    case kOutput2Siso:
    case kOutputExtOnly: break;
    default:
        udata_printError(ds, "ucnv_swap(): unsupported MBCS output type 0x%x\n",
                         (unsigned)outputType);
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return 0;
    }
    if (small && outputType == kOutput1) {
        udata_printError(ds,
                         "ucnv_swap(): unsupported combination of makeconv --small with SBCS\n");
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return 0;
    }
    uint64_t fastIndexLength = 0;
    // The third version byte gives the last block number, with 8 bytes to a block: 0xd7 yields 216
    // * 8 = 1728 bytes. Zero means there is no index.
    if (outputType != kOutput1 && outputType != kOutputExtOnly && minor >= 3 && mIn[2] != 0) {
        fastIndexLength = ((uint64_t)mIn[2] + 1) * 8;
    }
    // The upper 24 bits of the flags locate the extension data. Zero means there is none.
    uint32_t extOffset = flags >> 8;
    uint64_t size;
    if (extOffset != 0) {
        // The 32 index words (128 bytes) must be present before word 31, the extension's own size,
        // can be loaded.
        if (mAvailable >= 0 && mAvailable < (int64_t)extOffset + 128) {
            udata_tooFewBytes(
                ds,
                "ucnv_swap(): too few bytes (%d after headers) for an ZYL MBCS .cnv conversion "
                "table with extension data\n",
                (int32_t)mAvailable, pErrorCode);
            return 0;
        }
        size = (uint64_t)extOffset + udata_load32(ds, mIn + extOffset + 4 * 31);
    } else {
        // Without extension data the table ends with the results followed by the fast index.
        size = (uint64_t)offsetFromUBytes + fastIndexLength + fromUBytesLength;
    }
    // The table covers at least its own header (and the 40 bytes every
    // table has), or it is as short as too few bytes.
    if (size < 40 || size < 4 * (uint64_t)headerWords ||
        size > 0x7fffffff - (uint64_t)headerSize - structSize ||
        (mAvailable >= 0 && (uint64_t)mAvailable < size)) {
        udata_tooFewBytes(ds, kTooFewMbcs, (int32_t)mAvailable, pErrorCode);
        return 0;
    }
    // The limit on size just checked guarantees that this sum, and the same one at the end, fits
    // an int32_t.
    if (length < 0) {
        return headerSize + (int32_t)structSize + (int32_t)size;
    }
    // Copying everything first lets regions made of single bytes, and gaps between regions, reach
    // the output without a conversion call.
    if (mIn != mOut) {
        uprv_memcpy(mOut, mIn, (size_t)size);
    }
    UDataSwapFn *s16 = ds->swapArray16;
    UDataSwapFn *s32 = ds->swapArray32;
    uint64_t headerBytes = 4 * (uint64_t)headerWords;
    // Starts at 4 because the version bytes must keep their order. Eight header words mean
    // converting bytes 4 to 31.
    if (!swapIn(ds, s32, mIn, mOut, size, 4, headerBytes - 4, pErrorCode)) {
        return 0;
    }
    if (outputType == kOutputExtOnly) {
        // The name of the base table, behind the header.
        uint64_t nameLength = 0;
        // Bounded by size, so a name without a terminating NUL ends with the table.
        while (headerBytes + nameLength < size && mIn[headerBytes + nameLength] != 0) {
            ++nameLength;
        }
        if (!swapIn(ds, ds->swapInvChars, mIn, mOut, size, headerBytes, nameLength, pErrorCode)) {
            return 0;
        }
    } else {
        // Each state is 1024 bytes and each fallback 8: two states with three fallbacks take 2048
        // + 24 = 2072 bytes. The 64-bit arithmetic keeps large counts from wrapping.
        uint64_t stateBytes = (uint64_t)countStates * 1024 + (uint64_t)countToUFallbacks * 8;
        // This order keeps the unsigned differences below from wrapping and the regions from
        // overlapping, as a unit converted twice would end up in its old order.
        if (offsetToUCodeUnits > offsetFromUTable || offsetFromUTable > offsetFromUBytes ||
            headerBytes + stateBytes > offsetToUCodeUnits) {
            udata_printError(ds, "ucnv_swap(): the table offsets are out of order\n");
            *pErrorCode = U_INVALID_FORMAT_ERROR;
            return 0;
        }
        bool ok = swapIn(ds, s32, mIn, mOut, size, headerBytes, stateBytes, pErrorCode) &&
                  swapIn(ds, s16, mIn, mOut, size, offsetToUCodeUnits,
                         offsetFromUTable - offsetToUCodeUnits, pErrorCode);
        // Single-byte output has 16-bit units all the way from the trie to the end of the results,
        // so one region covers both.
        if (outputType == kOutput1) {
            ok = ok && swapIn(ds, s16, mIn, mOut, size, offsetFromUTable,
                              (uint64_t)offsetFromUBytes + fromUBytesLength - offsetFromUTable,
                              pErrorCode);
        } else {
            // Bit 0 of the mask selects the long stage 1 of 0x440 entries (2176 bytes) over the
            // short one of 0x40 entries (128 bytes).
            uint64_t stage1Bytes = (unicodeMask & 1) != 0 ? 2 * 0x440 : 2 * 0x40;
            // Must precede the stage 2 conversion, whose length is a subtraction that would
            // otherwise wrap.
            if (offsetFromUTable + stage1Bytes > offsetFromUBytes) {
                udata_printError(ds, "ucnv_swap(): from-Unicode stage 1 overlaps the results\n");
                *pErrorCode = U_INVALID_FORMAT_ERROR;
                return 0;
            }
            ok = ok &&
                 swapIn(ds, s16, mIn, mOut, size, offsetFromUTable, stage1Bytes, pErrorCode) &&
                 swapIn(ds, s32, mIn, mOut, size, offsetFromUTable + stage1Bytes,
                        offsetFromUBytes - offsetFromUTable - stage1Bytes, pErrorCode);
            // Output types that match neither branch have byte-wise results, which the copy above
            // has already delivered.
            if (outputType == kOutput2 || outputType == kOutput3Euc || outputType == kOutput2Siso) {
                ok = ok && swapIn(ds, s16, mIn, mOut, size, offsetFromUBytes, fromUBytesLength,
                                  pErrorCode);
            } else if (outputType == kOutput4) {
                ok = ok && swapIn(ds, s32, mIn, mOut, size, offsetFromUBytes, fromUBytesLength,
                                  pErrorCode);
            }
            // With no fast index the length is 0 and nothing is converted.
            ok = ok &&
                 swapIn(ds, s16, mIn, mOut, size, (uint64_t)offsetFromUBytes + fromUBytesLength,
                        fastIndexLength, pErrorCode);
        }
        if (!ok) {
            return 0;
        }
    }
    if (extOffset != 0) {
        const uint8_t *xIn = mIn + extOffset;
        uint8_t *xOut = mOut + extOffset;
        // Equals the size stored in word 31, because size was computed as extOffset plus that
        // word.
        uint64_t xSize = size - extOffset;
        // A native-order copy of the index, needed because the index is converted too and may
        // share its memory with the output.
        uint32_t x[32];
        for (int i = 0; i < 32; ++i) {
            x[i] = udata_load32(ds, xIn + 4 * i);
        }
        // x[7] counts two parallel arrays: a count of 10 means 20 bytes at x[5] and 40 bytes at
        // x[6]. The index may be longer than the 32 words read here, so its conversion uses its
        // own length x[0].
        bool ok = x[0] >= 32 &&
                  swapIn(ds, s32, xIn, xOut, xSize, x[1], 4 * (uint64_t)x[2], pErrorCode) &&
                  swapIn(ds, s16, xIn, xOut, xSize, x[3], 2 * (uint64_t)x[4], pErrorCode) &&
                  swapIn(ds, s16, xIn, xOut, xSize, x[5], 2 * (uint64_t)x[7], pErrorCode) &&
                  swapIn(ds, s32, xIn, xOut, xSize, x[6], 4 * (uint64_t)x[7], pErrorCode) &&
                  swapIn(ds, s16, xIn, xOut, xSize, x[10], 2 * (uint64_t)x[12], pErrorCode) &&
                  swapIn(ds, s16, xIn, xOut, xSize, x[13], 2 * (uint64_t)x[14], pErrorCode) &&
                  swapIn(ds, s32, xIn, xOut, xSize, x[15], 4 * (uint64_t)x[16], pErrorCode) &&
                  swapIn(ds, s32, xIn, xOut, xSize, 0, 4 * (uint64_t)x[0], pErrorCode);
        // swapIn sets an error code for its own failures. Only a short index fails without one, so
        // the code is set here for that case.
        if (!ok) {
            if (U_SUCCESS(*pErrorCode)) {
                udata_printError(ds, "ucnv_swap(): extension index of %u words is too short\n",
                                 (unsigned)x[0]);
                *pErrorCode = U_INVALID_FORMAT_ERROR;
            }
            return 0;
        }
    }
    return headerSize + (int32_t)structSize + (int32_t)size;
}
