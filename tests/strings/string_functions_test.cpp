// Length, copying, searching, comparing, tokenising, invariant characters,
// buffer growing and the default-codepage stand-ins of UTF-16 strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/invariant.h"
#include "foundation/memory.h"
#include "zyl/converter.h"
#include "zyl/string_functions.h"

namespace {

using U16 = std::u16string;

// Checks the C functions for UTF-16 strings by comparing return values, offsets and buffer
// contents with literal expectations. Test text is written as char16_t literals, and the two P
// overloads hand it to functions that take UChar. Searching and comparing run over the tables
// kFind and kCompare; kCompare also feeds the iterator comparison, which reads the same text
// through ArrayIter. Surrogates are the recurring subject: a pair counts as one code point when
// both of its units lie within the given length, otherwise its lead stands alone. The codepage
// test changes the library-wide default converter name and resets it as its last step.
const UChar *P(const char16_t *s) {
    return static_cast<const UChar *>(s);
}
UChar *P(char16_t *s) {
    return static_cast<UChar *>(s);
}

// ---- Length and counting ----

TEST(StringLength, CountsCodePointsWithPairsInsideTheLength) {
    // The literal is split because a hex escape takes in all hex digits that follow it, so \xd800
    // written directly before b would be read as one longer number.
    const char16_t text[] = u"a\U0001F600\xd800"
                            "b\xdc00";  // a, pair, lone lead, b, lone trail
    EXPECT_EQ(u_strlen(P(text)), 6);
    EXPECT_EQ(u_countChar32(P(text), -1), 5);
    EXPECT_EQ(u_countChar32(P(text), 6), 5);
    EXPECT_EQ(u_countChar32(P(text), 2), 2);  // the pair is cut by the length
    // A null text and a length below -1 are both answered with 0, so a caller cannot tell them
    // from empty text by the result.
    EXPECT_EQ(u_countChar32(nullptr, 3), 0);
    EXPECT_EQ(u_countChar32(P(text), -2), 0);
}

TEST(StringLength, HasMoreChar32Than) {
    const char16_t pair[] = u"\U00010000";
    struct Row {
        const char16_t *s;
        // A length of -1 means that the text ends at its NUL; number is the count that has to be
        // exceeded, not reached.
        int32_t length, number;
        bool expected;
    } rows[] = {
        {pair, 2, 0, true},
        {pair, 2, 1, false},
        {pair, -1, 0, true},
        {pair, -1, 1, false},
        {u"abc", 3, 2, true},
        {u"abc", 3, 3, false},
        {u"abc", -1, 2, true},
        {u"ab\U00010000\U00010000", 6, 3, true},
        {u"ab\U00010000\U00010000", 6, 4, false},
        {u"", 0, -1, true},
        {nullptr, 3, 0, false},
    };
    // The six-unit text holds a, b and two pairs, four code points, so 3 is exceeded and 4 is not.
    // A negative number is exceeded even by empty text, while a null text gives false.
    for (const Row &r : rows) {
        EXPECT_EQ(u_strHasMoreChar32Than(P(r.s), r.length, r.number) != 0, r.expected)
            << r.length << " " << r.number;
    }
}

// ---- Copying ----

TEST(StringCopy, CopyCatAndTheirCountedForms) {
    // Large enough for the longest result, abcdexy, with its NUL: eight of the sixteen units.
    char16_t buf[16];
    u_strcpy(P(buf), P(u"abc"));
    EXPECT_EQ(U16(buf), u"abc");
    u_strcat(P(buf), P(u"de"));
    EXPECT_EQ(U16(buf), u"abcde");
    u_strncat(P(buf), P(u"xyz"), 2);  // two units and a NUL
    EXPECT_EQ(U16(buf), u"abcdexy");
    u_strncat(P(buf), P(u"q"), 0);
    EXPECT_EQ(U16(buf), u"abcdexy");

    // The z units make visible which places a call has written and which it has left alone.
    char16_t dst[8] = u"zzzzzzz";
    u_strncpy(P(dst), P(u"ab"), 5);  // stops after the copied NUL, no padding
    // Both sides need the explicit length 7: a string built from the bare pointer would end at the
    // copied NUL and hide the z units after it.
    EXPECT_EQ(U16(dst, 7), U16(u"ab\0zzzz", 7));
    u_strncpy(P(dst), P(u"wxyz"), 2);  // no terminator when n units were copied
    EXPECT_EQ(U16(dst, 4), U16(u"wx\0z", 4));

    u_memset(P(dst), u'm', 3);
    EXPECT_EQ(U16(dst, 3), u"mmm");
    // Source units 0 to 2 and destination units 1 to 3 overlap, which u_memmove permits. The
    // buffer goes from mmmz to mmmm, and the next call puts Q at the front.
    u_memmove(P(dst) + 1, P(dst), 3);
    u_memcpy(P(dst), P(u"Q"), 1);
    EXPECT_EQ(U16(dst, 4), u"Qmmm");
    // A count of 0 writes nothing, so the Q from the copy above has to survive.
    u_memset(P(dst), u'n', 0);
    EXPECT_EQ(dst[0], u'Q');
}

// ---- Searching ----

TEST(StringSearch, SingleSurrogateMatchesOnlyUnpaired) {
    const char16_t paired[] = u"a\U00010000b";       // d800 dc00 only inside a pair
    // The units are a, lead, trail, b, trail at offsets 0 to 4 with the NUL at 5. A search for
    // 0xdc00 therefore passes offset 2, which belongs to the pair, and stops at 4.
    const char16_t mixed[] = u"a\U00010000b\xdc00";  // and once unpaired at 4
    EXPECT_EQ(u_strchr(P(paired), 0xdc00), nullptr);
    EXPECT_EQ(u_memchr(P(paired), 0xdc00, 4), nullptr);
    EXPECT_EQ(u_strrchr(P(paired), 0xd800), nullptr);
    EXPECT_EQ(u_strchr(P(mixed), 0xdc00), P(mixed) + 4);
    EXPECT_EQ(u_memrchr(P(mixed), 0xdc00, 5), P(mixed) + 4);
    EXPECT_EQ(u_strchr32(P(mixed), 0x10000), P(mixed) + 1);
    EXPECT_EQ(u_memchr32(P(mixed), 0x10000, 5), P(mixed) + 1);
    EXPECT_EQ(u_memchr32(P(mixed), 0x10000, 2), nullptr);  // pair not inside the count
    EXPECT_EQ(u_strrchr32(P(mixed), 0x10000), P(mixed) + 1);
    // Three units reach just to the end of the pair at offsets 1 and 2, so the backward search
    // still finds it whole.
    EXPECT_EQ(u_memrchr32(P(mixed), 0x10000, 3), P(mixed) + 1);
    // The value lies above U+10FFFF, the last code point, so no text can contain it.
    EXPECT_EQ(u_strchr32(P(mixed), 0x110000), nullptr);
    EXPECT_EQ(u_strchr(P(mixed), 0), P(mixed) + 5);  // the terminator
    EXPECT_EQ(u_memchr(P(mixed), u'a', 0), nullptr);
}

struct FindCase {
    const char16_t *text;
    // For text and pattern alike, -1 means NUL-terminated. An explicit length can end the text
    // early and so remove a match or change what counts as a pair.
    int32_t length;
    const char16_t *sub;
    int32_t subLength;
    int first, last;  // expected offsets, -1 for no match
    const char *why;
};

// The two rows for x and a pair differ in the text length alone. At 3 the match would end between
// lead and trail and is refused; at 2 the trail is out of view, the lead counts as unpaired and
// the match at 0 stands.
const FindCase kFind[] = {
    {u"abcabc", -1, u"bc", -1, 1, 4, "plain"},
    {u"abcabc", 6, u"bc", 2, 1, 4, "explicit lengths"},
    {u"abcabc", 5, u"bc", 2, 1, 1, "the length cuts the last match"},
    {u"ab", 2, u"abc", 3, -1, -1, "sub longer than the text"},
    {u"abc", -1, u"", 0, 0, 0, "empty sub"},
    {u"", -1, u"", -1, 0, 0, "empty sub in empty text"},
    {u"\U00010000x\xd800", -1, u"\xd800", 1, 3, 3, "lead only matches unpaired"},
    {u"\U00010000\U00010000", -1, u"\xdc00\xd800", 2, -1, -1, "would split two pairs"},
    {u"\xd800\xdc00\xdc00", 3, u"\xdc00", 1, 2, 2, "the trail after the pair"},
    {u"x\xd800\xdc00", 3, u"x\xd800", 2, -1, -1, "match ends inside a pair"},
    {u"x\xd800\xdc00", 2, u"x\xd800", 2, 0, 0, "pair cut by the text length"},
    {u"abcab", -1, u"abx", -1, -1, -1, "text ends during a comparison"},
};

TEST(StringSearch, FindFirstAndLastHonourPairBoundaries) {
    for (const FindCase &c : kFind) {
        const UChar *t = P(c.text);
        UChar *first = u_strFindFirst(t, c.length, P(c.sub), c.subLength);
        UChar *last = u_strFindLast(t, c.length, P(c.sub), c.subLength);
        // A null result means no match and is mapped to -1 before the subtraction, so a pointer
        // difference is taken from a real hit alone.
        EXPECT_EQ(first ? (int)(first - t) : -1, c.first) << c.why;
        EXPECT_EQ(last ? (int)(last - t) : -1, c.last) << c.why;
    }
    const UChar *abc = P(u"abc");
    EXPECT_EQ(u_strstr(abc, P(u"c")), abc + 2);
    const UChar *acac = P(u"acac");
    EXPECT_EQ(u_strrstr(acac, P(u"ac")), acac + 2);
    EXPECT_EQ(u_strFindFirst(nullptr, 3, nullptr, 0), nullptr);  // null sub returns the text
    EXPECT_EQ(u_strFindFirst(abc, 3, nullptr, 0), abc);
    // A null text with a real pattern gives null, and so does a length below -1 in the next call.
    EXPECT_EQ(u_strFindFirst(nullptr, 3, P(u"a"), 1), nullptr);
    EXPECT_EQ(u_strFindFirst(abc, -2, P(u"a"), 1), nullptr);
}

// The text holds a and b, a pair at 2 and 3, c at 4, an unpaired lead at 5 and d at 6. The sets
// are matched by code point, but the results are unit offsets and unit counts, so a pair adds two.
TEST(StringSearch, SetMatchingByCodePoints) {
    const char16_t text[] = u"ab\U00010000c\xd800"
                            "d";
    const UChar *t = P(text);
    EXPECT_EQ(u_strpbrk(t, P(u"c\U00010000")), t + 2);
    EXPECT_EQ(u_strpbrk(t, P(u"\xdc00")), nullptr);  // the trail of a pair is no member
    EXPECT_EQ(u_strpbrk(t, P(u"\xd800")), t + 5);    // the unpaired lead is
    EXPECT_EQ(u_strpbrk(t, P(u"xyz")), nullptr);
    EXPECT_EQ(u_strcspn(t, P(u"c")), 4);
    // With no member of the set in the text, the span is the whole length of 7.
    EXPECT_EQ(u_strcspn(t, P(u"xyz")), 7);
    EXPECT_EQ(u_strspn(t, P(u"ba\U00010000")), 4);
    EXPECT_EQ(u_strspn(t, P(u"")), 0);
}

TEST(StringTokenizer, SkipsRunsOfDelimitersIncludingSupplementary) {
    // The array is writable because the tokeniser ends each token with a NUL inside the text
    // itself. Its place in the text is kept in state, which is why the later calls pass null.
    char16_t text[] = u",,a,,b,";
    UChar *state = nullptr;
    EXPECT_EQ(U16(static_cast<char16_t *>(u_strtok_r(P(text), P(u","), &state))), u"a");
    EXPECT_EQ(U16(static_cast<char16_t *>(u_strtok_r(nullptr, P(u","), &state))), u"b");
    EXPECT_EQ(u_strtok_r(nullptr, P(u","), &state), nullptr);
    // Asking again after the end still gives null.
    EXPECT_EQ(u_strtok_r(nullptr, P(u","), &state), nullptr);

    char16_t supp[] = u"x\U0001F600y\U0001F600\U0001F600z";
    std::vector<U16> tokens;
    // Passing a text starts a new run, so state can be reused from above. The delimiter is a pair,
    // and the two of them before z produce no empty token.
    for (UChar *tok = u_strtok_r(P(supp), P(u"\U0001F600"), &state); tok != nullptr;
         tok = u_strtok_r(nullptr, P(u"\U0001F600"), &state)) {
        tokens.push_back(U16(static_cast<char16_t *>(tok)));
    }
    EXPECT_EQ(tokens, (std::vector<U16>{u"x", u"y", u"z"}));
}

// ---- Comparing ----

int sign(int32_t v) {
    // Reduces a result to -1, 0 or 1, because many comparisons promise a sign and not a value: for
    // -5 this is 0 - 1 = -1.
    return (v > 0) - (v < 0);
}

struct CompareCase {
    const char16_t *a;
    int32_t la;
    const char16_t *b;
    int32_t lb;
    // The two orders can part where a pair is involved: as units D800 is below FF61, but the code
    // point U+10000 that it starts is above U+FF61.
    int unitOrder, codePointOrder;
    const char *why;
};

// In the third row the first units are equal and DC00 meets E000. By units the left side is lower;
// by code points DC00 completes a pair, so the left side is higher. The decision thus depends on
// the unit before the difference, not just on the two that differ.
const CompareCase kCompare[] = {
    {u"\uff61", -1, u"\U00010000", -1, 1, -1, "BMP above the pairs as units, below as code points"},
    {u"\ue000", -1, u"\xd800", -1, 1, 1, "unpaired surrogate stays below E000"},
    {u"\U00010000", -1, u"\xd800\xe000", -1, -1, 1, "pair above lead+E000"},
    {u"\xdc00", -1, u"\U00010000", 2, 1, -1, "lone trail below a pair"},
    {u"ab", 2, u"abc", -1, -1, -1, "common prefix, shorter first"},
    {u"abc", 3, u"abc", -1, 0, 0, "equal"},
    {u"abd", -1, u"abc", 3, 1, 1, "plain difference"},
    {u"a\U00010000", 2, u"a\uffff", 2, -1, -1, "pair cut by the length: lead is unpaired"},
    {u"a\U00010000", 3, u"a\uffff", 2, -1, 1, "the whole pair sorts above U+FFFF"},
};

TEST(StringCompare, CodeUnitAndCodePointOrder) {
    for (const CompareCase &c : kCompare) {
        EXPECT_EQ(sign(u_strCompare(P(c.a), c.la, P(c.b), c.lb, false)), c.unitOrder) << c.why;
        EXPECT_EQ(sign(u_strCompare(P(c.a), c.la, P(c.b), c.lb, true)), c.codePointOrder) << c.why;
        // Swapping the operands must turn the sign round, so the order is checked from both sides.
        EXPECT_EQ(sign(u_strCompare(P(c.b), c.lb, P(c.a), c.la, true)), -c.codePointOrder) << c.why;
        // These functions take no lengths and read to the NUL, so rows with an explicit length
        // cannot be given to them.
        if (c.la < 0 && c.lb < 0) {
            EXPECT_EQ(sign(u_strcmp(P(c.a), P(c.b))), c.unitOrder) << c.why;
            EXPECT_EQ(sign(u_strcmpCodePointOrder(P(c.a), P(c.b))), c.codePointOrder) << c.why;
        }
    }
    // The -1/0/1 length result of u_strCompare.
    EXPECT_EQ(u_strCompare(P(u"ab"), 2, P(u"abc"), -1, true), -1);
    EXPECT_EQ(u_strCompare(P(u"abc"), -1, P(u"ab"), 2, false), 1);
    // Bad arguments, a null text or a length below -1, also give 0, so a result of 0 does not by
    // itself prove that two texts are equal.
    EXPECT_EQ(u_strCompare(nullptr, 0, P(u"a"), 1, false), 0);
    EXPECT_EQ(u_strCompare(P(u"a"), -2, P(u"b"), 1, false), 0);
}

TEST(StringCompare, CountedForms) {
    EXPECT_EQ(u_strncmp(P(u"abX"), P(u"abY"), 2), 0);
    EXPECT_LT(u_strncmp(P(u"abX"), P(u"abY"), 3), 0);
    // A negative count compares nothing here and gives 0, unlike in the code point order forms
    // below.
    EXPECT_EQ(u_strncmp(P(u"a"), P(u"b"), -1), 0);
    EXPECT_EQ(u_strncmp(P(u"ab"), P(u"ab"), 10), 0);  // stops at the common NUL
    EXPECT_EQ(u_memcmp(P(u"a\0b"), P(u"a\0c"), 2), 0);
    // The comparison does not stop at the NUL: the first two units agree, and with a count of 3 it
    // goes on to b against c.
    EXPECT_LT(u_memcmp(P(u"a\0b"), P(u"a\0c"), 3), 0);
    EXPECT_EQ(u_memcmp(P(u"a"), P(u"b"), 0), 0);
    // Here -1 means NUL-terminated, so the whole pair is seen and U+10000 sorts above U+FFFF.
    EXPECT_GT(u_strncmpCodePointOrder(P(u"x\U00010000"), P(u"x\uffff"), -1), 0);
    EXPECT_EQ(u_strncmpCodePointOrder(P(u"ab"), P(u"ac"), 0), 0);
    EXPECT_EQ(u_strncmpCodePointOrder(P(u"abX"), P(u"abY"), 2), 0);
    // With one unit of the pair inside the count the lead is unpaired.
    EXPECT_LT(u_strncmpCodePointOrder(P(u"x\U00010000"), P(u"x\uffff"), 2), 0);
    EXPECT_GT(u_memcmpCodePointOrder(P(u"x\U00010000"), P(u"x\uffff"), 3), 0);
    EXPECT_LT(u_memcmpCodePointOrder(P(u"x\U00010000"), P(u"x\uffff"), 2), 0);
    EXPECT_GT(u_memcmpCodePointOrder(P(u"x\U00010000"), P(u"x\uffff"), -1), 0);
}

// A minimal iterator over a UChar array, enough for u_strCompareIter.
struct ArrayIter {
    static int32_t getIndex(UCharIterator *it, UCharIteratorOrigin origin) {
        return origin == UITER_LIMIT ? it->limit : it->index;
    }
    // Adds delta to the chosen base and clamps the result to the range from start to limit, so
    // moving by 5 from index 1 in a three-unit text ends at 3. Delta 0 from UITER_START rewinds.
    static int32_t move(UCharIterator *it, int32_t delta, UCharIteratorOrigin origin) {
        int32_t base = origin == UITER_START   ? it->start
                       : origin == UITER_LIMIT ? it->limit
                                               : it->index;
        it->index = std::max(it->start, std::min(it->limit, base + delta));
        return it->index;
    }
    static UBool hasNext(UCharIterator *it) { return it->index < it->limit; }
    static UBool hasPrevious(UCharIterator *it) { return it->index > it->start; }
    static UChar32 current(UCharIterator *it) {
        return it->index < it->limit ? (static_cast<const UChar *>(it->context))[it->index] : -1;
    }
    // Returns the unit at index and steps past it; at the limit it gives -1 and stays. These are
    // code units, so a pair takes two calls.
    static UChar32 next(UCharIterator *it) {
        return it->index < it->limit ? (static_cast<const UChar *>(it->context))[it->index++] : -1;
    }
    // Steps back before reading, so it returns the unit that next returned last.
    static UChar32 previous(UCharIterator *it) {
        return it->index > it->start ? (static_cast<const UChar *>(it->context))[--it->index] : -1;
    }
    // Builds an iterator over the units before the first NUL. It stores just the pointer, so the
    // text must outlive it, as string literals do. The empty braces zero the other fields, which
    // puts start and index at 0.
    static UCharIterator over(const char16_t *s) {
        UCharIterator it = {};
        it.context = s;
        it.length = it.limit = (int32_t)U16(s).size();
        it.getIndex = getIndex;
        it.move = move;
        it.hasNext = hasNext;
        it.hasPrevious = hasPrevious;
        it.current = current;
        it.next = next;
        it.previous = previous;
        return it;
    }
};

TEST(StringCompare, IteratorsAgreeWithTheArrayForms) {
    for (const CompareCase &c : kCompare) {
        // ArrayIter::over measures its text by the NUL and so cannot express rows with explicit
        // lengths.
        if (c.la >= 0 || c.lb >= 0) continue;
        UCharIterator a = ArrayIter::over(c.a), b = ArrayIter::over(c.b);
        a.next(&a);  // the comparison starts from the beginning whatever the position
        EXPECT_EQ(sign(u_strCompareIter(&a, &b, false)), c.unitOrder) << c.why;
        EXPECT_EQ(sign(u_strCompareIter(&a, &b, true)), c.codePointOrder) << c.why;
    }
    UCharIterator ab = ArrayIter::over(u"ab"), abc = ArrayIter::over(u"abc");
    EXPECT_LT(u_strCompareIter(&ab, &abc, true), 0);  // the one that ends first sorts first
    // One object on both sides shares a single position, and the result must still be equal.
    EXPECT_EQ(u_strCompareIter(&ab, &ab, true), 0);
    EXPECT_EQ(u_strCompareIter(&ab, nullptr, true), 0);
    UCharIterator t1 = ArrayIter::over(u"x\U00010000"), t2 = ArrayIter::over(u"x\xdc00");
    EXPECT_GT(u_strCompareIter(&t1, &t2, true), 0);  // trail of a pair vs lone trail
}

// ---- Invariant characters ----

TEST(StringInvariant, TheInvariantSet) {
    // These are the 14 ASCII characters outside the invariant set. The 128 ASCII codes less these
    // 14 give the 114 counted at the end; NUL is not listed and so counts as invariant.
    const std::string variant = "\n!#$@[\\]^`{|}~";
    int count = 0;
    for (int c = 0; c < 256; ++c) {
        char s[2] = {(char)c, 0};
        bool expected = c < 0x80 && variant.find((char)c) == std::string::npos;
        UChar u = (UChar)c;
        EXPECT_EQ(uprv_isInvariantString(s, 1) != 0, expected) << c;
        EXPECT_EQ(uprv_isInvariantUString(&u, 1) != 0, expected) << c;
        // Preset to x so that the 0 expected for a variant character is known to have been
        // written.
        char out = 'x';
        u_UCharsToChars(&u, &out, 1);
        EXPECT_EQ(out, expected ? (char)c : 0) << c;
        count += expected;
    }
    EXPECT_EQ(count, 114);
    EXPECT_FALSE(uprv_isInvariantString("ab\ncd", -1));
    EXPECT_TRUE(uprv_isInvariantString("ab\0~", 3));   // the NUL counts as invariant
    EXPECT_TRUE(uprv_isInvariantString("ab\0~", -1));  // and ends a -1 string
    UChar wide[] = {u'a', 0x100};
    EXPECT_FALSE(uprv_isInvariantUString(wide, 2));
    UChar out[3];
    u_charsToUChars("a\xe9~", out, 3);
    EXPECT_EQ(out[1], 0xe9);  // zero-extended, no check
}

// ---- Growing buffers ----

TEST(StringGrowBuffer, FromStaticToHeapAndOnFailure) {
    UChar fixed[4] = {1, 2, 3, 4};
    UChar *buffer = fixed;
    int32_t capacity = 4;
    // The last two arguments are the new capacity and the number of units to carry over: 10 and 3,
    // so buffer[2] must still hold 3.
    ASSERT_TRUE(u_growBufferFromStatic(fixed, &buffer, &capacity, 10, 3));
    EXPECT_NE(buffer, fixed);
    EXPECT_EQ(capacity, 10);
    EXPECT_EQ(buffer[2], 3);
    // A heap buffer can be replaced as well. The new one has room for 2 units although 10 are to
    // be kept, so just the first two survive.
    ASSERT_TRUE(u_growBufferFromStatic(fixed, &buffer, &capacity, 2, 10));  // copy is clamped
    EXPECT_EQ(buffer[1], 2);
    EXPECT_FALSE(u_growBufferFromStatic(fixed, &buffer, &capacity, -1, 2));  // frees the heap one
    // Pointer and capacity are cleared together, which leaves this test nothing to free.
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(capacity, 0);
}

// ---- Default codepage ----

// The default converter is taken and given back one at a time; the copy
// functions convert through it (set to ISO-8859-1 here so that the bytes are
// known whatever the platform's code page).
TEST(StringDefaultCodepage, CopiesConvertThroughTheDefaultConverter) {
    ucnv_flushCache();  // closes a cached default converter
    ucnv_setDefaultName("ISO-8859-1");
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = u_getDefaultConverter(&status);
    ASSERT_NE(cnv, nullptr);
    EXPECT_STREQ(ucnv_getName(cnv, &status), "ISO-8859-1");
    u_releaseDefaultConverter(cnv);
    EXPECT_EQ(u_getDefaultConverter(&status), cnv);  // the cached one comes back
    u_releaseDefaultConverter(cnv);
    UConverter *other = ucnv_open("UTF-8", &status);
    u_releaseDefaultConverter(other);  // the slot is taken: closed

    UChar u[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(u_uastrcpy(u, "ab\xE9"), u);
    EXPECT_EQ(u_strcmp(u, P(u"ab\u00E9")), 0);
    // Refilled with ones so that the unit after a copy without a NUL shows whether it was touched.
    u_memset(u, 1, 8);
    u_uastrncpy(u, "abc", 2);  // n units, no room for a NUL
    EXPECT_EQ(u[0], 'a');
    EXPECT_EQ(u[1], 'b');
    EXPECT_EQ(u[2], 1);
    // Here n exceeds the text, so a NUL follows xy; the comparison below relies on it.
    u_uastrncpy(u, "xy", 5);
    EXPECT_EQ(u_strcmp(u, P(u"xy")), 0);

    char c[8];
    memset(c, 1, sizeof(c));
    EXPECT_EQ(u_austrcpy(c, P(u"ab\u00E9\u0100")), c);
    EXPECT_STREQ(c, "ab\xE9\x1A");  // U+0100 is substituted
    memset(c, 1, sizeof(c));
    u_austrncpy(c, P(u"abc"), 2);
    EXPECT_EQ(c[0], 'a');
    EXPECT_EQ(c[1], 'b');
    EXPECT_EQ(c[2], 1);
    u_austrncpy(c, P(u"abc"), 0);  // no room: nothing written
    EXPECT_EQ(c[0], 'a');
    // Resets the name first and then drops cached converters, so that a later test does not meet
    // the ISO-8859-1 one.
    ucnv_setDefaultName(nullptr);
    ucnv_flushCache();
}

}  // namespace
