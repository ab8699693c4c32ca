// UnicodeSet spans in every condition, UTF-16 and UTF-8, with and without
// strings, against naive spans written from the definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "zyl/string_functions.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;

namespace {

UnicodeString us(const std::u16string &s) { return UnicodeString(s.data(), (int32_t)s.size()); }

std::string toUtf8(const std::u16string &s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        UChar32 c;
        U16_NEXT(s.data(), i, s.size(), c);
        uint8_t buf[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, c);
        out.append((const char *)buf, n);
    }
    return out;
}

// The text model of one encoding: code point steps and the string match rule.
struct U16 {
    typedef std::u16string Str;
    static void next(const Str &s, int32_t p, UChar32 &c, int32_t &n) {
        int32_t i = p;
        U16_NEXT(s.data(), i, (int32_t)s.size(), c);
        n = i - p;
    }
    static void prev(const Str &s, int32_t p, UChar32 &c, int32_t &n) {
        int32_t i = p;
        U16_PREV(s.data(), 0, i, c);
        n = p - i;
    }
    static bool match(const Str &s, int32_t st, const Str &str) {
        int32_t L = (int32_t)str.size(), n = (int32_t)s.size();
        if (st < 0 || st + L > n || s.compare(st, L, str) != 0) return false;
        if (st > 0 && U16_IS_LEAD(s[st - 1]) && U16_IS_TRAIL(s[st])) return false;
        return !(st + L < n && U16_IS_LEAD(s[st + L - 1]) && U16_IS_TRAIL(s[st + L]));
    }
};

struct U8 {
    typedef std::string Str;
    static void next(const Str &s, int32_t p, UChar32 &c, int32_t &n) {
        int32_t i = p;
        U8_NEXT((const uint8_t *)s.data(), i, (int32_t)s.size(), c);
        n = i - p;
    }
    static void prev(const Str &s, int32_t p, UChar32 &c, int32_t &n) {
        int32_t i = p;
        U8_PREV((const uint8_t *)s.data(), 0, i, c);
        n = p - i;
    }
    static bool match(const Str &s, int32_t st, const Str &str) {
        int32_t L = (int32_t)str.size(), n = (int32_t)s.size();
        if (st < 0 || st + L > n || s.compare(st, L, str) != 0) return false;
        return !U8_IS_TRAIL((uint8_t)s[st]);
    }
};

template <typename T>
struct Naive {
    const UnicodeSet &set;
    std::vector<typename T::Str> strs;
    bool anyRelevant = false;

    bool in(UChar32 c) const { return set.contains(c < 0 ? 0xfffd : c); }
    int32_t cpSpan(const typename T::Str &s, int32_t p) const {
        while (p < (int32_t)s.size()) {
            UChar32 c; int32_t n;
            T::next(s, p, c, n);
            if (!in(c)) break;
            p += n;
        }
        return p;
    }
    int32_t cpSpanBack(const typename T::Str &s, int32_t p) const {
        while (p > 0) {
            UChar32 c; int32_t n;
            T::prev(s, p, c, n);
            if (!in(c)) break;
            p -= n;
        }
        return p;
    }
    int32_t headSpan(const typename T::Str &str) const { return cpSpan(str, 0); }

