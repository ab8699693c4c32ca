// zyl error NAME|NUMBER: status code names both ways.
//
//   zyl error 15                       -> U_BUFFER_OVERFLOW_ERROR
//   zyl error U_BUFFER_OVERFLOW_ERROR  -> 15 (0xf)
//   zyl error -124                     -> U_STRING_NOT_TERMINATED_WARNING
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "command.h"
#include "zyl/status.h"

namespace {

// Every value that u_errorName knows lies in one of these runs.
const int32_t kRunStarts[] = {U_ERROR_WARNING_START,   U_ZERO_ERROR,      U_PARSE_ERROR_START,
                              U_FMT_PARSE_ERROR_START, U_BRK_ERROR_START, U_REGEX_ERROR_START,
                              U_IDNA_ERROR_START};
// u_errorName returns this text for a value it has no name for. Both directions of the command
// compare against it, and in findByName it is the only thing that ends a run, so it has to match
// the library's text exactly.
const char kBogus[] = "[BOGUS UErrorCode]";

// Base 0 lets strtol pick the radix from the prefix, so "15", "0xf" and "017" all give 15. False
// means the argument is not a 32-bit number, and run then looks it up as a name.
bool parseNumber(const std::string &text, long *value) {
    if (text.empty()) {
        return false;
    }
    char *end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    *value = strtol(text.c_str(), &end, 0);
    // The whole text must be consumed: "15x" stops at the x and is refused. The range test matters
    // where long has 64 bits, because callers cast the value to UErrorCode.
    return errno == 0 && *end == 0 && *value >= INT32_MIN && *value <= INT32_MAX;
}

// Walks each run upwards until the first value without a name. U_BUFFER_OVERFLOW_ERROR, for
// example, is met at 15 in the run that starts at U_ZERO_ERROR. The match is exact, including
// letter case, and code is left unset when nothing matches.
bool findByName(const std::string &name, int32_t *code) {
    for (int32_t start : kRunStarts) {
        for (int32_t value = start;; ++value) {
            const char *candidate = u_errorName((UErrorCode)value);
            if (strcmp(candidate, kBogus) == 0) {
                break;
            }
            if (name == candidate) {
                *code = value;
                return true;
            }
        }
    }
    return false;
}

int run(const zyltool::Args &args) {
    if (args.size() != 1) {
        return zyltool::usage("error");
    }
    const std::string &arg = args[0];
    long number;
    if (parseNumber(arg, &number)) {
        const char *name = u_errorName((UErrorCode)number);
        if (strcmp(name, kBogus) == 0) {
            zyltool::error("error", "no status code has the value " + arg);
            return zyltool::kFailed;
        }
        printf("%s\n", name);
        return zyltool::kOk;
    }
    int32_t code;
    if (!findByName(arg, &code)) {
        zyltool::error("error", "unknown status code name '" + arg + "'");
        return zyltool::kFailed;
    }
    // The sign is printed apart from the magnitude, so -124 comes out as "-124 (-0x7c)" and not as
    // a 32-bit two's complement pattern.
    printf("%d (%s0x%x)\n", code, code < 0 ? "-" : "", (unsigned)(code < 0 ? -code : code));
    return zyltool::kOk;
}

const zyltool::Registration reg({"error",
                                 "NAME|NUMBER",
                                 "status code names and numbers, both ways",
                                 run,
                                 "Prints the name of a status code given as a number (decimal, "
                                 "negative for warnings, or hexadecimal with 0x), or the number "
                                 "(decimal and hexadecimal) of a status code name.",
                                 {},
                                 {{"zyl error 15", "U_BUFFER_OVERFLOW_ERROR"},
                                  {"zyl error U_BUFFER_OVERFLOW_ERROR", "15 (0xf)"},
                                  {"zyl error -124", "U_STRING_NOT_TERMINATED_WARNING"}}});

}  // namespace
