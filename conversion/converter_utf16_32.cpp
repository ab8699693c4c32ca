// zyl conversion: UTF-16 and UTF-32 converters in both byte orders, and the
// forms "UTF-16" and "UTF-32" that read a byte order mark (big-endian without
// one) and write the platform (little-endian) order with a mark.
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "conversion/converter_impl.h"
#include "zyl/utf16.h"

namespace {

// Writes c (one unit or a pair) with its trail into the overflow if needed;
// false on overflow.
UBool writeUnits(UConverter *cnv, UChar32 c, UChar **t, const UChar *tl, int32_t **o, int32_t start,
                 UErrorCode *err) {
    ucnv_writeCodePointOrOverflow(cnv, c, t, tl, o, start, err);
    return U_SUCCESS(*err);
}

// ---- UTF-16BE / UTF-16LE ----

// The clean-state, no-offsets prefix of UTF-16 bytes: blocks of 8 units
// without surrogates, then single units and whole pairs. Stops before an
// unpaired surrogate, a unit cut by the source end or a nearly full target.
template <bool kBigEndian>
inline UChar readUnit(const uint8_t *p) {
    return (UChar)(kBigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
}

// The byte order is a template parameter, so it is settled at compile time and the fast loops
// carry no test for it.
template <bool kBigEndian>
inline void writeUnit(uint8_t *p, UChar c) {
    p[kBigEndian ? 0 : 1] = (uint8_t)(c >> 8);
    p[kBigEndian ? 1 : 0] = (uint8_t)c;
}

// Moves s and t forward together and reports no error. Whatever it leaves, be it a short tail, a
// nearly full target or an unpaired surrogate, is picked up at the same position by the loop in
// utf16ToUnicodeOrder, which handles each of these cases.
template <bool kBigEndian>
void utf16ToUnicodeFastOrder(const uint8_t *&s, const uint8_t *sl, UChar *&t, const UChar *tl) {
    // Each step reads at most 16 bytes and writes at most 8 units.
    while (sl - s >= 16 && tl - t >= 8) {
        UChar units[8];
        // Collects the test over all eight units without leaving the loop early. The mask catches
        // D800 to DFFF: D83D & F800 is D800.
        UChar surrogates = 0;
        for (int i = 0; i < 8; ++i) {
            units[i] = readUnit<kBigEndian>(s + 2 * i);
            surrogates |= (UChar)((units[i] & 0xf800) == 0xd800);
        }
        if (surrogates == 0) {
            memcpy(t, units, sizeof(units));
            s += 16;
            t += 8;
            continue;
        }
        // A surrogate is somewhere in the block. Only the first unit or pair is taken, then the
        // block test is tried again from the new position, so whole blocks resume once the
        // surrogate has been passed.
        UChar c = units[0];
        if (!U16_IS_SURROGATE(c)) {
            *t++ = c;
            s += 2;
        } else if (U16_IS_SURROGATE_LEAD(c) && U16_IS_TRAIL(units[1])) {
            // A pair is the same two units in the target, so it is copied without being decoded.
            // units[1] exists because eight units were read.
            t[0] = c;
            t[1] = units[1];
            t += 2;
            s += 4;
        } else {
            // s still points at the unpaired surrogate, so the slower loop finds it and reports
            // it.
            return;
        }
    }
}

void utf16ToUnicodeFast(const uint8_t *&s, const uint8_t *sl, UChar *&t, const UChar *tl,
                        UBool be) {
    // Picks the instantiation once per call instead of once per unit.
    if (be) {
        utf16ToUnicodeFastOrder<true>(s, sl, t, tl);
    } else {
        utf16ToUnicodeFastOrder<false>(s, sl, t, tl);
    }
}

// Converts UTF-16 bytes in either order. An incomplete character is kept between calls in
// toUBytes, with its byte count in toULength, so the source may be cut anywhere, even inside a
// unit. On an error the offending bytes are left in the same place and the loop stops.
void utf16ToUnicodeOrder(UConverterToUnicodeArgs *args, UErrorCode *err, UBool be) {
    UConverter *cnv = args->converter;
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    // The 0x100 bit tells a saved zero byte from no saved byte at all; the cast strips it again.
    if (cnv->toUnicodeStatus >= 0x100) {
        // a byte that followed an unpaired lead surrogate, to be read first
        cnv->toUBytes[0] = (uint8_t)cnv->toUnicodeStatus;
        cnv->toULength = 1;
        cnv->toUnicodeStatus = 0;
    }
    // The fast path knows nothing of held bytes and writes no offsets, so it runs only when
    // neither is involved.
    if (cnv->toULength == 0 && o == nullptr) {
        utf16ToUnicodeFast(s, sl, t, tl, be);
    }
    while (s < sl) {
        // Tested before any byte is taken, so a full target leaves the source position where it
        // was.
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        int32_t entryLength = cnv->toULength;
        // A character that began in an earlier buffer has no index in this one and gets the offset
        // -1.
        int32_t start = entryLength > 0 ? -1 : (int32_t)(s - s0);
        int32_t length = entryLength;
        // Tops up the held bytes to one unit. If two or three bytes are held, they already contain
        // a lead surrogate and nothing is read here.
        while (length < 2 && s < sl) {
            cnv->toUBytes[length++] = *s++;
        }
        // The source ended inside a unit. The byte stays in toUBytes and the next call completes
        // it.
        if (length < 2) {
            cnv->toULength = (int8_t)length;
            break;
        }
        const uint8_t *b = cnv->toUBytes;
        UChar c = (UChar)(be ? (b[0] << 8) | b[1] : (b[1] << 8) | b[0]);
        if (!U16_IS_SURROGATE(c)) {
            cnv->toULength = 0;
            *t++ = c;
            if (o != nullptr) {
                *o++ = start;
            }
            continue;
        }
        // A trail with no lead before it: its two bytes stay in toUBytes for the error handling.
        if (U16_IS_TRAIL(c)) {
            cnv->toULength = 2;
            *err = U_ILLEGAL_CHAR_FOUND;
            break;
        }
        // After a lead, two more bytes are needed to judge the pair. If the source runs out first,
        // two or three bytes are held for the next call, without an error here.
        while (length < 4 && s < sl) {
            cnv->toUBytes[length++] = *s++;
        }
        if (length < 4) {
            cnv->toULength = (int8_t)length;
            break;
        }
        UChar trail = (UChar)(be ? (b[2] << 8) | b[3] : (b[3] << 8) | b[2]);
        if (U16_IS_TRAIL(trail)) {
            // Cleared before writing, because the four bytes count as consumed even if the second
            // unit has to go to the overflow buffer.
            cnv->toULength = 0;
            if (!writeUnits(cnv, U16_GET_SUPPLEMENTARY(c, trail), &t, tl, &o, start, err)) {
                break;
            }
            continue;
        }
        // An unpaired lead: the unit after it is converted after the callback.
        cnv->toULength = 2;
        // With at most two bytes held on entry, both bytes of the following unit came from this
        // source and can be returned by stepping back.
        if (entryLength <= 2) {
            s -= 2;
        } else {
            // With three bytes held, the first byte of the following unit came from an earlier
            // buffer and only one can be stepped back over. For big-endian D8 00 00 held and 41
            // arriving, s returns to 41 and the status becomes 0x100; the next call puts the 00
            // back in toUBytes and reads U+0041.
            s -= 1;
            cnv->toUnicodeStatus = 0x100 | cnv->toUBytes[2];
        }
        *err = U_ILLEGAL_CHAR_FOUND;
        break;
    }
    ucnv_finishToUnicode(args, s, t, o);
}

// Reads one code point straight from the source. Failures return 0xffff with an error code set,
// and leave the bytes concerned in toUBytes.
UChar32 utf16GetNextUCharOrder(UConverterToUnicodeArgs *args, UErrorCode *err, UBool be) {
    UConverter *cnv = args->converter;
    // A byte saved by utf16ToUnicodeOrder has to be read before the source, and only that function
    // does so.
    if (cnv->toUnicodeStatus >= 0x100) {
        return UCNV_GET_NEXT_UCHAR_USE_TO_U;
    }
    const uint8_t *s = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    if (s >= sl) {
        *err = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0xffff;
    }
    // A single remaining byte cannot form a unit. It is consumed into toUBytes and reported as
    // truncated.
    if (sl - s < 2) {
        cnv->toUBytes[0] = *s++;
        cnv->toULength = 1;
        args->source = reinterpret_cast<const char *>(s);
        *err = U_TRUNCATED_CHAR_FOUND;
        return 0xffff;
    }
    UChar c = (UChar)(be ? (s[0] << 8) | s[1] : (s[1] << 8) | s[0]);
    // Stored before the unit is classified, so each error branch below only has to set the length.
    cnv->toUBytes[0] = s[0];
    cnv->toUBytes[1] = s[1];
    s += 2;
    UChar32 result = c;
    if (U16_IS_SURROGATE(c)) {
        if (U16_IS_TRAIL(c)) {
            cnv->toULength = 2;
            *err = U_ILLEGAL_CHAR_FOUND;
            result = 0xffff;
        } else if (sl - s >= 2) {
            UChar trail = (UChar)(be ? (s[0] << 8) | s[1] : (s[1] << 8) | s[0]);
            if (U16_IS_TRAIL(trail)) {
                s += 2;
                result = U16_GET_SUPPLEMENTARY(c, trail);
            } else {
                cnv->toULength = 2;
                *err = U_ILLEGAL_CHAR_FOUND;
                result = 0xffff;
            }
        } else {
            // At most one byte is left here, so two or three bytes end up stored.
            int32_t length = 2;
            while (s < sl) {
                cnv->toUBytes[length++] = *s++;
            }
            cnv->toULength = (int8_t)length;
            *err = U_TRUNCATED_CHAR_FOUND;
            result = 0xffff;
        }
    }
    // Reached by success and by the surrogate errors alike, so a rejected unit is not read again.
    args->source = reinterpret_cast<const char *>(s);
    return result;
}

// The clean-state, no-offsets prefix of UTF-16 output: blocks of 8 units
// without surrogates, then units and whole pairs while 4 bytes fit.
template <bool kBigEndian>
void utf16FromUnicodeFastOrder(const UChar *&s, const UChar *sl, uint8_t *&t, const uint8_t *tl) {
    // Each step reads at most 8 units and writes at most 16 bytes.
    while (sl - s >= 8 && tl - t >= 16) {
#if defined(__SSE2__)
        // Eight units without a surrogate (x & F800 == D800) in one compare,
        // their bytes swapped for big-endian output (little-endian platform).
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        // As a 16-bit value -0x800 is F800, the same mask as in the scalar loop. Lanes that hold a
        // surrogate become all ones, so a zero byte mask means the block has none.
        __m128i isSurrogate = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(-0x800)),
                                              _mm_set1_epi16((short)0xd800));
        if (_mm_movemask_epi8(isSurrogate) == 0) {
            if (kBigEndian) {
                // Swaps the two bytes in each 16-bit lane: 1234 becomes 3400 | 0012 = 3412.
                // Little-endian output needs no swap, as the units already lie in memory that way.
                v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i *>(t), v);
            s += 8;
            t += 16;
            continue;
        }
#endif
        // Where the SSE2 test above is compiled in, only blocks with a surrogate get this far, and
        // they continue to the single step below.
        UChar surrogates = 0;
        for (int i = 0; i < 8; ++i) {
            surrogates |= (UChar)((s[i] & 0xf800) == 0xd800);
        }
        if (surrogates == 0) {
            for (int i = 0; i < 8; ++i) {
                writeUnit<kBigEndian>(t + 2 * i, s[i]);
            }
            s += 8;
            t += 16;
            continue;
        }
        // Takes one unit or one pair and then tries a block again. s[1] can be read because at
        // least eight units remain.
        UChar c = *s;
        if (!U16_IS_SURROGATE(c)) {
            writeUnit<kBigEndian>(t, c);
            t += 2;
            ++s;
        } else if (U16_IS_SURROGATE_LEAD(c) && U16_IS_TRAIL(s[1])) {
            writeUnit<kBigEndian>(t, c);
            writeUnit<kBigEndian>(t + 2, s[1]);
            t += 4;
            s += 2;
        } else {
            // Leaves s at the unpaired surrogate for utfFromUnicode to report.
            return;
        }
    }
}

