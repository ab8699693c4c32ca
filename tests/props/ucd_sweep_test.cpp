// Every core and bidi property of every code point, compared with the UCD
// 5.1.0 files. The files are parsed here, independently of tools/gen_props,
// so that a generator bug cannot hide behind its own output.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "zyl/char_properties.h"

namespace {

// One past the last code point, U+10FFFF. The expected values are kept in vectors of this size,
// indexed directly by code point.
const int32_t kCount = 0x110000;

std::string ucdDir() {
    return std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd";
}

bool haveUcd() {
    struct stat st;
    return stat((ucdDir() + "/UnicodeData.txt").c_str(), &st) == 0;
}

// Trims blanks, tabs and the \r of CRLF line ends. Checking b is enough: if there is no first
// character to keep, there is no last one either, and otherwise e is valid and at least b.
std::string strip(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r");
    size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Calls fn (first, last, fields) for each data line of a UCD file.
void parse(const std::string &name,
           const std::function<void(int32_t, int32_t, const std::vector<std::string> &)> &fn) {
    std::ifstream in(ucdDir() + "/" + name);
    // ASSERT_TRUE returns from parse only, so after a missing file the caller goes on with its
    // default values and its sweeps may report mismatches as well.
    ASSERT_TRUE(in.good()) << name;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        if (strip(line).empty()) {
            continue;
        }
        std::vector<std::string> fields;
        size_t pos = 0, semi;
        // Splits at each ';' and adds the rest afterwards, so n semicolons give n + 1 fields and
        // empty fields keep their place. Callers rely on that when they pick fields by number.
        while ((semi = line.find(';', pos)) != std::string::npos) {
            fields.push_back(strip(line.substr(pos, semi - pos)));
            pos = semi + 1;
        }
        fields.push_back(strip(line.substr(pos)));
        // strtol stops at the first character that is not a hex digit: "0041..005A" gives 0x41
        // here and, read again after the dots, 0x5A below. A line with a single code point has
        // last equal to first.
        int32_t first = (int32_t)strtol(fields[0].c_str(), nullptr, 16);
        size_t dots = fields[0].find("..");
        int32_t last = dots == std::string::npos
                           ? first
                           : (int32_t)strtol(fields[0].c_str() + dots + 2, nullptr, 16);
        fn(first, last, fields);
    }
}

// Value names in the order of their numbers.
int32_t indexOf(const std::vector<std::string> &names, const std::string &name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return (int32_t)i;
        }
    }
    ADD_FAILURE() << "unknown value " << name;
    return -1;
}

// Builds the expected value of each code point from a file whose second field is a value name. The
// number is the name's position in names, so that list must follow the library's numbering; code
// points the file does not list keep missing, which by default is the number of the first name.
std::vector<int32_t> enumerated(const std::string &file, const std::vector<std::string> &names,
                                int32_t missing = 0) {
    std::vector<int32_t> v(kCount, missing);
    parse(file, [&](int32_t s, int32_t e, const std::vector<std::string> &f) {
        int32_t value = indexOf(names, f[1]);
        for (int32_t c = s; c <= e; ++c) {
            v[c] = value;
        }
    });
    return v;
}

// Reduces a name to lower case without '_', ' ' and '-', so "Old_Italic" and "old italic" both
// become "olditalic". Null gives an empty string, so a code without a name yields a mismatch, not
// a crash.
std::string loose(const char *s) {
    std::string out;
    for (; s != nullptr && *s; ++s) {
        if (*s != '_' && *s != ' ' && *s != '-') {
            out += (char)tolower((unsigned char)*s);
        }
    }
    return out;
}

class UcdSweep : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveUcd()) {
            GTEST_SKIP() << "no UCD 5.1.0 at " << ucdDir();
        }
    }
};

