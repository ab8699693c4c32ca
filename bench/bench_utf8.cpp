// UTF-8 <-> UTF-16 transformation speed: zyl against glibc iconv and
// libunistring, both directions, over five kinds of text. Throughput is in
// UTF-8 bytes per second for both directions so that the figures compare.
// After the benchmark table a summary prints MB/s per sample and our ratio to
// each peer.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdio.h>

#include <map>
#include <string>
#include <vector>

#ifdef ZYL_HAVE_UNISTRING
#include <unistr.h>
#endif

#include "bench_support.h"
#include "zyl/string_functions.h"

namespace {

// Short passages of our own, repeated to about 16 KB.
struct Sample {
    // Becomes one part of the benchmark name that the summary searches for, so it must be unique
    // and free of slashes.
    const char *name;
    const char *text;
};
// The position in this table is the benchmark argument, which data() takes as its index. The emoji
// in "mixed" bring in surrogate pairs: four UTF-8 bytes against two UTF-16 units.
const Sample kSamples[] = {
    {"ascii", "The quick brown fox jumps over the lazy dog while the committee reviews the "
              "quarterly figures, 42 tables and 7 charts, before lunch. "},
    {"latin", "Le cœur déçu mais l'âme plutôt naïve, Louÿs rêva de crapaüter en canoë au delà des "
              "îles. Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich. "},
    {"cyrillic", "Съешь же ещё этих мягких французских булок да выпей чаю. Широкая электрификация "
                 "южных губерний даст мощный толчок подъёму сельского хозяйства. "},
    {"cjk", "我能吞下玻璃而不伤身体。天地玄黄宇宙洪荒日月盈昃辰宿列张。いろはにほへとちりぬるを"
            "わかよたれそつねならむ。今日は良い天気ですね。"},
    {"mixed", "Price: 12 € (≈ 13 $); Größe XL — 東京 2020, Москва, ok 👍 done. Ελληνικά κείμενα "
              "and 😀 emoji; العربية; नमस्ते. "},
};

// One text in both forms; each direction reads one and sizes its output buffer by the other.
struct Data {
    std::string utf8;
    std::u16string utf16;
};

// Fills all samples on the first call, before a reference is handed out, so no later growth can
// move them. Benchmarks call it ahead of their timed loop, which keeps the preparation out of the
// figures.
const Data &data(int sample) {
    static std::vector<Data> all;
    if (all.empty()) {
        for (const Sample &s : kSamples) {
            Data d;
            d.utf8 = zylbench::repeatText(s.text, 16 * 1024);
            d.utf16 = zylbench::utf8ToUtf16(d.utf8);
            all.push_back(d);
        }
    }
    return all[sample];
}

// ---- zyl ----

void zylFromUTF8(benchmark::State &state) {
    const Data &d = data((int)state.range(0));
    // The exact result length plus one unit, which leaves room for a terminating NUL.
    std::vector<UChar> out(d.utf16.size() + 1);
    for (auto _ : state) {
        // Reset on each pass, since functions with this kind of status argument return at once
        // when it already holds a failure.
        UErrorCode status = U_ZERO_ERROR;
        int32_t length;
        u_strFromUTF8(out.data(), (int32_t)out.size(), &length, d.utf8.data(),
                      (int32_t)d.utf8.size(), &status);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)d.utf8.size());
}

void zylToUTF8(benchmark::State &state) {
    const Data &d = data((int)state.range(0));
    std::vector<char> out(d.utf8.size() + 1);
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length;
        u_strToUTF8(out.data(), (int32_t)out.size(), &length, (const UChar *)d.utf16.data(),
                    (int32_t)d.utf16.size(), &status);
        benchmark::DoNotOptimize(length);
    }
    // Counts the UTF-8 bytes produced, not the UTF-16 bytes read: a cjk character counts 3 here,
    // not 2, just as in zylFromUTF8.
    state.SetBytesProcessed(state.iterations() * (int64_t)d.utf8.size());
}

// ---- iconv ----

void iconvRun(benchmark::State &state, const char *to, const char *from, const char *src,
              size_t srcBytes, size_t destBytes) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) {
        // A run marked this way carries error_occurred, so the reporter below leaves it out and
        // the summary shows 0 for it.
        state.SkipWithError("iconv_open failed");
        return;
    }
    std::vector<char> out(destBytes + 16);
    for (auto _ : state) {
        // iconv advances both pointers and lowers both counts, so all four start afresh on each
        // pass; otherwise the second pass would find no input left. The cast only satisfies
        // iconv's parameter type.
        char *in = (char *)src;
        size_t inLeft = srcBytes;
        char *o = out.data();
        size_t outLeft = out.size();
        iconv(cd, &in, &inLeft, &o, &outLeft);
        benchmark::DoNotOptimize(o);
    }
    iconv_close(cd);
}

