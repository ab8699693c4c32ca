/*
 * zyl: enumerations of strings in the flat interface.
 *
 * A UEnumeration is a record of function pointers that its producer fills in
 * and the caller ends with uenum_close. Any function may be missing: the
 * uenum_* wrappers then report U_UNSUPPORTED_ERROR. A producer that has only
 * one of next (invariant-character strings) and uNext (UTF-16 strings) can
 * use uenum_unextDefault or uenum_nextDefault for the other; their strings
 * live in the enumeration's own buffer (baseContext) and stay valid until the
 * next call or uenum_close.
 */
#ifndef ZYL_ENUMERATION_H
#define ZYL_ENUMERATION_H

#include "zyl/status.h"

#define uenum_close uenum_close_4_1
#define uenum_count uenum_count_4_1
#define uenum_unext uenum_unext_4_1
#define uenum_next uenum_next_4_1
#define uenum_reset uenum_reset_4_1
#define uenum_unextDefault uenum_unextDefault_4_1
#define uenum_nextDefault uenum_nextDefault_4_1
#define uenum_openCharStringsEnumeration uenum_openCharStringsEnumeration_4_1
#define uenum_openStringEnumeration uenum_openStringEnumeration_4_1

typedef struct UEnumeration UEnumeration;

typedef void U_EXPORT2 UEnumClose(UEnumeration *en);
typedef int32_t U_EXPORT2 UEnumCount(UEnumeration *en, UErrorCode *status);
typedef const UChar *U_EXPORT2 UEnumUNext(UEnumeration *en, int32_t *resultLength,
                                          UErrorCode *status);
typedef const char *U_EXPORT2 UEnumNext(UEnumeration *en, int32_t *resultLength,
                                        UErrorCode *status);
typedef void U_EXPORT2 UEnumReset(UEnumeration *en, UErrorCode *status);

struct UEnumeration {
    /* Buffer of the default implementations: a signed 32-bit capacity, then
     * the data. Owned by the enumeration; null until first needed. */
    void *baseContext;
    /* The producer's own state. */
    void *context;
    UEnumClose *close;
    UEnumCount *count;
    UEnumUNext *uNext;
    UEnumNext *next;
    UEnumReset *reset;
};

/* Every function accepts a null enumeration and then does nothing, returning
 * -1 or null. resultLength may be null everywhere. */

/* Frees the default buffer and calls close; without close, frees the record. */
U_CAPI void U_EXPORT2 uenum_close(UEnumeration *en);
/* The number of strings, or -1 (U_UNSUPPORTED_ERROR without count). */
U_CAPI int32_t U_EXPORT2 uenum_count(UEnumeration *en, UErrorCode *status);
/* The next string and its length; null at the end. */
U_CAPI const UChar *U_EXPORT2 uenum_unext(UEnumeration *en, int32_t *resultLength,
                                          UErrorCode *status);
U_CAPI const char *U_EXPORT2 uenum_next(UEnumeration *en, int32_t *resultLength,
                                        UErrorCode *status);
U_CAPI void U_EXPORT2 uenum_reset(UEnumeration *en, UErrorCode *status);

/* uNext built on next: widens next's string into the buffer. */
U_CAPI const UChar *U_EXPORT2 uenum_unextDefault(UEnumeration *en, int32_t *resultLength,
                                                 UErrorCode *status);
/* next built on uNext: narrows uNext's string into the buffer; units that
 * are not invariant characters become NUL bytes. */
U_CAPI const char *U_EXPORT2 uenum_nextDefault(UEnumeration *en, int32_t *resultLength,
                                               UErrorCode *status);

/* An enumeration over the caller's array of invariant-character strings,
 * which must outlive it (it is neither copied nor owned). A negative count
 * or a null array with count > 0 yields null without an error. */
U_CAPI UEnumeration *U_EXPORT2 uenum_openCharStringsEnumeration(const char *const strings[],
                                                                int32_t count, UErrorCode *status);

#ifdef __cplusplus

#include "zyl/unicode_string.h"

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

#endif /* ZYL_ENUMERATION_H */
