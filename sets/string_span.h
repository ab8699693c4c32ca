// SetStringSpan: the span accelerator of a set whose strings can change a span.
// It keeps a copy of the set's code points, for every string the number of
// units at its start and end that those code points span (in UTF-16 and UTF-8),
// and the UTF-8 forms of the strings; spans then consider string matches that
// overlap the code point spans.
#ifndef ZYL_SETS_STRING_SPAN_H
#define ZYL_SETS_STRING_SPAN_H

#include "zyl/object.h"
#include "zyl/unicode_set.h"

U_NAMESPACE_BEGIN

class UVector;
struct StringSpanUtf16;
struct StringSpanUtf8;

class SetStringSpan : public UMemory {
public:
    // The kinds of spans an object is built for (the which argument).
    enum {
        FWD = 0x20,
        BACK = 0x10,
        UTF16 = 8,
        UTF8 = 4,
        CONTAINED = 2,
        NOT_CONTAINED = 1,
        ALL = 0x3f,
        FWD_UTF16_CONTAINED = FWD | UTF16 | CONTAINED,
        FWD_UTF16_NOT_CONTAINED = FWD | UTF16 | NOT_CONTAINED,
        FWD_UTF8_CONTAINED = FWD | UTF8 | CONTAINED,
        FWD_UTF8_NOT_CONTAINED = FWD | UTF8 | NOT_CONTAINED,
        BACK_UTF16_CONTAINED = BACK | UTF16 | CONTAINED,
        BACK_UTF16_NOT_CONTAINED = BACK | UTF16 | NOT_CONTAINED,
        BACK_UTF8_CONTAINED = BACK | UTF8 | CONTAINED,
        BACK_UTF8_NOT_CONTAINED = BACK | UTF8 | NOT_CONTAINED
    };

    // strings: the set's string vector, read, not owned.
    SetStringSpan(const UnicodeSet &set, const UVector &setStrings, uint32_t which);
    // A copy of an all-kinds object for a copy of its set.
    SetStringSpan(const SetStringSpan &other, const UVector &newSetStrings);
    ~SetStringSpan();

    // FALSE: spans in that encoding do not need the strings.
    inline UBool needsStringSpanUTF16() const { return (UBool)(maxLength16 != 0); }
    inline UBool needsStringSpanUTF8() const { return (UBool)(maxLength8 != 0); }

    inline UBool contains(UChar32 c) const { return spanSet.contains(c); }

    // length > 0. span returns the length of the span, spanBack its start.
    int32_t span(const UChar *s, int32_t length, USetSpanCondition spanCondition) const;
    int32_t spanBack(const UChar *s, int32_t length, USetSpanCondition spanCondition) const;
    int32_t spanUTF8(const uint8_t *s, int32_t length, USetSpanCondition spanCondition) const;
    int32_t spanBackUTF8(const uint8_t *s, int32_t length, USetSpanCondition spanCondition) const;

private:
    friend struct StringSpanUtf16;
    friend struct StringSpanUtf8;

    SetStringSpan(const SetStringSpan &) = delete;
    SetStringSpan &operator=(const SetStringSpan &) = delete;

    void addToSpanNotSet(UChar32 c);
    void setPointers(void *block, int32_t stringCount, uint32_t which);
    // The block for the lengths and the UTF-8 strings: the static one when it fits;
    // nullptr (and no strings to match) when it cannot be allocated.
    void *allocateBlock(int32_t allocSize);
    void *metaBlock() const;

    template <typename Enc>
    int32_t spanForward(const typename Enc::Unit *s, int32_t length,
                        USetSpanCondition spanCondition) const;
    template <typename Enc>
    int32_t spanBackward(const typename Enc::Unit *s, int32_t length,
                         USetSpanCondition spanCondition) const;
    template <typename Enc>
    int32_t spanNot(const typename Enc::Unit *s, int32_t length) const;
    template <typename Enc>
    int32_t spanNotBack(const typename Enc::Unit *s, int32_t length) const;

    UnicodeSet spanSet;       // the code points of the set, no strings
    UnicodeSet *pSpanNotSet;  // null, &spanSet, or an owned copy with string ends added
    const UVector &strings;
    int32_t *utf8Lengths;
    uint8_t *spanLengths;  // forward UTF-16 bytes; all kinds: three more arrays follow
    uint8_t *utf8;
    int32_t utf8Length;
    int32_t maxLength16;
    int32_t maxLength8;
    UBool all;
    int32_t staticLengths[32];
};

U_NAMESPACE_END

#endif  // ZYL_SETS_STRING_SPAN_H
