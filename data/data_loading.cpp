// Data loading: finding a data item by (path, type, name) in the library's
// own package, an application-supplied package, a package file or a loose
// file; the package cache; the data directory.
//
// The path separator is '/'; '\\' is accepted wherever a path or name comes
// in and is turned into '/'. The data directory is a list separated by ';'.
//
// Process-wide state, guarded by the global mutex:
//   gCommonData / gReplacedCommonData  the library's own package, and the stub
//                                      package it replaced (kept for cleanup);
//   gPackageCache                      base name -> package (mapped file or
//                                      application data), cleanup slot 17;
//   gDataDirectory                     cleanup slot 18;
//   gFileAccess                        the search order (never reset).
#include <stdlib.h>

#include <atomic>

#include "data/data.h"
#include "data/data_memory.h"
#include "data/file_mapping.h"
#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"
#include "foundation/platform_utils.h"
#include "zyl/data.h"
#include "zyl/object.h"

// The built-in package, exported by the data library (or the stub). Its byte
// length is exported beside it by our data libraries; a data library without
// it leaves the weak reference null and the package's length unknown.
extern "C" {
U_EXPORT extern const uint8_t U_ZYL_DATA_ENTRY_POINT[];
U_EXPORT extern const uint64_t zyldt41_dat_length __attribute__((weak));
}

U_NAMESPACE_USE

namespace {

UDataMemory *gCommonData = nullptr;
UDataMemory *gReplacedCommonData = nullptr;
UHashtable *gPackageCache = nullptr;
char *gDataDirectory = nullptr;
// Set by udata_setFileAccess while other threads may be opening items.
std::atomic<int32_t> gFileAccess{UDATA_FILES_FIRST};

const char kOwnPackage[] = U_ZYL_DATA_NAME;
const char kOwnAlias[] = U_ZYL_DATA_ALIAS;
const char kOwnTreePrefix[] = U_ZYL_DATA_NAME "-";
const char kAliasTreePrefix[] = U_ZYL_DATA_ALIAS "-";
const char kPackageSuffix[] = ".dat";

// ---- small helpers --------------------------------------------------------

// A growable NUL-terminated byte string from the library allocator. After an
// allocation failure it keeps what it had and reports failed().
class CharBuffer : public UMemory {
public:
    CharBuffer() : fBuffer(fStack), fLength(0), fCapacity((int32_t)sizeof(fStack)), fFailed(false) {
        fStack[0] = 0;
    }
    ~CharBuffer() {
        if (fBuffer != fStack) {
            uprv_free(fBuffer);
        }
    }
    CharBuffer(const CharBuffer &) = delete;
    CharBuffer &operator=(const CharBuffer &) = delete;

    CharBuffer &append(const char *s, int32_t n = -1) {
        if (n < 0) {
            n = (int32_t)strlen(s);
        }
        if (ensureCapacity(fLength + n + 1)) {
            uprv_memcpy(fBuffer + fLength, s, n);
            fLength += n;
            fBuffer[fLength] = 0;
        }
        return *this;
    }
    CharBuffer &append(char c) { return append(&c, 1); }
    CharBuffer &clear() {
        truncate(0);
        return *this;
    }
    void truncate(int32_t length) {
        if (length < fLength) {
            fLength = length;
            fBuffer[length] = 0;
        }
    }
    // Turns every '\\' into '/'.
    void normalizeSeparators() {
        for (int32_t i = 0; i < fLength; ++i) {
            if (fBuffer[i] == U_FILE_ALT_SEP_CHAR) {
                fBuffer[i] = U_FILE_SEP_CHAR;
            }
        }
    }
    bool endsWith(const char *suffix) const {
        int32_t n = (int32_t)strlen(suffix);
        return n <= fLength && uprv_memcmp(fBuffer + fLength - n, suffix, n) == 0;
    }
    const char *data() const { return fBuffer; }
    int32_t length() const { return fLength; }
    bool failed() const { return fFailed; }

private:
    bool ensureCapacity(int32_t capacity) {
        if (fFailed) {
            return false;
        }
        if (capacity <= fCapacity) {
            return true;
        }
        int32_t newCapacity = capacity < 2 * fCapacity ? 2 * fCapacity : capacity;
        char *p = static_cast<char *>(uprv_malloc(newCapacity));
        if (p == nullptr) {
            fFailed = true;
            return false;
        }
        uprv_memcpy(p, fBuffer, fLength + 1);
        if (fBuffer != fStack) {
            uprv_free(fBuffer);
        }
        fBuffer = p;
        fCapacity = newCapacity;
        return true;
    }

