// ucnv_swapAliases and ucnvsel_swap: the converter alias table (a table of
// contents of section sizes in 16-bit units, then the sections: converters,
// tags, aliases, the untagged converter of each alias, the tagged alias
// array and lists, the options, the strings and the normalized strings) and
// the serialized converter selector (three words, the rows, the names, the
// trie).
//
// The alias list is binary-searched by the compare form of its names, whose
// order differs between ASCII and EBCDIC: a change of family sorts it (and
// the untagged converter list parallel to it) anew.
#include "zyl/converter_names.h"
#include "zyl/converter_swap.h"

#include "data/swapper.h"
#include "foundation/memory.h"
#include "foundation/sort.h"

namespace {

const int32_t kFixedRows = 500;
const int32_t kMaxCompareName = 256;
const uint32_t kSelectorSignature = 0x66778899;

struct AliasRow {
    uint16_t stringOffset;  // in 16-bit units from the string table
    uint16_t unused;
    uint32_t index;
};

struct AliasSortContext {
    const UDataSwapper *ds;
    const char *strings;  // the converted string table
};

int32_t U_EXPORT2 compareAliases(const void *context, const void *left, const void *right) {
    const AliasSortContext *c = static_cast<const AliasSortContext *>(context);
    char a[kMaxCompareName];
    char b[kMaxCompareName];
    const char *s1 = c->strings + 2 * static_cast<const AliasRow *>(left)->stringOffset;
    const char *s2 = c->strings + 2 * static_cast<const AliasRow *>(right)->stringOffset;
    if (c->ds->outCharset == U_EBCDIC_FAMILY) {
        ucnv_io_stripEBCDICForCompare(a, s1);
        ucnv_io_stripEBCDICForCompare(b, s2);
    } else {
        ucnv_io_stripASCIIForCompare(a, s1);
        ucnv_io_stripASCIIForCompare(b, s2);
    }
    return (int32_t)strcmp(a, b);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 ucnv_swapAliases(const UDataSwapper *ds, const void *inData,
                                          int32_t length, void *outData, UErrorCode *pErrorCode) {
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "CvAl", 3, -1,
        "ucnv_swapAliases(): data format %02x.%02x.%02x.%02x (format version "
        "%02x) is not an alias table\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    int32_t available = length < 0 ? -1 : length - headerSize;
    const char kTooFew[] =
        "ucnv_swapAliases(): too few bytes (%d after header) for an alias table\n";
    if (available >= 0 && available < 36) {
        udata_printError(ds, kTooFew, (int)available);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    uint32_t sectionCount = udata_load32(ds, in);
    if (sectionCount != 8 && sectionCount != 9) {
        udata_printError(ds,
                         "ucnv_swapAliases(): table of contents contains unsupported number of "
                         "sections (%u sections)\n",
                         (unsigned)sectionCount);
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return 0;
    }
    // The 36 bytes checked above hold a table of contents of 8 sections, not 9.
    if (available >= 0 && available < 4 * ((int32_t)sectionCount + 1)) {
        udata_printError(ds, kTooFew, (int)available);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    // Section starts and sizes in 16-bit units; index 1..9 as in the table of contents.
    uint64_t start[10] = {};
    uint64_t size[10] = {};
    uint64_t at = 2 * (uint64_t)sectionCount + 2;
    for (uint32_t i = 1; i <= sectionCount; ++i) {
        size[i] = udata_load32(ds, in + 4 * i);
        start[i] = at;
        at += size[i];
    }
    uint64_t total = at;
    if (2 * total > (uint64_t)(0x7fffffff - headerSize) ||
        (available >= 0 && (uint64_t)available < 2 * total)) {
        udata_printError(ds, kTooFew, (int)available);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    if (length < 0) {
        return headerSize + 2 * (int32_t)total;
    }
    if (size[3] != size[4]) {
        udata_printError(ds, "ucnv_swapAliases(): the alias list and the untagged converter list "
                             "differ in length\n");
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return 0;
    }
    if (in != out) {
        uprv_memcpy(out, in, 2 * (size_t)total);
    }
    ds->swapArray32(ds, in, 4 * ((int32_t)sectionCount + 1), out, pErrorCode);
    for (uint32_t i = 8; i <= sectionCount; ++i) {
        ds->swapInvChars(ds, in + 2 * start[i], 2 * (int32_t)size[i], out + 2 * start[i],
                         pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            udata_printError(ds, "ucnv_swapAliases().swapInvChars(charset names) failed\n");
            return 0;
        }
    }
    UDataSwapFn *s16 = ds->swapArray16;
    const uint32_t kUnitSections[] = {1, 2, 5, 6, 7};
    for (uint32_t i : kUnitSections) {
        s16(ds, in + 2 * start[i], 2 * (int32_t)size[i], out + 2 * start[i], pErrorCode);
    }
    const uint8_t *pAliases = in + 2 * start[3];
    const uint8_t *pUntagged = in + 2 * start[4];
    uint8_t *qAliases = out + 2 * start[3];
    uint8_t *qUntagged = out + 2 * start[4];
    uint32_t count = (uint32_t)size[3];
    if (ds->inCharset == ds->outCharset) {
        s16(ds, pAliases, 2 * (int32_t)count, qAliases, pErrorCode);
        s16(ds, pUntagged, 2 * (int32_t)count, qUntagged, pErrorCode);
        return U_SUCCESS(*pErrorCode) ? headerSize + 2 * (int32_t)total : 0;
    }
    // Every name must end inside the string table and fit the compare buffer.
    const char *strings = reinterpret_cast<const char *>(out) + 2 * start[8];
    uint64_t stringsBytes = 2 * size[8];
    AliasRow fixedRows[kFixedRows];
    uint16_t fixedUnits[2 * kFixedRows];
    SwapScratch scratch;
    AliasRow *rows = fixedRows;
    uint16_t *units = fixedUnits;
    if (count > (uint32_t)kFixedRows) {
        scratch.p = uprv_malloc((size_t)count * (sizeof(AliasRow) + 4));
        if (scratch.p == nullptr) {
            udata_printError(ds,
                             "ucnv_swapAliases(): unable to allocate memory for sorting tables "
                             "(max length: %u)\n",
                             (unsigned)count);
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            return 0;
        }
        rows = static_cast<AliasRow *>(scratch.p);
        units = reinterpret_cast<uint16_t *>(rows + count);
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t offset = udata_load16(ds, pAliases + 2 * i);
        uint64_t byteOffset = 2 * (uint64_t)offset;
        size_t room = byteOffset < stringsBytes ? (size_t)(stringsBytes - byteOffset) : 0;
        if (room > (size_t)kMaxCompareName) {
            room = kMaxCompareName;
        }
        if (room == 0 || memchr(strings + byteOffset, 0, room) == nullptr) {
            udata_printError(ds, "ucnv_swapAliases(): alias %u has a bad name offset %u\n",
                             (unsigned)i, (unsigned)offset);
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return 0;
        }
        rows[i].stringOffset = offset;
        rows[i].unused = 0;
        rows[i].index = i;
    }
    AliasSortContext context = {ds, strings};
    uprv_sortArray(rows, (int32_t)count, (int32_t)sizeof(AliasRow), compareAliases, &context, false,
                   pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        udata_printError(ds, "ucnv_swapAliases().uprv_sortArray(%u items) failed\n",
                         (unsigned)count);
        return 0;
    }
    // Read every input unit before writing: this works in place.
    for (uint32_t i = 0; i < count; ++i) {
        units[i] = rows[i].stringOffset;
        units[count + i] = udata_load16(ds, pUntagged + 2 * rows[i].index);
    }
    for (uint32_t i = 0; i < count; ++i) {
        udata_store16(ds, qAliases + 2 * i, units[i]);
        udata_store16(ds, qUntagged + 2 * i, units[count + i]);
    }
    return U_SUCCESS(*pErrorCode) ? headerSize + 2 * (int32_t)total : 0;
}

// The serialized selector names its own charset family (word 1), so the
// conversion writes the output family there: the names below it are in that
// family afterwards. Its signature is checked as read from the input; a
// selector that does not start with it is U_INVALID_FORMAT_ERROR.
U_CAPI int32_t U_EXPORT2 ucnvsel_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                      void *outData, UErrorCode *pErrorCode) {
    if (!udata_swapArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    if (outData == nullptr || length < 12) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData);
    uint8_t *out = static_cast<uint8_t *>(outData);
    if (udata_load32(ds, in) != kSelectorSignature) {
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return 0;
    }
    uint32_t rowWords = udata_load32(ds, in + 8);
    uint64_t at = 12;
    if (rowWords > ((uint64_t)length - at) / 4) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    ds->swapArray32(ds, in, 12, out, pErrorCode);
    udata_store32(ds, out + 4, ds->outCharset);
    ds->swapArray32(ds, in + at, 4 * (int32_t)rowWords, out + at, pErrorCode);
    at += 4 * (uint64_t)rowWords;
    if (at + 4 > (uint64_t)length) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    uint32_t namesLength = udata_load32(ds, in + at);
    ds->swapArray32(ds, in + at, 4, out + at, pErrorCode);
    at += 4;
    if (namesLength > (uint64_t)length - at) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    ds->swapInvChars(ds, in + at, (int32_t)namesLength, out + at, pErrorCode);
    at += namesLength;
    if (U_FAILURE(*pErrorCode) || at + 4 > (uint64_t)length) {
        if (U_SUCCESS(*pErrorCode)) {
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        }
        return 0;
    }
    uint32_t trieLength = udata_load32(ds, in + at);
    ds->swapArray32(ds, in + at, 4, out + at, pErrorCode);
    at += 4;
    if (trieLength > (uint64_t)length - at) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    utrie_swap(ds, in + at, (int32_t)trieLength, out + at, pErrorCode);
    return U_SUCCESS(*pErrorCode) ? (int32_t)(at + trieLength) : 0;
}
