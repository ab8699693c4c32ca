// zyl: the UText provider over a CharacterIterator (read-only).
//
// The text [0, endIndex()) is read through the iterator in aligned blocks of
// 16 units, kept in two buffers of the record's extra storage (p and q), so
// that stepping back over a block boundary reuses the previous block. Blocks
// may split a surrogate pair; the iteration functions join the halves across
// chunks. a holds the length; r the iterator owned by a clone, if any.
#include "foundation/memory.h"
#include "strings/utext_shared.h"
#include "zyl/character_iterator.h"
#include "zyl/string_functions.h"
#include "zyl/utext.h"
#include "zyl/utf16.h"

U_NAMESPACE_USE

namespace {

const int32_t kBlock = 16;

CharacterIterator *iterOf(const UText *ut) {
    return static_cast<CharacterIterator *>(const_cast<void *>(ut->context));
}

int32_t pinTo(int64_t index, int32_t length) {
    return index < 0 ? 0 : (index > length ? length : (int32_t)index);
}

UText *U_EXPORT2 ciClone(UText *dest, const UText *src, UBool deep, UErrorCode *status);

int64_t U_EXPORT2 ciNativeLength(UText *ut) {
    return ut->a;
}

UBool U_EXPORT2 ciAccess(UText *ut, int64_t index64, UBool forward) {
    int32_t length = (int32_t)ut->a;
    int32_t index = pinTo(index64, length);
    int32_t needed = forward ? (index == length ? length - 1 : index) : index - 1;
    int32_t blockStart = needed < 0 ? 0 : needed & ~(kBlock - 1);
    if (ut->chunkNativeStart != blockStart) {
        UChar *buffer =
            static_cast<UChar *>(const_cast<void *>((ut->chunkContents == ut->p ? ut->q : ut->p)));
        CharacterIterator *ci = iterOf(ut);
        int32_t n = length - blockStart < kBlock ? length - blockStart : kBlock;
        ci->setIndex(blockStart);
        for (int32_t k = 0; k < n; ++k) {
            buffer[k] = ci->nextPostInc();
        }
        ut->chunkContents = buffer;
        ut->chunkNativeStart = blockStart;
        ut->chunkNativeLimit = blockStart + n;
        ut->chunkLength = n;
        ut->nativeIndexingLimit = n;
    }
    ut->chunkOffset = index - (int32_t)ut->chunkNativeStart;
    return forward ? ut->chunkOffset < ut->chunkLength : ut->chunkOffset > 0;
}

int32_t U_EXPORT2 ciExtract(UText *ut, int64_t start, int64_t limit, UChar *dest,
                            int32_t destCapacity, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0) || start > limit) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    int32_t length = (int32_t)ut->a;
    int32_t si = pinTo(start, length);
    int32_t li = pinTo(limit, length);
    CharacterIterator *ci = iterOf(ut);
    ci->setIndex32(si);  // onto the lead of a pair
    int32_t count = 0;
    while (ci->getIndex() < li) {
        UChar32 c = ci->next32PostInc();
        int32_t n = U16_LENGTH(c);
        if (count + n <= destCapacity) {
            if (n == 1) {
                dest[count] = (UChar)c;
            } else {
                dest[count] = U16_LEAD(c);
                dest[count + 1] = U16_TRAIL(c);
            }
        } else {
            *status = U_BUFFER_OVERFLOW_ERROR;
        }
        count += n;
    }
    int32_t end = ci->getIndex();
    ciAccess(ut, end, true);
    return u_terminateUChars(dest, destCapacity, count, status);
}

void U_EXPORT2 ciClose(UText *ut) {
    if (ut->r != nullptr) {
        delete static_cast<CharacterIterator *>(const_cast<void *>(ut->r));
        ut->r = nullptr;
    }
}

const UTextFunctionTable kCharIterFuncs = {
    (int32_t)sizeof(UTextFunctionTable),
    0,
    0,
    0,
    ciClone,
    ciNativeLength,
    ciAccess,
    ciExtract,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    ciClose,
    nullptr,
    nullptr,
    nullptr,
};

UText *U_EXPORT2 ciClone(UText *dest, const UText *src, UBool deep, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return dest;
    }
    if (deep) {
        *status = U_UNSUPPORTED_ERROR;
        return nullptr;
    }
    CharacterIterator *copy = iterOf(src)->clone();
    if (copy == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return dest;
    }
    UText *result = utext_openCharacterIterator(dest, copy, status);
    if (U_FAILURE(*status)) {
        delete copy;
        return result;
    }
    result->r = copy;  // owned by the clone
    utext_setNativeIndex(result, utext_getNativeIndex(src));
    return result;
}

}  // namespace

U_CAPI UText *U_EXPORT2 utext_openCharacterIterator(UText *ut, CharacterIterator *ci,
                                                    UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (ci == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    if (ci->startIndex() > 0) {
        *status = U_UNSUPPORTED_ERROR;
        return nullptr;
    }
    ut = utext_setup(ut, 2 * kBlock * (int32_t)sizeof(UChar), status);
    if (U_FAILURE(*status)) {
        return ut;
    }
    ut->pFuncs = &kCharIterFuncs;
    ut->context = ci;
    ut->a = ci->endIndex();
    ut->p = ut->pExtra;
    ut->q = static_cast<UChar *>(ut->pExtra) + kBlock;
    ut->chunkContents = static_cast<const UChar *>(ut->p);
    // Load the first block at once: an empty placeholder chunk positioned at
    // offset 1 would let a backward step read a unit that is not there.
    ut->chunkNativeStart = -1;
    ciAccess(ut, 0, true);
    return ut;
}
