// zylmakecnv: the mapping-table source parser. Reads the header lines, the
// state rows and the mappings of one ".map" source into a Table; every fault
// is a BuildError with the line it was found on.
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "table_model.h"

namespace makecnv {

namespace {

// Returns -1 for a non-hex character, which callers test before using the value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One hex byte of 1 or 2 digits.
bool parseHexByte(const std::string &s, int *out) {
    if (s.empty() || s.size() > 2) return false;
    int v = 0;
    for (char c : s) {
        int d = hexDigit(c);
        if (d < 0) return false;
        v = v * 16 + d;
    }
    *out = v;
    return true;
}

// Digits only, so a sign or blank fails. Twelve digits at most keep v far inside long long, which
// lets the range test wait until the end. On failure *out is left alone.
bool parseDecimal(const std::string &s, long long maxValue, long long *out) {
    if (s.empty() || s.size() > 12) return false;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > maxValue) return false;
    *out = v;
    return true;
}

bool isInvariantNameChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero, so c == 0 has to be ruled out first.
    return c != 0 && strchr("\"%&'()*+,-./:;<=>?_", c) != nullptr;
}

std::vector<std::string> tokenize(const std::string &raw) {
    // Without a '#', find returns npos and substr keeps the whole line. '\r' counts as a blank
    // below, so CRLF sources parse the same.
    std::string line = raw.substr(0, raw.find('#'));
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// Parses LO[..HI][->NEXT][/ACTION] into the row.
void parseStateEntry(const std::string &tok, int line, std::vector<SourceEntry> &row) {
    // Peels the token from the right: first the action, then the next state, and what remains is
    // the byte range. For 81..9f->1/valid that gives valid, 1 and 81..9f.
    std::string s = tok;
    std::string action;
    size_t slash = s.find('/');
    if (slash != std::string::npos) {
        action = s.substr(slash + 1);
        s = s.substr(0, slash);
    }
    bool hasNext = false;
    long long next = 0;
    size_t arrow = s.find("->");
    if (arrow != std::string::npos) {
        // Only the number is checked here; the row it names may not have been read yet.
        if (!parseDecimal(s.substr(arrow + 2), 1000, &next)) {
            throw BuildError(line, "malformed next state in state entry '" + tok + "'");
        }
        hasNext = true;
        s = s.substr(0, arrow);
    }
    int lo, hi;
    size_t dots = s.find("..");
    if (dots != std::string::npos) {
        if (!parseHexByte(s.substr(0, dots), &lo) || !parseHexByte(s.substr(dots + 2), &hi)) {
            throw BuildError(line, "malformed hex in state entry '" + tok + "'");
        }
    } else {
        if (!parseHexByte(s, &lo)) {
            throw BuildError(line, "malformed hex in state entry '" + tok + "'");
        }
        hi = lo;
    }
    if (lo > hi) throw BuildError(line, "empty byte range in state entry '" + tok + "'");
    SourceEntry e;
    if (action.empty()) {
        // Without an action, an arrow alone decides: 81..9f->1 continues in state 1, while 20..7e
        // ends a valid character and leaves next at 0.
        e.final = !hasNext;
        e.next = (int)next;
        e.action = kValid;
    } else {
        // A named action makes the entry final even with an arrow, as in 0e->1/shift; next keeps
        // the arrow's state, or 0 without one.
        e.final = true;
        e.next = (int)next;
        if (action == "valid") {
            e.action = kValid;
        } else if (action == "unassigned") {
            e.action = kUnassigned;
        } else if (action == "illegal") {
            e.action = kIllegal;
        } else if (action == "shift") {
            e.action = kShift;
        } else {
            throw BuildError(line, "unknown action '" + action + "'");
        }
    }
    // Later entries on a line overwrite earlier ones, so a wide range can be refined by a narrower
    // one after it. row must have 256 elements.
    for (int b = lo; b <= hi; ++b) row[b] = e;
}

// Appends to m's vectors and never clears them, so m must be a fresh Mapping.
void parseMapping(const std::vector<std::string> &tok, int line, Mapping *m) {
    if (tok.size() < 2 || tok.size() > 3) {
        throw BuildError(line, "a mapping is CODEPOINTS BYTES [MARK]");
    }
    // Code points: U+XXXX[+U+XXXX...]
    const std::string &cps = tok[0];
    size_t i = 0;
    while (true) {
        // After a trailing '+', i equals the length; compare then sees an empty piece and the
        // token is rejected as malformed.
        if (cps.compare(i, 2, "U+") != 0 && cps.compare(i, 2, "u+") != 0) {
            throw BuildError(line, "malformed code point '" + cps + "'");
        }
        i += 2;
        size_t start = i;
        uint32_t v = 0;
        while (i < cps.size() && hexDigit(cps[i]) >= 0) v = v * 16 + hexDigit(cps[i++]);
        size_t n = i - start;
        // Overlong digit strings may have wrapped v by now, but the limit of six digits rejects
        // them before v is used.
        if (n < 4 || n > 6 || (i < cps.size() && cps[i] != '+')) {
            throw BuildError(line, "malformed code point '" + cps + "'");
        }
        if (v > 0x10FFFF) throw BuildError(line, "code point out of range '" + cps + "'");
        // Supplementary characters are written as one code point, never as a surrogate pair.
        if (v >= 0xD800 && v <= 0xDFFF) {
            throw BuildError(line, "surrogate code point '" + cps + "'");
        }
        m->cps.push_back(v);
        if (i == cps.size()) break;
        ++i;  // '+'
    }
    const std::string &bytes = tok[1];
    if (bytes.empty() || bytes.size() % 2 != 0) {
        throw BuildError(line, "malformed hex bytes '" + bytes + "'");
    }
    // The even length checked above keeps k + 1 inside the string.
    for (size_t k = 0; k < bytes.size(); k += 2) {
        int hi = hexDigit(bytes[k]), lo = hexDigit(bytes[k + 1]);
        if (hi < 0 || lo < 0) throw BuildError(line, "malformed hex bytes '" + bytes + "'");
        m->bytes.push_back((uint8_t)(hi * 16 + lo));
    }
    // buildExtension puts this length in the top byte of a value that uses bit 31 as a flag; 31
    // needs only five bits.
    if (m->bytes.size() > 31) {
        throw BuildError(line, "byte sequence longer than 31 bytes");
    }
    // '=' is the default, so two-token mappings are roundtrips.
    m->mark = kRoundtrip;
    if (tok.size() == 3) {
        const std::string &mk = tok[2];
        if (mk == "=") {
            m->mark = kRoundtrip;
        } else if (mk == ">") {
            m->mark = kFromUFallback;
        } else if (mk == "<") {
            m->mark = kToUFallback;
        } else if (mk == "~") {
            m->mark = kSubChar1;
        } else {
            throw BuildError(line, "unknown mark '" + mk + "'");
        }
    }
    m->line = line;
}

// A row of roundtrips: "@BYTES CP..." maps the first code point to BYTES and
// each following one to the sequence whose last byte is one higher; "-" skips
// a sequence and "CP*N" stands for the N consecutive code points CP, CP+1, ...
void parseRow(const std::vector<std::string> &tok, int line, std::vector<Mapping> *out) {
    const std::string &start = tok[0];
    std::vector<uint8_t> bytes;
    // '@' plus byte pairs makes the length odd: @8140 has 5 characters and gives 81 40. The
    // minimum of 3 guarantees that bytes.back() has an element.
    if (start.size() < 3 || start.size() % 2 != 1) {
        throw BuildError(line, "malformed hex bytes '" + start + "'");
    }
    for (size_t k = 1; k < start.size(); k += 2) {
        int hi = hexDigit(start[k]), lo = hexDigit(start[k + 1]);
        if (hi < 0 || lo < 0) throw BuildError(line, "malformed hex bytes '" + start + "'");
        bytes.push_back((uint8_t)(hi * 16 + lo));
    }
    if (bytes.size() > 31) throw BuildError(line, "byte sequence longer than 31 bytes");
    if (tok.size() < 2) throw BuildError(line, "a row is @BYTES CODEPOINT...");
    // Kept as an int outside the loop, so it carries on across tokens and can reach 0x100. For @81
    // 4E00*2 - 4E10 the bytes 81 and 82 get U+4E00 and U+4E01, 83 is skipped and 84 gets U+4E10.
    int last = bytes.back();
    for (size_t k = 1; k < tok.size(); ++k) {
        const std::string &t = tok[k];
        // Stays 1 for '-', so a skip moves last on by one byte.
        long long count = 1;
        uint32_t cp = 0;
        bool skip = t == "-";
        if (!skip) {
            size_t star = t.find('*');
            std::string digits = t.substr(0, star);
            // Six hex digits at most, so cp cannot overflow below.
            if (digits.size() < 4 || digits.size() > 6) {
                throw BuildError(line, "malformed code point '" + t + "'");
            }
            for (char c : digits) {
                if (hexDigit(c) < 0) throw BuildError(line, "malformed code point '" + t + "'");
                cp = cp * 16 + hexDigit(c);
            }
            if (star != std::string::npos &&
                (!parseDecimal(t.substr(star + 1), 256, &count) || count < 1)) {
                throw BuildError(line, "malformed count in '" + t + "'");
            }
            // count is long long, so this sum is computed in that type and does not wrap.
            if (cp + count - 1 > 0x10FFFF) {
                throw BuildError(line, "code point out of range '" + t + "'");
            }
        }
        for (long long i = 0; i < count; ++i, ++last) {
            // Tested before use and not after the increment, so a row may end exactly on ff.
            if (last > 0xFF) throw BuildError(line, "row runs past byte ff");
            if (skip) continue;
            uint32_t c = cp + (uint32_t)i;
            // Tested for each code point, since a run can start below the surrogates and enter
            // them, as D7FF*2 does.
            if (c >= 0xD800 && c <= 0xDFFF) {
                throw BuildError(line, "surrogate code point '" + t + "'");
            }
            Mapping m;
            m.cps.push_back(c);
            m.bytes = bytes;
            m.bytes.back() = (uint8_t)last;
            m.line = line;
            out->push_back(m);
        }
    }
}

}  // namespace

