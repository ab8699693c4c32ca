// Internal to data/: the UDataMemory record, data header checks and the two
// table-of-contents formats of common data packages.
#ifndef ZYL_DATA_DATA_MEMORY_H
#define ZYL_DATA_DATA_MEMORY_H

#include "zyl/data.h"

/* The first 24 bytes of every data item. */
struct DataHeader {
    uint16_t headerSize;
    uint8_t magic1;
    uint8_t magic2;
    UDataInfo info;
};

/* A header is at least this long: headerSize, the magic bytes and a full
 * UDataInfo. Shorter headers would put the payload inside the header. */
#define U_DATA_MIN_HEADER_SIZE ((int32_t)sizeof(DataHeader))

/* The lookup functions of one table-of-contents format. */
struct PackageFormat {
    /* The header of the entry with that full name and its length (-1 when
     * not known), or null when there is none. */
    const DataHeader *(*lookup)(const UDataMemory *pkg, const char *entryName, int32_t *pLength);
    /* The number of entries. */
    int32_t (*count)(const UDataMemory *pkg);
    /* Entry number index (0 <= index < count): its name, header and length. */
    const DataHeader *(*entryAt)(const UDataMemory *pkg, int32_t index, const char **pName,
                                 int32_t *pLength);
};

struct UDataMemory {
    const PackageFormat *vFuncs; /* set for a common data package, else null */
    const DataHeader *pHeader;   /* the item's header */
    const void *toc;             /* a package's table of contents (its payload) */
    UBool heapAllocated;         /* the record itself is freed on close */
    void *mapAddress;            /* set when the record owns a file mapping */
    size_t mapSize;              /* the mapping's length in bytes */
    int32_t length;              /* bytes including the header; -1 when not known */
};

U_NAMESPACE_BEGIN

/* Clears a record: every field 0/null, length -1. */
U_HIDDEN void UDataMemory_init(UDataMemory *pData);

/* A new cleared record from the allocator, heapAllocated set. */
U_HIDDEN UDataMemory *UDataMemory_createNewInstance(UErrorCode *status);

/* Skips the 8-byte alignment prefix in front of a header compiled into a
 * library image: a pointer not at the magic bytes is moved forward by 8. */
U_HIDDEN const DataHeader *UDataMemory_normalizeDataPointer(const void *p);

/* headerSize as the item's byte order has it. */
U_HIDDEN int32_t udata_headerSizeOf(const DataHeader *pHeader);

/* True when the bytes at pHeader start a data item: the magic bytes and a
 * headerSize of at least U_DATA_MIN_HEADER_SIZE; when length >= 0 the whole
 * header must also lie within length bytes (and a length below 24 fails). */
U_HIDDEN bool udata_isValidHeader(const DataHeader *pHeader, int64_t length);

/* Checks that pData (header set, length set or -1) is a common data package
 * this library reads, validates its table of contents and selects its lookup
 * functions. On failure: U_INVALID_FORMAT_ERROR and the record is closed.
 * A record that owns a file mapping may not use the pointer format ("ToCP"):
 * pointers in a file mean nothing in this process. */
U_HIDDEN void udata_checkCommonData(UDataMemory *pData, UErrorCode *status);

U_NAMESPACE_END

#endif
