/*
 * zyl: text boundaries (characters, words, lines, sentences, title-case
 * positions).
 *
 * A RuleBasedBreakIterator runs compiled break rules over a UText: state
 * machines over character categories, one category per code point from a
 * trie. The compiled rules ("break data") come from a data item of type
 * "brk" or from rule source text compiled at run time (the constructor from
 * rules, ubrk_openRules). Boundaries are native indexes of the text (UTF-16
 * offsets for UTF-16 text, byte offsets for UTF-8 text); UBRK_DONE (-1)
 * means "no boundary".
 *
 * Runs of characters that the rules mark as dictionary characters (the
 * rule variable $dictionary) are handed to language break engines, which
 * find the boundaries inside the run; the iterator caches them, so that
 * moving inside the run costs an array step.
 *
 * Rule status values tell what kind of text ends at a boundary; our rules
 * use the values below (each kind names a range: a rule may tag its words
 * with any value in it).
 */
#ifndef ZYL_BREAK_ITERATOR_H
#define ZYL_BREAK_ITERATOR_H

#include "zyl/data.h"
#include "zyl/parse_error.h"
#include "zyl/resource_bundle.h"
#include "zyl/service.h"
#include "zyl/utext.h"

/* The kinds of iterators (break types). */
typedef enum UBreakIteratorType {
    UBRK_CHARACTER = 0,
    UBRK_WORD = 1,
    UBRK_LINE = 2,
    UBRK_SENTENCE = 3,
    UBRK_TITLE = 4,
    UBRK_COUNT = 5
} UBreakIteratorType;

/* No boundary: the end of the text was reached, or there is no text. */
#define UBRK_DONE ((int32_t)-1)

/* Rule status values of our word rules: [start, limit) of each kind. */
typedef enum UWordBreak {
    UBRK_WORD_NONE = 0, /* spaces, punctuation, symbols */
    UBRK_WORD_NONE_LIMIT = 100,
    UBRK_WORD_NUMBER = 100, /* digits only */
    UBRK_WORD_NUMBER_LIMIT = 200,
    UBRK_WORD_LETTER = 200, /* letters (with digits, connectors) */
    UBRK_WORD_LETTER_LIMIT = 300,
    UBRK_WORD_KANA = 300, /* katakana and hiragana */
    UBRK_WORD_KANA_LIMIT = 400,
    UBRK_WORD_IDEO = 400, /* ideographs */
    UBRK_WORD_IDEO_LIMIT = 500
} UWordBreak;

/* Rule status values of our line rules. */
typedef enum ULineBreakTag {
    UBRK_LINE_SOFT = 0, /* a line may be broken here */
    UBRK_LINE_SOFT_LIMIT = 100,
    UBRK_LINE_HARD = 100, /* a line must be broken here (after a line or paragraph end) */
    UBRK_LINE_HARD_LIMIT = 200
} ULineBreakTag;

/* Rule status values of our sentence rules. */
typedef enum USentenceBreakTag {
    UBRK_SENTENCE_TERM = 0, /* the sentence ends with . ? ! or similar */
    UBRK_SENTENCE_TERM_LIMIT = 100,
    UBRK_SENTENCE_SEP = 100, /* the sentence ends at a line or paragraph end */
    UBRK_SENTENCE_SEP_LIMIT = 200
} USentenceBreakTag;

/* Bytes a caller's buffer needs for ubrk_safeClone to work in place. */
#define U_BRK_SAFECLONE_BUFFERSIZE 232

/* The flat interface: a UBreakIterator is a BreakIterator. */
typedef struct UBreakIterator UBreakIterator;

