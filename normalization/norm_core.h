// zyl: lookups in the normalization tables and the building blocks shared by
// the normalization modules (decompose, compose, FCD, quick check,
// incremental normalization). Internal to normalization/.
#ifndef ZYL_NORMALIZATION_NORM_CORE_H
#define ZYL_NORMALIZATION_NORM_CORE_H

#include "foundation/memory.h"
#include "normalization/norm_data.h"
#include "normalization/normalizer_impl.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"

U_NAMESPACE_BEGIN
namespace norm {

using zyl::UnicodeSet;

/* ---- main values ---------------------------------------------------------- */

/* The main value of a code unit met in text (a lead unit gives its special value). */
inline uint32_t norm32(UChar c) {
    return UTRIE_GET32_FROM_LEAD(&gMainTrie, c);
}

inline bool isSpecial(uint32_t v) {
    return v >= MIN_SPECIAL;
}
inline bool isSurrogateLead(uint32_t v) {
    return MIN_SPECIAL <= v && v < SURROGATES_TOP;
}
inline bool isHangulOrJamo(uint32_t v) {
    return v >= MIN_HANGUL;
}
inline bool isHangulSyllableValue(uint32_t v) {
    return (v >> 16) == 0xfff0;
}

/* The value of the supplementary code point (lead, c2) from the lead's special value. */
inline uint32_t norm32FromPair(uint32_t leadValue, UChar c2) {
    int32_t offset = 2048 + 32 * (int32_t)((leadValue >> 16) & 0x3ff);
    return UTRIE_GET32_FROM_OFFSET_TRAIL(&gMainTrie, offset, c2);
}

/* The main value of any code point (a surrogate code point gets its own value). */
inline uint32_t norm32OfCodePoint(UChar32 c) {
    if ((uint32_t)c <= 0xffff) {
        return UTRIE_GET32_FROM_BMP(&gMainTrie, c);
    }
    if ((uint32_t)c > 0x10ffff) {
        return 0;
    }
    uint32_t lead = norm32((UChar)((c >> 10) + 0xd7c0));
    return isSurrogateLead(lead) ? norm32FromPair(lead, (UChar)(c & 0x3ff)) : 0;
}

inline uint8_t ccOf(uint32_t v) {
    return (uint8_t)(v >> CC_SHIFT);
}

/* FCD value of a code unit (a lead unit gives its folding offset). */
inline uint16_t fcd16(UChar c) {
    return UTRIE_GET16_FROM_LEAD(&gFcdTrie, c);
}
inline uint16_t fcd16FromPair(uint16_t leadValue, UChar c2) {
    return UTRIE_FOLDING_OFFSET_OK_(&gFcdTrie, (int32_t)leadValue)
               ? UTRIE_GET16_FROM_OFFSET_TRAIL(&gFcdTrie, (int32_t)leadValue, c2)
               : 0;
}

inline uint16_t aux16(UChar32 c) {
    return utrie_lookup16(&gAuxTrie, c);
}

/* Whether the code point (c, or the pair c, c2 when c2 != 0) is excluded. */
inline bool isExcluded(UChar c, UChar c2, const UnicodeSet *nx) {
    return nx != nullptr && nx->contains(c2 == 0 ? (UChar32)c : U16_GET_SUPPLEMENTARY(c, c2));
}
inline bool isExcludedCodePoint(UChar32 c, const UnicodeSet *nx) {
    return nx != nullptr && nx->contains(c);
}

/*
 * The decomposition stored for a regular main value v with decomposition mask
 * qcMask (0x04 canonical, 0x08 compatibility): its units, length and lead and
 * trail combining classes.
 */
inline const UChar *decomposition(uint32_t v, uint32_t qcMask, int32_t &length, uint8_t &cc,
                                  uint8_t &trailCC) {
    const UChar *p = reinterpret_cast<const UChar *>(gExtraData) + (v >> EXTRA_SHIFT);
    int32_t word = *p++;
    if ((v & qcMask & QC_NFKD) != 0 && word >= 0x100) {
        p += ((word >> 7) & 1) + (word & DECOMP_LENGTH_MASK);
        word >>= 8;
    }
    if ((word & DECOMP_FLAG_LENGTH_HAS_CC) != 0) {
        uint16_t both = *p++;
        cc = (uint8_t)(both >> 8);
        trailCC = (uint8_t)both;
    } else {
        cc = trailCC = 0;
    }
    length = word & DECOMP_LENGTH_MASK;
    return p;
}

/* Writes the L, V (and T) of a Hangul syllable; returns the length. */
inline int32_t decomposeHangul(UChar32 c, UChar *buffer) {
    int32_t s = c - HANGUL_BASE;
    buffer[0] = (UChar)(JAMO_L_BASE + s / JAMO_VT_COUNT);
    buffer[1] = (UChar)(JAMO_V_BASE + (s % JAMO_VT_COUNT) / JAMO_T_COUNT);
    int32_t t = s % JAMO_T_COUNT;
    if (t == 0) {
        return 2;
    }
    buffer[2] = (UChar)(JAMO_T_BASE + t);
    return 3;
}

/*
 * The units from src that need no lookup (below minNoMaybe or without bits of
 * ccOrQCMask): returns where they end, with the value of the unit there in v
 * (unless at limit).
 */
inline const UChar *skipPlain(const UChar *src, const UChar *limit, UChar minNoMaybe,
                              uint32_t ccOrQCMask, uint32_t &vOut) {
    // Two units a step: their lookups overlap.
    for (; limit - src >= 2; src += 2) {
        uint32_t v0 = src[0] < minNoMaybe ? 0 : norm32(src[0]);
        uint32_t v1 = src[1] < minNoMaybe ? 0 : norm32(src[1]);
        if (((v0 | v1) & ccOrQCMask) != 0) {
            if ((v0 & ccOrQCMask) != 0) {
                vOut = v0;
                return src;
            }
            vOut = v1;
            return src + 1;
        }
    }
    uint32_t v = 0;
    UChar c;
    while (src != limit && ((c = *src) < minNoMaybe || ((v = norm32(c)) & ccOrQCMask) == 0)) {
        ++src;
    }
    vOut = v;
    return src;
}

/* ---- a work buffer: 100 units on the stack, growing on the heap ---------- */

class WorkBuffer {
public:
    WorkBuffer() : fBuffer(fStack), fCapacity(kStackCapacity) {}
    ~WorkBuffer() {
        if (fBuffer != fStack) {
            uprv_free(fBuffer);
        }
    }
    UChar *data() { return fBuffer; }
    int32_t capacity() const { return fCapacity; }
    /* Makes room for at least capacity units (contents are not kept unless keep > 0). */
    bool ensure(int32_t capacity, int32_t keep = 0);

private:
    WorkBuffer(const WorkBuffer &) = delete;
    WorkBuffer &operator=(const WorkBuffer &) = delete;
    static const int32_t kStackCapacity = 100;
    UChar *fBuffer;
    int32_t fCapacity;
    UChar fStack[kStackCapacity];
};

/* ---- algorithms (normalize.cpp, quick_check.cpp) --------------------------- */

/* Decomposes [src, limit) into dest; returns the full length. */
int32_t decompose(UChar *dest, int32_t destCapacity, const UChar *src, const UChar *limit,
                  bool compat, const UnicodeSet *nx, uint8_t &outTrailCC);

/* Composes [src, limit) into dest; returns the full length (0 on failure). */
int32_t compose(UChar *dest, int32_t destCapacity, const UChar *src, const UChar *limit,
                int32_t options, const UnicodeSet *nx, UErrorCode *pErrorCode);

/* Makes [src, limit) FCD into dest; returns the full length (not terminated). */
int32_t makeFCD(UChar *dest, int32_t destCapacity, const UChar *src, const UChar *limit,
                const UnicodeSet *nx, UErrorCode *pErrorCode);

bool checkFCD(const UChar *src, const UChar *limit, const UnicodeSet *nx);

/* Whether nothing before a code point with value v can combine with it or reorder past it. */
bool isTrueStarter(uint32_t v, uint32_t ccOrQCMask, uint32_t decompQCMask);

/* The end of the text that can interact with what precedes src. */
const UChar *findNextStarter(const UChar *src, const UChar *limit, uint32_t qcMask,
                             uint32_t decompQCMask, UChar minNoMaybe);

/* The start of the segment that contains the code point before src. */
const UChar *findPreviousStarter(const UChar *start, const UChar *src, uint32_t ccOrQCMask,
                                 uint32_t decompQCMask, UChar minNoMaybe);

/* The longest stretch that the composition fast paths look at, in units. */
const int32_t kShortSegment = 32;

/*
 * Whether a code point with value v and quick check "maybe" (for qcMask),
 * which starts at p, is left as it is by composition: it does not decompose,
 * the last starter before it combines with nothing, and the marks between
 * them are in canonical order and left alone as well. False when in doubt.
 * No exclusions.
 */
bool maybeStaysAsIs(const UChar *start, const UChar *p, uint32_t v, uint32_t qcMask,
                    uint32_t decompQCMask);

/*
 * Recomposes [begin, end) into buffer: returns the part's start (buffer data)
 * and its length, or null on failure. prevCC gets the trail class of the part
 * when it has at least 2 units.
 */
const UChar *composePart(WorkBuffer &buffer, const UChar *begin, const UChar *end, int32_t options,
                         const UnicodeSet *nx, int32_t &length, uint8_t &prevCC,
                         UErrorCode *pErrorCode);

/* Normalizes [src, limit) by mode into dest; not terminated. */
int32_t normalizeByMode(UChar *dest, int32_t destCapacity, const UChar *src, const UChar *limit,
                        UNormalizationMode mode, int32_t options, const UnicodeSet *nx,
                        UErrorCode *pErrorCode);

UNormalizationCheckResult quickCheck(const UChar *src, const UChar *limit, UNormalizationMode mode,
                                     bool allowMaybe, const UnicodeSet *nx, UErrorCode *pErrorCode);

}  // namespace norm
U_NAMESPACE_END

#endif /* ZYL_NORMALIZATION_NORM_CORE_H */
