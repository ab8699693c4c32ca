// Converter names and the alias table "cnvalias".
//
// The item (built by tools/cnvalias from datapkg/cnvalias/aliases.txt) is used
// in place. Behind its data header: uint32 tocLength, then tocLength uint32
// section sizes, then the sections, all in 16-bit units:
//   converter list, tag list, alias list (sorted in compare form), untagged
//   converter array (bits 0..11 converter, 0x4000 options, 0x8000 ambiguous),
//   tagged alias array ([tag * converters + converter] -> list offset),
//   tagged alias lists (count, string offsets; the first is the preferred
//   name, 0 = none), option table, string table, normalized string table.
// String offsets count 16-bit units from the start of the string table.
//
// Everything the lookups index is checked once when the item is loaded, so a
// damaged item is refused with U_INVALID_FORMAT_ERROR instead of being read
// out of bounds.
#include <stddef.h>
#include <string.h>

#include <atomic>

#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"
#include "foundation/platform_utils.h"
#include "zyl/converter_names.h"
#include "zyl/data.h"
#include "zyl/enumeration.h"

namespace {

const uint32_t kNone = 0xffffffff;
const uint16_t kConverterMask = 0x0fff;
const uint16_t kContainsOptionBit = 0x4000;
const uint16_t kAmbiguousBit = 0x8000;
const uint32_t kMinTocLength = 8;

struct AliasTable {
    const uint16_t *converterList;
    const uint16_t *tagList;
    const uint16_t *aliasList;
    const uint16_t *untaggedConvArray;
    const uint16_t *taggedAliasArray;
    const uint16_t *taggedAliasLists;
    const uint16_t *optionTable;
    const uint16_t *stringTable;
    const uint16_t *normalizedStringTable;

    uint32_t converterListSize;
    uint32_t tagListSize;
    uint32_t aliasListSize;
    uint32_t untaggedConvArraySize;
    uint32_t taggedAliasArraySize;
    uint32_t taggedAliasListsSize;
    uint32_t optionTableSize;
    uint32_t stringTableSize;
    uint32_t normalizedStringTableSize;

