// Malformed bundles: each row damages one field of a small compiled bundle
// and says what opening it, then reading the damaged resource, must report.
// Nothing may be read outside the item (the sanitizer builds check that).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bundle_source.h"
#include "zyl/resource_bundle.h"

namespace {

// The bundle every row starts from. Its root table's keys sort as
// arr, bin, s, t, vec.
const char kSource[] = R"(s = "text"
t = {x = "y"}
arr = ["q", "r"]
bin = bytes "0102"
vec = ints [5]
)";

// Word indexes in a bundle count from the end of this header, so each access to the bytes adds it
// first.
const size_t kHeader = 32;  // the data header zylmakeres writes

// A compiled bundle as raw bytes, with helpers that find a field by walking from word 0, the
// root's resource word. They trust the offsets they read, so a row has to look up its target while
// the path to it is still intact.
struct Item {
    std::vector<uint8_t> bytes;
    // memcpy reads the word in the machine's byte order and needs no alignment. word(2), for
    // example, is bytes 40 to 43 of the file.
    uint32_t word(size_t i) const {
        uint32_t w;
        memcpy(&w, bytes.data() + kHeader + 4 * i, 4);
        return w;
    }
    void setWord(size_t i, uint32_t w) { memcpy(bytes.data() + kHeader + 4 * i, &w, 4); }
    // The root table's item i (its resource word's index in words).
    size_t itemWord(size_t i) const {
        // A resource word holds the type in its top 4 bits and a word offset in the lower 28, so
        // the mask leaves the offset.
        size_t root = word(0) & 0x0fffffff;
        // The count and the keys are 16 bits each: 6 * 2 = 12 bytes, or 3 words. A sixth key in
        // kSource would change this 3. Item kT is then at root + 6.
        return root + 3 + i;  // count and 5 keys fill 3 words
    }
    // The word where the item's own data starts, such as a string's length or an array's count.
    size_t bodyOf(size_t i) const { return word(itemWord(i)) & 0x0fffffff; }
    // The + 1 steps over the table's count, so keyOffset(0) - 1 is the count itself. The pointer
    // leads into bytes and is lost when that vector is resized.
    uint16_t *keyOffset(size_t i) {
        size_t root = word(0) & 0x0fffffff;
        return reinterpret_cast<uint16_t *>((bytes.data() + kHeader + 4 * root)) + 1 + i;
    }
};

// The values are positions in the sorted root table, and also indexes into the keys of readItem;
// all three must keep the same order.
enum { kArr, kBin, kS, kT, kVec };

// One way to damage the bundle. When openStatus is an error, no item is read and readStatus has no
// effect.
struct Case {
    const char *name;
    std::function<void(Item &)> damage;
    UErrorCode openStatus;
    int item;  // the root item read after opening, -1 none
    UErrorCode readStatus;
};

class MalformedBundles : public ::testing::Test {
protected:
    // Runs once for the suite, so the directory is shared and has to live in static members.
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/zyl-res-bad-XXXXXX";
        const char *dir = mkdtemp(pattern);
        ASSERT_NE(nullptr, dir);
        gDir = dir;
        // The library is given this directory's path as the package name and finds the bundles in
        // it as NAME.res files.
        gPackage = gDir + "/bad";
        ASSERT_EQ(0, mkdir(gPackage.c_str(), 0700));
    }
    static void TearDownTestSuite() {
        std::string command = "rm -rf '" + gDir + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }
    static std::string gDir, gPackage;
};
std::string MalformedBundles::gDir, MalformedBundles::gPackage;

