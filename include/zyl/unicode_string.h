/*
 * zyl: UnicodeString, the string class of the class interface, and
 * Replaceable, the abstract text that algorithms edit in place.
 *
 * A UnicodeString is a mutable UTF-16 string with value semantics. Strings of
 * up to 15 units live inside the object; longer ones live in a heap block with
 * a reference count in front, shared between copies and unshared by the first
 * change (copy-on-write). A string can also alias caller memory, read-only or
 * writable, and it has a "bogus" state standing for a failed or null string.
 * All indexes and lengths count UTF-16 code units; out-of-range indexes are
 * pinned to the string, never reported. No member function throws or reports a
 * status of its own: running out of memory makes the string bogus.
 */
#ifndef ZYL_UNICODE_STRING_H
#define ZYL_UNICODE_STRING_H

#include "zyl/object.h"
#include "zyl/status.h"

#ifdef __cplusplus

typedef struct UConverter UConverter;

U_NAMESPACE_BEGIN

class UnicodeString;
class BreakIterator;

/*
 * Text that can be read by index and edited by replacing ranges. It has no
 * data; the virtual operations are, in slot order: destructor,
 * getDynamicClassID, extractBetween, handleReplaceBetween, copy, hasMetaData,
 * clone, getLength, getCharAt, getChar32At.
 */
class U_COMMON_API Replaceable : public UObject {
public:
    virtual ~Replaceable();

    inline int32_t length() const { return getLength(); }
    inline UChar charAt(int32_t offset) const { return getCharAt(offset); }
    inline UChar32 char32At(int32_t offset) const { return getChar32At(offset); }

    /* Copies the units [start, limit) into target (replacing its contents). */
    virtual void extractBetween(int32_t start, int32_t limit, UnicodeString &target) const = 0;
    /* Replaces the units [start, limit) with text. */
    virtual void handleReplaceBetween(int32_t start, int32_t limit, const UnicodeString &text) = 0;
    /* Copies [start, limit) to dest, keeping any metadata. */
    virtual void copy(int32_t start, int32_t limit, int32_t dest) = 0;
    /* Whether the text carries more than its characters (styles and the like). */
    virtual UBool hasMetaData() const;
    /* A new copy, or null when the class cannot copy itself. */
    virtual Replaceable *clone() const;

protected:
    Replaceable() {}
    virtual int32_t getLength() const = 0;
    virtual UChar getCharAt(int32_t offset) const = 0;
    virtual UChar32 getChar32At(int32_t offset) const = 0;
};

class U_COMMON_API UnicodeString : public Replaceable {
public:
    /* Tag of the constructor and extract for invariant characters. */
    enum EInvariant { kInvariant };

    /* ---- Construction ---- */

    UnicodeString();
    /* count copies of c with room for capacity units; empty (with that room)
     * when count <= 0 or c is not a code point. */
    UnicodeString(int32_t capacity, UChar32 c, int32_t count);
    UnicodeString(UChar ch);
    /* One unit, a surrogate pair, or empty for a non-code point. */
    UnicodeString(UChar32 ch);
    /* A copy of NUL-terminated text. */
    UnicodeString(const UChar *text);
    /* A copy of textLength units (-1: NUL-terminated). */
    UnicodeString(const UChar *text, int32_t textLength);
    /* Read-only alias of text, never written: the first change copies it.
     * isTerminated says text[textLength] is NUL (textLength -1: u_strlen). */
    UnicodeString(UBool isTerminated, const UChar *text, int32_t textLength);
    /* Writable alias of the caller's buffer: changes are made in it while
     * they fit into buffCapacity. buffLength -1: up to the first NUL. */
    UnicodeString(UChar *buffer, int32_t buffLength, int32_t buffCapacity);
    /* Invariant characters (-1: NUL-terminated); a null src is empty. */
    UnicodeString(const char *src, int32_t length, EInvariant inv);
    /* Bytes in a code page (null: the default one; "": invariant chars). */
    UnicodeString(const char *codepageData, const char *codepage);
    UnicodeString(const char *codepageData, int32_t dataLength, const char *codepage);
    /* Bytes converted with the caller's converter (null: the default one). */
    UnicodeString(const char *src, int32_t srcLength, UConverter *cnv, UErrorCode &errorCode);
    UnicodeString(const UnicodeString &that);
    UnicodeString(const UnicodeString &src, int32_t srcStart);
    UnicodeString(const UnicodeString &src, int32_t srcStart, int32_t srcLength);
    virtual ~UnicodeString();

