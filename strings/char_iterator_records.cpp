// zyl: the UCharIterator providers and the code point functions over them.
//
// Array providers (UChar strings, big-endian UTF-16 bytes, Replaceable) keep
// a UTF-16 index in [start, limit]. The CharacterIterator provider forwards
// every slot to the object. The UTF-8 provider walks bytes and counts UTF-16
// indexes lazily: start is the byte index, index the UTF-16 index or -1 while
// not counted, limit the byte length, length the UTF-16 length or -1, and
// reservedField a supplementary code point whose lead surrogate has been
// delivered but whose trail has not (start is then past its four bytes).
#include <string.h>

#include "zyl/char_iterator.h"
#include "zyl/character_iterator.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

// Presents text in several storage forms as a sequence of UTF-16 units behind one record of
// function pointers. A setter copies a constant template record over the caller's UCharIterator,
// then fills in the context and, where the provider uses them, the bounds; unusable arguments
// install the provider without text instead. After that, movement and reading go through the
// record's slots, and the code point functions at the end join surrogates using those slots alone.
// The record points at the text or object without copying it, so that must outlive the record, and
// a setter must run before other calls.
U_NAMESPACE_USE

namespace {

int32_t clampToInt32(int64_t v) {
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : (int32_t)v);
}

// ---- The provider without text (invalid arguments to a setter) ----

int32_t U_EXPORT2 noopGetIndex(UCharIterator *, UCharIteratorOrigin) {
    return 0;
}
int32_t U_EXPORT2 noopMove(UCharIterator *, int32_t, UCharIteratorOrigin) {
    return 0;
}
UBool U_EXPORT2 noopHasNext(UCharIterator *) {
    return false;
}
UChar32 U_EXPORT2 noopCurrent(UCharIterator *) {
    return U_SENTINEL;
}
uint32_t U_EXPORT2 noopGetState(const UCharIterator *) {
    return UITER_NO_STATE;
}
void U_EXPORT2 noopSetState(UCharIterator *, uint32_t, UErrorCode *pErrorCode) {
    // The only slot here that reports anything: there is no position to restore.
    if (pErrorCode != nullptr) {
        *pErrorCode = U_UNSUPPORTED_ERROR;
    }
}

// One function fills several slots: noopHasNext answers for both directions, and noopCurrent also
// serves as next and previous, so a loop over this record ends at once.
const UCharIterator noopIterator = {
    nullptr,      0,           0,           0,           0,           0,           noopGetIndex,
    noopMove,     noopHasNext, noopHasNext, noopCurrent, noopCurrent, noopCurrent, nullptr,
    noopGetState, noopSetState};

// ---- Array providers: Unit(iter, i) reads the UTF-16 unit at i ----

int32_t U_EXPORT2 arrayGetIndex(UCharIterator *iter, UCharIteratorOrigin origin) {
    switch (origin) {
    case UITER_ZERO: return 0;
    case UITER_START: return iter->start;
    case UITER_CURRENT: return iter->index;
    case UITER_LIMIT: return iter->limit;
    case UITER_LENGTH: return iter->length;
    default: return -1;
    }
}

int32_t U_EXPORT2 arrayMove(UCharIterator *iter, int32_t delta, UCharIteratorOrigin origin) {
    // The sum is formed in 64 bits, so a huge delta is pinned instead of wrapping: index 5, limit
    // 10 and delta INT32_MAX give 10.
    int64_t pos;
    switch (origin) {
    case UITER_ZERO: pos = delta; break;
    case UITER_START: pos = (int64_t)iter->start + delta; break;
    case UITER_CURRENT: pos = (int64_t)iter->index + delta; break;
    case UITER_LIMIT: pos = (int64_t)iter->limit + delta; break;
    case UITER_LENGTH: pos = (int64_t)iter->length + delta; break;
    default: return -1;
    }
    // Positions outside the text are pinned to the nearer end, and the caller learns the real
    // position from the result.
    if (pos < iter->start) {
        pos = iter->start;
    } else if (pos > iter->limit) {
        pos = iter->limit;
    }
    return iter->index = (int32_t)pos;
}