void utf16FromUnicodeFast(const UChar *&s, const UChar *sl, uint8_t *&t, const uint8_t *tl,
                          UBool be) {
    if (be) {
        utf16FromUnicodeFastOrder<true>(s, sl, t, tl);
    } else {
        utf16FromUnicodeFastOrder<false>(s, sl, t, tl);
    }
}

// From Unicode for both UTF-16 and UTF-32: unitBytes 2 or 4.
void utfFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err, UBool be, int32_t width) {
    // width is the number of bytes per output unit, 2 for UTF-16 and 4 for UTF-32. Two fields
    // carry state between calls: fromUnicodeStatus is 1 while a byte order mark is still to be
    // written, and fromUChar32 holds a lead surrogate whose trail has not arrived.
    UConverter *cnv = args->converter;
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    char *t = args->target;
    const char *tl = args->targetLimit;
    int32_t *o = args->offsets;
    // The mark waits for the first source unit, so a call with empty input writes nothing. The row
    // is chosen by width and order: little-endian UTF-32 gives 2 + 1 = 3, the bytes FF FE 00 00.
    // For UTF-16 only the first two bytes of a row are used.
    if (cnv->fromUnicodeStatus == 1 && s < sl) {
        static const char kMarks[4][4] = {
            {'\xfe', '\xff'}, {'\xff', '\xfe'}, {0, 0, '\xfe', '\xff'}, {'\xff', '\xfe', 0, 0}};
        // Cleared before the write, so that a mark which does not fit the target is not started a
        // second time by the next call.
        cnv->fromUnicodeStatus = 0;
        ucnv_writeBytesOrOverflow(cnv, kMarks[(width == 4 ? 2 : 0) + (be ? 0 : 1)], width, &t, tl,
                                  &o, -1, err);
        if (U_FAILURE(*err)) {
            ucnv_finishFromUnicode(args, s, t, o);
            return;
        }
    }
    // Takes over a lead surrogate held from the previous call. It lies in no part of this source,
    // hence the start offset of -1.
    UChar32 c = cnv->fromUChar32;
    cnv->fromUChar32 = 0;
    int32_t start = -1;
    // The block loop is for 16-bit output only, and handles neither a held lead nor offsets.
    if (c == 0 && width == 2 && o == nullptr) {
        uint8_t *bytes = reinterpret_cast<uint8_t *>(t);
        utf16FromUnicodeFast(s, sl, bytes, reinterpret_cast<const uint8_t *>(tl), be);
        t = reinterpret_cast<char *>(bytes);
    }
    for (;;) {
        if (c == 0) {
            if (s >= sl) {
                break;
            }
            // Checked before the unit is read, so on overflow the source still points at it.
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            start = (int32_t)(s - s0);
            c = *s++;
            if (c == 0) {
                c = 0x10000000;  // marks U+0000 as a real unit below
            }
        }
        UChar32 cp = c == 0x10000000 ? 0 : c;
        // Only the first pass can begin with a held unit. From here on c is 0 and each pass reads
        // from the source.
        c = 0;
        if (U16_IS_SURROGATE(cp)) {
            // A trail reached here has no lead before it. It is left in fromUChar32 for the error
            // handling.
            if (U16_IS_SURROGATE_TRAIL(cp)) {
                cnv->fromUChar32 = cp;
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            // The trail may come with the next buffer, so the lead is held. For UTF-32 a flush
            // makes it an error at once; for UTF-16 it stays held with no error set here.
            if (s >= sl) {
                cnv->fromUChar32 = cp;
                if (width == 4 && args->flush) {
                    *err = U_ILLEGAL_CHAR_FOUND;
                }
                break;
            }
            // The next unit is only looked at, not consumed, so after the error on the lead it is
            // converted in its own right.
            if (!U16_IS_TRAIL(*s)) {
                cnv->fromUChar32 = cp;
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            // D83D followed by DE00 becomes U+1F600.
            cp = U16_GET_SUPPLEMENTARY(cp, *s);
            ++s;
        }
        char bytes[4];
        int32_t n = 0;
        if (width == 4) {
            // Big-endian bytes first, reversed for little-endian: U+1F600 is 00 01 F6 00, or 00 F6
            // 01 00 in reverse.
            uint8_t v[4] = {0, (uint8_t)(cp >> 16), (uint8_t)(cp >> 8), (uint8_t)cp};
            for (int32_t i = 0; i < 4; ++i) {
                bytes[i] = (char)(be ? v[i] : v[3 - i]);
            }
            n = 4;
        } else {
            UChar units[2];
            int32_t count = 1;
            // Splits a supplementary code point again: U+1F600 gives D83D DE00, written as D8 3D
            // DE 00 in big-endian and 3D D8 00 DE in little-endian order.
            if (cp > 0xffff) {
                units[0] = U16_LEAD(cp);
                units[1] = U16_TRAIL(cp);
                count = 2;
            } else {
                units[0] = (UChar)cp;
            }
            for (int32_t i = 0; i < count; ++i) {
                char hi = (char)(units[i] >> 8);
                char lo = (char)(units[i]);
                bytes[n++] = be ? hi : lo;
                bytes[n++] = be ? lo : hi;
            }
        }
        // All bytes of a character are written with the offset of its first unit, so the trail of
        // a pair gets no offset of its own.
        ucnv_writeBytesOrOverflow(cnv, bytes, n, &t, tl, &o, start, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    ucnv_finishFromUnicode(args, s, t, o);
}

// These wrappers fix the byte order, and for output the width, to give the plain function
// signatures that the converter tables need.
void utf16BEToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    utf16ToUnicodeOrder(args, err, true);
}
void utf16LEToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    utf16ToUnicodeOrder(args, err, false);
}
UChar32 utf16BEGetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err) {
    return utf16GetNextUCharOrder(args, err, true);
}
UChar32 utf16LEGetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err) {
    return utf16GetNextUCharOrder(args, err, false);
}
void utf16BEFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    utfFromUnicode(args, err, true, 2);
}
// Also the writer for "UTF-16". The mark depends on fromUnicodeStatus, which bomReset sets to 1,
// and not on which function is called.
void utf16LEFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    utfFromUnicode(args, err, false, 2);
}

