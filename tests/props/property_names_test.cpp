// Property and value names: the names code relies on, every alias of the UCD
// alias files both ways, loose matching, and the "pnames" item when it is
// broken or missing.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_fixtures.h"
#include "foundation/lifecycle.h"
#include "props/property_names.h"
#include "zyl/data.h"
#include "zyl/property_names.h"

namespace {

// Splits a semicolon-separated UCD file into rows of trimmed fields, keeping the empty ones
// between separators. A file that cannot be opened gives no rows rather than an error, and
// EveryUcdAliasBothWays relies on that to skip itself.
std::vector<std::vector<std::string>> readUcd(const std::string &path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // When the line has no '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, ';')) {
            // A field of only blanks has no first character, so it becomes "" and keeps its
            // position; later fields do not shift. '\r' is trimmed at the end only, which covers
            // files with CRLF line ends.
            size_t b = f.find_first_not_of(" \t"), e = f.find_last_not_of(" \t\r");
            fields.push_back(b == std::string::npos ? "" : f.substr(b, e - b + 1));
        }
        // Blank lines and lines that are all comment produce no fields, so they drop out here.
        // Callers can therefore index row[0] and row[1] without checking.
        if (fields.size() >= 2) rows.push_back(fields);
    }
    return rows;
}

// Building a std::string from a null pointer is undefined, so a missing name is turned into
// visible text. The comparison then fails with a readable message instead of crashing the test
// run.
std::string str(const char *s) {
    return s == nullptr ? "(null)" : s;
}

