// gen_norm UCD_DIR OUTPUT_ROOT
//
// Writes the compiled-in normalization tables from the Unicode Character
// Database 5.1.0 into OUTPUT_ROOT/normalization/generated/norm_data.cpp:
// the main trie (32-bit values: quick-check bits, combine flags, combining
// class, extra-data index), the extra data (FC_NFKC_Closure strings first,
// then combining indexes and full decompositions), the composition table,
// the FCD trie, the auxiliary trie and the canonical start sets with the two
// exclusion sets. Tries are built with the library's builder (utrie_*), sets
// with UnicodeSet. tools/gen_norm/regenerate.sh runs it over the source tree.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/trie.h"
#include "zyl/unicode_set.h"

namespace {

const char kInputs[] =
    "UnicodeData.txt, CompositionExclusions.txt, DerivedNormalizationProps.txt, DerivedAge.txt";

const int kCodePoints = 0x110000;

struct CodePoint {
    uint8_t cc = 0;
    bool compatTag = false;      // the raw mapping has a <tag>
    std::vector<int> raw;        // raw decomposition mapping
    std::vector<int> nfd, nfkd;  // full decompositions (empty: none)
    bool nfcNo = false, nfcMaybe = false, nfkcNo = false, nfkcMaybe = false;
    bool nfdNo = false, nfkdNo = false;
    bool fce = false;           // Full_Composition_Exclusion
    std::vector<uint16_t> fnc;  // FC_NFKC_Closure (UTF-16)
    bool hasFnc = false;
    bool fwd = false, back = false;  // combines forward / back
    bool unsafe = false;             // not a segment starter
};

std::vector<CodePoint> cps(kCodePoints);

bool isHangul(int c) {
    return 0xac00 <= c && c < 0xac00 + 11172;
}

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string &s, char sep) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(s);
    while (std::getline(in, item, sep)) out.push_back(trim(item));
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

void parseRange(const std::string &s, int &start, int &end) {
    size_t dots = s.find("..");
    start = (int)strtol(s.c_str(), nullptr, 16);
    end = dots == std::string::npos ? start : (int)strtol(s.c_str() + dots + 2, nullptr, 16);
}

std::vector<int> parseCodePoints(const std::string &s) {
    std::vector<int> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back((int)strtol(w.c_str(), nullptr, 16));
    return out;
}

// Calls f(fields) for each data line of a UCD file (comments removed).
template <typename F>
bool forEachLine(const std::string &path, F f) {
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "gen_norm: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        if (trim(line).empty()) continue;
        f(split(line, ';'));
    }
    return true;
}

void appendUtf16(std::vector<uint16_t> &out, int c) {
    if (c <= 0xffff) {
        out.push_back((uint16_t)c);
    } else {
        out.push_back((uint16_t)((c >> 10) + 0xd7c0));
        out.push_back((uint16_t)(0xdc00 | (c & 0x3ff)));
    }
}

void fullDecomposition(int c, bool compat, std::vector<int> &out) {
    if (isHangul(c)) {
        int s = c - 0xac00;
        out.push_back(0x1100 + s / 588);
        out.push_back(0x1161 + (s % 588) / 28);
        if (s % 28 != 0) out.push_back(0x11a7 + s % 28);
        return;
    }
    const CodePoint &p = cps[c];
    if (p.raw.empty() || (p.compatTag && !compat)) {
        out.push_back(c);
        return;
    }
    for (int d : p.raw) fullDecomposition(d, compat, out);
}

// Canonical ordering: a stable sort of each run of nonzero classes.
void reorder(std::vector<int> &s) {
    for (size_t i = 0; i < s.size();) {
        if (cps[s[i]].cc == 0) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && cps[s[j]].cc != 0) ++j;
        std::stable_sort(s.begin() + i, s.begin() + j,
                         [](int a, int b) { return cps[a].cc < cps[b].cc; });
        i = j;
    }
}

