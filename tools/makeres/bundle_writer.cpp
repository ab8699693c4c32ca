// The writer of "ResB" items and the printer of bundle sources.
//
// Item layout (32-bit little-endian words from the start of the payload):
//   word 0      the root resource (a table, type 2 or 4)
//   words 1..6  the index: [0] 6 (its own length), [1] end of the keys,
//               [2] end of the resources, [3] end of the bundle (all in
//               words), [4] the largest table's item count, [5] attributes
//               (bit 0: no fallback)
//   byte 28..   every distinct key once, NUL-terminated, in byte order,
//               zero-padded to a word boundary
//   then        the resource bodies, each word-aligned; identical bodies
//               (strings, arrays, whole tables) are written once and shared
// A table is written as type 2 (16-bit count and key offsets) unless it has
// more than 65535 items, a key offset beyond 0xFFFF, or is marked table32.
#include <algorithm>
#include <map>
#include <set>

#include "../common/data_header_writer.h"
#include "bundle_source.h"

namespace zylgen {

namespace {

// Turns a bundle tree into two outputs: the binary item and the source text. For the item, Writer
// first collects the keys and fixes their offsets, then walks the tree with emit, which places
// children before their parent because a parent's body holds its children's resource words. The
// head is assembled last, once the root word, the end of the bodies and the largest table are
// known. For the text, printBundle walks the same tree through printEntries and printValue, which
// call each other for nested tables. Neither path changes the bundle.
enum ResType : uint32_t {
    kTypeString = 0,
    kTypeBinary = 1,
    kTypeTable = 2,
    kTypeAlias = 3,
    kTypeTable32 = 4,
    kTypeInt = 7,
    kTypeArray = 8,
    kTypeIntVector = 14
};

const uint32_t kIndexLength = 6;
const uint32_t kKeysStart = 4 * (1 + kIndexLength);  // after the root word and the index
const uint32_t kMaxOffset = 0x0fffffff;

// Compares as unsigned bytes, so a byte from 0x80 up sorts after ASCII whether or not char is
// signed. The key area and the tables share this order, so the key offsets within one table
// ascend.
bool keyLess(const std::string &a, const std::string &b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return (uint8_t)x < (uint8_t)y; });
}

// The set merges equal keys from different tables, so a key used in a hundred tables is stored
// once.
void collectKeys(const Value &v, std::set<std::string, decltype(&keyLess)> &keys) {
    for (const auto &e : v.entries) {
        keys.insert(e.first);
        collectKeys(e.second, keys);
    }
    // Arrays have no keys of their own, but tables inside them do. Missing those would make the
    // keyOffsets_ lookup in emitTable throw.
    for (const Value &item : v.items) collectKeys(item, keys);
}

class Writer {
public:
    explicit Writer(const Bundle &bundle) : bundle_(bundle) {}

