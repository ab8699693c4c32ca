// Bidi lines, runs and index maps: ubidi_setLine, levels, runs in visual
// order (UAX #9 L2 applied to runs), the logical <-> visual maps with
// inserted marks and removed controls, and the reordering of plain level
// arrays.
#include <string.h>

#include "bidi/bidi_impl.h"

// Turns resolved embedding levels into display order: it cuts a line out of a resolved paragraph,
// groups levels into runs, reorders the runs and answers index and map queries from them. Runs are
// built lazily by getRuns, which runCount == -1 triggers, so the queries that walk runs call it
// first. Afterwards visualLimit is cumulative in visual order, and walkers carry a running
// visualStart to recover a run's length. Mark flags or a negative control count in insertRemove
// then shift indexes between the plain visual order and the final output. The last functions apply
// the same reversal rule to bare level arrays and need no UBiDi object.
U_NAMESPACE_BEGIN
namespace bidi {
namespace {

// The start of the line's trailing whitespace (L1): whitespace-like
// characters at the end, then characters already at the paragraph level.
void setTrailingWSStart(UBiDi *b) {
    const uint8_t *dirProps = b->dirProps;
    const UBiDiLevel *levels = b->levels;
    int32_t start = b->length;
    const UBiDiLevel paraLevel = b->paraLevel;
    // Reads the last class, so the line must hold at least one character; ubidi_setLine ensures
    // this by rejecting start >= limit.
    if (noContext(dirProps[start - 1]) == B) {
        b->trailingWSStart = start;  // the separator has the paragraph level already
        return;
    }
    while (start > 0 && (flagNC(dirProps[start - 1]) & MASK_WS)) {
        --start;
    }
    // Text already at the paragraph level can join the trailing run without changing its order,
    // which saves a run. With paragraph level 0, levels 0 0 1 1 0 0 and a space at the end, the
    // first loop stops at 5 and this one at 4.
    while (start > 0 && levels[start - 1] == paraLevel) {
        --start;
    }
    b->trailingWSStart = start;
}

// Uses the array embedded in the object, so text of one level needs no allocation and cannot fail
// here.
void getSingleRun(UBiDi *b, UBiDiLevel level) {
    b->runs = b->simpleRuns;
    b->runCount = 1;
    b->runs[0].logicalStart = makeIndexOddPair(0, level);
    b->runs[0].visualLimit = b->length;
    b->runs[0].insertRemove = 0;
}

// Both ends are inclusive, and a sequence of one run is left as it is.
void reverseRuns(Run *runs, int32_t first, int32_t last) {
    while (first < last) {
        Run t = runs[first];
        runs[first++] = runs[last];
        runs[last--] = t;
    }
}

// L2 over runs: from the highest level down to the lowest odd level, reverse
// every sequence of runs at that level or higher. The trailing whitespace
// run stays at the end until the last step.
void reorderLine(UBiDi *b, UBiDiLevel minLevel, UBiDiLevel maxLevel) {
    // Neighbouring runs differ in level. With levels 0 and 1 alone, a level 1 run stands between
    // level 0 runs, so any sequence to reverse is one run long and the order is already right.
    // Reversal inside a run is expressed by its odd bit, not here.
    if (maxLevel <= (minLevel | 1)) {
        return;
    }
    const bool lowestOdd = (minLevel & 1) != 0;
    ++minLevel;
    Run *runs = b->runs;
    const UBiDiLevel *levels = b->levels;
    int32_t runCount = b->runCount;
    // Leaves the trailing whitespace run out of the loop below. Its characters may still carry
    // other levels in the array, so comparing them would give a wrong grouping.
    if (b->trailingWSStart < b->length) {
        --runCount;
    }
    // The decrement before the test skips the highest level, where each sequence is a single run.
    // With levels 0 to 2 just the pass for level 1 is made. With levels 1 and 2 the loop does
    // nothing and the full reversal below does the work.
    while (--maxLevel >= minLevel) {
        int32_t firstRun = 0;
        for (;;) {
            // logicalStart is still a plain index at this point and can index levels directly;
            // getRuns adds the odd bit after the reordering.
            while (firstRun < runCount && levels[runs[firstRun].logicalStart] < maxLevel) {
                ++firstRun;
            }
            if (firstRun >= runCount) {
                break;
            }
            int32_t limitRun = firstRun;
            while (++limitRun < runCount && levels[runs[limitRun].logicalStart] >= maxLevel) {
            }
            reverseRuns(runs, firstRun, limitRun - 1);
            if (limitRun == runCount) {
                break;
            }
            // The run at limitRun is already known to be below this level, so the search resumes
            // after it.
            firstRun = limitRun + 1;
        }
    }
    // When the lowest level is odd, all runs belong to one sequence. This uses the full run count,
    // so the trailing whitespace run moves to the left end of a right-to-left line.
    if (lowestOdd) {
        reverseRuns(runs, 0, b->runCount - 1);
    }
}

// The index of the run that contains logicalIndex, or -1.
int32_t getRunFromLogicalIndex(const UBiDi *b, int32_t logicalIndex) {
    // The runs are in visual order, so their logical starts are not sorted and a linear walk is
    // needed. Lengths come from differences of visualLimit, so this works only once getRuns has
    // made the limits cumulative.
    const Run *runs = b->runs;
    int32_t visualStart = 0;
    for (int32_t i = 0; i < b->runCount; ++i) {
        int32_t length = runs[i].visualLimit - visualStart;
        int32_t logicalStart = runIndex(runs[i].logicalStart);
        if (logicalIndex >= logicalStart && logicalIndex < logicalStart + length) {
            return i;
        }
        visualStart += length;
    }
    return -1;
}

}  // namespace

bool getRuns(UBiDi *b, UErrorCode *pErrorCode) {
    // A count of zero or more means the runs are ready. A failed build leaves or puts back -1, so
    // a later call starts again from scratch.
    if (b->runCount >= 0) {
        return true;
    }
    if (b->direction != UBIDI_MIXED) {
        getSingleRun(b, b->paraLevel);
    } else {
        const int32_t length = b->length;
        const UBiDiLevel *levels = b->levels;
        const int32_t limit = b->trailingWSStart;
        int32_t runCount = 0;
        // The start value -1 matches no level, so the first character opens a run. This pass only
        // counts, to size the allocation before anything is written.
        for (int32_t i = 0, level = -1; i < limit; ++i) {
            if (levels[i] != level) {
                ++runCount;
                level = levels[i];
            }
        }
        if (runCount == 1 && limit == length) {
            getSingleRun(b, levels[0]);
        } else {
            // The minimum starts at the top of the level range, so the first real level replaces
            // it.
            UBiDiLevel minLevel = UBIDI_MAX_EXPLICIT_LEVEL + 1, maxLevel = 0;
            if (limit < length) {
                ++runCount;
            }
            if (!getMemory(reinterpret_cast<void **>(&b->runsMemory), &b->runsSize,
                           b->mayAllocateRuns, runCount * (int32_t)sizeof(Run))) {
                *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
                return false;
            }
            Run *runs = b->runsMemory;
            int32_t r = 0, i = 0;
            while (i < limit) {
                int32_t start = i;
                UBiDiLevel level = levels[i];
                if (level < minLevel) minLevel = level;
                if (level > maxLevel) maxLevel = level;
                while (++i < limit && levels[i] == level) {
                }
                runs[r].logicalStart = start;
                runs[r].visualLimit = i - start;  // a length until reordered
                runs[r].insertRemove = 0;
                ++r;
            }
            if (limit < length) {
                runs[r].logicalStart = limit;
                runs[r].visualLimit = length - limit;
                runs[r].insertRemove = 0;
                // Only the minimum takes in the paragraph level. If that level is odd and the
                // lowest, reorderLine must do its final full reversal to place the trailing run.
                // The maximum can ignore it because the trailing run takes no part in the
                // per-level loop.
                if (b->paraLevel < minLevel) {
                    minLevel = b->paraLevel;
                }
            }
            // The runs must be stored in the object before reorderLine, which reads them from
            // there.
            b->runs = runs;
            b->runCount = runCount;
            reorderLine(b, minLevel, maxLevel);
            int32_t visualLimit = 0;
            for (i = 0; i < runCount; ++i) {
                int32_t start = runs[i].logicalStart;
                // The trailing whitespace run is at the paragraph level, whatever
                // levels its characters had in the paragraph.
                UBiDiLevel level = start == limit ? b->paraLevel : levels[start];
                runs[i].logicalStart = makeIndexOddPair(start, level);
                // Turns lengths into cumulative limits, now that the order is final: lengths 3, 2,
                // 4 become limits 3, 5, 9.
                visualLimit = runs[i].visualLimit += visualLimit;
            }
        }
    }
    // Marks and removed controls, per run.
    const InsertPoints &ip = b->insertPoints;
    // Flags are combined with OR, so several points in one run with the same flag still yield one
    // mark.
    for (int32_t i = 0; i < ip.size; ++i) {
        int32_t run = getRunFromLogicalIndex(b, ip.points[i].pos);
        if (run < 0) {
            // Makes the runs invalid again, so that no later query uses a set with only part of
            // its flags.
            b->runCount = -1;
            *pErrorCode = U_INVALID_STATE_ERROR;
            return false;
        }
        b->runs[run].insertRemove |= ip.points[i].flag;
    }
    // Lowers insertRemove by one for each control, so a run without marks that holds two controls
    // ends at -2. Testing single code units is enough, since these controls all lie in the BMP.
    if (b->controlCount > 0) {
        for (int32_t i = 0; i < b->length; ++i) {
            if (isBidiControlChar(b->text[i])) {
                int32_t run = getRunFromLogicalIndex(b, i);
                if (run < 0) {
                    b->runCount = -1;
                    *pErrorCode = U_INVALID_STATE_ERROR;
                    return false;
                }
                --b->runs[run].insertRemove;
            }
        }
    }
    return true;
}

namespace {

// The level of the run that contains the index (see ubidi_getLevelAt).
UBiDiLevel levelAt(const UBiDi *b, int32_t charIndex) {
    // Text of one direction has all of it at the (adjusted) paragraph level;
    // the levels array is not written then.
    if (b->direction != UBIDI_MIXED) {
        return b->paraLevel;
    }
    // From trailingWSStart on, the array may still hold levels from before the whitespace was
    // reset. paraLevelAt looks at the character's own context bit when a default level was asked
    // for, so paragraphs in one text can have different answers.
    if (charIndex >= b->trailingWSStart) {
        return paraLevelAt(b, charIndex);
    }
    return b->levels[charIndex];
}

// Counts the controls in the first n characters of a run in visual order.
int32_t controlsBefore(const UChar *text, int32_t logicalStart, int32_t length, bool even,
                       int32_t n) {
    // The caller must keep n within the run's length. An odd run is read from its logical end:
    // with start 10, length 5 and n = 2, the characters tested are 14 and 13.
    int32_t count = 0;
    for (int32_t j = 0; j < n; ++j) {
        int32_t k = even ? logicalStart + j : logicalStart + length - 1 - j;
        if (isBidiControlChar(text[k])) {
            ++count;
        }
    }
    return count;
}

}  // namespace
}  // namespace bidi
U_NAMESPACE_END

