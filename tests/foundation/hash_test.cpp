// The hash table: probing, growth and shrinking, the fixed policy, ownership
// through the deleters, iteration, equality, and the stock hash functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/vector.h"

namespace {

// Keys and values are heap strings made with uprv_malloc; the deleters
// record what they were given.
std::vector<std::string> gDeletedKeys;
std::vector<std::string> gDeletedValues;

// The text is copied into the record before the block is freed, because the pointer means nothing
// afterwards. Freeing with uprv_free pairs with the uprv_malloc in dup.
void U_EXPORT2 deleteKey(void *p) {
    gDeletedKeys.push_back(static_cast<const char *>(p));
    uprv_free(p);
}

void U_EXPORT2 deleteValue(void *p) {
    gDeletedValues.push_back(static_cast<const char *>(p));
    uprv_free(p);
}

// The copy has room for the terminating NUL and belongs to whoever receives it, normally an owning
// table. The heap must still be granting requests, since strcpy writes straight into the block.
char *dup(const char *s) {
    char *p = static_cast<char *>(uprv_malloc(strlen(s) + 1));
    strcpy(p, s);
    return p;
}

UBool U_EXPORT2 compareValues(const UHashTok a, const UHashTok b) {
    return uhash_compareChars(a, b);
}

// An allocator that can be told to refuse every request from some point on.
struct FailingHeap {
    int64_t allowed = -1;  // requests still granted; -1: all
    // Blocks handed out and not yet freed; 0 after a close shows that nothing leaked.
    int64_t live = 0;

    // Counts down to the refusal point: with allowed at 1 one request passes and the next fails,
    // and it goes on failing at 0. The value -1 skips both tests, so it is not used up.
    bool grant() {
        if (allowed == 0) {
            return false;
        }
        if (allowed > 0) {
            --allowed;
        }
        return true;
    }
    // The hook receives its context as const, but the counters have to change, hence the
    // const_cast. A refused request leaves live as it was.
    static void *alloc(const void *c, size_t size) {
        auto *h = static_cast<FailingHeap *>(const_cast<void *>(c));
        if (!h->grant()) {
            return nullptr;
        }
        ++h->live;
        return malloc(size);
    }
    // Resizing an existing block keeps live unchanged, since one block replaces another; a null
    // mem makes a new block and counts as one. A refusal leaves the old block valid and still
    // counted. The global function needs its :: because this member hides it.
    static void *realloc(const void *c, void *mem, size_t size) {
        auto *h = static_cast<FailingHeap *>(const_cast<void *>(c));
        if (!h->grant()) {
            return nullptr;
        }
        if (mem == nullptr) {
            ++h->live;
        }
        return ::realloc(mem, size);
    }
    // Does not ask grant, so memory can still be released while new requests are being refused.
    // Null is not counted, which keeps live in step with the blocks handed out.
    static void free(const void *c, void *mem) {
        auto *h = static_cast<FailingHeap *>(const_cast<void *>(c));
        if (mem != nullptr) {
            --h->live;
        }
        ::free(mem);
    }
};

// The fixture owns whatever table points to and closes it after the test. A test that closes the
// table itself must set the pointer to null or store a new table there, or TearDown would close it
// twice.
class HashTable : public ::testing::Test {
protected:
    // The records are globals shared by the tests, so entries from an earlier test must go before
    // anything is compared.
    void SetUp() override {
        gDeletedKeys.clear();
        gDeletedValues.clear();
    }
    // The table is closed first, while the memory functions that supplied its blocks are still
    // installed; u_cleanup then forgets them. The heap is a member of the fixture and so is still
    // alive here.
    void TearDown() override {
        uhash_close(table);
        u_cleanup();
    }
    // Installs the failing heap; must run before the test allocates.
    void useFailingHeap() {
        // Memory functions are refused once the heap has been used, so the library is first put
        // back into its load-time state.
        u_cleanup();
        UErrorCode ec = U_ZERO_ERROR;
        u_setMemoryFunctions(&heap, FailingHeap::alloc, FailingHeap::realloc, FailingHeap::free,
                             &ec);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(U_ZERO_ERROR, ec);
    }
    // The default of -1 opens a table of the standard size, while 0 or more goes to
    // uhash_openSize, so 0 gives the smallest table of 13 slots. Once the deleters are set, each
    // key and value that is put must come from dup, because the table will free it.
    void openOwningStringTable(int32_t size = -1) {
        UErrorCode ec = U_ZERO_ERROR;
        table = size < 0
                    ? uhash_open(uhash_hashChars, uhash_compareChars, compareValues, &ec)
                    : uhash_openSize(uhash_hashChars, uhash_compareChars, compareValues, size, &ec);
        ASSERT_EQ(U_ZERO_ERROR, ec);
        uhash_setKeyDeleter(table, deleteKey);
        uhash_setValueDeleter(table, deleteValue);
    }
    // Opens a table with integer keys and values and no deleters. It returns a value, so it can
    // only use EXPECT, as ASSERT needs a void function. The caller must close the result or hand
    // it to the fixture through table.
    UHashtable *openIntTable() {
        UErrorCode ec = U_ZERO_ERROR;
        UHashtable *t = uhash_open(uhash_hashLong, uhash_compareLong, uhash_compareLong, &ec);
        EXPECT_EQ(U_ZERO_ERROR, ec);
        return t;
    }

