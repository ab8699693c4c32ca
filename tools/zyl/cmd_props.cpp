// zyl props [--json] TEXT | U+XXXX ...: the properties of code points.
//
//   zyl props 'aΩ'            the properties of each code point of the UTF-8 text
//   zyl props U+0041 U+1F600  the properties of the given code points
//   zyl props --json U+0041   the same as a JSON array of objects
//
// For each code point: general category, script, block, age, bidi class and
// mirroring glyph, numeric type and value, the break classes, East Asian width,
// decomposition and Hangul syllable types, the binary properties that are set,
// the simple case mappings and the character name (the extended name, so every
// code point has one). Value names are short UCD names from small tables here.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "command.h"
#include "zyl/case_properties.h"
#include "zyl/char_names.h"
#include "zyl/char_properties.h"

namespace {

// Turns arguments into a list of code points, looks up the properties of each and prints them as
// text lines or JSON. run decodes every argument before it prints anything, so a bad one leaves
// stdout empty. describe then builds an ordered list of key and value strings for one code point,
// and run alone decides how that list is laid out. The tables below turn enum values into names
// purely by position, so their order must match the library's enums. This first one is indexed
// without a range check and needs a row for each value u_charType can return.
const char *const kGc[] = {"Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd",
                           "Nl", "No", "Zs", "Zl", "Zp", "Cc", "Cf", "Co", "Cs", "Pd",
                           "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf"};
// Read through nameOf, like the tables after it: a value past the end prints "?", but swapped rows
// would print a wrong name without any sign.
const char *const kBc[] = {"L",  "R",   "EN",  "ES", "ET",  "AN",  "CS",  "B",   "S", "WS",
                           "ON", "LRE", "LRO", "AL", "RLE", "RLO", "PDF", "NSM", "BN"};
const char *const kNt[] = {"None", "De", "Di", "Nu"};
const char *const kEa[] = {"N", "A", "H", "F", "Na", "W"};
const char *const kLb[] = {"XX", "AI", "AL", "B2", "BA", "BB", "BK", "CB", "CL", "CM", "CR", "EX",
                           "GL", "HY", "ID", "IN", "IS", "LF", "NS", "NU", "OP", "PO", "PR", "QU",
                           "SA", "SG", "SP", "SY", "ZW", "NL", "WJ", "H2", "H3", "JL", "JT", "JV"};
// EX and Extend are two different values, so the longer spelling has to stay for the output to
// tell them apart.
const char *const kWb[] = {"XX", "LE", "FO",     "KA", "ML", "MN", "NU",
                           "EX", "CR", "Extend", "LF", "MB", "NL"};
const char *const kSb[] = {"XX", "AT", "CL", "FO", "LO", "NU", "LE", "SE",
                           "SP", "ST", "UP", "CR", "EX", "LF", "SC"};
const char *const kGcb[] = {"XX", "CN", "CR", "EX", "L", "LF", "LV", "LVT", "T", "V", "SM", "PP"};
const char *const kDt[] = {"None", "Can", "Com", "Enc", "Fin", "Font", "Fra", "Init", "Iso",
                           "Med",  "Nar", "Nb",  "Sml", "Sqr", "Sub",  "Sup", "Vert", "Wide"};
// The order differs from kGcb, which puts LV and LVT before T and V, so the two tables cannot be
// merged.
const char *const kHst[] = {"NA", "L", "V", "T", "LV", "LVT"};
// Short names of the binary properties 0..48 (alnum..xdigit are POSIX classes).
const char *const kBinary[UCHAR_BINARY_LIMIT] = {
    "Alpha",   "AHex",   "Bidi_C",   "Bidi_M",    "Dash",     "DI",        "Dep",
    "Dia",     "Ext",    "Comp_Ex",  "Gr_Base",   "Gr_Ext",   "Gr_Link",   "Hex",
    "Hyphen",  "IDC",    "IDS",      "Ideo",      "IDSB",     "IDST",      "Join_C",
    "LOE",     "Lower",  "Math",     "NChar",     "QMark",    "Radical",   "SD",
    "Term",    "UIdeo",  "Upper",    "WSpace",    "XIDC",     "XIDS",      "Case_Sensitive",
    "STerm",   "VS",     "nfdinert", "nfkdinert", "nfcinert", "nfkcinert", "segstart",
    "Pat_Syn", "Pat_WS", "alnum",    "blank",     "graph",    "print",     "xdigit"};

// One row of kBlocks, made from the block list macro.
struct BlockName {
    int32_t code;
    const char *name;
};
// Keeps the code and name of each list row and drops the range bounds.
#define ZYL_BLOCK_NAME_ROW(code, name, first, last) {code, name},
// describe uses the block code as the index here and does not search for it, so the list must
// follow No_Block in code order, starting at 1 and without gaps.
const BlockName kBlocks[] = {{0, "No_Block"}, ZYL_BLOCK_LIST(ZYL_BLOCK_NAME_ROW)};
#undef ZYL_BLOCK_NAME_ROW

// N is deduced from the array, so the bound follows the table when rows are added. With the four
// rows of kNt, 3 gives "Nu" and 4 gives "?".
template <size_t N>
const char *nameOf(const char *const (&names)[N], int32_t value) {
    return value >= 0 && (size_t)value < N ? names[value] : "?";
}

// Pads to at least four hex digits and lets longer values grow: 0x41 gives U+0041, 0x1F600 gives
// U+1F600.
std::string codePoint(UChar32 c) {
    char buf[16];
    snprintf(buf, sizeof buf, "U+%04X", (unsigned)c);
    return buf;
}

// Strict UTF-8: no overlong forms, surrogates or values above U+10FFFF.
bool decodeUtf8(const std::string &s, std::vector<UChar32> &out, size_t *errorOffset) {
    // Decoded code points are appended to out, so several arguments can share one vector. On
    // failure those decoded before the bad sequence stay in it, and errorOffset is the start of
    // that sequence, not the byte that broke it.
    for (size_t i = 0; i < s.size();) {
        uint8_t b = (uint8_t)s[i];
        int trail;
        UChar32 c, min;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            // C0 and C1 are left out because they could only start overlong forms; 80 to BF are
            // trail bytes and cannot lead.
            continue;
        } else if (b >= 0xc2 && b <= 0xdf) {
            trail = 1, c = b & 0x1f, min = 0x80;
        } else if (b >= 0xe0 && b <= 0xef) {
            trail = 2, c = b & 0xf, min = 0x800;
        } else if (b >= 0xf0 && b <= 0xf4) {
            trail = 3, c = b & 7, min = 0x10000;
        } else {
            *errorOffset = i;
            return false;
        }
        // The last trail byte is at i + trail and must lie inside the string: a three-byte lead at
        // 0 in a string of size 2 gives 2 >= 2 and fails. Without this the loop below would read
        // past the end.
        if (i + trail >= s.size()) {  // truncated sequence
            *errorOffset = i;
            return false;
        }
        for (int k = 1; k <= trail; ++k) {
            uint8_t t = (uint8_t)s[i + k];
            if ((t & 0xc0) != 0x80) {
                *errorOffset = i;
                return false;
            }
            // Each trail byte adds six bits. For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 is
            // 0xE9.
            c = (c << 6) | (t & 0x3f);
        }
        // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below its minimum of
        // 0x800, ED A0 80 to the surrogate D800, and F4 90 80 80 to 0x110000.
        if (c < min || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
            *errorOffset = i;
            return false;
        }
        out.push_back(c);
        i += trail + 1;
    }
    return true;
}