UBool U_EXPORT2 arrayHasNext(UCharIterator *iter) {
    return (UBool)(iter->index < iter->limit);
}
UBool U_EXPORT2 arrayHasPrevious(UCharIterator *iter) {
    return (UBool)(iter->start < iter->index);
}

// Unit is a template argument because the slots are plain function pointers; each provider thus
// gets its own instance with the required signature.
template <UChar32 (*Unit)(const UCharIterator *, int32_t)>
UChar32 U_EXPORT2 arrayCurrent(UCharIterator *iter) {
    return iter->index < iter->limit ? Unit(iter, iter->index) : U_SENTINEL;
}

template <UChar32 (*Unit)(const UCharIterator *, int32_t)>
UChar32 U_EXPORT2 arrayNext(UCharIterator *iter) {
    // Returns the unit at the index and then steps past it; at the limit the index stays put, so
    // repeated calls keep returning U_SENTINEL.
    return iter->index < iter->limit ? Unit(iter, iter->index++) : U_SENTINEL;
}

template <UChar32 (*Unit)(const UCharIterator *, int32_t)>
UChar32 U_EXPORT2 arrayPrevious(UCharIterator *iter) {
    // Steps back first and then reads, so next followed by previous returns the same unit twice.
    return iter->start < iter->index ? Unit(iter, --iter->index) : U_SENTINEL;
}

uint32_t U_EXPORT2 arrayGetState(const UCharIterator *iter) {
    // The index alone is the whole state, as the bounds and the text belong to the setter.
    return (uint32_t)iter->index;
}

void U_EXPORT2 arraySetState(UCharIterator *iter, uint32_t state, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    // The state is compared as a 64-bit value, so one above INT32_MAX is rejected instead of
    // becoming a negative index. The limit itself is a valid position.
    if (iter == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
    } else if ((int64_t)state < iter->start || (int64_t)state > iter->limit) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
    } else {
        iter->index = (int32_t)state;
    }
}

UChar32 stringUnit(const UCharIterator *iter, int32_t i) {
    return (static_cast<const UChar *>(iter->context))[i];
}

UChar32 utf16BEUnit(const UCharIterator *iter, int32_t i) {
    // The byte offset is twice the unit index and may exceed int32_t, hence the 64-bit product.
    // Reading single bytes works at odd addresses and on any host byte order: 0x30 0x42 gives
    // 0x3042.
    const uint8_t *p = static_cast<const uint8_t *>(iter->context) + 2 * (int64_t)i;
    return (UChar32)((p[0] << 8) | p[1]);
}

UChar32 replaceableUnit(const UCharIterator *iter, int32_t i) {
    return (static_cast<const Replaceable *>(iter->context))->charAt(i);
}

template <UChar32 (*Unit)(const UCharIterator *, int32_t)>
constexpr UCharIterator arrayIterator() {
    // Context and bounds are zero in the template; the setter fills them after copying it, which
    // also puts the index at 0.
    return UCharIterator{nullptr,
                         0,
                         0,
                         0,
                         0,
                         0,
                         arrayGetIndex,
                         arrayMove,
                         arrayHasNext,
                         arrayHasPrevious,
                         arrayCurrent<Unit>,
                         arrayNext<Unit>,
                         arrayPrevious<Unit>,
                         nullptr,
                         arrayGetState,
                         arraySetState};
}

const UCharIterator stringIterator = arrayIterator<stringUnit>();
const UCharIterator utf16BEIterator = arrayIterator<utf16BEUnit>();
const UCharIterator replaceableIterator = arrayIterator<replaceableUnit>();

// ---- CharacterIterator provider ----

CharacterIterator *charIterOf(const UCharIterator *iter) {
    // The record stores its context as const, but moving changes the object. The cast is valid
    // because uiter_setCharacterIterator takes a non-const pointer.
    return static_cast<CharacterIterator *>(const_cast<void *>(iter->context));
}

