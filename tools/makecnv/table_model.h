// zylmakecnv: the in-memory model of one conversion table, shared by the
// source parser, the state-table compiler, the from-Unicode trie writer, the
// extension-data writer and the file writer.
#ifndef ZYL_TOOLS_MAKECNV_TABLE_MODEL_H
#define ZYL_TOOLS_MAKECNV_TABLE_MODEL_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace makecnv {

// A build error: reported as "FILE:LINE: reason" (line 0: "FILE: reason").
struct BuildError : std::runtime_error {
    int line;
    BuildError(int l, const std::string &reason) : std::runtime_error(reason), line(l) {}
};

enum Mark { kRoundtrip, kFromUFallback, kToUFallback, kSubChar1 };

struct Mapping {
    std::vector<uint32_t> cps;   // one or more code points
    std::vector<uint8_t> bytes;  // the byte sequence
    Mark mark = kRoundtrip;
    int line = 0;
    // Filled by the state-table compiler: where the mapping lives.
    bool extToU = false;    // the to-Unicode direction goes to the extension data
    bool extFromU = false;  // the from-Unicode direction goes to the extension data
    bool dropped = false;   // identical to the base table's (extension-only tables)
};

enum Action {
    kValid = 0,  // as written in the source; the compiler picks the stored action
    kUnassigned,
    kIllegal,
    kShift,
};

// One state entry as written in the source (after overrides).
struct SourceEntry {
    bool final = true;
    int next = 0;
    Action action = kIllegal;
};

enum Layout { kLayoutDefault, kLayoutSbcs, kLayoutMbcs, kLayoutEuc, kLayoutSiso, kLayoutExt };

// Stored output types.
enum OutputType : uint8_t {
    kOutSbcs = 0,
    kOut2 = 1,
    kOut3 = 2,
    kOut4 = 3,
    kOutEuc3 = 8,
    kOutEuc4 = 9,
    kOutSiso = 12,
    kOutExtOnly = 14,
};

struct Table {
    std::string file;  // source path, for messages
    std::string name;
    int32_t ccsid = 0;
    int minBytes = 0, maxBytes = 0;
    std::vector<uint8_t> subChar;
    int subChar1 = -1;
    Layout layout = kLayoutDefault;
    std::string baseName;
    bool small = false;
    int headerMajor = 0;                           // 0: the default for the table
    std::vector<std::vector<SourceEntry>> states;  // [state][byte]
    std::vector<int> stateLines;                   // source line of each state row
    std::vector<Mapping> mappings;
    OutputType outputType = kOutSbcs;
    bool fastIndex = false;      // write the fast UTF-8 index (types 0 and 1)
    bool supplementary = false;  // unicodeMask bit 0
    // U+0000..U+0003 are roundtrips to the bytes 00..03 in state 0, so the
    // converter copies U+0000 as ASCII and never asks the fast index for it.
    bool zeroByAscii = false;
};

// The compiled to-Unicode side.
struct ToUnicode {
    std::vector<uint32_t> stateTable;  // countStates * 256 entries
    int countStates = 0;
    std::vector<std::pair<uint32_t, uint32_t>> fallbacks;  // (unit index, code point), sorted
    std::vector<uint16_t> codeUnits;
};

// A from-Unicode mapping that the base trie holds.
struct FromUEntry {
    uint32_t cp;
    uint32_t value;  // the stored result (SBCS: byte | flags; MBCS: packed bytes)
    bool roundtrip;
};

struct FromUnicode {
    std::vector<uint8_t> table;      // stage 1 and stage 2, little-endian bytes
    std::vector<uint8_t> results;    // the result array, little-endian bytes
    std::vector<uint8_t> fastIndex;  // mbcsIndex (empty when not written)
    uint32_t stage1Length = 0;
    uint32_t fullStage2Length = 0;    // in stage-2 entries (uint32 units for MBCS)
    uint32_t storedStage2Offset = 0;  // small form: first stored stage-2 entry
    uint8_t fastVersionByte = 0;      // header version byte 2
};

// Walks a byte sequence through the state table as consecutive characters
// from state `start`. Returns "" when every character is complete and valid
// (any final action but illegal and shift), else the reason. `chars` receives
// the number of characters, `lastAction` the action of the last final entry.
std::string walkBytes(const Table &t, int start, const std::vector<uint8_t> &bytes, int *chars,
                      Action *lastAction);

// The state a byte sequence of this length starts in: the double-byte state
// for sequences of 2 or more bytes in SI/SO tables, else state 0.
int startStateFor(const Table &t, size_t length);

// The stored from-Unicode result of a single-character mapping in the base
// trie, or false when the output type cannot hold it there.
bool storedFromUValue(const Table &t, const Mapping &m, uint32_t *value);

void parseSource(const std::string &path, Table *t);
void checkStates(Table *t);
void assignPlacement(Table *t, const Table *base);
void compileToUnicode(const Table &t, ToUnicode *out);
void buildFromUnicode(const Table &t, FromUnicode *out);
std::vector<uint8_t> buildExtension(const Table &t);
std::vector<uint8_t> writeCnv(const Table &t, const ToUnicode &toU, const FromUnicode &fromU,
                              const std::vector<uint8_t> &ext);

// Helpers shared by the writers.
inline void put16(std::vector<uint8_t> &b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
inline void put32(std::vector<uint8_t> &b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
inline void set32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}
inline void padTo4(std::vector<uint8_t> &b) {
    while (b.size() % 4 != 0) b.push_back(0);
}
inline uint32_t packBytes(const std::vector<uint8_t> &bytes) {
    uint32_t v = 0;
    for (uint8_t x : bytes) v = (v << 8) | x;
    return v;
}
inline uint64_t packBytes64(const std::vector<uint8_t> &bytes) {
    uint64_t v = 0;
    for (uint8_t x : bytes) v = (v << 8) | x;
    return v;
}
inline bool isPrivateUse(uint32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

}  // namespace makecnv

#endif
