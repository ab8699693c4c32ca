// Data loading: where items are found (built-in package, loose files,
// package files, application data), in which order, and the data directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "data/data.h"
#include "data_fixtures.h"
#include "foundation/lifecycle.h"
#include "zyl/data.h"

using namespace zyltest;

namespace {

// Expects an open item. The size must be set first, because udata_getInfo copies no more than the
// caller's size. The dataFormat is four bytes without a terminating NUL, hence the explicit
// length.
std::string formatOf(UDataMemory *item) {
    UDataInfo info;
    info.size = sizeof(info);
    udata_getInfo(item, &info);
    return std::string(reinterpret_cast<const char *>(info.dataFormat), 4);
}

// Opens (path, type, name) and returns the item's dataFormat, or the status
// name when it fails.
std::string openFormat(const char *path, const char *type, const char *name) {
    // Formats are four letters and status names are longer, so one returned string can stand for
    // either outcome and the tables below need a single expected column.
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open(path, type, name, &status);
    // U_FAILURE lets warnings through, so an item opened with a warning still reports its format.
    if (U_FAILURE(status)) {
        EXPECT_EQ(item, nullptr);
        return u_errorName(status);
    }
    std::string format = formatOf(item);
    udata_close(item);
    return format;
}

// Accepts everything except the format that the tests give to loose files, which makes it possible
// to refuse a loose file while a packaged item of the same name exists.
UBool U_EXPORT2 rejectLoos(void *, const char *, const char *, const UDataInfo *info) {
    return memcmp(info->dataFormat, "LOOS", 4) != 0;
}

// The context is optional: when given, it must point to an int, which counts how often the library
// asked.
UBool U_EXPORT2 acceptAll(void *context, const char *, const char *, const UDataInfo *) {
    if (context != nullptr) ++*static_cast<int *>(context);
    return true;
}

// Gives each test its own data directory and a library without state from the test before. gtest
// destroys the fixture after TearDown, so u_cleanup runs while the directory still exists, and
// dir_ is removed afterwards.
class DataLoadingTest : public ::testing::Test {
protected:
    // The order matters: u_cleanup also forgets the data directory, so the directory has to be set
    // after it.
    void SetUp() override {
        u_cleanup();
        udata_setFileAccess(UDATA_FILES_FIRST, &status_);
        u_setDataDirectory(dir_.path().c_str());
    }
    // Puts back the default mode and removes ZYL_DATA, which a test may have set and which would
    // otherwise supply the data directory after a later u_cleanup.
    void TearDown() override {
        udata_setFileAccess(UDATA_FILES_FIRST, &status_);
        u_cleanup();
        unsetenv("ZYL_DATA");
    }
    TempDir dir_;
    // Used for the udata_setFileAccess calls, apart from the status of the open under test.
    UErrorCode status_ = U_ZERO_ERROR;
};

TEST_F(DataLoadingTest, BuiltInPackageNeedsNoDataDirectory) {
    // Overrides the temporary directory from SetUp, so the item can come from the built-in package
    // alone.
    u_setDataDirectory("");
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open(nullptr, "zyl", "uprops", &status);
    ASSERT_EQ(status, U_ZERO_ERROR) << u_errorName(status);
    EXPECT_EQ(formatOf(item), "UPro");
    const uint8_t *raw = static_cast<const uint8_t *>(udata_getRawMemory(item));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw[2], 0xda);
    EXPECT_EQ(raw[3], 0x27);
    // The first two bytes are the header size, low byte first, and the payload starts right after
    // the header: 0x20 and 0x00 would put it at raw + 32.
    EXPECT_EQ(static_cast<const uint8_t *>(udata_getMemory(item)), raw + (raw[0] | raw[1] << 8));
    EXPECT_GT(udata_getLength(item), 0);  // the last entry's length is known too
    udata_close(item);
    // The same item through the alias.
    EXPECT_EQ(openFormat("ZYLDATA", "zyl", "uprops"), "UPro");
    EXPECT_EQ(openFormat(nullptr, "zyl", "no-such-item"), "U_FILE_ACCESS_ERROR");
}

