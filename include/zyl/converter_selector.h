/*
 * zyl: the converter selector, which tells which of a set of charsets can
 * encode a text.
 *
 * A selector is built once from a list of converters (or from every
 * available one): for each code point it records, one bit per converter,
 * whether the converter can encode it. Selecting ANDs the bits of all code
 * points of a text (one trie lookup per code point, stopping when no
 * converter is left) and lists the converters that survive, in the order of
 * the list. A selector is immutable once built and may be used by several
 * threads at once; it can be serialized and restored without opening any
 * converter.
 *
 * Serialized form (little-endian 32-bit words, lengths in bytes): signature
 * 0x66778899, charset family 0, the word count w, w row words, the names
 * length n, n bytes of names separated by single NUL bytes, the trie length
 * t, t bytes of the serialized trie (zyl/trie.h, 32-bit data, Latin-1
 * linear): 20 + 4w + n + t bytes. Data written on a big-endian machine is
 * read as well.
 */
#ifndef ZYL_CONVERTER_SELECTOR_H
#define ZYL_CONVERTER_SELECTOR_H

#include "zyl/converter.h"
#include "zyl/enumeration.h"

#define ucnvsel_open ucnvsel_open_4_1
#define ucnvsel_close ucnvsel_close_4_1
#define ucnvsel_serialize ucnvsel_serialize_4_1
#define ucnvsel_unserialize ucnvsel_unserialize_4_1
#define ucnvsel_selectForString ucnvsel_selectForString_4_1
#define ucnvsel_selectForUTF8 ucnvsel_selectForUTF8_4_1

typedef struct UConverterSelector UConverterSelector;

/*
 * Builds a selector over the converters named in converterList (count
 * names), or over every available converter when the list is null or count
 * is 0. whichSet picks each converter's round-trip set or round-trip and
 * fallback set (ucnv_getUnicodeSet); the code points of excludedCodePoints
 * (may be null) never remove a converter. U_ILLEGAL_ARGUMENT_ERROR for a
 * negative count or a null list with count > 0; a converter that cannot be
 * opened fails the whole open with its error. Null on failure.
 */
U_CAPI UConverterSelector *U_EXPORT2 ucnvsel_open(const char *const *converterList, int32_t count,
                                                  const USet *excludedCodePoints,
                                                  UConverterUnicodeSet whichSet,
                                                  UErrorCode *status);

/* Frees the selector; null is ignored. */
U_CAPI void U_EXPORT2 ucnvsel_close(UConverterSelector *sel);

/*
 * Writes the serialized form into buffer and returns its length; with a
 * smaller capacity nothing is written and the status is
 * U_INDEX_OUTOFBOUNDS_ERROR (capacity 0 asks for the length).
 */
U_CAPI int32_t U_EXPORT2 ucnvsel_serialize(const UConverterSelector *sel, void *buffer,
                                           int32_t capacity, UErrorCode *status);

/*
 * A new selector from serialized bytes (copied; the buffer may go away).
 * U_ILLEGAL_ARGUMENT_ERROR for a null buffer or length <= 0;
 * U_INVALID_FORMAT_ERROR for bytes that are not a consistent selector;
 * U_UNSUPPORTED_ERROR for names in another charset family.
 */
U_CAPI UConverterSelector *U_EXPORT2 ucnvsel_unserialize(const char *buffer, int32_t length,
                                                         UErrorCode *status);

/*
 * The converters that can encode every code point of the UTF-16 text s
 * (length -1: NUL-terminated; unpaired surrogates are code points of their
 * own), as an enumeration of their names in selector order. Close it with
 * uenum_close, before the selector.
 */
U_CAPI UEnumeration *U_EXPORT2 ucnvsel_selectForString(const UConverterSelector *sel,
                                                       const UChar *s, int32_t length,
                                                       UErrorCode *status);

/* The same for UTF-8 text; ill-formed sequences are passed over. */
U_CAPI UEnumeration *U_EXPORT2 ucnvsel_selectForUTF8(const UConverterSelector *sel, const char *s,
                                                     int32_t length, UErrorCode *status);

#endif /* ZYL_CONVERTER_SELECTOR_H */