// Spot checks with fixed expectations that need no UCD files. They cover names from outside the
// alias files as well, and lookups that must fail: UCHAR_INVALID_CODE for a property, -1 for a
// value, nullptr for a name.
TEST(PropertyNames, NamesCodeReliesOn) {
    struct {
        const char *name;
        int32_t property;
    } const kProperties[] = {
        {"gc", UCHAR_GENERAL_CATEGORY},
        {"General_Category", UCHAR_GENERAL_CATEGORY},
        {"general category", UCHAR_GENERAL_CATEGORY},  // loose: case and space for '_'
        {"Script", UCHAR_SCRIPT},
        {"LineBreak", UCHAR_LINE_BREAK},
        {"ccc", UCHAR_CANONICAL_COMBINING_CLASS},
        {"nv", UCHAR_NUMERIC_VALUE},
        {"age", UCHAR_AGE},
        {"na", UCHAR_NAME},
        {"na1", UCHAR_UNICODE_1_NAME},
        {"space", UCHAR_WHITE_SPACE},          // extra alias of White_Space
        {"sfc", UCHAR_SIMPLE_CASE_FOLDING},    // extra alias of scf
        {"gcm", UCHAR_GENERAL_CATEGORY_MASK},  // names of the library's own properties
        {"Case_Sensitive", UCHAR_CASE_SENSITIVE},
        {"NFKC_Inert", UCHAR_NFKC_INERT},
        {"xdigit", UCHAR_POSIX_XDIGIT},
        {"lccc", UCHAR_LEAD_CANONICAL_COMBINING_CLASS},
        {"no such property", UCHAR_INVALID_CODE},
        {"", UCHAR_INVALID_CODE},
    };
    for (const auto &t : kProperties) {
        EXPECT_EQ(t.property, u_getPropertyEnum(t.name)) << t.name;
    }
    struct {
        int32_t property;
        const char *name;
        int32_t value;
    } const kValues[] = {
        {UCHAR_GENERAL_CATEGORY, "Lu", U_UPPERCASE_LETTER},
        {UCHAR_GENERAL_CATEGORY, "Uppercase_Letter", U_UPPERCASE_LETTER},
        {UCHAR_GENERAL_CATEGORY, "L", -1},  // groups are values of the mask property only
        {UCHAR_GENERAL_CATEGORY_MASK, "L", (int32_t)U_GC_L_MASK},
        {UCHAR_GENERAL_CATEGORY_MASK, "M", (int32_t)U_GC_M_MASK},
        {UCHAR_GENERAL_CATEGORY_MASK, "N", (int32_t)U_GC_N_MASK},
        {UCHAR_GENERAL_CATEGORY_MASK, "Z", (int32_t)U_GC_Z_MASK},
        {UCHAR_GENERAL_CATEGORY_MASK, "punct", (int32_t)U_GC_P_MASK},
        {UCHAR_GENERAL_CATEGORY_MASK, "Lu", (int32_t)U_GC_LU_MASK},
        {UCHAR_SCRIPT, "Greek", USCRIPT_GREEK},
        {UCHAR_SCRIPT, "Grek", USCRIPT_GREEK},
        {UCHAR_SCRIPT, "Latin", 25},
        {UCHAR_SCRIPT, "Latn", 25},
        {UCHAR_SCRIPT, "Thai", 38},
        {UCHAR_SCRIPT, "Zinh", USCRIPT_INHERITED},  // ISO 15924 alias of Qaai
        {UCHAR_SCRIPT, "Jpan", USCRIPT_JAPANESE},   // ISO 15924 codes beyond the UCD
        {UCHAR_LINE_BREAK, "SA", U_LB_COMPLEX_CONTEXT},
        {UCHAR_BLOCK, "No_Block", UBLOCK_NO_BLOCK},
        {UCHAR_BLOCK, "Basic Latin", UBLOCK_BASIC_LATIN},
        {UCHAR_BLOCK, "ASCII", UBLOCK_BASIC_LATIN},
        {UCHAR_CANONICAL_COMBINING_CLASS, "Virama", 9},
        {UCHAR_TRAIL_CANONICAL_COMBINING_CLASS, "Virama", 9},  // shares the ccc names
        {UCHAR_CANONICAL_COMBINING_CLASS, "10", -1},           // numeric classes are not names
        {UCHAR_NFC_QUICK_CHECK, "Maybe", 2},
        {UCHAR_NFD_QUICK_CHECK, "Maybe", -1},
        {UCHAR_WHITE_SPACE, "True", 1},
        {UCHAR_POSIX_ALNUM, "F", 0},
        {UCHAR_AGE, "5.1", -1},  // string properties have no value names
        {UCHAR_INVALID_CODE, "Lu", -1},
    };
    // The property is part of the message because the same name occurs under several properties
    // with different results: "Lu" is a category number, a mask, or -1.
    for (const auto &t : kValues) {
        EXPECT_EQ(t.value, u_getPropertyValueEnum((UProperty)t.property, t.name))
            << t.property << " " << t.name;
    }
    EXPECT_EQ("gc", str(u_getPropertyName(UCHAR_GENERAL_CATEGORY, U_SHORT_PROPERTY_NAME)));
    EXPECT_EQ("General_Category",
              str(u_getPropertyName(UCHAR_GENERAL_CATEGORY, U_LONG_PROPERTY_NAME)));
    // The name choice works as an index that may go past the short (0) and long (1) names.
    // General_Category has just those two, so 2 gives nullptr; White_Space has an extra alias at 2
    // and ends at 3.
    EXPECT_EQ(nullptr, u_getPropertyName(UCHAR_GENERAL_CATEGORY, (UPropertyNameChoice)2));
    EXPECT_EQ("space", str(u_getPropertyName(UCHAR_WHITE_SPACE, (UPropertyNameChoice)2)));
    EXPECT_EQ(nullptr, u_getPropertyName(UCHAR_WHITE_SPACE, (UPropertyNameChoice)3));
    EXPECT_EQ(nullptr, u_getPropertyName(UCHAR_GENERAL_CATEGORY, (UPropertyNameChoice)-1));
    EXPECT_EQ(nullptr, u_getPropertyName((UProperty)0x5000, U_SHORT_PROPERTY_NAME));
    EXPECT_EQ("Lu", str(u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, 1, U_SHORT_PROPERTY_NAME)));
    // Values on both sides of the category range, 30 and -1, must give nullptr rather than read
    // outside the names.
    EXPECT_EQ(nullptr, u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, 30, U_SHORT_PROPERTY_NAME));
    EXPECT_EQ(nullptr, u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, -1, U_SHORT_PROPERTY_NAME));
    EXPECT_EQ(nullptr, u_getPropertyValueName(UCHAR_BLOCK, UBLOCK_BASIC_LATIN,
                                              U_SHORT_PROPERTY_NAME));  // blocks: no short names
    EXPECT_EQ("Basic_Latin",
              str(u_getPropertyValueName(UCHAR_BLOCK, UBLOCK_BASIC_LATIN, U_LONG_PROPERTY_NAME)));
    EXPECT_EQ("Unwritten_Languages",
              str(u_getPropertyValueName(UCHAR_SCRIPT, 129, U_LONG_PROPERTY_NAME)));
    EXPECT_EQ("L", str(u_getPropertyValueName(UCHAR_GENERAL_CATEGORY_MASK, (int32_t)U_GC_L_MASK,
                                              U_SHORT_PROPERTY_NAME)));
    EXPECT_EQ(nullptr, u_getPropertyValueName(UCHAR_AGE, 0, U_SHORT_PROPERTY_NAME));
    // Every script code and block code has a long name.
    for (int32_t sc = 0; sc < USCRIPT_CODE_LIMIT; ++sc) {
        const char *name = u_getPropertyValueName(UCHAR_SCRIPT, sc, U_LONG_PROPERTY_NAME);
        // Fatal, so that a null name is never passed on to the lookup below.
        ASSERT_NE(nullptr, name) << sc;
        // The round trip also shows that no two scripts have long names that match loosely: if two
        // codes shared one, the lookup could return only one of them and the other would fail
        // here.
        EXPECT_EQ(sc, u_getPropertyValueEnum(UCHAR_SCRIPT, name));
    }
    for (int32_t blk = 0; blk < UBLOCK_COUNT; ++blk) {
        const char *name = u_getPropertyValueName(UCHAR_BLOCK, blk, U_LONG_PROPERTY_NAME);
        ASSERT_NE(nullptr, name) << blk;
        EXPECT_EQ(blk, u_getPropertyValueEnum(UCHAR_BLOCK, name));
    }
}