using namespace zyl_4_1::bidi;

// ---- Lines ----

U_CAPI void U_EXPORT2 ubidi_setLine(const UBiDi *pParaBiDi, int32_t start, int32_t limit,
                                    UBiDi *pLineBiDi, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (!isValidPara(pParaBiDi)) {
        *pErrorCode = U_INVALID_STATE_ERROR;
        return;
    }
    if (start < 0 || start >= limit || limit > pParaBiDi->length || pLineBiDi == nullptr ||
        pLineBiDi == pParaBiDi) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // Both ends must fall into the same paragraph, because the line carries a single paragraph
    // level.
    if (ubidi_getParagraph(pParaBiDi, start, nullptr, nullptr, nullptr, pErrorCode) !=
        ubidi_getParagraph(pParaBiDi, limit - 1, nullptr, nullptr, nullptr, pErrorCode)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    UBiDi *line = pLineBiDi;
    const int32_t length = limit - start;
    // Cleared first and set again by the last statement, so the validity checks reject the line
    // while its fields are half filled. The argument checks above return before touching the line.
    line->pParaBiDi = nullptr;
    // The line borrows text, classes and levels as pointers into the paragraph's arrays. The
    // paragraph must therefore stay alive and unchanged for as long as the line is used.
    line->text = pParaBiDi->text + start;
    line->length = line->originalLength = line->resultLength = length;
    line->paraLevel = paraLevelAt(pParaBiDi, start);
    line->defaultParaLevel = 0;  // one paragraph: its level is the line's
    line->paraCount = pParaBiDi->paraCount;
    line->paras = nullptr;  // answered by the paragraph object
    line->runs = nullptr;
    // Drops runs from an earlier use of the line object, so the next query rebuilds them.
    line->runCount = -1;
    line->flags = 0;
    line->reorderingMode = pParaBiDi->reorderingMode;
    line->reorderingOptions = pParaBiDi->reorderingOptions;
    line->isInverse = pParaBiDi->isInverse;
    line->orderParagraphsLTR = pParaBiDi->orderParagraphsLTR;
    line->lastArabicPos = -1;
    // Insert points are not carried over to a line, so its runs get no mark flags and its result
    // length counts no marks.
    line->insertPoints.size = 0;
    line->insertPoints.confirmed = 0;
    line->controlCount = 0;
    // Counts again within the line's own range: ten units with two controls give a result length
    // of 8.
    if (pParaBiDi->controlCount > 0) {
        for (int32_t j = start; j < limit; ++j) {
            if (isBidiControlChar(pParaBiDi->text[j])) {
                ++line->controlCount;
            }
        }
        line->resultLength -= line->controlCount;
    }
    line->dirProps = pParaBiDi->dirProps + start;
    line->levels = pParaBiDi->levels == nullptr ? nullptr : pParaBiDi->levels + start;

    // A paragraph of one direction may have no levels array, so nothing here reads it. The line
    // takes the paragraph's paraLevel in place of the value derived above, because levelAt answers
    // from that field for such text.
    if (pParaBiDi->direction != UBIDI_MIXED) {
        line->direction = pParaBiDi->direction;
        line->paraLevel = pParaBiDi->paraLevel;
        // Clamps the paragraph's whitespace start to the line: a start of 8 becomes 3 in a line
        // covering 5 to 12.
        if (pParaBiDi->trailingWSStart <= start) {
            line->trailingWSStart = 0;
        } else if (pParaBiDi->trailingWSStart < limit) {
            line->trailingWSStart = pParaBiDi->trailingWSStart - start;
        } else {
            line->trailingWSStart = length;
        }
    } else {
        const UBiDiLevel *levels = line->levels;
        setTrailingWSStart(line);
        const int32_t trailingWSStart = line->trailingWSStart;
        // The whole line is whitespace or text at the paragraph level, so the level's parity is
        // the direction.
        if (trailingWSStart == 0) {
            line->direction = (UBiDiDirection)(line->paraLevel & 1);
        } else {
            // Only parity matters for the direction: levels 0 and 2 are both left-to-right. A
            // trailing part whose paragraph level has the other parity makes the line mixed even
            // if the text before it is uniform.
            UBiDiLevel level = levels[0] & 1;
            if (trailingWSStart < length && (line->paraLevel & 1) != level) {
                line->direction = UBIDI_MIXED;
            } else {
                line->direction = (UBiDiDirection)level;
                for (int32_t i = 1; i < trailingWSStart; ++i) {
                    if ((levels[i] & 1) != level) {
                        line->direction = UBIDI_MIXED;
                        break;
                    }
                }
            }
        }
        // A uniform line answers level queries from paraLevel, so that level must have the parity
        // of the direction. Left-to-right rounds up to even (1 becomes 2) and right-to-left up to
        // odd (0 becomes 1, 2 becomes 3). A trailingWSStart of 0 marks the whole line as being at
        // this level.
        if (line->direction == UBIDI_LTR) {
            line->paraLevel = (UBiDiLevel)((line->paraLevel + 1) & ~1);
            line->trailingWSStart = 0;
        } else if (line->direction == UBIDI_RTL) {
            line->paraLevel |= 1;
            line->trailingWSStart = 0;
        }
    }
    line->pParaBiDi = pParaBiDi;
}

// ---- Levels ----

U_CAPI UBiDiLevel U_EXPORT2 ubidi_getLevelAt(const UBiDi *b, int32_t charIndex) {
    // There is no status to report, so an invalid object or index gives 0, which a caller cannot
    // tell from a real level 0.
    if (!isValidParaOrLine(b) || charIndex < 0 || charIndex >= b->length) {
        return 0;
    }
    return levelAt(b, charIndex);
}

U_CAPI const UBiDiLevel *U_EXPORT2 ubidi_getLevels(UBiDi *b, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (!isValidParaOrLine(b)) {
        *pErrorCode = U_INVALID_STATE_ERROR;
        return nullptr;
    }
    const int32_t length = b->length;
    if (length <= 0) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    const int32_t start = b->direction == UBIDI_MIXED ? b->trailingWSStart : 0;
    // The array is already complete, either because there is no trailing whitespace or because an
    // earlier call filled it in.
    if (start == length) {
        return b->levels;
    }
    // Fill in the trailing whitespace (or everything) in the object's own
    // buffer: a line never writes into its paragraph's levels.
    if (!getLevelsMemory(b, length)) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    UBiDiLevel *levels = b->levelsMemory;
    // A line's levels point into its paragraph and must be copied first. An object whose levels
    // are already in its own buffer needs no copy, and memcpy must not be given overlapping
    // ranges.
    if (start > 0 && levels != b->levels) {
        memcpy(levels, b->levels, (size_t)start);
    }
    memset(levels + start, b->paraLevel, (size_t)(length - start));
    b->levels = levels;
    // The whole array is valid now, so levelAt may read all of it for mixed text, and the next
    // call on such text returns at once. The array belongs to the object, and the caller must not
    // free it.
    b->trailingWSStart = length;
    return levels;
}

// ---- Runs ----

U_CAPI void U_EXPORT2 ubidi_getLogicalRun(const UBiDi *b, int32_t logicalPosition,
                                          int32_t *pLogicalLimit, UBiDiLevel *pLevel) {
    UErrorCode status = U_ZERO_ERROR;
    // With no status parameter, a bad position or a failed run build leaves the output parameters
    // unwritten, so callers should set them beforehand.
    if (!isValidParaOrLine(b) || logicalPosition < 0 || logicalPosition >= b->length) {
        return;
    }
    UBiDi *w = const_cast<UBiDi *>(b);  // runs are computed lazily
    if (!getRuns(w, &status)) {
        return;
    }
    int32_t run = 0, visualStart = 0, logicalLimit = 0;
    for (; run < b->runCount; ++run) {
        int32_t length = b->runs[run].visualLimit - visualStart;
        int32_t logicalFirst = runIndex(b->runs[run].logicalStart);
        if (logicalPosition >= logicalFirst && logicalPosition < logicalFirst + length) {
            logicalLimit = logicalFirst + length;
            break;
        }
        visualStart += length;
    }
    // No run covers this position, so there is no limit or level to report.
    if (run == b->runCount) {
        return;
    }
    if (pLogicalLimit != nullptr) {
        *pLogicalLimit = logicalLimit;
    }
    if (pLevel != nullptr) {
        // In the runs-only mode the answer is just the run's direction as 0 or 1, not a stored
        // level.
        if (b->reorderingMode == UBIDI_REORDER_RUNS_ONLY) {
            *pLevel = isEvenRun(b->runs[run].logicalStart) ? 0 : 1;
        } else {
            *pLevel = levelAt(b, logicalPosition);
        }
    }
}

U_CAPI int32_t U_EXPORT2 ubidi_countRuns(UBiDi *b, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return -1;
    }
    if (!isValidParaOrLine(b)) {
        *pErrorCode = U_INVALID_STATE_ERROR;
        return -1;
    }
    // Builds the runs if needed, so a caller that checks its status here has them ready for
    // ubidi_getVisualRun.
    if (!getRuns(b, pErrorCode)) {
        return -1;
    }
    return b->runCount;
}

