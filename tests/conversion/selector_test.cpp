// The converter selector: its answers against trying each converter on a
// table of texts, UTF-8 and UTF-16 alike, the excluded set, more than 32
// converters, serialized forms in both byte orders and damaged ones, and
// the arguments; and zyl convert --can-encode.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tests/conversion/conversion_test_support.h"
#include "tests/support/tool_runner.h"
#include "zyl/converter_selector.h"
#include "zyl/set.h"

namespace {

using Bytes = std::string;
using UString = std::u16string;
using Names = std::vector<std::string>;

// The order of these 28 names matters: the selector's answers and tryEach both keep the order of
// the list given, so the tests compare whole vectors. MoreThan32Converters derives a list of
// exactly 31 from this one, so a name added or removed here changes the count it asserts.
const char *const kConverters[] = {
    "US-ASCII",     "ISO-8859-1",   "ISO-8859-2",   "ISO-8859-5",
    "ISO-8859-7",   "windows-1250", "windows-1251", "windows-1252",
    "windows-1256", "windows-874",  "orv-850",      "KOI8-R",
    "Shift_JIS",    "EUC-JP",       "windows-932",  "GBK",
    "gb18030",      "Big5",         "EUC-KR",       "UTF-8",
    "UTF-16BE",     "UTF-32",       "CESU-8",       "UTF-7",
    "SCSU",         "BOCU-1",       "LMBCS-1",      "IMAP-mailbox-name",
};

// Texts that split the converters in different ways.
const UString kTexts[] = {
    u"",
    u"plain ASCII text",
    u"caf\u00E9",
    u"\u20AC 5",
    u"\u0160koda \u017Elu\u0165",
    u"\u041C\u043E\u0441\u043A\u0432\u0430",
    u"\u03B1\u03B2\u03B3",
    u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629",
    u"\u0E01\u0E02",
    u"\u65E5\u672C\u8A9E\u3068\u304B\u306A",
    u"\u4E2D\u6587",
    u"\uD55C\uAD6D\uC5B4",
    u"\u00E9\u65E5",
    u"\U0001F600 \U00020000",
    u"a\xD800"
    u"b",
};

// The converters that convert every character of text without an error.
Names tryEach(const Names &converters, const UString &text, bool fallbacks) {
    Names ok;
    for (const std::string &name : converters) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open(name.c_str(), &status);
        // The default callback writes a substitution character and reports success. With the stop
        // callback the first unconvertible character ends the conversion with an error, and that
        // error is what tells the converters apart.
        ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        // Fallback mappings may count only when the selector was built with the set that includes
        // them; otherwise the two answers would differ on characters that have just a fallback.
        ucnv_setFallback(cnv, fallbacks);
        if (U_SUCCESS(zyltest::fromUnicodeStream(cnv, text).status)) ok.push_back(name);
        ucnv_close(cnv);
    }
    return ok;
}

// Takes ownership of the enumeration: it copies the names out and then closes it, so callers can
// pass a selection's result straight in. The length reported for each name is checked against its
// real length on the way.
Names namesOf(UEnumeration *en) {
    Names names;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length;
    while (const char *name = uenum_next(en, &length, &status)) {
        EXPECT_EQ(strlen(name), size_t(length));
        names.push_back(name);
    }
    EXPECT_EQ(U_ZERO_ERROR, status);
    uenum_close(en);
    return names;
}

// Passes the length explicitly, so an empty text is really length 0 and a lone surrogate goes
// through as it stands. The -1 form is tested separately.
Names select16(const UConverterSelector *sel, const UString &text) {
    UErrorCode status = U_ZERO_ERROR;
    return namesOf(ucnvsel_selectForString(sel, reinterpret_cast<const UChar *>(text.data()),
                                           int32_t(text.size()), &status));
}

Names select8(const UConverterSelector *sel, const Bytes &text) {
    UErrorCode status = U_ZERO_ERROR;
    return namesOf(ucnvsel_selectForUTF8(sel, text.data(), int32_t(text.size()), &status));
}

