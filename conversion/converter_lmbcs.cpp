// zyl conversion: LMBCS, the twelve variants LMBCS-1 .. LMBCS-19.
//
// LMBCS writes every character that is not ASCII in one of several code
// pages, the groups, each announced by its group byte (0x01..0x13) unless it
// is the instance's default group (the number in the name), and anything no
// group has as raw UTF-16: 14, high byte, low byte. Controls are 0F, byte.
// The groups are table-driven converters opened by name with the instance.
// Encoding never fails; decoding reports unknown group bytes, unmapped and
// ill-formed sequences and keeps characters cut by the end of a buffer.
#include <string.h>

#include "conversion/converter_impl.h"
#include "conversion/converter_mbcs.h"
#include "conversion/converter_mbcs_internal.h"
#include "foundation/memory.h"

namespace {

const uint8_t kGroupExceptions = 0x00;  // two-byte codes, written without a group byte
const uint8_t kGroupControls = 0x0f;
const uint8_t kGroupUnicode = 0x14;  // raw UTF-16
const uint8_t kGroupCount = 0x14;    // groups 0x00..0x13 can have tables
const uint8_t kFirstDoubleByteGroup = 0x10;
const uint8_t kAnySingleByteGroup = 0x80;  // classes of the range table
const uint8_t kAnyDoubleByteGroup = 0x81;
// In the raw form a zero low byte is not written: 14 F6 high stands for high << 8.
const uint8_t kZeroLowByte = 0xf6;

const char *const kGroupTables[kGroupCount] = {
    "lmb-excp",      // 00
    "orv-850",       // 01
    "orv-851",       // 02
    "windows-1255",  // 03
    "windows-1256",  // 04
    "windows-1251",  // 05
    "orv-852",       // 06
    nullptr,         // 07
    "windows-1254",  // 08
    nullptr,         // 09
    nullptr,         // 0A
    "windows-874",   // 0B
    nullptr,         // 0C
    nullptr,         // 0D
    nullptr,         // 0E
    nullptr,         // 0F: controls
    "windows-932",   // 10
    "windows-949",   // 11
    "windows-950",   // 12
    "windows-936",   // 13
};

// The group of each code point range, in order of the ranges' last code
// points (searched for the first row that ends at or after c): a group, one
// of the two "any group of this kind" classes, or raw UTF-16. The rows
// 2318-2321 and 2666 are listed twice; the first of each is the one found.
struct RangeGroup {
    UChar first;
    UChar last;
    uint8_t group;
};

const RangeGroup kRanges[] = {
    {0x0001, 0x001f, 0x0f}, {0x0080, 0x009f, 0x0f}, {0x00a0, 0x01cd, 0x80}, {0x01ce, 0x01ce, 0x12},
    {0x01cf, 0x02b9, 0x80}, {0x02ba, 0x02ba, 0x13}, {0x02bc, 0x02c8, 0x80}, {0x02c9, 0x02d0, 0x81},
    {0x02d8, 0x02dd, 0x80}, {0x0384, 0x03ce, 0x80}, {0x0400, 0x044e, 0x05}, {0x044f, 0x044f, 0x81},
    {0x0450, 0x0491, 0x05}, {0x05b0, 0x05f2, 0x03}, {0x060c, 0x06af, 0x04}, {0x0e01, 0x0e5b, 0x0b},
    {0x200c, 0x200f, 0x80}, {0x2010, 0x2010, 0x81}, {0x2013, 0x2015, 0x80}, {0x2016, 0x2016, 0x81},
    {0x2017, 0x2024, 0x80}, {0x2025, 0x2025, 0x81}, {0x2026, 0x2026, 0x80}, {0x2027, 0x2027, 0x13},
    {0x2030, 0x2033, 0x80}, {0x2035, 0x2035, 0x81}, {0x2039, 0x203a, 0x80}, {0x203b, 0x203b, 0x81},
    {0x2074, 0x2074, 0x11}, {0x207f, 0x207f, 0x00}, {0x2081, 0x2084, 0x11}, {0x20a4, 0x20ac, 0x80},
    {0x2103, 0x2109, 0x81}, {0x2111, 0x2126, 0x80}, {0x212b, 0x212b, 0x81}, {0x2135, 0x2135, 0x80},
    {0x2153, 0x2154, 0x11}, {0x215b, 0x215e, 0x00}, {0x2160, 0x2179, 0x81}, {0x2190, 0x2195, 0x00},
    {0x2196, 0x2199, 0x81}, {0x21a8, 0x21a8, 0x00}, {0x21b8, 0x21b9, 0x13}, {0x21d0, 0x21d5, 0x00},
    {0x21e7, 0x21e7, 0x13}, {0x2200, 0x220b, 0x00}, {0x220f, 0x2215, 0x81}, {0x2219, 0x2220, 0x00},
    {0x2223, 0x2228, 0x81}, {0x2229, 0x222b, 0x00}, {0x222c, 0x223d, 0x81}, {0x2245, 0x2248, 0x00},
    {0x224c, 0x224c, 0x12}, {0x2252, 0x2252, 0x81}, {0x2260, 0x2265, 0x00}, {0x2266, 0x226f, 0x81},
    {0x2282, 0x2297, 0x00}, {0x2299, 0x22bf, 0x81}, {0x22c0, 0x22c0, 0x00}, {0x2310, 0x2310, 0x00},
    {0x2312, 0x2312, 0x81}, {0x2318, 0x2321, 0x00}, {0x2318, 0x2321, 0x13}, {0x2460, 0x24e9, 0x81},
    {0x2500, 0x2500, 0x80}, {0x2501, 0x2501, 0x81}, {0x2502, 0x2502, 0x80}, {0x2503, 0x2503, 0x81},
    {0x2504, 0x2505, 0x12}, {0x2506, 0x2665, 0x81}, {0x2666, 0x2666, 0x00}, {0x2666, 0x2666, 0x00},
    {0x2667, 0x2e7f, 0x80}, {0x2e80, 0xf861, 0x81}, {0xf862, 0xf8ff, 0x00}, {0xf900, 0xfa2d, 0x81},
    {0xfb00, 0xfeff, 0x80}, {0xff01, 0xffee, 0x81}, {0xffff, 0xffff, 0x14},
};

static_assert(sizeof(kRanges) / sizeof(kRanges[0]) == 79, "79 range rows");

uint8_t groupClassOf(UChar c) {
    int32_t start = 0;
    int32_t limit = (int32_t)(sizeof(kRanges) / sizeof(kRanges[0]));
    while (start < limit) {  // the first row whose last code point is >= c
        int32_t mid = (start + limit) / 2;
        if (kRanges[mid].last < c) {
            start = mid + 1;
        } else {
            limit = mid;
        }
    }
    if (start == (int32_t)(sizeof(kRanges) / sizeof(kRanges[0])) || c < kRanges[start].first) {
        return kGroupUnicode;
    }
    return kRanges[start].group;
}

// The group a locale prefers for characters several groups have. Sorted by
// prefix; a prefix matches the start of the locale ID. Taiwan's entry is
// written as the locale ID spells it ("zh_TW"), so that it matches before
// "zh".
struct LocaleGroup {
    const char *prefix;
    uint8_t group;
};

const LocaleGroup kLocaleGroups[] = {
    {"ar", 0x04}, {"be", 0x05}, {"bg", 0x06}, {"cs", 0x06}, {"el", 0x02},    {"he", 0x03},
    {"hu", 0x06}, {"iw", 0x03}, {"ja", 0x10}, {"ko", 0x11}, {"mk", 0x05},    {"pl", 0x06},
    {"ro", 0x06}, {"ru", 0x05}, {"sh", 0x06}, {"sk", 0x06}, {"sl", 0x06},    {"sq", 0x06},
    {"sr", 0x05}, {"th", 0x0b}, {"tr", 0x08}, {"uk", 0x05}, {"zh_TW", 0x12}, {"zh", 0x13},
};

uint8_t localeGroupOf(const char *locale) {
    if (locale == nullptr || *locale == 0) {
        return 0;
    }
    for (const LocaleGroup &entry : kLocaleGroups) {
        if (locale[0] < entry.prefix[0]) {
            break;
        }
        if (locale[0] == entry.prefix[0] &&
            strncmp(locale, entry.prefix, strlen(entry.prefix)) == 0) {
            return entry.group;
        }
    }
    return 0x01;
}

// The default group of each variant, in type order UCNV_LMBCS_1 ..
const uint8_t kDefaultGroups[12] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                    0x08, 0x0b, 0x10, 0x11, 0x12, 0x13};

