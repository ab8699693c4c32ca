// Display names of locales and their parts, from the tables "Languages",
// "Scripts", "Countries", "Variants", "Keys", "Types" and "Currencies" of the
// display locale's bundle; the flat uloc_getDisplay* functions and the
// Locale methods built on them.
//
// A name the data does not have is replaced by the code itself, with
// U_USING_DEFAULT_WARNING: display names never fail for missing data.
#include <stdlib.h>
#include <string.h>

#include "foundation/invariant.h"
#include "foundation/platform_utils.h"
#include "locale/locale_data.h"
#include "zyl/invariant.h"
#include "zyl/locale.h"
#include "zyl/locale_id.h"
#include "zyl/resource_bundle.h"
#include "zyl/string_functions.h"
#include "zyl/termination.h"

// Turns locale codes into readable names by looking them up in resource tables and copying the
// strings into the caller's buffer. The component functions and the keyword function meet in
// nameOrSubstitute, which calls lookupTableString and falls back to the code; currency values take
// their own path through the bundle. uloc_getDisplayName runs those functions piece by piece into
// a UCharSink, which counts the full length even past the end of the buffer. The Locale methods go
// through displayInto, which uses that length to retry with a larger buffer. Lookups run under a
// status of their own, so a missing name can become a warning.
U_NAMESPACE_BEGIN

namespace {

// Deprecated codes whose names the data keeps under their current codes.
struct Replacement {
    const char *deprecated;
    const char *current;
};
// Compared with strcmp, so a code matches only in the case written here. The search runs from the
// start and needs no sorted order.
const Replacement kLanguageReplacements[] = {
    {"in", "id"},
    {"iw", "he"},
    {"ji", "yi"},
    {"jw", "jv"},
};
const Replacement kCountryReplacements[] = {
    {"BU", "MM"}, {"CS", "RS"}, {"DY", "BJ"}, {"FX", "FR"}, {"HV", "BF"},
    {"NH", "VU"}, {"RH", "ZW"}, {"TP", "TL"}, {"YU", "RS"}, {"ZR", "CD"},
};

template <size_t N>
const char *findReplacement(const Replacement (&table)[N], const char *code) {
    for (const Replacement &r : table) {
        if (strcmp(r.deprecated, code) == 0) {
            return r.current;
        }
    }
    return nullptr;
}

// Only these two tables have replacements. An item of another table, such as "Scripts", gets null,
// and its failed lookup stands.
const char *replacementOf(const char *tableKey, const char *itemKey) {
    if (strcmp(tableKey, "Languages") == 0) {
        return findReplacement(kLanguageReplacements, itemKey);
    }
    if (strcmp(tableKey, "Countries") == 0) {
        return findReplacement(kCountryReplacements, itemKey);
    }
    return nullptr;
}

// A "Fallback" chain longer than this is taken for a loop.
constexpr int32_t kMaxFallbacks = 8;

}  // namespace

