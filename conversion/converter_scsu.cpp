// zyl conversion: SCSU, the Standard Compression Scheme for Unicode (UTS #6).
//
// In single-byte mode the bytes 20..7F stand for ASCII and 80..FF for the 128
// code points of the current dynamic window; tags select, define and quote
// through windows. In Unicode mode bytes come in UTF-16BE pairs, with tags in
// the first-byte range E0..F2. Decoding follows UTS #6; encoding chooses
// windows and modes by the rules below (UTS #6 leaves that choice open), and
// those rules decide the exact output bytes.
//
// The state of both directions is a record owned by the instance through
// extraInfo (a clone copies it into its own storage, behind the instance).
#include <string.h>

#include "conversion/converter_impl.h"
#include "foundation/memory.h"
#include "zyl/utf16.h"

namespace {

// ---- Constants of UTS #6 ----

const uint32_t kStaticOffsets[8] = {0x0000, 0x0080, 0x0100, 0x0300, 0x2000, 0x2080, 0x2100, 0x3000};
const uint32_t kInitialDynamicOffsets[8] = {0x0080, 0x00c0, 0x0400, 0x0600,
                                            0x0900, 0x3040, 0x30a0, 0xff00};
// The offsets of the window offset bytes F9..FF.
const uint32_t kFixedOffsets[7] = {0x00c0, 0x0250, 0x0370, 0x0530, 0x3040, 0x30a0, 0xff60};

// The order in which the encoder takes windows to define; the first is used
// first. The Japanese order keeps Hiragana, Katakana and the half-width forms
// (windows 5, 6 and 7) longest.
const int8_t kWindowUseGeneric[8] = {7, 0, 3, 2, 4, 5, 6, 1};
const int8_t kWindowUseJapanese[8] = {3, 2, 4, 1, 0, 7, 5, 6};

// Single-byte mode tags.
const uint8_t SQ0 = 0x01;  // SQ0..SQ7: quote one character from window n
const uint8_t SDX = 0x0b;  // define an extended window
const uint8_t SQU = 0x0e;  // quote one UTF-16BE unit
const uint8_t SCU = 0x0f;  // change to Unicode mode
const uint8_t SC0 = 0x10;  // SC0..SC7: change to dynamic window n
const uint8_t SD0 = 0x18;  // SD0..SD7: define dynamic window n and change to it
// Unicode mode tags.
const uint8_t UC0 = 0xe0;  // UC0..UC7: change to dynamic window n, single-byte mode
const uint8_t UD0 = 0xe8;  // UD0..UD7: define window n, single-byte mode
const uint8_t UQU = 0xf0;  // quote one unit
const uint8_t UDX = 0xf1;  // define an extended window, single-byte mode
const uint8_t UReserved = 0xf2;

enum DecoderState : uint8_t {
    kReadCommand,
    kQuotePairOne,
    kQuotePairTwo,
    kQuoteOne,
    kDefinePairOne,
    kDefinePairTwo,
    kDefineOne
};

const uint8_t kLocaleGeneric = 0, kLocaleJapanese = 1;

struct SCSUData {
    uint32_t toUDynamicOffsets[8];
    uint32_t fromUDynamicOffsets[8];
    UBool toUIsSingleByteMode;
    uint8_t toUState;
    int8_t toUQuoteWindow;  // the window of a pending quote or define
    int8_t toUDynamicWindow;
    uint8_t toUByteOne;
    UBool fromUIsSingleByteMode;
    int8_t fromUDynamicWindow;
    uint8_t locale;
    int8_t nextWindowUseIndex;  // windowUse[nextWindowUseIndex] is the least recently used
    int8_t windowUse[8];
    // A character the encoder holds until the next unit arrives, or -1: some
    // choices look at the unit after the character, and waiting for it when
    // the source ends mid-stream makes the output the same however the text
    // is split into calls.
    int32_t fromUPending;
};

SCSUData *dataOf(const UConverter *cnv) {
    return static_cast<SCSUData *>(cnv->extraInfo);
}

bool inWindow(uint32_t offset, UChar32 c) {
    return (uint32_t)c - offset < 0x80;
}

// The window offset of an offset byte of SDn/UDn; 0 for the reserved bytes.
uint32_t offsetOfByte(uint8_t b) {
    if (b >= 0x01 && b <= 0x67) {
        return b * 0x80u;
    } else if (b >= 0x68 && b <= 0xa7) {
        return b * 0x80u + 0xac00;
    } else if (b >= 0xf9) {
        return kFixedOffsets[b - 0xf9];
    }
    return 0;
}

// ---- Decoding ----

void scsuToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    SCSUData *d = dataOf(cnv);
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    bool single = d->toUIsSingleByteMode;
    uint8_t state = d->toUState;
    int8_t window = d->toUDynamicWindow;
    int32_t start = -1;  // where the tag sequence in progress began in this call
    while (s < sl) {
        if (state == kReadCommand && single) {
            // Runs of ASCII and of the current window, the bulk of most text.
            uint32_t offset = d->toUDynamicOffsets[window];
            while (s < sl && t < tl) {
                uint8_t b = *s;
                UChar32 c;
                if (b >= 0x80) {
                    c = (UChar32)(offset + (b - 0x80));
                    if (c > 0xffff) {
                        break;
                    }
                } else if (b >= 0x20) {
                    c = b;
                } else {
                    break;
                }
                *t++ = (UChar)c;
                if (o != nullptr) {
                    *o++ = (int32_t)(s - s0);
                }
                ++s;
            }
            if (s == sl) {
                break;
            }
        }
        uint8_t b = *s;
        int32_t index = (int32_t)(s - s0);
        ++s;
        UChar32 c = -1;  // a character to write
        switch (state) {
        case kReadCommand:
            start = index;
            cnv->toUBytes[0] = b;
            cnv->toULength = 1;
            if (single) {
                if (b >= 0x80) {
                    c = (UChar32)(d->toUDynamicOffsets[window] + (b - 0x80));
                } else if (b >= 0x20 || b == 0 || b == 0x09 || b == 0x0a || b == 0x0d) {
                    c = b;
                } else if (b >= SQ0 && b < SQ0 + 8) {
                    d->toUQuoteWindow = (int8_t)(b - SQ0);
                    state = kQuoteOne;
                } else if (b == SDX) {
                    state = kDefinePairOne;
                } else if (b == SQU) {
                    state = kQuotePairOne;
                } else if (b == SCU) {
                    single = false;
                } else if (b >= SC0 && b < SC0 + 8) {
                    window = (int8_t)(b - SC0);
                } else if (b >= SD0) {
                    d->toUQuoteWindow = (int8_t)(b - SD0);
                    state = kDefineOne;
                } else {
                    *err = U_ILLEGAL_CHAR_FOUND;  // the reserved tag 0C
                }
            } else {
                if (b >= UC0 && b < UC0 + 8) {
                    window = (int8_t)(b - UC0);
                    single = true;
                } else if (b >= UD0 && b < UD0 + 8) {
                    d->toUQuoteWindow = (int8_t)(b - UD0);
                    state = kDefineOne;
                } else if (b == UQU) {
                    state = kQuotePairOne;
                } else if (b == UDX) {
                    state = kDefinePairOne;
                } else if (b == UReserved) {
                    *err = U_ILLEGAL_CHAR_FOUND;
                } else {
                    d->toUByteOne = b;  // the first byte of a UTF-16BE unit
                    state = kQuotePairTwo;
                }
            }
            break;
        case kQuotePairOne:
        case kDefinePairOne:
            d->toUByteOne = b;
            cnv->toUBytes[cnv->toULength++] = b;
            ++state;
            break;
        case kQuotePairTwo:
            c = (UChar32)((d->toUByteOne << 8) | b);  // a unit, possibly a surrogate
            state = kReadCommand;
            break;
        case kQuoteOne:
            c = b < 0x80 ? (UChar32)(kStaticOffsets[d->toUQuoteWindow] + b)
                         : (UChar32)(d->toUDynamicOffsets[d->toUQuoteWindow] + (b - 0x80));
            state = kReadCommand;
            break;
        case kDefinePairTwo:
            window = (int8_t)(d->toUByteOne >> 5);
            d->toUDynamicOffsets[window] = 0x10000 + ((d->toUByteOne & 0x1fu) << 15) + (b << 7u);
            single = true;
            state = kReadCommand;
            cnv->toULength = 0;
            break;
        default: {  // kDefineOne
            uint32_t offset = offsetOfByte(b);
            state = kReadCommand;
            if (offset == 0) {
                cnv->toUBytes[cnv->toULength++] = b;
                *err = U_ILLEGAL_CHAR_FOUND;  // a reserved offset byte
                break;
            }
            window = d->toUQuoteWindow;
            d->toUDynamicOffsets[window] = offset;
            single = true;
            cnv->toULength = 0;
            break;
        }
        }
        if (U_FAILURE(*err)) {
            break;  // the decoder is back in the read-command state
        }
        if (state == kReadCommand && c < 0) {
            cnv->toULength = 0;  // a tag that is complete in itself
        }
        if (c >= 0) {
            cnv->toULength = 0;
            if (c <= 0xffff) {
                // Quoted units are written as they are, surrogates too.
                UChar unit = (UChar)c;
                ucnv_writeUCharsOrOverflow(cnv, &unit, 1, &t, tl, &o, start, err);
            } else {
                ucnv_writeCodePointOrOverflow(cnv, c, &t, tl, &o, start, err);
            }
            if (U_FAILURE(*err)) {
                break;
            }
        }
    }
    d->toUIsSingleByteMode = single;
    d->toUState = state;
    d->toUDynamicWindow = window;
    ucnv_finishToUnicode(args, s, t, o);
}

