// zyl: SSE4.1 kernel that validates UTF-8 and widens it to UTF-16,
// 16 source bytes per iteration.
//
// One iteration looks at a 16-byte window that starts on a sequence boundary:
// 1. Classify every byte by its signed value: ASCII 00..7F, trail 80..BF,
//    two-byte lead C2..DF, three-byte lead E0..EF. Anything else (C0, C1,
//    F0..FF) is "other": four-byte leads and bytes that can never start a
//    well-formed sequence.
// 2. As 16-bit masks: a trail byte is required exactly at the position after
//    a two- or three-byte lead and two after a three-byte lead. The window is
//    locally valid up to the first "other" byte or the first position where
//    "is a trail" and "trail required" differ.
// 3. The bytes consumed are the last boundary (a position where no trail is
//    required) within that valid prefix, so a sequence cut by the window's
//    end or by an error is left to the next iteration or to the scalar code.
//    The two three-byte rules that depend on the first trail byte (E0 needs
//    A0..BF: no overlong forms; ED needs 80..9F: no surrogates) cut the
//    window before the offending lead.
// 4. Decode every position as if it were a lead (using the next two bytes)
//    into 16-bit lanes, eight positions per register, and compact the lanes
//    of the lead positions with a byte shuffle from kCompactLanes.
//
// The AVX2 variant does the same on 32-byte windows (the 128-bit halves of a
// register decode positions 0..7 and 16..23, or 8..15 and 24..31) and hands
// the last short stretch of a block to the SSE4.1 loop.
//
// The AVX2 loop also takes four-byte leads F0..F4 (trails required at +1, +2
// and +3; F0 needs 90..BF and F4 80..8F first) inside a window: the lead's
// lane decodes the lead surrogate from bytes +0..+2, the next lane (a trail
// position, otherwise dropped) the trail surrogate from bytes +2 and +3, and
// both lanes are kept. Two units, two steps, as for any other unit.
// In the SSE4.1 loop, a window that starts with a well-formed four-byte
// sequence has it decoded on its own (widenFourByteSequence), two steps for
// its two units.
// Runs of three-byte sequences take a shortcut with fixed shuffles (see
// widenFiveThreeByteSequences).
//
// kCompactLanes: 256 entries of 16 bytes (4 KB), indexed by an 8-bit mask of
// the lanes to keep; entry m moves lane j (bytes 2j, 2j+1) of every set bit j
// to the front, in order, and zeroes the rest.
#include "strings/utf_simd.h"

#if defined(__x86_64__)

#include <atomic>

#include <immintrin.h>

