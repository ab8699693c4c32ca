// Lines, runs, index maps and reordered output: lines against their
// paragraphs, the maps against each other and against the output, marks and
// removed controls, the reordering modes with their round trips, plain level
// arrays, writeReverse and the argument errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string.h>

#include <string>
#include <vector>

#include "bidi_notation.h"

namespace {

using zyltest::ascii;
using zyltest::BiDiPtr;
using zyltest::u16;

void setNotation(UBiDi *b, const std::u16string &text, UBiDiLevel level, UErrorCode *status) {
    ubidi_setClassCallback(b, zyltest::notationClass, nullptr, nullptr, nullptr, status);
    ubidi_setPara(b, text.data(), (int32_t)text.size(), level, nullptr, status);
}

std::vector<int32_t> identityReorder(const UBiDiLevel *levels, int32_t length, bool visual) {
    std::vector<int32_t> map((size_t)length);
    if (visual) {
        ubidi_reorderVisual(levels, length, map.data());
    } else {
        ubidi_reorderLogical(levels, length, map.data());
    }
    return map;
}

// The invariants every paragraph or line object keeps.
void checkConsistency(UBiDi *b, const std::u16string &text) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ubidi_getProcessedLength(b);
    const UBiDiLevel *levels = ubidi_getLevels(b, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    std::vector<int32_t> vmap = zyltest::visualMap(b), lmap = zyltest::logicalMap(b);
    // The maps are what L2 makes of the levels, and inverse to each other.
    EXPECT_EQ(identityReorder(levels, length, true), vmap);
    EXPECT_EQ(identityReorder(levels, length, false), lmap);
    std::vector<int32_t> inverted((size_t)length);
    ubidi_invertMap(vmap.data(), inverted.data(), length);
    EXPECT_EQ(lmap, inverted);
    for (int32_t i = 0; i < length; ++i) {
        EXPECT_EQ(lmap[i], ubidi_getVisualIndex(b, i, &status));
        EXPECT_EQ(vmap[i], ubidi_getLogicalIndex(b, i, &status));
    }
    // The runs cover every character once, in visual order.
    int32_t runs = ubidi_countRuns(b, &status), visualIndex = 0;
    for (int32_t r = 0; r < runs; ++r) {
        int32_t start = -1, runLength = -1;
        UBiDiDirection dir = ubidi_getVisualRun(b, r, &start, &runLength);
        for (int32_t k = 0; k < runLength; ++k, ++visualIndex) {
            int32_t logical = dir == UBIDI_LTR ? start + k : start + runLength - 1 - k;
            EXPECT_EQ(vmap[visualIndex], logical);
            EXPECT_EQ((int)dir, levels[logical] & 1);
        }
        int32_t limit = -1;
        UBiDiLevel level = 99;
        ubidi_getLogicalRun(b, start, &limit, &level);
        EXPECT_EQ(start + runLength, limit);
        EXPECT_EQ(levels[start], level);
    }
    EXPECT_EQ(length, visualIndex);
    // The output is the text in the order of the visual map.
    std::u16string out = zyltest::visual(b);
    ASSERT_EQ((size_t)length, out.size());
    for (int32_t i = 0; i < length; ++i) {
        EXPECT_EQ(text[vmap[i]], out[i]) << i;
    }
    EXPECT_EQ(U_ZERO_ERROR, status);
}

const char kAlphabet[] = "abcABC@12&  +$,'_{~}*";

std::string randomNotation(std::mt19937 &rng, int length) {
    std::string s;
    for (int i = 0; i < length; ++i) s += kAlphabet[rng() % (sizeof(kAlphabet) - 1)];
    return s;
}

TEST(BiDiLine, LinesAgreeWithTheirParagraph) {
    std::mt19937 rng(7);
    BiDiPtr para = zyltest::openBiDi(), line = zyltest::openBiDi();
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const std::u16string text = u16(randomNotation(rng, 1 + (int)(rng() % 30)));
        const UBiDiLevel level = (UBiDiLevel)(rng() % 2);
        UErrorCode status = U_ZERO_ERROR;
        setNotation(para.get(), text, level, &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        SCOPED_TRACE(ascii(text));
        checkConsistency(para.get(), text);
        std::vector<UBiDiLevel> paraLevels(ubidi_getLevels(para.get(), &status),
                                           ubidi_getLevels(para.get(), &status) + text.size());
        const int32_t length = (int32_t)text.size();
        int32_t start = (int32_t)(rng() % length);
        int32_t limit = start + 1 + (int32_t)(rng() % (length - start));
        ubidi_setLine(para.get(), start, limit, line.get(), &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        const std::u16string lineText = text.substr(start, limit - start);
        checkConsistency(line.get(), lineText);
        // The line keeps the paragraph's levels, except that L1 puts its
        // trailing whitespace at the paragraph level; a line of one direction
        // has all of it at its (adjusted) paragraph level.
        const UBiDiLevel *lineLevels = ubidi_getLevels(line.get(), &status);
        bool trailing = true;
        for (int32_t i = limit - start - 1; i >= 0; --i) {
            char c = (char)lineText[i];
            trailing = trailing && strchr(" _{~}*", c) != nullptr;  // whitespace-like
            UBiDiLevel expected = trailing ? level : paraLevels[start + i];
            if (ubidi_getDirection(line.get()) != UBIDI_MIXED) {
                EXPECT_EQ(ubidi_getDirection(line.get()), expected & 1) << start << " " << i;
                EXPECT_EQ(ubidi_getParaLevel(line.get()), lineLevels[i]);
            } else {
                EXPECT_EQ(expected, lineLevels[i]) << start << " " << i;
            }
        }
        // getLevels on the line left the paragraph's levels alone.
        EXPECT_TRUE(
            std::equal(paraLevels.begin(), paraLevels.end(), ubidi_getLevels(para.get(), &status)));
    }
}

TEST(BiDiLine, ParagraphAsLineEqualsParagraphAlone) {
    // Paragraphs are resolved independently: a line that is a whole
    // paragraph has the levels of that paragraph resolved on its own.
    const std::u16string text = u16("ab (CD) 12|EF gh, 3.4|@1 ij");
    BiDiPtr all = zyltest::openBiDi(), line = zyltest::openBiDi(), alone = zyltest::openBiDi();
    UErrorCode status = U_ZERO_ERROR;
    for (UBiDiLevel level : {0, 1, UBIDI_DEFAULT_LTR, UBIDI_DEFAULT_RTL}) {
        setNotation(all.get(), text, level, &status);
        ASSERT_EQ(3, ubidi_countParagraphs(all.get()));
        for (int32_t p = 0; p < 3; ++p) {
            int32_t start, limit;
            UBiDiLevel paraLevel;
            ubidi_getParagraphByIndex(all.get(), p, &start, &limit, &paraLevel, &status);
            ubidi_setLine(all.get(), start, limit, line.get(), &status);
            const std::u16string piece = text.substr(start, limit - start);
            setNotation(alone.get(), piece, level, &status);
            ASSERT_EQ(U_ZERO_ERROR, status);
            EXPECT_EQ(paraLevel, ubidi_getParaLevel(alone.get()) & 1);
            EXPECT_EQ(zyltest::levelString(ubidi_getLevels(alone.get(), &status), limit - start),
                      zyltest::levelString(ubidi_getLevels(line.get(), &status), limit - start))
                << p << " at level " << (int)level;
            EXPECT_EQ(zyltest::visual(alone.get()), zyltest::visual(line.get()));
        }
    }
    EXPECT_EQ(U_ZERO_ERROR, status);
}

TEST(BiDiLine, LineEdgeCases) {
    BiDiPtr para = zyltest::openBiDi(), line = zyltest::openBiDi();
    UErrorCode status = U_ZERO_ERROR;
    // A line of an all-LTR paragraph: one run, LTR.
    const std::u16string ltr = u"abc def";
    ubidi_setPara(para.get(), ltr.data(), 7, 0, nullptr, &status);
    ubidi_setLine(para.get(), 2, 5, line.get(), &status);
    EXPECT_EQ(1, ubidi_countRuns(line.get(), &status));
    EXPECT_EQ(UBIDI_LTR, ubidi_getDirection(line.get()));
    // Trailing spaces of a line in an RTL paragraph: their own run at the
    // paragraph level, visually first; the spaces were at level 2 between Ls.
    const std::u16string rtl = u16("AB cd  ef");
    setNotation(para.get(), rtl, 1, &status);
    EXPECT_EQ(2, ubidi_getLevelAt(para.get(), 5));
    ubidi_setLine(para.get(), 0, 7, line.get(), &status);
    EXPECT_EQ(u"  cd BA", zyltest::visual(line.get()));
    int32_t start = -1, length = -1;
    EXPECT_EQ(UBIDI_RTL, ubidi_getVisualRun(line.get(), 0, &start, &length));
    EXPECT_EQ(5, start);
    EXPECT_EQ(2, length);
    EXPECT_EQ(1, ubidi_getLevels(line.get(), &status)[6]);
    EXPECT_EQ(2, ubidi_getLevels(para.get(), &status)[6]);
    // A line also answers paragraph questions from its paragraph.
    EXPECT_EQ(0, ubidi_getParagraph(line.get(), 8, nullptr, nullptr, nullptr, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    // Errors: a line of a line, a range across paragraphs or out of bounds.
    BiDiPtr sub = zyltest::openBiDi();
    ubidi_setLine(line.get(), 0, 1, sub.get(), &status);
    EXPECT_EQ(U_INVALID_STATE_ERROR, status);
    const std::u16string two = u"ab\ncd";
    struct {
        int32_t start, limit;
    } const kBad[] = {{0, 4}, {-1, 2}, {2, 2}, {3, 6}};
    ubidi_setPara(para.get(), two.data(), 5, 0, nullptr, &(status = U_ZERO_ERROR));
    for (const auto &r : kBad) {
        status = U_ZERO_ERROR;
        ubidi_setLine(para.get(), r.start, r.limit, line.get(), &status);
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status) << r.start << ".." << r.limit;
    }
    status = U_ZERO_ERROR;
    ubidi_setLine(para.get(), 0, 1, nullptr, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(BiDiLine, MarksAndRemovedControls) {
    BiDiPtr b = zyltest::openBiDi();
    UErrorCode status = U_ZERO_ERROR;
    // Removing controls: -1 in the logical map, shorter result, no controls
    // in the output, and maps that still invert each other.
    const std::u16string text = u"a\u202b\u05d0\u05d1\u202cb\u200e";
    ubidi_setReorderingOptions(b.get(), UBIDI_OPTION_REMOVE_CONTROLS);
    ubidi_setPara(b.get(), text.data(), (int32_t)text.size(), 0, nullptr, &status);
    EXPECT_EQ(4, ubidi_getResultLength(b.get()));
    EXPECT_EQ((std::vector<int32_t>{0, -1, 2, 1, -1, 3, -1}), zyltest::logicalMap(b.get()));
    EXPECT_EQ((std::vector<int32_t>{0, 3, 2, 5}), zyltest::visualMap(b.get()));
    EXPECT_EQ(u"a\u05d1\u05d0b", zyltest::visual(b.get()));
    EXPECT_EQ(-1, ubidi_getVisualIndex(b.get(), 1, &status));
    EXPECT_EQ(5, ubidi_getLogicalIndex(b.get(), 3, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    // An RLM that decides a default paragraph level is still a control.
    const std::u16string rlm = u"\u200fabc";
    ubidi_setPara(b.get(), rlm.data(), 4, UBIDI_DEFAULT_LTR, nullptr, &status);
    EXPECT_EQ(1, ubidi_getParaLevel(b.get()));
    EXPECT_EQ(3, ubidi_getResultLength(b.get()));
    EXPECT_EQ(u"abc", zyltest::visual(b.get()));

    // Inverse bidi with marks: Hebrew then "12" in visual order needs an LRM
    // before the digits, which the standard algorithm would otherwise put
    // with the Hebrew run.
    ubidi_setReorderingMode(b.get(), UBIDI_REORDER_INVERSE_LIKE_DIRECT);
    ubidi_setReorderingOptions(b.get(), UBIDI_OPTION_INSERT_MARKS);
    const std::u16string visualText = u"\u05d0\u05d1 12 ab";
    ubidi_setPara(b.get(), visualText.data(), (int32_t)visualText.size(), 0, nullptr, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    const int32_t resultLength = ubidi_getResultLength(b.get());
    std::vector<int32_t> vmap = zyltest::visualMap(b.get());
    std::u16string logical = zyltest::visual(b.get());
    ASSERT_EQ((size_t)resultLength, logical.size());
    int marks = 0;
    for (int32_t i = 0; i < resultLength; ++i) {
        if (vmap[i] == UBIDI_MAP_NOWHERE) {
            ++marks;
            EXPECT_TRUE(logical[i] == 0x200e || logical[i] == 0x200f) << i;
            EXPECT_EQ(UBIDI_MAP_NOWHERE, ubidi_getLogicalIndex(b.get(), i, &status));
        } else {
            EXPECT_EQ(visualText[vmap[i]], logical[i]);
            EXPECT_EQ(vmap[i], ubidi_getLogicalIndex(b.get(), i, &status));
            EXPECT_EQ(i, ubidi_getVisualIndex(b.get(), vmap[i], &status));
        }
    }
    EXPECT_EQ(1, marks);
    EXPECT_EQ(resultLength - (int32_t)visualText.size(), marks);
    // Back through the standard algorithm: the visual text again.
    BiDiPtr forward = zyltest::openBiDi();
    ubidi_setPara(forward.get(), logical.data(), (int32_t)logical.size(), 0, nullptr, &status);
    EXPECT_EQ(visualText, zyltest::visual(forward.get(), UBIDI_REMOVE_BIDI_CONTROLS));
    EXPECT_EQ(U_ZERO_ERROR, status);
}

// The inverse modes undo their forward counterparts: visual text resolved
// inversely (with marks) and written out, then resolved by the forward mode
// and written out without controls, is the visual text again. This holds
// for letters, European digits and other neutrals; number separators and
// terminators next to digits (W4, W5) and Arabic-Indic digits next to
// European ones can attach differently in the forward pass, so they are not
// in the alphabet.
TEST(BiDiLine, InverseRoundTrips) {
    struct {
        UBiDiReorderingMode inverse, forward;
    } const kModes[] = {
        {UBIDI_REORDER_INVERSE_LIKE_DIRECT, UBIDI_REORDER_DEFAULT},
        {UBIDI_REORDER_INVERSE_FOR_NUMBERS_SPECIAL, UBIDI_REORDER_NUMBERS_SPECIAL},
    };
    const char16_t kChars[] = u"ab\u05d0\u05d1\u0627\u0628 12()!";
    std::mt19937 rng(11);
    BiDiPtr inv = zyltest::openBiDi(), fwd = zyltest::openBiDi();
    int failures = 0;
    for (const auto &m : kModes) {
        for (int iteration = 0; iteration < 2000; ++iteration) {
            std::u16string visualText;
            int length = 1 + (int)(rng() % 12);
            for (int i = 0; i < length; ++i) visualText += kChars[rng() % (sizeof(kChars) / 2 - 1)];
            UBiDiLevel level = (UBiDiLevel)(rng() % 2);
            UErrorCode status = U_ZERO_ERROR;
            ubidi_setReorderingMode(inv.get(), m.inverse);
            ubidi_setReorderingOptions(inv.get(), UBIDI_OPTION_INSERT_MARKS);
            ubidi_setPara(inv.get(), visualText.data(), length, level, nullptr, &status);
            std::u16string logical = zyltest::visual(inv.get());
            ubidi_setReorderingMode(fwd.get(), m.forward);
            ubidi_setPara(fwd.get(), logical.data(), (int32_t)logical.size(), level, nullptr,
                          &status);
            ASSERT_EQ(U_ZERO_ERROR, status);
            std::u16string back = zyltest::visual(fwd.get(), UBIDI_REMOVE_BIDI_CONTROLS);
            if (back != visualText && ++failures < 5) {
                ADD_FAILURE() << "mode " << m.inverse << " level " << (int)level << ": "
                              << testing::PrintToString(visualText);
            }
        }
    }
    EXPECT_EQ(0, failures);
}

TEST(BiDiLine, ReorderingModes) {
    struct {
        const char *text;
        UBiDiLevel level;
        UBiDiReorderingMode mode;
        const char *visual;
        const char *why;
    } const kCases[] = {
        {"ABC def", 1, UBIDI_REORDER_DEFAULT, "def CBA", "the standard algorithm"},
        {"ABC def", 1, UBIDI_REORDER_RUNS_ONLY, "def ABC",
         "runs only: the runs swap (logical RTL to logical LTR), their text stays"},
        {"abc DEF 12", 0, UBIDI_REORDER_RUNS_ONLY, "DEF 12 abc", "runs only: logical LTR to RTL"},
        {"A 12 B", 0, UBIDI_REORDER_DEFAULT, "B 12 A", "numbers between R keep their order"},
        {"a 1.2 B", 0, UBIDI_REORDER_NUMBERS_SPECIAL, "a 1.2 B", "numbers after L stay L"},
        {"A 1 b", 0, UBIDI_REORDER_GROUP_NUMBERS_WITH_R, "1 A b",
         "numbers go with the R before them"},
        {"ab{CD}", 0, UBIDI_REORDER_GROUP_NUMBERS_WITH_R, "abDC{}",
         "modes above 1 ignore explicit codes in one paragraph"},
    };
    BiDiPtr b = zyltest::openBiDi();
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::string(c.text) + ": " + c.why);
        const std::u16string text = u16(c.text);
        UErrorCode status = U_ZERO_ERROR;
        ubidi_setReorderingMode(b.get(), c.mode);
        setNotation(b.get(), text, c.level, &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        EXPECT_EQ(c.visual, ascii(zyltest::visual(b.get())));
        EXPECT_EQ(c.mode, ubidi_getReorderingMode(b.get()));
        if (c.mode != UBIDI_REORDER_RUNS_ONLY) {
            checkConsistency(b.get(), text);
        }
    }
}

TEST(BiDiLine, PlainLevelArraysAndMaps) {
    const UBiDiLevel levels[] = {0, 0, 1, 1, 2, 2, 1, 0};
    int32_t map[8];
    ubidi_reorderLogical(levels, 8, map);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 6, 5, 3, 4, 2, 7}), std::vector<int32_t>(map, map + 8));
    ubidi_reorderVisual(levels, 8, map);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 6, 4, 5, 3, 2, 7}), std::vector<int32_t>(map, map + 8));
    // A level above 62 makes both do nothing.
    const UBiDiLevel bad[] = {0, 63};
    int32_t untouched[2] = {-5, -5};
    ubidi_reorderLogical(bad, 2, untouched);
    ubidi_reorderVisual(bad, 2, untouched);
    EXPECT_EQ(-5, untouched[0]);
    // Inverting a map with holes: unreachable entries become -1.
    const int32_t src[] = {3, -1, 0};
    int32_t dest[4] = {9, 9, 9, 9};
    ubidi_invertMap(src, dest, 3);
    EXPECT_EQ((std::vector<int32_t>{2, -1, -1, 0}), std::vector<int32_t>(dest, dest + 4));
    ubidi_invertMap(nullptr, dest, 3);  // ignored
}

TEST(BiDiLine, WriteReorderedOptionsAndErrors) {
    BiDiPtr b = zyltest::openBiDi();
    UErrorCode status = U_ZERO_ERROR;
    const std::u16string text = u"a \u05d0(\u05d1\u0301)\u05d2 \u202ab";
    ubidi_setPara(b.get(), text.data(), (int32_t)text.size(), 0, nullptr, &status);
    struct {
        uint16_t options;
        const char16_t *expected;
        const char *why;
    } const kCases[] = {
        {0, u"a \u05d2)\u0301\u05d1(\u05d0 \u202ab", "the RTL run reversed as it is"},
        {UBIDI_DO_MIRRORING, u"a \u05d2(\u0301\u05d1)\u05d0 \u202ab", "parentheses mirrored"},
        {UBIDI_KEEP_BASE_COMBINING, u"a \u05d2)\u05d1\u0301(\u05d0 \u202ab",
         "the mark stays after its base"},
        {UBIDI_REMOVE_BIDI_CONTROLS, u"a \u05d2)\u0301\u05d1(\u05d0 b", "U+202A left out"},
        {UBIDI_OUTPUT_REVERSE, u"b\u202a \u05d0(\u05d1\u0301)\u05d2 a", "the whole line reversed"},
        {UBIDI_INSERT_LRM_FOR_NUMERIC, u"a \u05d2)\u0301\u05d1(\u05d0 \u202ab",
         "marks only for the inverse modes"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.expected, zyltest::visual(b.get(), c.options));
    }
    // Capacity 0: the length and an overflow; exactly full: not terminated.
    status = U_ZERO_ERROR;
    EXPECT_EQ((int32_t)text.size(), ubidi_writeReordered(b.get(), nullptr, 0, 0, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    std::vector<UChar> out(text.size() + 1, 0x7777);
    status = U_ZERO_ERROR;
    ubidi_writeReordered(b.get(), out.data(), 3, 0, &status);
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    EXPECT_EQ(0x7777, out[3]);  // nothing beyond the capacity
    status = U_ZERO_ERROR;
    ubidi_writeReordered(b.get(), out.data(), (int32_t)text.size(), 0, &status);
    EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, status);
    // Overlapping the text, negative capacity, null destination with a
    // capacity, an object without a paragraph.
    std::u16string own = u"abc\u05d0";
    ubidi_setPara(b.get(), own.data(), 4, 0, nullptr, &(status = U_ZERO_ERROR));
    UChar *inside = &own[1];
    struct {
        UBiDi *bidi;
        UChar *dest;
        int32_t capacity;
        UErrorCode expected;
    } const kBad[] = {
        {b.get(), inside, 3, U_ILLEGAL_ARGUMENT_ERROR},
        {b.get(), out.data(), -1, U_ILLEGAL_ARGUMENT_ERROR},
        {b.get(), nullptr, 5, U_ILLEGAL_ARGUMENT_ERROR},
        {nullptr, out.data(), 5, U_ILLEGAL_ARGUMENT_ERROR},
    };
    for (const auto &c : kBad) {
        status = U_ZERO_ERROR;
        EXPECT_EQ(0, ubidi_writeReordered(c.bidi, c.dest, c.capacity, 0, &status));
        EXPECT_EQ(c.expected, status);
    }
    BiDiPtr fresh = zyltest::openBiDi();
    status = U_ZERO_ERROR;
    ubidi_writeReordered(fresh.get(), out.data(), 5, 0, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);  // no text yet
}

TEST(BiDiLine, WriteReverse) {
    const std::u16string src = u"a\u0301(\U0001D11E\u200f";
    struct {
        uint16_t options;
        const char16_t *expected;
    } const kCases[] = {
        {0, u"\u200f\U0001D11E(\u0301a"},  // by code point: the pair stays in order
        {UBIDI_KEEP_BASE_COMBINING, u"\u200f\U0001D11E(a\u0301"},
        {UBIDI_DO_MIRRORING, u"\u200f\U0001D11E)\u0301a"},
        {UBIDI_REMOVE_BIDI_CONTROLS, u"\U0001D11E(\u0301a"},
        {UBIDI_KEEP_BASE_COMBINING | UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS,
         u"\U0001D11E)a\u0301"},
    };
    for (const auto &c : kCases) {
        UErrorCode status = U_ZERO_ERROR;
        UChar out[16];
        int32_t length = ubidi_writeReverse(src.data(), -1, out, 16, c.options, &status);
        EXPECT_EQ(U_ZERO_ERROR, status);
        EXPECT_EQ(std::u16string(c.expected), std::u16string(out, out + length)) << c.options;
    }
    UErrorCode status = U_ZERO_ERROR;
    // A control followed by a mark: the control goes, the mark stays.
    UChar out[4];
    EXPECT_EQ(2,
              ubidi_writeReverse(u"\u202a\u0301x", 3, out, 4,
                                 UBIDI_KEEP_BASE_COMBINING | UBIDI_REMOVE_BIDI_CONTROLS, &status));
    EXPECT_EQ(u"x\u0301", std::u16string(out, out + 2));
    EXPECT_EQ(6, ubidi_writeReverse(src.data(), 6, nullptr, 0, 0, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    std::u16string buffer = u"abcdef";
    struct {
        const UChar *src;
        int32_t length;
        UChar *dest;
        int32_t capacity;
    } const kBad[] = {
        {nullptr, 1, &buffer[0], 2},        {buffer.data(), -2, nullptr, 0},
        {buffer.data(), 2, &buffer[1], 2},  {buffer.data(), 2, nullptr, 2},
        {buffer.data(), 2, &buffer[3], -1},
    };
    for (const auto &c : kBad) {
        status = U_ZERO_ERROR;
        ubidi_writeReverse(c.src, c.length, c.dest, c.capacity, 0, &status);
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    }
}

}  // namespace
