// UVector, the vector of pointer or integer tokens, and UStack on top of it.
#include "foundation/vector.h"

#include "foundation/memory.h"

namespace {

// Used by the constructors without a capacity argument, and by init in place of a requested
// capacity below 1.
const int32_t kDefaultCapacity = 8;

inline UHashTok pointerTok(void *p) {
    UHashTok t;
    t.pointer = p;
    return t;
}

// Integer tokens have all 8 bytes cleared, so that two of them are
// identical exactly when their integers are equal.
inline UHashTok integerTok(int32_t i) {
    UHashTok t;
    t.pointer = nullptr;
    t.integer = i;
    return t;
}

// Comparing the pointer member is enough for both kinds of token, because integerTok clears the
// whole pointer before it stores the integer.
inline bool sameToken(const UHashTok &a, const UHashTok &b) {
    return a.pointer == b.pointer;
}

}  // namespace

U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(UVector)

UVector::UVector(UErrorCode &status)
    : count(0), capacity(0), elements(nullptr), deleter(nullptr), comparer(nullptr) {
    init(kDefaultCapacity, status);
}

UVector::UVector(int32_t initialCapacity, UErrorCode &status)
    : count(0), capacity(0), elements(nullptr), deleter(nullptr), comparer(nullptr) {
    init(initialCapacity, status);
}

UVector::UVector(UObjectDeleter *d, UElementsAreEqual *c, UErrorCode &status)
    : count(0), capacity(0), elements(nullptr), deleter(d), comparer(c) {
    init(kDefaultCapacity, status);
}

UVector::UVector(UObjectDeleter *d, UElementsAreEqual *c, int32_t initialCapacity,
                 UErrorCode &status)
    : count(0), capacity(0), elements(nullptr), deleter(d), comparer(c) {
    init(initialCapacity, status);
}

// The constructors set every field before calling this, so after an incoming failure or a failed
// allocation the object is an empty vector with capacity 0 that can still be destroyed.
void UVector::init(int32_t initialCapacity, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    if (initialCapacity < 1) {
        initialCapacity = kDefaultCapacity;
    }
    elements = static_cast<UHashTok *>(uprv_malloc(sizeof(UHashTok) * (size_t)initialCapacity));
    if (elements == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    } else {
        capacity = initialCapacity;
    }
}

// The elements go first, because removeAllElements reads the array to hand each non-null pointer
// to the deleter.
UVector::~UVector() {
    removeAllElements();
    uprv_free(elements);
    elements = nullptr;
}

// Makes this vector as long as other and lets the assign callback fill each slot, so the callback
// decides whether an element is shared or cloned. This vector keeps its own deleter and comparer.
void UVector::assign(const UVector &other, UTokenAssigner *assign, UErrorCode &ec) {
    if (&other == this) {
        return;  // the deleter would free what is about to be copied
    }
    if (ensureCapacity(other.count, ec)) {
        // Shrinking deletes the surplus elements here, while growing fills the new slots with
        // null. The loop below can therefore test every slot: going from 2 elements to 3, it
        // deletes the old two and skips the third.
        setSize(other.count, ec);
        if (U_SUCCESS(ec)) {
            for (int32_t i = 0; i < other.count; ++i) {
                if (elements[i].pointer != nullptr && deleter != nullptr) {
                    deleter(elements[i].pointer);
                }
                assign(&elements[i], &other.elements[i]);
            }
        }
    }
}

UBool UVector::operator==(const UVector &other) const {
    if (count != other.count) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        // The comparer gets this vector's element first; equals passes the two the other way
        // round, which matters only to a comparer that is not symmetric. Without a comparer,
        // elements must be identical tokens.
        if (comparer != nullptr ? !comparer(elements[i], other.elements[i])
                                : !sameToken(elements[i], other.elements[i])) {
            return false;
        }
    }
    return true;
}

UBool UVector::equals(const UVector &other) const {
    if (count != other.count) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (comparer != nullptr ? !comparer(other.elements[i], elements[i])
                                : !sameToken(other.elements[i], elements[i])) {
            return false;
        }
    }
    return true;
}

// If the array cannot grow, nothing is stored and obj is not passed to the deleter, so it remains
// the caller's to release.
void UVector::addElement(void *obj, UErrorCode &status) {
    if (ensureCapacity(count + 1, status)) {
        elements[count++] = pointerTok(obj);
    }
}

void UVector::addElement(int32_t elem, UErrorCode &status) {
    if (ensureCapacity(count + 1, status)) {
        elements[count++] = integerTok(elem);
    }
}

// An index outside 0..count-1 changes nothing, and the new token is not deleted either. This
// replaces existing elements only; it does not append.
void UVector::setToken(UHashTok tok, int32_t index) {
    if (0 <= index && index < count) {
        // Storing the element already there must not delete it.
        if (elements[index].pointer != nullptr && deleter != nullptr &&
            elements[index].pointer != tok.pointer) {
            deleter(elements[index].pointer);
        }
        elements[index] = tok;
    }
}

