// Data swapping: what the format swappers of the modules above share beyond
// zyl/data_swap.h. Not installed.
//
// Items may sit at any offset of a buffer (a fuzzer's input, a package read
// from a file), so the swappers never read a 16- or 32-bit unit through a
// typed pointer: udata_load16/udata_load32 read the stored unit by memcpy and
// convert it to a number with the swapper's readUInt16/readUInt32.
#ifndef ZYL_DATA_SWAPPER_H
#define ZYL_DATA_SWAPPER_H

#include <string.h>

#include "foundation/memory.h"
#include "zyl/data.h"
#include "zyl/data_swap.h"

#define uprv_ebcdicFromAscii uprv_ebcdicFromAscii_4_1
#define uprv_copyFromAscii uprv_copyFromAscii_4_1
#define uprv_asciiFromEbcdic uprv_asciiFromEbcdic_4_1
#define uprv_copyEbcdic uprv_copyEbcdic_4_1
#define uprv_asciiCharFromEbcdic uprv_asciiCharFromEbcdic_4_1
#define udata_swapFormatHeader udata_swapFormatHeader_4_1

/* The four invariant-character conversions (swapInvChars). */
U_CAPI int32_t U_EXPORT2 uprv_ebcdicFromAscii(const UDataSwapper *ds, const void *inData,
                                              int32_t length, void *outData,
                                              UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 uprv_copyFromAscii(const UDataSwapper *ds, const void *inData,
                                            int32_t length, void *outData, UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 uprv_asciiFromEbcdic(const UDataSwapper *ds, const void *inData,
                                              int32_t length, void *outData,
                                              UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 uprv_copyEbcdic(const UDataSwapper *ds, const void *inData, int32_t length,
                                         void *outData, UErrorCode *pErrorCode);

/* The ASCII code of an EBCDIC (code page 037) invariant character; 0 for NUL
 * and for every variant byte. */
U_CAPI uint8_t U_EXPORT2 uprv_asciiCharFromEbcdic(uint8_t c);

/* The start of a format swapper: udata_swapDataHeader, then the item's
 * dataFormat must be format and its formatVersion major must be major (and
 * the minor at least minMinor, unless that is -1). Otherwise message is
 * printed with the four dataFormat bytes and the first two formatVersion
 * bytes as arguments, and the status becomes U_UNSUPPORTED_ERROR. Returns the
 * header size, or 0 on any failure. */
U_CAPI int32_t U_EXPORT2 udata_swapFormatHeader(const UDataSwapper *ds, const void *inData,
                                                int32_t length, void *outData, const char *format,
                                                uint8_t major, int32_t minMinor,
                                                const char *message, UErrorCode *pErrorCode);

/* Prints message (with available as its one argument), sets
 * U_INDEX_OUTOFBOUNDS_ERROR and returns 0: the end of a swapper that was
 * given too few bytes. */
inline int32_t udata_tooFewBytes(const UDataSwapper *ds, const char *message, int32_t available,
                                 UErrorCode *pErrorCode) {
    udata_printError(ds, message, (int)available);
    *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
    return 0;
}

/* Scratch memory of a swapper, freed when it goes out of scope, however
 * the swapper returns. */
struct SwapScratch {
    void *p = nullptr;
    SwapScratch() = default;
    SwapScratch(const SwapScratch &) = delete;
    SwapScratch &operator=(const SwapScratch &) = delete;
    ~SwapScratch() { uprv_free(p); }
};

/* The common argument checks of a format swapper: true (go on) when the
 * status holds no failure and the arguments are sound; otherwise sets
 * U_ILLEGAL_ARGUMENT_ERROR where they are not and returns false. */
inline bool udata_swapArgsOk(const UDataSwapper *ds, const void *inData, int32_t length,
                             const void *outData, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return false;
    }
    if (ds == nullptr || inData == nullptr || length < -1 || (length > 0 && outData == nullptr)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return true;
}

/* The stored 16- or 32-bit unit at p as a number on this machine. */
inline uint16_t udata_load16(const UDataSwapper *ds, const void *p) {
    uint16_t x;
    memcpy(&x, p, 2);
    return ds->readUInt16(x);
}

inline uint32_t udata_load32(const UDataSwapper *ds, const void *p) {
    uint32_t x;
    memcpy(&x, p, 4);
    return ds->readUInt32(x);
}

/* Stores x at p in the output byte order. */
inline void udata_store16(const UDataSwapper *ds, void *p, uint16_t x) {
    uint16_t y;
    ds->writeUInt16(&y, x);
    memcpy(p, &y, 2);
}

inline void udata_store32(const UDataSwapper *ds, void *p, uint32_t x) {
    uint32_t y;
    ds->writeUInt32(&y, x);
    memcpy(p, &y, 4);
}

/* The UDataInfo record of an item's header as bytes (the record may sit at
 * an odd address): dataFormat at 8, formatVersion at 12, dataVersion at 16. */
inline const uint8_t *udata_swapInfoBytes(const void *inData) {
    return static_cast<const uint8_t *>(inData) + 4;
}

/* True when the item's dataFormat is the four bytes of format. */
inline bool udata_isFormat(const void *inData, const char *format) {
    return memcmp(udata_swapInfoBytes(inData) + 8, format, 4) == 0;
}

#endif /* ZYL_DATA_SWAPPER_H */
