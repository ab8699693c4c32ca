// The swappers of the property data items: upname_swap (property and value
// names), uchar_swapNames (character names) and uprops_swap (the serialized
// core properties). The layouts are described where the items are read
// (property_names.cpp, char_names.cpp) and written (tools/gen_props).
//
// Every offset the data gives is checked against the payload before it is
// followed: a map, group or range outside it is U_INDEX_OUTOFBOUNDS_ERROR.
#include "zyl/names_swap.h"

#include "data/swapper.h"
#include "foundation/memory.h"
#include "foundation/sort.h"
#include "props/char_names.h"
#include "props/property_names.h"

namespace {

// ---- property and value names ------------------------------------------------------

struct PnamesSwap {
    const UDataSwapper *ds;
    // Both pointers stand just past the data header, so every map offset counts from them. They
    // are equal when the caller converts in place, and then each write destroys input that has not
    // been read yet.
    const uint8_t *in;
    uint8_t *out;
    // Comes from a 16-bit header word, so it is at most 65535, and sums such as offset + 8 cannot
    // overflow an int32_t.
    int32_t total;   // payload bytes
    // Printed in messages only; the bounds checks use total.
    int32_t length;  // bytes after the header, for the messages
    uint8_t *done;   // one byte per payload offset: map already converted
};

// Tests that size bytes at offset lie inside the payload, and on failure prints a message and sets
// the error. Offset 0 is refused because the payload header is there, so no map can be. The sum is
// 64-bit, so a huge count read from bad data cannot wrap around and pass. function, what and
// mapSize only feed the message.
bool pnamesFits(PnamesSwap &s, int64_t offset, int64_t size, const char *function, const char *what,
                int32_t mapSize, UErrorCode *pErrorCode) {
    if (offset <= 0 || size < 0 || offset + size > s.total) {
        udata_printError(s.ds,
                         "upname_swap(%s): too few bytes (%d after header)\n    for pnames.zyl "
                         "%s[%d] at %d\n",
                         function, (int)s.length, what, (int)mapSize, (int)offset);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return false;
    }
    return true;
}

// Returns true when the map at offset is converted for the first time.
bool firstTime(PnamesSwap &s, int32_t offset) {
    // A map is known by its start offset alone, so one reached through several entries is
    // converted once. The offset indexes done directly: callers check it against total first.
    if (s.done[offset] != 0) {
        return false;
    }
    s.done[offset] = 1;
    return true;
}

// EnumToOffset: int32 start, int32 limit, (limit - start) int16 offsets.
void swapEnumToOffset(PnamesSwap &s, int32_t offset, UErrorCode *pErrorCode) {
    const UDataSwapper *ds = s.ds;
    if (offset + 8 > s.total || offset <= 0) {
        udata_printError(ds,
                         "upname_swap(EnumToOffset): too few bytes (%d after header)\n    for "
                         "pnames.zyl EnumToOffset{%d..%d} at %d\n",
                         (int)s.length, 0, 0, (int)offset);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    int32_t start = (int32_t)udata_load32(ds, s.in + offset);
    int32_t limit = (int32_t)udata_load32(ds, s.in + offset + 4);
    // Taken in 64 bits because limit - start can exceed an int32_t, for example with a large
    // positive limit and a negative start.
    int64_t count = (int64_t)limit - start;
    if (count < 0 || offset + 8 + 2 * count > s.total) {
        udata_printError(ds,
                         "upname_swap(EnumToOffset): too few bytes (%d after header)\n    for "
                         "pnames.zyl EnumToOffset{%d..%d} at %d\n",
                         (int)s.length, (int)start, (int)limit, (int)offset);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    if (!firstTime(s, offset)) {
        return;
    }
    // The two bounds are 32-bit units and the offsets behind them 16-bit units, so each part needs
    // its own swapper. The narrowing of 2 * count loses nothing, since the check above holds it
    // below total.
    ds->swapArray32(ds, s.in + offset, 8, s.out + offset, pErrorCode);
    ds->swapArray16(ds, s.in + offset + 8, (int32_t)(2 * count), s.out + offset + 8, pErrorCode);
}

// NonContiguousEnumToOffset: int32 count, count int32 values, count int16 offsets.
void swapNonContiguous(PnamesSwap &s, int32_t offset, UErrorCode *pErrorCode) {
    const UDataSwapper *ds = s.ds;
    // The count may be read only if its own 4 bytes are inside the payload. Otherwise 0 stands in,
    // and pnamesFits then rejects the offset and reports it.
    int32_t count =
        offset > 0 && offset + 4 <= s.total ? (int32_t)udata_load32(ds, s.in + offset) : 0;
    if (!pnamesFits(s, offset, 4 + 6 * (int64_t)count, "NonContiguousEnumToOffset",
                    "NonContiguousEnumToOffset", count, pErrorCode) ||
        count < 0) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    if (!firstTime(s, offset)) {
        return;
    }
    // The count and the values are swapped in one call as they are all 32-bit. With 3 entries that
    // is 16 bytes, and the 16-bit offsets start at byte 16 of the map.
    ds->swapArray32(ds, s.in + offset, 4 + 4 * count, s.out + offset, pErrorCode);
    ds->swapArray16(ds, s.in + offset + 4 + 4 * count, 2 * count, s.out + offset + 4 + 4 * count,
                    pErrorCode);
}

// One entry of a NameToEnum map during sorting. index remembers the entry's place in the input, so
// that its enum value can be fetched after the rows have moved.
struct NameRow {
    uint16_t stringOffset;
    int32_t index;
};

struct NameSortContext {
    // String offsets count from the payload start, so this is the start of the output payload and
    // not of its string part.
    const char *strings;  // the converted payload
    bool ebcdic;
};

// Orders two rows by the names they point to, read from the output strings. These must therefore
// already be in the output charset, and the comparison has to match that charset, not the input's.
int32_t U_EXPORT2 compareNameRows(const void *context, const void *left, const void *right) {
    const NameSortContext *c = static_cast<const NameSortContext *>(context);
    const char *a = c->strings + static_cast<const NameRow *>(left)->stringOffset;
    const char *b = c->strings + static_cast<const NameRow *>(right)->stringOffset;
    return c->ebcdic ? uprv_compareEBCDICPropertyNames(a, b) : uprv_compareASCIIPropertyNames(a, b);
}

// NameToEnum: int32 count, count int32 values, count int16 string offsets,
// in the loose name order.
void swapNameToEnum(PnamesSwap &s, int32_t offset, int32_t stringsStart, UErrorCode *pErrorCode) {
    const UDataSwapper *ds = s.ds;
    int32_t count =
        offset > 0 && offset + 4 <= s.total ? (int32_t)udata_load32(ds, s.in + offset) : 0;
    if (!pnamesFits(s, offset, 4 + 6 * (int64_t)count, "NameToEnum", "NameToEnum", count,
                    pErrorCode) ||
        count < 0) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    if (!firstTime(s, offset)) {
        return;
    }
    const uint8_t *pValues = s.in + offset + 4;
    const uint8_t *pNames = pValues + 4 * count;
    uint8_t *qValues = s.out + offset + 4;
    uint8_t *qNames = qValues + 4 * count;
    ds->swapArray32(ds, s.in + offset, 4, s.out + offset, pErrorCode);
    // With the same charset the names keep their order, so swapping the bytes of both arrays is
    // enough.
    if (ds->inCharset == ds->outCharset) {
        ds->swapArray32(ds, pValues, 4 * count, qValues, pErrorCode);
        ds->swapArray16(ds, pNames, 2 * count, qNames, pErrorCode);
        return;
    }
    SwapScratch scratch;
    // One block holds count rows followed by count 32-bit values. An empty map still asks for room
    // for one entry, so that a null result can only mean that memory ran out.
    scratch.p = uprv_malloc((size_t)(count > 0 ? count : 1) * (sizeof(NameRow) + 4));
    if (scratch.p == nullptr) {
        udata_printError(ds, "upname_swap(): unable to allocate temp memory (%d bytes)\n",
                         (int)(count * (int32_t)(sizeof(NameRow) + 4)));
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    NameRow *rows = static_cast<NameRow *>(scratch.p);
    uint32_t *values = reinterpret_cast<uint32_t *>(rows + count);
    // Everything is read into the scratch block before the first store. In place, qValues and
    // qNames are the input arrays themselves, and storing a sorted entry would overwrite one not
    // yet read.
    for (int32_t i = 0; i < count; ++i) {
        uint16_t stringOffset = udata_load16(ds, pNames + 2 * i);
        // A name must start inside the string part and have a NUL before the payload ends;
        // otherwise the comparison during the sort would run past the buffer.
        if (stringOffset < stringsStart || stringOffset >= s.total ||
            memchr(s.out + stringOffset, 0, (size_t)(s.total - stringOffset)) == nullptr) {
            udata_printError(ds,
                             "upname_swap(NameToEnum): name offset %d of entry %d is outside the "
                             "strings\n",
                             (int)stringOffset, (int)i);
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return;
        }
        rows[i].stringOffset = stringOffset;
        rows[i].index = i;
        values[i] = udata_load32(ds, pValues + 4 * i);
    }
    // The comparison is chosen by the output charset, because the reader of the converted data
    // searches in that order.
    NameSortContext context = {reinterpret_cast<const char *>(s.out),
                               ds->outCharset == U_EBCDIC_FAMILY};
    uprv_sortArray(rows, count, (int32_t)sizeof(NameRow), compareNameRows, &context, true,
                   pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        udata_printError(ds, "upname_swap(NameToEnum).uprv_sortArray(%d items) failed\n",
                         (int)count);
        return;
    }
    // Values and string offsets move together. If the row sorted to the front has index 2,
    // values[2] goes to position 0 along with that row's offset. The offsets themselves stay as
    // they are, since converting the strings does not move them.
    for (int32_t i = 0; i < count; ++i) {
        udata_store32(ds, qValues + 4 * i, values[rows[i].index]);
        udata_store16(ds, qNames + 2 * i, rows[i].stringOffset);
    }
}

// ---- character names ---------------------------------------------------------------

// Builds the map of one token byte range (see uchar_swapNames).
bool makeTokenMap(const UDataSwapper *ds, const uint16_t *tokens, int32_t tokenCount,
                  uint8_t map[256], UErrorCode *pErrorCode) {
    // Without a charset change no byte needs a new number, so the map is the identity.
    if (ds->inCharset == ds->outCharset) {
        for (int32_t i = 0; i < 256; ++i) {
            map[i] = (uint8_t)i;
        }
        return true;
    }
    // 0 in the map means "not assigned yet" for the second pass below. Byte 0 maps to itself, and
    // marking it as used keeps any token from being given that number.
    uprv_memset(map, 0, 256);
    bool used[256] = {};
    used[0] = true;
    // A map covers a single byte, so entries past the first 256 are left to another map.
    if (tokenCount > 256) {
        tokenCount = 256;
    }
    for (int32_t i = 1; i < tokenCount; ++i) {
        // 0xffff marks a byte that stands for itself as a character. It must become the same
        // character in the output charset: a literal space, 0x20 in ASCII, becomes 0x40 in EBCDIC.
        // A character outside the invariant set has no such counterpart and ends the conversion.
        if (tokens[i] == 0xffff) {
            uint8_t c1 = (uint8_t)i;
            uint8_t c2 = 0;
            ds->swapInvChars(ds, &c1, 1, &c2, pErrorCode);
            if (U_FAILURE(*pErrorCode)) {
                udata_printError(ds,
                                 "unames/makeTokenMap() finds variant character 0x%02x used "
                                 "(input charset family %d)\n",
                                 (unsigned)i, (int)ds->inCharset);
                return false;
            }
            map[c1] = c2;
            used[c2] = true;
        }
    }
    // The tokens take the byte values no literal character uses, in order.
    int32_t j = 1;
    // This needs a second pass, because the values taken by the literal characters are known only
    // after all of them have been converted. If a literal space has claimed 0x40, a token that had
    // number 0x40 has to take another one.
    for (int32_t i = 1; i < tokenCount; ++i) {
        if (map[i] == 0) {
            while (j < 256 && used[j]) {
                ++j;
            }
            if (j == 256) {
                *pErrorCode = U_INVALID_FORMAT_ERROR;
                return false;
            }
            map[i] = (uint8_t)j++;
        }
    }
    return true;
}

// Reports data that is too short. It always returns false, so that bool functions can return its
// result directly; the others ignore it and return 0.
bool namesTooShort(const UDataSwapper *ds, int32_t length, UErrorCode *pErrorCode) {
    udata_printError(ds, "uchar_swapNames(): too few bytes (%d after header) for unames.zyl\n",
                     (int)length);
    *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
    return false;
}

// Walks (and, with out, converts) the algorithmic ranges; *end becomes the
// end of the last one.
bool swapAlgorithmicRanges(const UDataSwapper *ds, const uint8_t *in, uint8_t *out,
                           int64_t available, uint32_t algNamesOffset, uint32_t *end,
                           UErrorCode *pErrorCode) {
    // A negative available means that the length is unknown because the caller only asks for the
    // size, so the bounds checks are skipped. The sum is 64-bit so that an offset near 2^32 cannot
    // wrap.
    if (available >= 0 && (int64_t)algNamesOffset + 4 > available) {
        return namesTooShort(ds, (int32_t)available, pErrorCode);
    }
    // Read before the swap below, which in place would overwrite it.
    uint32_t count = udata_load32(ds, in + algNamesOffset);
    if (out != nullptr) {
        ds->swapArray32(ds, in + algNamesOffset, 4, out + algNamesOffset, pErrorCode);
    }
    // 64 bits wide, so that adding up many record sizes cannot wrap around before the limit check
    // after the loop.
    uint64_t at = (uint64_t)algNamesOffset + 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (available >= 0 && at + 12 > (uint64_t)available) {
            udata_printError(ds,
                             "uchar_swapNames(): too few bytes (%d after header) for unames.zyl "
                             "algorithmic range %u\n",
                             (int)available, (unsigned)i);
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return false;
        }
        // A record starts with two 32-bit words, then the type byte, the variant byte and its
        // 16-bit total size. The size is taken as a number here, because the conversion below may
        // overwrite it and the step to the next record still needs it.
        const uint8_t *p = in + at;
        uint16_t size = udata_load16(ds, p + 10);
        uint8_t type = p[8];
        uint8_t variant = p[9];
        // The size includes the 12 fixed bytes. A smaller one would make records overlap, and 0
        // would keep the walk on the same record.
        if (size < 12 || (available >= 0 && at + size > (uint64_t)available)) {
            udata_printError(ds,
                             "uchar_swapNames(): too few bytes (%d after header) for unames.zyl "
                             "algorithmic range %u\n",
                             (int)available, (unsigned)i);
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return false;
        }
        // The type decides how the bytes after the fixed part are laid out, so a record of an
        // unknown type cannot be converted.
        if (type > 1) {
            udata_printError(ds, "uchar_swapNames(): unknown type %u of algorithmic range %u\n",
                             (unsigned)type, (unsigned)i);
            *pErrorCode = U_UNSUPPORTED_ERROR;
            return false;
        }
        if (out != nullptr) {
            uint8_t *q = out + at;
            // The type and variant bytes between these two parts have no byte order; the caller's
            // copy has already put them in the output.
            ds->swapArray32(ds, p, 8, q, pErrorCode);
            ds->swapArray16(ds, p + 10, 2, q + 10, pErrorCode);
            if (type == 0) {
                // The prefix, up to its NUL inside the record.
                int32_t prefixLength = 0;
                while (12 + prefixLength < size && p[12 + prefixLength] != 0) {
                    ++prefixLength;
                }
                ds->swapInvChars(ds, p + 12, prefixLength, q + 12, pErrorCode);
                if (U_FAILURE(*pErrorCode)) {
                    udata_printError(ds,
                                     "uchar_swapNames(prefix string of algorithmic range %u) "
                                     "failed\n",
                                     (unsigned)i);
                    return false;
                }
            } else {
                // For type 1 the variant is the number of 16-bit factors. With 3 factors they end
                // at 12 + 2 * 3 = 18, and the strings begin there.
                int32_t factorsEnd = 12 + 2 * variant;
                if (factorsEnd > size) {
                    udata_printError(ds,
                                     "uchar_swapNames(): too few bytes (%d after header) for "
                                     "unames.zyl algorithmic range %u\n",
                                     (int)available, (unsigned)i);
                    *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
                    return false;
                }
                ds->swapArray16(ds, p + 12, 2 * variant, q + 12, pErrorCode);
                int32_t stringsEnd = size;
                // Steps back to just after the last NUL, so that padding is not taken for text. In
                // a record of 32 bytes with its last NUL at 29, the strings end at 30 and the last
                // two bytes stay as copied.
                while (stringsEnd > factorsEnd && p[stringsEnd - 1] != 0) {
                    --stringsEnd;
                }
                ds->swapInvChars(ds, p + factorsEnd, stringsEnd - factorsEnd, q + factorsEnd,
                                 pErrorCode);
                if (U_FAILURE(*pErrorCode)) {
                    udata_printError(ds,
                                     "uchar_swapNames(factor strings of algorithmic range %u) "
                                     "failed\n",
                                     (unsigned)i);
                    return false;
                }
            }
        }
        at += size;
    }
    // The end becomes part of an int32_t result, so larger data cannot be described to the caller.
    if (at > 0x7fffffff) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return false;
    }
    *end = (uint32_t)at;
    return U_SUCCESS(*pErrorCode);
}

}  // namespace

// Converts the property and value names and returns the size of the whole item with its header, or
// 0 on failure. A negative length only asks for that size and writes no payload. The order of
// steps matters: header words are read first, strings are converted before the maps that sort by
// them, and the value map table comes last.
U_CAPI int32_t U_EXPORT2 upname_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                     void *outData, UErrorCode *pErrorCode) {
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "pnam", 1, -1,
        "upname_swap(): data format %02x.%02x.%02x.%02x (format version %02x) is not recognized as pnames.zyl\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    int32_t available = length < 0 ? -1 : length - headerSize;
    if (available >= 0 && available < 20) {
        return udata_tooFewBytes(ds,
                                 "upname_swap(): too few bytes (%d after header) for pnames.zyl\n",
                                 available, pErrorCode);
    }
    // The payload header is ten 16-bit words, kept here as host numbers because in place they are
    // overwritten before the maps are visited.
    uint16_t h[10];
    for (int i = 0; i < 10; ++i) {
        h[i] = udata_load16(ds, in + 2 * i);
    }
    int32_t total = h[3];
    if (length < 0) {
        return headerSize + total;
    }
    if (available < total || total < 20) {
        return udata_tooFewBytes(
            ds, "upname_swap(): too few bytes (%d after header) for all of pnames.zyl\n", available,
            pErrorCode);
    }
    int32_t groupsStart = h[6];
    int32_t stringsStart = h[8];
    int32_t valueMaps = h[4];
    int32_t valueMapCount = h[5];
    // The parts must lie behind the 20-byte header and in order. The name groups are 16-bit units,
    // so their byte length must be even. A value map entry is three 16-bit words: 2 entries at
    // offset 20 need a total of at least 32.
    if (groupsStart < 20 || groupsStart > stringsStart || stringsStart > total ||
        (stringsStart - groupsStart) % 2 != 0 || valueMaps < 20 ||
        valueMaps + 6 * valueMapCount > total) {
        return udata_tooFewBytes(
            ds, "upname_swap(): too few bytes (%d after header) for all of pnames.zyl\n", available,
            pErrorCode);
    }
    // Copying everything first means that padding and other bytes which no step converts still
    // reach the output.
    if (in != out) {
        uprv_memcpy(out, in, total);
    }
    SwapScratch done;
    done.p = uprv_malloc(total);
    if (done.p == nullptr) {
        udata_printError(ds, "upname_swap(): unable to allocate temp memory (%d bytes)\n",
                         (int)total);
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return 0;
    }
    uprv_memset(done.p, 0, total);
    PnamesSwap s = {ds, in, out, total, available, static_cast<uint8_t *>(done.p)};
    ds->swapArray16(ds, in, 20, out, pErrorCode);
    ds->swapArray16(ds, in + groupsStart, stringsStart - groupsStart, out + groupsStart,
                    pErrorCode);
    // Has to come before the maps: swapNameToEnum looks for the end of each name in the output and
    // compares the converted text.
    udata_swapInvStringBlock(ds, in + stringsStart, total - stringsStart, out + stringsStart,
                             pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    // These three maps must exist, as an offset of 0 is refused as an error. In the value map
    // table below, 0 means that the entry has no such map.
    swapNonContiguous(s, h[0], pErrorCode);
    swapNameToEnum(s, h[1], stringsStart, pErrorCode);
    swapNonContiguous(s, h[2], pErrorCode);
    for (int32_t i = 0; i < valueMapCount && U_SUCCESS(*pErrorCode); ++i) {
        const uint8_t *valueMap = in + valueMaps + 6 * i;
        int32_t contiguous = udata_load16(ds, valueMap);
        int32_t nonContiguous = udata_load16(ds, valueMap + 2);
        int32_t names = udata_load16(ds, valueMap + 4);
        // An entry's values are described by either a dense or a scattered map. The scattered one
        // is looked at only when the dense offset is 0.
        if (contiguous != 0) {
            swapEnumToOffset(s, contiguous, pErrorCode);
        } else if (nonContiguous != 0) {
            swapNonContiguous(s, nonContiguous, pErrorCode);
        }
        if (names != 0 && U_SUCCESS(*pErrorCode)) {
            swapNameToEnum(s, names, stringsStart, pErrorCode);
        }
    }
    // The loop above reads its offsets from the input table, so in place this table may be swapped
    // only after the last entry has been followed.
    ds->swapArray16(ds, in + valueMaps, 6 * valueMapCount, out + valueMaps, pErrorCode);
    return U_SUCCESS(*pErrorCode) ? headerSize + total : 0;
}

// Converts the character names and returns the size of the whole item, or 0 on failure. With a new
// charset the token bytes in the texts get new numbers, so the token table and the group texts
// must be changed with the same two maps. A negative length only asks for the size.
U_CAPI int32_t U_EXPORT2 uchar_swapNames(const UDataSwapper *ds, const void *inData, int32_t length,
                                         void *outData, UErrorCode *pErrorCode) {
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "unam", 1, -1,
        "uchar_swapNames(): data format %02x.%02x.%02x.%02x (format version %02x) is not recognized as unames.zyl\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    int32_t available = length < 0 ? -1 : length - headerSize;
    if (available >= 0 && available < 20) {
        namesTooShort(ds, available, pErrorCode);
        return 0;
    }
    // The payload starts with four 32-bit offsets, counted from the payload start, then the 16-bit
    // token count at 16 and the tokens from 18.
    uint32_t tokenStringOffset = udata_load32(ds, in);
    uint32_t groupsOffset = udata_load32(ds, in + 4);
    uint32_t groupStringOffset = udata_load32(ds, in + 8);
    uint32_t algNamesOffset = udata_load32(ds, in + 12);
    if (available >= 0 && (uint32_t)available < algNamesOffset) {
        namesTooShort(ds, available, pErrorCode);
        return 0;
    }
    uint32_t end = 0;
    // The total size is not stored in the data. It is the end of the last algorithmic range, so
    // even a size request has to walk these records.
    if (length < 0) {
        return swapAlgorithmicRanges(ds, in, nullptr, -1, algNamesOffset, &end, pErrorCode)
                   ? headerSize + (int32_t)end
                   : 0;
    }
    uint32_t tokenCount = udata_load16(ds, in + 16);
    // In 64 bits: offsets near 2^32 must not wrap around.
    if (18 + 2 * (uint64_t)tokenCount > tokenStringOffset || tokenStringOffset > groupsOffset ||
        (uint64_t)groupsOffset + 2 > groupStringOffset || groupStringOffset > algNamesOffset) {
        namesTooShort(ds, available, pErrorCode);
        return 0;
    }
    uint32_t groupCount = udata_load16(ds, in + groupsOffset);
    if ((uint64_t)groupsOffset + 2 + 6 * (uint64_t)groupCount > groupStringOffset) {
        namesTooShort(ds, available, pErrorCode);
        return 0;
    }
    // A first walk without output checks the record sizes and finds the end, which tells how many
    // bytes to copy before anything is converted.
    if (!swapAlgorithmicRanges(ds, in, nullptr, available, algNamesOffset, &end, pErrorCode)) {
        return 0;
    }
    if (in != out) {
        uprv_memcpy(out, in, end);
    }
    // The input tokens as numbers, kept apart: converting in place overwrites
    // them before the group texts need them.
    SwapScratch tokensScratch;
    tokensScratch.p = uprv_malloc(2 * (size_t)(tokenCount > 0 ? tokenCount : 1));
    if (tokensScratch.p == nullptr) {
        udata_printError(ds, "out of memory swapping %u unames.zyl tokens\n", (unsigned)tokenCount);
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return 0;
    }
    uint16_t *tokens = static_cast<uint16_t *>(tokensScratch.p);
    for (uint32_t i = 0; i < tokenCount; ++i) {
        tokens[i] = udata_load16(ds, in + 18 + 2 * i);
    }
    uint8_t map1[256];
    uint8_t map2[256];
    // map1 renumbers the single bytes and lead bytes, map2 the trail bytes, which is why it is
    // built from the tokens at 256 and above. With 256 tokens or fewer there are no such tokens,
    // and the count passed for map2 is 0.
    if (!makeTokenMap(ds, tokens, (int32_t)tokenCount, map1, pErrorCode) ||
        !makeTokenMap(ds, tokenCount > 256 ? tokens + 256 : tokens,
                      tokenCount > 256 ? (int32_t)tokenCount - 256 : 0, map2, pErrorCode)) {
        return 0;
    }
    // A two-byte token is found as (lead << 8 | trail); the lead byte keeps
    // its value only if map1 leaves it alone, which the renumbering cannot
    // promise in general.
    for (uint32_t lead = 1; lead < 256 && lead < tokenCount; ++lead) {
        if (tokens[lead] == 0xfffe && map1[lead] != lead) {
            udata_printError(ds, "uchar_swapNames(): lead byte 0x%02x would be renumbered\n",
                             (unsigned)lead);
            *pErrorCode = U_UNSUPPORTED_ERROR;
            return 0;
        }
    }
    ds->swapArray32(ds, in, 16, out, pErrorCode);
    ds->swapArray16(ds, in + 16, 2, out + 16, pErrorCode);
    uint8_t *qTokens = out + 18;
    for (uint32_t i = 0; i < tokenCount; ++i) {
        // Each token moves to the place its new number gives it. From 256 on only the low byte
        // changes: if map2[5] is 7, token 0x105 moves to 0x107, and its lead byte stays 1.
        uint32_t to = i < 256 ? map1[i] : ((i & 0xffffff00) | map2[i & 0xff]);
        if (to < tokenCount) {
            udata_store16(ds, qTokens + 2 * to, tokens[i]);
        }
    }
    udata_swapInvStringBlock(ds, in + tokenStringOffset,
                             (int32_t)(groupsOffset - tokenStringOffset), out + tokenStringOffset,
                             pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        udata_printError(ds, "uchar_swapNames(token strings) failed\n");
        return 0;
    }
    // Group table entries: (c >> 5, text offset high, text offset low).
    const uint8_t *pGroups = in + groupsOffset;
    // With the same charset the tokens keep their numbers, and the group texts are bytes without
    // an order, so the copy made above is already right.
    if (ds->inCharset != ds->outCharset) {
        const uint8_t *limit = in + algNamesOffset;
        for (uint32_t g = 0; g < groupCount; ++g) {
            const uint8_t *entry = pGroups + 2 + 6 * g;
            // The text offset is split into two 16-bit halves, high one first: 1 and 0x20 give
            // 0x10020. It counts from groupStringOffset, not from the payload start.
            uint32_t textOffset =
                (uint32_t)udata_load16(ds, entry + 2) << 16 | udata_load16(ds, entry + 4);
            uint16_t offsets[33];
            const uint8_t *text = in + groupStringOffset + (uint64_t)textOffset;
            // The offset is tested before the lengths are decoded, because decoding already reads
            // from the text. The texts end where the algorithmic names begin.
            const uint8_t *lines = textOffset < algNamesOffset - groupStringOffset
                                       ? uprv_decodeNameGroupLengths(text, limit, offsets)
                                       : nullptr;
            if (lines == nullptr) {
                udata_printError(ds, "uchar_swapNames(): group %u runs past the group texts\n",
                                 (unsigned)g);
                *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
                return 0;
            }
            // Converts from the first line on, at the same position in the output. The line
            // lengths in front are numbers and not tokens, so they stay as copied.
            uint8_t *q = out + (lines - in);
            for (uint32_t k = 0; k < offsets[32]; ++k) {
                // Kept in a variable because in place the store to q[k] replaces this byte, and
                // the test for a lead byte needs the old value.
                uint8_t c = lines[k];
                q[k] = map1[c];
                // After a lead byte the next one is a trail byte and goes through map2. Sending it
                // through map1 would turn it into another token. A lead byte at the very end of
                // the text has no trail byte to take.
                if (c < tokenCount && tokens[c] == 0xfffe && k + 1 < offsets[32]) {
                    ++k;
                    q[k] = map2[lines[k]];
                }
            }
        }
    }
    // The group table after the texts: converting in place, the loop above
    // still reads its entries.
    ds->swapArray16(ds, pGroups, 2 + 6 * (int32_t)groupCount, out + groupsOffset, pErrorCode);
    // The second walk does the conversion. In place the records are still unconverted here, since
    // the first walk wrote nothing.
    if (!swapAlgorithmicRanges(ds, in, out, available, algNamesOffset, &end, pErrorCode)) {
        return 0;
    }
    return headerSize + (int32_t)end;
}

// Converts the core properties and returns the size of the whole item, or 0 on failure. The
// payload is a header of sixteen 32-bit words, two tries and an array of 32-bit vector words. A
// negative length only asks for the size, which the header holds.
U_CAPI int32_t U_EXPORT2 uprops_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                     void *outData, UErrorCode *pErrorCode) {
    int32_t headerSize = udata_swapFormatHeader(
        ds, inData, length, outData, "UPro", 1, -1,
        "uprops_swap(): data format %02x.%02x.%02x.%02x (format version %02x) is not recognized as uprops.zyl\n",
        pErrorCode);
    if (headerSize == 0) {
        return 0;
    }
    const uint8_t *in = static_cast<const uint8_t *>(inData) + headerSize;
    uint8_t *out = static_cast<uint8_t *>(outData) + headerSize;
    int32_t available = length < 0 ? -1 : length - headerSize;
    if (available >= 0 && available < 64) {
        return udata_tooFewBytes(ds,
                                 "uprops_swap(): too few bytes (%d after header) for uprops.zyl\n",
                                 available, pErrorCode);
    }
    // These are byte offsets from the payload start, except for the last, which counts 32-bit
    // words.
    uint32_t propsTrie = udata_load32(ds, in + 4);
    uint32_t vectorsTrie = udata_load32(ds, in + 8);
    uint32_t vectors = udata_load32(ds, in + 12);
    uint32_t total = udata_load32(ds, in + 16);
    uint32_t vectorWords = udata_load32(ds, in + 20);
    if (length < 0) {
        // A total that would not fit into the int32_t result together with the header gives 0.
        return total <= 0x7fffffff - (uint32_t)headerSize ? headerSize + (int32_t)total : 0;
    }
    // Each trie's length is the distance to the next offset, so the offsets must not decrease or
    // the unsigned difference would wrap. The word count is compared by division because 4 *
    // vectorWords could wrap as well: with vectors at 900 and a total of 1000, at most 25 words
    // fit.
    if (propsTrie < 64 || vectorsTrie < propsTrie || vectors < vectorsTrie || total < vectors ||
        total > (uint32_t)available || vectorWords > (total - vectors) / 4) {
        return udata_tooFewBytes(
            ds, "uprops_swap(): too few bytes (%d after header) for all of uprops.zyl\n", available,
            pErrorCode);
    }
    if (in != out) {
        uprv_memcpy(out, in, total);
    }
    ds->swapArray32(ds, in, 64, out, pErrorCode);
    // A trie has its own header and mixed unit sizes, so it goes through its own swapper and not
    // through a plain array swap.
    utrie_swap(ds, in + propsTrie, (int32_t)(vectorsTrie - propsTrie), out + propsTrie, pErrorCode);
    utrie_swap(ds, in + vectorsTrie, (int32_t)(vectors - vectorsTrie), out + vectorsTrie,
               pErrorCode);
    // Only the counted words are swapped; bytes between their end and total stay as copied.
    ds->swapArray32(ds, in + vectors, 4 * (int32_t)vectorWords, out + vectors, pErrorCode);
    return U_SUCCESS(*pErrorCode) ? headerSize + (int32_t)total : 0;
}
