// Fuzz target for the converters and the streaming drivers.
//
// Input: byte 0 picks the converter, byte 1 the callback (both directions),
// byte 2 seeds the split of the input into chunks and the target sizes; the
// rest is the text, read as bytes (to Unicode) and as UTF-16 units (from
// Unicode). Checked invariants:
// - converting in one call and in random chunks into random small targets
//   gives the same output and the same final error;
// - offsets are -1 or lie inside the input, and never decrease;
// - getNextUChar consumes the input and never loops;
// - ucnv_convertEx from UTF-8 through the direct paths agrees with the
//   one-shot ucnv_convert;
// - a clone taken in the middle continues like the original.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "zyl/converter.h"

namespace {

// Written with abort() and not assert(), so it stays active when NDEBUG is defined. The condition
// is evaluated exactly once, which the checks that increment a round counter inside it need. The
// do/while wrapper makes it one statement, fit for an unbraced if.
#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

// Byte 0 modulo the count indexes this list, so adding or reordering names changes which converter
// a stored input selects.
const char *const kConverters[] = {"UTF-8",  "CESU-8",   "UTF-16",   "UTF-16BE",   "UTF-16LE",
                                   "UTF-32", "UTF-32BE", "UTF-32LE", "ISO-8859-1", "US-ASCII"};
const size_t kConverterCount = sizeof(kConverters) / sizeof(kConverters[0]);

struct Callback {
    UConverterToUCallback toU;
    UConverterFromUCallback fromU;
    const char *context;
};

// Byte 1 modulo the count indexes this table, and the ucnv_convertEx part takes entry 3
// (substitute, no context) by its number: an entry inserted before it changes what that part
// compares.
const Callback kCallbacks[] = {
    {UCNV_TO_U_CALLBACK_STOP, UCNV_FROM_U_CALLBACK_STOP, nullptr},
    {UCNV_TO_U_CALLBACK_SKIP, UCNV_FROM_U_CALLBACK_SKIP, nullptr},
    {UCNV_TO_U_CALLBACK_SKIP, UCNV_FROM_U_CALLBACK_SKIP, UCNV_SKIP_STOP_ON_ILLEGAL},
    {UCNV_TO_U_CALLBACK_SUBSTITUTE, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr},
    {UCNV_TO_U_CALLBACK_SUBSTITUTE, UCNV_FROM_U_CALLBACK_SUBSTITUTE, UCNV_SUB_STOP_ON_ILLEGAL},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, nullptr},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_C},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_HEX},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_JAVA},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_UNICODE},
    {UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_CSS2},
};
const size_t kCallbackCount = sizeof(kCallbacks) / sizeof(kCallbacks[0]);

// Linear congruential generator whose sequence depends on the seed alone, so an input replays with
// the same chunks and targets. next() returns 0 to bound - 1, taken from the upper half of the
// state because the low bits repeat after short periods. The bound must not be 0, and the unsigned
// multiplication may wrap.
struct Random {
    uint32_t state;
    uint32_t next(uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    }
};

// Both directions get their callback here, as one converter object serves both. The caller owns
// the result and has to close it.
UConverter *open(const char *name, const Callback &cb) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    CHECK(U_SUCCESS(status) && cnv != nullptr);
    ucnv_setToUCallBack(cnv, cb.toU, cb.context, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(cnv, cb.fromU, cb.context, nullptr, nullptr, &status);
    CHECK(U_SUCCESS(status));
    return cnv;
}

