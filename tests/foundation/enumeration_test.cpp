// The flat enumeration protocol: the wrappers with missing functions, the
// default next/uNext conversions and their buffer, and the enumeration over
// an array of invariant-character strings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "zyl/enumeration.h"

namespace {

// A producer of UTF-16 strings only: context points at a Strings16.
struct Strings16 {
    std::vector<std::u16string> items;
    // Position of the next item. next16 moves it forward and nothing here rewinds it, so each test
    // needs its own Strings16.
    size_t index = 0;
};

// Writes the length without a null check, so the caller must pass a real pointer. After the last
// item every further call returns null with length 0 and leaves index alone.
const UChar *U_EXPORT2 next16(UEnumeration *en, int32_t *resultLength, UErrorCode *) {
    auto *s = static_cast<Strings16 *>(en->context);
    if (s->index >= s->items.size()) {
        *resultLength = 0;
        return nullptr;
    }
    // Binding by reference matters: the returned c_str() points into the vector's own string, so
    // it outlives this call as long as items is not changed.
    const std::u16string &item = s->items[s->index++];
    *resultLength = (int32_t)item.size();
    return item.c_str();
}

// A bare record, allocated as producers do, with only the given functions.
UEnumeration *openRecord(void *context) {
    // The block must come from the library allocator, because uenum_close releases it there and
    // CountingHeap counts both sides.
    auto *en = static_cast<UEnumeration *>(uprv_malloc(sizeof(UEnumeration)));
    // Zeroing leaves every function pointer null, which is the state the unsupported-function test
    // starts from.
    memset(en, 0, sizeof(*en));
    en->context = context;
    return en;
}

// Counts live blocks of the library allocator.
struct CountingHeap {
    // Goes up for each new block and down for each non-null free; it must be back at 0 when a test
    // ends.
    int64_t live = 0;
    // Makes realloc fail while set; alloc and free ignore it.
    bool refuse = false;
    static void *alloc(const void *c, size_t size) {
        ++(static_cast<CountingHeap *>(const_cast<void *>(c)))->live;
        return malloc(size);
    }
    static void *realloc(const void *c, void *mem, size_t size) {
        // Returns before touching the block or the count, since a failed realloc must leave the
        // old block valid and still owned by the caller.
        if ((static_cast<CountingHeap *>(const_cast<void *>(c)))->refuse) {
            return nullptr;
        }
        // Reallocating null creates a block, so it counts as one more; resizing an existing block
        // leaves the count unchanged.
        if (mem == nullptr) {
            ++(static_cast<CountingHeap *>(const_cast<void *>(c)))->live;
        }
        return ::realloc(mem, size);
    }
    static void free(const void *c, void *mem) {
        if (mem != nullptr) {
            --(static_cast<CountingHeap *>(const_cast<void *>(c)))->live;
        }
        ::free(mem);
    }
};

class Enumeration : public ::testing::Test {
protected:
    void SetUp() override {
        // The allocator can only be replaced while the library holds no state, so cleanup has to
        // come before u_setMemoryFunctions.
        u_cleanup();
        UErrorCode ec = U_ZERO_ERROR;
        u_setMemoryFunctions(&heap, CountingHeap::alloc, CountingHeap::realloc, CountingHeap::free,
                             &ec);
        ASSERT_EQ(U_ZERO_ERROR, ec);
    }
    void TearDown() override {
        // Checked before u_cleanup, so a block that only the cleanup would release still counts as
        // a leak.
        EXPECT_EQ(0, heap.live) << "the enumeration leaked";
        u_cleanup();
    }
    // The library keeps this address as its allocator context, so heap must stay alive for as long
    // as the functions are installed.
    CountingHeap heap;
};

TEST_F(Enumeration, NextDefaultNarrowsAndTurnsVariantUnitsIntoNul) {
    Strings16 s;
    s.items = {u"a\u00e9b", u"", u"a much longer string than the first, to grow the buffer"};
    UEnumeration *en = openRecord(&s);
    en->uNext = next16;
    en->close = nullptr;  // uenum_close frees the record and the buffer itself

    UErrorCode ec = U_ZERO_ERROR;
    en->next = uenum_nextDefault;
    int32_t len = -1;
    const char *c = uenum_next(en, &len, &ec);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(3, len);
    EXPECT_EQ(std::string("a\0b", 4), std::string(c, 4));  // terminator included
    c = uenum_next(en, &len, &ec);
    EXPECT_EQ(0, len);
    EXPECT_STREQ("", c);
    // next16 always stores a length, so the null given here must not reach it as it is.
    c = uenum_next(en, nullptr, &ec);  // resultLength may be null
    EXPECT_STREQ("a much longer string than the first, to grow the buffer", c);
    EXPECT_EQ(nullptr, uenum_next(en, &len, &ec));
    EXPECT_EQ(0, len);
    EXPECT_EQ(U_ZERO_ERROR, ec);

    EXPECT_EQ(nullptr, uenum_nextDefault(nullptr, &len, &ec));
    en->uNext = nullptr;
    EXPECT_EQ(nullptr, uenum_nextDefault(en, &len, &ec));
    EXPECT_EQ(U_UNSUPPORTED_ERROR, ec);
    uenum_close(en);
}

TEST_F(Enumeration, MissingFunctionsAreUnsupportedAndNullIsIgnored) {
    UEnumeration *en = openRecord(nullptr);
    UErrorCode ec = U_ZERO_ERROR;
    EXPECT_EQ(-1, uenum_count(en, &ec));
    EXPECT_EQ(U_UNSUPPORTED_ERROR, ec);
    // The status is reset before each call; a failure left over from the previous one would end
    // the call early and hide its own result.
    ec = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, uenum_next(en, nullptr, &ec));
    EXPECT_EQ(U_UNSUPPORTED_ERROR, ec);
    ec = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, uenum_unext(en, nullptr, &ec));
    EXPECT_EQ(U_UNSUPPORTED_ERROR, ec);
    ec = U_ZERO_ERROR;
    uenum_reset(en, &ec);
    EXPECT_EQ(U_UNSUPPORTED_ERROR, ec);
    ec = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, uenum_unextDefault(en, nullptr, &ec));  // no next to build on
    EXPECT_EQ(U_UNSUPPORTED_ERROR, ec);

    // An incoming failure is kept and nothing is called.
    ec = U_INVALID_STATE_ERROR;
    // The record still has no functions, so keeping U_INVALID_STATE_ERROR shows that the status is
    // tested before the missing function is reported.
    EXPECT_EQ(-1, uenum_count(en, &ec));
    EXPECT_EQ(nullptr, uenum_next(en, nullptr, &ec));
    EXPECT_EQ(nullptr, uenum_unext(en, nullptr, &ec));
    uenum_reset(en, &ec);
    EXPECT_EQ(U_INVALID_STATE_ERROR, ec);
    uenum_close(en);

    ec = U_ZERO_ERROR;
    EXPECT_EQ(-1, uenum_count(nullptr, &ec));
    EXPECT_EQ(nullptr, uenum_next(nullptr, nullptr, &ec));
    EXPECT_EQ(nullptr, uenum_unext(nullptr, nullptr, &ec));
    uenum_reset(nullptr, &ec);
    uenum_close(nullptr);
    EXPECT_EQ(U_ZERO_ERROR, ec);
}

