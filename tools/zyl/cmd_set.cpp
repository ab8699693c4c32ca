// zyl set PATTERN [--list|--count|--pattern|--contains TEXT|--span TEXT]:
// evaluates a set pattern.
//
//   zyl set '[a-c{ch}]'                 [a-c{ch}]    (the pattern, unprintables escaped)
//   zyl set '[[:Lu:]&\p{Greek}]' --count   the number of code points and strings
//   zyl set '[a-z]' --list              U+0061..U+007A, one range or string a line
//   zyl set '\p{L}' --contains 'ß'      yes (a string of several code points: a string member)
//   zyl set '[a-z]' --span 'abc1'       3 (the UTF-8 bytes of the longest prefix in the set)
//
// White space in the pattern is ignored. A malformed pattern prints the error
// name and the offset (in UTF-16 units) with the text around it, and exits 1.
#include <stdio.h>

#include <string>

#include "command.h"
#include "zyl/char_properties.h"
#include "zyl/parse_error.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"

namespace {

using zyl_4_1::ParsePosition;
using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;

bool fromUtf8(const std::string &s, UnicodeString &out) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, s.data(), (int32_t)s.size(), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return false;
    }
    status = U_ZERO_ERROR;
    UChar *buffer = out.getBuffer(length + 1);
    if (buffer == nullptr) {
        return false;
    }
    u_strFromUTF8(buffer, length + 1, &length, s.data(), (int32_t)s.size(), &status);
    out.releaseBuffer(U_SUCCESS(status) ? length : 0);
    return U_SUCCESS(status);
}

std::string toUtf8(const UChar *s, int32_t length) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = 0;
    u_strToUTF8WithSub(nullptr, 0, &n, s, length, 0xfffd, nullptr, &status);
    std::string out((size_t)n, '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(&out[0], n, &n, s, length, 0xfffd, nullptr, &status);
    return out;
}

std::string toUtf8(const UnicodeString &s) {
    return toUtf8(s.getBuffer(), s.length());
}

// Up to 15 units before the error and from it, as a parse error record holds them.
void fillParseError(const UnicodeString &text, int32_t offset, UParseError &pe) {
    pe.line = 0;
    pe.offset = offset;
    int32_t start = offset - (U_PARSE_CONTEXT_LEN - 1);
    start = start < 0 ? 0 : start;
    text.extract(start, offset - start, pe.preContext);
    pe.preContext[offset - start] = 0;
    int32_t n = text.length() - offset;
    n = n > U_PARSE_CONTEXT_LEN - 1 ? U_PARSE_CONTEXT_LEN - 1 : n;
    text.extract(offset, n, pe.postContext);
    pe.postContext[n] = 0;
}

int parseFailed(const UnicodeString &pattern, UErrorCode status, int32_t offset) {
    UParseError pe;
    fillParseError(pattern, offset, pe);
    zyltool::error("set", std::string(u_errorName(status)) + " at offset " +
                              std::to_string(offset) + ": " + toUtf8(pe.preContext, -1) +
                              "<<HERE>>" + toUtf8(pe.postContext, -1));
    return zyltool::kFailed;
}

void printCodePoint(UChar32 c) {
    printf("U+%04X", (unsigned)c);
}

int run(const zyltool::Args &args) {
    if (args.empty()) {
        return zyltool::usage("set");
    }
    std::string mode = "--pattern";
    std::string text;
    if (args.size() >= 2) {
        mode = args[1];
        bool takesText = mode == "--contains" || mode == "--span";
        bool known = takesText || mode == "--list" || mode == "--count" || mode == "--pattern";
        if (!known || args.size() != (takesText ? 3u : 2u)) {
            return zyltool::usage("set");
        }
        if (takesText) {
            text = args[2];
        }
    }
    UnicodeString pattern;
    if (!fromUtf8(args[0], pattern)) {
        zyltool::error("set", "the pattern is not valid UTF-8");
        return zyltool::kFailed;
    }
    UErrorCode status = U_ZERO_ERROR;
    ParsePosition pos(0);
    UnicodeSet set;
    set.applyPattern(pattern, pos, USET_IGNORE_WHITE, nullptr, status);
    if (U_FAILURE(status)) {
        return parseFailed(pattern, status, pos.getErrorIndex());
    }
    int32_t end = pos.getIndex();
    // Only white space may follow the pattern (the parser ignores it inside).
    while (end < pattern.length() &&
           u_hasBinaryProperty(pattern.char32At(end), UCHAR_PATTERN_WHITE_SPACE)) {
        end += U16_LENGTH(pattern.char32At(end));
    }
    if (end != pattern.length()) {
        return parseFailed(pattern, U_ILLEGAL_ARGUMENT_ERROR, end);
    }

    if (mode == "--pattern") {
        UnicodeString out;
        printf("%s\n", toUtf8(set.toPattern(out, true)).c_str());
    } else if (mode == "--count") {
        printf("%d\n", (int)set.size());
    } else if (mode == "--list") {
        for (int32_t i = 0; i < set.getRangeCount(); ++i) {
            printCodePoint(set.getRangeStart(i));
            if (set.getRangeEnd(i) != set.getRangeStart(i)) {
                printf("..");
                printCodePoint(set.getRangeEnd(i));
            }
            printf("\n");
        }
        for (int32_t i = 0; i < set.getStringCount(); ++i) {
            printf("{%s}\n", toUtf8(*set.getString(i)).c_str());
        }
    } else {
        UnicodeString t;
        if (!fromUtf8(text, t)) {
            zyltool::error("set", "the text is not valid UTF-8");
            return zyltool::kFailed;
        }
        if (mode == "--contains") {
            printf("%s\n", set.contains(t) ? "yes" : "no");
        } else {
            printf("%d\n",
                   (int)set.spanUTF8(text.data(), (int32_t)text.size(), USET_SPAN_CONTAINED));
        }
    }
    return zyltool::kOk;
}

const zyltool::Registration reg(
    {"set",
     "PATTERN [--list|--count|--pattern|--contains TEXT|--span TEXT]",
     "a set pattern evaluated: its pattern, size, ranges, membership or span",
     run,
     "Evaluates a set pattern ([a-z], [[:Lu:]&\\p{Greek}], [a-z{ch}], ...) and prints it back "
     "as a pattern, unprintable characters escaped. White space in the pattern is ignored. A "
     "malformed pattern prints the error name and the offset in UTF-16 units with the text "
     "around it.",
     {{"--list", "the ranges and strings of the set, one a line"},
      {"--count", "the number of code points and of strings"},
      {"--pattern", "the pattern (the default)"},
      {"--contains TEXT", "yes or no: whether the set contains TEXT (a string member if longer)"},
      {"--span TEXT", "the UTF-8 bytes of the longest prefix of TEXT in the set"}},
     {{"zyl set '[[a-z]-[aeiou]]' --count", "21"},
      {"zyl set '[a-z]' --list", "U+0061..U+007A"},
      {"zyl set '\\p{L}' --contains 'ß'", "yes"}}});

}  // namespace