U_CAPI UBiDiDirection U_EXPORT2 ubidi_getVisualRun(UBiDi *b, int32_t runIndex_,
                                                   int32_t *pLogicalStart, int32_t *pLength) {
    UErrorCode status = U_ZERO_ERROR;
    // getRuns has to come before the range test, because runCount is -1 until then. Failure
    // returns UBIDI_LTR with the outputs unwritten, so loops should be bounded by ubidi_countRuns.
    if (!isValidParaOrLine(b) || !getRuns(b, &status) || runIndex_ < 0 ||
        runIndex_ >= b->runCount) {
        return UBIDI_LTR;
    }
    int32_t start = b->runs[runIndex_].logicalStart;
    if (pLogicalStart != nullptr) {
        *pLogicalStart = runIndex(start);
    }
    if (pLength != nullptr) {
        *pLength = b->runs[runIndex_].visualLimit -
                   (runIndex_ > 0 ? b->runs[runIndex_ - 1].visualLimit : 0);
    }
    return isEvenRun(start) ? UBIDI_LTR : UBIDI_RTL;
}

// ---- Index maps ----

U_CAPI int32_t U_EXPORT2 ubidi_getVisualIndex(UBiDi *b, int32_t logicalIndex,
                                              UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return -1;
    }
    if (!isValidParaOrLine(b)) {
        *pErrorCode = U_INVALID_STATE_ERROR;
        return -1;
    }
    if (logicalIndex < 0 || logicalIndex >= b->length) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    if (!getRuns(b, pErrorCode)) {
        return -1;
    }
    const Run *runs = b->runs;
    int32_t visualIndex = UBIDI_MAP_NOWHERE;
    int32_t run = 0, visualStart = 0;
    for (; run < b->runCount; ++run) {
        int32_t length = runs[run].visualLimit - visualStart;
        int32_t offset = logicalIndex - runIndex(runs[run].logicalStart);
        if (offset >= 0 && offset < length) {
            // In an odd run the offset counts back from the visual end. With logical start 10,
            // length 5 and visual start 3, index 11 has offset 1 and lands at 3 + 5 - 1 - 1 = 6.
            visualIndex = isEvenRun(runs[run].logicalStart) ? visualStart + offset
                                                            : visualStart + length - offset - 1;
            break;
        }
        visualStart += length;
    }
    if (visualIndex == UBIDI_MAP_NOWHERE) {
        return UBIDI_MAP_NOWHERE;
    }
    if (b->insertPoints.size > 0) {
        // every mark written before this position
        int32_t markFound = 0;
        // The loop needs no limit, since run is a valid index and ends it. A mark before the
        // character's own run counts, one after that run does not: marks before and after run 0
        // shift an index in run 1 by 2.
        for (int32_t i = 0;; ++i) {
            int32_t insertRemove = runs[i].insertRemove;
            if (insertRemove & (LRM_BEFORE | RLM_BEFORE)) {
                ++markFound;
            }
            if (i == run) {
                return visualIndex + markFound;
            }
            if (insertRemove & (LRM_AFTER | RLM_AFTER)) {
                ++markFound;
            }
        }
    } else if (b->controlCount > 0) {
        // A removed control has no place in the output.
        if (isBidiControlChar(b->text[logicalIndex])) {
            return UBIDI_MAP_NOWHERE;
        }
        int32_t controlFound = 0;
        for (int32_t i = 0; i < run; ++i) {
            // insertRemove is zero or negative here, so subtracting it adds up the controls of the
            // earlier runs.
            controlFound -= runs[i].insertRemove;
        }
        // In the character's own run, only controls displayed before it count. With two in earlier
        // runs and one before it here, visual index 9 becomes 6.
        if (runs[run].insertRemove != 0) {
            int32_t logicalStart = runIndex(runs[run].logicalStart);
            int32_t length = runs[run].visualLimit - visualStart;
            controlFound +=
                controlsBefore(b->text, logicalStart, length, isEvenRun(runs[run].logicalStart),
                               visualIndex - visualStart);
        }
        return visualIndex - controlFound;
    }
    return visualIndex;
}