// ---- Encoding ----

// The lookahead an encoding choice sees: the next unit, or one of these.
const int32_t kEndOfInput = -1;
const int32_t kNotYetKnown = -2;

class Encoder {
public:
    explicit Encoder(SCSUData *d) : d_(d) {}

    // Encodes x (a BMP unit or a supplementary code point) into bytes, with
    // next the unit after it; returns the number of bytes, or -1 when the
    // choice depends on a next unit that is not yet known.
    int32_t encode(UChar32 x, int32_t next, uint8_t *bytes) {
        n_ = 0;
        bytes_ = bytes;
        bool done = d_->fromUIsSingleByteMode ? encodeSingleByte(x, next) : encodeUnicode(x, next);
        return done ? n_ : -1;
    }

private:
    void put(uint32_t b) { bytes_[n_++] = (uint8_t)b; }
    void putUnit(UChar32 u) {
        put(u >> 8);
        put(u & 0xff);
    }
    void putCodePoint(UChar32 c) {
        if (c <= 0xffff) {
            putUnit(c);
        } else {
            putUnit(U16_LEAD(c));
            putUnit(U16_TRAIL(c));
        }
    }

    uint32_t offset(int32_t window) const { return d_->fromUDynamicOffsets[window]; }

    int32_t findDynamicWindow(UChar32 c) const {
        for (int32_t n = 0; n < 8; ++n) {
            if (inWindow(offset(n), c)) {
                return n;
            }
        }
        return -1;
    }

