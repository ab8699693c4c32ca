// The conversion tables of the data package (datapkg/charsets): every table
// converts exactly as its generated mapping source (.map) says, unmapped input
// follows the callbacks, the tables agree with the public vendor tables except
// for the differences listed here, and streaming equals one-shot conversion.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/conversion/conversion_test_support.h"
#include "tests/support/tool_runner.h"
#include "tests/support/utf16_text.h"
#include "zyl/converter.h"

namespace {

using Bytes = std::string;
using UString = std::u16string;

// Tables are listed here by name; the same file is the generator's input in the last test.
const char *kListFile = ZYL_TEST_SOURCE_DIR "/datapkg/charsets/charsets.txt";
const std::string kMapDir = ZYL_TEST_SOURCE_DIR "/datapkg/charsets/generated/";

struct Entry {
    // Holds more than one code point when a character sequence maps as a unit. The text field is
    // the same content in UTF-16, ready to pass to a converter.
    std::vector<uint32_t> cps;
    UString text;
    // The bare bytes of the mapping, without the shift bytes a stateful table needs around them;
    // Converter::framed() adds those.
    Bytes bytes;
    char mark;  // '=', '>' (from Unicode only), '<' (to Unicode only)
};

struct MapFile {
    std::string name;
    // The second number of the "bytes" line. A value above 1 marks a multi-byte table, where
    // private-use fallbacks are expected to apply even with fallbacks off.
    int maxBytes = 1;
    Bytes subchar;
    // Set when a state line has a "/shift" action: such a table switches between single and double
    // bytes with SO (0E) and SI (0F).
    bool siso = false;
    std::set<int> leads;  // bytes that start a multi-byte sequence in state 0
    std::vector<Entry> entries;
};

std::string hex(const Bytes &b) {
    return zyltest::hexBytes(b);
}
using zyltest::hexU;

// Converts two digits at a time. A lone digit at the end is dropped, so callers pad odd-length
// input first.
Bytes unhex(const std::string &s) {
    Bytes b;
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        b.push_back(char(std::stoi(s.substr(i, 2), nullptr, 16)));
    return b;
}

void appendUtf16(UString &s, uint32_t c) {
    s += zyltest::fromCodePoint((UChar32)c);
}

// A line that starts in the first column names a table up to the first blank or tab; indented
// lines belong to the table above them and comment lines start with '#'. The order of the file is
// kept.
std::vector<std::string> tableNames() {
    std::vector<std::string> names;
    std::ifstream in(kListFile);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#' && line[0] != ' ' && line[0] != '\t')
            names.push_back(line.substr(0, line.find_first_of(" \t")));
    return names;
}

// Reads a map in two phases: header lines up to "mappings", then mapping lines up to "end". The
// result is true once the "mappings" line was seen, so an empty or cut-off header counts as
// unreadable. The map is reset first, and nothing of an earlier read remains.
bool readMapFile(const std::string &path, MapFile &map) {
    std::ifstream in(path);
    if (!in) return false;
    map = MapFile();
    std::string line;
    bool inMappings = false, firstState = true;
    while (std::getline(in, line)) {
        // Cuts a trailing comment; without '#' the position is npos and the whole line stays.
        line = line.substr(0, line.find('#'));
        std::istringstream ss(line);
        std::vector<std::string> w;
        for (std::string t; ss >> t;) w.push_back(t);
        if (w.empty()) continue;
        if (!inMappings) {
            if (w[0] == "name") map.name = w[1];
            if (w[0] == "bytes") map.maxBytes = std::stoi(w[2]);
            if (w[0] == "subchar")
                for (size_t i = 1; i < w.size(); ++i) map.subchar += unhex(w[i]);
            if (w[0] == "mappings") inMappings = true;
            // This also skips the rest for the "mappings" line itself, so the following line is
            // the first one read as a mapping.
            if (w[0] != "state") continue;
            for (size_t i = 1; i < w.size(); ++i) {
                if (w[i].find("/shift") != std::string::npos) map.siso = true;
                // Lead bytes are taken from the first state line alone, since a conversion starts
                // in that state. Items without "->" end a character there, and items with '/'
                // carry an action, so neither counts as a lead.
                if (!firstState || w[i].find("->") == std::string::npos ||
                    w[i].find('/') != std::string::npos)
                    continue;
                // For "a1..fe->1" lo is 0xa1, the two characters after it are "..", and hi is
                // 0xfe. For a single byte such as "8e->2" those characters are "->" and hi stays
                // equal to lo.
                int lo = std::stoi(w[i].substr(0, 2), nullptr, 16), hi = lo;
                if (w[i].compare(2, 2, "..") == 0) hi = std::stoi(w[i].substr(4, 2), nullptr, 16);
                for (int b = lo; b <= hi; ++b) map.leads.insert(b);
            }
            firstState = false;
            continue;
        }
        if (w[0] == "end") break;
        // Each word maps the next byte value or values. "@50 0050*12 20A9 005D*3" gives bytes 50
        // to 5b the code points U+0050 to U+005B, byte 5c U+20A9, and bytes 5d to 5f U+005D to
        // U+005F.
        if (w[0][0] == '@') {  // a row of roundtrips: "@BYTES CP CP*N - ..."
            Bytes bytes = unhex(w[0].substr(1));
            for (size_t i = 1; i < w.size(); ++i) {
                size_t star = w[i].find('*');
                int count = star == std::string::npos ? 1 : std::stoi(w[i].substr(star + 1));
                // The last byte advances in the loop header, so it also moves past a "-", which
                // leaves that one byte unmapped in this row.
                for (int k = 0; k < count; ++k, ++bytes.back()) {
                    if (w[i] == "-") continue;
                    Entry e;
                    // std::stoul stops at the '*', so "0050*12" reads as 0x50, and k counts up
                    // from there.
                    e.cps.push_back(uint32_t(std::stoul(w[i], nullptr, 16)) + k);
                    appendUtf16(e.text, e.cps.back());
                    e.bytes = bytes;
                    e.mark = '=';
                    map.entries.push_back(e);
                }
            }
            continue;
        }
        Entry e;
        std::string cps = w[0];
        // Collects each "U+" code point of a sequence. The number ends at the first character that
        // is no hex digit, and pos then moves past the "U+" just read to find the next one.
        for (size_t pos = 0; (pos = cps.find("U+", pos)) != std::string::npos; pos += 2) {
            e.cps.push_back(uint32_t(std::stoul(cps.substr(pos + 2), nullptr, 16)));
            appendUtf16(e.text, e.cps.back());
        }
        e.bytes = unhex(w[1]);
        // A mapping line without a third word is a roundtrip.
        e.mark = w.size() > 2 ? w[2][0] : '=';
        map.entries.push_back(e);
    }
    return inMappings;
}

bool readMap(const std::string &name, MapFile &map) {
    return readMapFile(kMapDir + name + ".map", map);
}

// A converter that stops at the first unmapped or illegal input.
struct Converter {
    UConverter *cnv = nullptr;
    // Tells framed() whether double bytes need shift bytes around them. It is passed in by the
    // caller and not asked of the converter.
    bool siso = false;
    // With stop false the default callbacks stay in place and substitute unmapped input, which
    // UnmappedInputIsSubstituted tests. If the name does not open, cnv stays null and the caller
    // must check it before any conversion.
    Converter(const std::string &name, bool stop, bool sisoTable) : siso(sisoTable) {
        UErrorCode ec = U_ZERO_ERROR;
        cnv = ucnv_open(name.c_str(), &ec);
        if (U_FAILURE(ec)) {
            cnv = nullptr;
            return;
        }
        if (stop) {
            ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &ec);
            ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &ec);
        }
    }
    ~Converter() {
        if (cnv) ucnv_close(cnv);
    }
    // The object owns the converter and closes it in the destructor, so a copy would close it a
    // second time.
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // The bytes of one character as a stream carries them (SO/SI around double bytes).
    Bytes framed(const Bytes &b) const { return siso && b.size() == 2 ? "\x0e" + b + "\x0f" : b; }
    // Converts one text from a fresh state. The result is false on any error, and out is then
    // empty.
    bool fromU(const UString &s, Bytes &out) {
        char buf[256];
        UErrorCode ec = U_ZERO_ERROR;
        // An earlier conversion that stopped at an error or inside a character must not influence
        // this one; the tests send many entries through one converter.
        ucnv_resetFromUnicode(cnv);
        int32_t n = ucnv_fromUChars(cnv, buf, sizeof buf, reinterpret_cast<const UChar *>(s.data()),
                                    int32_t(s.size()), &ec);
        // On failure n is not used: after an overflow it is the length needed, which would read
        // past buf.
        out.assign(buf, U_SUCCESS(ec) ? size_t(n) : 0);
        return U_SUCCESS(ec);
    }
    // The counterpart of fromU(): it resets the other direction and leaves out empty on an error.
    bool toU(const Bytes &b, UString &out) {
        UChar buf[64];
        UErrorCode ec = U_ZERO_ERROR;
        ucnv_resetToUnicode(cnv);
        int32_t n = ucnv_toUChars(cnv, buf, 64, b.data(), int32_t(b.size()), &ec);
        out.assign(reinterpret_cast<const char16_t *>(buf), U_SUCCESS(ec) ? size_t(n) : 0);
        return U_SUCCESS(ec);
    }
};

