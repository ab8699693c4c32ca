// Locale-dependent case mapping reads the locale ID with the locale parser:
// the Turkic, Lithuanian and Dutch rules follow the ID's language however
// the ID is written.
#include <gtest/gtest.h>

#include <string>

#include "strings/string_case.h"
#include "zyl/locale_id.h"
#include "zyl/string_case.h"

namespace {

using CaseFunction = int32_t (*)(UChar *, int32_t, const UChar *, int32_t, const char *,
                                 UErrorCode *);

// Runs one of the C case functions and returns the part of the buffer given by its length, so the
// result needs no NUL. Test inputs have to stay short, because the mapped text must fit in 20
// UTF-16 units.
std::u16string map(CaseFunction f, const std::u16string &s, const char *locale) {
    UChar out[20];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = f(out, 20, s.data(), (int32_t)s.size(), locale, &status);
    // The comparison is with U_ZERO_ERROR and not a success test, so a warning fails too. The
    // locale can be null here because NullIsTheDefaultLocale passes nullptr.
    EXPECT_EQ(U_ZERO_ERROR, status) << (locale ? locale : "(null)");
    return std::u16string(out, length);
}

std::u16string upper(const std::u16string &s, const char *locale) {
    return map(u_strToUpper, s, locale);
}

std::u16string lower(const std::u16string &s, const char *locale) {
    return map(u_strToLower, s, locale);
}

TEST(CaseLocale, TurkicAndLithuanianByAnyForm) {
    const struct {
        const char *locale;
        const char *caseLanguage;
        bool turkic, lithuanian;
    } kCases[] = {
        {"tr", "tr", true, false},
        {"tr-TR", "tr", true, false},
        {"TR_tr", "tr", true, false},
        {"tur", "tr", true, false},  // the 3-letter code
        {"az_Latn_AZ", "az", true, false},
        {"aze", "az", true, false},
        {"tr.UTF-8", "tr", true, false},
        {"tr@collation=standard", "tr", true, false},
        {"lt", "lt", false, true},
        {"lt@collation=x", "lt", false, true},
        {"lit_LT", "lt", false, true},
        {"nl-BE", "nl", false, false},  // Dutch changes titlecasing only
        {"el_GR", "el", false, false},  // Greek final sigma needs no locale
        {"en", "en", false, false},
        {"", "", false, false},
        {"x-tr", "", false, false},  // private use: no language of its own
        {"trk", "trk", false, false},
        {"turkish", "", false, false},
    };
    for (const auto &c : kCases) {
        // The "?" start value makes the rows that expect an empty language, such as x-tr, fail if
        // nothing is written. Four chars hold a 3-letter code like trk and its NUL.
        char lang[4] = "?";
        uprv_getCaseLanguage(c.locale, lang);
        EXPECT_STREQ(c.caseLanguage, lang) << c.locale;
        EXPECT_EQ(c.turkic ? u"\u0130" : u"I", upper(u"i", c.locale)) << c.locale;
        // I with a dot above: Turkic drops the dot into i; Lithuanian keeps
        // an explicit dot before the accent (More_Above).
        EXPECT_EQ(c.turkic       ? u"i"
                  : c.lithuanian ? u"i\u0307\u0307"
                                 : u"i\u0307",
                  lower(u"I\u0307", c.locale))
            << c.locale;
        EXPECT_EQ(c.lithuanian ? u"i\u0307\u0300" : u"\u00EC", lower(u"\u00CC", c.locale))
            << c.locale;
    }
    // The first sigma has a letter after it and becomes U+03C3; the second ends the word and
    // becomes the final form U+03C2.
    EXPECT_EQ(u"\u03C3\u03C2", lower(u"\u03A3\u03A3", "el")) << "final sigma in any locale";
}

TEST(CaseLocale, NullIsTheDefaultLocale) {
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("tr-TR", &status);
    EXPECT_EQ(u"\u0130", upper(u"i", nullptr));
    uloc_setDefault("en_US", &status);
    EXPECT_EQ(u"I", upper(u"i", nullptr));
}

TEST(CaseLocale, MapperKeepsTheNormalizedID) {
    const struct {
        const char *locale, *kept;
        UErrorCode status;
    } kCases[] = {
        {"tr-tr", "tr_TR", U_ZERO_ERROR},
        {"az_latn_az", "az_Latn_AZ", U_ZERO_ERROR},
        {"lt_LT@collation=traditional;currency=EUR", "lt",
         U_ZERO_ERROR},  // 32 or more: the language
        {"", "", U_ZERO_ERROR},
        {"tr@a;b=c", "", U_INVALID_FORMAT_ERROR},
    };
    for (const auto &c : kCases) {
        // Each row needs a fresh status: the malformed row ends in an error, which would otherwise
        // carry over into the next ucasemap_open.
        UErrorCode status = U_ZERO_ERROR;
        // Opening with "en" gives the mapper a locale to lose. The malformed row expects ""
        // afterwards, so a failed ucasemap_setLocale must clear the old ID and not leave "en" in
        // place.
        UCaseMap *csm = ucasemap_open("en", 0, &status);
        ASSERT_NE(nullptr, csm);
        ucasemap_setLocale(csm, c.locale, &status);
        EXPECT_EQ(c.status, status) << c.locale;
        EXPECT_STREQ(c.kept, ucasemap_getLocale(csm)) << c.locale;
        ucasemap_close(csm);
    }
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("az-AZ", &status);
    UCaseMap *csm = ucasemap_open(nullptr, 0, &status);
    EXPECT_STREQ("az_AZ", ucasemap_getLocale(csm)) << "null: the default locale";
    char out[8];
    // One input byte becomes two, C4 B0, the UTF-8 form of U+0130. This shows that the ID taken
    // from the default also drives the mapping.
    int32_t length = ucasemap_utf8ToUpper(csm, out, sizeof(out), "i", 1, &status);
    EXPECT_EQ("\xC4\xB0", std::string(out, length));
    ucasemap_close(csm);
}

}  // namespace
