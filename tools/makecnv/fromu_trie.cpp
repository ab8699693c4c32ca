// zylmakecnv: the from-Unicode trie writer. Builds stage 1 (0x40 or 0x440
// entries), stage 2 (uint16 block indexes for single-byte tables, uint32
// entries with roundtrip flags otherwise) and the result array, sharing equal
// blocks, plus the fast UTF-8 index of utf8-friendly tables: below U+1000
// (single-byte) or U+D800 (double-byte) every 64 code points own 4
// consecutive result blocks, so that one index entry per 64 code points
// finds them.
#include <cstdint>
#include <map>

#include "table_model.h"

namespace makecnv {

namespace {

const uint32_t kMbcsFastLimit = 0xD800;  // maxFastUChar 0xD7FF
const uint32_t kSbcsFastLimit = 0x1000;  // maxFastUChar 0x0FFF

int resultWidth(OutputType type) {
    switch (type) {
    case kOut3:
    case kOutEuc4: return 3;
    case kOut4: return 4;
    default: return 2;
    }
}

// Appends `block` to `results` unless an equal block was stored before;
// returns its start index.
uint32_t shareBlock(std::map<std::vector<uint32_t>, uint32_t> &seen, std::vector<uint32_t> &results,
                    const std::vector<uint32_t> &block) {
    auto it = seen.find(block);
    if (it != seen.end()) return it->second;
    uint32_t at = (uint32_t)results.size();
    results.insert(results.end(), block.begin(), block.end());
    seen.emplace(block, at);
    return at;
}

bool allZero(const std::vector<uint32_t> &v, size_t from = 0, size_t count = SIZE_MAX) {
    size_t end = count == SIZE_MAX ? v.size() : from + count;
    for (size_t k = from; k < end; ++k) {
        if (v[k] != 0) return false;
    }
    return true;
}

}  // namespace

void buildFromUnicode(const Table &t, FromUnicode *out) {
    bool sbcs = t.outputType == kOutSbcs;
    std::vector<uint32_t> value(0x110000, 0);
    std::vector<uint8_t> rt(0x110000, 0);
    for (const Mapping &m : t.mappings) {
        if (m.dropped || m.extFromU) continue;
        if (m.mark != kRoundtrip && m.mark != kFromUFallback) continue;
        uint32_t v;
        if (!storedFromUValue(t, m, &v)) continue;  // cannot happen: placement checked it
        value[m.cps[0]] = v;
        rt[m.cps[0]] = m.mark == kRoundtrip;
    }
    uint32_t l1 = t.supplementary ? 0x440 : 0x40;
    uint32_t fastLimit = !t.fastIndex ? 0 : sbcs ? kSbcsFastLimit : kMbcsFastLimit;
    std::vector<uint32_t> stage1(l1, 0);
    std::vector<uint32_t> stage2(64, 0);  // starts with the all-empty block
    std::vector<uint32_t> results(fastLimit > 0 ? 64 : 16, 0);
    std::map<std::vector<uint32_t>, uint32_t> runSeen, blockSeen, stage2Seen;
    uint32_t stage1Empty = sbcs ? l1 : l1 / 2;
    std::vector<uint16_t> fast(kMbcsFastLimit >> 6, 0);
    out->storedStage2Offset = 64;
    for (uint32_t i = 0; i < l1; ++i) {
        uint32_t c0 = i << 10;
        if (c0 == fastLimit) {
            // Tail blocks come after the fast ones and are shared only among themselves.
            stage2Seen.clear();
            out->storedStage2Offset = (uint32_t)stage2.size();
        }
        std::vector<uint32_t> entries(64, 0);
        for (uint32_t r = 0; r < 64; r += 4) {
            uint32_t c = c0 + (r << 4);
            if (c < fastLimit) {
                if (allZero(value, c, 64)) continue;
                std::vector<uint32_t> run(value.begin() + c, value.begin() + c + 64);
                uint32_t at = shareBlock(runSeen, results, run);
                if (!sbcs) fast[c >> 6] = (uint16_t)at;
                for (uint32_t k = 0; k < 4; ++k) entries[r + k] = sbcs ? at + 16 * k : at / 16 + k;
            } else {
                for (uint32_t k = 0; k < 4; ++k) {
                    uint32_t cb = c + 16 * k;
                    if (allZero(value, cb, 16)) continue;
                    std::vector<uint32_t> block(value.begin() + cb, value.begin() + cb + 16);
                    uint32_t at = shareBlock(blockSeen, results, block);
                    entries[r + k] = sbcs ? at : at / 16;
                }
            }
            if (!sbcs) {
                for (uint32_t k = 0; k < 4; ++k) {
                    uint32_t flags = 0;
                    for (uint32_t j = 0; j < 16; ++j) {
                        if (rt[c + 16 * k + j]) flags |= 1u << j;
                    }
                    entries[r + k] |= flags << 16;
                }
            }
        }
        if (allZero(entries)) {
            stage1[i] = stage1Empty;
            continue;
        }
        auto it = stage2Seen.find(entries);
        uint32_t at;
        if (it != stage2Seen.end()) {
            at = it->second;
        } else {
            at = (uint32_t)stage2.size();
            stage2.insert(stage2.end(), entries.begin(), entries.end());
            stage2Seen.emplace(entries, at);
        }
        stage1[i] = stage1Empty + at;
    }
    if (sbcs ? results.size() > 0xFFFF : results.size() / 16 > 0xFFFF) {
        throw BuildError(0, "from-Unicode result array too large");
    }
    if (stage1Empty + stage2.size() > 0xFFFF) throw BuildError(0, "from-Unicode stage 2 too large");
    out->stage1Length = l1;
    out->fullStage2Length = (uint32_t)stage2.size();
    // Serialize.
    out->table.clear();
    for (uint32_t v : stage1) put16(out->table, v);
    size_t from = t.small ? out->storedStage2Offset : 0;
    for (size_t k = from; k < stage2.size(); ++k) {
        if (sbcs) {
            put16(out->table, stage2[k]);
        } else {
            put32(out->table, stage2[k]);
        }
    }
    out->results.clear();
    int width = sbcs ? 2 : resultWidth(t.outputType);
    for (uint32_t v : results) {
        if (width == 2) {
            put16(out->results, v);
        } else if (width == 4) {
            put32(out->results, v);
        } else {
            out->results.push_back((uint8_t)(v >> 16));
            out->results.push_back((uint8_t)(v >> 8));
            out->results.push_back((uint8_t)v);
        }
    }
    out->fastIndex.clear();
    if (t.fastIndex && !sbcs) {
        for (uint16_t v : fast) put16(out->fastIndex, v);
    }
    out->fastVersionByte = !t.fastIndex ? 0 : sbcs ? 0x0F : 0xD7;
}

}  // namespace makecnv
