// The per-code-point fast path of the string case mapping loops (UTF-16 in
// strings/string_case.cpp, UTF-8 in strings/case_map.cpp): the case
// properties word read straight from the compiled-in trie. The word's layout
// is the case properties' own (props/case_props_data.h), so it lives here.
//
// A BMP code point whose case properties word has no exception maps by its
// delta alone, and its full mappings equal its simple ones: the full-mapping
// functions read strings, locales and context only from exception entries.
// Every code point with a language- or context-dependent rule of
// SpecialCasing.txt (U+0049, U+004A, U+0069, U+00CC, U+00CD, U+0128, U+012E,
// U+0130, U+0307, U+03A3) and both Turkic foldings (U+0049, U+0130) carry an
// exception, so the fast path never has to know the locale or the options.
// Everything else (exceptions, supplementary code points) goes through
// ucase_toFullLower/Upper/Folding as before.
//
// The word layout is that of props/case_props_data.h: bits 0-1 the case type,
// bit 3 the exception flag, bits 6-15 (without exception) the signed delta.
#ifndef ZYL_PROPS_CASE_FAST_PATH_H
#define ZYL_PROPS_CASE_FAST_PATH_H

#include "data/trie.h"
#include "zyl/case_properties.h"

U_NAMESPACE_BEGIN
namespace casefast {

constexpr uint16_t kTypeMask = 3;
constexpr uint16_t kException = 8;
constexpr int kDeltaShift = 6;

enum MapKind { kLower, kUpper, kFold };

// The properties word of a BMP code point c that is not a surrogate, read
// from the trie's index (16-bit data follows the index entries).
inline uint16_t bmpProps(const uint16_t *index, uint32_t c) {
    return index[((int32_t)index[c >> UTRIE_SHIFT] << UTRIE_INDEX_SHIFT) + (c & UTRIE_MASK)];
}

inline bool hasException(uint16_t props) {
    return (props & kException) != 0;
}

// The mapping of c from a word without exception: lower and fold map upper
// and title letters (types 2 and 3, bit 1 set) by the delta, upper maps
// lower letters (type 1). Masked instead of branched, for mixed-case text.
template <MapKind kind>
inline UChar32 mapByDelta(UChar32 c, uint16_t props) {
    int32_t delta = (int16_t)props >> kDeltaShift;
    int32_t applies;
    if (kind == kUpper) {
        applies = (props & kTypeMask) == UCASE_LOWER;
    } else {
        applies = (props >> 1) & 1;
    }
    return c + (delta & -applies);
}

// The trie index (index entries, then the 16-bit data) of the case data csp.
U_HIDDEN const uint16_t *trieIndex(const UCaseData *csp);

}  // namespace casefast
U_NAMESPACE_END

#endif  // ZYL_PROPS_CASE_FAST_PATH_H