    uint16_t stringNormalizationType;  // 0 unnormalized, 1 normalized
    uint16_t containsCnvOptionInfo;    // non-zero: bit 14 of the untagged array counts
};

// Published with release order after gTable is complete; lookups read the
// pointer first (acquire) and then the table, which never changes until
// cleanup.
std::atomic<UDataMemory *> gAliasData{nullptr};
AliasTable gTable;

const char *tableString(uint16_t offset) {
    return reinterpret_cast<const char *>((gTable.stringTable + offset));
}

const char *normalizedString(uint16_t offset) {
    return reinterpret_cast<const char *>((gTable.normalizedStringTable + offset));
}

UBool U_EXPORT2 isAcceptable(void *, const char *, const char *, const UDataInfo *info) {
    return info->size >= 20 && info->isBigEndian == U_IS_BIG_ENDIAN &&
           info->charsetFamily == U_CHARSET_FAMILY && info->dataFormat[0] == 0x43 &&  // "CvAl"
           info->dataFormat[1] == 0x76 && info->dataFormat[2] == 0x41 &&
           info->dataFormat[3] == 0x6c && info->formatVersion[0] == 3;
}

UBool U_EXPORT2 cleanupAliases() {
    UDataMemory *data = gAliasData.exchange(nullptr);
    if (data != nullptr) {
        udata_close(data);
    }
    memset(&gTable, 0, sizeof(gTable));
    return true;
}

// Whether every unit of a string table is inside it and the table ends in a
// NUL byte, so that any offset below its size addresses a terminated string.
bool isTerminatedTable(const uint16_t *table, uint32_t size) {
    return size > 0 && (reinterpret_cast<const uint8_t *>(table))[2 * size - 1] == 0;
}

bool offsetsBelow(const uint16_t *offsets, uint32_t count, uint32_t limit) {
    for (uint32_t i = 0; i < count; ++i) {
        if (offsets[i] >= limit) {
            return false;
        }
    }
    return true;
}

// Reads the table of contents of the payload and checks every section the
// lookups index. length is the payload's byte length, -1 when unknown (then
// only the sections' agreement with each other can be checked).
bool readTable(const void *payload, int32_t length, AliasTable *t) {
    memset(t, 0, sizeof(*t));
    if (payload == nullptr || ((uintptr_t)payload & 1) != 0) {
        return false;  // the sections are 16-bit arrays read in place
    }
    const uint64_t limitUnits = length < 0 ? UINT64_MAX : (uint64_t)length / 2;
    if (limitUnits < 2) {
        return false;
    }
    const uint8_t *bytes = static_cast<const uint8_t *>(payload);
    uint32_t tocLength;
    memcpy(&tocLength, bytes, 4);
    if (tocLength < kMinTocLength || 2 + 2 * (uint64_t)tocLength > limitUnits) {
        return false;
    }
    uint32_t sizes[9] = {0};
    for (uint32_t i = 0; i < 9 && i < tocLength; ++i) {
        memcpy(&sizes[i], bytes + 4 + 4 * i, 4);
    }
    uint64_t start = 2 + 2 * (uint64_t)tocLength;
    const uint16_t *units = static_cast<const uint16_t *>(payload);
    const uint16_t *sections[9];
    for (int i = 0; i < 9; ++i) {
        sections[i] = units + start;
        start += sizes[i];
    }
    if (start > limitUnits || start > 0xffffffffu) {
        return false;  // a section runs past the end of the item
    }
    t->converterList = sections[0];
    t->tagList = sections[1];
    t->aliasList = sections[2];
    t->untaggedConvArray = sections[3];
    t->taggedAliasArray = sections[4];
    t->taggedAliasLists = sections[5];
    t->optionTable = sections[6];
    t->stringTable = sections[7];
    t->normalizedStringTable = sections[8];
    t->converterListSize = sizes[0];
    t->tagListSize = sizes[1];
    t->aliasListSize = sizes[2];
    t->untaggedConvArraySize = sizes[3];
    t->taggedAliasArraySize = sizes[4];
    t->taggedAliasListsSize = sizes[5];
    t->optionTableSize = sizes[6];
    t->stringTableSize = sizes[7];
    t->normalizedStringTableSize = sizes[8];

    if (t->optionTableSize > 0 && t->optionTable[0] < 2) {
        t->stringNormalizationType = t->optionTable[0];
        t->containsCnvOptionInfo = t->optionTableSize > 1 ? t->optionTable[1] : 0;
    }
    if (t->stringNormalizationType == 0) {
        t->normalizedStringTable = t->stringTable;
        t->normalizedStringTableSize = t->stringTableSize;
    } else if (t->normalizedStringTableSize != t->stringTableSize) {
        return false;  // the normalized strings share the plain strings' offsets
    }

    // Converter numbers have 12 bits; the hidden all-names tag is always
    // there; the tagged array has one row per tag; the alias list and the
    // untagged array run in parallel.
    if (t->converterListSize > kConverterMask + 1u || t->tagListSize == 0 ||
        (uint64_t)t->tagListSize * t->converterListSize != t->taggedAliasArraySize ||
        t->aliasListSize != t->untaggedConvArraySize) {
        return false;
    }
    if (!isTerminatedTable(t->stringTable, t->stringTableSize) ||
        !isTerminatedTable(t->normalizedStringTable, t->normalizedStringTableSize)) {
        return false;
    }
    const uint32_t strings = t->stringTableSize;
    if (!offsetsBelow(t->converterList, t->converterListSize, strings) ||
        !offsetsBelow(t->tagList, t->tagListSize, strings) ||
        !offsetsBelow(t->aliasList, t->aliasListSize, strings)) {
        return false;
    }
    for (uint32_t i = 0; i < t->untaggedConvArraySize; ++i) {
        if ((t->untaggedConvArray[i] & kConverterMask) >= t->converterListSize) {
            return false;
        }
    }
    for (uint32_t i = 0; i < t->taggedAliasArraySize; ++i) {
        uint32_t list = t->taggedAliasArray[i];
        if (list == 0) {
            continue;
        }
        if (list >= t->taggedAliasListsSize ||
            list + 1 + (uint32_t)t->taggedAliasLists[list] > t->taggedAliasListsSize ||
            !offsetsBelow(t->taggedAliasLists + list + 1, t->taggedAliasLists[list], strings)) {
            return false;
        }
    }
    return true;
}

bool haveAliasData(UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return false;
    }
    if (gAliasData.load(std::memory_order_acquire) != nullptr) {
        return true;
    }
    UDataMemory *data = udata_openChoice(nullptr, "zyl", "cnvalias", isAcceptable, nullptr, status);
    if (U_FAILURE(*status)) {
        return false;
    }
    AliasTable table;
    if (!readTable(udata_getMemory(data), udata_getLength(data), &table)) {
        udata_close(data);
        *status = U_INVALID_FORMAT_ERROR;
        return false;
    }
    umtx_lock(nullptr);
    if (gAliasData.load(std::memory_order_relaxed) == nullptr) {
        gTable = table;
        gAliasData.store(data, std::memory_order_release);
        data = nullptr;
        ucln_registerCommonCleanup(UCLN_COMMON_CONVERTER_ALIASES, cleanupAliases);
    }
    umtx_unlock(nullptr);
    if (data != nullptr) {
        udata_close(data);  // another thread stored its copy first
    }
    return true;
}