    std::vector<uint8_t> write() {
        // The comparator is a function pointer, so it must be passed in: a default-constructed set
        // would hold a null pointer and call it on insertion.
        std::set<std::string, decltype(&keyLess)> keys(&keyLess);
        collectKeys(bundle_.root, keys);
        std::vector<uint8_t> keyBytes;
        for (const std::string &k : keys) {
            // Key offsets count bytes from the start of the payload, while resource offsets count
            // words. With the keys "a" and "bc", "a" lands at 28 and "bc" at 30.
            keyOffsets_[k] = kKeysStart + (uint32_t)keyBytes.size();
            keyBytes.insert(keyBytes.end(), k.begin(), k.end());
            keyBytes.push_back(0);
        }
        while (keyBytes.size() % 4 != 0) keyBytes.push_back(0);
        // Exact division, as the keys were just padded. In the example above, 5 key bytes become
        // 8, so the bodies start at word (28 + 8) / 4 = 9. This must be set before emit, because
        // place adds it to every offset.
        resourcesStart_ = (kKeysStart + (uint32_t)keyBytes.size()) / 4;

        // Must run before top and the head are computed: it fills body_ and maxTableLength_ as it
        // goes.
        uint32_t root = emit(bundle_.root);
        uint32_t top = resourcesStart_ + (uint32_t)body_.size();

        // Seven words, matching the 28 bytes that kKeysStart assumes; adding one here without
        // changing kIndexLength would shift every stored offset. top appears twice because nothing
        // follows the resources, so they and the bundle end together.
        std::vector<uint32_t> head = {root,
                                      kIndexLength,
                                      resourcesStart_,
                                      top,
                                      top,
                                      maxTableLength_,
                                      bundle_.noFallback ? 1u : 0u};
        std::vector<uint8_t> out;
        const uint8_t format[4] = {'R', 'e', 's', 'B'};
        const uint8_t formatVersion[4] = {1, 2, 0, 0};
        const uint8_t dataVersion[4] = {0, 0, 0, 0};
        // The data header goes in front of the payload and is not counted in any offset stored in
        // the item.
        zylgen::appendDataHeader(out, format, formatVersion, dataVersion);
        for (uint32_t w : head) appendWord(out, w);
        out.insert(out.end(), keyBytes.begin(), keyBytes.end());
        for (uint32_t w : body_) appendWord(out, w);
        return out;
    }

private:
    static void appendWord(std::vector<uint8_t> &out, uint32_t w) {
        for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(w >> (8 * i)));
    }

    // Appends a body (or finds the identical one written before); returns its
    // word offset from the start of the payload.
    uint32_t place(const std::vector<uint32_t> &words, int line) {
        // The lookup compares the words alone, without the type, so a string and an alias with the
        // same text share one body; the type stays in the word that refers to it. Equal subtrees
        // also collapse, since their children were placed first and got equal words.
        auto found = bodies_.find(words);
        if (found != bodies_.end()) return found->second;
        // Computed in 64 bits so that the limit check cannot be fooled by 32-bit wraparound.
        uint64_t offset = (uint64_t)resourcesStart_ + body_.size();
        if (offset + words.size() > kMaxOffset) {
            throw SourceError(line, "the bundle is too large for 28-bit resource offsets");
        }
        body_.insert(body_.end(), words.begin(), words.end());
        bodies_.emplace(words, (uint32_t)offset);
        return (uint32_t)offset;
    }

    // The type takes the top 4 bits and the offset the low 28, so a 16-bit table at word 9 is
    // 0x20000009. The offset must already fit; place and the mask for integers see to that.
    static uint32_t res(uint32_t type, uint32_t offset) { return (type << 28) | offset; }

    // Little-endian UTF-16 units packed two to a word.
    static void packUnits(std::vector<uint32_t> &words, const std::u16string &s) {
        // Appends the terminator, then a second zero unit if the count is odd. "ab" becomes
        // 0x00620061 and 0, while "a" becomes the single word 0x00000061.
        std::u16string units = s;
        units += u'\0';
        if (units.size() % 2 != 0) units += u'\0';
        for (size_t i = 0; i < units.size(); i += 2) {
            words.push_back((uint32_t)units[i] | ((uint32_t)units[i + 1] << 16));
        }
    }

    // Returns the 32-bit resource word of a value after writing whatever body it needs. Recursion
    // is safe for the half-built parent because its words stay in local vectors until place is
    // called.
    uint32_t emit(const Value &v) {
        std::vector<uint32_t> w;
        switch (v.kind) {
        case Value::kString:
            // An empty string needs no body: offset 0, which is the root word's position and so no
            // real body, stands for it.
            if (v.text.empty()) return res(kTypeString, 0);
            // The length counts UTF-16 units without the terminator or padding that packUnits
            // adds.
            w.push_back((uint32_t)v.text.size());
            packUnits(w, v.text);
            return res(kTypeString, place(w, v.line));
        case Value::kAlias:
            w.push_back((uint32_t)v.text.size());
            packUnits(w, v.text);
            return res(kTypeAlias, place(w, v.line));
        case Value::kBinary: {
            // The length is in bytes, so the zero padding of the last word can be told from data.
            // The five bytes 11 22 33 44 55 give 5, 0x44332211 and 0x00000055, which appendWord
            // writes out in their original order.
            w.push_back((uint32_t)v.bytes.size());
            for (size_t i = 0; i < v.bytes.size(); i += 4) {
                uint32_t word = 0;
                for (size_t k = 0; k < 4 && i + k < v.bytes.size(); ++k) {
                    word |= (uint32_t)v.bytes[i + k] << (8 * k);
                }
                w.push_back(word);
            }
            return res(kTypeBinary, place(w, v.line));
        }
        // An integer lives in the resource word itself. The mask drops the sign extension, so -1
        // and 268435455 both give 0x7FFFFFFF and the sign is left to the reader's choice.
        case Value::kInt: return res(kTypeInt, (uint32_t)v.number & kMaxOffset);
        case Value::kIntVector:
            w.push_back((uint32_t)v.numbers.size());
            for (int32_t n : v.numbers) w.push_back((uint32_t)n);
            return res(kTypeIntVector, place(w, v.line));
        case Value::kArray: {
            // The items go to their own vector first, as emitting them may append bodies ahead of
            // this one. An empty array becomes a single zero word.
            std::vector<uint32_t> items;
            for (const Value &item : v.items) items.push_back(emit(item));
            w.push_back((uint32_t)items.size());
            w.insert(w.end(), items.begin(), items.end());
            return res(kTypeArray, place(w, v.line));
        }
        case Value::kTable:
        case Value::kTable32: return emitTable(v);
        }
        return 0;
    }

    // Sorts pointers rather than the entries, so the source order in v is kept and no subtree is
    // copied.
    uint32_t emitTable(const Value &v) {
        std::vector<const std::pair<std::string, Value> *> sorted;
        for (const auto &e : v.entries) sorted.push_back(&e);
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto *a, const auto *b) { return keyLess(a->first, b->first); });
        std::vector<uint32_t> items, keys;
        // The entry count is known now, but key offsets can still widen the table in the loop
        // below. Once set, wide stays set, and the two formats are not mixed within a table.
        bool wide = v.kind == Value::kTable32 || sorted.size() > 0xffff;
        for (const auto *e : sorted) {
            items.push_back(emit(e->second));
            keys.push_back(keyOffsets_.at(e->first));
            wide = wide || keys.back() > 0xffff;
        }
        // Counts tables of both widths; the result goes into the index in the head.
        maxTableLength_ = std::max(maxTableLength_, (uint32_t)sorted.size());
        std::vector<uint32_t> w;
        if (wide) {
            w.push_back((uint32_t)sorted.size());
            w.insert(w.end(), keys.begin(), keys.end());
        } else {
            // uint16 count and key offsets, padded to a word boundary.
            std::vector<uint16_t> halves;
            // The count shares the first word with the first key offset. Two entries with keys at
            // 28 and 30 give the halves 2, 28, 30 and a padding 0, so the words are 0x001C0002 and
            // 0x0000001E, followed by the two items.
            halves.push_back((uint16_t)sorted.size());
            for (uint32_t k : keys) halves.push_back((uint16_t)k);
            if (halves.size() % 2 != 0) halves.push_back(0);
            for (size_t i = 0; i < halves.size(); i += 2) {
                w.push_back((uint32_t)halves[i] | ((uint32_t)halves[i + 1] << 16));
            }
        }
        // Items come after the complete key list, in the same sorted order, so item i belongs to
        // key i.
        w.insert(w.end(), items.begin(), items.end());
        return res(wide ? kTypeTable32 : kTypeTable, place(w, v.line));
    }

    const Bundle &bundle_;
    std::map<std::string, uint32_t> keyOffsets_;
    std::map<std::vector<uint32_t>, uint32_t> bodies_;
    std::vector<uint32_t> body_;
    uint32_t resourcesStart_ = 0;
    uint32_t maxTableLength_ = 0;
};

