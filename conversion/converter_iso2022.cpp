// zyl conversion: the ISO-2022 converters, the frame of the three families
// (Japanese, RFC 1468 and its extensions; Korean, RFC 1557; Chinese,
// RFC 1922). The locale option picks the family and the version digit its
// variant. None of the national character sets is built in: an instance
// holds the table converters it needs, loaded by name through the shared-data
// cache, and converts one character at a time through their single-character
// lookups. This file opens, resets, clones and closes instances, recognizes
// escape sequences for all three families and answers the Unicode set; the
// conversions are in converter_iso2022_jp.cpp, _kr.cpp and _cn.cpp.
#include <string.h>

#include "conversion/converter_dbcs94.h"
#include "conversion/converter_iso2022.h"
#include "conversion/converter_mbcs.h"
#include "conversion/converter_stateful.h"
#include "foundation/memory.h"

namespace {

// ---- Escape sequences ----

// The 51 complete sequences (the bytes after ESC) and what they mean. A
// sequence is complete as soon as it matches; the prefixes of these are the
// only partial sequences ("", "(", "$", "%", ".", "&", "$(", "$)", "$*", "$+",
// "%/").
#define DESIGNATE_NONE ISO2022_ESCAPE_NONE, -1, 0, -1, 0, false
#define DESIGNATE_JP(set, reg) ISO2022_ESCAPE_DESIGNATE, set, reg, -1, 0, false
#define DESIGNATE_CN(set, reg, v1) ISO2022_ESCAPE_DESIGNATE, -1, 0, set, reg, v1

const ISO2022Escape kEscapes[] = {
    // The most frequent first: the whole-sequence match tries them in order.
    {"(B", DESIGNATE_JP(JP_ASCII, 0)},
    {"$B", DESIGNATE_JP(JP_JISX208, 0)},
    {"$)C", ISO2022_ESCAPE_KR_HEADER, -1, 0, -1, 0, false},
    {"$)A", DESIGNATE_CN(CN_GB2312, 1, false)},
    {"(J", DESIGNATE_JP(JP_JISX201_ROMAN, 0)},
    {"$)G", DESIGNATE_CN(CN_CNS_PLANE_1, 1, false)},
    {"$*H", DESIGNATE_CN(CN_CNS_PLANE_2, 2, false)},
    {"N", ISO2022_ESCAPE_SS2, -1, 0, -1, 0, false},
    {"O", ISO2022_ESCAPE_SS3, -1, 0, -1, 0, false},
    {"$A", DESIGNATE_JP(JP_GB2312, 0)},
    {"$(C", DESIGNATE_JP(JP_KSC5601, 0)},
    {"$(D", DESIGNATE_JP(JP_JISX212, 0)},
    {".A", DESIGNATE_JP(JP_ISO8859_1, 2)},
    {".F", DESIGNATE_JP(JP_ISO8859_7, 2)},
    {"(@", DESIGNATE_NONE},
    {"(A", DESIGNATE_NONE},
    {"(C", DESIGNATE_NONE},
    {"(D", DESIGNATE_NONE},
    {"(E", DESIGNATE_NONE},
    {"(F", DESIGNATE_NONE},
    {"(G", DESIGNATE_NONE},
    {"(H", DESIGNATE_JP(JP_JISX201_ROMAN, 0)},  // an old registration of JIS-Roman
    {"(I", DESIGNATE_JP(JP_HALFWIDTH_KATAKANA, 0)},
    {"(K", DESIGNATE_NONE},
    {"(R", DESIGNATE_NONE},
    {"$@", DESIGNATE_JP(JP_JISX208, 0)},  // JIS C 6226-1978, read as JIS X 0208
    {"%B", DESIGNATE_NONE},
    {"&@", DESIGNATE_JP(JP_JISX208, 0)},  // the update announcer of JIS X 0208-1990
    // ESC $ @, ESC $ A and ESC $ B are the short forms of these three
    // (ISO 2022), which some encoders write.
    {"$(@", DESIGNATE_JP(JP_JISX208, 0)},
    {"$(A", DESIGNATE_JP(JP_GB2312, 0)},
    {"$(B", DESIGNATE_JP(JP_JISX208, 0)},
    {"$(E", DESIGNATE_NONE},
    {"$(G", DESIGNATE_NONE},
    {"$(H", DESIGNATE_NONE},
    {"$(I", DESIGNATE_NONE},
    {"$(J", DESIGNATE_NONE},
    {"$(K", DESIGNATE_NONE},
    {"$(L", DESIGNATE_NONE},
    {"$(M", DESIGNATE_NONE},
    {"$)E", DESIGNATE_CN(CN_ISO_IR_165, 1, true)},
    {"$+I", DESIGNATE_CN(CN_CNS_PLANE_1 + 2, 3, true)},
    {"$+J", DESIGNATE_CN(CN_CNS_PLANE_1 + 3, 3, true)},
    {"$+K", DESIGNATE_CN(CN_CNS_PLANE_1 + 4, 3, true)},
    {"$+L", DESIGNATE_CN(CN_CNS_PLANE_1 + 5, 3, true)},
    {"$+M", DESIGNATE_CN(CN_CNS_PLANE_7, 3, true)},
    {"%/@", DESIGNATE_NONE},
    {"%/A", DESIGNATE_NONE},
    {"%/C", DESIGNATE_NONE},
    {"%/D", DESIGNATE_NONE},
    {"%/E", DESIGNATE_NONE},
    {"%/F", DESIGNATE_NONE},
};

static_assert(sizeof(kEscapes) / sizeof(kEscapes[0]) == 51, "51 escape sequences");

#undef DESIGNATE_NONE
#undef DESIGNATE_JP
#undef DESIGNATE_CN

// The sequence that the bytes read (after ESC) and b complete, or null;
// *prefix tells whether they are at least the start of one.
const ISO2022Escape *matchEscape(const uint8_t *read, int32_t length, uint8_t b, bool *prefix) {
    *prefix = false;
    for (const ISO2022Escape &e : kEscapes) {
        if (memcmp(e.bytes, read, length) == 0 && (uint8_t)(e.bytes[length]) == b) {
            if (e.bytes[length + 1] == 0) {
                return &e;
            }
            *prefix = true;
        }
    }
    return nullptr;
}

// ---- Static data and the families' operation tables ----

const uint16_t kJapaneseMasks[5] = {0x119, 0x139, 0x1ff, 0x1ff, 0x1ff};

void iso2022Open(UConverter *cnv, const char *name, const char *locale, uint32_t options,
                 UErrorCode *err);
void iso2022Close(UConverter *cnv);
void iso2022Reset(UConverter *cnv, UConverterResetChoice choice);
const char *iso2022GetName(const UConverter *cnv);
UConverter *iso2022SafeClone(const UConverter *cnv, void *storage, int32_t *size,
                             UErrorCode *status);
void iso2022GetUnicodeSet(const UConverter *cnv, const USetSink *sink, UConverterUnicodeSet which,
                          UErrorCode *status);

// What name lookup finds: no conversions of its own; opening switches the
// instance to one of the variants below.
const UConverterImpl kISO2022Impl = {
    UCNV_ISO_2022,         // type
    nullptr,               // load
    nullptr,               // unload
    iso2022Open,           // open
    iso2022Close,          // close
    iso2022Reset,          // reset
    nullptr,               // toUnicode
    nullptr,               // toUnicodeWithOffsets
    nullptr,               // fromUnicode
    nullptr,               // fromUnicodeWithOffsets
    nullptr,               // getNextUChar
    nullptr,               // getStarters
    iso2022GetName,        // getName
    nullptr,               // writeSub
    iso2022SafeClone,      // safeClone
    iso2022GetUnicodeSet,  // getUnicodeSet
    nullptr,               // toUTF8
    nullptr,               // fromUTF8
};

const UConverterImpl kISO2022JPImpl = {
    UCNV_ISO_2022,              // type
    nullptr,                    // load
    nullptr,                    // unload
    iso2022Open,                // open
    iso2022Close,               // close
    iso2022Reset,               // reset
    ucnv_ISO2022JPToUnicode,    // toUnicode
    ucnv_ISO2022JPToUnicode,    // toUnicodeWithOffsets
    ucnv_ISO2022JPFromUnicode,  // fromUnicode
    ucnv_ISO2022JPFromUnicode,  // fromUnicodeWithOffsets
    nullptr,                    // getNextUChar
    nullptr,                    // getStarters
    iso2022GetName,             // getName
    ucnv_ISO2022JPWriteSub,     // writeSub
    iso2022SafeClone,           // safeClone
    iso2022GetUnicodeSet,       // getUnicodeSet
    nullptr,                    // toUTF8
    nullptr,                    // fromUTF8
};

const UConverterImpl kISO2022KRImpl = {
    UCNV_ISO_2022,              // type
    nullptr,                    // load
    nullptr,                    // unload
    iso2022Open,                // open
    iso2022Close,               // close
    iso2022Reset,               // reset
    ucnv_ISO2022KRToUnicode,    // toUnicode
    ucnv_ISO2022KRToUnicode,    // toUnicodeWithOffsets
    ucnv_ISO2022KRFromUnicode,  // fromUnicode
    ucnv_ISO2022KRFromUnicode,  // fromUnicodeWithOffsets
    nullptr,                    // getNextUChar
    nullptr,                    // getStarters
    iso2022GetName,             // getName
    ucnv_ISO2022KRWriteSub,     // writeSub
    iso2022SafeClone,           // safeClone
    iso2022GetUnicodeSet,       // getUnicodeSet
    nullptr,                    // toUTF8
    nullptr,                    // fromUTF8
};

const UConverterImpl kISO2022CNImpl = {
    UCNV_ISO_2022,              // type
    nullptr,                    // load
    nullptr,                    // unload
    iso2022Open,                // open
    iso2022Close,               // close
    iso2022Reset,               // reset
    ucnv_ISO2022CNToUnicode,    // toUnicode
    ucnv_ISO2022CNToUnicode,    // toUnicodeWithOffsets
    ucnv_ISO2022CNFromUnicode,  // fromUnicode
    ucnv_ISO2022CNFromUnicode,  // fromUnicodeWithOffsets
    nullptr,                    // getNextUChar
    nullptr,                    // getStarters
    iso2022GetName,             // getName
    ucnv_ISO2022CNWriteSub,     // writeSub
    iso2022SafeClone,           // safeClone
    iso2022GetUnicodeSet,       // getUnicodeSet
    nullptr,                    // toUTF8
    nullptr,                    // fromUTF8
};

const UConverterStaticData kISO2022StaticData = {
    sizeof(UConverterStaticData),  // structSize
    "ISO_2022",                    // name
    2022,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_ISO_2022,                 // conversionType
    1,                             // minBytesPerChar
    3,                             // maxBytesPerChar
    {0x1a, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};
// The variants an instance switches to; one character with its designation
// and shifts takes at most 6 (Japanese), 3 (Korean) or 8 (Chinese) bytes.
const UConverterStaticData kISO2022JPStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "ISO_2022_JP",                 // name
    0,                             // codepage
    UCNV_ORV,                      // platform
    UCNV_ISO_2022,                 // conversionType
    1,                             // minBytesPerChar
    6,                             // maxBytesPerChar
    {0x1a, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};
const UConverterStaticData kISO2022KRStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "ISO_2022_KR",                 // name
    0,                             // codepage
    UCNV_ORV,                      // platform
    UCNV_ISO_2022,                 // conversionType
    1,                             // minBytesPerChar
    3,                             // maxBytesPerChar
    {0x1a, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};
const UConverterStaticData kISO2022CNStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "ISO_2022_CN",                 // name
    0,                             // codepage
    UCNV_ORV,                      // platform
    UCNV_ISO_2022,                 // conversionType
    1,                             // minBytesPerChar
    8,                             // maxBytesPerChar
    {0x1a, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

UConverterSharedData gJPSharedData = ZYL_BUILTIN_SHARED(kISO2022JPStaticData, kISO2022JPImpl);
UConverterSharedData gKRSharedData = ZYL_BUILTIN_SHARED(kISO2022KRStaticData, kISO2022KRImpl);
UConverterSharedData gCNSharedData = ZYL_BUILTIN_SHARED(kISO2022CNStaticData, kISO2022CNImpl);

// The ISO-2022-KR header, written once at the start of every stream (RFC 1557).
const uint8_t kKoreanHeader[4] = {ISO2022_ESC, '$', ')', 'C'};

// ---- Open, close, reset ----

void setName(ISO2022Record *r, const char *prefix) {
    size_t n = strlen(prefix);
    memcpy(r->name, prefix, n);
    r->name[n] = (char)('0' + r->version);
    r->name[n + 1] = 0;
}

void loadTable(ISO2022Record *r, int32_t slot, const char *name, UErrorCode *err) {
    if (U_FAILURE(*err)) {
        return;
    }
    UConverterLookup lookup;
    r->tables[slot] = ucnv_getSharedDataForName(name, &lookup, err);
    if (U_FAILURE(*err)) {
        r->tables[slot] = nullptr;
    }
}

// The locale option picks the family: "ja" or "jp", "ko" or "kr", "zh" or
// "cn", each alone or followed by '_' and more.
bool localeIs(const char *locale, char first, const char *seconds) {
    return locale[0] == first && locale[1] != 0 && strchr(seconds, locale[1]) != nullptr &&
           (locale[2] == 0 || locale[2] == '_');
}

void iso2022Open(UConverter *cnv, const char *, const char *locale, uint32_t options,
                 UErrorCode *err) {
    ISO2022Record *r = static_cast<ISO2022Record *>(uprv_malloc(sizeof(ISO2022Record)));
    if (r == nullptr) {
        *err = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memset(r, 0, sizeof(ISO2022Record));
    cnv->extraInfo = r;
    cnv->fromUnicodeStatus = 0;
    r->version = options & UCNV_OPTION_VERSION;
    char loc[7] = {0};
    if (locale != nullptr) {
        strncpy(loc, locale, 6);
    }
    if (localeIs(loc, 'j', "ap")) {
        r->family = ISO2022_JAPANESE;
        // Only versions 0..4 exist; a larger digit would index past the
        // masks, so it opens version 0.
        if (r->version > 4) {
            r->version = 0;
        }
        uint16_t mask = kJapaneseMasks[r->version];
        if (mask & (1u << JP_ISO8859_7)) {
            loadTable(r, JP_ISO8859_7, "ISO8859_7", err);
        }
        loadTable(r, JP_JISX208, "Shift-JIS", err);
        if (mask & (1u << JP_JISX212)) {
            loadTable(r, JP_JISX212, "jisx-212", err);
        }
        if (mask & (1u << JP_GB2312)) {
            loadTable(r, JP_GB2312, "orv-5478", err);
        }
        if (mask & (1u << JP_KSC5601)) {
            loadTable(r, JP_KSC5601, "ksc_5601", err);
        }
        if (U_SUCCESS(*err)) {
            static const UConverterDBCS94Mapping kMappings[] = {
                UCNV_DBCS94_SHIFT_JIS, UCNV_DBCS94_SEVEN_BIT, UCNV_DBCS94_SEVEN_BIT,
                UCNV_DBCS94_RIGHT_HALF};
            for (int8_t cs = JP_JISX208; cs <= JP_KSC5601; ++cs) {
                if (r->tables[cs] != nullptr) {
                    r->views[cs] = ucnv_getDBCS94View(r->tables[cs], kMappings[cs - JP_JISX208]);
                }
            }
        }
        cnv->sharedData = &gJPSharedData;
        memcpy(r->locale, "ja", 3);
        setName(r, "ISO_2022,locale=ja,version=");
    } else if (localeIs(loc, 'k', "or")) {
        r->family = ISO2022_KOREAN;
        if (r->version == 1) {
            r->subConverter = ucnv_open("zyl-internal-25546", err);
            if (U_FAILURE(*err)) {
                return;
            }
            memcpy(cnv->subChars, r->subConverter->subChars, UCNV_MAX_SUBCHAR_LEN);
            cnv->subCharLen = r->subConverter->subCharLen;
        } else {
            r->version = 0;
            r->subConverter = ucnv_open("orv-949", err);
            if (U_FAILURE(*err)) {
                return;
            }
            r->views[1] = ucnv_getDBCS94View(r->subConverter->sharedData, UCNV_DBCS94_RIGHT_HALF);
        }
        setName(r, "ISO_2022,locale=ko,version=");
        cnv->sharedData = &gKRSharedData;
        memcpy(r->locale, "ko", 3);
    } else if (localeIs(loc, 'z', "h") || localeIs(loc, 'c', "n")) {
        r->family = ISO2022_CHINESE;
        if (r->version != 1) {
            r->version = 0;
        }
        loadTable(r, CN_GB2312, "orv-5478", err);
        if (r->version == 1) {
            loadTable(r, CN_ISO_IR_165, "iso-ir-165", err);
        }
        loadTable(r, CN_CNS_TABLE, "cns-11643-1992", err);
        for (int8_t cs = CN_GB2312; cs <= CN_ISO_IR_165 && U_SUCCESS(*err); ++cs) {
            if (r->tables[cs] != nullptr) {
                r->views[cs] = ucnv_getDBCS94View(r->tables[cs], UCNV_DBCS94_SEVEN_BIT);
            }
        }
        cnv->sharedData = &gCNSharedData;
        memcpy(r->locale, "cn", 3);
        setName(r, "ISO_2022,locale=zh,version=");
    } else {
        *err = U_UNSUPPORTED_ERROR;
        return;
    }
    cnv->maxBytesPerUChar = cnv->sharedData->staticData->maxBytesPerChar;
    if (U_SUCCESS(*err)) {
        // The Korean reset queues the header.
        iso2022Reset(cnv, UCNV_RESET_BOTH);
    }
}

void iso2022Close(UConverter *cnv) {
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    if (r == nullptr) {
        return;
    }
    for (UConverterSharedData *table : r->tables) {
        if (table != nullptr) {
            ucnv_unrefSharedData(table);
        }
    }
    ucnv_close(r->subConverter);
    if (!cnv->isExtraLocal) {
        uprv_free(r);
    }
    cnv->extraInfo = nullptr;
}

void iso2022Reset(UConverter *cnv, UConverterResetChoice choice) {
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    if (r == nullptr) {
        return;
    }
    bool koreanSub = r->family == ISO2022_KOREAN && r->version == 1 && r->subConverter != nullptr;
    if (choice <= UCNV_RESET_TO_UNICODE) {
        memset(&r->input, 0, sizeof(r->input));
        r->escapeState = 0;
        r->emptySegment = false;
        if (koreanSub) {
            ucnv_resetChoice(r->subConverter, UCNV_RESET_TO_UNICODE, false);
            r->subConverter->toUnicodeStatus = 0;
        }
    }
    if (choice != UCNV_RESET_TO_UNICODE) {
        memset(&r->output, 0, sizeof(r->output));
        if (r->family == ISO2022_KOREAN) {
            if (cnv->charOverflowLength == 0) {
                memcpy(cnv->charOverflow, kKoreanHeader, sizeof(kKoreanHeader));
                cnv->charOverflowLength = sizeof(kKoreanHeader);
            }
            if (koreanSub) {
                ucnv_resetChoice(r->subConverter, UCNV_RESET_FROM_UNICODE, false);
                r->subConverter->fromUnicodeStatus = 1;  // its single-byte state
            }
        }
    }
}

const char *iso2022GetName(const UConverter *cnv) {
    const ISO2022Record *r = ucnv_ISO2022Record(cnv);
    return r != nullptr ? r->name : nullptr;
}

UConverter *iso2022SafeClone(const UConverter *cnv, void *storage, int32_t *size,
                             UErrorCode *status) {
    UConverter *clone = ucnv_cloneWithEmbedded<ISO2022Record>(cnv, storage, size,
                                                              &ISO2022Record::subConverter, status);
    if (clone != nullptr) {
        for (UConverterSharedData *table : ucnv_ISO2022Record(clone)->tables) {
            if (table != nullptr) {
                ucnv_refSharedData(table);
            }
        }
    }
    return clone;
}

void iso2022GetUnicodeSet(const UConverter *cnv, const USetSink *sink, UConverterUnicodeSet which,
                          UErrorCode *status) {
    const ISO2022Record *r = ucnv_ISO2022Record(cnv);
    if (r == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    switch (r->family) {
    case ISO2022_JAPANESE: {
        uint16_t mask = kJapaneseMasks[r->version];
        sink->add(sink->set, 0xa5);
        sink->add(sink->set, 0x203e);
        sink->addRange(sink->set, 0, (mask & (1u << JP_ISO8859_1)) != 0 ? 0xff : 0x7f);
        if (r->version >= 3 || which == UCNV_ROUNDTRIP_AND_FALLBACK_SET) {
            // Versions 3 and 4 write half-width katakana as such; the others
            // only as the JIS X 0208 fallback.
            sink->addRange(sink->set, 0xff61, 0xff9f);
        }
        break;
    }
    case ISO2022_CHINESE: sink->addRange(sink->set, 0, 0x7f); break;
    case ISO2022_KOREAN:
        r->subConverter->sharedData->impl->getUnicodeSet(r->subConverter, sink, which, status);
        if (r->version == 0) {
            // ASCII is written as it is (see ucnv_ISO2022KRFromUnicode), but
            // 5C reads back as the won sign: U+005C converts only one way.
            sink->addRange(sink->set, 0, 0x5b);
            sink->addRange(sink->set, 0x5d, 0x7f);
            if (which == UCNV_ROUNDTRIP_AND_FALLBACK_SET) {
                sink->add(sink->set, 0x5c);
            }
        }
        break;
    }
    for (int32_t i = 0; i < ISO2022_TABLE_COUNT; ++i) {
        const UConverterSharedData *table = r->tables[i];
        if (table == nullptr) {
            continue;
        }
        UConverterSetFilter filter = UCNV_SET_FILTER_NONE;
        if (r->family == ISO2022_JAPANESE && i == JP_JISX208) {
            filter = UCNV_SET_FILTER_SJIS;
        } else if (r->family == ISO2022_JAPANESE && i == JP_KSC5601) {
            filter = UCNV_SET_FILTER_GR94DBCS;
        } else if (r->family == ISO2022_CHINESE && i == CN_CNS_TABLE && r->version == 0) {
            filter = UCNV_SET_FILTER_2022_CN;  // planes 1 and 2 only
        }
        ucnv_MBCSGetFilteredUnicodeSetForUnicode(table, sink, which, filter, status);
    }
    // Never written: the shift and escape controls and the C1 controls.
    sink->remove(sink->set, ISO2022_SO);
    sink->remove(sink->set, ISO2022_SI);
    sink->remove(sink->set, ISO2022_ESC);
    sink->removeRange(sink->set, 0x80, 0x9f);
}

}  // namespace

uint16_t ucnv_ISO2022JapaneseMask(uint32_t version) {
    return kJapaneseMasks[version <= 4 ? version : 0];
}

const ISO2022Escape *ucnv_ISO2022ReadEscape(UConverter *cnv, ISO2022Record *r,
                                            const uint8_t **source, const uint8_t *sourceLimit,
                                            UErrorCode *err) {
    const uint8_t *s = *source;
    if (r->escapeState == 0) {
        // The whole sequence in the input: found at once (no complete
        // sequence is the start of another, so this is what reading it byte
        // by byte finds).
        const uint8_t *after = s + 1;
        for (const ISO2022Escape &e : kEscapes) {
            if (after >= sourceLimit || (uint8_t)(e.bytes[0]) != *after) {
                continue;
            }
            int32_t n = 1;
            while (e.bytes[n] != 0 && after + n < sourceLimit &&
                   (uint8_t)(e.bytes[n]) == after[n]) {
                ++n;
            }
            if (e.bytes[n] == 0) {
                cnv->toUBytes[0] = ISO2022_ESC;
                memcpy(cnv->toUBytes + 1, after, n);
                cnv->toULength = (int8_t)(n + 1);
                *source = after + n;
                return &e;
            }
        }
        cnv->toUBytes[0] = *s++;  // the ESC
        cnv->toULength = 1;
        r->escapeState = 1;
    }
    for (;;) {
        if (s >= sourceLimit) {
            *source = s;
            return nullptr;  // the prefix waits for the next call
        }
        int32_t length = cnv->toULength;
        uint8_t b = *s;
        bool prefix;
        const ISO2022Escape *e = matchEscape(cnv->toUBytes + 1, length - 1, b, &prefix);
        if (e == nullptr && !prefix) {
            r->escapeState = 0;
            *err = U_ILLEGAL_ESCAPE_SEQUENCE;
            *source = s;
            return nullptr;
        }
        cnv->toUBytes[length] = b;
        cnv->toULength = (int8_t)(length + 1);
        ++s;
        if (e != nullptr) {
            r->escapeState = 0;
            *source = s;
            return e;
        }
    }
}

bool ucnv_ISO2022ReadAndApplyEscape(UConverter *cnv, ISO2022Record *r, const uint8_t **source,
                                    const uint8_t *sourceLimit, ISO2022ApplyEscape *apply,
                                    bool emptyIsIrregular, UErrorCode *err) {
    const ISO2022Escape *e = ucnv_ISO2022ReadEscape(cnv, r, source, sourceLimit, err);
    if (e == nullptr || !apply(cnv, r, e, err)) {
        if (U_FAILURE(*err)) {
            r->emptySegment = false;
        }
        return false;
    }
    if (emptyIsIrregular && r->emptySegment) {
        *err = U_ILLEGAL_ESCAPE_SEQUENCE;
        cnv->toUCallbackReason = UCNV_IRREGULAR;
        r->emptySegment = false;
        return false;
    }
    cnv->toULength = 0;
    return true;
}

UBool ucnv_ISO2022SingleShift(ISO2022Registers *input, int8_t reg) {
    if (input->designated[reg] == 0) {
        return false;
    }
    if (input->invoked < 2) {
        input->returnTo = input->invoked;
    }
    input->invoked = reg;
    return true;
}

UConverterSharedData ucnv_ISO2022SharedData = ZYL_BUILTIN_SHARED(kISO2022StaticData, kISO2022Impl);
