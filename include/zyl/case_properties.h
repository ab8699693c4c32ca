/*
 * zyl: case properties of code points (Unicode 5.1.0).
 *
 * The case type of a code point (none, lower, upper, title), whether it is
 * case-ignorable, case-sensitive or soft-dotted, its simple lowercase,
 * uppercase, titlecase and case-folding mappings, its full (string) mappings
 * with the context- and language-dependent rules of SpecialCasing.txt
 * (Turkic and Azeri dotted/dotless i, Lithuanian retained dot, Greek final
 * sigma), and its case closure for case-insensitive sets.
 *
 * The data is compiled into the library; ucase_getSingleton returns it. The
 * u_ functions work on it directly; the ucase_ functions take it as their
 * first argument and are what the string case mapping, set and normalization
 * code call.
 */
#ifndef ZYL_CASE_PROPERTIES_H
#define ZYL_CASE_PROPERTIES_H

#include "zyl/platform.h"
#include "zyl/set_sink.h"
#include "zyl/status.h"

#ifndef U_CALLCONV
#define U_CALLCONV
#endif

#define u_tolower u_tolower_4_1
#define u_toupper u_toupper_4_1
#define u_totitle u_totitle_4_1
#define u_foldCase u_foldCase_4_1
#define u_isULowercase u_isULowercase_4_1
#define u_isUUppercase u_isUUppercase_4_1
#define ucase_getSingleton ucase_getSingleton_4_1
#define ucase_close ucase_close_4_1
#define ucase_tolower ucase_tolower_4_1
#define ucase_toupper ucase_toupper_4_1
#define ucase_totitle ucase_totitle_4_1
#define ucase_fold ucase_fold_4_1
#define ucase_getType ucase_getType_4_1
#define ucase_getTypeOrIgnorable ucase_getTypeOrIgnorable_4_1
#define ucase_isSoftDotted ucase_isSoftDotted_4_1
#define ucase_isCaseSensitive ucase_isCaseSensitive_4_1
#define ucase_toFullLower ucase_toFullLower_4_1
#define ucase_toFullUpper ucase_toFullUpper_4_1
#define ucase_toFullTitle ucase_toFullTitle_4_1
#define ucase_toFullFolding ucase_toFullFolding_4_1
#define ucase_addRangeStarts ucase_addRangeStarts_4_1
#define ucase_addClosure ucase_addClosure_4_1
#define ucase_addStringClosure ucase_addStringClosure_4_1
#define ucase_binaryProperty ucase_binaryProperty_4_1
#define ucase_classifyCaseLocale ucase_classifyCaseLocale_4_1

/* Folding options: only the low 8 bits count; any nonzero value there selects
 * the Turkic handling of U+0049 and U+0130 (CaseFolding.txt status T). */
#ifndef U_FOLD_DEFAULT
#define U_FOLD_DEFAULT 0
#endif
#ifndef U_FOLD_EXCLUDE_SPECIAL_I
#define U_FOLD_EXCLUDE_SPECIAL_I 1
#endif
#define U_FOLD_CASE_DEFAULT U_FOLD_DEFAULT
#define U_FOLD_CASE_EXCLUDE_SPECIAL_I U_FOLD_EXCLUDE_SPECIAL_I

/* Case types (ucase_getType). */
enum {
    UCASE_NONE = 0,
    UCASE_LOWER = 1, /* the Lowercase property */
    UCASE_UPPER = 2, /* the Uppercase property */
    UCASE_TITLE = 3  /* titlecase letters (gc Lt) */
};

/* Case locales (ucase_classifyCaseLocale); a cache word starts at UCASE_LOC_UNKNOWN. */
enum {
    UCASE_LOC_UNKNOWN = 0,
    UCASE_LOC_ROOT = 1,
    UCASE_LOC_TURKISH = 2, /* Turkish and Azeri */
    UCASE_LOC_LITHUANIAN = 3,
    UCASE_LOC_DUTCH = 4
};

/* Full-mapping results 0..UCASE_MAX_STRING_LENGTH are string lengths; larger
 * ones are code points; negative ones are ~c (the code point maps to itself). */
#define UCASE_MAX_STRING_LENGTH 0x1f

/* The case data; opaque to callers. */
typedef struct UCaseData UCaseData;

/*
 * Context iterator for the full mappings: returns the next code point around
 * the one being mapped, or a negative value when there is none. dir < 0 starts
 * a backward walk from the start of the current code point, dir > 0 a forward
 * walk from its end, dir 0 continues in the last direction.
 */
typedef UChar32 U_CALLCONV UCaseContextIterator(void *context, int8_t dir);
typedef UCaseContextIterator CaseContextIterator;

/* ---- on the built-in data ---- */

/* Simple (single code point) mappings; c itself when there is none, and for
 * values outside 0..0x10FFFF. */
