// Encoding a Profile as an "spp" data item: the data header ("SPRP" 3.2.5.2),
// 16 int32 indexes, a 16-bit trie of the per-code-point values, and the
// mapping data (UTF-16 replacements grouped by length).
#include <map>

#include "common/data_header_writer.h"
#include "data/trie.h"
#include "profile_source.h"

namespace zylgen {
namespace {

// Trie values (16 bits). 0: nothing to do. 0xFFF0 + type: unassigned (0xFFF0)
// or prohibited (0xFFF2) without a mapping. Otherwise a mapping: bit 1 set,
// an index (value >> 2) into the mapping data; clear, a signed delta
// (value as int16 >> 2) that the code point minus gives the replacement; the
// index 0x3FBF is the delete marker. Bit 0 marks a mapped or deleted code
// point that is prohibited as well.
constexpr uint32_t kUnassignedValue = 0xfff0;
constexpr uint32_t kProhibitedValue = 0xfff2;
constexpr uint32_t kTypeLimit = 0xfff0;
constexpr int32_t kDeleteIndex = 0x3fbf;
constexpr uint32_t kIsIndex = 2;
constexpr uint32_t kAlsoProhibited = 1;

enum {
    kIndexTrieSize,
    kIndexMappingDataSize,
    kIndexNormalizationVersion,
    kIndexOneUnitStart,
    kIndexTwoUnitStart,
    kIndexThreeUnitStart,
    kIndexExplicitLengthStart,
    kIndexOptions,
    kIndexCount = 16
};
constexpr int32_t kOptionNFKC = 1, kOptionCheckBidi = 2;

std::u16string toUTF16(const std::u32string &s) {
    std::u16string out;
    for (char32_t c : s) {
        if (c <= 0xffff) {
            out += (char16_t)c;
        } else {
            out += (char16_t)(0xd7c0 + (c >> 10));
            out += (char16_t)(0xdc00 | (c & 0x3ff));
        }
    }
    return out;
}

// The delta value for c -> target, or 0 when the delta cannot be encoded: it
// must fit 14 signed bits and give a value that is neither a type (>= 0xFFF0,
// the deltas -4..-1) nor the delete marker (the delta -65).
uint32_t deltaValue(int32_t c, int32_t target) {
    int32_t delta = c - target;
    if (delta < -0x2000 || delta > 0x1fff) {
        return 0;
    }
    uint32_t value = (uint32_t)(delta * 4) & 0xffff;
    return value >= kTypeLimit || (int32_t)(value >> 2) == kDeleteIndex ? 0 : value;
}

// The mapping data: replacements of one, two and three units, then longer
// ones each after its length unit; equal replacements are stored once.
struct MappingData {
    std::map<std::u16string, int32_t> groups[4];  // by length 1, 2, 3, other; -> index
    std::vector<uint16_t> units;
    int32_t starts[4] = {0, 0, 0, 0};

    static int group(const std::u16string &s) { return s.size() <= 3 ? (int)s.size() - 1 : 3; }

    void add(const std::u16string &s) { groups[group(s)].emplace(s, -1); }

    void layOut(int line) {
        for (int g = 0; g < 4; ++g) {
            starts[g] = (int32_t)units.size();
            for (auto &entry : groups[g]) {
                entry.second = (int32_t)units.size();
                if (g == 3) {
                    units.push_back((uint16_t)entry.first.size());
                }
                units.insert(units.end(), entry.first.begin(), entry.first.end());
            }
        }
        // Every index must be below the delete marker.
        if ((int32_t)units.size() > kDeleteIndex) {
            throw SourceError(line, "the replacements take " + std::to_string(units.size()) +
                                        " units; at most " + std::to_string(kDeleteIndex) +
                                        " fit the trie values");
        }
    }

