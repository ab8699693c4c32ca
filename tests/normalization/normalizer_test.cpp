// The Normalizer class: iteration in both directions against one-shot
// normalization, text and mode changes, identity, and the static functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/normalization/normalization_test_file.h"
#include "tests/support/utf16_text.h"
#include "zyl/normalizer.h"

using zyl::CharacterIterator;
using zyl::Normalizer;
using zyl::StringCharacterIterator;
using zyl::UnicodeString;

namespace {

using zyltest::str;
using zyltest::us;

// Supplies the expected text for the iteration tests. The status is checked here, so callers get
// only the string and a failure is still reported.
std::u16string oneShot(const std::u16string &s, UNormalizationMode mode, int32_t options = 0) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString result;
    Normalizer::normalize(us(s), mode, options, result, status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return str(result);
}

// The normalized text read with next() from the start.
std::u16string forward(Normalizer &n) {
    std::u16string out;
    // Rewinding first makes the result independent of where earlier reads left n, so the tests can
    // call this again after changing the text, mode or options.
    n.reset();
    for (UChar32 c = n.next(); c != Normalizer::DONE; c = n.next()) {
        out += zyltest::fromCodePoint(c);
    }
    return out;
}

// The normalized text read with previous() from the end, put back in order.
std::u16string backward(Normalizer &n) {
    // Whole code points are collected and put in reverse order before encoding; reversing code
    // units would swap the halves of surrogate pairs.
    std::vector<UChar32> cps;
    // last() moves to the end by itself, so n may stand anywhere beforehand.
    for (UChar32 c = n.last(); c != Normalizer::DONE; c = n.previous()) {
        cps.insert(cps.begin(), c);
    }
    std::u16string out;
    for (UChar32 c : cps) {
        out += zyltest::fromCodePoint(c);
    }
    return out;
}

// The Normalizer and the normalizing iterator are both run through this list, so a mode added here
// is tested with each text in both.
const UNormalizationMode kModes[] = {UNORM_NONE, UNORM_NFD,  UNORM_NFKD,
                                     UNORM_NFC,  UNORM_NFKC, UNORM_FCD};

// A text serves alone and also as a piece of longText(), so adding one changes the offsets that
// the tests on the long text see.
struct TextCase {
    std::u16string text;
    const char *why;
};

// Keep the "abc" entry: in the joined long text it is the boundary that
// ReadsTheNormalizedTextBothWays looks for to start in the middle.
const TextCase kTexts[] = {
    {u"", "empty text"},
    {u"abc", "ASCII only"},
    {u"A\u030A", "composes to U+00C5"},
    {u"\u00C5\u0301x\u1E0A\u0323", "precomposed with marks to reorder"},
    {u"a\u0301\u0316\u0300b", "marks out of canonical order"},
    {u"\u1100\u1161\u11A8\uAC00\u11A8", "conjoining Jamo and syllables"},
    {u"\uFB01\u2126\u00BD\u3133", "compatibility characters"},
    {u"x\U0001D15E\U0001D165\u0301y", "supplementary decompositions and marks"},
    {u"\xD800"
     u"a\xDC00\xDBFF",
     "unpaired surrogates pass through"},
    {u"\u0F73\u0F75\u0F81", "multi-mark decompositions"},
    {u"e\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301"
     u"\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301"
     u"\u0301\u0301\u0301\u0301\u0301\u0301\u0301",
     "one chunk longer than the initial buffer"},
};

// One Normalizer per text and mode is read forward and then backward, so the second read also
// starts from an object that has already reached its end.
TEST(NormalizerIteration, BothDirectionsEqualOneShot) {
    for (const TextCase &t : kTexts) {
        for (UNormalizationMode mode : kModes) {
            Normalizer n(us(t.text), mode);
            std::u16string expected = oneShot(t.text, mode);
            EXPECT_EQ(forward(n), expected) << t.why << " mode " << mode;
            EXPECT_EQ(backward(n), expected) << t.why << " mode " << mode;
        }
    }
}

TEST(NormalizerIteration, ArrayAndIteratorConstructorsReadTheSameText) {
    std::u16string text = u"\u00C5\u0301x\u1E0A\u0323";
    std::u16string expected = oneShot(text, UNORM_NFD);
    // Length -1 makes the constructor look for the NUL that c_str() provides.
    Normalizer overArray(reinterpret_cast<const UChar *>(text.c_str()), -1, UNORM_NFD);
    EXPECT_EQ(forward(overArray), expected);
    StringCharacterIterator iter(us(text));
    Normalizer overIterator(iter, UNORM_NFD);
    EXPECT_EQ(backward(overIterator), expected);
}

// With no text, moves in either direction report DONE, and the index is still 0 after all of them.
TEST(NormalizerIteration, EmptyTextEndsAtOnce) {
    Normalizer n(UnicodeString(), UNORM_NFC);
    EXPECT_EQ(n.current(), Normalizer::DONE);
    EXPECT_EQ(n.next(), Normalizer::DONE);
    EXPECT_EQ(n.previous(), Normalizer::DONE);
    EXPECT_EQ(n.first(), Normalizer::DONE);
    EXPECT_EQ(n.last(), Normalizer::DONE);
    EXPECT_EQ(n.getIndex(), 0);
}

// Indexes count code units of the source, not of the normalized text: A and U+030A take 2 units
// but give the single character U+00C5.
TEST(NormalizerIteration, IndexesAreTextPositionsOfChunks) {
    Normalizer n(us(u"A\u030A"), UNORM_NFC);
    n.reset();
    EXPECT_EQ(n.getIndex(), 0);
    // current() composes the chunk without consuming it, so the index stays at 0.
    EXPECT_EQ(n.current(), 0xC5);
    EXPECT_EQ(n.getIndex(), 0);
    EXPECT_EQ(n.next(), 0xC5);
    EXPECT_EQ(n.getIndex(), 2);  // the chunk is used up
    EXPECT_EQ(n.next(), Normalizer::DONE);
    // The bounds are those of the source, so the end is 2 although only one character comes out.
    EXPECT_EQ(n.startIndex(), 0);
    EXPECT_EQ(n.endIndex(), 2);
}

TEST(NormalizerIteration, SetIndexOnlyStartsAtAChunk) {
    Normalizer n(us(u"A\u030AC\u0327\u0301"), UNORM_NFC);
    // Index 2 is the C, after A at 0 and U+030A at 1. The call only moves, and the first character
    // comes from the next() that follows.
    n.setIndexOnly(2);
    EXPECT_EQ(n.next(), 0x1E08);  // C + cedilla + acute
    EXPECT_EQ(n.next(), Normalizer::DONE);
    // Reading back from the end returns the last character again, then crosses the start position
    // 2 into the chunk before it.
    EXPECT_EQ(n.previous(), 0x1E08);
    EXPECT_EQ(n.previous(), 0xC5);
    EXPECT_EQ(n.previous(), Normalizer::DONE);
}

// One object goes through all the changes in turn, so each expectation rests on the text, mode and
// options left by the steps before it.
TEST(NormalizerText, SetTextModeAndOptions) {
    UErrorCode status = U_ZERO_ERROR;
    Normalizer n(us(u"abc"), UNORM_NFD);
    n.setText(us(u"\uAC00\u00C5"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(forward(n), u"\u1100\u1161A\u030A");
    // getText() returns the source as it was set, not its normalized form.
    UnicodeString text;
    n.getText(text);
    EXPECT_EQ(str(text), u"\uAC00\u00C5");

    n.setOption(UNORM_EXCLUDE_HANGUL, true);
    // Two option bits are asked for and only one is set, so the answer is true when at least one
    // of them is on.
    EXPECT_TRUE(n.getOption(UNORM_EXCLUDE_HANGUL | UNORM_UNICODE_3_2));
    // The exclusion keeps the syllable U+AC00 whole, while U+00C5 outside the set still
    // decomposes.
    EXPECT_EQ(forward(n), u"\uAC00A\u030A");
    n.setOption(UNORM_EXCLUDE_HANGUL, false);
    EXPECT_FALSE(n.getOption(UNORM_EXCLUDE_HANGUL));

    // Changing the mode keeps the text, which is already composed and therefore comes out
    // unchanged in NFC.
    n.setMode(UNORM_NFC);
    EXPECT_EQ(n.getUMode(), UNORM_NFC);
    EXPECT_EQ(forward(n), u"\uAC00\u00C5");

    std::u16string array = u"A\u0300";
    n.setText(reinterpret_cast<const UChar *>(array.data()), (int32_t)array.size(), status);
    EXPECT_EQ(forward(n), u"\u00C0");
    StringCharacterIterator iter(us(u"e\u0301"));
    n.setText(iter, status);
    EXPECT_EQ(forward(n), u"\u00E9");
    ASSERT_TRUE(U_SUCCESS(status));

    status = U_INVALID_FORMAT_ERROR;  // a failure on entry changes nothing
    n.setText(us(u"xyz"), status);
    // The text is still e and U+0301 from the iterator, which NFC reads as U+00E9.
    EXPECT_EQ(forward(n), u"\u00E9");
}

TEST(NormalizerIdentity, CopiesCompareEqualUntilTheyMove) {
    Normalizer a(us(u"\u00C5bc"), UNORM_NFD);
    // Reads only the A of the chunk A, U+030A, so the copies below are taken in the middle of a
    // chunk.
    a.next();
    Normalizer b(a);
    // clone() returns a heap object that the test owns and has to delete.
    Normalizer *c = a.clone();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == *c);
    // Objects that compare equal must also have equal hash codes.
    EXPECT_EQ(a.hashCode(), c->hashCode());
    EXPECT_EQ(c->next(), 0x30A);  // the copy continues inside the chunk
    // The position is part of the comparison: text and mode still match, but c is one character
    // further.
    EXPECT_TRUE(a != *c);
    // b has not moved, so the mode alone makes it differ from a.
    b.setMode(UNORM_NFC);
    EXPECT_TRUE(a != b);
    delete c;

    // Copies keep the options: they compare equal and normalize the same way.
    Normalizer withOptions(us(u"\uAC00\u00C5"), UNORM_NFD);
    withOptions.setOption(UNORM_EXCLUDE_HANGUL, true);
    Normalizer copied(withOptions);
    Normalizer *cloned = withOptions.clone();
    ASSERT_NE(cloned, nullptr);
    // Going through pointers lets the stack copy and the heap clone share the same checks.
    for (Normalizer *copy : {&copied, cloned}) {
        EXPECT_TRUE(*copy == withOptions);
        EXPECT_TRUE(copy->getOption(UNORM_EXCLUDE_HANGUL));
        EXPECT_EQ(forward(*copy), u"\uAC00A\u030A");
    }
    delete cloned;
}

// ---- static functions --------------------------------------------------------

TEST(NormalizerStatic, StringFunctions) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString result;
    // The second argument selects the compatibility form: false leaves the ligature U+FB01 alone,
    // true turns it into "fi".
    Normalizer::compose(us(u"A\u030A\uFB01"), false, 0, result, status);
    EXPECT_EQ(str(result), u"\u00C5\uFB01");
    Normalizer::compose(us(u"A\u030A\uFB01"), true, 0, result, status);
    EXPECT_EQ(str(result), u"\u00C5fi");
    Normalizer::decompose(us(u"\u00C5\uFB01"), false, 0, result, status);
    EXPECT_EQ(str(result), u"A\u030A\uFB01");
    Normalizer::decompose(us(u"\u00C5\uFB01"), true, 0, result, status);
    EXPECT_EQ(str(result), u"A\u030Afi");
    UnicodeString left = us(u"A"), right = us(u"\u0300b");
    // The A ending one string and the U+0300 starting the other compose across the seam into
    // U+00C0, which joining two separately normalized strings would miss.
    EXPECT_EQ(str(Normalizer::concatenate(left, right, result, UNORM_NFC, 0, status)), u"\u00C0b");
    // Here left is both source and result, so it no longer holds "A" afterwards.
    EXPECT_EQ(str(Normalizer::concatenate(left, right, left, UNORM_NFC, 0, status)), u"\u00C0b");
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);

