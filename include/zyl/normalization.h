/*
 * zyl: Unicode normalization (UAX #15) of UTF-16 text.
 *
 * NFD, NFKD, NFC, NFKC and FCD over compiled-in tables (Unicode 5.1.0):
 * normalizing strings, quick checks, incremental normalization around the
 * position of a UCharIterator, concatenation of normalized strings, and the
 * per-code-point normalization properties (combining class, quick-check
 * values, FC_NFKC_Closure, canonical start sets, NF*-skippable).
 *
 * Every string-producing function returns the full length of its result and
 * terminates it as u_terminateUChars does (NUL when there is room,
 * U_STRING_NOT_TERMINATED_WARNING when it exactly fills the destination,
 * U_BUFFER_OVERFLOW_ERROR when it does not fit). A length of -1 means the
 * text is NUL-terminated. Unpaired surrogates are never an error.
 */
#ifndef ZYL_NORMALIZATION_H
#define ZYL_NORMALIZATION_H

#include "zyl/char_iterator.h"
#include "zyl/platform.h"
#include "zyl/set.h"
#include "zyl/set_sink.h"
#include "zyl/status.h"

/* UNormalizationMode and UNormalizationCheckResult, which the character
 * properties share, are defined in zyl/char_properties.h. */

/* Options (a 32-bit word). The low 7 bits select a set of excluded code
 * points, which every algorithm treats as starters without decomposition
 * that never compose; several bits give the union of their sets. */
enum {
    UNORM_EXCLUDE_HANGUL = 0x01,     /* the Hangul syllables U+AC00..U+D7A3 */
    UNORM_EXCLUDE_CJK_COMPAT = 0x02, /* CJK compatibility ideographs that decompose */
    UNORM_REPERTOIRE_3_2 = 0x20,     /* every code point not assigned in Unicode 3.2 */
    UNORM_UNICODE_3_2 = UNORM_REPERTOIRE_3_2,
    UNORM_EXCLUSION_MASK = 0x7f,        /* selector bits; 0x40 in them is an illegal argument */
    UNORM_LEGACY_BLOCKING = 0x100,      /* older rule: a mark blocks only a mark of its own class */
    UNORM_INTERNAL_COMPAT = 0x1000,     /* internal: compatibility composition */
    UNORM_OPTIONS_CLEARED_MASK = 0x307f /* cleared from the caller's options at every entry */
};

#define unorm_normalize unorm_normalize_4_1
#define unorm_internalNormalize unorm_internalNormalize_4_1
#define unorm_decompose unorm_decompose_4_1
#define unorm_compose unorm_compose_4_1
#define unorm_concatenate unorm_concatenate_4_1
#define unorm_quickCheck unorm_quickCheck_4_1
#define unorm_quickCheckWithOptions unorm_quickCheckWithOptions_4_1
#define unorm_isNormalized unorm_isNormalized_4_1
#define unorm_isNormalizedWithOptions unorm_isNormalizedWithOptions_4_1
#define unorm_next unorm_next_4_1
#define unorm_previous unorm_previous_4_1
#define unorm_getDecomposition unorm_getDecomposition_4_1
#define unorm_isNFSkippable unorm_isNFSkippable_4_1
#define u_getFC_NFKC_Closure u_getFC_NFKC_Closure_4_1
#define unorm_getCanonStartSet unorm_getCanonStartSet_4_1
#define unorm_getUnicodeVersion unorm_getUnicodeVersion_4_1
#define unorm_getFCDTrie unorm_getFCDTrie_4_1
#define unorm_haveData unorm_haveData_4_1

/* ---- Strings ---------------------------------------------------------- */

/*
 * Normalizes src into dest in the given mode. U_ILLEGAL_ARGUMENT_ERROR when
 * destCapacity < 0, dest is null with destCapacity > 0, src is null,
 * srcLength < -1, src and dest overlap, the mode is not 1..6 or the options
 * select the exclusion bit 0x40.
 */
U_CAPI int32_t U_EXPORT2 unorm_normalize(const UChar *src, int32_t srcLength,
                                         UNormalizationMode mode, int32_t options, UChar *dest,
                                         int32_t destCapacity, UErrorCode *pErrorCode);

/* unorm_normalize without the argument checks. */
U_CAPI int32_t U_EXPORT2 unorm_internalNormalize(UChar *dest, int32_t destCapacity,
                                                 const UChar *src, int32_t srcLength,
                                                 UNormalizationMode mode, int32_t options,
                                                 UErrorCode *pErrorCode);

/* NFKD when compat, else NFD. */
U_CAPI int32_t U_EXPORT2 unorm_decompose(UChar *dest, int32_t destCapacity, const UChar *src,
                                         int32_t srcLength, UBool compat, int32_t options,
                                         UErrorCode *pErrorCode);