    static int32_t findStaticWindow(UChar32 c) {
        for (int32_t n = 0; n < 8; ++n) {
            if (inWindow(kStaticOffsets[n], c)) {
                return n;
            }
        }
        return -1;
    }

    // The offset and offset byte of a window that can be defined for the BMP
    // code point c; false when there is none.
    static bool windowForBMP(UChar32 c, uint32_t &windowOffset, uint8_t &offsetByte) {
        for (int32_t i = 0; i < 7; ++i) {
            if (inWindow(kFixedOffsets[i], c)) {
                windowOffset = kFixedOffsets[i];
                offsetByte = (uint8_t)(0xf9 + i);
                return true;
            }
        }
        if (c < 0x80) {
            return false;
        } else if (c < 0x3400) {
            windowOffset = c & ~0x7f;
            offsetByte = (uint8_t)(c >> 7);
            return true;
        } else if (c >= 0xe000 && c <= 0xffef && c != 0xfeff) {
            windowOffset = c & ~0x7f;
            offsetByte = (uint8_t)((c - 0xac00) >> 7);
            return true;
        }
        return false;
    }

    // Supplementary code points in the ranges that SDX/UDX windows serve.
    static bool windowForSupplementary(UChar32 c) {
        return (c >= 0x10000 && c <= 0x13fff) || (c >= 0x1d000 && c <= 0x1ffff);
    }

    // Marks window n the most recently used.
    void useWindow(int32_t n) {
        int8_t *use = d_->windowUse;
        int32_t i = d_->nextWindowUseIndex;
        do {
            if (--i < 0) {
                i = 7;
            }
        } while (use[i] != n);
        int32_t j = i + 1 == 8 ? 0 : i + 1;
        while (j != d_->nextWindowUseIndex) {
            use[i] = use[j];
            i = j;
            j = j + 1 == 8 ? 0 : j + 1;
        }
        use[i] = (int8_t)n;
    }

