// zyl conversion: the conversion loops of the table-driven converter. To
// Unicode a state machine runs over the bytes, with fast paths for single
// bytes and for two-byte characters; from Unicode a three-stage trie gives the
// bytes, with an ASCII fast path and the direct lookup index of UTF-8-friendly
// tables. Unassigned input goes to the extension data and, in GB 18030 mode,
// to the four-byte ranges.
#include <string.h>

#include <algorithm>

#include "conversion/converter_ext.h"
#include "conversion/converter_mbcs_internal.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

namespace {

// ---- GB 18030 four-byte ranges ----

constexpr uint32_t linear(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
    // Reads the four bytes as mixed-radix digits: the second and fourth have ten values, the third
    // 126, so neighbouring sequences differ by one. The bytes are not rebased, so 81 30 81 30
    // gives ((129 * 10 + 48) * 126 + 129) * 10 + 48 = 1687218 rather than 0. Bytes outside
    // 0x30..0x39 and 0x81..0xfe would alias the value of another sequence.
    return ((b0 * 10 + b1) * 126 + b2) * 10 + b3;
}

// One run of code points that maps, in order, to an equally long run of four-byte sequences. Both
// ends are inclusive, and end - start has to equal last - first, because both directions just
// carry the distance from the beginning of the row across.
struct GBRange {
    UChar32 start, end;
    uint32_t first, last;
};

// The rows are disjoint on both sides, so the first match is the only one and their order does not
// affect results. They stand by falling size, which lets the linear search meet the largest ranges
// first.
const GBRange kGB18030Ranges[] = {
    {0x10000, 0x10ffff, linear(0x90, 0x30, 0x81, 0x30), linear(0xe3, 0x32, 0x9a, 0x35)},
    {0x9fa6, 0xd7ff, linear(0x82, 0x35, 0x8f, 0x33), linear(0x83, 0x36, 0xc7, 0x38)},
    {0x0452, 0x200f, linear(0x81, 0x30, 0xd3, 0x30), linear(0x81, 0x36, 0xa5, 0x31)},
    {0xe865, 0xf92b, linear(0x83, 0x36, 0xd0, 0x30), linear(0x84, 0x30, 0x85, 0x34)},
    {0x2643, 0x2e80, linear(0x81, 0x37, 0xa8, 0x39), linear(0x81, 0x38, 0xfd, 0x38)},
    {0xfa2a, 0xfe2f, linear(0x84, 0x30, 0x9c, 0x38), linear(0x84, 0x31, 0x85, 0x37)},
    {0x3ce1, 0x4055, linear(0x82, 0x31, 0xd4, 0x38), linear(0x82, 0x32, 0xaf, 0x32)},
    {0x361b, 0x3917, linear(0x82, 0x30, 0xa6, 0x33), linear(0x82, 0x30, 0xf2, 0x37)},
    {0x49b8, 0x4c76, linear(0x82, 0x34, 0xa1, 0x31), linear(0x82, 0x34, 0xe7, 0x33)},
    {0x4160, 0x4336, linear(0x82, 0x32, 0xc9, 0x37), linear(0x82, 0x32, 0xf8, 0x37)},
    {0x478e, 0x4946, linear(0x82, 0x33, 0xe8, 0x38), linear(0x82, 0x34, 0x96, 0x38)},
    {0x44d7, 0x464b, linear(0x82, 0x33, 0xa3, 0x39), linear(0x82, 0x33, 0xc9, 0x31)},
    {0xffe6, 0xffff, linear(0x84, 0x31, 0xa2, 0x34), linear(0x84, 0x31, 0xa4, 0x39)},
};

// Value of the lowest four-byte sequence; subtracting it turns a linear value into a zero-based
// one whose digits can be split off by division.
const uint32_t kGBLinearBase = linear(0x81, 0x30, 0x81, 0x30);

// Writes c's four bytes if c lies in a range; false otherwise.
UBool gb18030FromU(UChar32 c, uint8_t bytes[4]) {
    for (const GBRange &r : kGB18030Ranges) {
        if (r.start <= c && c <= r.end) {
            uint32_t v = r.first + (uint32_t)(c - r.start) - kGBLinearBase;
            bytes[3] = (uint8_t)(0x30 + v % 10);
            v /= 10;
            bytes[2] = (uint8_t)(0x81 + v % 126);
            v /= 126;
            bytes[1] = (uint8_t)(0x30 + v % 10);
            bytes[0] = (uint8_t)(0x81 + v / 10);
            return true;
        }
    }
    return false;
}

UChar32 gb18030ToU(const uint8_t bytes[4]) {
    uint32_t v = linear(bytes[0], bytes[1], bytes[2], bytes[3]);
    for (const GBRange &r : kGB18030Ranges) {
        if (r.first <= v && v <= r.last) {
            return r.start + (UChar32)(v - r.first);
        }
    }
    return -1;
}

inline UBool isPrivateUse(UChar32 c) {
    // Fallback results of these code points are used even when the caller did not ask for
    // fallbacks; both the single lookup and the conversion loop apply this rule.
    return (0xe000 <= c && c <= 0xf8ff) || 0xf0000 <= c;
}

// The byte sequence of a stored multi-byte result (SI/SO tables: without the shifts).
inline int32_t expandResult(uint8_t outputType, uint32_t v, uint8_t *out) {
    switch (outputType) {
    case MBCS_OUTPUT_3_EUC:
        if (v <= 0xff) {
            out[0] = (uint8_t)v;
            return 1;
        } else if ((v & 0x8080) == 0x8080) {
            out[0] = (uint8_t)(v >> 8);
            out[1] = (uint8_t)v;
            return 2;
        } else if ((v & 0x8000) != 0) {
            out[0] = 0x8f;
            out[1] = (uint8_t)(v >> 8);
            out[2] = (uint8_t)(v | 0x80);
            return 3;
        }
        out[0] = 0x8e;
        out[1] = (uint8_t)((v >> 8) | 0x80);
        out[2] = (uint8_t)v;
        return 3;
    case MBCS_OUTPUT_4_EUC:
        if (v <= 0xff) {
            out[0] = (uint8_t)v;
            return 1;
        } else if (v <= 0xffff) {
            out[0] = (uint8_t)(v >> 8);
            out[1] = (uint8_t)v;
            return 2;
        } else if ((v & 0x808000) == 0x808000) {
            out[0] = (uint8_t)(v >> 16);
            out[1] = (uint8_t)(v >> 8);
            out[2] = (uint8_t)v;
            return 3;
        } else if ((v & 0x800000) != 0) {
            out[0] = 0x8f;
            out[1] = (uint8_t)(v >> 16);
            out[2] = (uint8_t)((v >> 8) | 0x80);
            out[3] = (uint8_t)v;
            return 4;
        }
        out[0] = 0x8e;
        out[1] = (uint8_t)((v >> 16) | 0x80);
        out[2] = (uint8_t)(v >> 8);
        out[3] = (uint8_t)v;
        return 4;
    default: {
        int32_t length = v <= 0xff ? 1 : v <= 0xffff ? 2 : v <= 0xffffff ? 3 : 4;
        for (int32_t i = length - 1; i >= 0; --i) {
            out[i] = (uint8_t)v;
            v >>= 8;
        }
        return length;
    }
    }
}

}  // namespace

