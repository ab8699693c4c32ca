// zyl: the UText provider over a UChar array.
//
// The chunk is the whole part of the array known so far. A NUL-terminated
// array is measured lazily: each access beyond the scanned part scans 32
// units beyond the requested index. a holds the length, -1 while unknown.
#include <string.h>

#include "foundation/memory.h"
#include "strings/utext_shared.h"
#include "zyl/string_functions.h"
#include "zyl/utext.h"
#include "zyl/utf16.h"

namespace {

// Limits are narrowed to int32_t for chunkLength and chunkOffset, so neither a given nor a scanned
// length may pass this value.
const int64_t kMaxIndex = INT32_MAX;

const UChar *textOf(const UText *ut) {
    return static_cast<const UChar *>(ut->context);
}

// The chunk starts at 0, so native indexes equal chunk offsets and one number serves as native
// limit, chunk length and indexing limit. An offset beyond it is pulled back.
void setKnownLimit(UText *ut, int64_t limit) {
    ut->chunkNativeLimit = limit;
    ut->chunkLength = (int32_t)limit;
    ut->nativeIndexingLimit = (int32_t)limit;
    if (ut->chunkOffset > ut->chunkLength) {
        ut->chunkOffset = ut->chunkLength;
    }
}

// Switches the record from lazy to measured. Once a is no longer negative the other functions stop
// scanning, and the chunk covers the whole text.
void recordLength(UText *ut, int64_t length) {
    ut->a = length;
    UTEXT_CLEAR_PROP(ut, UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE);
    setKnownLimit(ut, length);
}

/* Scans a NUL-terminated array of unknown length up to scanLimit. */
void scanTo(UText *ut, int64_t scanLimit) {
    const UChar *s = textOf(ut);
    if (scanLimit > kMaxIndex) {
        scanLimit = kMaxIndex;
    }
    // Resumes at the known limit, since no NUL was found below it. Reading index 0 of a lazy "abc"
    // scans towards 32, meets the NUL at 3 and records length 3.
    int64_t i = ut->chunkNativeLimit;
    for (; i < scanLimit; ++i) {
        if (s[i] == 0) {
            recordLength(ut, i);
            return;
        }
    }
    // A text with no NUL below the largest index is taken to end there.
    if (i >= kMaxIndex) {
        recordLength(ut, kMaxIndex);
        return;
    }
    // Keep a lead at the scanned end out of the chunk until its trail is seen.
    if (i > 0 && U16_IS_LEAD(s[i - 1])) {
        // With a lead at 31, a scan to 32 sets the limit to 31, and the next scan looks at that
        // lead again.
        --i;
    }
    if (i > ut->chunkNativeLimit) {
        setKnownLimit(ut, i);
    }
}

UText *U_EXPORT2 ucharsClone(UText *dest, const UText *src, UBool deep, UErrorCode *status);

int64_t U_EXPORT2 ucharsNativeLength(UText *ut) {
    // Finishes the scan in one go. The current offset survives, because the limit can grow here
    // but not shrink.
    if (ut->a < 0) {
        const UChar *s = textOf(ut);
        int64_t i = ut->chunkNativeLimit;
        while (i < kMaxIndex && s[i] != 0) {
            ++i;
        }
        recordLength(ut, i);
    }
    return ut->a;
}

UBool U_EXPORT2 ucharsAccess(UText *ut, int64_t index, UBool forward) {
    const UChar *s = textOf(ut);
    if (index < 0) {
        index = 0;
    }
    // An index right at the known limit scans too, because the unit it asks for has not been
    // looked at yet.
    if (ut->a < 0 && index >= ut->chunkNativeLimit) {
        scanTo(ut, index + 32);
    }
    if (index >= ut->chunkNativeLimit) {
        index = ut->chunkNativeLimit;
    } else if (index > 0 && U16_IS_TRAIL(s[index]) && U16_IS_LEAD(s[index - 1])) {
        --index;
    }
    ut->chunkOffset = (int32_t)index;
    return forward ? index < ut->chunkNativeLimit : index > 0;
}

int32_t U_EXPORT2 ucharsExtract(UText *ut, int64_t start, int64_t limit, UChar *dest,
                                int32_t destCapacity, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0) || start > limit) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const UChar *s = textOf(ut);
    ucharsAccess(ut, start, true);  // extends the scan
    // While the length is unknown the limit is capped at the largest index, and the loop below
    // looks for the NUL.
    int64_t length = ut->a >= 0 ? ut->a : kMaxIndex;
    int32_t si =
        (int32_t)(start < 0 ? 0 : (start > ut->chunkNativeLimit ? ut->chunkNativeLimit : start));
    int32_t li = (int32_t)(limit < 0 ? 0 : (limit > length ? length : limit));
    if (li < si) {
        li = si;
    }
    int32_t count = 0;
    int32_t i = si;
    if (ut->a >= 0) {
        int32_t n = li - si;
        int32_t copied = n < destCapacity ? n : destCapacity;
        if (copied > 0) {
            memcpy(dest, s + si, (size_t)copied * sizeof(UChar));
        }
        count = n;
        i = li;
    } else {
        for (; i < li; ++i) {
            // Units below the known limit were scanned before, so the NUL test matters from that
            // limit on.
            if (i >= ut->chunkNativeLimit && s[i] == 0) {
                recordLength(ut, i);
                break;
            }
            if (count < destCapacity) {
                dest[count] = s[i];
            }
            // Counts on past destCapacity, so that the full length is reported when dest is too
            // small.
            ++count;
        }
    }
    // Do not stop between the halves of a pair.
    if (i > si && U16_IS_LEAD(s[i - 1]) && (ut->a < 0 || i < ut->a) && U16_IS_TRAIL(s[i])) {
        // A limit between the halves is pushed outward. With a pair at 4 and 5, [0, 5) yields 6
        // units and ends at 6. Testing s[i] with the length unknown is within the array, as no NUL
        // came before i.
        if (count < destCapacity) {
            dest[count] = s[i];
        }
        ++count;
        ++i;
    }
    // Brings the scan up to i, since the loop may have read beyond the chunk limit without moving
    // it.
    ucharsAccess(ut, i, true);
    if (ut->chunkNativeLimit >= i) {
        ut->chunkOffset = i;  // the end of what was read, even right after a lead
    }
    return u_terminateUChars(dest, destCapacity, count, status);
}

