// UnicodeSet spans in every condition, UTF-16 and UTF-8, with and without
// strings, against naive spans written from the definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/sets/naive_span.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;
using zyltest::NaiveSpan;
using zyltest::toUtf8;
using zyltest::Utf16Model;
using zyltest::Utf8Model;

namespace {

// Passes the length explicitly, so unpaired surrogates and an embedded U+0000 reach the set as
// ordinary units and nothing depends on a terminator.
UnicodeString us(const std::u16string &s) {
    return UnicodeString(s.data(), (int32_t)s.size());
}

// The order matters: the first four entries are well-formed and the lone surrogates come after
// them, so drawing from 4 entries gives text that UTF-8 can carry and drawing from 7 does not. A
// drawn \xD800 followed by a drawn \xDC00 reads as U+10000, the same code point as the fourth
// entry.
const std::u16string kAlphabet[] = {u"a", u"b", u"c", u"\U00010000", u"\xD800", u"\xDC00", u"d"};

// maxLen counts picks from the alphabet, not units: U+10000 adds two units, so ten picks can give
// up to 20. Zero picks are possible, which brings in empty text. alphabet must lie between 1 and
// 7.
std::u16string randomText(std::mt19937 &rng, int maxLen, int alphabet) {
    std::u16string s;
    for (int i = 0, n = rng() % (maxLen + 1); i < n; ++i) s += kAlphabet[rng() % alphabet];
    return s;
}

// Builds 400 small sets and checks 30 texts against each, in both directions and under the three
// conditions. The seeds are fixed, so the round and text number in a failure message lead back to
// the same set and text on the next run.
void runRandom(bool withSurrogates) {
    const USetSpanCondition kConds[] = {USET_SPAN_CONTAINED, USET_SPAN_SIMPLE,
                                        USET_SPAN_NOT_CONTAINED};
    std::mt19937 rng(withSurrogates ? 51 : 53);
    int alphabet = withSurrogates ? 7 : 4;  // UTF-8 needs well-formed text
    for (int round = 0; round < 400; ++round) {
        UnicodeSet set;
        for (int i = 0, k = rng() % 4; i < k; ++i) set.add(us(kAlphabet[rng() % alphabet]));
        std::vector<std::u16string> strs;
        for (int i = 0, k = rng() % 4; i < k; ++i) {
            std::u16string s = randomText(rng, 3, alphabet);
            // Pads anything shorter than two units: an empty draw becomes "ab" and "a" becomes
            // "aab". U+10000 alone already has two units and passes unpadded, although it is a
            // single code point and so not kept as a string.
            if (s.size() < 2) s += u"ab";
            set.add(us(s));
        }
        if (round % 5 == 0) set.freeze();  // a frozen set spans as the thawed one
        NaiveSpan<Utf16Model> n16{set, {}};
        NaiveSpan<Utf8Model> n8{set, {}};
        // The models take their strings from the set, not from the draws above, because repeated
        // strings are stored once and a string of one code point is stored as a code point.
        for (int32_t i = 0; i < set.getStringCount(); ++i) {
            const UnicodeString &s = *set.getString(i);
            std::u16string u(s.getBuffer(), s.getBuffer() + s.length());
            n16.strs.push_back(u);
            // In the surrogate run n8 is left without strings; it is not consulted there, as the
            // loop below skips the UTF-8 comparisons.
            if (!withSurrogates) n8.strs.push_back(toUtf8(u));
        }
        for (int t = 0; t < 30; ++t) {
            std::u16string text = randomText(rng, 10, alphabet);
            const UChar *p = text.data();
            int32_t len = (int32_t)text.size();
            std::string why = "round " + std::to_string(round) + " text #" + std::to_string(t);
            std::string t8 = toUtf8(text);
            const char *q = t8.data();
            int32_t len8 = (int32_t)t8.size();
            for (USetSpanCondition cond : kConds) {
                std::string w = why + " cond " + std::to_string(cond);
                // The last argument of the model's span picks the direction: false pairs with
                // span, true with spanBack. A backward result is the offset where the span starts,
                // not its length.
                EXPECT_EQ(n16.span(text, cond, false), set.span(p, len, cond)) << w;
                EXPECT_EQ(n16.span(text, cond, true), set.spanBack(p, len, cond)) << w << " back";
                if (withSurrogates) continue;  // UTF-8 needs well-formed text
                EXPECT_EQ(n8.span(t8, cond, false), set.spanUTF8(q, len8, cond)) << w << " utf-8";
                EXPECT_EQ(n8.span(t8, cond, true), set.spanBackUTF8(q, len8, cond))
                    << w << " utf-8 back";
            }
        }
    }
}

TEST(UnicodeSetSpan, RandomUtf16WithUnpairedSurrogatesMatchesNaive) {
    runRandom(true);
}

TEST(UnicodeSetSpan, RandomUtf16AndUtf8MatchNaive) {
    runRandom(false);
}

// expected is an offset in UTF-16 units: the end of the span when back is false, its start when
// back is true. For "xabc" with members a and bc, the backward span takes bc, then a, and stops
// after x, at 1.
struct SpanCase {
    const char *why;
    std::vector<std::u16string> members;  // each added with add(string)
    std::u16string text;
    USetSpanCondition cond;
    bool back;
    int32_t expected;
};

// The first two cases differ only in the condition. CONTAINED may choose "ab" and then "cd" and so
// reaches 4; SIMPLE takes the longer "abc" first, finds nothing that matches "d", and stays at 3.
TEST(UnicodeSetSpan, Examples) {
    // 300 units in all, and its 299 leading a's are also covered by the member "a". In "aa" +
    // longString the code points alone reach 301, so the span gets to 302 only if the string is
    // tried from offset 2, far behind that point.
    const std::u16string longString = std::u16string(299, u'a') + u"b";
    const SpanCase cases[] = {
        {"overlapping strings chain",
         {u"ab", u"abc", u"cd"},
         u"abcd",
         USET_SPAN_CONTAINED,
         false,
         4},
        {"simple takes the longest match",
         {u"ab", u"abc", u"cd"},
         u"abcd",
         USET_SPAN_SIMPLE,
         false,
         3},
        {"string between code points", {u"a", u"bc"}, u"abcbca", USET_SPAN_CONTAINED, false, 6},
        {"not contained stops at a string", {u"bc"}, u"abcd", USET_SPAN_NOT_CONTAINED, false, 1},
        {"not contained backward", {u"bc"}, u"abcd", USET_SPAN_NOT_CONTAINED, true, 3},
        {"contained backward", {u"a", u"bc"}, u"xabc", USET_SPAN_CONTAINED, true, 1},
        {"lone lead is one code point", {u"\xD800"}, u"\xD800", USET_SPAN_CONTAINED, false, 1},
        {"a pair is not its lead", {u"\xD800"}, u"\xD800\xDC00", USET_SPAN_CONTAINED, false, 0},
        {"a string does not split a pair",
         {u"x\xD800"},
         u"x\xD800\xDC00",
         USET_SPAN_CONTAINED,
         false,
         0},
        {"empty text", {u"a"}, u"", USET_SPAN_CONTAINED, false, 0},
        {"string longer than 254 units",
         {u"a", longString},
         u"aa" + longString,
         USET_SPAN_CONTAINED,
         false,
         302},
        {"string longer than 254 units, backward",
         {u"a", longString},
         longString + u"aa",
         USET_SPAN_CONTAINED,
         true,
         0},
    };
    for (const auto &c : cases) {
        UnicodeSet set;
        for (auto &m : c.members) set.add(us(m));
        const UChar *p = c.text.data();
        int32_t got = c.back ? set.spanBack(p, (int32_t)c.text.size(), c.cond)
                             : set.span(p, (int32_t)c.text.size(), c.cond);
        EXPECT_EQ(c.expected, got) << c.why;
    }
    UnicodeSet az(0x41, 0x5a);
    // A length of -1 makes the span read up to the terminating zero. Forward, A, B and C are
    // covered and d stops it at 3.
    EXPECT_EQ(3, az.span(u"ABCd", -1, USET_SPAN_CONTAINED));
    EXPECT_EQ(1, az.spanBack(u"aBC", -1, USET_SPAN_CONTAINED));
    EXPECT_EQ(1, az.span(u"aBC", -1, USET_SPAN_NOT_CONTAINED));
    // A null pointer goes with length 0 here and has to give 0, like any empty text.
    EXPECT_EQ(0, az.span(nullptr, 0, USET_SPAN_CONTAINED));
}

// The string tables record how much of each string the code points span, up to 253
// units (254: that or more); a thawed set builds them per span, a frozen one once. Strings
// whose spans cross that limit in one encoding and not in the other (100 CJK code points
// are 100 UTF-16 units and 300 UTF-8 bytes), and sets with few and with many strings
// (tables inside the span's own frame and on the heap), span as the naive model says.
TEST(UnicodeSetSpan, StringTablesAtTheirLimits) {
    const USetSpanCondition kConds[] = {USET_SPAN_CONTAINED, USET_SPAN_SIMPLE,
                                        USET_SPAN_NOT_CONTAINED};
    // latin takes 300 units and 300 bytes, so it is past the limit in both encodings, while cjk
    // passes it in UTF-8 only.
    const std::u16string cjk(100, u'\u4E2D'), latin(300, u'a');
    std::u16string emoji;
    // Each of the 90 code points is a surrogate pair in UTF-16 and four bytes in UTF-8, which
    // gives 180 units against 360 bytes.
    for (int i = 0; i < 90; ++i) emoji += u"\U0001F600";
    // Holds no expected offsets: they come from the naive models, so a new case needs only members
    // and texts.
    struct Case {
        const char *why;
        std::vector<std::u16string> members;
        std::vector<std::u16string> texts;
    };
    std::vector<Case> cases = {
        {"head of 100 units, 300 bytes",
         {u"\u4E2D", cjk + u"x"},
         {u"\u4E2D\u4E2D" + cjk + u"x\u4E2D", u"x" + cjk + u"x", cjk + u"\u4E2D"}},
        {"tail of 100 units, 300 bytes",
         {u"\u4E2D", u"x" + cjk},
         {u"\u4E2Dx" + cjk + u"\u4E2D\u4E2D", u"x" + cjk + u"x", u"xx" + cjk}},
        {"head of 180 units, 360 bytes",
         {u"\U0001F600", emoji + u"x"},
         {u"\U0001F600" + emoji + u"x", emoji + emoji + u"x"}},
        {"head past the limit in both",
         {u"a", latin + u"b", u"b" + latin},
         {u"a" + latin + u"b" + latin + u"a", latin + u"b" + latin}},
    };
    // 1 to 40 two-unit strings: the tables grow past the space kept in the object.
    for (int n = 1; n <= 40; n += 3) {
        Case c{"many strings", {u"a"}, {}};
        std::u16string text = u"a";
        for (int i = 0; i < n; ++i) {
            // The second unit runs from U+0100 to at most U+0127 and is different for each i, so n
            // strings are really stored. It is not a member by itself, so only its string can
            // cover it.
            std::u16string str = {u'a', (char16_t)(0x100 + i)};
            c.members.push_back(str);
            text += str;
        }
        // The first text is covered completely. The second adds a U+0100 with no "a" before it,
        // which stops a forward CONTAINED span; the third starts with one, which stops a backward
        // span at 1.
        c.texts = {text, text + u"\u0100a", u"\u0100" + text};
        cases.push_back(c);
    }
    for (const Case &c : cases) {
        UnicodeSet thawed;
        for (const std::u16string &m : c.members) thawed.add(us(m));
        // Copied before freeze, so thawed stays unfrozen while both hold the same contents. One
        // pair of models can therefore serve both sets.
        UnicodeSet frozen(thawed);
        frozen.freeze();
        NaiveSpan<Utf16Model> n16{thawed, {}};
        NaiveSpan<Utf8Model> n8{thawed, {}};
        for (int32_t i = 0; i < thawed.getStringCount(); ++i) {
            const UnicodeString &str = *thawed.getString(i);
            n16.strs.push_back(std::u16string(str.getBuffer(), str.getBuffer() + str.length()));
            n8.strs.push_back(toUtf8(n16.strs.back()));
        }
        for (const std::u16string &text : c.texts) {
            const std::string t8 = toUtf8(text);
            const int32_t len = (int32_t)text.size(), len8 = (int32_t)t8.size();
            for (USetSpanCondition cond : kConds) {
                for (const UnicodeSet *set : {&thawed, &frozen}) {
                    std::string why = std::string(c.why) + (set == &frozen ? ", frozen" : "") +
                                      ", " + std::to_string(c.members.size()) + " members, cond " +
                                      std::to_string(cond);
                    EXPECT_EQ(n16.span(text, cond, false), set->span(text.data(), len, cond))
                        << why;
                    EXPECT_EQ(n16.span(text, cond, true), set->spanBack(text.data(), len, cond))
                        << why << " back";
                    EXPECT_EQ(n8.span(t8, cond, false), set->spanUTF8(t8.data(), len8, cond))
                        << why << " utf-8";
                    EXPECT_EQ(n8.span(t8, cond, true), set->spanBackUTF8(t8.data(), len8, cond))
                        << why << " utf-8 back";
                }
            }
        }
    }
}

TEST(UnicodeSetSpan, Utf8IllFormedCountsAsReplacementCharacter) {
    UnicodeSet withFffd;
    withFffd.add(0x41).add(0x42).add(0xfffd);
    UnicodeSet without;
    without.add(0x41).add(0x42);
    // The byte FF is read as U+FFFD. A set that has it spans all three bytes; the other stops in
    // front of the byte, at 1, or behind it, at 2, when going backward.
    EXPECT_EQ(3, withFffd.spanUTF8("\x41\xFF\x42", 3, USET_SPAN_CONTAINED));
    EXPECT_EQ(1, without.spanUTF8("\x41\xFF\x42", 3, USET_SPAN_CONTAINED));
    EXPECT_EQ(0, withFffd.spanBackUTF8("\x41\xFF\x42", 3, USET_SPAN_CONTAINED));
    EXPECT_EQ(2, without.spanBackUTF8("\x41\xFF\x42", 3, USET_SPAN_CONTAINED));
    UnicodeSet a(0x61, 0x61);
    // E2 82 begins a three-byte sequence that the text cuts short. It counts as U+FFFD too, so the
    // set with only "a" stops at 1 and the full set reaches 3.
    EXPECT_EQ(1, a.spanUTF8("\x61\xE2\x82", 3, USET_SPAN_CONTAINED));
    UnicodeSet all(0, 0x10ffff);
    EXPECT_EQ(3, all.spanUTF8("\x61\xE2\x82", 3, USET_SPAN_CONTAINED));
    EXPECT_EQ(3, all.spanUTF8("\x61\xE2\x82", -1, USET_SPAN_CONTAINED));
    UnicodeSet bc;
    bc.add(us(u"\u00E9c"));
    // The literal is split because a hex escape takes as many hex digits as follow, and the "c"
    // would be read as part of \xA9. The string begins at byte 1, where the NOT_CONTAINED span
    // ends.
    EXPECT_EQ(1, bc.spanUTF8("a\xC3\xA9"
                             "c",
                             4, USET_SPAN_NOT_CONTAINED));
    UnicodeSet withString(0x61, 0x61);
    withString.add(us(u"\u00E9c"));
    EXPECT_EQ(4, withString.spanUTF8("a\xC3\xA9"
                                     "c",
                                     4, USET_SPAN_CONTAINED));
    EXPECT_EQ(0, withString.spanBackUTF8("a\xC3\xA9"
                                         "c",
                                         4, USET_SPAN_CONTAINED));
}

}  // namespace