U_CAPI int32_t U_EXPORT2 ubidi_getLogicalIndex(UBiDi *b, int32_t visualIndex,
                                               UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return -1;
    }
    if (!isValidParaOrLine(b)) {
        *pErrorCode = U_INVALID_STATE_ERROR;
        return -1;
    }
    // The bound is the result length, not the text length, because marks make the output longer
    // and removed controls make it shorter.
    if (visualIndex < 0 || visualIndex >= b->resultLength) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    // Text of one direction with nothing inserted or removed needs no runs: right-to-left text of
    // length 5 maps visual 0 to logical 4.
    if (b->insertPoints.size == 0 && b->controlCount == 0 &&
        b->reorderingMode != UBIDI_REORDER_RUNS_ONLY) {
        if (b->direction == UBIDI_LTR) {
            return visualIndex;
        }
        if (b->direction == UBIDI_RTL) {
            return b->length - visualIndex - 1;
        }
    }
    if (!getRuns(b, pErrorCode)) {
        return -1;
    }
    const Run *runs = b->runs;
    const int32_t runCount = b->runCount;
    if (b->insertPoints.size > 0) {
        // an index on a mark has no logical counterpart
        int32_t markFound = 0, visualStart = 0;
        // visualStart + markFound is where the run begins in the output. Take limits 3 and 5 with
        // a mark before run 0: index 0 is the mark, index 2 becomes 1, and index 4 passes run 0
        // and becomes 3, the first character of run 1. The search below then works on an index
        // without marks.
        for (int32_t i = 0; i < runCount; ++i) {
            int32_t length = runs[i].visualLimit - visualStart;
            int32_t insertRemove = runs[i].insertRemove;
            if (insertRemove & (LRM_BEFORE | RLM_BEFORE)) {
                if (visualIndex <= visualStart + markFound) {
                    return UBIDI_MAP_NOWHERE;
                }
                ++markFound;
            }
            if (visualIndex < runs[i].visualLimit + markFound) {
                visualIndex -= markFound;
                break;
            }
            if (insertRemove & (LRM_AFTER | RLM_AFTER)) {
                if (visualIndex == visualStart + length + markFound) {
                    return UBIDI_MAP_NOWHERE;
                }
                ++markFound;
            }
            visualStart += length;
        }
    } else if (b->controlCount > 0) {
        // find the run in the output without controls, then the character
        int32_t controlFound = 0, visualStart = 0;
        for (int32_t i = 0; i < runCount; ++i) {
            int32_t length = runs[i].visualLimit - visualStart;
            int32_t insertRemove = runs[i].insertRemove;
            // insertRemove is negative, so this is the run's limit in the output without controls.
            // With limits 4 and 9 and one control in run 0, the output limits are 3 and 8; index 5
            // skips run 0 and becomes 6.
            if (visualIndex >= runs[i].visualLimit - controlFound + insertRemove) {
                controlFound -= insertRemove;
                visualStart += length;
                continue;
            }
            if (insertRemove == 0) {
                visualIndex += controlFound;
                break;
            }
            int32_t logicalStart = runIndex(runs[i].logicalStart);
            bool even = isEvenRun(runs[i].logicalStart);
            // The offset among the characters kept in this run. The loop walks in visual order,
            // skips controls and counts down to the wanted character, whose logical index is final
            // and needs no further search.
            int32_t want = visualIndex - (visualStart - controlFound);
            for (int32_t j = 0; j < length; ++j) {
                int32_t k = even ? logicalStart + j : logicalStart + length - 1 - j;
                if (isBidiControlChar(b->text[k])) {
                    continue;
                }
                if (want-- == 0) {
                    return k;
                }
            }
            return UBIDI_MAP_NOWHERE;  // not reached
        }
    }
    int32_t i = 0;
    // Visual limits grow from run to run, so the wanted run is the first whose limit exceeds the
    // index. A short list is scanned, a longer one is searched by halving.
    if (runCount <= 10) {
        while (i < runCount && visualIndex >= runs[i].visualLimit) {
            ++i;
        }
    } else {
        int32_t begin = 0, limit = runCount;
        for (;;) {
            i = (begin + limit) / 2;
            if (visualIndex >= runs[i].visualLimit) {
                begin = i + 1;
            } else if (i == 0 || visualIndex >= runs[i - 1].visualLimit) {
                break;
            } else {
                limit = i;
            }
            // An empty interval ends the search. If the index lies past the last limit, begin has
            // reached runCount and the test below reports no match.
            if (begin >= limit) {
                i = begin;
                break;
            }
        }
    }
    if (i >= runCount) {
        return UBIDI_MAP_NOWHERE;
    }
    int32_t start = runs[i].logicalStart;
    if (isEvenRun(start)) {
        return visualIndex - (i > 0 ? runs[i - 1].visualLimit : 0) + start;
    }
    // Mirrors the formula in ubidi_getVisualIndex: logical start 10, limit 8 and visual index 6
    // give 10 + 8 - 6 - 1 = 11. The even case can add start unmasked, since its top bit is clear.
    return runIndex(start) + runs[i].visualLimit - visualIndex - 1;
}

