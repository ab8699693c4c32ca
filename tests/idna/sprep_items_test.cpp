// "spp" items: test profiles compiled by zylsprep (the edges of the format,
// read back through usprep_prepare and byte by byte), the builder's errors
// for a table of malformed sources, and malformed items, written here byte
// by byte, that usprep_open must reject.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/data_fixtures.h"
#include "data/trie.h"
#include "support/tool_runner.h"
#include "zyl/stringprep.h"

namespace {

using zyltest::Bytes;

// Returns the prepared text, or an empty one on failure. The status is the caller's and goes into
// the call as it is, so a caller that expected an error before must reset it first.
std::u16string prepared(UStringPrepProfile *profile, const std::u16string &src, UErrorCode *status,
                        int32_t options = 0) {
    UChar dest[64];
    int32_t length = usprep_prepare(profile, src.data(), (int32_t)src.size(), dest, 64, options,
                                    nullptr, status);
    return U_SUCCESS(*status) ? std::u16string(dest, (size_t)length) : u"";
}

// The caller owns the profile and closes it; on failure there is nothing to close.
UStringPrepProfile *openTestProfile(const char *name, UErrorCode *status) {
    return usprep_open(ZYL_TEST_SPP_PACKAGE, name, status);
}

// ---- the edges of the format, compiled from tests/idna/data/zyltest-edges.txt ----

struct EdgeCase {
    const char16_t *input;
    UErrorCode expected;
    // Null in the rows that expect an error, so it may be read only after checking expected.
    const char16_t *output;
    const char *why;
};

// A delta is the source minus the result and is stored in the upper 14 bits of a 16-bit value, so
// -8192 to 8191 fit. Hence U+2000 to U+0001 (8191) is a delta, and U+2001 to U+0001 (8192) goes by
// index. Two deltas in range are unusable: -1 would give 0xFFFC, among the values kept for types,
// and -65 gives 0xFEFC, the value that means deleted.
const EdgeCase kEdgeCases[] = {
    {u"\u0104", U_ZERO_ERROR, u"\u0105", "delta -1 is a type value: stored by index"},
    {u"\u0100", U_ZERO_ERROR, u"\u0141", "delta -65 is the delete marker: stored by index"},
    {u"\u2000\u2001", U_ZERO_ERROR, u"\u0001\u0001", "deltas 8191 and 8192"},
    {u"\u4000\u4001", U_ZERO_ERROR, u"\u6000\u6002", "deltas -8192 and -8193"},
    {u"\U00010400", U_ZERO_ERROR, u"\U00010428", "a supplementary delta"},
    {u"\U0001D400", U_ZERO_ERROR, u"a", "supplementary to BMP"},
    {u"ABCD", U_ZERO_ERROR, u"xyxyxyD", "a range onto one two-unit replacement"},
    {u"\u00DF", U_ZERO_ERROR, u"sss", "three units"},
    {u"\u2121", U_ZERO_ERROR, u"TELL", "four units after their length unit"},
    {u"\U0001F000", U_ZERO_ERROR, u"\U00010000\U00010001\U00010002", "six units"},
    {u"a\u00AD\u2060b", U_ZERO_ERROR, u"ab", "deleted, and deleted and prohibited"},
    {u"\uE000", U_ZERO_ERROR, u"a", "mapped and prohibited: only the result is checked"},
    {u"\uE001", U_STRINGPREP_PROHIBITED_ERROR, nullptr, "mapped onto a prohibited code point"},
    {u"\xDBFF", U_STRINGPREP_PROHIBITED_ERROR, nullptr, "a lead surrogate as a code point"},
    {u"\U000E0001", U_STRINGPREP_PROHIBITED_ERROR, nullptr, "prohibited in plane 14"},
    {u"\u037F", U_STRINGPREP_UNASSIGNED_ERROR, nullptr, "the end of an unassigned range"},
    {u"\U0010FFFF", U_STRINGPREP_UNASSIGNED_ERROR, nullptr, "the last code point"},
    {u"\u0380", U_ZERO_ERROR, u"\u0380", "just past the range"},
};

TEST(SprepItems, EdgesOfTheFormatPrepareAsTheSourceSays) {
    UErrorCode status = U_ZERO_ERROR;
    UStringPrepProfile *profile = openTestProfile("zyltest-edges", &status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    for (const EdgeCase &c : kEdgeCases) {
        status = U_ZERO_ERROR;
        std::u16string out = prepared(profile, c.input, &status);
        EXPECT_EQ(c.expected, status) << c.why << ": " << u_errorName(status);
        // Building a string from the null output of a failing row would be undefined behavior.
        if (c.expected == U_ZERO_ERROR) {
            EXPECT_EQ(std::u16string(c.output), out) << c.why;
        }
    }
    usprep_close(profile);
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty result and no error, so
// callers check the size or compare with known content.
Bytes readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SprepItems, ReplacementsAreGroupedByLengthAndStoredOnce) {
    Bytes item = readFile(std::string(ZYL_TEST_SPP_DIR) + "/zyltest-edges.spp");
    // The 32 bytes are the header and the 64 are sixteen indexes of four bytes. The reads below
    // need both to be there.
    ASSERT_GE(item.size(), 32u + 64u);
    // "SPRP" 3.2.5.2, data version 3.2.0.0.
    EXPECT_EQ((Bytes{'S', 'P', 'R', 'P', 3, 2, 5, 2, 3, 2, 0, 0}),
              Bytes(item.begin() + 12, item.begin() + 24));
    // Reads index i of the sixteen that follow the header.
    auto index = [&](int i) { return (int32_t)zyltest::get32(item, 32 + 4 * i); };
    // One unit: U+0105 U+0141 U+0001 U+6002 U+E002 and "a" (shared by U+1D400
    // and U+E000); the other single code points take deltas. Two units: "xy".
    // Three: "sss". Then "TELL" and the three pairs after their lengths.
    EXPECT_EQ(0, index(3));
    // Indexes 3 to 6 are the places where the groups of one, two and three units and those with a
    // stored length begin. Six single units fill 0 to 5, "xy" takes 6 and 7, "sss" takes 8 to 10,
    // and the group with lengths starts at 11. A, B and C share one "xy".
    EXPECT_EQ(6, index(4));
    EXPECT_EQ(8, index(5));
    EXPECT_EQ(11, index(6));
    // The size in bytes: 11 units, then 1 + 4 for "TELL" and 1 + 6 for the three pairs, so 23
    // units or 46 bytes.
    EXPECT_EQ(2 * (11 + 5 + 7), index(1));
    EXPECT_EQ(0x03020000, index(2));
    EXPECT_EQ(0, index(7));  // no NFKC, no bidi check
    // Index 0 is the size of the trie and index 1 that of the mapping data; with header and
    // indexes they account for the whole file.
    EXPECT_EQ(item.size(), 32u + 64u + (size_t)index(0) + (size_t)index(1));
}

// The version matters only to a profile that normalizes, so the second profile opens where the
// first is refused.
TEST(SprepItems, NormalizationNewerThanTheLibrarysIsRefused) {
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, openTestProfile("zyltest-newer", &status));
    EXPECT_EQ(U_INVALID_FORMAT_ERROR, status);
    status = U_ZERO_ERROR;
    UStringPrepProfile *plain = openTestProfile("zyltest-newer-plain", &status);
    EXPECT_EQ(U_ZERO_ERROR, status) << "a profile that does not normalize needs no version";
    EXPECT_EQ(u"a", prepared(plain, u"A", &status));
    usprep_close(plain);
}

TEST(SprepItems, BidiRuleAlone) {
    UErrorCode status = U_ZERO_ERROR;
    UStringPrepProfile *profile = openTestProfile("zyltest-bidi", &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    struct {
        const char16_t *text;
        UErrorCode expected;
    } const cases[] = {
        {u"\u05D0\u0020\u05D1", U_ZERO_ERROR},             // R WS R
        {u"\u0627\u064B", U_STRINGPREP_CHECK_BIDI_ERROR},  // AL NSM: NSM last
        {u"\u202B\u05D0", U_STRINGPREP_CHECK_BIDI_ERROR},  // RLE first
        {u"abc\u0661", U_ZERO_ERROR},                      // L AN: no R
        {u"\U00010800\U00010801", U_ZERO_ERROR},           // Cypriot: supplementary R
        {u"\U00010800a", U_STRINGPREP_CHECK_BIDI_ERROR},   // R L
    };
    for (const auto &c : cases) {
        status = U_ZERO_ERROR;
        // The text is of no interest here; the rows differ only in whether the bidi check passes.
        prepared(profile, c.text, &status);
        EXPECT_EQ(c.expected, status) << u_errorName(status);
    }
    usprep_close(profile);
}

// ---- the committed sources ----

TEST(ProfileSources, RegenerateByteForByte) {
    // The generator reads RFC 3454's tables from Python's stringprep module.
    if (system("python3 -c 'import stringprep, unicodedata; unicodedata.ucd_3_2_0' "
               ">/dev/null 2>&1") != 0) {
        // Skips and leaves the test, so a machine without these Python modules reports no failure.
        GTEST_SKIP() << "no python3 with stringprep and unicodedata.ucd_3_2_0";
    }
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
    char dir[] = "/tmp/zyl_gen_sprep_XXXXXX";
    // Must hold before going on: the script and the removal at the end both use this name.
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string command = std::string(ZYL_TEST_SOURCE_DIR) + "/tools/sprep/regenerate.sh " + dir;
    ASSERT_EQ(0, system(command.c_str()));
    // Only the names listed are compared, so a new profile must be added here to be covered.
    for (const char *name : {"uidna", "nodeprep", "resourceprep", "saslprep", "trace", "ldap",
                             "ldapci", "iscsi", "nfs4cs", "nfs4cis", "nfs4mixed"}) {
        std::string file = std::string(name) + ".txt";
        Bytes fresh = readFile(std::string(dir) + "/" + file);
        Bytes committed = readFile(std::string(ZYL_SPREP_SOURCE_DIR) + "/" + file);
        // Two files that cannot be read would both be empty and compare equal, so the fresh one
        // must have content.
        EXPECT_FALSE(fresh.empty()) << file;
        EXPECT_TRUE(fresh == committed)
            << "datapkg/sprep/" << file << " differs from a fresh generation: run "
            << "tools/sprep/regenerate.sh";
    }
    // The checks in the loop are EXPECTs, so a difference does not keep the directory from being
    // removed.
    EXPECT_EQ(0, system((std::string("rm -rf ") + dir).c_str()));
}

// ---- the builder's errors ----

struct BadSource {
    const char *text;
    const char *message;  // after "FILE:"
};

#define HEAD "unicode-version 3.2.0\nnormalize none\ncheck-bidi no\n"

const BadSource kBadSources[] = {
    {HEAD "frobnicate 0041\n", "4: unknown keyword 'frobnicate'"},
    {HEAD "delete 12G4\n", "4: '12G4' is not a code point (1 to 6 hex digits)"},
    {HEAD "delete 1234567\n", "4: '1234567' is not a code point"},
    {HEAD "unassigned 110000\n", "4: '110000' is beyond U+10FFFF"},
    {HEAD "delete 0050..0040\n", "4: the range '0050..0040' ends before it starts"},
    {HEAD "delete\n", "4: 'delete' needs a code point or range"},
    {HEAD "delete 0041 0042\n", "4: unexpected '0042' after the range"},
    {HEAD "map 0041 0061\n", "4: 'map' needs '> REPLACEMENT'"},
    {HEAD "map 0041 >\n", "4: 'map' needs '> REPLACEMENT'"},
    {HEAD "map 0041 > D800\n", "4: the replacement U+D800 is a surrogate"},
    {HEAD "map 0041 > 0041\n", "4: U+0041 is mapped to itself"},
    {HEAD "map 0041..005A > 0042\n", "4: U+0042 is mapped to itself"},
    {HEAD "map 0041 > 0061\n\ndelete 0040..0041\n", "6: U+0041 is mapped already (line 4)"},
    {HEAD "unassigned 0221\nmap 0221 > 0061\n", "5: U+0221 is unassigned already (line 4)"},
    {HEAD "prohibited 0221\nunassigned 0221\n",
     "5: U+0221 cannot be unassigned: it is prohibited (line 4)"},
    {HEAD "unassigned 0221\nprohibited 0200..0300\n",
     "5: U+0221 cannot be prohibited: it is unassigned (line 4)"},
    {"normalize none\ncheck-bidi no\n", "2: no 'unicode-version' line"},
    {"unicode-version 3.2.0\ncheck-bidi no\n# end\n", "3: no 'normalize' line"},
    {"unicode-version 3.2.0\nnormalize nfkc\n", "2: no 'check-bidi' line"},
    {HEAD "normalize nfkc\n", "4: a second 'normalize' line (the first is line 2)"},
    {"unicode-version 3.2\n", "1: '3.2' is not a version (X.Y.Z or X.Y.Z.W)"},
    {"unicode-version 3.2.256\n", "1: '3.2.256' is not a version"},
    {"unicode-version 3.2.0 4.0.0\n", "1: 'unicode-version' takes one value"},
    {"normalize nfc\n", "1: 'normalize' is 'nfkc' or 'none', not 'nfc'"},
    {"check-bidi maybe\n", "1: 'check-bidi' is 'yes' or 'no', not 'maybe'"},
};

// The name includes its extension. The same path is later the start of the expected message, so
// both have to come from here.
std::string tempPath(const std::string &name) {
    return std::string(ZYL_TEST_BINARY_DIR) + "/tests/idna/sprep-" + name;
}

// Writes the source and runs the builder on it; name selects the pair of files, so a caller that
// wants to keep several needs different names.
zyltest::ToolRun compile(const std::string &sourceText, const std::string &name) {
    std::string src = tempPath(name + ".txt"), out = tempPath(name + ".spp");
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the builder reads it.
    std::ofstream(src, std::ios::trunc) << sourceText;
    // Removes the output of an earlier run, so that an item found afterwards was written by this
    // one.
    remove(out.c_str());
    return zyltest::runCommand(std::string(ZYL_SPREP_COMPILER) + " " + "-o '" + out + "' '" + src +
                               "'");
}

TEST(SprepBuilder, MalformedSourcesAreRejectedWithFileLineAndReason) {
    int n = 0;
    for (const BadSource &bad : kBadSources) {
        std::string name = "bad" + std::to_string(n++);
        zyltest::ToolRun run = compile(bad.text, name);
        EXPECT_EQ(1, run.exitCode) << bad.text;
        // Path, line number and reason are searched for as one string, so a right message for the
        // wrong line fails. A row may stop before the end of the message.
        EXPECT_NE(std::string::npos, run.out.find(tempPath(name + ".txt:") + bad.message))
            << "expected '" << bad.message << "' in: " << run.out;
        // A rejected source must not leave an item behind, not even a partial one.
        EXPECT_FALSE(std::ifstream(tempPath(name + ".spp")).good()) << "nothing is written";
    }
}

TEST(SprepBuilder, TooManyReplacementUnitsAreRejected) {
    // 5440 code points, each onto its own three units: 16320 units, one more
    // than the trie values can reach.
    std::string text = HEAD;
    // The third unit is the code point itself, which makes the replacements distinct. Equal ones
    // would be stored once, and the data would not grow.
    for (int i = 0; i < 5440; ++i) {
        char line[64];
        snprintf(line, sizeof(line), "map %04X > 0061 0062 %04X\n", 0x4E00 + i, 0x4E00 + i);
        text += line;
    }
    zyltest::ToolRun run = compile(text, "huge");
    // The limit of 16319 units equals 0x3FBF, the index value that marks deletion in goodItem, so
    // usable indexes end just below it. The error is given for the last line, 3 + 5440 = 5443.
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos,
              run.out.find(":5443: the replacements take 16320 units; at most 16319 fit"))
        << run.out;
    // Cuts off the last map line. 5439 replacements of three units take 16317, the most that whole
    // replacements of this size can fill.
    text.erase(text.rfind("map"));
    EXPECT_EQ(0, compile(text, "large").exitCode) << "16317 units fit";
}

TEST(SprepBuilder, BadArgumentsShowTheUsage) {
    // No arguments, an option without its value, a source without an output, two sources, and an
    // unknown or help option all end in the usage and exit code 2.
    for (const char *args : {"", "-o", "only-a-source.txt", "-o x.spp a.txt b.txt", "--help"}) {
        zyltest::ToolRun run = zyltest::runCommand(std::string(ZYL_SPREP_COMPILER) + " " + args);
        EXPECT_EQ(2, run.exitCode) << args;
        EXPECT_NE(std::string::npos, run.out.find("usage: zylsprep")) << args;
    }
    // The arguments are well formed here and only the source cannot be read, so the exit code is 1
    // and not 2.
    zyltest::ToolRun run =
        zyltest::runCommand(std::string(ZYL_SPREP_COMPILER) + " " + "-o /tmp/x.spp /no/such.txt");
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("/no/such.txt: cannot read it"));
}

