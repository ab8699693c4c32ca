// Fuzz target: arbitrary bytes as the payload of a StringPrep profile item.
//
// The bytes follow a valid "SPRP" 3.2.5.2 data header in the loose item
// lz/itemN.spp of a temporary data directory, and usprep_open loads them.
// A malformed payload must end in U_INVALID_FORMAT_ERROR, never in a read
// outside the item; a payload it accepts must prepare any text without
// leaving its data: text covering every kind of code point (ASCII, Latin,
// surrogates paired and unpaired, the end of the BMP, the last planes) and
// the payload itself read as UTF-16, each with and without
// USPREP_ALLOW_UNASSIGNED, preflighted and with room, with equal lengths.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zyl/data.h"
#include "zyl/lifecycle.h"
#include "zyl/stringprep.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

std::string gDir;

const uint8_t kHeader[32] = {32, 0, 0xda, 0x27, 20, 0, 0, 0, 0, 0, 2, 0, 'S', 'P', 'R', 'P',
                             3,  2, 5,    2,    3,  2, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0};

const UChar kProbe[] = {0x41,   0x61,   0xDF,   0x130,  0x221,  0x3A3,  0x5D0,  0x627,
                        0xD800, 0xDC00, 0xD800, 0xDFFF, 0xDBFF, 0xDFFF, 0xE000, 0xFB01,
                        0xFDD0, 0xFEFF, 0xFFFD, 0xFFFF, 0xDB40, 0xDC01, 0xD834, 0xDD1E,
                        0x1,    0x20,   0x200B, 0x3000, 0xDBFF, 0x41,   0x2163, 0xD800};

// Each run writes its item under a name of its own, so that the cached
// profiles of earlier runs are not found; u_cleanup, which forgets them and
// everything else loaded, runs only once every kNames runs.
const int kNames = 1000;
int gRun = 0;

std::string itemPath(const std::string &name) {
    return gDir + "/lz/" + name + ".spp";
}

void writeItem(const std::string &name, const uint8_t *data, size_t size) {
    FILE *f = fopen(itemPath(name).c_str(), "wb");
    if (f == nullptr) abort();
    fwrite(kHeader, 1, sizeof(kHeader), f);
    if (size > 0 && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

void prepare(const UStringPrepProfile *profile, const UChar *text, int32_t length) {
    for (int32_t options : {USPREP_DEFAULT, USPREP_ALLOW_UNASSIGNED}) {
        UErrorCode preflight = U_ZERO_ERROR;
        int32_t needed =
            usprep_prepare(profile, text, length, nullptr, 0, options, nullptr, &preflight);
        if (preflight != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(preflight)) {
            continue;
        }
        std::vector<UChar> dest((size_t)needed + 1);
        UErrorCode status = U_ZERO_ERROR;
        CHECK(usprep_prepare(profile, text, length, dest.data(), needed + 1, options, nullptr,
                             &status) == needed);
        CHECK(status == U_ZERO_ERROR);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // In memory where the machine has /dev/shm: every run writes its input
    // to a file.
    char inMemory[] = "/dev/shm/zyl-fuzz-sprep-XXXXXX";
    char name[] = "/tmp/zyl-fuzz-sprep-XXXXXX";
    const char *dir = mkdtemp(inMemory);
    if (dir == nullptr) dir = mkdtemp(name);
    if (dir == nullptr) abort();
    gDir = dir;
    mkdir((gDir + "/lz").c_str(), 0755);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (gRun % kNames == 0) {
        u_cleanup();
        u_setDataDirectory(gDir.c_str());
    }
    std::string name = "item" + std::to_string(gRun++ % kNames);
    writeItem(name, data, size);
    UErrorCode status = U_ZERO_ERROR;
    UStringPrepProfile *profile = usprep_open("lz", name.c_str(), &status);
    unlink(itemPath(name).c_str());  // a loaded profile keeps its mapping
    if (profile == nullptr) {
        CHECK(status == U_INVALID_FORMAT_ERROR);
        return 0;
    }
    CHECK(U_SUCCESS(status));
    prepare(profile, kProbe, (int32_t)(sizeof(kProbe) / sizeof(kProbe[0])));
    std::vector<UChar> text(size / 2);
    memcpy(text.data(), data, text.size() * 2);
    prepare(profile, text.data(), (int32_t)text.size());
    usprep_close(profile);
    return 0;
}
