/*
 * zyl: the service registry, where a subsystem offers objects by ID (break
 * iterators by locale, say) and applications register objects or factories
 * of their own that take precedence over the built-in ones.
 *
 * A ZYLService holds factories, the most recently registered first. A
 * request is a key (ZYLServiceKey); the service asks each factory in turn
 * for an object for the key's current ID, and when none has one the key
 * falls back to a more general ID and the factories are asked again. The
 * object found is cached under every ID of the walk that led to it, and the
 * caller gets a copy (cloneInstance), never the cached object. Every change
 * of the registrations clears the caches, increments the service's
 * timestamp and notifies its listeners.
 *
 * ZYLLocaleService keys by locale ID: "de_CH" falls back to "de", then to
 * the default locale and its parents, then to root (""); a kind (an
 * integer: the break iterator kinds, for one) further qualifies a request.
 *
 * Registry keys, returned by the registrations and given to unregister, are
 * opaque handles. The service owns what is registered with it.
 */
#ifndef ZYL_SERVICE_H
#define ZYL_SERVICE_H

#include "zyl/platform.h"
#include "zyl/status.h"

/* A registration: what registerInstance and registerFactory return. */
typedef const void *URegistryKey;

#ifdef __cplusplus

#include "zyl/locale.h"
#include "zyl/mutex.h"
#include "zyl/object.h"
#include "zyl/string_enumeration.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

class Hashtable;
class UVector;
class ZYLService;

/* ---- listeners ---- */

class U_COMMON_API EventListener : public UObject {
public:
    virtual ~EventListener();
    ZYL_DECLARE_CLASS_ID;
};

/* What a service notifies of its changes (a class derived from this one). */
class U_COMMON_API ServiceListener : public EventListener {
public:
    virtual ~ServiceListener();
    virtual void serviceChanged(const ZYLService &service) const = 0;
};

/* A list of listeners (not owned) and the mutex that guards it. */
class U_COMMON_API ZYLNotifier : public UMemory {
public:
    ZYLNotifier();
    virtual ~ZYLNotifier();
    /* Null: U_ILLEGAL_ARGUMENT_ERROR. A listener the notifier does not accept
     * is ignored, one already there is not added twice. */
    virtual void addListener(const EventListener *l, UErrorCode &status);
    virtual void removeListener(const EventListener *l, UErrorCode &status);
    /* Calls notifyListener for every listener, under the notifier's mutex. */
    virtual void notifyChanged();

protected:
    virtual UBool acceptsListener(const EventListener &l) const = 0;
    virtual void notifyListener(EventListener &l) const = 0;

private:
    UMTX notifyLock;
    UVector *listeners;
};

/* ---- keys ---- */

/* A request for the object of an ID. */
class U_COMMON_API ZYLServiceKey : public UObject {
public:
    explicit ZYLServiceKey(const UnicodeString &id);
    virtual ~ZYLServiceKey();
    virtual const UnicodeString &getID() const;
    /* Each appends to result: the canonical form of the ID (the ID itself
     * here), the ID of the current step of the walk, "prefix/currentID", and
     * the prefix (nothing here). */
    virtual UnicodeString &canonicalID(UnicodeString &result) const;
    virtual UnicodeString &currentID(UnicodeString &result) const;
    virtual UnicodeString &currentDescriptor(UnicodeString &result) const;
    virtual UnicodeString &prefix(UnicodeString &result) const;
    /* Moves to the next, more general ID; false when there is none (always here). */
    virtual UBool fallback();
    /* Whether the walk from id would reach this key's ID (equality here). */
    virtual UBool isFallbackOf(const UnicodeString &id) const;
    /* The text before the first '/' (empty without one); everything after it
     * (unchanged without one). */
    static UnicodeString &parsePrefix(UnicodeString &result);
    static UnicodeString &parseSuffix(UnicodeString &result);

    ZYL_DECLARE_CLASS_ID;

private:
    const UnicodeString _id;
};

/* A request by locale ID and kind; falls back through the parents of the
 * ID, then the fallback locale ID and its parents, then root (""). */
class U_COMMON_API LocaleKey : public ZYLServiceKey {
public:
    enum { KIND_ANY = -1 };
    /* The key of primaryID (null: none, null returned) with the canonical
     * fallback ID (may be null). */
    static LocaleKey *U_EXPORT2
    createWithCanonicalFallback(const UnicodeString *primaryID,
                                const UnicodeString *canonicalFallbackID, UErrorCode &status);
    static LocaleKey *U_EXPORT2 createWithCanonicalFallback(
        const UnicodeString *primaryID, const UnicodeString *canonicalFallbackID, int32_t kind,
        UErrorCode &status);
    LocaleKey(const UnicodeString &primaryID, const UnicodeString &canonicalPrimaryID,
              const UnicodeString *canonicalFallbackID, int32_t kind);
    virtual ~LocaleKey();