// Reports at most a few mismatches per property.
#define EXPECT_SWEEP(expected, actual, what)                                                    \
    do {                                                                                        \
        int failures = 0;                                                                       \
        for (int32_t c = 0; c < kCount && failures < 5; ++c) {                                  \
            if ((expected) != (actual)) {                                                       \
                ADD_FAILURE() << what << " of U+" << std::hex << c << ": expected " << std::dec \
                              << (expected) << ", got " << (actual);                            \
                ++failures;                                                                     \
            }                                                                                   \
        }                                                                                       \
    } while (0)

TEST_F(UcdSweep, GeneralCategoryAndNumbers) {
    // The position of a name is its number in the library. Cn must come first, because code points
    // without a line keep the 0 that gc is filled with.
    const std::vector<std::string> gcNames = {
        "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl", "Zp",
        "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf"};
    std::vector<int32_t> gc(kCount, 0);
    // UnicodeData.txt gives its large ranges as two lines, named "<..., First>" and "<..., Last>".
    // The first only stores its code point; the second fills from there to its own. A normal line
    // has first equal to s and sets one entry.
    int32_t rangeStart = -1;
    parse("UnicodeData.txt", [&](int32_t s, int32_t, const std::vector<std::string> &f) {
        if (f[1].find("First>") != std::string::npos) {
            rangeStart = s;
            return;
        }
        int32_t first = f[1].find("Last>") != std::string::npos ? rangeStart : s;
        for (int32_t c = first; c <= s; ++c) {
            gc[c] = indexOf(gcNames, f[2]);
        }
    });
    // EXPECT_SWEEP declares c itself and evaluates both arguments for a code point, then again to
    // print a mismatch, so they must be expressions in c that can be repeated.
    EXPECT_SWEEP(gc[c], u_charType(c), "general category");
    EXPECT_SWEEP(gc[c], u_getIntPropertyValue(c, UCHAR_GENERAL_CATEGORY), "gc (generic)");
    // The mask has one bit per category: Lu is 1, so its mask is 1 << 1 = 2. The highest position,
    // 29 for Pf, still fits in an int32_t.
    EXPECT_SWEEP(1 << gc[c], u_getIntPropertyValue(c, UCHAR_GENERAL_CATEGORY_MASK), "gc mask");

    std::vector<int32_t> nt =
        enumerated("extracted/DerivedNumericType.txt", {"None", "Decimal", "Digit", "Numeric"});
    EXPECT_SWEEP(nt[c], u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE), "numeric type");
    std::vector<double> nv(kCount, U_NO_NUMERIC_VALUE);
    parse("extracted/DerivedNumericValues.txt",
          [&](int32_t s, int32_t e, const std::vector<std::string> &f) {
              // The fourth field is an integer or a fraction. For "1/2" strtod stops at the slash
              // with num 1, den is read after it as 2, and nv becomes 0.5. The sweep compares
              // doubles with !=, so the library's value must equal this quotient exactly, not
              // nearly.
              double num = strtod(f[3].c_str(), nullptr), den = 1;
              size_t slash = f[3].find('/');
              if (slash != std::string::npos) {
                  den = strtod(f[3].c_str() + slash + 1, nullptr);
              }
              for (int32_t c = s; c <= e; ++c) {
                  nv[c] = num / den;
              }
          });
    EXPECT_SWEEP(nv[c], u_getNumericValue(c), "numeric value");
    // Only type 1, Decimal, has a digit value. U+00B2, superscript two, is of type Digit and so
    // must give -1 although its numeric value is 2.
    EXPECT_SWEEP(nt[c] == 1 ? (int32_t)nv[c] : -1, u_charDigitValue(c), "digit value");
}