    FailingHeap heap;
    UHashtable *table = nullptr;
};

// Where the probe starts for hash h in a table of length slots, and its jump.
int32_t probeStart(int32_t h, int32_t length) {
    // Masking off the sign bit keeps the remainder from being negative. For h = 5 and 127 slots, 5
    // ^ 0x04000000 is 67108869, and the remainder is slot 37.
    return ((h & 0x7fffffff) ^ 0x04000000) % length;
}
int32_t probeJump(int32_t h, int32_t length) {
    // The result lies between 1 and length - 1, so a probe moves on at each step. With a prime
    // length, that lets it reach each slot before it repeats. For h = 132 and 127 slots, 132 % 126
    // + 1 = 7.
    return ((h & 0x7fffffff) % (length - 1)) + 1;
}

// uhash_find takes its key as a pointer, also in an integer table. Widening to intptr_t first
// makes the conversion one between types of equal size.
void *intKey(int32_t i) {
    return reinterpret_cast<void *>((intptr_t)i);
}

// The marks are fractions of the length, rounded down: half of 127 gives 63 and a tenth gives 12.
// Under U_FIXED the high mark is the length itself, which the count cannot exceed, so the table
// does not grow.
TEST_F(HashTable, NewTableHas127SlotsAndTheWaterMarksOfItsPolicy) {
    table = openIntTable();
    EXPECT_EQ(127, table->length);
    EXPECT_EQ(63, table->highWaterMark);
    EXPECT_EQ(0, table->lowWaterMark);
    EXPECT_TRUE(table->allocated);
    UErrorCode ec = U_ZERO_ERROR;
    for (int32_t i = 0; i < 20; ++i) {  // inside every policy's marks: no rehash
        uhash_iputi(table, i, i, &ec);
    }
    uhash_setResizePolicy(table, U_GROW_AND_SHRINK);
    EXPECT_EQ(63, table->highWaterMark);
    EXPECT_EQ(12, table->lowWaterMark);
    uhash_setResizePolicy(table, U_FIXED);
    EXPECT_EQ(127, table->highWaterMark);
    EXPECT_EQ(0, table->lowWaterMark);
}

TEST_F(HashTable, ProbeStartsAtTheMixedHashAndJumpsByDoubleHashing) {
    table = openIntTable();
    UErrorCode ec = U_ZERO_ERROR;
    // All three start at slot 37. Key a takes it; b = 132 finds it occupied and jumps by 7 to slot
    // 44.
    const int32_t a = 5, b = 5 + 127, c = 5 + 2 * 127;  // the same start slot
    uhash_iputi(table, a, 1, &ec);
    uhash_iputi(table, b, 2, &ec);
    ASSERT_EQ(U_ZERO_ERROR, ec);
    const UHashElement *ea = uhash_find(table, intKey(a));
    const UHashElement *eb = uhash_find(table, intKey(b));
    ASSERT_NE(nullptr, ea);
    ASSERT_NE(nullptr, eb);
    // Subtracting the start of the slot array turns the element pointer into a slot index.
    EXPECT_EQ(probeStart(a, 127), ea - table->elements);
    EXPECT_EQ((probeStart(b, 127) + probeJump(b, 127)) % 127, eb - table->elements);
    // The long hash is the integer itself, so the stored code of a small non-negative key equals
    // the key.
    EXPECT_EQ(a, ea->hashcode);

    // A removed key leaves a deleted mark: probing goes on past it to b, and
    // the next new key with that start reuses the slot.
    EXPECT_EQ(1, uhash_iremovei(table, a));
    EXPECT_EQ(U_HASH_DELETED, table->elements[probeStart(a, 127)].hashcode);
    EXPECT_EQ(2, uhash_igeti(table, b));
    uhash_iputi(table, c, 3, &ec);
    EXPECT_EQ(probeStart(a, 127), uhash_find(table, intKey(c)) - table->elements);
    // Only b and c are counted; the deleted mark was overwritten by c.
    EXPECT_EQ(2, uhash_count(table));
}

// A put compares the count with the high mark before it inserts. The 64th put sees 63, which is
// not above 63, and stays; the 65th sees 64 and moves the table to the next prime, 251.
TEST_F(HashTable, The65thKeyGrowsTheTableAndRemovalNeverShrinksItUnderPolicy0) {
    table = openIntTable();
    UErrorCode ec = U_ZERO_ERROR;
    for (int32_t i = 0; i < 64; ++i) {
        uhash_iputi(table, i * 7919, i, &ec);
    }
    EXPECT_EQ(127, table->length);  // count 64 > 63, but growth waits for the next put
    uhash_iputi(table, 64 * 7919, 64, &ec);
    ASSERT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ(251, table->length);
    // Key 0 with value 0 is among the 65: an integer zero is stored like other values, whereas a
    // null pointer value means removal.
    EXPECT_EQ(65, uhash_count(table));
    for (int32_t i = 0; i < 65; ++i) {
        ASSERT_EQ(i, uhash_igeti(table, i * 7919)) << i;  // every pair survived the rehash
    }
    for (int32_t i = 0; i < 65; ++i) {
        uhash_iremovei(table, i * 7919);
    }
    EXPECT_EQ(0, uhash_count(table));
    EXPECT_EQ(251, table->length);
}

TEST_F(HashTable, Policy1ShrinksOnePrimeWhenTheCountFallsBelowTheLowMark) {
    table = openIntTable();
    UErrorCode ec = U_ZERO_ERROR;
    // The offset of 100 keeps the values away from 0, which is what a lookup of an absent key
    // returns, so a lost key cannot pass the final check.
    for (int32_t i = 0; i < 65; ++i) {
        uhash_iputi(table, i, i + 100, &ec);
    }
    ASSERT_EQ(251, table->length);
    uhash_setResizePolicy(table, U_GROW_AND_SHRINK);  // 65 is inside [25, 125]: no rehash
    EXPECT_EQ(251, table->length);
    EXPECT_EQ(25, table->lowWaterMark);
    int32_t i = 0;
    // Stops at exactly 25 keys, which is not below the low mark; keys 0 to 39 are gone and i is
    // 40.
    for (; uhash_count(table) > 25; ++i) {
        uhash_iremovei(table, i);
    }
    EXPECT_EQ(251, table->length);
    // Removes key 40 and leaves i at 41, so the last loop checks the 24 keys from 41 to 64 that
    // had to survive the rehash.
    uhash_iremovei(table, i++);  // 24 < 25
    EXPECT_EQ(127, table->length);
    EXPECT_EQ(24, uhash_count(table));
    for (; i < 65; ++i) {
        EXPECT_EQ(i + 100, uhash_igeti(table, i));
    }
}

TEST_F(HashTable, SettingPolicy1RehashesAtOnceWhenTheCountIsBelowTheLowMark) {
    table = openIntTable();
    UErrorCode ec = U_ZERO_ERROR;
    for (int32_t i = 0; i < 65; ++i) {
        uhash_iputi(table, i, i, &ec);
    }
    // The table is still under the default policy with a low mark of 0, so dropping to 5 keys
    // leaves it at 251 slots. The shrink is therefore due to the policy call alone.
    for (int32_t i = 0; i < 60; ++i) {
        uhash_iremovei(table, i);
    }
    ASSERT_EQ(251, table->length);
    uhash_setResizePolicy(table, U_GROW_AND_SHRINK);
    EXPECT_EQ(127, table->length);  // one step only, though 5 would fit 13 slots
    EXPECT_EQ(64, uhash_igeti(table, 64));
}

// One size passed to uhash_openSize and the outcome expected of it; why is printed when the row
// fails.
struct OpenSizeCase {
    int32_t size;
    int32_t length;  // 0: the open fails
    const char *why;
};

// The rows sit on both sides of the steps: 13 stays 13 while 14 moves on to 31, and 128 passes the
// default 127 and gets 251. The last three fail because of the prime that is chosen, not because
// the size itself is rejected.
const OpenSizeCase kOpenSizes[] = {
    {-5, 13, "a negative size takes the smallest prime"},
    {0, 13, "zero takes the smallest prime"},
    {13, 13, "a prime size is used as it is"},
    {14, 31, "the first prime >= size"},
    {128, 251, "one past the default"},
    {65521, 65521, "a mid-table prime"},
    {67108860, 0, "134217689 slots exceed the 2 GiB slot-array limit"},
    {1073741790, 0, "above the second-last prime: the last prime, 2147483647 slots"},
    {INT32_MAX, 0, "the largest size"},
};

TEST_F(HashTable, OpenSizeTakesTheFirstPrimeAtLeastTheSize) {
    for (const OpenSizeCase &c : kOpenSizes) {
        UErrorCode ec = U_ZERO_ERROR;
        UHashtable *t = uhash_openSize(uhash_hashLong, uhash_compareLong, nullptr, c.size, &ec);
        if (c.length == 0) {
            EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, ec) << c.why;
            EXPECT_EQ(nullptr, t) << c.why;
        } else {
            // ASSERT rather than EXPECT, because after a failed open t is null and the next line
            // reads through it.
            ASSERT_EQ(U_ZERO_ERROR, ec) << c.why;
            EXPECT_EQ(c.length, t->length) << c.why;
        }
        // Also runs for the rows whose open failed; closing null does nothing.
        uhash_close(t);
    }
}

