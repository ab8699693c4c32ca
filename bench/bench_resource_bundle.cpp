// Resource bundles over the locale data of our package: opening a bundle
// with fallback (from the cache, and loading it anew), a string by key in a
// table of about 600 entries, and the two-level display-name lookup with
// fallback. No peer: the figures are ours alone, against the target of a
// cached ures_open plus a string lookup in under 1 µs.
#include <benchmark/benchmark.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "zyl/lifecycle.h"
#include "zyl/resource_bundle.h"

namespace {

// de_AT holds only what differs from de: the open links de_AT, de and root,
// and Languages comes from de by fallback.
const char kLocale[] = "de_AT";

void openCachedAndLookUp(benchmark::State &state) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *warm = ures_open(nullptr, kLocale, &status);  // keeps the chain cached
    for (auto _ : state) {
        status = U_ZERO_ERROR;
        UResourceBundle *b = ures_open(nullptr, kLocale, &status);
        // A top-level string that de_AT inherits from de, as
        // ucnv_getDisplayName reads it.
        int32_t length = 0;
        const UChar *s = ures_getStringByKey(b, "ISO-8859-1", &length, &status);
        benchmark::DoNotOptimize(s);
        ures_close(b);
    }
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
    ures_close(warm);
}

void openUncached(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        u_cleanup();  // nothing cached: the items are found and checked again
        state.ResumeTiming();
        UErrorCode status = U_ZERO_ERROR;
        UResourceBundle *b = ures_open(nullptr, kLocale, &status);
        benchmark::DoNotOptimize(b);
        ures_close(b);
        if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
    }
}

void stringByKeyIn600(benchmark::State &state) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *de = ures_openDirect(nullptr, "de", &status);
    UResourceBundle *languages = ures_getByKey(de, "Languages", nullptr, &status);
    std::vector<std::string> keys;
    while (ures_hasNext(languages)) {
        const char *key = nullptr;
        ures_getNextString(languages, nullptr, &key, &status);
        keys.push_back(key);
    }
    state.SetLabel(std::to_string(keys.size()) + " entries");
    size_t i = 0;
    for (auto _ : state) {
        int32_t length = 0;
        const UChar *s = ures_getStringByKey(languages, keys[i].c_str(), &length, &status);
        benchmark::DoNotOptimize(s);
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
    ures_close(languages);
    ures_close(de);
}

void displayNameWithFallback(benchmark::State &state) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *b = ures_open(nullptr, kLocale, &status);
    for (auto _ : state) {
        UResourceBundle table, item;
        ures_initStackObject(&table);
        ures_initStackObject(&item);
        ures_getByKeyWithFallback(b, "Countries", &table, &status);
        ures_getByKeyWithFallback(&table, "FR", &item, &status);
        int32_t length = 0;
        const UChar *s = ures_getString(&item, &length, &status);
        benchmark::DoNotOptimize(s);
        ures_close(&item);
        ures_close(&table);
        if (U_FAILURE(status)) break;
        status = U_ZERO_ERROR;
    }
    ures_close(b);
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ures_open/cached+getStringByKey", openCachedAndLookUp)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("ures_open/uncached", openUncached)->Repetitions(5);
    benchmark::RegisterBenchmark("ures_getStringByKey/Languages", stringByKeyIn600)->Repetitions(5);
    benchmark::RegisterBenchmark("ures_getByKeyWithFallback/Countries/FR", displayNameWithFallback)
        ->Repetitions(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