TEST_F(Enumeration, CharStringsEnumerationWalksTheCallersArray) {
    const char *const names[] = {"ibm-943_P15A-2003", "UTF-8", ""};
    UErrorCode ec = U_ZERO_ERROR;
    UEnumeration *en = uenum_openCharStringsEnumeration(names, 3, &ec);
    ASSERT_NE(nullptr, en);
    EXPECT_EQ(3, uenum_count(en, &ec));
    int32_t len = -1;
    // EXPECT_EQ on two char pointers compares addresses, so this checks that no copy was made.
    EXPECT_EQ(names[0], uenum_next(en, &len, &ec));  // the caller's own string
    EXPECT_EQ(17, len);
    // Both call forms share one position: after uenum_next took item 0, this returns item 1.
    const UChar *u = uenum_unext(en, &len, &ec);  // widened into the buffer
    EXPECT_EQ(5, len);
    EXPECT_EQ(std::u16string(u"UTF-8"), std::u16string(u, 6).substr(0, 5));
    EXPECT_EQ(0, u[5]);
    // An empty string is a real item. It has length 0 just like the end, so only the non-null
    // pointer tells them apart.
    EXPECT_STREQ("", uenum_next(en, &len, &ec));
    EXPECT_EQ(0, len);
    EXPECT_EQ(nullptr, uenum_next(en, &len, &ec));
    EXPECT_EQ(nullptr, uenum_unext(en, &len, &ec));
    EXPECT_EQ(0, len);
    uenum_reset(en, &ec);
    EXPECT_EQ(names[0], uenum_next(en, nullptr, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    uenum_close(en);
}

TEST_F(Enumeration, ABufferThatCannotBeHadIsAnAllocationError) {
    const char *const names[] = {"first", "a longer second string"};
    UErrorCode ec = U_ZERO_ERROR;
    UEnumeration *en = uenum_openCharStringsEnumeration(names, 2, &ec);
    ASSERT_NE(nullptr, en);
    EXPECT_NE(nullptr, uenum_unext(en, nullptr, &ec));
    heap.refuse = true;  // the buffer must grow for the second string
    int32_t len = -1;
    EXPECT_EQ(nullptr, uenum_unext(en, &len, &ec));
    heap.refuse = false;
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, ec);
    // len started at -1, so 0 proves that the failing call wrote it.
    EXPECT_EQ(0, len);
    uenum_close(en);  // the first buffer is still freed
}

// One row of the table: the arguments and incoming status, then whether an enumeration is expected
// and the status afterwards. The why text is printed when a check fails.
struct OpenCase {
    const char *const *strings;
    int32_t count;
    UErrorCode incoming;
    bool opens;
    UErrorCode outgoing;
    const char *why;
};

const char *const kTwo[] = {"a", "b"};

const OpenCase kOpens[] = {
    {nullptr, 0, U_ZERO_ERROR, true, U_ZERO_ERROR, "no strings: a valid empty enumeration"},
    {kTwo, -1, U_ZERO_ERROR, false, U_ZERO_ERROR, "a negative count: null, no error"},
    {nullptr, 2, U_ZERO_ERROR, false, U_ZERO_ERROR, "a null array with strings: null, no error"},
    {kTwo, 2, U_INVALID_STATE_ERROR, false, U_INVALID_STATE_ERROR, "an incoming failure"},
    {kTwo, 2, U_USING_DEFAULT_WARNING, true, U_USING_DEFAULT_WARNING, "a warning is success"},
};

TEST_F(Enumeration, OpenCharStringsEnumerationArguments) {
    for (const OpenCase &c : kOpens) {
        UErrorCode ec = c.incoming;
        UEnumeration *en = uenum_openCharStringsEnumeration(c.strings, c.count, &ec);
        EXPECT_EQ(c.opens, en != nullptr) << c.why;
        EXPECT_EQ(c.outgoing, ec) << c.why;
        if (en != nullptr) {
            // Clears the warning that one row carries in, so counting and walking start from a
            // plain success.
            ec = U_ZERO_ERROR;
            EXPECT_EQ(c.count, uenum_count(en, &ec)) << c.why;
            int32_t i = 0;
            // The walk must agree with uenum_count: the empty row stops at once with i at 0, the
            // kTwo rows that open stop at 2.
            while (uenum_next(en, nullptr, &ec) != nullptr) {
                ++i;
            }
            EXPECT_EQ(c.count, i) << c.why;
        }
        // Also reached with null for the rows that do not open, which uenum_close accepts.
        uenum_close(en);
    }
}

}  // namespace
