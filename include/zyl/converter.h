/*
 * zyl: character set converters.
 *
 * A UConverter translates between UTF-16 text and one charset. It is opened by
 * name (aliases resolve through the alias table of zyl/converter_names.h, and
 * a name may carry options: "UTF-16,version=1", ",swaplfnl", ",locale=ja"),
 * used by one thread at a time for any number of streaming conversions in
 * either direction, and closed once. Converters keep partial characters and
 * output that did not fit between calls; a call with flush set ends a stream.
 *
 * Input that cannot be converted goes to the error callback of its direction;
 * the built-in callbacks stop, skip, substitute or write an escape. A new
 * converter substitutes (U+FFFD to Unicode, the charset's substitution bytes
 * from Unicode).
 *
 * Built-in converters need no data: UTF-8, CESU-8, UTF-16 (BE, LE and with a
 * byte order mark), UTF-32 (the same three), ISO-8859-1, US-ASCII, UTF-7
 * ("UTF-7,version=1" writes only RFC 2152's set D directly), the modified
 * UTF-7 of IMAP mailbox names ("IMAP-mailbox-name"), SCSU ("SCSU,locale=ja"
 * prefers the Japanese windows) and BOCU-1. LMBCS-1 .. LMBCS-19 are built in
 * but open the table-driven converters of their groups.
 */
#ifndef ZYL_CONVERTER_H
#define ZYL_CONVERTER_H

#include "zyl/set_sink.h"
#include "zyl/status.h"
#include "zyl/string_functions.h"

/* ---- Types ---- */

/* The kind of a converter (ucnv_getType). */
typedef enum UConverterType {
    UCNV_UNSUPPORTED_CONVERTER = -1,
    UCNV_SBCS = 0,
    UCNV_DBCS = 1,
    UCNV_MBCS = 2,
    UCNV_LATIN_1 = 3,
    UCNV_UTF8 = 4,
    UCNV_UTF16_BigEndian = 5,
    UCNV_UTF16_LittleEndian = 6,
    UCNV_UTF32_BigEndian = 7,
    UCNV_UTF32_LittleEndian = 8,
    UCNV_EBCDIC_STATEFUL = 9,
    UCNV_ISO_2022 = 10,
    UCNV_LMBCS_1 = 11,
    UCNV_LMBCS_2,
    UCNV_LMBCS_3,
    UCNV_LMBCS_4,
    UCNV_LMBCS_5,
    UCNV_LMBCS_6,
    UCNV_LMBCS_8,
    UCNV_LMBCS_11,
    UCNV_LMBCS_16,
    UCNV_LMBCS_17,
    UCNV_LMBCS_18,
    UCNV_LMBCS_19,
    UCNV_LMBCS_LAST = UCNV_LMBCS_19,
    UCNV_HZ,
    UCNV_SCSU,
    UCNV_ISCII,
    UCNV_US_ASCII,
    UCNV_UTF7,
    UCNV_BOCU1,
    UCNV_UTF16,
    UCNV_UTF32,
    UCNV_CESU8,
    UCNV_IMAP_MAILBOX,
    UCNV_NUMBER_OF_SUPPORTED_CONVERTER_TYPES
} UConverterType;

#define UCNV_ISO_8859_1 UCNV_LATIN_1
#define UCNV_UTF16BE UCNV_UTF16_BigEndian
#define UCNV_UTF16LE UCNV_UTF16_LittleEndian
#define UCNV_UTF32BE UCNV_UTF32_BigEndian
#define UCNV_UTF32LE UCNV_UTF32_LittleEndian
#define UCNV_TYPE_COUNT UCNV_NUMBER_OF_SUPPORTED_CONVERTER_TYPES

/* The platform a converter's CCSID belongs to. */
typedef enum UConverterPlatform { UCNV_UNKNOWN = -1, UCNV_ORV = 0 } UConverterPlatform;

