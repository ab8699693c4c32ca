// gen_props: the Unicode Character Database files read into per-code-point
// arrays, mapped to the value numbers the library stores.
//
// Everything here is build-time code (STL allowed). The value numbers are
// those of include/zyl/char_properties.h and include/zyl/bidi_properties.h;
// the script and block numberings are made here (ScriptList, BlockList) and
// written out as include/zyl/script.h and include/zyl/block.h.
#ifndef ZYL_GEN_PROPS_UCD_MODEL_H
#define ZYL_GEN_PROPS_UCD_MODEL_H

#include <stdint.h>

#include <string>
#include <vector>

namespace zylgen {

constexpr int32_t kCodePoints = 0x110000;

struct ScriptInfo {
    std::string shortName;  // ISO 15924 code, e.g. "Latn"
    std::string longName;   // UCD long value name, e.g. "Latin"
};

struct BlockInfo {
    int32_t start, end;  // inclusive
    std::string name;    // as in Blocks.txt, e.g. "Latin-1 Supplement"
};

struct UcdModel {
    std::vector<ScriptInfo> scripts;  // index = script code
    std::vector<BlockInfo> blocks;    // index = block code; [0] is "No_Block"

    // Main trie: general category, numeric type and value field.
    std::vector<uint16_t> props;
    // Property vector words 0..2.
    std::vector<uint32_t> word0, word1, word2;
    // Bidi trie values without the mirroring delta, and the mirroring glyphs.
    std::vector<uint16_t> bidi;
    std::vector<int32_t> mirror;  // -1 = none
    std::vector<uint8_t> joiningGroup;
};

// Reads every file under ucdDir; returns false with a message on stderr when a
// file is missing or a line cannot be mapped.
bool readUcd(const std::string &ucdDir, UcdModel &model);

}  // namespace zylgen

#endif