// ---- UTF-32BE / UTF-32LE ----

void utf32ToUnicodeOrder(UConverterToUnicodeArgs *args, UErrorCode *err, UBool be) {
    // The same scheme as for UTF-16, with up to four held bytes in toUBytes. No step back is
    // needed, since each character is exactly four bytes and an invalid one is rejected whole.
    UConverter *cnv = args->converter;
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    while (s < sl) {
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        int32_t length = cnv->toULength;
        // Held bytes mean that the character began in an earlier buffer, so it has no source index
        // here.
        int32_t start = length > 0 ? -1 : (int32_t)(s - s0);
        while (length < 4 && s < sl) {
            cnv->toUBytes[length++] = *s++;
        }
        const uint8_t *b = cnv->toUBytes;
        uint32_t value = 0;
        // Builds the number from its most significant byte down, from the front for big-endian and
        // from the back for little-endian: 00 F6 01 00 in little-endian order gives 0x1F600.
        for (int32_t i = 0; i < length; ++i) {
            value = (value << 8) | b[be ? i : length - 1 - i];
        }
        if (length < 4) {
            cnv->toULength = (int8_t)length;
            // Adding 1 keeps the status nonzero even when the bytes held so far are all zero, as
            // at the start of a big-endian character. The bytes themselves are resumed from
            // toUBytes.
            cnv->toUnicodeStatus = value + 1;
            break;
        }
        cnv->toUnicodeStatus = 0;
        // Four bytes can hold values beyond U+10FFFF as well as lone surrogates D800 to DFFF,
        // neither of which is a character. All four bytes stay in toUBytes for the error handling.
        if (value > 0x10ffff || U_IS_SURROGATE(value)) {
            cnv->toULength = 4;
            *err = U_ILLEGAL_CHAR_FOUND;
            break;
        }
        // The bytes are used up even if the second unit of a pair goes to the overflow buffer, so
        // the length is cleared before writing.
        cnv->toULength = 0;
        if (!writeUnits(cnv, (UChar32)value, &t, tl, &o, start, err)) {
            break;
        }
    }
    ucnv_finishToUnicode(args, s, t, o);
}

