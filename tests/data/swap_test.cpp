// Data swapping: the primitives, the data header and invariant strings, and
// every format through the dispatcher: each item of the built package and
// each synthetic fixture converted to every other platform form and back
// gives its original bytes; preflighting gives the converted length;
// converting in place gives what converting into a separate buffer gives;
// malformed items fail with a clear status and never read or write outside
// the bytes they were given (the sanitizer builds prove the second half).
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data_fixtures.h"
#include "tools/common/swap_item.h"
#include "zyl/converter_selector.h"
#include "zyl/converter_swap.h"
#include "zyl/data.h"
#include "zyl/data_swap.h"
#include "zyl/resource_swap.h"
#include "zyl/unicode_set.h"

namespace {

using zyltest::Bytes;

struct Form {
    bool bigEndian;
    uint8_t family;
    const char *name;
};

const Form kOtherForms[] = {
    {true, U_ASCII_FAMILY, "big-endian ASCII"},
    {true, U_EBCDIC_FAMILY, "big-endian EBCDIC"},
    {false, U_EBCDIC_FAMILY, "little-endian EBCDIC"},
};

struct Swapper {
    UDataSwapper *ds = nullptr;
    Swapper(bool inBE, uint8_t inFamily, bool outBE, uint8_t outFamily) {
        UErrorCode status = U_ZERO_ERROR;
        ds = udata_openSwapper(inBE, inFamily, outBE, outFamily, &status);
        EXPECT_EQ(status, U_ZERO_ERROR);
    }
    ~Swapper() { udata_closeSwapper(ds); }
};

// Converts bytes with swap; the status is returned, the result in *out.
UErrorCode convert(UDataSwapFn *swap, const UDataSwapper *ds, const Bytes &in, Bytes *out,
                   int32_t *length = nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    out->assign(in.size(), 0);
    int32_t n = swap(ds, in.data(), (int32_t)in.size(), out->data(), &status);
    if (length != nullptr) *length = n;
    return status;
}

// Out to the form and back: the original bytes, the preflight length equal
// to the converted one, and in-place conversion equal to the copy.
void expectRoundTrip(UDataSwapFn *swap, const Bytes &item, const std::string &what,
                     bool preflight = true) {
    for (const Form &f : kOtherForms) {
        SCOPED_TRACE(what + " as " + f.name);
        Swapper out(false, U_ASCII_FAMILY, f.bigEndian, f.family);
        Swapper back(f.bigEndian, f.family, false, U_ASCII_FAMILY);
        Bytes swapped, restored;
        int32_t length = 0;
        ASSERT_EQ(convert(swap, out.ds, item, &swapped, &length), U_ZERO_ERROR);
        if (preflight) {
            UErrorCode status = U_ZERO_ERROR;
            EXPECT_EQ(swap(out.ds, item.data(), -1, nullptr, &status), length);
            EXPECT_EQ(status, U_ZERO_ERROR);
        }
        EXPECT_LE(length, (int32_t)item.size());
        // Bytes past the item's own length are not its own; compare the item.
        swapped.resize(length);
        Bytes itemOnly(item.begin(), item.begin() + length);
        ASSERT_EQ(convert(swap, back.ds, swapped, &restored), U_ZERO_ERROR);
        EXPECT_TRUE(restored == itemOnly) << "the round trip changed bytes";
        Bytes inPlace = itemOnly;
        UErrorCode status = U_ZERO_ERROR;
        swap(out.ds, inPlace.data(), (int32_t)inPlace.size(), inPlace.data(), &status);
        EXPECT_EQ(status, U_ZERO_ERROR);
        EXPECT_TRUE(inPlace == swapped) << "in place differs from the copy";
    }
}

Bytes readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const Bytes &builtPackage() {
    static const Bytes package = readFile(std::string(ZYL_TEST_BINARY_DIR) + "/zyldt41l.dat");
    return package;
}

// One item as the package build wrote it, before packaging (small files:
// quicker than taking them out of the whole package).
Bytes itemFile(const std::string &name) {
    return readFile(std::string(ZYL_TEST_BINARY_DIR) + "/datapkg/items/" + name);
}

// One item of each format of the package, small ones where there is a choice.
const char *const kItemFiles[] = {
    "pnames.zyl", "unames.zyl", "uprops.zyl",       "cnvalias.zyl",         "ISO-8859-10.cnv",
    "af_ZA.res",  "root.res",   "brkitr/title.brk", "brkitr/thaidict.dict", "uidna.spp",
};

struct PackageItem {
    std::string name;
    Bytes bytes;
};

// The items of the built package, read with the package layout of the loader.
std::vector<PackageItem> packageItems() {
    const Bytes &p = builtPackage();
    std::vector<PackageItem> items;
    if (p.size() < 36) return items;
    size_t base = p[0] | p[1] << 8;
    uint32_t count = zyltest::get32(p, base);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t name = zyltest::get32(p, base + 4 + 8 * i);
        uint32_t at = zyltest::get32(p, base + 8 + 8 * i);
        uint32_t next =
            i + 1 < count ? zyltest::get32(p, base + 16 + 8 * i) : (uint32_t)(p.size() - base);
        items.push_back({reinterpret_cast<const char *>(&p[base + name]),
                         Bytes(p.begin() + (long)(base + at), p.begin() + (long)(base + next))});
    }
    return items;
}