    // Contained: the furthest position reachable by contained code points and matches.
    int32_t contained(const typename T::Str &s) const {
        int32_t n = (int32_t)s.size();
        std::vector<bool> reach(n + 1, false);
        reach[0] = true;
        int32_t best = 0;
        for (int32_t p = 0; p <= n; ++p) {
            if (!reach[p]) continue;
            best = p;
            if (p == n) break;
            UChar32 c; int32_t k;
            T::next(s, p, c, k);
            if (in(c)) reach[p + k] = true;
            for (auto &str : strs)
                if (T::match(s, p, str)) reach[p + str.size()] = true;
        }
        return best;
    }
    int32_t containedBack(const typename T::Str &s) const {
        int32_t n = (int32_t)s.size();
        std::vector<bool> reach(n + 1, false);
        reach[n] = true;
        int32_t best = n;
        for (int32_t p = n; p >= 0; --p) {
            if (!reach[p]) continue;
            best = p;
            if (p == 0) break;
            UChar32 c; int32_t k;
            T::prev(s, p, c, k);
            if (in(c)) reach[p - k] = true;
            for (auto &str : strs)
                if (T::match(s, p - (int32_t)str.size(), str)) reach[p - str.size()] = true;
        }
        return best;
    }
    int32_t notContained(const typename T::Str &s) const {
        int32_t p = 0, n = (int32_t)s.size();
        while (p < n) {
            UChar32 c; int32_t k;
            T::next(s, p, c, k);
            if (in(c)) return p;
            for (auto &str : strs)
                if (T::match(s, p, str)) return p;
            p += k;
        }
        return n;
    }
    int32_t notContainedBack(const typename T::Str &s) const {
        int32_t p = (int32_t)s.size();
        while (p > 0) {
            UChar32 c; int32_t k;
            T::prev(s, p, c, k);
            if (in(c)) return p;
            for (auto &str : strs)
                if (T::match(s, p - (int32_t)str.size(), str)) return p;
            p -= k;
        }
        return 0;
    }
    // Simple: from the run of code points before the position, the match that
    // starts earliest (then the longest) wins; else the next run of code points.
    int32_t simple(const typename T::Str &s) const {
        if (!anyRelevant) return cpSpan(s, 0);
        int32_t n = (int32_t)s.size();
        int32_t pos = cpSpan(s, 0), run = pos;
        if (pos == n) return n;
        for (;;) {
            int32_t bestStart = -1, bestEnd = -1;
            for (auto &str : strs) {
                int32_t L = (int32_t)str.size();
                for (int32_t st = pos - run; st <= pos; ++st) {
                    if (st + L < pos || st + L > n || (st + L == pos && run == 0)) continue;
                    if (!T::match(s, st, str)) continue;
                    if (bestStart < 0 || st < bestStart || (st == bestStart && st + L > bestEnd)) {
                        bestStart = st;
                        bestEnd = st + L;
                    }
                }
            }
            if (bestStart >= 0) {
                pos = bestEnd;
                if (pos == n) return n;
                run = 0;
                continue;
            }
            if (run != 0 || pos == 0) return pos;
            int32_t end = cpSpan(s, pos);
            run = end - pos;
            if (end == n || run == 0) return end;
            pos = end;
        }
    }
    int32_t simpleBack(const typename T::Str &s) const {
        if (!anyRelevant) return cpSpanBack(s, (int32_t)s.size());
        int32_t n = (int32_t)s.size();
        int32_t pos = cpSpanBack(s, n), run = n - pos;
        if (pos == 0) return 0;
        for (;;) {
            int32_t bestEnd = -1, bestStart = -1;
            for (auto &str : strs) {
                int32_t L = (int32_t)str.size();
                for (int32_t e = pos + run; e >= pos; --e) {
                    int32_t st = e - L;
                    if (st > pos || st < 0 || (st == pos && run == 0)) continue;
                    if (!T::match(s, st, str)) continue;
                    if (bestEnd < 0 || e > bestEnd || (e == bestEnd && st < bestStart)) {
                        bestEnd = e;
                        bestStart = st;
                    }
                }
            }
            if (bestEnd >= 0) {
                pos = bestStart;
                if (pos == 0) return 0;
                run = 0;
                continue;
            }
            if (run != 0 || pos == n) return pos;
            int32_t start = cpSpanBack(s, pos);
            run = pos - start;
            if (start == 0 || run == 0) return start;
            pos = start;
        }
    }
};

const std::u16string kAlphabet[] = {u"a", u"b", u"c", u"\U00010000", u"\xD800", u"\xDC00", u"d"};