U_NAMESPACE_BEGIN
namespace utfsimd {
namespace {

struct CompactLanesTable {
    alignas(16) uint8_t shuffle[256][16];
};

constexpr CompactLanesTable makeCompactLanesTable() {
    CompactLanesTable t{};
    for (int m = 0; m < 256; ++m) {
        int out = 0;
        for (int j = 0; j < 8; ++j) {
            if (m & (1 << j)) {
                t.shuffle[m][out++] = (uint8_t)(2 * j);
                t.shuffle[m][out++] = (uint8_t)(2 * j + 1);
            }
        }
        while (out < 16) {
            t.shuffle[m][out++] = 0x80;  // pshufb writes zero
        }
    }
    return t;
}

constexpr CompactLanesTable kCompactLanes = makeCompactLanesTable();

/* Where a valid window of `size` bytes at s ends on a sequence boundary: before
 * a lead in its last byte, a three- or four-byte lead in the one before or a
 * four-byte lead two before that. Read from
 * memory rather than from the masks, so that the next window's address does
 * not wait for the whole classification (that is checked on the side, and an
 * invalid window takes the exact computation instead). */
inline int32_t windowEnd(const uint8_t *s, int32_t size) {
    return s[size - 1] >= 0xc0   ? size - 1
           : s[size - 2] >= 0xe0 ? size - 2
           : s[size - 3] >= 0xf0 ? size - 3
                                 : size;
}

/* Three-byte runs (most CJK text) have a shortcut: a window of 16 bytes whose
 * first 15 are five three-byte sequences is checked against a fixed byte
 * pattern, gathered with two fixed shuffles and checked by value (U+0800 and
 * up, no surrogates). Returns false, having written nothing, otherwise. */
__attribute__((target("sse4.1,popcnt"))) inline bool widenFiveThreeByteSequences(const uint8_t *s,
                                                                                 UChar *d) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
    const __m128i patternMask =
        _mm_setr_epi8((char)0xf0, (char)0xc0, (char)0xc0, (char)0xf0, (char)0xc0, (char)0xc0,
                      (char)0xf0, (char)0xc0, (char)0xc0, (char)0xf0, (char)0xc0, (char)0xc0,
                      (char)0xf0, (char)0xc0, (char)0xc0, 0);
    const __m128i pattern =
        _mm_setr_epi8((char)0xe0, (char)0x80, (char)0x80, (char)0xe0, (char)0x80, (char)0x80,
                      (char)0xe0, (char)0x80, (char)0x80, (char)0xe0, (char)0x80, (char)0x80,
                      (char)0xe0, (char)0x80, (char)0x80, 0);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, patternMask), pattern)) != 0xffff) {
        return false;
    }
    // Lane j: lead byte high and first trail low; second trail alone.
    __m128i leadAndTrail1 =
        _mm_shuffle_epi8(v, _mm_setr_epi8(1, 0, 4, 3, 7, 6, 10, 9, 13, 12, -1, -1, -1, -1, -1, -1));
    __m128i trail2 = _mm_shuffle_epi8(
        v, _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1));
    __m128i c = _mm_or_si128(
        _mm_or_si128(_mm_slli_epi16(_mm_and_si128(leadAndTrail1, _mm_set1_epi16(0x0f00)), 4),
                     _mm_slli_epi16(_mm_and_si128(leadAndTrail1, _mm_set1_epi16(0x3f)), 6)),
        _mm_and_si128(trail2, _mm_set1_epi16(0x3f)));
    __m128i overlong = _mm_cmpeq_epi16(_mm_min_epu16(c, _mm_set1_epi16(0x7ff)), c);
    __m128i surrogate = _mm_cmpeq_epi16(_mm_and_si128(c, _mm_set1_epi16((short)0xf800)),
                                        _mm_set1_epi16((short)0xd800));
    if ((_mm_movemask_epi8(_mm_or_si128(overlong, surrogate)) & 0x3ff) != 0) {
        return false;  // lanes 5..7 are zero and do not count
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), c);
    return true;
}

/* A well-formed four-byte sequence at s (F0 90..BF, F1..F3 80..BF, F4 80..8F,
 * then two trail bytes) is written to d as a surrogate pair; returns false,
 * having written nothing, for anything else. Saves a window that ends before
 * an emoji from being followed by a round trip through the scalar code. */
inline bool widenFourByteSequence(const uint8_t *s, UChar *d) {
    uint32_t lead = s[0];
    if (lead < 0xf0 || lead > 0xf4) {
        return false;
    }
    uint32_t t1 = s[1], t2 = s[2] - 0x80u, t3 = s[3] - 0x80u;
    uint32_t t1Low = lead == 0xf0 ? 0x90 : 0x80, t1High = lead == 0xf4 ? 0x8f : 0xbf;
    if (t1 < t1Low || t1 > t1High || t2 > 0x3f || t3 > 0x3f) {
        return false;
    }
    uint32_t c = ((lead & 7) << 18) | ((t1 & 0x3f) << 12) | (t2 << 6) | t3;
    d[0] = (UChar)((c >> 10) + 0xd7c0);
    d[1] = (UChar)((c & 0x3ff) | 0xdc00);
    return true;
}

/* Decodes the eight positions whose bytes are the low 8 lanes of b0, b1 (the
 * next byte) and b2 (the one after), each zero-extended to 16 bits, and
 * selects per lane by class: ASCII value, two-byte value, three-byte value.
 * Lanes at trail positions hold garbage; compaction drops them. */
