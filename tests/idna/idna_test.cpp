// IDNA 2003: domain names to ASCII and to Unicode over a table of names,
// single labels, the length limits, preflighting, uidna_compare, and the
// zyl idna and zyl stringprep commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tool_runner.h"
#include "zyl/idna.h"

namespace {

// Used only for rows with U+0221: the same input fails without it and converts with it, so the
// pairs of rows show what the option changes.
constexpr int32_t kAllow = UIDNA_ALLOW_UNASSIGNED;
constexpr int32_t kSTD3 = UIDNA_USE_STD3_RULES;

// The four conversions share this signature, so one helper and one loop can drive the label
// functions and the domain name functions alike.
typedef int32_t (*Convert)(const UChar *, int32_t, UChar *, int32_t, int32_t, UParseError *,
                           UErrorCode *);

// What one call left behind. On failure the text stays empty and only the status and the offset
// mean something.
struct Result {
    UErrorCode status;
    std::u16string text;
    int32_t errorOffset;
};

// Passes the source with its explicit length, so an empty string goes in as length 0 and no
// terminator is relied on. Both status and text come back, which lets a test check either without
// handling a buffer.
Result run(Convert fn, const std::u16string &src, int32_t options) {
    // Larger than the longest output expected through this helper, 255 units, so the capacity does
    // not decide a result here. Tests of small capacities call the conversion directly.
    UChar dest[512];
    UParseError parseError;
    // Offset 0 is a real position, so -1 marks an offset the conversion did not set.
    parseError.offset = -1;
    Result r{U_ZERO_ERROR, u"", -1};
    int32_t length =
        fn(src.data(), (int32_t)src.size(), dest, 512, options, &parseError, &r.status);
    // A warning also counts as success here. After an error the returned length may exceed what
    // was written, so dest is not read.
    if (U_SUCCESS(r.status)) {
        r.text.assign(dest, (size_t)length);
    }
    r.errorOffset = parseError.offset;
    return r;
}

std::u16string repeat(char16_t c, int n) {
    return std::u16string((size_t)n, c);
}

// One row for expectNames. A row that expects an error gives u"" as its output, because run leaves
// the text empty then and the comparison is made for failing rows too.
struct NameCase {
    std::u16string input;
    int32_t options;
    UErrorCode expected;
    std::u16string output;  // on success
    const char *why;
};

// Some rows fix the order of the steps. U+3000 becomes a space only through nameprep, so the STD3
// check must look at the prepared label. U+00E4 with 62 letters is 63 units long and would pass if
// counted as it came; with "xn--", the delimiter and the digits it is over 63, so the length is
// taken after encoding.
const NameCase kToASCII[] = {
    {u"example.com", 0, U_ZERO_ERROR, u"example.com", "ASCII passes"},
    {u"Example.COM", 0, U_ZERO_ERROR, u"Example.COM", "ASCII keeps its case"},
    {u"b\u00FCcher.de", 0, U_ZERO_ERROR, u"xn--bcher-kva.de", "Punycode after nameprep"},
    {u"B\u00DCCHER.DE", 0, U_ZERO_ERROR, u"xn--bcher-kva.DE", "nameprep lowers a non-ASCII label"},
    {u"\u65E5\u672C\u8A9E\u3002jp", 0, U_ZERO_ERROR, u"xn--wgv71a119e.jp",
     "ideographic full stop becomes U+002E"},
    {u"a\uFF0Eb\uFF61c", 0, U_ZERO_ERROR, u"a.b.c", "fullwidth and halfwidth full stops"},
    {u"m\u00FCnchen.de.", 0, U_ZERO_ERROR, u"xn--mnchen-3ya.de.", "the trailing dot stays"},
    {u"a\u3002", 0, U_ZERO_ERROR, u"a.", "a trailing ideographic full stop becomes U+002E"},
    {u"", 0, U_ZERO_ERROR, u"", "the empty name"},
    {u"xn--bcher-kva.de", 0, U_ZERO_ERROR, u"xn--bcher-kva.de", "ACE prefix, ASCII: as it is"},
    {u"xn--b\u00FCcher", 0, U_IDNA_ACE_PREFIX_ERROR, u"", "ACE prefix on a non-ASCII label"},
    {u"XN--\u00C4", 0, U_IDNA_ACE_PREFIX_ERROR, u"", "the prefix in upper case, after nameprep"},
    {u"a..b", 0, U_IDNA_ZERO_LENGTH_LABEL_ERROR, u"", "an empty label inside"},
    {u".a", 0, U_IDNA_ZERO_LENGTH_LABEL_ERROR, u"", "an empty first label"},
    {u".", 0, U_IDNA_ZERO_LENGTH_LABEL_ERROR, u"", "only a separator"},
    {u"a.\u00AD.b", 0, U_IDNA_ZERO_LENGTH_LABEL_ERROR, u"", "a label nameprep empties"},
    {repeat(u'a', 63) + u".com", 0, U_ZERO_ERROR, repeat(u'a', 63) + u".com", "63 units"},
    {repeat(u'a', 64) + u".com", 0, U_IDNA_LABEL_TOO_LONG_ERROR, u"", "64 units"},
    {u"\u00E4" + repeat(u'a', 62), 0, U_IDNA_LABEL_TOO_LONG_ERROR, u"", "too long once encoded"},
    {u"-abc.com", kSTD3, U_IDNA_STD3_ASCII_RULES_ERROR, u"", "STD3: leading hyphen"},
    {u"-abc.com", 0, U_ZERO_ERROR, u"-abc.com", "without STD3"},
    {u"abc-.com", kSTD3, U_IDNA_STD3_ASCII_RULES_ERROR, u"", "STD3: trailing hyphen"},
    {u"a_b.com", kSTD3, U_IDNA_STD3_ASCII_RULES_ERROR, u"", "STD3: underscore"},
    {u"a_b.com", 0, U_ZERO_ERROR, u"a_b.com", "without STD3"},
    {u"a\u3000b", kSTD3, U_IDNA_STD3_ASCII_RULES_ERROR, u"", "STD3: a space from nameprep"},
    {u"\u00E4_b", kSTD3, U_IDNA_STD3_ASCII_RULES_ERROR, u"", "STD3 on a non-ASCII label"},
    {u"ab-cd.x-y.com", kSTD3, U_ZERO_ERROR, u"ab-cd.x-y.com", "STD3: inner hyphens"},
    {u"\u0221.com", 0, U_STRINGPREP_UNASSIGNED_ERROR, u"", "unassigned in Unicode 3.2"},
    {u"\u0221.com", kAllow, U_ZERO_ERROR, u"xn--6la.com", "with the option"},
    {u"a\uE000.com", 0, U_STRINGPREP_PROHIBITED_ERROR, u"", "nameprep's errors come through"},
    {u"a\u05D0.com", 0, U_STRINGPREP_CHECK_BIDI_ERROR, u"", "the bidi rule"},
    {u"a.\xD800", 0, U_STRINGPREP_PROHIBITED_ERROR, u"", "an unpaired surrogate"},
};

// Taking the array by reference lets N be deduced, so a new row needs no count changed elsewhere.
template <size_t N>
void expectNames(Convert fn, const NameCase (&cases)[N]) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the why text tells
    // which row failed, since the loop itself gives no index.
    for (const NameCase &c : cases) {
        Result r = run(fn, c.input, c.options);
        EXPECT_EQ(c.expected, r.status) << c.why << ": " << u_errorName(r.status);
        EXPECT_EQ(c.output, r.text) << c.why;
    }
}

