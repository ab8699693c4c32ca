// Converter names and the alias table: compare form, lookups in the library's
// table (datapkg/cnvalias/aliases.txt), the table builder's diagnostics, and
// damaged "cnvalias" items loaded as loose files.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/lifecycle.h"
#include "zyl/converter.h"
#include "zyl/converter_names.h"
#include "zyl/data.h"
#include "zyl/enumeration.h"
#include "zyl/status.h"

namespace {

// ---- compare form ----

struct CompareCase {
    const char *name1;
    const char *name2;
    // Expected outcome of the comparison. It is checked with the arguments in both orders, so a
    // row must hold symmetrically.
    bool equal;
    const char *why;
};

// The rows pin down when a 0 is dropped: the character just before it must not be a digit and the
// one just after it must be. In "1-01" the dash stands between 1 and 0, so the 0 goes and "11"
// remains; in "x-10" the 0 follows a 1 directly and stays. Letters, digits and this rule decide
// equality, so a new row should isolate one of them.
const CompareCase kCompareCases[] = {
    {"ISO_8859-1", "iso88591", true, "punctuation and case do not count"},
    {"ISO-8859-1", "ISO-8859-01", true, "a 0 after a non-digit before a digit is dropped"},
    {"cp-0437", "cp437", true, "leading zero of a number"},
    {"UTF-8", "utf8", true, "hyphen"},
    {"UTF-8", "U_T_F 8", true, "spaces and underscores"},
    {"x-1", "x-10", false, "a 0 after a digit is kept"},
    {"10", "1", false, "10 keeps its zero"},
    {"0", "", false, "a lone 0 is kept (no digit follows)"},
    {"x00", "x0", true, "zeros before a zero are dropped, the last one is kept"},
    {"a0b", "ab", false, "a 0 before a letter is kept"},
    {"caf\xc3\xa9", "caf", true, "bytes 80..FF are dropped"},
    {"1-0", "10", true, "the dash clears the after-digit flag, but no digit follows the 0"},
    {"1-01", "11", true, "the dash clears the after-digit flag, so this 0 is dropped"},
};

TEST(ConverterNamesTest, CompareNamesInCompareForm) {
    for (const CompareCase &c : kCompareCases) {
        SCOPED_TRACE(std::string(c.name1) + " vs " + c.name2 + ": " + c.why);
        EXPECT_EQ(ucnv_compareNames(c.name1, c.name2) == 0, c.equal);
        // The swapped call catches a comparison that treats its two arguments differently, for
        // example by skipping zeros in just one of them.
        EXPECT_EQ(ucnv_compareNames(c.name2, c.name1) == 0, c.equal);
    }
    // The result is the difference of the first differing compare-form bytes.
    EXPECT_EQ(ucnv_compareNames("A-b", "ac"), 'b' - 'c');
    // Here 'c' is compared with the terminating 0 of "ab", so the result is 'c' - 0 = 99 and the
    // longer name sorts after its own prefix.
    EXPECT_EQ(ucnv_compareNames("abc", "AB"), 'c');  // the shorter name ends in a 0 byte
    EXPECT_EQ(ucnv_compareNames("", "--"), 0);
}

// Pairs an input name with the exact compare form expected for it. CompareCase can show just that
// two names agree, while these rows show what they are reduced to.
struct StripCase {
    const char *name;
    const char *ascii;
};

// In "ISO_8859-1:1987" the colon is dropped like the other punctuation, which gives iso8859, then
// 1, then 1987. In "00" the first zero has no digit before it and a digit after it, so it goes;
// the second has no digit after it, so it stays.
const StripCase kStripCases[] = {
    {"ISO_8859-1:1987", "iso885911987"},
    {"cp-0437", "cp437"},
    {"10", "10"},
    {"x-10", "x10"},
    {"ISO-8859-01", "iso88591"},
    {"00", "0"},
    {"Shift_JIS", "shiftjis"},
    {"", ""},
};

TEST(ConverterNamesTest, StripASCIIForCompare) {
    for (const StripCase &c : kStripCases) {
        // Stripping drops bytes or changes their case and adds none, so 64 bytes hold the longest
        // name here plus its terminator.
        char buffer[64];
        // The function returns the buffer it was given, which lets callers use the call directly
        // as an expression, as the EBCDIC test does.
        EXPECT_EQ(ucnv_io_stripASCIIForCompare(buffer, c.name), buffer);
        EXPECT_STREQ(buffer, c.ascii) << c.name;
    }
}

// The names are spelled as hex bytes because a plain literal would hold ASCII codes on the test
// platform. In these rows a capital letter maps to the small one 0x40 below it, such as C9 to 89,
// and the digits F0 to F9 stand for themselves. The zero rule is the same as in the ASCII form.
TEST(ConverterNamesTest, StripEBCDICForCompare) {
    struct EbcdicCase {
        const char *name;
        const char *expected;
        const char *why;
    } cases[] = {
        // "ISO-8859-1": capitals C9 E2 D6 become 89 A2 96; 60 ('-') is dropped.
        {"\xc9\xe2\xd6\x60\xf8\xf8\xf5\xf9\x60\xf1", "\x89\xa2\x96\xf8\xf8\xf5\xf9\xf1", "letters"},
        // "cp-0437": the zero F0 after a dash and before a digit is dropped.
        {"\x83\x97\x60\xf0\xf4\xf3\xf7", "\x83\x97\xf4\xf3\xf7", "leading zero"},
        // "10" keeps its zero.
        {"\xf1\xf0", "\xf1\xf0", "zero after a digit"},
        // ASCII bytes (below 80) are not EBCDIC letters or digits.
        {"abc\xc1", "\x81", "bytes below 80 dropped"},
    };
    for (const EbcdicCase &c : cases) {
        char buffer[64];
        EXPECT_STREQ(ucnv_io_stripEBCDICForCompare(buffer, c.name), c.expected) << c.why;
    }
}

// ---- the library's alias table ----

class AliasTableTest : public ::testing::Test {
protected:
    // The loaded table is state of the whole process. Cleaning up first keeps a loose item served
    // by another test from answering these lookups, and cleaning up afterwards leaves nothing
    // behind for the next test.
    void SetUp() override { u_cleanup(); }
    void TearDown() override { u_cleanup(); }
};

struct ResolveCase {
    const char *alias;
    const char *canonical;
};

// Spellings are chosen to run through the compare form as well as the table. "IBM037" reduces to
// ibm37 and "IBM01140" to ibm1140, because both zeros stand between a letter and a digit. "l1" and
// "l10" must stay apart, as the 0 after the 1 is kept, and they name different converters.
const ResolveCase kResolveCases[] = {
    {"UTF-8", "UTF-8"},
    {"utf8", "UTF-8"},
    {"UTF8", "UTF-8"},
    {"Utf-8", "UTF-8"},
    {"unicode-1-1-utf-8", "UTF-8"},
    {"orv-1208", "UTF-8"},
    {"1208", "UTF-8"},
    {"latin1", "ISO-8859-1"},
    {"ISO_8859-1:1987", "ISO-8859-1"},
    {"iso-ir-100", "ISO-8859-1"},
    {"l1", "ISO-8859-1"},
    {"IBM819", "ISO-8859-1"},
    {"cp819", "ISO-8859-1"},
    {"csISOLatin1", "ISO-8859-1"},
    {"us-ascii", "US-ASCII"},
    {"ANSI_X3.4-1968", "US-ASCII"},
    {"iso-ir-6", "US-ASCII"},
    {"ascii", "US-ASCII"},
    {"646", "US-ASCII"},
    {"cp367", "US-ASCII"},
    {"IBM367", "US-ASCII"},
    {"csASCII", "US-ASCII"},
    {"Shift_JIS", "Shift_JIS"},
    {"Shift-JIS", "Shift_JIS"},
    {"MS_Kanji", "Shift_JIS"},
    {"csShiftJIS", "Shift_JIS"},
    {"windows-31j", "windows-932"},
    {"windows-1252", "windows-1252"},
    {"cp1252", "windows-1252"},
    {"ISO8859_7", "ISO-8859-7"},
    {"greek", "ISO-8859-7"},
    {"ISO-8859-10", "ISO-8859-10"},
    {"l10", "ISO-8859-16"},
    {"jisx-212", "jisx-212"},
    {"orv-5478", "orv-5478"},
    {"ksc_5601", "ksc_5601"},
    {"orv-949", "orv-949_P110-1999"},
    {"zyl-internal-25546", "zyl-internal-25546"},
    {"iso-ir-165", "iso-ir-165"},
    {"cns-11643-1992", "cns-11643-1992"},
    {"GBK", "GBK"},
    {"windows-936", "GBK"},
    {"GB18030", "gb18030"},
    {"lmb-excp", "lmb-excp"},
    {"orv-850", "orv-850"},
    {"cp-0437", "orv-437"},
    {"IBM037", "orv-37"},
    {"ebcdic-cp-us", "orv-37"},
    {"IBM01140", "orv-1140"},
    {"windows-874", "windows-874"},
    {"windows-950", "windows-950"},
    {"ISO-2022-JP", "ISO_2022,locale=ja,version=0"},
    {"ISO-2022-JP-2", "ISO_2022,locale=ja,version=2"},
    {"ISO-2022-KR", "ISO_2022,locale=ko,version=0"},
    {"ISO-2022-CN-EXT", "ISO_2022,locale=zh,version=1"},
    {"HZ-GB-2312", "HZ"},
    {"x-iscii-de", "ISCII,version=0"},
    {"csUnicode", "UTF-16"},
    {"UTF-16BE", "UTF-16BE"},
    {"UTF16_PlatformEndian", "UTF16_PlatformEndian"},
    {"lmbcs", "LMBCS-1"},
    {"EUC-JP", "EUC-JP"},
    {"csEUCKR", "EUC-KR"},
    {"macintosh", "mac-roman"},
    {"KOI8-R", "KOI8-R"},
    {"TIS-620", "TIS-620"},
};

TEST_F(AliasTableTest, RealWorldNamesResolve) {
    for (const ResolveCase &c : kResolveCases) {
        // A new status for each row, because a failure left over from one lookup would make the
        // next one return without doing anything.
        UErrorCode status = U_ZERO_ERROR;
        UBool containsOption = false;
        const char *canonical = ucnv_io_findCanonicalName(c.alias, &containsOption, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << c.alias << ": " << u_errorName(status);
        ASSERT_NE(canonical, nullptr) << c.alias;
        EXPECT_STREQ(canonical, c.canonical) << c.alias;
        // Options may stand in a canonical name only where it has a ','.
        EXPECT_EQ((bool)containsOption, strchr(c.canonical, ',') != nullptr) << c.alias;
    }
}

// Walks the whole table and checks that the enumeration, the alias lists and the lookup agree: a
// canonical name resolves to itself, stands first in its own alias list, and its aliases lead back
// to it unless they are ambiguous.
TEST_F(AliasTableTest, EveryNameOfEveryConverterResolvesToIt) {
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration *all = ucnv_openAllNames(&status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    int32_t count = uenum_count(all, &status);
    EXPECT_EQ(count, ucnv_io_countConverters(&status));
    EXPECT_GT(count, 150);
    std::set<std::string> seen;
    // Starts at a value no call can report as a length, so the checks below show that uenum_next
    // really wrote it.
    int32_t length = -1;
    const char *name = uenum_next(all, &length, &status);
    EXPECT_STREQ(name, "UTF-8");  // table order
    int32_t listed = 0;
    for (; name != nullptr; name = uenum_next(all, &length, &status)) {
        ++listed;
        EXPECT_EQ(length, (int32_t)strlen(name));
        // 59 bytes is the longest name a lookup accepts, as ArgumentsAndLimits shows; a longer
        // canonical name could be listed but not found.
        EXPECT_LE(length, 59) << name;
        // insert() reports false in second when the name is already in the set, so a converter
        // listed twice fails here. The set compares exact bytes, not compare forms.
        EXPECT_TRUE(seen.insert(name).second) << name;
        UErrorCode s = U_ZERO_ERROR;
        EXPECT_STREQ(ucnv_io_findCanonicalName(name, nullptr, &s), name);
        uint16_t aliases = ucnv_countAliases(name, &s);
        ASSERT_GE(aliases, 1) << name;
        EXPECT_STREQ(ucnv_getAlias(name, 0, &s), name);  // the canonical name comes first
        // ucnv_getAliases takes no capacity, so the array must have room for the number of
        // pointers ucnv_countAliases just returned.
        std::vector<const char *> list(aliases);
        ucnv_getAliases(name, list.data(), &s);
        for (uint16_t i = 0; i < aliases; ++i) {
            // Each alias gets its own status, since the test below has to see whether this one
            // lookup gave the ambiguity warning.
            UErrorCode as = U_ZERO_ERROR;
            const char *resolved = ucnv_io_findCanonicalName(list[i], nullptr, &as);
            // An ambiguous alias is listed by several converters and resolves to one of them,
            // which need not be the one being walked. Such an alias is left to the
            // AmbiguousAliases test.
            if (as != U_AMBIGUOUS_ALIAS_WARNING) {
                EXPECT_STREQ(resolved, name) << list[i];
            }
        }
        EXPECT_TRUE(U_SUCCESS(s)) << name << ": " << u_errorName(s);
    }
    EXPECT_EQ(listed, count);
    // The loop's last uenum_next returned null, and that call must also have set the length to 0.
    EXPECT_EQ(length, 0);
    // After a reset the exhausted enumeration has to begin again at the first converter of the
    // table.
    uenum_reset(all, &status);
    EXPECT_STREQ(uenum_next(all, nullptr, &status), "UTF-8");
    uenum_close(all);
    EXPECT_TRUE(U_SUCCESS(status));
}

// The table carries one more tag than it reports. ucnv_countStandards gives 5, so index 5 must be
// refused, and asking for that tag as "ALL" must look just like asking for an unknown standard:
// null without an error.
TEST_F(AliasTableTest, StandardsAndTheHiddenTag) {
    EXPECT_EQ(ucnv_countStandards(), 5);
    const char *expected[] = {"ORV", "IANA", "MIME", "WINDOWS", "UTR22"};
    for (uint16_t i = 0; i < 5; ++i) {
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_STREQ(ucnv_getStandard(i, &status), expected[i]);
    }
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_getStandard(5, &status), nullptr);  // the all-names tag stays hidden
    EXPECT_EQ(status, U_INDEX_OUTOFBOUNDS_ERROR);
    status = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_getStandardName("latin1", "ALL", &status), nullptr);
    EXPECT_EQ(ucnv_getCanonicalName("latin1", "ALL", &status), nullptr);
    EXPECT_EQ(ucnv_openStandardNames("latin1", "ALL", &status), nullptr);
    // The three calls above share one status, so a single check covers them: an error from an
    // earlier call would still be here.
    EXPECT_EQ(status, U_ZERO_ERROR);
}

struct StandardNameCase {
    const char *alias;
    const char *standard;
    const char *preferred;  // null: none
    // The exact code expected, not just success: the ambiguity warning is part of the answer even
    // when no preferred name is found.
    UErrorCode status;
    const char *why;
};

// The three KS_C_5601-1987 rows follow one alias through two converters. Without a standard it
// belongs to windows-949, which supplies the WINDOWS name; the IANA name comes from ksc_5601, the
// other converter that lists it; neither has a UTR22 name, so the result is null but the warning
// remains.
const StandardNameCase kStandardNameCases[] = {
    {"latin1", "MIME", "ISO-8859-1", U_ZERO_ERROR, "preferred MIME name"},
    {"latin1", "mime", "ISO-8859-1", U_ZERO_ERROR, "standards match case-insensitively"},
    {"latin1", "ORV", "orv-819", U_ZERO_ERROR, "the CCSID name"},
    {"utf8", "WINDOWS", "windows-65001", U_ZERO_ERROR, "Windows name"},
    {"cp1252", "UTR22", "windows-1252-2000", U_ZERO_ERROR, "table identifier"},
    {"UTF-8", "UTR22", nullptr, U_ZERO_ERROR, "a standard without a name for UTF-8"},
    {"UTF-8", "NOSUCH", nullptr, U_ZERO_ERROR, "an unknown standard"},
    {"nosuch", "IANA", nullptr, U_ZERO_ERROR, "an unknown alias"},
    {"KS_C_5601-1987", "IANA", "KS_C_5601-1987", U_AMBIGUOUS_ALIAS_WARNING,
     "ambiguous: IANA's name comes from the other converter that lists it"},
    {"KS_C_5601-1987", "WINDOWS", "windows-949", U_AMBIGUOUS_ALIAS_WARNING,
     "ambiguous: the untagged converter has a WINDOWS name"},
    {"KS_C_5601-1987", "UTR22", nullptr, U_AMBIGUOUS_ALIAS_WARNING,
     "ambiguous and no converter listing it has a UTR22 name"},
};

TEST_F(AliasTableTest, PreferredNamesByStandard) {
    for (const StandardNameCase &c : kStandardNameCases) {
        SCOPED_TRACE(std::string(c.alias) + " / " + c.standard + ": " + c.why);
        UErrorCode status = U_ZERO_ERROR;
        const char *name = ucnv_getStandardName(c.alias, c.standard, &status);
        EXPECT_EQ(status, c.status) << u_errorName(status);
        if (c.preferred == nullptr) {
            // The name is streamed just when the check fails, and then it is not null, so printing
            // it shows the unexpected name.
            EXPECT_EQ(name, nullptr) << name;
        } else {
            EXPECT_STREQ(name, c.preferred);
        }
    }
}

// An alias shared by several converters gives different answers depending on the standard asked
// for. The untagged lookup picks one converter and warns; naming a standard selects the converter
// that lists the alias under it. Big5 shows the split: IANA leads to Big5, WINDOWS to windows-950.
TEST_F(AliasTableTest, AmbiguousAliases) {
    struct Case {
        const char *alias;
        const char *untagged;
        const char *iana;
        const char *windows;
    } cases[] = {
        {"KS_C_5601-1987", "windows-949", "ksc_5601", "windows-949"},
        {"ks-c-5601-1987", "windows-949", "ksc_5601", "windows-949"},
        {"Big5", "Big5", "Big5", "windows-950"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alias);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_STREQ(ucnv_io_findCanonicalName(c.alias, nullptr, &status), c.untagged);
        EXPECT_EQ(status, U_AMBIGUOUS_ALIAS_WARNING);
        status = U_ZERO_ERROR;
        EXPECT_STREQ(ucnv_getCanonicalName(c.alias, "IANA", &status), c.iana);
        EXPECT_EQ(status, U_AMBIGUOUS_ALIAS_WARNING);
        status = U_ZERO_ERROR;
        EXPECT_STREQ(ucnv_getCanonicalName(c.alias, "WINDOWS", &status), c.windows);
        status = U_ZERO_ERROR;
        // No converter lists these aliases under ORV, so the tagged lookup gives null and does not
        // fall back to the untagged answer.
        EXPECT_EQ(ucnv_getCanonicalName(c.alias, "ORV", &status), nullptr);
    }
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_STREQ(ucnv_io_findCanonicalName("latin1", nullptr, &status), "ISO-8859-1");
    EXPECT_EQ(status, U_ZERO_ERROR);
    // Known to the table but not under that standard.
    EXPECT_EQ(ucnv_getCanonicalName("cp949", "IANA", &status), nullptr);
    // Alias and standard are both given in another case than the table uses, so this covers the
    // two kinds of matching in one call.
    EXPECT_STREQ(ucnv_getCanonicalName("csisolatin1", "iana", &status), "ISO-8859-1");
    EXPECT_EQ(status, U_ZERO_ERROR);
}

// Copies the remaining strings of an enumeration in order. It starts at the current position and
// leaves the enumeration at its end, so a caller that wants to read it again has to reset it. The
// caller still owns and closes it. The status is local: a failure shows up just as a shorter list.
std::vector<std::string> allStrings(UEnumeration *en) {
    std::vector<std::string> out;
    UErrorCode status = U_ZERO_ERROR;
    const char *s;
    while ((s = uenum_next(en, nullptr, &status)) != nullptr) {
        out.push_back(s);
    }
    return out;
}

TEST_F(AliasTableTest, StandardNameEnumerations) {
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration *iana = ucnv_openStandardNames("l1", "IANA", &status);
    ASSERT_NE(iana, nullptr);
    std::vector<std::string> names = allStrings(iana);
    // The count must match the strings actually delivered; comparing the two catches a count that
    // includes empty or missing entries.
    ASSERT_EQ((int32_t)names.size(), uenum_count(iana, &status));
    EXPECT_EQ(names.front(), "ISO-8859-1");  // preferred first
    EXPECT_NE(std::find(names.begin(), names.end(), "csISOLatin1"), names.end());
    // The UChar form goes through the default implementation.
    uenum_reset(iana, &status);
    int32_t length = 0;
    const UChar *u = uenum_unext(iana, &length, &status);
    ASSERT_NE(u, nullptr);
    // "ISO-8859-1" has 10 characters. The length counts UChars, and each of these characters needs
    // one.
    EXPECT_EQ(length, 10);
    EXPECT_EQ(u[0], u'I');
    uenum_close(iana);

    // A known standard without names for the converter: empty, not null.
    UEnumeration *none = ucnv_openStandardNames("UTF-8", "UTR22", &status);
    // The null check tells this case from the unknown standard below: the enumeration exists and
    // has to be closed, but it holds no names.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(uenum_count(none, &status), 0);
    EXPECT_EQ(uenum_next(none, &length, &status), nullptr);
    EXPECT_EQ(length, 0);
    uenum_close(none);
    EXPECT_EQ(status, U_ZERO_ERROR);

    // Unknown standard or converter: null and no error.
    EXPECT_EQ(ucnv_openStandardNames("UTF-8", "NOSUCH", &status), nullptr);
    EXPECT_EQ(ucnv_openStandardNames("nosuch", "IANA", &status), nullptr);
    EXPECT_EQ(status, U_ZERO_ERROR);
}

// Separates three outcomes that callers must not mix up: a bad argument sets an error, an unknown
// name gives null or 0 with the status untouched, and a failure passed in is returned unchanged.
TEST_F(AliasTableTest, ArgumentsAndLimits) {
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_countAliases(nullptr, &status), 0);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    status = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_io_findCanonicalName(nullptr, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    status = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_getStandardName(nullptr, "IANA", &status), nullptr);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);

    status = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_countAliases("", &status), 0);
    EXPECT_EQ(ucnv_getAlias("", 0, &status), nullptr);
    EXPECT_EQ(ucnv_io_findCanonicalName("", nullptr, &status), nullptr);
    EXPECT_EQ(ucnv_openStandardNames("", "IANA", &status), nullptr);
    EXPECT_EQ(status, U_ZERO_ERROR);

    uint16_t count = ucnv_countAliases("latin1", &status);
    EXPECT_GT(count, 10);
    EXPECT_STREQ(ucnv_getAlias("latin1", 0, &status), "ISO-8859-1");
    // Valid alias numbers run from 0 to count - 1. This is the last valid one, and asking for
    // count itself below must give the out-of-bounds error.
    EXPECT_NE(ucnv_getAlias("latin1", count - 1, &status), nullptr);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(ucnv_getAlias("latin1", count, &status), nullptr);
    EXPECT_EQ(status, U_INDEX_OUTOFBOUNDS_ERROR);

    // 59 bytes can be looked up; 60 cannot be a name.
    std::string longName(59, 'x');
    status = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_io_findCanonicalName(longName.c_str(), nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ZERO_ERROR);
    // Adding one character crosses the limit. The 59-byte name was merely unknown, with no error;
    // the 60-byte name is refused with a buffer overflow error before it could match anything.
    longName += 'x';
    EXPECT_EQ(ucnv_io_findCanonicalName(longName.c_str(), nullptr, &status), nullptr);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);

    // An incoming failure is kept and nothing is done.
    status = U_INVALID_FORMAT_ERROR;
    EXPECT_EQ(ucnv_io_findCanonicalName("latin1", nullptr, &status), nullptr);
    EXPECT_EQ(ucnv_openAllNames(&status), nullptr);
    EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
}

