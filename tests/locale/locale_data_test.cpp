// What locale IDs read from the locale data: likely subtags, orientation,
// the installed locales, Accept-Language matching, the scripts of a locale,
// and the locale utilities of registries.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/hash.h"
#include "locale/locale_based.h"
#include "zyl/char_properties.h"
#include "zyl/locale.h"
#include "zyl/locale_id.h"
#include "zyl/locale_utility.h"
#include "zyl/script.h"

namespace {

using Getter = int32_t (*)(const char *, char *, int32_t, UErrorCode *);

// On failure the result is the returned length as decimal text, which is why the tests below
// expect "-1". On success it is the text itself. A warning fails the status expectation but still
// yields the text.
std::string call(Getter f, const char *id, UErrorCode expected = U_ZERO_ERROR) {
    char buffer[200];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = f(id, buffer, sizeof(buffer), &status);
    EXPECT_EQ(expected, status) << id << ": " << u_errorName(status);
    return U_FAILURE(status) ? std::to_string(length) : std::string(buffer, length);
}

// Each row gives the ID with all subtags filled in and the shortest ID that means the same. For
// sr_Latn_RS, RS can go because sr_Latn implies it, but Latn must stay because sr alone implies
// Cyrl.
TEST(LikelySubtags, AddAndMinimize) {
    const struct {
        const char *id, *maximal, *minimal;
        const char *why;
    } kCases[] = {
        {"en", "en_Latn_US", "en", "a language"},
        {"zh", "zh_Hans_CN", "zh", ""},
        {"zh_TW", "zh_Hant_TW", "zh_TW", "lang_REGION; the region keeps the script implied"},
        {"zh_Hant", "zh_Hant_TW", "zh_Hant", "lang_Script"},
        {"zh_Hans_CN", "zh_Hans_CN", "zh", "already maximal"},
        {"sr_RS", "sr_Cyrl_RS", "sr", ""},
        {"sr_Latn_RS", "sr_Latn_RS", "sr_Latn", "the script is what differs"},
        {"und", "en_Latn_US", "und", "no language: und"},
        {"und_TW", "zh_Hant_TW", "und_TW", "und with a region"},
        {"und_Zzzz_ZZ", "en_Latn_US", "und", "Zzzz and ZZ count as missing"},
        {"ja", "ja_Jpan_JP", "ja", ""},
        {"en-us", "en_Latn_US", "en", "canonicalized first"},
        {"en__POSIX", "en_Latn_US_POSIX", "en__POSIX", "a variant is carried over"},
        {"en_Latn_US_POSIX", "en_Latn_US_POSIX", "en__POSIX", "... both ways"},
        {"zh@collation=stroke", "zh_Hans_CN@collation=stroke", "zh@collation=stroke",
         "keywords are carried over"},
        {"de_DE_PREEURO", "de_Latn_DE@currency=DEM", "de@currency=DEM", "canonical input"},
        {"xx_YY", "xx_YY", "xx_YY", "no data: the input; a bare xx would lose YY"},
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(c.maximal, call(uloc_addLikelySubtags, c.id)) << c.id << ": " << c.why;
        EXPECT_EQ(c.minimal, call(uloc_minimizeSubtags, c.id)) << c.id << ": " << c.why;
        // Whatever the minimal form, it maximizes to the same tag.
        EXPECT_EQ(call(uloc_addLikelySubtags, c.id), call(uloc_addLikelySubtags, c.minimal))
            << c.id;
    }
    EXPECT_EQ("-1", call(uloc_addLikelySubtags, "abcdefghijklm", U_ILLEGAL_ARGUMENT_ERROR))
        << "a language too long";
    // The ID is 66 characters long, 60 of them in the variant; its language is fine, unlike the
    // case above.
    EXPECT_EQ("-1", call(uloc_minimizeSubtags, ("de_DE_" + std::string(60, 'V')).c_str(),
                         U_ILLEGAL_ARGUMENT_ERROR))
        << "an ID too long";
    EXPECT_EQ("-1", call(uloc_addLikelySubtags, "de@a;b=c", U_INVALID_FORMAT_ERROR));

    char small[5];
    UErrorCode status = U_ZERO_ERROR;
    // The return value is the full length, 10 for zh_Hans_CN, although only 5 bytes fit. The
    // buffer is filled without a NUL, so the string below is built with an explicit length.
    EXPECT_EQ(10, uloc_addLikelySubtags("zh", small, sizeof(small), &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    EXPECT_EQ("zh_Ha", std::string(small, 5));
    // A status that already holds an error on entry must make the call return -1.
    status = U_MEMORY_ALLOCATION_ERROR;
    EXPECT_EQ(-1, uloc_minimizeSubtags("zh", small, sizeof(small), &status));
}

TEST(LocaleOrientation, FromLayoutData) {
    const struct {
        const char *id;
        ULayoutType characters, lines;
    } kCases[] = {
        {"en_US", ULOC_LAYOUT_LTR, ULOC_LAYOUT_TTB},
        {"ar_EG", ULOC_LAYOUT_RTL, ULOC_LAYOUT_TTB},  // lines from root
        {"he", ULOC_LAYOUT_RTL, ULOC_LAYOUT_TTB},
        {"iw", ULOC_LAYOUT_RTL, ULOC_LAYOUT_TTB},  // an alias of he
        {"ja", ULOC_LAYOUT_LTR, ULOC_LAYOUT_TTB},
        {"xx", ULOC_LAYOUT_LTR, ULOC_LAYOUT_TTB},  // the default locale's, or root's
    };
    UErrorCode status = U_ZERO_ERROR;
    // The row for xx has no data of its own and may take the default locale's orientation, so the
    // default is fixed to a left-to-right locale first.
    uloc_setDefault("en_US", &status);
    for (const auto &c : kCases) {
        EXPECT_EQ(c.characters, uloc_getCharacterOrientation(c.id, &status)) << c.id;
        // One status runs through all rows and is checked after the loop. It must still be
        // U_ZERO_ERROR, so reaching the answer through root, an alias or the default may not leave
        // a warning.
        EXPECT_EQ(c.lines, uloc_getLineOrientation(c.id, &status)) << c.id;
    }
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(ULOC_LAYOUT_UNKNOWN,
              uloc_getCharacterOrientation(("de_" + std::string(60, 'V')).c_str(), &status))
        << "too long to canonicalize";
    // With an error already set, even ar, which is right-to-left in the table, gives
    // ULOC_LAYOUT_UNKNOWN.
    status = U_ILLEGAL_ARGUMENT_ERROR;
    EXPECT_EQ(ULOC_LAYOUT_UNKNOWN, uloc_getCharacterOrientation("ar", &status));
}

TEST(InstalledLocales, NamesAndObjects) {
    int32_t count = uloc_countAvailable();
    // Stops here if the list is empty or nearly so, since the checks below would then say little.
    ASSERT_GT(count, 100);
    std::set<std::string> names;
    for (int32_t i = 0; i < count; ++i) {
        const char *name = uloc_getAvailable(i);
        ASSERT_NE(nullptr, name);
        names.insert(name);
    }
    // The set drops duplicates, so equal sizes mean that each installed name is listed once.
    EXPECT_EQ((size_t)count, names.size());
    EXPECT_TRUE(names.count("de_AT") && names.count("zh_Hant_TW") && names.count("en"));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Valid indexes run from 0 to count - 1; both neighbours of that range give null.
    EXPECT_EQ(nullptr, uloc_getAvailable(count));
    EXPECT_EQ(nullptr, uloc_getAvailable(-1));

    int32_t objects = 0;
    const zyl::Locale *locales = zyl::Locale::getAvailableLocales(objects);
    ASSERT_EQ(count, objects);
    // The same address from a second call shows that the array is kept by the library, and nothing
    // here deletes it.
    EXPECT_EQ(locales, zyl::Locale::getAvailableLocales(objects)) << "built once";
    for (int32_t i = 0; i < count; ++i) {
        char canonical[100];
        UErrorCode status = U_ZERO_ERROR;
        uloc_canonicalize(uloc_getAvailable(i), canonical, sizeof(canonical), &status);
        // The objects follow the order of uloc_getAvailable. Their names are the canonical forms,
        // so the raw name is canonicalized before the comparison.
        EXPECT_STREQ(canonical, locales[i].getName());
    }
}

// An enumeration over a fixed list of names.
struct NameList {
    std::vector<const char *> names;
    // The caller closes the enumeration. Both users keep the NameList alive until after
    // uenum_close, so the names cannot disappear during the enumeration.
    UEnumeration *open() {
        UErrorCode status = U_ZERO_ERROR;
        return uenum_openCharStringsEnumeration(names.data(), (int32_t)names.size(), &status);
    }
};

// Returns "-" when the length is negative, which the table uses for no match. That case must still
// leave a success status: finding nothing is reported through how and is not an error.
std::string accept(const char *header, NameList available, UAcceptResult *how) {
    UEnumeration *en = available.open();
    char result[60];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_acceptLanguageFromHTTP(result, sizeof(result), how, header, en, &status);
    uenum_close(en);
    EXPECT_TRUE(U_SUCCESS(status)) << header << ": " << u_errorName(status);
    return length < 0 ? "-" : std::string(result, length);
}

TEST(AcceptLanguage, WeightsExactMatchesAndParents) {
    // The order is deliberately unsorted and the longest names, de_DE and en_US, have 5
    // characters. The rows on parent length depend on that, so adding a longer name changes what
    // they test.
    const NameList kAvailable = {{"de_DE", "en", "fr", "en_US", "de"}};
    const struct {
        const char *header, *expected;
        UAcceptResult how;
        const char *why;
    } kCases[] = {
        {"fr;q=0.5, de-DE, en;q=0.9", "de_DE", ULOC_ACCEPT_VALID, "de_DE is tried first"},
        {"fr;q=0.5, en;q=0.9", "en", ULOC_ACCEPT_VALID, "by weight"},
        {"fr ; q = 0.5 , en ; q=0.4", "fr", ULOC_ACCEPT_VALID, "white space around the weight"},
        {"de-CH, fr;q=0.1", "fr", ULOC_ACCEPT_VALID, "an exact match of any range first"},
        {"de-CH", "de", ULOC_ACCEPT_FALLBACK, "the parent"},
        {"en-US-POSIX", "en_US", ULOC_ACCEPT_FALLBACK,
         "a parent as long as the longest available name"},
        {"de_DE_PREEURO_1901_X", "de_DE", ULOC_ACCEPT_FALLBACK,
         "a parent longer than any available name is shortened"},
        {"pt-BR, es;q=0.3", "-", ULOC_ACCEPT_FAILED, "nothing"},
        {",, ,en", "en", ULOC_ACCEPT_VALID, "empty items"},
        {"en;q=0.000, fr;q=1.", "fr", ULOC_ACCEPT_VALID, "a zero weight still counts, last"},
        {"EN", "en", ULOC_ACCEPT_VALID, "ranges are canonicalized"},
    };
    for (const auto &c : kCases) {
        // Starts with a value that no row expects, so a call that leaves how unset fails.
        UAcceptResult how = (UAcceptResult)-1;
        EXPECT_EQ(c.expected, accept(c.header, kAvailable, &how)) << c.header << ": " << c.why;
        EXPECT_EQ(c.how, how) << c.header;
    }
    // Longer lists than the first 30 items.
    std::string header;
    // Adds x0 to x99 with weights that cycle from 0.1 to 0.9, none of them available. The final fr
    // at 0.05 ranks below all of them, so it is found only if all 101 items are kept and sorted.
    for (int i = 0; i < 100; ++i) {
        header += "x" + std::to_string(i) + ";q=0." + std::to_string(i % 9 + 1) + ", ";
    }
    UAcceptResult how;
    EXPECT_EQ("fr", accept((header + "fr;q=0.05").c_str(), kAvailable, &how));
}

TEST(AcceptLanguage, Arguments) {
    NameList available = {{"en"}};
    UEnumeration *en = available.open();
    const char *list[] = {"en_GB", "en"};
    // Exactly enough for "en" and its NUL, so the first call succeeds without a warning.
    char result[3];
    UAcceptResult how;
    UErrorCode status = U_ZERO_ERROR;
    // A count of 1 hides the second list entry, so en can only be reached as the parent of en_GB.
    EXPECT_EQ(2, uloc_acceptLanguage(result, 3, &how, list, 1, en, &status));
    EXPECT_EQ(ULOC_ACCEPT_FALLBACK, how);
    EXPECT_STREQ("en", result);
    status = U_ZERO_ERROR;
    // The enumeration was already used by the call above and is not reset here, yet en must be
    // found again. The return value is the full length 2 although there is room for 1, and how may
    // be null.
    EXPECT_EQ(2, uloc_acceptLanguage(result, 1, nullptr, list, 2, en, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    status = U_ZERO_ERROR;
    // A missing enumeration and, below, a missing header are argument errors that return -1,
    // unlike a search that finds nothing.
    EXPECT_EQ(-1, uloc_acceptLanguage(result, 3, &how, list, 2, nullptr, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(-1, uloc_acceptLanguageFromHTTP(result, 3, &how, nullptr, en, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    uenum_close(en);
}

TEST(LocaleScripts, ScriptCodesByLocale) {
    UScriptCode codes[4];
    UErrorCode status = U_ZERO_ERROR;
    // The assertion protects the comparison below, which reads three codes. Their order is part of
    // the expectation.
    ASSERT_EQ(3, uscript_getCode("ja", codes, 4, &status));
    EXPECT_EQ((std::vector<UScriptCode>{USCRIPT_KATAKANA, USCRIPT_HIRAGANA, USCRIPT_HAN}),
              std::vector<UScriptCode>(codes, codes + 3));
    EXPECT_EQ(1, uscript_getCode("sr_Latn_RS", codes, 4, &status));
    EXPECT_EQ(USCRIPT_LATIN, codes[0]);
    EXPECT_EQ(1, uscript_getCode("de_AT", codes, 4, &status)) << "through the parent";
    EXPECT_EQ(USCRIPT_LATIN, codes[0]);
    // Arab is not a locale with data; the text is then taken as the name of a script.
    EXPECT_EQ(1, uscript_getCode("Arab", codes, 4, &status)) << "a script name";
    EXPECT_EQ(USCRIPT_ARABIC, codes[0]);
    // Finding no script returns 0 and is not an error, as the status check below confirms.
    EXPECT_EQ(0, uscript_getCode("xx_YY", codes, 4, &status)) << "no data of its own";
    EXPECT_EQ(U_ZERO_ERROR, status);
    // The return value here is 2, the number of codes that fit, and not the 3 that ja has. The
    // string functions above differ: they return the full length on overflow.
    EXPECT_EQ(2, uscript_getCode("ja", codes, 2, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status) << "the third does not fit";
}

TEST(LocaleUtility, IDsAndNames) {
    using zyl::LocaleUtility;
    using zyl::UnicodeString;
    // Only the part before the '@' changes case: the language to lowercase, the country and
    // variant to uppercase. The keyword and its value stay as written.
    UnicodeString id(u"EN_us_posix@Collation=PhoneBook");
    UnicodeString canonical;
    LocaleUtility::canonicalLocaleString(&id, canonical);
    EXPECT_TRUE(canonical == UnicodeString(u"en_US_POSIX@Collation=PhoneBook"));
    // A null ID must mark the result as bogus and not leave the string from the previous call in
    // it.
    LocaleUtility::canonicalLocaleString(nullptr, canonical);
    EXPECT_TRUE(canonical.isBogus());

    zyl::Locale l;
    LocaleUtility::initLocaleFromName(UnicodeString(u"de_DE@collation=phonebook"), l);
    EXPECT_STREQ("de_DE@collation=phonebook", l.getName());
    // l still holds de_DE@collation=phonebook at this point, so an ID that is too long must
    // overwrite it with a bogus locale.
    std::u16string longID(128, u'a');
    LocaleUtility::initLocaleFromName(UnicodeString(longID.data(), 128), l);
    EXPECT_TRUE(l.isBogus());
    // The name is appended to what the string already holds, so callers that want only the ID have
    // to pass an empty string.
    UnicodeString name(u"x:");
    LocaleUtility::initNameFromLocale(zyl::Locale("fr", "CA"), name);
    EXPECT_TRUE(name == UnicodeString(u"x:fr_CA"));

    EXPECT_TRUE(LocaleUtility::isFallbackOf(UnicodeString(u"en"), UnicodeString(u"en_US")));
    EXPECT_TRUE(LocaleUtility::isFallbackOf(UnicodeString(u"en"), UnicodeString(u"en")));
    // A plain prefix is not enough: en is a prefix of eng, but the next character has to be '_' or
    // the end. An ID also counts as its own fallback.
    EXPECT_FALSE(LocaleUtility::isFallbackOf(UnicodeString(u"en"), UnicodeString(u"eng")));
    EXPECT_FALSE(LocaleUtility::isFallbackOf(UnicodeString(u"en_US"), UnicodeString(u"en")));

    // An empty package name selects the library's own data, which is why the count has to equal
    // uloc_countAvailable. The table stays with the library and is not deleted here.
    const zyl::Hashtable *installed = LocaleUtility::getAvailableLocaleNames(UnicodeString());
    ASSERT_NE(nullptr, installed);
    EXPECT_EQ(uloc_countAvailable(), installed->count());
    EXPECT_NE(nullptr, installed->get(UnicodeString(u"de_AT")));
    EXPECT_EQ(installed, LocaleUtility::getAvailableLocaleNames(UnicodeString()))
        << "cached per package";
    const zyl::Hashtable *test =
        LocaleUtility::getAvailableLocaleNames(UnicodeString(ZYL_TEST_RES_PACKAGE, -1, US_INV));
    ASSERT_NE(nullptr, test) << "the test package has its own list";
    EXPECT_NE(installed, test);
    // A package that cannot be opened gives null, not an empty table.
    EXPECT_EQ(nullptr, LocaleUtility::getAvailableLocaleNames(UnicodeString(u"/nonexistent/pkg")));
}

TEST(LocaleBased, ValidAndActual) {
    char valid[ULOC_FULLNAME_CAPACITY] = "";
    char actual[ULOC_FULLNAME_CAPACITY] = "";
    // The object works on the two buffers passed in, which are declared before it and so outlive
    // it.
    zyl::LocaleBased based(valid, actual);
    std::string tooLong(100, 'x');
    based.setLocaleIDs("de_AT", tooLong.c_str());
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_STREQ("de_AT", based.getLocaleID(ULOC_VALID_LOCALE, status));
    // The 100 characters are cut to the capacity minus one, which leaves room for the NUL. The
    // input has to be at least that long for this check to mean anything.
    EXPECT_EQ(std::string(ULOC_FULLNAME_CAPACITY - 1, 'x'),
              based.getLocaleID(ULOC_ACTUAL_LOCALE, status))
        << "cut to the buffer";
    // A null argument leaves that buffer alone, so the valid ID is still de_AT, while the shorter
    // "de" fully replaces the long actual ID.
    based.setLocaleIDs(nullptr, "de");
    EXPECT_STREQ("de_AT", based.getLocale(ULOC_VALID_LOCALE, status).getName());
    EXPECT_STREQ("de", based.getLocale(ULOC_ACTUAL_LOCALE, status).getName());
    EXPECT_EQ(U_ZERO_ERROR, status);
    // Only the valid and actual locales are stored, so asking for the requested one is an error.
    // It comes last because it leaves the shared status failed.
    EXPECT_EQ(nullptr, based.getLocaleID(ULOC_REQUESTED_LOCALE, status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

}  // namespace
