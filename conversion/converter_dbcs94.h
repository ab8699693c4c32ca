// zyl conversion internals: a 94x94 double-byte set of a table converter
// as direct arrays in both directions, for the converters that read and
// write such sets as pairs of bytes 21..7E (ISO-2022, HZ).
//
// To Unicode: row r and column c (0..93, the bytes minus 0x21, after the
// converter's own byte mapping) to the character the table's
// single-character lookup gives, at index r * 94 + c. How: 8836 UTF-16
// units, 17.7 KB per table, with 0xfffe wherever the lookup gives no BMP
// character (unassigned, illegal, or supplementary: those take the full
// lookup). Why: the table's state machine needs three dependent loads per
// pair and a direct index one, which doubles the speed of the runs of pairs
// that make up East Asian text.
//
// From Unicode: each BMP character whose round trip in the table is one of
// these pairs, to the pair's two bytes 21..7E (first byte high), 0 for every
// other character. How: an index of the 1024 blocks of 64 code points
// (2 KB) to the blocks that hold such characters, 128 bytes each, all others
// sharing one block of zeros: GB 2312 fills 348 blocks (43.5 KB, the whole
// view 63 KB), JIS X 0208 349, KS C 5601 544 (its Hangul syllables are
// spread over U+AC00..U+D7A3; the whole view 88 KB). The index offsets stay
// below 65536 because the first two blocks (U+0000..U+007F) are always the
// zero block. Why: one lookup that needs no check of the
// code point and no check of the result's byte ranges, where the table's
// own arrays need a fast-index or trie lookup and then a test of the bytes;
// that halves the work per character of the runs of double-byte output.
// Only pairs that read back as the character are entered, so a character
// found here is written exactly as the table's lookup would write it.
//
// Beside them, 256 bytes for the table's single bytes 00..7F (below).
//
// All are built from the table itself, once per process and table, when the
// first converter that reads or writes pairs through them opens, in one
// block (the to-Unicode array first) that is freed with the table.
#ifndef ZYL_CONVERSION_CONVERTER_DBCS94_H
#define ZYL_CONVERSION_CONVERTER_DBCS94_H

#include <stddef.h>

#include "conversion/converter_impl.h"
#include "conversion/converter_stateful.h"

/* How a pair of 21..7E bytes becomes the table's two bytes. */
enum UConverterDBCS94Mapping : uint8_t {
    UCNV_DBCS94_SEVEN_BIT = 1,  // as they are
    UCNV_DBCS94_RIGHT_HALF,     // each plus 0x80 (EUC-style tables)
    UCNV_DBCS94_SHIFT_JIS       // JIS X 0208 rows arranged as Shift-JIS
};

/* JIS X 0208 bytes (both 21..7E) as the Shift-JIS pair of a Shift-JIS table. */
constexpr void ucnv_jisToShiftJis(uint8_t j1, uint8_t j2, uint8_t sjis[2]) {
    if (j1 & 1) {
        j2 = (uint8_t)(j2 + (j2 < 0x60 ? 0x1f : 0x20));
        ++j1;
    } else {
        j2 = (uint8_t)(j2 + 0x7e);
    }
    sjis[0] = (uint8_t)(j1 < 0x60 ? j1 / 2 + 0x70 : j1 / 2 + 0xb0);
    sjis[1] = j2;
}

/* The two directions of a set; the from-Unicode blocks follow the record. */
struct UConverterDBCS94View {
    uint16_t toUnicode[94 * 94];
    // The characters that the table's state-0 entries give the bytes 00..7F
    // directly (valid, 16 bits), 0xffff for the others and for the ISO 2022
    // controls SO, SI and ESC, which the converters read themselves: the
    // single bytes between the runs of pairs, without a look at the entries.
    UChar singles[0x80];
    uint16_t fromUnicodeIndex[1024];  // by code point >> 6: offset of its block