namespace locdata {

const UChar *lookupTableString(const char *path, const char *locale, const char *tableKey,
                               const char *subTableKey, const char *itemKey, int32_t *length,
                               UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    // The open has its own status, so that a warning already in *status does not get lost when
    // this bundle opens without one.
    UErrorCode openStatus = U_ZERO_ERROR;
    UResourceBundle *rb = ures_open(path, locale, &openStatus);
    if (U_FAILURE(openStatus)) {
        *status = openStatus;
        return nullptr;
    }
    // The default warning outranks the fallback warning: a fallback warning does not overwrite a
    // default warning that the caller passed in.
    if (openStatus == U_USING_DEFAULT_WARNING ||
        (openStatus == U_USING_FALLBACK_WARNING && *status != U_USING_DEFAULT_WARNING)) {
        *status = openStatus;
    }
    // The locales searched so far, for the "Fallback" chain's loop check.
    char searched[kMaxFallbacks + 1][ULOC_FULLNAME_CAPACITY];
    int32_t searchedCount = 0;
    UErrorCode nameStatus = U_ZERO_ERROR;
    // The base name has no keywords, so "de@collation=phonebook" is recorded as "de" and a chain
    // that comes back to "de" is noticed. If the name does not fit, nothing is recorded and the
    // check covers only the locales added later.
    uloc_getBaseName(locale, searched[searchedCount], ULOC_FULLNAME_CAPACITY, &nameStatus);
    searchedCount = nameStatus == U_ZERO_ERROR ? 1 : 0;

    UResourceBundle table, subTable;
    // Both are initialized before the loop because the cleanup after it closes them on every way
    // out, even when subTable was not used.
    ures_initStackObject(&table);
    ures_initStackObject(&subTable);
    const UChar *result = nullptr;
    // One round for each locale of the "Fallback" chain. It ends with a string, with an error in
    // *status, or with the next locale's bundle in rb for another round.
    for (;;) {
        UErrorCode errorCode = U_ZERO_ERROR;
        UResourceBundle *items = ures_getByKeyWithFallback(rb, tableKey, &table, &errorCode);
        if (subTableKey != nullptr) {
            items = ures_getByKeyWithFallback(items, subTableKey, &subTable, &errorCode);
        }
        if (U_FAILURE(errorCode)) {
            *status = errorCode;
            break;
        }
        result = ures_getStringByKeyWithFallback(items, itemKey, length, &errorCode);
        if (U_FAILURE(errorCode)) {
            // The code as given goes first, so data that still has a name for "YU" wins; only
            // after a failure is "RS" tried. Without a replacement, errorCode keeps the failure of
            // the first lookup.
            if (const char *current = replacementOf(tableKey, itemKey)) {
                errorCode = U_ZERO_ERROR;
                result = ures_getStringByKeyWithFallback(items, current, length, &errorCode);
            }
        }
        if (U_SUCCESS(errorCode)) {
            break;
        }
        result = nullptr;
        // Not here: the locale the table names as its fallback, if any.
        UErrorCode fallbackStatus = U_ZERO_ERROR;
        int32_t fallbackLength = 0;
        const UChar *fallback =
            ures_getStringByKeyWithFallback(items, "Fallback", &fallbackLength, &fallbackStatus);
        // Without a "Fallback" string the chain ends here, and the caller gets the error of the
        // item lookup, not that of the search for "Fallback".
        if (U_FAILURE(fallbackStatus)) {
            *status = errorCode;
            break;
        }
        char next[ULOC_FULLNAME_CAPACITY];
        // The length must leave room for the terminator in next, and the characters must be
        // invariant because u_UCharsToChars converts only those correctly.
        if (fallbackLength >= ULOC_FULLNAME_CAPACITY || searchedCount > kMaxFallbacks ||
            !uprv_isInvariantUString(fallback, fallbackLength)) {
            *status = U_INTERNAL_PROGRAM_ERROR;
            break;
        }
        u_UCharsToChars(fallback, next, fallbackLength);
        next[fallbackLength] = 0;
        bool loop = false;
        for (int32_t i = 0; i < searchedCount; ++i) {
            loop = loop || strcmp(searched[i], next) == 0;
        }
        if (loop) {
            *status = U_INTERNAL_PROGRAM_ERROR;
            break;
        }
        // The count is at most 8 here, since the test above stops at 9, so the index stays within
        // the 9 slots. The name is recorded before its bundle is opened, which lets a later round
        // recognize it.
        strcpy(searched[searchedCount++], next);
        ures_close(rb);
        openStatus = U_ZERO_ERROR;
        rb = ures_open(nullptr, next, &openStatus);
        if (U_FAILURE(openStatus)) {
            *status = openStatus;
            rb = nullptr;
            break;
        }
    }
    ures_close(&subTable);
    ures_close(&table);
    ures_close(rb);
    return result;
}

}  // namespace locdata

