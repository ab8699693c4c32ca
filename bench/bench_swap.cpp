// Converting the whole built-in data package (every item, about 13 MB) to
// big-endian ASCII, to big-endian EBCDIC (which sorts the table of contents,
// bundle tables, alias list and name maps anew), and back; in place and into
// a separate buffer. No peer converts this format, so the figures stand alone:
// the target is a whole package under 50 ms.
#include <benchmark/benchmark.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "tools/common/swap_item.h"
#include "zyl/data_swap.h"

extern "C" {
extern const uint8_t zyldt41_dat[];
extern const uint64_t zyldt41_dat_length;
}

namespace {

void swapPackage(benchmark::State &state, bool bigEndian, uint8_t family, bool inPlace) {
    std::vector<uint8_t> package(zyldt41_dat, zyldt41_dat + zyldt41_dat_length);
    std::vector<uint8_t> out(package.size());
    UErrorCode status = U_ZERO_ERROR;
    UDataSwapper *to = udata_openSwapper(FALSE, U_ASCII_FAMILY, bigEndian, family, &status);
    UDataSwapper *back = udata_openSwapper(bigEndian, family, FALSE, U_ASCII_FAMILY, &status);
    int32_t length = (int32_t)package.size();
    for (auto _ : state) {
        // One conversion there and one back per iteration: the input is the
        // library's own form again at the end.
        if (inPlace) {
            zylgen::swapItem(to, package.data(), length, package.data(), &status);
            zylgen::swapItem(back, package.data(), length, package.data(), &status);
        } else {
            zylgen::swapItem(to, package.data(), length, out.data(), &status);
            zylgen::swapItem(back, out.data(), length, package.data(), &status);
        }
        benchmark::ClobberMemory();
    }
    if (U_FAILURE(status) || memcmp(package.data(), zyldt41_dat, package.size()) != 0) {
        state.SkipWithError("the package did not come back unchanged");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * 2 * length);
    state.counters["s per package"] = benchmark::Counter(
        (double)state.iterations() * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    udata_closeSwapper(to);
    udata_closeSwapper(back);
}

void BM_SwapPackageBigEndian(benchmark::State &state) {
    swapPackage(state, true, U_ASCII_FAMILY, false);
}
void BM_SwapPackageEbcdic(benchmark::State &state) {
    swapPackage(state, true, U_EBCDIC_FAMILY, false);
}
void BM_SwapPackageEbcdicInPlace(benchmark::State &state) {
    swapPackage(state, true, U_EBCDIC_FAMILY, true);
}

BENCHMARK(BM_SwapPackageBigEndian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapPackageEbcdic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapPackageEbcdicInPlace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
