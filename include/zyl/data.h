/*
 * zyl: data loading.
 *
 * Finds a data item by (path, type, name) in a common data package (the one
 * built into the companion data library, one set by the application, or a
 * package file) or as a loose file under the data directory, maps it without
 * copying, checks its header and lets the requester accept or reject it.
 *
 * Every data item starts with a header: headerSize (16 bits), the magic bytes
 * 0xDA 0x27, then a UDataInfo record; the payload starts at headerSize.
 * A package ("CmnD" or "ToCP") is itself such an item whose payload is a
 * table of contents followed by the items, named
 * package "/" [tree "/"] name "." type, sorted byte-wise.
 */
#ifndef ZYL_DATA_H
#define ZYL_DATA_H

#include "zyl/status.h"

#define udata_open udata_open_4_1
#define udata_openChoice udata_openChoice_4_1
#define udata_close udata_close_4_1
#define udata_getMemory udata_getMemory_4_1
#define udata_getLength udata_getLength_4_1
#define udata_getRawMemory udata_getRawMemory_4_1
#define udata_getInfo udata_getInfo_4_1
#define udata_setCommonData udata_setCommonData_4_1
#define udata_setAppData udata_setAppData_4_1
#define udata_setFileAccess udata_setFileAccess_4_1
#define udata_enumPackageEntries udata_enumPackageEntries_4_1
#define u_setDataDirectory u_setDataDirectory_4_1
#define u_getDataDirectory u_getDataDirectory_4_1

/* The package name of the library's own data ("zyldt41" + "l" for
 * little-endian, ASCII family) and its path alias. */
#define U_ZYL_DATA_NAME "zyldt41l"
#define U_ZYL_DATA_ALIAS "ZYLDATA"
/* The data library's exported symbol holding the built-in package. */
#define U_ZYL_DATA_ENTRY_POINT zyldt41_dat

/* Path separators: '/' on this platform; '\\' is accepted and taken as '/'. */
#define U_FILE_SEP_CHAR '/'
#define U_FILE_ALT_SEP_CHAR '\\'
#define U_FILE_SEP_STRING "/"
/* Separator of the elements of the data directory list. */
#define U_PATH_SEP_CHAR ';'

/* The header fields before the UDataInfo record. */
#define U_DATA_MAGIC1 0xda
#define U_DATA_MAGIC2 0x27

/* What an item says about itself (20 bytes as written). */
typedef struct UDataInfo {
    uint16_t size; /* byte length of this record as written (20) */
    uint16_t reservedWord;
    uint8_t isBigEndian;   /* 0 little-endian, 1 big-endian */
    uint8_t charsetFamily; /* 0 ASCII family, 1 EBCDIC family */
    uint8_t sizeofUChar;   /* 2 */
    uint8_t reservedByte;
    uint8_t dataFormat[4]; /* the format's four-byte identifier, e.g. "CmnD" */
    uint8_t formatVersion[4];
    uint8_t dataVersion[4];
} UDataInfo;

/* One opened data item. Opaque; close it with udata_close. */
typedef struct UDataMemory UDataMemory;

/* The requester's test of a candidate item: context is the caller's, type and
 * name are those of the request, info points at the candidate's record. */
typedef UBool U_EXPORT2 UDataMemoryIsAcceptable(void *context, const char *type, const char *name,
                                                const UDataInfo *info);

/* The arguments of udata_setFileAccess. */
typedef enum UDataFileAccess {
    UDATA_FILES_FIRST = 0,    /* loose files, then packages (the default) */
    UDATA_ONLY_PACKAGES = 1,  /* packages only */
    UDATA_PACKAGES_FIRST = 2, /* packages, then loose files */
    UDATA_NO_FILES = 3,       /* packages only, the same as 1 */
    UDATA_FILE_ACCESS_COUNT
} UDataFileAccess;

/* udata_openChoice accepting every item that has the magic bytes. */
U_CAPI UDataMemory *U_EXPORT2 udata_open(const char *path, const char *type, const char *name,
                                         UErrorCode *status);