/* Why a callback is called: the first three are conversion errors, the last
 * three notifications (no input, length 0). */
typedef enum UConverterCallbackReason {
    UCNV_UNASSIGNED = 0, /* the charset has no mapping (U_INVALID_CHAR_FOUND) */
    UCNV_ILLEGAL = 1,    /* ill-formed input (U_ILLEGAL_CHAR_FOUND, U_TRUNCATED_CHAR_FOUND) */
    UCNV_IRREGULAR = 2,  /* well-formed but not allowed in this charset */
    UCNV_RESET = 3,      /* the converter was reset */
    UCNV_CLOSE = 4,      /* the converter is being closed */
    UCNV_CLONE = 5       /* the converter was cloned: args->converter is the clone */
} UConverterCallbackReason;

/* Open options: the digit of ",version=" and ",swaplfnl". */
#define UCNV_OPTION_VERSION 0xf
#define UCNV_OPTION_SWAP_LFNL 0x10

#define UCNV_MAX_CHAR_LEN 8
#define UCNV_ERROR_BUFFER_LENGTH 32
#define UCNV_MAX_SUBCHAR_LEN 4

/* Arguments of one from-Unicode step, handed to converter operations and
 * callbacks: UChar source, byte target, offsets (or null). */
typedef struct UConverterFromUnicodeArgs {
    uint16_t size;
    UBool flush;
    UConverter *converter;
    const UChar *source;
    const UChar *sourceLimit;
    char *target;
    const char *targetLimit;
    int32_t *offsets;
} UConverterFromUnicodeArgs;

/* Arguments of one to-Unicode step: byte source, UChar target. */
typedef struct UConverterToUnicodeArgs {
    uint16_t size;
    UBool flush;
    UConverter *converter;
    const char *source;
    const char *sourceLimit;
    UChar *target;
    const UChar *targetLimit;
    int32_t *offsets;
} UConverterToUnicodeArgs;

/* A to-Unicode callback: codeUnits are the offending bytes. */
typedef void(U_EXPORT2 *UConverterToUCallback)(const void *context, UConverterToUnicodeArgs *args,
                                               const char *codeUnits, int32_t length,
                                               UConverterCallbackReason reason, UErrorCode *status);

/* A from-Unicode callback: codeUnits are the 1 or 2 offending UChars and
 * codePoint their value. */
typedef void(U_EXPORT2 *UConverterFromUCallback)(const void *context,
                                                 UConverterFromUnicodeArgs *args,
                                                 const UChar *codeUnits, int32_t length,
                                                 UChar32 codePoint, UConverterCallbackReason reason,
                                                 UErrorCode *status);

/* Context strings of the built-in callbacks (only the first character counts). */
#define UCNV_SUB_STOP_ON_ILLEGAL "i" /* SKIP/SUBSTITUTE: act only on unassigned input */
#define UCNV_SKIP_STOP_ON_ILLEGAL "i"
#define UCNV_ESCAPE_JAVA "J"    /* \uXXXX per UTF-16 unit */
#define UCNV_ESCAPE_C "C"       /* \uXXXX, \UXXXXXXXX; to Unicode \xXX */
#define UCNV_ESCAPE_XML_DEC "D" /* &#DDDD; */
#define UCNV_ESCAPE_XML_HEX "X" /* &#xXXXX; */
#define UCNV_ESCAPE_UNICODE "U" /* {U+XXXX} */
#define UCNV_ESCAPE_CSS2 "S"    /* \XXXX followed by a space */

/* Buffer size for ucnv_safeClone that fits every converter type. */
#define U_CNV_SAFECLONE_BUFFERSIZE 1024

/* ---- Versioned names ---- */

