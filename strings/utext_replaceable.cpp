// zyl: the UText provider over any Replaceable.
//
// The text is read through the Replaceable's own operations in chunks of at
// most 10 units, copied into the record's extra storage (11 units). Chunks
// never end on a lead or start on a trail of a pair (except at the text's
// ends), so native indexes and chunk offsets differ by plain addition.
#include <string.h>

#include "foundation/memory.h"
#include "strings/utext_shared.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"
#include "zyl/utext.h"
#include "zyl/utf16.h"

// Lets a UText read and edit text that is reached through Replaceable calls, by keeping a small
// window of it in the record. Access requests are answered from the window when they fall inside
// it, and otherwise loadChunk refills it around the index. Extract, replace and copy go straight
// to the Replaceable and then reposition through replAccess. An edit that reaches below the
// window's limit must empty the window before that call, or stale units would be served. The
// Replaceable belongs to the caller, except in a deep clone, which deletes its copy on close.
U_NAMESPACE_USE

namespace {

const int32_t kChunkSize = 10;
// One unit more than loadChunk is asked for, as both ranges built in replAccess span at most
// kChunkSize units.
const int32_t kBufferUnits = kChunkSize + 1;

Replaceable *replOf(const UText *ut) {
    return static_cast<Replaceable *>(const_cast<void *>(ut->context));
}

// Compares in 64 bits before narrowing, so 5000000000 against a length of 100 gives 100 and not a
// wrapped value.
int32_t pinTo(int64_t index, int32_t length) {
    return index < 0 ? 0 : (index > length ? length : (int32_t)index);
}

// With start and limit both 0, no index passes the range tests in replAccess, so the next forward
// access to existing text has to load.
void invalidateChunk(UText *ut) {
    ut->chunkNativeStart = 0;
    ut->chunkNativeLimit = 0;
    ut->chunkLength = 0;
    ut->chunkOffset = 0;
    ut->nativeIndexingLimit = 0;
}

/* Loads [start, limit) into the chunk buffer and positions at index. */
void loadChunk(UText *ut, int32_t start, int32_t limit, int32_t index) {
    Replaceable *rep = replOf(ut);
    int32_t length = rep->length();
    UChar *buffer = static_cast<UChar *>(ut->pExtra);
    // The alias starts empty with room for 11 units, so an extraction that fits can land directly
    // in the chunk buffer.
    UnicodeString alias(buffer, 0, kBufferUnits);
    rep->extractBetween(start, limit, alias);
    int32_t n = alias.length();
    if (n > limit - start) {
        n = limit - start;
    }
    if (alias.getBuffer() != buffer) {
        alias.extractBetween(0, n, buffer, 0);  // the alias had to move
    }
    ut->chunkContents = buffer;
    ut->chunkNativeStart = start;
    ut->chunkNativeLimit = start + n;
    ut->chunkLength = n;
    // Keep pairs whole: drop a lead at the end and a trail at the start.
    if (ut->chunkNativeLimit < length && n > 1 && U16_IS_LEAD(buffer[n - 1])) {
        // The lead stays in the text and is read again with a later chunk. The n > 1 test keeps a
        // chunk of one unit from becoming empty.
        --ut->chunkNativeLimit;
        --ut->chunkLength;
    }
    if (start > 0 && ut->chunkLength > 1 && U16_IS_TRAIL(buffer[0])) {
        // The rest moves to the front because chunkContents stays at the start of the buffer;
        // offset 0 then stands for start + 1.
        memmove(buffer, buffer + 1, (size_t)(ut->chunkLength - 1) * sizeof(UChar));
        ++ut->chunkNativeStart;
        --ut->chunkLength;
    }
    ut->nativeIndexingLimit = ut->chunkLength;
    // Computed after the trimming, since dropping a trail moves chunkNativeStart. With start 19
    // and index 20 the offset is 1, or 0 once the unit at 19 has been dropped.
    int32_t offset = index - (int32_t)ut->chunkNativeStart;
    if (offset < 0) {
        offset = 0;
    } else if (offset > ut->chunkLength) {
        offset = ut->chunkLength;
    }
    // An index on a trail backs up to its lead. replAccess loads the units on both sides of the
    // index, where they exist, so that this test can see the pair.
    if (offset > 0 && offset < ut->chunkLength && U16_IS_TRAIL(buffer[offset]) &&
        U16_IS_LEAD(buffer[offset - 1])) {
        --offset;
    }
    ut->chunkOffset = offset;
}

UText *U_EXPORT2 replClone(UText *dest, const UText *src, UBool deep, UErrorCode *status);

int64_t U_EXPORT2 replNativeLength(UText *ut) {
    return replOf(ut)->length();
}

// Returns whether there is text to read in the requested direction, and sets chunkOffset in either
// case. The length is asked afresh, so there is no cached value to go stale.
UBool U_EXPORT2 replAccess(UText *ut, int64_t index64, UBool forward) {
    int32_t length = replOf(ut)->length();
    int32_t index = pinTo(index64, length);
    if (forward) {
        if (index >= ut->chunkNativeStart && index < ut->chunkNativeLimit) {
            ut->chunkOffset = index - (int32_t)ut->chunkNativeStart;
            return true;
        }
        // With the last chunk already loaded there is nothing to fetch. Text emptied by an edit
        // also ends here, as limit and length are then both 0.
        if (index >= length && ut->chunkNativeLimit == length) {
            ut->chunkOffset = ut->chunkLength;
            return false;
        }
        // The window begins one unit before index. For index 20 in a text of 100 it is [19, 29);
        // for index 95 the limit is cut to 100 and the window slides back to [90, 100).
        int32_t limit = index + kChunkSize - 1;
        if (limit > length) {
            limit = length;
        }
        int32_t start = limit - kChunkSize;
        if (start < 0) {
            start = 0;
        }
        loadChunk(ut, start, limit, index);
        return ut->chunkOffset < ut->chunkLength;
    }
    // Going backward the range is open at its start and closed at its limit, because the unit
    // wanted is the one before index.
    if (index > ut->chunkNativeStart && index <= ut->chunkNativeLimit) {
        ut->chunkOffset = index - (int32_t)ut->chunkNativeStart;
        return true;
    }
    if (index == 0 && ut->chunkNativeStart == 0) {
        ut->chunkOffset = 0;
        return false;
    }
    // Here the window ends one unit after index, so index 20 loads [11, 21) and nine units lie
    // before it.
    int32_t start = index - kChunkSize + 1;
    if (start < 0) {
        start = 0;
    }
    int32_t limit = index + 1;
    if (limit > length) {
        limit = length;
    }
    loadChunk(ut, start, limit, index);
    return ut->chunkOffset > 0;
}

/* An index on the trail of a pair moves back onto its lead. */
int32_t snapBack(const Replaceable *rep, int32_t index, int32_t length) {
    // The bounds are tested first, so charAt is not asked for a unit before 0 or at the length.
    if (index > 0 && index < length && U16_IS_TRAIL(rep->charAt(index)) &&
        U16_IS_LEAD(rep->charAt(index - 1))) {
        return index - 1;
    }
    return index;
}

int32_t U_EXPORT2 replExtract(UText *ut, int64_t start, int64_t limit, UChar *dest,
                              int32_t destCapacity, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (start > limit) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    const Replaceable *rep = replOf(ut);
    int32_t length = rep->length();
    // Both ends snap back the same way, so adjacent ranges neither lose nor repeat half a pair.
    // With a pair at 4 and 5, [0, 5) yields 4 units and [5, 8) begins at 4.
    int32_t si = snapBack(rep, pinTo(start, length), length);
    int32_t li = snapBack(rep, pinTo(limit, length), length);
    int32_t n = li - si;
    int32_t copied = n < destCapacity ? n : destCapacity;
    if (copied > 0) {
        UnicodeString alias(dest, 0, destCapacity);
        rep->extractBetween(si, si + copied, alias);
        if (alias.getBuffer() != dest) {
            alias.extractBetween(0, copied, dest, 0);
        }
    }
    replAccess(ut, li, true);
    // Passes the full length n even if fewer units were copied, so a caller with a small or absent
    // buffer learns the size needed.
    return u_terminateUChars(dest, destCapacity, n, status);
}

int32_t U_EXPORT2 replReplace(UText *ut, int64_t start, int64_t limit, const UChar *src,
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
    Replaceable *rep = replOf(ut);
    int32_t oldLength = rep->length();
    int32_t si = snapBack(rep, pinTo(start, oldLength), oldLength);
    int32_t li = pinTo(limit, oldLength);
    if (li > 0 && li < oldLength && U16_IS_TRAIL(rep->charAt(li)) &&
        U16_IS_LEAD(rep->charAt(li - 1))) {
        ++li;  // a limit inside a pair takes the whole pair
    }
    // With length -1 the string finds the terminator itself, which is why the new position is
    // built from replacement.length() and not from length.
    UnicodeString replacement(length == -1, src, length);
    rep->handleReplaceBetween(si, li, replacement);
    int32_t delta = rep->length() - oldLength;
    // A chunk that ends at or before si holds text the edit did not touch and stays usable.
    if (ut->chunkNativeLimit > si) {
        invalidateChunk(ut);
    }
    replAccess(ut, si + replacement.length(), true);
    return delta;
}

void U_EXPORT2 replCopy(UText *ut, int64_t start, int64_t limit, int64_t destIndex, UBool move,
                        UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return;
    }
    // A destination equal to start or limit is accepted; one strictly inside the source is
    // refused.
    if (start > limit || (start < destIndex && destIndex < limit)) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    Replaceable *rep = replOf(ut);
    int32_t length = rep->length();
    int32_t si = pinTo(start, length);
    int32_t li = pinTo(limit, length);
    int32_t di = pinTo(destIndex, length);
    int32_t n = li - si;
    rep->copy(si, li, di);
    if (move) {
        // Inserting in front of the source pushes the original up by n. Moving [6, 8) to 2 puts
        // the copy at [2, 4) and leaves the original at [8, 10), which is the part to remove.
        int32_t removeAt = di < si ? si + n : si;
        rep->handleReplaceBetween(removeAt, removeAt + n, UnicodeString());
    }
    int32_t firstAffected = di < si ? di : si;
    if (firstAffected < ut->chunkNativeLimit) {
        invalidateChunk(ut);
    }
    // After the copied text: a move towards the end has shifted it back by n.
    int32_t position = (move && di > si) ? di : di + n;
    // Moving [2, 5) to 8 first writes the copy at [8, 11); removing the original shifts it to [5,
    // 8), so the position is 8.
    replAccess(ut, position, true);
}

