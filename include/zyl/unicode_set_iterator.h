/*
 * zyl: UnicodeSetIterator, a walk over a set's code points (one by one or
 * range by range) and then its strings.
 *
 * The iterator holds a plain pointer to the set: the set must outlive it and
 * must not change during the walk.
 */
#ifndef ZYL_UNICODE_SET_ITERATOR_H
#define ZYL_UNICODE_SET_ITERATOR_H

#include "zyl/object.h"
#include "zyl/unicode_set.h"
#include "zyl/unicode_string.h"

#ifdef __cplusplus

U_NAMESPACE_BEGIN

class U_COMMON_API UnicodeSetIterator : public UObject {
public:
    explicit UnicodeSetIterator(const UnicodeSet &set);
    /* No set: next and nextRange return FALSE at once. */
    UnicodeSetIterator();
    virtual ~UnicodeSetIterator();

    /* The code point item's code point (or range start), or -1 for a string item. */
    inline UBool isString() const { return (UBool)(codepoint == IS_STRING); }
    inline UChar32 getCodepoint() const { return codepoint; }
    inline UChar32 getCodepointEnd() const { return codepointEnd; }
    /* The current item as a string; after nextRange, the range's first code point. */
    const UnicodeString &getString();

    UBool next();
    UBool nextRange();
    void reset(const UnicodeSet &set);
    void reset();

    ZYL_DECLARE_CLASS_ID;

protected:
    enum { IS_STRING = -1 };

    UChar32 codepoint;
    UChar32 codepointEnd;
    const UnicodeString *string;
    const UnicodeSet *set;
    int32_t endRange;
    int32_t range;
    int32_t endElement;
    int32_t nextElement;
    int32_t nextString;
    int32_t stringCount;
    UnicodeString *cpString;

    virtual void loadRange(int32_t range);

private:
    UnicodeSetIterator(const UnicodeSetIterator &) = delete;
    UnicodeSetIterator &operator=(const UnicodeSetIterator &) = delete;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_UNICODE_SET_ITERATOR_H */
