// What the zyl commands do with their output and input at the edges: a
// write that fails (a full device, a closed stdout) is an error, exit 1,
// whatever the command; text from stdin comes out with exactly its own line
// ends (empty in, empty out); -o FILE appears only complete; a truncated data
// package is refused; a long conversion shows its progress when asked.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <string>

#include "support/tool_runner.h"

namespace {

const std::string kDir = ZYL_TEST_BINARY_DIR "/tests/tools/";
const std::string kZyl = ZYL_TEST_BINARY_DIR "/tools/zyl/zyl";

void writeFile(const std::string &path, const std::string &bytes) {
    ASSERT_TRUE(zyltest::putFile(path, bytes)) << path;
}

// Commands that read text from stdin. Each reads `input` (no final newline,
// an empty line inside) and writes `output`; the same with "\n\n" appended
// gives output + "\n\n".
struct TextCommand {
    const char *arguments;
    const char *input;
    const char *output;
};

const TextCommand kTextCommands[] = {
    {"case upper", "ab\n\nc\xC3\xA9", "AB\n\nC\xC3\x89"},
    {"case lower --utf16", "AB\n\nC", "ab\n\nc"},
    {"normalize nfd", "x\n\n\xC3\xA9", "x\n\ne\xCC\x81"},
    {"convert -f UTF-8 -t ISO-8859-1", "x\n\n\xC3\xA9", "x\n\n\xE9"},
    {"break word", "ab\n\nc d",
     "ab\xC3\xB7\n\nc\xC3\xB7 \xC3\xB7"
     "d\xC3\xB7"},
    {"bidi", "ab\n\nc", "ab\n\nc"},
    {"shape", "ab\n\nc", "ab\n\nc"},
    {"stringprep uidna", "AB\n\nC", "ab\n\nc"},
};

TEST(ZylOutput, StdinTextKeepsItsLineEnds) {
    const std::string in = kDir + "output-test.in";
    for (const TextCommand &c : kTextCommands) {
        const struct {
            std::string input, output;
            const char *why;
        } kForms[] = {
            {"", "", "empty input, empty output"},
            {c.input, c.output, "no newline at the end: none added"},
            {std::string(c.input) + "\n\n", std::string(c.output) + "\n\n",
             "empty last lines kept"},
        };
        for (const auto &form : kForms) {
            writeFile(in, form.input);
            zyltest::ToolRun run = zyltest::runZyl(std::string(c.arguments) + " - < " + in);
            EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << form.why;
            EXPECT_EQ(run.out, form.output) << c.arguments << ": " << form.why;
        }
    }
    remove(in.c_str());
}

// A write that fails is an error, whether the command writes with writeOut
// or with printf, a little or much (data list: more than the stdout buffer,
// so that the first failure comes long before the end).
TEST(ZylOutput, WriteFailuresAreErrors) {
    const char *const kCommands[] = {
        "convert -f UTF-8 -t UTF-16LE",
        "case upper -",
        "normalize nfc -",
        "break word -",
        "set '[a-z]' --list",
        "data list",
        "props U+0041",
        "version",
        "help",
        "help convert",
    };
    const std::string in = kDir + "write-failure.in";
    writeFile(in, "some text\nmore text\n");
    const struct {
        const char *redirection;
        const char *message;
    } kOutputs[] = {
        {"> /dev/full", "zyl: write error: No space left on device\n"},
        {">&-", "zyl: write error: Bad file descriptor\n"},
    };
    for (const char *command : kCommands) {
        for (const auto &output : kOutputs) {
            zyltest::ToolRun run = zyltest::runCommand("(" + kZyl + " " + command + " < " + in +
                                                       " " + output.redirection + ")");
            EXPECT_EQ(run.exitCode, 1) << command << " " << output.redirection;
            EXPECT_EQ(run.out, output.message) << command << " " << output.redirection;
        }
    }
    remove(in.c_str());
}

// A package cut short inside its table of contents or inside an item's
// header is refused. (A cut inside the last item's payload cannot be seen in
// the package: the last item ends where the file ends.)
TEST(ZylOutput, TruncatedPackageIsRefused) {
    const std::string package = zyltest::fileBytes(ZYL_TEST_BINARY_DIR "/zyldt41l.dat");
    ASSERT_GT(package.size(), 100000u);
    // The length of the last item, from the end of the listing of the whole.
    std::string listing =
        zyltest::runZyl(std::string("data list ") + ZYL_TEST_BINARY_DIR + "/zyldt41l.dat").out;
    size_t lastLine = listing.rfind('\n', listing.rfind('\n', listing.size() - 2) - 1) + 1;
    size_t lastItem = std::stoul(listing.substr(lastLine + 40));
    const std::string cut = kDir + "truncated.dat";
    const struct {
        size_t length;
        const char *why;
    } kCuts[] = {
        {3000, "inside the table of contents"},
        {package.size() / 2, "inside an item in the middle"},
        {package.size() - lastItem + 10, "inside the header of the last item"},
    };
    for (const auto &c : kCuts) {
        writeFile(cut, package.substr(0, c.length));
        zyltest::ToolRun run = zyltest::runZyl("data list " + cut);
        EXPECT_EQ(run.exitCode, 1) << c.why;
        EXPECT_EQ(run.out,
                  "zyl data: '" + cut + "' is not a valid data package (U_INVALID_FORMAT_ERROR)\n")
            << c.why;
    }
    remove(cut.c_str());
}

// -o FILE: a conversion that fails leaves FILE as it was and no temporary
// file behind; one that succeeds may overwrite its own input; a FIFO is
// written, not replaced.
TEST(ZylOutput, OutputFileAppearsOnlyComplete) {
    const std::string dir = kDir + "output-file/";
    ASSERT_EQ(zyltest::runCommand("rm -rf " + dir + " && mkdir " + dir).exitCode, 0);
    writeFile(dir + "in.txt", "caf\xC3\xA9\n");
    writeFile(dir + "target", "the old text\n");
    chmod((dir + "target").c_str(), 0640);
    const struct {
        const char *arguments;  // in dir
        int exitCode;
        const char *target;  // afterwards
        const char *why;
    } kCases[] = {
        {"-f UTF-8 -t US-ASCII --callback stop -o target in.txt", 1, "the old text\n",
         "unconvertible text"},
        {"-f UTF-8 -t UTF-8 -o target in.txt missing.txt", 1, "the old text\n", "a missing input"},
        {"-f no-such-charset -t UTF-8 -o target in.txt", 1, "the old text\n", "an unknown charset"},
        {"-f UTF-8 -t ISO-8859-1 -o target target in.txt", 0, "the old text\ncaf\xE9\n",
         "the target is also an input"},
    };
    for (const auto &c : kCases) {
        zyltest::ToolRun run =
            zyltest::runCommand("cd " + dir + " && " + kZyl + " convert " + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.why << "\n" << run.out;
        EXPECT_EQ(zyltest::fileBytes(dir + "target"), c.target) << c.why;
        EXPECT_EQ(zyltest::runCommand("ls " + dir).out, "in.txt\ntarget\n") << c.why;
    }
    struct stat st = {};
    ASSERT_EQ(stat((dir + "target").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";

    zyltest::ToolRun fifo = zyltest::runCommand(
        "cd " + dir + " && mkfifo pipe && { cat pipe > got & } && " + kZyl +
        " convert -f UTF-8 -t ISO-8859-1 -o pipe in.txt && wait && test -p pipe && cat got");
    EXPECT_EQ(fifo.exitCode, 0) << fifo.out;
    EXPECT_EQ(fifo.out, "caf\xE9\n");
    zyltest::runCommand("rm -rf " + dir);
}

// A command that cannot get the memory it needs (here for a line of 15 MB
// under a 40 MB address space; the tool itself needs about 20 MB) says so
// and exits 1 instead of aborting. The sanitizers reserve far more address
// space than any such limit, so their builds skip this.
TEST(ZylOutput, OutOfMemoryIsAnError) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need an unlimited address space";
#endif
    const std::string in = kDir + "long-line.in";
    writeFile(in, std::string(15u << 20, 'a'));
    zyltest::ToolRun small =
        zyltest::runCommand("(ulimit -v 40000; echo abc | " + kZyl + " case upper -)");
    EXPECT_EQ(small.exitCode, 0) << small.out;
    zyltest::ToolRun run = zyltest::runCommand("(ulimit -v 40000; " + kZyl + " case upper - < " +
                                               in + " > /dev/null)");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "zyl: out of memory\n");
    remove(in.c_str());
}

// Progress on input over 64 MB: a sparse file of NULs (valid UTF-8, nothing
// on the disk). With stderr redirected it shows only when asked.
TEST(ZylOutput, LongConversionShowsProgressWhenAsked) {
    const std::string big = kDir + "progress.in";
    ASSERT_EQ(zyltest::runCommand("truncate -s 70M " + big).exitCode, 0);
    const std::string command = kZyl + " convert -f UTF-8 -t UTF-16LE " + big + " 2>&1 >/dev/null";
    zyltest::ToolRun asked = zyltest::runCommand("(" + command + " --progress)");
    EXPECT_EQ(asked.exitCode, 0);
    EXPECT_EQ(asked.out.compare(0, 24, "zyl convert: 73.4 MB in "), 0) << asked.out;
    zyltest::ToolRun quiet = zyltest::runCommand("(" + command + ")");
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out, "");
    remove(big.c_str());
}

}  // namespace