namespace {

// Copies the units that fit and terminates the full length.
int32_t copyOut(const UChar *s, int32_t length, UChar *dest, int32_t capacity, UErrorCode *status) {
    // With 7 units and a capacity of 5, the first 5 are copied, yet the terminating call still
    // gets 7 and returns it, so the caller learns the size it needs. With a capacity of 0 nothing
    // is copied and dest may be null.
    if (length > 0 && capacity > 0) {
        u_memcpy(dest, s, length < capacity ? length : capacity);
    }
    return u_terminateUChars(dest, capacity, length, status);
}

// The same for invariant characters, widened.
int32_t copyOut(const char *s, UChar *dest, int32_t capacity, UErrorCode *status) {
    int32_t length = (int32_t)strlen(s);
    if (length > 0 && capacity > 0) {
        u_charsToUChars(s, dest, length < capacity ? length : capacity);
    }
    return u_terminateUChars(dest, capacity, length, status);
}

bool checkArguments(UChar *dest, int32_t capacity, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return false;
    }
    // A null dest is accepted with capacity 0, the usual call to ask for the length. UCharSink
    // depends on this once its buffer is full.
    if (capacity < 0 || (capacity > 0 && dest == nullptr)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return true;
}

// The display name of itemKey in tableKey [/subTableKey] of displayLocale, or
// substitute (with U_USING_DEFAULT_WARNING) when the data has none.
int32_t nameOrSubstitute(const char *displayLocale, const char *tableKey, const char *subTableKey,
                         const char *itemKey, const char *substitute, UChar *dest, int32_t capacity,
                         UErrorCode *status) {
    // Kept apart from *status, so that a failed lookup can still end as a success with the
    // substitute.
    UErrorCode lookupStatus = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar *s = nullptr;
    // A numeric code (a UN M.49 area as a language) is never a language.
    if (strcmp(tableKey, "Languages") == 0 && strtol(itemKey, nullptr, 10) != 0) {
        // strtol gives 419 for "419", which is treated as missing without opening a bundle, and 0
        // for "en", which goes on to the lookup.
        lookupStatus = U_MISSING_RESOURCE_ERROR;
    } else {
        s = locdata::lookupTableString(nullptr, displayLocale, tableKey, subTableKey, itemKey,
                                       &length, &lookupStatus);
    }
    // Any failed lookup leads to the substitute, not just a missing item.
    if (U_SUCCESS(lookupStatus) && s != nullptr) {
        // A warning is stored before the copy, so that an overflow found by copyOut can replace
        // it. In the opposite order the warning would hide the overflow.
        if (lookupStatus != U_ZERO_ERROR) {
            *status = lookupStatus;
        }
        return copyOut(s, length, dest, capacity, status);
    }
    *status = U_USING_DEFAULT_WARNING;
    return copyOut(substitute, dest, capacity, status);
}

using FieldGetter = int32_t(U_EXPORT2 *)(const char *, char *, int32_t, UErrorCode *);

// A component's display name: the component of locale looked up in tableKey.
int32_t componentName(const char *locale, const char *displayLocale, FieldGetter getField,
                      const char *tableKey, UChar *dest, int32_t capacity, UErrorCode *status) {
    if (!checkArguments(dest, capacity, status)) {
        return 0;
    }
    char field[224];
    UErrorCode fieldStatus = U_ZERO_ERROR;
    int32_t length = getField(locale, field, sizeof(field), &fieldStatus);
    // A warning is refused as well: a field that exactly fills the buffer has no terminator, and
    // below it is used as a C string.
    if (fieldStatus != U_ZERO_ERROR) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // A locale without this component yields an empty name and no lookup. uloc_getDisplayName
    // relies on the 0 to leave out the part and its separator.
    if (length == 0) {
        return u_terminateUChars(dest, capacity, 0, status);
    }
    // The field is both the key and the substitute: a region code without a name is shown as that
    // code.
    return nameOrSubstitute(displayLocale, tableKey, nullptr, field, field, dest, capacity, status);
}

// Appends to a result of (dest, capacity) as far as it fits; the length
// always counts.
struct UCharSink {
    UChar *dest;
    int32_t capacity;
    int32_t length;

    // Once length reaches capacity, at() is null and room() is 0, a pair that checkArguments
    // accepts. The remaining pieces then only report their lengths.
    UChar *at() const { return length < capacity ? dest + length : nullptr; }
    int32_t room() const { return length < capacity ? capacity - length : 0; }
    void append(const UChar *s, int32_t n) {
        for (int32_t i = 0; i < n; ++i, ++length) {
            if (length < capacity) {
                dest[length] = s[i];
            }
        }
    }
    // Appends a piece that a display function writes at the end; an
    // overflow of the piece only means that it did not fit.
    template <typename Piece>
    int32_t appendPiece(Piece piece, UErrorCode *status) {
        // Starts from the caller's status, so that an earlier failure is passed on to the piece
        // and an earlier warning is kept.
        UErrorCode pieceStatus = *status;
        int32_t n = piece(at(), room(), &pieceStatus);
        if (pieceStatus == U_BUFFER_OVERFLOW_ERROR ||
            pieceStatus == U_STRING_NOT_TERMINATED_WARNING) {
            // Not an error for the whole: a piece that exactly fills the room has no terminator,
            // but the end of uloc_getDisplayName terminates the result and judges the total
            // length.
            pieceStatus = U_ZERO_ERROR;
        }
        if (U_FAILURE(pieceStatus)) {
            *status = pieceStatus;
            return 0;
        }
        if (pieceStatus != U_ZERO_ERROR) {
            *status = pieceStatus;  // a fallback or default warning
        }
        // Counts the full piece even if it was cut. With a capacity of 10 and length 9, a piece of
        // 13 units writes 1 and moves length to 22.
        length += n;
        return n;
    }
};

}  // namespace