__attribute__((target("sse4.1,popcnt"))) inline __m128i
decodeLanes(__m128i b0, __m128i b1, __m128i b2, __m128i is2, __m128i is3) {
    const __m128i low6 = _mm_set1_epi16(0x3f);
    __m128i t1 = _mm_and_si128(b1, low6);
    __m128i t2 = _mm_and_si128(b2, low6);
    __m128i v2 = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b0, _mm_set1_epi16(0x1f)), 6), t1);
    // Shifting by 12 in a 16-bit lane keeps only the lead's low four bits.
    __m128i v3 = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(b0, 12), _mm_slli_epi16(t1, 6)), t2);
    __m128i r = _mm_blendv_epi8(b0, v2, is2);
    return _mm_blendv_epi8(r, v3, is3);
}

__attribute__((target("sse4.1,popcnt"))) int32_t
validateAndWidenUtf8Block_sse41(const uint8_t *s, UChar *d, int32_t steps, int32_t *pUnits) {
    const uint8_t *const s0 = s;
    UChar *const d0 = d;
    const __m128i zero = _mm_setzero_si128();
    while (steps >= kMinSteps) {
        // Reads 16 bytes: steps <= remaining / 3. Writes at most 16 units.
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        uint32_t high = (uint32_t)_mm_movemask_epi8(v);
        if (high == 0xffff && widenFiveThreeByteSequences(s, d)) {
            s += 15;
            d += 5;
            steps -= 5;
            continue;
        }
        if (high == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>((d + 8)), _mm_unpackhi_epi8(v, zero));
            s += 16;
            d += 16;
            steps -= 16;
            continue;
        }
        // 1. Classes, by signed byte value (80..BF is -128..-65, C2..DF is
        //    -62..-33, E0..EF is -32..-17).
        __m128i isTrailV = _mm_cmplt_epi8(v, _mm_set1_epi8(-64));
        __m128i is2V = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)),
                                     _mm_cmplt_epi8(v, _mm_set1_epi8(-32)));
        __m128i is3V = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-33)),
                                     _mm_cmplt_epi8(v, _mm_set1_epi8(-16)));
        uint32_t ascii = ~high & 0xffff;
        uint32_t trail = (uint32_t)_mm_movemask_epi8(isTrailV);
        uint32_t lead2 = (uint32_t)_mm_movemask_epi8(is2V);
        uint32_t lead3 = (uint32_t)_mm_movemask_epi8(is3V);
        uint32_t other = ~(ascii | trail | lead2 | lead3) & 0xffff;

        // 2. Required trails (bits 16 and 17: the window's last sequence
        //    goes on past it) and the locally valid prefix.
        uint32_t required = ((lead2 | lead3) << 1) | (lead3 << 2);
        uint32_t errors = (other | (trail ^ required)) & 0xffff;
        int32_t valid = __builtin_ctz(errors | 0x10000);

        // 3. First-trail rules for E0 and ED, from the byte after each lead.
        __m128i next = _mm_srli_si128(v, 1);
        __m128i overlong = _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8((char)0xe0)),
                                         _mm_cmplt_epi8(next, _mm_set1_epi8((char)0xa0)));
        __m128i surrogate = _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8((char)0xed)),
                                          _mm_cmpgt_epi8(next, _mm_set1_epi8((char)0x9f)));
        uint32_t badLead3 = (uint32_t)_mm_movemask_epi8(_mm_or_si128(overlong, surrogate));
        int32_t consumed = windowEnd(s, 16);
        if ((errors | badLead3) != 0) {
            int32_t firstBad = __builtin_ctz(badLead3 | 0x10000);
            if (firstBad < valid) {
                valid = firstBad;  // a lead position is always a boundary
            }
            // The last boundary at or before `valid` (bit 0 is always one).
            uint32_t boundaries = ~required & ((2u << valid) - 1);
            consumed = 31 - __builtin_clz(boundaries);
            if (consumed == 0) {
                // Four bytes read, two units written: two steps.
                if (widenFourByteSequence(s, d)) {
                    s += 4;
                    d += 2;
                    steps -= 2;
                    continue;
                }
                break;  // the scalar code takes this sequence
            }
        }

        // 4. Decode and compact, eight positions at a time.
        uint32_t leads = (ascii | lead2 | lead3) & ((1u << consumed) - 1);
        __m128i next2 = _mm_srli_si128(v, 2);
        __m128i lo = decodeLanes(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(next, zero),
                                 _mm_unpacklo_epi8(next2, zero), _mm_unpacklo_epi8(is2V, is2V),
                                 _mm_unpacklo_epi8(is3V, is3V));
        __m128i hi = decodeLanes(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(next, zero),
                                 _mm_unpackhi_epi8(next2, zero), _mm_unpackhi_epi8(is2V, is2V),
                                 _mm_unpackhi_epi8(is3V, is3V));
        uint32_t leadsLo = leads & 0xff, leadsHi = leads >> 8;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                         _mm_shuffle_epi8(lo, _mm_load_si128(reinterpret_cast<const __m128i *>(
                                                  kCompactLanes.shuffle[leadsLo]))));
        d += __builtin_popcount(leadsLo);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                         _mm_shuffle_epi8(hi, _mm_load_si128(reinterpret_cast<const __m128i *>(
                                                  kCompactLanes.shuffle[leadsHi]))));
        d += __builtin_popcount(leadsHi);
        s += consumed;
        steps -= __builtin_popcount(leads);
    }
    *pUnits = (int32_t)(d - d0);
    return (int32_t)(s - s0);
}