// Runs as a line loop in two modes: header lines until mappings, then mapping lines until end.
// Rules that tie header lines together wait until after the loop, because the lines may come in
// any order. The table is filled in place, so t should be fresh, and it may be partly filled when
// a BuildError is thrown.
void parseSource(const std::string &path, Table *t) {
    t->file = path;
    std::ifstream in(path);
    if (!in) throw BuildError(0, "cannot read the source");
    // Serves the duplicate check, the required-line check and the line numbers in the errors after
    // the loop.
    std::map<std::string, int> seen;  // header key -> line
    int lineNo = 0;
    bool inMappings = false, ended = false;
    std::string raw;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::vector<std::string> tok = tokenize(raw);
        if (tok.empty()) continue;
        // Blank and comment-only lines were skipped above, so they may still follow end.
        if (ended) throw BuildError(lineNo, "text after 'end'");
        if (inMappings) {
            if (tok.size() == 1 && tok[0] == "end") {
                ended = true;
                continue;
            }
            if (tok[0][0] == '@') {
                parseRow(tok, lineNo, &t->mappings);
                continue;
            }
            Mapping m;
            parseMapping(tok, lineNo, &m);
            t->mappings.push_back(m);
            continue;
        }
        const std::string &key = tok[0];
        size_t nargs = tok.size() - 1;
        // state may repeat, each line adding a row. A second mappings line never gets here, as
        // mapping mode is on by then.
        if (key != "state" && seen.count(key) && key != "mappings") {
            throw BuildError(lineNo, "duplicate header line '" + key + "'");
        }
        seen[key] = lineNo;
        if (key == "name") {
            if (nargs != 1) throw BuildError(lineNo, "name takes one value");
            const std::string &n = tok[1];
            if (n.size() > 59) throw BuildError(lineNo, "name longer than 59 characters");
            for (char c : n) {
                if (!isInvariantNameChar(c)) {
                    throw BuildError(lineNo, "name has a non-invariant character");
                }
            }
            t->name = n;
        } else if (key == "ccsid") {
            long long v;
            if (nargs != 1 || !parseDecimal(tok[1], 0x7fffffff, &v)) {
                throw BuildError(lineNo, "malformed ccsid");
            }
            t->ccsid = (int32_t)v;
        } else if (key == "platform") {
            if (nargs != 1 || tok[1] != "ibm") throw BuildError(lineNo, "unknown platform");
        } else if (key == "bytes") {
            long long lo, hi;
            if (nargs != 2 || !parseDecimal(tok[1], 4, &lo) || !parseDecimal(tok[2], 4, &hi) ||
                lo < 1 || hi < lo) {
                throw BuildError(lineNo, "bytes takes MIN MAX with 1 <= MIN <= MAX <= 4");
            }
            t->minBytes = (int)lo;
            t->maxBytes = (int)hi;
        } else if (key == "subchar") {
            if (nargs < 1 || nargs > 4) throw BuildError(lineNo, "subchar takes 1 to 4 bytes");
            for (size_t k = 1; k < tok.size(); ++k) {
                int b;
                if (!parseHexByte(tok[k], &b)) throw BuildError(lineNo, "malformed hex in subchar");
                t->subChar.push_back((uint8_t)b);
            }
        } else if (key == "subchar1") {
            int b;
            if (nargs != 1 || !parseHexByte(tok[1], &b)) {
                throw BuildError(lineNo, "malformed hex in subchar1");
            }
            // A value of 0 or more marks subchar1 as given in the check after the loop.
            t->subChar1 = b;
        } else if (key == "layout") {
            static const std::map<std::string, Layout> kLayouts = {{"sbcs", kLayoutSbcs},
                                                                   {"mbcs", kLayoutMbcs},
                                                                   {"euc", kLayoutEuc},
                                                                   {"siso", kLayoutSiso},
                                                                   {"ext", kLayoutExt}};
            // A wrong argument count and an unknown word both end up as end(), and so share one
            // error.
            auto it = nargs == 1 ? kLayouts.find(tok[1]) : kLayouts.end();
            if (it == kLayouts.end()) throw BuildError(lineNo, "unknown layout");
            t->layout = it->second;
        } else if (key == "base") {
            if (nargs != 1) throw BuildError(lineNo, "base takes one name");
            t->baseName = tok[1];
        } else if (key == "state") {
            if (t->states.size() == 128) throw BuildError(lineNo, "more than 128 states");
            std::vector<SourceEntry> row(256);  // illegal, next state 0
            for (size_t k = 1; k < tok.size(); ++k) parseStateEntry(tok[k], lineNo, row);
            // Rows are numbered by their order in the source, starting at 0, and stateLines runs
            // parallel to them.
            t->states.push_back(row);
            t->stateLines.push_back(lineNo);
        } else if (key == "small") {
            if (nargs != 0) throw BuildError(lineNo, "small takes no value");
            t->small = true;
        } else if (key == "header") {
            if (nargs != 1 || (tok[1] != "4" && tok[1] != "5")) {
                throw BuildError(lineNo, "header takes 4 or 5");
            }
            t->headerMajor = tok[1][0] - '0';
        } else if (key == "mappings") {
            if (nargs != 0) throw BuildError(lineNo, "mappings takes no value");
            inMappings = true;
            // These lines must come before mappings, since no header line is read after it.
            for (const char *required : {"name", "bytes", "subchar"}) {
                if (!seen.count(required)) {
                    throw BuildError(lineNo, std::string("missing required header line '") +
                                                 required + "'");
                }
            }
        } else {
            throw BuildError(lineNo, "unknown keyword '" + key + "'");
        }
    }
    // lineNo is now the number of the last line read, or 0 for an empty file.
    if (!inMappings) throw BuildError(lineNo, "missing 'mappings' line");
    if (!ended) throw BuildError(lineNo, "missing 'end' line");
    if (!t->baseName.empty() && t->layout != kLayoutExt) {
        throw BuildError(seen["base"], "base without layout ext");
    }
    if (t->layout == kLayoutExt && t->baseName.empty()) {
        throw BuildError(seen["layout"], "layout ext needs a base line");
    }
    if (t->subChar1 >= 0 && t->maxBytes == 1) {
        throw BuildError(seen["subchar1"], "subchar1 in a single-byte table");
    }
    // main applies the same test to --small, which is set only after this function returns.
    if (t->small && (t->maxBytes == 1 || t->layout == kLayoutSbcs || t->layout == kLayoutExt)) {
        throw BuildError(seen["small"], "small needs a multi-byte table");
    }
    if (t->layout == kLayoutEuc && t->maxBytes < 3) {
        throw BuildError(seen["layout"], "layout euc needs bytes MAX 3 or 4");
    }
    if (t->layout == kLayoutSbcs && t->maxBytes != 1) {
        throw BuildError(seen["layout"], "layout sbcs needs bytes MAX 1");
    }
    if (t->layout == kLayoutSiso && t->maxBytes != 2) {
        throw BuildError(seen["layout"], "layout siso needs bytes MAX 2");
    }
    // Single-byte tables may leave the state lines out and get one row in which all 256 bytes are
    // final and valid. Extension tables may have no rows at all.
    if (t->states.empty() && t->layout != kLayoutExt) {
        if (t->maxBytes != 1) {
            throw BuildError(seen["bytes"], "a multi-byte table needs state lines");
        }
        t->states.push_back(std::vector<SourceEntry>(256));
        for (auto &e : t->states[0]) {
            e.final = true;
            e.next = 0;
            e.action = kValid;
        }
        // Keeps stateLines as long as states; the bytes line stands in for the missing state line.
        t->stateLines.push_back(seen["bytes"]);
    }
}

}  // namespace makecnv
