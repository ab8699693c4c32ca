// zyl conversion internals of the ISO-2022 converters: the instance record
// shared by the Japanese, Korean and Chinese families, the character set
// numbers, the escape sequence recognizer and the conversion operations of
// each family (converter_iso2022_jp.cpp, _kr.cpp, _cn.cpp).
#ifndef ZYL_CONVERSION_CONVERTER_ISO2022_H
#define ZYL_CONVERSION_CONVERTER_ISO2022_H

#include "conversion/converter_dbcs94.h"
#include "conversion/converter_stateful.h"

/* Control bytes of ISO 2022. */
enum : uint8_t {
    ISO2022_SO = 0x0e,
    ISO2022_SI = 0x0f,
    ISO2022_ESC = 0x1b,
    ISO2022_CR = 0x0d,
    ISO2022_LF = 0x0a
};

/* Japanese character sets: the set number is the index of the set's table in
 * the record and its bit in the version masks. */
constexpr int8_t JP_ASCII = 0;
constexpr int8_t JP_ISO8859_1 = 1;  // upper half, in G2
constexpr int8_t JP_ISO8859_7 = 2;  // upper half, in G2
constexpr int8_t JP_JISX201_ROMAN = 3;
constexpr int8_t JP_JISX208 = 4;
constexpr int8_t JP_JISX212 = 5;
constexpr int8_t JP_GB2312 = 6;
constexpr int8_t JP_KSC5601 = 7;
constexpr int8_t JP_HALFWIDTH_KATAKANA = 8;  // JIS X 0201 katakana, 7-bit
constexpr int8_t JP_SET_COUNT = 9;

/* Chinese character sets. Sets 1 and 2 have tables of their own; the seven
 * CNS 11643 planes share table 3, a three-byte table whose first byte is
 * 0x80 + plane, and plane p is set 0x20 + p (so first byte = set + 0x60). */
constexpr int8_t CN_ASCII = 0;
constexpr int8_t CN_GB2312 = 1;
constexpr int8_t CN_ISO_IR_165 = 2;
constexpr int8_t CN_CNS_TABLE = 3;
constexpr int8_t CN_CNS_PLANE_1 = 0x21;
constexpr int8_t CN_CNS_PLANE_2 = 0x22;
constexpr int8_t CN_CNS_PLANE_7 = 0x27;

/* The number of table slots of the record. */
#define ISO2022_TABLE_COUNT 10

enum ISO2022Family : uint8_t { ISO2022_JAPANESE, ISO2022_KOREAN, ISO2022_CHINESE };

/* The designations of G0..G3 (a set number each, 0 = ASCII or none), the
 * invoked register and the register a single shift returns to. */
struct ISO2022Registers {
    int8_t designated[4];
    int8_t invoked;
    int8_t returnTo;
};

/* The instance record (extraInfo). */
struct ISO2022Record {
    UConverterSharedData *tables[ISO2022_TABLE_COUNT];  // by set number; null: not loaded
    // Their direct 94x94 views (converter_dbcs94.h); null: none.
    const UConverterDBCS94View *views[ISO2022_TABLE_COUNT];
    UConverter *subConverter;  // ISO-2022-KR: the table converter doing the work
    ISO2022Registers input;
    ISO2022Registers output;
    uint32_t escapeState;  // non-zero while an escape sequence is read (its bytes: toUBytes)
    uint32_t version;
    UBool emptySegment;  // a segment was just started and holds no character yet
    ISO2022Family family;
    char name[30];
    char locale[3];
};

inline ISO2022Record *ucnv_ISO2022Record(const UConverter *cnv) {
    return static_cast<ISO2022Record *>(cnv->extraInfo);
}

/* ---- escape sequences (converter_iso2022.cpp) ---- */

/* What a complete escape sequence means to the families. */
enum ISO2022EscapeKind : uint8_t {
    ISO2022_ESCAPE_NONE,  // complete but meaningless to every family
    ISO2022_ESCAPE_DESIGNATE,
    ISO2022_ESCAPE_SS2,
    ISO2022_ESCAPE_SS3,
    ISO2022_ESCAPE_KR_HEADER  // ESC $ ) C
};

