// UnicodeString: comparison in code unit and code point order, prefixes and
// suffixes, and searching. A bogus string sorts before every other string and
// equals another bogus string; searches in it find nothing.

#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"

// Orders, tests and searches text held as UTF-16 code units. The overloads taking a string object
// settle the cases where the source is bogus, pin the source range and hand a raw pointer to the
// overloads that do the work. Equality, prefix and suffix tests all reduce to a comparison that
// must yield 0, and the public search forms reduce to the doSearch overloads. Positions and
// lengths count code units, and a search reports its match relative to the start of the whole
// string, or -1.
U_NAMESPACE_BEGIN

namespace {

// Reduces a 32-bit difference to -1, 0 or 1. A plain cast to int8_t would keep only the low byte,
// so a difference of 0x100 would come out as 0 and read as equal.
inline int8_t sign(int32_t d) {
    return (int8_t)(d < 0 ? -1 : (d > 0 ? 1 : 0));
}

}  // namespace

// ---- Comparison ----

int8_t UnicodeString::doCompare(int32_t start, int32_t len, const UnicodeString &srcText,
                                int32_t srcStart, int32_t srcLength) const {
    // A bogus source has to be settled here, because the pointer overload receives only an address
    // and a length and cannot ask the source about its state. Two bogus strings give 0; a usable
    // string against a bogus one gives 1.
    if (srcText.isBogus()) {
        return (int8_t)(isBogus() ? 0 : 1);
    }
    srcText.pinIndices(srcStart, srcLength);
    return doCompare(start, len, srcText.getArrayStart(), srcStart, srcLength);
}

// Compares by code unit value and returns the result of the first differing unit, or of the
// lengths when the shorter text is a prefix of the longer. A null srcChars counts as empty text,
// and a negative srcLength means the source runs to its terminating NUL.
int8_t UnicodeString::doCompare(int32_t start, int32_t len, const UChar *srcChars, int32_t srcStart,
                                int32_t srcLength) const {
    if (isBogus()) {
        return -1;
    }
    // Pinning keeps the range inside this string. A request for more units than exist yields a
    // shorter len, which the prefix and suffix tests rely on to report a mismatch.
    pinIndices(start, len);
    if (srcChars == nullptr) {
        srcStart = srcLength = 0;
    }
    const UChar *chars = getArrayStart() + start;
    if (srcChars != nullptr) {
        srcChars += srcStart;
        // The length is measured after srcStart has been added, so it covers only the units from
        // that position to the NUL.
        if (srcLength < 0) {
            srcLength = u_strlen(srcChars);
        }
    }
    int32_t minLength;
    int8_t lengthResult;
    // The length verdict is prepared first and used only if the common part is equal. For "ab"
    // against "abc", minLength is 2 and lengthResult is -1; both units match, so the result is -1.
    if (len != srcLength) {
        if (len < srcLength) {
            minLength = len;
            lengthResult = -1;
        } else {
            minLength = srcLength;
            lengthResult = 1;
        }
    } else {
        minLength = len;
        lengthResult = 0;
    }
    // When both pointers are the same, the common part is equal by definition and the lengths
    // alone decide.
    if (minLength > 0 && chars != srcChars) {
        for (int32_t i = 0; i < minLength; ++i) {
            if (chars[i] != srcChars[i]) {
                return (int8_t)(chars[i] < srcChars[i] ? -1 : 1);
            }
        }
    }
    return lengthResult;
}

// Same treatment of bogus strings as doCompare, so both orders agree on where a bogus string
// sorts.
int8_t UnicodeString::doCompareCodePointOrder(int32_t start, int32_t len,
                                              const UnicodeString &srcText, int32_t srcStart,
                                              int32_t srcLength) const {
    if (srcText.isBogus()) {
        return (int8_t)(isBogus() ? 0 : 1);
    }
    srcText.pinIndices(srcStart, srcLength);
    return doCompareCodePointOrder(start, len, srcText.getArrayStart(), srcStart, srcLength);
}

// Differs from doCompare when surrogates meet units above them. U+10000 is stored as D800 DC00, so
// by code unit it sorts before U+FF61; by code point it must sort after it.
int8_t UnicodeString::doCompareCodePointOrder(int32_t start, int32_t len, const UChar *srcChars,
                                              int32_t srcStart, int32_t srcLength) const {
    if (isBogus()) {
        return -1;
    }
    pinIndices(start, len);
    static const UChar kEmpty[1] = {0};
    // With a null source the caller's offset and length are dropped too, since they would
    // otherwise point past the one-unit kEmpty array.
    if (srcChars == nullptr) {
        srcChars = kEmpty;
        srcStart = srcLength = 0;
    }
    srcChars += srcStart;
    if (srcLength < 0) {
        srcLength = u_strlen(srcChars);
    }
    const UChar *chars = getArrayStart();
    chars = chars == nullptr ? kEmpty : chars + start;
    // The final true selects code point order. The magnitude of the returned difference carries no
    // meaning here, so it is cut down to its sign.
    return sign(u_strCompare(chars, len, srcChars, srcLength, true));
}

