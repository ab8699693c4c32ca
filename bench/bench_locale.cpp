// Locale IDs: canonicalizing and normalizing many IDs, and their display
// names. No peer: the figures are absolute, per ID.
//
// The IDs are every installed locale written in the forms applications meet:
// as installed (de_AT), as a BCP 47-ish tag (de-at), as a POSIX locale name
// (de_AT.UTF-8, de_AT@euro), with 3-letter codes (deu_AUT), with keywords
// in any order and case, and the deprecated IDs the canonicalization map
// rewrites. The display names are those of the installed locales in English
// and in German.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zyl/locale_id.h"

namespace {

std::string lower(std::string s) {
    for (char &c : s) {
        c = ('A' <= c && c <= 'Z') ? (char)(c + 32) : c == '_' ? '-' : c;
    }
    return s;
}

const std::vector<std::string> &installed() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> v;
        for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
            v.push_back(uloc_getAvailable(i));
        }
        return v;
    }();
    return ids;
}

const std::vector<std::string> &mixedIDs() {
    static const std::vector<std::string> ids = [] {
        static const char *const kDeprecated[] = {
            "de__PHONEBOOK",
            "ca_ES_PREEURO",
            "nb_NO_NY",
            "zh_CHT",
            "sr_SP_LATN",
            "C",
            "",
            "es__TRADITIONAL@currency=ESP",
            "ja_JP_TRADITIONAL",
            "zh_MIN_NAN",
            "en_US_POSIX",
        };
        std::vector<std::string> v;
        for (const std::string &id : installed()) {
            v.push_back(id);
            v.push_back(lower(id));
            v.push_back(id + ".UTF-8");
            v.push_back(id + "@euro");
            v.push_back(id + "@Currency=EUR; collation = phonebook");
            char language[ULOC_LANG_CAPACITY];
            char country[ULOC_COUNTRY_CAPACITY];
            UErrorCode status = U_ZERO_ERROR;
            uloc_getLanguage(id.c_str(), language, sizeof(language), &status);
            uloc_getCountry(id.c_str(), country, sizeof(country), &status);
            std::string iso3 = uloc_getISO3Language(id.c_str());
            if (!iso3.empty() && country[0] != 0) {
                v.push_back(iso3 + "_" + uloc_getISO3Country(id.c_str()));
            }
        }
        for (const char *id : kDeprecated) {
            v.push_back(id);
        }
        return v;
    }();
    return ids;
}

template <int32_t (*f)(const char *, char *, int32_t, UErrorCode *)>
void BM_names(benchmark::State &state) {
    const std::vector<std::string> &ids = mixedIDs();
    char buffer[ULOC_FULLNAME_CAPACITY * 2];
    for (auto _ : state) {
        for (const std::string &id : ids) {
            UErrorCode status = U_ZERO_ERROR;
            benchmark::DoNotOptimize(f(id.c_str(), buffer, sizeof(buffer), &status));
        }
    }
    state.SetItemsProcessed(state.iterations() * ids.size());
    state.counters["ns/ID"] =
        benchmark::Counter((double)state.iterations() * ids.size(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_canonicalize(benchmark::State &state) {
    BM_names<uloc_canonicalize>(state);
}

void BM_getName(benchmark::State &state) {
    BM_names<uloc_getName>(state);
}

void BM_addLikelySubtags(benchmark::State &state) {
    BM_names<uloc_addLikelySubtags>(state);
}

void BM_getDisplayName(benchmark::State &state, const char *displayLocale) {
    const std::vector<std::string> &ids = installed();
    UChar buffer[256];
    for (auto _ : state) {
        for (const std::string &id : ids) {
            UErrorCode status = U_ZERO_ERROR;
            benchmark::DoNotOptimize(
                uloc_getDisplayName(id.c_str(), displayLocale, buffer, 256, &status));
        }
    }
    state.SetItemsProcessed(state.iterations() * ids.size());
    state.counters["ns/ID"] =
        benchmark::Counter((double)state.iterations() * ids.size(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_canonicalize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_addLikelySubtags)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_getDisplayName, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_getDisplayName, de, "de")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
