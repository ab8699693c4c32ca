// UnicodeSet: construction, copying, queries, the inversion-list algebra,
// freezing, hashing and serialization.
#include "zyl/unicode_set.h"

#include <string.h>

#include "foundation/hash.h"
#include "foundation/memory.h"
#include "foundation/vector.h"
#include "sets/bmp_set.h"
#include "sets/string_span.h"
#include "zyl/utf16.h"

// Keeps the code points of a set as a sorted list of boundaries, where an even index starts a
// range and an odd index is one past its end, with strings in a separate vector. Queries search
// the list for a code point and read membership from the parity of the index found. Larger edits
// merge a second boundary list into a scratch buffer and swap it with the list, while small
// additions move a few boundaries in place. freeze() builds one accelerator, after which the edits
// here leave the set alone. A failed allocation in an edit makes the set bogus, and clear() lifts
// that once list and strings exist.
U_NAMESPACE_BEGIN

namespace {

// The terminator can also be the limit of the last range. {0x41, 0x5b, 0x110000} holds A to Z,
// while {0x41, 0x110000} holds U+0041 and all above it, so an even len means that the set reaches
// U+10FFFF.
const UChar32 kHigh = 0x110000;  // the terminator, one past the last code point

// The list of a set whose list could not be allocated: empty, never written.
const UChar32 kEmptyList[1] = {kHigh};

// The boolean operation of a merge, applied to "in a" and "in b".
enum MergeOp { MERGE_UNION, MERGE_INTERSECTION, MERGE_DIFFERENCE, MERGE_XOR };

// Each operation gives false for two false inputs, which is why merge() can start outside both
// sets with out false. A value of op not named here acts as the exclusive or.
inline bool applyOp(int32_t op, bool a, bool b) {
    switch (op) {
    case MERGE_UNION: return a || b;
    case MERGE_INTERSECTION: return a && b;
    case MERGE_DIFFERENCE: return a && !b;
    default: return a != b;
    }
}

// The capacity to give a list (or the merge buffer) that must hold newLen
// code points: half as much again, and at least minExtra more. Growing by a
// fixed step made a set built one range at a time copy its list once every
// few ranges, quadratic in all where realloc cannot grow a block in place
// (200,000 ranges took seconds); growing by half copies each element about
// twice in all.
int32_t grownCapacity(int32_t newLen, int32_t minExtra) {
    int64_t extra = newLen / 2 > minExtra ? newLen / 2 : minExtra;
    // The sum needs 64 bits: a newLen of 1,600,000,000 grows to 2,400,000,000, which is then
    // capped at INT32_MAX.
    int64_t grown = (int64_t)newLen + extra;
    return grown > INT32_MAX ? INT32_MAX : (int32_t)grown;
}

// Moves a value outside the code point range to the nearer end. A range wholly outside still
// leaves one code point: -5..-1 becomes 0..0.
inline UChar32 pin(UChar32 c) {
    if (c < 0) {
        return 0;
    }
    return c > 0x10ffff ? 0x10ffff : c;
}

}  // namespace

ZYL_DEFINE_CLASS_ID(UnicodeSet)

// --- construction and copying ---------------------------------------------

UnicodeSet::UnicodeSet()
    : len(1), capacity(0), list(const_cast<UChar32 *>(kEmptyList)), bmpSet(nullptr),
      buffer(nullptr), bufferCapacity(0), patLen(0), pat(nullptr), strings(nullptr),
      stringSpan(nullptr), fFlags(0) {
    // Until the allocation succeeds, list is the shared constant with capacity 0, a state that
    // setToBogus() and the destructor can handle.
    UErrorCode status = U_ZERO_ERROR;
    UChar32 *newList = static_cast<UChar32 *>(uprv_malloc(sizeof(UChar32) * (1 + START_EXTRA)));
    if (newList == nullptr) {
        setToBogus();
        return;
    }
    list = newList;
    capacity = 1 + START_EXTRA;
    list[0] = kHigh;
    allocateStrings(status);
}

UnicodeSet::UnicodeSet(UChar32 start, UChar32 end) : UnicodeSet() {
    // On an empty set the exclusive or with a range is the range itself. If start is above end
    // after pinning, the set stays empty.
    complement(start, end);
}

UnicodeSet::UnicodeSet(const UnicodeSet &o)
    : UnicodeFilter(o), len(1), capacity(0), list(const_cast<UChar32 *>(kEmptyList)),
      bmpSet(nullptr), buffer(nullptr), bufferCapacity(0), patLen(0), pat(nullptr),
      strings(nullptr), stringSpan(nullptr), fFlags(0) {
    UErrorCode status = U_ZERO_ERROR;
    // A frozen source gives a frozen copy that cannot grow, so it gets no spare room. Either way
    // the block holds o.len entries, and copyFrom() need not allocate the list again.
    int32_t newCapacity = o.isFrozen() ? o.len : o.len + GROW_EXTRA;
    UChar32 *newList = static_cast<UChar32 *>(uprv_malloc(sizeof(UChar32) * newCapacity));
    if (newList == nullptr) {
        setToBogus();
        return;
    }
    list = newList;
    capacity = newCapacity;
    list[0] = kHigh;
    allocateStrings(status);
    if (U_SUCCESS(status)) {
        *this = o;
    }
}

