// StringEnumeration (the class form of a string enumeration), its adapter
// over a UEnumeration, and uenum_openStringEnumeration, the UEnumeration over
// a StringEnumeration.

#include "zyl/string_enumeration.h"
#include "foundation/memory.h"
#include "foundation/platform_utils.h"
#include "zyl/string_functions.h"

// Two interfaces for walking a list of strings are bridged here, the C++ StringEnumeration and the
// C struct UEnumeration. In the base class, next and unext both pull a string through the virtual
// snext and park it in unistr, so what they return lasts until the following fetch.
// UStringEnumeration implements snext on top of a UEnumeration it owns. The opposite direction
// fills a UEnumeration with callbacks that forward to a StringEnumeration kept in its context
// field and deleted on close.
U_NAMESPACE_BEGIN

StringEnumeration::StringEnumeration() : chars(charsBuffer), charsCapacity(sizeof(charsBuffer)) {}

// The heap is involved once ensureCharsCapacity has replaced the built-in charsBuffer, so the
// pointer comparison decides whether there is anything to free.
StringEnumeration::~StringEnumeration() {
    if (chars != charsBuffer) {
        uprv_free(chars);
    }
}

// The base gives null, meaning no copy is available; a subclass that can be cloned has to override
// this.
StringEnumeration *StringEnumeration::clone() const {
    return nullptr;
}

// Goes through snext, then converts the UTF-16 text into chars with the invariant-character
// converter. Null means either the end or a failure, and status tells them apart. The returned
// pointer is overwritten or freed by a later call.
const char *StringEnumeration::next(int32_t *resultLength, UErrorCode &status) {
    const UnicodeString *s = snext(status);
    if (s != nullptr && U_SUCCESS(status)) {
        unistr = *s;
        // One char beyond the length leaves room for the terminating NUL, which is not counted in
        // resultLength.
        ensureCharsCapacity(unistr.length() + 1, status);
        if (U_SUCCESS(status)) {
            if (resultLength != nullptr) {
                *resultLength = unistr.length();
            }
            unistr.extract(0, INT32_MAX, chars, charsCapacity, US_INV);
            return chars;
        }
    }
    return nullptr;
}

const UChar *StringEnumeration::unext(int32_t *resultLength, UErrorCode &status) {
    const UnicodeString *s = snext(status);
    if (s != nullptr && U_SUCCESS(status)) {
        unistr = *s;
        if (resultLength != nullptr) {
            *resultLength = unistr.length();
        }
        // Termination may need a larger buffer, so this can fail even though a string was fetched;
        // the null is then reported as an error rather than passing for the end of the list.
        const UChar *result = unistr.getTerminatedBuffer();
        if (result == nullptr) {
            status = U_MEMORY_ALLOCATION_ERROR;
        }
        return result;
    }
    return nullptr;
}

// Grows by at least half to keep reallocations rare: at a capacity of 40, a request for 45
// allocates 60, while one for 100 allocates 100. The old contents are dropped, not copied, so call
// this before writing to chars.
void StringEnumeration::ensureCharsCapacity(int32_t capacity, UErrorCode &status) {
    if (U_SUCCESS(status) && capacity > charsCapacity) {
        if (capacity < charsCapacity + charsCapacity / 2) {
            capacity = charsCapacity + charsCapacity / 2;
        }
        if (chars != charsBuffer) {
            uprv_free(chars);
        }
        chars = static_cast<char *>(uprv_malloc((size_t)capacity));
        if (chars == nullptr) {
            // Falling back to the built-in buffer keeps chars valid for the destructor and for
            // later calls.
            chars = charsBuffer;
            charsCapacity = sizeof(charsBuffer);
            status = U_MEMORY_ALLOCATION_ERROR;
        } else {
            charsCapacity = capacity;
        }
    }
}

