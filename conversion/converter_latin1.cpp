// zyl conversion: the ISO-8859-1 and US-ASCII converters, with their direct
// conversion from UTF-8.
#include <string.h>

#include "conversion/converter_impl.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

namespace {

// Holds the top bit of each of eight bytes. A byte is ASCII exactly when that bit is clear, so one
// AND tests eight bytes, whatever the byte order of the machine.
const uint64_t kHighBits8 = 0x8080808080808080ull;

// Whether the 16 bytes at s are all ASCII.
inline UBool isAsciiBlock16(const uint8_t *s) {
    uint64_t a, b;
    // The copies through memcpy allow s to have any alignment. The caller must have checked that
    // 16 bytes can be read.
    memcpy(&a, s, 8);
    memcpy(&b, s + 8, 8);
    return ((a | b) & kHighBits8) == 0;
}

// Bytes below limit become UChars; with limit 0x80 a larger byte is illegal.
void byteToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err, uint32_t limit) {
    UConverter *cnv = args->converter;
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    if (o == nullptr) {
        // Block loop over what fits; the unit loop below does the rest.
        size_t n = (size_t)(sl - s);
        // Each byte gives exactly one unit, so n, the smaller of the bytes left and the units
        // free, bounds both sides and the loops below need no test per unit.
        if ((size_t)(tl - t) < n) {
            n = (size_t)(tl - t);
        }
        // With limit 0x100 no byte can be illegal, so all n are widened without a look at their
        // values.
        if (limit > 0xff) {
            for (size_t i = 0; i < n; ++i) {
                t[i] = s[i];
            }
            s += n;
            t += n;
        } else {
            const uint8_t *end = s + n;
            // A block holding any byte from 0x80 up is left whole to the unit loop, which finds
            // the exact byte and reports it after converting those before it.
            while (end - s >= 16 && isAsciiBlock16(s)) {
                for (int i = 0; i < 16; ++i) {
                    t[i] = s[i];
                }
                s += 16;
                t += 16;
            }
        }
    }
    // The source is tested before the target, so input that exactly fills the target, say 5 bytes
    // into 5 units, ends without an overflow error.
    while (s < sl) {
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        uint8_t b = *s;
        if (b >= limit) {
            // The illegal byte is kept in toUBytes and also consumed, so the source position ends
            // up just after it.
            cnv->toUBytes[0] = b;
            cnv->toULength = 1;
            ++s;
            *err = U_ILLEGAL_CHAR_FOUND;
            break;
        }
        *t++ = b;
        // Offsets count bytes from where the source stood at the start of this call.
        if (o != nullptr) {
            *o++ = (int32_t)(s - s0);
        }
        ++s;
    }
    // The loops move only the local s, t and o, and leave by break, so every way out passes here
    // with the final positions.
    ucnv_finishToUnicode(args, s, t, o);
}

void latin1ToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    // 0x100 is above every uint8_t value, so the illegal branch cannot be taken for ISO-8859-1.
    byteToUnicode(args, err, 0x100);
}

void asciiToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    byteToUnicode(args, err, 0x80);
}

// Reads a single character without a target buffer. Both failures return 0xffff, which no byte can
// give, and err tells empty input from an illegal byte.
UChar32 byteGetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err, uint32_t limit) {
    const uint8_t *s = reinterpret_cast<const uint8_t *>(args->source);
    if (s >= reinterpret_cast<const uint8_t *>(args->sourceLimit)) {
        *err = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0xffff;
    }
    uint8_t b = *s++;
    // The source moves on before the limit test, so an illegal byte is consumed too, as in
    // byteToUnicode.
    args->source = reinterpret_cast<const char *>(s);
    if (b >= limit) {
        args->converter->toUBytes[0] = b;
        args->converter->toULength = 1;
        *err = U_ILLEGAL_CHAR_FOUND;
        return 0xffff;
    }
    return b;
}

UChar32 latin1GetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err) {
    return byteGetNextUChar(args, err, 0x100);
}

UChar32 asciiGetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err) {
    return byteGetNextUChar(args, err, 0x80);
}