/* Constants of the 256-bit decode, made once before the window loop. */
struct DecodeConstants256 {
    __m256i low6Bytes;  // 3F in every byte: the payload of a trail byte
    __m256i low11;      // 07FF in every lane
    __m256i low10;      // 03FF in every lane
    __m256i leadBias;   // D7C0
    __m256i trailBits;  // DC00
};

/* The 256-bit form of decodeLanes, on lanes of b0 (the byte at the position)
 * and t1, t2 (the payloads of the next two bytes, already masked with 3F).
 * With u = b0 << 6 | t1, a two-byte value is u & 7FF (a lead C2..DF has
 * bit 5 clear, so u's bits 6..10 are its low five bits) and a three-byte
 * value is u << 6 | t2 (the shift keeps only the lead's low four bits); the
 * mask leaves ASCII values alone. The three-byte form is also returned in
 * *pV3, from which the surrogates of four-byte sequences follow. */
__attribute__((target("avx2,popcnt"))) inline __m256i
decodeLanes256(__m256i b0, __m256i t1, __m256i t2, __m256i is2, __m256i is3,
               const DecodeConstants256 &k, __m256i *pV3) {
    __m256i u = _mm256_or_si256(_mm256_slli_epi16(b0, 6), t1);
    __m256i v3 = _mm256_or_si256(_mm256_slli_epi16(u, 6), t2);
    *pV3 = v3;
    __m256i r = _mm256_and_si256(_mm256_blendv_epi8(b0, u, is2), k.low11);
    return _mm256_blendv_epi8(r, v3, is3);
}

/* decodeLanes256 for windows without three-byte sequences. */
__attribute__((target("avx2,popcnt"))) inline __m256i
decodeOneAndTwoByteLanes256(__m256i b0, __m256i t1, __m256i is2, const DecodeConstants256 &k) {
    __m256i u = _mm256_or_si256(_mm256_slli_epi16(b0, 6), t1);
    return _mm256_and_si256(_mm256_blendv_epi8(b0, u, is2), k.low11);
}

/* Puts surrogates into the lanes of four-byte sequences, from v3 (the
 * three-byte form of decodeLanes256 at every position). Where leadLanes is
 * set (a four-byte lead F0..F4, whose low four bits are its low three), v3 is
 * lead << 12 | t1 << 6 | t2, and v3 >> 4 is c >> 10 for the code point c,
 * so the lead surrogate D800 + ((c - 10000) >> 10) = D7C0 + (c >> 10).
 * Where secondLanes is set (the first trail, followed by the other two
 * trails t2 and t3), v3 & 3FF is (t2 & F) << 6 | t3 = c & 3FF, and the trail
 * surrogate is DC00 | (c & 3FF). Other lanes keep their value from r. */
__attribute__((target("avx2,popcnt"))) inline __m256i
widenFourByteLanes256(__m256i r, __m256i v3, __m256i leadLanes, __m256i secondLanes,
                      const DecodeConstants256 &k) {
    __m256i leadSurrogate = _mm256_add_epi16(_mm256_srli_epi16(v3, 4), k.leadBias);
    __m256i trailSurrogate = _mm256_or_si256(_mm256_and_si256(v3, k.low10), k.trailBits);
    r = _mm256_blendv_epi8(r, leadSurrogate, leadLanes);
    return _mm256_blendv_epi8(r, trailSurrogate, secondLanes);
}

