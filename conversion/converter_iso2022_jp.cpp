// zyl conversion: ISO-2022-JP (RFC 1468) and its versions. Version 0 is
// ISO-2022-JP proper (ASCII, JIS-Roman, JIS X 0208, and JIS X 0201 katakana
// on input), version 1 adds JIS X 0212 (RFC 2237), version 2 is
// ISO-2022-JP-2 (RFC 1554: also the upper halves of ISO 8859-1 and -7 in G2,
// GB 2312 and KS C 5601); versions 3 and 4 are version 2 with half-width
// katakana written as 7-bit bytes after SO or as 8-bit bytes.
#include "conversion/converter_dbcs94.h"
#include "conversion/converter_iso2022.h"
#include "conversion/converter_mbcs_internal.h"
#include "conversion/converter_stateful.h"

namespace {

// ---- Code conversions between JIS X 0208 rows and Shift-JIS ----

// The same as tables for the runs of pairs: the Shift-JIS lead byte by the
// first JIS byte, the trail byte by the second and the parity of the first.
struct ShiftJisBytes {
    uint8_t lead[0x80];
    uint8_t trail[2][0x80];
};

constexpr ShiftJisBytes makeShiftJisBytes() {
    ShiftJisBytes t{};
    for (int j = 0x21; j <= 0x7e; ++j) {
        uint8_t sjis[2] = {0, 0};
        ucnv_jisToShiftJis((uint8_t)j, 0x21, sjis);
        t.lead[j] = sjis[0];
        ucnv_jisToShiftJis(0x21, (uint8_t)j, sjis);
        t.trail[1][j] = sjis[1];
        ucnv_jisToShiftJis(0x22, (uint8_t)j, sjis);
        t.trail[0][j] = sjis[1];
    }
    return t;
}

constexpr ShiftJisBytes kShiftJisBytes = makeShiftJisBytes();

// How the pairs of each double-byte set reach their table's bytes.
struct ShiftJisMap {
    bool operator()(uint8_t j1, uint8_t j2, uint8_t *b1, uint8_t *b2) const {
        if (!ucnv_ISO2022Is94(j1) || !ucnv_ISO2022Is94(j2)) {
            return false;
        }
        *b1 = kShiftJisBytes.lead[j1];
        *b2 = kShiftJisBytes.trail[j1 & 1][j2];
        return true;
    }
};

struct SevenBitMap {
    bool operator()(uint8_t j1, uint8_t j2, uint8_t *b1, uint8_t *b2) const {
        *b1 = j1;
        *b2 = j2;
        return ucnv_ISO2022Is94(j1) && ucnv_ISO2022Is94(j2);
    }
};

struct RightHalfMap {
    bool operator()(uint8_t j1, uint8_t j2, uint8_t *b1, uint8_t *b2) const {
        *b1 = (uint8_t)(j1 + 0x80);
        *b2 = (uint8_t)(j2 + 0x80);
        return ucnv_ISO2022Is94(j1) && ucnv_ISO2022Is94(j2);
    }
};

// Converts the run of pairs of double-byte set cs at *s: through the set's
// direct view where it has one, else through its table's state machine.
void pairRun(const ISO2022Record *r, int8_t cs, const uint8_t **s, const uint8_t *sl,
             const uint8_t *s0, UChar **t, const UChar *tl, int32_t **o) {
    if (r->views[cs] != nullptr) {
        ucnv_dbcs94ToUnicode(r->views[cs], 0x7e, s, sl, s0, t, tl, o);
    } else if (cs == JP_JISX208) {
        ucnv_toUnicodePairs(r->tables[cs], ShiftJisMap(), s, sl, s0, t, tl, o);
    } else if (cs == JP_KSC5601) {
        ucnv_toUnicodePairs(r->tables[cs], RightHalfMap(), s, sl, s0, t, tl, o);
    } else {
        ucnv_toUnicodePairs(r->tables[cs], SevenBitMap(), s, sl, s0, t, tl, o);
    }
}

// A two-byte Shift-JIS value as JIS X 0208 bytes, 0 for values past the JIS
// X 0208 area.
inline uint16_t shiftJisToJis(uint32_t v) {
    if (v > 0xeffc) {
        return 0;
    }
    uint32_t s1 = v >> 8, s2 = v & 0xff;
    uint32_t h = s1 < 0xa0 ? 2 * (s1 - 0x70) : 2 * (s1 - 0xb0);
    if (s2 > 0x9e) {
        return (uint16_t)(((h & 0xff) << 8) | (s2 - 0x7e));
    }
    return (uint16_t)((((h - 1) & 0xff) << 8) | (s2 - (s2 > 0x7e ? 0x20 : 0x1f)));
}

// The JIS X 0208 codes that half-width katakana U+FF61..U+FF9F fall back to
// (their full-width forms), in code point order.
const uint16_t kHalfwidthKatakanaFallback[63] = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523, 0x2525, 0x2527, 0x2529,
    0x2563, 0x2565, 0x2567, 0x2543, 0x213c, 0x2522, 0x2524, 0x2526, 0x2528, 0x252a, 0x252b,
    0x252d, 0x252f, 0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253b, 0x253d, 0x253f, 0x2541,
    0x2544, 0x2546, 0x2548, 0x254a, 0x254b, 0x254c, 0x254d, 0x254e, 0x254f, 0x2552, 0x2555,
    0x2558, 0x255b, 0x255e, 0x255f, 0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569,
    0x256a, 0x256b, 0x256c, 0x256d, 0x256f, 0x2573, 0x212b, 0x212c};

