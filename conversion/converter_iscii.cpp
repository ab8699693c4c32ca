// zyl conversion: ISCII (IS 13194:1991), the 8-bit encoding of the nine
// Indic scripts of U+0900..U+0D7F. All scripts share one repertoire of byte
// codes laid out like the Devanagari block, so the tables below are
// Devanagari-relative: a character of another script is moved down by its
// script's delta (0x80 per block) before a lookup, and input is moved up by
// the delta of the current input script. The attribute sequence ATR (EF) and
// a script code switches scripts; the ",version=" digit picks the script at
// the start. Two-byte forms use the nukta E9 (U+093C), the extension byte
// F0, the halant E8 and the danda EA.
#include <string.h>

#include "conversion/converter_stateful.h"
#include "foundation/memory.h"

namespace {

// ---- Constant tables ----

enum : uint8_t {
    kATR = 0xef,  // attribute: a script code follows
    kEXT = 0xf0,  // extension: a code of the extended set follows
    kINV = 0xd9,  // the invisible consonant
    kHalant = 0xe8,
    kNukta = 0xe9,
    kDanda = 0xea
};

const UChar kNoContext = 0xfffe;
const uint32_t kNoPending = 0xffff;
const UChar32 kNone = -1;

const UChar kZWNJ = 0x200c;
const UChar kZWJ = 0x200d;
const UChar kAdhak = 0x0a71;

struct Script {
    uint8_t mask;       // its bit in the validity table
    uint8_t attribute;  // the code written after ATR
};

// By script number (the version digit): Devanagari, Bengali, Gurmukhi,
// Gujarati, Oriya, Tamil, Telugu, Kannada, Malayalam. Telugu and Kannada
// share a validity bit.
const Script kScripts[9] = {{0x80, 0x42}, {0x08, 0x43}, {0x40, 0x4b}, {0x20, 0x4a}, {0x10, 0x47},
                            {0x01, 0x44}, {0x04, 0x45}, {0x04, 0x48}, {0x02, 0x49}};

const uint16_t kGurmukhiDelta = 0x100;
const uint16_t kTeluguDelta = 0x300;

// The script an attribute code 42..4B selects on input (46 is the Assamese
// code, read as Bengali).
const int8_t kAttributeScripts[10] = {0, 1, 5, 6, 1, 4, 7, 8, 3, 2};

// To Unicode for the bytes A1..FF (00..A0 map to themselves); 0xffff none.
const uint16_t kToUnicode[0x5f] = {
    0x0901, 0x0902, 0x0903, 0x0905, 0x0906, 0x0907, 0x0908, 0x0909, 0x090a, 0x090b,  // A1
    0x090e, 0x090f, 0x0910, 0x090d, 0x0912, 0x0913, 0x0914, 0x0911, 0x0915, 0x0916,  // AB
    0x0917, 0x0918, 0x0919, 0x091a, 0x091b, 0x091c, 0x091d, 0x091e, 0x091f, 0x0920,  // B5
    0x0921, 0x0922, 0x0923, 0x0924, 0x0925, 0x0926, 0x0927, 0x0928, 0x0929, 0x092a,  // BF
    0x092b, 0x092c, 0x092d, 0x092e, 0x092f, 0x095f, 0x0930, 0x0931, 0x0932, 0x0933,  // C9
    0x0934, 0x0935, 0x0936, 0x0937, 0x0938, 0x0939, 0x200d, 0x093e, 0x093f, 0x0940,  // D3
    0x0941, 0x0942, 0x0943, 0x0946, 0x0947, 0x0948, 0x0945, 0x094a, 0x094b, 0x094c,  // DD
    0x0949, 0x094d, 0x093c, 0x0964, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff,  // E7
    0x0966, 0x0967, 0x0968, 0x0969, 0x096a, 0x096b, 0x096c, 0x096d, 0x096e, 0x096f,  // F1
    0xffff, 0xffff, 0xffff, 0xffff, 0xffff};                                         // FB

// From Unicode by the low byte of the Devanagari-relative code point: one
// byte, or two bytes (high byte first) for the nukta and extension forms;
// 0xffff none.
const uint16_t kFromUnicode[0x80] = {
    0x00a0, 0x00a1, 0x00a2, 0x00a3, 0xa4e0, 0x00a4, 0x00a5, 0x00a6,   // 00
    0x00a7, 0x00a8, 0x00a9, 0x00aa, 0xa6e9, 0x00ae, 0x00ab, 0x00ac,   // 08
    0x00ad, 0x00b2, 0x00af, 0x00b0, 0x00b1, 0x00b3, 0x00b4, 0x00b5,   // 10
    0x00b6, 0x00b7, 0x00b8, 0x00b9, 0x00ba, 0x00bb, 0x00bc, 0x00bd,   // 18
    0x00be, 0x00bf, 0x00c0, 0x00c1, 0x00c2, 0x00c3, 0x00c4, 0x00c5,   // 20
    0x00c6, 0x00c7, 0x00c8, 0x00c9, 0x00ca, 0x00cb, 0x00cc, 0x00cd,   // 28
    0x00cf, 0x00d0, 0x00d1, 0x00d2, 0x00d3, 0x00d4, 0x00d5, 0x00d6,   // 30
    0x00d7, 0x00d8, 0xffff, 0xffff, 0x00e9, 0xeae9, 0x00da, 0x00db,   // 38
    0x00dc, 0x00dd, 0x00de, 0x00df, 0xdfe9, 0x00e3, 0x00e0, 0x00e1,   // 40
    0x00e2, 0x00e7, 0x00e4, 0x00e5, 0x00e6, 0x00e8, 0x00ec, 0x00ed,   // 48
    0xa1e9, 0xffff, 0xf0b8, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff,   // 50
    0xb3e9, 0xb4e9, 0xb5e9, 0xbae9, 0xbfe9, 0xc0e9, 0xc9e9, 0x00ce,   // 58
    0xaae9, 0xa7e9, 0xdbe9, 0xdce9, 0x00ea, 0xeaea, 0x00f1, 0x00f2,   // 60
    0x00f3, 0x00f4, 0x00f5, 0x00f6, 0x00f7, 0x00f8, 0x00f9, 0x00fa,   // 68
    0xf0bf, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff,   // 70
    0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff};  // 78

// Which scripts have the character at each Devanagari-relative low byte
// (one bit per script, see kScripts).
const uint8_t kValidity[0x80] = {
    0x00, 0xf8, 0xff, 0xff, 0x80, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xbe, 0x9e, 0xa0, 0x87, 0xff,
    0xff, 0xa0, 0x87, 0xff, 0xff, 0xff, 0xfe, 0xfe, 0xfe, 0xff, 0xff, 0xfe, 0xff, 0xfe, 0xff, 0xff,
    0xfe, 0xfe, 0xfe, 0xff, 0xff, 0xfe, 0xfe, 0xfe, 0xff, 0x81, 0xff, 0xfe, 0xfe, 0xfe, 0xff, 0xff,
    0xff, 0x83, 0xff, 0xf7, 0x83, 0xf7, 0xfe, 0xbf, 0xff, 0xff, 0x00, 0x00, 0xd8, 0x80, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xbe, 0xac, 0xa0, 0x87, 0xff, 0xff, 0xa0, 0x87, 0xff, 0xff, 0xff, 0x00, 0x00,
    0xa0, 0x80, 0x80, 0x80, 0x80, 0x04, 0x14, 0x1a, 0x80, 0xc0, 0xc0, 0xc0, 0xc8, 0x98, 0xc0, 0x98,
    0xbe, 0x9e, 0x88, 0x88, 0x80, 0x80, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// The byte before a nukta and the character the pair stands for.
struct NuktaForm {
    uint8_t byte;
    UChar c;
};
const NuktaForm kNuktaForms[] = {{0xa6, 0x090c}, {0xea, 0x093d}, {0xdf, 0x0944}, {0xa1, 0x0950},
                                 {0xb3, 0x0958}, {0xb4, 0x0959}, {0xb5, 0x095a}, {0xba, 0x095b},
                                 {0xbf, 0x095c}, {0xc0, 0x095d}, {0xc9, 0x095e}, {0xaa, 0x0960},
                                 {0xa7, 0x0961}, {0xdb, 0x0962}, {0xdc, 0x0963}};

UChar nuktaForm(UChar before) {
    for (const NuktaForm &f : kNuktaForms) {
        if (f.byte == before) {
            return f.c;
        }
    }
    return 0;
}

// Gurmukhi consonants, which double through the adhak (U+0A71): a consonant,
// halant and the same consonant in ISCII.
bool isGurmukhiConsonant(UChar32 c) {
    return (0x0a15 <= c && c <= 0x0a28) || (0x0a2a <= c && c <= 0x0a30) ||
           (0x0a35 <= c && c <= 0x0a36) || (0x0a38 <= c && c <= 0x0a39);
}

// The characters after which a bindi (U+0A02) is read as a tippi (U+0A70).
bool isGurmukhiTippiBase(UChar32 c) {
    return isGurmukhiConsonant(c) || c == 0x0a05 || c == 0x0a07 || c == 0x0a3f ||
           (0x0a41 <= c && c <= 0x0a42);
}

// The dandas are the same characters in every script: they need no script
// switch and are valid everywhere, although the validity table marks them
// for Devanagari only (without this, Bengali or Gurmukhi text could not
// end a sentence).
inline bool isDanda(UChar32 c) {
    return c == 0x0964 || c == 0x0965;
}

// Whether the Devanagari-relative low byte names a character of the script
// with that mask and delta.
inline bool isValid(uint32_t low, uint32_t mask, uint16_t delta) {
    return (kValidity[low & 0x7f] & mask) != 0 || (low == 0x31 && delta == kTeluguDelta);
}

// ---- The instance ----

struct ISCIIRecord {
    UChar inputContext;   // the previous byte where it combines with the next; kNoContext
    UChar outputContext;  // 0, the halant byte after a halant, or the adhak just read
    uint16_t defaultDelta;
    uint16_t outputDelta;
    uint16_t inputDelta;
    uint32_t outputMask;
    uint32_t inputMask;
    uint32_t defaultMask;
    UBool firstOutput;      // the next Indic character writes the attribute of its script
    UBool returnToDefault;  // a line ended: the input script returns to the default
    char name[18];
    UChar32 heldConsonant;  // a Gurmukhi consonant before a halant, held for doubling; 0 none
};

inline ISCIIRecord *isciiRecord(const UConverter *cnv) {
    return static_cast<ISCIIRecord *>(cnv->extraInfo);
}

void isciiOpen(UConverter *cnv, const char *, const char *, uint32_t options, UErrorCode *err) {
    uint32_t version = options & UCNV_OPTION_VERSION;
    if (version > 8) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    ISCIIRecord *r = static_cast<ISCIIRecord *>(uprv_malloc(sizeof(ISCIIRecord)));
    if (r == nullptr) {
        *err = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memset(r, 0, sizeof(ISCIIRecord));
    cnv->extraInfo = r;
    r->inputContext = kNoContext;
    cnv->toUnicodeStatus = kNoPending;
    r->outputContext = 0;
    r->returnToDefault = false;
    r->defaultDelta = r->outputDelta = r->inputDelta = (uint16_t)(0x80 * version);
    r->defaultMask = r->outputMask = r->inputMask = kScripts[version].mask;
    r->firstOutput = true;
    memcpy(r->name, "ISCII,version=", 14);
    r->name[14] = (char)('0' + version);
    r->name[15] = 0;
    r->heldConsonant = 0;
}

void isciiClose(UConverter *cnv) {
    if (cnv->extraInfo != nullptr && !cnv->isExtraLocal) {
        uprv_free(cnv->extraInfo);
    }
    cnv->extraInfo = nullptr;
}

void isciiReset(UConverter *cnv, UConverterResetChoice choice) {
    ISCIIRecord *r = isciiRecord(cnv);
    if (r == nullptr) {
        return;
    }
    if (choice <= UCNV_RESET_TO_UNICODE) {
        cnv->toUnicodeStatus = kNoPending;
        cnv->mode = 0;
        r->inputDelta = r->defaultDelta;
        r->inputMask = r->defaultMask;
        r->inputContext = kNoContext;
        r->heldConsonant = 0;
        r->returnToDefault = false;
    }
    if (choice != UCNV_RESET_TO_UNICODE) {
        cnv->fromUChar32 = 0;
        r->outputContext = 0;
        r->outputDelta = r->defaultDelta;
        r->outputMask = r->defaultMask;
        r->firstOutput = true;
    }
}

const char *isciiGetName(const UConverter *cnv) {
    const ISCIIRecord *r = isciiRecord(cnv);
    return r != nullptr ? r->name : nullptr;
}

struct ISCIICloneBlock {
    UConverter cnv;
    ISCIIRecord record;
};

UConverter *isciiSafeClone(const UConverter *cnv, void *storage, int32_t *size, UErrorCode *) {
    if (storage == nullptr) {
        *size = (int32_t)(sizeof(ISCIICloneBlock));
        return nullptr;
    }
    ISCIICloneBlock *block = static_cast<ISCIICloneBlock *>(storage);
    memcpy(&block->record, cnv->extraInfo, sizeof(ISCIIRecord));
    block->cnv.extraInfo = &block->record;
    block->cnv.isExtraLocal = true;
    return &block->cnv;
}

// ---- To Unicode ----

// The to-Unicode output of one call: characters go to the target, and what
// does not fit to the UChar overflow.
struct ToUOutput {
    UConverter *cnv;
    ISCIIRecord *r;
    UChar *t;
    const UChar *tl;
    int32_t *o;
    UErrorCode *err;

    void store(UChar32 c, int32_t index) {
        if (index < -1) {
            index = -1;  // a byte of the previous call
        }
        if (t < tl) {
            *t++ = (UChar)c;
            if (o != nullptr) {
                *o++ = index;
            }
        } else {
            cnv->ucharOverflow[cnv->ucharOverflowLength++] = (UChar)c;
            *err = U_BUFFER_OVERFLOW_ERROR;
        }
    }

    // A Devanagari-relative character, moved into the input script.
    void write(UChar32 c, int32_t index) {
        if (c > 0xa0 && c != kZWJ && c != kZWNJ && !isDanda(c)) {
            c += r->inputDelta;
        }
        store(c, index);
    }

    void flushHeld(int32_t index) {
        if (r->heldConsonant != 0) {
            store(r->heldConsonant, index);
            r->heldConsonant = 0;
        }
    }
};

void isciiToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    if (cnv == nullptr || args->targetLimit < args->target || args->sourceLimit < args->source) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    ISCIIRecord *r = isciiRecord(cnv);
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    ToUOutput out = {cnv, r, args->target, args->targetLimit, args->offsets, err};
    uint32_t pending = cnv->toUnicodeStatus;
    while (s < sl && U_SUCCESS(*err)) {
        if (out.t >= out.tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        int32_t index = (int32_t)(s - s0);
        uint8_t b = *s++;
        UChar context = r->inputContext;
        if (context == kATR) {
            r->inputContext = kNoContext;
            if (0x42 <= b && b <= 0x4b) {
                int8_t script = kAttributeScripts[b - 0x42];
                r->inputDelta = (uint16_t)(0x80 * script);
                r->inputMask = kScripts[script].mask;
            } else if (b == 0x40) {
                r->inputDelta = r->defaultDelta;
                r->inputMask = r->defaultMask;
            } else if (b < 0x21 || b > 0x3f) {  // 21..3F: display attributes, ignored
                // No attribute code: the ATR is illegal, and the byte is read
                // again as what it is.
                --s;
                cnv->toUBytes[0] = kATR;
                cnv->toULength = 1;
                *err = U_ILLEGAL_CHAR_FOUND;
            }
            continue;
        }
        if (context == kEXT) {
            r->inputContext = kNoContext;
            cnv->toUBytes[0] = b;
            cnv->toULength = 1;
            if (b < 0xa1 || b > 0xee) {
                // No extension code: the EXT is illegal, and the byte is read
                // again as what it is.
                --s;
                cnv->toUBytes[0] = kEXT;
                *err = U_ILLEGAL_CHAR_FOUND;
            } else if ((b == 0xbf || b == 0xb8) &&
                       isValid(b == 0xbf ? 0x70 : 0x52, r->inputMask, r->inputDelta)) {
                cnv->toULength = 0;
                out.flushHeld(index);
                out.write(b == 0xbf ? 0x0970 : 0x0952, index - 1);
            } else {
                *err = U_INVALID_CHAR_FOUND;
            }
            continue;
        }
        if (context == kINV) {
            out.flushHeld(index);
            out.write(b == kHalant ? 0x20 : kZWJ, index - 1);
            r->inputContext = context = kNoContext;
        }
        bool isGurmukhi = r->inputDelta == kGurmukhiDelta;
        UChar32 c = b <= 0xa0 ? b : kToUnicode[b - 0xa1];
        bool special = true;  // handled by a combination below
        switch (b) {
        case 0x0d:
        case 0x0a:
            r->returnToDefault = true;
            r->inputContext = b;
            break;
        case kINV:
        case kATR:
        case kEXT:
            r->inputContext = b;
            if (pending != kNoPending) {
                out.flushHeld(index);
                out.write((UChar32)pending, index - 1);
                pending = kNoPending;
            }
            continue;
        case 0xe0:  // A4 E0 is U+0904
            special = context == 0xa4 && isValid(0x04, r->inputMask, r->inputDelta);
            if (special) {
                pending = kNoPending;
                r->inputContext = kNoContext;
                c = 0x0904;
            }
            break;
        case kHalant:  // halant halant: halant and ZWNJ
            special = context == kHalant;
            if (special) {
                r->inputContext = kNoContext;
                c = kZWNJ;
            }
            break;
        case kNukta:
            if (context == kHalant) {  // halant nukta: halant and ZWJ
                r->inputContext = kNoContext;
                c = kZWJ;
            } else if (isGurmukhi && context == 0xc0) {
                // DDHA and nukta in Gurmukhi: RRA, virama, HA.
                out.flushHeld(index);
                out.store(0x0a5c, index - 1);
                out.store(0x0a4d, index - 1);
                out.store(0x0a39, index - 1);
                pending = kNoPending;
                r->inputContext = kNoContext;
                continue;
            } else {
                UChar combined = context <= 0xff ? nuktaForm((uint8_t)context) : 0;
                special = combined != 0 && isValid(combined - 0x0900, r->inputMask, r->inputDelta);
                if (special) {
                    pending = kNoPending;
                    r->inputContext = kNoContext;
                    if (isGurmukhi) {
                        out.flushHeld(index);
                        out.write(combined, index - 1);
                        continue;
                    }
                    c = combined;
                }
            }
            break;
        case kDanda:  // danda danda: the double danda
            special = context == kDanda;
            if (special) {
                r->inputContext = kNoContext;
                pending = kNoPending;
                c = 0x0965;
            }
            break;
        default: special = false; break;
        }
        if (!special) {
            if (b >= 0xa1 && c != 0xffff && !isDanda(c) &&
                !isValid((uint32_t)(c - 0x0900), r->inputMask, r->inputDelta)) {
                c = 0xffff;
            }
            r->inputContext = b;
        }
        if (c == 0xffff) {
            c = kNone;
        }
        if (pending != kNoPending) {
            UChar32 held = r->heldConsonant;
            if (isGurmukhi && isGurmukhiConsonant(held) && pending == 0x094d && c != kNone &&
                c + kGurmukhiDelta == held) {
                // Consonant, halant, the same consonant: the adhak and the consonant.
                out.store(kAdhak, index - 2);
                out.store(held, index - 2);
                r->heldConsonant = 0;
                pending = kNoPending;
                continue;
            }
            out.flushHeld(index);
            UChar32 p = (UChar32)pending;
            if (isGurmukhi && c == 0x0902 && isGurmukhiTippiBase(p + kGurmukhiDelta)) {
                out.write(p, index - 1);
                c = 0x0970;  // the bindi is a tippi (U+0A70) here
            } else if (isGurmukhi && c == 0x094d && isGurmukhiConsonant(p + kGurmukhiDelta)) {
                r->heldConsonant = p + kGurmukhiDelta;  // held: it may be doubled
            } else {
                out.write(p, index - 1);
            }
            pending = kNoPending;
        }
        if (c == kNone) {
            if (*err == U_BUFFER_OVERFLOW_ERROR) {
                // What this byte let out went to the overflow, where the
                // callback's output would replace it: the byte is read
                // again, in the same context, after the overflow is out.
                r->inputContext = context;
                --s;
                break;
            }
            cnv->toUBytes[0] = b;
            cnv->toULength = 1;
            *err = U_INVALID_CHAR_FOUND;
            break;
        }
        pending = (uint32_t)c;
        if (r->returnToDefault) {
            r->inputDelta = r->defaultDelta;
            r->inputMask = r->defaultMask;
            r->returnToDefault = false;
        }
    }
    if (U_SUCCESS(*err) && args->flush && s >= sl) {
        int32_t last = (int32_t)(sl - s0) - 1;
        UChar context = r->inputContext;
        if (context == kATR || context == kEXT) {
            cnv->toUBytes[0] = (uint8_t)context;
            cnv->toULength = 1;  // reported as truncated
        } else if (context == kINV) {
            // The invisible consonant is complete on its own (it is what a
            // ZWJ outside a halant context is written as), so it is not cut
            // off at the end.
            out.flushHeld(last);
            out.write(kZWJ, last);
        }
        r->inputContext = kNoContext;
        out.flushHeld(last);
        if (pending != kNoPending) {
            out.write((UChar32)pending, last);
            pending = kNoPending;
        }
    }
    cnv->toUnicodeStatus = pending;
    ucnv_finishToUnicode(args, s, out.t, out.o);
}

// ---- From Unicode ----

void isciiFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    if (cnv == nullptr || args->targetLimit < args->target || args->sourceLimit < args->source) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    ISCIIRecord *r = isciiRecord(cnv);
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    uint8_t *t = reinterpret_cast<uint8_t *>(args->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(args->targetLimit);
    int32_t *o = args->offsets;
    for (;;) {
        if (r->outputContext == kAdhak && (s < sl || args->flush) && cnv->fromUChar32 == 0 &&
            !(s < sl && r->outputDelta == kGurmukhiDelta && isGurmukhiConsonant(*s))) {
            // ISCII writes the adhak only as the doubling of the consonant
            // after it; before anything else it cannot be written.
            r->outputContext = 0;
            cnv->fromUChar32 = kAdhak;
            *err = U_INVALID_CHAR_FOUND;
            break;
        }
        if (s >= sl) {
            break;
        }
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        int32_t index = cnv->fromUChar32 != 0 ? -1 : (int32_t)(s - s0);
        if (cnv->fromUnicodeStatus == 0x0a || (cnv->fromUnicodeStatus == 0x0d && *s != 0x0a)) {
            // After a line end, the current script is announced again: a
            // reader returns to its default script there. (After CR LF once,
            // after the LF.)
            uint8_t attribute[2] = {kATR, kScripts[r->outputDelta / 0x80].attribute};
            cnv->fromUnicodeStatus = 0;
            if (!ucnv_writeFromUBytes(cnv, attribute, 2, &t, tl, &o, index - 1, err)) {
                break;
            }
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
        }
        UChar32 c;
        if (!ucnv_readFromUSource(cnv, &s, sl, &c, err)) {
            break;
        }
        UChar contextBefore = r->outputContext;
        if (c <= 0xa0) {
            *t++ = (uint8_t)c;
            if (o != nullptr) {
                *o++ = index;
            }
            cnv->fromUnicodeStatus = (uint32_t)c;
            continue;
        }
        if (c == kZWNJ) {
            // Only after a halant, as halant halant; elsewhere it has no form.
            if (r->outputContext != 0) {
                r->outputContext = 0;
                uint8_t halant = kHalant;
                if (!ucnv_writeFromUBytes(cnv, &halant, 1, &t, tl, &o, index, err)) {
                    break;
                }
            }
            continue;
        }
        if (c == kZWJ) {
            uint8_t byte = r->outputContext != 0 ? kNukta : kINV;
            r->outputContext = 0;
            if (!ucnv_writeFromUBytes(cnv, &byte, 1, &t, tl, &o, index, err)) {
                break;
            }
            continue;
        }
        uint8_t bytes[5];
        int32_t n = 0;
        uint32_t unit = 0xffff;
        bool doubled = false;
        if (0x0900 <= c && c <= 0x0d7f) {
            UChar32 ch = c;
            uint32_t relative = (uint32_t)c;  // the dandas stay as they are
            if (!isDanda(c)) {
                int32_t script = (c - 0x0900) / 0x80;
                uint16_t delta = (uint16_t)(0x80 * script);
                if (delta != r->outputDelta || r->firstOutput) {
                    // A new script: announced before the character.
                    r->outputDelta = delta;
                    r->outputMask = kScripts[script].mask;
                    r->firstOutput = false;
                    bytes[n++] = kATR;
                    bytes[n++] = kScripts[script].attribute;
                }
                if (delta == kGurmukhiDelta) {
                    if (c == 0x0a70) {
                        ch = 0x0a02;  // the tippi is written as the bindi
                    } else if (c == kAdhak) {
                        r->outputContext = kAdhak;
                    }
                }
                relative = (uint32_t)(ch - r->outputDelta);
            }
            if (isDanda(c) || isValid(relative & 0x7f, r->outputMask, r->outputDelta)) {
                unit = kFromUnicode[relative & 0x7f];
            }
            if (r->outputDelta == kGurmukhiDelta && relative == 0x0971) {
                // The adhak waits for the consonant it doubles.
                if (n > 0 && !ucnv_writeFromUBytes(cnv, bytes, n, &t, tl, &o, index, err)) {
                    break;
                }
                continue;
            }
            r->outputContext = 0;
            if (r->outputDelta == kGurmukhiDelta && contextBefore == kAdhak && unit != 0xffff &&
                isGurmukhiConsonant((UChar32)(relative + kGurmukhiDelta))) {
                // Adhak and consonant: consonant, halant, consonant.
                bytes[n++] = (uint8_t)unit;
                bytes[n++] = kHalant;
                bytes[n++] = (uint8_t)unit;
                doubled = true;
            }
        } else {
            r->outputContext = 0;
        }
        if (!doubled) {
            if (unit == 0xffff) {
                if (n > 0 && !ucnv_writeFromUBytes(cnv, bytes, n, &t, tl, &o, index, err)) {
                    --s;  // the attribute overflowed: the character is read again after it
                    break;
                }
                cnv->fromUChar32 = c;
                *err = U_INVALID_CHAR_FOUND;
                break;
            }
            if (unit == kHalant) {
                r->outputContext = kHalant;
            }
            if (unit > 0xff) {
                bytes[n++] = (uint8_t)(unit >> 8);
            }
            bytes[n++] = (uint8_t)unit;
        }
        if (!ucnv_writeFromUBytes(cnv, bytes, n, &t, tl, &o, doubled ? index - 1 : index, err)) {
            break;
        }
    }
    ucnv_finishFromUnicode(args, s, reinterpret_cast<char *>(t), o);
}

void isciiGetUnicodeSet(const UConverter *, const USetSink *sink, UConverterUnicodeSet,
                        UErrorCode *) {
    sink->addRange(sink->set, 0, 0xa0);
    for (int32_t script = 0; script < 9; ++script) {
        uint16_t delta = (uint16_t)(0x80 * script);
        for (uint32_t low = 0; low < 0x80; ++low) {
            // Valid in the script and with a code: a few characters valid in
            // a script (the Devanagari stress signs, the Telugu and Oriya
            // length marks) have none.
            if (isValid(low, kScripts[script].mask, delta) && kFromUnicode[low] != 0xffff) {
                sink->add(sink->set, (UChar32)(0x0900 + delta + low));
            }
        }
    }
    sink->add(sink->set, 0x0964);
    sink->add(sink->set, 0x0965);
    sink->add(sink->set, kZWNJ);
    sink->add(sink->set, kZWJ);
}

const UConverterImpl kISCIIImpl = {
    UCNV_ISCII,          // type
    nullptr,             // load
    nullptr,             // unload
    isciiOpen,           // open
    isciiClose,          // close
    isciiReset,          // reset
    isciiToUnicode,      // toUnicode
    isciiToUnicode,      // toUnicodeWithOffsets
    isciiFromUnicode,    // fromUnicode
    isciiFromUnicode,    // fromUnicodeWithOffsets
    nullptr,             // getNextUChar
    nullptr,             // getStarters
    isciiGetName,        // getName
    nullptr,             // writeSub
    isciiSafeClone,      // safeClone
    isciiGetUnicodeSet,  // getUnicodeSet
    nullptr,             // toUTF8
    nullptr,             // fromUTF8
};

const UConverterStaticData kISCIIStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "ISCII",                       // name
    0,                             // codepage
    UCNV_ORV,                      // platform
    UCNV_ISCII,                    // conversionType
    1,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0x1a, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

}  // namespace

UConverterSharedData ucnv_ISCIISharedData = ZYL_BUILTIN_SHARED(kISCIIStaticData, kISCIIImpl);
