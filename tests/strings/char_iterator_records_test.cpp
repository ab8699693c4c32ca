// UCharIterator providers: every provider is driven through one table of texts
// and its walks, moves and saved states are compared with the UTF-16 units and
// code points of the text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zyl/char_iterator.h"
#include "zyl/character_iterator.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

using namespace zyl_4_1;

namespace {

// Holds the answers of UCharIterator providers against the plain text they were set up on.
// forEachSubject pairs a provider with a text and gives the check a factory, so a test can take a
// fresh iterator whenever earlier calls would have influenced the next one. Indexes count UTF-16
// units even where the provider reads bytes, and -1 marks the end, which keeps U+FFFF usable as a
// character. The later tests set up iterators by hand for what the table cannot show: a restricted
// range, the encoding of UTF-8 states, ill-formed bytes, refused set-ups and comparison across
// providers.
struct TextCase {
    std::u16string text;
    // An unpaired surrogate is listed as a code point of its own.
    std::vector<UChar32> codePoints;
    bool wellFormed;  // has a UTF-8 form
    const char *why;
};

// In the last row the trail comes before the lead, so the two do not join and the text has three
// code points.
const TextCase kTexts[] = {
    {u"a\U0001F600b", {0x61, 0x1F600, 0x62}, true, "a 4-byte sequence in the middle"},
    {u"\u00e9\u20ac\U00010000\U0010FFFF",
     {0xe9, 0x20ac, 0x10000, 0x10ffff},
     true,
     "2-, 3- and 4-byte sequences, ending on a pair"},
    {u"\U00010000", {0x10000}, true, "only a pair"},
    {u"\uffffa", {0xffff, 0x61}, true, "U+FFFF is a character, not the end"},
    {u"x", {0x78}, true, "one unit: the UTF-8 length is known at once"},
    {u"", {}, true, "empty text"},
    {u"\xdc00\xd800z", {0xdc00, 0xd800, 0x7a}, false, "unpaired surrogates"},
};

// Encodes by hand, so the expected bytes do not depend on the library under test. The input has to
// be well-formed: an unpaired surrogate would fall into the 3-byte branch and give bytes that are
// not valid UTF-8.
std::string toUTF8(const std::u16string &s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // The bound is tested before s[i + 1] is read, which matters for a lead at the very end.
        if (U16_IS_LEAD(c) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) {
            // The ++i consumes the trail, so the loop does not encode it a second time. D83D DE00
            // becomes 1F600.
            c = U16_GET_SUPPLEMENTARY(c, s[++i]);
        }
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            // For example, E9 gives C3 A9.
            out += (char)(0xc0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            // For example, 20AC gives E2 82 AC.
            out += (char)(0xe0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3f));
            out += (char)(0x80 | (c & 0x3f));
        } else {
            // For example, 1F600 gives F0 9F 98 80.
            out += (char)(0xf0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3f));
            out += (char)(0x80 | ((c >> 6) & 0x3f));
            out += (char)(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// One provider set up over a text, with the storage it reads.
struct Subject {
    // Points into the members below, so a Subject must stay where it is once set up: a short
    // string keeps its characters inside the object, and moving it would leave the iterator with a
    // stale pointer.
    UCharIterator iter;
    std::u16string units;
    std::string bytes;
    std::unique_ptr<UnicodeString> string;
    std::unique_ptr<CharacterIterator> charIter;
};

struct Provider {
    const char *name;
    // Set for the UTF-8 providers; forEachSubject then skips texts with unpaired surrogates, which
    // UTF-8 cannot express.
    bool needsWellFormed;
    // Expects a fresh Subject whose units are already filled in, fills whatever other storage the
    // provider needs, and sets up iter last.
    std::function<void(Subject &)> setUp;
};

const Provider kProviders[] = {
    {"uiter_setString", false,
     [](Subject &s) { uiter_setString(&s.iter, s.units.data(), (int32_t)s.units.size()); }},
    {"uiter_setString NUL-terminated", false,
     [](Subject &s) { uiter_setString(&s.iter, s.units.c_str(), -1); }},
    {"uiter_setUTF16BE", false,
     [](Subject &s) {
         for (char16_t u : s.units) {
             // High byte first, as big-endian order demands.
             s.bytes += (char)(u >> 8);
             s.bytes += (char)(u & 0xff);
         }
         // The length is given in bytes, twice the number of units.
         uiter_setUTF16BE(&s.iter, s.bytes.data(), (int32_t)s.bytes.size());
     }},
    {"uiter_setUTF16BE unaligned, NUL-terminated", false,
     [](Subject &s) {
         s.bytes = "?";  // the text starts at an odd address
         for (char16_t u : s.units) {
             s.bytes += (char)(u >> 8);
             s.bytes += (char)(u & 0xff);
         }
         // The terminator is a whole 16-bit unit, so two zero bytes are needed; the string's own
         // NUL would supply only one.
         s.bytes += std::string(2, '\0');
         // The pointer is taken after the last append, since appending can move the characters to
         // new storage.
         uiter_setUTF16BE(&s.iter, s.bytes.data() + 1, -1);
     }},
    {"uiter_setUTF8", true,
     [](Subject &s) {
         s.bytes = toUTF8(s.units);
         uiter_setUTF8(&s.iter, s.bytes.data(), (int32_t)s.bytes.size());
     }},
    {"uiter_setUTF8 NUL-terminated", true,
     [](Subject &s) {
         s.bytes = toUTF8(s.units);
         uiter_setUTF8(&s.iter, s.bytes.c_str(), -1);
     }},
    {"uiter_setReplaceable", false,
     [](Subject &s) {
         s.string.reset(new UnicodeString(s.units.data(), (int32_t)s.units.size()));
         uiter_setReplaceable(&s.iter, s.string.get());
     }},
    {"uiter_setCharacterIterator", false,
     [](Subject &s) {
         s.charIter.reset(new UCharCharacterIterator(s.units.data(), (int32_t)s.units.size()));
         uiter_setCharacterIterator(&s.iter, s.charIter.get());
     }},
};

template <typename F>
void forEachSubject(F check) {
    // Runs the check once for each provider with each text that the provider can represent.
    for (const Provider &p : kProviders) {
        for (const TextCase &t : kTexts) {
            if (p.needsWellFormed && !t.wellFormed) {
                continue;
            }
            // Adds provider and text to any failure reported inside the check, which would
            // otherwise not tell which pair it came from.
            SCOPED_TRACE(std::string(p.name) + ": " + t.why);
            auto make = [&]() {
                // Allocated on the heap so that returning it moves only the pointer and not the
                // strings that iter refers to.
                std::unique_ptr<Subject> s(new Subject);
                s->units = t.text;
                p.setUp(*s);
                return s;
            };
            // Widened to UChar32 so that the units compare directly with what the iterator
            // returns, where -1 is distinct from 0xFFFF.
            std::vector<UChar32> units(t.text.begin(), t.text.end());
            check(make, t, units);
        }
    }
}

// Gives the test lambdas a type name for the factory they receive.
typedef std::function<std::unique_ptr<Subject>()> Maker;

// Collects from the current position onward and leaves the iterator at the end. The loop stops on
// a negative value, so U+FFFF does not cut it short.
std::vector<UChar32> unitsFrom(UCharIterator *it) {
    std::vector<UChar32> got;
    for (UChar32 c; (c = it->next(it)) >= 0;) {
        got.push_back(c);
    }
    return got;
}

// The code point containing unit index k (pairs join from either half), -1 at the end.
UChar32 codePointAt(const std::u16string &s, int32_t k) {
    // U16_GET reads s[k] without checking it, so the end has to be caught first.
    if (k >= (int32_t)s.size()) {
        return -1;
    }
    UChar32 c;
    U16_GET(s.data(), 0, k, (int32_t)s.size(), c);
    return c;
}

TEST(CharIteratorRecordsTest, UnitsForwardAndBackward) {
    forEachSubject([](const Maker &make, const TextCase &, const std::vector<UChar32> &units) {
        auto s = make();
        UCharIterator *it = &s->iter;
        int32_t len = (int32_t)units.size();
        EXPECT_EQ(it->getIndex(it, UITER_START), 0);
        EXPECT_EQ(it->hasPrevious(it), false);
        EXPECT_EQ(it->hasNext(it), len > 0);
        // This walk takes the iterator to its end, and the checks that follow rely on it being
        // there.
        EXPECT_EQ(unitsFrom(it), units);
        EXPECT_FALSE(it->hasNext(it));
        EXPECT_EQ(it->current(it), -1);
        EXPECT_EQ(it->next(it), -1);
        EXPECT_EQ(it->getIndex(it, UITER_CURRENT), len);
        EXPECT_EQ(it->getIndex(it, UITER_LENGTH), len);
        // After a full walk the limit has to be a real index, not a negative marker for "unknown".
        EXPECT_EQ(it->getIndex(it, UITER_LIMIT) >= 0, true);

        // A second subject, so that a provider that counts its length lazily starts the backward
        // walk without having seen the text from the front.
        auto back = make();
        it = &back->iter;
        it->move(it, 0, UITER_LIMIT);
        std::vector<UChar32> got;
        for (UChar32 c; (c = it->previous(it)) >= 0;) {
            // Units arrive last to first; inserting at the front restores text order.
            got.insert(got.begin(), c);
        }
        EXPECT_EQ(got, units) << "previous from the limit";
        EXPECT_FALSE(it->hasPrevious(it));
        EXPECT_EQ(it->getIndex(it, UITER_CURRENT), 0);
        // The length has to come out right although this iterator has only been walked backward.
        EXPECT_EQ(it->getIndex(it, UITER_LENGTH), len);

        EXPECT_EQ(it->getIndex(it, (UCharIteratorOrigin)7), -1);
        EXPECT_EQ(it->move(it, 1, (UCharIteratorOrigin)-1), -1);
        EXPECT_EQ(it->getIndex(it, UITER_CURRENT), 0) << "a bad origin changes nothing";
    });
}

TEST(CharIteratorRecordsTest, CodePointsForwardAndBackward) {
    forEachSubject([](const Maker &make, const TextCase &t, const std::vector<UChar32> &) {
        auto s = make();
        UCharIterator *it = &s->iter;
        std::vector<UChar32> got;
        for (UChar32 c; (c = uiter_next32(it)) >= 0;) {
            got.push_back(c);
        }
        EXPECT_EQ(got, t.codePoints) << "uiter_next32";
        got.clear();
        // Continues on the same iterator from the end where the forward walk left it, so turning
        // around is covered too.
        for (UChar32 c; (c = uiter_previous32(it)) >= 0;) {
            got.insert(got.begin(), c);
        }
        EXPECT_EQ(got, t.codePoints) << "uiter_previous32";
        EXPECT_EQ(uiter_previous32(it), -1);
    });
}

TEST(CharIteratorRecordsTest, MoveToEveryIndexFromEachOrigin) {
    forEachSubject([](const Maker &make, const TextCase &t, const std::vector<UChar32> &units) {
        int32_t len = (int32_t)units.size();
        // The expected rule for a target outside the text: it is clamped to the range 0 to len.
        auto pin = [&](int32_t p) { return p < 0 ? 0 : (p > len ? len : p); };
        // k runs up to and including len, because the position after the last unit is a valid one.
        for (int32_t k = 0; k <= len; ++k) {
            SCOPED_TRACE("index " + std::to_string(k));
            UChar32 unit = k < len ? units[k] : -1;
            std::vector<UChar32> rest(units.begin() + k, units.end());

            auto s = make();
            UCharIterator *it = &s->iter;
            EXPECT_EQ(it->move(it, k, UITER_ZERO), k);
            EXPECT_EQ(it->current(it), unit) << "also between the halves of a pair";
            EXPECT_EQ(it->hasNext(it), k < len);
            EXPECT_EQ(it->hasPrevious(it), k > 0);
            EXPECT_EQ(uiter_current32(it), codePointAt(t.text, k));
            EXPECT_EQ(it->getIndex(it, UITER_CURRENT), k) << "uiter_current32 keeps the index";
            // Comes last for this subject, since it moves the iterator to the end.
            EXPECT_EQ(unitsFrom(it), rest);

            // From the limit of a fresh iterator (the UTF-8 length is unknown,
            // so the result may be "unknown"; the index is counted on demand).
            auto fromEnd = make();
            it = &fromEnd->iter;
            // The delta is zero or negative: in a text of 4 units, reaching index 1 takes a move
            // of -3.
            int32_t r = it->move(it, k - len, UITER_LIMIT);
            EXPECT_TRUE(r == k || r == UITER_UNKNOWN_INDEX) << r;
            EXPECT_EQ(it->current(it), unit);
            EXPECT_EQ(it->getIndex(it, UITER_CURRENT), k);
            EXPECT_EQ(it->getIndex(it, UITER_LENGTH), len);
            // The getIndex call for UITER_LENGTH just above forced the count, so this move may no
            // longer answer "unknown".
            EXPECT_EQ(it->move(it, k - len, UITER_LENGTH), k) << "the length is known now";

            // Relative moves from k, both ways.
            for (int32_t d = -3; d <= 3; ++d) {
                auto rel = make();
                it = &rel->iter;
                it->move(it, k, UITER_START);
                int32_t moved = it->move(it, d, UITER_CURRENT);
                EXPECT_EQ(moved, pin(k + d)) << "delta " << d;
                EXPECT_EQ(it->getIndex(it, UITER_CURRENT), pin(k + d)) << "delta " << d;
                EXPECT_EQ(it->current(it), pin(k + d) < len ? units[pin(k + d)] : -1);
            }
        }
        // Beyond either end pins.
        auto s = make();
        UCharIterator *it = &s->iter;
        // The four moves run in sequence on one iterator and end at len, 0, len and 0, so in a
        // non-empty text each one really has to travel.
        EXPECT_EQ(it->move(it, len + 5, UITER_ZERO), len);
        EXPECT_EQ(it->move(it, -5, UITER_START), 0);
        EXPECT_EQ(it->move(it, INT32_MAX, UITER_CURRENT), len);
        EXPECT_EQ(it->move(it, INT32_MIN, UITER_CURRENT), 0);
    });
}

TEST(CharIteratorRecordsTest, StateRoundTripsAtEveryIndex) {
    forEachSubject([](const Maker &make, const TextCase &, const std::vector<UChar32> &units) {
        int32_t len = (int32_t)units.size();
        auto s = make();
        UCharIterator *it = &s->iter;
        // Walk by next so that the UTF-8 provider also saves the states
        // between the two halves of a 4-byte sequence.
        std::vector<uint32_t> states;
        for (int32_t k = 0; k <= len; ++k) {
            states.push_back(uiter_getState(it));
            // The assertion returns from this lambda only; the remaining providers and texts still
            // run.
            ASSERT_NE(states.back(), UITER_NO_STATE);
            // At k == len this returns -1 and the iterator stays at the end.
            it->next(it);
        }
        for (int32_t k = len; k >= 0; --k) {
            SCOPED_TRACE("index " + std::to_string(k));
            auto other = make();
            UCharIterator *o = &other->iter;
            // Starting from the limit, the restored position cannot be right merely because a new
            // iterator begins at 0.
            o->move(o, 0, UITER_LIMIT);
            UErrorCode ec = U_ZERO_ERROR;
            // The state was saved by a different iterator over an equal text, so it may describe
            // only the position, not the iterator it came from.
            uiter_setState(o, states[k], &ec);
            EXPECT_EQ(ec, U_ZERO_ERROR);
            EXPECT_EQ(uiter_getState(o), states[k]);
            EXPECT_EQ(o->getIndex(o, UITER_CURRENT), k);
            EXPECT_EQ(o->current(o), k < len ? units[k] : -1);
            std::vector<UChar32> rest(units.begin() + k, units.end());
            EXPECT_EQ(unitsFrom(o), rest);
            // Set again because unitsFrom has run to the end; previous must also work straight
            // from a restored state.
            uiter_setState(o, states[k], &ec);
            EXPECT_EQ(o->previous(o), k > 0 ? units[k - 1] : -1);
        }
        // A state past the end is rejected.
        UErrorCode ec = U_ZERO_ERROR;
        // Large enough to be past the end both as a plain index and, the way UTF-8 states are
        // built, as twice a byte offset (0x3ffffff8).
        uiter_setState(it, 0x7ffffff0, &ec);
        EXPECT_EQ(ec, U_INDEX_OUTOFBOUNDS_ERROR);
    });
}

TEST(CharIteratorRecordsTest, RangeLimitedCharacterIterator) {
    const UChar text[] = u"ab\U00010000cd";  // units a b D800 DC00 c d
    // Length 6, range 2 to 5, position 3. With zero included, the five origins give five different
    // values, so confusing two of them shows up.
    UCharCharacterIterator ci(text, 6, 2, 5, 3);
    UCharIterator it;
    uiter_setCharacterIterator(&it, &ci);
    EXPECT_EQ(it.getIndex(&it, UITER_START), 2);
    EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), 3);
    EXPECT_EQ(it.getIndex(&it, UITER_LIMIT), 5);
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), 6);
    EXPECT_EQ(it.getIndex(&it, UITER_ZERO), 0);
    EXPECT_EQ(uiter_current32(&it), 0x10000) << "on the trail, the lead is inside the range";
    EXPECT_EQ(it.move(&it, 0, UITER_ZERO), 2) << "pinned to the range";
    // Indexes 2, 3 and 4 are read; d at index 5 lies outside the range although the text goes on.
    EXPECT_EQ(unitsFrom(&it), (std::vector<UChar32>{0xd800, 0xdc00, 0x63}));
    // Counts from the text length, 6 - 1 = 5, while the next move counts from the range limit, 5 -
    // 2 = 3.
    EXPECT_EQ(it.move(&it, -1, UITER_LENGTH), 5);
    EXPECT_EQ(it.move(&it, -2, UITER_LIMIT), 3);
    // From index 3 this reads the lead at index 2. Nothing before it may be looked at, so the lead
    // is returned alone.
    EXPECT_EQ(uiter_previous32(&it), 0xd800) << "the range starts at the lead";
    EXPECT_EQ(it.previous(&it), -1);

    UErrorCode ec = U_ZERO_ERROR;
    uiter_setState(&it, 4, &ec);
    EXPECT_EQ(ec, U_ZERO_ERROR);
    // The record keeps no position of its own here: setting the state moves the wrapped iterator.
    EXPECT_EQ(ci.getIndex(), 4);
    uiter_setState(&it, 1, &ec);
    EXPECT_EQ(ec, U_INDEX_OUTOFBOUNDS_ERROR) << "before the range";
    EXPECT_EQ(ci.getIndex(), 4);

    // A real U+FFFF is delivered, DONE at the end is -1.
    const UChar ffff[] = {0xffff};
    UCharCharacterIterator fi(ffff, 1);
    uiter_setCharacterIterator(&it, &fi);
    // CharacterIterator reports its end with the value 0xffff as well, so only the position can
    // tell the character from the end.
    EXPECT_EQ(it.current(&it), 0xffff);
    EXPECT_EQ(it.next(&it), 0xffff);
    EXPECT_EQ(it.current(&it), -1);
}