// Owns one selector and closes it at the end of the scope. The tests hand it to the library
// through the conversion to a raw pointer and do not copy it, as each copy would close the same
// selector.
struct Selector {
    UConverterSelector *sel = nullptr;
    Selector(const Names &names, const USet *excluded, UConverterUnicodeSet which) {
        // These pointers reach into the strings of names and are good only during the constructor.
        // Several tests pass a temporary Names and use the selector afterwards, so they rely on
        // the selector keeping its own copies.
        std::vector<const char *> list;
        for (const std::string &n : names) list.push_back(n.c_str());
        UErrorCode status = U_ZERO_ERROR;
        sel = ucnvsel_open(list.data(), int32_t(list.size()), excluded, which, &status);
        EXPECT_EQ(U_ZERO_ERROR, status);
    }
    explicit Selector(UConverterSelector *s) : sel(s) {}
    ~Selector() { ucnvsel_close(sel); }
    operator const UConverterSelector *() const { return sel; }
};

Bytes serialize(const UConverterSelector *sel) {
    UErrorCode status = U_ZERO_ERROR;
    // A first call without a buffer asks for the length, which comes back together with the
    // out-of-bounds error. The status is then reset, so that the second call starts clean and must
    // fill exactly that many bytes.
    int32_t length = ucnvsel_serialize(sel, nullptr, 0, &status);
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, status);
    Bytes bytes(size_t(length), '\0');
    status = U_ZERO_ERROR;
    EXPECT_EQ(length, ucnvsel_serialize(sel, &bytes[0], length, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    return bytes;
}

TEST(ConverterSelector, AnswersAsTryingEachConverterDoes) {
    Names converters(std::begin(kConverters), std::end(kConverters));
    for (UConverterUnicodeSet which : {UCNV_ROUNDTRIP_SET, UCNV_ROUNDTRIP_AND_FALLBACK_SET}) {
        Selector sel(converters, nullptr, which);
        ASSERT_NE(nullptr, sel.sel);
        for (const UString &text : kTexts) {
            Names expected = tryEach(converters, text, which == UCNV_ROUNDTRIP_AND_FALLBACK_SET);
            EXPECT_EQ(expected, select16(sel, text)) << zyltest::hexU(text);
            // A lone surrogate has no UTF-8 form, so that text is checked as UTF-16 only. The
            // supplementary characters in the table are still checked both ways: U+20000 is D840
            // DC00 and does not contain the unit D800.
            if (text.find(u'\xD800') == UString::npos) {
                EXPECT_EQ(expected, select8(sel, zyltest::utf16ToUTF8(text)))
                    << zyltest::hexU(text);
            }
        }
    }
}

TEST(ConverterSelector, ExcludedCodePointsRemoveNoConverter) {
    Names three = {"US-ASCII", "ISO-8859-1", "UTF-8"};
    Selector plain(three, nullptr, UCNV_ROUNDTRIP_SET);
    EXPECT_EQ(three, select16(plain, u"")) << "an empty text keeps every converter";
    EXPECT_EQ(Names{"UTF-8"}, select16(plain, u"x\u4E00"));
    EXPECT_EQ(Names({"ISO-8859-1", "UTF-8"}), select16(plain, u"\u00E9"));
    USet *excluded = uset_openEmpty();
    uset_add(excluded, 0x4E00);
    Selector lenient(three, excluded, UCNV_ROUNDTRIP_SET);
    // The set is closed before the selector is first used, so the selector must have taken what it
    // needs from it when it was opened.
    uset_close(excluded);
    EXPECT_EQ(three, select16(lenient, u"x\u4E00"));
    // E4 B8 80 is U+4E00, the excluded character, so only the x counts. U+4E01 right after it is
    // not excluded and still leaves UTF-8 alone.
    EXPECT_EQ(three, select8(lenient, "x\xE4\xB8\x80"));
    EXPECT_EQ(Names{"UTF-8"}, select16(lenient, u"\u4E01"));
}

// Ill-formed UTF-8 removes no converter, and the text after it still counts.
TEST(ConverterSelector, IllFormedUTF8IsPassedOver) {
    Names names = {"US-ASCII", "ISO-8859-1", "Shift_JIS", "UTF-8"};
    Selector sel(names, nullptr, UCNV_ROUNDTRIP_SET);
    // Between a and b stand a lone trail byte, a lead byte without its trail, a byte that UTF-8
    // never uses and an encoded surrogate. The literal is split because b is a hex digit and would
    // otherwise join the last escape.
    EXPECT_EQ(names, select8(sel, "a\x80\xC3\xFF\xED\xA0\x80"
                                  "b"));
    // E4 B8 is a three-byte sequence cut short. The C3 after it must not be swallowed as its third
    // byte, because C3 A9 is U+00E9, which rules out US-ASCII and Shift_JIS.
    EXPECT_EQ(Names({"ISO-8859-1", "UTF-8"}), select8(sel, "\xE4\xB8"
                                                           "\xC3\xA9"));
    // F0 cannot be followed by 80, so both bytes are passed over, and E4 B8 80 is then read as
    // U+4E00, which Shift_JIS has and the two Latin sets lack.
    EXPECT_EQ(Names({"Shift_JIS", "UTF-8"}), select8(sel, "\xF0\x80\xE4\xB8\x80"));
}

// 33 converters need two words per row; the 33rd is one bit of the second.
TEST(ConverterSelector, MoreThan32Converters) {
    // Shift_JIS is left out here and added last: 28 - 1 + 4 gives 31, windows-1253 fills the 32nd
    // place, and Shift_JIS gets index 32, the first that does not fit into one 32-bit word.
    Names names;
    for (const char *n : kConverters) {
        if (std::string(n) != "Shift_JIS") names.push_back(n);
    }
    for (const char *n : {"ISO-8859-3", "ISO-8859-4", "ISO-8859-9", "ISO-8859-15"})
        names.push_back(n);
    ASSERT_EQ(31u, names.size());
    names.push_back("windows-1253");
    names.push_back("Shift_JIS");  // the 33rd
    Selector sel(names, nullptr, UCNV_ROUNDTRIP_SET);
    Names got = select16(sel, u"\uFF76\u65E5");  // half-width katakana and a kanji
    EXPECT_EQ(tryEach(names, u"\uFF76\u65E5", false), got);
    // The order of the list is kept, so the 33rd converter must come last. An empty answer makes
    // the index wrap to a huge value, and at() then throws instead of reading out of range.
    EXPECT_EQ("Shift_JIS", got.at(got.size() - 1));
}

// A test's own conversion of a serialized selector to the other byte order.
Bytes swapped(const Bytes &in) {
    Bytes out = in;
    size_t at = 0;
    // Reverses the bytes of one unit in the output: for size 4 it exchanges bytes 0 and 3, then 1
    // and 2. Values are read from the untouched input, so counts and lengths stay usable while the
    // copy is being changed.
    auto swapUnit = [&](size_t pos, int size) {
        for (int k = 0; k < size / 2; ++k) std::swap(out[pos + k], out[pos + size - 1 - k]);
    };
    auto word = [&]() {
        uint32_t w;
        memcpy(&w, &in[at], 4);
        swapUnit(at, 4);
        at += 4;
        return w;
    };
    word();
    word();
    uint32_t rows = word();
    for (uint32_t i = 0; i < rows; ++i) word();
    // word() first steps over the length itself, and its value then skips that many name bytes,
    // which have no byte order.
    at += word();  // the names are bytes
    uint32_t trieLength = word();
    size_t trie = at;
    uint32_t options, indexLength, dataLength;
    word();
    options = word();
    indexLength = word();
    dataLength = word();
    for (uint32_t i = 0; i < indexLength; ++i, at += 2) swapUnit(at, 2);
    // Bit 0x100 of the options tells that the trie's data are 32-bit units; otherwise they are
    // 16-bit, like the index. The wrong size would scramble the data and miss the end.
    int size = (options & 0x100) ? 4 : 2;
    for (uint32_t i = 0; i < dataLength; ++i, at += size) swapUnit(at, size);
    // The units walked must add up to the length stored before the trie, so a change of the layout
    // shows here and not as a puzzling failure to read the swapped form.
    EXPECT_EQ(trie + trieLength, at);
    return out;
}

TEST(ConverterSelector, SerializedFormsReadBackInEitherByteOrder) {
    Names converters(std::begin(kConverters), std::end(kConverters));
    USet *excluded = uset_openEmpty();
    // Excluding the euro sign changes the answer for one of the texts, so the comparison also
    // shows that the exclusion survives in the serialized form.
    uset_addRange(excluded, 0x20AC, 0x20AC);
    Selector sel(converters, excluded, UCNV_ROUNDTRIP_SET);
    uset_close(excluded);
    Bytes bytes = serialize(sel);
    UErrorCode status = U_ZERO_ERROR;
    char small[4];
    // A short capacity has to be refused as a whole, with the full length still returned: small
    // has room for 4 bytes only, so not even a partial form may be written.
    EXPECT_EQ(int32_t(bytes.size()),
              ucnvsel_serialize(sel, small, int32_t(bytes.size()) - 1, &status));
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, status) << "one byte short";
    for (const Bytes &form : {bytes, swapped(bytes)}) {
        status = U_ZERO_ERROR;
        // back is destroyed at the end of each pass, while form is still alive, so this holds
        // whether a selector copies the bytes or reads them in place.
        Selector back(ucnvsel_unserialize(form.data(), int32_t(form.size()), &status));
        ASSERT_EQ(U_ZERO_ERROR, status);
        for (const UString &text : kTexts) {
            EXPECT_EQ(select16(sel, text), select16(back, text)) << zyltest::hexU(text);
            EXPECT_EQ(select8(sel, zyltest::utf16ToUTF8(text)),
                      select8(back, zyltest::utf16ToUTF8(text)));
        }
        // The swapped form must give the original bytes too, because serializing writes the
        // machine's own byte order whatever order was read.
        EXPECT_EQ(bytes, serialize(back)) << "serializes to the same bytes";
    }
}

