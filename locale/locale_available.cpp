// The installed locales: the keys of the table "InstalledLocales" in the
// bundle "res_index" of our package, as names (uloc_countAvailable,
// uloc_getAvailable) and as Locale objects (Locale::getAvailableLocales).
//
// The names are copied into one block of our own, so they do not depend on
// the bundle staying loaded; the block lives until u_cleanup (slot 6), the
// Locale objects until the Locale class's cleanup (slot 5).
#include <string.h>

#include <atomic>

#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"
#include "locale/locale_statics.h"
#include "zyl/locale.h"
#include "zyl/resource_bundle.h"

U_NAMESPACE_BEGIN
namespace {

// A null-terminated array of names, followed in the same block by the names.
std::atomic<const char **> gNames{nullptr};
int32_t gNameCount = 0;

std::atomic<Locale *> gLocales{nullptr};
int32_t gLocaleCount = 0;

UBool U_EXPORT2 cleanupInstalledLocales() {
    uprv_free(gNames.exchange(nullptr));
    gNameCount = 0;
    return true;
}

// Reads the list; null (and nothing published) when there is none.
const char **loadNames(int32_t *count) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *index = ures_openDirect(nullptr, "res_index", &status);
    UResourceBundle installed;
    ures_initStackObject(&installed);
    ures_getByKey(index, "InstalledLocales", &installed, &status);
    int32_t n = U_SUCCESS(status) ? ures_getSize(&installed) : 0;
    size_t bytes = 0;
    for (int32_t i = 0; i < n; ++i) {
        UResourceBundle *item = ures_getByIndex(&installed, i, nullptr, &status);
        const char *key = ures_getKey(item);
        bytes += key != nullptr ? strlen(key) + 1 : 1;
        ures_close(item);
    }
    const char **names = nullptr;
    if (U_SUCCESS(status) && n > 0) {
        names = static_cast<const char **>(uprv_malloc((n + 1) * sizeof(char *) + bytes));
    }
    if (names != nullptr) {
        char *text = reinterpret_cast<char *>((names + n + 1));
        for (int32_t i = 0; i < n; ++i) {
            UResourceBundle *item = ures_getByIndex(&installed, i, nullptr, &status);
            const char *key = ures_getKey(item);
            key = key != nullptr ? key : "";
            names[i] = text;
            strcpy(text, key);
            text += strlen(key) + 1;
            ures_close(item);
        }
        names[n] = nullptr;
        if (U_FAILURE(status)) {
            uprv_free(names);
            names = nullptr;
        }
    }
    ures_close(&installed);
    ures_close(index);
    *count = names != nullptr ? n : 0;
    return names;
}

const char *const *installedNames(int32_t *count) {
    const char **names = gNames.load(std::memory_order_acquire);
    if (names == nullptr) {
        int32_t n;
        const char **loaded = loadNames(&n);
        if (loaded == nullptr) {
            *count = 0;
            return nullptr;  // missing data: no locales, and no error
        }
        names = locstatics::publish(gNames, &loaded, [n] {
            gNameCount = n;
            ucln_registerCommonCleanup(UCLN_COMMON_LOCALE_ID, cleanupInstalledLocales);
        });
        uprv_free(loaded);  // another thread published its list first
    }
    *count = gNameCount;
    return names;
}

}  // namespace

const Locale *Locale::getAvailableLocales(int32_t &count) {
    Locale *locales = gLocales.load(std::memory_order_acquire);
    if (locales == nullptr) {
        int32_t n;
        const char *const *names = installedNames(&n);
        if (n == 0) {
            count = 0;
            return nullptr;
        }
        Locale *created = locstatics::allocateLocales(n);
        if (created == nullptr) {
            count = 0;
            return nullptr;  // retried on the next call
        }
        for (int32_t i = n - 1; i >= 0; --i) {
            new (created + i) Locale(eBOGUS);
            created[i].setFromPOSIXID(names[i]);
        }
        locales = locstatics::publish(gLocales, &created, [n] {
            gLocaleCount = n;
            locstatics::registerCleanup();
        });
        locstatics::deleteLocales(created, n);  // another thread published first
    }
    count = gLocaleCount;
    return locales;
}

void locstatics::releaseAvailableLocales() {
    deleteLocales(gLocales.exchange(nullptr), gLocaleCount);
    gLocaleCount = 0;
}

U_NAMESPACE_END

U_CAPI int32_t U_EXPORT2 uloc_countAvailable(void) {
    int32_t count;
    U_NAMESPACE_QUALIFIER installedNames(&count);
    return count;
}

U_CAPI const char *U_EXPORT2 uloc_getAvailable(int32_t n) {
    int32_t count;
    const char *const *names = U_NAMESPACE_QUALIFIER installedNames(&count);
    return n >= 0 && n < count ? names[n] : nullptr;
}
