// zylgencharsets: writes the mapping-table source (.map) of one charset of the
// list file datapkg/charsets/charsets.txt, from a glibc charmap
// (/usr/share/i18n/charmaps/NAME.gz), from one of Apple's public mapping tables
// or, for charsets that exist only as converters, by driving the C library's
// iconv(3) over every byte sequence.
//
//   zylgencharsets [--mappings DIR] LIST.txt TABLE OUT.map   write one table
//   zylgencharsets --names LIST.txt                          print the table names
//   zylgencharsets [--mappings DIR] --check LIST.txt         tell which sources are missing
//
// DIR is the root of the Unicode mapping tables (MAPPINGS), where the sources
// "apple:FILE" are found. The maps it writes are committed under
// datapkg/charsets/generated/ (regenerate.sh); the build reads only those.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char *kCharmapDir = "/usr/share/i18n/charmaps";

struct Mapping {
    std::vector<uint32_t> cps;
    std::string bytes;  // raw bytes
    char mark = '=';    // '=' roundtrip, '>' from Unicode only, '<' to Unicode only
};

struct Table {
    std::string name, sourceKind, source;
    unsigned ccsid = 0;
    std::string subchar, subchar1;     // raw bytes
    std::vector<std::string> options;  // "key" or "key=value"
    std::vector<std::string> states;   // explicit state rows
    std::vector<Mapping> inlineMaps;   // for source kind "inline"
    int line = 0;
};

[[noreturn]] void fail(const std::string &msg) {
    std::fprintf(stderr, "zylgencharsets: %s\n", msg.c_str());
    std::exit(1);
}

bool parseHexBytes(const std::string &s, std::string &out) {
    if (s.empty() || s.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        char *end = nullptr;
        std::string two = s.substr(i, 2);
        unsigned long v = std::strtoul(two.c_str(), &end, 16);
        if (*end != 0 || !std::isxdigit((unsigned char)two[0])) return false;
        out.push_back((char)v);
    }
    return true;
}

bool parseCodePoints(const std::string &s, std::vector<uint32_t> &out) {
    out.clear();
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, '+')) {
        if (part.empty()) continue;  // "U+0063+U+030C" splits as "U", "0063", "U", "030C"
        if (part == "U") continue;
        char *end = nullptr;
        unsigned long v = std::strtoul(part.c_str(), &end, 16);
        if (*end != 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
        out.push_back((uint32_t)v);
    }
    return !out.empty();
}

std::vector<std::string> splitWords(const std::string &line) {
    std::vector<std::string> w;
    std::stringstream ss(line);
    std::string t;
    while (ss >> t) w.push_back(t);
    return w;
}

// ---- the list file ----------------------------------------------------------
// One table per line:  NAME SOURCE CCSID SUBCHAR [OPTION...]
// SOURCE is charmap:NAME, iconv-sbcs:NAME, iconv-dbcs:NAME, iconv-siso:NAME,
// iconv-2022:NAME/DESIGNATION, apple:FILE (relative to the mapping tables'
// root) or inline. Indented lines after a table line give
// explicit state rows ("state ...") or, for inline tables, mappings
// ("U+XXXX HHHH [mark]").
std::vector<Table> readList(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail("cannot open the list file " + path);
    std::vector<Table> tables;
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        std::string where = path + ":" + std::to_string(no) + ": ";
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::vector<std::string> w = splitWords(line);
        if (w.empty()) continue;
        bool indented = line[0] == ' ' || line[0] == '\t';
        if (indented) {
            if (tables.empty()) fail(where + "indented line before the first table");
            Table &t = tables.back();
            if (w[0] == "state") {
                t.states.push_back(line.substr(line.find("state") + 5));
            } else if (t.sourceKind == "inline" && (w.size() == 2 || w.size() == 3)) {
                Mapping m;
                if (!parseCodePoints(w[0], m.cps) || !parseHexBytes(w[1], m.bytes))
                    fail(where + "malformed mapping");
                if (w.size() == 3) m.mark = w[2][0];
                t.inlineMaps.push_back(m);
            } else {
                fail(where + "expected a state row or an inline mapping");
            }
            continue;
        }
        if (w.size() < 4) fail(where + "expected NAME SOURCE CCSID SUBCHAR [OPTION...]");
        Table t;
        t.line = no;
        t.name = w[0];
        size_t colon = w[1].find(':');
        t.sourceKind = w[1].substr(0, colon);
        if (colon != std::string::npos) t.source = w[1].substr(colon + 1);
        static const char *kinds[] = {"charmap",    "iconv-sbcs", "iconv-dbcs", "iconv-siso",
                                      "iconv-2022", "apple",      "inline"};
        if (std::find_if(std::begin(kinds), std::end(kinds),
                         [&](const char *k) { return t.sourceKind == k; }) == std::end(kinds))
            fail(where + "unknown source kind '" + t.sourceKind + "'");
        t.ccsid = (unsigned)(std::strtoul(w[2].c_str(), nullptr, 10));
        if (!parseHexBytes(w[3], t.subchar) || t.subchar.size() > 4)
            fail(where + "malformed substitution bytes");
        for (size_t i = 4; i < w.size(); ++i) {
            if (w[i].rfind("subchar1=", 0) == 0) {
                if (!parseHexBytes(w[i].substr(9), t.subchar1) || t.subchar1.size() != 1)
                    fail(where + "malformed subchar1");
            } else {
                static const char *known[] = {
                    "prefix",     "len",    "singles", "gb18030", "cns",       "minus8080", "siso",
                    "ascii-5c7e", "won-5c", "lfnl",    "layout",  "sequences", "fallbacks"};
                std::string key = w[i].substr(0, w[i].find('='));
                if (std::find_if(std::begin(known), std::end(known),
                                 [&](const char *k) { return key == k; }) == std::end(known))
                    fail(where + "unknown option '" + w[i] + "'");
                t.options.push_back(w[i]);
            }
        }
        for (const Table &o : tables)
            if (o.name == t.name) fail(where + "table " + t.name + " listed twice");
        tables.push_back(t);
    }
    return tables;
}

