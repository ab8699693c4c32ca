// u_shapeArabic: letters in each position, Lam-Alef with each length option,
// tashkeel, presentation forms, visual order, digits by context, unshaping,
// shape-then-unshape round trips, the tables' shapes and their
// regeneration, and the argument errors.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "zyl/arabic_shaping.h"

namespace {

// The result of u_shapeArabic, or the error name.
std::u16string shape(const std::u16string &text, uint32_t options) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_shapeArabic(text.data(), (int32_t)text.size(), nullptr, 0, options, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        std::string name = u_errorName(status);
        return std::u16string(name.begin(), name.end());
    }
    std::u16string out((size_t)length + 1, u'\0');
    status = U_ZERO_ERROR;
    length =
        u_shapeArabic(text.data(), (int32_t)text.size(), &out[0], length + 1, options, &status);
    if (U_FAILURE(status)) {
        std::string name = u_errorName(status);
        return std::u16string(name.begin(), name.end());
    }
    out.resize((size_t)length);
    return out;
}

const uint32_t kShape = U_SHAPE_LETTERS_SHAPE;
const uint32_t kIsolatedTashkeel = U_SHAPE_LETTERS_SHAPE_TASHKEEL_ISOLATED;
const uint32_t kUnshape = U_SHAPE_LETTERS_UNSHAPE;
const uint32_t kVisual = U_SHAPE_TEXT_DIRECTION_VISUAL_LTR;

// One shaping case: input, options, output (or error name) and why.
struct ShapeCase {
    const char16_t *text;
    uint32_t options;
    const char16_t *expected;
    const char *why;
};

template <size_t N>
void checkCases(const ShapeCase (&cases)[N]) {
    for (const ShapeCase &c : cases) {
        EXPECT_EQ(std::u16string(c.expected), shape(c.text, c.options)) << c.why;
    }
}

