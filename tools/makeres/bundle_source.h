// The in-memory form of one resource bundle source, shared by the resource
// compiler (zylmakeres) and the CLDR locale generator (zylgenlocales): a tree
// of typed values, its parser (the text format of datapkg/locales/README.md),
// its printer (the same format, one entry a line) and the writer of the
// binary "ResB" item.
#ifndef ZYL_TOOLS_MAKERES_BUNDLE_SOURCE_H
#define ZYL_TOOLS_MAKERES_BUNDLE_SOURCE_H

#include <stdint.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zylgen {

// One resource. Only the members of its kind are used.
struct Value {
    enum Kind { kString, kBinary, kTable, kTable32, kAlias, kInt, kArray, kIntVector };

    Kind kind = kString;
    int line = 0;                                        // where it starts in the source
    std::u16string text;                                 // kString, kAlias
    std::vector<uint8_t> bytes;                          // kBinary
    int32_t number = 0;                                  // kInt: 28 bits, signed or unsigned
    std::vector<int32_t> numbers;                        // kIntVector
    std::vector<std::pair<std::string, Value>> entries;  // kTable, kTable32, in source order
    std::vector<Value> items;                            // kArray

    bool isTable() const { return kind == kTable || kind == kTable32; }

    static Value string(const std::u16string &s) {
        Value v;
        v.text = s;
        return v;
    }
    static Value table() {
        Value v;
        v.kind = kTable;
        return v;
    }
    static Value array() {
        Value v;
        v.kind = kArray;
        return v;
    }
};

struct Bundle {
    Value root = Value::table();  // always a table
    bool noFallback = false;      // "@nofallback": the bundle never falls back to its parents
};

// A fault in a source, at a line (0 when it concerns the whole file).
struct SourceError : std::runtime_error {
    SourceError(int lineNumber, const std::string &reason)
        : std::runtime_error(reason), line(lineNumber) {}
    int line;
};

// Parses the UTF-8 text of a source; throws SourceError.
Bundle parseBundle(const std::string &text);

// The source text of a bundle, in the canonical layout: entries in the given
// order, one a line, tables indented by four spaces a level, strings with
// only the escapes they need. comment, when not empty, becomes "# " lines at
// the top.
std::string printBundle(const Bundle &bundle, const std::string &comment);

// The binary item ("ResB" 1.2) of a bundle; throws SourceError when it cannot
// be represented (a bundle larger than the 28-bit offsets reach).
std::vector<uint8_t> writeBundle(const Bundle &bundle);

// Whether every byte of s is an invariant character (letters, digits, space
// and "%&'()*+,-./:;<=>?_). Keys and alias paths must be.
bool isInvariant(const std::string &s);

// Appends the UTF-8 form of code point c.
void appendUtf8(std::string &out, uint32_t c);

// UTF-8 to UTF-16 (the text is valid UTF-8) and back.
std::u16string fromUtf8(const std::string &s);
std::string toUtf8(const std::u16string &s);

}  // namespace zylgen

#endif
