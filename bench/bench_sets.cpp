// UnicodeSet benchmarks: spans over English, Russian and Japanese text with a
// frozen set (BMP tables), the same set thawed (list search per code point) and
// a per-code-point contains loop, in UTF-16 and UTF-8; the ratios are printed
// at the end. Two sets: whole Unicode blocks (their 64-code-point blocks are
// whole, one table read each) and exact letter ranges (the kana ranges leave
// their 64-code-point blocks mixed: those code points search the list).
// Then spans of sets with strings, where the strings decide the span: every
// condition, both directions, frozen (the precomputed string span) and thawed
// (the string tables built per call, over the whole text and over its first words).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

using zyl_4_1::UnicodeSet;

namespace {

const char kEnglish[] =
    "It was the best of times, it was the worst of times; it was the age of wisdom, it was "
    "the age of foolishness. The committee met on Tuesday (as usual) to review the budget, "
    "the schedule and the 42 open questions that nobody had answered since March. \"We can "
    "ship in May,\" said the lead engineer, \"if the tests stay green and the rain stops.\"\n"
    "Nobody believed her -- but everybody hoped she was right. ";

const char kRussian[] =
    "Все счастливые семьи похожи друг на друга, каждая несчастливая семья несчастлива "
    "по-своему. Всё смешалось в доме Облонских. Жена узнала, что муж был в связи с бывшею "
    "в их доме француженкою-гувернанткой, и объявила мужу, что не может жить с ним в одном "
    "доме. «Что же теперь делать?» — спрашивал он себя в отчаянии и не находил ответа.\n";

const char kJapanese[] =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
    "所でニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。"
    "しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。「この書生というのは"
    "時々我々を捕えて煮て食うという話である。」東京のデパートでコーヒーとケーキを注文した。\n";

struct Sample {
    const char *name;
    std::string utf8;
    std::u16string utf16;
    size_t codePoints;
};

const std::vector<Sample> &samples() {
    static const std::vector<Sample> all = [] {
        std::vector<Sample> v;
        const std::pair<const char *, const char *> passages[] = {
            {"English", kEnglish}, {"Russian", kRussian}, {"Japanese", kJapanese}};
        for (const auto &p : passages) {
            Sample s;
            s.name = p.first;
            s.utf8 = zylbench::repeatText(p.second, 8192);
            s.utf16 = zylbench::utf8ToUtf16(s.utf8);
            s.codePoints = zylbench::decodeUtf8(s.utf8.c_str()).size();
            v.push_back(s);
        }
        return v;
    }();
    return all;
}

// The blocks of the three texts: Basic Latin, Latin-1 Supplement, Cyrillic, General
// Punctuation, CJK Symbols and Punctuation, Hiragana, Katakana, CJK Unified
// Ideographs, Halfwidth and Fullwidth Forms, CJK Unified Ideographs Extension B.
const UChar32 kBlocks[][2] = {
    {0x0, 0x7f},      {0x80, 0xff},     {0x400, 0x4ff},   {0x2000, 0x206f}, {0x3000, 0x303f},
    {0x3040, 0x309f}, {0x30a0, 0x30ff}, {0x4e00, 0x9fff}, {0xff00, 0xffef}, {0x20000, 0x2a6df}};

// The letters and punctuation of the three texts, exactly.
const UChar32 kLetters[][2] = {
    {0x0a, 0x0a},     {0x20, 0x7e},     {0xab, 0xab},      {0xbb, 0xbb},     {0x400, 0x45f},
    {0x2010, 0x2027}, {0x3000, 0x303f}, {0x3041, 0x3096},  {0x30a1, 0x30fa}, {0x30fc, 0x30fe},
    {0x4e00, 0x9fff}, {0xff01, 0xff5e}, {0x20000, 0x2a6df}};

struct SetPair {
    const char *name;
    UnicodeSet thawed;
    UnicodeSet frozen;
};

template <size_t N>
SetPair *buildSets(const char *name, const UChar32 (&ranges)[N][2]) {
    SetPair *p = new SetPair{name, UnicodeSet(), UnicodeSet()};
    for (const auto &r : ranges) p->thawed.add(r[0], r[1]);
    p->frozen = p->thawed;
    p->frozen.freeze();
    return p;
}

const std::vector<SetPair *> &sets() {
    static const std::vector<SetPair *> all = {buildSets("blocks", kBlocks),
                                               buildSets("letters", kLetters)};
    return all;
}

// The span a caller writes without spans: contains() per code point.
int32_t containsLoop16(const UnicodeSet &set, const UChar *s, int32_t n) {
    int32_t i = 0;
    while (i < n) {
        int32_t j = i;
        UChar32 c;
        U16_NEXT(s, j, n, c);
        if (!set.contains(c)) break;
        i = j;
    }
    return i;
}

int32_t containsLoop8(const UnicodeSet &set, const char *s, int32_t n) {
    int32_t i = 0;
    while (i < n) {
        int32_t j = i;
        UChar32 c;
        U8_NEXT(s, j, n, c);
        if (!set.contains(c < 0 ? 0xfffd : c)) break;
        i = j;
    }
    return i;
}

enum Mode { FROZEN_SPAN, THAWED_SPAN, CONTAINS_LOOP };
const char *const kModeNames[] = {"frozen_span", "thawed_span", "contains_loop"};

void runSpan(benchmark::State &state, const Sample &sample, const SetPair &sets, bool utf8,
             Mode mode) {
    const UnicodeSet &set = mode == FROZEN_SPAN ? sets.frozen : sets.thawed;
    const UChar *s16 = sample.utf16.data();
    const int32_t n16 = (int32_t)sample.utf16.size();
    const char *s8 = sample.utf8.data();
    const int32_t n8 = (int32_t)sample.utf8.size();
    auto once = [&]() -> int32_t {
        if (utf8) {
            return mode == CONTAINS_LOOP ? containsLoop8(set, s8, n8)
                                         : set.spanUTF8(s8, n8, USET_SPAN_CONTAINED);
        }
        return mode == CONTAINS_LOOP ? containsLoop16(set, s16, n16)
                                     : set.span(s16, n16, USET_SPAN_CONTAINED);
    };
    if (once() != (utf8 ? n8 : n16)) {
        state.SkipWithError("the set does not span the whole text");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(once());
    }
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)sample.codePoints);
}