struct LMBCSData {
    UConverterSharedData *groups[kGroupCount];  // null where a group has no table
    uint8_t defaultGroup;
    uint8_t localeGroup;
    // The group the encoder used last, preferred for characters several
    // groups have. It lasts for the whole stream (not one call), so that the
    // bytes do not depend on how the text is split into calls.
    uint8_t lastGroup;
};

LMBCSData *dataOf(const UConverter *cnv) {
    return static_cast<LMBCSData *>(cnv->extraInfo);
}

bool isSingleByteSafe(uint32_t c) {
    return (c >= 0x20 && c <= 0x7f) || c == 0 || c == 0x09 || c == 0x0a || c == 0x0d || c == 0x19;
}

bool isDoubleByteGroup(uint8_t group) {
    return group >= kFirstDoubleByteGroup;
}

// ---- From Unicode ----

class GroupWriter {
public:
    GroupWriter(const LMBCSData *d, uint8_t *lastGroup) : d_(d), lastGroup_(lastGroup) {}

    // The bytes of c in the groups as the locale and the last group used
    // prefer them, or 0 when no group has c.
    int32_t write(UChar c, uint8_t groupClass, uint8_t *bytes) {
        memset(tried_, 0, sizeof(tried_));
        int32_t n = 0;
        uint8_t defaultGroup = d_->defaultGroup;
        if (defaultGroup != 0x01 && matches(defaultGroup, groupClass)) {
            n = tryGroup(defaultGroup, c, bytes);
        }
        if (n == 0 && d_->localeGroup != 0 && matches(d_->localeGroup, groupClass)) {
            n = tryGroup(d_->localeGroup, c, bytes);
        }
        if (n == 0 && *lastGroup_ != 0 && matches(*lastGroup_, groupClass)) {
            n = tryGroup(*lastGroup_, c, bytes);
        }
        uint8_t first = groupClass == kAnyDoubleByteGroup ? kFirstDoubleByteGroup : 0x01;
        uint8_t last = groupClass == kAnyDoubleByteGroup ? 0x13 : 0x0b;
        for (uint8_t g = first; n == 0 && g <= last; ++g) {
            if (d_->groups[g] != nullptr && !tried_[g]) {
                n = tryGroup(g, c, bytes);
            }
        }
        if (n == 0 && first == 0x01 && !tried_[kGroupExceptions]) {
            n = tryGroup(kGroupExceptions, c, bytes);
        }
        return n;
    }

