// zyl conversion internals shared by the stateful converters that embed
// table converters or keep their own records (ISO-2022, HZ, ISCII): the
// common cases of the table converter's single-character lookups inline,
// reading the UTF-16 source one code point at a time with a lead surrogate
// kept across calls, writing to-Unicode output, and cloning a record that
// lives behind the instance together with an embedded converter.
#ifndef ZYL_CONVERSION_CONVERTER_STATEFUL_H
#define ZYL_CONVERSION_CONVERTER_STATEFUL_H

#include <string.h>

#include "conversion/converter_impl.h"
#include "conversion/converter_mbcs_internal.h"
#include "zyl/utf16.h"

/* ---- Single-character lookups in table converters ----
 * The common case of each inline; everything else (fallbacks, extension
 * data, odd table layouts) through the table converter's full lookups, which
 * give the same results. */

/* The character of one byte: 0xfffe unassigned, 0xffff illegal. */
inline UChar32 ucnv_byteToUnicode(const UConverterSharedData *shared, uint8_t b,
                                  UBool useFallback) {
    const UConverterMBCSTable *m = &shared->mbcs;
    int32_t e = m->stateTable[m->dbcsOnlyState][b];
    if (((uint32_t)e & 0x80f00000u) == 0x80000000u) {
        return (UChar32)(e & 0xffff);  // valid, direct, 16 bits
    }
    char byte = (char)b;
    return ucnv_MBCSSimpleGetNextUChar(const_cast<UConverterSharedData *>(shared), &byte, 1,
                                       useFallback);
}

/* The character of a two-byte sequence: 0xfffe unassigned, 0xffff illegal. */
inline UChar32 ucnv_pairToUnicode(const UConverterSharedData *shared, uint8_t b1, uint8_t b2,
                                  UBool useFallback) {
    const UConverterMBCSTable *m = &shared->mbcs;
    int32_t e = m->stateTable[m->dbcsOnlyState][b1];
    if (MBCS_ENTRY_IS_TRANSITION(e)) {
        int32_t e2 = m->stateTable[MBCS_ENTRY_STATE(e)][b2];
        if (((uint32_t)e2 & 0x80f00000u) == 0x80400000u) {  // final, valid 16
            uint32_t i = MBCS_ENTRY_TRANSITION_OFFSET(e) + MBCS_ENTRY_FINAL_VALUE(e2);
            if (i < m->countUnicodeCodeUnits && m->unicodeCodeUnits[i] < 0xfffe) {
                return m->unicodeCodeUnits[i];
            }
        }
    }
    char bytes[2] = {(char)b1, (char)b2};
    return ucnv_MBCSSimpleGetNextUChar(const_cast<UConverterSharedData *>(shared), bytes, 2,
                                       useFallback);
}

/* Looks c up as ucnv_MBCSFromUChar32 does: the number of result bytes
 * (negative for a fallback) with the bytes right-aligned in *value, 0 when
 * unmappable; a BMP round trip of a table with 16-bit results straight from
 * its trie. */
inline int32_t ucnv_fromUChar32(const UConverterSharedData *shared, UChar32 c, uint32_t *value,
                                UBool useFallback) {
    const UConverterMBCSTable *m = &shared->mbcs;
    if (m->outputType == MBCS_OUTPUT_2 && c <= 0xffff) {
        const uint16_t *table = m->fromUnicodeTable;
        uint32_t entry =
            reinterpret_cast<const uint32_t *>(table)[table[c >> 10] + ((c >> 4) & 0x3f)];
        if ((entry & (1u << (16 + (c & 0xf)))) != 0) {
            uint32_t v = reinterpret_cast<const uint16_t *>(
                m->fromUnicodeBytes)[(entry & 0xffff) * 16 + (c & 0xf)];
            *value = v;
            return v <= 0xff ? 1 : 2;
        }
    }
    return ucnv_MBCSFromUChar32(const_cast<UConverterSharedData *>(shared), c, value, useFallback);
}

/* ---- Runs of double-byte characters ----
 * The loops that carry the bulk of East Asian text: no per-character
 * dispatch, the table's pointers in registers. Each stops before the first
 * unit that is not the plain case, which the converter's general path then
 * handles (and reports, where it is an error). */

/* Converts the pairs at *source while map(byte1, byte2, &tableByte1,
 * &tableByte2) accepts them and the table gives a BMP character through a
 * lead byte's transition and a valid-16 final entry. */
