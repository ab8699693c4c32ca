// The locale data of our package (datapkg/locales, from CLDR 41) as the
// library reads it: fallback through the flattened bundles, alias bundles,
// the special bundles, converter display names, and the regeneration of a
// committed source byte for byte when CLDR is installed.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "zyl/converter.h"
#include "zyl/resource_bundle.h"
#include "zyl/string_functions.h"

namespace {

// Converts in two passes. The first has no buffer and only measures, which leaves an overflow
// error in status, so status is cleared before the second pass; a call given a failed status would
// do nothing. The capacity n + 1 counts the string's own terminator. A single "é" is one UChar but
// gives n = 2.
std::string utf8(const UChar *s, int32_t length) {
    std::string out;
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = 0;
    u_strToUTF8(nullptr, 0, &n, s, length, &status);
    out.resize((size_t)n);
    status = U_ZERO_ERROR;
    u_strToUTF8(&out[0], n + 1, &n, s, length, &status);
    return out;
}

// The string at table/key of a locale, looked up as the display-name code
// does (the table with fallback, then the item with fallback).
struct Found {
    // Both strings stay empty when the lookup fails; otherwise actual names the locale whose
    // bundle supplied the item, which may be a parent of the one asked for.
    std::string text, actual;
    UErrorCode status;
};

// The calls share one status and check nothing in between: after a failure the later calls return
// without work, so the first error is the one that reaches the caller.
Found lookup(const char *locale, const char *table, const char *key) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *b = ures_open(nullptr, locale, &status);
    UResourceBundle *t = ures_getByKeyWithFallback(b, table, nullptr, &status);
    UResourceBundle *item = ures_getByKeyWithFallback(t, key, nullptr, &status);
    int32_t length = 0;
    const UChar *s = ures_getString(item, &length, &status);
    // The text is converted only on success, since a failed ures_getString gives no string to
    // read.
    Found f{U_SUCCESS(status) ? utf8(s, length) : std::string(), "", status};
    // A separate status keeps the locale query from changing the lookup's own result, which the
    // tests compare.
    UErrorCode localeStatus = U_ZERO_ERROR;
    const char *actual = ures_getLocaleByType(item, ULOC_ACTUAL_LOCALE, &localeStatus);
    if (U_SUCCESS(status) && actual != nullptr) f.actual = actual;
    ures_close(item);
    ures_close(t);
    ures_close(b);
    return f;
}

