// The parser of bundle sources. A source is UTF-8 text: the entries of the
// bundle's root table, "key = value", separated by new lines or commas;
// '#' starts a comment outside strings. See datapkg/locales/README.md.
#include <string.h>

#include <algorithm>
#include <map>

#include "bundle_source.h"

namespace zylgen {

namespace {

// Turns the text of a bundle source into a tree of typed values, and supplies the UTF-8 and UTF-16
// conversions that the printer uses as well. parseBundle checks the whole text for ill-formed
// UTF-8 before parsing, because the parser decodes multi-byte characters without testing them
// again. The parser is recursive: parseEntries and parseItems call parseValue, which calls them
// back for nested tables and arrays. The methods share one read position and one line counter. The
// first fault throws a SourceError, so a caller gets a whole bundle or none.
bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           strchr("%&'()*+-./:;<>?_", c) != nullptr;
}

// The line of the first ill-formed UTF-8 sequence (overlongs, surrogates and
// values above U+10FFFF included), or 0.
int firstIllFormedLine(const std::string &s) {
    int line = 1;
    for (size_t i = 0; i < s.size();) {
        uint8_t b = (uint8_t)s[i];
        if (b == '\n') ++line;
        // The number of bytes that must follow the lead byte. C0 and C1 could only start overlong
        // forms and F5 up would pass U+10FFFF, so they get -1, as stray trail bytes do.
        int trail = b < 0x80                 ? 0
                    : b >= 0xc2 && b <= 0xdf ? 1
                    : b >= 0xe0 && b <= 0xef ? 2
                    : b >= 0xf0 && b <= 0xf4 ? 3
                                             : -1;
        // A sequence cut off by the end of the text fails here, before its missing bytes are read.
        // ASCII has no trail bytes, and the added 1 keeps the last character of the text from
        // failing.
        if (trail < 0 || i + (size_t)trail >= s.size() + (trail == 0 ? 1 : 0)) return line;
        // The shift leaves the payload bits of the lead byte: 0x1f, 0x0f or 0x07 for one, two or
        // three trail bytes.
        uint32_t c = trail == 0 ? b : b & (0x3f >> trail);
        for (int k = 1; k <= trail; ++k) {
            uint8_t t = (uint8_t)s[i + (size_t)k];
            if ((t & 0xc0) != 0x80) return line;
            c = (c << 6) | (t & 0x3f);
        }
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // The smallest value for each length catches the overlongs that the lead byte alone does
        // not show: E0 80 80 decodes to 0, below 0x800.
        if (c < kMin[trail] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return line;
        i += (size_t)trail + 1;
    }
    return 0;
}

void appendCodePoint(std::u16string &s, uint32_t c) {
    if (c <= 0xffff) {
        s += (char16_t)c;
    } else {
        // 0xd7c0 is 0xd800 less 0x40, which takes off the 0x10000 in the same step. U+1F600 gives
        // 0xd7c0 + 0x7d = 0xD83D and then 0xDC00 | 0x200 = 0xDE00.
        s += (char16_t)(0xd7c0 + (c >> 10));
        s += (char16_t)(0xdc00 | (c & 0x3ff));
    }
}

class Parser {
public:
    explicit Parser(const std::string &text) : s_(text) {}

    Bundle parse() {
        Bundle bundle;
        bundle.root.line = 1;
        // Passing the bundle marks this as the top level, where directives are allowed; nested
        // tables pass null.
        parseEntries(bundle.root, 0, &bundle);
        return bundle;
    }

private:
    [[noreturn]] void fail(const std::string &reason) { throw SourceError(line_, reason); }
    [[noreturn]] void failAt(int line, const std::string &reason) {
        throw SourceError(line, reason);
    }

    bool atEnd() const { return pos_ >= s_.size(); }
    // Gives '\0' at the end of the text, so callers can compare the next character without a
    // bounds check of their own.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }

    // Skips spaces and a comment; with separators also new lines and commas.
    void skipBlank(bool separators) {
        // A comment stops before its new line, which is then handled as a separator or left in
        // place. Without separators a new line ends the skip, so a key, its '=' and the start of
        // its value must share a line.
        while (!atEnd()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '#') {
                while (!atEnd() && s_[pos_] != '\n') ++pos_;
            } else if (separators && (c == '\n' || c == ',')) {
                // The place where line_ advances. Strings cannot contain a raw new line, so no
                // other step of a successful parse passes over one.
                if (c == '\n') ++line_;
                ++pos_;
            } else {
                break;
            }
        }
    }

    // After a value: a new line, a comma, the closer or the end of the text.
    void expectSeparator(char closer) {
        skipBlank(false);
        char c = peek();
        // Looks without consuming: the separator or closer is left for the caller's loop. This
        // lets the last value stand right before its closer, as in {a = "x"}, but rejects two
        // values with only a space between them.
        if (atEnd() || c == '\n' || c == ',' || (closer != 0 && c == closer)) return;
        fail("expected ',' or a new line after the value");
    }

    // The entries of a table up to its closing '}' (closer 0: the end of the
    // text, for the root table, where bundle directives may stand too).
    void parseEntries(Value &table, char closer, Bundle *bundle) {
        // Maps each key of this table to its line, for the duplicate message. Nested tables have
        // their own map, so the same key may appear in different tables.
        std::map<std::string, int> seen;
        // The opening brace was consumed just before the call, so this is its line. An unclosed
        // table is reported there rather than at the end of the text.
        int openLine = line_;
        for (;;) {
            skipBlank(true);
            if (atEnd()) {
                if (closer != 0) failAt(openLine, "'{' is never closed");
                return;
            }
            if (peek() == closer) {
                ++pos_;
                return;
            }
            // '@' cannot start a bare key, so a directive is never mistaken for an entry. It may
            // stand before, between or after the entries.
            if (peek() == '@') {
                if (bundle == nullptr) fail("'@' directives belong at the top level");
                std::string word = readWord(pos_ + 1);
                if (word != "nofallback") fail("unknown directive '@" + word + "'");
                pos_ += 1 + word.size();
                bundle->noFallback = true;
                expectSeparator(0);
                continue;
            }
            int keyLine = line_;
            std::string key = parseKey();
            skipBlank(false);
            if (peek() != '=') fail("expected '=' after the key '" + key + "'");
            ++pos_;
            skipBlank(false);
            Value value = parseValue();
            // Checked after the value is parsed, so a fault inside the value is reported first.
            // The duplicate is reported at its key's line, as a table value may have moved line_
            // on.
            auto found = seen.find(key);
            if (found != seen.end()) {
                failAt(keyLine, "duplicate key '" + key + "' (first at line " +
                                    std::to_string(found->second) + ")");
            }
            seen.emplace(key, keyLine);
            table.entries.emplace_back(key, std::move(value));
            expectSeparator(closer);
        }
    }

    // Reads lower-case letters and digits without moving pos_; callers advance by the word's
    // length. Digits are included for "table32".
    std::string readWord(size_t from) const {
        size_t end = from;
        while (end < s_.size() &&
               ((s_[end] >= 'a' && s_[end] <= 'z') || (s_[end] >= '0' && s_[end] <= '9')))
            ++end;
        return s_.substr(from, end - from);
    }

    std::string parseKey() {
        if (peek() == '"') {
            // Quotes allow the space, comma, '=' and '"' that a bare key cannot hold, but the key
            // must still be invariant once its escapes are decoded.
            std::string key = toUtf8(parseQuoted());
            if (key.empty()) fail("empty key");
            if (!isInvariant(key)) fail("the key \"" + key + "\" has non-invariant characters");
            return key;
        }
        size_t start = pos_;
        while (!atEnd() && isKeyChar(s_[pos_])) ++pos_;
        if (pos_ == start) {
            if (peek() == '}' || peek() == ']') fail(std::string("unexpected '") + peek() + "'");
            fail("expected a key");
        }
        return s_.substr(start, pos_ - start);
    }

    // A "..." string with its escapes, as UTF-16.
    std::u16string parseQuoted() {
        int startLine = line_;
        ++pos_;  // the opening quote
        std::u16string out;
        for (;;) {
            // A string must close on its own line, which also keeps line_ right without counting
            // here.
            if (atEnd() || peek() == '\n') failAt(startLine, "unterminated string");
            char c = s_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                uint8_t b = (uint8_t)c;
                if (b < 0x80) {
                    out += (char16_t)b;
                    continue;
                }
                // The text was checked up front, so the lead byte is valid and its trail bytes
                // exist. E2 82 AC starts with 2, then becomes 0x82 and 0x20AC.
                int trail = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : 1;
                uint32_t cp = b & (0x3f >> trail);
                for (int k = 0; k < trail; ++k) cp = (cp << 6) | ((uint8_t)s_[pos_++] & 0x3f);
                appendCodePoint(out, cp);
                continue;
            }
            if (atEnd()) failAt(startLine, "unterminated string");
            char e = s_[pos_++];
            switch (e) {
            case '"': out += u'"'; break;
            case '\\': out += u'\\'; break;
            case 'n': out += u'\n'; break;
            case 't': out += u'\t'; break;
            case 'r': out += u'\r'; break;
            case 'u':
            case 'U': {
                int digits = e == 'u' ? 4 : 8;
                uint32_t cp = 0;
                for (int k = 0; k < digits; ++k) {
                    char h = peek();
                    int d = h >= '0' && h <= '9'   ? h - '0'
                            : h >= 'a' && h <= 'f' ? h - 'a' + 10
                            : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                   : -1;
                    if (d < 0)
                        fail(std::string("\\") + e + " needs " + std::to_string(digits) +
                             " hex digits");
                    cp = (cp << 4) | (uint32_t)d;
                    ++pos_;
                }
                // Eight hex digits just fill a uint32_t, so cp has not overflowed by the time of
                // this check, and a 4-digit escape cannot reach the limit.
                if (cp > 0x10ffff) fail("\\U escape beyond U+10FFFF");
                // A \u escape may write a lone surrogate on purpose: strings
                // are UTF-16 and hold any code unit sequence.
                appendCodePoint(out, cp);
                break;
            }
            default: fail(std::string("unknown escape '\\") + e + "'");
            }
        }
    }