// Starts from an empty toUBytes rather than from held bytes, so it expects to be called on a
// character boundary.
UChar32 utf32GetNextUCharOrder(UConverterToUnicodeArgs *args, UErrorCode *err, UBool be) {
    UConverter *cnv = args->converter;
    const uint8_t *s = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    if (s >= sl) {
        *err = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0xffff;
    }
    int32_t length = 0;
    while (length < 4 && s < sl) {
        cnv->toUBytes[length++] = *s++;
    }
    // The source advances before the value is judged, so truncated and illegal sequences are
    // consumed too, with their bytes kept in toUBytes.
    args->source = reinterpret_cast<const char *>(s);
    if (length < 4) {
        cnv->toULength = (int8_t)length;
        *err = U_TRUNCATED_CHAR_FOUND;
        return 0xffff;
    }
    const uint8_t *b = cnv->toUBytes;
    // The first byte is cast to unsigned before shifting by 24, since a value of 0x80 or more
    // would not fit a signed int.
    uint32_t value = be ? (uint32_t)b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]
                        : (uint32_t)b[3] << 24 | b[2] << 16 | b[1] << 8 | b[0];
    if (value > 0x10ffff || U_IS_SURROGATE(value)) {
        cnv->toULength = 4;
        *err = U_ILLEGAL_CHAR_FOUND;
        return 0xffff;
    }
    return (UChar32)value;
}