    char *fBuffer;
    int32_t fLength;
    int32_t fCapacity;
    bool fFailed;
    char fStack[128];
};

bool startsWith(const char *s, const char *prefix) {
    return strncmp(s, prefix, strlen(prefix)) == 0;
}

bool isSeparator(char c) {
    return c == U_FILE_SEP_CHAR || c == U_FILE_ALT_SEP_CHAR;
}

// The part of path after its last separator.
const char *findBaseName(const char *path) {
    const char *base = path;
    for (const char *p = path; *p != 0; ++p) {
        if (isSeparator(*p)) {
            base = p + 1;
        }
    }
    return base;
}

const UDataInfo *infoOf(const DataHeader *pHeader) {
    return reinterpret_cast<const UDataInfo *>(
        (reinterpret_cast<const uint8_t *>(pHeader) + offsetof(DataHeader, info)));
}

// ---- the path iterator ----------------------------------------------------
//
// Candidate file names for a package or a loose item. The elements searched
// are the item's own directory (when it has one), then the ';'-separated
// elements of the search path; empty elements are skipped. For an element E:
//   - with the ".dat" rule, a package file named in the search path
//     (E ends in "/<package>.dat") is itself the candidate;
//   - E ending in '/' gives E + package + suffix;
//   - otherwise E ending in ".dat" is skipped, a trailing "/<package>" is cut
//     off, and the candidate is E + '/' + package + suffix.
class PathIterator : public UMemory {
public:
    PathIterator(const char *searchPath, const char *packageName, const char *item,
                 const char *suffix, bool datRule)
        : fNextPath(searchPath), fPackageName(packageName), fSuffix(suffix), fDatRule(datRule) {
        const char *base = findBaseName(item);
        fItemDir.append(item, (int32_t)(base - item));
        fItemDirPending = fItemDir.length() > 0;
        fPackageStub.append(U_FILE_SEP_CHAR).append(packageName);
    }

    // The next candidate, or null at the end (or on allocation failure, with
    // U_MEMORY_ALLOCATION_ERROR).
    const char *next(UErrorCode *status) {
        if (U_FAILURE(*status)) {
            return nullptr;
        }
        for (;;) {
            const char *element;
            int32_t length;
            if (fItemDirPending) {
                fItemDirPending = false;
                element = fItemDir.data();
                length = fItemDir.length();
            } else {
                if (fNextPath == nullptr || *fNextPath == 0) {
                    return nullptr;
                }
                element = fNextPath;
                const char *separator = strchr(fNextPath, U_PATH_SEP_CHAR);
                length = separator != nullptr ? (int32_t)(separator - fNextPath)
                                              : (int32_t)strlen(fNextPath);
                fNextPath = separator != nullptr ? separator + 1 : fNextPath + length;
            }
            if (length == 0) {
                continue;
            }
            fCandidate.clear().append(element, length);
            fCandidate.normalizeSeparators();
            if (fDatRule && fCandidate.endsWith(kPackageSuffix)) {
                const char *base = findBaseName(fCandidate.data());
                size_t packageLength = strlen(fPackageName);
                if (strncmp(base, fPackageName, packageLength) == 0 &&
                    strlen(base) == packageLength + 4) {
                    return checked(status);
                }
            }
            if (fCandidate.endsWith(U_FILE_SEP_STRING)) {
                fCandidate.append(fPackageName).append(fSuffix);
            } else {
                if (fCandidate.endsWith(kPackageSuffix)) {
                    continue;
                }
                if (fCandidate.endsWith(fPackageStub.data()) &&
                    fCandidate.length() > fPackageStub.length()) {
                    fCandidate.truncate(fCandidate.length() - fPackageStub.length());
                }
                fCandidate.append(U_FILE_SEP_CHAR).append(fPackageName).append(fSuffix);
            }
            return checked(status);
        }
    }

private:
    const char *checked(UErrorCode *status) {
        if (fCandidate.failed() || fItemDir.failed() || fPackageStub.failed()) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        return fCandidate.data();
    }

