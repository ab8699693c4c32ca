// Fuzz target for loading conversion tables and converting with them.
//
// Input: a .cnv image (mutated from the seeds). It is written as a loose item
// of a private package and opened; a table that loads must then convert
// arbitrary bytes (the image itself and all byte values) to Unicode and
// arbitrary UTF-16 (including lone surrogates) back, in one call and in small
// chunks with the same output, and answer its queries. A table that does not
// load must fail with an error code, never crash.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zyl/converter.h"
#include "zyl/set.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

std::string gPackage;

void setUp() {
    if (!gPackage.empty()) {
        return;
    }
    // In memory where the machine has /dev/shm: every run writes its input
    // to a file.
    char inMemory[] = "/dev/shm/zyl-fuzz-cnv-XXXXXX";
    char pattern[] = "/tmp/zyl-fuzz-cnv-XXXXXX";
    const char *dir = mkdtemp(inMemory);
    if (dir == nullptr) {
        dir = mkdtemp(pattern);
    }
    CHECK(dir != nullptr);
    gPackage = std::string(dir) + "/fz";
    CHECK(mkdir(gPackage.c_str(), 0700) == 0);
}

// Converts `in` in chunks of `chunk` units (0: all at once) through a small
// output buffer, as a streaming caller does, with convert(&t, tl, &s, sl,
// flush, status) one conversion call: the output is what the calls wrote.
template <typename Out, typename In, typename Convert>
Out convertInChunks(const In &in, size_t chunk, UErrorCode *status, Convert convert) {
    Out out;
    typename Out::value_type buffer[64];
    size_t pos = 0;
    do {
        size_t n = chunk == 0 ? in.size() - pos : std::min(chunk, in.size() - pos);
        const typename In::value_type *s = in.data() + pos;
        const typename In::value_type *sl = s + n;
        UBool flush = pos + n == in.size();
        for (;;) {
            typename Out::value_type *t = buffer;
            convert(&t, buffer + 64, &s, sl, flush, status);
            out.append(buffer, t);
            if (*status != U_BUFFER_OVERFLOW_ERROR) {
                break;
            }
            *status = U_ZERO_ERROR;
        }
        CHECK(U_FAILURE(*status) || s == sl);
        pos += n;
    } while (pos < in.size() && U_SUCCESS(*status));
    return out;
}

std::u16string toUnicode(UConverter *cnv, const std::string &in, size_t chunk, UErrorCode *status) {
    ucnv_resetToUnicode(cnv);
    return convertInChunks<std::u16string>(
        in, chunk, status,
        [cnv](UChar **t, UChar *tl, const char **s, const char *sl, UBool flush, UErrorCode *ec) {
            ucnv_toUnicode(cnv, t, tl, s, sl, nullptr, flush, ec);
        });
}

std::string fromUnicode(UConverter *cnv, const std::u16string &in, size_t chunk,
                        UErrorCode *status) {
    ucnv_resetFromUnicode(cnv);
    return convertInChunks<std::string>(
        in, chunk, status,
        [cnv](char **t, char *tl, const UChar **s, const UChar *sl, UBool flush, UErrorCode *ec) {
            ucnv_fromUnicode(cnv, t, tl, s, sl, nullptr, flush, ec);
        });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    setUp();
    std::string file = gPackage + "/fuzz.cnv";
    FILE *f = fopen(file.c_str(), "wb");
    CHECK(f != nullptr);
    if (size > 0) {
        fwrite(data, 1, size, f);
    }
    fclose(f);

    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_openPackage(gPackage.c_str(), "fuzz", &status);
    if (cnv == nullptr) {
        CHECK(U_FAILURE(status));
        return 0;
    }
    CHECK(U_SUCCESS(status));

    std::string bytes(reinterpret_cast<const char *>(data), size > 512 ? 512 : size);
    for (int b = 0; b < 256; ++b) {
        bytes += (char)b;
    }
    std::u16string text;
    for (size_t i = 0; i + 1 < size && text.size() < 256; i += 2) {
        text += (char16_t)(data[i] | (data[i + 1] << 8));
    }
    text += u"A\u00e9\u4e00\U00010000\xd800z\u0063\u030c";

    for (UBool fallback : {false, true}) {
        ucnv_setFallback(cnv, fallback);
        UErrorCode s1 = U_ZERO_ERROR, s2 = U_ZERO_ERROR;
        std::u16string whole = toUnicode(cnv, bytes, 0, &s1);
        std::u16string pieces = toUnicode(cnv, bytes, 3, &s2);
        CHECK(s1 == s2);
        CHECK(whole == pieces);
        s1 = s2 = U_ZERO_ERROR;
        std::string back = fromUnicode(cnv, text, 0, &s1);
        std::string backPieces = fromUnicode(cnv, text, 2, &s2);
        CHECK(s1 == s2);
        CHECK(back == backPieces);
        s1 = U_ZERO_ERROR;
        fromUnicode(cnv, whole, 0, &s1);
    }

    UErrorCode s = U_ZERO_ERROR;
    ucnv_getName(cnv, &s);
    ucnv_getType(cnv);
    ucnv_getMaxCharSize(cnv);
    UBool starters[256];
    s = U_ZERO_ERROR;
    ucnv_getStarters(cnv, starters, &s);
    USet *set = uset_openEmpty();
    s = U_ZERO_ERROR;
    ucnv_getUnicodeSet(cnv, set, UCNV_ROUNDTRIP_AND_FALLBACK_SET, &s);
    uset_close(set);
    ucnv_close(cnv);
    ucnv_flushCache();
    return 0;
}