// Asks u_init to succeed with the library's own table. DamagedItemsAreRefused is the counterpart:
// there u_init reports the format error of the alias item, which shows that it loads the table
// itself.
TEST_F(AliasTableTest, InitPreloadsTheTable) {
    UErrorCode status = U_ZERO_ERROR;
    u_init(&status);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_GT(ucnv_io_countConverters(&status), 0);
}

// ---- the builder and damaged items ----

// A private directory for the files of this process, removed at exit.
std::string tempDir() {
    // Static, so the first successful call creates the directory and later calls in the process
    // return the same one.
    static std::string dir;
    if (dir.empty()) {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/zyl_cnvalias_XXXXXX";
        const char *made = mkdtemp(pattern);
        if (made == nullptr) {
            // dir stays empty on this path, so the next call tries again, and no removal is
            // registered for the shared directory.
            return "/tmp";
        }
        dir = made;
        // The lambda can be passed to atexit because it captures nothing: dir is static. It is
        // registered after dir was constructed, so it runs before dir is destroyed. The (void)!
        // discards the result of system without a compiler warning.
        atexit([] { (void)!system(("rm -rf '" + dir + "'").c_str()); });
    }
    return dir;
}

// Replaces the file's whole content. Binary mode and the explicit size keep NUL bytes, which built
// items contain. The stream closes when the function returns, so a command started next sees the
// complete file.
void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// Gives an empty string for a file that cannot be opened. Callers that depend on the content have
// to check for that, as LibrarySourceBuilds does.
std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the builder on source; returns its exit code and its stderr.
int runBuilder(const std::string &source, const std::string &output, std::string *errors) {
    // The source has the same file name in each run, which is why the expected builder messages
    // can be matched starting from "src.txt".
    const std::string src = tempDir() + "/src.txt";
    const std::string err = tempDir() + "/stderr.txt";
    writeFile(src, source);
    // Removes the output of an earlier run, so that a file found there afterwards must come from
    // this one. The check that nothing is written on failure depends on it.
    remove(output.c_str());
    std::string command =
        std::string(ZYL_CNVALIAS_BUILDER) + " " + src + " " + output + " 2>" + err;
    int rc = system(command.c_str());
    *errors = readFile(err);
    // -1 stands for a command that did not exit normally. It equals neither of the codes the tests
    // expect, 0 and 1, so a crash cannot pass for a reported error.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Four converters and three standards, the counts BuiltItemLoadsAndAnswers expects. A star marks
// the preferred name for a standard, and tags on a converter line apply to the canonical name
// itself. "same" is listed twice, under MIME for latin-x and under IANA for other, which makes it
// ambiguous without being an error in the source.
const char kSmallSource[] = "# a small table\n"
                            "standards ORV IANA MIME\n"
                            "converter UTF-8 IANA* MIME*\n"
                            "    orv-1208 ORV*\n"
                            "    utf8\n"
                            "converter ISO_2022,locale=ja,version=0\n"
                            "    ISO-2022-JP IANA* MIME*\n"
                            "converter latin-x IANA\n"  // IANA lists names here but prefers none
                            "    lx IANA\n"
                            "    same MIME\n"
                            "converter other\n"
                            "    same IANA*\n";

struct BuilderErrorCase {
    const char *source;
    const char *message;  // expected after "src.txt"
};

const BuilderErrorCase kBuilderErrors[] = {
    {"converter A\n", ":1: a converter before the 'standards' line"},
    {"standards IANA\n", ":1: the standards must include ORV"},
    {"standards ORV\nstandards ORV\n", ":2: a second 'standards' line"},
    {"standards ORV ALL\n", ":1: 'ALL' cannot name a standard"},
    {"standards ORV\n    a\n", ":2: alias 'a' before the first converter"},
    {"standards ORV\nconverter A\n    b FOO\n", ":3: unknown standard 'FOO'"},
    {"standards ORV\nconverter A\n    b\n    b\n", ":4: alias 'b' is listed twice for 'A'"},
    {"standards ORV\nconverter A\n    b ORV*\n    c ORV*\n",
     ":4: two preferred ORV names for converter 'A': 'b' and 'c'"},
    {"standards ORV\nconverter A\n    b ORV\nconverter B\n    b ORV\n",
     ":5: 'b' is listed under ORV for both 'A' (line 3) and 'B'"},
    {"standards ORV\nconverter A\n    x-1\nconverter B\n    X_1\n",
     ":5: 'X_1' is listed without a standard for both 'A' (line 3) and 'B'"},
    {"standards ORV\nconverter utf-8\nconverter UTF8\n",
     ":3: converter 'UTF8' has the same name as 'utf-8' (line 2)"},
    {"standards ORV\nconverter A{B\n", ":2: name 'A{B' contains '{', which is not an invariant"},
    {"standards ORV\nconverter ---\n", ":2: name '---' has no letters or digits"},
    {"standards ORV\nconverter "
     "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij\n",
     ":2: name 'abcdefghij"},
    {"standards ORV\nfrobnicate A\n", ":2: expected 'standards', 'converter' or an indented"},
    {"standards ORV\n", ": no converters"},
};

TEST(AliasTableBuilderTest, MalformedSourcesAreReportedByLine) {
    const std::string output = tempDir() + "/bad.zyl";
    for (const BuilderErrorCase &c : kBuilderErrors) {
        SCOPED_TRACE(c.source);
        std::string errors;
        EXPECT_EQ(runBuilder(c.source, output, &errors), 1);
        // Searching for a part of the text skips the directory printed before src.txt, which
        // differs from run to run.
        EXPECT_NE(errors.find(std::string("src.txt") + c.message), std::string::npos) << errors;
        struct stat st;
        // A failing stat means the file does not exist. runBuilder deleted any earlier one, so a
        // success here would be a file written by the failed run.
        EXPECT_NE(stat(output.c_str(), &st), 0) << "nothing is written on failure";
    }
}

// Builds the real source with the same builder and expects exit code 0. On failure the message
// carries the builder's own line-numbered complaint.
TEST(AliasTableBuilderTest, LibrarySourceBuilds) {
    std::string source =
        readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/datapkg/cnvalias/aliases.txt");
    ASSERT_FALSE(source.empty());
    std::string errors;
    EXPECT_EQ(runBuilder(source, tempDir() + "/full.zyl", &errors), 0) << errors;
}

// The sections of an item as the format lays them out (parsed here on its
// own, not with the library's reader).
struct ItemLayout {
    std::string bytes;
    // Section lengths in 16-bit units, not bytes. They keep the values of the intact item even
    // after setU32 has overwritten a size in bytes.
    uint32_t sizes[9];
    size_t sectionOffset[9];  // byte offsets in bytes

    // Expects an intact item with at least nine sizes, so it has to run before any damage is
    // applied. The values are copied with memcpy because the string gives no alignment guarantee
    // for 32-bit reads.
    explicit ItemLayout(const std::string &item) : bytes(item) {
        uint32_t toc;
        memcpy(&toc, &bytes[32], 4);
        // With nine sizes the first section starts at 32 + 4 + 36 = byte 72. Each following
        // section starts where the one before it ends, at two bytes per unit.
        size_t offset = 32 + 4 + 4 * (size_t)toc;
        for (int i = 0; i < 9; ++i) {
            memcpy(&sizes[i], &bytes[36 + 4 * i], 4);
            sectionOffset[i] = offset;
            offset += 2 * (size_t)sizes[i];
        }
    }
    // Takes a byte offset, unlike setUnit. The size of section n is at 36 + 4 * n, so the string
    // table's is at 64. Changing a size also moves the place where a reader looks for the sections
    // after it.
    void setU32(size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); }
    // The index counts 16-bit units from the start of the section. It is not checked against the
    // section's size, so the caller must stay inside it.
    void setUnit(int section, uint32_t index, uint16_t v) {
        memcpy(&bytes[sectionOffset[section] + 2 * index], &v, 2);
    }
    uint16_t unit(int section, uint32_t index) const {
        uint16_t v;
        memcpy(&v, &bytes[sectionOffset[section] + 2 * index], 2);
        return v;
    }
};