void iconvFromUTF8(benchmark::State &state) {
    const Data &d = data((int)state.range(0));
    iconvRun(state, "UTF-16LE", "UTF-8", d.utf8.data(), d.utf8.size(), d.utf16.size() * 2);
    state.SetBytesProcessed(state.iterations() * (int64_t)d.utf8.size());
}

void iconvToUTF8(benchmark::State &state) {
    const Data &d = data((int)state.range(0));
    iconvRun(state, "UTF-8", "UTF-16LE", (const char *)d.utf16.data(), d.utf16.size() * 2,
             d.utf8.size());
    state.SetBytesProcessed(state.iterations() * (int64_t)d.utf8.size());
}

// ---- libunistring ----

#ifdef ZYL_HAVE_UNISTRING
void unistringFromUTF8(benchmark::State &state) {
    const Data &d = data((int)state.range(0));
    std::vector<uint16_t> out(d.utf16.size() + 1);
    for (auto _ : state) {
        // length goes in as the capacity and comes back as the units written, so it is set again
        // on each pass. As the result fits, the function returns out's own storage and there is
        // nothing to free; with too small a buffer it would allocate a new one.
        size_t length = out.size();
        uint16_t *r = u8_to_u16((const uint8_t *)d.utf8.data(), d.utf8.size(), out.data(), &length);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)d.utf8.size());
}

void unistringToUTF8(benchmark::State &state) {
    const Data &d = data((int)state.range(0));
    std::vector<uint8_t> out(d.utf8.size() + 1);
    for (auto _ : state) {
        size_t length = out.size();
        uint8_t *r =
            u16_to_u8((const uint16_t *)d.utf16.data(), d.utf16.size(), out.data(), &length);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)d.utf8.size());
}
#endif

// Keeps bytes/s of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the full benchmark name including the argument, such as "FromUTF8/zyl/ascii/0", in
    // units of 1e6 bytes per second.
    std::map<std::string, double> mbps;
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // Skips aggregates such as the mean and the standard deviation, as well as failed
            // runs. Repetitions share one name, so the last one replaces those before it.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) mbps[run.benchmark_name()] = it->second.value / 1e6;
        }
    }
};

}  // namespace

int main(int argc, char **argv) {
    struct Impl {
        const char *direction, *peer;
        void (*fn)(benchmark::State &);
    };
    // Without libunistring its rows are absent, get() finds nothing for them, and the summary
    // prints zeros in those columns.
    std::vector<Impl> impls = {
        {"FromUTF8", "zyl", zylFromUTF8},
        {"FromUTF8", "iconv", iconvFromUTF8},
        {"ToUTF8", "zyl", zylToUTF8},
        {"ToUTF8", "iconv", iconvToUTF8},
#ifdef ZYL_HAVE_UNISTRING
        {"FromUTF8", "unistring", unistringFromUTF8},
        {"ToUTF8", "unistring", unistringToUTF8},
#endif
    };
    const int nSamples = (int)(sizeof(kSamples) / sizeof(kSamples[0]));
    for (const Impl &impl : impls) {
        for (int s = 0; s < nSamples; ++s) {
            std::string name =
                std::string(impl.direction) + "/" + impl.peer + "/" + kSamples[s].name;
            // The sample index is added to the name as a further part, giving "ToUTF8/iconv/cjk/3"
            // for s = 3.
            benchmark::RegisterBenchmark(name.c_str(), impl.fn)->Arg(s);
        }
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Finds the first result whose name starts with the three parts; rfind with position 0 tests
    // only the beginning. The closing slash keeps a sample from matching a longer name that begins
    // the same way. Returns 0 when there is no result.
    auto get = [&](const std::string &direction, const char *peer, const char *sample) {
        for (const auto &kv : reporter.mbps) {
            if (kv.first.rfind(direction + "/" + peer + "/" + sample + "/", 0) == 0) {
                return kv.second;
            }
        }
        return 0.0;
    };
    printf("\nMB/s of UTF-8 text (higher is better)\n");
    printf("%-9s %-9s %10s %10s %10s %10s %10s\n", "direction", "sample", "zyl", "iconv",
           "unistring", "x iconv", "x unistr");
    for (const char *direction : {"FromUTF8", "ToUTF8"}) {
        for (const Sample &s : kSamples) {
            double z = get(direction, "zyl", s.name);
            double i = get(direction, "iconv", s.name);
            double u = get(direction, "unistring", s.name);
            if (z == 0) continue;  // filtered out
            // Ratios are zyl over peer, so 3000 against 1500 MB/s prints 2.0. A peer without a
            // figure prints 0.0, which avoids dividing by zero.
            printf("%-9s %-9s %10.0f %10.0f %10.0f %10.1f %10.1f\n", direction, s.name, z, i, u,
                   i > 0 ? z / i : 0.0, u > 0 ? z / u : 0.0);
        }
    }
    return 0;
}
