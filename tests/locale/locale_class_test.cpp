// The Locale class: construction from IDs and parts, validity, copies,
// keywords and the common locales.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zyl/locale.h"

namespace {

using zyl::Locale;

// Holds copies of the strings, not the pointers the getters return, so a value stays usable after
// its Locale is gone and a whole locale can be compared in one expectation.
struct Fields {
    std::string name, base, language, script, country, variant;
    bool bogus;
};

// Callers pass temporaries, so the text has to be copied before the full expression ends. The
// initializers are positional and must follow the order in which Fields declares its members.
Fields fieldsOf(const Locale &l) {
    return {l.getName(),    l.getBaseName(), l.getLanguage(),  l.getScript(),
            l.getCountry(), l.getVariant(),  (bool)l.isBogus()};
}

// EXPECT_EQ needs this for Fields. A member added to the struct must be added here as well, or
// differences in it go unnoticed.
bool operator==(const Fields &a, const Fields &b) {
    return a.name == b.name && a.base == b.base && a.language == b.language &&
           a.script == b.script && a.country == b.country && a.variant == b.variant &&
           a.bogus == b.bogus;
}

// GoogleTest prints both sides of a failed comparison through this operator, which makes it
// visible which field differs.
std::ostream &operator<<(std::ostream &os, const Fields &f) {
    return os << f.name << " | " << f.base << " | " << f.language << " " << f.script << " "
              << f.country << " " << f.variant << (f.bogus ? " bogus" : "");
}

// A bogus row expects every string to be empty as well as the flag set. The language limit lies
// between two rows: 11 letters are accepted and 12 make the locale bogus.
TEST(LocaleClass, FromNames) {
    const struct {
        const char *id;
        Fields expected;
    } kCases[] = {
        {"en_US", {"en_US", "en_US", "en", "", "US", "", false}},
        {"en_ABCD", {"en_Abcd", "en_Abcd", "en", "Abcd", "", "", false}},
        {"en_ABCD_USAX", {"", "", "", "", "", "", true}},  // a 4-letter country after a script
        {"abcdefghijkl_US", {"", "", "", "", "", "", true}},
        {"abcdefghijk_US",
         {"abcdefghijk_US", "abcdefghijk_US", "abcdefghijk", "", "US", "", false}},
        {"de_DE_PREEURO", {"de_DE_PREEURO", "de_DE_PREEURO", "de", "", "DE", "PREEURO", false}},
        {"de__PHONEBOOK", {"de__PHONEBOOK", "de__PHONEBOOK", "de", "", "", "PHONEBOOK", false}},
        {"sr_Latn_RS_REVISED",
         {"sr_Latn_RS_REVISED", "sr_Latn_RS_REVISED", "sr", "Latn", "RS", "REVISED", false}},
        {"en_US_POSIX_X_Y",
         {"en_US_POSIX_X_Y", "en_US_POSIX_X_Y", "en", "", "US", "POSIX_X_Y", false}},
        {"de_AT_PREEURO@currency=ATS",
         {"de_AT_PREEURO@currency=ATS", "de_AT_PREEURO", "de", "", "AT", "PREEURO", false}},
        {"de@collation=phone_book", {"de@collation=phone_book", "de", "de", "", "", "", false}},
        {"de@a;b=c", {"", "", "", "", "", "", true}},  // malformed keywords
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(c.expected, fieldsOf(Locale::createFromName(c.id))) << c.id;
    }
    // createFromName keeps de__PHONEBOOK as a variant in the table above, while createCanonical
    // turns the same ID into a collation keyword.
    EXPECT_EQ((Fields{"de@collation=phonebook", "de", "de", "", "", "", false}),
              fieldsOf(Locale::createCanonical("de__PHONEBOOK")));
    EXPECT_EQ((Fields{"zh_Hant", "zh_Hant", "zh", "Hant", "", "", false}),
              fieldsOf(Locale::createCanonical("zh_CHT")));
}

// An absent country still leaves its separator when a variant follows, so "en" with "posix" gives
// en__POSIX. The variant is also uppercased on the way.
TEST(LocaleClass, FromParts) {
    EXPECT_STREQ("en_US", Locale("en", "US").getName());
    EXPECT_STREQ("en__POSIX", Locale("en", nullptr, "posix").getName());
    EXPECT_STREQ("de@collation=phonebook",
                 Locale("de", nullptr, nullptr, "collation=phonebook").getName());
    EXPECT_STREQ("en__POSIX", Locale("en", nullptr, nullptr, "posix").getName())
        << "keywords without '=' are a variant";
    EXPECT_STREQ("de_DE_PREEURO", Locale("de", "DE", "__preeuro__").getName())
        << "'_' around the variant";
    EXPECT_STREQ("de_DE_1@a=1", Locale("de", "DE", "1", "a=1").getName());
    EXPECT_STREQ("_DE", Locale(nullptr, "DE").getName());
    UErrorCode status = U_ZERO_ERROR;
    // The default must be set before the next two expectations. With language, country and variant
    // all null the constructor takes fr_CA whole, and the keywords "a=b" are dropped.
    Locale::setDefault(Locale("fr", "CA"), status);
    EXPECT_STREQ("fr_CA", Locale(nullptr, nullptr, nullptr, "a=b").getName())
        << "no parts: the default";
    EXPECT_STREQ("fr_CA", Locale().getName());
    // The parts join to 40 + 1 + 2 + 1 + 80 = 124 characters, and the language alone is far over
    // the 11 letters that FromNames accepts.
    std::string longLanguage(40, 'a');
    EXPECT_TRUE(Locale(longLanguage.c_str(), "US", std::string(80, 'V').c_str()).isBogus());
}

// The ID has 148 characters, 76 of them before the '@', so copying is tested with a long name and
// a long base name. Short and bogus locales follow.
TEST(LocaleClass, CopiesAndLongNames) {
    std::string id =
        "de_DE_" + std::string(70, 'V') + "@" + std::string(20, 'k') + "=" + std::string(50, 'x');
    Locale a = Locale::createFromName(id.c_str());
    EXPECT_EQ(id, a.getName());
    EXPECT_EQ(id.substr(0, id.find('@')), a.getBaseName());
    EXPECT_EQ(std::string(70, 'V'), a.getVariant());
    Locale b(a);
    Locale c("fr");
    // Assigning over "fr" replaces a short name with a long one; the assignment of en_GB below
    // goes the other way. b was copied from a and must keep the long ID through both.
    c = a;
    EXPECT_TRUE(a == b && b == c);
    EXPECT_EQ(a.hashCode(), c.hashCode());
    // Both arguments are const char pointers, so this compares addresses and not text. The text is
    // equal, as the checks above show.
    EXPECT_NE(a.getName(), c.getName()) << "each copy owns its name";
    c = Locale("en_GB");
    EXPECT_STREQ("en_GB", c.getName());
    EXPECT_EQ(id, b.getName());
    // The clone is a separate heap object that the caller deletes.
    Locale *clone = b.clone();
    EXPECT_TRUE(*clone == a);
    delete clone;
    // A copy must stay bogus, and its getters must still return an empty string that can be
    // compared, not null.
    Locale bogus = Locale::createFromName("en_ABCD_USAX");
    Locale copy(bogus);
    EXPECT_TRUE(copy.isBogus());
    EXPECT_STREQ("", copy.getVariant());
    a.setToBogus();
    EXPECT_TRUE(a.isBogus());
    EXPECT_STREQ("", a.getName());
}

TEST(LocaleClass, Keywords) {
    // The names are given out of order and with a capital. The enumeration is expected to return
    // them in lowercase and sorted, collation before currency.
    Locale l = Locale::createFromName("de_DE@currency=DEM;Collation=phonebook");
    UErrorCode status = U_ZERO_ERROR;
    // The caller owns the enumeration and deletes it. It has to exist before the calls below,
    // hence the assertion.
    zyl::StringEnumeration *keywords = l.createKeywords(status);
    ASSERT_NE(nullptr, keywords);
    EXPECT_EQ(2, keywords->count(status));
    std::vector<std::string> names;
    while (const char *name = keywords->next(nullptr, status)) {
        names.push_back(name);
    }
    EXPECT_EQ((std::vector<std::string>{"collation", "currency"}), names);
    // The loop above ran to the end, so the position has to go back to the start. The snext call
    // then consumes collation, which leaves currency as the next name for the clone.
    keywords->reset(status);
    const zyl::UnicodeString *first = keywords->snext(status);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(*first == zyl::UnicodeString(u"collation"));
    zyl::StringEnumeration *clone = keywords->clone();
    EXPECT_STREQ("currency", clone->next(nullptr, status)) << "the clone keeps the position";
    delete clone;
    delete keywords;
    char value[20];
    EXPECT_EQ(9, l.getKeywordValue("collation", value, sizeof(value), status));
    EXPECT_STREQ("phonebook", value);
    // Having no keywords gives null without an error, as the status check below confirms. "@euro"
    // has no '=' and so does not count as a keyword list.
    EXPECT_EQ(nullptr, Locale("de_DE").createKeywords(status));
    EXPECT_EQ(nullptr, Locale::createFromName("de_DE@euro").createKeywords(status));
    EXPECT_EQ(U_ZERO_ERROR, status);
}

TEST(LocaleClass, CommonLocalesAndCodes) {
    const struct {
        const Locale &(*get)();
        const char *name;
    } kCommon[] = {
        {Locale::getEnglish, "en"},
        {Locale::getFrench, "fr"},
        {Locale::getGerman, "de"},
        {Locale::getItalian, "it"},
        {Locale::getJapanese, "ja"},
        {Locale::getKorean, "ko"},
        {Locale::getChinese, "zh"},
        {Locale::getFrance, "fr_FR"},
        {Locale::getGermany, "de_DE"},
        {Locale::getItaly, "it_IT"},
        {Locale::getJapan, "ja_JP"},
        {Locale::getKorea, "ko_KR"},
        {Locale::getSimplifiedChinese, "zh_CN"},
        {Locale::getTraditionalChinese, "zh_TW"},
        {Locale::getUK, "en_GB"},
        {Locale::getUS, "en_US"},
        {Locale::getCanada, "en_CA"},
        {Locale::getCanadaFrench, "fr_CA"},
    };
    for (const auto &c : kCommon) {
        EXPECT_STREQ(c.name, c.get().getName());
        // Compares the addresses from two calls, so a getter that built a new object each time
        // would fail even with an equal name.
        EXPECT_EQ(&c.get(), &c.get()) << "one object";
    }
    EXPECT_STREQ("deu", Locale::getGermany().getISO3Language());
    EXPECT_STREQ("DEU", Locale::getGermany().getISO3Country());
    EXPECT_EQ(0x0407u, Locale::getGermany().getLCID());
    // Only the first entry of each list is checked: lowercase 2-letter languages and uppercase
    // 2-letter countries.
    EXPECT_STREQ("aa", Locale::getISOLanguages()[0]);
    EXPECT_STREQ("AD", Locale::getISOCountries()[0]);
    EXPECT_EQ(Locale::getStaticClassID(), Locale::getUS().getDynamicClassID());
}

}  // namespace
