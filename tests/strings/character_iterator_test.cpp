// Character iterator classes: every kind is driven through one table of texts
// and ranges, and each walk is compared with the code units and code points
// the text holds inside its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zyl/character_iterator.h"
#include "zyl/utf16.h"

using namespace zyl_4_1;

namespace {

// DONE has the same value as the real code unit U+FFFF, which one table row holds. A returned
// kDone therefore proves nothing by itself, so the walks below ask hasNext() or hasPrevious()
// instead of comparing with it.
constexpr UChar32 kDone = CharacterIterator::DONE;

struct TextCase {
    std::u16string text;
    // Half-open code unit offsets into text: 1 to 3 in a, lead, trail, b selects just the pair.
    int32_t begin, end;
    // boundsOf() adds up the lengths of these values, so they must cover the range exactly and the
    // last bound must come out as end.
    std::vector<UChar32> codePoints;  // of the range: pairs join only inside it
    const char *why;
};

const TextCase kTexts[] = {
    {u"a\U00010000b", 0, 4, {0x61, 0x10000, 0x62}, "a pair in the middle"},
    {u"a\U00010000b", 2, 4, {0xdc00, 0x62}, "range starts on the trail: no lead to join"},
    {u"a\U00010000b", 0, 2, {0x61, 0xd800}, "range ends after the lead: no trail to join"},
    {u"a\U00010000b", 1, 3, {0x10000}, "range is exactly the pair"},
    {u"\xdc00\xd800", 0, 2, {0xdc00, 0xd800}, "trail then lead is no pair"},
    {u"\U0010FFFF\U00010000", 0, 4, {0x10ffff, 0x10000}, "two adjacent pairs"},
    {u"\xffffx", 0, 2, {0xffff, 0x78}, "a real U+FFFF looks like DONE"},
    {u"", 0, 0, {}, "empty text"},
    {u"abc", 1, 1, {}, "empty range inside a text"},
};

struct Kind {
    const char *name;
    // Takes text, begin and end, and returns a new iterator positioned at begin. The caller owns
    // it.
    std::function<CharacterIterator *(const std::u16string &, int32_t, int32_t)> make;
};

const Kind kKinds[] = {
    {"UCharCharacterIterator",
     [](const std::u16string &s, int32_t b, int32_t e) -> CharacterIterator * {
         // The text belongs to a kTexts entry, which lives as long as the program, so this pointer
         // stays valid for the whole check.
         return new UCharCharacterIterator(s.data(), (int32_t)s.size(), b, e, b);
     }},
    {"StringCharacterIterator",
     [](const std::u16string &s, int32_t b, int32_t e) -> CharacterIterator * {
         // str is destroyed when the lambda returns, before the walks begin, so they can succeed
         // only if the iterator holds a text of its own.
         UnicodeString str(s.data(), (int32_t)s.size());
         return new StringCharacterIterator(str, b, e, b);
     }},
    {"clone of a StringCharacterIterator",
     [](const std::u16string &s, int32_t b, int32_t e) -> CharacterIterator * {
         // The string argument is a temporary that ends with this statement, and original ends at
         // the return. The clone is first used after both are gone.
         StringCharacterIterator original(UnicodeString(s.data(), (int32_t)s.size()), b, e, b);
         return original.clone();  // must not depend on the original
     }},
};

// Code point boundaries of the range: bounds[i] starts codePoints[i].
std::vector<int32_t> boundsOf(const TextCase &t) {
    // n code points give n + 1 bounds, the last one being the end of the range. The range 0 to 4
    // over a, pair, b yields 0, 1, 3, 4; an empty range yields begin alone.
    std::vector<int32_t> b{t.begin};
    for (UChar32 c : t.codePoints) {
        // U16_LENGTH is 2 for a supplementary code point and 1 otherwise, lone surrogates
        // included. The range that starts on the trail therefore gets 2, 3, 4.
        b.push_back(b.back() + (int32_t)U16_LENGTH(c));
    }
    return b;
}

// Runs check on a fresh iterator for each pairing of a kind with a text, so a position left by one
// run cannot affect the next. The function has to return void because ASSERT_NE leaves it with a
// plain return; a null iterator thus ends the remaining pairings too.
template <typename F>
void forEachIterator(F check) {
    for (const Kind &kind : kKinds) {
        for (const TextCase &t : kTexts) {
            SCOPED_TRACE(std::string(kind.name) + ": " + t.why);
            std::unique_ptr<CharacterIterator> it(kind.make(t.text, t.begin, t.end));
            ASSERT_NE(it, nullptr);
            // Widens the code units to UChar32 without joining pairs, so they compare directly
            // with what the unit calls return: a, pair, b becomes 61, d800, dc00, 62.
            std::vector<UChar32> units(t.text.begin() + t.begin, t.text.begin() + t.end);
            check(*it, t, units, boundsOf(t));
        }
    }
}

TEST(CharacterIteratorTest, UnitWalksForwardAndBackward) {
    forEachIterator([](CharacterIterator &it, const TextCase &t, const std::vector<UChar32> &units,
                       const std::vector<int32_t> &) {
        EXPECT_EQ(it.startIndex(), t.begin);
        EXPECT_EQ(it.endIndex(), t.end);
        EXPECT_EQ(it.getLength(), (int32_t)t.text.size());

        std::vector<UChar32> got;
        // hasNext() is asked after the read but before the push. On a real U+FFFF the index is
        // still inside the range and the unit is kept; once next() has reached the end, its DONE
        // is dropped.
        for (UChar32 c = it.first(); it.hasNext(); c = it.next()) {
            got.push_back(c);
        }
        EXPECT_EQ(got, units) << "first/next";
        EXPECT_EQ(it.getIndex(), t.end);
        // Stepping at the end is repeatable: it returns DONE and leaves the index where it is.
        EXPECT_EQ(it.next(), kDone);
        EXPECT_EQ(it.getIndex(), t.end);

        got.clear();
        it.setToStart();
        // nextPostInc() reads and then advances, so hasNext() must be asked before the read here,
        // the reverse of the loop above.
        while (it.hasNext()) {
            got.push_back(it.nextPostInc());
        }
        EXPECT_EQ(got, units) << "nextPostInc";
        EXPECT_EQ(it.nextPostInc(), kDone);

        got.clear();
        UChar32 c = it.last();
        if (t.end > t.begin) {
            // last() has already read the final unit and stands on it, so that unit is stored
            // before the loop. In the range 2 to 4, last() gives 62 at index 3, previous() gives
            // dc00 at 2, and hasPrevious() is then false.
            got.push_back(c);
            while (it.hasPrevious()) {
                got.push_back(it.previous());
            }
            std::reverse(got.begin(), got.end());
        } else {
            EXPECT_EQ(c, kDone);
        }
        EXPECT_EQ(got, units) << "last/previous";
        EXPECT_EQ(it.previous(), kDone);
        EXPECT_EQ(it.getIndex(), t.begin);

        if (t.end > t.begin) {
            // The index ends one past the unit returned. In an empty range there is nothing to
            // step over and it stays at begin.
            EXPECT_EQ(it.firstPostInc(), units.front());
            EXPECT_EQ(it.getIndex(), t.begin + 1);
        } else {
            EXPECT_EQ(it.firstPostInc(), kDone);
            EXPECT_EQ(it.getIndex(), t.begin);
        }
    });
}

TEST(CharacterIteratorTest, CodePointWalksForwardAndBackward) {
    forEachIterator([](CharacterIterator &it, const TextCase &t, const std::vector<UChar32> &,
                       const std::vector<int32_t> &bounds) {
        std::vector<UChar32> got;
        // A pair takes one step here: in the range 1 to 3, first32() returns 0x10000 at index 1
        // and next32() lands on 3, the end. In the range 0 to 2 the lead must come back alone,
        // although its trail follows in the text.
        for (UChar32 c = it.first32(); it.hasNext(); c = it.next32()) {
            got.push_back(c);
        }
        EXPECT_EQ(got, t.codePoints) << "first32/next32";
        EXPECT_EQ(it.next32(), kDone);
        EXPECT_EQ(it.getIndex(), t.end);

        got.clear();
        it.setToStart();
        while (it.hasNext()) {
            got.push_back(it.next32PostInc());
        }
        EXPECT_EQ(got, t.codePoints) << "next32PostInc";
        EXPECT_EQ(it.next32PostInc(), kDone);

        got.clear();
        // Starting from the end position, not from last32(), makes previous32() produce each value
        // itself. In the range 2 to 4 its second step must return dc00 without looking at the lead
        // at index 1.
        it.setToEnd();
        while (it.hasPrevious()) {
            got.push_back(it.previous32());
        }
        std::reverse(got.begin(), got.end());
        EXPECT_EQ(got, t.codePoints) << "previous32";
        EXPECT_EQ(it.previous32(), kDone);

        size_t n = t.codePoints.size();
        // front() and back() are undefined on an empty vector and bounds[1] does not exist then,
        // so empty ranges take the other branch.
        if (n > 0) {
            EXPECT_EQ(it.last32(), t.codePoints.back());
            // last32() stops at the start of the last code point, not on its last unit. For two
            // adjacent pairs the bounds are 0, 2, 4, so the index is 2.
            EXPECT_EQ(it.getIndex(), bounds[n - 1]);
            EXPECT_EQ(it.first32PostInc(), t.codePoints.front());
            EXPECT_EQ(it.getIndex(), bounds[1]);
        } else {
            EXPECT_EQ(it.last32(), kDone);
            EXPECT_EQ(it.getIndex(), t.end);
            EXPECT_EQ(it.first32(), kDone);
            EXPECT_EQ(it.first32PostInc(), kDone);
        }
    });
}

TEST(CharacterIteratorTest, SetIndexAndCurrentAtEveryPosition) {
    forEachIterator([](CharacterIterator &it, const TextCase &t, const std::vector<UChar32> &units,
                       const std::vector<int32_t> &bounds) {
        for (int32_t p = t.begin; p <= t.end; ++p) {
            SCOPED_TRACE("position " + std::to_string(p));
            // The code point containing p, and where it starts.
            size_t i = 0;
            // Finds the last bound that is not past p. With bounds 0, 1, 3, 4 and p = 2, i stops
            // at 1, the pair that starts at index 1. At the end i equals the number of code points
            // and names none, hence the atEnd checks before indexing.
            while (i + 1 < bounds.size() && bounds[i + 1] <= p) {
                ++i;
            }
            bool atEnd = p == t.end;
            UChar32 unit = atEnd ? kDone : units[p - t.begin];
            UChar32 cp = atEnd ? kDone : t.codePoints[i];

            EXPECT_EQ(it.setIndex(p), unit);
            EXPECT_EQ(it.getIndex(), p);
            EXPECT_EQ(it.current(), unit);
            // current32() looks at both halves but leaves the index on the trail, while
            // setIndex32() below moves it to the lead. The two getIndex() checks keep that
            // difference.
            EXPECT_EQ(it.current32(), cp) << "from the middle of a pair too";
            EXPECT_EQ(it.getIndex(), p);

            EXPECT_EQ(it.setIndex32(p), cp);
            EXPECT_EQ(it.getIndex(), atEnd ? p : bounds[i]) << "moved back onto the lead";
        }
        // Positions outside the range are pinned.
        EXPECT_EQ(it.setIndex(t.begin - 5), t.end > t.begin ? units.front() : kDone);
        EXPECT_EQ(it.getIndex(), t.begin);
        // Pinning goes to the end position, not to the last unit, so the value read there is DONE.
        EXPECT_EQ(it.setIndex(t.end + 5), kDone);
        EXPECT_EQ(it.getIndex(), t.end);
        EXPECT_EQ(it.current(), kDone);
        EXPECT_EQ(it.setIndex32(-1), t.codePoints.empty() ? kDone : t.codePoints.front());
        EXPECT_EQ(it.getIndex(), t.begin);
    });
}

TEST(CharacterIteratorTest, MoveFromEachOriginIsPinned) {
    forEachIterator([](CharacterIterator &it, const TextCase &t, const std::vector<UChar32> &,
                       const std::vector<int32_t> &) {
        // Computes the expected position by clamping to begin and end, both inclusive, because the
        // end is a valid position.
        auto pin = [&](int64_t p) {
            return (int32_t)std::min<int64_t>(std::max<int64_t>(p, t.begin), t.end);
        };
        // For a, pair, b this is index 2, the trail. move() counts code units, so starting inside
        // a pair is allowed.
        int32_t middle = (t.begin + t.end) / 2;
        // The longest range has four units, so 6 overshoots the end from the start of each range,
        // and -3 undershoots the start in the same way.
        for (int32_t delta = -3; delta <= 6; ++delta) {
            SCOPED_TRACE("delta " + std::to_string(delta));
            EXPECT_EQ(it.move(delta, CharacterIterator::kStart), pin(t.begin + delta));
            EXPECT_EQ(it.move(delta, CharacterIterator::kEnd), pin(t.end + delta));
            // The two moves above have changed the index, and kCurrent counts from it, so it is
            // set again on each round.
            it.setIndex(middle);
            EXPECT_EQ(it.move(delta, CharacterIterator::kCurrent), pin(middle + delta));
            EXPECT_EQ(it.getIndex(), pin(middle + delta));
        }
        // Huge deltas pin instead of wrapping around.
        it.setIndex(middle);
        EXPECT_EQ(it.move(INT32_MAX, CharacterIterator::kCurrent), t.end);
        EXPECT_EQ(it.move(INT32_MIN, CharacterIterator::kEnd), t.begin);
        // INT32_MIN has no positive counterpart in 32 bits, so the number of backward steps cannot
        // be had by plain negation.
        EXPECT_EQ(it.move32(INT32_MIN, CharacterIterator::kEnd), t.begin);
        EXPECT_EQ(it.move32(INT32_MAX, CharacterIterator::kStart), t.end);
        EXPECT_EQ(it.setToStart(), t.begin);
        EXPECT_EQ(it.setToEnd(), t.end);
    });
}

TEST(CharacterIteratorTest, Move32StepsByCodePoints) {
    forEachIterator([](CharacterIterator &it, const TextCase &t, const std::vector<UChar32> &,
                       const std::vector<int32_t> &bounds) {
        int32_t n = (int32_t)t.codePoints.size();
        for (int32_t k = 0; k <= n + 1; ++k) {
            SCOPED_TRACE("k " + std::to_string(k));
            // k runs to n + 1 to try one step too many. With bounds 0, 1, 3, 4, two steps from the
            // start reach 3 and two steps back from the end reach 1; four steps stay at 4 and 0.
            EXPECT_EQ(it.move32(k, CharacterIterator::kStart), bounds[std::min(k, n)]);
            EXPECT_EQ(it.move32(-k, CharacterIterator::kEnd), bounds[n - std::min(k, n)]);
            // Starts only on code point boundaries, since the expected values are looked up by
            // bound number.
            for (int32_t i = 0; i <= n; ++i) {
                it.setIndex(bounds[i]);
                EXPECT_EQ(it.move32(k, CharacterIterator::kCurrent), bounds[std::min(i + k, n)]);
                it.setIndex(bounds[i]);
                EXPECT_EQ(it.move32(-k, CharacterIterator::kCurrent), bounds[std::max(i - k, 0)]);
            }
        }
        // Backward from start and forward from end are no steps at all.
        EXPECT_EQ(it.move32(-2, CharacterIterator::kStart), t.begin);
        EXPECT_EQ(it.move32(2, CharacterIterator::kEnd), t.end);
    });
}

TEST(CharacterIteratorTest, SurrogatePairExample) {
    const UChar text[] = {0x61, 0xd800, 0xdc00, 0x62, 0};
    UCharCharacterIterator it(text, 4);
    EXPECT_EQ(it.next32PostInc(), 0x61);
    EXPECT_EQ(it.next32PostInc(), 0x10000);
    EXPECT_EQ(it.next32PostInc(), 0x62);
    EXPECT_EQ(it.next32PostInc(), kDone);
    EXPECT_EQ(it.setIndex32(2), 0x10000);
    EXPECT_EQ(it.getIndex(), 1);
    // The last code point, b, is a single unit, so one step back from 4 is 3.
    EXPECT_EQ(it.move32(-1, CharacterIterator::kEnd), 3);
    it.setIndex(2);
    EXPECT_EQ(it.current32(), 0x10000);
}

TEST(CharacterIteratorTest, ConstructorsPinTheRange) {
    const UChar text[] = u"0123456789";
    struct Row {
        int32_t length, begin, end, pos;
        int32_t wantLength, wantBegin, wantEnd, wantPos;
        const char *why;
    } rows[] = {
        {10, 3, 20, 25, 10, 3, 10, 10, "end pinned to length, position to end"},
        {10, -4, 5, -1, 10, 0, 5, 0, "negative begin and position"},
        {10, 7, 2, 4, 10, 7, 7, 7, "end before begin is raised to begin"},
        {-1, 2, 4, 3, 10, 2, 4, 3, "-1 measures the NUL-terminated text"},
        {0, 2, 4, 3, 0, 0, 0, 0, "empty text"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // The wanted values follow from clamping in order: begin to the length, end to begin and
        // length, position to begin and end. In the row 7, 2, 4 the end rises to 7 first and then
        // pulls the position up to 7.
        UCharCharacterIterator it(text, r.length, r.begin, r.end, r.pos);
        EXPECT_EQ(it.getLength(), r.wantLength);
        EXPECT_EQ(it.startIndex(), r.wantBegin);
        EXPECT_EQ(it.endIndex(), r.wantEnd);
        EXPECT_EQ(it.getIndex(), r.wantPos);
    }

    // With three arguments the last one is the position, and the range is the whole text.
    UCharCharacterIterator measured(text, -1, 4);
    EXPECT_EQ(measured.getLength(), 10);
    EXPECT_EQ(measured.getIndex(), 4);
    UCharCharacterIterator pinned(text, 10, 99);
    EXPECT_EQ(pinned.getIndex(), 10);
    UCharCharacterIterator null(nullptr, 5);
    EXPECT_EQ(null.getLength(), 0);
    EXPECT_EQ(null.first(), kDone);

    // setText does not measure: -1 gives an empty text.
    measured.setText(text, -1);
    EXPECT_EQ(measured.getLength(), 0);
    EXPECT_FALSE(measured.hasNext());
    // The index was 4 after construction; setting a text puts it back to 0 and makes the range the
    // whole new text.
    measured.setText(text, 3);
    EXPECT_EQ(measured.endIndex(), 3);
    EXPECT_EQ(measured.getIndex(), 0);
}

TEST(CharacterIteratorTest, EqualityHashAndClone) {
    const UChar text[] = u"abc";
    const UChar sameText[] = u"abc";
    // a and b share one array, while other points to a second array with equal contents. This
    // class compares the address, not the characters.
    UCharCharacterIterator a(text, 3, 1), b(text, 3, 1), other(sameText, 3, 1);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_TRUE(a != other) << "equal texts at different addresses";
    b.next();
    EXPECT_TRUE(a != b) << "different positions";
    // Unequal objects may share a hash in general. This check relies on the position being part of
    // the hash, so a new hash formula has to keep these two values apart.
    EXPECT_NE(a.hashCode(), b.hashCode());
    EXPECT_TRUE(a != UCharCharacterIterator(text, 3, 0, 2, 1)) << "different range";

    std::unique_ptr<CharacterIterator> copy(a.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*copy == a);
    EXPECT_EQ(copy->getDynamicClassID(), UCharCharacterIterator::getStaticClassID());
    copy->next();
    EXPECT_EQ(a.getIndex(), 1) << "the clone moves on its own";

    UnicodeString s1(u"abc"), s2(u"abc");
    StringCharacterIterator sa(s1, 2), sb(s2, 2);
    EXPECT_TRUE(sa == sb) << "equal contents of distinct strings";
    EXPECT_EQ(sa.hashCode(), sb.hashCode());
    EXPECT_TRUE(sa != StringCharacterIterator(UnicodeString(u"abd"), 2));
    EXPECT_TRUE(sa != StringCharacterIterator(s1, 1));
    // Text, range and position match those of sa, which leaves the class as the only difference.
    // It is asked from both sides because inequality has to be symmetric.
    UCharCharacterIterator overBuffer(s1.getBuffer(), 3, 2);
    EXPECT_TRUE(sa != overBuffer) << "different classes";
    EXPECT_TRUE(overBuffer != sa);
    EXPECT_EQ(sa.getDynamicClassID(), StringCharacterIterator::getStaticClassID());
    EXPECT_NE(StringCharacterIterator::getStaticClassID(),
              UCharCharacterIterator::getStaticClassID());

    std::unique_ptr<CharacterIterator> sclone(sa.clone());
    ASSERT_NE(sclone, nullptr);
    EXPECT_TRUE(*sclone == sa);
}

TEST(CharacterIteratorTest, GetTextReturnsTheWholeText) {
    const UChar text[] = u"hello";
    UCharCharacterIterator it(text, 5, 1, 3, 2);
    // The old contents show that getText() replaces the string and does not append to it.
    UnicodeString out(u"junk");
    it.getText(out);
    EXPECT_TRUE(out == UnicodeString(u"hello")) << "the range does not matter";

    UnicodeString str(u"world");
    StringCharacterIterator sit(str, 1, 4, 1);
    // Changes the caller's string after the iterator was built, so a shared buffer would show up
    // as a capital W.
    str.setCharAt(0, u'W');
    sit.getText(out);
    EXPECT_TRUE(out == UnicodeString(u"world")) << "an owned copy, not the caller's string";
    EXPECT_EQ(sit.current(), u'o');
}

TEST(CharacterIteratorTest, StringIteratorOwnsItsText) {
    std::unique_ptr<StringCharacterIterator> it;
    {
        UnicodeString longText(u"a long text that lives on the heap \U0001F600");
        it.reset(new StringCharacterIterator(longText));
    }
    // The text before the emoji has 35 units, so index 35 is the lead of its pair.
    EXPECT_EQ(it->setIndex32(35), 0x1F600) << "the source string is gone";

    StringCharacterIterator assigned(UnicodeString(u"x"));
    {
        StringCharacterIterator source(UnicodeString(u"yz"), 1);
        // Assignment carries over the position as well as the text: source stands at 1, and
        // assigned still reads z there after source is gone.
        assigned = source;
    }
    EXPECT_EQ(assigned.current(), u'z');
    EXPECT_EQ(assigned.getLength(), 2);
    // Copied before setText() below, so the final inequality shows that the copy keeps its own
    // text.
    StringCharacterIterator copied(assigned);
    EXPECT_TRUE(copied == assigned);

    assigned.setText(UnicodeString(u"pqr"));
    EXPECT_EQ(assigned.getIndex(), 0);
    EXPECT_EQ(assigned.endIndex(), 3);
    EXPECT_EQ(assigned.last(), u'r');
    EXPECT_TRUE(copied != assigned);
}

}  // namespace
