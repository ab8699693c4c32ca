// ZYLService: the generic registry keyed by ID strings (factories, the
// lookup walk with its cache, visible IDs and display names), its keys and
// the factories that serve one object, and the listener list.
#include "zyl/service.h"

#include "foundation/hash.h"
#include "foundation/mutex.h"
#include "foundation/vector.h"
#include "service/string_vector.h"

// Maps ID strings to objects through a list of factories in priority order, and hands out clones
// of the objects they produce. A request becomes a key; getKey looks up the key's current
// descriptor in a cache, then asks the factories from index 0 on, and lets the key fall back until
// something answers or no fallback is left. Registering, unregistering and resetting change the
// list under the service's lock and drop the three caches, which are rebuilt on demand. Listeners
// are told after that lock is released, under a separate lock of their own. getVisibleIDMap and
// clearCaches take no lock themselves, so their callers must hold it.
U_NAMESPACE_BEGIN

namespace {

// Separates the prefix from the ID in a descriptor; currentDescriptor, the two parse functions and
// getKey must agree on it.
const UChar kSlash = 0x2f;

// Deleter of the factory vector. The stored pointers come from ZYLServiceFactory pointers, so the
// cast relies on UObject sitting at the same address inside a factory.
void deleteObject(void *obj) {
    delete static_cast<UObject *>(obj);
}

void deleteStringPair(void *obj) {
    delete static_cast<StringPair *>(obj);
}

// An object found for a descriptor, shared by every descriptor that fell
// back to it; freed with its object when the last of them lets go.
class CacheEntry : public UMemory {
public:
    // Adopts the object and starts with one reference, which belongs to whoever creates the entry
    // until it is put into the cache.
    CacheEntry(const UnicodeString &descriptor, UObject *object)
        : refcount(1), actualDescriptor(descriptor), service(object) {}
    ~CacheEntry() { delete service; }
    // Returns the entry itself so that a new reference can be taken and stored in one expression,
    // as getKey does for each miss.
    CacheEntry *ref() {
        umtx_atomic_inc(&refcount);
        return this;
    }
    void unref() {
        if (umtx_atomic_dec(&refcount) <= 0) {
            delete this;
        }
    }

    // One count for each descriptor in the cache that maps to this entry, so an object reached
    // after two misses ends up with 3.
    int32_t refcount;
    // The descriptor at which the object was found, which may be a fallback of the one asked for;
    // getKey derives the actual ID from it.
    UnicodeString actualDescriptor;
    // The owned master object. Callers get clones of it, so dropping the cache does not affect
    // what they hold.
    UObject *service;
};

// Value deleter of the service cache: removing one descriptor gives up one reference, and the
// entry lives on while other descriptors share it.
void unrefEntry(void *obj) {
    static_cast<CacheEntry *>(obj)->unref();
}

}  // namespace

// ---- listeners ----

EventListener::~EventListener() {}

ZYL_DEFINE_CLASS_ID(EventListener)

ServiceListener::~ServiceListener() {}

ZYLNotifier::ZYLNotifier() : notifyLock(nullptr), listeners(nullptr) {}

// The inner scope lets the Mutex release notifyLock before the lock itself is destroyed.
ZYLNotifier::~ZYLNotifier() {
    {
        Mutex lmx(&notifyLock);
        delete listeners;
        listeners = nullptr;
    }
    umtx_destroy(&notifyLock);
}

