// zyl: incremental normalization over a UCharIterator (unorm_next,
// unorm_previous) and the concatenation of normalized strings.
//
// A piece runs from the iterator's position to the next (or previous)
// normalization boundary: a code point that nothing before it can interact
// with in the form. Pieces are collected in a 100-unit buffer that moves to
// the heap when a piece is longer.
#include "foundation/memory.h"
#include "normalization/norm_core.h"
#include "zyl/string_functions.h"

using namespace U_NAMESPACE_QUALIFIER norm;

namespace {

// DECOMP_SAFE asks whether the decomposition begins with combining class 0; TRUE_STARTER is for
// the composing forms, where a character may also combine with what precedes it.
enum BoundaryTest { DECOMP_SAFE, TRUE_STARTER };

struct Form {
    BoundaryTest test;
    // Units below this get value 0 in valueOf without a data lookup, so isDecompSafe accepts them
    // at once.
    UChar minC;
    uint32_t mask;  // ccOrQCMask
};

// FCD shares the NFD row because its segments are also bounded by canonical decompositions. On
// false, form is left unset; iterate can ignore the result because it has range-checked mode and
// handled UNORM_NONE first.
bool formOf(UNormalizationMode mode, Form &form) {
    switch (mode) {
    case UNORM_NFD:
    case UNORM_FCD: form = {DECOMP_SAFE, 0x300, CC_MASK | QC_NFD}; return true;
    case UNORM_NFKD: form = {DECOMP_SAFE, 0x300, CC_MASK | QC_NFKD}; return true;
    case UNORM_NFC: form = {TRUE_STARTER, 0x300, CC_MASK | QC_NFC}; return true;
    case UNORM_NFKC: form = {TRUE_STARTER, 0xa0, CC_MASK | QC_NFKC}; return true;
    default: return false;
    }
}

/* Whether a code point with value v starts a new decomposition segment. */
bool isDecompSafe(uint32_t v, uint32_t ccOrQCMask) {
    if ((v & ccOrQCMask) == 0) {
        return true;
    }
    uint32_t d = ccOrQCMask & QC_MASK;
    // The first character of the decomposition decides, not the code point itself. U+00E9
    // decomposes to e + U+0301, which begins with class 0, so it is a boundary; U+0344 decomposes
    // to U+0308 U+0301, which begins with class 230, so it may still reorder with marks before it.
    if (!isSpecial(v) && (v & d) != 0) {
        int32_t length;
        uint8_t cc, trailCC;
        decomposition(v, d, length, cc, trailCC);
        return cc == 0;
    }
    return (v & CC_MASK) == 0;
}

bool isBoundary(const Form &form, uint32_t v) {
    if (form.test == DECOMP_SAFE) {
        return isDecompSafe(v, form.mask);
    }
    return isTrueStarter(v, form.mask, ((form.mask & QC_MASK) << 2) & QC_ANY_NO);
}

/* The value of a code point read from the iterator (c, c2) as the boundary tests see it. */
uint32_t valueOf(const Form &form, UChar c, UChar c2) {
    if (c < form.minC) {
        return 0;
    }
    uint32_t v = norm32(c);
    if (c2 != 0) {
        // For a pair, v is the value stored for the lead. If it has none of the form's bits, no
        // trail needs looking up and the result is 0; otherwise the trail selects the real value.
        return (v & form.mask) != 0 && isSurrogateLead(v) ? norm32FromPair(v, c2) : 0;
    }
    // A lone surrogate counts as 0, a plain boundary. The value stored for a lead serves pair
    // lookup and must not be read as a character's own properties.
    return U16_IS_SURROGATE(c) ? 0 : v;
}

/* A growable piece buffer. */
class Piece {
public:
    Piece() : fLength(0) {}
    bool append(UChar c) {
        // The capacity doubles when the buffer is full, and fLength is passed along so that the
        // units already collected survive the move. On failure the piece keeps its old length.
        if (fLength == fBuffer.capacity() && !fBuffer.ensure(2 * fLength, fLength)) {
            return false;
        }
        fBuffer.data()[fLength++] = c;
        return true;
    }
    UChar *data() { return fBuffer.data(); }
    int32_t length() const { return fLength; }

private:
    WorkBuffer fBuffer;
    int32_t fLength;
};

/* Reads the next code point (a lone surrogate alone); false at the end. */
bool readNext(UCharIterator *iter, UChar &c, UChar &c2) {
    UChar32 u = iter->next(iter);
    if (u < 0) {
        return false;
    }
    c = (UChar)u;
    c2 = 0;
    if (U16_IS_LEAD(c)) {
        UChar32 t = iter->next(iter);
        if (U16_IS_TRAIL(t)) {
            c2 = (UChar)t;
        } else if (t >= 0) {
            // The unit after an unpaired lead belongs to the next read, so it is given back. At
            // the end of the text (t < 0) nothing was consumed, and a step back would return the
            // lead a second time.
            iter->move(iter, -1, UITER_CURRENT);
        }
    }
    return true;
}

/* Reads the previous code point as (c, c2) in text order; false at the start. */
bool readPrevious(UCharIterator *iter, UChar &c, UChar &c2) {
    UChar32 u = iter->previous(iter);
    if (u < 0) {
        return false;
    }
    c = (UChar)u;
    c2 = 0;
    if (U16_IS_TRAIL(c)) {
        UChar32 l = iter->previous(iter);
        if (U16_IS_LEAD(l)) {
            c2 = c;
            c = (UChar)l;
        } else if (l >= 0) {
            // Mirror of readNext: the unit before an unpaired trail was read too, so the iterator
            // steps forward over it again. At the start of the text there is nothing to give back.
            iter->move(iter, 1, UITER_CURRENT);
        }
    }
    return true;
}

// Returns the full length of the result even when it exceeds destCapacity, leaving
// u_terminateUChars to report the overflow. A null dest with capacity 0 therefore just measures.
int32_t iterate(UCharIterator *src, bool forward, UChar *dest, int32_t destCapacity,
                UNormalizationMode mode, int32_t options, UBool doNormalize,
                UBool *pNeededToNormalize, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0) || src == nullptr ||
        mode < UNORM_NONE || mode >= UNORM_MODE_COUNT) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (pNeededToNormalize != nullptr) {
        *pNeededToNormalize = false;
    }
    UChar c, c2;
    if (mode == UNORM_NONE) {
        // Without a form, one call yields one code point. Its units are written only if they all
        // fit, so a pair is not split.
        int32_t length = 0;
        if (forward ? readNext(src, c, c2) : readPrevious(src, c, c2)) {
            length = c2 == 0 ? 1 : 2;
            if (length <= destCapacity) {
                dest[0] = c;
                if (c2 != 0) {
                    dest[1] = c2;
                }
            }
        }
        return u_terminateUChars(dest, destCapacity, length, pErrorCode);
    }
    Form form;
    formOf(mode, form);
    Piece piece;
    bool ok = true;
    if (forward) {
        // The first code point is taken without a boundary test. It is usually a boundary itself,
        // and stopping there would give an empty piece and no progress.
        bool first = true;
        while (ok && readNext(src, c, c2)) {
            if (!first && isBoundary(form, valueOf(form, c, c2))) {
                // The boundary belongs to the next piece, so its one or two units are given back.
                // For a, U+0301, b the loop reads b, steps back by one and keeps a two-unit piece.
                src->move(src, c2 == 0 ? -1 : -2, UITER_CURRENT);
                break;
            }
            first = false;
            ok = piece.append(c) && (c2 == 0 || piece.append(c2));
        }
    } else {
        // Collected back to front with the units of each code point reversed.
        while (ok && readPrevious(src, c, c2)) {
            // Here the boundary is the start of the piece, so it is appended before the test and
            // stays consumed. Storing the trail before the lead lets the plain unit reversal below
            // restore both text order and pair order.
            ok = (c2 == 0 || piece.append(c2)) && piece.append(c);
            if (isBoundary(form, valueOf(form, c, c2))) {
                break;
            }
        }
        UChar *p = piece.data();
        for (int32_t i = 0, j = piece.length() - 1; i < j; ++i, --j) {
            UChar t = p[i];
            p[i] = p[j];
            p[j] = t;
        }
    }
    if (!ok) {
        // The iterator goes to the far end in the direction of travel, so a caller looping until
        // the text is used up will still stop.
        src->move(src, 0, forward ? UITER_LIMIT : UITER_START);
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return 0;
    }
    const UChar *raw = piece.data();
    int32_t rawLength = piece.length();
    // The raw piece is copied whole or not at all, but its length is returned either way.
    // unorm_concatenate relies on this to measure its two seam pieces.
    if (!doNormalize) {
        if (0 < rawLength && rawLength <= destCapacity) {
            uprv_memcpy(dest, raw, (size_t)rawLength * U_SIZEOF_UCHAR);
        }
        return u_terminateUChars(dest, destCapacity, rawLength, pErrorCode);
    }
    const UnicodeSet *nx = unorm_getNX(options, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    options &= ~UNORM_OPTIONS_CLEARED_MASK;
    int32_t length =
        normalizeByMode(dest, destCapacity, raw, raw + rawLength, mode, options, nx, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (pNeededToNormalize != nullptr) {
        // A different length already proves a change; equal lengths need a comparison of the
        // units.
        if (length != rawLength) {
            *pNeededToNormalize = true;
        } else if (length == 0) {
            *pNeededToNormalize = false;
        } else if (length <= destCapacity) {
            *pNeededToNormalize = uprv_memcmp(dest, raw, (size_t)length * U_SIZEOF_UCHAR) != 0;
        } else {
            // dest was too small to hold the full result, so the text is normalized again into a
            // buffer of the length just computed, only to compare it.
            WorkBuffer normalized;
            if (normalized.ensure(length)) {
                normalizeByMode(normalized.data(), length, raw, raw + rawLength, mode, options, nx,
                                pErrorCode);
                *pNeededToNormalize =
                    uprv_memcmp(normalized.data(), raw, (size_t)length * U_SIZEOF_UCHAR) != 0;
            }
        }
    }
    return u_terminateUChars(dest, destCapacity, length, pErrorCode);
}

}  // namespace

