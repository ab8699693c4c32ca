// Helpers shared by the conversion tests: bytes and UTF-16 units written as
// hex for comparisons and failure messages; conversions of whole texts in one
// call and in pieces, and the checks built on them.
#ifndef ZYL_TESTS_CONVERSION_CONVERSION_TEST_SUPPORT_H
#define ZYL_TESTS_CONVERSION_CONVERSION_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/conversion/conversion_stream.h"
#include "zyl/converter.h"

namespace zyltest {

// Bytes as uppercase hex pairs with separator between them: "41E9", "41 E9".
inline std::string hexBytes(const std::string &b, const char *separator = "") {
    std::string out;
    char buf[4];
    for (unsigned char c : b) {
        snprintf(buf, sizeof buf, "%02X", c);
        if (!out.empty()) out += separator;
        out += buf;
    }
    return out;
}

// UTF-16 code units as uppercase hex quads separated by spaces: "0041 00E9".
inline std::string hexU(const std::u16string &u) {
    std::string out;
    char buf[8];
    for (char16_t c : u) {
        snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", unsigned(c));
        out += buf;
    }
    return out;
}

// Bytes from hex pairs, spaces between them allowed: "41 E9" -> "A\xE9".
inline std::string unhex(const char *hex) {
    std::string b;
    for (const char *p = hex; *p != 0;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        b += char(std::stoi(std::string(p, 2), nullptr, 16));
        p += 2;
    }
    return b;
}

// Piece sizes for convertStream drawn from a generator.
struct RandomSizes {
    std::mt19937 *rng;
    size_t next(size_t bound) { return 1 + (*rng)() % bound; }
};

// The whole of bytes (text) through cnv, reset first, in one call (rng null)
// or in random pieces into random small targets.
inline Conversion<std::u16string> toUnicodeStream(UConverter *cnv, const std::string &bytes,
                                                  std::mt19937 *rng = nullptr,
                                                  size_t maxChunk = 9) {
    ucnv_resetToUnicode(cnv);
    RandomSizes sizes{rng};
    return convertStream<std::u16string, UChar, char>(cnv, bytes, rng != nullptr ? &sizes : nullptr,
                                                      maxChunk, ucnv_toUnicode);
}

inline Conversion<std::string> fromUnicodeStream(UConverter *cnv, const std::u16string &text,
                                                 std::mt19937 *rng = nullptr, size_t maxChunk = 9) {
    ucnv_resetFromUnicode(cnv);
    RandomSizes sizes{rng};
    return convertStream<std::string, char, UChar>(cnv, text, rng != nullptr ? &sizes : nullptr,
                                                   maxChunk, ucnv_fromUnicode);
}

// Well-formed text between UTF-8 and UTF-16.
inline std::u16string utf8ToUTF16(const std::string &utf8) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("UTF-8", &status);
    std::u16string text = toUnicodeStream(cnv, utf8).out;
    ucnv_close(cnv);
    return text;
}

inline std::string utf16ToUTF8(const std::u16string &text) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("UTF-8", &status);
    std::string bytes = fromUnicodeStream(cnv, text).out;
    ucnv_close(cnv);
    return bytes;
}

// Converter name writes text as bytes, without an error, and reads them
// back as text. Returns the bytes written.
inline std::string expectEncodes(const char *name, const std::u16string &text,
                                 const std::string &bytes, const char *why) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    EXPECT_EQ(U_ZERO_ERROR, status) << name;
    Conversion<std::string> run = fromUnicodeStream(cnv, text);
    EXPECT_EQ(U_ZERO_ERROR, run.status) << name << ": " << why;
    EXPECT_EQ(hexBytes(bytes, " "), hexBytes(run.out, " ")) << name << ": " << why;
    EXPECT_EQ(hexU(text), hexU(toUnicodeStream(cnv, run.out).out)) << name << ": " << why;
    ucnv_close(cnv);
    return run.out;
}

