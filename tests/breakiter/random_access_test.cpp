// following, preceding and isBoundary against a forward walk, at every
// offset of mixed-script texts (long enough that the backward runs stop at
// their safe points inside the text), over UTF-16 and UTF-8 text; and the
// iterator's edge cases.
#include <gtest/gtest.h>

#include <string.h>

#include "zyl/string_functions.h"

#include "tests/breakiter/break_test_support.h"

namespace {

using namespace zyltest;

// Latin with marks and digits, CJK, kana, Thai, Hangul jamo, an emoji
// (supplementary), CR LF, punctuation, quotes and brackets.
const char kMixed[] =
    "The \xE2\x80\x9Cquick\xE2\x80\x9D (brown) fox can\xE2\x80\x99t jump 32.3 feet, right? "
    "Yes.\r\nNa\xC3\xAFve cafe\xCC\x81 $100.00 -5 x/y 1,000,000.\n"
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE3\x80\x82\xE3\x82\xAB\xE3\x82"
    "\xBF\xE3\x82\xAB\xE3\x83\x8A \xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0"
    "\xB8\x97\xE0\xB8\xA2 \xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8 \xF0\x9F\x98\x80\xF0\x9D\x90\x80 "
    "U.S.A. is big. He said \xC2\xAB\xC3\xA7"
    "a va\xC2\xBB! Then (a) left\xE2\x80\xA6 \xE2\x80\x94 ok";

std::string mixedText(int copies) {
    std::string s;
    for (int i = 0; i < copies; ++i) {
        s += kMixed;
        s += i % 2 == 0 ? " " : "\n";
    }
    return s;
}

class RandomAccess : public ::testing::TestWithParam<Kind> {};

TEST_P(RandomAccess, AgreesWithTheForwardWalkInUTF16) {
    std::unique_ptr<RuleBasedBreakIterator> bi = built(GetParam());
    ASSERT_NE(bi, nullptr);
    UnicodeString text = fromUTF8(mixedText(3));
    bi->setText(text);
    checkRandomAccess(*bi, text.length(), GetParam().item);
}

TEST_P(RandomAccess, AgreesWithTheForwardWalkInUTF8) {
    std::unique_ptr<RuleBasedBreakIterator> bi = built(GetParam());
    ASSERT_NE(bi, nullptr);
    std::string utf8 = mixedText(3);
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    utext_openUTF8(&ut, utf8.data(), (int64_t)utf8.size(), &status);
    bi->setText(&ut, status);
    ASSERT_TRUE(U_SUCCESS(status));
    checkRandomAccess(*bi, (int32_t)utf8.size(), GetParam().item);
    // The same boundaries as over UTF-16, mapped to bytes.
    std::vector<int32_t> bytes = forwardBoundaries(*bi);
    UnicodeString text = fromUTF8(utf8);
    bi->setText(text);
    std::vector<int32_t> units = forwardBoundaries(*bi);
    ASSERT_EQ(bytes.size(), units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        int32_t prefixBytes = 0;
        UErrorCode ec = U_ZERO_ERROR;
        u_strToUTF8(nullptr, 0, &prefixBytes, text.getBuffer(), units[i], &ec);
        EXPECT_EQ(prefixBytes, bytes[i]) << GetParam().item << " boundary " << i;
    }
    utext_close(&ut);
}

// A run over UTF-8 bytes keeps the category of the last code point it read
// for the run that starts there; over a text of one code point the first
// run stops at 0, where the next text starts. Each text, set in turn on one
// UText and iterator after one next() over the text before, gives the pieces
// and statuses of a fresh iterator: as UTF-8 bytes, as UTF-16, and as
// NUL-terminated UTF-8 (read through chunks until its end is found, then as
// bytes; its pieces are those of the bytes).
TEST_P(RandomAccess, EachNewTextIsReadAfresh) {
    const char *const kTexts[] = {"1",
                                  "a",
                                  "\xE3\x81\x82",
                                  "1",
                                  " ",
                                  "\xF0\x9F\x98\x80",
                                  "a1",
                                  "1a",
                                  "\xE0\xB8\x81",
                                  "a",
                                  "a\xC3\xA9 \xF0\x9F\x98\x80"};
    enum Form { kBytes, kUnits, kTerminated };
    auto open = [](UText *ut, const char *t, const UnicodeString &units, Form form) {
        UErrorCode status = U_ZERO_ERROR;
        if (form == kUnits) {
            return utext_openUChars(ut, units.getBuffer(), units.length(), &status);
        }
        return utext_openUTF8(ut, t, form == kBytes ? (int64_t)strlen(t) : -1, &status);
    };
    auto pieces = [](RuleBasedBreakIterator &it) {
        std::vector<int32_t> result;
        for (int32_t p = it.first(); p != UBRK_DONE; p = it.next()) {
            result.push_back(p);
            result.push_back(it.getRuleStatus());
        }
        return result;
    };
    for (Form form : {kBytes, kUnits, kTerminated}) {
        std::unique_ptr<RuleBasedBreakIterator> bi = built(GetParam());
        ASSERT_NE(bi, nullptr);
        UText ut = UTEXT_INITIALIZER;
        for (const char *t : kTexts) {
            UnicodeString units = fromUTF8(t);
            UErrorCode status = U_ZERO_ERROR;
            bi->setText(open(&ut, t, units, form), status);
            UText expected = UTEXT_INITIALIZER;
            std::unique_ptr<RuleBasedBreakIterator> fresh = built(GetParam());
            fresh->setText(open(&expected, t, units, form == kUnits ? kUnits : kBytes), status);
            ASSERT_TRUE(U_SUCCESS(status));
            EXPECT_EQ(pieces(*bi), pieces(*fresh))
                << GetParam().item << " over " << t << ", form " << form;
            EXPECT_EQ(pieces(*bi), pieces(*fresh)) << GetParam().item << " again over " << t;
            bi->first();
            bi->next();
            fresh.reset();
            utext_close(&expected);
        }
        utext_close(&ut);
    }
}

INSTANTIATE_TEST_SUITE_P(OurRules, RandomAccess,
                         ::testing::Values(kChar, kWord, kLine, kSentence, kTitle),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             return std::string(info.param.item);
                         });

}  // namespace