// The resource of root item i by key, read as its type wants.
UErrorCode readItem(UResourceBundle *b, int i) {
    // In the order of the enum, since the caller passes its values as the index.
    static const char *const keys[] = {"arr", "bin", "s", "t", "vec"};
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *r = ures_getByKey(b, keys[i], nullptr, &status);
    int32_t length;
    if (U_SUCCESS(status)) {
        switch (ures_getType(r)) {
        case URES_STRING: ures_getString(r, &length, &status); break;
        case URES_BINARY: ures_getBinary(r, &length, &status); break;
        case URES_INT_VECTOR: ures_getIntVector(r, &length, &status); break;
        case URES_ARRAY:
        case URES_TABLE:
            // Arrays and tables are read through to their items, because damage to an item shows
            // only when that item is fetched. The loop stops at the first error, which becomes the
            // result.
            for (int32_t k = 0; k < ures_getSize(r) && U_SUCCESS(status); ++k) {
                ures_getStringByIndex(r, k, &length, &status);
            }
            break;
        default: status = U_RESOURCE_TYPE_MISMATCH;
        }
    }
    ures_close(r);
    return status;
}

TEST_F(MalformedBundles, AreRejectedWithErrorsNeverReadOutOfBounds) {
    // Compiled once and never changed; each row damages a copy, so no damage carries over to the
    // next.
    Item good{zylgen::writeBundle(zylgen::parseBundle(kSource))};
    const size_t words = (good.bytes.size() - kHeader) / 4;
    // Damage to the header, the index or the root table must already fail the open. Damage deeper
    // in the bundle lets it open and must show when the item is read. The intact row proves that
    // the undamaged bundle passes the same steps, so the other rows fail by their damage alone.
    const Case cases[] = {
        {"intact", [](Item &) {}, U_ZERO_ERROR, kT, U_ZERO_ERROR},
        {"truncated", [](Item &m) { m.bytes.resize(kHeader + 20); }, U_INVALID_FORMAT_ERROR, -1,
         U_ZERO_ERROR},
        {"rootNotTable", [](Item &m) { m.setWord(0, m.word(0) & 0x0fffffff); },
         U_INVALID_FORMAT_ERROR, -1, U_ZERO_ERROR},
        {"rootCountTooLarge", [](Item &m) { *(m.keyOffset(0) - 1) = 0xffff; },
         U_INVALID_FORMAT_ERROR, -1, U_ZERO_ERROR},
        {"indexTooLong", [](Item &m) { m.setWord(1, 1000000); }, U_INVALID_FORMAT_ERROR, -1,
         U_ZERO_ERROR},
        {"topBeyondItem", [=](Item &m) { m.setWord(4, (uint32_t)words + 1); },
         U_INVALID_FORMAT_ERROR, -1, U_ZERO_ERROR},
        {"keysBeyondTop", [=](Item &m) { m.setWord(2, (uint32_t)words + 5); },
         U_INVALID_FORMAT_ERROR, -1, U_ZERO_ERROR},
        {"wrongFormat", [](Item &m) { m.bytes[15] = 'X'; }, U_INVALID_FORMAT_ERROR, -1,
         U_ZERO_ERROR},
        {"formatVersion2", [](Item &m) { m.bytes[16] = 2; }, U_INVALID_FORMAT_ERROR, -1,
         U_ZERO_ERROR},
        {"stringOffsetOutOfRange",
         [](Item &m) {
             // Keeps the string type in the top 4 bits and changes only the offset, to 0xfffff =
             // 1048575 words, far past the end of this small bundle.
             m.setWord(m.itemWord(kS), (m.word(m.itemWord(kS)) & 0xf0000000) | 0xfffff);
         },
         U_ZERO_ERROR, kS, U_INVALID_FORMAT_ERROR},
        {"stringLengthPastEnd", [](Item &m) { m.setWord(m.bodyOf(kS), 0x7fffffff); }, U_ZERO_ERROR,
         kS, U_INVALID_FORMAT_ERROR},
        {"stringWithoutNul", [](Item &m) { m.setWord(m.bodyOf(kS) + 3, 0x00410041); }, U_ZERO_ERROR,
         kS, U_INVALID_FORMAT_ERROR},
        {"unknownType", [](Item &m) { m.setWord(m.itemWord(kT), 0x50000000 | m.bodyOf(kT)); },
         U_ZERO_ERROR, kT, U_INVALID_FORMAT_ERROR},
        {"tableCountPastEnd",
         [](Item &m) { m.setWord(m.bodyOf(kT), (m.word(m.bodyOf(kT)) & 0xffff0000) | 0xffff); },
         U_ZERO_ERROR, kT, U_INVALID_FORMAT_ERROR},
        {"arrayCountPastEnd", [](Item &m) { m.setWord(m.bodyOf(kArr), 1u << 30); }, U_ZERO_ERROR,
         kArr, U_INVALID_FORMAT_ERROR},
        {"arrayItemOutOfRange", [](Item &m) { m.setWord(m.bodyOf(kArr) + 1, 0x0fffffff); },
         U_ZERO_ERROR, kArr, U_INVALID_FORMAT_ERROR},
        {"binaryLengthPastEnd", [](Item &m) { m.setWord(m.bodyOf(kBin), 1u << 30); }, U_ZERO_ERROR,
         kBin, U_INVALID_FORMAT_ERROR},
        {"vectorCountNegative", [](Item &m) { m.setWord(m.bodyOf(kVec), 0x80000000); },
         U_ZERO_ERROR, kVec, U_INVALID_FORMAT_ERROR},
        // A key outside the key area cannot be compared: its item is not found.
        {"keyBeyondKeyArea", [](Item &m) { *m.keyOffset(kT) = 0xfff0; }, U_ZERO_ERROR, kT,
         U_MISSING_RESOURCE_ERROR},
        {"keyInsideTheIndex", [](Item &m) { *m.keyOffset(kT) = 4; }, U_ZERO_ERROR, kT,
         U_MISSING_RESOURCE_ERROR},
    };
    for (const Case &c : cases) {
        Item damaged = good;
        c.damage(damaged);
        // The file is named after its row, so the open below cannot be answered with a bundle that
        // the library still holds from another row.
        std::string file = gPackage + "/" + c.name + ".res";
        FILE *f = fopen(file.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fwrite(damaged.bytes.data(), 1, damaged.bytes.size(), f);
        fclose(f);
        UErrorCode status = U_ZERO_ERROR;
        UResourceBundle *b = ures_openDirect(gPackage.c_str(), c.name, &status);
        EXPECT_EQ(c.openStatus, status) << c.name << ": " << u_errorName(status);
        // Rows that must fail to open have item -1 and stop here.
        if (U_SUCCESS(status) && c.item >= 0) {
            UErrorCode read = readItem(b, c.item);
            EXPECT_EQ(c.readStatus, read) << c.name << ": " << u_errorName(read);
            // Every other item still reads.
            for (int i = kArr; i <= kVec; ++i) {
                // The damaged item was read just above. The rows with a damaged key skip this
                // check altogether, since the search for another key may come across the broken
                // one.
                if (i != c.item && c.readStatus != U_MISSING_RESOURCE_ERROR) {
                    EXPECT_EQ(U_ZERO_ERROR, readItem(b, i)) << c.name << " item " << i;
                }
            }
            // Iterating the root meets the damage as an error, not a crash.
            UResourceBundle item;
            // An object on the stack has to be initialised before its first use as a fill-in. It
            // is then reused for each item and closed once after the loop.
            ures_initStackObject(&item);
            for (int32_t i = 0; i < ures_getSize(b); ++i) {
                // A fresh status per item lets the loop go on past the damaged one. The result is
                // not checked, as the loop only has to come to its end.
                UErrorCode s = U_ZERO_ERROR;
                ures_getByIndex(b, i, &item, &s);
            }
            ures_close(&item);
        }
        ures_close(b);
        // With fallback, a malformed bundle counts as missing.
        status = U_ZERO_ERROR;
        b = ures_open(gPackage.c_str(), c.name, &status);
        // Opening with fallback may end in no bundle, in the default data or in a missing-resource
        // error, depending on what else can be found. The format error itself must not come with a
        // bundle.
        if (c.openStatus != U_ZERO_ERROR) {
            EXPECT_TRUE(b == nullptr || status == U_USING_DEFAULT_WARNING ||
                        status == U_MISSING_RESOURCE_ERROR)
                << c.name << ": " << u_errorName(status);
        }
        ures_close(b);
    }
}

}  // namespace