    // A decimal or 0x hexadecimal number, optionally negative, within [min, max].
    int64_t parseNumber(int64_t min, int64_t max, const char *what) {
        skipBlank(false);
        bool negative = false;
        if (peek() == '-') {
            negative = true;
            ++pos_;
        }
        int base = 10;
        if (peek() == '0' && pos_ + 1 < s_.size() && (s_[pos_ + 1] == 'x' || s_[pos_ + 1] == 'X')) {
            base = 16;
            pos_ += 2;
        }
        size_t start = pos_;
        // Collects the magnitude without its sign. The cap of 2^40 lies beyond every bound passed
        // in, so a capped value still fails the range check, and 2^40 * 16 + 15 fits easily in 64
        // bits.
        int64_t v = 0;
        while (!atEnd()) {
            char h = s_[pos_];
            int d = h >= '0' && h <= '9'                 ? h - '0'
                    : base == 16 && h >= 'a' && h <= 'f' ? h - 'a' + 10
                    : base == 16 && h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                         : -1;
            if (d < 0) break;
            v = v * base + d;
            if (v > (int64_t)1 << 40) v = (int64_t)1 << 40;  // far out of range; keep counting
            ++pos_;
        }
        // Rejects a number without digits, such as "0x" alone, and one that runs into other key
        // characters, such as "12ab" or "1.5".
        if (pos_ == start || (!atEnd() && isKeyChar(peek()))) fail(std::string("bad ") + what);
        if (negative) v = -v;
        if (v < min || v > max) {
            fail(std::string(what) + " out of range " + std::to_string(min) + ".." +
                 std::to_string(max));
        }
        return v;
    }

