// Fuzz target for the table-driven charsets of the data package.
//
// Input: byte 0 picks the charset, byte 1 seeds the chunk sizes; the rest is
// the text, read as charset bytes and, as UTF-8, the other way. Checked
// invariants:
// - to Unicode in one call, in random chunks, and one code point at a time
//   (getNextUChar) give the same output;
// - an illegal sequence never takes the text after it: of the bytes an
//   error names (more than one), either all but the last make a sequence
//   that needs more bytes, or the last byte cannot start a character;
// - charset to UTF-8 and UTF-8 to charset through ucnv_convertEx, in chunks
//   (the direct paths), equal the conversion through UTF-16;
// - the same conversions with offsets name only positions inside the input.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zyl/converter.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

struct Charset {
    const char *name;
    bool siso;  // SI/SO tables resume in the state of the error: no resync check
};

const Charset kCharsets[] = {
    {"Shift_JIS", false},   {"windows-932", false}, {"EUC-JP", false},  {"EUC-KR", false},
    {"windows-949", false}, {"EUC-TW", false},      {"GBK", false},     {"gb18030", false},
    {"Big5", false},        {"Big5-HKSCS", false},  {"JOHAB", false},   {"windows-1252", false},
    {"orv-37", false},      {"orv-930", true},      {"orv-1390", true},
};
const size_t kCharsetCount = sizeof(kCharsets) / sizeof(kCharsets[0]);

struct Random {
    uint32_t state;
    size_t next(size_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    }
};

UConverter *open(const char *name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    CHECK(U_SUCCESS(status) && cnv != nullptr);
    return cnv;
}

// The status a fresh converter ends with on these bytes (stop on errors).
UErrorCode alone(const char *name, const std::string &bytes) {
    UConverter *cnv = open(name);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    UChar out[16];
    UChar *t = out;
    const char *s = bytes.data();
    ucnv_toUnicode(cnv, &t, out + 16, &s, s + bytes.size(), nullptr, true, &status);
    ucnv_close(cnv);
    return status;
}

// Records the bytes of every illegal or truncated sequence, then substitutes.
struct Recorder {
    std::vector<std::string> illegal;
};

void recordAndSubstitute(const void *context, UConverterToUnicodeArgs *args, const char *units,
                         int32_t length, UConverterCallbackReason reason, UErrorCode *status) {
    if (reason == UCNV_ILLEGAL && length > 1) {
        static_cast<Recorder *>(const_cast<void *>(context))->illegal.emplace_back(units, length);
    }
    UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, reason, status);
}

std::u16string toUnicode(UConverter *cnv, const std::string &in, Random *random, size_t maxChunk,
                         UErrorCode *status) {
    std::u16string out;
    ucnv_resetToUnicode(cnv);
    size_t pos = 0;
    do {
        size_t end =
            maxChunk == 0 ? in.size() : std::min(in.size(), pos + 1 + random->next(maxChunk));
        const char *s = in.data() + pos;
        const char *limit = in.data() + end;
        for (;;) {
            // Exactly as large as the target: a write past it is an error.
            size_t size = 1 + random->next(16);
            std::vector<UChar> buffer(size);
            std::vector<int32_t> offsetBuffer(size);
            UChar *target = buffer.data();
            int32_t *offsets = offsetBuffer.data();
            UChar *t = target;
            const char *callStart = s;
            *status = U_ZERO_ERROR;
            ucnv_toUnicode(cnv, &t, target + size, &s, limit, offsets, end == in.size(), status);
            for (UChar *p = target; p < t; ++p) {
                int32_t o = offsets[p - target];
                CHECK(o >= -1 && o < limit - callStart);
                out.push_back((char16_t)(*p));
            }
            if (*status != U_BUFFER_OVERFLOW_ERROR) break;
        }
        CHECK(U_FAILURE(*status) || s == limit);
        pos = end;
    } while (pos < in.size() && U_SUCCESS(*status));
    return out;
}

