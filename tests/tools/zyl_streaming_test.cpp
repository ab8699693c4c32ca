// zyl normalize and zyl case read their input a line at a time: over an
// input many times larger than one read block, with lines that cross block
// ends, their output is that of the library over the whole text at once, and
// the offsets of normalize --check count across lines.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/tool_runner.h"
#include "support/utf16_text.h"
#include "zyl/normalization.h"
#include "zyl/string_case.h"
#include "zyl/string_functions.h"

namespace {

// Lines that test what a line break must not cut: marks at the start of a
// line (out of order, or after a starter that ends the line before), final
// sigma at a line end, Turkic dotted I, Dutch IJ at a line start (title
// case), CRLF, empty lines, Hangul, Indic nuktas, supplementary characters.
const char *const kLines[] = {
    "Stra\xC3\x9F"
    "e und Caf\xC3\xA9 e\xCC\x81t\xC3\xA9, \xEF\xAC\x81nal \xE2\x84\xAB\n",
    "\xCC\x81\xCC\x96 marks first, out of order\n",
    "ends with e\n",
    "\xCC\x81 starts with a mark\n",
    "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3\n",
    "\xCE\x91\xCE\xA3 \xCE\xA3\xCE\xB1 I\n",
    "\xCC\x87 after I on the line before; \xC4\xB0stanbul\r\n",
    "\n",
    "ijssel en IJmuiden\n",
    "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8 \xEA\xB0\x80 \xE0\xA4\x95\xE0\xA4\xBC \xE0\xA4\xA8\xE0\xA4\xBC"
    " \xE0\xA7\x87\xE0\xA6\xBE\n",
    "\xF0\x9D\x85\x9E \xF0\x9D\x90\x80 \xF0\x90\x90\x80 \xF0\x9F\x98\x80 \xEF\xBC\xA1\n",
};

std::string generatedInput() {
    std::string text;
    for (int i = 0; text.size() < (1u << 20); ++i) {
        text += kLines[i % (sizeof(kLines) / sizeof(kLines[0]))];
        if (i % 97 == 0) {
            text += std::string(70000 + i % 13, 'x') + "\xCC\x81\n";  // longer than a block
        }
    }
    return text + "no newline at the end \xCE\xA3";
}

using zyltest::fromUTF8;
using zyltest::toUTF8;

std::string normalizeWhole(const std::string &text, UNormalizationMode mode) {
    std::u16string src = fromUTF8(text);
    UErrorCode ec = U_ZERO_ERROR;
    int32_t length = unorm_normalize(src.data(), (int32_t)src.size(), mode, 0, nullptr, 0, &ec);
    std::u16string out((size_t)length, u'\0');
    ec = U_ZERO_ERROR;
    unorm_normalize(src.data(), (int32_t)src.size(), mode, 0, &out[0], length, &ec);
    EXPECT_TRUE(U_SUCCESS(ec)) << u_errorName(ec);
    return toUTF8(out);
}

// Lowercase or (title) titlecase of the whole text.
std::string mapWhole(const std::string &text, const char *locale, bool title) {
    UErrorCode ec = U_ZERO_ERROR;
    UCaseMap *csm = ucasemap_open(locale, U_FOLD_CASE_DEFAULT, &ec);
    auto map = [&](char *dest, int32_t capacity) {
        return title ? ucasemap_utf8ToTitle(csm, dest, capacity, text.data(), (int32_t)text.size(),
                                            &ec)
                     : ucasemap_utf8ToLower(csm, dest, capacity, text.data(), (int32_t)text.size(),
                                            &ec);
    };
    int32_t length = map(nullptr, 0);
    std::string out((size_t)length, '\0');
    ec = U_ZERO_ERROR;
    map(&out[0], length);
    EXPECT_TRUE(U_SUCCESS(ec)) << u_errorName(ec);
    ucasemap_close(csm);
    return out;
}

// The input in a temporary file, replaced by the next write() and removed
// with the fixture.
class Streaming : public ::testing::Test {
protected:
    void write(const std::string &text) {
        TearDown();
        char name[] = "/tmp/zyl-streaming-XXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        ASSERT_EQ((ssize_t)text.size(), ::write(fd, text.data(), text.size()));
        close(fd);
        path_ = name;
    }
    void TearDown() override {
        if (!path_.empty()) {
            unlink(path_.c_str());
            path_.clear();
        }
    }
    zyltest::ToolRun zyl(const std::string &arguments) {
        return zyltest::runZyl(arguments + " - < " + path_);
    }
    std::string path_;
};

TEST_F(Streaming, NormalizeGivesTheWholeTextsForm) {
    std::string input = generatedInput();
    write(input);
    const struct {
        const char *name;
        UNormalizationMode mode;
    } kModes[] = {{"nfc", UNORM_NFC},
                  {"nfd", UNORM_NFD},
                  {"nfkc", UNORM_NFKC},
                  {"nfkd", UNORM_NFKD},
                  {"fcd", UNORM_FCD}};
    for (const auto &m : kModes) {
        zyltest::ToolRun run = zyl(std::string("normalize ") + m.name);
        ASSERT_EQ(0, run.exitCode) << m.name << run.out.substr(0, 200);
        EXPECT_TRUE(run.out == normalizeWhole(input, m.mode)) << m.name;
    }
}

TEST_F(Streaming, CaseGivesTheWholeTextsMapping) {
    std::string input = generatedInput();
    write(input);
    for (bool title : {false, true}) {
        for (const char *locale : {"", "tr", "lt", "nl"}) {
            std::string arguments = std::string(title ? "case title" : "case lower") +
                                    (*locale ? " --locale " : "") + locale;
            for (const char *form : {"", " --utf16"}) {
                zyltest::ToolRun r = zyl(arguments + form);
                ASSERT_EQ(0, r.exitCode) << arguments << form;
                EXPECT_TRUE(r.out == mapWhole(input, locale, title)) << arguments << form;
            }
        }
    }
}

TEST_F(Streaming, CheckOffsetsCountAcrossLines) {
    // NFC text of many blocks, then a line that NFC changes: the first change
    // is in the middle of it (an e before U+0301), or at the newline before it
    // when it starts with marks out of order (the piece starts there).
    std::string prefix = normalizeWhole(generatedInput(), UNORM_NFC) + "\n";
    long long codePoints = (long long)fromUTF8(prefix).size();
    for (char16_t u : fromUTF8(prefix)) {
        codePoints -= (u & 0xfc00) == 0xdc00;
    }
    const struct {
        std::string line;
        long long byteDelta, codePointDelta;
        const char *answer;
    } kCases[] = {
        {"caf\x65\xCC\x81 au lait\n", 3, 3, "maybe"},
        {"\xCC\x81\xCC\x96 marks\n", -1, -1, "no"},
    };
    for (const auto &c : kCases) {
        write(prefix + c.line + "more\n");
        zyltest::ToolRun run = zyl("normalize nfc --check");
        EXPECT_EQ(0, run.exitCode);
        EXPECT_EQ(std::string(c.answer) + " at byte " +
                      std::to_string((long long)prefix.size() + c.byteDelta) + ", code point " +
                      std::to_string(codePoints + c.codePointDelta) + "\n",
                  run.out);
    }
    write(prefix + "\xE0\xAD\x87\xCC\x80\xE0\xAC\xBE\n");  // maybe, and normalized
    EXPECT_EQ("maybe (normalized)\n", zyl("normalize nfc --check").out);
    write(prefix);
    EXPECT_EQ("maybe (normalized)\n", zyl("normalize nfc --check").out) << "the nuktas are maybe";
}

TEST_F(Streaming, InvalidUTF8DeepInTheInputNamesItsOffset) {
    std::string input = generatedInput();
    size_t bad = input.size() - 5;
    input[bad] = '\xFF';
    write(input);
    for (const char *arguments : {"normalize nfc", "normalize nfc --check", "case upper"}) {
        zyltest::ToolRun run = zyl(arguments);
        EXPECT_EQ(1, run.exitCode) << arguments;
        EXPECT_NE(std::string::npos,
                  run.out.find("invalid UTF-8 at byte offset " + std::to_string(bad)))
            << arguments;
    }
}

}  // namespace