// The vector gets a deleter, so it owns its strings and frees each one it removes. On failure
// strings stays null and the set is bogus; clear() does not lift the mark while strings is null.
void UnicodeSet::allocateStrings(UErrorCode &status) {
    strings = new UVector(uhash_deleteUnicodeString, uhash_compareUnicodeString, 1, status);
    if (strings == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    } else if (U_FAILURE(status)) {
        delete strings;
        strings = nullptr;
    }
    if (U_FAILURE(status)) {
        setToBogus();
    }
}

UnicodeSet::~UnicodeSet() {
    // Capacity 0 marks the shared constant list, which was not allocated and must not be freed.
    if (capacity > 0) {
        uprv_free(list);
    }
    uprv_free(buffer);
    delete strings;
    uprv_free(pat);
    delete bmpSet;
    delete stringSpan;
}

UnicodeSet &UnicodeSet::operator=(const UnicodeSet &o) {
    if (this == &o || isFrozen()) {
        return *this;
    }
    copyFrom(o, false);
    return *this;
}

// Copies the list, the strings and the pattern in turn, and a failure at any step leaves this set
// bogus rather than half copied. This set must not be frozen, which the callers ensure: the
// accelerator pointers are overwritten below without freeing what they held.
void UnicodeSet::copyFrom(const UnicodeSet &o, UBool asThawed) {
    if (o.isBogus() || strings == nullptr) {
        setToBogus();
        return;
    }
    if (!ensureCapacity(o.len)) {
        return;  // now bogus
    }
    uprv_memcpy(list, o.list, (size_t)o.len * sizeof(UChar32));
    len = o.len;
    if (!copyStringsFrom(*o.strings)) {
        setToBogus();
        return;
    }
    releasePattern();
    if (o.pat != nullptr) {
        pat = static_cast<UChar *>(uprv_malloc(sizeof(UChar) * (o.patLen + 1)));
        if (pat == nullptr) {
            setToBogus();
            return;
        }
        uprv_memcpy(pat, o.pat, sizeof(UChar) * (o.patLen + 1));
        patLen = o.patLen;
    }
    // Cleared only after everything that can fail for a thawed copy, so the early returns above
    // keep their bogus mark, while a mark from before the copy goes away here.
    fFlags = 0;
    if (o.isFrozen() && !asThawed) {
        // A frozen source gives a frozen copy: copy its accelerator for this list.
        uprv_free(buffer);
        buffer = nullptr;
        bufferCapacity = 0;
        if (o.bmpSet != nullptr) {
            bmpSet = new BMPSet(*o.bmpSet, list, len);
            if (bmpSet == nullptr) {
                setToBogus();
                return;
            }
        }
        if (o.stringSpan != nullptr) {
            stringSpan = new SetStringSpan(*o.stringSpan);
            if (stringSpan == nullptr) {
                setToBogus();
                return;
            }
        }
        fFlags |= kIsFrozen;
    }
}

// Replaces the strings with new copies in the same order, so the sorting of the source carries
// over. On false, the strings copied so far remain in the vector and the caller discards them
// through setToBogus().
UBool UnicodeSet::copyStringsFrom(const UVector &other) {
    UErrorCode status = U_ZERO_ERROR;
    strings->removeAllElements();
    for (int32_t i = 0; i < other.size(); ++i) {
        UnicodeString *s =
            new UnicodeString(*static_cast<const UnicodeString *>(other.elementAt(i)));
        if (s == nullptr || s->isBogus()) {
            delete s;
            return false;
        }
        strings->addElement(s, status);
        if (U_FAILURE(status)) {
            delete s;
            return false;
        }
    }
    return true;
}

UnicodeFunctor *UnicodeSet::clone() const {
    return new UnicodeSet(*this);
}

UnicodeFunctor *UnicodeSet::cloneAsThawed() const {
    UnicodeSet *copy = new UnicodeSet();
    if (copy == nullptr) {
        return nullptr;
    }
    if (!copy->isBogus()) {
        if (isBogus()) {
            copy->setToBogus();
        } else {
            // Passing true skips the accelerators and the frozen flag, so the copy can be edited
            // even when this set is frozen.
            copy->copyFrom(*this, true);
        }
    }
    return copy;
}

UnicodeSet *U_EXPORT2 UnicodeSet::createFrom(const UnicodeString &s) {
    UnicodeSet *set = new UnicodeSet();
    if (set != nullptr) {
        set->add(s);
    }
    return set;
}

