// zyl idna to-ascii|to-unicode|compare [--allow-unassigned] [--std3] NAME...:
// internationalized domain names (IDNA 2003) from and to their ASCII form.
//
//   zyl idna to-ascii bücher.de              -> xn--bcher-kva.de
//   zyl idna to-unicode xn--bcher-kva.de     -> bücher.de
//   zyl idna compare Bücher.DE xn--bcher-kva.de -> equal
//   zyl idna to-ascii --std3 a_b.com         -> zyl idna: 'a_b.com': U_IDNA_STD3_ASCII_RULES_ERROR
//                                               in label 1 at U+005F (offset 1)
//
// Each NAME (UTF-8) is converted on its own and printed on a line of its own;
// a name that fails prints the error's name, the label (counted from 1) and,
// where the conversion says it, the code point and its offset in UTF-16 units
// in the label as nameprep left it (in the label as given for an unassigned
// code point). compare takes two names and prints "equal" or "different".
// Any failed name makes the exit code 1.
#include <string>
#include <vector>

#include "command.h"
#include "zyl/idna.h"

namespace {

const char kName[] = "idna";

enum Operation { kToASCII, kToUnicode, kCompare };

using Convert = int32_t (*)(const UChar *, int32_t, UChar *, int32_t, int32_t, UParseError *,
                            UErrorCode *);

bool isSeparator(UChar c) {
    return c == 0x2e || c == 0x3002 || c == 0xff0e || c == 0xff61;
}

// Which label of name fails uidna_toASCII: " in label N" and where, or "".
std::string failedLabel(const std::vector<UChar> &name, int32_t options) {
    size_t start = 0;
    for (int label = 1; start <= name.size(); ++label) {
        size_t limit = start;
        while (limit < name.size() && !isSeparator(name[limit])) {
            ++limit;
        }
        if (limit == name.size() && limit == start && label > 1) {
            break;  // the empty label after a final separator is not converted
        }
        UChar dest[256];
        UParseError parseError;
        parseError.offset = -1;
        UErrorCode status = U_ZERO_ERROR;
        uidna_toASCII(name.data() + start, (int32_t)(limit - start), dest, 256, options,
                      &parseError, &status);
        if (U_FAILURE(status)) {
            return " in label " + std::to_string(label) + zyltool::parseErrorPlace(parseError);
        }
        start = limit + 1;
    }
    return "";
}

bool toUTF16(const std::string &name, std::vector<UChar> *out) {
    long bad = zyltool::findIllFormedUTF8(name);
    if (bad >= 0) {
        zyltool::error(kName,
                       "'" + name + "': invalid UTF-8 at byte offset " + std::to_string(bad));
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    *out = zyltool::toUTF16(name, &status);
    return U_SUCCESS(status);
}

// Converts one name; false after reporting why not.
bool convert(Operation op, const std::string &name, int32_t options, std::vector<UChar> *out) {
    std::vector<UChar> src;
    if (!toUTF16(name, &src)) {
        return false;
    }
    Convert fn = op == kToASCII ? uidna_IDNToASCII : uidna_IDNToUnicode;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = fn(src.data(), (int32_t)src.size(), nullptr, 0, options, nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status)) {
        out->assign((size_t)length + 1, 0);
        status = U_ZERO_ERROR;
        length = fn(src.data(), (int32_t)src.size(), out->data(), (int32_t)out->size(), options,
                    nullptr, &status);
        out->resize((size_t)length);
    }
    if (U_FAILURE(status)) {
        std::string where = op == kToASCII && status != U_IDNA_DOMAIN_NAME_TOO_LONG_ERROR
                                ? failedLabel(src, options)
                                : "";
        zyltool::error(kName, "'" + name + "': " + u_errorName(status) + where);
        return false;
    }
    return true;
}

int run(const zyltool::Args &args) {
    if (args.empty()) {
        return zyltool::usage(kName);
    }
    Operation op;
    if (args[0] == "to-ascii") {
        op = kToASCII;
    } else if (args[0] == "to-unicode") {
        op = kToUnicode;
    } else if (args[0] == "compare") {
        op = kCompare;
    } else {
        return zyltool::usage(kName);
    }
    int32_t options = UIDNA_DEFAULT;
    std::vector<std::string> names;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--allow-unassigned") {
            options |= UIDNA_ALLOW_UNASSIGNED;
        } else if (a == "--std3") {
            options |= UIDNA_USE_STD3_RULES;
        } else if (a.compare(0, 2, "--") == 0) {
            return zyltool::usage(kName);
        } else {
            names.push_back(a);
        }
    }
    if (names.empty() || (op == kCompare && names.size() != 2)) {
        return zyltool::usage(kName);
    }
    if (op == kCompare) {
        std::vector<UChar> a, b;
        if (!toUTF16(names[0], &a) || !toUTF16(names[1], &b)) {
            return zyltool::kFailed;
        }
        UErrorCode status = U_ZERO_ERROR;
        int32_t result = uidna_compare(a.data(), (int32_t)a.size(), b.data(), (int32_t)b.size(),
                                       options, &status);
        if (U_FAILURE(status)) {
            zyltool::error(kName, std::string("cannot compare: ") + u_errorName(status));
            return zyltool::kFailed;
        }
        return zyltool::writeOut(kName, result == 0 ? "equal\n" : "different\n") ? zyltool::kOk
                                                                                 : zyltool::kFailed;
    }
    int result = zyltool::kOk;
    for (const std::string &name : names) {
        std::vector<UChar> out;
        if (!convert(op, name, options, &out)) {
            result = zyltool::kFailed;
            continue;
        }
        UErrorCode status = U_ZERO_ERROR;
        std::string utf8 = zyltool::toUTF8(out.data(), (int32_t)out.size(), &status);
        if (!zyltool::writeOut(kName, utf8 + "\n")) {
            return zyltool::kFailed;
        }
    }
    return result;
}

const zyltool::Registration
    reg({kName,
         "to-ascii|to-unicode|compare [--allow-unassigned] [--std3] NAME...",
         "internationalized domain names to and from ASCII (IDNA 2003)",
         run,
         "Converts each NAME (UTF-8) to its ASCII form or back, printing one a line, or with "
         "compare says whether two names are equal or different. A name that fails prints the "
         "error, the label (from 1) and where in it; any failure makes the exit status 1.",
         {{"--allow-unassigned", "accept code points unassigned in Unicode 3.2"},
          {"--std3", "apply the STD3 ASCII rules (letters, digits, hyphens)"}},
         {{"zyl idna to-ascii bücher.de", "xn--bcher-kva.de"},
          {"zyl idna to-unicode xn--bcher-kva.de", "bücher.de"},
          {"zyl idna compare Bücher.DE xn--bcher-kva.de", "equal"}}});

}  // namespace
