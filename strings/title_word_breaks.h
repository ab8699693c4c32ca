// Word boundaries for titlecasing. Case mapping sits below break iteration,
// so it declares here the few operations it needs of a word break iterator,
// and break iteration defines them (breakiter/title_word_breaks.cpp). The
// iterator is a UBreakIterator handle; a null one does nothing.
#ifndef ZYL_STRINGS_TITLE_WORD_BREAKS_H
#define ZYL_STRINGS_TITLE_WORD_BREAKS_H

#include "zyl/platform.h"
#include "zyl/status.h"
#include "zyl/utext.h"

typedef struct UBreakIterator UBreakIterator;

U_NAMESPACE_BEGIN
namespace titlebreaks {

// A new word break iterator for locale (null: the default locale), without
// text; null with the status set on failure.
U_HIDDEN UBreakIterator *openWordIterator(const char *locale, UErrorCode &status);
// Iterates over text (UTF-16, length units; not copied) or a UText.
U_HIDDEN void setText(UBreakIterator *bi, const UChar *text, int32_t length, UErrorCode &status);
U_HIDDEN void setUText(UBreakIterator *bi, UText *text, UErrorCode &status);
// The first boundary (0) and the next ones; -1 at the end.
U_HIDDEN int32_t first(UBreakIterator *bi);
U_HIDDEN int32_t next(UBreakIterator *bi);
U_HIDDEN void close(UBreakIterator *bi);

// The end of the next title segment of a text of length units: the first
// call (started false) takes the iterator's first boundary (0, which ends no
// segment: the caller skips it), later calls the next ones; the end of the
// iterator, or a boundary beyond length, counts as length.
inline int32_t nextSegmentEnd(UBreakIterator *bi, bool &started, int32_t length) {
    int32_t index = started ? next(bi) : first(bi);
    started = true;
    return index == -1 || index > length ? length : index;
}

}  // namespace titlebreaks
U_NAMESPACE_END

#endif