bool hasOption(const Table &t, const std::string &key, std::string *value = nullptr) {
    for (const std::string &o : t.options) {
        if (o == key) return true;
        if (o.size() > key.size() && o.compare(0, key.size(), key) == 0 && o[key.size()] == '=') {
            if (value) *value = o.substr(key.size() + 1);
            return true;
        }
    }
    return false;
}

// ---- iconv ------------------------------------------------------------------

class Iconv {
public:
    Iconv(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts all of in; false on any error (illegal, incomplete or unmappable).
    bool run(const std::string &in, std::string &out) {
        size_t il;
        size_t r = start(in, &il);
        if (r == (size_t)-1 || il != 0) return false;
        if (r != 0) return false;  // irreversible (substituted) conversion
        if (iconv(cd_, nullptr, nullptr, &op_, &ol_) == (size_t)-1) return false;
        out.assign(buf_, op_);
        return true;
    }
    // True when in is the incomplete start of a character (a lead byte).
    bool incomplete(const std::string &in) {
        size_t il;
        return start(in, &il) == (size_t)-1 && errno == EINVAL;
    }

private:
    // One call on all of in from the initial state into buf_; *il is the
    // input left unread.
    size_t start(const std::string &in, size_t *il) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char *ip = const_cast<char *>(in.data());
        *il = in.size();
        op_ = buf_;
        ol_ = sizeof buf_;
        return iconv(cd_, &ip, il, &op_, &ol_);
    }

    iconv_t cd_;
    char buf_[64];
    char *op_ = nullptr;
    size_t ol_ = 0;
};

std::vector<uint32_t> utf32le(const std::string &s) {
    std::vector<uint32_t> v;
    for (size_t i = 0; i + 3 < s.size(); i += 4)
        v.push_back((uint8_t)(s[i]) | (uint8_t)(s[i + 1]) << 8 | (uint8_t)(s[i + 2]) << 16 |
                    (uint32_t)((uint8_t)(s[i + 3])) << 24);
    return v;
}

std::string toUtf32le(const std::vector<uint32_t> &cps) {
    std::string s;
    for (uint32_t c : cps)
        for (int k = 0; k < 4; ++k) s.push_back((char)(c >> (8 * k)));
    return s;
}

bool decodeOne(Iconv &dec, const std::string &bytes, std::vector<uint32_t> &cps) {
    std::string out;
    if (!dec.run(bytes, out) || out.empty()) return false;
    cps = utf32le(out);
    for (uint32_t c : cps)
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    return true;
}

// ---- sources ----------------------------------------------------------------

std::string charmapPath(const std::string &name) {
    return std::string(kCharmapDir) + "/" + name + ".gz";
}

