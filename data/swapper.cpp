// The swapper record and its primitives, the data header and the block of
// invariant strings.
//
// This machine is little-endian, so a big-endian input is read with a byte
// reversal and a big-endian output is written with one. Invariant strings
// convert between ASCII and EBCDIC code page 037; every other byte is a
// variant character that has no fixed code in the other family and is
// refused (U_INVALID_CHAR_FOUND) rather than carried over as garbage.
#include "data/swapper.h"

#include <stdarg.h>

#include "foundation/memory.h"

namespace {

// The EBCDIC (code page 037) code of each invariant ASCII character, 0 for the
// variant ones (line feed, ! # $ @ [ \ ] ^ ` { | } ~ and 0x80..0xFF).
constexpr uint8_t kEbcdicFromAscii[128] = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2d, 0x2e, 0x2f, 0x16, 0x05, 0x00, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x3c, 0x3d, 0x32, 0x26, 0x18, 0x19, 0x3f, 0x27, 0x1c, 0x1d, 0x1e, 0x1f,
    0x40, 0x00, 0x7f, 0x00, 0x00, 0x6c, 0x50, 0x7d, 0x4d, 0x5d, 0x5c, 0x4e, 0x6b, 0x60, 0x4b, 0x61,
    0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0x7a, 0x5e, 0x4c, 0x7e, 0x6e, 0x6f,
    0x00, 0xc1, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xd1, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6,
    0xd7, 0xd8, 0xd9, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0x00, 0x00, 0x00, 0x00, 0x6d,
    0x00, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0x00, 0x00, 0x00, 0x00, 0x07,
};

// The inverse map, built once at compile time.
struct AsciiFromEbcdic {
    // Indexed by EBCDIC byte. An entry of 0 means that the byte is not an invariant character, but
    // NUL also maps to 0, so callers that need to tell the two apart test for byte 0 first.
    uint8_t map[256];
    constexpr AsciiFromEbcdic() : map() {
        // NUL is left to the zero initialisation. Skipping the zero entries keeps the variant
        // characters from all writing to map[0]. For example 'A' (0x41) has the code 0xc1, so
        // map[0xc1] becomes 0x41, while '!' (0x21) has no code and leaves the map alone.
        for (int c = 1; c < 128; ++c) {
            if (kEbcdicFromAscii[c] != 0) {
                map[kEbcdicFromAscii[c]] = (uint8_t)c;
            }
        }
    }
};
constexpr AsciiFromEbcdic kAsciiFromEbcdic;

// NUL is invariant although its table entry is 0, hence the separate test. The range test has to
// come before the lookup because the table ends at 0x7f.
inline bool isInvariantAscii(uint8_t c) {
    return c == 0 || (c < 0x80 && kEbcdicFromAscii[c] != 0);
}

// The readers take a value as this machine loaded it from the input. The big-endian bytes 12 34
// load as 0x3412, and the reversal gives 0x1234; little-endian input needs no change.
uint16_t U_CALLCONV readSwapUInt16(uint16_t x) {
    return __builtin_bswap16(x);
}
uint16_t U_CALLCONV readUInt16(uint16_t x) {
    return x;
}
uint32_t U_CALLCONV readSwapUInt32(uint32_t x) {
    return __builtin_bswap32(x);
}
uint32_t U_CALLCONV readUInt32(uint32_t x) {
    return x;
}
// The writers take a value in machine order and store it in the output's order. They store through
// p directly, so p must be aligned for its type, unlike the array functions below.
void U_CALLCONV writeSwapUInt16(uint16_t *p, uint16_t x) {
    *p = __builtin_bswap16(x);
}
void U_CALLCONV writeUInt16(uint16_t *p, uint16_t x) {
    *p = x;
}
void U_CALLCONV writeSwapUInt32(uint32_t *p, uint32_t x) {
    *p = __builtin_bswap32(x);
}
void U_CALLCONV writeUInt32(uint32_t *p, uint32_t x) {
    *p = x;
}

// Shared check of the array functions. The unit must be a power of two for the mask to find a
// partial last unit: length 6 with unit 4 gives 6 & 3 = 2 and is refused. A null outData is
// refused even for length 0, and an error code that is already set is kept as it is.
bool arrayArgsOk(const UDataSwapper *ds, const void *inData, int32_t length, const void *outData,
                 int32_t unit, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return false;
    }
    if (ds == nullptr || inData == nullptr || outData == nullptr || length < 0 ||
        (length & (unit - 1)) != 0) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return true;
}