// ---- primitives -----------------------------------------------------------------------

TEST(SwapPrimitives, OpenAndArrays) {
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(udata_openSwapper(false, 2, true, 0, &status), nullptr);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);

    Swapper s(false, U_ASCII_FAMILY, true, U_ASCII_FAMILY);
    uint8_t in[6] = {1, 2, 3, 4, 5, 6}, out[6] = {};
    status = U_ZERO_ERROR;
    EXPECT_EQ(s.ds->swapArray16(s.ds, in, 3, out, &status), 0);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);  // odd length
    status = U_ZERO_ERROR;
    EXPECT_EQ(s.ds->swapArray16(s.ds, in, 6, out, &status), 6);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{2, 1, 4, 3, 6, 5}));
    EXPECT_EQ(s.ds->swapArray32(s.ds, in, 4, out, &status), 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(s.ds->readUInt16(0x0102), 0x0102);  // the input is little-endian
    Swapper fromBig(true, U_ASCII_FAMILY, false, U_ASCII_FAMILY);
    EXPECT_EQ(fromBig.ds->readUInt16(0x0102), 0x0201);
    EXPECT_EQ(udata_readInt32(fromBig.ds, 0x01000000), 1);
}

TEST(SwapPrimitives, InvariantCharacters) {
    struct Case {
        const char *in;
        bool toEbcdic;
        Bytes expected;  // empty: U_INVALID_CHAR_FOUND
        const char *why;
    } cases[] = {
        {"a_b", true, {0x81, 0x6d, 0x82}, "letters and the underscore"},
        {"AZ09 ", true, {0xc1, 0xe9, 0xf0, 0xf9, 0x40}, "capitals, digits, space"},
        {"a[b", true, {}, "'[' is a variant character"},
        {"a\nb", true, {}, "line feed is not invariant"},
        {"a~", false, {}, "ASCII to ASCII still rejects variant characters"},
        {"x-y.z", false, {'x', '-', 'y', '.', 'z'}, "ASCII to ASCII copies"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Swapper s(false, U_ASCII_FAMILY, false, c.toEbcdic ? U_EBCDIC_FAMILY : U_ASCII_FAMILY);
        std::string messages;
        s.ds->printError = [](void *context, const char *fmt, va_list args) {
            char buffer[256];
            vsnprintf(buffer, sizeof buffer, fmt, args);
            *static_cast<std::string *>(context) += buffer;
        };
        s.ds->printErrorContext = &messages;
        int32_t length = (int32_t)strlen(c.in);
        Bytes out(length, 0);
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = s.ds->swapInvChars(s.ds, c.in, length, out.data(), &status);
        if (c.expected.empty()) {
            EXPECT_EQ(status, U_INVALID_CHAR_FOUND);
            EXPECT_EQ(n, 0);
            EXPECT_NE(messages.find("position 1"), std::string::npos) << messages;
        } else {
            EXPECT_EQ(status, U_ZERO_ERROR);
            EXPECT_EQ(out, c.expected);
            // And back.
            Swapper b(false, c.toEbcdic ? U_EBCDIC_FAMILY : U_ASCII_FAMILY, false, U_ASCII_FAMILY);
            Bytes back(length, 0);
            b.ds->swapInvChars(b.ds, out.data(), length, back.data(), &status);
            EXPECT_EQ(std::string(back.begin(), back.end()), c.in);
        }
    }
}

TEST(SwapPrimitives, StringBlockAndCompare) {
    Swapper s(false, U_ASCII_FAMILY, false, U_EBCDIC_FAMILY);
    const uint8_t block[5] = {'a', 'b', 0, 'c', 'd'};
    uint8_t out[5] = {};
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(udata_swapInvStringBlock(s.ds, block, 5, out, &status), 5);
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{0x81, 0x82, 0, 'c', 'd'}));  // padding copied

    const UChar abd[] = {'a', 'b', 'd', 0};
    const UChar withVariant[] = {'a', '[', 0};
    Swapper a(false, U_ASCII_FAMILY, false, U_ASCII_FAMILY);
    EXPECT_LT(a.ds->compareInvChars(a.ds, "abc", -1, abd, -1), 0);
    EXPECT_EQ(a.ds->compareInvChars(a.ds, "abd", -1, abd, -1), 0);
    EXPECT_LT(a.ds->compareInvChars(a.ds, "a[", -1, withVariant, -1), 0);
    const char ebcdicAbd[] = {(char)0x81, (char)0x82, (char)0x84, 0};
    EXPECT_EQ(s.ds->compareInvChars(s.ds, ebcdicAbd, -1, abd, -1), 0);
}

