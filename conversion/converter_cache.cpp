// zyl conversion: the process-wide cache of loaded conversion tables and the
// reference counts of shared data, all under one mutex.
#include <string.h>

#include "conversion/converter_impl.h"
#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "foundation/memory.h"

// Loads conversion tables from data files, shares them by name between converters and deletes them
// once nothing refers to them. ucnv_loadCached either raises the count of a cached table or has
// loadTableFile build a new one from a built-in template, which it then enters in the hash.
// References come back through the unref functions: a cached table whose count falls to 0 stays
// until ucnv_flushCache removes it, an uncached one is deleted at once. Functions marked as
// needing the mutex do not take it themselves.
U_NAMESPACE_USE

namespace {

UMTX gCacheMutex = nullptr;
// Maps a table's name to its shared data; null until ucnv_loadCached creates it. An entry is not a
// reference, so a table here may have a count of 0.
UHashtable *gSharedDataCache = nullptr;

UBool U_EXPORT2 isCnvAcceptable(void *, const char *, const char *, const UDataInfo *info) {
    return info->size >= 20 && info->isBigEndian == 0 && info->charsetFamily == 0 &&
           info->sizeofUChar == 2 && info->dataFormat[0] == 0x63 && info->dataFormat[1] == 0x6e &&
           info->dataFormat[2] == 0x76 && info->dataFormat[3] == 0x74 &&
           info->formatVersion[0] == 6;
}

// Deletes shared data whose count is 0; false when it is still used.
UBool deleteSharedData(UConverterSharedData *shared) {
    if (shared->referenceCounter > 0) {
        return false;
    }
    // The unload slot runs while the struct and its data still exist; freeing either one earlier
    // would leave it with pointers to released memory.
    if (shared->impl->unload != nullptr) {
        shared->impl->unload(shared);
    }
    if (shared->dataMemory != nullptr) {
        udata_close(shared->dataMemory);
    }
    uprv_free(shared);
    return true;
}

// Mutex held.
void releaseSharedData(UConverterSharedData *shared) {
    if (shared->referenceCounter > 0) {
        --shared->referenceCounter;
    }
    // A cached table survives at count 0, so that the next request for its name needs no file
    // access. An uncached one has no other owner and goes now.
    if (shared->referenceCounter == 0 && !shared->sharedDataCached) {
        deleteSharedData(shared);
    }
}

UConverterSharedData *loadTableFile(UConverterLoadArgs *args, UErrorCode *status) {
    UDataMemory *data =
        udata_openChoice(args->pkg, "cnv", args->name, isCnvAcceptable, nullptr, status);
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    const UConverterStaticData *staticData =
        static_cast<const UConverterStaticData *>(udata_getMemory(data));
    int32_t itemLength = udata_getLength(data);
    if ((itemLength >= 0 && itemLength < (int32_t)(sizeof(UConverterStaticData))) ||
        (reinterpret_cast<uintptr_t>(staticData) & 3) != 0) {
        udata_close(data);
        *status = U_INVALID_TABLE_FORMAT;  // truncated, or a header of odd size
        return nullptr;
    }
    uint8_t type = (uint8_t)staticData->conversionType;
    UConverterSharedData *templ = type == UCNV_MBCS        ? &ucnv_MBCSSharedData
                                  : type < UCNV_TYPE_COUNT ? ucnv_builtinSharedData(type)
                                                           : nullptr;
    // The template's count must be exactly 1, because the copy made below inherits it as the
    // caller's first reference. A type whose built-in data carries another count is refused, as is
    // a header of another struct size.
    if (templ == nullptr || templ->referenceCounter != 1 ||
        staticData->structSize != sizeof(UConverterStaticData)) {
        udata_close(data);
        *status = U_INVALID_TABLE_FORMAT;
        return nullptr;
    }
    UConverterSharedData *shared =
        static_cast<UConverterSharedData *>(uprv_malloc(sizeof(UConverterSharedData)));
    if (shared == nullptr) {
        udata_close(data);
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memcpy(shared, templ, sizeof(UConverterSharedData));
    shared->staticData = staticData;
    shared->sharedDataCached = false;
    shared->dataMemory = data;
    if (shared->impl->load != nullptr) {
        shared->impl->load(shared, args,
                           reinterpret_cast<const uint8_t *>(staticData) + staticData->structSize,
                           status);
        if (U_FAILURE(*status)) {
            uprv_free(shared);
            udata_close(data);
            return nullptr;
        }
    }
    return shared;
}

// Mutex held.
int32_t flushCacheLocked() {
    int32_t deleted = 0;
    // Deleting one table can release another, as an extension-only table holds a reference to its
    // base. The first pass may have skipped that base at count 1 before the extension table went;
    // the second pass then finds it at 0.
    for (int pass = 0; pass < 2; ++pass) {
        int32_t remaining = 0;
        int32_t pos = -1;
        const UHashElement *e;
        while ((e = uhash_nextElement(gSharedDataCache, &pos)) != nullptr) {
            UConverterSharedData *shared = static_cast<UConverterSharedData *>(e->value.pointer);
            if (shared->referenceCounter != 0) {
                ++remaining;
                continue;
            }
            uhash_removeElement(gSharedDataCache, e);
            // The entry leaves the hash before the deletion, because its key string lies inside
            // the table's own data.
            shared->sharedDataCached = false;
            deleteSharedData(shared);
            ++deleted;
        }
        if (remaining == 0) {
            break;
        }
    }
    return deleted;
}

UBool U_EXPORT2 cleanupConverters() {
    // Called without the mutex, which ucnv_flushCache takes itself. Tables still in use keep the
    // hash open, and the result is then false.
    ucnv_flushCache();
    if (gSharedDataCache != nullptr && uhash_count(gSharedDataCache) == 0) {
        uhash_close(gSharedDataCache);
        gSharedDataCache = nullptr;
    }
    ucnv_forgetDefaultName();
    ucnv_forgetAvailableList();
    umtx_destroy(&gCacheMutex);
    return gSharedDataCache == nullptr;
}

}  // namespace

UMTX *ucnv_cacheMutex() {
    return &gCacheMutex;
}

void ucnv_registerCleanup() {
    ucln_registerCommonCleanup(UCLN_COMMON_CONVERTERS, cleanupConverters);
}

// Loads under the cache mutex like the cached path: the load slot of an
// extension-only table takes its base through ucnv_loadCached, which expects
// the mutex held.
UConverterSharedData *ucnv_loadUncached(UConverterLoadArgs *args, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    Mutex lock(&gCacheMutex);
    return loadTableFile(args, status);
}

// Called with the cache mutex held.
UConverterSharedData *ucnv_loadCached(UConverterLoadArgs *args, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    // Tables from a named package bypass the cache: its key is the name alone, so tables of the
    // same name in two packages would collide.
    if (args->pkg != nullptr && *args->pkg != 0) {
        return loadTableFile(args, status);
    }
    if (gSharedDataCache != nullptr) {
        UConverterSharedData *shared =
            static_cast<UConverterSharedData *>(uhash_get(gSharedDataCache, args->name));
        if (shared != nullptr) {
            ++shared->referenceCounter;
            return shared;
        }
    }
    UConverterSharedData *shared = loadTableFile(args, status);
    if (U_FAILURE(*status) || shared == nullptr) {
        return nullptr;
    }
    if (gSharedDataCache == nullptr) {
        UErrorCode countStatus = U_ZERO_ERROR;
        int32_t converters = ucnv_io_countConverters(&countStatus);
        UErrorCode hashStatus = U_ZERO_ERROR;
        gSharedDataCache = uhash_openSize(uhash_hashChars, uhash_compareChars, nullptr,
                                          converters * 2, &hashStatus);
        if (U_FAILURE(hashStatus)) {
            gSharedDataCache = nullptr;
            return shared;  // stays uncached
        }
        ucnv_registerCleanup();
    }
    UErrorCode putStatus = U_ZERO_ERROR;
    // Set before the put and taken back on failure. A table that carried the flag without being in
    // the hash would stay allocated at count 0, with no flush able to find it.
    shared->sharedDataCached = true;
    uhash_put(gSharedDataCache, const_cast<char *>(shared->staticData->name), shared, &putStatus);
    if (U_FAILURE(putStatus)) {
        shared->sharedDataCached = false;
    }
    return shared;
}

// The counter of table data changes only under the cache mutex, so it is
// read under it too, even to tell built-in data (whose counter never changes)
// from tables.
void ucnv_refSharedData(UConverterSharedData *shared) {
    if (shared != nullptr) {
        Mutex lock(&gCacheMutex);
        if (shared->referenceCounter != UCNV_BUILTIN_REFCOUNT) {
            ++shared->referenceCounter;
        }
    }
}

// For callers that already hold the cache mutex; ucnv_unrefSharedData would try to take it a
// second time.
void ucnv_unrefSharedDataLocked(UConverterSharedData *shared) {
    if (shared != nullptr && shared->referenceCounter != UCNV_BUILTIN_REFCOUNT) {
        releaseSharedData(shared);
    }
}

void ucnv_unrefSharedData(UConverterSharedData *shared) {
    if (shared != nullptr) {
        Mutex lock(&gCacheMutex);
        if (shared->referenceCounter != UCNV_BUILTIN_REFCOUNT) {
            releaseSharedData(shared);
        }
    }
}

U_CAPI int32_t U_EXPORT2 ucnv_flushCache(void) {
    // The default converter is given up first, so that its table can fall to 0 and go in this
    // flush. This happens before the lock, since releasing a table takes the same mutex.
    u_flushDefaultConverter();
    // The cache pointer too is read under the mutex: another thread may be
    // creating the cache.
    Mutex lock(&gCacheMutex);
    return gSharedDataCache == nullptr ? 0 : flushCacheLocked();
}