// ---- malformed items ----

// A profile item assembled here: header, indexes, trie, mapping data.
struct Item {
    uint8_t format[4] = {'S', 'P', 'R', 'P'};
    uint8_t formatVersion[4] = {3, 2, 5, 2};
    uint8_t dataVersion[4] = {3, 2, 0, 0};
    // Changes the flag and the header's 16-bit fields, not the payload.
    uint8_t bigEndian = 0;
    int32_t indexes[16] = {};
    // Switched off by corruptions that set sizes which do not match the parts.
    bool setSizes = true;  // indexes 0 and 1 from the parts below
    Bytes trie;
    std::vector<uint16_t> mapping;
    // Since 0 means uncut, an empty payload cannot be asked for.
    size_t truncateTo = 0;  // payload bytes kept, when not 0

    // Puts the parts together in file order: header, indexes, trie, mapping. It changes no member,
    // so a corruption only has to alter the field it is about and the sizes follow.
    Bytes bytes() const {
        Bytes b;
        // The header's own 16-bit fields in the byte order it declares.
        auto put16 = [&](uint16_t v) {
            b.push_back((uint8_t)(bigEndian ? v >> 8 : v));
            b.push_back((uint8_t)(bigEndian ? v : v >> 8));
        };
        put16(32);
        b.push_back(0xda);
        b.push_back(0x27);
        // The 20 bytes from this field to the end of dataVersion; with the 4 before it that makes
        // 24.
        put16(20);
        put16(0);
        for (uint8_t v : {bigEndian, (uint8_t)0, (uint8_t)2, (uint8_t)0}) b.push_back(v);
        b.insert(b.end(), format, format + 4);
        b.insert(b.end(), formatVersion, formatVersion + 4);
        b.insert(b.end(), dataVersion, dataVersion + 4);
        // Pads the 24 bytes written so far to the header size of 32 given in the first field.
        b.resize(32, 0);
        // A copy, because the method is const and the computed sizes must not replace the indexes
        // set by the test.
        int32_t x[16];
        std::copy(indexes, indexes + 16, x);
        if (setSizes) {
            x[0] = (int32_t)trie.size();
            // In bytes, at two for each unit.
            x[1] = (int32_t)mapping.size() * 2;
        }
        for (int32_t v : x) zyltest::put32(b, (uint32_t)v);
        b.insert(b.end(), trie.begin(), trie.end());
        for (uint16_t u : mapping) zyltest::put16(b, u);
        // Applied last, to the finished item. With 40 the cut falls inside the 64 bytes of
        // indexes.
        if (truncateTo != 0) b.resize(32 + truncateTo);
        return b;
    }
};

