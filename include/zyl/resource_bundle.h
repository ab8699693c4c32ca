/*
 * zyl: resource bundles and message catalogs.
 *
 * A resource bundle is one data item of type "res" per locale and package,
 * holding a tree of typed resources: strings, binaries, integers, integer
 * vectors, arrays and tables keyed by invariant-character strings, and
 * aliases to resources elsewhere. ures_open finds a locale's bundle with
 * fallback: de_AT falls back to de, then to the default locale, then to
 * "root"; a key missing at the top level of a bundle is looked up in the
 * bundles it falls back to. Fallback is reported by warnings, never errors:
 * U_USING_FALLBACK_WARNING when the data comes from a parent locale,
 * U_USING_DEFAULT_WARNING when it comes from the default locale or root.
 *
 * A package path of null means the library's own data; "ZYLDATA" too; any
 * other path names a package as udata_open takes it ("mypkg", a file-system
 * path to mypkg.dat, or "zyldt41l-brkitr" for a tree of our own package).
 * Loaded bundle files are shared by all open bundles through a process-wide
 * cache and released by u_cleanup.
 *
 * Strings, binaries and vectors are returned as pointers into the loaded
 * data, valid until the last bundle that references the data is closed and
 * a cleanup runs. Sub-resources are returned in a bundle record: the
 * caller's fillIn (reused; see ures_initStackObject) or a new one when
 * fillIn is null. Every record that the library allocates is released with
 * ures_close.
 */
#ifndef ZYL_RESOURCE_BUNDLE_H
#define ZYL_RESOURCE_BUNDLE_H

#include "zyl/enumeration.h"
#include "zyl/platform.h"
#include "zyl/status.h"
#include "zyl/version.h"

#define ures_open ures_open_4_1
#define ures_openDirect ures_openDirect_4_1
#define ures_openU ures_openU_4_1
#define ures_openFillIn ures_openFillIn_4_1
#define ures_initStackObject ures_initStackObject_4_1
#define ures_close ures_close_4_1
#define ures_openAvailableLocales ures_openAvailableLocales_4_1
#define ures_getString ures_getString_4_1
#define ures_getBinary ures_getBinary_4_1
#define ures_getIntVector ures_getIntVector_4_1
#define ures_getInt ures_getInt_4_1
#define ures_getUInt ures_getUInt_4_1
#define ures_getType ures_getType_4_1
#define ures_getKey ures_getKey_4_1
#define ures_getSize ures_getSize_4_1
#define ures_getLocale ures_getLocale_4_1
#define ures_getLocaleByType ures_getLocaleByType_4_1
#define ures_getVersionNumber ures_getVersionNumber_4_1
#define ures_getVersion ures_getVersion_4_1
#define ures_getUTF8String ures_getUTF8String_4_1
#define ures_getUTF8StringByIndex ures_getUTF8StringByIndex_4_1
#define ures_getUTF8StringByKey ures_getUTF8StringByKey_4_1
#define ures_getByKey ures_getByKey_4_1
#define ures_getByIndex ures_getByIndex_4_1
#define ures_getNextResource ures_getNextResource_4_1
#define ures_getStringByKey ures_getStringByKey_4_1
#define ures_getStringByIndex ures_getStringByIndex_4_1
#define ures_getNextString ures_getNextString_4_1
#define ures_resetIterator ures_resetIterator_4_1
#define ures_hasNext ures_hasNext_4_1
#define ures_getByKeyWithFallback ures_getByKeyWithFallback_4_1
#define ures_getStringByKeyWithFallback ures_getStringByKeyWithFallback_4_1
#define ures_findResource ures_findResource_4_1
#define ures_findSubResource ures_findSubResource_4_1
#define ures_countArrayItems ures_countArrayItems_4_1
#define ures_getFunctionalEquivalent ures_getFunctionalEquivalent_4_1
#define ures_getKeywordValues ures_getKeywordValues_4_1
#define u_catopen u_catopen_4_1
#define u_catclose u_catclose_4_1
#define u_catgets u_catgets_4_1

/* The type of a resource. A 32-bit table (type 4 in the data) is reported
 * as URES_TABLE. */
typedef enum UResType {
    URES_NONE = -1, /* the null bundle */
    URES_STRING = 0,
    URES_BINARY = 1,
    URES_TABLE = 2,
    URES_ALIAS = 3,
    URES_INT = 7,
    URES_ARRAY = 8,
    URES_INT_VECTOR = 14,
    URES_LIMIT = 16
} UResType;

/* A resource word: bits 28..31 the type, bits 0..27 the offset of its body in
 * 32-bit words (or an integer's value). */
typedef uint32_t Resource;

/* One loaded bundle file: where its data is and how far it reaches. Every
 * read is checked against these bounds, so a malformed item yields errors,
 * never reads outside the item. */
