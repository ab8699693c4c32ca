// Fuzz target: arbitrary bytes as a package file and as a loose data item.
// The package is written to a temporary data directory as fz.dat, listed, and
// every entry it names is opened; the same bytes are also offered as the
// loose item lz/item.t. Bad data must end in an error code, never in a read
// outside the file.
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

namespace {

std::string gDir;

void writeFile(const std::string &path, const uint8_t *data, size_t size) {
    FILE *f = fopen(path.c_str(), "wb");
    if (f == nullptr) abort();
    if (size > 0 && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

UBool U_EXPORT2 collect(void *context, const char *name, const UDataInfo *info, int32_t) {
    uint8_t copy[20];
    memcpy(copy, info, sizeof(copy));  // the whole record must be readable
    (static_cast<std::vector<std::string> *>(context))->push_back(name);
    return true;
}

UBool U_EXPORT2 acceptFirstByteEven(void *, const char *, const char *, const UDataInfo *info) {
    uint8_t copy[20];
    memcpy(copy, info, sizeof(copy));
    return (copy[8] & 1) == 0;
}

void touch(UDataMemory *item) {
    const uint8_t *p = static_cast<const uint8_t *>(udata_getMemory(item));
    int32_t length = udata_getLength(item);
    // Every byte of the item must be readable: the sum goes where the
    // optimizer cannot drop the reads.
    uint8_t sum = 0;
    for (int32_t i = 0; p != nullptr && i < length; ++i) sum += p[i];
    volatile uint8_t sink = sum;
    (void)sink;
    UDataInfo info;
    info.size = sizeof(info);
    udata_getInfo(item, &info);
    udata_close(item);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // In memory where the machine has /dev/shm: every run writes its input
    // to a file.
    char inMemory[] = "/dev/shm/zyl-fuzz-package-XXXXXX";
    char name[] = "/tmp/zyl-fuzz-package-XXXXXX";
    const char *dir = mkdtemp(inMemory);
    if (dir == nullptr) dir = mkdtemp(name);
    if (dir == nullptr) abort();
    gDir = dir;
    mkdir((gDir + "/lz").c_str(), 0755);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    u_cleanup();
    u_setDataDirectory(gDir.c_str());
    std::string package = gDir + "/fz.dat";
    writeFile(package, data, size);
    writeFile(gDir + "/lz/item.t", data, size);

    std::vector<std::string> names;
    UErrorCode status = U_ZERO_ERROR;
    int32_t count = udata_enumPackageEntries(package.c_str(), collect, &names, &status);
    if (U_FAILURE(status) && count != 0) abort();

    for (const std::string &entry : names) {
        // "fz/tree/name.t" is found as path "fz", no type, name "tree/name.t".
        if (entry.compare(0, 3, "fz/") != 0 || entry.size() == 3) continue;
        status = U_ZERO_ERROR;
        UDataMemory *item = udata_open("fz", nullptr, entry.c_str() + 3, &status);
        if (U_SUCCESS(status) == (item == nullptr)) abort();
        touch(item);
    }
    status = U_ZERO_ERROR;
    touch(udata_open("fz", "t", "x", &status));

    status = U_ZERO_ERROR;
    touch(udata_openChoice("lz", "t", "item", acceptFirstByteEven, nullptr, &status));
    return 0;
}
