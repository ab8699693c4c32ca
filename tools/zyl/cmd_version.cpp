// zyl version: the library's version and the version of its Unicode data.
#include <stdio.h>

#include "command.h"
#include "zyl/version.h"

namespace {

int run(const zyltool::Args &args) {
    if (!args.empty()) {
        return zyltool::usage("version");
    }
    UVersionInfo version;
    char text[U_MAX_VERSION_STRING_LENGTH];
    // The library fills in its version at run time, while U_UNICODE_VERSION below is a string
    // fixed when this file is compiled. The buffer has the length the library defines for a
    // formatted version, so u_versionToString has room for its terminating NUL.
    u_getVersion(version);
    u_versionToString(version, text);
    printf("zyl %s\nUnicode %s\n", text, U_UNICODE_VERSION);
    return zyltool::kOk;
}

const zyltool::Registration
    reg({"version",
         "",
         "the library and Unicode versions",
         run,
         "Prints the library's version and the version of the Unicode "
         "Character Database its data comes from. zyl --version does the same.",
         {},
         {{"zyl version", "zyl 4.1.1, then Unicode 5.1.0"}, {"zyl --version", "the same"}}});

}  // namespace