    // Into itself, and longer than any first guess of the capacity.
    UnicodeString self;
    for (int i = 0; i < 500; ++i) {
        self.append((UChar)0xC5);
    }
    // Each U+00C5 becomes two units, so 500 grow to 1000 while source and result are the same
    // object.
    Normalizer::normalize(self, UNORM_NFD, 0, self, status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    EXPECT_EQ(self.length(), 1000);
    // Even positions hold A and odd ones U+030A, so the final unit at 999 must be the ring.
    EXPECT_EQ(self.charAt(999), 0x30A);
}

// The result is set to "x" before each call, so a bogus result can only come from that call and
// not from an earlier one.
TEST(NormalizerStatic, FailuresGiveBogusResults) {
    UnicodeString bogus, result = us(u"x");
    bogus.setToBogus();
    UErrorCode status = U_ZERO_ERROR;
    Normalizer::normalize(bogus, UNORM_NFC, 0, result, status);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    EXPECT_TRUE(result.isBogus());

    status = U_ZERO_ERROR;
    result = us(u"x");
    Normalizer::concatenate(us(u"a"), bogus, result, UNORM_NFC, 0, status);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    EXPECT_TRUE(result.isBogus());

    status = U_ZERO_ERROR;
    result = us(u"x");
    Normalizer::normalize(us(u"a"), (UNormalizationMode)0, 0, result, status);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    EXPECT_TRUE(result.isBogus());

    status = U_INVALID_FORMAT_ERROR;  // kept, and the result is bogus
    result = us(u"x");
    Normalizer::decompose(us(u"a"), false, 0, result, status);
    EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
    EXPECT_TRUE(result.isBogus());
    // With a failure already set, the checks fall back to answers that promise nothing: MAYBE and
    // false.
    EXPECT_EQ(Normalizer::quickCheck(us(u"a"), UNORM_NFC, status), UNORM_MAYBE);
    EXPECT_FALSE(Normalizer::isNormalized(us(u"a"), UNORM_NFC, status));
}

// quick and normalized can differ: U+0300 may combine with what precedes it, so the quick check
// says MAYBE, while the full check finds that A and U+0300 compose and says false.
TEST(NormalizerStatic, ChecksAndCompare) {
    struct Case {
        std::u16string text;
        UNormalizationMode mode;
        int32_t options;
        UNormalizationCheckResult quick;
        bool normalized;
    } const cases[] = {
        {u"A\u0300", UNORM_NFC, 0, UNORM_MAYBE, false},
        {u"\u00C0", UNORM_NFC, 0, UNORM_YES, true},
        {u"\u00C0", UNORM_NFD, 0, UNORM_NO, false},
        {u"\uAC00", UNORM_NFD, UNORM_EXCLUDE_HANGUL, UNORM_YES, true},
        {u"\uFB01", UNORM_NFKC, 0, UNORM_NO, false},
    };
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(Normalizer::quickCheck(us(c.text), c.mode, c.options, status), c.quick);
        EXPECT_EQ(Normalizer::isNormalized(us(c.text), c.mode, c.options, status),
                  (UBool)c.normalized);
        // The overloads without options can only be compared on rows whose options are 0; the
        // Hangul row needs its exclusion to be normalized in NFD.
        if (c.options == 0) {
            EXPECT_EQ(Normalizer::quickCheck(us(c.text), c.mode, status), c.quick);
            EXPECT_EQ(Normalizer::isNormalized(us(c.text), c.mode, status), (UBool)c.normalized);
        }
        EXPECT_TRUE(U_SUCCESS(status));
    }
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(Normalizer::compare(us(u"a\u0301"), us(u"\u00E1"), 0, status), 0);
    EXPECT_NE(Normalizer::compare(us(u"A"), us(u"a"), 0, status), 0);
    EXPECT_EQ(Normalizer::compare(us(u"A"), us(u"a"), U_COMPARE_IGNORE_CASE, status), 0);
}

