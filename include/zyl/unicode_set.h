/*
 * zyl: UnicodeSet, a mutable set of code points (U+0000..U+10FFFF) and strings.
 *
 * Code points are kept as an inversion list: ascending boundaries, the last
 * one the terminator 0x110000; a code point is in the set when an odd number
 * of boundaries is <= it. Strings of two or more code points live, sorted in
 * code-unit order, in a vector that owns them. Set algebra is one linear
 * merge of two boundary lists into a scratch buffer that is then swapped
 * with the list. A frozen set never changes again (cloneAsThawed makes an
 * editable copy); a bogus set is one whose allocation failed, and every edit
 * leaves it alone until clear() or an assignment from a valid set.
 */
#ifndef ZYL_UNICODE_SET_H
#define ZYL_UNICODE_SET_H

#include "zyl/set.h"
#include "zyl/set_sink.h"
#include "zyl/unicode_filter.h"
#include "zyl/unicode_string.h"

#ifdef __cplusplus

U_NAMESPACE_BEGIN

class BMPSet;
class SetStringSpan;
class UVector;

class U_COMMON_API UnicodeSet : public UnicodeFilter {
public:
    UnicodeSet();
    /* The code points start..end (nothing when start > end). */
    UnicodeSet(UChar32 start, UChar32 end);
    UnicodeSet(const UnicodeSet &o);
    virtual ~UnicodeSet();

    UnicodeSet &operator=(const UnicodeSet &o);
    virtual UBool operator==(const UnicodeSet &o) const;
    UBool operator!=(const UnicodeSet &o) const { return !operator==(o); }
    virtual UnicodeFunctor *clone() const override;
    UnicodeFunctor *cloneAsThawed() const;
    virtual int32_t hashCode() const;

    inline UBool isBogus() const { return (UBool)((fFlags & kIsBogus) != 0); }
    void setToBogus();
    inline UBool isFrozen() const {
        return (UBool)(bmpSet != nullptr || stringSpan != nullptr || (fFlags & kIsFrozen) != 0);
    }
    UnicodeFunctor *freeze();

    /* A new set holding s (as add(s)), or each of its code points. Null without memory. */
    static UnicodeSet *U_EXPORT2 createFrom(const UnicodeString &s);
    static UnicodeSet *U_EXPORT2 createFromAll(const UnicodeString &s);

    virtual UBool contains(UChar32 c) const override;
    virtual int32_t size() const;
    virtual UBool isEmpty() const;
    virtual UBool contains(UChar32 start, UChar32 end) const;
    UBool contains(const UnicodeString &s) const;
    virtual UBool containsAll(const UnicodeSet &c) const;
    UBool containsAll(const UnicodeString &s) const;
    UBool containsNone(UChar32 start, UChar32 end) const;
    UBool containsNone(const UnicodeSet &c) const;
    UBool containsNone(const UnicodeString &s) const;
    inline UBool containsSome(UChar32 start, UChar32 end) const {
        return !containsNone(start, end);
    }
    inline UBool containsSome(const UnicodeSet &s) const { return !containsNone(s); }
    inline UBool containsSome(const UnicodeString &s) const { return !containsNone(s); }

    /* Length of the longest prefix of s (length -1: NUL-terminated) that the condition spans. */
    int32_t span(const UChar *s, int32_t length, USetSpanCondition spanCondition) const;
    /* Start of the longest suffix of s that the condition spans. */
    int32_t spanBack(const UChar *s, int32_t length, USetSpanCondition spanCondition) const;
    /* The same over UTF-8 bytes; an ill-formed sequence counts as U+FFFD. */
    int32_t spanUTF8(const char *s, int32_t length, USetSpanCondition spanCondition) const;
    int32_t spanBackUTF8(const char *s, int32_t length, USetSpanCondition spanCondition) const;

    virtual UMatchDegree matches(const Replaceable &text, int32_t &offset, int32_t limit,
                                 UBool incremental) override;
    virtual UBool matchesIndexValue(uint8_t v) const override;
    virtual void addMatchSetTo(UnicodeSet &toUnionTo) const override;

