// The flat interface of sets: each function forwards to the set class.
#include "zyl/set.h"

#include "zyl/unicode_set.h"

using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;

namespace {

inline UnicodeSet *S(USet *set) {
    return UnicodeSet::fromUSet(set);
}
inline const UnicodeSet *S(const USet *set) {
    return UnicodeSet::fromUSet(set);
}

// A read-only alias of str; strLen < 0 means NUL-terminated.
inline UnicodeString alias(const UChar *str, int32_t strLen) {
    // Any negative length becomes -1 together with the terminated flag. The text is not copied, so
    // it must stay unchanged while the temporary is in use.
    return UnicodeString((UBool)(strLen < 0), str, strLen < 0 ? -1 : strLen);
}

}  // namespace

// There is no error code, so a null result is the only sign of a failed allocation. The caller
// owns the set and releases it with uset_close.
U_CAPI USet *U_EXPORT2 uset_open(UChar32 start, UChar32 end) {
    UnicodeSet *set = new UnicodeSet(start, end);
    return set == nullptr ? nullptr : set->toUSet();
}

U_CAPI USet *U_EXPORT2 uset_openEmpty(void) {
    UnicodeSet *set = new UnicodeSet();
    return set == nullptr ? nullptr : set->toUSet();
}

U_CAPI void U_EXPORT2 uset_close(USet *set) {
    delete S(set);
}

U_CAPI USet *U_EXPORT2 uset_clone(const USet *set) {
    UnicodeSet *copy = static_cast<UnicodeSet *>(S(set)->clone());
    return copy == nullptr ? nullptr : copy->toUSet();
}

U_CAPI UBool U_EXPORT2 uset_isFrozen(const USet *set) {
    return S(set)->isFrozen();
}

U_CAPI void U_EXPORT2 uset_freeze(USet *set) {
    S(set)->freeze();
}

U_CAPI USet *U_EXPORT2 uset_cloneAsThawed(const USet *set) {
    UnicodeSet *copy = static_cast<UnicodeSet *>(S(set)->cloneAsThawed());
    return copy == nullptr ? nullptr : copy->toUSet();
}

U_CAPI void U_EXPORT2 uset_set(USet *set, UChar32 start, UChar32 end) {
    S(set)->set(start, end);
}

U_CAPI void U_EXPORT2 uset_add(USet *set, UChar32 c) {
    S(set)->add(c);
}

U_CAPI void U_EXPORT2 uset_addAll(USet *set, const USet *additionalSet) {
    S(set)->addAll(*S(additionalSet));
}

U_CAPI void U_EXPORT2 uset_addRange(USet *set, UChar32 start, UChar32 end) {
    S(set)->add(start, end);
}

// The whole text becomes one string element; uset_addAllCodePoints passes the same text to addAll,
// which adds its code points one by one. For "ab" this gives one string there two code points.
U_CAPI void U_EXPORT2 uset_addString(USet *set, const UChar *str, int32_t strLen) {
    S(set)->add(alias(str, strLen));
}

U_CAPI void U_EXPORT2 uset_addAllCodePoints(USet *set, const UChar *str, int32_t strLen) {
    S(set)->addAll(alias(str, strLen));
}

U_CAPI void U_EXPORT2 uset_remove(USet *set, UChar32 c) {
    S(set)->remove(c);
}

U_CAPI void U_EXPORT2 uset_removeRange(USet *set, UChar32 start, UChar32 end) {
    S(set)->remove(start, end);
}

U_CAPI void U_EXPORT2 uset_removeString(USet *set, const UChar *str, int32_t strLen) {
    S(set)->remove(alias(str, strLen));
}

U_CAPI void U_EXPORT2 uset_removeAll(USet *set, const USet *removeSet) {
    S(set)->removeAll(*S(removeSet));
}

U_CAPI void U_EXPORT2 uset_retain(USet *set, UChar32 start, UChar32 end) {
    S(set)->retain(start, end);
}

U_CAPI void U_EXPORT2 uset_retainAll(USet *set, const USet *retain) {
    S(set)->retainAll(*S(retain));
}

U_CAPI void U_EXPORT2 uset_compact(USet *set) {
    S(set)->compact();
}

U_CAPI void U_EXPORT2 uset_complement(USet *set) {
    S(set)->complement();
}

U_CAPI void U_EXPORT2 uset_complementAll(USet *set, const USet *complement) {
    S(set)->complementAll(*S(complement));
}

U_CAPI void U_EXPORT2 uset_clear(USet *set) {
    S(set)->clear();
}

U_CAPI UBool U_EXPORT2 uset_isEmpty(const USet *set) {
    return S(set)->isEmpty();
}