void utf32BEToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    utf32ToUnicodeOrder(args, err, true);
}
void utf32LEToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    utf32ToUnicodeOrder(args, err, false);
}
UChar32 utf32BEGetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err) {
    return utf32GetNextUCharOrder(args, err, true);
}
UChar32 utf32LEGetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err) {
    return utf32GetNextUCharOrder(args, err, false);
}
void utf32BEFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    utfFromUnicode(args, err, true, 4);
}
void utf32LEFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    utfFromUnicode(args, err, false, 4);
}

// ---- "UTF-16" and "UTF-32": byte order mark detection ----
//
// mode: 0 nothing seen; 1..3 that many bytes of the big-endian mark; 5..7
// that many bytes of the little-endian mark (minus 4); 8 big-endian; 9
// little-endian.

const uint8_t kMark16[2][2] = {{0xfe, 0xff}, {0xff, 0xfe}};
// Row 0 is big-endian and row 1 little-endian, as for the UTF-16 marks. Within each width the two
// rows differ in their first byte, so one byte is enough to choose which mark to follow.
const uint8_t kMark32[2][4] = {{0, 0, 0xfe, 0xff}, {0xff, 0xfe, 0, 0}};

// The two directions are reset independently: mode 0 makes the reader look for a mark again, and
// fromUnicodeStatus 1 makes the writer put one out again. Resetting both does both.
void bomReset(UConverter *cnv, UConverterResetChoice choice) {
    if (choice <= UCNV_RESET_TO_UNICODE) {
        cnv->mode = 0;
    }
    if (choice != UCNV_RESET_TO_UNICODE) {
        cnv->fromUnicodeStatus = 1;
    }
}