// Covers the BMP's private-use area and everything from U+F0000 up, that is planes 15 and 16 as a
// whole.
bool isPrivateUse(uint32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

// Loads every table's map; skips when the tables are not in the package yet.
class CharsetTables : public ::testing::Test {
protected:
    // Loaded once and shared by the tests of this fixture, which read it and do not change it.
    static std::vector<MapFile> maps;
    static void SetUpTestSuite() {
        // Guards against loading the maps twice when the suite is set up again in one process, as
        // with repeated runs.
        if (!maps.empty()) return;
        for (const std::string &name : tableNames()) {
            MapFile m;
            // A table whose map cannot be read is left out here without a message;
            // ListAndMapsAgree finds it by comparing the number of names with the number of maps.
            if (readMap(name, m)) maps.push_back(m);
        }
    }
    void SetUp() override {
        if (maps.empty()) GTEST_SKIP() << "no generated mapping sources under " << kMapDir;
        // One table stands for the package: if the first does not open, the fixture's tests are
        // skipped. A single table missing later is a failure in the tests themselves.
        Converter probe(maps[0].name, false, false);
        if (!probe.cnv) GTEST_SKIP() << "the conversion tables are not in the package";
    }
};
std::vector<MapFile> CharsetTables::maps;

TEST_F(CharsetTables, ListAndMapsAgree) {
    std::vector<std::string> names = tableNames();
    EXPECT_EQ(names.size(), maps.size()) << "a table of the list has no mapping source";
    for (const MapFile &m : maps) {
        EXPECT_FALSE(m.entries.empty()) << m.name;
        Converter c(m.name, false, m.siso);
        ASSERT_NE(c.cnv, nullptr) << m.name << " does not open";
        UErrorCode ec = U_ZERO_ERROR;
        // The name a converter reports must be the name in the map, not merely an alias that opens
        // it.
        EXPECT_STREQ(ucnv_getName(c.cnv, &ec), m.name.c_str()) << "canonical = static name";
    }
}

// The names the algorithmic converters, LMBCS and the default converter open,
// and the tables whose 5C is a currency sign.
TEST_F(CharsetTables, NamesOpenedByOtherConvertersResolve) {
    // Opening name must give the converter whose canonical name is table. The flag is what
    // ucnv_isAmbiguous() must report for it.
    struct Row {
        const char *name, *table;
        bool ambiguous;
    };
    const Row rows[] = {
        {"ISO8859_7", "ISO-8859-7", false},
        {"Shift-JIS", "Shift_JIS", false},
        {"jisx-212", "jisx-212", false},
        {"orv-5478", "orv-5478", false},
        {"ksc_5601", "ksc_5601", false},
        {"orv-949", "orv-949_P110-1999", true},
        {"zyl-internal-25546", "zyl-internal-25546", false},
        {"iso-ir-165", "iso-ir-165", false},
        {"cns-11643-1992", "cns-11643-1992", false},
        {"GBK", "GBK", false},
        {"lmb-excp", "lmb-excp", false},
        {"orv-850", "orv-850", false},
        {"orv-851", "orv-851", false},
        {"orv-852", "orv-852", false},
        {"windows-874", "windows-874", false},
        {"windows-932", "windows-932", false},
        {"windows-936", "GBK", false},
        {"windows-949", "windows-949", false},
        {"windows-950", "windows-950", false},
        {"windows-1250", "windows-1250", false},
        {"windows-1258", "windows-1258", false},
        {"MS_Kanji", "Shift_JIS", false},
        {"cp943", "orv-943_P130-1999", true},
        {"GB18030", "gb18030", false},
        {"EUC-CN", "GB2312", false},
        {"UHC", "windows-949", false},
        {"ebcdic-cp-us", "orv-37", false},
    };
    for (const Row &r : rows) {
        Converter c(r.name, false, false);
        ASSERT_NE(c.cnv, nullptr) << r.name;
        UErrorCode ec = U_ZERO_ERROR;
        EXPECT_STREQ(ucnv_getName(c.cnv, &ec), r.table) << r.name;
        EXPECT_EQ(bool(ucnv_isAmbiguous(c.cnv)), r.ambiguous) << r.name;
    }
}

// Roundtrips both ways; '>' only from Unicode (SBCS only with fallbacks on, MBCS
// also without for private use); '<' only to Unicode.
TEST_F(CharsetTables, EveryMappingConvertsAsItsSourceSays) {
    for (const MapFile &m : maps) {
        // The stop callbacks are needed here: with substitution an unmapped entry would convert
        // successfully and only its output would differ.
        Converter c(m.name, true, m.siso);
        ASSERT_NE(c.cnv, nullptr) << m.name;
        int failures = 0;
        // Prints the first five failures of a table but counts them all, so one broken table does
        // not flood the log.
        auto report = [&](const Entry &e, const std::string &what) {
            if (++failures <= 5)
                ADD_FAILURE() << m.name << ": " << hexU(e.text) << " " << e.mark << " "
                              << hex(e.bytes) << ": " << what;
        };
        for (const Entry &e : m.entries) {
            Bytes out;
            UString text;
            Bytes stream = c.framed(e.bytes);
            // Success alone is not enough; the output must equal the entry's own bytes, shift
            // bytes included. The same holds for the way back, so toOk is false when the bytes
            // decode to some other text.
            bool fromOk = c.fromU(e.text, out) && out == stream;
            bool toOk = c.toU(stream, text) && text == e.text;
            if (e.mark == '=') {
                if (!fromOk) report(e, "from Unicode gives " + hex(out));
                if (!toOk) report(e, "to Unicode gives " + hexU(text));
            } else if (e.mark == '<') {
                if (!toOk) report(e, "to Unicode gives " + hexU(text));
                // The code point may well convert to other bytes, its roundtrip. It is an error
                // only if it gives the bytes of this reverse fallback.
                if (fromOk) report(e, "a reverse fallback converts from Unicode");
            } else {
                if (toOk) report(e, "a fallback converts back to Unicode");
                // For a '>' entry of U+E000 in a multi-byte table the conversion must work with
                // fallbacks off; for U+00C5 in a single-byte table it must not.
                bool always = m.maxBytes > 1 && e.cps.size() == 1 && isPrivateUse(e.cps[0]);
                if (fromOk != always) report(e, "fallback used without ucnv_setFallback");
                ucnv_setFallback(c.cnv, true);
                if (!(c.fromU(e.text, out) && out == stream)) report(e, "with fallbacks");
                // Fallbacks are turned off again because the next entries are checked through the
                // same converter and expect them off.
                ucnv_setFallback(c.cnv, false);
            }
        }
        EXPECT_EQ(failures, 0) << m.name << ": " << failures << " mapping(s) differ";
    }
}

// An unmapped code point is replaced by the substitution bytes, an unmapped
// single byte by U+001A or U+FFFD, and the conversion succeeds.
TEST_F(CharsetTables, UnmappedInputIsSubstituted) {
    for (const MapFile &m : maps) {
        Converter c(m.name, false, m.siso);
        ASSERT_NE(c.cnv, nullptr) << m.name;
        // What the table maps in each direction. Fallbacks count as mapped from Unicode and
        // reverse fallbacks as mapped to Unicode, so neither is picked below as an unmapped
        // example.
        std::set<uint32_t> fromU;
        std::set<Bytes> toU;
        for (const Entry &e : m.entries) {
            if (e.mark != '<' && e.cps.size() == 1) fromU.insert(e.cps[0]);
            if (e.mark != '>') toU.insert(e.bytes);
        }
        if (m.name.find("18030") == std::string::npos) {  // GB 18030 maps every code point
            // The search for an unmapped code point starts above Latin-1 and steps over private
            // use, which a table may treat specially, and over surrogates, which are no
            // characters.
            uint32_t cp = 0x100;
            while (fromU.count(cp) || isPrivateUse(cp) || (cp >= 0xD800 && cp <= 0xDFFF)) ++cp;
            UString s;
            appendUtf16(s, cp);
            Bytes out;
            EXPECT_TRUE(c.fromU(s, out)) << m.name;
            // In a table with shift states a two-byte substitute comes out between SO and SI like
            // any other double byte.
            EXPECT_EQ(hex(out), hex(c.framed(m.subchar))) << m.name << " U+" << std::hex << cp;
        }
        for (int b = 0; b < 256; ++b) {
            Bytes one(1, char(b));
            // Lead bytes are passed over because alone they are an incomplete character, and SO
            // and SI because they change the state and give no text.
            if (toU.count(one) || m.leads.count(b) || (m.siso && (b == 0x0E || b == 0x0F)))
                continue;
            UString text;
            EXPECT_TRUE(c.toU(one, text)) << m.name;
            EXPECT_TRUE(text == u"\uFFFD" || text == u"\u001A")
                << m.name << " byte " << hex(one) << " gives " << hexU(text);
            // One unmapped byte per table is tested. If every byte is mapped, a lead or a shift
            // byte, the loop ends without a check.
            break;
        }
    }
}

// The public vendor tables: our tables agree with every mapping they list,
// except where glibc (our source) differs from the vendor.
struct VendorTable {
    // The file is given relative to the MAPPINGS directory of the Unicode data.
    const char *table, *file;
};
const VendorTable kVendorTables[] = {
    {"ISO-8859-2", "ISO8859/8859-2.TXT"},
    {"ISO-8859-3", "ISO8859/8859-3.TXT"},
    {"ISO-8859-4", "ISO8859/8859-4.TXT"},
    {"ISO-8859-5", "ISO8859/8859-5.TXT"},
    {"ISO-8859-6", "ISO8859/8859-6.TXT"},
    {"ISO-8859-7", "ISO8859/8859-7.TXT"},
    {"ISO-8859-8", "ISO8859/8859-8.TXT"},
    {"ISO-8859-9", "ISO8859/8859-9.TXT"},
    {"ISO-8859-10", "ISO8859/8859-10.TXT"},
    {"ISO-8859-11", "ISO8859/8859-11.TXT"},
    {"ISO-8859-13", "ISO8859/8859-13.TXT"},
    {"ISO-8859-14", "ISO8859/8859-14.TXT"},
    {"ISO-8859-15", "ISO8859/8859-15.TXT"},
    {"ISO-8859-16", "ISO8859/8859-16.TXT"},
    {"windows-874", "VENDORS/MICSFT/WINDOWS/CP874.TXT"},
    {"windows-1250", "VENDORS/MICSFT/WINDOWS/CP1250.TXT"},
    {"windows-1251", "VENDORS/MICSFT/WINDOWS/CP1251.TXT"},
    {"windows-1252", "VENDORS/MICSFT/WINDOWS/CP1252.TXT"},
    {"windows-1253", "VENDORS/MICSFT/WINDOWS/CP1253.TXT"},
    {"windows-1254", "VENDORS/MICSFT/WINDOWS/CP1254.TXT"},
    {"windows-1255", "VENDORS/MICSFT/WINDOWS/CP1255.TXT"},
    {"windows-1256", "VENDORS/MICSFT/WINDOWS/CP1256.TXT"},
    {"windows-1257", "VENDORS/MICSFT/WINDOWS/CP1257.TXT"},
    {"windows-1258", "VENDORS/MICSFT/WINDOWS/CP1258.TXT"},
    {"windows-932", "VENDORS/MICSFT/WINDOWS/CP932.TXT"},
    {"GBK", "VENDORS/MICSFT/WINDOWS/CP936.TXT"},
    {"windows-949", "VENDORS/MICSFT/WINDOWS/CP949.TXT"},
    {"windows-950", "VENDORS/MICSFT/WINDOWS/CP950.TXT"},
    {"orv-437", "VENDORS/MICSFT/PC/CP437.TXT"},
    {"orv-737", "VENDORS/MICSFT/PC/CP737.TXT"},
    {"orv-775", "VENDORS/MICSFT/PC/CP775.TXT"},
    {"orv-850", "VENDORS/MICSFT/PC/CP850.TXT"},
    {"orv-852", "VENDORS/MICSFT/PC/CP852.TXT"},
    {"orv-855", "VENDORS/MICSFT/PC/CP855.TXT"},
    {"orv-857", "VENDORS/MICSFT/PC/CP857.TXT"},
    {"orv-860", "VENDORS/MICSFT/PC/CP860.TXT"},
    {"orv-861", "VENDORS/MICSFT/PC/CP861.TXT"},
    {"orv-862", "VENDORS/MICSFT/PC/CP862.TXT"},
    {"orv-863", "VENDORS/MICSFT/PC/CP863.TXT"},
    {"orv-864", "VENDORS/MICSFT/PC/CP864.TXT"},
    {"orv-865", "VENDORS/MICSFT/PC/CP865.TXT"},
    {"orv-866", "VENDORS/MICSFT/PC/CP866.TXT"},
    {"orv-869", "VENDORS/MICSFT/PC/CP869.TXT"},
    {"orv-37", "VENDORS/MICSFT/EBCDIC/CP037.TXT"},
    {"orv-500", "VENDORS/MICSFT/EBCDIC/CP500.TXT"},
    {"orv-875", "VENDORS/MICSFT/EBCDIC/CP875.TXT"},
    {"orv-1026", "VENDORS/MICSFT/EBCDIC/CP1026.TXT"},
    {"mac-roman", "VENDORS/APPLE/ROMAN.TXT"},
    {"mac-centraleurope", "VENDORS/APPLE/CENTEURO.TXT"},
    {"mac-cyrillic", "VENDORS/APPLE/CYRILLIC.TXT"},
    {"mac-icelandic", "VENDORS/APPLE/ICELAND.TXT"},
    {"mac-ukrainian", "VENDORS/APPLE/UKRAINE.TXT"},
    {"mac-greek", "VENDORS/APPLE/GREEK.TXT"},
    {"mac-turkish", "VENDORS/APPLE/TURKISH.TXT"},
    {"mac-croatian", "VENDORS/APPLE/CROATIAN.TXT"},
    {"mac-romanian", "VENDORS/APPLE/ROMANIAN.TXT"},
    {"mac-arabic", "VENDORS/APPLE/ARABIC.TXT"},
    {"mac-hebrew", "VENDORS/APPLE/HEBREW.TXT"},
    {"mac-thai", "VENDORS/APPLE/THAI.TXT"},
};

// Bytes whose vendor mapping differs from ours; "" = unmapped in our table.
struct KnownDifference {
    // Only table and bytes take part in the check; vendor, ours and why inform the reader. The
    // bytes must be spelled as hex() prints them, because the keys are compared as text.
    const char *table, *bytes, *vendor, *ours, *why;
};
const KnownDifference kKnownDifferences[] = {
    {"orv-875", "6A", "007C", "", "glibc IBM875 leaves 6A unassigned"},
    {"orv-875", "74", "00A0", "2207", "glibc IBM875 has NABLA at 74 (IBM's older code page)"},
    {"orv-875", "DD", "0387", "00B7", "glibc IBM875 has MIDDLE DOT for GREEK ANO TELEIA"},
    {"orv-875", "DC", "001A", "", "CP875.TXT maps its undefined bytes to U+001A"},
    {"orv-875", "E1", "001A", "", "CP875.TXT maps its undefined bytes to U+001A"},
    {"orv-875", "EC", "001A", "", "CP875.TXT maps its undefined bytes to U+001A"},
    {"orv-875", "ED", "001A", "", "CP875.TXT maps its undefined bytes to U+001A"},
    {"orv-875", "FC", "001A", "", "CP875.TXT maps its undefined bytes to U+001A"},
    {"orv-875", "FD", "001A", "", "CP875.TXT maps its undefined bytes to U+001A"},
    {"orv-1026", "9D", "00B8", "02DB", "glibc IBM1026 has OGONEK where CP1026.TXT has CEDILLA"},
    {"orv-1026", "BC", "00AF", "2014", "glibc IBM1026 has EM DASH where CP1026.TXT has MACRON"},
    {"mac-roman", "C6", "2206", "0394", "glibc MACINTOSH: GREEK CAPITAL DELTA, not INCREMENT"},
    {"mac-roman", "F0", "F8FF", "E01E", "glibc puts the Apple logo at another private-use point"},
    {"mac-icelandic", "A0", "00DD", "2020", "glibc MAC-IS is the older Icelandic table"},
    {"mac-icelandic", "C6", "2206", "0394", "glibc MAC-IS: GREEK CAPITAL DELTA, not INCREMENT"},
    {"mac-icelandic", "D0", "2013", "2014", "glibc MAC-IS swaps the dashes"},
    {"mac-icelandic", "D1", "2014", "2013", "glibc MAC-IS swaps the dashes"},
    {"mac-icelandic", "D7", "25CA", "25C6", "glibc MAC-IS: BLACK DIAMOND, not LOZENGE"},
    {"mac-icelandic", "DB", "20AC", "00A4", "glibc MAC-IS predates the euro sign"},
    {"mac-icelandic", "DC", "00D0", "0110", "glibc MAC-IS: D WITH STROKE, not ETH"},
    {"mac-icelandic", "DD", "00F0", "0111", "glibc MAC-IS: d with stroke, not eth"},
    {"mac-icelandic", "E0", "00FD", "2021", "glibc MAC-IS is the older Icelandic table"},
    {"mac-icelandic", "F0", "F8FF", "E01E",
     "glibc puts the Apple logo at another private-use point"},
    {"mac-icelandic", "F6", "02C6", "", "glibc MAC-IS leaves F6 unassigned"},
    {"mac-icelandic", "F7", "02DC", "", "glibc MAC-IS leaves F7 unassigned"},
};

TEST_F(CharsetTables, AgreesWithVendorTables) {
    const std::string dir = ZYL_UNICODE_DIR "/MAPPINGS/";
    if (!std::ifstream(dir + "ISO8859/8859-2.TXT")) GTEST_SKIP() << "no " << dir;
    // Known differences and those met in this run, both keyed by table and bytes. A difference met
    // but not listed fails at its row, and one listed but not met fails at the end.
    std::set<std::pair<std::string, std::string>> listed, seen;
    for (const KnownDifference &d : kKnownDifferences) listed.insert({d.table, d.bytes});
    for (const VendorTable &v : kVendorTables) {
        std::ifstream in(dir + v.file);
        ASSERT_TRUE(in) << v.file;
        Converter c(v.table, true, false);
        ASSERT_NE(c.cnv, nullptr) << v.table;
        struct Row {
            Bytes bytes;
            UString text;
            bool decodeOnly;
        };
        std::vector<Row> rows;
        // Counts how many rows share one text. Where there are several, the vendor file does not
        // tell which bytes the text should encode to.
        std::map<UString, int> uses;
        for (std::string line; std::getline(in, line);) {
            line = line.substr(0, line.find('#'));
            std::istringstream ss(line);
            std::string b, u;
            // Comment lines and rows that give a byte but no code point have fewer than two words
            // left and are skipped.
            if (!(ss >> b >> u)) continue;
            // Apple's direction hints: left-to-right is the default, the
            // right-to-left copies of ASCII punctuation only decode.
            bool decodeOnly = u.compare(0, 5, "<RL>+") == 0;
            // Both tags are five characters long, so one erase leaves the plain "0x..." form that
            // the next line expects.
            if (decodeOnly || u.compare(0, 5, "<LR>+") == 0) u.erase(0, 5);
            if (b.compare(0, 2, "0x") || u.compare(0, 2, "0x")) continue;
            b = b.substr(2);
            // unhex() needs whole pairs of digits, so "9" becomes "09".
            if (b.size() % 2) b = "0" + b;
            UString text;
            // A target may be a sequence such as "0x0041+0x0300". Each "0x" starts a number that
            // ends at the '+', and the code points are appended in order.
            for (size_t pos = 0; (pos = u.find("0x", pos)) != std::string::npos; pos += 2)
                appendUtf16(text, uint32_t(std::stoul(u.substr(pos + 2), nullptr, 16)));
            rows.push_back({unhex(b), text, decodeOnly});
            // Right-to-left copies are not counted, so they do not switch off the encoding check
            // of the ordinary row with the same text.
            if (!decodeOnly) ++uses[text];
        }
        for (const Row &row : rows) {
            UString ours;
            Bytes back;
            // The converter stops on errors, so a byte our table leaves unmapped makes toOk false
            // and shows as a difference with an empty text of ours.
            bool toOk = c.toU(row.bytes, ours) && ours == row.text;
            // Where the vendor lists one code point for several byte sequences
            // (or marks the row right-to-left), only the decoding is compared.
            bool fromOk = row.decodeOnly || uses[row.text] > 1 ||
                          (c.fromU(row.text, back) && back == row.bytes);
            if (toOk && fromOk) continue;
            std::pair<std::string, std::string> key(v.table, hex(row.bytes));
            seen.insert(key);
            EXPECT_TRUE(listed.count(key)) << v.table << " " << hex(row.bytes) << ": vendor "
                                           << hexU(row.text) << ", ours " << hexU(ours);
        }
    }
    for (const KnownDifference &d : kKnownDifferences)
        EXPECT_TRUE(seen.count({d.table, d.bytes}))
            << "no longer differs: " << d.table << " " << d.bytes;
}

// Streaming in random chunks, across multi-byte characters, equals one-shot.
TEST_F(CharsetTables, StreamingInRandomChunksEqualsOneShot) {
    for (const char *name : {"Shift_JIS", "EUC-JP", "gb18030", "orv-930"}) {
        auto it = std::find_if(maps.begin(), maps.end(),
                               [&](const MapFile &m) { return m.name == name; });
        ASSERT_NE(it, maps.end()) << name;
        // The pointers lead into the fixture's maps, which stay unchanged. SO and SI are kept out
        // of the pool because in a stateful table their bytes switch the state instead of standing
        // for a character.
        std::vector<const Entry *> pool;
        for (const Entry &e : it->entries)
            if (e.mark == '=' && e.cps.size() == 1 && e.cps[0] != 0x0E && e.cps[0] != 0x0F)
                pool.push_back(&e);
        // A fixed seed makes text and chunk sizes the same on each run, so a failure can be
        // repeated.
        std::mt19937 rng(20260);
        UString text;
        for (int i = 0; i < 3000; ++i) text += pool[rng() % pool.size()]->text;
        if (it->name == "gb18030") text += u"\u0452\U00010000\U0010FFFF";  // computed ranges

        Converter c(name, true, it->siso);
        ASSERT_NE(c.cnv, nullptr) << name;
        // Four bytes for each UTF-16 unit cover a four-byte GB 18030 character and a double byte
        // with a shift byte on either side; the 16 are spare.
        std::vector<char> whole(text.size() * 4 + 16);
        UErrorCode ec = U_ZERO_ERROR;
        int32_t n = ucnv_fromUChars(c.cnv, whole.data(), int32_t(whole.size()),
                                    reinterpret_cast<const UChar *>(text.data()),
                                    int32_t(text.size()), &ec);
        ASSERT_TRUE(U_SUCCESS(ec)) << name << ": " << u_errorName(ec);
        Bytes bytes(whole.data(), size_t(n));

        // Both directions use the converter that made the one-shot result, so its state is cleared
        // before the chunks start.
        ucnv_resetFromUnicode(c.cnv);
        Bytes chunked;
        const UChar *src = reinterpret_cast<const UChar *>(text.data());
        const UChar *srcEnd = src + text.size();
        while (src < srcEnd || chunked.empty()) {
            // Chunks of 1 to 7 units can end between the halves of a surrogate pair, which the
            // converter must then carry over to the next call.
            const UChar *limit = std::min(srcEnd, src + 1 + rng() % 7);
            char buf[64];
            char *out = buf;
            // The converter advances src and out itself. The flush flag is true for the last chunk
            // alone: it ends the text there and lets a stateful table write its closing shift
            // byte, while an earlier flush would break a character split between chunks.
            ucnv_fromUnicode(c.cnv, &out, buf + sizeof buf, &src, limit, nullptr, limit == srcEnd,
                             &ec);
            ASSERT_TRUE(U_SUCCESS(ec)) << name << ": " << u_errorName(ec);
            chunked.append(buf, out);
        }
        EXPECT_TRUE(chunked == bytes) << name << ": chunked from Unicode differs";

        ucnv_resetToUnicode(c.cnv);
        UString decoded;
        const char *bsrc = bytes.data(), *bend = bytes.data() + bytes.size();
        while (bsrc < bend) {
            // Chunks of 1 to 5 bytes split multi-byte characters at varying places, and at most
            // five bytes go into a buffer of 64 units.
            const char *limit = std::min(bend, bsrc + 1 + rng() % 5);
            UChar buf[64];
            UChar *out = buf;
            ucnv_toUnicode(c.cnv, &out, buf + 64, &bsrc, limit, nullptr, limit == bend, &ec);
            ASSERT_TRUE(U_SUCCESS(ec)) << name << ": " << u_errorName(ec);
            decoded.append(reinterpret_cast<const char16_t *>(buf), size_t(out - buf));
        }
        // The result can be compared with the original text because, apart from the characters
        // added for GB 18030, the pool holds nothing but '=' entries.
        EXPECT_TRUE(decoded == text) << name << ": chunked to Unicode differs";
    }
}

// The generator: mappings marked as their sources say, and bad input or a
// missing source stops it with the table's name and writes nothing.
TEST(CharsetGenerator, MarksDuplicatesAndRejectsBadInput) {
    const std::string tool = ZYL_TEST_BINARY_DIR "/tools/gen_charsets/zylgencharsets";
    if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << tool;
    // The presence of one charmap stands for glibc's charmap sources as a whole. Without it the
    // cases that need them are passed over and the others still run.
    bool haveCharmaps = access("/usr/share/i18n/charmaps/EUC-KR.gz", R_OK) == 0;
    // mkdtemp() writes the final name over the X's, so this must be an array and not a pointer to
    // a literal.
    char dir[] = "/tmp/zylgencharsets-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string list = std::string(dir) + "/list.txt", out = std::string(dir) + "/out.map";
    struct Case {
        const char *list;  // the list file
        const char *table;
        bool needsCharmaps;
        int exitCode;
        std::vector<std::string> expected;  // lines of the map, or in the message
    };
    // In the first case U+00C5 comes second on byte 41 and is left with encoding only ('>'), while
    // 43 comes second for U+0042 and only decodes ('<'). The bytes 41 and 42 remain as roundtrips
    // and share the row "@41 0041 0042".
    const Case cases[] = {
        {"dups inline 0 1a\n"
         "    U+0041 41\n    U+00C5 41\n"   // two code points on 41: the first stays
         "    U+0042 42\n    U+0042 43\n",  // two byte sequences for U+0042
         "dups",
         false,
         0,
         {"@41 0041 0042", "U+00C5 41 >", "U+0042 43 <", "bytes 1 1"}},
        {"missing charmap:NO-SUCH-CHARMAP 0 1a\n",
         "missing",
         false,
         1,
         {"missing source for missing"}},
        {"bad inline 0 1a no-such-option\n    U+0041 41\n",
         "bad",
         false,
         1,
         {"list.txt:1: unknown option 'no-such-option'"}},
        {"bad inline 0 1a\n    U+D800 41\n", "bad", false, 1, {"list.txt:2: malformed mapping"}},
        {"dups inline 0 1a\n    U+0041 41\n", "other", false, 1, {"no table other"}},
        // 5C is the won sign; ASCII's backslash falls back to it.
        {"won charmap:EUC-KR 949 1a singles=7f won-5c\n    state 00..7f a1..fe->1\n"
         "    state a1..fe\n",
         "won",
         true,
         0,
         {"@50 0050*12 20A9 005D*3", "U+005C 5c >", "@b0a1 AC00 AC01 AC04 AC07*4 AC10*8",
          "state 00..7f a1..fe->1"}},
        // glibc's "%IRREVERSIBLE%" lines only decode; rows derived from the bytes.
        {"sjis charmap:WINDOWS-31J 943 3f\n",
         "sjis",
         true,
         0,
         {"@81e0 2252 226A 226B 221A 223D 221D 2235 222B 222C", "U+2252 8790 <",
          "state 40..7e 80..fc"}},
    };
    for (const Case &c : cases) {
        if (c.needsCharmaps && !haveCharmaps) continue;
        // The temporary stream is closed at the end of this statement, so the list is complete on
        // disk before the tool reads it.
        std::ofstream(list) << c.list;
        // Removes the map of the case before; otherwise a failing case would find old text and
        // seem to have written it.
        remove(out.c_str());
        zyltest::ToolRun run = zyltest::runCommand(tool + " " + list + " " + c.table + " " + out);
        const std::string &message = run.out;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.table << ": " << message;
        // If the tool wrote no file, the stream does not open and text stays empty, which is what
        // the failing cases expect.
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (c.exitCode != 0) {
            EXPECT_TRUE(text.empty()) << c.table << ": wrote a map";
        }
        for (const std::string &e : c.expected) {
            const std::string &where = c.exitCode == 0 ? text : message;
            // A line of the map must match as a whole, hence the line breaks around it; a message
            // need only contain the expected text, since the list's path stands before it.
            EXPECT_NE(where.find(c.exitCode == 0 ? "\n" + e + "\n" : e), std::string::npos)
                << c.table << ": no '" << e << "' in\n"
                << where.substr(0, 400);
        }
    }
    remove(out.c_str());
    remove(list.c_str());
    // rmdir() removes a directory only when it is empty, so both files go first.
    rmdir(dir);
}

// The committed maps are what the generator writes from this machine's glibc
// and Apple's tables, for every table whose source is here; the mappings that
// differ are listed.
TEST(CharsetGenerator, CommittedMapsMatchTheirSources) {
    const std::string tool = ZYL_TEST_BINARY_DIR "/tools/gen_charsets/zylgencharsets";
    if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << tool;
    const std::string out = std::string(ZYL_TEST_BINARY_DIR) + "/charsets-regenerated.map";
    // Text, bytes and mark together identify a mapping, so a roundtrip that turned into a fallback
    // counts as a difference.
    auto key = [](const Entry &e) { return hexU(e.text) + " " + hex(e.bytes) + " " + e.mark; };
    int compared = 0;
    std::vector<std::string> missing;
    for (const std::string &name : tableNames()) {
        // Without this the map of the previous table could be read as the result for this one.
        remove(out.c_str());
        zyltest::ToolRun run =
            zyltest::runCommand(tool + " --mappings " ZYL_UNICODE_DIR "/MAPPINGS " + kListFile +
                                " " + name + " " + out);
        const std::string &message = run.out;
        // A source that is not installed is no failure: the table is noted and passed over. Any
        // other error of the tool fails at the exit code below.
        if (message.find("missing source") != std::string::npos) {
            missing.push_back(name);
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << name << ": " << message;
        MapFile committed, regenerated;
        ASSERT_TRUE(readMap(name, committed)) << name;
        ASSERT_TRUE(readMapFile(out, regenerated)) << name;
        // As sets, the mappings are compared regardless of their order and of how they are grouped
        // into rows, which gives a readable list of what changed.
        std::set<std::string> a, b;
        for (const Entry &e : committed.entries) a.insert(key(e));
        for (const Entry &e : regenerated.entries) b.insert(key(e));
        std::string differences;
        int shown = 0;
        // The counter goes up for each difference, printed or not. Up to eight are printed from
        // this side, and the loop below prints while the total is at most sixteen.
        for (const std::string &k : a)
            if (!b.count(k) && ++shown <= 8) differences += "\n  committed only:   " + k;
        for (const std::string &k : b)
            if (!a.count(k) && ++shown <= 16) differences += "\n  regenerated only: " + k;
        // The raw text is compared too, so a change in the header or the layout fails even when
        // the mappings are the same; the count in the message is then 0.
        std::ifstream c(kMapDir + name + ".map"), r(out);
        std::string ct((std::istreambuf_iterator<char>(c)), std::istreambuf_iterator<char>());
        std::string rt((std::istreambuf_iterator<char>(r)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(shown == 0 && ct == rt)
            << name << ": the committed map differs from its source on this machine (" << shown
            << " mapping(s)); run tools/gen_charsets/regenerate.sh if the change is meant"
            << differences;
        ++compared;
    }
    remove(out.c_str());
    // With nothing compared the test reports itself as skipped, since a pass would suggest the
    // maps had been checked.
    if (compared == 0) GTEST_SKIP() << "no table source on this machine";
    // Tables without a source do not fail the test, but their number and the first name are
    // printed so that the gap can be seen.
    if (!missing.empty())
        std::printf("[ info ] %zu table(s) not compared, their source is missing here: %s ...\n",
                    missing.size(), missing[0].c_str());
}

}  // namespace