TEST(SwapPrimitives, DataHeader) {
    Bytes item = zyltest::makeItem("Test", "payload!");
    Swapper s(false, U_ASCII_FAMILY, true, U_EBCDIC_FAMILY);
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(udata_swapDataHeader(s.ds, item.data(), -1, nullptr, &status), 32);
    EXPECT_EQ(udata_swapDataHeader(s.ds, item.data(), 0, nullptr, &status), 32);
    EXPECT_EQ(status, U_ZERO_ERROR);
    Bytes out(item.size(), 0);
    EXPECT_EQ(udata_swapDataHeader(s.ds, item.data(), (int32_t)item.size(), out.data(), &status),
              32);
    EXPECT_EQ(out[0], 0);  // headerSize big-endian
    EXPECT_EQ(out[1], 32);
    EXPECT_EQ(out[8], 1);  // isBigEndian
    EXPECT_EQ(out[9], 1);  // EBCDIC
    struct Bad {
        size_t at;
        uint8_t value;
        UErrorCode expected;
    } bad[] = {{2, 0xdb, U_UNSUPPORTED_ERROR},       // magic
               {10, 1, U_UNSUPPORTED_ERROR},         // sizeofUChar
               {0, 20, U_INDEX_OUTOFBOUNDS_ERROR},   // headerSize below 24
               {4, 19, U_INDEX_OUTOFBOUNDS_ERROR}};  // info size below 20
    for (const Bad &b : bad) {
        Bytes broken = item;
        broken[b.at] = b.value;
        status = U_ZERO_ERROR;
        EXPECT_EQ(
            udata_swapDataHeader(s.ds, broken.data(), (int32_t)broken.size(), out.data(), &status),
            0);
        EXPECT_EQ(status, b.expected) << "byte " << b.at;
    }
}

// ---- the built package ----------------------------------------------------------------