// A gzip-compressed text file read line by line through "gzip -dc", started
// directly (no shell), with the path as an argument of its own.
class GzipLines {
public:
    explicit GzipLines(const std::string &path) {
        int fds[2];
        if (access(path.c_str(), R_OK) != 0 || pipe(fds) != 0) return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execlp("gzip", "gzip", "-dc", "--", path.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        in_ = fdopen(fds[0], "r");
    }
    ~GzipLines() { finish(); }
    GzipLines(const GzipLines &) = delete;
    GzipLines &operator=(const GzipLines &) = delete;

    bool ok() const { return in_ != nullptr; }
    bool next(char *buf, int size) {
        return in_ != nullptr && std::fgets(buf, size, in_) != nullptr;
    }
    // Reads what is left, waits for gzip and tells whether it read the whole file.
    bool finish() {
        bool good = in_ != nullptr;
        if (in_ != nullptr) {
            char sink[4096];
            while (std::fread(sink, 1, sizeof sink, in_) > 0) {
            }
            std::fclose(in_);
            in_ = nullptr;
        }
        if (pid_ > 0) {
            int status = 0;
            good = waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0 && good;
            pid_ = -1;
        }
        return good;
    }

private:
    FILE *in_ = nullptr;
    pid_t pid_ = -1;
};

std::string gMappingsDir;  // --mappings

std::string applePath(const Table &t) {
    return gMappingsDir + "/" + t.source;
}

// The vendor file of the option "fallbacks=FILE:CP,CP...", relative to the
// mapping tables' root, and its code points.
bool fallbackOption(const Table &t, std::string *file, std::vector<uint32_t> *cps) {
    std::string v;
    if (!hasOption(t, "fallbacks", &v)) return false;
    size_t colon = v.find(':');
    if (colon == std::string::npos) fail(t.name + ": fallbacks=FILE:CP,CP...");
    *file = v.substr(0, colon);
    std::stringstream ss(v.substr(colon + 1));
    for (std::string cp; std::getline(ss, cp, ',');) {
        char *end = nullptr;
        unsigned long c = std::strtoul(cp.c_str(), &end, 16);
        if (cp.empty() || *end != 0 || c > 0x10FFFF) fail(t.name + ": bad code point " + cp);
        cps->push_back((uint32_t)c);
    }
    return true;
}

bool sourceExists(const Table &t) {
    std::string file;
    std::vector<uint32_t> cps;
    if (fallbackOption(t, &file, &cps) &&
        (gMappingsDir.empty() || access((gMappingsDir + "/" + file).c_str(), R_OK) != 0))
        return false;
    if (t.sourceKind == "inline") return true;
    if (t.sourceKind == "apple")
        return !gMappingsDir.empty() && access(applePath(t).c_str(), R_OK) == 0;
    if (t.sourceKind == "charmap") {
        return access(charmapPath(t.source).c_str(), R_OK) == 0;
    }
    std::string name = t.source.substr(0, t.source.find('/'));
    Iconv cd("UTF-32LE", name.c_str());
    return cd.ok();
}

// Parses "<U0041>" or "<U00020000>" sequences; returns false for other symbols.
bool parseUcsSymbols(const std::string &tok, std::vector<uint32_t> &cps) {
    cps.clear();
    size_t i = 0;
    while (i < tok.size()) {
        if (tok.compare(i, 2, "<U") != 0) return false;
        size_t close = tok.find('>', i);
        if (close == std::string::npos) return false;
        std::string hex = tok.substr(i + 2, close - i - 2);
        char *end = nullptr;
        unsigned long v = std::strtoul(hex.c_str(), &end, 16);
        if (hex.empty() || *end != 0) return false;
        cps.push_back((uint32_t)v);
        i = close + 1;
    }
    return !cps.empty();
}

bool parseCharmapBytes(const std::string &tok, std::string &out) {
    out.clear();
    size_t i = 0;
    while (i < tok.size()) {
        if (tok.compare(i, 2, "/x") != 0 || i + 4 > tok.size()) return false;
        std::string two = tok.substr(i + 2, 2);
        char *end = nullptr;
        unsigned long v = std::strtoul(two.c_str(), &end, 16);
        if (*end != 0) return false;
        out.push_back((char)v);
        i += 4;
    }
    return !out.empty();
}

std::vector<Mapping> readCharmap(const Table &t) {
    std::string path = charmapPath(t.source);
    GzipLines f(path);
    if (!f.ok()) fail("missing source for " + t.name + ": " + path);
    std::vector<Mapping> maps;
    char buf[4096];
    bool inMap = false;
    bool sequences = hasOption(t, "sequences");
    int no = 0;
    while (f.next(buf, sizeof buf)) {
        ++no;
        std::string line(buf);
        // glibc marks decode-only mappings with "%IRREVERSIBLE%".
        bool irreversible = line.compare(0, 14, "%IRREVERSIBLE%") == 0;
        if (irreversible) line.erase(0, 14);
        // Multi-character sequences stay in comments ("%<U00CA><U0304> /x88/x62"),
        // though glibc's converter has them; option "sequences" takes them.
        if (sequences && line.compare(0, 3, "%<U") == 0 && line.find("><U") != std::string::npos)
            line.erase(0, 1);
        std::vector<std::string> w = splitWords(line);
        if (w.empty() || w[0][0] == '%') continue;
        if (!inMap) {
            // A few charmaps (MAC-CENTRALEUROPE) start their mappings without "CHARMAP".
            if (w[0] == "CHARMAP") {
                inMap = true;
                continue;
            }
            if (w[0].compare(0, 2, "<U") != 0 || w.size() < 2 || w[1].compare(0, 2, "/x") != 0)
                continue;
            inMap = true;
        }
        if (w[0] == "END") break;
        if (w.size() < 2) continue;
        std::string where = path + ":" + std::to_string(no) + ": ";
        size_t dots = w[0].find("..");
        Mapping m;
        if (irreversible) m.mark = '<';
        if (!parseCharmapBytes(w[1], m.bytes)) fail(where + "malformed byte sequence");
        if (dots == std::string::npos) {
            if (!parseUcsSymbols(w[0], m.cps)) continue;  // a symbol without a code point
            maps.push_back(m);
            continue;
        }
        std::vector<uint32_t> lo, hi;
        if (!parseUcsSymbols(w[0].substr(0, dots), lo) ||
            !parseUcsSymbols(w[0].substr(dots + 2), hi) || lo.size() != 1 || hi.size() != 1 ||
            hi[0] < lo[0])
            fail(where + "malformed range");
        for (uint32_t c = lo[0]; c <= hi[0]; ++c) {
            m.cps = {c};
            maps.push_back(m);
            unsigned char &last = reinterpret_cast<unsigned char &>(m.bytes.back());
            if (c != hi[0] && last == 0xFF) fail(where + "range runs past byte FF");
            ++last;
        }
    }
    if (!f.finish()) fail("cannot decompress " + path);
    if (!inMap || maps.empty()) fail("no mappings in " + path);
    for (const Mapping &m : maps)
        for (uint32_t c : m.cps)
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                fail(path + ": code point out of range in table " + t.name);
    return maps;
}

std::vector<Mapping> readIconv(const Table &t) {
    std::string name = t.source.substr(0, t.source.find('/'));
    Iconv dec("UTF-32LE", name.c_str());
    if (!dec.ok()) fail("missing source for " + t.name + ": iconv has no converter " + name);
    std::vector<Mapping> maps;
    auto add = [&](const std::string &bytes, const std::string &key) {
        Mapping m;
        if (decodeOne(dec, bytes, m.cps)) {
            m.bytes = key;
            maps.push_back(m);
        }
    };
    if (t.sourceKind == "iconv-sbcs") {
        for (int b = 0; b < 256; ++b) add(std::string(1, char(b)), std::string(1, char(b)));
    } else if (t.sourceKind == "iconv-dbcs") {
        for (int b = 0; b < 256; ++b) {
            std::string one(1, char(b));
            if (dec.incomplete(one)) {
                for (int c = 0; c < 256; ++c) add(one + char(c), one + char(c));
            } else {
                add(one, one);
            }
        }
    } else if (t.sourceKind == "iconv-siso") {
        for (int b = 0; b < 256; ++b)
            if (b != 0x0E && b != 0x0F) add(std::string(1, char(b)), std::string(1, char(b)));
        for (int l = 0x40; l < 0xFF; ++l)
            for (int c = 0x40; c < 0xFF; ++c) {
                std::string pair{char(l), char(c)};
                add("\x0e" + pair + "\x0f", pair);
            }
    } else {  // iconv-2022: NAME/DESIGNATION, 94x94 pairs after the designation and SO
        std::string desig = t.source.substr(t.source.find('/') + 1);
        std::string prefix = "\x1b$)" + desig + "\x0e";
        for (int l = 0x21; l < 0x7F; ++l)
            for (int c = 0x21; c < 0x7F; ++c) {
                std::string pair{char(l), char(c)};
                add(prefix + pair + "\x0f", pair);
            }
    }
    if (maps.empty()) fail("no mappings from iconv " + name + " for " + t.name);
    return maps;
}

// One of Apple's tables: "0xHH <TAB> [<LR>+|<RL>+]0xXXXX[+0xYYYY...]". The
// direction hints are dropped (the right-to-left copies of the ASCII punctuation
// then decode to the same code points: the first byte stays the roundtrip).
// Apple leaves the controls 00..1F and 7F out: they map to themselves.
std::vector<Mapping> readApple(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail("cannot open " + path);
    std::vector<Mapping> maps;
    std::set<int> bytes;
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        line = line.substr(0, line.find('#'));
        std::vector<std::string> w = splitWords(line);
        if (w.size() < 2 || w[0].compare(0, 2, "0x") != 0) continue;
        std::string where = path + ":" + std::to_string(no) + ": ";
        Mapping m;
        std::string b = w[0].substr(2), u = w[1];
        if (b.size() % 2) b = "0" + b;
        for (const char *hint : {"<LR>+", "<RL>+"})
            if (u.compare(0, 5, hint) == 0) u.erase(0, 5);
        std::stringstream ss(u);
        for (std::string part; std::getline(ss, part, '+');) {
            if (part.compare(0, 2, "0x") != 0) fail(where + "malformed code point");
            unsigned long c = std::strtoul(part.c_str() + 2, nullptr, 16);
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) fail(where + "bad code point");
            m.cps.push_back((uint32_t)c);
        }
        if (!parseHexBytes(b, m.bytes) || m.cps.empty()) fail(where + "malformed mapping");
        bytes.insert((uint8_t)(m.bytes[0]));
        maps.push_back(m);
    }
    for (int c = 0; c < 0x80; ++c)
        if ((c < 0x20 || c == 0x7F) && !bytes.count(c))
            maps.push_back(Mapping{{(uint32_t)c}, std::string(1, char(c)), '='});
    if (maps.empty()) fail("no mappings in " + path);
    return maps;
}

