// Common data packages: listing entries, and every kind of malformed package
// ending in an error code, never in a read outside the package.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data_fixtures.h"
#include "foundation/lifecycle.h"
#include "zyl/data.h"

using namespace zyltest;

namespace {

// Holds copies of what the enumeration reports, so the results stay usable after the callback has
// returned.
struct Listed {
    std::string name, format;
    int32_t length;
};

UBool U_EXPORT2 collect(void *context, const char *name, const UDataInfo *info, int32_t length) {
    (static_cast<std::vector<Listed> *>(context))
        ->push_back(
            {name, std::string(reinterpret_cast<const char *>(info->dataFormat), 4), length});
    return true;
}

UBool U_EXPORT2 stopAtOnce(void *, const char *, const UDataInfo *, int32_t) {
    return false;
}

// Cleans the library before and after each test, so that no cached mypkg passes from one test to
// the next. The temporary directory is a member and is removed after TearDown has run.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        u_cleanup();
        u_setDataDirectory(dir_.path().c_str());
    }
    void TearDown() override { u_cleanup(); }

    // Three sorted entries: a.t (16 bytes of payload), b.t, c.t.
    Bytes validPackage(Layout *layout) {
        // The resulting file is 226 bytes: header 0 to 32, count at 32, entries at 36, 44 and 52,
        // names at 60, 70 and 80, items at 96, 144 and 192. Offsets stored in the table count from
        // byte 32, not from the start of the file.
        return makePackage({{"mypkg/a.t", makeItem("AAAA", std::string(16, 'a'))},
                            {"mypkg/b.t", makeItem("BBBB", "b")},
                            {"mypkg/c.t", makeItem("CCCC", "cc")}},
                           layout);
    }
    TempDir dir_;
};

TEST_F(PackageTest, EnumeratesEntriesWithLengths) {
    Layout l;
    std::string file = dir_.put("mypkg.dat", validPackage(&l));
    std::vector<Listed> listed;
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(udata_enumPackageEntries(file.c_str(), collect, &listed, &status), 3);
    ASSERT_EQ(status, U_ZERO_ERROR);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, "mypkg/a.t");
    EXPECT_EQ(listed[0].format, "AAAA");
    EXPECT_EQ(listed[0].length, 48);  // 32-byte header + 16, up to the next item
    EXPECT_EQ(listed[2].name, "mypkg/c.t");
    // The last item starts at 192 in a file of 226 bytes, which gives 34: a 32-byte header and
    // "cc".
    EXPECT_EQ(listed[2].length, 34);  // the last one ends at the end of the file
    // The result is the number of entries in the package, not the number visited, so stopping
    // early still gives 3, and so does passing no callback at all.
    EXPECT_EQ(udata_enumPackageEntries(file.c_str(), stopAtOnce, nullptr, &status), 3);
    EXPECT_EQ(udata_enumPackageEntries(file.c_str(), nullptr, nullptr, &status), 3);

    // Every entry is found by the binary search, nothing else is.
    for (const char *name : {"a", "b", "c"}) {
        UDataMemory *item = udata_open("mypkg", "t", name, &status);
        EXPECT_EQ(status, U_ZERO_ERROR) << name;
        udata_close(item);
    }
    // The missing names cover every gap: 0 sorts before the first entry, aa between a and b, bb
    // between b and c, and d after the last.
    for (const char *name : {"0", "aa", "bb", "d"}) {
        status = U_ZERO_ERROR;
        EXPECT_EQ(udata_open("mypkg", "t", name, &status), nullptr);
        EXPECT_EQ(status, U_FILE_ACCESS_ERROR) << name;
    }

    // The built-in package lists "uprops".
    listed.clear();
    status = U_ZERO_ERROR;
    // A null path selects the built-in package.
    EXPECT_GE(udata_enumPackageEntries(nullptr, collect, &listed, &status), 1);
    EXPECT_EQ(status, U_ZERO_ERROR);
    bool found = false;
    // A length over 32 means there is something beyond a 32-byte header.
    for (const Listed &e : listed) found |= e.name == "zyldt41l/uprops.zyl" && e.length > 32;
    EXPECT_TRUE(found);

    status = U_ZERO_ERROR;
    udata_enumPackageEntries((dir_.path() + "/absent.dat").c_str(), collect, &listed, &status);
    EXPECT_EQ(status, U_FILE_ACCESS_ERROR);
    status = U_ZERO_ERROR;
    udata_enumPackageEntries(dir_.path().c_str(), collect, &listed, &status);  // a directory
    EXPECT_EQ(status, U_FILE_ACCESS_ERROR);
}

