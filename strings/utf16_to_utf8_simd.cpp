// zyl: SSE4.1 kernel that narrows UTF-16 to UTF-8, 8 source units per
// iteration.
//
// One iteration loads 8 units. If they are all ASCII they are packed to
// bytes. Otherwise, if none is a surrogate (D800..DFFF goes to the scalar
// code, which pairs or substitutes it), each unit is classified by range as
// needing 1 (..7F), 2 (..7FF) or 3 bytes, and handled four units at a time:
// every unit is spread to a 32-bit lane holding its UTF-8 bytes in order
// (lead byte lowest), and one byte shuffle from kPackUtf8 squeezes out the
// unused bytes of the lanes.
//
// kPackUtf8: 256 entries of 16 shuffle bytes plus a length (4.3 KB), indexed
// by two bits per unit, unit j at bits 2j (needs 2 bytes or more) and 2j+1
// (needs 3 bytes); the code 10 cannot occur and its entries are unused.
// Entry k takes bytes 4j .. 4j+n-1 of each unit's lane, n being its length,
// and the length is the total, at most 12.
#include "strings/utf_simd.h"

#if defined(__x86_64__)

#include <atomic>

#include <immintrin.h>

U_NAMESPACE_BEGIN
namespace utfsimd {
namespace {

struct PackUtf8Table {
    alignas(16) uint8_t shuffle[256][16];
    uint8_t length[256];
};

constexpr PackUtf8Table makePackUtf8Table() {
    PackUtf8Table t{};
    for (int k = 0; k < 256; ++k) {
        int out = 0;
        for (int j = 0; j < 4; ++j) {
            int code = (k >> (2 * j)) & 3;
            int n = code == 0 ? 1 : code == 1 ? 2 : 3;  // code 2 is unused
            for (int b = 0; b < n; ++b) {
                t.shuffle[k][out++] = (uint8_t)(4 * j + b);
            }
        }
        t.length[k] = (uint8_t)out;
        while (out < 16) {
            t.shuffle[k][out++] = 0x80;
        }
    }
    return t;
}

constexpr PackUtf8Table kPackUtf8 = makePackUtf8Table();

/* Four units (zero-extended to 32-bit lanes) to their UTF-8 bytes, one lane
 * each: 0xxxxxxx | 110yyyyy 10xxxxxx | 1110zzzz 10yyyyyy 10xxxxxx. */
__attribute__((target("sse4.1"))) inline __m128i spreadToUtf8Lanes(__m128i c) {
    const __m128i low6 = _mm_set1_epi32(0x3f);
    __m128i x = _mm_or_si128(_mm_and_si128(c, low6), _mm_set1_epi32(0x80));  // last trail
    __m128i y = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(c, 6), low6), _mm_set1_epi32(0x80));
    __m128i two = _mm_or_si128(_mm_or_si128(_mm_srli_epi32(c, 6), _mm_set1_epi32(0xc0)),
                               _mm_slli_epi32(x, 8));
    __m128i three =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_srli_epi32(c, 12), _mm_set1_epi32(0xe0)),
                                  _mm_slli_epi32(y, 8)),
                     _mm_slli_epi32(x, 16));
    __m128i needs2 = _mm_cmpgt_epi32(c, _mm_set1_epi32(0x7f));
    __m128i needs3 = _mm_cmpgt_epi32(c, _mm_set1_epi32(0x7ff));
    __m128i r = _mm_blendv_epi8(c, two, needs2);
    return _mm_blendv_epi8(r, three, needs3);
}

__attribute__((target("sse4.1"))) int32_t
narrowUtf16ToUtf8Block_sse41(const UChar *s, uint8_t *d, int32_t steps, int32_t *pBytes) {
    const UChar *const s0 = s;
    uint8_t *const d0 = d;
    const __m128i zero = _mm_setzero_si128();
    while (steps >= kMinSteps) {
        // Reads 8 units. Writes at most 12 + 16 bytes: steps <= free / 3.
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16((short)0xff80)), zero);
        if (_mm_movemask_epi8(ascii) == 0xffff) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_packus_epi16(v, v));
            s += 8;
            d += 8;
            steps -= 8;
            continue;
        }
        __m128i surrogate = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16((short)0xf800)),
                                            _mm_set1_epi16((short)0xd800));
        if (_mm_movemask_epi8(surrogate) != 0) {
            break;
        }
        __m128i upTo7ff = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16((short)0xf800)), zero);
        // Two mask bits per unit: bit 2j "not ASCII", bit 2j+1 "above 7FF".
        uint32_t needs2 = ~(uint32_t)_mm_movemask_epi8(ascii) & 0x5555;
        uint32_t needs3 = ~(uint32_t)_mm_movemask_epi8(upTo7ff) & 0xaaaa;
        uint32_t codes = needs2 | needs3;
        uint32_t codesLo = codes & 0xff, codesHi = codes >> 8;

        __m128i lo = spreadToUtf8Lanes(_mm_unpacklo_epi16(v, zero));
        __m128i hi = spreadToUtf8Lanes(_mm_unpackhi_epi16(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                         _mm_shuffle_epi8(lo, _mm_load_si128(reinterpret_cast<const __m128i *>(
                                                  kPackUtf8.shuffle[codesLo]))));
        d += kPackUtf8.length[codesLo];
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                         _mm_shuffle_epi8(hi, _mm_load_si128(reinterpret_cast<const __m128i *>(
                                                  kPackUtf8.shuffle[codesHi]))));
        d += kPackUtf8.length[codesHi];
        s += 8;
        steps -= 8;
    }
    *pBytes = (int32_t)(d - d0);
    return (int32_t)(s - s0);
}

/* 0: not resolved yet; 1: no kernel; 2: SSE4.1. */
std::atomic<int> gNarrowLevel{0};

}  // namespace

NarrowUtf16ToUtf8Fn narrowUtf16ToUtf8Kernel() {
    int level = gNarrowLevel.load(std::memory_order_relaxed);
    if (level == 0) {
        // Every thread computes the same answer, so a race only repeats it.
        __builtin_cpu_init();
        level = __builtin_cpu_supports("sse4.1") ? 2 : 1;
        gNarrowLevel.store(level, std::memory_order_relaxed);
    }
    return level == 2 ? narrowUtf16ToUtf8Block_sse41 : nullptr;
}

}  // namespace utfsimd
U_NAMESPACE_END

#else  // not x86-64: the scalar loops do everything

U_NAMESPACE_BEGIN
namespace utfsimd {
NarrowUtf16ToUtf8Fn narrowUtf16ToUtf8Kernel() {
    return nullptr;
}
}  // namespace utfsimd
U_NAMESPACE_END

#endif
