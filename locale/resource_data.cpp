// Reading "ResB" items; see resource_data.h and datapkg/locales/README.md
// for the layout.
#include "locale/resource_data.h"

#include <string.h>

#include "zyl/data.h"

namespace {

const UChar kEmptyString[1] = {0};

// Index words after the root resource (format 1.1 and later).
enum {
    kIndexLength = 0,   // number of index words, this one included
    kIndexKeysTop = 1,  // end of the key area, in words
    kIndexBundleTop = 3,
    kIndexAttributes = 5
};

bool isContainer(int32_t type) {
    return type == URES_TABLE || type == URES_TABLE32 || type == URES_ARRAY;
}

// Whether words [offset, offset + count) lie inside the item.
inline bool fits(const ResourceData *d, int64_t offset, int64_t count) {
    return offset >= 0 && count >= 0 && offset + count <= d->length;
}

// The key at a byte offset, or null when it does not start in the key area
// (the key area ends with a NUL, so a key that starts in it ends in it).
inline const char *keyAt(const ResourceData *d, int32_t offset) {
    if (offset < d->keysStart || offset >= d->keysLimit) return nullptr;
    return reinterpret_cast<const char *>(d->pRoot) + offset;
}

// A table's layout once its body is known to fit: count, key offsets (16 or
// 32 bits) and the item words.
struct TableView {
    int32_t count = 0;
    const uint16_t *keys16 = nullptr;
    const int32_t *keys32 = nullptr;
    const Resource *items = nullptr;

    int32_t keyOffset(int32_t i) const { return keys16 != nullptr ? keys16[i] : keys32[i]; }
};

bool viewTable(const ResourceData *d, Resource table, TableView *view) {
    int32_t type = RES_GET_TYPE(table);
    int32_t offset = RES_GET_OFFSET(table);
    if (type == URES_TABLE) {
        if (!fits(d, offset, 1)) return false;
        const uint16_t *p = reinterpret_cast<const uint16_t *>((d->pRoot + offset));
        int32_t count = p[0];
        // count, count keys and a pad unit when count is even: a whole
        // number of words, then the items.
        int32_t keyWords = (count + 2) / 2;
        if (!fits(d, offset, (int64_t)keyWords + count)) return false;
        view->count = count;
        view->keys16 = p + 1;
        view->items = reinterpret_cast<const Resource *>((d->pRoot + offset + keyWords));
        return true;
    }
    if (type == URES_TABLE32) {
        if (!fits(d, offset, 1)) return false;
        int32_t count = d->pRoot[offset];
        if (count < 0 || !fits(d, offset + 1, 2 * (int64_t)count)) return false;
        view->count = count;
        view->keys32 = d->pRoot + offset + 1;
        view->items = reinterpret_cast<const Resource *>((d->pRoot + offset + 1 + count));
        return true;
    }
    return false;
}

// The body of a counted resource (array or vector): count and the words.
const int32_t *countedBody(const ResourceData *d, Resource res, int32_t *count) {
    int32_t offset = RES_GET_OFFSET(res);
    if (!fits(d, offset, 1)) return nullptr;
    int32_t n = d->pRoot[offset];
    if (n < 0 || !fits(d, offset + 1, n)) return nullptr;
    *count = n;
    return d->pRoot + offset + 1;
}

// A string or alias body: int32 length, the units and a NUL unit.
const UChar *unitsBody(const ResourceData *d, Resource res, int32_t *pLength) {
    int32_t offset = RES_GET_OFFSET(res);
    if (!fits(d, offset, 1)) return nullptr;
    int32_t length = d->pRoot[offset];
    if (length < 0 || !fits(d, offset + 1, ((int64_t)length + 2) / 2)) return nullptr;
    const UChar *p = reinterpret_cast<const UChar *>((d->pRoot + offset + 1));
    if (p[length] != 0) return nullptr;
    *pLength = length;
    return p;
}

// A segment made of decimal digits only, as an index (overlong: -1).
bool decimalIndex(const char *s, int32_t *index) {
    if (*s == 0) return false;
    int64_t v = 0;
    for (; *s != 0; ++s) {
        if (*s < '0' || *s > '9') return false;
        v = v * 10 + (*s - '0');
        if (v > INT32_MAX) v = INT32_MAX;
    }
    *index = (int32_t)v;
    return true;
}

UBool U_EXPORT2 isAcceptable(void *, const char *, const char *, const UDataInfo *info) {
    return info->size >= 20 && info->isBigEndian == 0 && info->charsetFamily == 0 &&
           info->sizeofUChar == 2 && memcmp(info->dataFormat, "ResB", 4) == 0 &&
           info->formatVersion[0] == 1;
}

}  // namespace

