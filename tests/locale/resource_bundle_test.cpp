// Resource bundles over the test tree of bundles/ (package zyltestres):
// fallback chains, every resource type, aliases, iteration, versions, UTF-8
// strings, catalogs, the package lists and the cache's cleanup.
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/counting_heap.h"
#include "zyl/lifecycle.h"
#include "zyl/locale_id.h"
#include "zyl/resource_bundle.h"
#include "zyl/resource_bundle_class.h"

namespace {

// The package argument for the test tree. A null package instead means the library's own data, as
// AliasIntoTheLibrarysOwnData uses it.
const char *const kPkg = ZYL_TEST_RES_PACKAGE;

// A bundle closed at the end of the scope.
struct Bundle {
    UResourceBundle *b;
    // Takes ownership of the call's result, which is null when an open failed, so ures_close also
    // gets null at times. A Bundle must not be copied, or the same bundle would be closed twice.
    explicit Bundle(UResourceBundle *bundle) : b(bundle) {}
    ~Bundle() { ures_close(b); }
    // Lets a Bundle stand wherever a ures_ function wants the pointer; ownership stays here.
    operator UResourceBundle *() const { return b; }
};

std::u16string str(const UChar *s, int32_t length) {
    // Null becomes an empty string, so tests that must tell null from an empty string compare the
    // pointer itself.
    return s == nullptr ? std::u16string() : std::u16string(s, (size_t)length);
}

// The string of a string-returning call, which writes its length to *length.
template <typename F>
std::u16string text(F call) {
    int32_t length = 0;
    // A statement of its own, so that length is written before str() reads it. As arguments of one
    // call the two could be evaluated in either order.
    const UChar *s = call(&length);
    return str(s, length);
}

// The string at a '/' path below a bundle, or the failure's name.
std::string stringAt(UResourceBundle *top, const char *path) {
    UErrorCode status = U_ZERO_ERROR;
    // ures_findSubResource takes a path it may write to, so it gets a copy, NUL included.
    std::vector<char> copy(path, path + strlen(path) + 1);
    // The same status runs through both calls: if the path is not found, ures_getString keeps that
    // first error, and its name is what comes back.
    Bundle item(ures_findSubResource(top, copy.data(), nullptr, &status));
    int32_t length = 0;
    const UChar *s = ures_getString(item, &length, &status);
    if (U_FAILURE(status)) return u_errorName(status);
    std::string out;
    // Units outside ASCII become '?', so this helper suits resources with ASCII text only.
    for (int32_t i = 0; i < length; ++i) out += s[i] < 0x80 ? (char)s[i] : '?';
    return out;
}

// The status tells how the bundle was found: no warning for the ID itself or its alias target, a
// fallback warning for a parent, a default warning when nothing in the ID's own chain but root has
// data. The xx_YY row needs a default locale without a bundle in the tree.
TEST(ResourceBundle, OpenFallsBackThroughParentsToRoot) {
    struct Case {
        const char *id;
        const char *actual;
        UErrorCode status;
        const char *why;
    } cases[] = {
        {"de", "de", U_ZERO_ERROR, "its own bundle"},
        {"de_AT", "de", U_USING_FALLBACK_WARNING, "no de_AT: its parent"},
        {"de_AT_VIENNA@collation=phonebook", "de", U_USING_FALLBACK_WARNING,
         "keywords dropped, two levels up"},
        {"iw", "he", U_ZERO_ERROR, "a %%ALIAS bundle is replaced by its target"},
        {"iw_IL", "he", U_USING_FALLBACK_WARNING, "the parent is an alias bundle"},
        {"nofb_CH", "nofb_CH", U_ZERO_ERROR, "a child of a no-fallback bundle"},
        {"root", "root", U_ZERO_ERROR, "root itself"},
        {"", "root", U_ZERO_ERROR, "the empty ID is root"},
        {"xx_YY", "root", U_USING_DEFAULT_WARNING, "no data and none for the default: root"},
    };
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        Bundle b(ures_open(kPkg, c.id, &status));
        EXPECT_EQ(c.status, status) << c.id << ": " << c.why;
        // The locale reported is that of the bundle supplying the data, not the ID asked for, so
        // de_AT reads as "de". The status passed in may hold a warning, which does not stop the
        // call.
        EXPECT_STREQ(c.actual, ures_getLocale(b, &status)) << c.id << ": " << c.why;
        EXPECT_EQ(URES_TABLE, ures_getType(b)) << c.id;
    }
}

