// UnicodeSet: spans over UTF-16 and UTF-8 text.
//
// Without strings (or when no string can change the result) a span walks the
// text code point by code point. With strings, a span also considers string
// matches:
// - contained: the furthest position reachable from the start by steps over
//   contained code points and over string matches (matches may overlap the
//   code point runs);
// - simple: from each position, the string match that starts earliest in the
//   code point run before it (then the longest), else the code point run;
// - not contained: up to the first code point in the set or the first start
//   of a string match.
// A string whose code points are all in the set ("irrelevant") cannot change
// a contained or not-contained span. String matches never split a surrogate
// pair of UTF-16 text and never start on a UTF-8 trail byte.
//
// A frozen set answers through its accelerator: the BMPSet tables, or the
// SetStringSpan when its strings matter.
#include "zyl/unicode_set.h"

#include <string.h>

#include "foundation/memory.h"
#include "foundation/platform_utils.h"
#include "sets/bmp_set.h"
#include "sets/string_span.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

U_NAMESPACE_BEGIN

namespace {

// --- code point steps, per encoding ----------------------------------------------

struct Utf16Text {
    typedef UChar Unit;

    // End of the run from start of code points whose membership is `contained`.
    static int32_t spanCodePoints(const UnicodeSet &set, const UChar *s, int32_t start,
                                  int32_t limit, bool contained) {
        int32_t i = start;
        while (i < limit) {
            int32_t next = i;
            UChar32 c;
            U16_NEXT(s, next, limit, c);
            if ((bool)set.contains(c) != contained) {
                break;
            }
            i = next;
        }
        return i;
    }
    // Start of the run that ends at limit.
    static int32_t spanBackCodePoints(const UnicodeSet &set, const UChar *s, int32_t start,
                                      int32_t limit, bool contained) {
        int32_t i = limit;
        while (i > start) {
            int32_t prev = i;
            UChar32 c;
            U16_PREV(s, start, prev, c);
            if ((bool)set.contains(c) != contained) {
                break;
            }
            i = prev;
        }
        return i;
    }
    // The length of the code point at pos: positive when it is in the set, else negative.
    static int32_t oneAt(const UnicodeSet &set, const UChar *s, int32_t pos, int32_t limit) {
        int32_t next = pos;
        UChar32 c;
        U16_NEXT(s, next, limit, c);
        return set.contains(c) ? next - pos : pos - next;
    }
    static int32_t oneBefore(const UnicodeSet &set, const UChar *s, int32_t start, int32_t pos) {
        int32_t prev = pos;
        UChar32 c;
        U16_PREV(s, start, prev, c);
        return set.contains(c) ? pos - prev : prev - pos;
    }
    // str occupies [start, start + n) of s and the match splits no surrogate pair.
    static bool matchesAt(const UChar *s, int32_t length, int32_t start, const UChar *str,
                          int32_t n) {
        if (start < 0 || start + n > length) {
            return false;
        }
        for (int32_t i = 0; i < n; ++i) {
            if (s[start + i] != str[i]) {
                return false;
            }
        }
        if (start > 0 && U16_IS_LEAD(s[start - 1]) && U16_IS_TRAIL(s[start])) {
            return false;
        }
        int32_t end = start + n;
        return !(end < length && U16_IS_LEAD(s[end - 1]) && U16_IS_TRAIL(s[end]));
    }
};

struct Utf8Text {
    typedef uint8_t Unit;