bool isAlias(const char *alias, UErrorCode *status) {
    if (alias == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return *alias != 0;
}

// The compare-form rule, one byte at a time, for both charset families.
enum class Family { kAscii, kEbcdic };

// Returns the compare-form byte for c (0 to drop it); next is the byte after c.
template <Family family>
char compareByte(uint8_t c, uint8_t next, bool *afterDigit) {
    if (family == Family::kAscii) {
        if (c >= 'A' && c <= 'Z') {
            *afterDigit = false;
            return (char)(c + 0x20);
        }
        if (c >= 'a' && c <= 'z') {
            *afterDigit = false;
            return (char)c;
        }
        if (c >= '1' && c <= '9') {
            *afterDigit = true;
            return (char)c;
        }
        if (c == '0') {
            return (*afterDigit || !(next >= '0' && next <= '9')) ? '0' : 0;
        }
    } else {
        // EBCDIC letters: upper case C1..C9, D1..D9, E2..E9 map to the lower
        // case 81..89, 91..99, A2..A9; F0..F9 are the digits.
        if ((c >= 0xc1 && c <= 0xc9) || (c >= 0xd1 && c <= 0xd9) || (c >= 0xe2 && c <= 0xe9)) {
            *afterDigit = false;
            return (char)(c - 0x40);
        }
        if ((c >= 0x81 && c <= 0x89) || (c >= 0x91 && c <= 0x99) || (c >= 0xa2 && c <= 0xa9)) {
            *afterDigit = false;
            return (char)c;
        }
        if (c >= 0xf1 && c <= 0xf9) {
            *afterDigit = true;
            return (char)c;
        }
        if (c == 0xf0) {
            return (*afterDigit || !(next >= 0xf0 && next <= 0xf9)) ? (char)0xf0 : 0;
        }
    }
    *afterDigit = false;  // punctuation, spaces and other bytes are dropped
    return 0;
}

template <Family family>
char *stripForCompare(char *dst, const char *name) {
    char *out = dst;
    bool afterDigit = false;
    for (const uint8_t *p = reinterpret_cast<const uint8_t *>(name); *p != 0; ++p) {
        char c = compareByte<family>(p[0], p[1], &afterDigit);
        if (c != 0) {
            *out++ = c;
        }
    }
    *out = 0;
    return dst;
}

// The converter number of alias, or kNone. Sets U_AMBIGUOUS_ALIAS_WARNING for
// an ambiguous alias and U_BUFFER_OVERFLOW_ERROR for one too long to be a name.
uint32_t findConverter(const char *alias, UBool *containsOption, UErrorCode *status) {
    char strippedName[UCNV_MAX_CONVERTER_NAME_LENGTH];
    const bool normalized = gTable.stringNormalizationType == 1;
    if (normalized) {
        if (strlen(alias) >= sizeof(strippedName)) {
            *status = U_BUFFER_OVERFLOW_ERROR;
            return kNone;
        }
        stripForCompare<Family::kAscii>(strippedName, alias);
        alias = strippedName;
    }
    if (gTable.untaggedConvArraySize == 0) {
        return kNone;
    }
    uint32_t start = 0, limit = gTable.untaggedConvArraySize, lastMid = kNone;
    for (;;) {
        uint32_t mid = (start + limit) / 2;
        if (mid == lastMid) {
            return kNone;  // no more entries to compare
        }
        lastMid = mid;
        int result = normalized ? strcmp(alias, normalizedString(gTable.aliasList[mid]))
                                : ucnv_compareNames(alias, tableString(gTable.aliasList[mid]));
        if (result < 0) {
            limit = mid;
        } else if (result > 0) {
            start = mid;
        } else {
            uint16_t entry = gTable.untaggedConvArray[mid];
            if (entry & kAmbiguousBit) {
                *status = U_AMBIGUOUS_ALIAS_WARNING;
            }
            if (containsOption != nullptr) {
                *containsOption =
                    gTable.containsCnvOptionInfo == 0 || (entry & kContainsOptionBit) != 0;
            }
            return entry & kConverterMask;
        }
    }
}

// The tag number of a standard (ASCII case-insensitive), or kNone.
uint32_t findTag(const char *standard) {
    if (standard == nullptr) {
        return kNone;
    }
    for (uint32_t i = 0; i < gTable.tagListSize; ++i) {
        if (T_CString_stricmp(standard, tableString(gTable.tagList[i])) == 0) {
            return i;
        }
    }
    return kNone;
}

uint32_t taggedList(uint32_t tag, uint32_t converter) {
    return gTable.taggedAliasArray[tag * gTable.converterListSize + converter];
}

// The first name of a non-empty list, 0 when it has none.
uint16_t firstName(uint32_t list) {
    return gTable.taggedAliasLists[list] > 0 ? gTable.taggedAliasLists[list + 1] : 0;
}

bool isAliasInList(const char *alias, uint32_t list) {
    uint32_t count = gTable.taggedAliasLists[list];
    const uint16_t *names = gTable.taggedAliasLists + list + 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (names[i] != 0 && ucnv_compareNames(alias, tableString(names[i])) == 0) {
            return true;
        }
    }
    return false;
}