// A new converter needs the same state as a reset one: without it the writer would put out no
// mark.
void bomOpen(UConverter *cnv, const char *, const char *, uint32_t, UErrorCode *) {
    bomReset(cnv, UCNV_RESET_BOTH);
}

// Matches the start of the stream against both marks, one byte at a time, then hands the rest of
// the source to the converter of the detected order. Progress is kept in mode, so a mark may be
// spread over several calls.
void bomToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err, int32_t width,
                  UConverterToUnicodeFn *beToUnicode, UConverterToUnicodeFn *leToUnicode) {
    UConverter *cnv = args->converter;
    const uint8_t *be = width == 2 ? kMark16[0] : kMark32[0];
    const uint8_t *le = width == 2 ? kMark16[1] : kMark32[1];
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    int32_t state = cnv->mode;
    // Runs only until the order is known; later calls start at 8 or 9 and skip it. The UTF-16
    // bytes FF FE take the state from 0 to 5 to 9, and the UTF-32 bytes 00 00 FE FF take it
    // through 1, 2 and 3 to 8.
    while (state < 8 && s < sl) {
        uint8_t b = *s;
        if (state == 0) {
            if (b == be[0]) {
                state = 1;
                ++s;
            } else if (b == le[0]) {
                state = 5;
                ++s;
            } else {
                // The first byte starts neither mark. It is not consumed, so the big-endian
                // converter reads it as data.
                state = 8;
            }
            continue;
        }
        // State 6 means two bytes of the little-endian mark have been matched.
        int32_t matched = state < 4 ? state : state - 4;
        const uint8_t *mark = state < 4 ? be : le;
        if (b == mark[matched]) {
            ++s;
            if (matched + 1 == width) {
                // The last byte of the mark settles the order. The mark is stepped over and
                // produces no output.
                state = state < 4 ? 8 : 9;
            } else {
                ++state;
            }
        } else {
            // Not a mark: the bytes seen are big-endian data. Those from an
            // earlier buffer come from a copy of the mark, the rest is re-read.
            int32_t earlier = matched - (int32_t)(s - s0);
            // The mark can supply these bytes because each of them matched it. For UTF-32 with one
            // 00 from an earlier buffer and one 00 from this one, matched is 2 and s - s0 is 1, so
            // one byte is restored and the other is read again from s0.
            for (int32_t i = 0; i < earlier; ++i) {
                cnv->toUBytes[i] = mark[i];
            }
            cnv->toULength = (int8_t)earlier;
            s = s0;
            state = 8;
        }
    }
    // Stored on every call, so the chosen order stays in force until bomReset clears it.
    cnv->mode = state;
    args->source = reinterpret_cast<const char *>(s);
    if (state < 8) {
        // At the end of the stream no further byte can complete the mark. If nothing at all was
        // seen, matched is 0 and no bytes are held.
        if (args->flush && s == sl) {
            // the stream ends inside a mark: report the bytes as big-endian data
            int32_t matched = state < 4 ? state : state - 4;
            const uint8_t *mark = state < 4 ? be : le;
            for (int32_t i = 0; i < matched; ++i) {
                cnv->toUBytes[i] = mark[i];
            }
            cnv->toULength = (int8_t)matched;
            cnv->mode = 8;
        }
        // The order is still open, so neither converter is called and the target stays untouched.
        return;
    }
    // The converter called next counts its offsets from the moved args->source, so the mark bytes
    // taken from this buffer have to be added back afterwards.
    int32_t markBytes = (int32_t)(s - s0);
    // Remembers where the offsets begin, because the conversion moves args->offsets past the
    // entries it writes.
    int32_t *offsets = args->offsets;
    (state == 8 ? beToUnicode : leToUnicode)(args, err);
    if (offsets != nullptr && markBytes > 0) {
        // For FF FE 41 00 the letter gets offset 0 from the converter and 2 after this correction.
        // Entries of -1 belong to an earlier buffer and stay as they are.
        for (int32_t *o = offsets; o < args->offsets; ++o) {
            if (*o >= 0) {
                *o += markBytes;
            }
        }
    }
}

