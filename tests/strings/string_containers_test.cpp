// The containers keyed by or producing UnicodeString: the string hash
// functions and deleters, Hashtable, StringEnumeration and its adapters in
// both directions (UStringEnumeration, uenum_openStringEnumeration).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "support/counting_heap.h"
#include "zyl/string_enumeration.h"
#include "zyl/unicode_string.h"

namespace {

using zyl::Hashtable;
using zyl::StringEnumeration;
using zyl::UClassID;
using zyl::UnicodeString;
using zyl::UStringEnumeration;

// The hash and compare callbacks take their arguments as UHashTok values, so a plain address has
// to be wrapped before they can be called directly. The const_cast is needed because the pointer
// member is a non-const void *.
UHashTok tok(const void *p) {
    UHashTok t;
    t.pointer = const_cast<void *>(p);
    return t;
}

TEST(StringHashing, HashAndCompareUnicodeStringKeys) {
    UnicodeString a(u"key"), b(u"key"), c(u"other");
    EXPECT_EQ(a.hashCode(), uhash_hashUnicodeString(tok(&a)));
    EXPECT_EQ(0, uhash_hashUnicodeString(tok(nullptr)));
    // a and b are separate objects with equal text, so a comparison of addresses would fail here.
    EXPECT_TRUE(uhash_compareUnicodeString(tok(&a), tok(&b)));
    EXPECT_FALSE(uhash_compareUnicodeString(tok(&a), tok(&c)));
    // Two null keys are equal, while null against a string is unequal. The mixed case is tried in
    // both argument orders because the comparison has to be symmetric.
    EXPECT_TRUE(uhash_compareUnicodeString(tok(nullptr), tok(nullptr)));
    EXPECT_FALSE(uhash_compareUnicodeString(tok(&a), tok(nullptr)));
    EXPECT_FALSE(uhash_compareUnicodeString(tok(nullptr), tok(&a)));
}

TEST(StringHashing, FlatTableWithOwnedStringKeysAndValues) {
    UErrorCode status = U_ZERO_ERROR;
    UHashtable *table =
        uhash_open(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    uhash_setKeyDeleter(table, uhash_deleteUnicodeString);
    uhash_setValueDeleter(table, uhash_deleteUnicodeString);
    uhash_put(table, new UnicodeString(u"one"), new UnicodeString(u"1"), &status);
    uhash_put(table, new UnicodeString(u"two"), new UnicodeString(u"2"), &status);
    // The probe lives on the stack and is not handed over: a lookup matches by content, so it
    // finds the entry stored under a different heap object.
    UnicodeString probe(u"two");
    auto *value = static_cast<const UnicodeString *>(uhash_get(table, &probe));
    ASSERT_NE(nullptr, value);
    EXPECT_TRUE(*value == UnicodeString(u"2"));
    uhash_close(table);  // deletes both keys and values
}

class HashtableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library is cleaned up before the counting heap goes in, so that no block obtained
        // from the previous allocator is still held when the functions change. TearDown cleans up
        // again for the next test.
        u_cleanup();
        UErrorCode status = U_ZERO_ERROR;
        heap.install(&status);
        ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    }
    void TearDown() override {
        // Leaks are checked before the cleanup, so a block that only u_cleanup would release still
        // counts as leaked. heap.strangers is read afterwards so that whatever the cleanup itself
        // adds to it is seen too.
        EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks leaked";
        u_cleanup();
        EXPECT_EQ(0, heap.strangers);
    }
    zyltest::CountingHeap heap;
};

