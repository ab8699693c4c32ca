// The service registry as a subsystem meets it: registration of objects and
// factories, lookup with locale fallback and its cache, what is visible and
// how it is named, listeners, stale enumerations and the errors.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/hash.h"
#include "foundation/vector.h"
#include "support/default_locale.h"
#include "zyl/locale_id.h"
#include "zyl/service.h"

namespace {

using zyl::Locale;
using zyl::LocaleKey;
using zyl::UClassID;
using zyl::UnicodeString;
using zyl::UObject;
using zyl::UVector;
using zyl::ZYLLocaleService;
using zyl::ZYLService;
using zyl::ZYLServiceKey;

// Each UTF-16 unit is cut to one char, so the text survives only when it is ASCII, as the IDs and
// names used here are.
std::string narrow(const UnicodeString &s) {
    std::string out;
    for (int32_t i = 0; i < s.length(); ++i) {
        out += (char)s.charAt(i);
    }
    return out;
}

// What the services under test hand out: a name, copied by clone.
class Named : public UObject {
public:
    explicit Named(const std::string &n) : name(n) {}
    // The address of the function's static variable is the ID: it differs from that of each other
    // class and stays the same for the whole run. The variable's value is never read.
    static UClassID getStaticClassID() {
        static char id;
        return &id;
    }
    UClassID getDynamicClassID() const override { return getStaticClassID(); }
    std::string name;
};

// Takes ownership of what a lookup returned and deletes it on leaving; the name is copied into the
// result before that happens. A null gives "(none)", so a failed lookup shows up as a plain
// mismatch. The cast relies on the services here handing out nothing but Named objects.
std::string nameOf(UObject *obj) {
    std::unique_ptr<UObject> owned(obj);
    return obj == nullptr ? "(none)" : static_cast<Named *>(obj)->name;
}

// Fills in two hooks of the service: how a registered object is copied for a caller, and what a
// request gets when no factory answers it. Because of the second, a lookup that matches nothing
// still yields an object, such as "default for x" for the ID x.
class TestService : public ZYLService {
public:
    UObject *cloneInstance(UObject *instance) const override {
        return new Named(static_cast<Named *>(instance)->name);
    }

protected:
    UObject *handleDefault(const ZYLServiceKey &key, UnicodeString *, UErrorCode &) const override {
        return new Named("default for " + narrow(key.getID()));
    }
};

// Leaves the default hook alone, unlike TestService, so a lookup that finds nothing on its whole
// fallback walk comes back null.
class TestLocaleService : public ZYLLocaleService {
public:
    UObject *cloneInstance(UObject *instance) const override {
        return new Named(static_cast<Named *>(instance)->name);
    }
};

// A factory for one locale ID that counts how often it is asked.
class CountingFactory : public zyl::ZYLServiceFactory {
public:
    // The ID has to consist of invariant characters, and -1 takes it up to its NUL. The counter is
    // borrowed from the test and must be alive whenever create can be called.
    CountingFactory(const char *id, int *asked) : id_(id, -1, US_INV), asked_(asked) {}
    // Counts before it compares, so refused requests are counted too. Asked for de_CH, a factory
    // for de returns null, which sends the service on to the next fallback; asked again for de, it
    // makes the object, and the count stands at 2. Each success is a new object, which the caller
    // of get ends up owning.
    UObject *create(const ZYLServiceKey &key, const ZYLService *, UErrorCode &) const override {
        ++*asked_;
        UnicodeString current;
        key.currentID(current);
        return current == id_ ? new Named("made for " + narrow(id_)) : nullptr;
    }
    // The table's values are not const, hence the const_cast; the factory enters itself as the
    // value for its one ID.
    void updateVisibleIDs(zyl::Hashtable &result, UErrorCode &status) const override {
        result.put(id_, const_cast<CountingFactory *>(this), status);
    }
    UnicodeString &getDisplayName(const UnicodeString &id, const Locale &,
                                  UnicodeString &result) const override {
        return result = id;
    }
    static UClassID getStaticClassID() {
        static char id;
        return &id;
    }
    UClassID getDynamicClassID() const override { return getStaticClassID(); }

private:
    UnicodeString id_;
    int *asked_;
};

using zyltest::DefaultLocale;

// Gathers the IDs in a std::set, so that comparisons don't depend on the order in which the
// service lists them. The strings are copied out while the vector that holds them is still alive.
std::set<std::string> visibleIDs(const ZYLService &service) {
    UErrorCode status = U_ZERO_ERROR;
    UVector ids(status);
    service.getVisibleIDs(ids, status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    std::set<std::string> result;
    for (int32_t i = 0; i < ids.size(); ++i) {
        result.insert(narrow(*static_cast<const UnicodeString *>(ids.elementAt(i))));
    }
    return result;
}

TEST(ServiceKeys, LocaleKeysFallBackThroughParentsTheFallbackAndRoot) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString primary(u"DE_ch"), fallback(u"en_US");
    // The kind 1 becomes the prefix "1/" of each descriptor, and DE_ch is brought into its
    // canonical form de_CH before the walk starts.
    std::unique_ptr<LocaleKey> key(
        LocaleKey::createWithCanonicalFallback(&primary, &fallback, 1, status));
    ASSERT_TRUE(key != nullptr);
    std::vector<std::string> walk;
    // A new key already stands on its first ID, so the descriptor is read before the first step.
    // Each fallback() cuts off the last subtag, then turns to the fallback locale and at last to
    // the root, whose ID is empty; it returns false when nothing is left.
    do {
        UnicodeString descriptor;
        walk.push_back(narrow(key->currentDescriptor(descriptor)));
    } while (key->fallback());
    EXPECT_EQ(walk, (std::vector<std::string>{"1/de_CH", "1/de", "1/en_US", "1/en", "1/"}));
    UnicodeString ended;
    EXPECT_TRUE(key->currentDescriptor(ended).isBogus()) << "the walk has ended";
    // The walk is over by now, yet these answers still go by the primary ID de_CH. A prefix is
    // skipped, and the ID must be followed by an underscore or the end: de_CH_X fits, de_CHX does
    // not.
    EXPECT_TRUE(key->isFallbackOf(u"1/de_CH_X"));
    EXPECT_TRUE(key->isFallbackOf(u"de_CH"));
    EXPECT_FALSE(key->isFallbackOf(u"de_CHX"));
    // Without a kind there is no prefix; a fallback equal to the ID adds no step.
    UnicodeString same(u"en");
    std::unique_ptr<LocaleKey> any(LocaleKey::createWithCanonicalFallback(&same, &same, status));
    UnicodeString d;
    EXPECT_EQ("/en", narrow(any->currentDescriptor(d)));
    ASSERT_TRUE(any->fallback());
    // d still holds "/en" from the check above, so it is emptied before it takes the next
    // descriptor.
    EXPECT_EQ("/", narrow(any->currentDescriptor(d.remove())));
    EXPECT_FALSE(any->fallback());
    // Without a primary ID there is nothing to walk, so no key is made.
    EXPECT_EQ(nullptr, LocaleKey::createWithCanonicalFallback(nullptr, &same, status));

    // The split is at the first slash: a/b/c gives a and b/c. Without a slash the prefix is empty
    // and the whole text is the suffix.
    struct Case {
        const char16_t *in, *prefix, *suffix;
    } const cases[] = {
        {u"1/de", u"1", u"de"}, {u"de", u"", u"de"}, {u"/", u"", u""}, {u"a/b/c", u"a", u"b/c"}};
    for (const Case &c : cases) {
        // Each parser gets a string of its own, so neither can be disturbed by what the other does
        // to its argument.
        UnicodeString p(c.in), s(c.in);
        EXPECT_EQ(UnicodeString(c.prefix), ZYLServiceKey::parsePrefix(p)) << narrow(c.in);
        EXPECT_EQ(UnicodeString(c.suffix), ZYLServiceKey::parseSuffix(s)) << narrow(c.in);
    }
}

TEST(Service, WithoutFactoriesEveryRequestGetsTheDefault) {
    TestService service;
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_TRUE(service.isDefault());
    EXPECT_EQ("default for x", nameOf(service.get(u"x", status)));
    // A simple registration: the object under its ID, its ID as its name.
    URegistryKey key = service.registerInstance(new Named("abc object"), u"abc", status);
    ASSERT_NE(nullptr, key);
    EXPECT_FALSE(service.isDefault());
    UnicodeString actual;
    // What comes back is a clone, which nameOf deletes; the registered object stays with the
    // service.
    EXPECT_EQ("abc object", nameOf(service.get(u"abc", &actual, status)));
    EXPECT_EQ("abc", narrow(actual));
    // The plain service knows no locale fallback: abd matches no registered ID, so the default
    // hook answers although a factory is present.
    EXPECT_EQ("default for abd", nameOf(service.get(u"abd", status)));
    UnicodeString name;
    EXPECT_EQ("abc", narrow(service.getDisplayName(u"abc", name)));
    EXPECT_EQ(std::set<std::string>{"abc"}, visibleIDs(service));
    // The key from registration removes just that entry. It was the only one, so the service
    // counts as default again.
    EXPECT_TRUE(service.unregister(key, status));
    EXPECT_TRUE(service.isDefault());
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
}

TEST(Service, FindsWithFallbackAndAnswersFromTheCache) {
    TestLocaleService service;
    int asked = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The service takes over the factory; the test keeps only the counter to watch it by.
    service.registerFactory(new CountingFactory("de", &asked), status);
    Locale actual("");
    EXPECT_EQ("made for de", nameOf(service.get(Locale("de_CH"), &actual, status)));
    EXPECT_STREQ("de", actual.getName());
    EXPECT_EQ(2, asked) << "asked for de_CH, then de";
    EXPECT_EQ("made for de", nameOf(service.get(Locale("de_CH"), status)));
    // A request for de was not made before, but the walk from de_CH passed through de, and the
    // result was stored under both.
    EXPECT_EQ("made for de", nameOf(service.get(Locale("de"), status)));
    EXPECT_EQ(2, asked) << "both descriptors answered from the cache";
    // A registration clears the cache.
    URegistryKey other = service.registerInstance(new Named("fr object"), Locale("fr"), status);
    // With the cache empty, the factory is asked for de_CH and de once more, which takes the count
    // from 2 to 4.
    EXPECT_EQ("made for de", nameOf(service.get(Locale("de_CH"), status)));
    EXPECT_EQ(4, asked);
    EXPECT_TRUE(service.unregister(other, status));
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
}

TEST(Service, ALaterFactoryHidesAnEarlierOneUntilUnregistered) {
    TestLocaleService service;
    UErrorCode status = U_ZERO_ERROR;
    URegistryKey first = service.registerInstance(new Named("first"), Locale("de"), status);
    URegistryKey second = service.registerInstance(new Named("second"), Locale("de"), status);
    // The newest registration is asked first. Nothing is registered for de_AT, so both objects
    // compete on the fallback de, and the second one wins.
    EXPECT_EQ("second", nameOf(service.get(Locale("de_AT"), status)));
    EXPECT_TRUE(service.unregister(second, status));
    // The answer cached for de_AT was "second"; it has to go together with its factory for "first"
    // to show.
    EXPECT_EQ("first", nameOf(service.get(Locale("de_AT"), status)));
    // The key refers to a registration that no longer exists, so it can serve only as a value to
    // look for in the list.
    EXPECT_FALSE(service.unregister(second, status)) << "already gone";
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    // Library calls do nothing when they are handed a failing status, so it is set back before the
    // test goes on.
    status = U_ZERO_ERROR;
    EXPECT_EQ(1, service.countFactories()) << "a failed unregister changes nothing";
    service.reset();
    EXPECT_EQ(0, service.countFactories());
    // No factory is left and this service has no default object, so the answer is null.
    EXPECT_EQ(nullptr, service.get(Locale("de"), status));
    (void)first;
}

TEST(Service, InvisibleRegistrationsAreFoundButNotListed) {
    TestLocaleService service;
    UErrorCode status = U_ZERO_ERROR;
    service.registerInstance(new Named("visible"), Locale("de"), status);
    // The overload that takes the ID as a string also takes the visibility, here false.
    service.registerInstance(new Named("hidden"), UnicodeString(u"fr"), false, status);
    EXPECT_EQ("hidden", nameOf(service.get(Locale("fr_FR"), status)));
    EXPECT_EQ(std::set<std::string>{"de"}, visibleIDs(service));
    std::unique_ptr<zyl::StringEnumeration> locales(service.getAvailableLocales());
    ASSERT_TRUE(locales != nullptr);
    EXPECT_EQ(1, locales->count(status));
    // Display names of the visible IDs, in English.
    UVector pairs(status);
    service.getDisplayNames(pairs, Locale("en"), status);
    ASSERT_EQ(1, pairs.size());
    const zyl::StringPair *pair = static_cast<const zyl::StringPair *>(pairs.elementAt(0));
    EXPECT_EQ("German", narrow(pair->displayName));
    EXPECT_EQ("de", narrow(pair->id));
    UnicodeString name;
    // The name is made for the ID asked about, de_CH, not for the registered de that makes it
    // visible.
    EXPECT_EQ("German (Switzerland)", narrow(service.getDisplayName(u"de_CH", name, Locale("en"))))
        << "an ID falling back to a visible one is named";
    // The lookup above finds fr, but its name is refused with a bogus string, since no visible ID
    // covers it.
    EXPECT_TRUE(service.getDisplayName(u"fr", name, Locale("en")).isBogus());
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
}

TEST(Service, EnumerationsGoStaleWhenRegistrationsChange) {
    TestLocaleService service;
    UErrorCode status = U_ZERO_ERROR;
    service.registerInstance(new Named("de"), Locale("de"), status);
    std::unique_ptr<zyl::StringEnumeration> locales(service.getAvailableLocales());
    service.registerInstance(new Named("fr"), Locale("fr"), status);
    // The enumeration belongs to the registrations as they were when it was opened, so the new fr
    // makes it fail rather than list an outdated set.
    EXPECT_EQ(nullptr, locales->snext(status));
    EXPECT_EQ(U_ENUM_OUT_OF_SYNC_ERROR, status);
    // The status still holds the out-of-sync error here. reset() accepts it, clears it and reads
    // the IDs anew, which is why the test doesn't set it back by hand.
    locales->reset(status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    EXPECT_EQ(2, locales->count(status));
    std::set<std::string> seen;
    // Null marks the end. Each string is copied into the set before the next call asks for
    // another.
    for (const UnicodeString *s; (s = locales->snext(status)) != nullptr;) {
        seen.insert(narrow(*s));
    }
    EXPECT_EQ((std::set<std::string>{"de", "fr"}), seen);
}

TEST(Service, TheDefaultLocaleIsTheFallback) {
    TestLocaleService service;
    UErrorCode status = U_ZERO_ERROR;
    service.registerInstance(new Named("en object"), Locale("en"), status);
    service.registerInstance(new Named("fr object"), Locale("fr"), status);
    DefaultLocale defaultLocale("en_GB");
    Locale actual("");
    // The walk is xx_YY, xx, then the default en_GB and its parent en, where the first object is
    // found.
    EXPECT_EQ("en object", nameOf(service.get(Locale("xx_YY"), &actual, status)));
    EXPECT_STREQ("en", actual.getName());
    // With the new default the same request walks xx_YY, xx, fr_CA, fr. The answer stored for
    // xx_YY would still be the English object if the change went unnoticed.
    defaultLocale.set("fr_CA");
    EXPECT_EQ("fr object", nameOf(service.get(Locale("xx_YY"), &actual, status)))
        << "the cached answer of the old fallback is gone";
    EXPECT_STREQ("fr", actual.getName());
}

// serviceChanged is const, so the counter has to be mutable.
class CountingListener : public zyl::ServiceListener {
public:
    void serviceChanged(const ZYLService &) const override { ++changes; }
    mutable int changes = 0;
};

// An event listener of another kind, to show that the service takes in only those that can hear
// serviceChanged.
class OtherListener : public zyl::EventListener {};

TEST(Service, ListenersHearOfEveryChange) {
    TestLocaleService service;
    CountingListener listener;
    OtherListener other;
    UErrorCode status = U_ZERO_ERROR;
    service.addListener(&listener, status);
    service.addListener(&listener, status);  // once only
    service.addListener(&other, status);     // not a service listener: ignored
    URegistryKey key = service.registerInstance(new Named("x"), Locale("de"), status);
    service.unregister(key, status);
    service.reset();
    // One call each for the registration, the unregistration and the reset, though the reset finds
    // nothing left to remove. Had the second addListener counted, there would be 6.
    EXPECT_EQ(3, listener.changes);
    service.removeListener(&listener, status);
    service.reset();
    EXPECT_EQ(3, listener.changes);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    service.addListener(nullptr, status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(Service, BadRegistrationsAreRefused) {
    TestLocaleService service;
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, service.registerInstance(nullptr, Locale("de"), status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    // Each refusal leaves its error behind, so the status is cleared before the next one;
    // otherwise the next call would fail because of the old error and show nothing.
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, service.registerFactory(nullptr, status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    int unused = 0;
    // An address the service never gave out as a key: it must be compared with the known keys, not
    // used as a factory.
    EXPECT_FALSE(service.unregister(&unused, status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    // A failure on entry: the object is deleted, nothing registered.
    status = U_MEMORY_ALLOCATION_ERROR;
    EXPECT_EQ(nullptr, service.registerInstance(new Named("x"), Locale("de"), status));
    EXPECT_EQ(0, service.countFactories());
}

}  // namespace