// Serves an item as the loose file <dir>/zyldt41l/cnvalias.zyl, which the
// loader prefers to the packaged one.
class LooseAliasItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        u_cleanup();
        std::string errors;
        // A fatal check, because without the built item the tests would have nothing to serve or
        // damage.
        ASSERT_EQ(runBuilder(kSmallSource, tempDir() + "/small.zyl", &errors), 0) << errors;
        small_ = readFile(tempDir() + "/small.zyl");
        dataDir_ = tempDir() + "/data";
        // The directories remain between the tests of this process, so from the second test on
        // these calls find them already there; their results are ignored for that reason.
        mkdir(dataDir_.c_str(), 0755);
        mkdir((dataDir_ + "/zyldt41l").c_str(), 0755);
    }
    void TearDown() override {
        // Without this a later test in the same process that sets this data directory could pick
        // up the last item served, which may be a damaged one.
        remove((dataDir_ + "/zyldt41l/cnvalias.zyl").c_str());
        u_cleanup();  // forgets the table and the data directory
    }
    // Makes item the table that the next lookup loads. The order matters: u_cleanup drops the
    // table in use and also forgets the data directory, so the directory has to be set again
    // afterwards, and the file must be in place before anything loads it.
    void serve(const std::string &item) {
        u_cleanup();
        writeFile(dataDir_ + "/zyldt41l/cnvalias.zyl", item);
        u_setDataDirectory(dataDir_.c_str());
    }
    std::string small_;
    std::string dataDir_;
};