    /* ---- Assignment ---- */

    /* Copies; a heap string shares the block with src. */
    UnicodeString &operator=(const UnicodeString &srcText);
    /* As operator=, and a read-only alias stays an alias of the same text. */
    UnicodeString &fastCopyFrom(const UnicodeString &src);
    /* Replace the whole contents; nothing on a bogus string. */
    UnicodeString &operator=(UChar ch);
    UnicodeString &operator=(UChar32 ch);

    /* The copying setTo forms revive a bogus string first. */
    UnicodeString &setTo(const UnicodeString &srcText);
    UnicodeString &setTo(const UnicodeString &srcText, int32_t srcStart);
    UnicodeString &setTo(const UnicodeString &srcText, int32_t srcStart, int32_t srcLength);
    UnicodeString &setTo(const UChar *srcChars, int32_t srcLength);
    UnicodeString &setTo(UChar srcChar);
    UnicodeString &setTo(UChar32 srcChar);
    /* Aliasing forms; nothing while a buffer is open. */
    UnicodeString &setTo(UBool isTerminated, const UChar *text, int32_t textLength);
    UnicodeString &setTo(UChar *buffer, int32_t buffLength, int32_t buffCapacity);
    void setToBogus();

    /* ---- Access ---- */

    inline int32_t length() const {
        return fShortLength >= 0 ? fShortLength : fUnion.fFields.fLength;
    }
    inline int32_t getCapacity() const {
        return (fFlags & kUsingStackBuffer) ? US_STACKBUF_SIZE : fUnion.fFields.fCapacity;
    }
    inline UBool isEmpty() const { return (UBool)(fShortLength == 0); }
    inline UBool isBogus() const { return (UBool)((fFlags & kIsBogus) != 0); }

    /* The unit at offset, 0xFFFF outside the string. */
    UChar charAt(int32_t offset) const;
    inline UChar operator[](int32_t offset) const { return charAt(offset); }
    /* The code point containing offset (pairs joined), 0xFFFF outside. */
    UChar32 char32At(int32_t offset) const;
    /* The start of the code point at offset; 0 outside the string. */
    int32_t getChar32Start(int32_t offset) const;
    /* The limit of the code point at offset when it sits on a trail; length()
     * outside the string. */
    int32_t getChar32Limit(int32_t offset) const;
    int32_t countChar32(int32_t start = 0, int32_t length = INT32_MAX) const;
    UBool hasMoreChar32Than(int32_t start, int32_t length, int32_t number) const;
    /* index (pinned) moved by delta code points, stopping at either end. */
    int32_t moveIndex32(int32_t index, int32_t delta) const;

    /* The units, read-only; null when bogus or while a buffer is open. */
    const UChar *getBuffer() const;
    /* The units followed by a NUL (not part of the length); null on failure. */
    const UChar *getTerminatedBuffer();
    /* Opens a writable buffer of at least minCapacity units (-1: the current
     * capacity) holding the contents; length() reads 0 until releaseBuffer. */
    UChar *getBuffer(int32_t minCapacity);
    /* Closes it with newLength units (-1: up to the first NUL). */
    void releaseBuffer(int32_t newLength = -1);

    /* The string hash of the units; never 0 (empty and bogus give 1). */
    inline int32_t hashCode() const { return doHashCode(); }

    /* ---- Comparison in code unit order: -1, 0 or +1; bogus is smallest ---- */

    inline int8_t compare(const UnicodeString &text) const {
        return doCompare(0, length(), text, 0, text.length());
    }
    inline int8_t compare(int32_t start, int32_t length, const UnicodeString &text) const {
        return doCompare(start, length, text, 0, text.length());
    }
    inline int8_t compare(int32_t start, int32_t length, const UnicodeString &srcText,
                          int32_t srcStart, int32_t srcLength) const {
        return doCompare(start, length, srcText, srcStart, srcLength);
    }
    inline int8_t compare(const UChar *srcChars, int32_t srcLength) const {
        return doCompare(0, length(), srcChars, 0, srcLength);
    }
    /* Compares length units of both. */
    inline int8_t compare(int32_t start, int32_t length, const UChar *srcChars) const {
        return doCompare(start, length, srcChars, 0, length);
    }
    inline int8_t compare(int32_t start, int32_t length, const UChar *srcChars, int32_t srcStart,
                          int32_t srcLength) const {
        return doCompare(start, length, srcChars, srcStart, srcLength);
    }
    inline int8_t compareBetween(int32_t start, int32_t limit, const UnicodeString &srcText,
                                 int32_t srcStart, int32_t srcLimit) const {
        return doCompare(start, limit - start, srcText, srcStart, srcLimit - srcStart);
    }