typedef struct ResourceData {
    struct UDataMemory *data; /* the opened item, null when none */
    const int32_t *pRoot;     /* the first word of the payload */
    Resource rootRes;         /* the root table */
    int32_t length;           /* the payload's length in 32-bit words */
    int32_t keysStart;        /* byte offsets: a key must start in [keysStart, keysLimit) */
    int32_t keysLimit;
    UBool noFallback; /* attribute bit 0: never fall back to parent locales */
} ResourceData;

/* One entry of the process-wide cache of loaded bundle files. Opaque. */
typedef struct UResourceDataEntry UResourceDataEntry;

/* An open bundle or sub-resource. Treat as opaque; a caller may place one on
 * its stack after ures_initStackObject and pass it as fillIn. */
typedef struct UResourceBundle {
    const char *fKey;                  /* the key in its parent table, or null */
    UResourceDataEntry *fData;         /* the entry where the resource lives */
    char *fVersion;                    /* cached by ures_getVersionNumber */
    UResourceDataEntry *fTopLevelData; /* the entry of the bundle that was opened */
    char *fResPath;                    /* keys (or indexes) from the top, each followed by '/' */
    ResourceData fResData;             /* copy of the entry's loaded data */
    char fResBuf[64];                  /* fResPath's inline storage */
    int32_t fResPathLen;
    Resource fRes;
    UBool fHasFallback;
    UBool fIsTopLevel;
    uint32_t fMagic1; /* 19700503 and 19641227: allocated by the library; 0 0: the caller's */
    uint32_t fMagic2;
    int32_t fIndex; /* iteration position, -1 before the first item */
    int32_t fSize;
} UResourceBundle;

/* Opens the bundle of localeID (reduced to its base name; null: the default
 * locale, "": root) in the package, with fallback. */
U_CAPI UResourceBundle *U_EXPORT2 ures_open(const char *packageName, const char *localeID,
                                            UErrorCode *status);
/* Opens the bundle of exactly that name, without fallback: a name without
 * its own data file gives U_MISSING_RESOURCE_ERROR. */
U_CAPI UResourceBundle *U_EXPORT2 ures_openDirect(const char *packageName, const char *name,
                                                  UErrorCode *status);
/* ures_open with a UTF-16 package path (at most 1023 units). */
U_CAPI UResourceBundle *U_EXPORT2 ures_openU(const UChar *packageName, const char *localeID,
                                             UErrorCode *status);
/* ures_open into the caller's record, releasing what it held. */
U_CAPI void U_EXPORT2 ures_openFillIn(UResourceBundle *r, const char *packageName,
                                      const char *localeID, UErrorCode *status);
/* Zeroes a caller's record and marks it as the caller's. */
U_CAPI void U_EXPORT2 ures_initStackObject(UResourceBundle *resB);
/* Releases a bundle; frees the record when the library allocated it. Null
 * is accepted. */
U_CAPI void U_EXPORT2 ures_close(UResourceBundle *resB);
/* The keys of "InstalledLocales" in the package's "res_index" bundle. */
U_CAPI UEnumeration *U_EXPORT2 ures_openAvailableLocales(const char *packageName,
                                                         UErrorCode *status);

/* Reading a resource. */
U_CAPI const UChar *U_EXPORT2 ures_getString(const UResourceBundle *resB, int32_t *len,
                                             UErrorCode *status);
/* Null for an empty binary. */
U_CAPI const uint8_t *U_EXPORT2 ures_getBinary(const UResourceBundle *resB, int32_t *len,
                                               UErrorCode *status);
/* Null for an empty vector. */
U_CAPI const int32_t *U_EXPORT2 ures_getIntVector(const UResourceBundle *resB, int32_t *len,
                                                  UErrorCode *status);
/* An integer's 28 bits, sign-extended from bit 27 or unsigned; -1 (all bits
 * set) on error. */
U_CAPI int32_t U_EXPORT2 ures_getInt(const UResourceBundle *resB, UErrorCode *status);
U_CAPI uint32_t U_EXPORT2 ures_getUInt(const UResourceBundle *resB, UErrorCode *status);
U_CAPI UResType U_EXPORT2 ures_getType(const UResourceBundle *resB);
U_CAPI const char *U_EXPORT2 ures_getKey(const UResourceBundle *resB);
U_CAPI int32_t U_EXPORT2 ures_getSize(const UResourceBundle *resB);
/* The name of the bundle file where the resource lives. */
U_CAPI const char *U_EXPORT2 ures_getLocale(const UResourceBundle *resB, UErrorCode *status);

typedef enum ULocDataLocaleType {
    ULOC_ACTUAL_LOCALE = 0,    /* where the data was found */
    ULOC_VALID_LOCALE = 1,     /* the bundle that was opened */
    ULOC_REQUESTED_LOCALE = 2, /* not kept: null */
    ULOC_DATA_LOCALE_TYPE_LIMIT = 3
} ULocDataLocaleType;
U_CAPI const char *U_EXPORT2 ures_getLocaleByType(const UResourceBundle *resB,
                                                  ULocDataLocaleType type, UErrorCode *status);