// Folded value of a main-trie lead surrogate: a special value naming the
// block (offset 2048 + 32 * b), with the OR of the quick-check and combine
// bits and 0xFF00 when any of the code points has a combining class.
uint32_t U_CALLCONV mainFoldedValue(UTrieBuilder *trie, UChar32 start, int32_t offset) {
    uint32_t ored = 0;
    for (UChar32 c = start; c < start + 0x400; ++c) ored |= utrie_get32(trie, c, nullptr);
    if (ored == 0) return 0;
    uint32_t b = (uint32_t)(offset - 2048) >> 5;
    return 0xfc000000u | (b << 16) | (ored & 0xff) | ((ored & 0xff00) != 0 ? 0xff00 : 0);
}

uint32_t U_CALLCONV auxFoldedValue(UTrieBuilder *trie, UChar32 start, int32_t offset) {
    for (UChar32 c = start; c < start + 0x400; ++c) {
        if (utrie_get32(trie, c, nullptr) != 0) return (uint32_t)offset >> 5;
    }
    return 0;
}

uint32_t U_CALLCONV fcdFoldedValue(UTrieBuilder *trie, UChar32 start, int32_t offset) {
    for (UChar32 c = start; c < start + 0x400; ++c) {
        if (utrie_get32(trie, c, nullptr) != 0) return (uint32_t)offset;
    }
    return 0;
}

std::vector<uint8_t> serializeTrie(UTrieBuilder *b, UTrieBuilderGetFoldedValue *fold, bool to16) {
    std::vector<uint8_t> bytes(400000);
    UErrorCode ec = U_ZERO_ERROR;
    int32_t n = utrie_serialize(b, bytes.data(), (int32_t)bytes.size(), fold, to16, &ec);
    if (U_FAILURE(ec) || n > (int32_t)bytes.size()) {
        fprintf(stderr, "gen_norm: trie serialization failed (%s)\n", u_errorName(ec));
        exit(1);
    }
    bytes.resize(n);
    return bytes;
}

std::vector<uint16_t> serializeSet(const zyl::UnicodeSet &set) {
    UErrorCode ec = U_ZERO_ERROR;
    std::vector<uint16_t> out(40000);
    int32_t n = set.serialize(out.data(), (int32_t)out.size(), ec);
    if (U_FAILURE(ec)) {
        fprintf(stderr, "gen_norm: set serialization failed\n");
        exit(1);
    }
    out.resize(n);
    return out;
}

// ---- output --------------------------------------------------------------

template <typename T>
void writeArray(std::ostream &out, const char *type, const char *name, const T *a, size_t n,
                int width, bool hex32) {
    out << "const " << type << " " << name << "[" << n << "] = {";
    for (size_t i = 0; i < n; ++i) {
        if (i % width == 0) out << "\n   ";
        char buf[16];
        snprintf(buf, sizeof buf, hex32 ? " 0x%08x," : " 0x%04x,", (unsigned)a[i]);
        out << buf;
    }
    out << "\n};\n\n";
}

// ---- read the UCD ----------------------------------------------------------

