// Table-driven charsets of the data package (windows-1252, ISO-8859-5,
// Shift_JIS, EUC-JP, GBK, EUC-KR, Big5, the Windows forms windows-932,
// windows-949, windows-950, and GB 18030) to and from UTF-16 through the streaming calls,
// and to and from UTF-8 through ucnv_convertEx, against glibc iconv on the
// same text. Throughput counts input bytes (UTF-16 input counts 2 bytes per
// unit). After the benchmark table a summary prints the median MB/s of both
// and our ratio (> 1: faster).
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/converter.h"

namespace {

// Passages of our own in each language, repeated to about 16 KB.
const char kWestern[] =
    "Le marché du samedi s'installe à l'aube : les maraîchers déchargent leurs cagettes de "
    "pêches, de cerises et de chou-fleur, tandis qu'un café crème fume déjà au comptoir. "
    "Über den Dächern der Altstadt läuten die Glocken; Frau Müller grüßt die Bäckerin, "
    "die gerade frische Brötchen aus dem Ofen zieht. En la plaza, los niños juegan al fútbol "
    "mientras el señor Núñez lee el periódico — «¡qué calor!», dice, y pide otra caña. "
    "Prices: 3,50 € per kilo, 12 % off after noon; the stall keeper smiles. ";
// Used for ISO-8859-5 alone, which has little beyond ASCII and Cyrillic. Keep typographic dashes
// and quotes out of this text, since that charset can't represent them.
const char kRussian[] =
    "Утро в маленьком городе начинается с запаха свежего хлеба. Пекарь открывает двери, "
    "дворник подметает улицу, а на остановке уже ждут первый автобус. Дети спешат в школу, "
    "учительница проверяет тетради, и в классе пахнет мелом. Вечером соседи собираются "
    "во дворе, обсуждают новости и пьют чай с вареньем; кто-то играет на гитаре. "
    "Съешь же ещё этих мягких французских булок, да выпей чаю. ";
// Shared by Shift_JIS, EUC-JP and windows-932, so a character added here has to exist in all
// three.
const char kJapanese[] =
    "今日は朝から雨が降っていたので、駅まで歩くのをやめてバスに乗りました。車内はとても混んでいて、"
    "窓の外には色とりどりの傘が並んでいました。会社に着くと、同僚が温かいお茶を入れてくれました。"
    "午後の会議では新しい計画について話し合い、来月から東京と大阪で試験運用を始めることになりました。"
    "帰り道、本屋に寄って小説を一冊買いました。夜は家族と一緒に夕食を食べ、テレビでニュースを見ました。"
    "明日は晴れるそうです。カタカナのテスト：コンピュータ、ネットワーク、データベース。";
// Shared by GBK and gb18030. These are common characters that both encode in two bytes, so the
// gb18030 cases don't exercise its four-byte codes.
const char kChineseSimplified[] =
    "清晨，公园里已经有很多人在锻炼身体。老人们打太极拳，年轻人沿着湖边跑步，孩子们在草地上放风筝。"
    "附近的早餐店飘出豆浆和油条的香味，顾客排起了长队。上班的人匆匆走向地铁站，手里拿着热乎乎的包子。"
    "中午，办公室里的同事们一起讨论新项目的进度，大家都认为下个月可以完成第一阶段的工作。"
    "傍晚时分，夕阳把整个城市染成了金黄色，街道两旁的灯渐渐亮了起来。";
// Shared by EUC-KR and windows-949. ASCII spaces separate the words, so one-byte and two-byte
// codes alternate often, unlike in the Japanese and Chinese passages, which contain no ASCII.
const char kKorean[] =
    "아침 일찍 시장에 가면 상인들이 물건을 정리하느라 바쁩니다. 과일 가게에는 사과와 배가 가득하고, "
    "생선 가게 주인은 큰 소리로 손님을 부릅니다. 할머니는 작은 가게에서 따뜻한 국수를 팔고 계십니다. "
    "점심 시간이 되면 직장인들이 식당 앞에 줄을 서고, 오후에는 학생들이 도서관에서 공부를 합니다. "
    "저녁에는 가족이 모여 함께 밥을 먹으며 하루 동안 있었던 일을 이야기합니다. ";
// Shared by Big5 and windows-950.
const char kChineseTraditional[] =
    "颱風過後的早晨，街道上到處都是落葉和樹枝。居民們一早就出門清理家門口，鄰居之間互相幫忙，"
    "氣氛十分溫馨。市場裡的攤販重新擺出新鮮的蔬菜和水果，價格比平常稍微貴一些。學校宣布今天停課，"
    "孩子們高興地在公園裡玩耍。到了晚上，電力終於恢復，家家戶戶的燈光又亮了起來，大家都鬆了一口氣。";

// Seen from the charset under test: the first two pair it with UTF-16 and use the streaming calls,
// the last two pair it with UTF-8 and go through ucnv_convertEx. Both prepared() and runZyl()
// branch on this, so a new value needs handling in each.
enum Direction { kToUnicode, kFromUnicode, kToUTF8, kFromUTF8 };

// One measured conversion. The strings are borrowed pointers to literals and to the passages
// above, so nothing here is freed.
struct Case {
    const char *name;
    Direction direction;
    const char *charset;  // ours
    // The name iconv knows the same charset by, which may differ from ours: "windows-932" here is
    // "CP932" there.
    const char *iconvName;
    const char *text;
};

// Four rows per charset, one for each direction, for 11 charsets: 44 cases. A row's position is
// the case number that prepared(), runZyl() and the runner pass around. Nothing checks that a
// row's label agrees with its direction and charset, so keep them in step by hand.
const Case kCases[] = {
    {"windows-1252 to UTF-16", kToUnicode, "windows-1252", "CP1252", kWestern},
    {"UTF-16 to windows-1252", kFromUnicode, "windows-1252", "CP1252", kWestern},
    {"windows-1252 to UTF-8", kToUTF8, "windows-1252", "CP1252", kWestern},
    {"UTF-8 to windows-1252", kFromUTF8, "windows-1252", "CP1252", kWestern},
    {"ISO-8859-5 to UTF-16", kToUnicode, "ISO-8859-5", "ISO-8859-5", kRussian},
    {"UTF-16 to ISO-8859-5", kFromUnicode, "ISO-8859-5", "ISO-8859-5", kRussian},
    {"ISO-8859-5 to UTF-8", kToUTF8, "ISO-8859-5", "ISO-8859-5", kRussian},
    {"UTF-8 to ISO-8859-5", kFromUTF8, "ISO-8859-5", "ISO-8859-5", kRussian},
    {"Shift_JIS to UTF-16", kToUnicode, "Shift_JIS", "SHIFT_JIS", kJapanese},
    {"UTF-16 to Shift_JIS", kFromUnicode, "Shift_JIS", "SHIFT_JIS", kJapanese},
    {"Shift_JIS to UTF-8", kToUTF8, "Shift_JIS", "SHIFT_JIS", kJapanese},
    {"UTF-8 to Shift_JIS", kFromUTF8, "Shift_JIS", "SHIFT_JIS", kJapanese},
    {"EUC-JP to UTF-16", kToUnicode, "EUC-JP", "EUC-JP", kJapanese},
    {"UTF-16 to EUC-JP", kFromUnicode, "EUC-JP", "EUC-JP", kJapanese},
    {"EUC-JP to UTF-8", kToUTF8, "EUC-JP", "EUC-JP", kJapanese},
    {"UTF-8 to EUC-JP", kFromUTF8, "EUC-JP", "EUC-JP", kJapanese},
    {"GBK to UTF-16", kToUnicode, "GBK", "GBK", kChineseSimplified},
    {"UTF-16 to GBK", kFromUnicode, "GBK", "GBK", kChineseSimplified},
    {"GBK to UTF-8", kToUTF8, "GBK", "GBK", kChineseSimplified},
    {"UTF-8 to GBK", kFromUTF8, "GBK", "GBK", kChineseSimplified},
    {"EUC-KR to UTF-16", kToUnicode, "EUC-KR", "EUC-KR", kKorean},
    {"UTF-16 to EUC-KR", kFromUnicode, "EUC-KR", "EUC-KR", kKorean},
    {"EUC-KR to UTF-8", kToUTF8, "EUC-KR", "EUC-KR", kKorean},
    {"UTF-8 to EUC-KR", kFromUTF8, "EUC-KR", "EUC-KR", kKorean},
    {"Big5 to UTF-16", kToUnicode, "Big5", "BIG5", kChineseTraditional},
    {"UTF-16 to Big5", kFromUnicode, "Big5", "BIG5", kChineseTraditional},
    {"Big5 to UTF-8", kToUTF8, "Big5", "BIG5", kChineseTraditional},
    {"UTF-8 to Big5", kFromUTF8, "Big5", "BIG5", kChineseTraditional},
    {"windows-932 to UTF-16", kToUnicode, "windows-932", "CP932", kJapanese},
    {"UTF-16 to windows-932", kFromUnicode, "windows-932", "CP932", kJapanese},
    {"windows-932 to UTF-8", kToUTF8, "windows-932", "CP932", kJapanese},
    {"UTF-8 to windows-932", kFromUTF8, "windows-932", "CP932", kJapanese},
    {"windows-949 to UTF-16", kToUnicode, "windows-949", "CP949", kKorean},
    {"UTF-16 to windows-949", kFromUnicode, "windows-949", "CP949", kKorean},
    {"windows-949 to UTF-8", kToUTF8, "windows-949", "CP949", kKorean},
    {"UTF-8 to windows-949", kFromUTF8, "windows-949", "CP949", kKorean},
    {"windows-950 to UTF-16", kToUnicode, "windows-950", "CP950", kChineseTraditional},
    {"UTF-16 to windows-950", kFromUnicode, "windows-950", "CP950", kChineseTraditional},
    {"windows-950 to UTF-8", kToUTF8, "windows-950", "CP950", kChineseTraditional},
    {"UTF-8 to windows-950", kFromUTF8, "windows-950", "CP950", kChineseTraditional},
    {"gb18030 to UTF-16", kToUnicode, "gb18030", "GB18030", kChineseSimplified},
    {"UTF-16 to gb18030", kFromUnicode, "gb18030", "GB18030", kChineseSimplified},
    {"gb18030 to UTF-8", kToUTF8, "gb18030", "GB18030", kChineseSimplified},
    {"UTF-8 to gb18030", kFromUTF8, "gb18030", "GB18030", kChineseSimplified},
};
const int kCaseCount = (int)(sizeof(kCases) / sizeof(kCases[0]));

using zylbench::PreparedConversion;

// Builds case i on first request and returns the same object afterwards, so converters and input
// are set up once and reused. The list gets its full size at the start and never grows, which
// keeps earlier references valid.
PreparedConversion &prepared(int i) {
    static std::vector<PreparedConversion> all(kCaseCount);
    PreparedConversion &p = all[i];
    // A converter that is already set marks the case as built, so every branch below has to leave
    // p.cnv filled.
    if (p.cnv != nullptr) return p;
    const Case &c = kCases[i];
    switch (c.direction) {
    case kToUnicode:
    case kFromUnicode:
        // The last argument is true when the input is UTF-16 and the charset is the output.
        zylbench::prepareCharsetCase(p, c.charset, c.iconvName, c.text,
                                     c.direction == kFromUnicode);
        break;
    case kToUTF8:
    case kFromUTF8: {
        // Through ucnv_convertEx: p.cnv reads the input, p.target writes.
        zylbench::prepareCharsetCase(p, c.charset, c.iconvName, c.text, false);
        // This descriptor was opened for the charset and UTF-16. The UTF-8 cases need another
        // pair, named in the setInput calls below, so the old one is released first.
        iconv_close(p.cd);
        std::string utf8 = zylbench::repeatText(c.text, 16 * 1024);
        std::u16string u = zylbench::utf8ToUtf16(utf8);
        UErrorCode status = U_ZERO_ERROR;
        if (c.direction == kToUTF8) {
            // The charset's bytes are already in p from the preparation above. The copy keeps the
            // input independent of p while setInput works on it.
            std::string bytes = p.bytes;
            // The names follow iconv_open's order, destination first and source second, so the
            // other branch has them swapped.
            zylbench::setInput(p, u, bytes, false, "UTF-8", c.iconvName, c.name);
            // p.cnv already reads the charset here, so only the writing side is missing.
            p.target = ucnv_open("UTF-8", &status);
        } else {
            zylbench::setInput(p, u, utf8, false, c.iconvName, "UTF-8", c.name);
            // The charset's converter has to move to the writing side before p.cnv is replaced; in
            // the opposite order its handle would be lost.
            p.target = p.cnv;
            p.cnv = ucnv_open("UTF-8", &status);
        }
        break;
    }
    }
    return p;
}

// Runs our side of case i once. The preparation happens on the first call for a case, and later
// calls only look it up.
size_t runZyl(int i) {
    PreparedConversion &p = prepared(i);
    if (kCases[i].direction == kToUTF8 || kCases[i].direction == kFromUTF8) {
        return zylbench::convertExOnce(p);  // p.cnv reads the input, p.target writes
    }
    // This flag means "to Unicode", the opposite sense of the one prepareCharsetCase takes in
    // prepared(), so don't copy one expression to the other. For "GBK to UTF-16" it is true here
    // and false there.
    return zylbench::convertOnce(p, kCases[i].direction == kToUnicode);
}

// All that the shared runner knows of this benchmark: the number of cases, and functions that give
// the label, the prepared state and one run of ours for a case number from 0 to 43. The lambda
// captures nothing, as kCases is global.
const zylbench::IconvComparison kComparison = {kCaseCount, [](int i) { return kCases[i].name; },
                                               prepared, runZyl};

}  // namespace

// The runner reaches the cases only through kComparison, so a further charset needs no change
// here: new rows in kCases, and a passage if none of the present ones fits, are enough.
int main(int argc, char **argv) {
    return zylbench::runIconvComparison(argc, argv, kComparison, 26, 11);
}