TEST(LocaleData, DisplayNamesThroughTheFlattenedChains) {
    // The column from is the locale that must have supplied the text, so a row fails even when the
    // right words come from the wrong bundle. An empty text marks a row whose lookup must fail
    // with a type mismatch, because the key leads to a table and not to a string.
    struct Case {
        const char *locale, *table, *key, *text, *from, *why;
    } cases[] = {
        {"de", "Languages", "fr", "Französisch", "de", "a language's own name"},
        {"de_AT", "Languages", "en", "Englisch", "de", "de_AT stores only what differs"},
        {"de_CH", "Countries", "DE", "Deutschland", "de", "a regional variant"},
        {"en_AU", "Countries", "US", "United States", "en", "en_001's data folded in"},
        {"es_MX", "Languages", "en", "inglés", "es", "es_419's data folded in"},
        {"zh_TW", "Countries", "TW", "台灣", "zh_Hant", "an alias bundle, then zh_Hant"},
        {"zh_Hant_HK", "Languages", "de", "德文", "zh_Hant", "below a whole bundle"},
        {"sr_RS", "Languages", "de", "немачки", "sr", "sr_RS is sr_Cyrl_RS"},
        {"sh", "Languages", "de", "nemački", "sr_Latn", "a deprecated ID of a whole bundle"},
        {"no", "Languages", "de", "tysk", "nb", "no is nb, which holds CLDR's no"},
        {"iw", "Languages", "he", "עברית", "he", "iw is he"},
        {"ar", "layout", "characters", "right-to-left", "ar", "a right-to-left locale"},
        {"ar", "layout", "lines", "top-to-bottom", "root", "the rest of layout from root"},
        {"ja", "Types", "calendar", "", "", "Types is a table of tables"},
    };
    for (const Case &c : cases) {
        Found f = lookup(c.locale, c.table, c.key);
        // Nothing was found in such a row, so there is neither a text nor a source locale to
        // compare.
        if (*c.text == 0) {
            EXPECT_EQ(U_RESOURCE_TYPE_MISMATCH, f.status) << c.locale << ": " << c.why;
            continue;
        }
        EXPECT_TRUE(U_SUCCESS(f.status)) << c.locale << ": " << u_errorName(f.status);
        EXPECT_EQ(c.text, f.text) << c.locale << " " << c.table << "/" << c.key << ": " << c.why;
        EXPECT_EQ(c.from, f.actual) << c.locale << ": " << c.why;
    }
    // Currencies: [symbol, display name].
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *de = ures_open(nullptr, "de", &status);
    UResourceBundle *eur = ures_getByKeyWithFallback(de, "Currencies", nullptr, &status);
    // eur is both the parent and the object to fill: the handle moves from the Currencies table
    // down to the EUR entry, and one ures_close is enough for both steps.
    eur = ures_getByKeyWithFallback(eur, "EUR", eur, &status);
    int32_t length = 0;
    const UChar *name = ures_getStringByIndex(eur, 1, &length, &status);
    EXPECT_EQ("Euro", utf8(name, length));
    // Stricter than U_SUCCESS, which would also let fallback warnings pass.
    EXPECT_EQ(U_ZERO_ERROR, status);
    ures_close(eur);
    ures_close(de);
}

