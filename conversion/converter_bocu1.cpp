// zyl conversion: BOCU-1, the Binary Ordered Compression for Unicode (UTN #6).
//
// Each code point is written as its difference from a "previous" value that
// follows the text: one byte for differences -64..63, two bytes up to
// +-10512, three up to +-187659, four beyond. The previous value moves to the
// middle of the script block of each character (of the whole Hiragana block,
// of the CJK and Hangul blocks), so that text of one small script takes about
// one byte per character and CJK text about two. Bytes up to 0x20 stand for
// themselves and keep the encoding friendly to line-oriented tools; the
// controls among them reset the previous value, space keeps it.
//
// State: toUnicodeStatus and fromUnicodeStatus hold the previous value of
// each direction (0 stands for the initial 0x40, so that the framework's reset
// is all the reset needed); mode holds the partial difference of a sequence
// in progress times 4 plus the number of trail bytes still missing; toUBytes
// the bytes of that sequence; fromUChar32 a lead surrogate waiting for its
// trail.
#include "conversion/converter_impl.h"
#include "zyl/utf16.h"

namespace {

const int32_t kInitialPrevious = 0x40;
const uint8_t kMiddle = 0x90;  // the byte of difference 0
const uint8_t kReset = 0xff;   // sets the previous value back to 0x40

// Reaches of the forms and the first lead bytes.
const int32_t kReach1 = 63;                                  // one byte: -64..63
const int32_t kReach2 = 10512;                               // two bytes: -10513..10512
const int32_t kReach3 = 187659;                              // three bytes: -187660..187659
const int32_t kTrailCount = 243;                             // values of a trail byte
const uint8_t kLead2Positive = 0xd0, kLead2Negative = 0x50;  // middle of the 43 two-byte leads
const uint8_t kLead3Positive = 0xfb, kLead3Negative = 0x25;  // 3 three-byte leads each side,
                                                             // 0x22..0x24 below 0x25
const uint8_t kLead4Positive = 0xfe, kLead4Negative = 0x21;

// Trail values 0..19 are written as these control bytes, the others t as
// t + 13 (0x21..0xFF).
const uint8_t kTrailControls[20] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x10, 0x11, 0x12, 0x13,
                                    0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1c, 0x1d, 0x1e, 0x1f};

// The trail value of byte b, or -1 for a byte that cannot be a trail.
int32_t trailValue(uint8_t b) {
    if (b > 0x20) {
        return b - 13;
    }
    for (int32_t i = 0; i < 20; ++i) {
        if (kTrailControls[i] == b) {
            return i;
        }
    }
    return -1;
}

uint8_t trailByte(int32_t value) {
    return value >= 20 ? (uint8_t)(value + 13) : kTrailControls[value];
}

// The previous value after code point c: the middle of its block, of the
// Hiragana block, of the CJK unified ideographs or of the Hangul syllables.
int32_t nextPrevious(int32_t c) {
    if (c >= 0x3040 && c <= 0x309f) {
        return 0x3070;
    } else if (c >= 0x4e00 && c <= 0x9fa5) {
        return 0x4e00 + kReach2 + 1;
    } else if (c >= 0xac00 && c <= 0xd7a3) {
        return (0xd7a3 + 0xac00) / 2;
    }
    return (c & ~0x7f) + kInitialPrevious;
}

int32_t previousOf(uint32_t stored) {
    return stored == 0 ? kInitialPrevious : (int32_t)stored;
}

// Floor division with a non-negative remainder.
void floorDivide(int32_t &d, int32_t &remainder) {
    remainder = d % kTrailCount;
    d /= kTrailCount;
    if (remainder < 0) {
        remainder += kTrailCount;
        --d;
    }
}

