// gen_case_props: builds the compiled-in case-property tables of the library
// (props/generated/case_props_data.cpp) from the Unicode Character Database.
//
//   gen_case_props --ucd <dir of UnicodeData.txt> --out <file.cpp> [--compare <file>] [--quiet]
//
// Inputs (Unicode 5.1.0): UnicodeData.txt (general category, combining class,
// simple mappings), SpecialCasing.txt (unconditional full mappings),
// CaseFolding.txt (C, S, F and T foldings), PropList.txt (Soft_Dotted),
// DerivedCoreProperties.txt (Lowercase, Uppercase) and
// auxiliary/WordBreakProperty.txt (MidLetter, MidNumLet for case-ignorable).
//
// Output: one 16-bit properties word per code point in a UTrie (built with the
// library's own trie builder), an array of exception entries for the code
// points whose mappings do not fit the word, and the reverse-folding (unfold)
// table; the layout is described in props/case_props_data.h.
//
// With --compare, the output is written and then compared byte for byte with
// the given file (exit 1 when they differ): the check that the committed
// tables are what the generator makes. Exit 77 when the UCD is not there.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/trie.h"

namespace {

constexpr int32_t kCodePoints = 0x110000;

// ---- parsing ----------------------------------------------------------------

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return "";
    }
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> splitFields(const std::string &line) {
    std::string body = line.substr(0, line.find('#'));
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t semi = body.find(';', start);
        fields.push_back(
            trim(body.substr(start, semi == std::string::npos ? std::string::npos : semi - start)));
        if (semi == std::string::npos) {
            break;
        }
        start = semi + 1;
    }
    return fields;
}

[[noreturn]] void fail(const std::string &message) {
    std::cerr << "gen_case_props: " << message << "\n";
    std::exit(1);
}

int32_t parseCodePoint(const std::string &s) {
    char *end = nullptr;
    long v = std::strtol(s.c_str(), &end, 16);
    if (s.empty() || *end != 0 || v < 0 || v >= kCodePoints) {
        fail("bad code point '" + s + "'");
    }
    return (int32_t)v;
}

std::u32string parseCodePoints(const std::string &s) {
    std::u32string out;
    std::istringstream in(s);
    std::string word;
    while (in >> word) {
        out.push_back((char32_t)parseCodePoint(word));
    }
    return out;
}

// "XXXX" or "XXXX..YYYY" -> [start, end]
void parseRange(const std::string &s, int32_t &start, int32_t &end) {
    size_t dots = s.find("..");
    if (dots == std::string::npos) {
        start = end = parseCodePoint(s);
    } else {
        start = parseCodePoint(s.substr(0, dots));
        end = parseCodePoint(s.substr(dots + 2));
    }
}

template <typename F>
void forEachLine(const std::string &path, F f) {
    std::ifstream in(path);
    if (!in) {
        fail("cannot read " + path);
    }
    std::string line;
    while (std::getline(in, line)) {
        std::string body = trim(line.substr(0, line.find('#')));
        if (!body.empty()) {
            f(line);
        }
    }
}

// ---- the UCD facts the case tables need --------------------------------------

struct Ucd {
    std::vector<std::string> gc = std::vector<std::string>(kCodePoints, "Cn");
    std::vector<uint8_t> ccc = std::vector<uint8_t>(kCodePoints, 0);
    std::vector<int32_t> lower, upper, title;  // simple mappings, -1 = none
    std::vector<int32_t> fold;                 // simple folding (C, S), -1 = none
    std::map<int32_t, std::u32string> fullLower, fullUpper, fullTitle, fullFold;
    std::set<int32_t> turkicFold;                    // code points with a T folding
    std::vector<std::u32string> conditionalResults;  // results of conditional rows
    std::vector<bool> isLowercase = std::vector<bool>(kCodePoints, false);
    std::vector<bool> isUppercase = std::vector<bool>(kCodePoints, false);
    std::vector<bool> isSoftDotted = std::vector<bool>(kCodePoints, false);
    std::vector<bool> isMidLetter = std::vector<bool>(kCodePoints, false);  // MidLetter, MidNumLet

    Ucd()
        : lower(kCodePoints, -1), upper(kCodePoints, -1), title(kCodePoints, -1),
          fold(kCodePoints, -1) {}
};

