// Text in visual order: ubidi_writeReordered (runs in visual order, RTL runs
// reversed, with mirroring, marks of inverse bidi, removed controls or
// reversed output) and ubidi_writeReverse.
#include <string.h>

#include "bidi/bidi_impl.h"
#include "zyl/char_properties.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

// Copies bidi text into a caller's buffer in visual order, or simply backwards.
// ubidi_writeReordered settles the options, then walks the visual runs and hands each to
// writeForward or writeReverse, depending on its direction and the output order, with direction
// marks at the run edges where they are wanted. Output carries the write position and the room
// left from run to run; once the room is used up, the lengths are still added up, so the caller
// learns the full size needed. ubidi_writeReverse treats its whole text as a single run. Both
// entry points refuse a destination that overlaps the source.
U_NAMESPACE_BEGIN
namespace bidi {
namespace {

inline bool isCombining(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ME_MASK)) != 0;
}

// The number of units of src that are not bidi controls.
int32_t lengthWithoutControls(const UChar *src, int32_t srcLength) {
    int32_t length = 0;
    for (int32_t i = 0; i < srcLength; ++i) {
        if (!isBidiControlChar(src[i])) {
            ++length;
        }
    }
    return length;
}

// Copies src in logical order (mirrored, without controls as the options
// say). Returns the output length; U_BUFFER_OVERFLOW_ERROR when it does not
// fit in destSize (which may be negative after an earlier overflow).
int32_t writeForward(const UChar *src, int32_t srcLength, UChar *dest, int32_t destSize,
                     uint16_t options, UErrorCode *pErrorCode) {
    switch (options & (UBIDI_REMOVE_BIDI_CONTROLS | UBIDI_DO_MIRRORING)) {
    case 0:
        if (destSize < srcLength) {
            *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
            return srcLength;
        }
        memcpy(dest, src, (size_t)srcLength * sizeof(UChar));
        return srcLength;
    case UBIDI_DO_MIRRORING: {
        // One check before the loop is enough only while mirror() returns a code point of the same
        // UTF-16 length as its argument; a mapping that grew would write past destSize.
        if (destSize < srcLength) {
            *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
            return srcLength;
        }
        int32_t i = 0, j = 0;
        while (i < srcLength) {
            UChar32 c;
            U16_NEXT(src, i, srcLength, c);
            c = mirror(c);
            U16_APPEND_UNSAFE(dest, j, c);
        }
        return j;
    }
    case UBIDI_REMOVE_BIDI_CONTROLS: {
        int32_t j = 0;
        for (int32_t i = 0; i < srcLength; ++i) {
            UChar c = src[i];
            // Single units can be tested because the bidi controls are all in the BMP: no half of
            // a surrogate pair is one.
            if (isBidiControlChar(c)) {
                continue;
            }
            // The unit at i is not yet written, so the count goes on from i itself. With "a", a
            // control, "b" and destSize 1, the loop stops at i = 2 with j = 1 and returns 1 + 1 =
            // 2.
            if (j >= destSize) {
                *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
                return j + lengthWithoutControls(src + i, srcLength - i);
            }
            dest[j++] = c;
        }
        return j;
    }
    // Both options are set. The output length is not known beforehand, so room is checked for each
    // code point, which also keeps a surrogate pair from being split at the end of the buffer.
    default: {
        int32_t i = 0, j = 0;
        while (i < srcLength) {
            UChar32 c;
            U16_NEXT(src, i, srcLength, c);
            if (isBidiControlChar(c)) {
                continue;
            }
            c = mirror(c);
            if (j + (int32_t)U16_LENGTH(c) > destSize) {
                *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
                // the rest only counted
                int32_t rest = j + (int32_t)U16_LENGTH(c);
                while (i < srcLength) {
                    U16_NEXT(src, i, srcLength, c);
                    if (!isBidiControlChar(c)) {
                        rest += U16_LENGTH(mirror(c));
                    }
                }
                return rest;
            }
            U16_APPEND_UNSAFE(dest, j, c);
        }
        return j;
    }
    }
}