TEST(ArabicShaping, LettersTable) {
    const ShapeCase kCases[] = {
        {u"\u0628", kShape, u"\ufe8f", "a lone Beh: isolated"},
        {u"\u0628\u0628", kShape, u"\ufe91\ufe90", "Beh Beh: initial, final"},
        {u"\u0628\u0628\u0628", kShape, u"\ufe91\ufe92\ufe90", "medial in the middle"},
        {u"\u0627\u0628", kShape, u"\ufe8d\ufe8f", "Alef does not join the letter after it"},
        {u"\u0628\u0627", kShape, u"\ufe91\ufe8e", "Beh joins the Alef: initial, final"},
        {u"\u067e\u067e", kShape, u"\ufb58\ufb57", "Peh: forms in the U+FB50 block"},
        {u"\u0649\u0628", kShape, u"\ufeef\ufe8f",
         "Alef Maksura has no initial form: shaped as right-joining"},
        {u"\u0628\u0640\u0628", kShape, u"\ufe91\u0640\ufe90", "Tatweel joins both sides"},
        {u"\u0628\u200d", kShape, u"\ufe91\u200d", "ZWJ joins"},
        {u"\u0628 \u0628", kShape, u"\ufe8f \ufe8f", "a space breaks the joining"},
        {u"\u0628\u064e\u0628", kShape, u"\ufe91\ufe77\ufe90",
         "Fatha between joined letters: medial"},
        {u"\u0628\u064e\u0628", kIsolatedTashkeel, u"\ufe91\ufe76\ufe90", "tashkeel kept isolated"},
        {u"\u0628\u064c\u0628", kShape, u"\ufe91\ufe72\ufe90", "Dammatan is never medial"},
        {u"\u0628\u0670\u0628", kShape, u"\ufe91\u0670\ufe90", "other marks are transparent"},
        {u"\u0644\u0627", kShape, u"\ufefb", "Lam Alef: one ligature, the text shrinks"},
        {u"\u0628\u0644\u0627", kShape, u"\ufe91\ufefc", "a ligature joined on the right: final"},
        {u"\u0644\u0622", kShape, u"\ufef5", "Lam with Alef Madda"},
        {u"\u0644\u064e\u0627", kShape, u"\ufefb\ufe76",
         "a mark between Lam and Alef stays isolated"},
        {u"\u0644\u0627", kShape | U_SHAPE_LENGTH_FIXED_SPACES_NEAR, u" \ufefb",
         "a space beside it"},
        {u"\u0644\u0627", kShape | U_SHAPE_LENGTH_FIXED_SPACES_AT_END, u"\ufefb ",
         "ends with a space"},
        {u"\u0644\u0627", kShape | U_SHAPE_LENGTH_FIXED_SPACES_AT_BEGINNING, u" \ufefb",
         "begins with a space"},
        {u"  \u0628\u0628 ", kShape, u"  \ufe91\ufe90 ", "leading and trailing spaces stay"},
        {u"\u0628\u0628", kShape | kVisual, u"\ufe90\ufe91",
         "visual order: the first is rightmost"},
        {u"\u0627\u0644", kShape | kVisual, u"\ufefb", "visual Alef Lam is the ligature"},
        {u"\ufe8f\u0628", kShape, u"\ufe91\ufe90", "presentation forms are shaped again"},
        {u"\ufe8f\u0628", kShape | U_SHAPE_PRESERVE_PRESENTATION, u"\ufe8f\ufe8f",
         "kept presentation forms: an isolated form does not join"},
        {u"\u0651\u064e", kIsolatedTashkeel | U_SHAPE_AGGREGATE_TASHKEEL, u"\ufc60",
         "shadda with fatha: one ligature"},
        {u"\u064e\u0651\u064f", kIsolatedTashkeel | U_SHAPE_AGGREGATE_TASHKEEL, u"\ufc60\ufe78",
         "a pair combines once"},
        {u"\u065f", kShape, u"\ufefb", "the placeholder U+065F stands for its ligature"},
        {u"\ufe91\ufe90", kUnshape, u"\u0628\u0628", "unshaping: forms to letters"},
        {u"\ufefb", kUnshape, u"\u0644\u0627", "a ligature grows into Lam Alef"},
        {u"\ufe91\ufefc", kUnshape, u"\u0628\u0644\u0627", "a final ligature"},
        {u" \ufefb", kUnshape | U_SHAPE_LENGTH_FIXED_SPACES_NEAR, u"\u0644\u0627",
         "the space beside it becomes the Alef"},
        {u"\ufefb ", kUnshape | U_SHAPE_LENGTH_FIXED_SPACES_AT_END, u"\u0644\u0627",
         "the space at the end is used"},
        {u" \ufefb", kUnshape | U_SHAPE_LENGTH_FIXED_SPACES_AT_BEGINNING, u"\u0644\u0627",
         "the space at the beginning is used"},
        {u"\ufefb", kUnshape | U_SHAPE_LENGTH_FIXED_SPACES_NEAR, u"U_NO_SPACE_AVAILABLE",
         "no space beside the ligature"},
        {u"\ufefb\ufefb ", kUnshape | U_SHAPE_LENGTH_FIXED_SPACES_AT_END, u"U_NO_SPACE_AVAILABLE",
         "one space for two ligatures"},
        {u"\ufefb", kUnshape | U_SHAPE_LENGTH_FIXED_SPACES_AT_BEGINNING, u"U_NO_SPACE_AVAILABLE",
         "no space at the beginning"},
        {u"\ufe77\ufc60", kUnshape, u"\u064e\ufc60", "tashkeel forms back; shadda ligatures stay"},
    };
    checkCases(kCases);
}

