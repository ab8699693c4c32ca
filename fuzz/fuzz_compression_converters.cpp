// Fuzz target for UTF-7, IMAP mailbox names, SCSU, BOCU-1 and LMBCS in both
// directions.
//
// Input: byte 0 picks the converter, byte 1 the callback, byte 2 seeds how
// the input is split into calls and how small the targets are; the rest is
// read as bytes (to Unicode) and as UTF-16 units (from Unicode, lone
// surrogates included). Checked invariants:
// - one call and random pieces into random small targets give the same
//   output, the same offsets where both know them, and the same final error,
//   in both directions;
// - offsets are -1 or lie inside the input (or at its end, for an error
//   found there: an IMAP run that is never closed), and never go back;
// - the UTF-16 text comes back from its encoding (SCSU turns unpaired
//   surrogates into U+FFFD; LMBCS cannot hold U+F601..U+F6FF and the
//   noncharacters FFFE and FFFF in its raw form);
// - getNextUChar reads the code points of that encoding;
// - a clone made in the middle of a stream goes on as the original;
// - bytes that are always text of their own (UTF-7's direct characters that
//   are not base64, BOCU-1's bytes up to 0x20 that are no trail bytes) come
//   out as themselves, in order, whatever precedes them.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/conversion/conversion_stream.h"
#include "zyl/converter.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

const char *const kConverters[] = {
    "UTF-7",   "UTF-7,version=1", "IMAP-mailbox-name", "SCSU",     "SCSU,locale=ja",   "BOCU-1",
    "LMBCS-1", "LMBCS-5",         "LMBCS-16",          "LMBCS-19", "LMBCS-1,locale=ru"};
const size_t kConverterCount = sizeof(kConverters) / sizeof(kConverters[0]);

struct Callback {
    UConverterToUCallback toU;
    UConverterFromUCallback fromU;
};

const Callback kCallbacks[] = {
    {UCNV_TO_U_CALLBACK_SUBSTITUTE, UCNV_FROM_U_CALLBACK_SUBSTITUTE},
    {UCNV_TO_U_CALLBACK_SKIP, UCNV_FROM_U_CALLBACK_SKIP},
    {UCNV_TO_U_CALLBACK_STOP, UCNV_FROM_U_CALLBACK_STOP},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE},
};
const size_t kCallbackCount = sizeof(kCallbacks) / sizeof(kCallbacks[0]);

// A small generator for the pieces, so that a run repeats exactly.
struct Pieces {
    uint32_t state;
    size_t next(size_t bound) {
        state = state * 1664525u + 1013904223u;
        return 1 + (state >> 8) % bound;
    }
};

template <typename Out>
using Run = zyltest::Conversion<Out>;

Run<std::u16string> toU(UConverter *cnv, const std::string &in, Pieces *pieces) {
    ucnv_resetToUnicode(cnv);
    return zyltest::convertStream<std::u16string, UChar, char>(cnv, in, pieces, 16, ucnv_toUnicode);
}

Run<std::string> fromU(UConverter *cnv, const std::u16string &in, Pieces *pieces) {
    ucnv_resetFromUnicode(cnv);
    return zyltest::convertStream<std::string, char, UChar>(cnv, in, pieces, 16, ucnv_fromUnicode);
}

template <typename Out>
void checkSame(const Run<Out> &whole, const Run<Out> &split) {
    CHECK(whole.offsetsInCalls && split.offsetsInCalls);
    CHECK(whole.status == split.status);
    CHECK(whole.out == split.out);
    int32_t last = -1;
    for (size_t i = 0; i < whole.offsets.size(); ++i) {
        CHECK(split.offsets[i] == -1 || split.offsets[i] == whole.offsets[i]);
        if (whole.offsets[i] >= 0) {
            CHECK(whole.offsets[i] >= last);
            last = whole.offsets[i];
        }
    }
}

std::u16string decodedFeed(UConverter *cnv, const std::string &bytes, UBool flush) {
    UErrorCode status = U_ZERO_ERROR;
    std::u16string out = zyltest::feedToUnicode(cnv, bytes, flush, &status);
    CHECK(U_SUCCESS(status));
    return out;
}

// Whether every byte of in for which isText holds comes out as that
// character, in order.
template <typename IsText>
void checkTextKept(const std::string &in, const std::u16string &out, IsText isText) {
    size_t j = 0;
    for (unsigned char b : in) {
        if (!isText(b)) continue;
        while (j < out.size() && out[j] != b) ++j;
        CHECK(j < out.size());
        ++j;
    }
}