void res_read(ResourceData *d, const UDataInfo *info, const void *payload, int32_t length,
              UErrorCode *status) {
    memset(d, 0, sizeof(*d));
    d->rootRes = RES_BOGUS;
    if (U_FAILURE(*status)) return;
    if (payload == nullptr || ((uintptr_t)payload & 3) != 0 ||
        !isAcceptable(nullptr, nullptr, nullptr, info)) {
        *status = U_INVALID_FORMAT_ERROR;
        return;
    }
    const int32_t *p = static_cast<const int32_t *>(payload);
    bool hasIndex = info->formatVersion[1] >= 1;
    // The bound: the item's length when the data layer knows it; otherwise
    // (a package that records no lengths) the index's own bundle end.
    int64_t words = length >= 0 ? length / 4 : -1;
    int32_t indexLength = 0;
    if (hasIndex) {
        if (words >= 0 && words < 2) {
            *status = U_INVALID_FORMAT_ERROR;
            return;
        }
        indexLength = p[1 + kIndexLength];
        if (indexLength < 1 || (words >= 0 && 1 + (int64_t)indexLength > words) ||
            (words < 0 && indexLength <= kIndexBundleTop)) {
            *status = U_INVALID_FORMAT_ERROR;
            return;
        }
        if (indexLength > kIndexBundleTop) {
            int32_t top = p[1 + kIndexBundleTop];
            if (top < 1 + indexLength || (words >= 0 && top > words)) {
                *status = U_INVALID_FORMAT_ERROR;  // truncated, or an index that says so
                return;
            }
            words = top;
        }
    }
    if (words < 1 || words > 0x7fffffff) {
        *status = U_INVALID_FORMAT_ERROR;
        return;
    }
    d->pRoot = p;
    d->length = (int32_t)words;
    d->keysStart = 4 * (1 + indexLength);
    int32_t keysEnd = 4 * d->length;
    if (indexLength > kIndexKeysTop) {
        int32_t keysTop = p[1 + kIndexKeysTop];
        if (keysTop < 1 + indexLength || keysTop > d->length) {
            *status = U_INVALID_FORMAT_ERROR;
            return;
        }
        keysEnd = 4 * keysTop;
    }
    // Keys may start anywhere up to the last NUL of the key area: each of
    // them then ends inside it.
    const char *bytes = reinterpret_cast<const char *>(p);
    d->keysLimit = d->keysStart;
    for (int32_t i = keysEnd - 1; i >= d->keysStart; --i) {
        if (bytes[i] == 0) {
            d->keysLimit = i + 1;
            break;
        }
    }
    if (indexLength > kIndexAttributes) {
        d->noFallback = (p[1 + kIndexAttributes] & 1) != 0;
    }
    d->rootRes = (Resource)p[0];
    TableView root;
    if (!viewTable(d, d->rootRes, &root)) {
        memset(d, 0, sizeof(*d));
        d->rootRes = RES_BOGUS;
        *status = U_INVALID_FORMAT_ERROR;  // the root must be a table that fits
    }
}

void res_load(ResourceData *d, const char *path, const char *name, UErrorCode *status) {
    memset(d, 0, sizeof(*d));
    d->rootRes = RES_BOGUS;
    if (U_FAILURE(*status)) return;
    UDataMemory *data = udata_openChoice(path, "res", name, isAcceptable, nullptr, status);
    if (U_FAILURE(*status)) return;
    UDataInfo info;
    info.size = sizeof(info);
    udata_getInfo(data, &info);
    res_read(d, &info, udata_getMemory(data), udata_getLength(data), status);
    if (U_FAILURE(*status)) {
        udata_close(data);
        return;
    }
    d->data = data;
}

void res_unload(ResourceData *d) {
    if (d->data != nullptr) {
        udata_close(d->data);
        d->data = nullptr;
    }
}

bool res_isValid(const ResourceData *d, Resource res) {
    int32_t length, count;
    TableView view;
    switch (RES_GET_TYPE(res)) {
    case URES_STRING: return RES_GET_OFFSET(res) == 0 || unitsBody(d, res, &length) != nullptr;
    case URES_ALIAS: return unitsBody(d, res, &length) != nullptr;
    case URES_BINARY: return res_getBinary(d, res, &length) != nullptr || length == 0;
    case URES_INT: return true;
    case URES_TABLE:
    case URES_TABLE32: return viewTable(d, res, &view);
    case URES_ARRAY:
    case URES_INT_VECTOR: return countedBody(d, res, &count) != nullptr;
    default: return false;
    }
}

const UChar *res_getString(const ResourceData *d, Resource res, int32_t *pLength) {
    int32_t length = 0;
    const UChar *p = nullptr;
    if (RES_GET_TYPE(res) == URES_STRING) {
        p = RES_GET_OFFSET(res) == 0 ? kEmptyString : unitsBody(d, res, &length);
    }
    if (pLength != nullptr) *pLength = p != nullptr ? length : 0;
    return p;
}