UChar32 ucnv_MBCSGetFallback(const UConverterMBCSTable *m, uint32_t offset) {
    const UConverterMBCSToUFallback *f = m->toUFallbacks;
    // Binary search over the half-open range [start, limit), which needs the fallback entries
    // sorted by ascending offset. An empty list ends at once as unassigned.
    uint32_t start = 0, limit = m->countToUFallbacks;
    while (start < limit) {
        uint32_t mid = (start + limit) / 2;
        uint32_t o = f[mid].offset;
        if (offset < o) {
            limit = mid;
        } else if (offset > o) {
            start = mid + 1;
        } else {
            UChar32 c = f[mid].codePoint;
            // A stored value outside the Unicode range counts as no mapping, so callers get either
            // a valid code point or the unassigned result.
            return 0 <= c && c <= 0x10ffff ? c : MBCS_RESULT_UNASSIGNED;
        }
    }
    return MBCS_RESULT_UNASSIGNED;
}

int32_t ucnv_MBCSLookupFromU(const UConverterMBCSTable *m, UChar32 c, UBool useFallback,
                             uint8_t bytes[5]) {
    const uint16_t *table = m->fromUnicodeTable;
    if (m->outputType == MBCS_OUTPUT_1) {
        uint16_t v = reinterpret_cast<const uint16_t *>(
            m->fromUnicodeBytes)[table[table[c >> 10] + ((c >> 4) & 0x3f)] + (c & 0xf)];
        if (v >= 0xc00 || (useFallback && v >= 0x800)) {
            bytes[0] = (uint8_t)v;
            return v >= 0xc00 ? 1 : -1;
        }
        return 0;
    }
    uint32_t entry = reinterpret_cast<const uint32_t *>(table)[table[c >> 10] + ((c >> 4) & 0x3f)];
    uint32_t v =
        ucnv_MBCSResultAt(m->fromUnicodeBytes, m->outputType, (entry & 0xffff) * 16 + (c & 0xf));
    UBool roundtrip = (entry & (1u << (16 + (c & 0xf)))) != 0;
    if (!roundtrip && (v == 0 || !(useFallback || isPrivateUse(c)))) {
        return 0;
    }
    if (m->outputType == MBCS_OUTPUT_DBCS_ONLY && v <= 0xff) {
        return 0;
    }
    int32_t length = expandResult(m->outputType, v, bytes);
    return roundtrip ? length : -length;
}

// ---- To Unicode ----

namespace {

inline UBool isIllegalFinal(int32_t e) {
    return !MBCS_ENTRY_IS_TRANSITION(e) && MBCS_ENTRY_FINAL_ACTION(e) == MBCS_STATE_ILLEGAL;
}

// True for an entry that begins a character: a final entry other than
// "illegal", or a transition into a state where some byte goes on (the state
// that a DBCS-only table adds for the single bytes of its base leads nowhere:
// such a byte and the next one are one illegal pair). Called on errors only.
UBool startsCharacter(const int32_t (*st)[256], int32_t e) {
    if (!MBCS_ENTRY_IS_TRANSITION(e)) {
        return !isIllegalFinal(e);
    }
    const int32_t *row = st[MBCS_ENTRY_STATE(e)];
    for (int32_t b = 0; b < 256; ++b) {
        if (!isIllegalFinal(row[b])) {
            return true;
        }
    }
    return false;
}

// True for a final entry "valid direct 16, next state 0".
inline UBool isDirectToInitial(int32_t e) {
    return ((uint32_t)e & 0xfff00000u) == 0x80000000u;
}

// The rest of a character that the lead byte at *s began, in the fast loops of
// initialStateRun: e2 is the entry for s[1] and i the offset so far. A
// valid-16 result ends a two-byte character; another transition reads s[2]
// for a three-byte one (EUC). Writes the BMP code unit and advances both
// pointers, or returns false (with nothing moved) for anything else. Inlined
// so that the loops keep their locals in registers.
static inline __attribute__((always_inline)) bool trailUnit(const int32_t (*st)[256],
                                                            const uint16_t *cu, uint32_t cuCount,
                                                            const uint8_t **sp, uint32_t e2,
                                                            uint32_t i, UChar **tp) {
    const uint8_t *s = *sp;
    ptrdiff_t length = 2;
    uint32_t value = e2 - 0x80400000u;
    if (value > 0xfffffu) {
        if ((e2 & 0x80000000u) != 0) {
            return false;
        }
        i += e2 & 0xffffff;
        e2 = (uint32_t)(st[e2 >> 24][s[2]]);
        length = 3;
        value = e2 - 0x80400000u;
        if (value > 0xfffffu) {
            return false;
        }
    }
    i += value;
    if (i >= cuCount) {
        return false;
    }
    UChar u = cu[i];
    if (u >= 0xfffe) {
        return false;
    }
    *(*tp)++ = u;
    *sp = s + length;
    return true;
}

// Input length from which the lead-byte tables of initialStateRun pay off.
const ptrdiff_t kLeadTableMinLength = 256;

// Converts the run of characters that start and end in the initial state and
// map with a single-byte direct entry or with a two- or three-byte valid-16
// entry to a BMP code point; stops before anything else. Without offsets. The
// pointers are copied into locals so that the loop keeps them in registers.
inline void initialStateRun(const int32_t (*st)[256], const uint16_t *cu, uint32_t cuCount,
                            const uint8_t **sp, const uint8_t *sl, UChar **tp, const UChar *tl) {
    const int32_t *st0 = st[0];
    const uint8_t *s = *sp;
    UChar *t = *tp;
    // For long input, the trail-byte row and offset of each lead byte of the
    // initial state, so that a two-byte character costs two table reads
    // before its code unit. rows[b] is null for bytes with a final entry.
    const int32_t *rows[256];
    uint32_t bases[256];
    const bool useRows = sl - s >= kLeadTableMinLength && tl - t >= kLeadTableMinLength;
    if (useRows) {
        for (int32_t b = 0; b < 256; ++b) {
            uint32_t e = (uint32_t)(st0[b]);
            rows[b] = (e & 0x80000000u) == 0 ? st[e >> 24] : nullptr;
            bases[b] = e & 0xffffff;
        }
    }
    for (;;) {
        // Each character takes at least one byte and writes one unit: while
        // s < limit the target has room. The main loop keeps two bytes after
        // s in the source so that trail bytes need no checks.
        ptrdiff_t n = sl - s;
        if (tl - t < n) {
            n = tl - t;
        }
        if (n <= 0) {
            break;
        }
        const uint8_t *limit = s + n;
        while (limit - s >= 4) {
            int32_t e0 = st0[s[0]], e1 = st0[s[1]], e2 = st0[s[2]], e3 = st0[s[3]];
            if (((uint32_t)(e0 & e1 & e2 & e3) & 0x80000000u) == 0 ||
                ((uint32_t)(e0 | e1 | e2 | e3) & 0x7ff00000u) != 0) {
                break;
            }
            t[0] = (UChar)e0;
            t[1] = (UChar)e1;
            t[2] = (UChar)e2;
            t[3] = (UChar)e3;
            s += 4;
            t += 4;
        }
        ptrdiff_t mainCount = (sl - s) - 2;
        if (mainCount > limit - s) {
            mainCount = limit - s;
        }
        const uint8_t *mainLimit = mainCount > 0 ? s + mainCount : s;
        // Entries are tested by their top 12 bits (final flag, next state 0,
        // action) with one subtraction: e - 0x80000000 <= 0xfffff for a
        // direct result, e2 - 0x80400000 <= 0xfffff for a valid-16 result,
        // whose value is then the difference.
        while (useRows && s < mainLimit) {
            uint8_t b0 = *s;
            const int32_t *row = rows[b0];
            if (row == nullptr) {
                uint32_t e = (uint32_t)(st0[b0]);
                if (e - 0x80000000u > 0xfffffu) {
                    goto done;
                }
                *t++ = (UChar)e;
                ++s;
                // In double-byte text a single byte (a space, say) is mostly
                // followed by a lead byte: a test of its own predicts that.
                if (s >= mainLimit) {
                    break;
                }
                b0 = *s;
                row = rows[b0];
                if (row == nullptr) {
                    continue;
                }
            }
            if (!trailUnit(st, cu, cuCount, &s, (uint32_t)(row[s[1]]), bases[b0], &t)) {
                goto done;
            }
        }
        while (s < mainLimit) {
            uint32_t e = (uint32_t)(st0[*s]);
            if (e - 0x80000000u <= 0xfffffu) {
                *t++ = (UChar)e;
                ++s;
                continue;
            }
            if ((e & 0x80000000u) != 0) {
                goto done;
            }
            if (!trailUnit(st, cu, cuCount, &s, (uint32_t)(st[e >> 24][s[1]]), e & 0xffffff, &t)) {
                goto done;
            }
        }
        // Near the end of the source, with the length checks.
        while (s < limit) {
            int32_t e = st0[*s];
            if (isDirectToInitial(e)) {
                *t++ = (UChar)e;
                ++s;
                continue;
            }
            if (e < 0 || sl - s < 2) {
                goto done;
            }
            int32_t e2 = st[MBCS_ENTRY_STATE(e)][s[1]];
            int32_t length = 2;
            uint32_t i = MBCS_ENTRY_TRANSITION_OFFSET(e);
            if (e2 >= 0 && sl - s >= 3) {  // a three-byte character (EUC)
                i += MBCS_ENTRY_TRANSITION_OFFSET(e2);
                e2 = st[MBCS_ENTRY_STATE(e2)][s[2]];
                length = 3;
            }
            if (((uint32_t)e2 & 0xfff00000u) != 0x80400000u) {
                goto done;
            }
            i += MBCS_ENTRY_FINAL_VALUE(e2);
            if (i >= cuCount) {
                goto done;
            }
            UChar u = cu[i];
            if (u >= 0xfffe) {
                goto done;
            }
            *t++ = u;
            s += length;
        }
    }
done:
    *sp = s;
    *tp = t;
}

}  // namespace

