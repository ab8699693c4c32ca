// The code point trie: building, serializing, reading back, looking up and
// enumerating, checked against a plain map of all 0x110000 code points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/trie.h"

namespace {

// One past U+10FFFF. It is the exclusive limit of full ranges, the size of the reference maps and
// the smallest value above the code point range that setters and lookups are tried with.
constexpr UChar32 kCodePoints = 0x110000;

// A serialized trie in 4-byte aligned storage, and the runtime view of it.
struct Serialized {
    std::vector<uint32_t> words;
    // Length in bytes as utrie_serialize reports it. words can be up to three bytes longer,
    // because it is rounded up to whole 32-bit words.
    int32_t length = 0;
    // Points into the storage of words. Moving a Serialized hands over the vector's buffer, so the
    // view stays valid in the destination; words must not be resized while the view is in use.
    UTrie trie{};

    const void *bytes() const { return words.data(); }
};

// Preflights with no buffer to learn the length, writes into storage of that size, then reads the
// bytes back. It uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function
// returning void. The builder stays open and belongs to the caller, which can serialize it again
// in the other width.
Serialized serialize(UTrieBuilder *builder, bool is16, UTrieBuilderGetFoldedValue *fold,
                     UTrieGetFoldingOffset *getFoldingOffset) {
    Serialized s;
    UErrorCode status = U_ZERO_ERROR;
    s.length = utrie_serialize(builder, nullptr, 0, fold, is16, &status);
    EXPECT_EQ(U_ZERO_ERROR, status) << "preflighting sets no error";
    // Rounds up so that a length that is not a multiple of 4 still fits: 4418 bytes take (4418 +
    // 3) / 4 = 1105 words, or 4420 bytes.
    s.words.assign((s.length + 3) / 4, 0);
    EXPECT_EQ(s.length, utrie_serialize(builder, s.words.data(), s.length, fold, is16, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(s.length, utrie_unserialize(&s.trie, s.bytes(), s.length, &status));
    EXPECT_EQ(U_ZERO_ERROR, status);
    // The serialized bytes hold no function pointer, so a custom decoder has to be installed after
    // utrie_unserialize. Null keeps the default that utrie_unserialize put in the record.
    if (getFoldingOffset != nullptr) {
        s.trie.getFoldingOffset = getFoldingOffset;
    }
    return s;
}

// Picks the lookup by data width: data32 is null in a 16-bit trie, where the data entries follow
// the index in the same array.
uint32_t lookup(const UTrie &t, UChar32 c) {
    return t.data32 != nullptr ? utrie_lookup32(&t, c) : utrie_lookup16(&t, c);
}

// One run of equal values, half-open like the ranges utrie_enum reports. The equality and stream
// operators let gtest compare whole vectors of these and print them when they differ.
struct Range {
    UChar32 start, limit;
    uint32_t value;
    bool operator==(const Range &o) const {
        return start == o.start && limit == o.limit && value == o.value;
    }
};

std::ostream &operator<<(std::ostream &os, const Range &r) {
    return os << std::hex << "[" << r.start << ", " << r.limit << ") = " << r.value;
}

// Computes what utrie_enum should report, straight from the map: maximal runs of equal mapped
// values. A map of zeros with 4 at 0x41..0x5a gives [0, 0x41) = 0, [0x41, 0x5b) = 4 and [0x5b,
// 0x110000) = 0.
std::vector<Range> expectedRanges(const std::vector<uint32_t> &map,
                                  uint32_t (*mapValue)(uint32_t)) {
    std::vector<Range> ranges;
    UChar32 start = 0;
    for (UChar32 c = 1; c <= kCodePoints; ++c) {
        // The extra step at kCodePoints closes the last run. It has to be tested first, since
        // map[kCodePoints] is past the end of the vector.
        if (c == kCodePoints || mapValue(map[c]) != mapValue(map[start])) {
            ranges.push_back({start, c, mapValue(map[start])});
            start = c;
        }
    }
    return ranges;
}

// Callback for utrie_enum. The context comes in as a const pointer by signature, but enumerate
// passes a non-const vector, so casting the const away is valid. Returning true asks for the next
// range.
UBool U_CALLCONV collectRange(const void *context, UChar32 start, UChar32 limit, uint32_t value) {
    static_cast<std::vector<Range> *>(const_cast<void *>(context))
        ->push_back({start, limit, value});
    return true;
}

// Collects the ranges of the trie in the order reported. A null enumValue compares the stored
// values themselves; otherwise adjacent ranges merge when their mapped values are equal.
std::vector<Range> enumerate(const UTrie &t, UTrieEnumValue *enumValue = nullptr) {
    std::vector<Range> ranges;
    utrie_enum(&t, enumValue, collectRange, &ranges);
    return ranges;
}

// The folding of the break-rule compiler: lead units with data get
// 0x8000 | offset, so that any value without that bit can be a lead unit value.
uint32_t U_CALLCONV foldFlagged(UTrieBuilder *builder, UChar32 start, int32_t offset) {
    // Walks the 1024 code points that share one lead unit and stops at the first one that differs
    // from the initial value.
    for (UChar32 c = start; c < start + 0x400;) {
        UBool inBlockZero;
        uint32_t v = utrie_get32(builder, c, &inBlockZero);
        // Block zero holds nothing but the initial value, so the whole block can be skipped. start
        // is a multiple of 0x400 and a block is either all zero block or not, so c is at a block
        // start whenever this branch is taken.
        if (inBlockZero) {
            c += UTRIE_DATA_BLOCK_LENGTH;
        } else if (v != builder->data[0]) {
            // The offset has to fit in 15 bits to leave the flag free: 2080 (0x820) becomes
            // 0x8820, which flaggedOffset turns back into 2080.
            return 0x8000u | (uint32_t)offset;
        } else {
            ++c;
        }
    }
    return 0;
}

// Inverse of foldFlagged. Values without the flag bit give 0, meaning no supplementary data:
// 0x8820 gives 0x820, while the plain lead unit value 0x1234 gives 0.
int32_t U_CALLCONV flaggedOffset(uint32_t value) {
    return (value & 0x8000) ? (int32_t)(value & 0x7fff) : 0;
}

// ---- Randomized round trips ----------------------------------------------

struct Form {
    bool is16;
    bool latin1Linear;
    // Selects foldFlagged and flaggedOffset together; using one without the other would misread
    // the lead unit values.
    bool flaggedFolding;
    uint32_t initialValue;
    // With the default folding a lead unit's value is itself the offset, so a non-zero value here
    // goes with flaggedFolding and must not have bit 0x8000 set.
    uint32_t leadUnitValue;
    const char *why;
};

// Both widths run with and without the custom folding, and the 32-bit form with a non-zero initial
// value uses one that does not fit in 16 bits.
const Form kForms[] = {
    {true, false, false, 0, 0, "16-bit, default folding"},
    {true, true, false, 0, 0, "16-bit, Latin-1 linear"},
    {false, false, false, 0, 0, "32-bit, default folding"},
    {false, true, false, 0, 0, "32-bit, Latin-1 linear"},
    {true, true, true, 0x77, 0x1234, "16-bit, own folding, lead unit value set"},
    {false, false, true, 0xdeadbee, 0x55, "32-bit, own folding, non-zero initial value"},
};

class TrieRoundTrip : public ::testing::TestWithParam<Form> {};

// Applies random writes to the builder and to a flat array by the same rules, then requires the
// trie to agree with the array through each way of reading it.
TEST_P(TrieRoundTrip, RandomMapSurvivesSerializationAndEveryLookupForm) {
    const Form &f = GetParam();
    // Each form gets its own fixed seed, so a failure can be reproduced. Reducing the generator's
    // output with % instead of a standard distribution keeps the sequence the same across library
    // implementations.
    std::mt19937 rng(0x5eed + f.is16 * 2 + f.latin1Linear + f.flaggedFolding * 4);
    std::vector<uint32_t> ref(kCodePoints, f.initialValue);
    // The capacity counts data entries, not bytes. If the random writes ran out of it, the setters
    // would return false and the assertions in the loop would stop the test.
    UTrieBuilder *b =
        utrie_open(nullptr, nullptr, 300000, f.initialValue, f.leadUnitValue, f.latin1Linear);
    ASSERT_NE(nullptr, b);

    // Values from a small pool make equal blocks; 16-bit forms stay in 16 bits.
    std::vector<uint32_t> pool = {f.initialValue, 1, 2, 3, 0x7fff, 0xffff};
    // A 16-bit trie could not give these two values back unchanged.
    if (!f.is16) {
        pool.push_back(0x12345678);
        pool.push_back(0xffffffff);
    }
    // The pool contains the initial value, so a write can also clear a code point again.
    auto value = [&] { return pool[rng() % pool.size()]; };
    auto codePoint = [&]() -> UChar32 {
        switch (rng() % 4) {
        case 0: return rng() % 0x100;           // Latin-1
        // Covers 0xd780..0xdc7f: a stretch before the surrogates, all 1024 lead surrogates and the
        // first 128 trail surrogates.
        case 1: return 0xd780 + rng() % 0x500;  // around the surrogates
        case 2: return rng() % 0x10000;         // BMP
        default: return rng() % kCodePoints;    // anywhere
        }
    };
    for (int i = 0; i < 300; ++i) {
        UChar32 start = codePoint();
        // About one range in three is long enough to span many blocks and lead units; the others
        // are shorter than 100. Either kind can have length 0, which the setter must accept. The
        // clamp keeps ranges that start near the top within the limit.
        UChar32 limit = rng() % 3 == 0 ? std::min<UChar32>(kCodePoints, start + rng() % 0x30000)
                                       : std::min<UChar32>(kCodePoints, start + rng() % 100);
        uint32_t v = value();
        bool overwrite = rng() % 2;
        ASSERT_TRUE(utrie_setRange32(b, start, limit, v, overwrite));
        for (UChar32 c = start; c < limit; ++c) {
            // Without overwrite, a code point counts as unset when it holds the initial value,
            // even if that value was written explicitly. The builder has to follow the same rule.
            if (overwrite || ref[c] == f.initialValue) {
                ref[c] = v;
            }
        }
        // Single writes landing inside a range that was just filled check that a data block shared
        // by many code points is split before it is changed.
        for (int k = 0; k < 10; ++k) {
            UChar32 c = codePoint();
            v = value();
            ASSERT_TRUE(utrie_set32(b, c, v));
            ref[c] = v;
        }
    }
    // The builder answers from its map before serialization.
    for (UChar32 c = 0; c < kCodePoints; c += 7) {
        // The step of 7 is odd, so the samples reach all 32 positions within a block without
        // visiting every code point.
        ASSERT_EQ(ref[c], utrie_get32(b, c, nullptr)) << std::hex << c;
    }

    Serialized s = serialize(b, f.is16, f.flaggedFolding ? foldFlagged : nullptr,
                             f.flaggedFolding ? flaggedOffset : nullptr);
    const UTrie &t = s.trie;
    EXPECT_EQ(f.is16, t.data32 == nullptr);
    EXPECT_EQ(f.latin1Linear, (bool)t.isLatin1Linear);
    EXPECT_EQ(f.initialValue, t.initialValue);
    // The index ends with whole folded blocks, one entry for each data block of a lead unit, and
    // the fixed part before them is a multiple of 32 as well.
    EXPECT_EQ(0, t.indexLength % UTRIE_SURROGATE_BLOCK_COUNT);

    // Every code point, by code point; BMP and pair macros; Latin-1 fast path.
    for (UChar32 c = 0; c < kCodePoints; ++c) {
        ASSERT_EQ(ref[c], lookup(t, c)) << std::hex << c;
        uint32_t v;
        if (c <= 0xffff) {
            v = f.is16 ? UTRIE_GET16_FROM_BMP(&t, c) : UTRIE_GET32_FROM_BMP(&t, c);
        } else {
            // Splits a supplementary code point into its surrogates: 0x1f600 >> 10 is 0x7d, which
            // gives lead 0xd83d, and the low ten bits 0x200 give trail 0xde00.
            UChar lead = (UChar)((c >> 10) + 0xd7c0), trail = (UChar)(0xdc00 | (c & 0x3ff));
            if (f.is16) {
                UTRIE_GET16_FROM_PAIR(&t, lead, trail, v);
            } else {
                UTRIE_GET32_FROM_PAIR(&t, lead, trail, v);
            }
        }
        ASSERT_EQ(ref[c], v) << std::hex << c;
        // The inline lookup takes the lead unit's value as a bare offset into 16-bit data, so it
        // applies to neither the flagged folding nor the 32-bit tries.
        if (f.is16 && !f.flaggedFolding) {
            ASSERT_EQ(ref[c], utrie_lookup16DefaultFolding(&t, c)) << std::hex << c;
        }
        if (f.latin1Linear && c <= 0xff) {
            // This macro bypasses the index, which works only when the Latin-1 data lies in one
            // contiguous stretch.
            ASSERT_EQ(ref[c], f.is16 ? UTRIE_GET16_LATIN1(&t, c) : UTRIE_GET32_LATIN1(&t, c));
        }
    }
    // Values on either side of the code point range read as the initial value instead of failing.
    EXPECT_EQ(f.initialValue, lookup(t, -1));
    EXPECT_EQ(f.initialValue, lookup(t, kCodePoints));
    if (f.is16 && !f.flaggedFolding) {
        EXPECT_EQ(f.initialValue, utrie_lookup16DefaultFolding(&t, -1));
        EXPECT_EQ(f.initialValue, utrie_lookup16DefaultFolding(&t, kCodePoints));
    }

    // Lead surrogate code units: those of code points with data fold to an
    // offset; a lead unit looked up as a code unit never reads code point data.
    for (UChar32 lead = 0xd800; lead < 0xdc00; ++lead) {
        uint32_t v = f.is16 ? UTRIE_GET16_FROM_LEAD(&t, lead) : UTRIE_GET32_FROM_LEAD(&t, lead);
        // Undoes the surrogate formula to find the first code point of the lead unit: 0xd83d -
        // 0xd7c0 = 0x7d, shifted left by ten is 0x1f400.
        UChar32 first = (lead - 0xd7c0) << 10;
        bool hasData = false;
        for (UChar32 c = first; c < first + 0x400 && !hasData; ++c) {
            hasData = ref[c] != f.initialValue;
        }
        if (hasData) {
            EXPECT_GT(t.getFoldingOffset(v), 0) << std::hex << lead;
        } else if (v != f.leadUnitValue) {
            // A lead unit without data may hold leadUnitValue or something else, such as the 0
            // that the fold callback returns when a block was written with initial values.
            // Whatever it holds must not decode to a usable offset.
            EXPECT_LE(t.getFoldingOffset(v), 0) << std::hex << lead;
        }
    }

    // UTF-16 text forward and backward: all code points but the surrogates.
    std::u16string text;
    for (UChar32 c = 0; c < kCodePoints; ++c) {
        if (c <= 0xffff) {
            // Surrogate code points are left out because a lone lead followed by a trail would be
            // read as a pair, and the text would no longer match the count of expected code
            // points.
            if ((c & 0xf800) != 0xd800) {
                text.push_back((char16_t)c);
            }
        } else {
            text.push_back((char16_t)((c >> 10) + 0xd7c0));
            text.push_back((char16_t)(0xdc00 | (c & 0x3ff)));
        }
    }
    const UChar *p = text.data(), *limit = text.data() + text.size();
    for (UChar32 expected = 0; p < limit; ++expected) {
        // Jumps over the gap left in the text. The mask keeps the high bits because expected grows
        // past 16 bits: with 0xf800 alone, 0x1d800 would look like a surrogate.
        if ((expected & 0xfffff800) == 0xd800) {
            expected = 0xe000;
        }
        UChar32 c, c2;
        uint32_t v;
        if (f.is16) {
            // The macro moves p by one unit or by two for a pair, so the loop ends exactly at
            // limit only if the pairs are recognized.
            UTRIE_NEXT16(&t, p, limit, c, c2, v);
        } else {
            UTRIE_NEXT32(&t, p, limit, c, c2, v);
        }
        ASSERT_EQ(ref[expected], v) << std::hex << expected;
    }
    p = limit;
    // Walks down from the last code point and crosses the surrogate gap from 0xe000 to 0xd7ff. p
    // starts at the end and each macro call moves it back over one code point.
    for (UChar32 expected = 0x10ffff; p > text.data(); --expected) {
        if ((expected & 0xfffff800) == 0xd800) {
            expected = 0xd7ff;
        }
        UChar32 c, c2;
        uint32_t v;
        if (f.is16) {
            UTRIE_PREVIOUS16(&t, text.data(), p, c, c2, v);
        } else {
            UTRIE_PREVIOUS32(&t, text.data(), p, c, c2, v);
        }
        ASSERT_EQ(ref[expected], v) << std::hex << expected;
    }

    // Enumeration gives exactly the maximal runs of the map, raw and mapped.
    std::vector<Range> runs = expectedRanges(ref, [](uint32_t v) { return v; });
    EXPECT_GT(runs.size(), 300u) << "a map worth the test";
    // 2080 is 2048 BMP entries plus 32 for the lead surrogate code points. Exceeding 2080 + 1024
    // therefore means more than 32 folded blocks of 32 entries.
    EXPECT_GT(t.indexLength, 2080 + 32 * 32) << "many folded supplementary blocks";
    EXPECT_EQ(runs, enumerate(t));
    // Mapping to the lowest bit makes neighbouring runs such as 1 and 3 equal, so they must come
    // out as one range.
    EXPECT_EQ(expectedRanges(ref, [](uint32_t v) { return v & 1; }),
              enumerate(t, [](const void *, uint32_t v) -> uint32_t { return v & 1; }));

    // Serializing again writes the same bytes; the builder is now read-only.
    Serialized again = serialize(b, f.is16, nullptr, nullptr);
    // The second call passes no fold callback even for the flagged forms, and the bytes still
    // match, because folding was done by the first call and is not repeated.
    EXPECT_EQ(s.words, again.words);
    EXPECT_FALSE(utrie_set32(b, 0x41, 1));
    EXPECT_FALSE(utrie_setRange32(b, 0, 10, 1, true));
    UBool inBlockZero = false;
    // After serialization the builder can no longer look up code points. It answers 0 here
    // whatever the form's initial value is, and reports the zero block.
    EXPECT_EQ(0u, utrie_get32(b, 0x41, &inBlockZero));
    EXPECT_TRUE(inBlockZero);
    EXPECT_EQ(nullptr, utrie_clone(nullptr, b, nullptr, 0));
    utrie_close(b);
}

INSTANTIATE_TEST_SUITE_P(Forms, TrieRoundTrip, ::testing::ValuesIn(kForms));

// ---- Fixed cases -----------------------------------------------------------

TEST(TrieBuilder, OneSupplementaryValueFoldsIntoOneIndexBlock) {
    UTrieBuilder *b = utrie_open(nullptr, nullptr, 1024, 0, 0, false);
    ASSERT_NE(nullptr, b);
    ASSERT_TRUE(utrie_set32(b, 0x10000, 7));
    Serialized s = serialize(b, true, nullptr, nullptr);
    // BMP (2048) + lead surrogate code points (32) + one folded block (32)
    EXPECT_EQ(2112, s.trie.indexLength);
    // The three lookups cover the value, its neighbour in the same data block, and the first code
    // point of the next lead unit, which has no folded block.
    EXPECT_EQ(7u, utrie_lookup16(&s.trie, 0x10000));
    EXPECT_EQ(0u, utrie_lookup16(&s.trie, 0x10001));
    EXPECT_EQ(0u, utrie_lookup16(&s.trie, 0x10400));
    // The folded block comes right after the fixed part of the index, at 2048 + 32 = 2080, and the
    // default folding stores that position as the value of the lead unit.
    EXPECT_EQ(2080, utrie_defaultGetFoldingOffset(UTRIE_GET16_FROM_LEAD(&s.trie, 0xd800)));
    EXPECT_EQ(0u, UTRIE_GET16_FROM_LEAD(&s.trie, 0xd801));
    // the data: initial-value block, the block holding the 7, the lead unit block
    EXPECT_EQ(96, s.trie.dataLength);
    utrie_close(b);
}

TEST(TrieBuilder, EqualSupplementaryIndexBlocksAreFoldedOnce) {
    UTrieBuilder *b = utrie_open(nullptr, nullptr, 4096, 0, 0, false);
    ASSERT_NE(nullptr, b);
    // The same two blocks are filled at the same distance from the start of three lead units,
    // 0xd800, 0xd840 and 0xdbff, so their index blocks are identical.
    for (UChar32 base : {0x10000, 0x20000, 0x10fc00}) {
        ASSERT_TRUE(utrie_setRange32(b, base + 0x20, base + 0x60, 5, true));
    }
    Serialized s = serialize(b, false, nullptr, nullptr);
    // Three separate folded blocks would give 2080 + 96 = 2176 entries; sharing one gives 2112.
    EXPECT_EQ(2112, s.trie.indexLength);
    EXPECT_EQ(UTRIE_GET32_FROM_LEAD(&s.trie, 0xd800), UTRIE_GET32_FROM_LEAD(&s.trie, 0xdbff));
    EXPECT_EQ(5u, utrie_lookup32(&s.trie, 0x10fc20));
    EXPECT_EQ(0u, utrie_lookup32(&s.trie, 0x10fc60));
    utrie_close(b);
}

TEST(TrieBuilder, RangeOverEverythingAllocatesOneSharedBlock) {
    struct Case {
        bool latin1Linear;
        // Data entries in use before and after the fill. Latin-1 linear adds 256 entries to the
        // initial block of 32, which makes 288, and the shared block brings that to 320.
        int32_t before, after;
        const char *why;
    } cases[] = {
        {false, 32, 64, "initial block + one shared block"},
        {true, 288, 320, "Latin-1 blocks are private and filled; one shared block for the rest"},
    };
    for (const Case &c : cases) {
        UTrieBuilder *b = utrie_open(nullptr, nullptr, 100000, 0, 0, c.latin1Linear);
        ASSERT_NE(nullptr, b);
        int32_t length = 0;
        ASSERT_NE(nullptr, utrie_getData(b, &length));
        EXPECT_EQ(c.before, length) << c.why;
        // The length grows by just one block because all whole blocks outside the private ones
        // refer to the same filled block.
        ASSERT_TRUE(utrie_setRange32(b, 0, kCodePoints, 9, true));
        utrie_getData(b, &length);
        EXPECT_EQ(c.after, length) << c.why;
        EXPECT_EQ(9u, utrie_get32(b, 0x10ffff, nullptr));
        utrie_close(b);
    }
}

TEST(TrieBuilder, RangeWithoutOverwriteFillsOnlyInitialValues) {
    UTrieBuilder *b = utrie_open(nullptr, nullptr, 100000, 0, 0, false);
    ASSERT_NE(nullptr, b);
    ASSERT_TRUE(utrie_set32(b, 0x41, 1));
    ASSERT_TRUE(utrie_setRange32(b, 0x1000, 0x2000, 2, true));  // a shared block
    // Covers three situations at once: a block with one value set, untouched blocks, and blocks
    // sharing the value 2. The fill has to leave 0x41 and 0x1000..0x1fff alone and stop before
    // 0x3000.
    ASSERT_TRUE(utrie_setRange32(b, 0, 0x3000, 3, false));
    EXPECT_EQ(1u, utrie_get32(b, 0x41, nullptr));
    EXPECT_EQ(3u, utrie_get32(b, 0x42, nullptr));
    EXPECT_EQ(2u, utrie_get32(b, 0x1000, nullptr));
    EXPECT_EQ(2u, utrie_get32(b, 0x1fff, nullptr));
    EXPECT_EQ(3u, utrie_get32(b, 0x2fff, nullptr));
    EXPECT_EQ(0u, utrie_get32(b, 0x3000, nullptr));
    utrie_close(b);
}

TEST(TrieBuilder, LeadUnitValueIsSeparateFromLeadSurrogateCodePoints) {
    UTrieBuilder *b = utrie_open(nullptr, nullptr, 1024, 0, 0x1234, false);
    ASSERT_NE(nullptr, b);
    ASSERT_TRUE(utrie_set32(b, 0xdbff, 6));  // the code point, not the unit
    // 0x1234 lacks the flag bit, so flaggedOffset reads it as no data. The default folding would
    // have taken it for an offset.
    Serialized s = serialize(b, true, foldFlagged, flaggedOffset);
    EXPECT_EQ(0x1234u, UTRIE_GET16_FROM_LEAD(&s.trie, 0xd800));
    EXPECT_EQ(0x1234u, UTRIE_GET16_FROM_LEAD(&s.trie, 0xdbff));
    EXPECT_EQ(0u, UTRIE_GET16_FROM_BMP(&s.trie, 0xd800));
    // Code point 0xdbff and code unit 0xdbff go through different index entries, so the 6 set
    // above appears here and not in the lookup by lead unit.
    EXPECT_EQ(6u, UTRIE_GET16_FROM_BMP(&s.trie, 0xdbff));
    EXPECT_EQ(0u, utrie_lookup16(&s.trie, 0x10000));
    utrie_close(b);
}

TEST(TrieBuilder, EnumerationOfOneRange) {
    UTrieBuilder *b = utrie_open(nullptr, nullptr, 1024, 0, 0, true);
    ASSERT_NE(nullptr, b);
    ASSERT_TRUE(utrie_setRange32(b, 0x41, 0x5b, 4, true));
    Serialized s = serialize(b, true, nullptr, nullptr);
    std::vector<Range> expected = {{0, 0x41, 0}, {0x41, 0x5b, 4}, {0x5b, kCodePoints, 0}};
    EXPECT_EQ(expected, enumerate(s.trie));
    // enumRange returning false stops at once
    int calls = 0;
    // A lambda without captures converts to the plain function pointer utrie_enum takes, so the
    // counter has to travel through the context.
    utrie_enum(
        &s.trie, nullptr,
        [](const void *ctx, UChar32, UChar32, uint32_t) -> UBool {
            ++*static_cast<int *>(const_cast<void *>(ctx));
            return false;
        },
        &calls);
    EXPECT_EQ(1, calls);
    // collectRange must not be called here, since the context is an int and not a vector.
    utrie_enum(nullptr, nullptr, collectRange, &calls);  // nothing
    utrie_close(b);
}

// Index entries that share a data block: the walk skips a block it has just
// seen only while that block holds one value, so a block whose value changes
// at its first, second or last entry is walked again each time.
TEST(TrieBuilder, EnumerationOfSharedBlocksKeepsEveryChange) {
    // One write to the builder, half-open, mirrored in the reference map.
    struct Set {
        UChar32 start, limit;
        uint32_t value;
    };
    // The first write fills four blocks of 32, at 0x1000, 0x1020, 0x1040 and 0x1060. The later
    // ones change two or three of them in the same way, so serialization can let them share one
    // data block.
    struct Case {
        std::vector<Set> sets;  // applied in order, overwriting
        const char *why;
    } cases[] = {
        {{{0x1000, 0x1080, 2}, {0x1000, 0x1001, 1}, {0x1020, 0x1021, 1}, {0x1040, 0x1041, 1}},
         "change at the first entry of a shared block"},
        {{{0x1000, 0x1080, 2}, {0x1001, 0x1002, 1}, {0x1021, 0x1022, 1}, {0x1041, 0x1042, 1}},
         "change at the second entry of a shared block"},
        {{{0x1000, 0x1080, 2}, {0x1001, 0x1020, 1}, {0x1021, 0x1040, 1}},
         "every entry after the first differs from it"},
        {{{0x1000, 0x1080, 2}, {0x101f, 0x1020, 1}, {0x103f, 0x1040, 1}, {0x105f, 0x1060, 1}},
         "change at the last entry of a shared block"},
        {{{0x1000, 0x1080, 2}}, "one value throughout: the blocks merge into one range"},
    };
    for (const Case &c : cases) {
        for (bool is16 : {true, false}) {
            UTrieBuilder *b = utrie_open(nullptr, nullptr, 4096, 0, 0, false);
            ASSERT_NE(nullptr, b);
            std::vector<uint32_t> ref(kCodePoints, 0);
            for (const Set &set : c.sets) {
                ASSERT_TRUE(utrie_setRange32(b, set.start, set.limit, set.value, true));
                std::fill(ref.begin() + set.start, ref.begin() + set.limit, set.value);
            }
            Serialized s = serialize(b, is16, nullptr, nullptr);
            // Confirms that the first two blocks really were merged; otherwise the enumeration
            // would not exercise shared blocks at all.
            EXPECT_EQ(s.trie.index[0x1000 >> UTRIE_SHIFT], s.trie.index[0x1020 >> UTRIE_SHIFT])
                << c.why << ": the blocks are shared";
            EXPECT_EQ(expectedRanges(ref, [](uint32_t v) { return v; }), enumerate(s.trie))
                << c.why << (is16 ? " (16-bit)" : " (32-bit)");
            utrie_close(b);
        }
    }
}

TEST(TrieBuilder, ArgumentsAndLimits) {
    // 31 is one entry short of a data block, and 1023 is one less than the capacity of 1024 that
    // opens a Latin-1 linear trie elsewhere in these tests.
    EXPECT_EQ(nullptr, utrie_open(nullptr, nullptr, 31, 0, 0, false));
    EXPECT_EQ(nullptr, utrie_open(nullptr, nullptr, 1023, 0, 0, true));

    // A caller-supplied record and data array.
    static UTrieBuilder record;
    // Room for exactly two blocks of 32: the initial-value block and one more.
    std::vector<uint32_t> data(64);
    UTrieBuilder *b = utrie_open(&record, data.data(), 64, 0, 0, false);
    ASSERT_EQ(&record, b);
    // The two flags record who owns the storage, so that utrie_close does not free the static
    // record or the vector's array.
    EXPECT_FALSE(b->isAllocated);
    EXPECT_FALSE(b->isDataAllocated);
    EXPECT_FALSE(utrie_set32(b, -1, 1));
    EXPECT_FALSE(utrie_set32(b, kCodePoints, 1));
    // A start above the limit is refused, while an equal start and limit is accepted as having
    // nothing to do. kCodePoints is a valid limit, so kCodePoints + 1 is the first one rejected.
    EXPECT_FALSE(utrie_setRange32(b, 5, 4, 1, true));
    EXPECT_FALSE(utrie_setRange32(b, 0, kCodePoints + 1, 1, true));
    EXPECT_TRUE(utrie_setRange32(b, 5, 5, 1, true)) << "an empty range";
    UBool inBlockZero = false;
    EXPECT_EQ(0u, utrie_get32(b, kCodePoints, &inBlockZero));
    EXPECT_TRUE(inBlockZero);
    ASSERT_TRUE(utrie_set32(b, 0x41, 1));  // takes the one free block
    // 0x40..0x5f form one block, so this write needs no new storage, whereas 0x60 begins the next
    // block.
    EXPECT_TRUE(utrie_set32(b, 0x5f, 2)) << "the same block";
    EXPECT_FALSE(utrie_set32(b, 0x60, 3)) << "the data array is full";
    // The refused write left 0x60 in the initial block, so the builder is still consistent and can
    // be used further.
    EXPECT_EQ(0u, utrie_get32(b, 0x60, &inBlockZero));
    EXPECT_TRUE(inBlockZero);

    // A clone is independent of its original.
    UTrieBuilder *copy = utrie_clone(nullptr, b, nullptr, 0);
    ASSERT_NE(nullptr, copy);
    // With no record or data passed in, the clone allocates both, even though its original uses
    // storage supplied by the caller.
    EXPECT_TRUE(copy->isAllocated && copy->isDataAllocated);
    EXPECT_EQ(2u, utrie_get32(copy, 0x5f, nullptr));
    ASSERT_TRUE(utrie_set32(copy, 0x41, 9));
    EXPECT_EQ(1u, utrie_get32(b, 0x41, nullptr));
    utrie_close(copy);
    EXPECT_EQ(nullptr, utrie_clone(nullptr, nullptr, nullptr, 0));

    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(0, utrie_serialize(nullptr, nullptr, 0, nullptr, true, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    // A null destination is accepted only as a preflight with capacity 0; a positive or negative
    // capacity is an argument error.
    EXPECT_EQ(0, utrie_serialize(b, nullptr, 10, nullptr, true, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(0, utrie_serialize(b, nullptr, -1, nullptr, true, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    // A failure already in status makes the call return 0 and leave the earlier error as it was.
    status = U_MEMORY_ALLOCATION_ERROR;
    EXPECT_EQ(0, utrie_serialize(b, nullptr, 0, nullptr, true, &status));
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
    utrie_close(b);
    EXPECT_EQ(nullptr, utrie_getData(nullptr, nullptr));
    utrie_close(nullptr);
}

TEST(TrieBuilder, FoldingFailuresAreReportedEveryTime) {
    // No room for the block of a lead unit value that differs.
    {
        // 64 entries are the initial block and the block of 0x41. Lead units must read 5 while the
        // initial value is 0, which takes a third block.
        UTrieBuilder *b = utrie_open(nullptr, nullptr, 64, 0, 5, false);
        ASSERT_NE(nullptr, b);
        ASSERT_TRUE(utrie_set32(b, 0x41, 1));
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(0, utrie_serialize(b, nullptr, 0, nullptr, true, &status));
        EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
        status = U_ZERO_ERROR;
        EXPECT_EQ(0, utrie_serialize(b, nullptr, 0, nullptr, true, &status))
            << "a half-folded trie is never written";
        // The second attempt reports a different error even though status was reset, because the
        // builder remembers that its folding failed partway.
        EXPECT_EQ(U_INVALID_STATE_ERROR, status);
        utrie_close(b);
    }
    // Every lead surrogate with its own index block: more than fit.
    {
        UTrieBuilder *b =
            utrie_open(nullptr, nullptr, UTRIE_MAX_BUILD_TIME_DATA_LENGTH, 0, 0, false);
        ASSERT_NE(nullptr, b);
        // Stepping by 0x400 touches each of the 1024 lead units once. The values all differ, so no
        // two index blocks can be shared, and the folded part alone would take 1024 * 32 = 32768
        // entries.
        for (UChar32 c = 0x10000; c < kCodePoints; c += 0x400) {
            ASSERT_TRUE(utrie_set32(b, c, (uint32_t)c));  // a distinct block per lead
        }
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(0, utrie_serialize(b, nullptr, 0, nullptr, false, &status));
        EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, status);
        utrie_close(b);
    }
}

TEST(TrieBuilder, DataTooLongForSixteenBitIndexEntries) {
    UTrieBuilder *b = utrie_open(nullptr, nullptr, UTRIE_MAX_BUILD_TIME_DATA_LENGTH, 0, 0, false);
    ASSERT_NE(nullptr, b);
    for (UChar32 c = 0; c < 0x40000; ++c) {
        // Adding 1 keeps the first value away from the initial value 0, so all 0x2000 blocks need
        // storage of their own.
        ASSERT_TRUE(utrie_set32(b, c, (uint32_t)c + 1));  // no two blocks alike
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length16 = utrie_serialize(b, nullptr, 0, nullptr, true, &status);
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, status) << "16-bit: index + data >= 0x40000";
    EXPECT_GT(length16, 0) << "the length is still computed";
    status = U_ZERO_ERROR;
    // An index entry is 16 bits holding a position shifted right by 2, so it reaches at most
    // 0xffff << 2 = 0x3fffc. The distinct data alone exceeds that, so wider values do not help.
    utrie_serialize(b, nullptr, 0, nullptr, false, &status);
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, status) << "32-bit: data >= 0x40000 too";
    utrie_close(b);
}

// ---- Dummy tries ----------------------------------------------------------

TEST(TrieDummy, EveryFormAnswersItsTwoValues) {
    struct Case {
        bool is16;
        uint32_t initialValue, leadUnitValue;
        // 288 is the initial block of 32 plus 256 Latin-1 entries. A lead unit value that differs
        // from the initial value needs another block, giving 320.
        int32_t dataLength;
    } cases[] = {
        {true, 0, 0, 288},
        {true, 7, 0x8000, 320},  // 0x8000 as offset is out of range
        {false, 0x12345678, 0x12345678, 288},
        {false, 3, 4, 320},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.is16 << " " << c.initialValue << " " << c.leadUnitValue);
        UTrie t{};
        UErrorCode status = U_ZERO_ERROR;
        // With no room the call returns the needed length and also sets the overflow error, unlike
        // utrie_serialize, whose preflight leaves status alone.
        int32_t needed = utrie_unserializeDummy(&t, nullptr, 0, c.initialValue, c.leadUnitValue,
                                                c.is16, &status);
        EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
        // Index entries take two bytes in both widths. The first case needs 4160 + 2 * 288 = 4736
        // bytes, the last one 4160 + 4 * 320 = 5440.
        EXPECT_EQ(2 * 2080 + (c.is16 ? 2 : 4) * c.dataLength, needed);
        // The non-zero fill makes entries that were left unwritten show up as wrong values instead
        // of passing for 0.
        std::vector<uint32_t> buffer((needed + 3) / 4, 0xaaaaaaaa);
        status = U_ZERO_ERROR;
        ASSERT_EQ(needed, utrie_unserializeDummy(&t, buffer.data(), needed, c.initialValue,
                                                 c.leadUnitValue, c.is16, &status));
        ASSERT_EQ(U_ZERO_ERROR, status);
        EXPECT_EQ(2080, t.indexLength);
        EXPECT_EQ(c.dataLength, t.dataLength);
        EXPECT_TRUE(t.isLatin1Linear);
        uint32_t lead =
            c.is16 ? UTRIE_GET16_FROM_LEAD(&t, 0xdabc) : UTRIE_GET32_FROM_LEAD(&t, 0xdabc);
        EXPECT_EQ(c.leadUnitValue, lead);
        // 0xd800 is read as a code point here, so it gives the initial value and not the lead unit
        // value. For the supplementary ones the lead unit value acts as an offset: 4 lands among
        // BMP index entries, which also lead to the initial value.
        for (UChar32 cp : {0, 0xff, 0xd800, 0xffff, 0x10000, 0x10ffff}) {
            EXPECT_EQ(c.initialValue, lookup(t, cp)) << std::hex << cp;
        }
        for (UChar32 cp = 0; cp <= 0xff; ++cp) {
            EXPECT_EQ(c.initialValue,
                      c.is16 ? UTRIE_GET16_LATIN1(&t, cp) : UTRIE_GET32_LATIN1(&t, cp));
        }
        std::vector<Range> expected = {{0, kCodePoints, c.initialValue}};
        EXPECT_EQ(expected, enumerate(t));
    }
}

// ---- Untrusted serialized bytes -------------------------------------------

class TrieUnserialize : public ::testing::Test {
protected:
    // Builds one small trie with a Latin-1 range and one supplementary value, so that the bytes
    // include a folded index block, and serializes it in both widths. The results own their bytes,
    // so the builder can be closed here.
    void SetUp() override {
        UTrieBuilder *b = utrie_open(nullptr, nullptr, 100000, 0, 0, true);
        ASSERT_NE(nullptr, b);
        utrie_setRange32(b, 0x41, 0x5b, 1, true);
        utrie_set32(b, 0x1f600, 2);
        valid16 = serialize(b, true, nullptr, nullptr);
        valid32 = serialize(b, false, nullptr, nullptr);
        utrie_close(b);
    }

    // Reads the bytes into a fresh record and returns the status. A non-zero byteOffset shifts the
    // start to test alignment; the caller must leave room for offset plus length.
    static UErrorCode unserialize(const std::vector<uint32_t> &words, int32_t length,
                                  int32_t byteOffset = 0) {
        UTrie t{};
        UErrorCode status = U_ZERO_ERROR;
        int32_t result = utrie_unserialize(
            &t, reinterpret_cast<const uint8_t *>(words.data()) + byteOffset, length, &status);
        // Each rejection in these tests also checks that a failed call returns -1 and leaves no
        // pointer to the bad bytes.
        if (U_FAILURE(status)) {
            EXPECT_EQ(-1, result);
            EXPECT_EQ(nullptr, t.index) << "the record is untouched on failure";
        }
        return status;
    }

    // Overwrites four bytes in host byte order, as the trie's own header words are stored. memcpy
    // avoids accessing the words through another type.
    static void setWord(std::vector<uint32_t> &w, int byteOffset, uint32_t v) {
        std::memcpy(reinterpret_cast<uint8_t *>(w.data()) + byteOffset, &v, 4);
    }

    Serialized valid16, valid32;
};

TEST_F(TrieUnserialize, EveryTruncationIsRejected) {
    for (const Serialized *s : {&valid16, &valid32}) {
        // Cutting at each length covers the header, the index and the data in turn, including cuts
        // in the middle of an entry.
        for (int32_t length = 0; length < s->length; ++length) {
            ASSERT_EQ(U_INVALID_FORMAT_ERROR, unserialize(s->words, length)) << length;
        }
        EXPECT_EQ(U_ZERO_ERROR, unserialize(s->words, s->length));
        EXPECT_EQ(U_ZERO_ERROR, unserialize(s->words, s->length + 1)) << "extra bytes are fine";
    }
}

TEST_F(TrieUnserialize, BadHeadersAndIndexesAreRejected) {
    struct Case {
        // Offsets 0, 4, 8 and 12 hold the signature, the options, the index length and the data
        // length; the index begins at 16.
        int byteOffset;  // into the serialized 16-bit trie
        uint32_t value;
        const char *why;
    } cases[] = {
        {0, 0x65697254, "signature in the other byte order"},
        {4, 0x226, "shift 6"},
        {4, 0x235, "index shift 3"},
        {8, 2048, "index without the lead surrogate code points"},
        {8, 0x7fffffff, "index longer than the bytes (no overflow)"},
        {8, 0xffffffff, "negative index length"},
        {12, 0xffffffff, "negative data length"},
        {12, 0x40000000, "data longer than the bytes (no overflow)"},
        {12, 287, "Latin-1 linear data shorter than its blocks"},
        {16, 0xffffffff, "index entries pointing past the data"},
    };
    for (const Case &c : cases) {
        // A fresh copy per case means that one field is wrong at a time, so the rejection comes
        // from that field.
        std::vector<uint32_t> w = valid16.words;
        setWord(w, c.byteOffset, c.value);
        EXPECT_EQ(U_INVALID_FORMAT_ERROR, unserialize(w, valid16.length)) << c.why;
    }
    // An index entry naming the last whole block of its array is fine; one
    // starting less than a block before the end names a block that runs past it.
    for (const Serialized *v : {&valid16, &valid32}) {
        // Entries of a 16-bit trie count from the start of the index, with the data behind it in
        // the same array, so their bound is the sum of both lengths. Entries of a 32-bit trie
        // count within the data array alone.
        const int32_t arrayLength = v->trie.data32 != nullptr
                                        ? v->trie.dataLength
                                        : v->trie.indexLength + v->trie.dataLength;
        // Entries address positions in steps of 4, so length - 28 is the first start whose 32
        // entries run past the end, by 4, and length - 4 is the last start inside the array.
        for (int32_t start :
             {arrayLength - UTRIE_DATA_BLOCK_LENGTH, arrayLength - 28, arrayLength - 4}) {
            std::vector<uint32_t> w = v->words;
            uint16_t entry = (uint16_t)(start >> UTRIE_INDEX_SHIFT);
            std::memcpy(reinterpret_cast<uint8_t *>(w.data()) + 16, &entry, 2);
            EXPECT_EQ(start + UTRIE_DATA_BLOCK_LENGTH <= arrayLength ? U_ZERO_ERROR
                                                                     : U_INVALID_FORMAT_ERROR,
                      unserialize(w, v->length))
                << "block at " << start << " of " << arrayLength;
        }
    }
    // A 32-bit trie whose data array is misaligned.
    std::vector<uint32_t> w(valid32.words.size() + 1);
    // The extra word leaves room for the shift. Two bytes keep the 16-bit index aligned but put
    // the 32-bit data at an address that is not a multiple of 4.
    std::memcpy(reinterpret_cast<uint8_t *>(w.data()) + 2, valid32.words.data(), valid32.length);
    EXPECT_EQ(U_INVALID_FORMAT_ERROR, unserialize(w, valid32.length, 2));

    UTrie t{};
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(-1, utrie_unserialize(&t, nullptr, 100, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    // An incoming failure is kept and nothing is read, even though the bytes are well formed; a
    // null status pointer also gives -1.
    status = U_INVALID_STATE_ERROR;
    EXPECT_EQ(-1, utrie_unserialize(&t, valid16.bytes(), valid16.length, &status));
    EXPECT_EQ(U_INVALID_STATE_ERROR, status);
    EXPECT_EQ(-1, utrie_unserialize(&t, valid16.bytes(), valid16.length, nullptr));
}

TEST_F(TrieUnserialize, WildFoldingOffsetsStayInsideTheIndex) {
    // A lead unit value that, as a folding offset, points past the index:
    // its code points read as the initial value, enumeration stays inside.
    std::vector<uint32_t> w = valid32.words;
    UTrie t{};
    UErrorCode status = U_ZERO_ERROR;
    ASSERT_GT(utrie_unserialize(&t, w.data(), valid32.length, &status), 0);
    // Finds the data block of the code unit 0xd83d, the lead of U+1F600, by the same steps as a
    // lookup: index entry, then shift. The low five bits then pick the entry in the block.
    int32_t block = t.index[0xd83d >> UTRIE_SHIFT] << UTRIE_INDEX_SHIFT;
    const_cast<uint32_t *>(t.data32)[block + (0xd83d & UTRIE_MASK)] = 0x7fffffff;
    // This was 2 before the change. The offset is checked against the index length, so the lookup
    // falls back to the initial value.
    EXPECT_EQ(0u, utrie_lookup32(&t, 0x1f600));
    // The 2 at 0x1f600 is now out of reach, so everything from 0x5b upward is a single range.
    std::vector<Range> expected = {{0, 0x41, 0}, {0x41, 0x5b, 1}, {0x5b, kCodePoints, 0}};
    EXPECT_EQ(expected, enumerate(t));
}

TEST_F(TrieUnserialize, InlineDefaultFoldingChecksTheOffsetLikeTheGeneralLookup) {
    // The lead unit value of U+1F600..U+1F9FF set to offsets at and past the
    // last one that leaves room for 32 index entries: the inline lookup
    // answers as utrie_lookup16 for all 1024 code points and stays inside.
    std::vector<uint32_t> w = valid16.words;
    UTrie t{};
    UErrorCode status = U_ZERO_ERROR;
    ASSERT_GT(utrie_unserialize(&t, w.data(), valid16.length, &status), 0);
    EXPECT_EQ(2, utrie_lookup16DefaultFolding(&t, 0x1f600));
    // In a 16-bit trie the block position counts from t.index itself, so the entry is reached
    // through the index pointer. The bytes belong to the local copy w, which is not const, so
    // writing through the cast is valid.
    uint16_t *lead = const_cast<uint16_t *>(t.index) +
                     ((int32_t)t.index[0xd83d >> UTRIE_SHIFT] << UTRIE_INDEX_SHIFT) +
                     (0xd83d & UTRIE_MASK);
    const uint32_t last = (uint32_t)(t.indexLength - UTRIE_SURROGATE_BLOCK_COUNT);
    // 1 points into the BMP part of the index and last leaves exactly 32 entries, so both are
    // followed. last + 1 is the first offset to be refused, and 0xffff is the largest a 16-bit
    // value can hold.
    for (uint32_t offset : {1u, last, last + 1, 0xffffu}) {
        *lead = (uint16_t)offset;
        // These are the 1024 code points whose lead unit is 0xd83d, so all of them go through the
        // changed entry.
        for (UChar32 c = 0x1f400; c < 0x1f800; ++c) {
            ASSERT_EQ(utrie_lookup16(&t, c), utrie_lookup16DefaultFolding(&t, c))
                << std::hex << c << " at offset " << offset;
        }
        if (offset > last) {
            // With a refused offset the value 2 of U+1F600 gives way to the initial value 0, so
            // the agreement above is not just two lookups making the same wild read.
            EXPECT_EQ(0, utrie_lookup16DefaultFolding(&t, 0x1f600)) << offset;
        }
    }
}

}  // namespace
