// Naive spans for the set tests: code point steps and string matches of UTF-16 and
// UTF-8 text, and spans found by brute force from the definitions of the span
// conditions, to compare the library's spans against.
#ifndef ZYL_TESTS_SETS_NAIVE_SPAN_H
#define ZYL_TESTS_SETS_NAIVE_SPAN_H

#include <string>
#include <vector>

#include "zyl/set.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

namespace zyltest {

using zyl_4_1::UnicodeSet;

// UTF-8 of UTF-16 text; an unpaired surrogate becomes its (ill-formed) 3-byte form.
inline std::string toUtf8(const std::u16string &s) {
    std::string out;
    for (int32_t i = 0; i < (int32_t)s.size();) {
        UChar32 c;
        U16_NEXT(s.data(), i, (int32_t)s.size(), c);
        if (U_IS_SURROGATE(c)) {
            out += (char)0xed;
            out += (char)(0x80 | ((c >> 6) & 0x3f));
            out += (char)(0x80 | (c & 0x3f));
            continue;
        }
        uint8_t buf[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, c);
        out.append(reinterpret_cast<const char *>(buf), n);
    }
    return out;
}

inline bool hasUnpairedSurrogate(const std::u16string &s) {
    for (int32_t i = 0; i < (int32_t)s.size();) {
        UChar32 c;
        U16_NEXT(s.data(), i, (int32_t)s.size(), c);
        if (U_IS_SURROGATE(c)) return true;
    }
    return false;
}

// The text model of one encoding: code point steps and the string match rule.
struct Utf16Model {
    typedef std::u16string Str;
    static void next(const Str &s, int32_t p, UChar32 &c, int32_t &k) {
        int32_t i = p;
        U16_NEXT(s.data(), i, (int32_t)s.size(), c);
        k = i - p;
    }
    static void prev(const Str &s, int32_t p, UChar32 &c, int32_t &k) {
        int32_t i = p;
        U16_PREV(s.data(), 0, i, c);
        k = p - i;
    }
    // Equal units, and no surrogate pair of the text is split at either end.
    static bool match(const Str &s, int32_t st, const Str &str) {
        int32_t n = (int32_t)s.size(), e = st + (int32_t)str.size();
        if (st < 0 || e > n || s.compare(st, str.size(), str) != 0) return false;
        if (st > 0 && U16_IS_LEAD(s[st - 1]) && U16_IS_TRAIL(s[st])) return false;
        return !(e < n && U16_IS_LEAD(s[e - 1]) && U16_IS_TRAIL(s[e]));
    }
};

struct Utf8Model {
    typedef std::string Str;
    static void next(const Str &s, int32_t p, UChar32 &c, int32_t &k) {
        int32_t i = p;
        U8_NEXT(reinterpret_cast<const uint8_t *>(s.data()), i, (int32_t)s.size(), c);
        k = i - p;
    }
    static void prev(const Str &s, int32_t p, UChar32 &c, int32_t &k) {
        int32_t i = p;
        U8_PREV(reinterpret_cast<const uint8_t *>(s.data()), 0, i, c);
        k = p - i;
    }
    // Equal bytes, not starting on a trail byte.
    static bool match(const Str &s, int32_t st, const Str &str) {
        int32_t n = (int32_t)s.size();
        if (st < 0 || st + (int32_t)str.size() > n || s.compare(st, str.size(), str) != 0)
            return false;
        return !U8_IS_TRAIL((uint8_t)s[st]);
    }
};

// Spans by brute force. An ill-formed sequence counts as U+FFFD.
template <typename M>
struct NaiveSpan {
    typedef typename M::Str Str;
    const UnicodeSet &set;
    std::vector<Str> strs;  // the strings that have a form in this encoding

    bool in(UChar32 c) const { return set.contains(c < 0 ? 0xfffd : c); }

    int32_t cpSpan(const Str &s, int32_t p) const {
        for (UChar32 c; p < (int32_t)s.size();) {
            int32_t k;
            M::next(s, p, c, k);
            if (!in(c)) break;
            p += k;
        }
        return p;
    }
    int32_t cpSpanBack(const Str &s, int32_t p) const {
        for (UChar32 c; p > 0;) {
            int32_t k;
            M::prev(s, p, c, k);
            if (!in(c)) break;
            p -= k;
        }
        return p;
    }