U_NAMESPACE_END

U_NAMESPACE_USE

U_CAPI int32_t U_EXPORT2 uloc_getDisplayLanguage(const char *locale, const char *displayLocale,
                                                 UChar *language, int32_t languageCapacity,
                                                 UErrorCode *status) {
    // The getter and the table name belong together: the getter extracts the code that is the key
    // in that table. The three functions below differ only in this pair.
    return componentName(locale, displayLocale, uloc_getLanguage, "Languages", language,
                         languageCapacity, status);
}

U_CAPI int32_t U_EXPORT2 uloc_getDisplayScript(const char *locale, const char *displayLocale,
                                               UChar *script, int32_t scriptCapacity,
                                               UErrorCode *status) {
    return componentName(locale, displayLocale, uloc_getScript, "Scripts", script, scriptCapacity,
                         status);
}

U_CAPI int32_t U_EXPORT2 uloc_getDisplayCountry(const char *locale, const char *displayLocale,
                                                UChar *country, int32_t countryCapacity,
                                                UErrorCode *status) {
    return componentName(locale, displayLocale, uloc_getCountry, "Countries", country,
                         countryCapacity, status);
}

U_CAPI int32_t U_EXPORT2 uloc_getDisplayVariant(const char *locale, const char *displayLocale,
                                                UChar *variant, int32_t variantCapacity,
                                                UErrorCode *status) {
    return componentName(locale, displayLocale, uloc_getVariant, "Variants", variant,
                         variantCapacity, status);
}

U_CAPI int32_t U_EXPORT2 uloc_getDisplayKeyword(const char *keyword, const char *displayLocale,
                                                UChar *dest, int32_t destCapacity,
                                                UErrorCode *status) {
    if (!checkArguments(dest, destCapacity, status)) {
        return 0;
    }
    if (keyword == nullptr || *keyword == 0) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // The keyword serves as both key and substitute, so an unknown keyword is shown as it was
    // passed in.
    return nameOrSubstitute(displayLocale, "Keys", nullptr, keyword, keyword, dest, destCapacity,
                            status);
}

