// Bidi and joining properties from the compiled-in bidi table.
#include "zyl/bidi_properties.h"

#include "props/bidi_props_data.h"
#include "zyl/char_properties.h"

// The bidi properties object: views of the generated arrays.
struct UBiDiProps {
    // Holds table lengths and limits, read through the IX_ constants.
    const int32_t *indexes;
    const UTrie *trie;
    // Sorted by code point; getMirror relies on that order to stop early.
    const uint32_t *mirrors;
    // Indexed by code point minus indexes[IX_JG_START], not by the code point itself.
    const uint8_t *joiningGroups;
    uint8_t formatVersion[4];
};

namespace {

using namespace zyl_4_1;

enum {
    IX_MIRROR_LENGTH = 3,
    IX_JG_START = 4,
    IX_JG_LIMIT = 5,
    IX_MAX_VALUES = 15,

    // From here to ESC_MIRROR_DELTA: the fields of the 16-bit trie word.
    CLASS_MASK = 0x1f,
    JT_SHIFT = 5,
    JT_MASK = 0xe0,
    JOIN_CONTROL = 1 << 10,
    BIDI_CONTROL = 1 << 11,
    IS_MIRRORED = 1 << 12,
    MIRROR_DELTA_SHIFT = 13,
    ESC_MIRROR_DELTA = -4,  // the glyph is in the mirror table

    MAX_JG_SHIFT = 16,
    MAX_JG_MASK = 0xff0000,

    MIRROR_INDEX_SHIFT = 21,
};

// Constant static data: callers of ubidi_getSingleton get a pointer to it and have nothing to
// free.
const UBiDiProps kBidiProps = {
    gBidiIndexes, &gBidiTrie, gBidiMirrors, gBidiJoiningGroups, {1, 0, 5, 2}};

// A null bdp gives the word 0, so the getters built on this need no null check of their own: they
// report class 0, joining type 0 and no flags.
inline uint16_t bidiWord(const UBiDiProps *bdp, UChar32 c) {
    if (bdp == nullptr) {
        return 0;
    }
    const UTrie *trie = bdp->trie;
    // The unsigned cast sends a negative c to the supplementary lookup instead of indexing the BMP
    // part with it.
    if ((uint32_t)c <= 0xffff) {
        return UTRIE_GET16_FROM_BMP(trie, c);
    }
    // Our tries fold by default: read inline, without the call through the record.
    return trie->getFoldingOffset == utrie_defaultGetFoldingOffset
               ? utrie_lookup16DefaultFolding(trie, c)
               : utrie_lookup16(trie, c);
}

// Drops the partner index in the upper 11 bits; the 21 bits kept can hold any code point.
inline UChar32 mirrorCodePoint(uint32_t entry) {
    return (UChar32)(entry & 0x1fffff);
}

// Needs a non-null bdp, since it reads the tables directly.
UChar32 getMirror(const UBiDiProps *bdp, UChar32 c) {
    uint16_t props = bidiWord(bdp, c);
    // The top three bits are the distance: 0x3000 gives 1, 0xf000 gives -1 and 0x9000 gives -4,
    // the escape to the table. A character without a mirror has distance 0 and maps to itself.
    int32_t delta = ((int16_t)props) >> MIRROR_DELTA_SHIFT;  // arithmetic: signed 3 bits
    if (delta != ESC_MIRROR_DELTA) {
        return c + delta;
    }
    int32_t length = bdp->indexes[IX_MIRROR_LENGTH];
    for (int32_t i = 0; i < length; ++i) {
        uint32_t m = bdp->mirrors[i];
        UChar32 c2 = mirrorCodePoint(m);
        if (c == c2) {
            // The upper bits lead to the partner's entry: 0xa02208 stands for U+2208 with its
            // partner in entry 5.
            return mirrorCodePoint(bdp->mirrors[m >> MIRROR_INDEX_SHIFT]);
        } else if (c < c2) {
            // Entries ascend, so no later one can match.
            break;
        }
    }
    return c;  // not reached with consistent data
}

// Only the start is recorded, since the next range's start marks this one's end. Returning true
// keeps the enumeration going.
UBool U_CALLCONV addRangeStart(const void *context, UChar32 start, UChar32, uint32_t) {
    const USetSink *sa = static_cast<const USetSink *>(context);
    sa->add(sa->set, start);
    return true;
}

}  // namespace

U_CAPI const UBiDiProps *U_EXPORT2 ubidi_getSingleton(UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    return &kBidiProps;
}

U_CAPI UCharDirection U_EXPORT2 ubidi_getClass(const UBiDiProps *bdp, UChar32 c) {
    return (UCharDirection)(bidiWord(bdp, c) & CLASS_MASK);
}

U_CAPI UBool U_EXPORT2 ubidi_isMirrored(const UBiDiProps *bdp, UChar32 c) {
    return (bidiWord(bdp, c) & IS_MIRRORED) != 0;
}