void UVector::setElementAt(void *obj, int32_t index) {
    setToken(pointerTok(obj), index);
}

void UVector::setElementAt(int32_t elem, int32_t index) {
    setToken(integerTok(elem), index);
}

// An index equal to count appends. A bad index is ignored without touching status, since the range
// is tested before any growth.
void UVector::insertToken(UHashTok tok, int32_t index, UErrorCode &status) {
    if (0 <= index && index <= count && ensureCapacity(count + 1, status)) {
        // Moves from the end downwards so that no element is overwritten before it has been
        // copied.
        for (int32_t i = count; i > index; --i) {
            elements[i] = elements[i - 1];
        }
        elements[index] = tok;
        ++count;
    }
}

void UVector::insertElementAt(void *obj, int32_t index, UErrorCode &status) {
    insertToken(pointerTok(obj), index, status);
}

void UVector::insertElementAt(int32_t elem, int32_t index, UErrorCode &status) {
    insertToken(integerTok(elem), index, status);
}

// A null result can mean a stored null as well as a bad index. Slots do not record which kind of
// token they hold, so the caller has to pick between this and elementAti.
void *UVector::elementAt(int32_t index) const {
    return (0 <= index && index < count) ? elements[index].pointer : nullptr;
}

int32_t UVector::elementAti(int32_t index) const {
    return (0 <= index && index < count) ? elements[index].integer : 0;
}

// Linear search for the first match at or after startIndex, or -1. A comparer overrides
// integerForm and always receives the key as its first argument.
int32_t UVector::indexOfToken(UHashTok key, int32_t startIndex, bool integerForm) const {
    if (startIndex < 0) {
        startIndex = 0;
    }
    for (int32_t i = startIndex; i < count; ++i) {
        bool match;
        if (comparer != nullptr) {
            match = comparer(key, elements[i]);
        } else if (integerForm) {
            match = key.integer == elements[i].integer;
        } else {
            match = key.pointer == elements[i].pointer;
        }
        if (match) {
            return i;
        }
    }
    return -1;
}

int32_t UVector::indexOf(void *obj, int32_t startIndex) const {
    return indexOfToken(pointerTok(obj), startIndex, false);
}

int32_t UVector::indexOf(int32_t obj, int32_t startIndex) const {
    return indexOfToken(integerTok(obj), startIndex, true);
}

// Searches with this vector's comparer. An empty other gives true, and one element here can match
// several duplicates in other.
UBool UVector::containsAll(const UVector &other) const {
    for (int32_t i = 0; i < other.count; ++i) {
        if (indexOfToken(other.elements[i], 0, false) < 0) {
            return false;
        }
    }
    return true;
}

UBool UVector::containsNone(const UVector &other) const {
    for (int32_t i = 0; i < other.count; ++i) {
        if (indexOfToken(other.elements[i], 0, false) >= 0) {
            return false;
        }
    }
    return true;
}

// Each element of other removes at most the first match found at that moment: removing {A} from
// {A, B, A} leaves {B, A}.
UBool UVector::removeAll(const UVector &other) {
    UBool changed = false;
    for (int32_t i = 0; i < other.count; ++i) {
        int32_t j = indexOfToken(other.elements[i], 0, false);
        if (j >= 0) {
            removeElementAt(j);
            changed = true;
        }
    }
    return changed;
}

UBool UVector::retainAll(const UVector &other) {
    UBool changed = false;
    // Runs backwards because a removal shifts down only later elements, which have already been
    // checked. The lookup uses other's comparer, not this vector's.
    for (int32_t j = count - 1; j >= 0; --j) {
        if (other.indexOfToken(elements[j], 0, false) < 0) {
            removeElementAt(j);
            changed = true;
        }
    }
    return changed;
}

// The element is out of the array before the deleter runs on it.
void UVector::removeElementAt(int32_t index) {
    void *e = orphanElementAt(index);
    if (e != nullptr && deleter != nullptr) {
        deleter(e);
    }
}

UBool UVector::removeElement(void *obj) {
    int32_t i = indexOf(obj);
    if (i >= 0) {
        removeElementAt(i);
        return true;
    }
    return false;
}

// The array and its capacity are kept for reuse.
void UVector::removeAllElements() {
    if (deleter != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            if (elements[i].pointer != nullptr) {
                deleter(elements[i].pointer);
            }
        }
    }
    count = 0;
}

// Closes the gap, keeping the order of the rest, and never calls the deleter: ownership of the
// returned pointer passes to the caller.
void *UVector::orphanElementAt(int32_t index) {
    void *e = nullptr;
    if (0 <= index && index < count) {
        e = elements[index].pointer;
        for (int32_t i = index; i < count - 1; ++i) {
            elements[i] = elements[i + 1];
        }
        --count;
    }
    return e;
}

