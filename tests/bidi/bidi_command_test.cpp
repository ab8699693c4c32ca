// zyl bidi and zyl shape: what a user sees, line ends kept, and the messages
// for bad input and bad arguments.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "support/tool_runner.h"

namespace {

TEST(BiDiCommands, OutputAndErrors) {
    struct {
        const char *arguments;
        int exitCode;
        const char *expected;  // the whole output, or (exit code != 0) a part of it
    } const kCases[] = {
        {"bidi 'abc \xd7\x90\xd7\x91\xd7\x92'", 0, "abc \xd7\x92\xd7\x91\xd7\x90\n"},
        {"bidi --dir rtl 'a (\xd7\x90)'", 0, "(\xd7\x90) a\n"},  // mirrored in the RTL run
        {"bidi --levels 'ab \xd7\x90\xd7\x91'", 0, "0 0 0 1 1\n"},
        {"bidi --levels '\xf0\x9d\x84\x9e\xd7\x90'", 0, "0 1\n"},  // per code point
        {"bidi --runs 'ab \xd7\x90\xd7\x91 cd'", 0, "0-3:ltr 3-5:rtl 5-8:ltr\n"},
        {"bidi --map 'ab \xd7\x90\xd7\x91'", 0, "0 1 2 4 3\n"},
        {"bidi --mode runs-only 'abc \xd7\x90\xd7\x91'", 0, "\xd7\x90\xd7\x91 abc\n"},
        {"bidi --map --mode inverse-like-direct '\xd7\x90\xd7\x91 12 ab'", 0,
         "- 6 7 - 5 3 4 2 1 0\n"},  // "-": the inserted marks
        {"bidi - < /dev/null", 0, ""},
        {"bidi \"$(printf 'a\\377')\"", 1, "zyl bidi: invalid UTF-8 at line 1, byte offset 1"},
        {"bidi --dir up abc", 2, "usage: zyl bidi"},
        {"bidi --mode sideways abc", 2, "usage: zyl bidi"},
        {"bidi a b", 2, "usage: zyl bidi"},
        {"shape '\xd8\xa8\xd8\xa8'", 0, "\xef\xba\x91\xef\xba\x90\n"},
        {"shape '\xd9\x84\xd8\xa7'", 0, "\xef\xbb\xbb\n"},
        {"shape --length end '\xd9\x84\xd8\xa7'", 0, "\xef\xbb\xbb \n"},
        {"shape --unshape '\xef\xbb\xbb'", 0, "\xd9\x84\xd8\xa7\n"},
        {"shape --letters none --digits en2an --extended 12", 0, "\xdb\xb1\xdb\xb2\n"},
        {"shape --digits en2an-after-al '\xd8\xa8 1 a 2'", 0, "\xef\xba\x8f \xd9\xa1 a 2\n"},
        {"shape --unshape --length near '\xef\xbb\xbb'", 1,
         "zyl shape: line 1: no space for a Lam-Alef expansion"},
        {"shape \"$(printf '\\330')\"", 1, "zyl shape: invalid UTF-8 at line 1, byte offset 0"},
        {"shape --digits nine 1", 2, "usage: zyl shape"},
        {"shape --length", 2, "usage: zyl shape"},
    };
    for (const auto &c : kCases) {
        zyltest::ToolRun run = zyltest::runZyl(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.arguments << "\n" << run.out;
        if (c.exitCode == 0) {
            EXPECT_EQ(c.expected, run.out) << c.arguments;
        } else {
            EXPECT_NE(std::string::npos, run.out.find(c.expected)) << c.arguments << "\n"
                                                                   << run.out;
        }
    }
}

// Runs zyl with input, the exact bytes, on stdin.
zyltest::ToolRun runWithInput(const std::string &arguments, const std::string &input) {
    char path[] = "/tmp/zyl_bidi_input_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ((ssize_t)input.size(), write(fd, input.data(), input.size()));
    close(fd);
    zyltest::ToolRun run = zyltest::runZyl(arguments + " < " + path);
    unlink(path);
    return run;
}

TEST(BiDiCommands, LinesKeepTheirEnds) {
    // Each line is a paragraph of its own (the second is RTL), CR LF and a
    // missing final line end come out as they went in.
    zyltest::ToolRun run =
        runWithInput("bidi", "ab \xd7\x90\xd7\x91\r\n\xd7\x90\xd7\x91 cd\n\nend");
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ("ab \xd7\x91\xd7\x90\r\ncd \xd7\x91\xd7\x90\n\nend", run.out);
    run = runWithInput("shape -", "\xd8\xa8\xd8\xa8\n\xd8\xa8");
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ("\xef\xba\x91\xef\xba\x90\n\xef\xba\x8f", run.out);
    // A bad line stops the output after the lines before it.
    run = runWithInput("bidi", "ok\nb\xc0\xaf"
                               "d\nnever\n");
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("ok\n"));
    EXPECT_NE(std::string::npos,
              run.out.find("zyl bidi: invalid UTF-8 at line 2, byte offset 1\n"));
    EXPECT_EQ(std::string::npos, run.out.find("never"));
}

}  // namespace
