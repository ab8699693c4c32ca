// NFC, NFD, NFKC and the NFC quick check on running text in several languages,
// both as typed (NFC) and decomposed (NFD), against utf8proc (UTF-8 only: its
// input is converted before timing) and libunistring (u16_normalize) in the
// same run. The peers have no quick check; theirs is "normalize to NFC and
// compare", which is what a caller without one does. Prints, per sample, input
// form and operation, the median time of each and the ratio peer / zyl
// (> 1: we are faster; targets: >= 10x utf8proc and >= 5x libunistring on NFC
// input, >= 15x utf8proc and >= 10x libunistring for NFC of Hindi, Bengali and
// Vietnamese as typed, >= 2x both on NFD input).

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <string.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/normalization.h"
#include "zyl/string_functions.h"

#ifdef ZYL_HAVE_UTF8PROC
#include <utf8proc.h>
#endif
#ifdef ZYL_HAVE_UNISTRING
#include <uninorm.h>
#endif

namespace {

// The samples stress different parts of normalization: Hangul syllables decompose by arithmetic,
// Vietnamese letters can carry two marks, and Hindi and Bengali have letters with a nukta. The
// mixed sample adds compatibility characters such as ﬁ, ½ and ㎏, which NFKC changes and NFC leaves
// alone.
const zylbench::TextSample kSamples[] = {
    {"ja",
     "吾輩の家の庭には小さな池があって、夏になるとそこで蛙がげこげこと鳴き始める。"
     "隣の家の子どもたちは毎朝ぱたぱたと走って学校へ行き、夕方になるとまた賑やかに帰ってくる。"
     "駅前の本屋では新しい雑誌が並び、ガラス越しにコーヒーの香りが漂ってくる。"
     "ジョギングをする人、ベビーカーを押す人、バスを待つ人々。どこにでもある街の風景だが、"
     "季節が変わるたびに少しずつ違って見えるのが不思議だ。"},
    {"de",
     "Über die Brücke gingen früh am Morgen zwölf Bäcker, die ihre Brötchen in großen Körben "
     "trugen. Die Straßenbahn fuhr quietschend um die Ecke, und ein älterer Herr grüßte "
     "freundlich. Im Café gegenüber bestellte eine Schülerin heiße Schokolade und Käsekuchen; "
     "draußen begann es zu schneien, und die Dächer färbten sich weiß. Größere Änderungen "
     "müssen vorher schriftlich beantragt werden, hieß es in dem Schreiben der Behörde. "},
    {"ru", "Ранним утром над рекой поднялся туман, и всё вокруг стало тихим и серым. Старый рыбак "
           "медленно грёб к середине, где, по его словам, водились самые крупные щуки. На берегу "
           "дымился костёр, а в котелке закипал чай с мёдом. Ещё вчера здесь шумели туристы, "
           "сегодня же слышно было только, как в камышах перекликаются утки. Мой дедушка говорил, "
           "что такие утра бывают лишь несколько раз в году. "},
    {"ko", "아침 일찍 시장에 가면 갓 구운 빵 냄새와 생선 파는 아주머니들의 목소리가 어우러진다. "
           "골목 끝 작은 찻집에서는 할아버지 두 분이 바둑을 두며 지난 이야기를 나누고, "
           "학생들은 버스를 기다리며 휴대전화로 오늘의 날씨를 확인한다. 비가 그친 뒤의 하늘은 "
           "유난히 맑고 높아서, 멀리 북한산의 능선까지 또렷하게 보였다. "},
    {"vi",
     "Buổi sáng ở Hà Nội bắt đầu bằng tiếng rao của những gánh hàng rong và mùi phở thơm lừng "
     "từ các quán nhỏ ven đường. Người dân đạp xe qua những con phố cổ, nơi mái ngói rêu phong "
     "vẫn còn giữ nét xưa. Trên hồ Hoàn Kiếm, mặt nước phẳng lặng phản chiếu những hàng liễu rủ; "
     "các cụ già tập thể dục, còn trẻ em thì vui đùa ríu rít bên bờ. "},
    {"hi", "सुबह की ताज़ा हवा में बाज़ार की गलियाँ धीरे-धीरे जाग रही थीं। चाय की दुकान पर बैठे "
           "बुज़ुर्ग अख़बार पढ़ते हुए देश की राजनीति पर ज़ोरदार बहस कर रहे थे। पास के स्कूल से "
           "बच्चों की आवाज़ें आ रही थीं, और सड़क के किनारे फूलवाले ताज़े गुलाब और गेंदे के फूल सजा "
           "रहे थे। दफ़्तर जाने वाले लोग जल्दी-जल्दी बस पकड़ने के लिए दौड़ रहे थे। किसी ने कहा कि "
           "आज शाम को बारिश होगी, पर आसमान अभी साफ़ था और धूप खिली हुई थी। "},
    {"bn", "সকালবেলা নদীর ধারে কুয়াশা ঢেকে ছিল চারদিক। জেলেরা নৌকা নিয়ে মাছ ধরতে বেরিয়েছে, "
           "আর গ্রামের মেয়েরা কলসি কাঁখে জল আনতে যাচ্ছে। বাজারে তাজা শাকসবজি আর ইলিশ মাছের "
           "গন্ধ ভেসে আসছে। স্কুলের ছেলেমেয়েরা বই হাতে দৌড়ে যাচ্ছে, কেউ কেউ রাস্তার ধারে "
           "দাঁড়িয়ে গল্প করছে। বৃষ্টির পরে মাঠের ঘাস আরও সবুজ হয়ে উঠেছে, আর দূরে কোথাও "
           "কোকিল ডাকছে। পড়াশোনা শেষ করে সে বিদেশে যাওয়ার স্বপ্ন দেখে। "},
    {"mixed",
     "The café on Rue de l'Église serves crème brûlée and a naïve rosé; Ångström measured the "
     "spectrum in Uppsala. Η Αθήνα είναι η πρωτεύουσα της Ελλάδας. Москва — столица России. "
     "東京とソウル、서울과 도쿄. Tiếng Việt có nhiều dấu thanh. ﬁnal ﬂow ½ ² ™ ㎏ Ⅻ ｶﾀｶﾅ "
     "x² + y² = z², 10 µm, № 5, ℃. "},
};

// The value is also the offset within a sample's pair of entries in text(), so the order must
// match the two push_back calls there.
enum Form { kAsTyped, kDecomposed };
const char *const kFormNames[] = {"nfc-input", "nfd-input"};

enum Op { kNFC, kNFD, kNFKC, kQuickCheckNFC };
const char *const kOpNames[] = {"nfc", "nfd", "nfkc", "qc-nfc"};
// Indexed by Op. The last entry keeps the table the same length as the enum; BM_zyl handles the
// quick check before it looks here.
const UNormalizationMode kOpModes[] = {UNORM_NFC, UNORM_NFD, UNORM_NFKC, UNORM_NFC};

// The same text in two encodings: zyl and libunistring read utf16, utf8proc reads utf8.
struct Text {
    std::u16string utf16;
    std::string utf8;
};

// Each sample repeated to about 4096 UTF-16 units, as typed and decomposed.
const Text &text(int sample, Form form) {
    // Built once, on the first call, with two consecutive entries per sample. Benchmarks fetch
    // their text before the timing loop, so this setup is not measured.
    static std::vector<Text> texts = [] {
        std::vector<Text> all;
        for (const zylbench::TextSample &s : kSamples) {
            std::u16string one = zylbench::utf8ToUtf16(s.utf8), typed;
            // Whole copies are appended, so the text is never cut inside a character and may pass
            // 4096 units: a sample of 300 units is repeated 14 times, giving 4200.
            while (typed.size() < 4096) {
                typed += one;
            }
            // The factors are the largest growth per UTF-16 unit: 3 for NFC, as for U+FB2C, and 4
            // for NFD, as for U+1F82. NFC can lengthen text because some composed letters are
            // excluded from composition.
            std::u16string nfc(typed.size() * 3, u'\0'), nfd(typed.size() * 4, u'\0');
            UErrorCode status = U_ZERO_ERROR;
            // The capacity argument is evaluated before resize() runs, so the call sees the full
            // buffer and the string is trimmed to the result afterwards.
            nfc.resize((size_t)unorm_normalize(typed.data(), (int32_t)typed.size(), UNORM_NFC, 0,
                                               &nfc[0], (int32_t)nfc.size(), &status));
            nfd.resize((size_t)unorm_normalize(typed.data(), (int32_t)typed.size(), UNORM_NFD, 0,
                                               &nfd[0], (int32_t)nfd.size(), &status));
            if (U_FAILURE(status)) {
                std::fprintf(stderr, "normalizing sample %s: %s\n", s.name, u_errorName(status));
                exit(1);
            }
            // The typed variant is stored after normalization, not as written in the table. This
            // makes it true NFC even where the literal holds letters that NFC splits, so the quick
            // check and the peers' comparison both face text already in that form.
            all.push_back({nfc, zylbench::utf16ToUtf8(nfc)});
            all.push_back({nfd, zylbench::utf16ToUtf8(nfd)});
        }
        return all;
    }();
    // For example, sample 2 (ru) in decomposed form is entry 2 * 2 + 1 = 5.
    return texts[(size_t)(sample * 2 + form)];
}

void BM_zyl(benchmark::State &state) {
    const Text &t = text((int)state.range(0), (Form)state.range(1));
    Op op = (Op)state.range(2);
    // Allocated once, outside the loop. Four units per input unit covers the worst case of NFD.
    // NFKC can expand a single character further, U+FDFA to 18 units, so for that form the size
    // relies on such characters being rare in the samples.
    std::vector<UChar> dest(t.utf16.size() * 4 + 1);
    for (auto _ : state) {
        UErrorCode ec = U_ZERO_ERROR;
        int32_t n;
        if (op == kQuickCheckNFC) {
            // Nothing is written to dest here. A quick check may also answer "maybe", and that
            // answer is taken as it is, with no full normalization to settle it.
            n = unorm_quickCheck(t.utf16.data(), (int32_t)t.utf16.size(), UNORM_NFC, &ec);
        } else {
            n = unorm_normalize(t.utf16.data(), (int32_t)t.utf16.size(), kOpModes[op], 0,
                                dest.data(), (int32_t)dest.size(), &ec);
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(dest.data());
    }
    // Every library reports the UTF-16 size of the text, even utf8proc, which reads UTF-8. Equal
    // byte counts for equal text keep the throughput figures comparable.
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.utf16.size() * 2);
}

#ifdef ZYL_HAVE_UTF8PROC
void BM_utf8proc(benchmark::State &state) {
    const Text &t = text((int)state.range(0), (Form)state.range(1));
    Op op = (Op)state.range(2);
    // The utf8proc shortcuts take no length and read up to the terminating NUL, which c_str()
    // provides.
    const utf8proc_uint8_t *src = reinterpret_cast<const utf8proc_uint8_t *>(t.utf8.c_str());
    for (auto _ : state) {
        // The quick check falls through to NFC, and the comparison below completes it. Each call
        // returns a newly allocated string, so allocating and freeing are part of the measured
        // time.
        utf8proc_uint8_t *r = op == kNFD    ? utf8proc_NFD(src)
                              : op == kNFKC ? utf8proc_NFKC(src)
                                            : utf8proc_NFC(src);
        int same = 0;
        if (op == kQuickCheckNFC) {
            same = strcmp(reinterpret_cast<const char *>(r), t.utf8.c_str()) == 0;
        }
        benchmark::DoNotOptimize(same);
        benchmark::DoNotOptimize(r);
        free(r);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.utf16.size() * 2);
}
#endif

#ifdef ZYL_HAVE_UNISTRING
void BM_unistring(benchmark::State &state) {
    const Text &t = text((int)state.range(0), (Form)state.range(1));
    Op op = (Op)state.range(2);
    const uint16_t *src = reinterpret_cast<const uint16_t *>(t.utf16.data());
    std::vector<uint16_t> dest(t.utf16.size() * 4 + 1);
    // The quick check has no form of its own and uses NFC, as in the utf8proc benchmark.
    uninorm_t form = op == kNFD ? UNINORM_NFD : op == kNFKC ? UNINORM_NFKC : UNINORM_NFC;
    for (auto _ : state) {
        // The call reads this as the buffer's capacity and overwrites it with the result's length.
        // It must be set again in each iteration, or the previous result's length would be taken
        // as the capacity.
        size_t length = dest.size();
        uint16_t *r = u16_normalize(form, src, t.utf16.size(), dest.data(), &length);
        int same = 0;
        if (op == kQuickCheckNFC) {
            // Lengths are compared first, so memcmp() only runs over a range that both buffers
            // have. It counts bytes, hence the factor 2.
            same = length == t.utf16.size() && memcmp(r, src, length * 2) == 0;
        }
        benchmark::DoNotOptimize(same);
        // libunistring returns the given buffer when the result fits and allocates another when it
        // does not. Only an allocated one may be freed, since dest belongs to the vector.
        if (r != dest.data()) {
            free(r);
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.utf16.size() * 2);
}
#endif

// Registers 8 samples in 2 input forms with 4 operations, which makes 64 benchmarks per library.
void registerAll() {
    const int samples = (int)(sizeof(kSamples) / sizeof(kSamples[0]));
    for (int s = 0; s < samples; ++s) {
        for (int form = 0; form < 2; ++form) {
            for (int op = 0; op < 4; ++op) {
                // Gives names such as zyl/hi/nfc-input/nfc, where only the library prefix differs
                // between competitors. The argument order below must match range(0) to range(2) in
                // the benchmark functions.
                std::string suffix = std::string("/") + kSamples[s].name + "/" + kFormNames[form] +
                                     "/" + kOpNames[op];
                auto add = [&](const char *who, void (*fn)(benchmark::State &)) {
                    benchmark::RegisterBenchmark((who + suffix).c_str(), fn)
                        ->Args({s, form, op})
                        ->Repetitions(5)
                        ->ReportAggregatesOnly(true);
                };
                add("zyl", BM_zyl);
#ifdef ZYL_HAVE_UTF8PROC
                add("utf8proc", BM_utf8proc);
#endif
#ifdef ZYL_HAVE_UNISTRING
                add("unistring", BM_unistring);
#endif
            }
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    // The two peer names repeat the prefixes used in registerAll() and are passed whether or not
    // those libraries were compiled in.
    return zylbench::runAgainstPeers(argc, argv, registerAll, "sample/input/op",
                                     {"utf8proc", "unistring"});
}