#define ucnv_open ucnv_open_4_1
#define ucnv_openU ucnv_openU_4_1
#define ucnv_openCCSID ucnv_openCCSID_4_1
#define ucnv_openPackage ucnv_openPackage_4_1
#define ucnv_safeClone ucnv_safeClone_4_1
#define ucnv_close ucnv_close_4_1
#define ucnv_reset ucnv_reset_4_1
#define ucnv_resetToUnicode ucnv_resetToUnicode_4_1
#define ucnv_resetFromUnicode ucnv_resetFromUnicode_4_1
#define ucnv_flushCache ucnv_flushCache_4_1
#define ucnv_getName ucnv_getName_4_1
#define ucnv_getDisplayName ucnv_getDisplayName_4_1
#define ucnv_getDefaultName ucnv_getDefaultName_4_1
#define ucnv_setDefaultName ucnv_setDefaultName_4_1
#define ucnv_setFallback ucnv_setFallback_4_1
#define ucnv_usesFallback ucnv_usesFallback_4_1
#define ucnv_getSubstChars ucnv_getSubstChars_4_1
#define ucnv_setSubstChars ucnv_setSubstChars_4_1
#define ucnv_setSubstString ucnv_setSubstString_4_1
#define ucnv_getInvalidChars ucnv_getInvalidChars_4_1
#define ucnv_getInvalidUChars ucnv_getInvalidUChars_4_1
#define ucnv_getFromUCallBack ucnv_getFromUCallBack_4_1
#define ucnv_getToUCallBack ucnv_getToUCallBack_4_1
#define ucnv_setFromUCallBack ucnv_setFromUCallBack_4_1
#define ucnv_setToUCallBack ucnv_setToUCallBack_4_1
#define ucnv_getMaxCharSize ucnv_getMaxCharSize_4_1
#define ucnv_getMinCharSize ucnv_getMinCharSize_4_1
#define ucnv_getType ucnv_getType_4_1
#define ucnv_detectUnicodeSignature ucnv_detectUnicodeSignature_4_1
#define ucnv_fromUnicode ucnv_fromUnicode_4_1
#define ucnv_toUnicode ucnv_toUnicode_4_1
#define ucnv_getNextUChar ucnv_getNextUChar_4_1
#define ucnv_convertEx ucnv_convertEx_4_1
#define ucnv_convert ucnv_convert_4_1
#define ucnv_toAlgorithmic ucnv_toAlgorithmic_4_1
#define ucnv_fromAlgorithmic ucnv_fromAlgorithmic_4_1
#define ucnv_fromUChars ucnv_fromUChars_4_1
#define ucnv_toUChars ucnv_toUChars_4_1
#define ucnv_fromUCountPending ucnv_fromUCountPending_4_1
#define ucnv_toUCountPending ucnv_toUCountPending_4_1
#define UCNV_FROM_U_CALLBACK_STOP UCNV_FROM_U_CALLBACK_STOP_4_1
#define UCNV_TO_U_CALLBACK_STOP UCNV_TO_U_CALLBACK_STOP_4_1
#define UCNV_FROM_U_CALLBACK_SKIP UCNV_FROM_U_CALLBACK_SKIP_4_1
#define UCNV_TO_U_CALLBACK_SKIP UCNV_TO_U_CALLBACK_SKIP_4_1
#define UCNV_FROM_U_CALLBACK_SUBSTITUTE UCNV_FROM_U_CALLBACK_SUBSTITUTE_4_1
#define UCNV_TO_U_CALLBACK_SUBSTITUTE UCNV_TO_U_CALLBACK_SUBSTITUTE_4_1
#define UCNV_FROM_U_CALLBACK_ESCAPE UCNV_FROM_U_CALLBACK_ESCAPE_4_1
#define UCNV_TO_U_CALLBACK_ESCAPE UCNV_TO_U_CALLBACK_ESCAPE_4_1
#define ucnv_cbFromUWriteBytes ucnv_cbFromUWriteBytes_4_1
#define ucnv_cbFromUWriteUChars ucnv_cbFromUWriteUChars_4_1
#define ucnv_cbFromUWriteSub ucnv_cbFromUWriteSub_4_1
#define ucnv_cbToUWriteUChars ucnv_cbToUWriteUChars_4_1
#define ucnv_cbToUWriteSub ucnv_cbToUWriteSub_4_1
#define ucnv_countAvailable ucnv_countAvailable_4_1
#define ucnv_getAvailableName ucnv_getAvailableName_4_1
#define ucnv_getCCSID ucnv_getCCSID_4_1
#define ucnv_getPlatform ucnv_getPlatform_4_1
#define ucnv_getStarters ucnv_getStarters_4_1
#define ucnv_isAmbiguous ucnv_isAmbiguous_4_1
#define ucnv_fixFileSeparator ucnv_fixFileSeparator_4_1
#define ucnv_getUnicodeSet ucnv_getUnicodeSet_4_1