    /* The pair of BMP character c (any value, surrogates included) as its two
     * 7-bit bytes, first byte high; 0 when c has none. */
    uint16_t fromUnicode(UChar c) const {
        return reinterpret_cast<const uint16_t *>(this + 1)[fromUnicodeIndex[c >> 6] + (c & 0x3f)];
    }
};

/* The view of the table for the mapping, built on first use; null when it
 * cannot be built (no memory) or the table already has a view of another
 * mapping (the converter then reads pairs through the state machine). */
const UConverterDBCS94View *ucnv_getDBCS94View(UConverterSharedData *shared,
                                               UConverterDBCS94Mapping mapping);

/* Converts the run of pairs at *source through a view: pairs of bytes
 * 21..maxLead, 21..7E with a BMP character; stops before anything else. The
 * pairs that fit both buffers are counted first, so that the loop checks
 * only the bytes. */
template <bool kOffsets>
inline void ucnv_dbcs94RunToUnicode(const UConverterDBCS94View *view, uint8_t maxLead,
                                    const uint8_t **source, const uint8_t *sourceLimit,
                                    const uint8_t *sourceStart, UChar **target,
                                    const UChar *targetLimit, int32_t **offsets) {
    const uint16_t *toUnicode = view->toUnicode;
    const uint8_t *s = *source;
    UChar *t = *target;
    int32_t *o = *offsets;
    const uint32_t maxRow = (uint32_t)(maxLead - 0x21);
    ptrdiff_t pairs = (sourceLimit - s) / 2;
    if (pairs > targetLimit - t) {
        pairs = targetLimit - t;
    }
    const uint8_t *end = s + 2 * pairs;
    while (s < end) {
        uint32_t row = (uint32_t)(s[0] - 0x21);
        uint32_t column = (uint32_t)(s[1] - 0x21);
        if (row > maxRow || column > 93) {
            break;
        }
        UChar u = toUnicode[row * 94 + column];
        if (u >= 0xfffe) {
            break;
        }
        if (kOffsets) {
            *o++ = (int32_t)(s - sourceStart);
        }
        *t++ = u;
        s += 2;
    }
    *source = s;
    *target = t;
    *offsets = o;
}

/* Writes the run of characters at *source that have pairs in the view
 * with a first byte up to maxLead as those pairs; stops before anything
 * else. */
template <bool kOffsets>
inline void ucnv_dbcs94RunFromUnicode(const UConverterDBCS94View *view, uint8_t maxLead,
                                      const UChar **source, const UChar *sourceLimit,
                                      const UChar *sourceStart, uint8_t **target,
                                      const uint8_t *targetLimit, int32_t **offsets) {
    const uint32_t pastLast = (uint32_t)(maxLead + 1) << 8;
    auto pair = [view, pastLast](UChar c, uint32_t *bytes) {
        *bytes = view->fromUnicode(c);
        return *bytes - 1 < pastLast - 1;  // not none (0), no first byte past maxLead
    };
    ucnv_fromUnicodePairLoop<kOffsets>(pair, source, sourceLimit, sourceStart, target, targetLimit,
                                       offsets);
}

/* The same for a call with or without offsets. */
inline void ucnv_dbcs94ToUnicode(const UConverterDBCS94View *view, uint8_t maxLead,
                                 const uint8_t **source, const uint8_t *sourceLimit,
                                 const uint8_t *sourceStart, UChar **target,
                                 const UChar *targetLimit, int32_t **offsets) {
    if (*offsets != nullptr) {
        ucnv_dbcs94RunToUnicode<true>(view, maxLead, source, sourceLimit, sourceStart, target,
                                      targetLimit, offsets);
    } else {
        ucnv_dbcs94RunToUnicode<false>(view, maxLead, source, sourceLimit, sourceStart, target,
                                       targetLimit, offsets);
    }
}

#endif  // ZYL_CONVERSION_CONVERTER_DBCS94_H
