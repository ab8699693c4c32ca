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

#include "support/counting_heap.h"
#include "zyl/arabic_shaping.h"
#include "zyl/lifecycle.h"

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

// --- the single pass for logical text against the general pass ----------------------------

// The result of u_shapeArabic into dest[0..capacity), or the error name.
std::u16string shapeInto(const std::u16string &text, uint32_t options, int32_t capacity) {
    std::vector<UChar> dest((size_t)capacity + 1, 0xfffe);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n =
        u_shapeArabic(text.data(), (int32_t)text.size(), dest.data(), capacity, options, &status);
    if (U_FAILURE(status)) {
        std::string name = u_errorName(status);
        return std::u16string(name.begin(), name.end());
    }
    EXPECT_EQ(0xfffe, dest[(size_t)capacity]) << "written past the capacity";
    return std::u16string(dest.data(), dest.data() + n);
}

// Logical text shaped growing or shrinking into a destination with room for
// the source takes the single pass (units below U+0622 copied eight at a
// time, one table lookup per character, the general loop from a mark on);
// into a destination of exactly the preflighted length, when that is below
// the source's, it is shaped in a work buffer by the general pass. A Lam-Alef
// after a space, added at the end, makes the length shrink without changing
// any form before it. Returns whether the two agree, with a message.
testing::AssertionResult singlePassMatchesGeneral(const std::u16string &text, uint32_t options) {
    const std::u16string single = shapeInto(text, options, (int32_t)text.size() + 1);
    const std::u16string withLigature = text + u" \u0644\u0627";
    UErrorCode status = U_ZERO_ERROR;
    const int32_t required = u_shapeArabic(withLigature.data(), (int32_t)withLigature.size(),
                                           nullptr, 0, options, &status);
    if (required >= (int32_t)withLigature.size()) {
        return testing::AssertionFailure() << "the ligature did not shrink the text";
    }
    std::u16string general = shapeInto(withLigature, options, required);
    if (general.size() < 2 || general.compare(general.size() - 2, 2, u" \ufefb") != 0) {
        return testing::AssertionFailure() << "the added ligature is not at the end";
    }
    general.resize(general.size() - 2);
    if (single == general) {
        return testing::AssertionSuccess();
    }
    std::ostringstream out;
    out << "options 0x" << std::hex << options << ", text";
    for (char16_t c : text) out << ' ' << (unsigned)c;
    out << "\n single pass:";
    for (char16_t c : single) out << ' ' << (unsigned)c;
    out << "\n general:    ";
    for (char16_t c : general) out << ' ' << (unsigned)c;
    return testing::AssertionFailure() << out.str();
}

// Every option the single pass takes: both letter shapings, kept
// presentation forms, aggregated tashkeel, every digit shaping of both types.
std::vector<uint32_t> singlePassOptions() {
    std::vector<uint32_t> options;
    for (uint32_t letters :
         {kShape, kShape | U_SHAPE_PRESERVE_PRESENTATION, kIsolatedTashkeel,
          kIsolatedTashkeel | U_SHAPE_PRESERVE_PRESENTATION,
          kIsolatedTashkeel | U_SHAPE_AGGREGATE_TASHKEEL,
          kIsolatedTashkeel | U_SHAPE_AGGREGATE_TASHKEEL | U_SHAPE_PRESERVE_PRESENTATION}) {
        for (uint32_t digits : {U_SHAPE_DIGITS_NOOP, U_SHAPE_DIGITS_EN2AN, U_SHAPE_DIGITS_AN2EN,
                                U_SHAPE_DIGITS_ALEN2AN_INIT_LR, U_SHAPE_DIGITS_ALEN2AN_INIT_AL}) {
            for (uint32_t type : {U_SHAPE_DIGIT_TYPE_AN, U_SHAPE_DIGIT_TYPE_AN_EXTENDED}) {
                options.push_back(letters | digits | type);
            }
        }
    }
    return options;
}