TEST_F(UcdSweep, VectorProperties) {
    std::vector<int32_t> age(kCount, 0);
    parse("DerivedAge.txt", [&](int32_t s, int32_t e, const std::vector<std::string> &f) {
        // Packs "3.2" into 32: the first atoi stops at the dot, the second starts after it. The
        // packing is unambiguous as long as minor is a single digit.
        int major = atoi(f[1].c_str()), minor = atoi(f[1].c_str() + f[1].find('.') + 1);
        for (int32_t c = s; c <= e; ++c) {
            age[c] = major * 10 + minor;
        }
    });
    // Packs the library's version the same way. The last two parts must be 0; a nonzero one adds
    // at least 1000, which no packed age from the file reaches.
    auto ageOf = [](UChar32 c) {
        UVersionInfo v;
        u_charAge(c, v);
        return v[0] * 10 + v[1] + v[2] * 1000 + v[3] * 1000;
    };
    EXPECT_SWEEP(age[c], ageOf(c), "age");

    std::vector<int32_t> block(kCount, 0);
    // Counted up before the fill, so the first block gets 1 and 0 remains for code points outside
    // any block.
    int32_t blockCode = 0;
    parse("Blocks.txt", [&](int32_t s, int32_t e, const std::vector<std::string> &) {
        ++blockCode;  // block codes are the file order
        for (int32_t c = s; c <= e; ++c) {
            block[c] = blockCode;
        }
    });
    EXPECT_EQ(171, blockCode);
    EXPECT_SWEEP(block[c], (int32_t)ublock_getCode(c), "block");
    EXPECT_SWEEP(block[c], u_getIntPropertyValue(c, UCHAR_BLOCK), "block (generic)");

    // Scripts by name: the code's long name must be the file's script name.
    std::vector<std::string> script(kCount, "unknown");
    // Names are stored in the form loose gives, as is the default "unknown" for unlisted code
    // points, because the sweep compares them with the library's name passed through loose.
    parse("Scripts.txt", [&](int32_t s, int32_t e, const std::vector<std::string> &f) {
        for (int32_t c = s; c <= e; ++c) {
            script[c] = loose(f[1].c_str());
        }
    });
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_SWEEP(script[c], loose(uscript_getName(uscript_getScript(c, &status))), "script");
    EXPECT_SWEEP(uscript_getScript(c, &status), u_getIntPropertyValue(c, UCHAR_SCRIPT),
                 "script (generic)");
    EXPECT_EQ(U_ZERO_ERROR, status);

    // One row per property: the file, the property and the value names in the order of the
    // library's numbers. The first name stands for code points the file leaves out, such as "XX"
    // for line breaking.
    struct Enumerated {
        const char *file;
        UProperty property;
        std::vector<std::string> names;
    } const kEnumerated[] = {
        {"EastAsianWidth.txt", UCHAR_EAST_ASIAN_WIDTH, {"N", "A", "H", "F", "Na", "W"}},
        {"LineBreak.txt", UCHAR_LINE_BREAK, {"XX", "AI", "AL", "B2", "BA", "BB", "BK", "CB", "CL",
                                             "CM", "CR", "EX", "GL", "HY", "ID", "IN", "IS", "LF",
                                             "NS", "NU", "OP", "PO", "PR", "QU", "SA", "SG", "SP",
                                             "SY", "ZW", "NL", "WJ", "H2", "H3", "JL", "JT", "JV"}},
        {"auxiliary/SentenceBreakProperty.txt",
         UCHAR_SENTENCE_BREAK,
         {"Other", "ATerm", "Close", "Format", "Lower", "Numeric", "OLetter", "Sep", "Sp", "STerm",
          "Upper", "CR", "Extend", "LF", "SContinue"}},
        {"auxiliary/WordBreakProperty.txt",
         UCHAR_WORD_BREAK,
         {"Other", "ALetter", "Format", "Katakana", "MidLetter", "MidNum", "Numeric",
          "ExtendNumLet", "CR", "Extend", "LF", "MidNumLet", "Newline"}},
        {"auxiliary/GraphemeBreakProperty.txt",
         UCHAR_GRAPHEME_CLUSTER_BREAK,
         {"Other", "Control", "CR", "Extend", "L", "LF", "LV", "LVT", "T", "V", "SpacingMark",
          "Prepend"}},
        {"extracted/DerivedDecompositionType.txt",
         UCHAR_DECOMPOSITION_TYPE,
         {"None", "Canonical", "Compat", "Circle", "Final", "Font", "Fraction", "Initial",
          "Isolated", "Medial", "Narrow", "Nobreak", "Small", "Square", "Sub", "Super", "Vertical",
          "Wide"}},
        {"HangulSyllableType.txt", UCHAR_HANGUL_SYLLABLE_TYPE, {"NA", "L", "V", "T", "LV", "LVT"}},
        {"extracted/DerivedBidiClass.txt",
         UCHAR_BIDI_CLASS,
         {"L", "R", "EN", "ES", "ET", "AN", "CS", "B", "S", "WS", "ON", "LRE", "LRO", "AL", "RLE",
          "RLO", "PDF", "NSM", "BN"}},
        {"extracted/DerivedJoiningType.txt", UCHAR_JOINING_TYPE, {"U", "C", "D", "L", "R", "T"}},
        {"extracted/DerivedJoiningGroup.txt",
         UCHAR_JOINING_GROUP,
         {"No_Joining_Group",
          "Ain",
          "Alaph",
          "Alef",
          "Beh",
          "Beth",
          "Dal",
          "Dalath_Rish",
          "E",
          "Feh",
          "Final_Semkath",
          "Gaf",
          "Gamal",
          "Hah",
          "Hamza_On_Heh_Goal",
          "He",
          "Heh",
          "Heh_Goal",
          "Heth",
          "Kaf",
          "Kaph",
          "Knotted_Heh",
          "Lam",
          "Lamadh",
          "Meem",
          "Mim",
          "Noon",
          "Nun",
          "Pe",
          "Qaf",
          "Qaph",
          "Reh",
          "Reversed_Pe",
          "Sad",
          "Sadhe",
          "Seen",
          "Semkath",
          "Shin",
          "Swash_Kaf",
          "Syriac_Waw",
          "Tah",
          "Taw",
          "Teh_Marbuta",
          "Teth",
          "Waw",
          "Yeh",
          "Yeh_Barree",
          "Yeh_With_Tail",
          "Yudh",
          "Yudh_He",
          "Zain",
          "Fe",
          "Khaph",
          "Zhain",
          "Burushaski_Yeh_Barree"}},
    };
    for (const Enumerated &e : kEnumerated) {
        std::vector<int32_t> expected = enumerated(e.file, e.names);
        EXPECT_SWEEP(expected[c], u_getIntPropertyValue(c, e.property), e.file);
        // The largest value in the data must not exceed the declared maximum. It may be smaller,
        // since a property can have numbered values that no code point has.
        int32_t max = *std::max_element(expected.begin(), expected.end());
        EXPECT_LE(max, u_getIntPropertyMaxValue(e.property)) << e.file;
    }
    // The table above reached the bidi class through the generic property function; this checks
    // the dedicated function against the same file.
    std::vector<int32_t> bc =
        enumerated("extracted/DerivedBidiClass.txt",
                   {"L", "R", "EN", "ES", "ET", "AN", "CS", "B", "S", "WS", "ON", "LRE", "LRO",
                    "AL", "RLE", "RLO", "PDF", "NSM", "BN"});
    EXPECT_SWEEP(bc[c], (int32_t)u_charDirection(c), "u_charDirection");
}

