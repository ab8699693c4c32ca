// The conversion tables against Python's codecs, when python3 is on the
// machine: every single byte, every byte pair after a byte that is no
// character alone, and every code point of the BMP (and of the planes a
// charset maps there) convert as Python's codec converts them, strictly, but
// for the differences listed with their reasons in peers/python_differences.txt.
// A new difference fails, and so does a listed one that is gone.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/conversion/conversion_test_support.h"
#include "zyl/converter.h"
#include "zyl/utf16.h"

namespace {

using Bytes = std::string;

// Our table, Python's codec and the ranges beyond the BMP to compare.
struct Peer {
    // The ranges string is empty or has the form ":LO-HI" in hex. It is used twice: appended as it
    // stands to the codec's name on the script's command line, and parsed with sscanf for our own
    // loop, so both sides cover the same code points beyond the BMP.
    const char *table, *codec, *ranges;
};
// The codec name is also the key under which Python's answers are stored and looked up, so it must
// be spelled as the script prints it in its "= " headings. The table name is the first word of a
// reported difference and so must match the first word of its line in the list.
const Peer kPeers[] = {
    {"ISO-8859-2", "iso8859_2", ""},
    {"ISO-8859-3", "iso8859_3", ""},
    {"ISO-8859-4", "iso8859_4", ""},
    {"ISO-8859-5", "iso8859_5", ""},
    {"ISO-8859-6", "iso8859_6", ""},
    {"ISO-8859-7", "iso8859_7", ""},
    {"ISO-8859-8", "iso8859_8", ""},
    {"ISO-8859-9", "iso8859_9", ""},
    {"ISO-8859-10", "iso8859_10", ""},
    {"ISO-8859-11", "iso8859_11", ""},
    {"ISO-8859-13", "iso8859_13", ""},
    {"ISO-8859-14", "iso8859_14", ""},
    {"ISO-8859-15", "iso8859_15", ""},
    {"ISO-8859-16", "iso8859_16", ""},
    {"windows-874", "cp874", ""},
    {"windows-1250", "cp1250", ""},
    {"windows-1251", "cp1251", ""},
    {"windows-1252", "cp1252", ""},
    {"windows-1253", "cp1253", ""},
    {"windows-1254", "cp1254", ""},
    {"windows-1255", "cp1255", ""},
    {"windows-1256", "cp1256", ""},
    {"windows-1257", "cp1257", ""},
    {"windows-1258", "cp1258", ""},
    {"KOI8-R", "koi8_r", ""},
    {"KOI8-U", "koi8_u", ""},
    {"TIS-620", "tis_620", ""},
    {"KZ-1048", "kz1048", ""},
    {"PTCP154", "ptcp154", ""},
    {"hp-roman8", "hp_roman8", ""},
    {"orv-437", "cp437", ""},
    {"orv-737", "cp737", ""},
    {"orv-775", "cp775", ""},
    {"orv-850", "cp850", ""},
    {"orv-852", "cp852", ""},
    {"orv-855", "cp855", ""},
    {"orv-857", "cp857", ""},
    {"orv-858", "cp858", ""},
    {"orv-860", "cp860", ""},
    {"orv-861", "cp861", ""},
    {"orv-862", "cp862", ""},
    {"orv-863", "cp863", ""},
    {"orv-864", "cp864", ""},
    {"orv-865", "cp865", ""},
    {"orv-866", "cp866", ""},
    {"orv-869", "cp869", ""},
    {"orv-1125", "cp1125", ""},
    {"orv-37", "cp037", ""},
    {"orv-273", "cp273", ""},
    {"orv-424", "cp424", ""},
    {"orv-500", "cp500", ""},
    {"orv-875", "cp875", ""},
    {"orv-1026", "cp1026", ""},
    {"orv-1140", "cp1140", ""},
    {"mac-roman", "mac_roman", ""},
    {"mac-centraleurope", "mac_latin2", ""},
    {"mac-cyrillic", "mac_cyrillic", ""},
    {"mac-icelandic", "mac_iceland", ""},
    {"mac-greek", "mac_greek", ""},
    {"mac-turkish", "mac_turkish", ""},
    {"mac-croatian", "mac_croatian", ""},
    {"mac-romanian", "mac_romanian", ""},
    {"mac-arabic", "mac_arabic", ""},
    {"Shift_JIS", "shift_jis", ""},
    {"windows-932", "cp932", ""},
    {"EUC-JP", "euc_jp", ""},
    {"windows-949", "cp949", ""},
    {"EUC-KR", "euc_kr", ""},
    {"JOHAB", "johab", ""},
    {"Big5", "big5", ""},
    {"windows-950", "cp950", ""},
    {"Big5-HKSCS", "big5hkscs", ":20000-2FFFF"},
    {"GB2312", "gb2312", ""},
    {"GBK", "gbk", ""},
    {"gb18030", "gb18030", ":10000-1FFFF"},
};

// The script is called with the dump's path first and then one argument per codec.
const char *kScript = ZYL_TEST_SOURCE_DIR "/tests/conversion/peers/python_codecs.py";
const char *kListed = ZYL_TEST_SOURCE_DIR "/tests/conversion/peers/python_differences.txt";

// One difference: "TABLE D BYTES PYTHON OURS" or "TABLE E CP PYTHON OURS",
// results as hex ("-" for an error; code points joined with '+').
std::string difference(const std::string &table, char kind, const std::string &input,
                       const std::string &python, const std::string &ours) {
    // A failed conversion arrives here as an empty string. Writing "-" for it keeps the line at
    // five words, which Listed::matches() relies on when it splits the line at blanks: table "T",
    // kind D, input "80", no Python result and ours "00C7" give "T D 80 - 00C7".
    return table + " " + kind + " " + input + " " + (python.empty() ? "-" : python) + " " +
           (ours.empty() ? "-" : ours);
}

// A line of the list: TABLE KIND INPUT PYTHON OURS, where INPUT may be a
// range LO..HI and a result '*' (anything but an error) or a prefix 'PP*'.
struct Listed {
    // The whole line is kept for the message that reports a listed difference as gone.
    std::string line, table, kind, python, ours;
    // Both ends of the range are inclusive. A single input is stored as a range with lo equal to
    // hi.
    unsigned long lo = 0, hi = 0;
    size_t inputLength = 0;  // digits, so that bytes 80 and 0080 differ
    // Set by the test once a found difference matches this line; a line still false at the end is
    // reported as a difference that is gone.
    bool used = false;