// One slot of the 13 must stay free, so the 13th key is refused although a slot is left. The put
// has by then taken over its key and value and passes both to the deleters; the caller must not
// free them.
TEST_F(HashTable, AFixedTableOf13SlotsTakes12KeysAndAdoptsTheKeyThatDoesNotFit) {
    openOwningStringTable(0);
    // Must come before the puts. Under the default policy the table would grow once it was about
    // half full and the limit of 12 would not be reached.
    uhash_setResizePolicy(table, U_FIXED);
    UErrorCode ec = U_ZERO_ERROR;
    for (int i = 0; i < 12; ++i) {
        std::string k = "k" + std::to_string(i);
        uhash_put(table, dup(k.c_str()), dup("v"), &ec);
    }
    ASSERT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ(13, table->length);
    uhash_put(table, dup("k12"), dup("v12"), &ec);
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, ec);
    EXPECT_EQ(std::vector<std::string>{"k12"}, gDeletedKeys);
    EXPECT_EQ(std::vector<std::string>{"v12"}, gDeletedValues);
    EXPECT_EQ(12, uhash_count(table));

    // Replacing the value of a present key needs no free slot.
    ec = U_ZERO_ERROR;
    // A local copy for the lookup below. The duplicate passed to the put belongs to the table from
    // then on.
    char key[] = "k3";
    uhash_put(table, dup(key), dup("new"), &ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_STREQ("new", static_cast<const char *>(uhash_get(table, key)));
}

