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
//
// The input is read and normalized a line at a time: no normalization form
// combines or reorders across U+000A (a starter that composes with nothing),
// so the output is that of the whole text, in bounded memory.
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
        UBool needed = false;
        UErrorCode ec = U_ZERO_ERROR;
        int32_t length =
            unorm_next(&iter, piece.data(), (int32_t)piece.size(), mode, 0, true, &needed, &ec);
        if (ec == U_BUFFER_OVERFLOW_ERROR) {
            // Read the piece again into a buffer of the full length.
            piece.resize((size_t)length + 1);
            iter.move(&iter, start, UITER_ZERO);
            ec = U_ZERO_ERROR;
            unorm_next(&iter, piece.data(), (int32_t)piece.size(), mode, 0, true, &needed, &ec);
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

// The --check answer for the whole input, gathered a line at a time: the
// quick check of the text is the worst of its lines' (U+000A starts every
// check afresh), and the first change is found in each line with the newline
// before it, since a piece that normalization changes may start there (a
// newline followed by marks out of order).
class Checker {
public:
    explicit Checker(UNormalizationMode mode) : mode_(mode) {}

    // Adds the next line (well-formed UTF-8, with its newline if it has one).
    bool add(const std::string &line, UErrorCode *status) {
        std::vector<UChar> text = toUTF16(line, status);
        if (U_FAILURE(*status)) {
            return false;
        }
        UNormalizationCheckResult qc =
            unorm_quickCheck(text.data(), (int32_t)text.size(), mode_, status);
        if (qc == UNORM_NO || (qc == UNORM_MAYBE && qc_ == UNORM_YES)) {
            qc_ = qc;
        }
        const int32_t lineLength = (int32_t)text.size();
        if (changeBytes_ < 0) {
            findChange(text, status);
        }
        bytes_ += (long long)line.size();
        codePoints_ += u_countChar32(text.data() + text.size() - lineLength, lineLength);
        return U_SUCCESS(*status);
    }

    void print() const {
        const char *word = qc_ == UNORM_YES ? "yes" : qc_ == UNORM_NO ? "no" : "maybe";
        if (changeBytes_ < 0) {
            printf("%s%s\n", word, qc_ == UNORM_YES ? "" : " (normalized)");
        } else {
            printf("%s at byte %lld, code point %lld\n", word, changeBytes_, changeCodePoints_);
        }
    }

private:
    // Looks for the first change in text, the line after bytes_ bytes of
    // input (U+000A goes in front of it there).
    void findChange(std::vector<UChar> &text, UErrorCode *status) {
        const int32_t prefix = bytes_ > 0 ? 1 : 0;
        if (prefix != 0) {
            text.insert(text.begin(), (UChar)0x0a);
        }
        int32_t change = firstChange(text, mode_, status);
        if (change < 0) {
            return;
        }
        if (change < prefix) {
            changeBytes_ = bytes_ - 1;  // the newline that ends the line before
            changeCodePoints_ = codePoints_ - 1;
            return;
        }
        const UChar *start = text.data() + prefix;
        int32_t length = change - prefix;
        changeBytes_ = bytes_ + (long long)toUTF8(start, length, status).size();
        changeCodePoints_ = codePoints_ + u_countChar32(start, length);
    }

    UNormalizationMode mode_;
    UNormalizationCheckResult qc_ = UNORM_YES;
    long long bytes_ = 0, codePoints_ = 0;  // of the lines so far
    long long changeBytes_ = -1, changeCodePoints_ = -1;
};

// Normalizes one line (well-formed UTF-8) to UTF-8.
bool normalizeLine(const std::string &line, UNormalizationMode mode, std::string *result,
                   UErrorCode *status) {
    std::vector<UChar> src = toUTF16(line, status);
    if (U_FAILURE(*status)) {
        return false;
    }
    UErrorCode ec = U_ZERO_ERROR;
    int32_t length = unorm_normalize(src.data(), (int32_t)src.size(), mode, 0, nullptr, 0, &ec);
    std::vector<UChar> out((size_t)length + 1);
    unorm_normalize(src.data(), (int32_t)src.size(), mode, 0, out.data(), length + 1, status);
    if (U_FAILURE(*status)) {
        return false;
    }
    *result = toUTF8(out.data(), length, status);
    return U_SUCCESS(*status);
}

// Normalizes or checks the input, a line at a time.
int normalizeInput(zyltool::LineInput &input, UNormalizationMode mode, bool checkOnly) {
    Checker checker(mode);
    std::string line, result;
    bool endsLine = false;  // whether the output so far ends in "\n"
    while (input.next(line)) {
        if (zyltool::reportIllFormedUTF8(kName, input, line)) {
            return zyltool::kFailed;
        }
        UErrorCode status = U_ZERO_ERROR;
        if (checkOnly) {
            if (!checker.add(line, &status)) {
                zyltool::error(kName, std::string("check failed: ") + u_errorName(status));
                return zyltool::kFailed;
            }
        } else if (!normalizeLine(line, mode, &result, &status)) {
            zyltool::error(kName, std::string("normalization failed: ") + u_errorName(status));
            return zyltool::kFailed;
        } else if (!zyltool::writeOut(kName, result)) {
            return zyltool::kFailed;
        } else if (!result.empty()) {
            endsLine = result.back() == '\n';
        }
    }
    if (input.error() != nullptr) {
        zyltool::error(kName, input.error());
        return zyltool::kFailed;
    }
    if (checkOnly) {
        checker.print();
        return zyltool::kOk;
    }
    // The argument is printed as a line; stdin's bytes are kept as they are.
    bool ok = !input.fromArgument() || endsLine || zyltool::writeOut(kName, "\n");
    return ok ? zyltool::kOk : zyltool::kFailed;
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
    bool checkOnly = false, haveText = false, progress = false;
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--check") {
            checkOnly = true;
        } else if (a == "--progress") {
            progress = true;
        } else if (!haveText && (a == "-" || a.compare(0, 2, "--") != 0)) {
            haveText = true;
            text = a;
        } else {
            return zyltool::usage(kName);
        }
    }
    zyltool::LineInput input(haveText, text);
    zyltool::Progress shown(
        kName, input.fromArgument() ? -1 : zyltool::Progress::remainingSize(stdin), progress);
    input.setProgress(&shown);
    int result = normalizeInput(input, mode->mode, checkOnly);
    shown.finish();
    return result;
}

const zyltool::Registration
    reg({kName,
         "nfc|nfd|nfkc|nfkd|fcd [--check] [--progress] [TEXT|-]",
         "Unicode normalization of UTF-8 text, or its check",
         run,
         "Normalizes TEXT, or stdin when TEXT is - or missing, to the form given, a line at a time "
         "in bounded memory; stdin's bytes are kept as they are apart from normalization (no "
         "newline is added), the argument is printed as a line. Bytes that are not UTF-8 are an "
         "error naming their offset.\n\nOn stdin larger than 64 MB a progress line is shown when "
         "stderr is a terminal.",
         {{"--check",
           "print the quick check answer (yes, no, maybe) and where the first change starts"},
          {"--progress", "show progress on stderr even when it is not a terminal"}},
         {{"zyl normalize nfd 'é'", "e followed by U+0301"},
          {"zyl normalize nfkc 'ﬁ'", "fi"},
          {"zyl normalize nfc --check - < text.txt", "yes, or where the text is not NFC"}}});

}  // namespace