// Converter name reads bytes as text, each unit with its offset, without an
// error.
inline void expectDecodes(const char *name, const std::string &bytes, const std::u16string &text,
                          const std::vector<int32_t> &offsets, const char *why) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    EXPECT_EQ(U_ZERO_ERROR, status) << name;
    Conversion<std::u16string> run = toUnicodeStream(cnv, bytes);
    std::string what = std::string(name) + " " + hexBytes(bytes, " ") + ": " + why;
    EXPECT_EQ(U_ZERO_ERROR, run.status) << what;
    EXPECT_EQ(hexU(text), hexU(run.out)) << what;
    EXPECT_EQ(offsets, run.offsets) << what;
    ucnv_close(cnv);
}

// A run in pieces gives the output of the run in one call, with offsets that
// are the same or -1 (a unit that came out of an overflow buffer, or whose
// character began in an earlier call).
template <typename Out>
void expectSameAsOneCall(const Conversion<Out> &whole, const Conversion<Out> &split,
                         const std::string &what) {
    EXPECT_EQ(whole.status, split.status) << what;
    EXPECT_TRUE(whole.offsetsInCalls && split.offsetsInCalls) << what;
    ASSERT_TRUE(whole.out == split.out) << what;
    ASSERT_EQ(whole.offsets.size(), split.offsets.size()) << what;
    for (size_t i = 0; i < whole.offsets.size(); ++i) {
        if (split.offsets[i] != -1) {
            ASSERT_EQ(whole.offsets[i], split.offsets[i]) << what << ", unit " << i;
        }
    }
}

// Encodes text with converter name and decodes the bytes again, in one call
// and in random pieces: the text comes back, and every split run equals the
// one-call run in both directions. Returns the encoded bytes.
inline std::string expectRoundTripInAnyPieces(const char *name, const std::u16string &text,
                                              int seeds = 6) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    EXPECT_EQ(U_ZERO_ERROR, status) << name;
    if (cnv == nullptr) {
        return std::string();
    }
    Conversion<std::string> bytes = fromUnicodeStream(cnv, text);
    EXPECT_EQ(U_ZERO_ERROR, bytes.status) << name;
    Conversion<std::u16string> back = toUnicodeStream(cnv, bytes.out);
    EXPECT_EQ(U_ZERO_ERROR, back.status) << name;
    EXPECT_TRUE(back.out == text) << name << ": " << hexU(back.out.substr(0, 40));
    for (int seed = 1; seed <= seeds; ++seed) {
        std::mt19937 rng(seed);
        std::string what = std::string(name) + ", pieces seed " + std::to_string(seed);
        expectSameAsOneCall(bytes, fromUnicodeStream(cnv, text, &rng), what + " from Unicode");
        expectSameAsOneCall(back, toUnicodeStream(cnv, bytes.out, &rng), what + " to Unicode");
    }
    ucnv_close(cnv);
    return bytes.out;
}

// Ill-formed input for a converter: what the substitute callback makes of it
// (U+FFFD per error), and the first error with the stop callback.
struct BadInputCase {
    const char *converter;
    std::string input;
    std::u16string substituted;
    UErrorCode error;     // the first error
    std::string invalid;  // the bytes it reports
    const char *why;
};

// The stop callback reports the case's first error and its bytes; the
// substitute callback gives the case's text, in one call and in pieces, so
// that no error takes the valid text after it.
inline void expectBadInputReported(const BadInputCase &c) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(c.converter, &status);
    ASSERT_EQ(U_ZERO_ERROR, status) << c.converter;
    std::string what = std::string(c.converter) + " " + hexBytes(c.input, " ") + " (" + c.why + ")";
    Conversion<std::u16string> whole = toUnicodeStream(cnv, c.input);
    EXPECT_EQ(U_ZERO_ERROR, whole.status) << what;
    EXPECT_EQ(hexU(c.substituted), hexU(whole.out)) << what;
    for (int seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        expectSameAsOneCall(whole, toUnicodeStream(cnv, c.input, &rng, 3), what);
    }
    // The stop callback: the first error and its bytes, in one call and in
    // pieces (a sequence begun in an earlier call reports its bytes too).
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (int seed = 0; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        Conversion<std::u16string> stopped =
            toUnicodeStream(cnv, c.input, seed > 0 ? &rng : nullptr, 3);
        EXPECT_EQ(u_errorName(c.error), std::string(u_errorName(stopped.status))) << what;
        char invalid[8];
        int8_t length = sizeof(invalid);
        ucnv_getInvalidChars(cnv, invalid, &length, &status);
        EXPECT_EQ(hexBytes(c.invalid, " "), hexBytes(std::string(invalid, size_t(length)), " "))
            << what << ", pieces seed " << seed;
    }
    ucnv_close(cnv);
}

