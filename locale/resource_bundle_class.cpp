// The ResourceBundle class: a UResourceBundle with value semantics; every
// operation forwards to the flat interface.
#include "zyl/resource_bundle_class.h"

#include "foundation/mutex.h"
#include "locale/resource_bundle_internal.h"

// Wraps the flat bundle functions in a class that owns one record, fResource, and closes it on
// destruction. The constructors open a bundle or copy an existing record, and the accessors pass
// fResource on and report failure through the caller's status. Calls that yield a sub-resource go
// through subResource, which turns a temporary record into an independent object. Strings come
// back through alias without copying their text. fLocale starts out null and is filled by the
// first getLocale() call under the global mutex, so copying or assigning has to leave it empty.
U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(ResourceBundle)

namespace {

// A read-only alias of a string in the loaded data (empty on failure).
UnicodeString alias(const UChar *s, int32_t length) {
    // The true flag promises that s[length] is a NUL. The text is not copied, so the returned
    // string is valid only while the memory behind s stays in place.
    return s != nullptr ? UnicodeString(true, s, length) : UnicodeString();
}

// The sub-resource that find writes into a record, as a ResourceBundle.
template <typename Find>
ResourceBundle subResource(Find find, UErrorCode &status) {
    // r lives on the stack only for this call: find fills it, the constructor copies it into the
    // result, and it is then closed. It must be initialised first, because ures_close runs even
    // when find failed. On failure a null record is passed instead, so the result holds no
    // resource and status tells the caller why.
    UResourceBundle r;
    ures_initStackObject(&r);
    find(&r);
    ResourceBundle result(U_SUCCESS(status) ? &r : nullptr, status);
    ures_close(&r);
    return result;
}

}  // namespace

void ResourceBundle::open(const UnicodeString &path, const Locale &locale, UErrorCode &error) {
    if (path.isEmpty()) {
        // An empty path is passed as null, the same argument the constructor that takes only an
        // error code uses.
        fResource = ures_open(nullptr, locale.getName(), &error);
    } else {
        // getTerminatedBuffer may have to write a NUL into the string's buffer, which the const
        // path does not allow, so a local copy is used.
        UnicodeString nullTerminated(path);
        fResource = ures_openU(nullTerminated.getTerminatedBuffer(), locale.getName(), &error);
    }
}

ResourceBundle::ResourceBundle(const UnicodeString &path, const Locale &locale, UErrorCode &err)
    : fResource(nullptr), fLocale(nullptr) {
    open(path, locale, err);
}

ResourceBundle::ResourceBundle(const UnicodeString &path, UErrorCode &err)
    : fResource(nullptr), fLocale(nullptr) {
    open(path, Locale::getDefault(), err);
}

ResourceBundle::ResourceBundle(UErrorCode &err) : fResource(nullptr), fLocale(nullptr) {
    fResource = ures_open(nullptr, Locale::getDefault().getName(), &err);
}

ResourceBundle::ResourceBundle(const char *path, const Locale &locale, UErrorCode &err)
    : fResource(nullptr), fLocale(nullptr) {
    fResource = ures_open(path, locale.getName(), &err);
}

ResourceBundle::ResourceBundle(const ResourceBundle &other)
    : UObject(other), fResource(nullptr), fLocale(nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    // A copy constructor has no way to report an error, so the status is dropped. The cached
    // locale is not shared, since each object deletes its own; the copy builds one when asked.
    if (other.fResource != nullptr) fResource = ures_copyResb(nullptr, other.fResource, &status);
}

ResourceBundle::ResourceBundle(UResourceBundle *res, UErrorCode &err)
    : fResource(nullptr), fLocale(nullptr) {
    // The record is copied, not adopted: the caller still owns res and must close it, as
    // subResource does.
    if (res != nullptr) fResource = ures_copyResb(nullptr, res, &err);
}

ResourceBundle &ResourceBundle::operator=(const ResourceBundle &other) {
    // Without this check, self-assignment would close the very record that is about to be copied.
    if (this == &other) return *this;
    ures_close(fResource);
    fResource = nullptr;
    // The cached locale describes the old record. Deleting it also ends the life of any reference
    // that getLocale() handed out earlier.
    delete fLocale;
    fLocale = nullptr;
    UErrorCode status = U_ZERO_ERROR;
    if (other.fResource != nullptr) fResource = ures_copyResb(nullptr, other.fResource, &status);
    return *this;
}

ResourceBundle::~ResourceBundle() {
    ures_close(fResource);
    delete fLocale;
}

ResourceBundle *ResourceBundle::clone() const {
    return new ResourceBundle(*this);
}

int32_t ResourceBundle::getSize() const {
    return ures_getSize(fResource);
}

