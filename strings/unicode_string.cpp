// UnicodeString: storage (stack buffer, shared heap blocks, aliases, the
// bogus state, open buffers), construction, assignment and editing.
//
// Every writer gets its private buffer through cloneArrayIfNeeded, which
// unshares a heap block whose reference count is above 1, copies an alias
// into owned storage, and grows the buffer. The count changes only through
// the atomic increment and decrement of the mutex module.

#include "zyl/unicode_string.h"

#include "foundation/hash.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"
#include "foundation/platform_utils.h"
#include "zyl/char_properties.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

U_NAMESPACE_BEGIN

namespace {

// Whether the units [p, p + n) overlap [array, array + capacity).
inline bool overlaps(const UChar *p, int32_t n, const UChar *array, int32_t capacity) {
    if (p == nullptr || array == nullptr || n <= 0 || capacity <= 0) {
        return false;
    }
    uintptr_t a = (uintptr_t)p, b = (uintptr_t)(p + n);
    uintptr_t s = (uintptr_t)array, e = (uintptr_t)(array + capacity);
    return a < e && s < b;
}

// Encodes c as one or two units; 0 for a value that is not a code point.
inline int32_t encode(UChar32 c, UChar buffer[2]) {
    if ((uint32_t)c > 0x10ffff) {
        return 0;
    }
    int32_t i = 0;
    U16_APPEND_UNSAFE(buffer, i, c);
    return i;
}

inline UBool isTrimmed(UChar32 c) {
    return (UBool)(c == 0x20 || u_isWhitespace(c));
}

UChar U_EXPORT2 charAtCallback(int32_t offset, void *context) {
    return (static_cast<const UnicodeString *>(context))->charAt(offset);
}

}  // namespace

ZYL_DEFINE_CLASS_ID(UnicodeString)

// ---- Small internal operations ----

UBool UnicodeString::isBufferWritable() const {
    return (UBool)(!(fFlags & (kOpenGetBuffer | kIsBogus | kBufferIsReadonly)) &&
                   (!(fFlags & kRefCounted) || refCount() == 1));
}

void UnicodeString::addRef() {
    umtx_atomic_inc(reinterpret_cast<int32_t *>(fUnion.fFields.fArray) - 1);
}

int32_t UnicodeString::removeRef() {
    return umtx_atomic_dec(reinterpret_cast<int32_t *>(fUnion.fFields.fArray) - 1);
}

// The count changes through the atomic increment and decrement, so it is
// read atomically too (the global mutex orders nothing against them).
int32_t UnicodeString::refCount() const {
    return __atomic_load_n(reinterpret_cast<int32_t *>(fUnion.fFields.fArray) - 1,
                           __ATOMIC_ACQUIRE);
}

void UnicodeString::releaseArray() {
    if ((fFlags & kRefCounted) && removeRef() == 0) {
        uprv_free(reinterpret_cast<int32_t *>(fUnion.fFields.fArray) - 1);
    }
}

UBool UnicodeString::allocate(int32_t capacity) {
    if (capacity <= US_STACKBUF_SIZE) {
        fFlags = kShortString;
        return true;
    }
    // The count, then the units, in a block of a multiple of 16 bytes.
    size_t numBytes = ((size_t)capacity * 2 + 19) & ~(size_t)15;
    int32_t *block = static_cast<int32_t *>(uprv_malloc(numBytes));
    if (block != nullptr) {
        *block = 1;
        size_t units = (numBytes - 4) / 2;
        fUnion.fFields.fArray = reinterpret_cast<UChar *>((block + 1));
        fUnion.fFields.fCapacity = units > INT32_MAX ? INT32_MAX : (int32_t)units;
        fFlags = kLongString;
        return true;
    }
    fShortLength = 0;
    fUnion.fFields.fArray = nullptr;
    fUnion.fFields.fCapacity = 0;
    fFlags = kIsBogus;
    return false;
}