template <bool kOffsets, typename Map>
inline void ucnv_toUnicodePairRun(const UConverterSharedData *shared, Map map,
                                  const uint8_t **source, const uint8_t *sourceLimit,
                                  const uint8_t *sourceStart, UChar **target,
                                  const UChar *targetLimit, int32_t **offsets) {
    const UConverterMBCSTable *m = &shared->mbcs;
    const int32_t(*st)[256] = m->stateTable;
    const int32_t *initial = st[m->dbcsOnlyState];
    const uint16_t *cu = m->unicodeCodeUnits;
    const uint32_t count = m->countUnicodeCodeUnits;
    const uint8_t *s = *source;
    UChar *t = *target;
    int32_t *o = *offsets;
    while (sourceLimit - s >= 2 && t < targetLimit) {
        uint8_t b1, b2;
        if (!map(s[0], s[1], &b1, &b2)) {
            break;
        }
        int32_t e = initial[b1];
        if (!MBCS_ENTRY_IS_TRANSITION(e)) {
            break;
        }
        int32_t e2 = st[MBCS_ENTRY_STATE(e)][b2];
        if (((uint32_t)e2 & 0x80f00000u) != 0x80400000u) {
            break;
        }
        uint32_t i = MBCS_ENTRY_TRANSITION_OFFSET(e) + MBCS_ENTRY_FINAL_VALUE(e2);
        if (i >= count || cu[i] >= 0xfffe) {
            break;
        }
        if (kOffsets) {
            *o++ = (int32_t)(s - sourceStart);
        }
        *t++ = cu[i];
        s += 2;
    }
    *source = s;
    *target = t;
    *offsets = o;
}

/* The round trips of a table with 16-bit results (outputType MBCS_OUTPUT_2)
 * for BMP characters, read straight from its arrays: below its limit the
 * fast index of a UTF-8-friendly table, which holds round trips only (zero:
 * none), one load fewer than the trie; above it the trie. */
struct UConverterRoundTrips16 {
    const uint16_t *stage1;
    const uint32_t *stage2;
    const uint16_t *results;
    const uint16_t *fastIndex;
    int32_t fastSpan;  // the fast index covers U+0080..U+0080 + fastSpan (-1: none)

    explicit UConverterRoundTrips16(const UConverterSharedData *shared) {
        const UConverterMBCSTable *m = &shared->mbcs;
        stage1 = m->fromUnicodeTable;
        stage2 = reinterpret_cast<const uint32_t *>(stage1);
        results = reinterpret_cast<const uint16_t *>(m->fromUnicodeBytes);
        fastIndex = m->mbcsIndex;
        fastSpan = fastIndex != nullptr ? (int32_t)m->maxFastUChar - 0x80 : -1;
    }

    /* The bytes of character c (U+0080 and above, no surrogate), 0 when it
     * has no round trip. */
    uint32_t lookup(UChar c) const {
        if ((int32_t)((UChar)(c - 0x80)) <= fastSpan) {
            return results[fastIndex[c >> 6] + (c & 0x3f)];
        }
        uint32_t entry = stage2[stage1[c >> 10] + ((c >> 4) & 0x3f)];
        if ((entry & (1u << (16 + (c & 0xf)))) == 0) {
            return 0;
        }
        return results[(entry & 0xffff) * 16 + (c & 0xf)];
    }
};

/* Writes the characters at *source for which pair(c, &bytes) gives two
 * output bytes (first byte high) as those bytes; stops before the first for
 * which it gives none. The characters that fit both buffers are counted
 * first. */
template <bool kOffsets, typename Pair>
inline void ucnv_fromUnicodePairLoop(Pair pair, const UChar **source, const UChar *sourceLimit,
                                     const UChar *sourceStart, uint8_t **target,
                                     const uint8_t *targetLimit, int32_t **offsets) {
    const UChar *s = *source;
    uint8_t *t = *target;
    int32_t *o = *offsets;
    const UChar *end = sourceLimit;
    if ((targetLimit - t) / 2 < end - s) {
        end = s + (targetLimit - t) / 2;
    }
    while (s < end) {
        uint32_t bytes;
        if (!pair(*s, &bytes)) {
            break;
        }
        t[0] = (uint8_t)(bytes >> 8);
        t[1] = (uint8_t)bytes;
        t += 2;
        if (kOffsets) {
            o[0] = o[1] = (int32_t)(s - sourceStart);
            o += 2;
        }
        ++s;
    }
    *source = s;
    *target = t;
    *offsets = o;
}

/* Writes the BMP characters at *source (none below U+0080, no surrogates)
 * whose round trip in a table with 16-bit results (outputType
 * MBCS_OUTPUT_2) accept(value, &bytes) turns into the two output bytes. */
