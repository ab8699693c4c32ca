// zylgenshaping UCD_DIR OUTPUT_ROOT
//
// Writes the Arabic shaping tables (bidi/generated/shaping_data.cpp) from the
// Unicode Character Database 5.1.0: the link values of U+0622..U+06D3,
// U+FB50..U+FC62 and U+FE70..U+FEFC, the presentation-form-to-letter
// tables of U+FB50..U+FBFF and U+FE70..U+FEFC, and the two-stage table of
// shaping values over the BMP that the single pass reads. bidi/shaping_data.h says
// what a link value holds. tools/gen_shaping/regenerate.sh runs it over the
// source tree.
//
// Sources: the joining types of ArabicShaping.txt (unlisted Mn, Me and Cf
// are transparent), the <isolated>, <final>, <initial> and <medial>
// decompositions of UnicodeData.txt.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bidi/shaping_data.h"

namespace {

enum Form { kNone = -1, kIsolated = 0, kFinal = 1, kInitial = 2, kMedial = 3 };

struct Char {
    std::string gc;
    Form form = kNone;        // the tag of its decomposition
    std::vector<int> decomp;  // decomposition without the tag
    char joiningType = 0;     // from ArabicShaping.txt, 0 when not listed
};

std::map<int, Char> chars;

std::vector<std::string> split(const std::string &line, char sep) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, sep)) {
        size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
        fields.push_back(a == std::string::npos ? "" : f.substr(a, b - a + 1));
    }
    return fields;
}

bool readLines(const std::string &path, void (*fn)(const std::vector<std::string> &)) {
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "zylgenshaping: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        if (line.find(';') == std::string::npos) continue;
        fn(split(line, ';'));
    }
    return true;
}

Form formOf(const std::string &tag) {
    if (tag == "<isolated>") return kIsolated;
    if (tag == "<final>") return kFinal;
    if (tag == "<initial>") return kInitial;
    if (tag == "<medial>") return kMedial;
    return kNone;
}

bool isTashkeel(int c) {
    return c >= 0x64b && c <= 0x652;
}

using namespace zyl_4_1::shaping;  // the link value bits

// The presentation form of c with the given form, or 0.
int formFor(int c, Form form, int blockStart, int blockLimit) {
    for (const auto &e : chars) {
        if (e.first >= blockStart && e.first < blockLimit && e.second.form == form &&
            e.second.decomp.size() == 1 && e.second.decomp[0] == c) {
            return e.first;
        }
    }
    return 0;
}

// The aggregation classes, from the shadda ligatures "<isolated> 0020 X 0651".
std::map<int, int> aggregation() {
    std::map<int, int> classes;
    for (int p = 0xfc5e; p <= 0xfc62; ++p) {
        const Char &ch = chars[p];
        if (ch.decomp.size() == 3 && ch.decomp[0] == 0x20) {
            classes[ch.decomp[1]] |= AGGREGATE_MARK;
            classes[ch.decomp[2]] |= AGGREGATE_SHADDA;
        }
    }
    return classes;
}

uint16_t letterLink(int c, const std::map<int, int> &aggregate) {
    // The Lam-Alef placeholders U+065C..U+065F stand for the ligatures of
    // Lam with U+0622, U+0623, U+0625, U+0627 (right-joining, FE70 block).
    static const int kLigatures[] = {0xfef5, 0xfef7, 0xfef9, 0xfefb};
    if (c >= 0x65c && c <= 0x65f) {
        return (uint16_t)(JOIN_RIGHT | ((kLigatures[c - 0x65c] - 0xfe70) << 8));
    }
    const Char &ch = chars[c];
    if (isTashkeel(c)) {
        // The shaper computes tashkeel forms itself; the high byte 1 only
        // makes it visit them.
        auto it = aggregate.find(c);
        return (uint16_t)(TRANSPARENT | 0x100 | (it == aggregate.end() ? 0 : it->second));
    }
    char jt = ch.joiningType;
    if (jt == 0 && (ch.gc == "Mn" || ch.gc == "Me" || ch.gc == "Cf")) jt = 'T';
    int link = 0;
    switch (jt) {
    case 'R': link = JOIN_RIGHT; break;
    case 'L': link = JOIN_LEFT; break;
    case 'D':
    case 'C': link = JOIN_RIGHT | JOIN_LEFT; break;
    case 'T': link = TRANSPARENT; break;
    default: break;
    }
    if (c == 0x644) link |= LAM_TYPE;
    if (c == 0x622 || c == 0x623 || c == 0x625 || c == 0x627) link |= ALEF_TYPE;
    // Presentation forms: the isolated form and the forms after it in one
    // block (isolated, final, initial, medial).
    for (int block = 0; block < 2; ++block) {
        int start = block == 0 ? 0xfe70 : 0xfb50, limit = block == 0 ? 0xff00 : 0xfe00;
        int iso = formFor(c, kIsolated, start, limit);
        if (iso == 0 || iso - start > 0xff) continue;
        bool hasFinal = formFor(c, kFinal, start, limit) == iso + 1;
        bool hasDual = hasFinal && formFor(c, kInitial, start, limit) == iso + 2 &&
                       formFor(c, kMedial, start, limit) == iso + 3;
        if ((link & 3) == 3 && !hasDual) {
            // Only isolated and final forms: shaped as right-joining.
            if (!hasFinal) continue;
            link = (link & ~3) | JOIN_RIGHT;
        }
        if ((link & 3) == JOIN_RIGHT && !hasFinal) continue;
        link |= (block == 1 ? FB50_BLOCK : 0) | ((iso - start) << 8);
        break;
    }
    return (uint16_t)link;
}

