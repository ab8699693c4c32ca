// Case properties: simple and full mappings, case folding, the SpecialCasing
// context rules, case locales, case closure and the compiled-in figures.
// The UCD sweep parses the Unicode 5.1.0 files itself (independently of the
// generator) and is skipped when they are not there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "props/case_props_data.h"  // the UCaseData fields, for the figures
#include "zyl/case_properties.h"

namespace {

// Asks for the shared object on each call with a fresh status, because a failure code left in the
// status would make the getter return null. A failure is not reported here; the caller just
// receives null.
const UCaseData *data() {
    UErrorCode status = U_ZERO_ERROR;
    return ucase_getSingleton(&status);
}

std::u16string utf16(char32_t c) {
    std::u16string s;
    // Surrogate code points also take this branch and become one unpaired unit. The sweep relies
    // on that, since it converts U+D800 to U+DFFF like other code points.
    if (c <= 0xffff) {
        s.push_back((char16_t)c);
    } else {
        // 0xd7c0 is 0xd800 less 0x40, which removes the 0x10000 offset in the same addition. For
        // U+10428, c >> 10 is 0x41, giving the lead 0xd801, and the low ten bits 0x28 give the
        // trail 0xdc28.
        s.push_back((char16_t)((c >> 10) + 0xd7c0));
        s.push_back((char16_t)(0xdc00 | (c & 0x3ff)));
    }
    return s;
}

std::u16string utf16(const std::u32string &s) {
    std::u16string out;
    for (char32_t c : s) out += utf16(c);
    return out;
}

// A full-mapping result as the string it stands for.
std::u16string resultString(int32_t result, const UChar *s) {
    // A negative result is the complement of an unchanged code point: ~0x61 is -98, and
    // complementing it again gives 0x61.
    if (result < 0) return utf16((char32_t)~result);
    // Small values are the length of the string at s, so s is read only in this case. Length 0
    // yields an empty string, which is how a deleted dot above appears. A code point result has to
    // be greater than this limit to be told from a length.
    if (result <= UCASE_MAX_STRING_LENGTH) return std::u16string(s, s + result);
    return utf16((char32_t)result);
}

// ---- a context iterator over UTF-16 text, as string case mapping supplies ----

struct TextContext {
    std::u16string text;
    int32_t cpStart = 0, cpLimit = 0;  // the code point being mapped
    // Position in UTF-16 units, between two units: a backward step reads the unit before it, a
    // forward step the unit at it.
    int32_t index = 0;
    // Kept between calls because a call with direction 0 means "go on" and does not say which way.
    int8_t dir = 0;
};

// A negative or positive dir restarts the walk on that side of the mapped code point, and 0
// continues it. Each call returns one whole code point, or -1 at the end of the text; index then
// stays put, so asking again gives -1 again.
UChar32 U_CALLCONV iterateText(void *context, int8_t dir) {
    TextContext *t = static_cast<TextContext *>(context);
    if (dir < 0) {
        // Starting at cpStart, and at cpLimit for the forward walk, keeps the mapped code point
        // itself out of its own context.
        t->index = t->cpStart;
        t->dir = -1;
    } else if (dir > 0) {
        t->index = t->cpLimit;
        t->dir = 1;
    }
    const std::u16string &s = t->text;
    if (t->dir < 0) {
        if (t->index <= 0) return -1;
        UChar32 c = s[--t->index];
        // Going backward the trail unit comes first. It is joined only when a lead stands right
        // before it; an unpaired surrogate is returned as it is.
        if ((c & 0xfc00) == 0xdc00 && t->index > 0 && (s[t->index - 1] & 0xfc00) == 0xd800) {
            // c still holds the trail while index steps back to the lead. For the units d801 dc28,
            // 0x41 << 10 is 0x10400, and adding 0x28 gives U+10428.
            c = ((s[--t->index] - 0xd7c0) << 10) + (c & 0x3ff);
        }
        return c;
    }
    if (t->index >= (int32_t)s.size()) return -1;
    UChar32 c = s[t->index++];
    // index has already moved past the lead, so it points at the possible trail. The bounds test
    // must come before that unit is read, since the text may end in a lead.
    if ((c & 0xfc00) == 0xd800 && t->index < (int32_t)s.size() &&
        (s[t->index] & 0xfc00) == 0xdc00) {
        c = ((c - 0xd7c0) << 10) + (s[t->index++] & 0x3ff);
    }
    return c;
}

enum Mapping { kLower, kUpper, kTitle };

std::u16string mapInContext(Mapping m, const std::u16string &text, int32_t at, const char *locale) {
    TextContext t;
    t.text = text;
    t.cpStart = at;
    t.cpLimit = at + (((text[at] & 0xfc00) == 0xd800) ? 2 : 1);
    UChar32 c = text[at];
    if (t.cpLimit - at == 2) c = ((c - 0xd7c0) << 10) + (text[at + 1] & 0x3ff);
    const UChar *s = nullptr;
    int32_t cache = 0;
    int32_t r = m == kLower   ? ucase_toFullLower(data(), c, iterateText, &t, &s, locale, &cache)
                : m == kUpper ? ucase_toFullUpper(data(), c, iterateText, &t, &s, locale, &cache)
                              : ucase_toFullTitle(data(), c, iterateText, &t, &s, locale, &cache);
    return resultString(r, s);
}

// ---- a set sink that records what it is given ----------------------------------

struct Recorded {
    // Sets make the order of the additions irrelevant and merge repeated ones, so a test cannot
    // see that a code point was added twice.
    std::set<UChar32> codePoints;
    std::set<std::u16string> strings;
};

void U_CALLCONV recordAdd(USet *set, UChar32 c) {
    reinterpret_cast<Recorded *>(set)->codePoints.insert(c);
}
void U_CALLCONV recordAddRange(USet *set, UChar32 start, UChar32 end) {
    for (UChar32 c = start; c <= end; ++c) reinterpret_cast<Recorded *>(set)->codePoints.insert(c);
}
void U_CALLCONV recordAddString(USet *set, const UChar *s, int32_t length) {
    reinterpret_cast<Recorded *>(set)->strings.insert(std::u16string(s, s + length));
}
void U_CALLCONV recordRemove(USet *, UChar32) {
    ADD_FAILURE() << "remove called";
}
void U_CALLCONV recordRemoveRange(USet *, UChar32, UChar32) {
    ADD_FAILURE() << "removeRange called";
}

struct RecordingSink {
    Recorded recorded;
    USetSink sink{reinterpret_cast<USet *>(&recorded),
                  recordAdd,
                  recordAddRange,
                  recordAddString,
                  recordRemove,
                  recordRemoveRange};
};

// ==== simple mappings and folding ================================================

TEST(CaseSimpleMapping, TableOfEdgeCases) {
    // Columns hold the mapped code points, not distances. Small distances fit in the ten bits the
    // rows mention, such as 0x10428 - 0x10400 = 40; 0x2d00 - 0x10a0 = 7264 does not, so that row
    // takes another route through the data.
    struct Row {
        UChar32 c, lower, upper, title;
        const char *why;
    } rows[] = {
        {0x41, 0x61, 0x41, 0x41, "ASCII upper"},
        {0x61, 0x61, 0x41, 0x41, "ASCII lower"},
        {0x130, 0x69, 0x130, 0x130, "capital I with dot: simple lower is plain i"},
        {0x131, 0x131, 0x49, 0x49, "dotless i uppercases to I"},
        {0x1c4, 0x1c6, 0x1c4, 0x1c5, "DZ with caron: three cases"},
        {0x1c5, 0x1c6, 0x1c4, 0x1c5, "titlecase Dz"},
        {0x1c6, 0x1c6, 0x1c4, 0x1c5, "dz: upper and title differ"},
        {0xdf, 0xdf, 0xdf, 0xdf, "sharp s has no simple upper"},
        {0xfb03, 0xfb03, 0xfb03, 0xfb03, "ffi ligature: only full mappings"},
        {0x212a, 0x6b, 0x212a, 0x212a, "Kelvin sign lowercases to k"},
        {0x10a0, 0x2d00, 0x10a0, 0x10a0, "Georgian capital: lower beyond the 10-bit delta"},
        {0x10400, 0x10428, 0x10400, 0x10400, "Deseret, supplementary"},
        {0x10428, 0x10428, 0x10400, 0x10400, "Deseret small"},
        {0x2c65, 0x2c65, 0x23a, 0x23a, "delta beyond 10 bits"},
        {0x20, 0x20, 0x20, 0x20, "space"},
        {-5, -5, -5, -5, "negative: unchanged"},
        {0x110000, 0x110000, 0x110000, 0x110000, "beyond U+10FFFF: unchanged"},
        {0xd800, 0xd800, 0xd800, 0xd800, "lead surrogate code point"},
    };
    for (const Row &r : rows) {
        // The trace adds the row's description to failures in this pass, since the expectations
        // themselves do not say which row they belong to.
        SCOPED_TRACE(r.why);
        EXPECT_EQ(u_tolower(r.c), r.lower);
        EXPECT_EQ(u_toupper(r.c), r.upper);
        EXPECT_EQ(u_totitle(r.c), r.title);
        EXPECT_EQ(ucase_tolower(data(), r.c), r.lower);
        EXPECT_EQ(ucase_toupper(data(), r.c), r.upper);
        EXPECT_EQ(ucase_totitle(data(), r.c), r.title);
    }
}

TEST(CaseSimpleMapping, FoldingOptions) {
    // Simple folding gives one code point, so a character whose default folding is a string stays
    // unchanged here: U+0130 returns itself. The low byte of the options selects the Turkic rules:
    // 0x100 & 0xff is 0, the default, while 0x80 & 0xff is nonzero.
    struct Row {
        UChar32 c;
        uint32_t options;
        UChar32 folded;
        const char *why;
    } rows[] = {
        {0x49, U_FOLD_DEFAULT, 0x69, "I folds to i"},
        {0x49, U_FOLD_EXCLUDE_SPECIAL_I, 0x131, "Turkic: I folds to dotless i"},
        {0x130, U_FOLD_DEFAULT, 0x130, "no simple default folding for I with dot"},
        {0x130, U_FOLD_EXCLUDE_SPECIAL_I, 0x69, "Turkic: I with dot folds to i"},
        {0x49, 0x100, 0x69, "only the low 8 bits of the options count"},
        {0x49, 0x80, 0x131, "any nonzero low byte is Turkic"},
        {0x69, U_FOLD_EXCLUDE_SPECIAL_I, 0x69, "i is unaffected"},
        {0x131, U_FOLD_DEFAULT, 0x131, "dotless i does not fold"},
        {0x3c2, U_FOLD_DEFAULT, 0x3c3, "final sigma folds to sigma"},
        {0x1e9e, U_FOLD_DEFAULT, 0xdf, "capital sharp s: simple fold (status S)"},
        {0x345, U_FOLD_DEFAULT, 0x3b9, "ypogegrammeni folds to iota"},
        {0x10a0, U_FOLD_DEFAULT, 0x2d00, "Georgian capital folds to Nuskhuri"},
        {0x10400, U_FOLD_DEFAULT, 0x10428, "supplementary folding"},
        {-1, U_FOLD_DEFAULT, -1, "no code point"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(u_foldCase(r.c, r.options), r.folded);
        EXPECT_EQ(ucase_fold(data(), r.c, r.options), r.folded);
    }
    // Both spellings of each constant must be equal, so that options can be passed on between the
    // two interfaces without translation.
    EXPECT_EQ(U_FOLD_CASE_DEFAULT, U_FOLD_DEFAULT);
    EXPECT_EQ(U_FOLD_CASE_EXCLUDE_SPECIAL_I, U_FOLD_EXCLUDE_SPECIAL_I);
}

TEST(CaseTypes, TypeIgnorableAndFlags) {
    // typeOrIgnorable is the case type for cased characters, -1 for uncased ones that are
    // case-ignorable and 0 for the rest.
    struct Row {
        UChar32 c;
        int32_t type, typeOrIgnorable;
        bool softDotted, sensitive;
        const char *why;
    } rows[] = {
        {0x41, UCASE_UPPER, UCASE_UPPER, false, true, "A"},
        {0x61, UCASE_LOWER, UCASE_LOWER, false, true, "a"},
        {0x69, UCASE_LOWER, UCASE_LOWER, true, true, "i is soft-dotted"},
        {0x456, UCASE_LOWER, UCASE_LOWER, true, true, "Cyrillic i is soft-dotted"},
        {0x1c5, UCASE_TITLE, UCASE_TITLE, false, true, "titlecase letter"},
        {0x20, UCASE_NONE, 0, false, false, "space"},
        {0x307, UCASE_NONE, -1, false, true, "dot above: ignorable despite its exception"},
        {0x301, UCASE_NONE, -1, false, true, "acute (Mn) in a full mapping result"},
        {0x300, UCASE_NONE, -1, false, true, "grave, in the Lithuanian results"},
        {0x302, UCASE_NONE, -1, false, false, "circumflex: no mapping uses it"},
        {0xad, UCASE_NONE, -1, false, false, "soft hyphen (Cf)"},
        {0x27, UCASE_NONE, -1, false, false, "apostrophe (MidNumLet)"},
        {0x3a, UCASE_NONE, -1, false, false, "colon (MidLetter)"},
        {0x2e, UCASE_NONE, -1, false, false, "full stop (MidNumLet)"},
        {0x2bc, UCASE_NONE, -1, false, true, "modifier apostrophe: in the result of U+0149"},
        {0x2b0, UCASE_LOWER, UCASE_LOWER, false, false, "modifier h: Other_Lowercase"},
        {0x2160, UCASE_UPPER, UCASE_UPPER, false, true, "Roman numeral one: Other_Uppercase"},
        {0x24d0, UCASE_LOWER, UCASE_LOWER, false, true, "circled a: Other_Lowercase"},
        {0x2d, UCASE_NONE, 0, false, false, "hyphen-minus"},
        {0xe0001, UCASE_NONE, -1, false, false, "language tag (Cf), supplementary"},
        {0x1d400, UCASE_UPPER, UCASE_UPPER, false, false, "math bold A: cased, no mapping"},
        {0x110000, UCASE_NONE, 0, false, false, "out of range"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(ucase_getType(data(), r.c), r.type);
        // Being cased takes precedence over being ignorable. U+02B0 and U+02BC are both modifier
        // letters, yet the first returns UCASE_LOWER because it is cased and the second returns
        // -1.
        EXPECT_EQ(ucase_getTypeOrIgnorable(data(), r.c), r.typeOrIgnorable);
        EXPECT_EQ(ucase_isSoftDotted(data(), r.c) != 0, r.softDotted);
        // Sensitivity also covers characters that merely occur in a mapping result. U+0301 has no
        // case of its own but is part of the Lithuanian lowercase of U+00CD, while U+0302 is in no
        // result and is not sensitive.
        EXPECT_EQ(ucase_isCaseSensitive(data(), r.c) != 0, r.sensitive);
        // A titlecase letter such as U+01C5 has to be false for both Lowercase and Uppercase,
        // which these comparisons with the type enforce.
        EXPECT_EQ(u_isULowercase(r.c) != 0, r.type == UCASE_LOWER);
        EXPECT_EQ(u_isUUppercase(r.c) != 0, r.type == UCASE_UPPER);
        EXPECT_EQ(ucase_binaryProperty(r.c, 22) != 0, r.type == UCASE_LOWER);  // Lowercase
        EXPECT_EQ(ucase_binaryProperty(r.c, 30) != 0, r.type == UCASE_UPPER);  // Uppercase
        EXPECT_EQ(ucase_binaryProperty(r.c, 27) != 0, r.softDotted);           // Soft_Dotted
        EXPECT_EQ(ucase_binaryProperty(r.c, 34) != 0, r.sensitive);            // Case_Sensitive
    }
    // 21, 23 and 35 sit right next to supported selectors. Trying both an uppercase and a
    // lowercase letter means that a slip to 22 or 34 would return true for at least one of them.
    for (int32_t which : {-1, 0, 21, 23, 35, 49}) {
        EXPECT_FALSE(ucase_binaryProperty(0x41, which)) << which;
        EXPECT_FALSE(ucase_binaryProperty(0x61, which)) << which;
    }
}

// ==== full mappings and their context rules ==========================================

TEST(CaseFullMapping, ContextAndLocaleRules) {
    // at counts UTF-16 units, not characters. With U+10428 between alpha and sigma, the sigma is
    // at 3, because the supplementary letter takes units 1 and 2.
    struct Row {
        Mapping m;
        std::u16string text;
        int32_t at;
        const char *locale;
        std::u16string expected;
        const char *why;
    } rows[] = {
        // Final_Sigma
        {kLower, u"ΑΣ", 1, "", u"ς", "sigma at the end of a word"},
        {kLower, u"ΑΣΑ", 1, "", u"σ", "sigma inside a word"},
        {kLower, u"Σ", 0, "", u"σ", "sigma alone: not preceded by a cased letter"},
        {kLower, u"ΣΑ", 0, "", u"σ", "sigma at the start"},
        {kLower, u"Α\u0301Σ", 2, "", u"ς", "case-ignorable accent before sigma is skipped"},
        {kLower, u"ΑΣ'", 1, "", u"ς", "apostrophe after sigma is skipped, then the end"},
        {kLower, u"ΑΣ'Α", 1, "", u"σ", "a cased letter after the apostrophe"},
        {kLower, u"ΑΣ Α", 1, "", u"ς", "a space ends the walk"},
        {kLower, u"Α\U00010428Σ", 3, "", u"ς", "supplementary cased letter before"},
        {kLower, u"ΑΣ", 1, "tr", u"ς", "final sigma in every language"},
        // Turkic dotted and dotless i
        {kLower, u"I", 0, "tr", u"ı", "I alone: dotless i"},
        {kLower, u"I\u0307", 0, "tr", u"i", "I before dot above: i"},
        {kLower, u"I\u0307", 1, "tr", u"", "dot above after I is removed"},
        {kLower, u"I\u0316\u0307", 0, "tr", u"i", "Before_Dot skips other accents (ccc 220)"},
        {kLower, u"I\u0316\u0307", 2, "az", u"", "After_I skips other accents"},
        {kLower, u"I\u0301\u0307", 2, "tr", u"\u0307", "an above accent (230) breaks After_I"},
        {kLower, u"a\u0307", 1, "tr", u"\u0307", "dot above after a is kept"},
        {kLower, u"İ", 0, "tr", u"i", "Turkic: I with dot lowercases to i"},
        {kLower, u"İ", 0, "", u"i\u0307", "root: I with dot lowercases to i + dot above"},
        {kLower, u"I", 0, "", u"i", "root: I lowercases to i"},
        {kUpper, u"i", 0, "tr", u"İ", "Turkic: i uppercases to I with dot"},
        {kTitle, u"i", 0, "az", u"İ", "Azeri titlecase too"},
        {kUpper, u"i", 0, "", u"I", "root: i uppercases to I"},
        {kUpper, u"ı", 0, "tr", u"I", "dotless i uppercases to I"},
        // Lithuanian
        {kLower, u"I\u0301", 0, "lt", u"i\u0307", "lt: keep the dot under an accent above"},
        {kLower, u"I\u0301", 1, "lt", u"\u0301", "the accent itself is unchanged"},
        {kLower, u"J\u0303", 0, "lt", u"j\u0307", "lt: J with more above"},
        {kLower, u"Į\u0300", 0, "lt", u"į\u0307", "lt: I ogonek with more above"},
        {kLower, u"I\u0328\u0301", 0, "lt", u"i\u0307", "More_Above skips other accents"},
        {kLower, u"I", 0, "lt", u"i", "lt: I without accent"},
        {kLower, u"Ì", 0, "lt", u"i\u0307\u0300", "lt: I grave, three units"},
        {kLower, u"Í", 0, "lt", u"i\u0307\u0301", "lt: I acute"},
        {kLower, u"Ĩ", 0, "lt", u"i\u0307\u0303", "lt: I tilde"},
        {kLower, u"Ì", 0, "", u"ì", "root: I grave"},
        {kUpper, u"i\u0307", 1, "lt", u"", "lt: dot above after soft-dotted i is removed"},
        {kTitle, u"j\u0328\u0307", 2, "lt", u"", "After_Soft_Dotted skips other accents"},
        {kUpper, u"a\u0307", 1, "lt", u"\u0307", "lt: dot above after a is kept"},
        {kUpper, u"i\u0307", 1, "", u"\u0307", "root: dot above kept"},
        {kLower, u"I\u0307", 1, "lt", u"\u0307", "lt lowercase keeps the dot"},
        // Dutch: nothing at the character level (IJ is string titlecasing)
        {kTitle, u"ĳ", 0, "nl", u"Ĳ", "nl: ij ligature titlecases like root"},
        // unconditional full mappings
        {kUpper, u"ß", 0, "", u"SS", "sharp s"},
        {kTitle, u"ß", 0, "", u"Ss", "sharp s title"},
        {kLower, u"ß", 0, "", u"ß", "sharp s is lower"},
        {kUpper, u"ﬃ", 0, "", u"FFI", "ffi ligature: three units"},
        {kTitle, u"ﬃ", 0, "", u"Ffi", "ffi ligature title"},
        {kUpper, u"ŉ", 0, "", u"\u02bcN", "n preceded by apostrophe"},
        {kUpper, u"ΐ", 0, "", u"\u0399\u0308\u0301", "iota with dialytika and tonos"},
        {kTitle, u"ᾳ", 0, "", u"ᾼ", "alpha with ypogegrammeni: title is the single letter"},
        {kUpper, u"ᾳ", 0, "", u"ΑΙ", "its uppercase is two letters"},
        {kLower, u"ᾼ", 0, "", u"ᾳ", "alpha with prosgegrammeni lowercases"},
        {kUpper, u"ǅ", 0, "", u"Ǆ", "titlecase letter: upper"},
        {kTitle, u"ǆ", 0, "", u"ǅ", "dz: title"},
        {kUpper, u"\U00010428", 0, "", u"\U00010400", "supplementary"},
    };
    for (const Row &r : rows) {
        // The locale is part of the trace because the same text appears under several locales with
        // different results.
        SCOPED_TRACE(std::string(r.why) + " (locale '" + r.locale + "')");
        // Only the mapping of the one code point is compared, so a removed dot above is expected
        // as an empty string. In the row with an apostrophe and a second alpha, the backward walk
        // finds a cased alpha; the forward walk skips the apostrophe and finds another, so the
        // sigma is not final.
        EXPECT_EQ(mapInContext(r.m, r.text, r.at, r.locale), r.expected);
    }
}

TEST(CaseFullMapping, ResultConventionAndNullContext) {
    const UChar *s = nullptr;
    // A code point that maps to itself comes back complemented.
    EXPECT_EQ(ucase_toFullLower(data(), 0x61, nullptr, nullptr, &s, "", nullptr), ~0x61);
    EXPECT_EQ(ucase_toFullUpper(data(), 0x20, nullptr, nullptr, &s, "", nullptr), ~0x20);
    EXPECT_EQ(ucase_toFullFolding(data(), 0x110000, &s, U_FOLD_DEFAULT), ~0x110000);
    // Here the complement is 4, a positive number. The sign therefore tells changed from unchanged
    // only for input that is not negative, and a caller has to reject negative values beforehand.
    EXPECT_EQ(ucase_toFullLower(data(), -5, nullptr, nullptr, &s, "", nullptr), ~-5);
    // A single code point result is the code point itself.
    EXPECT_EQ(ucase_toFullUpper(data(), 0x61, nullptr, nullptr, &s, "", nullptr), 0x41);
    // Without context no condition holds: sigma is not final, tr I has no dot after it.
    EXPECT_EQ(ucase_toFullLower(data(), 0x3a3, nullptr, nullptr, &s, "", nullptr), 0x3c3);
    EXPECT_EQ(ucase_toFullLower(data(), 0x49, nullptr, nullptr, &s, "tr", nullptr), 0x131);
    // Deleting the dot above needs proof of a preceding I, or of a soft-dotted letter for
    // Lithuanian uppercasing. Without an iterator neither can be shown, so the dot is kept and
    // comes back complemented.
    EXPECT_EQ(ucase_toFullLower(data(), 0x307, nullptr, nullptr, &s, "tr", nullptr), ~0x307);
    EXPECT_EQ(ucase_toFullUpper(data(), 0x307, nullptr, nullptr, &s, "lt", nullptr), ~0x307);
    EXPECT_EQ(ucase_toFullLower(data(), 0x49, nullptr, nullptr, &s, "lt", nullptr), 0x69);
    // The cache word decides over the locale once it is set.
    int32_t cache = UCASE_LOC_TURKISH;
    // The Turkish code in the cache turns U+0130 into a plain i although the locale says English.
    EXPECT_EQ(ucase_toFullLower(data(), 0x130, nullptr, nullptr, &s, "en", &cache), 0x69);
    // Clearing the cache makes the call read the locale again. The result is then 2, the length of
    // the string at s, and the code found is written back for later calls.
    cache = 0;
    EXPECT_EQ(ucase_toFullLower(data(), 0x130, nullptr, nullptr, &s, "en", &cache), 2);
    EXPECT_EQ(std::u16string(s, s + 2), u"i\u0307");
    EXPECT_EQ(cache, UCASE_LOC_ROOT);
}

TEST(CaseFullMapping, Folding) {
    // Full folding takes no context or locale; the options alone select the Turkic rules. U+1E9E
    // shows the difference from simple folding: it gives two letters here but U+00DF there.
    struct Row {
        UChar32 c;
        uint32_t options;
        std::u16string expected;
        const char *why;
    } rows[] = {
        {0x130, U_FOLD_DEFAULT, u"i\u0307", "I with dot: full default folding is a string"},
        {0x130, U_FOLD_EXCLUDE_SPECIAL_I, u"i", "Turkic"},
        {0x49, U_FOLD_DEFAULT, u"i", "I"},
        {0x49, U_FOLD_EXCLUDE_SPECIAL_I, u"ı", "Turkic I"},
        {0xdf, U_FOLD_DEFAULT, u"ss", "sharp s"},
        {0x1e9e, U_FOLD_DEFAULT, u"ss", "capital sharp s: full folding F"},
        {0xfb03, U_FOLD_DEFAULT, u"ffi", "ffi"},
        {0x1f88, U_FOLD_DEFAULT, u"\u1f00\u03b9", "alpha psili prosgegrammeni"},
        {0x41, U_FOLD_DEFAULT, u"a", "A"},
        {0x3c2, U_FOLD_DEFAULT, u"σ", "final sigma"},
        {0x61, U_FOLD_DEFAULT, u"a", "a: unchanged (complement)"},
        {0x10400, U_FOLD_DEFAULT, u"\U00010428", "supplementary"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        const UChar *s = nullptr;
        int32_t result = ucase_toFullFolding(data(), r.c, &s, r.options);
        // Decoding first lets unchanged, single and string results be compared in one form: the
        // complement returned for 'a' becomes the string "a".
        EXPECT_EQ(resultString(result, s), r.expected);
    }
}

TEST(CaseLocale, Classification) {
    struct Row {
        const char *locale;
        int32_t code;
    } rows[] = {
        {"tr", UCASE_LOC_TURKISH},       {"tr_TR", UCASE_LOC_TURKISH},
        {"TUR-x", UCASE_LOC_TURKISH},    {"az", UCASE_LOC_TURKISH},
        {"AZE_Latn", UCASE_LOC_TURKISH}, {"lt", UCASE_LOC_LITHUANIAN},
        {"lit-", UCASE_LOC_LITHUANIAN},  {"nl", UCASE_LOC_DUTCH},
        {"nld", UCASE_LOC_DUTCH},        {"NL_be", UCASE_LOC_DUTCH},
        {"trx", UCASE_LOC_ROOT},         {"tu", UCASE_LOC_ROOT},
        {"n", UCASE_LOC_ROOT},           {"", UCASE_LOC_ROOT},
        {"en_US", UCASE_LOC_ROOT},       {"turk", UCASE_LOC_ROOT},
        {"_tr", UCASE_LOC_ROOT},         {"t", UCASE_LOC_ROOT},
    };
    for (const Row &r : rows) {
        int32_t cache = 0;
        EXPECT_EQ(ucase_classifyCaseLocale(r.locale, &cache), r.code) << r.locale;
        EXPECT_EQ(cache, r.code) << r.locale;
        EXPECT_EQ(ucase_classifyCaseLocale(r.locale, nullptr), r.code) << r.locale;
    }
    int32_t cache = UCASE_LOC_LITHUANIAN;
    EXPECT_EQ(ucase_classifyCaseLocale("tr", &cache), UCASE_LOC_LITHUANIAN) << "cached code wins";
    EXPECT_EQ(ucase_classifyCaseLocale(nullptr, nullptr), UCASE_LOC_ROOT);
}

// ==== case closure ======================================================================

TEST(CaseClosure, CodePoints) {
    // The sets hold what the closure adds besides the starting code point, which is normally left
    // out. U+01C5 is the exception and adds itself. Full foldings arrive as strings, since they
    // are not code points.
    struct Row {
        UChar32 c;
        std::set<UChar32> codePoints;
        std::set<std::u16string> strings;
        const char *why;
    } rows[] = {
        {0x6b, {0x4b, 0x212a}, {}, "k: K and the Kelvin sign"},
        {0x4b, {0x6b, 0x212a}, {}, "K"},
        {0x212a, {0x6b, 0x4b}, {}, "Kelvin sign"},
        {0xdf, {0x1e9e}, {u"ss"}, "sharp s: capital sharp s and the folding ss"},
        {0x1e9e, {0xdf}, {u"ss"}, "capital sharp s"},
        {0x69, {0x49}, {}, "i: only I, never the Turkic letters"},
        {0x49, {0x69}, {}, "I"},
        {0x130, {}, {u"i\u0307"}, "I with dot: its folding string"},
        {0x131, {}, {}, "dotless i: nothing"},
        {0x3c3, {0x3a3, 0x3c2}, {}, "sigma"},
        {0x3c2, {0x3a3, 0x3c3}, {}, "final sigma"},
        {0x3b9, {0x399, 0x345, 0x1fbe}, {}, "iota and its two variants"},
        {0x1c5, {0x1c4, 0x1c5, 0x1c6}, {}, "titlecase Dz (its own title slot included)"},
        {0x61, {0x41}, {}, "a: through the delta"},
        {0x31, {}, {}, "digit one"},
        {0x10400, {0x10428}, {}, "supplementary"},
        {0xfb05, {0xfb06}, {u"st"}, "long s t: same full folding as st"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // A new sink for each row keeps earlier results from hiding an omission.
        RecordingSink rec;
        ucase_addClosure(data(), r.c, &rec.sink);
        EXPECT_EQ(rec.recorded.codePoints, r.codePoints);
        EXPECT_EQ(rec.recorded.strings, r.strings);
    }
}

TEST(CaseClosure, Strings) {
    // This is the reverse lookup, from a full folding to the code points that fold to it. The
    // strings that can match have two or three units: one unit belongs to ucase_addClosure, and
    // four exceed the width of a table row.
    struct Row {
        std::u16string s;
        bool found;
        std::set<UChar32> codePoints;
        const char *why;
    } rows[] = {
        {u"ffi", true, {0xfb03}, "the ffi ligature folds to ffi"},
        {u"ss", true, {0xdf, 0x1e9e}, "two code points fold to ss"},
        {u"st", true, {0xfb05, 0xfb06}, "st"},
        {u"i\u0307", true, {0x130}, "i + dot above"},
        {u"\u1f00\u03b9", true, {0x1f80, 0x1f88}, "alpha psili + iota"},
        {u"f", false, {}, "one unit: single code points go through addClosure"},
        {u"ffff", false, {}, "longer than the string width"},
        {u"fg", false, {}, "no such folding"},
        {u"ff", true, {0xfb00}, "a prefix of ffi is its own row"},
        {u"", false, {}, "empty"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        RecordingSink rec;
        UBool found = ucase_addStringClosure(data(), r.s.data(), (int32_t)r.s.size(), &rec.sink);
        EXPECT_EQ(found != 0, r.found);
        // Rows that are not found expect an empty set, so a failed search must not have added
        // anything on the way.
        EXPECT_EQ(rec.recorded.codePoints, r.codePoints);
    }
    RecordingSink rec;
    // The length claims three units, so the function has to test the pointer before it reads the
    // string.
    EXPECT_FALSE(ucase_addStringClosure(data(), nullptr, 3, &rec.sink));
}

// ==== data object, range starts and figures ===========================================

TEST(CaseData, SingletonAndClose) {
    UErrorCode status = U_ZERO_ERROR;
    const UCaseData *csp = ucase_getSingleton(&status);
    // Fatal, because the remaining steps pass this pointer on to ucase_close.
    ASSERT_NE(csp, nullptr);
    EXPECT_EQ(status, U_ZERO_ERROR);
    // An incoming failure is both respected and preserved: the getter returns null and leaves the
    // caller's code in place, so the first error of a chain of calls survives.
    status = U_ILLEGAL_ARGUMENT_ERROR;
    EXPECT_EQ(ucase_getSingleton(&status), nullptr);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    EXPECT_EQ(ucase_getSingleton(nullptr), nullptr);
    ucase_close(nullptr);
    // The getter hands out a const pointer and ucase_close takes a non-const one, hence the cast.
    ucase_close(const_cast<UCaseData *>(csp));  // the static object is left alone
    EXPECT_EQ(u_tolower(0x41), 0x61);
}

// Pins the layout of the compiled-in data, so regenerated tables of another shape are noticed.
// Several figures depend on each other and have to be changed together.
TEST(CaseData, Figures) {
    const UCaseData *csp = data();
    ASSERT_NE(csp, nullptr);
    const int32_t *ix = csp->indexes;
    EXPECT_EQ(ix[UCASE_IX_INDEX_TOP], 16);
    EXPECT_EQ(ix[UCASE_IX_UNFOLD_LENGTH], 370) << "73 rows + header, 5 units each";
    EXPECT_EQ(ix[UCASE_IX_MAX_FULL_LENGTH], 3);
    for (int i = 5; i < 15; ++i) EXPECT_EQ(ix[i], 0) << i;
    // 2048 BMP entries + 32 lead surrogate code points + 6 lead surrogates with
    // supplementary case data (U+10000, U+10400, U+10800, U+1D000, U+1D400, U+E0000).
    EXPECT_EQ(csp->trie.indexLength, 2272);
    // The trie takes a 16-byte header plus two bytes for each index and data entry. The 2272 index
    // entries, 2048 + 32 + 6 * 32, account for 4544 of those bytes.
    EXPECT_EQ(ix[UCASE_IX_TRIE_SIZE], 16 + 2 * (csp->trie.indexLength + csp->trie.dataLength));
    // The total is in bytes while the exception and unfold lengths count 16-bit units, hence the
    // factor 2. The 64 stands for the 16 indexes of four bytes each, and the unfold table adds 2 *
    // 370 = 740.
    EXPECT_EQ(ix[UCASE_IX_LENGTH], 64 + ix[UCASE_IX_TRIE_SIZE] + 2 * ix[UCASE_IX_EXC_LENGTH] +
                                       2 * ix[UCASE_IX_UNFOLD_LENGTH]);
    // Twelve bits reach up to 4095, so with a length below 4096 each position in the exceptions
    // can be addressed.
    EXPECT_LT(ix[UCASE_IX_EXC_LENGTH], 4096) << "indexes are 12 bits";
    EXPECT_EQ(csp->trie.data32, nullptr);
    EXPECT_TRUE(csp->trie.isLatin1Linear);
    EXPECT_EQ(csp->trie.initialValue, 0u);
    EXPECT_EQ(csp->mem, nullptr);
    const uint8_t version[4] = {1, 1, 5, 2};
    // Both sides are copied into vectors so that the elements are compared; the bare arrays would
    // compare as addresses.
    EXPECT_EQ(std::vector<uint8_t>(csp->formatVersion, csp->formatVersion + 4),
              std::vector<uint8_t>(version, version + 4));
    const uint16_t *unfold = csp->unfold;
    // Row 0 is the header: 73 rows of five units, the first three holding the string. The two
    // remaining units are for code points, and unused places are zero.
    EXPECT_EQ(std::vector<uint16_t>(unfold, unfold + 5), (std::vector<uint16_t>{73, 5, 3, 0, 0}));
    bool sawFfi = false;
    // Row numbers start at 1 to step over the header. The last row begins at 5 * 73 = 365 and ends
    // at 370, the length checked above.
    for (int row = 1; row <= 73; ++row) {
        std::vector<uint16_t> r(unfold + 5 * row, unfold + 5 * row + 5);
        sawFfi = sawFfi || r == std::vector<uint16_t>{0x66, 0x66, 0x69, 0xfb03, 0};
        // The row before row 1 is the header, which does not take part in the sort order.
        if (row > 1) {
            // Strictly less also rules out two rows with the same string, so the two code points
            // that fold to "ss" must share one row. The zero padding puts "ff" ahead of "ffi".
            EXPECT_LT(std::u16string(unfold + 5 * (row - 1), unfold + 5 * (row - 1) + 3),
                      std::u16string(unfold + 5 * row, unfold + 5 * row + 3))
                << "rows sorted, row " << row;
        }
    }
    EXPECT_TRUE(sawFfi);
}

TEST(CaseData, RangeStarts) {
    RecordingSink rec;
    UErrorCode status = U_ZERO_ERROR;
    ucase_addRangeStarts(data(), &rec.sink, &status);
    EXPECT_EQ(status, U_ZERO_ERROR);
    const std::set<UChar32> &starts = rec.recorded.codePoints;
    for (UChar32 c : {0x0, 0x41, 0x61, 0xdf, 0x10400, 0x10428}) {
        EXPECT_EQ(starts.count(c), 1u) << std::hex << c;
    }
    // Between two starts the case data does not change.
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        auto next = std::next(it);
        UChar32 limit = next == starts.end() ? 0x110000 : *next;
        UChar32 c = *it;
        if (limit - c > 1 && limit - c < 64) {
            EXPECT_EQ(ucase_getType(data(), c), ucase_getType(data(), limit - 1));
            EXPECT_EQ(ucase_tolower(data(), c) - c, ucase_tolower(data(), limit - 1) - (limit - 1));
        }
    }
    RecordingSink none;
    status = U_MEMORY_ALLOCATION_ERROR;
    ucase_addRangeStarts(data(), &none.sink, &status);
    EXPECT_TRUE(none.recorded.codePoints.empty());
    EXPECT_EQ(status, U_MEMORY_ALLOCATION_ERROR);
}

// ==== conformance sweep over the UCD ==================================================

std::string ucdDir() {
    return std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd";
}

// Returns the semicolon-separated fields of each data line, trimmed and without comments. A file
// that cannot be opened yields an empty list rather than an error.
std::vector<std::vector<std::string>> readUcd(const std::string &file) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(ucdDir() + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#' find returns npos, and substr then keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::vector<std::string> fields;
        for (size_t start = 0;;) {  // keeps empty fields, the last one too
            size_t semi = line.find(';', start);
            std::string f = line.substr(start, semi == std::string::npos ? semi : semi - start);
            size_t b = f.find_first_not_of(" \t"), e = f.find_last_not_of(" \t\r");
            // A blank field is stored as an empty string instead of being dropped, because the
            // callers address fields by number. UnicodeData.txt lines often end in empty fields,
            // and f[14] must still exist.
            fields.push_back(b == std::string::npos ? "" : f.substr(b, e - b + 1));
            if (semi == std::string::npos) break;
            start = semi + 1;
        }
        // Blank and comment-only lines produce a single empty field and are dropped here, so
        // callers may read f[0] and f[1] without checking.
        if (fields.size() >= 2) lines.push_back(fields);
    }
    return lines;
}

// Reads hexadecimal numbers separated by spaces: "0069 0307" becomes the two code points U+0069
// and U+0307, and an empty field becomes an empty string.
std::u32string hexList(const std::string &s) {
    std::u32string out;
    std::stringstream ss(s);
    std::string w;
    while (ss >> w) out.push_back((char32_t)std::strtol(w.c_str(), nullptr, 16));
    return out;
}

void forRange(const std::string &field, const std::function<void(UChar32)> &f) {
    size_t dots = field.find("..");
    // strtol stops at the first dot, so "0061..007A" gives 0x61 here without being cut up. The end
    // is read two characters after the dots and is inclusive; a field without dots is a range of
    // one.
    UChar32 start = (UChar32)std::strtol(field.c_str(), nullptr, 16);
    UChar32 end = dots == std::string::npos
                      ? start
                      : (UChar32)std::strtol(field.c_str() + dots + 2, nullptr, 16);
    for (UChar32 c = start; c <= end; ++c) f(c);
}

class CaseUcdSweep : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running. Only this one file is looked for;
        // the others are expected to lie beside it.
        if (!std::ifstream(ucdDir() + "/UnicodeData.txt")) {
            GTEST_SKIP() << "no UCD at " << ucdDir();
        }
    }
};

TEST_F(CaseUcdSweep, SimpleAndFullMappingsFoldingAndProperties) {
    const int32_t n = 0x110000;
    std::vector<UChar32> lower(n), upper(n), title(n), fold(n), turkicFold(n);
    std::vector<std::string> gc(n, "Cn");
    for (UChar32 c = 0; c < n; ++c) lower[c] = upper[c] = title[c] = fold[c] = c;
    for (const auto &f : readUcd("UnicodeData.txt")) {
        UChar32 c = (UChar32)std::strtol(f[0].c_str(), nullptr, 16);
        gc[c] = f[2];
        if (!f[12].empty()) upper[c] = title[c] = (UChar32)std::strtol(f[12].c_str(), nullptr, 16);
        if (!f[13].empty()) lower[c] = (UChar32)std::strtol(f[13].c_str(), nullptr, 16);
        if (!f[14].empty()) title[c] = (UChar32)std::strtol(f[14].c_str(), nullptr, 16);
    }
    std::map<UChar32, std::u32string> fullLower, fullUpper, fullTitle, fullFold;
    for (const auto &f : readUcd("SpecialCasing.txt")) {
        if (f.size() > 4 && !f[4].empty()) continue;  // conditional: tested by the table above
        UChar32 c = (UChar32)std::strtol(f[0].c_str(), nullptr, 16);
        fullLower[c] = hexList(f[1]);
        fullTitle[c] = hexList(f[2]);
        fullUpper[c] = hexList(f[3]);
    }
    for (UChar32 c = 0; c < n; ++c) turkicFold[c] = -1;
    for (const auto &f : readUcd("CaseFolding.txt")) {
        UChar32 c = (UChar32)std::strtol(f[0].c_str(), nullptr, 16);
        std::u32string to = hexList(f[2]);
        if (f[1] == "C" || f[1] == "S") fold[c] = (UChar32)to[0];
        if (f[1] == "F") fullFold[c] = to;
        if (f[1] == "T") turkicFold[c] = (UChar32)to[0];
    }
    std::vector<bool> isLower(n), isUpper(n), isSoftDotted(n), isMid(n);
    for (const auto &f : readUcd("DerivedCoreProperties.txt")) {
        if (f[1] == "Lowercase") forRange(f[0], [&](UChar32 c) { isLower[c] = true; });
        if (f[1] == "Uppercase") forRange(f[0], [&](UChar32 c) { isUpper[c] = true; });
    }
    for (const auto &f : readUcd("PropList.txt")) {
        if (f[1] == "Soft_Dotted") forRange(f[0], [&](UChar32 c) { isSoftDotted[c] = true; });
    }
    for (const auto &f : readUcd("auxiliary/WordBreakProperty.txt")) {
        if (f[1] == "MidLetter" || f[1] == "MidNumLet") {
            forRange(f[0], [&](UChar32 c) { isMid[c] = true; });
        }
    }

    auto full = [](const std::map<UChar32, std::u32string> &m, UChar32 c, UChar32 simple) {
        auto it = m.find(c);
        return it != m.end() ? utf16(it->second) : utf16((char32_t)simple);
    };
    int failures = 0;
    auto check = [&](bool ok, UChar32 c, const char *what) {
        if (!ok && ++failures <= 20) ADD_FAILURE() << what << " of U+" << std::hex << c;
    };
    const UCaseData *csp = data();
    for (UChar32 c = 0; c < n; ++c) {
        // u_tolower reads its own delta table, ucase_tolower the case data.
        check(u_tolower(c) == lower[c], c, "u_tolower");
        check(ucase_tolower(csp, c) == lower[c], c, "ucase_tolower");
        check(ucase_toupper(csp, c) == upper[c], c, "ucase_toupper");
        check(ucase_totitle(csp, c) == title[c], c, "ucase_totitle");
        check(u_toupper(c) == upper[c], c, "u_toupper");
        check(u_totitle(c) == title[c], c, "u_totitle");
        check(u_foldCase(c, U_FOLD_DEFAULT) == fold[c] || c == 0x49, c, "u_foldCase");
        check(u_foldCase(c, U_FOLD_EXCLUDE_SPECIAL_I) ==
                  (turkicFold[c] >= 0 ? turkicFold[c] : fold[c]),
              c, "u_foldCase Turkic");

        // Root, no context: the unconditional rows, else the simple mappings.
        const UChar *s = nullptr;
        int32_t r = ucase_toFullLower(csp, c, nullptr, nullptr, &s, "", nullptr);
        check(resultString(r, s) == full(fullLower, c, lower[c]), c, "full lower");
        r = ucase_toFullUpper(csp, c, nullptr, nullptr, &s, "", nullptr);
        check(resultString(r, s) == full(fullUpper, c, upper[c]), c, "full upper");
        r = ucase_toFullTitle(csp, c, nullptr, nullptr, &s, "", nullptr);
        check(resultString(r, s) == full(fullTitle, c, title[c]), c, "full title");
        r = ucase_toFullFolding(csp, c, &s, U_FOLD_DEFAULT);
        check(resultString(r, s) == full(fullFold, c, fold[c]), c, "full folding");
        r = ucase_toFullFolding(csp, c, &s, U_FOLD_EXCLUDE_SPECIAL_I);
        check(resultString(r, s) == (turkicFold[c] >= 0 ? utf16((char32_t)turkicFold[c])
                                                        : full(fullFold, c, fold[c])),
              c, "full folding Turkic");

        int32_t type = gc[c] == "Lt" ? UCASE_TITLE
                       : isLower[c]  ? UCASE_LOWER
                       : isUpper[c]  ? UCASE_UPPER
                                     : UCASE_NONE;
        check(ucase_getType(csp, c) == type, c, "case type");
        check(ucase_binaryProperty(c, 22) == (isLower[c] ? 1 : 0), c, "Lowercase");
        check(ucase_binaryProperty(c, 30) == (isUpper[c] ? 1 : 0), c, "Uppercase");
        check(ucase_binaryProperty(c, 27) == (isSoftDotted[c] ? 1 : 0), c, "Soft_Dotted");
        if (type == UCASE_NONE) {
            const std::string &g = gc[c];
            bool ignorable =
                g == "Mn" || g == "Me" || g == "Cf" || g == "Lm" || g == "Sk" || isMid[c];
            check((ucase_getTypeOrIgnorable(csp, c) == -1) == ignorable, c, "case-ignorable");
        }
        bool mapped = lower[c] != c || upper[c] != c || title[c] != c || fold[c] != c ||
                      fullLower.count(c) || fullUpper.count(c) || fullFold.count(c);
        if (mapped) check(ucase_isCaseSensitive(csp, c), c, "Case_Sensitive");
    }
    // The results of mappings are case-sensitive too.
    for (const auto *m : {&fullLower, &fullUpper, &fullTitle, &fullFold}) {
        for (const auto &e : *m) {
            for (char32_t x : e.second) check(ucase_isCaseSensitive(csp, (UChar32)x), x, "result");
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(CaseUcdSweep, GeneratedTablesAreUpToDate) {
    // Regenerates the tables into the build tree and compares them with the
    // committed file.
    std::string tool = std::string(ZYL_TEST_BINARY_DIR) + "/tools/gen_case_props/zylgencaseprops";
    if (!std::ifstream(tool)) GTEST_SKIP() << "zylgencaseprops not built";
    std::string out = std::string(ZYL_TEST_BINARY_DIR) + "/tests/props/case_props_data.cpp";
    std::string committed =
        std::string(ZYL_TEST_SOURCE_DIR) + "/props/generated/case_props_data.cpp";
    std::string command = "'" + tool + "' --quiet --ucd '" + ucdDir() + "' --out '" + out +
                          "' --compare '" + committed + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(CaseUcdSweep, ClosureHoldsEveryEquivalentCodePoint) {
    // Code points with the same simple folding must appear in each other's
    // closure (dotted and dotless i aside: their closure is fixed).
    std::map<UChar32, std::set<UChar32>> byFold;
    for (const auto &f : readUcd("CaseFolding.txt")) {
        // F rows lead to strings and T rows apply only to Turkic folding, so neither links code
        // points under simple default folding.
        if (f[1] != "C" && f[1] != "S") continue;
        UChar32 c = (UChar32)std::strtol(f[0].c_str(), nullptr, 16);
        UChar32 to = (UChar32)hexList(f[2])[0];
        byFold[to].insert(c);
        // The target has no row of its own, so it has to be added to its group. U+004B and U+212A
        // both fold to U+006B, which makes a group of three, and each member is then tested
        // against the other two.
        byFold[to].insert(to);
    }
    int checked = 0;
    for (const auto &e : byFold) {
        for (UChar32 c : e.second) {
            if (c == 0x49 || c == 0x69 || c == 0x130 || c == 0x131) continue;
            RecordingSink rec;
            ucase_addClosure(data(), c, &rec.sink);
            // Only omissions are reported here. Unwanted extras are caught by the CodePoints test,
            // which compares complete sets for selected characters.
            for (UChar32 d : e.second) {
                if (d != c) {
                    EXPECT_EQ(rec.recorded.codePoints.count(d), 1u)
                        << std::hex << "U+" << d << " missing in the closure of U+" << c;
                }
            }
            ++checked;
        }
    }
    // Without this bound an unreadable or wrongly parsed file would leave the groups empty, and
    // the test would pass without having checked anything.
    EXPECT_GT(checked, 2000);
}

}  // namespace