    const char *fNextPath;
    const char *fPackageName;
    const char *fSuffix;
    bool fDatRule;
    bool fItemDirPending;
    CharBuffer fItemDir;
    CharBuffer fPackageStub;
    CharBuffer fCandidate;
};

// ---- cleanup ----------------------------------------------------------------

UBool U_EXPORT2 dataCachesCleanup() {
    uhash_close(gPackageCache);  // closes every cached package and unmaps its file
    gPackageCache = nullptr;
    udata_close(gCommonData);
    gCommonData = nullptr;
    udata_close(gReplacedCommonData);
    gReplacedCommonData = nullptr;
    return true;
}

UBool U_EXPORT2 dataDirectoryCleanup() {
    uprv_free(gDataDirectory);
    gDataDirectory = nullptr;
    return true;
}

// A copy of directory with '/' separators; null on allocation failure.
char *copyDirectory(const char *directory) {
    char *copy = uprv_strdup(directory != nullptr ? directory : "");
    if (copy != nullptr) {
        for (char *p = copy; *p != 0; ++p) {
            if (*p == U_FILE_ALT_SEP_CHAR) {
                *p = U_FILE_SEP_CHAR;
            }
        }
    }
    return copy;
}

// ---- the package cache ----------------------------------------------------

struct CacheElement {
    char *name;
    UDataMemory *item;
};

void U_EXPORT2 deleteCacheElement(void *obj) {
    CacheElement *element = static_cast<CacheElement *>(obj);
    udata_close(element->item);
    uprv_free(element->name);
    uprv_free(element);
}

UHashtable *getPackageCache(UErrorCode *status) {
    {
        Mutex lock;
        if (gPackageCache != nullptr) {
            return gPackageCache;
        }
    }
    UHashtable *table = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, status);
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    uhash_setValueDeleter(table, deleteCacheElement);
    {
        Mutex lock;
        if (gPackageCache == nullptr) {
            gPackageCache = table;
            table = nullptr;
            ucln_registerCommonCleanup(UCLN_COMMON_DATA_CACHES, dataCachesCleanup);
        }
    }
    uhash_close(table);  // lost the race: another thread's table is in use
    return gPackageCache;
}

UDataMemory *findCachedPackage(const char *baseName) {
    UErrorCode status = U_ZERO_ERROR;
    UHashtable *cache = getPackageCache(&status);
    if (cache == nullptr) {
        return nullptr;
    }
    Mutex lock;
    CacheElement *element = static_cast<CacheElement *>(uhash_get(cache, baseName));
    return element != nullptr ? element->item : nullptr;
}

// Caches a copy of the package record under baseName and returns the cached
// record. The copy takes over the record's mapping. Already cached: the
// earlier package stays, U_USING_DEFAULT_WARNING, and the new copy is
// released. On allocation failure nothing is cached and the record is closed.
UDataMemory *cachePackage(const char *baseName, UDataMemory *pkg, UErrorCode *status) {
    UHashtable *cache = getPackageCache(status);
    CacheElement *element = static_cast<CacheElement *>(uprv_malloc(sizeof(CacheElement)));
    UDataMemory *copy = UDataMemory_createNewInstance(status);
    char *name = uprv_strdup(baseName);
    if (U_FAILURE(*status) || element == nullptr || copy == nullptr || name == nullptr) {
        if (U_SUCCESS(*status)) {
            *status = U_MEMORY_ALLOCATION_ERROR;
        }
        uprv_free(element);
        uprv_free(copy);
        uprv_free(name);
        udata_close(pkg);
        return nullptr;
    }
    *copy = *pkg;
    copy->heapAllocated = true;
    UDataMemory_init(pkg);  // the mapping now belongs to the copy
    element->name = name;
    element->item = copy;

    CacheElement *existing;
    {
        Mutex lock;
        existing = static_cast<CacheElement *>(uhash_get(cache, name));
        if (existing == nullptr) {
            uhash_put(cache, name, element, status);  // on failure the table deletes element
            return U_SUCCESS(*status) ? copy : nullptr;
        }
    }
    deleteCacheElement(element);
    if (U_SUCCESS(*status)) {
        *status = U_USING_DEFAULT_WARNING;
    }
    return existing->item;
}

// ---- opening packages -----------------------------------------------------

