// Character property lookups, per code point: general category, script (by
// uscript_getScript and through u_getIntPropertyValue), line break, bidi
// class and simple lowercase, over mixed multilingual text and over every
// code point of each plane, against utf8proc and libunistring from the same
// run. Prints the median time of each and the ratio peer / zyl (> 1: we are
// faster).
//
//   bench_props --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//
// callFloor is the cost of the call itself: an exported function that ignores
// its argument and returns 0; every lookup (ours and the peers') pays about
// as much.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/bidi_properties.h"
#include "zyl/case_properties.h"
#include "zyl/char_properties.h"

#ifdef ZYL_HAVE_UTF8PROC
#include <utf8proc.h>
#endif
#ifdef ZYL_HAVE_UNISTRING
#include <unicase.h>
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

// The samples: the text (repeated to a few thousand code points), then every
// code point of each plane in order ("plane00" .. "plane16").
const int kPlanes = 17;
const int kSamples = 1 + kPlanes;

std::string sampleName(int sample) {
    if (sample == 0) {
        return "text";
    }
    char name[16];
    snprintf(name, sizeof(name), "plane%02d", sample - 1);
    return name;
}

const std::vector<UChar32> &sample(int i) {
    static const std::vector<std::vector<UChar32>> all = [] {
        std::vector<std::vector<UChar32>> s(kSamples);
        std::vector<UChar32> one = zylbench::decodeUtf8(kText);
        while (s[0].size() < 8000) {
            s[0].insert(s[0].end(), one.begin(), one.end());
        }
        for (int plane = 0; plane < kPlanes; ++plane) {
            for (UChar32 c = plane << 16; c < (plane + 1) << 16; ++c) {
                s[1 + plane].push_back(c);
            }
        }
        return s;
    }();
    return all[(size_t)i];
}

// Registers fn (inlined into the measuring loop) as WHO/WHAT/SAMPLE for every sample.
template <typename Fn>
void add(const char *who, const char *what, Fn fn) {
    for (int s = 0; s < kSamples; ++s) {
        std::string name = std::string(who) + "/" + what + "/" + sampleName(s);
        benchmark::RegisterBenchmark(name.c_str(), [s, fn](benchmark::State &state) {
            zylbench::runOverCodePoints(state, sample(s), fn);
        });
    }
}

void registerAll() {
    add("zyl", "charType", [](UChar32 c) { return u_charType(c); });
    add("zyl", "script", [](UChar32 c) {
        UErrorCode status = U_ZERO_ERROR;
        return uscript_getScript(c, &status);
    });
    add("zyl", "intScript", [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_SCRIPT); });
    add("zyl", "intCategory",
        [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_GENERAL_CATEGORY); });
    add("zyl", "lineBreak", [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_LINE_BREAK); });
    add("zyl", "bidiClass", [](UChar32 c) { return u_charDirection(c); });
    add("zyl", "toLower", [](UChar32 c) { return u_tolower(c); });
    add("zyl", "callFloor", [](UChar32 c) { return u_getIntPropertyMinValue((UProperty)c); });
#ifdef ZYL_HAVE_UTF8PROC
    for (const char *what : {"charType", "intCategory"}) {
        add("utf8proc", what, [](UChar32 c) { return utf8proc_category(c); });
    }
    add("utf8proc", "bidiClass", [](UChar32 c) { return utf8proc_get_property(c)->bidi_class; });
    add("utf8proc", "toLower", [](UChar32 c) { return utf8proc_tolower(c); });
#endif
#ifdef ZYL_HAVE_UNISTRING
    for (const char *what : {"charType", "intCategory"}) {
        add("unistring", what, [](UChar32 c) { return uc_general_category((ucs4_t)c).bitmask; });
    }
    for (const char *what : {"script", "intScript"}) {
        add("unistring", what, [](UChar32 c) { return (uintptr_t)uc_script((ucs4_t)c); });
    }
    add("unistring", "bidiClass", [](UChar32 c) { return uc_bidi_class((ucs4_t)c); });
    add("unistring", "toLower", [](UChar32 c) { return uc_tolower((ucs4_t)c); });
#endif
}

}  // namespace

int main(int argc, char **argv) {
    return zylbench::runAgainstPeers(argc, argv, registerAll, "lookup/sample (ns per pass)",
                                     {"utf8proc", "unistring"});
}
