// zyl conversion internals: the converter instance, its shared data and the
// operation table of a converter type, plus the framework helpers that the
// converter types, the drivers and the callbacks share.
#ifndef ZYL_CONVERSION_CONVERTER_IMPL_H
#define ZYL_CONVERSION_CONVERTER_IMPL_H

#include <string.h>

#include "foundation/mutex.h"
#include "zyl/converter.h"
#include "zyl/converter_names.h"
#include "zyl/data.h"
#include "zyl/set_sink.h"

/* Static description of a converter: the first 100 bytes of a .cnv table. */
typedef struct UConverterStaticData {
    uint32_t structSize;
    char name[UCNV_MAX_CONVERTER_NAME_LENGTH];
    int32_t codepage;
    int8_t platform;
    int8_t conversionType;
    int8_t minBytesPerChar;
    int8_t maxBytesPerChar;
    uint8_t subChar[UCNV_MAX_SUBCHAR_LEN];
    int8_t subCharLen;
    uint8_t hasToUnicodeFallback;
    uint8_t hasFromUnicodeFallback;
    uint8_t unicodeMask;
    uint8_t subChar1;
    uint8_t reserved[19];
} UConverterStaticData;

static_assert(sizeof(UConverterStaticData) == 100, "static data is 100 bytes");

typedef enum UConverterResetChoice {
    UCNV_RESET_BOTH = 0,
    UCNV_RESET_TO_UNICODE = 1,
    UCNV_RESET_FROM_UNICODE = 2
} UConverterResetChoice;

struct UConverterSharedData;

/* Arguments for loading a table. */
typedef struct UConverterLoadArgs {
    int32_t size;
    int32_t nestedLoads;
    uint32_t options;
    const char *pkg;
    const char *name;
} UConverterLoadArgs;

typedef void UConverterLoad(UConverterSharedData *sharedData, UConverterLoadArgs *args,
                            const uint8_t *raw, UErrorCode *status);
typedef void UConverterUnload(UConverterSharedData *sharedData);
typedef void UConverterOpen(UConverter *cnv, const char *name, const char *locale, uint32_t options,
                            UErrorCode *status);
typedef void UConverterClose(UConverter *cnv);
typedef void UConverterReset(UConverter *cnv, UConverterResetChoice choice);
typedef void UConverterToUnicodeFn(UConverterToUnicodeArgs *args, UErrorCode *status);
typedef void UConverterFromUnicodeFn(UConverterFromUnicodeArgs *args, UErrorCode *status);
typedef UChar32 UConverterGetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *status);
typedef void UConverterGetStarters(const UConverter *cnv, UBool starters[256], UErrorCode *status);
typedef const char *UConverterGetName(const UConverter *cnv);
typedef void UConverterWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex,
                                UErrorCode *status);
typedef UConverter *UConverterSafeClone(const UConverter *cnv, void *storage, int32_t *size,
                                        UErrorCode *status);
typedef void UConverterGetUnicodeSet(const UConverter *cnv, const USetSink *sink,
                                     UConverterUnicodeSet which, UErrorCode *status);
typedef void UConverterConvert(UConverterFromUnicodeArgs *fromUArgs,
                               UConverterToUnicodeArgs *toUArgs, UErrorCode *status);

/* The operations of one converter type; a null slot takes the default. */
typedef struct UConverterImpl {
    UConverterType type;
    UConverterLoad *load;
    UConverterUnload *unload;
    UConverterOpen *open;
    UConverterClose *close;
    UConverterReset *reset;
    UConverterToUnicodeFn *toUnicode;
    UConverterToUnicodeFn *toUnicodeWithOffsets;
    UConverterFromUnicodeFn *fromUnicode;
    UConverterFromUnicodeFn *fromUnicodeWithOffsets;
    UConverterGetNextUChar *getNextUChar;
    UConverterGetStarters *getStarters;
    UConverterGetName *getName;
    UConverterWriteSub *writeSub;
    UConverterSafeClone *safeClone;
    UConverterGetUnicodeSet *getUnicodeSet;
    UConverterConvert *toUTF8;
    UConverterConvert *fromUTF8;
} UConverterImpl;