// Ownership passes even when the put does no work: the deleters run for both arguments, and the
// incoming status is kept. Callers can thus chain puts on one status and check it at the end
// without leaking.
TEST_F(HashTable, APutWithAFailingStatusDeletesItsKeyAndValue) {
    openOwningStringTable();
    UErrorCode ec = U_ILLEGAL_ARGUMENT_ERROR;
    EXPECT_EQ(nullptr, uhash_put(table, dup("k"), dup("v"), &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    EXPECT_EQ(std::vector<std::string>{"k"}, gDeletedKeys);
    EXPECT_EQ(std::vector<std::string>{"v"}, gDeletedValues);
    EXPECT_EQ(0, uhash_count(table));
}

TEST_F(HashTable, ANullValueRemovesTheKey) {
    UErrorCode ec = U_ZERO_ERROR;
    // Without a value deleter the old value comes back.
    table = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &ec);
    // Arrays on the stack are fine here, because this table has no deleters and frees neither.
    char k[] = "key", v[] = "value";
    uhash_put(table, k, v, &ec);
    EXPECT_EQ(v, uhash_put(table, k, nullptr, &ec));
    EXPECT_EQ(0, uhash_count(table));
    EXPECT_EQ(nullptr, uhash_get(table, k));
    // Closed by hand, since openOwningStringTable overwrites the pointer with the new table.
    uhash_close(table);

    // With one it is deleted and null comes back.
    openOwningStringTable();
    uhash_put(table, dup("key"), dup("value"), &ec);
    // The k passed here is only used to find the entry. The key that gets deleted is the stored
    // duplicate; deleting the argument would free a stack array.
    EXPECT_EQ(nullptr, uhash_put(table, k, nullptr, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ(std::vector<std::string>{"key"}, gDeletedKeys);
    EXPECT_EQ(std::vector<std::string>{"value"}, gDeletedValues);
    EXPECT_EQ(0, uhash_count(table));
}

TEST_F(HashTable, ReplacingAValueKeepsTheSameKeyPointerAndDeletesTheOldValue) {
    openOwningStringTable();
    UErrorCode ec = U_ZERO_ERROR;
    char *key = dup("key");
    char *value = dup("v1");
    uhash_put(table, key, value, &ec);
    // Null comes back although a value was replaced, because the value deleter has already freed
    // v1 and its pointer could not be used.
    EXPECT_EQ(nullptr, uhash_put(table, key, dup("v2"), &ec));
    EXPECT_TRUE(gDeletedKeys.empty());  // the same pointer is not deleted
    EXPECT_EQ(std::vector<std::string>{"v1"}, gDeletedValues);
    // Looked up through a literal, so the match is by content, and the pointer found shows which
    // copy the table kept.
    EXPECT_EQ(key, uhash_find(table, "key")->key.pointer);

    // Storing the very value again deletes nothing either.
    char *v2 = static_cast<char *>(uhash_get(table, key));
    uhash_put(table, key, v2, &ec);
    // Still 1, from v1: deleting v2 here would have left the table holding a freed pointer.
    EXPECT_EQ(1u, gDeletedValues.size());

    // An equal key at another address replaces (and deletes) the stored one.
    char *key2 = dup("key");
    // From here on key is dangling, and only key2 may be used for the stored string.
    uhash_put(table, key2, dup("v3"), &ec);
    EXPECT_EQ(std::vector<std::string>{"key"}, gDeletedKeys);
    EXPECT_EQ(key2, uhash_find(table, "key")->key.pointer);
    EXPECT_EQ(1, uhash_count(table));
}

TEST_F(HashTable, CloseAndRemoveAllReleaseEverythingTheTableOwns) {
    openOwningStringTable();
    UErrorCode ec = U_ZERO_ERROR;
    uhash_put(table, dup("a"), dup("1"), &ec);
    uhash_put(table, dup("b"), dup("2"), &ec);
    // Empties the table but leaves it usable, with its deleters in place, as the next put shows.
    uhash_removeAll(table);
    EXPECT_EQ(0, uhash_count(table));
    EXPECT_EQ(2u, gDeletedKeys.size());
    EXPECT_EQ(2u, gDeletedValues.size());
    uhash_put(table, dup("c"), dup("3"), &ec);
    uhash_close(table);
    table = nullptr;
    // Two from uhash_removeAll and one from the close; entries that were already deleted are not
    // deleted again.
    EXPECT_EQ(3u, gDeletedKeys.size());
    EXPECT_EQ(3u, gDeletedValues.size());

    uhash_close(nullptr);  // nothing happens
}

TEST_F(HashTable, InitUsesCallerStorageAndCloseLeavesItAlone) {
    UHashtable record;
    UErrorCode ec = U_ZERO_ERROR;
    // The record starts out uninitialised and uhash_init fills it in, returning the same address
    // on success. The false allocated flag tells uhash_close that the record is not its own to
    // free.
    ASSERT_EQ(&record, uhash_init(&record, uhash_hashChars, uhash_compareChars, nullptr, &ec));
    EXPECT_FALSE(record.allocated);
    EXPECT_EQ(127, record.length);
    char k[] = "k";
    uhash_puti(&record, k, 42, &ec);
    EXPECT_EQ(42, uhash_geti(&record, "k"));
    EXPECT_EQ(42, uhash_removei(&record, "k"));
    // A second removal finds nothing and returns 0, the same answer a stored 0 would give.
    EXPECT_EQ(0, uhash_removei(&record, "k"));
    uhash_close(&record);  // frees only the slots: a stack record must survive
    EXPECT_EQ(nullptr, record.elements);
}

TEST_F(HashTable, IterationVisitsEverySlotOnceInOrderEvenWhileRemoving) {
    table = openIntTable();
    UErrorCode ec = U_ZERO_ERROR;
    // 40 keys stay below the high mark of 63, so the slot array keeps its place and size during
    // the walk.
    for (int32_t i = 0; i < 40; ++i) {
        uhash_iputi(table, i * 31, i, &ec);
    }
    std::set<int32_t> seen;
    // A position of -1 starts the walk; after each call pos is the index of the slot returned.
    int32_t pos = -1, lastPos = -1;
    const UHashElement *e;
    while ((e = uhash_nextElement(table, &pos)) != nullptr) {
        EXPECT_GT(pos, lastPos);
        EXPECT_EQ(e, &table->elements[pos]);
        lastPos = pos;
        // insert reports false for a key already in the set, so a slot visited twice fails here.
        EXPECT_TRUE(seen.insert(e->key.integer).second);
        if (e->value.integer % 2 == 0) {
            // Removing the current element only marks its slot, so the elements still to come stay
            // where they are.
            uhash_removeElement(table, e);
        }
    }
    EXPECT_EQ(40u, seen.size());
    EXPECT_EQ(20, uhash_count(table));
    int32_t freeSlot = 0;
    // Free slots, empty or deleted, carry negative hash codes. With 20 keys in 127 slots the
    // search is sure to end.
    while (table->elements[freeSlot].hashcode >= 0) {
        ++freeSlot;
    }
    EXPECT_EQ(nullptr, uhash_removeElement(table, &table->elements[freeSlot]));
    EXPECT_EQ(20, uhash_count(table));  // a free slot removes nothing
}

TEST_F(HashTable, EqualsNeedsTheSameComparatorsAndEqualContents) {
    table = openIntTable();
    UHashtable *other = openIntTable();
    UErrorCode ec = U_ZERO_ERROR;
    for (int32_t i = 0; i < 10; ++i) {
        uhash_iputi(table, i, i * i, &ec);
        // The same pairs go in backwards, so equality must rest on the contents and not on the
        // order of insertion.
        uhash_iputi(other, 9 - i, (9 - i) * (9 - i), &ec);
    }
    EXPECT_TRUE(uhash_equals(table, other));
    EXPECT_TRUE(uhash_equals(table, table));
    EXPECT_FALSE(uhash_equals(table, nullptr));

    uhash_iputi(other, 3, 10, &ec);  // same count, one value differs
    EXPECT_FALSE(uhash_equals(table, other));
    uhash_iputi(other, 3, 9, &ec);
    uhash_iputi(other, 100, 1, &ec);  // one more key
    EXPECT_FALSE(uhash_equals(table, other));
    uhash_iremovei(other, 100);
    uhash_iputi(other, 100, 0, &ec);  // an absent key reads as 0; counts differ first
    // Both tables now hold 10 keys, other having 100 in place of 9. The counts agree, so the
    // difference must show in the contents: key 9 has 81 in one and is absent, reading as 0, in
    // the other.
    uhash_iremovei(other, 9);
    EXPECT_FALSE(uhash_equals(table, other));
    uhash_iremovei(other, 100);
    uhash_iputi(other, 9, 81, &ec);
    EXPECT_TRUE(uhash_equals(table, other));

    uhash_setValueComparator(table, nullptr);
    uhash_setValueComparator(other, nullptr);
    EXPECT_FALSE(uhash_equals(table, other));  // nothing to compare values with
    // A table equals itself even without a value comparator, as no values need comparing.
    EXPECT_TRUE(uhash_equals(table, table));
    // The fixture only closes table, so the second one is closed here.
    uhash_close(other);
}

// The table is empty, so its functions can be swapped freely. With keys present, another hasher
// would send lookups to other slots than those where the keys were stored.
TEST_F(HashTable, SettersReturnThePreviousFunction) {
    table = openIntTable();
    EXPECT_EQ(uhash_hashLong, uhash_setKeyHasher(table, uhash_hashChars));
    EXPECT_EQ(uhash_compareLong, uhash_setKeyComparator(table, uhash_compareChars));
    EXPECT_EQ(uhash_compareLong, uhash_setValueComparator(table, nullptr));
    EXPECT_EQ(nullptr, uhash_setKeyDeleter(table, uhash_freeBlock));
    EXPECT_EQ(uhash_freeBlock, uhash_setKeyDeleter(table, nullptr));
    EXPECT_EQ(nullptr, uhash_setValueDeleter(table, uhash_freeBlock));
    EXPECT_EQ(uhash_freeBlock, uhash_setValueDeleter(table, nullptr));
}

TEST_F(HashTable, AllocationFailuresLeaveNothingBehindAndKeepTheContents) {
    useFailingHeap();
    UErrorCode ec = U_ZERO_ERROR;
    heap.allowed = 0;  // the record
    EXPECT_EQ(nullptr, uhash_open(uhash_hashLong, uhash_compareLong, nullptr, &ec));
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, ec);
    ec = U_ZERO_ERROR;
    heap.allowed = 1;  // the record, not its slots
    EXPECT_EQ(nullptr, uhash_open(uhash_hashLong, uhash_compareLong, nullptr, &ec));
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, ec);
    // The record was granted before its slots were refused, so 0 shows that the failed open gave
    // it back.
    EXPECT_EQ(0, heap.live);

    heap.allowed = -1;
    ec = U_ZERO_ERROR;
    openOwningStringTable();
    // 64 keys put the count above the high mark of 63, which makes the next put try to grow.
    for (int i = 0; i < 64; ++i) {
        uhash_put(table, dup(("k" + std::to_string(i)).c_str()), dup("v"), &ec);
    }
    ASSERT_EQ(U_ZERO_ERROR, ec);
    // Duplicated before the heap starts refusing, so that the only request left to fail is the one
    // for the larger slot array.
    char *k = dup("grow"), *v = dup("fails");
    heap.allowed = 0;  // the 65th put cannot grow the table
    EXPECT_EQ(nullptr, uhash_put(table, k, v, &ec));
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, ec);
    heap.allowed = -1;
    EXPECT_EQ(std::vector<std::string>{"grow"}, gDeletedKeys);
    EXPECT_EQ(std::vector<std::string>{"fails"}, gDeletedValues);
    // The old slot array stays in place when the larger one cannot be had, so the length, the
    // count and the existing pairs are untouched.
    EXPECT_EQ(127, table->length);
    EXPECT_EQ(64, uhash_count(table));
    EXPECT_STREQ("v", static_cast<const char *>(uhash_get(table, "k63")));
    uhash_close(table);
    table = nullptr;
    // Checked after the close, when the strings, the slots and the record must all have been
    // returned.
    EXPECT_EQ(0, heap.live);
}