    /* The kind in decimal, nothing for KIND_ANY. */
    virtual UnicodeString &prefix(UnicodeString &result) const override;
    virtual int32_t kind() const;
    virtual UnicodeString &canonicalID(UnicodeString &result) const override;
    virtual UnicodeString &currentID(UnicodeString &result) const override;
    /* Bogus once the walk has ended. */
    virtual UnicodeString &currentDescriptor(UnicodeString &result) const override;
    virtual Locale &canonicalLocale(Locale &result) const;
    virtual Locale &currentLocale(Locale &result) const;
    virtual UBool fallback() override;
    /* Whether id (its prefix removed) is the primary ID or one of its children. */
    virtual UBool isFallbackOf(const UnicodeString &id) const override;

    ZYL_DECLARE_CLASS_ID;

private:
    UnicodeString _primaryID;
    UnicodeString _fallbackID;
    UnicodeString _currentID;
    int32_t _kind;
};

/* ---- factories ---- */

class U_COMMON_API ZYLServiceFactory : public UObject {
public:
    virtual ~ZYLServiceFactory();
    /* A new object for the key's current ID, or null when this factory has none. */
    virtual UObject *create(const ZYLServiceKey &key, const ZYLService *service,
                            UErrorCode &status) const = 0;
    /* Puts the IDs this factory makes visible into result (ID -> factory),
     * or removes those it hides. */
    virtual void updateVisibleIDs(Hashtable &result, UErrorCode &status) const = 0;
    /* The display name of id in locale; bogus when the ID is not visible. */
    virtual UnicodeString &getDisplayName(const UnicodeString &id, const Locale &locale,
                                          UnicodeString &result) const = 0;
};

/* One object (owned) under one ID. */
class U_COMMON_API SimpleFactory : public ZYLServiceFactory {
public:
    SimpleFactory(UObject *instanceToAdopt, const UnicodeString &id, UBool visible = TRUE);
    virtual ~SimpleFactory();
    virtual UObject *create(const ZYLServiceKey &key, const ZYLService *service,
                            UErrorCode &status) const override;
    virtual void updateVisibleIDs(Hashtable &result, UErrorCode &status) const override;
    /* The ID itself when visible. */
    virtual UnicodeString &getDisplayName(const UnicodeString &id, const Locale &locale,
                                          UnicodeString &result) const override;

    ZYL_DECLARE_CLASS_ID;

protected:
    UObject *_instance;
    const UnicodeString _id;
    const UBool _visible;
};

/* A factory for the locale IDs of a table (getSupportedIDs), visible or not. */
class U_COMMON_API LocaleKeyFactory : public ZYLServiceFactory {
public:
    enum { VISIBLE = 0, INVISIBLE = 1 };
    virtual ~LocaleKeyFactory();
    /* handleCreate when the key's current ID is supported. */
    virtual UObject *create(const ZYLServiceKey &key, const ZYLService *service,
                            UErrorCode &status) const override;
    virtual void updateVisibleIDs(Hashtable &result, UErrorCode &status) const override;
    /* The locale's display name (Locale::getDisplayName); bogus when invisible. */
    virtual UnicodeString &getDisplayName(const UnicodeString &id, const Locale &locale,
                                          UnicodeString &result) const override;

    ZYL_DECLARE_CLASS_ID;

protected:
    explicit LocaleKeyFactory(int32_t coverage);
    LocaleKeyFactory(int32_t coverage, const UnicodeString &name);
    virtual UBool handlesKey(const ZYLServiceKey &key, UErrorCode &status) const;
    /* Null in this class. */
    virtual UObject *handleCreate(const Locale &loc, int32_t kind, const ZYLService *service,
                                  UErrorCode &status) const;
    /* The supported IDs as table keys; null in this class. */
    virtual const Hashtable *getSupportedIDs(UErrorCode &status) const;

    const UnicodeString _name;
    const int32_t _coverage;
};