// ASCII that needs no look at the state: no control up to ESC, no 8-bit byte.
template <typename Unit>
bool isPlainASCII(Unit u) {
    return ISO2022_ESC < u && u < 0x80;
}

inline bool isDoubleByteSet(int8_t cs) {
    return JP_JISX208 <= cs && cs <= JP_KSC5601;
}

inline bool isHalfwidthKatakana(UChar32 c) {
    return 0xff61 <= c && c <= 0xff9f;
}

// ---- To Unicode ----

// Applies a complete escape sequence to the input registers; false with the
// error set when it has no meaning here.
bool applyEscape(UConverter *cnv, ISO2022Record *r, const ISO2022Escape *e, UErrorCode *err) {
    if (e->kind == ISO2022_ESCAPE_SS2) {
        if (!ucnv_ISO2022SingleShift(&r->input, 2)) {
            *err = U_ILLEGAL_ESCAPE_SEQUENCE;  // nothing designated to G2
            return false;
        }
        return true;
    }
    if (e->kind != ISO2022_ESCAPE_DESIGNATE || e->jpSet < 0 ||
        (ucnv_ISO2022JapaneseMask(r->version) & (1u << e->jpSet)) == 0) {
        ucnv_ISO2022Unsupported(cnv, err);
        return false;
    }
    r->input.designated[e->jpRegister] = e->jpSet;
    return true;
}

// Reads an escape sequence and applies it. In version 0 two sequences with
// nothing between them are an error (the second one holds); a sequence
// starts a segment.
bool readEscape(UConverter *cnv, ISO2022Record *r, const uint8_t **s, const uint8_t *sl,
                UErrorCode *err) {
    if (!ucnv_ISO2022ReadAndApplyEscape(cnv, r, s, sl, applyEscape, r->version == 0, err)) {
        return false;
    }
    r->emptySegment = true;
    return true;
}

