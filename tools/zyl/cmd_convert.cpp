// zyl convert: convert text between charsets (like iconv), and converter
// names from the alias table.
//
//   zyl convert -f UTF-8 -t ISO-8859-1 [--callback stop|skip|substitute|escape...] [FILE...]
//       converts the files (stdin when none) to stdout. With --callback stop
//       (the default is substitute) the first illegal or unconvertible input
//       ends the run: what was converted before it is written, then a message
//       with the byte offset of the input and the error name, exit 1.
//   zyl convert --resolve latin1    -> ISO-8859-1
//   zyl convert --list              -> every converter that opens, with its names by standard:
//       ISO-8859-1
//           ORV: orv-819* 819
//           IANA: ISO-8859-1* ISO_8859-1:1987 iso-ir-100 ...
//           all: ISO-8859-1 orv-819 819 ...
//   (a '*' marks the standard's preferred name)
//   zyl convert --can-encode [FILE|-]  -> the available converters that can
//       encode the UTF-8 input, most specific first (convert_can_encode.cpp)
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "command.h"
#include "convert_can_encode.h"
#include "zyl/converter.h"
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
        zyltool::error(kName,
                       "note: '" + name + "' names different converters under different standards");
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
    // The available list holds the converters of the alias table that open,
    // so a name without its table or its converter type is not offered.
    uenum_close(ucnv_openAllNames(&status));
    if (U_FAILURE(status)) {
        return failWith("cannot read the converter alias table", status);
    }
    int32_t count = ucnv_countAvailable();
    for (int32_t n = 0; n < count; ++n) {
        const char *converter = ucnv_getAvailableName(n);
        printf("%s\n", converter);
        for (const std::string &standard : standards) {
            UErrorCode nameStatus = U_ZERO_ERROR;
            UEnumeration *names = ucnv_openStandardNames(converter, standard.c_str(), &nameStatus);
            if (names == nullptr || uenum_count(names, &nameStatus) <= 0) {
                uenum_close(names);
                continue;
            }
            const char *preferred = ucnv_getStandardName(converter, standard.c_str(), &nameStatus);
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
    return zyltool::kOk;
}

struct Callback {
    const char *name;
    UConverterToUCallback toU;
    UConverterFromUCallback fromU;
    const char *context;
};

const Callback kCallbacks[] = {
    {"stop", UCNV_TO_U_CALLBACK_STOP, UCNV_FROM_U_CALLBACK_STOP, nullptr},
    {"skip", UCNV_TO_U_CALLBACK_SKIP, UCNV_FROM_U_CALLBACK_SKIP, nullptr},
    {"substitute", UCNV_TO_U_CALLBACK_SUBSTITUTE, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr},
    {"escape", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, nullptr},
    {"escape-java", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_JAVA},
    {"escape-c", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_C},
    {"escape-xml-dec", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC},
    {"escape-xml-hex", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_HEX},
    {"escape-unicode", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_UNICODE},
    {"escape-css2", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_CSS2},
};

bool readAll(FILE *f, std::string *data) {
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) {
        data->append(buffer, n);
    }
    return !ferror(f);
}

UConverter *openOrComplain(const std::string &name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
        zyltool::error(kName, "unknown converter '" + name + "': " + u_errorName(status));
        return nullptr;
    }
    return cnv;
}