// ---- the normalizing iterator ------------------------------------------------

// The normalized text read through the outward iterator, forward or backward.
std::u16string readAll(UCharIterator *it, bool backwardRead) {
    // This iterator delivers UTF-16 code units, not code points, and a negative value marks the
    // end, so single units can be put in front without breaking pairs.
    std::u16string out;
    if (backwardRead) {
        // Moving to the end first lets the function be called again on an iterator that was just
        // read in the other direction.
        it->move(it, 0, UITER_LIMIT);
        for (UChar32 c = it->previous(it); c >= 0; c = it->previous(it)) {
            out.insert(out.begin(), (char16_t)c);
        }
    } else {
        it->move(it, 0, UITER_START);
        for (UChar32 c = it->next(it); c >= 0; c = it->next(it)) {
            out += (char16_t)c;
        }
    }
    return out;
}

// A long text of many chunks, one of them longer than the initial arrays.
std::u16string longText() {
    std::u16string t;
    for (int round = 0; round < 20; ++round) {
        for (const TextCase &c : kTexts) {
            t += c.text;
        }
    }
    t += u"o";
    // The o and its 150 marks form one chunk of 151 units, and the U+00C5 added after it starts a
    // new chunk.
    t.append(150, u'\u0308');
    return t + u"\u00C5";
}