    // Returns false for a line with fewer than five words or a range whose end lies below its
    // start. Words after the fifth are ignored.
    bool parse(const std::string &text) {
        line = text;
        std::istringstream w(text);
        std::string input;
        if (!(w >> table >> kind >> input >> python >> ours)) return false;
        // Without ".." the position is npos, so first becomes the whole input and hi is set to lo.
        // For "80..9f" first is "80", inputLength is 2, lo is 0x80 and hi is 0x9f.
        size_t dots = input.find("..");
        std::string first = input.substr(0, dots);
        inputLength = first.size();
        lo = std::stoul(first, nullptr, 16);
        hi = dots == std::string::npos ? lo : std::stoul(input.substr(dots + 2), nullptr, 16);
        return lo <= hi;
    }
    // Tests one result against one pattern. An error is written "-" and must be listed as "-"
    // itself: neither "*" nor a prefix pattern accepts it. The pattern "E0*" accepts "E012", but
    // not "00E0" and not the shorter "E".
    static bool fits(const std::string &pattern, const std::string &value) {
        if (pattern == "*") return value != "-";
        if (pattern.size() > 1 && pattern.back() == '*')
            return value != "-" &&
                   value.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
        return pattern == value;
    }
    // Splits a line made by difference() back into its five words and checks them against this
    // entry. Table, kind and number of input digits must be equal, the input must lie in the
    // range, and both results must fit their patterns.
    bool matches(const std::string &difference) const {
        std::istringstream w(difference);
        std::string t, k, input, p, o;
        w >> t >> k >> input >> p >> o;
        // The length is compared because the range test below is purely numeric: the byte pair
        // 0080 has the value 0x80 and would otherwise fall into a range 80..9f meant for single
        // bytes.
        if (t != table || k != kind || input.size() != inputLength) return false;
        unsigned long v = std::stoul(input, nullptr, 16);
        return lo <= v && v <= hi && fits(python, p) && fits(ours, o);
    }
};

struct Converter {
    UConverter *cnv = nullptr;
    // With the stop callbacks, input without a mapping ends in an error instead of a substitute,
    // which is how decode() and encode() come to return "". The calls share one status and it is
    // checked once at the end; on failure cnv is null, which the test asserts against before
    // converting.
    explicit Converter(const char *name) {
        UErrorCode status = U_ZERO_ERROR;
        cnv = ucnv_open(name, &status);
        ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        // Python's encoders write the best-fit and other fallback mappings.
        ucnv_setFallback(cnv, true);
        if (U_FAILURE(status)) cnv = nullptr;
    }
    ~Converter() { ucnv_close(cnv); }
    // Code points as "XXXX+YYYY", or "" when the bytes do not convert.
    std::string decode(const Bytes &bytes) {
        // Sixteen units are ample for the one or two bytes the test passes. An overflow would set
        // a failure status and so count as "does not convert".
        UChar out[16];
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = ucnv_toUChars(cnv, out, 16, bytes.data(), int32_t(bytes.size()), &status);
        if (U_FAILURE(status)) return "";
        std::string text;
        char buf[16];
        for (int32_t i = 0; i < n;) {
            UChar32 c = out[i++];
            // Joins a surrogate pair into one code point, so D840 DC0B is written as 2000B. The
            // check on i keeps a lead surrogate at the end from reading past the output.
            if (U16_IS_LEAD(c) && i < n) c = U16_GET_SUPPLEMENTARY(c, out[i++]);
            // Python's results are compared as text, so the spelling matters: at least four
            // uppercase digits, and '+' before each code point but the first. The units 00CA 0304
            // become "00CA+0304".
            snprintf(buf, sizeof buf, "%s%04X", text.empty() ? "" : "+", unsigned(c));
            text += buf;
        }
        return text;
    }
    std::string encode(UChar32 c) {
        UChar in[2];
        int32_t length = 0;
        // Writes one or two units and advances length without checking the code point; the caller
        // leaves surrogates out.
        U16_APPEND_UNSAFE(in, length, c);
        char out[16];
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = ucnv_fromUChars(cnv, out, 16, in, length, &status);
        if (U_FAILURE(status)) return "";
        std::string hex = zyltest::hexBytes(Bytes(out, n));
        // The digits are made lowercase whatever case hexBytes() writes, because the result is
        // compared as text with the dump.
        for (char &h : hex) h = char(tolower(h));
        return hex;
    }
};

TEST(CharsetPeers, AgreeWithPythonsCodecsButForTheListedDifferences) {
    if (system("python3 -c 'import encodings' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no python3";
    }
    const std::string dump = ZYL_TEST_BINARY_DIR "/charsets-python.txt";
    std::string cmd = std::string("python3 ") + kScript + " " + dump;
    // Builds arguments such as "big5hkscs:20000-2FFFF", or the bare codec name where no range is
    // given.
    for (const Peer &p : kPeers) cmd += std::string(" ") + p.codec + p.ranges;
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;

    // Python's answers per codec.
    std::map<std::string, std::map<std::string, std::string>> decoded, encoded;
    {
        // The dump has a heading "= CODEC" followed by that codec's lines: "D BYTES CP CP ..." for
        // decoding and "E CP BYTES" for encoding. Decoded code points are joined with '+' to match
        // Converter::decode(). The block closes the stream before the dump is removed.
        std::ifstream in(dump);
        std::string codec;
        for (std::string line; std::getline(in, line);) {
            if (line.compare(0, 2, "= ") == 0) {
                codec = line.substr(2);
                continue;
            }
            std::istringstream w(line);
            std::string kind, input, result, cp;
            w >> kind >> input;
            if (kind == "D") {
                while (w >> cp) result += (result.empty() ? "" : "+") + cp;
                decoded[codec][input] = result;
            } else {
                w >> result;
                encoded[codec][input] = result;
            }
        }
    }
    remove(dump.c_str());

    std::set<std::string> found;
    for (const Peer &p : kPeers) {
        Converter c(p.table);
        ASSERT_NE(c.cnv, nullptr) << p.table;
        const std::map<std::string, std::string> &pyDecoded = decoded[p.codec];
        const std::map<std::string, std::string> &pyEncoded = encoded[p.codec];
        // Looking up a codec the dump does not name creates an empty map. Without this check every
        // mapping of ours would be reported as a difference instead of the one real cause.
        ASSERT_FALSE(pyEncoded.empty()) << p.codec << ": no output from Python";
        // An input missing from Python's answers reads as an empty string, the same as a failed
        // conversion of ours, so input that both sides refuse compares equal.
        auto lookup = [](const std::map<std::string, std::string> &m, const std::string &k) {
            auto it = m.find(k);
            return it == m.end() ? std::string() : it->second;
        };
        char key[16];
        for (int b = 0; b < 256; ++b) {
            snprintf(key, sizeof key, "%02x", b);
            std::string python = lookup(pyDecoded, key), ours = c.decode(Bytes(1, char(b)));
            if (python != ours) found.insert(difference(p.table, 'D', key, python, ours));
            // Pairs are tried just for bytes from 80 up that neither side decodes alone. Sequences
            // of three or four bytes are not decoded here; they are reached through the encoding
            // loop below.
            if (b < 0x80 || !python.empty() || !ours.empty()) continue;
            for (int t = 0; t < 256; ++t) {  // after a byte that is no character alone
                snprintf(key, sizeof key, "%02x%02x", b, t);
                python = lookup(pyDecoded, key);
                ours = c.decode(Bytes{char(b), char(t)});
                if (python != ours) found.insert(difference(p.table, 'D', key, python, ours));
            }
        }
        std::vector<std::pair<UChar32, UChar32>> ranges = {{0, 0xFFFF}};
        if (*p.ranges != 0) {
            unsigned lo, hi;
            // ":20000-2FFFF" gives lo 0x20000 and hi 0x2FFFF, both inclusive.
            sscanf(p.ranges, ":%x-%x", &lo, &hi);
            ranges.push_back({UChar32(lo), UChar32(hi)});
        }
        for (auto r : ranges) {
            for (UChar32 cp = r.first; cp <= r.second; ++cp) {
                // Surrogates are not characters, and encode() would pass one on as a lone unit.
                if (U_IS_SURROGATE(cp)) continue;
                snprintf(key, sizeof key, "%04X", unsigned(cp));
                std::string python = lookup(pyEncoded, key), ours = c.encode(cp);
                if (python != ours) found.insert(difference(p.table, 'E', key, python, ours));
            }
        }
    }

    // The listed differences: "reason TEXT" lines name the reason of the
    // differences below them.
    std::vector<Listed> listed;
    {
        std::ifstream in(kListed);
        ASSERT_TRUE(in) << kListed;
        std::string reason;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            if (line.compare(0, 7, "reason ") == 0) {
                reason = line.substr(7);
                continue;
            }
            // A difference may not be listed before the first "reason" line. One reason holds
            // until the next such line.
            ASSERT_FALSE(reason.empty()) << "no reason for " << line;
            Listed l;
            ASSERT_TRUE(l.parse(line)) << "malformed: " << line;
            listed.push_back(l);
        }
    }
    int unexpected = 0, gone = 0;
    for (const std::string &d : found) {
        bool known = false;
        // The search goes on after a match, so overlapping lines are each marked as used. One
        // matching input is enough to mark a whole range.
        for (Listed &l : listed) {
            if (l.matches(d)) {
                l.used = known = true;
            }
        }
        // The count goes on after forty messages, so the total checked at the end is complete
        // while the log stays short.
        if (!known && ++unexpected <= 40) ADD_FAILURE() << "new difference: " << d;
    }
    for (const Listed &l : listed)
        if (!l.used && ++gone <= 40) ADD_FAILURE() << "no longer differs: " << l.line;
    EXPECT_EQ(unexpected, 0) << "differences from Python that are not listed (TABLE D BYTES or "
                                "E CODEPOINT, then Python's result and ours)";
    EXPECT_EQ(gone, 0);
}

}  // namespace