// Random text of Arabic letters (Lam and the Alefs often), spaces, runs of
// ASCII (which the pass copies eight units at a time), digits, joiners,
// presentation forms, ligatures, placeholders, Hebrew, and with marks
// (tashkeel, other marks, spacing tashkeel forms, shadda ligatures) where
// asked.
std::u16string randomArabic(std::mt19937 &rng, size_t length, bool marks) {
    static const char16_t kOthers[] = {u' ',  u' ',   u'a',   u'7',   u'.',   0x621,  0x622,
                                       0x6d3, 0x6d4,  0x640,  0x200d, 0x200c, 0x660,  0x6f5,
                                       0x5d0, 0x60c,  0x2014, 0xfef5, 0xfefb, 0xfefc, 0x65c,
                                       0x65f, 0xd800, 0xffff, 0xfb50, 0xfbff, 0xfc62};
    static const char16_t kMarks[] = {0x64b, 0x64c,  0x64d,  0x64e,  0x651,  0x652,  0x653,
                                      0x670, 0x206d, 0x206f, 0xfe70, 0xfe7d, 0xfc5e, 0xfc60};
    static const char16_t kLamAlef[] = {0x644, 0x644, 0x622, 0x623, 0x625, 0x627};
    std::u16string text;
    while (text.size() < length) {
        const unsigned pick = rng() % 100;
        if (pick < 45) {
            text += (char16_t)(0x628 + rng() % 0x23);  // Beh .. Yeh
        } else if (pick < 60) {
            text += kLamAlef[rng() % 6];
        } else if (pick < 64) {
            text += (char16_t)(0x671 + rng() % 0x63);  // the extended letters
        } else if (pick < 70) {
            text += (char16_t)(rng() % 2 ? 0xfb50 + rng() % 0xb0 : 0xfe80 + rng() % 0x7d);
        } else if (pick < 74) {
            for (unsigned n = 5 + rng() % 20; n > 0; --n) text += (char16_t)(u'a' + rng() % 26);
        } else if (pick < 90 || !marks) {
            text += kOthers[rng() % (sizeof(kOthers) / sizeof(kOthers[0]))];
        } else {
            text += kMarks[rng() % (sizeof(kMarks) / sizeof(kMarks[0]))];
        }
    }
    text.resize(length);
    return text;
}

TEST(ArabicShapingSinglePass, MatchesGeneralPassOnRandomText) {
    const std::vector<uint32_t> options = singlePassOptions();
    std::mt19937 rng(19);
    static const size_t kLengths[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 40, 299, 300, 1000};
    for (int iteration = 0; iteration < 600; ++iteration) {
        const size_t length = iteration % 4 == 3 ? kLengths[rng() % 13] : 1 + rng() % 64;
        // Text without marks stays in the single pass from start to end.
        const std::u16string text = randomArabic(rng, length, iteration % 3 != 0);
        for (uint32_t o : options) {
            ASSERT_TRUE(singlePassMatchesGeneral(text, o));
        }
    }
}

// The lookups at the edges: every code unit alone, between joining letters
// (its class and its medial form), after a Lam (an Alef ligates) and before an
// Alef (a Lam ligates), each at the first and the last unit; and inside the
// eight units copied at once after two units below U+0622, second and last
// (which is also the text's last unit).
TEST(ArabicShapingSinglePass, MatchesGeneralPassForEveryUnit) {
    for (uint32_t c = 0; c <= 0xffff; ++c) {
        const std::u16string u(1, (char16_t)c);
        const std::u16string contexts[] = {
            u,
            u"\u0628" + u + u"\u0628",
            u"\u0644" + u,
            u + u"\u0627",
            u"ab" + u + u"cdefghij",
            u"abcdefgh" + u,
        };
        for (const std::u16string &text : contexts) {
            for (uint32_t o : {kShape, kShape | U_SHAPE_PRESERVE_PRESENTATION}) {
                ASSERT_TRUE(singlePassMatchesGeneral(text, o));
            }
        }
    }
}

// Cases at the block edges and where the single pass meets marks, with their
// results.
TEST(ArabicShapingSinglePass, Edges) {
    const ShapeCase kCases[] = {
        {u"abcdefg\u0628\u0628abcdefgh", kShape, u"abcdefg\ufe91\ufe90abcdefgh",
         "letters at the end of a block of eight and at the start of the next"},
        {u"abcdefgh\u0628\u0628", kShape, u"abcdefgh\ufe91\ufe90",
         "letters after a whole block, the last at the last unit"},
        {u"\u0628abcdefghabcdefgh\u0628", kShape, u"\ufe8fabcdefghabcdefgh\ufe8f",
         "a letter at the first and at the last unit, two blocks between them"},
        {u"abcdefg\u0644\u0627abcdefgh", kShape, u"abcdefg\ufefbabcdefgh",
         "a Lam-Alef straddling the end of a block"},
        {u"\u0644\u0627", kShape, u"\ufefb", "a Lam-Alef that is the whole text"},
        {u"\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u064e\u0628", kShape,
         u"\ufe91\ufe92\ufe92\ufe92\ufe92\ufe92\ufe92\ufe92\ufe92\ufe77\ufe90",
         "a mark after a stretch of letters"},
        {u"\u0628\u064e\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628", kShape,
         u"\ufe91\ufe77\ufe92\ufe92\ufe92\ufe92\ufe92\ufe92\ufe92\ufe92\ufe90",
         "a stretch of letters after a mark"},
        {u"\u0644\u064e\u0627\u0644\u0627", kShape, u"\ufefb\ufe76\ufefb",
         "a Lam-Alef with a mark inside, then one without"},
        {u"\u064e\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0644\u0627", kShape,
         u"\ufe76\ufe91\ufe92\ufe92\ufe92\ufe92\ufe92\ufe92\ufefc",
         "a Lam-Alef eight letters after a mark, where the pass for marks could hand over"},
        {u"\u064e\u0628", kShape, u"\ufe76\ufe8f", "a mark at the first unit"},
        {u"\u0628\u064e", kShape, u"\ufe8f\ufe76", "a mark at the last unit"},
    };
    checkCases(kCases);
    for (const ShapeCase &c : kCases) {
        EXPECT_TRUE(singlePassMatchesGeneral(c.text, c.options)) << c.why;
    }
}