// The comparison skips '-', '_', space and the controls and ignores case, then orders what is
// left. A string made only of skipped characters therefore equals the empty string, and a proper
// prefix sorts first.
TEST(PropertyNames, LooseComparison) {
    struct {
        const char *a, *b;
        int sign;
    } const kCases[] = {
        {"a-b", "AB", 0},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"Line_Break", "line break", 0},
        {"\tLINE-break\r\n", "LineBreak", 0},  // controls 0x09..0x0D are skipped too
        {"", "-_ ", 0},
        {"a", "b", -1},
        {"a.b", "ab", -1},  // other punctuation counts ('.' < 'b')
    };
    // Only the sign of the result is checked, so the comparison may return any negative or
    // positive number.
    auto sign = [](int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const auto &t : kCases) {
        EXPECT_EQ(t.sign, sign(uprv_compareASCIIPropertyNames(t.a, t.b))) << t.a << " / " << t.b;
    }
    // EBCDIC: "A-B" (C1 60 C2) equals "ab" (81 82); NL (15) is skipped.
    EXPECT_EQ(0, uprv_compareEBCDICPropertyNames("\xc1\x60\xc2\x15", "\x81\x82"));
    // The prefix rule in EBCDIC: "a" sorts before "ab", so the result must be negative.
    EXPECT_GT(0, uprv_compareEBCDICPropertyNames("\x81", "\x81\x82"));
}

// Every property and value of PropertyAliases.txt and PropertyValueAliases.txt
// that the library numbers resolves by each of its names, and back.
TEST(PropertyNames, EveryUcdAliasBothWays) {
    std::string ucd = std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd";
    auto props = readUcd(ucd + "/PropertyAliases.txt");
    auto values = readUcd(ucd + "/PropertyValueAliases.txt");
    if (props.empty() || values.empty()) GTEST_SKIP() << "no UCD 5.1.0 at " << ucd;
    // UCD properties the library does not number.
    const std::vector<std::string> kNotNumbered = {
        "dm",   "FC_NFKC", "JSN",   "URS",    "CE",     "OAlpha", "ODI",     "OGr_Ext", "OIDC",
        "OIDS", "OLower",  "OMath", "OUpper", "XO_NFC", "XO_NFD", "XO_NFKC", "XO_NFKD"};
    // Maps the short name in a property row's first field to its property number. The second loop
    // uses it to resolve value rows, so rows of properties left out here are passed over there.
    std::map<std::string, int32_t> number;
    int checked = 0;
    for (const auto &row : props) {
        bool skip =
            std::find(kNotNumbered.begin(), kNotNumbered.end(), row[0]) != kNotNumbered.end();
        // Looked up before the skip test because names in kNotNumbered are checked too: they must
        // not resolve at all.
        int32_t p = u_getPropertyEnum(row[0].c_str());
        if (skip) {
            EXPECT_EQ(UCHAR_INVALID_CODE, p) << row[0];
            continue;
        }
        ASSERT_NE(UCHAR_INVALID_CODE, p) << row[0];
        number[row[0]] = p;
        // Field i of a row is name choice i: 0 is the short name, 1 the long one, and further
        // fields are extra aliases. The order of names in the library must thus follow the file.
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(p, u_getPropertyEnum(row[i].c_str())) << row[i];
            EXPECT_EQ(row[i], str(u_getPropertyName((UProperty)p, (UPropertyNameChoice)i)));
        }
        ++checked;
    }
    // The exact count keeps the loop from passing after checking too few rows.
    EXPECT_EQ(71, checked);  // the UCD properties the library numbers
    int valuesChecked = 0;
    for (const auto &row : values) {
        auto it = number.find(row[0]);
        if (it == number.end() || row[0] == "age") continue;  // age has no value names
        UProperty p = (UProperty)it->second;
        bool ccc = row[0] == "ccc";
        // Rows for ccc hold the numeric class in field 1, so their names start at field 2; other
        // rows have their names from field 1.
        size_t first = ccc ? 2 : 1;
        if (row[0] == "gc") p = UCHAR_GENERAL_CATEGORY_MASK;  // groups are mask values only
        // Prefers the long name, because the short one may be "n/a", as it is for blocks. A row
        // with a single name falls back to that name instead of indexing past its end.
        int32_t v =
            u_getPropertyValueEnum(p, row[row.size() > first + 1 ? first + 1 : first].c_str());
        ASSERT_NE(-1, v) << row[0] << " " << row[first];
        if (ccc) {
            EXPECT_EQ(atoi(row[1].c_str()), v) << row[2];
        }
        for (size_t i = first; i < row.size(); ++i) {
            // Subtracting first turns the field position back into a name choice: for ccc, field 2
            // is choice 0 and field 3 is choice 1.
            const char *name = u_getPropertyValueName(p, v, (UPropertyNameChoice)(i - first));
            if (row[i] == "n/a") {
                EXPECT_EQ(nullptr, name) << row[0] << " " << v;
                continue;
            }
            EXPECT_EQ(v, u_getPropertyValueEnum(p, row[i].c_str())) << row[0] << " " << row[i];
            EXPECT_EQ(row[i], str(name)) << row[0] << " " << v;
        }
        // A mask with one bit set stands for one category, and the bit's position is the
        // category's value. For Lu the mask is 2, 2 & 1 is 0, and counting trailing zeros gives 1,
        // which is U_UPPERCASE_LETTER. Groups such as L have several bits and are left out.
        if (row[0] == "gc" && (v & (v - 1)) == 0) {  // a single category: also a gc value
            int32_t gc = __builtin_ctz((uint32_t)v);
            EXPECT_EQ(gc, u_getPropertyValueEnum(UCHAR_GENERAL_CATEGORY, row[1].c_str()));
            EXPECT_EQ(row[2], str(u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, gc,
                                                         U_LONG_PROPERTY_NAME)));
        }
        ++valuesChecked;
    }
    EXPECT_EQ(584, valuesChecked);  // their value rows in the 5.1 file
}