// The library's own package, established from the built-in data on first use.
UDataMemory *getOwnCommonData(UErrorCode *status) {
    {
        Mutex lock;
        if (gCommonData != nullptr) {
            return gCommonData;
        }
    }
    UDataMemory *pkg = UDataMemory_createNewInstance(status);
    if (pkg == nullptr) {
        return nullptr;
    }
    pkg->pHeader = UDataMemory_normalizeDataPointer(U_ZYL_DATA_ENTRY_POINT);
    if (&zyldt41_dat_length != nullptr) {
        uint64_t length =
            zyldt41_dat_length -
            (uint64_t)(reinterpret_cast<const uint8_t *>(pkg->pHeader) - U_ZYL_DATA_ENTRY_POINT);
        pkg->length = length <= (uint64_t)INT32_MAX ? (int32_t)length : -1;
    }
    udata_checkCommonData(pkg, status);
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    Mutex lock;
    if (gCommonData == nullptr) {
        gCommonData = pkg;
        ucln_registerCommonCleanup(UCLN_COMMON_DATA_CACHES, dataCachesCleanup);
    } else {
        udata_close(pkg);
    }
    return gCommonData;
}

// The package for a request: the library's own, or the package named by the
// base name of path (cached, or found as a .dat file through the data
// directory). Does nothing when the status is already a failure, so that a
// rejected loose file also hides the packages.
UDataMemory *openCommonData(const char *path, bool isOwnData, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    if (isOwnData) {
        return getOwnCommonData(status);
    }
    const char *baseName = findBaseName(path);
    if (*baseName == 0) {
        *status = U_FILE_ACCESS_ERROR;
        return nullptr;
    }
    UDataMemory *cached = findCachedPackage(baseName);
    if (cached != nullptr) {
        return cached;
    }
    PathIterator iter(u_getDataDirectory(), baseName, path, kPackageSuffix, true);
    const char *candidate;
    while ((candidate = iter.next(status)) != nullptr) {
        UDataMemory pkg;
        UDataMemory_init(&pkg);
        if (uprv_mapFile(&pkg, candidate)) {
            udata_checkCommonData(&pkg, status);  // closes the record on failure
            if (U_FAILURE(*status)) {
                return nullptr;
            }
            return cachePackage(baseName, &pkg, status);
        }
    }
    if (U_SUCCESS(*status)) {
        *status = U_FILE_ACCESS_ERROR;
    }
    return nullptr;
}

// When the built-in package is only a stub (no entries), the package file
// zyldt41l.dat from the data directory takes its place: a copy of the cached
// file's record without the mapping (the cache keeps that) becomes the
// library's own data. A package with entries is never replaced. Returns
// whether the library's own data has entries now.
bool replaceStubCommonData(UErrorCode *status) {
    UDataMemory *file = openCommonData(kOwnPackage, false, status);
    if (file == nullptr || file->vFuncs->count(file) == 0) {
        return false;
    }
    UDataMemory *copy = UDataMemory_createNewInstance(status);
    if (copy == nullptr) {
        return false;
    }
    *copy = *file;
    copy->heapAllocated = true;
    copy->mapAddress = nullptr;
    copy->mapSize = 0;
    {
        Mutex lock;
        if (gCommonData != nullptr && gCommonData->vFuncs->count(gCommonData) == 0 &&
            gReplacedCommonData == nullptr) {
            gReplacedCommonData = gCommonData;
            gCommonData = copy;
            return true;
        }
    }
    udata_close(copy);  // another thread replaced it first
    return true;
}

struct Request {
    const char *type;
    const char *name;
    UDataMemoryIsAcceptable *isAcceptable;
    void *context;
};

bool accepts(const Request &request, const DataHeader *pHeader, int32_t length) {
    return udata_isValidHeader(pHeader, length) &&
           (request.isAcceptable == nullptr ||
            request.isAcceptable(request.context, request.type, request.name, infoOf(pHeader)));
}

