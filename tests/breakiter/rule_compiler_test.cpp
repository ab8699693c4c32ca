// The break-rule compiler: what rule texts mean (small rule sets run over
// small texts), the errors of malformed sources with their positions, and
// the compiled data's structure.
#include <gtest/gtest.h>

#include <string.h>

#include "tests/breakiter/break_test_support.h"

namespace {

using namespace zyltest;

// Rule sources are taken as they are (the scanner reads their escapes); texts unescaped.
UnicodeString raw(const char *s) {
    return UnicodeString(s, -1, UnicodeString::kInvariant);
}
UnicodeString u(const char *s) {
    return raw(s).unescape();
}

std::vector<int32_t> boundariesOf(const char *rules, const char *text,
                                  std::vector<int32_t> *statuses = nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    RuleBasedBreakIterator bi(raw(rules), pe, status);
    EXPECT_TRUE(U_SUCCESS(status)) << rules << ": " << u_errorName(status);
    UnicodeString t = u(text);
    bi.setText(t);
    std::vector<int32_t> result;
    for (int32_t p = bi.first(); p != UBRK_DONE; p = bi.next()) {
        result.push_back(p);
        if (statuses != nullptr) {
            statuses->push_back(bi.getRuleStatus());
        }
    }
    EXPECT_EQ(backwardBoundaries(bi), result) << rules << " over " << text;
    return result;
}

struct Meaning {
    const char *rules;
    const char *text;
    std::vector<int32_t> boundaries;
    const char *why;
};

TEST(RuleCompiler, RulesMeanWhatTheySay) {
    const Meaning kCases[] = {
        {"", "abc", {0, 1, 2, 3}, "no rules: every code point a piece"},
        {";;", "ab", {0, 1, 2}, "empty statements number nothing"},
        {"[a-z]+;", "ab cd", {0, 2, 3, 5}, "a set with +"},
        {"a b | c;", "abcab", {0, 2, 3, 5}, "concatenation binds tighter than |"},
        {"$x = [abc]; $x $x;", "abca", {0, 2, 4}, "a variable used twice"},
        {"$x = [abc]; [$x d]+;", "adcx", {0, 3, 4}, "a variable inside a set"},
        {"$x = a b; $x+;", "ababa", {0, 4, 5}, "a variable that is an expression"},
        {"'ab'+;", "ababx", {0, 4, 5}, "quoted text is a group"},
        {"'''';", "''x", {0, 2, 3}, "a doubled quote is one escaped quote"},
        {"a (b | c)* d;", "abcbdx", {0, 5, 6}, "groups and *"},
        {"a b? c;", "acabc", {0, 2, 5}, "?"},
        {". .;", "\\U0001F600x", {0, 3}, "'.' is any code point, supplementary ones whole"},
        {"\\u0041 \\x42;", "AB", {0, 2}, "escapes"},
        {"a # comment\n b;", "ab", {0, 2}, "a comment ends at the line end"},
        {"a / b;", "abx", {0, 1, 2, 3}, "lookahead: the boundary at '/' when b follows"},
        {"a / b; a b c;", "abc", {0, 3}, "a longer plain rule wins over a lookahead rule"},
        {"!!chain; a b; b c;", "abcd", {0, 3, 4}, "chained pairs make a run"},
        {"a b; b c;", "abcd", {0, 2, 3, 4}, "without !!chain they do not"},
        {"!!forward; a b; !!reverse; .*;", "ab", {0, 2}, "options choose the tree"},
        {"[[:L:]&[:Greek:]]+;", "\\u03B1\\u03B2a", {0, 2, 3}, "property sets"},
    };
    for (const Meaning &c : kCases) {
        EXPECT_EQ(boundariesOf(c.rules, c.text), c.boundaries) << c.why << ": " << c.rules;
    }
}

TEST(RuleCompiler, TagsGiveRuleStatusValues) {
    std::vector<int32_t> statuses;
    boundariesOf("[a-z]+ {200}; [0-9]+ {12}; [a-z]+ [0-9]+ {5}; [a-z] [0-9] {300};", "ab 12 a1",
                 &statuses);
    // first(), then "ab" 200, " " untagged 0, "12" 12, " " 0, "a1" both tags, largest 300.
    EXPECT_EQ(statuses, (std::vector<int32_t>{0, 200, 0, 12, 0, 300}));

    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    RuleBasedBreakIterator bi(raw("[a-z]+ [0-9]+ {5}; [a-z] [0-9] {300};"), pe, status);
    ASSERT_TRUE(U_SUCCESS(status));
    UnicodeString text = u("a1");
    bi.setText(text);
    EXPECT_EQ(bi.next(), 2);
    int32_t values[4] = {-1, -1, -1, -1};
    EXPECT_EQ(bi.getRuleStatusVec(values, 4, status), 2);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], 300);
    // A small array: the full count and U_BUFFER_OVERFLOW_ERROR.
    EXPECT_EQ(bi.getRuleStatusVec(values, 0, status), 2);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
    // After last() the status is computed on demand.
    EXPECT_EQ(bi.last(), 2);
    EXPECT_EQ(bi.getRuleStatus(), 300);
}

