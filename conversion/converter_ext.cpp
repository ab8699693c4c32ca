// zyl conversion: the extension data of conversion tables. Byte sequences and
// code point sequences the main tables cannot hold are matched here, longest
// match first; a match that needs more input than the current buffer holds is
// kept in the converter (preToU / preFromU) and continued in the next call,
// and input a shorter match did not use is handed back to the drivers for
// replay (negative lengths).
#include <string.h>

#include "conversion/converter_ext.h"
#include "zyl/utf16.h"

namespace {

// Matches bytes and UTF-16 units against the sorted sections of a table's extension data and
// writes the results. The data is read through cx, an array of 32-bit slots with the offsets and
// lengths of the other arrays, which ucnv_extCheck tests against the size of the data. The start
// functions take a character without a mapping, run matchToU or matchFromU, and then write a
// result, stash a partial match in the converter or return false. A stash has to go through the
// resume functions in the next call. The lookup functions and ucnv_extAddUnicodeSet read the same
// data but leave converters alone.
template <typename T>
inline const T *extArray(const int32_t *cx, int32_t index) {
    // The slot holds a distance in bytes from cx itself, not in slots: 64 there means that the
    // array begins 16 slots after cx.
    return reinterpret_cast<const T *>(reinterpret_cast<const uint8_t *>(cx) + cx[index]);
}

// ---- to-Unicode values ----
inline UBool toUIsRoundtrip(uint32_t v) {
    return (v & 0x800000) != 0;
}
// Has to be applied before the range test below: with bit 23 still set, a roundtrip code point
// would look like a string result.
inline uint32_t toUMaskRoundtrip(uint32_t v) {
    return v & ~0x800000u;
}
inline UBool toUIsCodePoint(uint32_t v) {
    return v < 0x300000;
}  // after masking
// The smallest result, 0x1f0000, stands for U+0000 and 0x2fffff for U+10FFFF, so 0x1f0041 gives
// U+0041.
inline UChar32 toUCodePoint(uint32_t v) {
    return (UChar32)(v - 0x1f0000);
}
// String results start at 0x300000, which shifts down to 12, hence the 12 taken off: 0x380005
// shifts to 14 and means 2 units from index 5 of the result array.
inline int32_t toULengthOf(uint32_t v) {
    return (int32_t)(v >> 18) - 12;
}
inline int32_t toUIndexOf(uint32_t v) {
    return (int32_t)(v & 0x3ffff);
}
// Smaller nonzero values are not results but indexes of the next section to search. The values of
// the from-Unicode trie are split at the same limit.
const uint32_t kToUMinResult = 0x1f0000;

// ---- from-Unicode values ----
inline UBool fromUIsRoundtrip(uint32_t v) {
    return (v & 0x80000000u) != 0;
}
// Five bits, so at most 31 bytes. The 24 bits below them hold the bytes themselves up to length 3,
// and an offset into the byte array for longer results.
inline int32_t fromULengthOf(uint32_t v) {
    return (int32_t)((v >> 24) & 0x1f);
}
inline uint32_t fromUData(uint32_t v) {
    return v & 0xffffff;
}
const uint32_t kFromUMinResult = 0x1000000;
const uint32_t kFromUReserved = 0x60000000;

inline UBool isPrivateUse(UChar32 c) {
    return (0xe000 <= c && c <= 0xf8ff) || 0xf0000 <= c;
}

// A value that is not a roundtrip still counts when the first code point is private-use, even if
// the converter asks for no fallbacks.
inline UBool fromUAcceptable(uint32_t value, UBool useFallback, UChar32 firstCP) {
    return (value & kFromUReserved) == 0 &&
           (fromUIsRoundtrip(value) || useFallback || isPrivateUse(firstCP));
}

// SI/SO state for matching: -1 no restriction, 0 single-byte, 1 double-byte.
int32_t sisoState(const UConverter *cnv) {
    uint8_t outputType = cnv->sharedData->mbcs.outputType;
    if (outputType == MBCS_OUTPUT_2_SISO) {
        return cnv->mode == 0 ? 0 : 1;
    }
    return outputType == MBCS_OUTPUT_DBCS_ONLY ? 1 : -1;
}

inline UBool sisoLengthOK(int32_t siso, int32_t length) {
    return siso < 0 || (siso == 0 ? length == 1 : length != 1);
}

// Finds byte b in the count sorted entries of a to-Unicode section; 0 if absent.
uint32_t findToU(const uint32_t *entries, int32_t count, uint8_t b) {
    // Each entry holds its byte in the top 8 bits and its value in the low 24. An empty section is
    // turned away first, since entries[count - 1] would read in front of it.
    if (count <= 0) {
        return 0;
    }
    uint32_t first = entries[0] >> 24;
    uint32_t last = entries[count - 1] >> 24;
    if (b < first || b > last) {
        return 0;
    }
    // There are no gaps between the first and last byte, so the byte indexes directly: in entries
    // for 40..43, byte 42 is entries[2]. This relies on the bytes being sorted and distinct.
    if ((int32_t)(last - first) + 1 == count) {
        return entries[b - first] & 0xffffff;
    }
    int32_t start = 0, limit = count;
    while (limit - start > 4) {
        int32_t mid = (start + limit) / 2;
        if (b < (entries[mid] >> 24)) {
            limit = mid;
        } else {
            start = mid;
        }
    }
    for (; start < limit; ++start) {
        uint32_t word = entries[start];
        if (b == (word >> 24)) {
            return word & 0xffffff;
        }
    }
    return 0;
}

// Longest match of pre[0..preLength) + src[0..srcLength): the length with the
// value in *matchValue (with its roundtrip bit), a negative length for a
// partial match, or 0.
int32_t matchToU(const int32_t *cx, int32_t siso, const char *pre, int32_t preLength,
                 const char *src, int32_t srcLength, uint32_t *matchValue, UBool flush) {
    if (cx == nullptr || cx[UCNV_EXT_TO_U_LENGTH] <= 0) {
        return 0;
    }
    const uint32_t *table = extArray<uint32_t>(cx, UCNV_EXT_TO_U_INDEX);
    int32_t tableLength = cx[UCNV_EXT_TO_U_LENGTH];
    // In the single-byte state a match is exactly one byte long, so the input is cut to one byte
    // and nothing may stay pending: with flush forced, no partial match is returned.
    if (siso == 0) {
        if (preLength > 1) {
            return 0;
        } else if (preLength == 1) {
            srcLength = 0;
        } else if (srcLength > 1) {
            srcLength = 1;
        }
        flush = true;
    }
    uint32_t bestValue = 0;
    int32_t bestLength = 0;
    int32_t i = 0, j = 0;
    int32_t index = 0;
    // The step limit ends the walk if links in damaged data form a loop.
    for (int32_t steps = 0; steps <= UCNV_EXT_MAX_BYTES + 1; ++steps) {
        if (index >= tableLength) {
            break;
        }
        uint32_t header = table[index];
        int32_t count = (int32_t)(header >> 24);
        uint32_t value = header & 0xffffff;
        if (count > tableLength - index - 1) {
            break;  // a section reaching past the table
        }
        // The section's own value is the result for the bytes read so far. With results for A1 B2
        // and A1 B2 C4, the input A1 B2 C3 records length 2 here, then fails to find C3 and
        // returns 2.
        if (value != 0 && sisoLengthOK(siso, i + j)) {
            bestValue = value;
            bestLength = i + j;
        }
        uint8_t b;
        if (i < preLength) {
            b = (uint8_t)(pre[i++]);
        } else if (j < srcLength) {
            b = (uint8_t)(src[j++]);
        } else {
            // A longer match is still possible, so this outranks a shorter one already recorded.
            // With flush set no more input will come, and the recorded match is used.
            if (!flush && i + j <= UCNV_EXT_MAX_BYTES) {
                return -(i + j);
            }
            break;
        }
        value = findToU(table + index + 1, count, b);
        if (value == 0) {
            break;
        } else if (value < kToUMinResult) {
            index = (int32_t)value;
        } else {
            if (sisoLengthOK(siso, i + j)) {
                bestValue = value;
                bestLength = i + j;
            }
            break;
        }
    }
    if (bestLength == 0) {
        return 0;
    }
    *matchValue = bestValue;
    return bestLength;
}

void writeToU(UConverter *cnv, const int32_t *cx, uint32_t value, UChar **target,
              const UChar *targetLimit, int32_t **offsets, int32_t srcIndex, UErrorCode *status) {
    if (toUIsCodePoint(value)) {
        ucnv_writeCodePointOrOverflow(cnv, toUCodePoint(value), target, targetLimit, offsets,
                                      srcIndex, status);
        return;
    }
    int32_t length = toULengthOf(value);
    int32_t index = toUIndexOf(value);
    if (length < 0 || index + length > cx[UCNV_EXT_TO_U_UCHARS_LENGTH]) {
        return;  // outside the result array: nothing to write (checked data never does this)
    }
    ucnv_writeUCharsOrOverflow(cnv, extArray<UChar>(cx, UCNV_EXT_TO_U_UCHARS_INDEX) + index, length,
                               target, targetLimit, offsets, srcIndex, status);
}

// Looks a code point up in the from-Unicode trie: the stage 3b value or 0.
uint32_t fromUTrieValue(const int32_t *cx, UChar32 c) {
    // Each stage is checked against its length, so a code point beyond the trie or an index out of
    // range yields 0, which callers take as no mapping.
    int32_t i1 = c >> 10;
    if (i1 >= cx[UCNV_EXT_FROM_U_STAGE_1_LENGTH]) {
        return 0;
    }
    const uint16_t *stage12 = extArray<uint16_t>(cx, UCNV_EXT_FROM_U_STAGE_12_INDEX);
    // Stages 1 and 2 share one array, and a stage 1 entry is an index into that same array. For
    // U+4E01, i1 is 0x13 and the middle six bits are 0x20.
    int32_t i2 = stage12[i1] + ((c >> 4) & 0x3f);
    if (i2 >= cx[UCNV_EXT_FROM_U_STAGE_12_LENGTH]) {
        return 0;
    }
    // Stage 2 entries count in units of four, which lets 16 bits reach beyond index 65535; the low
    // four bits of the code point pick the entry within the block.
    int32_t i3 = ((int32_t)(stage12[i2]) << 2) + (c & 0xf);
    if (i3 >= cx[UCNV_EXT_FROM_U_STAGE_3_LENGTH]) {
        return 0;
    }
    int32_t i3b = extArray<uint16_t>(cx, UCNV_EXT_FROM_U_STAGE_3_INDEX)[i3];
    if (i3b >= cx[UCNV_EXT_FROM_U_STAGE_3B_LENGTH]) {
        return 0;
    }
    return extArray<uint32_t>(cx, UCNV_EXT_FROM_U_STAGE_3B_INDEX)[i3b];
}

// Finds u among the count sorted UChars; the index or -1.
int32_t findFromU(const UChar *uchars, int32_t count, UChar u) {
    // The same search as in findToU, but it returns the position, because the values stand in a
    // separate array under the same index.
    int32_t start = 0, limit = count;
    while (limit - start > 4) {
        int32_t mid = (start + limit) / 2;
        if (u < uchars[mid]) {
            limit = mid;
        } else {
            start = mid;
        }
    }
    for (; start < limit; ++start) {
        if (uchars[start] == u) {
            return start;
        }
    }
    return -1;
}

// Longest match of firstCP + pre + src: the length counting firstCP as 2, 1
// for the subChar1 mark, a negative length for a partial match, or 0.
int32_t matchFromU(const int32_t *cx, UChar32 firstCP, const UChar *pre, int32_t preLength,
                   const UChar *src, int32_t srcLength, uint32_t *matchValue, UBool useFallback,
                   UBool flush) {
    if (cx == nullptr) {
        return 0;
    }
    uint32_t value = fromUTrieValue(cx, firstCP);
    if (value == 0) {
        return 0;
    }
    uint32_t bestValue = 0;
    int32_t bestLength = 0;
    // A result in the trie itself: no section follows, so the input after firstCP need not be
    // read.
    if (value >= kToUMinResult) {
        if (!fromUAcceptable(value, useFallback, firstCP)) {
            return 0;
        }
        bestValue = value;
        bestLength = 2;
    } else {
        // The two arrays run in parallel. At a section's index stand its number of entries and the
        // value of the path so far; after it come the entries, with sorted units in one array and
        // their values in the other.
        const UChar *uchars = extArray<UChar>(cx, UCNV_EXT_FROM_U_UCHARS_INDEX);
        const uint32_t *values = extArray<uint32_t>(cx, UCNV_EXT_FROM_U_VALUES_INDEX);
        int32_t sectionsLength = cx[UCNV_EXT_FROM_U_LENGTH];
        int32_t index = (int32_t)value;
        int32_t i = 0, j = 0;
        for (int32_t steps = 0; steps <= UCNV_EXT_MAX_UCHARS + 1; ++steps) {
            if (index >= sectionsLength) {
                break;
            }
            int32_t count = uchars[index];
            if (count > sectionsLength - index - 1) {
                break;
            }
            value = values[index];
            if (value != 0 && fromUAcceptable(value, useFallback, firstCP)) {
                bestValue = value;
                bestLength = 2 + i + j;
            }
            UChar u;
            if (i < preLength) {
                u = pre[i++];
            } else if (j < srcLength) {
                u = src[j++];
            } else {
                if (!flush && i + j <= UCNV_EXT_MAX_UCHARS) {
                    // Counted like a match, but negative: firstCP and two more units give -4,
                    // which matchCodePoint turns back into 2 units.
                    return -(2 + i + j);
                }
                break;
            }
            int32_t found = findFromU(uchars + index + 1, count, u);
            if (found < 0) {
                break;
            }
            value = values[index + 1 + found];
            if (value < kFromUMinResult) {
                index = (int32_t)value;
            } else {
                if (fromUAcceptable(value, useFallback, firstCP)) {
                    bestValue = value;
                    bestLength = 2 + i + j;
                }
                break;
            }
        }
    }
    if (bestLength == 0) {
        return 0;
    }
    // Tested after the longest match is chosen, so the mark counts only if no longer acceptable
    // result has replaced it.
    if (bestValue == UCNV_EXT_FROM_U_SUBCHAR1) {
        return 1;
    }
    *matchValue = bestValue;
    return bestLength;
}

// The bytes of a from-Unicode result; their number, or -1 when they lie outside the data.
int32_t fromUBytes(const int32_t *cx, uint32_t value, uint8_t buffer[4], const uint8_t **bytes) {
    int32_t length = fromULengthOf(value);
    uint32_t data = fromUData(value);
    // Up to three bytes sit in the value itself, right-aligned. For length 2 and data 0xa1b2 the
    // buffer ends in a1 b2 and *bytes points to buffer + 2, so the caller's buffer must live as
    // long as *bytes is used.
    if (length <= 3) {
        buffer[1] = (uint8_t)(data >> 16);
        buffer[2] = (uint8_t)(data >> 8);
        buffer[3] = (uint8_t)data;
        *bytes = buffer + 4 - length;
        return length;
    }
    if ((int64_t)data + length > cx[UCNV_EXT_FROM_U_BYTES_LENGTH]) {
        return -1;
    }
    *bytes = extArray<uint8_t>(cx, UCNV_EXT_FROM_U_BYTES_INDEX) + data;
    return length;
}

void writeFromU(UConverter *cnv, const int32_t *cx, uint32_t value, char **target,
                const char *targetLimit, int32_t **offsets, int32_t srcIndex, UErrorCode *status) {
    uint8_t buffer[4];
    const uint8_t *bytes;
    int32_t length = fromUBytes(cx, value, buffer, &bytes);
    if (length <= 0) {
        return;
    }
    char out[UCNV_EXT_MAX_BYTES + 2];
    int32_t n = 0;
    // This output type marks changes between single-byte and longer characters with shift bytes.
    // fromUnicodeStatus is 1 in the single-byte state and 2 in the double-byte one; 0 counts as 1.
    // A result A1 B2 after single bytes goes out as 0E A1 B2, and a following A3 B4 without
    // another shift.
    if (cnv->sharedData->mbcs.outputType == MBCS_OUTPUT_2_SISO) {
        uint32_t prev = cnv->fromUnicodeStatus;
        if (prev == 0) {
            prev = 1;
        }
        if (prev > 1 && length == 1) {
            out[n++] = 0x0f;  // SI
            cnv->fromUnicodeStatus = 1;
        } else if (prev == 1 && length > 1) {
            out[n++] = 0x0e;  // SO
            cnv->fromUnicodeStatus = 2;
        }
    }
    memcpy(out + n, bytes, length);
    ucnv_writeBytesOrOverflow(cnv, out, n + length, target, targetLimit, offsets, srcIndex, status);
}

}  // namespace

