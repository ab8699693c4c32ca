// IDNA and nameprep on domain names in many scripts (built from words of the
// sample languages), against GNU libidn (idna_to_ascii_8z,
// idna_to_unicode_8z8z, stringprep with its nameprep profile) in the same
// run. Per script: every name to ASCII, every ASCII form back to Unicode, and
// nameprep of every name. Ours take UTF-16 (our interface), libidn takes
// UTF-8 (its own); both start from text prepared before timing. Also the
// open and close of the cached nameprep profile. Prints, per script and
// operation, the median time of each and the ratio libidn / zyl (> 1: we are
// faster; target: >= 3x on every script; opening a cached profile < 1 us).
// Before timing, the ASCII forms of both are compared.

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/idna.h"
#include "zyl/stringprep.h"

#ifdef ZYL_HAVE_IDN
#include <idna.h>
#include <stringprep.h>
#endif

namespace {

// Domain names per script, as a user would type them (some capitals).
struct Script {
    const char *name;
    std::vector<const char *> names;
};

// Each row has 8 names, the number the summary heading in main() states. Several names need
// mapping as well as encoding: nameprep folds the capitals, turns ß into ss, and makes the
// halfwidth ｶﾀｶﾅ fullwidth. Converting such a name to ASCII and back therefore does not restore
// the typed spelling.
const Script kScripts[] = {
    {"ascii",
     {"www.example.com", "news.bbc.co.uk", "Mail.Google.com", "en.wikipedia.org", "weather.gov",
      "shop.example-store.net", "API.github.com", "docs.python.org"}},
    {"de",
     {"www.bäckerei-müller.de", "München.de", "grüße-aus-köln.de", "straßenbahn.düsseldorf.de",
      "zürich-gemüse.ch", "fußball-bücher.de", "Über-uns.schön.at", "kräuter-öl.de"}},
    {"ru",
     {"москва.рф", "Новости.рф", "погода-в-москве.рф", "книги.магазин.рф", "путешествия.рф",
      "россия-спорт.рф", "кремль.москва.рф", "Президент.рф"}},
    {"el",
     {"ελληνικά.gr", "αθήνα.gr", "ειδήσεις.αθήνα.gr", "καιρός.gr", "Ταξίδια.gr",
      "θάλασσα-και-ήλιος.gr", "βιβλία.gr", "μουσική.gr"}},
    {"ja",
     {"日本語.jp", "東京.jp", "ニュース.東京.jp", "天気予報.jp", "料理-レシピ.jp", "旅行.さくら.jp",
      "大阪.jp", "ｶﾀｶﾅ.jp"}},
    {"zh",
     {"中文.cn", "北京.中国", "新闻.cn", "天气预报.cn", "购物.网址", "旅游.上海.cn", "美食.cn",
      "中国互联网络信息中心.中国"}},
    {"ko",
     {"한국어.kr", "서울.kr", "뉴스.서울.kr", "날씨.kr", "음식-여행.kr", "부산.kr", "쇼핑.한국",
      "대한민국.한국"}},
    {"vi",
     {"tiếng-việt.vn", "hà-nội.vn", "thời-tiết.vn", "du-lịch.vn", "phở.vn", "sài-gòn.vn",
      "tin-tức.vn", "Ẩm-thực.vn"}},
    {"ar",
     {"العربية.eg", "القاهرة.مصر", "أخبار.eg", "طقس.eg", "سفر.مصر", "مصر.eg", "كتب-عربية.eg",
      "موقع.وزارة-الاتصالات.مصر"}},
    {"he",
     {"עברית.il", "ירושלים.il", "חדשות.il", "מזג-אוויר.il", "ספרים.il", "תל-אביב.il",
      "אוניברסיטה.il", "מוזיקה.il"}},
    {"hi",
     {"हिन्दी.in", "दिल्ली.भारत", "समाचार.in", "मौसम.in", "यात्रा.in", "खाना.भारत", "मुंबई.in",
      "किताबें.in"}},
    {"th",
     {"ภาษาไทย.th", "กรุงเทพ.th", "ข่าว.th", "อากาศ.th", "ท่องเที่ยว.ไทย", "อาหาร.th", "เชียงใหม่.th",
      "หนังสือ.ไทย"}},
};
constexpr int kScriptCount = (int)(sizeof(kScripts) / sizeof(kScripts[0]));

// The values index kOpNames and travel as the second benchmark argument, so both lists and the
// loop bound in registerAll() must change together.
enum Op { kToASCII, kToUnicode, kNameprep };
const char *const kOpNames[] = {"to-ascii", "to-unicode", "nameprep"};

// Four parallel lists: index i is the same domain name in each. The 16-bit lists feed our calls
// and the 8-bit lists feed libidn, so neither side converts encodings while being timed.
struct Names {
    std::vector<std::u16string> unicode16, ascii16;
    std::vector<std::string> unicode8, ascii8;
};

const Names &names(int script) {
    // The lambda runs once, on the first call, and fills all scripts. Benchmarks call names()
    // before their timing loop, so this work is not measured.
    static std::vector<Names> all = [] {
        std::vector<Names> v;
        for (const Script &s : kScripts) {
            Names n;
            for (const char *name : s.names) {
                std::u16string u = zylbench::utf8ToUtf16(name);
                UChar ascii[256];
                UErrorCode status = U_ZERO_ERROR;
                // Our own converter makes the ASCII forms, and libidn's to-unicode runs decode
                // these same strings. A failure ends the program, because the lists would
                // otherwise lack a valid form for that name.
                int32_t length =
                    uidna_IDNToASCII(u.data(), (int32_t)u.size(), ascii, 256, 0, nullptr, &status);
                if (U_FAILURE(status)) {
                    fprintf(stderr, "%s: %s\n", name, u_errorName(status));
                    exit(1);
                }
                n.unicode16.push_back(u);
                n.unicode8.push_back(name);
                n.ascii16.emplace_back(ascii, (size_t)length);
                n.ascii8.push_back(zylbench::utf16ToUtf8(n.ascii16.back()));
            }
            v.push_back(n);
        }
        return v;
    }();
    return all[(size_t)script];
}

void BM_zyl(benchmark::State &state) {
    const Names &n = names((int)state.range(0));
    Op op = (Op)state.range(1);
    UErrorCode status = U_ZERO_ERROR;
    // Opened for all three operations although only nameprep uses it. It sits outside the loop, so
    // the other two are not charged for it.
    UStringPrepProfile *nameprep = usprep_open(nullptr, "uidna", &status);
    UChar dest[512];
    for (auto _ : state) {
        int32_t total = 0;
        for (size_t i = 0; i < n.unicode16.size(); ++i) {
            // The status is fresh for each name. ICU-style calls return at once when handed a
            // failed status, so a shared one would let a single failure turn the remaining calls
            // into no-ops and make the run look fast.
            UErrorCode ec = U_ZERO_ERROR;
            if (op == kToASCII) {
                const std::u16string &s = n.unicode16[i];
                total += uidna_IDNToASCII(s.data(), (int32_t)s.size(), dest, 512, 0, nullptr, &ec);
            } else if (op == kToUnicode) {
                // This operation reads the ASCII forms, while the other two read the names as
                // typed.
                const std::u16string &s = n.ascii16[i];
                total +=
                    uidna_IDNToUnicode(s.data(), (int32_t)s.size(), dest, 512, 0, nullptr, &ec);
            } else {
                const std::u16string &s = n.unicode16[i];
                total += usprep_prepare(nameprep, s.data(), (int32_t)s.size(), dest, 512, 0,
                                        nullptr, &ec);
            }
            // Makes the compiler treat the buffer as used, so it cannot drop the work that fills
            // it.
            benchmark::DoNotOptimize(dest);
        }
        benchmark::DoNotOptimize(total);
    }
    usprep_close(nameprep);
    // One item is one name: 1000 iterations over 8 names count as 8000 items.
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)n.unicode16.size());
}