TEST(ConverterSelector, DamagedSerializedFormsAreRejected) {
    Selector sel(Names{"US-ASCII", "ISO-8859-1", "Shift_JIS", "UTF-8"}, nullptr,
                 UCNV_ROUNDTRIP_SET);
    Bytes bytes = serialize(sel);
    // Starts at 1 because length 0 is an illegal argument, not a damaged form. The cuts fall in
    // the header, the rows, the names and the trie in turn.
    for (size_t length = 1; length < bytes.size(); ++length) {
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(nullptr, ucnvsel_unserialize(bytes.data(), int32_t(length), &status));
        EXPECT_EQ(U_INVALID_FORMAT_ERROR, status) << "cut to " << length << " bytes";
    }
    struct Damage {
        size_t at;
        uint32_t word;
        UErrorCode error;
        const char *why;
    };
    uint32_t rowWords;
    // The third word counts the row words, which start at byte 12. The length of the names follows
    // them, at 12 + 4 * rowWords: with 5 row words, for example, at byte 32.
    memcpy(&rowWords, &bytes[8], 4);
    // The row count 0x40000000 is chosen with care: times 4 bytes it is 2^32, which becomes 0 in
    // 32-bit arithmetic, so a size check done that way would let it pass.
    const Damage damages[] = {
        {0, 0x12345678, U_INVALID_FORMAT_ERROR, "signature"},
        {4, 1, U_UNSUPPORTED_ERROR, "names in EBCDIC"},
        {8, 0x40000000, U_INVALID_FORMAT_ERROR, "row count beyond the bytes"},
        {12 + 4 * size_t(rowWords), 0x7fffffff, U_INVALID_FORMAT_ERROR, "names beyond the bytes"},
    };
    for (const Damage &d : damages) {
        Bytes damaged = bytes;
        memcpy(&damaged[d.at], &d.word, 4);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(nullptr, ucnvsel_unserialize(damaged.data(), int32_t(damaged.size()), &status));
        EXPECT_EQ(d.error, status) << d.why;
    }
    // Rows that the trie's values point past: the last row word cut off.
    Bytes fewerRows = bytes;
    // The count is lowered along with the erased word, so the names and the trie are still found
    // where the header says. Only a check of the trie's values against the number of rows can
    // reject this form.
    fewerRows.erase(12 + 4 * size_t(rowWords - 1), 4);
    uint32_t lessWords = rowWords - 1;
    memcpy(&fewerRows[8], &lessWords, 4);
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ucnvsel_unserialize(fewerRows.data(), int32_t(fewerRows.size()), &status));
    EXPECT_EQ(U_INVALID_FORMAT_ERROR, status) << "a trie value beyond the rows";
}

