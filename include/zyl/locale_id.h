/*
 * zyl: locale identifiers.
 *
 * A locale ID is a string of invariant characters such as "en_US",
 * "sr_Latn_RS", "de_DE_PREEURO" or "de@collation=phonebook;currency=DEM":
 *
 *   language [sep script] [sep country] [sep variant] [.charset] [@keywords]
 *
 * where sep is '_' or '-' (written as '_'), the script is exactly four
 * characters, and the keywords are name=value items separated by ';'. An '@'
 * followed by text without '=' (de_DE@euro) is a POSIX variant. These
 * functions parse IDs into their fields, normalize them (uloc_getName),
 * strip their keywords (uloc_getBaseName), canonicalize them (deprecated and
 * POSIX-style IDs rewritten: uloc_canonicalize), read and edit keywords, map
 * between 2- and 3-letter ISO codes, find parents, keep the process-wide
 * default locale, add and remove likely subtags, match Accept-Language lists,
 * and give display names from the locale data.
 *
 * A null locale ID means the default locale (uloc_getDefault) wherever an ID
 * is accepted. Every function that writes a string into (dest, capacity)
 * returns the full length of its result and terminates it as
 * u_terminateChars does: NUL when there is room,
 * U_STRING_NOT_TERMINATED_WARNING when it exactly fills the buffer,
 * U_BUFFER_OVERFLOW_ERROR when it does not fit (a null dest with capacity 0
 * asks for the length only).
 */
#ifndef ZYL_LOCALE_ID_H
#define ZYL_LOCALE_ID_H

#include "zyl/enumeration.h"
#include "zyl/platform.h"
#include "zyl/status.h"

/* Buffer sizes that hold a field with its NUL. */
#define ULOC_LANG_CAPACITY 12
#define ULOC_SCRIPT_CAPACITY 6
#define ULOC_COUNTRY_CAPACITY 4
/* The size that holds most full names; longer ones are still handled. */
#define ULOC_FULLNAME_CAPACITY 56
/* A keyword name has at most this many characters (without its NUL). */
#define ULOC_KEYWORD_NAME_MAX_LENGTH 24
/* At most this many keywords in one ID. */
#define ULOC_MAX_KEYWORDS 25

#define ULOC_KEYWORD_SEPARATOR '@'
#define ULOC_KEYWORD_ASSIGN '='
#define ULOC_KEYWORD_ITEM_SEPARATOR ';'

/* Text direction of characters or lines. */
typedef enum ULayoutType {
    ULOC_LAYOUT_LTR = 0,
    ULOC_LAYOUT_RTL = 1,
    ULOC_LAYOUT_TTB = 2,
    ULOC_LAYOUT_BTT = 3,
    ULOC_LAYOUT_UNKNOWN = 4
} ULayoutType;

/* How uloc_acceptLanguage found its answer. */
typedef enum UAcceptResult {
    ULOC_ACCEPT_FAILED = 0,  /* nothing matched */
    ULOC_ACCEPT_VALID = 1,   /* an exact match */
    ULOC_ACCEPT_FALLBACK = 2 /* a match of a parent of an accepted name */
} UAcceptResult;