TEST(ArabicShaping, Digits) {
    const ShapeCase kCases[] = {
        {u"a12", U_SHAPE_DIGITS_EN2AN, u"a\u0661\u0662", "European to Arabic-Indic"},
        {u"\u0661\u0662", U_SHAPE_DIGITS_AN2EN, u"12", "Arabic-Indic to European"},
        {u"19", U_SHAPE_DIGITS_EN2AN | U_SHAPE_DIGIT_TYPE_AN_EXTENDED, u"\u06f1\u06f9",
         "extended Arabic-Indic"},
        {u"\u06f1\u0661", U_SHAPE_DIGITS_AN2EN | U_SHAPE_DIGIT_TYPE_AN_EXTENDED, u"1\u0661",
         "only the chosen type back"},
        {u"\u0628 1 a 2", U_SHAPE_DIGITS_ALEN2AN_INIT_LR, u"\u0628 \u0661 a 2",
         "by context: after AL only"},
        {u"1 \u05d0 2", U_SHAPE_DIGITS_ALEN2AN_INIT_AL, u"\u0661 \u05d0 2",
         "starting as after AL; R ends it"},
        {u"2 a \u0628 1", U_SHAPE_DIGITS_ALEN2AN_INIT_LR | kVisual, u"2 a \u0628 1",
         "visual text is read from the right: 1 comes first, before any AL"},
        {u"1 \u0628", U_SHAPE_DIGITS_ALEN2AN_INIT_LR | kVisual, u"\u0661 \u0628",
         "visual: the AL on the right comes first"},
        {u"\u0628\u0628 12", kShape | U_SHAPE_DIGITS_ALEN2AN_INIT_LR, u"\ufe91\ufe90 \u0661\u0662",
         "letters and digits together"},
    };
    checkCases(kCases);
}

bool isAlef(char16_t c) {
    return c == 0x622 || c == 0x623 || c == 0x625 || c == 0x627;
}

// A Lam and an Alef with marks between them (in logical order): the
// ligature cannot keep the marks inside, so they come out after it.
bool marksInsideLamAlef(const std::u16string &text, bool visual) {
    const std::u16string logical = visual ? std::u16string(text.rbegin(), text.rend()) : text;
    for (size_t i = 0; i < logical.size(); ++i) {
        if (logical[i] != 0x644) continue;
        size_t j = i + 1;
        while (j < logical.size() && logical[j] >= 0x64b && logical[j] <= 0x652) ++j;
        if (j > i + 1 && j < logical.size() && isAlef(logical[j])) return true;
    }
    return false;
}

// Shaping then unshaping (both growing or shrinking) gives the text back,
// for logical and visual text, with tashkeel shaped or isolated.
TEST(ArabicShaping, ShapeThenUnshapeRoundTrips) {
    std::u16string alphabet =
        u"  \u064b\u064e\u0651\u0679\u067e\u0686\u0698\u06a9\u06af\u06cc\u0640";
    for (char16_t c = 0x621; c <= 0x63a; ++c) alphabet += c;
    for (char16_t c = 0x641; c <= 0x64a; ++c) alphabet += c;
    alphabet += u"\u0644\u0644\u0627\u0627";  // more Lam-Alef pairs
    std::mt19937 rng(5);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::u16string text;
        int length = 1 + (int)(rng() % 16);
        for (int i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
        for (uint32_t options : {kShape, kIsolatedTashkeel, kShape | kVisual}) {
            if (marksInsideLamAlef(text, (options & kVisual) != 0)) continue;
            std::u16string shaped = shape(text, options);
            // Shaped into a roomy destination (directly, in one pass) or into
            // one of the exact length (through a work buffer): the same.
            std::vector<UChar> roomy(text.size() + 8);
            UErrorCode status = U_ZERO_ERROR;
            int32_t n = u_shapeArabic(text.data(), (int32_t)text.size(), roomy.data(),
                                      (int32_t)roomy.size(), options, &status);
            ASSERT_EQ(shaped, std::u16string(roomy.data(), roomy.data() + n));
            for (char16_t c : shaped) {
                ASSERT_FALSE(c >= 0x622 && c <= 0x64a && c != 0x640) << "unshaped letter left";
            }
            uint32_t back = kUnshape | (options & kVisual);
            ASSERT_EQ(text, shape(shaped, back)) << testing::PrintToString(text);
        }
    }
}