TEST(LocaleData, WholeBundlesEndTheirChain) {
    // zh_Hant is written whole and marked no-fallback: its chain has no zh.
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *b = ures_open(nullptr, "zh_Hant_HK", &status);
    // The key is asked of zh_Hant_HK, but the value has to come from zh_Hant, the end of the
    // chain.
    UResourceBundle *r = ures_getByKey(b, "Version", nullptr, &status);
    EXPECT_STREQ("zh_Hant", ures_getLocale(r, &status));
    ures_close(r);
    ures_close(b);
    // Opening and reading through fallback may leave a warning in status, and the next assertion
    // accepts only U_ZERO_ERROR.
    status = U_ZERO_ERROR;
    b = ures_openDirect(nullptr, "zh_Hant", &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    EXPECT_STREQ("41.0", ures_getVersionNumber(b));
    ures_close(b);
}

TEST(LocaleData, SpecialBundles) {
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration *locales = ures_openAvailableLocales(nullptr, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    // The names are copied into strings because those returned by uenum_next belong to the
    // enumeration, which is closed before the set is used.
    std::set<std::string> installed;
    const char *name;
    while ((name = uenum_next(locales, nullptr, &status)) != nullptr) installed.insert(name);
    uenum_close(locales);
    // A lower bound rather than an exact count, so that adding locales does not break the test
    // while a largely empty list does.
    EXPECT_GT(installed.size(), 400u);
    for (const char *l : {"de", "en", "en_US", "zh_Hant_TW", "sr_Latn", "nb", "ja_JP"}) {
        EXPECT_EQ(1u, installed.count(l)) << l;
    }
    for (const char *l : {"root", "iw", "no", "zh_TW", "sr_RS"}) {
        EXPECT_EQ(0u, installed.count(l)) << l << " is an alias or root";
    }
    // Every installed locale opens by its own name.
    for (const std::string &l : installed) {
        // Reset for each locale, or one failure would make every later open fail too and hide
        // which bundle is at fault.
        status = U_ZERO_ERROR;
        UResourceBundle *b = ures_openDirect(nullptr, l.c_str(), &status);
        EXPECT_EQ(U_ZERO_ERROR, status) << l;
        ures_close(b);
    }

    // A path names nested keys separated by '/'. Spaces and dots belong to the key, so
    // "mapTimezones/windows/W. Europe Standard Time" has three steps.
    struct Case {
        const char *bundle, *path, *text;
    } cases[] = {
        {"likelySubtags", "zh", "zh_Hans_CN"},
        {"likelySubtags", "sr", "sr_Cyrl_RS"},
        {"likelySubtags", "und_TW", "zh_Hant_TW"},
        {"supplementalData", "mapTimezones/windows/Pacific Standard Time", "America/Los_Angeles"},
        {"supplementalData", "mapTimezones/windows/W. Europe Standard Time", "Europe/Berlin"},
    };
    for (const Case &c : cases) {
        status = U_ZERO_ERROR;
        UResourceBundle *b = ures_openDirect(nullptr, c.bundle, &status);
        // ures_findSubResource takes a writable char pointer, so it gets a copy and not the string
        // literal.
        std::string path = c.path;
        UResourceBundle *r = ures_findSubResource(b, &path[0], nullptr, &status);
        int32_t length = 0;
        const UChar *s = ures_getString(r, &length, &status);
        EXPECT_EQ(U_ZERO_ERROR, status) << c.path;
        EXPECT_EQ(c.text, utf8(s, length)) << c.path;
        ures_close(r);
        ures_close(b);
    }
    // Every likely-subtags value fits the 56-byte buffers that read them.
    status = U_ZERO_ERROR;
    UResourceBundle *likely = ures_openDirect(nullptr, "likelySubtags", &status);
    // Guards the loop below, which would pass without checking anything if the bundle were empty.
    EXPECT_GT(ures_getSize(likely), 1800);
    while (ures_hasNext(likely)) {
        int32_t length = 0;
        ures_getNextString(likely, &length, nullptr, &status);
        // At most 55 units may be used, which leaves the last of the 56 for the terminating NUL.
        EXPECT_LT(length, 56);
    }
    ures_close(likely);
}

TEST(LocaleData, LocaleScripts) {
    struct Case {
        const char *locale;
        // Compared as a vector, so the order of the script codes counts as well as their number:
        // "Hira" before "Kana" would fail for ja.
        std::vector<std::string> scripts;
    } cases[] = {
        {"ja", {"Kana", "Hira", "Hani"}},
        {"ko", {"Hang", "Hani"}},
        {"zh_Hant_TW", {"Hani"}},
        {"sr_Latn", {"Latn"}},
        {"sr", {"Cyrl"}},
        {"de_AT", {"Latn"}},
    };
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        UResourceBundle *b = ures_open(nullptr, c.locale, &status);
        // LocaleScript is read as an array even where a locale has a single script, such as sr
        // with one "Cyrl".
        UResourceBundle *s = ures_getByKey(b, "LocaleScript", nullptr, &status);
        std::vector<std::string> scripts;
        for (int32_t i = 0; i < ures_getSize(s); ++i) {
            int32_t length = 0;
            const UChar *code = ures_getStringByIndex(s, i, &length, &status);
            scripts.push_back(utf8(code, length));
        }
        EXPECT_EQ(c.scripts, scripts) << c.locale;
        ures_close(s);
        ures_close(b);
    }
}

TEST(LocaleData, ConverterDisplayNames) {
    // The status tells where the name came from: U_ZERO_ERROR for the locale's own bundle, the
    // fallback warning for a parent (de_AT takes it from de), the default warning for root (UTF-8
    // in fr). Where no bundle has a name, the converter's own name is returned with U_ZERO_ERROR.
    struct Case {
        const char *converter, *locale, *name;
        UErrorCode status;
    } cases[] = {
        {"ISO-8859-1", "de", "Westeuropäisch (ISO-8859-1)", U_ZERO_ERROR},
        {"ISO-8859-1", "de_AT", "Westeuropäisch (ISO-8859-1)", U_USING_FALLBACK_WARNING},
        {"Shift_JIS", "ja", "日本語 (Shift_JIS)", U_ZERO_ERROR},
        {"windows-1252", "zh_TW", "西歐 (Windows-1252)", U_USING_FALLBACK_WARNING},
        {"UTF-8", "fr", "Unicode (UTF-8)", U_USING_DEFAULT_WARNING},
        {"ISO-8859-1", "fi", "ISO-8859-1", U_ZERO_ERROR},  // none in Finnish: the name
        {"EUC-TW", "en", "EUC-TW", U_ZERO_ERROR},
    };
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open(c.converter, &status);
        ASSERT_EQ(U_ZERO_ERROR, status) << c.converter;
        UChar name[64];
        int32_t length = ucnv_getDisplayName(cnv, c.locale, name, 64, &status);
        EXPECT_EQ(c.status, status) << c.converter << " in " << c.locale;
        EXPECT_EQ(c.name, utf8(name, length)) << c.converter << " in " << c.locale;
        // Measuring, and a buffer it exactly fills.
        status = U_ZERO_ERROR;
        // With no buffer the call must still return the full length, here the same one the 64-unit
        // buffer gave.
        EXPECT_EQ(length, ucnv_getDisplayName(cnv, c.locale, nullptr, 0, &status));
        EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
        status = U_ZERO_ERROR;
        // Capacity equal to the length holds every character but no NUL, which is a warning and
        // not an error. For "EUC-TW", capacity 0 overflows, 6 is unterminated and 7 would be
        // enough for both.
        ucnv_getDisplayName(cnv, c.locale, name, length, &status);
        EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, status);
        ucnv_close(cnv);
    }
    UErrorCode status = U_ZERO_ERROR;
    UChar name[8];
    // Without a converter there is no name to fall back on, so the call must report a bad
    // argument.
    ucnv_getDisplayName(nullptr, "en", name, 8, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

// Reads in binary mode so that the comparison sees the exact bytes. A file that cannot be opened
// gives an empty string and no error.
std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LocaleData, RegeneratesACommittedSourceByteForByte) {
    struct stat st;
    // One file stands for the whole CLDR installation. The macro has to be a string literal,
    // because it is joined to the rest of the path at compile time.
    if (stat(ZYL_CLDR_DIR "/main/de_AT.xml", &st) != 0) {
        GTEST_SKIP() << "CLDR 41 is not installed (apt-get install unicode-cldr-core)";
    }
    char pattern[] = "/tmp/zyl-zylgen-XXXXXX";
    const char *dir = mkdtemp(pattern);
    ASSERT_NE(nullptr, dir);
    const std::string source = ZYL_TEST_SOURCE_DIR;
    // The two names cover both kinds of source: de_AT holds only its differences from de, while
    // zh_Hant is written whole.
    for (const char *name : {"de_AT", "zh_Hant"}) {
        // The generator writes into the temporary directory, so the committed sources are only
        // read and never replaced by the test.
        std::string command = std::string(ZYL_GENLOCALES) + " " ZYL_CLDR_DIR " " + dir +
                              " --only " + name + " --converter-names " + source +
                              "/tools/gen_locales/converter_names.txt";
        ASSERT_EQ(0, system(command.c_str())) << command;
        std::string committed = readAll(source + "/datapkg/locales/" + name + ".txt");
        // Needed because readAll gives an empty string for a missing file: without this check, two
        // missing files would compare as equal.
        EXPECT_FALSE(committed.empty());
        EXPECT_EQ(committed, readAll(std::string(dir) + "/" + name + ".txt")) << name;
    }
    std::string cleanup = std::string("rm -rf '") + dir + "'";
    EXPECT_EQ(0, system(cleanup.c_str()));
}

}  // namespace
