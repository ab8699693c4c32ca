/*
 * zyl: converting data items between platforms.
 *
 * Data items are built for one byte order and one charset family for their
 * invariant-character strings (ASCII or EBCDIC); the library reads only its
 * own form (little-endian, ASCII family). A UDataSwapper describes one
 * conversion (input byte order and family to output byte order and family)
 * and carries the primitive operations; every data format has a swapper
 * function that walks its own layout and applies the primitives to each
 * region.
 *
 * Every format swapper has the form of UDataSwapFn:
 *   (swapper, input, length, output, status) -> total length of the item.
 * Length -1 preflights: the length is returned and nothing is written.
 * Otherwise the item is converted into output, which may be the input itself
 * (conversion in place). Bytes of no region are copied unchanged. A failure
 * returns 0 with the reason in the status; the output may then be partly
 * written.
 */
#ifndef ZYL_DATA_SWAP_H
#define ZYL_DATA_SWAP_H

#include <stdarg.h>

#include "zyl/platform.h"
#include "zyl/status.h"

#ifndef U_CALLCONV
#define U_CALLCONV
#endif

#define udata_openSwapper udata_openSwapper_4_1
#define udata_openSwapperForInputData udata_openSwapperForInputData_4_1
#define udata_closeSwapper udata_closeSwapper_4_1
#define udata_readInt16 udata_readInt16_4_1
#define udata_readInt32 udata_readInt32_4_1
#define udata_printError udata_printError_4_1
#define udata_swapDataHeader udata_swapDataHeader_4_1
#define udata_swapInvStringBlock udata_swapInvStringBlock_4_1
#define udata_swapPackage udata_swapPackage_4_1
#define utrie_swap utrie_swap_4_1

/* Charset families of invariant-character strings. */
#define U_ASCII_FAMILY 0
#define U_EBCDIC_FAMILY 1

typedef struct UDataSwapper UDataSwapper;

typedef uint16_t U_CALLCONV UDataReadUInt16(uint16_t x);
typedef uint32_t U_CALLCONV UDataReadUInt32(uint32_t x);
typedef void U_CALLCONV UDataWriteUInt16(uint16_t *p, uint16_t x);
typedef void U_CALLCONV UDataWriteUInt32(uint32_t *p, uint32_t x);
/* Compares a stored string (in the output family) with a UTF-16 string;
 * lengths -1 mean NUL-terminated. */
typedef int32_t U_CALLCONV UDataCompareInvChars(const UDataSwapper *ds, const char *outString,
                                                int32_t outLength, const UChar *localString,
                                                int32_t localLength);
/* The array and invariant-character primitives: (swapper, input, length in
 * bytes, output, status) -> length. */
typedef int32_t U_CALLCONV UDataSwapFn(const UDataSwapper *ds, const void *inData, int32_t length,
                                       void *outData, UErrorCode *pErrorCode);
typedef void U_CALLCONV UDataPrintError(void *context, const char *fmt, va_list args);

struct UDataSwapper {
    UBool inIsBigEndian;
    uint8_t inCharset; /* U_ASCII_FAMILY or U_EBCDIC_FAMILY */
    UBool outIsBigEndian;
    uint8_t outCharset;

    UDataReadUInt16 *readUInt16;
    UDataReadUInt32 *readUInt32;
    UDataCompareInvChars *compareInvChars;
    UDataWriteUInt16 *writeUInt16;
    UDataWriteUInt32 *writeUInt32;

    UDataSwapFn *swapArray16;
    UDataSwapFn *swapArray32;
    UDataSwapFn *swapInvChars;

    /* Receives diagnostic messages (printf-style) when set; null at opening. */
    UDataPrintError *printError;
    void *printErrorContext;
};

/* A swapper from (inIsBigEndian, inCharset) to (outIsBigEndian, outCharset),
 * allocated with the library's allocator; a charset above 1 is
 * U_ILLEGAL_ARGUMENT_ERROR. Free it with udata_closeSwapper. */
U_CAPI UDataSwapper *U_EXPORT2 udata_openSwapper(UBool inIsBigEndian, uint8_t inCharset,
                                                 UBool outIsBigEndian, uint8_t outCharset,
                                                 UErrorCode *pErrorCode);

/* A swapper for the byte order and family that the data's own header
 * declares. A header that is not one of ours is U_UNSUPPORTED_ERROR. */
U_CAPI UDataSwapper *U_EXPORT2 udata_openSwapperForInputData(const void *data, int32_t length,
                                                             UBool outIsBigEndian,
                                                             uint8_t outCharset,
                                                             UErrorCode *pErrorCode);

U_CAPI void U_EXPORT2 udata_closeSwapper(UDataSwapper *ds);

/* readUInt16 and readUInt32, taken as signed. */
U_CAPI int16_t U_EXPORT2 udata_readInt16(const UDataSwapper *ds, int16_t x);
U_CAPI int32_t U_EXPORT2 udata_readInt32(const UDataSwapper *ds, int32_t x);

/* Passes the message to the swapper's printError, if it has one. */
U_CAPI void U_EXPORT2 udata_printError(const UDataSwapper *ds, const char *fmt, ...);

/* Converts the common data header; returns its headerSize (also when
 * preflighting). */
U_CAPI int32_t U_EXPORT2 udata_swapDataHeader(const UDataSwapper *ds, const void *inData,
                                              int32_t length, void *outData,
                                              UErrorCode *pErrorCode);

/* Converts a run of NUL-terminated invariant strings; bytes after the last
 * NUL (padding) are copied unchanged. */
U_CAPI int32_t U_EXPORT2 udata_swapInvStringBlock(const UDataSwapper *ds, const void *inData,
                                                  int32_t length, void *outData,
                                                  UErrorCode *pErrorCode);

/* Converts a serialized trie (no data header). */
U_CAPI int32_t U_EXPORT2 utrie_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                    void *outData, UErrorCode *pErrorCode);

/* Converts a common data package ("CmnD"): its header, the table of contents
 * with the entry names, and every item through swapItem, which sees each item
 * with the length of its slot. When the families differ the entries are
 * sorted anew by their converted names (the loader binary-searches them) and
 * the items are laid out in that order, each in a slot of its old size. */
U_CAPI int32_t U_EXPORT2 udata_swapPackage(const UDataSwapper *ds, const void *inData,
                                           int32_t length, void *outData, UDataSwapFn *swapItem,
                                           UErrorCode *pErrorCode);

#endif /* ZYL_DATA_SWAP_H */