namespace {

// The checks of both map functions, and the runs they walk.
bool prepareMap(UBiDi *b, const int32_t *indexMap, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return false;
    }
    if (!isValidParaOrLine(b)) {
        *pErrorCode = U_INVALID_STATE_ERROR;
        return false;
    }
    if (indexMap == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    // The size of the map cannot be checked, so the caller must supply enough entries: b->length
    // for the logical map and b->resultLength for the visual one.
    return getRuns(b, pErrorCode);
}

}  // namespace

U_CAPI void U_EXPORT2 ubidi_getLogicalMap(UBiDi *b, int32_t *indexMap, UErrorCode *pErrorCode) {
    if (!prepareMap(b, indexMap, pErrorCode)) {
        return;
    }
    const int32_t length = b->length;
    const Run *runs = b->runs;
    if (length <= 0) {
        return;
    }
    // Characters that no run covers (bidi controls left out in the runs-only
    // mode) and removed controls map nowhere.
    if (b->resultLength < length || b->reorderingMode == UBIDI_REORDER_RUNS_ONLY) {
        // The run walk writes only positions that some run covers, so the others need a value
        // beforehand.
        for (int32_t i = 0; i < length; ++i) {
            indexMap[i] = UBIDI_MAP_NOWHERE;
        }
    }
    int32_t visualStart = 0;
    for (int32_t j = 0; j < b->runCount; ++j) {
        int32_t logicalStart = runIndex(runs[j].logicalStart);
        int32_t visualLimit = runs[j].visualLimit;
        if (isEvenRun(runs[j].logicalStart)) {
            while (visualStart < visualLimit) {
                indexMap[logicalStart++] = visualStart++;
            }
        } else {
            // Starts one past the run's logical end and steps back: for start 10 and visual
            // positions 3 to 7, entry 14 gets 3 and entry 10 gets 7.
            logicalStart += visualLimit - visualStart;
            while (visualStart < visualLimit) {
                indexMap[--logicalStart] = visualStart++;
            }
        }
    }
    // The map so far ignores marks. This pass moves a whole run by the marks written ahead of it,
    // including its own leading mark; its trailing mark affects only later runs.
    if (b->insertPoints.size > 0) {
        int32_t markFound = 0;
        visualStart = 0;
        for (int32_t i = 0; i < b->runCount; ++i) {
            int32_t length1 = runs[i].visualLimit - visualStart;
            int32_t insertRemove = runs[i].insertRemove;
            if (insertRemove & (LRM_BEFORE | RLM_BEFORE)) {
                ++markFound;
            }
            if (markFound > 0) {
                int32_t logicalStart = runIndex(runs[i].logicalStart);
                for (int32_t j = logicalStart; j < logicalStart + length1; ++j) {
                    indexMap[j] += markFound;
                }
            }
            if (insertRemove & (LRM_AFTER | RLM_AFTER)) {
                ++markFound;
            }
            visualStart += length1;
        }
    } else if (b->controlCount > 0) {
        int32_t controlFound = 0;
        visualStart = 0;
        for (int32_t i = 0; i < b->runCount; ++i) {
            int32_t length1 = runs[i].visualLimit - visualStart;
            int32_t insertRemove = runs[i].insertRemove;
            visualStart += length1;
            // Both parts are zero or more once the sign is turned, so the sum is zero only when
            // neither has a control.
            if (controlFound - insertRemove == 0) {
                continue;  // no controls so far nor in this run
            }
            int32_t logicalStart = runIndex(runs[i].logicalStart);
            bool even = isEvenRun(runs[i].logicalStart);
            if (insertRemove == 0) {
                for (int32_t j = logicalStart; j < logicalStart + length1; ++j) {
                    indexMap[j] -= controlFound;
                }
                continue;
            }
            // Walks in visual order, so a character is lowered by exactly the controls displayed
            // before it. Logical order would give wrong counts in an odd run.
            for (int32_t j = 0; j < length1; ++j) {
                int32_t k = even ? logicalStart + j : logicalStart + length1 - 1 - j;
                if (isBidiControlChar(b->text[k])) {
                    ++controlFound;
                    indexMap[k] = UBIDI_MAP_NOWHERE;
                } else {
                    indexMap[k] -= controlFound;
                }
            }
        }
    }
}

