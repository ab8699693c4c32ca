// Helpers for the tests of the stateful converters (ISO-2022, HZ, ISCII):
// conversions that record every error the callbacks see, in one call and in
// random pieces (conversion_test_support.h), and the peers (Python's codecs
// run as a program, glibc's iconv(3)) that the comparison tests use.
#ifndef ZYL_TESTS_CONVERSION_STATEFUL_TEST_SUPPORT_H
#define ZYL_TESTS_CONVERSION_STATEFUL_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <string>

#include "tests/conversion/conversion_test_support.h"
#include "zyl/converter.h"

namespace zyltest {

using Bytes = std::string;
using UString = std::u16string;

inline std::string hex(const Bytes &b) {
    return hexBytes(b, " ");
}

inline const char *reasonName(UConverterCallbackReason reason) {
    switch (reason) {
    case UCNV_UNASSIGNED: return "unassigned";
    case UCNV_ILLEGAL: return "illegal";
    case UCNV_IRREGULAR: return "irregular";
    default: return "?";
    }
}

// Every error a conversion met, one per callback call: the status name, the
// offending input (bytes to Unicode, the code point from Unicode) and the
// reason, as "U_ILLEGAL_CHAR_FOUND 0E illegal; ...".
struct ErrorLog {
    std::string text;

    void add(UErrorCode code, const std::string &input, UConverterCallbackReason reason) {
        if (!text.empty()) text += "; ";
        text += std::string(u_errorName(code)) + " " + input + " " + reasonName(reason);
    }
};

// Records the error, then substitutes as the default callback does.
inline void recordToU(const void *context, UConverterToUnicodeArgs *args, const char *units,
                      int32_t length, UConverterCallbackReason reason, UErrorCode *status) {
    if (reason > UCNV_IRREGULAR) return;
    static_cast<ErrorLog *>(const_cast<void *>(context))
        ->add(*status, hex(Bytes(units, length)), reason);
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteSub(args, 0, status);
}

inline void recordFromU(const void *context, UConverterFromUnicodeArgs *args, const UChar *,
                        int32_t, UChar32 c, UConverterCallbackReason reason, UErrorCode *status) {
    if (reason > UCNV_IRREGULAR) return;
    char cp[16];
    snprintf(cp, sizeof cp, "U+%04X", (unsigned)c);
    static_cast<ErrorLog *>(const_cast<void *>(context))->add(*status, cp, reason);
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteSub(args, 0, status);
}

// An open converter that closes itself.
struct Converter {
    UConverter *cnv = nullptr;
    explicit Converter(const char *name) {
        UErrorCode status = U_ZERO_ERROR;
        cnv = ucnv_open(name, &status);
        EXPECT_TRUE(U_SUCCESS(status)) << name << ": " << u_errorName(status);
    }
    ~Converter() { ucnv_close(cnv); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    operator UConverter *() const { return cnv; }
};

// A conversion with the errors its callback met.
template <typename Out>
struct Result : Conversion<Out> {
    ErrorLog errors;
};

// The whole input through cnv with the recording callback: in one call
// (seed 0) or in random pieces into random small targets (maxChunk units at
// the most).
inline Result<UString> decode(UConverter *cnv, const Bytes &in, uint32_t seed = 0,
                              size_t maxChunk = 5) {
    Result<UString> r;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, recordToU, &r.errors, nullptr, nullptr, &status);
    std::mt19937 rng(seed);
    static_cast<Conversion<UString> &>(r) =
        toUnicodeStream(cnv, in, seed != 0 ? &rng : nullptr, maxChunk);
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    return r;
}

inline Result<Bytes> encode(UConverter *cnv, const UString &in, uint32_t seed = 0,
                            size_t maxChunk = 5) {
    Result<Bytes> r;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(cnv, recordFromU, &r.errors, nullptr, nullptr, &status);
    std::mt19937 rng(seed);
    static_cast<Conversion<Bytes> &>(r) =
        fromUnicodeStream(cnv, in, seed != 0 ? &rng : nullptr, maxChunk);
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    return r;
}

// A split run gives what the one-call run gives: output, errors, status and
// offsets.
template <typename Out>
void expectSplitAsWhole(const Result<Out> &whole, const Result<Out> &split,
                        const std::string &what) {
    expectSameAsOneCall<Out>(whole, split, what);
    EXPECT_EQ(whole.errors.text, split.errors.text) << what;
}

// Converts in one call and in several random splits, which must agree;
// returns the one-call result.
inline Result<UString> decodeInSplits(UConverter *cnv, const Bytes &in, const std::string &what,
                                      int rounds = 6) {
    Result<UString> whole = decode(cnv, in);
    for (int round = 1; round <= rounds; ++round) {
        expectSplitAsWhole(whole, decode(cnv, in, round, 1 + round % 5),
                           what + " split " + std::to_string(round));
    }
    return whole;
}

inline Result<Bytes> encodeInSplits(UConverter *cnv, const UString &in, const std::string &what,
                                    int rounds = 6) {
    Result<Bytes> whole = encode(cnv, in);
    for (int round = 1; round <= rounds; ++round) {
        expectSplitAsWhole(whole, encode(cnv, in, round, 1 + round % 5),
                           what + " split " + std::to_string(round));
    }
    return whole;
}

// ---- The peers ----

inline bool havePython() {
    static const bool have = system("python3 -c '' >/dev/null 2>&1") == 0;
    return have;
}

// Runs Python's codec over input: "encode" turns UTF-8 into the codec's
// bytes, "decode" the codec's bytes into UTF-8. False when Python fails
// (its message goes to *out).
inline bool pythonCodec(const char *codec, const char *direction, const Bytes &input, Bytes *out) {
    char path[] = "/tmp/zyl-codec-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return false;
    bool written = write(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(fd);
    std::string script =
        std::string("import sys; d = open(sys.argv[1], 'rb').read(); ") +
        (std::string(direction) == "encode" ? "r = d.decode('utf-8').encode(sys.argv[2])"
                                            : "r = d.decode(sys.argv[2]).encode('utf-8')") +
        "; sys.stdout.buffer.write(r)";
    std::string command = "python3 -c \"" + script + "\" " + path + " " + codec + " 2>&1";
    FILE *pipe = written ? popen(command.c_str(), "r") : nullptr;
    out->clear();
    int status = -1;
    if (pipe != nullptr) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out->append(buffer, n);
        status = pclose(pipe);
    }
    unlink(path);
    return status == 0;
}

// Converts with glibc's iconv(3) from one charset to another; false when
// iconv lacks the conversion or stops at an error.
inline bool iconvConvert(const char *to, const char *from, const Bytes &input, Bytes *out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out->assign(input.size() * 8 + 64, '\0');
    char *in = const_cast<char *>(input.data());
    size_t inLeft = input.size();
    char *o = &(*out)[0];
    size_t outLeft = out->size();
    bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != (size_t)-1 &&
              iconv(cd, nullptr, nullptr, &o, &outLeft) != (size_t)-1;
    out->resize(out->size() - outLeft);
    iconv_close(cd);
    return ok;
}

}  // namespace zyltest

#endif  // ZYL_TESTS_CONVERSION_STATEFUL_TEST_SUPPORT_H
