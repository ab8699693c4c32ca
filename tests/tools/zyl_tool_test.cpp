// The zyl command line as a user meets it: output, messages and exit codes.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <utility>
#include <vector>

#include "support/tool_runner.h"
#include "zyl/converter.h"

namespace {

using zyltest::ToolRun;

ToolRun zyl(const std::string &arguments) {
    return zyltest::runZyl(arguments);
}

// One row of the table: a command line, the exit code it must give and a piece of text to look
// for.
struct Case {
    // Written in shell syntax: rows use quotes, redirection with < and $(printf ...) for bytes
    // that are not valid UTF-8.
    const char *arguments;
    // In this table 0 is success, 1 is a request that was understood but failed (bad input,
    // unknown name, unreadable file) and 2 is wrong usage.
    int exitCode;
    // A substring match, so text before or after it goes unnoticed. An empty string is found at
    // position 0 of whatever was printed, which leaves the exit code as the sole check of such a
    // row.
    const char *expectedText;  // must occur in the output
};

// Some literals are split in the middle, as in '\x9F' followed by a separate "e'": a hex escape
// takes in as many hex digits as follow it, so the letter would otherwise become part of the byte.
// Where a conversion stops, the converted text and the message are expected in one string: "ab"
// comes out first, then "zyl convert: cannot convert U+00E9 at byte offset 2", the offset counting
// the two bytes before the character.
const Case kCases[] = {
    {"version", 0, "zyl 4.1.1\nUnicode 5.1.0\n"},
    {"help", 0, "commands:"},
    {"help convert", 0, "usage: zyl convert -f FROM -t TO"},
    {"set --help", 0, "usage: zyl set PATTERN"},
    {"help nosuch", 2, ""},
    {"", 2, "usage: zyl COMMAND"},
    {"no-such-command", 2, "unknown command 'no-such-command'"},
    {"version extra", 2, "usage: zyl version"},
    // Status codes both ways.
    {"error 15", 0, "U_BUFFER_OVERFLOW_ERROR\n"},
    {"error -124", 0, "U_STRING_NOT_TERMINATED_WARNING\n"},
    {"error 0x10204", 0, "U_BRK_UNCLOSED_SET\n"},
    {"error U_BUFFER_OVERFLOW_ERROR", 0, "15 (0xf)\n"},
    {"error U_USING_FALLBACK_WARNING", 0, "-128 (-0x80)\n"},
    {"error 31", 1, "no status code has the value 31"},
    {"error U_NOT_A_CODE", 1, "unknown status code name 'U_NOT_A_CODE'"},
    {"error", 2, "usage: zyl error NAME|NUMBER"},
    // The built-in data package.
    {"data list", 0, "zyldt41l/uprops.zyl"},
    {"data info zyl uprops", 0, "UPro"},
    {"data info zyl no-such-item", 1, "U_"},
    {"data", 2, "usage: zyl data"},
    // Character names.
    {"name U+0041 U+0009", 0, "U+0041 LATIN CAPITAL LETTER A\nU+0009 CHARACTER TABULATION\n"},
    {"name U+00A0", 0, "U+00A0 NO-BREAK SPACE (NON-BREAKING SPACE)\n"},
    {"name U+AC00 U+0378 U+E000", 0,
     "U+AC00 HANGUL SYLLABLE GA\nU+0378 <unassigned-0378>\nU+E000 <private use area-E000>\n"},
    {"name --find 'latin small letter a'", 0, "U+0061\n"},
    {"name --find 'character tabulation'", 0, "U+0009\n"},
    {"name --find '<control-0080>'", 0, "U+0080\n"},
    {"name --find CJK UNIFIED IDEOGRAPH-4E00", 0, "U+4E00\n"},
    {"name --find 'no such thing'", 1, "zyl name: no character is named 'no such thing'"},
    {"name U+110000", 1, "'U+110000' is not a code point"},
    {"name", 2, "usage: zyl name"},
    {"name --find", 2, "usage: zyl name"},
    // Converter names.
    {"convert --resolve latin1", 0, "ISO-8859-1"},
    {"convert --resolve no-such-charset", 1, "unknown converter name 'no-such-charset'"},
    // Converting text (input files under tests/conversion/data).
    {"convert -f UTF-8 -t ISO-8859-1 " ZYL_TEST_SOURCE_DIR "/tests/conversion/data/mixed.utf8", 0,
     "ab\xE9\x1A\n"},
    {"convert -f UTF-8 -t US-ASCII --callback escape-unicode " ZYL_TEST_SOURCE_DIR
     "/tests/conversion/data/mixed.utf8",
     0, "ab{U+00E9}{U+20AC}\n"},
    {"convert -f UTF-8 -t US-ASCII --callback stop " ZYL_TEST_SOURCE_DIR
     "/tests/conversion/data/mixed.utf8",
     1,
     "ab"
     "zyl convert: cannot convert U+00E9 at byte offset 2 to US-ASCII: U_INVALID_CHAR_FOUND"},
    {"convert -f UTF-8 -t UTF-8 --callback stop " ZYL_TEST_SOURCE_DIR
     "/tests/conversion/data/illegal.utf8",
     1, "okzyl convert: bad UTF-8 input at byte offset 2: U_ILLEGAL_CHAR_FOUND"},
    {"convert -f UTF-8 -t UTF-8 --callback skip " ZYL_TEST_SOURCE_DIR
     "/tests/conversion/data/illegal.utf8",
     0, "ok"},
    {"convert -f UTF-8 -t windows-932 " ZYL_TEST_SOURCE_DIR "/tests/conversion/data/cent.utf8", 0,
     "???\n"},
    {"convert -f UTF-8 -t windows-932 --fallback " ZYL_TEST_SOURCE_DIR
     "/tests/conversion/data/cent.utf8",
     0, "\x81\x91\x81\x92\x81\xCA\n"},
    // The stateful converters.
    {"convert -f UTF-8 -t ISO-2022-JP " ZYL_TEST_SOURCE_DIR "/tests/conversion/data/japanese.utf8",
     0, "\x1b$BF|K\\8l\x1b(B ABC\n"},
    {"convert -f csISO2022JP -t UTF-8 " ZYL_TEST_SOURCE_DIR
     "/tests/conversion/data/japanese.iso2022jp",
     0, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ABC\n"},
    {"convert -f ISO-2022-JP -t UTF-8 --callback stop " ZYL_TEST_SOURCE_DIR
     "/tests/conversion/data/cut.iso2022jp",
     1, "Azyl convert: bad ISO-2022-JP input at byte offset 4: U_ILLEGAL_CHAR_FOUND"},
    {"convert -f UTF-8 -t x-iscii-de " ZYL_TEST_SOURCE_DIR "/tests/conversion/data/japanese.utf8",
     0, "\x1A\x1A\x1A ABC\n"},
    {"convert --resolve csISO2022JP2", 0, "ISO_2022,locale=ja,version=2\n"},
    {"convert -f no-such-charset -t UTF-8 /dev/null", 1,
     "unknown converter 'no-such-charset': U_FILE_ACCESS_ERROR"},
    {"convert -f UTF-8 -t UTF-8 /no/such/file", 1, "cannot read '/no/such/file'"},
    // Case mapping of UTF-8 text, through UTF-8 and through UTF-16.
    {"case upper 'stra\xC3\x9F"
     "e'",
     0, "STRASSE\n"},
    {"case upper --utf16 'stra\xC3\x9F"
     "e'",
     0, "STRASSE\n"},
    {"case lower '\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3'", 0, "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82\n"},
    {"case lower --locale tr KIZ", 0, "k\xC4\xB1z\n"},
    {"case lower --utf16 --locale tr KIZ", 0, "k\xC4\xB1z\n"},
    {"case lower KIZ", 0, "kiz\n"},
    {"case upper --locale az-Latn i", 0, "\xC4\xB0\n"},
    {"case fold 'Stra\xC3\x9F"
     "e'",
     0, "strasse\n"},
    {"case upper - < " ZYL_TEST_SOURCE_DIR "/tests/conversion/data/mixed.utf8", 0,
     "AB\xC3\x89\xE2\x82\xAC\n"},
    {"case lower < " ZYL_TEST_SOURCE_DIR "/tests/conversion/data/illegal.utf8", 1,
     "zyl case: invalid UTF-8 at byte offset 2"},
    {"case upper \"$(printf 'a\\377b')\"", 1, "zyl case: invalid UTF-8 at byte offset 1"},
    {"case upper --utf16 \"$(printf 'ab\\300')\"", 1, "zyl case: invalid UTF-8 at byte offset 2"},
    {"case upper --substitute \"$(printf 'a\\377b')\"", 0,
     "A\xEF\xBF\xBD"
     "B\n"},
    {"case title 'hello wORLD'", 0, "Hello World\n"},
    {"case title --locale nl ijssel", 0, "IJssel\n"},
    {"case title --utf16 --locale nl 'ijssel en'", 0, "IJssel En\n"},
    {"case capital abc", 2, "usage: zyl case"},
    {"case upper --locale", 2, "usage: zyl case"},
    {"case upper a b", 2, "usage: zyl case"},
    {"set '[a-c{ch}\\u00E9]'", 0, "[a-c\\u00E9{ch}]\n"},
    {"set '[[a-z]-[aeiou]]' --count", 0, "21\n"},
    {"set '\\p{Lu}' --contains '\xC3\x89'", 0, "yes\n"},
    {"set '[a-c-e]'", 1, "zyl set: U_MALFORMED_SET at offset 4: [a-c<<HERE>>-e]"},
    {"set '[a]' --span", 2, "usage: zyl set"},
    {"convert -f UTF-8", 2, "usage: zyl convert"},
    {"convert -f UTF-8 -t UTF-8 --callback sometimes", 2, "usage: zyl convert"},
    // Normalization of UTF-8 text, and checks with the first offset that changes.
    {"normalize nfd '\xC3\xA9'", 0, "e\xCC\x81\n"},
    {"normalize nfc 'e\xCC\x81'", 0, "\xC3\xA9\n"},
    {"normalize nfkc '\xEF\xAC\x81'", 0, "fi\n"},
    {"normalize fcd 'a\xCC\x81\xCC\x96'", 0, "a\xCC\x96\xCC\x81\n"},
    {"normalize nfkd - < /dev/null", 0, ""},  // empty: see zyl_output_test.cpp
    {"normalize nfc --check '\xC3\xA9'", 0, "yes\n"},
    {"normalize nfc --check 'ae\xCC\x81'", 0, "maybe at byte 1, code point 1\n"},
    {"normalize nfd --check 'x\xC3\xA9'", 0, "no at byte 1, code point 1\n"},
    {"normalize nfc --check '\xE0\xAD\x87\xCC\x80\xE0\xAC\xBE'", 0, "maybe (normalized)\n"},
    {"normalize nfc \"$(printf 'a\\355\\240\\200')\"", 1,
     "zyl normalize: invalid UTF-8 at byte offset 1"},
    {"normalize nfx abc", 2, "usage: zyl normalize"},
    {"normalize nfc a b", 2, "usage: zyl normalize"},
};

TEST(ZylTool, CommandsTheirOutputAndExitCodes) {
    // Both checks are EXPECT, so a failing row does not hide the rows after it; the command line
    // and its output are added to the failure text to tell the rows apart.
    for (const Case &c : kCases) {
        ToolRun run = zyl(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << "zyl " << c.arguments << "\n" << run.out;
        EXPECT_NE(std::string::npos, run.out.find(c.expectedText)) << "zyl " << c.arguments << "\n"
                                                                   << run.out;
    }
}

// The passage in another charset, converted by the library in one call.
std::string convertedPassage(const char *to, const char *from, const std::string &text) {
    // Must start as U_ZERO_ERROR: library calls that take a status do nothing when it already
    // holds a failure.
    UErrorCode status = U_ZERO_ERROR;
    // Four output bytes per input byte plus 8 to spare: the 41-byte passage below gets 172 bytes,
    // while its UTF-16LE form needs 46.
    std::string out(text.size() * 4 + 8, '\0');
    int32_t n = ucnv_convert(to, from, &out[0], (int32_t)out.size(), text.data(),
                             (int32_t)text.size(), &status);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(U_SUCCESS(status)) << to << ": " << u_errorName(status);
    // Cuts off the unused zero bytes, which would otherwise count as part of the expected text.
    out.resize(n);
    return out;
}

// Whether the file holds `repeats` copies of `unit` followed by `tail`,
// read in blocks (the test process itself stays small).
bool fileRepeats(const std::string &path, const std::string &unit, size_t repeats,
                 const std::string &tail) {
    FILE *f = fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    // The exact length the file must have; both a shorter and a longer file are rejected against
    // it.
    const size_t total = unit.size() * repeats + tail.size();
    size_t position = 0;
    bool same = true;
    char buffer[65536];
    // position is the file offset of buffer[0]. It grows by the bytes really read, so short reads
    // do no harm, and the loop ends at the first mismatch or when fread gives 0.
    for (size_t n; same && (n = fread(buffer, 1, sizeof(buffer), f)) > 0; position += n) {
        for (size_t i = 0; i < n && same; ++i) {
            // at is an offset in the whole file, so copies of the unit may straddle blocks: with a
            // 46-byte unit the second block starts at 65536 % 46 = 32, in the middle of a copy.
            size_t at = position + i, inUnits = unit.size() * repeats;
            // Up to inUnits the byte is compared with the repeating unit, after that with the
            // tail, and a byte at or past total is a mismatch. With an empty unit inUnits is 0, so
            // the modulo by zero is not reached.
            same = at < inUnits ? buffer[i] == unit[at % unit.size()]
                                : at < total && buffer[i] == tail[at - inUnits];
        }
    }
    fclose(f);
    // The length test catches a truncated file, whose bytes all match as far as they go.
    return same && position == total;
}

// Writes the layout that fileRepeats checks: the copies of the unit, then the tail. A failed
// ASSERT in here returns from this helper but does not stop the test that called it.
void writeRepeated(const std::string &path, const std::string &unit, size_t repeats,
                   const std::string &tail) {
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (size_t i = 0; i < repeats; ++i) fwrite(unit.data(), 1, unit.size(), f);
    // The tail goes out as a C string and would end at a NUL byte, so callers must pass text
    // without one; the unit is written by length and has no such limit.
    fputs(tail.c_str(), f);
    // fclose writes out what is still buffered, so a write error may show up no earlier than here.
    ASSERT_EQ(fclose(f), 0);
}

// zyl convert on inputs far larger than its blocks: the output is the text
// in the target charset, an error far into the input names its offset, and
// the process stays small (it streams: it never holds the input, the output
// or an offset per unit). Its peak RSS is compared with that of the same
// command on one passage, which holds the library, its data and the
// blocks; a build with sanitizers adds its own memory to both.
TEST(ZylTool, ConvertStreamsLongInputInBoundedMemory) {
    // Mixes character widths: seven characters of 3 bytes, 13 ASCII characters, two half-width
    // katakana of 3 bytes and a newline, 41 bytes in all. In Shift_JIS these take 2, 1, 1 and 1
    // bytes, 30 in all, so input and output offsets drift apart.
    const std::string passage =
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\xE3\x80\x82"
        " Text, done. \xEF\xBD\xB1\xEF\xBD\xB2\n";
    const std::string sjisPassage = convertedPassage("Shift_JIS", "UTF-8", passage);
    const std::string dir = ZYL_TEST_BINARY_DIR "/tests/tools/";
    const std::string output = dir + "long-output";
    // Rounds down to whole passages: 33554432 / 41 gives 818400 copies, or 33554400 bytes. The
    // Shift_JIS file has as many copies and is therefore smaller, 24552000 bytes.
    const size_t repeats = (32u << 20) / passage.size();  // 32 MB of UTF-8
    const std::string eAcute = "\xC3\xA9";                // é: not in Shift_JIS
    struct Input {
        std::string longFile, shortFile;
    };
    const Input utf8{dir + "long-input.utf8", dir + "short-input.utf8"};
    const Input sjis{dir + "long-input.sjis", dir + "short-input.sjis"};
    // The é comes last, so the run that stops on it must first have converted all the passages.
    // The Shift_JIS files get no tail, as that charset cannot hold it.
    writeRepeated(utf8.longFile, passage, repeats, eAcute);
    writeRepeated(utf8.shortFile, passage, 1, eAcute);
    writeRepeated(sjis.longFile, sjisPassage, repeats, "");
    writeRepeated(sjis.shortFile, sjisPassage, 1, "");
    // Hides the Case of the table above inside this test. It owns its strings because some are
    // computed at run time, and points to an Input that must outlive it.
    struct Case {
        std::vector<std::string> arguments;  // the input file follows them
        const Input *input;
        bool fromStdin;
        std::string expected;  // the output of one passage
        std::string tail;      // what follows the passages
        int exitCode;
        std::string message;
    } cases[] = {
        {{"convert", "-f", "UTF-8", "-t", "UTF-16LE"},
         &utf8,
         true,
         convertedPassage("UTF-16LE", "UTF-8", passage),
         std::string("\xE9\x00", 2),
         0,
         ""},
        {{"convert", "-f", "Shift_JIS", "-t", "UTF-8"}, &sjis, false, passage, "", 0, ""},
        {{"convert", "-f", "UTF-8", "-t", "Shift_JIS", "--callback", "stop"},
         &utf8,
         false,
         sjisPassage,
         "",
         1,
         "zyl convert: cannot convert U+00E9 at byte offset " +
             std::to_string(repeats * passage.size()) + " to Shift_JIS: U_INVALID_CHAR_FOUND\n"},
    };
    for (const Case &c : cases) {
        // Relies on the order "convert -f FROM -t TO": elements 2 and 4 are the charset names.
        SCOPED_TRACE(c.arguments[2] + " to " + c.arguments[4]);
        long peakKiB[2] = {0, 0};
        // The short run comes first and gives the baseline in peakKiB[0]; the long run fills
        // peakKiB[1].
        for (int isLong = 0; isLong < 2; ++isLong) {
            const std::string &file = isLong ? c.input->longFile : c.input->shortFile;
            std::vector<std::string> arguments = c.arguments;
            // For standard input the command gets "-" and the file is handed to the runner
            // instead; otherwise the file is named as the last argument.
            arguments.push_back(c.fromStdin ? "-" : file);
            std::string err;
            int exitCode = zyltest::runZylMeasured(arguments, c.fromStdin ? file : "/dev/null",
                                                   output, &err, &peakKiB[isLong]);
            // The short run serves for its memory figure alone. The expected offset and repeat
            // count hold for the long input, and both runs use the same output path, so the file
            // is checked after the long one.
            if (!isLong) continue;
            EXPECT_EQ(exitCode, c.exitCode) << err;
            EXPECT_EQ(err, c.message);
            EXPECT_TRUE(fileRepeats(output, c.expected, repeats, c.tail));
        }
        // 4 MiB leaves room for noise but not for the input or the output as a whole, which are
        // over 20 MB in all three cases.
        EXPECT_LT(peakKiB[1] - peakKiB[0], 4 * 1024)
            << "peak RSS in KiB: " << peakKiB[1] << " on 32 MB, " << peakKiB[0] << " on "
            << passage.size() << " bytes";
    }
    // Reached even after failed checks, since the EXPECT macros do not leave the test, so the
    // large files do not stay behind.
    for (const Input *input : {&utf8, &sjis}) {
        remove(input->longFile.c_str());
        remove(input->shortFile.c_str());
    }
    remove(output.c_str());
}

}  // namespace
