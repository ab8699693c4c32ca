// ZYLLocaleService: the registry keyed by locale ID, with its keys (falling
// back through the parents of an ID, the default locale and root), the
// factories for locale IDs and the enumeration of the visible locales.
#include "foundation/hash.h"
#include "foundation/mutex.h"
#include "foundation/vector.h"
#include "service/string_vector.h"
#include "zyl/locale_utility.h"
#include "zyl/resource_bundle_class.h"
#include "zyl/service.h"

// Resolves locale requests against registered factories. A lookup wraps the locale name in a key
// that starts at the canonical ID and can be stepped to ever more general ones; a factory compares
// the key's current ID with the IDs it supports and, on a match, clones a stored object or builds
// a new one. The service keeps a copy of the default locale's name under its own lock, to seed
// each key's fallback, and raises an atomic flag when that copy changes so that cached results can
// be dropped. Enumerations hold a snapshot of the visible IDs, checked against the service's
// timestamp.
U_NAMESPACE_BEGIN

namespace {

const UChar kUnderscore = 0x5f;

// The visible IDs of a service as they were when it was made (or reset);
// stale once the service's registrations change.
class ServiceEnumeration : public StringEnumeration {
public:
    // The constructor can report failure through the status alone, so a half-filled object is
    // deleted here. The status is local: the caller sees a null result but not the reason for it.
    static ServiceEnumeration *create(const ZYLLocaleService *service) {
        UErrorCode status = U_ZERO_ERROR;
        ServiceEnumeration *result = new ServiceEnumeration(service, status);
        if (result != nullptr && U_FAILURE(status)) {
            delete result;
            result = nullptr;
        }
        return result;
    }
    // The address of the static variable serves as the class ID: it is unique to this class for
    // the life of the process, and the value stored there is irrelevant.
    static UClassID getStaticClassID() {
        static char classID = 0;
        return &classID;
    }
    virtual UClassID getDynamicClassID() const override { return getStaticClassID(); }

    virtual StringEnumeration *clone() const override {
        UErrorCode status = U_ZERO_ERROR;
        ServiceEnumeration *copy = new ServiceEnumeration(*this, status);
        if (copy != nullptr && U_FAILURE(status)) {
            delete copy;
            copy = nullptr;
        }
        return copy;
    }
    // Gives the size of the whole snapshot, not what is left after earlier snext() calls. Once the
    // service has changed, the answer is 0 and the status is set.
    virtual int32_t count(UErrorCode &status) const override {
        return upToDate(status) ? _ids.size() : 0;
    }
    // The returned string still belongs to _ids, so the caller must not delete it. A null result
    // means either the end or an error, and the status tells them apart.
    virtual const UnicodeString *snext(UErrorCode &status) override {
        if (upToDate(status) && _pos < _ids.size()) {
            return static_cast<const UnicodeString *>(_ids.elementAt(_pos++));
        }
        return nullptr;
    }
    virtual void reset(UErrorCode &status) override {
        // An enumeration that went stale leaves this error in the caller's status. Clearing it
        // lets the same status variable be passed straight to reset(); other failures are kept and
        // make the call do nothing.
        if (status == U_ENUM_OUT_OF_SYNC_ERROR) {
            status = U_ZERO_ERROR;
        }
        if (U_SUCCESS(status)) {
            // The timestamp is read before the IDs. A registration arriving between the two then
            // makes the list look stale, whereas the reverse order could mark an old list as
            // current.
            _timestamp = _service->getTimestamp();
            _pos = 0;
            _service->getVisibleIDs(_ids, status);
        }
    }

private:
    // Members are initialised in declaration order, so the timestamp is taken before the body
    // collects the IDs, for the same reason as in reset(). The vector gets deleteString as its
    // deleter and so owns its strings.
    ServiceEnumeration(const ZYLLocaleService *service, UErrorCode &status)
        : _service(service), _timestamp(service->getTimestamp()),
          _ids(deleteString, nullptr, status), _pos(0) {
        _service->getVisibleIDs(_ids, status);
    }
    // Copies each string, because both vectors delete their elements and sharing pointers would
    // free them twice. The timestamp and position come from the original, not from the service: a
    // clone of a stale enumeration is stale too, and a clone of a half-read one goes on from the
    // same place.
    ServiceEnumeration(const ServiceEnumeration &other, UErrorCode &status)
        : StringEnumeration(), _service(other._service), _timestamp(other._timestamp),
          _ids(deleteString, nullptr, status), _pos(0) {
        for (int32_t i = 0; i < other._ids.size(); ++i) {
            if (!addStringCopy(_ids, *static_cast<const UnicodeString *>(other._ids.elementAt(i)),
                               status)) {
                break;
            }
        }
        _pos = other._pos;
    }
    // Besides answering, this sets the out-of-sync error on a mismatch. An earlier failure in the
    // status is left as it was.
    UBool upToDate(UErrorCode &status) const {
        if (U_FAILURE(status)) {
            return false;
        }
        if (_timestamp == _service->getTimestamp()) {
            return true;
        }
        status = U_ENUM_OUT_OF_SYNC_ERROR;
        return false;
    }