    int32_t span(const Str &s, USetSpanCondition cond, bool back) const {
        const int32_t n = (int32_t)s.size();
        if (cond == USET_SPAN_NOT_CONTAINED) {
            // Up to the first contained code point or string match.
            for (int32_t p = back ? n : 0; back ? p > 0 : p < n;) {
                UChar32 c;
                int32_t k;
                back ? M::prev(s, p, c, k) : M::next(s, p, c, k);
                if (in(c)) return p;
                for (const Str &str : strs)
                    if (M::match(s, back ? p - (int32_t)str.size() : p, str)) return p;
                p += back ? -k : k;
            }
            return back ? 0 : n;
        }
        if (cond == USET_SPAN_CONTAINED) {
            // The furthest position reachable over contained code points and matches.
            std::vector<bool> reach(n + 1, false);
            int32_t best = back ? n : 0;
            reach[best] = true;
            for (int32_t p = best; back ? p >= 0 : p <= n; p += back ? -1 : 1) {
                if (!reach[p]) continue;
                best = p;
                if (p == (back ? 0 : n)) break;
                UChar32 c;
                int32_t k;
                back ? M::prev(s, p, c, k) : M::next(s, p, c, k);
                if (in(c)) reach[back ? p - k : p + k] = true;
                for (const Str &str : strs) {
                    int32_t L = (int32_t)str.size();
                    if (M::match(s, back ? p - L : p, str)) reach[back ? p - L : p + L] = true;
                }
            }
            return best;
        }
        return back ? simpleBack(s) : simple(s);
    }

    // Simple: among the matches that begin inside the code point run before the
    // position (or at it) and end at or after it, the one that starts earliest,
    // then the longest; else the next code point run.
    int32_t simple(const Str &s) const {
        const int32_t n = (int32_t)s.size();
        int32_t pos = cpSpan(s, 0), runStart = 0;
        for (;;) {
            if (pos == n) return n;
            int32_t bestOverlap = -1, bestInc = -1;
            for (const Str &str : strs) {
                int32_t L = (int32_t)str.size();
                for (int32_t q = runStart; q <= pos; ++q) {
                    int32_t overlap = pos - q, inc = q + L - pos;
                    if (inc < 0 || !M::match(s, q, str)) continue;
                    if (overlap > bestOverlap || (overlap == bestOverlap && inc > bestInc)) {
                        bestOverlap = overlap;
                        bestInc = inc;
                    }
                }
            }
            if (bestOverlap >= 0) {
                pos += bestInc;
                runStart = pos;
                continue;
            }
            if (runStart != pos || pos == 0) return pos;
            int32_t end = cpSpan(s, pos);
            if (end == n || end == pos) return end;
            runStart = pos;
            pos = end;
        }
    }
    int32_t simpleBack(const Str &s) const {
        const int32_t n = (int32_t)s.size();
        int32_t pos = cpSpanBack(s, n), runEnd = n;
        for (;;) {
            if (pos == 0) return 0;
            int32_t bestOverlap = -1, bestDec = -1;
            for (const Str &str : strs) {
                int32_t L = (int32_t)str.size();
                for (int32_t e = runEnd; e >= pos; --e) {
                    int32_t overlap = e - pos, dec = pos - (e - L);
                    if (dec < 0 || !M::match(s, e - L, str)) continue;
                    if (overlap > bestOverlap || (overlap == bestOverlap && dec > bestDec)) {
                        bestOverlap = overlap;
                        bestDec = dec;
                    }
                }
            }
            if (bestOverlap >= 0) {
                pos -= bestDec;
                runEnd = pos;
                continue;
            }
            if (runEnd != pos || pos == n) return pos;
            int32_t start = cpSpanBack(s, pos);
            if (start == 0 || start == pos) return start;
            runEnd = pos;
            pos = start;
        }
    }
};

}  // namespace zyltest

#endif  // ZYL_TESTS_SETS_NAIVE_SPAN_H