int convert(const std::string &from, const std::string &to, const Callback &callback,
            const std::vector<std::string> &files) {
    std::string input;
    if (files.empty()) {
        readAll(stdin, &input);
    }
    for (const std::string &file : files) {
        FILE *f = fopen(file.c_str(), "rb");
        if (f == nullptr || !readAll(f, &input)) {
            zyltool::error(kName, "cannot read '" + file + "'");
            if (f != nullptr) {
                fclose(f);
            }
            return zyltool::kFailed;
        }
        fclose(f);
    }
    UConverter *source = openOrComplain(from);
    if (source == nullptr) {
        return zyltool::kFailed;
    }
    UConverter *target = openOrComplain(to);
    if (target == nullptr) {
        ucnv_close(source);
        return zyltool::kFailed;
    }
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(source, callback.toU, callback.context, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(target, callback.fromU, callback.context, nullptr, nullptr, &status);

    // To UTF-16, remembering where each unit came from.
    std::vector<UChar> text;
    std::vector<int32_t> textOffsets;
    const char *s = input.data();
    const char *sourceLimit = s + input.size();
    UErrorCode toUStatus = U_ZERO_ERROR;
    int64_t toUErrorOffset = -1;
    for (;;) {
        UChar buffer[4096];
        int32_t offsets[4096];
        UChar *t = buffer;
        const char *callStart = s;
        toUStatus = U_ZERO_ERROR;
        ucnv_toUnicode(source, &t, buffer + 4096, &s, sourceLimit, offsets, true, &toUStatus);
        for (UChar *p = buffer; p < t; ++p) {
            text.push_back(*p);
            int32_t o = offsets[p - buffer];
            textOffsets.push_back(o < 0 ? -1 : o + (int32_t)(callStart - input.data()));
        }
        if (toUStatus == U_BUFFER_OVERFLOW_ERROR) {
            continue;
        }
        if (U_FAILURE(toUStatus)) {
            char invalid[8];
            int8_t length = 8;
            UErrorCode st = U_ZERO_ERROR;
            ucnv_getInvalidChars(source, invalid, &length, &st);
            toUErrorOffset = (s - input.data()) - length;
        }
        break;
    }

    // From UTF-16 to the target charset, written out as it comes.
    const UChar *u = text.data();
    const UChar *uLimit = u + text.size();
    UErrorCode fromUStatus = U_ZERO_ERROR;
    for (;;) {
        char buffer[4096];
        char *t = buffer;
        fromUStatus = U_ZERO_ERROR;
        ucnv_fromUnicode(target, &t, buffer + sizeof(buffer), &u, uLimit, nullptr, true,
                         &fromUStatus);
        fwrite(buffer, 1, t - buffer, stdout);
        if (fromUStatus != U_BUFFER_OVERFLOW_ERROR) {
            break;
        }
    }
    fflush(stdout);
    int result = zyltool::kOk;
    if (U_FAILURE(fromUStatus)) {
        UChar invalid[2];
        int8_t length = 2;
        UErrorCode st = U_ZERO_ERROR;
        ucnv_getInvalidUChars(target, invalid, &length, &st);
        size_t index = (u - text.data()) - length;
        int32_t offset = index < textOffsets.size() ? textOffsets[index] : -1;
        char cp[16];
        UChar32 c = length == 2 ? 0x10000 + ((invalid[0] - 0xd800) << 10) + (invalid[1] - 0xdc00)
                                : invalid[0];
        snprintf(cp, sizeof(cp), "U+%04X", (unsigned)c);
        zyltool::error(kName, std::string("cannot convert ") + cp + " at byte offset " +
                                  std::to_string(offset) + " to " + to + ": " +
                                  u_errorName(fromUStatus));
        result = zyltool::kFailed;
    } else if (U_FAILURE(toUStatus)) {
        zyltool::error(kName, "bad " + from + " input at byte offset " +
                                  std::to_string(toUErrorOffset) + ": " + u_errorName(toUStatus));
        result = zyltool::kFailed;
    }
    ucnv_close(source);
    ucnv_close(target);
    return result;
}

int run(const zyltool::Args &args) {
    if (!args.empty() && args[0] == "--can-encode") {
        return zyltool::convertCanEncode(kName, zyltool::Args(args.begin() + 1, args.end()));
    }
    if (args.size() == 2 && args[0] == "--resolve") {
        return resolve(args[1]);
    }
    if (args.size() == 1 && args[0] == "--list") {
        return list();
    }
    std::string from;
    std::string to;
    const Callback *callback = &kCallbacks[2];
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if ((a == "-f" || a == "-t" || a == "--callback") && i + 1 < args.size()) {
            const std::string &value = args[++i];
            if (a == "-f") {
                from = value;
            } else if (a == "-t") {
                to = value;
            } else {
                callback = nullptr;
                for (const Callback &c : kCallbacks) {
                    if (value == c.name) {
                        callback = &c;
                    }
                }
                if (callback == nullptr) {
                    return zyltool::usage(kName);
                }
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return zyltool::usage(kName);
        } else {
            files.push_back(a == "-" ? "/dev/stdin" : a);
        }
    }
    if (from.empty() || to.empty()) {
        return zyltool::usage(kName);
    }
    return convert(from, to, *callback, files);
}

const zyltool::Registration
    reg({kName,
         "-f FROM -t TO [--callback stop|skip|substitute|escape[-java|-c|-xml-dec|-xml-hex|"
         "-unicode|-css2]] [FILE...] | --resolve NAME | --list | --can-encode [FILE|-]",
         "convert text between charsets (stdin to stdout); resolve or list converter names", run});

}  // namespace
