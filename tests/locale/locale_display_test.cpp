// Display names of locales: whole names and their parts in several display
// locales from our package, the substitutes for missing names, the
// "Fallback" chains of the lookup, the Locale methods, and a cross-check
// against CLDR's XML when it is installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "locale/locale_data.h"
#include "zyl/locale.h"
#include "zyl/locale_id.h"
#include "zyl/string_functions.h"

namespace {

// One UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair four for its two units,
// so four bytes per unit plus one for the terminator is enough. The final resize cuts the string
// to the n bytes really written; a length of 0 gives "".
std::string utf8(const UChar *s, int32_t length) {
    std::string out(4 * length + 1, '\0');
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(&out[0], (int32_t)out.size(), &n, s, length, &status);
    out.resize(n);
    return out;
}

using DisplayPart = int32_t (*)(const char *, const char *, UChar *, int32_t, UErrorCode *);

// Text and status are kept together because a call can return usable text along with a warning, as
// when a code stands in for a missing name.
struct Shown {
    std::string text;
    UErrorCode status;
};

Shown show(DisplayPart f, const char *id, const char *displayLocale) {
    UChar buffer[300];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = f(id, displayLocale, buffer, 300, &status);
    // On failure the buffer is not read, and "!" matches none of the expected names. U_FAILURE is
    // false for warnings, so a substitute that comes with U_USING_DEFAULT_WARNING keeps its text.
    return {U_FAILURE(status) ? "!" : utf8(buffer, length), status};
}

// The language comes first and the other parts follow in parentheses, joined by commas.
// "zh_Hant@collation=stroke" gives "Chinese", then "Traditional" for the script and "Sort
// Order=Stroke Sort Order" for the keyword. Without a language the parts stand alone, as "_US"
// shows.
TEST(LocaleDisplay, WholeNames) {
    const struct {
        const char *id, *displayLocale, *expected;
        UErrorCode status;
        const char *why;
    } kCases[] = {
        {"de_DE", "en", "German (Germany)", U_ZERO_ERROR, "language and country"},
        {"de", "en", "German", U_ZERO_ERROR, "a language alone has no parentheses"},
        {"fr_CA", "de", "Französisch (Kanada)", U_ZERO_ERROR, "another display locale"},
        {"de_DE", "ja", "ドイツ語 (ドイツ)", U_ZERO_ERROR, "the pattern is the same everywhere"},
        {"zh_Hant@collation=stroke", "en", "Chinese (Traditional, Sort Order=Stroke Sort Order)",
         U_ZERO_ERROR, "script and keyword"},
        {"en_US@currency=EUR", "fr", "anglais (États-Unis, devise=euro)", U_ZERO_ERROR,
         "a currency's display name"},
        {"en__POSIX", "en", "English (Computer)", U_ZERO_ERROR, "a variant"},
        {"sr_YU", "en", "Serbian (Serbia)", U_ZERO_ERROR, "YU is named as RS"},
        {"in_ID", "en", "Indonesian (Indonesia)", U_ZERO_ERROR, "in is named as id"},
        {"xx_YY", "en", "xx (YY)", U_USING_DEFAULT_WARNING, "no names: the codes"},
        {"123", "en", "123", U_USING_DEFAULT_WARNING, "a number is never a language"},
        {"_US", "en", "United States", U_ZERO_ERROR, "no language: no parentheses"},
        {"@collation=phonebook", "en", "Sort Order=Phonebook Sort Order", U_ZERO_ERROR,
         "keywords alone"},
        {"de_AT", "de_AT", "Deutsch (Österreich)", U_ZERO_ERROR,
         "display data through the display locale's parent"},
        {"es_419", "en", "Spanish (Latin America)", U_ZERO_ERROR, "a numeric region"},
    };
    for (const auto &c : kCases) {
        Shown s = show(uloc_getDisplayName, c.id, c.displayLocale);
        EXPECT_EQ(c.expected, s.text) << c.id << " in " << c.displayLocale << ": " << c.why;
        // The status is compared exactly, since the text "xx (YY)" alone would not tell whether
        // the codes were reported as substitutes.
        EXPECT_EQ(c.status, s.status) << c.id << ": " << c.why << ": " << u_errorName(s.status);
    }
}

TEST(LocaleDisplay, Parts) {
    EXPECT_EQ("Deutsch", show(uloc_getDisplayLanguage, "de_CH", "de").text);
    EXPECT_EQ("Schweiz", show(uloc_getDisplayCountry, "de_CH", "de").text);
    EXPECT_EQ("Kyrillisch", show(uloc_getDisplayScript, "sr_Cyrl", "de").text);
    EXPECT_EQ("Computer", show(uloc_getDisplayVariant, "en_US_POSIX", "en").text);
    // An unknown code and an absent field have different results: "qqq" comes back as its own name
    // with a warning, while the missing country of "de" gives an empty name and no warning.
    Shown missing = show(uloc_getDisplayLanguage, "qqq", "en");
    EXPECT_EQ("qqq", missing.text);
    EXPECT_EQ(U_USING_DEFAULT_WARNING, missing.status);
    Shown empty = show(uloc_getDisplayCountry, "de", "en");
    EXPECT_EQ("", empty.text) << "no country: an empty name";
    EXPECT_EQ(U_ZERO_ERROR, empty.status);

    UChar buffer[40];
    UErrorCode status = U_ZERO_ERROR;
    // The result is a count of UTF-16 units without the terminator, 10 for "Sortierung", and the
    // next check converts just that many.
    EXPECT_EQ(10, uloc_getDisplayKeyword("collation", "de", buffer, 40, &status));
    EXPECT_EQ("Sortierung", utf8(buffer, 10));
    status = U_ZERO_ERROR;
    int32_t length = uloc_getDisplayKeywordValue("de@collation=phonebook", "collation", "de",
                                                 buffer, 40, &status);
    EXPECT_EQ("Telefonbuch-Sortierung", utf8(buffer, length));
    status = U_ZERO_ERROR;
    // The keyword name is given in upper case on purpose: it must find "currency" in the ID
    // whatever its case.
    length = uloc_getDisplayKeywordValue("de@currency=EUR", "CURRENCY", "en", buffer, 40, &status);
    EXPECT_EQ("Euro", utf8(buffer, length));
    status = U_ZERO_ERROR;
    // Here the keyword is present but its value has no name, so the value itself is returned with
    // a warning. When the ID lacks the keyword altogether, as in the last check of this test, the
    // length is 0.
    length = uloc_getDisplayKeywordValue("de@currency=QQQ", "currency", "en", buffer, 40, &status);
    EXPECT_EQ("QQQ", utf8(buffer, length)) << "a currency without a name";
    EXPECT_EQ(U_USING_DEFAULT_WARNING, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(0, uloc_getDisplayKeywordValue("de", "collation", "en", buffer, 40, &status))
        << "no value";
}

TEST(LocaleDisplay, BuffersAndArguments) {
    // Preflighting measures the whole name; a small buffer gets its start.
    UErrorCode status = U_ZERO_ERROR;
    const char *id = "zh_Hant_TW@collation=stroke;currency=TWD";
    // A null buffer is accepted together with capacity 0 and measures the name. The length from
    // this call must be the same as from the call with room for everything, and it sets the
    // capacities tried in the loop.
    int32_t length = uloc_getDisplayName(id, "en", nullptr, 0, &status);
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    UChar full[200];
    status = U_ZERO_ERROR;
    EXPECT_EQ(length, uloc_getDisplayName(id, "en", full, 200, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ("Chinese (Traditional, Taiwan, Sort Order=Stroke Sort Order, Currency=New Taiwan "
              "Dollar)",
              utf8(full, length))
        << "keywords in name order";
    // The capacities cut the name at telling places: after one letter, after "Chinese (" with 9
    // units, one unit into the script name with 10, one unit before the end, and exactly at the
    // end. The returned length stays that of the whole name each time.
    for (int32_t capacity : {1, 9, 10, length - 1, length}) {
        UChar small[200];
        status = U_ZERO_ERROR;
        EXPECT_EQ(length, uloc_getDisplayName(id, "en", small, capacity, &status)) << capacity;
        // With capacity equal to length every unit fits but the terminating zero does not, which
        // is a warning. Anything shorter loses text and is an error.
        EXPECT_EQ(capacity == length ? U_STRING_NOT_TERMINATED_WARNING : U_BUFFER_OVERFLOW_ERROR,
                  status);
        // Just the first capacity units are compared, because no terminator is promised at these
        // sizes.
        EXPECT_EQ(0, u_memcmp(small, full, capacity)) << "the start of the name";
    }
    status = U_ZERO_ERROR;
    // A null buffer with a capacity other than 0 contradicts itself, so it is an argument error
    // and not a request to measure.
    EXPECT_EQ(0, uloc_getDisplayName("de", "en", nullptr, 5, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(0, uloc_getDisplayName("de@a;b=c", "en", full, 200, &status));
    EXPECT_EQ(U_INVALID_FORMAT_ERROR, status);
    status = U_ZERO_ERROR;
    // A language of 300 letters is refused as an argument, unlike the short unknown code "qqq",
    // which is shown as it stands.
    std::string longLanguage(300, 'a');
    EXPECT_EQ(0, uloc_getDisplayLanguage(longLanguage.c_str(), "en", full, 200, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(LocaleDisplay, FallbackChains) {
    // The test package's bundles: "fbde" names "de" as the fallback of its
    // Languages (no "fr" of its own); "fbself" names itself.
    const char *pkg = ZYL_TEST_RES_PACKAGE;
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The lookup asks "fbde" for "fr", finds nothing there, and goes on to the table of "de" that
    // its fallback names. The null argument means there is no subtable between "Languages" and the
    // key.
    const UChar *s =
        zyl::locdata::lookupTableString(pkg, "fbde", "Languages", nullptr, "fr", &length, &status);
    ASSERT_NE(nullptr, s) << u_errorName(status);
    EXPECT_EQ("Französisch", utf8(s, length));
    status = U_ZERO_ERROR;
    s = zyl::locdata::lookupTableString(pkg, "fbde", "Languages", nullptr, "x", &length, &status);
    EXPECT_EQ(nullptr, s);
    EXPECT_EQ(U_MISSING_RESOURCE_ERROR, status) << "not in the fallback either";
    status = U_ZERO_ERROR;
    // "fr" is missing from "fbself", so the lookup has to follow the fallback and arrives at the
    // bundle it came from. It must stop with an error of its own kind and not go round for ever.
    s = zyl::locdata::lookupTableString(pkg, "fbself", "Languages", nullptr, "fr", &length,
                                        &status);
    EXPECT_EQ(nullptr, s);
    EXPECT_EQ(U_INTERNAL_PROGRAM_ERROR, status) << "a chain back to itself";
    status = U_ZERO_ERROR;
    // A key the bundle holds itself is found before the fallback is looked at, so the
    // self-reference does no harm here.
    s = zyl::locdata::lookupTableString(pkg, "fbself", "Languages", nullptr, "own", &length,
                                        &status);
    EXPECT_EQ("its own", utf8(s, length));
}

TEST(LocaleDisplay, LocaleMethods) {
    zyl::Locale german("de", "DE");
    zyl::UnicodeString name;
    german.getDisplayName(zyl::Locale::getEnglish(), name);
    EXPECT_TRUE(name == zyl::UnicodeString(u"German (Germany)"));
    // The string still holds "German (Germany)" at this point, so the check also shows that the
    // methods replace the old contents and do not append to them.
    german.getDisplayCountry(zyl::Locale::getFrench(), name);
    EXPECT_TRUE(name == zyl::UnicodeString(u"Allemagne"));
    // Longer than the first 56-unit buffer.
    UErrorCode status = U_ZERO_ERROR;
    zyl::Locale l = zyl::Locale::createFromName("zh_Hant_TW@collation=stroke;currency=TWD");
    l.getDisplayName(zyl::Locale::getEnglish(), name);
    UChar flat[200];
    status = U_ZERO_ERROR;
    // The C function and the method must agree on the length. That would fail if the method
    // returned the part that fitted its first buffer and did not try again with a larger one.
    EXPECT_EQ(uloc_getDisplayName(l.getName(), "en", flat, 200, &status), name.length());
    EXPECT_GT(name.length(), 56);
    // The default locale is process-wide and stays French after this test, so tests that depend on
    // it have to set it themselves.
    zyl::Locale::setDefault(zyl::Locale("fr"), status);
    german.getDisplayLanguage(name);
    EXPECT_TRUE(name == zyl::UnicodeString(u"allemand")) << "in the default locale";
    zyl::Locale bogus = zyl::Locale::createFromName("en_ABCD_USAX");
    // The string holds "allemand" from the call before, so a length of 0 means that the method
    // emptied it, not merely that it wrote nothing.
    bogus.getDisplayName(name);
    EXPECT_EQ(0, name.length());
}

// ---- cross-check with CLDR ----

std::string decodeEntities(std::string s) {
    const std::pair<const char *, const char *> kEntities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto &e : kEntities) {
        // Each replacement makes the string shorter, so the loop comes to an end even though every
        // search starts again at the front.
        for (size_t at; (at = s.find(e.first)) != std::string::npos;) {
            s.replace(at, strlen(e.first), e.second);
        }
    }
    return s;
}

// The display names a CLDR main file itself holds (no inherited ones):
// "language/de", "territory/DE", "script/Hant", "variant/POSIX",
// "key/collation", "type/collation/phonebook".
std::map<std::string, std::string> cldrNames(const std::string &locale) {
    std::map<std::string, std::string> names;
    std::ifstream in(std::string(ZYL_CLDR_DIR) + "/main/" + locale + ".xml");
    std::stringstream text;
    // A file that cannot be opened adds nothing to the text, so the result is an empty map. The
    // caller asserts against that.
    text << in.rdbuf();
    std::string xml = text.str();
    // The closing ">" must follow the type attribute directly, so elements with further attributes
    // after it, such as alternative forms, are passed over and cannot overwrite the plain name.
    // The expressions are static so that they are compiled once and not for each display locale.
    static const std::regex element(
        R"re(<(language|territory|script|variant|key) type="([^"]+)">([^<]*)<)re");
    static const std::regex type(R"re(<type key="([^"]+)" type="([^"]+)">([^<]*)<)re");
    // The iterators and their matches point into xml, so that string must stay alive and unchanged
    // through both loops.
    for (std::sregex_iterator i(xml.begin(), xml.end(), element), end; i != end; ++i) {
        names[(*i)[1].str() + "/" + (*i)[2].str()] = decodeEntities((*i)[3]);
    }
    for (std::sregex_iterator i(xml.begin(), xml.end(), type), end; i != end; ++i) {
        names["type/" + (*i)[1].str() + "/" + (*i)[2].str()] = decodeEntities((*i)[3]);
    }
    return names;
}

TEST(LocaleDisplay, MatchesCLDR) {
    struct stat st;
    // The XML is an optional install, so a machine without it skips the test instead of failing
    // it. Only en.xml is looked for here; a missing file for another display locale fails the
    // assertion in the loop.
    if (stat(ZYL_CLDR_DIR "/main/en.xml", &st) != 0) {
        GTEST_SKIP() << "CLDR 41 is not installed (apt-get install unicode-cldr-core)";
    }
    const struct {
        const char *language, *script, *country, *variant, *keyword, *value;
    } kIDs[] = {
        {"de", "", "DE", "", "", ""},
        {"fr", "", "CA", "", "", ""},
        {"zh", "Hant", "TW", "", "collation", "stroke"},
        {"sr", "Latn", "RS", "", "", ""},
        {"en", "", "US", "POSIX", "", ""},
        {"ja", "", "JP", "", "calendar", "japanese"},
        {"ar", "", "EG", "", "numbers", "arab"},
    };
    int checked = 0;
    for (const char *displayLocale : {"en", "de", "fr", "ja", "ru", "ar"}) {
        std::map<std::string, std::string> names = cldrNames(displayLocale);
        ASSERT_FALSE(names.empty()) << displayLocale;
        // An empty result means that the file has no such name of its own. The checks below leave
        // those out, because the library may then take the name from a parent, which this
        // comparison does not follow.
        auto cldr = [&](const std::string &key) {
            auto it = names.find(key);
            return it == names.end() ? std::string() : it->second;
        };
        for (const auto &id : kIDs) {
            // The first four entries are in the order of the parts array below, and the fifth
            // belongs to the keyword value. A field the ID lacks becomes "" and is skipped like a
            // name the file lacks.
            std::string expected[5] = {
                cldr(std::string("language/") + id.language),
                *id.script ? cldr(std::string("script/") + id.script) : "",
                *id.country ? cldr(std::string("territory/") + id.country) : "",
                *id.variant ? cldr(std::string("variant/") + id.variant) : "",
                *id.keyword ? cldr(std::string("type/") + id.keyword + "/" + id.value) : "",
            };
            // The "_" before the country is unconditional because every row has one, while those
            // for script and variant depend on the field. The third row gives "zh_Hant_TW" and
            // then "@collation=stroke".
            std::string localeID = std::string(id.language) + (*id.script ? "_" : "") + id.script +
                                   "_" + id.country + (*id.variant ? "_" : "") + id.variant;
            if (*id.keyword) {
                localeID += std::string("@") + id.keyword + "=" + id.value;
            }
            DisplayPart parts[4] = {uloc_getDisplayLanguage, uloc_getDisplayScript,
                                    uloc_getDisplayCountry, uloc_getDisplayVariant};
            for (int part = 0; part < 4; ++part) {
                if (!expected[part].empty()) {  // names the file itself holds
                    EXPECT_EQ(expected[part],
                              show(parts[part], localeID.c_str(), displayLocale).text)
                        << localeID << " in " << displayLocale;
                    ++checked;
                }
            }
            // The keyword value is checked apart from the other parts because its function takes
            // the keyword as an extra argument and does not fit DisplayPart.
            if (!expected[4].empty()) {
                UChar buffer[100];
                UErrorCode status = U_ZERO_ERROR;
                int32_t length = uloc_getDisplayKeywordValue(localeID.c_str(), id.keyword,
                                                             displayLocale, buffer, 100, &status);
                EXPECT_EQ(expected[4], utf8(buffer, length)) << localeID << " in " << displayLocale;
                ++checked;
            }
        }
    }
    // This guards against a test that passes because it found nothing to compare. The seven IDs
    // hold 7 languages, 2 scripts, 7 countries, 1 variant and 3 keyword values, 20 in all, which
    // makes at most 120 checks over six display locales. Up to 19 names may be absent from the
    // files.
    EXPECT_GT(checked, 100);
}

}  // namespace
