// gen_props: reading the UCD 5.1.0 files into the model (see ucd_model.h).
#include "ucd_model.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

namespace zylgen {
namespace {

// Returns an empty string for blank input, which forEachLine relies on to skip lines that hold
// nothing but a comment. The carriage return is in the set because std::getline leaves it at the
// end of a line in files with CRLF endings.
std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return std::string();
    }
    // This search cannot fail, since the one above already found a character to keep.
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Cuts at each separator and trims the pieces. Empty fields are kept, so "a;;b" gives "a", "" and
// "b"; callers index fields by position, as UnicodeData.txt does with field 9, and dropping
// empties would shift them. The result has at least one element, even for an empty string.
std::vector<std::string> split(const std::string &s, char sep) {
    std::vector<std::string> out;
    size_t pos = 0;
    for (;;) {
        size_t next = s.find(sep, pos);
        out.push_back(trim(s.substr(pos, next == std::string::npos ? next : next - pos)));
        if (next == std::string::npos) {
            return out;
        }
        pos = next + 1;
    }
}

// Loose matching of value names: case, spaces, hyphens and underscores ignored.
std::string looseName(const std::string &s) {
    // Folding both sides this way lets "noBreak" match the table entry "Nobreak", and "Old_Italic"
    // match "old italic".
    std::string out;
    for (char ch : s) {
        if (ch != ' ' && ch != '_' && ch != '-') {
            out += (char)tolower((unsigned char)ch);
        }
    }
    return out;
}

// Set by fail() and cleared at the start of readUcd, which turns it into its return value. Readers
// keep going after an error, so a single run can report several problems.
bool gFailed = false;

// Reports and records an error but does not stop anything: the caller must still return, skip the
// line or supply a harmless value itself.
void fail(const std::string &file, const std::string &message) {
    fprintf(stderr, "gen_props: %s: %s\n", file.c_str(), message.c_str());
    gFailed = true;
}

using LineFn = std::function<void(int32_t start, int32_t end, const std::vector<std::string> &)>;

// Calls fn for every data line "XXXX[..YYYY]; field; field # comment".
void forEachLine(const std::string &dir, const std::string &name, const LineFn &fn) {
    // A file that cannot be opened is recorded as a failure and fn is then not called at all, so
    // the arrays keep their defaults and readUcd returns false at its end.
    std::string path = dir + "/" + name;
    std::ifstream in(path);
    if (!in) {
        fail(path, "cannot open");
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        // The cut happens before splitting, so a semicolon inside a comment cannot add fields. It
        // also drops "# @missing" lines, which is why defaults for unlisted code points have to
        // come from the initial array values.
        size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        if (trim(line).empty()) {
            continue;
        }
        std::vector<std::string> fields = split(line, ';');
        const std::string &range = fields[0];
        size_t dots = range.find("..");
        char *end = nullptr;
        long start = strtol(range.c_str(), &end, 16);
        // strtol stops at the first dot, so for "3400..4DB5" start is 0x3400, and the second call
        // begins two characters past the dots to read 0x4DB5. Without dots the range is the single
        // code point start.
        long last = dots == std::string::npos ? start : strtol(range.c_str() + dots + 2, &end, 16);
        // Callbacks index arrays of kCodePoints elements with these numbers without checking
        // again, so out-of-range or reversed ranges must be stopped here. Only the offending line
        // is skipped.
        if (start < 0 || last >= kCodePoints || start > last) {
            fail(path, "bad range " + range);
            continue;
        }
        fn((int32_t)start, (int32_t)last, fields);
    }
}

// Maps a value name to its position in names, which is the code stored in the tables. An unknown
// name yields 0 as a filler so that the caller can carry on; the recorded failure makes readUcd
// reject the model anyway.
int32_t lookupValue(const std::vector<const char *> &names, const std::string &value,
                    const std::string &file) {
    std::string key = looseName(value);
    for (size_t i = 0; i < names.size(); ++i) {
        if (looseName(names[i]) == key) {
            return (int32_t)i;
        }
    }
    fail(file, "unknown value '" + value + "'");
    return 0;
}

// Reads an enumerated property file with values in field 1 into dest, shifted.
template <typename T>
void readEnumerated(const std::string &dir, const std::string &file,
                    const std::vector<const char *> &names, std::vector<T> &dest, int shift) {
    // Values are ORed in, so the target bits must still be zero and the file must not list a code
    // point twice with different values. The caller picks shift so that the largest index in names
    // stays inside its field. A line without a second field looks up "", which is reported as
    // unknown.
    forEachLine(dir, file, [&](int32_t s, int32_t e, const std::vector<std::string> &f) {
        int32_t v = lookupValue(names, f.size() > 1 ? f[1] : "", file);
        for (int32_t c = s; c <= e; ++c) {
            dest[c] |= (T)((uint32_t)v << shift);
        }
    });
}

// In this and the following value tables the position of a name is the code written to the
// generated data, so reordering or inserting entries renumbers the values. Entry 0 is what a code
// point gets when no line of the file lists it. The 30 categories take codes 0 to 29 and fit the
// low five bits of the props word.
const std::vector<const char *> kGeneralCategory = {
    "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl", "Zp",
    "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf"};
// Codes 0 to 5 fit the three bits from bit 17 of word 0. The largest codes of this table and of
// the word 2 tables are repeated as literals in maxValues in gen_props.cpp, so a new entry needs a
// change there too.
const std::vector<const char *> kEastAsianWidth = {"N", "A", "H", "F", "Na", "W"};
const std::vector<const char *> kDecompositionType = {
    "None",     "Canonical", "Compat",   "Circle", "Final",    "Font",
    "Fraction", "Initial",   "Isolated", "Medial", "Narrow",   "Nobreak",
    "Small",    "Square",    "Sub",      "Super",  "Vertical", "Wide"};
// Codes 0 to 11, stored in five bits from bit 5 of word 2.
const std::vector<const char *> kGraphemeClusterBreak = {
    "Other", "Control", "CR", "Extend", "L", "LF", "LV", "LVT", "T", "V", "SpacingMark", "Prepend"};
const std::vector<const char *> kWordBreak = {
    "Other",        "ALetter", "Format", "Katakana", "MidLetter", "MidNum", "Numeric",
    "ExtendNumLet", "CR",      "Extend", "LF",       "MidNumLet", "Newline"};
const std::vector<const char *> kSentenceBreak = {
    "Other", "ATerm", "Close", "Format", "Lower",  "Numeric", "OLetter",  "Sep",
    "Sp",    "STerm", "Upper", "CR",     "Extend", "LF",      "SContinue"};
// The 36 classes reach code 35 and so need six bits, which is why buildBidi's neighbour main()
// masks this field with 0x3f when it copies line breaks into the script and line break trie.
const std::vector<const char *> kLineBreak = {"XX", "AI", "AL", "B2", "BA", "BB", "BK", "CB", "CL",
                                              "CM", "CR", "EX", "GL", "HY", "ID", "IN", "IS", "LF",
                                              "NS", "NU", "OP", "PO", "PR", "QU", "SA", "SG", "SP",
                                              "SY", "ZW", "NL", "WJ", "H2", "H3", "JL", "JT", "JV"};
// Codes 0 to 18 fill the low five bits of the bidi word, the part that buildBidi reads back with
// the mask 0x1f.
const std::vector<const char *> kBidiClass = {"L",   "R",   "EN",  "ES",  "ET",  "AN",  "CS",
                                              "B",   "S",   "WS",  "ON",  "LRE", "LRO", "AL",
                                              "RLE", "RLO", "PDF", "NSM", "BN"};
// Codes 0 to 5 sit in bits 5 to 7 of the bidi word, directly above the class.
const std::vector<const char *> kJoiningType = {"U", "C", "D", "L", "R", "T"};
// These codes go into an array of their own, not into the bidi word. Code 0 must stay the "no
// group" entry, because buildBidi finds the first and last code points of the joining group table
// by testing for nonzero.
const std::vector<const char *> kJoiningGroup = {"No_Joining_Group",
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
                                                 "Burushaski_Yeh_Barree"};

// Word 1: one bit per binary property.
const std::vector<const char *> kBinaryProperties = {"White_Space",
                                                     "Dash",
                                                     "Hyphen",
                                                     "Quotation_Mark",
                                                     "Terminal_Punctuation",
                                                     "Math",
                                                     "Hex_Digit",
                                                     "ASCII_Hex_Digit",
                                                     "Alphabetic",
                                                     "Ideographic",
                                                     "Diacritic",
                                                     "Extender",
                                                     "Noncharacter_Code_Point",
                                                     "Grapheme_Extend",
                                                     "Grapheme_Link",
                                                     "IDS_Binary_Operator",
                                                     "IDS_Trinary_Operator",
                                                     "Radical",
                                                     "Unified_Ideograph",
                                                     "Default_Ignorable_Code_Point",
                                                     "Deprecated",
                                                     "Logical_Order_Exception",
                                                     "XID_Start",
                                                     "XID_Continue",
                                                     "ID_Start",
                                                     "ID_Continue",
                                                     "Grapheme_Base",
                                                     "STerm",
                                                     "Variation_Selector",
                                                     "Pattern_Syntax",
                                                     "Pattern_White_Space"};

// ISO 15924 codes beyond the script values of UCD 5.1, so that the codes run to
// 129 and locale data may name them. Sorted by code.
const ScriptInfo kExtraScripts[] = {{"Avst", "Avestan"},
                                    {"Batk", "Batak"},
                                    {"Blis", "Blissymbols"},
                                    {"Brah", "Brahmi"},
                                    {"Cakm", "Chakma"},
                                    {"Cirt", "Cirth"},
                                    {"Cyrs", "Old_Church_Slavonic_Cyrillic"},
                                    {"Egyd", "Demotic_Egyptian"},
                                    {"Egyh", "Hieratic_Egyptian"},
                                    {"Egyp", "Egyptian_Hieroglyphs"},
                                    {"Geok", "Khutsuri"},
                                    {"Hans", "Simplified_Han"},
                                    {"Hant", "Traditional_Han"},
                                    {"Hmng", "Pahawh_Hmong"},
                                    {"Hung", "Old_Hungarian"},
                                    {"Inds", "Harappan_Indus"},
                                    {"Java", "Javanese"},
                                    {"Jpan", "Japanese"},
                                    {"Kore", "Korean"},
                                    {"Kthi", "Kaithi"},
                                    {"Lana", "Lanna"},
                                    {"Latf", "Latin_Fraktur"},
                                    {"Latg", "Latin_Gaelic"},
                                    {"Lina", "Linear_A"},
                                    {"Mand", "Mandaean"},
                                    {"Mani", "Manichaean"},
                                    {"Maya", "Mayan_Hieroglyphs"},
                                    {"Mero", "Meroitic"},
                                    {"Moon", "Moon"},
                                    {"Mtei", "Meitei_Mayek"},
                                    {"Nkgb", "Nakhi_Geba"},
                                    {"Orkh", "Orkhon"},
                                    {"Perm", "Old_Permic"},
                                    {"Phli", "Inscriptional_Pahlavi"},
                                    {"Phlp", "Psalter_Pahlavi"},
                                    {"Phlv", "Book_Pahlavi"},
                                    {"Plrd", "Miao"},
                                    {"Prti", "Inscriptional_Parthian"},
                                    {"Roro", "Rongorongo"},
                                    {"Samr", "Samaritan"},
                                    {"Sara", "Sarati"},
                                    {"Sgnw", "Sign_Writing"},
                                    {"Syre", "Estrangelo_Syriac"},
                                    {"Syrj", "Western_Syriac"},
                                    {"Syrn", "Eastern_Syriac"},
                                    {"Tavt", "Tai_Viet"},
                                    {"Teng", "Tengwar"},
                                    {"Visp", "Visible_Speech"},
                                    {"Zmth", "Mathematical_Notation"},
                                    {"Zsym", "Symbols"},
                                    {"Zxxx", "Unwritten_Languages"}};

// Script codes: 0 Common, 1 Inherited, then the other script values of
// PropertyValueAliases.txt sorted by long name, except that Latin is moved to
// 25 and Thai to 38 (fixed codes that locale data and the dictionary engine
// rely on), then kExtraScripts.
bool readScripts(const std::string &dir, std::vector<ScriptInfo> &scripts) {
    // Collects the script values in file order; the codes are assigned only afterwards, from the
    // sorted names.
    std::vector<ScriptInfo> ucd;
    std::ifstream in(dir + "/PropertyValueAliases.txt");
    if (!in) {
        fail(dir + "/PropertyValueAliases.txt", "cannot open");
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = split(line, ';');
        // Only "sc" lines with both a short and a long name count. This loop does not strip
        // comments first, so a comment line simply fails the test on its first field, and a
        // comment trailing the long name is removed below.
        if (f.size() >= 3 && f[0] == "sc") {
            std::string longName = f[2];
            size_t hash = longName.find('#');
            if (hash != std::string::npos) {
                longName = trim(longName.substr(0, hash));
            }
            ucd.push_back({f[1], longName});
        }
    }
    // If either name is absent from the file its entry stays empty, and the check on positions 25
    // and 38 at the end then fails.
    ScriptInfo latin, thai;
    std::vector<ScriptInfo> rest;
    scripts.clear();
    scripts.push_back({"Zyyy", "Common"});
    scripts.push_back({"Qaai", "Inherited"});
    // Common and Inherited are already in place with codes 0 and 1, so their entries from the file
    // are skipped here to avoid giving them a second code.
    for (const ScriptInfo &s : ucd) {
        if (s.longName == "Latin") {
            latin = s;
        } else if (s.longName == "Thai") {
            thai = s;
        } else if (s.longName != "Common" && s.longName != "Inherited") {
            rest.push_back(s);
        }
    }
    // The order decides the numbering, so it has to be independent of the order in the file. Names
    // compare byte by byte, underscores included.
    std::sort(rest.begin(), rest.end(),
              [](const ScriptInfo &a, const ScriptInfo &b) { return a.longName < b.longName; });
    // The size of scripts is the next code to be assigned. After Common, Inherited and 23 sorted
    // names it is 25, so Latin goes in; 12 more names bring it from 26 to 38, and Thai goes in.
    // Both tests come before the push, so the sorted name that would have taken the code moves up
    // by one.
    for (const ScriptInfo &s : rest) {
        if (scripts.size() == 25) {
            scripts.push_back(latin);
        }
        if (scripts.size() == 38) {
            scripts.push_back(thai);
        }
        scripts.push_back(s);
    }
    for (const ScriptInfo &s : kExtraScripts) {
        scripts.push_back(s);
    }
    // Guards the fixed numbering: 2 leading scripts, Latin, Thai and 75 sorted ones make 79, and
    // the 51 extra codes bring the total to 130. Input with other script values would shift codes,
    // so it is refused before any file uses them.
    if (ucd.size() != 79 || scripts.size() != 130 || scripts[25].longName != "Latin" ||
        scripts[38].longName != "Thai") {
        fail("PropertyValueAliases.txt", "unexpected script values (" + std::to_string(ucd.size()) +
                                             " in UCD, " + std::to_string(scripts.size()) +
                                             " codes)");
        return false;
    }
    return true;
}

// Accepts the long or the short name, matched loosely, and returns the position in scripts, which
// is the script code. The first match wins. As in lookupValue, 0 after a failure is just a filler.
int32_t scriptCode(const std::vector<ScriptInfo> &scripts, const std::string &name,
                   const std::string &file) {
    std::string key = looseName(name);
    for (size_t i = 0; i < scripts.size(); ++i) {
        if (looseName(scripts[i].longName) == key || looseName(scripts[i].shortName) == key) {
            return (int32_t)i;
        }
    }
    fail(file, "unknown script " + name);
    return 0;
}

// Numeric value field (bits 15..8 of the props word) and the stored numeric type.
bool encodeNumeric(int32_t type, const std::string &rational, uint16_t *field,
                   int32_t *storedType) {
    // A denominator of 1 stands for a value without a slash, so "5" is handled as 5/1. For "3/4"
    // the first strtol stops at the slash and the second starts behind it.
    long num, den = 1;
    size_t slash = rational.find('/');
    num = strtol(rational.c_str(), nullptr, 10);
    if (slash != std::string::npos) {
        den = strtol(rational.c_str() + slash + 1, nullptr, 10);
    }
    // Small integers keep their own type, so for stored types 1 to 3 the field can be read
    // directly as the number. Anything else needs one of the two packed forms below, marked by
    // stored types 4 and 5.
    if (den == 1 && num >= 0 && num <= 255) {
        *field = (uint16_t)num;  // types 1, 2, 3: the value itself
        *storedType = type;
        return true;
    }
    // The packed forms replace the type with 4 or 5, which would lose the difference between
    // decimal, digit and numeric. They are therefore open only to type 3.
    if (type != 3) {
        return false;
    }
    if (den != 1) {  // fraction n/d: (n' << 3) | (d - 2), n' = 0 standing for -1
        // The field has 8 bits: three for d - 2, hence d from 2 to 9, and five for the numerator,
        // hence at most 31. A zero numerator is refused because its code is taken by -1. So 3/4
        // becomes (3 << 3) | 2 = 26, and -1/2 becomes 0.
        if (den < 2 || den > 9 || num < -1 || num == 0 || num > 31) {
            return false;
        }
        *field = (uint16_t)(((num == -1 ? 0 : num) << 3) | (den - 2));
        *storedType = 4;
        return true;
    }
    // large m * 10^e: (m << 4) | (e - 2) for m 1..9, e 2..17; e - 18 for m = 1, e 18..33
    long m = num, e = 0;
    // Strips trailing zeros, turning 50000 into m = 5, e = 4. Zero would loop forever here, but it
    // has already returned as a small integer.
    while (m % 10 == 0) {
        m /= 10;
        ++e;
    }
    // What remains must be a single digit with at least two zeros after it, because e - 2 may not
    // be negative. A value such as 12000 leaves m = 12 and cannot be stored.
    if (m > 9 || e < 2) {
        return false;
    }
    // For 50000 this gives (5 << 4) | 2 = 82. As m is at least 1 for positive values, that form
    // starts at 16, which leaves 0 to 15 free for the powers of ten from 10^18 (0) to 10^33 (15).
    if (e <= 17) {
        *field = (uint16_t)((m << 4) | (e - 2));
    } else if (m == 1 && e <= 33) {
        *field = (uint16_t)(e - 18);
    } else {
        return false;
    }
    *storedType = 5;
    return true;
}

}  // namespace