void ucnv_MBCSToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    const UConverterMBCSTable *m = &cnv->sharedData->mbcs;
    if (cnv->preToULength > 0) {
        ucnv_extResumeMatchToU(cnv, args, -1, err);
        if (U_FAILURE(*err) || cnv->preToULength < 0) {
            return;
        }
    }
    const int32_t(*st)[256] = m->stateTable;
    if ((cnv->options & UCNV_OPTION_SWAP_LFNL) != 0 && m->swapLFNLStateTable != nullptr) {
        st = m->swapLFNLStateTable;
    }
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    const uint16_t *cu = m->unicodeCodeUnits;
    const uint32_t cuCount = m->countUnicodeCodeUnits;
    const uint8_t dbcsOnlyState = m->dbcsOnlyState;
    uint32_t offset = cnv->toUnicodeStatus;
    int32_t byteIndex = cnv->toULength;
    uint8_t *bytes = cnv->toUBytes;
    int32_t state = cnv->mode != 0 ? cnv->mode : dbcsOnlyState;
    UBool gb18030 = (cnv->options & UCNV_MBCS_OPTION_GB18030) != 0;

    while (s < sl) {
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        if (byteIndex == 0) {
            // Single bytes that map directly to BMP code points, back to the initial state,
            // and lead + trail byte pairs with a valid-16 result.
            if (o == nullptr && state == 0 && dbcsOnlyState == 0) {
                // The same in the initial state, where most text stays.
                initialStateRun(st, cu, cuCount, &s, sl, &t, tl);
            }
            if (o == nullptr) {
                while (s < sl && t < tl) {
                    int32_t e = st[state][*s];
                    if (((uint32_t)e & 0xfff00000u) == 0x80000000u) {
                        *t++ = (UChar)e;
                        ++s;
                        state = dbcsOnlyState;
                        continue;
                    }
                    if (e < 0 || sl - s < 2) {
                        break;
                    }
                    int32_t e2 = st[MBCS_ENTRY_STATE(e)][s[1]];
                    if (((uint32_t)e2 & 0x80f00000u) != 0x80400000u) {
                        break;
                    }
                    uint32_t i = MBCS_ENTRY_TRANSITION_OFFSET(e) + MBCS_ENTRY_FINAL_VALUE(e2);
                    if (i >= cuCount || cu[i] >= 0xfffe) {
                        break;
                    }
                    *t++ = cu[i];
                    s += 2;
                    state = MBCS_ENTRY_STATE(e2);
                    if (state == 0) {
                        state = dbcsOnlyState;
                    }
                }
            } else {
                while (s < sl && t < tl) {
                    int32_t e = st[state][*s];
                    if (((uint32_t)e & 0xfff00000u) != 0x80000000u) {
                        break;
                    }
                    *t++ = (UChar)e;
                    *o++ = (int32_t)(s - s0);
                    ++s;
                    state = dbcsOnlyState;
                }
            }
            if (s >= sl) {
                break;
            }
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            // A lead byte and a trail byte with a valid-16 result.
            int32_t e = st[state][*s];
            if (MBCS_ENTRY_IS_TRANSITION(e) && sl - s >= 2) {
                int32_t e2 = st[MBCS_ENTRY_STATE(e)][s[1]];
                if (!MBCS_ENTRY_IS_TRANSITION(e2) &&
                    MBCS_ENTRY_FINAL_ACTION(e2) == MBCS_STATE_VALID_16) {
                    uint32_t i = MBCS_ENTRY_TRANSITION_OFFSET(e) + MBCS_ENTRY_FINAL_VALUE(e2);
                    if (i < cuCount && cu[i] < 0xfffe) {
                        *t++ = cu[i];
                        if (o != nullptr) {
                            *o++ = (int32_t)(s - s0);
                        }
                        s += 2;
                        state = MBCS_ENTRY_STATE(e2);
                        if (state == 0) {
                            state = dbcsOnlyState;
                        }
                        continue;
                    }
                }
            }
        }
        // The general path, one byte at a time.
        uint8_t b = *s++;
        bytes[byteIndex++] = b;
        int32_t e = st[state][b];
        if (MBCS_ENTRY_IS_TRANSITION(e)) {
            state = MBCS_ENTRY_STATE(e);
            offset += MBCS_ENTRY_TRANSITION_OFFSET(e);
            continue;
        }
        cnv->mode = state;
        state = MBCS_ENTRY_STATE(e);
        if (state == 0) {
            state = dbcsOnlyState;
        }
        UChar32 c = ucnv_MBCSFinalToUnicode(m, e, offset);
        offset = 0;
        int32_t charStart = (int32_t)(s - s0) - byteIndex;
        if (charStart < 0) {
            charStart = -1;
        }
        if (c >= 0) {
            byteIndex = 0;
            if (c <= 0xffff) {
                *t++ = (UChar)c;
                if (o != nullptr) {
                    *o++ = charStart;
                }
            } else {
                ucnv_writeCodePointOrOverflow(cnv, c, &t, tl, &o, charStart, err);
                if (U_FAILURE(*err)) {
                    break;
                }
            }
            continue;
        }
        if (c == MBCS_RESULT_CHANGE_STATE) {
            if (m->outputType != MBCS_OUTPUT_DBCS_ONLY) {
                byteIndex = 0;
                continue;
            }
            state = cnv->mode;  // a shift is illegal in a DBCS-only table
            c = MBCS_RESULT_ILLEGAL;
        } else if (c == MBCS_RESULT_RESERVED) {
            byteIndex = 0;
            continue;
        }
        if (c == MBCS_RESULT_UNASSIGNED) {
            if (m->extIndexes != nullptr) {
                const char *ss = reinterpret_cast<const char *>(s);
                if (ucnv_extStartMatchToU(cnv, m->extIndexes, byteIndex, &ss,
                                          reinterpret_cast<const char *>(sl), &t, tl, &o, charStart,
                                          args->flush, err)) {
                    s = reinterpret_cast<const uint8_t *>(ss);
                    byteIndex = 0;
                    if (U_FAILURE(*err)) {
                        break;
                    }
                    continue;
                }
            }
            if (gb18030 && byteIndex == 4) {
                c = gb18030ToU(bytes);
                if (c >= 0) {
                    byteIndex = 0;
                    ucnv_writeCodePointOrOverflow(cnv, c, &t, tl, &o, charStart, err);
                    if (U_FAILURE(*err)) {
                        break;
                    }
                    continue;
                }
            }
            *err = U_INVALID_CHAR_FOUND;
        } else {
            // A byte that the state table rejects inside a character, but that
            // starts one where conversion resumes (an ASCII byte, a lead byte,
            // SI or SO), is not part of the error: the callback gets the bytes
            // before it and the byte is read again in the state after them, so
            // an illegal sequence never takes the valid text behind it along.
            // (A trail byte the table accepts stays in the error, as in an
            // unassigned pair.)
            if (byteIndex > 1 && isIllegalFinal(e) && startsCharacter(st, st[state][b])) {
                --s;
                --byteIndex;
            }
            *err = U_ILLEGAL_CHAR_FOUND;
        }
        break;
    }
    cnv->toUnicodeStatus = offset;
    cnv->mode = state;
    cnv->toULength = (int8_t)byteIndex;
    ucnv_finishToUnicode(args, s, t, o);
}