TEST_F(PackageTest, EmptyPackageIsValid) {
    std::string file = dir_.put("mypkg.dat", makePackage({}));
    UErrorCode status = U_ZERO_ERROR;
    // The null context is fine for collect here, because with no entries it is not called.
    EXPECT_EQ(udata_enumPackageEntries(file.c_str(), collect, nullptr, &status), 0);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(udata_open("mypkg", "t", "a", &status), nullptr);
    // An empty package is valid, so a missing entry is an access error and not a format error.
    EXPECT_EQ(status, U_FILE_ACCESS_ERROR);
}

// One way of breaking a valid package (three entries, see validPackage).
struct Breakage {
    const char *why;
    // Gets the intact package and the layout it was built with. Layout positions are file offsets,
    // so a value written into the table must have l.toc subtracted.
    void (*apply)(Bytes &b, const Layout &l);
};

const Breakage kBreakages[] = {
    {"zero-length file", [](Bytes &b, const Layout &) { b.clear(); }},
    {"truncated inside the header", [](Bytes &b, const Layout &) { b.resize(20); }},
    {"truncated inside the table of contents",
     [](Bytes &b, const Layout &l) { b.resize(l.entry(1) + 3); }},
    {"truncated inside the last item",
     [](Bytes &b, const Layout &l) { b.resize(l.dataAt[2] + 10); }},
    {"bad magic", [](Bytes &b, const Layout &) { b[3] = 0x28; }},
    {"header size past the end", [](Bytes &b, const Layout &) { set16(b, 0, 0xfff0); }},
    {"header size below 24", [](Bytes &b, const Layout &) { set16(b, 0, 4); }},
    {"big-endian package", [](Bytes &b, const Layout &) { b[8] = 1; }},
    {"EBCDIC package", [](Bytes &b, const Layout &) { b[9] = 1; }},
    {"not a package format", [](Bytes &b, const Layout &) { memcpy(&b[12], "CmnX", 4); }},
    {"format version 2", [](Bytes &b, const Layout &) { b[16] = 2; }},
    {"pointer table in a file", [](Bytes &b, const Layout &) { memcpy(&b[12], "ToCP", 4); }},
    {"count too large", [](Bytes &b, const Layout &l) { set32(b, l.toc, 0x10000000); }},
    {"count 0xffffffff", [](Bytes &b, const Layout &l) { set32(b, l.toc, 0xffffffff); }},
    {"name offset outside the file",
     [](Bytes &b, const Layout &l) { set32(b, l.entry(1), (uint32_t)(b.size() + 100)); }},
    {"name not terminated inside the file",
     [](Bytes &b, const Layout &l) {
         b.back() = 'z';  // the last item ends in "cc", no NUL
         set32(b, l.entry(2), (uint32_t)(b.size() - 2 - l.toc));
     }},
    {"data offset outside the file",
     [](Bytes &b, const Layout &l) { set32(b, l.entry(2) + 4, (uint32_t)(b.size() * 2)); }},
    {"last item's header does not fit",
     [](Bytes &b, const Layout &l) {
         set32(b, l.entry(2) + 4, (uint32_t)(b.size() - l.toc - 10));
     }},
    {"item without magic", [](Bytes &b, const Layout &l) { b[l.dataAt[1] + 2] = 0; }},
    {"item header size past the item",
     [](Bytes &b, const Layout &l) { set16(b, l.dataAt[0], 200); }},
    {"data offsets descending",
     [](Bytes &b, const Layout &l) {
         uint32_t first = get32(b, l.entry(0) + 4), second = get32(b, l.entry(1) + 4);
         set32(b, l.entry(0) + 4, second);
         set32(b, l.entry(1) + 4, first);
     }},
    {"names unsorted",
     [](Bytes &b, const Layout &l) {
         uint32_t first = get32(b, l.entry(0)), second = get32(b, l.entry(1));
         set32(b, l.entry(0), second);
         set32(b, l.entry(1), first);
     }},
    {"duplicate names",
     [](Bytes &b, const Layout &l) { set32(b, l.entry(1), get32(b, l.entry(0))); }},
};