void readUnicodeData(const std::string &dir, Ucd &ucd) {
    int32_t rangeStart = -1;
    forEachLine(dir + "/UnicodeData.txt", [&](const std::string &line) {
        std::vector<std::string> f = splitFields(line);
        if (f.size() < 15) {
            fail("UnicodeData.txt: short line: " + line);
        }
        int32_t c = parseCodePoint(f[0]);
        const std::string &name = f[1];
        if (name.size() > 8 && name.compare(name.size() - 8, 8, ", First>") == 0) {
            rangeStart = c;
            return;
        }
        int32_t first = c;
        if (name.size() > 7 && name.compare(name.size() - 7, 7, ", Last>") == 0) {
            if (rangeStart < 0) {
                fail("UnicodeData.txt: range end without start: " + line);
            }
            first = rangeStart;
            rangeStart = -1;
        }
        for (int32_t x = first; x <= c; ++x) {
            ucd.gc[x] = f[2];
            ucd.ccc[x] = (uint8_t)std::atoi(f[3].c_str());
        }
        if (!f[12].empty()) ucd.upper[c] = parseCodePoint(f[12]);
        if (!f[13].empty()) ucd.lower[c] = parseCodePoint(f[13]);
        // An empty titlecase field means "same as the uppercase mapping".
        if (!f[14].empty()) {
            ucd.title[c] = parseCodePoint(f[14]);
        } else {
            ucd.title[c] = ucd.upper[c];
        }
    });
}

void readSpecialCasing(const std::string &dir, Ucd &ucd) {
    // code; lower; title; upper; [condition list;]
    forEachLine(dir + "/SpecialCasing.txt", [&](const std::string &line) {
        std::vector<std::string> f = splitFields(line);
        if (f.size() < 4) {
            fail("SpecialCasing.txt: short line: " + line);
        }
        int32_t c = parseCodePoint(f[0]);
        std::u32string lo = parseCodePoints(f[1]), ti = parseCodePoints(f[2]),
                       up = parseCodePoints(f[3]);
        bool conditional = f.size() > 4 && !f[4].empty();
        if (conditional) {
            // Implemented by fixed code; remembered for Case_Sensitive only.
            for (const std::u32string *s : {&lo, &ti, &up}) {
                if (*s != std::u32string(1, (char32_t)c)) {
                    ucd.conditionalResults.push_back(*s);
                    ucd.conditionalResults.push_back(std::u32string(1, (char32_t)c));
                }
            }
            return;
        }
        ucd.fullLower[c] = lo;
        ucd.fullTitle[c] = ti;
        ucd.fullUpper[c] = up;
    });
}

void readCaseFolding(const std::string &dir, Ucd &ucd) {
    forEachLine(dir + "/CaseFolding.txt", [&](const std::string &line) {
        std::vector<std::string> f = splitFields(line);
        if (f.size() < 3) {
            fail("CaseFolding.txt: short line: " + line);
        }
        int32_t c = parseCodePoint(f[0]);
        std::u32string to = parseCodePoints(f[2]);
        if (f[1] == "C" || f[1] == "S") {
            if (to.size() != 1) fail("CaseFolding.txt: simple folding to a string: " + line);
            ucd.fold[c] = (int32_t)to[0];
        } else if (f[1] == "F") {
            ucd.fullFold[c] = to;
        } else if (f[1] == "T") {
            ucd.turkicFold.insert(c);
            ucd.conditionalResults.push_back(to);
            ucd.conditionalResults.push_back(std::u32string(1, (char32_t)c));
        } else {
            fail("CaseFolding.txt: unknown status: " + line);
        }
    });
}

void readBinary(const std::string &path, const std::set<std::string> &names,
                std::vector<bool> &out) {
    forEachLine(path, [&](const std::string &line) {
        std::vector<std::string> f = splitFields(line);
        if (f.size() < 2 || names.count(f[1]) == 0) {
            return;
        }
        int32_t start, end;
        parseRange(f[0], start, end);
        for (int32_t c = start; c <= end; ++c) {
            out[c] = true;
        }
    });
}

// ---- encoding ------------------------------------------------------------------