U_CAPI UChar32 U_EXPORT2 ubidi_getMirror(const UBiDiProps *bdp, UChar32 c) {
    // The null check has to be here because getMirror dereferences bdp.
    return bdp == nullptr ? c : getMirror(bdp, c);
}

U_CAPI UBool U_EXPORT2 ubidi_isBidiControl(const UBiDiProps *bdp, UChar32 c) {
    return (bidiWord(bdp, c) & BIDI_CONTROL) != 0;
}

U_CAPI UBool U_EXPORT2 ubidi_isJoinControl(const UBiDiProps *bdp, UChar32 c) {
    return (bidiWord(bdp, c) & JOIN_CONTROL) != 0;
}

U_CAPI UJoiningType U_EXPORT2 ubidi_getJoiningType(const UBiDiProps *bdp, UChar32 c) {
    return (UJoiningType)((bidiWord(bdp, c) & JT_MASK) >> JT_SHIFT);
}

U_CAPI UJoiningGroup U_EXPORT2 ubidi_getJoiningGroup(const UBiDiProps *bdp, UChar32 c) {
    if (bdp == nullptr) {
        return U_JG_NO_JOINING_GROUP;
    }
    UChar32 start = bdp->indexes[IX_JG_START], limit = bdp->indexes[IX_JG_LIMIT];
    // The limit is exclusive: with 0x622 and 0x782, U+0781 reads the last byte, index 351.
    if (start <= c && c < limit) {
        return (UJoiningGroup)bdp->joiningGroups[c - start];
    }
    return U_JG_NO_JOINING_GROUP;
}

U_CAPI int32_t U_EXPORT2 ubidi_getMaxValue(const UBiDiProps *bdp, int32_t which) {
    if (bdp == nullptr) {
        return -1;
    }
    // All three maxima are packed in one word: 54 << 16 | 5 << 5 | 18 is 0x3600b2, and masking
    // with 0xff0000 and shifting by 16 gives back 54.
    int32_t max = bdp->indexes[IX_MAX_VALUES];
    switch (which) {
    case UCHAR_BIDI_CLASS: return max & CLASS_MASK;
    case UCHAR_JOINING_GROUP: return (max & MAX_JG_MASK) >> MAX_JG_SHIFT;
    case UCHAR_JOINING_TYPE: return (max & JT_MASK) >> JT_SHIFT;
    default: return -1;
    }
}

U_CAPI void U_EXPORT2 ubidi_addPropertyStarts(const UBiDiProps *bdp, const USetSink *sa,
                                              UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (bdp == nullptr || sa == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // Runs of equal trie values.
    utrie_enum(bdp->trie, nullptr, addRangeStart, sa);
    // Mirroring glyphs in the table: each such code point differs from both neighbours.
    int32_t length = bdp->indexes[IX_MIRROR_LENGTH];
    // The trie pass cannot separate these: neighbouring table entries may share one word, all with
    // distance -4, and yet have different mirrors.
    for (int32_t i = 0; i < length; ++i) {
        UChar32 c = mirrorCodePoint(bdp->mirrors[i]);
        sa->addRange(sa->set, c, c + 1);
    }
    // Joining groups.
    UChar32 start = bdp->indexes[IX_JG_START], limit = bdp->indexes[IX_JG_LIMIT];
    // 0 also stands for the code points outside the array, so a first byte other than 0 makes
    // start itself a boundary.
    uint8_t prev = 0;
    for (UChar32 c = start; c < limit; ++c) {
        uint8_t jg = bdp->joiningGroups[c - start];
        if (jg != prev) {
            sa->add(sa->set, c);
            prev = jg;
        }
    }
    if (prev != 0) {
        sa->add(sa->set, limit);  // the array's last group ends at its limit
    }
}

U_CAPI UCharDirection U_EXPORT2 u_charDirection(UChar32 c) {
    // The built-in trie read here: no call through the exported ubidi_getClass.
    uint32_t u = (uint32_t)c;
    uint16_t props;
    // Below the surrogates the two-step lookup needs no special case. A negative c is a large u
    // and takes the other branch.
    if (u < 0xd800) {
        props = gBidiTrieArray[((uint32_t)gBidiTrieArray[u >> UTRIE_SHIFT] << UTRIE_INDEX_SHIFT) +
                               (u & UTRIE_MASK)];
    } else {
        props = utrie_lookup16DefaultFoldingIn(gBidiTrieArray, gBidiTrie.indexLength, 0, c);
    }
    return (UCharDirection)(props & CLASS_MASK);
}

U_CAPI UBool U_EXPORT2 u_isMirrored(UChar32 c) {
    return ubidi_isMirrored(&kBidiProps, c);
}

U_CAPI UChar32 U_EXPORT2 u_charMirror(UChar32 c) {
    // Calls the helper directly, as kBidiProps is never null.
    return getMirror(&kBidiProps, c);
}
