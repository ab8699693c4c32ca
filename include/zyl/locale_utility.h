/*
 * zyl: locale IDs as UnicodeStrings, for registries of objects by locale.
 *
 * The service registry keys its objects by locale ID strings; these are the
 * conversions it uses between such strings and Locale objects, the installed
 * locales of a data package as a lookup table, and the test whether one ID
 * falls back to another.
 */
#ifndef ZYL_LOCALE_UTILITY_H
#define ZYL_LOCALE_UTILITY_H

#include "zyl/locale.h"
#include "zyl/unicode_string.h"

#ifdef __cplusplus

U_NAMESPACE_BEGIN

class Hashtable;

class U_COMMON_API LocaleUtility {
public:
    /* id (null: a bogus result) with its language lower-cased and the rest
     * up to the first '@' or '.' upper-cased, as in "en_US_POSIX". */
    static UnicodeString &U_EXPORT2 canonicalLocaleString(const UnicodeString *id,
                                                          UnicodeString &result);
    /* The locale of id; bogus for a bogus id or one of 128 or more units. */
    static Locale &U_EXPORT2 initLocaleFromName(const UnicodeString &id, Locale &result);
    /* Appends the locale's name to result; a bogus locale makes it bogus. */
    static UnicodeString &U_EXPORT2 initNameFromLocale(const Locale &locale, UnicodeString &result);
    /* The installed locales of a package ("": our own) as a table whose keys
     * are their names; kept until u_cleanup; null when the package has no
     * list. */
    static const Hashtable *U_EXPORT2 getAvailableLocaleNames(const UnicodeString &bundleID);
    /* Whether child is root or begins with root followed by '_'. */
    static UBool U_EXPORT2 isFallbackOf(const UnicodeString &root, const UnicodeString &child);

private:
    LocaleUtility() = delete;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_LOCALE_UTILITY_H */
