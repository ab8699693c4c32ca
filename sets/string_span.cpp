// SetStringSpan: spans over a frozen set with strings.
//
// A contained span is the furthest position reachable from the start by steps
// over contained code points and over string matches; the matches may overlap
// the code point spans, so each string is tried at every start inside the span
// that ends at the current position, as far back as the string's own leading
// span reaches. Match ends ahead of the position are kept as flags in a ring.
// The simple condition takes, at each step, the match that starts earliest
// (then the longest). A not-contained span stops at the first contained code
// point or the first start of a relevant string.
#include "sets/string_span.h"

#include "foundation/memory.h"
#include "foundation/vector.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

U_NAMESPACE_BEGIN

namespace {

inline uint8_t makeSpanLengthByte(int32_t spanLength) {
    return spanLength < 0xfe ? (uint8_t)spanLength : (uint8_t)0xfe;
}

// The UTF-8 length of s, or 0 when it holds an unpaired surrogate (no UTF-8 form).
int32_t utf8LengthOf(const UChar *s, int32_t length) {
    int32_t n = 0;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(s, i, length, c);
        if (U_IS_SURROGATE(c)) {
            return 0;
        }
        n += U8_LENGTH(c);
    }
    return n;
}

// Writes the UTF-8 form of s (whose length utf8LengthOf returned, > 0) to dest.
void writeUtf8(const UChar *s, int32_t length, uint8_t *dest) {
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(s, i, length, c);
        if (c <= 0x7f) {
            *dest++ = (uint8_t)c;
        } else if (c <= 0x7ff) {
            *dest++ = (uint8_t)(0xc0 | (c >> 6));
            *dest++ = (uint8_t)(0x80 | (c & 0x3f));
        } else if (c <= 0xffff) {
            *dest++ = (uint8_t)(0xe0 | (c >> 12));
            *dest++ = (uint8_t)(0x80 | ((c >> 6) & 0x3f));
            *dest++ = (uint8_t)(0x80 | (c & 0x3f));
        } else {
            *dest++ = (uint8_t)(0xf0 | (c >> 18));
            *dest++ = (uint8_t)(0x80 | ((c >> 12) & 0x3f));
            *dest++ = (uint8_t)(0x80 | ((c >> 6) & 0x3f));
            *dest++ = (uint8_t)(0x80 | (c & 0x3f));
        }
    }
}

// Flags for the string matches that end ahead of the current position: flag k
// means a match ends k units after it (1 <= k <= capacity; k = capacity is the
// start's own slot). Lives in the span call's frame.
class OffsetRing {
public:
    OffsetRing() : list(staticList), capacity(kStaticCapacity), length(0), start(0) {}
    ~OffsetRing() {
        if (list != staticList) {
            uprv_free(list);
        }
    }
    // FALSE when the longer ring cannot be allocated.
    bool setMaxLength(int32_t maxLength) {
        if (maxLength > kStaticCapacity) {
            list = (UBool *)uprv_malloc(sizeof(UBool) * (size_t)maxLength);
            if (list == nullptr) {
                list = staticList;
                return false;
            }
            capacity = maxLength;
        }
        uprv_memset(list, 0, sizeof(UBool) * (size_t)capacity);
        return true;
    }
    bool isEmpty() const { return length == 0; }
    bool containsOffset(int32_t offset) const { return list[slot(offset)] != 0; }
    void addOffset(int32_t offset) {
        list[slot(offset)] = TRUE;
        ++length;
    }
    // Moves the position on by delta; match ends up to the new position are dropped.
    void shift(int32_t delta) {
        for (int32_t k = 1; k <= delta; ++k) {
            int32_t i = slot(k);
            if (list[i]) {
                list[i] = FALSE;
                --length;
            }
        }
        start = slot(delta);
    }
    // Moves to the nearest match end and returns its distance. Not on an empty ring.
    int32_t popMinimum() {
        int32_t i = start;
        while (++i < capacity) {
            if (list[i]) {
                list[i] = FALSE;
                --length;
                int32_t result = i - start;
                start = i;
                return result;
            }
        }
        int32_t result = capacity - start;
        i = 0;
        while (!list[i]) {
            ++i;
        }
        list[i] = FALSE;
        --length;
        start = i;
        return result + i;
    }

private:
    enum { kStaticCapacity = 16 };
    int32_t slot(int32_t offset) const {
        int32_t i = start + offset;
        return i >= capacity ? i - capacity : i;
    }
    UBool staticList[kStaticCapacity];
    UBool *list;
    int32_t capacity;
    int32_t length;
    int32_t start;
};

}  // namespace

