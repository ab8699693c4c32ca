// zylcnvalias SOURCE OUTPUT: builds the converter alias table item "cnvalias.zyl"
// from its text source (datapkg/cnvalias/aliases.txt; the format is described
// at the top of that file).
//
// The item is a common data header (dataFormat "CvAl", formatVersion 3.0.0.0,
// little-endian, ASCII family), then a table of contents of 9 section sizes in
// 16-bit units, then the sections:
//   1 converter list          string offset of each canonical name
//   2 tag list                string offset of each standard, the hidden
//                             all-names tag "ALL" last
//   3 alias list              unique aliases (by compare form), sorted
//   4 untagged converters     per alias: converter | 0x4000 options | 0x8000 ambiguous
//   5 tagged alias array      [tag * converters + converter] -> offset in section 6
//   6 tagged alias lists      count, then string offsets; first = preferred (0 = none)
//   7 option table            stringNormalizationType 1, containsCnvOptionInfo 1
//   8 string table            NUL-terminated names at even byte offsets
//   9 normalized strings      the same names in compare form at the same offsets
//
// A malformed source is reported as "FILE:LINE: reason" and exits 1; nothing is
// written then.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kMaxNameLength = 59;       // converter names live in 60-byte fields
const size_t kMaxConverters = 4096;  // 12 bits of the untagged converter array
const size_t kMaxUnits = 0xffff;     // 16-bit offsets
const char kHiddenTag[] = "ALL";

struct BuildError {
    int line;  // 0: no line
    std::string reason;
};

// Invariant characters that may stand in a name: the printable ASCII
// characters except the space (our separator) and the variant ones.
bool isNameChar(unsigned char c) {
    if (c <= 0x20 || c >= 0x7f) {
        return false;
    }
    return strchr("!#$@[\\]^`{|}~", c) == nullptr;
}

// The compare form: lower-case letters and digits; a '0' is dropped when it
// does not follow a digit and a digit follows it.
std::string compareForm(const std::string &name) {
    std::string out;
    bool afterDigit = false;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = (unsigned char)name[i];
        if (c >= 'A' && c <= 'Z') {
            out += (char)(c + 0x20);
            afterDigit = false;
        } else if (c >= 'a' && c <= 'z') {
            out += (char)c;
            afterDigit = false;
        } else if (c >= '1' && c <= '9') {
            out += (char)c;
            afterDigit = true;
        } else if (c == '0') {
            unsigned char next = i + 1 < name.size() ? (unsigned char)name[i + 1] : 0;
            if (afterDigit || !(next >= '0' && next <= '9')) {
                out += '0';
            }
        } else {
            afterDigit = false;
        }
    }
    return out;
}

struct Alias {
    std::string name;
    int line;
    std::set<int> tags;  // standards listing this name
};

struct Converter {
    std::string name;
    int line;
    std::vector<Alias> aliases;       // aliases[0] is the canonical name
    std::map<int, size_t> preferred;  // standard -> index into aliases
};

struct Source {
    std::vector<std::string> standards;
    std::vector<Converter> converters;
};

void checkName(const std::string &name, int line) {
    if ((int)name.size() > kMaxNameLength) {
        throw BuildError{line, "name '" + name + "' is longer than 59 characters"};
    }
    for (unsigned char c : name) {
        if (!isNameChar(c)) {
            char what[16];
            if (c > 0x20 && c < 0x7f) {
                snprintf(what, sizeof what, "'%c'", c);
            } else {
                snprintf(what, sizeof what, "0x%02X", c);
            }
            throw BuildError{line, "name '" + name + "' contains " + what +
                                       ", which is not an invariant character"};
        }
    }
    if (compareForm(name).empty()) {
        throw BuildError{line, "name '" + name + "' has no letters or digits"};
    }
}

