// The UDataMemory record, data header checks, and the two table-of-contents
// formats of common data packages:
//
//   "CmnD"  count (uint32), then count pairs (nameOffset, dataOffset), each
//           uint32 counted from the start of the table of contents; an item's
//           length is the next item's offset minus its own.
//   "ToCP"  count (uint32), a reserved uint32, then count pairs of native
//           pointers (name, item); only for packages compiled into an image.
//
// Entries are sorted by byte-wise comparison of their names. Every read here
// goes byte-wise through memcpy, so a package at any alignment is read
// safely, and every offset is checked against the package's length when it
// is known (package files, the built-in package): a package whose table of
// contents points outside it, whose names run past its end, whose items lack
// a header or whose entries are not sorted is rejected once, when opened.
#include "data/data_memory.h"

#include "foundation/memory.h"

namespace {

uint16_t read16(const void *p) {
    uint16_t v;
    uprv_memcpy(&v, p, 2);
    return v;
}

uint32_t read32(const void *p) {
    uint32_t v;
    uprv_memcpy(&v, p, 4);
    return v;
}

const void *readPointer(const void *p) {
    const void *v;
    uprv_memcpy(&v, p, sizeof(v));
    return v;
}

const uint8_t *tocBytes(const UDataMemory *pkg) {
    return static_cast<const uint8_t *>(pkg->toc);
}

// The table of contents' length in bytes, or -1 when the package's length is
// not known.
int64_t tocLength(const UDataMemory *pkg) {
    if (pkg->length < 0) {
        return -1;
    }
    return (int64_t)pkg->length - zyl_4_1::udata_headerSizeOf(pkg->pHeader);
}

bool isFormat(const UDataInfo &info, const char *format) {
    return uprv_memcmp(info.dataFormat, format, 4) == 0 && info.formatVersion[0] == 1;
}

// Binary search over sorted names: start = 0, limit = count, last = count;
// stop when the midpoint repeats. nameAt(pkg, i) gives entry i's name.
template <typename NameAt>
int64_t findEntry(const UDataMemory *pkg, uint32_t count, const char *entryName, NameAt nameAt) {
    int64_t start = 0, limit = count, last = count;
    for (;;) {
        int64_t number = (start + limit) / 2;
        if (number == last) {
            return -1;
        }
        last = number;
        int cmp = strcmp(entryName, nameAt(pkg, (uint32_t)number));
        if (cmp < 0) {
            limit = number;
        } else if (cmp > 0) {
            start = number;
        } else {
            return number;
        }
    }
}

// ---- "CmnD": offsets ------------------------------------------------------

uint32_t offsetCount(const UDataMemory *pkg) {
    return read32(tocBytes(pkg));
}

const char *offsetName(const UDataMemory *pkg, uint32_t i) {
    return reinterpret_cast<const char *>(tocBytes(pkg)) +
           read32(tocBytes(pkg) + 4 + 8 * (size_t)i);
}

uint32_t offsetData(const UDataMemory *pkg, uint32_t i) {
    return read32(tocBytes(pkg) + 8 + 8 * (size_t)i);
}

int32_t offsetLength(const UDataMemory *pkg, uint32_t i) {
    uint32_t count = offsetCount(pkg);
    if (i + 1 < count) {
        return (int32_t)(offsetData(pkg, i + 1) - offsetData(pkg, i));
    }
    int64_t length = tocLength(pkg);
    return length < 0 ? -1 : (int32_t)(length - offsetData(pkg, i));
}

const DataHeader *offsetLookup(const UDataMemory *pkg, const char *entryName, int32_t *pLength) {
    int64_t i = findEntry(pkg, offsetCount(pkg), entryName, offsetName);
    if (i < 0) {
        return nullptr;
    }
    *pLength = offsetLength(pkg, (uint32_t)i);
    return reinterpret_cast<const DataHeader *>((tocBytes(pkg) + offsetData(pkg, (uint32_t)i)));
}

int32_t offsetCountEntries(const UDataMemory *pkg) {
    return (int32_t)offsetCount(pkg);
}

const DataHeader *offsetEntryAt(const UDataMemory *pkg, int32_t index, const char **pName,
                                int32_t *pLength) {
    *pName = offsetName(pkg, (uint32_t)index);
    *pLength = offsetLength(pkg, (uint32_t)index);
    return reinterpret_cast<const DataHeader *>((tocBytes(pkg) + offsetData(pkg, (uint32_t)index)));
}

const PackageFormat kOffsetFormat = {offsetLookup, offsetCountEntries, offsetEntryAt};

// Validates an offset table of contents once. With a known length every
// offset, name and item header is checked against it; without one (memory
// the application handed over) what the table itself says is checked.
bool isValidOffsetToc(const UDataMemory *pkg) {
    const uint8_t *toc = tocBytes(pkg);
    int64_t length = tocLength(pkg);
    if (length >= 0 && length < 4) {
        return false;
    }
    uint32_t count = read32(toc);
    if (length >= 0 && (int64_t)count > (length - 4) / 8) {
        return false;
    }
    const char *previous = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameOffset = read32(toc + 4 + 8 * (size_t)i);
        uint32_t dataOffset = offsetData(pkg, i);
        if (length >= 0 &&
            (nameOffset >= length ||
             memchr(toc + nameOffset, 0, (size_t)(length - nameOffset)) == nullptr)) {
            return false;
        }
        const char *name = reinterpret_cast<const char *>(toc) + nameOffset;
        if (previous != nullptr && strcmp(previous, name) >= 0) {
            return false;  // unsorted or duplicate: the binary search would miss entries
        }
        previous = name;
        int64_t next = i + 1 < count ? (int64_t)offsetData(pkg, i + 1) : length;
        if (next >= 0 && (next < dataOffset || (length >= 0 && next > length))) {
            return false;
        }
        int64_t itemLength = next >= 0 ? next - dataOffset : -1;
        if (!zyl_4_1::udata_isValidHeader(reinterpret_cast<const DataHeader *>((toc + dataOffset)),
                                          itemLength)) {
            return false;
        }
    }
    return true;
}