/* Opens the first acceptable item for (path, type, name).
 *   path: null or "ZYLDATA" for the library's own data; a package name
 *         ("mypkg"); a package with a tree ("zyldt41l-brkitr", "mypkg-tree");
 *         or a file-system path to a package ("/data/mypkg").
 *   type: the file extension without the dot; null or "" for none.
 *   name: the item name, which may contain tree separators.
 * Returns a new record, or null with U_ILLEGAL_ARGUMENT_ERROR (no name, no
 * isAcceptable), U_FILE_ACCESS_ERROR (nothing found), U_INVALID_FORMAT_ERROR
 * (candidates found but rejected) or U_MEMORY_ALLOCATION_ERROR. */
U_CAPI UDataMemory *U_EXPORT2 udata_openChoice(const char *path, const char *type, const char *name,
                                               UDataMemoryIsAcceptable *isAcceptable, void *context,
                                               UErrorCode *status);

/* Releases the item (and the file mapping it owns). Null does nothing. */
U_CAPI void U_EXPORT2 udata_close(UDataMemory *pData);

/* The payload: the item's bytes after its header; null for a null item. */
U_CAPI const void *U_EXPORT2 udata_getMemory(UDataMemory *pData);

/* The payload's length in bytes, or -1 when it is not known. */
U_CAPI int32_t U_EXPORT2 udata_getLength(const UDataMemory *pData);

/* The item's header (its first byte), or null. */
U_CAPI const void *U_EXPORT2 udata_getRawMemory(const UDataMemory *pData);

/* Copies the item's UDataInfo: set pInfo->size to the size of your record
 * before the call; on return it is the number of bytes filled (0 for a null
 * item). */
U_CAPI void U_EXPORT2 udata_getInfo(UDataMemory *pData, UDataInfo *pInfo);

/* Installs an application-supplied package as the library's own data, before
 * the library's own data is first used. U_USING_DEFAULT_WARNING when it is
 * already established. The memory stays the caller's and must outlive its
 * use (until u_cleanup). */
U_CAPI void U_EXPORT2 udata_setCommonData(const void *data, UErrorCode *status);

/* Registers an application-supplied package under the base name of
 * packageName, so that requests for that package find it without files.
 * U_USING_DEFAULT_WARNING when a package of that name is already cached. */
U_CAPI void U_EXPORT2 udata_setAppData(const char *packageName, const void *data,
                                       UErrorCode *status);

/* Sets the order in which loose files and packages are searched. */
U_CAPI void U_EXPORT2 udata_setFileAccess(UDataFileAccess access, UErrorCode *status);

/* Sets the data directory: a list of directories and package files separated
 * by ';'. '\\' is stored as '/'. Null or "" stores the empty string. */
U_CAPI void U_EXPORT2 u_setDataDirectory(const char *directory);

/* The data directory; initialised from the environment variable "ZYL_DATA"
 * on first use (empty when it is not set). */
U_CAPI const char *U_EXPORT2 u_getDataDirectory(void);

/* One entry of a package, handed to a udata_enumPackageEntries callback:
 * the full entry name ("zyldt41l/uprops.zyl"), the entry's UDataInfo and its
 * length in bytes including its header (-1 when not known). Return FALSE to
 * stop the enumeration. */
typedef UBool U_EXPORT2 UDataPackageEntryFn(void *context, const char *entryName,
                                            const UDataInfo *info, int32_t length);

/* Lists the entries of a package in table-of-contents order: with a null
 * packageFile the library's own data (as udata_open(null, ...) finds it),
 * otherwise the package file of that file-system name, which is mapped,
 * validated and released again. fn may be null to count only. Returns the
 * number of entries, or 0 with U_FILE_ACCESS_ERROR (no such file) or
 * U_INVALID_FORMAT_ERROR (not a valid package). */
U_CAPI int32_t U_EXPORT2 udata_enumPackageEntries(const char *packageFile, UDataPackageEntryFn *fn,
                                                  void *context, UErrorCode *status);

#endif /* ZYL_DATA_H */
