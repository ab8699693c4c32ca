// Per-code-point normalization properties, the generated tables (their
// figures, and that tools/gen_norm regenerates them byte for byte), and the
// property answers of the property layer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "normalization/normalizer_impl.h"
#include "props/normalization_queries.h"
#include "zyl/char_properties.h"
#include "zyl/normalization.h"
#include "zyl/set.h"

namespace {

using U16 = std::u16string;

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const char kGenerated[] = "normalization/generated/norm_data.cpp";

// The first n numbers of the array NAME in the generated text.
std::vector<long> arrayValues(const std::string &text, const std::string &name, int n) {
    std::vector<long> values;
    size_t at = text.find(name);
    if (at == std::string::npos) {
        return values;
    }
    at = text.find('{', at);
    std::istringstream in(text.substr(at + 1, 4096));
    std::string item;
    while ((int)values.size() < n && std::getline(in, item, ',')) {
        values.push_back(strtol(item.c_str(), nullptr, 0));
    }
    return values;
}

TEST(GeneratedNormTables, Figures) {
    std::string text = readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/" + kGenerated);
    ASSERT_FALSE(text.empty());
    std::string first = text.substr(0, text.find('\n'));
    EXPECT_NE(std::string::npos, first.find("tools/gen_norm"));
    EXPECT_NE(std::string::npos, first.find("do not edit"));
    // Index entries that follow from the UCD: combiners (forward only, both,
    // back only), the four thresholds, the canonical start set words.
    std::vector<long> ix = arrayValues(text, "gIndexes[IX_TOP]", 13);
    ASSERT_EQ(13u, ix.size());
    EXPECT_EQ(367, ix[3]);
    EXPECT_EQ(0, ix[4]);
    EXPECT_EQ(54, ix[5]);
    EXPECT_EQ(0x300, ix[6]);
    EXPECT_EQ(0xA0, ix[7]);
    EXPECT_EQ(0xC0, ix[8]);
    EXPECT_EQ(0xA0, ix[9]);
    EXPECT_EQ(7726, ix[12]);
    // The trie sizes are the serialized sizes of the tries written below.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        text, m, std::regex("gMainTrie = \\{[^,]*, [^,]*, [^,]*, (\\d+), (\\d+)")));
    EXPECT_EQ(16 + 2 * atol(m[1].str().c_str()) + 4 * atol(m[2].str().c_str()), ix[0]);
    ASSERT_TRUE(std::regex_search(text, m,
                                  std::regex("gFcdTrie = \\{[^,]*, [^,]*, [^,]*, (\\d+), (\\d+)")));
    EXPECT_EQ(16 + 2 * atol(m[1].str().c_str()) + 2 * atol(m[2].str().c_str()), ix[10]);
    // Header of the canonical start sets: set area end, BMP and supplementary
    // table words, the CJK and Unicode 3.2 exclusion sets.
    std::vector<long> sets = arrayValues(text, "gCanonStartSets[", 6);
    EXPECT_EQ((std::vector<long>{4251, 2222, 339, 6812, 6838, 7726}), sets);
}

TEST(GeneratedNormTables, RegenerateByteForByte) {
    std::string ucd = std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd";
    std::string generator = std::string(ZYL_TEST_BINARY_DIR) + "/tools/gen_norm/zylgennorm";
    struct stat st;
    if (stat((ucd + "/UnicodeData.txt").c_str(), &st) != 0) {
        GTEST_SKIP() << "no UCD 5.1.0 at " << ucd;
    }
    if (stat(generator.c_str(), &st) != 0) {
        GTEST_SKIP() << "generator not built: " << generator;
    }
    char dir[] = "/tmp/zyl_gen_norm_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string command = generator + " " + ucd + " " + dir + " > /dev/null";
    ASSERT_EQ(0, system(command.c_str()));
    std::string fresh = readFile(std::string(dir) + "/" + kGenerated);
    std::string committed = readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/" + kGenerated);
    EXPECT_FALSE(fresh.empty());
    EXPECT_TRUE(fresh == committed) << kGenerated << " differs from a fresh generation: run "
                                    << "tools/gen_norm/regenerate.sh";
    EXPECT_EQ(0, system((std::string("rm -rf ") + dir).c_str()));
}

TEST(CodePointProperties, CombiningClassAndQuickCheckValues) {
    struct Row {
        UChar32 c;
        uint8_t cc;
        UNormalizationCheckResult nfd, nfkd, nfc, nfkc;
        uint16_t fcd;
    } rows[] = {
        {0x0041, 0, UNORM_YES, UNORM_YES, UNORM_YES, UNORM_YES, 0},
        {0x0300, 230, UNORM_YES, UNORM_YES, UNORM_MAYBE, UNORM_MAYBE, 0xE6E6},
        {0x00C0, 0, UNORM_NO, UNORM_NO, UNORM_YES, UNORM_YES, 0x00E6},
        {0x00A0, 0, UNORM_YES, UNORM_NO, UNORM_YES, UNORM_NO, 0},
        {0x0344, 230, UNORM_NO, UNORM_NO, UNORM_NO, UNORM_NO, 0xE6E6},
        {0x1161, 0, UNORM_YES, UNORM_YES, UNORM_MAYBE, UNORM_MAYBE, 0},
        {0xAC00, 0, UNORM_NO, UNORM_NO, UNORM_YES, UNORM_YES, 0},
        {0x1D165, 216, UNORM_YES, UNORM_YES, UNORM_YES, UNORM_YES, 0xD8D8},  // composites excluded
        {0x1D15E, 0, UNORM_NO, UNORM_NO, UNORM_NO, UNORM_NO, 0x00D8},
        {0x2F800, 0, UNORM_NO, UNORM_NO, UNORM_NO, UNORM_NO, 0},
        {0xD800, 0, UNORM_YES, UNORM_YES, UNORM_YES, UNORM_YES, 0},
        {-1, 0, UNORM_YES, UNORM_YES, UNORM_YES, UNORM_YES, 0},
        {0x110000, 0, UNORM_YES, UNORM_YES, UNORM_YES, UNORM_YES, 0},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(r.cc, u_getCombiningClass(r.c)) << std::hex << r.c;
        EXPECT_EQ(r.nfd, unorm_getQuickCheck(r.c, UNORM_NFD)) << std::hex << r.c;
        EXPECT_EQ(r.nfkd, unorm_getQuickCheck(r.c, UNORM_NFKD)) << std::hex << r.c;
        EXPECT_EQ(r.nfc, unorm_getQuickCheck(r.c, UNORM_NFC)) << std::hex << r.c;
        EXPECT_EQ(r.nfkc, unorm_getQuickCheck(r.c, UNORM_NFKC)) << std::hex << r.c;
        EXPECT_EQ(r.fcd, unorm_getFCD16(r.c)) << std::hex << r.c;
        // The same through the property layer.
        EXPECT_EQ(r.cc, u_getIntPropertyValue(r.c, UCHAR_CANONICAL_COMBINING_CLASS));
        EXPECT_EQ(r.nfc, u_getIntPropertyValue(r.c, UCHAR_NFC_QUICK_CHECK)) << std::hex << r.c;
        EXPECT_EQ(r.nfkd, u_getIntPropertyValue(r.c, UCHAR_NFKD_QUICK_CHECK)) << std::hex << r.c;
        EXPECT_EQ(r.fcd >> 8, u_getIntPropertyValue(r.c, UCHAR_LEAD_CANONICAL_COMBINING_CLASS));
        EXPECT_EQ(r.fcd & 0xff, u_getIntPropertyValue(r.c, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS));
    }
    // The FCD trie handed out: a 16-bit trie with the index in front.
    UErrorCode ec = U_ZERO_ERROR;
    const uint16_t *fcd = unorm_getFCDTrie(&ec);
    ASSERT_NE(nullptr, fcd);
    EXPECT_EQ(0xE6E6, fcd[(fcd[0x300 >> 5] << 2) + (0x300 & 31)]);
    ec = U_ILLEGAL_ARGUMENT_ERROR;
    EXPECT_EQ(nullptr, unorm_getFCDTrie(&ec));
    EXPECT_EQ(2, u_getIntPropertyMaxValue(UCHAR_NFC_QUICK_CHECK));
    EXPECT_EQ(255, u_getIntPropertyMaxValue(UCHAR_LEAD_CANONICAL_COMBINING_CLASS));
}

TEST(CodePointProperties, BinaryProperties) {
    struct Row {
        UChar32 c;
        bool fce, segmentStarter, nfdInert, nfkdInert, nfcInert, nfkcInert, fcdSkippable;
    } rows[] = {
        {0x0020, false, true, true, true, true, true, true},
        {0x0041, false, true, true, true, false, false, true},     // combines forward
        {0x00C0, false, true, false, false, false, false, false},  // a mark may reorder into it
        {0x0300, false, false, false, false, false, false, false},
        {0x0958, true, true, false, false, false, false, false},  // FCD value 0x0007
        {0x0B3E, false, false, true, true, false, false, true},   // combines back
        {0x1161, false, false, true, true, false, false, true},
        {0xAC00, false, true, false, false, false, false, true},  // LV takes a T
        {0xAC01, false, true, false, false, true, true, true},
        {0x2260, false, true, false, false, false, false, true},    // FCD value 0x0001
        {0x0334, false, false, false, false, false, false, false},  // 0x0101
        {0x00A0, false, true, true, false, true, false, true},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(r.fce, (bool)unorm_internalIsFullCompositionExclusion(r.c)) << std::hex << r.c;
        EXPECT_EQ(r.segmentStarter, (bool)unorm_isCanonSafeStart(r.c)) << std::hex << r.c;
        EXPECT_EQ(r.nfdInert, (bool)unorm_isNFSkippable(r.c, UNORM_NFD)) << std::hex << r.c;
        EXPECT_EQ(r.nfkdInert, (bool)unorm_isNFSkippable(r.c, UNORM_NFKD)) << std::hex << r.c;
        EXPECT_EQ(r.nfcInert, (bool)unorm_isNFSkippable(r.c, UNORM_NFC)) << std::hex << r.c;
        EXPECT_EQ(r.nfkcInert, (bool)unorm_isNFSkippable(r.c, UNORM_NFKC)) << std::hex << r.c;
        EXPECT_EQ(r.fcdSkippable, (bool)unorm_isNFSkippable(r.c, UNORM_FCD)) << std::hex << r.c;
        EXPECT_EQ(r.fce, (bool)u_hasBinaryProperty(r.c, UCHAR_FULL_COMPOSITION_EXCLUSION));
        EXPECT_EQ(r.segmentStarter, (bool)u_hasBinaryProperty(r.c, UCHAR_SEGMENT_STARTER));
        EXPECT_EQ(r.nfcInert, (bool)u_hasBinaryProperty(r.c, UCHAR_NFC_INERT)) << std::hex << r.c;
        EXPECT_EQ(r.nfkdInert, (bool)u_hasBinaryProperty(r.c, UCHAR_NFKD_INERT)) << std::hex << r.c;
    }
    EXPECT_TRUE(unorm_isCanonSafeStart(0x110000));
    EXPECT_TRUE(unorm_isNFSkippable(0x0300, UNORM_NONE));
    EXPECT_FALSE(unorm_isNFSkippable(0x0041, (UNormalizationMode)9));
}

TEST(CodePointProperties, Decompositions) {
    struct Row {
        UChar32 c;
        UBool compat;
        int32_t capacity;
        int32_t length;
        U16 expected;
    } rows[] = {
        {0x0041, false, 4, -1, u"A"},
        {0x00C0, false, 4, 2, u"A\u0300"},
        {0x00C0, false, 1, 2, u""},  // does not fit: nothing written
        {0x1D15E, false, 4, 4, u"\U0001D157\U0001D165"},
        {0xAC01, false, 4, 3, u"\u1100\u1161\u11A8"},
        {0x20000, false, 4, -2, u"\U00020000"},
        {0x1D400, false, 4, -2, u"\U0001D400"},
        {0x1D400, true, 4, 1, u"A"},
        {0xFB01, true, 4, 2, u"fi"},
        {0x00A0, false, 4, -1, u"\u00A0"},
        {0x00A0, true, 4, 1, u" "},
        {0x110000, false, 4, 0, u""},
        {0x0041, false, -1, 0, u""},
    };
    for (const Row &r : rows) {
        UChar dest[4] = {0, 0, 0, 0};
        EXPECT_EQ(r.length, unorm_getDecomposition(r.c, r.compat, dest, r.capacity))
            << std::hex << r.c;
        EXPECT_EQ(r.expected, U16(dest, r.expected.size())) << std::hex << r.c;
    }
    UChar buffer[4];
    int32_t length;
    EXPECT_EQ(nullptr, unorm_getCanonicalDecomposition(0x41, buffer, &length));
    EXPECT_EQ(nullptr, unorm_getCanonicalDecomposition(0xFB01, buffer, &length));
    const UChar *d = unorm_getCanonicalDecomposition(0x1E08, buffer, &length);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(U16(u"C\u0327\u0301"), U16(d, length));
    d = unorm_getCanonicalDecomposition(0xAC00, buffer, &length);
    EXPECT_EQ(U16(u"\u1100\u1161"), U16(d, length));
}

TEST(CodePointProperties, FcNfkcClosureAndVersion) {
    UChar dest[4];
    UErrorCode ec = U_ZERO_ERROR;
    EXPECT_EQ(2, u_getFC_NFKC_Closure(0x037A, dest, 4, &ec));
    EXPECT_EQ(U16(u" \u03B9"), U16(dest, 2));
    EXPECT_EQ(0, dest[2]);
    EXPECT_EQ(0, u_getFC_NFKC_Closure(0x0041, dest, 4, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ(2, u_getFC_NFKC_Closure(0x037A, nullptr, 0, &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    ec = U_ZERO_ERROR;
    EXPECT_EQ(0, u_getFC_NFKC_Closure(0x037A, nullptr, 4, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);

    uint8_t version[4] = {9, 9, 9, 9};
    ec = U_ZERO_ERROR;
    unorm_getUnicodeVersion(version, &ec);
    EXPECT_EQ((std::vector<uint8_t>{5, 1, 0, 0}), std::vector<uint8_t>(version, version + 4));
    EXPECT_TRUE(unorm_haveData(&ec));
    ec = U_MEMORY_ALLOCATION_ERROR;
    EXPECT_FALSE(unorm_haveData(&ec));
}

std::vector<std::pair<UChar32, UChar32>> ranges(const USerializedSet &set) {
    std::vector<std::pair<UChar32, UChar32>> out;
    for (int32_t i = 0; i < uset_getSerializedRangeCount(&set); ++i) {
        UChar32 start, end;
        uset_getSerializedRange(&set, i, &start, &end);
        out.push_back({start, end});
    }
    return out;
}

TEST(CodePointProperties, CanonicalStartSets) {
    using Ranges = std::vector<std::pair<UChar32, UChar32>>;
    struct Row {
        UChar32 c;
        bool found;
        Ranges expected;
    } rows[] = {
        {0x003B, true, {{0x037E, 0x037E}}},
        {0x003C, true, {{0x226E, 0x226E}}},
        {0x1100, true, {{0xAC00, 0xAC00 + 587}}},  // the syllables of the first L
        {0x0030, false, {}},
        {0x1D157, true, {{0x1D15E, 0x1D15E}}},
        {0x4E3D, true, {{0x2F800, 0x2F800}}},
        {0x20122, true, {{0x2F803, 0x2F803}}},
        {0x110000, false, {}},
    };
    for (const Row &r : rows) {
        USerializedSet set;
        EXPECT_EQ(r.found, (bool)unorm_getCanonStartSet(r.c, &set)) << std::hex << r.c;
        if (r.found) {
            EXPECT_EQ(r.expected, ranges(set)) << std::hex << r.c;
        }
    }
    // 'A' starts many decompositions, among them U+00C0 and U+01FA (A ring acute).
    USerializedSet set;
    ASSERT_TRUE(unorm_getCanonStartSet(0x41, &set));
    EXPECT_TRUE(uset_serializedContains(&set, 0xC0));
    EXPECT_TRUE(uset_serializedContains(&set, 0x1FA));
    EXPECT_FALSE(uset_serializedContains(&set, 0x41));
    EXPECT_FALSE(unorm_getCanonStartSet(0x41, nullptr));
}

std::set<UChar32> gStarts;
void U_CALLCONV addStart(USet *, UChar32 c) {
    gStarts.insert(c);
}

TEST(CodePointProperties, PropertyStarts) {
    USetSink sink = {nullptr, addStart, nullptr, nullptr, nullptr, nullptr};
    UErrorCode ec = U_ZERO_ERROR;
    gStarts.clear();
    unorm_addPropertyStarts(&sink, &ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    for (UChar32 c : {0x0000, 0x00A0, 0x00C0, 0x0300, 0xAC00, 0xAC01, 0xAC1C, 0xAC1D, 0xD7A4,
                      0x1D15E, 0x2F800}) {
        EXPECT_EQ(1u, gStarts.count(c)) << std::hex << c;
    }
    // Between two starts every property is constant: spot-check the classes.
    for (auto it = gStarts.begin(); it != gStarts.end(); ++it) {
        auto next = std::next(it);
        UChar32 last = next == gStarts.end() ? 0x10FFFF : *next - 1;
        if (last > *it && last - *it < 4096) {
            EXPECT_EQ(u_getCombiningClass(*it), u_getCombiningClass(last)) << std::hex << *it;
            EXPECT_EQ(unorm_isNFSkippable(*it, UNORM_NFC), unorm_isNFSkippable(last, UNORM_NFC))
                << std::hex << *it;
        }
    }
}

}  // namespace