    int32_t indexOf(const std::u16string &s) const { return groups[group(s)].at(s); }
};

std::vector<uint32_t> codePointValues(const Profile &p, MappingData *mapping) {
    std::vector<std::u16string> utf16;
    for (const std::u32string &r : p.replacements) {
        utf16.push_back(toUTF16(r));
    }
    std::vector<uint32_t> values(kCodePoints, 0);
    std::vector<bool> needsIndex(kCodePoints, false);
    for (int32_t c = 0; c < kCodePoints; ++c) {
        if (p.kind[c] != kMap) {
            continue;
        }
        const std::u32string &r = p.replacements[(size_t)p.replacement[c]];
        values[c] = r.size() == 1 ? deltaValue(c, (int32_t)r[0]) : 0;
        if (values[c] == 0) {
            needsIndex[c] = true;
            mapping->add(utf16[(size_t)p.replacement[c]]);
        }
    }
    mapping->layOut(p.lastLine);
    for (int32_t c = 0; c < kCodePoints; ++c) {
        uint32_t flag = p.prohibited[c] ? kAlsoProhibited : 0;
        switch (p.kind[c]) {
        case kUnassigned: values[c] = kUnassignedValue; break;
        case kDelete: values[c] = ((uint32_t)kDeleteIndex << 2) | flag; break;
        case kMap:
            if (needsIndex[c]) {
                values[c] =
                    ((uint32_t)mapping->indexOf(utf16[(size_t)p.replacement[c]]) << 2) | kIsIndex;
            }
            values[c] |= flag;
            break;
        default: values[c] = p.prohibited[c] ? kProhibitedValue : 0; break;
        }
    }
    return values;
}

std::vector<uint8_t> serializeTrie(const std::vector<uint32_t> &values, int line) {
    UTrieBuilder *builder =
        utrie_open(nullptr, nullptr, UTRIE_MAX_BUILD_TIME_DATA_LENGTH, 0, 0, false);
    if (builder == nullptr) {
        throw SourceError(line, "out of memory for the trie");
    }
    bool ok = true;
    for (int32_t start = 0; ok && start < kCodePoints;) {
        int32_t limit = start + 1;
        while (limit < kCodePoints && values[limit] == values[start]) {
            ++limit;
        }
        if (values[start] != 0) {
            ok = utrie_setRange32(builder, start, limit, values[start], true);
        }
        start = limit;
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ok ? utrie_serialize(builder, nullptr, 0, nullptr, true, &status) : 0;
    std::vector<uint8_t> bytes((size_t)length);
    if (ok && U_SUCCESS(status)) {
        utrie_serialize(builder, bytes.data(), length, nullptr, true, &status);
    }
    utrie_close(builder);
    if (!ok || U_FAILURE(status)) {
        throw SourceError(line, std::string("the trie cannot hold the profile: ") +
                                    (ok ? u_errorName(status) : "its data array is full"));
    }
    return bytes;
}

void put32(std::vector<uint8_t> &out, int32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back((uint8_t)((uint32_t)v >> (8 * i)));
    }
}

int32_t packVersion(const uint8_t v[4]) {
    return (int32_t)((uint32_t)v[0] << 24 | (uint32_t)v[1] << 16 | (uint32_t)v[2] << 8 | v[3]);
}

}  // namespace

std::vector<uint8_t> writeProfile(const Profile &profile) {
    MappingData mapping;
    std::vector<uint8_t> trie = serializeTrie(codePointValues(profile, &mapping), profile.lastLine);

    int32_t indexes[kIndexCount] = {};
    indexes[kIndexTrieSize] = (int32_t)trie.size();
    indexes[kIndexMappingDataSize] = (int32_t)mapping.units.size() * 2;
    indexes[kIndexNormalizationVersion] = packVersion(profile.normalizationVersion);
    indexes[kIndexOneUnitStart] = mapping.starts[0];
    indexes[kIndexTwoUnitStart] = mapping.starts[1];
    indexes[kIndexThreeUnitStart] = mapping.starts[2];
    indexes[kIndexExplicitLengthStart] = mapping.starts[3];
    indexes[kIndexOptions] =
        (profile.nfkc ? kOptionNFKC : 0) | (profile.checkBidi ? kOptionCheckBidi : 0);

    std::vector<uint8_t> out;
    const uint8_t format[4] = {'S', 'P', 'R', 'P'};
    const uint8_t formatVersion[4] = {3, 2, UTRIE_SHIFT, UTRIE_INDEX_SHIFT};
    zylgen::appendDataHeader(out, format, formatVersion, profile.unicodeVersion);
    for (int32_t v : indexes) {
        put32(out, v);
    }
    out.insert(out.end(), trie.begin(), trie.end());
    for (uint16_t u : mapping.units) {
        out.push_back((uint8_t)u);
        out.push_back((uint8_t)(u >> 8));
    }
    return out;
}

}  // namespace zylgen