// Rules that leave a direction to the library: the forward rules (every code
// point a piece) or the reverse rules ('.*', back to the start of the text).
// Backward and from every offset they find the forward walk's boundaries,
// whatever safe rules they have; a block keeps safe tables only with reverse
// rules of its own, as safe tables say the reverse rules are exact.
// An iterator over rules that must compile (null, and a failure, if not).
std::unique_ptr<RuleBasedBreakIterator> mustCompile(const char *rules, const char *why) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    auto bi = std::make_unique<RuleBasedBreakIterator>(raw(rules), pe, status);
    EXPECT_TRUE(U_SUCCESS(status)) << why << ": " << u_errorName(status);
    return U_SUCCESS(status) ? std::move(bi) : nullptr;
}

struct Backward {
    const char *rules;
    const char *text;
    std::vector<int32_t> boundaries;
    bool safeTables;
    const char *why;
};

TEST(RuleCompiler, DirectionsLeftToTheLibraryAgreeWithTheForwardWalk) {
    const Backward kCases[] = {
        {"!!safe_forward; reverse;",
         "ab c\\U0001F600x",
         {0, 1, 2, 3, 4, 6, 7},
         false,
         "neither forward nor reverse rules (previous() from the end gave 0)"},
        {"[a-z]+; !!safe_reverse; [a-z];",
         "ab cd ef",
         {0, 2, 3, 5, 6, 8},
         false,
         "no reverse rules: '.*' runs back to the start"},
        {"a? / b c; b c d; !!safe_forward; x;",
         "abcbcd",
         {0, 1, 2, 3, 6},
         false,
         "lookahead rules, no reverse rules"},
        {"!!reverse; [a-z]+; !!safe_forward; [a-z];",
         "ab cd",
         {0, 1, 2, 3, 4, 5},
         true,
         "no forward rules: every code point, whatever the reverse rules join"},
    };
    for (const Backward &c : kCases) {
        std::unique_ptr<RuleBasedBreakIterator> compiled = mustCompile(c.rules, c.why);
        ASSERT_NE(compiled, nullptr);
        RuleBasedBreakIterator &bi = *compiled;
        uint32_t length = 0;
        const uint8_t *data = bi.getBinaryRules(length);
        uint32_t header[24];
        memcpy(header, data, sizeof(header));
        EXPECT_EQ(header[9] != 0 || header[11] != 0, c.safeTables) << c.why;
        UnicodeString text = u(c.text);
        bi.setText(text);
        EXPECT_EQ(forwardBoundaries(bi), c.boundaries) << c.why;
        checkRandomAccess(bi, text.length(), c.why);
    }
}

// Reverse rules that rules write are their promise to match their forward
// rules, and the iterator follows them as written; these two do not match
// ('.*' runs back to the start, '.' one code point back). following() and
// preceding() still land after and before their offset.
TEST(RuleCompiler, OwnReverseRulesAreFollowedAsWritten) {
    struct Case {
        const char *rules;
        const char *text;
        std::vector<int32_t> backward;
        const char *why;
    };
    const Case kCases[] = {
        {"[a-z]+; !.*; !!safe_forward; [a-z];",
         "ab c d e f",
         {0, 10},
         "back to the start; following() resynchronises with the safe forward rules"},
        {"[a-z]+; !.; !!safe_reverse; [a-z];",
         "abcdefgh ij",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "one code point back; preceding() resynchronises with the safe reverse rules"},
    };
    for (const Case &c : kCases) {
        std::unique_ptr<RuleBasedBreakIterator> compiled = mustCompile(c.rules, c.why);
        ASSERT_NE(compiled, nullptr);
        RuleBasedBreakIterator &bi = *compiled;
        UnicodeString text = u(c.text);
        const int32_t length = text.length();
        bi.setText(text);
        EXPECT_EQ(backwardBoundaries(bi), c.backward) << c.why;
        for (int32_t offset = 0; offset <= length; ++offset) {
            int32_t following = bi.following(offset);
            if (offset < length) {
                EXPECT_TRUE(following > offset && following <= length)
                    << c.why << ": following " << offset << " is " << following;
            } else {
                EXPECT_EQ(following, UBRK_DONE) << c.why;
            }
            int32_t preceding = bi.preceding(offset);
            if (offset > 0) {
                EXPECT_TRUE(preceding >= 0 && preceding < offset)
                    << c.why << ": preceding " << offset << " is " << preceding;
            } else {
                EXPECT_EQ(preceding, UBRK_DONE) << c.why;
            }
        }
    }
}

struct Malformed {
    const char *rules;
    UErrorCode error;
    int32_t line, column;
    const char *why;
};