// UnicodeData.txt (classes and raw mappings), DerivedNormalizationProps.txt (quick
// checks, exclusions, FC_NFKC_Closure), DerivedAge.txt (the code points assigned in
// Unicode 3.2) and CompositionExclusions.txt (cross-checked).
bool readUcd(const std::string &ucd, zyl::UnicodeSet &assigned32) {
    bool ok = forEachLine(ucd + "/UnicodeData.txt", [](const std::vector<std::string> &f) {
        int c = (int)strtol(f[0].c_str(), nullptr, 16);
        CodePoint &p = cps[c];
        p.cc = (uint8_t)atoi(f[3].c_str());
        std::string d = f[5];
        if (!d.empty() && d[0] == '<') {
            p.compatTag = true;
            d = d.substr(d.find('>') + 1);
        }
        p.raw = parseCodePoints(d);
    });
    ok = ok &&
         forEachLine(ucd + "/DerivedNormalizationProps.txt", [](const std::vector<std::string> &f) {
             int start, end;
             parseRange(f[0], start, end);
             const std::string &prop = f[1];
             std::string value = f.size() > 2 ? f[2] : "";
             for (int c = start; c <= end; ++c) {
                 CodePoint &p = cps[c];
                 if (prop == "Full_Composition_Exclusion") {
                     p.fce = true;
                 } else if (prop == "NFD_QC") {
                     p.nfdNo = true;
                 } else if (prop == "NFKD_QC") {
                     p.nfkdNo = true;
                 } else if (prop == "NFC_QC") {
                     (value == "N" ? p.nfcNo : p.nfcMaybe) = true;
                 } else if (prop == "NFKC_QC") {
                     (value == "N" ? p.nfkcNo : p.nfkcMaybe) = true;
                 } else if (prop == "FC_NFKC") {
                     p.hasFnc = true;
                     for (int u : parseCodePoints(value)) appendUtf16(p.fnc, u);
                 }
             }
         });
    ok = ok && forEachLine(ucd + "/DerivedAge.txt", [&](const std::vector<std::string> &f) {
             double age = atof(f[1].c_str());
             if (age <= 3.2 + 1e-9) {
                 int start, end;
                 parseRange(f[0], start, end);
                 assigned32.add(start, end);
             }
         });
    // Cross-check: every code point of CompositionExclusions.txt is a full
    // composition exclusion.
    ok = ok &&
         forEachLine(ucd + "/CompositionExclusions.txt", [](const std::vector<std::string> &f) {
             int start, end;
             parseRange(f[0], start, end);
             for (int c = start; c <= end; ++c) {
                 if (!cps[c].fce) {
                     fprintf(stderr,
                             "gen_norm: U+%04X excluded but not Full_Composition_Exclusion\n", c);
                     exit(1);
                 }
             }
         });
    return ok;
}

// ---- derived data ----------------------------------------------------------

// The full canonical and compatibility decompositions, in canonical order, checked
// against the quick-check properties.
bool deriveDecompositions() {
    for (int c = 0; c < kCodePoints; ++c) {
        CodePoint &p = cps[c];
        if (isHangul(c) || p.raw.empty()) continue;
        if (!p.compatTag) {
            fullDecomposition(c, false, p.nfd);
            reorder(p.nfd);
        }
        fullDecomposition(c, true, p.nfkd);
        reorder(p.nfkd);
        if (p.nfkd == p.nfd && !p.nfd.empty()) p.nfkd.clear();  // same as canonical
        if (p.nfdNo != !p.nfd.empty() || p.nfkdNo != (!p.nfd.empty() || !p.nfkd.empty())) {
            fprintf(stderr, "gen_norm: quick check and decomposition disagree at U+%04X\n", c);
            return false;
        }
    }
    return true;
}

// The primary composites: canonical pairs that are not excluded, with the combining
// flags of their parts.
struct Compositions {
    std::map<int, std::map<int, int>> pairs;  // first -> second -> composite
    std::map<int, int> backKey;               // second -> its key in the table
    int fwdCount = 0, bothCount = 0, backCount = 0;
};

bool deriveCompositions(Compositions &comps) {
    for (int c = 0; c < kCodePoints; ++c) {
        const CodePoint &p = cps[c];
        if (isHangul(c) || p.compatTag || p.raw.size() != 2 || p.fce) continue;
        comps.pairs[p.raw[0]][p.raw[1]] = c;
        cps[p.raw[0]].fwd = true;
        cps[p.raw[1]].back = true;
    }
    for (int c = 0; c < kCodePoints; ++c) {
        if (cps[c].fwd && cps[c].back)
            ++comps.bothCount;
        else if (cps[c].fwd)
            ++comps.fwdCount;
        else if (cps[c].back)
            ++comps.backCount;
    }
    if (comps.bothCount != 0) {
        fprintf(stderr, "gen_norm: code points that combine both ways are not supported\n");
        return false;
    }
    for (int c = 0, key = 1; c < kCodePoints; ++c) {
        if (cps[c].back) comps.backKey[c] = key++;
    }
    return true;
}