#define uloc_getLanguage uloc_getLanguage_4_1
#define uloc_getScript uloc_getScript_4_1
#define uloc_getCountry uloc_getCountry_4_1
#define uloc_getVariant uloc_getVariant_4_1
#define uloc_getName uloc_getName_4_1
#define uloc_getBaseName uloc_getBaseName_4_1
#define uloc_canonicalize uloc_canonicalize_4_1
#define uloc_getParent uloc_getParent_4_1
#define uloc_getKeywordValue uloc_getKeywordValue_4_1
#define uloc_setKeywordValue uloc_setKeywordValue_4_1
#define uloc_openKeywords uloc_openKeywords_4_1
#define uloc_openKeywordList uloc_openKeywordList_4_1
#define uloc_getISO3Language uloc_getISO3Language_4_1
#define uloc_getISO3Country uloc_getISO3Country_4_1
#define uloc_getISOLanguages uloc_getISOLanguages_4_1
#define uloc_getISOCountries uloc_getISOCountries_4_1
#define uloc_getLCID uloc_getLCID_4_1
#define uloc_getLocaleForLCID uloc_getLocaleForLCID_4_1
#define uloc_getDefault uloc_getDefault_4_1
#define uloc_setDefault uloc_setDefault_4_1
#define uloc_countAvailable uloc_countAvailable_4_1
#define uloc_getAvailable uloc_getAvailable_4_1
#define uloc_getCharacterOrientation uloc_getCharacterOrientation_4_1
#define uloc_getLineOrientation uloc_getLineOrientation_4_1
#define uloc_acceptLanguageFromHTTP uloc_acceptLanguageFromHTTP_4_1
#define uloc_acceptLanguage uloc_acceptLanguage_4_1
#define uloc_addLikelySubtags uloc_addLikelySubtags_4_1
#define uloc_minimizeSubtags uloc_minimizeSubtags_4_1
#define uloc_getDisplayLanguage uloc_getDisplayLanguage_4_1
#define uloc_getDisplayScript uloc_getDisplayScript_4_1
#define uloc_getDisplayCountry uloc_getDisplayCountry_4_1
#define uloc_getDisplayVariant uloc_getDisplayVariant_4_1
#define uloc_getDisplayName uloc_getDisplayName_4_1
#define uloc_getDisplayKeyword uloc_getDisplayKeyword_4_1
#define uloc_getDisplayKeywordValue uloc_getDisplayKeywordValue_4_1

/* ---- Fields ---- */

/* The language, lower case ("x-" or "i-" prefixes kept; a 3-letter ISO 639
 * code becomes its 2-letter code where one exists: "eng" -> "en"). */
U_CAPI int32_t U_EXPORT2 uloc_getLanguage(const char *localeID, char *language,
                                          int32_t languageCapacity, UErrorCode *err);
/* The script: the field after the language when it has exactly 4
 * characters, title-cased ("latn" -> "Latn"); else empty. */
U_CAPI int32_t U_EXPORT2 uloc_getScript(const char *localeID, char *script, int32_t scriptCapacity,
                                        UErrorCode *err);
/* The country, upper case (a 3-letter ISO 3166 code becomes its 2-letter
 * code: "USA" -> "US"). */
U_CAPI int32_t U_EXPORT2 uloc_getCountry(const char *localeID, char *country,
                                         int32_t countryCapacity, UErrorCode *err);
/* The variant, upper case with '-' written as '_' ("en_US_POSIX" -> "POSIX"). */
U_CAPI int32_t U_EXPORT2 uloc_getVariant(const char *localeID, char *variant,
                                         int32_t variantCapacity, UErrorCode *err);

/* ---- Whole names ---- */

/* The normalized ID: fields normalized as above, '_' separators, charset and
 * POSIX variant kept as written, keywords with lower-case names sorted by
 * name. A malformed keyword list gives U_INVALID_FORMAT_ERROR; a keyword name
 * over 24 characters or more than 25 keywords U_INTERNAL_PROGRAM_ERROR. */
U_CAPI int32_t U_EXPORT2 uloc_getName(const char *localeID, char *name, int32_t nameCapacity,
                                      UErrorCode *err);
/* uloc_getName without the keywords. */
U_CAPI int32_t U_EXPORT2 uloc_getBaseName(const char *localeID, char *name, int32_t nameCapacity,
                                          UErrorCode *err);
/* The canonical ID: the charset dropped, a POSIX variant turned into a
 * variant, the variants EURO, PINYIN and STROKE turned into keywords, and
 * deprecated IDs replaced ("de__PHONEBOOK" -> "de@collation=phonebook",
 * "zh_CHT" -> "zh_Hant", "" and "C" -> "en_US_POSIX"). */
U_CAPI int32_t U_EXPORT2 uloc_canonicalize(const char *localeID, char *name, int32_t nameCapacity,
                                           UErrorCode *err);
/* The ID up to its last '_' before any keywords ("en_US_POSIX" -> "en_US",
 * "en" -> ""). parent may be localeID itself. */
