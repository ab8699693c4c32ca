// Resource bundles: the process-wide cache of loaded bundle files, opening
// bundles with locale fallback, sub-resources and aliases, and the flat
// ures_* reading and navigation functions.
#include <stdio.h>
#include <string.h>

#include "foundation/hash.h"
#include "foundation/invariant.h"
#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"
#include "foundation/platform_utils.h"
#include "locale/resource_bundle_internal.h"
#include "locale/resource_data.h"
#include "zyl/converter.h"
#include "zyl/invariant.h"
#include "zyl/locale_id.h"
#include "zyl/string_functions.h"
#include "zyl/termination.h"

// One loaded bundle file (or the remembered absence of one), shared by every
// bundle open on it; counted and linked under gBundleMutex.
struct UResourceDataEntry {
    // Together with fPath this is the entry's key in gCache, so it is settled before uhash_put and
    // left alone afterwards. After an "%%ALIAS" replacement it is the name of the target bundle,
    // not the name asked for.
    char *fName;          // the locale name: fNameBuffer, or the heap when longer
    char fNameBuffer[3];  // names of up to 2 characters
    char *fPath;          // the package path (a heap copy), or null
    // The next entry to search, set once under gBundleMutex by linkParents or entryOpen and then
    // kept for later opens. Null for root, for a no-fallback bundle and for an entry that is not
    // linked yet.
    UResourceDataEntry *fParent;
    ResourceData fData;
    // A bundle counts once on every entry of its chain, so a parent stays in use as long as a
    // child is. At zero the entry stays cached until freeUnusedEntries runs.
    int32_t fCountExisting;  // references held by open bundles
    // 0 for an entry with data; U_USING_FALLBACK_WARNING for a placeholder;
    // U_USING_DEFAULT_WARNING when only root data was found for it.
    UErrorCode fBogus;
    // Why a placeholder has no data: the data layer's miss, or
    // U_INVALID_FORMAT_ERROR for an item rejected as malformed.
    UErrorCode fLoadError;
};

