// zyl bidi [--dir ltr|rtl|auto] [--mode MODE] [--levels|--runs|--map] [TEXT|-]:
// the bidi algorithm on UTF-8 text, one paragraph per line.
//
//   zyl bidi 'abc אבג'            -> abc גבא           (visual order)
//   zyl bidi --levels 'ab אב'     -> 0 0 0 1 1
//   zyl bidi --runs 'ab אב'       -> 0-3:ltr 3-5:rtl
//   zyl bidi --map 'ab אב'        -> 0 1 2 4 3
//
// TEXT comes from the argument, or from stdin when it is "-" or missing; each
// line is resolved as one paragraph and its line end ("\n" or "\r\n") is
// written back as it was. The paragraph level is LTR, RTL or (auto, the
// default) that of the line's first strong character. MODE is one of
// default, numbers-special, group-numbers-with-r, runs-only,
// inverse-numbers-as-l, inverse-like-direct, inverse-for-numbers-special;
// the inverse modes insert the marks a round trip needs. The output is the
// line in visual order with mirrored characters in RTL runs; --levels gives
// each code point's level, --runs the runs in visual order (logical
// code point range and direction), --map the logical code point index of
// each visual position ("-" for an inserted mark). Bytes that are not UTF-8
// are an error naming the line and offset.
#include <string.h>

#include <string>
#include <vector>

#include "command.h"
#include "zyl/bidi.h"
#include "zyl/utf16.h"

namespace {

const char kName[] = "bidi";

struct ModeName {
    const char *name;
    UBiDiReorderingMode mode;
} const kModes[] = {
    {"default", UBIDI_REORDER_DEFAULT},
    {"numbers-special", UBIDI_REORDER_NUMBERS_SPECIAL},
    {"group-numbers-with-r", UBIDI_REORDER_GROUP_NUMBERS_WITH_R},
    {"runs-only", UBIDI_REORDER_RUNS_ONLY},
    {"inverse-numbers-as-l", UBIDI_REORDER_INVERSE_NUMBERS_AS_L},
    {"inverse-like-direct", UBIDI_REORDER_INVERSE_LIKE_DIRECT},
    {"inverse-for-numbers-special", UBIDI_REORDER_INVERSE_FOR_NUMBERS_SPECIAL},
};

enum Output { kVisual, kLevels, kRuns, kMap };

struct Options {
    UBiDiLevel level = UBIDI_DEFAULT_LTR;
    UBiDiReorderingMode mode = UBIDI_REORDER_DEFAULT;
    Output output = kVisual;
};

// The code point index of each UTF-16 unit.
std::vector<int32_t> codePointIndexes(const std::vector<UChar> &text) {
    std::vector<int32_t> index(text.size() + 1);
    int32_t cp = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool trail = U16_IS_TRAIL(text[i]) && i > 0 && U16_IS_LEAD(text[i - 1]);
        if (i > 0 && !trail) ++cp;
        index[i] = cp;
    }
    index[text.size()] = text.empty() ? 0 : cp + 1;
    return index;
}

// Whether unit i is the second unit of a surrogate pair.
bool isTrailOfPair(const std::vector<UChar> &text, int32_t i) {
    return i > 0 && U16_IS_TRAIL(text[i]) && U16_IS_LEAD(text[i - 1]);
}

// One paragraph's result (without its line end).
bool resolve(UBiDi *bidi, const Options &options, const std::vector<UChar> &text, std::string *out,
             UErrorCode *status) {
    ubidi_setReorderingMode(bidi, options.mode);
    const bool inverse = options.mode >= UBIDI_REORDER_INVERSE_NUMBERS_AS_L;
    ubidi_setReorderingOptions(bidi, inverse ? UBIDI_OPTION_INSERT_MARKS : UBIDI_OPTION_DEFAULT);
    ubidi_setPara(bidi, text.data(), (int32_t)text.size(), options.level, nullptr, status);
    if (U_FAILURE(*status)) {
        return false;
    }
    const int32_t length = (int32_t)text.size();
    const std::vector<int32_t> cpIndex = codePointIndexes(text);
    std::string result;
    switch (options.output) {
    case kVisual: {
        UErrorCode preflight = U_ZERO_ERROR;
        int32_t n = ubidi_writeReordered(bidi, nullptr, 0, UBIDI_DO_MIRRORING, &preflight);
        std::vector<UChar> visual((size_t)n + 1);
        ubidi_writeReordered(bidi, visual.data(), n + 1, UBIDI_DO_MIRRORING, status);
        result = zyltool::toUTF8(visual.data(), n, status);
        break;
    }
    case kLevels:
        for (int32_t i = 0; i < length; ++i) {
            if (i + 1 < length && isTrailOfPair(text, i + 1)) {
                continue;  // a pair: the level of its second unit
            }
            if (!result.empty()) result += ' ';
            result += std::to_string(ubidi_getLevelAt(bidi, i));
        }
        break;
    case kRuns: {
        int32_t runs = ubidi_countRuns(bidi, status);
        for (int32_t r = 0; r < runs; ++r) {
            int32_t start = 0, runLength = 0;
            UBiDiDirection dir = ubidi_getVisualRun(bidi, r, &start, &runLength);
            if (!result.empty()) result += ' ';
            result += std::to_string(cpIndex[start]) + "-" +
                      std::to_string(cpIndex[start + runLength - 1] + 1) +
                      (dir == UBIDI_RTL ? ":rtl" : ":ltr");
        }
        break;
    }
    case kMap: {
        std::vector<int32_t> map((size_t)ubidi_getResultLength(bidi) + 1);
        ubidi_getVisualMap(bidi, map.data(), status);
        for (int32_t i = 0; i < ubidi_getResultLength(bidi); ++i) {
            int32_t logical = map[i];
            if (logical >= 0 && isTrailOfPair(text, logical)) {
                continue;  // one entry per code point
            }
            if (!result.empty()) result += ' ';
            result += logical < 0 ? "-" : std::to_string(cpIndex[logical]);
        }
        break;
    }
    }
    *out = result;
    return U_SUCCESS(*status);
}