/* One object (owned) for one locale ID and kind (KIND_ANY: every kind). */
class U_COMMON_API SimpleLocaleKeyFactory : public LocaleKeyFactory {
public:
    SimpleLocaleKeyFactory(UObject *objToAdopt, const UnicodeString &locale, int32_t kind,
                           int32_t coverage);
    SimpleLocaleKeyFactory(UObject *objToAdopt, const Locale &locale, int32_t kind,
                           int32_t coverage);
    virtual ~SimpleLocaleKeyFactory();
    /* A clone of the object when the kind and the current ID match. */
    virtual UObject *create(const ZYLServiceKey &key, const ZYLService *service,
                            UErrorCode &status) const override;
    virtual void updateVisibleIDs(Hashtable &result, UErrorCode &status) const override;

    ZYL_DECLARE_CLASS_ID;

private:
    UObject *_obj;
    const UnicodeString _id;
    const int32_t _kind;
};

/* The locales of a resource bundle package ("": the library's own data),
 * creating a ResourceBundle for each. */
class U_COMMON_API ZYLResourceBundleFactory : public LocaleKeyFactory {
public:
    ZYLResourceBundleFactory();
    explicit ZYLResourceBundleFactory(const UnicodeString &bundleName);
    virtual ~ZYLResourceBundleFactory();

    ZYL_DECLARE_CLASS_ID;

protected:
    /* The installed locales of the package (LocaleUtility). */
    virtual const Hashtable *getSupportedIDs(UErrorCode &status) const override;
    /* A ResourceBundle of the package for loc; null for a package name of 20
     * bytes or more. */
    virtual UObject *handleCreate(const Locale &loc, int32_t kind, const ZYLService *service,
                                  UErrorCode &status) const override;

    const UnicodeString _bundleName;
};

/* A display name and its ID (getDisplayNames). */
class U_COMMON_API StringPair : public UMemory {
public:
    const UnicodeString displayName;
    const UnicodeString id;
    /* Null (status set) when memory runs out. */
    static StringPair *U_EXPORT2 create(const UnicodeString &displayName, const UnicodeString &id,
                                        UErrorCode &status);
    UBool isBogus() const { return displayName.isBogus() || id.isBogus(); }

private:
    StringPair(const UnicodeString &displayName, const UnicodeString &id);
};

/* ---- the services ---- */

class U_COMMON_API ZYLService : public ZYLNotifier {
public:
    ZYLService();
    explicit ZYLService(const UnicodeString &name);
    virtual ~ZYLService();

    UnicodeString &getName(UnicodeString &result) const;

    /* The object of an ID: a new copy the caller owns, or null. actualReturn
     * (may be null) receives the ID it was found for. */
    UObject *get(const UnicodeString &descriptor, UErrorCode &status) const;
    UObject *get(const UnicodeString &descriptor, UnicodeString *actualReturn,
                 UErrorCode &status) const;
    UObject *getKey(ZYLServiceKey &key, UErrorCode &status) const;
    virtual UObject *getKey(ZYLServiceKey &key, UnicodeString *actualReturn,
                            UErrorCode &status) const;
    /* The lookup from a factory's create: only the factories after factory
     * are asked (the mutex is already held), and nothing is cached.
     * U_ILLEGAL_ARGUMENT_ERROR when factory is not registered. */
    UObject *getKey(ZYLServiceKey &key, UnicodeString *actualReturn,
                    const ZYLServiceFactory *factory, UErrorCode &status) const;

    /* The visible IDs (new UnicodeStrings the vector owns), those that fall
     * back to matchID only when it is given. */
    UVector &getVisibleIDs(UVector &result, UErrorCode &status) const;
    UVector &getVisibleIDs(UVector &result, const UnicodeString *matchID, UErrorCode &status) const;
    /* The display name of id (or of the first ID it falls back to that is
     * visible) in locale (the default locale); bogus when none. */
    UnicodeString &getDisplayName(const UnicodeString &id, UnicodeString &result) const;
    UnicodeString &getDisplayName(const UnicodeString &id, UnicodeString &result,
                                  const Locale &locale) const;
    /* StringPairs (owned by the vector) of the visible IDs and their display
     * names in locale, those falling back to matchID only when it is given. */
    UVector &getDisplayNames(UVector &result, UErrorCode &status) const;
    UVector &getDisplayNames(UVector &result, const Locale &locale, UErrorCode &status) const;
    UVector &getDisplayNames(UVector &result, const Locale &locale, const UnicodeString *matchID,
                             UErrorCode &status) const;

