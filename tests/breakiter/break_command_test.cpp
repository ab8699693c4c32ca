// zyl break as a user meets it: the marks, the statuses, rule files and errors.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "support/tool_runner.h"

namespace {

struct Case {
    const char *arguments;
    int exitCode;
    const char *expectedText;  // must occur in the output
};

const Case kCases[] = {
    {"break word 'Hello, world.'", 0, "Hello\xC3\xB7,\xC3\xB7 \xC3\xB7world\xC3\xB7.\xC3\xB7\n"},
    // The kinds of words: letters 200, none 0, numbers 100, ideographs 400, kana 300.
    {"break word --status 'Hi 42 \xE6\x97\xA5 \xE3\x82\xAB\xE3\x82\xBF'", 0,
     "Hi\xC3\xB7{200} \xC3\xB7{0}42\xC3\xB7{100} \xC3\xB7{0}\xE6\x97\xA5\xC3\xB7{400} "
     "\xC3\xB7{0}\xE3\x82\xAB\xE3\x82\xBF\xC3\xB7{300}\n"},
    // A combining mark and a Hangul syllable sequence stay one character.
    {"break char \"$(printf 'e\\314\\201\\341\\204\\200\\341\\205\\241x')\"", 0,
     "e\xCC\x81\xC3\xB7\xE1\x84\x80\xE1\x85\xA1\xC3\xB7x\xC3\xB7\n"},
    // Lines: soft breaks after spaces, a hard one at the line end (before its line feed).
    {"break line --status \"$(printf 'a b\\nc')\"", 0,
     "a \xC3\xB7{0}b\n\xC3\xB7{100}c\xC3\xB7{0}\n"},
    // SB8: after "ATerm Sp" a lower-case letter goes on; after "?" it does not.
    {"break sentence 'One. Two? three. four.'", 0,
     "One. \xC3\xB7Two? \xC3\xB7three. four.\xC3\xB7\n"},
    {"break title \"hello wORLD it's\"", 0,
     "hello\xC3\xB7 \xC3\xB7wORLD\xC3\xB7 \xC3\xB7it's\xC3\xB7"},
    // Thai words come from the dictionary, in words and in lines.
    {"break word 'แมวกินปลา'", 0, "แมว\xC3\xB7กิน\xC3\xB7ปลา\xC3\xB7\n"},
    {"break line 'ภาษาไทย ภาษา'", 0, "ภาษา\xC3\xB7ไทย \xC3\xB7ภาษา\xC3\xB7\n"},
    // Rules by locale: Japanese lines break before small kana; unknown locales are root's.
    {"break line --locale ja '\xE3\x82\xB8\xE3\x83\xA3\xE3\x82\xBA'", 0,
     "\xE3\x82\xB8\xC3\xB7\xE3\x83\xA3\xC3\xB7\xE3\x82\xBA\xC3\xB7\n"},
    {"break line '\xE3\x82\xB8\xE3\x83\xA3\xE3\x82\xBA'", 0,
     "\xE3\x82\xB8\xE3\x83\xA3\xC3\xB7\xE3\x82\xBA\xC3\xB7\n"},
    {"break word --locale xx_YY 'a b'", 0,
     "a\xC3\xB7 \xC3\xB7"
     "b\xC3\xB7\n"},
    {"break word --locale ja --rules x.txt a", 2, "usage: zyl break"},
    // Every line of the input is broken on its own; the bytes are kept.
    {"break char - < " ZYL_TEST_SOURCE_DIR "/tests/breakiter/data/two_lines.txt", 0,
     "a\xC3\xB7"
     "b\xC3\xB7\nc\xC3\xB7"
     "d\xC3\xB7\n"},
    {"break word --rules " ZYL_TEST_SOURCE_DIR "/datapkg/brkitr/word.txt 'a b'", 0,
     "a\xC3\xB7 \xC3\xB7"
     "b\xC3\xB7"},
    {"break word \"$(printf 'a\\377')\"", 1, "zyl break: invalid UTF-8 at byte offset 1"},
    {"break word --rules /no/such/file x", 1, "zyl break: cannot read /no/such/file"},
    {"break kind x", 2, "usage: zyl break"},
    {"break word --rules", 2, "usage: zyl break"},
    {"break", 2, "usage: zyl break"},
};

TEST(ZylBreak, MarksStatusesAndErrors) {
    for (const Case &c : kCases) {
        zyltest::ToolRun run = zyltest::runZyl(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << "zyl " << c.arguments << "\n" << run.out;
        EXPECT_NE(std::string::npos, run.out.find(c.expectedText)) << "zyl " << c.arguments << "\n"
                                                                   << run.out;
    }
}

// A rule file that does not compile: the compiler's error with its line and
// column (that of the character after the undefined name).
TEST(ZylBreak, MalformedRuleFileNamesLineAndColumn) {
    std::string path = std::string(ZYL_TEST_BINARY_DIR) + "/break_command_bad_rules.txt";
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("$a = [abc];\n$a $b;\n", f);
    fclose(f);
    zyltest::ToolRun run = zyltest::runZyl("break word --rules " + path + " x");
    EXPECT_EQ(1, run.exitCode) << run.out;
    EXPECT_NE(std::string::npos, run.out.find(path + ":2:6: U_BRK_UNDEFINED_VARIABLE")) << run.out;
}

}  // namespace