// A serialized trie with the given values (the rest 0), default folding.
Bytes trieOf(const std::vector<std::pair<UChar32, uint32_t>> &values, bool bits16 = true) {
    UTrieBuilder *builder = utrie_open(nullptr, nullptr, 50000, 0, 0, false);
    for (const auto &v : values) utrie_set32(builder, v.first, v.second);
    UErrorCode status = U_ZERO_ERROR;
    // The first call has no buffer and only returns the length. The status is not reset before the
    // second call, so the check at the end holds for both.
    int32_t length = utrie_serialize(builder, nullptr, 0, nullptr, bits16, &status);
    Bytes bytes((size_t)length);
    utrie_serialize(builder, bytes.data(), length, nullptr, bits16, &status);
    utrie_close(builder);
    // An EXPECT because ASSERT needs a function that returns void.
    EXPECT_EQ(U_ZERO_ERROR, status);
    return bytes;
}

// A small valid item: A -> a by delta, B -> "xy" by index 0 (two units), C
// deleted, U+E000 prohibited.
Item goodItem() {
    // The lowest two bits tell how a value is read: 0 for a delta, 2 for an index. For A, -0x20 *
    // 4 is 0xFF80 in 16 bits, and 0x41 + 0x20 gives 0x61.
    Item item;
    item.trie = trieOf({{0x41, (uint32_t)(-0x20 * 4) & 0xffff},
                        {0x42, (0 << 2) | 2},
                        {0x43, 0x3fbf << 2},
                        {0xE000, 0xfff2}});
    item.mapping = {'x', 'y'};
    // The two-unit group runs from index 4 up to index 5, that is units 0 and 1, so index 0 is
    // read as two units. The group with stored lengths starts at the end of the data and is empty.
    item.indexes[4] = 0;  // no one-unit replacements
    item.indexes[5] = 2;
    item.indexes[6] = 2;
    return item;
}