void ucnv_extCheck(const int32_t *cx, int32_t available, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return;
    }
    // The size is tested first, so that the slots are read only after available, a number of
    // bytes, is known to cover them.
    if (available < UCNV_EXT_INDEXES_MIN_LENGTH * 4 ||
        cx[UCNV_EXT_INDEXES_LENGTH] < UCNV_EXT_INDEXES_MIN_LENGTH ||
        (int64_t)(cx[UCNV_EXT_INDEXES_LENGTH]) * 4 > available) {
        *status = U_INVALID_TABLE_FORMAT;
        return;
    }
    struct Array {
        int32_t offsetIndex, lengthIndex, unitSize;
    };
    static const Array kArrays[] = {
        {UCNV_EXT_TO_U_INDEX, UCNV_EXT_TO_U_LENGTH, 4},
        {UCNV_EXT_TO_U_UCHARS_INDEX, UCNV_EXT_TO_U_UCHARS_LENGTH, 2},
        {UCNV_EXT_FROM_U_UCHARS_INDEX, UCNV_EXT_FROM_U_LENGTH, 2},
        {UCNV_EXT_FROM_U_VALUES_INDEX, UCNV_EXT_FROM_U_LENGTH, 4},
        {UCNV_EXT_FROM_U_BYTES_INDEX, UCNV_EXT_FROM_U_BYTES_LENGTH, 1},
        {UCNV_EXT_FROM_U_STAGE_12_INDEX, UCNV_EXT_FROM_U_STAGE_12_LENGTH, 2},
        {UCNV_EXT_FROM_U_STAGE_3_INDEX, UCNV_EXT_FROM_U_STAGE_3_LENGTH, 2},
        {UCNV_EXT_FROM_U_STAGE_3B_INDEX, UCNV_EXT_FROM_U_STAGE_3B_LENGTH, 4},
    };
    for (const Array &a : kArrays) {
        // Held in 64 bits, so that a large length cannot wrap round to a small end. Offsets must
        // be multiples of the unit size, as the arrays are read in place.
        int64_t offset = cx[a.offsetIndex];
        int64_t length = cx[a.lengthIndex];
        if (length <= 0) {
            continue;
        }
        if (offset < 0 || offset % a.unitSize != 0 || offset + length * a.unitSize > available) {
            *status = U_INVALID_TABLE_FORMAT;
            return;
        }
    }
    // Stage 1 is the front part of the stage 12 array. fromUTrieValue checks its first index
    // against the stage 1 length alone, so that length has to lie within the array.
    if (cx[UCNV_EXT_FROM_U_STAGE_1_LENGTH] > cx[UCNV_EXT_FROM_U_STAGE_12_LENGTH] ||
        cx[UCNV_EXT_FROM_U_STAGE_1_LENGTH] < 0) {
        *status = U_INVALID_TABLE_FORMAT;
    }
}

