// Helpers shared by the benchmarks: sample text built from short passages,
// decoded to code points or transformed to UTF-16, the per-code-point
// measuring loop, a console reporter that keeps one time per benchmark for a
// summary, and the measuring of conversion cases against glibc iconv.
#ifndef ZYL_BENCH_SUPPORT_H
#define ZYL_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zyl/converter.h"
#include "zyl/string_functions.h"

namespace zylbench {

// A named passage of sample text in UTF-8.
struct TextSample {
    const char *name;
    const char *utf8;
};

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

// The UTF-8 form of UTF-16 text.
inline std::string utf16ToUtf8(const std::u16string &s) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(nullptr, 0, &length, s.data(), (int32_t)s.size(), &status);
    std::string out((size_t)length, '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(&out[0], length, &length, s.data(), (int32_t)s.size(), &status);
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

// Console output that also keeps one time per benchmark name (CPU time per
// iteration in the display unit: the benchmarks are single-threaded, and on a
// shared machine the wall clock also counts the time other processes had the
// core) and hands them to summarize() after the
// table: the median aggregate of each, or its fastest repetition (the least
// disturbed by other load; runs that failed are passed over).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    enum Keep { kMedian, kFastest };

    explicit SummaryReporter(Keep keep) : keep_(keep) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            const std::string &name = r.run_name.function_name;
            double t = r.GetAdjustedCPUTime();
            if (keep_ == kMedian) {
                if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                    times_[name] = t;
                }
            } else if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                auto it = times_.find(name);
                if (it == times_.end() || t < it->second) times_[name] = t;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        summarize(times_);
    }

protected:
    virtual void summarize(const std::map<std::string, double> &times) = 0;

private:
    Keep keep_;
    std::map<std::string, double> times_;
};

// A summary of the benchmarks named "zyl/KEY" against the peers' "PEER/KEY":
// per KEY the median time of each and the ratio peer / zyl (> 1: we are
// faster), "-" where a peer has no such benchmark.
class PeerRatioReporter : public SummaryReporter {
public:
    PeerRatioReporter(const char *keyTitle, std::vector<std::string> peers)
        : SummaryReporter(kMedian), keyTitle_(keyTitle), peers_(std::move(peers)) {}

protected:
    void summarize(const std::map<std::string, double> &medians) override {
        printf("\n%-28s %12s", keyTitle_, "zyl ns");
        for (const std::string &peer : peers_) {
            printf(" %12s %8s", (peer + " ns").c_str(), "ratio");
        }
        printf("\n");
        for (const auto &e : medians) {
            if (e.first.compare(0, 4, "zyl/") != 0) {
                continue;
            }
            std::string key = e.first.substr(4);
            printf("%-28s %12.0f", key.c_str(), e.second);
            for (const std::string &peer : peers_) {
                auto p = medians.find(peer + "/" + key);
                if (p == medians.end()) {
                    printf(" %12s %8s", "-", "-");
                } else {
                    printf(" %12.0f %7.2fx", p->second, p->second / e.second);
                }
            }
            printf("\n");
        }
    }

private:
    const char *keyTitle_;
    std::vector<std::string> peers_;
};