UnicodeSet *U_EXPORT2 UnicodeSet::createFromAll(const UnicodeString &s) {
    UnicodeSet *set = new UnicodeSet();
    if (set != nullptr) {
        set->addAll(s);
    }
    return set;
}

// The order matters: clear() takes the bogus mark off a set whose storage exists, so a mark set
// before the call would be lost.
void UnicodeSet::setToBogus() {
    clear();
    fFlags |= kIsBogus;
}

// Drops the scratch buffer, trims a list with much spare room, then builds the accelerator. The
// list is resized first because BMPSet is handed its address. The flag is set last, since
// setToBogus() relies on clear(), which does nothing on a frozen set.
UnicodeFunctor *UnicodeSet::freeze() {
    if (isFrozen() || isBogus()) {
        return this;
    }
    uprv_free(buffer);
    buffer = nullptr;
    bufferCapacity = 0;
    if (capacity > len + GROW_EXTRA) {
        UChar32 *shrunk = static_cast<UChar32 *>(uprv_realloc(list, sizeof(UChar32) * len));
        if (shrunk == nullptr) {
            setToBogus();
            return this;
        }
        list = shrunk;
        capacity = len;
    }
    if (stringCount() > 0) {
        stringSpan = new SetStringSpan(*this, *strings);
        if (stringSpan != nullptr && !stringSpan->needsStringSpanUTF16()) {
            // No string can change a span (or its tables could not be allocated).
            delete stringSpan;
            stringSpan = nullptr;
        }
    }
    // Reached with no stringSpan when the set has no strings, when they cannot change a span, or
    // when the object could not be allocated. A set that ends up frozen here thus has exactly one
    // of the two accelerators.
    if (stringSpan == nullptr) {
        bmpSet = new BMPSet(list, len);
        if (bmpSet == nullptr) {
            setToBogus();
            return this;
        }
    }
    fFlags |= kIsFrozen;
    return this;
}

// --- storage ---------------------------------------------------------------

UBool UnicodeSet::ensureCapacity(int32_t newLen) {
    if (newLen <= capacity) {
        return true;
    }
    int32_t newCapacity = grownCapacity(newLen, GROW_EXTRA);
    UChar32 *temp;
    // The shared constant list did not come from the allocator, so it cannot go to realloc; its
    // contents are copied into a new block instead.
    if (capacity == 0) {
        temp = static_cast<UChar32 *>(uprv_malloc(sizeof(UChar32) * newCapacity));
        if (temp != nullptr) {
            uprv_memcpy(temp, list, sizeof(UChar32) * len);
        }
    } else {
        temp = static_cast<UChar32 *>(uprv_realloc(list, sizeof(UChar32) * newCapacity));
    }
    // A failed realloc leaves the old block in list, so setToBogus() can still write the
    // terminator there. The contents are gone after that, and callers must stop on false.
    if (temp == nullptr) {
        setToBogus();
        return false;
    }
    list = temp;
    capacity = newCapacity;
    return true;
}

UBool UnicodeSet::ensureBufferCapacity(int32_t newLen) {
    if (buffer != nullptr && newLen <= bufferCapacity) {
        return true;
    }
    int32_t newCapacity = grownCapacity(newLen, GROW_EXTRA);
    // The old contents are scratch: no need to keep them.
    UChar32 *temp = static_cast<UChar32 *>(uprv_malloc(sizeof(UChar32) * newCapacity));
    if (temp == nullptr) {
        setToBogus();
        return false;
    }
    uprv_free(buffer);
    buffer = temp;
    bufferCapacity = newCapacity;
    return true;
}

// Makes the merged output the list without copying it; the old list becomes the scratch space of
// the next merge. Each capacity must travel with its pointer, as it decides both growth and
// freeing.
void UnicodeSet::swapBuffers() {
    UChar32 *temp = list;
    list = buffer;
    buffer = temp;
    int32_t c = capacity;
    capacity = bufferCapacity;
    bufferCapacity = c;
    if (bufferCapacity == 0) {
        buffer = nullptr;  // the shared empty list is never a buffer
    }
}

// Edits call this because a kept pattern would no longer describe the changed set.
void UnicodeSet::releasePattern() {
    if (pat != nullptr) {
        uprv_free(pat);
        pat = nullptr;
        patLen = 0;
    }
}

int32_t UnicodeSet::stringCount() const {
    // strings is null when the vector could not be allocated; counting it as empty keeps loops
    // over the strings from touching it.
    return strings == nullptr ? 0 : strings->size();
}

// --- queries -----------------------------------------------------------------

