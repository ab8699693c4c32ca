// The string span of sets: spans that consider the strings of a set where they can
// change the result. One engine serves both kinds of set:
// - a frozen set keeps a SetStringSpan, built once by freeze() for every kind of span:
//   a frozen copy of its code points, the stop set of the not-contained spans and the
//   tables of its strings in UTF-16 and UTF-8;
// - a span of a thawed set with strings builds, for that call, the tables of the one
//   kind it needs (StringSpanTables) and spans over the set's own code points.
#ifndef ZYL_SETS_STRING_SPAN_H
#define ZYL_SETS_STRING_SPAN_H

#include "zyl/object.h"
#include "zyl/unicode_set.h"

U_NAMESPACE_BEGIN

class UVector;

// Where a string lies in SpanStrings::units; length 0: it has no form in that encoding
// and is never matched.
struct SpanStringRef {
    int32_t start;
    int32_t length;
};

// The strings of a set in one encoding, as the spans read them. A string is relevant
// when the set's code points do not span all of it: only relevant strings can change
// a contained or a not-contained span.
template <typename Unit>
struct SpanStrings {
    Unit *units = nullptr;             // the strings, one after the other in set order
    SpanStringRef *strings = nullptr;  // per string
    // The span-length byte of each string: 0..253 the units at its start (fwdSpans) or at
    // its end (backSpans) that the code points span, 254 = 254 or more, 255 = irrelevant or
    // no form in this encoding. Tables built for one kind have one array (both point to it);
    // built for not-contained spans only, a relevant string has 0.
    uint8_t *fwdSpans = nullptr;
    uint8_t *backSpans = nullptr;
    int32_t longest = 0;  // the longest string; 0: spans in this encoding need no strings
};

// The tables of a set's strings for some kinds of spans, and the spans over them.
class StringSpanTables {
public:
    // The kinds of spans the tables are built for (the which argument).
    enum {
        FWD = 0x20,
        BACK = 0x10,
        UTF16 = 8,
        UTF8 = 4,
        CONTAINED = 2,  // also serves the simple condition
        NOT_CONTAINED = 1,
        ALL = 0x3f
    };

    // Tables that need no strings (until build()).
    StringSpanTables() = default;
    ~StringSpanTables();

    // Builds the tables of strings (the set's vector, read, not owned) over codePoints
    // (the set's code points; any strings of it are not looked at). Without memory the
    // tables need no strings, and spans see the code points alone.
    void build(const UnicodeSet &codePoints, const UVector &strings, uint32_t which);
    // A copy of other.
    void copyFrom(const StringSpanTables &other);

    // false: spans in that encoding do not need the strings.
    bool needsUtf16() const { return utf16.longest != 0; }
    bool needsUtf8() const { return utf8.longest != 0; }
    int32_t stringCount() const { return count; }
    const SpanStrings<UChar> &stringsUtf16() const { return utf16; }

    // Spans with the strings (length > 0; the tables need the strings of that encoding and
    // were built for the kind asked for) over codePoints, the set given to build() or a copy
    // of it. stops: the code points where a not-contained span must look for a relevant
    // string (codePoints and the first or last code point of each relevant string), a
    // frozen set; null: it looks at every code point. span returns the length of the span,
    // spanBack its start.
    int32_t span(const UnicodeSet &codePoints, const UnicodeSet *stops, const UChar *s,
                 int32_t length, USetSpanCondition cond) const;
    int32_t spanBack(const UnicodeSet &codePoints, const UnicodeSet *stops, const UChar *s,
                     int32_t length, USetSpanCondition cond) const;
    int32_t spanUTF8(const UnicodeSet &codePoints, const UnicodeSet *stops, const uint8_t *s,
                     int32_t length, USetSpanCondition cond) const;
    int32_t spanBackUTF8(const UnicodeSet &codePoints, const UnicodeSet *stops, const uint8_t *s,
                         int32_t length, USetSpanCondition cond) const;

private:
    StringSpanTables(const StringSpanTables &) = delete;
    StringSpanTables &operator=(const StringSpanTables &) = delete;

    // The block for the string references, the span-length bytes and the strings: the in-object one
    // when it fits; nullptr (and no strings to match) when it cannot be allocated.
    void *allocateBlock(int32_t size);
    void setPointers();

    SpanStrings<UChar> utf16;
    SpanStrings<uint8_t> utf8;
    int32_t count = 0;
    uint32_t kinds = 0;   // the which of build()
    int32_t total16 = 0;  // UTF-16 units of all strings, when built for UTF-16
    int32_t blockSize = 0;
    void *block = nullptr;
    int32_t inObjectBlock[32];  // the block when it fits in 128 bytes
};

// The accelerator of a frozen set whose strings can change a span.
class SetStringSpan : public UMemory {
public:
    // Built for every kind of span; strings: the set's vector, read, not owned.
    SetStringSpan(const UnicodeSet &set, const UVector &setStrings);
    // A copy for a copy of its set.
    SetStringSpan(const SetStringSpan &other);
    ~SetStringSpan();

    // false: spans in that encoding do not need the strings.
    inline UBool needsStringSpanUTF16() const { return (UBool)tables.needsUtf16(); }
    inline UBool needsStringSpanUTF8() const { return (UBool)tables.needsUtf8(); }

    inline UBool contains(UChar32 c) const { return spanSet.contains(c); }

    // length > 0. span returns the length of the span, spanBack its start.
    int32_t span(const UChar *s, int32_t length, USetSpanCondition spanCondition) const;
    int32_t spanBack(const UChar *s, int32_t length, USetSpanCondition spanCondition) const;
    int32_t spanUTF8(const uint8_t *s, int32_t length, USetSpanCondition spanCondition) const;
    int32_t spanBackUTF8(const uint8_t *s, int32_t length, USetSpanCondition spanCondition) const;

private:
    SetStringSpan &operator=(const SetStringSpan &) = delete;

    void addToSpanNotSet(UChar32 c);

    UnicodeSet spanSet;       // the code points of the set, no strings; frozen
    UnicodeSet *pSpanNotSet;  // &spanSet, or an owned copy with string starts and ends added
    StringSpanTables tables;
};

U_NAMESPACE_END

#endif  // ZYL_SETS_STRING_SPAN_H
