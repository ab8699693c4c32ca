// UnicodeString: the storage model (stack buffer, shared heap blocks with
// copy-on-write, aliases, bogus strings, open buffers), editing, access,
// comparison, searching, extraction, hashing and unescaping.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/lifecycle.h"
#include "support/counting_heap.h"
#include "zyl/converter.h"
#include "zyl/unicode_string.h"

namespace {

using zyl::Replaceable;
using zyl::UnicodeString;

// Exercises UnicodeString from its storage up to hashing and escapes, largely through tables that
// pair an input with an expected result and a reason. This helper and str convert to and from
// std::u16string, so contents are compared without the class's own operators; a null buffer, as a
// bogus string gives, reads as empty text, so bogus strings need a check of their own. Storage
// tests compare buffer addresses to tell sharing from copying. Two of them swap the library's heap
// functions between calls of u_cleanup, and the code page fixture sets the default converter name
// around each of its tests.
std::u16string units(const UnicodeString &s) {
    const UChar *p = s.getBuffer();
    return p == nullptr ? std::u16string() : std::u16string(p, (size_t)s.length());
}

// The length is passed explicitly, so NUL units inside the text are kept and an empty text needs
// no special case.
UnicodeString str(const std::u16string &u) {
    return UnicodeString(u.data(), (int32_t)u.size());
}

// The state survives the return even if the string is copied on the way out, since copying a bogus
// string gives a bogus one.
UnicodeString bogus() {
    UnicodeString s;
    s.setToBogus();
    return s;
}

// Whether p points into the object itself (the stack buffer).
bool insideObject(const UnicodeString &s, const UChar *p) {
    // Compares byte addresses from the start of s up to, but not including, its end. Heap blocks
    // and caller buffers lie outside that range.
    auto *begin = reinterpret_cast<const char *>(&s);
    return reinterpret_cast<const char *>(p) >= begin &&
           reinterpret_cast<const char *>(p) < begin + sizeof(s);
}

// ---- Storage ----

TEST(UnicodeStringStorage, FifteenUnitsStayInsideTheObjectTheSixteenthMovesToTheHeap) {
    // The fifteen letters fill the stack buffer completely, so a single further unit forces the
    // move to the heap.
    UnicodeString s(u"abcdefghijklmno");
    EXPECT_EQ(15, s.length());
    EXPECT_EQ(15, s.getCapacity());
    EXPECT_TRUE(insideObject(s, s.getBuffer()));

    s.append((UChar)u'p');
    EXPECT_EQ(16, s.length());
    // The capacity fits a block of which 4 bytes are not usable for units: 148 units need 296 + 4
    // = 300 bytes, rounded up to 304, and the 300 bytes left hold 150 units.
    EXPECT_EQ(150, s.getCapacity()) << "16 + 16/4 + 128 = 148 units round up to a 304-byte block";
    EXPECT_FALSE(insideObject(s, s.getBuffer()));
    EXPECT_EQ(u"abcdefghijklmnop", units(s));
}

TEST(UnicodeStringStorage, HeapBlocksComeIn16ByteSteps) {
    const struct {
        int32_t request, capacity;
    } cases[] = {{15, 15}, {16, 22}, {22, 22}, {23, 30}, {100, 102}, {1000, 1006}};
    for (const auto &c : cases) {
        // A repeat count of 0 leaves the string empty but still reserves the requested capacity,
        // so the allowance added when a string grows plays no part.
        UnicodeString s(c.request, (UChar32)0, 0);
        EXPECT_EQ(c.capacity, s.getCapacity()) << "request " << c.request;
        EXPECT_TRUE(s.isEmpty());
    }
}

TEST(UnicodeStringStorage, CopiesShareTheHeapBlockUntilOneIsChanged) {
    // Sharing concerns heap blocks, so the text has to be longer than fifteen units. Equal buffer
    // addresses are the proof of sharing.
    UnicodeString a(u"a string longer than fifteen units");
    UnicodeString b(a);
    UnicodeString c;
    c = a;
    EXPECT_EQ(a.getBuffer(), b.getBuffer());
    EXPECT_EQ(a.getBuffer(), c.getBuffer());

    b.setCharAt(0, u'A');  // b unshares; a and c keep the block
    EXPECT_NE(a.getBuffer(), b.getBuffer());
    EXPECT_EQ(a.getBuffer(), c.getBuffer());
    EXPECT_EQ(u"a string longer than fifteen units", units(a));
    EXPECT_EQ(u"A string longer than fifteen units", units(b));

    // An append must unshare too, although it would write behind the units that a can see.
    c.append(u"!", 1);
    EXPECT_NE(a.getBuffer(), c.getBuffer());
    EXPECT_EQ(u"a string longer than fifteen units", units(a));

    // Assigning a short string brings a heap string back into the object.
    UnicodeString back(a);
    back = UnicodeString(u"tiny");
    EXPECT_TRUE(insideObject(back, back.getBuffer()));
    EXPECT_EQ(u"tiny", units(back));

    // A stack string is copied, not shared.
    UnicodeString shortOne(u"short");
    UnicodeString copy(shortOne);
    EXPECT_TRUE(insideObject(copy, copy.getBuffer()));
}

TEST(UnicodeStringStorage, ReadOnlyAliasIsNeverWrittenThrough) {
    static const UChar text[] = u"abc";
    UnicodeString s(true, text, 3);
    EXPECT_EQ(text, s.getBuffer());
    // The terminated flag lets the NUL count as part of the buffer: three units and a NUL make 4.
    // The unterminated alias further down reports 3.
    EXPECT_EQ(4, s.getCapacity());
    EXPECT_EQ(text, s.getTerminatedBuffer()) << "a terminated alias is its own terminated buffer";

    UnicodeString fast;
    // The fast copy still points at the caller's text, so it is valid no longer than that text;
    // the plain copy below has no such tie.
    fast.fastCopyFrom(s);
    EXPECT_EQ(text, fast.getBuffer()) << "fastCopyFrom shares the alias";
    UnicodeString deep(s);
    EXPECT_NE(text, deep.getBuffer()) << "a plain copy owns its units";

    s.setCharAt(1, u'X');
    EXPECT_EQ(u"aXc", units(s));
    EXPECT_NE(text, s.getBuffer());
    EXPECT_EQ(std::u16string(u"abc"), std::u16string(text));

    // Not terminated where it claims to be; -1 without termination; bad length.
    static const UChar longer[] = u"abcd";
    // The flag is checked against the text: index 3 holds d where a NUL is claimed, so the result
    // is bogus.
    EXPECT_TRUE(UnicodeString(true, longer, 3).isBogus());
    EXPECT_TRUE(UnicodeString(false, longer, -1).isBogus());
    EXPECT_TRUE(UnicodeString(false, longer, -2).isBogus());
    UnicodeString unterminated(false, longer, 3);
    EXPECT_EQ(3, unterminated.getCapacity());
    // Terminating in place would overwrite the d at index 3 of the caller's read-only text, so the
    // string must move to storage of its own first.
    const UChar *t = unterminated.getTerminatedBuffer();
    ASSERT_NE(nullptr, t);
    EXPECT_NE(longer, t);
    EXPECT_EQ(std::u16string(u"abc"), std::u16string(t));
    EXPECT_EQ(u'd', longer[3]);
    EXPECT_FALSE(UnicodeString(true, nullptr, 5).isBogus()) << "a null text is empty";
}

TEST(UnicodeStringStorage, WritableAliasIsEditedInPlaceUntilItOutgrowsTheBuffer) {
    // The array is the caller's: s is given its address and capacity, and -1 makes it find the
    // length, 2, from the NUL.
    UChar buffer[8] = u"ab";
    UnicodeString s(buffer, -1, 8);
    EXPECT_EQ(2, s.length());
    s.append(u"cdef", 4);
    EXPECT_EQ(buffer, s.getBuffer());
    EXPECT_EQ(std::u16string(u"abcdef"), std::u16string(buffer, 6));

    s.append(u"ghij", 4);  // 10 units do not fit into 8
    EXPECT_NE(buffer, s.getBuffer());
    EXPECT_EQ(u"abcdefghij", units(s));
    EXPECT_EQ(std::u16string(u"abcdef"), std::u16string(buffer, 6)) << "left as it was";

    // The length may not exceed the capacity or lie below -1, and the capacity may not be
    // negative. A null buffer is treated differently: it does not make the string bogus even with
    // a length of 3.
    EXPECT_TRUE(UnicodeString(buffer, 9, 8).isBogus());
    EXPECT_TRUE(UnicodeString(buffer, -2, 8).isBogus());
    EXPECT_TRUE(UnicodeString(buffer, 0, -1).isBogus());
    EXPECT_FALSE(UnicodeString(static_cast<UChar *>(nullptr), 3, 8).isBogus());
}

TEST(UnicodeStringStorage, BogusStringsStayBogusUntilRevived) {
    // To the reading methods a bogus string looks empty, down to the hash code of 1. isBogus and
    // the null buffer are what set it apart from a valid empty string.
    UnicodeString s = bogus();
    EXPECT_TRUE(s.isBogus());
    EXPECT_EQ(0, s.length());
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(0xffff, s.charAt(0));
    EXPECT_EQ(nullptr, s.getBuffer());
    EXPECT_EQ(nullptr, s.getTerminatedBuffer());
    EXPECT_EQ(1, s.hashCode());
    EXPECT_EQ(-1, s.indexOf((UChar)u'a'));

    // The editing calls return the string itself, so one chain can show that none of them makes it
    // valid again.
    s.append(u"abc", 3).insert(0, (UChar)u'x').reverse().trim();
    s = (UChar)u'y';
    s = (UChar32)0x1d11e;
    EXPECT_FALSE(s.padLeading(4));
    EXPECT_TRUE(s.isBogus()) << "editing and character assignment leave it bogus";

    UnicodeString copy(s);
    EXPECT_TRUE(copy.isBogus());
    UnicodeString other(u"abc");
    other = s;
    EXPECT_TRUE(other.isBogus()) << "assignment copies the bogus state";

    // These calls give the whole string new contents and so end the bogus state. truncate(0)
    // returns false because there is nothing to shorten, yet it revives the string as well.
    const std::vector<std::pair<const char *, std::function<void(UnicodeString &)>>> revivers = {
        {"setTo(string)", [](UnicodeString &x) { x.setTo(UnicodeString(u"ok")); }},
        {"setTo(chars)", [](UnicodeString &x) { x.setTo(u"ok", 2); }},
        {"setTo(UChar)", [](UnicodeString &x) { x.setTo((UChar)u'o'); }},
        {"setTo(UChar32)", [](UnicodeString &x) { x.setTo((UChar32)u'o'); }},
        {"remove()", [](UnicodeString &x) { x.remove(); }},
        {"truncate(0)", [](UnicodeString &x) { EXPECT_FALSE(x.truncate(0)); }},
    };
    for (const auto &r : revivers) {
        // A fresh bogus string per row, so that one reviver cannot hide the failure of the next.
        UnicodeString x = bogus();
        r.second(x);
        EXPECT_FALSE(x.isBogus()) << r.first;
    }
}

TEST(UnicodeStringStorage, OpenBufferBlocksEverythingUntilReleased) {
    UnicodeString s(u"abc");
    // Opening the buffer hands the units to the caller and locks the string: until releaseBuffer
    // it reads as empty, and p is the way to its contents.
    UChar *p = s.getBuffer(40);
    ASSERT_NE(nullptr, p);
    EXPECT_GE(s.getCapacity(), 40);
    EXPECT_EQ(0, s.length());
    EXPECT_EQ(u'a', p[0]) << "the contents stay in the buffer";
    EXPECT_EQ(nullptr, s.getBuffer());
    EXPECT_EQ(nullptr, s.getTerminatedBuffer());
    EXPECT_EQ(nullptr, s.getBuffer(10)) << "only one buffer at a time";

    UnicodeString copy(s);
    EXPECT_TRUE(copy.isBogus()) << "copying a string with an open buffer gives a bogus copy";
    // This append and the setTo below must have no effect. If the alias were taken, the text
    // written through p would no longer be the string's.
    s.append(u"zzz", 3);
    static const UChar alias[] = u"alias";
    s.setTo(true, alias, 5);

    // Twelve bytes are six units of two bytes. The NUL matters because releaseBuffer(-1) finds the
    // new length by it.
    std::memcpy(p, u"hello", 12);  // five units and a NUL
    s.releaseBuffer(-1);
    EXPECT_EQ(u"hello", units(s));
    // A minimum capacity of -1 is accepted, as the next call shows, but anything lower is refused
    // and leaves the string closed.
    EXPECT_EQ(nullptr, s.getBuffer(-2));

    p = s.getBuffer(-1);
    ASSERT_NE(nullptr, p);
    s.releaseBuffer(100000);
    EXPECT_EQ(s.getCapacity(), s.length()) << "a length above the capacity is cut to it";
    s.releaseBuffer(2);
    EXPECT_EQ(s.getCapacity(), s.length()) << "no buffer open: nothing happens";
}

TEST(UnicodeStringStorage, EveryBufferGoesBackToTheHeap) {
    // The library has to let go of memory from the current heap before the functions are
    // exchanged; otherwise a block from one heap could be freed through the other.
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    {
        // The strings live in an inner scope so that their destructors have run before the counts
        // are compared. Several ways to obtain or drop a block follow: sharing, self-append,
        // clone, an opened buffer and setToBogus.
        UnicodeString a(u"a heap string of more than fifteen units");
        UnicodeString b(a), c;
        c.fastCopyFrom(b);
        b.append(b).insert(3, a).reverse();
        c.replace(0, 5, u"xyz", 3);
        // The caller owns the clone; without the delete below its block would show up as a leak.
        UnicodeString *d = a.clone();
        UChar *p = d->getBuffer(500);
        p[0] = u'!';
        d->releaseBuffer(1);
        delete d;
        UnicodeString e = (a + b).unescape();
        e.getTerminatedBuffer();
        e.copy(0, 20, 5);
        UnicodeString f(200, (UChar32)0x1d11e, 150);
        f.setToBogus();
        // Guards against an empty success: with no allocations at all the two counters would also
        // be equal.
        EXPECT_GT(heap.allocations, 5);
    }
    EXPECT_EQ(heap.allocations, heap.frees);
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " string blocks leaked";
    u_cleanup();
    EXPECT_EQ(0, heap.strangers);
}

// A library heap that refuses blocks above a limit.
size_t gHeapLimit = SIZE_MAX;
// The limit applies to a single request, not to the sum of them, so small blocks can still be had
// while a large one fails.
void *limitedAlloc(const void *, size_t size) {
    return size > gHeapLimit ? nullptr : malloc(size);
}
// On refusal p is neither freed nor moved, which is what realloc itself guarantees when it fails.
void *limitedRealloc(const void *, void *p, size_t size) {
    return size > gHeapLimit ? nullptr : realloc(p, size);
}
void limitedFree(const void *, void *p) {
    free(p);
}

TEST(UnicodeStringStorage, RunningOutOfMemoryMakesTheStringBogus) {
    u_cleanup();
    UErrorCode status = U_ZERO_ERROR;
    // Set while no string of this test exists, so that all blocks below come under the limit.
    gHeapLimit = 2100;  // a block of at most about 1000 units
    u_setMemoryFunctions(nullptr, limitedAlloc, limitedRealloc, limitedFree, &status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    {
        const std::u16string big(2000, u'x');
        UnicodeString s(u"short");
        // With 1005 units the growth rule asks for 1005 + 251 + 128 = 1384 units, over 2700 bytes,
        // and is refused. The exact length needs 2010 + 4 bytes, rounded up to 2016, which passes
        // and gives the capacity of 1006.
        s.append(big.data(), 1000);
        EXPECT_FALSE(s.isBogus()) << "the generous growth request falls back to the exact length";
        EXPECT_EQ(1005, s.length());
        EXPECT_EQ(1006, s.getCapacity());
        // Now 2005 units are needed, over 4000 bytes, so the exact request fails too. The 1005
        // units already stored are given up with it.
        s.append(big.data(), 1000);
        EXPECT_TRUE(s.isBogus());
        EXPECT_EQ(0, s.length());
        EXPECT_EQ(nullptr, s.getBuffer());

        UChar buffer[4] = u"abc";
        UnicodeString alias(buffer, 3, 4);
        alias.append(big.data(), 2000);
        EXPECT_TRUE(alias.isBogus());
        EXPECT_EQ(u"abc", std::u16string(buffer, 3)) << "the caller's buffer is left as it was";

        // An alias needs no block of its own, so 2000 units are possible here in spite of the
        // limit. What fails is each call that has to copy them: clone, the copy constructor and
        // getBuffer with a capacity.
        UnicodeString longAlias(false, big.data(), 2000);
        EXPECT_EQ(nullptr, longAlias.clone()) << "the deep copy cannot be had";
        EXPECT_TRUE(UnicodeString(longAlias).isBogus());
        EXPECT_EQ(nullptr, longAlias.getBuffer(2000));
        EXPECT_TRUE(longAlias.isBogus());
        EXPECT_TRUE(UnicodeString(0, (UChar32)u'x', 5000).isBogus());
        EXPECT_TRUE(UnicodeString(std::string(3000, 'a').c_str(), -1, US_INV).isBogus());
    }
    u_cleanup();
    gHeapLimit = SIZE_MAX;
}

// ---- Construction and Replaceable ----

TEST(UnicodeStringConstruction, CodePointsAndRepeats) {
    EXPECT_EQ(u"\U0010FFFF", units(UnicodeString((UChar32)0x10ffff)));
    // A value above U+10FFFF gives an empty string that is still valid, as the next line confirms;
    // bogus is not used for a bad code point.
    EXPECT_TRUE(UnicodeString((UChar32)0x110000).isEmpty());
    EXPECT_FALSE(UnicodeString((UChar32)0x110000).isBogus());
    EXPECT_EQ(u"\xD800", units(UnicodeString((UChar32)0xd800))) << "a lone surrogate is one unit";
    // The arguments are capacity, code point and repeat count. Three repeats of a pair take six
    // units although a capacity of 0 was asked for, so the capacity is a minimum and not a bound.
    EXPECT_EQ(u"\U0001D11E\U0001D11E\U0001D11E", units(UnicodeString(0, (UChar32)0x1d11e, 3)));
    EXPECT_EQ(u"xxxx", units(UnicodeString(20, (UChar32)u'x', 4)));
    EXPECT_GE(UnicodeString(20, (UChar32)u'x', 4).getCapacity(), 20);
    EXPECT_TRUE(UnicodeString(5, (UChar32)-1, 4).isEmpty());
    // With one index the substring runs to the end; with two numbers they are start and length, so
    // 1 and 2 select bc.
    EXPECT_EQ(u"bcd", units(UnicodeString(UnicodeString(u"abcd"), 1)));
    EXPECT_EQ(u"bc", units(UnicodeString(UnicodeString(u"abcd"), 1, 2)));
    EXPECT_EQ(u"ab", units(UnicodeString(u"abc", 2)));
    EXPECT_EQ(u"abcd", units(UnicodeString(u"ab") + UnicodeString(u"cd")));
}

TEST(UnicodeStringConstruction, ReplaceableInterfaceAndClone) {
    UnicodeString s(u"a\U0001D11E");
    Replaceable &r = s;
    EXPECT_EQ(3, r.length());
    EXPECT_EQ(u'a', r.charAt(0));
    // Offset 2 is the trail of the pair, and char32At still returns the whole code point.
    EXPECT_EQ(0x1d11e, r.char32At(2));
    EXPECT_FALSE(r.hasMetaData());
    // Start and limit 0 and 1 cover just the a. The reference r names s itself, so the edit is
    // visible in s.
    r.handleReplaceBetween(0, 1, UnicodeString(u"xy"));
    EXPECT_EQ(u"xy\U0001D11E", units(s));
    UnicodeString target(u"old");
    // The limit 99 is pinned to the length, and the old contents of target are replaced, not
    // extended.
    r.extractBetween(1, 99, target);
    EXPECT_EQ(u"y\U0001D11E", units(target));

    // The clone belongs to the caller and is deleted through the base pointer below. The class ID
    // check comes first because the static_cast relies on the object really being a UnicodeString.
    Replaceable *copy = r.clone();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(UnicodeString::getStaticClassID(), copy->getDynamicClassID());
    EXPECT_TRUE(*static_cast<UnicodeString *>(copy) == s);
    delete copy;
}

// ---- Editing ----

struct EditCase {
    const char *why;
    std::u16string before;
    // Runs on a fresh string made from before. Some of the edits also check the value that the
    // call returns.
    std::function<void(UnicodeString &)> edit;
    std::u16string after;
};

// Indexes out of range are pinned, not refused: insert at 99 in a two-unit string appends, and at
// -5 it goes to the front. Reversal works on units and then mends pairs: a, D800, DC00 turns into
// DC00, D800, a, and swapping the first two makes the pair whole again.
TEST(UnicodeStringEditing, TableOfEdits) {
    // In the rows that edit a string with itself, source and destination are the same buffer. For
    // insert(0, s, 5, 10) the source is 56789abcde, and it must be inserted as it was before the
    // twenty old units move up by ten; copying after the move would pick up other units.
    const EditCase cases[] = {
        {"append itself doubles", u"0123456789", [](UnicodeString &s) { s.append(s); },
         u"01234567890123456789"},
        {"append itself within a roomy heap buffer", u"0123456789abcdefghij",
         [](UnicodeString &s) { s.append(s, 10, 5); }, u"0123456789abcdefghijabcde"},
        {"insert itself in place: the tail move would overlay the source", u"0123456789abcdefghij",
         [](UnicodeString &s) { s.insert(0, s, 5, 10); }, u"56789abcde0123456789abcdefghij"},
        {"replace with a part of itself", u"abc",
         [](UnicodeString &s) { s.replace(0, 1, s, 1, 2); }, u"bcbc"},
        {"insert itself across the stack limit", u"abcdefghijklm",
         [](UnicodeString &s) { s.insert(6, s); }, u"abcdefabcdefghijklmghijklm"},
        {"insert past the end is pinned to an append", u"ab",
         [](UnicodeString &s) { s.insert(99, u"x", 1); }, u"abx"},
        {"negative insert index is pinned to 0", u"ab",
         [](UnicodeString &s) { s.insert(-5, (UChar)u'x'); }, u"xab"},
        {"replace by a non-code point removes the range", u"abc",
         [](UnicodeString &s) { s.replace(0, 2, (UChar32)0x110000); }, u"c"},
        {"append of -1 changes nothing", u"abc", [](UnicodeString &s) { s.append((UChar32)-1); },
         u"abc"},
        {"append a supplementary code point", u"a",
         [](UnicodeString &s) { s += (UChar32)0x10ffff; }, u"a\U0010FFFF"},
        {"insert a code point", u"ab", [](UnicodeString &s) { s.insert(1, (UChar32)0x1d11e); },
         u"a\U0001D11Eb"},
        {"replace with chars from an offset", u"abcdef",
         [](UnicodeString &s) { s.replace(1, 3, u"xyz", 1, 2); }, u"ayzef"},
        {"replace with a NUL-terminated source", u"abcdef",
         [](UnicodeString &s) { s.replace(2, 100, u"XY", -1); }, u"abXY"},
        {"replaceBetween with a source range", u"abcdef",
         [](UnicodeString &s) { s.replaceBetween(1, 3, UnicodeString(u"0123"), 1, 3); }, u"a12def"},
        {"remove a range", u"abc", [](UnicodeString &s) { s.remove(1, 1); }, u"ac"},
        {"remove to the end", u"abc", [](UnicodeString &s) { s.remove(1); }, u"a"},
        {"remove with a negative start and a long length", u"abc",
         [](UnicodeString &s) { s.remove(-3, 100); }, u""},
        {"removeBetween", u"abcd", [](UnicodeString &s) { s.removeBetween(1, 3); }, u"ad"},
        {"truncate shortens", u"abc", [](UnicodeString &s) { EXPECT_TRUE(s.truncate(2)); }, u"ab"},
        {"truncate longer does nothing", u"abc",
         [](UnicodeString &s) { EXPECT_FALSE(s.truncate(5)); }, u"abc"},
        {"setCharAt clamps a high offset", u"abc", [](UnicodeString &s) { s.setCharAt(99, u'z'); },
         u"abz"},
        {"setCharAt clamps a negative offset", u"abc",
         [](UnicodeString &s) { s.setCharAt(-1, u'z'); }, u"zbc"},
        {"reverse repairs a pair whose lead was in the middle", u"a\xD800\xDC00",
         [](UnicodeString &s) { s.reverse(); },
         u"\xD800\xDC00"
         u"a"},
        {"reverse of a lone pair keeps it", u"\xD800\xDC00", [](UnicodeString &s) { s.reverse(); },
         u"\xD800\xDC00"},
        {"reverse moves an unpaired trail",
         u"a\xDC00"
         u"b",
         [](UnicodeString &s) { s.reverse(); },
         u"b\xDC00"
         u"a"},
        {"reverse a range", u"abcd", [](UnicodeString &s) { s.reverse(1, 2); }, u"acbd"},
        {"padLeading", u"ab", [](UnicodeString &s) { EXPECT_TRUE(s.padLeading(5, u'*')); },
         u"***ab"},
        {"padTrailing with spaces", u"ab", [](UnicodeString &s) { s.padTrailing(4); }, u"ab  "},
        {"padLeading shorter than the string", u"abc",
         [](UnicodeString &s) { EXPECT_FALSE(s.padLeading(2)); }, u"abc"},
        {"trim spaces", u" a  ", [](UnicodeString &s) { s.trim(); }, u"a"},
        {"trim only spaces", u"    ", [](UnicodeString &s) { s.trim(); }, u""},
        {"trim white space", u"\t\u2003x y\n", [](UnicodeString &s) { s.trim(); }, u"x y"},
        {"findAndReplace does not re-search", u"aaaa",
         [](UnicodeString &s) { s.findAndReplace(UnicodeString(u"aa"), UnicodeString(u"a")); },
         u"aa"},
        {"findAndReplace with a longer text", u"abcabc",
         [](UnicodeString &s) { s.findAndReplace(UnicodeString(u"b"), UnicodeString(u"xyz")); },
         u"axyzcaxyzc"},
        {"findAndReplace in a range", u"ababab",
         [](UnicodeString &s) {
             // The first two arguments are start and length, so just the units 2 and 3 of ababab
             // are searched and the outer two matches stay.
             s.findAndReplace(2, 2, UnicodeString(u"ab"), UnicodeString(u"-"));
         },
         u"ab-ab"},
        {"copy to the end", u"abc", [](UnicodeString &s) { s.copy(0, 2, 3); }, u"abcab"},
        {"copy to the front", u"abc", [](UnicodeString &s) { s.copy(1, 3, 0); }, u"bcabc"},
        {"copy of an empty range", u"abc", [](UnicodeString &s) { s.copy(2, 1, 0); }, u"abc"},
        {"setTo a code point", u"abc", [](UnicodeString &s) { s.setTo((UChar32)0x1d11e); },
         u"\U0001D11E"},
        {"assign a code unit", u"abc", [](UnicodeString &s) { s = (UChar)u'q'; }, u"q"},
        {"setTo a substring of itself", u"abcdef", [](UnicodeString &s) { s.setTo(s, 2, 3); },
         u"cde"},
        {"extract a range into itself", u"abcdef", [](UnicodeString &s) { s.extract(1, 2, s); },
         u"bc"},
    };
    for (const auto &c : cases) {
        UnicodeString s = str(c.before);
        c.edit(s);
        // Needed beside the comparison of contents: units gives empty text for a bogus string,
        // which would satisfy the rows that expect an empty result.
        EXPECT_FALSE(s.isBogus()) << c.why;
        EXPECT_EQ(c.after, units(s)) << c.why;
    }
}

TEST(UnicodeStringEditing, EditingASharedStringLeavesTheOtherCopy) {
    const std::u16string text = u"shared text of some length, thirty-plus units";
    UnicodeString a = str(text);
    // The text is too long for the stack buffer, so b starts out sharing the block of a, and its
    // first edit has to move it to a block of its own.
    UnicodeString b(a);
    b.reverse();
    b.trim();
    b.padTrailing(60);
    UnicodeString c(a);
    c.truncate(3);  // shortening shares on and writes nothing
    EXPECT_EQ(text, units(a));
    EXPECT_EQ(u"sha", units(c));
}

// ---- Access ----

TEST(UnicodeStringAccess, CodePointsAroundSurrogates) {
    // a, U+1D11E as a pair, b, an unpaired trail
    UnicodeString s(u"a\xD834\xDD1E"
                    u"b\xDC00");
    ASSERT_EQ(5, s.length());
    // Only offset 2, the middle of the pair, is moved: back to 1 for the start and on to 3 for the
    // limit. Offsets already on a boundary come back unchanged. Outside the string, char32At gives
    // 0xffff, the start is 0 and the limit is the length, 5.
    const struct {
        int32_t offset;
        UChar32 c32;
        int32_t start, limit;
    } rows[] = {
        {0, u'a', 0, 0},   {1, 0x1d11e, 1, 1}, {2, 0x1d11e, 1, 3}, {3, u'b', 3, 3},
        {4, 0xdc00, 4, 4}, {5, 0xffff, 0, 5},  {-1, 0xffff, 0, 5},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(r.c32, s.char32At(r.offset)) << r.offset;
        EXPECT_EQ(r.start, s.getChar32Start(r.offset)) << r.offset;
        EXPECT_EQ(r.limit, s.getChar32Limit(r.offset)) << r.offset;
    }
    // A pair at index 0: its trail belongs to the code point starting at 0.
    UnicodeString first(u"\U0001D11Ex");
    const struct {
        int32_t offset;
        UChar32 c32;
        int32_t start, limit;
    } firstRows[] = {{0, 0x1d11e, 0, 0}, {1, 0x1d11e, 0, 2}, {2, u'x', 2, 2}};
    for (const auto &r : firstRows) {
        EXPECT_EQ(r.c32, first.char32At(r.offset)) << r.offset;
        EXPECT_EQ(r.start, first.getChar32Start(r.offset)) << r.offset;
        EXPECT_EQ(r.limit, first.getChar32Limit(r.offset)) << r.offset;
    }
    EXPECT_EQ(0xffff, s.charAt(5));
    // Indexing returns the bare unit, so the trail comes back alone, where char32At gave the whole
    // pair for the same offset.
    EXPECT_EQ(0xdd1e, s[2]);

    // Delta counts code points while index and result count units: from 0, two steps pass a and
    // the pair and end at 3. An index outside the string is pinned before the move, so 99 with -1
    // starts at 5 and ends at 4. A delta of 0 leaves even the middle of a pair as it is.
    const struct {
        int32_t index, delta, result;
    } moves[] = {{0, 2, 3},   {5, -2, 3},  {5, -3, 1}, {0, -1, 0},
                 {99, -1, 4}, {3, 100, 5}, {-4, 1, 1}, {2, 0, 2}};
    for (const auto &m : moves) {
        EXPECT_EQ(m.result, s.moveIndex32(m.index, m.delta)) << m.index << " by " << m.delta;
    }
    EXPECT_EQ(4, s.countChar32());
    // The range holds just the trail at index 2, and half a pair cut out by a range counts as one
    // code point.
    EXPECT_EQ(1, s.countChar32(2, 1));
    // The start is pinned to 0, and the three units from there are a and the pair, two code
    // points.
    EXPECT_EQ(2, s.countChar32(-5, 3));
    // A length of INT32_MAX stands for the rest of the string and is cut to it; four code points
    // are more than 3 but not more than 4.
    EXPECT_TRUE(s.hasMoreChar32Than(0, INT32_MAX, 3));
    EXPECT_FALSE(s.hasMoreChar32Than(0, INT32_MAX, 4));
}

// ---- Comparison ----

TEST(UnicodeStringCompare, CodeUnitAndCodePointOrder) {
    const struct {
        std::u16string a, b;
        int unitOrder, codePointOrder;
        const char *why;
    } rows[] = {
        {u"abc", u"abd", -1, -1, "last unit differs"},
        {u"ab", u"abc", -1, -1, "prefix is smaller"},
        {u"abc", u"abc", 0, 0, "equal"},
        {u"", u"", 0, 0, "both empty"},
        {u"\uFF61", u"\U00010000", 1, -1, "BMP above the surrogates against a pair"},
        {u"\uE000", u"\xD800", 1, 1, "unpaired lead"},
    };
    for (const auto &r : rows) {
        UnicodeString a = str(r.a), b = str(r.b);
        // Compared with exactly -1, 0 or 1 and not by sign, so the swapped call can be expected to
        // give the negated value.
        EXPECT_EQ(r.unitOrder, a.compare(b)) << r.why;
        EXPECT_EQ(-r.unitOrder, b.compare(a)) << r.why;
        EXPECT_EQ(r.codePointOrder, a.compareCodePointOrder(b)) << r.why;
        EXPECT_EQ(-r.codePointOrder, b.compareCodePointOrder(a)) << r.why;
        EXPECT_EQ(r.unitOrder == 0, (bool)(a == b)) << r.why;
        // The operators follow unit order, not code point order: U+FF61 is not less than U+10000
        // here, although compareCodePointOrder puts it first.
        EXPECT_EQ(r.unitOrder < 0, (bool)(a < b)) << r.why;
        EXPECT_EQ(r.unitOrder >= 0, (bool)(a >= b)) << r.why;
        EXPECT_EQ(r.codePointOrder, a.compareCodePointOrder(r.b.data(), (int32_t)r.b.size()))
            << r.why;
    }

    UnicodeString s(u"xabcx");
    EXPECT_EQ(0, s.compare(1, 3, UnicodeString(u"abc")));
    EXPECT_EQ(0, s.compare(1, 3, UnicodeString(u"_abc_"), 1, 3));
    EXPECT_EQ(-1, s.compare(1, 3, u"abq")) << "compares 3 units of both";
    // Reading begins at index 1 of the source, and -1 measures from there to the NUL, so -abc is
    // compared as abc.
    EXPECT_EQ(0, s.compare(1, 3, u"-abc", 1, -1));
    // The Between forms take start and limit where the others take start and length: 1 and 4 name
    // the same three units as 1 and 3 above. In the next line a limit of 99 is pinned to the end.
    EXPECT_EQ(0, s.compareBetween(1, 4, UnicodeString(u"_abc_"), 1, 4));
    EXPECT_EQ(0, s.compareCodePointOrderBetween(0, 2, UnicodeString(u"xa"), 0, 99));
    // The first three units agree, so the longer string is the greater one.
    EXPECT_EQ(1, s.compare(u"xab", -1));
    EXPECT_EQ(1, s.compare(nullptr, 3)) << "a null source is empty";
}

TEST(UnicodeStringCompare, BogusIsSmallestAndEqualsBogus) {
    UnicodeString b1 = bogus(), b2 = bogus(), empty;
    // Both strings have length 0, so contents cannot decide; the bogus state itself ranks below a
    // valid empty string.
    EXPECT_EQ(-1, b1.compare(empty));
    EXPECT_EQ(1, empty.compare(b1));
    EXPECT_EQ(0, b1.compare(b2));
    EXPECT_EQ(-1, b1.compareCodePointOrder(empty));
    EXPECT_EQ(0, b1.compareCodePointOrder(b2));
    EXPECT_TRUE(b1 == b2);
    EXPECT_FALSE(b1 == empty);
    EXPECT_FALSE(empty == b1);
    EXPECT_TRUE(b1 < empty);
}

TEST(UnicodeStringCompare, PrefixesAndSuffixes) {
    UnicodeString s(u"prefix-body-suffix");
    EXPECT_TRUE(s.startsWith(UnicodeString(u"prefix")));
    EXPECT_FALSE(s.startsWith(UnicodeString(u"prefix-body-suffix+")));
    // The two numbers select a part of the argument, not of s: start 1 and length 3 take pre out
    // of its brackets.
    EXPECT_TRUE(s.startsWith(UnicodeString(u"<pre>"), 1, 3));
    EXPECT_TRUE(s.startsWith(u"pre", 3));
    EXPECT_TRUE(s.startsWith(u"pre", -1)) << "-1 measures a NUL-terminated source";
    EXPECT_TRUE(s.startsWith(u"xpre", 1, 3));
    EXPECT_TRUE(s.endsWith(UnicodeString(u"suffix")));
    // A pattern longer than the string fails even though the whole string is its tail.
    EXPECT_FALSE(s.endsWith(UnicodeString(u"+prefix-body-suffix")));
    EXPECT_TRUE(s.endsWith(UnicodeString(u"fix!"), 0, 3));
    EXPECT_TRUE(s.endsWith(u"fix", -1));
    EXPECT_TRUE(s.endsWith(u"-suffix", 1, -1));
    // The empty string is a prefix and a suffix of any text here, whereas indexOf with an empty
    // pattern reports no match.
    EXPECT_TRUE(s.startsWith(UnicodeString()));
    EXPECT_TRUE(s.endsWith(UnicodeString()));
}

// ---- Searching ----

TEST(UnicodeStringSearch, MatchesRespectSurrogatePairs) {
    // The units are a, lead, trail and b at 0 to 3, and results are unit offsets, so b is found at
    // 3 although it is the third code point.
    UnicodeString s(u"a\xD834\xDD1E"
                    u"b");
    EXPECT_EQ(3, s.indexOf(UnicodeString(u"b")));
    EXPECT_EQ(1, s.indexOf((UChar32)0x1d11e));
    EXPECT_EQ(-1, s.indexOf((UChar)0xdd1e)) << "the trail belongs to a pair";
    EXPECT_EQ(-1, s.indexOf((UChar32)0xd834)) << "the lead belongs to a pair";
    EXPECT_EQ(-1, s.indexOf(UnicodeString(u"\xDD1E"
                                          u"b")))
        << "would begin on a trail";
    EXPECT_EQ(-1, s.indexOf(UnicodeString(u"a\xD834"))) << "would end on a lead";
    EXPECT_EQ(1, s.lastIndexOf((UChar32)0x1d11e));
    EXPECT_EQ(-1, s.lastIndexOf((UChar)0xdd1e));
    EXPECT_EQ(1, UnicodeString(u"a\xDD1E").indexOf((UChar)0xdd1e)) << "unpaired: found";
    EXPECT_EQ(1, UnicodeString(u"a\xDD1E").lastIndexOf((UChar32)0xdd1e));
}

TEST(UnicodeStringSearch, AllShapes) {
    UnicodeString s(u"abcabc");
    const UChar *bc = u"bc";
    // The calls run while the table is built. Results are offsets in the whole string, not in the
    // searched range: bc sought in the four units from 2 is reported at 4. For lastIndexOf the
    // start is the low end of the range, so from 5 just one unit is left and bc cannot match.
    const struct {
        int32_t got, expected;
        const char *shape;
    } rows[] = {
        {s.indexOf(UnicodeString(u"bc")), 1, "indexOf(text)"},
        {s.indexOf(UnicodeString(u"bc"), 2), 4, "indexOf(text, start)"},
        {s.indexOf(UnicodeString(u"bc"), 2, 3), -1, "indexOf(text, start, length) too short"},
        {s.indexOf(UnicodeString(u"xbcx"), 1, 2, 2, 4), 4, "indexOf(text range, range)"},
        {s.indexOf(bc, 2, 0), 1, "indexOf(chars, length, start)"},
        {s.indexOf(bc, -1, 3, 3), 4, "indexOf(chars NUL-terminated, start, length)"},
        {s.indexOf(u"xbc", 1, 2, 0, 6), 1, "indexOf(chars, srcStart, srcLength, ...)"},
        {s.indexOf((UChar)u'c'), 2, "indexOf(UChar)"},
        {s.indexOf((UChar)u'c', 3), 5, "indexOf(UChar, start)"},
        {s.indexOf((UChar)u'c', 3, 2), -1, "indexOf(UChar, start, length)"},
        {s.indexOf((UChar32)u'a', 1), 3, "indexOf(UChar32, start)"},
        {s.indexOf((UChar32)u'a', -9, 1), 0, "negative start pinned"},
        {s.lastIndexOf(UnicodeString(u"bc")), 4, "lastIndexOf(text)"},
        {s.lastIndexOf(UnicodeString(u"bc"), 0, 4), 1, "lastIndexOf(text, start, length)"},
        {s.lastIndexOf(UnicodeString(u"bc"), 5), -1, "lastIndexOf(text, start)"},
        {s.lastIndexOf(bc, 2, 0, 3), 1, "lastIndexOf(chars, length, start, length)"},
        {s.lastIndexOf(bc, 2, 1), 4, "lastIndexOf(chars, length, start)"},
        {s.lastIndexOf(u"xbc", 1, 2, 0, 6), 4, "lastIndexOf(chars, srcStart, ...)"},
        {s.lastIndexOf((UChar)u'a'), 3, "lastIndexOf(UChar)"},
        {s.lastIndexOf((UChar)u'a', 0, 3), 0, "lastIndexOf(UChar, start, length)"},
        {s.lastIndexOf((UChar32)u'c', 99), -1, "start past the end"},
        {s.indexOf(UnicodeString()), -1, "empty pattern"},
        {s.indexOf(bogus()), -1, "bogus pattern"},
        {s.indexOf(static_cast<const UChar *>(nullptr), 2, 0), -1, "null pattern"},
        {s.indexOf(u"", -1, 0), -1, "NUL-terminated empty pattern"},
        {s.indexOf(bc, -1, 2, 0, 6), -1, "negative srcStart"},
        {bogus().indexOf(bc, 2, 0), -1, "bogus string"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(r.expected, r.got) << r.shape;
    }
}

// ---- Extraction ----

TEST(UnicodeStringExtract, PreflightingExtractAndTermination) {
    UnicodeString s(u"abc");
    const struct {
        int32_t capacity;
        UErrorCode status;
        std::u16string written;
        const char *why;
    } rows[] = {
        {10, U_ZERO_ERROR, std::u16string(u"abc\0", 4), "room for a NUL"},
        {3, U_STRING_NOT_TERMINATED_WARNING, u"abc?", "just fits: no NUL"},
        {2, U_BUFFER_OVERFLOW_ERROR, u"????", "too small: nothing copied"},
        {0, U_BUFFER_OVERFLOW_ERROR, u"????", "preflight"},
    };
    for (const auto &r : rows) {
        // Question marks show what was written: with capacity 3 the last one stays, which proves
        // that no NUL was stored past the limit.
        UChar dest[4] = {u'?', u'?', u'?', u'?'};
        UErrorCode status = U_ZERO_ERROR;
        // The full length comes back in all rows, even when nothing was copied, so a caller can
        // ask with capacity 0, reserve that size and call again.
        EXPECT_EQ(3, s.extract(dest, r.capacity, status)) << r.why;
        EXPECT_EQ(r.status, status) << r.why;
        EXPECT_EQ(r.written, std::u16string(dest, 4)) << r.why;
    }
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(3, s.extract(nullptr, 0, status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    status = U_ZERO_ERROR;
    UChar dest[4];
    // A negative capacity is an error. So is a null destination with a capacity of 4 below,
    // although null with capacity 0 was accepted above as a request for the size.
    s.extract(dest, -1, status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    s.extract(nullptr, 4, status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    // A bogus string has no contents to extract and is reported as an illegal argument, not as an
    // empty result.
    bogus().extract(dest, 4, status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_INVALID_FORMAT_ERROR;
    EXPECT_EQ(3, s.extract(dest, 4, status));
    EXPECT_EQ(U_INVALID_FORMAT_ERROR, status) << "an incoming failure is kept";
    status = U_STRING_NOT_TERMINATED_WARNING;
    s.extract(dest, 4, status);
    EXPECT_EQ(U_ZERO_ERROR, status) << "a pending warning is cleared when a NUL fits";

    UChar raw[6] = {u'-', u'-', u'-', u'-', u'-', u'-'};
    // This form has no capacity argument and adds no NUL: the length 99 is pinned to the two units
    // after index 1, they go to raw[2] and raw[3], and the dashes behind them stay.
    s.extract(1, 99, raw, 2);
    EXPECT_EQ(u"--bc--", std::u16string(raw, 6));
    // A start of -3 is pinned to 0, so the range is the single unit a.
    s.extractBetween(-3, 1, raw, 0);
    EXPECT_EQ(u"a-bc--", std::u16string(raw, 6));
    UnicodeString target(u"previous");
    s.extract(1, 1, target);
    EXPECT_EQ(u"b", units(target));
}

TEST(UnicodeStringExtract, InvariantCharacters) {
    UnicodeString s("Hello, world 09", -1, US_INV);
    EXPECT_EQ(u"Hello, world 09", units(s));
    EXPECT_EQ(u"ab", units(UnicodeString("abc", 2, US_INV)));
    EXPECT_TRUE(UnicodeString(nullptr, 5, US_INV).isEmpty());

    char buffer[8];
    std::memset(buffer, '?', sizeof(buffer));
    UnicodeString variant(u"a@b\u00e9");  // '@' is a variant character, U+00E9 not ASCII
    EXPECT_EQ(4, variant.extract(0, 4, buffer, 8, US_INV));
    // Compared as bytes because the zeros inside the result would end a string comparison. The
    // fifth byte is the closing NUL.
    EXPECT_EQ(0, std::memcmp(buffer, "a\0b\0\0", 5)) << "variant characters become NUL bytes";

    std::memset(buffer, '?', sizeof(buffer));
    // Four bytes do not fit into 3, and this form then writes nothing, unlike extraction with a
    // named code page, which stores the part that fits.
    EXPECT_EQ(4, variant.extract(0, 4, buffer, 3, US_INV));
    EXPECT_EQ('?', buffer[0]) << "nothing written unless the whole range fits";
    EXPECT_EQ(4, variant.extract(0, 4, buffer, 4, US_INV));
    EXPECT_EQ('a', buffer[0]);
    EXPECT_EQ('?', buffer[4]) << "no room for the NUL";
    // A null target with a size and a negative capacity both give 0, not the length that a short
    // buffer reports.
    EXPECT_EQ(0, variant.extract(0, 4, nullptr, 4, US_INV));
    EXPECT_EQ(0, variant.extract(0, 4, buffer, -1, US_INV));
    // The length 99 is pinned, which leaves b and U+00E9, two characters.
    EXPECT_EQ(2, variant.extract(2, 99, buffer, 8, US_INV));
}

// The code page forms convert through converters; these run with the
// default converter set to ISO-8859-1 so that a null code page is testable.
class UnicodeStringCodePage : public ::testing::Test {
protected:
    void SetUp() override {
        // The name decides which converter is opened next, so it is set before the flush forces a
        // new one to be opened.
        ucnv_setDefaultName("ISO-8859-1");
        ucnv_flushCache();  // drops a cached default converter of another charset
    }
    // GoogleTest calls this even when an ASSERT has ended the test body early, so the setting does
    // not reach other tests.
    void TearDown() override {
        ucnv_setDefaultName(nullptr);
        ucnv_flushCache();
    }
};

TEST_F(UnicodeStringCodePage, ConstructorsConvertBytes) {
    // Each round adds 7 bytes here and 3 units to longUnits, one for the euro sign and two for the
    // emoji. That makes 3500 bytes and 1500 units, far beyond the stack buffer.
    const std::string longUtf8 = [] {
        std::string t;
        for (int i = 0; i < 500; ++i) t += "\xE2\x82\xAC\xF0\x9F\x98\x80";  // euro, emoji
        return t;
    }();
    std::u16string longUnits;
    for (int i = 0; i < 500; ++i) longUnits += u"\u20AC\U0001F600";
    struct Case {
        // Held with its length because the UTF-16BE row begins with a zero byte, which would end a
        // plain C string at once.
        std::string bytes;
        const char *codepage;
        std::u16string expected;
        const char *why;
    } cases[] = {
        {"h\xC3\xA9llo \xF0\x9F\x98\x80", "UTF-8", u"h\u00E9llo \U0001F600", "multi-byte UTF-8"},
        {"\xE9t\xE9", "ISO-8859-1", u"\u00E9t\u00E9", "Latin-1 bytes"},
        {"\xE9t\xE9", nullptr, u"\u00E9t\u00E9", "null code page: the default converter"},
        {"a\xE9z", "US-ASCII", u"a\uFFFDz", "a byte above 7F is substituted"},
        {"ab\xC3", "UTF-8", u"ab\uFFFD", "a truncated sequence at the end is substituted"},
        {std::string("\x00\x41\xD8\x3D\xDE\x00", 6), "UTF-16BE", u"A\U0001F600",
         "UTF-16 with a pair"},
        {"abc", "", u"abc", "empty code page: invariant characters, no converter"},
        {longUtf8, "utf8", longUnits, "a heap buffer; aliases resolve"},
    };
    for (const Case &c : cases) {
        UnicodeString s(c.bytes.data(), (int32_t)c.bytes.size(), c.codepage);
        EXPECT_FALSE(s.isBogus()) << c.why;
        EXPECT_EQ(c.expected, units(s)) << c.why;
    }
    EXPECT_EQ(u"\u00E9", units(UnicodeString("\xE9", nullptr))) << "NUL-terminated form";
    // An unknown charset makes the string bogus, whereas null data with a known charset gives a
    // valid empty one.
    EXPECT_TRUE(UnicodeString("abc", "no-such-charset").isBogus());
    EXPECT_FALSE(UnicodeString(static_cast<const char *>(nullptr), "UTF-8").isBogus())
        << "null data: empty";
    EXPECT_TRUE(UnicodeString("abc", 0, "UTF-8").isEmpty());
    EXPECT_TRUE(UnicodeString("abc", -2, "UTF-8").isEmpty());
}

TEST_F(UnicodeStringCodePage, CallerConverterIsResetFirst) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("UTF-8", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Leave a partial sequence in the converter.
    UChar out[4];
    UChar *target = out;
    const char *source = "\xC3";
    // The flush argument is false, so the converter treats C3 as the start of a sequence still to
    // be completed and keeps it. The pending count below confirms that.
    ucnv_toUnicode(cnv, &target, out + 4, &source, source + 1, nullptr, false, &status);
    ASSERT_EQ(1, ucnv_toUCountPending(cnv, &status));

    UnicodeString s("\xC3\xA9!", -1, cnv, status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(u"\u00E9!", units(s)) << "the pending byte is not prepended";

    // A null converter selects the default one, which the fixture has set to ISO-8859-1, so the
    // byte E9 becomes U+00E9.
    UnicodeString viaDefault("\xE9", 1, static_cast<UConverter *>(nullptr), status);
    EXPECT_EQ(u"\u00E9", units(viaDefault));

    status = U_ZERO_ERROR;
    // This constructor has a status argument and reports a bad length there as well as through the
    // bogus state.
    UnicodeString bad("abc", -2, cnv, status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    EXPECT_TRUE(bad.isBogus());
    status = U_INVALID_CHAR_FOUND;
    EXPECT_TRUE(UnicodeString("abc", 3, cnv, status).isEmpty()) << "incoming failure: untouched";
    // The constructors use cnv but do not close it; it stays the property of the caller.
    ucnv_close(cnv);
}

TEST_F(UnicodeStringCodePage, ExtractToCodePage) {
    UnicodeString s(u"h\u00E9llo\U0001F600");  // 10 bytes in UTF-8
    char buffer[32];
    std::memset(buffer, '?', sizeof(buffer));
    EXPECT_EQ(10, s.extract(0, s.length(), buffer, 32u, "UTF-8"));
    EXPECT_STREQ("h\xC3\xA9llo\xF0\x9F\x98\x80", buffer);
    EXPECT_EQ(10, s.extract(0, s.length(), nullptr, 0u, "UTF-8")) << "measure only";
    std::memset(buffer, '?', sizeof(buffer));
    // The five bytes are h, the two of U+00E9 and both l; the result is still the full 10, from
    // which the caller can see that the text was cut.
    EXPECT_EQ(10, s.extract(0, s.length(), buffer, 5u, "UTF-8")) << "full length when short";
    EXPECT_EQ(0, std::memcmp(buffer, "h\xC3\xA9ll?", 6)) << "the part that fits, no more";
    // With no size to respect, the buffer itself must be large enough: ten bytes and the NUL, out
    // of 32.
    EXPECT_EQ(10, s.extract(0, s.length(), buffer, "UTF-8")) << "unbounded form";
    EXPECT_STREQ("h\xC3\xA9llo\xF0\x9F\x98\x80", buffer);
    // Start and length count UTF-16 units while the result counts bytes: units 1 and 2 are U+00E9
    // and l, which take two bytes and one.
    EXPECT_EQ(3, s.extract(1, 2, buffer, 32u, "UTF-8"));
    EXPECT_STREQ("\xC3\xA9l", buffer);

    // Seven units give six bytes, because the pair is one code point and receives a single
    // substitute.
    EXPECT_EQ(6, s.extract(0, s.length(), buffer, 32u, "US-ASCII"));
    EXPECT_STREQ("h\x1Allo\x1A", buffer) << "one substitution byte per unmappable code point";
    EXPECT_EQ(6, s.extract(0, s.length(), buffer, 32u, static_cast<const char *>(nullptr)));
    EXPECT_STREQ("h\xE9llo\x1A", buffer) << "null code page: the default converter (Latin-1)";

    std::memset(buffer, '?', sizeof(buffer));
    EXPECT_EQ(0, s.extract(0, 3, buffer, 32u, "no-such-charset"));
    EXPECT_EQ('?', buffer[0]) << "nothing written";
    EXPECT_EQ(0, s.extract(0, 3, nullptr, 8u, "UTF-8")) << "null target with a size";
    EXPECT_EQ(0, s.extract(5, 3, buffer, 8u, "no-such-charset")) << "empty range: no converter";
    EXPECT_EQ(3, UnicodeString(u"abc").extract(0, 3, buffer, 8u, ""));
    EXPECT_STREQ("abc", buffer);
}

TEST_F(UnicodeStringCodePage, DefaultConverterSharedAcrossThreads) {
    std::vector<std::thread> threads;
    // One counter per thread, allocated before the threads start, so no two threads write the same
    // element and no lock is needed.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 300; ++i) {
                // The null code page makes the constructor, and the extract below, go through the
                // default converter, so both directions compete for it in all eight threads.
                UnicodeString s("caf\xE9", nullptr);
                char out[8];
                // The conditions run in order, so the text is extracted once its length and last
                // unit have proved right. Five bytes are compared to include the NUL.
                if (s.length() != 4 || s.charAt(3) != 0xE9 ||
                    s.extract(0, 4, out, 8u, static_cast<const char *>(nullptr)) != 4 ||
                    std::memcmp(out, "caf\xE9", 5) != 0) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread &t : threads) {
        // The counters are read after the joins, when no thread can still be changing them.
        t.join();
    }
    for (int f : failures) {
        EXPECT_EQ(0, f);
    }
}

TEST_F(UnicodeStringCodePage, ExtractWithConverter) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("UTF-16BE", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    UnicodeString s(u"A\u00E9");
    char buffer[8];
    std::memset(buffer, '?', sizeof(buffer));
    // Two units become four bytes, and a zero byte follows them. Since the text contains zero
    // bytes itself, the result is compared by memory and not as a C string.
    EXPECT_EQ(4, s.extract(buffer, 8, cnv, status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(0, std::memcmp(buffer, "\x00\x41\x00\xE9\x00", 5));

    std::memset(buffer, '?', sizeof(buffer));
    EXPECT_EQ(4, s.extract(buffer, 4, cnv, status));
    EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, status) << "exactly full";
    EXPECT_EQ('?', buffer[4]);
    // The status is cleared before the next call because an error already stored there would be
    // kept, and the new result could not be seen.
    status = U_ZERO_ERROR;
    EXPECT_EQ(4, s.extract(buffer, 3, cnv, status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(4, s.extract(nullptr, 0, cnv, status)) << "measure only";
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    ucnv_close(cnv);

    status = U_ZERO_ERROR;
    // Through the default ISO-8859-1 converter the same two units take one byte each.
    EXPECT_EQ(2, s.extract(buffer, 8, static_cast<UConverter *>(nullptr), status))
        << "default converter";
    EXPECT_STREQ("A\xE9", buffer);
    status = U_ZERO_ERROR;
    EXPECT_EQ(0, s.extract(buffer, -1, static_cast<UConverter *>(nullptr), status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(0, bogus().extract(buffer, 8, static_cast<UConverter *>(nullptr), status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    // An empty string is a valid source: it gives length 0, no error and a NUL in the buffer,
    // where the bogus string above was an illegal argument.
    EXPECT_EQ(0, UnicodeString().extract(buffer, 8, static_cast<UConverter *>(nullptr), status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(0, buffer[0]);
}

// ---- Hashing and escapes ----

// The string hash: every inc-th unit, hash = hash * 37 + unit.
int32_t stringHash(const std::u16string &s) {
    int32_t len = (int32_t)s.size();
    // The step keeps the work small for long texts: up to 63 units it is 1, at 64 it becomes 2,
    // and 200 units give 168 / 32 + 1 = 6. An empty text gives -1 + 1 = 0, which does no harm
    // because the loop is not entered.
    int32_t inc = ((len - 32) / 32) + 1;
    // Unsigned, because the product overflows after a few units and unsigned arithmetic wraps
    // round in a defined way.
    uint32_t hash = 0;
    for (int32_t i = 0; i < len; i += inc) {
        hash = hash * 37u + s[(size_t)i];
    }
    return (int32_t)hash;
}

TEST(UnicodeStringHash, FollowsTheStringHash) {
    std::u16string longText;
    for (int i = 0; i < 200; ++i) {
        // With 200 units the step is 6, so units 0, 6, 12 up to 198 take part. The values change
        // from one unit to the next, so a different step would pick other values.
        longText += (char16_t)(0x41 + i % 50);
    }
    for (const std::u16string &text : {std::u16string(u"a"), std::u16string(u"hash me"),
                                       std::u16string(u"\U0001D11E\xFFFF"), longText}) {
        EXPECT_EQ(stringHash(text), str(text).hashCode());
    }
    // Checked apart from the loop because stringHash gives 0 for an empty text.
    EXPECT_EQ(1, UnicodeString().hashCode()) << "an empty string hashes to 1, not 0";
    // An alias and an owned string with equal contents must hash alike, whichever storage holds
    // the units.
    EXPECT_EQ(UnicodeString(u"abc").hashCode(), UnicodeString(true, u"abc", 3).hashCode());
}

TEST(UnicodeStringEscapes, Unescape) {
    // The doubled backslash in the source is a single one in the string, so the decoding is left
    // to unescape and not done by the compiler.
    EXPECT_EQ(u"abc", units(UnicodeString(u"a\\u0062c").unescape()));
    // One malformed escape empties the whole result; the a before it is not kept.
    EXPECT_EQ(u"", units(UnicodeString(u"a\\uX").unescape()));
    EXPECT_EQ(u"tab\there\U0001D11E!", units(UnicodeString(u"tab\\there\\U0001D11E!").unescape()));
    EXPECT_EQ(u"no escapes", units(UnicodeString(u"no escapes").unescape()));

    UnicodeString s(u"\\x41z");
    // The offset starts behind the backslash, at the x. The digits at 2 and 3 are consumed, so it
    // ends at 4, on the z.
    int32_t offset = 1;
    EXPECT_EQ(0x41, s.unescapeAt(offset));
    EXPECT_EQ(4, offset);
    UnicodeString malformed(u"\\u12");
    offset = 1;
    EXPECT_LT(malformed.unescapeAt(offset), 0);
}

}  // namespace