// Stores the pointer without taking ownership: the vector is made without a deleter, so a listener
// must stay alive until it is removed. Adding the same listener twice keeps one entry, and one
// that acceptsListener turns down is ignored without an error.
void ZYLNotifier::addListener(const EventListener *l, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    if (l == nullptr) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (!acceptsListener(*l)) {
        return;
    }
    Mutex lmx(&notifyLock);
    if (listeners == nullptr) {
        listeners = new UVector(5, status);
        if (listeners == nullptr) {
            status = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
    } else {
        for (int32_t i = 0; i < listeners->size(); ++i) {
            if (listeners->elementAt(i) == l) {
                return;
            }
        }
    }
    listeners->addElement(const_cast<EventListener *>(l), status);
}

// Removing a listener that is not in the list does nothing and sets no error; a null pointer is an
// error.
void ZYLNotifier::removeListener(const EventListener *l, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    if (l == nullptr) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    Mutex lmx(&notifyLock);
    if (listeners != nullptr) {
        for (int32_t i = 0; i < listeners->size(); ++i) {
            if (listeners->elementAt(i) == l) {
                listeners->removeElementAt(i);
                // An empty list goes back to nullptr, the state in which addListener creates a new
                // vector and notifyChanged has nothing to do.
                if (listeners->size() == 0) {
                    delete listeners;
                    listeners = nullptr;
                }
                return;
            }
        }
    }
}

// Calls the listeners while holding notifyLock, so a callback must not add or remove listeners on
// the same notifier: both take this lock too, and the list must not change during the loop.
void ZYLNotifier::notifyChanged() {
    Mutex lmx(&notifyLock);
    if (listeners != nullptr) {
        for (int32_t i = 0; i < listeners->size(); ++i) {
            notifyListener(*static_cast<EventListener *>(listeners->elementAt(i)));
        }
    }
}

// ---- keys ----

ZYLServiceKey::ZYLServiceKey(const UnicodeString &id) : _id(id) {}

ZYLServiceKey::~ZYLServiceKey() {}

const UnicodeString &ZYLServiceKey::getID() const {
    return _id;
}

// Appends to result rather than replacing it, which lets currentDescriptor build on a prefix.
// Callers that want just the ID must pass an empty string.
UnicodeString &ZYLServiceKey::canonicalID(UnicodeString &result) const {
    return result.append(_id);
}

UnicodeString &ZYLServiceKey::currentID(UnicodeString &result) const {
    return canonicalID(result);
}

// Builds prefix, slash and current ID. With the empty prefix of this class the ID "en" gives
// "/en", and that leading slash is what getKey strips for the actual ID.
UnicodeString &ZYLServiceKey::currentDescriptor(UnicodeString &result) const {
    prefix(result);
    result.append(kSlash);
    return currentID(result);
}

UnicodeString &ZYLServiceKey::prefix(UnicodeString &result) const {
    return result;
}

// Moves the key on to its next, more general ID and returns true, or returns false when there is
// none. This class has no fallbacks, so getKey makes one pass for it.
UBool ZYLServiceKey::fallback() {
    return false;
}

// Used as the filter for matchID in the ID and name lists; in this class just the identical ID
// passes.
UBool ZYLServiceKey::isFallbackOf(const UnicodeString &id) const {
    return id == _id;
}

// Cuts result at the first slash: "x/en" becomes "x". Without a slash there is no prefix, so n is
// set to 0 and the whole string is removed.
UnicodeString &ZYLServiceKey::parsePrefix(UnicodeString &result) {
    int32_t n = result.indexOf(kSlash);
    if (n < 0) {
        n = 0;
    }
    return result.remove(n);
}

// Drops everything up to and including the first slash: "x/en" becomes "en". A string without a
// slash is all suffix and stays as it is.
UnicodeString &ZYLServiceKey::parseSuffix(UnicodeString &result) {
    int32_t n = result.indexOf(kSlash);
    if (n >= 0) {
        result.remove(0, n + 1);
    }
    return result;
}

ZYL_DEFINE_CLASS_ID(ZYLServiceKey)

// ---- factories of one object ----

ZYLServiceFactory::~ZYLServiceFactory() {}

// Adopts the instance. The ID should already be in canonical form, as registerInstance passes it,
// because create compares it exactly.
SimpleFactory::SimpleFactory(UObject *instanceToAdopt, const UnicodeString &id, UBool visible)
    : _instance(instanceToAdopt), _id(id), _visible(visible) {}

SimpleFactory::~SimpleFactory() {
    delete _instance;
}

// Answers when the key's current ID equals _id, so a more general ID matches once the key has
// fallen back to it. The factory keeps its own instance and returns a clone; nullptr without an
// error tells getKey to try the next factory.
UObject *SimpleFactory::create(const ZYLServiceKey &key, const ZYLService *service,
                               UErrorCode &status) const {
    if (U_SUCCESS(status) && _instance != nullptr) {
        UnicodeString temp;
        if (_id == key.currentID(temp)) {
            return service->cloneInstance(_instance);
        }
    }
    return nullptr;
}

// The table maps the ID to this factory without owning it. Factories are applied from the lowest
// priority up, so an invisible one removes the ID that a lower factory has entered and thereby
// hides it.
void SimpleFactory::updateVisibleIDs(Hashtable &result, UErrorCode &status) const {
    if (_visible) {
        result.put(_id, const_cast<SimpleFactory *>(this), status);
    } else {
        result.remove(_id);
    }
}

// The ID doubles as its display name in every locale. A bogus result means that the ID is hidden
// or not this factory's.
UnicodeString &SimpleFactory::getDisplayName(const UnicodeString &id, const Locale &,
                                             UnicodeString &result) const {
    if (_visible && _id == id) {
        result = _id;
    } else {
        result.setToBogus();
    }
    return result;
}

ZYL_DEFINE_CLASS_ID(SimpleFactory)

StringPair::StringPair(const UnicodeString &d, const UnicodeString &i) : displayName(d), id(i) {}

// Returns a pair owned by the caller. A failed string copy leaves a bogus string rather than a
// null pointer, so both have to be tested.
StringPair *StringPair::create(const UnicodeString &displayName, const UnicodeString &id,
                               UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    StringPair *sp = new StringPair(displayName, id);
    if (sp == nullptr || sp->isBogus()) {
        status = U_MEMORY_ALLOCATION_ERROR;
        delete sp;
        return nullptr;
    }
    return sp;
}

// ---- the service ----

struct ZYLService::DisplayNameCache : public UMemory {
    DisplayNameCache(const Locale &l, Hashtable *adoptCache) : locale(l), cache(adoptCache) {}
    ~DisplayNameCache() { delete cache; }
    Locale locale;
    Hashtable *cache;  // display name -> id (UnicodeString, owned)
};

// The factory list and the caches start as null and are created at first use, so an empty service
// is recognized without allocating anything.
ZYLService::ZYLService()
    : name(), lock(nullptr), factories(nullptr), serviceCache(nullptr), idCache(nullptr),
      dnCache(nullptr), timestamp(0) {}

ZYLService::ZYLService(const UnicodeString &newName)
    : name(newName), lock(nullptr), factories(nullptr), serviceCache(nullptr), idCache(nullptr),
      dnCache(nullptr), timestamp(0) {}

// The lock is released at the end of the inner scope and destroyed after that. The caches go first
// because the ID cache points to factories without owning them.
ZYLService::~ZYLService() {
    {
        Mutex mutex(&lock);
        clearCaches();
        delete factories;
        factories = nullptr;
    }
    umtx_destroy(&lock);
}

UnicodeString &ZYLService::getName(UnicodeString &result) const {
    return result.append(name);
}

UObject *ZYLService::get(const UnicodeString &descriptor, UErrorCode &status) const {
    return get(descriptor, nullptr, status);
}

// The key is made for this one call because the fallback walk changes it. If createKey fails,
// status carries the error and the result is nullptr.
UObject *ZYLService::get(const UnicodeString &descriptor, UnicodeString *actualReturn,
                         UErrorCode &status) const {
    UObject *result = nullptr;
    ZYLServiceKey *key = createKey(&descriptor, status);
    if (key != nullptr) {
        result = getKey(*key, actualReturn, status);
        delete key;
    }
    return result;
}

UObject *ZYLService::getKey(ZYLServiceKey &key, UErrorCode &status) const {
    return getKey(key, nullptr, status);
}

UObject *ZYLService::getKey(ZYLServiceKey &key, UnicodeString *actualReturn,
                            UErrorCode &status) const {
    return getKey(key, actualReturn, nullptr, status);
}

// Does the lookup for all get and getKey forms. When a factory passes itself in, the search covers
// just the factories behind it, which lets it build on what they would return. The key is left at
// the ID the walk stopped at, so a caller that needs the original ID must keep it.
UObject *ZYLService::getKey(ZYLServiceKey &key, UnicodeString *actualReturn,
                            const ZYLServiceFactory *factory, UErrorCode &status) const {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // (A calling factory shows there are factories; it also holds the mutex
    // that counting them takes.)
    if (factory == nullptr && isDefault()) {
        return handleDefault(key, actualReturn, status);
    }
    ZYLService *ncthis = const_cast<ZYLService *>(this);
    CacheEntry *result = nullptr;
    UObject *found = nullptr;
    {
        // A calling factory runs under the mutex already (it is not recursive).
        if (factory == nullptr) {
            // Held until the clone is made: without it another thread could clear the cache and
            // free the entry in use.
            umtx_lock(&ncthis->lock);
        }
        if (cacheIsStale()) {
            ncthis->clearServiceCache();
        }
        if (serviceCache == nullptr) {
            ncthis->serviceCache = new Hashtable(status);
            if (ncthis->serviceCache == nullptr && U_SUCCESS(status)) {
                status = U_MEMORY_ALLOCATION_ERROR;
            }
            if (U_FAILURE(status)) {
                delete ncthis->serviceCache;
                ncthis->serviceCache = nullptr;
            } else {
                // Set before anything is stored, so that clearing the table releases the
                // references to its entries.
                serviceCache->setValueDeleter(unrefEntry);
            }
        }
        int32_t startIndex = 0;
        int32_t limit = factories != nullptr ? factories->size() : 0;
        bool cacheResult = true;
        if (U_SUCCESS(status) && factory != nullptr) {
            // Stays -1 if the factory is not registered, which becomes an error below. A factory
            // at index 1 of 4 starts the search at 2, so it is not asked again by its own request.
            startIndex = -1;
            for (int32_t i = 0; i < limit; ++i) {
                if (factory == factories->elementAt(i)) {
                    startIndex = i + 1;
                    break;
                }
            }
            if (startIndex < 0) {
                status = U_ILLEGAL_ARGUMENT_ERROR;
            }
            // An object found behind the calling factory is not the answer for the full list, so
            // storing it under the descriptor would mislead later requests that start at index 0.
            cacheResult = false;
        }
        UVector misses(deleteString, nullptr, status);  // descriptors that fell back
        bool created = false;
        UnicodeString currentDescriptor;
        while (U_SUCCESS(status)) {
            // currentDescriptor appends, so the text of the previous pass has to go first.
            currentDescriptor.remove();
            key.currentDescriptor(currentDescriptor);
            if (currentDescriptor.isBogus()) {
                break;
            }
            result = static_cast<CacheEntry *>(serviceCache->get(currentDescriptor));
            if (result != nullptr) {
                break;
            }
            // The lowest index has the highest priority, and the first factory to return an object
            // ends the search for this descriptor.
            for (int32_t index = startIndex; index < limit && U_SUCCESS(status); ++index) {
                const ZYLServiceFactory *f =
                    static_cast<const ZYLServiceFactory *>(factories->elementAt(index));
                UObject *service = f->create(key, this, status);
                if (U_FAILURE(status)) {
                    delete service;
                    break;
                }
                if (service != nullptr) {
                    result = new CacheEntry(currentDescriptor, service);
                    if (result == nullptr || result->actualDescriptor.isBogus()) {
                        delete result;  // and the object with it
                        if (result == nullptr) {
                            delete service;
                        }
                        result = nullptr;
                        status = U_MEMORY_ALLOCATION_ERROR;
                    }
                    // Marks an entry that no cache holds yet and that this call must therefore
                    // store or delete; an entry found in the cache leaves it false.
                    created = result != nullptr;
                    break;
                }
            }
            if (result != nullptr || U_FAILURE(status)) {
                break;
            }
            // Remembered so that the object found later is stored under this descriptor as well,
            // and the next request for it hits the cache at once.
            if (!addStringCopy(misses, currentDescriptor, status)) {
                break;
            }
            if (!key.fallback()) {
                break;
            }
        }
        if (U_FAILURE(status)) {
            if (created) {
                delete result;
            }
            result = nullptr;
        }
        if (result != nullptr) {
            if (created && cacheResult) {
                // The entry's first reference is the cache's under its own
                // descriptor; every miss on the way adds one.
                serviceCache->put(result->actualDescriptor, result, status);
                // If "/a_b_c" and "/a_b" missed and "/a" was found, the entry is stored three
                // times and holds three references.
                for (int32_t i = 0; U_SUCCESS(status) && i < misses.size(); ++i) {
                    const UnicodeString *miss =
                        static_cast<const UnicodeString *>(misses.elementAt(i));
                    serviceCache->put(*miss, result->ref(), status);
                }
                // The cache owns the entry from here on, so the delete at the end must not run for
                // it.
                created = false;
            }
            if (actualReturn != nullptr) {
                // The actual ID is the descriptor without its leading "/".
                if (result->actualDescriptor.indexOf(kSlash) == 0) {
                    actualReturn->remove();
                    actualReturn->append(result->actualDescriptor, 1,
                                         result->actualDescriptor.length() - 1);
                } else {
                    *actualReturn = result->actualDescriptor;
                }
                if (actualReturn->isBogus()) {
                    status = U_MEMORY_ALLOCATION_ERROR;
                }
            }
            if (U_SUCCESS(status)) {
                // The cached object is shared, so the caller gets its own copy, made while the
                // lock still protects the entry.
                found = cloneInstance(result->service);
                if (found == nullptr) {
                    status = U_MEMORY_ALLOCATION_ERROR;
                }
            }
            if (created) {
                delete result;  // found for a calling factory: not cached
            }
        }
        if (factory == nullptr) {
            umtx_unlock(&ncthis->lock);
        }
    }
    // Here result just tells whether something was found. It must not be dereferenced, as the
    // entry may be deleted already or be freed by another thread now that the lock is released.
    if (result != nullptr || U_FAILURE(status)) {
        return U_SUCCESS(status) ? found : nullptr;
    }
    return handleDefault(key, actualReturn, status);
}

// The answer when no factory has one. This version returns nullptr and leaves status alone, so
// "not found" is not an error.
UObject *ZYLService::handleDefault(const ZYLServiceKey &, UnicodeString *, UErrorCode &) const {
    return nullptr;
}

// Asked under the lock at the start of each lookup that gets past the default check. Returning
// true drops the service cache but not the ID and name caches.
UBool ZYLService::cacheIsStale() const {
    return false;
}

UVector &ZYLService::getVisibleIDs(UVector &result, UErrorCode &status) const {
    return getVisibleIDs(result, nullptr, status);
}

// Replaces the contents of result with copies that it owns, so they outlast the ID cache. A null
// matchID gives no key and therefore no filter. On failure the list comes back empty rather than
// partly filled.
UVector &ZYLService::getVisibleIDs(UVector &result, const UnicodeString *matchID,
                                   UErrorCode &status) const {
    result.removeAllElements();
    if (U_FAILURE(status)) {
        return result;
    }
    // Set after the old elements are removed, because those have to go through the deleter they
    // were stored with.
    result.setDeleter(deleteString);
    {
        ZYLService *ncthis = const_cast<ZYLService *>(this);
        Mutex mutex(&ncthis->lock);
        const Hashtable *map = getVisibleIDMap(status);
        if (map != nullptr) {
            ZYLServiceKey *fallbackKey = createKey(matchID, status);
            int32_t pos = -1;
            for (const UHashElement *e;
                 U_SUCCESS(status) && (e = map->nextElement(pos)) != nullptr;) {
                const UnicodeString *id = static_cast<const UnicodeString *>(e->key.pointer);
                if (fallbackKey != nullptr && !fallbackKey->isFallbackOf(*id)) {
                    continue;
                }
                addStringCopy(result, *id, status);
            }
            delete fallbackKey;
        }
    }
    if (U_FAILURE(status)) {
        result.removeAllElements();
    }
    return result;
}

// The caller must hold the lock, and may use the table just as long as it does: the next
// clearCaches deletes it. A table that could not be filled completely is dropped, so that the next
// call tries again.
const Hashtable *ZYLService::getVisibleIDMap(UErrorCode &status) const {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    ZYLService *ncthis = const_cast<ZYLService *>(this);
    if (idCache == nullptr) {
        ncthis->idCache = new Hashtable(status);
        if (idCache == nullptr) {
            status = U_MEMORY_ALLOCATION_ERROR;
        } else if (factories != nullptr) {
            // From the lowest priority up: the highest one's IDs win.
            for (int32_t pos = factories->size(); --pos >= 0 && U_SUCCESS(status);) {
                static_cast<const ZYLServiceFactory *>(factories->elementAt(pos))
                    ->updateVisibleIDs(*idCache, status);
            }
        }
        if (U_FAILURE(status)) {
            delete idCache;
            ncthis->idCache = nullptr;
        }
    }
    return idCache;
}

UnicodeString &ZYLService::getDisplayName(const UnicodeString &id, UnicodeString &result) const {
    return getDisplayName(id, result, Locale::getDefault());
}

// Has no status parameter, so errors and unknown IDs both come back as a bogus string. On the
// fallback path the factory found is still asked about the original id, not the one that matched.
UnicodeString &ZYLService::getDisplayName(const UnicodeString &id, UnicodeString &result,
                                          const Locale &locale) const {
    UErrorCode status = U_ZERO_ERROR;
    ZYLService *ncthis = const_cast<ZYLService *>(this);
    Mutex mutex(&ncthis->lock);
    const Hashtable *map = getVisibleIDMap(status);
    if (map != nullptr) {
        const ZYLServiceFactory *f = static_cast<const ZYLServiceFactory *>(map->get(id));
        if (f != nullptr) {
            f->getDisplayName(id, locale, result);
            return result;
        }
        // The first ID of the fallback walk that is visible.
        ZYLServiceKey *fallbackKey = createKey(&id, status);
        while (fallbackKey != nullptr && fallbackKey->fallback()) {
            UnicodeString us;
            fallbackKey->currentID(us);
            f = static_cast<const ZYLServiceFactory *>(map->get(us));
            if (f != nullptr) {
                f->getDisplayName(id, locale, result);
                delete fallbackKey;
                return result;
            }
        }
        delete fallbackKey;
    }
    result.setToBogus();
    return result;
}

UVector &ZYLService::getDisplayNames(UVector &result, UErrorCode &status) const {
    return getDisplayNames(result, Locale::getDefault(), nullptr, status);
}

UVector &ZYLService::getDisplayNames(UVector &result, const Locale &locale,
                                     UErrorCode &status) const {
    return getDisplayNames(result, locale, nullptr, status);
}

// Fills result with pairs of display name and ID that it owns. The cache holds the names of all
// visible IDs in one locale, and matchID filters it per call, so requests with different matchIDs
// share it while calls that alternate between locales rebuild it each time.
UVector &ZYLService::getDisplayNames(UVector &result, const Locale &locale,
                                     const UnicodeString *matchID, UErrorCode &status) const {
    result.removeAllElements();
    result.setDeleter(deleteStringPair);
    if (U_FAILURE(status)) {
        return result;
    }
    ZYLService *ncthis = const_cast<ZYLService *>(this);
    Mutex mutex(&ncthis->lock);
    if (dnCache != nullptr && dnCache->locale != locale) {
        delete dnCache;
        ncthis->dnCache = nullptr;
    }
    if (dnCache == nullptr) {
        const Hashtable *m = getVisibleIDMap(status);
        if (U_FAILURE(status)) {
            return result;
        }
        Hashtable *names = new Hashtable(status);
        if (names == nullptr && U_SUCCESS(status)) {
            status = U_MEMORY_ALLOCATION_ERROR;
        }
        if (U_SUCCESS(status)) {
            names->setValueDeleter(deleteString);
        }
        int32_t pos = -1;
        for (const UHashElement *e;
             U_SUCCESS(status) && m != nullptr && (e = m->nextElement(pos)) != nullptr;) {
            const UnicodeString *id = static_cast<const UnicodeString *>(e->key.pointer);
            const ZYLServiceFactory *f = static_cast<const ZYLServiceFactory *>(e->value.pointer);
            UnicodeString dname;
            f->getDisplayName(*id, locale, dname);
            // The table lists a factory under IDs it has declared visible, and SimpleFactory
            // returns a bogus name just for others, so a bogus name is taken as a failed copy and
            // ends the whole call.
            if (dname.isBogus()) {
                status = U_MEMORY_ALLOCATION_ERROR;
                break;
            }
            UnicodeString *idCopy = new UnicodeString(*id);
            if (idCopy == nullptr || idCopy->isBogus()) {
                delete idCopy;
                status = U_MEMORY_ALLOCATION_ERROR;
                break;
            }
            // The table is keyed by name: if two IDs share one, the later put replaces the earlier
            // ID, which the value deleter frees.
            names->put(dname, idCopy, status);  // equal display names collapse
        }
        if (U_SUCCESS(status)) {
            ncthis->dnCache = new DisplayNameCache(locale, names);
            if (dnCache == nullptr) {
                status = U_MEMORY_ALLOCATION_ERROR;
                delete names;
            }
        } else {
            delete names;
        }
        if (U_FAILURE(status)) {
            return result;
        }
    }
    ZYLServiceKey *matchKey = createKey(matchID, status);
    int32_t pos = -1;
    for (const UHashElement *e;
         U_SUCCESS(status) && (e = dnCache->cache->nextElement(pos)) != nullptr;) {
        const UnicodeString *id = static_cast<const UnicodeString *>(e->value.pointer);
        if (matchKey != nullptr && !matchKey->isFallbackOf(*id)) {
            continue;
        }
        StringPair *sp =
            StringPair::create(*static_cast<const UnicodeString *>(e->key.pointer), *id, status);
        if (sp != nullptr) {
            result.addElement(sp, status);
            if (U_FAILURE(status)) {
                delete sp;
            }
        }
    }
    delete matchKey;
    if (U_FAILURE(status)) {
        result.removeAllElements();
    }
    return result;
}

URegistryKey ZYLService::registerInstance(UObject *objToAdopt, const UnicodeString &id,
                                          UErrorCode &status) {
    return registerInstance(objToAdopt, id, true, status);
}

// Takes over objToAdopt whatever the outcome. Once a factory exists it owns the object, and
// registerFactory deletes both on failure; the delete at the end covers the paths on which no
// factory was made.
URegistryKey ZYLService::registerInstance(UObject *objToAdopt, const UnicodeString &id,
                                          UBool visible, UErrorCode &status) {
    ZYLServiceKey *key = createKey(&id, status);
    if (key != nullptr) {
        UnicodeString canonicalID;
        key->canonicalID(canonicalID);
        delete key;
        ZYLServiceFactory *f = createSimpleFactory(objToAdopt, canonicalID, visible, status);
        if (f != nullptr) {
            return registerFactory(f, status);
        }
    }
    delete objToAdopt;
    return nullptr;
}

// Adopts the instance just when it returns a factory. On nullptr the caller still owns it, and
// registerInstance relies on that to delete it once.
ZYLServiceFactory *ZYLService::createSimpleFactory(UObject *instanceToAdopt,
                                                   const UnicodeString &id, UBool visible,
                                                   UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (instanceToAdopt == nullptr || id.isBogus()) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    ZYLServiceFactory *f = new SimpleFactory(instanceToAdopt, id, visible);
    if (f == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
    return f;
}

// Adopts the factory even on failure. The returned key is the factory's address, valid for
// unregister until the factory is removed.
URegistryKey ZYLService::registerFactory(ZYLServiceFactory *factoryToAdopt, UErrorCode &status) {
    if (U_FAILURE(status) || factoryToAdopt == nullptr) {
        if (factoryToAdopt == nullptr && U_SUCCESS(status)) {
            status = U_ILLEGAL_ARGUMENT_ERROR;
        }
        delete factoryToAdopt;
        return nullptr;
    }
    {
        Mutex mutex(&lock);
        if (factories == nullptr) {
            factories = new UVector(deleteObject, nullptr, status);
            if (factories == nullptr && U_SUCCESS(status)) {
                status = U_MEMORY_ALLOCATION_ERROR;
            }
            if (U_FAILURE(status)) {
                delete factories;
                factories = nullptr;
            }
        }
        if (factories != nullptr) {
            // Index 0 puts the newest factory ahead of the others: after A and then B the list is
            // B, A, and B answers first for an ID that both serve.
            factories->insertElementAt(factoryToAdopt, 0, status);
        }
        if (U_SUCCESS(status)) {
            clearCaches();
        }
    }
    if (U_FAILURE(status)) {
        delete factoryToAdopt;  // the vector did not take it
        return nullptr;
    }
    // Runs after the lock is released, so that a listener can call back into the service, whose
    // methods take that lock.
    notifyChanged();
    return factoryToAdopt;
}

UBool ZYLService::unregister(URegistryKey rkey, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return false;
    }
    ZYLServiceFactory *factory = static_cast<ZYLServiceFactory *>(const_cast<void *>(rkey));
    UBool result = false;
    {
        Mutex mutex(&lock);
        // Compares addresses and does not look inside factory, so an unknown key is turned down
        // without being dereferenced. A match is deleted by the vector.
        if (factory != nullptr && factories != nullptr && factories->removeElement(factory)) {
            clearCaches();
            result = true;
        } else {
            status = U_ILLEGAL_ARGUMENT_ERROR;  // not ours: nothing deleted
        }
    }
    if (result) {
        notifyChanged();
    }
    return result;
}

// Deletes the registered factories, so keys handed out before must not be used again. Listeners
// stay registered and are told of the change.
void ZYLService::reset() {
    {
        Mutex mutex(&lock);
        reInitializeFactories();
        clearCaches();
    }
    notifyChanged();
}

void ZYLService::reInitializeFactories() {
    if (factories != nullptr) {
        factories->removeAllElements();
    }
}

// Takes the lock through countFactories, so it must not be called with the lock held.
UBool ZYLService::isDefault() const {
    return countFactories() == 0;
}

// A null id gives nullptr without an error, which the list methods read as "no filter"; they tell
// it from a failed allocation by status.
ZYLServiceKey *ZYLService::createKey(const UnicodeString *id, UErrorCode &status) const {
    if (U_FAILURE(status) || id == nullptr) {
        return nullptr;
    }
    ZYLServiceKey *key = new ZYLServiceKey(*id);
    if (key == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
    return key;
}

// Must run under the lock whenever the factory list changes: the ID cache points to factories that
// may be gone, and the other two hold results derived from the old list.
void ZYLService::clearCaches() {
    // Lets a caller of getTimestamp detect a change by comparing two values.
    ++timestamp;
    delete dnCache;
    dnCache = nullptr;
    delete idCache;
    idCache = nullptr;
    delete serviceCache;
    serviceCache = nullptr;
}

// Drops the found objects alone; the timestamp and the ID and name caches stay, since the factory
// list has not changed.
void ZYLService::clearServiceCache() {
    delete serviceCache;
    serviceCache = nullptr;
}

UBool ZYLService::acceptsListener(const EventListener &l) const {
    return dynamic_cast<const ServiceListener *>(&l) != nullptr;
}

// The static cast is valid because acceptsListener has let just ServiceListener objects into the
// list.
void ZYLService::notifyListener(EventListener &l) const {
    static_cast<ServiceListener &>(l).serviceChanged(*this);
}

int32_t ZYLService::getTimestamp() const {
    Mutex mutex(&const_cast<ZYLService *>(this)->lock);
    return timestamp;
}

int32_t ZYLService::countFactories() const {
    Mutex mutex(&const_cast<ZYLService *>(this)->lock);
    // The vector remains after its last factory is removed, so both a null pointer and an empty
    // vector count as 0.
    return factories == nullptr ? 0 : factories->size();
}

U_NAMESPACE_END