TEST(SwapPackage, EveryItemRoundTrips) {
    std::vector<PackageItem> items = packageItems();
    ASSERT_GT(items.size(), 100u);
    // One item per format is enough for the in-place and all-forms checks of
    // the big items; every item makes the round trip.
    std::map<std::string, size_t> seen;
    for (const PackageItem &item : items) {
        std::string format(item.bytes.begin() + 12, item.bytes.begin() + 16);
        if (seen[format]++ == 0) {
            expectRoundTrip(zylgen::swapItem, item.bytes, item.name);
            continue;
        }
        Swapper out(false, U_ASCII_FAMILY, true, U_EBCDIC_FAMILY);
        Swapper back(true, U_EBCDIC_FAMILY, false, U_ASCII_FAMILY);
        Bytes swapped, restored;
        ASSERT_EQ(convert(zylgen::swapItem, out.ds, item.bytes, &swapped), U_ZERO_ERROR)
            << item.name;
        ASSERT_EQ(convert(zylgen::swapItem, back.ds, swapped, &restored), U_ZERO_ERROR)
            << item.name;
        EXPECT_TRUE(restored == item.bytes) << item.name;
    }
}

TEST(SwapPackage, WholePackageRoundTripsAndBigEndianIsRejected) {
    // The package as a whole, table of contents and every item, through each
    // other form and back.
    const Bytes &package = builtPackage();
    ASSERT_FALSE(package.empty());
    Bytes big, restored;
    for (const Form &f : kOtherForms) {
        SCOPED_TRACE(f.name);
        Swapper to(false, U_ASCII_FAMILY, f.bigEndian, f.family);
        Swapper back(f.bigEndian, f.family, false, U_ASCII_FAMILY);
        Bytes swapped;
        int32_t length = 0;
        ASSERT_EQ(convert(zylgen::swapItem, to.ds, package, &swapped, &length), U_ZERO_ERROR);
        EXPECT_EQ(length, (int32_t)package.size());
        EXPECT_FALSE(swapped == package);
        ASSERT_EQ(convert(zylgen::swapItem, back.ds, swapped, &restored), U_ZERO_ERROR);
        EXPECT_TRUE(restored == package);
        if (f.bigEndian && f.family == U_ASCII_FAMILY) big = swapped;
    }

    // The library reads only its own form: the big-endian package is refused,
    // its swap back accepted.
    UErrorCode status = U_ZERO_ERROR;
    udata_setAppData("swapbig", big.data(), &status);
    EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
    status = U_ZERO_ERROR;
    static Bytes accepted;  // the library keeps using it
    accepted = restored;
    udata_setAppData("swapback", accepted.data(), &status);
    EXPECT_EQ(status, U_ZERO_ERROR);
}

