// The Unicode 5.1.0 boundary tests (GraphemeBreakTest, WordBreakTest,
// SentenceBreakTest, LineBreakTest), every line forward, backward and by
// preceding() from the end, with our rules compiled from their source now
// and with the built data items; the two must also be the same bytes.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>

#include "tests/breakiter/break_test_support.h"

namespace {

using namespace zyltest;

struct TestLine {
    int lineNumber;
    std::u16string text;
    std::vector<int32_t> boundaries;  // UTF-16 offsets, 0 and the length included
};

// Parses "÷ 0020 × 0308 ÷ # comment" lines: hex code points between break
// (U+00F7) and no-break (U+00D7) marks. Empty when the file is absent.
std::vector<TestLine> readTestFile(const char *name) {
    std::string path = std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd/auxiliary/" + name;
    std::vector<TestLine> lines;
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        TestLine t{number, {}, {}};
        std::istringstream words(line);
        std::string w;
        while (words >> w) {
            if (w == "\xC3\xB7") {  // ÷
                t.boundaries.push_back((int32_t)t.text.size());
            } else if (w == "\xC3\x97") {  // ×
            } else {
                UChar32 c = (UChar32)std::stoul(w, nullptr, 16);
                if (c <= 0xffff) {
                    t.text.push_back((char16_t)c);
                } else {
                    t.text.push_back((char16_t)(0xd7c0 + (c >> 10)));
                    t.text.push_back((char16_t)(0xdc00 | (c & 0x3ff)));
                }
            }
        }
        if (!t.boundaries.empty()) {
            lines.push_back(t);
        }
    }
    return lines;
}

struct ConformanceCase {
    Kind kind;
    const char *testFile;
};

class BreakConformance : public ::testing::TestWithParam<ConformanceCase> {};

void checkEveryLine(RuleBasedBreakIterator &bi, const std::vector<TestLine> &lines,
                    const char *what) {
    int failures = 0;
    for (const TestLine &t : lines) {
        UnicodeString text(reinterpret_cast<const UChar *>(t.text.data()), (int32_t)t.text.size());
        bi.setText(text);
        std::vector<int32_t> fwd = forwardBoundaries(bi);
        std::vector<int32_t> bwd = backwardBoundaries(bi);
        std::vector<int32_t> pre = precedingBoundaries(bi, text.length());
        if (fwd != t.boundaries || bwd != t.boundaries || pre != t.boundaries) {
            if (++failures <= 10) {
                std::string got, gotBack, want;
                for (int32_t b : fwd) got += " " + std::to_string(b);
                for (int32_t b : bwd) gotBack += " " + std::to_string(b);
                for (int32_t b : t.boundaries) want += " " + std::to_string(b);
                ADD_FAILURE() << what << " line " << t.lineNumber << ": expected" << want
                              << ", forward" << got << ", backward" << gotBack;
            }
        }
    }
    EXPECT_EQ(failures, 0) << what << ": " << failures << " of " << lines.size() << " lines";
}

TEST_P(BreakConformance, EveryLineWithRulesCompiledNow) {
    std::vector<TestLine> lines = readTestFile(GetParam().testFile);
    if (lines.empty()) {
        GTEST_SKIP() << "no " << GetParam().testFile << " under " << ZYL_UNICODE_DIR;
    }
    std::unique_ptr<RuleBasedBreakIterator> bi = compiled(GetParam().kind);
    ASSERT_NE(bi, nullptr);
    checkEveryLine(*bi, lines, GetParam().kind.source);
}

TEST_P(BreakConformance, EveryLineWithBuiltData) {
    std::vector<TestLine> lines = readTestFile(GetParam().testFile);
    if (lines.empty()) {
        GTEST_SKIP() << "no " << GetParam().testFile << " under " << ZYL_UNICODE_DIR;
    }
    std::unique_ptr<RuleBasedBreakIterator> bi = built(GetParam().kind);
    ASSERT_NE(bi, nullptr);
    checkEveryLine(*bi, lines, GetParam().kind.item);
}

INSTANTIATE_TEST_SUITE_P(Unicode510, BreakConformance,
                         ::testing::Values(ConformanceCase{kChar, "GraphemeBreakTest.txt"},
                                           ConformanceCase{kWord, "WordBreakTest.txt"},
                                           ConformanceCase{kSentence, "SentenceBreakTest.txt"},
                                           ConformanceCase{kLine, "LineBreakTest.txt"}),
                         [](const ::testing::TestParamInfo<ConformanceCase> &info) {
                             return std::string(info.param.kind.item);
                         });

// The build compiles our rule sources with the same compiler: the items in
// the package are the bytes that compiling the sources now gives (so the
// conformance results above hold for both, and the build is reproducible).
TEST(BreakData, BuiltItemsAreTheCompiledSources) {
    for (const Kind &kind : {kChar, kWord, kLine, kSentence, kTitle}) {
        std::unique_ptr<RuleBasedBreakIterator> now = compiled(kind);
        std::unique_ptr<RuleBasedBreakIterator> item = built(kind);
        ASSERT_TRUE(now != nullptr && item != nullptr);
        uint32_t nowLength = 0, itemLength = 0;
        const uint8_t *nowBytes = now->getBinaryRules(nowLength);
        const uint8_t *itemBytes = item->getBinaryRules(itemLength);
        ASSERT_EQ(nowLength, itemLength) << kind.item;
        EXPECT_EQ(memcmp(nowBytes, itemBytes, nowLength), 0) << kind.item;
        EXPECT_TRUE(*now == *item) << kind.item;
        EXPECT_EQ(now->getRules(), item->getRules()) << kind.item;
    }
}

}  // namespace
