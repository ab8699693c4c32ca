// zyl conversion internals: a 94x94 double-byte set of a table converter
// as a direct array, for the converters that read such sets as pairs of
// bytes 21..7E (ISO-2022, HZ).
//
// What it maps: row r and column c (0..93, the bytes minus 0x21, after the
// converter's own byte mapping) to the character the table's
// single-character lookup gives, at index r * 94 + c. How: 8836 UTF-16
// units, 17.7 KB per table, with 0xfffe wherever the lookup gives no BMP
// character (unassigned, illegal, or supplementary: those take the full
// lookup). Why: the table's state machine needs three dependent loads per
// pair and a direct index one, which doubles the speed of the runs of pairs
// that make up East Asian text. It is built from the table itself, once per
// process and table, when the first converter that reads pairs through it
// opens, and is freed with the table.
#ifndef ZYL_CONVERSION_CONVERTER_DBCS94_H
#define ZYL_CONVERSION_CONVERTER_DBCS94_H

#include "conversion/converter_impl.h"

/* How a pair of 21..7E bytes becomes the table's two bytes. */
enum UConverterDBCS94Mapping : uint8_t {
    UCNV_DBCS94_SEVEN_BIT = 1,  // as they are
    UCNV_DBCS94_RIGHT_HALF,     // each plus 0x80 (EUC-style tables)
    UCNV_DBCS94_SHIFT_JIS       // JIS X 0208 rows arranged as Shift-JIS
};

/* JIS X 0208 bytes (both 21..7E) as the Shift-JIS pair of a Shift-JIS table. */
constexpr void ucnv_jisToShiftJis(uint8_t j1, uint8_t j2, uint8_t sjis[2]) {
    if (j1 & 1) {
        j2 = static_cast<uint8_t>(j2 + (j2 < 0x60 ? 0x1f : 0x20));
        ++j1;
    } else {
        j2 = static_cast<uint8_t>(j2 + 0x7e);
    }
    sjis[0] = static_cast<uint8_t>(j1 < 0x60 ? j1 / 2 + 0x70 : j1 / 2 + 0xb0);
    sjis[1] = j2;
}

/* The view of the table for the mapping, built on first use; null when it
 * cannot be built (no memory) or the table already has a view of another
 * mapping (the converter then reads pairs through the state machine). */
const uint16_t *ucnv_getDBCS94ToUnicode(UConverterSharedData *shared,
                                        UConverterDBCS94Mapping mapping);

/* Converts the run of pairs at *source through a view: pairs of bytes
 * 21..maxLead, 21..7E with a BMP character; stops before anything else. */
template <bool kOffsets>
inline void ucnv_dbcs94RunToUnicode(const uint16_t *view, uint8_t maxLead, const uint8_t **source,
                                    const uint8_t *sourceLimit, const uint8_t *sourceStart,
                                    UChar **target, const UChar *targetLimit, int32_t **offsets) {
    const uint8_t *s = *source;
    UChar *t = *target;
    int32_t *o = *offsets;
    const uint32_t maxRow = static_cast<uint32_t>(maxLead - 0x21);
    while (sourceLimit - s >= 2 && t < targetLimit) {
        uint32_t row = static_cast<uint32_t>(s[0] - 0x21);
        uint32_t column = static_cast<uint32_t>(s[1] - 0x21);
        if (row > maxRow || column > 93) {
            break;
        }
        UChar u = view[row * 94 + column];
        if (u >= 0xfffe) {
            break;
        }
        if (kOffsets) {
            *o++ = static_cast<int32_t>(s - sourceStart);
        }
        *t++ = u;
        s += 2;
    }
    *source = s;
    *target = t;
    *offsets = o;
}

/* The same for a call with or without offsets. */
inline void ucnv_dbcs94ToUnicode(const uint16_t *view, uint8_t maxLead, const uint8_t **source,
                                 const uint8_t *sourceLimit, const uint8_t *sourceStart,
                                 UChar **target, const UChar *targetLimit, int32_t **offsets) {
    if (*offsets != nullptr) {
        ucnv_dbcs94RunToUnicode<true>(view, maxLead, source, sourceLimit, sourceStart, target,
                                      targetLimit, offsets);
    } else {
        ucnv_dbcs94RunToUnicode<false>(view, maxLead, source, sourceLimit, sourceStart, target,
                                       targetLimit, offsets);
    }
}

#endif  // ZYL_CONVERSION_CONVERTER_DBCS94_H
