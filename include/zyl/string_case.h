/*
 * zyl: case mapping of whole strings and case-insensitive comparison.
 *
 * Lowercasing, uppercasing, titlecasing and case folding of UTF-16 and UTF-8
 * text with the full (string) mappings of SpecialCasing.txt: the Greek final
 * sigma, the Lithuanian retained dot, the Turkic and Azeri dotted and dotless
 * i, and the Dutch IJ at the start of a title word. The language comes from
 * a locale ID ("tr", "az_Latn_AZ", "lt-LT", "nl@x=y"): only its language
 * subtag counts; a null ID is the process's default locale, "" is root.
 *
 * The UTF-16 functions preflight in the usual way: they return the full
 * result length, NUL-terminate when there is room, report
 * U_STRING_NOT_TERMINATED_WARNING when the result exactly fills the buffer
 * and U_BUFFER_OVERFLOW_ERROR when it does not fit. Source and destination
 * may overlap (the mapping then goes through a temporary buffer).
 *
 * UCaseMap carries a locale and options for repeated UTF-8 mapping; its
 * functions never read or write beyond the given lengths and copy ill-formed
 * UTF-8 through unchanged. Titlecasing finds words with a word break
 * iterator (the caller's, or one opened for the locale): in each word the
 * first cased character is titlecased and the rest lowercased.
 */
#ifndef ZYL_STRING_CASE_H
#define ZYL_STRING_CASE_H

#include "zyl/platform.h"
#include "zyl/status.h"

/* Folding options (the low byte): U_FOLD_CASE_DEFAULT, or
 * U_FOLD_CASE_EXCLUDE_SPECIAL_I for the Turkic folding of I and U+0130. */
#ifndef U_FOLD_DEFAULT
#define U_FOLD_DEFAULT 0
#endif
#ifndef U_FOLD_EXCLUDE_SPECIAL_I
#define U_FOLD_EXCLUDE_SPECIAL_I 1
#endif
#ifndef U_FOLD_CASE_DEFAULT
#define U_FOLD_CASE_DEFAULT U_FOLD_DEFAULT
#endif
#ifndef U_FOLD_CASE_EXCLUDE_SPECIAL_I
#define U_FOLD_CASE_EXCLUDE_SPECIAL_I U_FOLD_EXCLUDE_SPECIAL_I
#endif

/* Titlecasing options. */
#ifndef U_TITLE_NO_LOWERCASE
#define U_TITLE_NO_LOWERCASE 0x100 /* leave the rest of each word as it is */
#endif
#ifndef U_TITLE_NO_BREAK_ADJUSTMENT
#define U_TITLE_NO_BREAK_ADJUSTMENT 0x200 /* titlecase the first unit even if uncased */
#endif

/* Comparison options (or-ed with a folding option). */
#ifndef U_COMPARE_CODE_POINT_ORDER
#define U_COMPARE_CODE_POINT_ORDER 0x8000 /* code point order instead of code unit order */
#endif
#ifndef U_COMPARE_IGNORE_CASE
#define U_COMPARE_IGNORE_CASE 0x10000
#endif
#ifndef U_CMP_CODE_POINT_ORDER
#define U_CMP_CODE_POINT_ORDER U_COMPARE_CODE_POINT_ORDER
#endif
#ifndef U_CMP_IGNORE_CASE
#define U_CMP_IGNORE_CASE U_COMPARE_IGNORE_CASE
#endif

/* A word break iterator (break iteration); only passed through here. */
typedef struct UBreakIterator UBreakIterator;

/* The reusable case mapper: locale, case locale cache, options. */
typedef struct UCaseMap UCaseMap;
typedef UCaseMap UCaseMapper;

#define u_strToLower u_strToLower_4_1
#define u_strToUpper u_strToUpper_4_1
#define u_strToTitle u_strToTitle_4_1
#define u_strFoldCase u_strFoldCase_4_1
#define u_strCaseCompare u_strCaseCompare_4_1
#define u_strcasecmp u_strcasecmp_4_1
#define u_strncasecmp u_strncasecmp_4_1
#define u_memcasecmp u_memcasecmp_4_1
#define ustr_compareFolded ustr_compareFolded_4_1
#define ucasemap_open ucasemap_open_4_1
#define ucasemap_close ucasemap_close_4_1
#define ucasemap_getLocale ucasemap_getLocale_4_1
#define ucasemap_setLocale ucasemap_setLocale_4_1
#define ucasemap_getOptions ucasemap_getOptions_4_1
#define ucasemap_setOptions ucasemap_setOptions_4_1
#define ucasemap_getBreakIterator ucasemap_getBreakIterator_4_1
#define ucasemap_setBreakIterator ucasemap_setBreakIterator_4_1
#define ucasemap_toTitle ucasemap_toTitle_4_1
#define ucasemap_utf8ToLower ucasemap_utf8ToLower_4_1
#define ucasemap_utf8ToUpper ucasemap_utf8ToUpper_4_1
#define ucasemap_utf8ToTitle ucasemap_utf8ToTitle_4_1
#define ucasemap_utf8FoldCase ucasemap_utf8FoldCase_4_1

/* ---- UTF-16 mapping (srcLength -1: NUL-terminated) ---- */

