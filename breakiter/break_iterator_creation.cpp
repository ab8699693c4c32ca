// Creating break iterators by kind and locale: the locale's bundle in the
// break-iterator tree names the compiled rules of each kind ("boundaries"),
// which are loaded once and shared by every iterator made from them; a
// locale service ("Break Iterator") lets applications register iterators of
// their own, found before the built-in ones.
#include <string.h>

#include <atomic>

#include "breakiter/break_data.h"
#include "breakiter/brkitr_tree.h"
#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "foundation/mutex.h"
#include "locale/locale_based.h"
#include "zyl/break_iterator.h"
#include "zyl/invariant.h"
#include "zyl/lifecycle.h"
#include "zyl/locale_id.h"
#include "zyl/string_functions.h"

// Turns a locale and a kind into a ready break iterator. While no service exists, createInstance
// goes straight to makeInstance and buildInstance, which read the name of the rules from the
// bundles, get the data through dataFor and hand one reference to a new iterator. Once
// registerInstance or the enumerating getAvailableLocales has created the service, requests go
// through it instead, and its factory and default handler come back to makeInstance. The service
// and the data cache are process-wide atomics, published under the mutex and read without it.
U_NAMESPACE_BEGIN

namespace {

// The process-wide state of this file, created on first use and freed by
// u_cleanup (slot UCLN_COMMON_BREAKITER_SERVICE): the service, and the break
// data loaded so far by item name.
std::atomic<ZYLLocaleService *> gService{nullptr};
std::atomic<Hashtable *> gDataCache{nullptr};

// Exchanging with null lets the next use build both objects anew. Deleting the table releases the
// references it holds through deleteDataWrapper; an iterator that is still alive keeps its data
// through its own reference.
UBool U_CALLCONV breakIteratorCleanup() {
    delete gService.exchange(nullptr);
    delete gDataCache.exchange(nullptr);
    return true;
}

// The table owns one reference to an entry, not the entry itself, so letting go of a value must
// drop the count rather than delete an object that iterators may still share.
void deleteDataWrapper(void *obj) {
    static_cast<RBBIDataWrapper *>(obj)->removeReference();
}

// The key of each kind in "boundaries".
const char *const kKindKeys[UBRK_COUNT] = {"grapheme", "word", "line", "sentence", "title"};

}  // namespace

