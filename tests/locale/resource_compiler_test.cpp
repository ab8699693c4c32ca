// zylmakeres, our resource compiler: malformed sources are rejected as
// FILE:LINE: reason and write nothing; the printer's canonical source reads
// back as the same bundle. (What the compiler writes is tested by reading
// it: the test tree of resource_bundle_test.cpp is compiled by it.)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "bundle_source.h"
#include "support/tool_runner.h"

namespace {

// The arguments join the compiler's path in one command string, so callers put the spaces between
// options and file names themselves.
zyltest::ToolRun runCompiler(const std::string &args) {
    return zyltest::runCommand(std::string(ZYL_MAKERES) + " " + args);
}

// Every test runs on a fixture object of its own, so each one gets a fresh directory from SetUp
// and loses it, with all it wrote, in TearDown.
class ResourceCompiler : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zyl-zylgen-XXXXXX";
        const char *dir = mkdtemp(pattern);
        ASSERT_NE(nullptr, dir);
        dir_ = dir;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }
    // Returns the full path, ready to be put on a command line. Binary mode and the explicit size
    // keep the bytes as given, which the ill-formed UTF-8 rows depend on.
    std::string write(const std::string &name, const std::string &text) {
        std::string path = dir_ + "/" + name;
        FILE *f = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        return path;
    }
    std::string dir_;
};

TEST_F(ResourceCompiler, RejectsMalformedSourcesWithTheirLine) {
    // Each message starts with the line to blame, which for an unclosed '{' or '[' is the line
    // that opened it and not the end of the input. The integer rows sit just past the limits:
    // 0x10000000 needs a 29th bit, and -134217729 is one below -2^27.
    struct Case {
        const char *source;
        const char *message;  // after "FILE:"
    } cases[] = {
        {"a = \"x\"\nb = \"unterminated\n", "2: unterminated string"},
        {"a = {\n  b = \"x\"\n", "1: '{' is never closed"},
        {"a = [\"x\", \"y\"\n", "1: '[' is never closed"},
        {"a = \"x\"\na = \"y\"\n", "2: duplicate key 'a' (first at line 1)"},
        {"t = {\n  k = \"1\"\n  k = \"2\"\n}\n", "3: duplicate key 'k' (first at line 2)"},
        {"a \"x\"\n", "1: expected '=' after the key 'a'"},
        {"a = \n", "1: expected a value"},
        {"a = \"x\" b = \"y\"\n", "1: expected ',' or a new line after the value"},
        {"a = int 0x10000000\n", "1: 28-bit integer out of range"},
        {"a = int -134217729\n", "1: 28-bit integer out of range"},
        {"a = int 12x\n", "1: bad 28-bit integer"},
        {"a = ints [1, 0x100000000]\n", "1: 32-bit integer out of range"},
        {"a = bytes \"0g\"\n", "1: bytes take hex digits only"},
        {"a = bytes \"012\"\n", "1: bytes need an even number of hex digits"},
        {"a = alias \"\"\n", "1: empty alias"},
        {"a = alias \"d\xc3\xa9/x\"\n",
         "1: the alias \"d\xc3\xa9/x\" has non-invariant characters"},
        {"\"k\xc3\xa9y\" = \"x\"\n", "1: the key \"k\xc3\xa9y\" has non-invariant characters"},
        {"\"\" = \"x\"\n", "1: empty key"},
        {"a = \"\\q\"\n", "1: unknown escape '\\q'"},
        {"a = \"\\u12\"\n", "1: \\u needs 4 hex digits"},
        {"a = \"\\U00110000\"\n", "1: \\U escape beyond U+10FFFF"},
        {"a = \"x\"\nb = \"\xff\"\n", "2: ill-formed UTF-8"},
        {"a = \"\xed\xa0\x80\"\n", "1: ill-formed UTF-8"},
        {"a = blob \"x\"\n", "1: unknown value type 'blob'"},
        {"@fallback\n", "1: unknown directive '@fallback'"},
        {"t = {\n  @nofallback\n}\n", "2: '@' directives belong at the top level"},
        {"}\n", "1: unexpected '}'"},
    };
    for (const Case &c : cases) {
        std::string src = write("bad.txt", c.source);
        std::string out = dir_ + "/bad.res";
        // All rows share one output path. A file left there by an earlier row would make the check
        // for unwritten output fail for the wrong row.
        remove(out.c_str());
        zyltest::ToolRun run = runCompiler("-o " + out + " " + src);
        EXPECT_EQ(1, run.exitCode) << c.source;
        // Only the start of the output is compared, so more text may follow the message. For a
        // path of 30 characters and "1: empty key" (12), the prefix is 30 + 1 + 12 = 43
        // characters, the 1 being the colon after the path.
        EXPECT_EQ(src + ":" + c.message, run.out.substr(0, src.size() + 1 + strlen(c.message)))
            << run.out;
        EXPECT_NE(0, access(out.c_str(), F_OK)) << "wrote output for " << c.source;
    }
    // Exit code 2 stands for a wrong command line, 1 for an input that cannot be read or compiled.
    EXPECT_EQ(2, runCompiler("").exitCode);
    EXPECT_EQ(2, runCompiler(write("ok.txt", "a = \"x\"\n")).exitCode);  // no -o
    EXPECT_EQ(1, runCompiler("-o " + dir_ + "/x.res " + dir_ + "/missing.txt").exitCode);
}

TEST_F(ResourceCompiler, PrintedSourcesReadBackAsTheSameBundle) {
    const char *source = R"(# every kind of value
@nofallback
s = "quote \" backslash \\ tab \t new line \n control \u0001 lone \udc00 pair \U0001F600 é"
"key with spaces" = ""
t = {
    inner = table32 {
        k = int -5
    }
    list = ["a", ["nested"], {x = bytes "00ff"}]
    vec = ints [0, -1, 2147483647]
    link = alias "/LOCALE/t/inner"
}
empty = {}
emptyList = []
)";
    zylgen::Bundle first = zylgen::parseBundle(source);
    // The comment has two lines to show that the printer puts '#' before each of them; a bare
    // second line would not parse as a comment.
    std::string printed = zylgen::printBundle(first, "a comment\nof two lines");
    zylgen::Bundle second = zylgen::parseBundle(printed);
    EXPECT_EQ(printed, zylgen::printBundle(second, "a comment\nof two lines"));
    // Equal text is not enough: a value dropped by the first print would be missing from both
    // texts. Comparing the compiled bytes with those of the original source catches such a loss.
    EXPECT_EQ(zylgen::writeBundle(first), zylgen::writeBundle(second));
    EXPECT_TRUE(second.noFallback);
    // A position of 0 means the printed text begins with the comment, directly followed by the
    // directive.
    EXPECT_EQ(0u, printed.find("# a comment\n# of two lines\n@nofallback\n"));
}

}  // namespace
