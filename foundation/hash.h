// zyl: the general-purpose hash table.
//
// UHashtable is open addressing with double hashing over a prime-sized slot
// array. Keys and values are untyped tokens (a pointer or a 32-bit integer);
// the caller supplies the hash, comparison and deleter functions. The table
// grows (and, under the shrinking policy, shrinks) by water marks. When a key
// or value deleter is set the table owns its keys or values: whatever leaves
// the table, and whatever a failing put was handed, goes to the deleter.
//
// Pointer values are never null in a table: putting a null pointer value
// removes the key instead.
#ifndef ZYL_FOUNDATION_HASH_H
#define ZYL_FOUNDATION_HASH_H

#include "zyl/status.h"

#define uhash_open uhash_open_4_1
#define uhash_openSize uhash_openSize_4_1
#define uhash_init uhash_init_4_1
#define uhash_close uhash_close_4_1
#define uhash_setKeyHasher uhash_setKeyHasher_4_1
#define uhash_setKeyComparator uhash_setKeyComparator_4_1
#define uhash_setValueComparator uhash_setValueComparator_4_1
#define uhash_setKeyDeleter uhash_setKeyDeleter_4_1
#define uhash_setValueDeleter uhash_setValueDeleter_4_1
#define uhash_setResizePolicy uhash_setResizePolicy_4_1
#define uhash_count uhash_count_4_1
#define uhash_put uhash_put_4_1
#define uhash_iput uhash_iput_4_1
#define uhash_puti uhash_puti_4_1
#define uhash_iputi uhash_iputi_4_1
#define uhash_get uhash_get_4_1
#define uhash_iget uhash_iget_4_1
#define uhash_geti uhash_geti_4_1
#define uhash_igeti uhash_igeti_4_1
#define uhash_remove uhash_remove_4_1
#define uhash_iremove uhash_iremove_4_1
#define uhash_removei uhash_removei_4_1
#define uhash_iremovei uhash_iremovei_4_1
#define uhash_removeAll uhash_removeAll_4_1
#define uhash_find uhash_find_4_1
#define uhash_nextElement uhash_nextElement_4_1
#define uhash_removeElement uhash_removeElement_4_1
#define uhash_equals uhash_equals_4_1
#define uhash_hashUChars uhash_hashUChars_4_1
#define uhash_hashUCharsN uhash_hashUCharsN_4_1
#define uhash_hashChars uhash_hashChars_4_1
#define uhash_hashIChars uhash_hashIChars_4_1
#define uhash_hashLong uhash_hashLong_4_1
#define uhash_compareUChars uhash_compareUChars_4_1
#define uhash_compareChars uhash_compareChars_4_1
#define uhash_compareIChars uhash_compareIChars_4_1
#define uhash_compareLong uhash_compareLong_4_1
#define uhash_deleteUVector uhash_deleteUVector_4_1
#define uhash_freeBlock uhash_freeBlock_4_1
#define uhash_hashUnicodeString uhash_hashUnicodeString_4_1
#define uhash_compareUnicodeString uhash_compareUnicodeString_4_1
#define uhash_deleteUnicodeString uhash_deleteUnicodeString_4_1
#define uhash_hashCaselessUnicodeString uhash_hashCaselessUnicodeString_4_1
#define uhash_compareCaselessUnicodeString uhash_compareCaselessUnicodeString_4_1
#define uhash_deleteHashtable uhash_deleteHashtable_4_1

/* A key or value: a pointer or a signed 32-bit integer in the same 8 bytes.
 * Integer tokens made by the library have all 8 bytes cleared first. */
typedef union UHashTok {
    void *pointer;
    int32_t integer;
} UHashTok;

/* One slot. A non-negative hashcode is the key's hash with bit 31 cleared
 * and marks the slot occupied; the two negative marks below are free slots. */
typedef struct UHashElement {
    int32_t hashcode;
    UHashTok value;
    UHashTok key;
} UHashElement;

/* Never used since the slot array was allocated: probing stops here. */
#define U_HASH_EMPTY ((int32_t)0x80000001)
/* Used once: probing continues past it; insertion may reuse it. */
#define U_HASH_DELETED ((int32_t)0x80000000)

typedef int32_t U_EXPORT2 UHashFunction(const UHashTok key);
typedef UBool U_EXPORT2 UKeyComparator(const UHashTok key1, const UHashTok key2);
typedef UBool U_EXPORT2 UValueComparator(const UHashTok val1, const UHashTok val2);
/* Releases an object the container owns. */
typedef void U_EXPORT2 UObjectDeleter(void *obj);

/* Water-mark ratios: grow only (default), grow and shrink, fixed size. */
typedef enum UHashResizePolicy {
    U_GROW = 0,            /* low 0.0, high 0.5 */
    U_GROW_AND_SHRINK = 1, /* low 0.1, high 0.5 */
    U_FIXED = 2            /* low 0.0, high 1.0 */
} UHashResizePolicy;