UBool UnicodeString::cloneArrayIfNeeded(int32_t newCapacity, int32_t growCapacity,
                                        UBool doCopyArray, int32_t **pBufferToDelete,
                                        UBool forceClone) {
    if (newCapacity == -1) {
        newCapacity = getCapacity();
    }
    if (!isWritable()) {
        return false;
    }
    if (!forceClone && !(fFlags & kBufferIsReadonly) &&
        (!(fFlags & kRefCounted) || refCount() <= 1) && newCapacity <= getCapacity()) {
        return true;
    }
    if (growCapacity == -1) {
        growCapacity = newCapacity;
    } else if (newCapacity <= US_STACKBUF_SIZE && growCapacity > US_STACKBUF_SIZE) {
        growCapacity = US_STACKBUF_SIZE;
    }

    UChar oldStackBuffer[US_STACKBUF_SIZE];
    UChar *oldArray;
    uint8_t oldFlags = fFlags;
    int32_t oldLength = length();
    if (fFlags & kUsingStackBuffer) {
        if (doCopyArray && growCapacity > US_STACKBUF_SIZE) {
            // The heap fields are about to overlay the stack buffer.
            u_memcpy(oldStackBuffer, fUnion.fStackBuffer, oldLength);
            oldArray = oldStackBuffer;
        } else {
            oldArray = nullptr;  // the units stay where they are
        }
    } else {
        oldArray = fUnion.fFields.fArray;
    }

    if (allocate(growCapacity) || (newCapacity < growCapacity && allocate(newCapacity))) {
        if (doCopyArray && oldArray != nullptr) {
            int32_t n = oldLength;
            if (n > getCapacity()) {
                n = getCapacity();
            }
            u_memcpy(getArrayStart(), oldArray, n);
            setLength(n);
        } else if (!doCopyArray) {
            setLength(0);
        } else {
            setLength(oldLength);
        }
        if (oldFlags & kRefCounted) {
            int32_t *pRefCount = reinterpret_cast<int32_t *>(oldArray) - 1;
            if (umtx_atomic_dec(pRefCount) == 0) {
                if (pBufferToDelete != nullptr) {
                    *pBufferToDelete = pRefCount;
                } else {
                    uprv_free(pRefCount);
                }
            }
        }
        return true;
    }

    // Out of memory: give up this string's share of the old buffer.
    if (!(oldFlags & kUsingStackBuffer)) {
        fUnion.fFields.fArray = oldArray;
    }
    fFlags = oldFlags;
    setToBogus();
    return false;
}

// ---- Construction ----

UnicodeString::UnicodeString() : fShortLength(0), fFlags(kShortString) {}

UnicodeString::UnicodeString(int32_t capacity, UChar32 c, int32_t count)
    : fShortLength(0), fFlags(kShortString) {
    if (count <= 0 || (uint32_t)c > 0x10ffff) {
        allocate(capacity);
        return;
    }
    int32_t unitCount = (int32_t)U16_LENGTH(c);
    if (count > INT32_MAX / unitCount) {
        setToBogus();
        return;
    }
    int32_t len = count * unitCount;
    if (capacity < len) {
        capacity = len;
    }
    if (!allocate(capacity)) {
        return;
    }
    UChar *array = getArrayStart();
    if (unitCount == 1) {
        u_memset(array, (UChar)c, len);
    } else {
        UChar lead = U16_LEAD(c), trail = U16_TRAIL(c);
        for (int32_t i = 0; i < len; i += 2) {
            array[i] = lead;
            array[i + 1] = trail;
        }
    }
    setLength(len);
}

UnicodeString::UnicodeString(UChar ch) : fShortLength(1), fFlags(kShortString) {
    fUnion.fStackBuffer[0] = ch;
}

UnicodeString::UnicodeString(UChar32 ch) : fShortLength(0), fFlags(kShortString) {
    int32_t i = encode(ch, fUnion.fStackBuffer);
    fShortLength = (int8_t)i;
}

UnicodeString::UnicodeString(const UChar *text) : fShortLength(0), fFlags(kShortString) {
    doReplace(0, 0, text, 0, -1);
}

UnicodeString::UnicodeString(const UChar *text, int32_t textLength)
    : fShortLength(0), fFlags(kShortString) {
    doReplace(0, 0, text, 0, textLength);
}

UnicodeString::UnicodeString(UBool isTerminated, const UChar *text, int32_t textLength)
    : fShortLength(0), fFlags(kShortString) {
    setToReadonlyAlias(isTerminated, text, textLength);
}

UnicodeString::UnicodeString(UChar *buffer, int32_t buffLength, int32_t buffCapacity)
    : fShortLength(0), fFlags(kShortString) {
    setToWritableAlias(buffer, buffLength, buffCapacity);
}

UnicodeString::UnicodeString(const char *src, int32_t len, EInvariant)
    : fShortLength(0), fFlags(kShortString) {
    if (src == nullptr) {
        return;
    }
    if (len < 0) {
        len = (int32_t)uprv_strlen(src);
    }
    if (cloneArrayIfNeeded(len, len, false)) {
        u_charsToUChars(src, getArrayStart(), len);
        setLength(len);
    } else {
        setToBogus();
    }
}

UnicodeString::UnicodeString(const UnicodeString &that)
    : Replaceable(), fShortLength(0), fFlags(kShortString) {
    copyFrom(that, false);
}