// Properties word.
constexpr uint16_t kTypeNone = 0, kTypeLower = 1, kTypeUpper = 2, kTypeTitle = 3;
constexpr uint16_t kSensitive = 4;
constexpr uint16_t kException = 8;
constexpr uint16_t kDotSoft = 0x10, kDotAbove = 0x20, kDotOther = 0x30;
constexpr uint16_t kIgnorable = 0x40;
constexpr int kDeltaShift = 6;
constexpr int kExcShift = 4;
constexpr int32_t kMaxDelta = 511, kMinDelta = -512;
constexpr int32_t kMaxExceptions = 1 << 12;

// Exception word.
enum {
    kSlotLower = 0,
    kSlotFold = 1,
    kSlotUpper = 2,
    kSlotTitle = 3,
    kSlotClosure = 6,
    kSlotFull = 7
};
constexpr uint16_t kExcDoubleSlots = 0x100;
constexpr int kExcDotShift = 8;
constexpr uint16_t kExcConditionalSpecial = 0x4000;
constexpr uint16_t kExcConditionalFold = 0x8000;

// The code points whose full mappings are decided by fixed rules in the
// library (SpecialCasing conditions and the Turkic foldings).
const std::set<int32_t> kConditionalSpecial = {0x49,  0x4A,  0x12E, 0xCC,  0xCD,
                                               0x128, 0x130, 0x307, 0x3A3, 0x69};
// The code points whose closure is fixed in the library (dotted/dotless i).
const std::set<int32_t> kFixedClosure = {0x49, 0x69, 0x130, 0x131};

void appendUtf16(std::vector<uint16_t> &out, char32_t c) {
    if (c <= 0xffff) {
        out.push_back((uint16_t)c);
    } else {
        out.push_back((uint16_t)((c >> 10) + 0xd7c0));
        out.push_back((uint16_t)(0xdc00 | (c & 0x3ff)));
    }
}

std::vector<uint16_t> toUtf16(const std::u32string &s) {
    std::vector<uint16_t> out;
    for (char32_t c : s) {
        appendUtf16(out, c);
    }
    return out;
}