    /* ---- Comparison in code point order ---- */

    inline int8_t compareCodePointOrder(const UnicodeString &text) const {
        return doCompareCodePointOrder(0, length(), text, 0, text.length());
    }
    inline int8_t compareCodePointOrder(int32_t start, int32_t length,
                                        const UnicodeString &srcText) const {
        return doCompareCodePointOrder(start, length, srcText, 0, srcText.length());
    }
    inline int8_t compareCodePointOrder(int32_t start, int32_t length, const UnicodeString &srcText,
                                        int32_t srcStart, int32_t srcLength) const {
        return doCompareCodePointOrder(start, length, srcText, srcStart, srcLength);
    }
    inline int8_t compareCodePointOrder(const UChar *srcChars, int32_t srcLength) const {
        return doCompareCodePointOrder(0, length(), srcChars, 0, srcLength);
    }
    inline int8_t compareCodePointOrder(int32_t start, int32_t length,
                                        const UChar *srcChars) const {
        return doCompareCodePointOrder(start, length, srcChars, 0, length);
    }
    inline int8_t compareCodePointOrder(int32_t start, int32_t length, const UChar *srcChars,
                                        int32_t srcStart, int32_t srcLength) const {
        return doCompareCodePointOrder(start, length, srcChars, srcStart, srcLength);
    }
    inline int8_t compareCodePointOrderBetween(int32_t start, int32_t limit,
                                               const UnicodeString &srcText, int32_t srcStart,
                                               int32_t srcLimit) const {
        return doCompareCodePointOrder(start, limit - start, srcText, srcStart,
                                       srcLimit - srcStart);
    }

    /* ---- Case-insensitive comparison of the full case foldings: -1, 0 or
     * +1; options U_FOLD_CASE_* and U_COMPARE_CODE_POINT_ORDER ---- */

    inline int8_t caseCompare(const UnicodeString &text, uint32_t options) const {
        return doCaseCompare(0, length(), text, 0, text.length(), options);
    }
    inline int8_t caseCompare(int32_t start, int32_t length, const UnicodeString &srcText,
                              uint32_t options) const {
        return doCaseCompare(start, length, srcText, 0, srcText.length(), options);
    }
    inline int8_t caseCompare(int32_t start, int32_t length, const UnicodeString &srcText,
                              int32_t srcStart, int32_t srcLength, uint32_t options) const {
        return doCaseCompare(start, length, srcText, srcStart, srcLength, options);
    }
    inline int8_t caseCompare(const UChar *srcChars, int32_t srcLength, uint32_t options) const {
        return doCaseCompare(0, length(), srcChars, 0, srcLength, options);
    }
    inline int8_t caseCompare(int32_t start, int32_t length, const UChar *srcChars,
                              uint32_t options) const {
        return doCaseCompare(start, length, srcChars, 0, length, options);
    }
    inline int8_t caseCompare(int32_t start, int32_t length, const UChar *srcChars,
                              int32_t srcStart, int32_t srcLength, uint32_t options) const {
        return doCaseCompare(start, length, srcChars, srcStart, srcLength, options);
    }
    inline int8_t caseCompareBetween(int32_t start, int32_t limit, const UnicodeString &srcText,
                                     int32_t srcStart, int32_t srcLimit, uint32_t options) const {
        return doCaseCompare(start, limit - start, srcText, srcStart, srcLimit - srcStart, options);
    }

    UBool operator==(const UnicodeString &text) const;
    inline UBool operator!=(const UnicodeString &text) const { return !operator==(text); }
    inline UBool operator<(const UnicodeString &text) const { return compare(text) == -1; }
    inline UBool operator>(const UnicodeString &text) const { return compare(text) == 1; }
    inline UBool operator<=(const UnicodeString &text) const { return compare(text) != 1; }
    inline UBool operator>=(const UnicodeString &text) const { return compare(text) != -1; }

