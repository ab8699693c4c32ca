// The stateful converters ISO-2022-JP, ISO-2022-KR and HZ in both directions
// through the streaming calls, against glibc iconv on the same text.
// Throughput counts input bytes (UTF-16 input counts 2 bytes per unit; for
// HZ both sides are timed on the same text and counted by our HZ bytes).
// glibc has no HZ: its stand-in is GB2312 (EUC-CN), the same characters
// without the shift sequences. After the benchmark table a summary prints
// the median MB/s of both and our ratio (> 1: faster).
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/converter.h"

namespace {

// Passages of our own, with line ends (mail-like text starts every line in
// ASCII), repeated to about 16 KB.
const char kJapanese[] =
    "件名：来週の打ち合わせについて\n"
    "山田様\n"
    "いつもお世話になっております。先日お話しした新しい計画について、来週の火曜日に"
    "打ち合わせをお願いできますでしょうか。場所は東京本社の三階会議室を予定しています。\n"
    "資料は月曜日までにメールでお送りします。ご都合の悪い場合は、お手数ですがご連絡ください。\n"
    "よろしくお願いいたします。\n"
    "鈴木\n";
const char kKorean[] =
    "제목: 다음 주 회의 일정\n"
    "김 과장님께,\n"
    "안녕하십니까. 지난번에 말씀드린 새 프로젝트에 관하여 다음 주 화요일 오후 두 시에 "
    "회의를 하고자 합니다. 장소는 본사 삼층 회의실입니다.\n"
    "자료는 월요일까지 이메일로 보내 드리겠습니다. 사정이 여의치 않으시면 연락 주십시오.\n"
    "감사합니다.\n"
    "이 대리 드림\n";
const char kChinese[] =
    "主题：下周会议安排\n"
    "王经理：\n"
    "您好！关于上次提到的新项目，我们计划在下周二下午两点召开会议，地点在总部三楼会议室。\n"
    "相关资料将在周一之前通过电子邮件发送给您。如果时间不方便，请及时与我们联系。\n"
    "谢谢！\n"
    "李明\n";

enum Direction { kToUnicode, kFromUnicode };

struct Case {
    const char *name;
    Direction direction;
    const char *charset;    // ours
    const char *iconvName;  // glibc's: the same charset, or the stand-in
    bool standIn;
    const char *text;
};

const Case kCases[] = {
    {"ISO-2022-JP to UTF-16", kToUnicode, "ISO-2022-JP", "ISO-2022-JP", false, kJapanese},
    {"UTF-16 to ISO-2022-JP", kFromUnicode, "ISO-2022-JP", "ISO-2022-JP", false, kJapanese},
    {"ISO-2022-KR to UTF-16", kToUnicode, "ISO-2022-KR", "ISO-2022-KR", false, kKorean},
    {"UTF-16 to ISO-2022-KR", kFromUnicode, "ISO-2022-KR", "ISO-2022-KR", false, kKorean},
    {"HZ to UTF-16", kToUnicode, "HZ", "GB2312", true, kChinese},
    {"UTF-16 to HZ", kFromUnicode, "HZ", "GB2312", true, kChinese},
};
const int kCaseCount = (int)(sizeof(kCases) / sizeof(kCases[0]));

using zylbench::PreparedConversion;

PreparedConversion &prepared(int i) {
    static std::vector<PreparedConversion> all(kCaseCount);
    static std::vector<std::string> standInBytes(kCaseCount);
    PreparedConversion &p = all[i];
    if (p.cnv != nullptr) return p;
    const Case &c = kCases[i];
    bool fromUnicode = c.direction == kFromUnicode;
    zylbench::prepareCharsetCase(p, c.charset, c.iconvName, c.text, fromUnicode);
    p.standIn = c.standIn;
    if (c.standIn && !fromUnicode) {
        // iconv decodes the stand-in's bytes of the same text.
        std::string text = zylbench::repeatText(c.text, 16 * 1024);
        iconv_t cd = iconv_open(c.iconvName, "UTF-8");
        std::string &gb = standInBytes[i];
        gb.assign(text.size() * 2, '\0');
        char *in = text.data();
        size_t inLeft = text.size();
        char *out = gb.data();
        size_t outLeft = gb.size();
        if (cd == (iconv_t)-1 || iconv(cd, &in, &inLeft, &out, &outLeft) == (size_t)-1) {
            perror(c.iconvName);
            abort();
        }
        iconv_close(cd);
        gb.resize(gb.size() - outLeft);
        p.iconvInput = gb.data();
        p.standInBytes = gb.size();
    }
    return p;
}

size_t runZyl(int i) {
    return zylbench::convertOnce(prepared(i), kCases[i].direction == kToUnicode);
}

const zylbench::IconvComparison kComparison = {kCaseCount, [](int i) { return kCases[i].name; },
                                               prepared, runZyl};

}  // namespace

int main(int argc, char **argv) {
    return zylbench::runIconvComparison(argc, argv, kComparison, 26, 11);
}
