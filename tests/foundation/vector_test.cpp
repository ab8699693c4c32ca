// UVector, UStack and UVector32: growth, ownership through the deleter,
// searches with and without a comparer, the set operations, sorted insertion,
// the capped UVector32 and its frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "foundation/lifecycle.h"
#include "foundation/vector.h"

using zyl::UStack;
using zyl::UVector;
using zyl::UVector32;

namespace {

// Elements are ints in a fixed pool; the deleter records which were deleted.
std::vector<int> gDeleted;
// Releases nothing, because the elements live in the fixture's pool. It appends the value it is
// given, so tests can check the order of deletions as well as the set, and can go on reading an
// element after it was "deleted".
void U_EXPORT2 recordDeletion(void *p) {
    gDeleted.push_back(*static_cast<int *>(p));
}

// Compares the ints behind the pointers and dereferences both sides, so it cannot be used on a
// vector holding null elements.
UBool U_EXPORT2 sameInt(const UHashTok a, const UHashTok b) {
    return *static_cast<const int *>(a.pointer) == *static_cast<const int *>(b.pointer);
}

// Compares instead of subtracting: a difference could overflow, and one such as 256 would become 0
// when narrowed to int8_t and count as equal.
int8_t U_EXPORT2 compareInts(UHashTok a, UHashTok b) {
    int x = *static_cast<const int *>(a.pointer), y = *static_cast<const int *>(b.pointer);
    return (int8_t)(x < y ? -1 : (x > y ? 1 : 0));
}

// For vectors filled through the int32_t overloads, whose tokens hold the number itself and not a
// pointer to it.
int8_t U_EXPORT2 compareIntegerTokens(UHashTok a, UHashTok b) {
    return (int8_t)(a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0));
}

// Copies the token and not the int behind it, so after an assign both vectors point to the same
// pool elements.
void U_EXPORT2 copyToken(UHashTok *dst, UHashTok *src) {
    *dst = *src;
}

// An allocator that records request sizes and can refuse from some point on.
struct RecordingHeap {
    // Sizes asked of alloc and realloc, in call order. Refused requests are recorded too.
    std::vector<size_t> requests;
    bool refuse = false;

    static void *alloc(const void *c, size_t size) {
        auto *h = static_cast<RecordingHeap *>(const_cast<void *>(c));
        h->requests.push_back(size);
        return h->refuse ? nullptr : malloc(size);
    }
    // When refusing, it returns null without touching mem, as the standard realloc does on
    // failure: the old block stays valid and still belongs to the caller.
    static void *realloc(const void *c, void *mem, size_t size) {
        auto *h = static_cast<RecordingHeap *>(const_cast<void *>(c));
        h->requests.push_back(size);
        return h->refuse ? nullptr : ::realloc(mem, size);
    }
    static void free(const void *, void *mem) { ::free(mem); }
};

// Each pool element holds its own index, so the values in contents() and gDeleted tell directly
// which element is meant. gDeleted is global and has to be cleared before each test.
class Vector : public ::testing::Test {
protected:
    void SetUp() override {
        gDeleted.clear();
        for (int i = 0; i < 16; ++i) {
            pool[i] = i;
        }
    }
    void TearDown() override { u_cleanup(); }
    // Must be called before the vectors under test are created, or their first block is missing
    // from heap.requests. A failed ASSERT in a helper leaves only the helper, so the test itself
    // would carry on.
    void useRecordingHeap() {
        u_cleanup();
        UErrorCode ec = U_ZERO_ERROR;
        u_setMemoryFunctions(&heap, RecordingHeap::alloc, RecordingHeap::realloc,
                             RecordingHeap::free, &ec);
        ASSERT_EQ(U_ZERO_ERROR, ec);
    }
    // A vector owning pool[first..first+n) through recordDeletion.
    void fill(UVector &v, int first, int n) {
        UErrorCode ec = U_ZERO_ERROR;
        for (int i = first; i < first + n; ++i) {
            v.addElement(&pool[i], ec);
        }
        ASSERT_EQ(U_ZERO_ERROR, ec);
    }
    // Dereferences each element, so it must not be called while the vector holds nulls, such as
    // those setSize adds when growing.
    static std::vector<int> contents(const UVector &v) {
        std::vector<int> out;
        for (int32_t i = 0; i < v.size(); ++i) {
            out.push_back(*static_cast<int *>(v.elementAt(i)));
        }
        return out;
    }

