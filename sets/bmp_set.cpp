// BMPSet: constant-time BMP membership and the span loops of a frozen set.
#include "sets/bmp_set.h"

#include "foundation/memory.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

U_NAMESPACE_BEGIN

BMPSet::BMPSet(const int32_t *parentList, int32_t parentListLength)
    : list(parentList), listLength(parentListLength) {
    uprv_memset(asciiBytes, 0, sizeof(asciiBytes));
    uprv_memset(table7FF, 0, sizeof(table7FF));
    uprv_memset(bmpBlockBits, 0, sizeof(bmpBlockBits));

    // The list indexes that bound the search in each 4K block (0x800 for the first).
    list4kStarts[0] = findCodePoint(0x800, 0, listLength - 1);
    for (int32_t i = 1; i <= 0x10; ++i) {
        list4kStarts[i] = findCodePoint(i << 12, list4kStarts[i - 1], listLength - 1);
    }
    list4kStarts[0x11] = listLength - 1;

    initBits();
    overrideIllFormed();
    initBlockMasks();
}

BMPSet::BMPSet(const BMPSet &other, const int32_t *newList, int32_t newListLength)
    : UMemory(other), list(newList), listLength(newListLength) {
    uprv_memcpy(asciiBytes, other.asciiBytes, sizeof(asciiBytes));
    uprv_memcpy(table7FF, other.table7FF, sizeof(table7FF));
    uprv_memcpy(bmpBlockBits, other.bmpBlockBits, sizeof(bmpBlockBits));
    uprv_memcpy(list4kStarts, other.list4kStarts, sizeof(list4kStarts));
    initBlockMasks();
}

BMPSet::~BMPSet() {
    if (blockMasks != wholeMasks) {
        uprv_free(const_cast<uint64_t *>(blockMasks));
    }
}

namespace {

// Sets the bits of [start, limit) (limit <= 0x800) in the two-byte table.
void set7FFBits(uint32_t table[64], int32_t start, int32_t limit) {
    for (int32_t c = start; c < limit; ++c) {
        table[c & 0x3f] |= (uint32_t)1 << (c >> 6);
    }
}

// Sets the "all" bits of the 64-blocks [start, limit) (block numbers).
void setBlockBits(uint32_t table[64], int32_t start, int32_t limit) {
    for (int32_t b = start; b < limit; ++b) {
        table[b & 0x3f] |= (uint32_t)1 << (b >> 6);
    }
}

// Marks the 64-block of c as partly in the set: both its bits.
inline void setMixed(uint32_t table[64], int32_t c) {
    int32_t b = c >> 6;
    table[b & 0x3f] |= (uint32_t)0x10001 << (b >> 6);
}

// The eight (four) bytes at s as a little-endian word, whatever the host order.
inline uint64_t load64LE(const uint8_t *s) {
    uint64_t q;
#if U_IS_BIG_ENDIAN
    q = 0;
    for (int32_t k = 7; k >= 0; --k) {
        q = (q << 8) | s[k];
    }
#else
    uprv_memcpy(&q, s, 8);
#endif
    return q;
}

inline uint32_t load32LE(const uint8_t *s) {
    uint32_t q;
#if U_IS_BIG_ENDIAN
    q = s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16) | ((uint32_t)s[3] << 24);
#else
    uprv_memcpy(&q, s, 4);
#endif
    return q;
}

}  // namespace

void BMPSet::initBits() {
    int32_t listIndex = 0;
    UChar32 start;
    UChar32 limit;
    auto nextRange = [&]() {
        start = list[listIndex++];
        limit = listIndex < listLength ? list[listIndex++] : 0x110000;
    };

    // U+0000..U+007F.
    do {
        nextRange();
        if (start >= 0x80) {
            break;
        }
        while (start < limit && start < 0x80) {
            asciiBytes[start++] = true;
        }
    } while (limit <= 0x80);  // a range past 0x80 continues below from 0x80

    // U+0080..U+07FF.
    while (start < 0x800) {
        set7FFBits(table7FF, start, limit <= 0x800 ? limit : 0x800);
        if (limit > 0x800) {
            start = 0x800;
            break;
        }
        nextRange();
    }

    // U+0800..U+FFFF, by 64-blocks.
    int32_t minStart = 0x800;
    while (start < 0x10000) {
        if (limit > 0x10000) {
            limit = 0x10000;
        }
        if (start < minStart) {
            start = minStart;
        }
        if (start < limit) {
            if ((start & 0x3f) != 0) {
                setMixed(bmpBlockBits, start);
                start = ((start >> 6) + 1) << 6;
                minStart = start;
            }
            if (start < limit) {
                if (start < (limit & ~0x3f)) {
                    setBlockBits(bmpBlockBits, start >> 6, limit >> 6);
                }
                if ((limit & 0x3f) != 0) {
                    setMixed(bmpBlockBits, limit);
                    limit = ((limit >> 6) + 1) << 6;
                    minStart = limit;
                }
            }
        }
        if (limit == 0x10000) {
            break;
        }
        nextRange();
    }
}

