// The hash table: probing, insertion, removal, rehashing, the resize
// policies, and the stock hash, comparator and deleter functions.
#include "foundation/hash.h"

#include "foundation/memory.h"
#include "zyl/object.h"

namespace {

// Slot counts: primes, each roughly twice the one before.
const int32_t kPrimes[] = {13,        31,        61,         127,       251,      509,
                           1021,      2039,      4093,       8191,      16381,    32749,
                           65521,     131071,    262139,     524287,    1048573,  2097143,
                           4194301,   8388593,   16777213,   33554393,  67108859, 134217689,
                           268435399, 536870909, 1073741789, 2147483647};
const int32_t kPrimeCount = (int32_t)(sizeof(kPrimes) / sizeof(kPrimes[0]));
const int8_t kDefaultPrimeIndex = 3;  // 127 slots

// Low and high water ratios of each UHashResizePolicy.
const float kResizeRatios[3][2] = {
    {0.0f, 0.5f},  // U_GROW
    {0.1f, 0.5f},  // U_GROW_AND_SHRINK
    {0.0f, 1.0f},  // U_FIXED
};

// Slot arrays are limited to what a signed 32-bit byte count can describe,
// the size limit used throughout the library. The last primes exceed it, so
// asking for them fails cleanly instead of attempting a many-gigabyte block.
const int64_t kMaxSlotBytes = INT32_MAX;

// Which of a token pair a put received as pointers (and may hand to the
// deleters on failure).
enum TokenKinds {
    kKeyIsPointer = 1,
    kValueIsPointer = 2,
};

// Covers both marks, empty and deleted. It works because stored hashcodes are masked to 31 bits
// and so are never negative.
inline bool isFree(int32_t hashcode) {
    return hashcode < 0;
}

inline UHashTok pointerTok(const void *p) {
    UHashTok t;
    t.pointer = const_cast<void *>(p);
    return t;
}

inline UHashTok integerTok(int32_t i) {
    UHashTok t;
    t.pointer = nullptr;
    t.integer = i;
    return t;
}

inline UHashTok nullTok() {
    return pointerTok(nullptr);
}

// truncate(length * ratio) in single precision, kept inside int32 range.
int32_t waterMark(int32_t length, float ratio) {
    // The fraction is dropped: 127 slots at 0.5 give 63.5 and a mark of 63. The check below is
    // needed because 2147483647 rounds up to 2147483648 as a float, too large to convert to
    // int32_t.
    float mark = (float)length * ratio;
    if (mark >= 2147483647.0f) {
        return INT32_MAX;
    }
    return (int32_t)mark;
}

void setWaterMarks(UHashtable *hash) {
    hash->highWaterMark = waterMark(hash->length, hash->highWaterRatio);
    hash->lowWaterMark = waterMark(hash->length, hash->lowWaterRatio);
}

// Replaces the slot array with an empty one of kPrimes[primeIndex] slots.
// On failure the table is left exactly as it was.
void allocateSlots(UHashtable *hash, int32_t primeIndex, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return;
    }
    if (primeIndex < 0) {
        primeIndex = 0;
    } else if (primeIndex >= kPrimeCount) {
        primeIndex = kPrimeCount - 1;
    }
    int32_t length = kPrimes[primeIndex];
    int64_t bytes = (int64_t)length * (int64_t)sizeof(UHashElement);
    if (bytes > kMaxSlotBytes) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    UHashElement *elements = static_cast<UHashElement *>(uprv_malloc((size_t)bytes));
    if (elements == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    for (int32_t i = 0; i < length; ++i) {
        elements[i].hashcode = U_HASH_EMPTY;
        elements[i].key = nullTok();
        elements[i].value = nullTok();
    }
    // The previous array is not freed here: rehash keeps its own pointer to it, refills the table
    // from it and then frees it. The count restarts at 0 and is rebuilt by that refill.
    hash->elements = elements;
    hash->primeIndex = (int8_t)primeIndex;
    hash->length = length;
    hash->count = 0;
    setWaterMarks(hash);
}

UHashtable *initTable(UHashtable *result, UHashFunction *keyHash, UKeyComparator *keyComp,
                      UValueComparator *valueComp, int32_t primeIndex, UErrorCode *status) {
    // The ratios must be in place before allocateSlots, which derives the water marks from them.
    // Null elements and zero length are what a failed allocation leaves behind.
    result->elements = nullptr;
    result->keyHasher = keyHash;
    result->keyComparator = keyComp;
    result->valueComparator = valueComp;
    result->keyDeleter = nullptr;
    result->valueDeleter = nullptr;
    result->count = 0;
    result->length = 0;
    result->highWaterMark = 0;
    result->lowWaterMark = 0;
    result->lowWaterRatio = kResizeRatios[U_GROW][0];
    result->highWaterRatio = kResizeRatios[U_GROW][1];
    result->primeIndex = 0;
    // Tells uhash_close to leave the struct alone, as it may be the caller's storage; openTable
    // sets it to true for a struct it allocated.
    result->allocated = false;
    allocateSlots(result, primeIndex, status);
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    return result;
}

UHashtable *openTable(UHashFunction *keyHash, UKeyComparator *keyComp, UValueComparator *valueComp,
                      int32_t primeIndex, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    UHashtable *result = static_cast<UHashtable *>(uprv_malloc(sizeof(UHashtable)));
    if (result == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    if (initTable(result, keyHash, keyComp, valueComp, primeIndex, status) == nullptr) {
        uprv_free(result);
        return nullptr;
    }
    result->allocated = true;
    return result;
}

// The probe: double hashing from (h XOR 0x04000000) mod length with a jump
// of (h mod (length - 1)) + 1, which visits every slot since length is
// prime. Returns the slot holding the key; else the first deleted slot seen;
// else the empty slot where the search stopped. Null only for a table with
// no free slot, which the count < length invariant rules out.
UHashElement *probe(const UHashtable *hash, UHashTok key, int32_t hashcode) {
    UHashElement *elements = hash->elements;
    if (elements == nullptr) {
        return nullptr;
    }
    hashcode &= 0x7FFFFFFF;
    int32_t length = hash->length;
    // With 127 slots, hashcode 5 starts at (5 ^ 0x04000000) % 127 = 37 and jumps by 5 % 126 + 1 =
    // 6, so it tries slots 37, 43, 49 and so on.
    int32_t start = (hashcode ^ 0x04000000) % length;
    int32_t index = start;
    int32_t firstDeleted = -1;
    int32_t jump = 0;
    int32_t slotHash;
    do {
        slotHash = elements[index].hashcode;
        if (slotHash == hashcode) {
            if (hash->keyComparator(key, elements[index].key)) {
                return &elements[index];
            }
        } else if (isFree(slotHash)) {
            // An empty slot ends the search because the key would have been stored here at the
            // latest. A deleted one does not, as the key may have been placed further along before
            // that slot was vacated.
            if (slotHash == U_HASH_EMPTY) {
                break;
            }
            if (firstDeleted < 0) {
                firstDeleted = index;
            }
        }
        if (jump == 0) {
            // Put off until the first slot has missed. The value lies between 1 and length - 1, so
            // it never maps a slot onto itself, and 0 can stand for not yet computed.
            jump = (hashcode % (length - 1)) + 1;
        }
        index = (int32_t)(((int64_t)index + jump) % length);
    } while (index != start);

    // Prefers the earlier vacated slot to the empty one, so inserts reuse it and probe paths stay
    // short. It also covers a full round that met no empty slot.
    if (firstDeleted >= 0) {
        return &elements[firstDeleted];
    }
    if (slotHash != U_HASH_EMPTY) {
        return nullptr;  // every slot occupied: cannot happen while count < length
    }
    return &elements[index];
}

// Grows or shrinks one prime step when the count is outside the water marks.
void rehash(UHashtable *hash, UErrorCode *status) {
    int32_t newPrimeIndex = hash->primeIndex;
    // By default 127 slots have a mark of 63, so the put that finds 64 entries moves to 251 slots,
    // where the mark is 125.
    if (hash->count > hash->highWaterMark) {
        if (++newPrimeIndex >= kPrimeCount) {
            return;
        }
    } else if (hash->count < hash->lowWaterMark) {
        if (--newPrimeIndex < 0) {
            return;
        }
    } else {
        return;
    }

    UHashElement *old = hash->elements;
    int32_t oldLength = hash->length;
    allocateSlots(hash, newPrimeIndex, status);
    if (U_FAILURE(*status)) {
        return;  // allocateSlots left the old array in place
    }
    // Re-insert from the last old slot to the first.
    for (int32_t i = oldLength - 1; i >= 0; --i) {
        if (!isFree(old[i].hashcode)) {
            // The new array has no deleted marks and the keys are distinct, so probe lands on an
            // empty slot. Old deleted marks are thus dropped, and element pointers obtained
            // earlier no longer refer to the table.
            UHashElement *e = probe(hash, old[i].key, old[i].hashcode);
            e->key = old[i].key;
            e->value = old[i].value;
            e->hashcode = old[i].hashcode;
            ++hash->count;
        }
    }
    uprv_free(old);
}

// Stores key, value and hashcode into e, releasing the old key and value
// through the deleters unless they are the pointers being stored. Returns the
// old value, or a null token when the value deleter is set.
UHashTok setElement(UHashtable *hash, UHashElement *e, int32_t hashcode, UHashTok key,
                    UHashTok value) {
    UHashTok oldValue;
    // Storing the same pointer again must not free it. On removal the new key is null, so the
    // stored one is released.
    if (hash->keyDeleter != nullptr && e->key.pointer != nullptr && e->key.pointer != key.pointer) {
        hash->keyDeleter(e->key.pointer);
    }
    if (hash->valueDeleter != nullptr) {
        if (e->value.pointer != nullptr && e->value.pointer != value.pointer) {
            hash->valueDeleter(e->value.pointer);
        }
        // The old value has been deleted or is still in the table, so it must not reach the
        // caller.
        oldValue = nullTok();
    } else {
        oldValue = e->value;
    }
    e->key = key;
    e->value = value;
    e->hashcode = hashcode;
    return oldValue;
}

// Empties an occupied slot into a deleted mark; never rehashes.
UHashTok removeOccupied(UHashtable *hash, UHashElement *e) {
    --hash->count;
    // The slot becomes deleted, not empty; an empty mark would cut the probe path of keys that
    // were stored beyond it.
    return setElement(hash, e, U_HASH_DELETED, nullTok(), nullTok());
}

UHashTok removeKey(UHashtable *hash, UHashTok key) {
    UHashTok result = nullTok();
    UHashElement *e = probe(hash, key, hash->keyHasher(key));
    if (e != nullptr && !isFree(e->hashcode)) {
        result = removeOccupied(hash, e);
        // Shrinking is optional, so its failure is dropped. Under U_GROW_AND_SHRINK 127 slots have
        // a low mark of 12; a removal that leaves 11 entries moves the table to 61 slots. With
        // U_GROW the mark is 0 and the table never shrinks.
        if (hash->count < hash->lowWaterMark) {
            UErrorCode ignored = U_ZERO_ERROR;
            rehash(hash, &ignored);
        }
    }
    return result;
}

// When the put fails, arguments marked as pointers in kinds go to the deleters that are set, so
// the caller must not free them again. On success the result is the replaced value, or a null
// token if there was none or a value deleter is set.
UHashTok putPair(UHashtable *hash, UHashTok key, UHashTok value, int kinds, UErrorCode *status) {
    if (U_SUCCESS(*status)) {
        // A null pointer value means removal; an integer 0 is an ordinary value and is stored.
        if ((kinds & kValueIsPointer) != 0 && value.pointer == nullptr) {
            return removeKey(hash, key);
        }
        // Resizing comes before the probe, since it replaces the array and would leave e pointing
        // into freed memory. The count is tested before the new entry is added.
        if (hash->count > hash->highWaterMark) {
            rehash(hash, status);
        }
        if (U_SUCCESS(*status)) {
            int32_t hashcode = hash->keyHasher(key);
            UHashElement *e = probe(hash, key, hashcode);
            if (e == nullptr) {
                *status = U_MEMORY_ALLOCATION_ERROR;
            } else {
                if (isFree(e->hashcode)) {
                    // The table must keep one free slot for the probe to end.
                    if (hash->count + 1 >= hash->length) {
                        *status = U_MEMORY_ALLOCATION_ERROR;
                    } else {
                        ++hash->count;
                    }
                }
                if (U_SUCCESS(*status)) {
                    // Clears the sign bit so that the code cannot be mistaken for an empty or
                    // deleted mark.
                    return setElement(hash, e, hashcode & 0x7FFFFFFF, key, value);
                }
            }
        }
    }
    // The table adopted its arguments: release them.
    if ((kinds & kKeyIsPointer) != 0 && hash->keyDeleter != nullptr && key.pointer != nullptr) {
        hash->keyDeleter(key.pointer);
    }
    if ((kinds & kValueIsPointer) != 0 && hash->valueDeleter != nullptr &&
        value.pointer != nullptr) {
        hash->valueDeleter(value.pointer);
    }
    return nullTok();
}

UHashTok getValue(const UHashtable *hash, UHashTok key) {
    UHashElement *e = probe(hash, key, hash->keyHasher(key));
    if (e == nullptr || isFree(e->hashcode)) {
        return nullTok();
    }
    return e->value;
}

// The string hash: samples every inc-th unit, inc = 1 below 64 units and
// about len / 32 above, so long keys hash in bounded time.
template <typename Unit, typename Transform>
int32_t hashUnits(const Unit *p, int32_t len, Transform unitValue) {
    uint32_t hash = 0;
    // Lengths 1 to 63 give 1, 64 gives 2, and 1000 gives 31, which samples 33 units. Length 0
    // gives 0, but the loop then never runs.
    int32_t inc = ((len - 32) / 32) + 1;
    for (int64_t i = 0; i < len; i += inc) {
        // Unsigned arithmetic wraps on overflow by definition. The bytes "ab" give 97 * 37 + 98 =
        // 3687.
        hash = hash * 37u + (uint32_t)unitValue(p[i]);
    }
    return (int32_t)hash;
}

inline char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? (char)(c + ('a' - 'A')) : c;
}

// Whether two NUL-terminated keys are equal unit by unit after fold (the same
// pointer, even null, is equal; one null key is not).
template <typename Unit, typename Fold>
UBool compareUnits(const Unit *p1, const Unit *p2, Fold fold) {
    if (p1 == p2) {
        return true;
    }
    if (p1 == nullptr || p2 == nullptr) {
        return false;
    }
    // Only p1 is tested for the terminator. If p2 ends first, its 0 differs from the nonzero unit
    // in p1, so the loop stops before reading past either end.
    while (*p1 != 0 && fold(*p1) == fold(*p2)) {
        ++p1;
        ++p2;
    }
    return (UBool)(fold(*p1) == fold(*p2));
}

}  // namespace

