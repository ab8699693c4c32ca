// String case mapping of UTF-16 text: SpecialCasing.txt with its conditions
// in constructed contexts, language rules, preflighting, case-insensitive
// comparison, UnicodeString case methods and the caseless hash support.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/hash.h"
#include "tests/support/utf16_text.h"
#include "zyl/break_iterator.h"
#include "zyl/case_properties.h"
#include "zyl/string_case.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"
#include "zyl/utf16.h"

namespace {

using zyl::UnicodeString;

// Picks the mapping that the helpers below run. Titlecasing needs a break iterator and goes
// through title16() instead.
enum Kind { kLower, kUpper, kFold };

// Maps s through the UTF-16 C functions. locale matters only for lower and upper, options only for
// folding. The length is passed explicitly, so a U+0000 inside s is mapped like other characters.
std::u16string map16(Kind kind, const std::u16string &s, const char *locale, uint32_t options = 0) {
    UErrorCode ec = U_ZERO_ERROR;
    UChar buffer[400];
    int32_t length;
    switch (kind) {
    case kLower:
        length = u_strToLower(buffer, 400, s.data(), (int32_t)s.size(), locale, &ec);
        break;
    case kUpper:
        length = u_strToUpper(buffer, 400, s.data(), (int32_t)s.size(), locale, &ec);
        break;
    default: length = u_strFoldCase(buffer, 400, s.data(), (int32_t)s.size(), options, &ec); break;
    }
    EXPECT_TRUE(U_SUCCESS(ec)) << u_errorName(ec);
    // On overflow the returned length is the full length needed and can exceed the 400 units of
    // buffer, so it may be used only after success. A failed call is recorded above and yields an
    // empty string.
    return U_SUCCESS(ec) ? std::u16string(buffer, (size_t)length) : std::u16string();
}

std::u16string cp(UChar32 c) {
    return zyltest::fromCodePoint(c);
}

// Prints code units, so a failure shows combining marks and lone surrogates that would be hard to
// tell apart as text: SS becomes "53 53 ".
std::string hex(const std::u16string &s) {
    std::ostringstream out;
    for (char16_t u : s) {
        out << std::hex << (int)u << ' ';
    }
    return out.str();
}

// ---- SpecialCasing.txt ----------------------------------------------------------------------

struct SpecialEntry {
    UChar32 c;
    // The file's titlecase field is not kept, because these tests check only lower and upper.
    std::u16string lower, upper;
    std::string language;   // "" for none
    std::string condition;  // context condition, "" for none
};

// Turns hexadecimal numbers separated by spaces into UTF-16: "0053 0053" gives SS. An empty field
// gives an empty string, which is a real mapping: the character is removed.
std::u16string parseCodePoints(const std::string &field) {
    std::istringstream in(field);
    std::u16string s;
    std::string h;
    while (in >> h) {
        s += cp((UChar32)std::stoul(h, nullptr, 16));
    }
    return s;
}

// Only text that ends in a semicolon counts as a field. A line such as "a; b; c; d; " gives four
// fields, and the blank rest is not taken for a fifth, which would be read as a condition.
std::vector<std::string> splitFields(const std::string &line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t semi = line.find(';', start);
        if (semi == std::string::npos) {
            break;
        }
        fields.push_back(line.substr(start, semi - start));
        start = semi + 1;
    }
    return fields;
}

// Appends the data rows to entries in file order. The result is false only when the file cannot be
// opened.
bool readSpecialCasing(std::vector<SpecialEntry> *entries) {
    std::ifstream in(std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd/SpecialCasing.txt");
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // The comment is cut first because it may hold semicolons of its own. Without a '#',
        // find() returns npos and the whole line is kept.
        line = line.substr(0, line.find('#'));
        std::vector<std::string> f = splitFields(line);
        // Blank lines and lines with nothing but a comment have no fields left and end here.
        if (f.size() < 4) {
            continue;
        }
        SpecialEntry e;
        e.c = (UChar32)std::stoul(f[0], nullptr, 16);
        e.lower = parseCodePoints(f[1]);
        e.upper = parseCodePoints(f[3]);
        if (f.size() >= 5) {
            std::istringstream conditions(f[4]);
            std::string word;
            while (conditions >> word) {
                // Language codes start with a small letter and context conditions with a capital,
                // which is how the two are told apart. One of each is kept; a second word of the
                // same sort would replace the first. The cast matters because islower() is
                // undefined for negative char values.
                if (islower((unsigned char)word[0])) {
                    e.language = word;
                } else {
                    e.condition = word;
                }
            }
        }
        entries->push_back(e);
    }
    return true;
}

// A context around the code point: its prefix and suffix, whether it
// satisfies the condition, and what the prefix and suffix map to there.
struct Context {
    const char *condition;
    // Chooses the expected middle part: the entry's own mapping when true, fallback() when false.
    bool satisfied;
    std::u16string prefix, suffix;
    // The surroundings are mapped in the entry's language too, so their results are spelled out
    // and not assumed to be unchanged.
    std::u16string lowerPrefix, lowerSuffix, upperPrefix, upperSuffix;
    const char *why;
};

// Each of the five conditions has rows that satisfy it and rows that do not. The expected
// surroundings hold just for the languages that use the condition: the After_I row with a small i
// before expects U+0130 in uppercase, which is the Turkic result. A new row has to be worked out
// for those languages, not for root.
const Context kContexts[] = {
    {"Final_Sigma", true, u"\u0391", u"", u"\u03b1", u"", u"\u0391", u"", "after a letter"},
    {"Final_Sigma", true, u"\u0391\u0301", u"\u0301", u"\u03b1\u0301", u"\u0301", u"\u0391\u0301",
     u"\u0301", "case-ignorables on both sides are skipped"},
    {"Final_Sigma", true, u"a.", u" ", u"a.", u" ", u"A.", u" ",
     "U+002E is case-ignorable (MidNumLet)"},
    {"Final_Sigma", false, u"", u"", u"", u"", u"", u"", "alone"},
    {"Final_Sigma", false, u"\u0391", u"\u0391", u"\u03b1", u"\u03b1", u"\u0391", u"\u0391",
     "a letter follows"},
    {"Final_Sigma", false, u"\u0391", u"\u0301\u0391", u"\u03b1", u"\u0301\u03b1", u"\u0391",
     u"\u0301\u0391", "a letter follows behind an ignorable"},
    {"Final_Sigma", false, u"1", u"", u"1", u"", u"1", u"", "a digit before is no letter"},

    {"After_Soft_Dotted", true, u"i", u"", u"i", u"", u"I", u"", "right after i"},
    {"After_Soft_Dotted", true, u"j\u0323", u"", u"j\u0323", u"", u"J\u0323", u"",
     "a class-220 mark between"},
    {"After_Soft_Dotted", false, u"a", u"", u"a", u"", u"A", u"", "a is not soft-dotted"},
    {"After_Soft_Dotted", false, u"i\u0301", u"", u"i\u0301", u"", u"I\u0301", u"",
     "a class-230 mark between"},

    {"More_Above", true, u"", u"\u0300", u"", u"\u0300", u"", u"\u0300", "accent right after"},
    {"More_Above", true, u"", u"\u0323\u0300", u"", u"\u0323\u0300", u"", u"\u0323\u0300",
     "a class-220 mark between"},
    {"More_Above", false, u"", u"", u"", u"", u"", u"", "nothing after"},
    {"More_Above", false, u"", u"a\u0300", u"", u"a\u0300", u"", u"A\u0300",
     "a base letter between"},

    {"Not_Before_Dot", true, u"", u"", u"", u"", u"", u"", "nothing after"},
    {"Not_Before_Dot", true, u"", u"a", u"", u"a", u"", u"A", "a letter after"},
    {"Not_Before_Dot", true, u"", u"\u0301\u0307", u"", u"\u0301\u0307", u"", u"\u0301\u0307",
     "a class-230 mark hides the dot"},
    {"Not_Before_Dot", false, u"", u"\u0307", u"", u"", u"", u"\u0307",
     "the dot follows (and goes, After_I)"},
    {"Not_Before_Dot", false, u"", u"\u0323\u0307", u"", u"\u0323", u"", u"\u0323\u0307",
     "a class-220 mark before the dot"},

    {"After_I", true, u"I", u"", u"i", u"", u"I", u"", "right after I"},
    {"After_I", true, u"I\u0323", u"", u"i\u0323", u"", u"I\u0323", u"",
     "a class-220 mark between"},
    {"After_I", false, u"", u"", u"", u"", u"", u"", "nothing before"},
    {"After_I", false, u"i", u"", u"i", u"", u"\u0130", u"", "small i is not I"},
    {"After_I", false, u"I\u0301", u"", u"\u0131\u0301", u"", u"I\u0301", u"",
     "a class-230 mark between"},
};