template <bool kOffsets, typename Accept>
inline void ucnv_fromUnicodePairRun(const UConverterRoundTrips16 &roundTrips, Accept accept,
                                    const UChar **source, const UChar *sourceLimit,
                                    const UChar *sourceStart, uint8_t **target,
                                    const uint8_t *targetLimit, int32_t **offsets) {
    auto pair = [&roundTrips, accept](UChar c, uint32_t *bytes) {
        if ((UChar)(c - 0x80) >= 0xd800 - 0x80 && c < 0xe000) {
            return false;  // below U+0080, or a surrogate
        }
        uint32_t value = roundTrips.lookup(c);
        return value != 0 && accept(value, bytes);
    };
    ucnv_fromUnicodePairLoop<kOffsets>(pair, source, sourceLimit, sourceStart, target, targetLimit,
                                       offsets);
}

/* The runs for a call with or without offsets. */
template <typename Map>
inline void ucnv_toUnicodePairs(const UConverterSharedData *shared, Map map, const uint8_t **source,
                                const uint8_t *sourceLimit, const uint8_t *sourceStart,
                                UChar **target, const UChar *targetLimit, int32_t **offsets) {
    if (*offsets != nullptr) {
        ucnv_toUnicodePairRun<true>(shared, map, source, sourceLimit, sourceStart, target,
                                    targetLimit, offsets);
    } else {
        ucnv_toUnicodePairRun<false>(shared, map, source, sourceLimit, sourceStart, target,
                                     targetLimit, offsets);
    }
}

template <typename Accept>
inline void ucnv_fromUnicodePairs(const UConverterSharedData *shared, Accept accept,
                                  const UChar **source, const UChar *sourceLimit,
                                  const UChar *sourceStart, uint8_t **target,
                                  const uint8_t *targetLimit, int32_t **offsets) {
    UConverterRoundTrips16 roundTrips(shared);
    if (*offsets != nullptr) {
        ucnv_fromUnicodePairRun<true>(roundTrips, accept, source, sourceLimit, sourceStart, target,
                                      targetLimit, offsets);
    } else {
        ucnv_fromUnicodePairRun<false>(roundTrips, accept, source, sourceLimit, sourceStart, target,
                                       targetLimit, offsets);
    }
}

/* Copies the units of *source that keep(unit) accepts as the same values:
 * bytes to UChars, or UChars below U+0100 to bytes. */
template <typename From, typename To, typename Keep>
inline void ucnv_copyRun(Keep keep, const From **source, const From *sourceLimit,
                         const From *sourceStart, To **target, const To *targetLimit,
                         int32_t **offsets) {
    const From *s = *source;
    To *t = *target;
    int32_t *o = *offsets;
    while (s < sourceLimit && t < targetLimit && keep(*s)) {
        if (o != nullptr) {
            *o++ = (int32_t)(s - sourceStart);
        }
        *t++ = static_cast<To>(*s++);
    }
    *source = s;
    *target = t;
    *offsets = o;
}

/* Writes bytes that a from-Unicode operation assembled for one character:
 * straight to the target when they fit, else through the overflow; false on
 * overflow. A source index below -1 (a character before this call) is -1. */
inline bool ucnv_writeFromUBytes(UConverter *cnv, const uint8_t *bytes, int32_t length,
                                 uint8_t **target, const uint8_t *targetLimit, int32_t **offsets,
                                 int32_t sourceIndex, UErrorCode *err) {
    if (sourceIndex < -1) {
        sourceIndex = -1;
    }
    uint8_t *t = *target;
    if (targetLimit - t >= length) {
        for (int32_t i = 0; i < length; ++i) {
            t[i] = bytes[i];
        }
        *target = t + length;
        if (*offsets != nullptr) {
            int32_t *o = *offsets;
            for (int32_t i = 0; i < length; ++i) {
                o[i] = sourceIndex;
            }
            *offsets = o + length;
        }
        return true;
    }
    char *tc = reinterpret_cast<char *>(t);
    ucnv_writeBytesOrOverflow(cnv, reinterpret_cast<const char *>(bytes), length, &tc,
                              reinterpret_cast<const char *>(targetLimit), offsets, sourceIndex,
                              err);
    *target = reinterpret_cast<uint8_t *>(tc);
    return U_SUCCESS(*err);
}

/* Reads the next code point of a from-Unicode source into *c. A lead
 * surrogate left in cnv->fromUChar32 by the previous call is completed
 * first. Returns true with *c set; false with success when the source is
 * used up (a lead surrogate at its very end then waits in fromUChar32); false
 * with U_ILLEGAL_CHAR_FOUND for a lone surrogate, which is left in
 * fromUChar32 (a lead followed by a non-trail: the non-trail is not
 * consumed). */
