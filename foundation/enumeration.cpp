// The flat enumeration protocol: the uenum_* wrappers, the default next and
// uNext implementations with their buffer, and the enumeration over a
// caller's array of invariant-character strings.
#include "zyl/enumeration.h"

#include "foundation/memory.h"
#include "zyl/invariant.h"

namespace {

// The default implementations' buffer: a capacity, then the data.
struct EnumBuffer {
    int32_t capacity;
    // Declared with one element but allocated longer: the real block runs on for capacity bytes
    // from here.
    char data[1];
};

// Slack added to each request, so a slightly longer next string fits without reallocating. The
// length checks below subtract it to keep the sums within int32.
const int32_t kBufferPad = 8;
const size_t kBufferHeader = offsetof(EnumBuffer, data);

// A buffer of at least byteCount bytes, reused when it is large enough.
void *getBuffer(UEnumeration *en, int32_t byteCount) {
    // baseContext must be null or a block made here. The conversions in both directions share it,
    // so a new result overwrites the one before.
    EnumBuffer *buffer = static_cast<EnumBuffer *>(en->baseContext);
    if (buffer != nullptr && buffer->capacity >= byteCount) {
        return buffer->data;
    }
    if (byteCount < 0 || byteCount > INT32_MAX - kBufferPad) {
        return nullptr;
    }
    int32_t capacity = byteCount + kBufferPad;
    // On first use buffer is null, so this call must serve as the initial allocation too. Growing
    // may move the block, which ends the life of strings handed out earlier.
    EnumBuffer *grown =
        static_cast<EnumBuffer *>(uprv_realloc(buffer, kBufferHeader + (size_t)capacity));
    if (grown == nullptr) {
        return nullptr;  // the old buffer stays with the enumeration
    }
    grown->capacity = capacity;
    en->baseContext = grown;
    return grown->data;
}

// The char-strings enumeration: the record, then the position and count;
// context is the caller's array.
struct CharStringsEnumeration {
    // Must stay the first member: the callbacks cast a UEnumeration pointer straight to this type,
    // and charStringsClose frees the record through it.
    UEnumeration uenum;
    int32_t index;
    int32_t count;
};

// Frees the record only. uenum_close has released the conversion buffer by then, and the strings
// still belong to the caller.
void U_EXPORT2 charStringsClose(UEnumeration *en) {
    uprv_free(en);
}

int32_t U_EXPORT2 charStringsCount(UEnumeration *en, UErrorCode *) {
    return (reinterpret_cast<CharStringsEnumeration *>(en))->count;
}

const char *U_EXPORT2 charStringsNext(UEnumeration *en, int32_t *resultLength, UErrorCode *status) {
    CharStringsEnumeration *e = reinterpret_cast<CharStringsEnumeration *>(en);
    // Running off the end is not an error: null comes back with status unchanged, and the index
    // stays at count.
    if (U_FAILURE(*status) || e->index >= e->count) {
        if (resultLength != nullptr) {
            *resultLength = 0;
        }
        return nullptr;
    }
    // A null entry uses up its position too and is returned as null with length 0, which looks the
    // same as the end.
    const char *result = (static_cast<const char *const *>(en->context))[e->index++];
    if (resultLength != nullptr) {
        *resultLength = result != nullptr ? (int32_t)strlen(result) : 0;
    }
    return result;
}

void U_EXPORT2 charStringsReset(UEnumeration *en, UErrorCode *) {
    (reinterpret_cast<CharStringsEnumeration *>(en))->index = 0;
}

}  // namespace

U_CAPI void U_EXPORT2 uenum_close(UEnumeration *en) {
    if (en == nullptr) {
        return;
    }
    // The buffer belongs to the enumeration whichever way the record goes.
    if (en->baseContext != nullptr) {
        // Must come before the close callback, which may free the record and with it the only
        // pointer to this buffer.
        uprv_free(en->baseContext);
        en->baseContext = nullptr;
    }
    if (en->close != nullptr) {
        en->close(en);
    } else {
        uprv_free(en);
    }
}

U_CAPI int32_t U_EXPORT2 uenum_count(UEnumeration *en, UErrorCode *status) {
    if (en == nullptr || status == nullptr || U_FAILURE(*status)) {
        return -1;
    }
    if (en->count == nullptr) {
        *status = U_UNSUPPORTED_ERROR;
        return -1;
    }
    return en->count(en, status);
}

