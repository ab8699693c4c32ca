/*
 * zyl: the Normalizer class, canonical comparison and the normalizing iterator.
 *
 * Normalizer walks the normalized form of a text code point by code point in
 * both directions, normalizing one chunk (the stretch between two
 * normalization boundaries) at a time; its static functions normalize,
 * compose, decompose, concatenate, check and compare UnicodeString values.
 *
 * unorm_compare tells whether two UTF-16 strings are canonically equivalent
 * (optionally ignoring case, in code point order), normalizing only what it
 * must and decomposing lazily, one code point at a time.
 *
 * The normalizing iterator (unorm_openIter, unorm_setIter, unorm_closeIter)
 * is a UCharIterator whose text is the normalized form of another
 * UCharIterator; it keeps a sliding buffer of normalized chunks so that it can
 * move in both directions and save and restore positions (getState/setState).
 */
#ifndef ZYL_NORMALIZER_H
#define ZYL_NORMALIZER_H

#include "zyl/char_iterator.h"
#include "zyl/normalization.h"
#include "zyl/string_case.h"

/* ---- Comparison options of unorm_compare ------------------------------ */

/* Bit 0x1 is U_FOLD_CASE_EXCLUDE_SPECIAL_I (Turkic folding of I and U+0130; it
 * also makes the comparison work on NFD instead of FCD). */
#ifndef UNORM_COMPARE_CODE_POINT_ORDER
#define UNORM_COMPARE_CODE_POINT_ORDER U_COMPARE_CODE_POINT_ORDER /* 0x8000 */
#endif
#ifndef UNORM_COMPARE_IGNORE_CASE
#define UNORM_COMPARE_IGNORE_CASE U_COMPARE_IGNORE_CASE /* 0x10000: full case folding */
#endif
/* The caller promises that both strings are in FCD form: no normalization pass. */
#ifndef UNORM_INPUT_IS_FCD
#define UNORM_INPUT_IS_FCD 0x20000
#endif
#ifndef UNORM_CMP_INPUT_FCD
#define UNORM_CMP_INPUT_FCD UNORM_INPUT_IS_FCD
#endif
/* options >> 20 are normalization options: their low 7 bits select an
 * exclusion set (UNORM_EXCLUDE_HANGUL, UNORM_UNICODE_3_2, ...). */
#ifndef UNORM_COMPARE_NORM_OPTIONS_SHIFT
#define UNORM_COMPARE_NORM_OPTIONS_SHIFT 20
#endif

/* The normalizing iterator record (opaque). */
typedef struct UNormalizingIterator UNormalizingIterator;
typedef UNormalizingIterator UNormIterator;

#define unorm_compare unorm_compare_4_1
#define unorm_openIter unorm_openIter_4_1
#define unorm_setIter unorm_setIter_4_1
#define unorm_closeIter unorm_closeIter_4_1

/*
 * Compares s1 and s2 (length -1: NUL-terminated) for canonical equivalence:
 * 0 when equivalent, else negative or positive in a stable order (code unit
 * order of the FCD/NFD forms, or code point order with
 * U_COMPARE_CODE_POINT_ORDER; full case foldings with U_COMPARE_IGNORE_CASE).
 * A null string or a length below -1: U_ILLEGAL_ARGUMENT_ERROR and 0.
 */
U_CAPI int32_t U_EXPORT2 unorm_compare(const UChar *s1, int32_t length1, const UChar *s2,
                                       int32_t length2, uint32_t options, UErrorCode *pErrorCode);

/*
 * Opens a normalizing iterator record, in the given memory when the record
 * fits there from its first 8-byte-aligned address (1024 bytes always do),
 * else on the heap. Null on failure.
 */
U_CAPI UNormalizingIterator *U_EXPORT2 unorm_openIter(void *stackMem, int32_t stackMemSize,
                                                      UErrorCode *pErrorCode);

/*
 * Binds the record to an input iterator (which must support getState and
 * setState and stay alive) and a mode 1..6; returns the outward iterator over
 * the normalized text, or null (U_ILLEGAL_ARGUMENT_ERROR for a bad input or
 * mode; the outward iterator then reads as empty).
 */
U_CAPI UCharIterator *U_EXPORT2 unorm_setIter(UNormalizingIterator *uni, UCharIterator *iter,
                                              UNormalizationMode mode, UErrorCode *pErrorCode);

/* Releases the record (null is ignored). */
U_CAPI void U_EXPORT2 unorm_closeIter(UNormalizingIterator *uni);

#ifdef __cplusplus

#include "zyl/character_iterator.h"
#include "zyl/object.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

/*
 * Iterates over the normalized form of a text. Indexes (getIndex, startIndex,
 * endIndex, setIndexOnly) are positions in the original text; getIndex is the
 * start of the chunk being returned, or its limit once it is used up.
 */