namespace {

// ---- The partial-match protocol, shared by both directions ----
// A match either takes units of the input, or needs more than the buffer
// holds (a partial match: the units are stashed in preToU / preFromU with a
// positive length and matched again with the next buffer), or fails. Units
// stashed before that a shorter match or a failure did not use go back to
// the driver for replay (a negative length).

enum MatchKind { kNoMatch, kMatch, kPartialMatch };

struct Match {
    MatchKind kind;
    int32_t units;   // of the stash and the new input together (from Unicode:
                     // after the first code point), matched or partial
    uint32_t value;  // the result of a match
};

// The bytes of a character the main table left unassigned, then more bytes.
struct ToUnicodeMatching {
    using Args = UConverterToUnicodeArgs;
    using Unit = char;
    static Unit *stash(UConverter *cnv) { return cnv->preToU; }
    static int8_t *stashLength(UConverter *cnv) { return &cnv->preToULength; }
    static Match match(UConverter *cnv, const int32_t *cx, const char *pre, int32_t preLength,
                       const char *src, int32_t srcLength, UBool flush) {
        uint32_t value = 0;
        // The roundtrip bit is dropped from the result, because writeToU expects the masked value.
        // Partial lengths become positive units: -3 is kPartialMatch with 3.
        int32_t m = matchToU(cx, sisoState(cnv), pre, preLength, src, srcLength, &value, flush);
        // Conversion to Unicode takes fallbacks as well as roundtrips.
        return {m > 0   ? kMatch
                : m < 0 ? kPartialMatch
                        : kNoMatch,
                m < 0 ? -m : m, toUMaskRoundtrip(value)};
    }
    static void write(UConverter *cnv, const int32_t *cx, uint32_t value, Args *args,
                      int32_t srcIndex, UErrorCode *status) {
        writeToU(cnv, cx, value, &args->target, args->targetLimit, &args->offsets, srcIndex,
                 status);
    }
    // The first character of the stash becomes the error input; the rest is
    // replayed after the callback.
    static void fail(UConverter *cnv, UErrorCode *status) {
        // With 81 30 8A stashed and a first length of 1, 81 becomes the error bytes, 30 8A move to
        // the front and the stash length becomes -2.
        int32_t first = cnv->preToUFirstLength;
        memcpy(cnv->toUBytes, cnv->preToU, first);
        cnv->toULength = (int8_t)first;
        int32_t rest = cnv->preToULength - first;
        if (rest > 0) {
            memmove(cnv->preToU, cnv->preToU + first, rest);
        }
        cnv->preToULength = (int8_t)(-rest);
        *status = U_INVALID_CHAR_FOUND;
    }
    static void matched(UConverter *) {}
};

// An unassigned code point (preFromUFirstCP), then more UChars.
struct FromUnicodeMatching {
    using Args = UConverterFromUnicodeArgs;
    using Unit = UChar;
    static Unit *stash(UConverter *cnv) { return cnv->preFromU; }
    static int8_t *stashLength(UConverter *cnv) { return &cnv->preFromULength; }
    static Match matchCodePoint(UConverter *cnv, const int32_t *cx, UChar32 cp, const UChar *pre,
                                int32_t preLength, const UChar *src, int32_t srcLength,
                                UBool flush) {
        uint32_t value = 0;
        int32_t m =
            matchFromU(cx, cp, pre, preLength, src, srcLength, &value, cnv->useFallback, flush);
        if (m == 1) {
            cnv->useSubChar1 = true;  // no mapping: substitute with subChar1
        }
        // units leaves out the first code point, which the matcher counted as 2. For kNoMatch the
        // number has no meaning, and the callers do not read it.
        return {m >= 2 ? kMatch : m < 0 ? kPartialMatch : kNoMatch, m >= 2 ? m - 2 : -m - 2, value};
    }
    static Match match(UConverter *cnv, const int32_t *cx, const UChar *pre, int32_t preLength,
                       const UChar *src, int32_t srcLength, UBool flush) {
        return matchCodePoint(cnv, cx, cnv->preFromUFirstCP, pre, preLength, src, srcLength, flush);
    }
    static void write(UConverter *cnv, const int32_t *cx, uint32_t value, Args *args,
                      int32_t srcIndex, UErrorCode *status) {
        writeFromU(cnv, cx, value, &args->target, args->targetLimit, &args->offsets, srcIndex,
                   status);
    }
    // The first code point becomes the error input; the stash is replayed
    // after the callback.
    static void fail(UConverter *cnv, UErrorCode *status) {
        // The first code point is kept apart from the stash, so nothing has to move as it does for
        // bytes; changing the sign turns the whole stash into replay input.
        cnv->fromUChar32 = cnv->preFromUFirstCP;
        cnv->preFromUFirstCP = U_SENTINEL;
        cnv->preFromULength = (int8_t)(-cnv->preFromULength);
        *status = U_INVALID_CHAR_FOUND;
    }
    static void matched(UConverter *cnv) { cnv->preFromUFirstCP = U_SENTINEL; }
};

// A match of `units` of the stash and the source: takes what it needs of the
// source, or hands the stashed units it did not use back for replay.
template <typename Unit>
void takeMatch(Unit *stash, int8_t *stashLength, int32_t units, const Unit **source) {
    // With 3 units stashed, a match of 5 takes 2 more from the source and empties the stash. A
    // match of 2 leaves the source alone and keeps 1 unit at the front, with length -1.
    if (units >= *stashLength) {
        *source += units - *stashLength;
        *stashLength = 0;
    } else {
        int32_t rest = *stashLength - units;
        memmove(stash, stash + units, rest * sizeof(Unit));
        *stashLength = (int8_t)(-rest);
    }
}

// A partial match of `units`: the source joins the stash.
template <typename Unit>
void stashPartial(Unit *stash, int8_t *stashLength, int32_t units, const Unit **source) {
    // The matchers report a partial match after using up both stash and source, so this appends
    // the whole source. Their limits, UCNV_EXT_MAX_BYTES and UCNV_EXT_MAX_UCHARS, bound the units
    // that can arrive here.
    int32_t j = *stashLength;
    while (j < units) {
        stash[j++] = *(*source)++;
    }
    *stashLength = (int8_t)j;
}

// Continues a partial match at the start of a call.
template <typename Direction>
void resumeMatch(UConverter *cnv, typename Direction::Args *args, int32_t srcIndex,
                 UErrorCode *status) {
    // The stash length must not be negative here: that would mean units waiting for replay, not a
    // pending match. From Unicode it may be 0, when the buffer ended right after the first code
    // point.
    const int32_t *cx = cnv->sharedData->mbcs.extIndexes;
    typename Direction::Unit *stash = Direction::stash(cnv);
    int8_t *stashLength = Direction::stashLength(cnv);
    // With flush set the matchers return no partial match, so the last call settles what is
    // pending as a match or a failure.
    Match m = Direction::match(cnv, cx, stash, *stashLength, args->source,
                               (int32_t)(args->sourceLimit - args->source), args->flush);
    if (m.kind == kMatch) {
        takeMatch(stash, stashLength, m.units, &args->source);
        Direction::matched(cnv);
        Direction::write(cnv, cx, m.value, args, srcIndex, status);
    } else if (m.kind == kPartialMatch) {
        stashPartial(stash, stashLength, m.units, &args->source);
    } else {
        Direction::fail(cnv, status);
    }
}

}  // namespace