U_CAPI UBool U_EXPORT2 uset_contains(const USet *set, UChar32 c) {
    return S(set)->contains(c);
}

U_CAPI UBool U_EXPORT2 uset_containsRange(const USet *set, UChar32 start, UChar32 end) {
    return S(set)->contains(start, end);
}

U_CAPI UBool U_EXPORT2 uset_containsString(const USet *set, const UChar *str, int32_t strLen) {
    return S(set)->contains(alias(str, strLen));
}

U_CAPI int32_t U_EXPORT2 uset_indexOf(const USet *set, UChar32 c) {
    return S(set)->indexOf(c);
}

U_CAPI UChar32 U_EXPORT2 uset_charAt(const USet *set, int32_t charIndex) {
    return S(set)->charAt(charIndex);
}

U_CAPI int32_t U_EXPORT2 uset_size(const USet *set) {
    return S(set)->size();
}

// Counts ranges, not code points, so a set of just a to z has one item. The sum is the upper limit
// for itemIndex in uset_getItem.
U_CAPI int32_t U_EXPORT2 uset_getItemCount(const USet *set) {
    return S(set)->getRangeCount() + S(set)->getStringCount();
}

// Items are numbered with the ranges first, then the strings: with 3 ranges and 2 strings, 0 to 2
// are ranges and 3 and 4 are strings. The result is 0 for a range, the string's length for a
// string and -1 for a bad argument or index.
U_CAPI int32_t U_EXPORT2 uset_getItem(const USet *set, int32_t itemIndex, UChar32 *start,
                                      UChar32 *end, UChar *str, int32_t strCapacity,
                                      UErrorCode *ec) {
    // This 0 is also the result for a range, so callers must look at ec to tell them apart.
    if (ec == nullptr || U_FAILURE(*ec)) {
        return 0;
    }
    const UnicodeSet &s = *S(set);
    if (itemIndex < 0) {
        *ec = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    int32_t rangeCount = s.getRangeCount();
    if (itemIndex < rangeCount) {
        // The two outputs are required for ranges only; for a string item they are neither tested
        // nor written.
        if (start == nullptr || end == nullptr) {
            *ec = U_ILLEGAL_ARGUMENT_ERROR;
            return -1;
        }
        *start = s.getRangeStart(itemIndex);
        *end = s.getRangeEnd(itemIndex);
        return 0;
    }
    itemIndex -= rangeCount;
    if (itemIndex < s.getStringCount()) {
        // extract returns the full length even when strCapacity is too small, and reports that in
        // ec, so a caller can retry with a larger buffer.
        return s.getString(itemIndex)->extract(str, strCapacity, *ec);
    }
    *ec = U_INDEX_OUTOFBOUNDS_ERROR;
    return -1;
}

U_CAPI UBool U_EXPORT2 uset_containsAll(const USet *set1, const USet *set2) {
    return S(set1)->containsAll(*S(set2));
}

U_CAPI UBool U_EXPORT2 uset_containsAllCodePoints(const USet *set, const UChar *str,
                                                  int32_t strLen) {
    return S(set)->containsAll(alias(str, strLen));
}

U_CAPI UBool U_EXPORT2 uset_containsNone(const USet *set1, const USet *set2) {
    return S(set1)->containsNone(*S(set2));
}

U_CAPI UBool U_EXPORT2 uset_containsSome(const USet *set1, const USet *set2) {
    return S(set1)->containsSome(*S(set2));
}

U_CAPI int32_t U_EXPORT2 uset_span(const USet *set, const UChar *s, int32_t length,
                                   USetSpanCondition spanCondition) {
    return S(set)->span(s, length, spanCondition);
}

// The result is the index where the trailing span begins, not its length: if just the last 2 of 5
// units are spanned, it is 3.
U_CAPI int32_t U_EXPORT2 uset_spanBack(const USet *set, const UChar *s, int32_t length,
                                       USetSpanCondition spanCondition) {
    return S(set)->spanBack(s, length, spanCondition);
}

// Here length and result count bytes, not UChar units.
U_CAPI int32_t U_EXPORT2 uset_spanUTF8(const USet *set, const char *s, int32_t length,
                                       USetSpanCondition spanCondition) {
    return S(set)->spanUTF8(s, length, spanCondition);
}

U_CAPI int32_t U_EXPORT2 uset_spanBackUTF8(const USet *set, const char *s, int32_t length,
                                           USetSpanCondition spanCondition) {
    return S(set)->spanBackUTF8(s, length, spanCondition);
}

U_CAPI UBool U_EXPORT2 uset_equals(const USet *set1, const USet *set2) {
    return *S(set1) == *S(set2);
}

// The result counts 16-bit units, not bytes. The array has the form that uset_getSerializedSet
// reads.
U_CAPI int32_t U_EXPORT2 uset_serialize(const USet *set, uint16_t *dest, int32_t destCapacity,
                                        UErrorCode *ec) {
    if (ec == nullptr || U_FAILURE(*ec)) {
        return 0;
    }
    return S(set)->serialize(dest, destCapacity, *ec);
}

// --- patterns and property sets --------------------------------------------------------

namespace {

USet *openPattern(const UChar *pattern, int32_t patternLength, uint32_t options, UErrorCode *ec) {
    if (ec == nullptr || U_FAILURE(*ec)) {
        return nullptr;
    }
    if (pattern == nullptr || patternLength < -1) {
        *ec = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    UnicodeSet *set = new UnicodeSet(alias(pattern, patternLength), options, nullptr, *ec);
    if (set == nullptr) {
        *ec = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    if (U_FAILURE(*ec)) {
        delete set;
        return nullptr;
    }
    return set->toUSet();
}

}  // namespace

U_CAPI USet *U_EXPORT2 uset_openPattern(const UChar *pattern, int32_t patternLength,
                                        UErrorCode *ec) {
    return openPattern(pattern, patternLength, USET_IGNORE_WHITE, ec);
}

U_CAPI USet *U_EXPORT2 uset_openPatternOptions(const UChar *pattern, int32_t patternLength,
                                               uint32_t options, UErrorCode *ec) {
    return openPattern(pattern, patternLength, options, ec);
}

U_CAPI int32_t U_EXPORT2 uset_applyPattern(USet *set, const UChar *pattern, int32_t patternLength,
                                           uint32_t options, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    if (set == nullptr || pattern == nullptr || patternLength < -1) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    UnicodeString pat(pattern, patternLength);
    zyl_4_1::ParsePosition pos;
    S(set)->applyPattern(pat, pos, options, nullptr, *status);
    return pos.getIndex();
}

U_CAPI void U_EXPORT2 uset_applyIntPropertyValue(USet *set, UProperty prop, int32_t value,
                                                 UErrorCode *ec) {
    if (ec == nullptr || U_FAILURE(*ec)) {
        return;
    }
    if (set == nullptr) {
        *ec = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    S(set)->applyIntPropertyValue(prop, value, *ec);
}

U_CAPI void U_EXPORT2 uset_applyPropertyAlias(USet *set, const UChar *prop, int32_t propLength,
                                              const UChar *value, int32_t valueLength,
                                              UErrorCode *ec) {
    if (ec == nullptr || U_FAILURE(*ec)) {
        return;
    }
    // A missing value must be null with length 0. Null with -1 is rejected, as there would be no
    // text in which to look for the terminator.
    if (set == nullptr || prop == nullptr || propLength < -1 ||
        (value == nullptr && valueLength != 0) || valueLength < -1) {
        *ec = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    UnicodeString p(prop, propLength);
    UnicodeString v;
    // Without a value, v stays empty and prop is passed on alone.
    if (value != nullptr) {
        v.setTo(value, valueLength);
    }
    S(set)->applyPropertyAlias(p, v, *ec);
}

U_CAPI UBool U_EXPORT2 uset_resemblesPattern(const UChar *pattern, int32_t patternLength,
                                             int32_t pos) {
    if (pattern == nullptr || patternLength < -1) {
        return false;
    }
    UnicodeString pat(pattern, patternLength);
    return (UBool)((pos >= 0 && pos + 1 < pat.length() && pat.charAt(pos) == 0x5b) ||
                   UnicodeSet::resemblesPattern(pat, pos));
}

U_CAPI int32_t U_EXPORT2 uset_toPattern(const USet *set, UChar *result, int32_t resultCapacity,
                                        UBool escapeUnprintable, UErrorCode *ec) {
    if (ec == nullptr || U_FAILURE(*ec)) {
        return 0;
    }
    // A null result is allowed with capacity 0, which lets a caller ask for the length first.
    if (set == nullptr || resultCapacity < 0 || (result == nullptr && resultCapacity > 0)) {
        *ec = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    UnicodeString pat;
    S(set)->toPattern(pat, escapeUnprintable);
    // The pattern is built in full before it is copied out, so the returned length is the whole
    // one: "[a-c]" with capacity 0 returns 5 and sets an overflow error in ec.
    return pat.extract(result, resultCapacity, *ec);
}

U_CAPI void U_EXPORT2 uset_closeOver(USet *set, int32_t attributes) {
    // With no error code to set, a null set is silently ignored.
    if (set != nullptr) {
        S(set)->closeOver(attributes);
    }
}