    int pool[16];
    RecordingHeap heap;
};

// The recorded request sizes make the growth steps visible: 8 tokens at construction, 16 for the
// ninth element, then 40, since twice 16 is only 32 and would not be enough.
TEST_F(Vector, StartsWithCapacity8AndDoublesOnTheNinthElement) {
    useRecordingHeap();
    UErrorCode ec = U_ZERO_ERROR;
    {
        UVector v(0, ec);  // a capacity <= 0 means the default
        ASSERT_EQ(std::vector<size_t>{8 * sizeof(UHashTok)}, heap.requests);
        for (int32_t i = 0; i < 8; ++i) {
            v.addElement(i, ec);
        }
        EXPECT_EQ(1u, heap.requests.size());
        v.addElement(8, ec);
        ASSERT_EQ(2u, heap.requests.size());
        EXPECT_EQ(16 * sizeof(UHashTok), heap.requests[1]);
        EXPECT_TRUE(v.ensureCapacity(40, ec));  // more than double: exactly the minimum
        EXPECT_EQ(40 * sizeof(UHashTok), heap.requests[2]);
        EXPECT_EQ(9, v.size());
    }
    {
        // A failed allocation leaves the vector as it was.
        UVector v(ec);
        v.addElement(1, ec);
        // The vector holds one element in its first block, so asking for 100 must allocate and
        // meets the refusal. The count and the element have to survive it.
        heap.refuse = true;
        EXPECT_FALSE(v.ensureCapacity(100, ec));
        EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, ec);
        heap.refuse = false;
        EXPECT_EQ(1, v.size());
        EXPECT_EQ(1, v.elementAti(0));
    }
    heap.refuse = true;
    // ec still holds the error from the block above and has to be cleared, or the check below
    // would pass without the constructor having failed.
    ec = U_ZERO_ERROR;
    UVector failed(ec);
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, ec);
    EXPECT_EQ(0, failed.size());
    heap.refuse = false;
}

