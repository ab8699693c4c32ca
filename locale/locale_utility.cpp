// LocaleUtility: locale IDs as UnicodeStrings for the service registry, and
// the installed locales of a package as a lookup table.
#include "zyl/locale_utility.h"

#include <atomic>

#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "foundation/mutex.h"
#include "locale/locale_statics.h"
#include "zyl/invariant.h"
#include "zyl/resource_bundle.h"

// Converts locale IDs between UnicodeString and Locale, tests whether one ID is a truncation of
// another, and answers which locales a package has installed. The installed names sit in one
// process-wide table of tables, keyed by package path and created at the first request. loadNames
// builds an inner table outside the mutex; getAvailableLocaleNames then stores it under the mutex,
// or drops it when another thread stored one first. The cache owns the inner tables through its
// value deleter, so callers get a const pointer that lasts until cleanupLocaleUtility runs.
U_NAMESPACE_BEGIN

namespace {

constexpr int32_t kMaxIDLength = 128;

// Package path -> Hashtable of its installed locale names.
std::atomic<Hashtable *> gAvailableNames{nullptr};

void U_EXPORT2 deleteHashtable(void *table) {
    delete static_cast<Hashtable *>(table);
}

// Slot 3 is shared with the service registry: whichever module registers
// last must call the other's cleanup from its own.
UBool U_EXPORT2 cleanupLocaleUtility() {
    delete gAvailableNames.exchange(nullptr);
    return true;
}

// The names of the package's installed locales, or null.
Hashtable *loadNames(const UnicodeString &bundleID, UErrorCode &status) {
    char path[256];
    // The limit leaves room for the terminator: 255 characters fit path, 256 are refused.
    if (bundleID.length() >= (int32_t)sizeof(path)) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    bundleID.extract(0, bundleID.length(), path, (int32_t)sizeof(path), US_INV);
    UEnumeration *names = ures_openAvailableLocales(path[0] == 0 ? nullptr : path, &status);
    Hashtable *table = U_SUCCESS(status) ? new Hashtable(status) : nullptr;
    if (table == nullptr && U_SUCCESS(status)) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
    while (U_SUCCESS(status)) {
        int32_t length;
        const char *name = uenum_next(names, &length, &status);
        if (name == nullptr) {
            break;
        }
        // The value only marks presence. No value deleter is set on this table, so storing the
        // table's own address does not make it free itself.
        table->put(UnicodeString(name, length, US_INV), static_cast<void *>(table),
                   status);  // any non-null value
    }
    uenum_close(names);
    // A failure part way gives up the names already gathered, so the cache is not handed a partial
    // list.
    if (U_FAILURE(status)) {
        delete table;
        return nullptr;
    }
    return table;
}

}  // namespace

UnicodeString &LocaleUtility::canonicalLocaleString(const UnicodeString *id,
                                                    UnicodeString &result) {
    if (id == nullptr) {
        result.setToBogus();
        return result;
    }
    result = *id;
    int32_t end = result.length();
    // Setting end to i also ends this loop, so the first '@' or '.' wins: for "EN_us@currency=eur"
    // end is 5, the result is "en_US@currency=eur", and the keyword part keeps its case.
    for (int32_t i = 0; i < end; ++i) {
        UChar c = result.charAt(i);
        if (c == u'@' || c == u'.') {
            end = i;
        }
    }
    bool afterLanguage = false;
    for (int32_t i = 0; i < end; ++i) {
        UChar c = result.charAt(i);
        if (c == u'_') {
            afterLanguage = true;
        } else if (!afterLanguage && u'A' <= c && c <= u'Z') {
            result.setCharAt(i, (UChar)(c + 0x20));
        } else if (afterLanguage && u'a' <= c && c <= u'z') {
            result.setCharAt(i, (UChar)(c - 0x20));
        }
    }
    return result;
}

Locale &LocaleUtility::initLocaleFromName(const UnicodeString &id, Locale &result) {
    // Length 127 is the longest accepted, since buffer also needs the terminator.
    if (id.isBogus() || id.length() >= kMaxIDLength) {
        result.setToBogus();
        return result;
    }
    // Invariant characters, and the '@' of the keywords, which is not one.
    char buffer[kMaxIDLength];
    int32_t length = id.length();
    for (int32_t i = 0; i < length; ++i) {
        UChar c = id.charAt(i);
        if (c == u'@') {
            buffer[i] = '@';
        } else {
            u_UCharsToChars(&c, &buffer[i], 1);
        }
    }
    buffer[length] = 0;
    result = Locale::createFromName(buffer);
    return result;
}

UnicodeString &LocaleUtility::initNameFromLocale(const Locale &locale, UnicodeString &result) {
    if (locale.isBogus()) {
        result.setToBogus();
    } else {
        // A valid name is appended to what result already holds, while a bogus locale replaces it.
        result.append(UnicodeString(locale.getName(), -1, US_INV));
    }
    return result;
}

const Hashtable *LocaleUtility::getAvailableLocaleNames(const UnicodeString &bundleID) {
    UErrorCode status = U_ZERO_ERROR;
    Hashtable *cache = gAvailableNames.load(std::memory_order_acquire);
    if (cache == nullptr) {
        Hashtable *created = new Hashtable(status);
        if (created == nullptr || U_FAILURE(status)) {
            delete created;
            return nullptr;
        }
        created->setValueDeleter(deleteHashtable);
        cache = locstatics::publish(gAvailableNames, &created, [] {
            ucln_registerCommonCleanup(UCLN_COMMON_SERVICE, cleanupLocaleUtility);
        });
        delete created;  // another thread published first
    }
    {
        Mutex lock;
        if (Hashtable *names = static_cast<Hashtable *>(cache->get(bundleID))) {
            return names;
        }
    }
    Hashtable *names = loadNames(bundleID, status);
    if (names == nullptr) {
        return nullptr;
    }
    Mutex lock;
    if (Hashtable *known = static_cast<Hashtable *>(cache->get(bundleID))) {
        delete names;  // another thread loaded them first
        return known;
    }
    cache->put(bundleID, names, status);  // on failure the table deletes names
    return U_SUCCESS(status) ? names : nullptr;
}

UBool LocaleUtility::isFallbackOf(const UnicodeString &root, const UnicodeString &child) {
    // With root "en", the children "en" and "en_US" match but "eng" does not, because the
    // character after the prefix must be '_'.
    return child.startsWith(root) &&
           (child.length() == root.length() || child.charAt(root.length()) == u'_');
}

U_NAMESPACE_END