std::u16string randomText(std::mt19937 &rng, int maxLen, int alphabet) {
    std::u16string s;
    for (int i = 0, n = rng() % (maxLen + 1); i < n; ++i) s += kAlphabet[rng() % alphabet];
    return s;
}

void runRandom(bool withSurrogates) {
    std::mt19937 rng(withSurrogates ? 51 : 53);
    int alphabet = withSurrogates ? 7 : 4;  // UTF-8 needs well-formed text
    for (int round = 0; round < 400; ++round) {
        UnicodeSet set;
        for (int i = 0, k = rng() % 4; i < k; ++i) set.add(us(kAlphabet[rng() % alphabet]));
        std::vector<std::u16string> strs;
        for (int i = 0, k = rng() % 4; i < k; ++i) {
            std::u16string s = randomText(rng, 3, alphabet);
            if (s.size() < 2) s += u"ab";
            set.add(us(s));
        }
        if (round % 5 == 0) set.freeze();  // a frozen set spans as the thawed one
        Naive<U16> n16{set, {}};
        Naive<U8> n8{set, {}};
        for (int32_t i = 0; i < set.getStringCount(); ++i) {
            const UnicodeString &s = *set.getString(i);
            std::u16string u(s.getBuffer(), s.getBuffer() + s.length());
            n16.strs.push_back(u);
            n16.anyRelevant = n16.anyRelevant || n16.headSpan(u) < (int32_t)u.size();
            if (!withSurrogates) {
                std::string u8 = toUtf8(u);
                n8.strs.push_back(u8);
                n8.anyRelevant = n8.anyRelevant || n8.headSpan(u8) < (int32_t)u8.size();
            }
        }
        for (int t = 0; t < 30; ++t) {
            std::u16string text = randomText(rng, 10, alphabet);
            const UChar *p = text.data();
            int32_t len = (int32_t)text.size();
            std::string why = "round " + std::to_string(round) + " text #" + std::to_string(t);
            EXPECT_EQ(n16.contained(text), set.span(p, len, USET_SPAN_CONTAINED)) << why;
            EXPECT_EQ(n16.simple(text), set.span(p, len, USET_SPAN_SIMPLE)) << why;
            EXPECT_EQ(n16.notContained(text), set.span(p, len, USET_SPAN_NOT_CONTAINED)) << why;
            EXPECT_EQ(n16.containedBack(text), set.spanBack(p, len, USET_SPAN_CONTAINED)) << why;
            EXPECT_EQ(n16.simpleBack(text), set.spanBack(p, len, USET_SPAN_SIMPLE)) << why;
            EXPECT_EQ(n16.notContainedBack(text), set.spanBack(p, len, USET_SPAN_NOT_CONTAINED))
                << why;
            if (withSurrogates) continue;
            std::string t8 = toUtf8(text);
            const char *q = t8.data();
            int32_t len8 = (int32_t)t8.size();
            EXPECT_EQ(n8.contained(t8), set.spanUTF8(q, len8, USET_SPAN_CONTAINED)) << why;
            EXPECT_EQ(n8.simple(t8), set.spanUTF8(q, len8, USET_SPAN_SIMPLE)) << why;
            EXPECT_EQ(n8.notContained(t8), set.spanUTF8(q, len8, USET_SPAN_NOT_CONTAINED)) << why;
            EXPECT_EQ(n8.containedBack(t8), set.spanBackUTF8(q, len8, USET_SPAN_CONTAINED)) << why;
            EXPECT_EQ(n8.simpleBack(t8), set.spanBackUTF8(q, len8, USET_SPAN_SIMPLE)) << why;
            EXPECT_EQ(n8.notContainedBack(t8), set.spanBackUTF8(q, len8, USET_SPAN_NOT_CONTAINED))
                << why;
        }
    }
}

TEST(UnicodeSetSpan, RandomUtf16WithUnpairedSurrogatesMatchesNaive) { runRandom(true); }

TEST(UnicodeSetSpan, RandomUtf16AndUtf8MatchNaive) { runRandom(false); }