UnicodeString::UnicodeString(const UnicodeString &src, int32_t srcStart)
    : Replaceable(), fShortLength(0), fFlags(kShortString) {
    setTo(src, srcStart);
}

UnicodeString::UnicodeString(const UnicodeString &src, int32_t srcStart, int32_t srcLength)
    : Replaceable(), fShortLength(0), fFlags(kShortString) {
    setTo(src, srcStart, srcLength);
}

UnicodeString::~UnicodeString() {
    releaseArray();
}

UnicodeString *UnicodeString::clone() const {
    UnicodeString *copy = new UnicodeString(*this);
    if (copy != nullptr && copy->isBogus() && !isBogus()) {
        delete copy;  // the deep copy of an alias ran out of memory
        copy = nullptr;
    }
    return copy;
}

// ---- Assignment ----

UnicodeString &UnicodeString::copyFrom(const UnicodeString &src, UBool fastCopy) {
    if (this == &src) {
        return *this;
    }
    // A string whose buffer is open reads as empty; its copy is bogus, not
    // empty, so checking the open buffer comes before the empty shortcut.
    if (src.isBogus() || (src.fFlags & kOpenGetBuffer)) {
        setToBogus();
        return *this;
    }
    releaseArray();
    if (src.isEmpty()) {
        setToEmpty();
        return *this;
    }
    int32_t srcLength = src.length();
    switch (src.fFlags) {
    case kShortString:
        fFlags = kShortString;
        u_memcpy(fUnion.fStackBuffer, src.fUnion.fStackBuffer, srcLength);
        setLength(srcLength);
        break;
    case kLongString:
        ((UnicodeString &)src).addRef();
        fUnion.fFields.fArray = src.fUnion.fFields.fArray;
        fUnion.fFields.fCapacity = src.fUnion.fFields.fCapacity;
        fFlags = src.fFlags;
        setLength(srcLength);
        break;
    case kReadonlyAlias:
        if (fastCopy) {
            fUnion.fFields.fArray = src.fUnion.fFields.fArray;
            fUnion.fFields.fCapacity = src.fUnion.fFields.fCapacity;
            fFlags = src.fFlags;
            setLength(srcLength);
            break;
        }
        // a plain copy owns its units
        [[fallthrough]];
    case kWritableAlias:
        fShortLength = 0;
        fFlags = kShortString;
        if (allocate(srcLength)) {
            u_memcpy(getArrayStart(), src.getArrayStart(), srcLength);
            setLength(srcLength);
        }
        break;
    default: setToBogus(); break;
    }
    return *this;
}

UnicodeString &UnicodeString::operator=(const UnicodeString &src) {
    return copyFrom(src, false);
}

UnicodeString &UnicodeString::fastCopyFrom(const UnicodeString &src) {
    return copyFrom(src, true);
}

UnicodeString &UnicodeString::operator=(UChar ch) {
    return doReplace(0, length(), &ch, 0, 1);
}

UnicodeString &UnicodeString::operator=(UChar32 ch) {
    return replace(0, length(), ch);
}

UnicodeString &UnicodeString::setTo(const UnicodeString &srcText) {
    unBogus();
    return doReplace(0, length(), srcText, 0, srcText.length());
}

UnicodeString &UnicodeString::setTo(const UnicodeString &srcText, int32_t srcStart) {
    unBogus();
    return doReplace(0, length(), srcText, srcStart, INT32_MAX);
}

UnicodeString &UnicodeString::setTo(const UnicodeString &srcText, int32_t srcStart,
                                    int32_t srcLength) {
    unBogus();
    return doReplace(0, length(), srcText, srcStart, srcLength);
}

UnicodeString &UnicodeString::setTo(const UChar *srcChars, int32_t srcLength) {
    unBogus();
    return doReplace(0, length(), srcChars, 0, srcLength);
}

UnicodeString &UnicodeString::setTo(UChar srcChar) {
    unBogus();
    return doReplace(0, length(), &srcChar, 0, 1);
}

UnicodeString &UnicodeString::setTo(UChar32 srcChar) {
    unBogus();
    return replace(0, length(), srcChar);
}

UnicodeString &UnicodeString::setTo(UBool isTerminated, const UChar *text, int32_t textLength) {
    if (fFlags & kOpenGetBuffer) {
        return *this;
    }
    setToReadonlyAlias(isTerminated, text, textLength);
    return *this;
}

UnicodeString &UnicodeString::setTo(UChar *buffer, int32_t buffLength, int32_t buffCapacity) {
    if (fFlags & kOpenGetBuffer) {
        return *this;
    }
    setToWritableAlias(buffer, buffLength, buffCapacity);
    return *this;
}