// ---- printing ----

void printQuoted(std::string &out, const std::u16string &s) {
    out += '"';
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        // True only at the high half of a well-formed surrogate pair; either half without its
        // partner takes the escape branch.
        bool pair = c >= 0xd800 && c < 0xdc00 && i + 1 < s.size() && s[i + 1] >= 0xdc00 &&
                    s[i + 1] < 0xe000;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f || (c >= 0xd800 && c < 0xe000 && !pair) ||
                   (c >= 0x80 && c < 0xa0) || c == 0xfeff) {
            // Controls, lone surrogates and the byte-order mark are written as
            // escapes, so that the source stays readable and valid UTF-8.
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xf];
        } else if (pair) {
            out += toUtf8(s.substr(i, 2));
            // Steps over the low half, which would otherwise be printed again as a lone surrogate.
            ++i;
        } else {
            out += toUtf8(std::u16string(1, c));
        }
    }
    out += '"';
}

void printKey(std::string &out, const std::string &key) {
    // Quotes are needed for an empty key and for the four characters that isInvariant accepts but
    // the parser does not read in a bare key.
    bool bare = !key.empty();
    for (char c : key) {
        bare = bare && c != ' ' && c != '"' && c != ',' && c != '=';
    }
    if (bare) {
        out += key;
    } else {
        printQuoted(out, fromUtf8(key));
    }
}