namespace {

// Both words together mark a record that uprv_malloc supplied and that ures_close must free. A
// record on the caller's stack has zero in both.
const uint32_t kMagic1 = 19700503;
const uint32_t kMagic2 = 19641227;
// Bounds the nesting in resolveAlias and the hops in ures_getByKeyWithFallback, so aliases that
// point at each other end in U_TOO_MANY_ALIASES_ERROR instead of endless recursion.
const int32_t kMaxAliasDepth = 256;
const char kRootName[] = "root";

UHashtable *gCache = nullptr;
// Guards gCache, the reference counts and the fParent links. findEntry, initEntry,
// findFirstExisting and linkParents expect it to be held already; initCache, releaseChain and
// retainChain lock it themselves and are called without it.
UMTX gBundleMutex = nullptr;

bool isAllocated(const UResourceBundle *r) {
    return r->fMagic1 == kMagic1 && r->fMagic2 == kMagic2;
}

void setAllocated(UResourceBundle *r, bool allocated) {
    r->fMagic1 = allocated ? kMagic1 : 0;
    r->fMagic2 = allocated ? kMagic2 : 0;
}

// ---- the entry cache ----

int32_t U_EXPORT2 hashEntry(const UHashTok parm) {
    const UResourceDataEntry *b = static_cast<const UResourceDataEntry *>(parm.pointer);
    UHashTok name, path;
    name.pointer = b->fName;
    path.pointer = b->fPath;
    // hash(name) + 37 * hash(path), wrapping as unsigned arithmetic does.
    return (int32_t)((uint32_t)uhash_hashChars(name) + 37u * (uint32_t)uhash_hashChars(path));
}

UBool U_EXPORT2 compareEntries(const UHashTok p1, const UHashTok p2) {
    const UResourceDataEntry *b1 = static_cast<const UResourceDataEntry *>(p1.pointer);
    const UResourceDataEntry *b2 = static_cast<const UResourceDataEntry *>(p2.pointer);
    bool samePath = b1->fPath == nullptr || b2->fPath == nullptr
                        ? b1->fPath == b2->fPath
                        : strcmp(b1->fPath, b2->fPath) == 0;
    return samePath && strcmp(b1->fName, b2->fName) == 0;
}

// Also takes a half-built entry, since initEntry zeroes it before filling: a null fName is
// skipped, and the inline name buffer is not passed to uprv_free. The entry must not be in gCache.
void freeEntry(UResourceDataEntry *entry) {
    res_unload(&entry->fData);
    if (entry->fName != nullptr && entry->fName != entry->fNameBuffer) uprv_free(entry->fName);
    uprv_free(entry->fPath);
    uprv_free(entry);
}

// Frees every entry no bundle references; true when that emptied the cache.
bool freeUnusedEntries() {
    int32_t pos = -1;
    const UHashElement *e;
    while ((e = uhash_nextElement(gCache, &pos)) != nullptr) {
        UResourceDataEntry *entry = static_cast<UResourceDataEntry *>(e->value.pointer);
        if (entry->fCountExisting == 0) {
            // The table was opened without a key or value deleter, so removal leaves the entry to
            // be freed here. It has to leave the table first, because its name and path are the
            // key.
            uhash_removeElement(gCache, e);
            freeEntry(entry);
        }
    }
    return uhash_count(gCache) == 0;
}

UBool U_EXPORT2 cleanupBundles() {
    if (gCache != nullptr) {
        umtx_lock(&gBundleMutex);
        bool empty = freeUnusedEntries();
        // An entry still held by an open bundle keeps both the cache and its mutex, so that
        // releaseChain can still run when that bundle is closed.
        if (empty) {
            uhash_close(gCache);
            gCache = nullptr;
        }
        umtx_unlock(&gBundleMutex);
        if (empty) umtx_destroy(&gBundleMutex);
    }
    return true;
}

bool initCache(UErrorCode *status) {
    if (U_FAILURE(*status)) return false;
    // Testing gCache under the mutex lets one thread create the table and the others find it.
    // Cleanup is registered only once the table exists, and a failed open resets gCache so that
    // the next call tries again.
    umtx_lock(&gBundleMutex);
    if (gCache == nullptr) {
        gCache = uhash_open(hashEntry, compareEntries, nullptr, status);
        if (U_FAILURE(*status)) {
            gCache = nullptr;
        } else {
            ucln_registerCommonCleanup(UCLN_COMMON_RESOURCE_BUNDLES, cleanupBundles);
        }
    }
    umtx_unlock(&gBundleMutex);
    return U_SUCCESS(*status);
}

// The old name is freed before the new one is copied, so name must not point at the entry's own
// name. "de" goes into fNameBuffer, "de_CH" onto the heap. When memory runs out fName is left
// null, which freeEntry accepts.
bool setEntryName(UResourceDataEntry *entry, const char *name) {
    if (entry->fName != nullptr && entry->fName != entry->fNameBuffer) uprv_free(entry->fName);
    size_t length = strlen(name);
    if (length < sizeof(entry->fNameBuffer)) {
        entry->fName = entry->fNameBuffer;
    } else {
        entry->fName = static_cast<char *>(uprv_malloc(length + 1));
        if (entry->fName == nullptr) return false;
    }
    memcpy(entry->fName, name, length + 1);
    return true;
}

UResourceDataEntry *findEntry(const char *name, const char *path) {
    // A key made on the stack: the table's hash and compare callbacks read just fName and fPath,
    // so the other fields stay unset. Nothing is written through the cast pointers.
    UResourceDataEntry find;
    find.fName = const_cast<char *>(name);
    find.fPath = const_cast<char *>(path);
    return static_cast<UResourceDataEntry *>(uhash_get(gCache, &find));
}

// The "%%ALIAS" string of a loaded bundle's root, as invariant characters in
// buffer, or false when there is none (or it cannot be a bundle name).
bool aliasBundleName(const ResourceData *data, char *buffer, int32_t capacity) {
    const char *key = "%%ALIAS";
    int32_t index, length;
    Resource alias = res_getTableItemByKey(data, data->rootRes, &index, &key);
    const UChar *s = res_getString(data, alias, &length);
    if (s == nullptr || length == 0 || length >= capacity || !uprv_isInvariantUString(s, length)) {
        return false;
    }
    u_UCharsToChars(s, buffer, length);
    buffer[length] = 0;
    return true;
}

// Loads (or finds) the entry of (name, path) and takes a reference on it;
// under gBundleMutex. A placeholder's warning is reported in status. Null
// only when memory runs out.
UResourceDataEntry *initEntry(const char *name, const char *path, UErrorCode *status) {
    if (U_FAILURE(*status)) return nullptr;
    if (name == nullptr) {
        name = uloc_getDefault();
    } else if (*name == 0) {
        name = kRootName;
    }
    // A name that is itself an alias is normally not found here, because its entry is cached under
    // the target's name. Each open by the alias name then loads the aliasing bundle again before
    // it reaches the cached target.
    UResourceDataEntry *r = findEntry(name, path);
    if (r != nullptr) {
        ++r->fCountExisting;
        if (r->fBogus != U_ZERO_ERROR) *status = r->fBogus;
        return r;
    }
    r = static_cast<UResourceDataEntry *>(uprv_malloc(sizeof(UResourceDataEntry)));
    if (r == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memset(r, 0, sizeof(*r));
    r->fCountExisting = 1;
    if (!setEntryName(r, name) || (path != nullptr && (r->fPath = uprv_strdup(path)) == nullptr)) {
        freeEntry(r);
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    UErrorCode loadStatus = U_ZERO_ERROR;
    // loadStatus is kept apart from status: a missing bundle becomes a cached placeholder and a
    // warning, not a failure of this call.
    res_load(&r->fData, path, r->fName, &loadStatus);
    if (U_SUCCESS(loadStatus)) {
        // A bundle whose root holds a string "%%ALIAS" is replaced by the
        // bundle it names (deprecated and default-content IDs).
        char target[96];  // fits the name buffer of chain opening
        if (aliasBundleName(&r->fData, target, (int32_t)sizeof(target))) {
            // One step only: if the target has an "%%ALIAS" of its own, it is not followed. If the
            // target cannot be loaded, the entry becomes a placeholder under the target's name.
            res_unload(&r->fData);
            if (!setEntryName(r, target)) {
                freeEntry(r);
                *status = U_MEMORY_ALLOCATION_ERROR;
                return nullptr;
            }
            res_load(&r->fData, path, r->fName, &loadStatus);
        }
    }
    if (loadStatus == U_MEMORY_ALLOCATION_ERROR) {
        // Not a missing bundle: nothing is cached, the next open tries again.
        freeEntry(r);
        *status = loadStatus;
        return nullptr;
    }
    if (U_FAILURE(loadStatus)) {
        // A placeholder is cached like a loaded bundle, so the next open of the same name does not
        // ask the data layer again. The real cause survives in fLoadError, which ures_openDirect
        // reads.
        r->fLoadError = loadStatus;
        r->fBogus = U_USING_FALLBACK_WARNING;
        *status = U_USING_FALLBACK_WARNING;
    }
    UResourceDataEntry *cached = findEntry(r->fName, r->fPath);
    if (cached != nullptr) {
        // The alias named a bundle that is already loaded: use that one.
        freeEntry(r);
        ++cached->fCountExisting;
        if (cached->fBogus != U_ZERO_ERROR) {
            *status = cached->fBogus;
        } else if (*status == U_USING_FALLBACK_WARNING) {
            *status = U_ZERO_ERROR;
        }
        return cached;
    }
    UErrorCode putStatus = U_ZERO_ERROR;
    uhash_put(gCache, r, r, &putStatus);
    if (U_FAILURE(putStatus)) {
        freeEntry(r);
        *status = putStatus;
        return nullptr;
    }
    return r;
}

// Releases one reference on every entry of the chain from entry on.
void releaseChain(UResourceDataEntry *entry) {
    umtx_lock(&gBundleMutex);
    // Only the counts change: an entry that reaches zero stays loaded, ready for the next open,
    // and pointers into its data stay valid until cleanupBundles frees it.
    for (; entry != nullptr; entry = entry->fParent) {
        if (entry->fCountExisting > 0) --entry->fCountExisting;
    }
    umtx_unlock(&gBundleMutex);
}

// Pairs with releaseChain: a record retains from the same entry that it stores in fData, since
// closeBundle later releases from there.
void retainChain(UResourceDataEntry *entry) {
    umtx_lock(&gBundleMutex);
    for (; entry != nullptr; entry = entry->fParent) ++entry->fCountExisting;
    umtx_unlock(&gBundleMutex);
}

// Cuts name at its last '_'; false when it has none.
bool chopLocale(char *name) {
    // Turns "de_DE_1996" into "de_DE", then "de", then reports false and leaves "de" as it is.
    char *last = strrchr(name, '_');
    if (last == nullptr) return false;
    *last = 0;
    return true;
}

// The first entry with data for name and its truncations (under the mutex);
// name then holds that entry's name, chopped once.
UResourceDataEntry *findFirstExisting(const char *path, char *name, bool *isRoot, bool *hasChopped,
                                      bool *isDefault, UErrorCode *status) {
    UResourceDataEntry *r = nullptr;
    // isDefault is a prefix test on the last name tried: with the default "de_DE", both "de_DE"
    // and "de" count, and entryOpen then goes on to root rather than to the default locale's
    // chain.
    const char *defaultName = uloc_getDefault();
    *hasChopped = true;
    // With data for "de" alone, "de_CH_1996" leaves placeholders for "de_CH_1996" and "de_CH" in
    // the cache and returns the entry of "de" with U_USING_FALLBACK_WARNING. The loop runs at
    // least once and ends when data turns up or nothing is left to cut.
    while (*hasChopped && r == nullptr) {
        UErrorCode intStatus = U_ZERO_ERROR;
        r = initEntry(name, path, &intStatus);
        if (r == nullptr) {
            *status = intStatus;
            return nullptr;
        }
        *isDefault = strncmp(name, defaultName, strlen(name)) == 0;
        // A placeholder cannot start a chain, so its reference is given back; the entry itself
        // stays cached.
        if (r->fBogus != U_ZERO_ERROR) {
            --r->fCountExisting;
            *status = U_USING_FALLBACK_WARNING;
            r = nullptr;
        } else {
            strcpy(name, r->fName);  // "%%ALIAS" may have changed it; it is shorter than 96
        }
        *isRoot = strcmp(name, kRootName) == 0;
        *hasChopped = chopLocale(name);
    }
    return r;
}

// Links the parents of last (the chain's end) for the chopped name, while
// neither the entry reached nor its data forbid it.
bool linkParents(UResourceDataEntry **last, char *name, bool hasChopped, const char *path,
                 UErrorCode *status) {
    UResourceDataEntry *t1 = *last;
    // Each parent comes from initEntry with one reference. A placeholder is linked as well and
    // later skipped by its fBogus. The loop stops at an entry that already has a parent, because
    // an earlier open linked the rest; entryOpen adds the references for that part.
    while (hasChopped && t1->fParent == nullptr && !t1->fData.noFallback &&
           strcmp(t1->fName, kRootName) != 0) {
        UErrorCode parentStatus = U_ZERO_ERROR;
        UResourceDataEntry *t2 = initEntry(name, path, &parentStatus);
        // last then marks the final entry this call holds a reference on, which is where the
        // rollback in entryOpen ends.
        if (t2 == nullptr) {
            *status = U_FAILURE(parentStatus) ? parentStatus : U_MEMORY_ALLOCATION_ERROR;
            *last = t1;
            return false;
        }
        t1->fParent = t2;
        t1 = t2;
        hasChopped = chopLocale(name);
    }
    *last = t1;
    return true;
}

// Opens the chain of entries for localeID: the first entry with data, its
// parents by truncation, then the default locale's chain or root. Every
// entry of the chain gets one reference. A bundle marked no-fallback ends
// its chain wherever it stands in it.
UResourceDataEntry *entryOpen(const char *path, const char *localeID, UErrorCode *status) {
    if (U_FAILURE(*status)) return nullptr;
    char name[96];
    if (localeID == nullptr) localeID = uloc_getDefault();
    if (strlen(localeID) >= sizeof(name)) {
        // Longer than any locale ID the library builds; refused rather than cut.
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    strcpy(name, localeID);
    if (!initCache(status)) return nullptr;
    UErrorCode intStatus = U_ZERO_ERROR;
    bool isRoot = false, hasChopped = false, isDefault = false;
    umtx_lock(&gBundleMutex);
    UResourceDataEntry *r =
        findFirstExisting(path, name, &isRoot, &hasChopped, &isDefault, &intStatus);
    // t1 follows the last entry this call has linked and counted; r and t1 bound the part to give
    // back on failure.
    UResourceDataEntry *t1 = r;
    bool ok = U_SUCCESS(intStatus);
    if (r != nullptr && !isRoot) {
        ok = linkParents(&t1, name, hasChopped, path, &intStatus);
    }
    // An empty ID and "root" both mean the root bundle, so the default locale must not stand in
    // for them. isDefault leaves out names that are a beginning of the default ID.
    if (ok && r == nullptr && !isDefault && !isRoot && *localeID != 0 &&
        strcmp(localeID, kRootName) != 0) {
        // No data for the locale: the default locale's chain.
        strcpy(name, uloc_getDefault());
        r = findFirstExisting(path, name, &isRoot, &hasChopped, &isDefault, &intStatus);
        ok = U_SUCCESS(intStatus);
        if (r != nullptr) {
            intStatus = U_USING_DEFAULT_WARNING;
            t1 = r;
            ok = linkParents(&t1, name, hasChopped, path, &intStatus);
        }
    }
    if (ok && r == nullptr) {
        strcpy(name, kRootName);
        r = findFirstExisting(path, name, &isRoot, &hasChopped, &isDefault, &intStatus);
        if (r != nullptr) {
            t1 = r;
            intStatus = U_USING_DEFAULT_WARNING;
        } else if (U_SUCCESS(intStatus) || intStatus == U_USING_FALLBACK_WARNING) {
            // Placeholders give only a warning, so finding nothing even for root has to be turned
            // into a failure here.
            intStatus = U_MISSING_RESOURCE_ERROR;
        }
        ok = r != nullptr;
    } else if (ok && !isRoot && strcmp(t1->fName, kRootName) != 0 && t1->fParent == nullptr &&
               !t1->fData.noFallback) {
        // The chain ended in, say, "de" and nothing follows it yet: root becomes its parent, even
        // when root itself is only a placeholder.
        UErrorCode parentStatus = U_ZERO_ERROR;
        UResourceDataEntry *root = initEntry(kRootName, path, &parentStatus);
        if (root == nullptr) {
            intStatus = U_FAILURE(parentStatus) ? parentStatus : U_MEMORY_ALLOCATION_ERROR;
            ok = false;
        } else {
            t1->fParent = root;
            t1 = root;
        }
    }
    if (ok) {
        // The rest of a chain linked by an earlier open: one reference each.
        while (t1->fParent != nullptr) {
            t1 = t1->fParent;
            ++t1->fCountExisting;
        }
    } else if (r != nullptr) {
        // Give back what this call took: r up to t1.
        for (UResourceDataEntry *e = r;; e = e->fParent) {
            --e->fCountExisting;
            if (e == t1) break;
        }
        r = nullptr;
    }
    umtx_unlock(&gBundleMutex);
    if (!ok) {
        *status = U_FAILURE(intStatus) ? intStatus : U_MISSING_RESOURCE_ERROR;
        return nullptr;
    }
    if (intStatus != U_ZERO_ERROR) *status = intStatus;
    return r;
}

// ---- bundle records ----

void freeResPath(UResourceBundle *resB) {
    // fResPath points either into the record's own fResBuf or at a heap block, and only the heap
    // block is freed. A null path goes with length 0, which appendResPath relies on.
    if (resB->fResPath != nullptr && resB->fResPath != resB->fResBuf) uprv_free(resB->fResPath);
    resB->fResPath = nullptr;
    resB->fResPathLen = 0;
}

bool appendResPath(UResourceBundle *resB, const char *toAdd, int32_t lenToAdd, UErrorCode *status) {
    int32_t resPathLenOrig = resB->fResPathLen;
    if (resB->fResPath == nullptr) {
        resB->fResPath = resB->fResBuf;
        resB->fResPath[0] = 0;
        resB->fResPathLen = 0;
    }
    int64_t needed = (int64_t)resB->fResPathLen + lenToAdd;
    // Moves to the heap once the new length plus terminator no longer fits fResBuf. A path that is
    // on the heap stays there and is resized at each append.
    if (needed >= (int64_t)sizeof(resB->fResBuf) || resB->fResPath != resB->fResBuf) {
        if (needed + 1 > INT32_MAX) {
            *status = U_ILLEGAL_ARGUMENT_ERROR;
            return false;
        }
        if (resB->fResPath == resB->fResBuf) {
            char *p = static_cast<char *>(uprv_malloc((size_t)needed + 1));
            if (p == nullptr) {
                *status = U_MEMORY_ALLOCATION_ERROR;
                return false;
            }
            memcpy(p, resB->fResBuf, (size_t)resPathLenOrig + 1);
            resB->fResPath = p;
        } else {
            char *p = static_cast<char *>(uprv_realloc(resB->fResPath, (size_t)needed + 1));
            if (p == nullptr) {
                *status = U_MEMORY_ALLOCATION_ERROR;
                return false;
            }
            resB->fResPath = p;
        }
    }
    memcpy(resB->fResPath + resPathLenOrig, toAdd, (size_t)lenToAdd);
    resB->fResPathLen = (int32_t)needed;
    resB->fResPath[needed] = 0;
    return true;
}

// Releases what a record holds, leaving it empty; frees it when the library
// allocated it and freeIt is set.
void closeBundle(UResourceBundle *resB, bool freeIt) {
    if (resB == nullptr) return;
    if (resB->fData != nullptr) releaseChain(resB->fData);
    // Clearing each field after releasing it makes a second close of a caller-owned record do
    // nothing, and lets openInto or ures_copyResb fill the record again.
    resB->fData = nullptr;
    if (resB->fVersion != nullptr) uprv_free(resB->fVersion);
    resB->fVersion = nullptr;
    freeResPath(resB);
    if (freeIt && isAllocated(resB)) uprv_free(resB);
}

// A fresh record: fillIn emptied (its path kept when keepPath) or a new
// library-owned one.
UResourceBundle *prepareRecord(UResourceBundle *fillIn, bool keepPath, UErrorCode *status) {
    if (fillIn == nullptr) {
        fillIn = static_cast<UResourceBundle *>(uprv_malloc(sizeof(UResourceBundle)));
        if (fillIn == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        memset(fillIn, 0, sizeof(*fillIn));
        setAllocated(fillIn, true);
        return fillIn;
    }
    // A reused record keeps its ownership marks, so a stack record is still not freed by
    // ures_close. The chain is released before initResult retains the new one, which may be the
    // same; an entry at zero stays cached in between.
    if (fillIn->fData != nullptr) releaseChain(fillIn->fData);
    fillIn->fData = nullptr;
    if (fillIn->fVersion != nullptr) uprv_free(fillIn->fVersion);
    fillIn->fVersion = nullptr;
    if (!keepPath) freeResPath(fillIn);
    return fillIn;
}

UResourceBundle *initResult(const ResourceData *rdata, Resource r, const char *key, int32_t index,
                            UResourceDataEntry *realData, const UResourceBundle *parent,
                            int32_t depth, UResourceBundle *resB, UErrorCode *status);

// Resolves an alias resource (the steps of initResult for aliases).
UResourceBundle *resolveAlias(const ResourceData *rdata, Resource r, const char *key, int32_t index,
                              UResourceDataEntry *realData, const UResourceBundle *parent,
                              int32_t depth, UResourceBundle *resB, UErrorCode *status) {
    // Each alias followed calls initResult with depth + 1, so a cycle between two aliases reaches
    // the limit and ends here.
    if (depth >= kMaxAliasDepth) {
        *status = U_TOO_MANY_ALIASES_ERROR;
        return resB;
    }
    int32_t length = 0;
    const UChar *alias = res_getAlias(rdata, r, &length);
    if (alias == nullptr || length <= 0) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return resB;
    }
    char stackAlias[200];
    char *chAlias = stackAlias;
    if (length >= (int32_t)sizeof(stackAlias)) {
        chAlias = static_cast<char *>(uprv_malloc((size_t)length + 1));
        if (chAlias == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return resB;
        }
    }
    u_UCharsToChars(alias, chAlias, length);
    chAlias[length] = 0;
    // Without a package in the alias, the target is sought in the package the alias was read from.
    const char *path = realData->fPath;
    const char *locale = nullptr;
    char *keyPath = nullptr;
    // "/LOCALE/calendar/gregorian" looks up calendar/gregorian starting from the locale of the
    // top-level bundle, not from the bundle that held the alias. An alias stored in root can so
    // refer back to the more specific locale.
    if (strncmp(chAlias, "/LOCALE/", 8) == 0) {
        locale = parent->fTopLevelData->fName;
        keyPath = chAlias + 8;
    } else if (chAlias[0] == '/') {
        // "/pkg/de/names/0" splits into package "pkg", locale "de" and key path "names/0"; the
        // slashes between them are overwritten with terminators in chAlias. The package name
        // ZYLDATA selects the null path.
        char *package = chAlias + 1;
        char *loc = strchr(package, '/');
        if (loc != nullptr) {
            *loc++ = 0;
            keyPath = strchr(loc, '/');
            if (keyPath != nullptr) *keyPath++ = 0;
            locale = loc;
        }
        path = strcmp(package, "ZYLDATA") == 0 ? nullptr : package;
    } else {
        // "de/names" gives locale "de" and key path "names"; "de" alone gives no key path, which
        // means the same place as the alias itself.
        locale = chAlias;
        keyPath = strchr(chAlias, '/');
        if (keyPath != nullptr) *keyPath++ = 0;
    }
    UResourceBundle *result = resB;
    UResourceBundle *mainRes = nullptr;
    if (locale == nullptr || *locale == 0) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;  // "/package" alone names no bundle
    } else {
        UErrorCode intStatus = U_ZERO_ERROR;
        // The target must exist under this name, since ures_openDirect turns a fallback into an
        // error. Its parents are linked all the same, and the walk below uses them.
        mainRes = ures_openDirect(path, locale, &intStatus);
        if (U_FAILURE(intStatus)) *status = intStatus;
    }
    if (mainRes != nullptr && keyPath != nullptr && *keyPath != 0) {
        // Walk the key path from each bundle of the chain in turn, following
        // aliases met on the way.
        size_t keyPathLength = strlen(keyPath);
        char stackPath[256];
        char *pathBuf = stackPath;
        if (keyPathLength >= sizeof(stackPath)) {
            pathBuf = static_cast<char *>(uprv_malloc(keyPathLength + 1));
            if (pathBuf == nullptr) *status = U_MEMORY_ALLOCATION_ERROR;
        }
        Resource found = RES_BOGUS;
        for (UResourceDataEntry *entry = mainRes->fData;
             U_SUCCESS(*status) && found == RES_BOGUS && entry != nullptr; entry = entry->fParent) {
            if (entry->fBogus != U_ZERO_ERROR) continue;
            // res_findResource works on a writable path and moves myPath on, so each bundle of the
            // chain starts with a new copy.
            memcpy(pathBuf, keyPath, keyPathLength + 1);
            char *myPath = pathBuf;
            UResourceDataEntry *dataEntry = entry;
            const ResourceData *data = &entry->fData;
            found = data->rootRes;
            // mainRes is the parent for the first step only. After that the record just filled is
            // both parent and fill-in, which makes initResult keep its path and append the next
            // key to it.
            const UResourceBundle *from = mainRes;
            while (*myPath != 0 && U_SUCCESS(*status)) {
                const char *foundKey = nullptr;
                // Stops at the end of the path or at an alias; initResult resolves the alias, and
                // the loop goes on from the target's data with what is left in myPath.
                found = res_findResource(data, found, &myPath, &foundKey);
                if (found == RES_BOGUS) break;
                result =
                    initResult(data, found, foundKey, -1, dataEntry, from, depth + 1, resB, status);
                if (U_FAILURE(*status) || result == nullptr) {
                    found = RES_BOGUS;
                    break;
                }
                resB = result;
                from = result;
                found = result->fRes;
                dataEntry = result->fData;
                data = &result->fResData;
            }
        }
        if (U_SUCCESS(*status) && found == RES_BOGUS) *status = U_MISSING_RESOURCE_ERROR;
        if (pathBuf != stackPath) uprv_free(pathBuf);
    } else if (mainRes != nullptr) {
        // No key path: the same place in the other bundle.
        Resource found = mainRes->fRes;
        const char *foundKey = key;
        if (parent->fResPath != nullptr && parent->fResPathLen > 0) {
            char stackPath[256];
            char *pathBuf = stackPath;
            if (parent->fResPathLen >= (int32_t)sizeof(stackPath)) {
                pathBuf = static_cast<char *>(uprv_malloc((size_t)parent->fResPathLen + 1));
            }
            if (pathBuf == nullptr) {
                *status = U_MEMORY_ALLOCATION_ERROR;
                found = RES_BOGUS;
            } else {
                memcpy(pathBuf, parent->fResPath, (size_t)parent->fResPathLen + 1);
                char *myPath = pathBuf;
                const char *walkKey = nullptr;
                found = res_findResource(&mainRes->fResData, found, &myPath, &walkKey);
                if (*myPath != 0) found = RES_BOGUS;  // stopped early, at an alias
                if (pathBuf != stackPath) uprv_free(pathBuf);
            }
        }
        if (found != RES_BOGUS) {
            int32_t t;
            // The last step repeats how the alias was reached, by key or by position. With
            // neither, key null and index -1, the place of the parent itself is the target.
            if (key != nullptr) {
                found = res_getTableItemByKey(&mainRes->fResData, found, &t, &foundKey);
            } else if (index >= 0) {
                int32_t type = RES_GET_TYPE(found);
                found = type == URES_ARRAY ? res_getArrayItem(&mainRes->fResData, found, index)
                        : type == URES_TABLE || type == URES_TABLE32
                            ? res_getTableItemByIndex(&mainRes->fResData, found, index, &foundKey)
                            : RES_BOGUS;
            }
        }
        if (U_SUCCESS(*status)) {
            if (found == RES_BOGUS) {
                *status = U_MISSING_RESOURCE_ERROR;
            } else {
                // parent, not mainRes, is passed, so the new record keeps the path and top-level
                // locale of the place the alias stood in.
                result = initResult(&mainRes->fResData, found, foundKey, index, mainRes->fData,
                                    parent, depth + 1, resB, status);
            }
        }
    }
    if (chAlias != stackAlias) uprv_free(chAlias);
    if (mainRes != result) ures_close(mainRes);
    return result;
}

// Makes the bundle record for resource r found in rdata (the data of
// realData) below parent: reuses resB or allocates one. Aliases are
// followed, at most kMaxAliasDepth deep.
UResourceBundle *initResult(const ResourceData *rdata, Resource r, const char *key, int32_t index,
                            UResourceDataEntry *realData, const UResourceBundle *parent,
                            int32_t depth, UResourceBundle *resB, UErrorCode *status) {
    if (U_FAILURE(*status)) return resB;
    if (RES_GET_TYPE(r) == URES_ALIAS) {
        return resolveAlias(rdata, r, key, index, realData, parent, depth, resB, status);
    }
    if (!res_isValid(rdata, r)) {
        *status = U_INVALID_FORMAT_ERROR;  // a body that runs past the end of the item
        return resB;
    }
    // When both are the same record, it steps down in place: its path is kept and extended.
    // Otherwise the parent's path is copied first.
    bool keepPath = resB == parent;
    resB = prepareRecord(resB, keepPath, status);
    if (resB == nullptr) return nullptr;
    resB->fData = realData;
    retainChain(realData);
    // Just top-level bundles fall back by key. A sub-resource is looked up in one bundle's data
    // unless the caller uses ures_getByKeyWithFallback.
    resB->fHasFallback = false;
    resB->fIsTopLevel = false;
    resB->fIndex = -1;
    resB->fKey = key;
    resB->fTopLevelData = parent->fTopLevelData;
    if (parent->fResPath != nullptr && !keepPath) {
        appendResPath(resB, parent->fResPath, parent->fResPathLen, status);
    }
    char indexBuffer[16];
    const char *segment = key;
    // Segments end in '/': key "names" below "calendar/" gives "calendar/names/", and item 2 of an
    // array there gives "calendar/names/2/". resolveAlias and ures_getByKeyWithFallback replay
    // this path in other bundles.
    if (segment == nullptr && index >= 0) {
        snprintf(indexBuffer, sizeof(indexBuffer), "%d", (int)index);
        segment = indexBuffer;
    }
    if (segment != nullptr) {
        appendResPath(resB, segment, (int32_t)strlen(segment), status);
        if (resB->fResPath[resB->fResPathLen - 1] != '/') appendResPath(resB, "/", 1, status);
    }
    int32_t used = resB->fResPath == resB->fResBuf ? resB->fResPathLen : 0;
    memset(resB->fResBuf + used, 0, sizeof(resB->fResBuf) - (size_t)used);
    resB->fVersion = nullptr;
    resB->fRes = r;
    // A copy of the data descriptor, not of the loaded item, so the record relies on the chain
    // retained above to keep the item loaded.
    resB->fResData = *rdata;
    resB->fSize = res_countArrayItems(&resB->fResData, r);
    return resB;
}

// The first entry of the chain from entry on whose root table has key;
// status gets the fallback warning when it is not the first.
const ResourceData *fallbackData(const UResourceBundle *resB, const char **key,
                                 UResourceDataEntry **realData, Resource *res, UErrorCode *status) {
    // Looks in root tables only, which is why it serves top-level bundles. The walk stops at the
    // first entry that has the key, so a more specific locale wins.
    UResourceDataEntry *entry = resB->fData;
    int32_t index, searched = 0;
    *res = RES_BOGUS;
    if (entry == nullptr) {
        *status = U_MISSING_RESOURCE_ERROR;
        return nullptr;
    }
    // searched counts the entries with data that were tried. 1 means the first such entry had the
    // key and no warning is given; with "de_CH" and then "de" tried, it is 2 and a warning
    // follows.
    if (entry->fBogus == U_ZERO_ERROR) {
        *res = res_getTableItemByKey(&entry->fData, entry->fData.rootRes, &index, key);
        ++searched;
    }
    if (resB->fHasFallback) {
        while (*res == RES_BOGUS && entry->fParent != nullptr) {
            entry = entry->fParent;
            if (entry->fBogus == U_ZERO_ERROR) {
                ++searched;
                *res = res_getTableItemByKey(&entry->fData, entry->fData.rootRes, &index, key);
            }
        }
    }
    if (*res == RES_BOGUS) {
        *status = U_MISSING_RESOURCE_ERROR;
        return nullptr;
    }
    if (searched > 1) {
        *status =
            strcmp(entry->fName, uloc_getDefault()) == 0 || strcmp(entry->fName, kRootName) == 0
                ? U_USING_DEFAULT_WARNING
                : U_USING_FALLBACK_WARNING;
    }
    *realData = entry;
    return &entry->fData;
}

// The checks every read starts with: a status that has not failed, a
// bundle, and (type not -1) that type; false after setting the failure.
bool canRead(const UResourceBundle *resB, int32_t type, UErrorCode *status) {
    // A null or failed status is left untouched, so after a failure further reads do nothing and
    // the first error survives.
    if (status == nullptr || U_FAILURE(*status)) return false;
    if (resB == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    // The two table formats are one type to callers: URES_TABLE32 is compared as URES_TABLE.
    int32_t actual =
        RES_GET_TYPE(resB->fRes) == URES_TABLE32 ? URES_TABLE : RES_GET_TYPE(resB->fRes);
    if (type >= 0 && actual != type) {
        *status = U_RESOURCE_TYPE_MISMATCH;
        return false;
    }
    return true;
}

// canRead for a table and a key to look up in it.
bool canReadTable(const UResourceBundle *resB, const char *key, UErrorCode *status) {
    if (!canRead(resB, -1, status)) return false;
    if (key == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return canRead(resB, URES_TABLE, status);
}

// A string item of a table or array: its text, an alias resolved through
// the by-index lookup, null without error for a table or array item.
const UChar *stringOfItem(const UResourceBundle *resB, Resource item, int32_t index, int32_t *len,
                          UErrorCode *status) {
    int32_t length = 0;
    const UChar *s = nullptr;
    switch (RES_GET_TYPE(item)) {
    case URES_STRING:
        s = res_getString(&resB->fResData, item, &length);
        if (s == nullptr) *status = U_INVALID_FORMAT_ERROR;
        break;
    case URES_ALIAS: {
        // The record temp goes, but the text stays: it lies in the data of a cached entry, and
        // ures_close only lowers the counts. When the alias fails, ures_getString returns null on
        // the failed status and length stays 0.
        UResourceBundle *temp = ures_getByIndex(resB, index, nullptr, status);
        s = ures_getString(temp, &length, status);
        ures_close(temp);
        break;
    }
    case URES_TABLE:
    case URES_TABLE32:
    case URES_ARRAY: break;
    default: *status = item == RES_BOGUS ? U_INVALID_FORMAT_ERROR : U_RESOURCE_TYPE_MISMATCH;
    }
    if (len != nullptr) *len = length;
    return s;
}

const UChar *stringByIndex(const UResourceBundle *resB, int32_t indexS, int32_t *len,
                           const char **key, UErrorCode *status) {
    if (len != nullptr) *len = 0;
    switch (RES_GET_TYPE(resB->fRes)) {
    // A bundle that is itself a string ignores indexS and returns its own text.
    case URES_STRING: {
        const UChar *s = res_getString(&resB->fResData, resB->fRes, len);
        if (s == nullptr) *status = U_INVALID_FORMAT_ERROR;
        return s;
    }
    case URES_BINARY:
    case URES_INT: *status = U_RESOURCE_TYPE_MISMATCH; return nullptr;
    case URES_TABLE:
    case URES_TABLE32: {
        const char *itemKey = nullptr;
        Resource item = res_getTableItemByIndex(&resB->fResData, resB->fRes, indexS, &itemKey);
        if (key != nullptr) *key = itemKey;
        return stringOfItem(resB, item, indexS, len, status);
    }
    case URES_ARRAY:
        return stringOfItem(resB, res_getArrayItem(&resB->fResData, resB->fRes, indexS), indexS,
                            len, status);
    default: *status = U_INTERNAL_PROGRAM_ERROR; return nullptr;
    }
}

const char *toUTF8String(const UChar *s16, int32_t length16, char *dest, int32_t *pLength,
                         UBool forceCopy, UErrorCode *status) {
    // Has to come first: when the read before it failed, length16 may never have been set by the
    // callers below.
    if (U_FAILURE(*status)) return nullptr;
    int32_t capacity = pLength != nullptr ? *pLength : 0;
    if (capacity < 0 || (capacity > 0 && dest == nullptr)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    // Covers an empty string and also a table or array item, for which the reads by key and by
    // index give null and length 0 without an error. Without forceCopy the constant is returned
    // and dest stays untouched.
    if (length16 == 0) {
        if (pLength != nullptr) *pLength = 0;
        if (forceCopy) {
            u_terminateChars(dest, capacity, 0, status);
            return dest;
        }
        return "";
    }
    // Each UTF-16 unit becomes at least one byte, so fewer bytes than units cannot hold the text.
    // With the null destination u_strToUTF8 just reports the needed length in pLength.
    if (capacity < length16) {
        // Too small for any result: measure only.
        return u_strToUTF8(nullptr, 0, pLength, s16, length16, status);
    }
    // The bound keeps 3 * length16 + 1 within int32_t: 3 * 0x2aaaaaaa + 1 is exactly 2147483647.
    // For 10 units maxLength is 31, so with a capacity of 100 the text goes to dest + 69. Callers
    // must use the returned pointer, not dest.
    if (!forceCopy && length16 <= 0x2aaaaaaa) {
        // The result fits in 3 units a UTF-16 unit: write it at the end of
        // dest, so that the caller may keep earlier results in front of it.
        int32_t maxLength = 3 * length16 + 1;
        if (capacity > maxLength) {
            dest += capacity - maxLength;
            capacity = maxLength;
        }
    }
    return u_strToUTF8(dest, capacity, pLength, s16, length16, status);
}

}  // namespace

UResourceBundle *ures_copyResb(UResourceBundle *r, const UResourceBundle *original,
                               UErrorCode *status) {
    if (U_FAILURE(*status) || r == original || original == nullptr) return r;
    bool allocated;
    if (r == nullptr) {
        r = static_cast<UResourceBundle *>(uprv_malloc(sizeof(UResourceBundle)));
        if (r == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        allocated = true;
    } else {
        // Read before the memcpy, which overwrites r's ownership marks with the original's.
        allocated = isAllocated(r);
        closeBundle(r, false);
    }
    memcpy(r, original, sizeof(UResourceBundle));
    // The copied pointers still belong to original, and fResPath may even point into original's
    // fResBuf. Dropping them without freeing lets r build its own path and version.
    r->fResPath = nullptr;
    r->fResPathLen = 0;
    r->fVersion = nullptr;
    setAllocated(r, allocated);
    if (original->fResPath != nullptr) {
        appendResPath(r, original->fResPath, original->fResPathLen, status);
    }
    if (r->fData != nullptr) retainChain(r->fData);
    return r;
}

// ---- opening and closing ----

namespace {

// Opens localeID's chain into r (allocated or the caller's record).
bool openInto(UResourceBundle *r, const char *path, const char *localeID, bool lastIfAllBogus,
              UErrorCode *status) {
    // Sets the record's fields but not its ownership marks, which stay as ures_open or
    // ures_initStackObject left them. Old contents must have been released first, because the
    // pointers are overwritten.
    r->fHasFallback = true;
    r->fIsTopLevel = true;
    r->fKey = nullptr;
    r->fVersion = nullptr;
    r->fIndex = -1;
    r->fResPath = nullptr;
    r->fResPathLen = 0;
    r->fData = entryOpen(path, localeID, status);
    if (U_FAILURE(*status)) {
        r->fData = nullptr;
        return false;
    }
    r->fTopLevelData = r->fData;
    UResourceDataEntry *hasData = r->fData;
    // entryOpen starts a chain with an entry that has data, so this normally stops at once.
    // lastIfAllBogus settles for the last entry of a chain of placeholders instead of failing.
    while (hasData->fBogus != U_ZERO_ERROR) {
        if (hasData->fParent == nullptr && lastIfAllBogus) break;
        hasData = hasData->fParent;
        if (hasData == nullptr) {
            releaseChain(r->fData);
            r->fData = nullptr;
            *status = U_MISSING_RESOURCE_ERROR;
            return false;
        }
    }
    r->fResData = hasData->fData;
    // The bundle's own no-fallback mark overrides the value set above, so ures_getByKey then stays
    // in this one bundle.
    r->fHasFallback = !r->fResData.noFallback;
    r->fRes = r->fResData.rootRes;
    r->fSize = res_countArrayItems(&r->fResData, r->fRes);
    return true;
}

}  // namespace

U_CAPI UResourceBundle *U_EXPORT2 ures_open(const char *path, const char *localeID,
                                            UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    char canonLocaleID[100];
    UErrorCode subStatus = U_ZERO_ERROR;
    // The base name has no keywords, so "de@collation=phonebook" opens the bundle "de".
    uloc_getBaseName(localeID, canonLocaleID, (int32_t)sizeof(canonLocaleID), &subStatus);
    // A name that fills the buffer exactly is only a warning, but it has no terminator and cannot
    // be passed on as a C string.
    if (U_FAILURE(subStatus) || subStatus == U_STRING_NOT_TERMINATED_WARNING) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    UResourceBundle *r = static_cast<UResourceBundle *>(uprv_malloc(sizeof(UResourceBundle)));
    if (r == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memset(r, 0, sizeof(*r));
    setAllocated(r, true);
    if (!openInto(r, path, canonLocaleID, false, status)) {
        uprv_free(r);
        return nullptr;
    }
    return r;
}

U_CAPI UResourceBundle *U_EXPORT2 ures_openDirect(const char *path, const char *localeID,
                                                  UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    UErrorCode subStatus = U_ZERO_ERROR;
    UResourceDataEntry *entry = entryOpen(path, localeID, &subStatus);
    // Other failures, such as lack of memory or an ID of 96 characters or more, are passed on; a
    // missing resource continues below to look for a malformed item.
    if (U_FAILURE(subStatus) && subStatus != U_MISSING_RESOURCE_ERROR) {
        *status = subStatus;
        return nullptr;
    }
    if (subStatus != U_ZERO_ERROR) {
        // Not that exact bundle. Say so plainly when its item was rejected as
        // malformed rather than absent.
        if (entry != nullptr) releaseChain(entry);
        *status = U_MISSING_RESOURCE_ERROR;
        umtx_lock(&gBundleMutex);
        // Repeats the name mapping of initEntry, null to the default and empty to root, so that
        // the placeholder is found under the name it was cached with.
        const char *name = localeID == nullptr ? uloc_getDefault()
                           : *localeID == 0    ? kRootName
                                               : localeID;
        UResourceDataEntry *exact = gCache != nullptr ? findEntry(name, path) : nullptr;
        if (exact != nullptr && exact->fLoadError == U_INVALID_FORMAT_ERROR) {
            *status = U_INVALID_FORMAT_ERROR;
        }
        umtx_unlock(&gBundleMutex);
        return nullptr;
    }
    UResourceBundle *r = static_cast<UResourceBundle *>(uprv_malloc(sizeof(UResourceBundle)));
    if (r == nullptr) {
        releaseChain(entry);
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memset(r, 0, sizeof(*r));
    setAllocated(r, true);
    // ures_getByKey stays in this bundle, although the parents of fData are linked and
    // ures_getByKeyWithFallback still walks them.
    r->fHasFallback = false;
    r->fIsTopLevel = true;
    r->fIndex = -1;
    r->fData = entry;
    r->fTopLevelData = entry;
    r->fResData = entry->fData;
    r->fRes = r->fResData.rootRes;
    r->fSize = res_countArrayItems(&r->fResData, r->fRes);
    return r;
}

U_CAPI UResourceBundle *U_EXPORT2 ures_openU(const UChar *myPath, const char *localeID,
                                             UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (myPath == nullptr) return ures_open(nullptr, localeID, status);
    char path[1024];
    int32_t length = u_strlen(myPath);
    if (length >= (int32_t)sizeof(path)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    if (uprv_isInvariantUString(myPath, length)) {
        // length + 1 copies the terminator too; length is at most 1023 here.
        u_UCharsToChars(myPath, path, length + 1);
    } else {
        UConverter *cnv = u_getDefaultConverter(status);
        length = ucnv_fromUChars(cnv, path, (int32_t)sizeof(path), myPath, length, status);
        u_releaseDefaultConverter(cnv);
        if (U_FAILURE(*status)) return nullptr;
        // A result of exactly 1024 bytes fills path without a terminator and is no failure in
        // status, hence the test.
        if (length >= (int32_t)sizeof(path)) {
            *status = U_ILLEGAL_ARGUMENT_ERROR;
            return nullptr;
        }
    }
    return ures_open(path, localeID, status);
}

U_CAPI void U_EXPORT2 ures_openFillIn(UResourceBundle *r, const char *path, const char *localeID,
                                      UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (r == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // Reads the record's old fields, so a new record must go through ures_initStackObject first.
    // The ownership marks are kept, and a failed open leaves an empty record that ures_close
    // accepts.
    closeBundle(r, false);
    openInto(r, path, localeID, true, status);
}

U_CAPI void U_EXPORT2 ures_initStackObject(UResourceBundle *resB) {
    // Overwrites without releasing, so it is for a record that holds nothing yet. The zero marks
    // tell closeBundle that the memory belongs to the caller.
    memset(resB, 0, sizeof(UResourceBundle));
    setAllocated(resB, false);
}

U_CAPI void U_EXPORT2 ures_close(UResourceBundle *resB) {
    closeBundle(resB, true);
}

// ---- reading ----

U_CAPI const UChar *U_EXPORT2 ures_getString(const UResourceBundle *resB, int32_t *len,
                                             UErrorCode *status) {
    if (!canRead(resB, URES_STRING, status)) return nullptr;
    const UChar *s = res_getString(&resB->fResData, resB->fRes, len);
    if (s == nullptr) *status = U_INVALID_FORMAT_ERROR;
    return s;
}

U_CAPI const uint8_t *U_EXPORT2 ures_getBinary(const UResourceBundle *resB, int32_t *len,
                                               UErrorCode *status) {
    if (!canRead(resB, URES_BINARY, status)) return nullptr;
    int32_t length;
    const uint8_t *p = res_getBinary(&resB->fResData, resB->fRes, &length);
    // A negative length reports malformed data, which tells it apart from a valid empty item: that
    // one returns null with length 0 and no error.
    if (length < 0) {
        *status = U_INVALID_FORMAT_ERROR;
        length = 0;
    }
    if (len != nullptr) *len = length;
    return length > 0 ? p : nullptr;
}

U_CAPI const int32_t *U_EXPORT2 ures_getIntVector(const UResourceBundle *resB, int32_t *len,
                                                  UErrorCode *status) {
    if (!canRead(resB, URES_INT_VECTOR, status)) return nullptr;
    int32_t length;
    const int32_t *p = res_getIntVector(&resB->fResData, resB->fRes, &length);
    if (p == nullptr) *status = U_INVALID_FORMAT_ERROR;
    if (len != nullptr) *len = length;
    return length > 0 ? p : nullptr;
}

U_CAPI int32_t U_EXPORT2 ures_getInt(const UResourceBundle *resB, UErrorCode *status) {
    if (!canRead(resB, URES_INT, status)) return -1;
    return RES_GET_INT(resB->fRes);
}

U_CAPI uint32_t U_EXPORT2 ures_getUInt(const UResourceBundle *resB, UErrorCode *status) {
    if (!canRead(resB, URES_INT, status)) return 0xffffffff;
    return RES_GET_UINT(resB->fRes);
}

U_CAPI UResType U_EXPORT2 ures_getType(const UResourceBundle *resB) {
    if (resB == nullptr) return URES_NONE;
    int32_t type = RES_GET_TYPE(resB->fRes);
    return type == URES_TABLE32 ? URES_TABLE : (UResType)type;
}

U_CAPI const char *U_EXPORT2 ures_getKey(const UResourceBundle *resB) {
    return resB != nullptr ? resB->fKey : nullptr;
}

U_CAPI int32_t U_EXPORT2 ures_getSize(const UResourceBundle *resB) {
    return resB != nullptr ? resB->fSize : 0;
}

U_CAPI const char *U_EXPORT2 ures_getLocale(const UResourceBundle *resB, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (resB == nullptr || resB->fData == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    // The name of the bundle that supplied the data, so after a fallback it is the parent's name,
    // and after an "%%ALIAS" the target's.
    return resB->fData->fName;
}

U_CAPI const char *U_EXPORT2 ures_getLocaleByType(const UResourceBundle *resB,
                                                  ULocDataLocaleType type, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (resB == nullptr || resB->fData == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    switch (type) {
    // For an item asked of "de_CH" but found in root, the actual locale is "root" and the valid
    // locale "de_CH".
    case ULOC_ACTUAL_LOCALE: return resB->fData->fName;
    case ULOC_VALID_LOCALE: return resB->fTopLevelData->fName;
    case ULOC_REQUESTED_LOCALE: return nullptr;
    default: *status = U_ILLEGAL_ARGUMENT_ERROR; return nullptr;
    }
}

U_CAPI const char *U_EXPORT2 ures_getVersionNumber(const UResourceBundle *resourceBundle) {
    if (resourceBundle == nullptr) return nullptr;
    UResourceBundle *resB = const_cast<UResourceBundle *>(resourceBundle);  // the cache is mutable
    // The text is made once per record and freed by closeBundle or prepareRecord, so the returned
    // pointer lasts until the record is closed or refilled.
    if (resB->fVersion == nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        const UChar *minor = ures_getStringByKey(resB, "Version", &length, &status);
        // A missing "Version" or a bundle that is not a table is no error for the caller; the
        // version is then "0".
        if (U_FAILURE(status) || minor == nullptr) length = 0;
        char *version = static_cast<char *>(uprv_malloc((size_t)(length > 0 ? length : 1) + 1));
        // The literal is returned without being cached, because closeBundle frees fVersion; the
        // next call tries again.
        if (version == nullptr) return "0";
        if (length > 0) {
            u_UCharsToChars(minor, version, length);
            version[length] = 0;
        } else {
            strcpy(version, "0");
        }
        resB->fVersion = version;
    }
    return resB->fVersion;
}

U_CAPI void U_EXPORT2 ures_getVersion(const UResourceBundle *resB, UVersionInfo versionInfo) {
    if (resB == nullptr) return;
    u_versionFromString(versionInfo, ures_getVersionNumber(resB));
}

U_CAPI const char *U_EXPORT2 ures_getUTF8String(const UResourceBundle *resB, char *dest,
                                                int32_t *pLength, UBool forceCopy,
                                                UErrorCode *status) {
    int32_t length16;
    const UChar *s16 = ures_getString(resB, &length16, status);
    return toUTF8String(s16, length16, dest, pLength, forceCopy, status);
}

U_CAPI const char *U_EXPORT2 ures_getUTF8StringByIndex(const UResourceBundle *resB, int32_t index,
                                                       char *dest, int32_t *pLength,
                                                       UBool forceCopy, UErrorCode *status) {
    int32_t length16;
    const UChar *s16 = ures_getStringByIndex(resB, index, &length16, status);
    return toUTF8String(s16, length16, dest, pLength, forceCopy, status);
}

U_CAPI const char *U_EXPORT2 ures_getUTF8StringByKey(const UResourceBundle *resB, const char *key,
                                                     char *dest, int32_t *pLength, UBool forceCopy,
                                                     UErrorCode *status) {
    int32_t length16;
    const UChar *s16 = ures_getStringByKey(resB, key, &length16, status);
    return toUTF8String(s16, length16, dest, pLength, forceCopy, status);
}

// ---- navigation ----

U_CAPI UResourceBundle *U_EXPORT2 ures_getByKey(const UResourceBundle *resB, const char *inKey,
                                                UResourceBundle *fillIn, UErrorCode *status) {
    if (!canReadTable(resB, inKey, status)) return fillIn;
    int32_t t;
    const char *key = inKey;
    Resource res = res_getTableItemByKey(&resB->fResData, resB->fRes, &t, &key);
    if (res != RES_BOGUS) {
        return initResult(&resB->fResData, res, key, -1, resB->fData, resB, 0, fillIn, status);
    }
    if (resB->fHasFallback) {
        // The failed lookup had access to key, so the search starts again from inKey.
        key = inKey;
        UResourceDataEntry *realData = nullptr;
        const ResourceData *rd = fallbackData(resB, &key, &realData, &res, status);
        if (rd != nullptr) {
            return initResult(rd, res, key, -1, realData, resB, 0, fillIn, status);
        }
        return fillIn;
    }
    *status = U_MISSING_RESOURCE_ERROR;
    return fillIn;
}

U_CAPI const UChar *U_EXPORT2 ures_getStringByKey(const UResourceBundle *resB, const char *inKey,
                                                  int32_t *len, UErrorCode *status) {
    if (!canReadTable(resB, inKey, status)) return nullptr;
    int32_t t;
    const char *key = inKey;
    const ResourceData *rd = &resB->fResData;
    Resource res = res_getTableItemByKey(rd, resB->fRes, &t, &key);
    if (res == RES_BOGUS) {
        if (!resB->fHasFallback) {
            *status = U_MISSING_RESOURCE_ERROR;
            return nullptr;
        }
        key = inKey;
        UResourceDataEntry *realData = nullptr;
        // rd moves along with res: a resource word has meaning only in the data it was found in,
        // so the string below is read from rd and not from resB.
        rd = fallbackData(resB, &key, &realData, &res, status);
        if (rd == nullptr) return nullptr;
    }
    if (len != nullptr) *len = 0;
    switch (RES_GET_TYPE(res)) {
    case URES_STRING: {
        const UChar *s = res_getString(rd, res, len);
        if (s == nullptr) *status = U_INVALID_FORMAT_ERROR;
        return s;
    }
    case URES_ALIAS: {
        // Looks the key up once more through ures_getByKey, which follows the alias to its target.
        // As in stringOfItem, closing temp does not free the text.
        UResourceBundle *temp = ures_getByKey(resB, inKey, nullptr, status);
        const UChar *s = ures_getString(temp, len, status);
        ures_close(temp);
        return s;
    }
    // A table or array item gives null with length 0 and no error, so null alone does not mean
    // failure.
    case URES_TABLE:
    case URES_TABLE32:
    case URES_ARRAY: return nullptr;
    default: *status = U_RESOURCE_TYPE_MISMATCH; return nullptr;
    }
}

U_CAPI UResourceBundle *U_EXPORT2 ures_getByIndex(const UResourceBundle *resB, int32_t indexR,
                                                  UResourceBundle *fillIn, UErrorCode *status) {
    if (!canRead(resB, -1, status)) return fillIn;
    if (indexR < 0 || indexR >= resB->fSize) {
        *status = U_MISSING_RESOURCE_ERROR;
        return fillIn;
    }
    const char *key = nullptr;
    Resource r;
    switch (RES_GET_TYPE(resB->fRes)) {
    // A simple value acts as its own item, so the result is a copy of resB itself.
    case URES_STRING:
    case URES_BINARY:
    case URES_INT: return ures_copyResb(fillIn, resB, status);
    case URES_TABLE:
    case URES_TABLE32:
        r = res_getTableItemByIndex(&resB->fResData, resB->fRes, indexR, &key);
        break;
    case URES_ARRAY: r = res_getArrayItem(&resB->fResData, resB->fRes, indexR); break;
    default: return fillIn;
    }
    if (r == RES_BOGUS) {
        *status = U_INVALID_FORMAT_ERROR;  // an item whose key lies outside the key area
        return fillIn;
    }
    // Either the key or the index names the item in the path: a table item is passed with index
    // -1, an array item with a null key.
    return initResult(&resB->fResData, r, key, key == nullptr ? indexR : -1, resB->fData, resB, 0,
                      fillIn, status);
}

U_CAPI const UChar *U_EXPORT2 ures_getStringByIndex(const UResourceBundle *resB, int32_t indexS,
                                                    int32_t *len, UErrorCode *status) {
    if (!canRead(resB, -1, status)) return nullptr;
    if (indexS < 0 || indexS >= resB->fSize) {
        *status = U_MISSING_RESOURCE_ERROR;
        return nullptr;
    }
    return stringByIndex(resB, indexS, len, nullptr, status);
}

U_CAPI UResourceBundle *U_EXPORT2 ures_getNextResource(UResourceBundle *resB,
                                                       UResourceBundle *fillIn,
                                                       UErrorCode *status) {
    if (!canRead(resB, -1, status)) return fillIn;
    // fIndex is the item returned last, -1 before the first. With fSize 3 the calls return items
    // 0, 1 and 2, and the fourth fails with fIndex left at 2.
    if (resB->fIndex >= resB->fSize - 1) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return fillIn;
    }
    // Advances before the read, so an item that cannot be read is passed over by the next call. To
    // go on iterating, fillIn must be another record than resB, since filling resB replaces the
    // table being walked.
    ++resB->fIndex;
    return ures_getByIndex(resB, resB->fIndex, fillIn, status);
}

U_CAPI const UChar *U_EXPORT2 ures_getNextString(UResourceBundle *resB, int32_t *len,
                                                 const char **key, UErrorCode *status) {
    if (!canRead(resB, -1, status)) return nullptr;
    if (resB->fIndex >= resB->fSize - 1) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return nullptr;
    }
    ++resB->fIndex;
    return stringByIndex(resB, resB->fIndex, len, key, status);
}

U_CAPI void U_EXPORT2 ures_resetIterator(UResourceBundle *resB) {
    if (resB != nullptr) resB->fIndex = -1;
}

U_CAPI UBool U_EXPORT2 ures_hasNext(const UResourceBundle *resB) {
    return resB != nullptr && resB->fIndex < resB->fSize - 1;
}

U_CAPI UResourceBundle *U_EXPORT2 ures_getByKeyWithFallback(const UResourceBundle *resB,
                                                            const char *inKey,
                                                            UResourceBundle *fillIn,
                                                            UErrorCode *status) {
    // fHasFallback is not consulted: unlike ures_getByKey, this also falls back for sub-resources
    // and for bundles from ures_openDirect.
    if (!canReadTable(resB, inKey, status)) return fillIn;
    int32_t t;
    const char *key = inKey;
    Resource res = res_getTableItemByKey(&resB->fResData, resB->fRes, &t, &key);
    if (res != RES_BOGUS) {
        return initResult(&resB->fResData, res, key, -1, resB->fData, resB, 0, fillIn, status);
    }
    // The same path in every following bundle of the chain.
    UResourceBundle *helper = nullptr;
    UResourceDataEntry *dataEntry = resB->fData;
    const ResourceData *data = nullptr;
    const char *resPath = resB->fResPath != nullptr ? resB->fResPath : "";
    int32_t resPathLength = resB->fResPathLen;
    size_t keyLength = strlen(inKey);
    char path[256];
    // Counts over the whole search, not for each bundle, since the initResult calls below start
    // from depth 0 every time.
    int32_t aliasHops = 0;
    // Without an alias, asking table "calendar/" of de_CH for "names" tries "calendar/names" from
    // the root table of de, then of root.
    while (res == RES_BOGUS && dataEntry->fParent != nullptr && U_SUCCESS(*status)) {
        dataEntry = dataEntry->fParent;
        if (dataEntry->fBogus != U_ZERO_ERROR) continue;
        // The sum must stay below 256 so that the terminator copied with inKey fits.
        if ((size_t)resPathLength + keyLength >= sizeof(path)) {
            // Deeper than any resource path the data uses: refused, not cut.
            *status = U_ILLEGAL_ARGUMENT_ERROR;
            break;
        }
        memcpy(path, resPath, (size_t)resPathLength);
        memcpy(path + resPathLength, inKey, keyLength + 1);
        char *myPath = path;
        key = inKey;
        data = &dataEntry->fData;
        Resource from = data->rootRes;
        for (;;) {
            res = res_findResource(data, from, &myPath, &key);
            // Done when the item is not an alias or the path is used up; an alias at the very end
            // is left for the initResult after the loop.
            if (RES_GET_TYPE(res) != URES_ALIAS || *myPath == 0) break;
            // An alias with path left over: continue from its target.
            if (++aliasHops >= kMaxAliasDepth) {
                *status = U_TOO_MANY_ALIASES_ERROR;
                res = RES_BOGUS;
                break;
            }
            helper = initResult(data, res, nullptr, -1, dataEntry, resB, 0, helper, status);
            if (U_FAILURE(*status) || helper == nullptr) {
                res = RES_BOGUS;
                break;
            }
            // The search now belongs to the target: the remaining path is followed there, and a
            // miss goes on with the parents of the target's bundle.
            dataEntry = helper->fData;
            data = &helper->fResData;
            from = helper->fRes;
            resPath = helper->fResPath != nullptr ? helper->fResPath : "";
            resPathLength = helper->fResPathLen;
        }
    }
    if (res != RES_BOGUS && U_SUCCESS(*status)) {
        *status = strcmp(dataEntry->fName, uloc_getDefault()) == 0 ||
                          strcmp(dataEntry->fName, kRootName) == 0
                      ? U_USING_DEFAULT_WARNING
                      : U_USING_FALLBACK_WARNING;
        fillIn = initResult(data, res, inKey, -1, dataEntry, resB, 0, fillIn, status);
    } else if (U_SUCCESS(*status)) {
        *status = U_MISSING_RESOURCE_ERROR;
    }
    // Closed last, because data may point at helper's fResData until the result has been made.
    ures_close(helper);
    return fillIn;
}

U_CAPI const UChar *U_EXPORT2 ures_getStringByKeyWithFallback(const UResourceBundle *resB,
                                                              const char *inKey, int32_t *len,
                                                              UErrorCode *status) {
    UResourceBundle stack;
    // Gives ures_close an empty record to work on even when the lookup fails before filling it.
    ures_initStackObject(&stack);
    ures_getByKeyWithFallback(resB, inKey, &stack, status);
    const UChar *s = ures_getString(&stack, len, status);
    ures_close(&stack);
    return s;
}

U_CAPI UResourceBundle *U_EXPORT2 ures_findSubResource(const UResourceBundle *resB, char *path,
                                                       UResourceBundle *fillIn,
                                                       UErrorCode *status) {
    UResourceBundle *result = fillIn;
    if (status == nullptr || U_FAILURE(*status)) return result;
    if (resB == nullptr || path == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return result;
    }
    // Each pass goes as far as one alias or the end of path. After the first pass the record is
    // both parent and fill-in, so a path through several aliases uses one record.
    do {
        const char *key = nullptr;
        Resource res = res_findResource(&resB->fResData, resB->fRes, &path, &key);
        if (res == RES_BOGUS) {
            *status = U_MISSING_RESOURCE_ERROR;
            break;
        }
        result = initResult(&resB->fResData, res, key, -1, resB->fData, resB, 0, fillIn, status);
        if (U_FAILURE(*status) || result == nullptr) break;
        resB = result;
        fillIn = result;
    } while (*path != 0);
    // After a later pass fails this is still the record of an earlier one, so a caller that passed
    // no fillIn has to close it even on failure.
    return result;
}

U_CAPI UResourceBundle *U_EXPORT2 ures_findResource(const char *path, UResourceBundle *fillIn,
                                                    UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return fillIn;
    if (path == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return fillIn;
    }
    // The path is cut up in place, so this works on a copy: "/pkg/de/names/0" becomes package
    // "pkg", locale "de" and rest "names/0". Without the leading slash the package stays null.
    char *save = uprv_strdup(path);
    if (save == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return fillIn;
    }
    const char *packageName = nullptr;
    char *localeID = save;
    if (*save == '/') {
        packageName = save + 1;
        localeID = strchr(save + 1, '/');
        if (localeID == nullptr) {
            uprv_free(save);
            *status = U_ILLEGAL_ARGUMENT_ERROR;
            return fillIn;
        }
        *localeID++ = 0;
    }
    char *rest = strchr(localeID, '/');
    if (rest != nullptr) *rest++ = 0;
    UResourceBundle *result = fillIn;
    UResourceBundle *first = ures_open(packageName, localeID, status);
    if (U_SUCCESS(*status)) {
        if (rest != nullptr && *rest != 0) {
            result = ures_findSubResource(first, rest, fillIn, status);
        } else {
            result = ures_copyResb(fillIn, first, status);
        }
    }
    ures_close(first);
    uprv_free(save);
    return result;
}

U_CAPI int32_t U_EXPORT2 ures_countArrayItems(const UResourceBundle *resB, const char *key,
                                              UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (resB == nullptr || key == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    UResourceBundle item;
    ures_initStackObject(&item);
    ures_getByKey(resB, key, &item, status);
    // A failed lookup counts as 0, so only status tells it from an empty table.
    int32_t count = U_SUCCESS(*status) ? ures_getSize(&item) : 0;
    ures_close(&item);
    return count;
}