// "U+XXXX" with 1 to 6 hex digits, at most U+10FFFF.
bool parseCodePoint(const std::string &arg, UChar32 *c) {
    // Eight characters are the prefix and six digits, which also keeps the strtol result far from
    // overflow.
    if (arg.size() < 3 || arg.size() > 8 || (arg[0] != 'U' && arg[0] != 'u') || arg[1] != '+') {
        return false;
    }
    char *end = nullptr;
    long v = strtol(arg.c_str() + 2, &end, 16);
    // strtol skips leading white space and takes a sign, so the first character after the plus is
    // tested separately; that refuses "U+ 41" and "U+-5". Surrogates such as U+D800 pass here,
    // though decodeUtf8 refuses them in text.
    if (*end != 0 || v < 0 || v > 0x10ffff || !isxdigit((unsigned char)arg[2])) {
        return false;
    }
    *c = (UChar32)v;
    return true;
}

// One property of a code point. The keys "cp", "name" and "props" get special treatment in run, so
// renaming one here changes the layout there.
struct Field {
    std::string key, value;
    bool quoted;
};

// The order of the add calls is the order of the output in both formats.
std::vector<Field> describe(UChar32 c) {
    std::vector<Field> f;
    auto add = [&f](const char *key, const std::string &value, bool quoted = true) {
        f.push_back({key, value, quoted});
    };
    add("cp", codePoint(c));
    add("gc", kGc[u_charType(c)]);
    UErrorCode status = U_ZERO_ERROR;
    const char *script = uscript_getShortName(uscript_getScript(c, &status));
    add("sc", script != nullptr ? script : "?");
    int32_t block = ublock_getCode(c);
    // The row count comes from the table size, so a block code newer than the list prints "?" and
    // does not index past the end.
    std::string blockName = block >= 0 && block < (int32_t)(sizeof kBlocks / sizeof kBlocks[0])
                                ? kBlocks[block].name
                                : "?";
    for (char &ch : blockName) {
        if (ch == ' ') {
            ch = '_';  // one token per field
        }
    }
    add("blk", blockName);
    UVersionInfo age;
    u_charAge(c, age);
    // Only the first two parts of the version are shown, as in "4.1".
    add("age", std::to_string(age[0]) + "." + std::to_string(age[1]));
    add("bc", nameOf(kBc, u_charDirection(c)));
    // A character that mirrors to itself prints "-", the same mark as for a missing numeric value.
    add("mirror", u_charMirror(c) != c ? codePoint(u_charMirror(c)) : "-");
    add("nt", nameOf(kNt, u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE)));
    double nv = u_getNumericValue(c);
    char buf[32];
    // Ten significant digits keep fractions short: one third prints as 0.3333333333. The text is
    // dropped on the next line when the value is the no-value marker.
    snprintf(buf, sizeof buf, "%.10g", nv);
    add("nv", nv == U_NO_NUMERIC_VALUE ? "-" : buf);
    add("lb", nameOf(kLb, u_getIntPropertyValue(c, UCHAR_LINE_BREAK)));
    add("wb", nameOf(kWb, u_getIntPropertyValue(c, UCHAR_WORD_BREAK)));
    add("sb", nameOf(kSb, u_getIntPropertyValue(c, UCHAR_SENTENCE_BREAK)));
    add("gcb", nameOf(kGcb, u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)));
    add("ea", nameOf(kEa, u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH)));
    add("dt", nameOf(kDt, u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE)));
    add("hst", nameOf(kHst, u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE)));
    // These map one code point to one code point, so U+00DF has itself as its uppercase, not SS.
    add("lower", codePoint(u_tolower(c)));
    add("upper", codePoint(u_toupper(c)));
    add("title", codePoint(u_totitle(c)));
    add("fold", codePoint(u_foldCase(c, U_FOLD_DEFAULT)));
    char name[256];
    UErrorCode nameStatus = U_ZERO_ERROR;
    int32_t nameLength = u_charName(c, U_EXTENDED_CHAR_NAME, name, sizeof name, &nameStatus);
    // The string is built from the returned length and does not rely on a terminator. A failed
    // lookup gives an empty name, which the text output leaves out and JSON prints as "".
    add("name", U_SUCCESS(nameStatus) ? std::string(name, (size_t)nameLength) : "");
    std::string binary;
    for (int32_t p = 0; p < UCHAR_BINARY_LIMIT; ++p) {
        if (u_hasBinaryProperty(c, (UProperty)p)) {
            // The names are joined with commas, and run splits them there again for JSON, so no
            // entry of kBinary may contain a comma. Each index below the limit needs an entry,
            // since a null pointer cannot become a string.
            binary += (binary.empty() ? "" : ",") + std::string(kBinary[p]);
        }
    }
    add("props", binary);
    return f;
}

