// zyl: internal operations of the normalization core shared inside the
// normalization subsystem (the Normalizer class, canonical comparison and
// canonical iteration build on them).
//
// An exclusion set ("nx") is a cached, immutable UnicodeSet of code points
// that the algorithms treat as starters without decomposition that never
// compose; null means none.
#ifndef ZYL_NORMALIZATION_NORMALIZER_IMPL_H
#define ZYL_NORMALIZATION_NORMALIZER_IMPL_H

#include "zyl/normalization.h"
#include "zyl/unicode_set.h"

#define unorm_getNX unorm_getNX_4_1
#define unorm_quickCheckInternal unorm_quickCheckInternal_4_1
#define unorm_normalizeByMode unorm_normalizeByMode_4_1
#define unorm_checkFCD unorm_checkFCD_4_1
#define unorm_makeFCD unorm_makeFCD_4_1
#define unorm_getCanonicalDecomposition unorm_getCanonicalDecomposition_4_1

/*
 * The exclusion set selected by the low 7 bits of options (cached
 * process-wide); null when those bits are 0 or on failure (selector bit 0x40:
 * U_ILLEGAL_ARGUMENT_ERROR; out of memory: U_MEMORY_ALLOCATION_ERROR).
 */
U_CAPI const zyl::UnicodeSet *U_EXPORT2 unorm_getNX(int32_t options, UErrorCode *pErrorCode);

/*
 * Quick check of src (srcLength -1: NUL-terminated) in mode 2..6 with an
 * explicit exclusion set. Without allowMaybe the doubtful parts are settled
 * by normalizing them, so the result is exact (yes or no).
 */
U_CAPI UNormalizationCheckResult U_EXPORT2
unorm_quickCheckInternal(const UChar *src, int32_t srcLength, UNormalizationMode mode,
                         UBool allowMaybe, const zyl::UnicodeSet *nx, UErrorCode *pErrorCode);

/*
 * Normalizes src in the mode with an explicit exclusion set and options
 * already cleared of the bits 0x307F (UNORM_LEGACY_BLOCKING is honoured). No
 * argument checks; the result is terminated.
 */
U_CAPI int32_t U_EXPORT2 unorm_normalizeByMode(UChar *dest, int32_t destCapacity, const UChar *src,
                                               int32_t srcLength, UNormalizationMode mode,
                                               int32_t options, const zyl::UnicodeSet *nx,
                                               UErrorCode *pErrorCode);

/* Whether src (srcLength -1: NUL-terminated) is in FCD form. */
U_CAPI UBool U_EXPORT2 unorm_checkFCD(const UChar *src, int32_t srcLength,
                                      const zyl::UnicodeSet *nx);

/* Makes src FCD into dest; the result is terminated. */
U_CAPI int32_t U_EXPORT2 unorm_makeFCD(UChar *dest, int32_t destCapacity, const UChar *src,
                                       int32_t srcLength, const zyl::UnicodeSet *nx,
                                       UErrorCode *pErrorCode);

/*
 * The full canonical decomposition of c, or null when c has none (always
 * null below U+00C0). A Hangul syllable is decomposed into buffer; other
 * results point into the compiled-in tables. *pLength gets the length.
 */
U_CAPI const UChar *U_EXPORT2 unorm_getCanonicalDecomposition(UChar32 c, UChar buffer[4],
                                                              int32_t *pLength);

#endif /* ZYL_NORMALIZATION_NORMALIZER_IMPL_H */