// Feed one piece of a stream to cnv, expecting no error.
inline std::u16string feedToUnicode(UConverter *cnv, const std::string &bytes, bool flush) {
    UErrorCode status = U_ZERO_ERROR;
    std::u16string out = feedToUnicode(cnv, bytes, flush, &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    return out;
}

inline std::string feedFromUnicode(UConverter *cnv, const std::u16string &text, bool flush) {
    UErrorCode status = U_ZERO_ERROR;
    std::string out = feedFromUnicode(cnv, text, flush, &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    return out;
}

// The operations of an instance of converter name, on text and its bytes:
// getNextUChar reads the code points of text; clones made in the middle of
// either direction (in caller storage and allocated) go on as the original
// does; a reset in the middle of a stream starts a new one.
inline void expectInstanceOperations(const char *name, const std::u16string &text) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    ASSERT_EQ(U_ZERO_ERROR, status) << name;
    std::string bytes = fromUnicodeStream(cnv, text).out;

    ucnv_resetToUnicode(cnv);
    std::u16string read;
    const char *s = bytes.data();
    for (;;) {
        status = U_ZERO_ERROR;
        UChar32 c = ucnv_getNextUChar(cnv, &s, bytes.data() + bytes.size(), &status);
        if (status == U_INDEX_OUTOFBOUNDS_ERROR) {
            break;
        }
        ASSERT_EQ(U_ZERO_ERROR, status) << name << " getNextUChar at " << (s - bytes.data());
        if (c <= 0xffff) {
            read += char16_t(c);
        } else {
            read += char16_t(0xd7c0 + (c >> 10));
            read += char16_t(0xdc00 | (c & 0x3ff));
        }
    }
    EXPECT_TRUE(read == text) << name << " getNextUChar: " << hexU(read.substr(0, 40));

    size_t half = bytes.size() / 2;
    std::u16string firstText = text.substr(0, text.size() / 2);  // may end in a lead surrogate
    std::u16string restText = text.substr(firstText.size());
    for (bool toUnicode : {true, false}) {
        ucnv_reset(cnv);
        std::u16string decoded;
        std::string encoded;
        if (toUnicode) {
            decoded = feedToUnicode(cnv, bytes.substr(0, half), false);
        } else {
            encoded = feedFromUnicode(cnv, firstText, false);
        }
        alignas(8) char storage[U_CNV_SAFECLONE_BUFFERSIZE];
        int32_t size = sizeof(storage);
        status = U_ZERO_ERROR;
        UConverter *inStorage = ucnv_safeClone(cnv, storage, &size, &status);
        ASSERT_EQ(U_ZERO_ERROR, status) << name;
        size = 1;
        UConverter *allocated = ucnv_safeClone(cnv, nullptr, &size, &status);
        EXPECT_EQ(U_SAFECLONE_ALLOCATED_WARNING, status) << name;
        status = U_ZERO_ERROR;
        for (UConverter *c : {allocated, inStorage, cnv}) {
            if (toUnicode) {
                EXPECT_TRUE(decoded + feedToUnicode(c, bytes.substr(half), true) == text)
                    << name << ": a clone goes on decoding as the original";
            } else {
                EXPECT_TRUE(encoded + feedFromUnicode(c, restText, true) == bytes)
                    << name << ": a clone goes on encoding as the original";
            }
        }
        ucnv_close(inStorage);
        ucnv_close(allocated);
    }

    feedToUnicode(cnv, bytes.substr(0, half), false);
    feedFromUnicode(cnv, firstText, false);
    ucnv_reset(cnv);
    EXPECT_TRUE(feedToUnicode(cnv, bytes, true) == text) << name << ": reset to Unicode";
    EXPECT_TRUE(feedFromUnicode(cnv, text, true) == bytes) << name << ": reset from Unicode";
    ucnv_close(cnv);
}

}  // namespace zyltest

#endif  // ZYL_TESTS_CONVERSION_CONVERSION_TEST_SUPPORT_H
