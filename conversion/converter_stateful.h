// zyl conversion internals shared by the stateful converters that embed
// table converters or keep their own records (ISO-2022, HZ, ISCII): reading
// the UTF-16 source one code point at a time with a lead surrogate kept
// across calls, writing to-Unicode output, and cloning a record that lives
// behind the instance together with an embedded converter.
#ifndef ZYL_CONVERSION_CONVERTER_STATEFUL_H
#define ZYL_CONVERSION_CONVERTER_STATEFUL_H

#include <string.h>

#include "conversion/converter_impl.h"
#include "zyl/utf16.h"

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

/* Writes code point c to a to-Unicode target that has room for at least one
 * unit, with its source index; the trail of a pair that does not fit goes to
 * the UChar overflow (U_BUFFER_OVERFLOW_ERROR). */
inline void ucnv_writeToUCodePoint(UConverter *cnv, UChar32 c, UChar **target,
                                   const UChar *targetLimit, int32_t **offsets, int32_t sourceIndex,
                                   UErrorCode *err) {
    if (c <= 0xffff) {
        *(*target)++ = static_cast<UChar>(c);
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
        *size = static_cast<int32_t>(sizeof(Block));
        return nullptr;
    }
    Block *block = static_cast<Block *>(storage);
    const Record *source = static_cast<const Record *>(cnv->extraInfo);
    memcpy(&block->record, source, sizeof(Record));
    block->cnv.extraInfo = &block->record;
    block->cnv.isExtraLocal = true;
    if (source->*embedded != nullptr) {
        int32_t embeddedSize = static_cast<int32_t>(sizeof(block->embedded));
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