// ---- transformations ----------------------------------------------------------

uint32_t gbLinear(const std::string &b) {
    auto u = [&](int i) { return (uint32_t)((uint8_t)(b[i])); };
    return ((u(0) * 10 + u(1)) * 126 + u(2)) * 10 + u(3);
}

// The 13 linear ranges of GB 18030 that the converter computes itself.
bool inGb18030Range(const Mapping &m) {
    static const char *rows[][2] = {
        {"\x90\x30\x81\x30", "\xe3\x32\x9a\x35"}, {"\x82\x35\x8f\x33", "\x83\x36\xc7\x38"},
        {"\x81\x30\xd3\x30", "\x81\x36\xa5\x31"}, {"\x83\x36\xd0\x30", "\x84\x30\x85\x34"},
        {"\x81\x37\xa8\x39", "\x81\x38\xfd\x38"}, {"\x84\x30\x9c\x38", "\x84\x31\x85\x37"},
        {"\x82\x31\xd4\x38", "\x82\x32\xaf\x32"}, {"\x82\x30\xa6\x33", "\x82\x30\xf2\x37"},
        {"\x82\x34\xa1\x31", "\x82\x34\xe7\x33"}, {"\x82\x32\xc9\x37", "\x82\x32\xf8\x37"},
        {"\x82\x33\xe8\x38", "\x82\x34\x96\x38"}, {"\x82\x33\xa3\x39", "\x82\x33\xc9\x31"},
        {"\x84\x31\xa2\x34", "\x84\x31\xa4\x39"}};
    static const uint32_t cps[][2] = {
        {0x10000, 0x10FFFF}, {0x9FA6, 0xD7FF}, {0x0452, 0x200F}, {0xE865, 0xF92B}, {0x2643, 0x2E80},
        {0xFA2A, 0xFE2F},    {0x3CE1, 0x4055}, {0x361B, 0x3917}, {0x49B8, 0x4C76}, {0x4160, 0x4336},
        {0x478E, 0x4946},    {0x44D7, 0x464B}, {0xFFE6, 0xFFFF}};
    if (m.bytes.size() != 4 || m.cps.size() != 1) return false;
    uint32_t v = gbLinear(m.bytes);
    for (size_t i = 0; i < 13; ++i) {
        uint32_t lo = gbLinear(rows[i][0]), hi = gbLinear(rows[i][1]);
        if (v >= lo && v <= hi && m.cps[0] == cps[i][0] + (v - lo)) return true;
    }
    return false;
}

void setByte(std::vector<Mapping> &maps, unsigned char byte, uint32_t cp) {
    // The byte maps to cp both ways; what it mapped to before stays a fallback to it.
    std::string b(1, (char)byte);
    bool have = false;
    for (Mapping &m : maps) {
        if (m.bytes == b && m.cps.size() == 1 && m.cps[0] == cp) {
            m.mark = '=';
            have = true;
        }
        if (m.bytes == b && !(m.cps.size() == 1 && m.cps[0] == cp)) m.mark = '>';
        if (m.cps.size() == 1 && m.cps[0] == cp && m.bytes != b) m.mark = '<';
    }
    if (!have) maps.push_back(Mapping{{cp}, b, '='});
}