// Units up to max become bytes; others are unassigned, unpaired surrogates
// illegal.
void byteFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err, UChar32 max) {
    UConverter *cnv = args->converter;
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    char *t = args->target;
    const char *tl = args->targetLimit;
    int32_t *o = args->offsets;
    // Takes over a lead surrogate left by an earlier call. From here on c == 0 means that no
    // character is pending; the field is set again below if the character fails or still lacks its
    // trail.
    UChar32 c = cnv->fromUChar32;
    cnv->fromUChar32 = 0;
    // The block loop writes no offsets and cannot complete a pending surrogate, so it runs only
    // when neither is needed.
    if (c == 0 && o == nullptr) {
        // Blocks of 8 units that all fit; the unit loop below does the rest.
        const UChar mask = (UChar)(~max);
        size_t n = (size_t)(sl - s);
        if ((size_t)(tl - t) < n) {
            n = (size_t)(tl - t);
        }
        const UChar *end = s + n;
        while (end - s >= 8) {
            UChar all = 0;
            for (int i = 0; i < 8; ++i) {
                all |= s[i];
            }
            // One OR gathers the bits of all eight units. For max 0x7f the mask is 0xff80, so a
            // single U+00E9 leaves 0x0080 and ends the block loop with none of these eight units
            // written.
            if ((all & mask) != 0) {
                break;
            }
            for (int i = 0; i < 8; ++i) {
                t[i] = (char)(s[i]);
            }
            s += 8;
            t += 8;
        }
    }
    for (;;) {
        if (c == 0) {
            if (s >= sl) {
                break;
            }
            // The room is tested before the unit is read, so on overflow the unit stays in the
            // source. A pending surrogate skips this test because it never leads to output here.
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            c = *s;
            if (c <= max) {
                *t++ = (char)c;
                if (o != nullptr) {
                    *o++ = (int32_t)(s - s0);
                }
                ++s;
                // Back to "nothing pending". A U+0000 in the text is therefore written like other
                // units and not mistaken for a waiting character.
                c = 0;
                continue;
            }
            ++s;
        }
        // Only characters that cannot be written get here. A full pair is valid Unicode but above
        // max: D83D DE00 becomes U+1F600, both units are consumed, and it is reported as
        // unassigned. After a lead without a trail, the following unit stays unread.
        if (U16_IS_LEAD(c)) {
            if (s >= sl) {
                cnv->fromUChar32 = c;  // wait for the trail
                break;
            }
            if (U16_IS_TRAIL(*s)) {
                c = U16_GET_SUPPLEMENTARY(c, *s);
                ++s;
                *err = U_INVALID_CHAR_FOUND;
            } else {
                *err = U_ILLEGAL_CHAR_FOUND;
            }
        } else {
            *err = U16_IS_TRAIL(c) ? U_ILLEGAL_CHAR_FOUND : U_INVALID_CHAR_FOUND;
        }
        // The failing code point, already combined if it was a pair, is left here to go with the
        // error.
        cnv->fromUChar32 = c;
        break;
    }
    ucnv_finishFromUnicode(args, s, t, o);
}

void latin1FromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    byteFromUnicode(args, err, 0xff);
}

void asciiFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    byteFromUnicode(args, err, 0x7f);
}