// Loads the data file anew for each test and splits off the rows that hold without language or
// context. The tests compare the library with the rows themselves, and use fallback() where a
// conditional row must not apply.
class SpecialCasingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!readSpecialCasing(&entries)) {
            // Skipping in SetUp() also keeps the test body from running, so a setup without the
            // data file reports skips and not failed count checks.
            GTEST_SKIP() << "SpecialCasing.txt not found under " ZYL_UNICODE_DIR;
        }
        for (const SpecialEntry &e : entries) {
            if (e.language.empty() && e.condition.empty()) {
                unconditional[e.c] = e;
            }
        }
    }

    // What c maps to when no conditional entry applies.
    std::u16string fallback(Kind kind, UChar32 c) const {
        auto it = unconditional.find(c);
        if (it != unconditional.end()) {
            return kind == kLower ? it->second.lower : it->second.upper;
        }
        return cp(kind == kLower ? u_tolower(c) : u_toupper(c));
    }

    std::vector<SpecialEntry> entries;
    std::map<UChar32, SpecialEntry> unconditional;
};

TEST_F(SpecialCasingTest, UnconditionalEntriesMapInRoot) {
    int checked = 0;
    for (const auto &item : unconditional) {
        const SpecialEntry &e = item.second;
        EXPECT_EQ(hex(e.lower), hex(map16(kLower, cp(e.c), ""))) << std::hex << e.c;
        EXPECT_EQ(hex(e.upper), hex(map16(kUpper, cp(e.c), ""))) << std::hex << e.c;
        ++checked;
    }
    // Without a minimum count the test would pass with no rows at all, for example if the file
    // format changed and the parser dropped its lines.
    EXPECT_GT(checked, 90);
}

TEST_F(SpecialCasingTest, LanguageEntriesApplyOnlyInTheirLanguage) {
    for (const SpecialEntry &e : entries) {
        // Rows that also have a context condition need surroundings, and are left to
        // ContextEntriesFollowTheirCondition.
        if (e.language.empty() || !e.condition.empty()) {
            continue;
        }
        // From "tr" this makes "Tr_XX", a locale that differs in case and has a made-up region.
        std::string upperLocale = e.language + "_XX";  // case and region do not matter
        upperLocale[0] = (char)toupper(upperLocale[0]);
        for (const std::string &locale : {e.language, upperLocale}) {
            EXPECT_EQ(hex(e.lower), hex(map16(kLower, cp(e.c), locale.c_str())))
                << std::hex << e.c << ' ' << locale;
            EXPECT_EQ(hex(e.upper), hex(map16(kUpper, cp(e.c), locale.c_str())))
                << std::hex << e.c << ' ' << locale;
        }
        // The same character in root and in two unrelated languages must take the ordinary
        // mapping, so a language rule that leaks out fails here.
        for (const char *other : {"", "en", "de_DE"}) {
            EXPECT_EQ(hex(fallback(kLower, e.c)), hex(map16(kLower, cp(e.c), other)))
                << std::hex << e.c << ' ' << other;
            EXPECT_EQ(hex(fallback(kUpper, e.c)), hex(map16(kUpper, cp(e.c), other)))
                << std::hex << e.c << ' ' << other;
        }
    }
}

TEST_F(SpecialCasingTest, ContextEntriesFollowTheirCondition) {
    int checked = 0;
    for (const SpecialEntry &e : entries) {
        if (e.condition.empty()) {
            continue;
        }
        // An empty language gives the root locale, which is where a condition without a language
        // applies.
        const char *locale = e.language.c_str();
        bool anyContext = false;
        for (const Context &ctx : kContexts) {
            if (e.condition != ctx.condition) {
                continue;
            }
            anyContext = true;
            std::u16string text = ctx.prefix + cp(e.c) + ctx.suffix;
            for (Kind kind : {kLower, kUpper}) {
                // With the sigma U+03A3 after an Alpha, the condition holds and the middle is the
                // row's final sigma. With a letter following, fallback() gives the ordinary small
                // sigma. Context prefix and suffix go around it in their mapped forms.
                std::u16string mid =
                    ctx.satisfied ? (kind == kLower ? e.lower : e.upper) : fallback(kind, e.c);
                std::u16string expected = kind == kLower ? ctx.lowerPrefix + mid + ctx.lowerSuffix
                                                         : ctx.upperPrefix + mid + ctx.upperSuffix;
                EXPECT_EQ(hex(expected), hex(map16(kind, text, locale)))
                    << std::hex << e.c << ' ' << e.condition << " (" << ctx.why << ") in '"
                    << locale << "' " << (kind == kLower ? "lower" : "upper");
                ++checked;
            }
            // Outside its language a language-bound rule never applies.
            if (!e.language.empty()) {
                std::u16string root = map16(kLower, text, "en");
                EXPECT_EQ(root, map16(kLower, text, ""));
            }
        }
        // A condition that newly appears in the data has no row in kContexts and would otherwise
        // go unchecked without notice.
        EXPECT_TRUE(anyContext) << "no context for condition " << e.condition;
    }
    EXPECT_GT(checked, 50);
}

// ---- language and context rules -----------------------------------------------------------------