/* The reference count of built-in shared data: never counted, never freed. */
#define UCNV_BUILTIN_REFCOUNT ((uint32_t)~0u)

/* A to-Unicode fallback of a table: the unicodeCodeUnits index and the code point. */
typedef struct UConverterMBCSToUFallback {
    uint32_t offset;
    UChar32 codePoint;
} UConverterMBCSToUFallback;

/* The table record of the table-driven converter (converter_mbcs.cpp). Immutable after loading
 * except for the three swaplfnl fields, which are published once under the global mutex. */
typedef struct UConverterMBCSTable {
    uint8_t countStates;
    uint8_t dbcsOnlyState;
    UBool stateTableOwned;
    uint32_t countToUFallbacks;
    const int32_t (*stateTable)[256];
    int32_t (*swapLFNLStateTable)[256];
    const uint16_t *unicodeCodeUnits;
    const UConverterMBCSToUFallback *toUFallbacks;
    const uint16_t *fromUnicodeTable;
    const uint16_t *mbcsIndex;
    uint16_t sbcsIndex[64];
    const uint8_t *fromUnicodeBytes;
    uint8_t *swapLFNLFromUnicodeBytes;
    uint32_t fromUBytesLength;
    uint8_t outputType;
    uint8_t unicodeMask;
    UBool utf8Friendly;
    UChar maxFastUChar;
    uint32_t asciiRoundtrips;
    uint8_t *reconstitutedData;
    char *swapLFNLName;
    struct UConverterSharedData *baseSharedData;
    const int32_t *extIndexes;
    /* Bounds checked at load and used at run time. */
    uint32_t countUnicodeCodeUnits;
    uint32_t fromUTableLength; /* in uint16 units */
    /* A direct 94x94 view for the ISO-2022 and HZ converters
     * (converter_dbcs94.cpp): published once under the global mutex like the
     * swaplfnl fields, freed with the table. */
    uint16_t *dbcs94ToUnicode;
    uint8_t dbcs94Mapping;
} UConverterMBCSTable;

/* The shareable, immutable part of a converter. */
struct UConverterSharedData {
    uint32_t structSize;
    uint32_t referenceCounter;
    UDataMemory *dataMemory;
    const UConverterStaticData *staticData;
    UBool sharedDataCached;
    const UConverterImpl *impl;
    uint32_t toUnicodeStatus;
    UConverterMBCSTable mbcs; /* the table-driven converter's table record */
};

/* getNextUChar's answer "use the to-Unicode driver". */
#define UCNV_GET_NEXT_UCHAR_USE_TO_U (-9)

#define UCNV_EXT_MAX_UCHARS 19
#define UCNV_EXT_MAX_BYTES 0x1f
#define UCNV_SUB_STORAGE_BLOCK 64

/* One converter instance. */
struct UConverter {
    UConverterFromUCallback fromUCallback;
    UConverterToUCallback toUCallback;
    void *extraInfo;
    const void *fromUContext;
    const void *toUContext;
    uint8_t *subChars;
    UConverterSharedData *sharedData;
    uint32_t options;
    UBool isCopyLocal;
    UBool isExtraLocal;
    UBool useFallback;
    int8_t toULength;
    uint8_t toUBytes[7];
    uint32_t toUnicodeStatus;
    int32_t mode;
    uint32_t fromUnicodeStatus;
    UChar32 fromUChar32;
    int8_t maxBytesPerUChar;
    int8_t subCharLen;
    int8_t invalidCharLength;
    int8_t charOverflowLength;
    int8_t invalidUCharLength;
    int8_t ucharOverflowLength;
    uint8_t subChar1;
    UBool useSubChar1;
    char invalidChars[UCNV_MAX_CHAR_LEN];
    uint8_t charOverflow[UCNV_ERROR_BUFFER_LENGTH];
    alignas(4) uint8_t subStorage[UCNV_MAX_SUBCHAR_LEN];
    UChar invalidUChars[2];
    UChar ucharOverflow[UCNV_ERROR_BUFFER_LENGTH];
    UChar32 preFromUFirstCP;
    UChar preFromU[UCNV_EXT_MAX_UCHARS];
    char preToU[UCNV_EXT_MAX_BYTES];
    int8_t preFromULength;
    int8_t preToULength;
    int8_t preToUFirstLength;
    UConverterCallbackReason toUCallbackReason;
};

