// UVector32: a vector of 32-bit integers with an optional maximum capacity,
// also used as a stack of fixed-size frames.
#include "foundation/vector.h"

#include "foundation/memory.h"

namespace {

// Keeps a growable array of 32-bit integers where count is the number of live elements and
// capacity the number of allocated slots that may be used. Code that adds elements goes through
// ensureCapacity first, which hands real growth to expandCapacity, the place where the cap is
// checked and the block is reallocated. Lowering count never clears or frees anything, so popping
// and removing cannot fail. The stack calls reserveBlock and popFrame work on the same array and
// return pointers into it, which a later growth may leave dangling.
const int32_t kDefaultCapacity = 8;

}  // namespace

U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(UVector32)

UVector32::UVector32(UErrorCode &status)
    : count(0), capacity(0), maxCapacity(0), elements(nullptr) {
    // A status that has already failed leaves the object empty with no array: count and capacity
    // are 0, so reads answer 0 and searches find nothing.
    if (U_FAILURE(status)) {
        return;
    }
    elements = static_cast<int32_t *>(uprv_malloc(sizeof(int32_t) * kDefaultCapacity));
    if (elements == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    } else {
        capacity = kDefaultCapacity;
    }
}

UVector32::UVector32(int32_t initialCapacity, UErrorCode &status)
    : count(0), capacity(0), maxCapacity(0), elements(nullptr) {
    if (U_FAILURE(status)) {
        return;
    }
    if (initialCapacity < 1) {
        initialCapacity = kDefaultCapacity;
    }
    if (maxCapacity > 0 && maxCapacity < initialCapacity) {
        initialCapacity = maxCapacity;
    }
    elements = static_cast<int32_t *>(uprv_malloc(sizeof(int32_t) * (size_t)initialCapacity));
    if (elements == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    } else {
        capacity = initialCapacity;
    }
}

UVector32::~UVector32() {
    uprv_free(elements);
    elements = nullptr;
}

void UVector32::assign(const UVector32 &other, UErrorCode &ec) {
    // Getting the room first means that a failure reaches the caller through ec and leaves the old
    // contents intact. The setSize below then cannot fail, which matters because it reports
    // nothing.
    if (ensureCapacity(other.count, ec)) {
        setSize(other.count);
        for (int32_t i = 0; i < other.count; ++i) {
            elements[i] = other.elements[i];
        }
    }
}

UBool UVector32::operator==(const UVector32 &other) const {
    if (count != other.count) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (elements[i] != other.elements[i]) {
            return false;
        }
    }
    return true;
}

void UVector32::addElement(int32_t elem, UErrorCode &status) {
    if (ensureCapacity(count + 1, status)) {
        elements[count++] = elem;
    }
}

void UVector32::setElementAt(int32_t elem, int32_t index) {
    if (0 <= index && index < count) {
        elements[index] = elem;
    }
}

void UVector32::insertElementAt(int32_t elem, int32_t index, UErrorCode &status) {
    if (0 <= index && index <= count && ensureCapacity(count + 1, status)) {
        // Shifts from the end downwards so that each element is copied before its slot is
        // overwritten. An index equal to count moves nothing and appends.
        for (int32_t i = count; i > index; --i) {
            elements[i] = elements[i - 1];
        }
        elements[index] = elem;
        ++count;
    }
}

int32_t UVector32::elementAti(int32_t index) const {
    return (0 <= index && index < count) ? elements[index] : 0;
}

int32_t UVector32::indexOf(int32_t elem, int32_t startIndex) const {
    if (startIndex < 0) {
        startIndex = 0;
    }
    for (int32_t i = startIndex; i < count; ++i) {
        if (elements[i] == elem) {
            return i;
        }
    }
    return -1;
}

UBool UVector32::containsAll(const UVector32 &other) const {
    for (int32_t i = 0; i < other.count; ++i) {
        if (indexOf(other.elements[i]) < 0) {
            return false;
        }
    }
    return true;
}

UBool UVector32::containsNone(const UVector32 &other) const {
    for (int32_t i = 0; i < other.count; ++i) {
        if (indexOf(other.elements[i]) >= 0) {
            return false;
        }
    }
    return true;
}

// Each entry of other takes out at most one match, the first one found: {5, 5, 7} with other {5}
// becomes {5, 7}.
UBool UVector32::removeAll(const UVector32 &other) {
    UBool changed = false;
    for (int32_t i = 0; i < other.count; ++i) {
        int32_t j = indexOf(other.elements[i]);
        if (j >= 0) {
            removeElementAt(j);
            changed = true;
        }
    }
    return changed;
}

UBool UVector32::retainAll(const UVector32 &other) {
    UBool changed = false;
    // Walks backwards because removeElementAt pulls later elements down one slot; those have
    // already been checked, so none is skipped.
    for (int32_t j = count - 1; j >= 0; --j) {
        if (other.indexOf(elements[j]) < 0) {
            removeElementAt(j);
            changed = true;
        }
    }
    return changed;
}

