// zyl: the UText core: record life cycle, cloning, and code point iteration
// over the chunks that the providers deliver. The UTEXT_ access macros fall
// back to the functions here.
#include "zyl/utext.h"

#include <string.h>

#include "foundation/memory.h"
#include "strings/utext_shared.h"
#include "zyl/utf16.h"

namespace {

// The magic number tells a set-up or statically initialized record from arbitrary memory. The life
// cycle, equality and text operation functions check it, while the iteration functions go straight
// to the record and so require an open one.
UBool isValid(const UText *ut) {
    return ut != nullptr && ut->magic == UTEXT_MAGIC;
}

/* The chunk offset that corresponds to a native index inside the chunk. */
int32_t offsetInChunk(const UText *ut, int64_t nativeIndex) {
    // Up to nativeIndexingLimit, native units and UTF-16 units advance one for one, so a
    // subtraction is enough. With a chunk starting at 100 and a limit of 8, index 105 is offset 5;
    // with a limit of 3 the provider has to map it.
    int64_t offset = nativeIndex - ut->chunkNativeStart;
    if (offset <= ut->nativeIndexingLimit) {
        return (int32_t)offset;
    }
    return ut->pFuncs->mapNativeIndexToUTF16(ut, nativeIndex);
}

/* pointer moved from [srcBase, srcBase + size) to the same place in destBase. */
const void *relocate(const void *ptr, const void *srcBase, int32_t size, void *destBase) {
    const char *p = static_cast<const char *>(ptr);
    const char *base = static_cast<const char *>(srcBase);
    // Pointers outside the block, including null and the address just past its end, are returned
    // unchanged, since they refer to storage that was not copied.
    if (p != nullptr && base != nullptr && size > 0 && p >= base && p < base + size) {
        return static_cast<const char *>(destBase) + (p - base);
    }
    return ptr;
}

}  // namespace

/* ---- Life cycle ---- */