    // The bytes of c in group g, or 0.
    int32_t tryGroup(uint8_t g, UChar c, uint8_t *bytes) {
        uint32_t value = 0;
        int32_t length = ucnv_MBCSFromUChar32(d_->groups[g], c, &value, false);
        if (length != 1 && length != 2) {
            tried_[g] = true;
            return 0;
        }
        if (length == 1 && value < 0x20) {
            return 0;  // it would read as a control
        }
        *lastGroup_ = g;
        int32_t n = 0;
        if (g != kGroupExceptions && g != d_->defaultGroup) {
            bytes[n++] = g;
            if (length == 1 && isDoubleByteGroup(g)) {
                bytes[n++] = g;  // a single byte of a double-byte group: n, n, byte
            }
        }
        if (length == 2) {
            bytes[n++] = (uint8_t)(value >> 8);
        }
        bytes[n++] = (uint8_t)value;
        return n;
    }

private:
    // Whether group g is of the kind a class asks for; a specific group
    // matches no class.
    static bool matches(uint8_t g, uint8_t groupClass) {
        if (groupClass == kAnySingleByteGroup) {
            return g != 0 && !isDoubleByteGroup(g);
        }
        return groupClass == kAnyDoubleByteGroup && isDoubleByteGroup(g);
    }

    const LMBCSData *d_;
    uint8_t *lastGroup_;
    bool tried_[kGroupCount];
};

void lmbcsFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    LMBCSData *d = dataOf(cnv);
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    char *t = args->target;
    const char *tl = args->targetLimit;
    int32_t *o = args->offsets;
    GroupWriter writer(d, &d->lastGroup);
    while (s < sl) {
        if (t == tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        int32_t index = (int32_t)(s - s0);
        UChar c = *s++;
        if (isSingleByteSafe(c)) {
            *t++ = (char)c;
            if (o != nullptr) {
                *o++ = index;
            }
            continue;
        }
        uint8_t bytes[4];
        int32_t n = 0;
        uint8_t groupClass = groupClassOf(c);
        if (groupClass == kGroupControls) {
            bytes[n++] = kGroupControls;
            bytes[n++] = (uint8_t)(c < 0x20 ? c + 0x20 : c);
        } else if (groupClass < kGroupUnicode) {
            n = writer.tryGroup(groupClass, c, bytes);
        }
        if (n == 0 && groupClass != kGroupUnicode) {
            n = writer.write(c, groupClass, bytes);
        }
        if (n == 0) {
            // Raw UTF-16, also for surrogates, unit by unit. A zero low byte is
            // not written (14 F6 high), so the raw form of U+F6xx with a low
            // byte other than 0 reads back as U+xx00: a limit of the format.
            bytes[n++] = kGroupUnicode;
            if ((c & 0xff) == 0) {
                bytes[n++] = kZeroLowByte;
                bytes[n++] = (uint8_t)(c >> 8);
            } else {
                bytes[n++] = (uint8_t)(c >> 8);
                bytes[n++] = (uint8_t)c;
            }
        }
        ucnv_writeBytesOrOverflow(cnv, reinterpret_cast<char *>(bytes), n, &t, tl, &o, index, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    ucnv_finishFromUnicode(args, s, t, o);
}

// ---- To Unicode ----

// One character read from the start of some bytes.
struct Reading {
    int32_t used;  // bytes taken; 0: the character needs more bytes than there are
    UChar32 c;     // the character, or one of the codes below
};

const UChar32 kUnassigned = 0xfffe;  // the lookups' codes
const UChar32 kIllegal = 0xffff;
const UChar32 kUnknownGroup = -1;

UChar32 lookUp(UConverterSharedData *table, const uint8_t *bytes, int32_t length) {
    return ucnv_MBCSSimpleGetNextUChar(table, reinterpret_cast<const char *>(bytes), length, false);
}

bool isLeadByte(const UConverterSharedData *table, uint8_t b) {
    return MBCS_ENTRY_IS_TRANSITION(table->mbcs.stateTable[0][b]);
}

// Reads the character at p. An ill-formed sequence takes only its part
// that was well-formed so far, so the byte that broke it (which may be text
// of its own, an ASCII byte or the start of another character) is read again.
Reading readCharacter(const LMBCSData *d, const uint8_t *p, int32_t length) {
    uint8_t b = p[0];
    if (isSingleByteSafe(b)) {
        return {1, b};
    }
    if (b == kGroupControls) {
        if (length < 2) {
            return {0, 0};
        }
        // The encoder writes controls as 0F, control + 0x20 (and C1 as 0F,
        // control); 0F before a control byte is ill-formed.
        uint8_t b2 = p[1];
        return b2 < 0x20 ? Reading{1, kIllegal} : Reading{2, b2 < 0x80 ? b2 - 0x20 : b2};
    }
    if (b == kGroupUnicode) {
        if (length < 3) {
            return {0, 0};
        }
        return {3, p[1] == kZeroLowByte ? (UChar32)(p[2] << 8) : (p[1] << 8) | p[2]};
    }
    if (b >= 0x80) {
        // No group byte: the default group.
        UConverterSharedData *table = d->groups[d->defaultGroup];
        if (isDoubleByteGroup(d->defaultGroup) && isLeadByte(table, b)) {
            if (length < 2) {
                return {0, 0};
            }
            UChar32 c = lookUp(table, p, 2);
            return {c == kIllegal ? 1 : 2, c};
        }
        return {1, lookUp(table, p, 1)};
    }
    if (b >= kGroupCount || d->groups[b] == nullptr) {
        return {1, kUnknownGroup};
    }
    UConverterSharedData *table = d->groups[b];
    if (isDoubleByteGroup(b)) {
        if (length < 2) {
            return {0, 0};
        }
        if (p[1] != b && !isLeadByte(table, p[1])) {
            return {1, kIllegal};
        }
        if (length < 3) {
            return {0, 0};
        }
        // n, n, byte: a single byte of the group; n, lead, trail: a pair.
        UChar32 c = p[1] == b ? lookUp(table, p + 2, 1) : lookUp(table, p + 1, 2);
        return {c == kIllegal ? 2 : 3, c};
    }
    if (length < 2) {
        return {0, 0};
    }
    uint8_t b2 = p[1];
    if (b2 >= 0x80) {
        UChar32 c = lookUp(table, p + 1, 1);
        return {c == kIllegal ? 1 : 2, c};
    }
    // n, b below 0x80: a code of the exception group.
    UChar32 c = lookUp(d->groups[kGroupExceptions], p, 2);
    if (c == kIllegal || (c == kUnassigned && isSingleByteSafe(b2))) {
        return {1, kIllegal};
    }
    return {2, c};
}

void lmbcsToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    const LMBCSData *d = dataOf(cnv);
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    while (s < sl || cnv->toULength > 0) {
        if (t == tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        // A character begun in the last call is read from a copy of its bytes
        // followed by enough new ones.
        int32_t kept = cnv->toULength;
        uint8_t scratch[4];
        const uint8_t *p = s;
        int32_t available = (int32_t)(sl - s);
        if (kept > 0) {
            int32_t added = available < 3 - kept ? available : 3 - kept;
            memcpy(scratch, cnv->toUBytes, kept);
            memcpy(scratch + kept, s, added);
            p = scratch;
            available = kept + added;
        }
        Reading r = readCharacter(d, p, available);
        if (r.used == 0) {
            // Cut by the end of the input: keep the bytes for the next call.
            memcpy(cnv->toUBytes, p, available);
            cnv->toULength = (int8_t)available;
            s = sl;
            break;
        }
        int32_t index = kept > 0 ? -1 : (int32_t)(s - s0);
        s += r.used - kept;
        if (r.c == kUnassigned || r.c == kIllegal || r.c == kUnknownGroup) {
            memmove(cnv->toUBytes, p, r.used);
            cnv->toULength = (int8_t)r.used;
            *err = r.c == kIllegal ? U_ILLEGAL_CHAR_FOUND : U_INVALID_CHAR_FOUND;
            break;
        }
        cnv->toULength = 0;
        ucnv_writeCodePointOrOverflow(cnv, r.c, &t, tl, &o, index, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    ucnv_finishToUnicode(args, s, t, o);
}

// ---- Instances ----

void releaseGroups(LMBCSData *d) {
    for (UConverterSharedData *&table : d->groups) {
        ucnv_unrefSharedData(table);
        table = nullptr;
    }
}

void lmbcsOpen(UConverter *cnv, const char *, const char *locale, uint32_t, UErrorCode *err) {
    LMBCSData *d = static_cast<LMBCSData *>(uprv_malloc(sizeof(LMBCSData)));
    if (d == nullptr) {
        *err = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memset(d, 0, sizeof(LMBCSData));
    for (uint8_t g = 0; g < kGroupCount && U_SUCCESS(*err); ++g) {
        if (kGroupTables[g] != nullptr) {
            UConverterLookup lookup;
            d->groups[g] = ucnv_getSharedDataForName(kGroupTables[g], &lookup, err);
            if (U_SUCCESS(*err) && d->groups[g]->impl->type != UCNV_MBCS) {
                ucnv_unrefSharedData(d->groups[g]);
                d->groups[g] = nullptr;
                *err = U_INVALID_TABLE_FORMAT;  // the lookups below need a table
            }
        }
    }
    if (U_FAILURE(*err)) {
        releaseGroups(d);
        uprv_free(d);
        return;
    }
    d->defaultGroup = kDefaultGroups[cnv->sharedData->impl->type - UCNV_LMBCS_1];
    d->localeGroup = localeGroupOf(locale);
    cnv->extraInfo = d;
}

void lmbcsReset(UConverter *cnv, UConverterResetChoice choice) {
    if (choice != UCNV_RESET_TO_UNICODE) {
        dataOf(cnv)->lastGroup = 0;
    }
}

void lmbcsClose(UConverter *cnv) {
    LMBCSData *d = dataOf(cnv);
    if (d == nullptr) {
        return;
    }
    releaseGroups(d);
    if (!cnv->isExtraLocal) {
        uprv_free(d);
    }
    cnv->extraInfo = nullptr;
}

// The record is copied behind the instance and takes its own references.
UConverter *lmbcsSafeClone(const UConverter *cnv, void *storage, int32_t *size, UErrorCode *) {
    static_assert(sizeof(UConverter) % alignof(LMBCSData) == 0, "record alignment");
    LMBCSData *copy =
        static_cast<LMBCSData *>(ucnv_cloneExtraInfo(cnv, storage, size, sizeof(LMBCSData)));
    if (copy == nullptr) {
        return nullptr;
    }
    for (UConverterSharedData *table : copy->groups) {
        if (table != nullptr) {
            ucnv_refSharedData(table);
        }
    }
    return static_cast<UConverter *>(storage);
}

// The twelve variants differ only in their type (which gives the default
// group) and their static data.
constexpr UConverterImpl lmbcsImpl(UConverterType type) {
    return {
        type,                        // type
        nullptr,                     // load
        nullptr,                     // unload
        lmbcsOpen,                   // open
        lmbcsClose,                  // close
        lmbcsReset,                  // reset
        lmbcsToUnicode,              // toUnicode
        lmbcsToUnicode,              // toUnicodeWithOffsets
        lmbcsFromUnicode,            // fromUnicode
        lmbcsFromUnicode,            // fromUnicodeWithOffsets
        nullptr,                     // getNextUChar
        nullptr,                     // getStarters
        nullptr,                     // getName
        nullptr,                     // writeSub
        lmbcsSafeClone,              // safeClone
        ucnv_getCompleteUnicodeSet,  // getUnicodeSet
        nullptr,                     // toUTF8
        nullptr,                     // fromUTF8
    };
}

const UConverterImpl kImpls[12] = {
    lmbcsImpl(UCNV_LMBCS_1),  lmbcsImpl(UCNV_LMBCS_2),  lmbcsImpl(UCNV_LMBCS_3),
    lmbcsImpl(UCNV_LMBCS_4),  lmbcsImpl(UCNV_LMBCS_5),  lmbcsImpl(UCNV_LMBCS_6),
    lmbcsImpl(UCNV_LMBCS_8),  lmbcsImpl(UCNV_LMBCS_11), lmbcsImpl(UCNV_LMBCS_16),
    lmbcsImpl(UCNV_LMBCS_17), lmbcsImpl(UCNV_LMBCS_18), lmbcsImpl(UCNV_LMBCS_19),
};

// The static data of every variant, one field a line.
#define ZYL_LMBCS_STATIC_DATA(variantName, type)                   \
    {                                                              \
        sizeof(UConverterStaticData), /* structSize */             \
            variantName,              /* name */                   \
            0,                        /* codepage */               \
            UCNV_ORV,                 /* platform */               \
            type,                     /* conversionType */         \
            1,                        /* minBytesPerChar */        \
            3,                        /* maxBytesPerChar */        \
            {0x3f, 0, 0, 0},          /* subChar */                \
            1,                        /* subCharLen */             \
            0,                        /* hasToUnicodeFallback */   \
            0,                        /* hasFromUnicodeFallback */ \
            0,                        /* unicodeMask */            \
            0,                        /* subChar1 */               \
        {}                            /* reserved */               \
    }

const UConverterStaticData kStaticData[12] = {
    ZYL_LMBCS_STATIC_DATA("LMBCS-1", UCNV_LMBCS_1),
    ZYL_LMBCS_STATIC_DATA("LMBCS-2", UCNV_LMBCS_2),
    ZYL_LMBCS_STATIC_DATA("LMBCS-3", UCNV_LMBCS_3),
    ZYL_LMBCS_STATIC_DATA("LMBCS-4", UCNV_LMBCS_4),
    ZYL_LMBCS_STATIC_DATA("LMBCS-5", UCNV_LMBCS_5),
    ZYL_LMBCS_STATIC_DATA("LMBCS-6", UCNV_LMBCS_6),
    ZYL_LMBCS_STATIC_DATA("LMBCS-8", UCNV_LMBCS_8),
    ZYL_LMBCS_STATIC_DATA("LMBCS-11", UCNV_LMBCS_11),
    ZYL_LMBCS_STATIC_DATA("LMBCS-16", UCNV_LMBCS_16),
    ZYL_LMBCS_STATIC_DATA("LMBCS-17", UCNV_LMBCS_17),
    ZYL_LMBCS_STATIC_DATA("LMBCS-18", UCNV_LMBCS_18),
    ZYL_LMBCS_STATIC_DATA("LMBCS-19", UCNV_LMBCS_19),
};

}  // namespace

UConverterSharedData ucnv_LMBCSSharedData[12] = {
    ZYL_BUILTIN_SHARED(kStaticData[0], kImpls[0]),
    ZYL_BUILTIN_SHARED(kStaticData[1], kImpls[1]),
    ZYL_BUILTIN_SHARED(kStaticData[2], kImpls[2]),
    ZYL_BUILTIN_SHARED(kStaticData[3], kImpls[3]),
    ZYL_BUILTIN_SHARED(kStaticData[4], kImpls[4]),
    ZYL_BUILTIN_SHARED(kStaticData[5], kImpls[5]),
    ZYL_BUILTIN_SHARED(kStaticData[6], kImpls[6]),
    ZYL_BUILTIN_SHARED(kStaticData[7], kImpls[7]),
    ZYL_BUILTIN_SHARED(kStaticData[8], kImpls[8]),
    ZYL_BUILTIN_SHARED(kStaticData[9], kImpls[9]),
    ZYL_BUILTIN_SHARED(kStaticData[10], kImpls[10]),
    ZYL_BUILTIN_SHARED(kStaticData[11], kImpls[11]),
};
