// UTF-7 in both directions against glibc iconv on real text; SCSU and BOCU-1
// speed with the size of their output; the converter selector's build time
// over every available converter and its selection speed on mostly-ASCII
// text. Throughput counts input bytes (UTF-16 input counts 2 bytes per
// unit). The UTF-7 summary prints the median MB/s of both and our ratio
// (> 1: faster) from interleaved repetitions; the other tables print medians
// of repetitions of about 20 ms each.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/converter.h"
#include "zyl/converter_selector.h"

namespace {

// Passages of our own, repeated to about 16 KB.
const char kEnglish[] =
    "The ferry to the island leaves at a quarter past seven, weather permitting. Passengers "
    "are asked to be at the pier ten minutes early; bicycles travel free, cars cost twelve "
    "dollars each way. On the crossing, the cafe serves coffee, tea and sandwiches, and on a "
    "clear day you can see the lighthouse long before the harbour comes into view. ";
// Every passage in a script that puts blanks between words ends with a blank, because repeatText
// joins copies with nothing in between.
const char kFrench[] =
    "Le marché du samedi s'installe à l'aube : les maraîchers déchargent leurs cagettes de "
    "pêches, de cerises et de chou-fleur, tandis qu'un café crème fume déjà au comptoir. "
    "« Où sont les œufs ? » demande une cliente pressée ; le fromager lui répond en riant "
    "qu'il faut être matinal pour trouver ceux de la ferme d'à côté. ";
const char kRussian[] =
    "Утро в маленьком городе начинается с запаха свежего хлеба. Пекарь открывает двери, "
    "дворник подметает улицу, а на остановке уже ждут первый автобус. Дети спешат в школу, "
    "учительница проверяет тетради, и в классе пахнет мелом. Вечером соседи собираются "
    "во дворе, обсуждают новости и пьют чай с вареньем. ";
const char kGreek[] =
    "Το πρωί η θάλασσα ήταν ήρεμη και τα καΐκια έβγαιναν ένα ένα από το λιμάνι για ψάρεμα. "
    "Στην πλατεία οι γέροι έπιναν τον καφέ τους και συζητούσαν για τον καιρό, ενώ τα παιδιά "
    "έτρεχαν ανάμεσα στα τραπέζια. Το μεσημέρι η ταβέρνα γέμισε κόσμο. ";
const char kJapanese[] =
    "今日は朝から雨が降っていたので、駅まで歩くのをやめてバスに乗りました。車内はとても混んでいて、"
    "窓の外には色とりどりの傘が並んでいました。会社に着くと、同僚が温かいお茶を入れてくれました。"
    "午後の会議では新しい計画について話し合い、来月から試験運用を始めることになりました。";
const char kChinese[] =
    "清晨，公园里已经有很多人在锻炼身体。老人们打太极拳，年轻人沿着湖边跑步，孩子们在草地上放风筝。"
    "附近的早餐店飘出豆浆和油条的香味，顾客排起了长队。上班的人匆匆走向地铁站，手里拿着热乎乎的包子。";
const char kKorean[] =
    "아침 일찍 시장에 가면 상인들이 물건을 정리하느라 바쁩니다. 과일 가게에는 사과와 배가 가득하고, "
    "생선 가게 주인은 큰 소리로 손님을 부릅니다. 할머니는 작은 가게에서 따뜻한 국수를 팔고 계십니다. ";
const char kHindi[] =
    "सुबह-सुबह हम बाज़ार गए और ताज़ी सब्ज़ियाँ खरीदीं। रास्ते में एक छोटी सी दुकान पर गरम चाय पी और "
    "अख़बार पढ़ा। दोपहर को बच्चे स्कूल से लौटे और सबने साथ बैठकर खाना खाया। ";

const zylbench::TextSample kSamples[] = {
    {"English", kEnglish},   {"French", kFrench},   {"Russian", kRussian}, {"Greek", kGreek},
    {"Japanese", kJapanese}, {"Chinese", kChinese}, {"Korean", kKorean},   {"Hindi", kHindi},
};
// Taken from the array itself, so a new row in kSamples joins the compression table without
// another edit.
const int kSampleCount = (int)(sizeof(kSamples) / sizeof(kSamples[0]));

// i must be a valid index into kSamples. repeatText appends whole passages only, so the text never
// ends inside a character, and it may overshoot 16384 bytes by up to one passage.
std::u16string sampleText(int i) {
    return zylbench::utf8ToUtf16(zylbench::repeatText(kSamples[i].utf8, 16 * 1024));
}

// ---- UTF-7 against iconv ----

// Cases 2k: UTF-7 of sample k to UTF-16; 2k + 1: UTF-16 of sample k to UTF-7.
const int kUTF7Samples = 4;
// These are indices into kSamples, so reordering that table changes what is measured here. Raising
// kUTF7Samples without adding an index would fill the gap with 0 and measure English again.
const int kUTF7Cases[kUTF7Samples] = {0, 1, 2, 4};  // English, French, Russian, Japanese

using zylbench::PreparedConversion;

// Builds case i on first use and returns the same object afterwards, so the benchmarks and the
// summary share one converter, iconv descriptor and output buffer per case. The vector gets its
// full size at once and never grows: callers hold references into it, and iconvInput points into
// the strings of its elements.
PreparedConversion &prepared(int i) {
    static std::vector<PreparedConversion> all(2 * kUTF7Samples);
    PreparedConversion &p = all[i];
    // An open converter marks the case as prepared. A failure further down aborts, so a
    // half-filled case is never returned.
    if (p.cnv != nullptr) return p;
    // Case 7 gives 7 / 2 = 3, kUTF7Cases[3] = 4, Japanese; being odd, it converts from UTF-16.
    std::u16string u = sampleText(kUTF7Cases[i / 2]);
    UErrorCode status = U_ZERO_ERROR;
    p.cnv = ucnv_open("UTF-7", &status);
    // UTF-7 can be longer than its source: a lone é becomes +AOk-, five bytes for one unit. Such
    // characters alternating with plain letters take six bytes per two units, which four per unit
    // covers.
    std::string bytes(u.size() * 4 + 16, '\0');
    int32_t n = ucnv_fromUChars(p.cnv, &bytes[0], (int32_t)bytes.size(), u.data(),
                                (int32_t)u.size(), &status);
    // One check serves both the open and the conversion, as they share status.
    if (U_FAILURE(status)) {
        fprintf(stderr, "UTF-7: %s\n", u_errorName(status));
        abort();
    }
    // Drops the unused tail, which would otherwise be decoded as NULs and counted as input.
    bytes.resize((size_t)n);
    bool fromUnicode = i % 2 == 1;
    // The byte order is spelled out because plain UTF-16 would make iconv write a byte order mark,
    // and runIconvComparison compares both outputs byte for byte.
    zylbench::setInput(p, u, bytes, fromUnicode, fromUnicode ? "UTF-7" : "UTF-16LE",
                       fromUnicode ? "UTF-16LE" : "UTF-7", "UTF-7");
    return p;
}

size_t runZyl(int i) {
    return zylbench::convertOnce(prepared(i), i % 2 == 0);
}

// All names are built on the first call and the vector is left alone from then on, so the returned
// pointers stay valid. For k = 5 the sample is kUTF7Cases[2] = 2, giving "UTF-16 to UTF-7,
// Russian".
const char *caseName(int i) {
    static std::vector<std::string> names;
    if (names.empty()) {
        for (int k = 0; k < 2 * kUTF7Samples; ++k) {
            std::string sample = kSamples[kUTF7Cases[k / 2]].name;
            names.push_back(k % 2 == 0 ? "UTF-7 to UTF-16, " + sample
                                       : "UTF-16 to UTF-7, " + sample);
        }
    }
    return names[i].c_str();
}

// runIconvComparison registers lambdas that hold this object by reference, so it has to outlive
// the benchmark run.
const zylbench::IconvComparison kComparison = {2 * kUTF7Samples, caseName, prepared, runZyl};

// ---- SCSU and BOCU-1 ----

void compressionTable(int repetitions) {
    printf("\n%-9s %6s | %6s %9s %9s | %6s %9s %9s\n", "text", "UTF-8", "SCSU", "enc MB/s",
           "dec MB/s", "BOCU-1", "enc MB/s", "dec MB/s");
    printf("%-9s %6s | %6s %9s %9s | %6s %9s %9s\n", "", "(bytes", "per", "(UTF-16", "(SCSU",
           "char)", "", "");
    for (int i = 0; i < kSampleCount; ++i) {
        std::u16string text = sampleText(i);
        std::string utf8 = zylbench::repeatText(kSamples[i].utf8, 16 * 1024);
        // Code points are the common divisor of the three size columns. Japanese, with three UTF-8
        // bytes for each character, shows 3.00.
        size_t chars = zylbench::decodeUtf8(utf8.c_str()).size();
        printf("%-9s %6.2f", kSamples[i].name, (double)utf8.size() / chars);
        for (const char *name : {"SCSU", "BOCU-1"}) {
            UErrorCode status = U_ZERO_ERROR;
            PreparedConversion c;
            c.cnv = ucnv_open(name, &status);
            c.units = text;
            c.out.resize(text.size() * 4 + 16);
            // Encodes once to get both the size figure and the input for decoding. The copy is
            // needed because each later conversion overwrites c.out; units and out must be set
            // before this call.
            c.bytes.assign(c.out.data(), zylbench::convertOnce(c, false));
            std::vector<double> enc, dec;
            for (int r = 0; r < repetitions; ++r) {
                // Encoding counts UTF-16 bytes and decoding counts compressed bytes, so the two
                // rates have different bases. If 1000 units shrink to 1000 bytes and both
                // directions take equal time, the decoding figure is half the encoding one.
                enc.push_back(zylbench::rateMBps(text.size() * 2,
                                                 [&] { return zylbench::convertOnce(c, false); }));
                dec.push_back(zylbench::rateMBps(c.bytes.size(),
                                                 [&] { return zylbench::convertOnce(c, true); }));
            }
            printf(" | %6.2f %9.0f %9.0f", (double)c.bytes.size() / chars, zylbench::median(enc),
                   zylbench::median(dec));
            ucnv_close(c.cnv);
        }
        printf("\n");
    }
}

// ---- The selector ----

void selectorTable(int repetitions) {
    ucnv_countAvailable();  // the available list is built once per process
    std::vector<double> builds;
    UConverterSelector *sel = nullptr;
    for (int r = 0; r < repetitions; ++r) {
        // The previous selector is released before the clock starts, which keeps that cost out of
        // the figure. The last one built survives the loop and serves the selections below.
        ucnvsel_close(sel);
        UErrorCode status = U_ZERO_ERROR;
        auto start = std::chrono::steady_clock::now();
        sel = ucnvsel_open(nullptr, 0, nullptr, UCNV_ROUNDTRIP_SET, &status);
        builds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3);
        if (U_FAILURE(status)) {
            fprintf(stderr, "ucnvsel_open: %s\n", u_errorName(status));
            abort();
        }
    }
    printf("\nselector over %d available converters: built in %.1f ms (median of %d)\n",
           ucnv_countAvailable(), zylbench::median(builds), repetitions);
    // Mostly ASCII: English with a French passage every 16 KB.
    std::string utf8 = zylbench::repeatText(kEnglish, 16 * 1024) + kFrench;
    // Yields about sixty copies of the mixed block. The argument points into the string being
    // assigned, which works because repeatText finishes a separate string before the old one is
    // replaced.
    utf8 = zylbench::repeatText(utf8.c_str(), 1 << 20);
    std::u16string utf16 = zylbench::utf8ToUtf16(utf8);
    // The names left after one selection (its enumeration closed).
    auto count = [](UEnumeration *e) {
        // Closing here keeps the timed loop from piling up one open enumeration per pass; the
        // count and the close are therefore part of the measured time.
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = uenum_count(e, &status);
        uenum_close(e);
        return n;
    };
    std::vector<double> rates8, rates16;
    UErrorCode status = U_ZERO_ERROR;
    for (int r = 0; r < repetitions; ++r) {
        rates8.push_back(zylbench::rateMBps(utf8.size(), [&] {
            return count(ucnvsel_selectForUTF8(sel, utf8.data(), (int32_t)utf8.size(), &status));
        }));
        rates16.push_back(zylbench::rateMBps(utf16.size() * 2, [&] {
            return count(
                ucnvsel_selectForString(sel, utf16.data(), (int32_t)utf16.size(), &status));
        }));
    }
    // Each rate counts the bytes of its own form. The UTF-16 form of this text has nearly twice
    // the bytes, so equal MB/s means it took nearly twice as long.
    printf("selecting %zu bytes of mostly-ASCII text: UTF-8 %.0f MB/s, UTF-16 %.0f MB/s\n",
           utf8.size(), zylbench::median(rates8), zylbench::median(rates16));
    ucnvsel_close(sel);
}

}  // namespace

int main(int argc, char **argv) {
    // At 20 ms or more per rate, 8 cases x 11 repetitions x 2 converters take at least 3.5 s after
    // the benchmarks. The repetition counts are odd so that median() picks a true middle value,
    // index 5 of 11 or 3 of 7.
    zylbench::runIconvComparison(argc, argv, kComparison, 28, 11);
    compressionTable(7);
    selectorTable(7);
    return 0;
}
