// Property and value names from the data item "pnames" (format "pnam" 1.x).
//
// The payload is addressed by signed 16-bit byte offsets from its start (0 is
// "none"). Header: ten int16 values (see kHeader*). Structures:
//   contiguous enum map      int32 start, int32 limit, (limit - start) int16 offsets
//   non-contiguous enum map  int32 count, count int32 values (ascending), count int16 offsets
//   name map                 int32 count, count int32 values, count int16 string offsets,
//                            sorted by the loose name comparison
//   value map (6 bytes)      contiguous map, non-contiguous map (if the first is 0), name map
//   name group               int16 string offsets, the last one negated; entry 0 the
//                            short name, 1 the long name, then aliases; 0 = no such name
// The whole structure is checked when the item is loaded, so the lookups
// read only bytes inside the payload.
#include <string.h>

#include "foundation/lifecycle.h"
#include "foundation/mutex.h"
#include "props/property_names.h"
#include "zyl/data.h"
#include "zyl/property_names.h"

namespace {

enum {
    kHeaderPropToName = 0,
    kHeaderNameToProp = 1,
    kHeaderPropToValueMap = 2,
    kHeaderTotalSize = 3,
    kHeaderValueMaps = 4,
    kHeaderValueMapCount = 5,
    kHeaderNameGroups = 6,
    kHeaderNameGroupCount = 7,
    kHeaderStrings = 8,
    kHeaderStringCount = 9,
    kHeaderLength = 20
};

UDataMemory *gData = nullptr;
const uint8_t *gPayload = nullptr;

int16_t read16(const uint8_t *p, int32_t offset) {
    int16_t v;
    memcpy(&v, p + offset, 2);
    return v;
}

int32_t read32(const uint8_t *p, int32_t offset) {
    int32_t v;
    memcpy(&v, p + offset, 4);
    return v;
}

// ---- loose comparison ---------------------------------------------------------------

bool asciiSkipped(char c) {
    return c == '-' || c == '_' || c == ' ' || (c >= 0x09 && c <= 0x0d);
}
int asciiLower(char c) {
    uint8_t b = (uint8_t)c;
    return (b >= 'A' && b <= 'Z') ? b + 0x20 : b;
}

// EBCDIC '-' 0x60, '_' 0x6D, ' ' 0x40, and the controls HT 05, NL 15, LF 25, VT 0B, FF 0C, CR 0D.
bool ebcdicSkipped(char c) {
    switch ((uint8_t)c) {
    case 0x60:
    case 0x6d:
    case 0x40:
    case 0x05:
    case 0x15:
    case 0x25:
    case 0x0b:
    case 0x0c:
    case 0x0d: return true;
    default: return false;
    }
}
// EBCDIC capital letters are C1..C9, D1..D9, E2..E9; small ones 0x40 lower.
int ebcdicLower(char c) {
    uint8_t b = (uint8_t)c;
    if ((b >= 0xc1 && b <= 0xc9) || (b >= 0xd1 && b <= 0xd9) || (b >= 0xe2 && b <= 0xe9)) {
        return b - 0x40;
    }
    return b;
}

template <bool (*skipped)(char), int (*lower)(char)>
int32_t compareNames(const char *a, const char *b) {
    for (;;) {
        while (*a != 0 && skipped(*a)) ++a;
        while (*b != 0 && skipped(*b)) ++b;
        if (*a == 0 && *b == 0) {
            return 0;
        }
        int ca = *a == 0 ? 0 : lower(*a);
        int cb = *b == 0 ? 0 : lower(*b);
        if (ca != cb) {
            return ca - cb;
        }
        ++a;
        ++b;
    }
}

// ---- validation at load ---------------------------------------------------------------

class Checker {
public:
    Checker(const uint8_t *p, int32_t length) : p_(p), length_(length) {}