struct CaseRow {
    Kind kind;
    // Has no effect on kFold rows, as folding takes options and no locale.
    const char *locale;
    std::u16string in, out;
    const char *why;
};

// Hand-written results, independent of the data file. In the first row the sigma at index 1 is
// followed by a space and becomes final, while the one at index 4 has a letter after it and stays
// medial. In the surrogate row the z keeps lead and trail from forming a pair.
const CaseRow kCaseRows[] = {
    {kLower, "", u"\u0391\u03a3 \u0391\u03a3\u0391", u"\u03b1\u03c2 \u03b1\u03c3\u03b1",
     "final sigma at a word end, medial inside"},
    {kLower, "", u"\u039f\u0394\u039f\u03a3.", u"\u03bf\u03b4\u03bf\u03c2.",
     "final before punctuation"},
    {kLower, "el", u"\u03a3", u"\u03c3", "a lone sigma is not final"},
    {kUpper, "", u"\u03c2\u03c3", u"\u03a3\u03a3", "both sigmas uppercase alike"},
    {kUpper, "", u"\u0390", u"\u0399\u0308\u0301", "iota with dialytika and tonos expands"},
    {kUpper, "", u"\u1f80", u"\u1f08\u0399", "ypogegrammeni becomes capital iota"},
    {kLower, "tr", u"I\u0307", u"i", "tr: I with a combining dot is i"},
    {kLower, "en", u"I\u0307", u"i\u0307", "en keeps the dot"},
    {kLower, "tr", u"KIZ", u"k\u0131z", "tr: dotless i"},
    {kLower, "az-Latn", u"\u0130STANBUL", u"istanbul", "az: dotted capital I is i"},
    {kUpper, "tr", u"i", u"\u0130", "tr: i uppercases dotted"},
    {kUpper, "TR_tr@collation=x", u"i", u"\u0130", "the language decides, in any case"},
    {kUpper, "tur", u"i", u"\u0130", "three-letter language code"},
    {kUpper, "turk", u"i", u"I", "a four-letter subtag is no language: root"},
    {kUpper, "en", u"i", u"I", "en: plain I"},
    {kLower, "", u"\u0130", u"i\u0307", "root: dotted capital I keeps its dot"},
    {kLower, "lt", u"I\u0300", u"i\u0307\u0300", "lt: the dot stays under an accent"},
    {kLower, "lt", u"\u00cc", u"i\u0307\u0300", "lt: precomposed I grave"},
    {kLower, "lt", u"\u012e\u0301", u"\u012f\u0307\u0301", "lt: I ogonek under an accent"},
    {kUpper, "lt", u"i\u0307", u"I", "lt: the dot of i goes when uppercased"},
    {kUpper, "lt", u"i\u0307\u0301", u"I\u0301", "lt: also before another accent"},
    {kUpper, "", u"i\u0307", u"I\u0307", "root keeps the dot"},
    {kUpper, "nl", u"ijssel", u"IJSSEL", "nl: only titlecasing differs"},
    {kLower, "nl", u"IJSSEL", u"ijssel", "nl: lowercase as root"},
    {kUpper, "", u"stra\u00dfe \ufb01", u"STRASSE FI", "sharp s and the fi ligature expand"},
    {kUpper, "", u"\U00010428", u"\U00010400", "Deseret: a supplementary pair"},
    {kLower, "", u"\xd801z\xdc00", u"\xd801z\xdc00", "unpaired surrogates pass through"},
    {kFold, "", u"Stra\u00dfe \u03a3\u03c2", u"strasse \u03c3\u03c3", "folding has no context"},
    {kFold, "", u"I\u0130", u"ii\u0307", "default folding of I and dotted I"},
};

TEST(StringCase, LanguageAndContextRules) {
    for (const CaseRow &r : kCaseRows) {
        EXPECT_EQ(hex(r.out), hex(map16(r.kind, r.in, r.locale))) << r.why;
    }
    EXPECT_EQ(hex(u"\u0131i"), hex(map16(kFold, u"I\u0130", "", U_FOLD_CASE_EXCLUDE_SPECIAL_I)))
        << "Turkic folding";
}

// ---- preflighting and termination ------------------------------------------------------------

