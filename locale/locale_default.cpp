// The process-wide default locale.
//
// Every Locale object that has been the default is kept until u_cleanup, in
// a table keyed by its name, so the name uloc_getDefault returned stays
// valid after the default changes, and setting a default that was one
// before costs one lookup. The first default is created from the platform's
// locale environment on first use; the table only when a second one is set.
#include <string.h>

#include <atomic>

#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "foundation/mutex.h"
#include "locale/lcid.h"
#include "locale/locale_statics.h"
#include "zyl/locale.h"

U_NAMESPACE_BEGIN

// Owns the default locales (a friend of Locale, which builds them).
class LocaleRegistry {
public:
    static const Locale *setDefault(const char *localeID, UErrorCode *status);
    static void release();

    static std::atomic<Locale *> gDefault;
    static UHashtable *gDefaults;  // all defaults but possibly the first; global mutex
};

std::atomic<Locale *> LocaleRegistry::gDefault{nullptr};
UHashtable *LocaleRegistry::gDefaults = nullptr;

namespace {

constexpr int32_t kNameCapacity = 512;

// The default of that name made so far, or null (global mutex held).
Locale *findDefault(const char *name) {
    Locale *current = LocaleRegistry::gDefault.load(std::memory_order_relaxed);
    if (current != nullptr && strcmp(current->getName(), name) == 0) {
        return current;
    }
    return LocaleRegistry::gDefaults == nullptr
               ? nullptr
               : static_cast<Locale *>(uhash_get(LocaleRegistry::gDefaults, name));
}

UBool U_EXPORT2 cleanupLocaleClass() {
    locstatics::releaseDefaultLocales();
    locstatics::releaseCommonLocales();
    locstatics::releaseAvailableLocales();
    return true;
}

}  // namespace

const Locale *LocaleRegistry::setDefault(const char *localeID, UErrorCode *status) {
    char name[kNameCapacity];
    UErrorCode nameStatus = U_ZERO_ERROR;
    if (localeID == nullptr) {
        char platform[kNameCapacity];
        {
            Mutex lock;
            strncpy(platform, uprv_getDefaultLocaleID(), kNameCapacity - 1);
            platform[kNameCapacity - 1] = 0;
        }
        uloc_canonicalize(platform, name, kNameCapacity, &nameStatus);
        if (nameStatus != U_ZERO_ERROR) {
            // A setting that is no locale ID: the POSIX locale's conventions.
            strcpy(name, "en_US_POSIX");
        }
    } else {
        uloc_getName(localeID, name, kNameCapacity, &nameStatus);
        if (nameStatus != U_ZERO_ERROR) {
            *status = U_FAILURE(nameStatus) && nameStatus != U_BUFFER_OVERFLOW_ERROR
                          ? nameStatus
                          : U_ILLEGAL_ARGUMENT_ERROR;
            return nullptr;
        }
    }

    {
        Mutex lock;
        if (Locale *known = findDefault(name)) {
            gDefault.store(known, std::memory_order_release);
            return known;
        }
    }
    Locale *created = new Locale(Locale::eBOGUS);
    if (created == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    created->init(name, false);
    if (created->isBogus()) {
        // A name whose fields are not valid (a 12-letter language) is no
        // default: leave the current one.
        delete created;
        if (localeID != nullptr) {
            *status = U_ILLEGAL_ARGUMENT_ERROR;
            return nullptr;
        }
        return setDefault("en_US_POSIX", status);
    }

    Locale *result = nullptr;
    Locale *unused = nullptr;
    {
        Mutex lock;
        Locale *current = gDefault.load(std::memory_order_relaxed);
        if (Locale *known = findDefault(name)) {  // another thread made it meanwhile
            result = known;
            unused = created;
        } else if (current == nullptr) {
            result = created;
            locstatics::registerCleanup();
        } else {
            // The table deletes nothing (it has no value deleter), so a
            // failed put loses no default.
            UErrorCode tableStatus = U_ZERO_ERROR;
            if (gDefaults == nullptr) {
                UHashtable *table =
                    uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &tableStatus);
                if (U_SUCCESS(tableStatus)) {
                    uhash_put(table,
                              const_cast<void *>(static_cast<const void *>(current->getName())),
                              current, &tableStatus);
                }
                if (U_SUCCESS(tableStatus)) {
                    gDefaults = table;
                } else {
                    uhash_close(table);
                }
            }
            if (U_SUCCESS(tableStatus)) {
                uhash_put(gDefaults,
                          const_cast<void *>(static_cast<const void *>(created->getName())),
                          created, &tableStatus);
            }
            if (U_SUCCESS(tableStatus)) {
                result = created;
            } else {
                *status = tableStatus;
                unused = created;
            }
        }
        if (result != nullptr) {
            gDefault.store(result, std::memory_order_release);
        }
    }
    delete unused;
    return result;
}

void LocaleRegistry::release() {
    Locale *current = gDefault.exchange(nullptr);
    bool currentInTable = false;
    if (gDefaults != nullptr) {
        int32_t pos = -1;
        while (const UHashElement *e = uhash_nextElement(gDefaults, &pos)) {
            Locale *l = static_cast<Locale *>(e->value.pointer);
            currentInTable = currentInTable || l == current;
            delete l;
        }
        uhash_close(gDefaults);
        gDefaults = nullptr;
    }
    if (!currentInTable) {
        delete current;
    }
}

const Locale &Locale::getDefault() {
    Locale *current = LocaleRegistry::gDefault.load(std::memory_order_acquire);
    if (current != nullptr) {
        return *current;
    }
    UErrorCode status = U_ZERO_ERROR;
    const Locale *created = LocaleRegistry::setDefault(nullptr, &status);
    if (created != nullptr) {
        return *created;
    }
    static const Locale bogus = Locale(eBOGUS);  // out of memory
    return bogus;
}

void Locale::setDefault(const Locale &newLocale, UErrorCode &status) {
    if (U_SUCCESS(status)) {
        LocaleRegistry::setDefault(newLocale.getName(), &status);
    }
}

void locstatics::registerCleanup() {
    ucln_registerCommonCleanup(UCLN_COMMON_LOCALE_CLASS, cleanupLocaleClass);
}

void locstatics::releaseDefaultLocales() {
    LocaleRegistry::release();
}

U_NAMESPACE_END

U_CAPI const char *U_EXPORT2 uloc_getDefault(void) {
    return zyl_4_1::Locale::getDefault().getName();
}

U_CAPI void U_EXPORT2 uloc_setDefault(const char *localeID, UErrorCode *status) {
    if (status != nullptr && U_SUCCESS(*status)) {
        zyl_4_1::LocaleRegistry::setDefault(localeID, status);
    }
}
