/*
 * zyl: enumerations of strings in the class interface.
 *
 * StringEnumeration is the base of every class that hands out a sequence of
 * strings (converter names, locale IDs, set members, ...); its next() and
 * unext() forms are built on snext() through its own buffers.
 * UStringEnumeration wraps a flat UEnumeration, and
 * uenum_openStringEnumeration the other way round.
 */
#ifndef ZYL_STRING_ENUMERATION_H
#define ZYL_STRING_ENUMERATION_H

#include "zyl/enumeration.h"
#include "zyl/unicode_string.h"

#define uenum_openStringEnumeration uenum_openStringEnumeration_4_1

#ifdef __cplusplus

U_NAMESPACE_BEGIN

/*
 * The class form of an enumeration of strings. A subclass implements count,
 * snext (the next string as a UnicodeString, null at the end) and reset; next
 * and unext are built on snext. Strings returned stay valid until the next
 * call or the destruction of the enumeration.
 */
class U_COMMON_API StringEnumeration : public UObject {
public:
    virtual ~StringEnumeration();
    /* A copy at the same position, or null when the class cannot copy. */
    virtual StringEnumeration *clone() const;
    virtual int32_t count(UErrorCode &status) const = 0;
    /* The next string as invariant characters (others become NUL bytes). */
    virtual const char *next(int32_t *resultLength, UErrorCode &status);
    /* The next string, NUL-terminated. */
    virtual const UChar *unext(int32_t *resultLength, UErrorCode &status);
    virtual const UnicodeString *snext(UErrorCode &status) = 0;
    virtual void reset(UErrorCode &status) = 0;
    /* Same class. */
    virtual UBool operator==(const StringEnumeration &that) const;
    virtual UBool operator!=(const StringEnumeration &that) const;

protected:
    StringEnumeration();
    /* Makes chars hold at least capacity bytes. */
    void ensureCharsCapacity(int32_t capacity, UErrorCode &status);
    /* Sets unistr from invariant characters (-1: NUL-terminated). */
    UnicodeString *setChars(const char *s, int32_t length, UErrorCode &status);

    UnicodeString unistr;
    char charsBuffer[32];
    char *chars;
    int32_t charsCapacity;

private:
    StringEnumeration(const StringEnumeration &) = delete;
    StringEnumeration &operator=(const StringEnumeration &) = delete;
};

/* A StringEnumeration over a UEnumeration, which it adopts and closes. */
class U_COMMON_API UStringEnumeration : public StringEnumeration {
public:
    explicit UStringEnumeration(UEnumeration *uenum);
    virtual ~UStringEnumeration();
    virtual int32_t count(UErrorCode &status) const override;
    virtual const UnicodeString *snext(UErrorCode &status) override;
    virtual void reset(UErrorCode &status) override;

    ZYL_DECLARE_CLASS_ID;

private:
    UEnumeration *uenum;
};

U_NAMESPACE_END

/* A UEnumeration over a StringEnumeration, which it adopts: uenum_close
 * deletes it. On failure the adopted object is deleted and null returned. */
U_CAPI UEnumeration *U_EXPORT2
uenum_openStringEnumeration(U_NAMESPACE_QUALIFIER StringEnumeration *adopted, UErrorCode *status);

#endif /* __cplusplus */

#endif /* ZYL_STRING_ENUMERATION_H */
