// zylgennames: writes the names data items from the Unicode Character Database.
//
//   zylgennames pnames UCD_DIR OUT   property and value names ("pnam" 1.0)
//   zylgennames unames UCD_DIR OUT   character names ("unam" 1.0)
//
// The property and value numbers come from the library's public headers (the
// enums and the script and block lists); the names come from PropertyAliases.txt,
// PropertyValueAliases.txt, UnicodeData.txt and Jamo.txt. The output is
// deterministic, so a regenerated item can be compared byte for byte with the
// committed one.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "zyl/bidi_properties.h"
#include "zyl/block.h"
#include "zyl/char_properties.h"
#include "zyl/script.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds one of two binary data items from Unicode Character Database text files; main picks
// which. Both paths read rows with readUcd, fill a Bytes payload and pass it to writeItem, which
// puts a common header in front. For pnames, buildValueSets and buildProperties gather names and
// numbers from gValueRows, which must be loaded first, and PnamesWriter lays them out, patching
// zero placeholders once positions are known. For unames, names are cut into words, frequent words
// become tokens, and the lines are packed in groups of 32 code points. Problems that are detected
// end the program here with status 1.
[[noreturn]] void fail(const std::string &message) {
    fprintf(stderr, "zylgennames: %s\n", message.c_str());
    exit(1);
}

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// getline yields no last field when the text ends with the separator, so one is added by hand:
// "a;b;" gives "a", "b" and "". An empty string gives no fields.
std::vector<std::string> split(const std::string &s, char sep) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(s);
    while (std::getline(in, field, sep)) out.push_back(trim(field));
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

// Lines of a UCD file without comments and blank lines, split at ';'.
std::vector<std::vector<std::string>> readUcd(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        // The comment goes before the blank test, so a line holding only a comment is dropped too.
        // A kept line has some text, which means that each row has at least one field and row[0]
        // exists.
        if (hash != std::string::npos) line.erase(hash);
        if (trim(line).empty()) continue;
        rows.push_back(split(line, ';'));
    }
    return rows;
}