// Console output plus, per text and encoding, how many times faster the frozen span is.
class RatioReporter : public zylbench::SummaryReporter {
public:
    RatioReporter() : SummaryReporter(kFastest) {}

protected:
    void summarize(const std::map<std::string, double> &times) override {
        for (const auto &e : times) {
            const std::string &name = e.first;
            size_t at = name.find(kModeNames[FROZEN_SPAN]);
            if (at == std::string::npos) continue;
            for (Mode m : {THAWED_SPAN, CONTAINS_LOOP}) {
                std::string other = name.substr(0, at) + kModeNames[m] +
                                    name.substr(at + std::string(kModeNames[FROZEN_SPAN]).size());
                auto it = times.find(other);
                if (it == times.end()) continue;
                std::printf("%s: frozen span %.1fx faster than %s\n", name.substr(0, at).c_str(),
                            it->second / e.second, kModeNames[m]);
            }
        }
    }
};

// --- sets with strings ---------------------------------------------------------------

// The code points that end words (the space, the ideographic full stop) are left out of
// the letters; the strings are the pairs that end each word of the passage ("s ", "。"
// after its kanji), so a contained span crosses every word end through a string match
// that overlaps the code point run before it. For the not-contained span, the code
// points are controls that never occur and the strings start with the letters that end
// words, followed by one of those controls: the span stops at every such letter, tries
// the strings and goes on.
const UChar32 kWordEnds[] = {0x20, 0x3002};

struct StringSets {
    UnicodeSet thawedContained, frozenContained;
    UnicodeSet thawedNotContained, frozenNotContained;
    // The length of the text's first kShortCodePoints code points in UTF-16 and UTF-8:
    // a span of a thawed set that short is mostly the building of its string tables.
    int32_t short16 = 0, short8 = 0;
};

const size_t kShortCodePoints = 24;

zyl_4_1::UnicodeString fromCodePoints(std::initializer_list<UChar32> cps) {
    zyl_4_1::UnicodeString s;
    for (UChar32 c : cps) s.append(c);
    return s;
}

StringSets *buildStringSets(const Sample &sample) {
    StringSets *p = new StringSets;
    for (const auto &r : kLetters) p->thawedContained.add(r[0], r[1]);
    for (UChar32 c : kWordEnds) p->thawedContained.remove(c);
    p->thawedNotContained.add(0x01, 0x08);
    std::vector<UChar32> cps = zylbench::decodeUtf8(sample.utf8.c_str());
    for (size_t i = 1; i < cps.size(); ++i) {
        if (std::find(std::begin(kWordEnds), std::end(kWordEnds), cps[i]) == std::end(kWordEnds))
            continue;
        p->thawedContained.add(fromCodePoints({cps[i - 1], cps[i]}));
        p->thawedNotContained.add(fromCodePoints({cps[i - 1], 0x01}));
    }
    for (size_t i = 0; i < kShortCodePoints && i < cps.size(); ++i) {
        p->short16 += U16_LENGTH(cps[i]);
        p->short8 += U8_LENGTH(cps[i]);
    }
    p->frozenContained = p->thawedContained;
    p->frozenContained.freeze();
    p->frozenNotContained = p->thawedNotContained;
    p->frozenNotContained.freeze();
    return p;
}

const char *const kConditionNames[] = {"not_contained", "contained", "simple"};