U_CAPI int32_t U_EXPORT2 uloc_getParent(const char *localeID, char *parent, int32_t parentCapacity,
                                        UErrorCode *err);

/* ---- Keywords ---- */

/* The value of a keyword (name compared without case), 0 when absent. */
U_CAPI int32_t U_EXPORT2 uloc_getKeywordValue(const char *localeID, const char *keywordName,
                                              char *buffer, int32_t bufferCapacity,
                                              UErrorCode *status);
/* Sets, replaces or (with a null or empty value) removes a keyword of the ID
 * in buffer, in place, and returns the new length. New keywords are inserted
 * in name order. Nothing changes on failure: U_BUFFER_OVERFLOW_ERROR (with
 * the length needed) when the result would not fit with its NUL,
 * U_ILLEGAL_ARGUMENT_ERROR for a capacity of 1 or less, a buffer without a
 * NUL inside its capacity, or a name or value holding '@', ';' or '=',
 * U_INVALID_FORMAT_ERROR when the ID's keyword part is not a keyword list,
 * U_INTERNAL_PROGRAM_ERROR for a name over 24 characters or a 26th keyword.
 * Returns -1 on an incoming failure. */
U_CAPI int32_t U_EXPORT2 uloc_setKeywordValue(const char *keywordName, const char *keywordValue,
                                              char *buffer, int32_t bufferCapacity,
                                              UErrorCode *status);
/* The keyword names of the ID in sorted order, or null when it has none. */
U_CAPI UEnumeration *U_EXPORT2 uloc_openKeywords(const char *localeID, UErrorCode *status);
/* An enumeration over a list of NUL-terminated names that ends with an empty
 * name, of length bytes in all (the list is copied). */
U_CAPI UEnumeration *U_EXPORT2 uloc_openKeywordList(const char *keywordList,
                                                    int32_t keywordListSize, UErrorCode *status);

/* ---- ISO codes ---- */

/* The ISO 639-2/T code of the ID's language, or "" when it is not known. */
U_CAPI const char *U_EXPORT2 uloc_getISO3Language(const char *localeID);
/* The ISO 3166-1 alpha-3 code of the ID's country, or "" when not known. */
U_CAPI const char *U_EXPORT2 uloc_getISO3Country(const char *localeID);
/* The 489 language codes (2-letter where one exists), null-terminated. */
U_CAPI const char *const *U_EXPORT2 uloc_getISOLanguages(void);
/* The 246 ISO 3166-1 alpha-2 country codes, null-terminated. */
U_CAPI const char *const *U_EXPORT2 uloc_getISOCountries(void);

/* ---- Windows locale IDs ---- */

/* The Windows LCID of the ID (a prefix match counts), 0 when there is none. */
U_CAPI uint32_t U_EXPORT2 uloc_getLCID(const char *localeID);
/* The locale ID of a Windows LCID; an unknown sublanguage gives the bare
 * language, an unknown language U_ILLEGAL_ARGUMENT_ERROR. Nothing is copied
 * unless the ID fits with its NUL (else U_BUFFER_OVERFLOW_ERROR). */
U_CAPI int32_t U_EXPORT2 uloc_getLocaleForLCID(uint32_t hostID, char *locale,
                                               int32_t localeCapacity, UErrorCode *status);

/* ---- The default locale ---- */

/* The default locale's name. It stays valid until u_cleanup, even after the
 * default changes. At first use it comes from the POSIX locale environment
 * (LC_ALL, LC_MESSAGES, LANG; "de_DE.UTF-8@euro" -> "de_DE@currency=EUR",
 * "C" and "POSIX" -> "en_US_POSIX"). */
U_CAPI const char *U_EXPORT2 uloc_getDefault(void);
/* Sets the default locale to the normalized localeID (null: back to the
 * environment's locale). Not thread-safe against concurrent readers of the
 * default. */
U_CAPI void U_EXPORT2 uloc_setDefault(const char *localeID, UErrorCode *status);

/* ---- Installed locales (from the data package's "res_index") ---- */

U_CAPI int32_t U_EXPORT2 uloc_countAvailable(void);
/* The installed locale at index, or null outside 0..count-1. */
U_CAPI const char *U_EXPORT2 uloc_getAvailable(int32_t n);