// Random puts, removes and removals during iteration against a std::map,
// over few keys so that collisions, deleted marks and their reuse abound,
// under the shrinking policy so that the table also grows and shrinks.
TEST_F(HashTable, RandomOperationsAgreeWithAMap) {
    for (UHashResizePolicy policy : {U_GROW, U_GROW_AND_SHRINK}) {
        table = openIntTable();
        uhash_setResizePolicy(table, policy);
        std::map<int32_t, int32_t> model;
        std::set<int32_t> lengths;
        // A fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
        uint32_t rng = 12345;
        // A linear congruential generator whose multiplication wraps modulo 2^32. Its low bits
        // repeat after short periods, so the lowest 8 are dropped; the 24 left fit an int32_t
        // without a sign.
        auto next = [&rng]() { return rng = rng * 1103515245u + 12345u, rng >> 8; };
        UErrorCode ec = U_ZERO_ERROR;
        for (int step = 0; step < 40000; ++step) {
            // Phases of mostly-put and mostly-remove move the count up and down.
            bool filling = (step / 5000) % 2 == 0;
            // Multiples of 127 all start at slot 32 in a table of 127 slots and differ only in
            // their jumps; for key 3 * 127 the jump is 381 % 126 + 1 = 4.
            int32_t key = (int32_t)(next() % 400) * 127;  // many share a start slot
            uint32_t op = next() % 10;
            // While filling, 7 of 10 operations put, 2 remove and 1 reads; in the other phases 3
            // put, 6 remove and 1 reads.
            if (op < (filling ? 7u : 3u)) {
                int32_t value = (int32_t)next();
                int32_t old = uhash_iputi(table, key, value, &ec);
                // Both calls return the previous value, or 0 for an absent key. The model is asked
                // with count first, because model[key] alone would insert the key.
                ASSERT_EQ(model.count(key) ? model[key] : 0, old);
                model[key] = value;
            } else if (op < 9) {
                int32_t old = uhash_iremovei(table, key);
                ASSERT_EQ(model.count(key) ? model[key] : 0, old);
                model.erase(key);
            } else {
                ASSERT_EQ(model.count(key) ? model[key] : 0, uhash_igeti(table, key));
            }
            ASSERT_EQ(U_ZERO_ERROR, ec);
            ASSERT_EQ((int32_t)model.size(), uhash_count(table));
            // At least one slot must stay free in either policy, or a search for an absent key
            // would have no end mark to stop at.
            ASSERT_LT(uhash_count(table), table->length);
            lengths.insert(table->length);
        }
        EXPECT_GT(lengths.size(), 2u) << "the table should have been resized";

        // A walk that removes every third element sees each exactly once.
        int32_t pos = -1, seen = 0;
        const UHashElement *e;
        while ((e = uhash_nextElement(table, &pos)) != nullptr) {
            ASSERT_EQ(model[e->key.integer], e->value.integer);
            if (++seen % 3 == 0) {
                // The key is read from the element before uhash_removeElement changes the slot.
                // The walk keeps its place by slot index, so it depends on removals not resizing
                // the table, also under the shrinking policy.
                model.erase(e->key.integer);
                uhash_removeElement(table, e);
            }
        }
        for (const auto &kv : model) {
            ASSERT_EQ(kv.second, uhash_igeti(table, kv.first));
        }
        EXPECT_EQ((int32_t)model.size(), uhash_count(table));
        uhash_close(table);
        table = nullptr;
    }
}

