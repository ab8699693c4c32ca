// zyl: normalizing strings: decomposition (NFD, NFKD), composition (NFC,
// NFKC), FCD, and the flat string functions over them.
//
// Text that is already normalized passes in runs: units below the form's
// threshold and units whose main value has none of the form's class or
// quick-check bits are copied as one block; decomposing, marks that do not
// decompose and keep the canonical order stay in the block, and composing,
// so do marks that also combine with nothing and "maybe" code points with
// nothing to combine with, while segments that are decomposed already are
// composed as they are read.
// Decompositions are stored fully decomposed and ordered, so canonical
// reordering is an insertion into the ordered output since the last starter.
#include "foundation/memory.h"
#include "normalization/norm_core.h"
#include "zyl/string_functions.h"

U_NAMESPACE_BEGIN
namespace norm {

bool WorkBuffer::ensure(int32_t capacity, int32_t keep) {
    if (capacity <= fCapacity) {
        return true;
    }
    UChar *p = static_cast<UChar *>(uprv_malloc((size_t)capacity * U_SIZEOF_UCHAR));
    if (p == nullptr) {
        return false;
    }
    if (keep > 0) {
        uprv_memcpy(p, fBuffer, (size_t)keep * U_SIZEOF_UCHAR);
    }
    if (fBuffer != fStack) {
        uprv_free(fBuffer);
    }
    fBuffer = p;
    fCapacity = capacity;
    return true;
}

namespace {

/*
 * The value of the code point that ends at p (p moves before it); 0 below
 * minC, for an unpaired surrogate, or for a pair whose lead value has no bit
 * of mask.
 */
inline uint32_t previousNorm32(const UChar *start, const UChar *&p, UChar minC, uint32_t mask) {
    // The caller must make sure that start < p, since a unit is read before any bounds test.
    UChar c = *--p;
    if (c < minC) {
        return 0;
    }
    if (!U16_IS_SURROGATE(c)) {
        return norm32(c);
    }
    if (U16_IS_LEAD(c) || p == start || !U16_IS_LEAD(p[-1])) {
        return 0;
    }
    // The lead value is tested first: without a bit of mask in it, the pair lookup can be skipped
    // and the result is 0.
    uint32_t lead = norm32(*--p);
    return (lead & mask) == 0 ? 0 : norm32FromPair(lead, c);
}

/* The combining class of the code point that ends at p (p moves before it). */
inline uint8_t previousCC(const UChar *start, const UChar *&p) {
    // No code point below U+0300 has a nonzero combining class, so the lookup is skipped for them.
    return ccOf(previousNorm32(start, p, 0x300, CC_MASK));
}

/*
 * Inserts (c, c2) with class cc into the ordered segment [start, current)
 * (room for it at current) after the last code point whose class is <= cc;
 * returns the trail class of the segment.
 */
uint8_t insertOrdered(const UChar *start, UChar *current, UChar c, UChar c2, uint8_t cc) {
    uint8_t trailCC = cc;
    UChar *insert = current;
    if (start < current && cc != 0) {
        const UChar *back = current;
        uint8_t prevCC = previousCC(start, back);
        if (cc < prevCC) {
            trailCC = prevCC;
            insert = const_cast<UChar *>(back);
            while (start < back) {
                prevCC = previousCC(start, back);
                if (prevCC <= cc) {
                    break;
                }
                insert = const_cast<UChar *>(back);
            }
            int32_t length = c2 == 0 ? 1 : 2;
            uprv_memmove(insert + length, insert, (size_t)(current - insert) * U_SIZEOF_UCHAR);
        }
    }
    *insert = c;
    if (c2 != 0) {
        insert[1] = c2;
    }
    return trailCC;
}

/*
 * Merges the run [next, limit), ordered in itself and outside the
 * output, into the ordered segment [start, current) of the output; returns
 * the trail class of the result.
 */
uint8_t mergeOrdered(const UChar *start, UChar *current, const UChar *next, const UChar *limit) {
    // With nothing in the segment there is nothing to reorder, and the whole run is copied at the
    // end of the function.
    if (start != current) {
        uint8_t trailCC = 0;
        // Inserts the leading marks of the run one by one. At the first code point of class 0 the
        // loop ends, because what follows a starter cannot move in front of it and is already
        // ordered.
        while (next < limit) {
            UChar c = *next++, c2 = 0;
            uint32_t v = norm32(c);
            uint8_t cc = 0;
            if ((v & CC_MASK) != 0) {
                if (!isSurrogateLead(v)) {
                    cc = ccOf(v);
                } else if (next != limit && U16_IS_TRAIL(*next)) {
                    c2 = *next++;
                    cc = ccOf(norm32FromPair(v, c2));
                }
            }
            if (cc == 0) {
                *current++ = c;
                if (c2 != 0) {
                    *current++ = c2;
                }
                if (next == limit) {
                    return 0;
                }
                break;
            }
            trailCC = insertOrdered(start, current, c, c2, cc);
            current += c2 == 0 ? 1 : 2;
        }
        if (next == limit) {
            return trailCC;
        }
    }
    int32_t rest = (int32_t)(limit - next);
    uprv_memcpy(current, next, (size_t)rest * U_SIZEOF_UCHAR);
    current += rest;
    // Both the segment and the run were empty, so there is no last code point to read a class
    // from.
    if (current == start) {
        return 0;
    }
    const UChar *end = current;
    // The remaining text is ordered, so its last code point has the trail class.
    return previousCC(start, end);
}

/* Looks up the composite of (forward list, back key) in the composition table. */
inline bool combine(uint16_t fwd, uint16_t back, UChar &v1, UChar &v2, bool &combinesFwd) {
    // A list holds entries with ascending keys. Each is a key unit, whose bit 15 marks the last
    // entry, and a value of one or two units. The search stops at the first key that is not below
    // back.
    const uint16_t *table = gCombiningTable + fwd;
    uint16_t key;
    for (;;) {
        key = *table++;
        if ((key & 0x7fff) >= back) {
            break;
        }
        if ((key & 0x8000) != 0) {
            return false;  // past the last entry
        }
        // Bit 15 in the first value unit tells that a second one follows; both must be skipped to
        // reach the next key.
        table += (*table & 0x8000) != 0 ? 2 : 1;
    }
    if ((key & 0x7fff) != back) {
        return false;
    }
    uint16_t value = *table;
    if ((value & 0x8000) == 0) {
        // A one-unit value holds a composite up to U+1FFF in its low 13 bits. For example, 0x20c5
        // gives U+00C5, and its bit 0x2000 says that this composite combines forward again.
        v1 = (UChar)(value & 0x1fff);
        v2 = 0;
    } else if ((value & 0x4000) == 0) {
        v1 = table[1];
        v2 = 0;
    } else {
        // With bits 15 and 14 set, the low 10 bits complete the lead surrogate and the next unit
        // is the trail surrogate.
        v1 = (UChar)(0xd800 | (value & 0x3ff));
        v2 = table[1];
    }
    combinesFwd = (value & 0x2000) != 0;
    return true;
}

inline bool isLVSyllable(UChar s) {
    // The unsigned difference turns units below U+AC00 into large numbers, so one comparison tests
    // both ends. U+AC1C gives 28 and is an LV syllable, U+AC1D gives 29 and is not.
    uint32_t i = (uint32_t)(s - HANGUL_BASE);
    return i < (uint32_t)HANGUL_COUNT && i % JAMO_T_COUNT == 0;
}

/* The forward combining index stored with a composite (from its own extra data). */
inline uint16_t forwardIndexOf(UChar v1, UChar v2) {
    // The upper 16 bits of the value locate the decomposition in gExtraData, and the unit just
    // before it is the combining index. Call this just for composites that combine forward, as the
    // callers do, because the value must have such a position.
    uint32_t v = norm32(v1);
    if (v2 != 0) {
        v = isSurrogateLead(v) ? norm32FromPair(v, v2) : 0;
    }
    return gExtraData[(v >> EXTRA_SHIFT) - 1];
}

/*
 * Recompose: composes the decomposed text [p, limit) in place; limit moves
 * back as units are removed. Returns the last prevCC.
 */
uint8_t recompose(UChar *p, UChar *&limit, int32_t options, const UnicodeSet *nx) {
    const bool legacy = (options & UNORM_LEGACY_BLOCKING) != 0;
    UChar *starter = nullptr;
    uint16_t fwdIndex = 0;
    bool starterIsPair = false;
    uint8_t prevCC = 0;
    for (;;) {
        // 1. The next code point and its combining data.
        UChar *mark = p;
        UChar c = *p++, c2 = 0;
        uint32_t v = norm32(c);
        uint32_t flags = 0;
        uint16_t index = 0;
        uint8_t cc = 0;
        if ((v & (CC_MASK | COMBINES_ANY)) != 0) {
            if (isHangulOrJamo(v)) {
                index = (uint16_t)(0xfff0 | (v >> 16));
                flags = v & COMBINES_ANY;
            } else {
                bool ok = true;
                if (isSurrogateLead(v)) {
                    if (p != limit && U16_IS_TRAIL(*p)) {
                        c2 = *p++;
                        v = norm32FromPair(v, c2);
                    } else {
                        ok = false;
                    }
                }
                if (ok && !isExcluded(c, c2, nx)) {
                    cc = ccOf(v);
                    flags = v & COMBINES_ANY;
                    if (flags != 0) {
                        index = gExtraData[(v >> EXTRA_SHIFT) - 1];
                    }
                }
            }
        } else if (U16_IS_LEAD(c) && p != limit && U16_IS_TRAIL(*p)) {
            c2 = *p++;  // a pair without normalization data
        }

        // 2. Compose with the starter.
        if ((flags & COMBINES_BACK) != 0 && starter != nullptr) {
            if ((index & 0x8000) != 0) {
                // Jamo V or T after an L or LV.
                if (legacy || prevCC == 0) {
                    UChar s = *starter;
                    bool formedLV = false, composed = false;
                    if (index == 0xfff2) {
                        uint32_t l = (uint32_t)(s - JAMO_L_BASE);
                        if (l < (uint32_t)JAMO_L_COUNT) {
                            UChar32 syllable =
                                HANGUL_BASE +
                                ((int32_t)l * JAMO_V_COUNT + (c - JAMO_V_BASE)) * JAMO_T_COUNT;
                            bool tookT = false;
                            if (p != limit) {
                                uint32_t t = (uint32_t)(*p - JAMO_T_BASE);
                                if (1 <= t && t < (uint32_t)JAMO_T_COUNT) {
                                    syllable += (int32_t)t;
                                    ++p;
                                    tookT = true;
                                }
                            }
                            if (isExcludedCodePoint(syllable, nx)) {
                                if (tookT) {
                                    --p;
                                }
                            } else {
                                *starter = (UChar)syllable;
                                composed = true;
                                formedLV = !tookT;
                            }
                        }
                    } else if (isLVSyllable(s)) {
                        UChar32 syllable = s + (c - JAMO_T_BASE);
                        if (!isExcludedCodePoint(syllable, nx)) {
                            *starter = (UChar)syllable;
                            composed = true;
                        }
                    }
                    if (composed) {
                        // Remove the Jamo units just read.
                        uprv_memmove(mark, p, (size_t)(limit - p) * U_SIZEOF_UCHAR);
                        limit -= p - mark;
                        p = mark;
                        if (formedLV) {
                            if (p == limit) {
                                return prevCC;
                            }
                            fwdIndex = 0xfff0;
                            continue;
                        }
                    }
                }
            } else if ((fwdIndex & 0x8000) == 0 &&
                       (legacy ? (prevCC != cc || prevCC == 0) : (prevCC < cc || prevCC == 0))) {
                UChar v1, v2;
                bool compositeFwd;
                if (combine(fwdIndex, index, v1, v2, compositeFwd) && !isExcluded(v1, v2, nx)) {
                    // Remove the mark, then fit the composite into the starter's place.
                    uprv_memmove(mark, p, (size_t)(limit - p) * U_SIZEOF_UCHAR);
                    limit -= p - mark;
                    p = mark;
                    int32_t oldLength = starterIsPair ? 2 : 1, newLength = v2 != 0 ? 2 : 1;
                    if (oldLength != newLength) {
                        UChar *from = starter + oldLength;
                        uprv_memmove(starter + newLength, from,
                                     (size_t)(limit - from) * U_SIZEOF_UCHAR);
                        limit += newLength - oldLength;
                        p += newLength - oldLength;
                    }
                    starter[0] = v1;
                    if (v2 != 0) {
                        starter[1] = v2;
                    }
                    starterIsPair = v2 != 0;
                    if (p == limit) {
                        return prevCC;
                    }
                    if (compositeFwd) {
                        fwdIndex = forwardIndexOf(v1, v2);
                    } else {
                        starter = nullptr;
                    }
                    continue;
                }
            }
        }

        // 3. No composition.
        prevCC = cc;
        if (p == limit) {
            return prevCC;
        }
        if (cc == 0) {
            if ((flags & COMBINES_FWD) != 0) {
                starter = mark;
                starterIsPair = c2 != 0;
                fwdIndex = index;
            } else {
                starter = nullptr;
            }
        }
    }
}

/*
 * The Hangul composition step: composes the Jamo c (value v) with the
 * previous source unit prev, consuming a following trailing consonant.
 * Writes the syllable to target when it is not null.
 */
bool composeHangul(UChar prev, UChar c, uint32_t v, const UChar *&src, const UChar *limit,
                   bool compat, UChar *target, const UnicodeSet *nx) {
    // The value range tells a vowel from a trailing consonant. A vowel needs a leading consonant
    // directly before it in the source.
    if (MIN_JAMO_V <= v && v < JAMO_V_TOP) {
        uint32_t l = (uint32_t)(prev - JAMO_L_BASE);
        if (l >= (uint32_t)JAMO_L_COUNT) {
            return false;
        }
        UChar32 s = HANGUL_BASE + ((int32_t)l * JAMO_V_COUNT + (c - JAMO_V_BASE)) * JAMO_T_COUNT;
        bool tookT = false;
        if (src != limit) {
            UChar next = *src;
            uint32_t t = (uint32_t)(next - JAMO_T_BASE);
            if (1 <= t && t < (uint32_t)JAMO_T_COUNT) {
                s += (int32_t)t;
                ++src;
                tookT = true;
            } else if (compat) {
                // In NFKC the next unit may be a compatibility letter that decomposes to a single
                // trailing consonant. U+3133 becomes U+11AA, so t = 3, and it is consumed like the
                // Jamo itself.
                uint32_t nv = norm32(next);
                if (!isSpecial(nv) && (nv & QC_NFKD) != 0) {
                    int32_t length;
                    uint8_t cc, trailCC;
                    const UChar *d = decomposition(nv, QC_NFKD, length, cc, trailCC);
                    t = (uint32_t)(d[0] - JAMO_T_BASE);
                    if (length == 1 && 1 <= t && t < (uint32_t)JAMO_T_COUNT) {
                        s += (int32_t)t;
                        ++src;
                        tookT = true;
                    }
                }
            }
        }
        if (isExcludedCodePoint(s, nx)) {
            // src has to be back behind the vowel when false is returned, because the caller then
            // copies the vowel and goes on from src.
            if (tookT) {
                --src;
            }
            return false;
        }
        // A null target still consumes the input and reports success, so the length comes out the
        // same when the output no longer fits.
        if (target != nullptr) {
            *target = (UChar)s;
        }
        return true;
    }
    // A trailing consonant after an LV syllable in the source. After any other unit it stays
    // separate.
    if (v >= JAMO_V_TOP && isLVSyllable(prev)) {
        UChar32 s = prev + (c - JAMO_T_BASE);
        if (isExcludedCodePoint(s, nx)) {
            return false;
        }
        if (target != nullptr) {
            *target = (UChar)s;
        }
        return true;
    }
    return false;
}

/*
 * For a code point with value v that decomposes, followed by src: when the
 * code point stands alone (the next one starts a run that needs no
 * lookup) and its decomposition has only starters that nothing combines with
 * or that combine with nothing before them, that decomposition (the code
 * point's composition as well); otherwise null.
 */
const UChar *inertDecomposition(uint32_t v, const UChar *src, const UChar *limit,
                                uint32_t ccOrQCMask, uint32_t decompQCMask, UChar minNoMaybe,
                                int32_t &length) {
    if ((v & decompQCMask) == 0 || isSpecial(v)) {
        return nullptr;
    }
    // A following unit with a class or quick-check bits could combine with the end of the
    // decomposition or be reordered into it, so the full path is needed.
    if (src != limit && *src >= minNoMaybe && (norm32(*src) & ccOrQCMask) != 0) {
        return nullptr;
    }
    uint8_t cc, trailCC;
    const UChar *d = decomposition(v, decompQCMask, length, cc, trailCC);
    if (cc != 0 || trailCC != 0) {
        return nullptr;
    }
    // Each unit has to be a starter outside the special values that does not combine backward, and
    // the first also needs clear quick-check bits. For NFKC, U+FB01 passes with "f" and "i" and
    // can be written out directly.
    for (int32_t i = 0; i < length; ++i) {
        uint32_t w = norm32(d[i]);
        if (isSpecial(w) || (w & (CC_MASK | COMBINES_BACK)) != 0 ||
            (i == 0 && (w & ccOrQCMask & QC_MASK) != 0)) {
            return nullptr;
        }
    }
    return d;
}

/*
 * The composition of a short segment that needs no decomposition: when
 * [start, src) and the code points after src up to the next starter (where
 * findNextStarter stops) neither decompose nor break the canonical order,
 * writes its composition to out (kShortSegment units) and returns the
 * segment's end; otherwise returns null. A starter followed by marks is
 * composed while it is read; other segments are recomposed from a copy.
 * No exclusions.
 */
const UChar *composeDecomposedSegment(const UChar *start, const UChar *src, const UChar *limit,
                                      uint32_t ccOrQCMask, uint32_t decompQCMask, UChar minNoMaybe,
                                      int32_t options, UChar *out, int32_t &outLength,
                                      uint8_t &trailCC) {
    const bool legacy = (options & UNORM_LEGACY_BLOCKING) != 0;
    bool simple = true;      // so far a starter and marks, composed in out
    bool combining = false;  // out starts with a starter that combines forward
    int32_t length = 0, starterLength = 0;
    uint16_t fwdIndex = 0;
    uint8_t orderCC = 0, prevCC = 0;
    const UChar *p = start;
    for (; p != limit; ++p) {
        UChar c = *p;
        uint32_t v;
        if (p >= src && (c < minNoMaybe || ((v = norm32(c)) & ccOrQCMask) == 0)) {
            break;
        }
        if (p < src) {
            v = norm32(c);
        }
        if (isSpecial(v) || (v & decompQCMask) != 0 || p - start >= kShortSegment) {
            return nullptr;
        }
        uint8_t cc = ccOf(v);
        if (cc != 0 && cc < orderCC) {
            return nullptr;
        }
        orderCC = cc;
        if (!simple) {
            continue;
        }
        if (p == start || cc == 0) {
            if (p != start || cc != 0) {
                simple = false;
                continue;
            }
            out[0] = c;
            length = starterLength = 1;
            combining = (v & COMBINES_FWD) != 0;
            if (combining) {
                fwdIndex = gExtraData[(v >> EXTRA_SHIFT) - 1];
            }
            continue;
        }
        if ((v & COMBINES_BACK) != 0 && combining && (fwdIndex & 0x8000) == 0 &&
            (legacy ? (prevCC != cc || prevCC == 0) : (prevCC < cc || prevCC == 0))) {
            UChar v1, v2;
            bool compositeFwd;
            if (combine(fwdIndex, gExtraData[(v >> EXTRA_SHIFT) - 1], v1, v2, compositeFwd)) {
                int32_t newLength = v2 != 0 ? 2 : 1;
                if (newLength != starterLength) {
                    uprv_memmove(out + newLength, out + starterLength,
                                 (size_t)(length - starterLength) * U_SIZEOF_UCHAR);
                    length += newLength - starterLength;
                    starterLength = newLength;
                }
                out[0] = v1;
                if (v2 != 0) {
                    out[1] = v2;
                }
                if (compositeFwd) {
                    fwdIndex = forwardIndexOf(v1, v2);
                } else {
                    combining = false;
                }
                continue;
            }
        }
        prevCC = cc;
        out[length++] = c;
    }
    if (simple) {
        trailCC = prevCC;
    } else {
        length = (int32_t)(p - start);
        uprv_memcpy(out, start, (size_t)length * U_SIZEOF_UCHAR);
        UChar *outLimit = out + length;
        trailCC = length >= 2 ? recompose(out, outLimit, options, nullptr) : 0;
        length = (int32_t)(outLimit - out);
    }
    outLength = length;
    return p;
}

/*
 * A run of decompose() that does not fit into the room left: writes what
 * appending its pieces one by one would write, whole runs of units that need
 * no lookup (units below minNoMaybe or without bits of ccOrQCMask) and single
 * marks, up to the first piece that does not fit.
 */
void appendFittingPieces(UChar *dest, int32_t room, const UChar *run, uint32_t ccOrQCMask,
                         UChar minNoMaybe) {
    auto isPlain = [&](UChar c) { return c < minNoMaybe || (norm32(c) & ccOrQCMask) == 0; };
    // The run must be longer than room, because run[length] is read with length = room. The cut
    // moves back while it lies between two plain units: with room 3 and plain, mark, plain, plain
    // it goes from 3 to 2, where a mark is before it, and two units are copied.
    int32_t length = room;
    while (length > 0 && isPlain(run[length - 1]) && isPlain(run[length])) {
        --length;
    }
    uprv_memcpy(dest, run, (size_t)length * U_SIZEOF_UCHAR);
}

/* Copies [src, src + length) to dest + destIndex when it fits. */
inline void appendUnits(UChar *dest, int32_t destCapacity, int32_t destIndex, const UChar *src,
                        int32_t length) {
    // The block is copied whole or not at all. Callers advance destIndex in either case, so the
    // total length stays right when dest is too small.
    if (length > 0 && destIndex + length <= destCapacity) {
        uprv_memcpy(dest + destIndex, src, (size_t)length * U_SIZEOF_UCHAR);
    }
}

}  // namespace

int32_t decompose(UChar *dest, int32_t destCapacity, const UChar *src, const UChar *limit,
                  bool compat, const UnicodeSet *nx, uint8_t &outTrailCC) {
    const UChar minNoMaybe = (UChar)gIndexes[compat ? IX_MIN_NFKD_NO : IX_MIN_NFD_NO];
    const uint32_t qcMask = compat ? QC_NFKD : QC_NFD;
    const uint32_t ccOrQCMask = CC_MASK | qcMask;
    int32_t destIndex = 0, reorderStart = 0;
    uint8_t prevCC = 0;
    UChar buffer[3];
    // Without exclusions, a mark that does not decompose and keeps the
    // canonical order stays in the copied run.
    const bool marksInRun = nx == nullptr;
    for (;;) {
        const UChar *prevSrc = src;
        const UChar *segmentStart = nullptr;  // after the run's last starter
        uint32_t v = 0;
        UChar c = 0;
        for (;;) {
            const UChar *runStart = src;
            while (src != limit &&
                   ((c = *src) < minNoMaybe || ((v = norm32(c)) & ccOrQCMask) == 0)) {
                ++src;
            }
            if (src != runStart) {
                segmentStart = src;
                prevCC = 0;
            }
            if (src == limit || !marksInRun || (v & qcMask) != 0 || isSpecial(v)) {
                break;
            }
            uint8_t cc = ccOf(v);
            if (cc < prevCC) {
                break;
            }
            prevCC = cc;
            ++src;
        }
        if (src != prevSrc) {
            int32_t length = (int32_t)(src - prevSrc);
            if (destIndex + length <= destCapacity) {
                uprv_memcpy(dest + destIndex, prevSrc, (size_t)length * U_SIZEOF_UCHAR);
            } else if (destIndex < destCapacity) {
                appendFittingPieces(dest + destIndex, destCapacity - destIndex, prevSrc, ccOrQCMask,
                                    minNoMaybe);
            }
            destIndex += length;
            if (segmentStart != nullptr) {
                reorderStart = destIndex - (int32_t)(src - segmentStart);
            }
        }
        if (src == limit) {
            break;
        }
        ++src;

        UChar c2 = 0;
        const UChar *p = nullptr;
        int32_t length = 1;
        uint8_t cc, trailCC;
        if (isHangulOrJamo(v)) {
            cc = trailCC = 0;
            if (isHangulSyllableValue(v) && !isExcludedCodePoint(c, nx)) {
                length = decomposeHangul(c, buffer);
                p = buffer;
            }
        } else {
            if (isSurrogateLead(v)) {
                if (src != limit && U16_IS_TRAIL(*src)) {
                    c2 = *src++;
                    length = 2;
                    v = norm32FromPair(v, c2);
                } else {
                    v = 0;
                }
            }
            if (isExcluded(c, c2, nx)) {
                cc = trailCC = 0;
            } else if ((v & qcMask) == 0) {
                cc = trailCC = ccOf(v);
            } else {
                p = decomposition(v, qcMask, length, cc, trailCC);
                if (length == 1) {
                    c = *p;
                    c2 = 0;
                    p = nullptr;
                }
            }
        }

        if (destIndex + length <= destCapacity) {
            UChar *split = dest + destIndex;
            if (p == nullptr) {
                if (cc != 0 && cc < prevCC) {
                    trailCC = insertOrdered(dest + reorderStart, split, c, c2, cc);
                } else {
                    split[0] = c;
                    if (c2 != 0) {
                        split[1] = c2;
                    }
                }
            } else if (cc != 0 && cc < prevCC) {
                trailCC = mergeOrdered(dest + reorderStart, split, p, p + length);
            } else {
                uprv_memcpy(split, p, (size_t)length * U_SIZEOF_UCHAR);
            }
        }
        destIndex += length;
        prevCC = trailCC;
        if (prevCC == 0) {
            reorderStart = destIndex;
        }
    }
    outTrailCC = prevCC;
    return destIndex;
}

bool isTrueStarter(uint32_t v, uint32_t ccOrQCMask, uint32_t decompQCMask) {
    // No class and no quick-check bits: the code point is unchanged in this form and nothing
    // before it can affect it.
    if ((v & ccOrQCMask) == 0) {
        return true;
    }
    // A code point that decomposes still counts when its decomposition begins with such a starter.
    // U+212B is not allowed in NFC, but it decomposes to "A" and a ring, so recomposition can
    // begin at it.
    if ((v & decompQCMask) != 0 && !isSpecial(v)) {
        int32_t length;
        uint8_t cc, trailCC;
        const UChar *p = decomposition(v, decompQCMask, length, cc, trailCC);
        if (cc == 0) {
            uint32_t qcMask = ccOrQCMask & QC_MASK;
            uint32_t first = norm32(p[0]);
            if (isSurrogateLead(first) && (first & qcMask) != 0) {
                // The first unit is half of a pair, so the value of the whole code point decides.
                first = length >= 2 ? norm32FromPair(first, p[1]) : 0;
            }
            if ((first & qcMask) == 0) {
                return true;
            }
        }
    }
    return false;
}

const UChar *findNextStarter(const UChar *src, const UChar *limit, uint32_t qcMask,
                             uint32_t decompQCMask, UChar minNoMaybe) {
    const uint32_t ccOrQCMask = CC_MASK | qcMask;
    // Stops at the first position where text before it can no longer change what follows.
    // Composition of the part before can therefore end there.
    while (src != limit) {
        UChar c = *src;
        if (c < minNoMaybe) {
            break;
        }
        uint32_t v = norm32(c);
        if ((v & ccOrQCMask) == 0) {
            break;
        }
        int32_t length = 1;
        if (isSurrogateLead(v)) {
            // An unpaired lead surrogate is inert and ends the search.
            if (src + 1 == limit || !U16_IS_TRAIL(src[1])) {
                break;
            }
            v = norm32FromPair(v, src[1]);
            if ((v & ccOrQCMask) == 0) {
                break;
            }
            length = 2;
        }
        if ((v & decompQCMask) != 0 && !isSpecial(v)) {
            int32_t dLength;
            uint8_t cc, trailCC;
            const UChar *p = decomposition(v, decompQCMask, dLength, cc, trailCC);
            // The code point decomposes, but its decomposition begins with a starter without the
            // form's quick-check bits, so the next part may start here.
            if (cc == 0) {
                uint32_t first = norm32(p[0]);
                if (isSurrogateLead(first)) {
                    first = dLength >= 2 ? norm32FromPair(first, p[1]) : 0;
                }
                if ((first & qcMask) == 0) {
                    break;
                }
            }
        }
        src += length;
    }
    return src;
}

const UChar *findPreviousStarter(const UChar *start, const UChar *src, uint32_t ccOrQCMask,
                                 uint32_t decompQCMask, UChar minNoMaybe) {
    const uint32_t mask = ccOrQCMask | decompQCMask;
    while (start < src) {
        // previousNorm32() moves src back by one code point, so when the loop ends src is at the
        // beginning of the starter, or at start if none was found. The mask includes the
        // decomposition bits so that a pair which decomposes is not read as 0.
        uint32_t v = previousNorm32(start, src, minNoMaybe, mask);
        if (isTrueStarter(v, ccOrQCMask, decompQCMask)) {
            break;
        }
    }
    return src;
}

bool maybeStaysAsIs(const UChar *start, const UChar *p, uint32_t v, uint32_t qcMask,
                    uint32_t decompQCMask) {
    if ((v & (qcMask & QC_ANY_NO)) != 0 || (v & decompQCMask) != 0 || isSpecial(v)) {
        return false;
    }
    // Walk back over marks that are left alone (no decomposition, nothing
    // combines them, in canonical order up to this code point) to the last
    // starter, which must combine with nothing; a few code points at most.
    const uint32_t leftAlone = COMBINES_BACK | qcMask | decompQCMask;
    uint8_t nextCC = ccOf(v) != 0 ? ccOf(v) : 0xff;
    for (int32_t steps = 0; start < p && steps < kShortSegment; ++steps) {
        uint32_t w = previousNorm32(start, p, 0, 0xffffffff);  // 0 for a lone surrogate
        if (isSpecial(w) || (w & leftAlone) != 0) {
            return false;
        }
        uint8_t cc = ccOf(w);
        if (cc == 0) {
            return (w & COMBINES_FWD) == 0;
        }
        if (cc > nextCC) {
            return false;  // reordered
        }
        nextCC = cc;
    }
    return false;  // no starter close enough: let the general path decide
}

const UChar *composePart(WorkBuffer &buffer, const UChar *begin, const UChar *end, int32_t options,
                         const UnicodeSet *nx, int32_t &length, uint8_t &prevCC,
                         UErrorCode *pErrorCode) {
    const bool compat = (options & UNORM_INTERNAL_COMPAT) != 0;
    uint8_t trailCC;
    length = decompose(buffer.data(), buffer.capacity(), begin, end, compat, nx, trailCC);
    if (length > buffer.capacity()) {
        if (!buffer.ensure(2 * length)) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        length = decompose(buffer.data(), buffer.capacity(), begin, end, compat, nx, trailCC);
    }
    if (length >= 2) {
        UChar *limit = buffer.data() + length;
        prevCC = recompose(buffer.data(), limit, options, nx);
        length = (int32_t)(limit - buffer.data());
    }
    return buffer.data();
}

namespace {

/* The marks at the end of a run of compose(). */
struct RunMarks {
    const UChar *marks = nullptr;     // where they begin after the run's last starter
    const UChar *marksEnd = nullptr;  // where they end
    uint8_t cc = 0;                   // the class of the last one
    bool maybeRefused = false;        // maybeStaysAsIs() said no for the unit that ended the run
};

inline bool mayStay(uint32_t v, uint32_t decompQCMask) {
    return !isSpecial(v) && (v & decompQCMask) == 0;
}

/*
 * A run of compose() stopped at src (not its first unit) on a unit with a
 * regular value v that does not decompose: returns src advanced over the code
 * point there when composition leaves it where it is (a mark in canonical
 * order that combines with nothing, or a "maybe" with nothing to combine
 * with), else src. No exclusions.
 */
__attribute__((noinline)) const UChar *extendRun(const UChar *textStart, const UChar *src,
                                                 uint32_t v, uint32_t qcMask, uint32_t decompQCMask,
                                                 RunMarks &m) {
    if (src != m.marksEnd) {
        m.marks = nullptr;  // starters since the last mark
        m.cc = 0;
    }
    uint8_t cc = ccOf(v);
    if ((v & qcMask) != 0) {
        if (!maybeStaysAsIs(textStart, src, v, qcMask, decompQCMask)) {
            m.maybeRefused = true;
            return src;
        }
    } else if (cc < m.cc) {
        return src;
    }
    ++src;
    if (cc != 0) {
        if (m.marks == nullptr) {
            m.marks = src - 1;
        }
        m.cc = cc;
        m.marksEnd = src;
    }
    return src;
}

/*
 * A run of compose() stopped at src (not its first unit) on a unit with a
 * regular value v that does not decompose: the run taken on over the code
 * points that extendRun() takes and the plain units after them. Returns its
 * end (v the value of the unit there); starterEnd and runCC tell where the
 * marks it ends with begin (null: it ends with a starter) and the class of
 * the last one. Out of line: the caller's loop over plain units keeps its
 * registers.
 */
__attribute__((noinline)) const UChar *
continueRun(const UChar *textStart, const UChar *src, const UChar *limit, UChar minNoMaybe,
            uint32_t ccOrQCMask, uint32_t qcMask, uint32_t decompQCMask, uint32_t &v,
            const UChar *&starterEnd, uint8_t &runCC, bool &maybeRefused) {
    RunMarks m;
    for (;;) {
        const UChar *next = extendRun(textStart, src, v, qcMask, decompQCMask, m);
        if (next == src) {
            break;
        }
        src = skipPlain(next, limit, minNoMaybe, ccOrQCMask, v);
        if (src == limit || !mayStay(v, decompQCMask)) {
            break;
        }
    }
    if (src == m.marksEnd) {
        starterEnd = m.marks;
        runCC = m.cc;
    }
    maybeRefused = m.maybeRefused;
    return src;
}

}  // namespace

int32_t compose(UChar *dest, int32_t destCapacity, const UChar *src, const UChar *limit,
                int32_t options, const UnicodeSet *nx, UErrorCode *pErrorCode) {
    const bool compat = (options & UNORM_INTERNAL_COMPAT) != 0;
    const UChar minNoMaybe = (UChar)gIndexes[compat ? IX_MIN_NFKC_NO_MAYBE : IX_MIN_NFC_NO_MAYBE];
    const uint32_t qcMask = compat ? QC_NFKC : QC_NFC;
    const uint32_t decompQCMask = (qcMask << 2) & QC_ANY_NO;
    const uint32_t ccOrQCMask = CC_MASK | qcMask;
    const UChar *const textStart = src;
    const UChar *prevStarter = src;
    int32_t destIndex = 0, reorderStart = 0;
    uint8_t prevCC = 0;
    WorkBuffer buffer;
    for (;;) {
        const UChar *prevSrc = src;
        uint32_t v = 0;
        UChar c = 0;
        // The run: units that need no lookup and, without exclusions, the code
        // points after a starter in it that the form leaves where they are
        // (continueRun()).
        const UChar *starterEnd = nullptr;  // where marks at the run's end begin
        uint8_t runCC = 0;                  // the class of the last of them
        bool maybeRefused = false;          // maybeStaysAsIs() said no for the unit at src
        src = skipPlain(src, limit, minNoMaybe, ccOrQCMask, v);
        if (src != limit) {
            c = *src;
        }
        if (src != limit && src != prevSrc && nx == nullptr && mayStay(v, decompQCMask)) {
            if ((v & qcMask) != 0 && (norm32(src[-1]) & COMBINES_FWD) != 0) {
                maybeRefused = true;  // (decomposed text: a mark after its base letter)
            } else {
                src = continueRun(textStart, src, limit, minNoMaybe, ccOrQCMask, qcMask,
                                  decompQCMask, v, starterEnd, runCC, maybeRefused);
                if (src != limit) {
                    c = *src;
                }
            }
        }
        if (src != prevSrc) {
            int32_t length = (int32_t)(src - prevSrc);
            appendUnits(dest, destCapacity, destIndex, prevSrc, length);
            destIndex += length;
            if (starterEnd == nullptr) {
                starterEnd = src;
            }
            reorderStart = destIndex - (int32_t)(src - starterEnd);
            prevCC = runCC;
            prevStarter = starterEnd - 1;
            if (U16_IS_TRAIL(*prevStarter) && prevSrc < prevStarter &&
                U16_IS_LEAD(prevStarter[-1])) {
                --prevStarter;
            }
            prevSrc = src;
        }
        if (src == limit) {
            break;
        }
        ++src;

        UChar c2 = 0;
        int32_t length = 1;
        uint8_t cc;
        if (isHangulOrJamo(v)) {
            prevCC = cc = 0;
            reorderStart = destIndex;
            if (destIndex > 0 &&
                composeHangul(prevSrc[-1], c, v, src, limit, compat,
                              destIndex <= destCapacity ? dest + destIndex - 1 : nullptr, nx)) {
                prevStarter = src;
                continue;
            }
            prevStarter = prevSrc;
        } else {
            if (isSurrogateLead(v)) {
                if (src != limit && U16_IS_TRAIL(*src)) {
                    c2 = *src++;
                    length = 2;
                    v = norm32FromPair(v, c2);
                } else {
                    v = 0;
                }
            }
            if (isExcluded(c, c2, nx)) {
                cc = 0;
            } else if ((v & qcMask) == 0) {
                cc = ccOf(v);
            } else if (nx == nullptr && !maybeRefused &&
                       maybeStaysAsIs(textStart, prevSrc, v, qcMask, decompQCMask)) {
                // A "maybe" that has nothing to combine with (a nukta after a
                // consonant, a vowel sign after a consonant): appended as it is.
                cc = ccOf(v);
                if (cc == 0) {
                    prevStarter = prevSrc;
                }
            } else {
                int32_t dLength;
                const UChar *d = nx == nullptr
                                     ? inertDecomposition(v, src, limit, ccOrQCMask, decompQCMask,
                                                          minNoMaybe, dLength)
                                     : nullptr;
                if (d != nullptr) {
                    // Its decomposition is its composition.
                    appendUnits(dest, destCapacity, destIndex, d, dLength);
                    destIndex += dLength;
                    if (dLength >= 2) {
                        prevCC = 0;
                    }
                    reorderStart = destIndex;
                    prevStarter = src;
                    continue;
                }
                // No or maybe: recompose from the last starter to the next one.
                if (isTrueStarter(v, ccOrQCMask, decompQCMask)) {
                    prevStarter = prevSrc;
                } else {
                    destIndex -= (int32_t)(prevSrc - prevStarter);
                }
                UChar part[kShortSegment];
                int32_t partLength;
                uint8_t partCC;
                const UChar *end =
                    nx == nullptr ? composeDecomposedSegment(prevStarter, src, limit, ccOrQCMask,
                                                             decompQCMask, minNoMaybe, options,
                                                             part, partLength, partCC)
                                  : nullptr;
                if (end != nullptr) {
                    // The decomposition would change nothing: composed already.
                    if (end - prevStarter >= 2) {
                        prevCC = partCC;
                    }
                    appendUnits(dest, destCapacity, destIndex, part, partLength);
                    destIndex += partLength;
                    src = end;
                } else {
                    src = findNextStarter(src, limit, qcMask, decompQCMask, minNoMaybe);
                    int32_t partLength;
                    const UChar *part = composePart(buffer, prevStarter, src, options, nx,
                                                    partLength, prevCC, pErrorCode);
                    if (part == nullptr) {
                        return 0;
                    }
                    appendUnits(dest, destCapacity, destIndex, part, partLength);
                    destIndex += partLength;
                }
                reorderStart = destIndex;
                prevStarter = src;
                continue;
            }
        }

        if (destIndex + length <= destCapacity) {
            UChar *split = dest + destIndex;
            if (cc != 0 && cc < prevCC) {
                prevCC = insertOrdered(dest + reorderStart, split, c, c2, cc);
            } else {
                split[0] = c;
                if (c2 != 0) {
                    split[1] = c2;
                }
                prevCC = cc;
            }
        } else {
            prevCC = cc;
        }
        destIndex += length;
    }
    return destIndex;
}

bool checkFCD(const UChar *src, const UChar *limit, const UnicodeSet *nx) {
    // prevCC < 0: the negated previous unit (below U+0300), looked up only when needed.
    int32_t prevCC = 0;
    for (;;) {
        UChar c;
        uint16_t fcd;
        for (;;) {
            if (src == limit) {
                return true;
            }
            c = *src++;
            if (c < 0x300) {
                // Storing the negated unit avoids an FCD lookup for each low character; it is
                // resolved when a mark follows.
                prevCC = -(int32_t)c;
            } else if ((fcd = fcd16(c)) == 0) {
                prevCC = 0;
            } else {
                break;
            }
        }
        UChar c2 = 0;
        if (U16_IS_LEAD(c)) {
            if (src != limit && U16_IS_TRAIL(*src)) {
                c2 = *src++;
                fcd = fcd16FromPair(fcd, c2);
            } else {
                // An unpaired lead surrogate has no classes and acts as a starter.
                fcd = 0;
            }
        }
        // An excluded code point counts as a starter, so marks after it are not compared with
        // those before it.
        if (isExcluded(c, c2, nx)) {
            prevCC = 0;
            continue;
        }
        int32_t cc = fcd >> 8;
        // With a lead class of 0 the order cannot be broken, so the previous class is not needed
        // and not looked up.
        if (cc != 0) {
            if (prevCC < 0) {
                UChar p = (UChar)-prevCC;
                prevCC = isExcludedCodePoint(p, nx) ? 0 : (fcd16(p) & 0xff);
            }
            // In U+00E9 U+0327, the first unit is held as -233 and resolves to trail class 230.
            // The cedilla has class 202, which is below it, so the text is not FCD.
            if (cc < prevCC) {
                return false;
            }
        }
        prevCC = fcd & 0xff;
    }
}

namespace {

/* The end of the stretch after a misordered code point that decomposition must cover. */
const UChar *findSafeFCD(const UChar *src, const UChar *limit, uint16_t fcd) {
    // Stops where the text before has trail class 0 or the next code point has lead class 0, since
    // no reordering can cross such a point. Values up to 0xff have a lead class of 0.
    while ((fcd & 0xff) != 0 && src != limit) {
        UChar c = *src;
        if (c < 0x300 || (fcd = fcd16(c)) == 0) {
            break;
        }
        if (U16_IS_LEAD(c)) {
            if (src + 1 == limit || !U16_IS_TRAIL(src[1])) {
                break;
            }
            fcd = fcd16FromPair(fcd, src[1]);
            if (fcd <= 0xff) {
                break;
            }
            src += 2;
        } else {
            if (fcd <= 0xff) {
                break;
            }
            ++src;
        }
    }
    return src;
}

}  // namespace

int32_t makeFCD(UChar *dest, int32_t destCapacity, const UChar *src, const UChar *limit,
                const UnicodeSet *nx, UErrorCode * /*pErrorCode*/) {
    const UChar *decompStart = src;
    int32_t destIndex = 0;
    int32_t prevCC = 0;
    for (;;) {
        const UChar *prevSrc = src;
        UChar c = 0;
        uint16_t fcd = 0;
        while (src != limit) {
            c = *src;
            if (c < 0x300) {
                prevCC = -(int32_t)c;
            } else if ((fcd = fcd16(c)) == 0) {
                prevCC = 0;
            } else {
                break;
            }
            ++src;
        }
        if (src != prevSrc) {
            int32_t length = (int32_t)(src - prevSrc);
            appendUnits(dest, destCapacity, destIndex, prevSrc, length);
            destIndex += length;
            prevSrc = src;
            if (prevCC < 0) {
                UChar p = (UChar)-prevCC;
                prevCC = isExcludedCodePoint(p, nx) ? 0 : (fcd16(p) & 0xff);
                decompStart = prevSrc - 1;
            }
        }
        if (prevCC == 0) {
            decompStart = prevSrc;
        }
        if (src == limit) {
            break;
        }
        ++src;
        UChar c2 = 0;
        if (U16_IS_LEAD(c)) {
            if (src != limit && U16_IS_TRAIL(*src)) {
                c2 = *src++;
                fcd = fcd16FromPair(fcd, c2);
            } else {
                fcd = 0;
            }
        }
        if (isExcluded(c, c2, nx)) {
            fcd = 0;
        }
        int32_t leadCC = fcd >> 8;
        if (leadCC == 0 || leadCC >= prevCC) {
            if (leadCC == 0) {
                decompStart = prevSrc;
            }
            prevCC = fcd & 0xff;
            int32_t length = c2 == 0 ? 1 : 2;
            if (destIndex + length <= destCapacity) {
                dest[destIndex] = c;
                if (c2 != 0) {
                    dest[destIndex + 1] = c2;
                }
            }
            destIndex += length;
        } else {
            // Misordered: decompose from the last point of safety to the next one.
            destIndex -= (int32_t)(prevSrc - decompStart);
            src = findSafeFCD(src, limit, fcd);
            uint8_t trailCC;
            bool fits = destIndex <= destCapacity;
            destIndex +=
                decompose(fits ? dest + destIndex : nullptr, fits ? destCapacity - destIndex : 0,
                          decompStart, src, false, nx, trailCC);
            prevCC = trailCC;
            decompStart = src;
        }
    }
    return destIndex;
}

int32_t normalizeByMode(UChar *dest, int32_t destCapacity, const UChar *src, const UChar *limit,
                        UNormalizationMode mode, int32_t options, const UnicodeSet *nx,
                        UErrorCode *pErrorCode) {
    uint8_t trailCC;
    switch (mode) {
    case UNORM_NONE: {
        int32_t length = (int32_t)(limit - src);
        appendUnits(dest, destCapacity, 0, src, length);
        return length;
    }
    case UNORM_NFD: return decompose(dest, destCapacity, src, limit, false, nx, trailCC);
    case UNORM_NFKD: return decompose(dest, destCapacity, src, limit, true, nx, trailCC);
    case UNORM_NFC: return compose(dest, destCapacity, src, limit, options, nx, pErrorCode);
    case UNORM_NFKC:
        return compose(dest, destCapacity, src, limit, options | UNORM_INTERNAL_COMPAT, nx,
                       pErrorCode);
    case UNORM_FCD: return makeFCD(dest, destCapacity, src, limit, nx, pErrorCode);
    default: *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR; return 0;
    }
}

}  // namespace norm
U_NAMESPACE_END