struct BreakIteratorCreation {
    // The shared data of an item of the tree, loaded on first use; a new
    // reference the caller owns, or null with the status set.
    static RBBIDataWrapper *dataFor(const char *name, const char *type, UErrorCode &status) {
        if (U_FAILURE(status)) {
            return nullptr;
        }
        // The acquire load pairs with the release store below, so a thread that sees the pointer
        // also sees the finished table with its value deleter set.
        Hashtable *cache = gDataCache.load(std::memory_order_acquire);
        if (cache == nullptr) {
            Hashtable *created = new Hashtable(status);
            if (created == nullptr || U_FAILURE(status)) {
                delete created;
                if (U_SUCCESS(status)) {
                    status = U_MEMORY_ALLOCATION_ERROR;
                }
                return nullptr;
            }
            // Set before the table is published, since another thread may use the table as soon as
            // the pointer is stored.
            created->setValueDeleter(deleteDataWrapper);
            Mutex lock;
            // Look again under the mutex: another thread may have stored its table since the first
            // load. A relaxed load is enough here because the mutex gives the ordering.
            cache = gDataCache.load(std::memory_order_relaxed);
            if (cache == nullptr) {
                gDataCache.store(created, std::memory_order_release);
                ucln_registerCommonCleanup(UCLN_COMMON_BREAKITER_SERVICE, breakIteratorCleanup);
                cache = created;
                created = nullptr;
            }
            delete created;  // another thread stored one first
        }
        // The key joins name and type with a dot: "word" and "brk" give "word.brk". Both parts are
        // needed, since items of the same name may differ in type.
        UnicodeString key(name, -1, US_INV);
        key.append((UChar)0x2e).append(UnicodeString(type, -1, US_INV));
        {
            Mutex lock;
            RBBIDataWrapper *known = static_cast<RBBIDataWrapper *>(cache->get(key));
            if (known != nullptr) {
                // The caller's reference is taken while the mutex is still held, and the table
                // keeps its own.
                return known->addReference();
            }
        }
        // Loaded and checked outside the mutex; the first one stored wins.
        UDataMemory *item = udata_open(kBrkitrTree, type, name, &status);
        if (U_FAILURE(status)) {
            return nullptr;
        }
        RBBIDataWrapper *data = new RBBIDataWrapper(item, status);
        if (data == nullptr) {
            // The item is closed here only because no wrapper exists to own it. Once the wrapper
            // is made, releasing the wrapper takes care of the item, as the next failure path
            // does.
            udata_close(item);
            status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        if (U_FAILURE(status)) {
            data->removeReference();
            return nullptr;
        }
        Mutex lock;
        // Two threads may have loaded the same item at the same time. The later one drops its own
        // copy and shares the stored one, so the iterators of both use the same data.
        RBBIDataWrapper *known = static_cast<RBBIDataWrapper *>(cache->get(key));
        if (known != nullptr) {
            data->removeReference();
            return known->addReference();
        }
        // A separate status keeps a failed put from failing the call: the data is good and merely
        // stays uncached. After a successful put there are two references, one for the table and
        // one returned to the caller.
        UErrorCode putStatus = U_ZERO_ERROR;
        cache->put(key, data->addReference(), putStatus);  // on failure the table lets go of it
        return data;
    }

    // The iterator of the kind for the locale, from the bundles.
    static BreakIterator *buildInstance(const Locale &loc, const char *type, int32_t kind,
                                        UErrorCode &status) {
        char fnbuff[256];
        // Four characters and the final zero. The initial zeros also keep ext a valid empty string
        // when no name is found.
        char ext[5] = {0};  // up to 4 characters
        char actualLocale[ULOC_FULLNAME_CAPACITY] = {0};
        fnbuff[0] = 0;
        if (U_FAILURE(status)) {
            return nullptr;
        }
        UResourceBundle brkRulesStack, brkNameStack;
        UResourceBundle *brkRules = &brkRulesStack, *brkName = &brkNameStack;
        ures_initStackObject(brkRules);
        ures_initStackObject(brkName);
        UResourceBundle *b = ures_open(kBrkitrTree, loc.getName(), &status);
        if (status == U_USING_DEFAULT_WARNING) {
            // No bundle for the locale nor its parents: root's, without the warning.
            status = U_ZERO_ERROR;
            // Reopens into the same bundle object, so b is still the one handle to close on the
            // paths below. The status was reset first because the open would otherwise start with
            // the old warning.
            ures_openFillIn(b, kBrkitrTree, "", &status);
        }
        if (U_SUCCESS(status)) {
            // The lookups share one status and do nothing once it has failed, so a missing
            // "boundaries" or kind needs no check in between. The fallback variant also searches
            // the parent locales.
            brkRules = ures_getByKeyWithFallback(b, "boundaries", brkRules, &status);
            brkName = ures_getByKeyWithFallback(brkRules, type, brkName, &status);
            int32_t size = 0;
            const UChar *brkfname = ures_getString(brkName, &size, &status);
            // Checked before anything is copied into fnbuff: a name of 256 units or more is
            // refused, so the base and its final zero fit into the 256 bytes.
            if (U_SUCCESS(status) && size >= (int32_t)sizeof(fnbuff)) {
                status = U_BUFFER_OVERFLOW_ERROR;
            }
            if (U_SUCCESS(status) && brkfname != nullptr) {
                const char *found = ures_getLocale(brkName, &status);
                if (found != nullptr) {
                    // Copies one less than the buffer holds; the zero-filled last byte then ends
                    // the string even if the ID is cut.
                    strncpy(actualLocale, found, sizeof(actualLocale) - 1);
                }
                // "base.type": a name without '.' has no base, and no item.
                const UChar *dot = u_strchr(brkfname, 0x2e);
                int32_t len = 0;
                if (dot != nullptr) {
                    len = (int32_t)(dot - brkfname);
                    // For "word.brk", size is 8 and the dot is at 4, so len is 4 and extLength is
                    // 8 - 4 - 1 = 3: fnbuff becomes "word" and ext "brk". An extension of 6
                    // characters would be cut to its first 4.
                    int32_t extLength = size - len - 1;
                    if (extLength > 4) {
                        extLength = 4;
                    }
                    u_UCharsToChars(dot + 1, ext, extLength);
                    ext[extLength] = 0;
                    u_UCharsToChars(brkfname, fnbuff, len);
                }
                fnbuff[len] = 0;
            }
        }
        ures_close(brkRules);
        ures_close(brkName);
        // A failure in the bundle lookups above is not handled until here: dataFor returns null at
        // once when the status has failed, and the check below closes b and leaves.
        RBBIDataWrapper *data = dataFor(fnbuff, ext, status);
        if (U_FAILURE(status)) {
            ures_close(b);
            return nullptr;
        }
        RuleBasedBreakIterator *result = new RuleBasedBreakIterator();
        if (result == nullptr) {
            data->removeReference();
            ures_close(b);
            status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        // The reference in data passes to the iterator with this call. From here on, failure paths
        // delete the iterator and do not release data themselves.
        result->takeData(data, status);
        if (U_SUCCESS(status)) {
            // The valid locale comes from the bundle that was opened, the actual one from where
            // the rule name was found. With fallback they can differ: the name may come from a
            // parent. b must therefore stay open until this line.
            result->setLocaleIDs(ures_getLocaleByType(b, ULOC_VALID_LOCALE, &status), actualLocale);
            result->setBreakType(kind);
        }
        ures_close(b);
        if (U_FAILURE(status)) {
            delete result;
            return nullptr;
        }
        return result;
    }

    static BreakIterator *makeInstance(const Locale &loc, int32_t kind, UErrorCode &status) {
        if (U_FAILURE(status)) {
            return nullptr;
        }
        // kind indexes kKindKeys, so it must be checked before the lookup. The service paths also
        // end here, with a kind taken from the request or its key.
        if (kind < 0 || kind >= UBRK_COUNT) {
            status = U_ILLEGAL_ARGUMENT_ERROR;
            return nullptr;
        }
        return buildInstance(loc, kKindKeys[kind], kind, status);
    }

    // Gives createInstance, a free function outside this struct, a way to the iterator's own
    // setLocaleIDs.
    static void setLocaleIDs(BreakIterator *bi, const char *valid, const char *actual) {
        bi->setLocaleIDs(valid, actual);
    }
};

namespace {

// The built-in factory: the locales of the tree's res_index, each with the
// iterators its bundles give.
class BreakIteratorFactory : public ZYLResourceBundleFactory {
public:
    BreakIteratorFactory() : ZYLResourceBundleFactory(UnicodeString(kBrkitrTree, -1, US_INV)) {}

protected:
    // Runs the same construction as the path without a service, so creating the service does not
    // by itself change which bundles answer a request.
    virtual UObject *handleCreate(const Locale &loc, int32_t kind, const ZYLService *,
                                  UErrorCode &status) const override {
        return BreakIteratorCreation::makeInstance(loc, kind, status);
    }
};

class BreakIteratorService : public ZYLLocaleService {
public:
    BreakIteratorService() : ZYLLocaleService(UnicodeString(u"Break Iterator")) {
        UErrorCode status = U_ZERO_ERROR;
        registerFactory(new BreakIteratorFactory(), status);
    }
    // Clones through the base class, so the copy has the type of the registered iterator and not
    // just its BreakIterator part.
    virtual UObject *cloneInstance(UObject *instance) const override {
        return static_cast<BreakIterator *>(instance)->clone();
    }
    // Nothing registered matched: the built-in iterator of the key's current
    // locale and kind.
    virtual UObject *handleDefault(const ZYLServiceKey &key, UnicodeString *,
                                   UErrorCode &status) const override {
        // The cast relies on the keys of this service being LocaleKey objects, which carry the
        // kind beside the locale. The current locale is used because the key may have moved on to
        // a fallback.
        const LocaleKey &lkey = static_cast<const LocaleKey &>(key);
        Locale loc;
        lkey.currentLocale(loc);
        return BreakIteratorCreation::makeInstance(loc, lkey.kind(), status);
    }
    // Only the built-in factory: the service adds nothing.
    virtual UBool isDefault() const override { return countFactories() == 1; }
};

ZYLLocaleService *getService() {
    // Same pattern as the data cache: build outside the mutex, look again inside, keep the first
    // one stored. The cleanup is registered by the thread that stores.
    ZYLLocaleService *service = gService.load(std::memory_order_acquire);
    if (service != nullptr) {
        return service;
    }
    ZYLLocaleService *created = new BreakIteratorService();
    if (created == nullptr) {
        return nullptr;
    }
    Mutex lock;
    service = gService.load(std::memory_order_relaxed);
    if (service == nullptr) {
        gService.store(created, std::memory_order_release);
        ucln_registerCommonCleanup(UCLN_COMMON_BREAKITER_SERVICE, breakIteratorCleanup);
        return created;
    }
    delete created;  // another thread stored one first
    return service;
}

BreakIterator *createInstance(const Locale &loc, int32_t kind, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    u_init(&status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // The service exists once anything was registered or the available
    // locales were asked for; until then the bundles answer directly.
    ZYLLocaleService *service = gService.load(std::memory_order_acquire);
    // Only looks at the pointer and does not call getService, so plain creation does not bring the
    // service into being.
    if (service == nullptr) {
        return BreakIteratorCreation::makeInstance(loc, kind, status);
    }
    Locale actualLoc("");
    BreakIterator *result =
        static_cast<BreakIterator *>(service->get(loc, kind, &actualLoc, status));
    // A non-empty actualLoc means the service named the locale that matched. That name replaces
    // both IDs of the result; with an empty one the IDs set by buildInstance stay.
    if (U_SUCCESS(status) && result != nullptr && *actualLoc.getName() != 0) {
        BreakIteratorCreation::setLocaleIDs(result, actualLoc.getName(), actualLoc.getName());
    }
    return result;
}

}  // namespace

BreakIterator *BreakIterator::createCharacterInstance(const Locale &where, UErrorCode &status) {
    return createInstance(where, UBRK_CHARACTER, status);
}

BreakIterator *BreakIterator::createWordInstance(const Locale &where, UErrorCode &status) {
    return createInstance(where, UBRK_WORD, status);
}

BreakIterator *BreakIterator::createLineInstance(const Locale &where, UErrorCode &status) {
    return createInstance(where, UBRK_LINE, status);
}

BreakIterator *BreakIterator::createSentenceInstance(const Locale &where, UErrorCode &status) {
    return createInstance(where, UBRK_SENTENCE, status);
}

BreakIterator *BreakIterator::createTitleInstance(const Locale &where, UErrorCode &status) {
    return createInstance(where, UBRK_TITLE, status);
}

URegistryKey BreakIterator::registerInstance(BreakIterator *toAdopt, const Locale &locale,
                                             UBreakIteratorType kind, UErrorCode &status) {
    // The iterator is adopted from the moment of the call, even on failure: both early exits
    // delete it, and otherwise the service takes it over. The caller must not delete or use it
    // afterwards.
    if (U_FAILURE(status)) {
        delete toAdopt;
        return nullptr;
    }
    ZYLLocaleService *service = getService();
    if (service == nullptr) {
        delete toAdopt;
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    return service->registerInstance(toAdopt, locale, kind, status);
}

UBool BreakIterator::unregister(URegistryKey key, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return false;
    }
    ZYLLocaleService *service = gService.load(std::memory_order_acquire);
    if (service == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;  // nothing was ever registered
        return false;
    }
    return service->unregister(key, status);
}

StringEnumeration *BreakIterator::getAvailableLocales() {
    // Creates the service if needed, so later createInstance calls go through it. The overload
    // with a count reads the plain locale list and has no such effect.
    ZYLLocaleService *service = getService();
    return service != nullptr ? service->getAvailableLocales() : nullptr;
}

const Locale *BreakIterator::getAvailableLocales(int32_t &count) {
    return Locale::getAvailableLocales(count);
}

UnicodeString &BreakIterator::getDisplayName(const Locale &objectLocale,
                                             const Locale &displayLocale, UnicodeString &name) {
    return objectLocale.getDisplayName(displayLocale, name);
}

UnicodeString &BreakIterator::getDisplayName(const Locale &objectLocale, UnicodeString &name) {
    return objectLocale.getDisplayName(name);
}

Locale BreakIterator::getLocale(ULocDataLocaleType type, UErrorCode &status) const {
    // LocaleBased works on writable buffers, hence the const_cast; here it is used for reading
    // alone, so the iterator stays unchanged.
    BreakIterator *self = const_cast<BreakIterator *>(this);
    return LocaleBased(self->validLocale, self->actualLocale).getLocale(type, status);
}

const char *BreakIterator::getLocaleID(ULocDataLocaleType type, UErrorCode &status) const {
    BreakIterator *self = const_cast<BreakIterator *>(this);
    return LocaleBased(self->validLocale, self->actualLocale).getLocaleID(type, status);
}

U_NAMESPACE_END

U_NAMESPACE_USE

U_CAPI UBreakIterator *U_EXPORT2 ubrk_open(UBreakIteratorType type, const char *locale,
                                           const UChar *text, int32_t textLength,
                                           UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    // Checked here as well as in makeInstance, because with a service the kind goes to
    // service->get first.
    if ((int32_t)type < 0 || (int32_t)type >= UBRK_COUNT) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    BreakIterator *bi = createInstance(Locale(locale), (int32_t)type, *status);
    if (U_FAILURE(*status)) {
        delete bi;
        return nullptr;
    }
    if (bi == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    UBreakIterator *handle = reinterpret_cast<UBreakIterator *>(bi);
    // Without text the handle comes back with none set. With text, status may report a failure of
    // ubrk_setText while the handle is still returned, and the caller still has to close it.
    if (text != nullptr) {
        ubrk_setText(handle, text, textLength, status);
    }
    return handle;
}

U_CAPI int32_t U_EXPORT2 ubrk_countAvailable() {
    // Valid indexes for ubrk_getAvailable run from 0 to this count less one. Both use the locale
    // library's own list, so registered iterators do not change it.
    return uloc_countAvailable();
}

U_CAPI const char *U_EXPORT2 ubrk_getAvailable(int32_t index) {
    return uloc_getAvailable(index);
}

U_CAPI const char *U_EXPORT2 ubrk_getLocaleByType(const UBreakIterator *bi, ULocDataLocaleType type,
                                                  UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (bi == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    return reinterpret_cast<const BreakIterator *>(bi)->getLocaleID(type, *status);
}
