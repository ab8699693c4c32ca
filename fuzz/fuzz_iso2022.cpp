// Fuzz target for the stateful converters: the ISO-2022 variants (Japanese
// versions 0-4, Korean 0-1, Chinese 0-1), HZ and ISCII versions 0-8.
//
// Input: byte 0 picks the converter, byte 1 the callback (both directions),
// byte 2 seeds the chunks and target sizes; the rest is the text, read as
// bytes (to Unicode) and as UTF-16 units (from Unicode). Checked invariants:
// - converting in one call and in random chunks into random small targets
//   gives the same output, the same errors (as the callbacks see them) and
//   the same final status, in both directions; offsets are -1 or inside the
//   input;
// - no error takes the text after it: after the input and the bytes that
//   bring the converter back to its initial state, valid text decodes as it
//   does on its own;
// - what the converter writes, it reads back without an error;
// - getNextUChar consumes the input and stops;
// - a clone taken halfway continues like the original.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/conversion/conversion_stream.h"
#include "zyl/converter.h"

namespace {

#define CHECK(cond)                                                           \
    do {                                                                      \
        if (!(cond)) {                                                        \
            fprintf(stderr, "%s:%d: %s failed\n", __FILE__, __LINE__, #cond); \
            abort();                                                          \
        }                                                                     \
    } while (0)

// A converter, valid text for it, and the bytes that return its decoder to
// the initial state from anywhere (the last of them decoding to a line feed).
struct Target {
    const char *name;
    const char16_t *text;
    const char *resync;
};

const Target kTargets[] = {
    {"ISO_2022,locale=ja,version=0", u"日本語のテキスト。ABC\n", "\x1b(B\n"},
    {"ISO_2022,locale=ja,version=1", u"丂と Café、日本\n", "\x1b(B\n"},
    {"ISO_2022,locale=ja,version=2", u"έ é 안녕 你们 日本\n", "\x1b(B\n"},
    {"ISO_2022,locale=ja,version=3", u"ｶﾀｶﾅ ¥ 日本\n", "\x1b(B\n"},
    {"ISO_2022,locale=ja,version=4", u"ｶﾀｶﾅ ¥ 日本\n", "\x1b(B\n"},
    {"ISO_2022,locale=ko,version=0", u"한국어 漢字 ABC\n", "\x0f\n"},
    {"ISO_2022,locale=ko,version=1", u"한국어 漢字 ABC\n", "\x0f\n"},
    {"ISO_2022,locale=zh,version=0", u"中文，颱風乂。ABC\n", "\n"},
    {"ISO_2022,locale=zh,version=1", u"中文，颱風乂𠀀與。\n", "\n"},
    {"HZ", u"中文 ~ ABC 清晨\n", "\n~}\n"},
    {"ISCII,version=0", u"नमस्ते বাংলা ਪੱਕਾ। தமிழ்\n", "\n"},
    {"ISCII,version=1", u"বাংলা ভাষা।\n", "\n"},
    {"ISCII,version=2", u"ਪੰਜਾਬ ਪੱਕਾ\n", "\n"},
    {"ISCII,version=3", u"ગુજરાત\n", "\n"},
    {"ISCII,version=4", u"ଭାରତ\n", "\n"},
    {"ISCII,version=5", u"தமிழ்\n", "\n"},
    {"ISCII,version=6", u"తెలుగు\n", "\n"},
    {"ISCII,version=7", u"ಕನ್ನಡ\n", "\n"},
    {"ISCII,version=8", u"മലയാളം\n", "\n"},
};
const size_t kTargetCount = sizeof(kTargets) / sizeof(kTargets[0]);

struct Callback {
    UConverterToUCallback toU;
    UConverterFromUCallback fromU;
    const char *context;
};

const Callback kCallbacks[] = {
    {UCNV_TO_U_CALLBACK_STOP, UCNV_FROM_U_CALLBACK_STOP, nullptr},
    {UCNV_TO_U_CALLBACK_SKIP, UCNV_FROM_U_CALLBACK_SKIP, nullptr},
    {UCNV_TO_U_CALLBACK_SUBSTITUTE, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, nullptr},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_HEX},
};
const size_t kCallbackCount = sizeof(kCallbacks) / sizeof(kCallbacks[0]);

struct Random {
    uint32_t state;
    uint32_t next(uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    }
};

// The errors a conversion met, counted by the callback that wraps the chosen one.
struct Seen {
    const Callback *callback;
    std::string log;
};

void countToU(const void *context, UConverterToUnicodeArgs *args, const char *units, int32_t length,
              UConverterCallbackReason reason, UErrorCode *status) {
    Seen *seen = static_cast<Seen *>(const_cast<void *>(context));
    if (reason <= UCNV_IRREGULAR) {
        seen->log += std::to_string(*status) + ":" + std::string(units, length) + ";";
    }
    seen->callback->toU(seen->callback->context, args, units, length, reason, status);
}

void countFromU(const void *context, UConverterFromUnicodeArgs *args, const UChar *units,
                int32_t length, UChar32 c, UConverterCallbackReason reason, UErrorCode *status) {
    Seen *seen = static_cast<Seen *>(const_cast<void *>(context));
    if (reason <= UCNV_IRREGULAR) {
        seen->log += std::to_string(*status) + ":" + std::to_string(c) + ";";
    }
    seen->callback->fromU(seen->callback->context, args, units, length, c, reason, status);
}

UConverter *open(const char *name, Seen *seen) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    CHECK(U_SUCCESS(status) && cnv != nullptr);
    ucnv_setToUCallBack(cnv, countToU, seen, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(cnv, countFromU, seen, nullptr, nullptr, &status);
    CHECK(U_SUCCESS(status));
    return cnv;
}

// The sizes of the pieces and of the targets they go into.
struct Pieces {
    Random *random;
    size_t next(size_t bound) { return 1 + random->next((uint32_t)bound); }
};

// The whole input, reset first, in one call (maxChunk 0) or in pieces of
// at most maxChunk units into targets as small.
std::u16string decode(UConverter *cnv, const std::string &in, Random *random, size_t maxChunk,
                      UErrorCode *status) {
    ucnv_resetToUnicode(cnv);
    Pieces pieces{random};
    zyltest::Conversion<std::u16string> r = zyltest::convertStream<std::u16string, UChar, char>(
        cnv, in, maxChunk == 0 ? nullptr : &pieces, maxChunk, ucnv_toUnicode);
    CHECK(r.offsetsInCalls);
    *status = r.status;
    return r.out;
}

std::string encode(UConverter *cnv, const std::u16string &in, Random *random, size_t maxChunk,
                   UErrorCode *status) {
    ucnv_resetFromUnicode(cnv);
    Pieces pieces{random};
    zyltest::Conversion<std::string> r = zyltest::convertStream<std::string, char, UChar>(
        cnv, in, maxChunk == 0 ? nullptr : &pieces, maxChunk, ucnv_fromUnicode);
    CHECK(r.offsetsInCalls);
    *status = r.status;
    return r.out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // 512 bytes of text hold many shifts and designations; longer texts only
    // slow the run.
    if (size < 3 || size > 3 + 512) {
        return 0;
    }
    const Target &target = kTargets[data[0] % kTargetCount];
    const Callback &callback = kCallbacks[data[1] % kCallbackCount];
    uint32_t seed = data[2];
    std::string bytes(reinterpret_cast<const char *>(data + 3), size - 3);
    std::u16string units;
    for (size_t i = 3; i + 1 < size; i += 2) {
        units += (char16_t)(data[i] | (data[i + 1] << 8));
    }
    Seen wholeSeen{&callback, ""}, splitSeen{&callback, ""};
    UConverter *whole = open(target.name, &wholeSeen);
    UConverter *split = open(target.name, &splitSeen);
    Random random{seed};

    // To Unicode: one call against random chunks.
    UErrorCode s1, s2;
    std::u16string a = decode(whole, bytes, &random, 0, &s1);
    std::u16string b = decode(split, bytes, &random, 1 + seed % 5, &s2);
    CHECK(s1 == s2);
    CHECK(a == b);
    CHECK(wholeSeen.log == splitSeen.log);

    // From Unicode, the same.
    wholeSeen.log.clear();
    splitSeen.log.clear();
    std::string x = encode(whole, units, &random, 0, &s1);
    std::string y = encode(split, units, &random, 1 + seed % 5, &s2);
    CHECK(s1 == s2);
    CHECK(x == y);
    CHECK(wholeSeen.log == splitSeen.log);

    // What we wrote reads back without an error.
    if (U_SUCCESS(s1)) {
        Seen readSeen{&kCallbacks[2], ""};
        UConverter *reader = open(target.name, &readSeen);
        UErrorCode status;
        decode(reader, x, &random, 1 + seed % 3, &status);
        CHECK(U_SUCCESS(status));
        CHECK(readSeen.log.empty());
        ucnv_close(reader);
    }

    // No error takes the text after it.
    {
        Seen seen{&kCallbacks[2], ""};
        UConverter *cnv = open(target.name, &seen);
        UErrorCode status;
        std::u16string text(target.text);
        std::string valid = encode(cnv, text, &random, 0, &status);
        CHECK(U_SUCCESS(status));
        std::u16string got =
            decode(cnv, bytes + target.resync + valid, &random, 1 + seed % 4, &status);
        CHECK(U_SUCCESS(status));
        std::u16string tail = u"\n" + text;
        CHECK(got.size() >= tail.size() &&
              got.compare(got.size() - tail.size(), tail.size(), tail) == 0);
        ucnv_close(cnv);
    }

    // getNextUChar consumes the input.
    ucnv_resetToUnicode(whole);
    const char *s = bytes.data();
    const char *limit = s + bytes.size();
    for (size_t rounds = 0;; ++rounds) {
        CHECK(rounds <= bytes.size() * 16 + 4);
        UErrorCode status = U_ZERO_ERROR;
        const char *before = s;
        UChar32 c = ucnv_getNextUChar(whole, &s, limit, &status);
        CHECK(s >= before && s <= limit);
        if (U_FAILURE(status)) {
            CHECK(c == 0xffff);
            break;
        }
        CHECK(c >= 0 && c <= 0x10ffff);
    }

    // A clone halfway continues like the original.
    ucnv_resetToUnicode(split);
    size_t half = bytes.size() / 2;
    UChar out[256];
    UChar *t = out;
    s = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(split, &t, out + 256, &s, bytes.data() + half, nullptr, false, &status);
    if (status == U_ZERO_ERROR && bytes.size() < 200) {
        alignas(8) char storage[U_CNV_SAFECLONE_BUFFERSIZE];
        int32_t cloneSize = sizeof(storage);
        UConverter *clone = ucnv_safeClone(split, storage, &cloneSize, &status);
        CHECK(U_SUCCESS(status) && clone != nullptr);
        std::string rest = bytes.substr(half);
        zyltest::Conversion<std::u16string> r1 =
            zyltest::convertStream<std::u16string, UChar, char>(
                split, rest, static_cast<Pieces *>(nullptr), 0, ucnv_toUnicode);
        zyltest::Conversion<std::u16string> r2 =
            zyltest::convertStream<std::u16string, UChar, char>(
                clone, rest, static_cast<Pieces *>(nullptr), 0, ucnv_toUnicode);
        CHECK(r1.status == r2.status);
        CHECK(r1.out == r2.out);
        ucnv_close(clone);
    }
    ucnv_close(whole);
    ucnv_close(split);
    return 0;
}
