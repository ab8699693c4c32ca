// UnicodeSet: the strings of a set (sorted in code-unit order, never a single
// code point and never empty) and the string forms of the edits.
#include "zyl/unicode_set.h"

#include "foundation/vector.h"
#include "zyl/utf16.h"

// Edits and looks up the multi-code-point strings that a set holds beside its code points. Each
// string edit first asks getSingleCP whether the argument is really one code point and, if so,
// hands it to the code point overload, which keeps the vector free of such strings. Otherwise
// findString supplies both the answer and the insertion index, so the order survives each edit.
// Changes to the vector end in releasePattern, and a failed insertion turns the set bogus. The
// sink wraps the same edits as plain functions.
U_NAMESPACE_BEGIN

// The code point that s consists of, or -1 when s is empty or longer.
UChar32 UnicodeSet::getSingleCP(const UnicodeString &s) {
    int32_t n = s.length();
    // A lone surrogate also counts as one code point here, since the unit is returned unexamined.
    if (n == 1) {
        return s.charAt(0);
    }
    // Two units are one code point only as a surrogate pair: "ab" reads 0x61, which is not above
    // 0xffff, and falls through to -1.
    if (n == 2) {
        UChar32 c = s.char32At(0);
        if (c > 0xffff) {
            return c;
        }
    }
    return -1;
}

// Binary search: the index of s, or where it would be inserted.
int32_t UnicodeSet::findString(const UnicodeString &s, UBool &found) const {
    found = false;
    // The answer stays within [lo, hi]. Looking for "bc" in {"ab", "cd"}: mid 1 compares less, hi
    // becomes 1; mid 0 compares greater, lo becomes 1; the result 1 lies between the two.
    int32_t lo = 0;
    int32_t hi = stringCount();
    while (lo < hi) {
        int32_t mid = (lo + hi) >> 1;
        int8_t cmp = s.compare(*static_cast<const UnicodeString *>(strings->elementAt(mid)));
        if (cmp == 0) {
            found = true;
            return mid;
        }
        if (cmp < 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// The index must come from findString on the unchanged vector, or the sort order breaks and later
// searches miss strings.
void UnicodeSet::insertStringAt(const UnicodeString &s, int32_t index) {
    UnicodeString *copy = new UnicodeString(s);
    if (copy == nullptr || copy->isBogus()) {
        delete copy;
        setToBogus();
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    strings->insertElementAt(copy, index, status);
    if (U_FAILURE(status)) {
        delete copy;
        setToBogus();
        return;
    }
    releasePattern();
}

int32_t UnicodeSet::getStringCount() const {
    return stringCount();
}

const UnicodeString *UnicodeSet::getString(int32_t index) const {
    if (index < 0 || index >= stringCount()) {
        return nullptr;
    }
    return static_cast<const UnicodeString *>(strings->elementAt(index));
}

UBool UnicodeSet::contains(const UnicodeString &s) const {
    if (s.isEmpty()) {
        return false;
    }
    // A one-code-point string is never in the vector, so searching there would wrongly answer
    // false.
    UChar32 c = getSingleCP(s);
    if (c >= 0) {
        return contains(c);
    }
    UBool found;
    findString(s, found);
    return found;
}

UBool UnicodeSet::containsAll(const UnicodeString &s) const {
    // The span must reach the end of s; a shorter one means that some part is not covered.
    return (UBool)(span(s.getBuffer(), s.length(), USET_SPAN_CONTAINED) == s.length());
}

UBool UnicodeSet::containsNone(const UnicodeString &s) const {
    return (UBool)(span(s.getBuffer(), s.length(), USET_SPAN_NOT_CONTAINED) == s.length());
}

UnicodeSet &UnicodeSet::add(const UnicodeString &s) {
    if (s.isEmpty() || isFrozen() || isBogus()) {
        return *this;
    }
    UChar32 c = getSingleCP(s);
    if (c >= 0) {
        return add(c);
    }
    UBool found;
    int32_t index = findString(s, found);
    if (!found) {
        insertStringAt(s, index);
    }
    return *this;
}

// Adds the code points of s, not s itself: "ab" adds a and b here, while add("ab") stores one
// string.
UnicodeSet &UnicodeSet::addAll(const UnicodeString &s) {
    for (int32_t i = 0; i < s.length();) {
        UChar32 c = s.char32At(i);
        add(c);
        i += U16_LENGTH(c);
    }
    return *this;
}

UnicodeSet &UnicodeSet::retainAll(const UnicodeString &s) {
    // The temporary set holds code points only, never s as a string.
    UnicodeSet codePoints;
    codePoints.addAll(s);
    return retainAll(codePoints);
}

UnicodeSet &UnicodeSet::complementAll(const UnicodeString &s) {
    UnicodeSet codePoints;
    codePoints.addAll(s);
    return complementAll(codePoints);
}

UnicodeSet &UnicodeSet::removeAll(const UnicodeString &s) {
    UnicodeSet codePoints;
    codePoints.addAll(s);
    return removeAll(codePoints);
}

UnicodeSet &UnicodeSet::remove(const UnicodeString &s) {
    if (s.isEmpty() || isFrozen() || isBogus()) {
        return *this;
    }
    UChar32 c = getSingleCP(s);
    if (c >= 0) {
        return remove(c, c);
    }
    UBool found;
    int32_t index = findString(s, found);
    if (found) {
        strings->removeElementAt(index);
        releasePattern();
    }
    return *this;
}

UnicodeSet &UnicodeSet::complement(const UnicodeString &s) {
    if (s.isEmpty() || isFrozen() || isBogus()) {
        return *this;
    }
    UChar32 c = getSingleCP(s);
    if (c >= 0) {
        return complement(c, c);
    }
    UBool found;
    int32_t index = findString(s, found);
    // Toggles membership: the index from the one search serves either the removal or the
    // insertion.
    if (found) {
        strings->removeElementAt(index);
        releasePattern();
    } else {
        insertStringAt(s, index);
    }
    return *this;
}

UnicodeSet &UnicodeSet::removeAllStrings() {
    if (!isFrozen() && strings != nullptr && strings->size() > 0) {
        strings->removeAllElements();
        releasePattern();
    }
    return *this;
}

// --- the sink through which other modules add to a set -------------------------

namespace {

void U_CALLCONV sinkAdd(USet *set, UChar32 c) {
    UnicodeSet::fromUSet(set)->add(c);
}

void U_CALLCONV sinkAddRange(USet *set, UChar32 start, UChar32 end) {
    UnicodeSet::fromUSet(set)->add(start, end);
}

// A negative length marks str as NUL-terminated; the alias is gone on return, so str need only
// last for the call.
void U_CALLCONV sinkAddString(USet *set, const UChar *str, int32_t length) {
    // A read-only alias: add() copies what it keeps.
    UnicodeString s((UBool)(length < 0), str, length);
    UnicodeSet::fromUSet(set)->add(s);
}

void U_CALLCONV sinkRemove(USet *set, UChar32 c) {
    UnicodeSet::fromUSet(set)->remove(c);
}

void U_CALLCONV sinkRemoveRange(USet *set, UChar32 start, UChar32 end) {
    UnicodeSet::fromUSet(set)->remove(start, end);
}

}  // namespace

USetSink UnicodeSet::getSink() {
    // The sink carries a pointer to this set, not a copy, so the set must outlive it.
    USetSink sink = {toUSet(), sinkAdd, sinkAddRange, sinkAddString, sinkRemove, sinkRemoveRange};
    return sink;
}

U_NAMESPACE_END