// Unequal lengths settle the answer before any text is read. A bogus string equals only another
// bogus string, so it differs from an empty one.
UBool UnicodeString::operator==(const UnicodeString &text) const {
    if (isBogus()) {
        return text.isBogus();
    }
    int32_t len = length(), textLength = text.length();
    return (UBool)(!text.isBogus() && len == textLength &&
                   doCompare(0, len, text, 0, textLength) == 0);
}

// ---- Prefix and suffix ----

namespace {

// Resolves a negative length to the distance from start to the NUL, or to 0 for null text. The
// prefix and suffix tests need the real number up front because they use it as the length of their
// own range as well.
inline int32_t measure(const UChar *s, int32_t start, int32_t n) {
    return (n < 0 && s != nullptr) ? u_strlen(s + start) : (n < 0 ? 0 : n);
}

}  // namespace

// If this string is shorter than the prefix, its range is pinned to fewer units and the lengths
// differ, so the comparison cannot yield 0. An empty prefix matches any string that is not bogus.
UBool UnicodeString::startsWith(const UnicodeString &text) const {
    return (UBool)(compare(0, text.length(), text, 0, text.length()) == 0);
}

UBool UnicodeString::startsWith(const UnicodeString &srcText, int32_t srcStart,
                                int32_t srcLength) const {
    // A bogus prefix matches only if this string is bogus too; the zero ranges merely carry the
    // question to doCompare.
    if (srcText.isBogus()) {
        return (UBool)(doCompare(0, 0, srcText, 0, 0) == 0);
    }
    // The source range is pinned before use because srcLength also sets how many units of this
    // string are compared. An unpinned length could exceed the prefix actually present and spoil a
    // true match.
    srcText.pinIndices(srcStart, srcLength);
    return (UBool)(doCompare(0, srcLength, srcText, srcStart, srcLength) == 0);
}

UBool UnicodeString::startsWith(const UChar *srcChars, int32_t srcLength) const {
    srcLength = measure(srcChars, 0, srcLength);
    return (UBool)(doCompare(0, srcLength, srcChars, 0, srcLength) == 0);
}

UBool UnicodeString::startsWith(const UChar *srcChars, int32_t srcStart, int32_t srcLength) const {
    srcLength = measure(srcChars, srcStart, srcLength);
    return (UBool)(doCompare(0, srcLength, srcChars, srcStart, srcLength) == 0);
}

// A suffix longer than this string makes the start negative. For "ab" and "cab" the start is -1
// and the length 3; pinning gives 0 and 2, and 2 against 3 units is a mismatch.
UBool UnicodeString::endsWith(const UnicodeString &text) const {
    return (UBool)(doCompare(length() - text.length(), text.length(), text, 0, text.length()) == 0);
}

UBool UnicodeString::endsWith(const UnicodeString &srcText, int32_t srcStart,
                              int32_t srcLength) const {
    if (srcText.isBogus()) {
        return (UBool)(doCompare(length(), 0, srcText, 0, 0) == 0);
    }
    // Here the pinned srcLength also fixes where the tail begins, so pinning has to come before
    // the subtraction below.
    srcText.pinIndices(srcStart, srcLength);
    return (UBool)(doCompare(length() - srcLength, srcLength, srcText, srcStart, srcLength) == 0);
}

UBool UnicodeString::endsWith(const UChar *srcChars, int32_t srcLength) const {
    srcLength = measure(srcChars, 0, srcLength);
    return (UBool)(doCompare(length() - srcLength, srcLength, srcChars, 0, srcLength) == 0);
}

UBool UnicodeString::endsWith(const UChar *srcChars, int32_t srcStart, int32_t srcLength) const {
    // The NUL-terminated length must be known before length() - srcLength is formed; a raw -1
    // would place the start beyond the end.
    srcLength = measure(srcChars, srcStart, srcLength);
    return (UBool)(doCompare(length() - srcLength, srcLength, srcChars, srcStart, srcLength) == 0);
}

// ---- Searching ----

int32_t UnicodeString::doSearch(const UChar *srcChars, int32_t srcStart, int32_t srcLength,
                                int32_t start, int32_t len, UBool last) const {
    // An empty pattern is never found, unlike an empty prefix or suffix, which matches.
    if (isBogus() || srcChars == nullptr || srcStart < 0 || srcLength == 0) {
        return -1;
    }
    // A negative length marks a NUL-terminated pattern, so a NUL at its first unit is the other
    // way to spell an empty pattern.
    if (srcLength < 0 && srcChars[srcStart] == 0) {
        return -1;
    }
    pinIndices(start, len);
    const UChar *array = getArrayStart();
    // Both finders share one signature, so last merely picks the function. A negative srcLength is
    // passed through, as they accept NUL-terminated patterns.
    const UChar *match =
        (last ? u_strFindLast : u_strFindFirst)(array + start, len, srcChars + srcStart, srcLength);
    // The offset is taken from the string start, not from the searched range. Searching "abcabc"
    // for "c" from start 3 returns 5, not 2.
    return match == nullptr ? -1 : (int32_t)(match - array);
}