U_CAPI void U_EXPORT2 ubidi_getVisualMap(UBiDi *b, int32_t *indexMap, UErrorCode *pErrorCode) {
    if (!prepareMap(b, indexMap, pErrorCode)) {
        return;
    }
    if (b->resultLength <= 0) {
        return;
    }
    const Run *runs = b->runs;
    const int32_t runCount = b->runCount;
    int32_t *pi = indexMap;
    int32_t visualStart = 0;
    // The map holds result-length entries: with removed controls, their
    // entries are never written.
    const bool skipControls = b->insertPoints.size == 0 && b->controlCount > 0;
    for (int32_t j = 0; j < runCount; ++j) {
        const int32_t length = runs[j].visualLimit - visualStart;
        const int32_t logicalStart = runIndex(runs[j].logicalStart);
        const bool even = isEvenRun(runs[j].logicalStart);
        // Without this flag the text need not be examined, and the run's indexes are written
        // straight through.
        const bool controls = skipControls && runs[j].insertRemove != 0;
        for (int32_t k = 0; k < length; ++k) {
            int32_t logical = even ? logicalStart + k : logicalStart + length - 1 - k;
            if (!controls || !isBidiControlChar(b->text[logical])) {
                *pi++ = logical;
            }
        }
        visualStart = runs[j].visualLimit;
    }
    if (b->insertPoints.size > 0) {
        // Shift the entries into place from the end, with -1 for each mark.
        int32_t markFound = countRunMarks(b);
        // Moving from the end lets the shift happen in place: while marks remain, k stays above
        // the entry being read. With limits 3 and 5 and a mark before run 1, entries 4 and 3 move
        // to 5 and 4, entry 3 becomes the mark, and entries 0 to 2 already stand right, so the
        // loops stop.
        int32_t k = visualStart + markFound;
        for (int32_t i = runCount - 1; i >= 0 && markFound > 0; --i) {
            int32_t insertRemove = runs[i].insertRemove;
            if (insertRemove & (LRM_AFTER | RLM_AFTER)) {
                indexMap[--k] = UBIDI_MAP_NOWHERE;
                --markFound;
            }
            int32_t start = i > 0 ? runs[i - 1].visualLimit : 0;
            for (int32_t j = runs[i].visualLimit - 1; j >= start && markFound > 0; --j) {
                indexMap[--k] = indexMap[j];
            }
            if (insertRemove & (LRM_BEFORE | RLM_BEFORE)) {
                indexMap[--k] = UBIDI_MAP_NOWHERE;
                --markFound;
            }
        }
    }
}

