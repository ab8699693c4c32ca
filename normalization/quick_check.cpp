// zyl: normalization quick checks (UAX #15 NF*_Quick_Check over a string)
// and the exact is-normalized test, which settles the "maybe" parts by
// recomposing them.
#include "foundation/memory.h"
#include "normalization/norm_core.h"
#include "zyl/string_functions.h"

// Decides whether a UTF-16 string is already in a given normalization form. The entry points that
// take options turn them into an exclusion set, and all calls end up in quickCheck, which scans
// forward, jumps over plain runs and tests each remaining character for combining-class order and
// for the form's flags. A character whose flag only says maybe is either reported as such or, for
// the exact test, settled by recomposing the stretch around it and comparing that with the source.
// The answer starts as yes, may drop to maybe, and can still become no further on.
U_NAMESPACE_BEGIN
namespace norm {

// With allowMaybe false, UNORM_MAYBE comes back only for an unknown mode or when composePart
// yields nothing.
UNormalizationCheckResult quickCheck(const UChar *src, const UChar *limit, UNormalizationMode mode,
                                     bool allowMaybe, const UnicodeSet *nx,
                                     UErrorCode *pErrorCode) {
    UChar minNoMaybe;
    uint32_t qcMask;
    int32_t options = 0;
    switch (mode) {
    case UNORM_NFC:
        minNoMaybe = (UChar)gIndexes[IX_MIN_NFC_NO_MAYBE];
        qcMask = QC_NFC;
        break;
    case UNORM_NFKC:
        minNoMaybe = (UChar)gIndexes[IX_MIN_NFKC_NO_MAYBE];
        qcMask = QC_NFKC;
        // Reaches only composePart, so that the recomposition uses the same compatibility form as
        // qcMask.
        options = UNORM_INTERNAL_COMPAT;
        break;
    case UNORM_NFD:
        minNoMaybe = (UChar)gIndexes[IX_MIN_NFD_NO];
        qcMask = QC_NFD;
        break;
    case UNORM_NFKD:
        minNoMaybe = (UChar)gIndexes[IX_MIN_NFKD_NO];
        qcMask = QC_NFKD;
        break;
    // checkFCD answers yes or no by itself, so allowMaybe has no effect in this mode.
    case UNORM_FCD: return checkFCD(src, limit, nx) ? UNORM_YES : UNORM_NO;
    default: *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR; return UNORM_MAYBE;
    }
    // The scan has to stop for combining marks as well as for the form's flags, because a mark
    // without any flag can still be out of order.
    const uint32_t ccOrQCMask = CC_MASK | qcMask;
    const uint32_t decompQCMask = (qcMask << 2) & QC_ANY_NO;
    const UChar *start = src;
    UNormalizationCheckResult result = UNORM_YES;
    uint8_t prevCC = 0;
    // Lives outside the loop so that one buffer serves every composePart call.
    WorkBuffer buffer;
    for (;;) {
        // Skip what the form leaves alone: no stores in this loop.
        const UChar *prevSrc = src;
        UChar c = 0;
        uint32_t v = 0;
        src = skipPlain(src, limit, minNoMaybe, ccOrQCMask, v);
        if (src != prevSrc) {
            // Skipped text has combining class 0, so the next mark starts a new ordering run.
            prevCC = 0;
        }
        if (src == limit) {
            return result;
        }
        c = *src;
        ++src;
        // Stays 0 for a single unit. A trail surrogate is never 0, so c2 also tells how many units
        // the character takes.
        UChar c2 = 0;
        if (isSurrogateLead(v)) {
            if (src != limit && U16_IS_TRAIL(*src)) {
                c2 = *src++;
                v = norm32FromPair(v, c2);
            } else {
                // An unpaired lead surrogate has no properties of its own: it counts as class 0
                // without flags.
                v = 0;
            }
        }
        if (isExcluded(c, c2, nx)) {
            // An excluded character acts as an inert starter; it also resets prevCC below.
            v = 0;
        }
        uint8_t cc = ccOf(v);
        // Classes must not fall within a run of marks: 220 then 230 passes, 230 then 220 is a no.
        // Equal classes pass, and class 0 ends the run.
        if (cc != 0 && cc < prevCC) {
            return UNORM_NO;
        }
        prevCC = cc;
        uint32_t qc = v & qcMask;
        if ((qc & QC_ANY_NO) != 0) {
            return UNORM_NO;
        }
        if (qc != 0) {
            if (allowMaybe) {
                // Scanning goes on because a later character can still turn the answer into no.
                result = UNORM_MAYBE;
                continue;
            }
            // src is already past the character, so step back one unit, or two for a surrogate
            // pair.
            const UChar *cStart = src - (c2 == 0 ? 1 : 2);
            if (nx == nullptr && maybeStaysAsIs(start, cStart, v, qcMask, decompQCMask)) {
                continue;  // nothing to combine with: composition leaves it alone
            }
            // Settle the doubt: recompose from the previous starter to the next one.
            const UChar *begin =
                findPreviousStarter(start, cStart, ccOrQCMask, decompQCMask, minNoMaybe);
            // Moving src itself makes the scan resume after the recomposed stretch, so its marks
            // are not examined again.
            src = findNextStarter(src, limit, qcMask, decompQCMask, minNoMaybe);
            int32_t length;
            uint8_t partCC = prevCC;
            const UChar *part =
                composePart(buffer, begin, src, options, nx, length, partCC, pErrorCode);
            // The stretch was consumed whole, so the order check carries on from the class
            // composePart reports, not from the maybe character's.
            prevCC = partCC;
            if (part == nullptr) {
                return UNORM_MAYBE;
            }
            // Lengths are compared first, so memcmp only ever sees two stretches of equal size.
            if (length != (int32_t)(src - begin) ||
                uprv_memcmp(part, begin, (size_t)length * U_SIZEOF_UCHAR) != 0) {
                return UNORM_NO;
            }
        }
    }
}

}  // namespace norm
U_NAMESPACE_END