// Looks the entry up in the request's package. Non-fatal outcomes go to
// *subStatus; allocation failures to *status.
UDataMemory *loadFromCommonData(bool isOwnData, const char *path, const char *entryName,
                                const Request &request, UErrorCode *subStatus, UErrorCode *status) {
    bool triedFileForStub = false;
    for (;;) {
        UDataMemory *pkg = openCommonData(path, isOwnData, subStatus);
        if (*subStatus == U_MEMORY_ALLOCATION_ERROR) {
            *status = *subStatus;
            return nullptr;
        }
        if (pkg == nullptr) {
            return nullptr;
        }
        int32_t length = -1;
        const DataHeader *pHeader = pkg->vFuncs->lookup(pkg, entryName, &length);
        if (pHeader != nullptr) {
            if (accepts(request, pHeader, length)) {
                UDataMemory *item = UDataMemory_createNewInstance(status);
                if (item != nullptr) {
                    item->pHeader = pHeader;
                    item->length = length;
                }
                return item;
            }
            *subStatus = U_INVALID_FORMAT_ERROR;
        }
        if (!isOwnData || triedFileForStub || pkg->vFuncs->count(pkg) != 0) {
            return nullptr;
        }
        triedFileForStub = true;
        if (!replaceStubCommonData(subStatus)) {
            if (*subStatus == U_MEMORY_ALLOCATION_ERROR) {
                *status = *subStatus;
            }
            return nullptr;
        }
    }
}

UDataMemory *loadFromIndividualFiles(const char *packageName, const char *path,
                                     const char *entryPathSuffix, const Request &request,
                                     UErrorCode *subStatus, UErrorCode *status) {
    PathIterator iter(u_getDataDirectory(), packageName, path, entryPathSuffix, false);
    const char *candidate;
    while ((candidate = iter.next(status)) != nullptr) {
        UDataMemory file;
        UDataMemory_init(&file);
        if (!uprv_mapFile(&file, candidate)) {
            continue;
        }
        if (accepts(request, file.pHeader, file.length)) {
            UDataMemory *item = UDataMemory_createNewInstance(status);
            if (item == nullptr) {
                uprv_unmapFile(&file);
                return nullptr;
            }
            *item = file;
            item->heapAllocated = true;
            return item;
        }
        uprv_unmapFile(&file);
        *subStatus = U_INVALID_FORMAT_ERROR;
    }
    return nullptr;
}

UDataMemory *doOpenChoice(const char *path, const Request &request, UErrorCode *status) {
    // The library's own data: null, "ZYLDATA", "zyldt41l-<tree>", "ZYLDATA-<tree>".
    bool isOwnData = path == nullptr || strcmp(path, kOwnAlias) == 0 ||
                     startsWith(path, kOwnTreePrefix) || startsWith(path, kAliasTreePrefix);

    CharBuffer pathBuffer, packageName, tree;
    if (path != nullptr) {
        pathBuffer.append(path);
        pathBuffer.normalizeSeparators();
    }
    if (path == nullptr) {
        packageName.append(kOwnPackage);
    } else if (uprv_pathIsAbsolute(pathBuffer.data()) ||
               strchr(pathBuffer.data(), U_FILE_SEP_CHAR) != nullptr) {
        // A file-system path to a package: its base name is the package.
        packageName.append(findBaseName(pathBuffer.data()));
    } else {
        const char *dash = strchr(pathBuffer.data(), '-');
        if (dash != nullptr) {
            tree.append(dash + 1);
            if (isOwnData) {
                packageName.append(kOwnPackage);
            } else {
                packageName.append(pathBuffer.data(), (int32_t)(dash - pathBuffer.data()));
            }
            pathBuffer.clear().append(packageName.data());
        } else {
            packageName.append(isOwnData ? kOwnPackage : pathBuffer.data());
        }
    }
    // Entry name package "/" [tree "/"] name ["." type]; it is also the loose
    // files' entry path, whose suffix after the package name is appended to
    // each directory searched.
    CharBuffer entryName;
    entryName.append(packageName.data()).append(U_FILE_SEP_CHAR);
    if (tree.length() > 0) {
        entryName.append(tree.data()).append(U_FILE_SEP_CHAR);
    }
    entryName.append(request.name);
    if (request.type != nullptr && *request.type != 0) {
        entryName.append('.').append(request.type);
    }
    entryName.normalizeSeparators();
    if (path == nullptr) {
        pathBuffer.append(kOwnPackage);
    }
    if (pathBuffer.failed() || packageName.failed() || tree.failed() || entryName.failed()) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    const char *entryPathSuffix = entryName.data() + packageName.length();

    UErrorCode subStatus = U_ZERO_ERROR;
    UDataMemory *result = nullptr;
    int32_t access = gFileAccess.load(std::memory_order_relaxed);
    if (access == UDATA_PACKAGES_FIRST) {
        result = loadFromCommonData(isOwnData, pathBuffer.data(), entryName.data(), request,
                                    &subStatus, status);
        if (result != nullptr || U_FAILURE(*status)) {
            return result;
        }
    }
    if ((access == UDATA_FILES_FIRST || access == UDATA_PACKAGES_FIRST) &&
        (*u_getDataDirectory() != 0 || !isOwnData)) {
        result = loadFromIndividualFiles(packageName.data(), pathBuffer.data(), entryPathSuffix,
                                         request, &subStatus, status);
        if (result != nullptr || U_FAILURE(*status)) {
            return result;
        }
    }
    if (access == UDATA_FILES_FIRST || access == UDATA_ONLY_PACKAGES || access == UDATA_NO_FILES) {
        result = loadFromCommonData(isOwnData, pathBuffer.data(), entryName.data(), request,
                                    &subStatus, status);
        if (result != nullptr || U_FAILURE(*status)) {
            return result;
        }
    }
    *status = U_FAILURE(subStatus) ? subStatus : U_FILE_ACCESS_ERROR;
    return nullptr;
}

}  // namespace