    // Not owned: the service has to outlive its enumerations, since each count(), snext() or
    // reset() may ask it for its timestamp.
    const ZYLLocaleService *_service;
    int32_t _timestamp;
    UVector _ids;
    int32_t _pos;
};

}  // namespace

// ---- LocaleKey ----

LocaleKey *LocaleKey::createWithCanonicalFallback(const UnicodeString *primaryID,
                                                  const UnicodeString *canonicalFallbackID,
                                                  UErrorCode &status) {
    return createWithCanonicalFallback(primaryID, canonicalFallbackID, KIND_ANY, status);
}

LocaleKey *LocaleKey::createWithCanonicalFallback(const UnicodeString *primaryID,
                                                  const UnicodeString *canonicalFallbackID,
                                                  int32_t kind, UErrorCode &status) {
    // A null primary ID gives a null key without setting an error, so callers must test the
    // pointer and not just the status.
    if (primaryID == nullptr || U_FAILURE(status)) {
        return nullptr;
    }
    UnicodeString canonicalPrimaryID;
    LocaleUtility::canonicalLocaleString(primaryID, canonicalPrimaryID);
    LocaleKey *key = new LocaleKey(*primaryID, canonicalPrimaryID, canonicalFallbackID, kind);
    if (key == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
    return key;
}

// The base class keeps the ID as the caller spelled it, while _primaryID holds the canonical form.
// The fallback chain and all comparisons in this class work on the canonical one.
LocaleKey::LocaleKey(const UnicodeString &primaryID, const UnicodeString &canonicalPrimaryID,
                     const UnicodeString *canonicalFallbackID, int32_t kind)
    : ZYLServiceKey(primaryID), _primaryID(canonicalPrimaryID), _fallbackID(), _currentID(),
      _kind(kind) {
    // A fallback only where it adds a step: an empty primary ID is root
    // already, and one equal to the fallback would be asked twice.
    if (canonicalFallbackID == nullptr || _primaryID.length() == 0 ||
        *canonicalFallbackID == _primaryID) {
        _fallbackID.setToBogus();
    } else {
        _fallbackID = *canonicalFallbackID;
    }
    _currentID = _primaryID;
}

LocaleKey::~LocaleKey() {}

// Appends the kind in decimal, or nothing for KIND_ANY. Digits come out lowest first and are then
// written backwards: -12 fills the buffer with '2', '1', '-' and appends "-12".
UnicodeString &LocaleKey::prefix(UnicodeString &result) const {
    if (_kind != KIND_ANY) {
        UChar buffer[64];
        int32_t length = 0;
        // Widened to 64 bits before negating, because the lowest int32_t value has no positive
        // counterpart in 32 bits.
        uint32_t value = _kind < 0 ? (uint32_t)(-(int64_t)_kind) : (uint32_t)_kind;
        do {
            buffer[length++] = (UChar)(0x30 + value % 10);
            value /= 10;
        } while (value != 0);
        if (_kind < 0) {
            buffer[length++] = 0x2d;
        }
        while (length > 0) {
            result.append(buffer[--length]);
        }
    }
    return result;
}

int32_t LocaleKey::kind() const {
    return _kind;
}

UnicodeString &LocaleKey::canonicalID(UnicodeString &result) const {
    return result.append(_primaryID);
}

UnicodeString &LocaleKey::currentID(UnicodeString &result) const {
    if (!_currentID.isBogus()) {
        result.append(_currentID);
    }
    return result;
}

// Builds "kind/locale", for example "2/de_CH" for kind 2 and "/de_CH" for KIND_ANY, whose prefix
// is empty. Once the fallbacks are used up the result is made bogus, not left unchanged as in
// currentID().
UnicodeString &LocaleKey::currentDescriptor(UnicodeString &result) const {
    if (!_currentID.isBogus()) {
        prefix(result).append((UChar)0x2f).append(_currentID);
    } else {
        result.setToBogus();
    }
    return result;
}

Locale &LocaleKey::canonicalLocale(Locale &result) const {
    return LocaleUtility::initLocaleFromName(_primaryID, result);
}

Locale &LocaleKey::currentLocale(Locale &result) const {
    return LocaleUtility::initLocaleFromName(_currentID, result);
}

// de_CH -> de -> (the fallback, en_US) -> en -> "" (root) -> end.
UBool LocaleKey::fallback() {
    // Each call takes one step and returns true while there is a new ID to try. The end is marked
    // by a bogus _currentID, distinct from the empty string, which is root and still a valid step;
    // further calls keep returning false.
    if (!_currentID.isBogus()) {
        int32_t x = _currentID.lastIndexOf(kUnderscore);
        if (x != -1) {
            // Cuts from the last underscore to the end, so an empty field takes a step of its own:
            // "de__X" becomes "de_" and then "de".
            _currentID.remove(x);
            return true;
        }
        if (!_fallbackID.isBogus()) {
            _currentID = _fallbackID;
            // The fallback is used up here. Without this, its own chain would end by loading it
            // again and the loop would not terminate.
            _fallbackID.setToBogus();
            return true;
        }
        if (_currentID.length() > 0) {
            _currentID.remove();
            return true;
        }
        _currentID.setToBogus();
    }
    return false;
}

UBool LocaleKey::isFallbackOf(const UnicodeString &id) const {
    // parseSuffix() edits its argument in place, so it works on a copy. The test uses _primaryID,
    // so its answer does not change as fallback() moves the key along.
    UnicodeString temp(id);
    parseSuffix(temp);
    return LocaleUtility::isFallbackOf(_primaryID, temp);
}

ZYL_DEFINE_CLASS_ID(LocaleKey)

// ---- factories for locale IDs ----

LocaleKeyFactory::LocaleKeyFactory(int32_t coverage) : _name(), _coverage(coverage) {}

LocaleKeyFactory::LocaleKeyFactory(int32_t coverage, const UnicodeString &name)
    : _name(name), _coverage(coverage) {}

LocaleKeyFactory::~LocaleKeyFactory() {}

// Matches the key's current ID, not its primary one, and hands the current locale to
// handleCreate(). A subclass has to override getSupportedIDs() or handlesKey() as well as
// handleCreate(): the defaults below return null, so nothing would be created.
UObject *LocaleKeyFactory::create(const ZYLServiceKey &key, const ZYLService *service,
                                  UErrorCode &status) const {
    if (handlesKey(key, status)) {
        const LocaleKey &lkey = static_cast<const LocaleKey &>(key);
        Locale loc;
        lkey.currentLocale(loc);
        return handleCreate(loc, lkey.kind(), service, status);
    }
    return nullptr;
}

UBool LocaleKeyFactory::handlesKey(const ZYLServiceKey &key, UErrorCode &status) const {
    const Hashtable *supported = getSupportedIDs(status);
    if (supported != nullptr) {
        UnicodeString id;
        key.currentID(id);
        return supported->get(id) != nullptr;
    }
    return false;
}

void LocaleKeyFactory::updateVisibleIDs(Hashtable &result, UErrorCode &status) const {
    const Hashtable *supported = getSupportedIDs(status);
    if (supported == nullptr) {
        return;
    }
    // Bit 0 of the coverage means hidden. A hidden factory takes its IDs out of the result even if
    // another factory put them there, so the outcome depends on the order in which factories are
    // applied.
    UBool visible = (_coverage & 0x1) == 0;
    int32_t pos = -1;
    for (const UHashElement *e;
         U_SUCCESS(status) && (e = supported->nextElement(pos)) != nullptr;) {
        const UnicodeString &id = *static_cast<const UnicodeString *>(e->key.pointer);
        if (!visible) {
            result.remove(id);
        } else {
            // The table maps each ID to the factory that serves it, and a later put() for the same
            // ID replaces the earlier one.
            result.put(id, const_cast<LocaleKeyFactory *>(this), status);
        }
    }
}

UnicodeString &LocaleKeyFactory::getDisplayName(const UnicodeString &id, const Locale &locale,
                                                UnicodeString &result) const {
    if ((_coverage & 0x1) == 0) {
        Locale loc;
        LocaleUtility::initLocaleFromName(id, loc);
        return loc.getDisplayName(locale, result);
    }
    result.setToBogus();
    return result;
}

UObject *LocaleKeyFactory::handleCreate(const Locale &, int32_t, const ZYLService *,
                                        UErrorCode &) const {
    return nullptr;
}

const Hashtable *LocaleKeyFactory::getSupportedIDs(UErrorCode &) const {
    return nullptr;
}

ZYL_DEFINE_CLASS_ID(LocaleKeyFactory)

SimpleLocaleKeyFactory::SimpleLocaleKeyFactory(UObject *objToAdopt, const UnicodeString &locale,
                                               int32_t kind, int32_t coverage)
    : LocaleKeyFactory(coverage), _obj(objToAdopt), _id(locale), _kind(kind) {}

SimpleLocaleKeyFactory::SimpleLocaleKeyFactory(UObject *objToAdopt, const Locale &locale,
                                               int32_t kind, int32_t coverage)
    : LocaleKeyFactory(coverage), _obj(objToAdopt), _id(locale.getName(), -1, US_INV), _kind(kind) {
}

// The factory owns the registered object. Callers of create() get clones from the service, so what
// they hold does not depend on the factory's lifetime.
SimpleLocaleKeyFactory::~SimpleLocaleKeyFactory() {
    delete _obj;
}

UObject *SimpleLocaleKeyFactory::create(const ZYLServiceKey &key, const ZYLService *service,
                                        UErrorCode &status) const {
    if (U_SUCCESS(status)) {
        const LocaleKey &lkey = static_cast<const LocaleKey &>(key);
        // The test is one-sided: a factory of KIND_ANY answers requests of every kind, but one
        // registered for kind 2 does not answer a KIND_ANY request.
        if (_kind == LocaleKey::KIND_ANY || _kind == lkey.kind()) {
            UnicodeString keyID;
            lkey.currentID(keyID);
            // An exact comparison with the ID as it was registered. Reaching a more general locale
            // is the key's job, through fallback().
            if (_id == keyID) {
                return service->cloneInstance(_obj);
            }
        }
    }
    return nullptr;
}

void SimpleLocaleKeyFactory::updateVisibleIDs(Hashtable &result, UErrorCode &status) const {
    if ((_coverage & 0x1) == 0) {
        result.put(_id, const_cast<SimpleLocaleKeyFactory *>(this), status);
    } else {
        result.remove(_id);
    }
}

ZYL_DEFINE_CLASS_ID(SimpleLocaleKeyFactory)

ZYLResourceBundleFactory::ZYLResourceBundleFactory() : LocaleKeyFactory(VISIBLE), _bundleName() {}

ZYLResourceBundleFactory::ZYLResourceBundleFactory(const UnicodeString &bundleName)
    : LocaleKeyFactory(VISIBLE), _bundleName(bundleName) {}

ZYLResourceBundleFactory::~ZYLResourceBundleFactory() {}

const Hashtable *ZYLResourceBundleFactory::getSupportedIDs(UErrorCode &status) const {
    if (U_SUCCESS(status)) {
        return LocaleUtility::getAvailableLocaleNames(_bundleName);
    }
    return nullptr;
}

UObject *ZYLResourceBundleFactory::handleCreate(const Locale &loc, int32_t, const ZYLService *,
                                                UErrorCode &status) const {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    char pkg[20];
    int32_t length = _bundleName.length();
    // The buffer needs room for the terminating zero, so names of up to 19 characters fit. A
    // longer one yields null with the status unchanged, which reads as "not found" and not as an
    // error.
    if (length >= (int32_t)sizeof(pkg)) {
        return nullptr;
    }
    _bundleName.extract(0, length, pkg, (int32_t)sizeof(pkg), US_INV);
    pkg[length] = 0;
    ResourceBundle *bundle = new ResourceBundle(pkg[0] == 0 ? nullptr : pkg, loc, status);
    if (bundle == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    } else if (U_FAILURE(status)) {
        delete bundle;
        bundle = nullptr;
    }
    return bundle;
}

ZYL_DEFINE_CLASS_ID(ZYLResourceBundleFactory)

// ---- ZYLLocaleService ----

ZYLLocaleService::ZYLLocaleService() : llock(nullptr), fallbackLocale(""), fallbackChanged(0) {
    fallbackLocaleName.setToBogus();  // not yet taken from the default locale
}

ZYLLocaleService::ZYLLocaleService(const UnicodeString &name)
    : ZYLService(name), llock(nullptr), fallbackLocale(""), fallbackChanged(0) {
    fallbackLocaleName.setToBogus();
}

ZYLLocaleService::~ZYLLocaleService() {
    umtx_destroy(&llock);
}

UObject *ZYLLocaleService::get(const Locale &locale, UErrorCode &status) const {
    return get(locale, LocaleKey::KIND_ANY, nullptr, status);
}

UObject *ZYLLocaleService::get(const Locale &locale, int32_t kind, UErrorCode &status) const {
    return get(locale, kind, nullptr, status);
}

UObject *ZYLLocaleService::get(const Locale &locale, Locale *actualReturn,
                               UErrorCode &status) const {
    return get(locale, LocaleKey::KIND_ANY, actualReturn, status);
}

// The other get() overloads end here. The key is owned by this method and deleted whether or not
// the lookup succeeds; *actualReturn is written only when an object was found.
UObject *ZYLLocaleService::get(const Locale &locale, int32_t kind, Locale *actualReturn,
                               UErrorCode &status) const {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    UnicodeString locName(locale.getName(), -1, US_INV);
    if (locName.isBogus()) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    UObject *result = nullptr;
    ZYLServiceKey *key = createKey(&locName, kind, status);
    if (key != nullptr) {
        if (actualReturn == nullptr) {
            result = getKey(*key, status);
        } else {
            UnicodeString temp;
            result = getKey(*key, &temp, status);
            if (result != nullptr) {
                // The descriptor is "kind/locale": the locale is its suffix.
                ZYLServiceKey::parseSuffix(temp);
                LocaleUtility::initLocaleFromName(temp, *actualReturn);
            }
        }
        delete key;
    }
    return result;
}

URegistryKey ZYLLocaleService::registerInstance(UObject *objToAdopt, const Locale &locale,
                                                UErrorCode &status) {
    return registerInstance(objToAdopt, locale, LocaleKey::KIND_ANY, LocaleKeyFactory::VISIBLE,
                            status);
}

URegistryKey ZYLLocaleService::registerInstance(UObject *objToAdopt, const Locale &locale,
                                                int32_t kind, UErrorCode &status) {
    return registerInstance(objToAdopt, locale, kind, LocaleKeyFactory::VISIBLE, status);
}

// Takes ownership of the object in all cases: on a bad argument or an earlier failure it is
// deleted here, so the caller must not touch it afterwards. A null object sets an illegal-argument
// error unless the status already holds a failure.
URegistryKey ZYLLocaleService::registerInstance(UObject *objToAdopt, const Locale &locale,
                                                int32_t kind, int32_t coverage,
                                                UErrorCode &status) {
    if (U_FAILURE(status) || objToAdopt == nullptr) {
        if (U_SUCCESS(status)) {
            status = U_ILLEGAL_ARGUMENT_ERROR;
        }
        delete objToAdopt;
        return nullptr;
    }
    ZYLServiceFactory *factory = new SimpleLocaleKeyFactory(objToAdopt, locale, kind, coverage);
    if (factory == nullptr) {
        delete objToAdopt;
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    // From here on the object belongs to the factory, whose destructor deletes it.
    return registerFactory(factory, status);
}

// Registers under the string exactly as given, for KIND_ANY. Ownership follows the same rule as
// above, and a bogus ID is rejected like a null object.
URegistryKey ZYLLocaleService::registerInstance(UObject *objToAdopt, const UnicodeString &locale,
                                                UBool visible, UErrorCode &status) {
    if (U_FAILURE(status) || objToAdopt == nullptr || locale.isBogus()) {
        if (U_SUCCESS(status)) {
            status = U_ILLEGAL_ARGUMENT_ERROR;
        }
        delete objToAdopt;
        return nullptr;
    }
    ZYLServiceFactory *factory = new SimpleLocaleKeyFactory(objToAdopt, locale, LocaleKey::KIND_ANY,
                                                            visible ? LocaleKeyFactory::VISIBLE
                                                                    : LocaleKeyFactory::INVISIBLE);
    if (factory == nullptr) {
        delete objToAdopt;
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    return registerFactory(factory, status);
}

StringEnumeration *ZYLLocaleService::getAvailableLocales() const {
    return ServiceEnumeration::create(this);
}

ZYLServiceKey *ZYLLocaleService::createKey(const UnicodeString *id, UErrorCode &status) const {
    return createKey(id, LocaleKey::KIND_ANY, status);
}

ZYLServiceKey *ZYLLocaleService::createKey(const UnicodeString *id, int32_t kind,
                                           UErrorCode &status) const {
    if (U_FAILURE(status) || id == nullptr) {
        return nullptr;
    }
    // Called before the block below takes llock, since it locks the same mutex itself. The
    // reference it returns is ignored: it refers to the member, which may be rewritten once the
    // lock is released.
    validateFallbackLocale();
    UnicodeString fallback;
    {
        Mutex mutex(&const_cast<ZYLLocaleService *>(this)->llock);
        fallback = fallbackLocaleName;  // copied under the lock: another thread may change it
    }
    return LocaleKey::createWithCanonicalFallback(id, &fallback, kind, status);
}

const UnicodeString &ZYLLocaleService::validateFallbackLocale() const {
    const Locale &loc = Locale::getDefault();
    ZYLLocaleService *ncThis = const_cast<ZYLLocaleService *>(this);
    Mutex mutex(&ncThis->llock);
    // fallbackLocale starts out as "", so a root default locale would compare equal on first use.
    // The bogus name forces that first load.
    if (fallbackLocaleName.isBogus() || loc != fallbackLocale) {
        ncThis->fallbackLocale = loc;
        LocaleUtility::initNameFromLocale(loc, ncThis->fallbackLocaleName.remove());
        // The cached objects were found with the old fallback: the next
        // lookup drops them (under the service mutex, which may be held here).
        __atomic_store_n(&ncThis->fallbackChanged, 1, __ATOMIC_RELEASE);
    }
    return fallbackLocaleName;
}

// Reads and clears the flag in one atomic step, so a change is reported to a single caller, which
// has to act on it: the next call returns false. A change made after the exchange sets the flag
// again and is not lost.
UBool ZYLLocaleService::cacheIsStale() const {
    ZYLLocaleService *ncThis = const_cast<ZYLLocaleService *>(this);
    return __atomic_exchange_n(&ncThis->fallbackChanged, 0, __ATOMIC_ACQ_REL) != 0;
}

U_NAMESPACE_END