/* ---- Opening, cloning, closing ---- */

/* Opens a converter by name (null: the default converter). Null on failure:
 * U_ILLEGAL_ARGUMENT_ERROR for a name of 60 or more characters before its
 * options, the data lookup's failure for an unknown name. */
U_CAPI UConverter *U_EXPORT2 ucnv_open(const char *name, UErrorCode *status);
/* The same with a UTF-16 name of invariant characters. */
U_CAPI UConverter *U_EXPORT2 ucnv_openU(const UChar *name, UErrorCode *status);
/* Opens "orv-<codepage>" for UCNV_ORV, else "<codepage>", through the aliases. */
U_CAPI UConverter *U_EXPORT2 ucnv_openCCSID(int32_t codepage, UConverterPlatform platform,
                                            UErrorCode *status);
/* Opens table converterName from data package packageName, uncached. */
U_CAPI UConverter *U_EXPORT2 ucnv_openPackage(const char *packageName, const char *converterName,
                                              UErrorCode *status);
/* Copies a converter with all its state. *size 0 asks for the size needed;
 * storage that is null or too small is replaced by an allocation
 * (U_SAFECLONE_ALLOCATED_WARNING). Close the clone with ucnv_close. */
U_CAPI UConverter *U_EXPORT2 ucnv_safeClone(const UConverter *converter, void *storage,
                                            int32_t *size, UErrorCode *status);
U_CAPI void U_EXPORT2 ucnv_close(UConverter *converter);
U_CAPI void U_EXPORT2 ucnv_reset(UConverter *converter);
U_CAPI void U_EXPORT2 ucnv_resetToUnicode(UConverter *converter);
U_CAPI void U_EXPORT2 ucnv_resetFromUnicode(UConverter *converter);
/* Deletes the cached tables no converter uses; returns their number. */
U_CAPI int32_t U_EXPORT2 ucnv_flushCache(void);

/* ---- Names and settings ---- */

U_CAPI const char *U_EXPORT2 ucnv_getName(const UConverter *converter, UErrorCode *status);
/* The converter's display name in displayLocale, from the locale bundles of
 * the library's data (with fallback; the fallback warnings reach a caller's
 * U_ZERO_ERROR status); the converter's name itself when the bundles have
 * none. Written as UTF-16 into dest and terminated; returns the length.
 * Defined by the locale module, which reads the bundles. */
U_CAPI int32_t U_EXPORT2 ucnv_getDisplayName(const UConverter *converter, const char *displayLocale,
                                             UChar *displayName, int32_t displayNameCapacity,
                                             UErrorCode *status);
/* The default converter's canonical name (from the platform's code page,
 * "US-ASCII" when that cannot be opened). */
U_CAPI const char *U_EXPORT2 ucnv_getDefaultName(void);
/* Null forgets the stored name; a name that cannot be opened changes nothing. */
U_CAPI void U_EXPORT2 ucnv_setDefaultName(const char *name);