U_CAPI int32_t U_EXPORT2 uloc_getDisplayKeywordValue(const char *locale, const char *keyword,
                                                     const char *displayLocale, UChar *dest,
                                                     int32_t destCapacity, UErrorCode *status) {
    if (!checkArguments(dest, destCapacity, status)) {
        return 0;
    }
    if (keyword == nullptr || *keyword == 0) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    char value[224];
    UErrorCode valueStatus = U_ZERO_ERROR;
    uloc_getKeywordValue(locale, keyword, value, sizeof(value), &valueStatus);
    // A value that fills the buffer without a terminator gives only a warning, but it is turned
    // into an error because value is read as a C string below.
    if (valueStatus != U_ZERO_ERROR) {
        *status = U_FAILURE(valueStatus) ? valueStatus : U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // Other values are looked up in "Types" in the subtable named by the keyword, for example
    // "collation" and then "phonebook". The comparison ignores case, so "Currency" also takes the
    // currency path.
    if (uprv_stricmp(keyword, "currency") != 0) {
        return nameOrSubstitute(displayLocale, "Types", keyword, value, value, dest, destCapacity,
                                status);
    }
    // A currency's display name is the second string of its entry.
    UErrorCode lookupStatus = U_ZERO_ERROR;
    UResourceBundle *rb = ures_open(nullptr, displayLocale, &lookupStatus);
    UResourceBundle *currencies =
        ures_getByKeyWithFallback(rb, "Currencies", nullptr, &lookupStatus);
    UResourceBundle *entry = ures_getByKeyWithFallback(currencies, value, nullptr, &lookupStatus);
    int32_t length = 0;
    const UChar *name = ures_getStringByIndex(entry, 1, &length, &lookupStatus);
    // The handles can be closed before name is copied, because the string belongs to the loaded
    // bundle and not to them.
    ures_close(entry);
    ures_close(currencies);
    ures_close(rb);
    // Only missing data counts as a warning here, and the copy below then writes the currency
    // code. Other failures are returned with length 0, unlike in nameOrSubstitute.
    if (lookupStatus == U_MISSING_RESOURCE_ERROR) {
        *status = U_USING_DEFAULT_WARNING;
    } else if (U_FAILURE(lookupStatus)) {
        *status = lookupStatus;
        return 0;
    }
    if (name == nullptr || U_FAILURE(lookupStatus)) {
        return copyOut(value, dest, destCapacity, status);
    }
    return copyOut(name, length, dest, destCapacity, status);
}

U_CAPI int32_t U_EXPORT2 uloc_getDisplayName(const char *localeID, const char *inLocaleID,
                                             UChar *result, int32_t maxResultSize,
                                             UErrorCode *err) {
    if (!checkArguments(result, maxResultSize, err)) {
        return 0;
    }
    static const UChar kOpen[] = {0x20, 0x28};   // " ("
    static const UChar kComma[] = {0x2c, 0x20};  // ", "
    static const UChar kClose[] = {0x29};        // ")"
    static const UChar kAssign[] = {0x3d};       // "="
    // The sink counts from 0 whatever the capacity is, so a call with capacity 0 computes the same
    // length as one with a large buffer.
    UCharSink out = {result, maxResultSize, 0};

    int32_t languageLength = out.appendPiece(
        [&](UChar *d, int32_t c, UErrorCode *s) {
            return uloc_getDisplayLanguage(localeID, inLocaleID, d, c, s);
        },
        err);
    if (U_FAILURE(*err)) {
        return 0;
    }
    // The parenthesis is opened before it is known whether anything will follow; the end of the
    // function takes it back after a lone language.
    if (languageLength > 0) {
        out.append(kOpen, 2);
    }
    bool hasParts = false;
    using PartFunction =
        int32_t(U_EXPORT2 *)(const char *, const char *, UChar *, int32_t, UErrorCode *);
    static const PartFunction kParts[] = {uloc_getDisplayScript, uloc_getDisplayCountry,
                                          uloc_getDisplayVariant};
    // Their order is the order in the result: script, country, variant. Each part that is not
    // empty brings a trailing ", ", which separates it from the next part or from the first
    // keyword.
    for (PartFunction piece : kParts) {
        int32_t n =
            out.appendPiece([&](UChar *d, int32_t c,
                                UErrorCode *s) { return piece(localeID, inLocaleID, d, c, s); },
                            err);
        if (U_FAILURE(*err)) {
            return 0;
        }
        if (n > 0) {
            out.append(kComma, 2);
            hasParts = true;
        }
    }

    bool hasKeywords = false;
    UEnumeration *keywords = uloc_openKeywords(localeID, err);
    if (U_FAILURE(*err)) {
        return 0;
    }
    UErrorCode enumStatus = U_ZERO_ERROR;
    while (const char *keyword = uenum_next(keywords, nullptr, &enumStatus)) {
        // The comma comes before a keyword, and only from the second on, so a list of keywords
        // leaves no trailing separator to remove.
        if (hasKeywords) {
            out.append(kComma, 2);
        }
        hasKeywords = true;
        out.appendPiece(
            [&](UChar *d, int32_t c, UErrorCode *s) {
                return uloc_getDisplayKeyword(keyword, inLocaleID, d, c, s);
            },
            err);
        char value[256];
        UErrorCode valueStatus = U_ZERO_ERROR;
        // Read here only to decide whether "=" and a value follow; uloc_getDisplayKeywordValue
        // reads the value again for itself.
        int32_t valueLength =
            uloc_getKeywordValue(localeID, keyword, value, sizeof(value), &valueStatus);
        if (valueStatus == U_ZERO_ERROR && valueLength > 0) {
            out.append(kAssign, 1);
            out.appendPiece(
                [&](UChar *d, int32_t c, UErrorCode *s) {
                    return uloc_getDisplayKeywordValue(localeID, keyword, inLocaleID, d, c, s);
                },
                err);
        }
        if (U_FAILURE(*err)) {
            // Leaves the loop instead of returning, so that the enumeration is closed first.
            break;
        }
    }
    uenum_close(keywords);
    if (U_FAILURE(*err)) {
        return 0;
    }
    // For "en_US" in English, "English" (7), " (" (9), "United States" (22) and ", " (24) are cut
    // back to 22, and ")" makes 23. For "en" alone, 9 goes back to 7 and nothing is closed. With
    // keywords the last piece has no separator after it, so nothing is cut.
    if (!hasKeywords && (languageLength > 0 || hasParts)) {
        out.length -= 2;  // the trailing ", ", or the " (" after a lone language
    }
    // Closed only if a language opened it: a locale with just a country gives "United States"
    // without parentheses.
    if (languageLength > 0 && (hasParts || hasKeywords)) {
        out.append(kClose, 1);
    }
    // Pieces that did not fit were passed over until now; this call compares the total length with
    // the capacity and reports the overflow.
    return u_terminateUChars(result, maxResultSize, out.length, err);
}

U_NAMESPACE_BEGIN

namespace {

using DisplayFunction = int32_t(U_EXPORT2 *)(const char *, const char *, UChar *, int32_t,
                                             UErrorCode *);

// The display name of a locale into a UnicodeString: into a buffer of 56
// units first, again with the length needed when that was too small.
UnicodeString &displayInto(DisplayFunction f, const char *locale, const char *displayLocale,
                           UnicodeString &result) {
    int32_t capacity = ULOC_FULLNAME_CAPACITY;
    // Two attempts are enough when the first one reports the length that is needed. Another
    // overflow in the second gives an empty result.
    for (int attempt = 0; attempt < 2; ++attempt) {
        UChar *buffer = result.getBuffer(capacity);
        if (buffer == nullptr) {
            result.truncate(0);
            return result;
        }
        UErrorCode status = U_ZERO_ERROR;
        // Passes the real capacity, which may be larger than the one requested and can spare the
        // second attempt.
        int32_t length = f(locale, displayLocale, buffer, result.getCapacity(), &status);
        // The buffer has to be released before result is used again, after a failure too, then
        // with length 0. The explicit length also means that a name filling the buffer exactly
        // needs no terminator.
        result.releaseBuffer(U_SUCCESS(status) ? length : 0);
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            if (U_FAILURE(status)) {
                result.truncate(0);
            }
            return result;
        }
        // After an overflow, length is the full size of the name, so a name of 80 units gets a
        // request for 80.
        capacity = length;
    }
    result.truncate(0);
    return result;
}

}  // namespace

