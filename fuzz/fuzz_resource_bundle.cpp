// Fuzz target for loading resource bundles and reading them.
//
// Input: a "ResB" item (mutated from the seeds), written as the bundle
// "fuzz" of a private package. It is opened directly and with fallback; a
// bundle that does not load must fail with an error code. A bundle that
// loads is walked whole (within a budget, since aliases and shared bodies
// can make the tree much larger than the item): every item by index, by its
// key, by key with fallback and as a string, every string, binary, integer
// and vector read; each read either fails with an error code or returns
// what it says (a string of the given length followed by a NUL, a size that
// is not negative). Nothing may be read outside the item (ASan) and every
// allocation must come back at u_cleanup (LeakSanitizer).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "zyl/lifecycle.h"
#include "zyl/resource_bundle.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

std::string gPackage;
int gBudget;

void setUp() {
    if (!gPackage.empty()) return;
    // In memory where the machine has /dev/shm: every run writes its input
    // to a file.
    char inMemory[] = "/dev/shm/zyl-fuzz-res-XXXXXX";
    char pattern[] = "/tmp/zyl-fuzz-res-XXXXXX";
    const char *dir = mkdtemp(inMemory);
    if (dir == nullptr) {
        dir = mkdtemp(pattern);
    }
    CHECK(dir != nullptr);
    gPackage = std::string(dir) + "/fz";
    CHECK(mkdir(gPackage.c_str(), 0700) == 0);
}

void checkString(const UChar *s, int32_t length, UErrorCode status) {
    if (U_SUCCESS(status) && s != nullptr) {
        CHECK(length >= 0);
        CHECK(s[length] == 0);
    }
}

void walk(UResourceBundle *r, int depth) {
    if (--gBudget < 0 || depth > 8) return;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = -1;
    CHECK(ures_getSize(r) >= 0);
    switch (ures_getType(r)) {
    case URES_STRING: {
        const UChar *s = ures_getString(r, &length, &status);
        checkString(s, length, status);
        char utf8[64];
        int32_t capacity = (int32_t)sizeof(utf8);
        status = U_ZERO_ERROR;
        ures_getUTF8String(r, utf8, &capacity, false, &status);
        break;
    }
    case URES_BINARY: {
        const uint8_t *b = ures_getBinary(r, &length, &status);
        if (U_SUCCESS(status) && b != nullptr) {
            CHECK(length > 0);
            volatile uint8_t sink = b[length - 1];
            (void)sink;
        }
        break;
    }
    case URES_INT_VECTOR: {
        const int32_t *v = ures_getIntVector(r, &length, &status);
        if (U_SUCCESS(status) && v != nullptr) {
            CHECK(length > 0);
            volatile int32_t sink = v[length - 1];
            (void)sink;
        }
        break;
    }
    case URES_INT:
        ures_getInt(r, &status);
        ures_getUInt(r, &status);
        break;
    case URES_TABLE:
    case URES_ARRAY: {
        UResourceBundle item;
        ures_initStackObject(&item);
        for (int32_t i = 0; i < ures_getSize(r) && gBudget > 0; ++i) {
            status = U_ZERO_ERROR;
            ures_getByIndex(r, i, &item, &status);
            if (U_FAILURE(status)) continue;
            const char *key = ures_getKey(&item);
            if (ures_getType(r) == URES_TABLE && key != nullptr) {
                char copy[128];
                snprintf(copy, sizeof copy, "%s", key);
                UErrorCode s2 = U_ZERO_ERROR;
                UResourceBundle *byKey = ures_getByKey(r, copy, nullptr, &s2);
                ures_close(byKey);
                s2 = U_ZERO_ERROR;
                const UChar *str = ures_getStringByKey(r, copy, &length, &s2);
                checkString(str, length, s2);
                s2 = U_ZERO_ERROR;
                byKey = ures_getByKeyWithFallback(r, copy, nullptr, &s2);
                ures_close(byKey);
            }
            UErrorCode s3 = U_ZERO_ERROR;
            const UChar *str = ures_getStringByIndex(r, i, &length, &s3);
            checkString(str, length, s3);
            walk(&item, depth + 1);
        }
        ures_close(&item);
        ures_resetIterator(r);
        while (ures_hasNext(r) && gBudget-- > 0) {
            status = U_ZERO_ERROR;
            const char *key = nullptr;
            const UChar *str = ures_getNextString(r, &length, &key, &status);
            checkString(str, length, status);
        }
        break;
    }
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    setUp();
    std::string file = gPackage + "/fuzz.res";
    FILE *f = fopen(file.c_str(), "wb");
    CHECK(f != nullptr);
    if (size > 0) fwrite(data, 1, size, f);
    fclose(f);

    for (int fallback = 0; fallback < 2; ++fallback) {
        UErrorCode status = U_ZERO_ERROR;
        UResourceBundle *b = fallback ? ures_open(gPackage.c_str(), "fuzz", &status)
                                      : ures_openDirect(gPackage.c_str(), "fuzz", &status);
        if (b == nullptr) {
            CHECK(U_FAILURE(status));
            continue;
        }
        CHECK(U_SUCCESS(status));
        gBudget = 4000;
        walk(b, 0);
        char path[] = "table/k2/inner";
        UErrorCode s = U_ZERO_ERROR;
        UResourceBundle *found = ures_findSubResource(b, path, nullptr, &s);
        ures_close(found);
        ures_getVersionNumber(b);
        ures_close(b);
    }
    // Every entry is released, so the next input loads afresh.
    u_cleanup();
    return 0;
}