// ---- "ToCP": pointers -----------------------------------------------------

const size_t kPointerEntrySize = 2 * sizeof(void *);

const char *pointerName(const UDataMemory *pkg, uint32_t i) {
    return static_cast<const char *>(readPointer(tocBytes(pkg) + 8 + kPointerEntrySize * i));
}

const DataHeader *pointerData(const UDataMemory *pkg, uint32_t i) {
    return zyl_4_1::UDataMemory_normalizeDataPointer(
        readPointer(tocBytes(pkg) + 8 + kPointerEntrySize * i + sizeof(void *)));
}

const DataHeader *pointerLookup(const UDataMemory *pkg, const char *entryName, int32_t *pLength) {
    int64_t i = findEntry(pkg, read32(tocBytes(pkg)), entryName, pointerName);
    if (i < 0) {
        return nullptr;
    }
    *pLength = -1;
    return pointerData(pkg, (uint32_t)i);
}

int32_t pointerCountEntries(const UDataMemory *pkg) {
    return (int32_t)read32(tocBytes(pkg));
}

const DataHeader *pointerEntryAt(const UDataMemory *pkg, int32_t index, const char **pName,
                                 int32_t *pLength) {
    *pName = pointerName(pkg, (uint32_t)index);
    *pLength = -1;
    return pointerData(pkg, (uint32_t)index);
}

const PackageFormat kPointerFormat = {pointerLookup, pointerCountEntries, pointerEntryAt};

bool isValidPointerToc(const UDataMemory *pkg) {
    int64_t length = tocLength(pkg);
    if (length >= 0 && length < 8) {
        return false;
    }
    uint32_t count = read32(tocBytes(pkg));
    if (length >= 0 && (int64_t)count > (length - 8) / (int64_t)kPointerEntrySize) {
        return false;
    }
    if (count > (uint32_t)INT32_MAX) {
        return false;
    }
    const char *previous = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const char *name = pointerName(pkg, i);
        const void *item = readPointer(tocBytes(pkg) + 8 + kPointerEntrySize * i + sizeof(void *));
        if (name == nullptr || item == nullptr ||
            (previous != nullptr && strcmp(previous, name) >= 0) ||
            !zyl_4_1::udata_isValidHeader(pointerData(pkg, i), -1)) {
            return false;
        }
        previous = name;
    }
    return true;
}

}  // namespace

U_NAMESPACE_BEGIN

void UDataMemory_init(UDataMemory *pData) {
    uprv_memset(pData, 0, sizeof(*pData));
    pData->length = -1;
}

UDataMemory *UDataMemory_createNewInstance(UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    UDataMemory *pData = static_cast<UDataMemory *>(uprv_malloc(sizeof(UDataMemory)));
    if (pData == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    UDataMemory_init(pData);
    pData->heapAllocated = true;
    return pData;
}

const DataHeader *UDataMemory_normalizeDataPointer(const void *p) {
    const uint8_t *bytes = static_cast<const uint8_t *>(p);
    if (bytes == nullptr || (bytes[2] == U_DATA_MAGIC1 && bytes[3] == U_DATA_MAGIC2)) {
        return static_cast<const DataHeader *>(p);
    }
    return reinterpret_cast<const DataHeader *>((bytes + 8));
}

int32_t udata_headerSizeOf(const DataHeader *pHeader) {
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(pHeader);
    uint16_t size = read16(bytes);
    if (bytes[offsetof(DataHeader, info) + offsetof(UDataInfo, isBigEndian)] != 0) {
        size = (uint16_t)((size << 8) | (size >> 8));
    }
    return size;
}

bool udata_isValidHeader(const DataHeader *pHeader, int64_t length) {
    if (pHeader == nullptr || (length >= 0 && length < U_DATA_MIN_HEADER_SIZE)) {
        return false;
    }
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(pHeader);
    if (bytes[2] != U_DATA_MAGIC1 || bytes[3] != U_DATA_MAGIC2) {
        return false;
    }
    int32_t headerSize = udata_headerSizeOf(pHeader);
    return headerSize >= U_DATA_MIN_HEADER_SIZE && (length < 0 || headerSize <= length);
}

void udata_checkCommonData(UDataMemory *pData, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return;
    }
    bool valid = false;
    if (pData != nullptr && udata_isValidHeader(pData->pHeader, pData->length)) {
        UDataInfo info;
        uprv_memcpy(&info,
                    reinterpret_cast<const uint8_t *>(pData->pHeader) + offsetof(DataHeader, info),
                    sizeof(info));
        pData->toc =
            reinterpret_cast<const uint8_t *>(pData->pHeader) + udata_headerSizeOf(pData->pHeader);
        if (info.isBigEndian == 0 && info.charsetFamily == U_ASCII_FAMILY) {
            if (isFormat(info, "CmnD")) {
                pData->vFuncs = &kOffsetFormat;
                valid = isValidOffsetToc(pData);
            } else if (isFormat(info, "ToCP") && pData->mapAddress == nullptr) {
                pData->vFuncs = &kPointerFormat;
                valid = isValidPointerToc(pData);
            }
        }
    }
    if (!valid) {
        *status = U_INVALID_FORMAT_ERROR;
        udata_close(pData);
    }
}

U_NAMESPACE_END