    // Ill-formed sequences count as U+FFFD.
    static int32_t spanCodePoints(const UnicodeSet &set, const uint8_t *s, int32_t start,
                                  int32_t limit, bool contained) {
        int32_t i = start;
        while (i < limit) {
            int32_t next = i;
            UChar32 c;
            U8_NEXT(s, next, limit, c);
            if (c < 0) {
                c = 0xfffd;
            }
            if ((bool)set.contains(c) != contained) {
                break;
            }
            i = next;
        }
        return i;
    }
    static int32_t spanBackCodePoints(const UnicodeSet &set, const uint8_t *s, int32_t start,
                                      int32_t limit, bool contained) {
        int32_t i = limit;
        while (i > start) {
            int32_t prev = i;
            UChar32 c;
            U8_PREV(s, start, prev, c);
            if (c < 0) {
                c = 0xfffd;
            }
            if ((bool)set.contains(c) != contained) {
                break;
            }
            i = prev;
        }
        return i;
    }
    // Next to string matches, too, an ill-formed sequence counts as U+FFFD.
    static int32_t oneAt(const UnicodeSet &set, const uint8_t *s, int32_t pos, int32_t limit) {
        int32_t next = pos;
        UChar32 c;
        U8_NEXT(s, next, limit, c);
        return set.contains(c >= 0 ? c : 0xfffd) ? next - pos : pos - next;
    }
    static int32_t oneBefore(const UnicodeSet &set, const uint8_t *s, int32_t start, int32_t pos) {
        int32_t prev = pos;
        UChar32 c;
        U8_PREV(s, start, prev, c);
        return set.contains(c >= 0 ? c : 0xfffd) ? pos - prev : prev - pos;
    }
    static bool matchesAt(const uint8_t *s, int32_t length, int32_t start, const uint8_t *str,
                          int32_t n) {
        if (start < 0 || start + n > length || U8_IS_TRAIL(s[start])) {
            return false;
        }
        for (int32_t i = 0; i < n; ++i) {
            if (s[start + i] != str[i]) {
                return false;
            }
        }
        return true;
    }
};

// --- the strings of one span call --------------------------------------------------

template <typename Unit>
struct SpanString {
    const Unit *units;
    int32_t length;
    int32_t headSpan;  // units at the start that the code points span
    int32_t tailSpan;  // units at the end that the code points span
    bool relevant;     // the code points do not span all of it
};

// The strings of a set in one encoding, built for one span call and freed with it.
template <typename Text>
class SpanStrings {
public:
    typedef typename Text::Unit Unit;
    SpanStrings(const UnicodeSet &set);
    ~SpanStrings() {
        uprv_free(items);
        uprv_free(utf8);
    }
    // FALSE when no string can change a span (or memory ran out: spans then ignore strings).
    bool needed() const { return anyRelevant; }

    SpanString<Unit> *items = nullptr;
    int32_t count = 0;
    int32_t longest = 0;

private:
    void measure(const UnicodeSet &set);
    uint8_t *utf8 = nullptr;
    bool anyRelevant = false;
};

template <>
SpanStrings<Utf16Text>::SpanStrings(const UnicodeSet &set) {
    int32_t n = set.getStringCount();
    items = (SpanString<UChar> *)uprv_malloc(sizeof(SpanString<UChar>) * (n > 0 ? n : 1));
    if (items == nullptr) {
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        const UnicodeString &s = *set.getString(i);
        items[count].units = s.getBuffer();
        items[count].length = s.length();
        ++count;
    }
    measure(set);
}

template <>
SpanStrings<Utf8Text>::SpanStrings(const UnicodeSet &set) {
    int32_t n = set.getStringCount();
    int32_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        const UnicodeString &s = *set.getString(i);
        UErrorCode ec = U_ZERO_ERROR;
        int32_t length8 = 0;
        u_strToUTF8(nullptr, 0, &length8, s.getBuffer(), s.length(), &ec);
        if (ec == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(ec)) {
            total += length8;
        }
    }
    items = (SpanString<uint8_t> *)uprv_malloc(sizeof(SpanString<uint8_t>) * (n > 0 ? n : 1));
    utf8 = (uint8_t *)uprv_malloc(total > 0 ? total : 1);
    if (items == nullptr || utf8 == nullptr) {
        return;
    }
    int32_t written = 0;
    for (int32_t i = 0; i < n; ++i) {
        const UnicodeString &s = *set.getString(i);
        UErrorCode ec = U_ZERO_ERROR;
        int32_t length8 = 0;
        u_strToUTF8((char *)utf8 + written, total - written, &length8, s.getBuffer(), s.length(),
                    &ec);
        if (U_FAILURE(ec) || length8 == 0) {
            continue;  // an unpaired surrogate: no UTF-8 form, never matched
        }
        items[count].units = utf8 + written;
        items[count].length = length8;
        ++count;
        written += length8;
    }
    measure(set);
}