// The standard's tag and alias's converter, with the lookup's warning or
// error copied into status; false when either is unknown (or the tag is the
// hidden one). *ambiguous reports the ambiguity warning.
bool findTagAndConverter(const char *alias, const char *standard, uint32_t *tag,
                         uint32_t *converter, bool *ambiguous, UErrorCode *status) {
    UErrorCode myErr = U_ZERO_ERROR;
    *tag = findTag(standard);
    *converter = findConverter(alias, nullptr, &myErr);
    if (myErr != U_ZERO_ERROR) {
        *status = myErr;
    }
    *ambiguous = myErr == U_AMBIGUOUS_ALIAS_WARNING;
    return *tag < gTable.tagListSize - 1 && *converter < gTable.converterListSize;
}

// The list of (alias, standard): an offset into the tagged alias lists, 0 when
// the standard has no name for the converter, kNone when either is unknown.
// With requirePreferred only a list with a preferred name counts: that is the
// question of ucnv_getStandardName. The enumeration of a standard's names
// also wants a list whose standard prefers none of them, which would
// otherwise look empty although the table holds names there.
uint32_t findTaggedAliasList(const char *alias, const char *standard, bool requirePreferred,
                             UErrorCode *status) {
    uint32_t tag, converter;
    bool ambiguous;
    if (!findTagAndConverter(alias, standard, &tag, &converter, &ambiguous, status)) {
        return kNone;
    }
    uint32_t list = taggedList(tag, converter);
    if (list != 0 && (firstName(list) != 0 || !requirePreferred)) {
        return list;
    }
    if (ambiguous) {
        // Another converter that lists alias may have a name under standard.
        for (uint32_t i = 0; i < gTable.taggedAliasArraySize; ++i) {
            uint32_t other = gTable.taggedAliasArray[i];
            if (other != 0 && isAliasInList(alias, other)) {
                uint32_t candidate = taggedList(tag, i % gTable.converterListSize);
                if (candidate != 0 && (firstName(candidate) != 0 || !requirePreferred)) {
                    return candidate;
                }
            }
        }
    }
    return 0;
}