/* Name resolution record. */
typedef struct UConverterLookup {
    char cnvName[UCNV_MAX_CONVERTER_NAME_LENGTH];
    char locale[56];
    uint32_t options;
} UConverterLookup;

/* ---- framework (converter.cpp) ---- */
/* Resolves name (null: the default converter) into lookup (cnvName is the
 * resolved name) and returns its shared data with a reference taken. */
UConverterSharedData *ucnv_getSharedDataForName(const char *name, UConverterLookup *lookup,
                                                UErrorCode *status);
UConverter *ucnv_initConverter(UConverter *storage, UConverterSharedData *sharedData,
                               const char *resolvedName, const char *locale, uint32_t options,
                               UErrorCode *status);
/* Opens name into storage (null: allocate), as ucnv_open does. */
UConverter *ucnv_createConverter(UConverter *storage, const char *name, UErrorCode *status);
UConverter *ucnv_openAlgorithmicType(UConverter *storage, UConverterType type, const char *locale,
                                     uint32_t options, UErrorCode *status);
void ucnv_resetChoice(UConverter *cnv, UConverterResetChoice choice, UBool notifyCallbacks);
void ucnv_parseOptions(const char *input, char *baseName, char *locale, uint32_t *options,
                       UErrorCode *status);
/* The built-in record of a type, or null. */
UConverterSharedData *ucnv_builtinSharedData(int32_t type);

/* ---- cache (converter_cache.cpp) ---- */
UMTX *ucnv_cacheMutex();
UConverterSharedData *ucnv_loadCached(UConverterLoadArgs *args, UErrorCode *status);
UConverterSharedData *ucnv_loadUncached(UConverterLoadArgs *args, UErrorCode *status);
void ucnv_refSharedData(UConverterSharedData *sharedData);
void ucnv_unrefSharedData(UConverterSharedData *sharedData);
/* The same with the cache mutex already held (as during loading and deletion). */
void ucnv_unrefSharedDataLocked(UConverterSharedData *sharedData);
/* Registers the slot cleanup (idempotent). */
void ucnv_registerCleanup();
/* Default-name state owned by converter.cpp, cleared by the cache cleanup. */
void ucnv_forgetDefaultName();
/* The available-name list (converter_queries.cpp), freed by the same cleanup. */
void ucnv_forgetAvailableList();

/* ---- default converter of the string functions (strings/default_converter.cpp) ---- */
void u_flushDefaultConverter();

/* ---- drivers (conversion_drivers.cpp) ---- */
void ucnv_fromUnicodeWithCallback(UConverterFromUnicodeArgs *args, UErrorCode *status);
void ucnv_toUnicodeWithCallback(UConverterToUnicodeArgs *args, UErrorCode *status);
void ucnv_writeBytesOrOverflow(UConverter *cnv, const char *bytes, int32_t length, char **target,
                               const char *targetLimit, int32_t **offsets, int32_t sourceIndex,
                               UErrorCode *status);
void ucnv_writeUCharsOrOverflow(UConverter *cnv, const UChar *uchars, int32_t length,
                                UChar **target, const UChar *targetLimit, int32_t **offsets,
                                int32_t sourceIndex, UErrorCode *status);
void ucnv_writeCodePointOrOverflow(UConverter *cnv, UChar32 c, UChar **target,
                                   const UChar *targetLimit, int32_t **offsets, int32_t sourceIndex,
                                   UErrorCode *status);