#define ubrk_open ubrk_open_4_1
#define ubrk_countAvailable ubrk_countAvailable_4_1
#define ubrk_getAvailable ubrk_getAvailable_4_1
#define ubrk_getLocaleByType ubrk_getLocaleByType_4_1
#define ubrk_openRules ubrk_openRules_4_1
#define ubrk_safeClone ubrk_safeClone_4_1
#define ubrk_close ubrk_close_4_1
#define ubrk_setText ubrk_setText_4_1
#define ubrk_setUText ubrk_setUText_4_1
#define ubrk_current ubrk_current_4_1
#define ubrk_next ubrk_next_4_1
#define ubrk_previous ubrk_previous_4_1
#define ubrk_first ubrk_first_4_1
#define ubrk_last ubrk_last_4_1
#define ubrk_preceding ubrk_preceding_4_1
#define ubrk_following ubrk_following_4_1
#define ubrk_isBoundary ubrk_isBoundary_4_1
#define ubrk_getRuleStatus ubrk_getRuleStatus_4_1
#define ubrk_getRuleStatusVec ubrk_getRuleStatusVec_4_1
#define ubrk_getBinaryRules ubrk_getBinaryRules_4_1
#define ubrk_openBinaryRules ubrk_openBinaryRules_4_1

/*
 * A new iterator of the kind (UBRK_CHARACTER..UBRK_TITLE) for the locale (null:
 * the default locale), over text (null: none; length -1: NUL-terminated),
 * as by ubrk_setText. The rules are those of the locale's bundle in the
 * break-iterator tree, or of its parents, the default locale's, or root's;
 * an iterator registered for the locale (BreakIterator::registerInstance)
 * comes first. A kind outside 0..4: U_ILLEGAL_ARGUMENT_ERROR. Null on
 * failure.
 */
U_CAPI UBreakIterator *U_EXPORT2 ubrk_open(UBreakIteratorType type, const char *locale,
                                           const UChar *text, int32_t textLength,
                                           UErrorCode *status);

/*
 * Compiles rule source text (length -1: NUL-terminated) into a new iterator;
 * with a text (non-null), sets it as by ubrk_setText. Errors in the source
 * come back in status (U_BRK_*) with their line and column in parseErr (may
 * be null). Null on failure.
 */
U_CAPI UBreakIterator *U_EXPORT2 ubrk_openRules(const UChar *rules, int32_t rulesLength,
                                                const UChar *text, int32_t textLength,
                                                UParseError *parseErr, UErrorCode *status);

/*
 * An iterator over compiled break data (a block as ubrk_getBinaryRules gives
 * it, without a data header) copied into the iterator. Malformed data gives
 * U_INVALID_FORMAT_ERROR and null.
 */
U_CAPI UBreakIterator *U_EXPORT2 ubrk_openBinaryRules(const uint8_t *binaryRules,
                                                      int32_t rulesLength, const UChar *text,
                                                      int32_t textLength, UErrorCode *status);

/*
 * The compiled break data of the iterator, copied into binaryRules (the
 * length is returned; a capacity of 0 asks for it). A buffer too small:
 * U_BUFFER_OVERFLOW_ERROR.
 */
U_CAPI int32_t U_EXPORT2 ubrk_getBinaryRules(UBreakIterator *bi, uint8_t *binaryRules,
                                             int32_t rulesCapacity, UErrorCode *status);

/*
 * A copy of bi, built in stackBuffer when *pBufferSize bytes (from its first
 * 8-byte-aligned address) hold it, else on the heap with
 * U_SAFECLONE_ALLOCATED_WARNING. *pBufferSize == 0 asks for the size
 * (U_BRK_SAFECLONE_BUFFERSIZE) and returns null.
 */
U_CAPI UBreakIterator *U_EXPORT2 ubrk_safeClone(const UBreakIterator *bi, void *stackBuffer,
                                                int32_t *pBufferSize, UErrorCode *status);

/* The installed locales (uloc_countAvailable, uloc_getAvailable). */
U_CAPI int32_t U_EXPORT2 ubrk_countAvailable(void);
U_CAPI const char *U_EXPORT2 ubrk_getAvailable(int32_t index);

/*
 * The locale of bi's rules: ULOC_ACTUAL_LOCALE the bundle they were found in,
 * ULOC_VALID_LOCALE the bundle that was opened for the requested locale.
 * Other types, or a null bi: U_ILLEGAL_ARGUMENT_ERROR and null.
 */
U_CAPI const char *U_EXPORT2 ubrk_getLocaleByType(const UBreakIterator *bi, ULocDataLocaleType type,
                                                  UErrorCode *status);