// The converter that standard gives the name alias, or kNone.
uint32_t findTaggedConverter(const char *alias, const char *standard, UErrorCode *status) {
    uint32_t tag, converter;
    bool ambiguous;
    if (!findTagAndConverter(alias, standard, &tag, &converter, &ambiguous, status)) {
        return kNone;
    }
    uint32_t list = taggedList(tag, converter);
    if (list != 0 && isAliasInList(alias, list)) {
        return converter;
    }
    if (ambiguous) {
        for (uint32_t i = 0; i < gTable.converterListSize; ++i) {
            list = taggedList(tag, i);
            if (list != 0 && isAliasInList(alias, list)) {
                return i;
            }
        }
    }
    return kNone;
}

// The list of all names of alias's converter (the hidden tag's), 0 for none,
// kNone when alias is unknown.
uint32_t findAllNamesList(const char *alias, UErrorCode *status) {
    if (!haveAliasData(status) || !isAlias(alias, status)) {
        return kNone;
    }
    uint32_t converter = findConverter(alias, nullptr, status);
    if (converter >= gTable.converterListSize) {
        return kNone;
    }
    return taggedList(gTable.tagListSize - 1, converter);
}

// ---- enumerations ----

struct StandardNamesContext {
    uint32_t list;      // offset of the list, 0 for an empty enumeration
    uint32_t position;  // next entry
};

void U_EXPORT2 closeEnumeration(UEnumeration *en) {
    uprv_free(en->context);
    uprv_free(en);
}

// A list entry 0 marks "no preferred name"; it is not a name, so the
// enumeration skips it (and does not count it).
int32_t U_EXPORT2 countStandardNames(UEnumeration *en, UErrorCode *status) {
    const StandardNamesContext *ctx = static_cast<const StandardNamesContext *>(en->context);
    if (U_FAILURE(*status) || ctx->list == 0) {
        return 0;
    }
    int32_t count = 0;
    const uint16_t *names = gTable.taggedAliasLists + ctx->list + 1;
    for (uint32_t i = 0; i < gTable.taggedAliasLists[ctx->list]; ++i) {
        count += names[i] != 0;
    }
    return count;
}

const char *U_EXPORT2 nextStandardName(UEnumeration *en, int32_t *resultLength,
                                       UErrorCode *status) {
    StandardNamesContext *ctx = static_cast<StandardNamesContext *>(en->context);
    if (U_SUCCESS(*status) && ctx->list != 0) {
        uint32_t count = gTable.taggedAliasLists[ctx->list];
        const uint16_t *names = gTable.taggedAliasLists + ctx->list + 1;
        while (ctx->position < count) {
            uint16_t name = names[ctx->position++];
            if (name != 0) {
                const char *s = tableString(name);
                if (resultLength != nullptr) {
                    *resultLength = (int32_t)strlen(s);
                }
                return s;
            }
        }
    }
    if (resultLength != nullptr) {
        *resultLength = 0;
    }
    return nullptr;
}