void transform(const Table &t, std::vector<Mapping> &maps, bool siso) {
    std::string v;
    std::vector<Mapping> out;
    for (Mapping m : maps) {
        size_t n = m.bytes.size();
        if (hasOption(t, "prefix", &v)) {  // keep the sequences after a lead byte, drop it
            std::string p;
            parseHexBytes(v, p);
            if (m.bytes.compare(0, p.size(), p) != 0 || n == p.size()) continue;
            m.bytes.erase(0, p.size());
            n = m.bytes.size();
        }
        if (hasOption(t, "len", &v) && n != std::strtoul(v.c_str(), nullptr, 10)) continue;
        if (hasOption(t, "singles", &v) && n == 1 &&
            (uint8_t)(m.bytes[0]) > std::strtoul(v.c_str(), nullptr, 16))
            continue;
        if (hasOption(t, "gb18030") && inGb18030Range(m)) continue;
        if (hasOption(t, "cns")) {  // EUC-TW: A1..FE pairs are plane 1, 8E A1+p pairs plane p
            if (n == 2) {
                m.bytes = std::string{char(0x81), char(m.bytes[0] & 0x7F), char(m.bytes[1] & 0x7F)};
            } else if (n == 4 && uint8_t(m.bytes[0]) == 0x8E) {
                unsigned plane = uint8_t(m.bytes[1]) - 0xA0;
                if (plane < 1 || plane > 7) continue;
                m.bytes = std::string{char(0x80 + plane), char(m.bytes[2] & 0x7F),
                                      char(m.bytes[3] & 0x7F)};
            } else {
                continue;
            }
        } else if (hasOption(t, "minus8080") && n > 1) {
            bool ok = true;
            for (char &c : m.bytes) {
                if (uint8_t(c) < 0xA1) ok = false;
                c = char(uint8_t(c) & 0x7F);
            }
            if (!ok) continue;
        }
        if (siso && m.bytes.size() == 1 && (m.bytes[0] == 0x0E || m.bytes[0] == 0x0F)) continue;
        out.push_back(m);
    }
    // Identical mappings (EUC-TW plane 1 appears twice) collapse.
    std::stable_sort(out.begin(), out.end(), [](const Mapping &a, const Mapping &b) {
        if (a.bytes != b.bytes) return a.bytes < b.bytes;
        if (a.cps != b.cps) return a.cps < b.cps;
        return (a.mark == '=') > (b.mark == '=');  // a roundtrip wins over its copies
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Mapping &a, const Mapping &b) {
                              return a.bytes == b.bytes && a.cps == b.cps;
                          }),
              out.end());
    maps.swap(out);
    if (hasOption(t, "ascii-5c7e")) {  // ASCII in 00..7F: 5C is U+005C, 7E is U+007E
        setByte(maps, 0x5C, 0x5C);
        setByte(maps, 0x7E, 0x7E);
    }
    if (hasOption(t, "won-5c")) {  // KS C 5636: 5C is the won sign; U+005C falls back to 5C
        for (Mapping &m : maps)
            if (m.bytes == "\x5c") m.mark = '>';
        maps.push_back(Mapping{{0x20A9}, "\x5c", '='});
    }
    if (hasOption(t, "lfnl")) {  // EBCDIC: 25 is LF and 15 is NEL, both ways
        setByte(maps, 0x25, 0x0A);
        setByte(maps, 0x15, 0x85);
    }
}

// Marks duplicates: of several code points on the same bytes the one the decoder
// produces stays the roundtrip (the others map from Unicode only); of several byte
// sequences for the same code point the one the encoder produces stays the
// roundtrip (the others map to Unicode only). Without an iconv converter for the
// source, the first in source order wins.
void resolveDuplicates(const Table &t, std::vector<Mapping> &maps, bool useIconv) {
    std::string iconvName = t.source.substr(0, t.source.find('/'));
    Iconv dec("UTF-32LE", iconvName.c_str()), enc(iconvName.c_str(), "UTF-32LE");
    useIconv = useIconv && dec.ok() && enc.ok() && t.sourceKind != "iconv-2022";
    bool reframe = t.sourceKind == "iconv-siso";
    auto encoded = [&](const std::vector<uint32_t> &cps, std::string &bytes) {
        if (!useIconv || !enc.run(toUtf32le(cps), bytes)) return false;
        if (reframe)
            bytes.erase(std::remove_if(bytes.begin(), bytes.end(),
                                       [](char c) { return c == 0x0E || c == 0x0F; }),
                        bytes.end());
        return true;
    };
    std::map<std::string, std::vector<size_t>> byBytes;
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i].mark == '=') byBytes[maps[i].bytes].push_back(i);
    for (auto &e : byBytes) {
        if (e.second.size() < 2) continue;
        size_t keep = e.second[0];
        std::vector<uint32_t> cps;
        if (useIconv && t.sourceKind == "charmap" && decodeOne(dec, e.first, cps))
            for (size_t i : e.second)
                if (maps[i].cps == cps) keep = i;
        for (size_t i : e.second)
            if (i != keep) maps[i].mark = '>';
    }
    std::map<std::vector<uint32_t>, std::vector<size_t>> byCps;
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i].mark == '=') byCps[maps[i].cps].push_back(i);
    for (auto &e : byCps) {
        if (e.second.size() < 2) continue;
        size_t keep = e.second[0];
        std::string bytes;
        if (encoded(e.first, bytes))
            for (size_t i : e.second)
                if (maps[i].bytes == bytes) keep = i;
        for (size_t i : e.second)
            if (i != keep) maps[i].mark = '<';
    }
    // A code point keeps at most one from-Unicode result; a byte sequence at
    // most one to-Unicode result.
    std::set<std::vector<uint32_t>> fromU;
    std::set<std::string> toU;
    for (const Mapping &m : maps) {
        if (m.mark == '=') {
            fromU.insert(m.cps);
            toU.insert(m.bytes);
        }
    }
    std::vector<Mapping> out;
    for (const Mapping &m : maps) {
        if (m.mark == '>') {
            if (!fromU.insert(m.cps).second) continue;
        } else if (m.mark == '<') {
            if (!toU.insert(m.bytes).second) continue;
        }
        out.push_back(m);
    }
    // Encoder-only mappings of an iconv source (BMP) become fallbacks from Unicode.
    if (useIconv && t.sourceKind != "charmap") {
        // Not onto the substitution bytes or the byte of U+001A (glibc's encoders
        // write the latter for some unmappable characters).
        std::set<std::string> known;
        std::string sub;
        for (const Mapping &m : out)
            if (m.cps == std::vector<uint32_t>{0x1A}) sub = m.bytes;
        for (const Mapping &m : out)
            if (m.bytes != sub && m.bytes != t.subchar && m.bytes != t.subchar1)
                known.insert(m.bytes);
        for (uint32_t c = 0; c < 0x10000; ++c) {
            if ((c >= 0xD800 && c <= 0xDFFF) || fromU.count({c})) continue;
            std::string bytes;
            if (encoded({c}, bytes) && !bytes.empty() && bytes.size() <= 2 && known.count(bytes))
                out.push_back(Mapping{{c}, bytes, '>'});
        }
    }
    maps.swap(out);
}