    // Takes the least recently used window for offset; it becomes the most
    // recently used.
    int32_t defineWindow(uint32_t windowOffset) {
        int32_t n = d_->windowUse[d_->nextWindowUseIndex];
        d_->nextWindowUseIndex = (int8_t)((d_->nextWindowUseIndex + 1) & 7);
        d_->fromUDynamicOffsets[n] = windowOffset;
        return n;
    }

    void select(int32_t n) {
        d_->fromUDynamicWindow = (int8_t)n;
        useWindow(n);
    }

    // What single-byte mode writes as a byte of its own.
    static bool isDirectByte(int32_t u) {
        return (u >= 0x20 && u <= 0x7f) || u == 0 || u == 0x09 || u == 0x0a || u == 0x0d;
    }

    static bool isCJKOrHangul(int32_t u) { return u >= 0x3400 && u <= 0xd7ff; }

    void defineExtended(uint8_t tag, UChar32 c) {
        uint32_t code = (uint32_t)(c - 0x10000) >> 7;
        int32_t n = defineWindow(c & ~0x7f);
        d_->fromUDynamicWindow = (int8_t)n;
        put(tag);
        put(((uint32_t)n << 5) | (code >> 8));
        put(code & 0xff);
        put(0x80 + (c & 0x7f));
    }

    bool encodeSingleByte(UChar32 c, int32_t next) {
        int32_t w = d_->fromUDynamicWindow;
        if (c > 0xffff) {
            int32_t n;
            if (inWindow(offset(w), c)) {
                put(0x80 + (c - offset(w)));
            } else if ((n = findDynamicWindow(c)) >= 0) {
                put(SC0 + n);
                put(0x80 + (c - offset(n)));
                select(n);
            } else if (windowForSupplementary(c)) {
                defineExtended(SDX, c);
            } else {
                put(SCU);
                putCodePoint(c);
                d_->fromUIsSingleByteMode = false;
            }
            return true;
        }
        int32_t n;
        uint32_t windowOffset;
        uint8_t offsetByte;
        if (isDirectByte(c)) {
            put(c);
        } else if (c < 0x20) {
            put(SQ0);
            put(c);
        } else if (inWindow(offset(w), c)) {
            put(0x80 + (c - offset(w)));
        } else if (c < 0xa0) {
            put(SQ0 + 1);
            put(c - 0x80);
        } else if (c == 0xfeff || c >= 0xfff0) {
            put(SQU);
            putUnit(c);
        } else if ((n = findDynamicWindow(c)) >= 0) {
            // Change to the window when the next character is at home there
            // too, else just quote from it.
            if (next == kNotYetKnown) {
                return false;
            }
            if (next == kEndOfInput || inWindow(offset(n), next) ||
                (next < 0x80 && isDirectByte(next))) {
                put(SC0 + n);
                put(0x80 + (c - offset(n)));
                select(n);
            } else {
                put(SQ0 + n);
                put(0x80 + (c - offset(n)));
            }
        } else if ((n = findStaticWindow(c)) >= 0) {
            put(SQ0 + n);
            put(c - kStaticOffsets[n]);
        } else if (windowForBMP(c, windowOffset, offsetByte)) {
            n = defineWindow(windowOffset);
            d_->fromUDynamicWindow = (int8_t)n;
            put(SD0 + n);
            put(offsetByte);
            put(0x80 + (c - windowOffset));
        } else if (isCJKOrHangul(c)) {
            // Unicode mode pays off for a run of such characters.
            if (next == kNotYetKnown) {
                return false;
            }
            if (next == kEndOfInput || isCJKOrHangul(next)) {
                put(SCU);
                putUnit(c);
                d_->fromUIsSingleByteMode = false;
            } else {
                put(SQU);
                putUnit(c);
            }
        } else {
            put(SQU);
            putUnit(c);
        }
        return true;
    }