/* ---- Locale data ---- */

/* The direction of characters in a line, or of lines on a page, from the
 * locale's "layout" data; ULOC_LAYOUT_UNKNOWN when there is none. */
U_CAPI ULayoutType U_EXPORT2 uloc_getCharacterOrientation(const char *localeID, UErrorCode *status);
U_CAPI ULayoutType U_EXPORT2 uloc_getLineOrientation(const char *localeID, UErrorCode *status);

/* The best of availableLocales for an HTTP Accept-Language header value
 * ("fr;q=0.5, de-DE, en;q=0.9"): ranges are tried by weight, each first
 * exactly and then through its parents. Returns the length of the answer,
 * or -1 when nothing matched (outResult, which may be null, says how). */
U_CAPI int32_t U_EXPORT2 uloc_acceptLanguageFromHTTP(char *result, int32_t resultAvailable,
                                                     UAcceptResult *outResult,
                                                     const char *httpAcceptLanguage,
                                                     UEnumeration *availableLocales,
                                                     UErrorCode *status);
/* The same for a list of locale IDs in order of preference. */
U_CAPI int32_t U_EXPORT2 uloc_acceptLanguage(char *result, int32_t resultAvailable,
                                             UAcceptResult *outResult, const char **acceptList,
                                             int32_t acceptListCount,
                                             UEnumeration *availableLocales, UErrorCode *status);

/* Likely subtags from the "likelySubtags" data: "zh" -> "zh_Hans_CN",
 * "und_TW" -> "zh_Hant_TW"; and back ("zh_Hans_CN" -> "zh"). A missing
 * entry is no error: the canonical ID is returned. -1 on failure. */
U_CAPI int32_t U_EXPORT2 uloc_addLikelySubtags(const char *localeID, char *maximizedLocaleID,
                                               int32_t maximizedLocaleIDCapacity, UErrorCode *err);
U_CAPI int32_t U_EXPORT2 uloc_minimizeSubtags(const char *localeID, char *minimizedLocaleID,
                                              int32_t minimizedLocaleIDCapacity, UErrorCode *err);

/* ---- Display names, in the language of displayLocale (null: the default) ----
 *
 * A name missing from the display data is replaced by the code itself, with
 * U_USING_DEFAULT_WARNING. The results are UTF-16. */

U_CAPI int32_t U_EXPORT2 uloc_getDisplayLanguage(const char *locale, const char *displayLocale,
                                                 UChar *language, int32_t languageCapacity,
                                                 UErrorCode *status);
U_CAPI int32_t U_EXPORT2 uloc_getDisplayScript(const char *locale, const char *displayLocale,
                                               UChar *script, int32_t scriptCapacity,
                                               UErrorCode *status);
U_CAPI int32_t U_EXPORT2 uloc_getDisplayCountry(const char *locale, const char *displayLocale,
                                                UChar *country, int32_t countryCapacity,
                                                UErrorCode *status);
U_CAPI int32_t U_EXPORT2 uloc_getDisplayVariant(const char *locale, const char *displayLocale,
                                                UChar *variant, int32_t variantCapacity,
                                                UErrorCode *status);
/* "language (script, country, variant, key=value, ...)". */
U_CAPI int32_t U_EXPORT2 uloc_getDisplayName(const char *localeID, const char *inLocaleID,
                                             UChar *result, int32_t maxResultSize, UErrorCode *err);
/* The display name of a keyword name ("collation"). */
U_CAPI int32_t U_EXPORT2 uloc_getDisplayKeyword(const char *keyword, const char *displayLocale,
                                                UChar *dest, int32_t destCapacity,
                                                UErrorCode *status);
/* The display name of the ID's value of keyword ("phonebook", or a
 * currency's name for "currency"). */
U_CAPI int32_t U_EXPORT2 uloc_getDisplayKeywordValue(const char *locale, const char *keyword,
                                                     const char *displayLocale, UChar *dest,
                                                     int32_t destCapacity, UErrorCode *status);

#endif /* ZYL_LOCALE_ID_H */
