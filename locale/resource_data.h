// Reading one loaded "ResB" item: the resource words, typed bodies, table
// and array lookups and path walks. Every body is checked against the
// item's bounds before it is read; a resource that does not fit (an offset
// out of range, a count that runs past the end, a key outside the key area,
// a string without its terminating NUL) reads as the null resource or a
// null pointer, never outside the item.
#ifndef ZYL_LOCALE_RESOURCE_DATA_H
#define ZYL_LOCALE_RESOURCE_DATA_H

#include "zyl/data.h"
#include "zyl/resource_bundle.h"

// The null resource (not found).
#define RES_BOGUS 0xffffffffu

#define RES_GET_TYPE(res) ((int32_t)((res) >> 28))
#define RES_GET_OFFSET(res) ((int32_t)((res)&0x0fffffff))
// Signed: sign-extended from bit 27.
#define RES_GET_INT(res) (((int32_t)((res) << 4)) >> 4)
#define RES_GET_UINT(res) ((res)&0x0fffffff)

// The type written in the data for a table with 32-bit count and keys.
#define URES_TABLE32 4

// Opens the item (path, "res", name) and checks its header and layout:
// format "ResB" 1.x, a root table that fits. U_INVALID_FORMAT_ERROR for an
// item that does not fit its own bounds; the data layer's failure otherwise.
U_HIDDEN void res_load(ResourceData *pResData, const char *path, const char *name,
                       UErrorCode *status);
// Binds pResData to an item already in memory (length in bytes; the fuzz
// target and tests use it); same checks as res_load, nothing to close.
U_HIDDEN void res_read(ResourceData *pResData, const UDataInfo *info, const void *payload,
                       int32_t length, UErrorCode *status);
U_HIDDEN void res_unload(ResourceData *pResData);

// Typed bodies: null (and *pLength 0) for a resource of another type or
// one that does not fit. An empty string is "" (offset 0).
U_HIDDEN const UChar *res_getString(const ResourceData *pResData, Resource res, int32_t *pLength);
U_HIDDEN const UChar *res_getAlias(const ResourceData *pResData, Resource res, int32_t *pLength);
U_HIDDEN const uint8_t *res_getBinary(const ResourceData *pResData, Resource res, int32_t *pLength);
U_HIDDEN const int32_t *res_getIntVector(const ResourceData *pResData, Resource res,
                                         int32_t *pLength);
// Whether the body of res fits inside the item (always true for integers
// and the empty string).
U_HIDDEN bool res_isValid(const ResourceData *pResData, Resource res);

// The item count: 1 for strings, binaries, aliases, integers and vectors,
// the count of a table or array, 0 otherwise (and for a table or array that
// does not fit).
U_HIDDEN int32_t res_countArrayItems(const ResourceData *pResData, Resource res);

// Table lookup by key (binary search over the byte order of the keys); sets
// *indexS to the item's index (-1 when not found) and *key to the key as
// stored in the data.
U_HIDDEN Resource res_getTableItemByKey(const ResourceData *pResData, Resource table,
                                        int32_t *indexS, const char **key);
// Item indexR of a table (and its key), or RES_BOGUS.
U_HIDDEN Resource res_getTableItemByIndex(const ResourceData *pResData, Resource table,
                                          int32_t indexR, const char **key);
U_HIDDEN Resource res_getArrayItem(const ResourceData *pResData, Resource array, int32_t indexR);

// Walks a path of '/'-separated segments from r (modifying *path in place):
// tables by key (or by index when the key is missing and the segment is a
// decimal number), arrays by decimal index. Stops at the end of the path, at
// the null resource or at a resource that is no container (an alias),
// leaving *path at the unconsumed rest; *key is the key of the last table
// item found.
U_HIDDEN Resource res_findResource(const ResourceData *pResData, Resource r, char **path,
                                   const char **key);

#endif
