// zylmakecnv: the extension-data writer. Everything the base tables cannot
// hold: to-Unicode byte-sequence sections with their result UChars, and the
// from-Unicode trie (stages 1/2 in one uint16 array, stage 3, stage 3b) over
// the first code point with sections for the UChars that follow, their values
// and the result bytes of results longer than 3 bytes.
#include <algorithm>
#include <map>

#include "table_model.h"

namespace makecnv {

namespace {

// Bit 23 of the 24-bit value in a to-Unicode word. Results stop at 0x7FFFFF, so the flag never
// collides with them.
const uint32_t kToURoundtrip = 0x800000;
const uint32_t kFromURoundtrip = 0x80000000u;
const uint32_t kSubChar1Value = 0x80000001u;
const int kIndexCount = 32;

void appendUtf16(std::vector<uint16_t> &out, uint32_t c) {
    if (c <= 0xFFFF) {
        out.push_back((uint16_t)c);
    } else {
        // 0xD7C0 is 0xD800 minus 0x40, which takes off the 0x10000 offset in the same addition.
        // U+1F600 gives 0xD7C0 + 0x7D = 0xD83D, then 0xDC00 | 0x200 = 0xDE00.
        out.push_back((uint16_t)(0xD7C0 + (c >> 10)));
        out.push_back((uint16_t)(0xDC00 | (c & 0x3FF)));
    }
}

// A node can carry a value and children at once, when one mapped byte sequence is a prefix of
// another. Value 0 means no mapping ends here; real results start at 0x1F0000.
struct ByteNode {
    uint32_t value = 0;
    std::map<uint8_t, ByteNode> children;
};

struct UCharNode {
    uint32_t value = 0;
    std::map<uint16_t, UCharNode> children;
};

// Writes the to-Unicode sections breadth-first; the root section is at word 0.
std::vector<uint32_t> writeToUSections(const ByteNode &root) {
    std::vector<uint32_t> words;
    std::vector<const ByteNode *> queue{&root};
    std::vector<size_t> patch{SIZE_MAX};  // where each queued section's index goes
    for (size_t q = 0; q < queue.size(); ++q) {
        const ByteNode &node = *queue[q];
        uint32_t at = (uint32_t)words.size();
        // Section indexes must stay below 0x1F0000, where result values begin, since the size of
        // the value is what tells a link from a result.
        if (at >= 0x1F0000) throw BuildError(0, "extension to-Unicode table too large");
        if (patch[q] != SIZE_MAX) words[patch[q]] |= at;
        // Entries: a contiguous byte range is indexed directly, so fill small gaps.
        uint8_t lo = node.children.begin()->first, hi = node.children.rbegin()->first;
        size_t span = (size_t)hi - lo + 1;
        // Three children 0x30, 0x31 and 0x39 span 10, which equals 2 * 3 + 4, so the section is
        // dense and holds seven empty entries; a wider span would be stored as the sorted children
        // only.
        bool dense = span <= 255 && span <= 2 * node.children.size() + 4;
        size_t count = dense ? span : node.children.size();
        if (count > 255) throw BuildError(0, "extension mappings use all 256 bytes after a prefix");
        // Head word: the count in the top 8 bits, hence the limit of 255, and below it the result
        // for the bytes matched so far, or 0.
        words.push_back((uint32_t)count << 24 | node.value);
        for (int b = lo; b <= hi; ++b) {
            auto it = node.children.find((uint8_t)b);
            if (it == node.children.end()) {
                if (dense) words.push_back((uint32_t)b << 24);
                continue;
            }
            const ByteNode &child = it->second;
            if (child.children.empty()) {
                words.push_back((uint32_t)b << 24 | child.value);
            } else {
                words.push_back((uint32_t)b << 24);
                patch.push_back(words.size() - 1);
                queue.push_back(&child);
            }
        }
    }
    return words;
}

// Two parallel arrays under one index. A section is a head entry, with the child count and the
// node's own value, followed by one entry per child in ascending UChar order.
struct FromUSections {
    std::vector<uint16_t> uchars{0};  // index 0 is never a section
    std::vector<uint32_t> values{0};
};

// Writes the section of `node` and returns its index.
uint32_t writeFromUSection(const UCharNode &node, FromUSections &s) {
    uint32_t at = (uint32_t)s.uchars.size();
    size_t n = node.children.size();
    s.uchars.push_back((uint16_t)n);
    s.values.push_back(node.value);
    // Reserves the entries before any recursion, so that child sections land after this one and
    // its own entries stay contiguous.
    s.uchars.resize(at + 1 + n);
    s.values.resize(at + 1 + n);
    // An index and not a pointer, because the recursive calls grow both vectors.
    size_t k = at + 1;
    for (const auto &[u, child] : node.children) {
        uint32_t v = child.children.empty() ? child.value : writeFromUSection(child, s);
        s.uchars[k] = u;
        s.values[k] = v;
        ++k;
    }
    // Keeps a section index within 24 bits. Its top byte is then 0, while a result has a length or
    // the roundtrip bit there.
    if (s.uchars.size() >= 0x1000000) throw BuildError(0, "extension from-Unicode data too large");
    return at;
}

void putBlock16(std::vector<uint8_t> &b, const std::vector<uint16_t> &v) {
    for (uint16_t x : v) put16(b, x);
    padTo4(b);
}

void putBlock32(std::vector<uint8_t> &b, const std::vector<uint32_t> &v) {
    for (uint32_t x : v) put32(b, x);
}

}  // namespace

// Gathers the mappings flagged extToU or extFromU into two trees, one keyed by bytes and one by
// first code point and following UChars, then flattens them behind a header of 32 int32 indexes.
// Returns an empty vector when there is nothing to store, except for extension-only tables, which
// get the header regardless.
std::vector<uint8_t> buildExtension(const Table &t) {
    ByteNode toURoot;
    std::vector<uint16_t> toUChars;
    std::map<uint32_t, UCharNode> fromUFirst;  // first code point -> its node
    std::vector<uint8_t> resultBytes;
    int maxBytesPerUChar = 0, maxToUBytes = 0, maxFromUUChars = 0;
    bool any = false;
    for (const Mapping &m : t.mappings) {
        if (m.dropped) continue;
        std::vector<uint16_t> units;
        for (uint32_t c : m.cps) appendUtf16(units, c);
        if (m.extToU && (m.mark == kRoundtrip || m.mark == kToUFallback)) {
            any = true;
            uint32_t v;
            if (m.cps.size() == 1) {
                // U+0041 becomes 0x1F0041, or 0x9F0041 once the roundtrip bit is added. The
                // largest, 0x2FFFFF, stays below the smallest multi-UChar value, 14 << 18 =
                // 0x380000.
                v = 0x1F0000 + m.cps[0];
            } else {
                if (units.size() > 19) throw BuildError(m.line, "more than 19 UChars in a mapping");
                // Length plus 12 sits in bits 18 to 22 and the start offset in the 18 bits below.
                // 19 UChars give 31, the most that five bits hold, which is where the limit comes
                // from.
                v = (uint32_t)(units.size() + 12) << 18 | (uint32_t)toUChars.size();
                toUChars.insert(toUChars.end(), units.begin(), units.end());
                if (toUChars.size() > 0x3FFFF) {
                    throw BuildError(m.line, "too many extension result UChars");
                }
            }
            if (m.mark == kRoundtrip) v |= kToURoundtrip;
            ByteNode *node = &toURoot;
            for (uint8_t b : m.bytes) node = &node->children[b];
            node->value = v;
            maxToUBytes = std::max(maxToUBytes, (int)m.bytes.size());
        }
        if (m.extFromU && m.mark != kToUFallback) {
            any = true;
            // Counts what follows the first code point, which takes two UChars when supplementary:
            // the longest input is 20 units with a BMP start and 21 with a supplementary one.
            if (units.size() > 21 ||
                (m.cps[0] > 0xFFFF ? units.size() - 2 : units.size() - 1) > 19) {
                throw BuildError(m.line, "more than 19 UChars after the first code point");
            }
            uint32_t v;
            if (m.mark == kSubChar1) {
                v = kSubChar1Value;
            } else {
                size_t n = m.bytes.size();
                v = (uint32_t)n << 24;
                // Up to 3 bytes are packed into the value itself; for longer results the low bits
                // hold the start offset in resultBytes.
                if (n <= 3) {
                    v |= packBytes(m.bytes);
                } else {
                    v |= (uint32_t)resultBytes.size();
                    resultBytes.insert(resultBytes.end(), m.bytes.begin(), m.bytes.end());
                }
                if (m.mark == kRoundtrip) v |= kFromURoundtrip;
                int per = (int)((n + units.size() - 1) / units.size());
                maxBytesPerUChar = std::max(maxBytesPerUChar, per);
            }
            UCharNode *node = &fromUFirst[m.cps[0]];
            size_t skip = m.cps[0] > 0xFFFF ? 2 : 1;
            for (size_t k = skip; k < units.size(); ++k) node = &node->children[units[k]];
            node->value = v;
            maxFromUUChars = std::max(maxFromUUChars, (int)units.size());
        }
    }
    if (!any && t.outputType != kOutExtOnly) return {};

    std::vector<uint32_t> toUWords;
    if (!toURoot.children.empty()) toUWords = writeToUSections(toURoot);

    // From-Unicode: stage 3b values per first code point.
    FromUSections sections;
    std::vector<uint32_t> stage3b{0};
    std::map<uint32_t, uint16_t> resultIndex;
    std::map<uint32_t, uint16_t> cpTo3b;
    for (const auto &[c, node] : fromUFirst) {
        uint32_t v = node.children.empty() ? node.value : writeFromUSection(node, sections);
        uint16_t idx;
        // Only plain results are shared. A section index belongs to one node, so end() is used
        // there to force a new slot.
        auto it = node.children.empty() ? resultIndex.find(v) : resultIndex.end();
        if (it != resultIndex.end()) {
            idx = it->second;
        } else {
            if (stage3b.size() > 0xFFFF) throw BuildError(0, "too many extension code points");
            idx = (uint16_t)stage3b.size();
            stage3b.push_back(v);
            if (node.children.empty()) resultIndex[v] = idx;
        }
        cpTo3b[c] = idx;
    }
    std::vector<uint16_t> stage12, stage3(16, 0);
    uint32_t stage1Length = 0;
    if (!fromUFirst.empty()) {
        // One stage 1 entry per 1024 code points, up to the highest one mapped: U+4E00 gives 0x13
        // + 1 = 20 entries.
        stage1Length = (fromUFirst.rbegin()->first >> 10) + 1;
        stage12.assign(stage1Length, 0);
        // Stage 1 values are indexes into this whole array, so the empty block's index equals
        // stage1Length.
        stage12.resize(stage1Length + 64, 0);  // the all-empty stage 2 block
        std::map<std::vector<uint16_t>, uint32_t> seen3, seen2;
        for (uint32_t i = 0; i < stage1Length; ++i) {
            std::vector<uint16_t> entries(64, 0);
            bool anyBlock = false;
            for (uint32_t k = 0; k < 64; ++k) {
                uint32_t c = (i << 10) + (k << 4);
                std::vector<uint16_t> block(16, 0);
                bool used = false;
                for (auto it = cpTo3b.lower_bound(c); it != cpTo3b.end() && it->first < c + 16;
                     ++it) {
                    block[it->first - c] = it->second;
                    used = true;
                }
                if (!used) continue;
                auto s = seen3.find(block);
                uint32_t at;
                if (s != seen3.end()) {
                    at = s->second;
                } else {
                    at = (uint32_t)stage3.size();
                    stage3.insert(stage3.end(), block.begin(), block.end());
                    seen3.emplace(block, at);
                }
                if (at / 4 > 0xFFFF) throw BuildError(0, "extension stage 3 too large");
                // Blocks start at multiples of 16, so dividing by 4 loses nothing and lets 16 bits
                // reach further: a block at 32 is stored as 8.
                entries[k] = (uint16_t)(at / 4);
                anyBlock = true;
            }
            if (!anyBlock) {
                stage12[i] = (uint16_t)stage1Length;
                continue;
            }
            auto s = seen2.find(entries);
            uint32_t at;
            if (s != seen2.end()) {
                at = s->second;
            } else {
                at = (uint32_t)stage12.size();
                stage12.insert(stage12.end(), entries.begin(), entries.end());
                seen2.emplace(entries, at);
            }
            if (at > 0xFFFF) throw BuildError(0, "extension stage 2 too large");
            stage12[i] = (uint16_t)at;
        }
    }
    if (fromUFirst.empty()) stage3.clear(), stage3b.clear();

    // Layout.
    std::vector<uint8_t> out(kIndexCount * 4, 0);
    // Offsets stored here are in bytes from the start of the extension data, while lengths count
    // the elements of their array without padding.
    std::vector<int32_t> idx(kIndexCount, 0);
    idx[0] = kIndexCount;
    idx[1] = (int32_t)out.size();
    putBlock32(out, toUWords);
    idx[2] = (int32_t)toUWords.size();
    idx[3] = (int32_t)out.size();
    putBlock16(out, toUChars);
    idx[4] = (int32_t)toUChars.size();
    bool haveSections = sections.uchars.size() > 1;
    if (!haveSections) sections.uchars.clear(), sections.values.clear();
    idx[5] = (int32_t)out.size();
    putBlock16(out, sections.uchars);
    idx[6] = (int32_t)out.size();
    putBlock32(out, sections.values);
    idx[7] = (int32_t)sections.uchars.size();
    idx[8] = (int32_t)out.size();
    out.insert(out.end(), resultBytes.begin(), resultBytes.end());
    padTo4(out);
    idx[9] = (int32_t)resultBytes.size();
    idx[10] = (int32_t)out.size();
    putBlock16(out, stage12);
    idx[11] = (int32_t)stage1Length;
    idx[12] = (int32_t)stage12.size();
    idx[13] = (int32_t)out.size();
    putBlock16(out, stage3);
    idx[14] = (int32_t)stage3.size();
    idx[15] = (int32_t)out.size();
    putBlock32(out, stage3b);
    idx[16] = (int32_t)stage3b.size();
    idx[17] = maxBytesPerUChar;
    idx[18] = maxToUBytes;
    idx[19] = maxFromUUChars;
    while (out.size() % 16 != 0) out.push_back(0);
    idx[31] = (int32_t)out.size();
    // Fills the space left at the front, possible only now that every offset is known.
    for (int k = 0; k < kIndexCount; ++k) set32(out, 4 * k, (uint32_t)idx[k]);
    return out;
}

}  // namespace makecnv