TEST_F(LooseAliasItemTest, BuiltItemLoadsAndAnswers) {
    serve(small_);
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_io_countConverters(&status), 4);
    EXPECT_EQ(ucnv_countStandards(), 3);
    UBool containsOption = false;
    EXPECT_STREQ(ucnv_io_findCanonicalName("iso2022jp", &containsOption, &status),
                 "ISO_2022,locale=ja,version=0");
    EXPECT_TRUE(containsOption);
    // The same variable was true after the call above, so a false here shows that the lookup also
    // clears the flag.
    EXPECT_STREQ(ucnv_io_findCanonicalName("UTF_8", &containsOption, &status), "UTF-8");
    EXPECT_FALSE(containsOption);
    EXPECT_EQ(status, U_ZERO_ERROR);

    // "same" is IANA's name of 'other' and MIME's name of 'latin-x'.
    EXPECT_STREQ(ucnv_io_findCanonicalName("same", nullptr, &status), "latin-x");
    EXPECT_EQ(status, U_AMBIGUOUS_ALIAS_WARNING);
    status = U_ZERO_ERROR;
    EXPECT_STREQ(ucnv_getCanonicalName("same", "IANA", &status), "other");
    EXPECT_STREQ(ucnv_getCanonicalName("same", "MIME", &status), "latin-x");

    // IANA lists two names for latin-x but prefers neither: no preferred name,
    // and the enumeration holds just the names.
    status = U_ZERO_ERROR;
    EXPECT_EQ(ucnv_getStandardName("latin-x", "IANA", &status), nullptr);
    UEnumeration *names = ucnv_openStandardNames("latin-x", "IANA", &status);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(uenum_count(names, &status), 2);
    // The order matters too: the canonical name comes first and then the alias, as in the source.
    EXPECT_EQ(allStrings(names), (std::vector<std::string>{"latin-x", "lx"}));
    uenum_close(names);
    EXPECT_EQ(status, U_ZERO_ERROR);
}

