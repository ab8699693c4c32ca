/*
 * zyl: the ResourceBundle class, the class form of a UResourceBundle (see
 * zyl/resource_bundle.h): one open bundle or sub-resource, copied by value.
 * Strings are returned as read-only UnicodeString aliases of the loaded data;
 * sub-resources are returned by value. A bundle that failed to open holds no
 * resource: its accessors report U_ILLEGAL_ARGUMENT_ERROR.
 */
#ifndef ZYL_RESOURCE_BUNDLE_CLASS_H
#define ZYL_RESOURCE_BUNDLE_CLASS_H

#include "zyl/locale.h"
#include "zyl/object.h"
#include "zyl/resource_bundle.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

class U_COMMON_API ResourceBundle : public UObject {
public:
    /* The bundle of locale in the package (an empty path: the library's own
     * data), with fallback. */
    ResourceBundle(const UnicodeString &packageName, const Locale &locale, UErrorCode &err);
    /* The same for the default locale. */
    ResourceBundle(const UnicodeString &packageName, UErrorCode &err);
    /* The default locale's bundle of the library's own data. */
    explicit ResourceBundle(UErrorCode &err);
    /* The package path as invariant characters (null: the library's data). */
    ResourceBundle(const char *packageName, const Locale &locale, UErrorCode &err);
    ResourceBundle(const ResourceBundle &original);
    /* A copy of res (null stays null). */
    ResourceBundle(UResourceBundle *res, UErrorCode &status);
    ResourceBundle &operator=(const ResourceBundle &other);
    virtual ~ResourceBundle();
    ResourceBundle *clone() const;

    int32_t getSize() const;
    UnicodeString getString(UErrorCode &status) const;
    const uint8_t *getBinary(int32_t &len, UErrorCode &status) const;
    const int32_t *getIntVector(int32_t &len, UErrorCode &status) const;
    uint32_t getUInt(UErrorCode &status) const;
    int32_t getInt(UErrorCode &status) const;
    UBool hasNext() const;
    void resetIterator();
    const char *getKey() const;
    /* The name of the bundle file the resource comes from. */
    const char *getName() const;
    UResType getType() const;
    ResourceBundle getNext(UErrorCode &status);
    UnicodeString getNextString(UErrorCode &status);
    UnicodeString getNextString(const char **key, UErrorCode &status);
    ResourceBundle get(int32_t index, UErrorCode &status) const;
    UnicodeString getStringEx(int32_t index, UErrorCode &status) const;
    ResourceBundle get(const char *key, UErrorCode &status) const;
    /* The key at this resource's path in every bundle of the chain. */
    ResourceBundle getWithFallback(const char *key, UErrorCode &status);
    UnicodeString getStringEx(const char *key, UErrorCode &status) const;
    const char *getVersionNumber() const;
    void getVersion(UVersionInfo versionInfo) const;
    /* The locale of ures_getLocale, made once and kept. */
    const Locale &getLocale() const;
    /* A new Locale of ures_getLocaleByType. */
    const Locale getLocale(ULocDataLocaleType type, UErrorCode &status) const;

    ZYL_DECLARE_CLASS_ID;

private:
    void open(const UnicodeString &path, const Locale &locale, UErrorCode &error);

    UResourceBundle *fResource;
    mutable Locale *fLocale;
};

U_NAMESPACE_END

#endif /* ZYL_RESOURCE_BUNDLE_CLASS_H */