// The main of a benchmark against peers: registers the benchmarks, runs them with
// console output, then prints the median of each peer over ours.
inline int runAgainstPeers(int argc, char **argv, void (*registerAll)(), const char *keyTitle,
                           std::vector<std::string> peers) {
    benchmark::Initialize(&argc, argv);
    registerAll();
    PeerRatioReporter reporter(keyTitle, std::move(peers));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The prepared input and output buffer of one conversion case measured
// against glibc iconv.
struct PreparedConversion {
    std::string bytes;      // charset input
    std::u16string units;   // UTF-16 input
    std::vector<char> out;  // large enough for any output
    size_t inputBytes = 0;  // what throughput counts (2 per UTF-16 unit)
    const char *iconvInput = nullptr;
    // Where iconv lacks the charset and converts the same text in a stand-in
    // (its own bytes, or its own output): their length, 0 when iconv reads
    // our input; the output comparison is then skipped.
    size_t standInBytes = 0;
    bool standIn = false;
    UConverter *cnv = nullptr;
    UConverter *target = nullptr;  // ucnv_convertEx cases only
    iconv_t cd = (iconv_t)-1;
};

// Sets the input of p, UTF-16 units or charset bytes, and the output buffer
// for text of that many units, and opens iconv from iconvFrom to iconvTo;
// stops the benchmark (naming what) when iconv lacks the conversion.
inline void setInput(PreparedConversion &p, const std::u16string &units, const std::string &bytes,
                     bool fromUnicode, const char *iconvTo, const char *iconvFrom,
                     const char *what) {
    if (fromUnicode) {
        p.units = units;
        p.inputBytes = units.size() * 2;
        p.iconvInput = reinterpret_cast<const char *>(p.units.data());
    } else {
        p.bytes = bytes;
        p.inputBytes = bytes.size();
        p.iconvInput = p.bytes.data();
    }
    p.out.resize(units.size() * 4 + 64);
    p.cd = iconv_open(iconvTo, iconvFrom);
    if (p.cd == (iconv_t)-1) {
        perror(what);
        abort();
    }
}

// Prepares a case of a charset's converter in one direction on a passage
// repeated to about 16 KB: opens the converter, writes the passage's bytes
// with it (an unmapped character stops the benchmark: the passages must fit
// the charset) and sets the input and iconv (iconvName the same charset or a
// stand-in that decodes and encodes the same text).
inline void prepareCharsetCase(PreparedConversion &p, const char *charset, const char *iconvName,
                               const char *passage, bool fromUnicode) {
    std::u16string u = utf8ToUtf16(repeatText(passage, 16 * 1024));
    UErrorCode status = U_ZERO_ERROR;
    p.cnv = ucnv_open(charset, &status);
    if (U_FAILURE(status)) {
        fprintf(stderr, "%s: %s\n", charset, u_errorName(status));
        abort();
    }
    ucnv_setFromUCallBack(p.cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::string bytes(u.size() * 8 + 16, '\0');
    int32_t n = ucnv_fromUChars(p.cnv, bytes.data(), (int32_t)bytes.size(), u.data(),
                                (int32_t)u.size(), &status);
    if (U_FAILURE(status)) {
        fprintf(stderr, "%s: the passage does not fit: %s\n", charset, u_errorName(status));
        abort();
    }
    bytes.resize((size_t)n);
    setInput(p, u, bytes, fromUnicode, fromUnicode ? iconvName : "UTF-16LE",
             fromUnicode ? "UTF-16LE" : iconvName, iconvName);
}

// One glibc iconv conversion of p's input from the initial state; returns
// the output bytes.
inline size_t iconvOnce(PreparedConversion &p) {
    iconv(p.cd, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(p.iconvInput);
    size_t inLeft = p.standInBytes != 0 ? p.standInBytes : p.inputBytes;
    char *to = p.out.data();
    size_t outLeft = p.out.size();
    iconv(p.cd, &in, &inLeft, &to, &outLeft);
    return p.out.size() - outLeft;
}

// One conversion with p.cnv from the initial state, in one call into p.out:
// p.bytes to UTF-16 (toUnicode) or p.units to bytes; returns the output bytes.
inline size_t convertOnce(PreparedConversion &p, bool toUnicode) {
    UErrorCode status = U_ZERO_ERROR;
    if (toUnicode) {
        ucnv_resetToUnicode(p.cnv);
        UChar *target = reinterpret_cast<UChar *>(p.out.data());
        const char *source = p.bytes.data();
        ucnv_toUnicode(p.cnv, &target, target + p.out.size() / 2, &source, source + p.bytes.size(),
                       nullptr, true, &status);
        return (size_t)(target - reinterpret_cast<UChar *>(p.out.data())) * 2;
    }
    ucnv_resetFromUnicode(p.cnv);
    char *target = p.out.data();
    const UChar *source = p.units.data();
    ucnv_fromUnicode(p.cnv, &target, target + p.out.size(), &source, source + p.units.size(),
                     nullptr, true, &status);
    return (size_t)(target - p.out.data());
}

// One ucnv_convertEx of p's bytes from p.cnv through p.target into p's
// output buffer (reset and flush, the internal pivot); returns the bytes.
inline size_t convertExOnce(PreparedConversion &p) {
    UErrorCode status = U_ZERO_ERROR;
    char *target = p.out.data();
    const char *source = p.bytes.data();
    ucnv_convertEx(p.target, p.cnv, &target, target + p.out.size(), &source,
                   source + p.bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                   &status);
    return (size_t)(target - p.out.data());
}

// Conversion cases measured against iconv: ours(i) converts case i once into
// its output buffer and returns the bytes written.
struct IconvComparison {
    int count;
    const char *(*name)(int);
    PreparedConversion &(*prepared)(int);
    size_t (*ours)(int);
};

// Input MB/s of one repetition of about 20 ms.
template <typename Run>
double rateMBps(size_t bytes, Run run) {
    int iterations = 0;
    auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    do {
        benchmark::DoNotOptimize(run());
        ++iterations;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (seconds < 0.02);
    return (double)bytes * iterations / seconds / 1e6;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the benchmarks BM_Zyl/i and BM_Iconv/i of every case, then prints per
// case the median input MB/s of both and our ratio (> 1: faster), after
// checking that both write the same output. Repetitions alternate between the
// two so that load on the machine hits both alike; the ratio is the median of
// the per-repetition ratios.
inline int runIconvComparison(int argc, char **argv, const IconvComparison &cases, int nameWidth,
                              int repetitions) {
    benchmark::Initialize(&argc, argv);
    for (bool peer : {false, true}) {
        benchmark::RegisterBenchmark(peer ? "BM_Iconv" : "BM_Zyl", [&cases,
                                                                    peer](benchmark::State &state) {
            int i = (int)state.range(0);
            PreparedConversion &p = cases.prepared(i);
            for (auto _ : state) {
                benchmark::DoNotOptimize(peer ? iconvOnce(p) : cases.ours(i));
            }
            state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)p.inputBytes);
            state.SetLabel(cases.name(i));
        })->DenseRange(0, cases.count - 1);
    }
    benchmark::RunSpecifiedBenchmarks();
    printf("\n%-*s %10s %10s %7s\n", nameWidth, "case (input MB/s, median)", "zyl", "iconv",
           "ratio");
    for (int i = 0; i < cases.count; ++i) {
        PreparedConversion &p = cases.prepared(i);
        std::string ourOut(p.out.data(), cases.ours(i));
        std::string iconvOut(p.out.data(), iconvOnce(p));
        std::vector<double> ours, theirs, ratios;
        for (int rep = 0; rep < repetitions; ++rep) {
            double a = rateMBps(p.inputBytes, [&] { return cases.ours(i); });
            double b = rateMBps(p.inputBytes, [&] { return iconvOnce(p); });
            ours.push_back(a);
            theirs.push_back(b);
            ratios.push_back(a / b);
        }
        printf("%-*s %10.0f %10.0f %6.2fx%s\n", nameWidth, cases.name(i), median(ours),
               median(theirs), median(ratios),
               p.standIn || ourOut == iconvOut ? "" : "  (outputs differ!)");
    }
    return 0;
}

}  // namespace zylbench

#endif  // ZYL_BENCH_SUPPORT_H
