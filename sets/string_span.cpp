// The string span of sets: the tables of a set's strings, the spans over them in
// both directions and encodings, and the accelerator of a frozen set.
//
// A contained span is the furthest position reachable from the start by steps over
// contained code points and over string matches; the matches may overlap the code
// point runs, so each string is tried at every start inside the run that ends at the
// current position, as far back as the string's own leading span reaches. Match ends
// ahead of the position are kept as flags in a ring. The simple condition takes, at
// each step, the match that starts earliest (then the longest). A not-contained span
// stops at the first contained code point or the first start of a relevant string.
// A backward span is the mirror image: the same steps, from the end of the text
// towards its start, with the strings' trailing spans.
#include "sets/string_span.h"

#include "foundation/memory.h"
#include "foundation/vector.h"
#include "sets/span_text.h"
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
    // false when the longer ring cannot be allocated.
    bool setMaxLength(int32_t maxLength) {
        if (maxLength > kStaticCapacity) {
            list = static_cast<UBool *>(uprv_malloc(sizeof(UBool) * (size_t)maxLength));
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
        list[slot(offset)] = true;
        ++length;
    }
    // Moves the position on by delta; match ends up to the new position are dropped.
    void shift(int32_t delta) {
        for (int32_t k = 1; k <= delta; ++k) {
            int32_t i = slot(k);
            if (list[i]) {
                list[i] = false;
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
                list[i] = false;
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
        list[i] = false;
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

// --- the two directions ----------------------------------------------------------------
//
// A span walks from the start edge of the text (0 forward, its length backward) towards
// the end edge. pos is the current position and rest the units between it and the end
// edge; a string match "reaches" beyond units past pos, with its other `overlap` units
// inside the code point run that ends at pos.

struct Forward {
    static int32_t startEdge(int32_t /*length*/) { return 0; }
    static int32_t endEdge(int32_t length) { return length; }
    static int32_t move(int32_t pos, int32_t d) { return pos + d; }
    // Where a string of n units starts that reaches beyond units past pos.
    static int32_t matchStart(int32_t pos, int32_t beyond, int32_t n) { return pos + beyond - n; }
    template <typename Unit>
    static const uint8_t *spanLengths(const SpanStrings<Unit> &strs) {
        return strs.fwdSpans;
    }
    // The length of the run past pos of code points whose membership is cond.
    template <typename Text>
    static int32_t run(const UnicodeSet &set, const typename Text::Unit *s, int32_t pos,
                       int32_t length, USetSpanCondition cond) {
        return Text::span(set, s + pos, length - pos, cond);
    }
    // The same over a frozen set, through its tables.
    template <typename Text>
    static int32_t frozenRun(const UnicodeSet &set, const typename Text::Unit *s, int32_t pos,
                             int32_t length, USetSpanCondition cond) {
        return Text::frozenSpan(set, s + pos, length - pos, cond);
    }
    // The code point past pos: its length, negative when it is not in the set.
    template <typename Text>
    static int32_t oneCodePoint(const UnicodeSet &set, const typename Text::Unit *s, int32_t pos,
                                int32_t length) {
        return Text::oneAt(set, s + pos, length - pos);
    }
    // A string's units that may lie inside the run before pos: all but its last code point.
    template <typename Text>
    static int32_t innerPart(const typename Text::Unit *str, int32_t n) {
        return Text::withoutLast(str, n);
    }
};

struct Backward {
    static int32_t startEdge(int32_t length) { return length; }
    static int32_t endEdge(int32_t /*length*/) { return 0; }
    static int32_t move(int32_t pos, int32_t d) { return pos - d; }
    static int32_t matchStart(int32_t pos, int32_t beyond, int32_t /*n*/) { return pos - beyond; }
    template <typename Unit>
    static const uint8_t *spanLengths(const SpanStrings<Unit> &strs) {
        return strs.backSpans;
    }
    template <typename Text>
    static int32_t run(const UnicodeSet &set, const typename Text::Unit *s, int32_t pos,
                       int32_t /*length*/, USetSpanCondition cond) {
        return pos - Text::spanBack(set, s, pos, cond);
    }
    template <typename Text>
    static int32_t frozenRun(const UnicodeSet &set, const typename Text::Unit *s, int32_t pos,
                             int32_t /*length*/, USetSpanCondition cond) {
        return pos - Text::frozenSpanBack(set, s, pos, cond);
    }
    template <typename Text>
    static int32_t oneCodePoint(const UnicodeSet &set, const typename Text::Unit *s, int32_t pos,
                                int32_t /*length*/) {
        return Text::oneBefore(set, s, pos);
    }
    // A string's units that may lie inside the run after pos: all but its first code point.
    template <typename Text>
    static int32_t innerPart(const typename Text::Unit *str, int32_t n) {
        return Text::withoutFirst(str, n);
    }
};

// --- matches across the edge of a code point run ---------------------------------------
//
// lengthByte is the string's span-length byte in the direction of the span, run the
// length of the code point run that ends at pos, rest the text beyond pos.

// The contained span: flags every such match of str in offsets. true when one reaches
// the end edge.
template <typename Text, typename Dir>
inline bool flagEdgeMatches(const typename Text::Unit *s, int32_t length, int32_t pos, int32_t rest,
                            int32_t run, const typename Text::Unit *str, int32_t n,
                            int32_t lengthByte, OffsetRing &offsets) {
    int32_t overlap = lengthByte;
    if (overlap == 0xfe) {
        // At most all but its last code point: it cannot lie wholly inside a run.
        overlap = Dir::template innerPart<Text>(str, n);
    }
    if (overlap > run) {
        overlap = run;
    }
    int32_t beyond = n - overlap;
    for (;;) {
        if (beyond > rest) {
            return false;
        }
        // The match first (it fails at the first unit for most strings), then the ring.
        int32_t start = Dir::matchStart(pos, beyond, n);
        if (str[0] == s[start] && Text::matches(s, length, start, str, n) &&
            !offsets.containsOffset(beyond)) {
            if (beyond == rest) {
                return true;
            }
            offsets.addOffset(beyond);
        }
        if (overlap == 0) {
            return false;
        }
        --overlap;
        ++beyond;
    }
}

// The simple span: keeps in maxBeyond/maxOverlap the match that reaches furthest into
// the run, then furthest beyond it.
template <typename Text, typename Dir>
inline void findLongestEdgeMatch(const typename Text::Unit *s, int32_t length, int32_t pos,
                                 int32_t rest, int32_t run, const typename Text::Unit *str,
                                 int32_t n, int32_t lengthByte, int32_t &maxBeyond,
                                 int32_t &maxOverlap) {
    int32_t overlap = lengthByte >= 0xfe ? n : lengthByte;
    if (overlap > run) {
        overlap = run;
    }
    int32_t beyond = n - overlap;
    while (beyond <= rest && overlap >= maxOverlap) {
        int32_t start = Dir::matchStart(pos, beyond, n);
        if ((overlap > maxOverlap || beyond > maxBeyond) && str[0] == s[start] &&
            Text::matches(s, length, start, str, n)) {
            maxBeyond = beyond;
            maxOverlap = overlap;
            return;
        }
        --overlap;
        ++beyond;
    }
}

// --- the spans ----------------------------------------------------------------------------

// Contained and simple spans.
template <typename Text, typename Dir>
int32_t spanContained(const UnicodeSet &codePoints, const SpanStrings<typename Text::Unit> &strs,
                      int32_t count, const typename Text::Unit *s, int32_t length,
                      USetSpanCondition cond) {
    int32_t run =
        Dir::template run<Text>(codePoints, s, Dir::startEdge(length), length, USET_SPAN_CONTAINED);
    if (run == length) {
        return Dir::endEdge(length);
    }
    int32_t pos = Dir::move(Dir::startEdge(length), run);
    int32_t rest = length - run;
    OffsetRing offsets;
    if (cond == USET_SPAN_CONTAINED && !offsets.setMaxLength(strs.longest)) {
        return pos;  // no room to track the matches: the code point span alone
    }
    const uint8_t *lengths = Dir::spanLengths(strs);
    const typename Text::Unit *units = strs.units;
    const SpanStringRef *refs = strs.strings;
    for (;;) {
        if (cond == USET_SPAN_CONTAINED) {
            for (int32_t i = 0; i < count; ++i) {
                if (lengths[i] == 0xff) {
                    continue;  // irrelevant, or no form in this encoding
                }
                const SpanStringRef &str = refs[i];
                if (flagEdgeMatches<Text, Dir>(s, length, pos, rest, run, units + str.start,
                                               str.length, lengths[i], offsets)) {
                    return Dir::endEdge(length);
                }
            }
        } else {
            // Simple: the match that starts earliest, then the longest.
            int32_t maxBeyond = 0;
            int32_t maxOverlap = 0;
            for (int32_t i = 0; i < count; ++i) {
                const SpanStringRef &str = refs[i];
                if (str.length == 0) {
                    continue;  // no form in this encoding
                }
                findLongestEdgeMatch<Text, Dir>(s, length, pos, rest, run, units + str.start,
                                                str.length, lengths[i], maxBeyond, maxOverlap);
            }
            if (maxBeyond != 0 || maxOverlap != 0) {
                pos = Dir::move(pos, maxBeyond);
                rest -= maxBeyond;
                if (rest == 0) {
                    return pos;
                }
                run = 0;  // no code point run before pos
                continue;
            }
        }
        if (run != 0 || rest == length) {
            // After a code point run: done unless a match ends further on.
            if (offsets.isEmpty()) {
                return pos;
            }
        } else if (offsets.isEmpty()) {
            // After a string match: continue with the code points that follow it.
            run = Dir::template run<Text>(codePoints, s, pos, length, USET_SPAN_CONTAINED);
            if (run == rest || run == 0) {
                return Dir::move(pos, run);
            }
            pos = Dir::move(pos, run);
            rest -= run;
            continue;
        } else {
            // Step one code point at a time while match ends lie ahead.
            int32_t cpLength = Dir::template oneCodePoint<Text>(codePoints, s, pos, length);
            if (cpLength > 0) {
                if (cpLength == rest) {
                    return Dir::endEdge(length);
                }
                pos = Dir::move(pos, cpLength);
                rest -= cpLength;
                offsets.shift(cpLength);
                run = 0;
                continue;
            }
        }
        int32_t minOffset = offsets.popMinimum();
        pos = Dir::move(pos, minOffset);
        rest -= minOffset;
        run = 0;
    }
}

template <typename Text, typename Dir>
int32_t spanNotContained(const UnicodeSet &codePoints, const UnicodeSet *stops,
                         const SpanStrings<typename Text::Unit> &strs, int32_t count,
                         const typename Text::Unit *s, int32_t length) {
    const uint8_t *lengths = Dir::spanLengths(strs);
    const typename Text::Unit *units = strs.units;
    const SpanStringRef *refs = strs.strings;
    int32_t pos = Dir::startEdge(length);
    int32_t rest = length;
    do {
        if (stops != nullptr) {
            // Up to the next code point that is in the set or may start a string.
            int32_t i =
                Dir::template frozenRun<Text>(*stops, s, pos, length, USET_SPAN_NOT_CONTAINED);
            if (i == rest) {
                return Dir::endEdge(length);
            }
            pos = Dir::move(pos, i);
            rest -= i;
        }
        int32_t cpLength = Dir::template oneCodePoint<Text>(codePoints, s, pos, length);
        if (cpLength > 0) {
            return pos;
        }
        for (int32_t j = 0; j < count; ++j) {
            if (lengths[j] == 0xff) {
                continue;  // irrelevant, or no form in this encoding
            }
            const SpanStringRef &str = refs[j];
            if (str.length > rest) {
                continue;
            }
            // The first unit first: it differs for most strings.
            const typename Text::Unit *u = units + str.start;
            int32_t start = Dir::matchStart(pos, str.length, str.length);
            if (u[0] == s[start] && Text::matches(s, length, start, u, str.length)) {
                return pos;
            }
        }
        pos = Dir::move(pos, -cpLength);
        rest += cpLength;
    } while (rest != 0);
    return Dir::endEdge(length);
}

template <typename Text, typename Dir>
inline int32_t spanWithStrings(const UnicodeSet &codePoints, const UnicodeSet *stops,
                               const SpanStrings<typename Text::Unit> &strs, int32_t count,
                               const typename Text::Unit *s, int32_t length,
                               USetSpanCondition cond) {
    if (cond == USET_SPAN_NOT_CONTAINED) {
        return spanNotContained<Text, Dir>(codePoints, stops, strs, count, s, length);
    }
    return spanContained<Text, Dir>(codePoints, strs, count, s, length, cond);
}

}  // namespace

// --- the tables ---------------------------------------------------------------------------

StringSpanTables::~StringSpanTables() {
    if (block != nullptr && block != inObjectBlock) {
        uprv_free(block);
    }
}

void *StringSpanTables::allocateBlock(int32_t size) {
    blockSize = size;
    block = size <= (int32_t)sizeof(inObjectBlock) ? inObjectBlock : uprv_malloc((size_t)size);
    if (block == nullptr) {
        utf16.longest = utf8.longest = 0;  // no strings to match: spans of code points only
    }
    return block;
}

// The block: the UTF-16 and the UTF-8 string references, the UTF-16 strings, the
// span-length bytes (all kinds: forward and backward UTF-16, forward and backward UTF-8;
// otherwise one array) and the UTF-8 strings; the parts of an encoding not asked for
// are left out. For n strings: 20n bytes plus the strings in both encodings for all
// kinds (a frozen set), 9n plus the strings in one encoding for one kind (a span of a
// thawed set), so a few short strings fit in the object.
void StringSpanTables::setPointers() {
    const bool all = kinds == ALL;
    uint8_t *p = static_cast<uint8_t *>(block);
    if (kinds & UTF16) {
        utf16.strings = reinterpret_cast<SpanStringRef *>(p);
        p += sizeof(SpanStringRef) * (size_t)count;
    }
    if (kinds & UTF8) {
        utf8.strings = reinterpret_cast<SpanStringRef *>(p);
        p += sizeof(SpanStringRef) * (size_t)count;
    }
    if (kinds & UTF16) {
        utf16.units = reinterpret_cast<UChar *>(p);
        p += sizeof(UChar) * (size_t)total16;
    }
    utf16.fwdSpans = p;
    utf16.backSpans = all ? p + count : p;
    utf8.fwdSpans = all ? p + 2 * count : p;
    utf8.backSpans = all ? p + 3 * count : p;
    p += (all ? 4 : 1) * count;
    utf8.units = p;
}

void StringSpanTables::build(const UnicodeSet &codePoints, const UVector &strings, uint32_t which) {
    count = strings.size();
    kinds = which;
    total16 = 0;
    const bool all = which == ALL;
    // The sizes first, without looking at the set: the UTF-16 units, and the UTF-8 bytes
    // of every string (for not-contained spans, which convert only the relevant strings,
    // a bound).
    int32_t longest16 = 0;
    int32_t bound8 = 0;
    for (int32_t i = 0; i < count; ++i) {
        const UnicodeString &str = *static_cast<const UnicodeString *>(strings.elementAt(i));
        int32_t length16 = str.length();
        if (which & UTF16) {
            total16 += length16;
            if (length16 > longest16) {
                longest16 = length16;
            }
        }
        if (which & UTF8) {
            bound8 += utf8LengthOf(str.getBuffer(), length16);
        }
    }
    const int32_t refs = (int32_t)sizeof(SpanStringRef) * count;
    int32_t size = ((which & UTF16) ? refs + 2 * total16 : 0) +
                   ((which & UTF8) ? refs + bound8 : 0) + (all ? 4 : 1) * count;
    if (allocateBlock(size) == nullptr) {
        return;
    }
    setPointers();

    // The code points' spans at the start (head) and at the end (tail) of each string, in
    // UTF-16 units: a string is relevant when they do not cover all of it. A UTF-8 form
    // has the same code points, so its spans are the UTF-8 lengths of those parts.
    UChar *units16 = utf16.units;
    uint8_t *units8 = utf8.units;
    bool someRelevant = false;
    int32_t longest8 = 0;
    for (int32_t i = 0; i < count; ++i) {
        const UnicodeString &str = *static_cast<const UnicodeString *>(strings.elementAt(i));
        const UChar *s16 = str.getBuffer();
        const int32_t length16 = str.length();
        if (which & UTF16) {
            utf16.strings[i] = {(int32_t)(units16 - utf16.units), length16};
            uprv_memcpy(units16, s16, sizeof(UChar) * (size_t)length16);
            units16 += length16;
        }
        int32_t head = -1;
        int32_t tail = -1;
        if (which & FWD) {
            head = Utf16Text::span(codePoints, s16, length16, USET_SPAN_CONTAINED);
        } else {
            tail = length16 - Utf16Text::spanBack(codePoints, s16, length16, USET_SPAN_CONTAINED);
        }
        const bool relevant = (head >= 0 ? head : tail) < length16;
        someRelevant = someRelevant || relevant;
        const bool contained = relevant && (which & CONTAINED) != 0;
        if (contained && (which & BACK) && tail < 0) {
            tail = length16 - Utf16Text::spanBack(codePoints, s16, length16, USET_SPAN_CONTAINED);
        }
        if (which & UTF16) {
            if (!relevant) {
                utf16.fwdSpans[i] = 0xff;
            } else if (contained) {
                if (which & FWD) {
                    utf16.fwdSpans[i] = makeSpanLengthByte(head);
                }
                if (which & BACK) {
                    utf16.backSpans[i] = makeSpanLengthByte(tail);
                }
            } else {
                utf16.fwdSpans[i] = utf16.backSpans[i] = 0;  // only its presence matters
            }
        }
        if (which & UTF8) {
            // Irrelevant strings are needed for the longest match of the simple condition.
            int32_t length8 = (relevant || (which & CONTAINED)) ? utf8LengthOf(s16, length16) : 0;
            utf8.strings[i] = {(int32_t)(units8 - utf8.units), length8};
            if (length8 > 0) {
                writeUtf8(s16, length16, units8);
                units8 += length8;
                if (length8 > longest8) {
                    longest8 = length8;
                }
            }
            if (!relevant || length8 == 0) {
                utf8.fwdSpans[i] = 0xff;  // irrelevant, or never matched
            } else if (contained) {
                if (which & FWD) {
                    utf8.fwdSpans[i] = makeSpanLengthByte(utf8LengthOf(s16, head));
                }
                if (which & BACK) {
                    utf8.backSpans[i] =
                        makeSpanLengthByte(utf8LengthOf(s16 + length16 - tail, tail));
                }
            } else {
                utf8.fwdSpans[i] = utf8.backSpans[i] = 0;
            }
            if (utf8.fwdSpans[i] == 0xff) {
                utf8.backSpans[i] = 0xff;
            }
        }
        if (all && !relevant) {
            utf16.backSpans[i] = 0xff;
        }
    }
    if (!someRelevant) {
        // No string can change a span.
        if (block != inObjectBlock) {
            uprv_free(block);
        }
        block = nullptr;
        return;
    }
    utf16.longest = longest16;
    utf8.longest = longest8;
}

void StringSpanTables::copyFrom(const StringSpanTables &other) {
    count = other.count;
    kinds = other.kinds;
    total16 = other.total16;
    if (other.block == nullptr || allocateBlock(other.blockSize) == nullptr) {
        return;  // nothing to copy (the source needs no strings), or no memory
    }
    uprv_memcpy(block, other.block, (size_t)blockSize);
    setPointers();
    utf16.longest = other.utf16.longest;
    utf8.longest = other.utf8.longest;
}

int32_t StringSpanTables::span(const UnicodeSet &codePoints, const UnicodeSet *stops,
                               const UChar *s, int32_t length, USetSpanCondition cond) const {
    return spanWithStrings<Utf16Text, Forward>(codePoints, stops, utf16, count, s, length, cond);
}

int32_t StringSpanTables::spanBack(const UnicodeSet &codePoints, const UnicodeSet *stops,
                                   const UChar *s, int32_t length, USetSpanCondition cond) const {
    return spanWithStrings<Utf16Text, Backward>(codePoints, stops, utf16, count, s, length, cond);
}

int32_t StringSpanTables::spanUTF8(const UnicodeSet &codePoints, const UnicodeSet *stops,
                                   const uint8_t *s, int32_t length, USetSpanCondition cond) const {
    return spanWithStrings<Utf8Text, Forward>(codePoints, stops, utf8, count, s, length, cond);
}

int32_t StringSpanTables::spanBackUTF8(const UnicodeSet &codePoints, const UnicodeSet *stops,
                                       const uint8_t *s, int32_t length,
                                       USetSpanCondition cond) const {
    return spanWithStrings<Utf8Text, Backward>(codePoints, stops, utf8, count, s, length, cond);
}

// --- the accelerator of a frozen set --------------------------------------------------------

SetStringSpan::SetStringSpan(const UnicodeSet &set, const UVector &setStrings)
    : spanSet(0, 0x10ffff), pSpanNotSet(&spanSet) {
    spanSet.retainAll(set);
    spanSet.freeze();
    tables.build(spanSet, setStrings, StringSpanTables::ALL);
    if (!tables.needsUtf16()) {
        return;  // no string can change a span: the set keeps its code point tables
    }
    // The stop set must stop where a relevant string starts (forward) or ends (backward).
    const SpanStrings<UChar> &strs = tables.stringsUtf16();
    for (int32_t i = 0; i < tables.stringCount(); ++i) {
        if (strs.fwdSpans[i] != 0xff) {
            const UnicodeString &str = *static_cast<const UnicodeString *>(setStrings.elementAt(i));
            addToSpanNotSet(str.char32At(0));
            addToSpanNotSet(str.char32At(str.length() - 1));
        }
    }
    if (pSpanNotSet != &spanSet) {
        pSpanNotSet->freeze();
    }
}

SetStringSpan::SetStringSpan(const SetStringSpan &other)
    : UMemory(other), spanSet(other.spanSet), pSpanNotSet(&spanSet) {
    if (other.pSpanNotSet != &other.spanSet) {
        pSpanNotSet = static_cast<UnicodeSet *>(other.pSpanNotSet->clone());
        if (pSpanNotSet == nullptr || pSpanNotSet->isBogus()) {
            delete pSpanNotSet;
            pSpanNotSet = &spanSet;  // spans may then pass over a string start
        }
    }
    tables.copyFrom(other.tables);
}

SetStringSpan::~SetStringSpan() {
    if (pSpanNotSet != &spanSet) {
        delete pSpanNotSet;
    }
}

void SetStringSpan::addToSpanNotSet(UChar32 c) {
    if (pSpanNotSet == &spanSet) {
        if (spanSet.contains(c)) {
            return;  // already a stop
        }
        UnicodeSet *newSet = static_cast<UnicodeSet *>(spanSet.cloneAsThawed());
        if (newSet == nullptr || newSet->isBogus()) {
            delete newSet;
            return;
        }
        pSpanNotSet = newSet;
    }
    pSpanNotSet->add(c);
}

// Where no string has a form in the encoding (UTF-8 for strings with unpaired
// surrogates), the code points alone decide.
int32_t SetStringSpan::span(const UChar *s, int32_t length, USetSpanCondition cond) const {
    if (!tables.needsUtf16()) {
        return Utf16Text::span(spanSet, s, length, cond);
    }
    return tables.span(spanSet, pSpanNotSet, s, length, cond);
}

int32_t SetStringSpan::spanBack(const UChar *s, int32_t length, USetSpanCondition cond) const {
    if (!tables.needsUtf16()) {
        return Utf16Text::spanBack(spanSet, s, length, cond);
    }
    return tables.spanBack(spanSet, pSpanNotSet, s, length, cond);
}

int32_t SetStringSpan::spanUTF8(const uint8_t *s, int32_t length, USetSpanCondition cond) const {
    if (!tables.needsUtf8()) {
        return Utf8Text::span(spanSet, s, length, cond);
    }
    return tables.spanUTF8(spanSet, pSpanNotSet, s, length, cond);
}

int32_t SetStringSpan::spanBackUTF8(const uint8_t *s, int32_t length,
                                    USetSpanCondition cond) const {
    if (!tables.needsUtf8()) {
        return Utf8Text::spanBack(spanSet, s, length, cond);
    }
    return tables.spanBackUTF8(spanSet, pSpanNotSet, s, length, cond);
}

U_NAMESPACE_END