// --- the two encodings ------------------------------------------------------------

struct StringSpanUtf16 {
    typedef UChar Unit;

    // Walks the strings in order.
    struct Cursor {
        explicit Cursor(const SetStringSpan &span) : strings(span.strings) {}
        // False when the string has no form in this encoding.
        bool load(int32_t i) {
            const UnicodeString &str = *(const UnicodeString *)strings.elementAt(i);
            units = str.getBuffer();
            length = str.length();
            return length > 0;
        }
        const UVector &strings;
        const UChar *units = nullptr;
        int32_t length = 0;
    };

    static int32_t maxLength(const SetStringSpan &span) { return span.maxLength16; }
    static const uint8_t *fwdLengths(const SetStringSpan &span) { return span.spanLengths; }
    static const uint8_t *backLengths(const SetStringSpan &span) {
        return span.all ? span.spanLengths + span.strings.size() : span.spanLengths;
    }

    static int32_t span(const UnicodeSet &set, const UChar *s, int32_t length,
                        USetSpanCondition cond) {
        return set.span(s, length, cond);
    }
    static int32_t spanBack(const UnicodeSet &set, const UChar *s, int32_t length,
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
    // str (n units) equals the text at start and splits no surrogate pair of the text.
    static bool matches(const UChar *s, int32_t length, int32_t start, const UChar *str,
                        int32_t n) {
        const UChar *t = s + start;
        for (int32_t i = 0; i < n; ++i) {
            if (t[i] != str[i]) {
                return false;
            }
        }
        if (start > 0 && U16_IS_LEAD(s[start - 1]) && U16_IS_TRAIL(s[start])) {
            return false;
        }
        int32_t end = start + n;
        return !(end < length && U16_IS_LEAD(s[end - 1]) && U16_IS_TRAIL(s[end]));
    }
    // n minus the length of its last (first) code point.
    static int32_t withoutLast(const UChar *str, int32_t n) {
        return n >= 2 && U16_IS_TRAIL(str[n - 1]) && U16_IS_LEAD(str[n - 2]) ? n - 2 : n - 1;
    }
    static int32_t withoutFirst(const UChar *str, int32_t n) {
        return n >= 2 && U16_IS_LEAD(str[0]) && U16_IS_TRAIL(str[1]) ? n - 2 : n - 1;
    }
};

struct StringSpanUtf8 {
    typedef uint8_t Unit;

    struct Cursor {
        explicit Cursor(const SetStringSpan &span) : next(span.utf8), lengths(span.utf8Lengths) {}
        // Strings are walked in order: the UTF-8 forms are concatenated.
        bool load(int32_t i) {
            units = next;
            length = lengths[i];
            next += length;
            return length > 0;
        }
        const uint8_t *next;
        const int32_t *lengths;
        const uint8_t *units = nullptr;
        int32_t length = 0;
    };

    static int32_t maxLength(const SetStringSpan &span) { return span.maxLength8; }
    static const uint8_t *fwdLengths(const SetStringSpan &span) {
        return span.all ? span.spanLengths + 2 * span.strings.size() : span.spanLengths;
    }
    static const uint8_t *backLengths(const SetStringSpan &span) {
        return span.all ? span.spanLengths + 3 * span.strings.size() : span.spanLengths;
    }