// Unsafe starts: nonzero classes (directly or as the lead of the decomposition) and
// every code point that occurs after the first one in a full canonical decomposition.
void markUnsafeStarts() {
    for (int c = 0; c < kCodePoints; ++c) {
        std::vector<int> d;
        if (isHangul(c)) {
            fullDecomposition(c, false, d);
        } else {
            d = cps[c].nfd;
        }
        if (cps[c].cc != 0 || (!d.empty() && cps[d[0]].cc != 0)) cps[c].unsafe = true;
        for (size_t i = 1; i < d.size(); ++i) cps[d[i]].unsafe = true;
    }
}

// ---- the tables --------------------------------------------------------------

// The composition table: per first code point a list of (second's key, composite);
// word 0 is unused so that no list starts at 0. fwdIndex: each first code point's list.
std::vector<uint16_t> buildCompositionTable(const Compositions &comps,
                                            std::map<int, int> &fwdIndex) {
    std::vector<uint16_t> comp(1, 0);
    for (auto &entry : comps.pairs) {
        fwdIndex[entry.first] = (int)comp.size();
        std::vector<std::pair<int, int>> list;
        for (auto &second : entry.second) {
            list.push_back({comps.backKey.at(second.first), second.second});
        }
        std::sort(list.begin(), list.end());
        for (size_t i = 0; i < list.size(); ++i) {
            int key = list[i].first, composite = list[i].second;
            uint16_t fwdFlag = cps[composite].fwd ? 0x2000 : 0;
            comp.push_back((uint16_t)(key | (i + 1 == list.size() ? 0x8000 : 0)));
            if (composite <= 0x1fff) {
                comp.push_back((uint16_t)(composite | fwdFlag));
            } else if (composite <= 0xffff) {
                comp.push_back((uint16_t)(0x8000 | fwdFlag));
                comp.push_back((uint16_t)composite);
            } else {
                int lead = (composite >> 10) + 0xd7c0;
                comp.push_back((uint16_t)(0xc000 | fwdFlag | (lead & 0x3ff)));
                comp.push_back((uint16_t)(0xdc00 | (composite & 0x3ff)));
            }
        }
    }
    return comp;
}

// The start of the extra data: the FC_NFKC_Closure strings, each code point's at
// fncIndex (which must stay below 1024).
bool buildClosureStrings(std::vector<uint16_t> &extra, std::vector<int> &fncIndex) {
    for (int c = 0; c < kCodePoints; ++c) {
        const CodePoint &p = cps[c];
        if (!p.hasFnc) continue;
        fncIndex[c] = (int)extra.size();
        if (p.fnc.size() == 1 && p.fnc[0] < 0xff00) {
            extra.push_back(p.fnc[0]);
        } else {
            extra.push_back((uint16_t)(0xff00 | p.fnc.size()));
            extra.insert(extra.end(), p.fnc.begin(), p.fnc.end());
        }
    }
    if (extra.size() > 1024) {
        fprintf(stderr, "gen_norm: FC_NFKC_Closure strings do not fit in 1024 units\n");
        return false;
    }
    return true;
}

// A decomposition in the extra data: its UTF-16 units, preceded by the lead and trail
// combining classes when either is nonzero; description: its length and that flag.
void appendDecomposition(const std::vector<int> &d, std::vector<uint16_t> &units,
                         uint8_t &description) {
    for (int u : d) appendUtf16(units, u);
    int lead = cps[d.front()].cc, trail = cps[d.back()].cc;
    description = (uint8_t)units.size();
    if (lead != 0 || trail != 0) {
        description |= 0x80;
        units.insert(units.begin(), (uint16_t)((lead << 8) | trail));
    }
}

