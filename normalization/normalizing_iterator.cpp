// zyl: the normalizing iterator, a UCharIterator over the normalized form of
// another UCharIterator.
//
// The record keeps units[start..limit) of normalized text, a sequence of whole
// normalized chunks read with unorm_next / unorm_previous, and beside each
// unit the input iterator's state at the normalization boundary in front of
// it (UITER_NO_STATE inside a chunk). states[start] and states[limit] are
// always known, so reading can continue in either direction by restoring the
// input there. Before reading, the contents slide so that a quarter of the
// capacity is free in the direction of reading; a chunk that does not fit at
// all makes the arrays grow (by its length plus 100), never shrink.
#include "zyl/normalizer.h"

#include <stdint.h>
#include <string.h>

#include "foundation/memory.h"

namespace {

// Lets a caller walk the normalized form of another iterator unit by unit, saving and restoring
// positions, while only a window of it is in memory. unorm_openIter prepares the record,
// unorm_setIter binds an input and a mode, and unorm_closeIter frees what was allocated. The
// outward functions move index within the window and call readNext or readPrevious only at its
// edges. Those two set the input to the state kept at that edge, because the input may stand at
// the other edge after a change of direction. The record starts with arrays of this capacity
// inside itself.
constexpr int32_t kInitialCapacity = 100;

}  // namespace

// Until the arrays grow, chars and states point into the record itself, so it must not be copied
// or moved in memory. api has to stay the first member, since recordOf turns a pointer to it back
// into the record.
struct UNormalizingIterator {
    UCharIterator api;    // the outward iterator; its start/index/limit index the arrays
    // The caller must keep it alive while the record is in use, and moving it elsewhere would make
    // the remembered state wrong.
    UCharIterator *iter;  // the input, not owned
    UChar *chars;         // capacity units
    // One more than the units, because the boundary after the last unit needs a state too: a full
    // window has its end state at states[capacity].
    uint32_t *states;     // capacity + 1 states
    int32_t capacity;
    // Saves setting the input again when it already stands where the next read starts.
    uint32_t state;          // the input's state as last set or read, or UITER_NO_STATE
    UBool hasPrevious;       // more input before chars[start]
    UBool hasNext;           // more input after chars[limit - 1]
    UBool isStackAllocated;  // the record lives in caller memory
    UNormalizationMode mode;
    UChar charsBuffer[kInitialCapacity];
    uint32_t statesBuffer[kInitialCapacity + 1];
};

// Rounding an address up to a multiple of 8 can cost 7 bytes, so these are counted in addition to
// the record.
static_assert(sizeof(UNormalizingIterator) + 7 <= 1024, "the record fits 1 KB of caller memory");