int32_t U_EXPORT2 charIterGetIndex(UCharIterator *iter, UCharIteratorOrigin origin) {
    // The position lives in the object, not in the record's index fields, so moving the object
    // directly also moves this iterator.
    CharacterIterator *ci = charIterOf(iter);
    switch (origin) {
    case UITER_ZERO: return 0;
    case UITER_START: return ci->startIndex();
    case UITER_CURRENT: return ci->getIndex();
    case UITER_LIMIT: return ci->endIndex();
    case UITER_LENGTH: return ci->getLength();
    default: return -1;
    }
}

int32_t U_EXPORT2 charIterMove(UCharIterator *iter, int32_t delta, UCharIteratorOrigin origin) {
    CharacterIterator *ci = charIterOf(iter);
    switch (origin) {
    case UITER_START:
    case UITER_CURRENT:
    case UITER_LIMIT:
        // The first three origins have the values of CharacterIterator::EOrigin.
        return ci->move(delta, (CharacterIterator::EOrigin)origin);
    // The index is read back from the object, so the result is where it really landed, not where
    // it was asked to go.
    case UITER_ZERO: ci->setIndex(delta); return ci->getIndex();
    case UITER_LENGTH:
        // Length plus delta may leave the int32_t range, so it is clamped before the object sees
        // it.
        ci->setIndex(clampToInt32((int64_t)ci->getLength() + delta));
        return ci->getIndex();
    default: return -1;
    }
}

UBool U_EXPORT2 charIterHasNext(UCharIterator *iter) {
    return charIterOf(iter)->hasNext();
}
UBool U_EXPORT2 charIterHasPrevious(UCharIterator *iter) {
    return charIterOf(iter)->hasPrevious();
}

UChar32 U_EXPORT2 charIterCurrent(UCharIterator *iter) {
    CharacterIterator *ci = charIterOf(iter);
    UChar32 c = ci->current();
    // DONE and a real U+FFFF look alike: only hasNext tells them apart.
    return (c != 0xffff || ci->hasNext()) ? c : U_SENTINEL;
}

UChar32 U_EXPORT2 charIterNext(UCharIterator *iter) {
    CharacterIterator *ci = charIterOf(iter);
    // nextPostInc returns the current unit and then advances, which is the order the next slot
    // needs; hasNext is asked first so that a real U+FFFF is not taken for the end.
    return ci->hasNext() ? ci->nextPostInc() : U_SENTINEL;
}

UChar32 U_EXPORT2 charIterPrevious(UCharIterator *iter) {
    CharacterIterator *ci = charIterOf(iter);
    return ci->hasPrevious() ? ci->previous() : U_SENTINEL;
}

uint32_t U_EXPORT2 charIterGetState(const UCharIterator *iter) {
    return (uint32_t)charIterOf(iter)->getIndex();
}

void U_EXPORT2 charIterSetState(UCharIterator *iter, uint32_t state, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (iter == nullptr || iter->context == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    CharacterIterator *ci = charIterOf(iter);
    // Checked against the object's own range, which need not begin at 0, and in 64 bits so that
    // large states cannot turn negative.
    if ((int64_t)state < ci->startIndex() || (int64_t)state > ci->endIndex()) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
    } else {
        ci->setIndex((int32_t)state);
    }
}

const UCharIterator characterIteratorIterator = {nullptr,
                                                 0,
                                                 0,
                                                 0,
                                                 0,
                                                 0,
                                                 charIterGetIndex,
                                                 charIterMove,
                                                 charIterHasNext,
                                                 charIterHasPrevious,
                                                 charIterCurrent,
                                                 charIterNext,
                                                 charIterPrevious,
                                                 nullptr,
                                                 charIterGetState,
                                                 charIterSetState};

// ---- UTF-8 provider ----

const uint8_t *bytesOf(const UCharIterator *iter) {
    return static_cast<const uint8_t *>(iter->context);
}

// UTF-16 units of the code point c as read (an ill-formed sequence, c < 0, is one unit).
inline int32_t unitsOf(UChar32 c) {
    return c > 0xffff ? 2 : 1;
}