UBool ucnv_extStartMatchToU(UConverter *cnv, const int32_t *cx, int32_t firstLength,
                            const char **src, const char *srcLimit, UChar **target,
                            const UChar *targetLimit, int32_t **offsets, int32_t srcIndex,
                            UBool flush, UErrorCode *status) {
    const char *first = reinterpret_cast<const char *>(cnv->toUBytes);
    Match m = ToUnicodeMatching::match(cnv, cx, first, firstLength, *src,
                                       (int32_t)(srcLimit - *src), flush);
    if (m.kind == kMatch) {
        *src += m.units - firstLength;
        writeToU(cnv, cx, m.value, target, targetLimit, offsets, srcIndex, status);
    } else if (m.kind == kPartialMatch) {
        // From now on the first character lives in the stash. Its length is kept separately, so
        // that fail can later split it off again as the error input.
        memcpy(cnv->preToU, first, firstLength);
        cnv->preToULength = (int8_t)firstLength;
        cnv->preToUFirstLength = (int8_t)firstLength;
        stashPartial(cnv->preToU, &cnv->preToULength, m.units, src);
    }
    return m.kind != kNoMatch;
}

void ucnv_extResumeMatchToU(UConverter *cnv, UConverterToUnicodeArgs *args, int32_t srcIndex,
                            UErrorCode *status) {
    resumeMatch<ToUnicodeMatching>(cnv, args, srcIndex, status);
}