// Writes src reversed by code point (or by base and its combining marks
// with UBIDI_KEEP_BASE_COMBINING), mirrored and without controls as the
// options say.
int32_t writeReverse(const UChar *src, int32_t srcLength, UChar *dest, int32_t destSize,
                     uint16_t options, UErrorCode *pErrorCode) {
    switch (options &
            (UBIDI_REMOVE_BIDI_CONTROLS | UBIDI_DO_MIRRORING | UBIDI_KEEP_BASE_COMBINING)) {
    case 0:
    case UBIDI_KEEP_BASE_COMBINING: {
        if (destSize < srcLength) {
            *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
            return srcLength;
        }
        // By code point (pairs keep their order), or by a base and the
        // combining marks after it.
        const bool keepBase = options & UBIDI_KEEP_BASE_COMBINING;
        // Groups are taken from the end of src, and each is copied forwards. For "e", U+0301, "a"
        // the first group is "a"; the second steps back over the mark to "e", giving "a", "e",
        // U+0301. Marks at the very start of src have no base and form a group of their own, since
        // the inner loop ends at i = 0.
        int32_t j = 0;
        for (int32_t i = srcLength; i > 0;) {
            int32_t limit = i;
            UChar32 c;
            do {
                U16_PREV(src, 0, i, c);
            } while (keepBase && i > 0 && isCombining(c));
            for (int32_t k = i; k < limit; ++k) {
                dest[j++] = src[k];
            }
        }
        return srcLength;
    }
    default: {
        const bool remove = (options & UBIDI_REMOVE_BIDI_CONTROLS) != 0;
        // The full length is counted first, so on overflow nothing is written and the result is
        // still exact.
        int32_t length = remove ? lengthWithoutControls(src, srcLength) : srcLength;
        if (destSize < length) {
            *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
            return length;
        }
        int32_t j = 0;
        for (int32_t i = srcLength; i > 0;) {
            int32_t limit = i;
            UChar32 c;
            U16_PREV(src, 0, i, c);
            // A control is not a combining mark, so it ends this loop: a group holds at most one
            // control, and that one is at its start.
            if (options & UBIDI_KEEP_BASE_COMBINING) {
                while (i > 0 && isCombining(c)) {
                    U16_PREV(src, 0, i, c);
                }
            }
            // The group is [i, limit) and c its first code point. k moves past what is dropped or
            // mirrored here; the loop below copies the rest unchanged, so only the base is
            // mirrored, not its marks.
            int32_t k = i;
            if (remove && isBidiControlChar(c)) {
                // A control is left out; marks after it (when they are kept
                // with their base) are not: they would be lost otherwise.
                ++k;
            } else if (options & UBIDI_DO_MIRRORING) {
                UChar32 first;
                U16_NEXT(src, k, limit, first);
                first = mirror(first);
                U16_APPEND_UNSAFE(dest, j, first);
            }
            for (; k < limit; ++k) {
                dest[j++] = src[k];
            }
        }
        return j;
    }
    }
}

// An output position that advances with every unit counted, writing only
// while there is room.
struct Output {
    UChar *dest;
    int32_t remaining;

    // Sets no error code when there is no room; ubidi_writeReordered finds such an overflow at its
    // end from the negative remaining.
    void mark(UChar c) {
        if (remaining > 0) {
            *dest++ = c;
        }
        --remaining;
    }
    // Takes the length a run writer returned. If that exceeds the room, dest stays put and
    // remaining turns negative, which makes later runs and marks count without writing. dest is
    // null when only the length is asked for.
    void advance(int32_t n) {
        if (dest != nullptr && remaining >= n) {
            dest += n;
        }
        remaining -= n;
    }
};

// Returns 0 for no mark. When the flags ask for both marks on one side, LRM wins; afterMark() does
// the same.
inline UChar beforeMark(int32_t markFlag) {
    return (markFlag & LRM_BEFORE) ? LRM_CHAR : (markFlag & RLM_BEFORE) ? RLM_CHAR : 0;
}
inline UChar afterMark(int32_t markFlag) {
    return (markFlag & LRM_AFTER) ? LRM_CHAR : (markFlag & RLM_AFTER) ? RLM_CHAR : 0;
}

// Both ranges are half-open, so buffers that merely touch do not overlap.
inline bool overlaps(const UChar *a, int32_t aLength, const UChar *b, int32_t bLength) {
    return a < b + bLength && b < a + aLength;
}

}  // namespace
}  // namespace bidi
U_NAMESPACE_END

using namespace zyl_4_1::bidi;