struct ISO2022Escape {
    char bytes[4];  // the bytes after ESC
    ISO2022EscapeKind kind;
    int8_t jpSet;  // the Japanese set it designates, -1 none
    int8_t jpRegister;
    int8_t cnSet;  // the Chinese set it designates, -1 none
    int8_t cnRegister;
    UBool cnVersion1;  // designates a set only ISO-2022-CN-EXT has
};

/* Continues or starts reading an escape sequence: the bytes read so far are
 * toUBytes[0..toULength) (starting with ESC; a new sequence starts at *source
 * with the ESC itself). Returns the complete sequence, or null: with success
 * when the input ended inside a prefix (the escape state stays set), or with
 * U_ILLEGAL_ESCAPE_SEQUENCE when a byte cannot extend the prefix. That byte is
 * not consumed: the prefix read so far (in toUBytes) is the illegal sequence,
 * and the byte is read again as the start of what follows, so that no valid
 * text is taken with it. */
const ISO2022Escape *ucnv_ISO2022ReadEscape(UConverter *cnv, ISO2022Record *r,
                                            const uint8_t **source, const uint8_t *sourceLimit,
                                            UErrorCode *err);

/* A family's meaning of a complete escape sequence, applied to the input
 * registers: false with the error set when it has none. */
typedef bool ISO2022ApplyEscape(UConverter *cnv, ISO2022Record *r, const ISO2022Escape *e,
                                UErrorCode *err);

/* Reads (the rest of) an escape sequence and applies it. With
 * emptyIsIrregular, a sequence that completes while the empty-segment flag
 * is set (the family sets it) fails with U_ILLEGAL_ESCAPE_SEQUENCE and the
 * reason UCNV_IRREGULAR, the sequence holding. Any failure clears the flag.
 * False when conversion must stop (an error, or the input ended inside the
 * sequence). */
bool ucnv_ISO2022ReadAndApplyEscape(UConverter *cnv, ISO2022Record *r, const uint8_t **source,
                                    const uint8_t *sourceLimit, ISO2022ApplyEscape *apply,
                                    bool emptyIsIrregular, UErrorCode *err);

/* A family's escape reading (ucnv_ISO2022ReadAndApplyEscape and what the
 * family does on success). */
typedef bool ISO2022ReadEscape(UConverter *cnv, ISO2022Record *r, const uint8_t **source,
                               const uint8_t *sourceLimit, UErrorCode *err);

/* The start of a to-Unicode call: an escape sequence cut by the end of the
 * previous call is read on (false: stop), else *keptLead tells whether the
 * lead byte of a pair kept from it is taken up now (there is input and
 * target room). */
inline bool ucnv_ISO2022ResumeToUnicode(UConverter *cnv, ISO2022Record *r, const uint8_t **source,
                                        const uint8_t *sourceLimit, bool targetRoom,
                                        ISO2022ReadEscape *readEscape, bool *keptLead,
                                        UErrorCode *err) {
    *keptLead = false;
    if (r->escapeState != 0 && cnv->toULength == 0) {
        r->escapeState = 0;  // the driver reported a prefix cut off by the end of the input
    }
    if (r->escapeState != 0) {
        return readEscape(cnv, r, source, sourceLimit, err);
    }
    *keptLead = cnv->toULength == 1 && *source < sourceLimit && targetRoom;
    return true;
}

/* The start of each character of a from-Unicode loop (see
 * ucnv_nextFromUCharacter); SO, SI and ESC are no characters of ISO-2022:
 * U_ILLEGAL_CHAR_FOUND. */
inline bool ucnv_ISO2022NextCharacter(UConverter *cnv, const UChar **source,
                                      const UChar *sourceLimit, const UChar *sourceStart,
                                      const uint8_t *target, const uint8_t *targetLimit, UChar32 *c,
                                      int32_t *index, UErrorCode *err) {
    if (!ucnv_nextFromUCharacter(cnv, source, sourceLimit, sourceStart, target, targetLimit, c,
                                 index, err)) {
        return false;
    }
    if (*c == ISO2022_SO || *c == ISO2022_SI || *c == ISO2022_ESC) {
        cnv->fromUChar32 = *c;
        *err = U_ILLEGAL_CHAR_FOUND;
        return false;
    }
    return true;
}