void UVector32::removeElementAt(int32_t index) {
    if (0 <= index && index < count) {
        for (int32_t i = index; i < count - 1; ++i) {
            elements[i] = elements[i + 1];
        }
        --count;
    }
}

UBool UVector32::ensureCapacity(int32_t minimumCapacity, UErrorCode &status) {
    if (capacity >= minimumCapacity) {
        return true;
    }
    return expandCapacity(minimumCapacity, status);
}

UBool UVector32::expandCapacity(int32_t minimumCapacity, UErrorCode &status) {
    if (capacity >= minimumCapacity) {
        return true;
    }
    // Tested before any allocation, so a request above the cap fails with the array and count
    // unchanged.
    if (maxCapacity > 0 && maxCapacity < minimumCapacity) {
        status = U_BUFFER_OVERFLOW_ERROR;
        return false;
    }
    // Doubling keeps repeated appends cheap, and the 64-bit type keeps the doubling from
    // overflowing. From capacity 8, a request for 9 gives 16 and a request for 40 gives 40; with a
    // cap of 12, the request for 9 gives 12.
    int64_t newCap = (int64_t)capacity * 2;
    if (newCap < minimumCapacity) {
        newCap = minimumCapacity;
    }
    if (maxCapacity > 0 && newCap > maxCapacity) {
        newCap = maxCapacity;
    }
    if (newCap > INT32_MAX) {
        newCap = INT32_MAX;
    }
    // The result goes into a local first, so that on failure elements still points to the old
    // block, which the destructor has to free.
    int32_t *newElems =
        static_cast<int32_t *>(uprv_realloc(elements, sizeof(int32_t) * (size_t)newCap));
    if (newElems == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return false;
    }
    elements = newElems;
    capacity = (int32_t)newCap;
    return true;
}

void UVector32::setMaxCapacity(int32_t limit) {
    maxCapacity = limit < 0 ? 0 : limit;
    if (maxCapacity == 0 || maxCapacity >= capacity) {
        return;
    }
    // Shrink the array to the cap. Should the smaller block not be had, the
    // old (larger) one is kept; the cap is enforced either way.
    int32_t *newElems =
        static_cast<int32_t *>(uprv_realloc(elements, sizeof(int32_t) * (size_t)maxCapacity));
    if (newElems != nullptr) {
        elements = newElems;
    }
    // Lowered even if the larger block was kept, so that later additions meet the cap in
    // expandCapacity.
    capacity = maxCapacity;
    if (count > capacity) {
        count = capacity;
    }
}

void UVector32::setSize(int32_t newSize) {
    if (newSize < 0) {
        return;
    }
    if (newSize > count) {
        // The caller has no status to receive a failure, so growth that fails leaves the size as
        // it was. Slots gained by growing are zeroed because they may hold leftovers from popped
        // elements.
        UErrorCode ec = U_ZERO_ERROR;
        if (!ensureCapacity(newSize, ec)) {
            return;
        }
        for (int32_t i = count; i < newSize; ++i) {
            elements[i] = 0;
        }
    }
    count = newSize;
}

int32_t UVector32::popi() {
    int32_t result = 0;
    if (count > 0) {
        --count;
        result = elements[count];
    }
    return result;
}

int32_t *UVector32::reserveBlock(int32_t size, UErrorCode &status) {
    // The sum is done in 64 bits so that count + size below cannot overflow. This case sets an
    // illegal-argument error, unlike an exceeded cap, which expandCapacity reports as a buffer
    // overflow.
    if (size < 0 || (int64_t)count + size > INT32_MAX) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    if (!ensureCapacity(count + size, status)) {
        return nullptr;
    }
    // Taken after ensureCapacity, since growing may move the array. The block is not cleared, so
    // the caller must fill it before reading.
    int32_t *block = elements + count;
    count += size;
    return block;
}

int32_t *UVector32::popFrame(int32_t size) {
    if (size < 0) {
        size = 0;
    }
    // With 9 elements and frames of 3, count drops to 6 and the result points to element 3, the
    // start of the frame now on top.
    count -= size;
    if (count < 0) {
        count = 0;
    }
    // The frame below starts size elements down; a shorter stack than that
    // yields its first element rather than a pointer before the array.
    int32_t start = count - size;
    if (start < 0) {
        start = 0;
    }
    return elements + start;
}

void UVector32::sortedInsert(int32_t elem, UErrorCode &status) {
    // Binary search for the first element > elem, so that equal values keep
    // their insertion order.
    int32_t min = 0, max = count;
    // Everything before min is <= elem and everything from max on is > elem. Inserting 4 into {2,
    // 4, 4, 7} probes index 2, then 3, and ends at 3, after the equal values. This relies on the
    // array already being ascending.
    while (min != max) {
        int32_t probe = min + (max - min) / 2;
        if (elements[probe] > elem) {
            max = probe;
        } else {
            min = probe + 1;
        }
    }
    if (ensureCapacity(count + 1, status)) {
        for (int32_t i = count; i > min; --i) {
            elements[i] = elements[i - 1];
        }
        elements[min] = elem;
        ++count;
    }
}

U_NAMESPACE_END