uint16_t presentationLink(int p) {
    auto it = chars.find(p);
    if (it == chars.end() || it->second.form == kNone) return 0;
    const Char &ch = it->second;
    if (ch.form == kIsolated && !ch.decomp.empty() && ch.decomp[0] == 0x20) {
        return TRANSPARENT;  // spacing tashkeel forms and shadda ligatures
    }
    static const uint16_t kJoins[] = {0, JOIN_RIGHT, JOIN_LEFT, JOIN_RIGHT | JOIN_LEFT};
    return kJoins[ch.form];
}

uint16_t baseLetter(int p) {
    auto it = chars.find(p);
    if (it == chars.end() || it->second.form == kNone) return 0;
    const std::vector<int> &d = it->second.decomp;
    if (d.size() == 1) return (uint16_t)d[0];
    if (d.size() == 2 && (d[0] == 0x20 || d[0] == 0x640) && isTashkeel(d[1])) return (uint16_t)d[1];
    return 0;
}

void writeArray(FILE *out, const char *type, const char *name, const char *comment, int start,
                int limit, uint16_t (*value)(int)) {
    fprintf(out, "\n// %s\nconst %s %s[%d] = {", comment, type, name, limit - start);
    for (int c = start; c < limit; ++c) {
        fprintf(out, "%s0x%04x,", (c - start) % 8 == 0 ? "\n    " : " ", value(c));
    }
    fprintf(out, "\n};\n");
}

std::map<int, int> gAggregate;
uint16_t arabicLink(int c) {
    return letterLink(c, gAggregate);
}

// The link value the shaper reads for any BMP character: the tables above,
// ZWJ joining both sides, U+206D..U+206F transparent, 0 elsewhere.
uint16_t anyLink(int c) {
    if (c >= 0x622 && c <= 0x6d3) return arabicLink(c);
    if (c == 0x200d) return JOIN_RIGHT | JOIN_LEFT;
    if (c >= 0x206d && c <= 0x206f) return TRANSPARENT;
    if ((c >= 0xfb50 && c <= 0xfc62) || (c >= 0xfe70 && c <= 0xfefc)) return presentationLink(c);
    return 0;
}

// The character the shaper reads c as: the letter of a presentation form
// of U+FB50..U+FBFF or U+FE70..U+FEFC that has one, else c.
int readAs(int c, bool asLetters) {
    if (asLetters && ((c >= 0xfb50 && c <= 0xfbff) || (c >= 0xfe70 && c <= 0xfefc))) {
        int letter = baseLetter(c);
        if (letter != 0) return letter;
    }
    return c;
}

// The gShapingInfo value of c (bidi/shaping_data.h).
uint32_t shapingInfo(int c, bool asLetters) {
    const int letter = readAs(c, asLetters);
    const uint16_t link = anyLink(letter);
    const bool forms = hasPresentationForms(letter, link);
    const uint32_t joins = link & (JOIN_RIGHT | JOIN_LEFT);
    uint32_t info = joins | (joins << 4) | (joins << 6) | (link & TRANSPARENT);
    if (forms) info |= INFO_HAS_FORMS;
    if (link & LAM_TYPE) info |= INFO_LAM;
    if (link & ALEF_TYPE) {
        const int ligature = letter == 0x622 ? 0 : letter == 0x623 ? 1 : letter == 0x625 ? 2 : 3;
        info |= INFO_ALEF | (uint32_t)ligature << INFO_LIGATURE_SHIFT;
    }
    int shown = forms ? isolatedForm(link) : letter;
    if (isTashkeel(letter)) {
        // Isolated U+FE70 + 2 x n; medial one above, but never U+064C, U+064D.
        shown = 0xfe70 + 2 * (letter - 0x64b);
        if (letter != 0x64c && letter != 0x64d) info |= INFO_HAS_FORMS;
    }
    return info | ((uint32_t)((shown - c) & 0xffff) << INFO_DELTA_SHIFT);
}

// The two-stage table: equal rows shared, the all-zero row first.
struct ShapingTable {
    std::vector<std::vector<uint32_t>> rows{std::vector<uint32_t>(256, 0)};
    int blockRow[2][256];
};