struct HashCase {
    const char *key;
    int32_t chars;   // uhash_hashChars
    int32_t ichars;  // uhash_hashIChars
    const char *why;
};

// The expected codes are written as sums to show the recurrence: "ab" gives 97 * 37 + 98 = 3687.
// For the byte 0xE9 the unsigned reading is 233 and the signed one 233 - 256 = -23.
const HashCase kHashes[] = {
    {"", 0, 0, "the empty string hashes to 0"},
    {"ab", 97 * 37 + 98, 97 * 37 + 98, "hash = hash * 37 + unit"},
    {"AB", 65 * 37 + 66, 97 * 37 + 98, "hashIChars lower-cases A-Z first"},
    {"\xe9", 0xe9, -23, "bytes above 0x7F: unsigned versus signed"},
    {"[", 0x5b, 0x5b, "only A-Z are lower-cased"},
    {"Zz", 90 * 37 + 122, 122 * 37 + 122, "Z, the last letter, is lower-cased"},
    {"@A", 64 * 37 + 65, 64 * 37 + 97, "A, the first letter, is; @ before it is not"},
};

TEST(HashFunctions, CharsAndICharsDifferForUpperCaseAndHighBytes) {
    for (const HashCase &c : kHashes) {
        UHashTok t;
        t.pointer = const_cast<void *>(static_cast<const void *>(c.key));
        EXPECT_EQ(c.chars, uhash_hashChars(t)) << c.why;
        EXPECT_EQ(c.ichars, uhash_hashIChars(t)) << c.why;
    }
    // A null string hashes to 0 like the empty one, and uhash_hashUCharsN does so whatever length
    // comes with it.
    UHashTok null;
    null.pointer = nullptr;
    EXPECT_EQ(0, uhash_hashChars(null));
    EXPECT_EQ(0, uhash_hashIChars(null));
    EXPECT_EQ(0, uhash_hashUChars(null));
    EXPECT_EQ(0, uhash_hashUCharsN(nullptr, 5));
}