TEST(IDNToASCII, Names) {
    expectNames(uidna_IDNToASCII, kToASCII);
}

// The offset counts from the start of the label that failed, not from the start of the name.
TEST(IDNToASCII, ParseErrorPointsIntoTheFailedLabel) {
    // The underscore is unit 1 of "a_b" but unit 4 of "ok.a_b", so 1 shows that the count restarts
    // at each label.
    EXPECT_EQ(1, run(uidna_IDNToASCII, u"ok.a_b", kSTD3).errorOffset) << "the last non-LDH unit";
    EXPECT_EQ(0, run(uidna_IDNToASCII, u"-ab", kSTD3).errorOffset) << "a leading hyphen";
    EXPECT_EQ(2, run(uidna_IDNToASCII, u"ab-", kSTD3).errorOffset) << "a trailing hyphen";
    EXPECT_EQ(0, run(uidna_IDNToASCII, u"xn--\u00E4", 0).errorOffset) << "the ACE prefix";
    // Here U+0221 is unit 1 of its label and unit 3 of the name.
    EXPECT_EQ(1, run(uidna_IDNToASCII, u"x.a\u0221", 0).errorOffset) << "unassigned";
}

// Each row expects U_ZERO_ERROR: ToUnicode does not report a label it cannot decode but hands it
// back. A decoded label is kept only if converting it again gives the ACE label it came from,
// ignoring case. When adding a row for a broken label, put the input itself in the output column.
const NameCase kToUnicode[] = {
    {u"xn--bcher-kva.de", 0, U_ZERO_ERROR, u"b\u00FCcher.de", "decoded"},
    {u"XN--BCHER-KVA.de", 0, U_ZERO_ERROR, u"B\u00FCCHER.de",
     "upper case: the decoded basic letters keep it, the round trip ignores it"},
    {u"xn--wgv71a119e\u3002jp", 0, U_ZERO_ERROR, u"\u65E5\u672C\u8A9E\u3002jp",
     "the source's separator stays"},
    {u"\uFF58\uFF4E\uFF0D\uFF0D\uFF14\uFF43\uFF41.de", 0, U_ZERO_ERROR, u"\u00E4.de",
     "a fullwidth ACE label: nameprep first"},
    {u"xn--7ba.de", 0, U_ZERO_ERROR, u"xn--7ba.de",
     "round trip fails: U+00C4 converts to xn--4ca, so the label stays"},
    {u"xn--abc-.de", 0, U_ZERO_ERROR, u"xn--abc-.de", "decodes to ASCII: the round trip fails"},
    {u"xn--!!.de", 0, U_ZERO_ERROR, u"xn--!!.de", "not Punycode: unchanged, no error"},
    {u"xn--zz.de", 0, U_ZERO_ERROR, u"xn--zz.de", "digits cut short: unchanged"},
    {u"xn--6la.com", 0, U_ZERO_ERROR, u"xn--6la.com", "U+0221 is unassigned: stays ASCII"},
    {u"xn--6la.com", kAllow, U_ZERO_ERROR, u"\u0221.com", "decoded with the option"},
    {u"B\u00DCCHER.de", 0, U_ZERO_ERROR, u"B\u00DCCHER.de", "no prefix: the label as it came"},
    {u"a\uE000.de", 0, U_ZERO_ERROR, u"a\uE000.de", "nameprep fails: the label as it came"},
    {u"a..b.", 0, U_ZERO_ERROR, u"a..b.", "empty labels pass"},
    {u"Example.COM", 0, U_ZERO_ERROR, u"Example.COM", "ASCII without prefix"},
};

