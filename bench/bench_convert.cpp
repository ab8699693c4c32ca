// Converter speed: UTF-8, UTF-16, Latin-1 and US-ASCII through the streaming
// converter calls (ucnv_toUnicode / ucnv_fromUnicode) and UTF-8 <-> Latin-1
// through ucnv_convertEx, against glibc iconv on the same text. Throughput
// counts input bytes (UTF-16 input counts 2 bytes per unit). After the
// benchmark table a summary prints the median MB/s of both and our ratio.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "zyl/converter.h"

namespace {

// Passages of our own, repeated to about 8 KB.
const char kMultilingual[] =
    "Price: 12 € (≈ 13 $); Größe XL — 東京 2020, Москва, ok 👍 done. Ελληνικά κείμενα "
    "and 😀 emoji; العربية; नमस्ते. Съешь же ещё этих мягких французских булок. "
    "我能吞下玻璃而不伤身体。いろはにほへとちりぬるを. The committee met at 10:30. ";
// Every character here is at or below U+00FF, such as ÿ and ß, because the Latin-1 cases use this
// text and ISO-8859-1 has no byte for anything higher.
const char kLatin1Compatible[] =
    "Le coeur déçu mais l'âme plutôt naïve, Louÿs rêva de crapaüter en canoë au delà des "
    "îles. Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich. "
    "El pingüino Wenceslao hizo kilómetros bajo exhaustiva lluvia y frío. ";
const char kAscii[] = "The quick brown fox jumps over the lazy dog while the committee reviews the "
                      "quarterly figures, 42 tables and 7 charts, before lunch. ";

// The buffer has one unit per input byte plus room for a terminator. UTF-8 never gives more units
// than bytes: € is 3 bytes and 1 unit, 👍 is 4 bytes and 2 units. The returned length then trims
// the string.
std::u16string toUtf16(const std::string &utf8) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("UTF-8", &status);
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t n = ucnv_toUChars(cnv, out.data(), (int32_t)out.size(), utf8.data(),
                              (int32_t)utf8.size(), &status);
    ucnv_close(cnv);
    out.resize((size_t)n);
    return out;
}

// Encodes the prepared UTF-16 text for the cases that read bytes. Four bytes per unit covers the
// charsets in kCases: a BMP character needs at most 3 bytes in UTF-8, and a surrogate pair needs 4
// for its two units.
std::string fromUtf16(const std::u16string &s, const char *charset) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(charset, &status);
    std::string out(s.size() * 4 + 4, '\0');
    int32_t n =
        ucnv_fromUChars(cnv, out.data(), (int32_t)out.size(), s.data(), (int32_t)s.size(), &status);
    ucnv_close(cnv);
    out.resize((size_t)n);
    return out;
}

enum Direction { kToUnicode, kFromUnicode, kConvertEx };

// One measured case: bytes of `charset` to UTF-16, UTF-16 to `charset`, or
// (kConvertEx) bytes of `charset` to bytes of `target`.
struct Case {
    const char *name;
    Direction direction;
    // The output charset for kFromUnicode, the input charset for the other two directions.
    const char *charset;
    const char *target;  // kConvertEx only
    const char *iconvFrom;
    const char *iconvTo;
    const char *text;
};