// The table entries reached only through ill-formed UTF-8 (stray trail bytes,
// over-long forms, surrogates) hold the membership of U+FFFD.
void BMPSet::overrideIllFormed() {
    const uint32_t surrogateBits = (uint32_t)0x10001 << 0xd;
    if (containsSlow(0xfffd, list4kStarts[0xf], list4kStarts[0x10])) {
        for (int32_t i = 0x80; i < 0xc0; ++i) {
            asciiBytes[i] = true;
        }
        for (int32_t i = 0; i < 64; ++i) {
            table7FF[i] |= 3;  // U+0000..U+007F through C0/C1 leads
        }
        for (int32_t i = 0; i < 32; ++i) {
            bmpBlockBits[i] |= 1;  // over-long 3-byte forms: lead 0
        }
        for (int32_t i = 32; i < 64; ++i) {
            bmpBlockBits[i] = (bmpBlockBits[i] & ~surrogateBits) | ((uint32_t)1 << 0xd);
        }
    } else {
        for (int32_t i = 32; i < 64; ++i) {
            bmpBlockBits[i] &= ~surrogateBits;
        }
    }
}

// The index of the first list entry above c in [lo, hi]; c is in the set when it is odd.
int32_t BMPSet::findCodePoint(UChar32 c, int32_t lo, int32_t hi) const {
    if (c < list[lo]) {
        return lo;
    }
    if (lo >= hi || c >= list[hi - 1]) {
        return hi;
    }
    for (;;) {
        int32_t mid = (lo + hi) >> 1;
        if (mid == lo) {
            return hi;
        }
        if (c < list[mid]) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
}

// The bits of the code points of 64-block block (BMP) that are in the set.
uint64_t BMPSet::blockMask(int32_t block) const {
    const int32_t lead = block >> 6;
    const UChar32 blockStart = block << 6;
    const UChar32 blockLimit = blockStart + 64;
    int32_t i = findCodePoint(blockStart, list4kStarts[lead], list4kStarts[lead + 1]);
    bool in = (i & 1) != 0;
    uint64_t mask = 0;
    // The terminator lies beyond every block: the walk stops at the block's end.
    for (UChar32 from = blockStart; from < blockLimit; in = !in) {
        UChar32 to = list[i] < blockLimit ? list[i] : blockLimit;
        ++i;
        if (in) {
            int32_t n = to - from;
            uint64_t bits = n == 64 ? ~(uint64_t)0 : (((uint64_t)1 << n) - 1);
            mask |= bits << (from - blockStart);
        }
        from = to;
    }
    return mask;
}

void BMPSet::fillBlockMask(int32_t block, int32_t /*lead*/, BlockCache &cache) const {
    cache.block[block & 3] = block;
    cache.mask[block & 3] = blockMask(block);
}

// Derives bits7FF, blockIndex and blockMasks from the tables above.
void BMPSet::initBlockMasks() {
    for (int32_t i = 0; i < 32; ++i) {
        bits7FF[i] = 0;
    }
    for (uint32_t c = 0; c < 0x800; ++c) {
        bool in = c < 0x80 ? asciiBytes[c] != 0 : ((table7FF[c & 0x3f] >> (c >> 6)) & 1) != 0;
        bits7FF[c >> 6] |= (uint64_t)in << (c & 0x3f);
    }
    wholeMasks[0] = 0;
    wholeMasks[1] = ~(uint64_t)0;
    blockMasks = wholeMasks;
    int32_t mixed = 0;
    for (int32_t block = 0; block < 0x400; ++block) {
        uint32_t twoBits = (bmpBlockBits[block & 0x3f] >> (block >> 6)) & 0x10001;
        if (twoBits <= 1) {
            blockIndex[block] = (uint8_t)twoBits;
        } else {
            blockIndex[block] = kNoBitmap;
            ++mixed;
        }
    }
    if (mixed == 0) {
        return;
    }
    if (mixed > kMaxBitmaps) {
        mixed = kMaxBitmaps;
    }
    uint64_t *masks = static_cast<uint64_t *>(uprv_malloc((size_t)(2 + mixed) * sizeof(uint64_t)));
    if (masks == nullptr) {
        return;  // the mixed blocks ask the list
    }
    masks[0] = wholeMasks[0];
    masks[1] = wholeMasks[1];
    int32_t next = 2;
    for (int32_t block = 0; block < 0x400 && next < 2 + mixed; ++block) {
        if (blockIndex[block] == kNoBitmap) {
            masks[next] = blockMask(block);
            blockIndex[block] = (uint8_t)next++;
        }
    }
    blockMasks = masks;
}

UBool BMPSet::contains(UChar32 c) const {
    uint32_t u = (uint32_t)c;
    if (u <= 0x7f) {
        return asciiBytes[u];
    }
    if (u <= 0x7ff) {
        return (UBool)((table7FF[u & 0x3f] >> (u >> 6)) & 1);
    }
    if (u < 0xd800 || (u >= 0xe000 && u <= 0xffff)) {
        uint32_t index = blockIndex[u >> 6];
        if (index != kNoBitmap) {
            return (UBool)((blockMasks[index] >> (u & 0x3f)) & 1);
        }
        uint32_t lead = u >> 12;
        return containsSlow(c, list4kStarts[lead], list4kStarts[lead + 1]);
    }
    if (u <= 0x10ffff) {
        return containsSlow(c, list4kStarts[0xd], list4kStarts[0x11]);
    }
    return false;
}

// Every nonzero condition counts as contained.
const UChar *BMPSet::span(const UChar *s, const UChar *limit, USetSpanCondition cond) const {
    return cond != USET_SPAN_NOT_CONTAINED ? spanT<true>(s, limit) : spanT<false>(s, limit);
}

const UChar *BMPSet::spanBack(const UChar *s, const UChar *limit, USetSpanCondition cond) const {
    return cond != USET_SPAN_NOT_CONTAINED ? spanBackT<true>(s, limit) : spanBackT<false>(s, limit);
}

const uint8_t *BMPSet::spanUTF8(const uint8_t *s, int32_t length, USetSpanCondition cond) const {
    return cond != USET_SPAN_NOT_CONTAINED ? spanUTF8T<true>(s, length)
                                           : spanUTF8T<false>(s, length);
}

int32_t BMPSet::spanBackUTF8(const uint8_t *s, int32_t length, USetSpanCondition cond) const {
    return cond != USET_SPAN_NOT_CONTAINED ? spanBackUTF8T<true>(s, length)
                                           : spanBackUTF8T<false>(s, length);
}

// The UTF-16 loops run over stretches of one kind of unit (below U+0800, then the
// rest of the BMP) so that text in one script stays in one tight loop.
template <bool want>
const UChar *BMPSet::spanT(const UChar *s, const UChar *limit) const {
    BlockCache cache;
    const uint64_t *const masks = blockMasks;
    for (;;) {
        uint32_t c = *s;
        if (c < 0x800) {
            // Four ASCII units per step, as in English text.
            if (c < 0x80 && limit - s >= 4) {
                const UBool *a = asciiBytes;
                do {
                    uint64_t q;
                    uprv_memcpy(&q, s, 8);  // four units; their order does not matter
                    if ((q & 0xff80ff80ff80ff80ULL) != 0) {
                        break;
                    }
                    uint32_t c0 = (uint32_t)q & 0x7f, c1 = (uint32_t)(q >> 16) & 0x7f;
                    uint32_t c2 = (uint32_t)(q >> 32) & 0x7f, c3 = (uint32_t)(q >> 48);
                    if (want ? (a[c0] & a[c1] & a[c2] & a[c3]) == 0
                             : (a[c0] | a[c1] | a[c2] | a[c3]) != 0) {
                        break;
                    }
                    s += 4;
                } while (limit - s >= 4);
                if (s == limit) {
                    return s;
                }
                c = *s;
                if (c >= 0x800) {
                    continue;
                }
            }
            // Four units per step while all are below U+0800.
            if (limit - s >= 4) {
                const UChar *limit4 = limit - 3;
                do {
                    uint32_t c1 = s[1], c2 = s[2], c3 = s[3];
                    if ((c | c1 | c2 | c3) >= 0x800) {
                        break;
                    }
                    uint64_t x0 = bits7FF[c >> 6] >> (c & 0x3f);
                    uint64_t x1 = bits7FF[c1 >> 6] >> (c1 & 0x3f);
                    uint64_t x2 = bits7FF[c2 >> 6] >> (c2 & 0x3f);
                    uint64_t x3 = bits7FF[c3 >> 6] >> (c3 & 0x3f);
                    uint64_t all = want ? x0 & x1 & x2 & x3 : ~(x0 | x1 | x2 | x3);
                    if ((all & 1) == 0) {
                        break;  // the unit-by-unit loop finds it
                    }
                    s += 4;
                    if (s == limit) {
                        return s;
                    }
                    c = *s;
                } while (s < limit4);
                if (c >= 0x800) {
                    continue;
                }
            }
            do {
                if (contains7FF(c) != want) {
                    return s;
                }
                if (++s == limit) {
                    return s;
                }
                c = *s;
            } while (c < 0x800);
            continue;
        } else if (!U16_IS_SURROGATE(c)) {
            // Two units per step while both are in U+0800..U+FFFF, not surrogates, and
            // their blocks have bitmaps.
            while (limit - s >= 2) {
                uint32_t c1 = s[1];
                if (c1 < 0x800 || U16_IS_SURROGATE(c1)) {
                    break;
                }
                uint32_t i0 = blockIndex[c >> 6];
                uint32_t i1 = blockIndex[c1 >> 6];
                if ((i0 == kNoBitmap) | (i1 == kNoBitmap)) {
                    break;
                }
                uint64_t x0 = masks[i0] >> (c & 0x3f);
                uint64_t x1 = masks[i1] >> (c1 & 0x3f);
                if (!bothMatch<want>(x0, x1)) {
                    return ((x0 & 1) != 0) != want ? s : s + 1;
                }
                s += 2;
                if (s == limit) {
                    return s;
                }
                c = *s;
                if (c < 0x800 || U16_IS_SURROGATE(c)) {
                    break;
                }
            }
            if (c < 0x800 || U16_IS_SURROGATE(c)) {
                continue;
            }
            do {
                if (containsInBlock(c >> 6, c, masks, cache) != want) {
                    return s;
                }
                if (++s == limit) {
                    return s;
                }
                c = *s;
            } while (c >= 0x800 && !U16_IS_SURROGATE(c));
            continue;
        } else if (c <= 0xdbff && s + 1 != limit && U16_IS_TRAIL(s[1])) {
            UChar32 supplementary = U16_GET_SUPPLEMENTARY(c, s[1]);
            if ((containsSlow(supplementary, list4kStarts[0x10], list4kStarts[0x11]) != 0) !=
                want) {
                return s;
            }
            ++s;  // the lead; the trail below
        } else {
            // An unpaired surrogate.
            if ((containsSlow((UChar32)c, list4kStarts[0xd], list4kStarts[0xe]) != 0) != want) {
                return s;
            }
        }
        if (++s == limit) {
            return s;
        }
    }
}

template <bool want>
const UChar *BMPSet::spanBackT(const UChar *s, const UChar *limit) const {
    BlockCache cache;
    const uint64_t *const masks = blockMasks;
    // limit > s: the unit before limit is the next one to test.
    for (;;) {
        uint32_t c = limit[-1];
        if (c < 0x800) {
            do {
                if (contains7FF(c) != want) {
                    return limit;
                }
                if (--limit == s) {
                    return s;
                }
                c = limit[-1];
            } while (c < 0x800);
            continue;
        } else if (!U16_IS_SURROGATE(c)) {
            do {
                if (containsInBlock(c >> 6, c, masks, cache) != want) {
                    return limit;
                }
                if (--limit == s) {
                    return s;
                }
                c = limit[-1];
            } while (c >= 0x800 && !U16_IS_SURROGATE(c));
            continue;
        } else if (c >= 0xdc00 && limit - s >= 2 && U16_IS_LEAD(limit[-2])) {
            UChar32 supplementary = U16_GET_SUPPLEMENTARY(limit[-2], c);
            if ((containsSlow(supplementary, list4kStarts[0x10], list4kStarts[0x11]) != 0) !=
                want) {
                return limit;
            }
            --limit;  // the trail; the lead below
        } else {
            if ((containsSlow((UChar32)c, list4kStarts[0xd], list4kStarts[0xe]) != 0) != want) {
                return limit;
            }
        }
        if (--limit == s) {
            return s;
        }
    }
}

template <bool want>
const uint8_t *BMPSet::spanUTF8T(const uint8_t *s, int32_t length) const {
    BlockCache cache;
    const uint64_t *const masks = blockMasks;
    const uint8_t *limit = s + length;
    uint8_t b = *s;
    if (b < 0x80) {
        // The ASCII run at the start: eight bytes per step while they are ASCII and
        // in the span, then byte by byte.
        const UBool *a = asciiBytes;
        while (limit - s >= 8) {
            uint64_t q = load64LE(s);
            if ((q & 0x8080808080808080ULL) != 0) {
                break;
            }
            uint32_t and8 = a[q & 0x7f] & a[(q >> 8) & 0x7f] & a[(q >> 16) & 0x7f] &
                            a[(q >> 24) & 0x7f] & a[(q >> 32) & 0x7f] & a[(q >> 40) & 0x7f] &
                            a[(q >> 48) & 0x7f] & a[q >> 56];
            uint32_t or8 = a[q & 0x7f] | a[(q >> 8) & 0x7f] | a[(q >> 16) & 0x7f] |
                           a[(q >> 24) & 0x7f] | a[(q >> 32) & 0x7f] | a[(q >> 40) & 0x7f] |
                           a[(q >> 48) & 0x7f] | a[q >> 56];
            if (want ? and8 == 0 : or8 != 0) {
                break;
            }
            s += 8;
        }
        if (s == limit) {
            return limit;
        }
        for (;;) {
            b = *s;
            if (b >= 0x80) {
                break;
            }
            if ((asciiBytes[b] != 0) != want) {
                return s;
            }
            if (++s == limit) {
                return limit;
            }
        }
        length = (int32_t)(limit - s);
    }

    // A sequence cut short at the end is one U+FFFD: keep it out of the loop so that
    // trail bytes are checked against one bound.
    const bool fffdIn = asciiBytes[0x80] != 0;
    const uint8_t *end = limit;
    int32_t cut = 0;
    uint8_t last = limit[-1];
    if (last >= 0xc0) {
        cut = 1;
    } else if (last >= 0x80) {
        if (length >= 2 && limit[-2] >= 0xe0) {
            cut = 2;
        } else if (length >= 3 && U8_IS_TRAIL(limit[-2]) && limit[-3] >= 0xf0) {
            cut = 3;
        }
    }
    if (cut != 0) {
        limit -= cut;
        if (fffdIn != want) {
            end = limit;
        }
    }

    while (s < limit) {
        // Single bytes (ASCII and stray trail bytes, which hold the U+FFFD value) and
        // two-byte sequences, mixed as in alphabetic text; s[1] is readable below last.
        const uint8_t *last = limit - 1;
        const uint8_t *limit4 = limit - 3;
        for (;;) {
            if (s < limit4) {
                uint32_t q = load32LE(s);
                if ((q & 0xc0e0c0e0) == 0x80c080c0) {
                    // Two two-byte sequences.
                    uint32_t x0 = table7FF[(q >> 8) & 0x3f] >> (q & 0x1f);
                    uint32_t x1 = table7FF[(q >> 24) & 0x3f] >> ((q >> 16) & 0x1f);
                    uint32_t all = want ? x0 & x1 : ~(x0 | x1);
                    if ((all & 1) == 0) {
                        return ((x0 & 1) != 0) != want ? s : s + 2;
                    }
                    s += 4;
                    if (s >= limit) {
                        return end;
                    }
                    continue;
                }
            }
            b = *s;
            if (b < 0xc0) {
                if ((asciiBytes[b] != 0) != want) {
                    return s;
                }
                ++s;
            } else if (b < 0xe0 && s < last && U8_IS_TRAIL(s[1])) {
                if ((((table7FF[s[1] - 0x80] >> (b & 0x1f)) & 1) != 0) != want) {
                    return s;
                }
                s += 2;
            } else {
                break;
            }
            if (s >= limit) {
                return end;
            }
        }
        if ((uint8_t)(b - 0xe0) < 0x10) {
            // A run of three-byte sequences.
            const uint8_t *start = s;
            // Two sequences per step while their blocks have bitmaps; eight bytes are
            // read, all below limit.
            if (limit - s >= 8) {
                const uint8_t *limit8 = limit - 7;
                while (s < limit8) {
                    // The eight bytes at s, little-endian: two sequences in bytes 0..5.
                    uint64_t q = load64LE(s);
                    uint32_t w0 = (uint32_t)q & 0xffffff;
                    uint32_t w1 = (uint32_t)(q >> 24) & 0xffffff;
                    // E0..EF, then two trail bytes, for both.
                    if (((w0 & 0xc0c0f0) != 0x8080e0) | ((w1 & 0xc0c0f0) != 0x8080e0)) {
                        break;
                    }
                    uint32_t i0 = blockIndex[((w0 & 0xf) << 6) | ((w0 >> 8) & 0x3f)];
                    uint32_t i1 = blockIndex[((w1 & 0xf) << 6) | ((w1 >> 8) & 0x3f)];
                    if ((i0 == kNoBitmap) | (i1 == kNoBitmap)) {
                        break;
                    }
                    uint64_t x0 = masks[i0] >> ((w0 >> 16) & 0x3f);
                    uint64_t x1 = masks[i1] >> ((w1 >> 16) & 0x3f);
                    if (!bothMatch<want>(x0, x1)) {
                        return ((x0 & 1) != 0) != want ? s : s + 3;
                    }
                    s += 6;
                }
            }
            const uint8_t *limit3 = limit - 2;
            while (s < limit3) {
                uint32_t b0 = s[0];
                uint32_t t1 = s[1] ^ 0x80;
                uint32_t t2 = s[2] ^ 0x80;
                if ((b0 - 0xe0) >= 0x10 || (t1 | t2) > 0x3f) {
                    break;
                }
                if (containsInBlock(((b0 & 0xf) << 6) | t1, t2, masks, cache) != want) {
                    return s;
                }
                s += 3;
            }
            if (s != start) {
                continue;
            }
        }
        const uint8_t *lead = s++;
        if (b < 0xf0) {
            // A two- or three-byte lead without its trail bytes: handled below.
        } else if (limit - s >= 3 && U8_IS_TRAIL(s[0]) && U8_IS_TRAIL(s[1]) && U8_IS_TRAIL(s[2])) {
            UChar32 c = ((UChar32)(b - 0xf0) << 18) | ((UChar32)(s[0] - 0x80) << 12) |
                        ((s[1] - 0x80) << 6) | (s[2] - 0x80);
            bool in = (uint32_t)(c - 0x10000) <= 0xfffff
                          ? containsSlow(c, list4kStarts[0x10], list4kStarts[0x11]) != 0
                          : fffdIn;  // over-long or beyond U+10FFFF
            if (in != want) {
                return lead;
            }
            s += 3;
            continue;
        }
        // A lead byte without its trail bytes: U+FFFD by itself; the trail bytes
        // that follow are stray ones.
        if (fffdIn != want) {
            return lead;
        }
    }
    return end;
}

template <bool want>
int32_t BMPSet::spanBackUTF8T(const uint8_t *s, int32_t length) const {
    BlockCache cache;
    const uint64_t *const masks = blockMasks;
    const bool fffdIn = asciiBytes[0x80] != 0;
    do {
        uint8_t b = s[--length];
        if (b < 0x80) {
            for (;;) {
                if ((asciiBytes[b] != 0) != want) {
                    return length + 1;
                }
                if (length == 0) {
                    return 0;
                }
                b = s[--length];
                if (b >= 0x80) {
                    break;
                }
            }
        }
        int32_t prev = length;
        bool in;
        if (b >= 0xc0) {
            in = fffdIn;  // a lead byte without trail bytes
        } else {
            UChar32 c = utf8_prevCharSafeBody(s, 0, &length, b, -1);
            if (c < 0) {
                in = fffdIn;
            } else if (c <= 0x7ff) {
                in = contains7FF((uint32_t)c);
            } else if (c <= 0xffff) {
                in = containsInBlock((uint32_t)c >> 6, (uint32_t)c, masks, cache);
            } else {
                in = containsSlow(c, list4kStarts[0x10], list4kStarts[0x11]) != 0;
            }
        }
        if (in != want) {
            return prev + 1;
        }
    } while (length > 0);
    return 0;
}

U_NAMESPACE_END