TEST_F(Vector, InsertAcceptsIndexesUpToTheCountAndIgnoresOthers) {
    UErrorCode ec = U_ZERO_ERROR;
    UVector v(ec);
    fill(v, 0, 3);
    v.insertElementAt(&pool[9], 3, ec);  // index == count appends
    v.insertElementAt(&pool[8], 0, ec);
    // The two inserts before this raised the count from 3 to 5, so 6 is one past the last index
    // allowed. An index out of range is dropped without an error, which is why ec is still
    // U_ZERO_ERROR.
    v.insertElementAt(&pool[7], 6, ec);  // count + 1: ignored
    v.insertElementAt(&pool[7], -1, ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ((std::vector<int>{8, 0, 1, 2, 9}), contents(v));
    EXPECT_EQ(nullptr, v.elementAt(5));
    EXPECT_EQ(nullptr, v.elementAt(-1));
    EXPECT_EQ(&pool[8], v.firstElement());
    EXPECT_EQ(&pool[9], v.lastElement());
    // pool[1] was at index 1 until the insertion at 0 moved it up by one.
    EXPECT_EQ(&pool[1], v[2]);
}

// Follows one owning vector through the ways an element can leave it. The vector goes from 0 1 2 3
// 4 to 0 1 2 null null by resizing, to 9 1 2 null null by replacing, and to the two nulls by
// orphaning and removing.
TEST_F(Vector, OwnedElementsGoToTheDeleterWhenTheyLeave) {
    UErrorCode ec = U_ZERO_ERROR;
    {
        UVector v(recordDeletion, nullptr, ec);
        fill(v, 0, 5);
        v.setSize(3, ec);  // shrinking deletes the last two
        // Shrinking deletes from the end, so 4 goes before 3.
        EXPECT_EQ((std::vector<int>{4, 3}), gDeleted);
        v.setSize(5, ec);  // growing adds null elements
        EXPECT_EQ(nullptr, v.elementAt(4));
        // A negative size is ignored and leaves the count at 5.
        v.setSize(-1, ec);
        EXPECT_EQ(5, v.size());

        gDeleted.clear();
        v.setElementAt(&pool[9], 0);  // replaces and deletes 0
        // Deleting here would leave the vector holding an element that was already given to the
        // deleter.
        v.setElementAt(&pool[9], 0);  // the same element again: nothing deleted
        v.setElementAt(&pool[9], 7);  // out of range: ignored
        EXPECT_EQ(std::vector<int>{0}, gDeleted);

        gDeleted.clear();
        EXPECT_EQ(&pool[1], v.orphanElementAt(1));  // orphaning deletes nothing
        EXPECT_EQ(nullptr, v.orphanElementAt(9));
        v.removeElementAt(1);  // pool[2]
        EXPECT_TRUE(v.removeElement(&pool[9]));
        EXPECT_FALSE(v.removeElement(&pool[9]));
        EXPECT_EQ((std::vector<int>{2, 9}), gDeleted);
        EXPECT_EQ(2, v.size());  // the two nulls from setSize

        gDeleted.clear();
        // The vector is now null null 10 11 and goes out of scope at the closing brace, where the
        // destructor hands over what is left, from the front.
        fill(v, 10, 2);
    }
    EXPECT_EQ((std::vector<int>{10, 11}), gDeleted);  // the destructor; nulls skipped
}

// Without a comparer a search matches the token itself, here the address. With one it matches
// whatever the comparer calls equal, so &five, which is not in the pool, is found at index 2 only
// in byValue.
TEST_F(Vector, SearchesUseTheComparerOrTokenIdentity) {
    UErrorCode ec = U_ZERO_ERROR;
    int five = 5;
    UVector plain(ec);
    fill(plain, 3, 6);  // 3..8
    EXPECT_EQ(2, plain.indexOf(&pool[5]));
    EXPECT_EQ(-1, plain.indexOf(&five));  // equal value, other address
    // The match is at index 2, and a search starting at 3 does not wrap around to it.
    EXPECT_EQ(-1, plain.indexOf(&pool[5], 3));
    EXPECT_TRUE(plain.contains(&pool[8]));

    UVector byValue(nullptr, sameInt, ec);
    fill(byValue, 3, 6);
    EXPECT_EQ(2, byValue.indexOf(&five));
    // setComparer returns the comparer it replaces; passing null brings back the comparison by
    // address.
    EXPECT_EQ(&sameInt, byValue.setComparer(nullptr));
    EXPECT_EQ(-1, byValue.indexOf(&five));

    UVector ints(ec);
    ints.addElement(-3, ec);
    ints.addElement(7, ec);
    ints.addElement(-3, ec);
    EXPECT_EQ(0, ints.indexOf((int32_t)-3));
    EXPECT_EQ(2, ints.indexOf((int32_t)-3, 1));
    EXPECT_EQ(-1, ints.indexOf((int32_t)3));
    EXPECT_EQ(7, ints.elementAti(1));
    // Index 3 is past the end and gives 0, which cannot be told apart from a stored 0.
    EXPECT_EQ(0, ints.elementAti(3));
    EXPECT_EQ(-3, ints.lastElementi());
}

TEST_F(Vector, SetOperations) {
    UErrorCode ec = U_ZERO_ERROR;
    // Only v has a deleter; the other vectors merely point into the same pool. If two of them
    // owned the same element, it would be deleted twice.
    UVector v(recordDeletion, nullptr, ec), some(ec), others(ec), empty(ec);
    fill(v, 0, 6);  // 0..5
    some.addElement(&pool[1], ec);
    some.addElement(&pool[4], ec);
    others.addElement(&pool[9], ec);
    EXPECT_TRUE(v.containsAll(some));
    EXPECT_FALSE(v.containsAll(others));
    EXPECT_TRUE(v.containsAll(empty));
    EXPECT_TRUE(v.containsNone(others));
    EXPECT_FALSE(v.containsNone(some));

    // The return value tells whether the vector changed, so removing others, none of which is
    // present, gives false.
    EXPECT_TRUE(v.removeAll(some));
    EXPECT_FALSE(v.removeAll(others));
    EXPECT_EQ((std::vector<int>{1, 4}), gDeleted);
    EXPECT_EQ((std::vector<int>{0, 2, 3, 5}), contents(v));

    gDeleted.clear();
    some.addElement(&pool[3], ec);
    some.addElement(&pool[0], ec);
    // v is 0 2 3 5 and some is 1 4 3 0. Going from the end, 5 is dropped, 3 kept, 2 dropped and 0
    // kept, which gives the deletion order 5, 2.
    EXPECT_TRUE(v.retainAll(some));  // walks from the end
    EXPECT_EQ((std::vector<int>{5, 2}), gDeleted);
    EXPECT_EQ((std::vector<int>{0, 3}), contents(v));
    EXPECT_FALSE(v.retainAll(some));

    gDeleted.clear();
    EXPECT_TRUE(v.retainAll(empty));  // an empty other removes everything
    EXPECT_EQ((std::vector<int>{3, 0}), gDeleted);
    EXPECT_TRUE(v.isEmpty());
}

TEST_F(Vector, EqualityComparesTheElements) {
    UErrorCode ec = U_ZERO_ERROR;
    int copies[3] = {0, 1, 2};
    UVector a(ec), b(ec), c(ec);
    fill(a, 0, 3);
    fill(b, 0, 3);
    // The reference matters: c must hold the addresses of the three copies, not that of one loop
    // variable.
    for (int &x : copies) {
        c.addElement(&x, ec);
    }
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.equals(c));  // equal values at other addresses
    EXPECT_TRUE(a != c);        // without a comparer the tokens must match too
    // The comparer is set on a alone, and c has none, so it is the left-hand vector's comparer
    // that decides.
    a.setComparer(sameInt);
    EXPECT_TRUE(a.equals(c));
    EXPECT_TRUE(a == c);
    // The two elements left in c still match the first two of a; the different count alone makes
    // the vectors unequal.
    c.removeElementAt(2);
    EXPECT_FALSE(a.equals(c));
    EXPECT_FALSE(a == c);
}