TEST(SwapPackage, EbcdicPackageSortsItsEntriesAnew) {
    // ASCII sorts digits before letters, EBCDIC after them. The items are
    // told apart by their dataVersion; an item swapper that converts only
    // the header is enough to follow them.
    std::vector<zyltest::Entry> entries = {
        {"pkg/1.zyl", zyltest::makeItem("Test", std::string(16, 'x'))},
        {"pkg/a.zyl", zyltest::makeItem("Test", std::string(16, 'y'))},
    };
    entries[0].data[20] = 7;
    Bytes package = zyltest::makePackage(entries);
    Swapper toEbcdic(false, U_ASCII_FAMILY, false, U_EBCDIC_FAMILY);
    UDataSwapFn *headerOnly = [](const UDataSwapper *ds, const void *in, int32_t length, void *out,
                                 UErrorCode *status) -> int32_t {
        int32_t h = udata_swapDataHeader(ds, in, length, out, status);
        if (length > h && in != out)
            memcpy(static_cast<char *>(out) + h, static_cast<const char *>(in) + h, length - h);
        return length < 0 ? h : length;
    };
    Bytes out(package.size());
    UErrorCode status = U_ZERO_ERROR;
    udata_swapPackage(toEbcdic.ds, package.data(), (int32_t)package.size(), out.data(), headerOnly,
                      &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    uint32_t firstName = zyltest::get32(out, 32 + 4);
    uint32_t firstItem = zyltest::get32(out, 32 + 8);
    EXPECT_EQ(out[32 + firstName + 4], 0x81);  // "a" (EBCDIC) comes first now
    EXPECT_EQ(out[32 + firstItem + 20], 5);    // with its own item
    Swapper back(false, U_EBCDIC_FAMILY, false, U_ASCII_FAMILY);
    Bytes restored(out.size());
    udata_swapPackage(back.ds, out.data(), (int32_t)out.size(), restored.data(), headerOnly,
                      &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    EXPECT_TRUE(restored == package);
}

// ---- malformed items ------------------------------------------------------------------

bool isCleanFailure(UErrorCode status) {
    return status == U_INDEX_OUTOFBOUNDS_ERROR || status == U_INVALID_FORMAT_ERROR ||
           status == U_UNSUPPORTED_ERROR;
}

TEST(SwapMalformed, TruncatedItemsOfEveryFormat) {
    // One item of each format, cut short.
    std::map<std::string, Bytes> smallest;
    for (const char *name : kItemFiles) {
        smallest[name] = itemFile(name);
        ASSERT_FALSE(smallest[name].empty()) << name;
    }
    Swapper s(false, U_ASCII_FAMILY, true, U_EBCDIC_FAMILY);
    size_t tried = 0;
    for (const auto &f : smallest) {
        SCOPED_TRACE(f.first);
        // The length the item really has (its slot may hold padding).
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = zylgen::swapItem(s.ds, f.second.data(), (int32_t)f.second.size(),
                                          Bytes(f.second.size()).data(), &status);
        ASSERT_EQ(status, U_ZERO_ERROR);
        // Every offset of the first 1024 bytes, then 300 cuts spread over the rest.
        int32_t step = length > 1024 ? (length - 1024) / 300 + 1 : 1;
        for (int32_t cut = 1; cut < length; cut += cut < 1024 ? 1 : step) {
            Bytes truncated(f.second.begin(), f.second.begin() + cut);
            ++tried;
            Bytes out(truncated.size() + 1);
            status = U_ZERO_ERROR;
            int32_t n = zylgen::swapItem(s.ds, truncated.data(), cut, out.data(), &status);
            if (U_SUCCESS(status)) {
                // Only a cut into the padding after the item's last region may pass.
                EXPECT_LE(n, cut) << "cut at " << cut;
            } else {
                EXPECT_TRUE(isCleanFailure(status))
                    << "cut at " << cut << ": " << u_errorName(status);
                EXPECT_EQ(n, 0);
            }
        }
    }
    EXPECT_GT(tried, 5000u);
}

TEST(SwapMalformed, CountsOffsetsAndFormats) {
    std::map<std::string, Bytes> items;
    for (const char *name : kItemFiles) {
        Bytes item = itemFile(name);
        ASSERT_GE(item.size(), 24u) << name;
        items[std::string(item.begin() + 12, item.begin() + 16)] = item;
    }
    struct Case {
        const char *format;
        size_t at;  // byte to overwrite with 0xff (four of them), from the payload
                    // (from the item for the header's own bytes, below 24)
        UErrorCode expected;
        const char *why;
    } cases[] = {
        {"pnam", 12, U_UNSUPPORTED_ERROR, "another dataFormat"},
        {"ResB", 16, U_INDEX_OUTOFBOUNDS_ERROR, "bundle top past the end"},
        {"unam", 12, U_INDEX_OUTOFBOUNDS_ERROR, "algorithmic names past the end"},
        {"SPRP", 0, U_INDEX_OUTOFBOUNDS_ERROR, "trie size past the end"},
        {"SPRP", 64, U_INVALID_FORMAT_ERROR, "trie signature"},
        {"Brk ", 48, U_INDEX_OUTOFBOUNDS_ERROR, "trie offset past the end"},
        {"TrDc", 4, U_UNSUPPORTED_ERROR, "dictionary magic"},
        {"CvAl", 0, U_INVALID_FORMAT_ERROR, "section count"},
        {"cnvt", 100 + 20, U_INDEX_OUTOFBOUNDS_ERROR, "from-Unicode bytes offset"},
        {"UPro", 16, U_INDEX_OUTOFBOUNDS_ERROR, "total past the end"},
    };
    Swapper s(false, U_ASCII_FAMILY, true, U_ASCII_FAMILY);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.format) + ": " + c.why);
        ASSERT_TRUE(items.count(c.format));
        Bytes broken = items[c.format];
        size_t at = c.at < 24 && std::string(c.format) == "pnam"
                        ? c.at
                        : c.at + (broken[0] | broken[1] << 8);
        for (size_t i = 0; i < 4; ++i) broken[at + i] = 0xff;
        if (std::string(c.format) == "pnam") broken[at + 3] = 'X';
        Bytes out;
        EXPECT_EQ(convert(zylgen::swapItem, s.ds, broken, &out), c.expected);
    }
}

