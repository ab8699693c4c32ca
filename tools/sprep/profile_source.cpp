// Parsing a StringPrep profile source (README.md) into a Profile, with the
// reasons a source is rejected.
#include <stdio.h>

#include <sstream>

#include "profile_source.h"

namespace zylgen {
namespace {

// Each line is cut into words, and the first word selects either an entry about a range of code
// points or an option with one value; both write into the one Profile that a Parser holds. Line
// numbers are kept beside the settings so that a conflict can cite the earlier line, and since
// they count from 1, 0 means "not set yet". The closing step must follow the last line, because
// only then is it known which options are absent. A rejected line throws, so no partial Profile
// gets out. The names below are indexed by Kind and must keep that enum's order.
const char *const kKindNames[] = {"", "unassigned", "mapped", "deleted"};

std::string cpName(int32_t c) {
    char buffer[16];
    snprintf(buffer, sizeof(buffer), "U+%04X", (unsigned)c);
    return buffer;
}

// A code point: 1 to 6 hex digits, at most 10FFFF.
int32_t parseCodePoint(int line, const std::string &s) {
    // The length limit also keeps the sum below from overflowing: six digits reach at most FFFFFF.
    // Leading zeros count, so 0000041 is rejected.
    if (s.empty() || s.size() > 6) {
        throw SourceError(line, "'" + s + "' is not a code point (1 to 6 hex digits)");
    }
    int32_t c = 0;
    for (char ch : s) {
        int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                             : -1;
        if (digit < 0) {
            throw SourceError(line, "'" + s + "' is not a code point (1 to 6 hex digits)");
        }
        // For "1F": 0 * 16 + 1 = 1, then 1 * 16 + 15 = 31.
        c = c * 16 + digit;
    }
    if (c > 0x10ffff) {
        throw SourceError(line, "'" + s + "' is beyond U+10FFFF");
    }
    return c;
}

// START or START..END.
void parseRange(int line, const std::string &s, int32_t *start, int32_t *end) {
    // Without "..", find returns npos and substr takes the whole string, so "41" gives start = end
    // = 0x41. "41..5A" splits at 2 into 0x41 and 0x5A, both inclusive; "41.." fails because its
    // second half is empty.
    size_t dots = s.find("..");
    *start = parseCodePoint(line, s.substr(0, dots));
    *end = dots == std::string::npos ? *start : parseCodePoint(line, s.substr(dots + 2));
    if (*end < *start) {
        throw SourceError(line, "the range '" + s + "' ends before it starts");
    }
}

// X.Y.Z or X.Y.Z.W, each part 0..255.
void parseVersion(int line, const std::string &s, uint8_t version[4]) {
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    size_t at = 0;
    while (count < 4) {
        size_t dot = s.find('.', at);
        std::string part = s.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        // The tests run left to right: stoi sees only one to three digits, so it can neither throw
        // nor overflow.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != part.npos ||
            std::stoi(part) > 255) {
            break;
        }
        parts[count++] = std::stoi(part);
        if (dot == std::string::npos) {
            at = s.size();
            break;
        }
        at = dot + 1;
    }
    if (count < 3 || at != s.size()) {
        throw SourceError(line, "'" + s + "' is not a version (X.Y.Z or X.Y.Z.W)");
    }
    // The caller's array is written only once the whole string is accepted; an omitted W stays 0.
    for (int i = 0; i < 4; ++i) {
        version[i] = (uint8_t)parts[i];
    }
}

// Serves a single source, since its profile is moved out at the end. Between calls, kindLine[c] is
// nonzero exactly when c has a kind, and no code point is both unassigned and prohibited.
struct Parser {
    Profile profile;
    std::vector<int> kindLine = std::vector<int>(kCodePoints, 0);
    std::vector<int> prohibitedLine = std::vector<int>(kCodePoints, 0);
    int versionLine = 0, normalizationLine = 0, normalizeLine = 0, bidiLine = 0;

    // The keyword's line is recorded through the pointer before its value is checked; a bad value
    // throws anyway.
    void once(int line, int *seen, const std::string &keyword) {
        if (*seen != 0) {
            throw SourceError(line, "a second '" + keyword + "' line (the first is line " +
                                        std::to_string(*seen) + ")");
        }
        *seen = line;
    }

    // A code point takes one kind, once: even repeating the same kind is an error, so overlapping
    // ranges are caught.
    void setKind(int line, int32_t c, Kind kind, int32_t replacement) {
        if (profile.kind[c] != kNone) {
            throw SourceError(line, cpName(c) + " is " + kKindNames[profile.kind[c]] +
                                        " already (line " + std::to_string(kindLine[c]) + ")");
        }
        // Mapped and deleted code points may be prohibited as well; only unassigned excludes it.
        // setProhibited makes the mirror check, so the order of the two lines does not matter.
        if (kind == kUnassigned && profile.prohibited[c]) {
            throw SourceError(line, cpName(c) + " cannot be unassigned: it is prohibited (line " +
                                        std::to_string(prohibitedLine[c]) + ")");
        }
        profile.kind[c] = kind;
        profile.replacement[c] = replacement;
        kindLine[c] = line;
    }

