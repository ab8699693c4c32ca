// zyl convert --resolve NAME | --list: converter names from the alias table.
//
//   zyl convert --resolve latin1    -> ISO-8859-1
//   zyl convert --list              -> every converter with its names by standard:
//       ISO-8859-1
//           ORV: orv-819* 819
//           IANA: ISO-8859-1* ISO_8859-1:1987 iso-ir-100 ...
//           all: ISO-8859-1 orv-819 819 ...
//   (a '*' marks the standard's preferred name)
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "command.h"
#include "zyl/converter_names.h"
#include "zyl/enumeration.h"
#include "zyl/status.h"

namespace {

const char kName[] = "convert";

int failWith(const std::string &what, UErrorCode status) {
    zyltool::error(kName, what + ": " + u_errorName(status));
    return zyltool::kFailed;
}

int resolve(const std::string &name) {
    UErrorCode status = U_ZERO_ERROR;
    UBool containsOption = false;
    const char *canonical = ucnv_io_findCanonicalName(name.c_str(), &containsOption, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) {
        return failWith("cannot read the converter alias table", status);
    }
    if (canonical == nullptr) {
        zyltool::error(kName, "unknown converter name '" + name + "'");
        return zyltool::kFailed;
    }
    printf("%s\n", canonical);
    if (status == U_AMBIGUOUS_ALIAS_WARNING) {
        zyltool::error(kName, "note: '" + name +
                                  "' names different converters under different standards");
    }
    return zyltool::kOk;
}

int list() {
    UErrorCode status = U_ZERO_ERROR;
    std::vector<std::string> standards;
    for (uint16_t i = 0, n = ucnv_countStandards(); i < n; ++i) {
        const char *s = ucnv_getStandard(i, &status);
        if (s != nullptr) {
            standards.push_back(s);
        }
    }
    UEnumeration *all = ucnv_openAllNames(&status);
    if (U_FAILURE(status)) {
        return failWith("cannot read the converter alias table", status);
    }
    const char *converter;
    while ((converter = uenum_next(all, nullptr, &status)) != nullptr && U_SUCCESS(status)) {
        printf("%s\n", converter);
        for (const std::string &standard : standards) {
            UErrorCode nameStatus = U_ZERO_ERROR;
            UEnumeration *names =
                ucnv_openStandardNames(converter, standard.c_str(), &nameStatus);
            if (names == nullptr || uenum_count(names, &nameStatus) <= 0) {
                uenum_close(names);
                continue;
            }
            const char *preferred =
                ucnv_getStandardName(converter, standard.c_str(), &nameStatus);
            std::string line = "    " + standard + ":";
            const char *alias;
            while ((alias = uenum_next(names, nullptr, &nameStatus)) != nullptr) {
                line += " ";
                line += alias;
                if (preferred != nullptr && strcmp(alias, preferred) == 0) {
                    line += "*";
                    preferred = nullptr;
                }
            }
            uenum_close(names);
            printf("%s\n", line.c_str());
        }
        UErrorCode aliasStatus = U_ZERO_ERROR;
        uint16_t count = ucnv_countAliases(converter, &aliasStatus);
        std::string line = "    all:";
        for (uint16_t i = 0; i < count; ++i) {
            const char *alias = ucnv_getAlias(converter, i, &aliasStatus);
            if (alias != nullptr) {
                line += " ";
                line += alias;
            }
        }
        printf("%s\n", line.c_str());
    }
    uenum_close(all);
    if (U_FAILURE(status)) {
        return failWith("cannot list the converters", status);
    }
    return zyltool::kOk;
}

int run(const zyltool::Args &args) {
    if (args.size() == 2 && args[0] == "--resolve") {
        return resolve(args[1]);
    }
    if (args.size() == 1 && args[0] == "--list") {
        return list();
    }
    return zyltool::usage(kName);
}

const zyltool::Registration reg({kName, "--resolve NAME | --list",
                                 "converter names: resolve an alias, list the alias table",
                                 run});

}  // namespace