TEST(CharIteratorRecordsTest, UTF8StateEncoding) {
    // Six bytes but four units: a, the pair D83D DE00, and b.
    const char bytes[] = "\x61\xF0\x9F\x98\x80\x62";
    UCharIterator it;
    uiter_setUTF8(&it, bytes, 6);
    EXPECT_EQ(it.length, -1) << "counted lazily";
    EXPECT_EQ(it.next(&it), 0x61);
    EXPECT_EQ(it.next(&it), 0xd83d);
    // The state is the byte offset doubled, plus 1 while a trail is still due. Returning the lead
    // has already consumed all four bytes, so the offset is 5 and the state 5 * 2 + 1 = 11.
    EXPECT_EQ(uiter_getState(&it), 11u) << "byte 5, trail pending";
    // Comes from the code point already read, without consuming a byte; afterwards the state would
    // be 10.
    EXPECT_EQ(it.next(&it), 0xde00);
    EXPECT_EQ(it.next(&it), 0x62);
    EXPECT_EQ(it.next(&it), -1);
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), 4);

    // The index and current columns count only in rows whose error is U_ZERO_ERROR.
    struct Row {
        uint32_t state;
        UErrorCode error;
        int32_t index;  // after a successful set
        UChar32 current;
        const char *why;
    } rows[] = {
        {11, U_ZERO_ERROR, 2, 0xde00, "between the halves of U+1F600"},
        {10, U_ZERO_ERROR, 3, 0x62, "after U+1F600"},
        {2, U_ZERO_ERROR, 1, 0xd83d, "before U+1F600"},
        {3, U_INDEX_OUTOFBOUNDS_ERROR, 0, 0, "a pending trail needs four bytes before it"},
        {13, U_INDEX_OUTOFBOUNDS_ERROR, 0, 0, "no supplementary code point ends at byte 6"},
        {14, U_INDEX_OUTOFBOUNDS_ERROR, 0, 0, "byte 7 is past the end"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        uiter_setUTF8(&it, bytes, 6);
        // Moves off the start, so that a rejected state that reset the iterator to 0 would be
        // noticed.
        it.next(&it);  // at index 1
        UErrorCode ec = U_ZERO_ERROR;
        uiter_setState(&it, r.state, &ec);
        EXPECT_EQ(ec, r.error);
        if (r.error == U_ZERO_ERROR) {
            EXPECT_EQ(it.current(&it), r.current);
            EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), r.index);
        } else {
            // A rejected state leaves the iterator where it was.
            EXPECT_EQ(uiter_getState(&it), 2u);
            EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), 1);
        }
    }

    // A state inside a 3-byte sequence: the index is counted up to the end of
    // the sequence that contains it.
    const char euro[] = "\xE2\x82\xAC\x61";
    uiter_setUTF8(&it, euro, -1);
    UErrorCode ec = U_ZERO_ERROR;
    // Byte offset 2 with no trail due, which is the last byte of the euro sign. The index is asked
    // for before next, and next then has to give the a after the sequence, not a replacement for
    // the leftover 0xAC.
    uiter_setState(&it, 2 << 1, &ec);
    EXPECT_EQ(ec, U_ZERO_ERROR);
    EXPECT_EQ(it.getIndex(&it, UITER_CURRENT), 1);
    EXPECT_EQ(it.next(&it), 0x61);

    // U+FFFF, then 'a': move to index 1 leaves nothing pending.
    const char nonchar[] = "\xEF\xBF\xBF\x61";
    uiter_setUTF8(&it, nonchar, 4);
    // U+FFFF is the largest code point that is a single unit, so it must not be treated as one
    // that still owes a trail.
    EXPECT_EQ(it.move(&it, 1, UITER_ZERO), 1);
    EXPECT_EQ(it.reservedField, 0);
    EXPECT_EQ(it.next(&it), 0x61);
}