TEST(SwapMalformed, FuzzFindings) {
    // Inputs the fuzz target found (its first byte picks the output form):
    // an empty package slot, an item of another form inside a package,
    // offsets that wrap around in 32 bits, tables shorter than their own
    // headers. Each must fail cleanly or swap back to itself.
    std::string dir = std::string(ZYL_TEST_SOURCE_DIR) + "/fuzz/corpus/fuzz_swap";
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    int findings = 0;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.rfind("finding_", 0) != 0) continue;
        ++findings;
        SCOPED_TRACE(name);
        Bytes input = readFile(dir + "/" + name);
        ASSERT_GE(input.size(), 25u);
        Bytes item(input.begin() + 1, input.end());
        bool bigEndian = (input[0] & 1) != 0;
        uint8_t family = (input[0] & 2) != 0 ? U_EBCDIC_FAMILY : U_ASCII_FAMILY;
        UErrorCode status = U_ZERO_ERROR;
        UDataSwapper *ds = udata_openSwapperForInputData(item.data(), (int32_t)item.size(),
                                                         bigEndian, family, &status);
        ASSERT_EQ(status, U_ZERO_ERROR);
        Bytes out(item.size());
        int32_t n = zylgen::swapItem(ds, item.data(), (int32_t)item.size(), out.data(), &status);
        if (U_FAILURE(status)) {
            EXPECT_TRUE(isCleanFailure(status)) << u_errorName(status);
        } else {
            Swapper back(bigEndian, family, ds->inIsBigEndian, ds->inCharset);
            Bytes converted(out.begin(), out.begin() + n), restored;
            EXPECT_EQ(convert(zylgen::swapItem, back.ds, converted, &restored), U_ZERO_ERROR);
            EXPECT_TRUE(Bytes(restored.begin(), restored.begin() + n) ==
                        Bytes(item.begin(), item.begin() + n));
        }
        udata_closeSwapper(ds);
    }
    closedir(d);
    EXPECT_GE(findings, 5);
}

// ---- synthetic fixtures of the formats our package does not hold ---------------------

// A collation binary: the 168-byte header, one region of each kind the
// header words name, and a small trie copied from a StringPrep profile.
Bytes collationBinary(const Bytes &trie) {
    Bytes b(168, 0);
    auto put = [&](size_t word, uint32_t v) { zyltest::set32(b, 4 * word, v); };
    put(4, 0x20030618);
    b[80] = 2;
    b[81] = 3;
    b[67] = 2;  // 16-bit units per contraction entry
    // Regions, in bytes from the start: [w1, w6) 32-bit, [w6, w7) 32-bit,
    // w9 16-bit at w7 and w9 32-bit at w8, the trie [w5, w10), w12 32-bit
    // at w10, [w2, w3) 32-bit, w15 x 2 16-bit at w3.
    uint32_t at = 168;
    put(1, at);
    at += 16;
    put(6, at);
    at += 8;
    put(7, at);
    put(9, 2);
    at += 4;
    put(8, at);
    at += 8;
    put(5, at);
    at += (uint32_t)trie.size();
    put(10, at);
    put(12, 3);
    at += 12;
    put(2, at);
    at += 8;
    put(3, at);
    put(15, 2);
    at += 8;
    put(0, at);
    b.resize(at, 0);
    for (uint32_t i = 168; i < at; ++i) b[i] = (uint8_t)(i * 7);
    std::copy(trie.begin(), trie.end(), b.begin() + zyltest::get32(b, 20));
    return b;
}