class U_COMMON_API Normalizer : public UObject {
public:
    /* Returned by the movement operations when there is no code point (so a
     * real U+FFFF cannot be told from the end). */
    enum { END_OF_TEXT = 0xffff, DONE = END_OF_TEXT };

    /* Over a copy of str. */
    Normalizer(const UnicodeString &str, UNormalizationMode mode);
    /* Over the caller's array, which must outlive the normalizer (length -1: NUL-terminated). */
    Normalizer(const UChar *str, int32_t length, UNormalizationMode mode);
    /* Over a clone of iter, starting where iter stands. */
    Normalizer(const CharacterIterator &iter, UNormalizationMode mode);
    Normalizer(const Normalizer &copy);
    virtual ~Normalizer();

    /* ---- Static string functions: a bogus source or any failure gives a
     * bogus result (U_ILLEGAL_ARGUMENT_ERROR for a bogus source); result may
     * be the source itself. */
    static void normalize(const UnicodeString &source, UNormalizationMode mode, int32_t options,
                          UnicodeString &result, UErrorCode &status);
    static void compose(const UnicodeString &source, UBool compat, int32_t options,
                        UnicodeString &result, UErrorCode &status);
    static void decompose(const UnicodeString &source, UBool compat, int32_t options,
                          UnicodeString &result, UErrorCode &status);
    /* left + right normalized, both already normalized in mode; returns result. */
    static UnicodeString &concatenate(const UnicodeString &left, const UnicodeString &right,
                                      UnicodeString &result, UNormalizationMode mode,
                                      int32_t options, UErrorCode &status);

    static UNormalizationCheckResult quickCheck(const UnicodeString &source,
                                                UNormalizationMode mode, UErrorCode &status);
    static UNormalizationCheckResult quickCheck(const UnicodeString &source,
                                                UNormalizationMode mode, int32_t options,
                                                UErrorCode &status);
    static UBool isNormalized(const UnicodeString &src, UNormalizationMode mode,
                              UErrorCode &status);
    static UBool isNormalized(const UnicodeString &src, UNormalizationMode mode, int32_t options,
                              UErrorCode &status);
    /* unorm_compare of the two strings. */
    static int32_t compare(const UnicodeString &s1, const UnicodeString &s2, uint32_t options,
                           UErrorCode &status);

    /* ---- Iteration (END_OF_TEXT when there is nothing to return) */
    UChar32 current();
    UChar32 first();
    UChar32 last();
    UChar32 next();
    UChar32 previous();
    /* Moves the text to index (pinned to its range) and empties the buffer. */
    void setIndexOnly(int32_t index);
    void reset();
    int32_t getIndex() const;
    int32_t startIndex() const;
    int32_t endIndex() const;

    /* Same mode, options, text and iteration state. */
    UBool operator==(const Normalizer &that) const;
    inline UBool operator!=(const Normalizer &that) const { return (UBool) !operator==(that); }
    /* A new copy; null when memory runs out. */
    Normalizer *clone() const;
    int32_t hashCode() const;

    /* Mode and option changes take effect with the next chunk read. */
    void setMode(UNormalizationMode newMode);
    UNormalizationMode getUMode() const;
    /* Sets (value true) or clears the option bits. */
    void setOption(int32_t option, UBool value);
    /* True when any of the option bits is set. */
    UBool getOption(int32_t option) const;

    /* Replace the text and reset; on U_MEMORY_ALLOCATION_ERROR the old text stays. */
    void setText(const UnicodeString &newText, UErrorCode &status);
    void setText(const CharacterIterator &newText, UErrorCode &status);
    void setText(const UChar *newText, int32_t length, UErrorCode &status);
    /* The whole text (not its normalized form). */
    void getText(UnicodeString &result);

    ZYL_DECLARE_CLASS_ID;

private:
    Normalizer() = delete;
    Normalizer &operator=(const Normalizer &) = delete;

    /* Wraps iter (owned) in a new text record; without memory, iter is released. */
    void init(CharacterIterator *iter);
    void deleteText();
    /* Installs iter (owned) as the new text and resets; keeps the old text on failure. */
    void replaceText(CharacterIterator *iter, UErrorCode &status);
    void clearBuffer();
    UBool nextNormalize();
    UBool previousNormalize();

    UNormalizationMode fUMode;
    int32_t fOptions;
    UCharIterator *text;  /* over an owned CharacterIterator; null without memory */
    int32_t currentIndex; /* chunk start in the text */
    int32_t nextIndex;    /* chunk limit in the text */
    UnicodeString buffer; /* the normalized chunk */
    int32_t bufferPos;    /* where the next code point to return begins */
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_NORMALIZER_H */