// The three tries, serialized, and the lowest code point of each quick check's "no".
struct Tries {
    std::vector<uint8_t> main, fcd, aux;
    int minNo[4] = {0x110000, 0x110000, 0x110000, 0x110000};  // NFC, NFKC, NFD, NFKD
};

// The main trie's word of c (quick checks, combining flags and class, extra-data
// index), appending c's combining index and decompositions to the extra data.
bool mainValue(int c, const Compositions &comps, const std::map<int, int> &fwdIndex,
               std::vector<uint16_t> &extra, uint32_t &v) {
    const CodePoint &p = cps[c];
    if (isHangul(c)) {
        v = 0xfff0000c;
    } else if (0x1100 <= c && c <= 0x1112) {
        v = 0xfff10040;
    } else if (0x1161 <= c && c <= 0x1175) {
        v = 0xfff200b0;
    } else if (0x11a8 <= c && c <= 0x11c2) {
        v = 0xfff300b0;
    } else {
        v = (p.nfcNo ? 0x01 : 0) | (p.nfkcNo ? 0x02 : 0) | (p.nfdNo ? 0x04 : 0) |
            (p.nfkdNo ? 0x08 : 0) | (p.nfcMaybe ? 0x10 : 0) | (p.nfkcMaybe ? 0x20 : 0) |
            (p.fwd ? 0x40 : 0) | (p.back ? 0x80 : 0) | ((uint32_t)p.cc << 8);
        bool decomposes = !p.nfd.empty() || !p.nfkd.empty();
        if (p.fwd || p.back || decomposes) {
            if (p.fwd || p.back) {
                extra.push_back((uint16_t)(p.fwd ? fwdIndex.at(c) : comps.backKey.at(c)));
            }
            uint32_t index = (uint32_t)extra.size();
            if (decomposes) {
                std::vector<uint16_t> canon, compat;
                uint8_t low = 0, high = 0;
                if (!p.nfd.empty()) appendDecomposition(p.nfd, canon, low);
                if (!p.nfkd.empty()) appendDecomposition(p.nfkd, compat, high);
                extra.push_back((uint16_t)((high << 8) | low));
                extra.insert(extra.end(), canon.begin(), canon.end());
                extra.insert(extra.end(), compat.begin(), compat.end());
            }
            if (index > 0xffff) {
                fprintf(stderr, "gen_norm: extra data too long\n");
                return false;
            }
            v |= index << 16;
        }
    }
    return true;
}

// The FCD trie's word of c: the lead and trail combining classes of its decomposition.
uint32_t fcdValue(int c) {
    const CodePoint &p = cps[c];
    if (!p.nfd.empty()) {
        return ((uint32_t)cps[p.nfd.front()].cc << 8) | cps[p.nfd.back()].cc;
    }
    return isHangul(c) ? 0 : ((uint32_t)p.cc << 8) | p.cc;
}

// The auxiliary trie's word of c: its FC_NFKC_Closure index and the exclusion, unsafe
// and not-NFC-skippable flags.
uint32_t auxValue(int c, const std::vector<int> &fncIndex) {
    const CodePoint &p = cps[c];
    uint32_t aux = (uint32_t)fncIndex[c] | (p.fce ? 0x400 : 0) | (p.unsafe ? 0x800 : 0);
    if (!p.nfd.empty()) {
        // Not NFC-skippable: a following mark may reorder into the
        // decomposition, or what precedes may combine with its start.
        for (int d : p.nfd) {
            if (cps[d].cc != 0) aux |= 0x1000;
        }
        if (cps[p.nfd.front()].back) aux |= 0x1000;
    }
    return aux;
}