struct SpanCase {
    const char *why;
    std::vector<std::u16string> members;  // each added with add(string)
    std::u16string text;
    USetSpanCondition cond;
    bool back;
    int32_t expected;
};

TEST(UnicodeSetSpan, Examples) {
    const SpanCase cases[] = {
        {"overlapping strings chain", {u"ab", u"abc", u"cd"}, u"abcd", USET_SPAN_CONTAINED, false, 4},
        {"simple takes the longest match", {u"ab", u"abc", u"cd"}, u"abcd", USET_SPAN_SIMPLE, false, 3},
        {"string between code points", {u"a", u"bc"}, u"abcbca", USET_SPAN_CONTAINED, false, 6},
        {"not contained stops at a string", {u"bc"}, u"abcd", USET_SPAN_NOT_CONTAINED, false, 1},
        {"not contained backward", {u"bc"}, u"abcd", USET_SPAN_NOT_CONTAINED, true, 3},
        {"contained backward", {u"a", u"bc"}, u"xabc", USET_SPAN_CONTAINED, true, 1},
        {"lone lead is one code point", {u"\xD800"}, u"\xD800", USET_SPAN_CONTAINED, false, 1},
        {"a pair is not its lead", {u"\xD800"}, u"\xD800\xDC00", USET_SPAN_CONTAINED, false, 0},
        {"a string does not split a pair", {u"x\xD800"}, u"x\xD800\xDC00", USET_SPAN_CONTAINED, false, 0},
        {"empty text", {u"a"}, u"", USET_SPAN_CONTAINED, false, 0},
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
    EXPECT_EQ(3, az.span(u"ABCd", -1, USET_SPAN_CONTAINED));
    EXPECT_EQ(1, az.spanBack(u"aBC", -1, USET_SPAN_CONTAINED));
    EXPECT_EQ(1, az.span(u"aBC", -1, USET_SPAN_NOT_CONTAINED));
    EXPECT_EQ(0, az.span(nullptr, 0, USET_SPAN_CONTAINED));
}

TEST(UnicodeSetSpan, Utf8IllFormedCountsAsReplacementCharacter) {
    UnicodeSet withFffd;
    withFffd.add(0x41).add(0x42).add(0xfffd);
    UnicodeSet without;
    without.add(0x41).add(0x42);
    EXPECT_EQ(3, withFffd.spanUTF8("\x41\xFF\x42", 3, USET_SPAN_CONTAINED));
    EXPECT_EQ(1, without.spanUTF8("\x41\xFF\x42", 3, USET_SPAN_CONTAINED));
    EXPECT_EQ(0, withFffd.spanBackUTF8("\x41\xFF\x42", 3, USET_SPAN_CONTAINED));
    EXPECT_EQ(2, without.spanBackUTF8("\x41\xFF\x42", 3, USET_SPAN_CONTAINED));
    UnicodeSet a(0x61, 0x61);
    EXPECT_EQ(1, a.spanUTF8("\x61\xE2\x82", 3, USET_SPAN_CONTAINED));
    UnicodeSet all(0, 0x10ffff);
    EXPECT_EQ(3, all.spanUTF8("\x61\xE2\x82", 3, USET_SPAN_CONTAINED));
    EXPECT_EQ(3, all.spanUTF8("\x61\xE2\x82", -1, USET_SPAN_CONTAINED));
    UnicodeSet bc;
    bc.add(us(u"\u00E9c"));
    EXPECT_EQ(1, bc.spanUTF8("a\xC3\xA9" "c", 4, USET_SPAN_NOT_CONTAINED));
    UnicodeSet withString(0x61, 0x61);
    withString.add(us(u"\u00E9c"));
    EXPECT_EQ(4, withString.spanUTF8("a\xC3\xA9" "c", 4, USET_SPAN_CONTAINED));
    EXPECT_EQ(0, withString.spanBackUTF8("a\xC3\xA9" "c", 4, USET_SPAN_CONTAINED));
}

}  // namespace
