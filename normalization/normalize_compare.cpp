// zyl: canonical comparison of UTF-16 strings (unorm_compare).
//
// Two strings are canonically equivalent when their canonical decompositions
// are equal (UAX #15). Both strings are first brought into FCD form (NFD with
// the Turkic folding option, which FCD does not survive), which is only done
// for a string that fails the quick check. The comparison then walks both
// strings together and replaces a code point by its canonical decomposition
// (and, ignoring case, first by its full case folding) only where the two
// sides differ: FCD text needs no reordering, so decomposing the differing
// code points one at a time gives the order of the full decompositions.
#include "zyl/normalizer.h"

#include "foundation/memory.h"
#include "normalization/normalizer_impl.h"
#include "zyl/case_properties.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

namespace {

/* Internal comparison flags beside the public options. */
constexpr uint32_t kNulTerminates = 0x1000;  // a NUL unit ends a string even with a length
constexpr uint32_t kCompareEquiv = 0x80000;  // compare canonical decompositions

/* One reading level: the string itself, a case folding or a decomposition.
 * start == nullptr marks a placeholder level. */
struct Level {
    const UChar *start;
    const UChar *s;
    const UChar *limit;  // null: NUL-terminated
};

/* One side of the comparison. */
struct Side {
    Level cur;
    Level stack[2];
    int32_t level;  // 0: the string itself
    int32_t c;      // current unit, -1: fetch one
    UChar fold[32];
    UChar decomp[4];

    void init(const UChar *str, int32_t length) {
        cur.start = cur.s = str;
        cur.limit = length >= 0 ? str + length : nullptr;
        level = 0;
        c = -1;
    }

    /* Fetches the next unit into c, popping used-up levels; -1 at the end. */
    void fetch(uint32_t options) {
        for (;;) {
            if (cur.s == cur.limit ||
                (*cur.s == 0 && (cur.limit == nullptr || (options & kNulTerminates)))) {
                if (level == 0) {
                    c = -1;
                    return;
                }
            } else {
                c = *cur.s++;
                return;
            }
            do {
                cur = stack[--level];
            } while (cur.start == nullptr);
        }
    }

    /* The code point c belongs to within the current level. */
    UChar32 codePoint() const {
        UChar32 cp = c;
        if (U16_IS_SURROGATE(c)) {
            UChar u;
            if (U16_IS_SURROGATE_LEAD(c)) {
                if (cur.s != cur.limit && U16_IS_TRAIL(u = *cur.s)) {
                    cp = U16_GET_SUPPLEMENTARY(c, u);
                }
            } else if (cur.s - cur.start >= 2 && U16_IS_LEAD(u = *(cur.s - 2))) {
                cp = U16_GET_SUPPLEMENTARY(u, c);
            }
        }
        return cp;
    }

    /* Whether c is one half of a surrogate pair within the current level. */
    bool inPair() const {
        if (U16_IS_LEAD(c)) {
            return cur.s != cur.limit && U16_IS_TRAIL(*cur.s);
        }
        return U16_IS_TRAIL(c) && cur.s - cur.start >= 2 && U16_IS_LEAD(*(cur.s - 2));
    }

    /* Whether c is a trail whose pair began with the lead just before it,
     * which compared equal to the other side's lead. */
    bool isTrailOfPair() const { return U16_IS_TRAIL(c) && codePoint() != c; }

    /* Before this side's code point cp (c's pair, or c) is replaced: a lead
     * moves past its trail; a trail means the pair was formed backward (the
     * equal leads were consumed), so the other side gives its lead back. */
    void surrogateStep(Side &other) {
        if (U16_IS_SURROGATE(c) && codePoint() != c) {
            if (U16_IS_SURROGATE_LEAD(c)) {
                ++cur.s;
            } else {
                // The unit the other side read after its lead (none when it
                // ended there) is read again after the lead.
                if (other.c >= 0) {
                    --other.cur.s;
                }
                other.c = *(other.cur.s - 1);
            }
        }
    }

