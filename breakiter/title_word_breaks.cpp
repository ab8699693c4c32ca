// The word break iterators that titlecasing asks for (declared by case
// mapping in strings/title_word_breaks.h).
#include "strings/title_word_breaks.h"

#include "zyl/break_iterator.h"
#include "zyl/data.h"

// Forwards to the ubrk_ C functions: a caller opens an iterator without text, sets the text, takes
// boundaries from first and then next until UBRK_DONE, and closes it.
U_NAMESPACE_BEGIN
namespace titlebreaks {

UBreakIterator *openWordIterator(const char *locale, UErrorCode &status) {
    return ubrk_open(UBRK_WORD, locale, nullptr, 0, &status);
}

void setText(UBreakIterator *bi, const UChar *text, int32_t length, UErrorCode &status) {
    // A null iterator is skipped with status unchanged, so this call does not report a failed
    // open.
    if (bi != nullptr) {
        ubrk_setText(bi, text, length, &status);
    }
}

void setUText(UBreakIterator *bi, UText *text, UErrorCode &status) {
    if (bi != nullptr) {
        ubrk_setUText(bi, text, &status);
    }
}

int32_t first(UBreakIterator *bi) {
    // With a null iterator, a loop that stops at UBRK_DONE ends before its first boundary.
    return bi != nullptr ? ubrk_first(bi) : UBRK_DONE;
}

int32_t next(UBreakIterator *bi) {
    return bi != nullptr ? ubrk_next(bi) : UBRK_DONE;
}

void close(UBreakIterator *bi) {
    ubrk_close(bi);
}

}  // namespace titlebreaks
U_NAMESPACE_END