// ---- Plain level arrays ----

namespace {

// Validates the levels and starts the map as the identity; false when there
// is nothing to do.
bool prepareReorder(const UBiDiLevel *levels, int32_t length, int32_t *indexMap,
                    UBiDiLevel *pMinLevel, UBiDiLevel *pMaxLevel) {
    // Levels are validated before the identity is written, so rejected input leaves the map
    // untouched.
    if (levels == nullptr || length <= 0 || indexMap == nullptr) {
        return false;
    }
    UBiDiLevel minLevel = UBIDI_MAX_EXPLICIT_LEVEL + 1, maxLevel = 0;
    for (int32_t i = 0; i < length; ++i) {
        UBiDiLevel level = levels[i];
        if (level > UBIDI_MAX_EXPLICIT_LEVEL + 1) {
            return false;
        }
        if (level < minLevel) minLevel = level;
        if (level > maxLevel) maxLevel = level;
    }
    *pMinLevel = minLevel;
    *pMaxLevel = maxLevel;
    for (int32_t i = 0; i < length; ++i) {
        indexMap[i] = i;
    }
    // One even level throughout keeps the identity. One odd level still needs a full reversal, so
    // it is not a shortcut.
    return !(minLevel == maxLevel && (minLevel & 1) == 0);
}

// Both variants reverse the same spans but keep inverse maps. For levels 0 1 2 2, the logical map
// ends as 0 3 1 2 (where a character goes) and the visual map as 0 2 3 1 (which character stands
// there). Spans found in levels stay valid after earlier passes, since a span at a lower level
// wholly contains those above it.
template <bool kLogical>
void reorderLevels(const UBiDiLevel *levels, int32_t length, int32_t *indexMap) {
    UBiDiLevel minLevel, maxLevel;
    if (!prepareReorder(levels, length, indexMap, &minLevel, &maxLevel)) {
        return;
    }
    // Reversal stops at the lowest odd level: a minimum of 0 gives 1, and 2 gives 3.
    minLevel |= 1;
    // Unlike in reorderLine, the highest level is included, because equal levels may stand side by
    // side here.
    for (int level = maxLevel; level >= minLevel; --level) {
        int32_t start = 0;
        for (;;) {
            while (start < length && levels[start] < level) {
                ++start;
            }
            if (start >= length) {
                break;
            }
            int32_t limit = start;
            while (++limit < length && levels[limit] >= level) {
            }
            if (kLogical) {
                // The span occupies visual positions start to limit - 1, and subtracting from the
                // sum of the two ends mirrors a position within it.
                const int32_t sum = start + limit - 1;
                for (int32_t i = start; i < limit; ++i) {
                    indexMap[i] = sum - indexMap[i];
                }
            } else {
                for (int32_t i = start, j = limit - 1; i < j; ++i, --j) {
                    int32_t t = indexMap[i];
                    indexMap[i] = indexMap[j];
                    indexMap[j] = t;
                }
            }
            if (limit == length) {
                break;
            }
            start = limit + 1;
        }
    }
}

}  // namespace