TEST_F(PackageTest, MalformedPackagesAreInvalidFormat) {
    for (const Breakage &breakage : kBreakages) {
        u_cleanup();  // forget packages cached by earlier rows
        u_setDataDirectory(dir_.path().c_str());
        Layout l;
        Bytes b = validPackage(&l);
        breakage.apply(b, l);
        std::string file = dir_.put("mypkg.dat", b);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(udata_enumPackageEntries(file.c_str(), collect, nullptr, &status), 0);
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR) << breakage.why << " (listing)";
        for (const char *name : {"a", "b", "c"}) {
            status = U_ZERO_ERROR;
            EXPECT_EQ(udata_open("mypkg", "t", name, &status), nullptr);
            EXPECT_EQ(status, U_INVALID_FORMAT_ERROR)
                << breakage.why << " (opening " << name << ")";
        }
    }
}

// A table of contents whose count is one above what its length holds is
// rejected before any entry is read. The file is one page: a 4088-byte
// header, then 8 bytes of table, the count (1) and the first half of its
// entry; the other half would lie past the end of the file. The page after
// the one the file is mapped to is made inaccessible (a one-page hole in
// front of a guard page, where the next mapping goes), so reading on faults.
TEST_F(PackageTest, CountAboveWhatTheTableHoldsIsRejectedBeforeAnyEntryIsRead) {
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    if (page != 4096) {
        GTEST_SKIP() << "the fixture is laid out for 4096-byte pages";
    }
    Bytes b = makeItem("CmnD", "");
    set16(b, 0, 4088);
    b.resize(4088, 0);
    put32(b, 1);
    put32(b, 4);  // a name offset
    ASSERT_EQ(page, b.size());
    std::string file = dir_.put("mypkg.dat", b);
    void *area = mmap(nullptr, 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(MAP_FAILED, area);
    munmap(area, page);
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(0, udata_enumPackageEntries(file.c_str(), collect, nullptr, &status));
    EXPECT_EQ(U_INVALID_FORMAT_ERROR, status);
    munmap(static_cast<char *>(area) + page, page);
}

TEST_F(PackageTest, MalformedApplicationPackages) {
    // Without a known length, what the table itself says is still checked.
    Layout l;
    Bytes unsorted = validPackage(&l);
    // Row 21, names unsorted.
    kBreakages[21].apply(unsorted, l);
    Bytes noMagic = validPackage(&l);
    // Row 18, item without magic.
    kBreakages[18].apply(noMagic, l);
    Bytes descending = validPackage(&l);
    // Row 20, data offsets descending.
    kBreakages[20].apply(descending, l);
    for (const Bytes *b : {&unsorted, &noMagic, &descending}) {
        UErrorCode status = U_ZERO_ERROR;
        udata_setAppData("mypkg", b->data(), &status);
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
        status = U_ZERO_ERROR;
        // The same bytes go through the common data call as well, since both ways of registering a
        // package have to check its table.
        udata_setCommonData(b->data(), &status);
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
    }
    Bytes bad = makeItem("PTRA", "");
    // The magic is cleared before the package is built, because PointerPackage keeps its own copy
    // of the entries.
    bad[2] = 0;
    PointerPackage badItem({{"p/a.t", bad}});
    UErrorCode status = U_ZERO_ERROR;
    udata_setAppData("p", badItem.data(), &status);
    EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
}

}  // namespace
