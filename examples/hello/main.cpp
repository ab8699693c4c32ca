// A first program with zyl: UTF-8 in, UTF-16 inside, facts out.
//
//   cmake -S . -B build -DCMAKE_PREFIX_PATH=/where/zyl/is/installed && cmake --build build
//   g++ -std=c++17 main.cpp $(pkg-config --cflags --libs zyl)
#include <stdio.h>

#include "zyl/lifecycle.h"
#include "zyl/string_functions.h"
#include "zyl/version.h"

int main() {
    const char *text = "gr\xC3\xBC\xC3\x9F \xF0\x9F\x8C\x8D";  // "grüß 🌍"
    UChar utf16[32];
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(utf16, 32, &length, text, -1, &status);
    if (U_FAILURE(status)) {
        fprintf(stderr, "conversion failed: %s\n", u_errorName(status));
        return 1;
    }

    UVersionInfo version;
    char versionText[U_MAX_VERSION_STRING_LENGTH];
    u_getVersion(version);
    u_versionToString(version, versionText);
    printf("zyl %s: \"%s\" is %d UTF-16 units, %d code points\n", versionText, text, (int)length,
           (int)u_countChar32(utf16, length));
    u_cleanup();
    return 0;
}