// ---- state rows ---------------------------------------------------------------
// Derived from the byte structure: a prefix node's key is its depth and the set
// of lengths still to come under it; the nodes with one key share a state whose
// row is the union of their bytes. State 0 of a table with single-byte mappings
// lists every byte (unmapped single bytes are valid and unassigned); gaps of up
// to 8 bytes between lead or middle bytes of one target state are closed.
// Identical rows are merged at the end.

struct Row {
    std::map<int, int> next;  // byte -> target state (transitions)
    std::set<int> finals;
    bool all = false;  // state 0: every other byte is final
};

std::string rowText(const Row &r) {
    std::string s;
    char buf[32];
    auto emit = [&](int lo, int hi, const std::string &suffix) {
        if (lo == hi)
            std::snprintf(buf, sizeof buf, " %02x", lo);
        else
            std::snprintf(buf, sizeof buf, " %02x..%02x", lo, hi);
        s += buf + suffix;
    };
    if (r.all) {
        emit(0, 255, "");
    } else {
        for (auto it = r.finals.begin(); it != r.finals.end();) {
            int lo = *it, hi = lo;
            while (++it != r.finals.end() && *it == hi + 1) ++hi;
            emit(lo, hi, "");
        }
    }
    for (auto it = r.next.begin(); it != r.next.end();) {
        int lo = it->first, hi = lo, target = it->second;
        while (++it != r.next.end() && it->first == hi + 1 && it->second == target) ++hi;
        emit(lo, hi, "->" + std::to_string(target));
    }
    return s;
}

std::vector<std::string> deriveStates(std::vector<Mapping> &maps, const std::string &table) {
    // Remaining lengths under each proper prefix.
    std::map<std::string, std::set<int>> rest;
    for (const Mapping &m : maps)
        for (size_t k = 0; k < m.bytes.size(); ++k)
            rest[m.bytes.substr(0, k)].insert((int)(m.bytes.size() - k));
    typedef std::pair<size_t, std::set<int>> Key;
    std::map<Key, int> stateOf;
    std::vector<Row> rows;
    std::vector<std::pair<std::string, std::set<int>>> nodes(rest.begin(), rest.end());
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto &a, const auto &b) { return a.first.size() < b.first.size(); });
    for (const auto &node : nodes) {  // shorter prefixes first: numbers follow depth
        Key key(node.first.size(), node.second);
        if (!stateOf.count(key)) {
            stateOf[key] = (int)(rows.size());
            rows.emplace_back();
        }
    }
    // State 0 lists every byte when there are single-byte mappings.
    rows[0].all =
        std::any_of(maps.begin(), maps.end(), [](const Mapping &m) { return m.bytes.size() == 1; });
    auto stateFor = [&](const std::string &prefix) {
        return stateOf[Key(prefix.size(), rest[prefix])];
    };
    for (const Mapping &m : maps)
        for (size_t k = 0; k < m.bytes.size(); ++k) {
            std::string prefix = m.bytes.substr(0, k);
            Row &r = rows[stateFor(prefix)];
            int b = (uint8_t)(m.bytes[k]);
            if (k + 1 == m.bytes.size())
                r.finals.insert(b);
            else
                r.next[b] = stateFor(m.bytes.substr(0, k + 1));
        }
    std::set<int> singles;
    for (const Mapping &m : maps)
        if (m.bytes.size() == 1) singles.insert((uint8_t)(m.bytes[0]));
    for (size_t s = 0; s < rows.size(); ++s) {
        Row &r = rows[s];
        // Close gaps of up to 8 bytes between transitions to the same state
        // (in state 0 only over bytes without a single-byte mapping).
        std::map<int, int> fill;
        for (auto it = r.next.begin(); it != r.next.end(); ++it) {
            auto nx = std::next(it);
            if (nx == r.next.end() || nx->second != it->second) continue;
            int gap = nx->first - it->first - 1;
            if (gap <= 0 || gap > 8) continue;
            bool free = true;
            for (int b = it->first + 1; b < nx->first; ++b)
                if ((s == 0 ? singles : r.finals).count(b)) free = false;
            if (free)
                for (int b = it->first + 1; b < nx->first; ++b) fill[b] = it->second;
        }
        for (auto &f : fill) r.next[f.first] = f.second;
        for (auto &n : r.next) r.finals.erase(n.first);
    }
    // Mappings the merged rows cannot accept as one character are dropped.
    size_t before = maps.size();
    maps.erase(std::remove_if(maps.begin(), maps.end(),
                              [&](const Mapping &m) {
                                  int s = 0;
                                  for (size_t k = 0; k < m.bytes.size(); ++k) {
                                      int b = (uint8_t)(m.bytes[k]);
                                      auto n = rows[s].next.find(b);
                                      bool last = k + 1 == m.bytes.size();
                                      if (n == rows[s].next.end())
                                          return !last || !(rows[s].all || rows[s].finals.count(b));
                                      if (last) return true;
                                      s = n->second;
                                  }
                                  return true;
                              }),
               maps.end());
    if (maps.size() != before)
        std::fprintf(stderr,
                     "zylgencharsets: %s: %zu mapping(s) dropped: their bytes conflict "
                     "with the byte structure\n",
                     table.c_str(), before - maps.size());
    // Merge identical rows (never state 0).
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t a = 1; a < rows.size() && !changed; ++a)
            for (size_t b = a + 1; b < rows.size() && !changed; ++b) {
                if (rows[a].next != rows[b].next || rows[a].finals != rows[b].finals) continue;
                rows.erase(rows.begin() + b);
                for (Row &r : rows)
                    for (auto &n : r.next) {
                        if (n.second == (int)b)
                            n.second = (int)a;
                        else if (n.second > (int)b)
                            --n.second;
                    }
                changed = true;
            }
    }
    std::vector<std::string> out;
    for (const Row &r : rows) out.push_back(rowText(r));
    return out;
}

