// zyl conversion: the converter framework. The catalogue of built-in types,
// name resolution with options, opening, cloning, closing and resetting,
// per-instance settings and the default converter name.
#include <stdio.h>
#include <string.h>

#include "conversion/converter_impl.h"
#include "conversion/converter_mbcs.h"
#include "foundation/memory.h"
#include "foundation/platform_utils.h"

// Turns a converter name, type or package entry into an open converter and manages it until it is
// closed. A name is split into base name, locale and options, then matched against the built-in
// catalogue or loaded through the cache. Either way one shared-data reference passes to
// ucnv_initConverter, which fills the instance, and ucnv_close gives it back. Type-specific
// behaviour is reached through hooks in the shared data's impl table, with null entries skipped.
// The default name and the facts derived from it are globals published together under the cache
// mutex, which must not be held when a converter is opened by name.
U_NAMESPACE_USE

namespace {

// ---- Catalogue of built-in types, indexed by UConverterType ----

UConverterSharedData *const kConverterData[UCNV_TYPE_COUNT] = {
    nullptr,                  // SBCS (reported only)
    nullptr,                  // DBCS (reported only)
    nullptr,                  // MBCS: template of the table-driven type, not built in
    &ucnv_Latin1SharedData,   // ISO-8859-1
    &ucnv_UTF8SharedData,     // UTF-8
    &ucnv_UTF16BESharedData,  // UTF-16BE
    &ucnv_UTF16LESharedData,  // UTF-16LE
    &ucnv_UTF32BESharedData,  // UTF-32BE
    &ucnv_UTF32LESharedData,  // UTF-32LE
    nullptr,                  // EBCDIC stateful (reported only)
    &ucnv_ISO2022SharedData,  // ISO-2022
    // LMBCS-1 .. LMBCS-19
    &ucnv_LMBCSSharedData[0], &ucnv_LMBCSSharedData[1], &ucnv_LMBCSSharedData[2],
    &ucnv_LMBCSSharedData[3], &ucnv_LMBCSSharedData[4], &ucnv_LMBCSSharedData[5],
    &ucnv_LMBCSSharedData[6], &ucnv_LMBCSSharedData[7], &ucnv_LMBCSSharedData[8],
    &ucnv_LMBCSSharedData[9], &ucnv_LMBCSSharedData[10], &ucnv_LMBCSSharedData[11],
    &ucnv_HZSharedData,     // HZ
    &ucnv_SCSUSharedData,   // SCSU
    &ucnv_ISCIISharedData,  // ISCII
    &ucnv_ASCIISharedData,  // US-ASCII
    &ucnv_UTF7SharedData,   // UTF-7
    &ucnv_BOCU1SharedData,  // BOCU-1
    &ucnv_UTF16SharedData,  // UTF-16
    &ucnv_UTF32SharedData,  // UTF-32
    &ucnv_CESU8SharedData,  // CESU-8
    &ucnv_IMAPSharedData,   // IMAP-mailbox-name
};

// Maps a stripped name to an index into kConverterData. Each type listed must have a non-null
// catalogue entry, since a successful search returns that entry directly.
struct NameType {
    const char *name;  // compare form
    UConverterType type;
};

// Sorted by name; only types that exist in this build are listed.
const NameType kAlgorithmicNames[] = {
    {"bocu1", UCNV_BOCU1},
    {"cesu8", UCNV_CESU8},
    {"hz", UCNV_HZ},
    {"imapmailboxname", UCNV_IMAP_MAILBOX},
    {"iscii", UCNV_ISCII},
    {"iso2022", UCNV_ISO_2022},
    {"iso88591", UCNV_LATIN_1},
    {"lmbcs1", UCNV_LMBCS_1},
    {"lmbcs11", UCNV_LMBCS_11},
    {"lmbcs16", UCNV_LMBCS_16},
    {"lmbcs17", UCNV_LMBCS_17},
    {"lmbcs18", UCNV_LMBCS_18},
    {"lmbcs19", UCNV_LMBCS_19},
    {"lmbcs2", UCNV_LMBCS_2},
    {"lmbcs3", UCNV_LMBCS_3},
    {"lmbcs4", UCNV_LMBCS_4},
    {"lmbcs5", UCNV_LMBCS_5},
    {"lmbcs6", UCNV_LMBCS_6},
    {"lmbcs8", UCNV_LMBCS_8},
    {"scsu", UCNV_SCSU},
    {"usascii", UCNV_US_ASCII},
    {"utf16", UCNV_UTF16},
    {"utf16be", UCNV_UTF16_BigEndian},
    {"utf16le", UCNV_UTF16_LittleEndian},
    {"utf16oppositeendian", UCNV_UTF16_BigEndian},
    {"utf16platformendian", UCNV_UTF16_LittleEndian},
    {"utf32", UCNV_UTF32},
    {"utf32be", UCNV_UTF32_BigEndian},
    {"utf32le", UCNV_UTF32_LittleEndian},
    {"utf32oppositeendian", UCNV_UTF32_BigEndian},
    {"utf32platformendian", UCNV_UTF32_LittleEndian},
    {"utf7", UCNV_UTF7},
    {"utf8", UCNV_UTF8},
};

UConverterSharedData *algorithmicSharedData(const char *name) {
    char strippedName[UCNV_MAX_CONVERTER_NAME_LENGTH];
    if (strlen(name) >= sizeof(strippedName)) {
        return nullptr;
    }
    ucnv_io_stripASCIIForCompare(strippedName, name);
    int32_t start = 0;
    int32_t limit = (int32_t)(sizeof(kAlgorithmicNames) / sizeof(kAlgorithmicNames[0]));
    int32_t lastMid = -1;
    for (;;) {
        int32_t mid = (start + limit) / 2;
        if (mid == lastMid) {
            return nullptr;
        }
        lastMid = mid;
        int result = strcmp(strippedName, kAlgorithmicNames[mid].name);
        if (result < 0) {
            limit = mid;
        } else if (result > 0) {
            start = mid;
        } else {
            return kConverterData[kAlgorithmicNames[mid].type];
        }
    }
}

// ---- Default converter name ----

const char *gDefaultName = nullptr;
// Backing store for gDefaultName, which is either null or points here. The extra byte leaves room
// for a terminator after a name cut at UCNV_MAX_CONVERTER_NAME_LENGTH.
char gDefaultNameBuffer[UCNV_MAX_CONVERTER_NAME_LENGTH + 1];
// Tells a lookup of the default whether the stored name must go through ucnv_parseOptions or can
// be copied as it is.
UBool gDefaultNameContainsOptions = false;
// Built-in data for the default name, or null if that name has to be loaded. It is worked out when
// the name is stored, so opening the default repeats no search.
UConverterSharedData *gDefaultAlgorithmicSharedData = nullptr;

// Stores name as the default converter name; with onlyIfUnset, only when no
// other thread has stored one meanwhile (the first lazy store wins, so a
// name handed out stays what it was).
void storeDefaultName(const char *name, bool onlyIfUnset = false) {
    UBool containsOptions = strchr(name, ',') != nullptr;
    UConverterSharedData *builtin;
    if (containsOptions) {
        UConverterLookup lookup;
        lookup.locale[0] = 0;
        lookup.options = 0;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_parseOptions(name, lookup.cnvName, lookup.locale, &lookup.options, &status);
        builtin = U_SUCCESS(status) ? algorithmicSharedData(lookup.cnvName) : nullptr;
    } else {
        builtin = algorithmicSharedData(name);
    }
    Mutex lock(ucnv_cacheMutex());
    if (onlyIfUnset && gDefaultName != nullptr) {
        return;
    }
    gDefaultAlgorithmicSharedData = builtin;
    gDefaultNameContainsOptions = containsOptions;
    if (name != gDefaultNameBuffer) {
        strncpy(gDefaultNameBuffer, name, UCNV_MAX_CONVERTER_NAME_LENGTH);
        gDefaultNameBuffer[UCNV_MAX_CONVERTER_NAME_LENGTH] = 0;
    }
    gDefaultName = gDefaultNameBuffer;
    ucnv_registerCleanup();
}

void notifyCallbacks(UConverter *cnv, UConverter *argConverter, UBool to, UBool from,
                     UConverterCallbackReason reason) {
    if (to && (cnv->toUCallback != UCNV_TO_U_CALLBACK_SUBSTITUTE || reason == UCNV_CLONE)) {
        UConverterToUnicodeArgs args = {sizeof(UConverterToUnicodeArgs),
                                        true,
                                        argConverter,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
        UErrorCode status = U_ZERO_ERROR;
        cnv->toUCallback(cnv->toUContext, &args, nullptr, 0, reason, &status);
    }
    if (from && (cnv->fromUCallback != UCNV_FROM_U_CALLBACK_SUBSTITUTE || reason == UCNV_CLONE)) {
        UConverterFromUnicodeArgs args = {sizeof(UConverterFromUnicodeArgs),
                                          true,
                                          argConverter,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr};
        UErrorCode status = U_ZERO_ERROR;
        cnv->fromUCallback(cnv->fromUContext, &args, nullptr, 0, 0, reason, &status);
    }
}

// Shared path behind ucnv_open and ucnv_createConverter. The lookup lives on this stack frame, so
// the name and locale handed to the type's open hook are valid only during that call.
UConverter *openWithLookup(const char *name, UConverter *storage, UErrorCode *status) {
    UConverterLookup lookup;
    UConverterSharedData *shared = ucnv_getSharedDataForName(name, &lookup, status);
    if (U_FAILURE(*status) || shared == nullptr) {
        return nullptr;
    }
    return ucnv_initConverter(storage, shared, lookup.cnvName, lookup.locale, lookup.options,
                              status);
}

}  // namespace

// Opens by name into caller storage, or on the heap when storage is null. Unlike ucnv_open, it
// reads status without a null check, so callers must pass one.
UConverter *ucnv_createConverter(UConverter *storage, const char *name, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    return openWithLookup(name, storage, status);
}

// Returns null both for an index outside the catalogue and for a type with no built-in data, so
// callers can't tell the two apart.
UConverterSharedData *ucnv_builtinSharedData(int32_t type) {
    return type >= 0 && type < UCNV_TYPE_COUNT ? kConverterData[type] : nullptr;
}

// Puts all the default-name globals back to their initial state, so the next request works the
// name out afresh. It takes no lock; the caller must see to it that no other thread is using the
// default.
void ucnv_forgetDefaultName() {
    gDefaultName = nullptr;
    gDefaultNameBuffer[0] = 0;
    gDefaultNameContainsOptions = false;
    gDefaultAlgorithmicSharedData = nullptr;
}

// ---- Options and name resolution ----

void ucnv_parseOptions(const char *input, char *baseName, char *locale, uint32_t *options,
                       UErrorCode *status) {
    int32_t n = 0;
    while (*input != 0 && *input != ',') {
        if (n == UCNV_MAX_CONVERTER_NAME_LENGTH - 1) {
            *status = U_ILLEGAL_ARGUMENT_ERROR;
            baseName[0] = 0;
            return;
        }
        baseName[n++] = *input++;
    }
    baseName[n] = 0;
    while (*input != 0) {
        if (*input == ',') {
            ++input;
        }
        if (strncmp(input, "locale=", 7) == 0) {
            input += 7;
            int32_t len = 0;
            while (*input != 0 && *input != ',') {
                if (len == 55) {
                    *status = U_ILLEGAL_ARGUMENT_ERROR;
                    locale[0] = 0;
                    return;
                }
                locale[len++] = *input++;
            }
            locale[len] = 0;
        } else if (strncmp(input, "version=", 8) == 0) {
            input += 8;
            if (*input == 0) {
                *options &= ~(uint32_t)UCNV_OPTION_VERSION;
                return;
            }
            if (*input >= '0' && *input <= '9') {
                *options = (*options & ~(uint32_t)UCNV_OPTION_VERSION) | (uint32_t)(*input - '0');
                ++input;
            }
        } else if (strncmp(input, "swaplfnl", 8) == 0) {
            input += 8;
            *options |= UCNV_OPTION_SWAP_LFNL;
        } else {
            while (*input != 0 && *input++ != ',') {
            }
        }
    }
}

UConverterSharedData *ucnv_getSharedDataForName(const char *name, UConverterLookup *lookup,
                                                UErrorCode *status) {
    lookup->cnvName[0] = 0;
    lookup->locale[0] = 0;
    lookup->options = 0;
    UConverterSharedData *shared = nullptr;
    UBool checkAlgorithmic = true;
    if (name == nullptr) {
        // The default name and what is known of it, read together under the
        // mutex that guards them.
        ucnv_getDefaultName();
        char defaultName[UCNV_MAX_CONVERTER_NAME_LENGTH + 1];
        UBool containsOptions;
        {
            Mutex lock(ucnv_cacheMutex());
            if (gDefaultName == nullptr || *gDefaultName == 0) {
                *status = U_MISSING_RESOURCE_ERROR;
                return nullptr;
            }
            strcpy(defaultName, gDefaultName);
            containsOptions = gDefaultNameContainsOptions;
            shared = gDefaultAlgorithmicSharedData;
        }
        if (containsOptions) {
            ucnv_parseOptions(defaultName, lookup->cnvName, lookup->locale, &lookup->options,
                              status);
            if (U_FAILURE(*status)) {
                return nullptr;
            }
        } else {
            size_t n = strnlen(defaultName, UCNV_MAX_CONVERTER_NAME_LENGTH - 1);
            memcpy(lookup->cnvName, defaultName, n);
            lookup->cnvName[n] = 0;
        }
        checkAlgorithmic = false;
    } else if ((name[0] == 'U' ? name[1] == 'T' && name[2] == 'F'
                               : name[0] == 'u' && name[1] == 't' && name[2] == 'f') &&
               (strcmp(name + 3, "-8") == 0 || strcmp(name + 3, "8") == 0)) {
        strcpy(lookup->cnvName, "UTF-8");
        return &ucnv_UTF8SharedData;
    } else {
        ucnv_parseOptions(name, lookup->cnvName, lookup->locale, &lookup->options, status);
        if (U_FAILURE(*status)) {
            return nullptr;
        }
        UErrorCode aliasStatus = U_ZERO_ERROR;
        UBool containsOption = false;
        const char *canonical =
            ucnv_io_findCanonicalName(lookup->cnvName, &containsOption, &aliasStatus);
        if (aliasStatus == U_MEMORY_ALLOCATION_ERROR) {
            // Without the alias table the name cannot be told from an unknown one.
            *status = aliasStatus;
            return nullptr;
        }
        if (U_SUCCESS(aliasStatus) && canonical != nullptr &&
            strcmp(canonical, lookup->cnvName) != 0) {
            if (containsOption) {
                ucnv_parseOptions(canonical, lookup->cnvName, lookup->locale, &lookup->options,
                                  status);
                if (U_FAILURE(*status)) {
                    return nullptr;
                }
            } else if (strlen(canonical) < UCNV_MAX_CONVERTER_NAME_LENGTH) {
                strcpy(lookup->cnvName, canonical);
            }
        }
    }
    if (shared == nullptr && checkAlgorithmic) {
        shared = algorithmicSharedData(lookup->cnvName);
    }
    if (shared == nullptr) {
        UConverterLoadArgs args = {sizeof(UConverterLoadArgs), 1, lookup->options, nullptr,
                                   lookup->cnvName};
        Mutex lock(ucnv_cacheMutex());
        shared = ucnv_loadCached(&args, status);
        if (U_FAILURE(*status) || shared == nullptr) {
            return nullptr;
        }
    }
    return shared;
}

// Builds a converter around shared and takes over the caller's reference to it, on failure as
// well: either the converter keeps it or it is released here. A null storage means the struct
// comes from the heap. Callbacks start as the substitute ones, and the substitution bytes come
// from the static data.
UConverter *ucnv_initConverter(UConverter *storage, UConverterSharedData *shared,
                               const char *resolvedName, const char *locale, uint32_t options,
                               UErrorCode *status) {
    UConverter *cnv = storage;
    // isCopyLocal marks a struct that lives in caller storage; ucnv_close reads it to decide
    // whether to free the struct.
    UBool isCopyLocal = true;
    if (cnv == nullptr) {
        cnv = static_cast<UConverter *>(uprv_malloc(sizeof(UConverter)));
        if (cnv == nullptr) {
            ucnv_unrefSharedData(shared);
            *status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        isCopyLocal = false;
    }
    memset(cnv, 0, sizeof(UConverter));
    cnv->isCopyLocal = isCopyLocal;
    cnv->sharedData = shared;
    cnv->options = options;
    // Zero is a valid code point, so the memset above can't express "none"; U_SENTINEL does.
    cnv->preFromUFirstCP = U_SENTINEL;
    cnv->toUCallback = UCNV_TO_U_CALLBACK_SUBSTITUTE;
    cnv->fromUCallback = UCNV_FROM_U_CALLBACK_SUBSTITUTE;
    cnv->toUnicodeStatus = shared->toUnicodeStatus;
    cnv->maxBytesPerUChar = shared->staticData->maxBytesPerChar;
    cnv->subChar1 = shared->staticData->subChar1;
    cnv->subCharLen = shared->staticData->subCharLen;
    cnv->subChars = cnv->subStorage;
    memcpy(cnv->subStorage, shared->staticData->subChar, UCNV_MAX_SUBCHAR_LEN);
    cnv->toUCallbackReason = UCNV_ILLEGAL;
    // The hook runs after the common fields are set, so a type can override them, for instance
    // maxBytesPerUChar or the substitution bytes.
    if (shared->impl->open != nullptr) {
        shared->impl->open(cnv, resolvedName, locale, options, status);
        if (U_FAILURE(*status)) {
            // ucnv_close drops the reference and frees a heap struct. It also calls the type's
            // close hook, which must therefore cope with a converter whose open hook stopped
            // halfway.
            ucnv_close(cnv);
            return nullptr;
        }
    }
    return cnv;
}

UConverter *ucnv_openAlgorithmicType(UConverter *storage, UConverterType type, const char *locale,
                                     uint32_t options, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    UConverterSharedData *shared = nullptr;
    if (type >= 0 && type < UCNV_TYPE_COUNT) {
        Mutex lock(ucnv_cacheMutex());
        shared = kConverterData[type];
        if (shared != nullptr && shared->referenceCounter != UCNV_BUILTIN_REFCOUNT) {
            shared = nullptr;
        }
    }
    if (shared == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    return ucnv_initConverter(storage, shared, "", locale != nullptr ? locale : "", options,
                              status);
}

void ucnv_resetChoice(UConverter *cnv, UConverterResetChoice choice, UBool notify) {
    if (cnv == nullptr) {
        return;
    }
    if (notify) {
        notifyCallbacks(cnv, cnv, choice <= UCNV_RESET_TO_UNICODE, choice != UCNV_RESET_TO_UNICODE,
                        UCNV_RESET);
    }
    if (choice <= UCNV_RESET_TO_UNICODE) {
        cnv->toUnicodeStatus = cnv->sharedData->toUnicodeStatus;
        cnv->mode = 0;
        cnv->toULength = 0;
        cnv->invalidCharLength = 0;
        cnv->ucharOverflowLength = 0;
        cnv->preToULength = 0;
    }
    if (choice != UCNV_RESET_TO_UNICODE) {
        cnv->fromUnicodeStatus = 0;
        cnv->fromUChar32 = 0;
        cnv->invalidUCharLength = 0;
        cnv->charOverflowLength = 0;
        cnv->preFromUFirstCP = U_SENTINEL;
        cnv->preFromULength = 0;
    }
    if (cnv->sharedData->impl->reset != nullptr) {
        cnv->sharedData->impl->reset(cnv, choice);
    }
}

// ---- Opening and closing ----

U_CAPI UConverter *U_EXPORT2 ucnv_open(const char *name, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    return openWithLookup(name, nullptr, status);
}

U_CAPI UConverter *U_EXPORT2 ucnv_openU(const UChar *name, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (name == nullptr) {
        return ucnv_open(nullptr, status);
    }
    // The UChar name must fit with its terminator; length + 1 below copies that terminator along
    // with the text.
    int32_t length = u_strlen(name);
    if (length >= UCNV_MAX_CONVERTER_NAME_LENGTH) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    char asciiName[UCNV_MAX_CONVERTER_NAME_LENGTH];
    u_UCharsToChars(name, asciiName, length + 1);
    return ucnv_open(asciiName, status);
}

U_CAPI UConverter *U_EXPORT2 ucnv_openCCSID(int32_t codepage, UConverterPlatform platform,
                                            UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    char name[UCNV_MAX_CONVERTER_NAME_LENGTH];
    snprintf(name, sizeof(name), platform == UCNV_ORV ? "orv-%d" : "%d", (int)codepage);
    return ucnv_open(name, status);
}

U_CAPI UConverter *U_EXPORT2 ucnv_openPackage(const char *packageName, const char *converterName,
                                              UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (converterName == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    // A package converter skips alias lookup, the built-in catalogue and the cache. The base name
    // goes to the loader as written, with just its options split off.
    UConverterLookup lookup;
    lookup.locale[0] = 0;
    lookup.options = 0;
    ucnv_parseOptions(converterName, lookup.cnvName, lookup.locale, &lookup.options, status);
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    UConverterLoadArgs args = {sizeof(UConverterLoadArgs), 1, lookup.options, packageName,
                               lookup.cnvName};
    UConverterSharedData *shared = ucnv_loadUncached(&args, status);
    if (U_FAILURE(*status) || shared == nullptr) {
        return nullptr;
    }
    return ucnv_initConverter(nullptr, shared, lookup.cnvName, lookup.locale, lookup.options,
                              status);
}

// Takes a converter apart in dependency order: callbacks while it is still whole, then the type's
// hook, a separately allocated substitution block, the shared reference, and last the struct. The
// reference must outlive the hook, which is reached through the shared data. Null is accepted, and
// callers here rely on that after a failed open.
U_CAPI void U_EXPORT2 ucnv_close(UConverter *cnv) {
    if (cnv == nullptr) {
        return;
    }
    notifyCallbacks(cnv, cnv, true, true, UCNV_CLOSE);
    if (cnv->sharedData->impl->close != nullptr) {
        cnv->sharedData->impl->close(cnv);
    }
    if (cnv->subChars != cnv->subStorage) {
        uprv_free(cnv->subChars);
    }
    ucnv_unrefSharedData(cnv->sharedData);
    if (!cnv->isCopyLocal) {
        uprv_free(cnv);
    }
}

U_CAPI UConverter *U_EXPORT2 ucnv_safeClone(const UConverter *cnv, void *storage, int32_t *size,
                                            UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (cnv == nullptr || size == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    int32_t needed = (int32_t)(sizeof(UConverter));
    if (cnv->sharedData->impl->safeClone != nullptr) {
        needed = 0;
        cnv->sharedData->impl->safeClone(cnv, nullptr, &needed, status);
        if (U_FAILURE(*status)) {
            return nullptr;
        }
    }
    if (*size <= 0) {
        *size = needed;
        return nullptr;
    }
    char *buffer = static_cast<char *>(storage);
    if (buffer != nullptr) {
        uintptr_t misalignment = reinterpret_cast<uintptr_t>(buffer) & 7;
        if (misalignment != 0) {
            int32_t advance = (int32_t)(8 - misalignment);
            if (*size > advance) {
                *size -= advance;
            } else {
                *size = 1;
            }
            buffer += advance;
        }
    }
    UBool allocated = false;
    if (*size < needed || buffer == nullptr) {
        buffer = static_cast<char *>(uprv_malloc(needed));
        if (buffer == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        allocated = true;
        if (*status == U_ZERO_ERROR) {
            *status = U_SAFECLONE_ALLOCATED_WARNING;
        }
        *size = needed;
    }
    memset(buffer, 0, needed);
    UConverter *clone = reinterpret_cast<UConverter *>(buffer);
    memcpy(clone, cnv, sizeof(UConverter));
    clone->isCopyLocal = false;
    clone->isExtraLocal = false;
    if (cnv->subChars == cnv->subStorage) {
        clone->subChars = clone->subStorage;
    } else {
        clone->subChars = static_cast<uint8_t *>(uprv_malloc(UCNV_SUB_STORAGE_BLOCK));
        if (clone->subChars == nullptr) {
            if (allocated) {
                uprv_free(buffer);
            }
            *status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        memcpy(clone->subChars, cnv->subChars, UCNV_SUB_STORAGE_BLOCK);
    }
    if (cnv->sharedData->impl->safeClone != nullptr) {
        int32_t typeSize = needed;
        UConverter *result = cnv->sharedData->impl->safeClone(cnv, clone, &typeSize, status);
        if (result == nullptr || U_FAILURE(*status)) {
            if (clone->subChars != clone->subStorage) {
                uprv_free(clone->subChars);
            }
            if (allocated) {
                uprv_free(buffer);
            }
            return nullptr;
        }
    }
    ucnv_refSharedData(clone->sharedData);
    if (!allocated) {
        clone->isCopyLocal = true;
    }
    notifyCallbacks(const_cast<UConverter *>(cnv), clone, true, true, UCNV_CLONE);
    return clone;
}

U_CAPI void U_EXPORT2 ucnv_reset(UConverter *cnv) {
    ucnv_resetChoice(cnv, UCNV_RESET_BOTH, true);
}

U_CAPI void U_EXPORT2 ucnv_resetToUnicode(UConverter *cnv) {
    ucnv_resetChoice(cnv, UCNV_RESET_TO_UNICODE, true);
}

U_CAPI void U_EXPORT2 ucnv_resetFromUnicode(UConverter *cnv) {
    ucnv_resetChoice(cnv, UCNV_RESET_FROM_UNICODE, true);
}

// ---- Names ----

U_CAPI const char *U_EXPORT2 ucnv_getName(const UConverter *cnv, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (cnv == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    // A type may name the individual instance; without a hook, or when it returns null, the name
    // in the static data is used.
    if (cnv->sharedData->impl->getName != nullptr) {
        const char *name = cnv->sharedData->impl->getName(cnv);
        if (name != nullptr) {
            return name;
        }
    }
    return cnv->sharedData->staticData->name;
}

U_CAPI const char *U_EXPORT2 ucnv_getDefaultName(void) {
    const char *name = nullptr;
    {
        Mutex lock(ucnv_cacheMutex());
        name = gDefaultName;
    }
    if (name != nullptr) {
        return name;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = nullptr;
    const char *codepage = uprv_getDefaultCodepage();
    if (codepage != nullptr && *codepage != 0) {
        cnv = ucnv_open(codepage, &status);
        if (U_SUCCESS(status) && cnv != nullptr) {
            name = ucnv_getName(cnv, &status);
        }
    }
    if (name == nullptr || *name == 0 || U_FAILURE(status) ||
        strlen(name) >= UCNV_MAX_CONVERTER_NAME_LENGTH) {
        name = "US-ASCII";
    }
    storeDefaultName(name, true);
    ucnv_close(cnv);
    return gDefaultNameBuffer;
}

// Sets the default to the canonical name of the converter that name opens. A name that can't be
// opened leaves the current default unchanged, and no error is reported. Null forgets the default,
// so the next request consults the platform codepage again.
U_CAPI void U_EXPORT2 ucnv_setDefaultName(const char *name) {
    if (name == nullptr) {
        Mutex lock(ucnv_cacheMutex());
        gDefaultName = nullptr;
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    if (U_SUCCESS(status) && cnv != nullptr) {
        const char *canonical = ucnv_getName(cnv, &status);
        if (U_SUCCESS(status) && canonical != nullptr &&
            strlen(canonical) < UCNV_MAX_CONVERTER_NAME_LENGTH) {
            storeDefaultName(canonical);
        }
    }
    ucnv_close(cnv);
}

// ---- Settings ----

U_CAPI void U_EXPORT2 ucnv_setFallback(UConverter *cnv, UBool usesFallback) {
    if (cnv != nullptr) {
        cnv->useFallback = usesFallback;
    }
}

U_CAPI UBool U_EXPORT2 ucnv_usesFallback(const UConverter *cnv) {
    return cnv != nullptr && cnv->useFallback;
}

// Reads the instance's value, which a type's open hook may have changed, whereas the minimum below
// comes from the shared static data.
U_CAPI int8_t U_EXPORT2 ucnv_getMaxCharSize(const UConverter *cnv) {
    return cnv != nullptr ? cnv->maxBytesPerUChar : 0;
}

U_CAPI int8_t U_EXPORT2 ucnv_getMinCharSize(const UConverter *cnv) {
    return cnv != nullptr ? cnv->sharedData->staticData->minBytesPerChar : 0;
}

U_CAPI UConverterType U_EXPORT2 ucnv_getType(const UConverter *cnv) {
    if (cnv == nullptr) {
        return UCNV_UNSUPPORTED_CONVERTER;
    }
    if (cnv->sharedData->impl->type == UCNV_MBCS) {
        return ucnv_MBCSGetType(cnv);
    }
    return (UConverterType)cnv->sharedData->staticData->conversionType;
}

// On entry *length is the capacity of subChars, on success the number of bytes written. No
// terminator is added. An empty substitution gives length 0 and succeeds even with a null or
// zero-sized buffer.
U_CAPI void U_EXPORT2 ucnv_getSubstChars(const UConverter *cnv, char *subChars, int8_t *length,
                                         UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (cnv == nullptr || length == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (cnv->subCharLen <= 0) {
        *length = 0;
        return;
    }
    if (*length < cnv->subCharLen || subChars == nullptr) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    memcpy(subChars, cnv->subChars, cnv->subCharLen);
    *length = cnv->subCharLen;
}

U_CAPI void U_EXPORT2 ucnv_setSubstChars(UConverter *cnv, const char *subChars, int8_t length,
                                         UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    // The length must lie within the minimum and maximum bytes per character in the static data,
    // so an empty substitution is accepted only if that minimum is 0.
    if (cnv == nullptr || subChars == nullptr ||
        length < cnv->sharedData->staticData->minBytesPerChar ||
        length > cnv->sharedData->staticData->maxBytesPerChar) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // The inline storage holds UCNV_MAX_SUBCHAR_LEN bytes; longer sequences need a heap block.
    // Once allocated it stays in use, even for shorter sequences, until ucnv_close frees it.
    if (length > UCNV_MAX_SUBCHAR_LEN && cnv->subChars == cnv->subStorage) {
        uint8_t *block = static_cast<uint8_t *>(uprv_malloc(UCNV_SUB_STORAGE_BLOCK));
        if (block == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        // ucnv_safeClone copies the whole block whatever the current length, so the unused part is
        // given a defined value.
        memset(block, 0, UCNV_SUB_STORAGE_BLOCK);
        cnv->subChars = block;
    }
    memcpy(cnv->subChars, subChars, length);
    cnv->subCharLen = length;
    // The single-byte alternative from the static data is dropped, leaving the new bytes as the
    // only substitute set.
    cnv->subChar1 = 0;
}

U_CAPI void U_EXPORT2 ucnv_getInvalidChars(const UConverter *cnv, char *errBytes, int8_t *length,
                                           UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (cnv == nullptr || errBytes == nullptr || length == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (*length < cnv->invalidCharLength) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    *length = cnv->invalidCharLength;
    if (*length > 0) {
        memcpy(errBytes, cnv->invalidChars, *length);
    }
}

U_CAPI void U_EXPORT2 ucnv_getInvalidUChars(const UConverter *cnv, UChar *errUChars, int8_t *length,
                                            UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (cnv == nullptr || errUChars == nullptr || length == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (*length < cnv->invalidUCharLength) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return;
    }
    *length = cnv->invalidUCharLength;
    if (*length > 0) {
        memcpy(errUChars, cnv->invalidUChars, *length * sizeof(UChar));
    }
}

namespace {

// The callback accessors for one direction: the callback and its context are
// the members named by slot and contextSlot.
template <typename Callback>
void getCallback(const UConverter *cnv, Callback UConverter::*slot,
                 const void *UConverter::*contextSlot, Callback *action, const void **context) {
    // With a null converter the outputs are left untouched, so callers should initialise them.
    // Either output may be null if it isn't wanted.
    if (cnv == nullptr) {
        return;
    }
    if (action != nullptr) {
        *action = cnv->*slot;
    }
    if (context != nullptr) {
        *context = cnv->*contextSlot;
    }
}

template <typename Callback>
void setCallback(UConverter *cnv, Callback UConverter::*slot, const void *UConverter::*contextSlot,
                 Callback newAction, const void *newContext, Callback *oldAction,
                 const void **oldContext, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (cnv == nullptr || newAction == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    getCallback<Callback>(cnv, slot, contextSlot, oldAction, oldContext);
    cnv->*slot = newAction;
    cnv->*contextSlot = newContext;
}

}  // namespace

U_CAPI void U_EXPORT2 ucnv_getToUCallBack(const UConverter *cnv, UConverterToUCallback *action,
                                          const void **context) {
    getCallback(cnv, &UConverter::toUCallback, &UConverter::toUContext, action, context);
}

U_CAPI void U_EXPORT2 ucnv_getFromUCallBack(const UConverter *cnv, UConverterFromUCallback *action,
                                            const void **context) {
    getCallback(cnv, &UConverter::fromUCallback, &UConverter::fromUContext, action, context);
}

U_CAPI void U_EXPORT2 ucnv_setToUCallBack(UConverter *cnv, UConverterToUCallback newAction,
                                          const void *newContext, UConverterToUCallback *oldAction,
                                          const void **oldContext, UErrorCode *status) {
    setCallback(cnv, &UConverter::toUCallback, &UConverter::toUContext, newAction, newContext,
                oldAction, oldContext, status);
}

U_CAPI void U_EXPORT2 ucnv_setFromUCallBack(UConverter *cnv, UConverterFromUCallback newAction,
                                            const void *newContext,
                                            UConverterFromUCallback *oldAction,
                                            const void **oldContext, UErrorCode *status) {
    setCallback(cnv, &UConverter::fromUCallback, &UConverter::fromUContext, newAction, newContext,
                oldAction, oldContext, status);
}

// ---- Signature detection ----

U_CAPI const char *U_EXPORT2 ucnv_detectUnicodeSignature(const char *source, int32_t sourceLength,
                                                         int32_t *signatureLength,
                                                         UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (source == nullptr || sourceLength < -1) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    int32_t dummy;
    if (signatureLength == nullptr) {
        signatureLength = &dummy;
    }
    if (sourceLength == -1) {
        sourceLength = (int32_t)(strlen(source));
    }
    uint8_t b[5] = {0xa5, 0xa5, 0xa5, 0xa5, 0xa5};
    for (int32_t i = 0; i < sourceLength && i < 5; ++i) {
        b[i] = (uint8_t)(source[i]);
    }
    struct Signature {
        uint8_t bytes[5];
        int32_t length;  // bytes to compare
        int32_t signatureLength;
        const char *name;
    };
    static const Signature kSignatures[] = {
        {{0xfe, 0xff}, 2, 2, "UTF-16BE"},
        {{0xff, 0xfe, 0x00, 0x00}, 4, 4, "UTF-32LE"},
        {{0xff, 0xfe}, 2, 2, "UTF-16LE"},
        {{0xef, 0xbb, 0xbf}, 3, 3, "UTF-8"},
        {{0x00, 0x00, 0xfe, 0xff}, 4, 4, "UTF-32BE"},
        {{0x0e, 0xfe, 0xff}, 3, 3, "SCSU"},
        {{0xfb, 0xee, 0x28}, 3, 3, "BOCU-1"},
        {{0x2b, 0x2f, 0x76, 0x38, 0x2d}, 5, 5, "UTF-7"},
        {{0xdd, 0x73, 0x66, 0x73}, 4, 4, "UTF-EBCDIC"},
    };
    for (const Signature &s : kSignatures) {
        if (memcmp(b, s.bytes, s.length) == 0) {
            *signatureLength = s.signatureLength;
            return s.name;
        }
        if (s.name[4] == '7' &&  // UTF-7 with a base64 digit of the mark
            b[0] == 0x2b && b[1] == 0x2f && b[2] == 0x76 &&
            (b[3] == 0x38 || b[3] == 0x39 || b[3] == 0x2b || b[3] == 0x2f)) {
            *signatureLength = 4;
            return "UTF-7";
        }
    }
    *signatureLength = 0;
    return nullptr;
}
