// UnicodeSet patterns: the grammar, the kept and generated patterns, errors and
// where they are reported, variables and placeholders, case closure, the rule
// utilities and the flat pattern functions.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "sets/rule_utility.h"
#include "zyl/char_properties.h"
#include "zyl/set.h"
#include "zyl/symbol_table.h"
#include "zyl/unicode_set.h"

using zyl_4_1::ParsePosition;
using zyl_4_1::SymbolTable;
using zyl_4_1::UnicodeFunctor;
using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;
using zyl_4_1::ZYL_Utility;

using namespace std::string_view_literals;

namespace {

// Reads up to the terminating zero, so a pattern that holds U+0000 has to go through the
// string_view overload below.
UnicodeString U(const char16_t *s) {
    return UnicodeString(s);
}

// Takes the length from the view, so an embedded U+0000 survives into the pattern.
UnicodeString U(std::u16string_view s) {
    return UnicodeString(s.data(), (int32_t)s.size());
}

// Turns a string into plain ASCII for comparing and for messages, one code unit at a time. U+0020
// to U+007E stay as they are and the rest become hex in angle brackets, so a tab gives <0009> and
// U+10000 gives its two surrogates, <D800><DC00>.
std::string narrow(const UnicodeString &s) {
    std::string out;
    for (int32_t i = 0; i < s.length(); ++i) {
        UChar c = s.charAt(i);
        if (c >= 0x20 && c < 0x7f) {
            out += (char)c;
        } else {
            // A 16-bit unit needs four hex digits, two brackets and the terminator, 7 bytes in
            // all.
            char buf[12];
            snprintf(buf, sizeof buf, "<%04X>", (unsigned)c);
            out += buf;
        }
    }
    return out;
}

// The pattern a set generates (a copy has no kept pattern).
std::string generated(const UnicodeSet &set, bool escape = true) {
    // Filled through addAll rather than by copy construction, so toPattern has to build its text
    // from the contents.
    UnicodeSet copy;
    copy.addAll(set);
    UnicodeString pat;
    return narrow(copy.toPattern(pat, escape));
}

TEST(UnicodeSetPattern, ContentsOfEachSyntaxForm) {
    // The expected text is what generated() writes, not the source: code points sorted and merged
    // into ranges, then the strings. That is why [{ch}a] is expected back as [a{ch}] and [a[b]c]
    // as [a-c].
    struct Row {
        const char16_t *pattern;
        const char *contents;  // the generated pattern, escaping unprintables
        const char *why;
    } rows[] = {
        {u"[a-c]", "[a-c]", "a range"},
        {u"[ab]", "[ab]", "two code points are written without a hyphen"},
        {u"[]", "[]", "the empty set"},
        {u"[^\\u0000-\\U0010FFFF]", "[]", "complement of everything"},
        {u"[^a]", "[^a]", "a complement is written in the complement form"},
        {u"[-a]", "[\\-a]", "hyphen first is literal"},
        {u"[a-]", "[\\-a]", "hyphen last is literal"},
        {u"[^-a]", "[^\\-a]", "hyphen first after ^"},
        {u"[a-c-]", "[\\-a-c]", "a hyphen after a range, before ]"},
        {u"[[a-z]&[aeiou]]", "[aeiou]", "intersection"},
        {u"[[a-z]-[aeiou]]", "[b-df-hj-np-tv-z]", "difference"},
        {u"[[a-c][x-z]]", "[a-cx-z]", "nested sets are united"},
        {u"[a[b]c]", "[a-c]", "chars around a nested set"},
        {u"[{ch}a]", "[a{ch}]", "a string member"},
        {u"[{a}]", "[a]", "a one-code-point string is a code point"},
        {u"[{\\u0041\\}}]", "[{A\\}}]", "escapes and an escaped brace in a string"},
        {u"[abc$]", "[a-c\\uFFFF]", "$ before ] is the anchor U+FFFF"},
        {u"[$a]", "[\\$a]", "without a table a $ is literal"},
        {u"[\\x41\\x{1F600}\\U00010000\\t]", "[\\u0009A\\U00010000\\U0001F600]", "escapes"},
        {u"[\\[\\]\\-\\^\\&\\\\\\{\\}]", "[\\&\\-\\[-\\^\\{\\}]", "escaped syntax"},
        {u"[ a - c ]", "[a-c]", "white space is ignored by default"},
        {u"[\\ ]", "[\\ ]", "an escaped space is a member"},
        {u"[\\uD800\\uDC00]", "[\\U00010000]", "escaped surrogates pair up"},
        {u"[\\uD800[]\\uDC00]", "[\\uD800[]\\uDC00]", "lone surrogates kept apart"},
        {u"[\\N{LATIN SMALL LETTER A}b]", "[ab]", "a character name"},
        {u"[:ASCII:]", "[\\u0000-\\u007F]", "a property set alone"},
        {u"[a\\p{ASCII}]", "[\\u0000-\\u007F]", "a property item"},
        {u"[\\P{ASCII}&[\\u0080]]", "[\\u0080]", "negated Perl form"},
        {u"[[:^ASCII:]&[\\u0080]]", "[\\u0080]", "negated POSIX form"},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        UnicodeSet set(U(r.pattern), ec);
        // A row that fails to parse ends the test, since comparing the contents would then say
        // nothing about the syntax form.
        ASSERT_EQ(U_ZERO_ERROR, ec) << r.why << ": " << narrow(U(r.pattern));
        EXPECT_EQ(r.contents, generated(set)) << r.why;
    }
    UErrorCode ec = U_ZERO_ERROR;
    UnicodeSet strings(U(u"[{ch}a]"), ec);
    EXPECT_TRUE(strings.contains(U(u"ch")));
    // The cast selects the overload for code points rather than the one for strings.
    EXPECT_TRUE(strings.contains((UChar32)'a'));
    // size() counts a string as one element: a and ch make 2.
    EXPECT_EQ(2, strings.size());
}

// Parse, write (kept, escaped, generated), parse again: the same set each time.
TEST(UnicodeSetPattern, PatternsRoundTrip) {
    const char16_t *patterns[] = {
        u"[a-z]",
        u"[^a-z]",
        u"[-a{ch}{\\}}]",
        u"[{\\{\\}}]",
        u"[abc$]",
        u"[\\u0000-\\u001F\\u007F-\\u009F]",
        u"[\\U00010000-\\U0010FFFF]",
        u"[\\uD800\\uDBFF[]\\uDC00-\\uDFFF]",
        u"[\\uDBFF[]\\uDC00]",
        u"[\\u0020\\u0009\\u2028]",
        u"[[:Lu:]&[\\u0000-\\u00FF]]",
        u"[\\p{Script=Greek}-[\\u0370-\\u03FF]]",
        u"[[a-z]-[aeiou]{xy}]",
        u"[\\p{Lu}\\p{Nd}]",
        u"[\\[\\]\\-\\^\\&\\\\\\{\\}:$]",
        u"\\p{L}",
        u"[^\\p{Assigned}]",
        u"[:^Lu:]",
        u"[\\P{L}\\N{LATIN SMALL LETTER A}]",
        u"[{a b}{\\u00E9\\u0301}]",
        u"[\\x{1F600}{\\U0001F600x}]",
    };
    for (const char16_t *p : patterns) {
        UErrorCode ec = U_ZERO_ERROR;
        UnicodeSet set(U(p), ec);
        ASSERT_EQ(U_ZERO_ERROR, ec) << narrow(U(p));
        UnicodeSet copy;
        copy.addAll(set);
        // Bit 0 of form is the escape flag, and forms 2 and 3 write from the copy. Form 1, for
        // example, is the kept pattern escaped, and form 2 is the generated pattern unescaped.
        for (int form = 0; form < 4; ++form) {
            UnicodeString out;
            const UnicodeSet &source = form < 2 ? set : copy;
            source.toPattern(out, (UBool)(form & 1));
            // Reading with and without USET_IGNORE_WHITE checks that white space members are
            // written escaped. A bare space would be a member under one option and vanish under
            // the other, and the sets would differ.
            for (uint32_t options : {0u, (uint32_t)USET_IGNORE_WHITE}) {
                UErrorCode ec2 = U_ZERO_ERROR;
                UnicodeSet again(out, options, nullptr, ec2);
                EXPECT_EQ(U_ZERO_ERROR, ec2) << narrow(U(p)) << " wrote " << narrow(out);
                EXPECT_TRUE(again == set) << narrow(U(p)) << " wrote " << narrow(out);
            }
        }
    }
}

TEST(UnicodeSetPattern, KeptPatternIsTheNormalizedSource) {
    struct Row {
        const char16_t *pattern;
        // Expected from toPattern without escaping, after narrow(). In the row with U+00E9 and
        // U+0009 the tab comes out as a backslash and a raw tab: white space gets a backslash even
        // here, so that a parse that skips white space keeps it.
        const char *kept;
        const char *escaped;
    } rows[] = {
        {u"[ a - c ]", "[a-c]", "[a-c]"},
        {u"[:Lu:]", "[:Lu:]", "[:Lu:]"},
        {u"[ x \\p{ Lu } ]", "[x\\p{ Lu }]", "[x\\p{ Lu }]"},
        {u"[[a]-[b]]", "[[a]-[b]]", "[[a]-[b]]"},
        {u"[\\u00E9\\u0009]", "[\\<0009><00E9>]", "[\\u0009\\u00E9]"},
        // White space other than U+0020 inside a property goes: escaped, it
        // would read as part of the name.
        {u"[[:\u200ELu:]\\p{\tNd}]", "[[:Lu:]\\p{Nd}]", "[[:Lu:]\\p{Nd}]"},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        // This constructor takes no options and skips white space, which is why [ a - c ] is kept
        // as [a-c]. Spaces inside \p{ Lu } stay, as part of the property text.
        UnicodeSet set(U(r.pattern), ec);
        ASSERT_EQ(U_ZERO_ERROR, ec) << r.kept;
        UnicodeString out;
        EXPECT_EQ(r.kept, narrow(UnicodeString(set.toPattern(out, false))));
        // Writes into the same string as the line before, so the result is right only if toPattern
        // replaces the old text instead of appending to it.
        EXPECT_EQ(r.escaped, narrow(set.toPattern(out, true)));
        // No row contains z, so this add really alters the set.
        set.add(0x7a);  // any change drops the kept pattern
        EXPECT_EQ(generated(set), narrow(set.toPattern(out, true)));
    }
    UnicodeSet two;
    two.add(0).add(0x10000);
    UnicodeString out;
    EXPECT_EQ("[\\u0000\\U00010000]", narrow(two.toPattern(out, true)));
}

TEST(UnicodeSetPattern, MalformedPatternsFailWhereTheyGoWrong) {
    struct Row {
        std::u16string_view pattern;  // u"..."sv where it holds U+0000
        UErrorCode error;
        // Offset in code units of the place at fault, or -1 on success. In [c-a] it is 3, the a
        // that makes the range run backwards; in [abc it is 4, the end of the text. An unknown
        // property is reported at its start, so [a\p{Foo}] gives 2, but a control character inside
        // a property is reported where it stands.
        int32_t errorIndex;
        const char *why;
    } rows[] = {
        {u"abc", U_MALFORMED_SET, 0, "no opening ["},
        {u"[abc", U_MALFORMED_SET, 4, "no closing ]"},
        {u"[[a]", U_MALFORMED_SET, 4, "nested set not closed"},
        {u"[c-a]", U_MALFORMED_SET, 3, "reversed range"},
        {u"[a-a]", U_MALFORMED_SET, 3, "empty range"},
        {u"[a-&b]", U_MALFORMED_SET, 3, "operator after -"},
        {u"[a&b]", U_MALFORMED_SET, 2, "& after a char"},
        {u"[[a]&]", U_MALFORMED_SET, 5, "& without a right operand"},
        {u"[[a]-b]", U_MALFORMED_SET, 5, "- between a set and a char"},
        {u"[a-[b]]", U_MALFORMED_SET, 3, "a set after a char and -"},
        {u"[a-c-e]", U_MALFORMED_SET, 4, "a hyphen that does not end the set"},
        {u"[a^]", U_MALFORMED_SET, 2, "^ inside the set"},
        {u"[{}]", U_MALFORMED_SET, 1, "empty string"},
        {u"[{ab]", U_MALFORMED_SET, 1, "unterminated string"},
        {u"[a-{bc}]", U_MALFORMED_SET, 3, "string after -"},
        {u"[\\u00zz]", U_MALFORMED_UNICODE_ESCAPE, 1, "bad \\u escape"},
        {u"[\\x{110000}]", U_MALFORMED_UNICODE_ESCAPE, 1, "escape beyond U+10FFFF"},
        {u"[a\\p{Foo}]", U_ILLEGAL_ARGUMENT_ERROR, 2, "unknown property"},
        {u"[:gc=Foo:]", U_ILLEGAL_ARGUMENT_ERROR, 0, "unknown value"},
        {u"[:Lu]", U_ILLEGAL_ARGUMENT_ERROR, 0, "unterminated POSIX property"},
        {u"[a\\p{Lu]", U_ILLEGAL_ARGUMENT_ERROR, 2, "unterminated Perl property"},
        {u"[a\\N{NO SUCH CHARACTER}]", U_ILLEGAL_ARGUMENT_ERROR, 2, "unknown name"},
        {u"[\\p{L\u0000u}]"sv, U_ILLEGAL_ARGUMENT_ERROR, 5, "U+0000 would cut the name short"},
        {u"[a[:L\u0001u:]]", U_ILLEGAL_ARGUMENT_ERROR, 5, "a control inside [: :]"},
        {u"[[:^gc=L\u009fu:]]", U_ILLEGAL_ARGUMENT_ERROR, 8, "a C1 control in a value"},
        {u"[\\P{\u007fL}]", U_ILLEGAL_ARGUMENT_ERROR, 4, "DEL"},
        {u"[\\p{L\tu}]", U_ZERO_ERROR, -1, "valid: white space inside is skipped"},
        {u"[\\p{Lu}-]x", U_ZERO_ERROR, -1, "valid: position form stops after ]"},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        // A new position for each row, because its error index starts at -1 and a value left by an
        // earlier row would hide a success.
        ParsePosition pos(0);
        UnicodeSet set;
        set.applyPattern(U(r.pattern), pos, USET_IGNORE_WHITE, nullptr, ec);
        EXPECT_EQ(r.error, ec) << r.why << ": " << u_errorName(ec);
        EXPECT_EQ(r.errorIndex, pos.getErrorIndex()) << r.why;
        // A failed parse may leave some contents behind, so the check does not expect a fixed
        // text. It asks that toPattern agree with the generated form, which shows that the text of
        // the bad pattern was not kept.
        if (U_FAILURE(ec)) {
            UnicodeString out;
            EXPECT_EQ(generated(set), narrow(set.toPattern(out, true))) << "no kept pattern";
        }
    }
}

TEST(UnicodeSetPattern, WholePatternForms) {
    UErrorCode ec = U_ZERO_ERROR;
    UnicodeSet set;
    // Without a ParsePosition the whole text has to be used up. The set [abc] parses, but the x
    // after it makes the call fail, so callers have to look at the status and not at the contents.
    set.applyPattern(U(u"[abc] x"), USET_IGNORE_WHITE, nullptr, ec);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    EXPECT_EQ("[a-c]", generated(set)) << "the set keeps what was parsed";

    ec = U_ZERO_ERROR;
    set.applyPattern(U(u"[abc]  "), ec);
    EXPECT_EQ(U_ZERO_ERROR, ec) << "trailing white space is skipped";

    ec = U_ZERO_ERROR;
    // Options of 0 replace the default of skipping white space.
    set.applyPattern(U(u"[a b]"), 0, nullptr, ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_TRUE(set.contains((UChar32)' ')) << "without IGNORE_WHITE a space is a member";

    ec = U_ZERO_ERROR;
    // Parsing starts at the [ at index 3 and stops just past the ] at index 7, so the index ends
    // at 8. The text after it is no error in this form.
    ParsePosition pos(3);
    UnicodeSet at(U(u"xy [q-s] z"), pos, 0, nullptr, ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_EQ(8, pos.getIndex());
    EXPECT_EQ("[q-s]", generated(at));

    // resemblesPattern looks at the given index only: x\p{L} passes at 1, and a[ fails at 0
    // although a bracket follows. It does not ask for a valid pattern, only for a plausible start
    // of one.
    EXPECT_TRUE(UnicodeSet::resemblesPattern(U(u"[a]"), 0));
    EXPECT_TRUE(UnicodeSet::resemblesPattern(U(u"x\\p{L}"), 1));
    EXPECT_FALSE(UnicodeSet::resemblesPattern(U(u"\\p{L"), 0)) << "too short for a property";
    EXPECT_FALSE(UnicodeSet::resemblesPattern(U(u"a["), 0));

    // A frozen set is not changed, and an incoming failure does nothing.
    UnicodeSet frozen(U(u"[a]"), ec = U_ZERO_ERROR);
    frozen.freeze();
    frozen.applyPattern(U(u"[b]"), ec);
    EXPECT_TRUE(frozen.contains((UChar32)'a'));
    // set still holds the result of the earlier [a b], which has no z, so finding z would mean
    // that the call ran despite the failure passed in.
    ec = U_ILLEGAL_ARGUMENT_ERROR;
    set.applyPattern(U(u"[z]"), ec);
    EXPECT_FALSE(set.contains((UChar32)'z'));
}

TEST(UnicodeSetPattern, DeepNestingIsRefused) {
    // The two depths bracket the nesting limit without pinning it: 200 levels must be refused and
    // 50 accepted. A change of the limit within that span leaves this test passing.
    std::u16string deep(200, u'[');
    deep += std::u16string(200, u']');
    UErrorCode ec = U_ZERO_ERROR;
    UnicodeSet set(UnicodeString(deep.c_str()), ec);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    std::u16string ok(50, u'[');
    // Each level holds just the next one, so the a has to be carried outwards through 50 unions to
    // reach the result.
    ok += u"a" + std::u16string(50, u']');
    ec = U_ZERO_ERROR;
    UnicodeSet fine(UnicodeString(ok.c_str()), ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_TRUE(fine.contains((UChar32)'a'));
}

// Variables are $ and an ASCII identifier; the placeholder U+E000 stands for [xyz],
// U+E001 for a functor that is not a set.
class TestSymbols : public SymbolTable {
public:
    TestSymbols() : vowels(u"[aeiou]"), range(u"a-c"), empty(), closing(u"]z"), digits() {
        digits.add(0x30, 0x39);
        // The code points x, y and z, which the placeholder U+E000 returns as a set.
        xyz.add(0x78, 0x7a);
    }
    // The name arrives without its $. A null result means undefined and makes the parse fail with
    // U_UNDEFINED_VARIABLE, whereas a pointer to an empty string is a valid variable that adds
    // nothing: [$empty q] gives [q].
    const UnicodeString *lookupText(const UnicodeString &name) const override {
        if (name == U(u"vowels")) return &vowels;
        if (name == U(u"range")) return &range;
        if (name == U(u"empty")) return &empty;
        if (name == U(u"closing")) return &closing;
        return nullptr;
    }
    // Returns the base type, so the parser has to find out for itself whether the functor is a
    // set. Null means that the code point is no placeholder.
    const UnicodeFunctor *lookupPlaceholder(UChar32 c) const override {
        if (c == 0xe000) return &xyz;
        if (c == 0xe001) return &notASet;
        return nullptr;
    }
    // Called with pos just after the $. Takes the letters a to z up to limit, moves pos past them
    // and returns them. In $range q the space ends the name. With no letter there, as in [$1] or
    // [abc$], it returns an empty string and leaves pos where it was, and the parser has to decide
    // between an anchor and an error.
    UnicodeString parseVariableName(const UnicodeString &text, ParsePosition &pos,
                                    int32_t limit) const override {
        int32_t i = pos.getIndex();
        int32_t start = i;
        while (i < limit && ((text.charAt(i) >= u'a' && text.charAt(i) <= u'z'))) {
            ++i;
        }
        pos.setIndex(i);
        return UnicodeString(text, start, i - start);
    }

private:
    // A functor that is no set.
    struct NotASet : public UnicodeFunctor {
        zyl_4_1::UClassID getDynamicClassID() const override { return getStaticClassID(); }
        static zyl_4_1::UClassID getStaticClassID() {
            // The address of this variable is the class ID. No other object shares it, so it tells
            // this functor apart from a UnicodeSet; the value stored in it does not matter.
            static char id;
            return &id;
        }
        // The caller owns the new object.
        UnicodeFunctor *clone() const override { return new NotASet(); }
        void setData(const zyl_4_1::TransliterationRuleData *) override {}
    };
    // lookupText and lookupPlaceholder hand out pointers to members of this object, so a
    // TestSymbols has to outlive each parse that uses it.
    UnicodeString vowels, range, empty, closing;
    UnicodeSet digits, xyz;
    NotASet notASet;
};

TEST(UnicodeSetPattern, VariablesAndPlaceholdersThroughASymbolTable) {
    TestSymbols symbols;
    struct Row {
        const char16_t *pattern;
        UErrorCode error;
        // Compared only when the parse succeeds; rows that expect an error leave it empty.
        const char *contents;
        const char *why;
    } rows[] = {
        {u"[$vowels&[a-f]]", U_ZERO_ERROR, "[ae]", "a variable holding a set"},
        {u"[$range q]", U_ZERO_ERROR, "[a-cq]", "a variable holding a range"},
        {u"[$empty q]", U_ZERO_ERROR, "[q]", "an empty variable"},
        {u"[q\uE000]", U_ZERO_ERROR, "[qx-z]", "a placeholder"},
        {u"\uE000", U_ZERO_ERROR, "[x-z]", "a placeholder alone"},
        {u"[abc$]", U_ZERO_ERROR, "[a-c\\uFFFF]", "the anchor with a table"},
        {u"[$nothing]", U_UNDEFINED_VARIABLE, "", "undefined variable"},
        {u"[a$]x", U_ILLEGAL_ARGUMENT_ERROR, "", "text after the set"},
        {u"[$1]", U_MALFORMED_SET, "", "a $ that is neither variable nor anchor"},
        {u"[\uE001]", U_MALFORMED_SET, "", "a placeholder that is not a set"},
        {u"[a $closing", U_MALFORMED_SET, "", "the set ends inside a variable"},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        // Skipping white space matters to [$range q]: the space ends the variable name and is then
        // dropped, so the result is [a-cq] without a space member.
        UnicodeSet set(U(r.pattern), USET_IGNORE_WHITE, &symbols, ec);
        EXPECT_EQ(r.error, ec) << r.why << ": " << u_errorName(ec);
        if (U_SUCCESS(ec)) {
            EXPECT_EQ(r.contents, generated(set)) << r.why;
            // The kept pattern holds the expanded text: it parses without the table.
            UnicodeString out;
            UErrorCode ec2 = U_ZERO_ERROR;
            // Had the kept pattern still said $vowels, this parse would fail or give other
            // contents, as it has no table to look the name up in.
            UnicodeSet again(set.toPattern(out, true), ec2);
            EXPECT_EQ(U_ZERO_ERROR, ec2) << r.why;
            EXPECT_TRUE(again == set) << r.why << ": " << narrow(out);
        }
    }
}

// The [^k] row fixes the order of work: the closure is taken before the complement. The other way
// round, K would still be a member when the closure ran and would bring k back, yet the row
// expects k, K and U+212A all to be absent.
TEST(UnicodeSetPattern, CaseClosure) {
    struct Row {
        const char16_t *pattern;
        uint32_t options;
        // Read one code unit at a time up to the terminating zero, so in and out can list only
        // code points up to U+FFFF. An empty string checks nothing.
        const char16_t *in;   // members expected
        const char16_t *out;  // code points expected absent
    } rows[] = {
        {u"[k]", USET_CASE_FOLD_CLOSURE, u"kK\u212A", u"l"},
        {u"[^k]", USET_CASE_FOLD_CLOSURE, u"lL", u"kK\u212A"},
        {u"[\u00DF]", USET_CASE_FOLD_CLOSURE, u"\u00DF", u"s"},
        {u"[{SS}]", USET_CASE_FOLD_CLOSURE, u"\u00DF", u"s"},
        {u"[a]", USET_CASE_MAPPING_CLOSURE, u"aA", u"b"},
        {u"[k]", USET_CASE_MAPPING_CLOSURE, u"kK", u"\u212A"},
        {u"[k]", USET_CASE_FOLD_CLOSURE | USET_CASE_MAPPING_CLOSURE, u"kK\u212A", u""},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        UnicodeSet set(U(r.pattern), r.options | USET_IGNORE_WHITE, nullptr, ec);
        ASSERT_EQ(U_ZERO_ERROR, ec);
        for (const char16_t *p = r.in; *p; ++p) {
            EXPECT_TRUE(set.contains((UChar32)*p))
                << narrow(U(r.pattern)) << " U+" << std::hex << (int)*p;
        }
        for (const char16_t *p = r.out; *p; ++p) {
            EXPECT_FALSE(set.contains((UChar32)*p))
                << narrow(U(r.pattern)) << " U+" << std::hex << (int)*p;
        }
    }
    // The mapping closure adds the full mappings as strings.
    UErrorCode ec = U_ZERO_ERROR;
    UnicodeSet sharp(U(u"[\u00DF]"), USET_CASE_MAPPING_CLOSURE, nullptr, ec);
    EXPECT_TRUE(sharp.contains(U(u"SS")));
    EXPECT_TRUE(sharp.contains(U(u"ss")));
    // The mapping closure of a string adds its lower, title (by words, with
    // the root word iterator), upper and folded forms.
    UnicodeSet words(U(u"[{hello wORLD}{ijssel}]"), USET_CASE_MAPPING_CLOSURE, nullptr, ec);
    ASSERT_EQ(U_ZERO_ERROR, ec);
    // The source hello wORLD gives four strings: itself, lower, title and upper, with the folded
    // form equal to the lower one. For ijssel the source is already the lower and folded form, so
    // it gives three. Together these are the 7 strings counted below.
    for (const char16_t *form : {u"hello world", u"Hello World", u"HELLO WORLD", u"hello wORLD",
                                 u"Ijssel", u"IJSSEL", u"ijssel"}) {
        EXPECT_TRUE(words.contains(U(form))) << narrow(U(form));
    }
    EXPECT_FALSE(words.contains(U(u"IJssel"))) << "the closure titlecases for root, not Dutch";
    EXPECT_EQ(7, words.getStringCount());
    // The fold closure of a string adds its folded form when no code point folds to it.
    UnicodeSet ab(U(u"[{AB}]"), USET_CASE_FOLD_CLOSURE, nullptr, ec);
    EXPECT_TRUE(ab.contains(U(u"ab")));
    // Under the fold closure the folded string takes the place of the original, so AB is gone. The
    // mapping closure above differs here: it keeps hello wORLD beside its mapped forms.
    EXPECT_FALSE(ab.contains(U(u"AB")));
    // closeOver ignores other attributes and frozen sets.
    UnicodeSet k(U(u"[k]"), ec);
    k.closeOver(USET_IGNORE_WHITE);
    EXPECT_EQ(1, k.size());
    k.freeze();
    k.closeOver(USET_CASE_FOLD_CLOSURE);
    // Closing k over case folding would give k, K and U+212A, so a size of 1 shows that the frozen
    // set was left alone.
    EXPECT_EQ(1, k.size());
}

TEST(RuleUtility, NumbersEscapesAndWhiteSpace) {
    UnicodeString s;
    // The minimum of 4 digits does not count the sign: 255 is FF in radix 16, padded to 00FF, and
    // the minus goes in front.
    EXPECT_EQ("-00FF", narrow(ZYL_Utility::appendNumber(s, -255, 16, 4)));
    s.truncate(0);
    // Radix 1 cannot express a number, so a question mark is appended instead of digits.
    EXPECT_EQ("?", narrow(ZYL_Utility::appendNumber(s, 5, 1)));
    s.truncate(0);
    // The magnitude 2147483648 does not fit in an int32_t, so simply negating the value would
    // overflow.
    EXPECT_EQ("-2147483648", narrow(ZYL_Utility::appendNumber(s, INT32_MIN)));
    s.truncate(0);
    // The result tells whether an escape was appended. For a printable character it is false and
    // the string stays untouched, so s ends up holding the first escape alone.
    EXPECT_TRUE(ZYL_Utility::escapeUnprintable(s, 0x1f600));
    EXPECT_FALSE(ZYL_Utility::escapeUnprintable(s, 'a'));
    EXPECT_EQ("\\U0001F600", narrow(s));

    // A failed parse gives 0 and leaves the position unmoved, so only end tells it from a real
    // zero: 0 ends at 1 and x at 0. The prefix picks the radix, with 0x1F giving 31 and 017 giving
    // 15. A bare 0x fails as a whole instead of reading its 0.
    struct IntRow {
        const char16_t *text;
        int32_t value;
        int32_t end;
    } ints[] = {
        {u"123x", 123, 3}, {u"0x1F", 31, 4},       {u"017", 15, 3}, {u"0", 0, 1},
        {u"x", 0, 0},      {u"99999999999", 0, 0}, {u"0x", 0, 0},
    };
    for (const IntRow &r : ints) {
        int32_t pos = 0;
        UnicodeString t(r.text);
        EXPECT_EQ(r.value, ZYL_Utility::parseInteger(t, pos, t.length())) << narrow(t);
        EXPECT_EQ(r.end, pos) << narrow(t);
    }
    int32_t pos = 0;
    EXPECT_EQ(0xff, ZYL_Utility::parseNumber(U(u"ffz"), pos, 16));
    EXPECT_EQ(2, pos);
    pos = 0;
    // parseNumber reports failure as -1, unlike parseInteger, whose failure value is 0. Here the
    // number is too large for int32_t, and the position stays put.
    EXPECT_EQ(-1, ZYL_Utility::parseNumber(U(u"99999999999"), pos, 10));
    EXPECT_EQ(0, pos);

    pos = 0;
    EXPECT_EQ(3, ZYL_Utility::skipWhitespace(U(u" \t\u2028x"), pos));
    EXPECT_EQ(0, pos) << "advance is off";
    pos = 0;
    // Skips white space before the character: two spaces and the semicolon move pos to 3. When the
    // character does not match, pos goes back to where it was, spaces included.
    EXPECT_TRUE(ZYL_Utility::parseChar(U(u"  ;"), pos, u';'));
    EXPECT_EQ(3, pos);
    pos = 0;
    EXPECT_FALSE(ZYL_Utility::parseChar(U(u"  :"), pos, u';'));
    EXPECT_EQ(0, pos);
    pos = 0;
    EXPECT_EQ("ab1", narrow(ZYL_Utility::parseUnicodeIdentifier(U(u"ab1-c"), pos)));
    EXPECT_EQ(3, pos);
    pos = 0;
    // A digit may continue an identifier, as in ab1, but may not start one.
    EXPECT_TRUE(ZYL_Utility::parseUnicodeIdentifier(U(u"1a"), pos).isEmpty());

    UnicodeString text(u"a  =b");
    // ~ matches optional white space. In the text a is at 0, the spaces at 1 and 2 and = at 3, so
    // the match ends at 4. A mismatch returns -1, and an empty pattern matches at once and returns
    // its start.
    EXPECT_EQ(4, ZYL_Utility::parsePattern(U(u"a~="), text, 0, text.length()));
    EXPECT_EQ(-1, ZYL_Utility::parsePattern(U(u"a~-"), text, 0, text.length()));
    EXPECT_EQ(2, ZYL_Utility::parsePattern(U(u""), text, 2, text.length()));
    // Needs one slot for each # in the pattern, as parsePattern stores the integers here in order.
    int32_t ints2[2] = {0, 0};
    UnicodeString rule(u"Pos 0x10   7");
    // Lowercase letters in the pattern match either case, so pos matches Pos. The first # reads
    // 0x10 as 16, ~ passes the three spaces and the second # reads 7, which uses up the whole
    // rule.
    EXPECT_EQ(rule.length(),
              ZYL_Utility::parsePattern(rule, 0, rule.length(), U(u"pos #~#"), ints2));
    EXPECT_EQ(16, ints2[0]);
    EXPECT_EQ(7, ints2[1]);
    EXPECT_EQ(-1, ZYL_Utility::parsePattern(rule, 0, rule.length(), U(u"posx"), ints2));

    UChar buf[8];
    EXPECT_EQ(4, uprv_itou(buf, 8, 0xab, 16, 4));
    // Building the string from buf alone relies on uprv_itou having written a terminator after the
    // four digits.
    EXPECT_EQ("00AB", narrow(UnicodeString(buf)));
    EXPECT_EQ(0, uprv_itou(buf, 8, 5, 0, 1)) << "no radix";

    UErrorCode ec = U_ZERO_ERROR;
    USet *ws = uprv_openRuleWhiteSpaceSet(&ec);
    ASSERT_NE(nullptr, ws);
    for (UChar32 c = 0; c <= 0x3000; ++c) {
        EXPECT_EQ(uprv_isRuleWhiteSpace(c), uset_contains(ws, c)) << c;
    }
    // The total also catches a member beyond U+3000, where the loop does not look.
    EXPECT_EQ(11, uset_size(ws));
    uset_close(ws);
}

// quote gathers text that needs quoting until something closes it. The = opens it and the b after
// it joins it; the call with -1 and isLiteral set adds no character but flushes the pending text,
// giving 'a' followed by the quoted =b. Without that call the quoted part would not reach rule.
TEST(RuleUtility, AppendToRuleQuotes) {
    UnicodeString rule, quote;
    ZYL_Utility::appendToRule(rule, 'a', false, false, quote);
    ZYL_Utility::appendToRule(rule, '=', false, false, quote);
    ZYL_Utility::appendToRule(rule, 'b', false, false, quote);
    ZYL_Utility::appendToRule(rule, -1, true, false, quote);
    EXPECT_EQ("a'=b'", narrow(rule));

    rule.truncate(0);
    ZYL_Utility::appendToRule(rule, '\'', false, false, quote);
    EXPECT_EQ("\\'", narrow(rule)) << "a lone apostrophe outside a quote";

    rule.truncate(0);
    ZYL_Utility::appendToRule(rule, U(u"='"), false, false, quote);
    ZYL_Utility::appendToRule(rule, -1, true, false, quote);
    EXPECT_EQ("'='\\'", narrow(rule)) << "a doubled apostrophe moves out of the quote";

    rule.truncate(0);
    ZYL_Utility::appendToRule(rule, ' ', true, false, quote);
    ZYL_Utility::appendToRule(rule, 'x', true, false, quote);
    ZYL_Utility::appendToRule(rule, ' ', true, false, quote);
    ZYL_Utility::appendToRule(rule, ' ', true, false, quote);
    ZYL_Utility::appendToRule(rule, 0xe9, false, true, quote);
    EXPECT_EQ("x \\u00E9", narrow(rule)) << "literal spaces collapse; unprintables escape";

    rule.truncate(0);
    UErrorCode ec = U_ZERO_ERROR;
    UnicodeSet set(U(u"[a-c]"), ec);
    ZYL_Utility::appendToRule(rule, &set, false, quote);
    EXPECT_EQ("[a-c]", narrow(rule));
}

TEST(ParsePositionTest, CopyCompareClone) {
    ParsePosition a(5);
    EXPECT_EQ(5, a.getIndex());
    EXPECT_EQ(-1, a.getErrorIndex());
    ParsePosition b(a);
    EXPECT_TRUE(a == b);
    // Both positions have index 5, so the inequality shows that the comparison includes the error
    // index.
    b.setErrorIndex(2);
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
    ParsePosition *c = a.clone();
    ASSERT_NE(nullptr, c);
    EXPECT_TRUE(*c == a);
    EXPECT_EQ(ParsePosition::getStaticClassID(), c->getDynamicClassID());
    // clone() hands ownership to the caller.
    delete c;
}

TEST(SetFlatPattern, OpenApplyWriteAndClose) {
    UErrorCode ec = U_ZERO_ERROR;
    // A failed open returns null, so there is nothing to close. The status has to be reset before
    // the next call.
    EXPECT_EQ(nullptr, uset_openPattern(u"[a-", -1, &ec));
    EXPECT_EQ(U_MALFORMED_SET, ec);

    ec = U_ZERO_ERROR;
    USet *set = uset_openPattern(u"[a-c{xy}] ", -1, &ec);
    ASSERT_NE(nullptr, set);
    // Three code points and one string.
    EXPECT_EQ(4, uset_size(set));
    UChar buf[32];
    EXPECT_EQ(9, uset_toPattern(set, buf, 32, false, &ec));
    EXPECT_EQ("[a-c{xy}]", narrow(UnicodeString(buf)));
    // The full length of 9 is returned although only 4 units fit, so a caller can size a buffer
    // from the result and try again.
    EXPECT_EQ(9, uset_toPattern(set, buf, 4, false, &ec));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, ec);

    ec = U_ZERO_ERROR;
    // Returns the index just past the ], here 5. Unlike the applyPattern forms without a position,
    // it accepts other text after the set.
    EXPECT_EQ(5, uset_applyPattern(set, u"[k-m] rest", -1, USET_CASE_FOLD_CLOSURE, &ec));
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_TRUE(uset_contains(set, 'K'));
    EXPECT_EQ(0, uset_applyPattern(set, u"[k]", -1, 0, nullptr)) << "null status";
    ec = U_ZERO_ERROR;
    EXPECT_EQ(0, uset_applyPattern(nullptr, u"[k]", -1, 0, &ec));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);

    ec = U_ZERO_ERROR;
    // A length of -1 means zero-terminated, while 5 gives the length of Greek outright.
    uset_applyPropertyAlias(set, u"Script", -1, u"Greek", 5, &ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_TRUE(uset_contains(set, 0x3b1));
    // This property takes a bit mask of categories as its value. The new contents replace the old
    // ones.
    uset_applyIntPropertyValue(set, UCHAR_GENERAL_CATEGORY_MASK, U_GC_ND_MASK, &ec);
    EXPECT_TRUE(uset_contains(set, '7'));
    EXPECT_FALSE(uset_contains(set, 'a'));
    uset_applyIntPropertyValue(set, (UProperty)0x5000, 1, &ec);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);

    // Starts from an empty set, so U+017F can come only from closing over s.
    uset_clear(set);
    uset_add(set, 's');
    uset_closeOver(set, USET_CASE_FOLD_CLOSURE);
    EXPECT_TRUE(uset_contains(set, 0x17f)) << "long s folds to s";
    uset_close(set);

    ec = U_ZERO_ERROR;
    set = uset_openPatternOptions(u"[a b]", 5, 0, &ec);
    ASSERT_NE(nullptr, set);
    EXPECT_TRUE(uset_contains(set, ' '));
    uset_close(set);

    EXPECT_TRUE(uset_resemblesPattern(u"[a]", -1, 0));
    EXPECT_TRUE(uset_resemblesPattern(u"\\p{Lu}", -1, 0));
    // A lone bracket is too short to be a pattern, and null text is answered with false.
    EXPECT_FALSE(uset_resemblesPattern(u"[", -1, 0));
    EXPECT_FALSE(uset_resemblesPattern(nullptr, -1, 0));
}

}  // namespace