/* The bundle's "Version" string, "0" when it has none. */
U_CAPI const char *U_EXPORT2 ures_getVersionNumber(const UResourceBundle *resB);
U_CAPI void U_EXPORT2 ures_getVersion(const UResourceBundle *resB, UVersionInfo versionInfo);

/* The string as UTF-8 in dest (capacity *length in, the UTF-8 length out).
 * Without forceCopy the result may stand anywhere in dest (the returned
 * pointer says where) or, for an empty string, be a constant. */
U_CAPI const char *U_EXPORT2 ures_getUTF8String(const UResourceBundle *resB, char *dest,
                                                int32_t *length, UBool forceCopy,
                                                UErrorCode *status);
U_CAPI const char *U_EXPORT2 ures_getUTF8StringByIndex(const UResourceBundle *resB, int32_t index,
                                                       char *dest, int32_t *length, UBool forceCopy,
                                                       UErrorCode *status);
U_CAPI const char *U_EXPORT2 ures_getUTF8StringByKey(const UResourceBundle *resB, const char *key,
                                                     char *dest, int32_t *length, UBool forceCopy,
                                                     UErrorCode *status);

/* Navigation. A key missing at the top level of a bundle opened with
 * fallback is looked up in its parents (with a fallback warning). */
U_CAPI UResourceBundle *U_EXPORT2 ures_getByKey(const UResourceBundle *resB, const char *key,
                                                UResourceBundle *fillIn, UErrorCode *status);
U_CAPI UResourceBundle *U_EXPORT2 ures_getByIndex(const UResourceBundle *resB, int32_t indexR,
                                                  UResourceBundle *fillIn, UErrorCode *status);
U_CAPI UResourceBundle *U_EXPORT2 ures_getNextResource(UResourceBundle *resB,
                                                       UResourceBundle *fillIn, UErrorCode *status);
/* A table or array item gives null with length 0 and no error. */
U_CAPI const UChar *U_EXPORT2 ures_getStringByKey(const UResourceBundle *resB, const char *key,
                                                  int32_t *len, UErrorCode *status);
U_CAPI const UChar *U_EXPORT2 ures_getStringByIndex(const UResourceBundle *resB, int32_t indexS,
                                                    int32_t *len, UErrorCode *status);
U_CAPI const UChar *U_EXPORT2 ures_getNextString(UResourceBundle *resB, int32_t *len,
                                                 const char **key, UErrorCode *status);
U_CAPI void U_EXPORT2 ures_resetIterator(UResourceBundle *resB);
U_CAPI UBool U_EXPORT2 ures_hasNext(const UResourceBundle *resB);
/* Looks the key up at this resource's path in every bundle of the chain. */
U_CAPI UResourceBundle *U_EXPORT2 ures_getByKeyWithFallback(const UResourceBundle *resB,
                                                            const char *inKey,
                                                            UResourceBundle *fillIn,
                                                            UErrorCode *status);
U_CAPI const UChar *U_EXPORT2 ures_getStringByKeyWithFallback(const UResourceBundle *resB,
                                                              const char *inKey, int32_t *len,
                                                              UErrorCode *status);
/* Opens [/package/]locale/key/key... and walks it. */
U_CAPI UResourceBundle *U_EXPORT2 ures_findResource(const char *pathToResource,
                                                    UResourceBundle *fillIn, UErrorCode *status);
/* Walks key/key... from a bundle. */
U_CAPI UResourceBundle *U_EXPORT2 ures_findSubResource(const UResourceBundle *resB,
                                                       char *pathToResource,
                                                       UResourceBundle *fillIn, UErrorCode *status);
/* The item count of the resource at key. */
U_CAPI int32_t U_EXPORT2 ures_countArrayItems(const UResourceBundle *resourceBundle,
                                              const char *resourceKey, UErrorCode *status);

/* The locale and keyword value that a resource by keyword (such as a
 * collation type) really comes from, as locale@keyword=value. */
U_CAPI int32_t U_EXPORT2 ures_getFunctionalEquivalent(char *result, int32_t resultCapacity,
                                                      const char *path, const char *resName,
                                                      const char *keyword, const char *locid,
                                                      UBool *isAvailable, UBool omitDefault,
                                                      UErrorCode *status);
/* Every value of keyword (the item keys of the table of that name) in the
 * available locales of the package. */
U_CAPI UEnumeration *U_EXPORT2 ures_getKeywordValues(const char *path, const char *keyword,
                                                     UErrorCode *status);

/* Message catalogs: bundles whose keys are "SET%MESSAGE" in decimal. */
typedef UResourceBundle *u_nl_catd;
U_CAPI u_nl_catd U_EXPORT2 u_catopen(const char *name, const char *locale, UErrorCode *ec);
U_CAPI void U_EXPORT2 u_catclose(u_nl_catd catd);
/* The message's string, or s (with its length) and the failure in ec. */
U_CAPI const UChar *U_EXPORT2 u_catgets(u_nl_catd catd, int32_t set_num, int32_t msg_num,
                                        const UChar *s, int32_t *len, UErrorCode *ec);

#endif /* ZYL_RESOURCE_BUNDLE_H */