int32_t UnicodeSet::findCodePoint(UChar32 c) const {
    // Returns the smallest i with c < list[i], so an odd i means that c is in the set. In {0x41,
    // 0x5b, 0x110000}, 0x40 gives 0, 0x41 gives 1 and 0x5b gives 2. c must be below 0x110000, or
    // no such i exists.
    if (c < list[0]) {
        return 0;
    }
    if (len >= 2 && c >= list[len - 2]) {
        return len - 1;
    }
    // The search keeps list[lo] <= c < list[hi], which the two tests above establish, and ends
    // when lo and hi are neighbours.
    int32_t lo = 0;
    int32_t hi = len - 1;
    for (;;) {
        int32_t i = (lo + hi) >> 1;
        if (i == lo) {
            return hi;
        }
        if (c < list[i]) {
            hi = i;
        } else {
            lo = i;
        }
    }
}

UBool UnicodeSet::contains(UChar32 c) const {
    if (bmpSet != nullptr) {
        return bmpSet->contains(c);
    }
    if (stringSpan != nullptr) {
        return stringSpan->contains(c);
    }
    // The cast turns a negative c into a large value, so one comparison rejects both sides.
    // findCodePoint() relies on this check.
    if ((uint32_t)c > 0x10ffff) {
        return false;
    }
    return (UBool)(findCodePoint(c) & 1);
}

UBool UnicodeSet::contains(UChar32 start, UChar32 end) const {
    if ((uint32_t)start > 0x10ffff || (uint32_t)end > 0x10ffff) {
        return false;
    }
    // Ranges in the list do not touch one another, so start..end is contained only if a single
    // range holds it: i is then the index of that range's limit, and end must lie below it.
    int32_t i = findCodePoint(start);
    return (UBool)((i & 1) != 0 && end < list[i]);
}

// The counterpart of the range query above: start must lie in a gap, where i is even, and end must
// come before the next range starts. Arguments out of range are pinned here, where contains()
// answers false.
UBool UnicodeSet::containsNone(UChar32 start, UChar32 end) const {
    start = pin(start);
    end = pin(end);
    int32_t i = findCodePoint(start);
    return (UBool)((i & 1) == 0 && end < list[i]);
}

// Each range of c must fit inside one range of this set, and each string of c must be among the
// strings here. An empty c is contained in any set.
UBool UnicodeSet::containsAll(const UnicodeSet &c) const {
    int32_t n = c.getRangeCount();
    for (int32_t i = 0; i < n; ++i) {
        if (!contains(c.getRangeStart(i), c.getRangeEnd(i))) {
            return false;
        }
    }
    for (int32_t i = 0; i < c.stringCount(); ++i) {
        UBool found;
        findString(*c.getString(i), found);
        if (!found) {
            return false;
        }
    }
    return true;
}

UBool UnicodeSet::containsNone(const UnicodeSet &c) const {
    int32_t n = c.getRangeCount();
    for (int32_t i = 0; i < n; ++i) {
        if (!containsNone(c.getRangeStart(i), c.getRangeEnd(i))) {
            return false;
        }
    }
    for (int32_t i = 0; i < c.stringCount(); ++i) {
        UBool found;
        findString(*c.getString(i), found);
        if (found) {
            return false;
        }
    }
    return true;
}

int32_t UnicodeSet::size() const {
    int32_t n = 0;
    int32_t count = getRangeCount();
    for (int32_t i = 0; i < count; ++i) {
        // For a set that reaches U+10FFFF the last limit read is the terminator, which is one past
        // the last code point and so gives the right count.
        n += list[2 * i + 1] - list[2 * i];
    }
    return n + stringCount();
}

UBool UnicodeSet::isEmpty() const {
    return (UBool)(len == 1 && stringCount() == 0);
}

// Gives the position of c among the code points in ascending order, with n counting those in the
// ranges passed. In a set of 0-9 and A-Z, C has index 10 + 2 = 12. The loop needs no length test:
// c is below the terminator, so one of the two comparisons returns there at the latest.
int32_t UnicodeSet::indexOf(UChar32 c) const {
    if ((uint32_t)c > 0x10ffff) {
        return -1;
    }
    int32_t i = 0;
    int32_t n = 0;
    for (;;) {
        UChar32 start = list[i++];
        if (c < start) {
            return -1;
        }
        UChar32 limit = list[i++];
        if (c < limit) {
            return n + c - start;
        }
        n += limit - start;
    }
}

// The inverse of indexOf(): with 0-9 and A-Z, index 12 passes the ten digits and leaves 2, which
// gives C. evenLen leaves out a terminator that is not a limit. Strings have no index, so an index
// past the code points gives -1.
UChar32 UnicodeSet::charAt(int32_t index) const {
    if (index >= 0) {
        int32_t evenLen = len & ~1;
        for (int32_t i = 0; i < evenLen;) {
            UChar32 start = list[i++];
            int32_t count = list[i++] - start;
            if (index < count) {
                return (UChar32)(start + index);
            }
            index -= count;
        }
    }
    return -1;
}

int32_t UnicodeSet::getRangeCount() const {
    // An odd len has an unpaired terminator that the division drops; an even len uses it as the
    // last limit. Lists of 2 and of 3 entries both hold one range.
    return len / 2;
}

