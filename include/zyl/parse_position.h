/*
 * zyl: ParsePosition, the cursor of the pattern and rule parsers.
 *
 * It holds the index at which parsing goes on (0 or the constructor's
 * argument at the start) and the index of an error (-1 while there is none).
 * A parser reads from index, leaves index after what it consumed and, on a
 * failure, may set the error index to where the failure was found.
 */
#ifndef ZYL_PARSE_POSITION_H
#define ZYL_PARSE_POSITION_H

#include "zyl/object.h"

#ifdef __cplusplus

U_NAMESPACE_BEGIN

class U_COMMON_API ParsePosition : public UObject {
public:
    ParsePosition() : UObject(), index(0), errorIndex(-1) {}
    explicit ParsePosition(int32_t newIndex) : UObject(), index(newIndex), errorIndex(-1) {}
    ParsePosition(const ParsePosition &copy)
        : UObject(copy), index(copy.index), errorIndex(copy.errorIndex) {}
    virtual ~ParsePosition();

    ParsePosition &operator=(const ParsePosition &copy);
    UBool operator==(const ParsePosition &that) const;
    UBool operator!=(const ParsePosition &that) const { return !operator==(that); }
    /* A new copy, or null when memory runs out. */
    ParsePosition *clone() const;

    inline int32_t getIndex() const { return index; }
    inline void setIndex(int32_t newIndex) { index = newIndex; }
    inline int32_t getErrorIndex() const { return errorIndex; }
    inline void setErrorIndex(int32_t ei) { errorIndex = ei; }

    ZYL_DECLARE_CLASS_ID;

private:
    int32_t index;
    int32_t errorIndex;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_PARSE_POSITION_H */