U_CAPI void U_EXPORT2 ucnv_setFallback(UConverter *converter, UBool usesFallback);
U_CAPI UBool U_EXPORT2 ucnv_usesFallback(const UConverter *converter);
U_CAPI int8_t U_EXPORT2 ucnv_getMaxCharSize(const UConverter *converter);
U_CAPI int8_t U_EXPORT2 ucnv_getMinCharSize(const UConverter *converter);
U_CAPI UConverterType U_EXPORT2 ucnv_getType(const UConverter *converter);

/* The substitution bytes; *length 0 when the substitution is a UTF-16 string
 * or empty. */
U_CAPI void U_EXPORT2 ucnv_getSubstChars(const UConverter *converter, char *subChars,
                                         int8_t *length, UErrorCode *status);
/* length must lie between the charset's min and max bytes per character. */
U_CAPI void U_EXPORT2 ucnv_setSubstChars(UConverter *converter, const char *subChars, int8_t length,
                                         UErrorCode *status);
/* A UTF-16 substitution string (at most 32 bytes once converted; "" means
 * substitute nothing); fails and keeps the old one when the charset cannot
 * encode it. */
U_CAPI void U_EXPORT2 ucnv_setSubstString(UConverter *converter, const UChar *s, int32_t length,
                                          UErrorCode *status);
/* The input units of the last error. */
U_CAPI void U_EXPORT2 ucnv_getInvalidChars(const UConverter *converter, char *errBytes,
                                           int8_t *length, UErrorCode *status);
U_CAPI void U_EXPORT2 ucnv_getInvalidUChars(const UConverter *converter, UChar *errUChars,
                                            int8_t *length, UErrorCode *status);

U_CAPI void U_EXPORT2 ucnv_getToUCallBack(const UConverter *converter,
                                          UConverterToUCallback *action, const void **context);
U_CAPI void U_EXPORT2 ucnv_getFromUCallBack(const UConverter *converter,
                                            UConverterFromUCallback *action, const void **context);
U_CAPI void U_EXPORT2 ucnv_setToUCallBack(UConverter *converter, UConverterToUCallback newAction,
                                          const void *newContext, UConverterToUCallback *oldAction,
                                          const void **oldContext, UErrorCode *status);
U_CAPI void U_EXPORT2 ucnv_setFromUCallBack(UConverter *converter,
                                            UConverterFromUCallback newAction,
                                            const void *newContext,
                                            UConverterFromUCallback *oldAction,
                                            const void **oldContext, UErrorCode *status);

/* The Unicode charset whose signature (byte order mark) starts source, and
 * the signature's length; null and 0 when there is none. */
U_CAPI const char *U_EXPORT2 ucnv_detectUnicodeSignature(const char *source, int32_t sourceLength,
                                                         int32_t *signatureLength,
                                                         UErrorCode *status);

/* ---- Conversion ---- */

/* Streaming conversion: advance *source and *target; U_BUFFER_OVERFLOW_ERROR
 * when the target fills (call again with more room); offsets (or null) get
 * the source index of each output unit; flush ends the stream. */
U_CAPI void U_EXPORT2 ucnv_fromUnicode(UConverter *converter, char **target,
                                       const char *targetLimit, const UChar **source,
                                       const UChar *sourceLimit, int32_t *offsets, UBool flush,
                                       UErrorCode *status);
U_CAPI void U_EXPORT2 ucnv_toUnicode(UConverter *converter, UChar **target,
                                     const UChar *targetLimit, const char **source,
                                     const char *sourceLimit, int32_t *offsets, UBool flush,
                                     UErrorCode *status);
/* One code point; 0xFFFF with U_INDEX_OUTOFBOUNDS_ERROR at the end. */
U_CAPI UChar32 U_EXPORT2 ucnv_getNextUChar(UConverter *converter, const char **source,
                                           const char *sourceLimit, UErrorCode *status);
/* From one charset to another through a UTF-16 pivot buffer (null pivotStart:
 * an internal one, which needs flush). */