U_CAPI UChar32 U_EXPORT2 u_tolower(UChar32 c);
U_CAPI UChar32 U_EXPORT2 u_toupper(UChar32 c);
U_CAPI UChar32 U_EXPORT2 u_totitle(UChar32 c);
/* Simple case folding with U_FOLD_DEFAULT or U_FOLD_EXCLUDE_SPECIAL_I. */
U_CAPI UChar32 U_EXPORT2 u_foldCase(UChar32 c, uint32_t options);

/* The Lowercase and Uppercase properties. */
U_CAPI UBool U_EXPORT2 u_isULowercase(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isUUppercase(UChar32 c);

/* ---- on a UCaseData ---- */

/* The built-in data; null when *pErrorCode already holds a failure. */
U_CAPI const UCaseData *U_EXPORT2 ucase_getSingleton(UErrorCode *pErrorCode);
/* Frees a case data object that was not the built-in one (null is ignored). */
U_CAPI void U_EXPORT2 ucase_close(UCaseData *csp);

U_CAPI UChar32 U_EXPORT2 ucase_tolower(const UCaseData *csp, UChar32 c);
U_CAPI UChar32 U_EXPORT2 ucase_toupper(const UCaseData *csp, UChar32 c);
U_CAPI UChar32 U_EXPORT2 ucase_totitle(const UCaseData *csp, UChar32 c);
U_CAPI UChar32 U_EXPORT2 ucase_fold(const UCaseData *csp, UChar32 c, uint32_t options);

/* UCASE_NONE..UCASE_TITLE. */
U_CAPI int32_t U_EXPORT2 ucase_getType(const UCaseData *csp, UChar32 c);
/* The case type when it is not UCASE_NONE; else -1 for a case-ignorable code
 * point, 0 otherwise. */
U_CAPI int32_t U_EXPORT2 ucase_getTypeOrIgnorable(const UCaseData *csp, UChar32 c);
U_CAPI UBool U_EXPORT2 ucase_isSoftDotted(const UCaseData *csp, UChar32 c);
U_CAPI UBool U_EXPORT2 ucase_isCaseSensitive(const UCaseData *csp, UChar32 c);

/*
 * Full mappings. The result is ~c when c maps to itself, 0..31 for a string
 * of that many UTF-16 units stored at *pString (0: c is removed), or a code
 * point >= 32. iter/context give the text around c (iter may be null: no
 * context); locale is a locale ID (only its language counts) and locCache,
 * when not null, a cache word for its case locale that starts at 0.
 */
U_CAPI int32_t U_EXPORT2 ucase_toFullLower(const UCaseData *csp, UChar32 c,
                                           UCaseContextIterator *iter, void *context,
                                           const UChar **pString, const char *locale,
                                           int32_t *locCache);
U_CAPI int32_t U_EXPORT2 ucase_toFullUpper(const UCaseData *csp, UChar32 c,
                                           UCaseContextIterator *iter, void *context,
                                           const UChar **pString, const char *locale,
                                           int32_t *locCache);
U_CAPI int32_t U_EXPORT2 ucase_toFullTitle(const UCaseData *csp, UChar32 c,
                                           UCaseContextIterator *iter, void *context,
                                           const UChar **pString, const char *locale,
                                           int32_t *locCache);
U_CAPI int32_t U_EXPORT2 ucase_toFullFolding(const UCaseData *csp, UChar32 c, const UChar **pString,
                                             uint32_t options);

/* The case locale of a locale ID (UCASE_LOC_ROOT..UCASE_LOC_DUTCH), from the
 * cache word when it holds one; stores it there when locCache is not null. */
U_CAPI int32_t U_EXPORT2 ucase_classifyCaseLocale(const char *locale, int32_t *locCache);

/* ---- for sets and the generic property interface ---- */

/* Adds the first code point of every run of equal case properties. */
U_CAPI void U_EXPORT2 ucase_addRangeStarts(const UCaseData *csp, const USetSink *sink,
                                           UErrorCode *pErrorCode);
/* Adds every code point and string that is case-equivalent to c. */
U_CAPI void U_EXPORT2 ucase_addClosure(const UCaseData *csp, UChar32 c, const USetSink *sink);
/* Adds the code points whose full case folding is s (and their closures);
 * FALSE when there are none (s of one unit or longer than any folding). */
U_CAPI UBool U_EXPORT2 ucase_addStringClosure(const UCaseData *csp, const UChar *s, int32_t length,
                                              const USetSink *sink);
/* The case binary properties by their property number: 22 Lowercase,
 * 27 Soft_Dotted, 30 Uppercase, 34 Case_Sensitive; FALSE for any other. */
U_CAPI UBool U_EXPORT2 ucase_binaryProperty(UChar32 c, int32_t which);

#endif /* ZYL_CASE_PROPERTIES_H */
