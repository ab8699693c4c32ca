// ubidi_setPara: the rules of the algorithm on a table of paragraphs (in the
// notation of bidi_notation.h), paragraphs and default levels, embedding
// overflow, caller levels, the options, the class callback, argument
// errors and the allocation-free reuse of a sized object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bidi_notation.h"
#include "support/counting_heap.h"
#include "zyl/lifecycle.h"

namespace {

using zyltest::ascii;
using zyltest::BiDiPtr;
using zyltest::levelString;
using zyltest::u16;

// Resolves text (notation) at level; returns the levels.
std::string levelsOf(UBiDi *b, const std::u16string &text, UBiDiLevel level,
                     UBiDiLevel *embeddings = nullptr) {
    // One status runs through all three library calls, and a failure comes back as text such as
    // "error U_ILLEGAL_ARGUMENT_ERROR". A test can therefore compare levels and errors through the
    // same string.
    UErrorCode status = U_ZERO_ERROR;
    // The callback stays on the object after this call, so later queries on b still see the
    // notation's classes.
    ubidi_setClassCallback(b, zyltest::notationClass, nullptr, nullptr, nullptr, &status);
    ubidi_setPara(b, text.data(), (int32_t)text.size(), level, embeddings, &status);
    if (U_FAILURE(status)) return std::string("error ") + u_errorName(status);
    const UBiDiLevel *levels = ubidi_getLevels(b, &status);
    if (U_FAILURE(status)) return std::string("error ") + u_errorName(status);
    // The processed length bounds the copy, because in streaming mode it can be shorter than the
    // text.
    return levelString(levels, ubidi_getProcessedLength(b));
}

// Both text and visual are in the notation. The levels string has one digit for each unit of text,
// and paraLevel may also be one of the UBIDI_DEFAULT_ values.
struct ParagraphCase {
    const char *text;
    UBiDiLevel paraLevel;
    const char *levels;
    const char *visual;
    const char *why;
};

// The visual column follows from the levels by reversing runs from the highest level down to 1.
// For "ABC def GHI" at 1, the level 2 run turns first, giving "ABC fed GHI", then the whole line
// at level 1 turns, giving "IHG def CBA"; "def" is reversed twice and reads forwards again.
const ParagraphCase kParagraphs[] = {
    {"abc", 0, "000", "abc", "all L: one direction, no resolution"},
    {"ABC", 0, "111", "CBA", "I1: R at an even level rises by one"},
    {"abc DEF ghi", 0, "00001110000", "abc FED ghi", "N1/N2: spaces between L and R"},
    {"ABC def GHI", 1, "11112221111", "IHG def CBA", "I2: L at an odd level rises by one"},
    {"A'", 0, "11", "'A", "W1: NSM takes the class before it"},
    {"'A", 0, "01", "'A", "W1: a leading NSM takes sor"},
    {"A1+2", 0, "1222", "1+2A", "W4: a single ES between ENs is EN"},
    {"@1+2", 0, "1212", "2+1@", "W2, W3: EN after AL is AN, so ES stays neutral"},
    {"&,&&", 0, "2222", "&,&&", "W4: a single CS between ANs is AN"},
    {"A$1", 0, "122", "$1A", "W5: ET next to EN is EN"},
    {"A$b", 0, "100", "A$b", "W6: a lone ET is ON and takes the embedding level"},
    {"A 1", 1, "112", "1 A", "N1: EN counts as R for the neutrals next to it"},
    {"a 1", 1, "222", "a 1", "W7: EN after L is L, so the space between is L"},
    {"ab C", 1, "2211", "C ab", "N2: a space between L and R takes the odd embedding"},
    {"a  ", 1, "211", "  a", "L1: trailing whitespace gets the paragraph level"},
    {"A _B", 0, "1001", "A _B", "L1: S and the whitespace before it get the paragraph level"},
    {"a{B}c", 0, "03300", "aB{}c", "X3: LRE opens level 2; codes take the level after them"},
    {"a~BC}d", 0, "011100", "aCB~}d", "X2: RLE opens level 1"},
    {"^abc}", 0, "11110", "cba^}", "X4: RLO makes L text R at level 1"},
    {"`ABC}", 1, "22221", "}`ABC", "X5: LRO makes R text L at level 2"},
    {"A*B", 0, "111", "B*A", "X9: BN inside R text keeps the level around it"},
    {"abc|DEF", UBIDI_DEFAULT_LTR, "0000111", "abc|FED", "P2: each paragraph's own level"},
    {"ABC\r\ndef", UBIDI_DEFAULT_LTR, "11111000", "\n\rCBAdef",
     "CR LF is one separator: the LF stays in the RTL paragraph"},
    {"abc\n123", UBIDI_DEFAULT_RTL, "0000222", "abc\n123",
     "P3: no strong character: the fallback RTL, and EN there is at 2"},
    {"a|B", 0, "001", "a|B", "B: the separator gets the paragraph level"},
};

// One object serves every row, so the table also checks that each setPara fully replaces the state
// left by the row before.
TEST(BiDiParagraph, RulesTable) {
    BiDiPtr b = zyltest::openBiDi();
    for (const ParagraphCase &c : kParagraphs) {
        SCOPED_TRACE(std::string(c.text) + ": " + c.why);
        const std::u16string text = u16(c.text);  // the object keeps a pointer to it
        // This call must come first in the loop body: it sets the paragraph that the visual text
        // and the single getter below are read from.
        EXPECT_EQ(c.levels, levelsOf(b.get(), text, c.paraLevel));
        // No options are passed, so nothing is mirrored, removed or inserted, and the embedding
        // codes show up in the expected strings.
        EXPECT_EQ(c.visual, ascii(zyltest::visual(b.get())));
        // Every unit's level through the single getter agrees.
        std::string each;
        for (int32_t i = 0; i < ubidi_getLength(b.get()); ++i) {
            UBiDiLevel level = ubidi_getLevelAt(b.get(), i);
            // A plain digit is enough here because the highest level in the table is 3; levels of
            // 10 and above would need the letters of levelString.
            each += (char)('0' + level);
        }
        EXPECT_EQ(c.levels, each);
    }
}

TEST(BiDiParagraph, ParagraphsAndDefaultLevels) {
    BiDiPtr b = zyltest::openBiDi();
    UErrorCode status = U_ZERO_ERROR;
    // Empty text: no runs, no paragraphs; the default level's fallback.
    ubidi_setPara(b.get(), u"", 0, UBIDI_DEFAULT_LTR, nullptr, &status);
    EXPECT_EQ(0, ubidi_getParaLevel(b.get()));
    EXPECT_EQ(UBIDI_LTR, ubidi_getDirection(b.get()));
    EXPECT_EQ(0, ubidi_countRuns(b.get(), &status));
    EXPECT_EQ(0, ubidi_countParagraphs(b.get()));
    ubidi_setPara(b.get(), u"", 0, UBIDI_DEFAULT_RTL, nullptr, &status);
    EXPECT_EQ(1, ubidi_getParaLevel(b.get()));
    EXPECT_EQ(UBIDI_RTL, ubidi_getDirection(b.get()));
    // "abc" at 0xFF: the first strong L decides.
    ubidi_setPara(b.get(), u"abc", 3, UBIDI_DEFAULT_RTL, nullptr, &status);
    EXPECT_EQ(0, ubidi_getParaLevel(b.get()));
    EXPECT_EQ(UBIDI_LTR, ubidi_getDirection(b.get()));
    // Three paragraphs; CR LF counts once; each paragraph's level.
    std::u16string text = u"abc\r\n\u05d0\u05d1\ndef";
    ubidi_setPara(b.get(), text.data(), (int32_t)text.size(), UBIDI_DEFAULT_LTR, nullptr, &status);
    // The status has not been reset since the top of the test, so this also covers the calls on
    // empty text. It stops the test because the loop below relies on the paragraphs.
    ASSERT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(3, ubidi_countParagraphs(b.get()));
    struct {
        int32_t index, start, limit;
        // Limits are exclusive and include the separator: "abc" and CR LF fill 0 to 5, two Hebrew
        // letters and LF fill 5 to 8, and "def" ends at 11.
        UBiDiLevel level;
    } const kParas[] = {{0, 0, 5, 0}, {1, 5, 8, 1}, {2, 8, 11, 0}};
    for (const auto &p : kParas) {
        // The starting values are ones no paragraph can have, so a getter that left an output
        // unwritten would fail the comparison.
        int32_t start = -1, limit = -1;
        UBiDiLevel level = 99;
        ubidi_getParagraphByIndex(b.get(), p.index, &start, &limit, &level, &status);
        EXPECT_EQ(p.start, start);
        EXPECT_EQ(p.limit, limit);
        EXPECT_EQ(p.level, level);
        // Looks the paragraph up again from its last unit. For the first one that is index 4, the
        // LF of CR LF, which must still belong to paragraph 0.
        EXPECT_EQ(p.index,
                  ubidi_getParagraph(b.get(), p.limit - 1, nullptr, nullptr, nullptr, &status));
    }
    EXPECT_EQ(U_ZERO_ERROR, status);
    ubidi_getParagraphByIndex(b.get(), 3, nullptr, nullptr, nullptr, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    // The status is cleared first because a call given a failing status does nothing, and the
    // error expected next has to come from that call.
    status = U_ZERO_ERROR;
    // Index 11 equals the text length, so it is the first position outside the text.
    EXPECT_EQ(-1, ubidi_getParagraph(b.get(), 11, nullptr, nullptr, nullptr, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(BiDiParagraph, OrderParagraphsLTR) {
    BiDiPtr b = zyltest::openBiDi();
    // Set before the paragraph, since the setting takes effect when the text is resolved. Without
    // it, the separators at indices 3 and 7 would keep the paragraph level 1.
    ubidi_orderParagraphsLTR(b.get(), true);
    EXPECT_TRUE(ubidi_isOrderParagraphsLTR(b.get()));
    // The separators get level 0 in RTL paragraphs.
    EXPECT_EQ("11101110", levelsOf(b.get(), u16("ABC|DEF|"), 1));
}

// Explicit levels end at 61. Each LRE goes to the next even level, so 30 of them lead from 0 to
// 60, and the next would need 62.
TEST(BiDiParagraph, EmbeddingOverflow) {
    BiDiPtr b = zyltest::openBiDi();
    struct {
        std::string text;
        // Indices count the codes too. In the first case the LREs fill 0 to 61, "a" is at 62, the
        // 32 PDFs fill 63 to 94 and "b" is at 95; the PDF at 96 then takes "c" at 97 down to 58.
        std::vector<std::pair<int32_t, int>> levels;  // index, level
        const char *why;
    } const kCases[] = {
        {std::string(62, '{') + "a" + std::string(32, '}') + "b}cA",
         {{62, 60}, {95, 60}, {97, 58}},
         "62 LREs: 30 open 2..60, 32 are ignored and absorb as many PDFs (the final R makes "
         "the text mixed: all-L text is not resolved at all)"},
        {std::string(30, '{') + "{~a}b}c}d",
         {{32, 62}, {34, 60}, {36, 60}, {38, 58}},
         "at 60 an LRE overflows but an RLE fits at 61 (L there rises to 62); "
         "the PDFs close the RLE, then the ignored LRE, then level 60"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.why);
        const std::u16string text = u16(c.text);
        // The returned string is dropped: levelString has readable characters only up to the
        // mid-thirties, so levels near 60 are read as numbers below.
        levelsOf(b.get(), text, 0);
        for (const auto &expected : c.levels) {
            EXPECT_EQ(expected.second, ubidi_getLevelAt(b.get(), expected.first)) << expected.first;
        }
    }
}

TEST(BiDiParagraph, CallerLevels) {
    BiDiPtr b = zyltest::openBiDi();
    // Levels given with the override bit: the characters take the level's
    // direction; levels without it are resolved as embeddings.
    std::u16string text = u16("abcDEF");
    // With the override bit, "a" and "b" count as R and stay at 1. The plain 1 leaves "c" as L,
    // which rises to 2, and the R letters at 2 rise to 3, giving 112333.
    UBiDiLevel levels[] = {1 | UBIDI_LEVEL_OVERRIDE, 1 | UBIDI_LEVEL_OVERRIDE, 1, 2, 2, 2};
    EXPECT_EQ("112333", levelsOf(b.get(), text, 1, levels));
    EXPECT_EQ("cFEDba", ascii(zyltest::visual(b.get())));
    // Below the paragraph level, or above 61: rejected.
    UBiDiLevel low[] = {0, 1, 1, 1, 1, 1};
    // A single bad entry, here the first, is enough to reject the whole call.
    EXPECT_EQ("error U_ILLEGAL_ARGUMENT_ERROR", levelsOf(b.get(), text, 1, low));
    UBiDiLevel high[] = {62, 1, 1, 1, 1, 1};
    EXPECT_EQ("error U_ILLEGAL_ARGUMENT_ERROR", levelsOf(b.get(), text, 1, high));
}

UCharDirection U_CALLCONV digitsAreR(const void *context, UChar32 c) {
    // The context is a call counter. The callback type passes it as const, and casting that away
    // is valid because the test's int is not const.
    ++*static_cast<int *>(const_cast<void *>(context));
    return c >= '0' && c <= '9' ? U_RIGHT_TO_LEFT : (UCharDirection)U_BIDI_CLASS_DEFAULT;
}

TEST(BiDiParagraph, ClassCallback) {
    BiDiPtr b = zyltest::openBiDi();
    UErrorCode status = U_ZERO_ERROR;
    int calls = 0;
    // Both outputs start out non-null, so finding null afterwards proves that the call stored the
    // previous, empty setting.
    UBiDiClassCallback *oldFn = digitsAreR;
    const void *oldContext = &calls;
    ubidi_setClassCallback(b.get(), digitsAreR, &calls, &oldFn, &oldContext, &status);
    EXPECT_EQ(nullptr, oldFn);
    EXPECT_EQ(nullptr, oldContext);
    EXPECT_EQ(U_RIGHT_TO_LEFT, ubidi_getCustomizedClass(b.get(), '7'));
    EXPECT_EQ(U_LEFT_TO_RIGHT, ubidi_getCustomizedClass(b.get(), 'x'));  // 19: the default
    ubidi_setPara(b.get(), u"ab12", 4, 0, nullptr, &status);
    // As R, the digits get level 1 and turn round. With their default class they would follow the
    // L before them and stay "12".
    EXPECT_EQ(u"ab21", zyltest::visual(b.get()));
    // Only a lower bound of one call per unit: the counter also includes the single lookups above,
    // and a class may be asked for more than once.
    EXPECT_LE(4, calls);
    UBiDiClassCallback *fn = nullptr;
    const void *context = nullptr;
    ubidi_getClassCallback(b.get(), &fn, &context);
    EXPECT_EQ(digitsAreR, fn);
    EXPECT_EQ(&calls, context);
    ubidi_setClassCallback(nullptr, nullptr, nullptr, nullptr, nullptr, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(BiDiParagraph, SettersAndStreaming) {
    BiDiPtr b = zyltest::openBiDi();
    ubidi_setReorderingOptions(b.get(), UBIDI_OPTION_INSERT_MARKS | UBIDI_OPTION_REMOVE_CONTROLS);
    // The two options exclude each other, and removing controls wins over inserting marks.
    EXPECT_EQ((uint32_t)UBIDI_OPTION_REMOVE_CONTROLS, ubidi_getReorderingOptions(b.get()));
    ubidi_setReorderingMode(b.get(), (UBiDiReorderingMode)7);  // ignored
    EXPECT_EQ(UBIDI_REORDER_DEFAULT, ubidi_getReorderingMode(b.get()));
    ubidi_setInverse(b.get(), true);
    EXPECT_EQ(UBIDI_REORDER_INVERSE_NUMBERS_AS_L, ubidi_getReorderingMode(b.get()));
    // Returns to the default mode so that the streaming cases below are not resolved as inverse
    // text.
    ubidi_setReorderingMode(b.get(), UBIDI_REORDER_DEFAULT);
    EXPECT_FALSE(ubidi_isInverse(b.get()));

    // Streaming: processing stops after the last complete paragraph, or
    // after the last L of an LTR paragraph; the unfinished paragraph is not
    // counted.
    ubidi_setReorderingOptions(b.get(), UBIDI_OPTION_STREAMING);
    // In "abc\ndef gh " the last L is "h" at index 9, so 10 units are processed. The final space
    // is held back because its level depends on the text that follows.
    struct {
        const char16_t *text;
        UBiDiLevel level;
        int32_t processed, paragraphs;
    } const kCases[] = {
        {u"\u05d0\u05d1\n\u05d2\u05d3", 1, 3, 1},  // RTL: up to the separator
        {u"abc\ndef gh ", 0, 10, 2},               // LTR: up to the last L
        {u"\u05d0\u05d1", 1, 0, 0},                // nothing complete
        {u"abc\n", 0, 4, 1},                       // complete
    };
    for (const auto &c : kCases) {
        UErrorCode status = U_ZERO_ERROR;
        std::u16string text = c.text;
        ubidi_setPara(b.get(), text.data(), (int32_t)text.size(), c.level, nullptr, &status);
        // Stopping early is not an error; a caller learns of it only by comparing the processed
        // length with the full length.
        EXPECT_EQ(U_ZERO_ERROR, status);
        EXPECT_EQ((int32_t)text.size(), ubidi_getLength(b.get()));
        EXPECT_EQ(c.processed, ubidi_getProcessedLength(b.get())) << ascii(text);
        EXPECT_EQ(c.paragraphs, ubidi_countParagraphs(b.get())) << ascii(text);
    }
}

TEST(BiDiParagraph, ArgumentErrors) {
    BiDiPtr b = zyltest::openBiDi();
    struct {
        UBiDi *bidi;
        const UChar *text;
        int32_t length;
        UBiDiLevel level;
    } const kBad[] = {
        {nullptr, u"a", 1, 0},  {b.get(), nullptr, 1, 0}, {b.get(), u"a", -2, 0},
        {b.get(), u"a", 1, 62}, {b.get(), u"a", 1, 0xfd},
    };
    for (const auto &c : kBad) {
        UErrorCode status = U_ZERO_ERROR;
        ubidi_setPara(c.bidi, c.text, c.length, c.level, nullptr, &status);
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    }
    // A failed setPara leaves the object invalid for the getters.
    UErrorCode status = U_ZERO_ERROR;
    // This relies on the object having had no successful setPara so far, and on the last bad call
    // above having been made on it.
    EXPECT_EQ(-1, ubidi_countRuns(b.get(), &status));
    EXPECT_EQ(U_INVALID_STATE_ERROR, status);
    EXPECT_EQ(0, ubidi_getLength(b.get()));
    // Length -1: NUL-terminated. An incoming failure does nothing.
    status = U_ZERO_ERROR;
    ubidi_setPara(b.get(), u"ab", -1, 0, nullptr, &status);
    EXPECT_EQ(2, ubidi_getLength(b.get()));
    // A failure that is already set must stop the call; the length staying at 2 rather than
    // becoming 3 shows that "abc" was not taken.
    status = U_MEMORY_ALLOCATION_ERROR;
    ubidi_setPara(b.get(), u"abc", -1, 0, nullptr, &status);
    EXPECT_EQ(2, ubidi_getLength(b.get()));
    ubidi_setPara(b.get(), u"abc", -1, 0, nullptr, nullptr);  // null status: no effect
    EXPECT_EQ(2, ubidi_getLength(b.get()));
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ubidi_openSized(-1, 0, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    ubidi_close(nullptr);
}

TEST(BiDiParagraph, SizedObjectAllocatesNothingPerParagraph) {
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    // Releases whatever the library has cached before the heap is replaced, so that no block from
    // the earlier allocator is later freed through the counting one.
    u_cleanup();
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    std::u16string text;
    while (text.size() < 1000) text += u"abc \u05d0\u05d1\u05d2 (12) \u0627\u0644 def. ";
    text.resize(1000);
    // The sizes must cover the text: 1000 units, and up to 200 runs. Each 21-unit phrase makes
    // four runs, so the 47 full phrases and the cut one give 192. A raw pointer is used because
    // the object has to be closed before the heap is checked.
    UBiDi *b = ubidi_openSized(1000, 200, &status);
    ASSERT_NE(nullptr, b);
    // Counted after the open, so the buffers allocated there are left out.
    int before = heap.allocations;
    for (UBiDiLevel level : {0, 1, UBIDI_DEFAULT_LTR}) {
        ubidi_setPara(b, text.data(), 1000, level, nullptr, &status);
        ubidi_countRuns(b, &status);
        // This vector uses the standard allocator, not the library's heap, so it does not disturb
        // the count.
        std::vector<UChar> out(1000);
        ubidi_writeReordered(b, out.data(), 1000, UBIDI_DO_MIRRORING, &status);
        // The output fills the buffer exactly and leaves no room for a NUL, hence a warning rather
        // than success. It is cleared below so that each pass must produce its own.
        ASSERT_EQ(U_STRING_NOT_TERMINATED_WARNING, status);
        status = U_ZERO_ERROR;
    }
    EXPECT_EQ(before, heap.allocations);
    // Too long for the sized buffers: a memory error, not a reallocation.
    std::u16string longer = text + u"x";
    ubidi_setPara(b, longer.data(), 1001, 0, nullptr, &status);
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
    ubidi_close(b);
    // Checked only after the close, when each block the library took from this heap should have
    // been given back.
    EXPECT_TRUE(heap.live.empty());
    // Runs while the counting heap still exists, so the library lets go of it before it is
    // destroyed at the end of the test.
    u_cleanup();
}

}  // namespace