TEST(CharIteratorRecordsTest, IllFormedUTF8ReadsAsReplacement) {
    const char bytes[] = "a\x80\xE2\x82z\xC0";  // stray trail, truncated 3-byte, lead at the end
    UCharIterator it;
    uiter_setUTF8(&it, bytes, -1);
    std::vector<UChar32> got = unitsFrom(&it);
    // How many replacements E2 82 yields is left open, so only a minimum is required. The
    // assertion also keeps front and back from being called on an empty vector.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got.front(), 0x61);
    EXPECT_EQ(got.back(), 0xfffd);
    for (UChar32 c : got) {
        EXPECT_TRUE(c == 0x61 || c == 0x7a || c == 0xfffd) << c;
    }
    // Counting the length has to split the bad bytes just as the walk did.
    EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), (int32_t)got.size());
}

TEST(CharIteratorRecordsTest, InvalidSetUpGivesAnIteratorWithoutText) {
    const UChar units[] = u"ab";
    const char bytes[] = "\0a\0b\0";
    UCharIterator iters[5];
    // Refused in turn are a null text with a length, a length below -1, an odd number of bytes for
    // 16-bit units, and two null sources.
    uiter_setString(&iters[0], nullptr, 2);
    uiter_setString(&iters[1], units, -2);
    uiter_setUTF16BE(&iters[2], bytes, 3);
    uiter_setUTF8(&iters[3], nullptr, -1);
    uiter_setReplaceable(&iters[4], nullptr);
    for (UCharIterator &it : iters) {
        EXPECT_EQ(it.current(&it), -1);
        EXPECT_EQ(it.next(&it), -1);
        EXPECT_EQ(it.previous(&it), -1);
        EXPECT_FALSE(it.hasNext(&it));
        // The move is pinned to the only position there is and does not report an error.
        EXPECT_EQ(it.move(&it, 1, UITER_ZERO), 0);
        EXPECT_EQ(it.getIndex(&it, UITER_LENGTH), 0);
        EXPECT_EQ(uiter_getState(&it), UITER_NO_STATE);
        UErrorCode ec = U_ZERO_ERROR;
        uiter_setState(&it, 0, &ec);
        // Even state 0 is refused, and as unsupported rather than out of bounds, since there is no
        // text to hold a position.
        EXPECT_EQ(ec, U_UNSUPPORTED_ERROR);
    }
    uiter_setString(nullptr, units, 2);  // does nothing, does not crash
    uiter_setCharacterIterator(&iters[0], nullptr);
    EXPECT_EQ(iters[0].next(&iters[0]), -1);
}