// Fills the model one property at a time: each reader ORs its field into zeroed per-code-point
// words, so the fields must not overlap. Scripts are numbered first because word 0 needs their
// codes, and the general category is written before the numeric fields join it. When the result is
// false the model may be partly filled and must not be used.
bool readUcd(const std::string &dir, UcdModel &m) {
    gFailed = false;
    if (!readScripts(dir, m.scripts)) {
        return false;
    }
    m.props.assign(kCodePoints, 0);
    m.word0.assign(kCodePoints, 0);
    m.word1.assign(kCodePoints, 0);
    m.word2.assign(kCodePoints, 0);
    m.bidi.assign(kCodePoints, 0);
    // Code point 0 is a valid number, so -1 marks "no mirror"; buildBidi skips negative entries.
    m.mirror.assign(kCodePoints, -1);
    m.joiningGroup.assign(kCodePoints, 0);

    // General category and Bidi_Mirrored from UnicodeData.txt (ranges given as
    // "<..., First>" / "<..., Last>" pairs).
    {
        // Lives outside the callback because a range is spread over two lines: the "First" line
        // only stores its start here, and the "Last" line then fills everything from there to its
        // own code point.
        int32_t rangeStart = -1;
        forEachLine(dir, "UnicodeData.txt", [&](int32_t s, int32_t, const auto &f) {
            if (f.size() < 10) {
                fail("UnicodeData.txt", "short line");
                return;
            }
            int32_t gc = lookupValue(kGeneralCategory, f[2], "UnicodeData.txt");
            uint16_t mirrored = f[9] == "Y" ? 1 : 0;
            int32_t first = s;
            if (f[1].find(", First>") != std::string::npos) {
                rangeStart = s;
                return;
            }
            if (f[1].find(", Last>") != std::string::npos) {
                first = rangeStart;
            }
            for (int32_t c = first; c <= s; ++c) {
                // A plain assignment that clears the rest of the word, so this pass has to run
                // before the numeric type and value are ORed in.
                m.props[c] = (uint16_t)gc;
                // Bit 12 only says that the character is mirrored. The three bits above it stay
                // clear here, since buildBidi puts the distance to the mirror character there.
                m.bidi[c] |= (uint16_t)(mirrored << 12);
            }
        });
    }
    // Numeric type and value.
    {
        // The types are kept apart from props because encodeNumeric may store a different one: a
        // fraction of type 3 is written as type 4, a large number as type 5.
        std::vector<int32_t> type(kCodePoints, 0);
        readEnumerated(dir, "extracted/DerivedNumericType.txt",
                       {"None", "Decimal", "Digit", "Numeric"}, type, 0);
        forEachLine(dir, "extracted/DerivedNumericValues.txt",
                    [&](int32_t s, int32_t e, const auto &f) {
                        // The value is encoded for each code point rather than once per line, as
                        // the type is looked up per code point. A value without a numeric type
                        // counts as an error, so the type file must be read first.
                        for (int32_t c = s; c <= e; ++c) {
                            uint16_t field;
                            int32_t stored;
                            if (type[c] == 0 || f.size() < 4 ||
                                !encodeNumeric(type[c], f[3], &field, &stored)) {
                                fail("extracted/DerivedNumericValues.txt",
                                     "cannot encode the value of U+" + std::to_string(c));
                                return;
                            }
                            // The word now holds the category in bits 0 to 4, the stored type from
                            // bit 5 and the value in bits 8 to 15.
                            m.props[c] |= (uint16_t)((stored << 5) | (field << 8));
                        }
                    });
    }
    // Word 0: age, East Asian width, block, script.
    forEachLine(dir, "DerivedAge.txt", [&](int32_t s, int32_t e, const auto &f) {
        uint32_t major = 0, minor = 0;
        // Major and minor each get four bits, so numbers above 15 would spill into neighbouring
        // bits.
        if (f.size() < 2 || sscanf(f[1].c_str(), "%u.%u", &major, &minor) != 2 || major > 15 ||
            minor > 15) {
            fail("DerivedAge.txt", "bad age");
            return;
        }
        for (int32_t c = s; c <= e; ++c) {
            // Age 5.1 becomes 0x51000000. Code points that the file does not list keep age 0.
            m.word0[c] |= (major << 28) | (minor << 24);
        }
    });
    readEnumerated(dir, "EastAsianWidth.txt", kEastAsianWidth, m.word0, 17);
    // Takes code 0 for code points outside every block; its end of -1 makes the range empty. The
    // entries are appended, so m.blocks has to be empty on entry for the codes to start at 0.
    m.blocks.push_back({0, -1, "No_Block"});
    forEachLine(dir, "Blocks.txt", [&](int32_t s, int32_t e, const auto &f) {
        // Taken before the push, so the code equals the index of the new entry: the first block in
        // the file gets 1. The field lies between the script in bits 0 to 7 and the East Asian
        // width from bit 17, which leaves it nine bits.
        uint32_t code = (uint32_t)m.blocks.size();
        m.blocks.push_back({s, e, f.size() > 1 ? f[1] : ""});
        for (int32_t c = s; c <= e; ++c) {
            m.word0[c] |= code << 8;
        }
    });
    {
        // Scripts.txt: "@missing: 0000..10FFFF; Unknown".
        int32_t unknown = scriptCode(m.scripts, "Unknown", "Scripts.txt");
        // Listed scripts must replace the Unknown default, and ORing a code over it in word 0
        // would mix the bits of both. The final codes are therefore settled in this array and
        // merged into the word once, below.
        std::vector<int32_t> script(kCodePoints, unknown);
        forEachLine(dir, "Scripts.txt", [&](int32_t s, int32_t e, const auto &f) {
            int32_t code = scriptCode(m.scripts, f.size() > 1 ? f[1] : "", "Scripts.txt");
            for (int32_t c = s; c <= e; ++c) {
                script[c] = code;
            }
        });
        for (int32_t c = 0; c < kCodePoints; ++c) {
            m.word0[c] |= (uint32_t)script[c];
        }
    }
    // Word 1: binary properties.
    for (const char *file : {"PropList.txt", "DerivedCoreProperties.txt"}) {
        forEachLine(dir, file, [&](int32_t s, int32_t e, const auto &f) {
            std::string name = f.size() > 1 ? f[1] : "";
            // These two belong to the bidi tables, so they become bits 11 and 10 of the bidi word
            // instead of bits in word 1. The return ends only the handling of this line.
            if (name == "Bidi_Control" || name == "Join_Control") {
                uint16_t bit = name == "Bidi_Control" ? 0x800 : 0x400;
                for (int32_t c = s; c <= e; ++c) {
                    m.bidi[c] |= bit;
                }
                return;
            }
            // Names must match exactly here, unlike the loose matching of enumerated values. A
            // name missing from the table is no error, so a misspelled table entry would leave its
            // bit zero for all characters without a message.
            auto it = std::find_if(kBinaryProperties.begin(), kBinaryProperties.end(),
                                   [&](const char *p) { return name == p; });
            if (it == kBinaryProperties.end()) {
                return;  // Other_*, case properties (stored by the case tables), ...
            }
            // The position in the table is the bit number: White_Space is bit 0 and Dash is bit 1.
            // The 31 names use bits 0 to 30, which leaves room for one more in the word.
            uint32_t bit = 1u << (it - kBinaryProperties.begin());
            for (int32_t c = s; c <= e; ++c) {
                m.word1[c] |= bit;
            }
        });
    }
    // Word 2: break classes and decomposition type.
    readEnumerated(dir, "LineBreak.txt", kLineBreak, m.word2, 20);
    readEnumerated(dir, "auxiliary/SentenceBreakProperty.txt", kSentenceBreak, m.word2, 15);
    readEnumerated(dir, "auxiliary/WordBreakProperty.txt", kWordBreak, m.word2, 10);
    readEnumerated(dir, "auxiliary/GraphemeBreakProperty.txt", kGraphemeClusterBreak, m.word2, 5);
    readEnumerated(dir, "extracted/DerivedDecompositionType.txt", kDecompositionType, m.word2, 0);

    // Bidi: class (with the defaults of unassigned code points), joining, mirroring.
    readEnumerated(dir, "extracted/DerivedBidiClass.txt", kBidiClass, m.bidi, 0);
    readEnumerated(dir, "extracted/DerivedJoiningType.txt", kJoiningType, m.bidi, 5);
    readEnumerated(dir, "extracted/DerivedJoiningGroup.txt", kJoiningGroup, m.joiningGroup, 0);
    // Each line names one code point and its mirror in hexadecimal, so only the start of the range
    // is used. "0028; 0029" sets mirror[0x28] to 0x29, which buildBidi turns into a distance of 1.
    // It also checks that distant pairs point back at each other.
    forEachLine(dir, "BidiMirroring.txt", [&](int32_t s, int32_t, const auto &f) {
        m.mirror[s] = (int32_t)strtol(f.size() > 1 ? f[1].c_str() : "", nullptr, 16);
    });
    // Errors in any of the files above surface only here, after all of them have been read.
    return !gFailed;
}

}  // namespace zylgen
