// UCaseMap: the mapper's locale and options, and case mapping of UTF-8 text
// (ill-formed input, preflighting, argument checks, titlecasing refused).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "zyl/break_iterator.h"
#include "zyl/string_case.h"
#include "zyl/string_functions.h"

namespace {

// Checks what a case mapper remembers (its locale, options and break iterator) and what the lower,
// upper, fold and title calls give back. Tests obtain a mapper from open(), which hands it over in
// a pointer that closes it; the lower, upper and fold tables then go through the map8 helpers,
// which choose the API call from a Kind. Texts are spelled as raw bytes, so results are compared
// byte for byte. One UErrorCode often serves several calls in a row, so it has to be reset after
// an expected failure or warning before the next call counts.
struct MapperCloser {
    // unique_ptr skips the deleter for a null pointer, so a failed open closes nothing.
    void operator()(UCaseMap *csm) const { ucasemap_close(csm); }
};
using Mapper = std::unique_ptr<UCaseMap, MapperCloser>;

// A failed open is reported as a non-fatal failure and the pointer is still returned, so it can be
// null; a test that cannot go on with null has to assert on it.
Mapper open(const char *locale, uint32_t options = 0) {
    UErrorCode ec = U_ZERO_ERROR;
    Mapper csm(ucasemap_open(locale, options, &ec));
    EXPECT_TRUE(U_SUCCESS(ec)) << u_errorName(ec);
    return csm;
}

enum Kind { kLower, kUpper, kFold };

// Passes every argument through unchanged, so UTF8BadArguments can send invalid values straight to
// the API.
int32_t map8(const UCaseMap *csm, Kind kind, char *dest, int32_t capacity, const char *src,
             int32_t length, UErrorCode *ec) {
    switch (kind) {
    case kLower: return ucasemap_utf8ToLower(csm, dest, capacity, src, length, ec);
    case kUpper: return ucasemap_utf8ToUpper(csm, dest, capacity, src, length, ec);
    default: return ucasemap_utf8FoldCase(csm, dest, capacity, src, length, ec);
    }
}

// Convenience form for valid input. Output is limited to 200 bytes; a longer result fails the
// expectation and comes back as an empty string.
std::string map8(const UCaseMap *csm, Kind kind, const std::string &src) {
    char buffer[200];
    UErrorCode ec = U_ZERO_ERROR;
    int32_t length = map8(csm, kind, buffer, sizeof(buffer), src.data(), (int32_t)src.size(), &ec);
    EXPECT_TRUE(U_SUCCESS(ec)) << u_errorName(ec);
    // After an overflow the returned length is the size needed, which can exceed the buffer, so it
    // is used only on success.
    return std::string(buffer, U_SUCCESS(ec) ? (size_t)length : 0);
}

TEST(CaseMap, OpenLocaleAndOptions) {
    Mapper csm = open("tr_TR", U_FOLD_CASE_EXCLUDE_SPECIAL_I);
    ASSERT_NE(nullptr, csm.get());
    EXPECT_STREQ("tr_TR", ucasemap_getLocale(csm.get()));
    EXPECT_EQ((uint32_t)U_FOLD_CASE_EXCLUDE_SPECIAL_I, ucasemap_getOptions(csm.get()));
    EXPECT_EQ("\xC4\xB0", map8(csm.get(), kUpper, "i"));
    EXPECT_EQ("\xC4\xB1", map8(csm.get(), kFold, "I")) << "folding takes the mapper's options";

    UErrorCode ec = U_ZERO_ERROR;
    ucasemap_setLocale(csm.get(), "en", &ec);
    ucasemap_setOptions(csm.get(), U_FOLD_CASE_DEFAULT, &ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_STREQ("en", ucasemap_getLocale(csm.get()));
    // Same mapper as before: had the Turkish mapping been kept, this would still give U+0130.
    EXPECT_EQ("I", map8(csm.get(), kUpper, "i")) << "setting a locale resets the cached one";
    EXPECT_EQ("i", map8(csm.get(), kFold, "I"));

    // An ID of 32 or more characters keeps only its language.
    ucasemap_setLocale(csm.get(), "lt_LT@collation=traditional;currency=EUR", &ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_STREQ("lt", ucasemap_getLocale(csm.get()));
    EXPECT_EQ("i\xCC\x87\xCC\x80", map8(csm.get(), kLower, "\xC3\x8C"));

    ucasemap_setLocale(csm.get(), "", &ec);
    EXPECT_STREQ("", ucasemap_getLocale(csm.get()));

    // A failure on entry changes nothing and opens nothing.
    ec = U_ILLEGAL_ARGUMENT_ERROR;
    ucasemap_setLocale(csm.get(), "tr", &ec);
    ucasemap_setOptions(csm.get(), 1, &ec);
    EXPECT_STREQ("", ucasemap_getLocale(csm.get()));
    // The 0 was left by U_FOLD_CASE_DEFAULT further up; the option value 1 was ignored.
    EXPECT_EQ(0u, ucasemap_getOptions(csm.get()));
    EXPECT_EQ(nullptr, ucasemap_open("tr", 0, &ec));
    EXPECT_EQ(nullptr, ucasemap_open("tr", 0, nullptr));
    ucasemap_close(nullptr);
}

TEST(CaseMap, AdoptsAndKeepsItsBreakIterator) {
    Mapper csm = open("");
    // Has to run before any title call, because the first one fills this in.
    EXPECT_EQ(nullptr, ucasemap_getBreakIterator(csm.get()));
    UErrorCode ec = U_ZERO_ERROR;
    char dest[32];
    EXPECT_EQ(11, ucasemap_utf8ToTitle(csm.get(), dest, 32, "hello wORLD", -1, &ec));
    EXPECT_STREQ("Hello World", dest);
    const UBreakIterator *opened = ucasemap_getBreakIterator(csm.get());
    EXPECT_NE(nullptr, opened) << "the first title call opens an iterator and keeps it";
    UChar dest16[32];
    EXPECT_EQ(11, ucasemap_toTitle(csm.get(), dest16, 32, u"hello wORLD", -1, &ec));
    // Building the string from a bare pointer reads up to the NUL, so this also proves that the
    // output was terminated.
    EXPECT_EQ(std::u16string(u"Hello World"), std::u16string(dest16));
    EXPECT_EQ(opened, ucasemap_getBreakIterator(csm.get())) << "and uses it again";
    // An adopted character iterator: every character a word.
    UBreakIterator *chars = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &ec);
    // The mapper owns chars from here on, so the test does not close it, and opened must no longer
    // be used.
    ucasemap_setBreakIterator(csm.get(), chars, &ec);
    EXPECT_EQ(chars, ucasemap_getBreakIterator(csm.get()));
    EXPECT_EQ(3, ucasemap_utf8ToTitle(csm.get(), dest, 32, "abc", -1, &ec));
    EXPECT_STREQ("ABC", dest);
    ucasemap_setBreakIterator(csm.get(), nullptr, &ec);  // closes chars
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ(nullptr, ucasemap_getBreakIterator(csm.get()));
}

TEST(CaseMap, TitleUTF8) {
    struct Case {
        const char *locale;
        uint32_t options;
        std::string in, out;
        const char *why;
    } const cases[] = {
        {"nl", 0, "ijssel", "IJssel", "Dutch IJ"},
        {"en", 0, "ijssel", "Ijssel", "IJ is Dutch only"},
        {"", 0, "hello wORLD", "Hello World", "words"},
        {"", U_TITLE_NO_LOWERCASE, "hello wORLD", "Hello WORLD", "the rest left as it is"},
        {"", 0, "\xC3\x9F\xC3\xA9T\xC3\x89", "Ss\xC3\xA9t\xC3\xA9", "multi-byte mappings"},
        {"", 0,
         "a\xFF"
         "bc d",
         "A\xFF"
         "Bc D",
         "ill-formed bytes copied; a word of their own"},
        {"tr", 0, "istanbul", "\xC4\xB0stanbul", "Turkic"},
    };
    for (const Case &c : cases) {
        // A new mapper for each case means that no iterator opened for one locale is reused for
        // the next.
        Mapper csm = open(c.locale);
        UErrorCode ec = U_ZERO_ERROR;
        ucasemap_setOptions(csm.get(), c.options, &ec);
        char dest[64];
        int32_t length =
            ucasemap_utf8ToTitle(csm.get(), dest, 64, c.in.data(), (int32_t)c.in.size(), &ec);
        EXPECT_TRUE(U_SUCCESS(ec)) << c.why << ": " << u_errorName(ec);
        EXPECT_EQ(c.out, std::string(dest, (size_t)length)) << c.why;
        ec = U_ZERO_ERROR;
        // A null destination with capacity 0 only measures: the length must equal that of the real
        // call.
        EXPECT_EQ(length, ucasemap_utf8ToTitle(csm.get(), nullptr, 0, c.in.data(),
                                               (int32_t)c.in.size(), &ec))
            << c.why << ": preflighting";
        // An empty result would exactly fill a capacity of 0 and only earn the warning; any longer
        // one overflows.
        EXPECT_EQ(c.out.empty() ? U_STRING_NOT_TERMINATED_WARNING : U_BUFFER_OVERFLOW_ERROR, ec);
    }
    Mapper csm = open("");
    char same[] = "abc";
    UErrorCode ec = U_ZERO_ERROR;
    // Capacity 4 has room for "Abc" and its NUL, so the overlap is the only thing wrong with this
    // call.
    ucasemap_utf8ToTitle(csm.get(), same, 4, same, 3, &ec);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec) << "overlapping UTF-8 buffers are refused";
}

struct Utf8Row {
    Kind kind;
    const char *locale;
    std::string in, out;
    const char *why;
};

// Some literals are split because a hex escape takes every hex digit that follows: "\xFF" joined
// to "b" would be read as one escape. In the sigma rows CF 82 is the final form, U+03C2, and CF 83
// the ordinary one, U+03C3, which is chosen when no letter comes before.
const Utf8Row kRows[] = {
    {kUpper, "",
     std::string("a\xFF"
                 "b"),
     std::string("A\xFF"
                 "B"),
     "a byte that starts nothing"},
    {kUpper, "", std::string("a\xC3"), std::string("A\xC3"), "a truncated sequence at the end"},
    {kUpper, "", std::string("\xE2\x82x"), std::string("\xE2\x82X"), "a truncated 3-byte form"},
    {kLower, "",
     std::string("\xC0\xAF"
                 "A"),
     std::string("\xC0\xAF"
                 "a"),
     "non-shortest form"},
    {kLower, "", std::string("\xED\xA0\x80Z"), std::string("\xED\xA0\x80z"), "a surrogate"},
    {kUpper, "",
     "stra\xC3\x9F"
     "e",
     "STRASSE", "sharp s"},
    {kUpper, "", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80", "a 4-byte letter"},
    {kLower, "", "\xCE\x91\xCE\xA3", "\xCE\xB1\xCF\x82", "final sigma"},
    {kLower, "", "\xCE\x91\xCE\xA3\xFF", "\xCE\xB1\xCF\x82\xFF",
     "an ill-formed byte after sigma is no letter"},
    {kLower, "", "\xFF\xCE\xA3", "\xFF\xCF\x83", "nor before it"},
    {kLower, "tr", "I\xCC\x87", "i", "tr: I with dot above"},
    {kLower, "tr", "I\xFF\xCC\x87", "\xC4\xB1\xFF\xCC\x87", "the context stops at bad bytes"},
    {kUpper, "lt", "i\xCC\x87", "I", "lt: the dot of i goes"},
    {kFold, "", "\xE1\xBA\x9E", "ss", "capital sharp s folds to ss"},
};

TEST(CaseMap, UTF8Mapping) {
    for (const Utf8Row &r : kRows) {
        Mapper csm = open(r.locale);
        EXPECT_EQ(r.out, map8(csm.get(), r.kind, r.in)) << r.why;
    }
}

TEST(CaseMap, UTF8PreflightingAndTermination) {
    Mapper csm = open("");
    const char src[] = "a\xFF"
                       "b";
    UErrorCode ec = U_ZERO_ERROR;
    EXPECT_EQ(3, ucasemap_utf8ToUpper(csm.get(), nullptr, 0, src, -1, &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);

    char dest[8];
    // The filler makes any byte that the call did not write recognizable.
    memset(dest, 'x', sizeof(dest));
    ec = U_ZERO_ERROR;
    // Three output bytes exactly fill the capacity. That is a success with a warning, and no NUL
    // may be written behind them.
    EXPECT_EQ(3, ucasemap_utf8ToUpper(csm.get(), dest, 3, src, 3, &ec));
    EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, ec);
    EXPECT_EQ('x', dest[3]);

    // "SS" is counted but not written when only one byte is left.
    memset(dest, 'x', sizeof(dest));
    ec = U_ZERO_ERROR;
    // The full result "ASSB" needs 4 bytes. After "A" one byte is left, "SS" is skipped whole, and
    // the later "B" must not slip into the gap, so dest[1] keeps its filler.
    EXPECT_EQ(4, ucasemap_utf8ToUpper(csm.get(), dest, 2,
                                      "a\xC3\x9F"
                                      "b",
                                      -1, &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    EXPECT_EQ('A', dest[0]);
    EXPECT_EQ('x', dest[1]);

    // A 2-byte letter that does not fit is not split.
    memset(dest, 'x', sizeof(dest));
    ec = U_ZERO_ERROR;
    // "a" takes one byte and the lowercase of U+00C0 two, so 3 are needed and the second letter is
    // dropped whole.
    EXPECT_EQ(3, ucasemap_utf8ToLower(csm.get(), dest, 2, "A\xC3\x80", -1, &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);
    EXPECT_EQ('x', dest[1]);

    ec = U_ZERO_ERROR;
    EXPECT_EQ(3, ucasemap_utf8ToUpper(csm.get(), dest, 8, src, -1, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    // dest[3] still held the filler before this call, so the 0 is the terminator written now.
    EXPECT_EQ(0, dest[3]);
}

TEST(CaseMap, UTF8BadArguments) {
    Mapper csm = open("");
    char buffer[16] = "abc";
    // Each row breaks one rule. The rows that do not test overlap point at buffer + 8, away from
    // the "abc" at the start.
    struct {
        const UCaseMap *csm;
        char *dest;
        int32_t capacity;
        const char *src;
        int32_t length;
        const char *why;
    } rows[] = {
        {csm.get(), buffer + 8, -1, "a", 1, "negative capacity"},
        {csm.get(), nullptr, 4, "a", 1, "null dest with a capacity"},
        {csm.get(), buffer + 8, 4, nullptr, 1, "null source"},
        {csm.get(), buffer + 8, 4, "a", -2, "length below -1"},
        {csm.get(), buffer, 8, buffer, 3, "in place: no temporary in UTF-8"},
        {csm.get(), buffer + 2, 8, buffer, 3, "overlapping"},
        {nullptr, buffer + 8, 4, "a", 1, "no mapper"},
    };
    for (const auto &r : rows) {
        for (Kind kind : {kLower, kUpper, kFold}) {
            UErrorCode ec = U_ZERO_ERROR;
            EXPECT_EQ(0, map8(r.csm, kind, r.dest, r.capacity, r.src, r.length, &ec)) << r.why;
            EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec) << r.why;
        }
    }
    // A call that wrote before checking for overlap would have changed these bytes, for instance
    // to "ABC" when uppercasing in place.
    EXPECT_STREQ("abc", buffer);
}

}  // namespace