UChar32 UnicodeSet::getRangeStart(int32_t index) const {
    return list[index * 2];
}

UChar32 UnicodeSet::getRangeEnd(int32_t index) const {
    return list[index * 2 + 1] - 1;
}

// Only the code points are hashed, so sets that differ just in their strings get the same value
// and operator== has to tell them apart. The arithmetic is unsigned so that it may wrap.
int32_t UnicodeSet::hashCode() const {
    uint32_t h = (uint32_t)len;
    for (int32_t i = 0; i < len; ++i) {
        h = h * 1000003u + (uint32_t)list[i];
    }
    return (int32_t)h;
}

// Comparing entry by entry is enough because equal sets have the same canonical list and the
// strings are kept sorted. The pattern and the frozen state do not count.
UBool UnicodeSet::operator==(const UnicodeSet &o) const {
    if (len != o.len) {
        return false;
    }
    for (int32_t i = 0; i < len; ++i) {
        if (list[i] != o.list[i]) {
            return false;
        }
    }
    int32_t n = stringCount();
    if (n != o.stringCount()) {
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (*getString(i) != *o.getString(i)) {
            return false;
        }
    }
    return true;
}

// --- code point edits ----------------------------------------------------------

UnicodeSet &UnicodeSet::set(UChar32 start, UChar32 end) {
    clear();
    complement(start, end);
    return *this;
}

UnicodeSet &UnicodeSet::add(UChar32 c) {
    c = pin(c);
    int32_t i = findCodePoint(c);
    if ((i & 1) != 0 || isFrozen() || isBogus()) {
        return *this;
    }
    // c lies in the gap before list[i] and may touch either neighbour. Adding 0x44 to {0x41, 0x44,
    // 0x45, 0x50, 0x110000} gives i = 2; it touches both, so the two inner boundaries go and
    // {0x41, 0x50, 0x110000} remains.
    if (c == list[i] - 1) {
        // c touches the start of the next range.
        list[i] = c;
        if (c == 0x10ffff) {
            // The old terminator became a range start: append a new one.
            if (!ensureCapacity(len + 1)) {
                return *this;
            }
            list[len++] = kHigh;
        }
        // len already counts a terminator appended above, so the move takes it along: {0x41,
        // 0x10ffff, 0x110000} with 0x10ffff added ends as {0x41, 0x110000}.
        if (i > 0 && c == list[i - 1]) {
            // c also closes the gap to the previous range.
            uprv_memmove(list + i - 1, list + i + 1, sizeof(UChar32) * (len - i - 1));
            len -= 2;
        }
    } else if (i > 0 && c == list[i - 1]) {
        // c touches the end of the previous range.
        list[i - 1]++;
    } else {
        // c touches neither neighbour here, so c + 1 is still below list[i] and the new pair keeps
        // the list strictly ascending.
        if (!ensureCapacity(len + 2)) {
            return *this;
        }
        uprv_memmove(list + i + 2, list + i, sizeof(UChar32) * (len - i));
        list[i] = c;
        list[i + 1] = c + 1;
        len += 2;
    }
    releasePattern();
    return *this;
}

// Walks both lists in ascending order, flipping inA or inB at each boundary, and writes to buffer,
// so other may even be this set's own list. other must be ascending and end with kHigh. The union
// of {0x41, 0x5b, 0x110000} and {0x50, 0x61, 0x110000} changes only at 0x41 and 0x61, as 0x50 and
// 0x5b leave the result true. The strings are not touched.
void UnicodeSet::merge(const UChar32 *other, int32_t otherLen, int32_t op) {
    if (isFrozen() || isBogus()) {
        return;
    }
    // Each turn of the loop passes at least one input boundary and writes at most one, so the two
    // lengths together bound the output.
    if (!ensureBufferCapacity(len + otherLen)) {
        return;
    }
    int32_t i = 0;
    int32_t j = 0;
    int32_t k = 0;
    bool inA = false;
    bool inB = false;
    bool out = false;
    for (;;) {
        UChar32 a = list[i];
        UChar32 b = other[j];
        UChar32 v = a < b ? a : b;
        // The smaller value is the terminator only when both lists are at their end, so neither
        // index runs past its list. If out is still true, the terminator written below is the
        // limit of the last range.
        if (v >= kHigh) {
            break;
        }
        if (a == v) {
            inA = !inA;
            ++i;
        }
        if (b == v) {
            inB = !inB;
            ++j;
        }
        // A boundary is written only where the result changes: the output is canonical.
        bool now = applyOp(op, inA, inB);
        if (now != out) {
            buffer[k++] = v;
            out = now;
        }
    }
    buffer[k++] = kHigh;
    len = k;
    swapBuffers();
    releasePattern();
}