    Value parseValue() {
        Value v;
        // Taken before anything is consumed, so a value spanning several lines carries its first
        // line, also in the writer's error about size.
        v.line = line_;
        char c = peek();
        if (c == '"') {
            v.text = parseQuoted();
            return v;
        }
        if (c == '{') {
            ++pos_;
            v.kind = Value::kTable;
            parseEntries(v, '}', nullptr);
            return v;
        }
        if (c == '[') {
            ++pos_;
            v.kind = Value::kArray;
            parseItems(v);
            return v;
        }
        // The type word ends at the first character that is not a lower-case letter or digit, so
        // "int -5" and "int-5" read the same, while "int5" is an unknown type.
        std::string word = readWord(pos_);
        pos_ += word.size();
        skipBlank(false);
        if (word == "table32") {
            if (peek() != '{') fail("expected '{' after table32");
            ++pos_;
            v.kind = Value::kTable32;
            parseEntries(v, '}', nullptr);
        } else if (word == "int") {
            v.kind = Value::kInt;
            // 28 bits: read back signed (-2^27..2^27-1) or unsigned (0..2^28-1).
            v.number = (int32_t)parseNumber(-(1 << 27), (1 << 28) - 1, "28-bit integer");
        } else if (word == "ints") {
            v.kind = Value::kIntVector;
            if (peek() != '[') fail("expected '[' after ints");
            ++pos_;
            for (;;) {
                skipBlank(true);
                if (atEnd()) failAt(v.line, "'[' is never closed");
                if (peek() == ']') {
                    ++pos_;
                    break;
                }
                // Accepts signed and unsigned spellings of the same 32 bits: 4294967295 and -1
                // both store -1. The printer then writes the signed form.
                v.numbers.push_back(
                    (int32_t)(uint32_t)parseNumber(INT32_MIN, UINT32_MAX, "32-bit integer"));
                expectSeparator(']');
            }
        } else if (word == "bytes") {
            v.kind = Value::kBinary;
            if (peek() != '"') fail("expected \"hex digits\" after bytes");
            std::string hex = toUtf8(parseQuoted());
            // Spaces are dropped before pairing, so digits may be grouped freely: "0a ff" and
            // "0aff" give the same two bytes. The even-count check applies to what is left.
            std::string digits;
            for (char h : hex) {
                if (h == ' ') continue;
                if (!isxdigit((unsigned char)h)) fail("bytes take hex digits only");
                digits += h;
            }
            if (digits.size() % 2 != 0) fail("bytes need an even number of hex digits");
            for (size_t i = 0; i < digits.size(); i += 2) {
                // The two characters are known to be hex digits, so stoi cannot throw here.
                v.bytes.push_back((uint8_t)std::stoi(digits.substr(i, 2), nullptr, 16));
            }
        } else if (word == "alias") {
            v.kind = Value::kAlias;
            if (peek() != '"') fail("expected \"path\" after alias");
            v.text = parseQuoted();
            // The UTF-8 copy serves the checks; the value keeps its UTF-16 text, which the writer
            // stores in the same form as a string.
            std::string path = toUtf8(v.text);
            if (path.empty()) fail("empty alias");
            if (!isInvariant(path)) fail("the alias \"" + path + "\" has non-invariant characters");
        } else {
            fail(word.empty() ? "expected a value (\"string\", {table}, [array], int, ints, "
                                "bytes, alias or table32)"
                              : "unknown value type '" + word + "'");
        }
        return v;
    }