std::vector<std::string> splitWords(const std::string &text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// Reads "TAG" or "TAG*" words into the alias's tags and the converter's
// preferred names.
void parseTags(const std::vector<std::string> &words, size_t first, const Source &src,
               Converter &conv, size_t aliasIndex, int line) {
    Alias &alias = conv.aliases[aliasIndex];
    for (size_t i = first; i < words.size(); ++i) {
        std::string tag = words[i];
        bool preferred = false;
        if (!tag.empty() && tag.back() == '*') {
            preferred = true;
            tag.pop_back();
        }
        auto it = std::find(src.standards.begin(), src.standards.end(), tag);
        if (it == src.standards.end()) {
            throw BuildError{line, "unknown standard '" + tag + "'"};
        }
        int t = (int)(it - src.standards.begin());
        if (!alias.tags.insert(t).second) {
            throw BuildError{line, "standard " + tag + " is given twice for '" + alias.name + "'"};
        }
        if (preferred) {
            auto p = conv.preferred.find(t);
            if (p != conv.preferred.end()) {
                throw BuildError{line, "two preferred " + tag + " names for converter '" +
                                           conv.name + "': '" + conv.aliases[p->second].name +
                                           "' and '" + alias.name + "'"};
            }
            conv.preferred[t] = aliasIndex;
        }
    }
}

Source parseSource(std::istream &in) {
    Source src;
    bool haveStandards = false;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        std::string text = raw.substr(0, raw.find('#'));
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        std::vector<std::string> words = splitWords(text);
        if (words.empty()) {
            continue;
        }
        bool indented = text[0] == ' ' || text[0] == '\t';
        if (indented) {
            if (src.converters.empty()) {
                throw BuildError{line, "alias '" + words[0] + "' before the first converter"};
            }
            Converter &conv = src.converters.back();
            checkName(words[0], line);
            for (const Alias &a : conv.aliases) {
                if (a.name == words[0]) {
                    throw BuildError{line, "alias '" + words[0] + "' is listed twice for '" +
                                               conv.name + "'"};
                }
            }
            conv.aliases.push_back(Alias{words[0], line, {}});
            parseTags(words, 1, src, conv, conv.aliases.size() - 1, line);
        } else if (words[0] == "standards") {
            if (haveStandards) {
                throw BuildError{line, "a second 'standards' line"};
            }
            if (!src.converters.empty()) {
                throw BuildError{line, "'standards' must come before the first converter"};
            }
            haveStandards = true;
            for (size_t i = 1; i < words.size(); ++i) {
                checkName(words[i], line);
                if (words[i] == kHiddenTag || words[i].find('*') != std::string::npos) {
                    throw BuildError{line, "'" + words[i] + "' cannot name a standard"};
                }
                if (std::find(src.standards.begin(), src.standards.end(), words[i]) !=
                    src.standards.end()) {
                    throw BuildError{line, "standard '" + words[i] + "' is listed twice"};
                }
                src.standards.push_back(words[i]);
            }
            if (std::find(src.standards.begin(), src.standards.end(), "ORV") ==
                src.standards.end()) {
                throw BuildError{line, "the standards must include ORV"};
            }
        } else if (words[0] == "converter") {
            if (!haveStandards) {
                throw BuildError{line, "a converter before the 'standards' line"};
            }
            if (words.size() < 2) {
                throw BuildError{line, "'converter' without a name"};
            }
            checkName(words[1], line);
            src.converters.push_back(Converter{words[1], line, {Alias{words[1], line, {}}}, {}});
            parseTags(words, 2, src, src.converters.back(), 0, line);
        } else {
            throw BuildError{line, "expected 'standards', 'converter' or an indented alias, "
                                   "found '" +
                                       words[0] + "'"};
        }
    }
    if (!haveStandards) {
        throw BuildError{0, "no 'standards' line"};
    }
    if (src.converters.empty()) {
        throw BuildError{0, "no converters"};
    }
    if (src.converters.size() > kMaxConverters) {
        throw BuildError{0, "too many converters (at most 4096)"};
    }
    return src;
}