// Stands in for the reversal when input and output have the same byte order. It checks the length
// against the unit all the same, so a bad length fails in the same way whichever function the
// swapper holds.
int32_t U_CALLCONV copyArray(const UDataSwapper *ds, const void *inData, int32_t length,
                             void *outData, int32_t unit, UErrorCode *pErrorCode) {
    if (!arrayArgsOk(ds, inData, length, outData, unit, pErrorCode)) {
        return 0;
    }
    if (length > 0 && inData != outData) {
        // Input and output may overlap, which rules out memcpy.
        uprv_memmove(outData, inData, length);
    }
    return length;
}

int32_t U_CALLCONV copyArray16(const UDataSwapper *ds, const void *inData, int32_t length,
                               void *outData, UErrorCode *pErrorCode) {
    return copyArray(ds, inData, length, outData, 2, pErrorCode);
}

int32_t U_CALLCONV copyArray32(const UDataSwapper *ds, const void *inData, int32_t length,
                               void *outData, UErrorCode *pErrorCode) {
    return copyArray(ds, inData, length, outData, 4, pErrorCode);
}

// The byte reversals go unit by unit through memcpy: the arrays need not be
// aligned, and input and output may be the same buffer.
int32_t U_CALLCONV swapArray16(const UDataSwapper *ds, const void *inData, int32_t length,
                               void *outData, UErrorCode *pErrorCode) {
    if (!arrayArgsOk(ds, inData, length, outData, 2, pErrorCode)) {
        return 0;
    }
    const uint8_t *p = static_cast<const uint8_t *>(inData);
    uint8_t *q = static_cast<uint8_t *>(outData);
    // Each unit is read whole before it is written, which is what makes conversion in place work.
    // An output that begins inside the input, past its start, would overwrite units that are still
    // to be read.
    for (int32_t i = 0; i < length; i += 2) {
        uint16_t x;
        memcpy(&x, p + i, 2);
        x = __builtin_bswap16(x);
        memcpy(q + i, &x, 2);
    }
    return length;
}

int32_t U_CALLCONV swapArray32(const UDataSwapper *ds, const void *inData, int32_t length,
                               void *outData, UErrorCode *pErrorCode) {
    if (!arrayArgsOk(ds, inData, length, outData, 4, pErrorCode)) {
        return 0;
    }
    const uint8_t *p = static_cast<const uint8_t *>(inData);
    uint8_t *q = static_cast<uint8_t *>(outData);
    for (int32_t i = 0; i < length; i += 4) {
        uint32_t x;
        memcpy(&x, p + i, 4);
        x = __builtin_bswap32(x);
        memcpy(q + i, &x, 4);
    }
    return length;
}

// Differs from arrayArgsOk in that there is no unit to check and a null outData is accepted when
// length is 0, as nothing is written then.
bool invArgsOk(const UDataSwapper *ds, const void *inData, int32_t length, const void *outData,
               UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return false;
    }
    if (ds == nullptr || inData == nullptr || length < 0 || (outData == nullptr && length > 0)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return true;
}

// The first variant byte of an ASCII string, or -1.
int32_t firstVariantAscii(const uint8_t *s, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        if (!isInvariantAscii(s[i])) {
            return i;
        }
    }
    return -1;
}

// The first byte of an EBCDIC string that is not an invariant character, or -1.
int32_t firstVariantEbcdic(const uint8_t *s, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        // NUL has to be let through explicitly, because its map entry is 0 just like that of a
        // byte without an invariant meaning.
        if (s[i] != 0 && kAsciiFromEbcdic.map[s[i]] == 0) {
            return i;
        }
    }
    return -1;
}

// Reports the offending position, sets the error and returns 0, so that a converter can return
// this result directly as its own.
int32_t variantFound(const UDataSwapper *ds, const char *function, int32_t length, int32_t position,
                     UErrorCode *pErrorCode) {
    udata_printError(ds, "%s() string[%d] contains a variant character in position %d\n", function,
                     (int)length, (int)position);
    *pErrorCode = U_INVALID_CHAR_FOUND;
    return 0;
}

