// The bidi algorithm and Arabic shaping on running text, against GNU FriBidi
// in the same run. Per sample (Arabic, Hebrew, mixed English with Hebrew and
// Arabic and numbers, English only; for shaping also vocalized Arabic, a
// mark on nearly every letter) and per paragraph of about 1,000 characters:
//   para:  ubidi_setPara (auto direction) + ubidi_writeReordered with
//          mirroring, against fribidi_get_bidi_types + fribidi_get_bracket_types
//          + fribidi_get_par_embedding_levels_ex + fribidi_reorder_line (the
//          text copied into its visual buffer, mirroring on);
//   shape: u_shapeArabic (letters, logical order) against
//          fribidi_get_joining_types + fribidi_join_arabic +
//          fribidi_shape_arabic (presentation forms and ligatures), whose
//          bidi types and levels are computed before timing.
// FriBidi works on UTF-32: its input is converted before timing. Prints the
// median time of each and the ratio fribidi / zyl (> 1: we are faster;
// targets: >= 2x on Arabic and Hebrew paragraphs, >= 10x on English only,
// >= 2x for shaping).

#include <benchmark/benchmark.h>

#include <string.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/arabic_shaping.h"
#include "zyl/bidi.h"

#ifdef ZYL_HAVE_FRIBIDI
#include <fribidi/fribidi.h>
#endif