void UnicodeString::setToReadonlyAlias(UBool isTerminated, const UChar *text, int32_t textLength) {
    if (text == nullptr) {
        releaseArray();
        setToEmpty();
        return;
    }
    if (textLength < -1 || (textLength == -1 && !isTerminated) ||
        (textLength >= 0 && isTerminated && text[textLength] != 0)) {
        setToBogus();
        return;
    }
    if (textLength == -1) {
        textLength = u_strlen(text);
    }
    releaseArray();
    fFlags = kReadonlyAlias;
    setArray(const_cast<UChar *>(text), textLength, isTerminated ? textLength + 1 : textLength);
}

void UnicodeString::setToWritableAlias(UChar *buffer, int32_t buffLength, int32_t buffCapacity) {
    if (buffer == nullptr) {
        releaseArray();
        setToEmpty();
        return;
    }
    if (buffLength < -1 || buffCapacity < 0 || buffLength > buffCapacity) {
        setToBogus();
        return;
    }
    if (buffLength == -1) {
        buffLength = 0;
        while (buffLength < buffCapacity && buffer[buffLength] != 0) {
            ++buffLength;
        }
    }
    releaseArray();
    fFlags = kWritableAlias;
    setArray(buffer, buffLength, buffCapacity);
}

void UnicodeString::setToBogus() {
    releaseArray();
    fShortLength = 0;
    fUnion.fFields.fArray = nullptr;
    fUnion.fFields.fCapacity = 0;
    fFlags = kIsBogus;
}

// ---- Access ----

UChar UnicodeString::charAt(int32_t offset) const {
    if ((uint32_t)offset < (uint32_t)length()) {
        return getArrayStart()[offset];
    }
    return kInvalidUChar;
}

UChar32 UnicodeString::char32At(int32_t offset) const {
    int32_t len = length();
    if ((uint32_t)offset < (uint32_t)len) {
        const UChar *array = getArrayStart();
        UChar32 c;
        U16_GET(array, 0, offset, len, c);
        return c;
    }
    return kInvalidUChar;
}

int32_t UnicodeString::getChar32Start(int32_t offset) const {
    if ((uint32_t)offset < (uint32_t)length()) {
        const UChar *array = getArrayStart();
        if (offset > 0 && U16_IS_TRAIL(array[offset]) && U16_IS_LEAD(array[offset - 1])) {
            --offset;
        }
        return offset;
    }
    return 0;
}

int32_t UnicodeString::getChar32Limit(int32_t offset) const {
    int32_t len = length();
    if ((uint32_t)offset < (uint32_t)len) {
        const UChar *array = getArrayStart();
        if (offset > 0 && U16_IS_TRAIL(array[offset]) && U16_IS_LEAD(array[offset - 1])) {
            ++offset;
        }
        return offset;
    }
    return len;
}

int32_t UnicodeString::countChar32(int32_t start, int32_t len) const {
    pinIndices(start, len);
    return u_countChar32(getArrayStart() + start, len);
}

UBool UnicodeString::hasMoreChar32Than(int32_t start, int32_t len, int32_t number) const {
    pinIndices(start, len);
    return u_strHasMoreChar32Than(getArrayStart() + start, len, number);
}

int32_t UnicodeString::moveIndex32(int32_t index, int32_t delta) const {
    int32_t len = length();
    if (index < 0) {
        index = 0;
    } else if (index > len) {
        index = len;
    }
    const UChar *array = getArrayStart();
    if (delta > 0) {
        while (delta > 0 && index < len) {
            if (U16_IS_LEAD(array[index++]) && index < len && U16_IS_TRAIL(array[index])) {
                ++index;
            }
            --delta;
        }
    } else {
        while (delta < 0 && index > 0) {
            if (U16_IS_TRAIL(array[--index]) && index > 0 && U16_IS_LEAD(array[index - 1])) {
                --index;
            }
            ++delta;
        }
    }
    return index;
}

const UChar *UnicodeString::getBuffer() const {
    if (fFlags & (kIsBogus | kOpenGetBuffer)) {
        return nullptr;
    }
    return getArrayStart();
}

const UChar *UnicodeString::getTerminatedBuffer() {
    if (!isWritable()) {
        return nullptr;
    }
    UChar *array = getArrayStart();
    int32_t len = length();
    if (len < getCapacity() && array[len] == 0) {
        return array;
    }
    if (cloneArrayIfNeeded(len + 1)) {
        array = getArrayStart();
        array[len] = 0;
        return array;
    }
    return nullptr;
}