void printValue(std::string &out, const Value &v, int depth);

void printEntries(std::string &out, const Value &table, int depth) {
    for (const auto &e : table.entries) {
        out.append((size_t)depth * 4, ' ');
        printKey(out, e.first);
        out += " = ";
        printValue(out, e.second, depth);
        out += '\n';
    }
}

// Whether an array fits on one line: strings, numbers and aliases only.
bool isFlat(const Value &array) {
    for (const Value &item : array.items) {
        if (item.kind == Value::kArray || item.isTable()) return false;
    }
    return true;
}

void printValue(std::string &out, const Value &v, int depth) {
    switch (v.kind) {
    case Value::kString: printQuoted(out, v.text); break;
    case Value::kAlias:
        out += "alias ";
        printQuoted(out, v.text);
        break;
    case Value::kInt: out += "int " + std::to_string(v.number); break;
    case Value::kIntVector: {
        out += "ints [";
        for (size_t i = 0; i < v.numbers.size(); ++i) {
            out += (i == 0 ? "" : ", ") + std::to_string(v.numbers[i]);
        }
        out += ']';
        break;
    }
    case Value::kBinary: {
        static const char kHex[] = "0123456789abcdef";
        out += "bytes \"";
        for (uint8_t b : v.bytes) {
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        }
        out += '"';
        break;
    }
    case Value::kArray:
        if (isFlat(v)) {
            out += '[';
            for (size_t i = 0; i < v.items.size(); ++i) {
                if (i != 0) out += ", ";
                printValue(out, v.items[i], depth);
            }
            out += ']';
        } else {
            out += "[\n";
            for (const Value &item : v.items) {
                // Items sit one level deeper than the line that opened the array, and the closing
                // bracket returns to that line's depth.
                out.append((size_t)(depth + 1) * 4, ' ');
                printValue(out, item, depth + 1);
                out += '\n';
            }
            out.append((size_t)depth * 4, ' ');
            out += ']';
        }
        break;
    case Value::kTable:
    case Value::kTable32:
        if (v.kind == Value::kTable32) out += "table32 ";
        if (v.entries.empty()) {
            out += "{}";
            break;
        }
        out += "{\n";
        printEntries(out, v, depth + 1);
        out.append((size_t)depth * 4, ' ');
        out += '}';
        break;
    }
}

}  // namespace

std::vector<uint8_t> writeBundle(const Bundle &bundle) {
    return Writer(bundle).write();
}

std::string printBundle(const Bundle &bundle, const std::string &comment) {
    std::string out;
    size_t start = 0;
    // The test is <= so that text ending in a newline still yields a last, empty "# " line. The
    // loop stops because the final pass sets start to size + 1.
    while (!comment.empty() && start <= comment.size()) {
        size_t end = comment.find('\n', start);
        if (end == std::string::npos) end = comment.size();
        out += "# " + comment.substr(start, end - start) + "\n";
        start = end + 1;
    }
    if (bundle.noFallback) out += "@nofallback\n";
    // The root's entries stand at depth 0 without braces, which is how the parser expects the top
    // level.
    printEntries(out, bundle.root, 0);
    return out;
}

}  // namespace zylgen
