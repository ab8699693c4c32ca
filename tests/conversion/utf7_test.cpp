// UTF-7 (RFC 2152) and IMAP mailbox names (RFC 3501): the bytes written, the
// text read, bad input, streaming, the instance operations, and agreement
// with Python's codec "utf_7".
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/conversion/conversion_test_support.h"
#include "tests/support/sample_texts.h"
#include "zyl/converter.h"

namespace {

using Bytes = std::string;
using UString = std::u16string;
using zyltest::hexBytes;
using zyltest::hexU;

// One row of the encoding table. The converter field is a full name that may carry an option such
// as ",version=1", so the variants share one table. The bytes must match exactly, including
// whether a closing - is written.
struct EncodeCase {
    const char *converter;
    UString text;
    Bytes bytes;
    const char *why;
};

// The digits follow from cutting 16-bit units into groups of six bits. U+00E9 is 0000000011101001,
// which splits into 000000, 001110 and 1001 padded to 100100, so 0, 14 and 36, written AOk. Three
// units make 48 bits, exactly eight digits with nothing left over. The unpaired surrogate is
// spelled as two adjacent literals because a hex escape takes in every hex digit after it, and the
// letter a is one.
const EncodeCase kEncodeCases[] = {
    {"UTF-7", u"A+B", "A+-B", "a plus sign is written +-"},
    {"UTF-7", u"Hi Mom -\u263A-!", "Hi Mom -+Jjo--!", "a - after base64 needs a - before it"},
    {"UTF-7", u"\u00E9", "+AOk", "the end of the stream writes the leftover bits, no -"},
    {"UTF-7", u"\u00E9a", "+AOk-a", "a base64 letter after a run is set off by -"},
    {"UTF-7", u"\u00E9.", "+AOk.", "a character that is not base64 ends the run by itself"},
    {"UTF-7", u"\u65E5\u672C\u8A9E", "+ZeVnLIqe", "three UChars fill one 8-character cycle"},
    {"UTF-7", u"\U0001F600x", "+2D3eAA-x", "a supplementary code point as two units"},
    {"UTF-7",
     u"\xD800"
     u"a",
     "+2AA-a", "an unpaired surrogate is encoded as a unit"},
    {"UTF-7", u"a~b\\c", "a+AH4-b+AFw-c", "~ and \\ are never written directly"},
    {"UTF-7", u"\uFEFFa", "+/v8-a", "a byte order mark: the signature 2B 2F 76 38 2D"},
    {"UTF-7", u"x!y", "x!y", "version 0 writes set O directly"},
    {"UTF-7,version=1", u"x!y", "x+ACE-y", "version 1 writes only set D directly"},
    {"IMAP-mailbox-name", u"&", "&-", "& is written &-"},
    {"IMAP-mailbox-name", u"\u00E9", "&AOk-", "a run always ends with -, at the end too"},
    {"IMAP-mailbox-name", u"\u00E9&x", "&AOk-&-x", "a run before &"},
    {"IMAP-mailbox-name", u"~/\u03A9\uFFFF", "~/&A6n,,w-", "printable ASCII is direct; , is 63"},
};

TEST(UTF7, EncodesAsTheRulesSay) {
    for (const EncodeCase &c : kEncodeCases) {
        zyltest::expectEncodes(c.converter, c.text, c.bytes, c.why);
    }
}

// One row of the decoding table. The offsets hold one entry per UChar of the text, each the index
// of an input byte: "a&-b" gives 0, 1, 3, because the & comes from the pair at bytes 1 and 2.
struct DecodeCase {
    const char *converter;
    Bytes bytes;
    UString text;
    std::vector<int32_t> offsets;
    const char *why;
};

// In "+ZeVnLIqe-x" the digits sit at bytes 1 to 8. The second UChar starts at bit 16, inside the
// third digit (bits 12 to 17), so its offset is 3. The third starts at bit 32, inside the sixth
// digit, so its offset is 6. The x after the closing - is byte 10.
const DecodeCase kDecodeCases[] = {
    {"UTF-7", "+-", u"+", {0}, "+- is +"},
    {"UTF-7", "+AGE", u"a", {1}, "a run may encode ASCII; trailing zero bits are padding"},
    {"UTF-7",
     "+ZeVnLIqe-x",
     u"\u65E5\u672C\u8A9Ex",
     {1, 3, 6, 10},
     "a UChar's offset is the byte that carried its first bits"},
    {"UTF-7", "+AOk.+AOk", u"\u00E9.\u00E9", {1, 4, 6}, "a direct character ends a run"},
    {"UTF-7",
     "+ZeVnLABh-",
     u"\u65E5\u672C"
     u"a",
     {1, 3, 6},
     "a whole cycle may hold ASCII"},
    {"UTF-7", "+AOkA", u"\u00E9", {1}, "zero bits left at the end of the stream are dropped"},
    {"UTF-7", "+", u"", {}, "a lone + at the end is dropped"},
    {"IMAP-mailbox-name", "&AOk-", u"\u00E9", {1}, "a closed run"},
    {"IMAP-mailbox-name", "a&-b", u"a&b", {0, 1, 3}, "&- is &"},
    {"IMAP-mailbox-name", "&A6n,,w-", u"\u03A9\uFFFF", {1, 3}, ", is 63"},
};

TEST(UTF7, DecodesAsTheRulesSay) {
    for (const DecodeCase &c : kDecodeCases) {
        zyltest::expectDecodes(c.converter, c.bytes, c.text, c.offsets, c.why);
    }
}

// An error never takes a character that is text of its own. Two cases
// differ from Python's codec on purpose: after "+." and "+AG." Python's
// replacement takes the "." as well, which is text.
const zyltest::BadInputCase kBadInput[] = {
    {"UTF-7", "+AG.", u"\uFFFD.", U_ILLEGAL_CHAR_FOUND, "AG", "a UChar cut short by a direct char"},
    {"UTF-7", "+.x", u"\uFFFD.x", U_ILLEGAL_CHAR_FOUND, "+",
     "+ before a character that is not base64"},
    {"UTF-7", "+AOl-x", u"\u00E9\uFFFDx", U_ILLEGAL_CHAR_FOUND, "l-", "non-zero bits before -"},
    {"UTF-7",
     "a\x80"
     "b",
     u"a\uFFFDb", U_ILLEGAL_CHAR_FOUND, "\x80", "a byte above 7F"},
    {"UTF-7", "a~b\\c", u"a\uFFFDb\uFFFDc", U_ILLEGAL_CHAR_FOUND, "~", "~ and \\ are not UTF-7"},
    {"UTF-7", "+AOk\x01x", u"\u00E9\uFFFDx", U_ILLEGAL_CHAR_FOUND, "k\x01", "a control in a run"},
    {"UTF-7", "x+AOl", u"x\u00E9\uFFFD", U_TRUNCATED_CHAR_FOUND, "l", "bits left over at the end"},
    {"IMAP-mailbox-name", "&AGE-x", u"\uFFFDx", U_ILLEGAL_CHAR_FOUND, "AGE", "ASCII in base64"},
    {"IMAP-mailbox-name", "&ZeVnLABh-", u"\u65E5\u672C\uFFFD", U_ILLEGAL_CHAR_FOUND, "ABh",
     "ASCII in a whole 8-character cycle"},
    {"IMAP-mailbox-name", "&AOk/x-", u"\u00E9\uFFFD/x-", U_ILLEGAL_CHAR_FOUND, "k",
     "/ is not base64"},
    {"IMAP-mailbox-name", "&AO-x", u"\uFFFDx", U_ILLEGAL_CHAR_FOUND, "AO-", "- inside a UChar"},
    {"IMAP-mailbox-name",
     "a\x7F"
     "b",
     u"a\uFFFDb", U_ILLEGAL_CHAR_FOUND, "\x7F", "DEL"},
    {"IMAP-mailbox-name", "&AOk", u"\u00E9\uFFFD", U_TRUNCATED_CHAR_FOUND, "k", "unclosed run"},
    {"IMAP-mailbox-name", "x&", u"x\uFFFD", U_TRUNCATED_CHAR_FOUND, "&", "& at the end"},
    {"IMAP-mailbox-name", "&ZeVnLIqe", u"\u65E5\u672C\u8A9E\uFFFD", U_TRUNCATED_CHAR_FOUND, "",
     "a run that ends on a cycle boundary but is never closed"},
};

// The rows separate a UChar that is complete from one that is not. In "+AOl-x" the l is 100101:
// its first four bits complete U+00E9, which is kept, and the remaining 01 is not zero padding, so
// "l-" is reported. In "+AG." the two digits carry 12 of 16 bits, so AG is reported and the full
// stop stays as text. A row with two errors lists the bytes of the first.
TEST(UTF7, BadInputIsReportedAndTheTextAfterItKept) {
    for (const zyltest::BadInputCase &c : kBadInput) {
        zyltest::expectBadInputReported(c);
    }
}

// Aliases and options are normalised in the reported name: version=0 is the default and
// disappears, while version=1 stays because it changes what is written.
TEST(UTF7, NamesVersionsAndSets) {
    struct Name {
        const char *open;
        const char *name;
    };
    for (Name n : {Name{"UTF-7", "UTF-7"}, Name{"utf7,version=1", "UTF-7,version=1"},
                   Name{"unicode-1-1-utf-7", "UTF-7"}, Name{"UTF-7,version=0", "UTF-7"},
                   Name{"IMAP-modified-UTF-7", "IMAP-mailbox-name"}}) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open(n.open, &status);
        // Stops the test before a converter that failed to open is used. Comparing with
        // U_ZERO_ERROR also rejects warnings.
        ASSERT_EQ(U_ZERO_ERROR, status) << n.open;
        EXPECT_STREQ(n.name, ucnv_getName(cnv, &status)) << n.open;
        EXPECT_EQ(4, ucnv_getMaxCharSize(cnv));
        ucnv_close(cnv);
    }
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ucnv_open("UTF-7,version=2", &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

// Every passage round-trips, the same in any pieces; the instance
// operations work in the middle of a run.
TEST(UTF7, StreamsInAnyPiecesAndKeepsItsStateInClones) {
    // Gathers all passages into one text, so that the instance operations run once per converter
    // over every script instead of once per passage.
    UString all;
    for (const zyltest::SamplePassage &p : zyltest::kSamplePassages) {
        UString text = zyltest::utf8ToUTF16(p.utf8);
        all += text;
        for (const char *name : {"UTF-7", "UTF-7,version=1", "IMAP-mailbox-name"}) {
            zyltest::expectRoundTripInAnyPieces(name, text);
        }
    }
    for (const char *name : {"UTF-7", "UTF-7,version=1", "IMAP-mailbox-name"}) {
        zyltest::expectInstanceOperations(name, all);
    }
}

// ---- Python's codec ----

// Runs python3 on a script that maps the bytes of a file to its output.
bool runPython(const char *script, const Bytes &input, Bytes *output) {
    // This has to be a writable array, since mkstemp replaces the X characters in place with the
    // name it created.
    char path[] = "/tmp/zyl-utf7-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        return false;
    }
    // A short write counts as a failure. Python is then not started, but the file is still removed
    // below.
    bool written = write(fd, input.data(), input.size()) == ssize_t(input.size());
    close(fd);
    // The script lands inside double quotes in the shell command, so it may use single quotes but
    // no double quotes, $ or backquotes. A backslash before 0 passes through the shell unchanged,
    // which lets Python see b'\0'.
    std::string command =
        std::string("python3 -c \"import sys; d = open(sys.argv[1], 'rb').read(); "
                    "sys.stdout.buffer.write(") +
        script + ")\" " + path;
    FILE *pipe = written ? popen(command.c_str(), "r") : nullptr;
    // Clearing first lets a caller pass the same string again for another run.
    output->clear();
    char buffer[4096];
    size_t n;
    // The output contains NUL bytes, so it is appended by count and not as a C string.
    while (pipe != nullptr && (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output->append(buffer, n);
    }
    // The pipe is read to its end before pclose waits for Python. An uncaught exception, such as a
    // decoding error, gives a non-zero exit status and so makes the result false.
    bool ok = pipe != nullptr && pclose(pipe) == 0;
    unlink(path);
    return ok;
}

// The passages, each followed by a NUL byte (which none of them holds, and
// which neither UTF-7 nor UTF-8 writes for anything else).
Bytes joined(const std::vector<Bytes> &pieces) {
    // The NUL ends each piece and does not merely separate them: {"a", ""} becomes a, NUL, NUL.
    // Empty pieces therefore survive the trip through split.
    Bytes all;
    for (const Bytes &p : pieces) {
        all += p;
        all += '\0';
    }
    return all;
}

// Reverses joined. Bytes after the last NUL are dropped, and an input without any NUL gives no
// pieces.
std::vector<Bytes> split(const Bytes &all) {
    std::vector<Bytes> pieces;
    size_t start = 0;
    // For "a\0b\0" the ends found are 1 and 3; start then becomes 4, the length, where find
    // returns npos and the loop stops.
    for (size_t end; (end = all.find('\0', start)) != Bytes::npos; start = end + 1) {
        pieces.push_back(all.substr(start, end - start));
    }
    return pieces;
}

TEST(UTF7, AgreesWithPythonsCodec) {
    // A missing interpreter or codec skips the test instead of failing it.
    if (system("python3 -c 'import codecs; codecs.lookup(\"utf_7\")' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no python3";
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter *utf7 = ucnv_open("UTF-7", &status);
    std::vector<Bytes> utf8, ours;
    for (const zyltest::SamplePassage &p : zyltest::kSamplePassages) {
        utf8.push_back(p.utf8);
        ours.push_back(zyltest::fromUnicodeStream(utf7, zyltest::utf8ToUTF16(p.utf8)).out);
    }
    // A format string whose %s takes an expression on one piece p. The [:-1] drops the empty item
    // that split leaves after the final NUL, and the added b'\0' restores that NUL, so the output
    // has the layout split expects. Filled in, it stays well below the 160 bytes of the buffers.
    const char *eachPiece = "b'\\0'.join(%s for p in d.split(b'\\0')[:-1]) + b'\\0'";
    char encode[160], decode[160];
    snprintf(encode, sizeof(encode), eachPiece, "p.decode('utf-8').encode('utf-7')");
    snprintf(decode, sizeof(decode), eachPiece, "p.decode('utf-7').encode('utf-8')");
    Bytes theirs, readBack;
    ASSERT_TRUE(runPython(encode, joined(utf8), &theirs));
    ASSERT_TRUE(runPython(decode, joined(ours), &readBack));
    std::vector<Bytes> theirPieces = split(theirs), readPieces = split(readBack);
    // Equal counts are required before the loop below uses one index for all the vectors and for
    // kSamplePassages, which were filled in the same order.
    ASSERT_EQ(utf8.size(), theirPieces.size());
    ASSERT_EQ(utf8.size(), readPieces.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char *language = zyltest::kSamplePassages[i].language;
        zyltest::Conversion<UString> read = zyltest::toUnicodeStream(utf7, theirPieces[i]);
        EXPECT_EQ(U_ZERO_ERROR, read.status) << language;
        EXPECT_TRUE(read.out == zyltest::utf8ToUTF16(utf8[i].c_str()))
            << language << ": we read Python's";
        EXPECT_EQ(utf8[i], readPieces[i]) << language << ": Python reads ours";
        // The one difference in what is written: Python closes a run at the
        // end of the text with "-", where RFC 2152 needs none.
        if (ours[i] != theirPieces[i]) {
            // For a text ending in U+00E9 we write "+AOk" and Python writes "+AOk-". Any other
            // difference still fails here.
            EXPECT_EQ(ours[i] + "-", theirPieces[i]) << language;
        }
    }
    // Python decodes "~" and "\" as themselves; RFC 2152 leaves them out of
    // UTF-7 and so do we (see BadInputIsReportedAndTheTextAfterItKept).
    ASSERT_TRUE(runPython("d.decode('utf-7').encode('utf-8')", "a~b\\c", &theirs));
    EXPECT_EQ("a~b\\c", theirs);
    ucnv_close(utf7);
}

}  // namespace