TEST(HashFunctions, LongKeysAreSampledEveryIncthUnit) {
    // Below 64 units every unit counts; from 64 on the step is len / 32.
    std::string k63(63, 'x'), k63b = k63;
    k63b[1] = 'y';
    // 100 / 32 = 3, so the units at 0, 3, 6 and so on are read. Strings that differ only in
    // between share a hash code and are told apart by the key comparator.
    std::string k100(100, 'x'), k100b = k100, k100c = k100;
    k100b[1] = 'y';  // inc = 3: index 1 is not sampled
    k100c[3] = 'y';  // but index 3 is
    auto h = [](const std::string &s) {
        UHashTok t;
        t.pointer = const_cast<void *>(static_cast<const void *>(s.c_str()));
        return uhash_hashChars(t);
    };
    EXPECT_NE(h(k63), h(k63b));
    EXPECT_EQ(h(k100), h(k100b));
    EXPECT_NE(h(k100), h(k100c));

    // The UChar forms agree with each other and with the byte form on ASCII.
    std::u16string u(u"Unicode text, more than sixty-four code units long, to be sampled.");
    UHashTok t;
    t.pointer = const_cast<void *>(static_cast<const void *>(u.c_str()));
    // Narrowing unit by unit keeps the text intact only because it is pure ASCII.
    std::string a(u.begin(), u.end());
    EXPECT_EQ(uhash_hashUChars(t), uhash_hashUCharsN(u.c_str(), (int32_t)u.size()));
    EXPECT_EQ(h(a), uhash_hashUChars(t));
}