// Adds start..limit-1 in place where it meets no more than the two ranges
// around one gap of the list (or lies inside one range), as a set built in
// order always does: a few boundaries move instead of a merge through the
// whole list. The list comes out as the merge would write it. Returns false
// where the range spans a range of the set, for the merge to do.
inline bool UnicodeSet::addWithinGap(UChar32 start, UChar32 limit) {
    // Returning true tells add() that nothing is left for the merge to do.
    if (isFrozen() || isBogus()) {
        return true;
    }
    int32_t i = findCodePoint(start);
    // For an even i the range would run into the next range; for an odd i it would leave the range
    // it starts in. Both may meet further ranges, so the list is left unchanged for the merge.
    if (limit > list[i]) {
        return false;
    }
    if ((i & 1) != 0) {
        // Inside the range list[i-1]..list[i]-1 already; the kept pattern goes
        // all the same, as after any merge.
        releasePattern();
        return true;
    }
    // start..limit-1 lies in the gap before list[i].
    bool joinsPrevious = i > 0 && list[i - 1] == start;
    // With {0x30, 0x3a, 0x41, 0x5b, 0x110000}, adding 0x3a..0x40 gives i = 2 and limit 0x41. Both
    // tests hold, and closing the gap leaves {0x30, 0x5b, 0x110000}.
    bool joinsNext = limit == list[i];
    if (joinsNext && list[i] == kHigh) {
        // The range runs to the end: the terminator becomes its limit too.
        if (joinsPrevious) {
            list[i - 1] = kHigh;  // the previous range runs to the end
            // i is the last index here, so dropping one entry leaves list[i - 1] as the new
            // terminator: {0x41, 0x5b, 0x110000} becomes {0x41, 0x110000}.
            len -= 1;
        } else {
            if (!ensureCapacity(len + 1)) {
                return true;  // now bogus
            }
            list[i] = start;
            list[len++] = kHigh;
        }
    } else if (joinsNext) {
        if (joinsPrevious) {
            // The range closes the gap: the two ranges around it become one.
            uprv_memmove(list + i - 1, list + i + 1, sizeof(UChar32) * (len - i - 1));
            len -= 2;
        } else {
            list[i] = start;
        }
    } else if (joinsPrevious) {
        list[i - 1] = limit;
    } else {
        if (!ensureCapacity(len + 2)) {
            return true;  // now bogus
        }
        uprv_memmove(list + i + 2, list + i, sizeof(UChar32) * (len - i));
        list[i] = start;
        list[i + 1] = limit;
        len += 2;
    }
    releasePattern();
    return true;
}

UnicodeSet &UnicodeSet::add(UChar32 start, UChar32 end) {
    start = pin(start);
    end = pin(end);
    if (start < end) {
        if (!addWithinGap(start, end + 1)) {
            UChar32 range[3] = {start, end + 1, kHigh};
            // When end is 0x10ffff, end + 1 already is the terminator, and counting the third
            // entry would end the list twice. The other range edits pass 2 or 3 for the same
            // reason.
            merge(range, end + 1 == kHigh ? 2 : 3, MERGE_UNION);
        }
    } else if (start == end) {
        add(start);
    }
    return *this;
}

UnicodeSet &UnicodeSet::retain(UChar32 start, UChar32 end) {
    start = pin(start);
    end = pin(end);
    if (start <= end) {
        UChar32 range[3] = {start, end + 1, kHigh};
        merge(range, end + 1 == kHigh ? 2 : 3, MERGE_INTERSECTION);
    } else {
        // An empty range retains nothing. Unlike the merge, which keeps the strings, clear()
        // removes them as well.
        clear();
    }
    return *this;
}

UnicodeSet &UnicodeSet::retain(UChar32 c) {
    return retain(c, c);
}

UnicodeSet &UnicodeSet::remove(UChar32 start, UChar32 end) {
    start = pin(start);
    end = pin(end);
    if (start <= end) {
        UChar32 range[3] = {start, end + 1, kHigh};
        merge(range, end + 1 == kHigh ? 2 : 3, MERGE_DIFFERENCE);
    }
    return *this;
}

UnicodeSet &UnicodeSet::remove(UChar32 c) {
    return remove(c, c);
}

UnicodeSet &UnicodeSet::complement(UChar32 start, UChar32 end) {
    if (isFrozen() || isBogus()) {
        return *this;
    }
    start = pin(start);
    end = pin(end);
    if (start <= end) {
        UChar32 range[3] = {start, end + 1, kHigh};
        merge(range, end + 1 == kHigh ? 2 : 3, MERGE_XOR);
    }
    return *this;
}

UnicodeSet &UnicodeSet::complement(UChar32 c) {
    return complement(c, c);
}

