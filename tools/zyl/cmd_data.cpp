// zyl data: what data the library finds.
//
//   zyl data list [PACKAGE.dat]   entries of the built-in package (or of a
//                                 package file): name, length, format
//   zyl data info TYPE NAME       the header of one item of the library's own
//                                 data, as udata_open(NULL, TYPE, NAME) finds it
#include <stdio.h>

#include <string>

#include "command.h"
#include "zyl/data.h"

namespace {

const char kName[] = "data";

std::string fourCC(const uint8_t *p) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        s += (p[i] >= 0x20 && p[i] < 0x7f) ? (char)p[i] : '?';
    }
    return s;
}

std::string version(const uint8_t *p) {
    return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + "." +
           std::to_string(p[3]);
}

UBool U_EXPORT2 printEntry(void *, const char *entryName, const UDataInfo *info, int32_t length) {
    std::string size = length >= 0 ? std::to_string(length) : std::string("?");
    printf("%-40s %10s  %s %s\n", entryName, size.c_str(), fourCC(info->dataFormat).c_str(),
           version(info->formatVersion).c_str());
    return true;
}

int runList(const zyltool::Args &args) {
    if (args.size() > 2) {
        return zyltool::usage(kName);
    }
    const char *file = args.size() == 2 ? args[1].c_str() : nullptr;
    UErrorCode status = U_ZERO_ERROR;
    int32_t count = udata_enumPackageEntries(file, printEntry, nullptr, &status);
    if (U_FAILURE(status)) {
        std::string what = file != nullptr ? std::string("'") + file + "'" : "the built-in data";
        zyltool::error(kName,
                       status == U_FILE_ACCESS_ERROR
                           ? "cannot open " + what + " (" + u_errorName(status) + ")"
                           : what + " is not a valid data package (" + u_errorName(status) + ")");
        return zyltool::kFailed;
    }
    printf("%d entries\n", (int)count);
    return zyltool::kOk;
}

int runInfo(const zyltool::Args &args) {
    if (args.size() != 3 || args[2].empty()) {
        return zyltool::usage(kName);
    }
    const char *type = args[1].c_str();
    const char *name = args[2].c_str();
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open(nullptr, type, name, &status);
    if (U_FAILURE(status)) {
        zyltool::error(kName, "no item '" + args[2] + (args[1].empty() ? "" : "." + args[1]) +
                                  "' in the library's data (" + u_errorName(status) + ")");
        return zyltool::kFailed;
    }
    UDataInfo info;
    info.size = sizeof(info);
    udata_getInfo(item, &info);
    int32_t length = udata_getLength(item);
    printf("dataFormat     %s (%02x %02x %02x %02x)\n", fourCC(info.dataFormat).c_str(),
           info.dataFormat[0], info.dataFormat[1], info.dataFormat[2], info.dataFormat[3]);
    printf("formatVersion  %s\n", version(info.formatVersion).c_str());
    printf("dataVersion    %s\n", version(info.dataVersion).c_str());
    printf("byte order     %s\n", info.isBigEndian ? "big-endian" : "little-endian");
    printf("charset family %s\n", info.charsetFamily == 0 ? "ASCII" : "EBCDIC");
    printf("sizeofUChar    %d\n", (int)info.sizeofUChar);
    if (length >= 0) {
        printf("payload        %d bytes\n", (int)length);
    }
    udata_close(item);
    return zyltool::kOk;
}

int run(const zyltool::Args &args) {
    if (!args.empty() && args[0] == "list") {
        return runList(args);
    }
    if (!args.empty() && args[0] == "info") {
        return runInfo(args);
    }
    return zyltool::usage(kName);
}

const zyltool::Registration
    reg({kName,
         "list [PACKAGE.dat]\ninfo TYPE NAME",
         "the entries of a data package, or one item's header",
         run,
         "list prints each entry of the library's own data package, or of a package file, with "
         "its length and data format; a package whose table of contents or items are cut short "
         "or malformed is an error. info prints the header of one item as the library finds it.",
         {},
         {{"zyl data list", "the entries of the built-in package"},
          {"zyl data info zyl uprops", "the header of the properties item"}}});

}  // namespace
