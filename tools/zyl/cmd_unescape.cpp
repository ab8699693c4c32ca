// zyl unescape TEXT: backslash escapes to UTF-8.
//
//   zyl unescape 'caf\u00e9 \U0001F600'   -> café 😀
//
// TEXT is read as UTF-8, so text outside ASCII passes through as it is: the
// tool converts TEXT to UTF-16 first and decodes each escape with
// u_unescapeAt over those units (u_unescape itself takes invariant characters
// only). The result goes back to UTF-8; a lone surrogate that an escape
// produced (\uD800 alone) is written as U+FFFD. Malformed TEXT (a bad escape,
// or bytes that are not UTF-8) is an error, exit 1.
#include <stdio.h>

#include <string>
#include <vector>

#include "command.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

namespace {

struct Text {
    const std::vector<UChar> *units;
};

UChar charAt(int32_t offset, void *context) {
    return (*static_cast<Text *>(context)->units)[offset];
}

bool toUTF16(const std::string &utf8, std::vector<UChar> *out) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, utf8.data(), (int32_t)utf8.size(), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return false;
    }
    out->assign(length + 1, 0);
    status = U_ZERO_ERROR;
    u_strFromUTF8(out->data(), length + 1, &length, utf8.data(), (int32_t)utf8.size(), &status);
    out->resize(length);
    return U_SUCCESS(status);
}

std::string toUTF8(const std::vector<UChar> &units) {
    static const UChar kEmpty[1] = {0};
    const UChar *src = units.empty() ? kEmpty : units.data();
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8WithSub(nullptr, 0, &length, src, (int32_t)units.size(), 0xfffd, nullptr, &status);
    std::string out(length + 1, '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(&out[0], length + 1, &length, src, (int32_t)units.size(), 0xfffd, nullptr,
                       &status);
    out.resize(length);
    return out;
}

int run(const zyltool::Args &args) {
    if (args.size() != 1) {
        return zyltool::usage("unescape");
    }
    const std::string &text = args[0];
    std::vector<UChar> in;
    if (!toUTF16(text, &in)) {
        zyltool::error("unescape", "'" + text + "' is not UTF-8");
        return zyltool::kFailed;
    }
    Text context{&in};
    std::vector<UChar> out;
    const int32_t length = (int32_t)in.size();
    for (int32_t i = 0; i < length;) {
        if (in[i] != u'\\') {
            out.push_back(in[i++]);
            continue;
        }
        int32_t offset = i + 1;
        UChar32 c = u_unescapeAt(charAt, &offset, length, &context);
        if (c < 0) {
            zyltool::error("unescape", "malformed escape sequence in '" + text + "'");
            return zyltool::kFailed;
        }
        if (c <= 0xffff) {
            out.push_back((UChar)c);
        } else {
            out.push_back(U16_LEAD(c));
            out.push_back(U16_TRAIL(c));
        }
        i = offset;
    }
    std::string utf8 = toUTF8(out);
    fwrite(utf8.data(), 1, utf8.size(), stdout);
    fputc('\n', stdout);
    return zyltool::kOk;
}

const zyltool::Registration
    reg({"unescape",
         "TEXT",
         "backslash escapes to UTF-8 text",
         run,
         "Decodes the backslash escapes of TEXT (\\uXXXX, \\UXXXXXXXX, "
         "\\x{X...}, \\xXX, octal, \\t, \\n and the other C escapes) "
         "and prints the result as UTF-8. Text outside ASCII passes "
         "through; a lone surrogate that an escape produced is written as "
         "U+FFFD. A bad escape or bytes that are not UTF-8 are an error.",
         {},
         {{"zyl unescape 'caf\\u00e9'", "café"},
          {"zyl unescape 'a\\tb\\x{1F600}'", "a, a tab, b, then U+1F600"}}});

}  // namespace
