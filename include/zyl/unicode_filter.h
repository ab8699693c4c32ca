/*
 * zyl: the small abstract bases of the set class.
 *
 * UnicodeFunctor is anything a rule may refer to (a set, a matcher, a
 * replacer); UnicodeMatcher matches text incrementally inside a Replaceable;
 * UnicodeFilter is a functor and a matcher that answers membership of one
 * code point, and matches a single code point with it.
 */
#ifndef ZYL_UNICODE_FILTER_H
#define ZYL_UNICODE_FILTER_H

#include "zyl/object.h"
#include "zyl/unicode_string.h"

#ifdef __cplusplus

/* How far a matcher matched: none, up to the end of the text (incremental), or fully. */
enum UMatchDegree { U_MISMATCH = 0, U_PARTIAL_MATCH = 1, U_MATCH = 2 };

U_NAMESPACE_BEGIN

class UnicodeMatcher;
class UnicodeReplacer;
class TransliterationRuleData;
class UnicodeSet;

class U_COMMON_API UnicodeFunctor : public UObject {
public:
    virtual ~UnicodeFunctor();
    virtual UClassID getDynamicClassID() const override = 0;
    virtual UnicodeFunctor *clone() const = 0;
    /* The matcher part of this functor, or null. */
    virtual UnicodeMatcher *toMatcher() const;
    /* The replacer part of this functor, or null. */
    virtual UnicodeReplacer *toReplacer() const;
    /* Hands the functor the data of the rules it belongs to. */
    virtual void setData(const TransliterationRuleData *) = 0;
    static UClassID U_EXPORT2 getStaticClassID();

protected:
    UnicodeFunctor() {}
};

/* An interface without data. Deleting an object through it still frees
 * through the library allocator, like every object of the library. */
class U_COMMON_API UnicodeMatcher {
public:
    virtual ~UnicodeMatcher();
    static void *U_EXPORT2 operator new(size_t size) noexcept;
    static void U_EXPORT2 operator delete(void *p) noexcept;
    /* Matches text from offset toward limit (backward when offset > limit), moving offset
     * past a match. */
    virtual UMatchDegree matches(const Replaceable &text, int32_t &offset, int32_t limit,
                                 UBool incremental) = 0;
    /* Appends the pattern of this matcher to result (after emptying it). */
    virtual UnicodeString &toPattern(UnicodeString &result,
                                     UBool escapeUnprintable = FALSE) const = 0;
    /* TRUE when some member may start with a unit whose low byte is v. */
    virtual UBool matchesIndexValue(uint8_t v) const = 0;
    /* Adds every code point and string this matcher can match to toUnionTo. */
    virtual void addMatchSetTo(UnicodeSet &toUnionTo) const = 0;
};

class U_COMMON_API UnicodeFilter : public UnicodeFunctor, public UnicodeMatcher {
public:
    /* Both bases allocate through the library; take UMemory's forms. */
    using UnicodeFunctor::operator new;
    using UnicodeFunctor::operator delete;
    virtual ~UnicodeFilter();
    virtual UnicodeMatcher *toMatcher() const override;
    virtual void setData(const TransliterationRuleData *) override;
    virtual UBool contains(UChar32 c) const = 0;
    /* Single code point matching through contains. */
    virtual UMatchDegree matches(const Replaceable &text, int32_t &offset, int32_t limit,
                                 UBool incremental) override;
    static UClassID U_EXPORT2 getStaticClassID();

protected:
    UnicodeFilter() {}
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_UNICODE_FILTER_H */