// A direct open does not try parents or root, so de_AT is missing although de exists. It still
// follows an alias bundle: iw gives he.
TEST(ResourceBundle, OpenDirectNeedsTheExactBundle) {
    struct Case {
        const char *name;
        UErrorCode status;
        // Null where no bundle may come back.
        const char *actual;
    } cases[] = {
        {"de", U_ZERO_ERROR, "de"},
        {"iw", U_ZERO_ERROR, "he"},
        {"de_AT", U_MISSING_RESOURCE_ERROR, nullptr},
        {"nosuch", U_MISSING_RESOURCE_ERROR, nullptr},
    };
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        Bundle b(ures_openDirect(kPkg, c.name, &status));
        EXPECT_EQ(c.status, status) << c.name;
        if (c.actual != nullptr) {
            EXPECT_STREQ(c.actual, ures_getLocale(b, &status)) << c.name;
        } else {
            EXPECT_EQ(nullptr, b.b) << c.name;
        }
    }
    // A name longer than any locale ID is refused, not cut.
    UErrorCode status = U_ZERO_ERROR;
    std::string longName(120, 'a');
    EXPECT_EQ(nullptr, ures_openDirect(kPkg, longName.c_str(), &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(ResourceBundle, TopLevelKeysFallBackSubTablesOnlyWithFallback) {
    UErrorCode status = U_ZERO_ERROR;
    // There is no de_AT bundle, so this is de with a fallback warning. The lookups below are
    // judged from de onwards.
    Bundle de(ures_open(kPkg, "de_AT", &status));
    ASSERT_TRUE(U_SUCCESS(status));
    struct Case {
        const char *key;
        const char *text;
        UErrorCode status;
    } cases[] = {
        {"greeting", "Hallo", U_ZERO_ERROR},
        {"rootOnly", "from root", U_USING_DEFAULT_WARNING},
        {"absent", nullptr, U_MISSING_RESOURCE_ERROR},
    };
    for (const Case &c : cases) {
        // Drops the warning or error left by the call before. "greeting" then gives no warning,
        // because de, the bundle the open settled on, has it itself.
        status = U_ZERO_ERROR;
        int32_t length = 0;
        const UChar *s = ures_getStringByKey(de, c.key, &length, &status);
        EXPECT_EQ(c.status, status) << c.key;
        if (c.text != nullptr) {
            // Widens the text char by char, which is right for ASCII only.
            std::u16string expected(c.text, c.text + strlen(c.text));
            EXPECT_EQ(expected, str(s, length)) << c.key;
        }
    }
    // deep/a exists in de (with c only); deep/a/b only in root.
    status = U_ZERO_ERROR;
    Bundle deep(ures_getByKey(de, "deep", nullptr, &status));
    Bundle a(ures_getByKey(deep, "a", nullptr, &status));
    ASSERT_EQ(U_ZERO_ERROR, status);
    // A plain lookup in a sub-table searches that table alone, so root's deep/a/b is not seen. The
    // result is expected to be null and is therefore not put in a Bundle.
    UResourceBundle *none = ures_getByKey(a, "b", nullptr, &status);
    EXPECT_EQ(U_MISSING_RESOURCE_ERROR, status);
    EXPECT_EQ(nullptr, none);
    status = U_ZERO_ERROR;
    int32_t length = 0;
    // The same key with fallback: the path deep/a/b is tried again in the parent bundles. It is
    // found in root, hence the default warning.
    const UChar *b = ures_getStringByKeyWithFallback(a, "b", &length, &status);
    EXPECT_EQ(U_USING_DEFAULT_WARNING, status);
    EXPECT_EQ(u"root a/b", str(b, length));
    // The sub-resource found in root knows where it came from.
    status = U_ZERO_ERROR;
    Bundle fromRoot(ures_getByKeyWithFallback(a, "b", nullptr, &status));
    // The actual locale is where the item was found, root; the valid locale is the bundle the
    // search started from, de. The requested locale gives null, and a type past the last one is an
    // error.
    EXPECT_STREQ("root", ures_getLocaleByType(fromRoot, ULOC_ACTUAL_LOCALE, &status));
    EXPECT_STREQ("de", ures_getLocaleByType(fromRoot, ULOC_VALID_LOCALE, &status));
    EXPECT_EQ(nullptr, ures_getLocaleByType(fromRoot, ULOC_REQUESTED_LOCALE, &status));
    ures_getLocaleByType(fromRoot, ULOC_DATA_LOCALE_TYPE_LIMIT, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

// nofb does not fall back to root. Its child nofb_CH still reaches nofb, with a fallback warning,
// but the chain ends there, so rootOnly is missing from both.
TEST(ResourceBundle, NoFallbackBundleEndsItsChain) {
    UErrorCode status = U_ZERO_ERROR;
    Bundle nofb(ures_open(kPkg, "nofb", &status));
    Bundle child(ures_open(kPkg, "nofb_CH", &status));
    ASSERT_EQ(U_ZERO_ERROR, status);
    int32_t length;
    struct Case {
        UResourceBundle *bundle;
        const char *key;
        UErrorCode status;
    } cases[] = {
        {nofb, "own", U_ZERO_ERROR},
        {nofb, "rootOnly", U_MISSING_RESOURCE_ERROR},
        {child, "child", U_ZERO_ERROR},
        {child, "own", U_USING_FALLBACK_WARNING},
        {child, "rootOnly", U_MISSING_RESOURCE_ERROR},
    };
    for (const Case &c : cases) {
        status = U_ZERO_ERROR;
        // Only the status matters here, so the string is dropped.
        ures_getStringByKey(c.bundle, c.key, &length, &status);
        EXPECT_EQ(c.status, status) << ures_getLocale(c.bundle, &status) << " " << c.key;
    }
}

TEST(ResourceBundle, EveryResourceType) {
    UErrorCode status = U_ZERO_ERROR;
    Bundle types(ures_openDirect(kPkg, "types", &status));
    ASSERT_EQ(U_ZERO_ERROR, status);
    // Size counts the items of arrays and tables. Anything else has size 1 whatever it holds: an
    // empty string, an empty vector and the four integers of "vec" alike.
    struct Case {
        const char *key;
        UResType type;
        int32_t size;
    } cases[] = {
        {"str", URES_STRING, 1},          {"empty", URES_STRING, 1}, {"bin", URES_BINARY, 1},
        {"emptyBin", URES_BINARY, 1},     {"int", URES_INT, 1},      {"vec", URES_INT_VECTOR, 1},
        {"emptyVec", URES_INT_VECTOR, 1}, {"arr", URES_ARRAY, 3},    {"emptyArr", URES_ARRAY, 0},
        {"table", URES_TABLE, 5},         {"wide", URES_TABLE, 2},
    };
    for (const Case &c : cases) {
        status = U_ZERO_ERROR;
        Bundle r(ures_getByKey(types, c.key, nullptr, &status));
        EXPECT_EQ(U_ZERO_ERROR, status) << c.key;
        EXPECT_EQ(c.type, ures_getType(r)) << c.key;
        EXPECT_EQ(c.size, ures_getSize(r)) << c.key;
        EXPECT_STREQ(c.key, ures_getKey(r));
    }
    // A null bundle has a type too, so the call needs no check before it.
    EXPECT_EQ(URES_NONE, ures_getType(nullptr));

    // Integers are 28 bits: bit 27 is the sign of the signed reading.
    struct IntCase {
        const char *key;
        int32_t asSigned;
        uint32_t asUnsigned;
    } ints[] = {
        {"int", 12345, 12345},
        {"negative", -5, 0xffffffb},
        {"bit27", -134217728, 0x8000000},
        {"allBits", -1, 0xfffffff},
    };
    for (const IntCase &c : ints) {
        status = U_ZERO_ERROR;
        Bundle r(ures_getByKey(types, c.key, nullptr, &status));
        // The resource itself has no sign: the same item is read both ways without an error.
        EXPECT_EQ(c.asSigned, ures_getInt(r, &status)) << c.key;
        EXPECT_EQ(c.asUnsigned, ures_getUInt(r, &status)) << c.key;
        EXPECT_EQ(U_ZERO_ERROR, status);
    }

    status = U_ZERO_ERROR;
    int32_t length = -1;
    Bundle bin(ures_getByKey(types, "bin", nullptr, &status));
    const uint8_t *bytes = ures_getBinary(bin, &length, &status);
    ASSERT_EQ(5, length);
    // The data starts with a zero byte, so it is compared by length and not as a C string.
    EXPECT_EQ(0, memcmp(bytes, "\x00\x01\xfe\xff\x7f", 5));
    Bundle emptyBin(ures_getByKey(types, "emptyBin", nullptr, &status));
    // Empty binaries and empty vectors give null with length 0 and no error, so null must not be
    // taken for a failure here. The length still held 5 from "bin", so the 0 was written by this
    // call.
    EXPECT_EQ(nullptr, ures_getBinary(emptyBin, &length, &status));
    EXPECT_EQ(0, length);
    Bundle vec(ures_getByKey(types, "vec", nullptr, &status));
    const int32_t *v = ures_getIntVector(vec, &length, &status);
    ASSERT_EQ(4, length);
    // Vector elements are full 32-bit integers: 2147483647 would not fit in the 28 bits of a
    // single integer resource.
    EXPECT_EQ((std::vector<int32_t>{1, -2, 2147483647, -1}), std::vector<int32_t>(v, v + 4));
    Bundle emptyVec(ures_getByKey(types, "emptyVec", nullptr, &status));
    EXPECT_EQ(nullptr, ures_getIntVector(emptyVec, &length, &status));
    EXPECT_EQ(0, length);
    // One status went through all the binary and vector reads above, so a failure in one of them
    // would still be here.
    EXPECT_EQ(U_ZERO_ERROR, status);

    // Reading a resource as another type.
    ures_getInt(bin, &status);
    EXPECT_EQ(U_RESOURCE_TYPE_MISMATCH, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ures_getString(vec, &length, &status));
    EXPECT_EQ(U_RESOURCE_TYPE_MISMATCH, status);
    status = U_ZERO_ERROR;
    // A missing bundle is an illegal argument, not a type mismatch. The reset before it matters,
    // since the status still held the mismatch.
    ures_getString(nullptr, &length, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);

    // The 32-bit table is searched like the 16-bit one.
    EXPECT_EQ("B", stringAt(types, "wide/b"));
    // A number in the path is an index when the container is an array. The array has 3 items, so
    // arr/2 is the last and arr/3 below is missing.
    EXPECT_EQ("y", stringAt(types, "arr/2/x"));
    EXPECT_EQ("deep", stringAt(types, "table/k2/inner"));
    EXPECT_EQ("U_MISSING_RESOURCE_ERROR", stringAt(types, "arr/3"));
    status = U_ZERO_ERROR;
    // The emoji is outside the 16-bit range and takes two units, a surrogate pair, in both
    // strings.
    EXPECT_EQ(u"Gr\u00fc\u00dfe \U0001F600",
              text([&](int32_t *n) { return ures_getStringByKey(types, "nonAscii", n, &status); }));
}

TEST(ResourceBundle, StringByKeyOfContainersAndAliases) {
    UErrorCode status = U_ZERO_ERROR;
    Bundle types(ures_openDirect(kPkg, "types", &status));
    Bundle table(ures_getByKey(types, "table", nullptr, &status));
    ASSERT_EQ(U_ZERO_ERROR, status);
    int32_t length = -1;
    // A table item: null, length 0, no error.
    EXPECT_EQ(nullptr, ures_getStringByKey(table, "k2", &length, &status));
    EXPECT_EQ(0, length);
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(nullptr, ures_getStringByKey(table, "k3", &length, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    // An alias item is followed.
    EXPECT_EQ(u"text",
              text([&](int32_t *n) { return ures_getStringByKey(table, "num", n, &status); }));
    EXPECT_EQ(U_ZERO_ERROR, status);
    // An integer is no string.
    ures_getStringByKey(table, "k4", &length, &status);
    EXPECT_EQ(U_RESOURCE_TYPE_MISMATCH, status);
    // By index: the item's string, or its alias resolved.
    status = U_ZERO_ERROR;
    // Indexes follow the key order k1, k2, k3, k4, num: index 0 is k1 and index 4 is the alias
    // "num". Index 5, one past the end, is missing.
    EXPECT_EQ(u"v1", text([&](int32_t *n) { return ures_getStringByIndex(table, 0, n, &status); }));
    EXPECT_EQ(u"text",
              text([&](int32_t *n) { return ures_getStringByIndex(table, 4, n, &status); }));
    EXPECT_EQ(U_ZERO_ERROR, status);
    ures_getStringByIndex(table, 5, &length, &status);
    EXPECT_EQ(U_MISSING_RESOURCE_ERROR, status);
    status = U_ZERO_ERROR;
    Bundle vec(ures_getByKey(types, "vec", nullptr, &status));
    // An integer vector is no container of strings, and asking it by index gives its own error
    // code, not the type mismatch seen above.
    ures_getStringByIndex(vec, 0, &length, &status);
    EXPECT_EQ(U_INTERNAL_PROGRAM_ERROR, status);
    status = U_ZERO_ERROR;
    // Counts the items of a table as well as those of an array. A missing key also gives 0, so
    // only the status tells it from an empty container.
    EXPECT_EQ(2, ures_countArrayItems(types, "wide", &status));
    EXPECT_EQ(0, ures_countArrayItems(types, "nothing", &status));
    EXPECT_EQ(U_MISSING_RESOURCE_ERROR, status);
}

TEST(ResourceBundle, IterationInKeyOrder) {
    UErrorCode status = U_ZERO_ERROR;
    Bundle types(ures_openDirect(kPkg, "types", &status));
    Bundle table(ures_getByKey(types, "table", nullptr, &status));
    std::vector<std::string> keys;
    UResourceBundle item;
    // The record must be initialized before its first use, because each call that fills it first
    // releases what it holds. The loop reuses it for all five items.
    ures_initStackObject(&item);
    while (ures_hasNext(table)) {
        ures_getNextResource(table, &item, &status);
        keys.push_back(ures_getKey(&item));
    }
    ures_close(&item);  // a caller's record: released, not freed
    // An alias item comes back as its target, under the target's key.
    EXPECT_EQ((std::vector<std::string>{"k1", "k2", "k3", "k4", "str"}), keys);
    // The loop used up the table, so one more step is an error and not a wrap to the start.
    ures_getNextResource(table, nullptr, &status);
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, status);

    // A bundle of size 1 gives its item once.
    status = U_ZERO_ERROR;
    Bundle single(ures_getByKey(types, "single", nullptr, &status));
    int32_t length = 0;
    // A start value that would show if the call did not write the key.
    const char *key = "unset";
    EXPECT_EQ(u"only",
              text([&](int32_t *n) { return ures_getNextString(single, n, &key, &status); }));
    EXPECT_EQ(U_ZERO_ERROR, status);
    ures_getNextString(single, &length, &key, &status);
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, status);
    // The reset makes the item available again after the out-of-bounds step.
    ures_resetIterator(single);
    EXPECT_TRUE(ures_hasNext(single));

    // The string form of a table's iteration names the keys.
    status = U_ZERO_ERROR;
    // The loop above left this table at its end.
    ures_resetIterator(table);
    ures_getNextString(table, &length, &key, &status);
    EXPECT_STREQ("k1", key);
}

TEST(ResourceBundle, Aliases) {
    UErrorCode status = U_ZERO_ERROR;
    Bundle aliases(ures_openDirect(kPkg, "aliases", &status));
    ASSERT_EQ(U_ZERO_ERROR, status);
    // The result column holds either the text or the name of the error, since stringAt returns
    // both the same way. An alias that leads back to itself must end in U_TOO_MANY_ALIASES_ERROR
    // and not recurse without end.
    struct Case {
        const char *path;
        const char *result;
        const char *why;
    } cases[] = {
        {"toGreeting", "Hallo", "locale/key"},
        {"toDeep/c", "de a/c", "locale/key/key, then below the target"},
        {"toTypesTable/k2/inner", "deep", "a table reached through an alias"},
        {"greeting", "Hallo", "no key path: the same key in the other bundle"},
        {"missingKey", "U_MISSING_RESOURCE_ERROR", "the target bundle lacks the key"},
        {"missingBundle", "U_MISSING_RESOURCE_ERROR", "the target bundle does not exist"},
        {"self", "U_TOO_MANY_ALIASES_ERROR", "an alias to itself"},
        {"ping", "U_TOO_MANY_ALIASES_ERROR", "two aliases naming each other"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.result, stringAt(aliases, c.path)) << c.path << ": " << c.why;
    }
    // /LOCALE/ resolves in the bundle that was opened, although the alias
    // itself is root's.
    for (auto [id, month] :
         {std::pair<const char *, const char *>{"de_AT", "Januar"}, {"he", "January"}}) {
        status = U_ZERO_ERROR;
        Bundle b(ures_open(kPkg, id, &status));
        Bundle gregorian(ures_getByKey(b, "gregorianHere", nullptr, &status));
        // The warning tells where the alias was found, in root. The text below depends on the
        // opened locale instead: the same alias gives "Januar" through de_AT and "January" through
        // he.
        EXPECT_EQ(U_USING_DEFAULT_WARNING, status) << id;
        EXPECT_EQ(month, stringAt(gregorian, "monthNames/0")) << id;
    }
}

TEST(ResourceBundle, AliasIntoTheLibrarysOwnData) {
    UErrorCode status = U_ZERO_ERROR;
    Bundle ownRoot(ures_openDirect(nullptr, "root", &status));
    // The library can be built without locale data; the alias then has no target, so the test is
    // skipped and does not fail.
    if (U_FAILURE(status)) GTEST_SKIP() << "the package has no locale data";
    status = U_ZERO_ERROR;
    Bundle aliases(ures_openDirect(kPkg, "aliases", &status));
    // The alias crosses from the test package into the library's package, and "characters" is then
    // looked up in the target.
    EXPECT_EQ("left-to-right", stringAt(aliases, "fromZyldata/characters"));
}

TEST(ResourceBundle, VersionNumbers) {
    struct Case {
        const char *id;
        const char *version;
    } cases[] = {{"de", "2.1.3"}, {"he", "1.0"}, {"nofb", "0"}};
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        Bundle b(ures_open(kPkg, c.id, &status));
        EXPECT_STREQ(c.version, ures_getVersionNumber(b)) << c.id;
    }
    UErrorCode status = U_ZERO_ERROR;
    Bundle de(ures_open(kPkg, "de", &status));
    UVersionInfo v;
    // The binary form has four fields whatever the string has, so "2.1.3" gives 2, 1, 3 and a 0
    // for the missing part.
    ures_getVersion(de, v);
    EXPECT_EQ(2, v[0]);
    EXPECT_EQ(1, v[1]);
    EXPECT_EQ(3, v[2]);
    EXPECT_EQ(0, v[3]);
}

TEST(ResourceBundle, Utf8Strings) {
    UErrorCode status = U_ZERO_ERROR;
    Bundle types(ures_openDirect(kPkg, "types", &status));
    char buffer[100];
    // Length goes in as the buffer's capacity and comes out as the string's length, so it has to
    // be set again before each call.
    int32_t length = (int32_t)sizeof(buffer);
    // Without forceCopy a 3-unit string may land at the end of the buffer.
    const char *s = ures_getUTF8StringByKey(types, "abc", buffer, &length, false, &status);
    // A UTF-16 unit needs at most 3 bytes in UTF-8, so 3 units and a NUL need at most 3 * 3 + 1 =
    // 10 bytes. The string is written into the last 10 of the 100, at offset 90; callers must use
    // the returned pointer and not the buffer's start.
    EXPECT_EQ(buffer + 90, s);
    EXPECT_EQ(3, length);
    EXPECT_STREQ("abc", s);
    length = (int32_t)sizeof(buffer);
    s = ures_getUTF8StringByKey(types, "abc", buffer, &length, true, &status);
    // With forceCopy the string starts at the buffer itself.
    EXPECT_EQ(buffer, s);
    // Too small for the UTF-16 length: only measured.
    length = 2;
    s = ures_getUTF8StringByKey(types, "nonAscii", buffer, &length, true, &status);
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    EXPECT_EQ(12, length);  // "Grüße " is 8 bytes, the emoji 4
    status = U_ZERO_ERROR;
    length = 0;
    // A null buffer is allowed with capacity 0; the empty string comes back without an overflow.
    s = ures_getUTF8StringByKey(types, "empty", nullptr, &length, false, &status);
    EXPECT_STREQ("", s);
    EXPECT_EQ(U_ZERO_ERROR, status);
    // A negative capacity is refused.
    length = -1;
    ures_getUTF8StringByKey(types, "abc", buffer, &length, false, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(ResourceBundle, MessageCatalogs) {
    UErrorCode status = U_ZERO_ERROR;
    u_nl_catd catd = u_catopen(kPkg, "de_AT", &status);
    // U_SUCCESS and not U_ZERO_ERROR, because a de_AT catalog may open with a fallback warning.
    ASSERT_TRUE(U_SUCCESS(status));
    status = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar *s = u_catgets(catd, 1, 25, u"default", &length, &status);
    EXPECT_EQ(u"Nachricht 25", str(s, length));
    status = U_ZERO_ERROR;
    // A missing message gives the caller's default together with an error, so the text can be used
    // without looking at the status.
    s = u_catgets(catd, 1, 26, u"default", &length, &status);
    EXPECT_EQ(u"default", str(s, length));
    EXPECT_EQ(U_MISSING_RESOURCE_ERROR, status);
    // A failure on entry also gives the default.
    s = u_catgets(catd, 1, 25, u"dflt", &length, &status);
    EXPECT_EQ(u"dflt", str(s, length));
    u_catclose(catd);
}

TEST(ResourceBundle, FindResourceByPath) {
    UErrorCode status = U_ZERO_ERROR;
    // After a leading '/' the first part is the package. Here no locale follows it, so the path is
    // incomplete.
    ures_findResource("/onlypackage", nullptr, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(ResourceBundle, AvailableLocalesAndFunctionalEquivalents) {
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration *en = ures_openAvailableLocales(kPkg, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    // Root and the alias bundle iw can be opened, as the tests above show, but are not listed as
    // available locales.
    EXPECT_EQ(6, uenum_count(en, &status));
    std::vector<std::string> names;
    const char *name;
    while ((name = uenum_next(en, nullptr, &status)) != nullptr) names.push_back(name);
    uenum_close(en);
    EXPECT_EQ((std::vector<std::string>{"aliases", "de", "he", "nofb", "nofb_CH", "types"}), names);

    // The result is the simplest ID that leads to the same collation. de has phonebook, so that ID
    // stays. de_AT names no collation, so the default one, standard, is found in root, and
    // omitDefault drops its keyword. search is found in root too, so he becomes root. available
    // speaks of the ID asked for: true for de and he, false for de_AT.
    struct Case {
        const char *id;
        UBool omitDefault;
        const char *result;
        UBool available;
    } cases[] = {
        {"de@collation=phonebook", false, "de@collation=phonebook", true},
        {"de_AT", false, "root@collation=standard", false},
        {"de_AT", true, "root", false},
        {"he@collation=search", false, "root@collation=search", true},
    };
    for (const Case &c : cases) {
        status = U_ZERO_ERROR;
        char result[64];
        // Neither true nor false, so a call that does not write it is noticed.
        UBool available = 2;
        int32_t length =
            ures_getFunctionalEquivalent(result, (int32_t)sizeof(result), kPkg, "collations",
                                         "collation", c.id, &available, c.omitDefault, &status);
        EXPECT_EQ(U_ZERO_ERROR, status) << c.id;
        EXPECT_STREQ(c.result, result) << c.id;
        EXPECT_EQ((int32_t)strlen(c.result), length) << c.id;
        EXPECT_EQ(c.available, available) << c.id;
    }
}

TEST(ResourceBundle, FillInRecordsAndCopies) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle record;
    // Must come before the first fill: ures_openFillIn releases the record's old contents, which
    // would otherwise be garbage.
    ures_initStackObject(&record);
    ures_openFillIn(&record, kPkg, "de", &status);
    EXPECT_STREQ("de", ures_getLocale(&record, &status));
    ures_openFillIn(&record, kPkg, "he", &status);  // releases "de"
    EXPECT_STREQ("he", ures_getLocale(&record, &status));
    // A sub-resource into the same record it came from.
    ures_getByKey(&record, "Languages", &record, &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(u"\u05e2\u05d1\u05e8\u05d9\u05ea",
              text([&](int32_t *n) { return ures_getStringByKey(&record, "he", n, &status); }));
    // One close is enough, since each refill released what was there before.
    ures_close(&record);
    ures_openFillIn(nullptr, kPkg, "de", &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(ResourceBundle, NoDataFallsBackToTheDefaultLocale) {
    UErrorCode status = U_ZERO_ERROR;
    // The default locale is shared by the whole process, so it is put back at the end of the test;
    // the xx_YY row of the first test needs a default without data.
    uloc_setDefault("de_CH", &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    // The same de bundle gives two different warnings: a default warning when xx_YY reaches it
    // through the default locale, a fallback warning when de_CH is asked for directly. he_IL finds
    // its parent he first, so the default is not used.
    struct Case {
        const char *id;
        const char *actual;
        UErrorCode status;
    } cases[] = {
        {"xx_YY", "de", U_USING_DEFAULT_WARNING},  // the default's chain, de_CH falling to de
        {"de_CH", "de", U_USING_FALLBACK_WARNING},
        {"he_IL", "he", U_USING_FALLBACK_WARNING},
    };
    for (const Case &c : cases) {
        status = U_ZERO_ERROR;
        Bundle b(ures_open(kPkg, c.id, &status));
        EXPECT_EQ(c.status, status) << c.id;
        EXPECT_STREQ(c.actual, ures_getLocale(b, &status)) << c.id;
    }
    // A key only root has: U_USING_DEFAULT_WARNING; the default locale's
    // own data is a default too.
    status = U_ZERO_ERROR;
    Bundle he(ures_open(kPkg, "he", &status));
    int32_t length = 0;
    ures_getStringByKey(he, "rootOnly", &length, &status);
    EXPECT_EQ(U_USING_DEFAULT_WARNING, status);
    // Null goes back to the system's own default locale.
    uloc_setDefault(nullptr, &status);
}

TEST(ResourceBundle, KeywordValuesAcrossLocales) {
    UErrorCode status = U_ZERO_ERROR;
    // Gathers the values of the "collations" tables across the installed locales of the package.
    UEnumeration *values = ures_getKeywordValues(kPkg, "collations", &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    std::vector<std::string> names;
    const char *name;
    while ((name = uenum_next(values, nullptr, &status)) != nullptr) names.push_back(name);
    uenum_close(values);
    // "default" is no value; root is no installed locale, so only de's.
    EXPECT_EQ((std::vector<std::string>{"phonebook"}), names);
}

TEST(ResourceBundle, ClassInterface) {
    UErrorCode status = U_ZERO_ERROR;
    // The class reports through a status passed by reference and gives the same warnings as the C
    // calls: de_AT opens de.
    zyl::ResourceBundle de(kPkg, zyl::Locale::createFromName("de_AT"), status);
    EXPECT_EQ(U_USING_FALLBACK_WARNING, status);
    EXPECT_STREQ("de", de.getName());
    EXPECT_STREQ("de", de.getLocale().getName());
    EXPECT_STREQ("de", de.getLocale(ULOC_VALID_LOCALE, status).getName());
    EXPECT_STREQ("2.1.3", de.getVersionNumber());
    status = U_ZERO_ERROR;
    zyl::UnicodeString greeting = de.getStringEx("greeting", status);
    EXPECT_EQ(zyl::UnicodeString(u"Hallo"), greeting);
    // A string is an alias of the loaded data, not a copy.
    EXPECT_EQ(greeting.getBuffer(), de.getStringEx("greeting", status).getBuffer());
    status = U_ZERO_ERROR;
    // The bundle for "deep" is a temporary that is gone after this statement, so the bundle for
    // "a" must stand without it.
    zyl::ResourceBundle deep = de.get("deep", status).get("a", status);
    zyl::ResourceBundle b = deep.getWithFallback("b", status);
    EXPECT_EQ(U_USING_DEFAULT_WARNING, status);
    EXPECT_EQ(zyl::UnicodeString(u"root a/b"), b.getString(status));
    EXPECT_STREQ("b", b.getKey());
    // Copies, assignment and clones are independent bundles.
    zyl::ResourceBundle copy(b);
    zyl::ResourceBundle assigned = de;
    // The target already holds de, which the assignment has to release before it takes the copy's
    // contents.
    assigned = copy;
    zyl::ResourceBundle *clone = assigned.clone();
    EXPECT_EQ(zyl::UnicodeString(u"root a/b"), clone->getString(status));
    // The caller owns a clone.
    delete clone;
    // Iteration.
    status = U_ZERO_ERROR;
    // "types" is no language, but a bundle name serves as a locale name here, as it does in the
    // list of available locales.
    zyl::ResourceBundle types(kPkg, zyl::Locale::createFromName("types"), status);
    zyl::ResourceBundle table = types.get("table", status);
    std::vector<std::string> keys;
    while (table.hasNext()) keys.push_back(table.getNext(status).getKey());
    EXPECT_EQ(5u, keys.size());
    table.resetIterator();
    const char *key = nullptr;
    EXPECT_EQ(zyl::UnicodeString(u"v1"), table.getNextString(&key, status));
    EXPECT_STREQ("k1", key);
    EXPECT_EQ(-134217728, types.get("bit27", status).getInt(status));
    EXPECT_EQ(0x8000000u, types.get("bit27", status).getUInt(status));
    EXPECT_EQ(URES_INT_VECTOR, types.get("vec", status).getType());
    // All reads since the last reset shared this status, so none of them left a warning or an
    // error.
    EXPECT_EQ(U_ZERO_ERROR, status);
    // A bundle that did not open reports errors from its accessors.
    status = U_ZERO_ERROR;
    // The constructor only sets status when it fails; the object still exists. Its accessors then
    // report an illegal argument, and its type is URES_NONE.
    zyl::ResourceBundle none("/no/such/package", zyl::Locale::createFromName("de"), status);
    EXPECT_TRUE(U_FAILURE(status));
    status = U_ZERO_ERROR;
    none.getString(status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    EXPECT_EQ(URES_NONE, none.getType());
}

TEST(ResourceBundle, CleanupReturnsEveryBlock) {
    // Empties the caches that earlier tests filled, so no block from the old allocator is left
    // when the counting heap takes over.
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    {
        // The bundles live in an inner scope because they must be closed before u_cleanup runs:
        // cached data still in use could not be released. They cover fallback, an alias bundle and
        // a locale without data.
        Bundle de(ures_open(kPkg, "de_AT", &status));
        Bundle iw(ures_open(kPkg, "iw", &status));
        Bundle missing(ures_open(kPkg, "xx", &status));
        Bundle aliases(ures_openDirect(kPkg, "aliases", &status));
        stringAt(aliases, "toDeep/c");
        // Takes the error path, where an alias chain is given up halfway and its blocks must still
        // be returned.
        stringAt(aliases, "self");
        std::string longPath(70, 'k');
        stringAt(de, longPath.c_str());  // a resource path beyond the inline buffer
    }
    u_cleanup();
    // Shows that the bundles really used this heap; without that an empty list of live blocks
    // would prove nothing.
    EXPECT_GT(heap.allocations, 0);
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks leaked";
    EXPECT_EQ(0, heap.strangers);
}

}  // namespace