inline bool ucnv_readFromUSource(UConverter *cnv, const UChar **source, const UChar *sourceLimit,
                                 UChar32 *c, UErrorCode *err) {
    const UChar *s = *source;
    UChar32 lead = cnv->fromUChar32;
    if (lead == 0) {
        if (s >= sourceLimit) {
            return false;
        }
        UChar u = *s++;
        if (!U16_IS_SURROGATE(u)) {
            *source = s;
            *c = u;
            return true;
        }
        *source = s;
        if (!U16_IS_SURROGATE_LEAD(u)) {
            cnv->fromUChar32 = u;
            *err = U_ILLEGAL_CHAR_FOUND;
            return false;
        }
        lead = u;
        if (s >= sourceLimit) {
            cnv->fromUChar32 = lead;
            return false;
        }
    } else if (s >= sourceLimit) {
        return false;
    }
    if (U16_IS_TRAIL(*s)) {
        *c = U16_GET_SUPPLEMENTARY(lead, *s);
        *source = s + 1;
        cnv->fromUChar32 = 0;
        return true;
    }
    cnv->fromUChar32 = lead;
    *err = U_ILLEGAL_CHAR_FOUND;
    return false;
}

/* True for the results of the table converter's single-character lookups
 * that are no character: 0xfffe (unassigned) and 0xffff (illegal). */
inline bool ucnv_isLookupFailure(UChar32 c) {
    return c == 0xfffe || c == 0xffff;
}

/* The start of each character of a from-Unicode loop: false at the end of
 * the source, on a full target (U_BUFFER_OVERFLOW_ERROR) and as
 * ucnv_readFromUSource; else the code point in *c and its source index in
 * *index (-1 when a lead surrogate of the previous call began it). */
inline bool ucnv_nextFromUCharacter(UConverter *cnv, const UChar **source, const UChar *sourceLimit,
                                    const UChar *sourceStart, const uint8_t *target,
                                    const uint8_t *targetLimit, UChar32 *c, int32_t *index,
                                    UErrorCode *err) {
    if (*source >= sourceLimit) {
        return false;
    }
    if (target >= targetLimit) {
        *err = U_BUFFER_OVERFLOW_ERROR;
        return false;
    }
    *index = cnv->fromUChar32 != 0 ? -1 : (int32_t)(*source - sourceStart);
    return ucnv_readFromUSource(cnv, source, sourceLimit, c, err);
}

/* Writes code point c to a to-Unicode target that has room for at least one
 * unit, with its source index; the trail of a pair that does not fit goes to
 * the UChar overflow (U_BUFFER_OVERFLOW_ERROR). */
inline void ucnv_writeToUCodePoint(UConverter *cnv, UChar32 c, UChar **target,
                                   const UChar *targetLimit, int32_t **offsets, int32_t sourceIndex,
                                   UErrorCode *err) {
    if (c <= 0xffff) {
        *(*target)++ = (UChar)c;
        if (*offsets != nullptr) {
            *(*offsets)++ = sourceIndex;
        }
    } else {
        ucnv_writeCodePointOrOverflow(cnv, c, target, targetLimit, offsets, sourceIndex, err);
    }
}

/* The clone block of a converter whose record (type Record, in extraInfo)
 * holds an embedded converter instance: the instance, room for the embedded
 * instance's clone (with 8 bytes of alignment slack) and the record. */
template <typename Record>
struct UConverterCloneBlock {
    UConverter cnv;
    alignas(8) char embedded[sizeof(UConverter) + 8];
    Record record;
};

/* The safeClone operation of such a converter: sizing (storage null) reports
 * the block size; otherwise the record is copied into the block behind the
 * instance copy the framework made, and the embedded converter
 * (Record::*embedded, may be null) is cloned into its room. */
template <typename Record>
UConverter *ucnv_cloneWithEmbedded(const UConverter *cnv, void *storage, int32_t *size,
                                   UConverter *Record::*embedded, UErrorCode *status) {
    using Block = UConverterCloneBlock<Record>;
    if (storage == nullptr) {
        *size = (int32_t)(sizeof(Block));
        return nullptr;
    }
    Block *block = static_cast<Block *>(storage);
    const Record *source = static_cast<const Record *>(cnv->extraInfo);
    memcpy(&block->record, source, sizeof(Record));
    block->cnv.extraInfo = &block->record;
    block->cnv.isExtraLocal = true;
    if (source->*embedded != nullptr) {
        int32_t embeddedSize = (int32_t)(sizeof(block->embedded));
        block->record.*embedded =
            ucnv_safeClone(source->*embedded, block->embedded, &embeddedSize, status);
        if (block->record.*embedded == nullptr || U_FAILURE(*status)) {
            block->record.*embedded = nullptr;
            return nullptr;
        }
    }
    return &block->cnv;
}

#endif  // ZYL_CONVERSION_CONVERTER_STATEFUL_H