void utf16BOMToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    bomToUnicode(args, err, 2, utf16BEToUnicode, utf16LEToUnicode);
}

void utf32BOMToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    bomToUnicode(args, err, 4, utf32BEToUnicode, utf32LEToUnicode);
}

// Once mode is 8 or 9 the character is read directly. Before that, the return value sends the
// caller to the toUnicode function, which is the one that detects the mark.
UChar32 utf16BOMGetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err) {
    switch (args->converter->mode) {
    case 8: return utf16BEGetNextUChar(args, err);
    case 9: return utf16LEGetNextUChar(args, err);
    default: return UCNV_GET_NEXT_UCHAR_USE_TO_U;
    }
}

// Mode is shared with utf32BOMToUnicode in the same way as for UTF-16.
UChar32 utf32BOMGetNextUChar(UConverterToUnicodeArgs *args, UErrorCode *err) {
    switch (args->converter->mode) {
    case 8: return utf32BEGetNextUChar(args, err);
    case 9: return utf32LEGetNextUChar(args, err);
    default: return UCNV_GET_NEXT_UCHAR_USE_TO_U;
    }
}

// The six forms differ in the type, the open and reset of the forms with a
// byte order mark, and the conversion operations.
constexpr UConverterImpl utfImpl(UConverterType type, UConverterOpen *open, UConverterReset *reset,
                                 UConverterToUnicodeFn *toUnicode,
                                 UConverterFromUnicodeFn *fromUnicode,
                                 UConverterGetNextUChar *getNextUChar) {
    // One function serves both with and without offsets, since each checks for a null offsets
    // pointer itself.
    return {
        type,                            // type
        nullptr,                         // load
        nullptr,                         // unload
        open,                            // open
        nullptr,                         // close
        reset,                           // reset
        toUnicode,                       // toUnicode
        toUnicode,                       // toUnicodeWithOffsets
        fromUnicode,                     // fromUnicode
        fromUnicode,                     // fromUnicodeWithOffsets
        getNextUChar,                    // getNextUChar
        nullptr,                         // getStarters
        nullptr,                         // getName
        nullptr,                         // writeSub
        nullptr,                         // safeClone
        ucnv_getNonSurrogateUnicodeSet,  // getUnicodeSet
        nullptr,                         // toUTF8
        nullptr,                         // fromUTF8
    };
}

// The forms with a fixed order have no open or reset function, as they neither look for a mark nor
// write one.
const UConverterImpl kUTF16BEImpl =
    utfImpl(UCNV_UTF16_BigEndian, nullptr, nullptr, utf16BEToUnicode, utf16BEFromUnicode,
            utf16BEGetNextUChar);
const UConverterImpl kUTF16LEImpl =
    utfImpl(UCNV_UTF16_LittleEndian, nullptr, nullptr, utf16LEToUnicode, utf16LEFromUnicode,
            utf16LEGetNextUChar);