TEST(NormalizingIterator, ReadsTheNormalizedTextBothWays) {
    UErrorCode status = U_ZERO_ERROR;
    std::vector<std::u16string> texts;
    for (const TextCase &t : kTexts) {
        texts.push_back(t.text);
    }
    texts.push_back(longText());
    for (const std::u16string &text : texts) {
        for (UNormalizationMode mode : kModes) {
            UCharIterator input;
            uiter_setString(&input, reinterpret_cast<const UChar *>(text.data()),
                            (int32_t)text.size());
            // A fresh record each time, so that growth happens in either direction.
            UNormalizingIterator *uni = unorm_openIter(nullptr, 0, &status);
            // The returned iterator belongs to uni and reads through input, so input and its text
            // must last until the reading is done.
            UCharIterator *it = unorm_setIter(uni, &input, mode, &status);
            ASSERT_NE(it, nullptr);
            std::u16string expected = oneShot(text, mode);
            // Even modes read backward first and odd ones forward, so the first growth is tried
            // from both ends over the mode list.
            bool backwardFirst = mode % 2 == 0;
            EXPECT_EQ(readAll(it, backwardFirst), expected) << "mode " << mode;
            EXPECT_EQ(readAll(it, !backwardFirst), expected) << "mode " << mode;
            // Starting in the middle of the input (at a boundary), both directions meet.
            size_t middle = text.find(u"abc", text.size() / 2);
            // The search starts at half the length, so the short "abc" text is not found from
            // index 1. Only the long text gets past this point.
            if (middle == std::u16string::npos) {
                // The record is opened anew in each pass, so it has to be closed before this early
                // continue as well.
                unorm_closeIter(uni);
                continue;
            }
            // The input is positioned before unorm_setIter, because normalizing begins where the
            // input stands at that call.
            input.move(&input, (int32_t)middle, UITER_ZERO);
            it = unorm_setIter(uni, &input, mode, &status);
            // tail runs from the middle to the end. The backward read then goes from the end past
            // the middle to the start, so whole must equal the full text.
            std::u16string tail;
            for (UChar32 c = it->next(it); c >= 0; c = it->next(it)) {
                tail += (char16_t)c;
            }
            std::u16string whole;
            for (UChar32 c = it->previous(it); c >= 0; c = it->previous(it)) {
                whole.insert(whole.begin(), (char16_t)c);
            }
            EXPECT_EQ(whole, expected) << "mode " << mode;
            EXPECT_EQ(expected.compare(expected.size() - tail.size(), tail.size(), tail), 0);
            unorm_closeIter(uni);
        }
    }
    EXPECT_TRUE(U_SUCCESS(status));
}

