// What a package holds: its installed locales ("InstalledLocales" in
// "res_index"), the values of a keyword across them, and the functional
// equivalent of a locale for a resource chosen by keyword.
#include <string.h>

#include "foundation/memory.h"
#include "foundation/platform_utils.h"
#include "zyl/invariant.h"
#include "zyl/locale_id.h"
#include "zyl/resource_bundle.h"
#include "zyl/termination.h"

namespace {

// The two bundle records an available-locale enumeration holds: the table
// and the current item.
struct LocalesContext {
    UResourceBundle installed;
    UResourceBundle current;
};

// Frees everything ures_openAvailableLocales allocated, the enumeration included. The records are
// embedded in ctx, so they must be closed before its memory goes.
void U_EXPORT2 closeLocales(UEnumeration *en) {
    LocalesContext *ctx = static_cast<LocalesContext *>(en->context);
    if (ctx != nullptr) {
        ures_close(&ctx->current);
        ures_close(&ctx->installed);
        uprv_free(ctx);
    }
    uprv_free(en);
}

int32_t U_EXPORT2 countLocales(UEnumeration *en, UErrorCode *) {
    // This is the size of the whole table, however far the iteration has come.
    return ures_getSize(&(static_cast<LocalesContext *>(en->context))->installed);
}

// The locale names are the keys of the table; its values are not read. Null means either the end
// or a failure, and only status tells the two apart.
const char *U_EXPORT2 nextLocale(UEnumeration *en, int32_t *resultLength, UErrorCode *status) {
    LocalesContext *ctx = static_cast<LocalesContext *>(en->context);
    const char *key = nullptr;
    if (ures_hasNext(&ctx->installed)) {
        UResourceBundle *item = ures_getNextResource(&ctx->installed, &ctx->current, status);
        if (U_SUCCESS(*status)) key = ures_getKey(item);
    }
    if (resultLength != nullptr) *resultLength = key != nullptr ? (int32_t)strlen(key) : 0;
    return key;
}

void U_EXPORT2 resetLocales(UEnumeration *en, UErrorCode *) {
    ures_resetIterator(&(static_cast<LocalesContext *>(en->context))->installed);
}

// Size of the name and value buffers in the functional equivalent. The copy helpers below assume a
// destination of this size and cut longer input to 1023 characters plus the NUL.
const size_t kBuffer = 1024;

// s is read by length and needs no NUL of its own.
void copyInvariant(const UChar *s, int32_t length, char *dest) {
    int32_t n = length < (int32_t)kBuffer - 1 ? length : (int32_t)kBuffer - 1;
    u_UCharsToChars(s, dest, n);
    dest[n] = 0;
}

void copyName(char *dest, const char *src) {
    size_t n = strlen(src);
    if (n > kBuffer - 1) n = kBuffer - 1;
    memcpy(dest, src, n);
    dest[n] = 0;
}

// Searches from the enumeration's current position and consumes it, so it needs a fresh or reset
// one. The match is exact: "de" does not match "de_CH". False can also mean that the iteration
// failed, which status shows.
bool isInList(UEnumeration *locales, const char *name, UErrorCode *status) {
    const char *l;
    while ((l = uenum_next(locales, nullptr, status)) != nullptr) {
        if (strcmp(l, name) == 0) return true;
    }
    return false;
}

// The "default" string of a keyword table into defVal; true when present.
bool readDefault(UResourceBundle *table, char *defVal) {
    // A private status keeps a missing default from counting as the caller's failure. An empty
    // string is treated as missing too, and defVal is then left as it was.
    UErrorCode s = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar *d = ures_getStringByKey(table, "default", &length, &s);
    if (U_FAILURE(s) || d == nullptr || length == 0) return false;
    copyInvariant(d, length, defVal);
    return true;
}

// Steps 3 and 4 of the functional equivalent: the first locale from base up
// whose resName table has kwVal; full becomes it ("root" for the empty name).
void findValue(const char *path, const char *resName, const char *base, const char *kwVal,
               char *defVal, char *defLoc, char *full, UResourceBundle *bund1,
               UResourceBundle *bund2, UErrorCode *status) {
    // parent is the locale to try next and found the one just tried. From "de_CH" the rounds open
    // "de_CH", "de" and then the empty name; after that last round found is empty and the loop
    // ends. full must be empty on entry, since a non-empty full is the signal that the value was
    // found.
    char parent[kBuffer], found[kBuffer];
    copyName(parent, base);
    copyName(found, base);
    do {
        UErrorCode subStatus = U_ZERO_ERROR;
        UResourceBundle *res = ures_open(path, parent, &subStatus);
        if (U_FAILURE(subStatus)) {
            *status = subStatus;
        } else if (subStatus == U_ZERO_ERROR) {
            // Reached only when the open gave no warning. A fallback or default warning means
            // another locale's bundle was opened, and its content must not be credited to parent.
            // The lookups below are held to the same test.
            ures_getByKey(res, resName, bund1, &subStatus);
            if (subStatus == U_ZERO_ERROR) {
                ures_getByKey(bund1, kwVal, bund2, &subStatus);
                if (subStatus == U_ZERO_ERROR) {
                    copyName(full, *parent != 0 ? parent : "root");
                    // The default known so far came from a more specific locale than the one that
                    // has the value, so it is replaced by the default that applies at full. With
                    // defLoc "de_CH" and full "de", 5 > 2, so the default of "de" is read and
                    // defLoc becomes "de". The caller compares against this when it decides
                    // whether to omit the value.
                    if (strlen(defLoc) > strlen(full) && readDefault(bund1, defVal)) {
                        copyName(defLoc, full);
                    }
                }
            }
        }
        // A resource missing at this level only means moving up, so its error is cleared before
        // the parent is computed.
        subStatus = U_ZERO_ERROR;
        copyName(found, parent);
        uloc_getParent(found, parent, (int32_t)kBuffer - 1, &subStatus);
        ures_close(res);
    } while (full[0] == 0 && found[0] != 0 && U_SUCCESS(*status));
}

}  // namespace

