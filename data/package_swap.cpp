// udata_swapPackage: a common data package ("CmnD"): the data header, the
// table of contents (count, then count pairs of name offset and data offset,
// counted from the start of the payload), the entry names, and the items,
// each converted by the caller's item swapper.
//
// The loader binary-searches the entry names byte-wise, and the order of the
// invariant characters differs between ASCII and EBCDIC, so a change of
// family sorts the entries anew. An item's length is the distance to the next
// item, so the items are then laid out in the new order: each keeps a slot of
// its old size (item and padding), and the package keeps its length. With the
// family unchanged every item stays where it is.
#include "data/swapper.h"
#include "foundation/memory.h"
#include "foundation/sort.h"

namespace {

struct PackageEntry {
    uint32_t nameOffset;
    uint32_t dataOffset;  // in the input
    uint32_t slotLength;  // to the next item (or the end of the package)
};

struct SortContext {
    const char *names;  // the converted payload
};

int32_t U_EXPORT2 compareEntryNames(const void *context, const void *left, const void *right) {
    const char *names = static_cast<const SortContext *>(context)->names;
    return (int32_t)strcmp(names + static_cast<const PackageEntry *>(left)->nameOffset,
                           names + static_cast<const PackageEntry *>(right)->nameOffset);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 udata_swapPackage(const UDataSwapper *ds, const void *inData,
                                           int32_t length, void *outData, UDataSwapFn *swapItem,
                                           UErrorCode *pErrorCode) {
    if (!udata_swapArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    if (swapItem == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "CmnD", 1, -1,
        "udata_swapPackage(): data format %02x.%02x.%02x.%02x (format version "
        "%02x) is not a common data package\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    int64_t payloadLength = length < 0 ? -1 : length - headerSize;
    if (payloadLength >= 0 && payloadLength < 4) {
        return udata_tooFewBytes(
            ds, "udata_swapPackage(): too few bytes (%d after header) for a package\n",
            (int32_t)(payloadLength), pErrorCode);
    }
    uint32_t count = udata_load32(ds, in);
    int64_t tocEnd = 4 + 8 * (int64_t)count;
    if (payloadLength >= 0 && tocEnd > payloadLength) {
        udata_printError(ds,
                         "udata_swapPackage(): too few bytes (%d after header) for a table of "
                         "contents of %u entries\n",
                         (int)payloadLength, (unsigned)count);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    if (count == 0) {
        if (length > 0) {
            ds->swapArray32(ds, in, 4, out, pErrorCode);
            if (out != in) {
                uprv_memcpy(out + 4, in + 4, (size_t)(payloadLength - 4));
            }
        }
        return U_SUCCESS(*pErrorCode) ? (length < 0 ? headerSize + 4 : length) : 0;
    }
    if (length < 0) {
        // The package ends with its last item.
        uint32_t lastOffset = udata_load32(ds, in + 8 * (int64_t)count);
        int32_t itemLength = swapItem(ds, in + lastOffset, -1, nullptr, pErrorCode);
        return U_SUCCESS(*pErrorCode) ? headerSize + (int32_t)lastOffset + itemLength : 0;
    }

    // Read and check the table of contents.
    SwapScratch entriesScratch;
    entriesScratch.p = uprv_malloc((size_t)count * sizeof(PackageEntry));
    PackageEntry *entries = static_cast<PackageEntry *>(entriesScratch.p);
    if (entries == nullptr) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].nameOffset = udata_load32(ds, in + 4 + 8 * (int64_t)i);
        entries[i].dataOffset = udata_load32(ds, in + 8 + 8 * (int64_t)i);
    }
    uint32_t firstData = entries[0].dataOffset;
    for (uint32_t i = 0; i < count; ++i) {
        PackageEntry &e = entries[i];
        int64_t next = i + 1 < count ? entries[i + 1].dataOffset : payloadLength;
        if (e.dataOffset < tocEnd || e.dataOffset > next || next > payloadLength) {
            udata_printError(ds, "udata_swapPackage(): entry %u has a bad data offset 0x%x\n",
                             (unsigned)i, (unsigned)e.dataOffset);
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return 0;
        }
        // Names lie between the table of contents and the first item.
        if (e.nameOffset < tocEnd || e.nameOffset >= firstData ||
            memchr(in + e.nameOffset, 0, firstData - e.nameOffset) == nullptr) {
            udata_printError(ds, "udata_swapPackage(): entry %u has a bad name offset 0x%x\n",
                             (unsigned)i, (unsigned)e.nameOffset);
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return 0;
        }
        e.slotLength = (uint32_t)(next - e.dataOffset);
        if (e.slotLength < 24) {
            udata_printError(ds,
                             "udata_swapPackage(): entry %u has %u bytes, too few for an item\n",
                             (unsigned)i, (unsigned)e.slotLength);
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return 0;
        }
    }

    // The names, then the order of the entries in the output.
    udata_swapInvStringBlock(ds, in + tocEnd, (int32_t)(firstData - tocEnd), out + tocEnd,
                             pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        udata_printError(ds, "udata_swapPackage(): the entry names do not convert\n");
        return 0;
    }
    const uint8_t *items = in;
    SwapScratch itemsScratch;
    if (ds->inCharset != ds->outCharset) {
        SortContext context = {reinterpret_cast<const char *>(out)};
        uprv_sortArray(entries, (int32_t)count, (int32_t)sizeof(PackageEntry), compareEntryNames,
                       &context, false, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            return 0;
        }
        if (in == out) {
            // The items move: convert from a copy of them.
            size_t itemsLength = (size_t)(payloadLength - firstData);
            itemsScratch.p = uprv_malloc(itemsLength > 0 ? itemsLength : 1);
            if (itemsScratch.p == nullptr) {
                *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
                return 0;
            }
            uprv_memcpy(itemsScratch.p, in + firstData, itemsLength);
            items = static_cast<const uint8_t *>(itemsScratch.p) - firstData;
        }
    }

    // The items, each in its slot; what the item swapper does not cover
    // (the padding after the item) is carried over.
    uint32_t at = firstData;
    for (uint32_t i = 0; i < count; ++i) {
        const PackageEntry &e = entries[i];
        const uint8_t *item = items + e.dataOffset;
        // Every item must be in the package's own form: an item that says
        // otherwise would come out as neither.
        if (item[8] != (uint8_t)ds->inIsBigEndian || item[9] != ds->inCharset) {
            udata_printError(ds,
                             "udata_swapPackage(): entry %s is not in the form of its package "
                             "(isBigEndian %d, charsetFamily %d)\n",
                             reinterpret_cast<const char *>(out) + e.nameOffset, item[8], item[9]);
            *pErrorCode = U_INVALID_FORMAT_ERROR;
            return 0;
        }
        int32_t itemLength = swapItem(ds, item, (int32_t)e.slotLength, out + at, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            udata_printError(ds, "udata_swapPackage(): entry %s failed to swap (%s)\n",
                             reinterpret_cast<const char *>(out) + e.nameOffset,
                             u_errorName(*pErrorCode));
            return 0;
        }
        if (out + at != item && (uint32_t)itemLength < e.slotLength) {
            uprv_memmove(out + at + itemLength, item + itemLength, e.slotLength - itemLength);
        }
        udata_store32(ds, out + 4 + 8 * (int64_t)i, e.nameOffset);
        udata_store32(ds, out + 8 + 8 * (int64_t)i, at);
        at += e.slotLength;
    }
    udata_store32(ds, out, count);
    return length;
}