    static int32_t span(const UnicodeSet &set, const uint8_t *s, int32_t length,
                        USetSpanCondition cond) {
        return set.spanUTF8((const char *)s, length, cond);
    }
    static int32_t spanBack(const UnicodeSet &set, const uint8_t *s, int32_t length,
                            USetSpanCondition cond) {
        return set.spanBackUTF8((const char *)s, length, cond);
    }
    // An ill-formed sequence is one code point with the membership of U+FFFD, as in the
    // code point spans.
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
    static bool matches(const uint8_t *s, int32_t /*length*/, int32_t start, const uint8_t *str,
                        int32_t n) {
        const uint8_t *t = s + start;
        if (U8_IS_TRAIL(*t)) {
            return false;
        }
        for (int32_t i = 0; i < n; ++i) {
            if (t[i] != str[i]) {
                return false;
            }
        }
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

// --- matches across the edge of a code point span -----------------------------------
//
// A string of n units may match with `overlap` of its units inside the code point span
// that ends at pos, starting at pos - overlap, and step = n - overlap units beyond it.
// lengthByte is the string's entry in the forward span lengths, limit the text that
// lies beyond pos.

// The contained span: flags the step of every such match in offsets. True when one
// reaches limit, the end of the text.
template <typename Enc>
static inline bool flagEdgeMatches(const typename Enc::Unit *s, int32_t length, int32_t pos,
                                   int32_t limit, int32_t spanLength, const typename Enc::Unit *str,
                                   int32_t n, int32_t lengthByte, OffsetRing &offsets) {
    int32_t overlap = lengthByte;
    if (overlap == 0xfe) {
        // At most all but its last code point: it cannot lie wholly inside a span.
        overlap = Enc::withoutLast(str, n);
    }
    if (overlap > spanLength) {
        overlap = spanLength;
    }
    int32_t step = n - overlap;
    for (;;) {
        if (step > limit) {
            return false;
        }
        if (!offsets.containsOffset(step) && Enc::matches(s, length, pos - overlap, str, n)) {
            if (step == limit) {
                return true;
            }
            offsets.addOffset(step);
        }
        if (overlap == 0) {
            return false;
        }
        --overlap;
        ++step;
    }
}

// The simple span: keeps in maxStep/maxOverlap the match that reaches furthest into the
// span, then furthest beyond it.
template <typename Enc>
static inline void findLongestEdgeMatch(const typename Enc::Unit *s, int32_t length, int32_t pos,
                                        int32_t limit, int32_t spanLength,
                                        const typename Enc::Unit *str, int32_t n,
                                        int32_t lengthByte, int32_t &maxStep, int32_t &maxOverlap) {
    int32_t overlap = lengthByte >= 0xfe ? n : lengthByte;
    if (overlap > spanLength) {
        overlap = spanLength;
    }
    int32_t step = n - overlap;
    while (step <= limit && overlap >= maxOverlap) {
        if ((overlap > maxOverlap || step > maxStep) &&
            Enc::matches(s, length, pos - overlap, str, n)) {
            maxStep = step;
            maxOverlap = overlap;
            return;
        }
        --overlap;
        ++step;
    }
}

// --- construction -------------------------------------------------------------------

SetStringSpan::SetStringSpan(const UnicodeSet &set, const UVector &setStrings, uint32_t which)
    : spanSet(0, 0x10ffff), pSpanNotSet(nullptr), strings(setStrings), utf8Lengths(nullptr),
      spanLengths(nullptr), utf8(nullptr), utf8Length(0), maxLength16(0), maxLength8(0),
      all((UBool)(which == ALL)) {
    spanSet.retainAll(set);
    if (which & NOT_CONTAINED) {
        pSpanNotSet = &spanSet;
    }

    // Measure: the longest strings, the UTF-8 bytes needed, whether any string matters.
    int32_t stringsLength = strings.size();
    bool someRelevant = false;
    for (int32_t i = 0; i < stringsLength; ++i) {
        const UnicodeString &str = *(const UnicodeString *)strings.elementAt(i);
        const UChar *s16 = str.getBuffer();
        int32_t length16 = str.length();
        int32_t spanLength = spanSet.span(s16, length16, USET_SPAN_CONTAINED);
        bool relevant = spanLength < length16;
        someRelevant = someRelevant || relevant;
        if ((which & UTF16) && length16 > maxLength16) {
            maxLength16 = length16;
        }
        if ((which & UTF8) && (relevant || (which & CONTAINED))) {
            int32_t length8 = utf8LengthOf(s16, length16);
            utf8Length += length8;
            if (length8 > maxLength8) {
                maxLength8 = length8;
            }
        }
    }
    if (!someRelevant) {
        maxLength16 = maxLength8 = 0;
        return;
    }

    if (all) {
        spanSet.freeze();
    }

    int32_t allocSize;
    if (all) {
        allocSize = stringsLength * (4 + 1 + 1 + 1 + 1) + utf8Length;
    } else if (which & UTF8) {
        allocSize = stringsLength * (4 + 1) + utf8Length;
    } else {
        allocSize = stringsLength;
    }
    void *block = allocateBlock(allocSize);
    if (block == nullptr) {
        return;
    }
    setPointers(block, stringsLength, which);
    uint8_t *spanBackLengths = all ? spanLengths + stringsLength : spanLengths;
    uint8_t *spanUTF8Lengths = all ? spanLengths + 2 * stringsLength : spanLengths;
    uint8_t *spanBackUTF8Lengths = all ? spanLengths + 3 * stringsLength : spanLengths;

    int32_t utf8Count = 0;  // UTF-8 bytes written so far
    for (int32_t i = 0; i < stringsLength; ++i) {
        const UnicodeString &str = *(const UnicodeString *)strings.elementAt(i);
        const UChar *s16 = str.getBuffer();
        int32_t length16 = str.length();
        int32_t spanLength = spanSet.span(s16, length16, USET_SPAN_CONTAINED);
        if (spanLength < length16) {  // relevant
            if (which & UTF16) {
                if (which & CONTAINED) {
                    if (which & FWD) {
                        spanLengths[i] = makeSpanLengthByte(spanLength);
                    }
                    if (which & BACK) {
                        spanLength =
                            length16 - spanSet.spanBack(s16, length16, USET_SPAN_CONTAINED);
                        spanBackLengths[i] = makeSpanLengthByte(spanLength);
                    }
                } else {
                    spanLengths[i] = spanBackLengths[i] = 0;  // only its presence matters
                }
            }
            if (which & UTF8) {
                uint8_t *s8 = utf8 + utf8Count;
                int32_t length8 = utf8LengthOf(s16, length16);
                if (length8 > 0) {
                    writeUtf8(s16, length16, s8);
                }
                utf8Lengths[i] = length8;
                utf8Count += length8;
                if (length8 == 0) {
                    spanUTF8Lengths[i] = spanBackUTF8Lengths[i] = 0xff;  // never matched
                } else if (which & CONTAINED) {
                    if (which & FWD) {
                        spanLength =
                            spanSet.spanUTF8((const char *)s8, length8, USET_SPAN_CONTAINED);
                        spanUTF8Lengths[i] = makeSpanLengthByte(spanLength);
                    }
                    if (which & BACK) {
                        spanLength = length8 - spanSet.spanBackUTF8((const char *)s8, length8,
                                                                    USET_SPAN_CONTAINED);
                        spanBackUTF8Lengths[i] = makeSpanLengthByte(spanLength);
                    }
                } else {
                    spanUTF8Lengths[i] = spanBackUTF8Lengths[i] = 0;
                }
            }
            if (which & NOT_CONTAINED) {
                // The stop set must stop where a relevant string starts (ends).
                if (which & FWD) {
                    addToSpanNotSet(str.char32At(0));
                }
                if (which & BACK) {
                    addToSpanNotSet(str.char32At(length16 - 1));
                }
            }
        } else {  // irrelevant: all its code points are contained
            if (which & UTF8) {
                if (which & CONTAINED) {  // needed for the longest match
                    uint8_t *s8 = utf8 + utf8Count;
                    int32_t length8 = utf8LengthOf(s16, length16);
                    if (length8 > 0) {
                        writeUtf8(s16, length16, s8);
                    }
                    utf8Lengths[i] = length8;
                    utf8Count += length8;
                } else {
                    utf8Lengths[i] = 0;
                }
            }
            if (all) {
                spanLengths[i] = spanBackLengths[i] = spanUTF8Lengths[i] = spanBackUTF8Lengths[i] =
                    0xff;
            } else {
                spanLengths[i] = 0xff;
            }
        }
    }

    if (all && pSpanNotSet != nullptr) {
        pSpanNotSet->freeze();
    }
}

void SetStringSpan::setPointers(void *block, int32_t stringsLength, uint32_t which) {
    if (all || (which & UTF8)) {
        utf8Lengths = (int32_t *)block;
        spanLengths = (uint8_t *)(utf8Lengths + stringsLength);
        utf8 = spanLengths + (all ? 4 : 1) * stringsLength;
    } else {
        utf8Lengths = nullptr;
        spanLengths = (uint8_t *)block;
        utf8 = nullptr;
    }
}

void *SetStringSpan::allocateBlock(int32_t allocSize) {
    if (allocSize <= (int32_t)sizeof(staticLengths)) {
        return staticLengths;
    }
    void *block = uprv_malloc((size_t)allocSize);
    if (block == nullptr) {
        maxLength16 = maxLength8 = 0;  // no strings to match: spans of code points only
    }
    return block;
}

void *SetStringSpan::metaBlock() const {
    return utf8Lengths != nullptr ? (void *)utf8Lengths : (void *)spanLengths;
}

SetStringSpan::SetStringSpan(const SetStringSpan &other, const UVector &newSetStrings)
    : UMemory(other), spanSet(other.spanSet), pSpanNotSet(nullptr), strings(newSetStrings),
      utf8Lengths(nullptr), spanLengths(nullptr), utf8(nullptr), utf8Length(other.utf8Length),
      maxLength16(other.maxLength16), maxLength8(other.maxLength8), all(TRUE) {
    if (other.pSpanNotSet == &other.spanSet || other.pSpanNotSet == nullptr) {
        pSpanNotSet = other.pSpanNotSet == nullptr ? nullptr : &spanSet;
    } else {
        pSpanNotSet = (UnicodeSet *)other.pSpanNotSet->clone();
        if (pSpanNotSet == nullptr || pSpanNotSet->isBogus()) {
            delete pSpanNotSet;
            pSpanNotSet = &spanSet;  // spans may then pass over a string start
        }
    }
    if (other.metaBlock() == nullptr) {
        return;  // nothing to copy: the source needs no strings
    }
    int32_t stringsLength = strings.size();
    int32_t allocSize = stringsLength * (4 + 1 + 1 + 1 + 1) + utf8Length;
    void *block = allocateBlock(allocSize);
    if (block == nullptr) {
        return;
    }
    uprv_memcpy(block, other.metaBlock(), (size_t)allocSize);
    setPointers(block, stringsLength, ALL);
}

SetStringSpan::~SetStringSpan() {
    if (pSpanNotSet != nullptr && pSpanNotSet != &spanSet) {
        delete pSpanNotSet;
    }
    void *block = metaBlock();
    if (block != nullptr && block != staticLengths) {
        uprv_free(block);
    }
}

void SetStringSpan::addToSpanNotSet(UChar32 c) {
    if (pSpanNotSet == nullptr || pSpanNotSet == &spanSet) {
        if (spanSet.contains(c)) {
            return;  // already a stop
        }
        UnicodeSet *newSet = (UnicodeSet *)spanSet.cloneAsThawed();
        if (newSet == nullptr || newSet->isBogus()) {
            delete newSet;
            return;
        }
        pSpanNotSet = newSet;
    }
    pSpanNotSet->add(c);
}

// --- contained and simple spans ------------------------------------------------------

template <typename Enc>
int32_t SetStringSpan::spanForward(const typename Enc::Unit *s, int32_t length,
                                   USetSpanCondition spanCondition) const {
    if (spanCondition == USET_SPAN_NOT_CONTAINED) {
        return spanNot<Enc>(s, length);
    }
    int32_t spanLength = Enc::span(spanSet, s, length, USET_SPAN_CONTAINED);
    if (spanLength == length) {
        return length;
    }
    OffsetRing offsets;
    if (spanCondition == USET_SPAN_CONTAINED && !offsets.setMaxLength(Enc::maxLength(*this))) {
        return spanLength;  // no room to track the matches: the code point span alone
    }
    const uint8_t *lengths = Enc::fwdLengths(*this);
    const int32_t stringsLength = strings.size();
    int32_t pos = spanLength;
    int32_t rest = length - pos;
    for (;;) {
        if (spanCondition == USET_SPAN_CONTAINED) {
            typename Enc::Cursor str(*this);
            for (int32_t i = 0; i < stringsLength; ++i) {
                if (!str.load(i) || lengths[i] == 0xff) {
                    continue;
                }
                if (flagEdgeMatches<Enc>(s, length, pos, rest, spanLength, str.units, str.length,
                                         lengths[i], offsets)) {
                    return length;  // reaches the end
                }
            }
        } else {
            // Simple: the match that starts earliest, then the longest.
            int32_t maxInc = 0;
            int32_t maxOverlap = 0;
            typename Enc::Cursor str(*this);
            for (int32_t i = 0; i < stringsLength; ++i) {
                if (!str.load(i)) {
                    continue;
                }
                findLongestEdgeMatch<Enc>(s, length, pos, rest, spanLength, str.units, str.length,
                                          lengths[i], maxInc, maxOverlap);
            }
            if (maxInc != 0 || maxOverlap != 0) {
                pos += maxInc;
                rest -= maxInc;
                if (rest == 0) {
                    return length;
                }
                spanLength = 0;  // no code point span before pos
                continue;
            }
        }
        if (spanLength != 0 || pos == 0) {
            // After a code point span: done unless a match ends further on.
            if (offsets.isEmpty()) {
                return pos;
            }
        } else if (offsets.isEmpty()) {
            // After a string match: continue with the code points that follow it.
            spanLength = Enc::span(spanSet, s + pos, rest, USET_SPAN_CONTAINED);
            if (spanLength == rest || spanLength == 0) {
                return pos + spanLength;
            }
            pos += spanLength;
            rest -= spanLength;
            continue;
        } else {
            // Step one code point at a time while match ends lie ahead.
            int32_t cpLength = Enc::oneAt(spanSet, s + pos, rest);
            if (cpLength > 0) {
                if (cpLength == rest) {
                    return length;
                }
                pos += cpLength;
                rest -= cpLength;
                offsets.shift(cpLength);
                spanLength = 0;
                continue;
            }
        }
        int32_t minOffset = offsets.popMinimum();
        pos += minOffset;
        rest -= minOffset;
        spanLength = 0;
    }
}

template <typename Enc>
int32_t SetStringSpan::spanBackward(const typename Enc::Unit *s, int32_t length,
                                    USetSpanCondition spanCondition) const {
    if (spanCondition == USET_SPAN_NOT_CONTAINED) {
        return spanNotBack<Enc>(s, length);
    }
    int32_t pos = Enc::spanBack(spanSet, s, length, USET_SPAN_CONTAINED);
    if (pos == 0) {
        return 0;
    }
    int32_t spanLength = length - pos;
    OffsetRing offsets;
    if (spanCondition == USET_SPAN_CONTAINED && !offsets.setMaxLength(Enc::maxLength(*this))) {
        return pos;
    }
    const uint8_t *lengths = Enc::backLengths(*this);
    const int32_t stringsLength = strings.size();
    for (;;) {
        if (spanCondition == USET_SPAN_CONTAINED) {
            typename Enc::Cursor str(*this);
            for (int32_t i = 0; i < stringsLength; ++i) {
                if (!str.load(i) || lengths[i] == 0xff) {
                    continue;
                }
                // The mirror of flagEdgeMatches, written out: a helper for both
                // directions measured 3-8% slower backward.
                const int32_t n = str.length;
                int32_t overlap = lengths[i];
                if (overlap == 0xfe) {
                    overlap = Enc::withoutFirst(str.units, n);
                }
                if (overlap > spanLength) {
                    overlap = spanLength;
                }
                int32_t dec = n - overlap;
                for (;;) {
                    if (dec > pos) {
                        break;
                    }
                    if (!offsets.containsOffset(dec) &&
                        Enc::matches(s, length, pos - dec, str.units, n)) {
                        if (dec == pos) {
                            return 0;  // reaches the start
                        }
                        offsets.addOffset(dec);
                    }
                    if (overlap == 0) {
                        break;
                    }
                    --overlap;
                    ++dec;
                }
            }
        } else {
            int32_t maxDec = 0;
            int32_t maxOverlap = 0;
            typename Enc::Cursor str(*this);
            for (int32_t i = 0; i < stringsLength; ++i) {
                if (!str.load(i)) {
                    continue;
                }
                // The mirror of findLongestEdgeMatch, written out for the same reason.
                const int32_t n = str.length;
                int32_t overlap = lengths[i];
                if (overlap >= 0xfe) {
                    overlap = n;
                }
                if (overlap > spanLength) {
                    overlap = spanLength;
                }
                int32_t dec = n - overlap;
                while (dec <= pos && overlap >= maxOverlap) {
                    if ((overlap > maxOverlap || dec > maxDec) &&
                        Enc::matches(s, length, pos - dec, str.units, n)) {
                        maxDec = dec;
                        maxOverlap = overlap;
                        break;
                    }
                    --overlap;
                    ++dec;
                }
            }
            if (maxDec != 0 || maxOverlap != 0) {
                pos -= maxDec;
                if (pos == 0) {
                    return 0;
                }
                spanLength = 0;
                continue;
            }
        }
        if (spanLength != 0 || pos == length) {
            if (offsets.isEmpty()) {
                return pos;
            }
        } else if (offsets.isEmpty()) {
            int32_t oldPos = pos;
            pos = Enc::spanBack(spanSet, s, oldPos, USET_SPAN_CONTAINED);
            spanLength = oldPos - pos;
            if (pos == 0 || spanLength == 0) {
                return pos;
            }
            continue;
        } else {
            int32_t cpLength = Enc::oneBefore(spanSet, s, pos);
            if (cpLength > 0) {
                if (cpLength == pos) {
                    return 0;
                }
                pos -= cpLength;
                offsets.shift(cpLength);
                spanLength = 0;
                continue;
            }
        }
        pos -= offsets.popMinimum();
        spanLength = 0;
    }
}

// --- not-contained spans -------------------------------------------------------------

template <typename Enc>
int32_t SetStringSpan::spanNot(const typename Enc::Unit *s, int32_t length) const {
    const uint8_t *lengths = Enc::fwdLengths(*this);
    const int32_t stringsLength = strings.size();
    int32_t pos = 0;
    int32_t rest = length;
    do {
        // Up to the next code point that is in the set or may start a string.
        int32_t i = Enc::span(*pSpanNotSet, s + pos, rest, USET_SPAN_NOT_CONTAINED);
        if (i == rest) {
            return length;
        }
        pos += i;
        rest -= i;
        int32_t cpLength = Enc::oneAt(spanSet, s + pos, rest);
        if (cpLength > 0) {
            return pos;
        }
        typename Enc::Cursor str(*this);
        for (int32_t j = 0; j < stringsLength; ++j) {
            if (!str.load(j) || lengths[j] == 0xff) {
                continue;
            }
            if (str.length <= rest && Enc::matches(s, length, pos, str.units, str.length)) {
                return pos;
            }
        }
        pos -= cpLength;
        rest += cpLength;
    } while (rest != 0);
    return length;
}

template <typename Enc>
int32_t SetStringSpan::spanNotBack(const typename Enc::Unit *s, int32_t length) const {
    const uint8_t *lengths = Enc::backLengths(*this);
    const int32_t stringsLength = strings.size();
    int32_t pos = length;
    do {
        pos = Enc::spanBack(*pSpanNotSet, s, pos, USET_SPAN_NOT_CONTAINED);
        if (pos == 0) {
            return 0;
        }
        int32_t cpLength = Enc::oneBefore(spanSet, s, pos);
        if (cpLength > 0) {
            return pos;
        }
        typename Enc::Cursor str(*this);
        for (int32_t j = 0; j < stringsLength; ++j) {
            if (!str.load(j) || lengths[j] == 0xff) {
                continue;
            }
            if (str.length <= pos &&
                Enc::matches(s, length, pos - str.length, str.units, str.length)) {
                return pos;
            }
        }
        pos += cpLength;
    } while (pos != 0);
    return 0;
}

int32_t SetStringSpan::span(const UChar *s, int32_t length, USetSpanCondition cond) const {
    return spanForward<StringSpanUtf16>(s, length, cond);
}

int32_t SetStringSpan::spanBack(const UChar *s, int32_t length, USetSpanCondition cond) const {
    return spanBackward<StringSpanUtf16>(s, length, cond);
}

int32_t SetStringSpan::spanUTF8(const uint8_t *s, int32_t length, USetSpanCondition cond) const {
    return spanForward<StringSpanUtf8>(s, length, cond);
}

int32_t SetStringSpan::spanBackUTF8(const uint8_t *s, int32_t length,
                                    USetSpanCondition cond) const {
    return spanBackward<StringSpanUtf8>(s, length, cond);
}

U_NAMESPACE_END
