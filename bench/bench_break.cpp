// Text boundaries on running text in several languages: every boundary of
// the text found by our character, word, line and sentence iterators over a
// UTF-16 and a UTF-8 UText, against libunibreak (word and line breaks; the
// Debian 12 version has neither grapheme nor sentence breaks) on the same
// text in the same form, and Thai words against libthai (which reads
// TIS-620: its input is converted before timing). libunibreak fills one
// break code per code unit in a single pass; ours walks next() to the end,
// which is what a caller who wants every boundary does. Also measured:
// creating an iterator by locale, and (printed before the
// table) the heap an iterator takes beyond the shared break data.
// Prints, per kind, sample and form, the median time of each and the ratio
// peer / zyl (> 1: we are faster; targets: >= 2x libunibreak everywhere,
// >= 1x libthai on Thai words).

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/break_iterator.h"
#include "zyl/converter.h"
#include "zyl/memory.h"
#include "zyl/string_functions.h"

#ifdef ZYL_HAVE_UNIBREAK
#include <linebreak.h>
#include <wordbreak.h>
#endif
#ifdef ZYL_HAVE_THAI
#include <thai/thbrk.h>
#endif

namespace {

const zylbench::TextSample kSamples[] = {
    {"en", "The morning train was late again, so Mrs. O'Brien walked the last two miles to the "
           "office. \"It's only 8:45,\" she said, shaking the rain from her umbrella. Nobody "
           "answered; the printer had jammed, the coffee machine was out of order, and the "
           "quarterly report (all 120 pages of it) was due by noon. She sighed, sat down and "
           "started typing. By 11:30 the draft was done!\n"},
    {"de", "Über die Brücke gingen früh am Morgen zwölf Bäcker, die ihre Brötchen in großen "
           "Körben trugen. Die Straßenbahn fuhr quietschend um die Ecke, und ein älterer Herr "
           "grüßte freundlich. Im Café gegenüber bestellte eine Schülerin heiße Schokolade; "
           "draußen begann es zu schneien. Größere Änderungen müssen vorher schriftlich "
           "beantragt werden, hieß es im Schreiben der Behörde vom 3. März.\n"},
    {"ru", "Ранним утром над рекой поднялся туман, и всё вокруг стало тихим и серым. Старый "
           "рыбак медленно грёб к середине, где, по его словам, водились самые крупные щуки. На "
           "берегу дымился костёр, а в котелке закипал чай с мёдом. Ещё вчера здесь шумели "
           "туристы, сегодня же слышно было только, как в камышах перекликаются утки.\n"},
    {"ja", "吾輩の家の庭には小さな池があって、夏になるとそこで蛙がげこげこと鳴き始める。"
           "隣の家の子どもたちは毎朝ぱたぱたと走って学校へ行き、夕方になるとまた賑やかに帰って"
           "くる。駅前の本屋では新しい雑誌が並び、ガラス越しにコーヒーの香りが漂ってくる。"
           "ジョギングをする人、ベビーカーを押す人、バスを待つ人々。\n"},
    {"zh", "清晨的公园里，老人们在打太极拳，孩子们在草地上追逐嬉戏。湖边的柳树随风摇曳，"
           "几只白鹭从水面掠过。卖早点的小贩推着车子，吆喝声此起彼伏。一位年轻的母亲牵着女儿"
           "的手，慢慢地走过石桥，指着远处的宝塔给她讲古老的故事。\n"},
    {"ko", "아침 일찍 시장에 가면 갓 구운 빵 냄새와 생선 파는 아주머니들의 목소리가 "
           "어우러진다. 골목 끝 작은 찻집에서는 할아버지 두 분이 바둑을 두며 지난 이야기를 "
           "나누고, 학생들은 버스를 기다리며 휴대전화로 오늘의 날씨를 확인한다. 비가 그친 "
           "뒤의 하늘은 유난히 맑고 높았다.\n"},
    {"ar", "في صباح يوم الجمعة خرج الناس إلى السوق القديم لشراء الخبز والخضروات الطازجة. كان "
           "البائعون ينادون على بضائعهم بأصوات عالية، والأطفال يركضون بين الأزقة الضيقة. جلس "
           "رجل عجوز أمام دكانه يشرب القهوة ويقرأ الجريدة، بينما كانت الشمس ترتفع ببطء فوق "
           "المآذن.\n"},
    {"hi", "सुबह-सुबह गाँव के लोग खेतों की ओर निकल पड़ते हैं। बच्चे स्कूल जाने की तैयारी करते "
           "हैं और माँ रसोई में चाय बनाती है। बाज़ार में सब्ज़ी बेचने वाले अपनी दुकानें सजाते हैं, "
           "और मंदिर की घंटियाँ दूर तक सुनाई देती हैं। दोपहर तक धूप तेज़ हो जाती है।\n"},
    {"th", "เมื่อเช้านี้ฝนตกหนักมาก ถนนหน้าบ้านมีน้ำท่วมขัง เด็กนักเรียนต้องเดินลุยน้ำไปโรงเรียน "
           "แม่ค้าขายข้าวเหนียวหมูปิ้งยังคงตั้งร้านอยู่ที่เดิม ลูกค้าหลายคนมายืนรอซื้ออาหารเช้า "
           "คุณยายเล่าให้ฟังว่าสมัยก่อนหมู่บ้านนี้มีคลองเล็กๆ ไหลผ่าน ผู้คนใช้เรือพายไปมาหาสู่กัน\n"},
};
constexpr int kSampleCount = (int)(sizeof(kSamples) / sizeof(kSamples[0]));

enum Kind { kChar, kWord, kLine, kSentence, kKindCount };
const char *const kKindNames[] = {"char", "word", "line", "sentence"};
const char *const kItems[] = {"char", "word", "line", "sent"};

enum Form { kUTF16, kUTF8 };
const char *const kFormNames[] = {"utf16", "utf8"};

struct Text {
    std::u16string utf16;
    std::string utf8;
};

// Each sample repeated to at least 16 KB of UTF-8.
const Text &text(int sample) {
    static std::vector<Text> texts = [] {
        std::vector<Text> all;
        for (const zylbench::TextSample &s : kSamples) {
            std::string utf8 = zylbench::repeatText(s.utf8, 16384);
            all.push_back({zylbench::utf8ToUtf16(utf8), utf8});
        }
        return all;
    }();
    return texts[(size_t)sample];
}

zyl::RuleBasedBreakIterator *openBuiltIn(int kind) {
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *data = udata_open("zyldt41l-brkitr", "brk", kItems[kind], &status);
    zyl::RuleBasedBreakIterator *bi = new zyl::RuleBasedBreakIterator(data, status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "cannot open brkitr/%s.brk: %s\n", kItems[kind], u_errorName(status));
        exit(1);
    }
    return bi;
}

