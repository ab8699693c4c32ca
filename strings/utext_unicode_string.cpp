// zyl: the UText provider over a UnicodeString, read-only or writable.
//
// The chunk is the whole string buffer; native indexes are UTF-16 offsets.
// A deep clone owns a copy of the string.
#include "foundation/memory.h"
#include "strings/utext_shared.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"
#include "zyl/utext.h"
#include "zyl/utf16.h"

// Lets a UText read and edit a UnicodeString in place, with the string's own buffer serving as one
// chunk. Because that chunk spans the text, an access merely moves chunkOffset. Replace and copy
// change the string through the context pointer and must then call refreshChunk, since an edit can
// change both the length and the buffer address. The two public functions share openString and
// differ in the writable property alone. The string belongs to the caller unless the record is a
// deep clone, whose close deletes it.
U_NAMESPACE_USE

namespace {

const UnicodeString *stringOf(const UText *ut) {
    return static_cast<const UnicodeString *>(ut->context);
}

int32_t pinTo(int64_t index, int32_t length) {
    return index < 0 ? 0 : (index > length ? length : (int32_t)index);
}

/* The chunk follows the string after every change. */
void refreshChunk(UText *ut) {
    const UnicodeString *us = stringOf(ut);
    int32_t length = us->length();
    // Fetched again because an edit may have moved the string to another buffer, and the old
    // pointer would then dangle.
    ut->chunkContents = us->getBuffer();
    ut->chunkNativeStart = 0;
    ut->chunkNativeLimit = length;
    ut->chunkLength = length;
    ut->nativeIndexingLimit = length;
    if (ut->chunkOffset > length) {
        ut->chunkOffset = length;
    }
}

UText *U_EXPORT2 unistrClone(UText *dest, const UText *src, UBool deep, UErrorCode *status);

int64_t U_EXPORT2 unistrNativeLength(UText *ut) {
    return stringOf(ut)->length();
}

UBool U_EXPORT2 unistrAccess(UText *ut, int64_t index, UBool forward) {
    int32_t length = stringOf(ut)->length();
    int32_t i = pinTo(index, length);
    // Nothing is loaded; the result just says whether a unit lies ahead of or behind the pinned
    // index. In a string of 5, index 9 becomes 5, which gives false forward and true backward.
    ut->chunkOffset = i;
    return forward ? i < length : i > 0;
}

int32_t U_EXPORT2 unistrExtract(UText *ut, int64_t start, int64_t limit, UChar *dest,
                                int32_t destCapacity, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // A negative start is refused and not pinned, whereas a start or limit past the end is cut to
    // the length below.
    if (start < 0 || start > limit) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    const UnicodeString *us = stringOf(ut);
    int32_t length = us->length();
    // getChar32Start moves an index on a trail to its lead. With a pair at 2 and 3, [0, 3) becomes
    // [0, 2) and [3, 4) becomes [2, 4), so adjacent ranges do not split it.
    int32_t si = start < length ? us->getChar32Start((int32_t)start) : length;
    int32_t li = limit < length ? us->getChar32Start((int32_t)limit) : length;
    int32_t n = li - si;
    if (dest != nullptr && destCapacity > 0) {
        // A short buffer gets the first destCapacity units, while n still carries the full length
        // to the return value.
        us->extractBetween(si, si + (n < destCapacity ? n : destCapacity), dest, 0);
    }
    ut->chunkOffset = li;
    return u_terminateUChars(dest, destCapacity, n, status);
}

int32_t U_EXPORT2 unistrReplace(UText *ut, int64_t start, int64_t limit, const UChar *src,
                                int32_t length, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return 0;
    }
    if ((src == nullptr && length != 0) || length < -1) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (start > limit) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    // The context is stored as const for both kinds of opening. The writable property is not
    // tested here, so it has to be checked before the call.
    UnicodeString *us = const_cast<UnicodeString *>(stringOf(ut));
    int32_t oldLength = us->length();
    int32_t si = pinTo(start, oldLength);
    int32_t li = pinTo(limit, oldLength);
    // Both ends move back to a lead, so a limit inside a pair leaves that pair in place. With a
    // pair at 2 and 3, an insertion at 3 goes in at 2.
    if (si < oldLength) {
        si = us->getChar32Start(si);
    }
    if (li < oldLength) {
        li = us->getChar32Start(li);
    }
    // Resolved up front, because the new position needs the real length as well.
    if (length == -1) {
        length = u_strlen(src);
    }
    us->replace(si, li - si, src, 0, length);
    int32_t delta = us->length() - oldLength;
    refreshChunk(ut);
    // Replacing [1, 4) of a 6-unit string with 2 units returns -1 and leaves the position at 3.
    ut->chunkOffset = pinTo((int64_t)si + length, us->length());
    return delta;
}

