// BMPSet: the read-only membership and span accelerator of a frozen set whose
// strings do not matter for spans. Bit tables answer U+0000..U+FFFF with one or
// two reads; a 64-code-point block that is only partly in the set gets its own
// bitmap (up to a bound) and otherwise, like every supplementary code point, falls
// back to a binary search over the owner's inversion list bounded to one 4K block.
// Ill-formed UTF-8 has the membership of U+FFFD.
#ifndef ZYL_SETS_BMP_SET_H
#define ZYL_SETS_BMP_SET_H

#include "zyl/object.h"
#include "zyl/set.h"

U_NAMESPACE_BEGIN

class BMPSet : public UMemory {
public:
    // list: the owner's inversion list (terminator included), read, not owned.
    BMPSet(const int32_t *list, int32_t listLength);
    BMPSet(const BMPSet &other, const int32_t *newList, int32_t newListLength);
    virtual ~BMPSet();

    virtual UBool contains(UChar32 c) const;

    // UTF-16, s < limit: the first unit not in the span.
    const UChar *span(const UChar *s, const UChar *limit, USetSpanCondition cond) const;
    // UTF-16, s < limit: the start of the span that ends at limit.
    const UChar *spanBack(const UChar *s, const UChar *limit, USetSpanCondition cond) const;
    // length > 0: the first byte not in the span.
    const uint8_t *spanUTF8(const uint8_t *s, int32_t length, USetSpanCondition cond) const;
    // length > 0: the start index of the span that ends at length.
    int32_t spanBackUTF8(const uint8_t *s, int32_t length, USetSpanCondition cond) const;

private:
    BMPSet &operator=(const BMPSet &) = delete;

    void initBits();
    void overrideIllFormed();
    int32_t findCodePoint(UChar32 c, int32_t lo, int32_t hi) const;
    inline UBool containsSlow(UChar32 c, int32_t lo, int32_t hi) const {
        return (UBool)(findCodePoint(c, lo, hi) & 1);
    }

    // The bits of the mixed 64-blocks without a bitmap (see blockIndex) met in one
    // span call, direct-mapped by block number: text in one script keeps coming back
    // to the same few blocks.
    struct BlockCache {
        int32_t block[4] = {-1, -1, -1, -1};
        uint64_t mask[4];
    };
    void fillBlockMask(int32_t block, int32_t lead, BlockCache &cache) const;
    // Membership of c (BMP, not a surrogate, 4K block lead) from the two bits of its
    // 64-block; a mixed block asks the list once per call, through the cache.
    inline bool containsBlock(uint32_t twoBits, UChar32 c, int32_t lead, BlockCache &cache) const {
        if (twoBits <= 1) {
            return twoBits != 0;
        }
        int32_t block = c >> 6;
        if (cache.block[block & 3] != block) {
            fillBlockMask(block, lead, cache);
        }
        return ((cache.mask[block & 3] >> (c & 0x3f)) & 1) != 0;
    }

    // Membership of c & 0x3f in 64-block block (0..0x3ff) as the three-byte UTF-8
    // forms see it: blocks below U+0800 and the surrogate blocks have the value of
    // U+FFFD. Two table reads, unless the block is mixed and has no bitmap.
    // masks: blockMasks, held in a local by the loops (the slow path calls out).
    inline bool containsInBlock(uint32_t block, uint32_t c, const uint64_t *masks,
                                BlockCache &cache) const {
        uint32_t index = blockIndex[block];
        if (index != kNoBitmap) {
            return ((masks[index] >> (c & 0x3f)) & 1) != 0;
        }
        return containsBlock(0x10001, (UChar32)((block << 6) | (c & 0x3f)), (int32_t)(block >> 6),
                             cache);
    }
    // Membership of c <= 0x7ff.
    inline bool contains7FF(uint32_t c) const { return ((bits7FF[c >> 6] >> (c & 0x3f)) & 1) != 0; }
    // Two lookups x0, x1 (the bit of interest in bit 0) that both match want.
    template <bool want>
    static inline bool bothMatch(uint64_t x0, uint64_t x1) {
        return want ? ((x0 & x1) & 1) != 0 : ((x0 | x1) & 1) == 0;
    }
    void initBlockMasks();
    uint64_t blockMask(int32_t block) const;

    template <bool want>
    const UChar *spanT(const UChar *s, const UChar *limit) const;
    template <bool want>
    const UChar *spanBackT(const UChar *s, const UChar *limit) const;
    template <bool want>
    const uint8_t *spanUTF8T(const uint8_t *s, int32_t length) const;
    template <bool want>
    int32_t spanBackUTF8T(const uint8_t *s, int32_t length) const;

    // 0x00..0x7F: U+0000..U+007F; 0x80..0xBF: contains(U+FFFD), for stray trail bytes.
    UBool asciiBytes[0xc0];
    // U+0000..U+07FF: code point c is bit (c >> 6) of word (c & 0x3f).
    uint32_t table7FF[64];
    // 64-blocks of the BMP: block c >> 6 in word ((c >> 6) & 0x3f), bit (c >> 12) is
    // its "all" bit and bit (c >> 12) + 16 its "mixed" bit.
    uint32_t bmpBlockBits[64];
    // List indexes bounding the searches of each 4K block; [17] = listLength - 1.
    int32_t list4kStarts[18];
    const int32_t *list;
    int32_t listLength;

    // Faster forms of the tables above, for the span loops.
    // U+0000..U+07FF, one bit per code point: c is bit (c & 0x3f) of word (c >> 6).
    uint64_t bits7FF[32];
    // Per 64-block of the BMP (c >> 6): the index of its bitmap in blockMasks (0: no
    // code point, 1: all of them; the first kMaxBitmaps mixed blocks get their own
    // bitmap), or kNoBitmap (a mixed block that asks the list). The blocks below
    // U+0800 and the surrogate blocks, reached only through ill-formed three-byte
    // UTF-8, hold the value of U+FFFD as in bmpBlockBits.
    static const uint8_t kNoBitmap = 0xff;
    static const int32_t kMaxBitmaps = 0xfd;
    uint8_t blockIndex[0x400];
    // The bitmaps: none, all, then those of the mixed blocks; heap-allocated (at most
    // 2 + kMaxBitmaps words), or wholeMasks when no block is mixed or the allocation
    // failed (then every mixed block asks the list).
    const uint64_t *blockMasks;
    uint64_t wholeMasks[2];
};

U_NAMESPACE_END

#endif  // ZYL_SETS_BMP_SET_H