void U_EXPORT2 ucharsClose(UText *ut) {
    if (UTEXT_HAS_PROP(ut, UTEXT_PROVIDER_OWNS_TEXT)) {
        // Pairs with the uprv_malloc in ucharsClone, where the owning property is set.
        uprv_free(const_cast<void *>(ut->context));
        ut->context = nullptr;
        UTEXT_CLEAR_PROP(ut, UTEXT_PROVIDER_OWNS_TEXT);
    }
}

const UTextFunctionTable kUCharsFuncs = {
    (int32_t)sizeof(UTextFunctionTable),
    0,
    0,
    0,
    ucharsClone,
    ucharsNativeLength,
    ucharsAccess,
    ucharsExtract,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    ucharsClose,
    nullptr,
    nullptr,
    nullptr,
};

UText *U_EXPORT2 ucharsClone(UText *dest, const UText *src, UBool deep, UErrorCode *status) {
    dest = utext_shallowCloneRecord(dest, src, status);
    if (U_FAILURE(*status) || !deep) {
        return dest;
    }
    // Measured on dest, so src keeps its own scan state. For a lazy array this reads on to the
    // NUL.
    int64_t length = ucharsNativeLength(dest);
    UChar *copy = static_cast<UChar *>(uprv_malloc((size_t)(length + 1) * sizeof(UChar)));
    if (copy == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return dest;
    }
    memcpy(copy, textOf(dest), (size_t)length * sizeof(UChar));
    // The copy is terminated even if the source array, opened with a given length, was not.
    copy[length] = 0;
    // Both pointers must move to the copy, or the chunk would go on reading the source's array.
    // The offset stays valid because the units are the same.
    dest->context = copy;
    dest->chunkContents = copy;
    UTEXT_SET_PROP(dest, UTEXT_PROVIDER_OWNS_TEXT);
    return dest;
}

}  // namespace

U_CAPI UText *U_EXPORT2 utext_openUChars(UText *ut, const UChar *s, int64_t length,
                                         UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    // A null s is accepted with length 0 alone; -1 would need an array to scan.
    if (length < -1 || length > kMaxIndex || (s == nullptr && length != 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    static const UChar kEmpty[1] = {0};
    // Gives the record a non-null pointer in static storage, which outlasts this call.
    if (s == nullptr) {
        s = kEmpty;
    }
    ut = utext_setup(ut, 0, status);
    if (U_FAILURE(*status)) {
        return ut;
    }
    ut->pFuncs = &kUCharsFuncs;
    ut->context = s;
    ut->providerProperties = UTEXT_PROP(UTEXT_PROVIDER_STABLE_CHUNKS);
    if (length == -1) {
        UTEXT_SET_PROP(ut, UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE);
    }
    ut->a = length;
    ut->chunkContents = s;
    ut->chunkNativeStart = 0;
    // Set before setKnownLimit, which reads the offset in order to clamp it.
    ut->chunkOffset = 0;
    // A lazy array opens with an empty chunk, and the first access starts the scan.
    setKnownLimit(ut, length > 0 ? length : 0);
    return ut;
}