UBool ucnv_extStartMatchFromU(UConverter *cnv, const int32_t *cx, UChar32 cp, const UChar **src,
                              const UChar *srcLimit, char **target, const char *targetLimit,
                              int32_t **offsets, int32_t srcIndex, UBool flush,
                              UErrorCode *status) {
    Match m = FromUnicodeMatching::matchCodePoint(cnv, cx, cp, nullptr, 0, *src,
                                                  (int32_t)(srcLimit - *src), flush);
    // A DBCS-only table starts no match with a single byte of its base.
    if (m.kind == kMatch && !(fromULengthOf(m.value) == 1 &&
                              cnv->sharedData->mbcs.outputType == MBCS_OUTPUT_DBCS_ONLY)) {
        *src += m.units;
        writeFromU(cnv, cx, m.value, target, targetLimit, offsets, srcIndex, status);
        return true;
    } else if (m.kind == kPartialMatch) {
        cnv->preFromUFirstCP = cp;
        cnv->preFromULength = 0;
        stashPartial(cnv->preFromU, &cnv->preFromULength, m.units, src);
        return true;
    }
    return false;
}

void ucnv_extResumeMatchFromU(UConverter *cnv, UConverterFromUnicodeArgs *args, int32_t srcIndex,
                              UErrorCode *status) {
    resumeMatch<FromUnicodeMatching>(cnv, args, srcIndex, status);
}