U_CAPI UText *U_EXPORT2 utext_setup(UText *ut, int32_t extraSpace, UErrorCode *status) {
    // An earlier failure leaves the record untouched, so calls can be chained on one status.
    if (status == nullptr || U_FAILURE(*status)) {
        return ut;
    }
    if (ut == nullptr) {
        int32_t extra = extraSpace > 0 ? extraSpace : 0;
        // The record and its extra space share one allocation. The extra part then needs no flag
        // of its own and goes away when the record is freed.
        ut = static_cast<UText *>(uprv_malloc(sizeof(UText) + extra));
        if (ut == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        memset(ut, 0, sizeof(UText));
        ut->magic = UTEXT_MAGIC;
        ut->sizeOfStruct = (int32_t)sizeof(UText);
        ut->flags = UTEXT_HEAP_ALLOCATED;
        if (extra > 0) {
            ut->extraSize = extra;
            ut->pExtra = reinterpret_cast<char *>(ut) + sizeof(UText);
        }
    } else {
        // A record supplied by the caller must already carry the magic number; its flags and
        // pointers could not be relied on otherwise.
        if (ut->magic != UTEXT_MAGIC) {
            *status = U_ILLEGAL_ARGUMENT_ERROR;
            return ut;
        }
        // Reusing an open record first lets the old provider release its resources, which it can
        // do only while its fields are still intact.
        if ((ut->flags & UTEXT_OPEN) && ut->pFuncs != nullptr && ut->pFuncs->close != nullptr) {
            ut->pFuncs->close(ut);
        }
        ut->flags &= ~UTEXT_OPEN;
        // Extra space is replaced only when it is too small. A larger block is kept, so extraSize
        // may exceed what was asked for.
        if (extraSpace > ut->extraSize) {
            if (ut->flags & UTEXT_EXTRA_HEAP_ALLOCATED) {
                uprv_free(ut->pExtra);
                ut->flags &= ~UTEXT_EXTRA_HEAP_ALLOCATED;
            }
            // Pointer and size are reset before allocating, so a failure leaves a record with no
            // extra space rather than a pointer to freed memory.
            ut->pExtra = nullptr;
            ut->extraSize = 0;
            ut->pExtra = uprv_malloc(extraSpace);
            if (ut->pExtra == nullptr) {
                *status = U_MEMORY_ALLOCATION_ERROR;
                return ut;
            }
            ut->extraSize = extraSpace;
            ut->flags |= UTEXT_EXTRA_HEAP_ALLOCATED;
        }
    }
    // From here on, state of the previous text is wiped, while magic, flags, sizeOfStruct and the
    // extra space survive because they describe the record's own storage.
    ut->flags |= UTEXT_OPEN;
    ut->pFuncs = nullptr;
    ut->context = nullptr;
    ut->chunkContents = nullptr;
    ut->p = ut->q = ut->r = nullptr;
    ut->privP = nullptr;
    ut->a = 0;
    ut->b = ut->c = 0;
    ut->chunkOffset = ut->chunkLength = 0;
    ut->chunkNativeStart = ut->chunkNativeLimit = 0;
    ut->nativeIndexingLimit = 0;
    ut->providerProperties = 0;
    ut->privA = 0;
    ut->privB = ut->privC = 0;
    // The whole block is cleared, not just the requested part, so a reused record shows its new
    // provider no leftovers.
    if (ut->pExtra != nullptr && ut->extraSize > 0) {
        memset(ut->pExtra, 0, ut->extraSize);
    }
    return ut;
}

U_CAPI UText *U_EXPORT2 utext_close(UText *ut) {
    // Closing a caller-owned record a second time does nothing, because the first close cleared
    // the open flag.
    if (!isValid(ut) || (ut->flags & UTEXT_OPEN) == 0) {
        return ut;
    }
    // The provider goes first: its close function may still need the extra space that is released
    // below.
    if (ut->pFuncs != nullptr && ut->pFuncs->close != nullptr) {
        ut->pFuncs->close(ut);
    }
    ut->flags &= ~UTEXT_OPEN;
    if (ut->flags & UTEXT_EXTRA_HEAP_ALLOCATED) {
        uprv_free(ut->pExtra);
        ut->pExtra = nullptr;
        ut->flags &= ~UTEXT_EXTRA_HEAP_ALLOCATED;
        ut->extraSize = 0;
    }
    ut->pFuncs = nullptr;
    // Only a record allocated by utext_setup is freed, and null tells the caller it is gone. A
    // caller-owned record keeps its magic number and can be set up again.
    if (ut->flags & UTEXT_HEAP_ALLOCATED) {
        ut->magic = 0;
        uprv_free(ut);
        return nullptr;
    }
    return ut;
}

// Copies the record and its extra space but not the text, then redirects pointers that led into
// the source record so that they lead into the copy. Both records end up reading the same text.
UText *utext_shallowCloneRecord(UText *dest, const UText *src, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return dest;
    }
    int32_t srcExtraSize = src->extraSize;
    dest = utext_setup(dest, srcExtraSize, status);
    if (U_FAILURE(*status)) {
        return dest;
    }
    // These four fields describe how dest itself is stored. Taking them from src would make
    // utext_close free the wrong memory or miss memory that dest owns.
    void *destExtra = dest->pExtra;
    int32_t destFlags = dest->flags;
    int32_t destExtraSize = dest->extraSize;
    int32_t destStructSize = dest->sizeOfStruct;
    // The smaller structure size bounds the copy, so neither record is read or written beyond its
    // end.
    int32_t sizeToCopy = src->sizeOfStruct < destStructSize ? src->sizeOfStruct : destStructSize;
    memcpy(dest, src, sizeToCopy);
    dest->pExtra = destExtra;
    dest->flags = destFlags;
    dest->extraSize = destExtraSize;
    dest->sizeOfStruct = destStructSize;
    // The setup call above guaranteed that dest has at least srcExtraSize bytes.
    if (srcExtraSize > 0) {
        memcpy(dest->pExtra, src->pExtra, srcExtraSize);
    }
    const void *srcRecord = src;
    int32_t srcSize = src->sizeOfStruct;
    // A provider may keep its text or state inside the record or its extra space. Such pointers
    // would still aim at src and dangle once src is closed; pointers to outside text stay as they
    // are.
    const void **ptrs[] = {&dest->context, &dest->p, &dest->q, &dest->r};
    for (const void **pp : ptrs) {
        *pp = relocate(*pp, srcRecord, srcSize, dest);
        *pp = relocate(*pp, src->pExtra, srcExtraSize, destExtra);
    }
    // Handled apart from the loop because of its different pointer type, with the same two steps:
    // record first, then extra space.
    dest->chunkContents =
        static_cast<const UChar *>(relocate(dest->chunkContents, srcRecord, srcSize, dest));
    dest->chunkContents = static_cast<const UChar *>(
        relocate(dest->chunkContents, src->pExtra, srcExtraSize, destExtra));
    // A shallow copy shares the text: only the source may release it, or
    // closing both would free it twice.
    UTEXT_CLEAR_PROP(dest, UTEXT_PROVIDER_OWNS_TEXT);
    return dest;
}

