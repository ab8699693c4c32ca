// The flat ubrk_* interface over BreakIterator and RuleBasedBreakIterator.
#include <string.h>

#include "breakiter/break_data.h"
#include "foundation/memory.h"
#include "zyl/break_iterator.h"

// Exposes break iterators to C callers as opaque handles. A handle is a BreakIterator pointer
// under another type: calls check their arguments where there is a status to report to, convert
// the handle back and forward to the object. Handles come from the open functions or
// ubrk_safeClone and end in ubrk_close, which must know whether the object lives on the heap or in
// the caller's buffer. Text given as UChars passes through a temporary UText.
U_NAMESPACE_USE

namespace {

BreakIterator *asIterator(UBreakIterator *bi) {
    return reinterpret_cast<BreakIterator *>(bi);
}
const BreakIterator *asIterator(const UBreakIterator *bi) {
    return reinterpret_cast<const BreakIterator *>(bi);
}
// Takes a BreakIterator pointer so that a derived pointer is converted to the base before the
// reinterpret_cast. asIterator reverses exactly this cast; casting a derived pointer directly
// could give a different address.
UBreakIterator *asHandle(BreakIterator *bi) {
    return reinterpret_cast<UBreakIterator *>(bi);
}

// A shallow clone shares the characters instead of copying them, so the caller's text must stay
// alive and unchanged while the iterator uses it. Closing the local UText does not affect the
// clone.
void setUCharsText(BreakIterator *bi, const UChar *text, int32_t textLength, UErrorCode *status) {
    // The UText lives on the stack: the iterator keeps a shallow clone of it.
    UText ut = UTEXT_INITIALIZER;
    utext_openUChars(&ut, text, textLength, status);
    bi->setText(&ut, *status);
    utext_close(&ut);
}

}  // namespace

