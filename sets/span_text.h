// Text as the spans of sets read it, in UTF-16 and UTF-8: runs of code points over
// a set, the membership of one code point, and where a string of the set matches.
// An ill-formed UTF-8 sequence is one code point with the membership of U+FFFD; a
// string match never splits a surrogate pair of UTF-16 text and never starts on a
// UTF-8 trail byte.
//
// The set given to these steps is either frozen without strings (its tables answer:
// the code point copy and the stop set of a frozen set's string span) or thawed (its
// code points are tested one by one; its strings are not looked at).
#ifndef ZYL_SETS_SPAN_TEXT_H
#define ZYL_SETS_SPAN_TEXT_H

#include "zyl/unicode_set.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

U_NAMESPACE_BEGIN

// The runs of code points, written once for both encodings over their steps
// (Text::next, Text::prev) and their frozen spans.
template <typename Text, typename Unit>
struct CodePointRuns {
    // The length of the run at the start of s of code points whose membership is
    // `contained`, tested one by one.
    static int32_t walk(const UnicodeSet &set, const Unit *s, int32_t length, bool contained) {
        int32_t i = 0;
        while (i < length) {
            int32_t next = i;
            if ((bool)set.contains(Text::next(s, next, length)) != contained) {
                break;
            }
            i = next;
        }
        return i;
    }
    // The start of such a run that ends at length.
    static int32_t walkBack(const UnicodeSet &set, const Unit *s, int32_t length, bool contained) {
        int32_t i = length;
        while (i > 0) {
            int32_t prev = i;
            if ((bool)set.contains(Text::prev(s, prev)) != contained) {
                break;
            }
            i = prev;
        }
        return i;
    }
    // The same, through the tables of a frozen set.
    static int32_t span(const UnicodeSet &set, const Unit *s, int32_t length,
                        USetSpanCondition cond) {
        return set.isFrozen() ? Text::frozenSpan(set, s, length, cond)
                              : walk(set, s, length, cond != USET_SPAN_NOT_CONTAINED);
    }
    static int32_t spanBack(const UnicodeSet &set, const Unit *s, int32_t length,
                            USetSpanCondition cond) {
        return set.isFrozen() ? Text::frozenSpanBack(set, s, length, cond)
                              : walkBack(set, s, length, cond != USET_SPAN_NOT_CONTAINED);
    }
};

struct Utf16Text : CodePointRuns<Utf16Text, UChar> {
    typedef UChar Unit;

    // The code point at s[i] (an unpaired surrogate by itself), moving i past it.
    static UChar32 next(const UChar *s, int32_t &i, int32_t length) {
        UChar32 c;
        U16_NEXT(s, i, length, c);
        return c;
    }
    // The code point that ends at s[i], moving i to its start.
    static UChar32 prev(const UChar *s, int32_t &i) {
        UChar32 c;
        U16_PREV(s, 0, i, c);
        return c;
    }
    static int32_t frozenSpan(const UnicodeSet &set, const UChar *s, int32_t length,
                              USetSpanCondition cond) {
        return set.span(s, length, cond);
    }
    static int32_t frozenSpanBack(const UnicodeSet &set, const UChar *s, int32_t length,
                                  USetSpanCondition cond) {
        return set.spanBack(s, length, cond);
    }
    // The length of the code point at s: positive when the set contains it, else negative.
    static int32_t oneAt(const UnicodeSet &set, const UChar *s, int32_t length) {
        UChar c = s[0];
        if (U16_IS_LEAD(c) && length >= 2 && U16_IS_TRAIL(s[1])) {
            return set.contains(U16_GET_SUPPLEMENTARY(c, s[1])) ? 2 : -2;
        }
        return set.contains(c) ? 1 : -1;
    }
    // The same for the code point that ends at s + length.
    static int32_t oneBefore(const UnicodeSet &set, const UChar *s, int32_t length) {
        UChar c = s[length - 1];
        if (U16_IS_TRAIL(c) && length >= 2 && U16_IS_LEAD(s[length - 2])) {
            return set.contains(U16_GET_SUPPLEMENTARY(s[length - 2], c)) ? 2 : -2;
        }
        return set.contains(c) ? 1 : -1;
    }
    // str (n > 0 units) equals the text at [start, start + n), which lies inside the text,
    // and splits no surrogate pair of the text.
    static bool matches(const UChar *s, int32_t length, int32_t start, const UChar *str,
                        int32_t n) {
        const UChar *t = s + start;
        int32_t i = 0;
        do {
            if (t[i] != str[i]) {
                return false;
            }
        } while (++i < n);
        if (start > 0 && U16_IS_LEAD(s[start - 1]) && U16_IS_TRAIL(s[start])) {
            return false;
        }
        int32_t end = start + n;
        return !(end < length && U16_IS_LEAD(s[end - 1]) && U16_IS_TRAIL(s[end]));
    }
    // n minus the length of the last (first) code point of str.
    static int32_t withoutLast(const UChar *str, int32_t n) {
        return n >= 2 && U16_IS_TRAIL(str[n - 1]) && U16_IS_LEAD(str[n - 2]) ? n - 2 : n - 1;
    }
    static int32_t withoutFirst(const UChar *str, int32_t n) {
        return n >= 2 && U16_IS_LEAD(str[0]) && U16_IS_TRAIL(str[1]) ? n - 2 : n - 1;
    }
};