TEST(IDNToUnicode, Names) {
    expectNames(uidna_IDNToUnicode, kToUnicode);
}

// The label functions do not split their input, in contrast to the IDN functions above.
TEST(IDNA, SingleLabels) {
    EXPECT_EQ(u"xn--bcher-kva", run(uidna_toASCII, u"B\u00FCcher", 0).text);
    // Empty input is an error for ToASCII, while ToUnicode accepts it further down.
    EXPECT_EQ(U_IDNA_ZERO_LENGTH_LABEL_ERROR, run(uidna_toASCII, u"", 0).status);
    // A label operation takes separators as ordinary characters.
    EXPECT_EQ(u"a.b", run(uidna_toASCII, u"a.b", 0).text);
    EXPECT_EQ(u"b\u00FCcher", run(uidna_toUnicode, u"xn--bcher-kva", 0).text);
    // An empty label with an explicit length: empty, terminated.
    UChar dest[4] = {u'#', u'#', u'#', u'#'};
    // The '#' fill makes the terminator visible: dest[0] can be 0 only if the call wrote it.
    UErrorCode status = U_ZERO_ERROR;
    // The source points at "xyz" but has length 0, so a conversion that ignored the length and
    // read up to the NUL would return 3 instead of 0.
    EXPECT_EQ(0, uidna_toUnicode(u"xyz", 0, dest, 4, 0, nullptr, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(0, dest[0]);
}

// The limit is tested from both sides: on the name as given, and on a name that only grows past it
// when encoded.
TEST(IDNA, DomainNamesOf256UnitsOrMoreAreTooLong) {
    // 63 units is the most a label may have, so these names cannot fail for a label's length and
    // only the length of the whole name is at stake.
    std::u16string label = repeat(u'a', 63);
    // Three labels with their dots take 3 * 64 = 192 units, and the last 63 bring the name to 255,
    // the longest that passes.
    std::u16string name255 = label + u"." + label + u"." + label + u"." + repeat(u'b', 63);
    ASSERT_EQ(255u, name255.size());
    EXPECT_EQ(U_ZERO_ERROR, run(uidna_IDNToASCII, name255, 0).status);
    // The trailing dot counts: it makes the name 256 units long though it adds no label.
    EXPECT_EQ(U_IDNA_DOMAIN_NAME_TOO_LONG_ERROR, run(uidna_IDNToASCII, name255 + u".", 0).status);
    EXPECT_EQ(U_IDNA_DOMAIN_NAME_TOO_LONG_ERROR, run(uidna_IDNToUnicode, name255 + u".", 0).status);
    // A name of 245 units whose ASCII form has 258 (its fourth label 58, the
    // fifth "xn--4ca").
    std::u16string name =
        label + u"." + label + u"." + label + u"." + u"\u00E4" + repeat(u'a', 50) + u".\u00E4";
    // The source has 192 + 51 + 2 = 245 units and is within the limit, so the error must come from
    // the length of the output.
    EXPECT_EQ(U_IDNA_DOMAIN_NAME_TOO_LONG_ERROR, run(uidna_IDNToASCII, name, 0).status);
    // No label has the ACE prefix, so the name comes back as it was, and the length of its ASCII
    // form does not matter in this direction. An error would show as an empty text.
    EXPECT_EQ(name, run(uidna_IDNToUnicode, name, 0).text);
}

// The name mixes a label to encode, an ideographic full stop, an ACE label and a trailing dot, so
// the reported length has to be right for labels that grow, shrink or are copied.
TEST(IDNA, CapacityZeroGivesTheExactLengthForEveryConversion) {
    const std::u16string name = u"b\u00FCcher.\u65E5\u672C\u8A9E\u3002xn--mnchen-3ya.com.";
    for (Convert fn : {uidna_toASCII, uidna_toUnicode, uidna_IDNToASCII, uidna_IDNToUnicode}) {
        // The conversion into a large buffer supplies the length and the text that the small
        // capacities are measured against; if it failed, the comparisons below would mean nothing,
        // hence the ASSERT.
        Result full = run(fn, name, 0);
        ASSERT_EQ(U_ZERO_ERROR, full.status) << u_errorName(full.status);
        UErrorCode status = U_ZERO_ERROR;
        // A null destination is allowed because the capacity is 0. The returned length is exact
        // although the status is an error.
        EXPECT_EQ((int32_t)full.text.size(),
                  fn(name.data(), (int32_t)name.size(), nullptr, 0, 0, nullptr, &status));
        EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
        // Every smaller capacity overflows with the same length; the exact one
        // fills the buffer without the NUL.
        std::vector<UChar> dest(full.text.size());
        // Starts at 1 because capacity 0 was covered above, and ends with the exact length. That
        // last round must come last, as it leaves the complete text in dest.
        for (size_t capacity = 1; capacity <= full.text.size(); ++capacity) {
            // The status is both input and output, so the overflow of the round before must be
            // cleared first.
            status = U_ZERO_ERROR;
            EXPECT_EQ((int32_t)full.text.size(), fn(name.data(), (int32_t)name.size(), dest.data(),
                                                    (int32_t)capacity, 0, nullptr, &status));
            EXPECT_EQ(capacity < full.text.size() ? U_BUFFER_OVERFLOW_ERROR
                                                  : U_STRING_NOT_TERMINATED_WARNING,
                      status)
                << capacity;
        }
        // This reads what the last round wrote. The length is passed explicitly because dest has
        // no room for a terminator.
        EXPECT_EQ(full.text, std::u16string(dest.data(), dest.size()));
    }
}

TEST(IDNA, AnASCIILabelThatDoesNotFitReportsTheOverflowBeforeItsLength) {
    // A too-long ASCII label that does not fit reports the overflow and its
    // length; the length check comes once it fits.
    std::u16string label = repeat(u'a', 64);
    UErrorCode status = U_ZERO_ERROR;
    // A caller that preflights therefore sees the overflow first and learns that the label is too
    // long only from the second call, so a successful length query does not mean that the label is
    // valid.
    EXPECT_EQ(64, uidna_toASCII(label.data(), 64, nullptr, 0, 0, nullptr, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    EXPECT_EQ(U_IDNA_LABEL_TOO_LONG_ERROR, run(uidna_toASCII, label, 0).status);
}

// Covers what run cannot: it passes explicit lengths and a valid buffer.
TEST(IDNA, NulTerminatedSourcesAndBadArguments) {
    UChar dest[32];
    UErrorCode status = U_ZERO_ERROR;
    // A source length of -1 means that the source ends at its NUL.
    int32_t length = uidna_IDNToASCII(u"b\u00FCcher.de", -1, dest, 32, 0, nullptr, &status);
    EXPECT_EQ(u"xn--bcher-kva.de", std::u16string(dest, (size_t)length));
    status = U_ZERO_ERROR;
    length = uidna_IDNToUnicode(u"xn--bcher-kva.de", -1, dest, 32, 0, nullptr, &status);
    EXPECT_EQ(u"b\u00FCcher.de", std::u16string(dest, (size_t)length));
    // The argument checks must agree in all four conversions, so the same table is run through
    // each.
    for (Convert fn : {uidna_toASCII, uidna_toUnicode, uidna_IDNToASCII, uidna_IDNToUnicode}) {
        // The rows are a null source with a length, a length below -1, a negative capacity, and a
        // null destination with room claimed. A null destination with capacity 0 is missing on
        // purpose: that is a valid length query.
        struct {
            const UChar *src;
            int32_t srcLength;
            UChar *dest;
            int32_t capacity;
        } const bad[] = {{nullptr, 1, dest, 32},
                         {u"a", -2, dest, 32},
                         {u"a", 1, dest, -1},
                         {u"a", 1, nullptr, 32}};
        for (const auto &b : bad) {
            status = U_ZERO_ERROR;
            fn(b.src, b.srcLength, b.dest, b.capacity, 0, nullptr, &status);
            EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
        }
    }
    status = U_ZERO_ERROR;
    // The comparison has two sources and no destination, so only a null source is tried.
    uidna_compare(nullptr, 1, u"a", 1, 0, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

struct ComparePair {
    const char16_t *a;
    const char16_t *b;
    // Only the sign is part of the contract tested here, not the size of the result.
    int sign;  // -1, 0, 1
    const char *why;
};

// The names are ordered by their ASCII forms, not by their code points. U+00E4 becomes "xn--4ca",
// so it comes after "a" because of the x. Equal rows may differ in case, in separators or in being
// encoded already.
const ComparePair kPairs[] = {
    {u"Example.COM", u"example.com", 0, "ASCII case"},
    {u"b\u00FCcher.de", u"xn--bcher-kva.de", 0, "Unicode and ACE forms"},
    {u"B\u00DCCHER.DE", u"XN--BCHER-KVA.de", 0, "both in upper case"},
    {u"\u65E5\u672C\u8A9E\u3002jp", u"xn--wgv71a119e.jp", 0, "separators"},
    {u"Stra\u00DFe.de", u"strasse.de", 0, "sharp s folds to ss"},
    {u"a.com", u"b.com", -1, "a < b"},
    {u"abc", u"ab", 1, "longer after a common prefix"},
    {u"ab", u"abc", -1, "shorter"},
    {u"\u00E4.com", u"a.com", 1, "a-umlaut is not a: x > a"},
    {u"example.com.", u"example.com", 1, "the trailing dot counts"},
};

TEST(IDNCompare, Pairs) {
    for (const ComparePair &p : kPairs) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t result = uidna_compare(p.a, -1, p.b, -1, 0, &status);
        ASSERT_EQ(U_ZERO_ERROR, status) << p.why;
        // Reduces the result to -1, 0 or 1: for 5 it gives 1 - 0, for -3 it gives 0 - 1.
        EXPECT_EQ(p.sign, (result > 0) - (result < 0)) << p.why << ": " << result;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The returned value is not looked at, since a failed comparison has no order to report.
    uidna_compare(u"a..b", -1, u"a.b", -1, 0, &status);
    EXPECT_EQ(U_IDNA_ZERO_LENGTH_LABEL_ERROR, status) << "a name that does not convert";
}

// ---- the zyl commands ----

struct CommandCase {
    // Text for a shell, not a list of arguments: rows use its quotes, a redirection and a command
    // substitution.
    const char *arguments;
    // In these rows 0 is success, 1 is input or a profile that could not be processed, and 2 is
    // wrong usage. Names that differ still exit with 0.
    int exitCode;
    const char *expectedText;  // must occur in the output
};

// A hexadecimal escape in C++ takes as many hex digits as follow, so "\xBC" before "cher" must end
// its literal or the c would join the escape. In the messages labels count from 1 and offsets from
// 0. One row for "ok.com a_b.com" checks the message and another checks that the name before the
// failing one was still printed.
const CommandCase kCommands[] = {
    {"idna to-ascii b\xC3\xBC"
     "cher.de Example.COM",
     0, "xn--bcher-kva.de\nExample.COM\n"},
    {"idna to-ascii '\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x80\x82jp'", 0,
     "xn--wgv71a119e.jp\n"},
    {"idna to-unicode xn--bcher-kva.de", 0,
     "b\xC3\xBC"
     "cher.de\n"},
    {"idna compare B\xC3\x9C"
     "CHER.de xn--bcher-kva.DE",
     0, "equal\n"},
    {"idna compare a.com b.com", 0, "different\n"},
    {"idna to-ascii --std3 ok.com a_b.com", 1,
     "zyl idna: 'a_b.com': U_IDNA_STD3_ASCII_RULES_ERROR in label 1 at U+005F (offset 1)"},
    {"idna to-ascii --std3 ok.com a_b.com", 1, "ok.com\n"},
    {"idna to-ascii a..b", 1, "'a..b': U_IDNA_ZERO_LENGTH_LABEL_ERROR in label 2"},
    {"idna to-ascii x.\xC8\xA1", 1, "U_STRINGPREP_UNASSIGNED_ERROR in label 2 at U+0221"},
    {"idna to-ascii --allow-unassigned x.\xC8\xA1", 0, "x.xn--6la\n"},
    {"idna to-ascii \"$(printf 'a\\377')\"", 1, "invalid UTF-8 at byte offset 1"},
    {"idna", 2, "usage: zyl idna"},
    {"idna to-ascii", 2, "usage: zyl idna"},
    {"idna compare a.com", 2, "usage: zyl idna"},
    {"idna to-roman x", 2, "usage: zyl idna"},
    {"idna to-ascii --strict x", 2, "usage: zyl idna"},
    {"stringprep uidna 'Stra\xC3\x9F"
     "e'",
     0, "strasse\n"},
    {"stringprep saslprep 'I\xC2\xAD"
     "X\xC2\xA0Y'",
     0, "IX Y\n"},
    {"stringprep uidna 'a\xC8\xA1'", 1,
     "zyl stringprep: line 1: U_STRINGPREP_UNASSIGNED_ERROR at U+0221 (offset 1)"},
    {"stringprep uidna --allow-unassigned 'a\xC8\xA1'", 0, "a\xC8\xA1\n"},
    {"stringprep nodeprep 'user@host'", 1, "U_STRINGPREP_PROHIBITED_ERROR at U+0040 (offset 4)"},
    {"stringprep uidna - < /dev/null", 0, ""},
    {"stringprep no-such-profile x", 1, "cannot open the profile 'no-such-profile'"},
    {"stringprep", 2, "usage: zyl stringprep"},
    {"stringprep --allow-unassigned", 2, "usage: zyl stringprep"},
};

TEST(IdnaCommands, OutputMessagesAndExitCodes) {
    for (const CommandCase &c : kCommands) {
        zyltest::ToolRun run = zyltest::runZyl(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.arguments << "\n" << run.out;
        // A substring is enough, so a row may give just the telling part of a message. The row
        // with empty text matches whatever is printed and tests only the exit code.
        EXPECT_NE(std::string::npos, run.out.find(c.expectedText)) << c.arguments << "\n"
                                                                   << run.out;
    }
}

// Runs zyl ARGUMENTS with stdin from a file holding input.
zyltest::ToolRun runWithInput(const std::string &arguments, const std::string &input) {
    std::string path = std::string(ZYL_TEST_BINARY_DIR) + "/tests/idna/stringprep-input.txt";
    // Mode "wb" drops the input of an earlier call and writes the bytes as they are, including a
    // last line without a line end.
    FILE *f = fopen(path.c_str(), "wb");
    // No test expects exit code -1, so a file that cannot be written fails the caller's check
    // instead of running the command on old input.
    if (f == nullptr) return {-1, ""};
    fwrite(input.data(), 1, input.size(), f);
    fclose(f);
    return zyltest::runZyl(arguments + " < '" + path + "'");
}

TEST(IdnaCommands, StringprepKeepsLinesAndStopsAtTheFirstFailure) {
    zyltest::ToolRun run =
        runWithInput("stringprep uidna -", "ABC\nd\xC3\x9F\nx\xEE\x80\x80y\nnot reached\n");
    EXPECT_EQ(1, run.exitCode);
    // One search over both lines also proves their order and the line end between them. U+00DF
    // comes out as "ss".
    EXPECT_NE(std::string::npos, run.out.find("abc\ndss\n")) << run.out;
    EXPECT_NE(std::string::npos,
              run.out.find("zyl stringprep: line 3: U_STRINGPREP_PROHIBITED_ERROR at U+E000 "
                           "(offset 1)\n"))
        << run.out;
    // The fourth line is valid by itself, so its absence shows that the command stopped at the
    // third.
    EXPECT_EQ(std::string::npos, run.out.find("not reached")) << run.out;
    // A last line without a line end stays without one.
    run = runWithInput("stringprep uidna", "A\nB");
    EXPECT_EQ(0, run.exitCode);
    // Compares the whole output, because a search for "a\nb" would not notice a line end added
    // after it. This call also leaves out the "-" and still reads standard input.
    EXPECT_EQ("a\nb", run.out);
}

}  // namespace