    /* Adopts objToAdopt for id (visible unless said otherwise); on failure
     * the object is deleted and null returned. */
    URegistryKey registerInstance(UObject *objToAdopt, const UnicodeString &id, UErrorCode &status);
    virtual URegistryKey registerInstance(UObject *objToAdopt, const UnicodeString &id,
                                          UBool visible, UErrorCode &status);
    /* Adopts the factory, ahead of every other; on failure it is deleted and
     * null returned. */
    virtual URegistryKey registerFactory(ZYLServiceFactory *factoryToAdopt, UErrorCode &status);
    /* Removes and deletes a registration; a key that is not registered gives
     * U_ILLEGAL_ARGUMENT_ERROR and false. */
    virtual UBool unregister(URegistryKey rkey, UErrorCode &status);
    /* Removes every factory. */
    virtual void reset();
    /* Whether the service holds only what it holds from the start (no factory here). */
    virtual UBool isDefault() const;
    /* The key of an ID (null for a null id). */
    virtual ZYLServiceKey *createKey(const UnicodeString *id, UErrorCode &status) const;
    /* The copy of a cached object handed to a caller. */
    virtual UObject *cloneInstance(UObject *instance) const = 0;

    int32_t getTimestamp() const;
    int32_t countFactories() const;

protected:
    virtual ZYLServiceFactory *createSimpleFactory(UObject *instanceToAdopt,
                                                   const UnicodeString &id, UBool visible,
                                                   UErrorCode &status);
    virtual void reInitializeFactories();
    /* What a request gets when no factory has an object: null here. */
    virtual UObject *handleDefault(const ZYLServiceKey &key, UnicodeString *actualIDReturn,
                                   UErrorCode &status) const;
    /* Drops every cache and increments the timestamp (the mutex is held). */
    virtual void clearCaches();
    virtual UBool acceptsListener(const EventListener &l) const override;
    virtual void notifyListener(EventListener &l) const override;
    /* Drops the object cache only (the mutex is held). */
    void clearServiceCache();
    /* The visible IDs and their factories, built once per change (the mutex is held). */
    const Hashtable *getVisibleIDMap(UErrorCode &status) const;
    /* Asked under the mutex before each lookup: whether the object cache must
     * go (never here). */
    virtual UBool cacheIsStale() const;

private:
    struct DisplayNameCache;

    const UnicodeString name;
    UMTX lock;
    UVector *factories;
    Hashtable *serviceCache;
    Hashtable *idCache;
    DisplayNameCache *dnCache;
    int32_t timestamp;

    ZYLService(const ZYLService &) = delete;
    ZYLService &operator=(const ZYLService &) = delete;
};

class U_COMMON_API ZYLLocaleService : public ZYLService {
public:
    ZYLLocaleService();
    explicit ZYLLocaleService(const UnicodeString &name);
    virtual ~ZYLLocaleService();

    /* The object for locale (and kind); actualReturn (may be null) receives
     * the locale it was found for. */
    UObject *get(const Locale &locale, UErrorCode &status) const;
    UObject *get(const Locale &locale, int32_t kind, UErrorCode &status) const;
    UObject *get(const Locale &locale, Locale *actualReturn, UErrorCode &status) const;
    UObject *get(const Locale &locale, int32_t kind, Locale *actualReturn,
                 UErrorCode &status) const;

    URegistryKey registerInstance(UObject *objToAdopt, const Locale &locale, UErrorCode &status);
    URegistryKey registerInstance(UObject *objToAdopt, const Locale &locale, int32_t kind,
                                  UErrorCode &status);
    virtual URegistryKey registerInstance(UObject *objToAdopt, const Locale &locale, int32_t kind,
                                          int32_t coverage, UErrorCode &status);
    /* For a locale ID string: any kind, visible or not. */
    virtual URegistryKey registerInstance(UObject *objToAdopt, const UnicodeString &locale,
                                          UBool visible, UErrorCode &status) override;
    using ZYLService::registerInstance;

    /* The visible locale IDs; the enumeration fails with U_ENUM_OUT_OF_SYNC_ERROR
     * once the registrations change, until it is reset. */
    virtual StringEnumeration *getAvailableLocales() const;

    virtual ZYLServiceKey *createKey(const UnicodeString *id, UErrorCode &status) const override;
    virtual ZYLServiceKey *createKey(const UnicodeString *id, int32_t kind,
                                     UErrorCode &status) const;

    /* The default locale's name, taken as the fallback of every key; when the
     * default locale has changed since the last call, the object cache is
     * dropped before the next lookup. */
    const UnicodeString &validateFallbackLocale() const;

protected:
    /* Whether the default locale changed since the last lookup. */
    virtual UBool cacheIsStale() const override;

private:
    UMTX llock;
    Locale fallbackLocale;
    UnicodeString fallbackLocaleName;
    int32_t fallbackChanged;  // set under llock, taken atomically under the service mutex
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_SERVICE_H */