// Counts the UTF-16 units of the bytes [from, limit).
int32_t countUnits(const uint8_t *s, int32_t from, int32_t limit) {
    // For the bytes 61 C3 A9 F0 9F 98 80 the count is 1 + 1 + 2 = 4.
    int32_t count = 0;
    while (from < limit) {
        UChar32 c;
        U8_NEXT(s, from, limit, c);
        count += unitsOf(c);
    }
    return count;
}

// Determines an undetermined UTF-16 index by counting from byte 0 to start.
// The count ends after the code point that contains start, so start moves
// there when it pointed inside a sequence.
void utf8DetermineIndex(UCharIterator *iter) {
    const uint8_t *s = bytesOf(iter);
    int32_t i = 0, count = 0;
    while (i < iter->start) {
        UChar32 c;
        U8_NEXT(s, i, iter->limit, c);
        count += unitsOf(c);
    }
    iter->start = i;
    // Having reached the end, the count is also the full length, so it is kept to save a later
    // pass.
    if (i == iter->limit) {
        iter->length = count;
    }
    // With a pending trail, start is past all four bytes and the count includes both surrogates,
    // but only the lead has been delivered. For "a" plus a supplementary code point after its
    // lead: start 5, count 3, index 2.
    iter->index = iter->reservedField != 0 ? count - 1 : count;
}

int32_t U_EXPORT2 utf8GetIndex(UCharIterator *iter, UCharIteratorOrigin origin) {
    switch (origin) {
    case UITER_ZERO:
    case UITER_START: return 0;
    case UITER_CURRENT:
        if (iter->index < 0) {
            utf8DetermineIndex(iter);
        }
        return iter->index;
    case UITER_LIMIT:
    case UITER_LENGTH:
        // Finding the index may settle the length as well, so the length is tested again before
        // counting further.
        if (iter->length < 0) {
            if (iter->index < 0) {
                utf8DetermineIndex(iter);
            }
            // The length is the units before the position, the pending trail if there is one, and
            // the units of the remaining bytes. Only the part after start is read here.
            if (iter->length < 0) {
                iter->length = iter->index + (iter->reservedField != 0 ? 1 : 0) +
                               countUnits(bytesOf(iter), iter->start, iter->limit);
            }
        }
        return iter->length;
    default: return -1;
    }
}

void utf8ToStart(UCharIterator *iter) {
    // Byte 0 is unit 0, so the index becomes known even if it was not counted before.
    iter->index = iter->start = iter->reservedField = 0;
}

void utf8ToLimit(UCharIterator *iter) {
    iter->index = iter->length;  // -1 while the length is undetermined
    iter->start = iter->limit;
    iter->reservedField = 0;
}