using namespace U_NAMESPACE_QUALIFIER norm;

namespace {

UNormalizationCheckResult check(const UChar *src, int32_t srcLength, UNormalizationMode mode,
                                int32_t options, bool allowMaybe, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return UNORM_MAYBE;
    }
    // Only -1 is accepted as a negative length, and a null src is refused even with length 0.
    if (src == nullptr || srcLength < -1) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return UNORM_MAYBE;
    }
    const UnicodeSet *nx = unorm_getNX(options, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return UNORM_MAYBE;
    }
    return unorm_quickCheckInternal(src, srcLength, mode, allowMaybe, nx, pErrorCode);
}

}  // namespace

U_CAPI UNormalizationCheckResult U_EXPORT2
unorm_quickCheckInternal(const UChar *src, int32_t srcLength, UNormalizationMode mode,
                         UBool allowMaybe, const UnicodeSet *nx, UErrorCode *pErrorCode) {
    // The checks are repeated here because this function can also be called directly, without
    // check().
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return UNORM_MAYBE;
    }
    if (src == nullptr || srcLength < -1) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return UNORM_MAYBE;
    }
    // A length of -1 means NUL-terminated text, which is measured first.
    const UChar *limit = src + (srcLength < 0 ? u_strlen(src) : srcLength);
    return quickCheck(src, limit, mode, allowMaybe != 0, nx, pErrorCode);
}

U_CAPI UNormalizationCheckResult U_EXPORT2 unorm_quickCheck(const UChar *src, int32_t srcLength,
                                                            UNormalizationMode mode,
                                                            UErrorCode *pErrorCode) {
    return check(src, srcLength, mode, 0, true, pErrorCode);
}

U_CAPI UNormalizationCheckResult U_EXPORT2 unorm_quickCheckWithOptions(const UChar *src,
                                                                       int32_t srcLength,
                                                                       UNormalizationMode mode,
                                                                       int32_t options,
                                                                       UErrorCode *pErrorCode) {
    return check(src, srcLength, mode, options, true, pErrorCode);
}

U_CAPI UBool U_EXPORT2 unorm_isNormalized(const UChar *src, int32_t srcLength,
                                          UNormalizationMode mode, UErrorCode *pErrorCode) {
    // A failure gives UNORM_MAYBE and therefore false, so callers must look at pErrorCode to tell
    // it from text that is not normalized.
    return check(src, srcLength, mode, 0, false, pErrorCode) == UNORM_YES;
}

U_CAPI UBool U_EXPORT2 unorm_isNormalizedWithOptions(const UChar *src, int32_t srcLength,
                                                     UNormalizationMode mode, int32_t options,
                                                     UErrorCode *pErrorCode) {
    return check(src, srcLength, mode, options, false, pErrorCode) == UNORM_YES;
}
