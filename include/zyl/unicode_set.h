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

#include "zyl/char_properties.h"
#include "zyl/parse_position.h"
#include "zyl/set.h"
#include "zyl/set_sink.h"
#include "zyl/symbol_table.h"
#include "zyl/unicode_filter.h"
#include "zyl/unicode_string.h"

#ifdef __cplusplus

U_NAMESPACE_BEGIN

class BMPSet;
class RuleCharacterIterator;
class SetStringSpan;
class UnicodeSetPatternParser;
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

    /* ---- Patterns and property sets ----
     * A pattern is "[" items "]": literal code points (any escape of
     * UnicodeString::unescapeAt), ranges a-z, strings {ch}, nested sets, property
     * sets ([:Lu:], [:^Lu:], \p{Lu}, \P{Lu}, \p{Script=Greek}, \N{name}), "$" before
     * the closing "]" (U+FFFF, the end-of-text anchor), $variables and placeholders
     * of a SymbolTable, "^" after the opening bracket to complement, and "&" / "-"
     * between sets for intersection and difference. A property set alone is also a
     * pattern. Options: USET_IGNORE_WHITE, USET_CASE_FOLD_CLOSURE,
     * USET_CASE_MAPPING_CLOSURE (set.h). */

    /* The set of a whole pattern, with USET_IGNORE_WHITE. */
    UnicodeSet(const UnicodeString &pattern, UErrorCode &status);
    UnicodeSet(const UnicodeString &pattern, uint32_t options, const SymbolTable *symbols,
               UErrorCode &status);
    /* The set that starts at pos; pos is left after it. */
    UnicodeSet(const UnicodeString &pattern, ParsePosition &pos, uint32_t options,
               const SymbolTable *symbols, UErrorCode &status);

    /* Whole-pattern forms: text after the set (other than white space with
     * USET_IGNORE_WHITE) is U_ILLEGAL_ARGUMENT_ERROR, the set keeping what was parsed. */
    UnicodeSet &applyPattern(const UnicodeString &pattern, UErrorCode &status);
    UnicodeSet &applyPattern(const UnicodeString &pattern, uint32_t options,
                             const SymbolTable *symbols, UErrorCode &status);
    /* Parses the set at pos and leaves pos after it; keeps the (normalized) pattern
     * for toPattern. On a failure the error index of pos tells where parsing failed. */
    UnicodeSet &applyPattern(const UnicodeString &pattern, ParsePosition &pos, uint32_t options,
                             const SymbolTable *symbols, UErrorCode &status);
    /* TRUE when the text at pos looks like the start of a set or property pattern. */
    static UBool U_EXPORT2 resemblesPattern(const UnicodeString &pattern, int32_t pos);

    /* Empties result and appends the pattern: the one kept from parsing, else one made
     * from the contents; escapeUnprintable writes characters outside U+0020..U+007E as
     * \uXXXX or \UXXXXXXXX. */
    virtual UnicodeString &toPattern(UnicodeString &result,
                                     UBool escapeUnprintable = FALSE) const override;

    /* All code points whose value of prop (binary, enumerated or
     * UCHAR_GENERAL_CATEGORY_MASK) is value. */
    UnicodeSet &applyIntPropertyValue(UProperty prop, int32_t value, UErrorCode &ec);
    /* The same with property and value given by (loosely matched) names; an empty value
     * takes prop as a category, a script, a binary property, "ANY", "ASCII" or
     * "Assigned". */
    UnicodeSet &applyPropertyAlias(const UnicodeString &prop, const UnicodeString &value,
                                   UErrorCode &ec);
    /* Closes the set over case: USET_CASE_FOLD_CLOSURE adds every case-equivalent code
     * point and string; USET_CASE_MAPPING_CLOSURE adds the lower, title, upper and folded
     * forms of each member. */
    UnicodeSet &closeOver(int32_t attribute);

    /* The code points where a property of data source src (UPropertySource) may
     * change value; cached for the life of the library. */
    static const UnicodeSet *U_EXPORT2 getInclusions(int32_t src, UErrorCode &status);
    /* The opaque flat handle of this set, and back. */
    inline USet *toUSet() { return reinterpret_cast<USet *>(this); }
    static inline UnicodeSet *fromUSet(USet *set) { return reinterpret_cast<UnicodeSet *>(set); }
    static inline const UnicodeSet *fromUSet(const USet *set) {
        return reinterpret_cast<const UnicodeSet *>(set);
    }

    ZYL_DECLARE_CLASS_ID;

private:
    friend class UnicodeSetPatternParser;  // unicode_set_pattern.cpp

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
    // Inline, and so hidden like every inline member, not one more exported
    // symbol: add(start, end) is its only caller.
    inline bool addWithinGap(UChar32 start, UChar32 limit);
    void releasePattern();

    // Pattern parsing and output (unicode_set_pattern.cpp).
    void applyPatternFrom(RuleCharacterIterator &chars, const SymbolTable *symbols,
                          UnicodeString &rebuiltPat, uint32_t options, int32_t depth,
                          int32_t &errorIndex, UErrorCode &ec);
    void applyPropertyPattern(RuleCharacterIterator &chars, UnicodeString &rebuiltPat,
                              UErrorCode &ec);
    UnicodeSet &applyPropertyPattern(const UnicodeString &pattern, ParsePosition &ppos,
                                     UErrorCode &ec);
    static UBool resemblesPropertyPattern(const UnicodeString &pattern, int32_t pos);
    static UBool resemblesPropertyPattern(RuleCharacterIterator &chars, int32_t iterOpts);
    void setPattern(const UnicodeString &newPat);
    UnicodeString &appendPattern(UnicodeString &result, UBool escapeUnprintable) const;
    UnicodeString &generatePattern(UnicodeString &result, UBool escapeUnprintable) const;
    static void appendToPat(UnicodeString &buf, UChar32 c, UBool escapeUnprintable);
    static void appendToPat(UnicodeString &buf, const UnicodeString &s, UBool escapeUnprintable);
    // Property sets (unicode_set_props.cpp).
    typedef UBool (*Filter)(UChar32 ch, void *context);
    void applyFilter(Filter filter, void *context, int32_t src, UErrorCode &status);
    void appendRange(UChar32 start, UChar32 end);
    int32_t findString(const UnicodeString &s, UBool &found) const;
    void insertStringAt(const UnicodeString &s, int32_t index);
    UBool copyStringsFrom(const UVector &other);
    // operator= without the frozen check of this set; asThawed: no accelerators.
    void copyFrom(const UnicodeSet &o, UBool asThawed);

    // One linear merge of the list with another boundary list (op: MergeOp).
    void merge(const UChar32 *other, int32_t otherLen, int32_t op);
    int32_t stringCount() const;

    static UChar32 getSingleCP(const UnicodeString &s);
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_UNICODE_SET_H */