// UTF-8 bytes straight to the charset; anything but ASCII (and, for
// ISO-8859-1, C2/C3 pairs) is left to the pivot path.
void byteFromUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                  UErrorCode *err, UBool latin1) {
    UConverter *utf8 = toUArgs->converter;
    const uint8_t *s = reinterpret_cast<const uint8_t *>(toUArgs->source);
    const uint8_t *sourceLimit = reinterpret_cast<const uint8_t *>(toUArgs->sourceLimit);
    uint8_t *t = reinterpret_cast<uint8_t *>(fromUArgs->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(fromUArgs->targetLimit);
    // An earlier call ended inside a UTF-8 character. Only C2 or C3 with its trail at hand is
    // finished here: a kept C3 followed by A9 gives (3 << 6) | 0x29 = E9. Any other case returns
    // with the state and both positions untouched.
    if (utf8->toULength > 0) {
        uint8_t lead = utf8->toUBytes[0];
        if (latin1 && utf8->toULength == 1 && (lead == 0xc2 || lead == 0xc3) && s < sourceLimit &&
            U8_IS_TRAIL(*s)) {
            // Returning before the trail is read keeps the partial character intact for a call
            // with more room.
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                return;
            }
            *t++ = (uint8_t)(((lead & 3) << 6) | (*s++ & 0x3f));
            // All three fields are cleared together, as the code at the end of this method sets
            // them together.
            utf8->toUnicodeStatus = 0;
            utf8->toULength = 0;
            utf8->mode = 0;
        } else {
            *err = U_USING_DEFAULT_WARNING;
            return;
        }
    }
    const uint8_t *sl = sourceLimit;
    // Only the very last byte is examined, and s < sl keeps sl[-1] inside the input. A longer cut
    // sequence such as E2 82 ends in a trail byte, so it is not held back; the loop stops at its
    // E2 with the warning.
    if (s < sl && sl[-1] >= 0xc0) {
        --sl;  // a lead byte at the end waits for its trail bytes
    }
    while (s < sl) {
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        // Both sides must have 16 bytes, since the block is copied whole.
        if (sl - s >= 16 && tl - t >= 16 && isAsciiBlock16(s)) {
            memcpy(t, s, 16);
            s += 16;
            t += 16;
            continue;
        }
        uint8_t b = *s;
        if (b < 0x80) {
            *t++ = b;
            ++s;
        } else if (latin1 && (b == 0xc2 || b == 0xc3) && s + 1 < sl && U8_IS_TRAIL(s[1])) {
            *t++ = (uint8_t)(((b & 3) << 6) | (s[1] & 0x3f));
            // C2 and C3 are the leads of U+0080 to U+00FF: C2 80 gives 80 and C3 BF gives FF.
            s += 2;
        } else {
            *err = U_USING_DEFAULT_WARNING;
            break;
        }
    }
    // The held-back lead is taken only if everything before it was converted with no error or
    // warning. It needs no room in the target, as it is stored and not written.
    if (*err == U_ZERO_ERROR && s == sl && sl < sourceLimit) {
        uint8_t b = *s++;
        // Sequence length by lead byte, indexed by b - 0xc0, which the test on sl[-1] keeps within
        // 0 to 63. FE and FF start no sequence and have 0.
        static const int8_t kLength[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                         2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                         3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                                         4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 0, 0};
        if (kLength[b - 0xc0] == 0) {
            *err = U_USING_DEFAULT_WARNING;
            // Puts the byte back so that the pivot path reads it itself.
            --s;
        } else {
            // Leaves the UTF-8 converter as if it had read this lead: one byte stored, with mode
            // holding the full length of the sequence. The next call sees it through toULength.
            utf8->toUnicodeStatus = b;
            utf8->mode = kLength[b - 0xc0];
            utf8->toUBytes[0] = b;
            utf8->toULength = 1;
        }
    }
    // Overflow and the fallback warning arrive here too, so what was converted before the stop
    // counts as done and work resumes at the first unconverted byte.
    toUArgs->source = reinterpret_cast<const char *>(s);
    fromUArgs->target = reinterpret_cast<char *>(t);
}

void latin1FromUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                    UErrorCode *err) {
    byteFromUTF8(fromUArgs, toUArgs, err, true);
}

void asciiFromUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                   UErrorCode *err) {
    // With latin1 false, every byte from 0x80 up that the loop meets ends the direct path.
    byteFromUTF8(fromUArgs, toUArgs, err, false);
}