U_CAPI const UChar *U_EXPORT2 uenum_unext(UEnumeration *en, int32_t *resultLength,
                                          UErrorCode *status) {
    if (en == nullptr || status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (en->uNext == nullptr) {
        *status = U_UNSUPPORTED_ERROR;
        return nullptr;
    }
    return en->uNext(en, resultLength, status);
}

U_CAPI const char *U_EXPORT2 uenum_next(UEnumeration *en, int32_t *resultLength,
                                        UErrorCode *status) {
    if (en == nullptr || status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (en->next == nullptr) {
        *status = U_UNSUPPORTED_ERROR;
        return nullptr;
    }
    return en->next(en, resultLength, status);
}

U_CAPI void U_EXPORT2 uenum_reset(UEnumeration *en, UErrorCode *status) {
    if (en == nullptr || status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (en->reset == nullptr) {
        *status = U_UNSUPPORTED_ERROR;
        return;
    }
    en->reset(en, status);
}

// Builds the UTF-16 result from next, as uenum_nextDefault builds bytes from uNext. A record may
// use one of the two defaults, not both, or they would call each other without end. The result
// lasts until the next conversion or uenum_close.
U_CAPI const UChar *U_EXPORT2 uenum_unextDefault(UEnumeration *en, int32_t *resultLength,
                                                 UErrorCode *status) {
    if (en == nullptr || status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    UChar *ustr = nullptr;
    int32_t len = 0;
    if (en->next != nullptr) {
        const char *cstr = en->next(en, &len, status);
        if (cstr != nullptr && U_SUCCESS(*status)) {
            // Leaves room for the terminator and the pad: the largest len accepted is 1073741818,
            // which asks for 2147483638 bytes, one below the limit in getBuffer.
            if (len < 0 || len > (INT32_MAX - kBufferPad) / (int32_t)sizeof(UChar) - 1) {
                *status = U_MEMORY_ALLOCATION_ERROR;
                len = 0;
            } else {
                ustr = static_cast<UChar *>(getBuffer(en, (len + 1) * (int32_t)sizeof(UChar)));
                if (ustr == nullptr) {
                    *status = U_MEMORY_ALLOCATION_ERROR;
                    len = 0;
                } else {
                    u_charsToUChars(cstr, ustr, len + 1);  // with the terminator
                }
            }
        } else {
            // The callback may have set len before failing, so it is cleared to keep a null result
            // paired with length 0.
            len = 0;
        }
    } else {
        *status = U_UNSUPPORTED_ERROR;
    }
    if (resultLength != nullptr) {
        *resultLength = len;
    }
    return ustr;
}

// The text must consist of invariant characters, since each UTF-16 unit becomes one byte.
U_CAPI const char *U_EXPORT2 uenum_nextDefault(UEnumeration *en, int32_t *resultLength,
                                               UErrorCode *status) {
    if (en == nullptr || status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    char *cstr = nullptr;
    int32_t len = 0;
    if (en->uNext != nullptr) {
        const UChar *ustr = en->uNext(en, &len, status);
        if (ustr != nullptr && U_SUCCESS(*status)) {
            if (len < 0 || len > INT32_MAX - kBufferPad - 1) {
                *status = U_MEMORY_ALLOCATION_ERROR;
                len = 0;
            } else {
                cstr = static_cast<char *>(getBuffer(en, len + 1));
                if (cstr == nullptr) {
                    *status = U_MEMORY_ALLOCATION_ERROR;
                    len = 0;
                } else {
                    u_UCharsToChars(ustr, cstr, len + 1);  // with the terminator
                }
            }
        } else {
            len = 0;
        }
    } else {
        *status = U_UNSUPPORTED_ERROR;
    }
    if (resultLength != nullptr) {
        *resultLength = len;
    }
    return cstr;
}

U_CAPI UEnumeration *U_EXPORT2 uenum_openCharStringsEnumeration(const char *const strings[],
                                                                int32_t count, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status) || count < 0 ||
        (strings == nullptr && count != 0)) {
        return nullptr;
    }
    CharStringsEnumeration *result =
        static_cast<CharStringsEnumeration *>(uprv_malloc(sizeof(CharStringsEnumeration)));
    if (result == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    // getBuffer and uenum_close both test this field for null, so it must be set before the record
    // is used.
    result->uenum.baseContext = nullptr;
    // The array is borrowed, not copied: it and its strings must outlive the enumeration. The cast
    // only fits the field's type; nothing here writes through it.
    result->uenum.context = const_cast<void *>(static_cast<const void *>(strings));
    result->uenum.close = charStringsClose;
    result->uenum.count = charStringsCount;
    result->uenum.uNext = uenum_unextDefault;
    result->uenum.next = charStringsNext;
    result->uenum.reset = charStringsReset;
    result->index = 0;
    result->count = count;
    return &result->uenum;
}