int32_t U_EXPORT2 utf8Move(UCharIterator *iter, int32_t delta, UCharIteratorOrigin origin) {
    // Works in two modes. If the target can be given as a UTF-16 index, it is pinned and
    // approached from the nearest known point; otherwise the walk is relative, by units from the
    // current byte. In the second mode the move can succeed and still return UITER_UNKNOWN_INDEX,
    // because counting from the start is put off until getIndex asks for it.
    const uint8_t *s = bytesOf(iter);
    bool havePos = false;
    int64_t pos = 0;
    int64_t units = delta;  // units left to walk, signed
    switch (origin) {
    case UITER_ZERO:
    case UITER_START:
        pos = delta;
        havePos = true;
        break;
    case UITER_CURRENT:
        if (iter->index >= 0) {
            pos = (int64_t)iter->index + delta;
            havePos = true;
        }
        break;
    case UITER_LIMIT:
    case UITER_LENGTH:
        if (iter->length >= 0) {
            pos = (int64_t)iter->length + delta;
            havePos = true;
        } else {
            // Go to the end, where the index is not counted yet.
            iter->index = -1;
            iter->start = iter->limit;
            iter->reservedField = 0;
            // Already at the end, so a delta of zero or more has nothing left to do; a negative
            // one goes on to the relative walk.
            if (delta >= 0) {
                return UITER_UNKNOWN_INDEX;
            }
        }
        break;
    default: return -1;
    }

    if (havePos) {
        // Covers targets before the text too, and needs no reading.
        if (pos <= 0) {
            utf8ToStart(iter);
            return 0;
        }
        // The end can be used for pinning only when the length is known; otherwise the walk below
        // finds it.
        if (iter->length >= 0 && pos >= iter->length) {
            utf8ToLimit(iter);
            return iter->length;
        }
        // Walk from whichever known point is nearest.
        if (iter->index < 0 || pos < iter->index / 2) {
            // Also taken when the index is not counted, as the start is then the point with a
            // known index. With index 100 and target 30, walking 30 units from the start beats
            // walking 70 back.
            utf8ToStart(iter);
        } else if (iter->length >= 0 && iter->length - pos < pos - iter->index) {
            // With index 10, length 100 and target 90, 10 units back from the end beat 80 forward.
            // The index is known afterwards, because the length is.
            utf8ToLimit(iter);
        }
        // Recomputed after the jump, since the distance now runs from the new index.
        units = pos - iter->index;
        if (units == 0) {
            return iter->index;
        }
    } else {
        if (units == 0) {
            return UITER_UNKNOWN_INDEX;
        }
        // Each unit takes at least one byte: far enough steps reach an end.
        if (-units >= iter->start) {
            utf8ToStart(iter);
            return 0;
        }
        if (units >= (int64_t)iter->limit - iter->start) {
            utf8ToLimit(iter);
            return iter->length >= 0 ? iter->length : UITER_UNKNOWN_INDEX;
        }
    }

    // Kept so that wanted - units later gives the units really walked, even if the text ended
    // early.
    const int64_t wanted = units;
    if (units > 0) {
        if (iter->reservedField != 0) {  // the pending trail is one unit
            iter->reservedField = 0;
            --units;
        }
        while (units > 0 && iter->start < iter->limit) {
            UChar32 c;
            U8_NEXT(s, iter->start, iter->limit, c);
            if (unitsOf(c) == 1) {
                --units;
            } else if (units >= 2) {
                // Both surrogates fit into what is left, so the code point is passed whole.
                units -= 2;
            } else {
                // Stop between the lead and the trail surrogate.
                iter->reservedField = c;
                // The lead counts as walked, so a move by 1 from the start of a supplementary code
                // point gives index 1 with its trail pending.
                units = 0;
            }
        }
        if (iter->start == iter->limit) {
            // At the last byte, whichever of index and length is known yields the other. From
            // index 0 over "a" plus a supplementary code point, a move by 2 walks 2 units and
            // leaves the trail pending, so the length is 0 + 2 + 1 = 3.
            if (iter->length < 0 && iter->index >= 0) {
                iter->length =
                    iter->index + (int32_t)(wanted - units) + (iter->reservedField != 0 ? 1 : 0);
            } else if (iter->index < 0 && iter->length >= 0) {
                // Returns here because the index is now final; adding the walked units below would
                // count them twice.
                iter->index = iter->reservedField != 0 ? iter->length - 1 : iter->length;
                return iter->index;
            }
        }
    } else {
        if (iter->reservedField != 0) {  // step back over the delivered lead
            iter->reservedField = 0;
            iter->start -= 4;
            // Undoing the lead is itself one of the units to go back.
            ++units;
        }
        while (units < 0 && iter->start > 0) {
            UChar32 c;
            U8_PREV(s, 0, iter->start, c);
            if (unitsOf(c) == 1) {
                ++units;
            } else if (units <= -2) {
                units += 2;
            } else {
                // Stop between the lead and the trail surrogate.
                iter->start += 4;
                // U8_PREV went to the first byte, so start has been put past the four bytes again.
                // Walking back thus leaves the same state as reading the lead going forward, and
                // the other slots need to know only that one form.
                iter->reservedField = c;
                units = 0;
            }
        }
    }

    if (iter->index >= 0) {
        // Adds only the steps taken: from index 3 in a text of 5 units whose length is not yet
        // known, a move by 10 walks 2, leaves units at 8 and gives 5.
        return iter->index += (int32_t)(wanted - units);
    }
    // Byte offsets 0 and 1 equal their unit index, so these positions become known without
    // counting.
    if (iter->start <= 1) {
        return iter->index = iter->start;
    }
    return UITER_UNKNOWN_INDEX;
}