UnicodeSet &UnicodeSet::complement() {
    if (isFrozen() || isBogus()) {
        return *this;
    }
    // Adding or removing a boundary at 0 swaps all ranges with all gaps: {0x41, 0x5b, 0x110000}
    // becomes {0, 0x41, 0x5b, 0x110000}, and a second call restores it. The empty list becomes {0,
    // 0x110000}. Strings stay as they are.
    if (list[0] == 0) {
        uprv_memmove(list, list + 1, sizeof(UChar32) * (len - 1));
        --len;
    } else {
        if (!ensureCapacity(len + 1)) {
            return *this;
        }
        uprv_memmove(list + 1, list, sizeof(UChar32) * len);
        list[0] = 0;
        ++len;
    }
    releasePattern();
    return *this;
}

UnicodeSet &UnicodeSet::clear() {
    if (isFrozen()) {
        return *this;
    }
    // With capacity 0 the list is the shared constant, which already holds the terminator and must
    // not be written.
    if (capacity > 0) {
        list[0] = kHigh;
    }
    len = 1;
    releasePattern();
    if (strings != nullptr) {
        strings->removeAllElements();
    }
    // The set is usable again only if it has a list of its own and a string vector; otherwise the
    // bogus mark stays.
    if (capacity > 0 && strings != nullptr) {
        fFlags &= ~kIsBogus;
    }
    return *this;
}

UnicodeSet &UnicodeSet::compact() {
    if (isFrozen() || isBogus()) {
        return *this;
    }
    uprv_free(buffer);
    buffer = nullptr;
    bufferCapacity = 0;
    if (capacity > len) {
        UChar32 *shrunk = static_cast<UChar32 *>(uprv_realloc(list, sizeof(UChar32) * len));
        if (shrunk != nullptr) {  // keeping the larger list on failure is harmless
            list = shrunk;
            capacity = len;
        }
    }
    return *this;
}

// --- set algebra -------------------------------------------------------------------

UnicodeSet &UnicodeSet::addAll(const UnicodeSet &c) {
    if (c.isBogus()) {
        return *this;
    }
    // A list of length 1 holds only the terminator, so the merge would change nothing.
    if (c.len > 1) {
        merge(c.list, c.len, MERGE_UNION);
    }
    // The state is tested before each string, because the merge may have made this set bogus and a
    // frozen set must not change.
    for (int32_t i = 0; i < c.stringCount() && !isFrozen() && !isBogus(); ++i) {
        add(*c.getString(i));
    }
    return *this;
}

UnicodeSet &UnicodeSet::retainAll(const UnicodeSet &c) {
    if (isFrozen() || isBogus()) {
        return *this;
    }
    merge(c.list, c.len, MERGE_INTERSECTION);
    // Runs from the end because a removal shifts the later strings down. If the merge failed, the
    // set is bogus and has no strings left to visit.
    for (int32_t i = stringCount() - 1; i >= 0; --i) {
        UBool found;
        c.findString(*getString(i), found);
        if (!found) {
            strings->removeElementAt(i);
            releasePattern();
        }
    }
    return *this;
}

UnicodeSet &UnicodeSet::removeAll(const UnicodeSet &c) {
    if (isFrozen() || isBogus()) {
        return *this;
    }
    merge(c.list, c.len, MERGE_DIFFERENCE);
    for (int32_t i = 0; i < c.stringCount(); ++i) {
        remove(*c.getString(i));
    }
    return *this;
}

UnicodeSet &UnicodeSet::complementAll(const UnicodeSet &c) {
    if (isFrozen() || isBogus()) {
        return *this;
    }
    merge(c.list, c.len, MERGE_XOR);
    for (int32_t i = 0; i < c.stringCount() && !isBogus(); ++i) {
        complement(*c.getString(i));
    }
    return *this;
}

// --- serialization -------------------------------------------------------------------

