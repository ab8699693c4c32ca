// Fuzz target: arbitrary bytes as a serialized trie. Whatever utrie_unserialize
// accepts must be safe to look up in every form and to enumerate, and the
// inline lookup for the default folding answers as utrie_lookup16.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "data/trie.h"

namespace {

UBool U_CALLCONV countRange(const void *context, UChar32 start, UChar32 limit, uint32_t value) {
    uint32_t *sum = static_cast<uint32_t *>(const_cast<void *>(context));
    *sum += value ^ (uint32_t)(limit - start);
    return true;
}

uint32_t U_CALLCONV halve(const void *, uint32_t value) {
    return value >> 1;
}

// The flagged folding of the break-rule tries: another way to read lead values.
int32_t U_CALLCONV flaggedOffset(uint32_t value) {
    return (value & 0x8000) ? (int32_t)(value & 0x7fff) : 0;
}

uint32_t exercise(const UTrie &t) {
    uint32_t sum = 0;
    bool is32 = t.data32 != nullptr;
    for (UChar32 c = -1; c <= 0x110000; c += (c < 0x30000 ? 0x3b : 0x1f1)) {
        sum += is32 ? utrie_lookup32(&t, c) : utrie_lookup16(&t, c);
        // The inline form for the default folding reads what the general one reads.
        if (!is32 && t.getFoldingOffset == utrie_defaultGetFoldingOffset &&
            utrie_lookup16DefaultFolding(&t, c) != utrie_lookup16(&t, c)) {
            __builtin_trap();
        }
    }
    for (UChar32 c = 0xd800; c <= 0xdfff; ++c) {
        sum += is32 ? UTRIE_GET32_FROM_LEAD(&t, c) : UTRIE_GET16_FROM_LEAD(&t, c);
        sum += is32 ? UTRIE_GET32_FROM_BMP(&t, c) : UTRIE_GET16_FROM_BMP(&t, c);
    }
    if (t.isLatin1Linear) {
        for (UChar32 c = 0; c <= 0xff; ++c) {
            sum += is32 ? UTRIE_GET32_LATIN1(&t, c) : UTRIE_GET16_LATIN1(&t, c);
        }
    }
    static const UChar text[] = {0x41,   0xd800, 0xdc00, 0xdbff, 0xdfff,
                                 0xd83d, 0x41,   0xdc00, 0xffff};
    const UChar *p = text, *limit = text + sizeof(text) / sizeof(text[0]);
    while (p < limit) {
        UChar32 c, c2;
        uint32_t v;
        if (is32) {
            UTRIE_NEXT32(&t, p, limit, c, c2, v);
        } else {
            UTRIE_NEXT16(&t, p, limit, c, c2, v);
        }
        sum += v;
    }
    while (p > text) {
        UChar32 c, c2;
        uint32_t v;
        if (is32) {
            UTRIE_PREVIOUS32(&t, text, p, c, c2, v);
        } else {
            UTRIE_PREVIOUS16(&t, text, p, c, c2, v);
        }
        sum += v;
    }
    utrie_enum(&t, nullptr, countRange, &sum);
    utrie_enum(&t, halve, countRange, &sum);
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    // Aligned storage, one spare word, so that the misaligned view below fits.
    std::vector<uint32_t> words(size / 4 + 2);
    uint8_t *aligned = reinterpret_cast<uint8_t *>(words.data());
    memcpy(aligned, data, size);

    UTrie t;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = utrie_unserialize(&t, aligned, (int32_t)size, &status);
    volatile uint32_t sink = 0;
    if (U_SUCCESS(status)) {
        if (length < 16 || (size_t)length > size) {
            __builtin_trap();
        }
        sink = sink + exercise(t);
        t.getFoldingOffset = flaggedOffset;
        sink = sink + exercise(t);
    }

    // The same bytes at an odd address: rejected, or read without fault.
    memmove(aligned + 1, aligned, size);
    status = U_ZERO_ERROR;
    if (utrie_unserialize(&t, aligned + 1, (int32_t)size, &status) >= 0) {
        sink = sink + exercise(t);
    }
    (void)sink;
    return 0;
}