// The converters that look single characters up ask for fallbacks or not
// (ISO-2022-JP reads its sets without them), unlike the table's own
// conversion to Unicode, which always takes them.
UChar32 ucnv_extLookupToU(const int32_t *cx, const char *source, int32_t length,
                          UBool useFallback) {
    if (length <= 0) {
        return 0xffff;
    }
    uint32_t value = 0;
    // With no shift state and flush set, the answer is a full match length or 0. A match shorter
    // than the source is refused below, as is a result that is a string.
    int32_t match = matchToU(cx, -1, source, length, nullptr, 0, &value, true);
    if (match == length && (useFallback || toUIsRoundtrip(value)) &&
        toUIsCodePoint(toUMaskRoundtrip(value))) {
        return toUCodePoint(toUMaskRoundtrip(value));
    }
    return 0xfffe;
}

int32_t ucnv_extLookupFromU(const int32_t *cx, UChar32 cp, uint32_t *pValue, UBool useFallback) {
    uint32_t value = 0;
    int32_t match = matchFromU(cx, cp, nullptr, 0, nullptr, 0, &value, useFallback, true);
    if (match >= 2) {
        int32_t length = fromULengthOf(value);
        // Longer results hold an offset in place of the bytes and are reported as 0, with *pValue
        // untouched. The sign tells the kind: 2 is a two-byte roundtrip, -2 a two-byte fallback.
        if (length >= 1 && length <= 3) {
            *pValue = fromUData(value);
            return fromUIsRoundtrip(value) ? length : -length;
        }
    }
    return 0;
}

