// zyl conversion internals: the extension data of conversion tables, with
// many-to-one and one-to-many mappings in both directions and partial matches
// that continue across buffers.
#ifndef ZYL_CONVERSION_CONVERTER_EXT_H
#define ZYL_CONVERSION_CONVERTER_EXT_H

#include "conversion/converter_mbcs.h"

/* Indexes of the int32 index array at the start of the extension data. */
enum {
    UCNV_EXT_INDEXES_LENGTH,
    UCNV_EXT_TO_U_INDEX,
    UCNV_EXT_TO_U_LENGTH,
    UCNV_EXT_TO_U_UCHARS_INDEX,
    UCNV_EXT_TO_U_UCHARS_LENGTH,
    UCNV_EXT_FROM_U_UCHARS_INDEX,
    UCNV_EXT_FROM_U_VALUES_INDEX,
    UCNV_EXT_FROM_U_LENGTH,
    UCNV_EXT_FROM_U_BYTES_INDEX,
    UCNV_EXT_FROM_U_BYTES_LENGTH,
    UCNV_EXT_FROM_U_STAGE_12_INDEX,
    UCNV_EXT_FROM_U_STAGE_1_LENGTH,
    UCNV_EXT_FROM_U_STAGE_12_LENGTH,
    UCNV_EXT_FROM_U_STAGE_3_INDEX,
    UCNV_EXT_FROM_U_STAGE_3_LENGTH,
    UCNV_EXT_FROM_U_STAGE_3B_INDEX,
    UCNV_EXT_FROM_U_STAGE_3B_LENGTH,
    UCNV_EXT_COUNT_BYTES,
    UCNV_EXT_COUNT_UCHARS,
    UCNV_EXT_FLAGS,
    UCNV_EXT_SIZE = 31,
    UCNV_EXT_INDEXES_MIN_LENGTH = 32
};

/* The from-Unicode value that asks for substitution with subChar1. */
#define UCNV_EXT_FROM_U_SUBCHAR1 0x80000001

/* Checks the extension data at cx against the length of the bytes behind it:
 * U_INVALID_TABLE_FORMAT when an array lies outside. */
void ucnv_extCheck(const int32_t *cx, int32_t available, UErrorCode *status);

/* The largest number of bytes an extension mapping produces per UChar. */
inline int32_t ucnv_extMaxBytesPerUChar(const int32_t *cx) {
    return cx[UCNV_EXT_COUNT_BYTES] & 0xff;
}

UBool ucnv_extStartMatchToU(UConverter *cnv, const int32_t *cx, int32_t firstLength,
                            const char **src, const char *srcLimit, UChar **target,
                            const UChar *targetLimit, int32_t **offsets, int32_t srcIndex,
                            UBool flush, UErrorCode *status);
void ucnv_extResumeMatchToU(UConverter *cnv, UConverterToUnicodeArgs *args, int32_t srcIndex,
                            UErrorCode *status);
UBool ucnv_extStartMatchFromU(UConverter *cnv, const int32_t *cx, UChar32 cp, const UChar **src,
                              const UChar *srcLimit, char **target, const char *targetLimit,
                              int32_t **offsets, int32_t srcIndex, UBool flush, UErrorCode *status);
void ucnv_extResumeMatchFromU(UConverter *cnv, UConverterFromUnicodeArgs *args, int32_t srcIndex,
                              UErrorCode *status);

/* Simple single-character lookups (see converter_mbcs.h for the results). */
UChar32 ucnv_extLookupToU(const int32_t *cx, const char *source, int32_t length, UBool useFallback);
int32_t ucnv_extLookupFromU(const int32_t *cx, UChar32 cp, uint32_t *value, UBool useFallback);

void ucnv_extAddUnicodeSet(const UConverterSharedData *sharedData, const USetSink *sink,
                           UConverterUnicodeSet which, UConverterSetFilter filter,
                           UErrorCode *status);

#endif  // ZYL_CONVERSION_CONVERTER_EXT_H