struct Damage {
    const char *what;
    // Changes a private copy of the item's layout in place, so a damage can use the section sizes
    // and offsets of the intact item.
    std::function<void(ItemLayout &)> apply;
};

TEST_F(LooseAliasItemTest, DamagedItemsAreRefused) {
    // Each entry breaks one property the loader has to check. Cutting at 48 bytes leaves the count
    // and three sizes, since 36 + 3 * 4 = 48. The size 0xfffffff0 counts units, and doubled to
    // bytes it no longer fits in 32 bits, so a check done in 32-bit arithmetic would wrap. Setting
    // the low 12 bits of an untagged entry gives converter 4095, while the item has 4.
    const Damage damages[] = {
        {"truncated inside the table of contents", [](ItemLayout &l) { l.bytes.resize(48); }},
        {"truncated inside the string table",
         [](ItemLayout &l) { l.bytes.resize(l.sectionOffset[7] + 4); }},
        {"tocLength below 8", [](ItemLayout &l) { l.setU32(32, 7); }},
        {"tocLength past the end", [](ItemLayout &l) { l.setU32(32, 0xffffffff); }},
        {"string table size past the end", [](ItemLayout &l) { l.setU32(36 + 4 * 7, 0x7fffffff); }},
        {"converter list size past the end", [](ItemLayout &l) { l.setU32(36, 0xfffffff0); }},
        {"alias list and untagged array differ",
         [](ItemLayout &l) { l.setU32(36 + 4 * 3, l.sizes[3] - 1); }},
        {"canonical name offset outside the string table",
         [](ItemLayout &l) { l.setUnit(0, 1, (uint16_t)l.sizes[7]); }},
        {"alias offset outside the string table", [](ItemLayout &l) { l.setUnit(2, 0, 0xffff); }},
        {"converter number not below the converter count",
         [](ItemLayout &l) { l.setUnit(3, 0, (uint16_t)(l.unit(3, 0) | 0x0fff)); }},
        {"tagged list offset outside the lists",
         [](ItemLayout &l) { l.setUnit(4, 0, (uint16_t)l.sizes[5]); }},
        {"tagged list count running past the lists",
         [](ItemLayout &l) {
             // An entry of 0 in the tagged array means there is no list, so the loop looks for the
             // first one that points to a list. The unit it points to holds the number of names,
             // and 0x7fff makes that list run far past its section.
             for (uint32_t i = 0; i < l.sizes[4]; ++i) {
                 if (l.unit(4, i) != 0) {
                     l.setUnit(5, l.unit(4, i), 0x7fff);
                     break;
                 }
             }
         }},
        {"string table without a final NUL",
         [](ItemLayout &l) { l.setUnit(7, l.sizes[7] - 1, 0x4141); }},
        {"normalized table of another size",
         [](ItemLayout &l) { l.setU32(36 + 4 * 8, l.sizes[8] - 1); }},
        {"no tags at all",
         [](ItemLayout &l) {
             // The sizes of sections 1 and 4 are cleared together, so the item has neither
             // standards nor tagged entries.
             l.setU32(36 + 4 * 1, 0);
             l.setU32(36 + 4 * 4, 0);
         }},
        {"format version 2 (rejected by the acceptor)", [](ItemLayout &l) { l.bytes[16] = 2; }},
        {"data format not CvAl", [](ItemLayout &l) { l.bytes[12] = 'X'; }},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        // Starts from the intact item each time, so damages do not add up and a failure belongs to
        // the one named in the trace.
        ItemLayout layout(small_);
        d.apply(layout);
        serve(layout.bytes);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(ucnv_io_countConverters(&status), 0);
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR) << u_errorName(status);
        // Every other entry point fails the same way, without reading the item.
        status = U_ZERO_ERROR;
        EXPECT_EQ(ucnv_io_findCanonicalName("utf8", nullptr, &status), nullptr);
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
        status = U_ZERO_ERROR;
        EXPECT_EQ(ucnv_openAllNames(&status), nullptr);
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
        // This function has no status argument, so 0 is how it reports that the table could not be
        // loaded.
        EXPECT_EQ(ucnv_countStandards(), 0);
        status = U_ZERO_ERROR;
        u_init(&status);
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
    }
}