TEST(HashFunctions, Comparators) {
    auto tok = [](const void *p) {
        UHashTok t;
        t.pointer = const_cast<void *>(p);
        return t;
    };
    const char *abc = "abc";
    EXPECT_TRUE(uhash_compareChars(tok(abc), tok(abc)));
    EXPECT_TRUE(uhash_compareChars(tok(nullptr), tok(nullptr)));
    EXPECT_FALSE(uhash_compareChars(tok(abc), tok(nullptr)));
    // The temporary string lives until the end of the statement, and its separate address forces a
    // comparison of the characters.
    EXPECT_TRUE(uhash_compareChars(tok("abc"), tok(std::string("abc").c_str())));
    EXPECT_FALSE(uhash_compareChars(tok("abc"), tok("abcd")));
    EXPECT_FALSE(uhash_compareChars(tok("abc"), tok("ABC")));
    EXPECT_TRUE(uhash_compareIChars(tok("abc"), tok("ABC")));
    EXPECT_FALSE(uhash_compareIChars(tok("ab"), tok("ABC")));
    EXPECT_FALSE(uhash_compareIChars(tok("\xe9"), tok("\xc9")));  // ASCII only
    EXPECT_TRUE(uhash_compareIChars(tok("AZ"), tok("az")));       // the first and last letter
    // These pairs differ by 0x20, just as upper and lower case letters do, so a comparator that
    // ignored that bit for all bytes would wrongly match them.
    EXPECT_FALSE(uhash_compareIChars(tok("@"), tok("`")));        // the bytes around them
    EXPECT_FALSE(uhash_compareIChars(tok("["), tok("{")));
    EXPECT_TRUE(uhash_compareUChars(tok(u"x\u00e9"), tok(std::u16string(u"x\u00e9").c_str())));
    EXPECT_FALSE(uhash_compareUChars(tok(u"x"), tok(u"xy")));
    EXPECT_FALSE(uhash_compareUChars(tok(u"x"), tok(nullptr)));

    UHashTok a, b;
    a.pointer = nullptr;
    b.pointer = nullptr;
    a.integer = -7;
    b.integer = -7;
    EXPECT_TRUE(uhash_compareLong(a, b));
    EXPECT_EQ(-7, uhash_hashLong(a));
    b.integer = 7;
    EXPECT_FALSE(uhash_compareLong(a, b));
}

int gElementsDeleted = 0;
// Only counts: the elements of the vector below are local ints and must not be freed.
void U_EXPORT2 countElement(void *) {
    ++gElementsDeleted;
}

TEST(HashDeleters, DeleteUVectorRunsTheVirtualDestructor) {
    UErrorCode ec = U_ZERO_ERROR;
    auto *v = new zyl::UVector(countElement, nullptr, ec);
    int a, b;
    v->addElement(&a, ec);
    v->addElement(&b, ec);
    // Reset just before the deletion, so that the 2 can only come from the destructor handing both
    // elements to the deleter.
    gElementsDeleted = 0;
    // Converted to the base class first, so that the address passed on is that of the UObject
    // part, through which the virtual destructor is reached.
    uhash_deleteUVector(static_cast<zyl::UObject *>(v));
    EXPECT_EQ(2, gElementsDeleted);
    uhash_deleteUVector(nullptr);

    void *block = uprv_malloc(10);
    uhash_freeBlock(block);  // no leak under the sanitizer
}

}  // namespace