void U_EXPORT2 replClose(UText *ut) {
    if (UTEXT_HAS_PROP(ut, UTEXT_PROVIDER_OWNS_TEXT)) {
        delete replOf(ut);
        ut->context = nullptr;
        UTEXT_CLEAR_PROP(ut, UTEXT_PROVIDER_OWNS_TEXT);
    }
}

const UTextFunctionTable kReplaceableFuncs = {
    (int32_t)sizeof(UTextFunctionTable),
    0,
    0,
    0,
    replClone,
    replNativeLength,
    replAccess,
    replExtract,
    replReplace,
    replCopy,
    nullptr,
    nullptr,
    replClose,
    nullptr,
    nullptr,
    nullptr,
};

// A failed deep copy returns dest as the shallow clone it already is, still sharing the source's
// text. After a successful one the chunk needs no reload, because it holds the same units as the
// copied text.
UText *U_EXPORT2 replClone(UText *dest, const UText *src, UBool deep, UErrorCode *status) {
    dest = utext_shallowCloneRecord(dest, src, status);
    if (U_FAILURE(*status) || !deep) {
        return dest;
    }
    Replaceable *copy = replOf(src)->clone();
    if (copy == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return dest;
    }
    dest->context = copy;
    UTEXT_SET_PROP(dest, UTEXT_PROVIDER_OWNS_TEXT);
    UTEXT_SET_PROP(dest, UTEXT_PROVIDER_WRITABLE);
    return dest;
}

}  // namespace

U_CAPI UText *U_EXPORT2 utext_openReplaceable(UText *ut, Replaceable *rep, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (rep == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    ut = utext_setup(ut, kBufferUnits * (int32_t)sizeof(UChar), status);
    if (U_FAILURE(*status)) {
        return ut;
    }
    ut->pFuncs = &kReplaceableFuncs;
    ut->context = rep;
    // Stable chunks are not promised, since a load overwrites the same buffer.
    ut->providerProperties = UTEXT_PROP(UTEXT_PROVIDER_WRITABLE);
    if (rep->hasMetaData()) {
        UTEXT_SET_PROP(ut, UTEXT_PROVIDER_HAS_META_DATA);
    }
    ut->chunkContents = static_cast<const UChar *>(ut->pExtra);
    return ut;
}