U_CAPI int32_t U_EXPORT2 ubidi_writeReordered(UBiDi *b, UChar *dest, int32_t destSize,
                                              uint16_t options, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (b == nullptr || b->text == nullptr || b->length < 0 || destSize < 0 ||
        (destSize > 0 && dest == nullptr)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const UChar *text = b->text;
    // Runs are read from text in visual order while dest is being filled, so a shared buffer could
    // lose text that a later run still has to read.
    if (dest != nullptr && overlaps(text, b->originalLength, dest, destSize)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (b->length == 0) {
        return u_terminateUChars(dest, destSize, 0, pErrorCode);
    }
    // b->runs is read directly in the loop below, which is valid only after this call has
    // succeeded.
    const int32_t runCount = ubidi_countRuns(b, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }

    // The options stored in the object override the caller's. If both are stored, the second block
    // undoes the first: controls are removed and no marks are inserted.
    if (b->reorderingOptions & UBIDI_OPTION_INSERT_MARKS) {
        options |= UBIDI_INSERT_LRM_FOR_NUMERIC;
        options &= ~UBIDI_REMOVE_BIDI_CONTROLS;
    }
    if (b->reorderingOptions & UBIDI_OPTION_REMOVE_CONTROLS) {
        options |= UBIDI_REMOVE_BIDI_CONTROLS;
        options &= ~UBIDI_INSERT_LRM_FOR_NUMERIC;
    }
    // Marks belong to the inverse modes (and runs-only, which uses one).
    if (b->reorderingMode != UBIDI_REORDER_INVERSE_NUMBERS_AS_L &&
        b->reorderingMode != UBIDI_REORDER_INVERSE_LIKE_DIRECT &&
        b->reorderingMode != UBIDI_REORDER_INVERSE_FOR_NUMBERS_SPECIAL &&
        b->reorderingMode != UBIDI_REORDER_RUNS_ONLY) {
        options &= ~UBIDI_INSERT_LRM_FOR_NUMERIC;
    }
    const uint16_t forwardOptions = options & ~UBIDI_DO_MIRRORING;  // LTR runs are not mirrored
    const bool marks = (options & UBIDI_INSERT_LRM_FOR_NUMERIC) != 0;
    const uint8_t *dirProps = b->dirProps;
    const bool inverse = b->isInverse;
    // dirProps is indexed by logical position, like text. noContext() and flagNC() leave out the
    // context information stored along with the class.
    auto isL = [&](int32_t i) { return noContext(dirProps[i]) == L; };
    auto isRorAL = [&](int32_t i) { return (flagNC(dirProps[i]) & MASK_R_AL) != 0; };

    Output out{dest, destSize};
    for (int32_t k = 0; k < runCount; ++k) {
        // With reversed output the runs are taken from the last to the first and each is written
        // the other way round, which together reverses the whole line.
        const bool reversedOutput = (options & UBIDI_OUTPUT_REVERSE) != 0;
        const int32_t run = reversedOutput ? runCount - 1 - k : k;
        int32_t logicalStart, runLength;
        const bool rtl = ubidi_getVisualRun(b, run, &logicalStart, &runLength) == UBIDI_RTL;
        const UChar *src = text + logicalStart;
        // Logical ends of the run. An RTL run shows its last character leftmost, so the mark tests
        // swap the two ends with the direction: for an RTL run at 3..5, the mark before it depends
        // on index 5 and the mark after it on index 3.
        const int32_t first = logicalStart, last = logicalStart + runLength - 1;
        UChar mark;
        int32_t n;
        if (!reversedOutput) {
            int32_t markFlag = 0;
            if (marks) {
                // Only a nonnegative insertRemove holds mark flags. A negative one must become 0
                // first: -1 has every bit set and would ask for a mark on both sides.
                markFlag = b->runs[run].insertRemove < 0 ? 0 : b->runs[run].insertRemove;
                if (inverse && (rtl ? !isRorAL(last) : !isL(first))) {
                    markFlag |= rtl ? RLM_BEFORE : LRM_BEFORE;
                }
                if ((mark = beforeMark(markFlag)) != 0) {
                    out.mark(mark);
                }
            }
            n = rtl ? writeReverse(src, runLength, out.dest, out.remaining, options, pErrorCode)
                    : writeForward(src, runLength, out.dest, out.remaining, forwardOptions,
                                   pErrorCode);
            out.advance(n);
            // markFlag still holds the flags from before the run, so a stored request for a mark
            // after it is honoured here together with the inverse test.
            if (marks) {
                if (inverse && (rtl ? !isRorAL(first) : !isL(last))) {
                    markFlag |= rtl ? RLM_AFTER : LRM_AFTER;
                }
                if ((mark = afterMark(markFlag)) != 0) {
                    out.mark(mark);
                }
            }
        } else {
            // The whole line reversed: RTL runs come out in logical order.
            if (marks && (rtl ? !isRorAL(first) : !isL(last))) {
                out.mark(rtl ? RLM_CHAR : LRM_CHAR);
            }
            n = rtl ? writeForward(src, runLength, out.dest, out.remaining, options, pErrorCode)
                    : writeReverse(src, runLength, out.dest, out.remaining, forwardOptions,
                                   pErrorCode);
            out.advance(n);
            if (marks && (rtl ? !isRorAL(last) : !isL(first))) {
                out.mark(rtl ? RLM_CHAR : LRM_CHAR);
            }
        }
    }
    // remaining has dropped by every unit, written or not, so the difference is the full length.
    // With destSize 3, a run of 3 units and one mark, remaining is -1 and the length 4: the run
    // fitted, and only this test reports the overflow.
    const int32_t length = destSize - out.remaining;
    if (length > destSize) {
        *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
    }
    return u_terminateUChars(dest, destSize, length, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 ubidi_writeReverse(const UChar *src, int32_t srcLength, UChar *dest,
                                            int32_t destSize, uint16_t options,
                                            UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (src == nullptr || srcLength < -1 || destSize < 0 || (destSize > 0 && dest == nullptr)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // A length of -1 means that src is NUL-terminated. It must be replaced before the overlap
    // test, which needs the real length.
    if (srcLength == -1) {
        srcLength = u_strlen(src);
    }
    if (dest != nullptr && overlaps(src, srcLength, dest, destSize)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    int32_t destLength = 0;
    if (srcLength > 0) {
        // writeReverse looks only at the control, mirroring and base-combining options, so
        // requests for marks or reversed output have no effect here.
        destLength = writeReverse(src, srcLength, dest, destSize, options, pErrorCode);
    }
    return u_terminateUChars(dest, destSize, destLength, pErrorCode);
}