// The string tables: offset 0 holds the empty string so that 0 can mean "none".
class StringTable {
public:
    StringTable() { add(""); }
    uint16_t add(const std::string &s) {
        auto it = offsets_.find(s);
        if (it != offsets_.end()) {
            return it->second;
        }
        size_t offset = plain_.size() / 2;
        if (offset > kMaxUnits) {
            throw BuildError{0, "the string table exceeds 65535 units"};
        }
        plain_ += s;
        plain_ += '\0';
        std::string norm = compareForm(s);
        norm.resize(s.size() + 1, '\0');
        normalized_ += norm;
        if (plain_.size() % 2) {
            plain_ += '\0';
            normalized_ += '\0';
        }
        offsets_[s] = (uint16_t)offset;
        return (uint16_t)offset;
    }
    const std::string &plain() const { return plain_; }
    const std::string &normalized() const { return normalized_; }

private:
    std::string plain_, normalized_;
    std::map<std::string, uint16_t> offsets_;
};

struct Item {
    std::vector<uint16_t> sections[9];
};

Item buildItem(const Source &src) {
    Item item;
    StringTable strings;
    const size_t convCount = src.converters.size();
    const size_t tagCount = src.standards.size() + 1;  // + the hidden tag

    for (const Converter &c : src.converters) {
        item.sections[0].push_back(strings.add(c.name));
    }
    for (const std::string &s : src.standards) {
        item.sections[1].push_back(strings.add(s));
    }
    item.sections[1].push_back(strings.add(kHiddenTag));

    // Two canonical names with one compare form could never both be reached.
    {
        std::map<std::string, const Converter *> canon;
        for (const Converter &c : src.converters) {
            auto r = canon.emplace(compareForm(c.name), &c);
            if (!r.second) {
                throw BuildError{c.line, "converter '" + c.name + "' has the same name as '" +
                                             r.first->second->name + "' (line " +
                                             std::to_string(r.first->second->line) + ")"};
            }
        }
    }
    // Unique aliases by compare form; the first converter to list one is its
    // untagged mapping. Listing one alias for several converters makes it
    // ambiguous, but one standard (or the untagged listing) may not map it twice.
    struct Entry {
        std::string spelling;
        size_t converter;
        bool ambiguous;
        std::map<int, std::pair<size_t, int>> byTag;  // -1: untagged
    };
    std::map<std::string, Entry> aliases;
    for (size_t ci = 0; ci < convCount; ++ci) {
        const Converter &c = src.converters[ci];
        std::set<std::string> seenHere;
        for (const Alias &a : c.aliases) {
            std::string key = compareForm(a.name);
            auto it = aliases.find(key);
            if (it == aliases.end()) {
                it = aliases.emplace(key, Entry{a.name, ci, false, {}}).first;
            } else if (it->second.converter != ci && !seenHere.count(key)) {
                it->second.ambiguous = true;
            }
            seenHere.insert(key);
            std::vector<int> tags(a.tags.begin(), a.tags.end());
            if (tags.empty()) {
                tags.push_back(-1);
            }
            for (int t : tags) {
                auto prev = it->second.byTag.find(t);
                if (prev != it->second.byTag.end() && prev->second.first != ci) {
                    const std::string what =
                        t < 0 ? std::string("without a standard") : "under " + src.standards[t];
                    throw BuildError{a.line, "'" + a.name + "' is listed " + what + " for both '" +
                                                 src.converters[prev->second.first].name +
                                                 "' (line " + std::to_string(prev->second.second) +
                                                 ") and '" + c.name + "'"};
                }
                it->second.byTag.emplace(t, std::make_pair(ci, a.line));
            }
        }
    }
    for (const auto &kv : aliases) {  // std::map: sorted by compare form
        const Entry &e = kv.second;
        item.sections[2].push_back(strings.add(e.spelling));
        uint16_t value = (uint16_t)e.converter;
        if (src.converters[e.converter].name.find(',') != std::string::npos) {
            value |= 0x4000;
        }
        if (e.ambiguous) {
            value |= 0x8000;
        }
        item.sections[3].push_back(value);
    }

    // Tagged alias lists; unit 0 of section 6 stays unused so that 0 means none.
    std::vector<uint16_t> &lists = item.sections[5];
    lists.push_back(0);
    item.sections[4].assign(tagCount * convCount, 0);
    for (size_t t = 0; t < tagCount; ++t) {
        for (size_t ci = 0; ci < convCount; ++ci) {
            const Converter &c = src.converters[ci];
            std::vector<uint16_t> names;
            if (t + 1 == tagCount) {
                for (const Alias &a : c.aliases) {
                    names.push_back(strings.add(a.name));
                }
            } else {
                auto p = c.preferred.find((int)t);
                names.push_back(p == c.preferred.end() ? 0
                                                       : strings.add(c.aliases[p->second].name));
                for (size_t ai = 0; ai < c.aliases.size(); ++ai) {
                    if (c.aliases[ai].tags.count((int)t) &&
                        (p == c.preferred.end() || p->second != ai)) {
                        names.push_back(strings.add(c.aliases[ai].name));
                    }
                }
                if (names.size() == 1 && names[0] == 0) {
                    continue;  // this standard has no name for the converter
                }
            }
            if (lists.size() > kMaxUnits) {
                throw BuildError{0, "the tagged alias lists exceed 65535 units"};
            }
            item.sections[4][t * convCount + ci] = (uint16_t)lists.size();
            lists.push_back((uint16_t)names.size());
            lists.insert(lists.end(), names.begin(), names.end());
        }
    }
    if (lists.size() > kMaxUnits) {
        throw BuildError{0, "the tagged alias lists exceed 65535 units"};
    }

    item.sections[6] = {1, 1};  // normalized strings, options bits meaningful
    for (int k = 7; k <= 8; ++k) {
        const std::string &bytes = k == 7 ? strings.plain() : strings.normalized();
        for (size_t i = 0; i < bytes.size(); i += 2) {
            item.sections[k].push_back(
                (uint16_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8)));
        }
    }
    return item;
}