const UChar *res_getAlias(const ResourceData *d, Resource res, int32_t *pLength) {
    int32_t length = 0;
    const UChar *p = nullptr;
    if (RES_GET_TYPE(res) == URES_ALIAS && RES_GET_OFFSET(res) != 0) {
        p = unitsBody(d, res, &length);
    }
    if (pLength != nullptr) *pLength = p != nullptr ? length : 0;
    return p;
}

// A binary that does not fit gives null with length -1, so that callers can
// tell it from an empty one.
const uint8_t *res_getBinary(const ResourceData *d, Resource res, int32_t *pLength) {
    int32_t length = -1;
    const uint8_t *p = nullptr;
    if (RES_GET_TYPE(res) == URES_BINARY) {
        int32_t offset = RES_GET_OFFSET(res);
        if (fits(d, offset, 1)) {
            int32_t n = d->pRoot[offset];
            if (n >= 0 && fits(d, offset + 1, ((int64_t)n + 3) / 4)) {
                length = n;
                p = reinterpret_cast<const uint8_t *>((d->pRoot + offset + 1));
            }
        }
    }
    if (pLength != nullptr) *pLength = length;
    return p;
}

const int32_t *res_getIntVector(const ResourceData *d, Resource res, int32_t *pLength) {
    int32_t count = 0;
    const int32_t *p = nullptr;
    if (RES_GET_TYPE(res) == URES_INT_VECTOR) p = countedBody(d, res, &count);
    if (pLength != nullptr) *pLength = p != nullptr ? count : 0;
    return p;
}

int32_t res_countArrayItems(const ResourceData *d, Resource res) {
    TableView view;
    int32_t count = 0;
    switch (RES_GET_TYPE(res)) {
    case URES_STRING:
    case URES_BINARY:
    case URES_ALIAS:
    case URES_INT:
    case URES_INT_VECTOR: return res == RES_BOGUS ? 0 : 1;
    case URES_TABLE:
    case URES_TABLE32: return viewTable(d, res, &view) ? view.count : 0;
    case URES_ARRAY: return countedBody(d, res, &count) != nullptr ? count : 0;
    default: return 0;
    }
}

Resource res_getTableItemByKey(const ResourceData *d, Resource table, int32_t *indexS,
                               const char **key) {
    *indexS = -1;
    TableView view;
    if (key == nullptr || *key == nullptr || !viewTable(d, table, &view)) return RES_BOGUS;
    // Binary search by byte comparison; "last" stops the search once the
    // middle repeats.
    int32_t start = 0, limit = view.count, last = -1;
    while (start < limit) {
        int32_t mid = (start + limit) / 2;
        if (mid == last) break;
        const char *midKey = keyAt(d, view.keyOffset(mid));
        if (midKey == nullptr) return RES_BOGUS;
        int cmp = strcmp(*key, midKey);
        if (cmp < 0) {
            limit = mid;
        } else if (cmp > 0) {
            start = mid;
        } else {
            *indexS = mid;
            *key = midKey;
            return view.items[mid];
        }
        last = mid;
    }
    return RES_BOGUS;
}

Resource res_getTableItemByIndex(const ResourceData *d, Resource table, int32_t indexR,
                                 const char **key) {
    TableView view;
    if (indexR < 0 || !viewTable(d, table, &view) || indexR >= view.count) return RES_BOGUS;
    const char *k = keyAt(d, view.keyOffset(indexR));
    if (k == nullptr) return RES_BOGUS;
    if (key != nullptr) *key = k;
    return view.items[indexR];
}

Resource res_getArrayItem(const ResourceData *d, Resource array, int32_t indexR) {
    int32_t count = 0;
    const int32_t *items =
        RES_GET_TYPE(array) == URES_ARRAY ? countedBody(d, array, &count) : nullptr;
    if (items == nullptr || indexR < 0 || indexR >= count) return RES_BOGUS;
    return (Resource)items[indexR];
}

Resource res_findResource(const ResourceData *d, Resource r, char **path, const char **key) {
    char *segment = *path;
    if (*segment == 0) return r;
    int32_t type = RES_GET_TYPE(r);
    if (r == RES_BOGUS || !isContainer(type)) return RES_BOGUS;
    Resource current = r;
    while (*segment != 0 && current != RES_BOGUS && isContainer(type)) {
        char *separator = strchr(segment, '/');
        if (separator != nullptr) {
            *separator = 0;
            *path = separator + 1;
        } else {
            *path = segment + strlen(segment);
        }
        int32_t index;
        if (type == URES_ARRAY) {
            current =
                decimalIndex(segment, &index) ? res_getArrayItem(d, current, index) : RES_BOGUS;
        } else {
            const char *found = segment;
            Resource item = res_getTableItemByKey(d, current, &index, &found);
            if (item == RES_BOGUS && decimalIndex(segment, &index)) {
                item = res_getTableItemByIndex(d, current, index, &found);
            }
            if (item != RES_BOGUS) *key = found;
            current = item;
        }
        type = RES_GET_TYPE(current);
        segment = *path;
    }
    return current;
}