// Writes the bytes of a difference (lead first); returns their number.
int32_t encodeDifference(int32_t diff, uint8_t *bytes) {
    if (diff >= -kReach1 - 1 && diff <= kReach1) {
        bytes[0] = (uint8_t)(kMiddle + diff);
        return 1;
    }
    int32_t trails;
    uint8_t leadBase;
    if (diff > 0) {
        if (diff <= kReach2) {
            diff -= kReach1 + 1;
            trails = 1;
            leadBase = kLead2Positive;
        } else if (diff <= kReach3) {
            diff -= kReach2 + 1;
            trails = 2;
            leadBase = kLead3Positive;
        } else {
            diff -= kReach3 + 1;
            trails = 3;
            leadBase = kLead4Positive;
        }
    } else {
        if (diff >= -kReach2 - 1) {
            diff += kReach1 + 1;
            trails = 1;
            leadBase = kLead2Negative;
        } else if (diff >= -kReach3 - 1) {
            diff += kReach2 + 1;
            trails = 2;
            leadBase = kLead3Negative;
        } else {
            diff += kReach3 + 1;
            trails = 3;
            leadBase = kLead4Negative + 1;  // the quotient left is always -1
        }
    }
    for (int32_t i = trails; i > 0; --i) {  // the last byte first
        int32_t remainder;
        floorDivide(diff, remainder);
        bytes[i] = trailByte(remainder);
    }
    // What is left is the lead's offset from its base: 0..42 (two bytes),
    // 0..2 (three), 0 (four) for positive differences, -43..-1 (two), -3..-1
    // (three), -1 (four) for negative ones.
    bytes[0] = (uint8_t)(leadBase + diff);
    return trails + 1;
}

// The start of a multi-byte difference for lead byte b: the number of trail
// bytes, and the difference that trail values 0 give.
int32_t leadLength(uint8_t b, int32_t &base) {
    const int32_t square = kTrailCount * kTrailCount;
    if (b >= kLead2Positive && b < kLead3Positive) {
        base = (b - kLead2Positive) * kTrailCount + kReach1 + 1;
        return 1;
    } else if (b >= kLead3Positive && b < kLead4Positive) {
        base = (b - kLead3Positive) * square + kReach2 + 1;
        return 2;
    } else if (b == kLead4Positive) {
        base = kReach3 + 1;
        return 3;
    } else if (b >= kLead3Negative && b < kLead2Negative) {
        base = (b - kLead2Negative) * kTrailCount - kReach1 - 1;
        return 1;
    } else if (b > kLead4Negative && b < kLead3Negative) {
        base = (b - kLead3Negative) * square - kReach2 - 1;
        return 2;
    }
    // kLead4Negative: three trails whose first value is taken minus 243
    base = -square * kTrailCount - kReach3 - 1;
    return 3;
}