// ISO-8859-1 bytes straight to UTF-8. The Latin-1 side has no state; a
// pending surrogate on the UTF-8 side, or a two-byte character that does not
// fit, is left to the pivot path.
void latin1ToUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                  UErrorCode *err) {
    // Returns before either position moves.
    if (fromUArgs->converter->fromUChar32 != 0) {
        *err = U_USING_DEFAULT_WARNING;
        return;
    }
    const uint8_t *s = reinterpret_cast<const uint8_t *>(toUArgs->source);
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(toUArgs->sourceLimit);
    uint8_t *t = reinterpret_cast<uint8_t *>(fromUArgs->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(fromUArgs->targetLimit);
    while (s < sl) {
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        if (sl - s >= 16 && tl - t >= 16 && isAsciiBlock16(s)) {
            memcpy(t, s, 16);
            s += 16;
            t += 16;
            continue;
        }
        // A byte from 0x80 up becomes two: E9 gives C0 | 3 = C3 and 80 | 29 = A9. With one byte of
        // room neither is written and s stays on the character, so it is never split.
        uint8_t b = *s;
        if (b < 0x80) {
            *t++ = b;
        } else if (tl - t >= 2) {
            *t++ = (uint8_t)(0xc0 | (b >> 6));
            *t++ = (uint8_t)(0x80 | (b & 0x3f));
        } else {
            *err = U_USING_DEFAULT_WARNING;
            break;
        }
        ++s;
    }
    toUArgs->source = reinterpret_cast<const char *>(s);
    fromUArgs->target = reinterpret_cast<char *>(t);
}

void latin1GetUnicodeSet(const UConverter *, const USetSink *sink, UConverterUnicodeSet,
                         UErrorCode *) {
    // The end of the range is inclusive and equals the max that latin1FromUnicode passes; the two
    // must agree.
    sink->addRange(sink->set, 0, 0xff);
}

void asciiGetUnicodeSet(const UConverter *, const USetSink *sink, UConverterUnicodeSet,
                        UErrorCode *) {
    sink->addRange(sink->set, 0, 0x7f);
}

// The entries are positional, so their order must follow the struct. The same function serves with
// and without offsets because it tests the offsets pointer itself.
const UConverterImpl kLatin1Impl = {
    UCNV_LATIN_1,         // type
    nullptr,              // load
    nullptr,              // unload
    nullptr,              // open
    nullptr,              // close
    nullptr,              // reset
    latin1ToUnicode,      // toUnicode
    latin1ToUnicode,      // toUnicodeWithOffsets
    latin1FromUnicode,    // fromUnicode
    latin1FromUnicode,    // fromUnicodeWithOffsets
    latin1GetNextUChar,   // getNextUChar
    nullptr,              // getStarters
    nullptr,              // getName
    nullptr,              // writeSub
    nullptr,              // safeClone
    latin1GetUnicodeSet,  // getUnicodeSet
    latin1ToUTF8,         // toUTF8
    latin1FromUTF8,       // fromUTF8
};

const UConverterStaticData kLatin1StaticData = {
    sizeof(UConverterStaticData),  // structSize
    "ISO-8859-1",                  // name
    819,                           // codepage
    UCNV_ORV,                      // platform
    UCNV_LATIN_1,                  // conversionType
    1,                             // minBytesPerChar
    1,                             // maxBytesPerChar
    {0x1a, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

// There is a direct path from UTF-8 but none to it, so the toUTF8 entry is null.
const UConverterImpl kASCIIImpl = {
    UCNV_US_ASCII,       // type
    nullptr,             // load
    nullptr,             // unload
    nullptr,             // open
    nullptr,             // close
    nullptr,             // reset
    asciiToUnicode,      // toUnicode
    asciiToUnicode,      // toUnicodeWithOffsets
    asciiFromUnicode,    // fromUnicode
    asciiFromUnicode,    // fromUnicodeWithOffsets
    asciiGetNextUChar,   // getNextUChar
    nullptr,             // getStarters
    nullptr,             // getName
    nullptr,             // writeSub
    nullptr,             // safeClone
    asciiGetUnicodeSet,  // getUnicodeSet
    nullptr,             // toUTF8
    asciiFromUTF8,       // fromUTF8
};

// The substitution byte 0x1a is below 0x80, so it is itself valid in this charset.
const UConverterStaticData kASCIIStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "US-ASCII",                    // name
    367,                           // codepage
    UCNV_ORV,                      // platform
    UCNV_US_ASCII,                 // conversionType
    1,                             // minBytesPerChar
    1,                             // maxBytesPerChar
    {0x1a, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

}  // namespace

// These two objects stand outside the unnamed namespace, so other files can link to them, while
// the tables and functions they are built from stay private to this one.
UConverterSharedData ucnv_Latin1SharedData = ZYL_BUILTIN_SHARED(kLatin1StaticData, kLatin1Impl);
UConverterSharedData ucnv_ASCIISharedData = ZYL_BUILTIN_SHARED(kASCIIStaticData, kASCIIImpl);