UnicodeString &Locale::getDisplayLanguage(UnicodeString &dispLang) const {
    // The reference stays usable during the call even if another thread sets a new default,
    // because former defaults are kept until u_cleanup. The other forms without a display locale
    // work the same way.
    return getDisplayLanguage(getDefault(), dispLang);
}

UnicodeString &Locale::getDisplayLanguage(const Locale &displayLocale,
                                          UnicodeString &dispLang) const {
    // displayInto keeps the status to itself, so a failure reaches the caller as an empty string,
    // while missing data still gives the code.
    return displayInto(uloc_getDisplayLanguage, fullName, displayLocale.fullName, dispLang);
}

UnicodeString &Locale::getDisplayScript(UnicodeString &dispScript) const {
    return getDisplayScript(getDefault(), dispScript);
}

UnicodeString &Locale::getDisplayScript(const Locale &displayLocale,
                                        UnicodeString &dispScript) const {
    return displayInto(uloc_getDisplayScript, fullName, displayLocale.fullName, dispScript);
}

UnicodeString &Locale::getDisplayCountry(UnicodeString &dispCountry) const {
    return getDisplayCountry(getDefault(), dispCountry);
}

UnicodeString &Locale::getDisplayCountry(const Locale &displayLocale,
                                         UnicodeString &dispCountry) const {
    return displayInto(uloc_getDisplayCountry, fullName, displayLocale.fullName, dispCountry);
}

UnicodeString &Locale::getDisplayVariant(UnicodeString &dispVar) const {
    return getDisplayVariant(getDefault(), dispVar);
}

UnicodeString &Locale::getDisplayVariant(const Locale &displayLocale,
                                         UnicodeString &dispVar) const {
    return displayInto(uloc_getDisplayVariant, fullName, displayLocale.fullName, dispVar);
}

UnicodeString &Locale::getDisplayName(UnicodeString &name) const {
    return getDisplayName(getDefault(), name);
}

UnicodeString &Locale::getDisplayName(const Locale &displayLocale, UnicodeString &name) const {
    // The full name with its keywords is passed on, so they appear in the result; this is also the
    // name most likely to need the second attempt.
    return displayInto(uloc_getDisplayName, fullName, displayLocale.fullName, name);
}

U_NAMESPACE_END