    /* ---- Prefix and suffix (a negative srcLength: NUL-terminated) ---- */

    UBool startsWith(const UnicodeString &text) const;
    UBool startsWith(const UnicodeString &srcText, int32_t srcStart, int32_t srcLength) const;
    UBool startsWith(const UChar *srcChars, int32_t srcLength) const;
    UBool startsWith(const UChar *srcChars, int32_t srcStart, int32_t srcLength) const;
    UBool endsWith(const UnicodeString &text) const;
    UBool endsWith(const UnicodeString &srcText, int32_t srcStart, int32_t srcLength) const;
    UBool endsWith(const UChar *srcChars, int32_t srcLength) const;
    UBool endsWith(const UChar *srcChars, int32_t srcStart, int32_t srcLength) const;

    /* ---- Searching: the unit index of the match or -1. A match never
     * begins on the trail or ends on the lead of a surrogate pair; a
     * surrogate is found only where it is unpaired. ---- */

    int32_t indexOf(const UnicodeString &text) const;
    int32_t indexOf(const UnicodeString &text, int32_t start) const;
    int32_t indexOf(const UnicodeString &text, int32_t start, int32_t length) const;
    int32_t indexOf(const UnicodeString &srcText, int32_t srcStart, int32_t srcLength,
                    int32_t start, int32_t length) const;
    int32_t indexOf(const UChar *srcChars, int32_t srcLength, int32_t start) const;
    int32_t indexOf(const UChar *srcChars, int32_t srcLength, int32_t start, int32_t length) const;
    int32_t indexOf(const UChar *srcChars, int32_t srcStart, int32_t srcLength, int32_t start,
                    int32_t length) const;
    int32_t indexOf(UChar c) const;
    int32_t indexOf(UChar32 c) const;
    int32_t indexOf(UChar c, int32_t start) const;
    int32_t indexOf(UChar32 c, int32_t start) const;
    int32_t indexOf(UChar c, int32_t start, int32_t length) const;
    int32_t indexOf(UChar32 c, int32_t start, int32_t length) const;

    int32_t lastIndexOf(const UnicodeString &text) const;
    int32_t lastIndexOf(const UnicodeString &text, int32_t start) const;
    int32_t lastIndexOf(const UnicodeString &text, int32_t start, int32_t length) const;
    int32_t lastIndexOf(const UnicodeString &srcText, int32_t srcStart, int32_t srcLength,
                        int32_t start, int32_t length) const;
    int32_t lastIndexOf(const UChar *srcChars, int32_t srcLength, int32_t start) const;
    int32_t lastIndexOf(const UChar *srcChars, int32_t srcLength, int32_t start,
                        int32_t length) const;
    int32_t lastIndexOf(const UChar *srcChars, int32_t srcStart, int32_t srcLength, int32_t start,
                        int32_t length) const;
    int32_t lastIndexOf(UChar c) const;
    int32_t lastIndexOf(UChar32 c) const;
    int32_t lastIndexOf(UChar c, int32_t start) const;
    int32_t lastIndexOf(UChar32 c, int32_t start) const;
    int32_t lastIndexOf(UChar c, int32_t start, int32_t length) const;
    int32_t lastIndexOf(UChar32 c, int32_t start, int32_t length) const;

    /* ---- Editing (a bogus string or an open buffer stays unchanged) ---- */

    UnicodeString &replace(int32_t start, int32_t length, const UnicodeString &srcText);
    UnicodeString &replace(int32_t start, int32_t length, const UnicodeString &srcText,
                           int32_t srcStart, int32_t srcLength);
    UnicodeString &replace(int32_t start, int32_t length, const UChar *srcChars, int32_t srcLength);
    UnicodeString &replace(int32_t start, int32_t length, const UChar *srcChars, int32_t srcStart,
                           int32_t srcLength);
    UnicodeString &replace(int32_t start, int32_t length, UChar srcChar);
    /* A value that is not a code point encodes as nothing: the range goes. */
    UnicodeString &replace(int32_t start, int32_t length, UChar32 srcChar);
    UnicodeString &replaceBetween(int32_t start, int32_t limit, const UnicodeString &srcText);
    UnicodeString &replaceBetween(int32_t start, int32_t limit, const UnicodeString &srcText,
                                  int32_t srcStart, int32_t srcLimit);