bool buildTries(const Compositions &comps, const std::map<int, int> &fwdIndex,
                const std::vector<int> &fncIndex, std::vector<uint16_t> &extra, Tries &tries) {
    UTrieBuilder *mainTrie = utrie_open(nullptr, nullptr, 0x110000 + 0x1000, 0, 0, true);
    UTrieBuilder *fcdTrie = utrie_open(nullptr, nullptr, 0x110000 + 0x1000, 0, 0, true);
    UTrieBuilder *auxTrie = utrie_open(nullptr, nullptr, 0x110000 + 0x1000, 0, 0, true);
    if (mainTrie == nullptr || fcdTrie == nullptr || auxTrie == nullptr) {
        fprintf(stderr, "gen_norm: out of memory\n");
        return false;
    }
    for (int c = 0; c < kCodePoints; ++c) {
        uint32_t v = 0;
        if (!mainValue(c, comps, fwdIndex, extra, v)) return false;
        if ((v & 0x11) && c < tries.minNo[0]) tries.minNo[0] = c;
        if ((v & 0x22) && c < tries.minNo[1]) tries.minNo[1] = c;
        if ((v & 0x04) && c < tries.minNo[2]) tries.minNo[2] = c;
        if ((v & 0x08) && c < tries.minNo[3]) tries.minNo[3] = c;
        if (v != 0) utrie_set32(mainTrie, c, v);
        uint32_t fcd = fcdValue(c);
        if (fcd != 0) utrie_set32(fcdTrie, c, fcd);
        uint32_t aux = auxValue(c, fncIndex);
        if (aux != 0) utrie_set32(auxTrie, c, aux);
    }
    tries.main = serializeTrie(mainTrie, mainFoldedValue, false);
    tries.fcd = serializeTrie(fcdTrie, fcdFoldedValue, true);
    tries.aux = serializeTrie(auxTrie, auxFoldedValue, true);
    utrie_close(mainTrie);
    utrie_close(fcdTrie);
    utrie_close(auxTrie);
    return true;
}

// The canonical start sets: six header words, the serialized sets, the BMP and the
// supplementary tables of the code points whose decompositions start with each, then
// the CJK compatibility ideographs and the code points unassigned in Unicode 3.2.
bool buildCanonStartSets(const zyl::UnicodeSet &assigned32, std::vector<uint16_t> &canon) {
    std::map<int, zyl::UnicodeSet> starts;
    for (int c = 0; c < kCodePoints; ++c) {
        std::vector<int> d;
        if (isHangul(c)) {
            fullDecomposition(c, false, d);
        } else if (!cps[c].nfd.empty()) {
            d = cps[c].nfd;
        } else {
            continue;
        }
        starts[d[0]].add(c);
    }
    std::vector<uint16_t> setArea(32, 0), bmpTable, suppTable;
    for (auto &entry : starts) {
        int c = entry.first;
        zyl::UnicodeSet &set = entry.second;
        bool single = set.size() == 1;
        int only = set.charAt(0);
        if (c <= 0xffff) {
            bmpTable.push_back((uint16_t)c);
            if (single && only <= 0xffff && (only & 0xc000) != 0x4000) {
                bmpTable.push_back((uint16_t)only);
            } else {
                bmpTable.push_back((uint16_t)(0x4000 | setArea.size()));
                std::vector<uint16_t> s = serializeSet(set);
                setArea.insert(setArea.end(), s.begin(), s.end());
            }
        } else {
            if (single) {
                suppTable.push_back((uint16_t)(0x8000 | ((only >> 8) & 0x1f00) | (c >> 16)));
                suppTable.push_back((uint16_t)c);
                suppTable.push_back((uint16_t)only);
            } else {
                suppTable.push_back((uint16_t)(c >> 16));
                suppTable.push_back((uint16_t)c);
                suppTable.push_back((uint16_t)setArea.size());
                std::vector<uint16_t> s = serializeSet(set);
                setArea.insert(setArea.end(), s.begin(), s.end());
            }
        }
    }
    if (setArea.size() >= 0x4000) {
        fprintf(stderr, "gen_norm: canonical start sets too long\n");
        return false;
    }
    zyl::UnicodeSet cjk;
    for (int c = 0; c < kCodePoints; ++c) {
        bool compatIdeograph = (0xf900 <= c && c <= 0xfaff) || (0x2f800 <= c && c <= 0x2fa1f);
        if (compatIdeograph && !cps[c].nfd.empty()) cjk.add(c);
    }
    zyl::UnicodeSet unassigned32(assigned32);
    unassigned32.complement();
    std::vector<uint16_t> cjkSer = serializeSet(cjk), u32Ser = serializeSet(unassigned32);
    canon = setArea;
    canon[0] = (uint16_t)setArea.size();
    canon[1] = (uint16_t)bmpTable.size();
    canon[2] = (uint16_t)suppTable.size();
    canon.insert(canon.end(), bmpTable.begin(), bmpTable.end());
    canon.insert(canon.end(), suppTable.begin(), suppTable.end());
    canon[3] = (uint16_t)canon.size();
    canon.insert(canon.end(), cjkSer.begin(), cjkSer.end());
    canon[4] = (uint16_t)canon.size();
    canon.insert(canon.end(), u32Ser.begin(), u32Ser.end());
    canon[5] = (uint16_t)canon.size();
    return true;
}