TEST(CharIteratorRecordsTest, StateFunctionArguments) {
    const UChar units[] = u"ab";
    UCharIterator it;
    uiter_setString(&it, units, 2);
    EXPECT_EQ(uiter_getState(nullptr), UITER_NO_STATE);

    UErrorCode ec = U_ZERO_ERROR;
    uiter_setState(nullptr, 0, &ec);
    EXPECT_EQ(ec, U_ILLEGAL_ARGUMENT_ERROR);
    uiter_setState(&it, 1, nullptr);  // nothing
    EXPECT_EQ(it.index, 0);
    ec = U_MEMORY_ALLOCATION_ERROR;
    uiter_setState(&it, 1, &ec);
    EXPECT_EQ(ec, U_MEMORY_ALLOCATION_ERROR);
    EXPECT_EQ(it.index, 0) << "an incoming failure changes nothing";

    // Callers may fill in a UCharIterator themselves and leave these callbacks null, so both
    // functions have to check before calling.
    it.setState = nullptr;
    it.getState = nullptr;
    // Needs resetting, or the failure put in above would stop the call before it reached the
    // missing callback.
    ec = U_ZERO_ERROR;
    uiter_setState(&it, 1, &ec);
    EXPECT_EQ(ec, U_UNSUPPORTED_ERROR);
    EXPECT_EQ(uiter_getState(&it), UITER_NO_STATE);
    EXPECT_EQ(uiter_next32(nullptr), -1);
}