/* Stores where a converter type's operation stopped: source, target and, when
 * the caller asked for them, the offsets. */
inline void ucnv_finishToUnicode(UConverterToUnicodeArgs *args, const uint8_t *s, UChar *t,
                                 int32_t *o) {
    args->source = reinterpret_cast<const char *>(s);
    args->target = t;
    if (args->offsets != nullptr) {
        args->offsets = o;
    }
}
inline void ucnv_finishFromUnicode(UConverterFromUnicodeArgs *args, const UChar *s, char *t,
                                   int32_t *o) {
    args->source = s;
    args->target = t;
    if (args->offsets != nullptr) {
        args->offsets = o;
    }
}

/* The safeClone operation of a type whose state is one record at extraInfo:
 * a sizing call (storage null) reports the size of the instance and the
 * record and returns null; otherwise the record is copied behind the clone in
 * storage, which keeps it as local storage, and the copy is returned. */
inline void *ucnv_cloneExtraInfo(const UConverter *cnv, void *storage, int32_t *size,
                                 size_t recordSize) {
    if (storage == nullptr) {
        *size = (int32_t)(sizeof(UConverter) + recordSize);
        return nullptr;
    }
    UConverter *clone = static_cast<UConverter *>(storage);
    void *copy = static_cast<char *>(storage) + sizeof(UConverter);
    memcpy(copy, cnv->extraInfo, recordSize);
    clone->extraInfo = copy;
    clone->isExtraLocal = true;
    return copy;
}

/* ---- converter types ---- */
extern UConverterSharedData ucnv_Latin1SharedData;
extern UConverterSharedData ucnv_ASCIISharedData;
extern UConverterSharedData ucnv_UTF8SharedData;
extern UConverterSharedData ucnv_CESU8SharedData;
extern UConverterSharedData ucnv_UTF16BESharedData;
extern UConverterSharedData ucnv_UTF16LESharedData;
extern UConverterSharedData ucnv_UTF16SharedData;
extern UConverterSharedData ucnv_UTF32BESharedData;
extern UConverterSharedData ucnv_UTF32LESharedData;
extern UConverterSharedData ucnv_UTF32SharedData;
/* UTF-7, IMAP mailbox names, SCSU, BOCU-1 and LMBCS-1 .. LMBCS-19 (in type order). */
extern UConverterSharedData ucnv_UTF7SharedData;
extern UConverterSharedData ucnv_IMAPSharedData;
extern UConverterSharedData ucnv_SCSUSharedData;
extern UConverterSharedData ucnv_BOCU1SharedData;
extern UConverterSharedData ucnv_LMBCSSharedData[UCNV_LMBCS_LAST - UCNV_LMBCS_1 + 1];
/* The stateful converters that embed table converters or carry their own
 * tables: ISO-2022 (all locales), HZ and ISCII. */
extern UConverterSharedData ucnv_ISO2022SharedData;
extern UConverterSharedData ucnv_HZSharedData;
extern UConverterSharedData ucnv_ISCIISharedData;
/* Template of loaded tables of type UCNV_MBCS (reference count 1, not a built-in). */
extern UConverterSharedData ucnv_MBCSSharedData;

/* Set fillers shared by the Unicode converters. */
void ucnv_getCompleteUnicodeSet(const UConverter *cnv, const USetSink *sink,
                                UConverterUnicodeSet which, UErrorCode *status);
void ucnv_getNonSurrogateUnicodeSet(const UConverter *cnv, const USetSink *sink,
                                    UConverterUnicodeSet which, UErrorCode *status);

#define ZYL_BUILTIN_SHARED(staticData, impl)                                                \
    {                                                                                       \
        sizeof(UConverterSharedData), UCNV_BUILTIN_REFCOUNT, nullptr, &(staticData), false, \
            &(impl), 0, {}                                                                  \
    }

#endif  // ZYL_CONVERSION_CONVERTER_IMPL_H