U_CAPI UHashtable *U_EXPORT2 uhash_open(UHashFunction *keyHash, UKeyComparator *keyComp,
                                        UValueComparator *valueComp, UErrorCode *status) {
    return openTable(keyHash, keyComp, valueComp, kDefaultPrimeIndex, status);
}

U_CAPI UHashtable *U_EXPORT2 uhash_openSize(UHashFunction *keyHash, UKeyComparator *keyComp,
                                            UValueComparator *valueComp, int32_t size,
                                            UErrorCode *status) {
    // size counts slots, not entries: 100 picks 127 slots, and under the default policy that table
    // grows once it holds more than 63 entries. A size above the last prime picks that prime.
    int32_t i = 0;
    while (i < kPrimeCount - 1 && kPrimes[i] < size) {
        ++i;
    }
    return openTable(keyHash, keyComp, valueComp, i, status);
}

// For a struct owned by the caller. It resets the deleters and the resize policy, so those must be
// set afterwards; what an earlier use left in the struct is overwritten without being released.
U_CAPI UHashtable *U_EXPORT2 uhash_init(UHashtable *fillinResult, UHashFunction *keyHash,
                                        UKeyComparator *keyComp, UValueComparator *valueComp,
                                        UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (fillinResult == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    return initTable(fillinResult, keyHash, keyComp, valueComp, kDefaultPrimeIndex, status);
}

U_CAPI void U_EXPORT2 uhash_close(UHashtable *hash) {
    if (hash == nullptr) {
        return;
    }
    if (hash->elements != nullptr) {
        if (hash->keyDeleter != nullptr || hash->valueDeleter != nullptr) {
            int32_t pos = -1;
            const UHashElement *e;
            while ((e = uhash_nextElement(hash, &pos)) != nullptr) {
                if (hash->keyDeleter != nullptr && e->key.pointer != nullptr) {
                    hash->keyDeleter(e->key.pointer);
                }
                if (hash->valueDeleter != nullptr && e->value.pointer != nullptr) {
                    hash->valueDeleter(e->value.pointer);
                }
            }
        }
        uprv_free(hash->elements);
        // Matters for a caller-owned struct, which outlives this call: closing it again does
        // nothing, and lookups find no entry.
        hash->elements = nullptr;
    }
    if (hash->allocated) {
        uprv_free(hash);
    }
}

// Entries keep the hashcodes computed by the earlier function, and rehash reuses them. Change the
// hasher only while the table is empty, unless both functions agree on the keys present.
U_CAPI UHashFunction *U_EXPORT2 uhash_setKeyHasher(UHashtable *hash, UHashFunction *fn) {
    UHashFunction *result = hash->keyHasher;
    hash->keyHasher = fn;
    return result;
}

U_CAPI UKeyComparator *U_EXPORT2 uhash_setKeyComparator(UHashtable *hash, UKeyComparator *fn) {
    UKeyComparator *result = hash->keyComparator;
    hash->keyComparator = fn;
    return result;
}

U_CAPI UValueComparator *U_EXPORT2 uhash_setValueComparator(UHashtable *hash,
                                                            UValueComparator *fn) {
    UValueComparator *result = hash->valueComparator;
    hash->valueComparator = fn;
    return result;
}

// Takes effect for keys already stored as well. Leave it unset in a table with integer keys, since
// setElement and uhash_close hand over the pointer field without knowing the kind.
U_CAPI UObjectDeleter *U_EXPORT2 uhash_setKeyDeleter(UHashtable *hash, UObjectDeleter *fn) {
    UObjectDeleter *result = hash->keyDeleter;
    hash->keyDeleter = fn;
    return result;
}

// Setting one also changes what put and remove return: the old value is released and the caller
// gets null.
U_CAPI UObjectDeleter *U_EXPORT2 uhash_setValueDeleter(UHashtable *hash, UObjectDeleter *fn) {
    UObjectDeleter *result = hash->valueDeleter;
    hash->valueDeleter = fn;
    return result;
}

U_CAPI void U_EXPORT2 uhash_setResizePolicy(UHashtable *hash, UHashResizePolicy policy) {
    int p = (int)policy;
    if (p < 0 || p > 2) {
        return;
    }
    hash->lowWaterRatio = kResizeRatios[p][0];
    hash->highWaterRatio = kResizeRatios[p][1];
    // New ratios need new marks before rehash compares the count with them. At most one prime step
    // is taken at once, and a failed allocation leaves the table usable at its old size.
    setWaterMarks(hash);
    UErrorCode ignored = U_ZERO_ERROR;
    rehash(hash, &ignored);
}

U_CAPI int32_t U_EXPORT2 uhash_count(const UHashtable *hash) {
    return hash->count;
}

U_CAPI void *U_EXPORT2 uhash_put(UHashtable *hash, void *key, void *value, UErrorCode *status) {
    return putPair(hash, pointerTok(key), pointerTok(value), kKeyIsPointer | kValueIsPointer,
                   status)
        .pointer;
}

U_CAPI void *U_EXPORT2 uhash_iput(UHashtable *hash, int32_t key, void *value, UErrorCode *status) {
    return putPair(hash, integerTok(key), pointerTok(value), kValueIsPointer, status).pointer;
}

U_CAPI int32_t U_EXPORT2 uhash_puti(UHashtable *hash, void *key, int32_t value,
                                    UErrorCode *status) {
    return putPair(hash, pointerTok(key), integerTok(value), kKeyIsPointer, status).integer;
}

U_CAPI int32_t U_EXPORT2 uhash_iputi(UHashtable *hash, int32_t key, int32_t value,
                                     UErrorCode *status) {
    return putPair(hash, integerTok(key), integerTok(value), 0, status).integer;
}

U_CAPI void *U_EXPORT2 uhash_get(const UHashtable *hash, const void *key) {
    return getValue(hash, pointerTok(key)).pointer;
}

U_CAPI void *U_EXPORT2 uhash_iget(const UHashtable *hash, int32_t key) {
    return getValue(hash, integerTok(key)).pointer;
}

// A stored 0 and an absent key cannot be told apart by the result; uhash_find distinguishes them.
U_CAPI int32_t U_EXPORT2 uhash_geti(const UHashtable *hash, const void *key) {
    return getValue(hash, pointerTok(key)).integer;
}

U_CAPI int32_t U_EXPORT2 uhash_igeti(const UHashtable *hash, int32_t key) {
    return getValue(hash, integerTok(key)).integer;
}

U_CAPI void *U_EXPORT2 uhash_remove(UHashtable *hash, const void *key) {
    return removeKey(hash, pointerTok(key)).pointer;
}

U_CAPI void *U_EXPORT2 uhash_iremove(UHashtable *hash, int32_t key) {
    return removeKey(hash, integerTok(key)).pointer;
}

U_CAPI int32_t U_EXPORT2 uhash_removei(UHashtable *hash, const void *key) {
    return removeKey(hash, pointerTok(key)).integer;
}

U_CAPI int32_t U_EXPORT2 uhash_iremovei(UHashtable *hash, int32_t key) {
    return removeKey(hash, integerTok(key)).integer;
}

U_CAPI void U_EXPORT2 uhash_removeAll(UHashtable *hash) {
    int32_t pos = -1;
    const UHashElement *e;
    // uhash_removeElement never rehashes, so pos stays valid throughout. The slot array keeps its
    // size and is left with deleted marks, and the count test stops the scan once the last entry
    // is gone.
    while (hash->count > 0 && (e = uhash_nextElement(hash, &pos)) != nullptr) {
        uhash_removeElement(hash, e);
    }
}

// The result points into the slot array, so a later put or remove that rehashes leaves it
// dangling.
U_CAPI const UHashElement *U_EXPORT2 uhash_find(const UHashtable *hash, const void *key) {
    UHashTok k = pointerTok(key);
    const UHashElement *e = probe(hash, k, hash->keyHasher(k));
    return (e == nullptr || isFree(e->hashcode)) ? nullptr : e;
}

// pos must start at -1 and be passed back unchanged. Entries come in slot order, not in order of
// insertion, and at the end pos keeps its last value.
U_CAPI const UHashElement *U_EXPORT2 uhash_nextElement(const UHashtable *hash, int32_t *pos) {
    if (hash->elements == nullptr) {
        return nullptr;
    }
    for (int32_t i = *pos + 1; i < hash->length; ++i) {
        if (!isFree(hash->elements[i].hashcode)) {
            *pos = i;
            return &hash->elements[i];
        }
    }
    return nullptr;
}

// Usable while walking with uhash_nextElement, because it does not resize. e must be a slot of
// this table; that is not checked.
U_CAPI void *U_EXPORT2 uhash_removeElement(UHashtable *hash, const UHashElement *e) {
    if (e == nullptr || isFree(e->hashcode)) {
        return nullptr;
    }
    return removeOccupied(hash, const_cast<UHashElement *>(e)).pointer;
}

U_CAPI UBool U_EXPORT2 uhash_equals(const UHashtable *hash1, const UHashtable *hash2) {
    if (hash1 == hash2) {
        return true;
    }
    if (hash1 == nullptr || hash2 == nullptr || hash1->keyComparator != hash2->keyComparator ||
        hash1->valueComparator != hash2->valueComparator || hash1->valueComparator == nullptr) {
        return false;
    }
    // With equal counts and distinct keys, finding every entry of hash1 in hash2 is enough; no
    // second pass the other way is needed.
    if (hash1->count != hash2->count) {
        return false;
    }
    int32_t pos = -1;
    const UHashElement *e1;
    while ((e1 = uhash_nextElement(hash1, &pos)) != nullptr) {
        const UHashElement *e2 = probe(hash2, e1->key, hash2->keyHasher(e1->key));
        UHashTok value2 = (e2 == nullptr || isFree(e2->hashcode)) ? nullTok() : e2->value;
        if (!hash1->valueComparator(e1->value, value2)) {
            return false;
        }
    }
    return true;
}

U_CAPI int32_t U_EXPORT2 uhash_hashUChars(const UHashTok key) {
    const UChar *s = static_cast<const UChar *>(key.pointer);
    if (s == nullptr) {
        return 0;
    }
    int32_t len = 0;
    while (s[len] != 0) {
        ++len;
    }
    return hashUnits(s, len, [](UChar c) { return (uint32_t)c; });
}

// Takes the length instead of looking for a terminator, so embedded NULs count. For the same units
// it gives the same code as uhash_hashUChars; a length of 0 or less gives 0.
U_CAPI int32_t U_EXPORT2 uhash_hashUCharsN(const UChar *key, int32_t length) {
    if (key == nullptr) {
        return 0;
    }
    return hashUnits(key, length, [](UChar c) { return (uint32_t)c; });
}

U_CAPI int32_t U_EXPORT2 uhash_hashChars(const UHashTok key) {
    const char *s = static_cast<const char *>(key.pointer);
    if (s == nullptr) {
        return 0;
    }
    return hashUnits(s, (int32_t)strlen(s), [](char c) { return (uint32_t)(uint8_t)c; });
}

// Pairs with uhash_compareIChars: both fold only A to Z, so keys that differ in ASCII case alone
// share a hashcode and compare equal.
U_CAPI int32_t U_EXPORT2 uhash_hashIChars(const UHashTok key) {
    const char *s = static_cast<const char *>(key.pointer);
    if (s == nullptr) {
        return 0;
    }
    // Lower-cased bytes taken as signed numbers, so bytes above 0x7F hash
    // differently than in uhash_hashChars.
    return hashUnits(s, (int32_t)strlen(s),
                     [](char c) { return (uint32_t)(int32_t)(int8_t)asciiLower(c); });
}

U_CAPI int32_t U_EXPORT2 uhash_hashLong(const UHashTok key) {
    // The number is its own hash. probe drops the sign bit, so -1 and 0x7FFFFFFF share a code and
    // uhash_compareLong has to tell them apart.
    return key.integer;
}

U_CAPI UBool U_EXPORT2 uhash_compareUChars(const UHashTok key1, const UHashTok key2) {
    return compareUnits(static_cast<const UChar *>(key1.pointer),
                        static_cast<const UChar *>(key2.pointer), [](UChar c) { return c; });
}

U_CAPI UBool U_EXPORT2 uhash_compareChars(const UHashTok key1, const UHashTok key2) {
    return compareUnits(static_cast<const char *>(key1.pointer),
                        static_cast<const char *>(key2.pointer), [](char c) { return c; });
}

U_CAPI UBool U_EXPORT2 uhash_compareIChars(const UHashTok key1, const UHashTok key2) {
    return compareUnits(static_cast<const char *>(key1.pointer),
                        static_cast<const char *>(key2.pointer), asciiLower);
}

U_CAPI UBool U_EXPORT2 uhash_compareLong(const UHashTok key1, const UHashTok key2) {
    return (UBool)(key1.integer == key2.integer);
}

U_CAPI void U_EXPORT2 uhash_deleteUVector(void *obj) {
    // Any UObject: the virtual destructor runs the right class's teardown.
    delete (U_NAMESPACE_QUALIFIER UObject *)obj;
}

U_CAPI void U_EXPORT2 uhash_freeBlock(void *obj) {
    uprv_free(obj);
}