void BM_zyl(benchmark::State &state) {
    const Text &t = text((int)state.range(0));
    int kind = (int)state.range(1);
    Form form = (Form)state.range(2);
    zyl::RuleBasedBreakIterator *bi = openBuiltIn(kind);
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    if (form == kUTF16) {
        utext_openUChars(&ut, reinterpret_cast<const UChar *>(t.utf16.data()),
                         (int64_t)t.utf16.size(), &status);
    } else {
        utext_openUTF8(&ut, t.utf8.data(), (int64_t)t.utf8.size(), &status);
    }
    for (auto _ : state) {
        bi->setText(&ut, status);
        int32_t count = 0;
        while (bi->next() != UBRK_DONE) {
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    utext_close(&ut);
    delete bi;
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.utf8.size());
}

#ifdef ZYL_HAVE_UNIBREAK
const char *const kLanguages[] = {"en", "de", "ru", "ja", "zh", "ko", "ar", "hi", "th"};

void BM_unibreak(benchmark::State &state) {
    const Text &t = text((int)state.range(0));
    int kind = (int)state.range(1);
    Form form = (Form)state.range(2);
    const char *lang = kLanguages[state.range(0)];
    size_t length = form == kUTF16 ? t.utf16.size() : t.utf8.size();
    std::vector<char> brks(length);
    for (auto _ : state) {
        if (form == kUTF16) {
            const utf16_t *s = reinterpret_cast<const utf16_t *>(t.utf16.data());
            if (kind == kWord) {
                set_wordbreaks_utf16(s, length, lang, brks.data());
            } else {
                set_linebreaks_utf16(s, length, lang, brks.data());
            }
        } else {
            const utf8_t *s = reinterpret_cast<const utf8_t *>(t.utf8.data());
            if (kind == kWord) {
                set_wordbreaks_utf8(s, length, lang, brks.data());
            } else {
                set_linebreaks_utf8(s, length, lang, brks.data());
            }
        }
        benchmark::DoNotOptimize(brks.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.utf8.size());
}
#endif

#ifdef ZYL_HAVE_THAI
// Thai words: libthai on the TIS-620 form of the Thai sample.
void BM_libthai(benchmark::State &state) {
    const Text &t = text((int)state.range(0));
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("TIS-620", &status);
    std::string tis(t.utf16.size() + 1, '\0');
    int32_t n = ucnv_fromUChars(cnv, &tis[0], (int32_t)tis.size(),
                                reinterpret_cast<const UChar *>(t.utf16.data()),
                                (int32_t)t.utf16.size(), &status);
    ucnv_close(cnv);
    if (U_FAILURE(status)) {
        state.SkipWithError("no TIS-620 converter");
        return;
    }
    tis.resize((size_t)n);
    ThBrk *brk = th_brk_new(nullptr);
    std::vector<int> pos(tis.size() + 1);
    for (auto _ : state) {
        int count = th_brk_find_breaks(brk, reinterpret_cast<const thchar_t *>(tis.c_str()),
                                       pos.data(), pos.size());
        benchmark::DoNotOptimize(count);
    }
    th_brk_delete(brk);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.utf8.size());
}
#endif

// Creating a word iterator for a locale (ja: its bundle, root's rules) and
// deleting it; the break data is loaded before timing, as it is after the
// first creation.
void BM_zylCreate(benchmark::State &state) {
    UErrorCode status = U_ZERO_ERROR;
    delete zyl::BreakIterator::createWordInstance(zyl::Locale("ja_JP"), status);
    for (auto _ : state) {
        zyl::BreakIterator *bi =
            zyl::BreakIterator::createWordInstance(zyl::Locale("ja_JP"), status);
        benchmark::DoNotOptimize(bi);
        delete bi;
    }
    if (U_FAILURE(status)) {
        state.SkipWithError(u_errorName(status));
    }
}

// The same through a registered iterator: the service's cached lookup and a clone.
void BM_zylCreateRegistered(benchmark::State &state) {
    UErrorCode status = U_ZERO_ERROR;
    URegistryKey key = zyl::BreakIterator::registerInstance(
        zyl::BreakIterator::createWordInstance(zyl::Locale(""), status), zyl::Locale("de"),
        UBRK_WORD, status);
    for (auto _ : state) {
        zyl::BreakIterator *bi =
            zyl::BreakIterator::createWordInstance(zyl::Locale("de_CH"), status);
        benchmark::DoNotOptimize(bi);
        delete bi;
    }
    zyl::BreakIterator::unregister(key, status);
    if (U_FAILURE(status)) {
        state.SkipWithError(u_errorName(status));
    }
}

// ---- heap per iterator ----

// The library's allocator during this benchmark: malloc with the block size
// in front, and the bytes live at any moment.
std::atomic<long long> gLiveBytes{0};

void *countingAlloc(const void *, size_t size) {
    size_t *p = static_cast<size_t *>(malloc(size + 16));
    if (p == nullptr) {
        return nullptr;
    }
    *p = size;
    gLiveBytes += (long long)size;
    return reinterpret_cast<char *>(p) + 16;
}
void countingFree(const void *, void *mem) {
    if (mem != nullptr) {
        size_t *p = reinterpret_cast<size_t *>(static_cast<char *>(mem) - 16);
        gLiveBytes -= (long long)*p;
        free(p);
    }
}
void *countingRealloc(const void *context, void *mem, size_t size) {
    if (mem == nullptr) {
        return countingAlloc(context, size);
    }
    size_t *p = reinterpret_cast<size_t *>(static_cast<char *>(mem) - 16);
    size_t old = *p;
    size_t *q = static_cast<size_t *>(realloc(p, size + 16));
    if (q == nullptr) {
        return nullptr;
    }
    *q = size;
    gLiveBytes += (long long)size - (long long)old;
    return reinterpret_cast<char *>(q) + 16;
}

// Walks every sample with bi; returns the most heap live (from before) on the way.
long long walkAll(zyl::BreakIterator *bi, long long before) {
    long long most = 0;
    for (int s = 0; s < kSampleCount; ++s) {
        // Over a UText, as ubrk_setText gives it (setText of a UnicodeString
        // also copies the text for getText's character iterator).
        UErrorCode status = U_ZERO_ERROR;
        UText ut = UTEXT_INITIALIZER;
        utext_openUChars(&ut, reinterpret_cast<const UChar *>(text(s).utf16.data()),
                         (int64_t)text(s).utf16.size(), &status);
        bi->setText(&ut, status);
        utext_close(&ut);
        while (bi->next() != UBRK_DONE) {
            long long now = gLiveBytes - before;
            most = now > most ? now : most;
        }
    }
    return most;
}

// The heap one iterator of each kind, made by locale, takes when it is
// created and at most while it walks every sample (its dictionary cache
// included), beyond what is shared by all: the break data, the dictionary
// engines and the other process-wide caches, which a first iterator loads.
void printIteratorMemory() {
    std::printf("heap per iterator (bytes, the object included; shared data excluded):\n");
    typedef zyl::BreakIterator *(*Create)(const zyl::Locale &, UErrorCode &);
    const Create creators[kKindCount] = {
        zyl::BreakIterator::createCharacterInstance, zyl::BreakIterator::createWordInstance,
        zyl::BreakIterator::createLineInstance, zyl::BreakIterator::createSentenceInstance};
    for (int kind = 0; kind < kKindCount; ++kind) {
        UErrorCode status = U_ZERO_ERROR;
        zyl::BreakIterator *first = creators[kind](zyl::Locale(""), status);
        walkAll(first, gLiveBytes);
        delete first;
        long long before = gLiveBytes;
        zyl::BreakIterator *bi = creators[kind](zyl::Locale(""), status);
        long long created = gLiveBytes - before;
        long long most = walkAll(bi, before);
        std::printf("  %-9s created %6lld, at most %6lld while walking\n", kKindNames[kind],
                    created, most > created ? most : created);
        delete bi;
    }
    std::printf("\n");
}

void registerAll() {
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int s = 0; s < kSampleCount; ++s) {
            for (int form = 0; form < 2; ++form) {
                std::string suffix = std::string("/") + kKindNames[kind] + "/" + kSamples[s].name +
                                     "/" + kFormNames[form];
                auto add = [&](const char *who, void (*fn)(benchmark::State &)) {
                    benchmark::RegisterBenchmark((who + suffix).c_str(), fn)
                        ->Args({s, kind, form})
                        ->Repetitions(5)
                        ->ReportAggregatesOnly(true);
                };
                add("zyl", BM_zyl);
#ifdef ZYL_HAVE_UNIBREAK
                if (kind == kWord || kind == kLine) {
                    add("unibreak", BM_unibreak);
                }
#endif
#ifdef ZYL_HAVE_THAI
                if (kind == kWord && form == kUTF16 && std::string(kSamples[s].name) == "th") {
                    add("libthai", BM_libthai);
                }
#endif
            }
        }
    }
    benchmark::RegisterBenchmark("zyl/create/word/ja_JP", BM_zylCreate)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("zyl/create/word/registered", BM_zylCreateRegistered)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char **argv) {
    UErrorCode status = U_ZERO_ERROR;
    u_setMemoryFunctions(nullptr, countingAlloc, countingRealloc, countingFree, &status);
#ifdef ZYL_HAVE_UNIBREAK
    init_linebreak();
    init_wordbreak();
#endif
    printIteratorMemory();
    return zylbench::runAgainstPeers(argc, argv, registerAll, "kind/sample/form",
                                     {"unibreak", "libthai"});
}