ShapingTable shapingTable() {
    ShapingTable t;
    for (int kind = 0; kind < 2; ++kind) {
        for (int block = 0; block < 256; ++block) {
            std::vector<uint32_t> row(256);
            for (int k = 0; k < 256; ++k) row[k] = shapingInfo(block << 8 | k, kind == 0);
            size_t r = 0;
            while (r < t.rows.size() && t.rows[r] != row) ++r;
            if (r == t.rows.size()) t.rows.push_back(row);
            t.blockRow[kind][block] = (int)r;
        }
    }
    return t;
}

bool writeShapingTable(FILE *out) {
    const ShapingTable t = shapingTable();
    if ((int)t.rows.size() != kShapingRows) {
        fprintf(stderr, "zylgenshaping: %d rows of gShapingInfo, the header says %d\n",
                (int)t.rows.size(), kShapingRows);
        return false;
    }
    fprintf(out, "\n// For each block of 256 characters, (its row - the block) * 256: presentation "
                 "forms read as\n// letters, and kept.\nconst int32_t gShapingOffsets[2][256] = {");
    for (int kind = 0; kind < 2; ++kind) {
        fprintf(out, "\n    {");
        for (int block = 0; block < 256; ++block) {
            fprintf(out, "%s%d,", block % 8 == 0 ? "\n        " : " ",
                    (t.blockRow[kind][block] - block) * 256);
        }
        fprintf(out, "\n    },");
    }
    fprintf(out,
            "\n};\n\n// The shaping values, %d rows of 256.\nconst uint32_t gShapingInfo[%d] = {",
            kShapingRows, kShapingRows * 256);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        fprintf(out, "\n    // row %d", (int)r);
        for (int k = 0; k < 256; ++k) {
            fprintf(out, "%s0x%08x,", k % 6 == 0 ? "\n    " : " ", t.rows[r][k]);
        }
    }
    fprintf(out, "\n};\n");
    return true;
}
}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: zylgenshaping UCD_DIR OUTPUT_ROOT\n");
        return 2;
    }
    std::string ucd = argv[1], root = argv[2];
    bool ok = readLines(ucd + "/UnicodeData.txt", [](const std::vector<std::string> &f) {
        int c = (int)strtol(f[0].c_str(), nullptr, 16);
        Char &ch = chars[c];
        ch.gc = f[2];
        std::string d = f[5];
        if (!d.empty() && d[0] == '<') {
            ch.form = formOf(d.substr(0, d.find('>') + 1));
            d = d.substr(d.find('>') + 1);
        }
        std::stringstream ss(d);
        std::string cp;
        while (ss >> cp) ch.decomp.push_back((int)strtol(cp.c_str(), nullptr, 16));
    });
    ok = ok && readLines(ucd + "/ArabicShaping.txt", [](const std::vector<std::string> &f) {
             int c = (int)strtol(f[0].c_str(), nullptr, 16);
             chars[c].joiningType = f[2].empty() ? 0 : f[2][0];
         });
    if (!ok) return 1;
    gAggregate = aggregation();

    std::string path = root + "/bidi/generated/shaping_data.cpp";
    FILE *out = fopen(path.c_str(), "w");
    if (out == nullptr) {
        fprintf(stderr, "zylgenshaping: cannot write %s\n", path.c_str());
        return 1;
    }
    fprintf(out,
            "// Generated by tools/gen_shaping from UnicodeData.txt and ArabicShaping.txt (UCD "
            "5.1.0); do not edit.\n"
            "#include \"bidi/shaping_data.h\"\n\nU_NAMESPACE_BEGIN\nnamespace shaping {\n");
    writeArray(out, "uint16_t", "gArabicLinks", "Link values of U+0622..U+06D3.", 0x622, 0x6d4,
               arabicLink);
    writeArray(out, "uint16_t", "gPresentationLinksFB", "Link values of U+FB50..U+FC62.", 0xfb50,
               0xfc63, presentationLink);
    writeArray(out, "uint16_t", "gPresentationLinksFE", "Link values of U+FE70..U+FEFC.", 0xfe70,
               0xfefd, presentationLink);
    writeArray(out, "UChar", "gPresentationToLetterFB",
               "The letter (or tashkeel) of each form in U+FB50..U+FBFF, 0 for none.", 0xfb50,
               0xfc00, baseLetter);
    writeArray(out, "UChar", "gPresentationToLetterFE",
               "The letter (or tashkeel) of each form in U+FE70..U+FEFC, 0 for none.", 0xfe70,
               0xfefd, baseLetter);
    const bool written = writeShapingTable(out);
    fprintf(out, "\n}  // namespace shaping\nU_NAMESPACE_END\n");
    if (fclose(out) != 0 || !written) {
        fprintf(stderr, "zylgenshaping: cannot write %s\n", path.c_str());
        return 1;
    }
    printf("wrote %s\n", path.c_str());
    return 0;
}