Bytes smallTrie() {
    Bytes profile = itemFile("uidna.spp");
    if (profile.size() < 128) return Bytes();
    size_t hs = profile[0] | profile[1] << 8;
    uint32_t trieSize = zyltest::get32(profile, hs);
    return Bytes(profile.begin() + (long)(hs + 64), profile.begin() + (long)(hs + 64 + trieSize));
}

TEST(SwapFixtures, CollationFormats) {
    Bytes trie = smallTrie();
    ASSERT_FALSE(trie.empty());
    Bytes binary = collationBinary(trie);
    expectRoundTrip(ucol_swapBinary, binary, "collation binary");

    Bytes file = zyltest::makeItem("UCol", std::string(binary.begin(), binary.end()), 2);
    file[17] = 3;  // formatVersion 2.3
    expectRoundTrip(zylgen::swapItem, file, "collation file");

    Bytes inverse(32, 0);
    zyltest::set32(inverse, 0, 32 + 24 + 4);
    zyltest::set32(inverse, 4, 2);  // two entries of 12 bytes
    zyltest::set32(inverse, 8, 2);  // two continuation units
    zyltest::set32(inverse, 12, 32);
    zyltest::set32(inverse, 16, 56);
    inverse.resize(60);
    for (size_t i = 20; i < 60; ++i) inverse[i] = (uint8_t)(i * 5);
    Bytes inv = zyltest::makeItem("InvC", std::string(inverse.begin(), inverse.end()), 2);
    inv[17] = 1;
    expectRoundTrip(zylgen::swapItem, inv, "inverse collation table");

    // The binary's own byte-order byte must match the swapper; a region may
    // not pass the end of the binary.
    Swapper s(false, U_ASCII_FAMILY, true, U_ASCII_FAMILY);
    Bytes out;
    Bytes claimsBig = binary;
    claimsBig[65] = 1;
    EXPECT_EQ(convert(ucol_swapBinary, s.ds, claimsBig, &out), U_INVALID_FORMAT_ERROR);
    Bytes broken = binary;
    zyltest::set32(broken, 4 * 3, 0xfff0);
    EXPECT_EQ(convert(ucol_swapBinary, s.ds, broken, &out), U_INVALID_FORMAT_ERROR);
}

// A format 1.0 bundle (no index): the root table with two keys, a string,
// an integer vector and a collation binary stored under "%%CollationBin".
Bytes bundle10(const Bytes &collation) {
    Bytes b;
    zyltest::put32(b, 0);  // root, set below
    const char keys[] = "%%CollationBin\0abc\0zz\0";
    b.insert(b.end(), keys, keys + sizeof keys - 1);
    while (b.size() % 4 != 0) b.push_back(0);
    uint32_t string = (uint32_t)b.size() / 4;
    zyltest::put32(b, 2);
    zyltest::put16(b, 'h');
    zyltest::put16(b, 'i');
    zyltest::put32(b, 0);  // NUL and padding
    uint32_t vector = (uint32_t)b.size() / 4;
    zyltest::put32(b, 2);
    zyltest::put32(b, 0x01020304);
    zyltest::put32(b, 0x05060708);
    uint32_t binary = (uint32_t)b.size() / 4;
    zyltest::put32(b, (uint32_t)collation.size());
    b.insert(b.end(), collation.begin(), collation.end());
    while (b.size() % 4 != 0) b.push_back(0);
    uint32_t table = (uint32_t)b.size() / 4;
    zyltest::put16(b, 3);
    zyltest::put16(b, 4);   // "%%CollationBin"
    zyltest::put16(b, 19);  // "abc"
    zyltest::put16(b, 23);  // "zz"
    zyltest::put32(b, 1u << 28 | binary);
    zyltest::put32(b, string);
    zyltest::put32(b, 14u << 28 | vector);
    zyltest::set32(b, 0, 2u << 28 | table);
    Bytes item = zyltest::makeItem("ResB", std::string(b.begin(), b.end()));
    item[17] = 0;  // formatVersion 1.0
    return item;
}