namespace {

// Times two steps of right-to-left text handling, reordering and Arabic shaping, for each library
// on the same passages. The samples feed paragraph(), which on first use builds every passage in
// UTF-16 and UTF-32 and keeps them for the whole run. A benchmark receives only a sample's index
// as its argument, fetches the paragraph, allocates its buffers and then loops over the library
// calls alone. registerAll decides which sample gets which step and names the runs, and main hands
// it to the shared runner together with the peer's name.
const zylbench::TextSample kSamples[] = {
    {"ar",
     "في صباح يوم الجمعة خرج أحمد إلى السوق القديم في وسط المدينة، حيث تصطف الدكاكين الصغيرة "
     "على جانبي الطريق الضيق. كان الباعة ينادون على بضائعهم بأصوات عالية، والروائح الطيبة للقهوة "
     "والتوابل تملأ المكان. اشترى كيلوغرامين من التمر وعلبة من الشاي الأخضر، ثم جلس في مقهى "
     "صغير يراقب الناس وهم يمرون مسرعين. قال له صاحب المقهى إن المطر سيهطل في المساء، وإن "
     "الطرق ستكون مزدحمة بعد صلاة العصر. "},
    {"he",
     "בבוקר יום שישי יצאה מרים אל השוק הישן שבמרכז העיר, שם עומדים הדוכנים הקטנים משני צידי "
     "הסמטה הצרה. המוכרים קראו בקול רם והציעו פירות טריים, גבינות ולחם חם מהתנור. היא קנתה "
     "שני קילוגרם תפוזים וצנצנת דבש, ואחר כך ישבה בבית קפה קטן והסתכלה על האנשים שעברו במהירות. "
     "בעל המקום אמר לה שבערב צפוי גשם ושהכבישים יהיו עמוסים אחרי הצהריים. "},
    {"mixed", "The meeting in Tel Aviv (תל אביב) starts at 10:30 on 2024-05-12; bring the report "
              "\"التقرير السنوي\" and 3 copies of the draft. Contact: שרה לוי, +972-3-555-0147, or "
              "أحمد حسن at ext. 215. The budget grew by 12.5% to $1,250,000 — see section 4.2 "
              "(\"ניתוח עלויות\") for details, and reply before Thursday. "},
    {"ar-vocalized", "فِي صَبَاحِ يَوْمِ الْجُمُعَةِ خَرَجَ أَحْمَدُ إِلَى السُّوقِ الْقَدِيمِ فِي وَسَطِ الْمَدِينَةِ، حَيْثُ "
                     "تَصْطَفُّ الدَّكَاكِينُ الصَّغِيرَةُ عَلَى جَانِبَيِ الطَّرِيقِ الضَّيِّقِ. كَانَ الْبَاعَةُ يُنَادُونَ عَلَى "
                     "بَضَائِعِهِمْ بِأَصْوَاتٍ عَالِيَةٍ، وَالرَّوَائِحُ الطَّيِّبَةُ لِلْقَهْوَةِ وَالتَّوَابِلِ تَمْلَأُ الْمَكَانَ. "},
    {"en",
     "On Friday morning Mary walked to the old market in the middle of the town, where small "
     "stalls line both sides of the narrow street. The sellers called out their prices, offering "
     "fresh fruit, cheese and warm bread from the oven. She bought two kilograms of oranges and a "
     "jar of honey, then sat in a small cafe watching people hurry past (it was 9:45 a.m.). "},
};

// One passage in the form each library reads. The two lengths are counted in different units,
// UTF-16 code units and code points, and each benchmark reports its items from the form it uses.
struct Paragraph {
    std::u16string utf16;
    std::vector<uint32_t> utf32;
};

// The first call fills the list for all samples, in the order of kSamples, so the index is the
// same in both. Nothing is added afterwards, so the returned references stay valid.
const Paragraph &paragraph(int sample) {
    static std::vector<Paragraph> paragraphs;
    if (paragraphs.empty()) {
        for (const auto &s : kSamples) {
            Paragraph p;
            std::string text = zylbench::repeatText(s.utf8, 1);
            while (zylbench::utf8ToUtf16(text).size() < 1000) text += s.utf8;
            p.utf16 = zylbench::utf8ToUtf16(text);
            // The loop above stops at 1,000 units or more, and this cuts the surplus, possibly in
            // the middle of a surrogate pair.
            p.utf16.resize(1000);
            // A high surrogate left at the end has lost its partner and would make the text
            // ill-formed: 0xD83D & 0xFC00 is 0xD800, so it becomes a space. A low surrogate gives
            // 0xDC00 and stays, because its partner stands before it.
            if ((p.utf16.back() & 0xfc00) == 0xd800) p.utf16.back() = u' ';
            for (UChar32 c : zylbench::decodeUtf8(text.c_str())) {
                // Decoding starts from the uncut text, so the limit is applied again here, in code
                // points. The present samples have no supplementary characters, so both forms hold
                // the same 1,000 characters.
                if (p.utf32.size() < 1000) p.utf32.push_back((uint32_t)c);
            }
            paragraphs.push_back(p);
        }
    }
    return paragraphs[(size_t)sample];
}

void BM_zyl_para(benchmark::State &state) {
    const Paragraph &p = paragraph((int)state.range(0));
    UErrorCode status = U_ZERO_ERROR;
    // Opened once for the paragraph's length and reused by every iteration, which keeps the
    // opening out of the measured time.
    UBiDi *bidi = ubidi_openSized((int32_t)p.utf16.size(), 0, &status);
    std::vector<UChar> out(p.utf16.size() + 1);
    for (auto _ : state) {
        // The direction comes from the first strong character, with left to right as the fallback:
        // "he" opens with a Hebrew letter and gets level 1, "mixed" opens with "The" and gets
        // level 0.
        ubidi_setPara(bidi, p.utf16.data(), (int32_t)p.utf16.size(), UBIDI_DEFAULT_LTR, nullptr,
                      &status);
        int32_t n = ubidi_writeReordered(bidi, out.data(), (int32_t)out.size(), UBIDI_DO_MIRRORING,
                                         &status);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
    }
    // One check after the loop is enough, since a failure stays in status and later calls leave it
    // there.
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
    ubidi_close(bidi);
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)p.utf16.size());
}

void BM_zyl_shape(benchmark::State &state) {
    const Paragraph &p = paragraph((int)state.range(0));
    std::vector<UChar> out(p.utf16.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    for (auto _ : state) {
        // Input and output are separate buffers, so every iteration starts from unshaped text
        // without the copy that the FriBidi counterpart needs.
        int32_t n = u_shapeArabic(p.utf16.data(), (int32_t)p.utf16.size(), out.data(),
                                  (int32_t)out.size(), U_SHAPE_LETTERS_SHAPE, &status);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
    }
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)p.utf16.size());
}

#ifdef ZYL_HAVE_FRIBIDI
// FriBidi's resolution of a paragraph: classes, brackets and levels
// (auto direction); false when it fails.
struct FriBidiParagraph {
    // The three arrays run parallel to the text, with one entry per code point.
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    // Passed in as the requested direction and overwritten with the resolved one, which
    // fribidi_reorder_line then needs.
    FriBidiParType base = FRIBIDI_PAR_ON;

    explicit FriBidiParagraph(size_t length) : types(length), brackets(length), levels(length) {}

