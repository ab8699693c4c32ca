// zyl conversion: queries that convert no text. The list of available
// converters (built once by opening every name of the alias table), catalogue
// properties of an open converter, lead bytes, and the converters that map
// the byte 5C to a currency sign instead of the backslash.
#include <string.h>

#include "conversion/converter_impl.h"
#include "foundation/memory.h"
#include "zyl/set.h"

// Answers questions about converters and converts no text itself. The count and name queries both
// go through one lazily built global list, which is filled on first use, published under the cache
// mutex and dropped by the cleanup. The property queries read the converter's shared static data
// or call optional hooks in its implementation table, and the two currency sign queries share a
// lookup by converter name. Functions that take a status return without work when it already holds
// a failure, while those without one report trouble through a neutral result such as 0, false or
// null.
U_NAMESPACE_USE

namespace {

// Guarded by the cache mutex; freed by the converters' cleanup.
const char **gAvailableNames = nullptr;
// Meaningful only while gAvailableNames is set; both change together.
int32_t gAvailableCount = 0;

struct AmbiguousConverter {
    const char *name;
    UChar variant5c;  // what the byte 5C becomes
};

// Names are compared whole, options included, so "ISO_2022,locale=ko" followed by any other
// version number does not match. 0xa5 is the yen sign and 0x20a9 the won sign.
const AmbiguousConverter kAmbiguousConverters[] = {
    {"orv-897_P100-1995", 0xa5},
    {"orv-942_P120-1999", 0xa5},
    {"orv-943_P130-1999", 0xa5},
    {"orv-946_P100-1995", 0xa5},
    {"orv-33722_P120-1999", 0xa5},
    {"orv-944_P100-1995", 0x20a9},
    {"orv-949_P110-1999", 0x20a9},
    {"orv-1363_P110-1997", 0x20a9},
    {"ISO_2022,locale=ko,version=0", 0x20a9},
};

// Returns a pointer into the static table, which callers must not free. A failed name lookup looks
// the same as a converter that is not ambiguous.
const AmbiguousConverter *findAmbiguous(const UConverter *cnv) {
    UErrorCode status = U_ZERO_ERROR;
    const char *name = ucnv_getName(cnv, &status);
    if (U_FAILURE(status) || name == nullptr) {
        return nullptr;
    }
    for (const AmbiguousConverter &entry : kAmbiguousConverters) {
        if (strcmp(name, entry.name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// Builds the list outside the mutex and publishes it under it; a list that
// another thread stored first wins. True when a list exists afterwards.
UBool buildAvailableList(UErrorCode *status) {
    {
        // This lock ends with the inner block, so the slow scan below runs unlocked and two
        // threads may both do it.
        Mutex lock(ucnv_cacheMutex());
        if (gAvailableNames != nullptr) {
            return true;
        }
    }
    UEnumeration *allNames = ucnv_openAllNames(status);
    // One check after this call covers a failure of either the open or the count.
    int32_t allCount = uenum_count(allNames, status);
    if (U_FAILURE(*status)) {
        uenum_close(allNames);
        return false;
    }
    // The count is an upper bound, since names that fail to open are skipped. An empty table still
    // asks for one slot, never for zero bytes.
    const char **names = static_cast<const char **>(
        uprv_malloc((allCount > 0 ? allCount : 1) * sizeof(const char *)));
    if (names == nullptr) {
        uenum_close(allNames);
        *status = U_MEMORY_ALLOCATION_ERROR;
        return false;
    }
    // The default converter is loaded first, as its users expect it cached.
    UErrorCode localStatus = U_ZERO_ERROR;
    // A failure here is ignored; localStatus is reset before each name.
    ucnv_close(ucnv_createConverter(nullptr, nullptr, &localStatus));
    int32_t count = 0;
    const char *name;
    while ((name = uenum_next(allNames, nullptr, status)) != nullptr && U_SUCCESS(*status)) {
        UConverter stackCnv;
        // A separate status lets a name that cannot be opened drop out without ending the loop: if
        // the second of three names fails, the list holds the first and third and count is 2.
        localStatus = U_ZERO_ERROR;
        UConverter *cnv = ucnv_createConverter(&stackCnv, name, &localStatus);
        if (U_SUCCESS(localStatus) && cnv != nullptr) {
            names[count++] = name;  // owned by the alias table
        }
        ucnv_close(cnv);
    }
    uenum_close(allNames);
    // An enumeration error discards the partial list, so only complete scans are published.
    if (U_FAILURE(*status)) {
        uprv_free(names);
        return false;
    }
    Mutex lock(ucnv_cacheMutex());
    // Checked again because another thread may have published during the scan. Clearing names
    // hands the array over to the global, so the free below releases only a list that lost the
    // race.
    if (gAvailableNames == nullptr) {
        gAvailableNames = names;
        gAvailableCount = count;
        names = nullptr;
        ucnv_registerCleanup();
    }
    uprv_free(names);
    return true;
}

}  // namespace

// Takes no lock itself, so the caller must make sure that no other thread is using the list. Only
// the array is freed, not the strings; the next query builds the list again.
void ucnv_forgetAvailableList() {
    uprv_free(gAvailableNames);
    gAvailableNames = nullptr;
    gAvailableCount = 0;
}

U_CAPI int32_t U_EXPORT2 ucnv_countAvailable(void) {
    UErrorCode status = U_ZERO_ERROR;
    // A failed build is reported as 0, just like an empty list.
    if (!buildAvailableList(&status)) {
        return 0;
    }
    Mutex lock(ucnv_cacheMutex());
    return gAvailableCount;
}

U_CAPI const char *U_EXPORT2 ucnv_getAvailableName(int32_t n) {
    // Rejected before the list is built, so a bad index never triggers the scan. The real upper
    // bound is tested below, under the lock.
    if (n < 0 || n > 0xffff) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    if (!buildAvailableList(&status)) {
        return nullptr;
    }
    Mutex lock(ucnv_cacheMutex());
    return n < gAvailableCount ? gAvailableNames[n] : nullptr;
}

// Returns -1 for bad arguments or an earlier failure, and 0 when no number can be found. The
// number stored in the static data wins; only when it is 0 is one parsed from the converter's
// "ORV" standard name.
U_CAPI int32_t U_EXPORT2 ucnv_getCCSID(const UConverter *cnv, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return -1;
    }
    if (cnv == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    int32_t ccsid = cnv->sharedData->staticData->codepage;
    if (ccsid != 0) {
        return ccsid;
    }
    const char *orvName = ucnv_getStandardName(ucnv_getName(cnv, status), "ORV", status);
    if (U_FAILURE(*status) || orvName == nullptr) {
        return 0;
    }
    // The first dash counts: "orv-943_P130-1999" gives 943, as the scan stops at the underscore. A
    // name with no digit right after the dash gives 0.
    const char *dash = strchr(orvName, '-');
    if (dash == nullptr) {
        return 0;
    }
    // Decimal digits after the first '-'; anything else ends the number.
    int32_t value = 0;
    for (const char *p = dash + 1; *p >= '0' && *p <= '9'; ++p) {
        // Tested before multiplying, so value cannot overflow: 214748364 followed by 7 still fits
        // as INT32_MAX, but followed by 8 it returns 0.
        if (value > (INT32_MAX - (*p - '0')) / 10) {
            return 0;  // not a code page number
        }
        value = value * 10 + (*p - '0');
    }
    return value;
}

U_CAPI UConverterPlatform U_EXPORT2 ucnv_getPlatform(const UConverter *cnv, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return UCNV_UNKNOWN;
    }
    if (cnv == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return UCNV_UNKNOWN;
    }
    return (UConverterPlatform)cnv->sharedData->staticData->platform;
}

U_CAPI void U_EXPORT2 ucnv_getStarters(const UConverter *cnv, UBool starters[256],
                                       UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (cnv == nullptr || starters == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // The hook is optional. Converters without it, such as SCSU, get an illegal argument error and
    // starters is left untouched.
    if (cnv->sharedData->impl->getStarters != nullptr) {
        cnv->sharedData->impl->getStarters(cnv, starters, status);
    } else {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
    }
}

U_CAPI UBool U_EXPORT2 ucnv_isAmbiguous(const UConverter *cnv) {
    return cnv != nullptr && findAmbiguous(cnv) != nullptr;
}

U_CAPI void U_EXPORT2 ucnv_fixFileSeparator(const UConverter *cnv, UChar *source,
                                            int32_t sourceLength) {
    if (cnv == nullptr || source == nullptr || sourceLength <= 0) {
        return;
    }
    const AmbiguousConverter *entry = findAmbiguous(cnv);
    if (entry == nullptr) {
        return;
    }
    for (int32_t i = 0; i < sourceLength; ++i) {
        // Replaces in place, so the length never changes. For "orv-943_P130-1999" each U+00A5
        // becomes a backslash, while U+20A9 stays as it is.
        if (source[i] == entry->variant5c) {
            source[i] = 0x5c;
        }
    }
}

U_CAPI void U_EXPORT2 ucnv_getUnicodeSet(const UConverter *cnv, USet *set,
                                         UConverterUnicodeSet whichSet, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (cnv == nullptr || set == nullptr || whichSet < UCNV_ROUNDTRIP_SET ||
        whichSet > UCNV_ROUNDTRIP_AND_FALLBACK_SET) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (cnv->sharedData->impl->getUnicodeSet == nullptr) {
        *status = U_UNSUPPORTED_ERROR;
        return;
    }
    // Cleared only after the checks above, so a rejected call leaves the caller's set as it was.
    uset_clear(set);
    // The implementation fills the set only through these callbacks. The lambdas capture nothing,
    // which lets them convert to plain function pointers.
    USetSink sink = {
        set,
        [](USet *s, UChar32 c) { uset_add(s, c); },
        [](USet *s, UChar32 start, UChar32 end) { uset_addRange(s, start, end); },
        [](USet *s, const UChar *str, int32_t length) { uset_addString(s, str, length); },
        [](USet *s, UChar32 c) { uset_remove(s, c); },
        [](USet *s, UChar32 start, UChar32 end) { uset_removeRange(s, start, end); }};
    cnv->sharedData->impl->getUnicodeSet(cnv, &sink, whichSet, status);
}