    /* The number of set code points below c, or -1 when c is not in the set. */
    int32_t indexOf(UChar32 c) const;
    /* The index-th code point in ascending order, or -1. */
    UChar32 charAt(int32_t index) const;

    UnicodeSet &set(UChar32 start, UChar32 end);
    UnicodeSet &add(UChar32 c);
    virtual UnicodeSet &add(UChar32 start, UChar32 end);
    UnicodeSet &add(const UnicodeString &s);
    virtual UnicodeSet &addAll(const UnicodeSet &c);
    UnicodeSet &addAll(const UnicodeString &s);
    UnicodeSet &retainAll(const UnicodeString &s);
    UnicodeSet &complementAll(const UnicodeString &s);
    UnicodeSet &removeAll(const UnicodeString &s);
    virtual UnicodeSet &retainAll(const UnicodeSet &c);
    virtual UnicodeSet &complementAll(const UnicodeSet &c);
    virtual UnicodeSet &removeAll(const UnicodeSet &c);
    virtual UnicodeSet &retain(UChar32 start, UChar32 end);
    UnicodeSet &retain(UChar32 c);
    virtual UnicodeSet &remove(UChar32 start, UChar32 end);
    UnicodeSet &remove(UChar32 c);
    UnicodeSet &remove(const UnicodeString &s);
    virtual UnicodeSet &complement(UChar32 start, UChar32 end);
    UnicodeSet &complement(UChar32 c);
    virtual UnicodeSet &complement();
    UnicodeSet &complement(const UnicodeString &s);
    virtual UnicodeSet &clear();
    virtual UnicodeSet &removeAllStrings();

    virtual int32_t getRangeCount() const;
    virtual UChar32 getRangeStart(int32_t index) const;
    virtual UChar32 getRangeEnd(int32_t index) const;
    int32_t getStringCount() const;
    const UnicodeString *getString(int32_t index) const;

    /* Frees the scratch buffer and trims the list. */
    virtual UnicodeSet &compact();

    /* Writes the serialized form of the code points (strings are not serialized). */
    int32_t serialize(uint16_t *dest, int32_t destCapacity, UErrorCode &ec) const;

    /* A sink whose functions add to (and remove from) this set. */
    USetSink getSink();
    /* The opaque flat handle of this set, and back. */
    inline USet *toUSet() { return reinterpret_cast<USet *>(this); }
    static inline UnicodeSet *fromUSet(USet *set) { return reinterpret_cast<UnicodeSet *>(set); }
    static inline const UnicodeSet *fromUSet(const USet *set) {
        return reinterpret_cast<const UnicodeSet *>(set);
    }

    ZYL_DECLARE_CLASS_ID;

private:
    enum { kIsBogus = 1, kIsFrozen = 2 };
    enum { START_EXTRA = 16, GROW_EXTRA = START_EXTRA };
    static const UChar32 UNICODESET_HIGH = 0x110000;

    int32_t len;
    int32_t capacity;
    UChar32 *list;
    BMPSet *bmpSet;
    UChar32 *buffer;
    int32_t bufferCapacity;
    int32_t patLen;
    UChar *pat;
    UVector *strings;
    SetStringSpan *stringSpan;
    uint8_t fFlags;

    void allocateStrings(UErrorCode &status);
    UBool ensureCapacity(int32_t newLen);
    UBool ensureBufferCapacity(int32_t newLen);
    void swapBuffers();
    int32_t findCodePoint(UChar32 c) const;
    void releasePattern();
    int32_t findString(const UnicodeString &s, UBool &found) const;
    void insertStringAt(const UnicodeString &s, int32_t index);
    UBool copyStringsFrom(const UVector &other);

    // One linear merge of the list with another boundary list (op: MergeOp).
    void merge(const UChar32 *other, int32_t otherLen, int32_t op);
    int32_t stringCount() const;

    static UChar32 getSingleCP(const UnicodeString &s);
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_UNICODE_SET_H */