    bool range(int32_t offset, int32_t size) const {
        return offset > 0 && size >= 0 && offset <= length_ && size <= length_ - offset;
    }
    // A NUL-terminated string inside the string pool.
    bool string(int32_t offset) const {
        return offset >= stringsStart_ && offset < length_ &&
               memchr(p_ + offset, 0, (size_t)(length_ - offset)) != nullptr;
    }
    bool group(int32_t offset) const {
        if (offset == 0) {
            return true;  // no name
        }
        for (int32_t at = offset;; at += 2) {
            if (!range(at, 2)) {
                return false;
            }
            int32_t entry = read16(p_, at);
            bool last = entry < 0;
            if (entry < 0) entry = -entry;
            if (entry != 0 && !string(entry)) {
                return false;
            }
            if (last) {
                return true;
            }
        }
    }
    // A non-contiguous map; groups says whether its offsets are name groups
    // (else value maps).
    bool enumMap(int32_t offset, bool contiguous, bool groups) const {
        int32_t count;
        int32_t offsetsAt;
        if (contiguous) {
            if (!range(offset, 8)) return false;
            int32_t start = read32(p_, offset), limit = read32(p_, offset + 4);
            if (limit < start || (int64_t)limit - start > 0x4000) return false;
            count = limit - start;
            offsetsAt = offset + 8;
        } else {
            if (!range(offset, 4)) return false;
            count = read32(p_, offset);
            if (count < 0 || count > 0x2000 || !range(offset + 4, 6 * count)) return false;
            offsetsAt = offset + 4 + 4 * count;
        }
        if (!range(offsetsAt, 2 * count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            int32_t target = read16(p_, offsetsAt + 2 * i);
            if (groups ? !group(target) : !valueMap(target)) return false;
        }
        return true;
    }
    bool nameMap(int32_t offset) const {
        if (!range(offset, 4)) return false;
        int32_t count = read32(p_, offset);
        if (count < 0 || count > 0x2000 || !range(offset + 4, 6 * count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            if (!string(read16(p_, offset + 4 + 4 * count + 2 * i))) return false;
        }
        return true;
    }
    bool valueMap(int32_t offset) const {
        if (!range(offset, 6)) return false;
        int32_t contiguous = read16(p_, offset), other = read16(p_, offset + 2);
        if (contiguous != 0 ? !enumMap(contiguous, true, true)
                            : (other != 0 && !enumMap(other, false, true))) {
            return false;
        }
        int32_t names = read16(p_, offset + 4);
        return names == 0 || nameMap(names);
    }
    bool all() {
        if (length_ < kHeaderLength) return false;
        int32_t total = read16(p_, 2 * kHeaderTotalSize);
        if (total < kHeaderLength || total > length_) return false;
        length_ = total;
        stringsStart_ = read16(p_, 2 * kHeaderStrings);
        if (!range(stringsStart_, 1)) return false;
        return enumMap(read16(p_, 2 * kHeaderPropToName), false, true) &&
               nameMap(read16(p_, 2 * kHeaderNameToProp)) &&
               enumMap(read16(p_, 2 * kHeaderPropToValueMap), false, false);
    }

private:
    const uint8_t *p_;
    int32_t length_;
    int32_t stringsStart_ = 0;
};

// ---- loading --------------------------------------------------------------------------

UBool U_EXPORT2 isAcceptable(void *, const char *, const char *, const UDataInfo *info) {
    return info->size >= 20 && info->isBigEndian == 0 && info->charsetFamily == 0 &&
           memcmp(info->dataFormat, "pnam", 4) == 0 && info->formatVersion[0] == 1;
}

UBool U_EXPORT2 cleanupPropertyNames() {
    if (gData != nullptr) {
        udata_close(gData);
        gData = nullptr;
    }
    gPayload = nullptr;
    return true;
}

// The payload, loading it on first use; null when it cannot be loaded (tried
// again on the next call), with the reason in *status when it is given.
const uint8_t *payload(UErrorCode *reason = nullptr) {
    umtx_lock(nullptr);
    const uint8_t *p = gPayload;
    umtx_unlock(nullptr);
    if (p != nullptr) {
        return p;
    }
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *data = udata_openChoice(nullptr, "zyl", "pnames", isAcceptable, nullptr, &status);
    if (U_FAILURE(status)) {
        if (reason != nullptr) {
            *reason = status;
        }
        return nullptr;
    }
    const uint8_t *mine = static_cast<const uint8_t *>(udata_getMemory(data));
    int32_t length = udata_getLength(data);
    if (length < 0) {
        length = 0x7fff;  // unknown: the payload's own total size bounds it
    }
    Checker checker(mine, length);
    if (mine == nullptr || !checker.all()) {
        udata_close(data);
        if (reason != nullptr) {
            *reason = U_INVALID_FORMAT_ERROR;
        }
        return nullptr;
    }
    umtx_lock(nullptr);
    if (gPayload == nullptr) {
        gData = data;
        gPayload = mine;
        data = nullptr;
        ucln_registerCommonCleanup(UCLN_COMMON_PROPERTY_NAMES, cleanupPropertyNames);
    }
    p = gPayload;
    umtx_unlock(nullptr);
    if (data != nullptr) {
        udata_close(data);  // another thread loaded it first
    }
    return p;
}

// ---- lookups --------------------------------------------------------------------------

// The offset stored for value in a non-contiguous map, or 0.
int32_t findInNonContiguous(const uint8_t *p, int32_t map, int32_t value) {
    if (map == 0) return 0;
    int32_t count = read32(p, map);
    for (int32_t i = 0; i < count; ++i) {
        int32_t v = read32(p, map + 4 + 4 * i);
        if (v < value) continue;
        if (v > value) break;
        return read16(p, map + 4 + 4 * count + 2 * i);
    }
    return 0;
}

int32_t findInContiguous(const uint8_t *p, int32_t map, int32_t value) {
    int32_t start = read32(p, map), limit = read32(p, map + 4);
    if (value < start || value >= limit) return 0;
    return read16(p, map + 8 + 2 * (value - start));
}

const char *chooseName(const uint8_t *p, int32_t group, int32_t choice) {
    if (group == 0 || choice < 0) return nullptr;
    for (int32_t i = 0; i < choice; ++i) {
        if (read16(p, group) < 0) return nullptr;  // passed the last entry
        group += 2;
    }
    int32_t entry = read16(p, group);
    if (entry < 0) entry = -entry;
    return entry == 0 ? nullptr : reinterpret_cast<const char *>(p) + entry;
}

int32_t findName(const uint8_t *p, int32_t map, const char *alias) {
    if (map == 0) return -1;
    int32_t count = read32(p, map);
    for (int32_t i = 0; i < count; ++i) {
        const char *name =
            reinterpret_cast<const char *>(p) + read16(p, map + 4 + 4 * count + 2 * i);
        int32_t c = uprv_compareASCIIPropertyNames(alias, name);
        if (c > 0) continue;
        if (c < 0) break;
        return read32(p, map + 4 + 4 * i);
    }
    return -1;
}

int32_t valueMapOf(const uint8_t *p, UProperty property) {
    return findInNonContiguous(p, read16(p, 2 * kHeaderPropToValueMap), property);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 uprv_compareASCIIPropertyNames(const char *name1, const char *name2) {
    return compareNames<asciiSkipped, asciiLower>(name1, name2);
}

U_CAPI int32_t U_EXPORT2 uprv_compareEBCDICPropertyNames(const char *name1, const char *name2) {
    return compareNames<ebcdicSkipped, ebcdicLower>(name1, name2);
}

U_CAPI UBool U_EXPORT2 uprv_havePropertyNames(UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return false;
    }
    return payload(status) != nullptr;
}

U_CAPI const char *U_EXPORT2 u_getPropertyName(UProperty property, UPropertyNameChoice nameChoice) {
    const uint8_t *p = payload();
    if (p == nullptr) return nullptr;
    int32_t group = findInNonContiguous(p, read16(p, 2 * kHeaderPropToName), property);
    return chooseName(p, group, nameChoice);
}

U_CAPI UProperty U_EXPORT2 u_getPropertyEnum(const char *alias) {
    const uint8_t *p = payload();
    if (p == nullptr || alias == nullptr) return UCHAR_INVALID_CODE;
    return (UProperty)findName(p, read16(p, 2 * kHeaderNameToProp), alias);
}

U_CAPI const char *U_EXPORT2 u_getPropertyValueName(UProperty property, int32_t value,
                                                    UPropertyNameChoice nameChoice) {
    const uint8_t *p = payload();
    if (p == nullptr) return nullptr;
    int32_t valueMap = valueMapOf(p, property);
    if (valueMap == 0) return nullptr;
    int32_t contiguous = read16(p, valueMap);
    int32_t group = contiguous != 0 ? findInContiguous(p, contiguous, value)
                                    : findInNonContiguous(p, read16(p, valueMap + 2), value);
    return chooseName(p, group, nameChoice);
}

U_CAPI int32_t U_EXPORT2 u_getPropertyValueEnum(UProperty property, const char *alias) {
    const uint8_t *p = payload();
    if (p == nullptr || alias == nullptr) return -1;
    int32_t valueMap = valueMapOf(p, property);
    if (valueMap == 0) return -1;
    return findName(p, read16(p, valueMap + 4), alias);
}