// The iterator moves past the piece even when dest is too small, so a caller that measures first
// must restore the position before calling again.
U_CAPI int32_t U_EXPORT2 unorm_next(UCharIterator *src, UChar *dest, int32_t destCapacity,
                                    UNormalizationMode mode, int32_t options, UBool doNormalize,
                                    UBool *pNeededToNormalize, UErrorCode *pErrorCode) {
    return iterate(src, true, dest, destCapacity, mode, options, doNormalize, pNeededToNormalize,
                   pErrorCode);
}

// The piece is delivered in text order although it is read backward, and the iterator is left at
// its first unit.
U_CAPI int32_t U_EXPORT2 unorm_previous(UCharIterator *src, UChar *dest, int32_t destCapacity,
                                        UNormalizationMode mode, int32_t options, UBool doNormalize,
                                        UBool *pNeededToNormalize, UErrorCode *pErrorCode) {
    return iterate(src, false, dest, destCapacity, mode, options, doNormalize, pNeededToNormalize,
                   pErrorCode);
}

// Both inputs must already be in the given form, since only the seam is normalized. In NFC, left
// "cafe" and right U+0301 "s" give leftPiece 1, leftBoundary 3 and rightPiece 1; the seam e +
// U+0301 becomes U+00E9, and the length is 3 + 1 + 1 = 5.
U_CAPI int32_t U_EXPORT2 unorm_concatenate(const UChar *left, int32_t leftLength,
                                           const UChar *right, int32_t rightLength, UChar *dest,
                                           int32_t destCapacity, UNormalizationMode mode,
                                           int32_t options, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0) || left == nullptr ||
        leftLength < -1 || right == nullptr || rightLength < -1) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (leftLength < 0) {
        leftLength = u_strlen(left);
    }
    if (rightLength < 0) {
        rightLength = u_strlen(right);
    }
    // right must not overlap dest (dest may be left itself).
    if (dest != nullptr && right < dest + destCapacity && dest < right + rightLength) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const UnicodeSet *nx = unorm_getNX(options, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }

    // The stretch around the seam: the last piece of left and the first of right.
    UCharIterator iter;
    uiter_setString(&iter, left, leftLength);
    iter.move(&iter, 0, UITER_LIMIT);
    WorkBuffer buffer;
    int32_t leftPiece =
        unorm_previous(&iter, nullptr, 0, mode, options, false, nullptr, pErrorCode);
    // Both codes are expected from a measuring call with capacity 0: overflow for a non-empty
    // piece, the warning for an empty one. They must be cleared, or the overflow would count as a
    // failure below.
    if (*pErrorCode == U_BUFFER_OVERFLOW_ERROR || *pErrorCode == U_STRING_NOT_TERMINATED_WARNING) {
        *pErrorCode = U_ZERO_ERROR;
    }
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    int32_t leftBoundary = leftLength - leftPiece;
    uiter_setString(&iter, right, rightLength);
    int32_t rightPiece = unorm_next(&iter, nullptr, 0, mode, options, false, nullptr, pErrorCode);
    if (*pErrorCode == U_BUFFER_OVERFLOW_ERROR || *pErrorCode == U_STRING_NOT_TERMINATED_WARNING) {
        *pErrorCode = U_ZERO_ERROR;
    }
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (!buffer.ensure(leftPiece + rightPiece)) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return 0;
    }
    // The seam is copied out before dest is written, because dest may be left itself and the
    // normalized seam then overwrites left's last piece.
    uprv_memcpy(buffer.data(), left + leftBoundary, (size_t)leftPiece * U_SIZEOF_UCHAR);
    uprv_memcpy(buffer.data() + leftPiece, right, (size_t)rightPiece * U_SIZEOF_UCHAR);

    // dest = left[0..leftBoundary) + normalize(seam) + right[rightPiece..).
    int32_t destLength = leftBoundary;
    if (left != dest && destCapacity > 0) {
        int32_t n = leftBoundary < destCapacity ? leftBoundary : destCapacity;
        uprv_memmove(dest, left, (size_t)n * U_SIZEOF_UCHAR);
    }
    // If the prefix alone exceeds dest, as with leftBoundary 10 and destCapacity 8, the seam is
    // only measured, which avoids a pointer past the buffer and a negative capacity.
    bool fits = destLength <= destCapacity;
    destLength +=
        normalizeByMode(fits ? dest + destLength : nullptr, fits ? destCapacity - destLength : 0,
                        buffer.data(), buffer.data() + leftPiece + rightPiece, mode,
                        options & ~UNORM_OPTIONS_CLEARED_MASK, nx, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    int32_t rest = rightLength - rightPiece;
    if (destLength < destCapacity && rest > 0) {
        int32_t n = destCapacity - destLength < rest ? destCapacity - destLength : rest;
        uprv_memcpy(dest + destLength, right + rightPiece, (size_t)n * U_SIZEOF_UCHAR);
    }
    // The whole remainder is added even if only part was copied, so the caller learns the capacity
    // it needs.
    destLength += rest;
    return u_terminateUChars(dest, destCapacity, destLength, pErrorCode);
}
