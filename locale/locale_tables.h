// The constant tables of locale IDs.
//
// Language codes: the ISO 639-1 code of each language that has one, else its
// ISO 639-2 code, in ascending byte order (489 codes), then the 5 obsolete
// codes "in", "iw", "ji", "jw", "sh". The parallel 3-letter list holds the
// ISO 639-2/T code of each row ("de" -> "deu"; a 3-letter row is its own
// code; the obsolete rows give "ind", "heb", "yid", "jaw", "srp").
// Country codes: the 246 ISO 3166-1 alpha-2 codes in ascending order, then
// the 6 obsolete codes "FX", "CS", "RO", "TP", "YU", "ZR", with the alpha-3
// codes in parallel ("FXX", "SCG", "ROM", "TMP", "YUG", "ZAR" for those).
// Each list ends both parts with a nullptr, so uloc_getISOLanguages and
// uloc_getISOCountries hand out the current part as it is, and a row found in
// one list indexes the other. Lookups compare every row as one 32-bit word
// (codes have at most 3 characters): 500 word compares are a few hundred
// nanoseconds, the cost only IDs with 3-letter codes pay.
//
// The variant map (3 rows) and the canonicalization map (53 rows) are what
// uloc_canonicalize applies, in their fixed order.
#ifndef ZYL_LOCALE_LOCALE_TABLES_H
#define ZYL_LOCALE_LOCALE_TABLES_H

#include <stdint.h>

#include "zyl/platform.h"

U_NAMESPACE_BEGIN
namespace loctab {

constexpr int32_t kLanguageCount = 489;
constexpr int32_t kCountryCount = 246;

extern const char *const kLanguages[];
extern const char *const kLanguages3[];
extern const char *const kCountries[];
extern const char *const kCountries3[];

// The row of a code of length characters in a list (current part, then the
// obsolete part); -1 when it is not there.
int32_t findLanguage(const char *code, int32_t length);
int32_t findLanguage3(const char *code, int32_t length);
int32_t findCountry(const char *code, int32_t length);
int32_t findCountry3(const char *code, int32_t length);

// A variant subtag that canonicalization turns into a keyword.
struct VariantMapping {
    const char *variant;
    const char *keyword;
    const char *value;
};
constexpr int32_t kVariantMapSize = 3;
extern const VariantMapping kVariantMap[kVariantMapSize];

// A whole normalized ID that canonicalization replaces, with an optional
// keyword (null when none) that it adds.
struct CanonicalMapping {
    const char *id;
    const char *canonicalID;
    const char *keyword;
    const char *value;
};
constexpr int32_t kCanonicalMapSize = 53;
extern const CanonicalMapping kCanonicalMap[kCanonicalMapSize];

}  // namespace loctab
U_NAMESPACE_END

#endif