void BM_zylOpenCached(benchmark::State &state) {
    UErrorCode status = U_ZERO_ERROR;
    // This handle stays open until after the loop, so each timed open finds the profile already in
    // use and the matching close is not the last one.
    UStringPrepProfile *held = usprep_open(nullptr, "uidna", &status);  // loaded once
    for (auto _ : state) {
        UErrorCode ec = U_ZERO_ERROR;
        UStringPrepProfile *p = usprep_open(nullptr, "uidna", &ec);
        benchmark::DoNotOptimize(p);
        usprep_close(p);
    }
    usprep_close(held);
}

#ifdef ZYL_HAVE_IDN
void BM_libidn(benchmark::State &state) {
    const Names &n = names((int)state.range(0));
    Op op = (Op)state.range(1);
    char buffer[1024];
    for (auto _ : state) {
        size_t total = 0;
        for (size_t i = 0; i < n.unicode8.size(); ++i) {
            if (op == kNameprep) {
                // stringprep() rewrites its buffer in place, so each pass needs a new copy of the
                // name. The copy is part of the measured time. The buffer is larger than the names
                // because mapping can lengthen the text.
                strcpy(buffer, n.unicode8[i].c_str());
                stringprep(buffer, sizeof(buffer), (Stringprep_profile_flags)0,
                           stringprep_nameprep);
                total += strlen(buffer);
                continue;
            }
            // libidn allocates the result and the caller frees it. Starting from null keeps the
            // free() below valid when a call fails without setting the pointer, and the length is
            // read only on success.
            char *out = nullptr;
            int rc = op == kToASCII ? idna_to_ascii_8z(n.unicode8[i].c_str(), &out, 0)
                                    : idna_to_unicode_8z8z(n.ascii8[i].c_str(), &out, 0);
            if (rc == IDNA_SUCCESS) {
                total += strlen(out);
            }
            free(out);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)n.unicode8.size());
}