std::string hexBytes(const std::string &b, const char *sep) {
    std::string s;
    char buf[4];
    for (size_t i = 0; i < b.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", (uint8_t)(b[i]));
        if (i) s += sep;
        s += buf;
    }
    return s;
}

// The option "fallbacks=FILE:CP,CP...": from-Unicode fallbacks that a vendor
// file lists and our source lacks (best fit, or an older form of the charset
// that other converters still write). FILE is a two-column table "0xBYTES
// 0xCP" or, with a WCTABLE section (Windows best fit), "0xCP 0xBYTES" there.
// Returns the comment line that names them in the map.
std::string addVendorFallbacks(const Table &t, std::vector<Mapping> &maps) {
    std::string file;
    std::vector<uint32_t> cps;
    if (!fallbackOption(t, &file, &cps)) return "";
    std::string path = gMappingsDir + "/" + file;
    std::ifstream in(path);
    if (gMappingsDir.empty() || !in) fail("missing source for " + t.name + ": " + path);
    std::map<uint32_t, uint32_t> vendor;  // code point -> bytes
    bool bestFit = false, wcTable = false;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find_first_of("#;"));
        std::vector<std::string> w = splitWords(line);
        if (w.empty()) continue;
        if (w[0] == "WCTABLE") bestFit = wcTable = true;
        if (w[0] == "ENDCODEPAGE" || w[0] == "MBTABLE" || w[0] == "DBCSTABLE") wcTable = false;
        if (w.size() < 2 || w[0].compare(0, 2, "0x") != 0 || w[1].compare(0, 2, "0x") != 0)
            continue;
        uint32_t a = (uint32_t)(std::strtoul(w[0].c_str() + 2, nullptr, 16));
        uint32_t b = (uint32_t)(std::strtoul(w[1].c_str() + 2, nullptr, 16));
        if (wcTable)
            vendor.emplace(a, b);
        else if (!bestFit && w.size() == 2)
            vendor.emplace(b, a);
    }
    std::set<std::vector<uint32_t>> fromU;
    for (const Mapping &m : maps)
        if (m.mark != '<') fromU.insert(m.cps);
    std::string note = "# From-Unicode fallbacks from MAPPINGS/" + file + ":";
    for (uint32_t c : cps) {
        auto it = vendor.find(c);
        if (it == vendor.end()) fail(path + " has no mapping for a code point of " + t.name);
        if (fromU.count({c})) fail(t.name + " already maps a code point of its fallbacks option");
        std::string bytes;
        for (uint32_t v = it->second; v != 0 || bytes.empty(); v >>= 8)
            bytes.insert(bytes.begin(), (char)(v & 0xFF));
        maps.push_back(Mapping{{c}, bytes, '>'});
        char buf[32];
        std::snprintf(buf, sizeof buf, " U+%04X %s", c, hexBytes(bytes, "").c_str());
        note += buf;
    }
    return note;
}