TEST(ArabicShaping, BuffersAndErrors) {
    const std::u16string text = u"\u0644\u0627\u0628";
    UErrorCode status = U_ZERO_ERROR;
    // Preflighting: the length after the ligature, without writing.
    EXPECT_EQ(2, u_shapeArabic(text.data(), 3, nullptr, 0, kShape, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    UChar out[4] = {9, 9, 9, 9};
    status = U_ZERO_ERROR;
    EXPECT_EQ(2, u_shapeArabic(text.data(), -1, out, 2, kShape, &status));
    EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, status);
    EXPECT_EQ(9, out[2]);
    status = U_ZERO_ERROR;
    EXPECT_EQ(0, u_shapeArabic(text.data(), 0, out, 4, kShape, &status));
    EXPECT_EQ(0, out[0]);
    // Reserved values, impossible combinations, bad buffers.
    std::u16string own = u"\u0628\u0628\u0628\u0628";
    struct {
        const UChar *src;
        int32_t length;
        UChar *dest;
        int32_t capacity;
        uint32_t options;
    } const kBad[] = {
        {nullptr, 1, out, 4, kShape},
        {text.data(), -2, out, 4, kShape},
        {text.data(), 3, nullptr, 4, kShape},
        {text.data(), 3, out, -1, kShape},
        {text.data(), 3, out, 4, kShape | U_SHAPE_DIGIT_TYPE_RESERVED},
        {text.data(), 3, out, 4, U_SHAPE_DIGITS_RESERVED},
        {text.data(), 3, out, 4, kShape | U_SHAPE_AGGREGATE_TASHKEEL},
        {text.data(), 3, out, 4,
         kIsolatedTashkeel | U_SHAPE_AGGREGATE_TASHKEEL | U_SHAPE_LENGTH_FIXED_SPACES_NEAR},
        {own.data(), 2, &own[1], 3, kShape},  // overlapping
    };
    for (const auto &c : kBad) {
        status = U_ZERO_ERROR;
        EXPECT_EQ(0, u_shapeArabic(c.src, c.length, c.dest, c.capacity, c.options, &status));
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status) << c.options;
    }
    status = U_INVALID_STATE_ERROR;
    EXPECT_EQ(0, u_shapeArabic(text.data(), 3, out, 4, kShape, &status));
    // Long text takes the allocated buffer; the result is the same per word.
    std::u16string word = u"\u0628\u0644\u0627 ", longText;
    while (longText.size() < 1000) longText += word;
    std::u16string shaped = shape(longText, kShape);
    EXPECT_EQ(longText.size() / 4 * 3, shaped.size());
    EXPECT_EQ(u"\ufe91\ufefc ", shaped.substr(0, 3));
    EXPECT_EQ(u"\ufe91\ufefc ", shaped.substr(shaped.size() - 3));
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(ArabicShapingTables, RegenerateByteForByte) {
    const std::string committed =
        readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/bidi/generated/shaping_data.cpp");
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(0u, committed.find("// Generated by tools/gen_shaping from"));
    EXPECT_NE(std::string::npos, committed.find("gArabicLinks[178]"));
    EXPECT_NE(std::string::npos, committed.find("gPresentationLinksFB[275]"));
    EXPECT_NE(std::string::npos, committed.find("gPresentationLinksFE[141]"));
    std::string ucd = std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd";
    std::string generator = std::string(ZYL_TEST_BINARY_DIR) + "/tools/gen_shaping/zylgenshaping";
    struct stat st;
    if (stat((ucd + "/ArabicShaping.txt").c_str(), &st) != 0) {
        GTEST_SKIP() << "no UCD 5.1.0 at " << ucd;
    }
    if (stat(generator.c_str(), &st) != 0) {
        GTEST_SKIP() << "generator not built: " << generator;
    }
    char dir[] = "/tmp/zyl_gen_shaping_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string out = std::string(dir) + "/bidi/generated";
    ASSERT_EQ(0, system(("mkdir -p " + out).c_str()));
    ASSERT_EQ(0, system((generator + " " + ucd + " " + dir + " > /dev/null").c_str()));
    EXPECT_EQ(committed, readFile(out + "/shaping_data.cpp"));
    system((std::string("rm -rf ") + dir).c_str());
}

}  // namespace
