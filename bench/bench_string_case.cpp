// u_strToUpper, u_strToLower and u_strFoldCase on running text in several
// scripts, against libunistring's u16_toupper, u16_tolower and u16_casefold
// in the same run. Prints, per sample and operation, the median time of each
// and the ratio peer / zyl (> 1: we are faster; the target is >= 2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/string_case.h"
#include "zyl/string_functions.h"

#ifdef ZYL_HAVE_UNISTRING
#include <unicase.h>
#endif

namespace {

// The position of a sample in this array is its number everywhere else: registerAll passes it as
// the first benchmark argument and text() indexes by it. The passages stress different paths: ß
// becomes two letters in upper case, Greek has a final sigma, and most of the cjk text has no case
// at all.
const zylbench::TextSample kSamples[] = {
    {"english",
     "It was the best of times, it was the worst of times, it was the age of wisdom, it was "
     "the age of foolishness. The Committee met on Tuesday in London; Mr. Smith and Dr. Jones "
     "REPORTED that the Budget for 2009 was Approved. "},
    {"german_french",
     "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich. Die Straße führt am "
     "Fluß entlang. Portez ce vieux whisky au juge blond qui fume. L'hôpital est à côté de "
     "l'église; Œuvres complètes, ÉTÉ À PARIS. "},
    {"greek",
     "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. Η Οδύσσεια είναι επικό ποίημα που αποδίδεται στον "
     "Όμηρο. ΟΔΥΣΣΕΥΣ ΚΑΙ ΠΗΝΕΛΟΠΗ ΣΤΗΝ ΙΘΑΚΗ. Ἀρχιμήδης ὁ Συρακούσιος. "},
    {"russian",
     "Съешь же ещё этих мягких французских булок, да выпей чаю. Война и мир — роман-эпопея "
     "Льва Николаевича Толстого. МОСКВА, САНКТ-ПЕТЕРБУРГ И НОВОСИБИРСК. "},
    {"turkish",
     "Pijamalı hasta yağız şoföre çabucak güvendi. İstanbul Boğazı'nın iki yakası köprülerle "
     "bağlanır. IĞDIR, İZMİR VE ŞANLIURFA. "},
    {"cjk",
     "天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。いろはにほへと ちりぬるを わかよたれそ つねならむ。"
     "東京都の人口は約千四百万人です。키스의 고유조건은 입술끼리 만나야 하고 특별한 기술은 "
     "필요치 않다. "},
};

// Each sample repeated to about 8 KB of UTF-16.
const std::u16string &text(int index) {
    // Built once on the first call, so later calls only index the vector and the returned
    // references stay valid.
    static std::vector<std::u16string> texts = [] {
        std::vector<std::u16string> all;
        for (const zylbench::TextSample &s : kSamples) {
            std::u16string one = zylbench::utf8ToUtf16(s.utf8), t;
            // Whole copies are appended until there are at least 4096 units, so a passage of 200
            // units gives 21 copies, 4200 units. An empty passage would never end this loop.
            while (t.size() < 4096) {
                t += one;
            }
            all.push_back(t);
        }
        return all;
    }();
    return texts[(size_t)index];
}

// The values double as the second benchmark argument and as indexes into kOpNames, and registerAll
// counts through them from 0 to 2, so all of these must change together.
enum Op { kUpper, kLower, kFold };
const char *const kOpNames[] = {"upper", "lower", "fold"};

void BM_zyl(benchmark::State &state) {
    const std::u16string &t = text((int)state.range(0));
    Op op = (Op)state.range(1);
    // Full case mapping can turn one UTF-16 unit into three (ΐ in upper case), hence the factor 3;
    // the extra unit leaves room for a terminating NUL.
    std::vector<UChar> dest(t.size() * 3 + 1);
    for (auto _ : state) {
        UErrorCode ec = U_ZERO_ERROR;
        int32_t n;
        if (op == kUpper) {
            n = u_strToUpper(dest.data(), (int32_t)dest.size(), t.data(), (int32_t)t.size(), "",
                             &ec);
        } else if (op == kLower) {
            n = u_strToLower(dest.data(), (int32_t)dest.size(), t.data(), (int32_t)t.size(), "",
                             &ec);
        } else {
            n = u_strFoldCase(dest.data(), (int32_t)dest.size(), t.data(), (int32_t)t.size(),
                              U_FOLD_CASE_DEFAULT, &ec);
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(dest.data());
    }
    // Counts input bytes, two per UTF-16 unit, so a mapping that lengthens the text does not raise
    // the figure.
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.size() * 2);
}

#ifdef ZYL_HAVE_UNISTRING
void BM_unistring(benchmark::State &state) {
    const std::u16string &t = text((int)state.range(0));
    Op op = (Op)state.range(1);
    std::vector<uint16_t> dest(t.size() * 3 + 1);
    const uint16_t *src = reinterpret_cast<const uint16_t *>(t.data());
    for (auto _ : state) {
        // On entry this is the capacity in units and on return the length of the result, so it
        // must be set again on every pass.
        size_t length = dest.size();
        uint16_t *r;
        if (op == kUpper) {
            // The null normalization form asks for case mapping alone, with no normalizing of the
            // result.
            r = u16_toupper(src, t.size(), "", nullptr, dest.data(), &length);
        } else if (op == kLower) {
            r = u16_tolower(src, t.size(), "", nullptr, dest.data(), &length);
        } else {
            r = u16_casefold(src, t.size(), "", nullptr, dest.data(), &length);
        }
        // The result comes back in dest if it fits, otherwise in a malloc'ed buffer that the
        // caller must free; dest itself belongs to the vector.
        if (r != dest.data()) {
            free(r);
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.size() * 2);
}
#endif

void registerAll() {
    const int samples = (int)(sizeof(kSamples) / sizeof(kSamples[0]));
    for (int s = 0; s < samples; ++s) {
        for (int op = 0; op < 3; ++op) {
            // Both libraries share this suffix, as in zyl/greek/upper and unistring/greek/upper,
            // so their names differ only in the first part.
            std::string suffix = std::string("/") + kSamples[s].name + "/" + kOpNames[op];
            auto add = [&](const char *who, void (*fn)(benchmark::State &)) {
                benchmark::RegisterBenchmark((who + suffix).c_str(), fn)
                    ->Args({s, op})
                    ->Repetitions(9)
                    ->ReportAggregatesOnly(true);
            };
            add("zyl", BM_zyl);
#ifdef ZYL_HAVE_UNISTRING
            add("unistring", BM_unistring);
#endif
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    return zylbench::runAgainstPeers(argc, argv, registerAll, "sample/op", {"unistring"});
}
