// zyl conversion internals: the table-driven converter's lookups that other
// converter types use, the result filters of its Unicode set, and its kind.
#ifndef ZYL_CONVERSION_CONVERTER_MBCS_H
#define ZYL_CONVERSION_CONVERTER_MBCS_H

#include "conversion/converter_impl.h"

/* outputType values of the table record. */
enum {
    MBCS_OUTPUT_1 = 0,
    MBCS_OUTPUT_2 = 1,
    MBCS_OUTPUT_3 = 2,
    MBCS_OUTPUT_4 = 3,
    MBCS_OUTPUT_3_EUC = 8,
    MBCS_OUTPUT_4_EUC = 9,
    MBCS_OUTPUT_2_SISO = 12,
    MBCS_OUTPUT_EXT_ONLY = 14,
    MBCS_OUTPUT_DBCS_ONLY = 0xdb
};

/* Filters on the result bytes for the Unicode sets of converters that embed
 * table converters. */
typedef enum UConverterSetFilter {
    UCNV_SET_FILTER_NONE,
    UCNV_SET_FILTER_DBCS_ONLY,
    UCNV_SET_FILTER_2022_CN,
    UCNV_SET_FILTER_SJIS,
    UCNV_SET_FILTER_GR94DBCS,
    UCNV_SET_FILTER_HZ,
    UCNV_SET_FILTER_COUNT
} UConverterSetFilter;

/* Option bit of an instance in GB 18030 mode. */
#define UCNV_MBCS_OPTION_GB18030 0x8000

/* Converts one complete byte sequence to a code point: the code point, 0xfffe
 * for unassigned (also after the extension lookup), 0xffff for illegal or
 * incomplete input. Fallback mappings count only with useFallback. */
UChar32 ucnv_MBCSSimpleGetNextUChar(UConverterSharedData *sharedData, const char *source,
                                    int32_t length, UBool useFallback);

/* Looks one code point up: the number of result bytes (negative for a
 * fallback) with the bytes right-aligned in *value, or 0 when unmappable.
 * The extension data is consulted with its simple matches. */
int32_t ucnv_MBCSFromUChar32(UConverterSharedData *sharedData, UChar32 c, uint32_t *value,
                             UBool useFallback);

/* Adds the table's mappable code points (and extension strings) to the sink. */
void ucnv_MBCSGetFilteredUnicodeSetForUnicode(const UConverterSharedData *sharedData,
                                              const USetSink *sink, UConverterUnicodeSet which,
                                              UConverterSetFilter filter, UErrorCode *status);

/* The kind of a table reported by ucnv_getType. */
UConverterType ucnv_MBCSGetType(const UConverter *cnv);

#endif  // ZYL_CONVERSION_CONVERTER_MBCS_H