U_CAPI UText *U_EXPORT2 utext_clone(UText *dest, const UText *src, UBool deep, UBool readOnly,
                                    UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return dest;
    }
    // Cloning a record onto itself is refused, since setting up the destination would close the
    // source before it is copied.
    if (!isValid(src) || (src->flags & UTEXT_OPEN) == 0 || src->pFuncs == nullptr ||
        src->pFuncs->clone == nullptr || src == dest) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return dest;
    }
    UText *result = src->pFuncs->clone(dest, src, deep, status);
    // Read-only access is applied to the finished clone alone; the source keeps its write
    // permission.
    if (U_SUCCESS(*status) && readOnly && result != nullptr) {
        utext_freeze(result);
    }
    return result;
}

// Equality means the same provider, the same context and the same position. The text is not
// compared, so equal contents in two different buffers count as different.
U_CAPI UBool U_EXPORT2 utext_equals(const UText *a, const UText *b) {
    if (!isValid(a) || !isValid(b) || a->pFuncs != b->pFuncs || a->context != b->context) {
        return false;
    }
    return utext_getNativeIndex(a) == utext_getNativeIndex(b);
}

/* ---- Length and properties ---- */

U_CAPI int64_t U_EXPORT2 utext_nativeLength(UText *ut) {
    return ut->pFuncs->nativeLength(ut);
}

U_CAPI UBool U_EXPORT2 utext_isLengthExpensive(const UText *ut) {
    return UTEXT_HAS_PROP(ut, UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE);
}

U_CAPI UBool U_EXPORT2 utext_isWritable(const UText *ut) {
    return UTEXT_HAS_PROP(ut, UTEXT_PROVIDER_WRITABLE);
}

U_CAPI UBool U_EXPORT2 utext_hasMetaData(const UText *ut) {
    return UTEXT_HAS_PROP(ut, UTEXT_PROVIDER_HAS_META_DATA);
}

// Clears the flag that utext_replace and utext_copy test, so later edits through this record fail
// with U_NO_WRITE_PERMISSION.
U_CAPI void U_EXPORT2 utext_freeze(UText *ut) {
    UTEXT_CLEAR_PROP(ut, UTEXT_PROVIDER_WRITABLE);
}

/* ---- Native indexes ---- */

U_CAPI int64_t U_EXPORT2 utext_getNativeIndex(const UText *ut) {
    // The same one-for-one rule as in offsetInChunk, applied in the other direction; past the
    // limit the provider converts chunkOffset.
    if (ut->chunkOffset <= ut->nativeIndexingLimit) {
        return ut->chunkNativeStart + ut->chunkOffset;
    }
    return ut->pFuncs->mapOffsetToNative(ut);
}