/* Applies a single shift (ESC N or ESC O) to the input registers: false when
 * the register it invokes holds no set. */
UBool ucnv_ISO2022SingleShift(ISO2022Registers *input, int8_t reg);

/* Ends a single shift after one character. */
inline void ucnv_ISO2022EndSingleShift(ISO2022Registers *regs) {
    if (regs->invoked >= 2) {
        regs->invoked = regs->returnTo;
    }
}

/* Sets the error for an escape sequence that is complete but has no meaning
 * here (the callback reason becomes UCNV_UNASSIGNED). */
inline void ucnv_ISO2022Unsupported(UConverter *cnv, UErrorCode *err) {
    *err = U_UNSUPPORTED_ESCAPE_SEQUENCE;
    cnv->toUCallbackReason = UCNV_UNASSIGNED;
}

/* Reports a character that did not convert: result 0xfffe is unassigned,
 * anything else illegal; its bytes go to toUBytes. */
inline void ucnv_ISO2022ReportChar(UConverter *cnv, UChar32 result, const uint8_t *bytes,
                                   int32_t length, UErrorCode *err) {
    *err = result == 0xfffe ? U_INVALID_CHAR_FOUND : U_ILLEGAL_CHAR_FOUND;
    for (int32_t i = 0; i < length; ++i) {
        cnv->toUBytes[i] = bytes[i];
    }
    cnv->toULength = (int8_t)length;
}

/* True for a byte of a 94-character set (21..7E). */
inline bool ucnv_ISO2022Is94(uint8_t b) {
    return (uint8_t)(b - 0x21) <= 0x7e - 0x21;
}

/* Reads the trail byte of the pair that lead begins in a 94x94 set: false
 * when conversion must stop. A lead outside 21..7E is illegal alone; a lead
 * at the end of the input is kept in toUBytes (success); a trail outside
 * 21..7E leaves the lead illegal alone and is not consumed: it may be a
 * control or the ESC of what follows. */
inline bool ucnv_ISO2022ReadTrail(UConverter *cnv, uint8_t lead, const uint8_t **source,
                                  const uint8_t *sourceLimit, uint8_t *trail, UErrorCode *err) {
    if (!ucnv_ISO2022Is94(lead)) {
        ucnv_ISO2022ReportChar(cnv, 0xffff, &lead, 1, err);
        return false;
    }
    if (*source >= sourceLimit) {
        cnv->toUBytes[0] = lead;
        cnv->toULength = 1;
        return false;
    }
    *trail = **source;
    if (!ucnv_ISO2022Is94(*trail)) {
        ucnv_ISO2022ReportChar(cnv, 0xffff, &lead, 1, err);
        return false;
    }
    ++*source;
    return true;
}

/* ---- the families (converter_iso2022_jp.cpp, _kr.cpp, _cn.cpp) ---- */

/* The Japanese sets a version allows (bit n: set n): version 0 0x119 (ASCII,
 * JIS-Roman, JIS X 0208, katakana), version 1 0x139 (adds JIS X 0212),
 * versions 2..4 0x1ff (all nine). */
uint16_t ucnv_ISO2022JapaneseMask(uint32_t version);

void ucnv_ISO2022JPToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err);
void ucnv_ISO2022JPFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err);
void ucnv_ISO2022JPWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex, UErrorCode *err);

void ucnv_ISO2022KRToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err);
void ucnv_ISO2022KRFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err);
void ucnv_ISO2022KRWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex, UErrorCode *err);

void ucnv_ISO2022CNToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err);
void ucnv_ISO2022CNFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err);
void ucnv_ISO2022CNWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex, UErrorCode *err);

#endif  // ZYL_CONVERSION_CONVERTER_ISO2022_H
