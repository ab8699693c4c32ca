// gen_props UCD_DIR OUTPUT_ROOT
//
// Writes the compiled-in core and bidi property tables from the Unicode
// Character Database 5.1.0:
//   OUTPUT_ROOT/props/generated/uchar_props_data.cpp  main trie, vectors trie, vectors
//   OUTPUT_ROOT/props/generated/bidi_props_data.cpp   bidi trie, mirror table, joining groups
//   OUTPUT_ROOT/props/generated/uprops.zyl            the data item "uprops" (the core tables)
//   OUTPUT_ROOT/include/zyl/script.h                  UScriptCode and the script list
//   OUTPUT_ROOT/include/zyl/block.h                   UBlockCode and the block list
// The tries are built with the library's own builders (utrie_*, upvec_*).
// tools/gen_props/regenerate.sh runs it over the source tree.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/propvec.h"
#include "data/trie.h"
#include "ucd_model.h"

using namespace zylgen;

namespace {

const char kInputsMain[] =
    "UnicodeData.txt, DerivedAge.txt, EastAsianWidth.txt, Blocks.txt, Scripts.txt, PropList.txt, "
    "DerivedCoreProperties.txt, LineBreak.txt, auxiliary/*BreakProperty.txt, "
    "extracted/DerivedNumericType.txt, extracted/DerivedNumericValues.txt, "
    "extracted/DerivedDecompositionType.txt";
const char kInputsBidi[] =
    "extracted/DerivedBidiClass.txt, extracted/DerivedJoiningType.txt, "
    "extracted/DerivedJoiningGroup.txt, UnicodeData.txt, BidiMirroring.txt, PropList.txt";

struct SerializedTrie {
    std::vector<uint8_t> bytes;   // the serialized trie, header included
    std::vector<uint16_t> units;  // index entries followed by the data
    int32_t indexLength = 0, dataLength = 0;
};

bool serialize16(UTrieBuilder *builder, SerializedTrie &out, const char *what) {
    UErrorCode status = U_ZERO_ERROR;
    std::vector<uint8_t> bytes(0x50000);
    int32_t length =
        utrie_serialize(builder, bytes.data(), (int32_t)bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status) || length > (int32_t)bytes.size() || length < 16) {
        fprintf(stderr, "gen_props: serializing the %s trie failed: %s\n", what,
                u_errorName(status));
        return false;
    }
    int32_t header[4];
    memcpy(header, bytes.data(), 16);
    out.indexLength = header[2];
    out.dataLength = header[3];
    out.units.resize((size_t)(out.indexLength + out.dataLength));
    memcpy(out.units.data(), bytes.data() + 16, out.units.size() * 2);
    out.bytes.assign(bytes.begin(), bytes.begin() + length);
    return true;
}

// Builds a 16-bit trie (initial value 0, Latin-1 linear, default folding) from
// one value per code point.
bool buildTrie16(const std::vector<uint16_t> &values, SerializedTrie &out, const char *what) {
    UTrieBuilder *builder =
        utrie_open(nullptr, nullptr, UTRIE_MAX_BUILD_TIME_DATA_LENGTH, 0, 0, true);
    if (builder == nullptr) {
        fprintf(stderr, "gen_props: cannot open a trie builder\n");
        return false;
    }
    bool ok = true;
    for (int32_t start = 0; start < kCodePoints && ok;) {
        int32_t limit = start + 1;
        while (limit < kCodePoints && values[limit] == values[start]) {
            ++limit;
        }
        if (values[start] != 0) {
            ok = utrie_setRange32(builder, start, limit, values[start], true);
        }
        start = limit;
    }
    ok = ok && serialize16(builder, out, what);
    utrie_close(builder);
    return ok;
}