// ucnv_convertEx from one converter to the other in chunks of the source.
std::string convertEx(UConverter *to, UConverter *from, const std::string &in, Random *random,
                      UErrorCode *status) {
    std::string out;
    ucnv_resetToUnicode(from);
    ucnv_resetFromUnicode(to);
    UChar pivot[48];
    UChar *ps = pivot, *pt = pivot;
    const char *s = in.data(), *end = s + in.size();
    do {
        const char *limit = end - s > 0 ? s + 1 + random->next(end - s) : end;
        for (;;) {
            std::vector<char> buffer(4 + random->next(60));
            char *t = buffer.data();
            *status = U_ZERO_ERROR;
            ucnv_convertEx(to, from, &t, buffer.data() + buffer.size(), &s, limit, pivot, &ps, &pt,
                           pivot + 48, false, limit == end, status);
            out.append(buffer.data(), t);
            if (*status != U_BUFFER_OVERFLOW_ERROR) break;
        }
    } while (s < end && U_SUCCESS(*status));
    if (*status == U_STRING_NOT_TERMINATED_WARNING) *status = U_ZERO_ERROR;
    return out;
}

std::string fromUnicode(UConverter *cnv, const std::u16string &in, UErrorCode *status) {
    std::string out(in.size() * 4 + 16, '\0');
    int32_t n =
        ucnv_fromUChars(cnv, &out[0], (int32_t)(out.size()),
                        reinterpret_cast<const UChar *>(in.data()), (int32_t)(in.size()), status);
    out.resize(U_SUCCESS(*status) ? n : 0);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2 || size > 2 + 1024) return 0;  // longer texts only slow the run
    const Charset &charset = kCharsets[data[0] % kCharsetCount];
    const std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
    Random random{data[1]};

    UConverter *cnv = open(charset.name);
    Recorder recorder;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, recordAndSubstitute, &recorder, nullptr, nullptr, &status);
    std::u16string whole = toUnicode(cnv, text, &random, 0, &status);
    CHECK(U_SUCCESS(status));
    std::vector<std::string> illegal = recorder.illegal;
    std::u16string pieces = toUnicode(cnv, text, &random, 1 + data[1] % 5, &status);
    CHECK(U_SUCCESS(status) && pieces == whole);

    std::u16string next;
    ucnv_resetToUnicode(cnv);
    const char *s = text.data(), *limit = s + text.size();
    for (;;) {
        status = U_ZERO_ERROR;
        UChar32 c = ucnv_getNextUChar(cnv, &s, limit, &status);
        if (status == U_INDEX_OUTOFBOUNDS_ERROR) break;
        CHECK(U_SUCCESS(status) && c >= 0 && c <= 0x10ffff);
        if (c <= 0xffff) {
            next += (char16_t)c;
        } else {
            next += (char16_t)(0xd7c0 + (c >> 10));
            next += (char16_t)(0xdc00 | (c & 0x3ff));
        }
    }
    CHECK(next == whole);

    if (!charset.siso) {
        for (const std::string &bytes : illegal) {
            UErrorCode head = alone(charset.name, bytes.substr(0, bytes.size() - 1));
            UErrorCode last = alone(charset.name, bytes.substr(bytes.size() - 1));
            CHECK(head == U_TRUNCATED_CHAR_FOUND || last == U_ILLEGAL_CHAR_FOUND);
        }
    }

    // Through UTF-8, both ways, equal to the conversion through UTF-16.
    UConverter *utf8 = open("UTF-8");
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    status = U_ZERO_ERROR;
    std::string toUtf8 = convertEx(utf8, cnv, text, &random, &status);
    CHECK(U_SUCCESS(status));
    status = U_ZERO_ERROR;
    CHECK(toUtf8 == fromUnicode(utf8, whole, &status));
    status = U_ZERO_ERROR;
    std::u16string fromUtf8Text = toUnicode(utf8, text, &random, 0, &status);
    status = U_ZERO_ERROR;
    std::string expected = fromUnicode(cnv, fromUtf8Text, &status);
    CHECK(U_SUCCESS(status));
    status = U_ZERO_ERROR;
    std::string direct = convertEx(cnv, utf8, text, &random, &status);
    CHECK(U_SUCCESS(status) && direct == expected);
    ucnv_close(utf8);
    ucnv_close(cnv);
    return 0;
}