// Reads either order but writes little-endian only. The pairing with bomOpen and bomReset is what
// puts FF FE in front of the output.
const UConverterImpl kUTF16Impl = utfImpl(UCNV_UTF16, bomOpen, bomReset, utf16BOMToUnicode,
                                          utf16LEFromUnicode, utf16BOMGetNextUChar);
const UConverterImpl kUTF32BEImpl =
    utfImpl(UCNV_UTF32_BigEndian, nullptr, nullptr, utf32BEToUnicode, utf32BEFromUnicode,
            utf32BEGetNextUChar);
const UConverterImpl kUTF32LEImpl =
    utfImpl(UCNV_UTF32_LittleEndian, nullptr, nullptr, utf32LEToUnicode, utf32LEFromUnicode,
            utf32LEGetNextUChar);
// As for "UTF-16": both orders are read, and little-endian is written after the mark FF FE 00 00.
const UConverterImpl kUTF32Impl = utfImpl(UCNV_UTF32, bomOpen, bomReset, utf32BOMToUnicode,
                                          utf32LEFromUnicode, utf32BOMGetNextUChar);

// The substitution bytes are U+FFFD already encoded, so they must follow the byte order of the
// output: FF FD here. A character takes 2 bytes, or 4 as a surrogate pair.
const UConverterStaticData kUTF16BEStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "UTF-16BE",                    // name
    1200,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_UTF16_BigEndian,          // conversionType
    2,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0xff, 0xfd, 0, 0},            // subChar
    2,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};
// U+FFFD with its bytes reversed to match little-endian output.
const UConverterStaticData kUTF16LEStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "UTF-16LE",                    // name
    1202,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_UTF16_LittleEndian,       // conversionType
    2,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0xfd, 0xff, 0, 0},            // subChar
    2,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};
// Uses the little-endian substitution bytes because this form writes through utf16LEFromUnicode,
// whatever order it reads.
const UConverterStaticData kUTF16StaticData = {
    sizeof(UConverterStaticData),  // structSize
    "UTF-16",                      // name
    1204,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_UTF16,                    // conversionType
    2,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0xfd, 0xff, 0, 0},            // subChar
    2,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};
// Minimum and maximum are both 4, since each code point takes one 32-bit unit. The substitution
// bytes are U+FFFD in that width.
const UConverterStaticData kUTF32BEStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "UTF-32BE",                    // name
    1232,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_UTF32_BigEndian,          // conversionType
    4,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0, 0, 0xff, 0xfd},            // subChar
    4,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};
// The same four substitution bytes in reverse order, to match utf32LEFromUnicode.
const UConverterStaticData kUTF32LEStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "UTF-32LE",                    // name
    1234,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_UTF32_LittleEndian,       // conversionType
    4,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0xfd, 0xff, 0, 0},            // subChar
    4,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};
// Little-endian substitution bytes again, as this form writes little-endian after its mark.
const UConverterStaticData kUTF32StaticData = {
    sizeof(UConverterStaticData),  // structSize
    "UTF-32",                      // name
    1236,                          // codepage
    UCNV_ORV,                      // platform
    UCNV_UTF32,                    // conversionType
    4,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0xfd, 0xff, 0, 0},            // subChar
    4,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

}  // namespace

// These objects are visible outside the file, while the tables they join are not. Each must pair
// static data and implementation of the same form, because the converter type is stated in both
// and the substitution bytes have to suit the writer.
UConverterSharedData ucnv_UTF16BESharedData = ZYL_BUILTIN_SHARED(kUTF16BEStaticData, kUTF16BEImpl);
UConverterSharedData ucnv_UTF16LESharedData = ZYL_BUILTIN_SHARED(kUTF16LEStaticData, kUTF16LEImpl);
UConverterSharedData ucnv_UTF16SharedData = ZYL_BUILTIN_SHARED(kUTF16StaticData, kUTF16Impl);
UConverterSharedData ucnv_UTF32BESharedData = ZYL_BUILTIN_SHARED(kUTF32BEStaticData, kUTF32BEImpl);
UConverterSharedData ucnv_UTF32LESharedData = ZYL_BUILTIN_SHARED(kUTF32LEStaticData, kUTF32LEImpl);
UConverterSharedData ucnv_UTF32SharedData = ZYL_BUILTIN_SHARED(kUTF32StaticData, kUTF32Impl);