void U_EXPORT2 resetStandardNames(UEnumeration *en, UErrorCode *) {
    (static_cast<StandardNamesContext *>(en->context))->position = 0;
}

int32_t U_EXPORT2 countAllNames(UEnumeration *, UErrorCode *status) {
    return haveAliasData(status) ? (int32_t)gTable.converterListSize : 0;
}

const char *U_EXPORT2 nextAllName(UEnumeration *en, int32_t *resultLength, UErrorCode *status) {
    uint32_t *position = static_cast<uint32_t *>(en->context);
    if (U_SUCCESS(*status) && *position < gTable.converterListSize) {
        const char *s = tableString(gTable.converterList[(*position)++]);
        if (resultLength != nullptr) {
            *resultLength = (int32_t)strlen(s);
        }
        return s;
    }
    if (resultLength != nullptr) {
        *resultLength = 0;
    }
    return nullptr;
}

void U_EXPORT2 resetAllNames(UEnumeration *en, UErrorCode *) {
    *static_cast<uint32_t *>(en->context) = 0;
}

// A new enumeration with a zeroed context of contextSize bytes, or null with
// U_MEMORY_ALLOCATION_ERROR.
UEnumeration *openEnumeration(size_t contextSize, UEnumCount *count, UEnumNext *next,
                              UEnumReset *reset, UErrorCode *status) {
    UEnumeration *en = static_cast<UEnumeration *>(uprv_malloc(sizeof(UEnumeration)));
    void *context = uprv_malloc(contextSize);
    if (en == nullptr || context == nullptr) {
        uprv_free(en);
        uprv_free(context);
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memset(context, 0, contextSize);
    en->baseContext = nullptr;
    en->context = context;
    en->close = closeEnumeration;
    en->count = count;
    en->uNext = uenum_unextDefault;
    en->next = next;
    en->reset = reset;
    return en;
}

}  // namespace

// ---- compare form ----

U_CAPI int U_EXPORT2 ucnv_compareNames(const char *name1, const char *name2) {
    const uint8_t *p1 = reinterpret_cast<const uint8_t *>(name1),
                  *p2 = reinterpret_cast<const uint8_t *>(name2);
    bool afterDigit1 = false, afterDigit2 = false;
    for (;;) {
        // The next compare-form byte of each name, 0 at its end.
        char c1 = 0, c2 = 0;
        while (*p1 != 0 && (c1 = compareByte<Family::kAscii>(p1[0], p1[1], &afterDigit1)) == 0) {
            ++p1;
        }
        while (*p2 != 0 && (c2 = compareByte<Family::kAscii>(p2[0], p2[1], &afterDigit2)) == 0) {
            ++p2;
        }
        if (c1 != c2 || c1 == 0) {
            return (int)(uint8_t)c1 - (int)(uint8_t)c2;
        }
        ++p1;
        ++p2;
    }
}

U_CAPI char *U_EXPORT2 ucnv_io_stripASCIIForCompare(char *dst, const char *name) {
    return stripForCompare<Family::kAscii>(dst, name);
}

U_CAPI char *U_EXPORT2 ucnv_io_stripEBCDICForCompare(char *dst, const char *name) {
    return stripForCompare<Family::kEbcdic>(dst, name);
}

// ---- lookups ----

U_CAPI const char *U_EXPORT2 ucnv_io_findCanonicalName(const char *alias, UBool *containsOption,
                                                       UErrorCode *status) {
    if (haveAliasData(status) && isAlias(alias, status)) {
        uint32_t converter = findConverter(alias, containsOption, status);
        if (converter < gTable.converterListSize) {
            return tableString(gTable.converterList[converter]);
        }
    }
    return nullptr;
}

