// zyl conversion internals of the table-driven converter: state table
// entries, result access and the conversion loops shared by its two files.
#ifndef ZYL_CONVERSION_CONVERTER_MBCS_INTERNAL_H
#define ZYL_CONVERSION_CONVERTER_MBCS_INTERNAL_H

#include "conversion/converter_mbcs.h"

/* State table entries: a transition (bit 31 clear: next state, offset) or a
 * final entry (next state, action, value). */
#define MBCS_ENTRY_IS_TRANSITION(e) ((e) >= 0)
#define MBCS_ENTRY_STATE(e) ((int32_t)(((uint32_t)(e) >> 24) & 0x7f))
#define MBCS_ENTRY_TRANSITION_OFFSET(e) (((uint32_t)(e)) & 0xffffff)
#define MBCS_ENTRY_FINAL_ACTION(e) ((int32_t)(((uint32_t)(e) >> 20) & 0xf))
#define MBCS_ENTRY_FINAL_VALUE(e) (((uint32_t)(e)) & 0xfffff)
#define MBCS_ENTRY_TRANSITION(state, offset) \
    (int32_t)(((uint32_t)(state) << 24) | (uint32_t)(offset))
#define MBCS_ENTRY_FINAL(state, action, value)                                       \
    (int32_t)(0x80000000u | ((uint32_t)(state) << 24) | ((uint32_t)(action) << 20) | \
              (uint32_t)(value))

enum {
    MBCS_STATE_VALID_DIRECT_16,
    MBCS_STATE_VALID_DIRECT_20,
    MBCS_STATE_FALLBACK_DIRECT_16,
    MBCS_STATE_FALLBACK_DIRECT_20,
    MBCS_STATE_VALID_16,
    MBCS_STATE_VALID_16_PAIR,
    MBCS_STATE_UNASSIGNED,
    MBCS_STATE_ILLEGAL,
    MBCS_STATE_CHANGE_ONLY
};

/* unicodeMask bits. */
#define UCNV_HAS_SUPPLEMENTARY 1
#define UCNV_HAS_SURROGATES 2

#define UCNV_SWAP_LFNL_OPTION_STRING ",swaplfnl"

/* Results of ucnv_MBCSFinalToUnicode other than code points. */
#define MBCS_RESULT_ILLEGAL (-1)
#define MBCS_RESULT_UNASSIGNED (-2)
#define MBCS_RESULT_CHANGE_STATE (-3)
#define MBCS_RESULT_RESERVED (-4)

/* The to-Unicode fallback for a unicodeCodeUnits index, or MBCS_RESULT_UNASSIGNED. */
UChar32 ucnv_MBCSGetFallback(const UConverterMBCSTable *m, uint32_t offset);

/* The character of a final entry reached with the running offset. */
inline UChar32 ucnv_MBCSFinalToUnicode(const UConverterMBCSTable *m, int32_t e, uint32_t offset) {
    uint32_t value = MBCS_ENTRY_FINAL_VALUE(e);
    switch (MBCS_ENTRY_FINAL_ACTION(e)) {
    case MBCS_STATE_VALID_DIRECT_16:
    case MBCS_STATE_FALLBACK_DIRECT_16: return (UChar32)(value & 0xffff);
    case MBCS_STATE_VALID_DIRECT_20:
    case MBCS_STATE_FALLBACK_DIRECT_20: return (UChar32)(value + 0x10000);
    case MBCS_STATE_VALID_16: {
        uint32_t i = offset + value;
        if (i >= m->countUnicodeCodeUnits) {
            return MBCS_RESULT_ILLEGAL;
        }
        uint16_t u = m->unicodeCodeUnits[i];
        if (u < 0xfffe) {
            return u;
        } else if (u == 0xfffe) {
            return ucnv_MBCSGetFallback(m, i);
        }
        return MBCS_RESULT_ILLEGAL;
    }
    case MBCS_STATE_VALID_16_PAIR: {
        uint32_t i = offset + value;
        if (i >= m->countUnicodeCodeUnits) {
            return MBCS_RESULT_ILLEGAL;
        }
        uint16_t u = m->unicodeCodeUnits[i];
        if (u < 0xd800) {
            return u;
        } else if (u == 0xffff) {
            return MBCS_RESULT_ILLEGAL;
        } else if (u <= 0xdfff || u == 0xe000 || u == 0xe001) {
            if (i + 1 >= m->countUnicodeCodeUnits) {
                return MBCS_RESULT_ILLEGAL;
            }
            uint16_t next = m->unicodeCodeUnits[i + 1];
            if (u <= 0xdfff) {
                return ((UChar32)(u & 0xdbff) << 10) + next - ((0xd800 << 10) + 0xdc00 - 0x10000);
            }
            return next;
        }
        return MBCS_RESULT_UNASSIGNED;
    }
    case MBCS_STATE_UNASSIGNED: return MBCS_RESULT_UNASSIGNED;
    case MBCS_STATE_ILLEGAL: return MBCS_RESULT_ILLEGAL;
    case MBCS_STATE_CHANGE_ONLY: return MBCS_RESULT_CHANGE_STATE;
    default: return MBCS_RESULT_RESERVED;
    }
}

/* The stored result at index of a multi-byte result array of the given output type. */
inline uint32_t ucnv_MBCSResultAt(const uint8_t *bytes, uint8_t outputType, uint32_t index) {
    switch (outputType) {
    case MBCS_OUTPUT_3:
    case MBCS_OUTPUT_4_EUC: {
        const uint8_t *p = bytes + index * 3;
        return ((uint32_t)(p[0]) << 16) | ((uint32_t)(p[1]) << 8) | p[2];
    }
    case MBCS_OUTPUT_4: return reinterpret_cast<const uint32_t *>(bytes)[index];
    default: return reinterpret_cast<const uint16_t *>(bytes)[index];
    }
}

/* The stored result at index of a multi-byte table's result array. */
inline uint32_t ucnv_MBCSResultValue(const UConverterMBCSTable *m, uint32_t index) {
    return ucnv_MBCSResultAt(m->fromUnicodeBytes, m->outputType, index);
}

/* Looks c up in the main from-Unicode trie (no extension data): the number of
 * bytes written to bytes[] (negative for a fallback), 0 when unmappable. For
 * SI/SO tables the bytes come without SO/SI. */
int32_t ucnv_MBCSLookupFromU(const UConverterMBCSTable *m, UChar32 c, UBool useFallback,
                             uint8_t bytes[5]);

void ucnv_MBCSToUnicode(UConverterToUnicodeArgs *args, UErrorCode *status);
void ucnv_MBCSFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *status);
void ucnv_MBCSToUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                     UErrorCode *status);
void ucnv_MBCSMultiFromUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                            UErrorCode *status);
void ucnv_MBCSSingleFromUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                             UErrorCode *status);
void ucnv_MBCSDoubleFromUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                             UErrorCode *status);

/* The variants differ in the direct paths to and from UTF-8 (ucnv_convertEx):
 * none (SI/SO, DBCS-only and extension-only tables), single-byte tables with
 * and without the fast index, double-byte tables with the fast index, and
 * the other multi-byte tables (through the trie). */
extern const UConverterImpl ucnv_MBCSImpl;
extern const UConverterImpl ucnv_MBCSSingleImpl;
extern const UConverterImpl ucnv_MBCSSingleUTF8Impl;
extern const UConverterImpl ucnv_MBCSDoubleUTF8Impl;
extern const UConverterImpl ucnv_MBCSMultiImpl;

#endif  // ZYL_CONVERSION_CONVERTER_MBCS_INTERNAL_H