/* Closes bi (null does nothing); a clone in a caller's buffer leaves the buffer. */
U_CAPI void U_EXPORT2 ubrk_close(UBreakIterator *bi);

/*
 * Iterates over text (length -1: NUL-terminated), which is not copied: it
 * must stay alive and unchanged while bi uses it. Moves to the start.
 */
U_CAPI void U_EXPORT2 ubrk_setText(UBreakIterator *bi, const UChar *text, int32_t textLength,
                                   UErrorCode *status);

/* Iterates over a shallow clone of text (the text itself must stay alive). */
U_CAPI void U_EXPORT2 ubrk_setUText(UBreakIterator *bi, UText *text, UErrorCode *status);

U_CAPI int32_t U_EXPORT2 ubrk_current(const UBreakIterator *bi);
U_CAPI int32_t U_EXPORT2 ubrk_next(UBreakIterator *bi);
U_CAPI int32_t U_EXPORT2 ubrk_previous(UBreakIterator *bi);
U_CAPI int32_t U_EXPORT2 ubrk_first(UBreakIterator *bi);
U_CAPI int32_t U_EXPORT2 ubrk_last(UBreakIterator *bi);
/* The last boundary before offset / the first after it; UBRK_DONE when none. */
U_CAPI int32_t U_EXPORT2 ubrk_preceding(UBreakIterator *bi, int32_t offset);
U_CAPI int32_t U_EXPORT2 ubrk_following(UBreakIterator *bi, int32_t offset);
/* Whether offset is a boundary; the iterator moves to it, or to the next boundary after it. */
U_CAPI UBool U_EXPORT2 ubrk_isBoundary(UBreakIterator *bi, int32_t offset);
/* The status of the rule that gave the current boundary (the largest of its values). */
U_CAPI int32_t U_EXPORT2 ubrk_getRuleStatus(UBreakIterator *bi);
/* All status values of that rule, ascending; returns their number. */
U_CAPI int32_t U_EXPORT2 ubrk_getRuleStatusVec(UBreakIterator *bi, int32_t *fillInVec,
                                               int32_t capacity, UErrorCode *status);

#ifdef __cplusplus

#include "zyl/character_iterator.h"
#include "zyl/locale.h"
#include "zyl/object.h"
#include "zyl/string_enumeration.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

struct RBBIDataHeader;
class RBBIDataWrapper;
class UStack;
class UnhandledEngine;
class LanguageBreakEngine;

/*
 * The base of every break iterator: the operations every kind answers, the
 * locales it was made for (set when it is created by locale) and whether it
 * lives in a caller's buffer.
 */
class U_COMMON_API BreakIterator : public UObject {
public:
    enum { DONE = -1 };

    virtual ~BreakIterator();
    virtual UBool operator==(const BreakIterator &) const = 0;
    UBool operator!=(const BreakIterator &rhs) const { return !operator==(rhs); }
    virtual BreakIterator *clone() const = 0;

    /* The character iterator over the text (see RuleBasedBreakIterator::setText). */
    virtual CharacterIterator &getText() const = 0;
    /* A shallow read-only clone of the text into fillIn (null: a new UText). */
    virtual UText *getUText(UText *fillIn, UErrorCode &status) const = 0;
    virtual void setText(UText *text, UErrorCode &status) = 0;
    virtual void setText(const UnicodeString &text) = 0;
    virtual void adoptText(CharacterIterator *it) = 0;

    virtual int32_t first() = 0;
    virtual int32_t last() = 0;
    virtual int32_t previous() = 0;
    virtual int32_t next(int32_t n) = 0;
    virtual int32_t next() = 0;
    virtual int32_t current() const = 0;
    virtual int32_t following(int32_t offset) = 0;
    virtual int32_t preceding(int32_t offset) = 0;
    virtual UBool isBoundary(int32_t offset) = 0;

    /* A copy in buffer (bufferSize in: its size; 0 asks for the size needed). */
    virtual BreakIterator *createBufferClone(void *buffer, int32_t &bufferSize,
                                             UErrorCode &status) = 0;