U_CAPI uint16_t U_EXPORT2 ucnv_io_countConverters(UErrorCode *status) {
    return haveAliasData(status) ? (uint16_t)gTable.converterListSize : 0;
}

U_CAPI uint16_t U_EXPORT2 ucnv_countAliases(const char *alias, UErrorCode *status) {
    uint32_t list = findAllNamesList(alias, status);
    return list != kNone && list != 0 ? gTable.taggedAliasLists[list] : 0;
}

U_CAPI const char *U_EXPORT2 ucnv_getAlias(const char *alias, uint16_t n, UErrorCode *status) {
    uint32_t list = findAllNamesList(alias, status);
    if (list == kNone || U_FAILURE(*status)) {
        return nullptr;
    }
    if (list == 0 || n >= gTable.taggedAliasLists[list]) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return nullptr;
    }
    return tableString(gTable.taggedAliasLists[list + 1 + n]);
}

U_CAPI void U_EXPORT2 ucnv_getAliases(const char *alias, const char **aliases, UErrorCode *status) {
    uint32_t list = findAllNamesList(alias, status);
    if (list == kNone || list == 0 || U_FAILURE(*status)) {
        return;
    }
    uint32_t count = gTable.taggedAliasLists[list];
    if (aliases == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        aliases[i] = tableString(gTable.taggedAliasLists[list + 1 + i]);
    }
}

U_CAPI uint16_t U_EXPORT2 ucnv_countStandards(void) {
    UErrorCode status = U_ZERO_ERROR;
    return haveAliasData(&status) ? (uint16_t)(gTable.tagListSize - 1) : 0;
}

U_CAPI const char *U_EXPORT2 ucnv_getStandard(uint16_t n, UErrorCode *status) {
    if (!haveAliasData(status)) {
        return nullptr;
    }
    if (n >= gTable.tagListSize - 1) {  // the hidden tag is not a standard
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return nullptr;
    }
    return tableString(gTable.tagList[n]);
}

U_CAPI const char *U_EXPORT2 ucnv_getStandardName(const char *alias, const char *standard,
                                                  UErrorCode *status) {
    if (haveAliasData(status) && isAlias(alias, status)) {
        uint32_t list = findTaggedAliasList(alias, standard, true, status);
        if (list != kNone && list != 0 && firstName(list) != 0) {
            return tableString(firstName(list));
        }
    }
    return nullptr;
}

U_CAPI const char *U_EXPORT2 ucnv_getCanonicalName(const char *alias, const char *standard,
                                                   UErrorCode *status) {
    if (haveAliasData(status) && isAlias(alias, status)) {
        uint32_t converter = findTaggedConverter(alias, standard, status);
        if (converter < gTable.converterListSize) {
            return tableString(gTable.converterList[converter]);
        }
    }
    return nullptr;
}

U_CAPI UEnumeration *U_EXPORT2 ucnv_openStandardNames(const char *converterName,
                                                      const char *standard, UErrorCode *status) {
    if (!haveAliasData(status) || !isAlias(converterName, status)) {
        return nullptr;
    }
    uint32_t list = findTaggedAliasList(converterName, standard, false, status);
    if (list == kNone || U_FAILURE(*status)) {
        return nullptr;
    }
    UEnumeration *en = openEnumeration(sizeof(StandardNamesContext), countStandardNames,
                                       nextStandardName, resetStandardNames, status);
    if (en != nullptr) {
        (static_cast<StandardNamesContext *>(en->context))->list = list;
    }
    return en;
}

U_CAPI UEnumeration *U_EXPORT2 ucnv_openAllNames(UErrorCode *status) {
    if (!haveAliasData(status)) {
        return nullptr;
    }
    return openEnumeration(sizeof(uint32_t), countAllNames, nextAllName, resetAllNames, status);
}

// u_init: load the table and count the known converters; a failure says that
// no converter alias data can be found.
void uprv_preloadConverterAliases(UErrorCode *status) {
    ucnv_io_countConverters(status);
}