    void setProhibited(int line, int32_t c) {
        if (profile.kind[c] == kUnassigned) {
            throw SourceError(line, cpName(c) + " cannot be prohibited: it is unassigned (line " +
                                        std::to_string(kindLine[c]) + ")");
        }
        // Several tables may prohibit one code point (RFC 3454 C.2.2 and C.8 share
        // U+206A..U+206F): the union is meant.
        if (!profile.prohibited[c]) {
            profile.prohibited[c] = true;
            // The first prohibiting line is kept for later messages.
            prohibitedLine[c] = line;
        }
    }

    void entry(int line, const std::vector<std::string> &words) {
        const std::string &keyword = words[0];
        bool isMap = keyword == "map";
        if (words.size() < 2) {
            throw SourceError(line, "'" + keyword + "' needs a code point or range");
        }
        int32_t start, end;
        parseRange(line, words[1], &start, &end);
        int32_t replacement = -1;
        if (isMap) {
            // The ">" must stand as its own word: "map 41 >61" yields three words and is rejected.
            if (words.size() < 4 || words[2] != ">") {
                throw SourceError(line, "'map' needs '> REPLACEMENT' (one or more code points)");
            }
            std::u32string target;
            for (size_t i = 3; i < words.size(); ++i) {
                int32_t t = parseCodePoint(line, words[i]);
                if (t >= 0xd800 && t <= 0xdfff) {
                    throw SourceError(line, "the replacement " + cpName(t) +
                                                " is a surrogate, not a character");
                }
                target += (char32_t)t;
            }
            // Only a single-character replacement can be an identity: "map 41..5A > 50" would map
            // U+0050 to itself. A longer sequence may contain its source.
            if (target.size() == 1 && (int32_t)target[0] >= start && (int32_t)target[0] <= end) {
                throw SourceError(line, cpName((int32_t)target[0]) + " is mapped to itself");
            }
            // The size before push_back is the new element's index, shared by the whole range.
            replacement = (int32_t)profile.replacements.size();
            profile.replacements.push_back(target);
        } else if (words.size() > 2) {
            throw SourceError(line, "unexpected '" + words[2] + "' after the range");
        }
        // A conflict midway leaves the earlier code points set, which does not matter because the
        // exception abandons the parser.
        for (int32_t c = start; c <= end; ++c) {
            if (keyword == "prohibited") {
                setProhibited(line, c);
            } else {
                setKind(line, c,
                        isMap                     ? kMap
                        : keyword == "unassigned" ? kUnassigned
                                                  : kDelete,
                        replacement);
            }
        }
    }

    void option(int line, const std::vector<std::string> &words) {
        const std::string &keyword = words[0];
        if (words.size() != 2) {
            throw SourceError(line, "'" + keyword + "' takes one value");
        }
        const std::string &value = words[1];
        if (keyword == "unicode-version") {
            once(line, &versionLine, keyword);
            parseVersion(line, value, profile.unicodeVersion);
        } else if (keyword == "normalization-version") {
            once(line, &normalizationLine, keyword);
            parseVersion(line, value, profile.normalizationVersion);
        } else if (keyword == "normalize") {
            once(line, &normalizeLine, keyword);
            if (value != "nfkc" && value != "none") {
                throw SourceError(line, "'normalize' is 'nfkc' or 'none', not '" + value + "'");
            }
            profile.nfkc = value == "nfkc";
        } else {
            // Only check-bidi is left here, as line() passes on no other keyword.
            once(line, &bidiLine, keyword);
            if (value != "yes" && value != "no") {
                throw SourceError(line, "'check-bidi' is 'yes' or 'no', not '" + value + "'");
            }
            profile.checkBidi = value == "yes";
        }
    }

    void line(int number, const std::string &text) {
        // With no '#', npos keeps the whole line. Extraction by whitespace also drops the '\r' of
        // a CRLF line end.
        std::istringstream in(text.substr(0, text.find('#')));
        std::vector<std::string> words;
        for (std::string w; in >> w;) {
            words.push_back(w);
        }
        if (words.empty()) {
            return;
        }
        const std::string &keyword = words[0];
        if (keyword == "unassigned" || keyword == "prohibited" || keyword == "delete" ||
            keyword == "map") {
            entry(number, words);
        } else if (keyword == "unicode-version" || keyword == "normalization-version" ||
                   keyword == "normalize" || keyword == "check-bidi") {
            option(number, words);
        } else {
            throw SourceError(number, "unknown keyword '" + keyword + "'");
        }
    }

    void finish(int lastLine) {
        // Only the first absent option is reported; normalization-version may be left out.
        const char *missing = versionLine == 0     ? "unicode-version"
                              : normalizeLine == 0 ? "normalize"
                              : bidiLine == 0      ? "check-bidi"
                                                   : nullptr;
        if (missing != nullptr) {
            throw SourceError(lastLine, std::string("no '") + missing + "' line");
        }
        profile.lastLine = lastLine;
        // Copying waits until here because unicode-version may stand anywhere in the source.
        if (normalizationLine == 0) {
            std::copy(profile.unicodeVersion, profile.unicodeVersion + 4,
                      profile.normalizationVersion);
        }
    }
};

}  // namespace

Profile parseProfile(const std::string &text) {
    Parser parser;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        parser.line(number, line);
    }
    parser.finish(number);
    // A member of a local is not moved implicitly; without std::move the tables of 0x110000
    // elements would be copied.
    return std::move(parser.profile);
}

}  // namespace zylgen
