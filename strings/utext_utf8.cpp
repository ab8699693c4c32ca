// zyl: the UText provider over UTF-8 bytes.
//
// Native indexes are byte offsets. The text is converted to UTF-16 in chunks
// of 32 units (33 when the last code point is supplementary), filled forwards
// from a requested index or backwards up to it. Two chunk buffers live in the
// record's extra storage (p: current, q: alternate), so moving back and forth
// across a chunk boundary needs no reconversion. Each buffer keeps, for every
// UTF-16 unit, the byte offset of its code point; native-to-UTF-16 mapping
// searches that table. While the chunk is ASCII, offsets map by addition.
//
// Ill-formed sequences (and stray bytes) read as U+FFFD, one per sequence as
// the library's strict reader delimits them; an index inside a sequence moves
// back to its start. A NUL-terminated text is measured lazily: b holds the
// length (-1 while unknown) and c the number of bytes known to be free of NUL.
//
// Readers that decode the bytes themselves (see utext_utf8.h) move the
// position with utf8TextMoveTo, which leaves an empty chunk at the index.
#include <string.h>

#include "foundation/memory.h"
#include "strings/utext_shared.h"
#include "strings/utext_utf8.h"
#include "zyl/string_functions.h"
#include "zyl/utext.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

namespace {

const int32_t kChunkUnits = 32;
const int32_t kMaxIndex = INT32_MAX;

struct Utf8Chunk {
    int32_t nativeStart;
    int32_t nativeLimit;
    int32_t length;         // UTF-16 units
    int32_t indexingLimit;  // offset of the first non-ASCII code point
    UChar units[kChunkUnits + 4];
    int32_t toNative[kChunkUnits + 5];  // byte offset (from nativeStart) of each unit's code point
};

const uint8_t *bytesOf(const UText *ut) {
    return static_cast<const uint8_t *>(ut->context);
}

Utf8Chunk *current(const UText *ut) {
    return static_cast<Utf8Chunk *>(const_cast<void *>(ut->p));
}

Utf8Chunk *alternate(const UText *ut) {
    return static_cast<Utf8Chunk *>(const_cast<void *>(ut->q));
}

void recordLength(UText *ut, int32_t length) {
    ut->b = length;
    ut->c = length;
    UTEXT_CLEAR_PROP(ut, UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE);
}

/* Bytes known to exist: the length, or the part scanned so far. */
int32_t knownEnd(const UText *ut) {
    return ut->b >= 0 ? ut->b : ut->c;
}

/* With the length unknown: scans for the NUL through index (inclusive). */
void scanThrough(UText *ut, int32_t index) {
    if (ut->b >= 0) {
        return;
    }
    const uint8_t *s = bytesOf(ut);
    int32_t i = ut->c;
    for (; i <= index; ++i) {
        if (s[i] == 0) {
            recordLength(ut, i);
            return;
        }
        if (i == kMaxIndex - 1) {
            recordLength(ut, kMaxIndex);
            return;
        }
    }
    if (i > ut->c) {
        ut->c = i;
    }
}

/* Reads the code point at i (a byte that exists), moving i past it. */
UChar32 readForward(UText *ut, int32_t &i) {
    const uint8_t *s = bytesOf(ut);
    if (ut->b >= 0) {
        return zyl::utf8TextNext(s, i, ut->b);
    }
    UChar32 c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    // Never read past the NUL of a text not yet measured.
    int32_t bound = i + 1;
    while (bound <= i + U8_MAX_LENGTH - 1 && bound < kMaxIndex && s[bound] != 0) {
        ++bound;
    }
    U8_NEXT(s, i, bound, c);
    return c < 0 ? 0xfffd : c;
}

void putUnit(Utf8Chunk *ch, int32_t u, UChar unit, int32_t nativeOffset) {
    ch->units[u] = unit;
    ch->toNative[u] = nativeOffset;
}

/* Converts forwards from index (a code point start) until 32 units are written. */
void fillForward(UText *ut, Utf8Chunk *ch, int32_t index) {
    const uint8_t *s = bytesOf(ut);
    int32_t i = index;
    int32_t u = 0;
    ch->nativeStart = index;
    ch->indexingLimit = -1;
    while (u < kChunkUnits) {
        if (ut->b >= 0) {
            if (i >= ut->b) {
                break;
            }
        } else if (s[i] == 0) {
            recordLength(ut, i);  // the NUL ends the text
            break;
        }
        int32_t cpStart = i;
        UChar32 c = readForward(ut, i);
        if (c >= 0x80 && ch->indexingLimit < 0) {
            ch->indexingLimit = u;
        }
        if (c <= 0xffff) {
            putUnit(ch, u++, (UChar)c, cpStart - index);
        } else {
            putUnit(ch, u++, U16_LEAD(c), cpStart - index);
            putUnit(ch, u++, U16_TRAIL(c), cpStart - index);
        }
    }
    if (ut->b < 0 && i > ut->c) {
        ut->c = i;
    }
    ch->length = u;
    ch->nativeLimit = i;
    ch->toNative[u] = i - index;
    if (ch->indexingLimit < 0) {
        ch->indexingLimit = u;
    }
}

/* Converts backwards from index (a code point start, > 0) for at most 32 units. */
void fillBackward(UText *ut, Utf8Chunk *ch, int32_t index) {
    const uint8_t *s = bytesOf(ut);
    UChar units[kChunkUnits];
    int32_t starts[kChunkUnits];
    int32_t pos = kChunkUnits;
    int32_t i = index;
    while (i > 0 && pos > 0) {
        int32_t end = i;
        UChar32 c;
        U8_PREV(s, 0, i, c);
        if (c < 0) {
            c = 0xfffd;
        }
        if (c <= 0xffff) {
            units[--pos] = (UChar)c;
            starts[pos] = i;
        } else {
            if (pos < 2) {
                i = end;
                break;
            }
            units[--pos] = U16_TRAIL(c);
            starts[pos] = i;
            units[--pos] = U16_LEAD(c);
            starts[pos] = i;
        }
    }
    int32_t n = kChunkUnits - pos;
    ch->nativeStart = i;
    ch->nativeLimit = index;
    ch->length = n;
    ch->indexingLimit = -1;
    for (int32_t u = 0; u < n; ++u) {
        putUnit(ch, u, units[pos + u], starts[pos + u] - i);
        if (units[pos + u] >= 0x80 && ch->indexingLimit < 0) {
            ch->indexingLimit = u;
        }
    }
    ch->toNative[n] = index - i;
    if (ch->indexingLimit < 0) {
        ch->indexingLimit = n;
    }
}

/* The chunk offset of the code point holding index (inside the chunk). */
int32_t offsetOf(const Utf8Chunk *ch, int32_t index) {
    int32_t rel = index - ch->nativeStart;
    int32_t lo = 0;
    int32_t hi = ch->length;  // largest u with toNative[u] <= rel
    while (lo < hi) {
        int32_t mid = (lo + hi + 1) / 2;
        if (ch->toNative[mid] <= rel) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    while (lo > 0 && ch->toNative[lo - 1] == ch->toNative[lo]) {
        --lo;  // the first unit of a supplementary code point
    }
    return lo;
}

void makeCurrent(UText *ut, Utf8Chunk *ch) {
    if (ch != current(ut)) {
        ut->q = ut->p;
        ut->p = ch;
    }
    ut->chunkContents = ch->units;
    ut->chunkNativeStart = ch->nativeStart;
    ut->chunkNativeLimit = ch->nativeLimit;
    ut->chunkLength = ch->length;
    ut->nativeIndexingLimit = ch->indexingLimit;
}

UText *U_EXPORT2 utf8Clone(UText *dest, const UText *src, UBool deep, UErrorCode *status);

int64_t U_EXPORT2 utf8NativeLength(UText *ut) {
    if (ut->b < 0) {
        const uint8_t *s = bytesOf(ut);
        int32_t i = ut->c;
        while (i < kMaxIndex - 1 && s[i] != 0) {
            ++i;
        }
        recordLength(ut, s[i] == 0 ? i : kMaxIndex);
    }
    return ut->b;
}

UBool U_EXPORT2 utf8Access(UText *ut, int64_t index64, UBool forward) {
    const uint8_t *s = bytesOf(ut);
    int32_t index = index64 < 0 ? 0 : (index64 > kMaxIndex ? kMaxIndex : (int32_t)index64);
    if (ut->b < 0 && index >= ut->c) {
        scanThrough(ut, index);
    }
    if (ut->b >= 0 && index > ut->b) {
        index = ut->b;
    }
    if (index < knownEnd(ut) && U8_IS_TRAIL(s[index])) {
        index = utf8_back1SafeBody(s, 0, index);
    }
    Utf8Chunk *cur = current(ut);
    Utf8Chunk *alt = alternate(ut);
    if (forward) {
        if (ut->b >= 0 && index >= ut->b) {
            // The end: a chunk that ends there, offset at its end.
            if (cur->nativeLimit != ut->b || (cur->length == 0 && ut->b > 0)) {
                if (alt->nativeLimit == ut->b && alt->length > 0) {
                    makeCurrent(ut, alt);
                } else if (ut->b > 0) {
                    fillBackward(ut, alt, ut->b);
                    makeCurrent(ut, alt);
                } else {
                    fillForward(ut, alt, 0);
                    makeCurrent(ut, alt);
                }
            } else {
                makeCurrent(ut, cur);
            }
            ut->chunkOffset = ut->chunkLength;
            return false;
        }
        if (index >= cur->nativeStart && index < cur->nativeLimit) {
            makeCurrent(ut, cur);
        } else if (index >= alt->nativeStart && index < alt->nativeLimit) {
            makeCurrent(ut, alt);
        } else {
            fillForward(ut, alt, index);
            makeCurrent(ut, alt);
        }
        ut->chunkOffset = offsetOf(current(ut), index);
        return ut->chunkOffset < ut->chunkLength;
    }
    if (index == 0) {
        if (cur->nativeStart != 0 || (cur->length == 0 && knownEnd(ut) > 0)) {
            fillForward(ut, alt, 0);
            makeCurrent(ut, alt);
        } else {
            makeCurrent(ut, cur);
        }
        ut->chunkOffset = 0;
        return false;
    }
    if (index > cur->nativeStart && index <= cur->nativeLimit) {
        makeCurrent(ut, cur);
    } else if (index > alt->nativeStart && index <= alt->nativeLimit) {
        makeCurrent(ut, alt);
    } else {
        fillBackward(ut, alt, index);
        makeCurrent(ut, alt);
    }
    ut->chunkOffset = offsetOf(current(ut), index);
    return ut->chunkOffset > 0;
}

/* index moved back to the start of its sequence when it is on a trail byte. */
int32_t snapToSequenceStart(const uint8_t *s, int32_t index, int32_t length) {
    if (index < length && U8_IS_TRAIL(s[index])) {
        return utf8_back1SafeBody(s, 0, index);
    }
    return index;
}

int32_t U_EXPORT2 utf8Extract(UText *ut, int64_t start, int64_t limit, UChar *dest,
                              int32_t destCapacity, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    int32_t length = (int32_t)utf8NativeLength(ut);
    int32_t si = start < 0 ? 0 : (start > length ? length : (int32_t)start);
    int32_t li = limit < 0 ? 0 : (limit > length ? length : (int32_t)limit);
    if (si > li) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    const uint8_t *s = bytesOf(ut);
    si = snapToSequenceStart(s, si, length);
    li = snapToSequenceStart(s, li, length);
    int32_t count = 0;
    for (int32_t i = si; i < li;) {
        UChar32 c;
        U8_NEXT(s, i, li, c);
        if (c < 0) {
            c = 0xfffd;
        }
        if (c <= 0xffff) {
            if (count < destCapacity) {
                dest[count] = (UChar)c;
            }
            ++count;
        } else {
            if (count + 1 < destCapacity) {
                dest[count] = U16_LEAD(c);
                dest[count + 1] = U16_TRAIL(c);
            }
            count += 2;
        }
    }
    utf8Access(ut, li, true);
    return u_terminateUChars(dest, destCapacity, count, status);
}

int64_t U_EXPORT2 utf8MapOffsetToNative(const UText *ut) {
    const Utf8Chunk *ch = current(ut);
    return (int64_t)ch->nativeStart + ch->toNative[ut->chunkOffset];
}

int32_t U_EXPORT2 utf8MapNativeIndexToUTF16(const UText *ut, int64_t index) {
    return offsetOf(current(ut), (int32_t)index);
}

void U_EXPORT2 utf8Close(UText *ut) {
    if (UTEXT_HAS_PROP(ut, UTEXT_PROVIDER_OWNS_TEXT)) {
        uprv_free(const_cast<void *>(ut->context));
        ut->context = nullptr;
        UTEXT_CLEAR_PROP(ut, UTEXT_PROVIDER_OWNS_TEXT);
    }
}

UText *U_EXPORT2 utf8Clone(UText *dest, const UText *src, UBool deep, UErrorCode *status) {
    dest = utext_shallowCloneRecord(dest, src, status);
    if (U_FAILURE(*status) || !deep) {
        return dest;
    }
    int32_t length = (int32_t)utf8NativeLength(dest);
    char *copy = static_cast<char *>(uprv_malloc((size_t)length + 1));
    if (copy == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return dest;
    }
    memcpy(copy, dest->context, (size_t)length);
    copy[length] = 0;
    dest->context = copy;
    UTEXT_SET_PROP(dest, UTEXT_PROVIDER_OWNS_TEXT);
    return dest;
}

}  // namespace

U_NAMESPACE_BEGIN

const UTextFunctionTable utf8TextFunctions = {
    (int32_t)sizeof(UTextFunctionTable),
    0,
    0,
    0,
    utf8Clone,
    utf8NativeLength,
    utf8Access,
    utf8Extract,
    nullptr,
    nullptr,
    utf8MapOffsetToNative,
    utf8MapNativeIndexToUTF16,
    utf8Close,
    nullptr,
    nullptr,
    nullptr,
};

void utf8TextMoveTo(UText *ut, int32_t index) {
    // An empty chunk at index: every reader of the chunk finds its offset at
    // the chunk's end and asks for access, which finds the converted buffer
    // that holds the index, or converts one. The buffers stay as they were.
    ut->chunkContents = current(ut)->units;
    ut->chunkNativeStart = index;
    ut->chunkNativeLimit = index;
    ut->chunkLength = 0;
    ut->chunkOffset = 0;
    ut->nativeIndexingLimit = 0;
}

U_NAMESPACE_END

U_CAPI UText *U_EXPORT2 utext_openUTF8(UText *ut, const char *s, int64_t length,
                                       UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (s == nullptr || length < -1 || length > kMaxIndex) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    ut = utext_setup(ut, (int32_t)(2 * sizeof(Utf8Chunk)), status);
    if (U_FAILURE(*status)) {
        return ut;
    }
    Utf8Chunk *chunks = static_cast<Utf8Chunk *>(ut->pExtra);
    ut->pFuncs = &zyl::utf8TextFunctions;
    ut->context = s;
    ut->p = &chunks[0];
    ut->q = &chunks[1];
    ut->b = (int32_t)length;
    ut->c = length < 0 ? 0 : (int32_t)length;
    if (length < 0) {
        UTEXT_SET_PROP(ut, UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE);
    }
    makeCurrent(ut, &chunks[0]);
    return ut;
}