// Every other option combination: the result into a destination with room to
// spare equals the one into a destination of exactly the preflighted length.
TEST(ArabicShapingSinglePass, RoomyAndExactDestinationsAgree) {
    std::mt19937 rng(23);
    for (int iteration = 0; iteration < 150; ++iteration) {
        const std::u16string text = randomArabic(rng, 1 + rng() % 48, true);
        for (uint32_t length = 0; length < 4; ++length) {
            for (uint32_t direction : {0u, kVisual}) {
                for (uint32_t letters : {0u, kShape, kUnshape, kIsolatedTashkeel}) {
                    for (uint32_t extra : {0u, (uint32_t)U_SHAPE_PRESERVE_PRESENTATION,
                                           (uint32_t)(U_SHAPE_DIGITS_ALEN2AN_INIT_AL |
                                                      U_SHAPE_DIGIT_TYPE_AN_EXTENDED)}) {
                        const uint32_t o = length | direction | letters | extra;
                        UErrorCode status = U_ZERO_ERROR;
                        int32_t required = u_shapeArabic(text.data(), (int32_t)text.size(), nullptr,
                                                         0, o, &status);
                        if (status != U_BUFFER_OVERFLOW_ERROR) continue;  // a failure
                        std::u16string exact = shapeInto(text, o, required);
                        ASSERT_EQ(shapeInto(text, o, required + 5), exact)
                            << "options 0x" << std::hex << o;
                    }
                }
            }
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

// Texts of up to 300 units are shaped in buffers on the stack, with every
// option; longer ones take the library's heap, give it all back, and report
// a refused block.
TEST(ArabicShaping, ShortTextsAllocateNothing) {
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    std::u16string word = u"\u0628\u0651\u064e\u0644\u0627 \ufefb ", text;
    while (text.size() + word.size() <= 300) text += word;
    for (uint32_t length = 0; length < 4; ++length) {
        for (uint32_t letters : {kShape, kUnshape, kIsolatedTashkeel}) {
            for (uint32_t extra : {0u, kVisual, (uint32_t)U_SHAPE_AGGREGATE_TASHKEEL,
                                   (uint32_t)U_SHAPE_DIGITS_ALEN2AN_INIT_AL}) {
                const uint32_t o = length | letters | extra;
                UErrorCode s = U_ZERO_ERROR;
                int32_t required =
                    u_shapeArabic(text.data(), (int32_t)text.size(), nullptr, 0, o, &s);
                if (s != U_BUFFER_OVERFLOW_ERROR) continue;  // options refused
                shapeInto(text, o, required);
                shapeInto(text, o, (int32_t)text.size() + 1);
            }
        }
    }
    EXPECT_EQ(0, heap.allocations);
    const std::u16string longText = text + text;
    const uint32_t aggregate = kIsolatedTashkeel | U_SHAPE_AGGREGATE_TASHKEEL;
    const std::u16string shaped = shapeInto(longText, aggregate, (int32_t)longText.size());
    EXPECT_GT(heap.allocations, 0);
    heap.refuse = true;
    EXPECT_EQ(u"U_MEMORY_ALLOCATION_ERROR", shapeInto(longText, aggregate, 1000));
    heap.refuse = false;
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks kept";
    u_cleanup();
    EXPECT_EQ(0, heap.strangers);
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
    EXPECT_NE(std::string::npos, committed.find("gShapingOffsets[2][256]"));
    EXPECT_NE(std::string::npos, committed.find("gShapingInfo[2048]"));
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