void U_EXPORT2 unistrCopy(UText *ut, int64_t start, int64_t limit, int64_t destIndex, UBool move,
                          UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return;
    }
    UnicodeString *us = const_cast<UnicodeString *>(stringOf(ut));
    int32_t length = us->length();
    int32_t si = pinTo(start, length);
    int32_t li = pinTo(limit, length);
    int32_t di = pinTo(destIndex, length);
    // Tested after pinning, so an index past the end counts as the end. A destination equal to
    // either end of the source is allowed.
    if (si > li || (si < di && di < li)) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    int32_t n = li - si;
    us->copy(si, li, di);
    if (move) {
        // The removal must hit the original and not the copy. With [4, 6) moved to 1 the copy sits
        // at [1, 3) and the original has shifted to [6, 8), hence si + n.
        int32_t removeAt = di < si ? si + n : si;
        us->remove(removeAt, n);
    }
    refreshChunk(ut);
    ut->chunkOffset = move ? di : di + n;
    if (ut->chunkOffset > ut->chunkLength) {
        ut->chunkOffset = ut->chunkLength;
    }
}

void U_EXPORT2 unistrClose(UText *ut) {
    if (UTEXT_HAS_PROP(ut, UTEXT_PROVIDER_OWNS_TEXT)) {
        delete const_cast<UnicodeString *>(stringOf(ut));
        ut->context = nullptr;
        UTEXT_CLEAR_PROP(ut, UTEXT_PROVIDER_OWNS_TEXT);
    }
}

const UTextFunctionTable kUnicodeStringFuncs = {
    (int32_t)sizeof(UTextFunctionTable),
    0,
    0,
    0,
    unistrClone,
    unistrNativeLength,
    unistrAccess,
    unistrExtract,
    unistrReplace,
    unistrCopy,
    nullptr,
    nullptr,
    unistrClose,
    nullptr,
    nullptr,
    nullptr,
};

UText *openString(UText *ut, const UnicodeString *s, UBool writable, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (s == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    ut = utext_setup(ut, 0, status);
    if (U_FAILURE(*status)) {
        return ut;
    }
    ut->pFuncs = &kUnicodeStringFuncs;
    ut->context = s;
    ut->providerProperties = UTEXT_PROP(UTEXT_PROVIDER_STABLE_CHUNKS);
    // Both openings use the same function table, so this property is what tells a writable record
    // from a read-only one.
    if (writable) {
        UTEXT_SET_PROP(ut, UTEXT_PROVIDER_WRITABLE);
    }
    // Needs the context in place, since it reads the string through it.
    refreshChunk(ut);
    return ut;
}

UText *U_EXPORT2 unistrClone(UText *dest, const UText *src, UBool deep, UErrorCode *status) {
    dest = utext_shallowCloneRecord(dest, src, status);
    if (U_FAILURE(*status) || !deep) {
        return dest;
    }
    UnicodeString *copy = new UnicodeString(*stringOf(src));
    // A string whose buffer could not be allocated is bogus, so that counts as a failure too. dest
    // is then still a shallow clone sharing the source's string.
    if (copy == nullptr || copy->isBogus()) {
        delete copy;
        *status = U_MEMORY_ALLOCATION_ERROR;
        return dest;
    }
    dest->context = copy;
    UTEXT_SET_PROP(dest, UTEXT_PROVIDER_OWNS_TEXT);
    // The copy is private to the clone, so it may be edited even if the source was opened
    // read-only.
    UTEXT_SET_PROP(dest, UTEXT_PROVIDER_WRITABLE);
    int32_t offset = dest->chunkOffset;
    // Until this call the chunk still describes the source string's buffer, which the clone does
    // not own.
    refreshChunk(dest);
    dest->chunkOffset = offset;
    return dest;
}

}  // namespace

U_CAPI UText *U_EXPORT2 utext_openUnicodeString(UText *ut, UnicodeString *s, UErrorCode *status) {
    return openString(ut, s, true, status);
}

U_CAPI UText *U_EXPORT2 utext_openConstUnicodeString(UText *ut, const UnicodeString *s,
                                                     UErrorCode *status) {
    return openString(ut, s, false, status);
}