TEST_F(Vector, SortedInsertGoesAfterEqualElements) {
    UErrorCode ec = U_ZERO_ERROR;
    int values[] = {1, 5, 5, 9};
    int newFive = 5;
    UVector v(ec);
    for (int &x : values) {
        v.sortedInsert(&x, compareInts, ec);
    }
    v.sortedInsert(&newFive, compareInts, ec);
    // v has no comparer, so indexOf looks for the address of newFive and not for the value 5.
    // Index 3 puts it behind the older fives at 1 and 2.
    EXPECT_EQ(3, v.indexOf(&newFive));
    EXPECT_EQ((std::vector<int>{1, 5, 5, 5, 9}), contents(v));

    UVector ints(ec);
    // Both sevens must survive: sorted insertion keeps duplicates.
    for (int32_t x : {7, -2, 7, 0, 100, -50}) {
        ints.sortedInsert(x, compareIntegerTokens, ec);
    }
    std::vector<int32_t> got;
    for (int32_t i = 0; i < ints.size(); ++i) {
        got.push_back(ints.elementAti(i));
    }
    EXPECT_EQ((std::vector<int32_t>{-50, -2, 0, 7, 7, 100}), got);
}

// dst owns 10 to 14 and receives three elements. It is first cut to that size, deleting 14 and
// then 13, and then 10, 11 and 12 are deleted as they are overwritten. This explains the expected
// order.
TEST_F(Vector, AssignCopiesThroughTheAssignerAndToArrayExportsThePointers) {
    UErrorCode ec = U_ZERO_ERROR;
    UVector src(ec), dst(recordDeletion, nullptr, ec);
    fill(src, 0, 3);
    fill(dst, 10, 5);
    dst.assign(src, copyToken, ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ((std::vector<int>{14, 13, 10, 11, 12}), gDeleted);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), contents(dst));
    gDeleted.clear();
    dst.assign(dst, copyToken, ec);  // assigning itself deletes and changes nothing
    EXPECT_TRUE(gDeleted.empty());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), contents(dst));
    // dst now shares its elements with src, so it gives up ownership before it is destroyed.
    dst.setDeleter(nullptr);

    // toArray writes one pointer for each element, so the array needs room for size() of them. It
    // returns the array it was given.
    void *array[3];
    EXPECT_EQ(array, src.toArray(array));
    EXPECT_EQ(&pool[0], array[0]);
    EXPECT_EQ(&pool[2], array[2]);
}