U_CAPI int32_t U_EXPORT2 u_strToLower(UChar *dest, int32_t destCapacity, const UChar *src,
                                      int32_t srcLength, const char *locale,
                                      UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 u_strToUpper(UChar *dest, int32_t destCapacity, const UChar *src,
                                      int32_t srcLength, const char *locale,
                                      UErrorCode *pErrorCode);
/* Words from titleIter (its text is set to src), or from a word break
 * iterator opened for locale and closed again when titleIter is null. */
U_CAPI int32_t U_EXPORT2 u_strToTitle(UChar *dest, int32_t destCapacity, const UChar *src,
                                      int32_t srcLength, UBreakIterator *titleIter,
                                      const char *locale, UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 u_strFoldCase(UChar *dest, int32_t destCapacity, const UChar *src,
                                       int32_t srcLength, uint32_t options, UErrorCode *pErrorCode);

/* ---- Case-insensitive comparison (of the full case foldings) ----
 * Results are negative, 0 or positive: a difference of code units. */

/* Lengths -1: NUL-terminated. Null strings or lengths < -1 give
 * U_ILLEGAL_ARGUMENT_ERROR. */
U_CAPI int32_t U_EXPORT2 u_strCaseCompare(const UChar *s1, int32_t length1, const UChar *s2,
                                          int32_t length2, uint32_t options,
                                          UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 u_strcasecmp(const UChar *s1, const UChar *s2, uint32_t options);
/* At most n units of each, stopping at a NUL. */
U_CAPI int32_t U_EXPORT2 u_strncasecmp(const UChar *s1, const UChar *s2, int32_t n,
                                       uint32_t options);
/* Exactly length units of each; NULs are ordinary units. */
U_CAPI int32_t U_EXPORT2 u_memcasecmp(const UChar *s1, const UChar *s2, int32_t length,
                                      uint32_t options);
/* The folding comparison behind them: no argument checks; options bit 0x1000
 * stops at a NUL even within an explicit length. */
U_CAPI int32_t U_EXPORT2 ustr_compareFolded(const UChar *s1, int32_t length1, const UChar *s2,
                                            int32_t length2, uint32_t options,
                                            UErrorCode *pErrorCode);

/* ---- The case mapper ---- */

/* Null (status set, or unchanged when memory ran out) on failure. */
U_CAPI UCaseMap *U_EXPORT2 ucasemap_open(const char *locale, uint32_t options,
                                         UErrorCode *pErrorCode);
U_CAPI void U_EXPORT2 ucasemap_close(UCaseMap *csm);
/* The locale ID as set (or only its language when the ID is 32 chars or longer). */
U_CAPI const char *U_EXPORT2 ucasemap_getLocale(const UCaseMap *csm);
U_CAPI uint32_t U_EXPORT2 ucasemap_getOptions(const UCaseMap *csm);
U_CAPI void U_EXPORT2 ucasemap_setLocale(UCaseMap *csm, const char *locale, UErrorCode *pErrorCode);
U_CAPI void U_EXPORT2 ucasemap_setOptions(UCaseMap *csm, uint32_t options, UErrorCode *pErrorCode);
/* The titlecasing iterator: null until the first title call opens one for the
 * mapper's locale (and keeps it), or the one adopted by setBreakIterator,
 * which closes the one before. */
U_CAPI const UBreakIterator *U_EXPORT2 ucasemap_getBreakIterator(const UCaseMap *csm);
U_CAPI void U_EXPORT2 ucasemap_setBreakIterator(UCaseMap *csm, UBreakIterator *iterToAdopt,
                                                UErrorCode *pErrorCode);
/* UTF-16 titlecasing with the mapper's locale, options and iterator. */
U_CAPI int32_t U_EXPORT2 ucasemap_toTitle(UCaseMap *csm, UChar *dest, int32_t destCapacity,
                                          const UChar *src, int32_t srcLength,
                                          UErrorCode *pErrorCode);

/* UTF-8 (lengths in bytes; srcLength -1: NUL-terminated). Source and
 * destination must not overlap (U_ILLEGAL_ARGUMENT_ERROR). */
U_CAPI int32_t U_EXPORT2 ucasemap_utf8ToLower(const UCaseMap *csm, char *dest, int32_t destCapacity,
                                              const char *src, int32_t srcLength,
                                              UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 ucasemap_utf8ToUpper(const UCaseMap *csm, char *dest, int32_t destCapacity,
                                              const char *src, int32_t srcLength,
                                              UErrorCode *pErrorCode);
/* Titlecasing with the mapper's locale, options (U_TITLE_*) and iterator. */
U_CAPI int32_t U_EXPORT2 ucasemap_utf8ToTitle(UCaseMap *csm, char *dest, int32_t destCapacity,
                                              const char *src, int32_t srcLength,
                                              UErrorCode *pErrorCode);
/* Folds with the mapper's options (U_FOLD_CASE_*). */
U_CAPI int32_t U_EXPORT2 ucasemap_utf8FoldCase(const UCaseMap *csm, char *dest,
                                               int32_t destCapacity, const char *src,
                                               int32_t srcLength, UErrorCode *pErrorCode);

/* ---- Internal to the library family ---- */

#endif /* ZYL_STRING_CASE_H */