// compareInvChars: the stored side counts as its ASCII value when it is an
// invariant character and -1 when it is not; against a UTF-16 unit that is
// not invariant ASCII it counts as -2, so such a unit never matches.
int32_t compareInv(const uint8_t *outString, int32_t outLength, const UChar *localString,
                   int32_t localLength, bool ebcdic) {
    // There is no error code here: invalid arguments give 0, the same result as equal strings. A
    // length of -1 is valid and means that the string ends at its NUL.
    if (outString == nullptr || outLength < -1 || localString == nullptr || localLength < -1) {
        return 0;
    }
    if (outLength < 0) {
        outLength = (int32_t)strlen(reinterpret_cast<const char *>(outString));
    }
    if (localLength < 0) {
        localLength = 0;
        while (localString[localLength] != 0) {
            ++localLength;
        }
    }
    int32_t minLength = outLength < localLength ? outLength : localLength;
    for (int32_t i = 0; i < minLength; ++i) {
        int32_t c1 = outString[i];
        if (ebcdic) {
            // Brings the stored byte to its ASCII value, so both families compare in ASCII order.
            // The byte 0xc1 becomes 0x41 and equals a local 'A'; NUL stays 0 and is not taken for
            // a variant character.
            c1 = c1 == 0 ? 0 : kAsciiFromEbcdic.map[c1] == 0 ? -1 : kAsciiFromEbcdic.map[c1];
        } else if (!isInvariantAscii((uint8_t)c1)) {
            c1 = -1;
        }
        int32_t c2 = localString[i];
        // The range test must come before the narrowing cast: U+0141 cut to a byte is 0x41 and
        // would pass for 'A'.
        if (c2 > 0x7f || !isInvariantAscii((uint8_t)c2)) {
            c1 = -2;
        }
        // c2 is never negative, so a c1 of -1 or -2 always differs from it and makes the result
        // negative: the stored string then sorts first.
        if (c1 != c2) {
            return c1 - c2;
        }
    }
    // With a common prefix the shorter string sorts first: "ab" against "abc" gives 2 - 3 = -1.
    return outLength - localLength;
}

// The two wrappers fix the family of the stored string, so that compareInv can serve both through
// the one function pointer type of the swapper.
int32_t U_CALLCONV compareAscii(const UDataSwapper *, const char *outString, int32_t outLength,
                                const UChar *localString, int32_t localLength) {
    return compareInv(reinterpret_cast<const uint8_t *>(outString), outLength, localString,
                      localLength, false);
}

int32_t U_CALLCONV compareEbcdic(const UDataSwapper *, const char *outString, int32_t outLength,
                                 const UChar *localString, int32_t localLength) {
    return compareInv(reinterpret_cast<const uint8_t *>(outString), outLength, localString,
                      localLength, true);
}

}  // namespace

// Returns 0 both for NUL and for a byte that is not an invariant character.
U_CAPI uint8_t U_EXPORT2 uprv_asciiCharFromEbcdic(uint8_t c) {
    return kAsciiFromEbcdic.map[c];
}