UChar *UnicodeString::getBuffer(int32_t minCapacity) {
    if (minCapacity >= -1 && cloneArrayIfNeeded(minCapacity)) {
        fFlags |= kOpenGetBuffer;
        fShortLength = 0;
        return getArrayStart();
    }
    return nullptr;
}

void UnicodeString::releaseBuffer(int32_t newLength) {
    if ((fFlags & kOpenGetBuffer) && newLength >= -1) {
        int32_t capacity = getCapacity();
        if (newLength == -1) {
            const UChar *array = getArrayStart();
            newLength = 0;
            while (newLength < capacity && array[newLength] != 0) {
                ++newLength;
            }
        } else if (newLength > capacity) {
            newLength = capacity;
        }
        setLength(newLength);
        fFlags &= ~kOpenGetBuffer;
    }
}

int32_t UnicodeString::doHashCode() const {
    int32_t hashCode = uhash_hashUCharsN(getArrayStart(), length());
    return hashCode == 0 ? 1 : hashCode;
}

// ---- Replaceable ----

int32_t UnicodeString::getLength() const {
    return length();
}

UChar UnicodeString::getCharAt(int32_t offset) const {
    return charAt(offset);
}

UChar32 UnicodeString::getChar32At(int32_t offset) const {
    return char32At(offset);
}

void UnicodeString::handleReplaceBetween(int32_t start, int32_t limit, const UnicodeString &text) {
    replaceBetween(start, limit, text);
}

void UnicodeString::copy(int32_t start, int32_t limit, int32_t dest) {
    if (start >= limit) {
        return;
    }
    pinIndex(start);
    pinIndex(limit);
    int32_t count = limit - start;
    if (count <= 0) {
        return;
    }
    UChar *text = static_cast<UChar *>(uprv_malloc(sizeof(UChar) * (size_t)count));
    if (text != nullptr) {
        extractBetween(start, limit, text, 0);
        insert(dest, text, 0, count);
        uprv_free(text);
    }
}

UBool UnicodeString::hasMetaData() const {
    return false;
}

// ---- Central replacement ----

UnicodeString &UnicodeString::doReplace(int32_t start, int32_t len, const UnicodeString &src,
                                        int32_t srcStart, int32_t srcLength) {
    if (src.isBogus()) {
        return doReplace(start, len, nullptr, 0, 0);
    }
    src.pinIndices(srcStart, srcLength);
    return doReplace(start, len, src.getArrayStart(), srcStart, srcLength);
}

UnicodeString &UnicodeString::doReplace(int32_t start, int32_t len, const UChar *srcChars,
                                        int32_t srcStart, int32_t srcLength) {
    if (!isWritable()) {
        return *this;
    }
    if (srcChars == nullptr) {
        srcStart = srcLength = 0;
    } else if (srcLength < 0) {
        srcLength = u_strlen(srcChars + srcStart);
    }
    int32_t oldLength = length();

    if (start >= oldLength) {
        // Appending: move only the new units when the buffer has room.
        if (srcLength > INT32_MAX - oldLength) {
            setToBogus();
            return *this;
        }
        int32_t newLength = oldLength + srcLength;
        if (newLength <= getCapacity() && isBufferWritable()) {
            if (srcLength > 0) {
                u_memmove(getArrayStart() + oldLength, srcChars + srcStart, srcLength);
            }
            setLength(newLength);
            return *this;
        }
        start = oldLength;
        len = 0;
    } else {
        pinIndices(start, len);
    }
    if (srcLength > INT32_MAX - (oldLength - len)) {
        setToBogus();
        return *this;
    }
    int32_t newLength = oldLength - len + srcLength;

    // A source inside this string's own buffer would be overlaid by the
    // stack-to-heap move or by the tail move: work from a copy of it.
    if (overlaps(srcChars + srcStart, srcLength, getArrayStart(), getCapacity())) {
        UnicodeString copy(srcChars + srcStart, srcLength);
        if (copy.isBogus()) {
            setToBogus();
            return *this;
        }
        return doReplace(start, len, copy.getArrayStart(), 0, srcLength);
    }

    UChar oldStackBuffer[US_STACKBUF_SIZE];
    UChar *oldArray;
    if ((fFlags & kUsingStackBuffer) && newLength > US_STACKBUF_SIZE) {
        u_memcpy(oldStackBuffer, fUnion.fStackBuffer, oldLength);
        oldArray = oldStackBuffer;
    } else {
        oldArray = getArrayStart();
    }

    int64_t grow = (int64_t)newLength + newLength / 4 + kGrowSize;
    int32_t *bufferToDelete = nullptr;
    if (!cloneArrayIfNeeded(newLength, grow > INT32_MAX ? INT32_MAX : (int32_t)grow, false,
                            &bufferToDelete)) {
        return *this;
    }

    UChar *newArray = getArrayStart();
    int32_t tail = oldLength - (start + len);
    if (newArray != oldArray) {
        u_memcpy(newArray, oldArray, start);
        u_memcpy(newArray + start + srcLength, oldArray + start + len, tail);
    } else if (len != srcLength) {
        u_memmove(newArray + start + srcLength, newArray + start + len, tail);
    }
    if (srcLength > 0) {
        u_memcpy(newArray + start, srcChars + srcStart, srcLength);
    }
    setLength(newLength);
    if (bufferToDelete != nullptr) {
        uprv_free(bufferToDelete);
    }
    return *this;
}