TEST(NormalizingIterator, MoveAndStates) {
    std::u16string text = longText(), expected = oneShot(text, UNORM_NFD);
    char memory[1024];
    UErrorCode status = U_ZERO_ERROR;
    UNormalizingIterator *uni = unorm_openIter(memory, sizeof(memory), &status);
    UCharIterator input;
    uiter_setString(&input, reinterpret_cast<const UChar *>(text.data()), (int32_t)text.size());
    UCharIterator *it = unorm_setIter(uni, &input, UNORM_NFD, &status);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->getIndex(it, UITER_START), 0);
    // After unorm_setIter the offset in the normalized text is unknown, since the units before the
    // input position have not been counted; moving to the start makes it 0.
    EXPECT_EQ(it->getIndex(it, UITER_CURRENT), UITER_UNKNOWN_INDEX);
    EXPECT_EQ(it->move(it, 0, UITER_START), 0);

    // Moves by deltas across many chunks, from either end.
    for (int32_t n : {0, 1, 57, 250, 1000, (int32_t)expected.size() - 1}) {
        it->move(it, n, UITER_START);
        EXPECT_EQ(it->current(it), expected[(size_t)n]) << n;
        // Offset -1 from the limit is the last unit, hence -n - 1: n = 0 reads the last unit and n
        // = size - 1 reads the first.
        it->move(it, -n - 1, UITER_LIMIT);
        EXPECT_EQ(it->current(it), expected[expected.size() - (size_t)n - 1]) << n;
    }

    // Every state read at a chunk boundary leads back there.
    std::vector<std::pair<uint32_t, size_t>> states;
    it->move(it, 0, UITER_START);
    for (size_t i = 0; i < expected.size(); ++i) {
        // The state is taken before next(), so it belongs to the unit at i.
        uint32_t state = it->getState(it);
        if (state != UITER_NO_STATE && i % 7 == 0) {
            states.emplace_back(state, i);
        }
        it->next(it);
    }
    // Guards the loop below, which would pass without checking anything if no states had been
    // collected.
    ASSERT_GT(states.size(), 10u);
    // Going through the states from last to first makes each one jump back, so reading on from the
    // current place cannot give the right unit by chance.
    for (auto it2 = states.rbegin(); it2 != states.rend(); ++it2) {
        it->setState(it, it2->first, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        EXPECT_EQ(it->current(it), expected[it2->second]) << it2->second;
    }
    it->setState(it, UITER_NO_STATE, &status);
    EXPECT_EQ(status, U_INDEX_OUTOFBOUNDS_ERROR);

    // Inside a chunk there is no state.
    status = U_ZERO_ERROR;
    std::u16string ring = u"\u00C5";
    uiter_setString(&input, reinterpret_cast<const UChar *>(ring.data()), 1);
    // The same record is set up again for another input and starts afresh on it.
    it = unorm_setIter(uni, &input, UNORM_NFD, &status);
    EXPECT_EQ(it->next(it), 'A');
    // The single source unit U+00C5 gives A and U+030A, so after A no source position matches the
    // place in the output.
    EXPECT_EQ(it->getState(it), UITER_NO_STATE);
    EXPECT_EQ(it->next(it), 0x30A);
    // With the ring read the chunk is used up and the position is the end of the source, which a
    // state can describe.
    EXPECT_NE(it->getState(it), UITER_NO_STATE);
    EXPECT_FALSE(it->hasNext(it));
    EXPECT_TRUE(it->hasPrevious(it));
    unorm_closeIter(uni);  // in caller memory: nothing to free but the arrays
}