namespace {

// Valid only for an api that is embedded in a UNormalizingIterator.
inline UNormalizingIterator *recordOf(UCharIterator *api) {
    return reinterpret_cast<UNormalizingIterator *>(api);
}

/* Places the (empty) window where the input stands. */
void initIndexes(UNormalizingIterator *uni, UCharIterator *iter) {
    // The empty window goes where the room is wanted: at 0 if there is only text ahead, at the
    // capacity if there is only text behind, otherwise in the middle, which is 50 for a capacity
    // of 100. No state is stored here, so the caller must set states[limit] before anything is
    // read.
    UCharIterator *api = &uni->api;
    if (!iter->hasPrevious(iter)) {
        api->start = api->index = api->limit = 0;
        uni->hasPrevious = false;
        uni->hasNext = iter->hasNext(iter);
    } else if (!iter->hasNext(iter)) {
        api->start = api->index = api->limit = uni->capacity;
        uni->hasNext = false;
        uni->hasPrevious = iter->hasPrevious(iter);
    } else {
        api->start = api->index = api->limit = uni->capacity / 2;
        uni->hasPrevious = uni->hasNext = true;
    }
}

/* Grows both arrays into one new block of newCapacity; for reading backward
 * the contents move up by the growth. */
UBool reallocArrays(UNormalizingIterator *uni, int32_t newCapacity, UBool addAtStart) {
    UCharIterator *api = &uni->api;
    int32_t start = api->start, limit = api->limit;
    // The states come first in the block because they need the stricter alignment. Both arrays
    // share the block, so freeing states frees chars as well.
    void *block = uprv_malloc((size_t)(newCapacity + 1) * sizeof(uint32_t) +
                              (size_t)newCapacity * sizeof(UChar));
    if (block == nullptr) {
        return false;
    }
    uint32_t *states = static_cast<uint32_t *>(block);
    UChar *chars = reinterpret_cast<UChar *>(states + newCapacity + 1);
    // With a capacity of 100 growing to 330, contents at 10 to 40 move to 240 to 270 when reading
    // backward, so that the new room lies in front of them. When reading forward they stay in
    // place.
    int32_t shift = addAtStart ? newCapacity - uni->capacity : 0;
    // One state more than there are units is copied, to keep the boundary state at limit.
    memcpy(states + start + shift, uni->states + start,
           (size_t)(limit - start + 1) * sizeof(uint32_t));
    memcpy(chars + start + shift, uni->chars + start, (size_t)(limit - start) * sizeof(UChar));
    api->start += shift;
    api->index += shift;
    api->limit += shift;
    // The first arrays are part of the record and must not be passed to uprv_free.
    if (uni->states != uni->statesBuffer) {
        uprv_free(uni->states);
    }
    uni->states = states;
    uni->chars = chars;
    uni->capacity = newCapacity;
    return true;
}

/* Slides the contents to the front, dropping at least delta units at a chunk
 * boundary when start is below delta. */
void moveContentsTowardStart(UNormalizingIterator *uni, int32_t delta) {
    UCharIterator *api = &uni->api;
    int32_t start = api->start, limit = api->limit;
    int32_t src = start;
    // With capacity 100, start 10 and delta 25, the cut is first tried at 25 and moves up to the
    // next known state, say 27, so units 10 to 26 are dropped. Cutting inside a chunk would leave
    // states[start] unknown, and nothing could be read before it. The scan ends at limit at the
    // latest. A start of 25 or more gives enough room without dropping anything.
    if (delta > start) {
        src = delta;
        while (src < limit && uni->states[src] == UITER_NO_STATE) {
            ++src;
        }
    }
    // Source and target may overlap, hence memmove. index is not adjusted here; the caller sets it
    // afterwards.
    memmove(uni->chars, uni->chars + src, (size_t)(limit - src) * sizeof(UChar));
    memmove(uni->states, uni->states + src, (size_t)(limit - src + 1) * sizeof(uint32_t));
    api->start = 0;
    api->limit = limit - src;
}

/* The mirror image: slides the contents to the end of the arrays. */
void moveContentsTowardEnd(UNormalizingIterator *uni, int32_t delta) {
    UCharIterator *api = &uni->api;
    int32_t start = api->start, limit = api->limit, capacity = uni->capacity;
    int32_t src = limit;
    // With capacity 100, limit 90 and delta 25, the cut is tried at 75 and moves down to a known
    // state, say 72, so units from 72 on are dropped. With start 10, the remaining 62 units end up
    // at 38 to 100.
    if (capacity - delta < limit) {
        src = capacity - delta;
        while (src > start && uni->states[src] == UITER_NO_STATE) {
            --src;
        }
    }
    int32_t length = src - start;
    memmove(uni->chars + capacity - length, uni->chars + start, (size_t)length * sizeof(UChar));
    memmove(uni->states + capacity - length, uni->states + start,
            (size_t)(length + 1) * sizeof(uint32_t));
    api->start = capacity - length;
    api->limit = capacity;
}

/* Reading stopped in one direction. */
UBool stopReading(UNormalizingIterator *uni, UBool forward) {
    // After a failed or empty read the position of the input is not relied on; forgetting it makes
    // the next restoreInput set it again.
    uni->state = UITER_NO_STATE;
    if (forward) {
        uni->hasNext = false;
    } else {
        uni->hasPrevious = false;
    }
    // Returned as a constant so that the readers can end with this call.
    return false;
}

/* Puts the input at state unless it is already there. */
UBool restoreInput(UNormalizingIterator *uni, uint32_t state) {
    if (state != uni->state) {
        UErrorCode errorCode = U_ZERO_ERROR;
        uni->state = state;
        uiter_setState(uni->iter, state, &errorCode);
        return (UBool)U_SUCCESS(errorCode);
    }
    return true;
}

/* Appends the next normalized chunk after chars[limit - 1]. */
UBool readNext(UNormalizingIterator *uni) {
    UCharIterator *api = &uni->api, *iter = uni->iter;
    int32_t capacity = uni->capacity;
    if (capacity - api->limit < capacity / 4) {
        moveContentsTowardStart(uni, capacity / 4);
        api->index = api->limit;
        uni->hasPrevious = true;
    }
    if (!restoreInput(uni, uni->states[api->limit])) {
        return stopReading(uni, true);
    }
    UErrorCode errorCode = U_ZERO_ERROR;
    int32_t limit = api->limit;
    int32_t length = unorm_next(iter, uni->chars + limit, capacity - limit, uni->mode, 0, true,
                                nullptr, &errorCode);
    if (errorCode == U_BUFFER_OVERFLOW_ERROR) {
        // length is the full size of the chunk. With capacity 100 and limit 70, a chunk of 40 does
        // not fit in the 30 left but fits the emptied arrays, so no memory is needed. A chunk of
        // 130 makes the arrays 330 long and the contents are kept.
        if (length <= capacity) {
            // Drop the contents; the chunk fits the whole arrays.
            uni->states[0] = uni->states[limit];
            api->start = api->index = api->limit = 0;
            uni->hasPrevious = true;
        } else if (!reallocArrays(uni, capacity + length + 100, false)) {
            return stopReading(uni, true);
        }
        capacity = uni->capacity;
        limit = api->limit;
        errorCode = U_ZERO_ERROR;
        // The failed try has consumed the chunk, so the input is set back to the boundary before
        // it. The state is read anew because limit may have become 0.
        uni->state = uni->states[limit];
        uiter_setState(iter, uni->state, &errorCode);
        length = unorm_next(iter, uni->chars + limit, capacity - limit, uni->mode, 0, true, nullptr,
                            &errorCode);
    }
    if (U_FAILURE(errorCode) || length == 0) {
        return stopReading(uni, true);
    }
    // states[limit] already holds the boundary in front of the chunk. For limit 10 and length 3,
    // entries 11 and 12 are marked unknown and 13 receives the input's new state.
    for (int32_t i = limit + 1; i < limit + length; ++i) {
        uni->states[i] = UITER_NO_STATE;
    }
    api->limit = limit + length;
    uni->state = uni->states[api->limit] = iter->getState(iter);
    uni->hasNext = iter->hasNext(iter);
    return true;
}

/* Prepends the previous normalized chunk before chars[start]. */
UBool readPrevious(UNormalizingIterator *uni) {
    UCharIterator *api = &uni->api, *iter = uni->iter;
    int32_t capacity = uni->capacity;
    if (api->start < capacity / 4) {
        moveContentsTowardEnd(uni, capacity / 4);
        api->index = api->start;
        uni->hasNext = true;
    }
    if (!restoreInput(uni, uni->states[api->start])) {
        return stopReading(uni, false);
    }
    UErrorCode errorCode = U_ZERO_ERROR;
    // The free units before start serve as the destination, so start is also the capacity offered.
    int32_t length =
        unorm_previous(iter, uni->chars, api->start, uni->mode, 0, true, nullptr, &errorCode);
    if (errorCode == U_BUFFER_OVERFLOW_ERROR) {
        if (length <= capacity) {
            // The state at the boundary moves to the far end first, since the emptied window is
            // placed there and leaves the whole capacity in front of it.
            uni->states[capacity] = uni->states[api->start];
            api->start = api->index = api->limit = capacity;
            uni->hasNext = true;
        } else if (!reallocArrays(uni, capacity + length + 100, true)) {
            return stopReading(uni, false);
        }
        errorCode = U_ZERO_ERROR;
        uni->state = uni->states[api->start];
        uiter_setState(iter, uni->state, &errorCode);
        length =
            unorm_previous(iter, uni->chars, api->start, uni->mode, 0, true, nullptr, &errorCode);
    }
    if (U_FAILURE(errorCode) || length == 0) {
        return stopReading(uni, false);
    }
    // The chunk landed in chars[0..length): move it to just before start, top down.
    int32_t i = length, j = api->start;
    // Top down because the ranges can overlap: for start 30 and length 20, units 0 to 19 go to 10
    // to 29, and copying upward would overwrite units 10 to 19 before they are moved.
    while (i > 0) {
        uni->chars[--j] = uni->chars[--i];
        uni->states[j] = UITER_NO_STATE;
    }
    api->start = j;
    // Replaces the unknown mark just written at the first unit of the chunk with the state of the
    // boundary there.
    uni->state = uni->states[j] = iter->getState(iter);
    uni->hasPrevious = iter->hasPrevious(iter);
    return true;
}

// ---- the outward iterator ---------------------------------------------------

int32_t U_EXPORT2 getIndex(UCharIterator * /*api*/, UCharIteratorOrigin origin) {
    switch (origin) {
    case UITER_START:
    case UITER_ZERO: return 0;
    // How many normalized units lie before the position is not counted, so only the start has a
    // known index.
    case UITER_CURRENT:
    case UITER_LIMIT:
    case UITER_LENGTH: return UITER_UNKNOWN_INDEX;
    default: return -1;
    }
}

// Moves to the origin first and then by delta, counted in normalized units, reading chunks as
// needed. If the text runs out, the position stays at that end.
int32_t U_EXPORT2 move(UCharIterator *api, int32_t delta, UCharIteratorOrigin origin) {
    UNormalizingIterator *uni = recordOf(api);
    UCharIterator *iter = uni->iter;
    switch (origin) {
    case UITER_ZERO:
    case UITER_START:
        // Text before the window means its beginning is not in memory, so the input is rewound and
        // the window emptied at 0. Otherwise the window already begins at the start of the text
        // and only index changes.
        if (uni->hasPrevious) {
            iter->move(iter, 0, UITER_START);
            api->start = api->index = api->limit = 0;
            uni->state = uni->states[0] = iter->getState(iter);
            uni->hasPrevious = false;
            uni->hasNext = iter->hasNext(iter);
        } else {
            api->index = api->start;
        }
        break;
    case UITER_CURRENT: break;
    case UITER_LIMIT:
    case UITER_LENGTH:
        if (uni->hasNext) {
            iter->move(iter, 0, UITER_LIMIT);
            api->start = api->index = api->limit = uni->capacity;
            uni->state = uni->states[uni->capacity] = iter->getState(iter);
            uni->hasPrevious = iter->hasPrevious(iter);
            uni->hasNext = false;
        } else {
            api->index = api->limit;
        }
        break;
    default: return -1;
    }
    if (delta < 0) {
        for (;;) {
            if (api->index + delta >= api->start) {
                api->index += delta;
                break;
            }
            // The part of the distance inside the window is used up first: from index 22 with
            // start 20, a delta of -5 becomes -3 before an earlier chunk is read.
            delta += api->index - api->start;
            api->index = api->start;
            if (!uni->hasPrevious || !readPrevious(uni)) {
                break;
            }
        }
    } else if (delta > 0) {
        for (;;) {
            if (api->index + delta <= api->limit) {
                api->index += delta;
                break;
            }
            // Likewise forward: from index 28 with limit 30, a delta of 5 leaves 3. Putting index
            // at limit is also what readNext expects.
            delta -= api->limit - api->index;
            api->index = api->limit;
            if (!uni->hasNext || !readNext(uni)) {
                break;
            }
        }
    }
    // Zero is reported only when it is certain that nothing precedes the position.
    return (api->index == api->start && !uni->hasPrevious) ? 0 : UITER_UNKNOWN_INDEX;
}

UBool U_EXPORT2 hasNext(UCharIterator *api) {
    return (UBool)(api->index < api->limit || recordOf(api)->hasNext);
}

UBool U_EXPORT2 hasPrevious(UCharIterator *api) {
    return (UBool)(api->start < api->index || recordOf(api)->hasPrevious);
}

UChar32 U_EXPORT2 current(UCharIterator *api) {
    UNormalizingIterator *uni = recordOf(api);
    // Reading may slide or reallocate the arrays, so chars and index are used only after it
    // returns. The result is one code unit, not a code point, or -1 at the end.
    if (api->index < api->limit || (uni->hasNext && readNext(uni))) {
        return uni->chars[api->index];
    }
    return -1;
}

UChar32 U_EXPORT2 next(UCharIterator *api) {
    UNormalizingIterator *uni = recordOf(api);
    if (api->index < api->limit || (uni->hasNext && readNext(uni))) {
        return uni->chars[api->index++];
    }
    return -1;
}

UChar32 U_EXPORT2 previous(UCharIterator *api) {
    UNormalizingIterator *uni = recordOf(api);
    if (api->start < api->index || (uni->hasPrevious && readPrevious(uni))) {
        // After a read index equals the old start, so stepping down by one gives the last unit of
        // the new chunk.
        return uni->chars[--api->index];
    }
    return -1;
}

uint32_t U_EXPORT2 getState(const UCharIterator *api) {
    // Inside a chunk this is UITER_NO_STATE, so a position can be saved only at a chunk boundary.
    return reinterpret_cast<const UNormalizingIterator *>(api)->states[api->index];
}

void U_EXPORT2 setState(UCharIterator *api, uint32_t state, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (api == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (state == UITER_NO_STATE) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    UNormalizingIterator *uni = recordOf(api);
    // The input is moved even if the window turns out to hold the position. That does no harm to
    // later reads, because restoreInput compares the remembered state with the one it needs.
    if (state != uni->state) {
        uni->state = state;
        uiter_setState(uni->iter, state, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            uni->state = UITER_NO_STATE;
            return;
        }
    }
    // Is the state within the window already?
    if (uni->states[api->index] == state) {
        return;
    }
    // Tested apart from the loop below, which stops before limit.
    if (uni->states[api->limit] == state) {
        api->index = api->limit;
        return;
    }
    for (int32_t i = api->start; i < api->limit; ++i) {
        if (uni->states[i] == state) {
            api->index = i;
            return;
        }
    }
    // Start afresh at the input's new position.
    initIndexes(uni, uni->iter);
    // initIndexes has just placed limit, so the state can only be stored now; without it the first
    // read could not restore the input.
    uni->states[api->limit] = state;
}

// The entries are positional and must follow the member order of UCharIterator. unorm_setIter
// copies the table whole and then has initIndexes set the window.
const UCharIterator kNormalizingIterator = {nullptr,  0,       0,        0,           0,       0,
                                            getIndex, move,    hasNext,  hasPrevious, current, next,
                                            previous, nullptr, getState, setState};

}  // namespace

// Uses the caller's memory when an aligned record fits and falls back to the heap otherwise.
// unorm_closeIter is needed in both cases, because the arrays may have grown onto the heap.
U_CAPI UNormalizingIterator *U_EXPORT2 unorm_openIter(void *stackMem, int32_t stackMemSize,
                                                      UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    UNormalizingIterator *uni = nullptr;
    if (stackMem != nullptr && stackMemSize >= (int32_t)sizeof(UNormalizingIterator)) {
        // An address ending in 1 is rounded up to one ending in 8, which loses 7 bytes, so the
        // size is tested again from the aligned address.
        uintptr_t aligned = ((uintptr_t)stackMem + 7) & ~(uintptr_t)7;
        if ((uintptr_t)stackMem + (uintptr_t)stackMemSize >=
            aligned + sizeof(UNormalizingIterator)) {
            uni = reinterpret_cast<UNormalizingIterator *>(aligned);
            uni->isStackAllocated = true;
        }
    }
    if (uni == nullptr) {
        uni = static_cast<UNormalizingIterator *>(uprv_malloc(sizeof(UNormalizingIterator)));
        if (uni == nullptr) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        uni->isStackAllocated = false;
    }
    uni->iter = nullptr;
    uni->chars = uni->charsBuffer;
    uni->states = uni->statesBuffer;
    uni->capacity = kInitialCapacity;
    uni->state = UITER_NO_STATE;
    uni->hasPrevious = uni->hasNext = false;
    uni->mode = UNORM_NONE;
    // Until an input is set, the record acts as an iterator over empty text.
    uiter_setString(&uni->api, nullptr, 0);
    return uni;
}

U_CAPI UCharIterator *U_EXPORT2 unorm_setIter(UNormalizingIterator *uni, UCharIterator *iter,
                                              UNormalizationMode mode, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (uni == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    // The input must be able to save and restore its state, since both readers depend on that. On
    // bad arguments the record becomes an empty iterator, so a previous input is no longer read
    // through it.
    if (iter == nullptr || iter->getState == nullptr || iter->setState == nullptr ||
        mode < UNORM_NONE || mode >= UNORM_MODE_COUNT) {
        uiter_setString(&uni->api, nullptr, 0);
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    UCharIterator *api = &uni->api;
    *api = kNormalizingIterator;
    uni->iter = iter;
    uni->mode = mode;
    initIndexes(uni, iter);
    // Must follow initIndexes, which decides where limit is. Arrays grown under an earlier input
    // are kept and used again.
    uni->state = uni->states[api->limit] = iter->getState(iter);
    return api;
}

U_CAPI void U_EXPORT2 unorm_closeIter(UNormalizingIterator *uni) {
    if (uni == nullptr) {
        return;
    }
    // Grown arrays are on the heap even if the record itself is in caller memory, so they are
    // freed independently of it. The input iterator is left to the caller.
    if (uni->states != uni->statesBuffer) {
        uprv_free(uni->states);  // the one block of both arrays
    }
    if (!uni->isStackAllocated) {
        uprv_free(uni);
    }
}