TEST(StringCase, PreflightingAndTermination) {
    const UChar sharpS[] = {0xdf, 0};
    // Filled with x so that a unit the call did not write can be recognized afterwards.
    UChar dest[4] = {0x78, 0x78, 0x78, 0x78};
    UErrorCode ec = U_ZERO_ERROR;
    // The return value is the length needed, 2, although the capacity is 1. A caller can allocate
    // that much and call again.
    EXPECT_EQ(2, u_strToUpper(dest, 1, sharpS, -1, "", &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    EXPECT_EQ(0x78, dest[0]) << "a string result that does not fit writes nothing";

    // The error code is reset before each call, because a failure left in it makes the next call
    // do nothing.
    ec = U_ZERO_ERROR;
    EXPECT_EQ(2, u_strToUpper(nullptr, 0, sharpS, 1, "", &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);

    ec = U_ZERO_ERROR;
    // The result fills the buffer exactly. That leaves no place for the NUL, which is a warning
    // and still a success, and the unit behind stays x.
    EXPECT_EQ(2, u_strToUpper(dest, 2, sharpS, 1, "", &ec));
    EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, ec);
    EXPECT_EQ(u"SS", std::u16string(dest, 2));
    EXPECT_EQ(0x78, dest[2]);

    ec = U_ZERO_ERROR;
    EXPECT_EQ(2, u_strToUpper(dest, 4, sharpS, 1, "", &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    // With room to spare a NUL follows the result.
    EXPECT_EQ(0, dest[2]);

    // Results are counted in full past the capacity.
    const std::u16string src = u"a\u00dfb\U00010428c";
    ec = U_ZERO_ERROR;
    // A, SS, B, a two-unit pair and C make 1 + 2 + 1 + 2 + 1 = 7 units. Unlike the single sharp s
    // with too little room above, the part that fits is written here.
    EXPECT_EQ(7, u_strToUpper(dest, 3, src.data(), (int32_t)src.size(), "", &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    EXPECT_EQ(u"ASS", std::u16string(dest, 3));

    // A failure on entry does nothing.
    ec = U_ILLEGAL_ARGUMENT_ERROR;
    dest[0] = 0x78;
    // The old failure stays in force: the call returns 0 and leaves the x in place. A null error
    // pointer below gives 0 as well.
    EXPECT_EQ(0, u_strToLower(dest, 4, sharpS, -1, "", &ec));
    EXPECT_EQ(0x78, dest[0]);
    EXPECT_EQ(0, u_strToLower(dest, 4, sharpS, -1, "", nullptr));
}

TEST(StringCase, BadArguments) {
    const UChar a[] = {0x61, 0};
    UChar dest[4];
    struct {
        UChar *dest;
        int32_t capacity;
        const UChar *src;
        int32_t length;
        const char *why;
    } rows[] = {
        {dest, -1, a, 1, "negative capacity"},
        {nullptr, 4, a, 1, "null dest with a capacity"},
        {dest, 4, nullptr, 1, "null source"},
        {dest, 4, a, -2, "length below -1"},
    };
    for (const auto &r : rows) {
        // The three functions share one set of argument checks, so each row must fail alike in all
        // of them and return 0.
        for (Kind kind : {kLower, kUpper, kFold}) {
            UErrorCode ec = U_ZERO_ERROR;
            int32_t n = kind == kLower ? u_strToLower(r.dest, r.capacity, r.src, r.length, "", &ec)
                        : kind == kUpper
                            ? u_strToUpper(r.dest, r.capacity, r.src, r.length, "", &ec)
                            : u_strFoldCase(r.dest, r.capacity, r.src, r.length, 0, &ec);
            EXPECT_EQ(0, n) << r.why;
            EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec) << r.why;
        }
    }
}

TEST(StringCase, OverlappingBuffersMapAsIfCopiedFirst) {
    // In place, small (stack temporary) and large (heap temporary).
    for (int n : {3, 1000}) {
        std::u16string text;
        for (int i = 0; i < n; ++i) {
            text += u"a\u00df";
        }
        // The text has 2n units and the result 3n. The extra unit takes the NUL, without which the
        // call would end in a warning instead of U_ZERO_ERROR.
        std::vector<UChar> buffer(3 * n + 1);
        std::copy(text.begin(), text.end(), buffer.begin());
        UErrorCode ec = U_ZERO_ERROR;
        // Source and destination are the same buffer. A direct mapping would write the second S of
        // the first "ASS" to index 2, over the next a, before that a had been read.
        int32_t length = u_strToUpper(buffer.data(), (int32_t)buffer.size(), buffer.data(),
                                      (int32_t)text.size(), "", &ec);
        ASSERT_EQ(U_ZERO_ERROR, ec);
        ASSERT_EQ(3 * n, length);
        std::u16string expected;
        for (int i = 0; i < n; ++i) {
            expected += u"ASS";
        }
        EXPECT_EQ(expected, std::u16string(buffer.data(), (size_t)length));
    }
    // Destination behind the source, overlapping its tail.
    UChar buffer[8] = {0x61, 0x62, 0x63, 0x64, 0};
    UErrorCode ec = U_ZERO_ERROR;
    // The first output unit goes to index 2, where the source still holds c. The first two units
    // lie before the destination and stay ab.
    EXPECT_EQ(4, u_strToUpper(buffer + 2, 6, buffer, 4, "", &ec));
    EXPECT_EQ(u"abABCD", std::u16string(buffer, 6));
}

// ---- UTF-16 and UTF-8 agree ----------------------------------------------------------------------

using zyltest::toUTF8;

// The UTF-8 counterpart of map16(). Locale and fold options are not arguments here, since they are
// set when csm is opened. The caller keeps ownership of csm.
std::string map8(UCaseMap *csm, Kind kind, const std::string &s) {
    UErrorCode ec = U_ZERO_ERROR;
    // Leaves room for the result to grow to three times the input, and the extra eight bytes keep
    // the buffer non-empty for an empty input. A longer result would be reported as an overflow.
    std::string out(s.size() * 3 + 8, '\0');
    int32_t length;
    if (kind == kLower) {
        length = ucasemap_utf8ToLower(csm, &out[0], (int32_t)out.size(), s.data(),
                                      (int32_t)s.size(), &ec);
    } else if (kind == kUpper) {
        length = ucasemap_utf8ToUpper(csm, &out[0], (int32_t)out.size(), s.data(),
                                      (int32_t)s.size(), &ec);
    } else {
        length = ucasemap_utf8FoldCase(csm, &out[0], (int32_t)out.size(), s.data(),
                                       (int32_t)s.size(), &ec);
    }
    EXPECT_TRUE(U_SUCCESS(ec)) << u_errorName(ec);
    // On overflow length would exceed the buffer, so a failed call is cut to an empty string.
    out.resize(U_SUCCESS(ec) ? length : 0);
    return out;
}

TEST(StringCase, UTF16AndUTF8AgreeOnEveryCodePoint) {
    for (const char *locale : {"", "tr", "lt"}) {
        UErrorCode ec = U_ZERO_ERROR;
        // One case map serves all three kinds for a locale and is closed after the last run.
        UCaseMap *csm = ucasemap_open(locale, U_FOLD_CASE_DEFAULT, &ec);
        ASSERT_TRUE(U_SUCCESS(ec));
        // Runs of 64 consecutive code points (so each sees real neighbours).
        for (UChar32 start = 0; start <= 0x10ffff; start += 64) {
            std::u16string run;
            for (UChar32 c = start; c < start + 64; ++c) {
                // Surrogates have no UTF-8 form. Their block is a multiple of 64 long and starts
                // on a multiple of 64, so those runs are simply empty.
                if (c < 0xd800 || c > 0xdfff) {
                    run += cp(c);
                }
            }
            for (Kind kind : {kLower, kUpper, kFold}) {
                std::string via16 = toUTF8(map16(kind, run, locale));
                std::string via8 = map8(csm, kind, toUTF8(run));
                if (via16 != via8) {
                    ADD_FAILURE() << "run at U+" << std::hex << start << " kind " << kind
                                  << " locale '" << locale << "'";
                    // Leaves the loop over kinds, so a bad run is reported once and the next run
                    // still gets checked.
                    break;
                }
            }
        }
        ucasemap_close(csm);
    }
}

// Strings from a small alphabet that exercises every context rule.
std::u16string randomText(std::mt19937 &rng, int maxLength) {
    static const UChar32 kAlphabet[] = {
        'a',     'I',    'i',    'J',    'j',   ' ',   '.',    0x130,  0x131, 0x307,  0x300,
        0x301,   0x323,  0x3a3,  0x3c3,  0x3c2, 0x391, 0xdf,   0x12e,  0xcc,  0x1f80, 0x10400,
        0x10428, 0xfb03, 0x1e9e, 0x2126, 0x345, 0x390, 0xd800, 0xdc00, 0,
    };
    // Both ends of the distribution are inclusive, hence the - 1.
    std::uniform_int_distribution<int> pick(0, (int)(sizeof(kAlphabet) / sizeof(kAlphabet[0])) - 1);
    // Counts code points, so the text can have up to twice maxLength code units. Zero is included
    // and gives empty texts.
    std::uniform_int_distribution<int> len(0, maxLength);
    std::u16string s;
    for (int n = len(rng); n > 0; --n) {
        s += cp(kAlphabet[pick(rng)]);
    }
    return s;
}

TEST(StringCase, UTF16AndUTF8AgreeOnRandomText) {
    // The fixed seed makes a failure come back on the next run.
    std::mt19937 rng(15);
    UErrorCode ec = U_ZERO_ERROR;
    // Entry m of this array and of locales must describe the same setup. The last map is opened
    // with option 1, so map16() below is given 1 for m == 3 and 0 for the others.
    UCaseMap *csms[] = {ucasemap_open("", 0, &ec), ucasemap_open("tr", 0, &ec),
                        ucasemap_open("lt", 0, &ec), ucasemap_open("az", 1, &ec)};
    const char *locales[] = {"", "tr", "lt", "az"};
    ASSERT_TRUE(U_SUCCESS(ec));
    for (int i = 0; i < 3000; ++i) {
        std::u16string text = randomText(rng, 12);
        // Unpaired surrogates have no UTF-8 form: drop them for this check.
        std::u16string clean;
        for (size_t k = 0; k < text.size(); ++k) {
            char16_t u = text[k];
            // Keeps a lead only together with its trail. From d800, d800, dc00, a the first unit
            // is dropped and the pair and the a remain. Dropping a unit cannot create a new pair,
            // because halves are kept only as complete pairs.
            if (u >= 0xd800 && u <= 0xdbff && k + 1 < text.size() && text[k + 1] >= 0xdc00 &&
                text[k + 1] <= 0xdfff) {
                clean += u;
                // Takes the trail along with its lead. Left for the next round, it would look
                // unpaired and be dropped.
                clean += text[++k];
            } else if (u < 0xd800 || u > 0xdfff) {
                clean += u;
            }
        }
        for (int m = 0; m < 4; ++m) {
            for (Kind kind : {kLower, kUpper, kFold}) {
                EXPECT_EQ(toUTF8(map16(kind, clean, locales[m], m == 3 ? 1 : 0)),
                          map8(csms[m], kind, toUTF8(clean)))
                    << hex(clean) << " kind " << kind << " locale " << locales[m];
            }
        }
    }
    for (UCaseMap *csm : csms) {
        ucasemap_close(csm);
    }
}

// ---- the string loops against the per-code-point full mappings ---------------------------------

// A context iterator over a UTF-16 string, written independently of the
// library's, for the reference mapping below.
struct RefContext {
    // Borrowed from mapByCodePoint(), whose text outlives the context.
    const std::u16string *s;
    // cpStart and cpLimit enclose the code point being mapped and are set by mapByCodePoint().
    // index is the reading position and belongs to the iterator.
    int32_t index, cpStart, cpLimit;
    // The direction of the last restart, needed because later calls pass 0 to go on the same way.
    int8_t dir;
};

// Hands the context rules the neighbours of the current code point. A negative or positive dir
// restarts just before or just after it, and 0 continues. For I, U+0323, U+0307 with the last one
// being mapped, -1 gives U+0323, then 0 gives I, then 0 gives U_SENTINEL.
UChar32 U_CALLCONV refIterator(void *context, int8_t dir) {
    RefContext *rc = static_cast<RefContext *>(context);
    if (dir != 0) {
        rc->dir = dir;
        rc->index = dir < 0 ? rc->cpStart : rc->cpLimit;
    }
    const std::u16string &s = *rc->s;
    UChar32 c;
    if (rc->dir < 0) {
        // Has to come before U16_PREV, which would read in front of the text at index 0. The check
        // in the other branch does the same for the end.
        if (rc->index <= 0) {
            return U_SENTINEL;
        }
        U16_PREV(s.data(), 0, rc->index, c);
    } else {
        if (rc->index >= (int32_t)s.size()) {
            return U_SENTINEL;
        }
        U16_NEXT(s.data(), rc->index, (int32_t)s.size(), c);
    }
    return c;
}

// s mapped code point by code point with ucase_toFull* (what the string loops,
// fast path or not, must produce).
std::u16string mapByCodePoint(Kind kind, const std::u16string &s, const char *locale,
                              uint32_t options) {
    UErrorCode ec = U_ZERO_ERROR;
    const UCaseData *csp = ucase_getSingleton(&ec);
    std::u16string out;
    RefContext rc = {&s, 0, 0, 0, 1};
    // Shared by the calls for this string, which all use the same locale. It starts as unknown, so
    // the language has to be worked out from locale first.
    int32_t locCache = UCASE_LOC_UNKNOWN;
    for (int32_t i = 0; i < (int32_t)s.size();) {
        // Must be stored before U16_NEXT moves i past the code point, just as cpLimit must be
        // stored after it. Otherwise refIterator() would hand out the current code point as its
        // own neighbour.
        rc.cpStart = i;
        UChar32 c;
        U16_NEXT(s.data(), i, (int32_t)s.size(), c);
        rc.cpLimit = i;
        const UChar *p = nullptr;
        int32_t r =
            kind == kLower   ? ucase_toFullLower(csp, c, refIterator, &rc, &p, locale, &locCache)
            : kind == kUpper ? ucase_toFullUpper(csp, c, refIterator, &rc, &p, locale, &locCache)
                             : ucase_toFullFolding(csp, c, &p, options);
        // One number carries three kinds of result, and the order of the tests matters. A negative
        // value is the complement of an unchanged code point, a small one is the length of the
        // string at p, and a larger one is the mapped code point. Sharp s in uppercase returns 2
        // with p at SS; 0 appends nothing, which removes the character.
        if (r < 0) {
            out += cp(~r);
        } else if (r <= UCASE_MAX_STRING_LENGTH) {
            out.append(p, (size_t)r);
        } else {
            out += cp(r);
        }
    }
    return out;
}

TEST(StringCase, StringLoopsEqualFullMappingsOnEveryBmpCodePoint) {
    struct Locale {
        const char *id;
        uint32_t foldOptions;
    } const kLocales[] = {{"", U_FOLD_CASE_DEFAULT},
                          {"tr", U_FOLD_CASE_EXCLUDE_SPECIAL_I},
                          {"lt", U_FOLD_CASE_DEFAULT}};
    // Contexts around c: alone, after a letter (I: After_I; i: After_Soft_Dotted;
    // a: Final_Sigma), before a combining dot above (Before_Dot, More_Above).
    const std::u16string kBefore[] = {u"", u"a", u"I", u"i", u""};
    // Pairs with kBefore by index, so both arrays need the same number of entries. The last pair
    // puts c in front of the dot, the others put it last.
    const std::u16string kAfter[] = {u"", u"", u"", u"", u"\u0307"};
    for (const Locale &loc : kLocales) {
        UErrorCode ec = U_ZERO_ERROR;
        UCaseMap *csm = ucasemap_open(loc.id, loc.foldOptions, &ec);
        ASSERT_TRUE(U_SUCCESS(ec));
        int failures = 0;
        // Stops soon after ten failures. One broken rule could otherwise report thousands of
        // characters, as the loops make about 2.9 million comparisons in total.
        for (UChar32 c = 0; c <= 0xffff && failures < 10; ++c) {
            for (size_t k = 0; k < sizeof(kBefore) / sizeof(kBefore[0]); ++k) {
                std::u16string text = kBefore[k] + cp(c) + kAfter[k];
                for (Kind kind : {kLower, kUpper, kFold}) {
                    // The reference result, built without the string loops. Both the UTF-16 and
                    // the UTF-8 functions are held to it, so an error common to the two still
                    // shows.
                    std::u16string expected = mapByCodePoint(kind, text, loc.id, loc.foldOptions);
                    std::u16string via16 = map16(kind, text, loc.id, loc.foldOptions);
                    bool ok = via16 == expected;
                    if (c < 0xd800 || c > 0xdfff) {  // no UTF-8 form for surrogates
                        ok = ok && map8(csm, kind, toUTF8(text)) == toUTF8(expected);
                    }
                    if (!ok) {
                        ++failures;
                        ADD_FAILURE() << "U+" << std::hex << c << " in '" << hex(text) << "' kind "
                                      << kind << " locale '" << loc.id << "': " << hex(via16)
                                      << "vs " << hex(expected);
                    }
                }
            }
        }
        ucasemap_close(csm);
    }
}

// ---- case-insensitive comparison -----------------------------------------------------------------

int sign(int32_t v) {
    // Reduces a result to -1, 0 or 1, so two comparisons have to agree on the order and not on the
    // size of the difference.
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

TEST(StringCaseCompare, Examples) {
    UErrorCode ec = U_ZERO_ERROR;
    // Equality is decided on the folded text, so strings of different lengths can match: sharp s
    // and SS both fold to ss.
    EXPECT_EQ(0, u_strCaseCompare(u"\u00df", -1, u"SS", -1, 0, &ec));
    EXPECT_EQ(0, u_strCaseCompare(u"stra\u00dfe", 6, u"STRASSE", 7, 0, &ec));
    EXPECT_LT(u_strcasecmp(u"a", u"B", 0), 0);
    EXPECT_GT(u_strcasecmp(u"b", u"A", 0), 0);
    // The limit of 2 stops before the units that differ, c and D; the next line takes them in.
    EXPECT_EQ(0, u_strncasecmp(u"abc", u"ABD", 2, 0));
    EXPECT_NE(0, u_strncasecmp(u"abc", u"ABD", 3, 0));
    EXPECT_EQ(0, u_strncasecmp(u"ab\0x", u"AB\0y", 4, 0)) << "strncasecmp stops at a NUL";
    EXPECT_NE(0, u_memcasecmp(u"ab\0x", u"AB\0y", 4, 0)) << "memcasecmp reads past NULs";
    // The count is in code units: 3 covers the pair and the x.
    EXPECT_EQ(0, u_memcasecmp(u"\U00010400x", u"\U00010428X", 3, 0));
    EXPECT_EQ(0, u_memcasecmp(u"a", u"b", 0, 0));
    EXPECT_EQ(0, u_memcasecmp(u"a", u"b", -5, 0)) << "a negative length compares nothing";
    EXPECT_EQ(0, u_strcasecmp(u"\u0130", u"i\u0307", 0));
    EXPECT_EQ(0, u_strcasecmp(u"I", u"\u0131", U_FOLD_CASE_EXCLUDE_SPECIAL_I));
    EXPECT_NE(0, u_strcasecmp(u"I", u"\u0131", 0));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    // Code point order: U+FFFD sorts below a supplementary code point.
    EXPECT_GT(u_strcasecmp(u"\ufffd", u"\U00010000", 0), 0);
    // By code units U+10000 starts with d800, which is below fffd, so the line above gives the
    // opposite order. The option compares the code points 0xfffd and 0x10000 instead.
    EXPECT_LT(u_strcasecmp(u"\ufffd", u"\U00010000", U_COMPARE_CODE_POINT_ORDER), 0);
}

TEST(StringCaseCompare, BadArguments) {
    UErrorCode ec = U_ZERO_ERROR;
    // A null source is an error even with length 0.
    EXPECT_EQ(0, u_strCaseCompare(nullptr, 0, u"a", 1, 0, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    ec = U_ZERO_ERROR;
    EXPECT_EQ(0, u_strCaseCompare(u"a", -2, u"a", 1, 0, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    // ec is deliberately left with the failure from the call above. Without it, a and b would
    // compare as different.
    EXPECT_EQ(0, u_strCaseCompare(u"a", 1, u"b", 1, 0, &ec)) << "failure on entry";
    EXPECT_EQ(0, u_strCaseCompare(u"a", 1, u"b", 1, 0, nullptr));
}

// Comparing the foldings is what the comparison must amount to.
TEST(StringCaseCompare, AgreesWithFoldThenCompare) {
    std::mt19937 rng(4);
    // The four combinations of the two options, one for folding and one for ordering.
    const uint32_t optionSets[] = {0, U_FOLD_CASE_EXCLUDE_SPECIAL_I, U_COMPARE_CODE_POINT_ORDER,
                                   U_COMPARE_CODE_POINT_ORDER | U_FOLD_CASE_EXCLUDE_SPECIAL_I};
    for (int i = 0; i < 20000; ++i) {
        std::u16string a = randomText(rng, 6), b = randomText(rng, 6);
        // Two random texts mostly differ within the first few characters. Every third time b is
        // built from a case mapping of a, plus up to a third of the random text, which gives equal
        // strings, shared prefixes and late differences. When b has fewer than three units nothing
        // is added.
        if (i % 3 == 0) {
            b = map16(i % 2 ? kUpper : kLower, a, "") + b.substr(0, b.size() / 3);
        }
        for (uint32_t options : optionSets) {
            // The mask passes on the folding option alone. The ordering option goes to
            // u_strCompare() below as a separate argument.
            std::u16string fa = map16(kFold, a, "", options & 0xff);
            std::u16string fb = map16(kFold, b, "", options & 0xff);
            int expected =
                sign(u_strCompare(fa.data(), (int32_t)fa.size(), fb.data(), (int32_t)fb.size(),
                                  (options & U_COMPARE_CODE_POINT_ORDER) != 0));
            UErrorCode ec = U_ZERO_ERROR;
            int actual = sign(u_strCaseCompare(a.data(), (int32_t)a.size(), b.data(),
                                               (int32_t)b.size(), options, &ec));
            // ASSERT ends the test at the first mismatch, since the same error would probably
            // recur in many of the 80000 comparisons.
            ASSERT_EQ(expected, actual) << hex(a) << "| " << hex(b) << " options " << options;
        }
    }
}

// ---- titlecasing --------------------------------------------------------------------------------

// An iterator whose only boundaries are the start and the end of the text.
UBreakIterator *wholeTextIterator() {
    // The rule takes as many characters as it can in one match, which makes the whole text one
    // segment. The caller has to close the iterator.
    UErrorCode ec = U_ZERO_ERROR;
    UParseError pe;
    UBreakIterator *bi = ubrk_openRules(u"!!forward; .+; !!reverse; .+;", -1, nullptr, 0, &pe, &ec);
    EXPECT_TRUE(U_SUCCESS(ec)) << u_errorName(ec);
    return bi;
}

std::u16string title16(const std::u16string &s, const char *locale, UBreakIterator *bi,
                       uint32_t options, UErrorCode *ec) {
    UChar buffer[100];
    // u_strToTitle() has no parameter for options, so rows with options go through
    // UnicodeString::toTitle(). The two ways share the expected results in one table. The cast
    // relies on the C handle being a BreakIterator object.
    int32_t length = options == 0
                         ? u_strToTitle(buffer, 100, s.data(), (int32_t)s.size(), bi, locale, ec)
                         : zyl::UnicodeString(s.data(), (int32_t)s.size())
                               .toTitle(reinterpret_cast<zyl::BreakIterator *>(bi), locale, options)
                               .extract(buffer, 100, *ec);
    // A visible marker, because an empty string would let the row with the empty text pass even
    // when the call failed.
    return U_SUCCESS(*ec) ? std::u16string(buffer, (size_t)length) : u"(failed)";
}

TEST(StringCase, TitleCasesEachWord) {
    struct Case {
        const char16_t *in, *out;
        const char *locale;
        uint32_t options;
        bool wholeText;  // one segment for the whole text, instead of the word iterator
        const char *why;
    } const cases[] = {
        {u"hello wORLD", u"Hello World", "", 0, false, "the rest of each word is lowercased"},
        {u"hello wORLD", u"Hello WORLD", "", U_TITLE_NO_LOWERCASE, false,
         "... unless asked not to"},
        {u"ijssel", u"IJssel", "nl", 0, false, "Dutch IJ"},
        {u"IJSSEL iJssel", u"IJssel IJssel", "nl", 0, false, "IJ of any case"},
        {u"ijssel", u"Ijssel", "en", 0, false, "IJ is Dutch only"},
        {u"istanbul", u"\u0130stanbul", "tr", 0, false, "the Turkic dotted capital I"},
        {u"\u00dfa \u01c6x", u"Ssa \u01c5x", "", 0, false, "full titlecase: a string, a digraph"},
        {u"\u039f\u0394\u039f\u03a3 \u039f", u"\u039f\u03b4\u03bf\u03c2 \u039f", "", 0, false,
         "final sigma in the lowercased rest, context beyond the word"},
        {u"'tWAS", u"'Twas", "", 0, true, "an apostrophe is copied, the letter after it titled"},
        {u"'tWAS", u"'twas", "", U_TITLE_NO_BREAK_ADJUSTMENT, true,
         "without adjustment the apostrophe is the title candidate"},
        {u"42abc", u"42Abc", "", 0, true, "digits are not cased"},
        {u"", u"", "", 0, false, "empty"},
    };
    for (const Case &c : cases) {
        UErrorCode ec = U_ZERO_ERROR;
        // A null iterator leaves the choice to the function, which then finds words. The rows with
        // wholeText need one segment, so that the apostrophe or the digits stand at its start:
        // 'tWAS gives 'Twas when the title position moves on to the t, and 'twas when it stays on
        // the apostrophe.
        UBreakIterator *bi = c.wholeText ? wholeTextIterator() : nullptr;
        EXPECT_EQ(title16(c.in, c.locale, bi, c.options, &ec), c.out) << c.why;
        ubrk_close(bi);
    }
}

TEST(StringCase, TitlePreflightsAndChecksArguments) {
    const UChar src[] = u"hello wORLD";
    UErrorCode ec = U_ZERO_ERROR;
    // A null destination with capacity 0 only measures.
    EXPECT_EQ(11, u_strToTitle(nullptr, 0, src, -1, nullptr, "", &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    UChar dest[20] = {0};
    ec = U_ZERO_ERROR;
    EXPECT_EQ(11, u_strToTitle(dest, 5, src, -1, nullptr, "", &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    // Titlecasing keeps the beginning of a result that does not fit, and the return value is still
    // the full 11.
    EXPECT_EQ(std::u16string(u"Hello"), std::u16string(dest, 5)) << "what fits is written";
    ec = U_ZERO_ERROR;
    // Exactly 11 units of room hold the text but no NUL, which is a warning.
    EXPECT_EQ(11, u_strToTitle(dest, 11, src, -1, nullptr, "", &ec));
    EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, ec);
    // Source and destination overlap: the mapping goes through a temporary.
    UChar inPlace[20] = u"hello wORLD";
    ec = U_ZERO_ERROR;
    EXPECT_EQ(11, u_strToTitle(inPlace, 20, inPlace, -1, nullptr, "", &ec));
    EXPECT_EQ(std::u16string(u"Hello World"), std::u16string(inPlace));
    ec = U_ZERO_ERROR;
    u_strToTitle(dest, -1, src, -1, nullptr, "", &ec);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    ec = U_ZERO_ERROR;
    u_strToTitle(dest, 20, nullptr, 3, nullptr, "", &ec);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
}

TEST(StringCase, UnicodeStringToTitle) {
    UnicodeString s(u"hello wORLD");
    // toTitle() changes s itself and returns it.
    EXPECT_EQ(UnicodeString(u"Hello World"), s.toTitle(nullptr, ""));
    EXPECT_EQ(UnicodeString(u"IJssel"), UnicodeString(u"ijssel").toTitle(nullptr, "nl"));
    // A character iterator given: every character is a word of its own.
    UErrorCode ec = U_ZERO_ERROR;
    // Opened without a text, as toTitle() supplies its own. The iterator still belongs to the test
    // and is closed below.
    UBreakIterator *chars = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &ec);
    ASSERT_TRUE(U_SUCCESS(ec)) << u_errorName(ec);
    EXPECT_EQ(UnicodeString(u"ABC"),
              UnicodeString(u"abc").toTitle(reinterpret_cast<zyl::BreakIterator *>(chars), ""));
    ubrk_close(chars);
    // A string longer than the stack buffer grows as the mapping needs.
    UnicodeString longer(u"\u00dfa \u00dfa \u00dfa \u00dfa \u00dfa \u00dfa");
    // The 17 units of the source grow to 23, since each of the six sharp s becomes Ss.
    EXPECT_EQ(UnicodeString(u"Ssa Ssa Ssa Ssa Ssa Ssa"), longer.toTitle(nullptr, ""));
}

// ---- UnicodeString ---------------------------------------------------------------------------------

TEST(UnicodeStringCase, MapsInPlace) {
    UnicodeString s(u"\u00df");
    // The method returns the string it has changed, so both the returned length and s itself are
    // checked.
    EXPECT_EQ(2, s.toUpper("").length());
    EXPECT_EQ(UnicodeString(u"SS"), s);
    EXPECT_EQ(UnicodeString(u"k\u0131z"), UnicodeString(u"KIZ").toLower("tr"));
    EXPECT_EQ(UnicodeString(u"\u0130"), UnicodeString(u"i").toUpper("az"));
    EXPECT_EQ(UnicodeString(u"strasse"), UnicodeString(u"Stra\u00dfe").foldCase());
    EXPECT_EQ(UnicodeString(u"\u0131"),
              UnicodeString(u"I").foldCase(U_FOLD_CASE_EXCLUDE_SPECIAL_I));

    // 15 units in the stack buffer become 30 on the heap.
    UnicodeString fifteen(15, (UChar32)0xdf, 15);
    fifteen.toUpper("");
    EXPECT_EQ(30, fifteen.length());
    EXPECT_EQ(UnicodeString(30, (UChar32)'S', 30), fifteen);

    // A long string whose result outgrows length + 20.
    UnicodeString longer(100, (UChar32)0xfb03, 100);  // ffi ligature -> FFI
    longer.toUpper("");
    EXPECT_EQ(300, longer.length());
    // Four units reach past the first expansion into the second, which shows that the copies
    // follow each other without a gap.
    EXPECT_EQ(UnicodeString(u"FFIF"), UnicodeString(longer, 0, 4));
}

TEST(UnicodeStringCase, SharedAliasedAndBogusStrings) {
    // 200 units are too many for the buffer inside the object, so the text lies on the heap and
    // can be shared.
    UnicodeString a(200, (UChar32)'a', 200);
    UnicodeString b(a);  // shares a's heap block
    b.toUpper("");
    EXPECT_EQ(UnicodeString(200, (UChar32)'A', 200), b);
    EXPECT_EQ(UnicodeString(200, (UChar32)'a', 200), a) << "copy-on-write kept a";

    const UChar text[] = u"Read Only";
    UnicodeString alias(true, text, -1);
    // The mapping has to move the string to a buffer of its own first, since text is const.
    alias.toLower("");
    EXPECT_EQ(UnicodeString(u"read only"), alias);
    EXPECT_EQ(u'R', text[0]) << "a read-only alias is never written";

    UnicodeString bogus;
    bogus.setToBogus();
    bogus.toUpper("");
    EXPECT_TRUE(bogus.isBogus());

    UnicodeString open(u"abc");
    // From here to releaseBuffer() the caller may write to the buffer, so the string's contents
    // are not settled.
    UChar *buffer = open.getBuffer(10);
    ASSERT_NE(nullptr, buffer);
    open.toUpper("");  // an open buffer stays as it is
    // Gives the buffer back and sets the length to 3, after which the text can be compared again.
    open.releaseBuffer(3);
    EXPECT_EQ(UnicodeString(u"abc"), open);

    UnicodeString empty;
    // Without an argument the default locale applies. An empty text maps to an empty one in any
    // locale, so the machine's settings do not matter.
    EXPECT_TRUE(empty.toUpper().isEmpty());
}

TEST(UnicodeStringCase, CaseCompare) {
    UnicodeString s(u"Stra\u00dfe");
    EXPECT_EQ(0, s.caseCompare(UnicodeString(u"STRASSE"), 0));
    // The folded text of s is a prefix of the other one, and the shorter string sorts first. The
    // checks expect exactly -1, 0 or 1, not just a sign.
    EXPECT_EQ(-1, s.caseCompare(UnicodeString(u"STRASSEN"), 0));
    EXPECT_EQ(1, s.caseCompare(u"STRAS", 5, 0));
    EXPECT_EQ(0, s.caseCompare(0, 4, UnicodeString(u"xSTRAx"), 1, 4, 0));
    // caseCompare() takes start and length, caseCompareBetween() start and limit. The pairs 1, 4
    // above and 1, 5 here both select STRA.
    EXPECT_EQ(0, s.caseCompareBetween(0, 4, UnicodeString(u"xSTRAx"), 1, 5, 0));
    EXPECT_EQ(0, s.caseCompare(0, 4, u"sTrA", 0));
    // Start 4 and length 2 select sharp s and e, which fold to sse.
    EXPECT_EQ(0, s.caseCompare(4, 2, u"SSE", 0, -1, 0)) << "a negative length: NUL-terminated";
    EXPECT_EQ(0, s.caseCompare(0, 3, s.getBuffer(), 0, 3, 0)) << "the same text";
    // Both sides start at the same address, but the lengths 3 and 4 differ, so the shared pointer
    // alone must not decide for equality.
    EXPECT_EQ(-1, s.caseCompare(0, 3, s.getBuffer(), 0, 4, 0));
    EXPECT_EQ(1, s.caseCompare(nullptr, 0, 0)) << "a null source is empty";
    UnicodeString bogus;
    bogus.setToBogus();
    // A bogus string sorts before a valid one and equals another bogus one.
    EXPECT_EQ(-1, bogus.caseCompare(s, 0));
    EXPECT_EQ(1, s.caseCompare(bogus, 0));
    EXPECT_EQ(0, bogus.caseCompare(bogus, 0));
    // The default order goes by code units, as in the u_strcasecmp() examples.
    EXPECT_EQ(1, UnicodeString(u"\ufffd").caseCompare(UnicodeString(u"\U00010000"), 0));
    EXPECT_EQ(-1, UnicodeString(u"\ufffd").caseCompare(UnicodeString(u"\U00010000"),
                                                       U_COMPARE_CODE_POINT_ORDER));
}

// ---- caseless hash-table support --------------------------------------------------------------------

TEST(CaselessHashing, HashAndCompareIgnoreCase) {
    UnicodeString a(u"Stra\u00dfe"), b(u"STRASSE"), c(u"strasse!");
    UHashTok ka, kb, kc, knull;
    // The tokens only point to the strings, which have to stay alive while the tokens are in use.
    ka.pointer = &a;
    kb.pointer = &b;
    kc.pointer = &c;
    knull.pointer = nullptr;
    // Keys that compare as equal must have equal hashes, or the table would look for them in
    // different places.
    EXPECT_EQ(uhash_hashCaselessUnicodeString(ka), uhash_hashCaselessUnicodeString(kb));
    EXPECT_EQ(0, uhash_hashCaselessUnicodeString(knull));
    EXPECT_TRUE(uhash_compareCaselessUnicodeString(ka, kb));
    EXPECT_TRUE(uhash_compareCaselessUnicodeString(ka, ka));
    EXPECT_TRUE(uhash_compareCaselessUnicodeString(knull, knull));
    EXPECT_FALSE(uhash_compareCaselessUnicodeString(ka, kc));
    EXPECT_FALSE(uhash_compareCaselessUnicodeString(ka, knull));
    EXPECT_EQ(UnicodeString(u"Stra\u00dfe"), a) << "hashing does not change the key";

    UErrorCode ec = U_ZERO_ERROR;
    // The flag chooses between folded and exact keys. Both tables get the same entry, so the
    // lookups below differ by the flag alone.
    zyl::Hashtable caseless(true, ec), exact(false, ec);
    ASSERT_TRUE(U_SUCCESS(ec));
    caseless.puti(a, 7, ec);
    exact.puti(a, 7, ec);
    EXPECT_EQ(7, caseless.geti(UnicodeString(u"strasse")));
    EXPECT_EQ(7, caseless.geti(b));
    // geti() returns 0 for a key that is not there, which is why the stored values 7 and 8 are not
    // zero.
    EXPECT_EQ(0, exact.geti(b));
    EXPECT_EQ(7, exact.geti(a));
    caseless.puti(UnicodeString(u"STRASSE"), 8, ec);
    EXPECT_EQ(1, caseless.count()) << "a caseless key replaces its case variant";
    EXPECT_EQ(8, caseless.geti(a));
}

}  // namespace