U_CAPI UBreakIterator *U_EXPORT2 ubrk_openRules(const UChar *rules, int32_t rulesLength,
                                                const UChar *text, int32_t textLength,
                                                UParseError *parseErr, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    // A length of -1 means that the rules end with a zero; other negative lengths are refused.
    if (rules == nullptr || rulesLength < -1) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    // The constructor needs a UParseError to write to, so this one stands in when the caller
    // passes null.
    UParseError unused;
    UnicodeString ruleString(rulesLength == -1, rules, rulesLength);
    RuleBasedBreakIterator *result =
        new RuleBasedBreakIterator(ruleString, parseErr != nullptr ? *parseErr : unused, *status);
    if (result == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    if (U_FAILURE(*status)) {
        delete result;
        return nullptr;
    }
    if (text != nullptr) {
        setUCharsText(result, text, textLength, status);
    }
    return asHandle(result);
}

U_CAPI UBreakIterator *U_EXPORT2 ubrk_openBinaryRules(const uint8_t *binaryRules,
                                                      int32_t rulesLength, const UChar *text,
                                                      int32_t textLength, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    // A block too short for the header is refused before the constructor could read it. A null
    // pointer or negative length is a bad argument; a length from 0 up to just below the header
    // size is bad data and gets U_INVALID_FORMAT_ERROR.
    if (binaryRules == nullptr || rulesLength < RBBI_DATA_HEADER_SIZE) {
        *status = binaryRules == nullptr || rulesLength < 0 ? U_ILLEGAL_ARGUMENT_ERROR
                                                            : U_INVALID_FORMAT_ERROR;
        return nullptr;
    }
    RuleBasedBreakIterator *result =
        new RuleBasedBreakIterator(binaryRules, (uint32_t)rulesLength, *status);
    if (result == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    if (U_FAILURE(*status)) {
        delete result;
        return nullptr;
    }
    if (text != nullptr) {
        setUCharsText(result, text, textLength, status);
    }
    return asHandle(result);
}

U_CAPI int32_t U_EXPORT2 ubrk_getBinaryRules(UBreakIterator *bi, uint8_t *binaryRules,
                                             int32_t rulesCapacity, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    // The class IDs must be equal before the downcast. Null and an iterator of another class both
    // give null here and are reported as an illegal argument.
    RuleBasedBreakIterator *rbbi = bi != nullptr && asIterator(bi)->getDynamicClassID() ==
                                                        RuleBasedBreakIterator::getStaticClassID()
                                       ? static_cast<RuleBasedBreakIterator *>(asIterator(bi))
                                       : nullptr;
    if (rbbi == nullptr || rulesCapacity < 0 || (binaryRules == nullptr && rulesCapacity > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    uint32_t length = 0;
    const uint8_t *rules = rbbi->getBinaryRules(length);
    // Nothing is copied when the buffer is too small, but the length is still returned. A caller
    // can pass null and 0 to learn the size, reset the U_BUFFER_OVERFLOW_ERROR, allocate and call
    // again.
    if ((int32_t)length > rulesCapacity) {
        *status = U_BUFFER_OVERFLOW_ERROR;
    } else if (length > 0) {
        memcpy(binaryRules, rules, length);
    }
    return (int32_t)length;
}

U_CAPI UBreakIterator *U_EXPORT2 ubrk_safeClone(const UBreakIterator *bi, void *stackBuffer,
                                                int32_t *pBufferSize, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (pBufferSize == nullptr || bi == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    // Clears a warning left by an earlier clone, so that finding it after this call means this
    // clone was allocated.
    if (*status == U_SAFECLONE_ALLOCATED_WARNING) {
        *status = U_ZERO_ERROR;
    }
    BreakIterator *source = const_cast<BreakIterator *>(asIterator(bi));
    return asHandle(source->createBufferClone(stackBuffer, *pBufferSize, *status));
}

U_CAPI void U_EXPORT2 ubrk_close(UBreakIterator *bi) {
    BreakIterator *iterator = asIterator(bi);
    if (iterator == nullptr) {
        return;
    }
    // The flag must be read before the destructor runs, since it is a part of the object. Clones
    // in caller memory must not reach delete, which would free storage that the heap did not give
    // out.
    if (iterator->isBufferClone()) {
        // The memory is the caller's: destroy the object only, and mark the
        // storage so that a use after close is easy to spot.
        iterator->~BreakIterator();
        uint32_t dead = 0xdeadbeef;
        memcpy(bi, &dead, sizeof(dead));
    } else {
        delete iterator;
    }
}

U_CAPI void U_EXPORT2 ubrk_setText(UBreakIterator *bi, const UChar *text, int32_t textLength,
                                   UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    // Null text with length 0 is accepted as empty text. Null with -1 is refused, because -1 asks
    // to look for a final zero.
    if (bi == nullptr || (text == nullptr && textLength != 0) || textLength < -1) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    setUCharsText(asIterator(bi), text, textLength, status);
}

U_CAPI void U_EXPORT2 ubrk_setUText(UBreakIterator *bi, UText *text, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    // Here the UText is the caller's own and is passed on as it is; closing it remains up to the
    // caller.
    if (bi == nullptr || text == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    asIterator(bi)->setText(text, *status);
}

// This and the movement functions below have no status to report through, so bi must be a live
// handle. What they return is the iterator's own answer, unchanged.
U_CAPI int32_t U_EXPORT2 ubrk_current(const UBreakIterator *bi) {
    return asIterator(bi)->current();
}

U_CAPI int32_t U_EXPORT2 ubrk_next(UBreakIterator *bi) {
    return asIterator(bi)->next();
}

U_CAPI int32_t U_EXPORT2 ubrk_previous(UBreakIterator *bi) {
    return asIterator(bi)->previous();
}

U_CAPI int32_t U_EXPORT2 ubrk_first(UBreakIterator *bi) {
    return asIterator(bi)->first();
}

U_CAPI int32_t U_EXPORT2 ubrk_last(UBreakIterator *bi) {
    return asIterator(bi)->last();
}

U_CAPI int32_t U_EXPORT2 ubrk_preceding(UBreakIterator *bi, int32_t offset) {
    return asIterator(bi)->preceding(offset);
}

U_CAPI int32_t U_EXPORT2 ubrk_following(UBreakIterator *bi, int32_t offset) {
    return asIterator(bi)->following(offset);
}

U_CAPI UBool U_EXPORT2 ubrk_isBoundary(UBreakIterator *bi, int32_t offset) {
    return asIterator(bi)->isBoundary(offset);
}

// The rule status belongs to RuleBasedBreakIterator, so the handle must refer to one.
U_CAPI int32_t U_EXPORT2 ubrk_getRuleStatus(UBreakIterator *bi) {
    return static_cast<RuleBasedBreakIterator *>(asIterator(bi))->getRuleStatus();
}

U_CAPI int32_t U_EXPORT2 ubrk_getRuleStatusVec(UBreakIterator *bi, int32_t *fillInVec,
                                               int32_t capacity, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    return static_cast<RuleBasedBreakIterator *>(asIterator(bi))
        ->getRuleStatusVec(fillInVec, capacity, *status);
}