UBool U_EXPORT2 utf8HasNext(UCharIterator *iter) {
    // After the lead of a final supplementary code point, start equals limit but the trail is
    // still to come.
    return (UBool)(iter->start < iter->limit || iter->reservedField != 0);
}

UBool U_EXPORT2 utf8HasPrevious(UCharIterator *iter) {
    // Needs no test for a pending trail, since start is then at least 4.
    return (UBool)(iter->start > 0);
}

UChar32 U_EXPORT2 utf8Current(UCharIterator *iter) {
    if (iter->reservedField != 0) {
        return U16_TRAIL(iter->reservedField);
    }
    if (iter->start >= iter->limit) {
        return U_SENTINEL;
    }
    // Decodes with a copy of the byte index, so the position does not move.
    int32_t i = iter->start;
    UChar32 c;
    U8_NEXT(bytesOf(iter), i, iter->limit, c);
    if (c < 0) {
        return 0xfffd;
    }
    return c <= 0xffff ? c : U16_LEAD(c);
}

UChar32 U_EXPORT2 utf8Next(UCharIterator *iter) {
    if (iter->reservedField != 0) {
        UChar trail = U16_TRAIL(iter->reservedField);
        iter->reservedField = 0;
        // An index that is not counted stays at -1; incrementing it would turn it into a false 0.
        if (iter->index >= 0) {
            ++iter->index;
        }
        return trail;
    }
    if (iter->start >= iter->limit) {
        return U_SENTINEL;
    }
    UChar32 c;
    U8_NEXT(bytesOf(iter), iter->start, iter->limit, c);
    if (iter->index >= 0) {
        ++iter->index;
        // Reading the last code point settles the length from the index, or in the branch below
        // the index from the length. A text of one supplementary code point has index 1 and length
        // 2 after its lead, hence the extra unit for the outstanding trail.
        if (iter->start == iter->limit && iter->length < 0) {
            iter->length = c <= 0xffff ? iter->index : iter->index + 1;
        }
    } else if (iter->start == iter->limit && iter->length >= 0) {
        iter->index = c <= 0xffff ? iter->length : iter->length - 1;
    }
    if (c < 0) {
        return 0xfffd;
    }
    if (c <= 0xffff) {
        return c;
    }
    // start is already past the four bytes, as the pending form requires; the next call delivers
    // the trail without decoding again.
    iter->reservedField = c;
    return U16_LEAD(c);
}

UChar32 U_EXPORT2 utf8Previous(UCharIterator *iter) {
    if (iter->reservedField != 0) {
        UChar lead = U16_LEAD(iter->reservedField);
        iter->reservedField = 0;
        iter->start -= 4;  // back to the first byte of the code point
        if (iter->index > 0) {
            --iter->index;
        }
        return lead;
    }
    if (iter->start <= 0) {
        return U_SENTINEL;
    }
    UChar32 c;
    U8_PREV(bytesOf(iter), 0, iter->start, c);
    // An uncounted index stays uncounted unless the step arrives near the start of the text.
    if (iter->index > 0) {
        --iter->index;
    } else if (iter->start <= 1) {
        // At byte 0 or 1 the index follows from the byte offset. For a supplementary code point
        // beginning at byte 0, only its trail has been stepped over, so the index is 1.
        iter->index = c <= 0xffff ? iter->start : iter->start + 1;
    }
    if (c < 0) {
        return 0xfffd;
    }
    if (c <= 0xffff) {
        return c;
    }
    iter->start += 4;  // stay past the code point until its lead is delivered
    iter->reservedField = c;
    return U16_TRAIL(c);
}

uint32_t U_EXPORT2 utf8GetState(const UCharIterator *iter) {
    // Holds the byte offset in the upper bits and the pending flag in bit 0, so saving a state
    // needs no counting: start 5 with a pending trail gives 11. Such a value is not a UTF-16
    // index.
    return ((uint32_t)iter->start << 1) | (iter->reservedField != 0 ? 1 : 0);
}

