// Script runs: neutral characters join the run around them, paired
// punctuation takes the script of its opening character's run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zyl/char_properties.h"

namespace {

// A run as the half-open range [start, limit), counted in UTF-16 units, and its script. The
// comparison takes in all three fields, so one EXPECT_TRUE covers a whole run.
struct Span {
    int32_t start, limit;
    UScriptCode script;
    bool operator==(const Span &o) const {
        return start == o.start && limit == o.limit && script == o.script;
    }
};

// Collects the runs in text order until uscript_nextRun returns false, which for empty text is on
// the first call. r needs no initial values because it is read only after a call that returned
// true.
std::vector<Span> runsOf(const std::u16string &text) {
    UErrorCode status = U_ZERO_ERROR;
    // Empty text goes in as a null pointer with length 0: a real pointer with length 0 is rejected
    // with U_ILLEGAL_ARGUMENT_ERROR, as ArgumentsAndReset checks.
    UScriptRun *run =
        uscript_openRun(text.empty() ? nullptr : static_cast<const UChar *>(text.data()),
                        (int32_t)text.size(), &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    std::vector<Span> runs;
    Span r;
    while (uscript_nextRun(run, &r.start, &r.limit, &r.script)) {
        runs.push_back(r);
    }
    uscript_closeRun(run);
    return runs;
}

// Positions count units, not characters: U+4E00, U+20000 and x take 1 + 2 + 1 units, hence the
// runs [0, 3) and [3, 4).
TEST(ScriptRuns, Splitting) {
    struct {
        std::u16string text;
        std::vector<Span> runs;
        const char *why;
    } const kCases[] = {
        {u"a(b)\u03b1\u03b2",
         {{0, 4, USCRIPT_LATIN}, {4, 6, USCRIPT_GREEK}},
         "parentheses stay with the Latin run"},
        {u"a(\u03b1)b",
         {{0, 2, USCRIPT_LATIN}, {2, 3, USCRIPT_GREEK}, {3, 5, USCRIPT_LATIN}},
         "the closing parenthesis after Greek takes the script of its opening's run"},
        {u"123 abc", {{0, 7, USCRIPT_LATIN}}, "leading Common characters join the first script"},
        {u"((\u0627", {{0, 3, USCRIPT_ARABIC}}, "pushed openings are fixed up"},
        {u"a\u0301\u0b95", {{0, 2, USCRIPT_LATIN}, {2, 3, USCRIPT_TAMIL}}, "Inherited mark"},
        {u"\u4e00\U00020000x",
         {{0, 3, USCRIPT_HAN}, {3, 4, USCRIPT_LATIN}},
         "a supplementary character counts as one"},
        {u"x\U00020000",
         {{0, 1, USCRIPT_LATIN}, {1, 3, USCRIPT_HAN}},
         "a run ending before a pair steps back to its lead unit"},
        {u"  ", {{0, 2, USCRIPT_COMMON}}, "only Common"},
        {u"", {}, "empty text: no run"},
        {u"a\xd800\u03b1",
         {{0, 1, USCRIPT_LATIN}, {1, 2, USCRIPT_UNKNOWN}, {2, 3, USCRIPT_GREEK}},
         "an unpaired surrogate has the script Unknown, which is not neutral"},
    };
    for (const auto &t : kCases) {
        std::vector<Span> runs = runsOf(t.text);
        ASSERT_EQ(t.runs.size(), runs.size()) << t.why;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_TRUE(t.runs[i] == runs[i])
                << t.why << ": run " << i << " is [" << runs[i].start << ", " << runs[i].limit
                << ") script " << runs[i].script;
        }
    }
}

TEST(ScriptRuns, ArgumentsAndReset) {
    UErrorCode status = U_ZERO_ERROR;
    const UChar text[] = {'a', 0x3b1};
    EXPECT_EQ(nullptr, uscript_openRun(nullptr, 2, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, uscript_openRun(text, -1, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, uscript_openRun(text, 0, &status));  // text without length
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    // status is not reset after the call above, so this open, though its arguments are valid,
    // starts from a failure and must return null.
    EXPECT_EQ(nullptr, uscript_openRun(text, 2, &status));  // incoming failure
    EXPECT_FALSE(uscript_nextRun(nullptr, nullptr, nullptr, nullptr));

    status = U_ZERO_ERROR;
    UScriptRun *run = uscript_openRun(text, 2, &status);
    ASSERT_NE(nullptr, run);
    int32_t limit = -1;
    // Outputs the caller does not want may be null; the limit 1 shows that the Latin run ended
    // before the Greek letter.
    EXPECT_TRUE(uscript_nextRun(run, nullptr, &limit, nullptr));
    EXPECT_EQ(1, limit);
    uscript_resetRun(run);
    UScriptCode script;
    // Without the reset this would be the second run, the Greek one; Latin shows that iteration
    // began again at the first unit.
    EXPECT_TRUE(uscript_nextRun(run, nullptr, &limit, &script));
    EXPECT_EQ(USCRIPT_LATIN, script);
    uscript_setRunText(run, nullptr, 0, &status);  // an empty text is fine
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_FALSE(uscript_nextRun(run, nullptr, nullptr, nullptr));
    uscript_setRunText(run, text, -2, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    uscript_closeRun(run);
    uscript_closeRun(nullptr);
}

// The text has 1 + 40 + 1 + 40 = 82 units. Only coverage is checked, not scripts: the runs start
// at 0, end at 82 and each begins where the one before it ends, so no unit is lost or given twice.
TEST(ScriptRuns, DeepNestingWrapsTheStack) {
    // 40 openings in Latin, then Greek inside, then 40 closings: the stack keeps
    // the 32 most recent openings, and every closing still ends up in a run.
    std::u16string text = u"a" + std::u16string(40, u'(') + u"\u03b1" + std::u16string(40, u')');
    std::vector<Span> runs = runsOf(text);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(0, runs.front().start);
    EXPECT_EQ((int32_t)text.size(), runs.back().limit);
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i - 1].limit, runs[i].start);
    }
}

}  // namespace
