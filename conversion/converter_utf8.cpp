// zyl conversion: the UTF-8 and CESU-8 converters, and the validating
// UTF-8-to-UTF-8 copier used by ucnv_convertEx.
#include <string.h>

#include <algorithm>

#include "conversion/converter_impl.h"
#include "strings/utf_simd.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

namespace {

// Sequence length by lead byte (0: cannot start a sequence).
int32_t sequenceLength(uint8_t b) {
    if (b < 0x80) {
        return 1;
    } else if (b < 0xc0) {
        return 0;
    } else if (b < 0xe0) {
        return 2;
    } else if (b < 0xf0) {
        return 3;
    } else if (b < 0xf8) {
        return 4;
    } else if (b < 0xfc) {
        // Leads 0xf8 to 0xfd still get a length of 5 or 6, so the trail bytes after them are
        // gathered into the same sequence. isLegal then refuses the whole thing by its length, and
        // it is reported as one error.
        return 5;
    } else if (b < 0xfe) {
        return 6;
    }
    return 0;
}

// Decoding adds raw bytes as ch = (ch << 6) + byte without masking, then subtracts the sum of the
// marker bits, indexed by sequence length. For C3 A9: (0xC3 << 6) + 0xA9 = 0x3169, and 0x3169 -
// 0x3080 = 0xE9. The entry for length 6 relies on 32-bit unsigned wraparound.
const uint32_t kOffsets[7] = {0, 0, 0x3080, 0xE2080, 0x3C82080, 0xFA082080, 0x82082080};
// Smallest value that needs each length; anything below it is an overlong form. C0 80 decodes to
// 0, which is under 0x80, so it is refused.
const uint32_t kMinLegal[5] = {0, 0, 0x80, 0x800, 0x10000};

// Judges a complete sequence after its offset has been subtracted. CESU-8 writes a supplementary
// character as two three-byte surrogates, so in that mode surrogates pass and four-byte sequences
// do not.
UBool isLegal(uint32_t value, int32_t length, UBool cesu) {
    // This test must stay ahead of the next one, because kMinLegal has entries only up to length
    // 4.
    if (length > 4 || (cesu && length > 3)) {
        return false;
    }
    if (value > 0x10ffff || value < kMinLegal[length]) {
        return false;
    }
    return cesu || !U_IS_SURROGATE(value);
}

UBool isCESU8(const UConverter *cnv) {
    return cnv->sharedData->impl->type == UCNV_CESU8;
}

// The well-formed prefix of a UTF-8 stream in a clean state, with no offsets:
// ASCII in blocks, then whole legal sequences while the target has room for a
// pair. Stops before anything else (errors, a sequence cut by the source end,
// a nearly full target), which the general loop then handles.
void utf8ToUnicodeFast(const uint8_t *&s, const uint8_t *sl, UChar *&t, const UChar *tl) {
    // The vector kernel of the string functions first: it validates and
    // widens whole sequences and stops before anything else (each of its
    // steps writes one unit and reads at most three bytes). Where it stops,
    // 16 scalar steps take over, then the kernel again.
    const U_NAMESPACE_QUALIFIER utfsimd::ValidateAndWidenUtf8Fn widen =
        U_NAMESPACE_QUALIFIER utfsimd::validateAndWidenUtf8Kernel();
    // Every scalar step reads at most 8 bytes and writes at most 8 units, so
    // inside these bounds no step needs a length check of its own.
    for (int32_t step = 0; sl - s >= 8 && tl - t >= 8; ++step) {
        if (widen != nullptr && (step & 15) == 0) {
            // The count must satisfy both limits in the worst case. With 100 units of room and 90
            // source bytes it is min(100, 30) = 30 steps.
            int32_t steps = (int32_t)(std::min<ptrdiff_t>(tl - t, (sl - s) / 3));
            if (steps >= U_NAMESPACE_QUALIFIER utfsimd::kMinSteps) {
                int32_t units = 0;
                // The kernel returns the number of bytes read and reports the units written
                // through the pointer; the two differ as soon as a non-ASCII sequence is met.
                s += widen(s, t, steps, &units);
                t += units;
                // The kernel has moved both pointers, so the loop condition no longer holds by
                // itself. The scalar step below reads up to 8 bytes unchecked and needs it again.
                if (!(sl - s >= 8 && tl - t >= 8)) {
                    return;
                }
            }
        }
        uint8_t lead = *s;
        if (lead < 0x80) {
            uint64_t w;
            memcpy(&w, s, 8);
            // The mask picks the top bit of each of the 8 bytes, so zero means that all of them
            // are ASCII. The load goes through memcpy because s may be unaligned.
            if ((w & 0x8080808080808080ull) == 0) {
                for (int i = 0; i < 8; ++i) {
                    t[i] = s[i];
                }
                s += 8;
                t += 8;
            } else {
                *t++ = lead;
                // With a non-ASCII byte somewhere in the block, only the first byte is taken and
                // the next step tests again from there.
                ++s;
            }
            continue;
        }
        // XOR with 0x80 maps a trail byte 0x80..0xBF to its payload 0..0x3F and any other byte to
        // something above 0x3F, so one comparison both validates and decodes. 0xA9 becomes 0x29,
        // while 0x41 becomes 0xC1.
        uint32_t t1 = s[1] ^ 0x80u;
        if (lead < 0xe0) {
            // The bound 0xc2 excludes stray trail bytes as well as C0 and C1, which could only
            // begin overlong forms. Returning here leaves s on the lead, so the general loop reads
            // the sequence again and reports it.
            if (lead < 0xc2 || t1 > 0x3f) {
                return;
            }
            *t++ = (UChar)(((lead & 0x1f) << 6) | t1);
            s += 2;
        } else if (lead < 0xf0) {
            uint32_t t2 = s[2] ^ 0x80u;
            // An OR of the payloads exceeds 0x3f exactly when one of them has bit 6 or 7 set, so a
            // single test covers both trails.
            if ((t1 | t2) > 0x3f) {
                return;
            }
            uint32_t c = ((lead & 0xf) << 12) | (t1 << 6) | t2;
            // Refuses overlong forms such as E0 80 80 and coded surrogates such as ED A0 80, which
            // is 0xD800.
            if (c < 0x800 || U_IS_SURROGATE(c)) {
                return;
            }
            *t++ = (UChar)c;
            s += 3;
        } else {
            uint32_t t2 = s[2] ^ 0x80u;
            uint32_t t3 = s[3] ^ 0x80u;
            if (lead > 0xf4 || (t1 | t2 | t3) > 0x3f) {
                return;
            }
            uint32_t c = ((lead & 7) << 18) | (t1 << 12) | (t2 << 6) | t3;
            if (c < 0x10000 || c > 0x10ffff) {
                return;
            }
            *t++ = U16_LEAD(c);
            *t++ = U16_TRAIL(c);
            s += 4;
        }
    }
}

// Serves both UTF-8 and CESU-8, with or without offsets. A sequence cut by the end of the source
// is carried to the next call in four converter fields: toUBytes holds its bytes, toULength how
// many there are, toUnicodeStatus the unmasked sum so far, and mode the full length.
void utf8ToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    UBool cesu = isCESU8(cnv);
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    UBool pending = cnv->toULength > 0;
    // The fast path knows nothing of carried bytes, writes no offsets and applies the UTF-8
    // surrogate rule, so all three conditions are needed.
    if (!pending && !cesu && o == nullptr) {
        utf8ToUnicodeFast(s, sl, t, tl);
    }
    while (s < sl) {
        // Room is checked before a byte is read, so on overflow the source still points at
        // unconverted input and a carried sequence stays untouched in the converter.
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        int32_t start;
        uint32_t ch;
        int32_t length;
        int32_t i;
        if (pending) {
            // The sequence began in an earlier source buffer, so it has no index in this one and
            // its units get offset -1.
            start = -1;
            ch = cnv->toUnicodeStatus;
            length = cnv->mode;
            i = cnv->toULength;
            pending = false;
        } else {
            start = (int32_t)(s - s0);
            uint8_t b = *s++;
            if (b < 0x80) {
                *t++ = b;
                if (o != nullptr) {
                    *o++ = start;
                }
                continue;
            }
            length = sequenceLength(b);
            ch = b;
            i = 1;
            // The bytes are kept as they are read, so that on an error toUBytes and toULength
            // describe exactly the offending sequence.
            cnv->toUBytes[0] = b;
            if (length == 0) {
                cnv->toULength = 1;
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
        }
        // Stops at the first byte that is not a trail without consuming it. For E2 82 41 the error
        // covers E2 82, and 41 remains to be read as a character of its own.
        while (i < length && s < sl && U8_IS_TRAIL(*s)) {
            cnv->toUBytes[i++] = *s;
            ch = (ch << 6) + *s++;
        }
        if (i < length && s == sl) {
            // the input ends inside the sequence: keep it
            cnv->toUnicodeStatus = ch;
            cnv->mode = length;
            cnv->toULength = (int8_t)i;
            break;
        }
        // From here the sequence is either finished or in error, so the carried state is cleared
        // before the outcome is decided.
        cnv->toUnicodeStatus = 0;
        cnv->mode = 0;
        // The offset fits only a complete sequence. The test below checks i < length first, so an
        // unadjusted ch is not judged by isLegal.
        if (i == length) {
            ch -= kOffsets[length];
        }
        if (i < length || !isLegal(ch, length, cesu)) {
            cnv->toULength = (int8_t)i;
            *err = U_ILLEGAL_CHAR_FOUND;
            break;
        }
        cnv->toULength = 0;
        if (ch <= 0xffff) {
            *t++ = (UChar)ch;
            if (o != nullptr) {
                *o++ = start;
            }
        } else {
            *t++ = U16_LEAD(ch);
            if (o != nullptr) {
                *o++ = start;
            }
            if (t < tl) {
                *t++ = U16_TRAIL(ch);
                if (o != nullptr) {
                    *o++ = start;
                }
            } else {
                // Only one unit fitted, so the trail is parked in the converter. For U+1F600 with
                // one free unit, D83D goes to the target and DE00 waits here; the source already
                // stands past all four bytes.
                cnv->ucharOverflow[0] = U16_TRAIL(ch);
                cnv->ucharOverflowLength = 1;
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
        }
    }
    ucnv_finishToUnicode(args, s, t, o);
}

// Reads one code point straight from the source. The value 0xffff is returned with each error but
// is also a legal result, so callers must look at err.
UChar32 utf8GetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    const uint8_t *s = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    if (s >= sl) {
        *err = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0xffff;
    }
    uint8_t b = *s++;
    if (b < 0x80) {
        args->source = reinterpret_cast<const char *>(s);
        return b;
    }
    int32_t length = sequenceLength(b);
    uint32_t ch = b;
    int32_t i = 1;
    cnv->toUBytes[0] = b;
    while (i < length && s < sl && U8_IS_TRAIL(*s)) {
        cnv->toUBytes[i++] = *s;
        ch = (ch << 6) + *s++;
    }
    // Stored before the error checks, so a failed call also leaves the source past the bytes it
    // consumed and the next call does not meet them again.
    args->source = reinterpret_cast<const char *>(s);
    // A byte that cannot start a sequence skipped the loop above, since 1 < 0 is false, so it is
    // reported alone.
    if (length == 0) {
        cnv->toULength = 1;
        *err = U_ILLEGAL_CHAR_FOUND;
        return 0xffff;
    }
    if (i < length) {
        // Running out of source counts as truncation, while a wrong byte in place of a trail is
        // illegal: E2 82 at the end gives the first error, E2 82 41 the second.
        cnv->toULength = (int8_t)i;
        *err = s == sl ? U_TRUNCATED_CHAR_FOUND : U_ILLEGAL_CHAR_FOUND;
        return 0xffff;
    }
    ch -= kOffsets[length];
    if (!isLegal(ch, length, false)) {
        cnv->toULength = (int8_t)i;
        *err = U_ILLEGAL_CHAR_FOUND;
        return 0xffff;
    }
    return (UChar32)ch;
}

// The from-Unicode counterpart: whole code points while the target has room
// for four bytes; stops before unpaired surrogates and a lead at the end.
void utf8FromUnicodeFast(const UChar *&s, const UChar *sl, uint8_t *&t, const uint8_t *tl) {
    // Each step reads at most 8 units and writes at most 8 bytes.
    while (sl - s >= 8 && tl - t >= 8) {
        UChar c = *s;
        if (c < 0x80) {
            uint64_t a, b;
            memcpy(&a, s, 8);
            // The two loads cover units 0..3 and 4..7; s + 4 advances by units, which is 8 bytes.
            memcpy(&b, s + 4, 8);
            // Each 16-bit lane is tested for bits above 0x7f, so zero means 8 ASCII units that can
            // be narrowed one to one.
            if (((a | b) & 0xff80ff80ff80ff80ull) == 0) {
                for (int i = 0; i < 8; ++i) {
                    t[i] = (uint8_t)(s[i]);
                }
                s += 8;
                t += 8;
            } else {
                *t++ = (uint8_t)c;
                ++s;
            }
        } else if (c < 0x800) {
            t[0] = (uint8_t)(0xc0 | (c >> 6));
            t[1] = (uint8_t)(0x80 | (c & 0x3f));
            t += 2;
            ++s;
        } else if (!U16_IS_SURROGATE(c)) {
            // Six payload bits go in each trail byte and the rest in the lead: U+20AC gives E2 82
            // AC.
            t[0] = (uint8_t)(0xe0 | (c >> 12));
            t[1] = (uint8_t)(0x80 | ((c >> 6) & 0x3f));
            t[2] = (uint8_t)(0x80 | (c & 0x3f));
            t += 3;
            ++s;
        } else if (U16_IS_SURROGATE_LEAD(c) && U16_IS_TRAIL(s[1])) {
            UChar32 cp = U16_GET_SUPPLEMENTARY(c, s[1]);
            t[0] = (uint8_t)(0xf0 | (cp >> 18));
            t[1] = (uint8_t)(0x80 | ((cp >> 12) & 0x3f));
            t[2] = (uint8_t)(0x80 | ((cp >> 6) & 0x3f));
            t[3] = (uint8_t)(0x80 | (cp & 0x3f));
            t += 4;
            s += 2;
        } else {
            // s still points at the surrogate, so the general loop meets it again and decides
            // between an error and waiting for more input.
            return;
        }
    }
}

// Encodes for both converters. A lead surrogate at the end of the source is held in fromUChar32
// and joined with its trail on the next call.
void utf8FromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    UBool cesu = isCESU8(cnv);
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    char *t = args->target;
    const char *tl = args->targetLimit;
    int32_t *o = args->offsets;
    UChar32 c = cnv->fromUChar32;
    cnv->fromUChar32 = 0;
    int32_t start = -1;
    // Zero means that no lead is held over. As in the other direction, the fast path is limited to
    // plain UTF-8 without offsets.
    if (c == 0 && !cesu && o == nullptr) {
        uint8_t *bytes = reinterpret_cast<uint8_t *>(t);
        utf8FromUnicodeFast(s, sl, bytes, reinterpret_cast<const uint8_t *>(tl));
        t = reinterpret_cast<char *>(bytes);
    }
    for (;;) {
        // c doubles as the "nothing in hand" flag. A real U+0000 does not clash with it, because
        // the ASCII branch writes it and then clears c anyway.
        if (c == 0) {
            if (s >= sl) {
                break;
            }
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            start = (int32_t)(s - s0);
            c = *s++;
            if (c < 0x80) {
                *t++ = (char)c;
                if (o != nullptr) {
                    *o++ = start;
                }
                c = 0;
                continue;
            }
        }
        // In CESU-8 mode surrogates skip this block and are encoded one by one below: D83D DE00
        // becomes ED A0 BD ED B8 80. In UTF-8 they must pair up first, giving U+1F600 and F0 9F 98
        // 80.
        if (U16_IS_SURROGATE(c) && !cesu) {
            if (U16_IS_SURROGATE_TRAIL(c)) {
                cnv->fromUChar32 = c;
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            // fromUChar32 was cleared on entry, so a held lead must be stored again if this call
            // brings no further input.
            if (s >= sl) {
                cnv->fromUChar32 = c;  // wait for the trail
                break;
            }
            // The unit after an unpaired lead is not consumed; only the lead is reported.
            if (!U16_IS_TRAIL(*s)) {
                cnv->fromUChar32 = c;
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            c = U16_GET_SUPPLEMENTARY(c, *s);
            ++s;
        }
        char bytes[4];
        int32_t n;
        if (c <= 0x7ff) {
            bytes[0] = (char)(0xc0 | (c >> 6));
            bytes[1] = (char)(0x80 | (c & 0x3f));
            n = 2;
        } else if (c <= 0xffff) {
            bytes[0] = (char)(0xe0 | (c >> 12));
            bytes[1] = (char)(0x80 | ((c >> 6) & 0x3f));
            bytes[2] = (char)(0x80 | (c & 0x3f));
            n = 3;
        } else {
            bytes[0] = (char)(0xf0 | (c >> 18));
            bytes[1] = (char)(0x80 | ((c >> 12) & 0x3f));
            bytes[2] = (char)(0x80 | ((c >> 6) & 0x3f));
            bytes[3] = (char)(0x80 | (c & 0x3f));
            n = 4;
        }
        // Cleared before the write so that the next round fetches a new unit. The character now
        // lives only in bytes.
        c = 0;
        // The target may have fewer than n bytes left, so the write goes through the helper, which
        // gets t and o by address. start is still -1 for a pair whose lead came from an earlier
        // call.
        ucnv_writeBytesOrOverflow(cnv, bytes, n, &t, tl, &o, start, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    ucnv_finishFromUnicode(args, s, t, o);
}

// Validating copy; anything but complete legal sequences goes to the pivot.
void utf8ToUTF8(UConverterFromUnicodeArgs *fromUArgs, UConverterToUnicodeArgs *toUArgs,
                UErrorCode *err) {
    UConverter *utf8 = toUArgs->converter;
    // Carried bytes would have to be joined with the new source, which this copier does not do. It
    // returns before touching either pointer, so the pivot path starts from the same position.
    if (utf8->toULength > 0) {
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
        // s stays on the lead until the sequence has been checked in full. A break with the
        // default warning therefore leaves the whole sequence for the pivot path to read.
        uint8_t b = *s;
        if (b < 0x80) {
            *t++ = b;
            ++s;
            continue;
        }
        int32_t length = sequenceLength(b);
        // Besides refusing bad leads, this keeps the later kOffsets and kMinLegal lookups in
        // range.
        if (length < 2 || length > 4) {
            *err = U_USING_DEFAULT_WARNING;
            break;
        }
        int32_t i = 1;
        uint32_t ch = b;
        while (i < length && s + i < sl && U8_IS_TRAIL(s[i])) {
            ch = (ch << 6) + s[i++];
        }
        if (i < length) {
            // Uses the same four fields as utf8ToUnicode, so that function can resume the
            // sequence. The bytes count as consumed, and no error is set.
            if (s + i == sl) {
                // partial sequence at the end: keep it as the converter would
                for (int32_t k = 0; k < i; ++k) {
                    utf8->toUBytes[k] = s[k];
                }
                utf8->toUnicodeStatus = ch;
                utf8->mode = length;
                utf8->toULength = (int8_t)i;
                s = sl;
            } else {
                *err = U_USING_DEFAULT_WARNING;
            }
            break;
        }
        if (!isLegal(ch - kOffsets[length], length, false)) {
            *err = U_USING_DEFAULT_WARNING;
            break;
        }
        // A sequence is copied whole or not at all: with 2 bytes free, a three-byte character is
        // left in the source.
        if (tl - t < length) {
            *err = U_USING_DEFAULT_WARNING;  // the pivot splits it into the overflow
            break;
        }
        for (int32_t k = 0; k < length; ++k) {
            *t++ = *s++;
        }
    }
    toUArgs->source = reinterpret_cast<const char *>(s);
    fromUArgs->target = reinterpret_cast<char *>(t);
}

// The plain and the offsets slots share one function, which tests args->offsets for null instead.
// The copier likewise fills both UTF-8 slots, as source and target have the same form.
const UConverterImpl kUTF8Impl = {
    UCNV_UTF8,                       // type
    nullptr,                         // load
    nullptr,                         // unload
    nullptr,                         // open
    nullptr,                         // close
    nullptr,                         // reset
    utf8ToUnicode,                   // toUnicode
    utf8ToUnicode,                   // toUnicodeWithOffsets
    utf8FromUnicode,                 // fromUnicode
    utf8FromUnicode,                 // fromUnicodeWithOffsets
    utf8GetNextUChar,                // getNextUChar
    nullptr,                         // getStarters
    nullptr,                         // getName
    nullptr,                         // writeSub
    nullptr,                         // safeClone
    ucnv_getNonSurrogateUnicodeSet,  // getUnicodeSet
    utf8ToUTF8,                      // toUTF8
    utf8ToUTF8,                      // fromUTF8
};

// The maximum of 3 bytes counts per UTF-16 unit: a four-byte sequence comes from two units. The
// substitution bytes EF BF BD are U+FFFD.
const UConverterStaticData kUTF8StaticData = {
    sizeof(UConverterStaticData),  // structSize
    "UTF-8",                       // name
    1208,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_UTF8,                     // conversionType
    1,                             // minBytesPerChar
    3,                             // maxBytesPerChar
    {0xef, 0xbf, 0xbd, 0},         // subChar
    3,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

// The type field is what isCESU8 reads to switch the shared functions. utf8GetNextUChar and
// utf8ToUTF8 are left out because both call isLegal with the UTF-8 rule and would refuse coded
// surrogates.
const UConverterImpl kCESU8Impl = {
    UCNV_CESU8,                  // type
    nullptr,                     // load
    nullptr,                     // unload
    nullptr,                     // open
    nullptr,                     // close
    nullptr,                     // reset
    utf8ToUnicode,               // toUnicode
    utf8ToUnicode,               // toUnicodeWithOffsets
    utf8FromUnicode,             // fromUnicode
    utf8FromUnicode,             // fromUnicodeWithOffsets
    nullptr,                     // getNextUChar
    nullptr,                     // getStarters
    nullptr,                     // getName
    nullptr,                     // writeSub
    nullptr,                     // safeClone
    ucnv_getCompleteUnicodeSet,  // getUnicodeSet
    nullptr,                     // toUTF8
    nullptr,                     // fromUTF8
};

// Three bytes per unit holds here too: a surrogate pair takes six bytes for its two units.
const UConverterStaticData kCESU8StaticData = {
    sizeof(UConverterStaticData),  // structSize
    "CESU-8",                      // name
    9400,                          // codepage
    UCNV_UNKNOWN,                  // platform
    UCNV_CESU8,                    // conversionType
    1,                             // minBytesPerChar
    3,                             // maxBytesPerChar
    {0xef, 0xbf, 0xbd, 0},         // subChar
    3,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

}  // namespace

UConverterSharedData ucnv_UTF8SharedData = ZYL_BUILTIN_SHARED(kUTF8StaticData, kUTF8Impl);
UConverterSharedData ucnv_CESU8SharedData = ZYL_BUILTIN_SHARED(kCESU8StaticData, kCESU8Impl);

// Surrogates are included, matching the CESU-8 path, which encodes each of them as three bytes.
void ucnv_getCompleteUnicodeSet(const UConverter *, const USetSink *sink, UConverterUnicodeSet,
                                UErrorCode *) {
    sink->addRange(sink->set, 0, 0x10ffff);
}

void ucnv_getNonSurrogateUnicodeSet(const UConverter *, const USetSink *sink, UConverterUnicodeSet,
                                    UErrorCode *) {
    // The two ranges leave out D800 to DFFF, the code points that utf8FromUnicode refuses when
    // unpaired and isLegal refuses in UTF-8 input.
    sink->addRange(sink->set, 0, 0xd7ff);
    sink->addRange(sink->set, 0xe000, 0x10ffff);
}