// Writes status only when the allocation fails, and then the old array and capacity stay in place.
UBool UVector::ensureCapacity(int32_t minimumCapacity, UErrorCode &status) {
    if (capacity >= minimumCapacity) {
        return true;
    }
    // Doubling keeps repeated appends cheap, and 64-bit arithmetic keeps it from overflowing. From
    // capacity 8, a need for 9 gives 16 and a need for 20 gives 20; from capacity 0 the result is
    // the minimum itself.
    int64_t newCapacity = (int64_t)capacity * 2;
    if (newCapacity < minimumCapacity) {
        newCapacity = minimumCapacity;
    }
    if (newCapacity > INT32_MAX) {
        newCapacity = INT32_MAX;
    }
    UHashTok *newElems =
        static_cast<UHashTok *>(uprv_realloc(elements, sizeof(UHashTok) * (size_t)newCapacity));
    if (newElems == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return false;
    }
    elements = newElems;
    capacity = (int32_t)newCapacity;
    return true;
}

// A negative size is ignored, and a failed growth leaves the vector as it was.
void UVector::setSize(int32_t newSize, UErrorCode &status) {
    if (newSize < 0) {
        return;
    }
    if (newSize > count) {
        if (!ensureCapacity(newSize, status)) {
            return;
        }
        for (int32_t i = count; i < newSize; ++i) {
            elements[i] = pointerTok(nullptr);
        }
    } else {
        // Remove from the end so that each removal moves nothing.
        for (int32_t i = count - 1; i >= newSize; --i) {
            removeElementAt(i);
        }
    }
    // After shrinking, the removals have already brought count to this value; after growing, this
    // is what makes the new null slots part of the vector.
    count = newSize;
}

// The caller provides room for at least count pointers. They are copied without a change of
// ownership.
void **UVector::toArray(void **result) const {
    for (int32_t i = 0; i < count; ++i) {
        result[i] = elements[i].pointer;
    }
    return result;
}

// Affects later removals and replacements only; the current elements are left alone.
UObjectDeleter *UVector::setDeleter(UObjectDeleter *d) {
    UObjectDeleter *old = deleter;
    deleter = d;
    return old;
}

UElementsAreEqual *UVector::setComparer(UElementsAreEqual *d) {
    UElementsAreEqual *old = comparer;
    comparer = d;
    return old;
}

// The elements must already be in the order of compare. Inserting 20 into {10, 20, 20, 30} probes
// index 2 (equal, min becomes 3), then index 3 (greater, max becomes 3), and stores at 3.
void UVector::sortedInsertToken(UHashTok tok, UElementComparator *compare, UErrorCode &ec) {
    // Binary search for the first element that ranks above tok, so that an
    // element equal to existing ones goes after them.
    int32_t min = 0, max = count;
    while (min != max) {
        int32_t probe = min + (max - min) / 2;  // (min + max) / 2 without overflow
        if (compare(elements[probe], tok) > 0) {
            max = probe;
        } else {
            min = probe + 1;
        }
    }
    // Growth comes before any shifting, so a failure leaves the elements untouched.
    if (!ensureCapacity(count + 1, ec)) {
        return;
    }
    for (int32_t i = count; i > min; --i) {
        elements[i] = elements[i - 1];
    }
    elements[min] = tok;
    ++count;
}

void UVector::sortedInsert(void *obj, UElementComparator *compare, UErrorCode &ec) {
    sortedInsertToken(pointerTok(obj), compare, ec);
}

void UVector::sortedInsert(int32_t obj, UElementComparator *compare, UErrorCode &ec) {
    sortedInsertToken(integerTok(obj), compare, ec);
}

ZYL_DEFINE_CLASS_ID(UStack)

UStack::UStack(UErrorCode &status) : UVector(status) {}

UStack::UStack(int32_t initialCapacity, UErrorCode &status) : UVector(initialCapacity, status) {}

UStack::UStack(UObjectDeleter *d, UElementsAreEqual *c, UErrorCode &status)
    : UVector(d, c, status) {}

UStack::UStack(UObjectDeleter *d, UElementsAreEqual *c, int32_t initialCapacity, UErrorCode &status)
    : UVector(d, c, initialCapacity, status) {}

UStack::~UStack() {}

// The top is the last element, so removing it shifts nothing. The caller takes over the pointer;
// an empty stack gives null.
void *UStack::pop() {
    int32_t n = size() - 1;
    return n >= 0 ? orphanElementAt(n) : nullptr;
}

int32_t UStack::popi() {
    int32_t n = size() - 1;
    int32_t result = 0;
    if (n >= 0) {
        // Read before the removal, since elementAti accepts only indexes below count.
        result = elementAti(n);
        orphanElementAt(n);  // an integer is never passed to the deleter
    }
    return result;
}

// Gives the 1-based distance from the top, or -1 when absent: in a stack of 3, index 2 gives 1 and
// index 0 gives 3.
int32_t UStack::search(void *obj) const {
    int32_t i = indexOf(obj);
    return i >= 0 ? size() - i : i;
}

U_NAMESPACE_END