template <typename Text>
void SpanStrings<Text>::measure(const UnicodeSet &set) {
    for (int32_t i = 0; i < count; ++i) {
        SpanString<Unit> &item = items[i];
        item.headSpan = Text::spanCodePoints(set, item.units, 0, item.length, true);
        item.tailSpan =
            item.length - Text::spanBackCodePoints(set, item.units, 0, item.length, true);
        item.relevant = item.headSpan < item.length;
        anyRelevant = anyRelevant || item.relevant;
        if (item.length > longest) {
            longest = item.length;
        }
    }
}

// Flags for the string matches that end ahead of the current position: flag k means
// a match ends k units after it. A ring of longest + 1 slots.
class OffsetRing {
public:
    OffsetRing() {}
    ~OffsetRing() {
        if (flags != stackFlags) {
            uprv_free(flags);
        }
    }
    bool init(int32_t longest) {
        size = longest + 1;
        if (size > (int32_t)sizeof(stackFlags)) {
            flags = (uint8_t *)uprv_malloc(size);
            if (flags == nullptr) {
                return false;
            }
        }
        uprv_memset(flags, 0, size);
        return true;
    }
    bool isEmpty() const { return count == 0; }
    bool contains(int32_t k) const { return flags[slot(k)] != 0; }
    void add(int32_t k) {
        flags[slot(k)] = 1;
        ++count;
    }
    // Moves the position on by d units; matches ending within them are dropped.
    void shift(int32_t d) {
        for (int32_t k = 1; k <= d && k < size; ++k) {
            if (flags[slot(k)] != 0) {
                flags[slot(k)] = 0;
                --count;
            }
        }
        start = slot(d);
    }
    // Moves to the nearest match end; returns its distance.
    int32_t popMinimum() {
        for (int32_t k = 1;; ++k) {
            int32_t i = slot(k);
            if (flags[i] != 0) {
                flags[i] = 0;
                --count;
                start = i;
                return k;
            }
        }
    }

private:
    int32_t slot(int32_t k) const { return (start + k) % size; }
    uint8_t stackFlags[32];
    uint8_t *flags = stackFlags;
    int32_t size = 1;
    int32_t start = 0;
    int32_t count = 0;
};

template <typename Text>
int32_t spanWithStrings(const UnicodeSet &set, const SpanStrings<Text> &strs,
                        const typename Text::Unit *s, int32_t length, USetSpanCondition cond) {
    if (cond == USET_SPAN_NOT_CONTAINED) {
        int32_t pos = 0;
        while (pos < length) {
            int32_t k = Text::oneAt(set, s, pos, length);
            if (k > 0) {
                return pos;
            }
            for (int32_t i = 0; i < strs.count; ++i) {
                const SpanString<typename Text::Unit> &str = strs.items[i];
                if (str.relevant && Text::matchesAt(s, length, pos, str.units, str.length)) {
                    return pos;
                }
            }
            pos -= k;
        }
        return length;
    }
    int32_t pos = Text::spanCodePoints(set, s, 0, length, true);
    if (pos == length) {
        return length;
    }
    int32_t run = pos;
    int32_t rest = length - pos;
    OffsetRing ring;
    if (cond == USET_SPAN_CONTAINED && !ring.init(strs.longest)) {
        return pos;  // no room to track the matches: the code point span alone
    }
    for (;;) {
        if (cond == USET_SPAN_CONTAINED) {
            for (int32_t i = 0; i < strs.count; ++i) {
                const SpanString<typename Text::Unit> &str = strs.items[i];
                if (!str.relevant) {
                    continue;
                }
                int32_t overlap = str.headSpan < run ? str.headSpan : run;
                int32_t inc = str.length - overlap;
                while (inc <= rest) {
                    if (!ring.contains(inc) &&
                        Text::matchesAt(s, length, pos - overlap, str.units, str.length)) {
                        if (inc == rest) {
                            return length;
                        }
                        ring.add(inc);
                    }
                    if (overlap == 0) {
                        break;
                    }
                    --overlap;
                    ++inc;
                }
            }
        } else {
            // Simple: the match that starts earliest, then the longest.
            int32_t bestInc = 0;
            int32_t bestOverlap = 0;
            for (int32_t i = 0; i < strs.count; ++i) {
                const SpanString<typename Text::Unit> &str = strs.items[i];
                int32_t overlap = str.relevant ? str.headSpan : str.length;
                if (overlap > run) {
                    overlap = run;
                }
                int32_t inc = str.length - overlap;
                while (inc <= rest && overlap >= bestOverlap) {
                    if ((overlap > bestOverlap || inc > bestInc) &&
                        Text::matchesAt(s, length, pos - overlap, str.units, str.length)) {
                        bestInc = inc;
                        bestOverlap = overlap;
                        break;
                    }
                    --overlap;
                    ++inc;
                }
            }
            if (bestInc != 0 || bestOverlap != 0) {
                pos += bestInc;
                rest -= bestInc;
                if (rest == 0) {
                    return length;
                }
                run = 0;
                continue;
            }
        }
        if (run != 0 || pos == 0) {
            // After a code point run: done unless a match ends further on.
            if (ring.isEmpty()) {
                return pos;
            }
        } else if (ring.isEmpty()) {
            // After a string match: continue with the code points that follow it.
            run = Text::spanCodePoints(set, s, pos, length, true) - pos;
            if (run == rest || run == 0) {
                return pos + run;
            }
            pos += run;
            rest -= run;
            continue;
        } else {
            int32_t k = Text::oneAt(set, s, pos, length);
            if (k > 0) {
                if (k == rest) {
                    return length;
                }
                pos += k;
                rest -= k;
                ring.shift(k);
                run = 0;
                continue;
            }
        }
        int32_t k = ring.popMinimum();
        pos += k;
        rest -= k;
        run = 0;
    }
}

