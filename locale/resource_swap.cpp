// ures_swap: a resource bundle ("ResB" 1.x).
//
// The bundle is an array of 32-bit words: the root resource, in format 1.1
// and later an index (its length, the end of the keys, the end of the
// bundle, the largest table length...), the key strings, then the bodies of
// the resources. A resource word holds the type in bits 28..31 and the word
// offset of its body in bits 0..27.
//
// Two walks over the resource tree:
// - the check walk visits every body once, proves that it lies inside the
//   bundle and that its type is known, and finds the largest table; format
//   1.0, which has no index, also takes the end of the keys (the smallest
//   body offset) and the end of the bundle (the largest body limit) from it.
//   Format 1.1 bundles are checked the same way although their index gives
//   those values, so that the swap walk below never reads outside the bundle
//   whatever the data says;
// - the swap walk converts every body once (bodies may be shared, and a
//   second conversion would undo the first), keys and items of tables in
//   the key order of the output family.
// Both walks mark the bodies they have seen, so a table that contains itself
// ends the walk instead of recursing forever; nesting deeper than
// kMaxDepth is refused.
//
// A resource with offset 0 has no body: the empty string (the word 0) and,
// for the other types, nothing the reader would follow either.
#include "zyl/resource_swap.h"

#include "data/swapper.h"
#include "foundation/memory.h"
#include "foundation/sort.h"
#include "zyl/resource_bundle.h"

namespace {

const int32_t kTable32 = 4;
const int32_t kMaxDepth = 512;
const int32_t kFixedScratch = 200;

inline int32_t resType(uint32_t res) {
    return (int32_t)(res >> 28);
}
inline int32_t resOffset(uint32_t res) {
    return (int32_t)(res & 0x0fffffff);
}

struct Row {
    int32_t keyOffset;
    int32_t index;
};

struct Walk {
    const UDataSwapper *ds;
    const uint8_t *in;  // the bundle (after the data header)
    uint8_t *out;
    int32_t bundleLength;  // words
    uint32_t *seen;        // one bit per word offset; null when the length is unknown
    int32_t keysTop;       // words
    int32_t top;
    int32_t maxTableLength;
    int32_t keysStartBytes;
    int32_t keysTopBytes;
    Row *rows;
    uint32_t *resort;

    uint32_t word(int32_t offset) const { return udata_load32(ds, in + 4 * (int64_t)offset); }

