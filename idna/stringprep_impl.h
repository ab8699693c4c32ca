// The loaded StringPrep profile and the meaning of its trie values, shared by
// the profile cache (stringprep_profile.cpp) and preparation (stringprep.cpp).
// The item's layout is described in tools/sprep/README.md.
#ifndef ZYL_IDNA_STRINGPREP_IMPL_H
#define ZYL_IDNA_STRINGPREP_IMPL_H

#include "zyl/bidi_properties.h"
#include "zyl/data.h"
#include "zyl/stringprep.h"

#define uprv_syntaxError uprv_syntaxError_4_1

// Fills parseError (ignored when null) for an error at index in text
// (textLength units): line 0, offset index, up to 15 units before index and
// up to 15 units from index, each NUL-terminated.
U_CAPI void U_EXPORT2 uprv_syntaxError(const UChar *text, int32_t index, int32_t textLength,
                                       UParseError *parseError);
#include "data/trie.h"

U_NAMESPACE_BEGIN
namespace sprep {

// The 16 indexes after the data header.
enum {
    kIndexTrieSize,              // bytes of the serialized trie
    kIndexMappingSize,           // bytes of the mapping data
    kIndexNormalizationVersion,  // packed, major in the top byte
    kIndexOneUnitStart,          // first mapping index of one-unit replacements
    kIndexTwoUnitStart,
    kIndexThreeUnitStart,
    kIndexExplicitLengthStart,  // first index of replacements after their length unit
    kIndexOptions,
    kIndexCount = 16
};
enum { kOptionNFKC = 1, kOptionCheckBidi = 2 };

// What a trie value says about a code point. Values 0xFFF5..0xFFFF give
// types no profile uses; preparation copies such code points (the fixed
// underlying type keeps them well defined).
enum Type : int32_t { kUnassigned, kMap, kProhibited, kDelete, kNone };

// Values from 0xFFF0 are types without a value (0xFFF0 + type); below, a
// mapping: bit 1 set, value >> 2 is an index into the mapping data; clear, a
// signed delta (value as int16 >> 2) to subtract from the code point; the
// index 0x3FBF means delete. Bit 0 of a mapping marks it prohibited as well.
constexpr uint16_t kTypeThreshold = 0xfff0;
constexpr int32_t kDeleteIndex = 0x3fbf;

struct Decoded {
    Type type;
    bool isIndex;
    int32_t value;  // the mapping index or the delta
};

inline Decoded decodeValue(uint16_t v) {
    if (v == 0) {
        return {kNone, false, 0};
    }
    if (v >= kTypeThreshold) {
        return {(Type)(v - kTypeThreshold), false, 0};
    }
    if ((v >> 2) == kDeleteIndex) {
        return {kDelete, false, 0};
    }
    if (v & 2) {
        return {kMap, true, v >> 2};
    }
    return {kMap, false, (int16_t)v >> 2};
}

// The prohibited test of preparation: the type, or the flag on a mapping.
inline bool isProhibited(uint16_t v) {
    return v == kTypeThreshold + kProhibited || (v < kTypeThreshold && (v & 1) != 0);
}

}  // namespace sprep
U_NAMESPACE_END

// One profile, owned by the process-wide cache; immutable once published.
struct UStringPrepProfile {
    int32_t indexes[U_NAMESPACE_QUALIFIER sprep::kIndexCount];
    UTrie trie;
    const UChar *mapping;   // inside the data item
    int32_t mappingLength;  // units
    UDataMemory *data;
    const UBiDiProps *bidi;  // when checking bidi, else null
    int32_t refCount;        // changed under the cache mutex only
    UBool doNFKC;
    UBool checkBidi;
};

U_NAMESPACE_BEGIN
namespace sprep {

// The replacement at mapping index i (inside the mapping data): sets its
// length and returns the index of its first unit.
inline int32_t replacementStart(const UStringPrepProfile *p, int32_t i, int32_t *length) {
    const int32_t *x = p->indexes;
    if (x[kIndexOneUnitStart] <= i && i < x[kIndexExplicitLengthStart]) {
        *length = i < x[kIndexTwoUnitStart] ? 1 : i < x[kIndexThreeUnitStart] ? 2 : 3;
        return i;
    }
    *length = p->mapping[i];
    return i + 1;
}

// The nameprep profile ("uidna" of the library's own data) for the IDNA
// operations: opened on first use and held until u_cleanup, so that a
// conversion costs no cache lookup. Null, with the status of usprep_open,
// when it cannot be loaded (tried again on the next call).
const UStringPrepProfile *nameprepProfile(UErrorCode *status);

}  // namespace sprep
U_NAMESPACE_END

#endif  // ZYL_IDNA_STRINGPREP_IMPL_H