void runStringSpan(benchmark::State &state, const Sample &sample, const StringSets &sets, bool utf8,
                   bool frozen, USetSpanCondition cond, bool back, bool shortText) {
    const UnicodeSet &set = cond == USET_SPAN_NOT_CONTAINED
                                ? (frozen ? sets.frozenNotContained : sets.thawedNotContained)
                                : (frozen ? sets.frozenContained : sets.thawedContained);
    const UChar *s16 = sample.utf16.data();
    const int32_t n16 = shortText ? sets.short16 : (int32_t)sample.utf16.size();
    const char *s8 = sample.utf8.data();
    const int32_t n8 = shortText ? sets.short8 : (int32_t)sample.utf8.size();
    auto once = [&]() -> int32_t {
        if (utf8) return back ? set.spanBackUTF8(s8, n8, cond) : set.spanUTF8(s8, n8, cond);
        return back ? set.spanBack(s16, n16, cond) : set.span(s16, n16, cond);
    };
    if (once() != (back ? 0 : utf8 ? n8 : n16)) {
        state.SkipWithError("the set does not span the whole text");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(once());
    }
    state.SetItemsProcessed((int64_t)state.iterations() *
                            (int64_t)(shortText ? kShortCodePoints : sample.codePoints));
}

void registerStringSpanBenchmarks() {
    for (const Sample &sample : samples()) {
        const StringSets *sets = buildStringSets(sample);
        for (bool utf8 : {false, true}) {
            for (bool frozen : {true, false}) {
                for (USetSpanCondition cond :
                     {USET_SPAN_CONTAINED, USET_SPAN_SIMPLE, USET_SPAN_NOT_CONTAINED}) {
                    for (bool back : {false, true}) {
                        for (bool shortText : {false, true}) {
                            if (shortText && frozen) continue;
                            std::string name = std::string(sample.name) + "/strings" +
                                               (utf8 ? "/utf8/" : "/utf16/") +
                                               (frozen ? "frozen_" : "thawed_") +
                                               kConditionNames[cond] + (back ? "_back" : "") +
                                               (shortText ? "_short" : "");
                            benchmark::RegisterBenchmark(name.c_str(),
                                                         [&sample, sets, utf8, frozen, cond, back,
                                                          shortText](benchmark::State &state) {
                                                             runStringSpan(state, sample, *sets,
                                                                           utf8, frozen, cond, back,
                                                                           shortText);
                                                         })
                                ->Repetitions(5);
                        }
                    }
                }
            }
        }
    }
}

// Pattern parsing: the 20 property patterns most often written, each parsed into a
// fresh set per iteration (the inclusion sets are cached after the first parse).
void registerPatternBenchmarks() {
    static const char16_t *const kPatterns[] = {
        u"[:Lu:]",
        u"[:Ll:]",
        u"\\p{L}",
        u"\\p{N}",
        u"\\p{Nd}",
        u"\\p{P}",
        u"\\p{S}",
        u"\\p{Z}",
        u"[:White_Space:]",
        u"\\p{Alphabetic}",
        u"\\p{Script=Latin}",
        u"\\p{Greek}",
        u"\\p{Han}",
        u"\\p{Cyrillic}",
        u"\\p{Arabic}",
        u"\\p{Hiragana}",
        u"\\p{Assigned}",
        u"[:^L:]",
        u"[[:L:][:Nd:]_]",
        u"\\p{ID_Start}",
    };
    for (const char16_t *p : kPatterns) {
        zyl_4_1::UnicodeString pattern(p);
        std::string name = "pattern/";
        for (const char16_t *q = p; *q != 0; ++q) {
            name += (char)*q;  // the patterns are ASCII
        }
        benchmark::RegisterBenchmark(name.c_str(), [pattern](benchmark::State &state) {
            for (auto _ : state) {
                UErrorCode ec = U_ZERO_ERROR;
                UnicodeSet set(pattern, ec);
                benchmark::DoNotOptimize(set.getRangeCount());
                if (U_FAILURE(ec)) {
                    state.SkipWithError(u_errorName(ec));
                    break;
                }
            }
        });
    }
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    for (const Sample &sample : samples()) {
        std::printf("%s: %zu code points, %zu UTF-8 bytes\n", sample.name, sample.codePoints,
                    sample.utf8.size());
        for (const SetPair *pair : sets()) {
            for (bool utf8 : {false, true}) {
                for (Mode mode : {FROZEN_SPAN, THAWED_SPAN, CONTAINS_LOOP}) {
                    std::string name = std::string(sample.name) + "/" + pair->name +
                                       (utf8 ? "/utf8/" : "/utf16/") + kModeNames[mode];
                    benchmark::RegisterBenchmark(name.c_str(), [&sample, pair, utf8,
                                                                mode](benchmark::State &state) {
                        runSpan(state, sample, *pair, utf8, mode);
                    })->Repetitions(5);
                }
            }
        }
    }
    registerStringSpanBenchmarks();
    registerPatternBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