// The character of a double-byte pair (both bytes 21..7E) in set cs:
// 0xfffe unassigned, 0xffff illegal.
inline UChar32 pairToUnicode(const ISO2022Record *r, int8_t cs, uint8_t b1, uint8_t b2) {
    uint8_t bytes[2] = {b1, b2};
    if (cs == JP_JISX208) {
        ucnv_jisToShiftJis(b1, b2, bytes);
    } else if (cs == JP_KSC5601) {
        bytes[0] = (uint8_t)(b1 + 0x80);
        bytes[1] = (uint8_t)(b2 + 0x80);
    }
    return ucnv_pairToUnicode(r->tables[cs], bytes[0], bytes[1], false);
}

// The character of byte b in single-byte set cs, or a negative value when
// the byte is illegal there; 0xfffe/0xffff from the ISO 8859-7 table.
inline UChar32 singleToUnicode(const ISO2022Record *r, int8_t cs, uint8_t b) {
    switch (cs) {
    case JP_ASCII: return b <= 0x7f ? b : -1;
    case JP_JISX201_ROMAN:
        if (b > 0x7f) {
            return -1;
        }
        return b == 0x5c ? 0xa5 : b == 0x7e ? 0x203e : b;
    case JP_HALFWIDTH_KATAKANA: return 0x21 <= b && b <= 0x5f ? 0xff61 + (b - 0x21) : -1;
    case JP_ISO8859_1: return b <= 0x7f ? b + 0x80 : -1;
    case JP_ISO8859_7:
        // The table's state-0 entry carries the code point in its low 16
        // bits (0xfffe unassigned, 0xffff illegal) whatever its action.
        return b <= 0x7f ? (UChar32)(r->tables[JP_ISO8859_7]->mbcs.stateTable[0][b + 0x80] & 0xffff)
                         : -1;
    default: return -1;
    }
}

// The text of the most common stream in one loop: with G0 invoked, runs of
// JIS X 0208 pairs through the set's view and of ASCII (but SO, SI and ESC),
// and the designations ESC $ B and ESC ( B between them. Stops before
// anything else (another escape sequence, a designation that version 0
// reports as an empty segment, a byte or pair that is no such text, a pair
// cut by the end of the input), and where the target could fill up, which
// the general loop reads.
template <bool kOffsets>
void plainTextToUnicode(ISO2022Record *r, const uint8_t **source, const uint8_t *sourceLimit,
                        const uint8_t *sourceStart, UChar **target, const UChar *targetLimit,
                        int32_t **offsets) {
    ISO2022Registers *in = &r->input;
    const UConverterDBCS94View *jis = r->views[JP_JISX208];
    const uint8_t *s = *source;
    UChar *t = *target;
    int32_t *o = *offsets;
    // No byte gives more than one unit: up to end the target has room.
    const uint8_t *end = targetLimit - t < sourceLimit - s ? s + (targetLimit - t) : sourceLimit;
    const bool emptyIsIrregular = r->version == 0;
    int8_t g0 = in->designated[0];
    bool empty = r->emptySegment;
    bool lineEnd = false;
    for (;;) {
        const uint8_t *runStart = s;
        if (g0 == JP_JISX208) {
            ucnv_dbcs94RunToUnicode<kOffsets>(jis, 0x7e, &s, end, sourceStart, &t, targetLimit, &o);
        } else {
            for (; s < end; ++s) {
                uint8_t b = *s;
                if (b >= 0x80 || b == ISO2022_SO || b == ISO2022_SI || b == ISO2022_ESC) {
                    break;
                }
                // A line end leaves ASCII in G0 and drops G2.
                lineEnd |= b == ISO2022_CR || b == ISO2022_LF;
                if (kOffsets) {
                    *o++ = (int32_t)(s - sourceStart);
                }
                *t++ = b;
            }
        }
        if (s > runStart) {
            empty = false;
        }
        if (end - s < 3 || s[0] != ISO2022_ESC || s[2] != 'B' || (emptyIsIrregular && empty)) {
            break;
        }
        if (s[1] == '$') {
            g0 = JP_JISX208;
        } else if (s[1] == '(') {
            g0 = JP_ASCII;
        } else {
            break;
        }
        empty = true;
        s += 3;
    }
    in->designated[0] = g0;
    if (lineEnd) {
        in->designated[2] = 0;
    }
    r->emptySegment = empty;
    *source = s;
    *target = t;
    *offsets = o;
}

}  // namespace

