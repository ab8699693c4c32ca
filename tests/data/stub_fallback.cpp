// The library linked with the stub data (a built-in package without
// entries), as build-time tools link it: requests for the library's own data
// fall back to the package file zyldt41l.dat in the data directory.
// Its own executable: the other suites link the real data library.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "data_fixtures.h"
#include "foundation/lifecycle.h"
#include "zyl/data.h"

using namespace zyltest;

namespace {

std::string openFormat(const char *path, const char *type, const char *name) {
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open(path, type, name, &status);
    if (U_FAILURE(status)) {
        return u_errorName(status);
    }
    UDataInfo info;
    info.size = sizeof(info);
    udata_getInfo(item, &info);
    udata_close(item);
    return std::string(reinterpret_cast<const char *>(info.dataFormat), 4);
}

class StubFallbackTest : public ::testing::Test {
protected:
    void SetUp() override { u_cleanup(); }
    void TearDown() override { u_cleanup(); }
    TempDir dir_;
};

TEST_F(StubFallbackTest, StubAloneHasNoEntries) {
    u_setDataDirectory("");
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(udata_enumPackageEntries(nullptr, nullptr, nullptr, &status), 0);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "U_FILE_ACCESS_ERROR");
    u_setDataDirectory(dir_.path().c_str());  // no zyldt41l.dat there
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "U_FILE_ACCESS_ERROR");
}

TEST_F(StubFallbackTest, PackageFileReplacesTheStub) {
    std::string file = dir_.put(
        "zyldt41l.dat", makePackage(sorted({{"zyldt41l/uprops.zyl", makeItem("FILE", "")},
                                            {"zyldt41l/brkitr/word.brk", makeItem("WORD", "")}})));
    u_setDataDirectory(dir_.path().c_str());
    udata_setFileAccess(UDATA_ONLY_PACKAGES, nullptr);
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "FILE");
    EXPECT_EQ(openFormat("zyldt41l-brkitr", "brk", "word"), "WORD");
    // Installed as the library's own data: found without the file now...
    remove(file.c_str());
    EXPECT_EQ(openFormat("ZYLDATA", "zyl", "uprops"), "FILE");
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(udata_enumPackageEntries(nullptr, nullptr, nullptr, &status), 2);
    // ... and too late for udata_setCommonData.
    udata_setCommonData(makePackage({}).data(), &status);
    EXPECT_EQ(status, U_USING_DEFAULT_WARNING);
    // u_cleanup returns to the stub.
    u_cleanup();
    u_setDataDirectory(dir_.path().c_str());
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "U_FILE_ACCESS_ERROR");
    udata_setFileAccess(UDATA_FILES_FIRST, nullptr);
}

TEST_F(StubFallbackTest, AnEmptyPackageFileDoesNotReplaceTheStub) {
    dir_.put("zyldt41l.dat", makePackage({}));
    u_setDataDirectory(dir_.path().c_str());
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "U_FILE_ACCESS_ERROR");
    dir_.put("zyldt41l/uprops.zyl", makeItem("LOOS", ""));  // loose files still work
    EXPECT_EQ(openFormat(nullptr, "zyl", "uprops"), "LOOS");
}

}  // namespace
