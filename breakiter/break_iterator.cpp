// BreakIterator: what every kind of break iterator shares.
#include <string.h>

#include "zyl/break_iterator.h"

// Keeps an iterator's two locale IDs in fixed-size buffers inside the object, so copying needs no
// allocation, and starts the buffer-clone flag as false.
U_NAMESPACE_BEGIN

BreakIterator::BreakIterator() : fBufferClone(false) {
    actualLocale[0] = 0;
    validLocale[0] = 0;
}

BreakIterator::BreakIterator(const BreakIterator &other) : UObject(other), fBufferClone(false) {
    memcpy(actualLocale, other.actualLocale, sizeof(actualLocale));
    memcpy(validLocale, other.validLocale, sizeof(validLocale));
}

BreakIterator &BreakIterator::operator=(const BreakIterator &other) {
    // The clone flag is left alone: it tells where this object's storage lies.
    if (this != &other) {
        memcpy(actualLocale, other.actualLocale, sizeof(actualLocale));
        memcpy(validLocale, other.validLocale, sizeof(validLocale));
    }
    return *this;
}

BreakIterator::~BreakIterator() {}

void BreakIterator::setLocaleIDs(const char *valid, const char *actual) {
    auto copy = [](char *dest, const char *src) {
        size_t n = src != nullptr ? strlen(src) : 0;
        // A longer ID is cut to leave room for the final zero; a null one becomes empty.
        if (n >= kLocaleCapacity) {
            n = kLocaleCapacity - 1;
        }
        if (n > 0) {
            memcpy(dest, src, n);
        }
        dest[n] = 0;
    };
    copy(validLocale, valid);
    copy(actualLocale, actual);
}

U_NAMESPACE_END