namespace {

// What stays the same through one walk, passed down the recursion of addSection. minLength is the
// smallest number of result bytes that counts.
struct SetWalk {
    const int32_t *cx;
    const USetSink *sink;
    UConverterUnicodeSet which;
    UConverterSetFilter filter;
    int32_t minLength;
};

UBool setResultOK(const SetWalk &w, uint32_t value) {
    if ((value & kFromUReserved) != 0 || value == UCNV_EXT_FROM_U_SUBCHAR1) {
        return false;
    }
    if (!fromUIsRoundtrip(value) && w.which != UCNV_ROUNDTRIP_AND_FALLBACK_SET) {
        return false;
    }
    int32_t length = fromULengthOf(value);
    if (length < w.minLength) {
        return false;
    }
    uint32_t b = fromUData(value);
    switch (w.filter) {
    case UCNV_SET_FILTER_2022_CN: return length == 3 && b < 0x830000;
    case UCNV_SET_FILTER_SJIS: return length == 2 && 0x8140 <= b && b <= 0xeffc;
    case UCNV_SET_FILTER_GR94DBCS:
        // The range of b bounds the lead byte, but the trail byte needs its own test: 0xb05f lies
        // between 0xa1a1 and 0xfefe, yet its 5f is too low.
        return length == 2 && 0xa1a1 <= b && b <= 0xfefe && (b & 0xff) >= 0xa1 &&
               (b & 0xff) <= 0xfe;
    case UCNV_SET_FILTER_HZ:
        return length == 2 && 0xa1a1 <= b && b <= 0xfdfe && (b & 0xff) >= 0xa1 &&
               (b & 0xff) <= 0xfe;
    default: return true;
    }
}

// Adds the results of the section at index, s[0..length) being the path so far.
const int32_t kSetPathCapacity = 32;

// All levels of the recursion share s: each one writes just s[length] and passes length + 1 down,
// so the caller's part of the path stays intact.
void addSection(const SetWalk &w, int32_t index, UChar *s, int32_t length, int32_t depth) {
    const UChar *uchars = extArray<UChar>(w.cx, UCNV_EXT_FROM_U_UCHARS_INDEX);
    const uint32_t *values = extArray<uint32_t>(w.cx, UCNV_EXT_FROM_U_VALUES_INDEX);
    int32_t sectionsLength = w.cx[UCNV_EXT_FROM_U_LENGTH];
    // The depth limit stops links that form a loop, and the capacity test leaves room for the unit
    // written at s[length] below.
    if (index >= sectionsLength || depth > UCNV_EXT_MAX_UCHARS || length + 1 >= kSetPathCapacity) {
        return;
    }
    int32_t count = uchars[index];
    if (count > sectionsLength - index - 1) {
        return;
    }
    uint32_t value = values[index];
    if (value != 0 && setResultOK(w, value)) {
        UChar32 c;
        int32_t i = 0;
        // A path of one code point, whether a single unit or a surrogate pair, goes in as a
        // character; a longer one goes in as a string.
        U16_NEXT(s, i, length, c);
        if (i == length) {
            w.sink->add(w.sink->set, c);
        } else {
            w.sink->addString(w.sink->set, s, length);
        }
    }
    for (int32_t k = index + 1; k <= index + count; ++k) {
        s[length] = uchars[k];
        value = values[k];
        if (value == 0) {
            continue;
        } else if (value < kFromUMinResult) {
            addSection(w, (int32_t)value, s, length + 1, depth + 1);
        } else if (setResultOK(w, value)) {
            w.sink->addString(w.sink->set, s, length + 1);
        }
    }
}

}  // namespace

