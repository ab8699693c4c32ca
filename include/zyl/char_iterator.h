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
    const void *context;   /* the text, provider-defined */
    int32_t length;        /* length in UTF-16 units (UTF-8 provider: -1 until known) */
    int32_t start;         /* start of the iteration range */
    int32_t index;         /* current UTF-16 index */
    int32_t limit;         /* end of the iteration range */
    int32_t reservedField; /* used only by the UTF-8 provider */
    UCharIteratorGetIndex *getIndex;
    UCharIteratorMove *move;
    UCharIteratorHasNext *hasNext;
    UCharIteratorHasPrevious *hasPrevious;
    UCharIteratorCurrent *current;     /* unit at the index, -1 at the ends */
    UCharIteratorNext *next;           /* unit at the index, then advance */
    UCharIteratorPrevious *previous;   /* step back, then the unit there */
    UCharIteratorReserved *reservedFn; /* always null */
    UCharIteratorGetState *getState;
    UCharIteratorSetState *setState;
};

#define uiter_current32 uiter_current32_4_1
#define uiter_next32 uiter_next32_4_1
#define uiter_previous32 uiter_previous32_4_1
#define uiter_getState uiter_getState_4_1
#define uiter_setState uiter_setState_4_1
#define uiter_setString uiter_setString_4_1
#define uiter_setUTF16BE uiter_setUTF16BE_4_1
#define uiter_setUTF8 uiter_setUTF8_4_1
#define uiter_setCharacterIterator uiter_setCharacterIterator_4_1
#define uiter_setReplaceable uiter_setReplaceable_4_1

/* The code point at the index (a pair is joined, from either half); the index
 * does not change. -1 at the end. */
U_CAPI UChar32 U_EXPORT2 uiter_current32(UCharIterator *iter);
/* The code point at the index, then moves past it; -1 at the end. */
U_CAPI UChar32 U_EXPORT2 uiter_next32(UCharIterator *iter);
/* Moves back over one code point and returns it; -1 at the start. */
U_CAPI UChar32 U_EXPORT2 uiter_previous32(UCharIterator *iter);

/* The position as a 32-bit state, or UITER_NO_STATE (also for a null iter). */
U_CAPI uint32_t U_EXPORT2 uiter_getState(const UCharIterator *iter);
/* Restores a state from uiter_getState. U_ILLEGAL_ARGUMENT_ERROR for a null
 * iter, U_UNSUPPORTED_ERROR when the provider cannot restore, otherwise the
 * provider's own check (U_INDEX_OUTOFBOUNDS_ERROR for a foreign state). */
U_CAPI void U_EXPORT2 uiter_setState(UCharIterator *iter, uint32_t state, UErrorCode *pErrorCode);

/*
 * Providers. A null iter does nothing; invalid text sets up a provider that
 * has no text (every read -1, set state U_UNSUPPORTED_ERROR).
 */

/* length units of s (-1: NUL-terminated). */
U_CAPI void U_EXPORT2 uiter_setString(UCharIterator *iter, const UChar *s, int32_t length);
/* Big-endian UTF-16 bytes: an even byte length, or -1 up to a 0x0000 unit. */
U_CAPI void U_EXPORT2 uiter_setUTF16BE(UCharIterator *iter, const char *s, int32_t length);
/* UTF-8 bytes (-1: NUL-terminated); ill-formed sequences read as U+FFFD.
 * UTF-16 indexes are counted lazily: move may return UITER_UNKNOWN_INDEX,
 * getIndex counts when it must. The state is (byte index << 1), plus 1 while
 * only the lead surrogate of a 4-byte sequence has been delivered. */
U_CAPI void U_EXPORT2 uiter_setUTF8(UCharIterator *iter, const char *s, int32_t length);

#ifdef __cplusplus
U_NAMESPACE_BEGIN
class CharacterIterator;
class Replaceable;
U_NAMESPACE_END

/* Delegates every slot to charIter, which must outlive the record. */
U_CAPI void U_EXPORT2 uiter_setCharacterIterator(UCharIterator *iter,
                                                 U_NAMESPACE_QUALIFIER CharacterIterator *charIter);
/* Reads rep through charAt; rep must outlive the record and keep its length. */
U_CAPI void U_EXPORT2 uiter_setReplaceable(UCharIterator *iter,
                                           const U_NAMESPACE_QUALIFIER Replaceable *rep);
#endif

#endif /* ZYL_CHAR_ITERATOR_H */
