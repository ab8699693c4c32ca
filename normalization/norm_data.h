// zyl: the compiled-in normalization tables (normalization/generated/norm_data.cpp)
// and the constants of their layout.
#ifndef ZYL_NORMALIZATION_NORM_DATA_H
#define ZYL_NORMALIZATION_NORM_DATA_H

#include "data/trie.h"
#include "zyl/platform.h"

U_NAMESPACE_BEGIN
namespace norm {

/* Entries of the index array. */
enum {
    IX_TRIE_SIZE = 0,
    IX_EXTRA_DATA_LENGTH,
    IX_COMBINE_DATA_LENGTH,
    IX_COMBINE_FWD_COUNT,
    IX_COMBINE_BOTH_COUNT,
    IX_COMBINE_BACK_COUNT,
    IX_MIN_NFC_NO_MAYBE,
    IX_MIN_NFKC_NO_MAYBE,
    IX_MIN_NFD_NO,
    IX_MIN_NFKD_NO,
    IX_FCD_TRIE_SIZE,
    IX_AUX_TRIE_SIZE,
    IX_CANON_SET_COUNT,
    IX_TOP = 32
};

/* Main value bits. */
enum : uint32_t {
    QC_NFC = 0x11,
    QC_NFKC = 0x22,
    QC_NFD = 0x04,
    QC_NFKD = 0x08,
    QC_ANY_NO = 0x0f,
    QC_MAYBE = 0x10,
    QC_ANY_MAYBE = 0x30,
    QC_MASK = 0x3f,
    COMBINES_FWD = 0x40,
    COMBINES_BACK = 0x80,
    COMBINES_ANY = 0xc0,
    CC_SHIFT = 8,
    CC_MASK = 0xff00,
    EXTRA_SHIFT = 16,
    MIN_SPECIAL = 0xfc000000,
    SURROGATES_TOP = 0xfff00000,
    MIN_HANGUL = 0xfff00000,
    MIN_JAMO_V = 0xfff20000,
    JAMO_V_TOP = 0xfff30000,
    HANGUL_VALUE = 0xfff0000c,
    JAMO_L_VALUE = 0xfff10040,
    JAMO_V_VALUE = 0xfff200b0,
    JAMO_T_VALUE = 0xfff300b0
};

/* Extra data length word. */
enum { DECOMP_FLAG_LENGTH_HAS_CC = 0x80, DECOMP_LENGTH_MASK = 0x7f };

/* Auxiliary trie bits. */
enum { AUX_FNC_MASK = 0x3ff, AUX_COMP_EX = 0x400, AUX_UNSAFE = 0x800, AUX_NFC_SKIP_F = 0x1000 };

/* Canonical start set array header. */
enum {
    SET_INDEX_CANON_SETS_LENGTH = 0,
    SET_INDEX_CANON_BMP_TABLE_LENGTH,
    SET_INDEX_CANON_SUPP_TABLE_LENGTH,
    SET_INDEX_CJK_COMPAT_SET_START,
    SET_INDEX_UNICODE_3_2_SET_START,
    SET_INDEX_UNICODE_3_2_SET_END,
    SET_INDEX_TOP = 32
};

/* Hangul. */
enum {
    HANGUL_BASE = 0xac00,
    HANGUL_COUNT = 11172,
    JAMO_L_BASE = 0x1100,
    JAMO_L_COUNT = 19,
    JAMO_V_BASE = 0x1161,
    JAMO_V_COUNT = 21,
    JAMO_T_BASE = 0x11a7,
    JAMO_T_COUNT = 28,
    JAMO_VT_COUNT = JAMO_V_COUNT * JAMO_T_COUNT
};

/* Folding of the main trie: a lead surrogate special value names its block. */
int32_t U_CALLCONV mainFoldingOffset(uint32_t value);
/* Folding of the auxiliary trie: the low 10 bits name the block. */
int32_t U_CALLCONV auxFoldingOffset(uint32_t value);

extern const int32_t gIndexes[IX_TOP];
extern const UTrie gMainTrie;
extern const UTrie gFcdTrie;
extern const UTrie gAuxTrie;
extern const uint16_t gFcdTrieArray[];
extern const uint16_t gExtraData[];
extern const uint16_t gCombiningTable[];
extern const uint16_t gCanonStartSets[];
extern const uint8_t gDataVersion[4];

}  // namespace norm
U_NAMESPACE_END

#endif /* ZYL_NORMALIZATION_NORM_DATA_H */