TEST(NormalizingIterator, BadArguments) {
    UErrorCode status = U_ZERO_ERROR;
    char tooSmall[16];
    UNormalizingIterator *uni = unorm_openIter(tooSmall, sizeof(tooSmall), &status);
    ASSERT_NE(uni, nullptr);  // on the heap instead
    UCharIterator input;
    uiter_setString(&input, reinterpret_cast<const UChar *>(u"abc"), 3);
    // Both values are rejected as modes, and the result is null as well as the status being set.
    for (int mode : {0, 7}) {
        status = U_ZERO_ERROR;
        EXPECT_EQ(unorm_setIter(uni, &input, (UNormalizationMode)mode, &status), nullptr);
        EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR) << mode;
    }
    // Only this copy loses its function pointer. A source without getState is refused, as
    // positions could not be saved and restored.
    UCharIterator noState = input;
    noState.getState = nullptr;
    status = U_ZERO_ERROR;
    EXPECT_EQ(unorm_setIter(uni, &noState, UNORM_NFC, &status), nullptr);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    status = U_ZERO_ERROR;
    EXPECT_EQ(unorm_setIter(nullptr, &input, UNORM_NFC, &status), nullptr);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
    // With no status to report through, a null result is the only sign of failure.
    EXPECT_EQ(unorm_setIter(uni, &input, UNORM_NFC, nullptr), nullptr);
    EXPECT_EQ(unorm_openIter(nullptr, 0, nullptr), nullptr);
    unorm_closeIter(uni);
    unorm_closeIter(nullptr);
}

// ---- NormalizationTest.txt -----------------------------------------------------

TEST(NormalizerConformance, IterationMatchesNormalizationTest) {
    int failures = 0;
    bool found = zyltest::forEachNormalizationTest(
        [&](const std::string &line, const std::vector<std::u16string> &col) {
            // source -> NFC (column 2), NFD (3), NFKC (4), NFKD (5)
            const struct {
                UNormalizationMode mode;
                // Index into col, one below the column number in the data file.
                int column;
            } forms[] = {{UNORM_NFC, 1}, {UNORM_NFD, 2}, {UNORM_NFKC, 3}, {UNORM_NFKD, 4}};
            for (const auto &f : forms) {
                // A new Normalizer over the source column for each form, so no position or mode
                // carries over.
                Normalizer n(us(col[0]), f.mode);
                std::u16string fwd = forward(n), bwd = backward(n);
                // Failures count per form, so one line can add 4. The limit is tested after each
                // line, which allows at most 19 + 4 = 23 reports.
                if (fwd != col[f.column] || bwd != col[f.column]) {
                    ++failures;
                    ADD_FAILURE() << line << " mode " << f.mode;
                }
            }
            return failures < 20;
        });
    if (!found) {
        GTEST_SKIP() << "no " << zyltest::normalizationTestPath();
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