U_CAPI void U_EXPORT2 utext_setNativeIndex(UText *ut, int64_t index) {
    // The limit itself counts as outside, because the unit at that index belongs to the next
    // chunk. The access call asks for the chunk that continues forward from index.
    if (index < ut->chunkNativeStart || index >= ut->chunkNativeLimit) {
        ut->pFuncs->access(ut, index, true);
    } else {
        ut->chunkOffset = offsetInChunk(ut, index);
    }
    // Never stop between the halves of a pair.
    if (ut->chunkOffset < ut->chunkLength && U16_IS_TRAIL(ut->chunkContents[ut->chunkOffset])) {
        // A trail at offset 0 may have its lead at the end of the previous chunk. Access with
        // false loads the chunk before this boundary and leaves the offset at its end.
        if (ut->chunkOffset == 0) {
            ut->pFuncs->access(ut, ut->chunkNativeStart, false);
        }
        if (ut->chunkOffset > 0 && U16_IS_LEAD(ut->chunkContents[ut->chunkOffset - 1])) {
            --ut->chunkOffset;
        }
    }
}

// Reports where the preceding code point starts and leaves the position where it was.
U_CAPI int64_t U_EXPORT2 utext_getPreviousNativeIndex(UText *ut) {
    int32_t i = ut->chunkOffset - 1;
    if (i >= 0) {
        UChar c = ut->chunkContents[i];
        if (!U16_IS_TRAIL(c)) {
            // A preceding unit that is not a trail is a whole code point, so stepping back by one
            // unit is enough and no chunk changes.
            if (i <= ut->nativeIndexingLimit) {
                return ut->chunkNativeStart + i;
            }
            // mapOffsetToNative reads chunkOffset from the record, so the offset is moved for the
            // call and then put back.
            ut->chunkOffset = i;
            int64_t result = ut->pFuncs->mapOffsetToNative(ut);
            ut->chunkOffset = i + 1;
            return result;
        }
    }
    // At the very start of the text there is nothing to step back over. Going on would make the
    // forward step move away from 0.
    if (ut->chunkOffset == 0 && ut->chunkNativeStart == 0) {
        return 0;
    }
    // A pair or a chunk boundary: step back and forth.
    utext_previous32(ut);
    int64_t result = utext_getNativeIndex(ut);
    utext_next32(ut);
    return result;
}

/* ---- Iteration ---- */

U_CAPI UChar32 U_EXPORT2 utext_current32(UText *ut) {
    if (ut->chunkOffset == ut->chunkLength) {
        // At the chunk end: the next chunk, if any.
        if (!ut->pFuncs->access(ut, ut->chunkNativeLimit, true)) {
            return U_SENTINEL;
        }
    }
    UChar32 c = ut->chunkContents[ut->chunkOffset];
    if (!U16_IS_LEAD(c)) {
        return c;
    }
    UChar32 trail = 0;
    if (ut->chunkOffset + 1 < ut->chunkLength) {
        trail = ut->chunkContents[ut->chunkOffset + 1];
    } else {
        // The trail may be the next chunk's first unit: peek, then come back.
        int64_t boundary = ut->chunkNativeLimit;
        int64_t originalStart = ut->chunkNativeStart;
        int32_t originalOffset = ut->chunkOffset;
        // The lead's native index is taken now, while its chunk is still loaded, as a way back if
        // the chunk comes back with different bounds.
        int64_t leadIndex = utext_getNativeIndex(ut);
        if (ut->pFuncs->access(ut, boundary, true) && ut->chunkOffset < ut->chunkLength) {
            trail = ut->chunkContents[ut->chunkOffset];
        }
        // Access with false brings back the chunk that ends at the boundary. The saved offset is
        // valid only if that chunk starts where the old one did; otherwise the lead is located
        // again by its native index.
        ut->pFuncs->access(ut, boundary, false);
        if (ut->chunkNativeStart == originalStart) {
            ut->chunkOffset = originalOffset;
        } else {
            ut->pFuncs->access(ut, leadIndex, true);
        }
    }
    // D83D followed by DE00 gives U+1F600. A lead with no trail after it is returned as it is.
    if (U16_IS_TRAIL(trail)) {
        return U16_GET_SUPPLEMENTARY(c, trail);
    }
    return c;
}