// A row's position identifies the case: prepared(), runZyl() and the name lambda take the same
// index. The iconv side says UTF-16LE rather than UTF-16 so that glibc writes no byte order mark.
const Case kCases[] = {
    {"UTF-8 to UTF-16", kToUnicode, "UTF-8", nullptr, "UTF-8", "UTF-16LE", kMultilingual},
    {"UTF-16 to UTF-8", kFromUnicode, "UTF-8", nullptr, "UTF-16LE", "UTF-8", kMultilingual},
    {"UTF-16BE to UTF-16", kToUnicode, "UTF-16BE", nullptr, "UTF-16BE", "UTF-16LE", kMultilingual},
    {"UTF-16 to UTF-16BE", kFromUnicode, "UTF-16BE", nullptr, "UTF-16LE", "UTF-16BE",
     kMultilingual},
    {"Latin-1 to UTF-16", kToUnicode, "ISO-8859-1", nullptr, "ISO-8859-1", "UTF-16LE",
     kLatin1Compatible},
    {"UTF-16 to Latin-1", kFromUnicode, "ISO-8859-1", nullptr, "UTF-16LE", "ISO-8859-1",
     kLatin1Compatible},
    {"ASCII to UTF-16", kToUnicode, "US-ASCII", nullptr, "US-ASCII", "UTF-16LE", kAscii},
    {"UTF-16 to ASCII", kFromUnicode, "US-ASCII", nullptr, "UTF-16LE", "US-ASCII", kAscii},
    {"UTF-8 to Latin-1 (convertEx)", kConvertEx, "UTF-8", "ISO-8859-1", "UTF-8", "ISO-8859-1",
     kLatin1Compatible},
    {"Latin-1 to UTF-8 (convertEx)", kConvertEx, "ISO-8859-1", "UTF-8", "ISO-8859-1", "UTF-8",
     kLatin1Compatible},
};
const int kCaseCount = (int)(sizeof(kCases) / sizeof(kCases[0]));

using zylbench::PreparedConversion;

// Builds a case on first request and returns the same object afterwards; a non-null cnv marks it
// as built. The vector has its full size from the start, so references handed out earlier stay
// valid.
PreparedConversion &prepared(int i) {
    static std::vector<PreparedConversion> all(kCaseCount);
    PreparedConversion &p = all[i];
    if (p.cnv == nullptr) {
        const Case &c = kCases[i];
        std::u16string u = toUtf16(zylbench::repeatText(c.text, 8 * 1024));
        UErrorCode status = U_ZERO_ERROR;
        p.cnv = ucnv_open(c.charset, &status);
        if (c.direction == kConvertEx) p.target = ucnv_open(c.target, &status);
        if (U_FAILURE(status)) {
            fprintf(stderr, "%s: %s\n", c.name, u_errorName(status));
            abort();
        }
        // UTF-16 input needs no byte string, so an empty one is passed. The other directions,
        // convertEx included, get the text encoded in c.charset.
        bool fromUnicode = c.direction == kFromUnicode;
        zylbench::setInput(p, u, fromUnicode ? std::string() : fromUtf16(u, c.charset), fromUnicode,
                           c.iconvTo, c.iconvFrom, c.name);
    }
    return p;
}

size_t runZyl(int i) {
    PreparedConversion &p = prepared(i);
    UErrorCode status = U_ZERO_ERROR;
    switch (kCases[i].direction) {
    case kToUnicode: {
        // The output buffer is sized in bytes, so its limit is halved to count units and the
        // result doubled back: 3000 units written return 6000.
        UChar *target = reinterpret_cast<UChar *>(p.out.data());
        const char *source = p.bytes.data();
        // The whole text goes in with flush set, so the converter treats it as complete and the
        // next run can start afresh. The call advances target, which gives the output length.
        ucnv_toUnicode(p.cnv, &target, target + p.out.size() / 2, &source, source + p.bytes.size(),
                       nullptr, true, &status);
        return (size_t)(target - reinterpret_cast<UChar *>(p.out.data())) * 2;
    }
    case kFromUnicode: {
        char *target = p.out.data();
        const UChar *source = p.units.data();
        ucnv_fromUnicode(p.cnv, &target, target + p.out.size(), &source, source + p.units.size(),
                         nullptr, true, &status);
        return (size_t)(target - p.out.data());
    }
    case kConvertEx: return zylbench::convertExOnce(p);
    }
    return 0;
}

const zylbench::IconvComparison kComparison = {kCaseCount, [](int i) { return kCases[i].name; },
                                               prepared, runZyl};

}  // namespace

int main(int argc, char **argv) {
    return zylbench::runIconvComparison(argc, argv, kComparison, 30, 21);
}