// Helper for subclasses whose strings are char based: widens s into unistr and returns its
// address, ready to be an snext result. A negative length means s is NUL-terminated. A null s
// gives null without setting an error.
UnicodeString *StringEnumeration::setChars(const char *s, int32_t length, UErrorCode &status) {
    if (U_SUCCESS(status) && s != nullptr) {
        if (length < 0) {
            length = (int32_t)uprv_strlen(s);
        }
        UChar *buffer = unistr.getBuffer(length + 1);
        if (buffer != nullptr) {
            u_charsToUChars(s, buffer, length);
            buffer[length] = 0;
            // getBuffer opened unistr for direct writing; it stays unusable as a string until this
            // call closes it and sets its length.
            unistr.releaseBuffer(length);
            return &unistr;
        }
        status = U_MEMORY_ALLOCATION_ERROR;
    }
    return nullptr;
}

// Compares the dynamic class alone, not the strings or the current position.
UBool StringEnumeration::operator==(const StringEnumeration &that) const {
    return (UBool)(getDynamicClassID() == that.getDynamicClassID());
}

UBool StringEnumeration::operator!=(const StringEnumeration &that) const {
    return (UBool) !operator==(that);
}

// ---- UStringEnumeration ----

ZYL_DEFINE_CLASS_ID(UStringEnumeration)

UStringEnumeration::UStringEnumeration(UEnumeration *adopted) : uenum(adopted) {}

// The enumeration passed to the constructor is owned, so it is closed here and must not be closed
// by the caller.
UStringEnumeration::~UStringEnumeration() {
    uenum_close(uenum);
}

int32_t UStringEnumeration::count(UErrorCode &status) const {
    return uenum_count(uenum, &status);
}

const UnicodeString *UStringEnumeration::snext(UErrorCode &status) {
    int32_t length = 0;
    const UChar *str = uenum_unext(uenum, &length, &status);
    if (str == nullptr || U_FAILURE(status)) {
        return nullptr;
    }
    unistr.setTo(str, length);
    return &unistr;
}

void UStringEnumeration::reset(UErrorCode &status) {
    uenum_reset(uenum, &status);
}

U_NAMESPACE_END

// ---- uenum_openStringEnumeration ----

namespace {

inline U_NAMESPACE_QUALIFIER StringEnumeration *adoptedOf(UEnumeration *en) {
    return (U_NAMESPACE_QUALIFIER StringEnumeration *)en->context;
}

// The adopted object goes first, because its address is read from en.
void U_EXPORT2 closeAdopted(UEnumeration *en) {
    delete adoptedOf(en);
    uprv_free(en);
}

int32_t U_EXPORT2 countAdopted(UEnumeration *en, UErrorCode *status) {
    return adoptedOf(en)->count(*status);
}

const UChar *U_EXPORT2 unextAdopted(UEnumeration *en, int32_t *resultLength, UErrorCode *status) {
    return adoptedOf(en)->unext(resultLength, *status);
}

const char *U_EXPORT2 nextAdopted(UEnumeration *en, int32_t *resultLength, UErrorCode *status) {
    return adoptedOf(en)->next(resultLength, *status);
}

void U_EXPORT2 resetAdopted(UEnumeration *en, UErrorCode *status) {
    adoptedOf(en)->reset(*status);
}

}  // namespace

// Takes ownership of adopted in every outcome: on success the close callback deletes it, and on
// failure it is deleted here, so the caller must not touch it after a null result.
U_CAPI UEnumeration *U_EXPORT2
uenum_openStringEnumeration(U_NAMESPACE_QUALIFIER StringEnumeration *adopted, UErrorCode *status) {
    UEnumeration *result = nullptr;
    if (status != nullptr && U_SUCCESS(*status) && adopted != nullptr) {
        result = static_cast<UEnumeration *>(uprv_malloc(sizeof(UEnumeration)));
        if (result == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
        } else {
            result->baseContext = nullptr;
            result->context = adopted;
            result->close = closeAdopted;
            result->count = countAdopted;
            result->uNext = unextAdopted;
            result->next = nextAdopted;
            result->reset = resetAdopted;
        }
    }
    if (result == nullptr) {
        delete adopted;
    }
    return result;
}