/* The table record. Invariant: count < length, so every probe ends. */
typedef struct UHashtable {
    UHashElement *elements;
    UHashFunction *keyHasher;
    UKeyComparator *keyComparator;
    UValueComparator *valueComparator;
    UObjectDeleter *keyDeleter;
    UObjectDeleter *valueDeleter;
    int32_t count;
    int32_t length;
    int32_t highWaterMark;
    int32_t lowWaterMark;
    float highWaterRatio;
    float lowWaterRatio;
    int8_t primeIndex;
    UBool allocated;
} UHashtable;

/* Creation and teardown. open and init make 127 slots; openSize the first
 * prime >= size. Allocation failure: U_MEMORY_ALLOCATION_ERROR and null. */
U_CAPI UHashtable *U_EXPORT2 uhash_open(UHashFunction *keyHash, UKeyComparator *keyComp,
                                        UValueComparator *valueComp, UErrorCode *status);
U_CAPI UHashtable *U_EXPORT2 uhash_openSize(UHashFunction *keyHash, UKeyComparator *keyComp,
                                            UValueComparator *valueComp, int32_t size,
                                            UErrorCode *status);
/* Initialises caller storage; uhash_close then frees only the slot array. */
U_CAPI UHashtable *U_EXPORT2 uhash_init(UHashtable *fillinResult, UHashFunction *keyHash,
                                        UKeyComparator *keyComp, UValueComparator *valueComp,
                                        UErrorCode *status);
/* Deletes every owned key and value, frees the slots and an allocated
 * record. A null table is ignored. */
U_CAPI void U_EXPORT2 uhash_close(UHashtable *hash);

/* Each setter returns the previous function. */
U_CAPI UHashFunction *U_EXPORT2 uhash_setKeyHasher(UHashtable *hash, UHashFunction *fn);
U_CAPI UKeyComparator *U_EXPORT2 uhash_setKeyComparator(UHashtable *hash, UKeyComparator *fn);
U_CAPI UValueComparator *U_EXPORT2 uhash_setValueComparator(UHashtable *hash, UValueComparator *fn);
U_CAPI UObjectDeleter *U_EXPORT2 uhash_setKeyDeleter(UHashtable *hash, UObjectDeleter *fn);
U_CAPI UObjectDeleter *U_EXPORT2 uhash_setValueDeleter(UHashtable *hash, UObjectDeleter *fn);
/* Sets the water marks and rehashes at once when the count lies outside. */
U_CAPI void U_EXPORT2 uhash_setResizePolicy(UHashtable *hash, UHashResizePolicy policy);

U_CAPI int32_t U_EXPORT2 uhash_count(const UHashtable *hash);

/* Store a pair and return the previous value (null/0 when a value deleter
 * deleted it or there was none). i before put: integer key; i after: integer
 * value. On failure the key and value go to the deleters. */
U_CAPI void *U_EXPORT2 uhash_put(UHashtable *hash, void *key, void *value, UErrorCode *status);
U_CAPI void *U_EXPORT2 uhash_iput(UHashtable *hash, int32_t key, void *value, UErrorCode *status);
U_CAPI int32_t U_EXPORT2 uhash_puti(UHashtable *hash, void *key, int32_t value, UErrorCode *status);
U_CAPI int32_t U_EXPORT2 uhash_iputi(UHashtable *hash, int32_t key, int32_t value,
                                     UErrorCode *status);

/* The value of a key, or null/0 when it is absent. */
U_CAPI void *U_EXPORT2 uhash_get(const UHashtable *hash, const void *key);
U_CAPI void *U_EXPORT2 uhash_iget(const UHashtable *hash, int32_t key);
U_CAPI int32_t U_EXPORT2 uhash_geti(const UHashtable *hash, const void *key);
U_CAPI int32_t U_EXPORT2 uhash_igeti(const UHashtable *hash, int32_t key);

/* Remove a key and return its value (null/0 when absent or deleted). */
U_CAPI void *U_EXPORT2 uhash_remove(UHashtable *hash, const void *key);
U_CAPI void *U_EXPORT2 uhash_iremove(UHashtable *hash, int32_t key);
U_CAPI int32_t U_EXPORT2 uhash_removei(UHashtable *hash, const void *key);
U_CAPI int32_t U_EXPORT2 uhash_iremovei(UHashtable *hash, int32_t key);
/* Removes every element through the deleters; the table keeps its size. */
U_CAPI void U_EXPORT2 uhash_removeAll(UHashtable *hash);

/* The occupied slot holding key, or null. */
U_CAPI const UHashElement *U_EXPORT2 uhash_find(const UHashtable *hash, const void *key);
/* Iteration in slot order: *pos starts at -1; null at the end. Elements may
 * be removed with uhash_removeElement during the walk, but not added. */
U_CAPI const UHashElement *U_EXPORT2 uhash_nextElement(const UHashtable *hash, int32_t *pos);
/* Removes an occupied slot (never shrinking) and returns its value as
 * uhash_remove does; null for a free slot. */