U_CAPI void U_EXPORT2 ubidi_reorderLogical(const UBiDiLevel *levels, int32_t length,
                                           int32_t *indexMap) {
    reorderLevels<true>(levels, length, indexMap);
}

U_CAPI void U_EXPORT2 ubidi_reorderVisual(const UBiDiLevel *levels, int32_t length,
                                          int32_t *indexMap) {
    reorderLevels<false>(levels, length, indexMap);
}

// The length is that of srcMap; destMap needs room for the largest source value plus one. The
// arrays must not overlap, since destMap may be cleared before srcMap is read again.
U_CAPI void U_EXPORT2 ubidi_invertMap(const int32_t *srcMap, int32_t *destMap, int32_t length) {
    if (srcMap == nullptr || destMap == nullptr || length <= 0) {
        return;
    }
    int32_t destLength = -1, count = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (srcMap[i] > destLength) {
            destLength = srcMap[i];
        }
        if (srcMap[i] >= 0) {
            ++count;
        }
    }
    ++destLength;
    // Fewer mapped entries than destination slots means gaps, which must read as unmapped.
    // Skipping the fill otherwise relies on the source values being distinct. For 2 -1 0 there are
    // two entries for three slots, and the result is 2 -1 0.
    if (count < destLength) {
        for (int32_t i = 0; i < destLength; ++i) {
            destMap[i] = UBIDI_MAP_NOWHERE;
        }
    }
    // Negative entries, such as those for marks or removed controls, have no destination and are
    // skipped. If all are negative, nothing is written.
    for (int32_t i = 0; i < length; ++i) {
        if (srcMap[i] >= 0) {
            destMap[srcMap[i]] = i;
        }
    }
}