// To Unicode in chunks (maxChunk 0: one call) into targets of random size.
UErrorCode toUnicode(UConverter *cnv, const char *in, size_t length, Random *random,
                     size_t maxChunk, std::u16string *out) {
    size_t pos = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The body runs at least once, so an empty input still makes one call, with flush set, and the
    // converter gets to finish.
    do {
        // With maxChunk 0 no number is drawn, here or for the target size. That is why a whole run
        // may share the generator with a split run without shifting its sequence.
        size_t chunk = maxChunk == 0 ? length : 1 + random->next(maxChunk);
        // Cuts the last chunk to the input: with length 5, pos 4 and chunk 3, end is 5.
        size_t end = pos + chunk < length ? pos + chunk : length;
        const char *s = in + pos;
        const char *limit = in + end;
        // Set for the last chunk only. Before that, a character cut by the chunk border has to
        // wait in the converter; with flush it counts as truncated.
        UBool flush = end == length;
        int rounds = 0;
        // Drains one chunk: on overflow the call repeats with a fresh target, while s keeps its
        // place. Setting s back to the chunk's start here would convert text twice.
        for (;;) {
            // Exactly as large as the target: a write past it is an error.
            size_t size = maxChunk == 0 ? 8 : 1 + random->next(8);
            std::vector<UChar> buffer(size);
            std::vector<int32_t> offsetBuffer(size);
            UChar *target = buffer.data();
            int32_t *offsets = offsetBuffer.data();
            UChar *t = target;
            // Offsets count from where the source pointer stood at the call, so it is saved before
            // the call moves s.
            const char *callStart = s;
            status = U_ZERO_ERROR;
            ucnv_toUnicode(cnv, &t, target + size, &s, limit, offsets, flush, &status);
            // Starts anew with each call, as the offsets do.
            int32_t last = -1;
            for (UChar *p = target; p < t; ++p) {
                int32_t o = offsets[p - target];
                // -1 marks output with no source position in this call. If the call began at
                // limit, just draining output, -1 is the one value that passes.
                CHECK(o >= -1 && o < (int32_t)(limit - callStart));
                if (o >= 0) {
                    // Equal offsets pass, since one character can give several units, and -1
                    // leaves last alone: -1, 0, 0, 2 passes, 0, 2, 1 aborts.
                    CHECK(o >= last);
                    last = o;
                }
                out->push_back((char16_t)*p);
            }
            // Stops a converter that reports overflow again and again without getting on.
            CHECK(++rounds < 100000);
            if (status != U_BUFFER_OVERFLOW_ERROR) {
                break;
            }
        }
        // Ends at the first error, with out holding what was written before it; callers compare
        // both the status and that output.
        if (U_FAILURE(status)) {
            return status;
        }
        pos = end;
    } while (pos < length);
    return status;
}