    void parseItems(Value &array) {
        for (;;) {
            skipBlank(true);
            if (atEnd()) failAt(array.line, "'[' is never closed");
            if (peek() == ']') {
                ++pos_;
                return;
            }
            // Items may be of any kind and may differ within one array. parseValue leaves pos_
            // right after the item, where a separator or the ']' must follow.
            array.items.push_back(parseValue());
            expectSeparator(']');
        }
    }

    // A reference, not a copy: the text must outlive the parser, which holds in parseBundle, where
    // the parser lasts for one statement.
    const std::string &s_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

bool isInvariant(const std::string &s) {
    for (char c : s) {
        // Adds the four characters that need a quoted key to those a bare key may hold. An empty
        // string passes, so the parser tests for empty keys and aliases separately.
        if (!(isKeyChar(c) || c == ' ' || c == '"' || c == ',' || c == '=')) return false;
    }
    return true;
}

std::u16string fromUtf8(const std::string &s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        uint8_t b = (uint8_t)s[i++];
        if (b < 0x80) {
            out += (char16_t)b;
            continue;
        }
        int trail = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : 1;
        uint32_t cp = b & (0x3f >> trail);
        // The bounds test ends a cut-off sequence at the end of the string instead of reading past
        // it. Ill-formed input is not reported here.
        for (int k = 0; k < trail && i < s.size(); ++k) cp = (cp << 6) | ((uint8_t)s[i++] & 0x3f);
        appendCodePoint(out, cp);
    }
    return out;
}

void appendUtf8(std::string &out, uint32_t c) {
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xc0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += (char)(0xe0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3f));
        out += (char)(0x80 | (c & 0x3f));
    } else {
        out += (char)(0xf0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3f));
        out += (char)(0x80 | ((c >> 6) & 0x3f));
        out += (char)(0x80 | (c & 0x3f));
    }
}

std::string toUtf8(const std::u16string &s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < s.size() && s[i + 1] >= 0xdc00 &&
            s[i + 1] < 0xe000) {
            // Joins a surrogate pair and steps over its low half: D83D DE00 gives 0x10000 + 0xF400
            // + 0x200 = 0x1F600. A lone surrogate skips this and comes out as three bytes, which
            // is not valid UTF-8; the printer escapes such units before calling here.
            c = 0x10000 + ((c - 0xd800) << 10) + (s[++i] - 0xdc00);
        }
        appendUtf8(out, c);
    }
    return out;
}

Bundle parseBundle(const std::string &text) {
    // Lines count from 1, so 0 is free to mean that no fault was found.
    int bad = firstIllFormedLine(text);
    if (bad != 0) throw SourceError(bad, "ill-formed UTF-8");
    return Parser(text).parse();
}

}  // namespace zylgen