// search counts from 1 at the top: with 1, 2, 3 pushed, 3 is at position 1 and 1 at position 3,
// and -1 means absent. An empty stack pops null, or 0 for integers, without an error. Elements
// still on the stack are deleted by removeAllElements.
TEST_F(Vector, StackPushesPopsAndSearchesFromTheTop) {
    UErrorCode ec = U_ZERO_ERROR;
    UStack s(recordDeletion, nullptr, ec);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(nullptr, s.pop());
    EXPECT_EQ(&pool[1], s.push(&pool[1], ec));
    s.push(&pool[2], ec);
    s.push(&pool[3], ec);
    EXPECT_EQ(&pool[3], s.peek());
    EXPECT_EQ(1, s.search(&pool[3]));
    EXPECT_EQ(3, s.search(&pool[1]));
    EXPECT_EQ(-1, s.search(&pool[9]));
    EXPECT_EQ(&pool[3], s.pop());
    EXPECT_TRUE(gDeleted.empty());  // the caller took the popped element over
    EXPECT_EQ(2, s.size());
    s.removeAllElements();
    EXPECT_EQ((std::vector<int>{1, 2}), gDeleted);

    UStack ints(ec);
    EXPECT_EQ(0, ints.popi());
    EXPECT_EQ(-4, ints.push((int32_t)-4, ec));
    ints.push((int32_t)6, ec);
    EXPECT_EQ(6, ints.peeki());
    EXPECT_EQ(6, ints.popi());
    EXPECT_EQ(-4, ints.popi());
    EXPECT_TRUE(ints.empty());

    EXPECT_NE(UStack::getStaticClassID(), UVector::getStaticClassID());
    EXPECT_EQ(UStack::getStaticClassID(), s.getDynamicClassID());
    EXPECT_EQ(UVector32::getStaticClassID(), UVector32(ec).getDynamicClassID());
}

// Reads the array behind getBuffer() directly, so it sees the stored values without going through
// elementAti and its range handling.
std::vector<int32_t> contents32(const UVector32 &v) {
    return std::vector<int32_t>(v.getBuffer(), v.getBuffer() + v.size());
}