using namespace U_NAMESPACE_QUALIFIER norm;

namespace {

inline const UChar *limitOf(const UChar *src, int32_t srcLength) {
    // A negative length stands for a NUL-terminated string.
    return src + (srcLength < 0 ? u_strlen(src) : srcLength);
}

inline bool badDest(const UChar *dest, int32_t destCapacity) {
    // A null dest is allowed with capacity 0, which asks for the needed length alone.
    return destCapacity < 0 || (dest == nullptr && destCapacity > 0);
}

/* Arguments that would make the algorithms read or write out of bounds. */
bool badArguments(const UChar *dest, int32_t destCapacity, const UChar *src, int32_t srcLength,
                  UErrorCode *pErrorCode) {
    // -1 is the one negative length accepted.
    if (badDest(dest, destCapacity) || src == nullptr || srcLength < -1) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return true;
    }
    return false;
}

}  // namespace

U_CAPI int32_t U_EXPORT2 unorm_normalizeByMode(UChar *dest, int32_t destCapacity, const UChar *src,
                                               int32_t srcLength, UNormalizationMode mode,
                                               int32_t options, const UnicodeSet *nx,
                                               UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode)) {
        return 0;
    }
    int32_t length = normalizeByMode(dest, destCapacity, src, limitOf(src, srcLength), mode,
                                     options, nx, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    return u_terminateUChars(dest, destCapacity, length, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 unorm_internalNormalize(UChar *dest, int32_t destCapacity,
                                                 const UChar *src, int32_t srcLength,
                                                 UNormalizationMode mode, int32_t options,
                                                 UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    // The exclusion set is chosen from the full options, so this must come before the bits of
    // UNORM_OPTIONS_CLEARED_MASK are removed for the call below.
    const UnicodeSet *nx = unorm_getNX(options, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    return unorm_normalizeByMode(dest, destCapacity, src, srcLength, mode,
                                 options & ~UNORM_OPTIONS_CLEARED_MASK, nx, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 unorm_normalize(const UChar *src, int32_t srcLength,
                                         UNormalizationMode mode, int32_t options, UChar *dest,
                                         int32_t destCapacity, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (badDest(dest, destCapacity) || src == nullptr || srcLength < -1) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // A NUL-terminated source is measured so that an overlap with dest is
    // caught whichever way the source is given.
    if (srcLength < 0) {
        srcLength = u_strlen(src);
    }
    // Output is written while the source is still being read, so the two must not share units. The
    // first test finds a source that begins inside dest, the second a dest that begins inside the
    // source: ten source units at 0 and dest at 5 are rejected.
    if (dest != nullptr && ((dest <= src && src < dest + destCapacity) ||
                            (srcLength > 0 && src <= dest && dest < src + srcLength))) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    return unorm_internalNormalize(dest, destCapacity, src, srcLength, mode, options, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 unorm_decompose(UChar *dest, int32_t destCapacity, const UChar *src,
                                         int32_t srcLength, UBool compat, int32_t options,
                                         UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode)) {
        return 0;
    }
    const UnicodeSet *nx = unorm_getNX(options, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    // The callee needs somewhere to put the trail class; it is not used here.
    uint8_t trailCC;
    int32_t length =
        decompose(dest, destCapacity, src, limitOf(src, srcLength), compat != 0, nx, trailCC);
    return u_terminateUChars(dest, destCapacity, length, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 unorm_compose(UChar *dest, int32_t destCapacity, const UChar *src,
                                       int32_t srcLength, UBool compat, int32_t options,
                                       UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode)) {
        return 0;
    }
    const UnicodeSet *nx = unorm_getNX(options, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    // The caller's bits are cleared before the compatibility flag is added, so that compat alone
    // decides between NFC and NFKC if the mask covers that flag.
    options &= ~UNORM_OPTIONS_CLEARED_MASK;
    if (compat) {
        options |= UNORM_INTERNAL_COMPAT;
    }
    int32_t length =
        compose(dest, destCapacity, src, limitOf(src, srcLength), options, nx, pErrorCode);
    // Composing can fail for lack of memory; its length is then meaningless and dest is not
    // terminated.
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    return u_terminateUChars(dest, destCapacity, length, pErrorCode);
}

U_CAPI UBool U_EXPORT2 unorm_checkFCD(const UChar *src, int32_t srcLength, const UnicodeSet *nx) {
    if (src == nullptr) {
        return true;
    }
    return checkFCD(src, limitOf(src, srcLength), nx);
}

// Unlike unorm_normalize(), this takes the exclusion set directly and does not test for overlap,
// so the caller must keep dest and src apart.
U_CAPI int32_t U_EXPORT2 unorm_makeFCD(UChar *dest, int32_t destCapacity, const UChar *src,
                                       int32_t srcLength, const UnicodeSet *nx,
                                       UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (badArguments(dest, destCapacity, src, srcLength, pErrorCode)) {
        return 0;
    }
    int32_t length = makeFCD(dest, destCapacity, src, limitOf(src, srcLength), nx, pErrorCode);
    return u_terminateUChars(dest, destCapacity, length, pErrorCode);
}
