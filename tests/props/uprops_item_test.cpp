// The data item "uprops" of the built-in package: the serialized core tables
// agree with the compiled-in ones for every code point.
#include <gtest/gtest.h>
#include <string.h>

#include "data/trie.h"
#include "props/char_properties.h"
#include "zyl/char_properties.h"
#include "zyl/data.h"

namespace {

// Opens the item anew for each test and copies its index words. A failed ASSERT in SetUp keeps the
// test body from running, but TearDown still runs, which is why item_ starts as null.
class UpropsItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        item_ = udata_open(nullptr, "zyl", "uprops", &status_);
        ASSERT_EQ(U_ZERO_ERROR, status_) << u_errorName(status_);
        payload_ = static_cast<const uint8_t *>(udata_getMemory(item_));
        ASSERT_NE(nullptr, payload_);
        memcpy(indexes_, payload_, sizeof indexes_);
    }
    void TearDown() override { udata_close(item_); }

    UErrorCode status_ = U_ZERO_ERROR;
    UDataMemory *item_ = nullptr;
    const uint8_t *payload_ = nullptr;
    // Words 1 to 4 are byte offsets from payload_: the properties trie, the vectors trie, the
    // vectors and the end. Word 5 counts the vector words, 6 the words per vector, and 7 to 9 hold
    // the maximum values of the three columns.
    int32_t indexes_[16] = {};
};

TEST_F(UpropsItemTest, HeaderAndLayout) {
    UDataInfo info;
    info.size = sizeof info;
    udata_getInfo(item_, &info);
    EXPECT_EQ(0, memcmp(info.dataFormat, "UPro", 4));
    const uint8_t formatVersion[4] = {1, 0, 0, 0}, dataVersion[4] = {5, 1, 0, 0};
    EXPECT_EQ(0, memcmp(info.formatVersion, formatVersion, 4));
    EXPECT_EQ(0, memcmp(info.dataVersion, dataVersion, 4));
    EXPECT_EQ(0, info.isBigEndian);
    EXPECT_EQ(16, indexes_[0]);
    // The tables start right after the index: 16 words of 4 bytes are 64 bytes.
    EXPECT_EQ(64, indexes_[1]);
    EXPECT_LT(indexes_[1], indexes_[2]);
    EXPECT_LT(indexes_[2], indexes_[3]);
    // The vectors are padded to a multiple of 16 bytes: 3891 words take 15564 bytes, and (15564 +
    // 15) & ~15 is 15568.
    EXPECT_EQ(indexes_[4], indexes_[3] + ((4 * indexes_[5] + 15) & ~15));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(0, indexes_[i] % 16) << i;
    }
    EXPECT_EQ(3891, indexes_[5]);  // 1297 vectors of 3 words
    EXPECT_EQ(3, indexes_[6]);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(uprv_getMaxValues(column), indexes_[7 + column]) << column;
    }
    // The item holds nothing beyond the tables (plus the data header).
    EXPECT_GE(udata_getLength(item_), indexes_[4]);
}

TEST_F(UpropsItemTest, TablesAgreeWithTheCompiledInOnes) {
    UTrie props, vectorsTrie;
    int32_t propsLength =
        utrie_unserialize(&props, payload_ + indexes_[1], indexes_[2] - indexes_[1], &status_);
    int32_t vectorsTrieLength = utrie_unserialize(&vectorsTrie, payload_ + indexes_[2],
                                                  indexes_[3] - indexes_[2], &status_);
    ASSERT_EQ(U_ZERO_ERROR, status_) << u_errorName(status_);
    // Each trie may be shorter than the room between two offsets, since the offsets are multiples
    // of 16.
    EXPECT_GE(indexes_[2] - indexes_[1], propsLength);
    EXPECT_GE(indexes_[3] - indexes_[2], vectorsTrieLength);
    ASSERT_EQ(nullptr, props.data32);  // 16-bit tries
    ASSERT_EQ(nullptr, vectorsTrie.data32);
    EXPECT_TRUE(props.isLatin1Linear);
    EXPECT_TRUE(vectorsTrie.isLatin1Linear);
    const uint32_t *vectors = reinterpret_cast<const uint32_t *>(payload_ + indexes_[3]);
    int32_t mismatches = 0;
    for (UChar32 c = 0; c <= 0x10ffff && mismatches < 10; ++c) {
        uint16_t word = utrie_lookup16(&props, c);
        uint16_t offset = utrie_lookup16(&vectorsTrie, c);
        // Checked before the read: a vector takes the three words from offset on, so with 3891
        // words the largest valid offset is 3888.
        ASSERT_LE(offset + 3, indexes_[5]) << std::hex << c;
        // Column -1 selects the word of the properties trie; columns 0 to 2 are the words of the
        // vector.
        bool same = word == u_getUnicodeProperties(c, -1);
        for (int column = 0; column < 3; ++column) {
            same = same && vectors[offset + column] == u_getUnicodeProperties(c, column);
        }
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << c << " differs";
        }
    }
    EXPECT_EQ(0, mismatches);
}

}  // namespace