// Escapes only the quote and the backslash, so values with control characters must not be passed
// in.
std::string jsonString(const std::string &s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
        }
        out += ch;
    }
    return out + "\"";
}

// Options and items may come in any order; the items keep theirs, and the code points of all of
// them form one list.
int run(const zyltool::Args &args) {
    bool json = false;
    std::vector<std::string> items;
    for (const std::string &a : args) {
        if (a == "--json") {
            json = true;
        } else {
            items.push_back(a);
        }
    }
    if (items.empty()) {
        return zyltool::usage("props");
    }
    std::vector<UChar32> cps;
    for (const std::string &item : items) {
        UChar32 c;
        // The prefix alone decides: an argument that starts with U+ is never read as text, so a
        // malformed one is an error.
        if (item.size() >= 2 && (item[0] == 'U' || item[0] == 'u') && item[1] == '+') {
            if (!parseCodePoint(item, &c)) {
                zyltool::error("props", "'" + item + "' is not a code point U+0000..U+10FFFF");
                return zyltool::kFailed;
            }
            cps.push_back(c);
        } else {
            size_t offset = 0;
            if (!decodeUtf8(item, cps, &offset)) {
                // The offset counts from the start of this one argument, not from the first text
                // on the command line.
                zyltool::error("props", "invalid UTF-8 at byte " + std::to_string(offset) +
                                            " of the text argument");
                return zyltool::kFailed;
            }
        }
    }
    if (json) {
        printf("[");
    }
    for (size_t i = 0; i < cps.size(); ++i) {
        std::vector<Field> fields = describe(cps[i]);
        if (json) {
            // The comma goes before every object but the first, so none trails the last one. With
            // no code points at all, as for an empty text, the output is still a valid empty
            // array.
            printf("%s\n  {", i == 0 ? "" : ",");
            for (size_t k = 0; k < fields.size(); ++k) {
                const Field &f = fields[k];
                printf("%s\"%s\": ", k == 0 ? "" : ", ", f.key.c_str());
                if (f.key == "props") {
                    std::string list = "[";
                    size_t pos = 0;
                    // For "Alpha,Lower" the first comma is at 5, which yields "Alpha" and moves
                    // pos to 6; no comma follows, so the rest is taken and pos jumps to the end.
                    // An empty value skips the loop and prints [].
                    while (pos < f.value.size()) {
                        size_t comma = f.value.find(',', pos);
                        std::string name = f.value.substr(
                            pos, comma == std::string::npos ? std::string::npos : comma - pos);
                        // The list starts as a lone bracket, so a size above 1 means that a name
                        // is already in it.
                        list += (list.size() > 1 ? ", " : "") + jsonString(name);
                        pos = comma == std::string::npos ? f.value.size() : comma + 1;
                    }
                    printf("%s]", list.c_str());
                } else {
                    printf("%s", jsonString(f.value).c_str());
                }
            }
            printf("}");
        } else {
            std::string line;
            for (const Field &f : fields) {
                if (f.key == "cp") {
                    // The code point opens the line without a key; the other fields follow as
                    // key=value, separated by spaces.
                    line += f.value;
                } else if (f.key != "name" || !f.value.empty()) {
                    line += " " + f.key + "=" + f.value;
                }
            }
            printf("%s\n", line.c_str());
        }
    }
    if (json) {
        printf("\n]\n");
    }
    return zyltool::kOk;
}

// run is local to this file, and this object is what hands it out under the name "props". The
// option list here is help text only, so a new option must also be parsed in run.
const zyltool::Registration reg({"props",
                                 "[--json] TEXT|U+XXXX...",
                                 "every character property of each code point",
                                 run,
                                 "For each code point of the UTF-8 text, or each code point given "
                                 "as U+XXXX: general category, script, block, age, bidi class and "
                                 "mirroring glyph, numeric type and value, the break classes, East "
                                 "Asian width, decomposition and Hangul syllable types, the binary "
                                 "properties that are set, the simple case mappings and the name.",
                                 {{"--json", "print a JSON array with an object per code point"}},
                                 {{"zyl props 'a\u03A9'", "the properties of a and of U+03A9"},
                                  {"zyl props --json U+0041", "those of U+0041 as JSON"}}});

}  // namespace