TEST(RuleCompiler, MalformedSourcesGiveTheirErrorAndPosition) {
    const Malformed kCases[] = {
        {"$y;", U_BRK_UNDEFINED_VARIABLE, 1, 3, "a variable used before it is defined"},
        {"$x = a;\n$x = b;", U_BRK_VARIABLE_REDFINITION, 2, 7, "a variable defined twice"},
        {"(a b ;", U_BRK_MISMATCHED_PAREN, 1, 6, "an unclosed parenthesis"},
        {"a b) ;", U_BRK_MISMATCHED_PAREN, 1, 4, "a closing parenthesis too many"},
        {"[[a]-[a]];", U_BRK_RULE_EMPTY_SET, 1, 1, "a set that comes out empty"},
        {"[{xy}];", U_BRK_RULE_EMPTY_SET, 1, 1, "a set of strings only matches nothing"},
        {"a {5x};", U_BRK_MALFORMED_RULE_TAG, 1, 5, "a tag with a letter"},
        {"a {99999999999};", U_BRK_MALFORMED_RULE_TAG, 1, 13, "a tag too large for 32 bits"},
        {"!!foo;", U_BRK_UNRECOGNIZED_OPTION, 1, 6, "an unknown option"},
        {"- ;", U_BRK_RULE_SYNTAX, 1, 1, "ASCII punctuation is not a rule character"},
        {"a b", U_BRK_RULE_SYNTAX, 1, 3, "no ';' at the end"},
        {"$x = a", U_BRK_ASSIGN_ERROR, 1, 6, "an assignment without ';'"},
        {"'a\nb';", U_BRK_NEW_LINE_IN_QUOTED_STRING, 2, 0, "a line end inside quotes"},
        {"''' a;", U_BRK_RULE_SYNTAX, 1, 6, "a quote still open at the end"},
        {"\\u12;", U_BRK_HEX_DIGITS_EXPECTED, 1, 1, "a malformed escape"},
        {"[abc;", U_MALFORMED_SET, 1, 1, "an unclosed set: the set parser's error"},
        {"\n\n  x\n  [:NoSuchProperty:];", U_ILLEGAL_ARGUMENT_ERROR, 4, 3,
         "an unknown property: line and column of the set"},
    };
    for (const Malformed &c : kCases) {
        UErrorCode status = U_ZERO_ERROR;
        UParseError pe;
        RuleBasedBreakIterator bi(raw(c.rules), pe, status);
        EXPECT_EQ(status, c.error) << c.why << ": " << u_errorName(status);
        EXPECT_EQ(pe.line, c.line) << c.why;
        EXPECT_EQ(pe.offset, c.column) << c.why;
        // The iterator stays without data: every movement is DONE.
        UnicodeString text = u("ab");
        bi.setText(text);
        EXPECT_EQ(bi.next(), UBRK_DONE) << c.why;
    }
    // More than 99 nodes pending at once.
    std::string deep(120, '(');
    deep += "a" + std::string(120, ')') + ";";
    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    RuleBasedBreakIterator bi(UnicodeString(deep.c_str(), -1, UnicodeString::kInvariant), pe,
                              status);
    EXPECT_EQ(status, U_BRK_INTERNAL_ERROR);
}

TEST(RuleCompiler, CompiledDataHasTheDocumentedShape) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    // $dictionary marks its characters in the trie; bof gives flag 2.
    RuleBasedBreakIterator bi(raw("$dictionary = [\\u0E01-\\u0E2E]; $dictionary+; [{bof}] a;"), pe,
                              status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    uint32_t length = 0;
    const uint8_t *data = bi.getBinaryRules(length);
    ASSERT_NE(data, nullptr);
    uint32_t header[24];
    memcpy(header, data, sizeof(header));
    EXPECT_EQ(header[0], 0xB1A0u);
    EXPECT_EQ(data[4], 3);
    EXPECT_EQ(header[2], length);
    // Sections in order, each inside the block; the status table holds {1, 0}.
    uint32_t fTable = header[4], rTable = header[6], trie = header[12], source = header[14];
    uint32_t statusTable = header[16];
    EXPECT_EQ(fTable, 96u);
    EXPECT_LT(fTable, rTable);
    EXPECT_LT(rTable, trie);
    EXPECT_LT(trie, statusTable);
    EXPECT_LT(statusTable, source);
    EXPECT_EQ(header[17], 8u);
    EXPECT_LE(source + header[15] + 2, length);
    uint32_t flags;
    memcpy(&flags, data + fTable + 8, 4);
    EXPECT_EQ(flags & 2, 2u) << "beginning of input required";
    // The stored source has no comments and no line ends.
    RuleBasedBreakIterator commented(raw("a; # one\nb;\n"), pe, status);
    EXPECT_EQ(commented.getRules(), u("a; b;"));
}

}  // namespace