template <typename Text>
int32_t spanBackWithStrings(const UnicodeSet &set, const SpanStrings<Text> &strs,
                            const typename Text::Unit *s, int32_t length, USetSpanCondition cond) {
    if (cond == USET_SPAN_NOT_CONTAINED) {
        int32_t pos = length;
        while (pos > 0) {
            int32_t k = Text::oneBefore(set, s, 0, pos);
            if (k > 0) {
                return pos;
            }
            for (int32_t i = 0; i < strs.count; ++i) {
                const SpanString<typename Text::Unit> &str = strs.items[i];
                if (str.relevant &&
                    Text::matchesAt(s, length, pos - str.length, str.units, str.length)) {
                    return pos;
                }
            }
            pos += k;
        }
        return 0;
    }
    int32_t pos = Text::spanBackCodePoints(set, s, 0, length, true);
    if (pos == 0) {
        return 0;
    }
    int32_t run = length - pos;
    int32_t rest = pos;
    OffsetRing ring;
    if (cond == USET_SPAN_CONTAINED && !ring.init(strs.longest)) {
        return pos;
    }
    for (;;) {
        if (cond == USET_SPAN_CONTAINED) {
            for (int32_t i = 0; i < strs.count; ++i) {
                const SpanString<typename Text::Unit> &str = strs.items[i];
                if (!str.relevant) {
                    continue;
                }
                int32_t overlap = str.tailSpan < run ? str.tailSpan : run;
                int32_t dec = str.length - overlap;
                while (dec <= rest) {
                    if (!ring.contains(dec) &&
                        Text::matchesAt(s, length, pos - dec, str.units, str.length)) {
                        if (dec == rest) {
                            return 0;
                        }
                        ring.add(dec);
                    }
                    if (overlap == 0) {
                        break;
                    }
                    --overlap;
                    ++dec;
                }
            }
        } else {
            int32_t bestDec = 0;
            int32_t bestOverlap = 0;
            for (int32_t i = 0; i < strs.count; ++i) {
                const SpanString<typename Text::Unit> &str = strs.items[i];
                int32_t overlap = str.relevant ? str.tailSpan : str.length;
                if (overlap > run) {
                    overlap = run;
                }
                int32_t dec = str.length - overlap;
                while (dec <= rest && overlap >= bestOverlap) {
                    if ((overlap > bestOverlap || dec > bestDec) &&
                        Text::matchesAt(s, length, pos - dec, str.units, str.length)) {
                        bestDec = dec;
                        bestOverlap = overlap;
                        break;
                    }
                    --overlap;
                    ++dec;
                }
            }
            if (bestDec != 0 || bestOverlap != 0) {
                pos -= bestDec;
                rest -= bestDec;
                if (rest == 0) {
                    return 0;
                }
                run = 0;
                continue;
            }
        }
        if (run != 0 || pos == length) {
            if (ring.isEmpty()) {
                return pos;
            }
        } else if (ring.isEmpty()) {
            int32_t start = Text::spanBackCodePoints(set, s, 0, pos, true);
            run = pos - start;
            if (start == 0 || run == 0) {
                return start;
            }
            pos = start;
            rest = pos;
            continue;
        } else {
            int32_t k = Text::oneBefore(set, s, 0, pos);
            if (k > 0) {
                if (k == rest) {
                    return 0;
                }
                pos -= k;
                rest -= k;
                ring.shift(k);
                run = 0;
                continue;
            }
        }
        int32_t k = ring.popMinimum();
        pos -= k;
        rest -= k;
        run = 0;
    }
}