TEST(SwapFixtures, ResourceBundleWithoutIndexAndCollationBinary) {
    Bytes trie = smallTrie();
    ASSERT_FALSE(trie.empty());
    Bytes collation = collationBinary(trie);
    Bytes bundle = bundle10(collation);
    expectRoundTrip(zylgen::swapItem, bundle, "format 1.0 bundle");

    // The binary under "%%CollationBin" is converted too: its own byte-order
    // and charset bytes follow the output.
    Swapper toBig(false, U_ASCII_FAMILY, true, U_EBCDIC_FAMILY);
    Bytes out;
    ASSERT_EQ(convert(ures_swap, toBig.ds, bundle, &out), U_ZERO_ERROR);
    size_t binaryAt = 32 + 4 + 24 + 12 + 12 + 4;
    EXPECT_EQ(out[binaryAt + 65], 1);  // big-endian now
    EXPECT_EQ(out[binaryAt + 66], 1);  // EBCDIC
}

TEST(SwapFixtures, ResourceKeysSortInTheOutputFamily) {
    // Keys "a1" and "aa": ASCII sorts '1' (0x31) before 'a' (0x61), EBCDIC
    // sorts 'a' (0x81) before '1' (0xf1).
    Bytes b;
    zyltest::put32(b, 0);
    const char keys[] = "a1\0aa\0";
    b.insert(b.end(), keys, keys + sizeof keys - 1);
    while (b.size() % 4 != 0) b.push_back(0);
    uint32_t table = (uint32_t)b.size() / 4;
    zyltest::put16(b, 2);
    zyltest::put16(b, 4);
    zyltest::put16(b, 7);
    zyltest::put16(b, 0);             // pad
    zyltest::put32(b, 7u << 28 | 1);  // integers 1 and 2
    zyltest::put32(b, 7u << 28 | 2);
    zyltest::set32(b, 0, 2u << 28 | table);
    Bytes item = zyltest::makeItem("ResB", std::string(b.begin(), b.end()));
    item[17] = 0;
    Swapper toEbcdic(false, U_ASCII_FAMILY, false, U_EBCDIC_FAMILY);
    Bytes out;
    ASSERT_EQ(convert(ures_swap, toEbcdic.ds, item, &out), U_ZERO_ERROR);
    size_t at = 32 + 4 * table;
    EXPECT_EQ(out[at + 2], 7);  // "aa" first
    EXPECT_EQ(out[at + 4], 4);
    EXPECT_EQ(zyltest::get32(out, at + 8), 7u << 28 | 2);  // its item went with it
    expectRoundTrip(ures_swap, item, "two-key table");
}

TEST(SwapFixtures, ConverterSelector) {
    UErrorCode status = U_ZERO_ERROR;
    const char *names[] = {"ISO-8859-1", "UTF-8"};
    UConverterSelector *sel = ucnvsel_open(names, 2, nullptr, UCNV_ROUNDTRIP_SET, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    int32_t length = ucnvsel_serialize(sel, nullptr, 0, &status);
    status = U_ZERO_ERROR;
    Bytes serialized(length);
    ucnvsel_serialize(sel, serialized.data(), length, &status);
    ucnvsel_close(sel);
    ASSERT_EQ(status, U_ZERO_ERROR);
    expectRoundTrip(ucnvsel_swap, serialized, "selector", false);

    Swapper s(false, U_ASCII_FAMILY, true, U_ASCII_FAMILY);
    status = U_ZERO_ERROR;
    EXPECT_EQ(ucnvsel_swap(s.ds, serialized.data(), -1, nullptr, &status), 0);
    EXPECT_EQ(status, U_INDEX_OUTOFBOUNDS_ERROR);  // it needs its length
    Bytes out;
    EXPECT_EQ(convert(ucnvsel_swap, s.ds, Bytes(serialized.begin(), serialized.end() - 1), &out),
              U_INDEX_OUTOFBOUNDS_ERROR);
}

}  // namespace