void writeMap(const Table &t, const std::string &origin, const std::string &note,
              std::vector<Mapping> &maps, const std::string &path) {
    std::vector<std::string> states = t.states;
    bool multi =
        std::any_of(maps.begin(), maps.end(), [](const Mapping &m) { return m.bytes.size() > 1; });
    if (states.empty() && multi) states = deriveStates(maps, t.name);
    size_t minLen = 4, maxLen = 1;
    for (const Mapping &m : maps) {
        minLen = std::min(minLen, m.bytes.size());
        maxLen = std::max(maxLen, m.bytes.size());
    }
    std::string tmp = path + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "w");
    if (!f) fail("cannot write " + tmp);
    std::fprintf(f, "# Generated by zylgencharsets from %s; do not edit.\n", origin.c_str());
    if (!note.empty()) std::fprintf(f, "%s\n", note.c_str());
    std::fprintf(f, "name %s\nccsid %u\nplatform ibm\nbytes %zu %zu\nsubchar %s\n", t.name.c_str(),
                 t.ccsid, minLen, maxLen, hexBytes(t.subchar, " ").c_str());
    if (!t.subchar1.empty()) std::fprintf(f, "subchar1 %s\n", hexBytes(t.subchar1, "").c_str());
    std::string layout;
    if (hasOption(t, "layout", &layout)) std::fprintf(f, "layout %s\n", layout.c_str());
    for (const std::string &s : states) std::fprintf(f, "state %s\n", s.c_str() + (s[0] == ' '));
    std::fprintf(f, "mappings\n");
    // Roundtrips of one code point go into rows of up to 16 byte sequences
    // that differ only in the last byte, in byte order, as in a code chart:
    // "@8140 3000 3001 3002 - FF0C", with "CP*N" for N consecutive code points.
    // Everything else follows, one mapping a line, in code point order.
    std::map<std::string, std::array<int64_t, 16>> rows;
    std::vector<const Mapping *> sorted;
    for (const Mapping &m : maps) {
        if (m.mark == '=' && m.cps.size() == 1) {
            std::string key = m.bytes;
            key.back() = (char)((uint8_t)(key.back()) & 0xF0);
            auto it = rows.find(key);
            if (it == rows.end()) {
                it = rows.emplace(key, std::array<int64_t, 16>()).first;
                it->second.fill(-1);
            }
            it->second[(uint8_t)(m.bytes.back()) & 0xF] = m.cps[0];
        } else {
            sorted.push_back(&m);
        }
    }
    for (const auto &row : rows) {
        const std::array<int64_t, 16> &cp = row.second;
        int first = 0, last = 15;
        while (cp[first] < 0) ++first;
        while (cp[last] < 0) --last;
        std::string start = row.first;
        start.back() = (char)((uint8_t)(start.back()) | first);
        std::string line = "@" + hexBytes(start, "");
        char buf[32];
        for (int k = first; k <= last;) {
            int n = 1;
            while (cp[k] >= 0 && k + n <= last && cp[k + n] == cp[k] + n) ++n;
            if (cp[k] < 0) {
                line += " -";
                n = 1;
            } else if (n > 2) {
                std::snprintf(buf, sizeof buf, " %04llX*%d", (long long)(cp[k]), n);
                line += buf;
            } else {
                std::snprintf(buf, sizeof buf, " %04llX", (long long)(cp[k]));
                line += buf;
                n = 1;
            }
            k += n;
        }
        std::fprintf(f, "%s\n", line.c_str());
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Mapping *a, const Mapping *b) {
        return a->cps != b->cps ? a->cps < b->cps : a->bytes < b->bytes;
    });
    for (const Mapping *m : sorted) {
        std::string cps;
        char buf[16];
        for (uint32_t c : m->cps) {
            std::snprintf(buf, sizeof buf, "%sU+%04X", cps.empty() ? "" : "+", c);
            cps += buf;
        }
        std::string mark = m->mark == '=' ? "" : std::string(" ") + m->mark;
        std::fprintf(f, "%s %s%s\n", cps.c_str(), hexBytes(m->bytes, "").c_str(), mark.c_str());
    }
    std::fprintf(f, "end\n");
    if (std::fclose(f) != 0) fail("cannot write " + tmp);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot rename " + tmp);
}

int usage() {
    std::fprintf(stderr, "usage: zylgencharsets [--mappings DIR] LIST.txt TABLE OUT.map\n"
                         "       zylgencharsets --names LIST.txt\n"
                         "       zylgencharsets [--mappings DIR] --check LIST.txt\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--mappings") {
        gMappingsDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 2 && (args[0] == "--names" || args[0] == "--check")) {
        std::vector<Table> tables = readList(args[1]);
        int missing = 0;
        for (const Table &t : tables) {
            if (args[0] == "--names") {
                std::printf("%s\n", t.name.c_str());
            } else if (!sourceExists(t)) {
                std::fprintf(stderr, "zylgencharsets: missing source for %s: %s:%s\n",
                             t.name.c_str(), t.sourceKind.c_str(), t.source.c_str());
                ++missing;
            }
        }
        if (missing) {
            std::fprintf(stderr,
                         "zylgencharsets: %d table source(s) missing on this machine "
                         "(glibc's charmaps are in the Debian package 'locales'; Apple's "
                         "tables need --mappings)\n",
                         missing);
            return 1;
        }
        return 0;
    }
    if (args.size() != 3) return usage();
    const std::string &listPath = args[0];
    std::vector<Table> tables = readList(listPath);
    auto it = std::find_if(tables.begin(), tables.end(),
                           [&](const Table &t) { return t.name == args[1]; });
    if (it == tables.end()) fail("no table " + args[1] + " in " + listPath);
    const Table &t = *it;
    std::vector<Mapping> maps;
    std::string origin;
    if (t.sourceKind == "apple") {
        if (!sourceExists(t)) fail("missing source for " + t.name + ": " + applePath(t));
        maps = readApple(applePath(t));
        origin = "Apple's mapping table MAPPINGS/" + t.source;
    } else if (t.sourceKind == "charmap") {
        maps = readCharmap(t);
        origin = "glibc charmap " + t.source;
    } else if (t.sourceKind == "inline") {
        maps = t.inlineMaps;
        origin = "the list file's own mappings";
    } else {
        maps = readIconv(t);
        origin = "glibc iconv " + t.source;
    }
    bool siso = t.sourceKind == "iconv-siso" || hasOption(t, "siso");
    transform(t, maps, siso);
    resolveDuplicates(t, maps, t.sourceKind != "inline" && t.sourceKind != "apple");
    if (maps.empty()) fail("table " + t.name + " has no mappings left");
    std::string note = addVendorFallbacks(t, maps);
    writeMap(t,
             origin + " (" + listPath.substr(listPath.rfind('/') + 1) + ", table " + t.name + ")",
             note, maps, args[2]);
    return 0;
}
