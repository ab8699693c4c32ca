// The normalization properties that the property layer and the property sets
// report but the normalization module answers from its tables: narrow
// operations of a module above, declared here so that props and sets need
// nothing of normalization's headers; normalization/normalization_props.cpp
// defines them. All are pure functions of the code point. Not installed.
#ifndef ZYL_PROPS_NORMALIZATION_QUERIES_H
#define ZYL_PROPS_NORMALIZATION_QUERIES_H

#include "zyl/char_properties.h"
#include "zyl/set_sink.h"

#define unorm_getQuickCheck unorm_getQuickCheck_4_1
#define unorm_getFCD16 unorm_getFCD16_4_1
#define unorm_internalIsFullCompositionExclusion unorm_internalIsFullCompositionExclusion_4_1
#define unorm_isCanonSafeStart unorm_isCanonSafeStart_4_1
#define unorm_addPropertyStarts unorm_addPropertyStarts_4_1
#define unorm_isNFSkippable unorm_isNFSkippable_4_1

/* NF*_Quick_Check of c for mode 2..5 (NFD, NFKD, NFC, NFKC); yes for other modes. */
U_CAPI UNormalizationCheckResult U_EXPORT2 unorm_getQuickCheck(UChar32 c, UNormalizationMode mode);

/* (lead combining class << 8) | trail combining class of c's canonical decomposition. */
U_CAPI uint16_t U_EXPORT2 unorm_getFCD16(UChar32 c);

/* Full_Composition_Exclusion. */
U_CAPI UBool U_EXPORT2 unorm_internalIsFullCompositionExclusion(UChar32 c);

/* Segment_Starter: true when the canonical closure may start a segment at c
 * (also true outside 0..0x10FFFF). */
U_CAPI UBool U_EXPORT2 unorm_isCanonSafeStart(UChar32 c);

/* Whether c is unchanged by the mode and never interacts with its neighbours
 * (the NF*_Inert properties); also in zyl/normalization.h for applications. */
U_CAPI UBool U_EXPORT2 unorm_isNFSkippable(UChar32 c, UNormalizationMode mode);

/* Adds every code point at which a normalization property may change. */
U_CAPI void U_EXPORT2 unorm_addPropertyStarts(const USetSink *sa, UErrorCode *pErrorCode);

#endif /* ZYL_PROPS_NORMALIZATION_QUERIES_H */