template <typename Text>
int32_t spanText(const UnicodeSet &set, const typename Text::Unit *s, int32_t length,
                 USetSpanCondition cond, bool backward) {
    if (set.getStringCount() > 0) {
        SpanStrings<Text> strs(set);
        if (strs.needed()) {
            return backward ? spanBackWithStrings<Text>(set, strs, s, length, cond)
                            : spanWithStrings<Text>(set, strs, s, length, cond);
        }
    }
    bool contained = cond != USET_SPAN_NOT_CONTAINED;
    return backward ? Text::spanBackCodePoints(set, s, 0, length, contained)
                    : Text::spanCodePoints(set, s, 0, length, contained);
}

}  // namespace

int32_t UnicodeSet::span(const UChar *s, int32_t length, USetSpanCondition spanCondition) const {
    if (s == nullptr) {
        return 0;
    }
    if (length < 0) {
        length = u_strlen(s);
    }
    if (length == 0) {
        return 0;
    }
    if (bmpSet != nullptr) {
        return (int32_t)(bmpSet->span(s, s + length, spanCondition) - s);
    }
    if (stringSpan != nullptr && stringSpan->needsStringSpanUTF16()) {
        return stringSpan->span(s, length, spanCondition);
    }
    return spanText<Utf16Text>(*this, s, length, spanCondition, false);
}

int32_t UnicodeSet::spanBack(const UChar *s, int32_t length,
                             USetSpanCondition spanCondition) const {
    if (s == nullptr) {
        return 0;
    }
    if (length < 0) {
        length = u_strlen(s);
    }
    if (length == 0) {
        return 0;
    }
    if (bmpSet != nullptr) {
        return (int32_t)(bmpSet->spanBack(s, s + length, spanCondition) - s);
    }
    if (stringSpan != nullptr && stringSpan->needsStringSpanUTF16()) {
        return stringSpan->spanBack(s, length, spanCondition);
    }
    return spanText<Utf16Text>(*this, s, length, spanCondition, true);
}

int32_t UnicodeSet::spanUTF8(const char *s, int32_t length, USetSpanCondition spanCondition) const {
    if (s == nullptr) {
        return 0;
    }
    if (length < 0) {
        length = (int32_t)uprv_strlen(s);
    }
    if (length == 0) {
        return 0;
    }
    const uint8_t *s8 = (const uint8_t *)s;
    if (bmpSet != nullptr) {
        return (int32_t)(bmpSet->spanUTF8(s8, length, spanCondition) - s8);
    }
    if (stringSpan != nullptr && stringSpan->needsStringSpanUTF8()) {
        return stringSpan->spanUTF8(s8, length, spanCondition);
    }
    return spanText<Utf8Text>(*this, s8, length, spanCondition, false);
}

int32_t UnicodeSet::spanBackUTF8(const char *s, int32_t length,
                                 USetSpanCondition spanCondition) const {
    if (s == nullptr) {
        return 0;
    }
    if (length < 0) {
        length = (int32_t)uprv_strlen(s);
    }
    if (length == 0) {
        return 0;
    }
    const uint8_t *s8 = (const uint8_t *)s;
    if (bmpSet != nullptr) {
        return bmpSet->spanBackUTF8(s8, length, spanCondition);
    }
    if (stringSpan != nullptr && stringSpan->needsStringSpanUTF8()) {
        return stringSpan->spanBackUTF8(s8, length, spanCondition);
    }
    return spanText<Utf8Text>(*this, s8, length, spanCondition, true);
}

U_NAMESPACE_END
