// Core character properties: the classification rules that are not plain
// general categories, numbers, ages, scripts, the generic interface and the
// property starts.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "props/char_properties.h"
#include "zyl/char_properties.h"

namespace {

// One expectation for a classification function. The function's name is kept beside its pointer
// because the failure message cannot recover it from the pointer.
struct BoolCase {
    UBool (*fn)(UChar32);
    const char *fnName;
    UChar32 c;
    bool expected;
    const char *why;
};

// Rows where the answer is easy to get wrong from the general category alone. Several are pairs
// that differ in one respect, such as U+2160, which u_isalpha rejects and u_isUAlphabetic accepts;
// a change to one function should be checked against its partner.
TEST(CharClassification, RulesBeyondTheCategory) {
    const BoolCase kCases[] = {
        {u_isdefined, "u_isdefined", 0x10ffff, false, "noncharacter, Cn"},
        {u_isdefined, "u_isdefined", 0x110000, false, "out of range"},
        {u_isWhitespace, "u_isWhitespace", 0xa0, false, "no-break space excluded"},
        {u_isWhitespace, "u_isWhitespace", 0x2007, false, "figure space excluded"},
        {u_isWhitespace, "u_isWhitespace", 0x85, true, "NEL is a control space"},
        {u_isWhitespace, "u_isWhitespace", 0x2028, true, "Zl"},
        {u_isspace, "u_isspace", 0xa0, true, "Zs counts"},
        {u_isspace, "u_isspace", 0x1f, true, "unit separator is a control space"},
        {u_isspace, "u_isspace", 0x0e, false, "other controls are not"},
        {u_isJavaSpaceChar, "u_isJavaSpaceChar", 0x09, false, "controls never"},
        {u_isblank, "u_isblank", 0x09, true, "TAB"},
        {u_isblank, "u_isblank", 0x85, false, "NEL is not blank"},
        {u_isblank, "u_isblank", 0x3000, true, "ideographic space is Zs"},
        {u_isgraph, "u_isgraph", 0xe000, true, "private use is graphic"},
        {u_isprint, "u_isprint", 0xe000, false, "private use is not printable"},
        {u_isgraph, "u_isgraph", 0xad, false, "soft hyphen is Cf"},
        {u_isprint, "u_isprint", 0x20, true, "space prints"},
        {u_isIDIgnorable, "u_isIDIgnorable", 0x09, false, "control space"},
        {u_isIDIgnorable, "u_isIDIgnorable", 0x00, true, "NUL"},
        {u_isIDIgnorable, "u_isIDIgnorable", 0xad, true, "Cf above U+009F"},
        {u_isIDPart, "u_isIDPart", 0x00, true, "ignorables are part of identifiers"},
        {u_isJavaIDStart, "u_isJavaIDStart", 0x24, true, "dollar sign (Sc)"},
        {u_isIDStart, "u_isIDStart", 0x24, false, "Sc does not start a Unicode identifier"},
        {u_isxdigit, "u_isxdigit", 0xff26, true, "full-width F"},
        {u_isxdigit, "u_isxdigit", 0xff27, false, "full-width G"},
        {u_isxdigit, "u_isxdigit", 0x0669, true, "Arabic-Indic nine (Nd)"},
        {u_isISOControl, "u_isISOControl", 0x9f, true, "last C1 control"},
        {u_isISOControl, "u_isISOControl", 0xa0, false, ""},
        {u_isbase, "u_isbase", 0x20dd, true, "enclosing mark (Me)"},
        {u_isbase, "u_isbase", 0x0300, false, "non-spacing mark (Mn)"},
        {u_iscntrl, "u_iscntrl", 0x2029, true, "Zp"},
        {u_ispunct, "u_ispunct", 0xab, true, "Pi"},
        {u_isalpha, "u_isalpha", 0x2160, false, "Roman numeral one is Nl"},
        {u_isUAlphabetic, "u_isUAlphabetic", 0x2160, true, "but Alphabetic"},
        {u_isalpha, "u_isalpha", -1, false, "negative"},
        {u_islower, "u_islower", 0x00df, true, "sharp s is Ll"},
        {u_isupper, "u_isupper", 0x01c5, false, "Dz with caron (Lt) is not Lu"},
        {u_istitle, "u_istitle", 0x01c5, true, "Lt"},
        {u_isdigit, "u_isdigit", 0x0661, true, "Arabic-Indic one (Nd)"},
        {u_isdigit, "u_isdigit", 0x00b2, false, "superscript two is No"},
        {u_isalnum, "u_isalnum", 0x0661, true, "Nd"},
        {u_isalnum, "u_isalnum", 0x2160, false, "Nl is neither letter nor Nd"},
        {u_isJavaIDPart, "u_isJavaIDPart", 0x20ac, true, "euro sign (Sc)"},
        {u_isJavaIDPart, "u_isJavaIDPart", 0x0300, true, "Mn"},
        {u_isJavaIDPart, "u_isJavaIDPart", 0x002d, false, "hyphen-minus (Pd)"},
        {u_isIDPart, "u_isIDPart", 0x20ac, false, "Sc is no part of a Unicode identifier"},
    };
    for (const BoolCase &t : kCases) {
        // The cast makes any nonzero UBool count as true.
        EXPECT_EQ(t.expected, (bool)t.fn(t.c))
            << t.fnName << "(U+" << std::hex << t.c << "): " << t.why;
    }
    // Out-of-range input, negative included, gives category 0, the same value as an unassigned
    // code point, and no error.
    EXPECT_EQ(0, u_charType(0x110000));
    EXPECT_EQ(0, u_charType(-1));
    EXPECT_EQ(U_SURROGATE, u_charType(0xd800));
    EXPECT_EQ(U_OTHER_LETTER, u_charType(0x20000));  // CJK Extension B range
    EXPECT_EQ(U_PRIVATE_USE_CHAR, u_charType(0x10fffd));
}

TEST(CharNumbers, ValuesAndDigits) {
    // Covers a negative fraction, large powers of ten and a letter number. Code points without a
    // value, and those out of range, give the U_NO_NUMERIC_VALUE marker and not 0, since 0 is a
    // real numeric value.
    EXPECT_DOUBLE_EQ(-0.5, u_getNumericValue(0x0f33));
    EXPECT_DOUBLE_EQ(10000.0, u_getNumericValue(0x4e07));
    EXPECT_DOUBLE_EQ(1e12, u_getNumericValue(0x5146));  // the largest value in 5.1
    EXPECT_DOUBLE_EQ(1.0, u_getNumericValue(0x2160));
    EXPECT_DOUBLE_EQ(0.5, u_getNumericValue(0x00bd));
    EXPECT_DOUBLE_EQ(U_NO_NUMERIC_VALUE, u_getNumericValue(0x41));
    EXPECT_DOUBLE_EQ(U_NO_NUMERIC_VALUE, u_getNumericValue(0x110000));
    EXPECT_EQ(-1, u_charDigitValue(0x00b2));  // superscript two: Digit, not Decimal
    EXPECT_EQ(7, u_charDigitValue(0x0667));
    // Values that are not single digits still have to be reported with the numeric type, however
    // they are stored.
    EXPECT_EQ(U_NT_NUMERIC, u_getIntPropertyValue(0x0f33, UCHAR_NUMERIC_TYPE));  // a fraction
    EXPECT_EQ(U_NT_NUMERIC, u_getIntPropertyValue(0x4e07, UCHAR_NUMERIC_TYPE));  // a large number

    // A digit has to be smaller than the radix, and the radix has to lie in 2 to 36. 'z' is 10 +
    // 25 = 35 and fits radix 36; '8' does not fit radix 8. 'a' with radix 37 and '0' with radix 1
    // fail on the radix alone. Full-width letters and other decimal digits count too.
    struct {
        UChar32 c;
        int8_t radix;
        int32_t expected;
    } const kDigits[] = {{'7', 8, 7},     {'8', 8, -1},  {'z', 36, 35},    {0xff41, 16, 10},
                         {'a', 37, -1},   {'A', 11, 10}, {0xff3a, 36, 35}, {'0', 1, -1},
                         {0x0669, 10, 9}, {'g', 16, -1}};
    for (const auto &d : kDigits) {
        EXPECT_EQ(d.expected, u_digit(d.c, d.radix))
            << std::hex << d.c << " radix " << std::dec << (int)d.radix;
    }
    // The reverse of u_digit, giving lower-case letters: 11 becomes 'b'. A digit outside the
    // radix, or a radix above 36, gives the NUL character and not '0'.
    EXPECT_EQ('b', u_forDigit(11, 16));
    EXPECT_EQ(0, u_forDigit(16, 16));
    EXPECT_EQ(0, u_forDigit(-1, 16));
    EXPECT_EQ('9', u_forDigit(9, 10));
    EXPECT_EQ(0, u_forDigit(1, 37));
}

TEST(CharVersions, AgeBlockScript) {
    // Version 0.0 stands for "not assigned" and is also the answer for code points out of range.
    struct {
        UChar32 c;
        uint8_t major, minor;
    } const kAges[] = {{0x41, 1, 1},   {0xd800, 2, 0}, {0x10000, 4, 0},
                       {0x0378, 0, 0}, {0x2c6d, 5, 1}, {0x110000, 0, 0}};
    for (const auto &a : kAges) {
        // Starting from nines shows that the call overwrites all four bytes, also when the answer
        // is 0.0.
        UVersionInfo v = {9, 9, 9, 9};
        u_charAge(a.c, v);
        EXPECT_EQ(a.major, v[0]) << std::hex << a.c;
        EXPECT_EQ(a.minor, v[1]) << std::hex << a.c;
        // The OR is zero only when both bytes are zero.
        EXPECT_EQ(0, v[2] | v[3]);
    }
    u_charAge(0x41, nullptr);  // no crash
    UVersionInfo unicode;
    u_getUnicodeVersion(unicode);
    EXPECT_EQ(5, unicode[0]);
    EXPECT_EQ(1, unicode[1]);
    EXPECT_EQ(0, unicode[2] | unicode[3]);

    EXPECT_EQ(UBLOCK_BASIC_LATIN, ublock_getCode(0x41));
    EXPECT_EQ(UBLOCK_NO_BLOCK, ublock_getCode(0x110000));
    EXPECT_EQ(UBLOCK_NO_BLOCK, ublock_getCode(0x2fe0));  // between blocks
    // Ties the highest block number to 171, the same maximum that u_getIntPropertyMaxValue reports
    // for UCHAR_BLOCK in DispatchAndLimits.
    EXPECT_EQ(171, UBLOCK_COUNT - 1);

    // One status is passed through the successful lookups and checked once after them, since a
    // failure would stay in it and make the following lookups fail.
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(USCRIPT_LATIN, uscript_getScript(0x41, &status));
    // Fixes the numeric values of the constants, so renumbering the enum would fail here even if
    // the lookups still agreed with it.
    EXPECT_EQ(25, USCRIPT_LATIN);
    EXPECT_EQ(38, USCRIPT_THAI);
    EXPECT_EQ(USCRIPT_THAI, uscript_getScript(0x0e01, &status));
    EXPECT_EQ(USCRIPT_INHERITED, uscript_getScript(0x0300, &status));
    EXPECT_EQ(USCRIPT_COMMON, uscript_getScript(0x20, &status));
    // Unassigned code points have the script Unknown (Scripts.txt @missing).
    EXPECT_EQ(USCRIPT_UNKNOWN, uscript_getScript(0x0378, &status));
    EXPECT_EQ(USCRIPT_UNKNOWN, uscript_getScript(0x10ffff, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    // The error set here is left in status on purpose: the next lookup of a valid code point uses
    // it to show that an incoming failure gives the invalid code.
    EXPECT_EQ(USCRIPT_INVALID_CODE, uscript_getScript(0x110000, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    EXPECT_EQ(USCRIPT_INVALID_CODE, uscript_getScript(0x41, &status));  // incoming failure
    EXPECT_EQ(USCRIPT_INVALID_CODE, uscript_getScript(0x41, nullptr));
    // Out of range, the generic interface answers with the all-zero vector
    // (not that of unassigned code points) and general category Cn.
    for (UChar32 c : {0x110000, -1, 0x7fffffff, (UChar32)0x80000000, 0x1fffff}) {
        // For the script, 0 is USCRIPT_COMMON. The same code points make uscript_getScript return
        // USCRIPT_INVALID_CODE, and unassigned ones inside the range give USCRIPT_UNKNOWN, so
        // these three answers must be kept apart.
        for (UProperty which : {UCHAR_SCRIPT, UCHAR_BLOCK, UCHAR_LINE_BREAK, UCHAR_EAST_ASIAN_WIDTH,
                                UCHAR_WORD_BREAK, UCHAR_GENERAL_CATEGORY}) {
            EXPECT_EQ(0, u_getIntPropertyValue(c, which)) << std::hex << c << " " << which;
        }
        EXPECT_EQ(0, u_charType(c)) << std::hex << c;
        EXPECT_FALSE(u_isUAlphabetic(c)) << std::hex << c;
    }

    EXPECT_STREQ("Latin", uscript_getName(USCRIPT_LATIN));
    EXPECT_STREQ("Latn", uscript_getShortName(USCRIPT_LATIN));
    EXPECT_STREQ("Zzzz", uscript_getShortName(USCRIPT_UNKNOWN));
    // A code without a name gives a null pointer, not an empty string, on both sides of the valid
    // range.
    EXPECT_EQ(nullptr, uscript_getName(USCRIPT_CODE_LIMIT));
    EXPECT_EQ(nullptr, uscript_getShortName(USCRIPT_INVALID_CODE));
}

TEST(ScriptGetCode, NamesAndErrors) {
    UScriptCode codes[4];
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(1, uscript_getCode("Latn", codes, 4, &status));
    EXPECT_EQ(USCRIPT_LATIN, codes[0]);
    // Case and the choice of separator do not matter: "old italic" finds the script named
    // Old_Italic.
    EXPECT_EQ(1, uscript_getCode("old italic", codes, 4, &status));  // loose match
    EXPECT_EQ(USCRIPT_OLD_ITALIC, codes[0]);
    EXPECT_EQ(1, uscript_getCode("Zinh", codes, 4, &status));
    EXPECT_EQ(USCRIPT_INHERITED, codes[0]);
    EXPECT_EQ(0, uscript_getCode("Klingon", codes, 4, &status));  // not an error
    EXPECT_EQ(U_ZERO_ERROR, status);

    // A marker that would be replaced if the call wrote to the array despite its capacity of 0.
    codes[0] = USCRIPT_INVALID_CODE;
    EXPECT_EQ(0, uscript_getCode("Latn", codes, 0, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    EXPECT_EQ(USCRIPT_INVALID_CODE, codes[0]);  // nothing written
    // Each pass breaks one argument: 0 the name, 1 the output array, 2 the capacity.
    for (auto bad : {0, 1, 2}) {
        status = U_ZERO_ERROR;
        EXPECT_EQ(0, uscript_getCode(bad == 0 ? nullptr : "Latn", bad == 1 ? nullptr : codes,
                                     bad == 2 ? -1 : 4, &status));
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status) << bad;
    }
    EXPECT_EQ(0, uscript_getCode("Latn", codes, 4, nullptr));
}

// Script and line break have a faster path below the surrogates than the
// other vector fields; it must give the vectors' values everywhere.
TEST(GenericProperties, FastPathsAgreeWithTheVectors) {
    int32_t mismatches = 0;
    // The loop starts one below and ends one above the code point range, so both out-of-range
    // sides are compared as well. It gives up after ten mismatches to keep the output short.
    for (UChar32 c = -1; c <= 0x110000 && mismatches < 10; ++c) {
        // Reads the script directly from the low eight bits of vector word 0.
        int32_t script = (int32_t)(u_getUnicodeProperties(c, 0) & 0xff);
        // The line break class is six bits wide and starts at bit 20 of vector word 2.
        int32_t lineBreak = (int32_t)((u_getUnicodeProperties(c, 2) >> 20) & 0x3f);
        UErrorCode status = U_ZERO_ERROR;
        // uscript_getScript is compared only within the code point range, since outside it returns
        // an error code where the vector gives 0. The unsigned cast turns -1 into 0xffffffff, so
        // one comparison excludes both sides.
        bool same = u_getIntPropertyValue(c, UCHAR_SCRIPT) == script &&
                    u_getIntPropertyValue(c, UCHAR_LINE_BREAK) == lineBreak &&
                    ((uint32_t)c > 0x10ffff || uscript_getScript(c, &status) == script);
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << c;
        }
    }
    EXPECT_EQ(0, mismatches);
}

TEST(GenericProperties, DispatchAndLimits) {
    // The mask has one bit per category: 'A' is Lu, category 1, so the result is 1 << 1 = 2.
    EXPECT_EQ(2, u_getIntPropertyValue('A', UCHAR_GENERAL_CATEGORY_MASK));
    // Property numbers outside the known sets answer false or 0 without an error. The numeric
    // value, being a double, has no integer form and gives 0 as well.
    EXPECT_FALSE(u_hasBinaryProperty('A', (UProperty)49));
    EXPECT_FALSE(u_hasBinaryProperty('A', (UProperty)-1));
    EXPECT_EQ(0, u_getIntPropertyValue('A', (UProperty)-1));
    EXPECT_EQ(0, u_getIntPropertyValue('A', UCHAR_NUMERIC_VALUE));
    // A binary property asked through the integer interface gives 0 or 1.
    EXPECT_EQ(1, u_getIntPropertyValue(' ', UCHAR_WHITE_SPACE));
    // These three are answered by the bidi data, which matters for the source table below and for
    // the starts a set builder needs.
    EXPECT_TRUE(u_hasBinaryProperty(0x202a, UCHAR_BIDI_CONTROL));
    EXPECT_TRUE(u_hasBinaryProperty(0x200d, UCHAR_JOIN_CONTROL));
    EXPECT_TRUE(u_hasBinaryProperty('(', UCHAR_BIDI_MIRRORED));

    // Case properties are answered by the case data.
    EXPECT_TRUE(u_hasBinaryProperty('a', UCHAR_LOWERCASE));
    EXPECT_TRUE(u_hasBinaryProperty('A', UCHAR_UPPERCASE));
    EXPECT_TRUE(u_hasBinaryProperty('i', UCHAR_SOFT_DOTTED));
    EXPECT_TRUE(u_hasBinaryProperty('a', UCHAR_CASE_SENSITIVE));
    EXPECT_FALSE(u_hasBinaryProperty('1', UCHAR_CASE_SENSITIVE));
    // Normalization properties are answered by the normalization data.
    EXPECT_TRUE(u_hasBinaryProperty(0x0958, UCHAR_FULL_COMPOSITION_EXCLUSION));
    EXPECT_EQ(230, u_getIntPropertyValue(0x0301, UCHAR_CANONICAL_COMBINING_CLASS));

    // POSIX-style properties.
    EXPECT_TRUE(u_hasBinaryProperty(0xad, UCHAR_POSIX_GRAPH));  // Cf counts as graph
    EXPECT_TRUE(u_hasBinaryProperty(0xe000, UCHAR_POSIX_GRAPH));
    EXPECT_TRUE(u_hasBinaryProperty(0x20, UCHAR_POSIX_PRINT));  // Zs is print
    EXPECT_FALSE(u_hasBinaryProperty(0x20, UCHAR_POSIX_GRAPH));
    EXPECT_TRUE(u_hasBinaryProperty(0x2160, UCHAR_POSIX_ALNUM));  // Alphabetic, not a letter
    EXPECT_TRUE(u_hasBinaryProperty(0x0669, UCHAR_POSIX_ALNUM));
    EXPECT_TRUE(u_hasBinaryProperty(0x09, UCHAR_POSIX_BLANK));
    EXPECT_TRUE(u_hasBinaryProperty(0xff41, UCHAR_POSIX_XDIGIT));

    // Hangul syllable types computed from code point ranges.
    struct {
        UChar32 c;
        int32_t hst;
    } const kHangul[] = {{0x10ff, 0}, {0x1100, 1}, {0x1159, 1}, {0x115a, 0}, {0x115f, 1},
                         {0x1160, 2}, {0x11a3, 0}, {0x11a8, 3}, {0x11fa, 0}, {0xac00, 4},
                         {0xac01, 5}, {0xac1c, 4}, {0xd7a3, 5}, {0xd7a4, 0}};
    for (const auto &h : kHangul) {
        EXPECT_EQ(h.hst, u_getIntPropertyValue(h.c, UCHAR_HANGUL_SYLLABLE_TYPE)) << std::hex << h.c;
    }

    // The rows check one maximum per enumerated property. Binary properties have maximum 1, and -1
    // marks properties without a range of integer values, such as the category mask or an unknown
    // number. The minimum is 0 even for those.
    struct {
        UProperty which;
        int32_t max;
    } const kMax[] = {{UCHAR_SCRIPT, 129},
                      {UCHAR_BLOCK, 171},
                      {UCHAR_GENERAL_CATEGORY, 29},
                      {UCHAR_NUMERIC_TYPE, 3},
                      {UCHAR_HANGUL_SYLLABLE_TYPE, 5},
                      {UCHAR_EAST_ASIAN_WIDTH, 5},
                      {UCHAR_LINE_BREAK, 35},
                      {UCHAR_SENTENCE_BREAK, 14},
                      {UCHAR_WORD_BREAK, 12},
                      {UCHAR_GRAPHEME_CLUSTER_BREAK, 11},
                      {UCHAR_DECOMPOSITION_TYPE, 17},
                      {UCHAR_CANONICAL_COMBINING_CLASS, 255},
                      {UCHAR_NFD_QUICK_CHECK, 1},
                      {UCHAR_NFC_QUICK_CHECK, 2},
                      {UCHAR_TRAIL_CANONICAL_COMBINING_CLASS, 255},
                      {UCHAR_BIDI_CLASS, 18},
                      {UCHAR_JOINING_GROUP, 54},
                      {UCHAR_JOINING_TYPE, 5},
                      {UCHAR_ALPHABETIC, 1},
                      {UCHAR_POSIX_XDIGIT, 1},
                      {(UProperty)0x5000, -1},
                      {(UProperty)-1, -1},
                      {UCHAR_GENERAL_CATEGORY_MASK, -1}};
    for (const auto &m : kMax) {
        EXPECT_EQ(m.max, u_getIntPropertyMaxValue(m.which)) << std::hex << m.which;
        EXPECT_EQ(0, u_getIntPropertyMinValue(m.which));
    }
    // Packed maxima, laid out like the vector words. The low byte 0x81 is 129, the script maximum
    // listed above.
    EXPECT_EQ(0xaab81, uprv_getMaxValues(0));
    EXPECT_EQ(0, uprv_getMaxValues(1));
    // Shifting right by 20 leaves 0x23 = 35, the line break maximum in the table above.
    EXPECT_EQ(0x2373171, uprv_getMaxValues(2));

    // The source names the data that answers a property, and with it the function whose starts
    // cover its changes. UCHAR_POSIX_ALNUM combines the category with Alphabetic and therefore
    // needs both the core and the vector starts.
    EXPECT_EQ(UPROPS_SRC_PROPSVEC, uprops_getSource(UCHAR_ALPHABETIC));
    EXPECT_EQ(UPROPS_SRC_BIDI, uprops_getSource(UCHAR_JOIN_CONTROL));
    EXPECT_EQ(UPROPS_SRC_CASE, uprops_getSource(UCHAR_SOFT_DOTTED));
    EXPECT_EQ(UPROPS_SRC_NORM, uprops_getSource(UCHAR_SEGMENT_STARTER));
    EXPECT_EQ(UPROPS_SRC_CHAR_AND_PROPSVEC, uprops_getSource(UCHAR_POSIX_ALNUM));
    EXPECT_EQ(UPROPS_SRC_CHAR, uprops_getSource(UCHAR_POSIX_BLANK));
    EXPECT_EQ(UPROPS_SRC_HST, uprops_getSource(UCHAR_HANGUL_SYLLABLE_TYPE));
    EXPECT_EQ(UPROPS_SRC_PROPSVEC, uprops_getSource(UCHAR_AGE));
    EXPECT_EQ(UPROPS_SRC_BIDI, uprops_getSource(UCHAR_BIDI_MIRRORING_GLYPH));
    EXPECT_EQ(UPROPS_SRC_NAMES, uprops_getSource(UCHAR_NAME));
    EXPECT_EQ(UPROPS_SRC_CASE, uprops_getSource(UCHAR_UPPERCASE_MAPPING));
    EXPECT_EQ(UPROPS_SRC_CHAR, uprops_getSource(UCHAR_NUMERIC_VALUE));
    EXPECT_EQ(UPROPS_SRC_NONE, uprops_getSource((UProperty)0x5000));
}

// ---- enumeration and property starts ----------------------------------------

struct Collected {
    // A set, because the same start may be reported more than once.
    std::set<UChar32> starts;
};

// Recovers the Collected that makeSink() disguised as a USet. The pointer is opaque to the library
// and goes through the sink unchanged.
void U_CALLCONV sinkAdd(USet *set, UChar32 c) {
    reinterpret_cast<Collected *>(set)->starts.insert(c);
}
// The end is inclusive, so a range of one code point has start equal to end.
void U_CALLCONV sinkAddRange(USet *set, UChar32 start, UChar32 end) {
    for (UChar32 c = start; c <= end; ++c) {
        sinkAdd(set, c);
    }
}

// The sink keeps the bare pointer, so collected has to outlive it. The last three callbacks are
// null: starts can be reported only as single code points or as ranges.
USetSink makeSink(Collected *collected) {
    return USetSink{
        reinterpret_cast<USet *>(collected), sinkAdd, sinkAddRange, nullptr, nullptr, nullptr};
}

// Every code point at which value(c) != value(c - 1) must be a start.
template <typename Fn>
void expectStartsCover(const std::set<UChar32> &starts, Fn value, const char *what) {
    // Checks one direction: a missing start fails, while a superfluous one passes. At most five
    // failures are reported for each property.
    int failures = 0;
    for (UChar32 c = 1; c < 0x110000 && failures < 5; ++c) {
        // For example, u_isblank is false at U+0008, true at U+0009 and false at U+000A, so both
        // U+0009 and U+000A have to be in the set.
        if (value(c) != value(c - 1) && starts.count(c) == 0) {
            ADD_FAILURE() << what << " changes at U+" << std::hex << c << " without a start";
            ++failures;
        }
    }
}

// Each source fills its own set, so a start missing from one source cannot be hidden by another
// that happens to report it.
TEST(PropertyStarts, CoverEveryChange) {
    UErrorCode status = U_ZERO_ERROR;
    Collected core, vectors, hangul, bidi;
    USetSink sink = makeSink(&core);
    uchar_addPropertyStarts(&sink, &status);
    sink = makeSink(&vectors);
    upropsvec_addPropertyStarts(&sink, &status);
    sink = makeSink(&hangul);
    uhst_addPropertyStarts(&sink, &status);
    sink = makeSink(&bidi);
    ubidi_addPropertyStarts(ubidi_getSingleton(&status), &sink, &status);
    // The four calls share one status, and a failure in an earlier one is kept by the later ones,
    // so a single check is enough.
    ASSERT_EQ(U_ZERO_ERROR, status);

    expectStartsCover(
        core.starts, [](UChar32 c) { return u_charType(c); }, "gc");
    expectStartsCover(
        core.starts, [](UChar32 c) { return u_getNumericValue(c); }, "nv");
    for (auto fn : {u_isWhitespace, u_isblank, u_isxdigit, u_isIDIgnorable, u_isgraph, u_isspace}) {
        expectStartsCover(core.starts, fn, "a classification");
    }
    // Compares whether there is a digit value, not which one, because the value itself changes
    // from '0' to '1' without needing a start.
    expectStartsCover(
        core.starts, [](UChar32 c) { return u_digit(c, 36) >= 0; }, "u_digit");
    for (UProperty p :
         {UCHAR_SCRIPT, UCHAR_BLOCK, UCHAR_LINE_BREAK, UCHAR_WORD_BREAK, UCHAR_EAST_ASIAN_WIDTH,
          UCHAR_DECOMPOSITION_TYPE, UCHAR_ALPHABETIC, UCHAR_PATTERN_SYNTAX}) {
        expectStartsCover(
            vectors.starts, [p](UChar32 c) { return u_getIntPropertyValue(c, p); },
            "a vector property");
    }
    expectStartsCover(
        vectors.starts,
        [](UChar32 c) {
            UVersionInfo v;
            u_charAge(c, v);
            // Packs the version into one number, so 5.1 becomes 5 * 16 + 1 = 81 and unassigned
            // code points give 0.
            return v[0] * 16 + v[1];
        },
        "age");
    expectStartsCover(
        hangul.starts,
        [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE); }, "hst");
    for (UProperty p : {UCHAR_BIDI_CLASS, UCHAR_JOINING_TYPE, UCHAR_JOINING_GROUP,
                        UCHAR_BIDI_MIRRORED, UCHAR_BIDI_CONTROL, UCHAR_JOIN_CONTROL}) {
        expectStartsCover(
            bidi.starts, [p](UChar32 c) { return u_getIntPropertyValue(c, p); }, "a bidi property");
    }
    // Compares the distance to the mirror character. Code points that mirror to themselves give 0
    // throughout, while comparing the mirror itself would show a change at nearly every code
    // point. '(' gives 1 and ')' gives -1.
    expectStartsCover(
        bidi.starts, [](UChar32 c) { return u_charMirror(c) - c; }, "mirror");
    EXPECT_EQ(1u, hangul.starts.count(0xd7a4));
    EXPECT_EQ(1u, core.starts.count(0xe1000));

    // An incoming failure adds nothing; a missing sink is an argument error.
    Collected none;
    sink = makeSink(&none);
    // The same failure goes through all the calls without a reset, so none of them may add a start
    // before looking at the status.
    status = U_INDEX_OUTOFBOUNDS_ERROR;
    uchar_addPropertyStarts(&sink, &status);
    upropsvec_addPropertyStarts(&sink, &status);
    uhst_addPropertyStarts(&sink, &status);
    ubidi_addPropertyStarts(ubidi_getSingleton(&status), &sink, &status);
    EXPECT_TRUE(none.starts.empty());
    status = U_ZERO_ERROR;
    uchar_addPropertyStarts(nullptr, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

// A half-open run: limit is the first code point after it.
struct TypeRun {
    UChar32 start, limit;
    UCharCategory type;
};

// The callback type passes its context as const, but the caller hands in a modifiable vector,
// which makes the const_cast valid. Returning true asks for the next run.
UBool U_CALLCONV collectTypes(const void *context, UChar32 start, UChar32 limit,
                              UCharCategory type) {
    auto *runs = static_cast<std::vector<TypeRun> *>(const_cast<void *>(context));
    runs->push_back({start, limit, type});
    return true;
}

// Counts its calls and asks to stop at the first one.
UBool U_CALLCONV stopAtOnce(const void *context, UChar32, UChar32, UCharCategory) {
    ++*static_cast<int *>(const_cast<void *>(context));
    return false;
}

TEST(EnumCharTypes, MaximalRunsOverAllCodePoints) {
    std::vector<TypeRun> runs;
    u_enumCharTypes(collectTypes, &runs);
    ASSERT_FALSE(runs.empty());
    // Together with the check that each run starts where the previous one ended, the first start
    // and the last limit prove that the runs cover all code points without gaps or overlaps.
    EXPECT_EQ(0, runs.front().start);
    EXPECT_EQ(0x110000, runs.back().limit);
    for (size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(runs[i - 1].limit, runs[i].start);
            EXPECT_NE(runs[i - 1].type, runs[i].type);  // maximal runs
        }
        // Only the two ends of a run are compared with u_charType; limit is exclusive, hence the -
        // 1.
        EXPECT_EQ(runs[i].type, u_charType(runs[i].start));
        EXPECT_EQ(runs[i].type, u_charType(runs[i].limit - 1));
    }
    // A count above 1 would mean that the false returned by the callback was ignored.
    int calls = 0;
    u_enumCharTypes(stopAtOnce, &calls);
    EXPECT_EQ(1, calls);
    u_enumCharTypes(nullptr, nullptr);  // does nothing
}

}  // namespace