U_CAPI void U_EXPORT2 ucnv_convertEx(UConverter *targetCnv, UConverter *sourceCnv, char **target,
                                     const char *targetLimit, const char **source,
                                     const char *sourceLimit, UChar *pivotStart,
                                     UChar **pivotSource, UChar **pivotTarget,
                                     const UChar *pivotLimit, UBool reset, UBool flush,
                                     UErrorCode *status);
/* One-shot conversions; they return the full output length and NUL-terminate
 * when there is room (capacity 0 measures). */
U_CAPI int32_t U_EXPORT2 ucnv_convert(const char *toConverterName, const char *fromConverterName,
                                      char *target, int32_t targetCapacity, const char *source,
                                      int32_t sourceLength, UErrorCode *status);
U_CAPI int32_t U_EXPORT2 ucnv_toAlgorithmic(UConverterType algorithmicType, UConverter *cnv,
                                            char *target, int32_t targetCapacity,
                                            const char *source, int32_t sourceLength,
                                            UErrorCode *status);
U_CAPI int32_t U_EXPORT2 ucnv_fromAlgorithmic(UConverter *cnv, UConverterType algorithmicType,
                                              char *target, int32_t targetCapacity,
                                              const char *source, int32_t sourceLength,
                                              UErrorCode *status);
U_CAPI int32_t U_EXPORT2 ucnv_fromUChars(UConverter *cnv, char *dest, int32_t destCapacity,
                                         const UChar *src, int32_t srcLength, UErrorCode *status);
U_CAPI int32_t U_EXPORT2 ucnv_toUChars(UConverter *cnv, UChar *dest, int32_t destCapacity,
                                       const char *src, int32_t srcLength, UErrorCode *status);
/* Input units held in the converter between calls; -1 on error. */
U_CAPI int32_t U_EXPORT2 ucnv_fromUCountPending(const UConverter *cnv, UErrorCode *status);
U_CAPI int32_t U_EXPORT2 ucnv_toUCountPending(const UConverter *cnv, UErrorCode *status);

/* ---- Queries ---- */

/* The number of converters that open, and their canonical names (null for an
 * index outside 0 .. count-1). The list is made once, at the first call. */
U_CAPI int32_t U_EXPORT2 ucnv_countAvailable(void);
U_CAPI const char *U_EXPORT2 ucnv_getAvailableName(int32_t n);
/* The converter's code page number (from its ORV name when the converter has
 * none of its own, 0 if that has none either); -1 on an incoming failure. */
U_CAPI int32_t U_EXPORT2 ucnv_getCCSID(const UConverter *converter, UErrorCode *status);
U_CAPI UConverterPlatform U_EXPORT2 ucnv_getPlatform(const UConverter *converter,
                                                     UErrorCode *status);
/* starters[b] says whether byte b starts a multi-byte character;
 * U_ILLEGAL_ARGUMENT_ERROR for converters without lead bytes. */
U_CAPI void U_EXPORT2 ucnv_getStarters(const UConverter *converter, UBool starters[256],
                                       UErrorCode *status);
/* Whether the converter maps the byte 5C to a currency sign (yen or won)
 * rather than the backslash; ucnv_fixFileSeparator turns that sign in text
 * converted by it back into U+005C. */
U_CAPI UBool U_EXPORT2 ucnv_isAmbiguous(const UConverter *converter);
U_CAPI void U_EXPORT2 ucnv_fixFileSeparator(const UConverter *converter, UChar *source,
                                            int32_t sourceLength);

/* Which code points ucnv_getUnicodeSet reports. */
typedef enum UConverterUnicodeSet {
    UCNV_ROUNDTRIP_SET = 0,              /* code points that convert and come back */
    UCNV_ROUNDTRIP_AND_FALLBACK_SET = 1, /* also those that convert by a fallback */
    UCNV_SET_COUNT
} UConverterUnicodeSet;