// Random damage to the payload: the item is either refused with
// U_INVALID_FORMAT_ERROR or accepted and then every lookup stays inside it
// (run under the sanitizers to see the difference).
TEST_F(LooseAliasItemTest, RandomDamageNeverCrashes) {
    // A fixed seed gives the same 300 items in each run, so a failing round can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after a short period, so they are shifted
        // out before the callers take a remainder or a mask.
        return seed >> 8;
    };
    const char *probes[] = {"utf8", "same", "lx", "iso-2022-jp", "orv-1208", "x"};
    int accepted = 0;
    for (int round = 0; round < 300; ++round) {
        std::string item = small_;
        int flips = 1 + (int)(next() % 4);
        for (int i = 0; i < flips; ++i) {
            // Positions start at 32, which leaves the header intact: damage there would be refused
            // early and would not reach the checks of the payload.
            size_t at = 32 + next() % (item.size() - 32);
            item[at] = (char)(next() & 0xff);
        }
        serve(item);
        UErrorCode status = U_ZERO_ERROR;
        uint16_t converters = ucnv_io_countConverters(&status);
        if (U_FAILURE(status)) {
            EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
            // A refused item has no table to query, so the probes below run just on accepted ones.
            continue;
        }
        ++accepted;
        UEnumeration *all = ucnv_openAllNames(&status);
        EXPECT_EQ((int)allStrings(all).size(), (int)converters);
        uenum_close(all);
        for (const char *probe : probes) {
            // Goes one past the last standard on purpose. ucnv_getStandard gives null for that
            // index, so the lookups are also tried with a null standard.
            for (uint16_t t = 0; t <= ucnv_countStandards(); ++t) {
                UErrorCode s = U_ZERO_ERROR;
                const char *standard = ucnv_getStandard(t, &s);
                // Cleared before each call, because an error left by the previous one, such as the
                // index error of the last turn, would make the next call return at once and test
                // nothing.
                s = U_ZERO_ERROR;
                ucnv_getStandardName(probe, standard, &s);
                s = U_ZERO_ERROR;
                ucnv_getCanonicalName(probe, standard, &s);
                s = U_ZERO_ERROR;
                UEnumeration *names = ucnv_openStandardNames(probe, standard, &s);
                allStrings(names);
                uenum_close(names);
            }
            UErrorCode s = U_ZERO_ERROR;
            uint16_t count = ucnv_countAliases(probe, &s);
            for (uint16_t i = 0; i < count; ++i) {
                ucnv_getAlias(probe, i, &s);
            }
        }
    }
    EXPECT_GT(accepted, 0);  // some damage (in the string bytes) is not detectable
}