// Goes through the cap in three steps: adding beyond it fails and keeps the contents, setting it
// below the count drops the elements at the end, and a negative value lifts it again.
TEST_F(Vector, Vector32MaxCapacityRefusesGrowthPastTheCap) {
    UErrorCode ec = U_ZERO_ERROR;
    UVector32 v(ec);
    v.setMaxCapacity(4);
    for (int32_t i = 1; i <= 4; ++i) {
        v.addElement(i * 10, ec);
    }
    EXPECT_EQ(U_ZERO_ERROR, ec);
    v.addElement(50, ec);
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    EXPECT_EQ((std::vector<int32_t>{10, 20, 30, 40}), contents32(v));

    ec = U_ZERO_ERROR;
    UVector32 w(ec);
    w.addElement(1, ec);
    w.addElement(2, ec);
    w.addElement(3, ec);
    w.setMaxCapacity(2);  // cuts the count to the cap
    EXPECT_EQ((std::vector<int32_t>{1, 2}), contents32(w));
    w.push(3, ec);
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    // The status has to be cleared before the next step, or the success check that follows would
    // see the old overflow error.
    ec = U_ZERO_ERROR;
    w.setMaxCapacity(-1);  // no cap any more
    w.push(3, ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ(3, w.size());

    // Growth stops at the cap rather than doubling past it.
    UVector32 x(ec);
    x.setMaxCapacity(10);
    EXPECT_TRUE(x.ensureCapacity(9, ec));
    EXPECT_TRUE(x.ensureCapacity(10, ec));
    EXPECT_FALSE(x.ensureCapacity(11, ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
}

// The cap must not depend on the size of the block. The block that held three elements is kept, so
// it has room for a third, yet addElement must fail because the cap is 2.
TEST_F(Vector, Vector32CapHoldsEvenWhenTheArrayCannotShrink) {
    useRecordingHeap();
    UErrorCode ec = U_ZERO_ERROR;
    UVector32 v(ec);
    v.addElement(1, ec);
    v.addElement(2, ec);
    v.addElement(3, ec);
    heap.refuse = true;  // the smaller block cannot be had: the old one is kept
    v.setMaxCapacity(2);
    heap.refuse = false;
    EXPECT_EQ((std::vector<int32_t>{1, 2}), contents32(v));
    v.addElement(3, ec);
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    EXPECT_EQ(2, v.size());
}

// reserveBlock appends the given number of elements and returns a pointer to the first of them.
// popFrame drops that many from the end and returns the start of the frame below, assumed to have
// the same size.
TEST_F(Vector, Vector32Frames) {
    UErrorCode ec = U_ZERO_ERROR;
    UVector32 v(ec);
    int32_t *frame = v.reserveBlock(3, ec);
    ASSERT_NE(nullptr, frame);
    frame[0] = 1, frame[1] = 2, frame[2] = 3;
    // Growing may move the array, so the pointer to the first frame must not be used after this
    // call; frame is overwritten with the new one.
    frame = v.reserveBlock(3, ec);
    frame[0] = 4, frame[1] = 5, frame[2] = 6;
    EXPECT_EQ(6, v.size());
    EXPECT_EQ(v.getBuffer(), v.popFrame(3));  // the frame below starts at element 0
    EXPECT_EQ(3, v.size());
    // Three elements are left and five are popped: the count stops at 0 and the pointer at the
    // start of the buffer.
    EXPECT_EQ(v.getBuffer(), v.popFrame(5));  // shorter than asked: never before element 0
    EXPECT_EQ(0, v.size());

    v.setMaxCapacity(8);
    // The vector is empty, so a block of 9 exceeds the cap of 8 by one. The refusal returns null
    // and leaves the count at 0.
    EXPECT_EQ(nullptr, v.reserveBlock(9, ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    EXPECT_EQ(0, v.size());
    ec = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, v.reserveBlock(-1, ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
}

TEST_F(Vector, Vector32Operations) {
    UErrorCode ec = U_ZERO_ERROR;
    UVector32 v(0, ec), other(ec);
    for (int32_t x : {5, 1, 9, 5, -3}) {
        v.sortedInsert(x, ec);
    }
    EXPECT_EQ((std::vector<int32_t>{-3, 1, 5, 5, 9}), contents32(v));
    // The value comes first, then the index. The count is 5, so index 5 appends, while 9 is out of
    // range and dropped.
    v.insertElementAt(7, 5, ec);  // append
    v.insertElementAt(7, 9, ec);  // ignored
    v.setElementAt(0, 0);
    v.setElementAt(0, 6);  // ignored
    v.removeElementAt(-1);
    v.removeElementAt(1);
    EXPECT_EQ((std::vector<int32_t>{0, 5, 5, 9, 7}), contents32(v));
    // Starting at index 2 skips the five at index 1 and finds the next one.
    EXPECT_EQ(2, v.indexOf(5, 2));
    EXPECT_EQ(0, v.elementAti(99));
    EXPECT_EQ(7, v.lastElementi());

    other.addElement(5, ec);
    other.addElement(7, ec);
    EXPECT_TRUE(v.containsAll(other));
    EXPECT_FALSE(v.containsNone(other));
    EXPECT_TRUE(v.retainAll(other));
    EXPECT_EQ((std::vector<int32_t>{5, 5, 7}), contents32(v));
    // other is 5 and 7. Each of its values takes out one match, so of 5 5 7 one five stays behind.
    EXPECT_TRUE(v.removeAll(other));  // the first match of each
    EXPECT_EQ((std::vector<int32_t>{5}), contents32(v));

    v.setSize(3);
    EXPECT_EQ((std::vector<int32_t>{5, 0, 0}), contents32(v));
    other.assign(v, ec);
    EXPECT_TRUE(other == v);
    other.setElementAt(1, 1);
    EXPECT_TRUE(other != v);
    v.setSize(-2);
    EXPECT_EQ(3, v.size());
    // The two zeros came from setSize(3), so this 0 is a real element, while the popi() after
    // removeAllElements returns 0 because the vector is empty.
    EXPECT_EQ(0, v.popi());
    v.removeAllElements();
    EXPECT_EQ(0, v.popi());
    EXPECT_TRUE(v.isEmpty());
}

}  // namespace