TEST_F(HashtableTest, PutGetRemoveWithOwnedKeys) {
    UErrorCode status = U_ZERO_ERROR;
    {
        Hashtable table(status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        int a = 1, b = 2;
        UnicodeString key(u"a key longer than the stack buffer");
        // put returns the value it displaced, and null here means that the key was new. No value
        // deleter is set yet, which is what allows the addresses of stack ints to be stored.
        EXPECT_EQ(nullptr, table.put(key, &a, status));
        key.setCharAt(0, u'A');  // the table holds its own copy
        EXPECT_EQ(nullptr, table.get(key));
        EXPECT_EQ(&a, table.get(UnicodeString(u"a key longer than the stack buffer")));

        EXPECT_EQ(&a, table.put(UnicodeString(u"a key longer than the stack buffer"), &b, status))
            << "a second put of an equal key returns the old value";
        EXPECT_EQ(1, table.count());
        // puti and geti carry the integer in the value slot itself, so "no previous value" comes
        // back as 0 rather than null.
        EXPECT_EQ(0, table.puti(UnicodeString(u"n"), 42, status));
        EXPECT_EQ(42, table.geti(UnicodeString(u"n")));
        EXPECT_EQ(2, table.count());

        const UHashElement *e = table.find(UnicodeString(u"n"));
        ASSERT_NE(nullptr, e);
        EXPECT_TRUE(*static_cast<const UnicodeString *>(e->key.pointer) == UnicodeString(u"n"));
        std::vector<std::u16string> keys;
        // The position must start at -1, and nextElement updates it by reference until it returns
        // null. The order of elements is unspecified, so the loop collects keys and the test
        // checks just how many there are.
        int32_t pos = -1;
        while ((e = table.nextElement(pos)) != nullptr) {
            auto *k = static_cast<const UnicodeString *>(e->key.pointer);
            // The length is passed explicitly because getBuffer does not promise a terminating
            // NUL.
            keys.emplace_back(k->getBuffer(), (size_t)k->length());
        }
        EXPECT_EQ(2u, keys.size());

        // Both entries must go before the value deleter is installed below: 42 and &b are not heap
        // UnicodeStrings, and the deleter would later be run on them.
        EXPECT_EQ(42, table.removei(UnicodeString(u"n")));
        EXPECT_EQ(&b, table.remove(UnicodeString(u"a key longer than the stack buffer")));
        EXPECT_EQ(0, table.count());
        EXPECT_EQ(nullptr, table.remove(UnicodeString(u"absent")));

        // Owned values through a value deleter, then removeAll.
        table.setValueDeleter(uhash_deleteUnicodeString);
        table.put(UnicodeString(u"v"), new UnicodeString(u"value"), status);
        table.put(UnicodeString(u"w"), new UnicodeString(u"value"), status);
        // With a deleter set, the displaced value is already destroyed, so put returns null
        // instead of a dangling pointer. The earlier put of an equal key, made without a deleter,
        // returned &a.
        EXPECT_EQ(nullptr, table.put(UnicodeString(u"v"), new UnicodeString(u"new"), status))
            << "the deleter took the old value";
        table.removeAll();
        EXPECT_EQ(0, table.count());
        // This entry is never removed by hand. If the destructor skipped its key or value, the
        // live-block check in TearDown would report it.
        table.put(UnicodeString(u"left for the destructor"), new UnicodeString(u"x"), status);
        EXPECT_EQ(U_ZERO_ERROR, status);

        status = U_INVALID_FORMAT_ERROR;
        EXPECT_EQ(nullptr, table.put(UnicodeString(u"z"), &a, status));
        EXPECT_EQ(nullptr, table.get(UnicodeString(u"z"))) << "a failing status stores nothing";
    }
    // Shows that the table really went through the counting heap; otherwise the leak check in
    // TearDown would pass without testing anything.
    EXPECT_GT(heap.allocations, 5);
}

TEST_F(HashtableTest, PutThatCannotCopyTheKeyStillOwnsTheValue) {
    // A value handed to put belongs to the table even when put fails, as with
    // uhash_put: a key copy that cannot be allocated must not leak it.
    UErrorCode status = U_ZERO_ERROR;
    Hashtable table(status);
    table.setValueDeleter(uhash_deleteUnicodeString);
    // The value is allocated before refusal is switched on, so that the failure falls inside put.
    // Nothing in this test deletes it, so TearDown finds it as a leak if put does not.
    auto *value = new UnicodeString(u"value");
    heap.refuse = true;
    EXPECT_EQ(nullptr, table.put(UnicodeString(u"key"), value, status));
    heap.refuse = false;
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
    EXPECT_EQ(0, table.count());
}

TEST_F(HashtableTest, EqualsAndDeleteHashtable) {
    UErrorCode status = U_ZERO_ERROR;
    // equals needs a way to compare values as well as keys, hence the constructor that takes both
    // comparers. Here the values are integers: 7 against 7 is equal, and overwriting one with 8
    // makes the tables differ although their keys still match.
    Hashtable t1(uhash_compareUnicodeString, uhash_compareLong, status);
    Hashtable t2(uhash_compareUnicodeString, uhash_compareLong, status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    t1.puti(UnicodeString(u"k"), 7, status);
    t2.puti(UnicodeString(u"k"), 7, status);
    EXPECT_TRUE(t1.equals(t2));
    t2.puti(UnicodeString(u"k"), 8, status);
    EXPECT_FALSE(t1.equals(t2));
    EXPECT_TRUE(t1.equals(t1));

    auto *owned = new Hashtable(status);
    owned->puti(UnicodeString(u"key"), 1, status);
    uhash_deleteHashtable(owned);  // keys go with it
    uhash_deleteHashtable(nullptr);
    t1.removeAll();
    t2.removeAll();
}

// Largest single request that is granted, not a running total. SIZE_MAX refuses nothing, and a
// request of exactly the limit still succeeds.
size_t gHeapLimit = SIZE_MAX;
void *limitedAlloc(const void *, size_t size) {
    return size > gHeapLimit ? nullptr : malloc(size);
}
void *limitedRealloc(const void *, void *p, size_t size) {
    // A refusal leaves the block at p untouched and still owned by the caller, as a failing
    // realloc does.
    return size > gHeapLimit ? nullptr : realloc(p, size);
}
void limitedFree(const void *, void *p) {
    free(p);
}

TEST(HashtableMemory, AKeyThatCannotBeCopiedIsNotStored) {
    u_cleanup();
    UErrorCode status = U_ZERO_ERROR;
    u_setMemoryFunctions(nullptr, limitedAlloc, limitedRealloc, limitedFree, &status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    {
        Hashtable table(status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        const std::u16string big(2000, u'k');
        // key borrows the units of big, so big is declared first and outlives it. The false says
        // that the text is not to be taken as NUL-terminated.
        UnicodeString key(false, big.data(), 2000);  // copying an alias copies the units
        // The key copy needs at least 2000 * 2 = 4000 bytes and is refused, while requests of up
        // to 2100 bytes still succeed. The limit is lowered after the table is built, so
        // construction is not affected.
        gHeapLimit = 2100;
        int value = 1;
        EXPECT_EQ(nullptr, table.put(key, &value, status));
        EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
        EXPECT_EQ(0, table.count());
        // The error has to be cleared first, since put does nothing when it is given a failing
        // status. The small key then shows that the table remains usable after the failed copy.
        status = U_ZERO_ERROR;
        EXPECT_EQ(nullptr, table.put(UnicodeString(u"small"), &value, status));
        EXPECT_EQ(U_ZERO_ERROR, status);
        EXPECT_EQ(&value, table.get(UnicodeString(u"small")));
        gHeapLimit = SIZE_MAX;
    }
    // Runs after the inner scope has destroyed the table, so its blocks are released while the
    // limited functions are still installed.
    u_cleanup();
}

// ---- StringEnumeration ----

int gLiveEnumerations = 0;

// Enumerates a fixed list; strings starting with '#' are produced through
// setChars from invariant characters, the others as they are.
class ListEnumeration : public StringEnumeration {
public:
    explicit ListEnumeration(std::vector<std::u16string> items) : items_(std::move(items)) {
        // Paired with the decrement in the destructor, this lets the tests see when an adopted
        // enumeration is deleted. Subclass objects are counted as well.
        ++gLiveEnumerations;
    }
    ~ListEnumeration() override { --gLiveEnumerations; }
    static UClassID getStaticClassID() {
        // The address of this variable serves as the class ID and its content is never read. Each
        // class needs its own static, or two classes would share an ID.
        static char id;
        return &id;
    }
    UClassID getDynamicClassID() const override { return getStaticClassID(); }
    int32_t count(UErrorCode &) const override { return (int32_t)items_.size(); }
    // The returned string belongs to the enumeration and is overwritten by later calls. A failing
    // status returns null without advancing, and the end returns null without setting an error.
    const UnicodeString *snext(UErrorCode &status) override {
        if (U_FAILURE(status) || pos_ >= items_.size()) {
            return nullptr;
        }
        const std::u16string &item = items_[pos_++];
        if (!item.empty() && item[0] == u'#') {
            // Each unit after the '#' is narrowed to one char, so such items must hold invariant
            // characters. "#from chars" becomes the 10 characters "from chars", and the -1 below
            // tells setChars to find the length from the NUL.
            std::string narrow(item.begin() + 1, item.end());
            return setChars(narrow.c_str(), -1, status);
        }
        current_.setTo(item.data(), (int32_t)item.size());
        return &current_;
    }
    void reset(UErrorCode &) override { pos_ = 0; }

private:
    std::vector<std::u16string> items_;
    size_t pos_ = 0;
    UnicodeString current_;
};

// Behaves like an empty ListEnumeration but reports a different class ID, which the equality test
// below relies on.
class OtherEnumeration : public ListEnumeration {
public:
    OtherEnumeration() : ListEnumeration({}) {}
    static UClassID getStaticClassID() {
        static char id;
        return &id;
    }
    UClassID getDynamicClassID() const override { return getStaticClassID(); }
};

TEST(StringEnumerationClass, NextAndUnextBuiltOnSnext) {
    const std::u16string longItem(40, u'x');  // beyond the 32-byte chars buffer
    ListEnumeration en({u"plain", u"a@b\u00e9", longItem, u"#from chars"});
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(4, en.count(status));

    int32_t length = -1;
    EXPECT_STREQ("plain", en.next(&length, status));
    EXPECT_EQ(5, length);
    const char *variant = en.next(&length, status);
    ASSERT_NE(nullptr, variant);
    EXPECT_EQ(4, length);
    EXPECT_EQ(0, std::string(variant, 5).compare(std::string("a\0b\0\0", 5)))
        << "variant characters become NUL bytes";
    EXPECT_EQ(std::string(40, 'x'), en.next(&length, status));
    // next and unext are both built on snext and so share one position: after three calls to next,
    // this returns the fourth item.
    const UChar *fromChars = en.unext(&length, status);
    ASSERT_NE(nullptr, fromChars);
    EXPECT_EQ(u"from chars", std::u16string(fromChars));
    EXPECT_EQ(10, length);
    EXPECT_EQ(nullptr, en.next(&length, status));
    EXPECT_EQ(U_ZERO_ERROR, status);

    en.reset(status);
    const UChar *first = en.unext(nullptr, status);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(u"plain", std::u16string(first)) << "unext is NUL-terminated";

    ListEnumeration same({});
    OtherEnumeration other;
    // Equality looks at the class ID, not the contents: same is empty while en has four items, yet
    // they are equal. other is just as empty as same and still differs.
    EXPECT_TRUE(en == same);
    EXPECT_TRUE(en != other);
    // ListEnumeration does not override clone, so this is the base class default.
    EXPECT_EQ(nullptr, en.clone());
}

TEST(StringEnumerationClass, FlatEnumerationOwnsTheAdoptedObject) {
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration *en =
        uenum_openStringEnumeration(new ListEnumeration({u"one", u"two\u00e9"}), &status);
    ASSERT_NE(nullptr, en);
    ASSERT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(1, gLiveEnumerations);
    EXPECT_EQ(2, uenum_count(en, &status));
    int32_t length = 0;
    EXPECT_STREQ("one", uenum_next(en, &length, &status));
    const UChar *two = uenum_unext(en, &length, &status);
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(u"two\u00e9", std::u16string(two, (size_t)length));
    EXPECT_EQ(nullptr, uenum_next(en, &length, &status));
    uenum_reset(en, &status);
    EXPECT_STREQ("one", uenum_next(en, nullptr, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    uenum_close(en);
    EXPECT_EQ(0, gLiveEnumerations) << "closing deletes the adopted enumeration";

    status = U_INVALID_FORMAT_ERROR;
    // The caller keeps no pointer to the new object, so the open call has to delete it on failure
    // too, including when the status pointer itself is null as below.
    EXPECT_EQ(nullptr, uenum_openStringEnumeration(new ListEnumeration({}), &status));
    EXPECT_EQ(0, gLiveEnumerations) << "a failing status deletes the adopted object";
    EXPECT_EQ(nullptr, uenum_openStringEnumeration(new ListEnumeration({}), nullptr));
    EXPECT_EQ(0, gLiveEnumerations);
}

TEST(StringEnumerationClass, UStringEnumerationWrapsAFlatEnumeration) {
    // Static storage keeps the names alive for as long as the enumeration may refer to them.
    static const char *const names[] = {"alpha", "beta", "gamma"};
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration *flat = uenum_openCharStringsEnumeration(names, 3, &status);
    ASSERT_NE(nullptr, flat);
    UStringEnumeration en(flat);  // adopts and closes it
    EXPECT_EQ(3, en.count(status));
    // snext, next and unext advance the same wrapped enumeration, so three calls of different
    // kinds yield alpha, beta and gamma in turn.
    const UnicodeString *s = en.snext(status);
    ASSERT_NE(nullptr, s);
    EXPECT_TRUE(*s == UnicodeString(u"alpha"));
    int32_t length = 0;
    EXPECT_STREQ("beta", en.next(&length, status));
    EXPECT_EQ(4, length);
    const UChar *gamma = en.unext(&length, status);
    ASSERT_NE(nullptr, gamma);
    EXPECT_EQ(u"gamma", std::u16string(gamma));
    EXPECT_EQ(nullptr, en.snext(status));
    en.reset(status);
    EXPECT_STREQ("alpha", en.next(nullptr, status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(UStringEnumeration::getStaticClassID(), en.getDynamicClassID());
}

}  // namespace