void bocu1ToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    int32_t previous = previousOf(cnv->toUnicodeStatus);
    int32_t missing = cnv->mode & 3;
    int32_t diff = (cnv->mode - missing) / 4;
    int32_t start = -1;  // where the sequence in progress began in this call
    while (s < sl) {
        uint8_t b = *s;
        if (missing == 0) {
            if (t == tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            int32_t index = (int32_t)(s - s0);
            ++s;
            if (b <= 0x20) {
                if (b != 0x20) {
                    previous = kInitialPrevious;
                }
                *t++ = b;
                if (o != nullptr) {
                    *o++ = index;
                }
                continue;
            }
            if (b == kReset) {
                previous = kInitialPrevious;
                continue;
            }
            if (b >= kLead2Negative && b < kLead2Positive) {
                int32_t c = previous + (b - kMiddle);
                previous = nextPrevious(c);
                ucnv_writeCodePointOrOverflow(cnv, c, &t, tl, &o, index, err);
                if (U_FAILURE(*err)) {
                    break;
                }
                continue;
            }
            missing = leadLength(b, diff);
            start = index;
            cnv->toUBytes[0] = b;
            cnv->toULength = 1;
            continue;
        }
        int32_t value = trailValue(b);
        if (value < 0) {
            // Not a trail byte, but text of its own (a byte up to 0x20): the
            // error takes only the sequence before it.
            previous = kInitialPrevious;
            missing = 0;
            diff = 0;
            *err = U_ILLEGAL_CHAR_FOUND;
            break;
        }
        ++s;
        cnv->toUBytes[cnv->toULength++] = b;
        int32_t weight = 1;
        for (int32_t i = 1; i < missing; ++i) {
            weight *= kTrailCount;
        }
        diff += value * weight;
        if (--missing > 0) {
            continue;
        }
        int32_t c = previous + diff;
        diff = 0;
        if (c < 0 || c > 0x10ffff) {
            previous = kInitialPrevious;
            *err = U_ILLEGAL_CHAR_FOUND;  // toUBytes holds the whole sequence
            break;
        }
        previous = nextPrevious(c);
        cnv->toULength = 0;
        ucnv_writeCodePointOrOverflow(cnv, c, &t, tl, &o, start, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    cnv->toUnicodeStatus = (uint32_t)previous;
    cnv->mode = diff * 4 + missing;
    ucnv_finishToUnicode(args, s, t, o);
}

void bocu1FromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    char *t = args->target;
    const char *tl = args->targetLimit;
    int32_t *o = args->offsets;
    int32_t previous = previousOf(cnv->fromUnicodeStatus);
    UChar32 c = cnv->fromUChar32;  // a lead surrogate from the last call
    cnv->fromUChar32 = 0;
    int32_t index = -1;
    for (;;) {
        if (c == 0) {
            if (s == sl) {
                break;
            }
            if (t == tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            index = (int32_t)(s - s0);
            c = *s++;
            if (c <= 0x20) {
                if (c != 0x20) {
                    previous = kInitialPrevious;
                }
                *t++ = (char)c;
                if (o != nullptr) {
                    *o++ = index;
                }
                c = 0;
                continue;
            }
        }
        if (U16_IS_LEAD(c)) {
            if (s == sl) {
                if (!args->flush) {
                    cnv->fromUChar32 = c;  // wait for the trail
                    break;
                }
                // at the end of the stream a lone lead is encoded by itself
            } else if (U16_IS_TRAIL(*s)) {
                c = U16_GET_SUPPLEMENTARY(c, *s);
                ++s;
            }
        }
        // Unpaired surrogates are encoded as their own values.
        uint8_t bytes[4];
        int32_t n = encodeDifference(c - previous, bytes);
        previous = nextPrevious(c);
        c = 0;
        ucnv_writeBytesOrOverflow(cnv, reinterpret_cast<char *>(bytes), n, &t, tl, &o, index, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    cnv->fromUnicodeStatus = (uint32_t)previous;
    ucnv_finishFromUnicode(args, s, t, o);
}

const UConverterImpl kBOCU1Impl = {
    UCNV_BOCU1,                  // type
    nullptr,                     // load
    nullptr,                     // unload
    nullptr,                     // open
    nullptr,                     // close
    nullptr,                     // reset
    bocu1ToUnicode,              // toUnicode
    bocu1ToUnicode,              // toUnicodeWithOffsets
    bocu1FromUnicode,            // fromUnicode
    bocu1FromUnicode,            // fromUnicodeWithOffsets
    nullptr,                     // getNextUChar
    nullptr,                     // getStarters
    nullptr,                     // getName
    nullptr,                     // writeSub
    nullptr,                     // safeClone
    ucnv_getCompleteUnicodeSet,  // getUnicodeSet
    nullptr,                     // toUTF8
    nullptr,                     // fromUTF8
};

const UConverterStaticData kBOCU1StaticData = {
    sizeof(UConverterStaticData),  // structSize
    "BOCU-1",                      // name
    1214,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_BOCU1,                    // conversionType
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

UConverterSharedData ucnv_BOCU1SharedData = ZYL_BUILTIN_SHARED(kBOCU1StaticData, kBOCU1Impl);
