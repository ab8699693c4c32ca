// The committed generated tables: their shapes, and that tools/gen_props
// regenerates them byte for byte from the UCD.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

const char *const kGeneratedFiles[] = {"props/generated/uchar_props_data.cpp",
                                       "props/generated/bidi_props_data.cpp",
                                       "include/zyl/script.h", "include/zyl/block.h"};

// The length of the array declared as NAME[LENGTH] in text.
int arrayLength(const std::string &text, const std::string &name) {
    std::smatch m;
    if (std::regex_search(text, m, std::regex(name + "\\[(\\d+)\\]"))) {
        return atoi(m[1].str().c_str());
    }
    return -1;
}

TEST(GeneratedTables, Shapes) {
    std::string core = readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/" + kGeneratedFiles[0]);
    std::string bidi = readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/" + kGeneratedFiles[1]);
    ASSERT_FALSE(core.empty());
    ASSERT_FALSE(bidi.empty());
    // Each generated file names its generator and says it is not to be edited.
    for (const char *f : kGeneratedFiles) {
        std::string text = readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/" + f);
        std::string first = text.substr(0, text.find('\n'));
        EXPECT_NE(std::string::npos, first.find("tools/gen_props")) << f;
        EXPECT_NE(std::string::npos, first.find("do not edit")) << f;
    }
    // Index lengths follow from the data (2080 + 32 per distinct folded
    // supplementary index block); data lengths from the compaction.
    EXPECT_NE(std::string::npos, core.find("gPropsTrie = {gPropsTrieArray, nullptr, "
                                           "utrie_defaultGetFoldingOffset, 2720, 11636, 0, TRUE}"));
    EXPECT_NE(std::string::npos, core.find("gPropsVectorsTrie = {gPropsVectorsTrieArray, nullptr, "
                                           "utrie_defaultGetFoldingOffset, 2720, 15588, 0, TRUE}"));
    EXPECT_EQ(3891, arrayLength(core, "gPropsVectors"));  // 1297 vectors of 3 words
    EXPECT_NE(std::string::npos, core.find("gPropsMaxValues[3] = {0xaab81, 0, 0x2373171}"));
    EXPECT_NE(std::string::npos, bidi.find("gBidiTrie = {gBidiTrieArray, nullptr, "
                                           "utrie_defaultGetFoldingOffset, 2368, 5972, 0, TRUE}"));
    EXPECT_EQ(26, arrayLength(bidi, "gBidiMirrors"));
    EXPECT_EQ(352, arrayLength(bidi, "gBidiJoiningGroups"));  // U+0622..U+0781
}

TEST(GeneratedTables, RegenerateByteForByte) {
    std::string ucd = std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd";
    std::string generator = std::string(ZYL_TEST_BINARY_DIR) + "/tools/gen_props/zylgenprops";
    if (!exists(ucd + "/UnicodeData.txt")) {
        GTEST_SKIP() << "no UCD 5.1.0 at " << ucd;
    }
    if (!exists(generator)) {
        GTEST_SKIP() << "generator not built: " << generator;
    }
    char dir[] = "/tmp/zyl_gen_props_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string command = generator + " " + ucd + " " + dir + " > /dev/null";
    ASSERT_EQ(0, system(command.c_str()));
    std::vector<const char *> files(std::begin(kGeneratedFiles), std::end(kGeneratedFiles));
    files.push_back("props/generated/uprops.zyl");  // the data item (binary)
    for (const char *f : files) {
        std::string fresh = readFile(std::string(dir) + "/" + f);
        std::string committed = readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/" + f);
        EXPECT_FALSE(fresh.empty()) << f;
        EXPECT_TRUE(fresh == committed) << f << " differs from a fresh generation: run "
                                        << "tools/gen_props/regenerate.sh";
    }
    std::string cleanup = std::string("rm -rf ") + dir;
    EXPECT_EQ(0, system(cleanup.c_str()));
}

}  // namespace