// The same scheme as toUnicode with the types exchanged: offsets and chunk sizes count UTF-16
// units, target sizes count bytes. A chunk may end between the two halves of a surrogate pair.
UErrorCode fromUnicode(UConverter *cnv, const UChar *in, size_t length, Random *random,
                       size_t maxChunk, std::string *out) {
    size_t pos = 0;
    UErrorCode status = U_ZERO_ERROR;
    do {
        size_t chunk = maxChunk == 0 ? length : 1 + random->next(maxChunk);
        size_t end = pos + chunk < length ? pos + chunk : length;
        const UChar *s = in + pos;
        const UChar *limit = in + end;
        UBool flush = end == length;
        int rounds = 0;
        for (;;) {
            size_t size = maxChunk == 0 ? 8 : 1 + random->next(8);
            std::vector<char> buffer(size);
            std::vector<int32_t> offsetBuffer(size);
            char *target = buffer.data();
            int32_t *offsets = offsetBuffer.data();
            char *t = target;
            const UChar *callStart = s;
            status = U_ZERO_ERROR;
            ucnv_fromUnicode(cnv, &t, target + size, &s, limit, offsets, flush, &status);
            for (char *p = target; p < t; ++p) {
                int32_t o = offsets[p - target];
                CHECK(o >= -1 && o < (int32_t)(limit - callStart));
                out->push_back(*p);
            }
            CHECK(++rounds < 100000);
            if (status != U_BUFFER_OVERFLOW_ERROR) {
                break;
            }
        }
        if (U_FAILURE(status)) {
            return status;
        }
        pos = end;
    } while (pos < length);
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Longer texts only slow the run: 512 bytes cross every buffer boundary.
    if (size < 3 || size > 3 + 512) {
        return 0;
    }
    const char *name = kConverters[data[0] % kConverterCount];
    const Callback &cb = kCallbacks[data[1] % kCallbackCount];
    uint32_t seed = data[2];
    const char *text = reinterpret_cast<const char *>(data + 3);
    size_t length = size - 3;

    // To Unicode: one call against random chunks, and a clone halfway.
    {
        UConverter *whole = open(name, cb);
        UConverter *split = open(name, cb);
        Random random{seed};
        std::u16string a, b;
        UErrorCode sa = toUnicode(whole, text, length, &random, 0, &a);
        // Gives a maximum chunk of 1 to 4 (seed 6 gives 3). The added 1 matters, because 0 would
        // ask for a single call.
        UErrorCode sb = toUnicode(split, text, length, &random, 1 + seed % 4, &b);
        CHECK(sa == sb);
        CHECK(a == b);

        // Feed half, clone, finish both.
        ucnv_resetToUnicode(split);
        std::u16string first, rest1, rest2;
        size_t half = length / 2;
        UChar target[1024];
        UChar *t = target;
        const char *s = text;
        UErrorCode status = U_ZERO_ERROR;
        // No flush, so a character cut at the middle stays pending: of the bytes E2 82 AC in
        // UTF-8, half is 1 and E2 waits in the converter. This is the state the clone has to carry
        // over.
        ucnv_toUnicode(split, &t, target + 1024, &s, text + half, nullptr, false, &status);
        // After an error or overflow the first half may not be used up, and going on at text +
        // half would then be wrong.
        if (status == U_ZERO_ERROR && length < 256) {
            // The clone may live in this buffer, so it has to be closed before the buffer goes out
            // of scope.
            alignas(8) char storage[U_CNV_SAFECLONE_BUFFERSIZE];
            int32_t cloneSize = sizeof(storage);
            UConverter *clone = ucnv_safeClone(split, storage, &cloneSize, &status);
            CHECK(U_SUCCESS(status) && clone != nullptr);
            UErrorCode s1 = toUnicode(split, text + half, length - half, &random, 0, &rest1);
            UErrorCode s2 = toUnicode(clone, text + half, length - half, &random, 0, &rest2);
            CHECK(s1 == s2);
            CHECK(rest1 == rest2);
            ucnv_close(clone);
        }

        // getNextUChar consumes the input.
        ucnv_resetToUnicode(whole);
        s = text;
        const char *limit = text + length;
        for (size_t rounds = 0;; ++rounds) {
            CHECK(rounds <= length * 16 + 2);  // an escape yields several per byte
            status = U_ZERO_ERROR;
            const char *before = s;
            UChar32 c = ucnv_getNextUChar(whole, &s, limit, &status);
            CHECK(s >= before && s <= limit);
            // The status decides the end, not the returned value: 0xffff is also a code point that
            // text can contain, and with a success status it passes the check below.
            if (status == U_INDEX_OUTOFBOUNDS_ERROR || U_FAILURE(status)) {
                CHECK(c == 0xffff);
                break;
            }
            CHECK(c >= 0 && c <= 0x10ffff);
        }
        ucnv_close(whole);
        ucnv_close(split);
    }

    // From Unicode: the text as UTF-16 units.
    {
        // An odd last byte is dropped: 5 bytes give 2 units. The bytes are copied because text
        // need not be aligned for UChar, and they are read in the machine's byte order.
        std::vector<UChar> units(length / 2 + 1);
        memcpy(units.data(), text, (length / 2) * sizeof(UChar));
        units.pop_back();  // keeps data() non-null for empty input
        UConverter *whole = open(name, cb);
        UConverter *split = open(name, cb);
        Random random{seed};
        std::string a, b;
        UErrorCode sa = fromUnicode(whole, units.data(), units.size(), &random, 0, &a);
        UErrorCode sb = fromUnicode(split, units.data(), units.size(), &random, 1 + seed % 4, &b);
        CHECK(sa == sb);
        CHECK(a == b);
        ucnv_close(whole);
        ucnv_close(split);
    }

    // UTF-8 to this converter: ucnv_convertEx in pieces equals ucnv_convert.
    {
        UErrorCode status = U_ZERO_ERROR;
        // Has to be ample, since an overflow aborts below: one ASCII byte already becomes 4 bytes
        // in UTF-32, and a byte order mark may come on top. A length of 1 gives 28 bytes.
        std::vector<char> expected(length * 12 + 16);
        int32_t n = ucnv_convert(name, "UTF-8", expected.data(), (int32_t)expected.size(), text,
                                 (int32_t)length, &status);
        CHECK(status != U_BUFFER_OVERFLOW_ERROR);
        if (U_SUCCESS(status) && length > 0) {
            // Substitution in both converters whatever byte 1 says, to match the default callbacks
            // that ucnv_convert works with.
            UConverter *source = open("UTF-8", kCallbacks[3]);
            UConverter *target = open(name, kCallbacks[3]);
            Random random{seed};
            std::string got;
            // Holds UTF-16 text between the two converters. ps and pt mark what is decoded but not
            // yet written, so they must live across all calls; putting them back to pivot between
            // pieces would lose text.
            UChar pivot[40];
            UChar *ps = pivot;
            UChar *pt = pivot;
            size_t pos = 0;
            while (pos < length) {
                // Pieces of 1 to 4 bytes, so that UTF-8 sequences get split between calls.
                size_t end = pos + 1 + random.next(4);
                if (end > length) {
                    end = length;
                }
                const char *s = text + pos;
                UBool flush = end == length;
                int rounds = 0;
                do {
                    std::vector<char> out(1 + random.next(8));
                    char *t = out.data();
                    // Cleared before each call, because a converter function returns at once when
                    // handed a failure, and the overflow of the last round is one.
                    status = U_ZERO_ERROR;
                    ucnv_convertEx(target, source, &t, out.data() + out.size(), &s, text + end,
                                   pivot, &ps, &pt, pivot + 40, false, flush, &status);
                    got.append(out.data(), t - out.data());
                    CHECK(++rounds < 100000);
                } while (status == U_BUFFER_OVERFLOW_ERROR);
                CHECK(U_SUCCESS(status));
                pos = end;
            }
            // Built with the length n, since UTF-16 and UTF-32 output contains zero bytes that
            // would end a C string early.
            CHECK(got == std::string(expected.data(), n));
            ucnv_close(source);
            ucnv_close(target);
        }
    }
    return 0;
}
