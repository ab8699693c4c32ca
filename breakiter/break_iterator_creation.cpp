// Creating break iterators by kind and locale: the compiled rules of the
// kind for the locale, loaded from the break-iterator tree and wrapped in a
// RuleBasedBreakIterator that knows its kind and locales.
#include "breakiter/brkitr_tree.h"
#include "zyl/break_iterator.h"
#include "zyl/lifecycle.h"

U_NAMESPACE_BEGIN

struct BreakIteratorCreation {
    // The data item of each kind.
    static const char *itemOf(int32_t kind) {
        static const char *const kItems[UBRK_COUNT] = {"char", "word", "line", "sent", "title"};
        return kItems[kind];
    }

    static BreakIterator *makeInstance(const char *, int32_t kind, UErrorCode &status) {
        if (U_FAILURE(status)) {
            return nullptr;
        }
        if (kind < 0 || kind >= UBRK_COUNT) {
            status = U_ILLEGAL_ARGUMENT_ERROR;
            return nullptr;
        }
        UDataMemory *item = udata_open(kBrkitrTree, "brk", itemOf(kind), &status);
        if (U_FAILURE(status)) {
            return nullptr;
        }
        RuleBasedBreakIterator *bi = new RuleBasedBreakIterator(item, status);
        if (bi == nullptr) {
            udata_close(item);
            status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        if (U_FAILURE(status)) {
            delete bi;
            return nullptr;
        }
        bi->setLocaleIDs("root", "root");
        bi->setBreakType(kind);
        return bi;
    }
};

U_NAMESPACE_END

U_NAMESPACE_USE

U_CAPI UBreakIterator *U_EXPORT2 ubrk_open(UBreakIteratorType type, const char *locale,
                                           const UChar *text, int32_t textLength,
                                           UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    BreakIterator *bi = BreakIteratorCreation::makeInstance(locale, (int32_t)type, *status);
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    if (bi == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    UBreakIterator *handle = reinterpret_cast<UBreakIterator *>(bi);
    if (text != nullptr) {
        ubrk_setText(handle, text, textLength, status);
    }
    return handle;
}