    /* Whether this object lives in a caller's buffer (made by createBufferClone). */
    inline UBool isBufferClone() const { return fBufferClone; }

    /* New iterators of each kind for a locale (see ubrk_open); null on failure. */
    static BreakIterator *U_EXPORT2 createCharacterInstance(const Locale &where,
                                                            UErrorCode &status);
    static BreakIterator *U_EXPORT2 createWordInstance(const Locale &where, UErrorCode &status);
    static BreakIterator *U_EXPORT2 createLineInstance(const Locale &where, UErrorCode &status);
    static BreakIterator *U_EXPORT2 createSentenceInstance(const Locale &where, UErrorCode &status);
    static BreakIterator *U_EXPORT2 createTitleInstance(const Locale &where, UErrorCode &status);

    /* Adopts toAdopt as the iterator of the kind for locale (and the locales
     * that fall back to it): creating one then gives a clone of it. Returns
     * the key to unregister it with; null (toAdopt deleted) on failure. */
    static URegistryKey U_EXPORT2 registerInstance(BreakIterator *toAdopt, const Locale &locale,
                                                   UBreakIteratorType kind, UErrorCode &status);
    /* Removes (and deletes) a registration; false for a key not registered. */
    static UBool U_EXPORT2 unregister(URegistryKey key, UErrorCode &status);

    /* The locales iterators are made for (the caller deletes the enumeration);
     * the installed locales (Locale::getAvailableLocales). */
    static StringEnumeration *U_EXPORT2 getAvailableLocales();
    static const Locale *U_EXPORT2 getAvailableLocales(int32_t &count);
    /* The display name of a locale (in displayLocale, or the default locale). */
    static UnicodeString &U_EXPORT2 getDisplayName(const Locale &objectLocale,
                                                   const Locale &displayLocale,
                                                   UnicodeString &name);
    static UnicodeString &U_EXPORT2 getDisplayName(const Locale &objectLocale, UnicodeString &name);

    /* The actual (ULOC_ACTUAL_LOCALE) or valid (ULOC_VALID_LOCALE) locale of
     * the rules; other types give U_ILLEGAL_ARGUMENT_ERROR (an empty locale,
     * a null ID). */
    Locale getLocale(ULocDataLocaleType type, UErrorCode &status) const;
    const char *getLocaleID(ULocDataLocaleType type, UErrorCode &status) const;

    /* The locale IDs of the bundle that supplied the rules and of the one opened. */
    const char *getActualLocaleID() const { return actualLocale; }
    const char *getValidLocaleID() const { return validLocale; }

protected:
    BreakIterator();
    BreakIterator(const BreakIterator &other);
    BreakIterator &operator=(const BreakIterator &other);
    /* Bounded copies (at most 55 bytes and a NUL). */
    void setLocaleIDs(const char *valid, const char *actual);

    UBool fBufferClone;

    friend struct BreakIteratorCreation;

private:
    enum { kLocaleCapacity = 56 };
    char actualLocale[kLocaleCapacity];
    char validLocale[kLocaleCapacity];
};

/*
 * Break iteration by compiled rules over any UText. See the top of this
 * file. An iterator without data (made with the default constructor, or
 * whose data was rejected) returns DONE from every movement.
 */
class U_COMMON_API RuleBasedBreakIterator : public BreakIterator {
public:
    RuleBasedBreakIterator();
    RuleBasedBreakIterator(const RuleBasedBreakIterator &that);
    /* Compiles rules; errors in status, and for errors in the source text, their
     * line and column in parseError. The iterator stays without data on failure. */
    RuleBasedBreakIterator(const UnicodeString &rules, UParseError &parseError, UErrorCode &status);
    /* Over a loaded data item of type "brk", which the iterator adopts (and closes
     * even on failure). */
    RuleBasedBreakIterator(UDataMemory *image, UErrorCode &status);
    /* Over a copy of compiled break data (a block as getBinaryRules gives it);
     * malformed data: U_INVALID_FORMAT_ERROR, and the iterator stays without data. */
    RuleBasedBreakIterator(const uint8_t *compiledRules, uint32_t ruleLength, UErrorCode &status);
    virtual ~RuleBasedBreakIterator();
    RuleBasedBreakIterator &operator=(const RuleBasedBreakIterator &that);