    // len must not exceed the length given to the constructor. The order matters: bracket lookup
    // reads the types, and the levels need both.
    bool resolve(const FriBidiChar *str, FriBidiStrIndex len) {
        fribidi_get_bidi_types(str, len, types.data());
        fribidi_get_bracket_types(str, len, types.data(), brackets.data());
        // Without this reset, a second call would start from the direction found by the first and
        // skip the detection that is meant to be timed.
        base = FRIBIDI_PAR_ON;
        // The result is the highest level plus one, or 0 on failure, so plain English text at
        // level 0 returns 1 and counts as success.
        return fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base,
                                                   levels.data()) != 0;
    }
};

void BM_fribidi_para(benchmark::State &state) {
    const Paragraph &p = paragraph((int)state.range(0));
    const FriBidiStrIndex len = (FriBidiStrIndex)p.utf32.size();
    FriBidiParagraph para((size_t)len);
    std::vector<FriBidiChar> visual((size_t)len);
    bool ok = true;
    for (auto _ : state) {
        const FriBidiChar *str = p.utf32.data();
        ok &= para.resolve(str, len);
        // Reordering works in place, so each iteration needs the logical text again; otherwise it
        // would reorder the previous result.
        memcpy(visual.data(), str, (size_t)len * sizeof(FriBidiChar));
        ok &= fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, para.types.data(), len, 0, para.base,
                                   para.levels.data(), visual.data(), nullptr) != 0;
        benchmark::DoNotOptimize(visual.data());
    }
    if (!ok) state.SkipWithError("fribidi failed");
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)len);
}

void BM_fribidi_shape(benchmark::State &state) {
    const Paragraph &p = paragraph((int)state.range(0));
    const FriBidiStrIndex len = (FriBidiStrIndex)p.utf32.size();
    FriBidiParagraph para((size_t)len);
    std::vector<FriBidiArabicProp> props((size_t)len);
    std::vector<FriBidiChar> str((size_t)len);
    // Joining and shaping need the levels but don't change them, so resolving once before the loop
    // serves all iterations. On failure the function returns before any timing.
    if (!para.resolve(p.utf32.data(), len)) {
        state.SkipWithError("fribidi failed");
        return;
    }
    for (auto _ : state) {
        // Shaping overwrites letters with presentation forms, so a second pass over the same
        // buffer would no longer see the original letters.
        memcpy(str.data(), p.utf32.data(), (size_t)len * sizeof(FriBidiChar));
        fribidi_get_joining_types(str.data(), len, props.data());
        // Turns the joining types in props into the form each letter takes between its neighbours.
        // It changes props in place, so the types must be fetched anew in each iteration, and
        // shaping must come last.
        fribidi_join_arabic(para.types.data(), len, para.levels.data(), props.data());
        fribidi_shape_arabic(FRIBIDI_FLAGS_ARABIC, para.levels.data(), len, props.data(),
                             str.data());
        benchmark::DoNotOptimize(str.data());
    }
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)len);
}
#endif

void registerAll() {
    const int samples = (int)(sizeof(kSamples) / sizeof(kSamples[0]));
    for (int s = 0; s < samples; ++s) {
        // Builds names such as "zyl/ar/para", with the library first, so that runs differing only
        // in that part can be compared. The index s reaches the benchmark as state.range(0).
        auto add = [&](const char *who, const char *op, void (*fn)(benchmark::State &)) {
            std::string name = std::string(who) + "/" + kSamples[s].name + "/" + op;
            benchmark::RegisterBenchmark(name.c_str(), fn)
                ->Arg(s)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        };
        // The vocalized passage (a mark on nearly every letter) is there for
        // shaping only.
        const bool vocalized = strcmp(kSamples[s].name, "ar-vocalized") == 0;
        // Four samples get the paragraph step and three the shaping step, which makes 7 runs per
        // library.
        if (!vocalized) {
            add("zyl", "para", BM_zyl_para);
#ifdef ZYL_HAVE_FRIBIDI
            add("fribidi", "para", BM_fribidi_para);
#endif
        }
        // Hebrew and English are left out because they have no Arabic letters to shape.
        if (vocalized || strcmp(kSamples[s].name, "ar") == 0 ||
            strcmp(kSamples[s].name, "mixed") == 0) {
            add("zyl", "shape", BM_zyl_shape);
#ifdef ZYL_HAVE_FRIBIDI
            add("fribidi", "shape", BM_fribidi_shape);
#endif
        }
    }
}

}  // namespace

// The peer name must equal the first part of the names built in registerAll. In a build without
// FriBidi no run carries it.
int main(int argc, char **argv) {
    return zylbench::runAgainstPeers(argc, argv, registerAll, "sample/op", {"fribidi"});
}
