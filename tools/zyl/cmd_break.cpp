// zyl break char|word|line|sentence|title [--locale ID] [--rules FILE] [--status] [TEXT|-]:
// text boundaries, shown as a mark (÷) at each boundary.
//
//   zyl break word 'Hello, world.'            -> Hello÷,÷ ÷world÷.÷
//   zyl break word --status 'Hi 42'           -> Hi÷{200} ÷{0}42÷{100}
//   zyl break line --rules my.txt -           (rules compiled from my.txt)
//   zyl break line --locale ja 'ジャズ'        -> ジ÷ャ÷ズ÷ (Japanese: breaks before small kana)
//
// TEXT comes from the argument, or from stdin when it is "-" or missing; it
// is read and broken a line at a time, so a boundary is always found at the
// end of each input line. The marks are inserted into the input's bytes,
// which are kept exactly; the mark at the end of a line that ends in a line
// feed stands before the line feed (and is left out when the line feed is a
// piece of its own, which the mark before it then ends). With --status each mark carries the rule
// status of the piece that ends there. The rules are those of the locale
// given with --locale (an unknown one falls back to root), of root without
// it, so that the output does not depend on the environment. With --rules the iterator is compiled
// from a rule source file (UTF-8) instead of our built-in rules of the kind;
// a rule file that does not compile is reported with its line and column.
// Bytes that are not UTF-8 are an error naming their offset.
#include <stdio.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "command.h"
#include "zyl/break_iterator.h"
#include "zyl/data.h"
#include "zyl/string_functions.h"

namespace {

const char kName[] = "break";
const char kMark[] = "\xC3\xB7";  // ÷

const char *const kKinds[] = {"char", "word", "line", "sentence", "title"};

using zyl::BreakIterator;
using zyl::RuleBasedBreakIterator;

std::unique_ptr<BreakIterator> builtIn(int kind, const std::string &locale, std::string *error) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *bi = ubrk_open((UBreakIteratorType)kind, locale.c_str(), nullptr, 0, &status);
    if (U_FAILURE(status)) {
        *error = std::string("cannot open the ") + kKinds[kind] + " break iterator for \"" +
                 locale + "\": " + u_errorName(status);
        return nullptr;
    }
    return std::unique_ptr<BreakIterator>(reinterpret_cast<BreakIterator *>(bi));
}

std::unique_ptr<BreakIterator> fromFile(const std::string &path, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    long bad = zyltool::findIllFormedUTF8(source);
    if (bad >= 0) {
        *error = path + ": invalid UTF-8 at byte offset " + std::to_string(bad);
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> rules = zyltool::toUTF16(source, &status);
    UParseError pe;
    std::unique_ptr<RuleBasedBreakIterator> bi(new RuleBasedBreakIterator(
        zyl::UnicodeString(rules.data(), (int32_t)rules.size()), pe, status));
    if (U_FAILURE(status)) {
        *error = path + ":" + std::to_string(pe.line) + ":" + std::to_string(pe.offset) + ": " +
                 u_errorName(status);
        return nullptr;
    }
    return bi;
}

// The line with a mark at each boundary after its start.
bool markLine(BreakIterator &bi, const std::string &line, bool withStatus, std::string *out) {
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    utext_openUTF8(&ut, line.data(), (int64_t)line.size(), &status);
    bi.setText(&ut, status);
    utext_close(&ut);
    if (U_FAILURE(status)) {
        return false;
    }
    out->clear();
    size_t length = line.size();
    size_t start = 0;
    for (int32_t end = bi.next(); end != UBRK_DONE; end = bi.next()) {
        std::string mark = kMark;
        if (withStatus) {
            mark += "{" +
                    std::to_string(static_cast<RuleBasedBreakIterator &>(bi).getRuleStatus()) + "}";
        }
        bool beforeLineFeed = (size_t)end == length && line[length - 1] == '\n';
        if (beforeLineFeed && start == length - 1) {
            break;  // the line feed alone: the mark before it stands for its end
        }
        size_t pieceEnd = beforeLineFeed ? length - 1 : (size_t)end;
        out->append(line, start, pieceEnd - start);
        out->append(mark);
        start = pieceEnd;
    }
    out->append(line, start, length - start);
    return true;
}

int run(const zyltool::Args &args) {
    if (args.empty()) {
        return zyltool::usage(kName);
    }
    int kind = -1;
    for (int k = 0; k < (int)(sizeof(kKinds) / sizeof(kKinds[0])); ++k) {
        if (args[0] == kKinds[k]) {
            kind = k;
        }
    }
    if (kind < 0) {
        return zyltool::usage(kName);
    }
    bool withStatus = false, haveText = false, haveRules = false, haveLocale = false;
    std::string text, rulesPath, locale;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--status") {
            withStatus = true;
        } else if (a == "--rules" && i + 1 < args.size() && !haveRules) {
            haveRules = true;
            rulesPath = args[++i];
        } else if (a == "--locale" && i + 1 < args.size() && !haveLocale) {
            haveLocale = true;
            locale = args[++i];
        } else if (!haveText && (a == "-" || a.compare(0, 2, "--") != 0)) {
            haveText = true;
            text = a;
        } else {
            return zyltool::usage(kName);
        }
    }
    std::string error;
    if (haveRules && haveLocale) {
        return zyltool::usage(kName);  // rules of a file have no locale
    }
    std::unique_ptr<BreakIterator> bi =
        haveRules ? fromFile(rulesPath, &error) : builtIn(kind, locale, &error);
    if (bi == nullptr) {
        zyltool::error(kName, error);
        return zyltool::kFailed;
    }
    zyltool::LineInput input(haveText, text);
    std::string line, marked;
    while (input.next(line)) {
        if (zyltool::reportIllFormedUTF8(kName, input, line)) {
            return zyltool::kFailed;
        }
        if (!markLine(*bi, line, withStatus, &marked)) {
            zyltool::error(kName, "cannot iterate over the text");
            return zyltool::kFailed;
        }
        if (!zyltool::writeOut(kName, marked)) {
            return zyltool::kFailed;
        }
    }
    if (input.error() != nullptr) {
        zyltool::error(kName, input.error());
        return zyltool::kFailed;
    }
    if (input.fromArgument() && !marked.empty() && marked.back() != '\n' &&
        !zyltool::writeOut(kName, "\n")) {
        return zyltool::kFailed;
    }
    return zyltool::kOk;
}

const zyltool::Registration
    reg({kName,
         "char|word|line|sentence|title [--locale ID] [--rules FILE] [--status] [TEXT|-]",
         "text boundaries, marked with ÷",
         run,
         "Inserts ÷ at each boundary of the kind given into TEXT (or stdin when TEXT is - or "
         "missing), read a line at a time; the input's bytes are kept. Thai words come from a "
         "dictionary. Bytes that are not UTF-8 are an error naming their offset.",
         {{"--locale ID", "the rules of this locale (ja breaks lines before small kana); root "
                          "without it"},
          {"--rules FILE", "compile the rules from this rule source file (UTF-8) instead"},
          {"--status", "follow each mark with the rule status of the piece it ends, {200}"}},
         {{"zyl break word 'Hello, world.'", "Hello÷,÷ ÷world÷.÷"},
          {"zyl break word --status 'Hi 42'", "Hi÷{200} ÷{0}42÷{100}"},
          {"zyl break line --rules my.txt - < text.txt", "line breaks by the rules in my.txt"}}});

}  // namespace