    bool encodeUnicode(UChar32 c, int32_t next) {
        if (c > 0xffff) {
            int32_t n = findDynamicWindow(c);
            bool definable = windowForSupplementary(c);
            if ((n >= 0 || definable) && next == kNotYetKnown) {
                return false;
            }
            if (n >= 0 && (next == kEndOfInput || !isCJKOrHangul(next))) {
                put(UC0 + n);
                put(0x80 + (c - offset(n)));
                select(n);
                d_->fromUIsSingleByteMode = true;
            } else if (definable && next == U16_LEAD(c)) {
                // more of the same supplementary block follows
                defineExtended(UDX, c);
                d_->fromUIsSingleByteMode = true;
            } else {
                putCodePoint(c);
            }
            return true;
        }
        if (isCJKOrHangul(c)) {
            putUnit(c);
            return true;
        }
        if (c >= 0xe000 && c < 0xf300) {
            put(UQU);  // its first byte would read as a tag
            putUnit(c);
            return true;
        }
        // Back to single-byte mode for a character that has a byte there,
        // unless the text goes on in CJK or Hangul.
        bool letterOrDigit =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        int32_t n = letterOrDigit ? -1 : findDynamicWindow(c);
        uint32_t windowOffset = 0;
        uint8_t offsetByte = 0;
        bool definable = !letterOrDigit && n < 0 && windowForBMP(c, windowOffset, offsetByte);
        if (!letterOrDigit && n < 0 && !definable) {
            putUnit(c);
            return true;
        }
        if (next == kNotYetKnown) {
            return false;
        }
        if (next != kEndOfInput && isCJKOrHangul(next)) {
            putUnit(c);
            return true;
        }
        d_->fromUIsSingleByteMode = true;
        if (letterOrDigit) {
            int32_t w = d_->fromUDynamicWindow;
            put(UC0 + w);
            put(c);
            select(w);
        } else if (n >= 0) {
            put(UC0 + n);
            put(0x80 + (c - offset(n)));
            select(n);
        } else {
            n = defineWindow(windowOffset);
            d_->fromUDynamicWindow = (int8_t)n;
            put(UD0 + n);
            put(offsetByte);
            put(0x80 + (c - windowOffset));
        }
        return true;
    }

    SCSUData *d_;
    uint8_t *bytes_ = nullptr;
    int32_t n_ = 0;
};

void scsuFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    SCSUData *d = dataOf(cnv);
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    char *t = args->target;
    const char *tl = args->targetLimit;
    int32_t *o = args->offsets;
    Encoder encoder(d);
    for (;;) {
        UChar32 x;
        int32_t index = -1;
        if (d->fromUPending >= 0) {
            x = d->fromUPending;
            d->fromUPending = -1;
        } else if (cnv->fromUChar32 != 0) {
            // a lead surrogate from the last call
            if (s == sl) {
                break;
            }
            if (!U16_IS_TRAIL(*s)) {
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            x = U16_GET_SUPPLEMENTARY(cnv->fromUChar32, *s);
            cnv->fromUChar32 = 0;
            ++s;
        } else {
            if (s == sl) {
                break;
            }
            if (t == tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            // ASCII in single-byte mode needs no choice.
            if (d->fromUIsSingleByteMode && *s >= 0x20 && *s <= 0x7f) {
                *t++ = (char)(*s);
                if (o != nullptr) {
                    *o++ = (int32_t)(s - s0);
                }
                ++s;
                continue;
            }
            index = (int32_t)(s - s0);
            x = *s++;
            if (U16_IS_SURROGATE(x)) {
                if (U16_IS_TRAIL(x)) {
                    cnv->fromUChar32 = x;
                    *err = U_ILLEGAL_CHAR_FOUND;
                    break;
                }
                if (s == sl) {
                    cnv->fromUChar32 = x;  // wait for the trail
                    break;
                }
                if (!U16_IS_TRAIL(*s)) {
                    cnv->fromUChar32 = x;
                    *err = U_ILLEGAL_CHAR_FOUND;
                    break;
                }
                x = U16_GET_SUPPLEMENTARY(x, *s);
                ++s;
            }
        }
        int32_t next = s < sl ? *s : args->flush ? kEndOfInput : kNotYetKnown;
        uint8_t bytes[8];
        int32_t n = encoder.encode(x, next, bytes);
        if (n < 0) {
            d->fromUPending = x;  // decided by the next call's first unit
            break;
        }
        ucnv_writeBytesOrOverflow(cnv, reinterpret_cast<char *>(bytes), n, &t, tl, &o, index, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    ucnv_finishFromUnicode(args, s, t, o);
}

// ---- Instances ----

void scsuReset(UConverter *cnv, UConverterResetChoice choice) {
    SCSUData *d = dataOf(cnv);
    if (choice <= UCNV_RESET_TO_UNICODE) {
        memcpy(d->toUDynamicOffsets, kInitialDynamicOffsets, sizeof(kInitialDynamicOffsets));
        d->toUIsSingleByteMode = true;
        d->toUState = kReadCommand;
        d->toUQuoteWindow = 0;
        d->toUDynamicWindow = 0;
        d->toUByteOne = 0;
    }
    if (choice != UCNV_RESET_TO_UNICODE) {
        memcpy(d->fromUDynamicOffsets, kInitialDynamicOffsets, sizeof(kInitialDynamicOffsets));
        d->fromUIsSingleByteMode = true;
        d->fromUDynamicWindow = 0;
        d->nextWindowUseIndex = 0;
        memcpy(d->windowUse, d->locale == kLocaleJapanese ? kWindowUseJapanese : kWindowUseGeneric,
               sizeof(d->windowUse));
        d->fromUPending = -1;
        cnv->fromUChar32 = 0;
    }
}

void scsuOpen(UConverter *cnv, const char *, const char *locale, uint32_t, UErrorCode *err) {
    SCSUData *d = static_cast<SCSUData *>(uprv_malloc(sizeof(SCSUData)));
    if (d == nullptr) {
        *err = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memset(d, 0, sizeof(SCSUData));
    cnv->extraInfo = d;
    bool japanese = locale != nullptr && locale[0] == 'j' && locale[1] == 'a' &&
                    (locale[2] == 0 || locale[2] == '_');
    d->locale = japanese ? kLocaleJapanese : kLocaleGeneric;
    scsuReset(cnv, UCNV_RESET_BOTH);
    // Substitutes are the Unicode string U+FFFD, encoded in the current state.
    static const UChar kSubstitute = 0xfffd;
    memcpy(cnv->subStorage, &kSubstitute, sizeof(kSubstitute));
    cnv->subCharLen = -1;
}

void scsuClose(UConverter *cnv) {
    if (cnv->extraInfo != nullptr && !cnv->isExtraLocal) {
        uprv_free(cnv->extraInfo);
    }
    cnv->extraInfo = nullptr;
}

const char *scsuGetName(const UConverter *cnv) {
    return dataOf(cnv)->locale == kLocaleJapanese ? "SCSU,locale=ja" : nullptr;
}

// The record is copied behind the instance (whose size keeps it aligned).
UConverter *scsuSafeClone(const UConverter *cnv, void *storage, int32_t *size, UErrorCode *) {
    static_assert(sizeof(UConverter) % alignof(SCSUData) == 0, "record alignment");
    return ucnv_cloneExtraInfo(cnv, storage, size, sizeof(SCSUData)) != nullptr
               ? static_cast<UConverter *>(storage)
               : nullptr;
}

const UConverterImpl kSCSUImpl = {
    UCNV_SCSU,                       // type
    nullptr,                         // load
    nullptr,                         // unload
    scsuOpen,                        // open
    scsuClose,                       // close
    scsuReset,                       // reset
    scsuToUnicode,                   // toUnicode
    scsuToUnicode,                   // toUnicodeWithOffsets
    scsuFromUnicode,                 // fromUnicode
    scsuFromUnicode,                 // fromUnicodeWithOffsets
    nullptr,                         // getNextUChar
    nullptr,                         // getStarters
    scsuGetName,                     // getName
    nullptr,                         // writeSub
    scsuSafeClone,                   // safeClone
    ucnv_getNonSurrogateUnicodeSet,  // getUnicodeSet: unpaired surrogates are illegal input
    nullptr,                         // toUTF8
    nullptr,                         // fromUTF8
};

const UConverterStaticData kSCSUStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "SCSU",                        // name
    1212,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_SCSU,                     // conversionType
    1,                             // minBytesPerChar
    3,                             // maxBytesPerChar
    {0x0e, 0xff, 0xfd, 0},         // subChar
    3,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

}  // namespace

UConverterSharedData ucnv_SCSUSharedData = ZYL_BUILTIN_SHARED(kSCSUStaticData, kSCSUImpl);