// ---- Editing ----

UnicodeString &UnicodeString::replace(int32_t start, int32_t len, const UnicodeString &srcText) {
    return doReplace(start, len, srcText, 0, srcText.length());
}

UnicodeString &UnicodeString::replace(int32_t start, int32_t len, const UnicodeString &srcText,
                                      int32_t srcStart, int32_t srcLength) {
    return doReplace(start, len, srcText, srcStart, srcLength);
}

UnicodeString &UnicodeString::replace(int32_t start, int32_t len, const UChar *srcChars,
                                      int32_t srcLength) {
    return doReplace(start, len, srcChars, 0, srcLength);
}

UnicodeString &UnicodeString::replace(int32_t start, int32_t len, const UChar *srcChars,
                                      int32_t srcStart, int32_t srcLength) {
    return doReplace(start, len, srcChars, srcStart, srcLength);
}

UnicodeString &UnicodeString::replace(int32_t start, int32_t len, UChar srcChar) {
    return doReplace(start, len, &srcChar, 0, 1);
}

UnicodeString &UnicodeString::replace(int32_t start, int32_t len, UChar32 srcChar) {
    UChar buffer[2];
    int32_t n = encode(srcChar, buffer);
    return doReplace(start, len, buffer, 0, n);
}

UnicodeString &UnicodeString::replaceBetween(int32_t start, int32_t limit,
                                             const UnicodeString &srcText) {
    return doReplace(start, limit - start, srcText, 0, srcText.length());
}

UnicodeString &UnicodeString::replaceBetween(int32_t start, int32_t limit,
                                             const UnicodeString &srcText, int32_t srcStart,
                                             int32_t srcLimit) {
    return doReplace(start, limit - start, srcText, srcStart, srcLimit - srcStart);
}

UnicodeString &UnicodeString::findAndReplace(const UnicodeString &oldText,
                                             const UnicodeString &newText) {
    return findAndReplace(0, length(), oldText, 0, oldText.length(), newText, 0, newText.length());
}

UnicodeString &UnicodeString::findAndReplace(int32_t start, int32_t len,
                                             const UnicodeString &oldText,
                                             const UnicodeString &newText) {
    return findAndReplace(start, len, oldText, 0, oldText.length(), newText, 0, newText.length());
}

UnicodeString &UnicodeString::findAndReplace(int32_t start, int32_t len,
                                             const UnicodeString &oldText, int32_t oldStart,
                                             int32_t oldLength, const UnicodeString &newText,
                                             int32_t newStart, int32_t newLength) {
    if (isBogus() || oldText.isBogus() || newText.isBogus()) {
        return *this;
    }
    pinIndices(start, len);
    oldText.pinIndices(oldStart, oldLength);
    newText.pinIndices(newStart, newLength);
    if (oldLength == 0) {
        return *this;
    }
    while (len > 0 && len >= oldLength) {
        int32_t pos = indexOf(oldText, oldStart, oldLength, start, len);
        if (pos < 0) {
            break;
        }
        replace(pos, oldLength, newText, newStart, newLength);
        len -= pos + oldLength - start;
        start = pos + newLength;
    }
    return *this;
}

UnicodeString &UnicodeString::append(const UnicodeString &srcText) {
    return doReplace(length(), 0, srcText, 0, srcText.length());
}

UnicodeString &UnicodeString::append(const UnicodeString &srcText, int32_t srcStart,
                                     int32_t srcLength) {
    return doReplace(length(), 0, srcText, srcStart, srcLength);
}

UnicodeString &UnicodeString::append(const UChar *srcChars, int32_t srcLength) {
    return doReplace(length(), 0, srcChars, 0, srcLength);
}

UnicodeString &UnicodeString::append(const UChar *srcChars, int32_t srcStart, int32_t srcLength) {
    return doReplace(length(), 0, srcChars, srcStart, srcLength);
}