void U_EXPORT2 utf8SetState(UCharIterator *iter, uint32_t state, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (iter == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // Restoring the present position returns early and so keeps an index that is already counted.
    if (state == utf8GetState(iter)) {
        return;
    }
    // The shift leaves at most 31 bits, so the cast cannot give a negative offset.
    int32_t b = (int32_t)(state >> 1);
    bool inPair = (state & 1) != 0;
    if (b > iter->limit || (inPair && b < 4)) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    UChar32 pending = 0;
    if (inPair) {
        // The state must stand right after a supplementary code point. Check
        // before changing anything, so that a rejected state leaves the
        // iterator where it was.
        int32_t i = b;
        U8_PREV(bytesOf(iter), 0, i, pending);
        // Rejects BMP code points and ill-formed sequences alike, as the latter come back
        // negative.
        if (pending <= 0xffff) {
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return;
        }
    }
    iter->start = b;
    // Beyond byte 1 the index would need counting, so it is marked unknown; the length stays, as
    // the text is the same.
    iter->index = b <= 1 ? b : -1;
    iter->reservedField = pending;
}

const UCharIterator utf8Iterator = {nullptr,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    utf8GetIndex,
                                    utf8Move,
                                    utf8HasNext,
                                    utf8HasPrevious,
                                    utf8Current,
                                    utf8Next,
                                    utf8Previous,
                                    nullptr,
                                    utf8GetState,
                                    utf8SetState};

}  // namespace

// ---- Setters ----

U_CAPI void U_EXPORT2 uiter_setString(UCharIterator *iter, const UChar *s, int32_t length) {
    if (iter == nullptr) {
        return;
    }
    // Only -1 asks for a search for the terminator; lower values are invalid.
    if (s == nullptr || length < -1) {
        *iter = noopIterator;
        return;
    }
    *iter = stringIterator;
    iter->context = s;
    // start and index remain 0 from the template, so length and limit are the same number.
    iter->length = iter->limit = length >= 0 ? length : u_strlen(s);
}

U_CAPI void U_EXPORT2 uiter_setUTF16BE(UCharIterator *iter, const char *s, int32_t length) {
    if (iter == nullptr) {
        return;
    }
    // length is in bytes, and an odd count cannot be whole units. The test for a positive length
    // lets -1, which is odd too, through.
    if (s == nullptr || length < -1 || (length > 0 && (length & 1) != 0)) {
        *iter = noopIterator;
        return;
    }
    *iter = utf16BEIterator;
    iter->context = s;
    if (length >= 0) {
        length /= 2;
    } else {
        // Units before the first 0x0000 unit, read byte pair by byte pair
        // (the bytes need not be aligned for UChar access).
        length = 0;
        // Both bytes of a unit must be zero to end the text: 00 61 is the letter a.
        while (s[2 * (int64_t)length] != 0 || s[2 * (int64_t)length + 1] != 0) {
            ++length;
        }
    }
    iter->length = iter->limit = length;
}

U_CAPI void U_EXPORT2 uiter_setUTF8(UCharIterator *iter, const char *s, int32_t length) {
    if (iter == nullptr) {
        return;
    }
    if (s == nullptr || length < -1) {
        *iter = noopIterator;
        return;
    }
    *iter = utf8Iterator;
    iter->context = s;
    // Only the byte length is settled here; start, index and the pending code point are 0 from the
    // template.
    iter->limit = length >= 0 ? length : (int32_t)strlen(s);
    // Zero or one byte is zero or one unit; longer texts are counted lazily.
    iter->length = iter->limit <= 1 ? iter->limit : -1;
}

U_CAPI void U_EXPORT2 uiter_setCharacterIterator(UCharIterator *iter, CharacterIterator *charIter) {
    if (iter == nullptr) {
        return;
    }
    if (charIter == nullptr) {
        *iter = noopIterator;
        return;
    }
    *iter = characterIteratorIterator;
    // Bounds in the record stay 0, because this provider's functions ask the object for them.
    iter->context = charIter;
}