    /* Replaces non-overlapping matches; inserted text is not searched again. */
    UnicodeString &findAndReplace(const UnicodeString &oldText, const UnicodeString &newText);
    UnicodeString &findAndReplace(int32_t start, int32_t length, const UnicodeString &oldText,
                                  const UnicodeString &newText);
    UnicodeString &findAndReplace(int32_t start, int32_t length, const UnicodeString &oldText,
                                  int32_t oldStart, int32_t oldLength, const UnicodeString &newText,
                                  int32_t newStart, int32_t newLength);

    UnicodeString &append(const UnicodeString &srcText);
    UnicodeString &append(const UnicodeString &srcText, int32_t srcStart, int32_t srcLength);
    UnicodeString &append(const UChar *srcChars, int32_t srcLength);
    UnicodeString &append(const UChar *srcChars, int32_t srcStart, int32_t srcLength);
    UnicodeString &append(UChar srcChar);
    UnicodeString &append(UChar32 srcChar);
    inline UnicodeString &operator+=(const UnicodeString &srcText) { return append(srcText); }
    inline UnicodeString &operator+=(UChar ch) { return append(ch); }
    inline UnicodeString &operator+=(UChar32 ch) { return append(ch); }

    UnicodeString &insert(int32_t start, const UnicodeString &srcText);
    UnicodeString &insert(int32_t start, const UnicodeString &srcText, int32_t srcStart,
                          int32_t srcLength);
    UnicodeString &insert(int32_t start, const UChar *srcChars, int32_t srcLength);
    UnicodeString &insert(int32_t start, const UChar *srcChars, int32_t srcStart,
                          int32_t srcLength);
    UnicodeString &insert(int32_t start, UChar srcChar);
    UnicodeString &insert(int32_t start, UChar32 srcChar);

    /* Empties the string (a bogus one becomes empty). */
    UnicodeString &remove();
    UnicodeString &remove(int32_t start, int32_t length = INT32_MAX);
    UnicodeString &removeBetween(int32_t start, int32_t limit = INT32_MAX);
    /* Shortens to targetLength; TRUE if it did. truncate(0) revives a bogus
     * string as empty. */
    UBool truncate(int32_t targetLength);

    /* Replaces the unit at offset, clamped into the string. */
    UnicodeString &setCharAt(int32_t offset, UChar ch);
    /* Reverses code points: surrogate pairs keep their order. */
    UnicodeString &reverse();
    UnicodeString &reverse(int32_t start, int32_t length);
    /* Pad to targetLength; FALSE (unchanged) when already that long. */
    UBool padLeading(int32_t targetLength, UChar padChar = 0x0020);
    UBool padTrailing(int32_t targetLength, UChar padChar = 0x0020);
    /* Removes leading and trailing spaces and white space. */
    UnicodeString &trim();

    /* ---- Case mapping in place (full mappings; a bogus string, an empty one
     * or one with an open buffer stays unchanged; out of memory: bogus) ---- */

    /* With the default locale's language. */
    UnicodeString &toLower();
    UnicodeString &toUpper();
    /* With the language of a locale ID ("tr", "lt_LT", ""). */
    UnicodeString &toLower(const char *locale);
    UnicodeString &toUpper(const char *locale);
    /* Titlecasing needs a word break iterator: until break iteration exists
     * these leave the string unchanged. */
    UnicodeString &toTitle(BreakIterator *titleIter);
    UnicodeString &toTitle(BreakIterator *titleIter, const char *locale);
    UnicodeString &toTitle(BreakIterator *titleIter, const char *locale, uint32_t options);
    /* Full case folding with U_FOLD_CASE_DEFAULT or U_FOLD_CASE_EXCLUDE_SPECIAL_I. */
    UnicodeString &foldCase(uint32_t options = 0 /* U_FOLD_CASE_DEFAULT */);

    /* ---- Extraction ---- */