// The property vectors: upvec rows over runs of equal (word0, word1, word2),
// compacted into the vectors array and the vectors trie (value = word offset).
bool buildVectors(const UcdModel &m, std::vector<uint32_t> &vectors, SerializedTrie &trie) {
    const std::vector<uint32_t> *words[3] = {&m.word0, &m.word1, &m.word2};
    std::vector<int32_t> runStarts;
    for (int32_t c = 0; c < kCodePoints; ++c) {
        if (c == 0 || m.word0[c] != m.word0[c - 1] || m.word1[c] != m.word1[c - 1] ||
            m.word2[c] != m.word2[c - 1]) {
            runStarts.push_back(c);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    uint32_t *pv = upvec_open(3, (int32_t)runStarts.size() + 16);
    if (pv == nullptr) {
        fprintf(stderr, "gen_props: upvec_open failed\n");
        return false;
    }
    for (size_t i = 0; i < runStarts.size() && U_SUCCESS(status); ++i) {
        int32_t start = runStarts[i];
        int32_t limit = i + 1 < runStarts.size() ? runStarts[i + 1] : kCodePoints;
        for (int col = 0; col < 3; ++col) {
            uint32_t v = (*words[col])[start];
            if (v != 0) {
                upvec_setValue(pv, start, limit, col, v, 0xffffffffu, &status);
            }
        }
    }
    UTrieBuilder *builder =
        utrie_open(nullptr, nullptr, UTRIE_MAX_BUILD_TIME_DATA_LENGTH, 0, 0, true);
    if (builder == nullptr) {
        upvec_close(pv);
        return false;
    }
    int32_t length =
        U_SUCCESS(status) ? upvec_compact(pv, upvec_compactToTrieHandler, builder, &status) : 0;
    bool ok = U_SUCCESS(status);
    if (ok) {
        vectors.assign(pv, pv + length);
        ok = serialize16(builder, trie, "vectors");
    } else {
        fprintf(stderr, "gen_props: building the property vectors failed: %s\n",
                u_errorName(status));
    }
    utrie_close(builder);
    upvec_close(pv);
    return ok;
}

struct BidiTables {
    SerializedTrie trie;
    std::vector<uint32_t> mirrors;
    std::vector<uint8_t> joiningGroups;
    int32_t indexes[16] = {};
};

bool buildBidi(const UcdModel &m, BidiTables &b) {
    std::vector<uint16_t> values = m.bidi;
    // Mirroring glyphs within 3 code points go into the trie as a delta; the
    // others into the mirror table (delta -4), sorted by code point.
    std::vector<int32_t> far;
    for (int32_t c = 0; c < kCodePoints; ++c) {
        if (m.mirror[c] < 0) {
            continue;
        }
        int32_t delta = m.mirror[c] - c;
        if (delta >= -3 && delta <= 3) {
            values[c] |= (uint16_t)((delta & 7) << 13);
        } else {
            values[c] |= (uint16_t)(4 << 13);  // -4 as a signed 3-bit number
            far.push_back(c);
        }
    }
    for (int32_t c : far) {
        auto it = std::lower_bound(far.begin(), far.end(), m.mirror[c]);
        if (it == far.end() || *it != m.mirror[c] || m.mirror[*it] != c) {
            fprintf(stderr, "gen_props: U+%04X mirrors U+%04X, which does not mirror it back\n", c,
                    m.mirror[c]);
            return false;
        }
        b.mirrors.push_back((uint32_t)c | ((uint32_t)(it - far.begin()) << 21));
    }
    if (!buildTrie16(values, b.trie, "bidi")) {
        return false;
    }
    // Joining groups: one byte per code point from the first one with a group,
    // the length rounded up to a multiple of 4.
    int32_t first = -1, last = -1;
    uint32_t maxClass = 0, maxJt = 0, maxJg = 0;
    for (int32_t c = 0; c < kCodePoints; ++c) {
        maxClass = std::max<uint32_t>(maxClass, values[c] & 0x1f);
        maxJt = std::max<uint32_t>(maxJt, (values[c] >> 5) & 7);
        if (m.joiningGroup[c] != 0) {
            if (first < 0) {
                first = c;
            }
            last = c;
            maxJg = std::max<uint32_t>(maxJg, m.joiningGroup[c]);
        }
    }
    int32_t limit = first + ((last + 1 - first + 3) & ~3);
    b.joiningGroups.assign(m.joiningGroup.begin() + first, m.joiningGroup.begin() + limit);
    int32_t trieBytes = 16 + 2 * (b.trie.indexLength + b.trie.dataLength);
    b.indexes[0] = 16;
    b.indexes[2] = trieBytes;
    b.indexes[3] = (int32_t)b.mirrors.size();
    b.indexes[4] = first;
    b.indexes[5] = limit;
    b.indexes[1] = 64 + trieBytes + 4 * (int32_t)b.mirrors.size() + (limit - first);
    b.indexes[15] = (int32_t)(maxClass | (maxJt << 5) | (maxJg << 16));
    return true;
}

// ---- writing ----------------------------------------------------------------

std::string hex(uint32_t v, int width) {
    char buf[16];
    snprintf(buf, sizeof buf, "0x%0*x", width, v);
    return buf;
}

template <typename T>
void writeArray(std::ostream &out, const char *decl, const std::vector<T> &values, int width,
                int perLine) {
    out << decl << " = {\n";
    for (size_t i = 0; i < values.size(); ++i) {
        out << (i % perLine == 0 ? "    " : " ") << hex(values[i], width) << ",";
        if (i % perLine == (size_t)perLine - 1 || i + 1 == values.size()) {
            out << "\n";
        }
    }
    out << "};\n\n";
}

void writeTrie(std::ostream &out, const char *name, const SerializedTrie &t) {
    std::string arrayName = std::string(name) + "Array";
    out << "// " << t.indexLength << " index entries, " << t.dataLength << " data entries.\n";
    writeArray(
        out,
        ("const uint16_t " + arrayName + "[" + std::to_string(t.indexLength + t.dataLength) + "]")
            .c_str(),
        t.units, 4, 12);
    out << "const UTrie " << name << " = {" << arrayName << ", nullptr, "
        << "utrie_defaultGetFoldingOffset, " << t.indexLength << ", " << t.dataLength
        << ", 0, TRUE};\n\n";
}

bool writeFile(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        fprintf(stderr, "gen_props: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::string upperIdentifier(const std::string &name) {
    std::string out;
    for (char ch : name) {
        out += isalnum((unsigned char)ch) ? (char)toupper((unsigned char)ch) : '_';
    }
    return out;
}

void maxValues(const UcdModel &m, uint32_t max[3]) {
    max[0] = (uint32_t)(m.scripts.size() - 1) | ((uint32_t)(m.blocks.size() - 1) << 8) | (5u << 17);
    max[1] = 0;
    max[2] = (35u << 20) | (14u << 15) | (12u << 10) | (11u << 5) | 17u;
}

std::string mainTables(const UcdModel &m, const SerializedTrie &props,
                       const SerializedTrie &vectorsTrie, const std::vector<uint32_t> &vectors,
                       const SerializedTrie &scriptLineBreak) {
    std::ostringstream out;
    out << "// Generated by tools/gen_props from UCD 5.1.0 (" << kInputsMain << "); do not edit.\n";
    out << "#include \"props/uchar_props_data.h\"\n\nU_NAMESPACE_BEGIN\n\n";
    writeTrie(out, "gPropsTrie", props);
    writeTrie(out, "gPropsVectorsTrie", vectorsTrie);
    out << "// " << vectors.size() / 3 << " vectors of 3 words.\n";
    writeArray(out,
               ("const uint32_t gPropsVectors[" + std::to_string(vectors.size()) + "]").c_str(),
               vectors, 8, 6);
    out << "const int32_t gPropsVectorsLength = " << vectors.size() << ";\n\n";
    out << "// Script | Line_Break << 8 below U+D800 (0 elsewhere): the two most asked-for\n"
           "// vector fields in two reads.\n";
    writeTrie(out, "gScriptLineBreakTrie", scriptLineBreak);
    // The enumeration limits minus one (not maxima over the data: no 5.1
    // character has the largest script code).
    uint32_t max[3];
    maxValues(m, max);
    out << "const uint32_t gPropsMaxValues[3] = {" << hex(max[0], 0) << ", 0, " << hex(max[2], 0)
        << "};\n\nU_NAMESPACE_END\n";
    return out.str();
}

std::string bidiTables(const BidiTables &b) {
    std::ostringstream out;
    out << "// Generated by tools/gen_props from UCD 5.1.0 (" << kInputsBidi << "); do not edit.\n";
    out << "#include \"props/bidi_props_data.h\"\n\nU_NAMESPACE_BEGIN\n\n";
    std::vector<uint32_t> idx(b.indexes, b.indexes + 16);
    writeArray(out, "const int32_t gBidiIndexes[16]", idx, 0, 8);
    writeTrie(out, "gBidiTrie", b.trie);
    writeArray(out,
               ("const uint32_t gBidiMirrors[" + std::to_string(b.mirrors.size()) + "]").c_str(),
               b.mirrors, 8, 6);
    writeArray(out,
               ("const uint8_t gBidiJoiningGroups[" + std::to_string(b.joiningGroups.size()) + "]")
                   .c_str(),
               b.joiningGroups, 2, 16);
    out << "U_NAMESPACE_END\n";
    return out.str();
}

std::string scriptHeader(const UcdModel &m) {
    std::ostringstream out;
    out << "// Generated by tools/gen_props from UCD 5.1.0 (PropertyValueAliases.txt) and its "
           "ISO 15924 list; do not edit.\n";
    out << "/*\n"
           " * zyl: script codes (UScriptCode).\n"
           " *\n"
           " * The numbering is the library's own and is shared by the compiled-in tables\n"
           " * and the property names data: 0 Common and 1 Inherited, then the script values\n"
           " * of UCD 5.1.0 by long name, except that Latin is 25 and Thai 38, then ISO 15924\n"
           " * codes that no 5.1 character has (79 + 51 = 130 codes, 0..129). Unassigned code\n"
           " * points have the script Unknown (Zzzz), as Scripts.txt says.\n"
           " *\n"
           " * ZYL_SCRIPT_LIST(X) calls X(code, ISO 15924 code, long name) for every script.\n"
           " */\n"
           "#ifndef ZYL_SCRIPT_H\n#define ZYL_SCRIPT_H\n\n#include \"zyl/platform.h\"\n\n"
           "typedef enum UScriptCode {\n    USCRIPT_INVALID_CODE = -1,\n";
    for (size_t i = 0; i < m.scripts.size(); ++i) {
        out << "    USCRIPT_" << upperIdentifier(m.scripts[i].longName) << " = " << i << ", /* "
            << m.scripts[i].shortName << " */\n";
    }
    out << "    USCRIPT_CODE_LIMIT = " << m.scripts.size() << "\n} UScriptCode;\n\n";
    out << "#define ZYL_SCRIPT_LIST(X) \\\n";
    for (size_t i = 0; i < m.scripts.size(); ++i) {
        out << "    X(" << i << ", \"" << m.scripts[i].shortName << "\", \""
            << m.scripts[i].longName << "\")" << (i + 1 < m.scripts.size() ? " \\" : "") << "\n";
    }
    out << "\n#endif /* ZYL_SCRIPT_H */\n";
    return out.str();
}

std::string blockHeader(const UcdModel &m) {
    std::ostringstream out;
    out << "// Generated by tools/gen_props from UCD 5.1.0 (Blocks.txt); do not edit.\n";
    out << "/*\n"
           " * zyl: block codes (UBlockCode).\n"
           " *\n"
           " * 0 is \"no block\"; 1..171 are the blocks of Blocks.txt 5.1.0 in file order.\n"
           " * The numbering is shared by the compiled-in tables and the property names data.\n"
           " *\n"
           " * ZYL_BLOCK_LIST(X) calls X(code, name in Blocks.txt, first, last code point).\n"
           " */\n"
           "#ifndef ZYL_BLOCK_H\n#define ZYL_BLOCK_H\n\n#include \"zyl/platform.h\"\n\n"
           "typedef enum UBlockCode {\n    UBLOCK_INVALID_CODE = -1,\n    UBLOCK_NO_BLOCK = 0,\n";
    for (size_t i = 1; i < m.blocks.size(); ++i) {
        out << "    UBLOCK_" << upperIdentifier(m.blocks[i].name) << " = " << i << ", /* "
            << hex((uint32_t)m.blocks[i].start, 4) << ".." << hex((uint32_t)m.blocks[i].end, 4)
            << " */\n";
    }
    out << "    UBLOCK_COUNT = " << m.blocks.size() << "\n} UBlockCode;\n\n";
    out << "#define ZYL_BLOCK_LIST(X) \\\n";
    for (size_t i = 1; i < m.blocks.size(); ++i) {
        out << "    X(" << i << ", \"" << m.blocks[i].name << "\", "
            << hex((uint32_t)m.blocks[i].start, 4) << ", " << hex((uint32_t)m.blocks[i].end, 4)
            << ")" << (i + 1 < m.blocks.size() ? " \\" : "") << "\n";
    }
    out << "\n#endif /* ZYL_BLOCK_H */\n";
    return out.str();
}

// The data item "uprops" of the package (dataFormat "UPro", formatVersion
// 1.0.0.0, dataVersion 5.1.0.0): the compiled-in core tables, serialized.
// All numbers little-endian. After the data header (96 bytes, the comment
// included), 16 int32 indexes:
//   [0] 16 (number of indexes)   [1] byte offset of the main trie
//   [2] byte offset of the vectors trie   [3] byte offset of the vectors
//   [4] total payload length   [5] number of vector words   [6] 3 (columns)
//   [7..9] the maximum-value words 0..2   [10..15] 0
// Offsets count from the payload start and are multiples of 16; each trie is
// as utrie_serialize writes it (header "Trie" included).
const char kUpropsComment[] = "Generated by tools/gen_props from UCD 5.1.0; do not edit";

void put32(std::string &out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += (char)((v >> (8 * i)) & 0xff);
    }
}

void pad16(std::string &out, size_t base) {
    while ((out.size() - base) % 16 != 0) {
        out += '\0';
    }
}

std::string upropsItem(const SerializedTrie &props, const SerializedTrie &vectorsTrie,
                       const std::vector<uint32_t> &vectors, const uint32_t maxValues[3]) {
    std::string out;
    // 4 bytes, the 20-byte UDataInfo, the NUL-terminated comment, padded to 16
    const size_t headerSize = (24 + sizeof kUpropsComment + 15) & ~(size_t)15;
    out += (char)headerSize;
    out += '\0';
    out += (char)0xda;
    out += (char)0x27;
    const uint8_t info[20] = {20, 0, 0, 0, 0, 0, 2, 0, 'U', 'P', 'r', 'o', 1, 0, 0, 0, 5, 1, 0, 0};
    out.append(reinterpret_cast<const char *>(info), sizeof info);
    out += kUpropsComment;
    out += '\0';
    out.resize(headerSize, '\0');
    uint32_t propsOffset = 64;
    uint32_t vectorsTrieOffset = (propsOffset + (uint32_t)props.bytes.size() + 15) & ~15u;
    uint32_t vectorsOffset = (vectorsTrieOffset + (uint32_t)vectorsTrie.bytes.size() + 15) & ~15u;
    uint32_t total = (vectorsOffset + 4 * (uint32_t)vectors.size() + 15) & ~15u;
    const uint32_t indexes[16] = {
        16, propsOffset,  vectorsTrieOffset, vectorsOffset, total, (uint32_t)vectors.size(),
        3,  maxValues[0], maxValues[1],      maxValues[2]};
    for (uint32_t v : indexes) {
        put32(out, v);
    }
    out.append(props.bytes.begin(), props.bytes.end());
    pad16(out, headerSize);
    out.append(vectorsTrie.bytes.begin(), vectorsTrie.bytes.end());
    pad16(out, headerSize);
    for (uint32_t v : vectors) {
        put32(out, v);
    }
    pad16(out, headerSize);
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gen_props UCD_DIR OUTPUT_ROOT\n");
        return 2;
    }
    std::string ucd = argv[1], root = argv[2];
    UcdModel model;
    if (!readUcd(ucd, model)) {
        return 1;
    }
    SerializedTrie props, vectorsTrie, scriptLineBreak;
    std::vector<uint32_t> vectors;
    BidiTables bidi;
    // Script and line break of the code points below the surrogates, copied
    // from the vectors for a lookup without the vectors array.
    std::vector<uint16_t> scriptLb(kCodePoints, 0);
    for (int32_t c = 0; c < 0xd800; ++c) {
        scriptLb[c] = (uint16_t)((model.word0[c] & 0xff) | (((model.word2[c] >> 20) & 0x3f) << 8));
    }
    if (!buildTrie16(model.props, props, "main") || !buildVectors(model, vectors, vectorsTrie) ||
        !buildTrie16(scriptLb, scriptLineBreak, "script and line break") ||
        !buildBidi(model, bidi)) {
        return 1;
    }
    uint32_t max[3];
    maxValues(model, max);
    for (const char *dir : {"/props", "/props/generated", "/include", "/include/zyl"}) {
        mkdir((root + dir).c_str(), 0777);
    }
    bool ok = writeFile(root + "/props/generated/uchar_props_data.cpp",
                        mainTables(model, props, vectorsTrie, vectors, scriptLineBreak)) &&
              writeFile(root + "/props/generated/bidi_props_data.cpp", bidiTables(bidi)) &&
              writeFile(root + "/props/generated/uprops.zyl",
                        upropsItem(props, vectorsTrie, vectors, max)) &&
              writeFile(root + "/include/zyl/script.h", scriptHeader(model)) &&
              writeFile(root + "/include/zyl/block.h", blockHeader(model));
    if (!ok) {
        return 1;
    }
    printf("main trie %d+%d, vectors trie %d+%d, %d vectors, bidi trie %d+%d, %d mirrors, "
           "joining groups U+%04X..U+%04X\n",
           props.indexLength, props.dataLength, vectorsTrie.indexLength, vectorsTrie.dataLength,
           (int)vectors.size() / 3, bidi.trie.indexLength, bidi.trie.dataLength, bidi.indexes[3],
           bidi.indexes[4], bidi.indexes[5]);
    return 0;
}