UnicodeString &UnicodeString::append(UChar srcChar) {
    return doReplace(length(), 0, &srcChar, 0, 1);
}

UnicodeString &UnicodeString::append(UChar32 srcChar) {
    UChar buffer[2];
    int32_t n = encode(srcChar, buffer);
    return n == 0 ? *this : doReplace(length(), 0, buffer, 0, n);
}

UnicodeString &UnicodeString::insert(int32_t start, const UnicodeString &srcText) {
    return doReplace(start, 0, srcText, 0, srcText.length());
}

UnicodeString &UnicodeString::insert(int32_t start, const UnicodeString &srcText, int32_t srcStart,
                                     int32_t srcLength) {
    return doReplace(start, 0, srcText, srcStart, srcLength);
}

UnicodeString &UnicodeString::insert(int32_t start, const UChar *srcChars, int32_t srcLength) {
    return doReplace(start, 0, srcChars, 0, srcLength);
}

UnicodeString &UnicodeString::insert(int32_t start, const UChar *srcChars, int32_t srcStart,
                                     int32_t srcLength) {
    return doReplace(start, 0, srcChars, srcStart, srcLength);
}

UnicodeString &UnicodeString::insert(int32_t start, UChar srcChar) {
    return doReplace(start, 0, &srcChar, 0, 1);
}

UnicodeString &UnicodeString::insert(int32_t start, UChar32 srcChar) {
    UChar buffer[2];
    int32_t n = encode(srcChar, buffer);
    return n == 0 ? *this : doReplace(start, 0, buffer, 0, n);
}

UnicodeString &UnicodeString::remove() {
    if (isBogus()) {
        setToEmpty();
    } else if (!(fFlags & kOpenGetBuffer)) {
        setLength(0);
    }
    return *this;
}

UnicodeString &UnicodeString::remove(int32_t start, int32_t len) {
    if (start <= 0 && len == INT32_MAX) {
        return remove();
    }
    return doReplace(start, len, nullptr, 0, 0);
}

UnicodeString &UnicodeString::removeBetween(int32_t start, int32_t limit) {
    return doReplace(start, limit - start, nullptr, 0, 0);
}

UBool UnicodeString::truncate(int32_t targetLength) {
    if (isBogus() && targetLength == 0) {
        unBogus();
        return false;
    }
    if ((uint32_t)targetLength < (uint32_t)length()) {
        setLength(targetLength);
        return true;
    }
    return false;
}

UnicodeString &UnicodeString::setCharAt(int32_t offset, UChar ch) {
    int32_t len = length();
    if (cloneArrayIfNeeded() && len > 0) {
        if (offset < 0) {
            offset = 0;
        } else if (offset >= len) {
            offset = len - 1;
        }
        getArrayStart()[offset] = ch;
    }
    return *this;
}

UnicodeString &UnicodeString::reverse() {
    return doReverse(0, length());
}

UnicodeString &UnicodeString::reverse(int32_t start, int32_t len) {
    return doReverse(start, len);
}

UnicodeString &UnicodeString::doReverse(int32_t start, int32_t len) {
    if (length() <= 1 || !cloneArrayIfNeeded()) {
        return *this;
    }
    pinIndices(start, len);
    if (len <= 1) {
        return *this;
    }
    UChar *left = getArrayStart() + start;
    UChar *right = left + len - 1;
    UBool hasLead = false;
    while (left < right) {
        UChar a = *left, b = *right;
        hasLead |= (UBool)(U16_IS_LEAD(a) || U16_IS_LEAD(b));
        *left++ = b;
        *right-- = a;
    }
    if (left == right) {
        hasLead |= (UBool)U16_IS_LEAD(*left);
    }
    if (hasLead) {
        // Each pair now reads trail, lead: put it back in order.
        UChar *p = getArrayStart() + start;
        UChar *limit = p + len;
        while (p < limit - 1) {
            if (U16_IS_TRAIL(p[0]) && U16_IS_LEAD(p[1])) {
                UChar t = p[0];
                p[0] = p[1];
                p[1] = t;
                p += 2;
            } else {
                ++p;
            }
        }
    }
    return *this;
}

UBool UnicodeString::padLeading(int32_t targetLength, UChar padChar) {
    int32_t oldLength = length();
    if (oldLength >= targetLength || !cloneArrayIfNeeded(targetLength)) {
        return false;
    }
    UChar *array = getArrayStart();
    int32_t start = targetLength - oldLength;
    u_memmove(array + start, array, oldLength);
    u_memset(array, padChar, start);
    setLength(targetLength);
    return true;
}