U_CAPI int32_t U_EXPORT2 uprv_ebcdicFromAscii(const UDataSwapper *ds, const void *inData,
                                              int32_t length, void *outData,
                                              UErrorCode *pErrorCode) {
    if (!invArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    const uint8_t *s = static_cast<const uint8_t *>(inData);
    // The whole string is checked before the first byte is written, so a refused string leaves the
    // output untouched, also in place. The check also keeps the index into the 128-entry table
    // below 0x80.
    int32_t bad = firstVariantAscii(s, length);
    if (bad >= 0) {
        return variantFound(ds, "uprv_ebcdicFromAscii", length, bad, pErrorCode);
    }
    uint8_t *t = static_cast<uint8_t *>(outData);
    for (int32_t i = 0; i < length; ++i) {
        t[i] = kEbcdicFromAscii[s[i]];
    }
    return length;
}

U_CAPI int32_t U_EXPORT2 uprv_copyFromAscii(const UDataSwapper *ds, const void *inData,
                                            int32_t length, void *outData, UErrorCode *pErrorCode) {
    if (!invArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    // Text that stays in its family is still checked, so a variant character is refused here just
    // as it is in a real conversion.
    int32_t bad = firstVariantAscii(static_cast<const uint8_t *>(inData), length);
    if (bad >= 0) {
        return variantFound(ds, "uprv_copyFromAscii", length, bad, pErrorCode);
    }
    if (length > 0 && inData != outData) {
        uprv_memmove(outData, inData, length);
    }
    return length;
}

U_CAPI int32_t U_EXPORT2 uprv_asciiFromEbcdic(const UDataSwapper *ds, const void *inData,
                                              int32_t length, void *outData,
                                              UErrorCode *pErrorCode) {
    if (!invArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    const uint8_t *s = static_cast<const uint8_t *>(inData);
    int32_t bad = firstVariantEbcdic(s, length);
    if (bad >= 0) {
        return variantFound(ds, "uprv_asciiFromEbcdic", length, bad, pErrorCode);
    }
    uint8_t *t = static_cast<uint8_t *>(outData);
    // The map covers all 256 byte values, and NUL comes out as NUL through its zero entry. One
    // byte is read before one is written, so input and output may be the same buffer.
    for (int32_t i = 0; i < length; ++i) {
        t[i] = kAsciiFromEbcdic.map[s[i]];
    }
    return length;
}

U_CAPI int32_t U_EXPORT2 uprv_copyEbcdic(const UDataSwapper *ds, const void *inData, int32_t length,
                                         void *outData, UErrorCode *pErrorCode) {
    if (!invArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    // As in uprv_copyFromAscii, the check is the only work when input and output are the same
    // buffer.
    int32_t bad = firstVariantEbcdic(static_cast<const uint8_t *>(inData), length);
    if (bad >= 0) {
        return variantFound(ds, "uprv_copyEbcdic", length, bad, pErrorCode);
    }
    if (length > 0 && inData != outData) {
        uprv_memmove(outData, inData, length);
    }
    return length;
}

// Chooses every function pointer once, so that the format swappers need not test byte order or
// charset family themselves. The caller owns the record and releases it with udata_closeSwapper.
U_CAPI UDataSwapper *U_EXPORT2 udata_openSwapper(UBool inIsBigEndian, uint8_t inCharset,
                                                 UBool outIsBigEndian, uint8_t outCharset,
                                                 UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (inCharset > U_EBCDIC_FAMILY || outCharset > U_EBCDIC_FAMILY) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    UDataSwapper *ds = static_cast<UDataSwapper *>(uprv_malloc(sizeof(UDataSwapper)));
    if (ds == nullptr) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    // Leaves printError and its context null, so udata_printError stays silent until the caller
    // sets a callback.
    uprv_memset(ds, 0, sizeof(UDataSwapper));
    // The flags are reduced to 0 or 1 because they are used as header bytes: udata_swapDataHeader
    // writes outIsBigEndian into the output, and udata_swapPackage compares inIsBigEndian with the
    // byte in each item.
    ds->inIsBigEndian = inIsBigEndian ? true : false;
    ds->inCharset = inCharset;
    ds->outIsBigEndian = outIsBigEndian ? true : false;
    ds->outCharset = outCharset;

    // Readers depend on the input's order alone and writers on the output's. A swap from
    // big-endian to big-endian therefore reverses on both reading and writing, while its array
    // functions merely copy. The comparison follows the output charset because its stored string
    // is taken to be converted already.
    ds->readUInt16 = inIsBigEndian ? readSwapUInt16 : readUInt16;
    ds->readUInt32 = inIsBigEndian ? readSwapUInt32 : readUInt32;
    ds->writeUInt16 = outIsBigEndian ? writeSwapUInt16 : writeUInt16;
    ds->writeUInt32 = outIsBigEndian ? writeSwapUInt32 : writeUInt32;
    ds->compareInvChars = outCharset == U_ASCII_FAMILY ? compareAscii : compareEbcdic;

    // Comparing with 0 first makes any two nonzero flags count as the same order, for example 1
    // and 2.
    bool sameOrder = (inIsBigEndian != 0) == (outIsBigEndian != 0);
    ds->swapArray16 = sameOrder ? copyArray16 : swapArray16;
    ds->swapArray32 = sameOrder ? copyArray32 : swapArray32;
    if (inCharset == U_ASCII_FAMILY) {
        ds->swapInvChars = outCharset == U_ASCII_FAMILY ? uprv_copyFromAscii : uprv_ebcdicFromAscii;
    } else {
        ds->swapInvChars = outCharset == U_EBCDIC_FAMILY ? uprv_copyEbcdic : uprv_asciiFromEbcdic;
    }
    return ds;
}

// Takes the input's byte order and charset family from the data header itself, then opens a
// swapper from that form to the requested one. A negative length means that the length is unknown,
// and the size checks against it are left out.
U_CAPI UDataSwapper *U_EXPORT2 udata_openSwapperForInputData(const void *data, int32_t length,
                                                             UBool outIsBigEndian,
                                                             uint8_t outCharset,
                                                             UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    // 24 bytes are the 4 leading bytes and the smallest info record of 20, so the fields read
    // below lie within the input.
    if (data == nullptr || (length >= 0 && length < 24) || outCharset > U_EBCDIC_FAMILY) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    const uint8_t *p = static_cast<const uint8_t *>(data);
    const uint8_t *info = p + 4;
    bool bigEndian = info[4] != 0;
    // No swapper exists yet to read with, so the two sizes are put together from single bytes in
    // the order that the header declares. The big-endian bytes 00 20 give 32.
    uint16_t headerSize = bigEndian ? (uint16_t)(p[0] << 8 | p[1]) : (uint16_t)(p[0] | p[1] << 8);
    uint16_t infoSize =
        bigEndian ? (uint16_t)(info[0] << 8 | info[1]) : (uint16_t)(info[0] | info[1] << 8);
    // The flag and the family must be exactly 0 or 1, although bigEndian above took any nonzero
    // byte. The header must also hold the leading 4 bytes plus the info record: an infoSize of 20
    // needs a headerSize of at least 24.
    if (p[2] != U_DATA_MAGIC1 || p[3] != U_DATA_MAGIC2 || info[6] != 2 || info[5] > 1 ||
        info[4] > 1 || headerSize < 24 || infoSize < 20 || headerSize < infoSize + 4 ||
        (length >= 0 && length < headerSize)) {
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return nullptr;
    }
    return udata_openSwapper(bigEndian, info[5], outIsBigEndian, outCharset, pErrorCode);
}

// Frees the record only; whatever printErrorContext points to remains the caller's.
U_CAPI void U_EXPORT2 udata_closeSwapper(UDataSwapper *ds) {
    uprv_free(ds);
}

// The casts keep the bit pattern, so the sign survives the unsigned reader. The big-endian bytes
// ff fe load as 0xfeff, are reversed to 0xfffe and come out as -2. ds must not be null.
U_CAPI int16_t U_EXPORT2 udata_readInt16(const UDataSwapper *ds, int16_t x) {
    return (int16_t)ds->readUInt16((uint16_t)x);
}

U_CAPI int32_t U_EXPORT2 udata_readInt32(const UDataSwapper *ds, int32_t x) {
    return (int32_t)ds->readUInt32((uint32_t)x);
}

U_CAPI void U_EXPORT2 udata_printError(const UDataSwapper *ds, const char *fmt, ...) {
    // Without a swapper or a callback the message is dropped, so callers can report without
    // testing first. The error code is set separately by them.
    if (ds != nullptr && ds->printError != nullptr) {
        va_list args;
        va_start(args, fmt);
        ds->printError(ds->printErrorContext, fmt, args);
        va_end(args);
    }
}

U_CAPI int32_t U_EXPORT2 udata_swapDataHeader(const UDataSwapper *ds, const void *inData,
                                              int32_t length, void *outData,
                                              UErrorCode *pErrorCode) {
    if (!udata_swapArgsOk(ds, inData, length, outData, pErrorCode)) {
        return 0;
    }
    const uint8_t *p = static_cast<const uint8_t *>(inData);
    // Length 0 asks for the header size only, as preflighting does.
    if ((length > 0 && length < 24) || p[2] != U_DATA_MAGIC1 || p[3] != U_DATA_MAGIC2 ||
        p[4 + 6] != 2) {
        udata_printError(ds, "udata_swapDataHeader(): initial bytes do not look like ZYL data\n");
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return 0;
    }
    // Both sizes are read in the input order that ds was opened for, not in the order that the
    // header's own flag names.
    int32_t headerSize = udata_load16(ds, p);
    int32_t infoSize = udata_load16(ds, p + 4);
    if (headerSize < 24 || infoSize < 20 || headerSize < infoSize + 4 ||
        (length > 0 && length < headerSize)) {
        udata_printError(
            ds,
            "udata_swapDataHeader(): header size mismatch - headerSize %d infoSize %d length %d\n",
            (int)headerSize, (int)infoSize, (int)length);
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    if (length > 0) {
        uint8_t *q = static_cast<uint8_t *>(outData);
        // The copy must come first, since the steps below rewrite only some of the fields. The
        // format and version bytes, the NUL and any padding reach the output through it alone.
        if (q != p) {
            uprv_memcpy(q, p, headerSize);
        }
        // The output has to declare its new form, because udata_openSwapperForInputData and the
        // item check in udata_swapPackage go by these two bytes.
        q[4 + 4] = (uint8_t)ds->outIsBigEndian;
        q[4 + 5] = ds->outCharset;
        // Only the first 2 bytes are reversed. The magic bytes at 2 and 3 are single bytes and
        // keep their places.
        ds->swapArray16(ds, p, 2, q, pErrorCode);          // headerSize
        ds->swapArray16(ds, p + 4, 4, q + 4, pErrorCode);  // size and reserved word
        // The comment after the record, up to its NUL; the NUL and what
        // follows stay as copied.
        int32_t textStart = infoSize + 4;
        int32_t textLength = 0;
        // With infoSize 20 the text starts at 24; in a header of 32 bytes it can take up to 8. The
        // loop also stops at the header's end when there is no NUL, and the length is 0 when the
        // header ends with the record.
        while (textStart + textLength < headerSize && p[textStart + textLength] != 0) {
            ++textLength;
        }
        ds->swapInvChars(ds, p + textStart, textLength, q + textStart, pErrorCode);
        // One test covers all three conversions, as each of them returns at once when the error
        // code is already set. On failure the output header may be partly converted and must not
        // be used.
        if (U_FAILURE(*pErrorCode)) {
            return 0;
        }
    }
    return headerSize;
}

U_CAPI int32_t U_EXPORT2 udata_swapInvStringBlock(const UDataSwapper *ds, const void *inData,
                                                  int32_t length, void *outData,
                                                  UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (ds == nullptr || inData == nullptr || length < 0 || (length > 0 && outData == nullptr)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const uint8_t *p = static_cast<const uint8_t *>(inData);
    int32_t stringsLength = length;
    // Steps back to just after the last NUL; what follows is padding, not text, and might hold
    // bytes that the conversion refuses. The 8 bytes "ab", NUL, "cd", NUL, 0xaa, 0xaa give 6. A
    // block without a NUL gives 0 and is carried over unconverted.
    while (stringsLength > 0 && p[stringsLength - 1] != 0) {
        --stringsLength;
    }
    // NUL is an invariant character, so all the strings convert in a single call and every name
    // keeps its offset. udata_swapPackage relies on this when it sorts by the converted names.
    ds->swapInvChars(ds, p, stringsLength, outData, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (inData != outData && length > stringsLength) {
        uprv_memcpy(static_cast<uint8_t *>(outData) + stringsLength, p + stringsLength,
                    length - stringsLength);
    }
    return length;
}

U_CAPI int32_t U_EXPORT2 udata_swapFormatHeader(const UDataSwapper *ds, const void *inData,
                                                int32_t length, void *outData, const char *format,
                                                uint8_t major, int32_t minMinor,
                                                const char *message, UErrorCode *pErrorCode) {
    // The header is converted before its format is checked, so a refused format can leave a
    // converted header in the output. A valid header has at least 24 bytes, so a return of 0 can
    // only mean failure.
    int32_t headerSize = udata_swapDataHeader(ds, inData, length, outData, pErrorCode);
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    // Reading the input after the conversion works in place too, as the header swap leaves the
    // format and version bytes unchanged.
    const uint8_t *info = udata_swapInfoBytes(inData);
    // The major version must match exactly. A negative minMinor turns the minor check off, as
    // udata_swapPackage does with -1; otherwise any minor version from minMinor up is accepted.
    if (!udata_isFormat(inData, format) || info[12] != major ||
        (minMinor >= 0 && info[13] < minMinor)) {
        // Each message prints the version bytes it needs; the rest go unused.
        udata_printError(ds, message, info[8], info[9], info[10], info[11], info[12], info[13]);
        *pErrorCode = U_UNSUPPORTED_ERROR;
        return 0;
    }
    return headerSize;
}