    void push(const UChar *replacement, int32_t length, bool withPlaceholder) {
        stack[level++] = cur;
        if (withPlaceholder) {
            stack[level++].start = nullptr;
        }
        cur.start = cur.s = replacement;
        cur.limit = replacement + length;
        c = -1;
    }
};

/* Replaces side a's code point by its full case folding; false when it folds to itself. */
bool foldSide(Side &a, Side &b, const UCaseData *csp, uint32_t options) {
    const UChar *p;
    int32_t length = ucase_toFullFolding(csp, a.codePoint(), &p, options & 0xff);
    if (length < 0) {
        return false;
    }
    a.surrogateStep(b);
    if (length <= UCASE_MAX_STRING_LENGTH) {
        u_memcpy(a.fold, p, length);
    } else {
        int32_t i = 0;
        U16_APPEND_UNSAFE(a.fold, i, length);
        length = i;
    }
    a.push(a.fold, length, false);
    return true;
}

/* Replaces side a's code point by its canonical decomposition; false when it has none. */
bool decomposeSide(Side &a, Side &b) {
    int32_t length;
    const UChar *p = unorm_getCanonicalDecomposition(a.codePoint(), a.decomp, &length);
    if (p == nullptr) {
        return false;
    }
    a.surrogateStep(b);
    a.push(p, length, a.level == 0);
    return true;
}

int32_t compareEquivalent(const UChar *s1, int32_t length1, const UChar *s2, int32_t length2,
                          uint32_t options, UErrorCode *pErrorCode) {
    const UCaseData *csp = nullptr;
    if ((options & kCompareEquiv) && !unorm_haveData(pErrorCode)) {
        return 0;
    }
    if (options & U_COMPARE_IGNORE_CASE) {
        csp = ucase_getSingleton(pErrorCode);
    }
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    Side a, b;
    a.init(s1, length1);
    b.init(s2, length2);
    for (;;) {
        if (a.c < 0) {
            a.fetch(options);
        }
        if (b.c < 0) {
            b.fetch(options);
        }
        if (a.c == b.c) {
            if (a.c < 0) {
                return 0;
            }
            a.c = b.c = -1;
            continue;
        }
        // The units differ: replace the code point of one side and look again.
        // A side at the trail of a pair goes first: replacing its code point
        // makes the other side give its equal lead back, which that side can
        // do only while it has replaced nothing since (else the order of the
        // two sides would decide the result). So does the side left when the
        // other has ended just after the equal leads.
        Side &x = b.isTrailOfPair() && !a.isTrailOfPair() ? b : a;
        Side &y = &x == &a ? b : a;
        auto fold = [&](Side &side, Side &other) {
            return csp != nullptr && side.level == 0 && foldSide(side, other, csp, options);
        };
        auto decompose = [&](Side &side, Side &other) {
            return (options & kCompareEquiv) && side.level < 2 && decomposeSide(side, other);
        };
        if (a.c < 0 || b.c < 0) {
            Side &longer = a.c < 0 ? b : a;
            Side &ended = a.c < 0 ? a : b;
            if (longer.isTrailOfPair() && (fold(longer, ended) || decompose(longer, ended))) {
                continue;
            }
            return a.c < 0 ? -1 : 1;
        }
        if (fold(x, y) || fold(y, x) || decompose(x, y) || decompose(y, x)) {
            continue;
        }
        int32_t c1 = a.c, c2 = b.c;
        if (c1 >= 0xd800 && c2 >= 0xd800 && (options & U_COMPARE_CODE_POINT_ORDER)) {
            // Code point order: BMP units above the surrogates sort below supplementary ones.
            if (!a.inPair()) {
                c1 -= 0x2800;
            }
            if (!b.inPair()) {
                c2 -= 0x2800;
            }
        }
        return c1 - c2;
    }
}

/* A normalized copy of one string: in a local buffer, or on the heap when longer. */
struct NormalizedCopy {
    UChar stackBuffer[300];
    UChar *heap = nullptr;
    ~NormalizedCopy() { uprv_free(heap); }

    /* Normalizes (s, length) in place of the original; false on failure. */
    bool normalize(const UChar *&s, int32_t &length, UNormalizationMode mode,
                   const zyl::UnicodeSet *nx, UErrorCode *pErrorCode) {
        const UErrorCode incoming = *pErrorCode;
        int32_t n = unorm_normalizeByMode(stackBuffer, 300, s, length, mode, 0, nx, pErrorCode);
        const UChar *result = stackBuffer;
        if (*pErrorCode == U_BUFFER_OVERFLOW_ERROR) {
            *pErrorCode = U_ZERO_ERROR;
            heap = static_cast<UChar *>(uprv_malloc((size_t)n * sizeof(UChar)));
            if (heap == nullptr) {
                *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
                return false;
            }
            n = unorm_normalizeByMode(heap, n, s, length, mode, 0, nx, pErrorCode);
            result = heap;
        }
        if (U_FAILURE(*pErrorCode)) {
            return false;
        }
        // A buffer filled exactly warns that it is not terminated: not the caller's concern.
        *pErrorCode = incoming;
        s = result;
        length = n;
        return true;
    }
};

}  // namespace

U_CAPI int32_t U_EXPORT2 unorm_compare(const UChar *s1, int32_t length1, const UChar *s2,
                                       int32_t length2, uint32_t options, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (s1 == nullptr || length1 < -1 || s2 == nullptr || length2 < -1) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const zyl::UnicodeSet *nx =
        unorm_getNX((int32_t)(options >> UNORM_COMPARE_NORM_OPTIONS_SHIFT), pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    options |= kCompareEquiv;
    UNormalizationMode mode = UNORM_FCD;
    if (options & U_FOLD_CASE_EXCLUDE_SPECIAL_I) {
        // The Turkic folding of I and U+0130 does not preserve FCD.
        mode = UNORM_NFD;
        options &= ~(uint32_t)UNORM_INPUT_IS_FCD;
    }
    NormalizedCopy copy1, copy2;
    if (!(options & UNORM_INPUT_IS_FCD)) {
        UNormalizationCheckResult r1 =
            unorm_quickCheckInternal(s1, length1, mode, true, nx, pErrorCode);
        UNormalizationCheckResult r2 =
            unorm_quickCheckInternal(s2, length2, mode, true, nx, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            return 0;
        }
        // maybe counts as no: such a string is normalized
        if (r1 != UNORM_YES && !copy1.normalize(s1, length1, mode, nx, pErrorCode)) {
            return 0;
        }
        if (r2 != UNORM_YES && !copy2.normalize(s2, length2, mode, nx, pErrorCode)) {
            return 0;
        }
    }
    return compareEquivalent(s1, length1, s2, length2, options, pErrorCode);
}