// Everything norm_data.cpp holds.
struct NormTables {
    Tries tries;
    std::vector<uint16_t> extra, comp, canon;
    int32_t indexes[32] = {0};
};

void fillIndexes(const Compositions &comps, NormTables &t) {
    t.indexes[0] = (int32_t)t.tries.main.size();
    t.indexes[1] = (int32_t)t.extra.size();
    t.indexes[2] = (int32_t)t.comp.size();
    t.indexes[3] = comps.fwdCount;
    t.indexes[4] = comps.bothCount;
    t.indexes[5] = comps.backCount;
    t.indexes[6] = t.tries.minNo[0];
    t.indexes[7] = t.tries.minNo[1];
    t.indexes[8] = t.tries.minNo[2];
    t.indexes[9] = t.tries.minNo[3];
    t.indexes[10] = (int32_t)t.tries.fcd.size();
    t.indexes[11] = (int32_t)t.tries.aux.size();
    t.indexes[12] = (int32_t)t.canon.size();
}

// ---- write -----------------------------------------------------------------------

// The index and data lengths in a serialized trie's header.
void trieShape(const std::vector<uint8_t> &bytes, int32_t &indexLength, int32_t &dataLength) {
    int32_t header[4];
    memcpy(header, bytes.data(), 16);
    indexLength = header[2];
    dataLength = header[3];
}