// ---- the flat interface -------------------------------------------------------

U_CAPI UDataMemory *U_EXPORT2 udata_open(const char *path, const char *type, const char *name,
                                         UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (name == nullptr || *name == 0) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    return doOpenChoice(path, Request{type, name, nullptr, nullptr}, status);
}

U_CAPI UDataMemory *U_EXPORT2 udata_openChoice(const char *path, const char *type, const char *name,
                                               UDataMemoryIsAcceptable *isAcceptable, void *context,
                                               UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (name == nullptr || *name == 0 || isAcceptable == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    return doOpenChoice(path, Request{type, name, isAcceptable, context}, status);
}

U_CAPI void U_EXPORT2 udata_close(UDataMemory *pData) {
    if (pData == nullptr) {
        return;
    }
    uprv_unmapFile(pData);
    if (pData->heapAllocated) {
        uprv_free(pData);
    } else {
        UDataMemory_init(pData);
    }
}

U_CAPI const void *U_EXPORT2 udata_getMemory(UDataMemory *pData) {
    if (pData == nullptr || pData->pHeader == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const uint8_t *>(pData->pHeader) + udata_headerSizeOf(pData->pHeader);
}

U_CAPI int32_t U_EXPORT2 udata_getLength(const UDataMemory *pData) {
    if (pData == nullptr || pData->pHeader == nullptr || pData->length < 0) {
        return -1;
    }
    return pData->length - udata_headerSizeOf(pData->pHeader);
}

U_CAPI const void *U_EXPORT2 udata_getRawMemory(const UDataMemory *pData) {
    return pData != nullptr ? pData->pHeader : nullptr;
}

U_CAPI void U_EXPORT2 udata_getInfo(UDataMemory *pData, UDataInfo *pInfo) {
    if (pInfo == nullptr) {
        return;
    }
    if (pData == nullptr || pData->pHeader == nullptr) {
        pInfo->size = 0;
        return;
    }
    UDataInfo info;
    uprv_memcpy(&info, infoOf(pData->pHeader), sizeof(info));
    bool bigEndian = info.isBigEndian != 0;
    uint16_t itemSize = info.size;
    if (bigEndian) {
        itemSize = (uint16_t)((itemSize << 8) | (itemSize >> 8));
    }
    // The record cannot reach past the header: headerSize was checked when
    // the item was opened, the size field was not.
    int32_t room = udata_headerSizeOf(pData->pHeader) - (int32_t)offsetof(DataHeader, info);
    if (itemSize > room) {
        itemSize = (uint16_t)room;
    }
    if (pInfo->size > itemSize) {
        pInfo->size = itemSize;
    }
    if (pInfo->size > 2) {
        uprv_memcpy(reinterpret_cast<uint8_t *>(pInfo) + 2,
                    reinterpret_cast<const uint8_t *>(infoOf(pData->pHeader)) + 2, pInfo->size - 2);
        if (bigEndian && pInfo->size >= 4) {
            pInfo->reservedWord =
                (uint16_t)((pInfo->reservedWord << 8) | (pInfo->reservedWord >> 8));
        }
    }
}

U_CAPI void U_EXPORT2 udata_setCommonData(const void *data, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (data == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    {
        Mutex lock;
        if (gCommonData != nullptr) {
            *status = U_USING_DEFAULT_WARNING;
            return;
        }
    }
    UDataMemory *pkg = UDataMemory_createNewInstance(status);
    if (pkg == nullptr) {
        return;
    }
    pkg->pHeader = UDataMemory_normalizeDataPointer(data);
    udata_checkCommonData(pkg, status);
    if (U_FAILURE(*status)) {
        return;
    }
    Mutex lock;
    if (gCommonData == nullptr) {
        gCommonData = pkg;
        ucln_registerCommonCleanup(UCLN_COMMON_DATA_CACHES, dataCachesCleanup);
    } else {
        udata_close(pkg);  // another thread established the common data first
        *status = U_USING_DEFAULT_WARNING;
    }
}

U_CAPI void U_EXPORT2 udata_setAppData(const char *packageName, const void *data,
                                       UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    // A package needs a name to be found by: null or a name without a base
    // name is refused like null data.
    if (data == nullptr || packageName == nullptr || *findBaseName(packageName) == 0) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    UDataMemory pkg;
    UDataMemory_init(&pkg);
    pkg.pHeader = static_cast<const DataHeader *>(data);
    udata_checkCommonData(&pkg, status);
    if (U_FAILURE(*status)) {
        return;
    }
    cachePackage(findBaseName(packageName), &pkg, status);
}

U_CAPI void U_EXPORT2 udata_setFileAccess(UDataFileAccess access, UErrorCode *) {
    gFileAccess.store(access, std::memory_order_relaxed);
}

U_CAPI void U_EXPORT2 u_setDataDirectory(const char *directory) {
    char *copy = copyDirectory(directory);
    if (copy == nullptr) {
        return;  // the old value stays
    }
    char *old;
    {
        Mutex lock;
        old = gDataDirectory;
        gDataDirectory = copy;
        ucln_registerCommonCleanup(UCLN_COMMON_DATA_DIRECTORY, dataDirectoryCleanup);
    }
    uprv_free(old);
}

U_CAPI const char *U_EXPORT2 u_getDataDirectory(void) {
    Mutex lock;
    if (gDataDirectory == nullptr) {
        gDataDirectory = copyDirectory(getenv("ZYL_DATA"));
        if (gDataDirectory == nullptr) {
            return "";
        }
        ucln_registerCommonCleanup(UCLN_COMMON_DATA_DIRECTORY, dataDirectoryCleanup);
    }
    return gDataDirectory;
}

U_CAPI UBool U_EXPORT2 uprv_pathIsAbsolute(const char *path) {
    if (path == nullptr || *path == 0) {
        return false;
    }
    if (isSeparator(path[0])) {
        return true;
    }
    char c = path[0];
    return (UBool)((((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && path[1] == ':'));
}

U_CAPI int32_t U_EXPORT2 udata_enumPackageEntries(const char *packageFile, UDataPackageEntryFn *fn,
                                                  void *context, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    UDataMemory file;
    UDataMemory_init(&file);
    UDataMemory *pkg;
    if (packageFile == nullptr) {
        UErrorCode subStatus = U_ZERO_ERROR;
        pkg = getOwnCommonData(&subStatus);
        if (pkg != nullptr && pkg->vFuncs->count(pkg) == 0 && replaceStubCommonData(&subStatus)) {
            pkg = getOwnCommonData(&subStatus);
        }
        if (pkg == nullptr) {
            *status = U_FAILURE(subStatus) ? subStatus : U_FILE_ACCESS_ERROR;
            return 0;
        }
    } else {
        if (!uprv_mapFile(&file, packageFile)) {
            *status = U_FILE_ACCESS_ERROR;
            return 0;
        }
        udata_checkCommonData(&file, status);
        if (U_FAILURE(*status)) {
            return 0;
        }
        pkg = &file;
    }
    int32_t count = pkg->vFuncs->count(pkg);
    for (int32_t i = 0; i < count && fn != nullptr; ++i) {
        const char *name;
        int32_t length;
        const DataHeader *pHeader = pkg->vFuncs->entryAt(pkg, i, &name, &length);
        if (!fn(context, name, infoOf(pHeader), length)) {
            break;
        }
    }
    udata_close(&file);
    return count;
}