/* NFKC when compat, else NFC. */
U_CAPI int32_t U_EXPORT2 unorm_compose(UChar *dest, int32_t destCapacity, const UChar *src,
                                       int32_t srcLength, UBool compat, int32_t options,
                                       UErrorCode *pErrorCode);

/*
 * The normalized form of left + right, both already normalized in that mode.
 * dest may be the same array as left; right must not overlap dest.
 */
U_CAPI int32_t U_EXPORT2 unorm_concatenate(const UChar *left, int32_t leftLength,
                                           const UChar *right, int32_t rightLength, UChar *dest,
                                           int32_t destCapacity, UNormalizationMode mode,
                                           int32_t options, UErrorCode *pErrorCode);

/* ---- Quick checks ----------------------------------------------------- */

/* Yes, no, or maybe (NFC and NFKC only); maybe on any failure. */
U_CAPI UNormalizationCheckResult U_EXPORT2 unorm_quickCheck(const UChar *src, int32_t srcLength,
                                                            UNormalizationMode mode,
                                                            UErrorCode *pErrorCode);
U_CAPI UNormalizationCheckResult U_EXPORT2 unorm_quickCheckWithOptions(const UChar *src,
                                                                       int32_t srcLength,
                                                                       UNormalizationMode mode,
                                                                       int32_t options,
                                                                       UErrorCode *pErrorCode);

/* Exact: resolves maybe by normalizing the doubtful parts. */
U_CAPI UBool U_EXPORT2 unorm_isNormalized(const UChar *src, int32_t srcLength,
                                          UNormalizationMode mode, UErrorCode *pErrorCode);
U_CAPI UBool U_EXPORT2 unorm_isNormalizedWithOptions(const UChar *src, int32_t srcLength,
                                                     UNormalizationMode mode, int32_t options,
                                                     UErrorCode *pErrorCode);

/* ---- Incremental normalization ---------------------------------------- */

/*
 * Reads from the iterator's position forward (unorm_next) or backward
 * (unorm_previous) to the next normalization boundary, leaves the iterator
 * there and writes the piece, normalized when doNormalize. When
 * pNeededToNormalize is not null it tells whether normalizing changed the
 * piece.
 */
U_CAPI int32_t U_EXPORT2 unorm_next(UCharIterator *src, UChar *dest, int32_t destCapacity,
                                    UNormalizationMode mode, int32_t options, UBool doNormalize,
                                    UBool *pNeededToNormalize, UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 unorm_previous(UCharIterator *src, UChar *dest, int32_t destCapacity,
                                        UNormalizationMode mode, int32_t options, UBool doNormalize,
                                        UBool *pNeededToNormalize, UErrorCode *pErrorCode);

/* ---- Per-code-point queries ------------------------------------------- */

/* u_getCombiningClass is declared with the other character properties in
 * zyl/char_properties.h. */

/*
 * The canonical (or with compat, compatibility) decomposition of c, written
 * when it fits. -1 (BMP, dest[0] = c) or -2 (supplementary, its pair) when c
 * does not decompose; 0 for c outside 0..0x10FFFF or bad arguments. No
 * status, no termination: compare the length with the capacity.
 */
U_CAPI int32_t U_EXPORT2 unorm_getDecomposition(UChar32 c, UBool compat, UChar *dest,
                                                int32_t destCapacity);

/* Whether c is unchanged by the mode and never interacts with its neighbours. */
U_CAPI UBool U_EXPORT2 unorm_isNFSkippable(UChar32 c, UNormalizationMode mode);

/* The FC_NFKC_Closure string of c (length 0 when none), terminated. */
U_CAPI int32_t U_EXPORT2 u_getFC_NFKC_Closure(UChar32 c, UChar *dest, int32_t destCapacity,
                                              UErrorCode *pErrorCode);

/*
 * Fills fillSet with the set of characters whose canonical decomposition
 * starts with c; false when there are none (fillSet is then unchanged).
 * The set points into the compiled-in tables.
 */
U_CAPI UBool U_EXPORT2 unorm_getCanonStartSet(UChar32 c, USerializedSet *fillSet);

/* The Unicode version of the tables: 5.1.0.0. */
U_CAPI void U_EXPORT2 unorm_getUnicodeVersion(uint8_t versionArray[4], UErrorCode *pErrorCode);

/*
 * The FCD trie's 16-bit array (index then data, see zyl/trie.h; default
 * folding): value (lead combining class << 8) | trail combining class.
 * Null on an incoming failure.
 */
U_CAPI const uint16_t *U_EXPORT2 unorm_getFCDTrie(UErrorCode *pErrorCode);

/* The tables are compiled in: true whenever the status is a success. */
U_CAPI UBool U_EXPORT2 unorm_haveData(UErrorCode *pErrorCode);

#endif /* ZYL_NORMALIZATION_H */