void ucnv_extAddUnicodeSet(const UConverterSharedData *sharedData, const USetSink *sink,
                           UConverterUnicodeSet which, UConverterSetFilter filter,
                           UErrorCode *status) {
    const int32_t *cx = sharedData->mbcs.extIndexes;
    if (U_FAILURE(*status) || cx == nullptr) {
        return;
    }
    SetWalk w = {cx, sink, which, filter, 1};
    if (filter == UCNV_SET_FILTER_2022_CN) {
        w.minLength = 3;
    } else if (sharedData->mbcs.outputType == MBCS_OUTPUT_DBCS_ONLY ||
               filter != UCNV_SET_FILTER_NONE) {
        w.minLength = 2;
    }
    const uint16_t *stage12 = extArray<uint16_t>(cx, UCNV_EXT_FROM_U_STAGE_12_INDEX);
    const uint16_t *stage3 = extArray<uint16_t>(cx, UCNV_EXT_FROM_U_STAGE_3_INDEX);
    const uint32_t *stage3b = extArray<uint32_t>(cx, UCNV_EXT_FROM_U_STAGE_3B_INDEX);
    int32_t stage1Length = cx[UCNV_EXT_FROM_U_STAGE_1_LENGTH];
    int32_t stage12Length = cx[UCNV_EXT_FROM_U_STAGE_12_LENGTH];
    int32_t stage3Length = cx[UCNV_EXT_FROM_U_STAGE_3_LENGTH];
    int32_t stage3bLength = cx[UCNV_EXT_FROM_U_STAGE_3B_LENGTH];
    UChar s[kSetPathCapacity];
    for (int32_t st1 = 0; st1 < stage1Length && st1 < 0x110; ++st1) {
        int32_t st2 = stage12[st1];
        if (st2 <= stage1Length) {
            continue;  // the empty block
        }
        for (int32_t i = 0; i < 64 && st2 + i < stage12Length; ++i) {
            // Entry 0 stands for the empty stage 3 block, so sixteen code points are passed over
            // at once.
            int32_t st3 = (int32_t)(stage12[st2 + i]) << 2;
            if (st3 == 0) {
                continue;
            }
            // For st1 0x13 and i 0x20 this is U+4E00. The loop below counts c up together with k,
            // also past the entries it skips.
            UChar32 c = (st1 << 10) | (i << 4);
            for (int32_t k = 0; k < 16 && st3 + k < stage3Length; ++k, ++c) {
                int32_t i3b = stage3[st3 + k];
                if (i3b >= stage3bLength) {
                    continue;
                }
                uint32_t value = stage3b[i3b];
                if (value == 0) {
                    continue;
                } else if (value >= kToUMinResult) {
                    if (setResultOK(w, value)) {
                        sink->add(sink->set, c);
                    }
                } else {
                    // Longer sequences begin with c. It opens the path as one or two units, and
                    // addSection extends it with the units of the linked sections.
                    int32_t length = 0;
                    U16_APPEND_UNSAFE(s, length, c);
                    addSection(w, (int32_t)value, s, length, 0);
                }
            }
        }
    }
}