TEST(CharIteratorRecordsTest, Current32OnTheTrailKeepsTheIndex) {
    // Index 2 is a trail with its lead before it; index 3 is a trail whose neighbour on the left
    // is another trail.
    const UChar units[] = {0x61, 0xd800, 0xdc00, 0xdc00, 0};
    UCharIterator it;
    uiter_setString(&it, units, -1);
    it.move(&it, 2, UITER_ZERO);
    EXPECT_EQ(uiter_current32(&it), 0x10000);
    // Joining the pair means looking back at index 1, so the position has to be restored
    // afterwards.
    EXPECT_EQ(it.index, 2);
    it.move(&it, 3, UITER_ZERO);
    EXPECT_EQ(uiter_current32(&it), 0xdc00) << "a trail after a trail stays alone";
    EXPECT_EQ(it.index, 3);
    EXPECT_EQ(uiter_next32(&it), 0xdc00);
}

TEST(CharIteratorRecordsTest, CompareIterAcrossProviders) {
    struct Row {
        std::u16string a, b;
        // The expected order by UTF-16 unit, then by code point. They differ for U+FFFF against
        // U+10000: the units compare as FFFF > D800, the code points as FFFF < 10000.
        int sign, signCodePointOrder;
        const char *why;
    } rows[] = {
        {u"abc", u"abc", 0, 0, "equal"},
        {u"ab", u"abc", -1, -1, "a prefix sorts first"},
        {u"\uffff", u"\U00010000", 1, -1, "code unit order vs code point order"},
        {u"a\U0001F600", u"a\U0001F601", -1, -1, "differ in the trail"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // Both strings must outlive the iterators that read them, and the two sides use different
        // providers on purpose.
        std::string u8 = toUTF8(r.b);
        UnicodeString rep(r.a.data(), (int32_t)r.a.size());
        UCharIterator i1, i2;
        // Reduces the result to -1, 0 or 1, because only its sign is being compared.
        auto sign = [](int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
        uiter_setReplaceable(&i1, &rep);
        uiter_setUTF8(&i2, u8.data(), (int32_t)u8.size());
        EXPECT_EQ(sign(u_strCompareIter(&i1, &i2, false)), r.sign);
        // Uses the same two iterators again without moving them back, so the comparison has to
        // start from the beginning by itself.
        EXPECT_EQ(sign(u_strCompareIter(&i1, &i2, true)), r.signCodePointOrder);
        StringCharacterIterator ci(rep);
        uiter_setCharacterIterator(&i1, &ci);
        // The operands are swapped, hence the negated expectation.
        EXPECT_EQ(sign(u_strCompareIter(&i2, &i1, true)), -r.signCodePointOrder);
    }
}

}  // namespace
