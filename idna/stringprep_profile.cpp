// zyl: loading StringPrep profiles ("spp" data items), validating them, and
// the process-wide cache that shares each profile between its users.
//
// A profile is loaded on its first open and validated completely before it
// is published: the trie must unserialize within the item, every mapping
// index the trie holds must name units inside the mapping data, and every
// delta must lead to a code point, so that preparation can trust the data.
// Profiles stay cached (with a count of users) until u_cleanup.
#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"
#include "foundation/platform_utils.h"
#include "idna/stringprep_impl.h"
#include "zyl/normalization.h"

U_NAMESPACE_USE

namespace {

using namespace U_NAMESPACE_QUALIFIER sprep;

// The cache: {name, path} -> profile. The mutex guards the table, the
// reference counts and publication.
UMTX gCacheMutex = nullptr;
UHashtable *gCache = nullptr;
// The nameprep profile held for the IDNA operations (one reference), read
// without the mutex: published with a release store, the first one wins.
UStringPrepProfile *gNameprep = nullptr;

struct ProfileKey {
    char *name;
    char *path;  // null for the library's own package
};

int32_t U_EXPORT2 hashProfileKey(const UHashTok key) {
    const ProfileKey *k = static_cast<const ProfileKey *>(key.pointer);
    UHashTok name, path;
    name.pointer = k->name;
    path.pointer = k->path;
    // In unsigned arithmetic: the sum wraps around.
    return (int32_t)((uint32_t)uhash_hashChars(name) + 37u * (uint32_t)uhash_hashChars(path));
}

UBool U_EXPORT2 compareProfileKeys(const UHashTok key1, const UHashTok key2) {
    const ProfileKey *k1 = static_cast<const ProfileKey *>(key1.pointer);
    const ProfileKey *k2 = static_cast<const ProfileKey *>(key2.pointer);
    UHashTok a, b;
    a.pointer = k1->name;
    b.pointer = k2->name;
    if (!uhash_compareChars(a, b)) {
        return false;
    }
    a.pointer = k1->path;
    b.pointer = k2->path;
    return uhash_compareChars(a, b);
}

UBool U_EXPORT2 isProfileAcceptable(void *, const char *, const char *, const UDataInfo *info) {
    return info->size >= 20 && info->isBigEndian == 0 && info->charsetFamily == 0 &&
           info->dataFormat[0] == 0x53 && info->dataFormat[1] == 0x50 &&
           info->dataFormat[2] == 0x52 && info->dataFormat[3] == 0x50 &&  // "SPRP"
           info->formatVersion[0] == 3 && info->formatVersion[2] == UTRIE_SHIFT &&
           info->formatVersion[3] == UTRIE_INDEX_SHIFT;
}

int32_t packVersion(const uint8_t v[4]) {
    return (int32_t)((uint32_t)v[0] << 24 | (uint32_t)v[1] << 16 | (uint32_t)v[2] << 8 | v[3]);
}

void freeKey(ProfileKey *key) {
    if (key != nullptr) {
        uprv_free(key->name);
        uprv_free(key->path);
        uprv_free(key);
    }
}

void freeProfile(UStringPrepProfile *profile) {
    if (profile != nullptr) {
        udata_close(profile->data);
        uprv_free(profile);
    }
}

// Whether the value v of code point c can be applied without leaving the
// data: a mapping index must name units inside the mapping data, a delta
// must lead to a code point.
bool isUsable(const UStringPrepProfile *p, UChar32 c, uint16_t v) {
    Decoded d = decodeValue(v);
    if (d.type != kMap) {
        return true;
    }
    if (!d.isIndex) {
        return 0 <= c - d.value && c - d.value <= 0x10ffff;
    }
    if (d.value >= p->mappingLength) {
        return false;
    }
    int32_t length;
    return replacementStart(p, d.value, &length) + length <= p->mappingLength;
}

// Whether every value a lookup can give is usable for the code point it is
// given for, with exactly the reads of utrie_lookup16 for every code point,
// but block by block: a data block of 32 values serves the code points from
// each c0 whose index entry names it, and whether a value is usable depends
// on the code point only for a delta, and then holds over an interval of
// code points. So a block is checked once, at the lowest and at the highest
// c0 that use it. first and last (one entry per data granule of the
// trie's array) hold those, first > last for a block nothing uses.
bool allValuesUsable(const UStringPrepProfile *p, int32_t *first, int32_t *last) {
    const UTrie *trie = &p->trie;
    int32_t granules = (trie->indexLength + trie->dataLength) >> UTRIE_INDEX_SHIFT;
    for (int32_t g = 0; g < granules; ++g) {
        first[g] = 0x110000;
        last[g] = -1;
    }
    // utrie_unserialize let no block reach past the array; checked again
    // here, as the entry is a position to write at.
    auto use = [&](int32_t indexEntry, UChar32 c0) {
        int32_t g = trie->index[indexEntry];
        if (g + (UTRIE_DATA_BLOCK_LENGTH >> UTRIE_INDEX_SHIFT) > granules) {
            return false;
        }
        first[g] = c0 < first[g] ? c0 : first[g];
        last[g] = c0 > last[g] ? c0 : last[g];
        return true;
    };
    for (UChar32 c0 = 0; c0 < 0x10000; c0 += UTRIE_DATA_BLOCK_LENGTH) {
        if (!use(UTRIE_BMP_INDEX_(c0), c0)) {
            return false;
        }
    }
    for (UChar lead = 0xd800; lead <= 0xdbff; ++lead) {
        UChar32 base = (UChar32)(lead - 0xd7c0) << 10;
        int32_t offset = trie->getFoldingOffset(UTRIE_GET16_FROM_LEAD(trie, lead));
        if (!UTRIE_FOLDING_OFFSET_OK_(trie, offset)) {
            // All 1024 code points of the lead get the initial value.
            uint16_t v = (uint16_t)trie->initialValue;
            if (!isUsable(p, base, v) || !isUsable(p, base + 0x3ff, v)) {
                return false;
            }
            continue;
        }
        for (int32_t t = 0; t < UTRIE_SURROGATE_BLOCK_COUNT; ++t) {
            if (!use(offset + t, base + (t << UTRIE_SHIFT))) {
                return false;
            }
        }
    }
    for (int32_t g = 0; g < granules; ++g) {
        if (first[g] > last[g]) {
            continue;
        }
        const uint16_t *block = trie->index + (g << UTRIE_INDEX_SHIFT);
        for (int32_t j = 0; j < UTRIE_DATA_BLOCK_LENGTH; ++j) {
            if (!isUsable(p, first[g] + j, block[j]) || !isUsable(p, last[g] + j, block[j])) {
                return false;
            }
        }
    }
    return true;
}

// Checks the item and fills the profile from it: U_INVALID_FORMAT_ERROR for
// anything that does not hold together.
void readProfile(UStringPrepProfile *profile, UErrorCode *status) {
    const uint8_t *bytes = static_cast<const uint8_t *>(udata_getMemory(profile->data));
    int64_t length = udata_getLength(profile->data);  // -1: not known, trust the indexes
    if (bytes == nullptr || (reinterpret_cast<uintptr_t>(bytes) & 3) != 0 ||
        (length >= 0 && length < (int64_t)sizeof(profile->indexes))) {
        *status = U_INVALID_FORMAT_ERROR;
        return;
    }
    uprv_memcpy(profile->indexes, bytes, sizeof(profile->indexes));
    const int32_t *x = profile->indexes;
    int32_t trieSize = x[kIndexTrieSize], mappingSize = x[kIndexMappingSize];
    if (trieSize < UTRIE_HEADER_LENGTH || (trieSize & 1) != 0 || mappingSize < 0 ||
        (mappingSize & 1) != 0 ||
        (length >= 0 && (int64_t)sizeof(profile->indexes) + trieSize + mappingSize > length)) {
        *status = U_INVALID_FORMAT_ERROR;
        return;
    }
    const uint8_t *trieBytes = bytes + sizeof(profile->indexes);
    UErrorCode trieStatus = U_ZERO_ERROR;
    utrie_unserialize(&profile->trie, trieBytes, trieSize, &trieStatus);
    profile->mapping = reinterpret_cast<const UChar *>(trieBytes + trieSize);
    profile->mappingLength = mappingSize / 2;
    int32_t units = profile->mappingLength;
    if (U_FAILURE(trieStatus) || profile->trie.data32 != nullptr ||
        !(0 <= x[kIndexOneUnitStart] && x[kIndexOneUnitStart] <= x[kIndexTwoUnitStart] &&
          x[kIndexTwoUnitStart] <= x[kIndexThreeUnitStart] &&
          x[kIndexThreeUnitStart] <= x[kIndexExplicitLengthStart] &&
          x[kIndexExplicitLengthStart] <= units)) {
        *status = U_INVALID_FORMAT_ERROR;
        return;
    }
    // Every value a lookup can give, found the way preparation finds it: a
    // malformed trie may hold values that enumerating its ranges would not
    // show (an initial-value block that is not uniform, say).
    int32_t granules = (profile->trie.indexLength + profile->trie.dataLength) >> UTRIE_INDEX_SHIFT;
    int32_t *uses = static_cast<int32_t *>(uprv_malloc(2 * (size_t)granules * sizeof(int32_t)));
    if (uses == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    bool usable = allValuesUsable(profile, uses, uses + granules);
    uprv_free(uses);
    if (!usable) {
        *status = U_INVALID_FORMAT_ERROR;
        return;
    }
    profile->doNFKC = (x[kIndexOptions] & kOptionNFKC) != 0;
    profile->checkBidi = (x[kIndexOptions] & kOptionCheckBidi) != 0;

    // A profile that normalizes needs normalization data at least as new as its
    // own tables or the last version of normalization corrections it names.
    UDataInfo info;
    info.size = sizeof(info);
    udata_getInfo(profile->data, &info);
    uint8_t normVersion[4];
    unorm_getUnicodeVersion(normVersion, status);
    int32_t norm = packVersion(normVersion);
    if (U_SUCCESS(*status) && profile->doNFKC && norm < x[kIndexNormalizationVersion] &&
        norm < packVersion(info.dataVersion)) {
        *status = U_INVALID_FORMAT_ERROR;
    }
}

// Loads the profile (not yet shared with anyone).
UStringPrepProfile *loadProfile(const char *path, const char *name, UErrorCode *status) {
    UStringPrepProfile *profile =
        static_cast<UStringPrepProfile *>(uprv_malloc(sizeof(UStringPrepProfile)));
    if (profile == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    uprv_memset(profile, 0, sizeof(UStringPrepProfile));
    profile->data = udata_openChoice(path, "spp", name, isProfileAcceptable, nullptr, status);
    if (U_SUCCESS(*status)) {
        readProfile(profile, status);
    }
    if (U_SUCCESS(*status) && profile->checkBidi) {
        profile->bidi = ubidi_getSingleton(status);
    }
    if (U_FAILURE(*status)) {
        freeProfile(profile);
        return nullptr;
    }
    return profile;
}

UBool U_EXPORT2 cleanupProfiles() {
    if (gCache != nullptr) {
        // Every profile goes, whatever its count: nobody may use the library now.
        int32_t pos = -1;
        const UHashElement *e;
        while ((e = uhash_nextElement(gCache, &pos)) != nullptr) {
            ProfileKey *key = static_cast<ProfileKey *>(e->key.pointer);
            UStringPrepProfile *profile = static_cast<UStringPrepProfile *>(e->value.pointer);
            uhash_removeElement(gCache, e);
            freeProfile(profile);
            freeKey(key);
        }
        if (uhash_count(gCache) == 0) {
            uhash_close(gCache);
            gCache = nullptr;
        }
    }
    gNameprep = nullptr;
    umtx_destroy(&gCacheMutex);
    return gCache == nullptr;
}

// The cache table, created on first need; a table made by a thread that lost
// the race to install one is closed again.
bool haveCache(UErrorCode *status) {
    {
        Mutex lock(&gCacheMutex);
        if (gCache != nullptr) {
            return true;
        }
    }
    UHashtable *table = uhash_open(hashProfileKey, compareProfileKeys, nullptr, status);
    if (U_FAILURE(*status)) {
        return false;
    }
    {
        Mutex lock(&gCacheMutex);
        if (gCache == nullptr) {
            gCache = table;
            table = nullptr;
            ucln_registerCommonCleanup(UCLN_COMMON_STRINGPREP, cleanupProfiles);
        }
    }
    uhash_close(table);
    return true;
}

}  // namespace

U_CAPI UStringPrepProfile *U_EXPORT2 usprep_open(const char *path, const char *name,
                                                 UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (name == nullptr || *name == 0) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    ProfileKey lookup{const_cast<char *>(name), const_cast<char *>(path)};
    {
        Mutex lock(&gCacheMutex);
        if (gCache != nullptr) {
            UStringPrepProfile *cached =
                static_cast<UStringPrepProfile *>(uhash_get(gCache, &lookup));
            if (cached != nullptr) {
                ++cached->refCount;
                return cached;
            }
        }
    }
    // Loaded outside the mutex; the first thread to publish wins.
    UStringPrepProfile *profile = loadProfile(path, name, status);
    ProfileKey *key = static_cast<ProfileKey *>(uprv_malloc(sizeof(ProfileKey)));
    if (key != nullptr) {
        key->name = uprv_strdup(name);
        key->path = uprv_strdup(path);
    }
    if (U_SUCCESS(*status) &&
        (key == nullptr || key->name == nullptr || (path != nullptr && key->path == nullptr))) {
        *status = U_MEMORY_ALLOCATION_ERROR;
    }
    if (U_FAILURE(*status) || !haveCache(status)) {
        freeProfile(profile);
        freeKey(key);
        return nullptr;
    }
    UStringPrepProfile *result;
    {
        Mutex lock(&gCacheMutex);
        result = static_cast<UStringPrepProfile *>(uhash_get(gCache, key));
        if (result == nullptr) {
            uhash_put(gCache, key, profile, status);
            if (U_SUCCESS(*status)) {
                result = profile;
                profile = nullptr;
                key = nullptr;
            }
        }
        if (result != nullptr) {
            ++result->refCount;
        }
    }
    freeProfile(profile);  // null, or the copy of a thread that lost the race
    freeKey(key);
    return result;
}

const UStringPrepProfile *U_NAMESPACE_QUALIFIER sprep::nameprepProfile(UErrorCode *status) {
    UStringPrepProfile *p = __atomic_load_n(&gNameprep, __ATOMIC_ACQUIRE);
    if (p != nullptr || U_FAILURE(*status)) {
        return p;
    }
    p = usprep_open(nullptr, "uidna", status);
    UStringPrepProfile *none = nullptr;
    if (p != nullptr && !__atomic_compare_exchange_n(&gNameprep, &none, p, false, __ATOMIC_ACQ_REL,
                                                     __ATOMIC_ACQUIRE)) {
        usprep_close(p);  // another thread holds the (same, cached) profile already
    }
    return p;
}

U_CAPI void U_EXPORT2 usprep_close(UStringPrepProfile *profile) {
    if (profile == nullptr) {
        return;
    }
    Mutex lock(&gCacheMutex);
    if (profile->refCount > 0) {
        --profile->refCount;
    }
}