TEST_F(DataLoadingTest, ArgumentErrors) {
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(udata_open(nullptr, "zyl", nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    status = U_ZERO_ERROR;
    EXPECT_EQ(udata_open(nullptr, "zyl", "", &status), nullptr);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    status = U_ZERO_ERROR;
    EXPECT_EQ(udata_openChoice(nullptr, "zyl", "uprops", nullptr, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    status = U_BUFFER_OVERFLOW_ERROR;  // an incoming failure stays and nothing is opened
    EXPECT_EQ(udata_open(nullptr, "zyl", "uprops", &status), nullptr);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
    // Without a place to report an error the call just returns null.
    EXPECT_EQ(udata_open(nullptr, "zyl", "uprops", nullptr), nullptr);
    udata_close(nullptr);
    EXPECT_EQ(udata_getMemory(nullptr), nullptr);
    // -1 stands for "no known length", which differs from the 0 of an empty payload.
    EXPECT_EQ(udata_getLength(nullptr), -1);
}

TEST_F(DataLoadingTest, SearchOrderOfLooseFilesAndPackages) {
    dir_.put("zyldt41l/uprops.zyl", makeItem("LOOS", "loose"));
    // Mode 0: the loose file comes first.
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "LOOS");
    // ... and when the requester rejects it, the packaged item is not used.
    UErrorCode status = U_ZERO_ERROR;
    // The status tells a refused item from an absent one: U_INVALID_FORMAT_ERROR here,
    // U_FILE_ACCESS_ERROR when nothing was found.
    EXPECT_EQ(udata_openChoice(nullptr, "zyl", "uprops", rejectLoos, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
    // Modes 1 and 3: packages only. Mode 2: the package first.
    for (UDataFileAccess mode : {UDATA_ONLY_PACKAGES, UDATA_NO_FILES, UDATA_PACKAGES_FIRST}) {
        udata_setFileAccess(mode, &status_);
        // The loose file is still on disk in every round, so getting UPro shows that the mode, not
        // a missing file, decided.
        EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "UPro") << mode;
    }
    // Mode 2 falls back to loose files for what the package lacks.
    dir_.put("zyldt41l/extra.zyl", makeItem("LOOS", ""));
    // This relies on the loop above ending with UDATA_PACKAGES_FIRST, which is still in force.
    // Reordering that list would change what is tested here.
    EXPECT_EQ(openFormat(nullptr, "zyl", "extra"), "LOOS");
    udata_setFileAccess(UDATA_ONLY_PACKAGES, &status_);
    EXPECT_EQ(openFormat(nullptr, "zyl", "extra"), "U_FILE_ACCESS_ERROR");
}

TEST_F(DataLoadingTest, LooseFileWithoutHeaderIsInvalidFormat) {
    struct Case {
        const char *why;
        Bytes bytes;
    } cases[] = {
        {"empty file", {}},
        {"shorter than a header", {0x20, 0, 0xda}},
        {"bad magic", makeItem("LOOS", "x")},
        {"header size past the end", makeItem("LOOS", "")},
        {"header size below 24", makeItem("LOOS", "")},
    };
    // Byte 2 is the first of the two magic bytes, which makeItem writes as 0xda.
    cases[2].bytes[2] = 0xdb;
    // The header claims 4096 bytes in a file that has 32.
    set16(cases[3].bytes, 0, 0x1000);
    // A header needs at least 24 bytes: 4 for its size and the magic bytes, then the 20-byte info
    // record. The value 8 cannot hold them.
    set16(cases[4].bytes, 0, 8);
    for (const Case &c : cases) {
        // Each round overwrites the same file, so one name serves all cases.
        dir_.put("zyldt41l/bad.zyl", c.bytes);
        EXPECT_EQ(openFormat(nullptr, "zyl", "bad"), "U_INVALID_FORMAT_ERROR") << c.why;
    }
}

TEST_F(DataLoadingTest, PathForms) {
    // An entry name is the package, the optional tree, then the name and type: path "mypkg-tree",
    // name "word" and type "brk" lead to "mypkg/tree/word.brk". The same tree may instead be part
    // of the requested name, as in "sub/name". The entries are sorted because makePackage writes
    // them in the order given.
    Bytes pkg = makePackage(sorted({{"mypkg/tree/word.brk", makeItem("TREE", "")},
                                    {"mypkg/plain", makeItem("NOTY", "")},
                                    {"mypkg/sub/name.t", makeItem("SUBN", "")},
                                    {"mypkg/name.t", makeItem("PKGD", "")}}));
    dir_.put("mypkg.dat", pkg);
    dir_.put("elsewhere/other.dat", makePackage({{"other/name.t", makeItem("ABSP", "")}}));
    dir_.put("zyldt41l/brkitr/word.brk", makeItem("OWNT", ""));
    // Names the package without its ".dat" suffix. The string must outlive the table below, which
    // stores its c_str().
    std::string absolute = dir_.path() + "/elsewhere/other";
    std::string backslashed = absolute;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    struct Case {
        // The expected field is either a dataFormat or a status name, as openFormat returns them.
        const char *path, *type, *name, *expected, *why;
    } cases[] = {
        {"mypkg", "t", "name", "PKGD", "package from the data directory"},
        {"mypkg-tree", "brk", "word", "TREE", "a package with a tree"},
        {"mypkg", "t", "sub/name", "SUBN", "a name holding a tree"},
        {"mypkg", "t", "sub\\name", "SUBN", "'\\' in a name is a separator"},
        {"mypkg", nullptr, "plain", "NOTY", "no type"},
        {"mypkg", "", "plain", "NOTY", "empty type"},
        {"mypkg", "t", "absent", "U_FILE_ACCESS_ERROR", "no such entry"},
        {"nopkg", "t", "name", "U_FILE_ACCESS_ERROR", "no such package"},
        {absolute.c_str(), "t", "name", "ABSP", "a file-system path to a package"},
        {backslashed.c_str(), "t", "name", "ABSP", "the same with '\\' separators"},
        {"zyldt41l-brkitr", "brk", "word", "OWNT", "own tree, loose"},
        {"ZYLDATA-brkitr", "brk", "word", "OWNT", "own tree through the alias"},
        {"elsewhere/", "t", "name", "U_FILE_ACCESS_ERROR", "a path with no base name"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(openFormat(c.path, c.type, c.name), c.expected) << c.why;
    }
}

TEST_F(DataLoadingTest, DataDirectoryElementsAndTheDatRule) {
    // Data directory "A;B/mypkg.dat": packages are looked for as A/mypkg.dat
    // and B/mypkg.dat, loose files only as A/mypkg/name.t (an element ending
    // in .dat is skipped for loose files).
    std::string a = dir_.path() + "/A", b = dir_.path() + "/B";
    // The doubled semicolon adds an empty element, which must not disturb the elements around it.
    u_setDataDirectory((a + ";;" + b + "/mypkg.dat").c_str());
    dir_.put("B/mypkg/loose.t", makeItem("LOOB", ""));
    // B/mypkg/loose.t exists, yet it must not be found, because the element for B ends in ".dat"
    // and no package file has been written so far.
    EXPECT_EQ(openFormat("mypkg", "t", "loose"), "U_FILE_ACCESS_ERROR");
    dir_.put("A/mypkg/loose.t", makeItem("LOOA", ""));
    EXPECT_EQ(openFormat("mypkg", "t", "loose"), "LOOA");
    dir_.put("B/mypkg.dat", makePackage({{"mypkg/name.t", makeItem("DATB", "")}}));
    // The package file appears after the failed lookup above, so this also shows that an earlier
    // miss does not hide a file created later.
    EXPECT_EQ(openFormat("mypkg", "t", "name"), "DATB");
    // A package file named otherwise is not taken for mypkg.
    u_cleanup();
    // The u_cleanup before this is needed: the cached mypkg from B/mypkg.dat would otherwise still
    // answer the request.
    u_setDataDirectory((b + "/mypkgX.dat").c_str());
    dir_.put("B/mypkgX.dat", makePackage({{"mypkg/name.t", makeItem("DATX", "")}}));
    EXPECT_EQ(openFormat("mypkg", "t", "name"), "U_FILE_ACCESS_ERROR");
    // An element naming the package directory itself: the stub is cut off.
    u_cleanup();
    u_setDataDirectory((b + "/mypkg").c_str());
    // The element B/mypkg leads to B/mypkg.dat, written earlier in this test. The directory
    // B/mypkg holds loose.t but no name.t, so the loose search finds nothing.
    EXPECT_EQ(openFormat("mypkg", "t", "name"), "DATB");
}

TEST_F(DataLoadingTest, PackageFilesAreMappedOnceAndCached) {
    std::string file = dir_.put("mypkg.dat", makePackage({{"mypkg/name.t", makeItem("PKGD", "")}}));
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *first = udata_open("mypkg", "t", "name", &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    // The file is gone, the cached package is not.
    unlink(file.c_str());
    UDataMemory *second = udata_open("mypkg", "t", "name", &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    // Equal addresses show that both items lie in one mapping, not in two copies with the same
    // content.
    EXPECT_EQ(udata_getRawMemory(first), udata_getRawMemory(second));
    udata_close(first);
    udata_close(second);
    u_cleanup();  // releases the cache
    // u_cleanup dropped the directory too. Without setting it again the open below would fail for
    // that reason and prove nothing about the cache.
    u_setDataDirectory(dir_.path().c_str());
    EXPECT_EQ(openFormat("mypkg", "t", "name"), "U_FILE_ACCESS_ERROR");
}

TEST_F(DataLoadingTest, AcceptanceFunctionSeesTheRequest) {
    dir_.put("zyldt41l/uprops.zyl", makeItem("LOOS", ""));
    int calls = 0;
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_openChoice(nullptr, "zyl", "uprops", acceptAll, &calls, &status);
    EXPECT_EQ(status, U_ZERO_ERROR);
    // One call means that the built-in uprops was not offered once the loose file had been
    // accepted.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(formatOf(item), "LOOS");
    EXPECT_EQ(udata_getLength(item), 0);  // a loose file's payload length is the file's
    udata_close(item);
}

TEST_F(DataLoadingTest, GetInfoCopiesUpToTheCallersSize) {
    dir_.put("zyldt41l/uprops.zyl", makeItem("LOOS", ""));
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open(nullptr, "zyl", "uprops", &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    UDataInfo info;
    // Fills the record with a recognisable value, so that bytes the library leaves alone can be
    // told from bytes it wrote.
    memset(&info, 0xee, sizeof(info));
    // Twelve bytes end just after dataFormat: two for the size, two for the reserved word, four
    // single-byte fields and four for the format.
    info.size = 12;
    udata_getInfo(item, &info);
    EXPECT_EQ(info.size, 12);
    EXPECT_EQ(memcmp(info.dataFormat, "LOOS", 4), 0);
    EXPECT_EQ(info.formatVersion[0], 0xee);  // byte 12 onwards untouched
    info.size = 200;                         // larger than the item's record: 20
    udata_getInfo(item, &info);
    // The size is lowered to what was copied, the smaller of the caller's 200 and the item's 20.
    EXPECT_EQ(info.size, 20);
    EXPECT_EQ(info.formatVersion[0], 1);
    udata_close(item);
    info.size = 20;
    udata_getInfo(nullptr, &info);
    // With no item the size becomes 0, which tells the caller that no field was filled in.
    EXPECT_EQ(info.size, 0);
    udata_getInfo(nullptr, nullptr);  // no record: nothing
}

TEST_F(DataLoadingTest, BigEndianInfoIsSwapped) {
    Bytes item = makeItem("BIGE", "");
    // The bytes 00 20 mean 32 when read high byte first. Read low byte first they would mean 8192,
    // past the end of this file.
    item[0] = 0;  // headerSize 32 big-endian
    item[1] = 32;
    item[4] = 0;  // size 20 big-endian
    item[5] = 20;
    item[6] = 0x12;  // reserved word 0x1234 big-endian
    item[7] = 0x34;
    item[8] = 1;  // isBigEndian
    dir_.put("zyldt41l/big.zyl", item);
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *data = udata_open(nullptr, "zyl", "big", &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    UDataInfo info;
    info.size = sizeof(info);
    udata_getInfo(data, &info);
    EXPECT_EQ(info.size, 20);
    // The value comes back in the order of the machine, so callers need not look at isBigEndian
    // before reading the 16-bit fields.
    EXPECT_EQ(info.reservedWord, 0x1234);
    EXPECT_EQ(static_cast<const uint8_t *>(udata_getMemory(data)) -
                  static_cast<const uint8_t *>(udata_getRawMemory(data)),
              32);
    udata_close(data);
}

TEST_F(DataLoadingTest, DataDirectory) {
    // Every backslash becomes a slash, in all elements of the list, while the drive prefix and the
    // semicolon stay as they are.
    u_setDataDirectory("C:\\zdata;/x\\y");
    EXPECT_STREQ(u_getDataDirectory(), "C:/zdata;/x/y");
    u_setDataDirectory(nullptr);
    EXPECT_STREQ(u_getDataDirectory(), "");
    // After u_cleanup the directory is read from ZYL_DATA again.
    setenv("ZYL_DATA", "/from/env", 1);
    // The directory was already settled by the calls above, so a change of the environment has no
    // effect before u_cleanup.
    EXPECT_STREQ(u_getDataDirectory(), "");
    u_cleanup();
    EXPECT_STREQ(u_getDataDirectory(), "/from/env");
    setenv("ZYL_DATA", dir_.path().c_str(), 1);
    u_cleanup();
    dir_.put("zyldt41l/uprops.zyl", makeItem("ENVD", ""));
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "ENVD");
    unsetenv("ZYL_DATA");
    u_cleanup();
    EXPECT_STREQ(u_getDataDirectory(), "");
}

// A leading slash or backslash counts as absolute, and so does a letter followed by a colon, even
// with nothing after it. A digit before the colon does not.
TEST(PathIsAbsolute, Forms) {
    struct Case {
        const char *path;
        bool absolute;
    } cases[] = {
        {"/usr/share", true}, {"\\share", true}, {"C:", true},  {"z:\\x", true},
        {"data/x", false},    {"", false},       {"1:", false}, {"mypkg", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(uprv_pathIsAbsolute(c.path) != 0, c.absolute) << c.path;
    }
    EXPECT_FALSE(uprv_pathIsAbsolute(nullptr));
}

TEST_F(DataLoadingTest, SetCommonDataReplacesTheBuiltInPackageOnce) {
    Bytes pkg = makePackage({{"zyldt41l/uprops.zyl", makeItem("APPD", "")}});
    // With an 8-byte alignment prefix, as compiled into an image.
    std::vector<uint64_t> storage(pkg.size() / 8 + 2, 0);
    // The package starts one 8-byte word into the storage, after zero bytes. The two extra words
    // in the size cover this prefix and the rounding down of the division.
    memcpy(reinterpret_cast<uint8_t *>(storage.data()) + 8, pkg.data(), pkg.size());
    u_setDataDirectory("");
    UErrorCode status = U_ZERO_ERROR;
    udata_setCommonData(storage.data(), &status);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "APPD");
    status = U_ZERO_ERROR;
    udata_setCommonData(pkg.data(), &status);
    // The first package stays in place, and the caller learns of it through a warning, not an
    // error.
    EXPECT_EQ(status, U_USING_DEFAULT_WARNING);
    status = U_ZERO_ERROR;
    udata_setCommonData(nullptr, &status);
    // A null pointer is an error even though common data is already set, so the argument check
    // comes before the "already set" answer.
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);

    // Once the built-in data is in use, it stays.
    u_cleanup();
    // This open is what puts the built-in package into use; it must come before the next
    // udata_setCommonData call.
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "UPro");
    status = U_ZERO_ERROR;
    udata_setCommonData(pkg.data(), &status);
    EXPECT_EQ(status, U_USING_DEFAULT_WARNING);

    // A bad package is refused and the common data stays open to a good one.
    u_cleanup();
    Bytes bad = pkg;
    // The dataFormat lies at byte 12: 4 bytes of header size and magic, then 8 bytes of the info
    // record. Overwriting "CmnD" leaves a valid header of an unknown package format.
    memcpy(&bad[8 + 4], "XXXX", 4);
    status = U_ZERO_ERROR;
    udata_setCommonData(bad.data(), &status);
    EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
    status = U_ZERO_ERROR;
    udata_setCommonData(pkg.data(), &status);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "APPD");
}

TEST_F(DataLoadingTest, SetAppDataNeedsNoFiles) {
    Bytes pkg = makePackage({{"apppkg/name.t", makeItem("APPD", "")}});
    UErrorCode status = U_ZERO_ERROR;
    udata_setAppData("/some/dir/apppkg", pkg.data(), &status);  // the base name counts
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(openFormat("apppkg", "t", "name"), "APPD");
    udata_setAppData("apppkg", pkg.data(), &status);
    EXPECT_EQ(status, U_USING_DEFAULT_WARNING);
    // In the last row, adding 32 skips the whole header, so the call meets the table of contents
    // where the magic bytes should be.
    struct Case {
        const char *name;
        const void *data;
        UErrorCode expected;
    } cases[] = {
        {"x", nullptr, U_ILLEGAL_ARGUMENT_ERROR},
        {nullptr, pkg.data(), U_ILLEGAL_ARGUMENT_ERROR},
        {"dir/", pkg.data(), U_ILLEGAL_ARGUMENT_ERROR},
        {"x", pkg.data() + 32, U_INVALID_FORMAT_ERROR},  // not a package header
    };
    for (const Case &c : cases) {
        // Each row starts from a clear status, so an expected error from one row cannot pass for
        // the result of the next.
        status = U_ZERO_ERROR;
        udata_setAppData(c.name, c.data, &status);
        EXPECT_EQ(status, c.expected) << (c.name ? c.name : "(null)");
    }
}

TEST_F(DataLoadingTest, PointerTableOfContents) {
    // The entries are given as b before a; PointerPackage sorts them by name itself. It must stay
    // alive while the items are used, since its table holds pointers into its own storage.
    PointerPackage app(
        {{"ptrpkg/b.t", makeItem("PTRB", "")}, {"ptrpkg/a.t", makeItem("PTRA", "")}});
    UErrorCode status = U_ZERO_ERROR;
    udata_setAppData("ptrpkg", app.data(), &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(openFormat("ptrpkg", "t", "a"), "PTRA");
    EXPECT_EQ(openFormat("ptrpkg", "t", "b"), "PTRB");
    // A name past the last entry must end in a plain miss.
    EXPECT_EQ(openFormat("ptrpkg", "t", "c"), "U_FILE_ACCESS_ERROR");

    // The same table format is also accepted as common data, where it takes the place of the
    // built-in package.
    PointerPackage own({{"zyldt41l/uprops.zyl", makeItem("PTRO", "")}});
    u_setDataDirectory("");
    udata_setCommonData(own.data(), &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    UDataMemory *item = udata_open(nullptr, "zyl", "uprops", &status);
    EXPECT_EQ(formatOf(item), "PTRO");
    EXPECT_EQ(udata_getLength(item), -1);  // pointer entries carry no length
    udata_close(item);
}

}  // namespace