// Returns the code point at the position and moves past it. U_SENTINEL marks the end of the text.
U_CAPI UChar32 U_EXPORT2 utext_next32(UText *ut) {
    if (ut->chunkOffset >= ut->chunkLength) {
        if (!ut->pFuncs->access(ut, ut->chunkNativeLimit, true)) {
            return U_SENTINEL;
        }
    }
    UChar32 c = ut->chunkContents[ut->chunkOffset++];
    if (!U16_IS_LEAD(c)) {
        return c;
    }
    // A pair can be split across chunks. The lead is already consumed, so moving to the next chunk
    // loses nothing even if no trail follows.
    if (ut->chunkOffset >= ut->chunkLength) {
        if (!ut->pFuncs->access(ut, ut->chunkNativeLimit, true)) {
            return c;  // unpaired lead at the end of the text
        }
    }
    UChar32 trail = ut->chunkContents[ut->chunkOffset];
    if (!U16_IS_TRAIL(trail)) {
        return c;
    }
    ++ut->chunkOffset;
    return U16_GET_SUPPLEMENTARY(c, trail);
}

// Mirror image of utext_next32: moves back over one code point and returns it, loading the chunk
// before the current one when the offset is 0.
U_CAPI UChar32 U_EXPORT2 utext_previous32(UText *ut) {
    if (ut->chunkOffset <= 0) {
        if (!ut->pFuncs->access(ut, ut->chunkNativeStart, false)) {
            return U_SENTINEL;
        }
    }
    UChar32 c = ut->chunkContents[--ut->chunkOffset];
    if (!U16_IS_TRAIL(c)) {
        return c;
    }
    if (ut->chunkOffset <= 0) {
        if (!ut->pFuncs->access(ut, ut->chunkNativeStart, false)) {
            return c;  // unpaired trail at the start of the text
        }
    }
    // The lead is only looked at here. If it is not one, the offset stays on the lone trail, which
    // counts as a code point of its own.
    UChar32 lead = ut->chunkContents[ut->chunkOffset - 1];
    if (!U16_IS_LEAD(lead)) {
        return c;
    }
    --ut->chunkOffset;
    return U16_GET_SUPPLEMENTARY(lead, c);
}

U_CAPI UChar32 U_EXPORT2 utext_next32From(UText *ut, int64_t index) {
    if (index < ut->chunkNativeStart || index >= ut->chunkNativeLimit) {
        if (!ut->pFuncs->access(ut, index, true)) {
            return U_SENTINEL;
        }
    } else {
        ut->chunkOffset = offsetInChunk(ut, index);
    }
    // The mapped offset can still be at the chunk end; utext_next32 then takes care of loading the
    // next chunk.
    if (ut->chunkOffset >= ut->chunkLength) {
        return utext_next32(ut);
    }
    UChar32 c = ut->chunkContents[ut->chunkOffset];
    // A surrogate may be half of a pair, with index on its trail. utext_setNativeIndex moves back
    // to the lead, so the whole code point is returned.
    if (U16_IS_SURROGATE(c)) {
        utext_setNativeIndex(ut, index);
        return utext_next32(ut);
    }
    ++ut->chunkOffset;
    return c;
}