U_CAPI void *U_EXPORT2 uhash_removeElement(UHashtable *hash, const UHashElement *e);

/* Same contents under the same comparators; needs a value comparator. */
U_CAPI UBool U_EXPORT2 uhash_equals(const UHashtable *hash1, const UHashtable *hash2);

/* Hashes (0 for a null key) and comparators for common key kinds. */
U_CAPI int32_t U_EXPORT2 uhash_hashUChars(const UHashTok key);
U_CAPI int32_t U_EXPORT2 uhash_hashUCharsN(const UChar *key, int32_t length);
U_CAPI int32_t U_EXPORT2 uhash_hashChars(const UHashTok key);
U_CAPI int32_t U_EXPORT2 uhash_hashIChars(const UHashTok key);
U_CAPI int32_t U_EXPORT2 uhash_hashLong(const UHashTok key);
U_CAPI UBool U_EXPORT2 uhash_compareUChars(const UHashTok key1, const UHashTok key2);
U_CAPI UBool U_EXPORT2 uhash_compareChars(const UHashTok key1, const UHashTok key2);
U_CAPI UBool U_EXPORT2 uhash_compareIChars(const UHashTok key1, const UHashTok key2);
U_CAPI UBool U_EXPORT2 uhash_compareLong(const UHashTok key1, const UHashTok key2);

/* Deleters: a UObject through its virtual destructor; a uprv_malloc block. */
U_CAPI void U_EXPORT2 uhash_deleteUVector(void *obj);
U_CAPI void U_EXPORT2 uhash_freeBlock(void *obj);

/* Keys that point to UnicodeString objects: the string's hashCode(); pointer
 * equality or equal strings (a null key equals only itself). */
U_CAPI int32_t U_EXPORT2 uhash_hashUnicodeString(const UHashTok key);
U_CAPI UBool U_EXPORT2 uhash_compareUnicodeString(const UHashTok key1, const UHashTok key2);
/* The same, ignoring case: the hash of the full case folding (default
 * options); case-insensitive equality. A null key hashes to 0. */
U_CAPI int32_t U_EXPORT2 uhash_hashCaselessUnicodeString(const UHashTok key);
U_CAPI UBool U_EXPORT2 uhash_compareCaselessUnicodeString(const UHashTok key1, const UHashTok key2);
/* Deletes a UnicodeString (any UObject, like uhash_deleteUVector). */
U_CAPI void U_EXPORT2 uhash_deleteUnicodeString(void *obj);
/* Deletes a Hashtable object. */
U_CAPI void U_EXPORT2 uhash_deleteHashtable(void *obj);

#ifdef __cplusplus

#include "zyl/object.h"

U_NAMESPACE_BEGIN

class UnicodeString;

/*
 * A hash table keyed by UnicodeString. It owns its keys (each put stores a
 * heap copy of the key); values are owned only when a value deleter is set.
 * The table record lives inside the object. If initialisation failed there
 * is no table: lookups find nothing and puts report U_MEMORY_ALLOCATION_ERROR.
 */
class U_COMMON_API Hashtable : public UMemory {
public:
    /* Keys hashed and compared as strings; no value comparator. */
    explicit Hashtable(UErrorCode &status);
    /* With ignoreKeyCase, keys hashed and compared ignoring case. */
    Hashtable(UBool ignoreKeyCase, UErrorCode &status);
    Hashtable(UKeyComparator *keyComp, UValueComparator *valueComp, UErrorCode &status);
    Hashtable();
    ~Hashtable();

    UObjectDeleter *setValueDeleter(UObjectDeleter *fn);
    UKeyComparator *setKeyCompartor(UKeyComparator *keyComp);
    UValueComparator *setValueCompartor(UValueComparator *valueComp);

    int32_t count() const;
    /* Stores a copy of key with value; returns the previous value (null when
     * the value deleter deleted it). */
    void *put(const UnicodeString &key, void *value, UErrorCode &status);
    int32_t puti(const UnicodeString &key, int32_t value, UErrorCode &status);
    void *get(const UnicodeString &key) const;
    int32_t geti(const UnicodeString &key) const;
    void *remove(const UnicodeString &key);
    int32_t removei(const UnicodeString &key);
    void removeAll();
    const UHashElement *find(const UnicodeString &key) const;
    /* Iteration: pos starts at -1; null at the end. */
    const UHashElement *nextElement(int32_t &pos) const;
    UBool equals(const Hashtable &that) const;

private:
    Hashtable(const Hashtable &) = delete;
    Hashtable &operator=(const Hashtable &) = delete;
    void init(UHashFunction *keyHash, UKeyComparator *keyComp, UValueComparator *valueComp,
              UErrorCode &status);

    UHashtable *hash; /* &hashObj, or null when initialisation failed */
    UHashtable hashObj;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_FOUNDATION_HASH_H */