U_CAPI UEnumeration *U_EXPORT2 ures_openAvailableLocales(const char *path, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    UEnumeration *en = static_cast<UEnumeration *>(uprv_malloc(sizeof(UEnumeration)));
    LocalesContext *ctx = static_cast<LocalesContext *>(uprv_malloc(sizeof(LocalesContext)));
    if (en == nullptr || ctx == nullptr) {
        // Either allocation may have succeeded alone, so both are released.
        uprv_free(en);
        uprv_free(ctx);
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    ures_initStackObject(&ctx->installed);
    ures_initStackObject(&ctx->current);
    // Errors of the open and of the lookup gather in status and are checked once below. The index
    // bundle can be closed right away because the enumeration works from ctx->installed.
    UResourceBundle *index = ures_openDirect(path, "res_index", status);
    ures_getByKey(index, "InstalledLocales", &ctx->installed, status);
    ures_close(index);
    // The callbacks are not set yet, so the pieces are released by hand here; from the return on,
    // closeLocales does it.
    if (U_FAILURE(*status)) {
        ures_close(&ctx->installed);
        uprv_free(ctx);
        uprv_free(en);
        return nullptr;
    }
    memset(en, 0, sizeof(*en));
    en->context = ctx;
    en->close = closeLocales;
    en->count = countLocales;
    en->uNext = uenum_unextDefault;
    en->next = nextLocale;
    en->reset = resetLocales;
    return en;
}

// Works in stages: split locid into base name and keyword value, find the default value from base
// upwards, find the locale that has the wanted value, and write the result. If the wanted value
// exists nowhere, the default is searched for instead. A null result with capacity 0 is accepted,
// so a caller can ask for the length alone.
U_CAPI int32_t U_EXPORT2 ures_getFunctionalEquivalent(char *result, int32_t resultCapacity,
                                                      const char *path, const char *resName,
                                                      const char *keyword, const char *locid,
                                                      UBool *isAvailable, UBool omitDefault,
                                                      UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (resultCapacity < 0 || (resultCapacity > 0 && result == nullptr) || keyword == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    char kwVal[kBuffer] = "", defVal[kBuffer] = "", defLoc[kBuffer] = "", base[kBuffer] = "";
    char full[kBuffer] = "", parent[kBuffer], found[kBuffer];
    UErrorCode subStatus = U_ZERO_ERROR;
    uloc_getKeywordValue(locid, keyword, kwVal, (int32_t)kBuffer - 1, &subStatus);
    // An explicit "default" is handled like an absent keyword: kwVal is filled in once the default
    // has been read.
    if (strcmp(kwVal, "default") == 0) kwVal[0] = 0;
    uloc_getBaseName(locid, base, (int32_t)kBuffer - 1, &subStatus);
    if (isAvailable != nullptr && U_SUCCESS(subStatus)) {
        UEnumeration *locales = ures_openAvailableLocales(path, &subStatus);
        *isAvailable = true;
        // Only base itself counts here, not a parent that would serve in its place. The first
        // ures_open below can still turn the answer to false.
        if (U_SUCCESS(subStatus)) *isAvailable = isInList(locales, base, &subStatus);
        uenum_close(locales);
    }
    if (U_FAILURE(subStatus)) {
        *status = subStatus;
        return 0;
    }
    UResourceBundle bund1, bund2;
    ures_initStackObject(&bund1);
    ures_initStackObject(&bund2);
    // The default value, from base up.
    copyName(parent, base);
    copyName(found, base);
    do {
        subStatus = U_ZERO_ERROR;
        UResourceBundle *res = ures_open(path, parent, &subStatus);
        // Either warning means that the bundle opened is not the one for parent, which in the
        // first round is base.
        if ((subStatus == U_USING_FALLBACK_WARNING || subStatus == U_USING_DEFAULT_WARNING) &&
            isAvailable != nullptr) {
            *isAvailable = false;
        }
        isAvailable = nullptr;  // only the first round says whether base is available
        if (U_FAILURE(subStatus)) {
            *status = subStatus;
        } else if (subStatus == U_ZERO_ERROR) {
            ures_getByKey(res, resName, &bund1, &subStatus);
            if (subStatus == U_ZERO_ERROR && readDefault(&bund1, defVal)) {
                copyName(defLoc, parent);
                // With no value asked for, the default becomes the value to search for, and the
                // second search further down is then not needed.
                if (kwVal[0] == 0) copyName(kwVal, defVal);
            }
        }
        subStatus = U_ZERO_ERROR;
        if (res != nullptr) {
            const char *valid = ures_getLocaleByType(res, ULOC_VALID_LOCALE, &subStatus);
            copyName(found, valid != nullptr ? valid : "");
        }
        uloc_getParent(found, parent, (int32_t)kBuffer - 1, &subStatus);
        ures_close(res);
    } while (defVal[0] == 0 && found[0] != 0 && strcmp(found, "root") != 0 && U_SUCCESS(*status));
    // The locale that has the value; the default value when the asked one
    // exists nowhere.
    if (U_SUCCESS(*status)) {
        findValue(path, resName, base, kwVal, defVal, defLoc, full, &bund1, &bund2, status);
    }
    // When kwVal already equals defVal, a second search would only repeat the first, so it is
    // skipped.
    if (U_SUCCESS(*status) && full[0] == 0 && strcmp(kwVal, defVal) != 0) {
        copyName(kwVal, defVal);
        findValue(path, resName, base, kwVal, defVal, defLoc, full, &bund1, &bund2, status);
    }
    ures_close(&bund1);
    ures_close(&bund2);
    if (U_SUCCESS(*status)) {
        if (full[0] == 0) {
            *status = U_MISSING_RESOURCE_ERROR;
        } else if (omitDefault && strlen(defLoc) <= strlen(full) && strcmp(kwVal, defVal) == 0) {
            // The value is implied by the locale, so it is dropped; value then becomes null and
            // only full is written. For full and defLoc "de" with value and default both
            // "standard", the result is "de" when omitDefault is set.
            kwVal[0] = 0;
        }
    }
    if (U_FAILURE(*status)) {
        return u_terminateChars(result, resultCapacity, 0, status);
    }
    const char *value = kwVal[0] != 0 ? kwVal : !omitDefault ? defVal : nullptr;
    size_t fullLength = strlen(full), keywordLength = strlen(keyword);
    // The 2 counts "@" and "=". For "de@collation=standard" that gives 2 + 2 + 9 + 8 = 21.
    size_t length = fullLength + (value != nullptr ? 2 + keywordLength + strlen(value) : 0);
    if (length > INT32_MAX) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // full@keyword=value, copied as far as it fits.
    const char *pieces[] = {full, "@", keyword, "=", value};
    size_t at = 0;
    for (int i = 0; i < (value != nullptr ? 5 : 1); ++i) {
        for (const char *p = pieces[i]; *p != 0; ++p, ++at) {
            // at keeps counting past the capacity, so a short buffer gets the leading part, while
            // u_terminateChars receives the full length and can report the overflow.
            if (at < (size_t)resultCapacity) result[at] = *p;
        }
    }
    return u_terminateChars(result, resultCapacity, (int32_t)length, status);
}

// Collects the keys of the keyword's table in each installed locale, once each and in the order
// first seen, into one run of NUL-terminated names that the returned enumeration is opened on.
U_CAPI UEnumeration *U_EXPORT2 ures_getKeywordValues(const char *path, const char *keyword,
                                                     UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (keyword == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    const int32_t kValuesCapacity = 2048, kMaxValues = 511;
    char values[kValuesCapacity];
    const char *list[kMaxValues];
    int32_t used = 0, count = 0;
    UEnumeration *locales = ures_openAvailableLocales(path, status);
    if (U_FAILURE(*status)) return nullptr;
    UResourceBundle item, subItem;
    ures_initStackObject(&item);
    ures_initStackObject(&subItem);
    const char *locale;
    while (U_SUCCESS(*status) && (locale = uenum_next(locales, nullptr, status)) != nullptr) {
        // Each locale gets its own status, so one without a table for this keyword is passed over
        // and does not fail the whole listing.
        UErrorCode subStatus = U_ZERO_ERROR;
        UResourceBundle *bundle = ures_openDirect(path, locale, &subStatus);
        ures_getByKey(bundle, keyword, &item, &subStatus);
        while (U_SUCCESS(subStatus) && U_SUCCESS(*status) && ures_hasNext(&item)) {
            UResourceBundle *sub = ures_getNextResource(&item, &subItem, &subStatus);
            const char *k = U_SUCCESS(subStatus) ? ures_getKey(sub) : nullptr;
            // "default" names the preferred value and is not a value itself.
            if (k == nullptr || *k == 0 || strcmp(k, "default") == 0) continue;
            bool seen = false;
            for (int32_t i = 0; i < count && !seen; ++i) seen = strcmp(list[i], k) == 0;
            if (seen) continue;
            // Each value takes length + 1 bytes, and one more stays reserved for the end. With
            // used at 2040, a 6-character key just fits: 2040 + 6 + 2 = 2048.
            int32_t length = (int32_t)strlen(k);
            // Room for the value, its NUL and the list's final empty name.
            if (count >= kMaxValues || used + length + 2 > kValuesCapacity) {
                *status = U_ILLEGAL_ARGUMENT_ERROR;
                // Leaves only the inner loop; the bundle is still closed, and the failed status
                // then stops the outer one.
                break;
            }
            memcpy(values + used, k, (size_t)length + 1);
            list[count++] = values + used;
            used += length + 1;
        }
        ures_close(bundle);
    }
    // Ends the list with an empty name. The reserved byte guarantees the room, and with no values
    // at all the list is this single NUL.
    values[used++] = 0;
    ures_close(&item);
    ures_close(&subItem);
    uenum_close(locales);
    if (U_FAILURE(*status)) return nullptr;
    return uloc_openKeywordList(values, used, status);
}