int32_t UnicodeSet::serialize(uint16_t *dest, int32_t destCapacity, UErrorCode &ec) const {
    // Writes a length unit, then a count of BMP boundaries if there are larger ones, then the
    // boundaries. On overflow the required number of units is still returned, so a call with
    // capacity 0 gives the size to allocate.
    if (U_FAILURE(ec)) {
        return 0;
    }
    if (destCapacity < 0 || (destCapacity > 0 && dest == nullptr)) {
        ec = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (len == 1) {
        if (destCapacity > 0) {
            *dest = 0;
        } else {
            ec = U_BUFFER_OVERFLOW_ERROR;
        }
        return 1;
    }
    // An odd number of boundaries then tells that the last range runs to U+10FFFF.
    int32_t n = len - 1;  // the terminator is not written
    int32_t bmpLength;
    // bmpLength counts the boundaries that fit in one unit. The first two tests settle lists that
    // lie wholly on one side; otherwise the ascending order lets the loop stop at the first larger
    // boundary.
    if (list[n - 1] <= 0xffff) {
        bmpLength = n;
    } else if (list[0] >= 0x10000) {
        bmpLength = 0;
    } else {
        for (bmpLength = 0; bmpLength < n && list[bmpLength] <= 0xffff; ++bmpLength) {
        }
    }
    int32_t length = bmpLength + 2 * (n - bmpLength);
    // The top bit of the first unit flags the extra count, which leaves 15 bits for the length.
    if (length > 0x7fff) {
        ec = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    // For {0x41, 0x5b, 0x10000, 0x10400, 0x110000}, n is 4, bmpLength 2 and length 2 + 2 * 2 = 6,
    // so 8 units are needed: 0x8006, 2, 0x41, 0x5b, 1, 0, 1, 0x400.
    int32_t destLength = length + 1 + (length > bmpLength ? 1 : 0);
    if (destLength > destCapacity) {
        ec = U_BUFFER_OVERFLOW_ERROR;
        return destLength;
    }
    *dest = (uint16_t)length;
    if (length > bmpLength) {
        *dest |= 0x8000;
        *++dest = (uint16_t)bmpLength;
    }
    ++dest;
    for (int32_t i = 0; i < bmpLength; ++i) {
        *dest++ = (uint16_t)list[i];
    }
    for (int32_t i = bmpLength; i < n; ++i) {
        *dest++ = (uint16_t)(list[i] >> 16);
        *dest++ = (uint16_t)list[i];
    }
    return destLength;
}

// --- matching ----------------------------------------------------------------------

UMatchDegree UnicodeSet::matches(const Replaceable &text, int32_t &offset, int32_t limit,
                                 UBool incremental) {
    // Strings are tried before single code points, and offset moves only on a full match. A limit
    // below offset means matching backward, with offset on the first unit to read.
    if (offset == limit) {
        // The anchor U+FFFF matches at the end of the text.
        if (contains((UChar32)0xffff)) {
            return incremental ? U_PARTIAL_MATCH : U_MATCH;
        }
        return U_MISMATCH;
    }
    if (stringCount() > 0) {
        UBool forward = offset < limit;
        UChar firstChar = text.charAt(offset);
        int32_t highWaterLength = 0;
        for (int32_t i = 0; i < stringCount(); ++i) {
            const UnicodeString &trial = *getString(i);
            UChar c = trial.charAt(forward ? 0 : trial.length() - 1);
            if (forward && c > firstChar) {
                break;  // sorted: no later string can start with firstChar
            }
            if (c != firstChar) {
                continue;
            }
            // Match the rest of trial from offset toward limit.
            int32_t room = forward ? limit - offset : offset - limit;
            int32_t maxLen = room < trial.length() ? room : trial.length();
            int32_t matchLen = maxLen;
            // Starts at 1 because the first unit was compared above. Backward, the text and trial
            // are both read from their ends toward their starts.
            for (int32_t k = 1; k < maxLen; ++k) {
                UChar t = forward ? text.charAt(offset + k) : text.charAt(offset - k);
                UChar u = forward ? trial.charAt(k) : trial.charAt(trial.length() - 1 - k);
                if (t != u) {
                    matchLen = 0;
                    break;
                }
            }
            // All text up to limit agrees with trial, so more text could still change the outcome.
            // With "ab" before limit and "abc" in the set, room and matchLen are both 2. A string
            // "ab" is reported as partial too, since a longer one might follow.
            if (incremental && matchLen > 0 && matchLen == room) {
                return U_PARTIAL_MATCH;
            }
            if (matchLen > 0 && matchLen == trial.length()) {
                if (matchLen > highWaterLength) {
                    highWaterLength = matchLen;
                } else if (forward && matchLen < highWaterLength) {
                    break;  // later strings with this start are not longer
                }
            }
        }
        if (highWaterLength != 0) {
            offset += forward ? highWaterLength : -highWaterLength;
            return U_MATCH;
        }
    }
    // No string matched in full, so the single code point at offset decides.
    return UnicodeFilter::matches(text, offset, limit, incremental);
}

UBool UnicodeSet::matchesIndexValue(uint8_t v) const {
    for (int32_t i = 0; i < getRangeCount(); ++i) {
        UChar32 low = getRangeStart(i);
        UChar32 high = getRangeEnd(i);
        // Inside one block of 256 the low bytes ascend with the code points, so v is compared with
        // both ends: 0x141..0x15a accepts 0x41 to 0x5a.
        if ((low & ~0xff) == (high & ~0xff)) {
            if ((low & 0xff) <= v && v <= (high & 0xff)) {
                return true;
            }
        } else if ((low & 0xff) <= v || v <= (high & 0xff)) {
            return true;
        }
    }
    for (int32_t i = 0; i < stringCount(); ++i) {
        // A string counts by the low byte of its first code point alone.
        if ((getString(i)->char32At(0) & 0xff) == v) {
            return true;
        }
    }
    return false;
}

void UnicodeSet::addMatchSetTo(UnicodeSet &toUnionTo) const {
    toUnionTo.addAll(*this);
}

U_NAMESPACE_END