    /* Preflighting copy: the full length is returned; a NUL is written when
     * there is room; U_STRING_NOT_TERMINATED_WARNING when it just fits and
     * U_BUFFER_OVERFLOW_ERROR (nothing copied) when it does not. */
    int32_t extract(UChar *dest, int32_t destCapacity, UErrorCode &errorCode) const;
    /* Copies the pinned range to dst + dstStart: no capacity check, no NUL. */
    void extract(int32_t start, int32_t length, UChar *dst, int32_t dstStart = 0) const;
    void extractBetween(int32_t start, int32_t limit, UChar *dst, int32_t dstStart = 0) const;
    /* Replaces all of target with the pinned range. */
    void extract(int32_t start, int32_t length, UnicodeString &target) const;
    virtual void extractBetween(int32_t start, int32_t limit, UnicodeString &target) const override;
    /* The range as invariant characters (others become NUL bytes); returns
     * the range length; writes nothing unless the whole range fits. */
    int32_t extract(int32_t start, int32_t length, char *target, int32_t targetCapacity,
                    EInvariant inv) const;
    /* The range in a code page (null: the default one; "": invariant chars);
     * returns the bytes the whole range needs. */
    int32_t extract(int32_t start, int32_t length, char *target, uint32_t dstSize,
                    const char *codepage = nullptr) const;
    int32_t extract(int32_t start, int32_t length, char *target, const char *codepage) const;
    /* The whole string with the caller's converter (null: the default one). */
    int32_t extract(char *dest, int32_t destCapacity, UConverter *cnv, UErrorCode &errorCode) const;

    /* ---- Escapes ---- */

    /* A copy with every backslash escape decoded; empty if one is malformed. */
    UnicodeString unescape() const;
    /* Decodes the escape behind a backslash at offset - 1; advances offset.
     * A negative result means a malformed escape. */
    UChar32 unescapeAt(int32_t &offset) const;

    /* ---- Replaceable ---- */

    virtual void handleReplaceBetween(int32_t start, int32_t limit,
                                      const UnicodeString &text) override;
    virtual void copy(int32_t start, int32_t limit, int32_t dest) override;
    virtual UBool hasMetaData() const override;
    /* A copy, or null when memory runs out. */
    virtual UnicodeString *clone() const override;

    ZYL_DECLARE_CLASS_ID;

protected:
    virtual int32_t getLength() const override;
    virtual UChar getCharAt(int32_t offset) const override;
    virtual UChar32 getChar32At(int32_t offset) const override;

private:
    enum { US_STACKBUF_SIZE = 15, kInvalidUChar = 0xffff, kGrowSize = 128 };
    /* Storage flag bits and the values the flags byte takes. */
    enum {
        kIsBogus = 0x01,
        kUsingStackBuffer = 0x02,
        kRefCounted = 0x04,
        kBufferIsReadonly = 0x08,
        kOpenGetBuffer = 0x10,
        kShortString = kUsingStackBuffer,
        kLongString = kRefCounted,
        kReadonlyAlias = kBufferIsReadonly,
        kWritableAlias = 0
    };

    int8_t doCompare(int32_t start, int32_t length, const UnicodeString &srcText, int32_t srcStart,
                     int32_t srcLength) const;
    int8_t doCompare(int32_t start, int32_t length, const UChar *srcChars, int32_t srcStart,
                     int32_t srcLength) const;
    int8_t doCompareCodePointOrder(int32_t start, int32_t length, const UnicodeString &srcText,
                                   int32_t srcStart, int32_t srcLength) const;
    int8_t doCompareCodePointOrder(int32_t start, int32_t length, const UChar *srcChars,
                                   int32_t srcStart, int32_t srcLength) const;
    int8_t doCaseCompare(int32_t start, int32_t length, const UnicodeString &srcText,
                         int32_t srcStart, int32_t srcLength, uint32_t options) const;
    int8_t doCaseCompare(int32_t start, int32_t length, const UChar *srcChars, int32_t srcStart,
                         int32_t srcLength, uint32_t options) const;
    UnicodeString &caseMap(int32_t kind, const char *locale, uint32_t options,
                           BreakIterator *titleIter);
    // The searches behind every indexOf and lastIndexOf form (last: from the end).
    int32_t doSearch(const UChar *srcChars, int32_t srcStart, int32_t srcLength, int32_t start,
                     int32_t length, UBool last) const;
    int32_t doSearch(const UnicodeString &srcText, int32_t srcStart, int32_t srcLength,
                     int32_t start, int32_t length, UBool last) const;
    // c is a code unit (unit) or a code point.
    int32_t doSearch(UChar32 c, UBool unit, int32_t start, int32_t length, UBool last) const;
    void doExtract(int32_t start, int32_t length, UChar *dst, int32_t dstStart) const;
    UnicodeString &doReplace(int32_t start, int32_t length, const UnicodeString &srcText,
                             int32_t srcStart, int32_t srcLength);
    UnicodeString &doReplace(int32_t start, int32_t length, const UChar *srcChars, int32_t srcStart,
                             int32_t srcLength);
    UnicodeString &doReverse(int32_t start, int32_t length);
    int32_t doHashCode() const;
    UnicodeString &copyFrom(const UnicodeString &src, UBool fastCopy);

