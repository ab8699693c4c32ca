// Windows LCIDs: the table both ways, prefix fallback, groups that a search
// by name misses, and the round trip over every LCID value.
#include <gtest/gtest.h>

#include <string>

#include "locale/lcid.h"
#include "zyl/locale_id.h"

namespace {

std::string localeFor(uint32_t lcid, UErrorCode expected = U_ZERO_ERROR) {
    char buffer[64];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_getLocaleForLCID(lcid, buffer, sizeof(buffer), &status);
    EXPECT_EQ(expected, status) << std::hex << lcid;
    return U_SUCCESS(status) ? std::string(buffer, length) : "!";
}

TEST(Lcid, ToLocaleID) {
    const struct {
        uint32_t lcid;
        const char *id;
    } kCases[] = {
        {0x0409, "en_US"},
        {0x0009, "en"},
        {0x7c09, "en"},  // an unlisted English sublanguage: the language
        {0x0436, "af_ZA"},
        {0x10407, "de_DE@collation=phonebook"},  // a sort order: the first of its IDs
        {0x0404, "zh_Hant_TW"},
        {0x30404, "zh_Hant_TW"},
        {0x20804, "zh_Hans_CN@collation=stroke"},
        {0x040d, "he_IL"},  // also listed as iw_IL; the he group comes first
        {0x003c, "ga"},
        {0x043c, "gd_GB"},
        {0x048c, "fa_AF"},
        {0x0000, "root"},
        {0x0814, "nn_NO"},
        {0x141a, "bs_Latn_BA"},
        {0x046e, "lb_LU"},
        // The en_US_POSIX group has the neutral LCID 0x7f: the POSIX locale
        // maps both ways.
        {0x007f, "en_US_POSIX"},
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(c.id, localeFor(c.lcid)) << std::hex << c.lcid;
    }
    EXPECT_EQ("!", localeFor(0x03ff, U_ILLEGAL_ARGUMENT_ERROR)) << "no such language";
    EXPECT_EQ("!", localeFor(0x0089, U_ILLEGAL_ARGUMENT_ERROR));

    char buffer[5];
    UErrorCode status = U_ZERO_ERROR;
    memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(5, uloc_getLocaleForLCID(0x0409, buffer, 5, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status) << "room for the ID but not its NUL";
    EXPECT_EQ('#', buffer[0]) << "nothing is copied";
}

TEST(Lcid, FromLocaleID) {
    const struct {
        const char *id;
        uint32_t lcid;
    } kCases[] = {
        {"en_US", 0x0409},
        {"en_US_FOO", 0x0409},  // the prefix en_US
        {"en_ZZ", 0x0009},      // the prefix en
        {"en-us", 0x0409},      // normalized first
        {"de_DE.utf8@euro", 0x0407},
        {"de__PHONEBOOK", 0x10407},  // canonicalized: de@collation=phonebook
        {"es_ES@collation=traditional", 0x040a},
        {"zh_TW", 0x0404},
        {"zh_Hant_TW@collation=stroke", 0x20404},
        {"lb_LU", 0x046e},  // groups out of order: found by the linear pass
        {"la_IT", 0x0476},
        {"nl_NL", 0x0413},
        {"nb_NO", 0x0414},
        {"no", 0x0414},  // listed in the nb group
        {"bs", 0x141a},  // listed in the hr group
        {"iw_IL", 0x040d},
        {"sr_Latn_CS", 0x081a},
        {"en_US_POSIX", 0x007f},
        {"fa_AF", 0x048c},
        {"sid", 0},  // no group, and "si" is no prefix of it
        {"xx_YY", 0},
        {"e", 0},
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(c.lcid, uloc_getLCID(c.id)) << c.id;
    }
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(0x0409u, uprv_convertToLCID("en", "en_US_FOO", &status));
    EXPECT_EQ(U_USING_FALLBACK_WARNING, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(0x0009u, uprv_convertToLCID("en", "en", &status));  // exact, no warning
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(0u, uprv_convertToLCID("xx", "xx_YY", &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(0u, uprv_convertToLCID(nullptr, "en", &status));
    EXPECT_EQ(U_ZERO_ERROR, status) << "no argument, no status";
}

TEST(Lcid, EveryLcidRoundTrips) {
    // Whatever ID an LCID gives, that ID's LCID gives the same ID again.
    int known = 0;
    for (uint32_t lcid = 0; lcid < 0x40000; ++lcid) {
        UErrorCode status = U_ZERO_ERROR;
        const char *id = uprv_convertToPosix(lcid, &status);
        if (id == nullptr) {
            ASSERT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
            continue;
        }
        ++known;
        uint32_t back = uloc_getLCID(id);
        ASSERT_STREQ(id, uprv_convertToPosix(back, &status)) << std::hex << lcid;
    }
    EXPECT_EQ(129 * 256, known) << "129 primary languages (iw shares he's), all sublanguages";
}

}  // namespace