int run(const zyltool::Args &args) {
    Options options;
    bool haveText = false;
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--dir" && i + 1 < args.size()) {
            const std::string &d = args[++i];
            if (d == "ltr") {
                options.level = 0;
            } else if (d == "rtl") {
                options.level = 1;
            } else if (d == "auto") {
                options.level = UBIDI_DEFAULT_LTR;
            } else {
                return zyltool::usage(kName);
            }
        } else if (a == "--mode" && i + 1 < args.size()) {
            const ModeName *found = nullptr;
            for (const ModeName &m : kModes) {
                if (args[i + 1] == m.name) found = &m;
            }
            if (found == nullptr) {
                return zyltool::usage(kName);
            }
            options.mode = found->mode;
            ++i;
        } else if (a == "--levels") {
            options.output = kLevels;
        } else if (a == "--runs") {
            options.output = kRuns;
        } else if (a == "--map") {
            options.output = kMap;
        } else if (!haveText && (a == "-" || a.compare(0, 2, "--") != 0)) {
            haveText = true;
            text = a;
        } else {
            return zyltool::usage(kName);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    UBiDi *bidi = ubidi_open();
    if (bidi == nullptr) {
        zyltool::error(kName, "cannot open a bidi object");
        return zyltool::kFailed;
    }
    zyltool::LineInput input(haveText, text);
    const bool fromArgument = haveText && text != "-";
    std::string chunk;
    int exitCode = zyltool::kOk;
    auto paragraph = [&](const std::string &line, const std::string &end) {
        if (!zyltool::checkUTF8Line(kName, line, input.lineNumber())) {
            return false;
        }
        std::vector<UChar> units = zyltool::toUTF16(line, &status);
        std::string result;
        if (U_FAILURE(status) || !resolve(bidi, options, units, &result, &status)) {
            zyltool::error(kName, std::string("bidi failed: ") + u_errorName(status));
            return false;
        }
        // The argument's result ends a line; stdin's line ends are kept.
        return zyltool::writeOut(kName, result + (end.empty() && fromArgument ? "\n" : end));
    };
    while (exitCode == zyltool::kOk && input.next(chunk)) {
        if (!zyltool::forEachLine(chunk, paragraph)) {
            exitCode = zyltool::kFailed;
        }
    }
    if (exitCode == zyltool::kOk && input.error() != nullptr) {
        zyltool::error(kName, input.error());
        exitCode = zyltool::kFailed;
    }
    ubidi_close(bidi);
    return exitCode;
}

const zyltool::Registration
    reg({kName,
         "[--dir ltr|rtl|auto] [--mode MODE] [--levels|--runs|--map] [TEXT|-]",
         "bidi algorithm: each line in visual order, or its levels, runs or index map",
         run,
         "Resolves each line of TEXT (or stdin when TEXT is - or missing) as one paragraph and "
         "prints it in visual order, with mirrored characters in right-to-left runs; line ends are "
         "written back as they were. Bytes that are not UTF-8 are an error naming the line and "
         "offset.",
         {{"--dir ltr|rtl|auto", "the paragraph level (auto: that of the first strong character)"},
          {"--mode MODE", "reordering mode: default, numbers-special, group-numbers-with-r, "
                          "runs-only, inverse-numbers-as-l, inverse-like-direct, "
                          "inverse-for-numbers-special"},
          {"--levels", "each code point's embedding level"},
          {"--runs", "the runs in visual order: logical code point range and direction"},
          {"--map", "the logical index of each visual position (- for an inserted mark)"}},
         {{"zyl bidi 'abc אבג'", "abc גבא"},
          {"zyl bidi --levels 'ab אב'", "0 0 0 1 1"},
          {"zyl bidi --runs 'ab אב'", "0-3:ltr 3-5:rtl"}}});

}  // namespace