void putU16(std::string &out, uint16_t v) {
    out += (char)(v & 0xff);
    out += (char)(v >> 8);
}

void putU32(std::string &out, uint32_t v) {
    putU16(out, (uint16_t)(v & 0xffff));
    putU16(out, (uint16_t)(v >> 16));
}

std::string serialize(const Item &item) {
    std::string out;
    // Common data header: 32 bytes, little-endian, ASCII family.
    putU16(out, 32);
    out += (char)0xda;
    out += (char)0x27;
    putU16(out, 20);  // UDataInfo size
    putU16(out, 0);
    out += (char)0;  // isBigEndian
    out += (char)0;  // charsetFamily
    out += (char)2;  // sizeofUChar
    out += (char)0;
    out += "CvAl";
    out += std::string("\x03\x00\x00\x00", 4);  // formatVersion 3.0.0.0
    out += std::string("\x04\x01\x01\x00", 4);  // dataVersion: the library's 4.1.1
    out.resize(32, '\0');
    putU32(out, 9);
    for (const auto &s : item.sections) {
        putU32(out, (uint32_t)s.size());
    }
    for (const auto &s : item.sections) {
        for (uint16_t v : s) {
            putU16(out, v);
        }
    }
    out.resize((out.size() + 15) & ~(size_t)15, '\0');
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: zylcnvalias SOURCE OUTPUT\n");
        return 2;
    }
    const char *sourcePath = argv[1];
    const char *outputPath = argv[2];
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        fprintf(stderr, "zylcnvalias: cannot read %s\n", sourcePath);
        return 1;
    }
    std::string bytes;
    try {
        bytes = serialize(buildItem(parseSource(in)));
    } catch (const BuildError &e) {
        if (e.line > 0) {
            fprintf(stderr, "%s:%d: %s\n", sourcePath, e.line, e.reason.c_str());
        } else {
            fprintf(stderr, "%s: %s\n", sourcePath, e.reason.c_str());
        }
        return 1;
    }
    std::string temp = std::string(outputPath) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), (std::streamsize)bytes.size());
        if (!out) {
            fprintf(stderr, "zylcnvalias: cannot write %s\n", temp.c_str());
            remove(temp.c_str());
            return 1;
        }
    }
    if (rename(temp.c_str(), outputPath) != 0) {
        fprintf(stderr, "zylcnvalias: cannot write %s\n", outputPath);
        remove(temp.c_str());
        return 1;
    }
    return 0;
}