int32_t UnicodeString::doSearch(const UnicodeString &srcText, int32_t srcStart, int32_t srcLength,
                                int32_t start, int32_t len, UBool last) const {
    if (!srcText.isBogus()) {
        srcText.pinIndices(srcStart, srcLength);
        // The check follows pinning, so a range lying wholly outside the pattern text also counts
        // as empty and finds nothing.
        if (srcLength > 0) {
            return doSearch(srcText.getArrayStart(), srcStart, srcLength, start, len, last);
        }
    }
    return -1;
}

// With unit set, c is a single 16-bit unit; otherwise it is a code point, which may take two
// units, and the result is the index of the first of them.
int32_t UnicodeString::doSearch(UChar32 c, UBool unit, int32_t start, int32_t len,
                                UBool last) const {
    if (isBogus()) {
        return -1;
    }
    pinIndices(start, len);
    const UChar *array = getArrayStart() + start;
    const UChar *match = unit ? (last ? u_memrchr : u_memchr)(array, (UChar)c, len)
                              : (last ? u_memrchr32 : u_memchr32)(array, c, len);
    // The subtraction uses the unshifted array start because the local array pointer already
    // includes start.
    return match == nullptr ? -1 : (int32_t)(match - getArrayStart());
}

// The public forms of both directions, each a default of the searches above:
// the whole text, or from start to the end.
#define ZYL_SEARCH_FORMS(name, last)                                                               \
    int32_t UnicodeString::name(const UnicodeString &srcText, int32_t srcStart, int32_t srcLength, \
                                int32_t start, int32_t len) const {                                \
        return doSearch(srcText, srcStart, srcLength, start, len, last);                           \
    }                                                                                              \
    int32_t UnicodeString::name(const UnicodeString &text) const {                                 \
        return doSearch(text, 0, text.length(), 0, length(), last);                                \
    }                                                                                              \
    int32_t UnicodeString::name(const UnicodeString &text, int32_t start) const {                  \
        return doSearch(text, 0, text.length(), start, INT32_MAX, last);                           \
    }                                                                                              \
    int32_t UnicodeString::name(const UnicodeString &text, int32_t start, int32_t len) const {     \
        return doSearch(text, 0, text.length(), start, len, last);                                 \
    }                                                                                              \
    int32_t UnicodeString::name(const UChar *srcChars, int32_t srcStart, int32_t srcLength,        \
                                int32_t start, int32_t len) const {                                \
        return doSearch(srcChars, srcStart, srcLength, start, len, last);                          \
    }                                                                                              \
    int32_t UnicodeString::name(const UChar *srcChars, int32_t srcLength, int32_t start) const {   \
        return doSearch(srcChars, 0, srcLength, start, INT32_MAX, last);                           \
    }                                                                                              \
    int32_t UnicodeString::name(const UChar *srcChars, int32_t srcLength, int32_t start,           \
                                int32_t len) const {                                               \
        return doSearch(srcChars, 0, srcLength, start, len, last);                                 \
    }                                                                                              \
    int32_t UnicodeString::name(UChar c) const {                                                   \
        return doSearch(c, true, 0, length(), last);                                               \
    }                                                                                              \
    int32_t UnicodeString::name(UChar32 c) const {                                                 \
        return doSearch(c, false, 0, length(), last);                                              \
    }                                                                                              \
    int32_t UnicodeString::name(UChar c, int32_t start) const {                                    \
        return doSearch(c, true, start, INT32_MAX, last);                                          \
    }                                                                                              \
    int32_t UnicodeString::name(UChar32 c, int32_t start) const {                                  \
        return doSearch(c, false, start, INT32_MAX, last);                                         \
    }                                                                                              \
    int32_t UnicodeString::name(UChar c, int32_t start, int32_t len) const {                       \
        return doSearch(c, true, start, len, last);                                                \
    }                                                                                              \
    int32_t UnicodeString::name(UChar32 c, int32_t start, int32_t len) const {                     \
        return doSearch(c, false, start, len, last);                                               \
    }

// The direction is the only difference between the two expansions. In lastIndexOf, start is still
// the left edge of the range: the last match at or after it is returned, and the search does not
// run backwards from it. INT32_MAX as length stands for the rest of the string and is cut to size
// by pinning.
ZYL_SEARCH_FORMS(indexOf, false)
ZYL_SEARCH_FORMS(lastIndexOf, true)

#undef ZYL_SEARCH_FORMS

U_NAMESPACE_END