// ---- zyl convert ----

struct ToolResult {
    int exitCode;
    std::string out, err;
};

// Runs the tool through the shell with its two output streams in separate files. The arguments are
// inserted unquoted, so the shell splits "--list extra" into two. Each run overwrites the files,
// and they are read after the command has ended.
ToolResult runTool(const std::string &args) {
    const std::string out = tempDir() + "/tool.out", err = tempDir() + "/tool.err";
    std::string command = std::string(ZYL_TOOL) + " convert " + args + " >" + out + " 2>" + err;
    int rc = system(command.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(out), readFile(err)};
}

// Exit code 0 is an answer, 1 an unknown name and 2 wrong usage. An ambiguous name still prints
// its converter and exits with 0; the remark about different converters goes to stderr, so stdout
// stays usable by scripts.
TEST(ConvertCommandTest, ResolveAndList) {
    struct Case {
        const char *args;
        int exitCode;
        const char *out;  // expected stdout, or a part of it for --list
        const char *err;  // a part of stderr
    } cases[] = {
        {"--resolve latin1", 0, "ISO-8859-1\n", ""},
        {"--resolve ISO-2022-JP", 0, "ISO_2022,locale=ja,version=0\n", ""},
        {"--resolve KS_C_5601-1987", 0, "windows-949\n", "different converters"},
        {"--resolve nosuch", 1, "", "zyl convert: unknown converter name 'nosuch'"},
        {"--list", 0, "ISO-8859-1\n    ORV: orv-819*\n    IANA: ISO-8859-1* ", ""},
        {"--list", 0, "\nUTF-8\n", ""},
        {"", 2, "", "usage: zyl convert"},
        {"--resolve", 2, "", "usage: zyl convert"},
        {"--list extra", 2, "", "usage: zyl convert"},
        {"--frobnicate x", 2, "", "usage: zyl convert"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        ToolResult r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (std::string(c.args) == "--list") {
            // The added newline lets an expected text that starts with one match the very first
            // line too. That is needed for "\nUTF-8\n", as UTF-8 comes first in table order.
            std::string out = "\n" + r.out;
            EXPECT_NE(out.find(c.out), std::string::npos);
        } else {
            // Outside --list the whole output is compared, so extra text on stdout fails the test.
            EXPECT_EQ(r.out, c.out);
        }
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

// --list offers only converters that open: a name of the alias table whose
// table or converter type is missing is left out.
TEST(ConvertCommandTest, ListedConvertersOpen) {
    ToolResult r = runTool("--list");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        // Converter names start in the first column, while the lines with their standards are
        // indented, so a leading space marks a line that is not a converter.
        if (line.empty() || line[0] == ' ') continue;
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open(line.c_str(), &status);
        EXPECT_TRUE(U_SUCCESS(status)) << line << ": " << u_errorName(status);
        ucnv_close(cnv);
        ++listed;
    }
    // Checks the other direction as well: the tool must not leave out a converter that the library
    // counts as available.
    EXPECT_EQ(listed, ucnv_countAvailable());
}

}  // namespace