struct UnionFind {
    std::vector<int32_t> parent;
    explicit UnionFind(int32_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int32_t find(int32_t x) {
        while (parent[x] != x) {
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    }
    void unite(int32_t a, int32_t b) {
        a = find(a);
        b = find(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
};

struct Tables {
    std::vector<uint16_t> props = std::vector<uint16_t>(kCodePoints, 0);
    std::vector<uint16_t> exceptions;
    std::vector<uint16_t> unfold;
    int32_t unfoldRows = 0, unfoldRowWidth = 0, unfoldStringWidth = 0;
    int32_t maxFullLength = 0;
    int32_t exceptionCodePoints = 0;
};

// Case-equivalence classes: code points with the same simple folding or the same full
// folding are equivalent (Unicode caseless matching).
class CaseClasses {
public:
    explicit CaseClasses(const Ucd &ucd) : uf(kCodePoints) {
        for (int32_t c = 0; c < kCodePoints; ++c) {
            if (ucd.fold[c] >= 0) uf.unite(c, ucd.fold[c]);
        }
        std::map<std::u32string, std::vector<int32_t>> byFullFold;
        for (const auto &e : ucd.fullFold) {
            byFullFold[e.second].push_back(e.first);
        }
        for (const auto &e : byFullFold) {
            for (int32_t c : e.second) uf.unite(c, e.second[0]);
        }
        std::set<int32_t> related;
        for (int32_t c = 0; c < kCodePoints; ++c) {
            if (ucd.fold[c] >= 0) {
                related.insert(c);
                related.insert(ucd.fold[c]);
            }
        }
        for (const auto &e : ucd.fullFold) related.insert(e.first);
        for (int32_t c : related) classes[uf.find(c)].insert(c);
    }
    // The class of c (c alone when it has none).
    std::set<int32_t> of(int32_t c) {
        auto it = classes.find(uf.find(c));
        return it != classes.end() ? it->second : std::set<int32_t>{c};
    }

private:
    UnionFind uf;
    std::map<int32_t, std::set<int32_t>> classes;
};

// Case_Sensitive: every code point that has a simple or full case mapping or folding,
// or occurs in the result of one.
std::vector<bool> caseSensitive(const Ucd &ucd) {
    std::vector<bool> sensitive(kCodePoints, false);
    auto markString = [&](const std::u32string &s) {
        for (char32_t x : s) sensitive[x] = true;
    };
    for (int32_t c = 0; c < kCodePoints; ++c) {
        for (int32_t m : {ucd.lower[c], ucd.upper[c], ucd.title[c], ucd.fold[c]}) {
            if (m >= 0 && m != c) {
                sensitive[c] = true;
                sensitive[m] = true;
            }
        }
    }
    for (const auto *full : {&ucd.fullLower, &ucd.fullUpper, &ucd.fullTitle, &ucd.fullFold}) {
        for (const auto &e : *full) {
            if (e.second != std::u32string(1, (char32_t)e.first)) {
                sensitive[e.first] = true;
                markString(e.second);
            }
        }
    }
    for (const std::u32string &s : ucd.conditionalResults) markString(s);
    return sensitive;
}

// What the tables say about one code point.
struct CaseFacts {
    uint16_t type = kTypeNone, dot = 0;
    bool ignorable = false;
    int32_t lo = 0, up = 0, ti = 0, fo = 0;  // simple mappings (the code point: none)
    std::u32string fLo, fUp, fTi, fFo;       // full mappings
    bool conditionalSpecial = false, conditionalFold = false;
    std::set<int32_t> others;  // the rest of its case class
};

CaseFacts caseFactsOf(const Ucd &ucd, int32_t c, CaseClasses &classes) {
    CaseFacts f;
    const std::string &gc = ucd.gc[c];
    f.type = gc == "Lt"           ? kTypeTitle
             : ucd.isLowercase[c] ? kTypeLower
             : ucd.isUppercase[c] ? kTypeUpper
                                  : kTypeNone;
    f.dot = ucd.isSoftDotted[c] ? kDotSoft
            : ucd.ccc[c] == 230 ? kDotAbove
            : ucd.ccc[c] != 0   ? kDotOther
                                : 0;
    // Case-ignorable after Unicode 5.1 section 3.13: Mn, Me, Cf, Lm, Sk and the
    // word-internal punctuation (Word_Break MidLetter; MidNumLet too, which
    // holds the apostrophe U+0027 and U+2019 since 5.1).
    f.ignorable =
        gc == "Mn" || gc == "Me" || gc == "Cf" || gc == "Lm" || gc == "Sk" || ucd.isMidLetter[c];

    f.lo = ucd.lower[c] >= 0 ? ucd.lower[c] : c;
    f.up = ucd.upper[c] >= 0 ? ucd.upper[c] : c;
    f.ti = ucd.title[c] >= 0 ? ucd.title[c] : c;
    f.fo = ucd.fold[c] >= 0 ? ucd.fold[c] : c;
    auto fullOr = [&](const std::map<int32_t, std::u32string> &m, int32_t simple) {
        auto it = m.find(c);
        return it != m.end() ? it->second : std::u32string(1, (char32_t)simple);
    };
    f.fLo = fullOr(ucd.fullLower, f.lo);
    f.fUp = fullOr(ucd.fullUpper, f.up);
    f.fTi = fullOr(ucd.fullTitle, f.ti);
    f.fFo = fullOr(ucd.fullFold, f.fo);
    f.conditionalSpecial = kConditionalSpecial.count(c) != 0;
    f.conditionalFold = ucd.turkicFold.count(c) != 0;

    f.others = classes.of(c);
    f.others.erase(c);
    if (kFixedClosure.count(c)) f.others.clear();
    return f;
}

// Whether the properties word alone answers every question about c; delta: the case
// mapping it holds.
bool fitsWord(const CaseFacts &f, int32_t c, int32_t &delta) {
    delta = 0;
    bool fits = !f.conditionalSpecial && !f.conditionalFold;
    if (f.type == kTypeLower) {
        delta = f.up - c;
        fits = fits && f.lo == c && f.ti == f.up && f.fo == c;
    } else if (f.type != kTypeNone) {
        delta = f.lo - c;
        fits = fits && f.up == c && f.ti == c && f.fo == f.lo;
    } else {
        fits = fits && f.lo == c && f.up == c && f.ti == c && f.fo == c;
    }
    fits = fits && delta >= kMinDelta && delta <= kMaxDelta;
    fits = fits && f.fLo == std::u32string(1, (char32_t)f.lo) &&
           f.fUp == std::u32string(1, (char32_t)f.up) &&
           f.fTi == std::u32string(1, (char32_t)f.ti) && f.fFo == std::u32string(1, (char32_t)f.fo);
    std::set<int32_t> wordClosure;
    if (f.type != kTypeNone && delta != 0) wordClosure.insert(c + delta);
    if (!kFixedClosure.count(c)) fits = fits && wordClosure == f.others;
    return fits;
}

// The exception entry of c: the exception word, its slots, then the full mapping
// strings and the closure string. maxFullLength: the longest full mapping so far.
std::vector<uint16_t> exceptionEntry(const CaseFacts &f, int32_t c, int32_t &maxFullLength) {
    std::array<int32_t, 8> slot;
    slot.fill(-1);
    if (f.lo != c) slot[kSlotLower] = f.lo;
    if (f.fo != (slot[kSlotLower] >= 0 ? slot[kSlotLower] : c)) slot[kSlotFold] = f.fo;
    if (f.up != c) slot[kSlotUpper] = f.up;
    if (f.ti != (slot[kSlotUpper] >= 0 ? slot[kSlotUpper] : c)) slot[kSlotTitle] = f.ti;

    std::vector<uint16_t> strLo, strFo, strUp, strTi;
    if (!f.conditionalSpecial) {
        if (f.fLo != std::u32string(1, (char32_t)f.lo)) strLo = toUtf16(f.fLo);
        if (f.fUp != std::u32string(1, (char32_t)f.up)) strUp = toUtf16(f.fUp);
        if (f.fTi != std::u32string(1, (char32_t)f.ti)) strTi = toUtf16(f.fTi);
    }
    if (!f.conditionalFold && f.fFo != std::u32string(1, (char32_t)f.fo)) strFo = toUtf16(f.fFo);
    for (const auto *s : {&strLo, &strFo, &strUp, &strTi}) {
        if (s->size() > 15) fail("full mapping longer than 15 units");
        maxFullLength = std::max(maxFullLength, (int32_t)s->size());
    }
    bool haveFull = !strLo.empty() || !strFo.empty() || !strUp.empty() || !strTi.empty();
    if (haveFull) {
        slot[kSlotFull] = (int32_t)(strLo.size() | (strFo.size() << 4) | (strUp.size() << 8) |
                                    (strTi.size() << 12));
    }

    // The closure string: the equivalent code points that the slots do not
    // already give.
    std::vector<uint16_t> closure;
    for (int32_t x : f.others) {
        bool inSlots = false;
        for (int s = 0; s < 4; ++s) inSlots = inSlots || slot[s] == x;
        if (!inSlots) appendUtf16(closure, (char32_t)x);
    }
    if (closure.size() > 15) fail("closure string longer than 15 units");
    if (!closure.empty()) slot[kSlotClosure] = (int32_t)closure.size();

    bool doubleSlots = false;
    for (int s = 0; s < 8; ++s) doubleSlots = doubleSlots || slot[s] > 0xffff;
    uint16_t excWord = (uint16_t)(f.dot << kExcDotShift);
    if (doubleSlots) excWord |= kExcDoubleSlots;
    if (f.conditionalSpecial) excWord |= kExcConditionalSpecial;
    if (f.conditionalFold) excWord |= kExcConditionalFold;
    std::vector<uint16_t> entry(1, 0);
    for (int s = 0; s < 8; ++s) {
        if (slot[s] < 0) continue;
        excWord |= (uint16_t)(1u << s);
        if (doubleSlots) entry.push_back((uint16_t)(slot[s] >> 16));
        entry.push_back((uint16_t)slot[s]);
    }
    entry[0] = excWord;
    for (const auto *s : {&strLo, &strFo, &strUp, &strTi, &closure}) {
        entry.insert(entry.end(), s->begin(), s->end());
    }
    return entry;
}

// The unfold table: one row per full folding string (two or more units), with the code
// points that fold to it, sorted by the string.
void buildUnfold(const Ucd &ucd, Tables &t) {
    std::map<std::vector<uint16_t>, std::vector<uint16_t>> rows;
    for (const auto &e : ucd.fullFold) {
        std::vector<uint16_t> s = toUtf16(e.second);
        if (s.size() < 2) continue;
        appendUtf16(rows[s], (char32_t)e.first);
    }
    size_t stringWidth = 0, cpWidth = 0;
    for (const auto &r : rows) {
        stringWidth = std::max(stringWidth, r.first.size());
        cpWidth = std::max(cpWidth, r.second.size());
    }
    t.unfoldRows = (int32_t)rows.size();
    t.unfoldStringWidth = (int32_t)stringWidth;
    t.unfoldRowWidth = (int32_t)(stringWidth + cpWidth);
    t.unfold.assign((rows.size() + 1) * t.unfoldRowWidth, 0);
    t.unfold[0] = (uint16_t)t.unfoldRows;
    t.unfold[1] = (uint16_t)t.unfoldRowWidth;
    t.unfold[2] = (uint16_t)t.unfoldStringWidth;
    size_t row = 1;
    for (const auto &r : rows) {  // std::map orders the strings by code unit
        uint16_t *p = &t.unfold[row * t.unfoldRowWidth];
        std::copy(r.first.begin(), r.first.end(), p);
        std::copy(r.second.begin(), r.second.end(), p + stringWidth);
        ++row;
    }
}

// The properties word of every code point, the exception entries (identical entries
// shared) and the unfold table.
Tables encode(const Ucd &ucd) {
    Tables t;
    CaseClasses classes(ucd);
    std::vector<bool> sensitive = caseSensitive(ucd);
    std::map<std::vector<uint16_t>, int32_t> sharedEntries;
    for (int32_t c = 0; c < kCodePoints; ++c) {
        CaseFacts f = caseFactsOf(ucd, c, classes);
        uint16_t word = f.type | (sensitive[c] ? kSensitive : 0);
        int32_t delta = 0;
        if (fitsWord(f, c, delta)) {
            word |= f.dot;
            if (f.type == kTypeNone) {
                if (f.ignorable) word |= kIgnorable;
            } else {
                word |= (uint16_t)((uint32_t)delta << kDeltaShift);
            }
            t.props[c] = word;
            continue;
        }
        std::vector<uint16_t> entry = exceptionEntry(f, c, t.maxFullLength);
        int32_t offset;
        auto shared = sharedEntries.find(entry);
        if (shared != sharedEntries.end()) {
            offset = shared->second;
        } else {
            offset = (int32_t)t.exceptions.size();
            if (offset >= kMaxExceptions) fail("exception index beyond 12 bits");
            t.exceptions.insert(t.exceptions.end(), entry.begin(), entry.end());
            sharedEntries[entry] = offset;
        }
        ++t.exceptionCodePoints;
        t.props[c] = (uint16_t)(word | kException | (offset << kExcShift));
    }
    // The fixed strings of the conditional rules are full mappings too.
    t.maxFullLength = std::max(t.maxFullLength, 3);
    buildUnfold(ucd, t);
    return t;
}

// ---- the trie --------------------------------------------------------------------

// A trie as it is written: its index and data units (without the header), and their
// lengths.
struct BuiltTrie {
    std::vector<uint16_t> units;
    int32_t indexLength = 0, dataLength = 0;
};

// Serializes values (one per code point, 0 = initial value) into a 16-bit trie.
BuiltTrie buildTrie(const std::vector<uint16_t> &values, bool latin1Linear) {
    UTrieBuilder *builder = utrie_open(nullptr, nullptr, UTRIE_MAX_BUILD_TIME_DATA_LENGTH, 0, 0,
                                       latin1Linear ? true : false);
    if (builder == nullptr) fail("utrie_open failed");
    for (int32_t c = 0; c < (int32_t)values.size(); ++c) {
        if (values[c] != 0 && !utrie_set32(builder, c, values[c])) {
            fail("utrie_set32 failed");
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    std::vector<uint8_t> bytes(512 * 1024);
    int32_t length =
        utrie_serialize(builder, bytes.data(), (int32_t)bytes.size(), nullptr, true, &status);
    utrie_close(builder);
    if (U_FAILURE(status) || length <= UTRIE_HEADER_LENGTH || length > (int32_t)bytes.size()) {
        fail(std::string("utrie_serialize failed: ") + u_errorName(status));
    }
    int32_t header[4];
    std::memcpy(header, bytes.data(), sizeof(header));
    if ((uint32_t)header[0] != UTRIE_SIGNATURE) fail("bad trie signature");
    BuiltTrie built;
    built.indexLength = header[2];
    built.dataLength = header[3];
    if (UTRIE_HEADER_LENGTH + 2 * (built.indexLength + built.dataLength) != length) {
        fail("unexpected trie length");
    }
    built.units.resize(built.indexLength + built.dataLength);
    std::memcpy(built.units.data(), bytes.data() + UTRIE_HEADER_LENGTH, 2 * built.units.size());

    // Check the serialized trie against the words it was built from.
    UTrie trie;
    status = U_ZERO_ERROR;
    if (utrie_unserialize(&trie, bytes.data(), length, &status) != length) {
        fail("utrie_unserialize rejects the trie");
    }
    for (int32_t c = 0; c < kCodePoints; ++c) {
        uint16_t expected = c < (int32_t)values.size() ? values[c] : 0;
        if (utrie_lookup16(&trie, c) != expected) fail("trie lookup differs from the data");
    }
    return built;
}

// ---- output ------------------------------------------------------------------------

void writeArray(std::ostream &out, const char *type, const char *name,
                const std::vector<uint16_t> &v) {
    out << "const " << type << " " << name << "[" << v.size() << "] = {";
    for (size_t i = 0; i < v.size(); ++i) {
        if (i % 12 == 0) out << "\n    ";
        char buf[16];
        std::snprintf(buf, sizeof(buf), "0x%04x,", v[i]);
        out << buf << (i % 12 == 11 || i + 1 == v.size() ? "" : " ");
    }
    out << "\n};\n\n";
}

std::string render(const Tables &t, const BuiltTrie &trie, const BuiltTrie &lowerTrie) {
    const int32_t indexLength = trie.indexLength, dataLength = trie.dataLength;
    const int32_t lowerIndexLength = lowerTrie.indexLength;
    int32_t trieBytes = UTRIE_HEADER_LENGTH + 2 * (indexLength + dataLength);
    int32_t indexes[16] = {16};
    indexes[1] =
        16 * 4 + trieBytes + 2 * (int32_t)t.exceptions.size() + 2 * (int32_t)t.unfold.size();
    indexes[2] = trieBytes;
    indexes[3] = (int32_t)t.exceptions.size();
    indexes[4] = (int32_t)t.unfold.size();
    indexes[15] = t.maxFullLength;

    std::ostringstream out;
    out << "// Generated by tools/gen_case_props from UnicodeData.txt, SpecialCasing.txt, "
           "CaseFolding.txt, PropList.txt, DerivedCoreProperties.txt and "
           "auxiliary/WordBreakProperty.txt of Unicode 5.1.0; do not edit.\n";
    out << "// Trie " << indexLength << " index + " << dataLength << " data entries, "
        << t.exceptions.size() << " exception units for " << t.exceptionCodePoints
        << " code points, unfold " << t.unfoldRows << " rows x " << t.unfoldRowWidth
        << " units; layout in props/case_props_data.h.\n\n";
    out << "#include \"props/case_props_data.h\"\n\n";
    out << "const int32_t ucase_props_indexes[UCASE_IX_TOP] = {";
    for (int i = 0; i < 16; ++i) out << (i % 8 == 0 ? "\n    " : " ") << indexes[i] << ",";
    out << "\n};\n\n";
    writeArray(out, "uint16_t", "ucase_props_trieIndex", trie.units);
    writeArray(out, "uint16_t", "ucase_props_exceptions", t.exceptions);
    writeArray(out, "uint16_t", "ucase_props_unfold", t.unfold);
    out << "// Simple lowercase deltas of U+0000..U+FFFF (index " << lowerIndexLength << " + data "
        << lowerTrie.units.size() - lowerIndexLength << " entries).\n";
    writeArray(out, "uint16_t", "ucase_props_lowerDeltaTrie", lowerTrie.units);
    out << "const UCaseData ucase_props_singleton = {\n"
           "    nullptr,\n"
           "    ucase_props_indexes,\n"
           "    ucase_props_exceptions,\n"
           "    ucase_props_unfold,\n"
           "    {ucase_props_trieIndex, nullptr, utrie_defaultGetFoldingOffset, "
        << indexLength << ", " << dataLength
        << ", 0, TRUE},\n"
           "    {1, 1, 5, 2},\n"
           "};\n";
    return out.str();
}

// ---- the phases of main ------------------------------------------------------------

struct Options {
    std::string ucdDir, outPath, comparePath;
    bool quiet = false;
};

const char kUsage[] = "usage: gen_case_props --ucd DIR --out FILE [--compare FILE] [--quiet]\n";

bool parseOptions(int argc, char **argv, Options &o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--ucd" && i + 1 < argc) {
            o.ucdDir = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            o.outPath = argv[++i];
        } else if (a == "--compare" && i + 1 < argc) {
            o.comparePath = argv[++i];
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            return false;
        }
    }
    return !o.ucdDir.empty() && !o.outPath.empty();
}

Ucd readUcd(const std::string &dir) {
    Ucd ucd;
    readUnicodeData(dir, ucd);
    readSpecialCasing(dir, ucd);
    readCaseFolding(dir, ucd);
    readBinary(dir + "/DerivedCoreProperties.txt", {"Lowercase"}, ucd.isLowercase);
    readBinary(dir + "/DerivedCoreProperties.txt", {"Uppercase"}, ucd.isUppercase);
    readBinary(dir + "/PropList.txt", {"Soft_Dotted"}, ucd.isSoftDotted);
    readBinary(dir + "/auxiliary/WordBreakProperty.txt", {"MidLetter", "MidNumLet"},
               ucd.isMidLetter);
    if (ucd.turkicFold != std::set<int32_t>{0x49, 0x130}) {
        fail("the Turkic foldings are expected on U+0049 and U+0130 only");
    }
    return ucd;
}

// u_tolower's own table: the lowercase delta of every BMP code point, modulo 0x10000
// (BMP letters lowercase into the BMP), without exceptions.
std::vector<uint16_t> lowercaseDeltas(const Ucd &ucd) {
    std::vector<uint16_t> lowerDeltas(0x10000, 0);
    for (int32_t c = 0; c < 0x10000; ++c) {
        int32_t lower = ucd.lower[c] >= 0 ? ucd.lower[c] : c;
        if (lower > 0xffff) fail("a BMP code point lowercases beyond the BMP");
        lowerDeltas[c] = (uint16_t)(lower - c);
    }
    return lowerDeltas;
}

void writeFile(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) fail("cannot write " + path);
}

void printSummary(const Tables &t, const BuiltTrie &trie, const BuiltTrie &lowerTrie) {
    std::cout << "trie: " << trie.indexLength << " index + " << trie.dataLength << " data entries ("
              << UTRIE_HEADER_LENGTH + 2 * (trie.indexLength + trie.dataLength) << " bytes)\n"
              << "exceptions: " << t.exceptions.size() << " units for " << t.exceptionCodePoints
              << " code points\n"
              << "unfold: " << t.unfoldRows << " rows x " << t.unfoldRowWidth
              << " units, string width " << t.unfoldStringWidth << " (" << t.unfold.size()
              << " units)\n"
              << "longest full mapping: " << t.maxFullLength << " units\n"
              << "lowercase delta trie: " << lowerTrie.indexLength << " index + "
              << lowerTrie.dataLength << " data entries\n";
}

// 0 when the committed file at o.comparePath is the generated text, else 1.
int compareWithCommitted(const Options &o, const std::string &text) {
    std::ifstream in(o.comparePath, std::ios::binary);
    std::stringstream committed;
    committed << in.rdbuf();
    if (!in || committed.str() != text) {
        std::cerr << "gen_case_props: " << o.comparePath << " differs from the generated "
                  << o.outPath << ": run tools/gen_case_props/regenerate.sh\n";
        return 1;
    }
    if (!o.quiet) std::cout << o.comparePath << " is up to date\n";
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    if (!std::ifstream(o.ucdDir + "/UnicodeData.txt")) {
        std::cerr << "gen_case_props: no UnicodeData.txt in " << o.ucdDir << " (skipped)\n";
        return 77;
    }
    Ucd ucd = readUcd(o.ucdDir);
    Tables t = encode(ucd);
    BuiltTrie trie = buildTrie(t.props, true);
    BuiltTrie lowerTrie = buildTrie(lowercaseDeltas(ucd), false);
    std::string text = render(t, trie, lowerTrie);
    writeFile(o.outPath, text);
    if (!o.quiet) printSummary(t, trie, lowerTrie);
    return o.comparePath.empty() ? 0 : compareWithCommitted(o, text);
}
