// Locale IDs: normalized, base and canonical names, the single fields,
// parents, the ISO code tables, and the output-buffer rules.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "zyl/locale_id.h"

namespace {

using Getter = int32_t (*)(const char *, char *, int32_t, UErrorCode *);

// The result of one getter with a roomy buffer; "!" and the error name on failure.
std::string call(Getter f, const char *id) {
    // The buffer has room for every ID passed through here, the longest being the 220-character
    // one in LongIDsMeasureExactly. A result that did not fit would come back as an error text and
    // not as a name.
    char buffer[300];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = f(id, buffer, sizeof(buffer), &status);
    if (U_FAILURE(status)) {
        // No expected name starts with "!", so a table can hold an error in the same column as a
        // name and tests can tell the two by the first character.
        return std::string("!") + u_errorName(status);
    }
    // An exact comparison also rejects warnings, such as the one for a missing terminator, which
    // U_FAILURE lets through. The length check after it relies on that terminator.
    EXPECT_EQ(U_ZERO_ERROR, status) << id;
    EXPECT_EQ(strlen(buffer), (size_t)length) << id;
    return buffer;
}

// The three results are kept side by side because they differ in how far they go: the name is only
// normalized, the base name also drops keywords, and the canonical name also applies the maps for
// charsets, variants and old IDs.
struct NameCase {
    const char *id;
    const char *name;       // uloc_getName
    const char *base;       // uloc_getBaseName
    const char *canonical;  // uloc_canonicalize
    const char *why;
};

// What follows '@' is a keyword list if it contains '=', and a POSIX variant otherwise. So the
// base name of "de@euro" keeps the "@euro", while "de@a;b=c" is cut to "de" and its broken list
// causes no error there. An example of the canonical form: "de__PHONEBOOK@currency=DEM" loses its
// variant, gains collation=phonebook, and the two keywords are then sorted by name.
const NameCase kNames[] = {
    {"EN-us", "en_US", "en_US", "en_US", "case and '-' separators normalized"},
    {"en_us_posix", "en_US_POSIX", "en_US_POSIX", "en_US_POSIX", "variant upper-cased"},
    {"sr-latn-rs", "sr_Latn_RS", "sr_Latn_RS", "sr_Latn_RS", "a 4-letter field is a script"},
    {"eng_USA", "en_US", "en_US", "en_US", "3-letter codes become 2-letter codes"},
    {"tur", "tr", "tr", "tr", "ISO 639-2/T code of a 2-letter language"},
    {"haw_USA", "haw_US", "haw_US", "haw_US", "a 3-letter language without 2-letter code stays"},
    {"x-Klingon", "x-klingon", "x-klingon", "x-klingon", "private-use prefix kept"},
    {"i_ami", "i-ami", "i-ami", "i-ami", "IANA prefix written with '-'"},
    {"iw", "iw", "iw", "iw", "obsolete codes are kept"},
    {"en__POSIX", "en__POSIX", "en__POSIX", "en__POSIX", "an empty country"},
    {"en_Latn__POSIX", "en_Latn__POSIX", "en_Latn__POSIX", "en_Latn__POSIX",
     "script, empty country, variant"},
    {"en-us-posix-foo", "en_US_POSIX_FOO", "en_US_POSIX_FOO", "en_US_POSIX_FOO",
     "'-' inside the variant becomes '_'"},
    {"de_DE.utf8@euro", "de_DE.utf8@euro", "de_DE.utf8@euro", "de_DE@currency=EUR",
     "POSIX charset and variant"},
    {"de@euro", "de@euro", "de@euro", "de@currency=EUR", "POSIX variant without country"},
    {"en_US.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "en_US", "charset dropped when canonical"},
    {"sr_RS@latin", "sr_RS@latin", "sr_RS@latin", "sr_RS_LATIN", "POSIX variant as a variant"},
    {"sr_Latn@latin", "sr_Latn@latin", "sr_Latn@latin", "sr_Latn__LATIN",
     "after a script the variant needs an empty country"},
    {"de_DE_@euro", "de_DE_EURO", "de_DE_EURO", "de_DE@currency=EUR",
     "an empty variant takes the POSIX variant"},
    {"de@", "de@", "de@", "de", "a bare '@' adds nothing"},
    {"ca_ES_PREEURO", "ca_ES_PREEURO", "ca_ES_PREEURO", "ca_ES@currency=ESP", "map with keyword"},
    {"nb_NO_NY", "nb_NO_NY", "nb_NO_NY", "nn_NO", "map without keyword"},
    {"C", "c", "c", "en_US_POSIX", "the POSIX locale"},
    {"posix", "posix", "posix", "en_US_POSIX", "the POSIX locale by name"},
    {"", "", "", "en_US_POSIX", "the empty ID"},
    {"@collation=phonebook", "@collation=phonebook", "", "@collation=phonebook",
     "the empty ID with keywords is not en_US_POSIX"},
    {"zh_CHT", "zh_CHT", "zh_CHT", "zh_Hant", "deprecated Chinese ID"},
    {"zh-min-nan", "zh_MIN_NAN", "zh_MIN_NAN", "zh__MINNAN", "map row with three fields"},
    {"de_1901", "de_1901", "de_1901", "de__1901", "a digit 'script' that is a variant"},
    {"de__PHONEBOOK@currency=DEM", "de__PHONEBOOK@currency=DEM", "de__PHONEBOOK",
     "de@collation=phonebook;currency=DEM", "mapped keyword merged with the ID's"},
    {"de__PHONEBOOK@collation=stroke", "de__PHONEBOOK@collation=stroke", "de__PHONEBOOK",
     "de@collation=stroke", "the ID's own keyword wins over the map's"},
    {"de@ Collation = Phonebook ; a=b", "de@a=b;collation=Phonebook", "de",
     "de@a=b;collation=Phonebook", "names lower case without spaces, sorted, values kept"},
    {"de@c=3;a=1;c=9", "de@a=1;c=3", "de", "de@a=1;c=3", "the first of duplicates wins"},
    {"de@a=1;", "de@a=1", "de", "de@a=1", "a trailing ';'"},
    {"en_US_EURO_STROKE", "en_US_EURO_STROKE", "en_US_EURO_STROKE", "en_US_STROKE@currency=EUR",
     "only the first variant-map row that matches is applied (so this canonical name is no "
     "fixed point)"},
    {"en_US_PINYIN_FOO", "en_US_PINYIN_FOO", "en_US_PINYIN_FOO", "en_US_FOO@collation=pinyin",
     "a mapped subtag in front"},
    {"zh@collation=stroke", "zh@collation=stroke", "zh", "zh@collation=stroke", "keywords alone"},
    {"de@a;b=c", "!U_INVALID_FORMAT_ERROR", "de", "!U_INVALID_FORMAT_ERROR",
     "';' before the first '=': a keyword without value"},
    {"de@=x", "!U_INVALID_FORMAT_ERROR", "de", "!U_INVALID_FORMAT_ERROR", "an empty keyword name"},
    {"de@a=1;b", "!U_INVALID_FORMAT_ERROR", "de", "!U_INVALID_FORMAT_ERROR",
     "a last item without '='"},
    {"de@abcdefghijklmnopqrstuvwxy=1", "!U_INTERNAL_PROGRAM_ERROR", "de",
     "!U_INTERNAL_PROGRAM_ERROR", "a 25-character keyword name"},
};

TEST(LocaleName, NormalizedBaseAndCanonical) {
    for (const NameCase &c : kNames) {
        EXPECT_EQ(c.name, call(uloc_getName, c.id)) << c.id << ": " << c.why;
        EXPECT_EQ(c.base, call(uloc_getBaseName, c.id)) << c.id << ": " << c.why;
        EXPECT_EQ(c.canonical, call(uloc_canonicalize, c.id)) << c.id << ": " << c.why;
    }
}

TEST(LocaleName, NamesAreFixedPoints) {
    // Normalizing a normal name or canonicalizing a canonical one changes nothing.
    for (const NameCase &c : kNames) {
        // A result that starts with "!" is an error text, not an ID, so it cannot be fed back in.
        if (c.name[0] != '!') {
            EXPECT_EQ(c.name, call(uloc_getName, c.name)) << c.id;
        }
        // The text in why is read here as well as printed: the words "no fixed point" exempt a row
        // from the check. In that row "en_US_EURO_STROKE" becomes "en_US_STROKE@currency=EUR",
        // which still has a variant that a second pass can map. Rewording it would bring the row
        // back into the check.
        if (c.canonical[0] != '!' && c.id[0] != 0 && strcmp(c.id, "C") != 0 &&
            strstr(c.why, "no fixed point") == nullptr) {
            EXPECT_EQ(c.canonical, call(uloc_canonicalize, c.canonical)) << c.id;
        }
    }
}

TEST(LocaleName, KeywordLimits) {
    std::string id = "de@";
    // The names run from k100 to k124. Three digits keep them all the same length, so the order
    // they are written in is also the sorted order and the result begins just as the input does.
    for (int i = 0; i < 25; ++i) {
        id += std::string(i == 0 ? "" : ";") + "k" + std::to_string(100 + i) + "=v";
    }
    // The result of find is compared with 0, so the name must start with this text. An error text
    // would not contain it at all.
    EXPECT_EQ(0, call(uloc_getName, id.c_str()).find("de@k100=v;k101=v")) << "25 keywords";
    EXPECT_EQ("!U_INTERNAL_PROGRAM_ERROR", call(uloc_getName, (id + ";z=1").c_str()))
        << "26 keywords";
    // Duplicates are dropped before the limit is applied. The added k100 matches one of the 25
    // already there, while z=1 above is a new name and one too many.
    EXPECT_NE('!', call(uloc_getName, (id + ";k100=w").c_str())[0])
        << "a duplicate is no 26th keyword";
    // This is the longest keyword name that is accepted. The last row of kNames has one letter
    // more and fails, so the two together fix the limit at 24.
    std::string name24(24, 'n');
    EXPECT_EQ("de@" + name24 + "=1", call(uloc_getName, ("de@" + name24 + "=1").c_str()));
    // The canonical keyword added by the map counts as well.
    EXPECT_EQ("!U_INTERNAL_PROGRAM_ERROR",
              call(uloc_canonicalize, ("de__PHONEBOOK" + id.substr(2)).c_str()));
}

TEST(LocaleName, DefaultLocaleStandsForNullAndIDefault) {
    UErrorCode status = U_ZERO_ERROR;
    // A known default is set first, since the results below would otherwise depend on the
    // environment or on the test that ran before.
    uloc_setDefault("fr_CA", &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ("fr_CA", call(uloc_getName, nullptr));
    EXPECT_EQ("fr_CA", call(uloc_getBaseName, "i-default"));
    // Only the tag itself is replaced by the default; the keywords after it are kept and added to
    // the default's name.
    EXPECT_EQ("fr_CA@a=b", call(uloc_getName, "i-default@a=b"));
    EXPECT_EQ("i-default", call(uloc_getName, "I-default")) << "the tag is matched exactly";
    EXPECT_EQ("fr", call(uloc_getLanguage, nullptr));
    EXPECT_EQ("CA", call(uloc_getCountry, nullptr));
}

TEST(LocaleName, OutputBufferRules) {
    char buffer[64];
    // Both functions have to keep the same contract for their output, so each check runs for both.
    // The status is reset before each call because an error left from the one before would stop
    // it.
    for (Getter f : {uloc_getName, uloc_canonicalize}) {
        // Exactly full: not terminated; one short: overflow with the full length.
        UErrorCode status = U_ZERO_ERROR;
        // The filler shows writes past the given capacity: the byte just behind it must still be
        // '#' after the call, even when that would have been the place of the terminator.
        memset(buffer, '#', sizeof(buffer));
        // "en-us" normalizes to the five characters of "en_US", so a capacity of 5 leaves no room
        // for the zero. That is a warning here, while a capacity of 4 is an overflow that still
        // returns 5.
        EXPECT_EQ(5, f("en-us", buffer, 5, &status));
        EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, status);
        EXPECT_EQ("en_US", std::string(buffer, 5));
        EXPECT_EQ('#', buffer[5]);
        status = U_ZERO_ERROR;
        memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(5, f("en-us", buffer, 4, &status));
        EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
        EXPECT_EQ("en_U", std::string(buffer, 4)) << "what fits is written";
        EXPECT_EQ('#', buffer[4]);
        status = U_ZERO_ERROR;
        EXPECT_EQ(5, f("en-us", nullptr, 0, &status)) << "preflighting";
        EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
        status = U_ZERO_ERROR;
        // Null goes only with capacity 0. With any other capacity the call returns 0, not the
        // length it could have measured.
        EXPECT_EQ(0, f("en", nullptr, 5, &status));
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
        // A failure that is already in the status must come back unchanged, and the function must
        // do no work.
        status = U_MEMORY_ALLOCATION_ERROR;
        EXPECT_EQ(0, f("en", buffer, sizeof(buffer), &status)) << "an incoming failure";
        EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
    }
}

TEST(LocaleName, LongIDsMeasureExactly) {
    // A variant far past the 56-byte work buffer, with subtags canonicalization
    // removes: the measured length is the length of the real result, so a
    // second call with that capacity succeeds.
    std::string variant;
    // Each round adds one EURO, which canonicalization takes out, and one VAR subtag that stays.
    // The ID grows to 220 characters while its canonical form has 133, so a length measured before
    // the subtags are removed would be wrong.
    for (int i = 0; i < 20; ++i) {
        variant += "_EURO_VAR" + std::to_string(i);
    }
    std::string id = "de_DE" + variant + "@zz=1";
    std::string expected = "de_DE";
    for (int i = 0; i < 20; ++i) {
        expected += "_VAR" + std::to_string(i);
    }
    expected += "@currency=EUR;zz=1";
    // All four capacities are below the 133 characters of the result, so each call must overflow.
    // They include an empty buffer, one that ends at the work buffer's 56 bytes, and one beyond
    // it.
    for (int32_t capacity : {0, 10, 56, 100}) {
        UErrorCode status = U_ZERO_ERROR;
        std::string buffer(capacity, '#');
        // A capacity of 0 goes with a null pointer, the form used for measuring, and not with the
        // address of an empty string.
        int32_t length =
            uloc_canonicalize(id.c_str(), capacity ? &buffer[0] : nullptr, capacity, &status);
        EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status) << capacity;
        EXPECT_EQ((int32_t)expected.size(), length) << capacity;
        EXPECT_EQ(expected.substr(0, capacity), buffer) << "the first bytes are right";
    }
    EXPECT_EQ(expected, call(uloc_canonicalize, id.c_str()));
    // uloc_getName leaves the EURO subtags where they are, because only canonicalization applies
    // the variant map.
    EXPECT_EQ(id, call(uloc_getName, id.c_str()));

    // Canonicalization that makes a long name longer: EURO out, @currency=EUR in.
    id = "de_DE_" + std::string(60, 'X') + "_EURO";
    // The five characters "_EURO" leave and the thirteen of "@currency=EUR" come in, so 71
    // characters become 79.
    expected = "de_DE_" + std::string(60, 'X') + "@currency=EUR";
    // A capacity of 75 would hold the source but not the result, so a length taken from the input
    // would be caught here. At 100 the whole name fits, which is why this loop does not expect one
    // fixed status.
    for (int32_t capacity : {0, 10, 56, 70, 75, 100}) {
        UErrorCode status = U_ZERO_ERROR;
        std::string buffer(capacity, '#');
        int32_t length =
            uloc_canonicalize(id.c_str(), capacity ? &buffer[0] : nullptr, capacity, &status);
        EXPECT_EQ((int32_t)expected.size(), length) << capacity;
        // With room to spare the buffer holds a terminator and filler behind the name, and the cut
        // at length removes them. For the smaller capacities length lies past the end of the
        // buffer, so all of it is compared.
        EXPECT_EQ(expected.substr(0, capacity), buffer.substr(0, length)) << capacity;
    }
}

TEST(LocaleName, DestinationMayBeTheSource) {
    char buffer[64] = "de-de_preeuro@b=2;A=1";
    UErrorCode status = U_ZERO_ERROR;
    // The result is longer than the source, 26 characters against 21, so writing it straight over
    // the input would destroy keywords not yet read. PREEURO becomes currency=DEM, "A" becomes
    // "a", and the three keywords are sorted.
    int32_t length = uloc_canonicalize(buffer, buffer, sizeof(buffer), &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_STREQ("de_DE@a=1;b=2;currency=DEM", buffer);
    EXPECT_EQ((int32_t)strlen(buffer), length);
    strcpy(buffer, "EN-us.utf8@x=y");
    uloc_getName(buffer, buffer, sizeof(buffer), &status);
    EXPECT_STREQ("en_US.utf8@x=y", buffer);
}

struct FieldCase {
    const char *id;
    const char *language, *script, *country, *variant;
};

// An empty string means that the field is absent. Four letters in second place are a script, but
// the five of "ABCDE" are a country. An '@' part counts as the variant only after an empty variant
// field and without '=': "de_DE_@euro" has the variant EURO, while "de_DE.utf8@euro" and
// "de_DE_@a=b" have none.
const FieldCase kFields[] = {
    {"en", "en", "", "", ""},
    {"EN_us", "en", "", "US", ""},
    {"sr-Cyrl-BA-x", "sr", "Cyrl", "BA", "X"},
    {"zh_hant", "zh", "Hant", "", ""},
    {"en__posix", "en", "", "", "POSIX"},
    {"de_AT_PREEURO@currency=ATS", "de", "", "AT", "PREEURO"},
    {"de_DE.utf8@euro", "de", "", "DE", ""},
    {"de_DE_@euro", "de", "", "DE", "EURO"},
    {"de_DE_@a=b", "de", "", "DE", ""},
    {"fra_FRA", "fr", "", "FR", ""},
    {"de_TP", "de", "", "TP", ""},
    {"_US", "", "", "US", ""},
    {"eng_ABCDE", "en", "", "ABCDE", ""},
};

TEST(LocaleFields, EachFieldAlone) {
    for (const FieldCase &c : kFields) {
        EXPECT_EQ(c.language, call(uloc_getLanguage, c.id)) << c.id;
        EXPECT_EQ(c.script, call(uloc_getScript, c.id)) << c.id;
        EXPECT_EQ(c.country, call(uloc_getCountry, c.id)) << c.id;
        EXPECT_EQ(c.variant, call(uloc_getVariant, c.id)) << c.id;
    }
    char language[ULOC_LANG_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    // The full length of 13 is returned although the language does not fit, so a caller can tell
    // how much room it needs.
    EXPECT_EQ(13, uloc_getLanguage("abcdefghijklm_US", language, sizeof(language), &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status) << "a language too long for its buffer";
}

// The parent is what stands before the last '_', looked for only in front of the keywords.
// "sr_Latn_RS@calendar=islamic_civil" gives "sr_Latn"; the '_' inside the keyword value must not
// count. The ID is not normalized first, so "en-US" has no '_' and its parent is empty.
TEST(LocaleFields, Parent) {
    const struct {
        const char *id, *parent;
    } kCases[] = {
        {"en_US_POSIX", "en_US"},
        {"en_US", "en"},
        {"en", ""},
        {"", ""},
        {"sr_Latn_RS@calendar=islamic_civil", "sr_Latn"},
        {"en@calendar=islamic_civil", ""},
        {"en-US", ""},
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(c.parent, call(uloc_getParent, c.id)) << c.id;
    }
    char buffer[32] = "de_AT_PREEURO";
    UErrorCode status = U_ZERO_ERROR;
    // The ID is shortened within its own buffer, so the terminator has to be written after the
    // five characters that remain.
    EXPECT_EQ(5, uloc_getParent(buffer, buffer, sizeof(buffer), &status)) << "in place";
    EXPECT_STREQ("de_AT", buffer);
}

TEST(LocaleISOCodes, TablesHaveTheirSizes) {
    const char *const *languages = uloc_getISOLanguages();
    const char *const *countries = uloc_getISOCountries();
    std::set<std::string> seen;
    int n = 0;
    // The table ends with a null pointer, so n is the number of codes when the loop is done. The
    // exact total after the loop has to change along with the table.
    for (; languages[n] != nullptr; ++n) {
        EXPECT_TRUE(seen.insert(languages[n]).second) << languages[n];
        if (n > 0) {
            // Strict ascending order is required between neighbours, so an entry added out of
            // place fails here with the table otherwise intact.
            EXPECT_LT(strcmp(languages[n - 1], languages[n]), 0) << "ascending";
        }
        std::string iso3 = uloc_getISO3Language(languages[n]);
        EXPECT_EQ(3u, iso3.size()) << languages[n];
        // The way back must end at the same entry. This would fail if two languages shared a
        // 3-letter code, since only one of them could be returned for it.
        EXPECT_EQ(languages[n], call(uloc_getLanguage, iso3.c_str())) << "3-letter code maps back";
    }
    EXPECT_EQ(489, n);
    for (n = 0; countries[n] != nullptr; ++n) {
        if (n > 0) {
            EXPECT_LT(strcmp(countries[n - 1], countries[n]), 0) << "ascending";
        }
        // The prefix puts the code in the country field, as a lone code would be read as a
        // language. The result is copied into a string at once, so nothing refers to the temporary
        // ID after this statement.
        std::string iso3 = uloc_getISO3Country((std::string("und_") + countries[n]).c_str());
        EXPECT_EQ(3u, iso3.size()) << countries[n];
        EXPECT_EQ(countries[n], call(uloc_getCountry, ("und_" + iso3).c_str()));
    }
    EXPECT_EQ(246, n);
}

TEST(LocaleISOCodes, ThreeLetterCodes) {
    const struct {
        const char *id, *language3, *country3;
    } kCases[] = {
        {"de_DE", "deu", "DEU"},         {"in", "ind", ""},  // obsolete codes, looked up after the current ones
        {"iw_IL", "heb", "ISR"},         {"sh_YU", "srp", "YUG"}, {"de_TP", "deu", "TMP"},
        {"ro_RO", "ron", "ROU"},  // "RO" is current and obsolete: the current row wins
        {"kg_CD", "kon", "COD"},         {"haw", "haw", ""},      {"xx_XX", "", ""},
        {"abcdefghijklm_US", "", "USA"},  // a language too long for its buffer
    };
    // A code that is not in the tables gives an empty string and not a null pointer, as "xx_XX"
    // shows. The two lookups are independent: the overlong language in the last row gives "", yet
    // its country is still found as "USA".
    for (const auto &c : kCases) {
        EXPECT_STREQ(c.language3, uloc_getISO3Language(c.id)) << c.id;
        EXPECT_STREQ(c.country3, uloc_getISO3Country(c.id)) << c.id;
    }
    EXPECT_EQ("rum", call(uloc_getLanguage, "rum")) << "a bibliographic code is not in the table";
    EXPECT_EQ("jw", call(uloc_getLanguage, "jaw")) << "found only among the obsolete rows";
    // Two 3-letter codes lead to RO: the obsolete ROM is still understood here, while the table
    // above shows that the way from RO gives the current ROU.
    EXPECT_EQ("RO", call(uloc_getCountry, "und_ROM"));
}

}  // namespace