struct Utf8Text : CodePointRuns<Utf8Text, uint8_t> {
    typedef uint8_t Unit;

    // The code point at s[i], U+FFFD for an ill-formed sequence, moving i past it.
    static UChar32 next(const uint8_t *s, int32_t &i, int32_t length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        return c >= 0 ? c : 0xfffd;
    }
    static UChar32 prev(const uint8_t *s, int32_t &i) {
        UChar32 c;
        U8_PREV(s, 0, i, c);
        return c >= 0 ? c : 0xfffd;
    }
    static int32_t frozenSpan(const UnicodeSet &set, const uint8_t *s, int32_t length,
                              USetSpanCondition cond) {
        return set.spanUTF8(reinterpret_cast<const char *>(s), length, cond);
    }
    static int32_t frozenSpanBack(const UnicodeSet &set, const uint8_t *s, int32_t length,
                                  USetSpanCondition cond) {
        return set.spanBackUTF8(reinterpret_cast<const char *>(s), length, cond);
    }
    static int32_t oneAt(const UnicodeSet &set, const uint8_t *s, int32_t length) {
        UChar32 c = s[0];
        if (c < 0x80) {
            return set.contains(c) ? 1 : -1;
        }
        int32_t i = 0;
        U8_NEXT(s, i, length, c);
        return set.contains(c >= 0 ? c : 0xfffd) ? i : -i;
    }
    static int32_t oneBefore(const UnicodeSet &set, const uint8_t *s, int32_t length) {
        UChar32 c = s[length - 1];
        if (c < 0x80) {
            return set.contains(c) ? 1 : -1;
        }
        int32_t i = length;
        U8_PREV(s, 0, i, c);
        return set.contains(c >= 0 ? c : 0xfffd) ? length - i : i - length;
    }
    // str (n > 0 bytes, the UTF-8 form of a string) equals the text at [start, start + n),
    // which lies inside the text. A match never starts on a trail byte of the text: the
    // first byte of a UTF-8 form never is one.
    static bool matches(const uint8_t *s, int32_t /*length*/, int32_t start, const uint8_t *str,
                        int32_t n) {
        const uint8_t *t = s + start;
        int32_t i = 0;
        do {
            if (t[i] != str[i]) {
                return false;
            }
        } while (++i < n);
        return true;
    }
    static int32_t withoutLast(const uint8_t *str, int32_t n) {
        int32_t i = n - 1;
        while (i > 0 && U8_IS_TRAIL(str[i])) {
            --i;
        }
        return i;
    }
    static int32_t withoutFirst(const uint8_t *str, int32_t n) {
        return n - 1 - U8_COUNT_TRAIL_BYTES(str[0]);
    }
};

U_NAMESPACE_END

#endif  // ZYL_SETS_SPAN_TEXT_H
