// Converting and checking data packages from the command line: zyl data swap
// and check, and zylpkg's swap, check, add, replace and remove, on copies of
// a small package (one item of most formats, from the built package) in a
// temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/tool_runner.h"

namespace {

using zyltest::ToolRun;

// The tests run the built command line tools as child processes and judge them by exit status,
// printed text and the bytes of the files they leave. The built package is only ever an input:
// edits go to copies in the fixture's temporary folder, so it also serves as the reference that a
// reversed swap or edit must match byte for byte. Refused data is expected to give exit 1 and a
// wrong command line exit 2.
const std::string kPackage = std::string(ZYL_TEST_BINARY_DIR) + "/tests/tools/zyltestswap.dat";

// The arguments join the command line unquoted, so callers pass paths without spaces.
ToolRun zylpkg(const std::string &arguments) {
    return zyltest::runCommand(std::string(ZYL_TEST_BINARY_DIR) + "/tools/datapkg/zylpkg " +
                               arguments);
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so the tests check a tool's exit status before they compare its output.
std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DataSwapTool : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zyl-swap-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // This runs even after a failed SetUp; dir_ is then still empty and rm -rf '' removes nothing.
    void TearDown() override { zyltest::runCommand("rm -rf '" + dir_ + "'"); }
    std::string path(const std::string &name) const { return dir_ + "/" + name; }
    // A copy of the package whose StringPrep profile "uidna" is cut to
    // 100 bytes: its header passes, its structure does not.
    std::string brokenPackage() {
        std::string broken = path("broken.dat");
        zyltest::runCommand("cp '" + kPackage + "' '" + broken + "'");
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(zylpkg("extract " + broken + " uidna.spp " + path("uidna.spp")).exitCode, 0);
        zyltest::runCommand("head -c 100 '" + path("uidna.spp") + "' > '" + path("cut.spp") + "'");
        // Replacing must succeed with the cut item, so that the damage is left for a later check
        // or swap to find.
        EXPECT_EQ(zylpkg("replace " + broken + " uidna.spp=" + path("cut.spp")).exitCode, 0);
        return broken;
    }
    std::string dir_;
};

TEST_F(DataSwapTool, ZylSwapsEveryFormAndBack) {
    struct Case {
        const char *to;
        const char *refusedAs;  // what zyl data check says of the swapped package
    } cases[] = {{"be", "big-endian, ASCII"}, {"ebcdic", "big-endian, EBCDIC"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        ToolRun out = zyltest::runZyl(std::string("data swap --to ") + c.to + " " + kPackage + " " +
                                      path("out.dat"));
        // The steps below read out.dat, so a failed swap ends the test here.
        ASSERT_EQ(out.exitCode, 0) << out.out;
        ToolRun check = zyltest::runZyl("data check " + path("out.dat"));
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_NE(check.out.find(c.refusedAs), std::string::npos) << check.out;
        // Back in place (the output may be the input).
        ASSERT_EQ(zyltest::runZyl("data swap --to le " + path("out.dat") + " " + path("out.dat"))
                      .exitCode,
                  0);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary packages.
        EXPECT_TRUE(readFile(path("out.dat")) == readFile(kPackage));
    }
    // The unswapped package passes, so the refusals above come from the swapped form and not from
    // the content.
    EXPECT_EQ(zyltest::runZyl("data check " + kPackage).exitCode, 0);
}

TEST_F(DataSwapTool, ZylCheckNamesTheFaultyItem) {
    std::string broken = brokenPackage();
    ToolRun check = zyltest::runZyl("data check " + broken);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.out.find("zyl data: "), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("uidna.spp"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("U_INDEX_OUTOFBOUNDS_ERROR"), std::string::npos) << check.out;
    // A swap fails the same way and writes nothing.
    ToolRun swap = zyltest::runZyl("data swap --to be " + broken + " " + path("never.dat"));
    EXPECT_EQ(swap.exitCode, 1);
    EXPECT_NE(access(path("never.dat").c_str(), F_OK), 0);

    struct Usage {
        // In turn: an unknown form, no --to at all, and no file to check.
        const char *arguments;
    } usages[] = {{"data swap --to xx a b"}, {"data swap a b"}, {"data check"}};
    for (const Usage &u : usages) {
        ToolRun run = zyltest::runZyl(u.arguments);
        EXPECT_EQ(run.exitCode, 2) << u.arguments;
        EXPECT_NE(run.out.find("usage: zyl data"), std::string::npos) << run.out;
    }
    // The command line is well formed here, so a missing file gives 1, not the 2 of a usage error.
    EXPECT_EQ(zyltest::runZyl("data check " + path("missing.dat")).exitCode, 1);
}

TEST_F(DataSwapTool, ZylpkgEditsSwapsAndChecks) {
    std::string copy = path("copy.dat");
    zyltest::runCommand("cp '" + kPackage + "' '" + copy + "'");
    // The extracted file is what add puts back below, so it must exist before the item is removed.
    ASSERT_EQ(zylpkg("extract " + copy + " uidna.spp " + path("uidna.spp")).exitCode, 0);
    ASSERT_EQ(zylpkg("remove " + copy + " uidna.spp").exitCode, 0);
    EXPECT_EQ(zylpkg("list " + copy).out.find("uidna.spp"), std::string::npos);
    // Replace needs an item that is already there, while add refuses one that is: the second add
    // below fails for that reason.
    EXPECT_EQ(zylpkg("replace " + copy + " uidna.spp=" + path("uidna.spp")).exitCode, 1);
    ASSERT_EQ(zylpkg("add " + copy + " uidna.spp=" + path("uidna.spp")).exitCode, 0);
    EXPECT_TRUE(readFile(copy) == readFile(kPackage)) << "remove then add restores the package";
    ToolRun twice = zylpkg("add " + copy + " uidna.spp=" + path("uidna.spp"));
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.out.find("exists"), std::string::npos) << twice.out;

    ToolRun list = zylpkg("list " + kPackage);
    // Items are listed with the package name in front, though the commands above take the bare
    // name.
    EXPECT_NE(list.out.find("zyltestswap/uidna.spp                    spp"), std::string::npos)
        << list.out.substr(0, 400);

    ASSERT_EQ(zylpkg("swap --to ebcdic " + kPackage + " " + path("e.dat")).exitCode, 0);
    EXPECT_EQ(zylpkg("check " + path("e.dat")).exitCode, 1);
    ASSERT_EQ(zylpkg("swap --to le " + path("e.dat") + " " + path("l.dat")).exitCode, 0);
    EXPECT_TRUE(readFile(path("l.dat")) == readFile(kPackage));
    EXPECT_EQ(zylpkg("check " + kPackage).exitCode, 0);
    ToolRun broken = zylpkg("check " + brokenPackage());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.out.find("entry 'zyltestswap/uidna.spp'"), std::string::npos) << broken.out;
}

}  // namespace
