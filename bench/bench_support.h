// Helpers shared by the benchmarks: sample text built from short passages,
// decoded to code points or transformed to UTF-16, and the per-code-point
// measuring loop.
#ifndef ZYL_BENCH_SUPPORT_H
#define ZYL_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "zyl/string_functions.h"

namespace zylbench {

// The passage repeated until the text has at least minBytes bytes.
inline std::string repeatText(const char *passage, size_t minBytes) {
    std::string s;
    while (s.size() < minBytes) s += passage;
    return s;
}

// The code points of NUL-terminated UTF-8 text (well-formed sample text: a
// sequence cut short ends where its trail bytes do).
inline std::vector<UChar32> decodeUtf8(const char *s) {
    std::vector<UChar32> out;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    while (*p) {
        UChar32 c = *p++;
        int trail = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        if (trail) c &= (0x3f >> trail);
        while (trail-- > 0 && (*p & 0xc0) == 0x80) c = (c << 6) | (*p++ & 0x3f);
        out.push_back(c);
    }
    return out;
}

// The UTF-16 form of UTF-8 text.
inline std::u16string utf8ToUtf16(const std::string &utf8) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, utf8.data(), (int32_t)utf8.size(), &status);
    std::u16string out((size_t)length, u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(&out[0], length, &length, utf8.data(), (int32_t)utf8.size(), &status);
    return out;
}

// Measures fn over every code point of text, one pass per iteration; items
// processed are code points.
template <typename Fn>
void runOverCodePoints(benchmark::State &state, const std::vector<UChar32> &text, Fn fn) {
    for (auto _ : state) {
        uint32_t sum = 0;
        for (UChar32 c : text) sum += (uint32_t)fn(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

}  // namespace zylbench

#endif  // ZYL_BENCH_SUPPORT_H