TEST_F(UcdSweep, BinaryProperties) {
    struct Binary {
        const char *name;
        UProperty property;
    } const kBinary[] = {
        {"White_Space", UCHAR_WHITE_SPACE},
        {"Dash", UCHAR_DASH},
        {"Hyphen", UCHAR_HYPHEN},
        {"Quotation_Mark", UCHAR_QUOTATION_MARK},
        {"Terminal_Punctuation", UCHAR_TERMINAL_PUNCTUATION},
        {"Math", UCHAR_MATH},
        {"Hex_Digit", UCHAR_HEX_DIGIT},
        {"ASCII_Hex_Digit", UCHAR_ASCII_HEX_DIGIT},
        {"Alphabetic", UCHAR_ALPHABETIC},
        {"Ideographic", UCHAR_IDEOGRAPHIC},
        {"Diacritic", UCHAR_DIACRITIC},
        {"Extender", UCHAR_EXTENDER},
        {"Noncharacter_Code_Point", UCHAR_NONCHARACTER_CODE_POINT},
        {"Grapheme_Extend", UCHAR_GRAPHEME_EXTEND},
        {"Grapheme_Link", UCHAR_GRAPHEME_LINK},
        {"IDS_Binary_Operator", UCHAR_IDS_BINARY_OPERATOR},
        {"IDS_Trinary_Operator", UCHAR_IDS_TRINARY_OPERATOR},
        {"Radical", UCHAR_RADICAL},
        {"Unified_Ideograph", UCHAR_UNIFIED_IDEOGRAPH},
        {"Default_Ignorable_Code_Point", UCHAR_DEFAULT_IGNORABLE_CODE_POINT},
        {"Deprecated", UCHAR_DEPRECATED},
        {"Logical_Order_Exception", UCHAR_LOGICAL_ORDER_EXCEPTION},
        {"XID_Start", UCHAR_XID_START},
        {"XID_Continue", UCHAR_XID_CONTINUE},
        {"ID_Start", UCHAR_ID_START},
        {"ID_Continue", UCHAR_ID_CONTINUE},
        {"Grapheme_Base", UCHAR_GRAPHEME_BASE},
        {"STerm", UCHAR_S_TERM},
        {"Variation_Selector", UCHAR_VARIATION_SELECTOR},
        {"Pattern_Syntax", UCHAR_PATTERN_SYNTAX},
        {"Pattern_White_Space", UCHAR_PATTERN_WHITE_SPACE},
        {"Bidi_Control", UCHAR_BIDI_CONTROL},
        {"Join_Control", UCHAR_JOIN_CONTROL},
    };
    // One bit per code point for each wanted property. The sets are created at full size before
    // parsing, so the keys of the map also serve as the list of properties to pick from the files.
    std::map<std::string, std::vector<bool>> sets;
    for (const Binary &b : kBinary) {
        sets[b.name].assign(kCount, false);
    }
    for (const char *file : {"PropList.txt", "DerivedCoreProperties.txt"}) {
        parse(file, [&](int32_t s, int32_t e, const std::vector<std::string> &f) {
            // Looks up with find because operator[] would add an empty set for a property not in
            // kBinary, and the writes below would then run past its end.
            auto it = sets.find(f[1]);
            if (it != sets.end()) {
                for (int32_t c = s; c <= e; ++c) {
                    it->second[c] = true;
                }
            }
        });
    }
    for (const Binary &b : kBinary) {
        const std::vector<bool> &set = sets[b.name];
        EXPECT_SWEEP((bool)set[c], (bool)u_hasBinaryProperty(c, b.property), b.name);
    }
    const std::vector<bool> &alpha = sets["Alphabetic"], &space = sets["White_Space"];
    EXPECT_SWEEP((bool)alpha[c], (bool)u_isUAlphabetic(c), "u_isUAlphabetic");
    EXPECT_SWEEP((bool)space[c], (bool)u_isUWhiteSpace(c), "u_isUWhiteSpace");

    std::vector<bool> mirrored(kCount, false);
    parse("UnicodeData.txt", [&](int32_t s, int32_t, const std::vector<std::string> &f) {
        mirrored[s] = f[9] == "Y";  // no range of UnicodeData.txt is mirrored
    });
    EXPECT_SWEEP((bool)mirrored[c], (bool)u_isMirrored(c), "Bidi_Mirrored");
    // u_charMirror is expected to return the code point itself where there is no mirror, so the
    // table starts as the identity. BidiMirroring.txt then changes single entries: U+0028 becomes
    // 0x29, while U+0041 stays 0x41.
    std::vector<int32_t> glyph(kCount);
    for (int32_t c = 0; c < kCount; ++c) {
        glyph[c] = c;
    }
    parse("BidiMirroring.txt", [&](int32_t s, int32_t, const std::vector<std::string> &f) {
        glyph[s] = (int32_t)strtol(f[1].c_str(), nullptr, 16);
    });
    EXPECT_SWEEP(glyph[c], u_charMirror(c), "Bidi_Mirroring_Glyph");
}

}  // namespace