bool writeNormData(const std::string &root, const NormTables &t, std::string &path) {
    int32_t mainIndexLength, mainDataLength, fcdIndexLength, fcdDataLength, auxIndexLength,
        auxDataLength;
    trieShape(t.tries.main, mainIndexLength, mainDataLength);
    trieShape(t.tries.fcd, fcdIndexLength, fcdDataLength);
    trieShape(t.tries.aux, auxIndexLength, auxDataLength);

    std::string dir = root + "/normalization/generated";
    mkdir((root + "/normalization").c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    path = dir + "/norm_data.cpp";
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        fprintf(stderr, "gen_norm: cannot write %s\n", path.c_str());
        return false;
    }
    out << "// Generated by tools/gen_norm from UCD 5.1.0 (" << kInputs << "); do not edit.\n";
    out << "#include \"normalization/norm_data.h\"\n\nU_NAMESPACE_BEGIN\nnamespace norm {\n\n";
    out << "const uint8_t gDataVersion[4] = {5, 1, 0, 0};\n\n";
    out << "const int32_t gIndexes[IX_TOP] = {";
    for (int i = 0; i < 32; ++i) out << (i % 8 == 0 ? "\n   " : "") << " " << t.indexes[i] << ",";
    out << "\n};\n\n";

    std::vector<uint16_t> mainIndex(mainIndexLength);
    memcpy(mainIndex.data(), t.tries.main.data() + 16, 2 * mainIndexLength);
    std::vector<uint32_t> mainData(mainDataLength);
    memcpy(mainData.data(), t.tries.main.data() + 16 + 2 * mainIndexLength, 4 * mainDataLength);
    writeArray(out, "uint16_t", "gMainTrieIndex", mainIndex.data(), mainIndex.size(), 12, false);
    writeArray(out, "uint32_t", "gMainTrieData", mainData.data(), mainData.size(), 8, true);
    out << "const UTrie gMainTrie = {gMainTrieIndex, gMainTrieData, mainFoldingOffset, "
        << mainIndexLength << ", " << mainDataLength << ", 0, TRUE};\n\n";

    const std::vector<uint8_t> &fcdBytes = t.tries.fcd, &auxBytes = t.tries.aux;
    std::vector<uint16_t> fcd((fcdBytes.size() - 16) / 2), aux((auxBytes.size() - 16) / 2);
    memcpy(fcd.data(), fcdBytes.data() + 16, fcdBytes.size() - 16);
    memcpy(aux.data(), auxBytes.data() + 16, auxBytes.size() - 16);
    writeArray(out, "uint16_t", "gFcdTrieArray", fcd.data(), fcd.size(), 12, false);
    out << "const UTrie gFcdTrie = {gFcdTrieArray, nullptr, utrie_defaultGetFoldingOffset, "
        << fcdIndexLength << ", " << fcdDataLength << ", 0, TRUE};\n\n";
    writeArray(out, "uint16_t", "gAuxTrieArray", aux.data(), aux.size(), 12, false);
    out << "const UTrie gAuxTrie = {gAuxTrieArray, nullptr, auxFoldingOffset, " << auxIndexLength
        << ", " << auxDataLength << ", 0, TRUE};\n\n";
    writeArray(out, "uint16_t", "gExtraData", t.extra.data(), t.extra.size(), 12, false);
    writeArray(out, "uint16_t", "gCombiningTable", t.comp.data(), t.comp.size(), 12, false);
    writeArray(out, "uint16_t", "gCanonStartSets", t.canon.data(), t.canon.size(), 12, false);
    out << "}  // namespace norm\nU_NAMESPACE_END\n";
    out.close();
    return true;
}

void printSummary(const std::string &path, const NormTables &t) {
    printf("gen_norm: wrote %s\n", path.c_str());
    printf("  indexes:");
    for (int i = 0; i < 13; ++i) printf(" %d", t.indexes[i]);
    printf("\n  canonical start sets: %d %d %d %d %d %d\n", t.canon[0], t.canon[1], t.canon[2],
           t.canon[3], t.canon[4], t.canon[5]);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gen_norm UCD_DIR OUTPUT_ROOT\n");
        return 2;
    }
    zyl::UnicodeSet assigned32;  // code points assigned in Unicode 3.2
    if (!readUcd(argv[1], assigned32) || !deriveDecompositions()) return 1;
    Compositions comps;
    if (!deriveCompositions(comps)) return 1;
    markUnsafeStarts();

    NormTables t;
    std::map<int, int> fwdIndex;
    t.comp = buildCompositionTable(comps, fwdIndex);
    t.extra.assign(1, 0);
    std::vector<int> fncIndex(kCodePoints, 0);
    if (!buildClosureStrings(t.extra, fncIndex) ||
        !buildTries(comps, fwdIndex, fncIndex, t.extra, t.tries) ||
        !buildCanonStartSets(assigned32, t.canon)) {
        return 1;
    }
    fillIndexes(comps, t);

    std::string path;
    if (!writeNormData(argv[2], t, path)) return 1;
    printSummary(path, t);
    return 0;
}