/* Replaces the contents of set with the code points (and strings) the
 * converter can convert from Unicode. U_UNSUPPORTED_ERROR for converter types
 * that cannot tell. */
U_CAPI void U_EXPORT2 ucnv_getUnicodeSet(const UConverter *converter, USet *set,
                                         UConverterUnicodeSet whichSet, UErrorCode *status);

/* ---- Callbacks ---- */

U_CAPI void U_EXPORT2 UCNV_FROM_U_CALLBACK_STOP(const void *context,
                                                UConverterFromUnicodeArgs *args,
                                                const UChar *codeUnits, int32_t length,
                                                UChar32 codePoint, UConverterCallbackReason reason,
                                                UErrorCode *status);
U_CAPI void U_EXPORT2 UCNV_TO_U_CALLBACK_STOP(const void *context, UConverterToUnicodeArgs *args,
                                              const char *codeUnits, int32_t length,
                                              UConverterCallbackReason reason, UErrorCode *status);
U_CAPI void U_EXPORT2 UCNV_FROM_U_CALLBACK_SKIP(const void *context,
                                                UConverterFromUnicodeArgs *args,
                                                const UChar *codeUnits, int32_t length,
                                                UChar32 codePoint, UConverterCallbackReason reason,
                                                UErrorCode *status);
U_CAPI void U_EXPORT2 UCNV_TO_U_CALLBACK_SKIP(const void *context, UConverterToUnicodeArgs *args,
                                              const char *codeUnits, int32_t length,
                                              UConverterCallbackReason reason, UErrorCode *status);
U_CAPI void U_EXPORT2 UCNV_FROM_U_CALLBACK_SUBSTITUTE(
    const void *context, UConverterFromUnicodeArgs *args, const UChar *codeUnits, int32_t length,
    UChar32 codePoint, UConverterCallbackReason reason, UErrorCode *status);
U_CAPI void U_EXPORT2 UCNV_TO_U_CALLBACK_SUBSTITUTE(const void *context,
                                                    UConverterToUnicodeArgs *args,
                                                    const char *codeUnits, int32_t length,
                                                    UConverterCallbackReason reason,
                                                    UErrorCode *status);
U_CAPI void U_EXPORT2 UCNV_FROM_U_CALLBACK_ESCAPE(
    const void *context, UConverterFromUnicodeArgs *args, const UChar *codeUnits, int32_t length,
    UChar32 codePoint, UConverterCallbackReason reason, UErrorCode *status);
U_CAPI void U_EXPORT2 UCNV_TO_U_CALLBACK_ESCAPE(const void *context, UConverterToUnicodeArgs *args,
                                                const char *codeUnits, int32_t length,
                                                UConverterCallbackReason reason,
                                                UErrorCode *status);

/* Output functions for callbacks; offsetIndex 0 is the offending input. */
U_CAPI void U_EXPORT2 ucnv_cbFromUWriteBytes(UConverterFromUnicodeArgs *args, const char *source,
                                             int32_t length, int32_t offsetIndex,
                                             UErrorCode *status);
U_CAPI void U_EXPORT2 ucnv_cbFromUWriteUChars(UConverterFromUnicodeArgs *args, const UChar **source,
                                              const UChar *sourceLimit, int32_t offsetIndex,
                                              UErrorCode *status);
U_CAPI void U_EXPORT2 ucnv_cbFromUWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex,
                                           UErrorCode *status);
U_CAPI void U_EXPORT2 ucnv_cbToUWriteUChars(UConverterToUnicodeArgs *args, const UChar *source,
                                            int32_t length, int32_t offsetIndex,
                                            UErrorCode *status);
U_CAPI void U_EXPORT2 ucnv_cbToUWriteSub(UConverterToUnicodeArgs *args, int32_t offsetIndex,
                                         UErrorCode *status);

#endif /* ZYL_CONVERTER_H */