bool isUTF7TextByte(unsigned char b) {
    bool base64 = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                  b == '+' || b == '/';
    return ((b >= 0x20 && b <= 0x7d && b != '\\') || b == '\t' || b == '\n' || b == '\r') &&
           !base64 && b != '-';
}

bool isIMAPTextByte(unsigned char b) {
    bool base64 = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                  b == '+' || b == ',';
    return b >= 0x20 && b <= 0x7e && !base64 && b != '-' && b != '&';
}

bool isBOCU1TextByte(unsigned char b) {
    return b == 0 || (b >= 0x07 && b <= 0x0f) || b == 0x1a || b == 0x1b || b == 0x20;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3 || size > 3 + 1024) return 0;  // longer texts only slow the run
    const char *name = kConverters[data[0] % kConverterCount];
    const Callback &callback = kCallbacks[data[1] % kCallbackCount];
    Pieces pieces{data[2]};
    std::string bytes(reinterpret_cast<const char *>(data + 3), size - 3);
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    }

    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    CHECK(U_SUCCESS(status));
    ucnv_setToUCallBack(cnv, callback.toU, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(cnv, callback.fromU, nullptr, nullptr, nullptr, &status);
    CHECK(U_SUCCESS(status));

    Run<std::u16string> decoded = toU(cnv, bytes, nullptr);
    checkSame(decoded, toU(cnv, bytes, &pieces));
    Run<std::string> encoded = fromU(cnv, text, nullptr);
    checkSame(encoded, fromU(cnv, text, &pieces));

    bool substitutes = callback.toU == UCNV_TO_U_CALLBACK_SUBSTITUTE;
    if (substitutes && strncmp(name, "UTF-7", 5) == 0)
        checkTextKept(bytes, decoded.out, isUTF7TextByte);
    if (substitutes && strncmp(name, "IMAP", 4) == 0)
        checkTextKept(bytes, decoded.out, isIMAPTextByte);
    if (substitutes && strcmp(name, "BOCU-1") == 0)
        checkTextKept(bytes, decoded.out, isBOCU1TextByte);

    // The text comes back: from a clean encoding with the substitute callback.
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string expected;
    bool scsu = strncmp(name, "SCSU", 4) == 0, lmbcs = strncmp(name, "LMBCS", 5) == 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool paired = (c >= 0xd800 && c < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 &&
                       text[i + 1] < 0xe000);
        if (scsu && c >= 0xd800 && c < 0xe000 && !paired &&
            !(c >= 0xdc00 && i > 0 && text[i - 1] >= 0xd800 && text[i - 1] < 0xdc00)) {
            c = 0xfffd;
        }
        if (lmbcs && (c >= 0xfffe || ((c & 0xff00) == 0xf600 && (c & 0xff) != 0))) continue;
        expected += c;
    }
    Run<std::string> clean = fromU(cnv, lmbcs ? expected : text, nullptr);
    CHECK(U_SUCCESS(clean.status));
    Run<std::u16string> back = toU(cnv, clean.out, nullptr);
    CHECK(U_SUCCESS(back.status));
    CHECK(back.out == expected);

    // getNextUChar reads the same code points.
    ucnv_resetToUnicode(cnv);
    const char *s = clean.out.data();
    const char *sl = s + clean.out.size();
    std::u16string read;
    for (;;) {
        status = U_ZERO_ERROR;
        UChar32 c = ucnv_getNextUChar(cnv, &s, sl, &status);
        if (status == U_INDEX_OUTOFBOUNDS_ERROR) break;
        CHECK(U_SUCCESS(status));
        if (c <= 0xffff) {
            read += char16_t(c);
        } else {
            read += char16_t(0xd7c0 + (c >> 10));
            read += char16_t(0xdc00 | (c & 0x3ff));
        }
        CHECK(read.size() <= expected.size());
    }
    CHECK(read == expected);

    // A clone made in the middle of the stream goes on as the original.
    size_t half = clean.out.size() / 2;
    ucnv_resetToUnicode(cnv);
    std::u16string first = decodedFeed(cnv, clean.out.substr(0, half), false);
    char storage[U_CNV_SAFECLONE_BUFFERSIZE];
    int32_t cloneSize = sizeof(storage);
    status = U_ZERO_ERROR;
    UConverter *clone = ucnv_safeClone(cnv, storage, &cloneSize, &status);
    CHECK(clone != nullptr);
    std::u16string rest = decodedFeed(clone, clean.out.substr(half), true);
    CHECK(rest == decodedFeed(cnv, clean.out.substr(half), true));
    CHECK(first + rest == expected);
    ucnv_close(clone);
    ucnv_close(cnv);
    return 0;
}