// libidn must agree with us on every ASCII form before we time anything.
void compareAsciiForms() {
    for (int s = 0; s < kScriptCount; ++s) {
        const Names &n = names(s);
        for (size_t i = 0; i < n.unicode8.size(); ++i) {
            char *out = nullptr;
            int rc = idna_to_ascii_8z(n.unicode8[i].c_str(), &out, 0);
            // Letter case is ignored because domain names are case-insensitive and an all-ASCII
            // name such as Mail.Google.com may keep its capitals. The return code is tested first,
            // so a failed call's pointer is never compared.
            if (rc != IDNA_SUCCESS || strcasecmp(out, n.ascii8[i].c_str()) != 0) {
                printf("ASCII forms differ for %s: zyl %s, libidn %s\n", n.unicode8[i].c_str(),
                       n.ascii8[i].c_str(), rc == IDNA_SUCCESS ? out : "(failed)");
            }
            free(out);
        }
    }
}
#endif

void registerAll() {
    for (int s = 0; s < kScriptCount; ++s) {
        for (int op = 0; op < 3; ++op) {
            // Both libraries share this suffix and differ only in the prefix, as in
            // zyl/to-ascii/de and libidn/to-ascii/de. The argument order below must match range(0)
            // for the script and range(1) for the operation.
            std::string suffix = std::string("/") + kOpNames[op] + "/" + kScripts[s].name;
            auto add = [&](const char *who, void (*fn)(benchmark::State &)) {
                benchmark::RegisterBenchmark((who + suffix).c_str(), fn)
                    ->Args({s, op})
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true);
            };
            add("zyl", BM_zyl);
#ifdef ZYL_HAVE_IDN
            add("libidn", BM_libidn);
#endif
        }
    }
    benchmark::RegisterBenchmark("zyl/open-cached-profile", BM_zylOpenCached)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
#ifdef ZYL_HAVE_IDN
    // Registering only queues the benchmarks, so this comparison still comes before any timing.
    compareAsciiForms();
#endif
}

}  // namespace

int main(int argc, char **argv) {
    // The peer name equals the prefix used in registerAll(). It is passed even in a build without
    // libidn, where no benchmark carries it.
    return zylbench::runAgainstPeers(argc, argv, registerAll, "op/script (8 names)", {"libidn"});
}