    virtual UBool operator==(const BreakIterator &that) const override;
    virtual BreakIterator *clone() const override;
    virtual int32_t hashCode() const;
    /* The rule source the data was compiled from (without comments and line ends). */
    virtual const UnicodeString &getRules() const;

    virtual CharacterIterator &getText() const override;
    virtual UText *getUText(UText *fillIn, UErrorCode &status) const override;
    /* Iterates over a shallow clone of text; getText then returns an empty iterator. */
    virtual void setText(UText *text, UErrorCode &status) override;
    /* Iterates over text without copying it: the string must outlive the iteration. */
    virtual void setText(const UnicodeString &newText) override;
    /* Takes it (whose range must start at 0, else the text becomes empty). */
    virtual void adoptText(CharacterIterator *newText) override;

    virtual int32_t first() override;
    virtual int32_t last() override;
    virtual int32_t previous() override;
    virtual int32_t next(int32_t n) override;
    virtual int32_t next() override;
    virtual int32_t current() const override;
    virtual int32_t following(int32_t offset) override;
    virtual int32_t preceding(int32_t offset) override;
    virtual UBool isBoundary(int32_t offset) override;

    /* The largest status value of the rule that gave the current boundary. */
    virtual int32_t getRuleStatus() const;
    /* All of them, ascending; returns their number (U_BUFFER_OVERFLOW_ERROR when
     * more than capacity; the first capacity values are stored). */
    virtual int32_t getRuleStatusVec(int32_t *fillInVec, int32_t capacity, UErrorCode &status);
    /* The compiled data block (null and length 0 without data). */
    virtual const uint8_t *getBinaryRules(uint32_t &length);

    virtual BreakIterator *createBufferClone(void *buffer, int32_t &bufferSize,
                                             UErrorCode &status) override;

    ZYL_DECLARE_CLASS_ID;

protected:
    /* Drops the dictionary break cache. */
    virtual void reset();
    /* The kind (0..4) handed to the language break engines; resets. */
    virtual void setBreakType(int32_t type);

    /* Over a break data block built in memory, which the iterator adopts. */
    RuleBasedBreakIterator(RBBIDataHeader *data, UErrorCode &status);
    friend class RBBIRuleBuilder;
    friend struct BreakIteratorAccess;
    friend struct BreakIteratorCreation;

private:
    void init();
    void takeData(RBBIDataWrapper *data, UErrorCode &status);
    int32_t handleNext(const void *table);
    int32_t handlePrevious(const void *table);
    int32_t checkDictionary(int32_t startPos, int32_t endPos, UBool reverse);
    const LanguageBreakEngine *getLanguageBreakEngine(UChar32 c);
    void makeRuleStatusValid();
    int32_t previousWithForwardWalk();

    /* First: it fits in what BreakIterator leaves free before the pointers. */
    UBool fLastStatusIndexValid;
    UText *fText;
    CharacterIterator *fCharIter;        /* the adopted one, or one of the two below */
    StringCharacterIterator *fSCharIter; /* over the string of setText(UnicodeString) */
    UCharCharacterIterator *fDCharIter;  /* empty: what getText gives after setText(UText) */
    RBBIDataWrapper *fData;
    int32_t fLastRuleStatusIndex;
    int32_t fDictionaryCharCount;
    int32_t *fCachedBreakPositions;
    int32_t fNumCachedBreakPositions;
    int32_t fPositionInCache;
    UStack *fLanguageBreakEngines;
    UnhandledEngine *fUnhandledBreakEngine;
    int32_t fBreakType;
    int32_t
        fRunStart; /* where the last forward run started (set when it met dictionary characters) */
    /* The code point where the last forward run over UTF-8 bytes stopped
     * (-1: none): the next run starts there as a rule, so it takes the
     * category value (low 16 bits) and byte length (above) from here. */
    int32_t fStopIndex;
    uint32_t fStopChar;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_BREAK_ITERATOR_H */
