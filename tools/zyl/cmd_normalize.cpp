// zyl normalize nfc|nfd|nfkc|nfkd|fcd [--check] [TEXT|-]: Unicode normalization
// of UTF-8 text.
//
//   zyl normalize nfd 'é'            -> e + U+0301 (UTF-8)
//   zyl normalize nfkc 'ﬁ'           -> fi
//   zyl normalize nfc --check 'é'    -> yes
//   zyl normalize nfc --check 'ae'   (a, e, U+0301) -> maybe at byte 2, code point 1
//
// TEXT comes from the argument, or from stdin when it is "-" or missing. With
// --check the quick-check answer is printed (yes, no or maybe); when the text
// is not normalized, the start of the first stretch that normalization
// changes follows, as a UTF-8 byte offset and a code point offset; a "maybe"
// that turns out normalized prints "maybe (normalized)". Bytes that are not
// UTF-8 are an error naming their offset.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "command.h"
#include "zyl/char_iterator.h"
#include "zyl/normalization.h"
#include "zyl/string_functions.h"

namespace {

const char kName[] = "normalize";

struct ModeName {
    const char *name;
    UNormalizationMode mode;
} const kModes[] = {{"nfc", UNORM_NFC},
                    {"nfd", UNORM_NFD},
                    {"nfkc", UNORM_NFKC},
                    {"nfkd", UNORM_NFKD},
                    {"fcd", UNORM_FCD}};

using zyltool::toUTF16;
using zyltool::toUTF8;

// The UTF-16 offset of the first piece that normalization changes, or -1.
int32_t firstChange(const std::vector<UChar> &text, UNormalizationMode mode, UErrorCode *status) {
    UCharIterator iter;
    uiter_setString(&iter, text.data(), (int32_t)text.size());
    std::vector<UChar> piece(64);
    while (iter.hasNext(&iter)) {
        int32_t start = iter.getIndex(&iter, UITER_CURRENT);
        UBool needed = FALSE;
        UErrorCode ec = U_ZERO_ERROR;
        int32_t length =
            unorm_next(&iter, piece.data(), (int32_t)piece.size(), mode, 0, TRUE, &needed, &ec);
        if (ec == U_BUFFER_OVERFLOW_ERROR) {
            // Read the piece again into a buffer of the full length.
            piece.resize((size_t)length + 1);
            iter.move(&iter, start, UITER_ZERO);
            ec = U_ZERO_ERROR;
            unorm_next(&iter, piece.data(), (int32_t)piece.size(), mode, 0, TRUE, &needed, &ec);
        }
        if (U_FAILURE(ec)) {
            *status = ec;
            return -1;
        }
        if (needed) {
            return start;
        }
    }
    return -1;
}

int check(const std::vector<UChar> &text, UNormalizationMode mode) {
    UErrorCode status = U_ZERO_ERROR;
    UNormalizationCheckResult qc =
        unorm_quickCheck(text.data(), (int32_t)text.size(), mode, &status);
    int32_t change = firstChange(text, mode, &status);
    if (U_FAILURE(status)) {
        zyltool::error(kName, std::string("check failed: ") + u_errorName(status));
        return zyltool::kFailed;
    }
    const char *word = qc == UNORM_YES ? "yes" : qc == UNORM_NO ? "no" : "maybe";
    if (change < 0) {
        printf("%s%s\n", word, qc == UNORM_YES ? "" : " (normalized)");
        return zyltool::kOk;
    }
    int32_t bytes = (int32_t)toUTF8(text.data(), change, &status).size();
    int32_t codePoints = u_countChar32(text.data(), change);
    printf("%s at byte %d, code point %d\n", word, bytes, codePoints);
    return zyltool::kOk;
}

int run(const zyltool::Args &args) {
    if (args.empty()) {
        return zyltool::usage(kName);
    }
    const ModeName *mode = nullptr;
    for (const ModeName &m : kModes) {
        if (args[0] == m.name) {
            mode = &m;
        }
    }
    if (mode == nullptr) {
        return zyltool::usage(kName);
    }
    bool checkOnly = false, haveText = false;
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--check") {
            checkOnly = true;
        } else if (!haveText && (a == "-" || a.compare(0, 2, "--") != 0)) {
            haveText = true;
            text = a;
        } else {
            return zyltool::usage(kName);
        }
    }
    text = zyltool::textOrStdin(haveText, text);
    long bad = zyltool::findIllFormedUTF8(text);
    if (bad >= 0) {
        zyltool::error(kName, "invalid UTF-8 at byte offset " + std::to_string(bad));
        return zyltool::kFailed;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> src = toUTF16(text, &status);
    if (U_FAILURE(status)) {
        zyltool::error(kName, std::string("cannot read the text: ") + u_errorName(status));
        return zyltool::kFailed;
    }
    if (checkOnly) {
        return check(src, mode->mode);
    }
    UErrorCode ec = U_ZERO_ERROR;
    int32_t length =
        unorm_normalize(src.data(), (int32_t)src.size(), mode->mode, 0, nullptr, 0, &ec);
    std::vector<UChar> out((size_t)length + 1);
    unorm_normalize(src.data(), (int32_t)src.size(), mode->mode, 0, out.data(), length + 1,
                    &status);
    std::string result = U_SUCCESS(status) ? toUTF8(out.data(), length, &status) : "";
    if (U_FAILURE(status)) {
        zyltool::error(kName, std::string("normalization failed: ") + u_errorName(status));
        return zyltool::kFailed;
    }
    fwrite(result.data(), 1, result.size(), stdout);
    fputc('\n', stdout);
    return zyltool::kOk;
}

const zyltool::Registration reg({kName, "nfc|nfd|nfkc|nfkd|fcd [--check] [TEXT|-]",
                                 "Unicode normalization of UTF-8 text, or its check", run});

}  // namespace
