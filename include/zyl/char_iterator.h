/*
 * zyl: the flat UTF-16 text iterator record.
 *
 * A UCharIterator is a caller-owned record with a table of function slots
 * that delivers UTF-16 code units one at a time over a text of any storage.
 * String comparison (u_strCompareIter) and incremental normalization read
 * text through it. The providers that fill the record (uiter_set*) live with
 * the character iterators.
 */
#ifndef ZYL_CHAR_ITERATOR_H
#define ZYL_CHAR_ITERATOR_H

#include "zyl/status.h"

/* Origins for getIndex and move. Any other origin returns -1 and changes nothing. */
typedef enum UCharIteratorOrigin {
    UITER_START,
    UITER_CURRENT,
    UITER_LIMIT,
    UITER_ZERO,
    UITER_LENGTH
} UCharIteratorOrigin;

/* getIndex/move result meaning "the index is not known yet". */
#define UITER_UNKNOWN_INDEX (-2)
/* getState result meaning "this iterator cannot save its position". */
#define UITER_NO_STATE ((uint32_t)0xffffffff)

typedef struct UCharIterator UCharIterator;

typedef int32_t U_EXPORT2 UCharIteratorGetIndex(UCharIterator *iter, UCharIteratorOrigin origin);
typedef int32_t U_EXPORT2 UCharIteratorMove(UCharIterator *iter, int32_t delta,
                                            UCharIteratorOrigin origin);
typedef UBool U_EXPORT2 UCharIteratorHasNext(UCharIterator *iter);
typedef UBool U_EXPORT2 UCharIteratorHasPrevious(UCharIterator *iter);
typedef UChar32 U_EXPORT2 UCharIteratorCurrent(UCharIterator *iter);
typedef UChar32 U_EXPORT2 UCharIteratorNext(UCharIterator *iter);
typedef UChar32 U_EXPORT2 UCharIteratorPrevious(UCharIterator *iter);
typedef int32_t U_EXPORT2 UCharIteratorReserved(UCharIterator *iter, int32_t something);
typedef uint32_t U_EXPORT2 UCharIteratorGetState(const UCharIterator *iter);
typedef void U_EXPORT2 UCharIteratorSetState(UCharIterator *iter, uint32_t state,
                                             UErrorCode *pErrorCode);

struct UCharIterator {
    const void *context;     /* the text, provider-defined */
    int32_t length;          /* length in UTF-16 units (UTF-8 provider: -1 until known) */
    int32_t start;           /* start of the iteration range */
    int32_t index;           /* current UTF-16 index */
    int32_t limit;           /* end of the iteration range */
    int32_t reservedField;   /* used only by the UTF-8 provider */
    UCharIteratorGetIndex *getIndex;
    UCharIteratorMove *move;
    UCharIteratorHasNext *hasNext;
    UCharIteratorHasPrevious *hasPrevious;
    UCharIteratorCurrent *current;    /* unit at the index, -1 at the ends */
    UCharIteratorNext *next;          /* unit at the index, then advance */
    UCharIteratorPrevious *previous;  /* step back, then the unit there */
    UCharIteratorReserved *reservedFn; /* always null */
    UCharIteratorGetState *getState;
    UCharIteratorSetState *setState;
};

#endif /* ZYL_CHAR_ITERATOR_H */