// One change to a good item. The name is also the item's name in the package, so it must be
// unique.
struct Corruption {
    const char *name;
    void (*apply)(Item &);
};

// Each entry starts from goodItem, so the item should break only the rule its name tells. The
// lambdas capture nothing and so convert to plain function pointers.
const Corruption kCorruptions[] = {
    {"short", [](Item &i) { i.truncateTo = 40; }},
    {"trie-beyond-item", [](Item &i) { i.setSizes = false, i.indexes[0] = 100000; }},
    {"mapping-beyond-item",
     [](Item &i) { i.setSizes = false, i.indexes[0] = (int32_t)i.trie.size(), i.indexes[1] = 64; }},
    {"odd-trie-size", [](Item &i) { i.trie.push_back(0); }},
    {"tiny-trie", [](Item &i) { i.trie.resize(8); }},
    {"negative-mapping",
     [](Item &i) { i.setSizes = false, i.indexes[0] = (int32_t)i.trie.size(), i.indexes[1] = -2; }},
    {"trie-signature", [](Item &i) { i.trie[0] ^= 1; }},
    {"trie-32-bit",
     [](Item &i) {
         // The last argument asks for 32-bit values, where a profile needs 16-bit ones.
         i.trie = trieOf({{0x41, 0x100}}, false);
     }},
    {"starts-out-of-order", [](Item &i) { i.indexes[4] = 2, i.indexes[5] = 1; }},
    {"starts-beyond-data", [](Item &i) { i.indexes[6] = 3; }},
    {"index-beyond-data",
     [](Item &i) {
         // The data has units 0 and 1, so index 2 is the first one outside.
         i.trie = trieOf({{0x41, (2 << 2) | 2}});
     }},
    {"two-units-at-the-end",
     [](Item &i) {
         // Index 1 itself exists, but two units from there would need units 1 and 2. Checking only
         // the start would let it pass.
         i.trie = trieOf({{0x41, (1 << 2) | 2}});
     }},  // "y" and beyond
    {"explicit-length-beyond-data",
     [](Item &i) {
         // With the three starts at 0, index 0 belongs to the group with stored lengths. The unit
         // there says 5, and only one unit follows.
         i.indexes[4] = i.indexes[5] = i.indexes[6] = 0;
         i.mapping = {5, 'a'};
         i.trie = trieOf({{0x41, (0 << 2) | 2}});
     }},
    {"null-block-not-uniform",
     [](Item &i) {
         // The initial-value block is shared by every code point without a
         // value of its own; one entry of it names data that is not there
         // (what enumerating the ranges would not see).
         size_t at = 16 + 2 * ((size_t)zyltest::get32(i.trie, 8) + 1);
         // The position is 16 bytes of trie header, then the 16-bit index entries, then one value
         // further: the second entry of the first data block. The two bytes are written low first
         // and give index 10, where the data has two units.
         i.trie[at] = (10 << 2) | 2;
         i.trie[at + 1] = 0;
     }},
    {"delta-below-zero",
     [](Item &i) {
         // Subtracting 0x100 from U+0041 goes below zero.
         i.trie = trieOf({{0x41, (0x100 * 4) & 0xffff}});
     }},
    {"delta-beyond-10ffff",
     [](Item &i) {
         // Subtracting -2000 from the last code point goes past the end of Unicode.
         i.trie = trieOf({{0x10FFFF, (uint32_t)(-2000 * 4) & 0xffff}});
     }},
    {"delta-range-beyond-10ffff",
     [](Item &i) {
         // One value for U+10FFF0..U+10FFFF: its first code point maps inside,
         // its last outside.
         std::vector<std::pair<UChar32, uint32_t>> v;
         // With a delta of -8, U+10FFF0 maps to U+10FFF8 and U+10FFF7 to U+10FFFF, but from
         // U+10FFF8 on the result is beyond the limit. A check of only the first code point of a
         // range would miss it.
         for (UChar32 c = 0x10FFF0; c <= 0x10FFFF; ++c)
             v.push_back({c, (uint32_t)(-8 * 4) & 0xffff});
         i.trie = trieOf(v);
     }},
    {"format-name", [](Item &i) { i.format[3] = 'X'; }},
    {"format-version", [](Item &i) { i.formatVersion[0] = 2; }},
    {"trie-shift", [](Item &i) { i.formatVersion[2] = 6; }},
    {"big-endian", [](Item &i) { i.bigEndian = 1; }},
    {"newer-normalization",
     [](Item &i) {
         i.indexes[7] = 1;  // NFKC
         // The index and the header's data version are raised together, so that the two do not
         // contradict each other and only the newer version is left to object to.
         i.indexes[2] = 0x06000000;
         i.dataVersion[0] = 6;
     }},
};

