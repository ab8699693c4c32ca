// zyl convert with iconv's command lines against the system's iconv: the
// same options and input give the same output bytes and the same exit
// status, for charsets both know. Skipped where /usr/bin/iconv is absent.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/tool_runner.h"

namespace {

// One table of cases drives both tools: for each row the same option line runs first with the
// system's iconv, then with zyl convert, and the two results are compared. Index 0 of the paired
// arrays is the reference and index 1 is zyl. The input and output files have fixed names in the
// build folder and are rewritten or removed for each case, so no result carries over to the next.
const char kIconv[] = "/usr/bin/iconv";
const std::string kDir = ZYL_TEST_BINARY_DIR "/tests/tools/";

// A failed ASSERT returns from this function only; the caller goes on with the failure recorded.
void writeFile(const std::string &path, const std::string &bytes) {
    ASSERT_TRUE(zyltest::putFile(path, bytes)) << path;
}

// The search starts again from the beginning after each replacement, so the new text must not
// contain the old, or the loop would not end.
std::string replaceAll(std::string text, const std::string &from, const std::string &to) {
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    return text;
}

struct Case {
    const char *options;  // IN, IN2: the input files; OUT: an output file
    // A std::string, so that it can hold NUL bytes: the UTF-16BE case gives its length, 6, since a
    // plain literal would end at its first byte, 00.
    std::string input;
    const char *why;
    // zyl's exit status where it differs from iconv's on purpose, else -1:
    // after -c omitted something zyl exits 1, as both do after //IGNORE
    // (the system's iconv exits 0 there, which hides that text was lost).
    int zylExitCode = -1;
};

TEST(ZylConvertAsIconv, SameOutputAndExitStatus) {
    if (access(kIconv, X_OK) != 0) GTEST_SKIP() << "no " << kIconv;
    const std::string allLatin1 = [] {
        std::string s;
        // The counter is an int because a char could not count past 0xff to end the loop. It
        // yields 224 bytes; in UTF-8 the 96 below 0x80 stay single and the other 128 take two
        // each, 352 in all.
        for (int b = 0x20; b <= 0xff; ++b) s += (char)b;
        return s;
    }();
    const Case kCases[] = {
        {"-f UTF-8 -t ISO-8859-1 IN",
         "Gr\xC3\xBC\xC3\x9F"
         "e, caf\xC3\xA9\n",
         "Latin-1 from UTF-8"},
        {"-f ISO-8859-1 -t UTF-8 IN", allLatin1, "every printable Latin-1 byte"},
        {"-f UTF-8 -t UTF-16LE IN", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n",
         "UTF-16 with a surrogate pair"},
        {"--from-code=UTF-16BE --to-code=UTF-8 IN",
         std::string("\x00"
                     "A\xD8\x3D\xDE\x00",
                     6),
         "long options with ="},
        {"--from-code UTF-8 --to-code UTF-32LE IN", "x\xF0\x9F\x98\x80", "long options"},
        {"-f WINDOWS-1252 -t UTF-8 IN", "\x80 \x93quoted\x94\n", "Windows quotes and euro"},
        {"-f KOI8-R -t UTF-8 IN", "\xF0\xD2\xC9\xD7\xC5\xD4\n", "Cyrillic"},
        {"-f UTF-8 -t SHIFT_JIS IN",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\n",
         "kanji and katakana"},
        {"-f UTF-8 -t EUC-JP IN", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E abc\n", "EUC-JP"},
        {"-f UTF-8 -t GBK IN", "\xE4\xB8\xAD\xE6\x96\x87\n", "Chinese"},
        {"-f ISO-8859-15 -t UTF-8 -s IN", "\xA4 \xBD\n", "-s, and what ISO-8859-15 changed"},
        {"-c -f UTF-8 -t ASCII IN", "caf\xC3\xA9 \xE2\x82\xAC!\n", "-c omits the unconvertible", 1},
        {"-f UTF-8 -t ASCII//IGNORE IN", "caf\xC3\xA9 \xE2\x82\xAC!\n", "//IGNORE as -c"},
        {"-c -f UTF-8 -t ASCII IN", "all ASCII\n", "-c with nothing to omit: exit 0"},
        {"-c -f ASCII -t UTF-8 IN", "ok\x80ok\n", "-c omits malformed input", 1},
        {"-f UTF-8 -t ISO-8859-1//TRANSLIT IN", "caf\xC3\xA9\n", "//TRANSLIT accepted"},
        {"-f UTF-8 -t UTF-16LE IN IN2", "two \xC3\xA9\n", "several files, one after another"},
        {"-f UTF-8 -t ISO-8859-1 -o OUT IN", "caf\xC3\xA9\n", "-o FILE"},
        {"-f UTF-8 -t ISO-8859-1 --output=OUT IN", "caf\xC3\xA9\n", "--output=FILE"},
    };
    const std::string in = kDir + "iconv-in", in2 = kDir + "iconv-in2";
    writeFile(in2, "and the second file\n");
    for (const Case &c : kCases) {
        writeFile(in, c.input);
        std::string output[2];
        zyltest::ToolRun run[2];
        const std::string tools[2] = {kIconv, ZYL_TEST_BINARY_DIR "/tools/zyl/zyl convert"};
        for (int t = 0; t < 2; ++t) {
            const std::string out = kDir + "iconv-out" + std::to_string(t);
            // A file left by an earlier run would otherwise be added to the output of a case that
            // has no OUT.
            remove(out.c_str());
            // IN2 goes before IN, which is a prefix of it. For zyl, "-o OUT IN" ends up with
            // iconv-out1 and iconv-in, each under kDir.
            std::string options = replaceAll(c.options, "IN2", in2);
            options = replaceAll(replaceAll(options, "IN", in), "OUT", out);
            // The wording of error messages is not compared, so stderr is dropped.
            run[t] = zyltest::runCommand("(" + tools[t] + " " + options + " 2>/dev/null)");
            // Output may arrive on stdout or in the OUT file; joining the two lets one comparison
            // serve both kinds of case.
            output[t] = run[t].out + zyltest::fileBytes(out);
            remove(out.c_str());
        }
        // For "-c" to ASCII with an accented letter and a euro sign, zyl must give 1 whatever
        // iconv gives; the //IGNORE row keeps -1 and so must match iconv's status.
        EXPECT_EQ(run[1].exitCode, c.zylExitCode >= 0 ? c.zylExitCode : run[0].exitCode)
            << c.options << ": " << c.why;
        // The bytes must agree even in the rows where the exit status is meant to differ.
        EXPECT_EQ(output[1], output[0]) << c.options << ": " << c.why;
    }
    remove(in.c_str());
    remove(in2.c_str());
}

}  // namespace
