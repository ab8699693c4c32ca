// Character property lookups over mixed multilingual text: general category,
// script and line break per code point, against utf8proc and libunistring
// from the same run. Prints our time beside each peer's and the ratio.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/char_properties.h"

#ifdef ZYL_HAVE_UTF8PROC
#include <utf8proc.h>
#endif
#ifdef ZYL_HAVE_UNISTRING
#include <unictype.h>
#endif

namespace {

// About 4 kB of UTF-8: prose in several scripts, with digits, punctuation,
// symbols and a few supplementary characters, roughly as mixed text comes.
const char kText[] =
    "The quick brown fox jumps over the lazy dog; 1234567890 (and 3.14159). "
    "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich. "
    "Portez ce vieux whisky au juge blond qui fume — « déjà vu », naïveté, cœur. "
    "El pingüino Wenceslao hizo kilómetros bajo exhaustiva lluvia y frío; ¿añoraba? "
    "Съешь же ещё этих мягких французских булок, да выпей чаю. Широкая электрификация. "
    "Τάχιστη αλώπηξ βαφής ψημένη γη, δρασκελίζει υπέρ νωθρού κυνός. Ξεσκεπάζω. "
    "עטלף אבק נס דרך מזגן שהתפוצץ כי חם. דג סקרן שט בים מאוכזב. "
    "نص حكيم له سر قاطع وذو شأن عظيم مكتوب على ثوب أخضر ومغلف بجلد أزرق. ١٢٣٤٥ "
    "जब तक सूरज चाँद रहेगा, ऋषियों की वाणी अमर रहेगी। क्षत्रिय ज्ञान ०१२३४ "
    "আমি বাংলায় গান গাই, আমি বাংলার গান গাই। ১৯৭১ সালে "
    "நான் தமிழில் பேசுகிறேன். யாமறிந்த மொழிகளிலே தமிழ்மொழி போல் இனிதாவது எங்கும் காணோம். "
    "เป็นมนุษย์สุดประเสริฐเลิศคุณค่า กว่าบรรดาฝูงสัตว์เดรัจฉาน ๑๒๓ "
    "ຂອບໃຈຫຼາຍໆ ພາສາລາວ "
    "ཨོཾ་མ་ཎི་པདྨེ་ཧཱུྃ། "
    "ሰማይ አይታረስ ንጉሥ አይከሰስ። "
    "ქართული ენა ერთ-ერთი უძველესი ენაა. "
    "Հայերենը հնդեվրոպական լեզու է։ "
    "いろはにほへと ちりぬるを わかよたれそ つねならむ。カタカナ、ｶﾀｶﾅ、漢字仮名交じり文。"
    "我能吞下玻璃而不伤身体。天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。一二三四五六七八九十百千万。"
    "키스의 고유조건은 입술끼리 만나야 하고 특별한 기술은 필요치 않다. 다람쥐 헌 쳇바퀴에 타고파. "
    "Tiếng Việt có dấu: Những con chó nhỏ chạy qua đường. "
    "Mathematics: ∀x∈ℝ, x²≥0; ∑ᵢ aᵢ ≤ ∞; α→β ⇒ γ; ½ + ¼ = ¾. "
    "Symbols and emoji: ☺ ★ ♪ € £ ¥ © ® ™ ✓ 😀 🚀 🎉 𝔘𝔫𝔦𝔠𝔬𝔡𝔢 𠀀𠀁. "
    "Ελληνικά και English mixed: Ωmega, Ψ-function, μ-meter; русский text (с скобками). "
    "ᚠᚢᚦᚨᚱᚲ ᚷᚹ — runic; ᏣᎳᎩ cherokee; ᠮᠣᠩᠭᠣᠯ mongolian; ꦗꦮ; ꓥ. "
    "Tabs\tand\nnewlines\r\nand a zero width joiner: a\u200db, soft\u00adhyphen. ";

std::vector<UChar32> decode(const char *s) {
    std::vector<UChar32> out = zylbench::decodeUtf8(s);
    // Repeat to a few thousand code points.
    std::vector<UChar32> text;
    while (text.size() < 8000) {
        text.insert(text.end(), out.begin(), out.end());
    }
    return text;
}

const std::vector<UChar32> &text() {
    static const std::vector<UChar32> t = decode(kText);
    return t;
}

template <typename Fn>
void runOverText(benchmark::State &state, Fn fn) {
    zylbench::runOverCodePoints(state, text(), fn);
}

void BM_zyl_charType(benchmark::State &state) {
    runOverText(state, [](UChar32 c) { return u_charType(c); });
}
BENCHMARK(BM_zyl_charType);

void BM_zyl_script(benchmark::State &state) {
    runOverText(state, [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_SCRIPT); });
}
BENCHMARK(BM_zyl_script);

void BM_zyl_lineBreak(benchmark::State &state) {
    runOverText(state, [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_LINE_BREAK); });
}
BENCHMARK(BM_zyl_lineBreak);

// The cost of the call itself: an exported function that ignores its argument
// and returns 0. Every lookup above (ours and the peers') pays this much.
void BM_zyl_callFloor(benchmark::State &state) {
    runOverText(state, [](UChar32 c) { return u_getIntPropertyMinValue((UProperty)c); });
}
BENCHMARK(BM_zyl_callFloor);

#ifdef ZYL_HAVE_UTF8PROC
void BM_utf8proc_category(benchmark::State &state) {
    runOverText(state, [](UChar32 c) { return utf8proc_category(c); });
}
BENCHMARK(BM_utf8proc_category);
#endif

#ifdef ZYL_HAVE_UNISTRING
void BM_unistring_general_category(benchmark::State &state) {
    runOverText(state, [](UChar32 c) { return uc_general_category((ucs4_t)c).bitmask; });
}
BENCHMARK(BM_unistring_general_category);

void BM_unistring_script(benchmark::State &state) {
    runOverText(state, [](UChar32 c) { return (uintptr_t)uc_script((ucs4_t)c); });
}
BENCHMARK(BM_unistring_script);
#endif

// Collects the times to print the ratios after the usual report.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            // With repetitions, the median stands for the benchmark.
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") {
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char *ours, *peer;
    } kPairs[] = {{"BM_zyl_charType", "BM_utf8proc_category"},
                  {"BM_zyl_charType", "BM_unistring_general_category"},
                  {"BM_zyl_script", "BM_unistring_script"}};
    printf("\n%zu code points per iteration\n", text().size());
    auto floor = reporter.times.find("BM_zyl_callFloor");
    for (const auto &p : kPairs) {
        auto ours = reporter.times.find(p.ours), peer = reporter.times.find(p.peer);
        if (ours != reporter.times.end() && peer != reporter.times.end() && ours->second > 0) {
            printf("%-17s %10.0f ns   %-31s %10.0f ns   peer/zyl = %.2fx", p.ours, ours->second,
                   p.peer, peer->second, peer->second / ours->second);
            // (only where our work beyond the call is measurable at all)
            if (floor != reporter.times.end() && ours->second > 1.1 * floor->second) {
                // The ratio of the work beyond the bare call.
                printf("   beyond the call: %.2fx",
                       (peer->second - floor->second) / (ours->second - floor->second));
            }
            printf("\n");
        }
    }
    return 0;
}