    void doCodepageCreate(const char *codepageData, int32_t dataLength, const char *codepage);
    void doCodepageCreate(const char *codepageData, int32_t dataLength, UConverter *converter,
                          UErrorCode &status);
    int32_t doExtract(int32_t start, int32_t length, char *dest, int32_t destCapacity,
                      UConverter *cnv, UErrorCode &errorCode) const;

    inline void pinIndex(int32_t &start) const;
    inline void pinIndices(int32_t &start, int32_t &length) const;
    inline UChar *getArrayStart() const;
    inline void setLength(int32_t len);
    inline void setToEmpty();
    inline void setArray(UChar *array, int32_t len, int32_t capacity);
    inline void unBogus();
    inline UBool isWritable() const;
    UBool isBufferWritable() const;
    void setToReadonlyAlias(UBool isTerminated, const UChar *text, int32_t textLength);
    void setToWritableAlias(UChar *buffer, int32_t buffLength, int32_t buffCapacity);

    UBool allocate(int32_t capacity);
    void releaseArray();
    void addRef();
    int32_t removeRef();
    int32_t refCount() const;
    /* The one gate to a private buffer of at least newCapacity units. */
    UBool cloneArrayIfNeeded(int32_t newCapacity = -1, int32_t growCapacity = -1,
                             UBool doCopyArray = TRUE, int32_t **pBufferToDelete = nullptr,
                             UBool forceClone = FALSE);

    int8_t fShortLength; /* 0..127, or -1: the length is in fFields.fLength */
    uint8_t fFlags;      /* storage bits above */
    union StackBufferOrFields {
        UChar fStackBuffer[US_STACKBUF_SIZE];
        struct {
            uint16_t fPadding;
            int32_t fLength;
            UChar *fArray;
            int32_t fCapacity;
        } fFields;
    } fUnion;
};

/* ---- Inline internals ---- */

inline void UnicodeString::pinIndex(int32_t &start) const {
    if (start < 0) {
        start = 0;
    } else if (start > length()) {
        start = length();
    }
}

inline void UnicodeString::pinIndices(int32_t &start, int32_t &_length) const {
    int32_t len = length();
    if (start < 0) {
        start = 0;
    } else if (start > len) {
        start = len;
    }
    if (_length < 0) {
        _length = 0;
    } else if (_length > len - start) {
        _length = len - start;
    }
}

inline UChar *UnicodeString::getArrayStart() const {
    return (fFlags & kUsingStackBuffer) ? (UChar *)fUnion.fStackBuffer : fUnion.fFields.fArray;
}

inline void UnicodeString::setLength(int32_t len) {
    if (len <= 127) {
        fShortLength = (int8_t)len;
    } else {
        fShortLength = (int8_t)-1;
        fUnion.fFields.fLength = len;
    }
}

inline void UnicodeString::setToEmpty() {
    fShortLength = 0;
    fFlags = kShortString;
}

inline void UnicodeString::setArray(UChar *array, int32_t len, int32_t capacity) {
    fUnion.fFields.fArray = array;
    fUnion.fFields.fCapacity = capacity;
    setLength(len);
}

inline void UnicodeString::unBogus() {
    if (fFlags & kIsBogus) {
        setToEmpty();
    }
}

inline UBool UnicodeString::isWritable() const {
    return (UBool) !(fFlags & (kOpenGetBuffer | kIsBogus));
}

/* s1 followed by s2. */
U_COMMON_API UnicodeString U_EXPORT2 operator+(const UnicodeString &s1, const UnicodeString &s2);

U_NAMESPACE_END

/* The invariant-character tag: UnicodeString("abc", -1, US_INV). */
#define US_INV U_NAMESPACE_QUALIFIER UnicodeString::kInvariant

#endif /* __cplusplus */

#endif /* ZYL_UNICODE_STRING_H */
