// zyl case upper|lower|title|fold [--locale ID] [--utf16] [--substitute] [TEXT|-]:
// full case mapping of UTF-8 text; title titlecases each word (found by the
// word break iterator of the locale).
//
//   zyl case upper 'straße'            -> STRASSE
//   zyl case lower --locale tr 'KIZ'   -> kız
//   zyl case title --locale nl 'ijssel' -> IJssel
//   echo 'ΟΔΟΣ' | zyl case lower -     -> οδος
//
// TEXT comes from the argument, or from stdin when it is "-" or missing. The
// mapping runs on UTF-8 with a UCaseMap, or with --utf16 through UTF-16
// (u_strFromUTF8, u_strTo*, u_strToUTF8) so that both paths can be checked
// against each other. Bytes that are not UTF-8 are an error naming their
// offset, unless --substitute replaces each ill-formed sequence with U+FFFD.
//
// The input is read and mapped a line at a time: no context of the mappings
// (Final_Sigma, After_I, More_Above, ...) reaches across U+000A, and no
// ill-formed sequence spans one, so the output is that of the whole text, in
// bounded memory.
#include <stdio.h>

#include <string>
#include <vector>

#include "command.h"
#include "zyl/string_case.h"
#include "zyl/string_functions.h"

namespace {

enum Mapping { kUpper, kLower, kTitle, kFold };

bool mapUTF8(Mapping mapping, UCaseMap *csm, const std::string &in, std::string *out,
             UErrorCode *status) {
    auto run = [&](char *dest, int32_t capacity, UErrorCode *ec) {
        switch (mapping) {
        case kUpper:
            return ucasemap_utf8ToUpper(csm, dest, capacity, in.data(), (int32_t)in.size(), ec);
        case kLower:
            return ucasemap_utf8ToLower(csm, dest, capacity, in.data(), (int32_t)in.size(), ec);
        case kTitle:
            return ucasemap_utf8ToTitle(csm, dest, capacity, in.data(), (int32_t)in.size(), ec);
        default:
            return ucasemap_utf8FoldCase(csm, dest, capacity, in.data(), (int32_t)in.size(), ec);
        }
    };
    UErrorCode preflight = U_ZERO_ERROR;
    int32_t length = run(nullptr, 0, &preflight);
    if (U_FAILURE(preflight) && preflight != U_BUFFER_OVERFLOW_ERROR) {
        *status = preflight;
        return false;
    }
    out->assign((size_t)length + 1, '\0');
    run(&(*out)[0], length + 1, status);
    out->resize(length);
    return U_SUCCESS(*status);
}

bool mapUTF16(Mapping mapping, const char *locale, const std::string &in, std::string *out,
              UErrorCode *status) {
    std::vector<UChar> src = zyltool::toUTF16(in, status);
    if (U_FAILURE(*status)) {
        return false;
    }
    const int32_t length16 = (int32_t)src.size();
    auto run = [&](UChar *dest, int32_t capacity, UErrorCode *e) {
        switch (mapping) {
        case kUpper: return u_strToUpper(dest, capacity, src.data(), length16, locale, e);
        case kLower: return u_strToLower(dest, capacity, src.data(), length16, locale, e);
        case kTitle: return u_strToTitle(dest, capacity, src.data(), length16, nullptr, locale, e);
        default: return u_strFoldCase(dest, capacity, src.data(), length16, U_FOLD_CASE_DEFAULT, e);
        }
    };
    UErrorCode ec = U_ZERO_ERROR;
    int32_t length = run(nullptr, 0, &ec);
    std::vector<UChar> mapped((size_t)length + 1);
    run(mapped.data(), length + 1, status);
    if (U_FAILURE(*status)) {
        return false;
    }
    *out = zyltool::toUTF8(mapped.data(), length, status);
    return U_SUCCESS(*status);
}

// Maps the input a line at a time with csm, or through UTF-16 when csm is
// null, and writes it out.
int mapLines(Mapping mapping, const char *locale, UCaseMap *csm, zyltool::LineInput &input,
             bool substitute, UErrorCode *status) {
    std::string line, out;
    bool endsLine = false;  // whether the output so far ends in "\n"
    while (U_SUCCESS(*status) && input.next(line)) {
        if (substitute) {
            if (zyltool::findIllFormedUTF8(line) >= 0) {
                line = zyltool::substituteIllFormedUTF8(line);
            }
        } else if (zyltool::reportIllFormedUTF8("case", input, line)) {
            return zyltool::kFailed;
        }
        bool ok = csm == nullptr ? mapUTF16(mapping, locale, line, &out, status)
                                 : mapUTF8(mapping, csm, line, &out, status);
        if (ok && !zyltool::writeOut("case", out)) {
            return zyltool::kFailed;
        }
        if (!out.empty()) {
            endsLine = out.back() == '\n';
        }
    }
    if (U_FAILURE(*status)) {
        zyltool::error("case", std::string("case mapping failed: ") + u_errorName(*status));
        return zyltool::kFailed;
    }
    if (input.error() != nullptr) {
        zyltool::error("case", input.error());
        return zyltool::kFailed;
    }
    // The argument is printed as a line; stdin's bytes are kept as they are.
    bool ok = !input.fromArgument() || endsLine || zyltool::writeOut("case", "\n");
    return ok ? zyltool::kOk : zyltool::kFailed;
}

int run(const zyltool::Args &args) {
    if (args.empty()) {
        return zyltool::usage("case");
    }
    Mapping mapping;
    if (args[0] == "upper") {
        mapping = kUpper;
    } else if (args[0] == "lower") {
        mapping = kLower;
    } else if (args[0] == "title") {
        mapping = kTitle;
    } else if (args[0] == "fold") {
        mapping = kFold;
    } else {
        return zyltool::usage("case");
    }
    std::string locale = "";
    bool haveLocale = false, utf16 = false, substitute = false, haveText = false, progress = false;
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--locale") {
            if (++i == args.size()) {
                return zyltool::usage("case");
            }
            locale = args[i];
            haveLocale = true;
        } else if (a == "--utf16") {
            utf16 = true;
        } else if (a == "--substitute") {
            substitute = true;
        } else if (a == "--progress") {
            progress = true;
        } else if (!haveText && (a == "-" || a.compare(0, 2, "--") != 0)) {
            haveText = true;
            text = a;
        } else {
            return zyltool::usage("case");
        }
    }
    // Without --locale: root, so that the output does not depend on the
    // environment.
    const char *id = haveLocale ? locale.c_str() : "";
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap *csm = utf16 ? nullptr : ucasemap_open(id, U_FOLD_CASE_DEFAULT, &status);
    zyltool::LineInput input(haveText, text);
    zyltool::Progress shown(
        "case", input.fromArgument() ? -1 : zyltool::Progress::remainingSize(stdin), progress);
    input.setProgress(&shown);
    int result = mapLines(mapping, id, csm, input, substitute, &status);
    shown.finish();
    ucasemap_close(csm);
    return result;
}

const zyltool::Registration
    reg({"case",
         "upper|lower|title|fold [--locale ID] [--utf16] [--substitute] [--progress] [TEXT|-]",
         "full case mapping of UTF-8 text",
         run,
         "Maps TEXT, or stdin when TEXT is - or missing, to upper, lower or title case, or case "
         "folds it, a line at a time in bounded memory; title case titlecases each word found by "
         "the locale's word break iterator. Stdin's bytes are kept as they are apart from the "
         "mapping (no newline is added), the argument is printed as a line. Bytes that are not "
         "UTF-8 are an error naming their offset.\n\nOn stdin larger than 64 MB a progress line "
         "is shown when stderr is a terminal.",
         {{"--locale ID", "the language rules of this locale (tr, az, lt, nl); root without it"},
          {"--utf16", "map through UTF-16 instead of UTF-8 (the same result)"},
          {"--substitute", "replace each ill-formed UTF-8 sequence with U+FFFD"},
          {"--progress", "show progress on stderr even when it is not a terminal"}},
         {{"zyl case upper 'straße'", "STRASSE"},
          {"zyl case lower --locale tr KIZ", "kız"},
          {"zyl case title --locale nl ijssel", "IJssel"}}});

}  // namespace