TEST(SprepItems, MalformedItemsAreRejected) {
    // The good item shares the package with the bad ones. Opening it first shows that the package
    // and the hand-written layout are accepted, so a refusal later is due to the corruption.
    std::vector<zyltest::Entry> entries{{"sprepbad/good.spp", goodItem().bytes()}};
    for (const Corruption &c : kCorruptions) {
        // A fresh copy for each entry, so that changes do not add up.
        Item item = goodItem();
        c.apply(item);
        entries.push_back({std::string("sprepbad/") + c.name + ".spp", item.bytes()});
    }
    // Must stay alive until the last open, since the package lies in it.
    zyltest::TempDir dir;
    dir.put("sprepbad.dat", zyltest::makePackage(zyltest::sorted(entries)));
    std::string package = dir.path() + "/sprepbad";

    UErrorCode status = U_ZERO_ERROR;
    UStringPrepProfile *good = usprep_open(package.c_str(), "good", &status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    // A gives "a", B gives "xy" and C disappears, so one call covers the delta, the index and the
    // deletion.
    EXPECT_EQ(u"axy", prepared(good, u"ABC", &status));
    status = U_ZERO_ERROR;
    prepared(good, u"\uE000", &status);
    EXPECT_EQ(U_STRINGPREP_PROHIBITED_ERROR, status);
    usprep_close(good);
    for (const Corruption &c : kCorruptions) {
        status = U_ZERO_ERROR;
        // The item exists under this name, so the failure has to be the format error checked next
        // and not a missing item.
        EXPECT_EQ(nullptr, usprep_open(package.c_str(), c.name, &status)) << c.name;
        EXPECT_EQ(U_INVALID_FORMAT_ERROR, status) << c.name << ": " << u_errorName(status);
    }
}

}  // namespace