void put8(Bytes &b, uint32_t v) {
    b.push_back((uint8_t)v);
}
// Least significant byte first, whatever the host's byte order: 0x1234 is stored as 34 12. Higher
// bits of v are dropped, so callers must keep the value below 65536.
void put16(Bytes &b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
void put32(Bytes &b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
// Overwrites two bytes that already exist, in the order put16 uses. This is how a placeholder gets
// its value; at + 1 must lie inside b.
void set16(Bytes &b, size_t at, uint32_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}
void set32(Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

// The 32-byte data header: little-endian, ASCII family, formatVersion 1.0.0.0,
// dataVersion 5.1.0.0.
Bytes dataHeader(const char *format) {
    Bytes b;
    put16(b, 32);
    put8(b, 0xda);
    put8(b, 0x27);
    // The 20 bytes counted here begin with this field: two 16-bit values, four single bytes, the
    // format tag and two four-byte versions. With the 4 bytes before them that makes 24, and the
    // resize below pads the header to 32.
    put16(b, 20);  // info size
    put16(b, 0);
    for (uint8_t v : {0, 0, 2, 0}) put8(b, v);  // LE, ASCII, sizeof(UChar), reserved
    b.insert(b.end(), format, format + 4);
    for (uint8_t v : {1, 0, 0, 0}) put8(b, v);
    for (uint8_t v : {5, 1, 0, 0}) put8(b, v);
    b.resize(32, 0);
    return b;
}

// A path that cannot be opened leaves the stream failed, and the write then does nothing, so the
// one check after it reports that case as well.
void writeItem(const std::string &path, const char *format, const Bytes &payload) {
    Bytes item = dataHeader(format);
    item.insert(item.end(), payload.begin(), payload.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(item.data()), (std::streamsize)item.size());
    if (!out) fail("cannot write " + path);
}

// ---- pnames ------------------------------------------------------------------------

// The loose comparison of property names: '-', '_', ' ' and 0x09..0x0D are
// skipped, ASCII letters compare without case.
int looseCompare(const std::string &a, const std::string &b) {
    auto skip = [](const std::string &s, size_t i) {
        while (i < s.size() &&
               (s[i] == '-' || s[i] == '_' || s[i] == ' ' || (s[i] >= 0x09 && s[i] <= 0x0d))) {
            ++i;
        }
        return i;
    };
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c; };
    size_t i = 0, j = 0;
    // Each round first passes over ignorable characters in both strings, then compares one
    // character of each. A string that has run out counts as 0, so a prefix sorts first.
    // "Line_Break" and "linebreak" are equal, and so are "ab-" and "ab", because the trailing '-'
    // is skipped before the end test.
    for (;;) {
        i = skip(a, i);
        j = skip(b, j);
        if (i >= a.size() && j >= b.size()) return 0;
        int ca = i < a.size() ? (unsigned char)lower(a[i]) : 0;
        int cb = j < b.size() ? (unsigned char)lower(b[j]) : 0;
        if (ca != cb) return ca - cb;
        ++i;
        ++j;
    }
}

// Names of one property or value: short (may be empty: "no such name"), long,
// further aliases.
using Names = std::vector<std::string>;

struct Value {
    int32_t number;
    Names names;
};
using ValueSet = std::vector<Value>;

// Several properties may hold the same valueSet index; they then share one value map in the
// output.
struct Property {
    int32_t number;
    Names names;
    int valueSet;  // index in the value sets, or -1
};

// PropertyValueAliases.txt rows by property short name.
std::map<std::string, std::vector<std::vector<std::string>>> gValueRows;

// first skips the columns that are not names: 1 for ordinary rows, where column 0 is the property,
// and 2 for ccc rows, where column 1 is the class number. Only the exact text "n/a" becomes an
// empty name, so a value named "NA" keeps it.
Names rowNames(const std::vector<std::string> &row, size_t first) {
    Names n;
    for (size_t i = first; i < row.size(); ++i) {
        n.push_back(row[i] == "n/a" ? "" : row[i]);
    }
    return n;
}

// The names of the value of property `prop` that has `key` as one of its names.
Names valueNames(const std::string &prop, const std::string &key) {
    // Indexing creates an empty entry for an unknown property; the loop then finds nothing and the
    // call ends in fail. Column 0 is the property's own name and is not searched. The first
    // matching row wins.
    for (const auto &row : gValueRows[prop]) {
        for (size_t i = 1; i < row.size(); ++i) {
            if (looseCompare(row[i], key) == 0) return rowNames(row, 1);
        }
    }
    fail("no value " + key + " of " + prop + " in PropertyValueAliases.txt");
}

// Ties a number from the library's headers to a row of the UCD file. One name is enough, short or
// long, because valueNames tries each name column and returns the full list.
struct EnumName {
    int32_t number;
    const char *key;  // one of the value's UCD names
};

// Comparing the row count with the enum's count stops the run when a value was added to the header
// but not to the table. The set keeps the table's order, and writeValueMaps uses its compact form
// only if the numbers then read 0, 1, 2 and so on.
ValueSet fromTable(const std::string &prop, const EnumName *table, size_t n, int32_t count) {
    if ((int32_t)n != count) fail("value table of " + prop + " does not match its enum");
    ValueSet set;
    for (size_t i = 0; i < n; ++i) set.push_back({table[i].number, valueNames(prop, table[i].key)});
    return set;
}
// sizeof gives the number of rows only while table is a real array; a pointer would yield a wrong
// count.
#define FROM_TABLE(prop, table, count) fromTable(prop, table, sizeof table / sizeof table[0], count)

// Keys are looked up only within their own property, so "L" can stand here and again in kJt, kGcb
// and kHst for different values.
const EnumName kBc[] = {{U_LEFT_TO_RIGHT, "L"},
                        {U_RIGHT_TO_LEFT, "R"},
                        {U_EUROPEAN_NUMBER, "EN"},
                        {U_EUROPEAN_NUMBER_SEPARATOR, "ES"},
                        {U_EUROPEAN_NUMBER_TERMINATOR, "ET"},
                        {U_ARABIC_NUMBER, "AN"},
                        {U_COMMON_NUMBER_SEPARATOR, "CS"},
                        {U_BLOCK_SEPARATOR, "B"},
                        {U_SEGMENT_SEPARATOR, "S"},
                        {U_WHITE_SPACE_NEUTRAL, "WS"},
                        {U_OTHER_NEUTRAL, "ON"},
                        {U_LEFT_TO_RIGHT_EMBEDDING, "LRE"},
                        {U_LEFT_TO_RIGHT_OVERRIDE, "LRO"},
                        {U_RIGHT_TO_LEFT_ARABIC, "AL"},
                        {U_RIGHT_TO_LEFT_EMBEDDING, "RLE"},
                        {U_RIGHT_TO_LEFT_OVERRIDE, "RLO"},
                        {U_POP_DIRECTIONAL_FORMAT, "PDF"},
                        {U_DIR_NON_SPACING_MARK, "NSM"},
                        {U_BOUNDARY_NEUTRAL, "BN"}};
const EnumName kJt[] = {{U_JT_NON_JOINING, "U"},   {U_JT_JOIN_CAUSING, "C"},
                        {U_JT_DUAL_JOINING, "D"},  {U_JT_LEFT_JOINING, "L"},
                        {U_JT_RIGHT_JOINING, "R"}, {U_JT_TRANSPARENT, "T"}};
// Long names serve as keys here. Where the file gives n/a as the short name, the value ends up
// with an empty first name, which PnamesWriter stores as an absent one.
const EnumName kJg[] = {{U_JG_NO_JOINING_GROUP, "No_Joining_Group"},
                        {U_JG_AIN, "Ain"},
                        {U_JG_ALAPH, "Alaph"},
                        {U_JG_ALEF, "Alef"},
                        {U_JG_BEH, "Beh"},
                        {U_JG_BETH, "Beth"},
                        {U_JG_DAL, "Dal"},
                        {U_JG_DALATH_RISH, "Dalath_Rish"},
                        {U_JG_E, "E"},
                        {U_JG_FEH, "Feh"},
                        {U_JG_FINAL_SEMKATH, "Final_Semkath"},
                        {U_JG_GAF, "Gaf"},
                        {U_JG_GAMAL, "Gamal"},
                        {U_JG_HAH, "Hah"},
                        {U_JG_HAMZA_ON_HEH_GOAL, "Hamza_On_Heh_Goal"},
                        {U_JG_HE, "He"},
                        {U_JG_HEH, "Heh"},
                        {U_JG_HEH_GOAL, "Heh_Goal"},
                        {U_JG_HETH, "Heth"},
                        {U_JG_KAF, "Kaf"},
                        {U_JG_KAPH, "Kaph"},
                        {U_JG_KNOTTED_HEH, "Knotted_Heh"},
                        {U_JG_LAM, "Lam"},
                        {U_JG_LAMADH, "Lamadh"},
                        {U_JG_MEEM, "Meem"},
                        {U_JG_MIM, "Mim"},
                        {U_JG_NOON, "Noon"},
                        {U_JG_NUN, "Nun"},
                        {U_JG_PE, "Pe"},
                        {U_JG_QAF, "Qaf"},
                        {U_JG_QAPH, "Qaph"},
                        {U_JG_REH, "Reh"},
                        {U_JG_REVERSED_PE, "Reversed_Pe"},
                        {U_JG_SAD, "Sad"},
                        {U_JG_SADHE, "Sadhe"},
                        {U_JG_SEEN, "Seen"},
                        {U_JG_SEMKATH, "Semkath"},
                        {U_JG_SHIN, "Shin"},
                        {U_JG_SWASH_KAF, "Swash_Kaf"},
                        {U_JG_SYRIAC_WAW, "Syriac_Waw"},
                        {U_JG_TAH, "Tah"},
                        {U_JG_TAW, "Taw"},
                        {U_JG_TEH_MARBUTA, "Teh_Marbuta"},
                        {U_JG_TETH, "Teth"},
                        {U_JG_WAW, "Waw"},
                        {U_JG_YEH, "Yeh"},
                        {U_JG_YEH_BARREE, "Yeh_Barree"},
                        {U_JG_YEH_WITH_TAIL, "Yeh_With_Tail"},
                        {U_JG_YUDH, "Yudh"},
                        {U_JG_YUDH_HE, "Yudh_He"},
                        {U_JG_ZAIN, "Zain"},
                        {U_JG_FE, "Fe"},
                        {U_JG_KHAPH, "Khaph"},
                        {U_JG_ZHAIN, "Zhain"},
                        {U_JG_BURUSHASKI_YEH_BARREE, "Burushaski_Yeh_Barree"}};
const EnumName kEa[] = {{U_EA_NEUTRAL, "N"},   {U_EA_AMBIGUOUS, "A"}, {U_EA_HALFWIDTH, "H"},
                        {U_EA_FULLWIDTH, "F"}, {U_EA_NARROW, "Na"},   {U_EA_WIDE, "W"}};
const EnumName kDt[] = {
    {U_DT_NONE, "None"},         {U_DT_CANONICAL, "Canonical"}, {U_DT_COMPAT, "Compat"},
    {U_DT_CIRCLE, "Circle"},     {U_DT_FINAL, "Final"},         {U_DT_FONT, "Font"},
    {U_DT_FRACTION, "Fraction"}, {U_DT_INITIAL, "Initial"},     {U_DT_ISOLATED, "Isolated"},
    {U_DT_MEDIAL, "Medial"},     {U_DT_NARROW, "Narrow"},       {U_DT_NOBREAK, "Nobreak"},
    {U_DT_SMALL, "Small"},       {U_DT_SQUARE, "Square"},       {U_DT_SUB, "Sub"},
    {U_DT_SUPER, "Super"},       {U_DT_VERTICAL, "Vertical"},   {U_DT_WIDE, "Wide"}};
const EnumName kGcb[] = {{U_GCB_OTHER, "Other"},
                         {U_GCB_CONTROL, "Control"},
                         {U_GCB_CR, "CR"},
                         {U_GCB_EXTEND, "Extend"},
                         {U_GCB_L, "L"},
                         {U_GCB_LF, "LF"},
                         {U_GCB_LV, "LV"},
                         {U_GCB_LVT, "LVT"},
                         {U_GCB_T, "T"},
                         {U_GCB_V, "V"},
                         {U_GCB_SPACING_MARK, "SpacingMark"},
                         {U_GCB_PREPEND, "Prepend"}};
const EnumName kWb[] = {{U_WB_OTHER, "Other"},
                        {U_WB_ALETTER, "ALetter"},
                        {U_WB_FORMAT, "Format"},
                        {U_WB_KATAKANA, "Katakana"},
                        {U_WB_MIDLETTER, "MidLetter"},
                        {U_WB_MIDNUM, "MidNum"},
                        {U_WB_NUMERIC, "Numeric"},
                        {U_WB_EXTENDNUMLET, "ExtendNumLet"},
                        {U_WB_CR, "CR"},
                        {U_WB_EXTEND, "Extend"},
                        {U_WB_LF, "LF"},
                        {U_WB_MIDNUMLET, "MidNumLet"},
                        {U_WB_NEWLINE, "Newline"}};
const EnumName kSb[] = {
    {U_SB_OTHER, "Other"},     {U_SB_ATERM, "ATerm"}, {U_SB_CLOSE, "Close"},
    {U_SB_FORMAT, "Format"},   {U_SB_LOWER, "Lower"}, {U_SB_NUMERIC, "Numeric"},
    {U_SB_OLETTER, "OLetter"}, {U_SB_SEP, "Sep"},     {U_SB_SP, "Sp"},
    {U_SB_STERM, "STerm"},     {U_SB_UPPER, "Upper"}, {U_SB_CR, "CR"},
    {U_SB_EXTEND, "Extend"},   {U_SB_LF, "LF"},       {U_SB_SCONTINUE, "SContinue"}};
const EnumName kLb[] = {{U_LB_UNKNOWN, "XX"},
                        {U_LB_AMBIGUOUS, "AI"},
                        {U_LB_ALPHABETIC, "AL"},
                        {U_LB_BREAK_BOTH, "B2"},
                        {U_LB_BREAK_AFTER, "BA"},
                        {U_LB_BREAK_BEFORE, "BB"},
                        {U_LB_MANDATORY_BREAK, "BK"},
                        {U_LB_CONTINGENT_BREAK, "CB"},
                        {U_LB_CLOSE_PUNCTUATION, "CL"},
                        {U_LB_COMBINING_MARK, "CM"},
                        {U_LB_CARRIAGE_RETURN, "CR"},
                        {U_LB_EXCLAMATION, "EX"},
                        {U_LB_GLUE, "GL"},
                        {U_LB_HYPHEN, "HY"},
                        {U_LB_IDEOGRAPHIC, "ID"},
                        {U_LB_INSEPARABLE, "IN"},
                        {U_LB_INFIX_NUMERIC, "IS"},
                        {U_LB_LINE_FEED, "LF"},
                        {U_LB_NONSTARTER, "NS"},
                        {U_LB_NUMERIC, "NU"},
                        {U_LB_OPEN_PUNCTUATION, "OP"},
                        {U_LB_POSTFIX_NUMERIC, "PO"},
                        {U_LB_PREFIX_NUMERIC, "PR"},
                        {U_LB_QUOTATION, "QU"},
                        {U_LB_COMPLEX_CONTEXT, "SA"},
                        {U_LB_SURROGATE, "SG"},
                        {U_LB_SPACE, "SP"},
                        {U_LB_BREAK_SYMBOLS, "SY"},
                        {U_LB_ZWSPACE, "ZW"},
                        {U_LB_NEXT_LINE, "NL"},
                        {U_LB_WORD_JOINER, "WJ"},
                        {U_LB_H2, "H2"},
                        {U_LB_H3, "H3"},
                        {U_LB_JL, "JL"},
                        {U_LB_JT, "JT"},
                        {U_LB_JV, "JV"}};
const EnumName kNt[] = {
    {U_NT_NONE, "None"}, {U_NT_DECIMAL, "De"}, {U_NT_DIGIT, "Di"}, {U_NT_NUMERIC, "Nu"}};
const EnumName kHst[] = {{U_HST_NOT_APPLICABLE, "NA"}, {U_HST_LEADING_JAMO, "L"},
                         {U_HST_VOWEL_JAMO, "V"},      {U_HST_TRAILING_JAMO, "T"},
                         {U_HST_LV_SYLLABLE, "LV"},    {U_HST_LVT_SYLLABLE, "LVT"}};
// buildValueSets uses this table twice: as it stands for the General_Category values, and with
// each number passed through U_MASK for the General_Category_Mask set. A changed row affects both.
const EnumName kGc[] = {{U_UNASSIGNED, "Cn"},
                        {U_UPPERCASE_LETTER, "Lu"},
                        {U_LOWERCASE_LETTER, "Ll"},
                        {U_TITLECASE_LETTER, "Lt"},
                        {U_MODIFIER_LETTER, "Lm"},
                        {U_OTHER_LETTER, "Lo"},
                        {U_NON_SPACING_MARK, "Mn"},
                        {U_ENCLOSING_MARK, "Me"},
                        {U_COMBINING_SPACING_MARK, "Mc"},
                        {U_DECIMAL_DIGIT_NUMBER, "Nd"},
                        {U_LETTER_NUMBER, "Nl"},
                        {U_OTHER_NUMBER, "No"},
                        {U_SPACE_SEPARATOR, "Zs"},
                        {U_LINE_SEPARATOR, "Zl"},
                        {U_PARAGRAPH_SEPARATOR, "Zp"},
                        {U_CONTROL_CHAR, "Cc"},
                        {U_FORMAT_CHAR, "Cf"},
                        {U_PRIVATE_USE_CHAR, "Co"},
                        {U_SURROGATE, "Cs"},
                        {U_DASH_PUNCTUATION, "Pd"},
                        {U_START_PUNCTUATION, "Ps"},
                        {U_END_PUNCTUATION, "Pe"},
                        {U_CONNECTOR_PUNCTUATION, "Pc"},
                        {U_OTHER_PUNCTUATION, "Po"},
                        {U_MATH_SYMBOL, "Sm"},
                        {U_CURRENCY_SYMBOL, "Sc"},
                        {U_MODIFIER_SYMBOL, "Sk"},
                        {U_OTHER_SYMBOL, "So"},
                        {U_INITIAL_PUNCTUATION, "Pi"},
                        {U_FINAL_PUNCTUATION, "Pf"}};
// General_Category_Mask groups with their masks.
const EnumName kGcGroups[] = {{(int32_t)U_GC_C_MASK, "C"},   {(int32_t)U_GC_L_MASK, "L"},
                              {(int32_t)U_GC_LC_MASK, "LC"}, {(int32_t)U_GC_M_MASK, "M"},
                              {(int32_t)U_GC_N_MASK, "N"},   {(int32_t)U_GC_P_MASK, "P"},
                              {(int32_t)U_GC_S_MASK, "S"},   {(int32_t)U_GC_Z_MASK, "Z"}};

// Binary properties: number and UCD short name; the library's own properties
// (not in PropertyAliases.txt) have their one name as short and long name.
struct PropName {
    int32_t number;
    const char *key;  // UCD short name, or the library's name
    bool libraryName;
    const char *longName;  // for library names: the long name (null: same as key)
};
// The order of the rows is free, because buildProperties sorts by number. A key with libraryName
// false must match the first column of PropertyAliases.txt to the letter, since it is found by a
// plain map lookup; "alpha" would not find "Alpha".
const PropName kProperties[] = {
    {UCHAR_ALPHABETIC, "Alpha", false, nullptr},
    {UCHAR_ASCII_HEX_DIGIT, "AHex", false, nullptr},
    {UCHAR_BIDI_CONTROL, "Bidi_C", false, nullptr},
    {UCHAR_BIDI_MIRRORED, "Bidi_M", false, nullptr},
    {UCHAR_DASH, "Dash", false, nullptr},
    {UCHAR_DEFAULT_IGNORABLE_CODE_POINT, "DI", false, nullptr},
    {UCHAR_DEPRECATED, "Dep", false, nullptr},
    {UCHAR_DIACRITIC, "Dia", false, nullptr},
    {UCHAR_EXTENDER, "Ext", false, nullptr},
    {UCHAR_FULL_COMPOSITION_EXCLUSION, "Comp_Ex", false, nullptr},
    {UCHAR_GRAPHEME_BASE, "Gr_Base", false, nullptr},
    {UCHAR_GRAPHEME_EXTEND, "Gr_Ext", false, nullptr},
    {UCHAR_GRAPHEME_LINK, "Gr_Link", false, nullptr},
    {UCHAR_HEX_DIGIT, "Hex", false, nullptr},
    {UCHAR_HYPHEN, "Hyphen", false, nullptr},
    {UCHAR_ID_CONTINUE, "IDC", false, nullptr},
    {UCHAR_ID_START, "IDS", false, nullptr},
    {UCHAR_IDEOGRAPHIC, "Ideo", false, nullptr},
    {UCHAR_IDS_BINARY_OPERATOR, "IDSB", false, nullptr},
    {UCHAR_IDS_TRINARY_OPERATOR, "IDST", false, nullptr},
    {UCHAR_JOIN_CONTROL, "Join_C", false, nullptr},
    {UCHAR_LOGICAL_ORDER_EXCEPTION, "LOE", false, nullptr},
    {UCHAR_LOWERCASE, "Lower", false, nullptr},
    {UCHAR_MATH, "Math", false, nullptr},
    {UCHAR_NONCHARACTER_CODE_POINT, "NChar", false, nullptr},
    {UCHAR_QUOTATION_MARK, "QMark", false, nullptr},
    {UCHAR_RADICAL, "Radical", false, nullptr},
    {UCHAR_SOFT_DOTTED, "SD", false, nullptr},
    {UCHAR_TERMINAL_PUNCTUATION, "Term", false, nullptr},
    {UCHAR_UNIFIED_IDEOGRAPH, "UIdeo", false, nullptr},
    {UCHAR_UPPERCASE, "Upper", false, nullptr},
    {UCHAR_WHITE_SPACE, "WSpace", false, nullptr},
    {UCHAR_XID_CONTINUE, "XIDC", false, nullptr},
    {UCHAR_XID_START, "XIDS", false, nullptr},
    {UCHAR_CASE_SENSITIVE, "Case_Sensitive", true, nullptr},
    {UCHAR_S_TERM, "STerm", false, nullptr},
    {UCHAR_VARIATION_SELECTOR, "VS", false, nullptr},
    {UCHAR_NFD_INERT, "NFD_Inert", true, nullptr},
    {UCHAR_NFKD_INERT, "NFKD_Inert", true, nullptr},
    {UCHAR_NFC_INERT, "NFC_Inert", true, nullptr},
    {UCHAR_NFKC_INERT, "NFKC_Inert", true, nullptr},
    {UCHAR_SEGMENT_STARTER, "Segment_Starter", true, nullptr},
    {UCHAR_PATTERN_SYNTAX, "Pat_Syn", false, nullptr},
    {UCHAR_PATTERN_WHITE_SPACE, "Pat_WS", false, nullptr},
    {UCHAR_POSIX_ALNUM, "alnum", true, nullptr},
    {UCHAR_POSIX_BLANK, "blank", true, nullptr},
    {UCHAR_POSIX_GRAPH, "graph", true, nullptr},
    {UCHAR_POSIX_PRINT, "print", true, nullptr},
    {UCHAR_POSIX_XDIGIT, "xdigit", true, nullptr},
    {UCHAR_BIDI_CLASS, "bc", false, nullptr},
    {UCHAR_BLOCK, "blk", false, nullptr},
    {UCHAR_CANONICAL_COMBINING_CLASS, "ccc", false, nullptr},
    {UCHAR_DECOMPOSITION_TYPE, "dt", false, nullptr},
    {UCHAR_EAST_ASIAN_WIDTH, "ea", false, nullptr},
    {UCHAR_GENERAL_CATEGORY, "gc", false, nullptr},
    {UCHAR_JOINING_GROUP, "jg", false, nullptr},
    {UCHAR_JOINING_TYPE, "jt", false, nullptr},
    {UCHAR_LINE_BREAK, "lb", false, nullptr},
    {UCHAR_NUMERIC_TYPE, "nt", false, nullptr},
    {UCHAR_SCRIPT, "sc", false, nullptr},
    {UCHAR_HANGUL_SYLLABLE_TYPE, "hst", false, nullptr},
    {UCHAR_NFD_QUICK_CHECK, "NFD_QC", false, nullptr},
    {UCHAR_NFKD_QUICK_CHECK, "NFKD_QC", false, nullptr},
    {UCHAR_NFC_QUICK_CHECK, "NFC_QC", false, nullptr},
    {UCHAR_NFKC_QUICK_CHECK, "NFKC_QC", false, nullptr},
    {UCHAR_LEAD_CANONICAL_COMBINING_CLASS, "lccc", true, "Lead_Canonical_Combining_Class"},
    {UCHAR_TRAIL_CANONICAL_COMBINING_CLASS, "tccc", true, "Trail_Canonical_Combining_Class"},
    {UCHAR_GRAPHEME_CLUSTER_BREAK, "GCB", false, nullptr},
    {UCHAR_SENTENCE_BREAK, "SB", false, nullptr},
    {UCHAR_WORD_BREAK, "WB", false, nullptr},
    {UCHAR_GENERAL_CATEGORY_MASK, "gcm", true, "General_Category_Mask"},
    {UCHAR_NUMERIC_VALUE, "nv", false, nullptr},
    {UCHAR_AGE, "age", false, nullptr},
    {UCHAR_BIDI_MIRRORING_GLYPH, "bmg", false, nullptr},
    {UCHAR_CASE_FOLDING, "cf", false, nullptr},
    {UCHAR_ISO_COMMENT, "isc", false, nullptr},
    {UCHAR_LOWERCASE_MAPPING, "lc", false, nullptr},
    {UCHAR_NAME, "na", false, nullptr},
    {UCHAR_SIMPLE_CASE_FOLDING, "scf", false, nullptr},
    {UCHAR_SIMPLE_LOWERCASE_MAPPING, "slc", false, nullptr},
    {UCHAR_SIMPLE_TITLECASE_MAPPING, "stc", false, nullptr},
    {UCHAR_SIMPLE_UPPERCASE_MAPPING, "suc", false, nullptr},
    {UCHAR_TITLECASE_MAPPING, "tc", false, nullptr},
    {UCHAR_UNICODE_1_NAME, "na1", false, nullptr},
    {UCHAR_UPPERCASE_MAPPING, "uc", false, nullptr},
};

struct ScriptRow {
    int32_t code;
    const char *shortName, *longName;
};
// The header's list applies the macro it is given to its entries. This one turns an entry into an
// initializer with a trailing comma, so kScripts follows the header without a second copy of the
// list.
#define ZYL_GEN_SCRIPT_ROW(code, shortName, longName) {code, shortName, longName},
const ScriptRow kScripts[] = {ZYL_SCRIPT_LIST(ZYL_GEN_SCRIPT_ROW)};
#undef ZYL_GEN_SCRIPT_ROW

struct BlockRow {
    int32_t code;
    const char *name;
};
// Only the code and the name are wanted, so the block's first and last code points are accepted
// and dropped.
#define ZYL_GEN_BLOCK_ROW(code, name, first, last) {code, name},
const BlockRow kBlocks[] = {ZYL_BLOCK_LIST(ZYL_GEN_BLOCK_ROW)};
#undef ZYL_GEN_BLOCK_ROW

// Lays out the "pnam" payload (all offsets signed 16-bit, from the payload start).
class PnamesWriter {
public:
    // Sections go out front to back: header, property to names, name to property, property to
    // values, value maps, group pool, string pool. References to later sections are written as
    // zeros and patched when the target's offset is known. The pools and patch lists are members
    // that keep growing, so an instance serves one call only.
    Bytes write(const std::vector<Property> &props, const std::vector<ValueSet> &sets) {
        // Name groups and strings first: their positions are fixed up at the end.
        for (const Property &p : props) propGroup_.push_back(addGroup(p.names));
        // valueGroups_ runs parallel to sets and to the values inside them: valueGroups_[s][i] is
        // the name group of sets[s][i]. writeValueMaps relies on this when it reorders a set.
        for (const ValueSet &s : sets) {
            std::vector<int> groups;
            for (const Value &v : s) groups.push_back(addGroup(v.names));
            valueGroups_.push_back(groups);
        }
        // Room for the ten 16-bit header fields, which are filled in last. Offset 0 thus belongs
        // to the header, which leaves 0 free to mean "none" in the value maps and the name groups.
        Bytes b(20, 0);
        // property -> name group (non-contiguous)
        size_t propToName = b.size();
        put32(b, (uint32_t)props.size());
        for (const Property &p : props) put32(b, (uint32_t)p.number);
        for (size_t i = 0; i < props.size(); ++i) groupRef(b, propGroup_[i]);
        // name -> property
        size_t nameToProp = b.size();
        std::vector<std::pair<std::string, int32_t>> propNames;
        for (const Property &p : props) {
            for (const std::string &n : p.names) {
                // An empty name only holds a place in its group and cannot be looked up, so it
                // stays out of the name map.
                if (!n.empty()) propNames.push_back({n, p.number});
            }
        }
        nameMap(b, propNames, "properties");
        // property -> value map (non-contiguous)
        size_t propToValues = b.size();
        std::vector<const Property *> withValues;
        for (const Property &p : props) {
            // A property with valueSet -1 is absent from this map instead of being entered with a
            // zero reference.
            if (p.valueSet >= 0) withValues.push_back(&p);
        }
        put32(b, (uint32_t)withValues.size());
        for (const Property *p : withValues) put32(b, (uint32_t)p->number);
        std::vector<size_t> valueMapRefs;
        for (size_t i = 0; i < withValues.size(); ++i) {
            valueMapRefs.push_back(b.size());
            put16(b, 0);
        }
        size_t valueMaps = b.size();
        writeValueMaps(b, sets);
        for (size_t i = 0; i < withValues.size(); ++i) {
            // A value map takes 6 bytes, so set 2 sits 12 bytes after valueMaps. Properties that
            // share a set, as the binary ones do, get the same offset.
            set16(b, valueMapRefs[i], (uint32_t)(valueMaps + 6 * withValues[i]->valueSet));
        }
        size_t groupPool = b.size();
        size_t stringPool = writePools(b, groupPool);
        // Must come after writePools: b.size() is the total size of the payload only then, and the
        // pool offset comes from that call.
        const uint32_t header[10] = {(uint32_t)propToName,   (uint32_t)nameToProp,
                                     (uint32_t)propToValues, (uint32_t)b.size(),
                                     (uint32_t)valueMaps,    (uint32_t)sets.size(),
                                     (uint32_t)groupPool,    (uint32_t)groupEntries_,
                                     (uint32_t)stringPool,   (uint32_t)strings_.size()};
        for (int i = 0; i < 10; ++i) set16(b, 2 * i, header[i]);
        return b;
    }

private:
    // The value maps (6 bytes each: contiguous enum map, non-contiguous enum map, name
    // map), then each set's enum map and name map.
    void writeValueMaps(Bytes &b, const std::vector<ValueSet> &sets) {
        // The map slots are reserved together up front, because write() finds them by steps of 6
        // bytes. The enum and name maps they point to follow set by set.
        size_t valueMaps = b.size();
        b.resize(b.size() + 6 * sets.size(), 0);
        for (size_t s = 0; s < sets.size(); ++s) {
            const ValueSet &set = sets[s];
            bool contiguous = true;
            // True when the numbers equal their positions. A set with 0, 1, 2 passes; one with 0,
            // 1, 7 fails at index 2, because 7 is not 2.
            for (size_t i = 0; i < set.size(); ++i) contiguous &= set[i].number == (int32_t)i;
            size_t enumMap = b.size();
            if (contiguous) {
                // Start and limit, 0 and 3 for the values 0, 1, 2. The group references follow in
                // number order, so the numbers themselves need not be stored.
                put32(b, 0);
                put32(b, (uint32_t)set.size());
            } else {
                // Positions are sorted instead of the set itself, because valueGroups_[s] is
                // indexed by the original positions. The numbers and the group references then go
                // out in one common order.
                std::vector<size_t> order(set.size());
                for (size_t i = 0; i < order.size(); ++i) order[i] = i;
                std::sort(order.begin(), order.end(),
                          [&](size_t x, size_t y) { return set[x].number < set[y].number; });
                put32(b, (uint32_t)set.size());
                for (size_t i : order) put32(b, (uint32_t)set[i].number);
                for (size_t i : order) groupRef(b, valueGroups_[s][i]);
            }
            if (contiguous) {
                for (size_t i = 0; i < set.size(); ++i) groupRef(b, valueGroups_[s][i]);
            }
            size_t names = b.size();
            std::vector<std::pair<std::string, int32_t>> valueNames;
            for (const Value &v : set) {
                for (const std::string &n : v.names) {
                    if (!n.empty()) valueNames.push_back({n, v.number});
                }
            }
            nameMap(b, valueNames, "values");
            size_t at = valueMaps + 6 * s;
            // One of the two enum map offsets is set and the other is 0, which tells which form
            // the set uses.
            set16(b, at, contiguous ? (uint32_t)enumMap : 0);
            set16(b, at + 2, contiguous ? 0 : (uint32_t)enumMap);
            set16(b, at + 4, (uint32_t)names);
        }
    }

    // The name group pool (at groupPool, the end of b) and the string pool, then the
    // references to both fixed up; returns the string pool's offset.
    size_t writePools(Bytes &b, size_t groupPool) {
        std::vector<size_t> stringRefs;  // positions holding a string index + 1 (negative: last)
        // First pass: one 16-bit slot for each entry of each group. The string offsets are not
        // known yet, so the slot positions are collected, and the second pass below fills them by
        // walking the groups in the same order.
        for (const std::vector<int> &g : groups_) {
            for (size_t i = 0; i < g.size(); ++i) {
                stringRefs.push_back(b.size());
                put16(b, 0);
            }
        }
        size_t stringPool = b.size();
        std::vector<size_t> stringAt;
        for (const std::string &s : strings_) {
            stringAt.push_back(b.size());
            b.insert(b.end(), s.begin(), s.end());
            b.push_back(0);
        }
        while (b.size() % 4 != 0) b.push_back(0);
        // Offsets are stored as signed 16-bit values, and the last one of a group is negated, so
        // they must stay below 32768. The check stands ahead of the patching, before an offset
        // could be cut short.
        if (b.size() >= 0x8000) fail("pnames payload exceeds 32 KB");
        size_t k = 0;
        for (const std::vector<int> &g : groups_) {
            for (size_t i = 0; i < g.size(); ++i) {
                // An absent name gives 0, a present one the offset of its string from the payload
                // start. The last entry is negated to end the group: strings at 1200 and 1203 give
                // 1200 and -1203. This needs a string in the last place, which addGroup ensures; a
                // negated 0 would still be 0 and mark no end.
                int16_t v = g[i] < 0 ? 0 : (int16_t)stringAt[(size_t)g[i]];
                if (i + 1 == g.size()) v = (int16_t)-v;
                set16(b, stringRefs[k++], (uint16_t)v);
            }
        }
        for (const auto &ref : groupRefs_) {
            // groupStart_ counts entries, not bytes, hence the factor 2. After groups of 2 and 3
            // names, the third group starts at entry 5, which is 10 bytes into the pool.
            set16(b, ref.first, (uint32_t)(groupPool + 2 * groupStart_[(size_t)ref.second]));
        }
        for (const auto &ref : nameRefs_) set16(b, ref.first, (uint32_t)stringAt[ref.second]);
        return stringPool;
    }

    // Equal spellings are stored once and share an index, so a name such as "Yes" costs its bytes
    // a single time however many sets use it. The comparison is exact; spellings that differ in
    // case or underscores stay apart.
    int addString(const std::string &s) {
        auto it = stringIndex_.find(s);
        if (it != stringIndex_.end()) return it->second;
        int index = (int)strings_.size();
        strings_.push_back(s);
        stringIndex_[s] = index;
        return index;
    }
    // Empty names become -1 to hold their column, but trailing ones are dropped: {"", "No_Block"}
    // keeps two entries, {"X", ""} shrinks to one. A group left without a string is refused. The
    // result is the index that groupRef expects.
    int addGroup(const Names &names) {
        std::vector<int> g;
        for (const std::string &n : names) g.push_back(n.empty() ? -1 : addString(n));
        while (g.size() > 1 && g.back() < 0) g.pop_back();
        if (g.empty() || g.back() < 0) fail("a property or value without any name");
        groupStart_.push_back(groupEntries_);
        groupEntries_ += g.size();
        groups_.push_back(g);
        return (int)groups_.size() - 1;
    }
    // Leaves a zero and remembers where it stands; writePools replaces it with the group's offset.
    void groupRef(Bytes &b, int group) {
        groupRefs_.push_back({b.size(), group});
        put16(b, 0);
    }
    // Writes the count, the numbers in the loose order of their names, and the string references
    // in that same order. The names come by value because the list is sorted here.
    void nameMap(Bytes &b, std::vector<std::pair<std::string, int32_t>> names, const char *what) {
        // A stable sort keeps the caller's order among names that are loosely equal. The spelling
        // listed first is therefore the one kept below, and the output does not depend on the
        // library's sorting method.
        std::stable_sort(names.begin(), names.end(), [](const auto &x, const auto &y) {
            return looseCompare(x.first, y.first) < 0;
        });
        std::vector<std::pair<std::string, int32_t>> unique;
        for (const auto &n : names) {
            if (!unique.empty() && looseCompare(unique.back().first, n.first) == 0) {
                // A repeat with the same number is harmless, as with a library property whose
                // short and long names agree. With two numbers the name could not be resolved, so
                // the run stops.
                if (unique.back().second != n.second) {
                    fail(std::string("the name ") + n.first + " stands for two " + what);
                }
                continue;
            }
            unique.push_back(n);
        }
        put32(b, (uint32_t)unique.size());
        for (const auto &n : unique) put32(b, (uint32_t)n.second);
        for (const auto &n : unique) {
            nameRefs_.push_back({b.size(), (size_t)addString(n.first)});
            put16(b, 0);
        }
    }

    std::vector<std::string> strings_;
    std::map<std::string, int> stringIndex_;
    // The entries are indexes into strings_, or -1 for an absent name.
    std::vector<std::vector<int>> groups_;
    std::vector<size_t> groupStart_;
    size_t groupEntries_ = 0;
    std::vector<int> propGroup_;
    std::vector<std::vector<int>> valueGroups_;
    // Patch lists: the position of a 16-bit placeholder, then the group (here) or the string (next
    // line) whose offset belongs there.
    std::vector<std::pair<size_t, int>> groupRefs_;
    std::vector<std::pair<size_t, size_t>> nameRefs_;
};

// The value sets of the properties and which property has which.
struct ValueSets {
    std::vector<ValueSet> sets;
    int binarySet = -1;            // shared by every binary property
    std::map<int32_t, int> setOf;  // enumerated property -> its value set
    // The index returned is what Property::valueSet holds and what PnamesWriter multiplies by 6,
    // so sets must only be appended, not moved or removed.
    int add(ValueSet s) {
        sets.push_back(std::move(s));
        return (int)sets.size() - 1;
    }
};

// The order of the add calls fixes the set numbers and with them the layout of the output: binary
// 0, ccc 1, the quick-check sets 2 and 3, and the rest from 4 on in the order of the list below. A
// set that serves several properties is added once and its index reused.
ValueSets buildValueSets() {
    ValueSets v;
    // Binary properties share one value set: 0 = N/No/F/False, 1 = Y/Yes/T/True.
    v.binarySet = v.add({{0, valueNames("AHex", "N")}, {1, valueNames("AHex", "Y")}});
    // Canonical_Combining_Class: the named classes (other classes are numbers).
    ValueSet ccc;
    // There is no enum to match against; each row brings its own number in column 1. The numbers
    // have gaps, so the writer stores this set with explicit numbers.
    for (const auto &row : gValueRows["ccc"])
        ccc.push_back({atoi(row[1].c_str()), rowNames(row, 2)});
    std::sort(ccc.begin(), ccc.end(),
              [](const Value &a, const Value &b) { return a.number < b.number; });
    int cccSet = v.add(ccc);
    ValueSet blk = {{UBLOCK_NO_BLOCK, {"", "No_Block"}}};
    // Loose matching bridges spelling differences between the header and the file: "Basic Latin"
    // also finds "Basic_Latin".
    for (const BlockRow &r : kBlocks) blk.push_back({r.code, valueNames("blk", r.name)});
    if ((int32_t)blk.size() != UBLOCK_COUNT) fail("block list does not match UBLOCK_COUNT");
    ValueSet sc;
    for (const ScriptRow &r : kScripts) {
        // These two names stay in place for a script that has no row in the file. A matching row
        // replaces both and brings its further aliases along.
        Names names = {r.shortName, r.longName};
        for (const auto &row : gValueRows["sc"]) {
            if (row[1] == r.shortName) names = rowNames(row, 1);
        }
        if (r.code == USCRIPT_INHERITED) names.push_back("Zinh");  // ISO 15924's code for Qaai
        sc.push_back({r.code, names});
    }
    if ((int32_t)sc.size() != USCRIPT_CODE_LIMIT) fail("script list does not match its enum");
    ValueSet gcm;
    for (const EnumName &e : kGc)
        gcm.push_back({(int32_t)U_MASK(e.number), valueNames("gc", e.key)});
    for (const EnumName &e : kGcGroups) gcm.push_back({e.number, valueNames("gc", e.key)});
    // Quick-check values: 0 No, 1 Yes, 2 Maybe.
    ValueSet qcNo = {{0, valueNames("NFD_QC", "N")}, {1, valueNames("NFD_QC", "Y")}};
    // Maybe occurs only for the composed forms, so NFC_QC and NFKC_QC use this set while NFD_QC
    // and NFKD_QC share the two-valued one.
    ValueSet qcMaybe = {{0, valueNames("NFC_QC", "N")},
                        {1, valueNames("NFC_QC", "Y")},
                        {2, valueNames("NFC_QC", "M")}};
    int qcNoSet = v.add(qcNo), qcMaybeSet = v.add(qcMaybe);

    // A braced list is evaluated from left to right, so the set numbers come out in the order
    // written here. Moving a line changes the bytes of the output, even though the map itself is
    // ordered by property number.
    v.setOf = {
        {UCHAR_BIDI_CLASS, v.add(FROM_TABLE("bc", kBc, U_CHAR_DIRECTION_COUNT))},
        {UCHAR_BLOCK, v.add(blk)},
        {UCHAR_CANONICAL_COMBINING_CLASS, cccSet},
        {UCHAR_DECOMPOSITION_TYPE, v.add(FROM_TABLE("dt", kDt, U_DT_COUNT))},
        {UCHAR_EAST_ASIAN_WIDTH, v.add(FROM_TABLE("ea", kEa, U_EA_COUNT))},
        {UCHAR_GENERAL_CATEGORY, v.add(FROM_TABLE("gc", kGc, U_CHAR_CATEGORY_COUNT))},
        {UCHAR_JOINING_GROUP, v.add(FROM_TABLE("jg", kJg, U_JG_COUNT))},
        {UCHAR_JOINING_TYPE, v.add(FROM_TABLE("jt", kJt, U_JT_COUNT))},
        {UCHAR_LINE_BREAK, v.add(FROM_TABLE("lb", kLb, U_LB_COUNT))},
        {UCHAR_NUMERIC_TYPE, v.add(FROM_TABLE("nt", kNt, U_NT_COUNT))},
        {UCHAR_SCRIPT, v.add(sc)},
        {UCHAR_HANGUL_SYLLABLE_TYPE, v.add(FROM_TABLE("hst", kHst, U_HST_COUNT))},
        {UCHAR_NFD_QUICK_CHECK, qcNoSet},
        {UCHAR_NFKD_QUICK_CHECK, qcNoSet},
        {UCHAR_NFC_QUICK_CHECK, qcMaybeSet},
        {UCHAR_NFKC_QUICK_CHECK, qcMaybeSet},
        {UCHAR_LEAD_CANONICAL_COMBINING_CLASS, cccSet},
        {UCHAR_TRAIL_CANONICAL_COMBINING_CLASS, cccSet},
        {UCHAR_GRAPHEME_CLUSTER_BREAK, v.add(FROM_TABLE("GCB", kGcb, U_GCB_COUNT))},
        {UCHAR_SENTENCE_BREAK, v.add(FROM_TABLE("SB", kSb, U_SB_COUNT))},
        {UCHAR_WORD_BREAK, v.add(FROM_TABLE("WB", kWb, U_WB_COUNT))},
        {UCHAR_GENERAL_CATEGORY_MASK, v.add(gcm)},
    };
    return v;
}

// Every property with its names and value set, by number.
std::vector<Property> buildProperties(const std::map<std::string, Names> &propRows,
                                      const ValueSets &v) {
    std::vector<Property> props;
    for (const PropName &p : kProperties) {
        Names names;
        if (p.libraryName) {
            names = {p.key, p.longName != nullptr ? p.longName : p.key};
        } else {
            auto it = propRows.find(p.key);
            if (it == propRows.end()) fail(std::string("no property ") + p.key);
            names = it->second;
        }
        int set = -1;
        // Numbers below UCHAR_BINARY_LIMIT are binary properties and share one set. A property
        // found in neither place, such as the age or the numeric value, keeps -1 and gets no value
        // map.
        if (p.number < UCHAR_BINARY_LIMIT) {
            set = v.binarySet;
        } else if (v.setOf.count(p.number) != 0) {
            set = v.setOf.at(p.number);
        }
        props.push_back({p.number, names, set});
    }
    // PnamesWriter writes the properties in the order given and does not sort them, so this is
    // what puts its maps in number order.
    std::sort(props.begin(), props.end(),
              [](const Property &a, const Property &b) { return a.number < b.number; });
    return props;
}

void writePnames(const std::string &ucd, const std::string &out) {
    std::map<std::string, Names> propRows;  // by short name
    for (const auto &row : readUcd(ucd + "/PropertyAliases.txt")) propRows[row[0]] = row;
    for (const auto &row : readUcd(ucd + "/PropertyValueAliases.txt"))
        gValueRows[row[0]].push_back(row);
    // Reads gValueRows, so the value aliases must be loaded by now.
    ValueSets valueSets = buildValueSets();
    std::vector<Property> props = buildProperties(propRows, valueSets);
    PnamesWriter writer;
    writeItem(out, "pnam", writer.write(props, valueSets.sets));
}

// ---- unames ------------------------------------------------------------------------

struct AlgRange {
    uint32_t start, end;
    // algorithmicRecords writes factor counts only for type 1. In the one range of that type,
    // variant equals the number of factor lists, 3.
    int type, variant;
    std::string prefix;
    std::vector<std::vector<std::string>> factors;
};

std::vector<AlgRange> algorithmicRanges(const std::string &ucd) {
    std::vector<AlgRange> ranges;
    // Both ends of a range belong to it. readNameFields leaves out code points inside the ranges,
    // so moving a bound also changes which names are stored as lines.
    ranges.push_back({0x3400, 0x4db5, 0, 4, "CJK UNIFIED IDEOGRAPH-", {}});
    ranges.push_back({0x4e00, 0x9fc3, 0, 4, "CJK UNIFIED IDEOGRAPH-", {}});
    // Hangul syllables: leading consonant, vowel, trailing consonant (the
    // first trailing string is empty: no trailing consonant).
    std::vector<std::string> lead, vowel, trail = {""};
    for (const auto &row : readUcd(ucd + "/Jamo.txt")) {
        uint32_t c = (uint32_t)strtoul(row[0].c_str(), nullptr, 16);
        // An empty name is valid here, as for U+110B, and must still take its place in the list,
        // since the position in the list is what counts.
        std::string name = row.size() > 1 ? row[1] : "";
        if (c >= 0x1100 && c <= 0x1112) lead.push_back(name);
        if (c >= 0x1161 && c <= 0x1175) vowel.push_back(name);
        if (c >= 0x11a8 && c <= 0x11c2) trail.push_back(name);
    }
    // The bounds above allow 19 leading consonants, 21 vowels and 27 trailing consonants, 28 with
    // the empty string. 19 * 21 * 28 = 11172 is exactly the size of the range 0xac00 to 0xd7a3, so
    // one missing entry would shift the names after it.
    if (lead.size() != 19 || vowel.size() != 21 || trail.size() != 28)
        fail("Jamo.txt is incomplete");
    ranges.push_back({0xac00, 0xd7a3, 1, 3, "HANGUL SYLLABLE ", {lead, vowel, trail}});
    ranges.push_back({0x20000, 0x2a6d6, 0, 5, "CJK UNIFIED IDEOGRAPH-", {}});
    return ranges;
}

// Splits a field into words, each with the space or hyphen after it.
std::vector<std::string> words(const std::string &field) {
    // Joining the pieces gives the field back unchanged: "LATIN SMALL LETTER A" becomes "LATIN ",
    // "SMALL ", "LETTER " and "A". A token can so cover its separator as well. chooseTokens and
    // encodeLine both cut with this function and must keep doing so, or the chosen words would not
    // be found again.
    std::vector<std::string> out;
    std::string w;
    for (char c : field) {
        w += c;
        if (c == ' ' || c == '-') {
            out.push_back(w);
            w.clear();
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

// The three fields of every stored line (name, Unicode 1.0 name, ISO comment), by code
// point; the algorithmic ranges are left out.
std::map<uint32_t, std::vector<std::string>> readNameFields(const std::string &ucd,
                                                            const std::vector<AlgRange> &ranges) {
    auto inRange = [&ranges](uint32_t c) {
        for (const AlgRange &r : ranges) {
            if (c >= r.start && c <= r.end) return true;
        }
        return false;
    };
    std::map<uint32_t, std::vector<std::string>> fields;
    for (const auto &row : readUcd(ucd + "/UnicodeData.txt")) {
        uint32_t c = (uint32_t)strtoul(row[0].c_str(), nullptr, 16);
        if (inRange(c)) continue;
        std::string name = row[1];
        // The label is cleared but the row goes on, because a control character can still have a
        // Unicode 1.0 name to store.
        if (!name.empty() && name[0] == '<') name.clear();  // <control>, <..., First> ...
        std::string name1 = row.size() > 10 ? row[10] : "";
        std::string comment = row.size() > 11 ? row[11] : "";
        if (name.empty() && name1.empty() && comment.empty()) continue;
        fields[c] = {name, name1, comment};
    }
    return fields;
}

// The tokens: the words that save the most, coded by the byte values that no name uses
// (the lowest free bytes lead two-byte tokens, the rest are one-byte tokens).
struct Tokens {
    std::map<std::string, std::vector<uint8_t>> code;  // word -> its token bytes
    uint32_t count = 0;                                // entries of the token table
    // 0xffff marks an index without a token and 0xfffe a byte that leads a two-byte token; other
    // entries are offsets.
    std::vector<uint16_t> table;                       // token -> offset in strings
    Bytes strings;                                     // the token strings, NUL-terminated
};

// Collects the bytes in use and the word counts, ranks the words by the bytes they save, then
// gives the best ones one-byte codes and the next ones two-byte codes. The result depends on the
// fields alone, so the same input gives the same table.
Tokens chooseTokens(const std::map<uint32_t, std::vector<std::string>> &fields) {
    // Literal bytes; the others become tokens.
    std::set<uint8_t> literal = {0, ';'};
    std::map<std::string, long> frequency;
    for (const auto &f : fields) {
        for (const std::string &s : f.second) {
            for (char ch : s) {
                if ((uint8_t)ch >= 0x80 || ch == ';')
                    fail("a name with a non-ASCII character or ';'");
                literal.insert((uint8_t)ch);
            }
            for (const std::string &w : words(s)) {
                // A word of one character is already as short as the shortest token.
                if (w.size() >= 2) ++frequency[w];
            }
        }
    }
    std::vector<uint8_t> freeBytes;
    for (int b = 1; b < 256; ++b) {
        if (literal.count((uint8_t)b) == 0) freeBytes.push_back((uint8_t)b);
    }
    const size_t kLeads = 24;
    // At least 32 bytes must remain for one-byte tokens. They lie above the leads, so the last
    // lead is at most 223 and the table has at most 224 * 256 = 57344 entries, which fits the
    // 16-bit count in the payload.
    if (freeBytes.size() < kLeads + 32) fail("too few free byte values for tokens");
    std::vector<uint8_t> leads(freeBytes.begin(), freeBytes.begin() + kLeads);
    std::vector<uint8_t> singles(freeBytes.begin() + kLeads, freeBytes.end());
    std::vector<std::pair<std::string, long>> candidates;
    for (const auto &f : frequency) {
        // The word itself must be stored once among the token strings, so a word that occurs once
        // would save nothing.
        if (f.second >= 2) candidates.push_back(f);
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto &a, const auto &b) {
        // The bytes saved by a one-byte code: a 7-byte word seen 100 times scores 600. Equal
        // scores fall back to the spelling, which keeps the order fixed.
        long sa = a.second * ((long)a.first.size() - 1), sb = b.second * ((long)b.first.size() - 1);
        return sa != sb ? sa > sb : a.first < b.first;
    });
    Tokens t;
    std::vector<std::pair<uint32_t, std::string>> tokens;  // table index -> string
    size_t next = 0;
    for (uint8_t b : singles) {
        if (next >= candidates.size()) break;
        t.code[candidates[next].first] = {b};
        tokens.push_back({b, candidates[next].first});
        ++next;
    }
    for (uint8_t lead : leads) {
        // next runs on across the leads. It also advances after a lead's last code, before the
        // condition ends the loop, so the next lead starts with a word not yet handled.
        for (int second = 0; second < 256 && next < candidates.size(); ++next) {
            const auto &c = candidates[next];
            // A two-byte code saves count * (length - 2) bytes. A 3-byte word seen twice saves 2
            // and is passed over; seen three times it saves 3 and gets a code.
            if (c.first.size() < 3 || c.second * ((long)c.first.size() - 2) <= 2) continue;
            if (second == ';') ++second;  // field skipping looks for the byte ';'
            if (second >= 256) break;
            t.code[c.first] = {lead, (uint8_t)second};
            // Lead 0x05 with second byte 0x10 gives index 0x0510. One-byte tokens use the byte
            // itself as index, below 256, so the two kinds cannot collide.
            tokens.push_back({(uint32_t)lead << 8 | (uint32_t)second, c.first});
            ++second;
        }
    }
    // freeBytes is ascending, so the last lead is the largest, and the table reaches to the end of
    // its 256 codes. A last lead of 0x1a gives 0x1b00 = 6912 entries.
    t.count = ((uint32_t)leads.back() + 1) << 8;
    t.table.assign(t.count, 0xffff);
    for (uint8_t lead : leads) t.table[lead] = 0xfffe;
    std::sort(tokens.begin(), tokens.end());
    for (const auto &tok : tokens) {
        t.table[tok.first] = (uint16_t)t.strings.size();
        t.strings.insert(t.strings.end(), tok.second.begin(), tok.second.end());
        t.strings.push_back(0);
    }
    // Offsets share their 16 bits with the markers 0xfffe and 0xffff and must stay below both.
    // Checking after the narrowing above is early enough, because the table has not been used yet.
    if (t.strings.size() >= 0xfffe) fail("token strings exceed 64 KB");
    return t;
}

// One stored line: its non-empty fields (trailing empty ones dropped) joined by ';',
// each word replaced by its token where it has one.
Bytes encodeLine(const Tokens &tokens, const std::vector<std::string> &f) {
    // Without tokens, {"", "NULL", ""} becomes ";NULL": an empty field in front keeps its ';' so
    // that the next one can be told apart, while trailing empty fields leave no trace.
    size_t n = f.size();
    while (n > 0 && f[n - 1].empty()) --n;
    Bytes line;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) line.push_back(';');
        for (const std::string &w : words(f[i])) {
            auto it = tokens.code.find(w);
            // Tokens and plain text can be mixed in a line, because the first byte of a token is a
            // value that no name uses.
            if (it != tokens.code.end()) {
                line.insert(line.end(), it->second.begin(), it->second.end());
            } else {
                line.insert(line.end(), w.begin(), w.end());
            }
        }
    }
    // 75 is the longest length encodeGroups can express: 12 plus the 63 that fit in six bits.
    if (line.size() > 75) fail("an encoded name line is longer than 75 bytes");
    return line;
}

// The lines in groups of 32 code points: the group table (count, then per group its
// high bits and the offset of its strings) and the group strings (per group the line
// lengths in nibbles, then the lines).
void encodeGroups(const Tokens &tokens, const std::map<uint32_t, std::vector<std::string>> &fields,
                  Bytes &groupTable, Bytes &groupStrings) {
    std::map<uint32_t, std::vector<Bytes>> groups;
    for (const auto &f : fields) {
        // The upper bits choose the group and the low five the place in it: U+0041 goes to group
        // 2, place 1. resize matters only when the group is new; places without a name stay empty
        // lines of length 0.
        std::vector<Bytes> &g = groups[f.first >> 5];
        g.resize(32);
        g[f.first & 31] = encodeLine(tokens, f.second);
    }
    put16(groupTable, (uint32_t)groups.size());
    for (const auto &g : groups) {
        uint32_t offset = (uint32_t)groupStrings.size();
        // The group number fits in 16 bits, since 0x10ffff >> 5 is 0x87ff. The offset may not, so
        // it is split: 0x12345 is written as 1 and 0x2345.
        put16(groupTable, g.first);
        put16(groupTable, offset >> 16);
        put16(groupTable, offset & 0xffff);
        std::vector<uint8_t> nibbles;
        for (const Bytes &line : g.second) {
            size_t len = line.size();
            // Lengths below 12 take one nibble. Longer ones are reduced by 12 and take two, the
            // first from 12 to 15 to show that another follows: 20 leaves 8 and is written 12, 8;
            // 40 leaves 28 and is written 13, 12.
            if (len < 12) {
                nibbles.push_back((uint8_t)len);
            } else {
                len -= 12;
                nibbles.push_back((uint8_t)(12 | (len >> 4)));
                nibbles.push_back((uint8_t)(len & 15));
            }
        }
        // The filler makes the lines begin on a whole byte. It cannot be mistaken for a length,
        // because a group has exactly 32 of them.
        if (nibbles.size() % 2 != 0) nibbles.push_back(0);
        for (size_t i = 0; i < nibbles.size(); i += 2) {
            groupStrings.push_back((uint8_t)(nibbles[i] << 4 | nibbles[i + 1]));
        }
        for (const Bytes &line : g.second)
            groupStrings.insert(groupStrings.end(), line.begin(), line.end());
    }
}

// The algorithmic ranges: their count, then one record each (range, type, variant,
// size, factors, prefix and factor strings, padded to 4 bytes).
Bytes algorithmicRecords(const std::vector<AlgRange> &ranges) {
    Bytes alg;
    put32(alg, (uint32_t)ranges.size());
    for (const AlgRange &r : ranges) {
        Bytes rec;
        put32(rec, r.start);
        put32(rec, r.end);
        put8(rec, (uint32_t)r.type);
        put8(rec, (uint32_t)r.variant);
        put16(rec, 0);  // size, set below
        if (r.type == 1) {
            for (const auto &f : r.factors) put16(rec, (uint32_t)f.size());
        }
        rec.insert(rec.end(), r.prefix.begin(), r.prefix.end());
        rec.push_back(0);
        // An empty factor is written as a lone NUL, so the missing trailing consonant still
        // occupies its position.
        for (const auto &f : r.factors) {
            for (const std::string &s : f) {
                rec.insert(rec.end(), s.begin(), s.end());
                rec.push_back(0);
            }
        }
        while (rec.size() % 4 != 0) rec.push_back(0);
        // The size field sits behind two 4-byte ends, the type and the variant, hence 10. The size
        // includes the padding and so leads to the next record: a CJK range needs 12 + 22 + 1 = 35
        // bytes and is padded to 36.
        set16(rec, 10, (uint32_t)rec.size());
        alg.insert(alg.end(), rec.begin(), rec.end());
    }
    return alg;
}

// Appends part at a 4-byte boundary of payload and returns its offset.
size_t appendAligned(Bytes &payload, const Bytes &part) {
    while (payload.size() % 4 != 0) payload.push_back(0);
    // The header that writeItem adds is 32 bytes long, so a multiple of 4 here is one in the
    // finished item too.
    size_t offset = payload.size();
    payload.insert(payload.end(), part.begin(), part.end());
    return offset;
}

// Each step needs the one before: the ranges decide which code points are left out, the tokens are
// chosen from the remaining fields, and those same fields are then encoded with them.
void writeUnames(const std::string &ucd, const std::string &out) {
    std::vector<AlgRange> ranges = algorithmicRanges(ucd);
    std::map<uint32_t, std::vector<std::string>> fields = readNameFields(ucd, ranges);
    Tokens tokens = chooseTokens(fields);
    Bytes groupTable, groupStrings;
    encodeGroups(tokens, fields, groupTable, groupStrings);
    Bytes alg = algorithmicRecords(ranges);

    // Four offsets, the token table, the token strings, the groups, their strings and
    // the algorithmic ranges.
    Bytes payload(16, 0);
    // The count and the table stand right behind the four offsets and need no offset of their own.
    // With 6912 entries the token strings start at 16 + 2 + 2 * 6912 = 13842.
    put16(payload, tokens.count);
    for (uint16_t t : tokens.table) put16(payload, t);
    size_t tokenStringOffset = payload.size();
    payload.insert(payload.end(), tokens.strings.begin(), tokens.strings.end());
    size_t groupsOffset = appendAligned(payload, groupTable);
    size_t groupStringOffset = appendAligned(payload, groupStrings);
    size_t algNamesOffset = appendAligned(payload, alg);
    set32(payload, 0, (uint32_t)tokenStringOffset);
    set32(payload, 4, (uint32_t)groupsOffset);
    set32(payload, 8, (uint32_t)groupStringOffset);
    set32(payload, 12, (uint32_t)algNamesOffset);
    writeItem(out, "unam", payload);
}

}  // namespace

int main(int argc, char **argv) {
    // The mode is checked here, so the else branch below can only mean unames. Wrong arguments
    // return 2, while failures during the work exit with 1 through fail.
    if (argc != 4 || (strcmp(argv[1], "pnames") != 0 && strcmp(argv[1], "unames") != 0)) {
        fprintf(stderr, "usage: zylgennames pnames|unames UCD_DIR OUT\n");
        return 2;
    }
    if (strcmp(argv[1], "pnames") == 0) {
        writePnames(argv[2], argv[3]);
    } else {
        writeUnames(argv[2], argv[3]);
    }
    return 0;
}