// ---- From Unicode ----

namespace {

// The run of BMP non-surrogates with a single-byte result at or above
// minValue, through the fast index up to maxFast and the trie above it.
// Without offsets; the pointers live in locals for the loop.
inline void singleFromUnicodeRun(const uint16_t *results, const uint16_t *sbcsIndex,
                                 const uint16_t *table, UChar32 maxFast, uint16_t minValue,
                                 const UChar **sp, const UChar *sl, uint8_t **tp,
                                 const uint8_t *tl) {
    const UChar *s = *sp;
    uint8_t *t = *tp;
    ptrdiff_t n = sl - s;
    if (tl - t < n) {
        n = tl - t;  // one byte per unit
    }
    const UChar *limit = s + n;
    while (s < limit) {
        UChar u = *s;
        uint16_t v;
        if (u <= maxFast) {
            v = results[sbcsIndex[u >> 6] + (u & 0x3f)];
        } else if (!U16_IS_SURROGATE(u)) {
            v = results[table[table[u >> 10] + ((u >> 4) & 0x3f)] + (u & 0xf)];
        } else {
            break;
        }
        if (v < minValue) {
            break;
        }
        *t++ = (uint8_t)v;
        ++s;
    }
    *sp = s;
    *tp = t;
}

// The run of ASCII roundtrips and of units below the surrogates with a result
// in the fast index of a multi-byte table (Result: uint16_t for double-byte,
// uint32_t for four-byte tables), while kMaxBytes per unit fit. Without
// offsets; stops before anything else.
template <typename Result, int32_t kMaxBytes>
inline void fastIndexFromUnicodeRun(const Result *results, const uint16_t *mbcsIndex,
                                    uint32_t asciiRoundtrips, const UChar **sp, const UChar *sl,
                                    uint8_t **tp, const uint8_t *tl) {
    const UChar *s = *sp;
    uint8_t *t = *tp;
    for (;;) {
        // While s < limit the target has room.
        ptrdiff_t n = std::min(sl - s, (tl - t) / kMaxBytes);
        if (n <= 0) {
            break;
        }
        const UChar *limit = s + n;
        while (s < limit) {
            UChar u = *s;
            if (u <= 0x7f && (asciiRoundtrips & (1u << (u >> 2))) != 0) {
                *t++ = (uint8_t)u;
                ++s;
                continue;
            }
            if (u > 0xd7ff) {
                goto done;
            }
            uint32_t v = results[mbcsIndex[u >> 6] + (u & 0x3f)];
            if (v == 0) {
                goto done;
            } else if (v <= 0xff) {
                *t++ = (uint8_t)v;
            } else if (v <= 0xffff) {
                t[0] = (uint8_t)(v >> 8);
                t[1] = (uint8_t)v;
                t += 2;
            } else {
                int32_t length = v <= 0xffffff ? 3 : 4;
                for (int32_t k = length - 1; k >= 0; --k, v >>= 8) {
                    t[k] = (uint8_t)v;
                }
                t += length;
            }
            ++s;
        }
    }
done:
    *sp = s;
    *tp = t;
}

// The same for a double-byte table, then the last units when fewer than two
// bytes per unit remain.
inline void doubleFromUnicodeRun(const uint16_t *results16, const uint16_t *mbcsIndex,
                                 uint32_t asciiRoundtrips, const UChar **sp, const UChar *sl,
                                 uint8_t **tp, const uint8_t *tl) {
    fastIndexFromUnicodeRun<uint16_t, 2>(results16, mbcsIndex, asciiRoundtrips, sp, sl, tp, tl);
    const UChar *s = *sp;
    uint8_t *t = *tp;
    if ((tl - t) / 2 < sl - s) {
        while (s < sl && t < tl) {
            UChar u = *s;
            if (u <= 0x7f && (asciiRoundtrips & (1u << (u >> 2))) != 0) {
                *t++ = (uint8_t)u;
                ++s;
                continue;
            }
            if (u > 0xd7ff) {
                break;
            }
            uint16_t v = results16[mbcsIndex[u >> 6] + (u & 0x3f)];
            if (v == 0 || (v > 0xff && tl - t < 2)) {
                break;
            } else if (v <= 0xff) {
                *t++ = (uint8_t)v;
            } else {
                t[0] = (uint8_t)(v >> 8);
                t[1] = (uint8_t)v;
                t += 2;
            }
            ++s;
        }
    }
    *sp = s;
    *tp = t;
}

// Single-byte tables (with surrogate mappings, surrogates are code points of their own).
void singleFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    const UConverterMBCSTable *m = &cnv->sharedData->mbcs;
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    uint8_t *t = reinterpret_cast<uint8_t *>(args->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(args->targetLimit);
    int32_t *o = args->offsets;
    const uint16_t *table = m->fromUnicodeTable;
    const uint16_t *results = reinterpret_cast<const uint16_t *>(
        (cnv->options & UCNV_OPTION_SWAP_LFNL) != 0 && m->swapLFNLFromUnicodeBytes != nullptr
            ? m->swapLFNLFromUnicodeBytes
            : m->fromUnicodeBytes);
    const uint16_t minValue = cnv->useFallback ? 0x800 : 0xc00;
    const UBool hasSupplementary = (m->unicodeMask & UCNV_HAS_SUPPLEMENTARY) != 0;
    const UBool hasSurrogates = (m->unicodeMask & UCNV_HAS_SURROGATES) != 0;
    const uint32_t asciiRoundtrips = m->asciiRoundtrips;
    const uint16_t *sbcsIndex = m->sbcsIndex;
    const UChar32 maxFast = m->utf8Friendly ? m->maxFastUChar : -1;  // the sbcsIndex range
    UChar32 c = cnv->fromUChar32;
    int32_t charStart = c != 0 ? -1 : 0;
    uint8_t gbBytes[4];
    for (;;) {
        if (c == 0) {
            if (o == nullptr) {
                if (maxFast >= 0) {
                    singleFromUnicodeRun(results, sbcsIndex, table, maxFast, minValue, &s, sl, &t,
                                         tl);
                } else if (asciiRoundtrips == 0xffffffffu) {
                    while (s < sl && t < tl && *s <= 0x7f) {
                        *t++ = (uint8_t)(*s++);
                    }
                }
            }
            if (s >= sl) {
                break;
            }
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            charStart = (int32_t)(s - s0);
            c = *s++;
            if (c <= 0x7f && (asciiRoundtrips & (1u << (c >> 2))) != 0) {
                *t++ = (uint8_t)c;
                if (o != nullptr) {
                    *o++ = charStart;
                }
                c = 0;
                continue;
            }
        }
        if (U16_IS_SURROGATE(c) && !hasSurrogates) {
            if (!U16_IS_SURROGATE_LEAD(c)) {
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            if (s >= sl) {
                break;  // the lead waits for its trail
            }
            if (!U16_IS_TRAIL(*s)) {
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            c = U16_GET_SUPPLEMENTARY(c, *s);
            ++s;
        }
        if (c <= 0xffff || hasSupplementary) {
            uint16_t v = c <= maxFast
                             ? results[sbcsIndex[c >> 6] + (c & 0x3f)]
                             : results[table[table[c >> 10] + ((c >> 4) & 0x3f)] + (c & 0xf)];
            if (v >= minValue) {
                if (t < tl) {
                    *t++ = (uint8_t)v;
                    if (o != nullptr) {
                        *o++ = charStart;
                    }
                } else {
                    char byte = (char)v;
                    char *tt = reinterpret_cast<char *>(t);
                    ucnv_writeBytesOrOverflow(
                        cnv, &byte, 1, &tt, reinterpret_cast<const char *>(tl), &o, charStart, err);
                    t = reinterpret_cast<uint8_t *>(tt);
                    c = 0;
                    break;
                }
                c = 0;
                continue;
            }
        }
        // Unassigned.
        if (m->extIndexes != nullptr) {
            cnv->useSubChar1 = false;
            char *tt = reinterpret_cast<char *>(t);
            if (ucnv_extStartMatchFromU(cnv, m->extIndexes, c, &s, sl, &tt,
                                        reinterpret_cast<const char *>(tl), &o, charStart,
                                        args->flush, err)) {
                t = reinterpret_cast<uint8_t *>(tt);
                c = 0;
                if (U_FAILURE(*err)) {
                    break;
                }
                continue;
            }
        }
        if ((cnv->options & UCNV_MBCS_OPTION_GB18030) != 0 && gb18030FromU(c, gbBytes)) {
            char *tt = reinterpret_cast<char *>(t);
            ucnv_writeBytesOrOverflow(cnv, reinterpret_cast<const char *>(gbBytes), 4, &tt,
                                      reinterpret_cast<const char *>(tl), &o, charStart, err);
            t = reinterpret_cast<uint8_t *>(tt);
            c = 0;
            if (U_FAILURE(*err)) {
                break;
            }
            continue;
        }
        *err = U_INVALID_CHAR_FOUND;
        break;
    }
    cnv->fromUChar32 = c;
    ucnv_finishFromUnicode(args, s, reinterpret_cast<char *>(t), o);
}

}  // namespace

void ucnv_MBCSFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    const UConverterMBCSTable *m = &cnv->sharedData->mbcs;
    if (cnv->preFromUFirstCP >= 0) {
        ucnv_extResumeMatchFromU(cnv, args, -1, err);
        if (U_FAILURE(*err) || cnv->preFromULength < 0) {
            return;
        }
    }
    const uint8_t outputType = m->outputType;
    const UBool hasSurrogates = (m->unicodeMask & UCNV_HAS_SURROGATES) != 0;
    if (outputType == MBCS_OUTPUT_1) {
        singleFromUnicode(args, err);
        return;
    }
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    uint8_t *t = reinterpret_cast<uint8_t *>(args->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(args->targetLimit);
    int32_t *o = args->offsets;
    const uint16_t *table = m->fromUnicodeTable;
    const uint32_t *stage2 = reinterpret_cast<const uint32_t *>(table);
    const uint8_t *resultBytes =
        (cnv->options & UCNV_OPTION_SWAP_LFNL) != 0 && m->swapLFNLFromUnicodeBytes != nullptr
            ? m->swapLFNLFromUnicodeBytes
            : m->fromUnicodeBytes;
    const uint16_t *mbcsIndex = m->mbcsIndex;
    const uint32_t asciiRoundtrips = m->asciiRoundtrips;
    const UBool useFallback = cnv->useFallback;
    const UBool hasSupplementary = (m->unicodeMask & UCNV_HAS_SUPPLEMENTARY) != 0;
    uint32_t prevLength = cnv->fromUnicodeStatus;
    if (outputType == MBCS_OUTPUT_2_SISO && prevLength == 0) {
        prevLength = 1;
    }
    UChar32 c = cnv->fromUChar32;
    int32_t charStart = c != 0 ? -1 : 0;
    uint8_t out[8];
    const UBool fastDouble = outputType == MBCS_OUTPUT_2 && mbcsIndex != nullptr && o == nullptr;
    const UBool fastQuad = outputType == MBCS_OUTPUT_4 && mbcsIndex != nullptr && o == nullptr;
    const uint16_t *results16 = reinterpret_cast<const uint16_t *>(resultBytes);
    for (;;) {
        if (c == 0) {
            if (fastDouble) {
                doubleFromUnicodeRun(results16, mbcsIndex, asciiRoundtrips, &s, sl, &t, tl);
            } else if (fastQuad) {
                fastIndexFromUnicodeRun<uint32_t, 4>(
                    reinterpret_cast<const uint32_t *>(resultBytes), mbcsIndex, asciiRoundtrips, &s,
                    sl, &t, tl);
            }
            if (s >= sl) {
                break;
            }
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            charStart = (int32_t)(s - s0);
            c = *s++;
            if (c <= 0x7f && (asciiRoundtrips & (1u << (c >> 2))) != 0) {
                *t++ = (uint8_t)c;
                if (o != nullptr) {
                    *o++ = charStart;
                }
                c = 0;
                continue;
            }
        }
        uint32_t value = 0;
        UBool mapped = false;
        if (mbcsIndex != nullptr && c <= 0xd7ff) {
            value = ucnv_MBCSResultAt(resultBytes, outputType, mbcsIndex[c >> 6] + (c & 0x3f));
            mapped = value != 0 && !(outputType == MBCS_OUTPUT_DBCS_ONLY && value <= 0xff);
        } else {
            if (U16_IS_SURROGATE(c) && !hasSurrogates) {
                if (!U16_IS_SURROGATE_LEAD(c)) {
                    *err = U_ILLEGAL_CHAR_FOUND;
                    break;
                }
                if (s >= sl) {
                    break;  // the lead waits for its trail
                }
                if (!U16_IS_TRAIL(*s)) {
                    *err = U_ILLEGAL_CHAR_FOUND;
                    break;
                }
                c = U16_GET_SUPPLEMENTARY(c, *s);
                ++s;
            }
            if (c <= 0xffff || hasSupplementary) {
                uint32_t entry = stage2[table[c >> 10] + ((c >> 4) & 0x3f)];
                value =
                    ucnv_MBCSResultAt(resultBytes, outputType, (entry & 0xffff) * 16 + (c & 0xf));
                mapped = (entry & (1u << (16 + (c & 0xf)))) != 0 ||
                         (value != 0 && (useFallback || isPrivateUse(c)));
                if (outputType == MBCS_OUTPUT_DBCS_ONLY && value <= 0xff) {
                    mapped = false;
                }
            }
        }
        if (mapped) {
            int32_t n = 0;
            if (outputType == MBCS_OUTPUT_2_SISO) {
                if (value <= 0xff) {
                    if (prevLength == 2) {
                        out[n++] = 0x0f;
                        prevLength = 1;
                    }
                    out[n++] = (uint8_t)value;
                } else {
                    if (prevLength == 1) {
                        out[n++] = 0x0e;
                        prevLength = 2;
                    }
                    out[n++] = (uint8_t)(value >> 8);
                    out[n++] = (uint8_t)value;
                }
            } else {
                n = expandResult(outputType, value, out);
            }
            if (tl - t >= n) {
                for (int32_t i = 0; i < n; ++i) {
                    *t++ = out[i];
                }
                if (o != nullptr) {
                    for (int32_t i = 0; i < n; ++i) {
                        *o++ = charStart;
                    }
                }
                c = 0;
                continue;
            }
            char *tt = reinterpret_cast<char *>(t);
            ucnv_writeBytesOrOverflow(cnv, reinterpret_cast<const char *>(out), n, &tt,
                                      reinterpret_cast<const char *>(tl), &o, charStart, err);
            t = reinterpret_cast<uint8_t *>(tt);
            c = 0;
            break;
        }
        // Unassigned.
        if (m->extIndexes != nullptr) {
            cnv->useSubChar1 = false;
            cnv->fromUnicodeStatus = prevLength;
            char *tt = reinterpret_cast<char *>(t);
            if (ucnv_extStartMatchFromU(cnv, m->extIndexes, c, &s, sl, &tt,
                                        reinterpret_cast<const char *>(tl), &o, charStart,
                                        args->flush, err)) {
                t = reinterpret_cast<uint8_t *>(tt);
                prevLength = cnv->fromUnicodeStatus;
                c = 0;
                if (U_FAILURE(*err)) {
                    break;
                }
                continue;
            }
        }
        if ((cnv->options & UCNV_MBCS_OPTION_GB18030) != 0 && gb18030FromU(c, out)) {
            char *tt = reinterpret_cast<char *>(t);
            ucnv_writeBytesOrOverflow(cnv, reinterpret_cast<const char *>(out), 4, &tt,
                                      reinterpret_cast<const char *>(tl), &o, charStart, err);
            t = reinterpret_cast<uint8_t *>(tt);
            c = 0;
            if (U_FAILURE(*err)) {
                break;
            }
            continue;
        }
        *err = U_INVALID_CHAR_FOUND;
        break;
    }
    if (outputType == MBCS_OUTPUT_2_SISO && prevLength == 2 && args->flush && s >= sl && c == 0 &&
        U_SUCCESS(*err) && cnv->preFromUFirstCP < 0) {
        char si = 0x0f;
        char *tt = reinterpret_cast<char *>(t);
        int32_t lastIndex = (int32_t)(s - s0) - 1;
        ucnv_writeBytesOrOverflow(cnv, &si, 1, &tt, reinterpret_cast<const char *>(tl), &o,
                                  lastIndex, err);
        t = reinterpret_cast<uint8_t *>(tt);
        prevLength = 1;
    }
    cnv->fromUChar32 = c;
    cnv->fromUnicodeStatus = prevLength;
    ucnv_finishFromUnicode(args, s, reinterpret_cast<char *>(t), o);
}

// ---- Direct conversion to and from UTF-8 ----
// Characters that the main tables map plainly are converted here without the
// UTF-16 pivot. Anything else (a partial or ill-formed sequence, an
// unassigned or extension mapping, a fallback, a code point beyond the
// reach of the loop, an output that does not fit whole, pending state on
// either side) stops the loop before it with U_USING_DEFAULT_WARNING, and
// ucnv_convertEx converts that character through the pivot, where the
// extension data, the GB 18030 ranges, the callbacks and the error
// reporting apply; then it comes back here.

namespace {

// Neither converter may hold anything of an earlier call: a partial
// character, a pending extension match, a lead surrogate.
inline UBool directPathIsClear(const UConverter *utf8, const UConverter *cnv) {
    return utf8->toULength == 0 && utf8->fromUChar32 == 0 && cnv->toULength == 0 &&
           cnv->fromUChar32 == 0 && cnv->preFromUFirstCP < 0 && cnv->preFromULength == 0 &&
           cnv->preToULength == 0;
}

}  // namespace

namespace {

// Writes the UTF-8 form of a BMP code unit from a table result; false for
// what the pivot path handles (0xfffe, 0xffff, a surrogate).
inline __attribute__((always_inline)) bool putUTF8(uint8_t **tp, uint32_t u) {
    uint8_t *t = *tp;
    if (u < 0x80) {
        *t = (uint8_t)u;
        *tp = t + 1;
    } else if (u < 0x800) {
        t[0] = (uint8_t)(0xc0 | (u >> 6));
        t[1] = (uint8_t)(0x80 | (u & 0x3f));
        *tp = t + 2;
    } else if (u - 0xd800u >= 0x800u && u < 0xfffe) {
        t[0] = (uint8_t)(0xe0 | (u >> 12));
        t[1] = (uint8_t)(0x80 | ((u >> 6) & 0x3f));
        t[2] = (uint8_t)(0x80 | (u & 0x3f));
        *tp = t + 3;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Table bytes to UTF-8: single bytes with a direct BMP result and two- or
// three-byte characters with a valid-16 result, all from the initial state
// (the cases of initialStateRun).
void ucnv_MBCSToUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                     UErrorCode *err) {
    UConverter *cnv = toUArgs->converter;
    const UConverterMBCSTable *m = &cnv->sharedData->mbcs;
    if (!directPathIsClear(fromUArgs->converter, cnv) || cnv->mode != 0) {
        *err = U_USING_DEFAULT_WARNING;
        return;
    }
    const int32_t(*st)[256] = m->stateTable;
    if ((cnv->options & UCNV_OPTION_SWAP_LFNL) != 0 && m->swapLFNLStateTable != nullptr) {
        st = m->swapLFNLStateTable;
    }
    const int32_t *st0 = st[0];
    const uint16_t *cu = m->unicodeCodeUnits;
    const uint32_t cuCount = m->countUnicodeCodeUnits;
    const uint8_t *s = reinterpret_cast<const uint8_t *>(toUArgs->source);
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(toUArgs->sourceLimit);
    uint8_t *t = reinterpret_cast<uint8_t *>(fromUArgs->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(fromUArgs->targetLimit);
    // For long input, the trail-byte row and offset of each lead byte, as in
    // initialStateRun; rows[b] is null for bytes with a final entry.
    const int32_t *rows[256];
    uint32_t bases[256];
    const bool useRows = sl - s >= kLeadTableMinLength && m->countStates > 1;
    if (useRows) {
        for (int32_t b = 0; b < 256; ++b) {
            uint32_t e = (uint32_t)(st0[b]);
            rows[b] = (e & 0x80000000u) == 0 ? st[e >> 24] : nullptr;
            bases[b] = e & 0xffffff;
        }
    }
    while (s < sl) {
        // Every input byte writes at most three bytes: up to limit, they fit.
        // The main loop keeps two bytes after s in the source for trail bytes
        // and both bytes of a pair before limit, so that the four-byte store
        // for its three fits too.
        ptrdiff_t n = std::min(sl - s, (tl - t) / 3);
        if (n <= 0) {
            *err = t >= tl ? U_BUFFER_OVERFLOW_ERROR : U_USING_DEFAULT_WARNING;
            break;
        }
        const uint8_t *limit = s + n;
        const uint8_t *mainLimit = sl - s > 2 ? std::min(limit - 1, sl - 2) : s;
        // Entries are tested by their top 12 bits: e - 0x80000000 <= 0xfffff
        // for a direct result, e2 - 0x80400000 <= 0xfffff for a valid-16 one.
        while (useRows && s < mainLimit) {
            uint32_t b0 = *s;
            const int32_t *row = rows[b0];
            if (row == nullptr) {
                uint32_t e = (uint32_t)(st0[b0]);
                if (e - 0x80000000u > 0xfffffu || !putUTF8(&t, e & 0xffff)) {
                    goto pivot;
                }
                ++s;
                continue;
            }
            uint32_t value = (uint32_t)(row[s[1]]) - 0x80400000u;
            uint32_t i = bases[b0] + value;
            if (value > 0xfffffu) {
                break;  // three bytes, or something for the pivot: the general loop
            }
            if (i >= cuCount) {
                goto pivot;
            }
            uint32_t u = cu[i];
            if (u >= 0x800 && u - 0xd800u >= 0x800u && u < 0xfffe) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                // Two input bytes have room for six: one four-byte store.
                uint32_t w = (0xe0 | (u >> 12)) | ((0x80 | ((u >> 6) & 0x3f)) << 8) |
                             ((0x80 | (u & 0x3f)) << 16);
                memcpy(t, &w, 4);
                t += 3;
#else
                putUTF8(&t, u);
#endif
            } else if (!putUTF8(&t, u)) {
                goto pivot;
            }
            s += 2;
        }
        while (s < limit) {
            uint32_t e = (uint32_t)(st0[*s]);
            if (e - 0x80000000u <= 0xfffffu) {
                if (!putUTF8(&t, e & 0xffff)) {
                    goto pivot;
                }
                ++s;
                continue;
            }
            if ((e & 0x80000000u) != 0 || sl - s < 2) {
                goto pivot;
            }
            uint32_t i = e & 0xffffff;
            uint32_t e2 = (uint32_t)(st[e >> 24][s[1]]);
            ptrdiff_t length = 2;
            if ((e2 & 0x80000000u) == 0) {  // a three-byte character (EUC)
                if (sl - s < 3) {
                    goto pivot;
                }
                i += e2 & 0xffffff;
                e2 = (uint32_t)(st[e2 >> 24][s[2]]);
                length = 3;
            }
            uint32_t value = e2 - 0x80400000u;  // valid 16, back to the initial state
            if (value > 0xfffffu || (i += value) >= cuCount || !putUTF8(&t, cu[i])) {
                goto pivot;
            }
            s += length;
            if (useRows && s < mainLimit) {
                break;  // back to the main loop
            }
        }
    }
    if (false) {
    pivot:
        *err = U_USING_DEFAULT_WARNING;
    }
    toUArgs->source = reinterpret_cast<const char *>(s);
    fromUArgs->target = reinterpret_cast<char *>(t);
}

namespace {

// UTF-8 to table bytes: each well-formed character up to maxFast that
// lookup(c, t, room) maps is written to t (it returns the number of bytes, 0
// for none or when they do not fit the room). With outputWithinInput the
// lookup never writes more bytes than the character has in UTF-8, so the
// room is checked per run of input.
// With useMid, midLookup takes the three-byte characters U+1000..U+CFFF
// (lead bytes E1..EC, which have no overlong or surrogate forms: most of CJK
// text) without the checks of the other forms.
template <bool outputWithinInput, bool useMid, typename Lookup, typename MidLookup>
void fromUTF8Loop(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                  UErrorCode *err, UChar32 maxFast, Lookup lookup, MidLookup midLookup) {
    UConverter *cnv = fromUArgs->converter;
    if (!directPathIsClear(toUArgs->converter, cnv)) {
        *err = U_USING_DEFAULT_WARNING;
        return;
    }
    const uint8_t *s = reinterpret_cast<const uint8_t *>(toUArgs->source);
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(toUArgs->sourceLimit);
    uint8_t *t = reinterpret_cast<uint8_t *>(fromUArgs->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(fromUArgs->targetLimit);
    const uint32_t asciiRoundtrips = cnv->sharedData->mbcs.asciiRoundtrips;
    while (s < sl) {
        ptrdiff_t n = outputWithinInput ? std::min(sl - s, tl - t) : sl - s;
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        const uint8_t *limit = s + n;
        while (s < limit) {
            uint32_t b = *s;
            // Inside the run (limit is sl without outputWithinInput), so
            // that the room holds what midLookup writes.
            if (useMid && b - 0xe1u < 0xcu && limit - s >= 3) {
                uint32_t t1 = s[1] ^ 0x80u, t2 = s[2] ^ 0x80u;
                if ((t1 | t2) > 0x3f) {
                    goto pivot;
                }
                int32_t written =
                    midLookup((UChar32)(((b & 0xf) << 12) | (t1 << 6) | t2), t, tl - t);
                if (written == 0) {
                    goto pivot;
                }
                t += written;
                s += 3;
                continue;
            }
            if (b <= 0x7f && (asciiRoundtrips & (1u << (b >> 2))) != 0) {
                if (!outputWithinInput && t >= tl) {
                    goto overflow;
                }
                *t++ = (uint8_t)b;
                ++s;
                continue;
            }
            UChar32 c;
            ptrdiff_t length;
            if (b - 0xc2u <= 0xdfu - 0xc2u) {
                uint32_t t1;
                if (sl - s < 2 || (t1 = s[1] ^ 0x80u) > 0x3f) {
                    goto pivot;
                }
                c = (UChar32)(((b & 0x1f) << 6) | t1);
                length = 2;
            } else if (b <= 0x7f) {
                c = (UChar32)b;
                length = 1;
            } else if (b - 0xe0u <= 0xfu) {
                uint32_t t1, t2;
                if (sl - s < 3 || ((t1 = s[1] ^ 0x80u) | (t2 = s[2] ^ 0x80u)) > 0x3f) {
                    goto pivot;
                }
                c = (UChar32)(((b & 0xf) << 12) | (t1 << 6) | t2);
                if (c < 0x800 || U_IS_SURROGATE(c)) {
                    goto pivot;  // overlong, or a surrogate
                }
                length = 3;
            } else {
                goto pivot;  // a trail byte, C0 or C1, or a four-byte form
            }
            if (c > maxFast) {
                goto pivot;
            }
            // A character that reaches past the run writes no more bytes
            // than it has, if they fit.
            if (outputWithinInput && limit - s < length && tl - t < length) {
                goto pivot;
            }
            // Unmapped here, or (without outputWithinInput) no room: the pivot
            // path puts what does not fit into the overflow buffer.
            int32_t written = lookup(c, t, tl - t);
            if (written == 0) {
                goto pivot;
            }
            t += written;
            s += length;
        }
    }
    if (false) {
    overflow:
        *err = U_BUFFER_OVERFLOW_ERROR;
    }
    if (false) {
    pivot:
        *err = U_USING_DEFAULT_WARNING;
    }
    toUArgs->source = reinterpret_cast<const char *>(s);
    fromUArgs->target = reinterpret_cast<char *>(t);
}

}  // namespace

void ucnv_MBCSSingleFromUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                             UErrorCode *status) {
    UConverter *cnv = fromUArgs->converter;
    const UConverterMBCSTable *m = &cnv->sharedData->mbcs;
    const uint16_t *results = reinterpret_cast<const uint16_t *>(
        (cnv->options & UCNV_OPTION_SWAP_LFNL) != 0 && m->swapLFNLFromUnicodeBytes != nullptr
            ? m->swapLFNLFromUnicodeBytes
            : m->fromUnicodeBytes);
    const uint16_t *index = m->sbcsIndex;
    const uint16_t *table = m->fromUnicodeTable;
    const UChar32 maxFast = m->maxFastUChar;
    const uint16_t minValue = cnv->useFallback ? 0x800 : 0xc00;
    // The fast index covers U+0000..maxFast; the rest of the BMP takes the trie.
    auto lookup = [=](UChar32 c, uint8_t *t, ptrdiff_t) -> int32_t {
        uint16_t v = c <= maxFast ? results[index[c >> 6] + (c & 0x3f)]
                                  : results[table[table[c >> 10] + ((c >> 4) & 0x3f)] + (c & 0xf)];
        if (v < minValue) {
            return 0;
        }
        *t = (uint8_t)v;
        return 1;
    };
    fromUTF8Loop<true, false>(fromUArgs, toUArgs, status, 0xffff, lookup, lookup);
}

void ucnv_MBCSDoubleFromUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                             UErrorCode *status) {
    UConverter *cnv = fromUArgs->converter;
    const UConverterMBCSTable *m = &cnv->sharedData->mbcs;
    const uint16_t *results = reinterpret_cast<const uint16_t *>(m->fromUnicodeBytes);
    const uint16_t *index = m->mbcsIndex;
    const uint16_t *table = m->fromUnicodeTable;
    const uint32_t *stage2 = reinterpret_cast<const uint32_t *>(table);
    const UChar32 maxFast = m->maxFastUChar;
    const UBool useFallback = cnv->useFallback;
    // The fast index up to maxFast (at least U+D7FF), the trie for the rest
    // of the BMP (the full-width forms, say). At most two bytes for two or
    // three bytes of UTF-8; a single byte for an ASCII one that is no
    // roundtrip.
    auto write = [](uint16_t v, uint8_t *t) -> int32_t {
        if (v <= 0xff) {
            *t = (uint8_t)v;
            return v != 0;
        }
        t[0] = (uint8_t)(v >> 8);
        t[1] = (uint8_t)v;
        return 2;
    };
    auto mid = [=](UChar32 c, uint8_t *t, ptrdiff_t) -> int32_t {
        return write(results[index[c >> 6] + (c & 0x3f)], t);
    };
    auto lookup = [=](UChar32 c, uint8_t *t, ptrdiff_t) -> int32_t {
        uint16_t v;
        if (c <= maxFast) {
            v = results[index[c >> 6] + (c & 0x3f)];
        } else {
            uint32_t entry = stage2[table[c >> 10] + ((c >> 4) & 0x3f)];
            v = results[(entry & 0xffff) * 16 + (c & 0xf)];
            if ((entry & (1u << (16 + (c & 0xf)))) == 0 && !(useFallback || isPrivateUse(c))) {
                return 0;
            }
        }
        if (v > 0xff && c <= 0x7f) {
            return 0;  // two bytes for one: through the pivot
        }
        return write(v, t);
    };
    fromUTF8Loop<true, true>(fromUArgs, toUArgs, status, 0xffff, lookup, mid);
}

// The other multi-byte tables, through the trie: roundtrips, and fallbacks
// where they apply (setFallback, or private use).
void ucnv_MBCSMultiFromUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                            UErrorCode *status) {
    UConverter *cnv = fromUArgs->converter;
    const UConverterMBCSTable *m = &cnv->sharedData->mbcs;
    const uint16_t *table = m->fromUnicodeTable;
    const uint32_t *stage2 = reinterpret_cast<const uint32_t *>(table);
    const uint8_t *resultBytes = m->fromUnicodeBytes;
    const uint8_t outputType = m->outputType;
    const UBool useFallback = cnv->useFallback;
    const uint16_t *index = m->mbcsIndex;  // roundtrips only (four-byte tables)
    const UChar32 maxFast = index != nullptr ? m->maxFastUChar : -1;
    // The result index of c, or -1 when c has no usable result.
    auto find = [=](UChar32 c) -> int32_t {
        if (c <= maxFast) {
            int32_t i = index[c >> 6] + (c & 0x3f);
            return ucnv_MBCSResultAt(resultBytes, outputType, (uint32_t)i) != 0 ? i : -1;
        }
        uint32_t entry = stage2[table[c >> 10] + ((c >> 4) & 0x3f)];
        int32_t i = (int32_t)((entry & 0xffff) * 16 + (c & 0xf));
        if ((entry & (1u << (16 + (c & 0xf)))) != 0) {
            return i;  // a roundtrip
        }
        uint32_t v = ucnv_MBCSResultAt(resultBytes, outputType, (uint32_t)i);
        return v != 0 && (useFallback || isPrivateUse(c)) ? i : -1;
    };
    if (outputType == MBCS_OUTPUT_4) {
        // One to four bytes in a uint32 (GB 18030): written directly.
        const uint32_t *results = reinterpret_cast<const uint32_t *>(resultBytes);
        auto lookup = [=](UChar32 c, uint8_t *t, ptrdiff_t room) -> int32_t {
            int32_t i = find(c);
            if (i < 0) {
                return 0;
            }
            uint32_t v = results[i];
            if (v > 0xffff) {
                int32_t length = v <= 0xffffff ? 3 : 4;
                if (length > room) {
                    return 0;
                }
                for (int32_t k = length - 1; k >= 0; --k, v >>= 8) {
                    t[k] = (uint8_t)v;
                }
                return length;
            } else if (v > 0xff) {
                if (room < 2) {
                    return 0;
                }
                t[0] = (uint8_t)(v >> 8);
                t[1] = (uint8_t)v;
                return 2;
            }
            if (room < 1) {
                return 0;
            }
            *t = (uint8_t)v;
            return 1;
        };
        fromUTF8Loop<false, true>(fromUArgs, toUArgs, status, 0xffff, lookup, lookup);
        return;
    }
    auto lookup = [=](UChar32 c, uint8_t *t, ptrdiff_t room) -> int32_t {
        int32_t i = find(c);
        if (i < 0) {
            return 0;
        }
        uint8_t out[4];
        int32_t length =
            expandResult(outputType, ucnv_MBCSResultAt(resultBytes, outputType, i), out);
        if (length > room) {
            return 0;
        }
        memcpy(t, out, length);
        return length;
    };
    fromUTF8Loop<false, false>(fromUArgs, toUArgs, status, 0xffff, lookup, lookup);
}