UnicodeString ResourceBundle::getString(UErrorCode &status) const {
    int32_t length = 0;
    const UChar *s = ures_getString(fResource, &length, &status);
    return alias(s, length);
}

const uint8_t *ResourceBundle::getBinary(int32_t &len, UErrorCode &status) const {
    return ures_getBinary(fResource, &len, &status);
}

const int32_t *ResourceBundle::getIntVector(int32_t &len, UErrorCode &status) const {
    return ures_getIntVector(fResource, &len, &status);
}

uint32_t ResourceBundle::getUInt(UErrorCode &status) const {
    return ures_getUInt(fResource, &status);
}

int32_t ResourceBundle::getInt(UErrorCode &status) const {
    return ures_getInt(fResource, &status);
}

UBool ResourceBundle::hasNext() const {
    return ures_hasNext(fResource);
}

void ResourceBundle::resetIterator() {
    ures_resetIterator(fResource);
}

const char *ResourceBundle::getKey() const {
    return ures_getKey(fResource);
}

const char *ResourceBundle::getName() const {
    UErrorCode status = U_ZERO_ERROR;
    return ures_getLocale(fResource, &status);
}

UResType ResourceBundle::getType() const {
    return ures_getType(fResource);
}

ResourceBundle ResourceBundle::getNext(UErrorCode &status) {
    // Fetching the next item moves the iteration position kept in fResource, which hasNext reads
    // and resetIterator sets back.
    return subResource([&](UResourceBundle *r) { ures_getNextResource(fResource, r, &status); },
                       status);
}

UnicodeString ResourceBundle::getNextString(UErrorCode &status) {
    int32_t length = 0;
    const UChar *s = ures_getNextString(fResource, &length, nullptr, &status);
    return alias(s, length);
}

UnicodeString ResourceBundle::getNextString(const char **key, UErrorCode &status) {
    int32_t length = 0;
    const UChar *s = ures_getNextString(fResource, &length, key, &status);
    return alias(s, length);
}

ResourceBundle ResourceBundle::get(int32_t index, UErrorCode &status) const {
    return subResource([&](UResourceBundle *r) { ures_getByIndex(fResource, index, r, &status); },
                       status);
}

UnicodeString ResourceBundle::getStringEx(int32_t index, UErrorCode &status) const {
    int32_t length = 0;
    const UChar *s = ures_getStringByIndex(fResource, index, &length, &status);
    return alias(s, length);
}

ResourceBundle ResourceBundle::get(const char *key, UErrorCode &status) const {
    return subResource([&](UResourceBundle *r) { ures_getByKey(fResource, key, r, &status); },
                       status);
}

ResourceBundle ResourceBundle::getWithFallback(const char *key, UErrorCode &status) {
    return subResource(
        [&](UResourceBundle *r) { ures_getByKeyWithFallback(fResource, key, r, &status); }, status);
}

UnicodeString ResourceBundle::getStringEx(const char *key, UErrorCode &status) const {
    int32_t length = 0;
    const UChar *s = ures_getStringByKey(fResource, key, &length, &status);
    return alias(s, length);
}

const char *ResourceBundle::getVersionNumber() const {
    return ures_getVersionNumber(fResource);
}

void ResourceBundle::getVersion(UVersionInfo versionInfo) const {
    ures_getVersion(fResource, versionInfo);
}

const Locale &ResourceBundle::getLocale() const {
    bool needed;
    // Only the test is made under the lock. The name lookup and the allocation below run outside
    // it, so several threads may get there at once and each build a Locale.
    umtx_lock(nullptr);
    needed = fLocale == nullptr;
    umtx_unlock(nullptr);
    if (needed) {
        UErrorCode status = U_ZERO_ERROR;
        const char *name = ures_getLocale(fResource, &status);
        Locale *made = new Locale(Locale::createFromName(name != nullptr ? name : ""));
        // The first one published is kept; a racing thread's copy is dropped.
        umtx_lock(nullptr);
        if (fLocale == nullptr) {
            // Once set, the pointer stays until assignment or destruction, so callers may keep the
            // returned reference that long. Clearing made turns the delete below into a no-op for
            // the thread that published.
            fLocale = made;
            made = nullptr;
        }
        umtx_unlock(nullptr);
        delete made;
    }
    // Out of memory: there is no locale to keep, so the default stands in.
    return fLocale != nullptr ? *fLocale : Locale::getDefault();
}

const Locale ResourceBundle::getLocale(ULocDataLocaleType type, UErrorCode &status) const {
    const char *name = ures_getLocaleByType(fResource, type, &status);
    // Built anew for each call and returned by value, so the cache and its lock are not involved.
    return Locale::createFromName(name != nullptr ? name : "");
}

U_NAMESPACE_END
