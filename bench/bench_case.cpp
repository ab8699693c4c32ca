// u_tolower over multilingual text, against utf8proc_tolower and
// libunistring's uc_tolower in the same run; prints our time relative to
// each peer at the end (ratio < 1: we are faster), from the fastest of the
// repetitions of each.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/case_properties.h"

#ifdef ZYL_HAVE_UTF8PROC
#include <utf8proc.h>
#endif
#ifdef ZYL_HAVE_UNISTRING
#include <unicase.h>
#endif

namespace {

// A few sentences per script: Latin with diacritics, Greek, Cyrillic,
// Armenian, Georgian, Turkish, Hebrew, Arabic, Devanagari, CJK, Korean,
// Deseret (supplementary) and mathematical letters.
const char kText[] =
    "The quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. "
    "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich. STRASSE, Straße. "
    "Portez ce vieux whisky au juge blond qui fume. ÇA VA? Où est l'hôpital? Œuvre, Ærø. "
    "El pingüino Wenceslao hizo kilómetros bajo exhaustiva lluvia y frío, añoraba su casa. "
    "Pchnąć w tę łódź jeża lub ośm skrzyń fig. ŻÓŁTA ŁÓDŹ. Příliš žluťoučký kůň úpěl ďábelské ódy. "
    "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. ΟΔΥΣΣΕΥΣ ΚΑΙ ΠΗΝΕΛΟΠΗ. Ἀρχιμήδης, ᾅδης. "
    "Съешь же ещё этих мягких французских булок, да выпей чаю. ВОЙНА И МИР. Ґанок, Їжак. "
    "Բարեւ ձեզ, ԲԱՐԵՒ ՁԵԶ. ქართული ენა, Ⴀ Ⴁ Ⴂ. "
    "Pijamalı hasta yağız şoföre çabucak güvendi. İSTANBUL, IĞDIR, ıspanak. "
    "דג סקרן שט בים מאוכזב ולפתע מצא חברה. صِف خَلقَ خَودِ كَمِثلِ الشَمسِ إِذ بَزَغَت. "
    "ऋषियों को सताने वाले दुष्ट राक्षसों के राजा रावण का सर्वनाश करने वाले विष्णुवतार भगवान श्रीराम. "
    "天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。いろはにほへと ちりぬるを。カタカナ、ＡＢＣ ａｂｃ。 "
    "키스의 고유조건은 입술끼리 만나야 하고 특별한 기술은 필요치 않다. "
    "𐐜𐐯 𐐒𐐲𐐿 𐐊𐐻 𐐱𐑉𐑋𐐮𐑌. 𝐀𝐁𝐂 𝒶𝒷𝒸. Ⅻ ⓐⓑⓒ Ⓐ.";

const std::vector<UChar32> &text() {
    static const std::vector<UChar32> t = [] {
        std::vector<UChar32> one = zylbench::decodeUtf8(kText), all;
        for (int i = 0; i < 16; ++i) all.insert(all.end(), one.begin(), one.end());
        return all;
    }();
    return t;
}

template <typename F>
void run(benchmark::State &state, F lower) {
    zylbench::runOverCodePoints(state, text(), lower);
}

void BM_zyl_u_tolower(benchmark::State &state) {
    run(state, [](UChar32 c) { return u_tolower(c); });
}
BENCHMARK(BM_zyl_u_tolower)->Repetitions(7);

#ifdef ZYL_HAVE_UTF8PROC
void BM_utf8proc_tolower(benchmark::State &state) {
    run(state, [](UChar32 c) { return utf8proc_tolower(c); });
}
BENCHMARK(BM_utf8proc_tolower)->Repetitions(7);
#endif

#ifdef ZYL_HAVE_UNISTRING
void BM_unistring_uc_tolower(benchmark::State &state) {
    run(state, [](UChar32 c) { return (UChar32)uc_tolower((ucs4_t)c); });
}
BENCHMARK(BM_unistring_uc_tolower)->Repetitions(7);
#endif

// Console output plus the ratios of our time to each peer's (the fastest
// repetition of each: the least disturbed by other load).
class RatioReporter : public zylbench::SummaryReporter {
public:
    RatioReporter() : SummaryReporter(kFastest) {}

protected:
    void summarize(const std::map<std::string, double> &times) override {
        auto ours = times.find("BM_zyl_u_tolower");
        if (ours == times.end()) return;
        for (const auto &e : times) {
            if (e.first == ours->first) continue;
            std::printf("u_tolower / %s: %.2f (%s)\n", e.first.c_str() + 3, ours->second / e.second,
                        ours->second < e.second ? "faster" : "slower");
        }
    }
};

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("text: %zu code points\n", text().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