void ucnv_ISO2022JPToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    ISO2022Registers *in = &r->input;
    const uint32_t version = r->version;
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;

    bool keptLead;
    if (!ucnv_ISO2022ResumeToUnicode(cnv, r, &s, sl, t < tl, readEscape, &keptLead, err)) {
        ucnv_finishToUnicode(args, s, t, o);
        return;
    }
    for (;;) {
        uint8_t b;
        int32_t index;
        int8_t cs;
        if (keptLead) {
            keptLead = false;
            b = cnv->toUBytes[0];
            cnv->toULength = 0;
            index = -1;
            cs = in->designated[in->invoked];
        } else {
            int8_t current = in->designated[in->invoked];
            if (in->invoked == 0 && (current == JP_ASCII || current == JP_JISX208) &&
                r->views[JP_JISX208] != nullptr) {
                // The bulk of the text; what ends it goes the general way.
                if (o != nullptr) {
                    plainTextToUnicode<true>(r, &s, sl, s0, &t, tl, &o);
                } else {
                    plainTextToUnicode<false>(r, &s, sl, s0, &t, tl, &o);
                }
            } else if (isDoubleByteSet(current)) {
                // A run of pairs; what ends it goes the general way.
                const uint8_t *runStart = s;
                pairRun(r, current, &s, sl, s0, &t, tl, &o);
                if (s > runStart) {
                    r->emptySegment = false;
                }
            }
            if (s >= sl) {
                break;
            }
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            index = (int32_t)(s - s0);
            b = *s++;
            if (b <= ISO2022_ESC) {
                if (b == ISO2022_SI || b == ISO2022_SO) {
                    if (version == 3) {
                        // Version 3: SO invokes the 7-bit katakana in G1.
                        if (b == ISO2022_SO) {
                            in->designated[1] = JP_HALFWIDTH_KATAKANA;
                            in->invoked = 1;
                        } else {
                            in->invoked = 0;
                        }
                        continue;
                    }
                    r->emptySegment = false;
                    ucnv_ISO2022ReportChar(cnv, 0xffff, &b, 1, err);
                    break;
                } else if (b == ISO2022_ESC) {
                    --s;
                    if (!readEscape(cnv, r, &s, sl, err)) {
                        break;
                    }
                    continue;
                } else if (b == ISO2022_CR || b == ISO2022_LF) {
                    // A line ends every designation but JIS-Roman's in G0.
                    if (in->designated[0] != JP_ASCII && in->designated[0] != JP_JISX201_ROMAN) {
                        in->designated[0] = JP_ASCII;
                    }
                    in->designated[2] = 0;
                    in->invoked = 0;
                }
            }
            r->emptySegment = false;
            cs = in->designated[in->invoked];
            if (!isDoubleByteSet(cs)) {
                UChar32 c;
                if (version == 4 && 0xa1 <= b && b <= 0xdf) {
                    c = 0xff61 + (b - 0xa1);  // 8-bit half-width katakana
                    ucnv_ISO2022EndSingleShift(in);
                } else {
                    c = singleToUnicode(r, cs, b);
                    if (cs == JP_ISO8859_1 || cs == JP_ISO8859_7) {
                        ucnv_ISO2022EndSingleShift(in);
                    }
                }
                if (c < 0 || ucnv_isLookupFailure(c)) {
                    ucnv_ISO2022ReportChar(cnv, c < 0 ? 0xffff : c, &b, 1, err);
                    break;
                }
                *t++ = (UChar)c;
                if (o != nullptr) {
                    *o++ = index;
                }
                if (cs == JP_ASCII && in->invoked == 0) {
                    // The rest of an ASCII run.
                    ucnv_copyRun(isPlainASCII<uint8_t>, &s, sl, s0, &t, tl, &o);
                }
                continue;
            }
        }
        // A double-byte character.
        uint8_t trail;
        if (!ucnv_ISO2022ReadTrail(cnv, b, &s, sl, &trail, err)) {
            break;
        }
        UChar32 c = pairToUnicode(r, cs, b, trail);
        if (ucnv_isLookupFailure(c)) {
            uint8_t pair[2] = {b, trail};
            ucnv_ISO2022ReportChar(cnv, c, pair, 2, err);
            break;
        }
        ucnv_writeToUCodePoint(cnv, c, &t, tl, &o, index, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    ucnv_finishToUnicode(args, s, t, o);
}

// ---- From Unicode ----

namespace {

// The designation that puts set cs into its register.
const char *const kDesignations[JP_SET_COUNT] = {"\x1b(B",  "\x1b.A", "\x1b.F",  "\x1b(J", "\x1b$B",
                                                 "\x1b$(D", "\x1b$A", "\x1b$(C", "\x1b(I"};

// The sets tried for a character, in order: the half-width katakana set
// first where a version writes those as such, then the current G0 and G2
// sets, then the rest in order of preference.
struct Candidates {
    int8_t sets[JP_SET_COUNT];
    int32_t count = 0;

    void add(int8_t cs) {
        for (int32_t i = 0; i < count; ++i) {
            if (sets[i] == cs) {
                return;
            }
        }
        sets[count++] = cs;
    }

    void build(const ISO2022Registers *out, uint32_t version) {
        static const int8_t kPreference[] = {JP_ASCII,     JP_JISX201_ROMAN, JP_ISO8859_1,
                                             JP_ISO8859_7, JP_JISX208,       JP_JISX212,
                                             JP_GB2312,    JP_KSC5601};
        uint16_t mask = ucnv_ISO2022JapaneseMask(version);
        count = 0;
        if (version >= 3) {
            add(JP_HALFWIDTH_KATAKANA);
        }
        add(out->designated[0]);
        if (out->designated[2] != 0) {
            add(out->designated[2]);
        }
        for (int8_t cs : kPreference) {
            if (mask & (1u << cs)) {
                add(cs);
            }
        }
    }
};

// A character as one set writes it.
struct Written {
    int8_t set;       // the set its register must hold
    int8_t reg;       // the register it is written through
    int8_t length;    // 1 or 2 bytes; negative for a fallback, 0 for none
    bool designated;  // the register takes the set without a designation
    uint8_t bytes[2];
};

// c in set cs, with or without fallbacks.
Written lookup(const ISO2022Record *r, int8_t cs, UChar32 c, bool useFallback, bool foundBefore) {
    Written w = {cs, 0, 0, false, {0, 0}};
    uint32_t value;
    switch (cs) {
    case JP_ASCII:
        if (c <= 0x7f) {
            w.bytes[0] = (uint8_t)c;
            w.length = 1;
        }
        break;
    case JP_ISO8859_1:
        if (0xa0 <= c && c <= 0xff) {
            w.bytes[0] = (uint8_t)(c - 0x80);
            w.length = 1;
            w.reg = 2;
        }
        break;
    case JP_ISO8859_7:
        if (c <= 0xffff) {
            uint8_t byte[5];
            int32_t n = ucnv_MBCSLookupFromU(&r->tables[cs]->mbcs, c, useFallback, byte);
            if (n != 0 && byte[0] >= 0xa0) {
                w.bytes[0] = (uint8_t)(byte[0] - 0x80);
                w.length = (int8_t)n;
                w.reg = 2;
            }
        }
        break;
    case JP_JISX201_ROMAN:
        if (c <= 0x7f && c != 0x5c && c != 0x7e) {
            w.bytes[0] = (uint8_t)c;
            w.length = 1;
        } else if (c == 0xa5 || c == 0x203e) {
            w.bytes[0] = c == 0xa5 ? 0x5c : 0x7e;
            w.length = 1;
        }
        break;
    case JP_JISX208: {
        int32_t n = ucnv_fromUChar32(r->tables[cs], c, &value, useFallback);
        uint16_t jis = n == 2 || n == -2 ? shiftJisToJis(value) : 0;
        if (jis == 0 && !foundBefore && useFallback && isHalfwidthKatakana(c)) {
            jis = kHalfwidthKatakanaFallback[c - 0xff61];
            n = -2;
        }
        if (jis != 0) {
            w.bytes[0] = (uint8_t)(jis >> 8);
            w.bytes[1] = (uint8_t)jis;
            w.length = (int8_t)n;
        }
        break;
    }
    case JP_JISX212:
    case JP_GB2312:
    case JP_KSC5601: {
        int32_t n = ucnv_fromUChar32(r->tables[cs], c, &value, useFallback);
        if (n != 2 && n != -2) {
            break;
        }
        if (cs == JP_KSC5601) {
            // 94x94 in the right half: both bytes A1..FE.
            if (value < 0xa1a1 || (value & 0xff) < 0xa1 || (value & 0xff) > 0xfe) {
                break;
            }
            value -= 0x8080;
        }
        w.bytes[0] = (uint8_t)(value >> 8);
        w.bytes[1] = (uint8_t)value;
        w.length = (int8_t)n;
        break;
    }
    case JP_HALFWIDTH_KATAKANA:
        if (!isHalfwidthKatakana(c)) {
            break;
        }
        if (r->version == 3) {
            // 7-bit after SO; G1 holds the set without a designation.
            w.bytes[0] = (uint8_t)(c - 0xff40);
            w.length = 1;
            w.reg = 1;
            w.designated = true;
        } else if (r->version == 4) {
            // 8-bit in G0, beside the single-byte set there.
            int8_t g0 = r->output.designated[0];
            w.set = isDoubleByteSet(g0) ? JP_JISX201_ROMAN : g0;
            w.bytes[0] = (uint8_t)(c - 0xfec0);
            w.length = 1;
        }
        break;
    default: break;
    }
    return w;
}

}  // namespace

void ucnv_ISO2022JPFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    ISO2022Registers *out = &r->output;
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    uint8_t *t = reinterpret_cast<uint8_t *>(args->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(args->targetLimit);
    int32_t *o = args->offsets;
    Candidates candidates;
    int32_t lastIndex = -1;  // of the last code point read in this call
    const UConverterSharedData *jis = r->tables[JP_JISX208];
    auto shiftJisToJisPair = [](uint32_t v, uint32_t *bytes) {
        *bytes = v > 0xff ? shiftJisToJis(v) : 0;
        return *bytes != 0;
    };
    while (s < sl) {
        if (cnv->fromUChar32 == 0 && out->invoked == 0) {
            // Runs in the set G0 holds, where the first candidate writes
            // each character as it is.
            const UChar *runStart = s;
            if (out->designated[0] == JP_JISX208 && jis->mbcs.outputType == MBCS_OUTPUT_2) {
                ucnv_fromUnicodePairs(jis, shiftJisToJisPair, &s, sl, s0, &t, tl, &o);
            } else if (out->designated[0] == JP_ASCII) {
                ucnv_copyRun(isPlainASCII<UChar>, &s, sl, s0, &t, tl, &o);
            }
            if (s > runStart) {
                lastIndex = (int32_t)(s - s0) - 1;
                if (s >= sl) {
                    break;
                }
            }
        }
        UChar32 c;
        int32_t index;
        if (!ucnv_ISO2022NextCharacter(cnv, &s, sl, s0, t, tl, &c, &index, err)) {
            break;
        }
        lastIndex = index;
        if (c <= 0x7f && out->designated[0] == JP_ASCII && out->invoked == 0) {
            // ASCII in the ASCII state: the first candidate writes it as it is.
            *t++ = (uint8_t)c;
            if (o != nullptr) {
                *o++ = index;
            }
            if (c == ISO2022_CR || c == ISO2022_LF) {
                out->designated[2] = 0;
                candidates.count = 0;
            }
            continue;
        }
        if (candidates.count == 0) {
            candidates.build(out, r->version);
        }
        // The first round trip wins; a fallback is kept only when nothing
        // came before it, and after one the search goes on without
        // fallbacks.
        bool useFallback = cnv->useFallback;
        Written best = {0, 0, 0, false, {0, 0}};
        for (int32_t i = 0; i < candidates.count; ++i) {
            Written w = lookup(r, candidates.sets[i], c, useFallback, best.length != 0);
            if (w.length > 0) {
                best = w;
                break;
            }
            if (w.length < 0) {
                if (best.length == 0) {
                    best = w;
                }
                useFallback = false;
            }
        }
        if (best.length == 0) {
            cnv->fromUChar32 = c;
            *err = U_INVALID_CHAR_FOUND;
            break;
        }
        uint8_t buffer[8];
        int32_t n = 0;
        if (best.reg == 0 && out->invoked == 1) {
            buffer[n++] = ISO2022_SI;
            out->invoked = 0;
        }
        if (best.designated) {
            out->designated[best.reg] = best.set;
        } else if (out->designated[best.reg] != best.set) {
            for (const char *d = kDesignations[best.set]; *d != 0; ++d) {
                buffer[n++] = (uint8_t)(*d);
            }
            out->designated[best.reg] = best.set;
            candidates.count = 0;
        }
        if (best.reg == 1 && out->invoked != 1) {
            buffer[n++] = ISO2022_SO;
            out->invoked = 1;
        } else if (best.reg == 2) {
            buffer[n++] = ISO2022_ESC;
            buffer[n++] = 'N';
        }
        buffer[n++] = best.bytes[0];
        if (best.length == 2 || best.length == -2) {
            buffer[n++] = best.bytes[1];
        }
        if (c == ISO2022_CR || c == ISO2022_LF) {
            out->designated[2] = 0;
            candidates.count = 0;
        }
        if (!ucnv_writeFromUBytes(cnv, buffer, n, &t, tl, &o, index, err)) {
            break;
        }
    }
    if (U_SUCCESS(*err) && args->flush && s >= sl && cnv->fromUChar32 == 0) {
        // Back to ASCII in G0, invoked, at the end of the stream.
        uint8_t buffer[4];
        int32_t n = 0;
        if (out->invoked != 0) {
            buffer[n++] = ISO2022_SI;
            out->invoked = 0;
        }
        if (out->designated[0] != JP_ASCII) {
            buffer[n++] = ISO2022_ESC;
            buffer[n++] = '(';
            buffer[n++] = 'B';
            out->designated[0] = JP_ASCII;
        }
        if (n > 0) {
            ucnv_writeFromUBytes(cnv, buffer, n, &t, tl, &o, lastIndex, err);
        }
    }
    ucnv_finishFromUnicode(args, s, reinterpret_cast<char *>(t), o);
}

void ucnv_ISO2022JPWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Registers *out = &ucnv_ISO2022Record(cnv)->output;
    char buffer[5];
    int32_t n = 0;
    if (out->invoked == 1) {
        buffer[n++] = ISO2022_SI;
        out->invoked = 0;
    }
    if (out->designated[0] != JP_ASCII && out->designated[0] != JP_JISX201_ROMAN) {
        buffer[n++] = ISO2022_ESC;
        buffer[n++] = '(';
        buffer[n++] = 'B';
        out->designated[0] = JP_ASCII;
    }
    buffer[n++] = (char)(cnv->subChars[0]);
    ucnv_cbFromUWriteBytes(args, buffer, n, offsetIndex, err);
}