U_CAPI UChar32 U_EXPORT2 utext_previous32From(UText *ut, int64_t index) {
    // The bounds are the reverse of the forward case: the unit before index is needed, so the
    // chunk's start is outside and its limit is inside.
    if (index <= ut->chunkNativeStart || index > ut->chunkNativeLimit) {
        if (!ut->pFuncs->access(ut, index, false)) {
            return U_SENTINEL;
        }
    } else {
        ut->chunkOffset = offsetInChunk(ut, index);
        // An index after the chunk start can still map to offset 0, which leaves no unit before it
        // in this chunk.
        if (ut->chunkOffset == 0 && !ut->pFuncs->access(ut, index, false)) {
            return U_SENTINEL;
        }
    }
    UChar32 c = ut->chunkContents[ut->chunkOffset - 1];
    // Repositioning first matters when index falls inside a pair: the position moves to the lead,
    // and the code point before that pair is returned.
    if (U16_IS_SURROGATE(c)) {
        utext_setNativeIndex(ut, index);
        return utext_previous32(ut);
    }
    --ut->chunkOffset;
    return c;
}

U_CAPI UChar32 U_EXPORT2 utext_char32At(UText *ut, int64_t index) {
    // Shortcut for the stretch where native and UTF-16 indexes agree. Surrogates and everything
    // else take the general route below.
    if (index >= ut->chunkNativeStart && index < ut->chunkNativeStart + ut->nativeIndexingLimit) {
        int32_t offset = (int32_t)(index - ut->chunkNativeStart);
        UChar c = ut->chunkContents[offset];
        if (!U16_IS_SURROGATE(c)) {
            ut->chunkOffset = offset;
            return c;
        }
    }
    utext_setNativeIndex(ut, index);
    return utext_current32(ut);
}

// Moves by code points, not units. On false the position stays at the end of the text that was
// reached and is not restored.
U_CAPI UBool U_EXPORT2 utext_moveIndex32(UText *ut, int32_t delta) {
    for (; delta > 0; --delta) {
        if (ut->chunkOffset >= ut->chunkLength &&
            !ut->pFuncs->access(ut, ut->chunkNativeLimit, true)) {
            return false;
        }
        UChar c = ut->chunkContents[ut->chunkOffset];
        // Surrogates go through utext_next32, so a pair counts as one step even when split between
        // chunks.
        if (U16_IS_SURROGATE(c)) {
            if (utext_next32(ut) == U_SENTINEL) {
                return false;
            }
        } else {
            ++ut->chunkOffset;
        }
    }
    for (; delta < 0; ++delta) {
        if (ut->chunkOffset <= 0 && !ut->pFuncs->access(ut, ut->chunkNativeStart, false)) {
            return false;
        }
        // After the access above, the offset is past 0, so the unit before it can be read.
        UChar c = ut->chunkContents[ut->chunkOffset - 1];
        if (U16_IS_SURROGATE(c)) {
            if (utext_previous32(ut) == U_SENTINEL) {
                return false;
            }
        } else {
            --ut->chunkOffset;
        }
    }
    return true;
}

/* ---- Text operations ---- */

U_CAPI int32_t U_EXPORT2 utext_extract(UText *ut, int64_t start, int64_t limit, UChar *dest,
                                       int32_t destCapacity, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    if (!isValid(ut)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    return ut->pFuncs->extract(ut, start, limit, dest, destCapacity, status);
}

U_CAPI int32_t U_EXPORT2 utext_replace(UText *ut, int64_t start, int64_t limit, const UChar *src,
                                       int32_t length, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    if (!isValid(ut)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // The flag can be cleared by utext_freeze, and a provider may have no replace function at all.
    // Both give the same error.
    if (!utext_isWritable(ut) || ut->pFuncs->replace == nullptr) {
        *status = U_NO_WRITE_PERMISSION;
        return 0;
    }
    return ut->pFuncs->replace(ut, start, limit, src, length, status);
}

U_CAPI void U_EXPORT2 utext_copy(UText *ut, int64_t start, int64_t limit, int64_t destIndex,
                                 UBool move, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (!isValid(ut)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // Moving and copying both change the text, so each needs the same write permission as
    // utext_replace.
    if (!utext_isWritable(ut) || ut->pFuncs->copy == nullptr) {
        *status = U_NO_WRITE_PERMISSION;
        return;
    }
    ut->pFuncs->copy(ut, start, limit, destIndex, move, status);
}