UBool UnicodeString::padTrailing(int32_t targetLength, UChar padChar) {
    int32_t oldLength = length();
    if (oldLength >= targetLength || !cloneArrayIfNeeded(targetLength)) {
        return false;
    }
    u_memset(getArrayStart() + oldLength, padChar, targetLength - oldLength);
    setLength(targetLength);
    return true;
}

UnicodeString &UnicodeString::trim() {
    if (!isWritable()) {
        return *this;
    }
    const UChar *array = getArrayStart();
    int32_t oldLength = length();
    int32_t i = oldLength, len;
    UChar32 c;
    for (;;) {
        len = i;
        if (i <= 0) {
            break;
        }
        U16_PREV(array, 0, i, c);
        if (!isTrimmed(c)) {
            break;
        }
    }
    if (len < oldLength) {
        setLength(len);  // shortening writes nothing: an alias stays as it is
    }
    int32_t start;
    i = 0;
    for (;;) {
        start = i;
        if (i >= len) {
            break;
        }
        U16_NEXT(array, i, len, c);
        if (!isTrimmed(c)) {
            break;
        }
    }
    if (start > 0) {
        doReplace(0, start, nullptr, 0, 0);
    }
    return *this;
}

// ---- Extraction ----

int32_t UnicodeString::extract(UChar *dest, int32_t destCapacity, UErrorCode &errorCode) const {
    int32_t len = length();
    if (U_SUCCESS(errorCode)) {
        if (isBogus() || destCapacity < 0 || (destCapacity > 0 && dest == nullptr)) {
            errorCode = U_ILLEGAL_ARGUMENT_ERROR;
        } else {
            const UChar *array = getArrayStart();
            if (len > 0 && len <= destCapacity && array != dest) {
                u_memcpy(dest, array, len);
            }
            return u_terminateUChars(dest, destCapacity, len, &errorCode);
        }
    }
    return len;
}

void UnicodeString::doExtract(int32_t start, int32_t len, UChar *dst, int32_t dstStart) const {
    pinIndices(start, len);
    const UChar *array = getArrayStart();
    if (len > 0 && array + start != dst + dstStart) {
        u_memmove(dst + dstStart, array + start, len);
    }
}

void UnicodeString::extract(int32_t start, int32_t len, UChar *dst, int32_t dstStart) const {
    doExtract(start, len, dst, dstStart);
}

void UnicodeString::extractBetween(int32_t start, int32_t limit, UChar *dst,
                                   int32_t dstStart) const {
    pinIndex(start);
    pinIndex(limit);
    doExtract(start, limit - start, dst, dstStart);
}

void UnicodeString::extract(int32_t start, int32_t len, UnicodeString &target) const {
    target.replace(0, target.length(), *this, start, len);
}

void UnicodeString::extractBetween(int32_t start, int32_t limit, UnicodeString &target) const {
    pinIndex(start);
    pinIndex(limit);
    target.replace(0, target.length(), *this, start, limit - start);
}

int32_t UnicodeString::extract(int32_t start, int32_t len, char *target, int32_t targetCapacity,
                               EInvariant) const {
    if (targetCapacity < 0 || (targetCapacity > 0 && target == nullptr)) {
        return 0;
    }
    pinIndices(start, len);
    if (len <= targetCapacity) {
        u_UCharsToChars(getArrayStart() + start, target, len);
    }
    UErrorCode status = U_ZERO_ERROR;
    return u_terminateChars(target, targetCapacity, len, &status);
}

// ---- Escapes ----

UnicodeString UnicodeString::unescape() const {
    UnicodeString result(length(), (UChar32)0, (int32_t)0);
    const UChar *array = getBuffer();
    int32_t len = length();
    int32_t prev = 0;
    for (int32_t i = 0;;) {
        if (i == len) {
            result.append(array, prev, len - prev);
            break;
        }
        if (array[i++] == 0x5c) {
            result.append(array, prev, (i - 1) - prev);
            UChar32 c = unescapeAt(i);
            if (c < 0) {
                result.remove();  // a malformed escape spoils the whole string
                break;
            }
            result.append(c);
            prev = i;
        }
    }
    return result;
}

UChar32 UnicodeString::unescapeAt(int32_t &offset) const {
    return u_unescapeAt(charAtCallback, &offset, length(),
                        const_cast<void *>(static_cast<const void *>(this)));
}

// ---- Concatenation ----

UnicodeString U_EXPORT2 operator+(const UnicodeString &s1, const UnicodeString &s2) {
    return UnicodeString(s1.length() + s2.length() + 1, (UChar32)0, (int32_t)0)
        .append(s1)
        .append(s2);
}

U_NAMESPACE_END
