// zyl shape [--digits MODE] [--extended] [--unshape] [--visual] [--length LENGTH]
//           [--letters none] [TEXT|-]: Arabic shaping of UTF-8 text, line by line.
//
//   zyl shape 'بب'                   -> ﺑﺐ  (initial and final forms)
//   zyl shape 'لا'                   -> ﻻ   (the Lam-Alef ligature)
//   zyl shape --unshape 'ﻻ'          -> لا
//   zyl shape --letters none --digits en2an '12' -> ١٢
//
// Letters are shaped (or, with --unshape, presentation forms turned back into
// letters); --letters none leaves them. --digits converts digits: en2an
// (European to Arabic-Indic), an2en, or en2an-after-al (only after Arabic
// letters; en2an-after-al-start-al starts as if one came before); --extended
// uses the extended Arabic-Indic digits U+06F0..U+06F9. --visual says that the
// text is in visual left-to-right order (default: logical). --length says
// what becomes of the units a Lam-Alef ligature saves or needs: grow (the
// default, the line shrinks or grows), near, end, begin (spaces). Each line
// is shaped on its own and keeps its line end; bytes that are not UTF-8 are
// an error naming the line and offset, and so is a fixed-length unshaping
// that finds no space.
#include <string>
#include <vector>

#include "command.h"
#include "zyl/arabic_shaping.h"

namespace {

const char kName[] = "shape";

struct Named {
    const char *name;
    uint32_t value;
};

const Named kDigits[] = {
    {"en2an", U_SHAPE_DIGITS_EN2AN},
    {"an2en", U_SHAPE_DIGITS_AN2EN},
    {"en2an-after-al", U_SHAPE_DIGITS_ALEN2AN_INIT_LR},
    {"en2an-after-al-start-al", U_SHAPE_DIGITS_ALEN2AN_INIT_AL},
};

const Named kLengths[] = {
    {"grow", U_SHAPE_LENGTH_GROW_SHRINK},
    {"near", U_SHAPE_LENGTH_FIXED_SPACES_NEAR},
    {"end", U_SHAPE_LENGTH_FIXED_SPACES_AT_END},
    {"begin", U_SHAPE_LENGTH_FIXED_SPACES_AT_BEGINNING},
};

template <size_t N>
const Named *lookup(const Named (&table)[N], const std::string &name) {
    for (const Named &n : table) {
        if (name == n.name) return &n;
    }
    return nullptr;
}

int run(const zyltool::Args &args) {
    uint32_t letters = U_SHAPE_LETTERS_SHAPE, digits = 0, other = 0;
    bool haveText = false;
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool hasValue = i + 1 < args.size();
        const Named *n = nullptr;
        if (a == "--digits" && hasValue && (n = lookup(kDigits, args[i + 1])) != nullptr) {
            digits = n->value;
            ++i;
        } else if (a == "--length" && hasValue && (n = lookup(kLengths, args[i + 1])) != nullptr) {
            other = (other & ~U_SHAPE_LENGTH_MASK) | n->value;
            ++i;
        } else if (a == "--letters" && hasValue && args[i + 1] == "none") {
            letters = U_SHAPE_LETTERS_NOOP;
            ++i;
        } else if (a == "--unshape") {
            letters = U_SHAPE_LETTERS_UNSHAPE;
        } else if (a == "--extended") {
            other |= U_SHAPE_DIGIT_TYPE_AN_EXTENDED;
        } else if (a == "--visual") {
            other |= U_SHAPE_TEXT_DIRECTION_VISUAL_LTR;
        } else if (!haveText && (a == "-" || a.compare(0, 2, "--") != 0)) {
            haveText = true;
            text = a;
        } else {
            return zyltool::usage(kName);
        }
    }
    const uint32_t options = letters | digits | other;
    zyltool::LineInput input(haveText, text);
    const bool fromArgument = haveText && text != "-";
    auto shapeLine = [&](const std::string &line, const std::string &end) {
        if (!zyltool::checkUTF8Line(kName, line, input.lineNumber())) {
            return false;
        }
        UErrorCode status = U_ZERO_ERROR;
        std::vector<UChar> src = zyltool::toUTF16(line, &status);
        UErrorCode preflight = U_ZERO_ERROR;
        int32_t length =
            u_shapeArabic(src.data(), (int32_t)src.size(), nullptr, 0, options, &preflight);
        std::vector<UChar> out((size_t)length + 1);
        if (preflight == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(preflight)) {
            length = u_shapeArabic(src.data(), (int32_t)src.size(), out.data(), length + 1, options,
                                   &status);
        } else {
            status = preflight;
        }
        std::string result = U_SUCCESS(status) ? zyltool::toUTF8(out.data(), length, &status) : "";
        if (U_FAILURE(status)) {
            zyltool::error(kName,
                           "line " + std::to_string(input.lineNumber()) + ": " +
                               (status == U_NO_SPACE_AVAILABLE
                                    ? std::string("no space for a Lam-Alef expansion")
                                    : std::string("shaping failed: ") + u_errorName(status)));
            return false;
        }
        return zyltool::writeOut(kName, result + (end.empty() && fromArgument ? "\n" : end));
    };
    std::string chunk;
    while (input.next(chunk)) {
        if (!zyltool::forEachLine(chunk, shapeLine)) {
            return zyltool::kFailed;
        }
    }
    if (input.error() != nullptr) {
        zyltool::error(kName, input.error());
        return zyltool::kFailed;
    }
    return zyltool::kOk;
}

const zyltool::Registration reg(
    {kName,
     "[--digits MODE] [--extended] [--unshape] [--visual] [--length grow|near|end|begin] "
     "[--letters none] [TEXT|-]",
     "Arabic shaping of UTF-8 text, line by line",
     run,
     "Shapes the Arabic letters of each line of TEXT (or stdin when TEXT is - or missing) into "
     "presentation forms and Lam-Alef ligatures, or turns them back; each line keeps its line "
     "end. Bytes that are not UTF-8 are an error naming the line and offset.",
     {{"--digits MODE", "convert digits: en2an, an2en, en2an-after-al, en2an-after-al-start-al"},
      {"--extended", "use the extended Arabic-Indic digits U+06F0..U+06F9"},
      {"--unshape", "turn presentation forms back into letters"},
      {"--visual", "the text is in visual left-to-right order (default: logical)"},
      {"--length grow|near|end|begin", "what becomes of the units a ligature saves or needs"},
      {"--letters none", "leave the letters as they are"}},
     {{"zyl shape 'لا'", "ﻻ (the Lam-Alef ligature)"},
      {"zyl shape --unshape 'ﻻ'", "لا"},
      {"zyl shape --letters none --digits en2an 12", "١٢"}}});

}  // namespace