    // True the first time offset is met.
    bool firstVisit(int32_t offset) {
        if (seen == nullptr) {
            return true;
        }
        uint32_t bit = 1u << (offset & 31);
        if ((seen[offset >> 5] & bit) != 0) {
            return false;
        }
        seen[offset >> 5] |= bit;
        return true;
    }
};

// The check walk (also the preflight of format 1.0).
void checkResource(Walk &w, uint32_t res, int32_t depth, UErrorCode *pErrorCode) {
    int32_t type = resType(res);
    int32_t offset = resOffset(res);
    if (offset == 0 || type == URES_INT) {
        return;
    }
    if (offset >= w.bundleLength) {
        udata_printError(w.ds,
                         "ures_preflightResource(res=%08x) resource offset exceeds bundle length "
                         "%d\n",
                         (unsigned)res, (int)w.bundleLength);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    if (depth > kMaxDepth) {
        udata_printError(w.ds, "ures_preflightResource(res=%08x) nested too deeply\n",
                         (unsigned)res);
        *pErrorCode = U_INVALID_FORMAT_ERROR;
        return;
    }
    if (!w.firstVisit(offset)) {
        return;
    }
    if (offset < w.keysTop) {
        w.keysTop = offset;
    }
    int64_t limit;
    int64_t items = 0;
    int64_t count = 0;
    switch (type) {
    case URES_STRING:
    case URES_ALIAS: limit = offset + 1 + ((int64_t)w.word(offset) + 2) / 2; break;
    case URES_BINARY: limit = offset + 1 + ((int64_t)w.word(offset) + 3) / 4; break;
    case URES_TABLE:
        count = udata_load16(w.ds, w.in + 4 * (int64_t)offset);
        items = offset + count / 2 + 1;
        limit = items + count;
        break;
    case kTable32:
        count = w.word(offset);
        items = offset + count + 1;
        limit = items + count;
        break;
    case URES_ARRAY:
        count = w.word(offset);
        items = offset + 1;
        limit = items + count;
        break;
    case URES_INT_VECTOR: limit = offset + 1 + (int64_t)w.word(offset); break;
    default:
        udata_printError(w.ds, "ures_preflightResource(res=%08x) unknown resource type\n",
                         (unsigned)res);
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return;
    }
    if (limit > w.bundleLength) {
        udata_printError(w.ds,
                         "ures_preflightResource(res=%08x) resource limit exceeds bundle length "
                         "%d\n",
                         (unsigned)res, (int)w.bundleLength);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    if (limit > w.top) {
        w.top = (int32_t)limit;
    }
    if (type == URES_TABLE || type == kTable32 || type == URES_ARRAY) {
        if (type != URES_ARRAY && count > w.maxTableLength) {
            w.maxTableLength = (int32_t)count;
        }
        for (int64_t i = 0; i < count; ++i) {
            uint32_t item = w.word((int32_t)(items + i));
            checkResource(w, item, depth + 1, pErrorCode);
            if (U_FAILURE(*pErrorCode)) {
                udata_printError(w.ds,
                                 type == URES_ARRAY
                                     ? "ures_preflightResource(array res=%08x)[%d].recurse(%08x) "
                                       "failed\n"
                                     : "ures_preflightResource(table res=%08x)[%d].recurse(%08x) "
                                       "failed\n",
                                 (unsigned)res, (int)i, (unsigned)item);
                return;
            }
        }
    }
}

int32_t U_EXPORT2 compareKeys(const void *context, const void *left, const void *right) {
    const char *bundle = static_cast<const char *>(context);
    return (int32_t)strcmp(bundle + static_cast<const Row *>(left)->keyOffset,
                           bundle + static_cast<const Row *>(right)->keyOffset);
}

const UChar kCollationBinKey[] = {'%', '%', 'C', 'o', 'l', 'l', 'a', 't',
                                  'i', 'o', 'n', 'B', 'i', 'n', 0};

// A key offset (in bytes) must point into the converted key strings.
bool keyOk(const Walk &w, int32_t keyOffset) {
    return keyOffset >= w.keysStartBytes && keyOffset < w.keysTopBytes &&
           memchr(w.out + keyOffset, 0, (size_t)(w.keysTopBytes - keyOffset)) != nullptr;
}

void swapResource(Walk &w, uint32_t res, const char *key, UErrorCode *pErrorCode);

void swapTable(Walk &w, uint32_t res, int32_t type, int32_t offset, UErrorCode *pErrorCode) {
    const UDataSwapper *ds = w.ds;
    const uint8_t *p = w.in + 4 * (int64_t)offset;
    uint8_t *q = w.out + 4 * (int64_t)offset;
    int32_t count;
    int32_t keyWidth;
    if (type == URES_TABLE) {
        count = udata_load16(ds, p);
        ds->swapArray16(ds, p, 2, q, pErrorCode);
        keyWidth = 2;
    } else {
        count = (int32_t)udata_load32(ds, p);
        ds->swapArray32(ds, p, 4, q, pErrorCode);
        keyWidth = 4;
    }
    if (count == 0) {
        return;
    }
    const uint8_t *pKeys = p + keyWidth;
    uint8_t *qKeys = q + keyWidth;
    int32_t itemsOffset = type == URES_TABLE ? offset + count / 2 + 1 : offset + count + 1;
    const uint8_t *pItems = w.in + 4 * (int64_t)itemsOffset;
    uint8_t *qItems = w.out + 4 * (int64_t)itemsOffset;
    // The scratch rows serve every table, the ones the recursion meets too,
    // so they are filled only after it.
    for (int32_t i = 0; i < count; ++i) {
        int32_t keyOffset = keyWidth == 2 ? udata_load16(ds, pKeys + 2 * i)
                                          : (int32_t)udata_load32(ds, pKeys + 4 * i);
        if (!keyOk(w, keyOffset)) {
            udata_printError(ds,
                             "ures_swapResource(table res=%08x)[%d] key offset %d is outside "
                             "the keys\n",
                             (unsigned)res, (int)i, (int)keyOffset);
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return;
        }
        uint32_t item = udata_load32(ds, pItems + 4 * i);
        swapResource(w, item, reinterpret_cast<const char *>(w.out) + keyOffset, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            udata_printError(ds, "ures_swapResource(table res=%08x)[%d].recurse(%08x) failed\n",
                             (unsigned)res, (int)i, (unsigned)item);
            return;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        w.rows[i].keyOffset = keyWidth == 2 ? udata_load16(ds, pKeys + 2 * i)
                                            : (int32_t)udata_load32(ds, pKeys + 4 * i);
        w.rows[i].index = i;
    }
    if (ds->inCharset != ds->outCharset) {
        uprv_sortArray(w.rows, count, (int32_t)sizeof(Row), compareKeys, w.out, false, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            udata_printError(ds,
                             "ures_swapResource(table res=%08x).uprv_sortArray(%d items) "
                             "failed\n",
                             (unsigned)res, (int)count);
            return;
        }
    }
    // Every input unit is read before the first output unit is written, so
    // this works in place.
    for (int32_t i = 0; i < count; ++i) {
        w.resort[i] = udata_load32(ds, pItems + 4 * w.rows[i].index);
    }
    for (int32_t i = 0; i < count; ++i) {
        if (keyWidth == 2) {
            udata_store16(ds, qKeys + 2 * i, (uint16_t)w.rows[i].keyOffset);
        } else {
            udata_store32(ds, qKeys + 4 * i, (uint32_t)w.rows[i].keyOffset);
        }
        udata_store32(ds, qItems + 4 * i, w.resort[i]);
    }
}

void swapResource(Walk &w, uint32_t res, const char *key, UErrorCode *pErrorCode) {
    int32_t type = resType(res);
    int32_t offset = resOffset(res);
    if (offset == 0 || type == URES_INT || !w.firstVisit(offset)) {
        return;
    }
    const UDataSwapper *ds = w.ds;
    const uint8_t *p = w.in + 4 * (int64_t)offset;
    uint8_t *q = w.out + 4 * (int64_t)offset;
    switch (type) {
    case URES_STRING:
    case URES_ALIAS: {
        int32_t count = (int32_t)udata_load32(ds, p);
        ds->swapArray32(ds, p, 4, q, pErrorCode);
        ds->swapArray16(ds, p + 4, 2 * count, q + 4, pErrorCode);
        break;
    }
    case URES_BINARY: {
        int32_t count = (int32_t)udata_load32(ds, p);
        ds->swapArray32(ds, p, 4, q, pErrorCode);
        if (key != nullptr && ds->compareInvChars(ds, key, -1, kCollationBinKey, -1) == 0) {
            ucol_swapBinary(ds, p + 4, count, q + 4, pErrorCode);
        }
        break;
    }
    case URES_INT_VECTOR: {
        int32_t count = (int32_t)udata_load32(ds, p);
        ds->swapArray32(ds, p, 4 * (count + 1), q, pErrorCode);
        break;
    }
    case URES_ARRAY: {
        int32_t count = (int32_t)udata_load32(ds, p);
        ds->swapArray32(ds, p, 4, q, pErrorCode);
        for (int32_t i = 0; i < count; ++i) {
            uint32_t item = udata_load32(ds, p + 4 + 4 * i);
            swapResource(w, item, nullptr, pErrorCode);
            if (U_FAILURE(*pErrorCode)) {
                udata_printError(ds, "ures_swapResource(array res=%08x)[%d].recurse(%08x) failed\n",
                                 (unsigned)res, (int)i, (unsigned)item);
                return;
            }
        }
        ds->swapArray32(ds, p + 4, 4 * count, q + 4, pErrorCode);
        break;
    }
    case URES_TABLE:
    case kTable32: swapTable(w, res, type, offset, pErrorCode); break;
    default: *pErrorCode = U_UNSUPPORTED_ERROR; break;
    }
}

}  // namespace

U_CAPI int32_t U_EXPORT2 ures_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                   void *outData, UErrorCode *pErrorCode) {
    if (!udata_swapArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "ResB", 1, -1,
        "ures_swap(): data format %02x.%02x.%02x.%02x (format version %02x) is "
        "not a resource bundle\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    bool hasIndex = udata_swapInfoBytes(inData)[13] >= 1;
    Walk w = {};
    w.ds = ds;
    w.in = static_cast<const uint8_t *>(inData) + headerSize;
    w.out = static_cast<uint8_t *>(outData) + headerSize;
    // Without a length the data is trusted up to the largest offset.
    w.bundleLength = length < 0 ? 0x0fffffff : (length - headerSize) / 4;
    if (length >= 0 && w.bundleLength < (hasIndex ? 6 : 1)) {
        return udata_tooFewBytes(
            ds, "ures_swap(): too few bytes (%d after header) for a resource bundle\n",
            (int32_t)(length - headerSize), pErrorCode);
    }
    uint32_t root = w.word(0);
    int32_t keysStart = 1;
    SwapScratch seen;
    if (length >= 0) {
        seen.p = uprv_malloc(((size_t)w.bundleLength + 31) / 32 * 4);
        if (seen.p == nullptr) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            return 0;
        }
        uprv_memset(seen.p, 0, ((size_t)w.bundleLength + 31) / 32 * 4);
        w.seen = static_cast<uint32_t *>(seen.p);
    }
    if (hasIndex) {
        uint32_t indexLength = w.word(1);
        uint32_t keysTop = w.word(2);
        uint32_t top = w.word(4);
        if (length >= 0 && top > (uint32_t)w.bundleLength) {
            udata_printError(ds, "ures_swap(): resource top %d exceeds bundle length %d\n",
                             (int)top, (int)w.bundleLength);
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return 0;
        }
        if (length < 0) {
            return headerSize + 4 * (int32_t)(top & 0x0fffffff);
        }
        // The index must describe a bundle: keys after the index, the end
        // after the keys.
        if (indexLength < 5 || indexLength >= top || keysTop < 1 + indexLength || keysTop > top) {
            udata_printError(ds,
                             "ures_swap(): index length %u, keys top %u and top %u do not "
                             "fit together\n",
                             (unsigned)indexLength, (unsigned)keysTop, (unsigned)top);
            *pErrorCode = U_INVALID_FORMAT_ERROR;
            return 0;
        }
        keysStart = 1 + (int32_t)indexLength;
        w.bundleLength = (int32_t)top;
        w.keysTop = w.bundleLength;
        checkResource(w, root, 0, pErrorCode);
        w.keysTop = (int32_t)keysTop;
        w.top = (int32_t)top;
    } else {
        w.keysTop = w.bundleLength;
        w.top = 1;
        checkResource(w, root, 0, pErrorCode);
        if (w.top < w.keysTop) {
            w.top = w.keysTop;
        }
        if (U_SUCCESS(*pErrorCode) && length < 0) {
            return headerSize + 4 * w.top;
        }
    }
    if (U_FAILURE(*pErrorCode)) {
        udata_printError(ds, "ures_preflightResource(root res=%08x) failed\n", (unsigned)root);
        return 0;
    }

    if (w.in != w.out) {
        uprv_memcpy(w.out, w.in, 4 * (size_t)w.top);
    }
    udata_swapInvStringBlock(ds, w.in + 4 * keysStart, 4 * (w.keysTop - keysStart),
                             w.out + 4 * keysStart, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        udata_printError(ds, "ures_swap().udata_swapInvStringBlock(keys[%d]) failed\n",
                         (int)(4 * w.keysTop - 4));
        return 0;
    }
    w.keysStartBytes = 4 * keysStart;
    w.keysTopBytes = 4 * w.keysTop;

    Row fixedRows[kFixedScratch];
    uint32_t fixedResort[kFixedScratch];
    SwapScratch tables;
    if (w.maxTableLength <= kFixedScratch) {
        w.rows = fixedRows;
        w.resort = fixedResort;
    } else {
        tables.p = uprv_malloc((size_t)w.maxTableLength * (sizeof(Row) + sizeof(uint32_t)));
        if (tables.p == nullptr) {
            udata_printError(ds,
                             "ures_swap(): unable to allocate memory for sorting tables (max "
                             "length: %d)\n",
                             (int)w.maxTableLength);
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            return 0;
        }
        w.rows = static_cast<Row *>(tables.p);
        w.resort = reinterpret_cast<uint32_t *>(w.rows + w.maxTableLength);
    }
    uprv_memset(w.seen, 0, ((size_t)w.bundleLength + 31) / 32 * 4);
    swapResource(w, root, nullptr, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        udata_printError(ds, "ures_swapResource(root res=%08x) failed\n", (unsigned)root);
        return 0;
    }
    ds->swapArray32(ds, w.in, 4 * keysStart, w.out, pErrorCode);
    return U_SUCCESS(*pErrorCode) ? headerSize + 4 * w.top : 0;
}