U_CAPI void U_EXPORT2 uiter_setReplaceable(UCharIterator *iter, const Replaceable *rep) {
    if (iter == nullptr) {
        return;
    }
    if (rep == nullptr) {
        *iter = noopIterator;
        return;
    }
    *iter = replaceableIterator;
    iter->context = rep;
    // The length is read once, so the setter must be called again after an edit that changes it.
    iter->length = iter->limit = rep->length();
}

// ---- Code points over any provider ----

U_CAPI UChar32 U_EXPORT2 uiter_current32(UCharIterator *iter) {
    // Returns the whole code point from either of its halves and leaves the position as it was; an
    // unpaired surrogate is returned as it is.
    if (iter == nullptr) {
        return U_SENTINEL;
    }
    UChar32 c = iter->current(iter);
    if (U16_IS_SURROGATE(c)) {
        if (U16_IS_SURROGATE_LEAD(c)) {
            // Peek at the unit after the lead and come back.
            iter->move(iter, 1, UITER_CURRENT);
            UChar32 c2 = iter->current(iter);
            iter->move(iter, -1, UITER_CURRENT);
            // If the lead was the last unit, c2 is U_SENTINEL, which is no trail, and c stays the
            // lone lead.
            if (U16_IS_TRAIL(c2)) {
                c = U16_GET_SUPPLEMENTARY(c, c2);
            }
        } else {
            UChar32 c2 = iter->previous(iter);
            if (U16_IS_LEAD(c2)) {
                c = U16_GET_SUPPLEMENTARY(c2, c);
            }
            // A negative c2 means that previous() found the start and did not move, so there is
            // nothing to undo.
            if (c2 >= 0) {
                iter->move(iter, 1, UITER_CURRENT);  // undo the previous()
            }
        }
    }
    return c;
}

U_CAPI UChar32 U_EXPORT2 uiter_next32(UCharIterator *iter) {
    if (iter == nullptr) {
        return U_SENTINEL;
    }
    UChar32 c = iter->next(iter);
    // Only a lead needs a second unit. For D83D 0061 the result is D83D, and the position returns
    // to before 0061 for the next call.
    if (U16_IS_LEAD(c)) {
        UChar32 c2 = iter->next(iter);
        if (U16_IS_TRAIL(c2)) {
            c = U16_GET_SUPPLEMENTARY(c, c2);
        } else if (c2 >= 0) {
            iter->move(iter, -1, UITER_CURRENT);  // not a pair: unread c2
        }
    }
    return c;
}

U_CAPI UChar32 U_EXPORT2 uiter_previous32(UCharIterator *iter) {
    if (iter == nullptr) {
        return U_SENTINEL;
    }
    UChar32 c = iter->previous(iter);
    // Mirrors uiter_next32: going backward the trail comes first, and the unit before it decides
    // whether there is a pair.
    if (U16_IS_TRAIL(c)) {
        UChar32 c2 = iter->previous(iter);
        if (U16_IS_LEAD(c2)) {
            c = U16_GET_SUPPLEMENTARY(c2, c);
        } else if (c2 >= 0) {
            iter->move(iter, 1, UITER_CURRENT);  // not a pair: unread c2
        }
    }
    return c;
}

U_CAPI uint32_t U_EXPORT2 uiter_getState(const UCharIterator *iter) {
    // The state slots are optional in a record, so a null one is answered here instead of being
    // called.
    if (iter == nullptr || iter->getState == nullptr) {
        return UITER_NO_STATE;
    }
    return iter->getState(iter);
}

U_CAPI void U_EXPORT2 uiter_setState(UCharIterator *iter, uint32_t state, UErrorCode *pErrorCode) {
    // An earlier failure is left in place and the iterator is not moved.
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (iter == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
    } else if (iter->setState == nullptr) {
        *pErrorCode = U_UNSUPPORTED_ERROR;
    } else {
        iter->setState(iter, state, pErrorCode);
    }
}