TEST(ConverterSelector, EveryAvailableConverterAndTheArguments) {
    UErrorCode status = U_ZERO_ERROR;
    // A null list with count 0 means every available converter, in the order of
    // ucnv_getAvailableName. A null list with any other count is an error, as tested further down.
    Selector all(ucnvsel_open(nullptr, 0, nullptr, UCNV_ROUNDTRIP_SET, &status));
    ASSERT_EQ(U_ZERO_ERROR, status);
    Names everything = select16(all, u"");
    ASSERT_EQ(size_t(ucnv_countAvailable()), everything.size());
    for (size_t i = 0; i < everything.size(); ++i) {
        EXPECT_EQ(ucnv_getAvailableName(int32_t(i)), everything[i]);
    }
    // U+10FFFD is the highest code point that is not a noncharacter, so converters that cover all
    // of Unicode stay, while those limited to a smaller repertoire drop out.
    Names utf = select16(all, u"\U0010FFFD\u4E00\u00E9\u0627");
    for (const char *name : {"UTF-8", "UTF-16", "UTF-32BE", "UTF-7", "SCSU", "BOCU-1", "gb18030"}) {
        EXPECT_NE(utf.end(), std::find(utf.begin(), utf.end(), name)) << name;
    }
    EXPECT_EQ(std::find(utf.begin(), utf.end(), "ISO-8859-1"), utf.end());

    // The enumeration: count, reset, UTF-16 names.
    UEnumeration *en = ucnvsel_selectForString(all, nullptr, 0, &status);
    EXPECT_EQ(int32_t(everything.size()), uenum_count(en, &status));
    // Moves past the first name, so that the name read after the reset shows whether the
    // enumeration really went back.
    uenum_next(en, nullptr, &status);
    uenum_reset(en, &status);
    int32_t length;
    const UChar *first = uenum_unext(en, &length, &status);
    EXPECT_EQ(everything[0].size(), size_t(length));
    EXPECT_EQ(everything[0][0], char(first[0]));
    uenum_close(en);

    // Concurrent selections on one selector.
    std::vector<std::thread> threads;
    // All four slots exist before a thread starts, and each thread writes only its own, so no lock
    // is needed. The index is captured by value because the loop goes on changing it.
    std::vector<Names> results(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) results[t] = select16(all, u"caf\u00E9 \u65E5");
        });
    }
    for (std::thread &t : threads) t.join();
    for (const Names &r : results) EXPECT_EQ(select16(all, u"caf\u00E9 \u65E5"), r);

    const char *names[] = {"UTF-8", "no-such-charset"};
    EXPECT_EQ(nullptr, ucnvsel_open(names, 2, nullptr, UCNV_ROUNDTRIP_SET, &status));
    EXPECT_TRUE(U_FAILURE(status)) << "a converter that does not open fails the open";
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ucnvsel_open(names, -1, nullptr, UCNV_ROUNDTRIP_SET, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ucnvsel_open(nullptr, 3, nullptr, UCNV_ROUNDTRIP_SET, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ucnvsel_selectForUTF8(nullptr, "a", 1, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ucnvsel_selectForUTF8(all, nullptr, 1, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    // The pointer is good and only the length is 0, which is reported as an illegal argument and
    // not as an invalid format.
    EXPECT_EQ(nullptr, ucnvsel_unserialize("abc", 0, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    Selector two(Names{"US-ASCII", "UTF-8"}, nullptr, UCNV_ROUNDTRIP_SET);
    EXPECT_EQ(Names({"UTF-8"}), namesOf(ucnvsel_selectForUTF8(two, "\xC3\xA9", -1, &status)))
        << "length -1: NUL-terminated";
    UString e = u"\u00E9";
    EXPECT_EQ(Names({"UTF-8"}), namesOf(ucnvsel_selectForString(
                                    two, reinterpret_cast<const UChar *>(e.c_str()), -1, &status)));
}

// ---- zyl convert --can-encode ----

// What the command should print for text: every available converter that
// converts it, the smallest repertoire first, ties by name.
std::string canEncode(const UString &text) {
    Names available;
    for (int32_t i = 0; i < ucnv_countAvailable(); ++i)
        available.push_back(ucnv_getAvailableName(i));
    std::vector<std::pair<int32_t, std::string>> sized;
    // One set serves all converters, because ucnv_getUnicodeSet replaces its contents. If the
    // contents added up, each size would depend on the converters before it.
    USet *set = uset_openEmpty();
    for (const std::string &name : tryEach(available, text, false)) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open(name.c_str(), &status);
        ucnv_getUnicodeSet(cnv, set, UCNV_ROUNDTRIP_SET, &status);
        ucnv_close(cnv);
        sized.emplace_back(uset_size(set), name);
    }
    uset_close(set);
    // Pairs compare by size first and by name only when the sizes are equal, which is the order
    // the command promises.
    std::sort(sized.begin(), sized.end());
    std::string out;
    for (const auto &s : sized) out += s.second + "\n";
    return out;
}

std::string writeTemporary(const Bytes &bytes) {
    // mkstemp overwrites the X's in place, so this must be a writable array. The file exists from
    // then on, and the caller has to unlink it.
    char path[] = "/tmp/zyl-can-encode-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ssize_t(bytes.size()), write(fd, bytes.data(), bytes.size()));
    close(fd);
    return path;
}

TEST(ConvertCanEncode, ListsTheConvertersMostSpecificFirst) {
    struct Case {
        UString text;
        const char *why;
    };
    // The long input puts an e with acute accent across the tool's 64 KiB
    // block boundary, and a kanji far behind it.
    UString longText = UString(65535, u'x') + u"\u00E9" + UString(200000, u'y') + u"\u65E5";
    // In UTF-8 the accented letter of the long text is byte 65535 (C3) and byte 65536 (A9), so the
    // first 64 KiB block ends in the middle of it. The kanji starts at byte 265537.
    const Case cases[] = {
        {u"caf\u00E9", "Latin-1 text"},
        {u"\u041C\u0438\u0440 \u65E5", "Cyrillic and a kanji"},
        {u"", "every converter"},
        {longText, "a sequence across blocks, the input read in pieces"},
    };
    for (const Case &c : cases) {
        std::string file = writeTemporary(zyltest::utf16ToUTF8(c.text));
        std::string expected = canEncode(c.text);
        zyltest::ToolRun fromFile = zyltest::runZyl("convert --can-encode " + file);
        EXPECT_EQ(0, fromFile.exitCode) << c.why;
        EXPECT_EQ(expected, fromFile.out) << c.why;
        zyltest::ToolRun fromStdin = zyltest::runZyl("convert --can-encode - < " + file);
        EXPECT_EQ(expected, fromStdin.out) << c.why;
        unlink(file.c_str());
    }
}

TEST(ConvertCanEncode, BadInputAndArguments) {
    // E6 97 is the beginning of a three-byte sequence that the end of the file cuts off. The
    // offset reported is that of its lead byte, and as 70000 lies beyond the first 65536 bytes, it
    // must count the earlier block too.
    std::string bad = writeTemporary(Bytes(70000, 'a') + "\xE6\x97");
    zyltest::ToolRun run = zyltest::runZyl("convert --can-encode " + bad);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ("zyl convert: the input is not UTF-8 (at byte offset 70000)\n", run.out);
    unlink(bad.c_str());
    run = zyltest::runZyl("convert --can-encode /no/such/file");
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ("zyl convert: cannot read '/no/such/file'\n", run.out);
    // Two inputs and an unknown option are usage errors with exit code 2, apart from the 1 for
    // input that cannot be read or is not UTF-8.
    for (const char *arguments : {"a b", "--quick"}) {
        run = zyltest::runZyl(std::string("convert --can-encode ") + arguments);
        EXPECT_EQ(2, run.exitCode) << arguments;
        EXPECT_NE(std::string::npos, run.out.find("usage: zyl convert")) << arguments;
    }
}

// zyl convert reaches the converters: UTF-8 to each and back.
TEST(ZylConvert, ReachesUTF7SCSUBOCU1AndLMBCS) {
    // The plus sign opens a shifted sequence in UTF-7 and the ampersand does so in IMAP mailbox
    // names, so both have to be escaped to come back unchanged.
    std::string file =
        writeTemporary(zyltest::utf16ToUTF8(u"Gr\u00FC\u00DFe, \u65E5\u672C \u00E9 & +1\n"));
    for (const char *name : {"UTF-7", "IMAP-mailbox-name", "SCSU", "BOCU-1", "LMBCS-1"}) {
        // The shell reports the exit code of the last command, so 0 means that cmp found the bytes
        // equal to the file. The second zyl needs its full path because runZyl supplies only the
        // first.
        zyltest::ToolRun run = zyltest::runZyl(
            std::string("convert -f UTF-8 -t ") + name + " " + file + " | " + ZYL_TEST_BINARY_DIR +
            "/tools/zyl/zyl convert -f " + name + " -t UTF-8 | cmp - " + file);
        EXPECT_EQ(0, run.exitCode) << name << ": " << run.out;
    }
    unlink(file.c_str());
}

}  // namespace
