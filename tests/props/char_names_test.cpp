// Character names: every name of UnicodeData.txt both ways, algorithmic and
// extended names, enumeration, the buffer rules, the name character set, a
// broken "unames" item, and that the committed items are what the generator
// writes.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_fixtures.h"
#include "foundation/lifecycle.h"
#include "props/char_names.h"
#include "zyl/char_names.h"
#include "zyl/data.h"

namespace {

// Returns the text by the length u_charName reports, not by its terminator. The EXPECT makes a
// failed call fail the calling test, so an empty result from a passing test means "no name, no
// error"; the table rows for 0x110000 and -1 rely on that.
std::string name(UChar32 c, UCharNameChoice choice) {
    char buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_charName(c, choice, buffer, sizeof buffer, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return std::string(buffer, (size_t)length);
}

// Fetches field 2 of the expected data, the ISO comment, for the comparison in EveryNameBothWays.
std::string isoComment(UChar32 c) {
    char buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_getISOComment(c, buffer, sizeof buffer, &status);
    return std::string(buffer, (size_t)length);
}

// Expected names parsed from the UCD. The trail list starts with one empty string, because trail
// index 0 means a syllable without a final consonant; the names read from Jamo.txt follow from
// index 1.
struct UcdNames {
    std::map<UChar32, std::vector<std::string>> fields;  // name, 1.0 name, ISO comment
    std::vector<std::string> lead, vowel, trail{""};     // Hangul jamo short names
    bool ok = false;
};

// The lambda runs once, on the first call, and later calls share the parsed result. Missing files
// raise no error here: the streams yield no lines, ok stays false and the test skips.
const UcdNames &ucdNames() {
    static UcdNames names = [] {
        UcdNames n;
        std::string ucd = std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd";
        std::ifstream data(ucd + "/UnicodeData.txt"), jamo(ucd + "/Jamo.txt");
        std::string line;
        while (std::getline(data, line)) {
            std::vector<std::string> f;
            std::stringstream ss(line);
            std::string field;
            while (std::getline(ss, field, ';')) f.push_back(field);
            // Splitting with getline yields no piece for an empty last field, so a line ending in
            // ';' comes out one short. Padding to 15 keeps f[10] and f[11] valid.
            f.resize(15);
            // The map is keyed by the hexadecimal code point, and the vector order fixes the
            // indexes used by field(): 0 is the name, 1 the Unicode 1.0 name, 2 the ISO comment.
            n.fields[(UChar32)strtol(f[0].c_str(), nullptr, 16)] = {f[1], f[10], f[11]};
        }
        while (std::getline(jamo, line)) {
            if (line.empty() || line[0] == '#') continue;
            UChar32 c = (UChar32)strtol(line.c_str(), nullptr, 16);
            std::string s = line.substr(line.find(';') + 1);
            // Cuts the trailing remark and then trims blanks, so "1100; G # remark" gives "G". A
            // short name that is all blanks becomes empty: the first erase removes everything, and
            // in the second npos + 1 wraps to 0.
            s = s.substr(0, s.find('#'));
            s.erase(0, s.find_first_not_of(' '));
            s.erase(s.find_last_not_of(' ') + 1);
            // The names are appended in file order, so an index equals the offset from the start
            // of its range only while Jamo.txt lists the code points in ascending order.
            if (c >= 0x1100 && c <= 0x1112)
                n.lead.push_back(s);
            else if (c >= 0x1161 && c <= 0x1175)
                n.vowel.push_back(s);
            else if (c >= 0x11a8)
                n.trail.push_back(s);
        }
        // 19 is the size of the range 0x1100 to 0x1112, and 28 is the empty entry plus 27 trailing
        // consonants. The lower bound on fields rejects a file that was cut short.
        n.ok = n.fields.size() > 19000 && n.lead.size() == 19 && n.trail.size() == 28;
        return n;
    }();
    return names;
}

// The Unicode name UnicodeData.txt gives c (ranges named algorithmically).
std::string expectedName(const UcdNames &u, UChar32 c) {
    char hex[16];
    // At least four digits, more when needed: 0x3400 gives "3400" and 0x20000 gives "20000".
    snprintf(hex, sizeof hex, "%04X", (unsigned)c);
    // The ideograph ranges are tested before the map, because UnicodeData.txt holds just their
    // first and last code points, under bracketed range labels. The limits are those of Unicode
    // 5.1 and would have to move with another UCD version.
    if ((c >= 0x3400 && c <= 0x4db5) || (c >= 0x4e00 && c <= 0x9fc3) ||
        (c >= 0x20000 && c <= 0x2a6d6)) {
        return std::string("CJK UNIFIED IDEOGRAPH-") + hex;
    }
    if (c >= 0xac00 && c <= 0xd7a3) {
        // A syllable index counts trails fastest, then vowels, then leads; 588 is 21 vowels times
        // 28 trails. For U+D7A3 s is 11171, so lead is 18, vowel 587 / 28 = 20 and trail 587 % 28
        // = 27, which spells HIH. For U+AC01 s is 1, giving GAG.
        int s = c - 0xac00;
        return "HANGUL SYLLABLE " + u.lead[s / 588] + u.vowel[s % 588 / 28] + u.trail[s % 28];
    }
    auto it = u.fields.find(c);
    // Entries in angle brackets, such as "<control>" or the ends of a range, are labels and not
    // names, so they count as having no name.
    if (it == u.fields.end() || it->second[0][0] == '<') return "";
    return it->second[0];
}

// Looks up the parsed record only; a code point without its own line in UnicodeData.txt yields an
// empty string, including those inside a range.
std::string field(const UcdNames &u, UChar32 c, int i) {
    auto it = u.fields.find(c);
    return it == u.fields.end() ? "" : it->second[(size_t)i];
}

// Every code point's names against UnicodeData.txt, and every name back to
// its (first) code point.
TEST(CharNames, EveryNameBothWays) {
    const UcdNames &u = ucdNames();
    // Without the UCD there is nothing to compare with, so the test is skipped instead of failing.
    if (!u.ok) GTEST_SKIP() << "no UCD 5.1.0 at " << ZYL_UNICODE_DIR;
    // The index is the value of the name choice, 0 for modern names and 1 for Unicode 1.0 names,
    // and the reverse loop casts it back to UCharNameChoice.
    std::map<std::string, UChar32> first[2];
    int oldNames = 0;
    for (UChar32 c = 0; c <= 0x10ffff; ++c) {
        std::string modern = expectedName(u, c), old = field(u, c, 1);
        ASSERT_EQ(modern, name(c, U_UNICODE_CHAR_NAME)) << std::hex << c;
        ASSERT_EQ(old, name(c, U_UNICODE_10_CHAR_NAME)) << std::hex << c;
        ASSERT_EQ(field(u, c, 2), isoComment(c)) << std::hex << c;
        std::string extended = name(c, U_EXTENDED_CHAR_NAME);
        // The extended choice falls back in this order: modern name, Unicode 1.0 name, bracketed
        // label. U+0009 has no modern name and gives "CHARACTER TABULATION"; U+0378 has neither
        // and gives "<unassigned-0378>".
        if (!modern.empty()) {
            ASSERT_EQ(modern, extended);
        } else if (!old.empty()) {
            ASSERT_EQ(old, extended);
        } else {
            char hex[16];
            // Just the bracket and the "-0378>" ending are checked here. The category word in the
            // label is covered by the table in AlgorithmicAndExtendedNames.
            snprintf(hex, sizeof hex, "-%04X>", (unsigned)c);
            ASSERT_EQ('<', extended[0]) << extended;
            ASSERT_NE(std::string::npos, extended.find(hex)) << extended;
        }
        // insert() leaves an existing key alone, and c ascends, so a name shared by several code
        // points stays mapped to the lowest one. That is the code point u_charFromName is expected
        // to return.
        if (!modern.empty()) first[0].insert({modern, c});
        if (!old.empty()) first[1].insert({old, c});
        // Counts code points, not distinct names, so a 1.0 name used twice adds two to the total
        // checked at the end.
        oldNames += old.empty() ? 0 : 1;
    }
    for (int choice = 0; choice < 2; ++choice) {
        for (const auto &entry : first[choice]) {
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            bool computed = entry.first.rfind("CJK UNIFIED", 0) == 0 ||
                            entry.first.rfind("HANGUL SYLLABLE", 0) == 0;
            // Multiples of 97 are kept, together with U+D7A3 and U+4DB5, which end their ranges.
            // Names stored as text are looked up without sampling.
            if (choice == 0 && computed && entry.second % 97 != 0 && entry.second != 0xd7a3 &&
                entry.second != 0x4db5) {
                continue;  // a sample of the computed names is enough
            }
            UErrorCode status = U_ZERO_ERROR;
            ASSERT_EQ(entry.second,
                      u_charFromName((UCharNameChoice)choice, entry.first.c_str(), &status))
                << entry.first;
            if (choice == 0 && entry.second % 16 == 0) {  // extended lookup: a sample
                // The status is reset because a lookup that is handed a failure returns 0xffff
                // without searching.
                status = U_ZERO_ERROR;
                ASSERT_EQ(entry.second,
                          u_charFromName(U_EXTENDED_CHAR_NAME, entry.first.c_str(), &status));
            }
        }
    }
    EXPECT_EQ(1978, oldNames);  // Unicode 1.0 names in UnicodeData.txt 5.1
}

// Fixed expectations that need no UCD files. The rows sit on both sides of the algorithmic range
// limits and cover the bracketed label categories, so they still check the rules when
// EveryNameBothWays is skipped.
TEST(CharNames, AlgorithmicAndExtendedNames) {
    struct {
        UChar32 c;
        UCharNameChoice choice;
        const char *name;
    } const kCases[] = {
        {0x0041, U_UNICODE_CHAR_NAME, "LATIN CAPITAL LETTER A"},
        {0x3400, U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-3400"},
        {0x4db5, U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-4DB5"},
        {0x4db6, U_UNICODE_CHAR_NAME, ""},  // just past the range: unassigned
        {0x4db6, U_EXTENDED_CHAR_NAME, "<unassigned-4DB6>"},
        {0x4e00, U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-4E00"},
        {0x4e00, U_UNICODE_10_CHAR_NAME, ""},  // computed names have no 1.0 name
        {0x9fc3, U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-9FC3"},
        {0x20000, U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-20000"},
        {0x2a6d6, U_EXTENDED_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-2A6D6"},
        {0xac00, U_UNICODE_CHAR_NAME, "HANGUL SYLLABLE GA"},
        {0xac01, U_UNICODE_CHAR_NAME, "HANGUL SYLLABLE GAG"},
        {0xd7a3, U_UNICODE_CHAR_NAME, "HANGUL SYLLABLE HIH"},
        {0xd7a4, U_EXTENDED_CHAR_NAME, "<unassigned-D7A4>"},
        {0x0009, U_UNICODE_CHAR_NAME, ""},
        {0x0009, U_UNICODE_10_CHAR_NAME, "CHARACTER TABULATION"},
        {0x0009, U_EXTENDED_CHAR_NAME, "CHARACTER TABULATION"},
        {0x0080, U_EXTENDED_CHAR_NAME, "<control-0080>"},
        {0xe000, U_EXTENDED_CHAR_NAME, "<private use area-E000>"},
        {0x10ffff, U_EXTENDED_CHAR_NAME, "<noncharacter-10FFFF>"},
        {0xfdd0, U_EXTENDED_CHAR_NAME, "<noncharacter-FDD0>"},
        {0xd800, U_EXTENDED_CHAR_NAME, "<lead surrogate-D800>"},
        {0xdfff, U_EXTENDED_CHAR_NAME, "<trail surrogate-DFFF>"},
        {0x0378, U_EXTENDED_CHAR_NAME, "<unassigned-0378>"},
        {0x110000, U_EXTENDED_CHAR_NAME, ""},  // not a code point: empty, no error
        {-1, U_UNICODE_CHAR_NAME, ""},
    };
    for (const auto &t : kCases) {
        EXPECT_EQ(t.name, name(t.c, t.choice)) << std::hex << t.c << " choice " << t.choice;
    }
}

TEST(CharNames, CodePointFromName) {
    // The last row keeps a pointer into this string, so it has to outlive the table. A 120-letter
    // name is expected to be reported as not found, not as a bad argument.
    const std::string kTooLong(120, 'A');
    struct {
        UCharNameChoice choice;
        const char *name;
        UChar32 c;  // 0xFFFF: not found (U_ILLEGAL_CHAR_FOUND)
    } const kCases[] = {
        {U_UNICODE_CHAR_NAME, "latin capital letter a", 0x41},     // letter case does not matter
        {U_UNICODE_CHAR_NAME, "LATIN CAPITAL LETTER  A", 0xffff},  // but spaces do
        {U_UNICODE_CHAR_NAME, "cjk unified ideograph-4e00", 0x4e00},
        {U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-04E00", 0xffff},  // four digits exactly
        {U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-4DB6", 0xffff},   // outside the range
        {U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-2A6D6", 0x2a6d6},
        {U_UNICODE_10_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-4E00", 0xffff},
        {U_UNICODE_CHAR_NAME, "HANGUL SYLLABLE GA", 0xac00},
        {U_UNICODE_CHAR_NAME, "HANGUL SYLLABLE HIH", 0xd7a3},
        {U_UNICODE_CHAR_NAME, "HANGUL SYLLABLE G", 0xffff},
        {U_UNICODE_10_CHAR_NAME, "CHARACTER TABULATION", 0x09},
        {U_EXTENDED_CHAR_NAME, "character tabulation", 0x09},
        {U_UNICODE_CHAR_NAME, "CHARACTER TABULATION", 0xffff},
        {U_EXTENDED_CHAR_NAME, "<control-0009>", 0x09},
        {U_EXTENDED_CHAR_NAME, "<CONTROL-0009>", 0x09},
        {U_EXTENDED_CHAR_NAME, "<control-0041>", 0xffff},  // U+0041 is no control
        {U_EXTENDED_CHAR_NAME, "<lead surrogate-DBFF>", 0xdbff},
        {U_EXTENDED_CHAR_NAME, "<noncharacter-10ffff>", 0x10ffff},
        {U_EXTENDED_CHAR_NAME, "<unassigned-110000>", 0xffff},
        {U_EXTENDED_CHAR_NAME, "<unassigned-0378", 0xffff},
        {U_EXTENDED_CHAR_NAME, "<unassigned-03x8>", 0xffff},
        {U_EXTENDED_CHAR_NAME, "<unassigned->", 0xffff},
        {U_EXTENDED_CHAR_NAME, "<no category-0378>", 0xffff},
        {U_UNICODE_CHAR_NAME, "<control-0009>", 0xffff},
        {U_UNICODE_CHAR_NAME, kTooLong.c_str(), 0xffff},
    };
    for (const auto &t : kCases) {
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(t.c, u_charFromName(t.choice, t.name, &status)) << t.name;
        // The status is checked along with the result because U+FFFF is itself a code point; the
        // return value alone could not tell "not found" from a match.
        EXPECT_EQ(t.c == 0xffff ? U_ILLEGAL_CHAR_FOUND : U_ZERO_ERROR, status) << t.name;
    }
    // Null and empty names are argument errors, unlike an unknown name. The cast gives both list
    // elements the same type, which the braced list needs.
    for (const char *bad : {static_cast<const char *>(nullptr), ""}) {
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(0xffff, u_charFromName(U_UNICODE_CHAR_NAME, bad, &status));
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    }
    UErrorCode status = U_ZERO_ERROR;
    // The valid choices are 0 to 2, so 3 is the first value past them.
    EXPECT_EQ(0xffff, u_charFromName((UCharNameChoice)3, "SPACE", &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_BUFFER_OVERFLOW_ERROR;  // an incoming failure is kept
    EXPECT_EQ(0xffff, u_charFromName(U_UNICODE_CHAR_NAME, "SPACE", &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    // With no status to report through, the call still returns the "not found" value.
    EXPECT_EQ(0xffff, u_charFromName(U_UNICODE_CHAR_NAME, "SPACE", nullptr));
}

TEST(CharNames, BufferRulesAndArguments) {
    const int32_t kLength = 22;  // "LATIN CAPITAL LETTER A"
    char buffer[32];
    // The returned length is 22 in each row, whatever fits. 32 leaves room for the terminator, 22
    // holds the text without one and gives a warning, 4 cuts it short, and 0 just asks for the
    // length.
    struct {
        int32_t capacity;
        UErrorCode status;
    } const kCases[] = {
        {32, U_ZERO_ERROR},
        {kLength, U_STRING_NOT_TERMINATED_WARNING},
        {4, U_BUFFER_OVERFLOW_ERROR},
        {0, U_BUFFER_OVERFLOW_ERROR},  // preflighting
    };
    for (const auto &t : kCases) {
        // Filling with 'x' makes it visible which bytes the call wrote.
        memset(buffer, 'x', sizeof buffer);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(kLength, u_charName(0x41, U_UNICODE_CHAR_NAME, t.capacity == 0 ? nullptr : buffer,
                                      t.capacity, &status));
        EXPECT_EQ(t.status, status) << t.capacity;
        // At capacity 22 no terminator is written and the next byte is still 'x', so a C string
        // comparison is valid only above that length.
        if (t.capacity > kLength) {
            EXPECT_STREQ("LATIN CAPITAL LETTER A", buffer);
        }
        if (t.capacity == 4) {  // nothing past capacity
            EXPECT_EQ("LATIx", std::string(buffer, 5));
        }
    }
    // Each row breaks one argument: a choice above the range, a choice below it, a negative
    // capacity, and a null buffer with a positive capacity. A null buffer with capacity 0 is
    // allowed, as the table above shows.
    struct {
        int32_t choice, capacity;
        bool nullBuffer;
    } const kBad[] = {{3, 32, false}, {-1, 32, false}, {0, -1, false}, {0, 5, true}};
    for (const auto &t : kBad) {
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(0, u_charName(0x41, (UCharNameChoice)t.choice, t.nullBuffer ? nullptr : buffer,
                                t.capacity, &status));
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status) << t.choice << " " << t.capacity;
    }
    EXPECT_EQ(0, u_charName(0x41, U_UNICODE_CHAR_NAME, buffer, 32, nullptr));
    UErrorCode status = U_ZERO_ERROR;
    // The marker proves that an empty name still writes a terminator: the last check below would
    // find 'x' if the buffer had been left alone.
    buffer[0] = 'x';
    EXPECT_EQ(0, u_charName(0x110000, U_UNICODE_CHAR_NAME, buffer, 32, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(0, buffer[0]);
}

// Context for collect(). The default stopAfter is too large to be reached, so the enumeration runs
// to its end.
struct Collected {
    std::vector<std::pair<UChar32, std::string>> names;
    size_t stopAfter = SIZE_MAX;
};

// The name is stored before the limit is tested, so the one that reaches stopAfter is kept. With
// stopAfter 3 the sizes 1 and 2 continue and 3 returns false, leaving three names.
UBool U_CALLCONV collect(void *context, UChar32 code, UCharNameChoice, const char *name,
                         int32_t length) {
    Collected *c = static_cast<Collected *>(context);
    // Checks that the name is terminated exactly at the reported length.
    EXPECT_EQ((size_t)length, strlen(name));
    c->names.push_back({code, std::string(name, (size_t)length)});
    return c->names.size() < c->stopAfter;
}

// u_enumCharNames reports exactly the code points with a name, with the name
// u_charName gives, across stored groups, gaps and algorithmic ranges.
TEST(CharNames, EnumerationMatchesCharName) {
    for (int choice = 0; choice < 3; ++choice) {
        Collected all;
        UErrorCode status = U_ZERO_ERROR;
        // The limit lies far beyond the last code point; the enumeration is expected to end at
        // U+10FFFF without an error.
        u_enumCharNames(0, 0x7fffffff, collect, &all, (UCharNameChoice)choice, &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        // k follows the reports in step with the ascending code points. A missing, extra or
        // misplaced report breaks the equality at that point, and the size check after the loop
        // catches surplus reports at the end.
        size_t k = 0;
        for (UChar32 c = 0; c <= 0x10ffff; ++c) {
            std::string n = name(c, (UCharNameChoice)choice);
            if (n.empty()) continue;
            ASSERT_LT(k, all.names.size()) << std::hex << c;
            ASSERT_EQ(c, all.names[k].first) << "choice " << choice;
            ASSERT_EQ(n, all.names[k].second);
            ++k;
        }
        EXPECT_EQ(k, all.names.size());
        if (choice == 2) {  // every code point has an extended name
            EXPECT_EQ(0x110000u, k);
        }
    }
    // The limit is exclusive: 0x41 to 0x43 reports two names, and 0x4dfe to 0x4e02 two stored and
    // two computed ones. An empty or reversed range reports nothing and is no error. In rows with
    // count 0 the value of first is unused.
    struct {
        UChar32 start, limit;
        UCharNameChoice choice;
        size_t stopAfter, count;
        UChar32 first;
    } const kRanges[] = {
        {0x41, 0x43, U_UNICODE_CHAR_NAME, SIZE_MAX, 2, 0x41},
        {0x4dfe, 0x4e02, U_UNICODE_CHAR_NAME, SIZE_MAX, 4, 0x4dfe},  // stored, then computed
        {0x4e00, 0x4e10, U_UNICODE_10_CHAR_NAME, SIZE_MAX, 0, 0},
        {0xd7a0, 0xd7b0, U_EXTENDED_CHAR_NAME, SIZE_MAX, 16, 0xd7a0},
        {0xac00, 0xd7a4, U_UNICODE_CHAR_NAME, 3, 3, 0xac00},  // stopped by the callback
        {0x10fff0, 0x7fffffff, U_EXTENDED_CHAR_NAME, SIZE_MAX, 16, 0x10fff0},
        {0x43, 0x41, U_UNICODE_CHAR_NAME, SIZE_MAX, 0, 0},
    };
    for (const auto &t : kRanges) {
        Collected c;
        c.stopAfter = t.stopAfter;
        UErrorCode status = U_ZERO_ERROR;
        u_enumCharNames(t.start, t.limit, collect, &c, t.choice, &status);
        EXPECT_EQ(U_ZERO_ERROR, status);
        ASSERT_EQ(t.count, c.names.size()) << std::hex << t.start;
        if (t.count > 0) {
            EXPECT_EQ(t.first, c.names[0].first);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    u_enumCharNames(0, 10, nullptr, nullptr, U_UNICODE_CHAR_NAME, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    Collected c;
    u_enumCharNames(0, 10, collect, &c, (UCharNameChoice)3, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

// Stands in for a USet: its address travels through the sink as an opaque pointer, and addChar
// casts it back.
struct CharSet {
    std::set<UChar32> chars;
};
void U_CALLCONV addChar(USet *set, UChar32 c) {
    (reinterpret_cast<CharSet *>(set))->chars.insert(c);
}

TEST(CharNames, MaxLengthAndNameCharacters) {
    CharSet set;
    // Only the callback for single characters is supplied, so the characters have to arrive one at
    // a time.
    USetSink sink = {reinterpret_cast<USet *>(&set), addChar, nullptr, nullptr, nullptr, nullptr};
    int32_t count = uprv_getCharNameCharacters(&sink);
    // The returned count has to equal the number of distinct characters, so a character that was
    // added and counted twice would fail here.
    EXPECT_EQ((size_t)count, set.chars.size());
    int32_t maxLength = uprv_getMaxCharNameLength();
    int32_t longest = 0;
    for (int choice = 0; choice < 3; ++choice) {
        Collected all;
        UErrorCode status = U_ZERO_ERROR;
        u_enumCharNames(0, 0x110000, collect, &all, (UCharNameChoice)choice, &status);
        for (const auto &n : all.names) {
            longest = std::max(longest, (int32_t)n.second.size());
            for (char ch : n.second) {
                // The cast to uint8_t keeps a byte above 0x7f from becoming a negative key where
                // char is signed.
                ASSERT_EQ(1u, set.chars.count((uint8_t)ch)) << "'" << ch << "' in " << n.second;
            }
        }
    }
    EXPECT_LE(longest, maxLength);
    EXPECT_GE(longest + 2, maxLength);  // extended names are counted with 6 digits
}

// A broken "unames" item gives U_INVALID_FORMAT_ERROR now and on every later
// call. The failure is kept for the life of the process, so each case runs in
// a child process.
TEST(CharNamesDeathTest, BrokenItemFailsCleanly) {
    // This style starts the test binary anew for the child, so the child does not inherit names
    // already loaded by the tests above.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Builds a header of four 32-bit offsets followed by rest, which therefore starts at byte 16.
    // In the group count case the offset 18 points at the third byte of rest, where the 0xffff is.
    auto payload = [](uint32_t tokens, uint32_t groups, uint32_t groupStrings, uint32_t alg,
                      const std::string &rest) {
        zyltest::Bytes b;
        for (uint32_t v : {tokens, groups, groupStrings, alg}) zyltest::put32(b, v);
        b.insert(b.end(), rest.begin(), rest.end());
        return std::string(b.begin(), b.end());
    };
    // Padding that keeps the payload long enough for the fields that are meant to be readable, so
    // that the intended field is the broken one.
    const std::string zeros(64, '\0');
    // The literals with embedded NUL bytes are given explicit lengths, because a plain C string
    // would end at the first NUL.
    const struct {
        const char *why;
        std::string payload;
    } kBroken[] = {
        {"truncated", std::string(10, '\0')},
        {"offsets past the end", payload(0x100000, 20, 20, 20, zeros)},
        {"token table past the end", payload(20, 20, 20, 20, std::string("\xff\x7f", 2) + zeros)},
        {"group count past the end",
         payload(20, 18, 20, 24, std::string("\0\0\xff\xff", 4) + zeros)},
        {"range record size 0",
         payload(20, 20, 20, 20, std::string("\0\0\0\0\x01\0\0\0", 8) + zeros)},
    };
    for (const auto &t : kBroken) {
        // The child reports through its exit code: 0 when both attempts behave, 1 when u_charName
        // gives another result, and 2 when the reverse lookup or the maximum length does.
        EXPECT_EXIT(
            {
                zyltest::TempDir dir;
                dir.put("zyldt41l/unames.zyl", zyltest::makeItem("unam", t.payload));
                u_cleanup();
                u_setDataDirectory(dir.path().c_str());
                for (int attempt = 0; attempt < 2; ++attempt) {
                    // The first attempt meets the broken item and the second shows that the
                    // failure is remembered. Both calls start with a fresh status, so the error
                    // has to come from the library.
                    char buffer[64];
                    UErrorCode status = U_ZERO_ERROR;
                    if (u_charName(0x41, U_UNICODE_CHAR_NAME, buffer, 64, &status) != 0 ||
                        status != U_INVALID_FORMAT_ERROR) {
                        exit(1);
                    }
                    status = U_ZERO_ERROR;
                    // uprv_getMaxCharNameLength takes no status, so 0 is how it shows that the
                    // data is unusable.
                    if (u_charFromName(U_UNICODE_CHAR_NAME, "SPACE", &status) != 0xffff ||
                        status != U_INVALID_FORMAT_ERROR || uprv_getMaxCharNameLength() != 0) {
                        exit(2);
                    }
                }
                exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << t.why;
    }
}

// Binary mode keeps the bytes unchanged for the comparison below. A file that cannot be opened
// gives an empty string, which the caller uses as its test for a missing file.
std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs the generator for each item into a temporary directory and compares the output byte for
// byte with the committed file. It skips when the UCD or the generator is absent.
TEST(NameItems, GeneratedItemsAreUpToDate) {
    std::string ucd = std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd";
    std::string generator = std::string(ZYL_TEST_BINARY_DIR) + "/tools/gen_names/zylgennames";
    if (readFile(ucd + "/UnicodeData.txt").empty()) GTEST_SKIP() << "no UCD 5.1.0 at " << ucd;
    if (readFile(generator).empty()) GTEST_SKIP() << "generator not built: " << generator;
    zyltest::TempDir dir;
    for (const char *item : {"pnames", "unames"}) {
        std::string out = dir.path() + "/" + item + ".zyl";
        std::string command = generator + " " + item + " '" + ucd + "' '" + out + "'";
        ASSERT_EQ(0, system(command.c_str())) << command;
        std::string committed =
            readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/datapkg/names/" + item + ".zyl");
        // A missing committed file would read as empty, and could then equal an empty output.
        ASSERT_FALSE(committed.empty());
        // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing two binary files.
        EXPECT_TRUE(committed == readFile(out))
            << item << ".zyl differs: run tools/gen_names/regenerate.sh";
    }
}

}  // namespace