/* Returns x unchanged, but the compiler no longer knows its value, so a
 * constant made once before a loop stays in a register (or a stack slot read
 * as a memory operand) instead of being rebuilt in every iteration with a
 * broadcast on the shuffle port, which the decode already keeps busy. */
__attribute__((target("avx2,popcnt"))) inline __m256i opaque256(__m256i x) {
    __asm__("" : "+x"(x));
    return x;
}

/* Shuffle controls for two 8-lane groups, one per 128-bit half. */
__attribute__((target("avx2,popcnt"))) inline __m256i compactControls(uint32_t lowHalf,
                                                                      uint32_t highHalf) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i *>(kCompactLanes.shuffle[lowHalf]))),
        _mm_load_si128(reinterpret_cast<const __m128i *>(kCompactLanes.shuffle[highHalf])), 1);
}

__attribute__((target("avx2,popcnt"))) int32_t
validateAndWidenUtf8Block_avx2(const uint8_t *s, UChar *d, int32_t steps, int32_t *pUnits) {
    const uint8_t *const s0 = s;
    UChar *const d0 = d;
    const __m256i zero = _mm256_setzero_si256();
    // Classification constants, by signed byte value (see step 1 above).
    const __m256i belowTrailEnd = opaque256(_mm256_set1_epi8(-64));  // C0
    // A lead range [first, first + n) is tested with one add and one compare:
    // adding 80 - first (wrapping) moves exactly that range to -128..-128+n-1.
    const __m256i bias2 = opaque256(_mm256_set1_epi8((char)(0x80 - 0xc2)));
    const __m256i below2 = opaque256(_mm256_set1_epi8((char)(0x80 + 30)));  // C2..DF
    const __m256i bias3 = opaque256(_mm256_set1_epi8((char)(0x80 - 0xe0)));
    const __m256i below3 = opaque256(_mm256_set1_epi8((char)(0x80 + 16)));  // E0..EF
    const __m256i bias4 = opaque256(_mm256_set1_epi8((char)(0x80 - 0xf0)));
    const __m256i below4 = opaque256(_mm256_set1_epi8((char)(0x80 + 5)));  // F0..F4
    const __m256i byteE0 = opaque256(_mm256_set1_epi8((char)0xe0));
    const __m256i byteED = opaque256(_mm256_set1_epi8((char)0xed));
    const __m256i byte9F = opaque256(_mm256_set1_epi8((char)0x9f));
    const __m256i byteF0 = opaque256(_mm256_set1_epi8((char)0xf0));
    const __m256i byteF4 = opaque256(_mm256_set1_epi8((char)0xf4));
    const __m256i byte8F = opaque256(_mm256_set1_epi8((char)0x8f));
    const DecodeConstants256 dk = {
        opaque256(_mm256_set1_epi8(0x3f)), opaque256(_mm256_set1_epi16(0x7ff)),
        opaque256(_mm256_set1_epi16(0x3ff)), opaque256(_mm256_set1_epi16((short)0xd7c0)),
        opaque256(_mm256_set1_epi16((short)0xdc00))};
    bool stopped = false;
    while (steps >= 2 * kMinSteps) {
        // Reads 34 bytes: steps <= remaining / 3. Writes at most 32 units.
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s));
        uint32_t high = (uint32_t)_mm256_movemask_epi8(v);
        if ((high & 0xffff) == 0xffff && widenFiveThreeByteSequences(s, d)) {
            // Reads at most 31 bytes and writes at most 13 units.
            if (widenFiveThreeByteSequences(s + 15, d + 5)) {
                s += 30;
                d += 10;
                steps -= 10;
            } else {
                s += 15;
                d += 5;
                steps -= 5;
            }
            continue;
        }
        if (high == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(d),
                                _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>((d + 16)),
                                _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
            s += 32;
            d += 32;
            steps -= 32;
            continue;
        }
        __m256i isTrailV = _mm256_cmpgt_epi8(belowTrailEnd, v);
        __m256i is2V = _mm256_cmpgt_epi8(below2, _mm256_add_epi8(v, bias2));
        __m256i is3V = _mm256_cmpgt_epi8(below3, _mm256_add_epi8(v, bias3));
        uint64_t ascii = ~high;
        uint64_t trail = (uint32_t)_mm256_movemask_epi8(isTrailV);
        uint64_t lead2 = (uint32_t)_mm256_movemask_epi8(is2V);
        uint64_t lead3 = (uint32_t)_mm256_movemask_epi8(is3V);
        uint64_t other = ~(ascii | trail | lead2 | lead3) & 0xffffffffu;
        // Four-byte leads F0..F4 (-16..-12) among the rest; C0, C1 and F5..FF
        // stay "other".
        __m256i is4V = _mm256_setzero_si256();
        uint64_t lead4 = 0;
        if (other != 0) {
            is4V = _mm256_cmpgt_epi8(below4, _mm256_add_epi8(v, bias4));
            lead4 = (uint32_t)_mm256_movemask_epi8(is4V);
            other &= ~lead4;
        }

        uint64_t lead34 = lead3 | lead4;
        uint64_t required = ((lead2 | lead34) << 1) | (lead34 << 2) | (lead4 << 3);  // 0..34
        uint64_t errors = (other | (trail ^ required)) & 0xffffffffu;

        // The byte after (and two after) every position, read again from
        // memory rather than shifted across the halves (a lane-crossing
        // permute is slow on some cores). Positions 30 and 31 see bytes
        // beyond the window: they only ever belong to a sequence that the
        // window cuts, which is not consumed, or to one that ends in it.
        __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>((s + 1)));
        // First-trail rules: E0 and F0 (no overlong forms), ED (no
        // surrogates), F4 (nothing above U+10FFFF). The lead is cut off.
        // Each pair splits at one signed value of the next byte: below A0
        // (90) E0 (F0) is bad, from there on ED (F4), so a blend on that
        // compare picks the lead to look for. (A next byte that is not a
        // trail is an error of its own.)
        uint64_t badLead = 0;
        if (lead3 != 0) {
            __m256i bad =
                _mm256_blendv_epi8(_mm256_cmpeq_epi8(v, byteE0), _mm256_cmpeq_epi8(v, byteED),
                                   _mm256_cmpgt_epi8(next, byte9F));
            badLead = (uint32_t)_mm256_movemask_epi8(bad);
        }
        if (lead4 != 0) {
            __m256i bad =
                _mm256_blendv_epi8(_mm256_cmpeq_epi8(v, byteF0), _mm256_cmpeq_epi8(v, byteF4),
                                   _mm256_cmpgt_epi8(next, byte8F));
            badLead |= (uint32_t)_mm256_movemask_epi8(bad);
        }
        int32_t consumed = windowEnd(s, 32);
        if ((errors | badLead) != 0) {
            int32_t valid = __builtin_ctzll(errors | badLead | (1ull << 32));
            uint64_t boundaries = ~required & ((2ull << valid) - 1);
            consumed = 63 - __builtin_clzll(boundaries);
            if (consumed == 0) {
                stopped = true;
                break;  // the scalar code takes this sequence
            }
        }

        // Lanes to keep: one per sequence, two per four-byte one (its lead
        // and its first trail, which carry the two surrogates).
        uint64_t leads = (ascii | lead2 | lead3 | lead4 | (lead4 << 1)) & ((1ull << consumed) - 1);
        // Halves: a = positions 0..7 | 16..23, b = positions 8..15 | 24..31.
        __m256i a, b;
        __m256i t1 = _mm256_and_si256(next, dk.low6Bytes);
        if (lead34 == 0) {
            // Only one- and two-byte sequences (most alphabetic scripts).
            a = decodeOneAndTwoByteLanes256(_mm256_unpacklo_epi8(v, zero),
                                            _mm256_unpacklo_epi8(t1, zero),
                                            _mm256_unpacklo_epi8(is2V, is2V), dk);
            b = decodeOneAndTwoByteLanes256(_mm256_unpackhi_epi8(v, zero),
                                            _mm256_unpackhi_epi8(t1, zero),
                                            _mm256_unpackhi_epi8(is2V, is2V), dk);
        } else {
            __m256i t2 = _mm256_and_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>((s + 2))), dk.low6Bytes);
            __m256i v3a, v3b;
            a = decodeLanes256(_mm256_unpacklo_epi8(v, zero), _mm256_unpacklo_epi8(t1, zero),
                               _mm256_unpacklo_epi8(t2, zero), _mm256_unpacklo_epi8(is2V, is2V),
                               _mm256_unpacklo_epi8(is3V, is3V), dk, &v3a);
            b = decodeLanes256(_mm256_unpackhi_epi8(v, zero), _mm256_unpackhi_epi8(t1, zero),
                               _mm256_unpackhi_epi8(t2, zero), _mm256_unpackhi_epi8(is2V, is2V),
                               _mm256_unpackhi_epi8(is3V, is3V), dk, &v3b);
            if (lead4 != 0) {
                // The first trail of each four-byte lead: is4V one byte
                // later, across the halves.
                __m256i lower = _mm256_inserti128_si256(zero, _mm256_castsi256_si128(is4V),
                                                        1);  // [zero, low]
                __m256i second4V = _mm256_alignr_epi8(is4V, lower, 15);
                a = widenFourByteLanes256(a, v3a, _mm256_unpacklo_epi8(is4V, is4V),
                                          _mm256_unpacklo_epi8(second4V, second4V), dk);
                b = widenFourByteLanes256(b, v3b, _mm256_unpackhi_epi8(is4V, is4V),
                                          _mm256_unpackhi_epi8(second4V, second4V), dk);
            }
        }
        uint32_t m0 = (uint32_t)leads & 0xff, m1 = (uint32_t)(leads >> 8) & 0xff;
        uint32_t m2 = (uint32_t)(leads >> 16) & 0xff, m3 = (uint32_t)(leads >> 24) & 0xff;
        a = _mm256_shuffle_epi8(a, compactControls(m0, m2));
        b = _mm256_shuffle_epi8(b, compactControls(m1, m3));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm256_castsi256_si128(a));
        d += __builtin_popcount(m0);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm256_castsi256_si128(b));
        d += __builtin_popcount(m1);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm256_extracti128_si256(a, 1));
        d += __builtin_popcount(m2);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm256_extracti128_si256(b, 1));
        d += __builtin_popcount(m3);
        s += consumed;
        steps -= __builtin_popcountll(leads);
    }
    int32_t units = (int32_t)(d - d0);
    int32_t bytes = (int32_t)(s - s0);
    if (!stopped && steps >= kMinSteps) {
        int32_t moreUnits;
        bytes += validateAndWidenUtf8Block_sse41(s, d, steps, &moreUnits);
        units += moreUnits;
    }
    *pUnits = units;
    return bytes;
}

/* 0: not resolved yet; 1: no kernel; 2: SSE4.1; 3: AVX2. */
std::atomic<int> gWidenLevel{0};

}  // namespace

ValidateAndWidenUtf8Fn validateAndWidenUtf8Kernel() {
    int level = gWidenLevel.load(std::memory_order_relaxed);
    if (level == 0) {
        // Every thread computes the same answer, so a race only repeats it.
        __builtin_cpu_init();
        if (!__builtin_cpu_supports("popcnt")) {
            level = 1;
        } else if (__builtin_cpu_supports("avx2")) {
            level = 3;
        } else {
            level = __builtin_cpu_supports("sse4.1") ? 2 : 1;
        }
        gWidenLevel.store(level, std::memory_order_relaxed);
    }
    return level == 3   ? validateAndWidenUtf8Block_avx2
           : level == 2 ? validateAndWidenUtf8Block_sse41
                        : nullptr;
}

}  // namespace utfsimd
U_NAMESPACE_END

#else  // not x86-64: the scalar loops do everything

U_NAMESPACE_BEGIN
namespace utfsimd {
ValidateAndWidenUtf8Fn validateAndWidenUtf8Kernel() {
    return nullptr;
}
}  // namespace utfsimd
U_NAMESPACE_END

#endif