// A "pnames" item that is broken is not used; the next call tries again, so
// the names work once a good item can be found.
TEST(PropertyNames, BrokenItemIsRejectedAndLoadIsRetried) {
    zyltest::TempDir dir;
    // Header: offsets beyond the payload, then a map whose count runs past it.
    std::string header(20, '\0');
    // Stores a 16-bit header field low byte first, so 0x4000 becomes the bytes 00 40. The 20-byte
    // header has room for indexes 0 to 9.
    auto setHeader = [&header](int index, int16_t value) {
        header[2 * index] = (char)(value & 0xff);
        header[2 * index + 1] = (char)((value >> 8) & 0xff);
    };
    // Fields not listed stay zero, and an empty list marks the truncated case. The third tail
    // passes its length because the zero bytes would otherwise end the string early; 8 counts the
    // literal's final NUL, so the payload is 20 + 8 = 28 bytes, matching field 3.
    const struct {
        const char *why;
        std::vector<std::pair<int, int16_t>> fields;
        std::string tail;
    } kBroken[] = {
        {"offsets past the end", {{0, 0x4000}, {1, 0x4000}, {2, 0x4000}, {3, 24}, {8, 20}}, "abc"},
        {"total size beyond the item", {{0, 20}, {1, 20}, {2, 20}, {3, 0x7000}, {8, 20}}, "abc"},
        {"map count past the end",
         {{0, 20}, {1, 20}, {2, 20}, {3, 28}, {8, 24}},
         std::string("\xff\x00\x00\x00"
                     "abc",
                     8)},
        {"truncated header", {}, ""},
    };
    for (const auto &t : kBroken) {
        header.assign(20, '\0');
        for (const auto &f : t.fields) setHeader(f.first, f.second);
        // Six bytes are fewer than the 20 of a full header.
        std::string payload = t.fields.empty() ? std::string(6, '\0') : header + t.tail;
        dir.put("zyldt41l/pnames.zyl", zyltest::makeItem("pnam", payload));
        // Names loaded earlier in the process would still answer the lookups, so they are dropped
        // before each case and the broken item really has to be read.
        u_cleanup();
        u_setDataDirectory(dir.path().c_str());
        EXPECT_EQ(UCHAR_INVALID_CODE, u_getPropertyEnum("gc")) << t.why;
        EXPECT_EQ(nullptr, u_getPropertyName(UCHAR_GENERAL_CATEGORY, U_SHORT_PROPERTY_NAME));
        EXPECT_EQ(-1, u_getPropertyValueEnum(UCHAR_GENERAL_CATEGORY, "Lu"));
    }
    // The same directory without the broken item: the package's item loads.
    remove((dir.path() + "/zyldt41l/pnames.zyl").c_str());
    // No u_cleanup comes before this lookup, on purpose: it succeeds only if the failed loads
    // above were not remembered.
    EXPECT_EQ(UCHAR_GENERAL_CATEGORY, u_getPropertyEnum("gc"));
    // Drops what was loaded while the data directory pointed at the temporary one, which goes out
    // of scope when the test ends.
    u_cleanup();
}

}  // namespace
