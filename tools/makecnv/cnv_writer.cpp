// zylmakecnv: the file writer. Lays out one .cnv data item: the data header
// ("cnvt" 6.2), the 100-byte static data, the multi-byte table header (4.x
// with 8 words, or 5.3 with 10 words and the options word), then the state
// table, the to-Unicode fallbacks, unicodeCodeUnits, the from-Unicode trie and
// results, the fast UTF-8 index, and the extension data.
#include <cstring>

#include "../common/data_header_writer.h"
#include "table_model.h"

namespace makecnv {

namespace {

void putDataHeader(std::vector<uint8_t> &out) {
    const uint8_t format[4] = {'c', 'n', 'v', 't'};
    const uint8_t formatVersion[4] = {6, 2, 0, 0};
    const uint8_t dataVersion[4] = {0, 0, 0, 0};
    zylgen::appendDataHeader(out, format, formatVersion, dataVersion);
}

// Appends a record of fixed size: the fields written here come to 81 bytes and the final resize
// fills the rest with zeros, so a new field must come out of that padding.
void putStaticData(std::vector<uint8_t> &out, const Table &t) {
    size_t at = out.size();
    put32(out, 100);
    char name[60] = {0};
    memcpy(name, t.name.data(), t.name.size());
    out.insert(out.end(), name, name + 60);
    put32(out, (uint32_t)t.ccsid);
    out.push_back(0);  // platform
    out.push_back(2);  // conversionType: table-driven
    out.push_back((uint8_t)t.minBytes);
    out.push_back((uint8_t)t.maxBytes);
    // The substitution bytes fill a four-byte slot padded with zeros; the count pushed next tells
    // real bytes from padding.
    for (size_t k = 0; k < 4; ++k) out.push_back(k < t.subChar.size() ? t.subChar[k] : 0);
    out.push_back((uint8_t)t.subChar.size());
    bool toUFallback = false, fromUFallback = false;
    // The two flags reflect just the mappings that survive, so a table whose fallbacks were all
    // dropped reports none.
    for (const Mapping &m : t.mappings) {
        if (m.dropped) continue;
        toUFallback |= m.mark == kToUFallback;
        fromUFallback |= m.mark == kFromUFallback;
    }
    out.push_back(toUFallback);
    out.push_back(fromUFallback);
    out.push_back(t.supplementary ? 1 : 0);  // unicodeMask: no surrogate mappings ever
    out.push_back(t.subChar1 > 0 ? (uint8_t)t.subChar1 : 0);
    out.resize(at + 100, 0);
}

}  // namespace

// The body is built before the table header is written, because the header holds offsets into it.
// Those offsets count from the start of the table header, hence headerBytes in each sum.
std::vector<uint8_t> writeCnv(const Table &t, const ToUnicode &toU, const FromUnicode &fromU,
                              const std::vector<uint8_t> &ext) {
    std::vector<uint8_t> out;
    putDataHeader(out);
    putStaticData(out, t);
    bool extOnly = t.outputType == kOutExtOnly;
    // t.small forces version 5 even if headerMajor is 4, since its flag lives in the options word.
    // With headerMajor 4 and a fast index, the result is 4.3; without the index, 4.2.
    bool v5 = t.headerMajor == 5 || t.small || (t.headerMajor == 0 && t.fastIndex && !extOnly);
    uint8_t version[4] = {(uint8_t)(v5 ? 5 : 4), (uint8_t)(v5 || t.fastIndex ? 3 : 2),
                          extOnly ? (uint8_t)0 : fromU.fastVersionByte, 0};
    size_t headerWords = v5 ? 10 : 8;
    std::vector<uint8_t> body;  // everything after the table header
    size_t headerBytes = headerWords * 4;
    uint32_t offCodeUnits, offFromUTable, offFromUBytes, fromUBytesLength = 0;
    // An extension-only table carries its base table's name, zero-terminated, in place of the
    // state table. All three offsets then point just past it: name "abc" and a 32-byte header give
    // 36.
    if (extOnly) {
        body.insert(body.end(), t.baseName.begin(), t.baseName.end());
        body.push_back(0);
        padTo4(body);
        offCodeUnits = offFromUTable = offFromUBytes = (uint32_t)(headerBytes + body.size());
    } else {
        for (uint32_t e : toU.stateTable) put32(body, e);
        // The header stores counts but no offsets for the states and these pairs, so both must
        // stay first, in this order.
        for (const auto &f : toU.fallbacks) {
            put32(body, f.first);
            put32(body, f.second);
        }
        offCodeUnits = (uint32_t)(headerBytes + body.size());
        for (uint16_t u : toU.codeUnits) put16(body, u);
        padTo4(body);
        offFromUTable = (uint32_t)(headerBytes + body.size());
        body.insert(body.end(), fromU.table.begin(), fromU.table.end());
        padTo4(body);
        offFromUBytes = (uint32_t)(headerBytes + body.size());
        fromUBytesLength = (uint32_t)fromU.results.size();
        // A small table omits the result bytes yet still records their length, so the fast index
        // then starts at offFromUBytes itself.
        if (!t.small) body.insert(body.end(), fromU.results.begin(), fromU.results.end());
        body.insert(body.end(), fromU.fastIndex.begin(), fromU.fastIndex.end());
        padTo4(body);
    }
    uint32_t flags = t.outputType;
    if (!ext.empty()) {
        while (body.size() % 16 != 0) body.push_back(0);
        uint32_t extOffset = (uint32_t)(headerBytes + body.size());
        // The offset shares a word with the output type and has 24 bits: type 1 and offset 0x1230
        // give 0x123001.
        if (extOffset > 0xFFFFFF) throw BuildError(0, "table too large for extension data");
        flags |= extOffset << 8;
        body.insert(body.end(), ext.begin(), ext.end());
    }
    out.insert(out.end(), version, version + 4);
    put32(out, (uint32_t)toU.countStates);
    put32(out, (uint32_t)toU.fallbacks.size());
    put32(out, offCodeUnits);
    put32(out, offFromUTable);
    put32(out, offFromUBytes);
    put32(out, flags);
    put32(out, fromUBytesLength);
    if (v5) {
        // For a small table this is 10 | 0x40 = 0x4A.
        put32(out, (uint32_t)headerWords | (t.small ? 0x40 : 0));
        put32(out, fromU.fullStage2Length);
    }
    out.insert(out.end(), body.begin(), body.end());
    while (out.size() % 16 != 0) out.push_back(0);
    return out;
}

}  // namespace makecnv
