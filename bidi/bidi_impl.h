// The UBiDi record and the helpers shared by the paragraph resolution
// (bidi_paragraph.cpp), lines, runs and maps (bidi_line.cpp) and the
// reordered output (bidi_write.cpp).
#ifndef ZYL_BIDI_BIDI_IMPL_H
#define ZYL_BIDI_BIDI_IMPL_H

#include "props/bidi_props_data.h"
#include "zyl/bidi.h"

U_NAMESPACE_BEGIN
namespace bidi {

// Class flags: 1 << class, and masks of them (UAX #9 class names).
constexpr uint32_t flag(uint32_t dirProp) {
    return 1u << dirProp;
}

enum : uint32_t {
    L = U_LEFT_TO_RIGHT,
    R = U_RIGHT_TO_LEFT,
    EN = U_EUROPEAN_NUMBER,
    ES = U_EUROPEAN_NUMBER_SEPARATOR,
    ET = U_EUROPEAN_NUMBER_TERMINATOR,
    AN = U_ARABIC_NUMBER,
    CS = U_COMMON_NUMBER_SEPARATOR,
    B = U_BLOCK_SEPARATOR,
    S = U_SEGMENT_SEPARATOR,
    WS = U_WHITE_SPACE_NEUTRAL,
    ON = U_OTHER_NEUTRAL,
    LRE = U_LEFT_TO_RIGHT_EMBEDDING,
    LRO = U_LEFT_TO_RIGHT_OVERRIDE,
    AL = U_RIGHT_TO_LEFT_ARABIC,
    RLE = U_RIGHT_TO_LEFT_EMBEDDING,
    RLO = U_RIGHT_TO_LEFT_OVERRIDE,
    PDF = U_POP_DIRECTIONAL_FORMAT,
    NSM = U_DIR_NON_SPACING_MARK,
    BN = U_BOUNDARY_NEUTRAL,
};

enum : uint32_t {
    MASK_LTR = 0x1825,              // L, EN, AN, LRE, LRO
    MASK_RTL = 0xe002,              // R, AL, RLE, RLO
    MASK_R_AL = 0x2002,             // R, AL
    MASK_EXPLICIT = 0x1d800,        // LRE, LRO, RLE, RLO, PDF
    MASK_BN_EXPLICIT = 0x5d800,     // explicit codes and BN
    MASK_B_S = 0x180,               // B, S
    MASK_WS = 0x5db80,              // B, S, WS, BN and explicit codes: reset by L1
    MASK_POSSIBLE_N = 0x5dfd8,      // ES, ET, CS, B, S, WS, ON, BN, explicit
    MASK_EMBEDDING = 0x7dfd8,       // possible neutrals and NSM
    FLAG_MULTI_RUNS = 0x80000000u,  // an explicit code changed the level
};

// Per-parity flags: [level & 1].
constexpr uint32_t flagLR(UBiDiLevel level) {
    return (level & 1) ? flag(R) : flag(L);
}
constexpr uint32_t flagE(UBiDiLevel level) {
    return (level & 1) ? flag(RLE) : flag(LRE);
}
constexpr uint32_t flagO(UBiDiLevel level) {
    return (level & 1) ? flag(RLO) : flag(LRO);
}

// A class byte: the class in bits 0..6, the paragraph context bit 0x80 on
// every unit of a paragraph whose default level resolved to RTL.
constexpr uint8_t CONTEXT_RTL = 0x80;
inline uint8_t noContext(uint8_t dirProp) {
    return dirProp & 0x7f;
}
inline uint32_t flagNC(uint8_t dirProp) {
    return flag(dirProp & 0x7f);
}

inline bool isDefaultLevel(UBiDiLevel level) {
    return level >= UBIDI_DEFAULT_LTR;
}

// Mark flags of insert points and runs.
enum : int32_t { LRM_BEFORE = 1, LRM_AFTER = 2, RLM_BEFORE = 4, RLM_AFTER = 8 };
constexpr UChar LRM_CHAR = 0x200e;
constexpr UChar RLM_CHAR = 0x200f;

// U+200C..U+200F and U+202A..U+202E: what the remove-controls options drop.
inline bool isBidiControlChar(UChar32 c) {
    return (uint32_t)(c - 0x200c) <= 3 || (uint32_t)(c - 0x202a) <= 4;
}

// A run: logical start (bit 31: odd level), cumulative visual limit, and
// the mark flags or minus the number of bidi controls in it.
struct Run {
    int32_t logicalStart;
    int32_t visualLimit;
    int32_t insertRemove;
};
constexpr int32_t INDEX_ODD_BIT = (int32_t)(1u << 31);
inline int32_t runIndex(int32_t logicalStart) {
    return logicalStart & ~INDEX_ODD_BIT;
}
inline bool isEvenRun(int32_t logicalStart) {
    return logicalStart >= 0;
}
inline int32_t makeIndexOddPair(int32_t index, UBiDiLevel level) {
    return index | (int32_t)((uint32_t)(level & 1) << 31);
}

struct Point {
    int32_t pos;
    int32_t flag;
};

struct InsertPoints {
    int32_t capacity;
    int32_t size;
    int32_t confirmed;
    UErrorCode errorCode;
    Point *points;
};

struct ImpTabPair;

// The Bidi_Class straight from the compiled-in table: the algorithm asks for
// every character, and the table lookup inlines where a call would not.
inline uint8_t bidiClass(UChar32 c) {
    return (uint8_t)(utrie_lookup16(&gBidiTrie, c) & 0x1f);
}

// The mirroring glyph: the trie's delta (bits 15..13) when the glyph is
// near, the full lookup otherwise.
inline UChar32 mirror(UChar32 c) {
    int32_t delta = ((int16_t)utrie_lookup16(&gBidiTrie, c)) >> 13;
    return delta != -4 ? c + delta : u_charMirror(c);
}

}  // namespace bidi
U_NAMESPACE_END

struct UBiDi {
    // Self for a paragraph, the paragraph object for a line; null while a
    // paragraph is being set up and after close.
    const UBiDi *pParaBiDi;
    const UBiDiProps *bdp;

    const UChar *text;
    int32_t originalLength;  // as given to setPara
    int32_t length;          // processed length (shorter only with streaming)
    int32_t resultLength;    // after marks are inserted or controls removed

    int32_t dirPropsSize, levelsSize, parasSize, runsSize;
    uint8_t *dirPropsMemory;
    UBiDiLevel *levelsMemory;
    int32_t *parasMemory;
    zyl_4_1::bidi::Run *runsMemory;
    UBool mayAllocateText, mayAllocateRuns;

    const uint8_t *dirProps;
    UBiDiLevel *levels;

    UBool isInverse;
    UBiDiReorderingMode reorderingMode;
    uint32_t reorderingOptions;
    UBool orderParagraphsLTR;

    UBiDiLevel paraLevel;
    UBiDiLevel defaultParaLevel;  // 0, or UBIDI_DEFAULT_LTR/RTL
    const zyl_4_1::bidi::ImpTabPair *pImpTabPair;

    UBiDiDirection direction;
    uint32_t flags;
    int32_t lastArabicPos;
    int32_t trailingWSStart;

    int32_t paraCount;
    int32_t *paras;
    int32_t simpleParas[1];

    int32_t runCount;  // -1 until the runs are computed
    zyl_4_1::bidi::Run *runs;
    zyl_4_1::bidi::Run simpleRuns[1];

    zyl_4_1::bidi::InsertPoints insertPoints;
    int32_t controlCount;

    UBiDiClassCallback *fnClassCallback;
    const void *coClassCallback;
};

U_NAMESPACE_BEGIN
namespace bidi {

// A paragraph object after a successful setPara.
inline bool isValidPara(const UBiDi *b) {
    return b != nullptr && b->pParaBiDi == b;
}
// A paragraph, or a line of a paragraph.
inline bool isValidParaOrLine(const UBiDi *b) {
    return b != nullptr && (b->pParaBiDi == b ||
                            (b->pParaBiDi != nullptr && b->pParaBiDi->pParaBiDi == b->pParaBiDi));
}

// The paragraph level at index i.
inline UBiDiLevel paraLevelAt(const UBiDi *b, int32_t i) {
    return b->defaultParaLevel ? (UBiDiLevel)(b->dirProps[i] >> 7) : b->paraLevel;
}

// Makes *pMemory at least size bytes: reuses, or (re)allocates exactly size
// when allowed; false when it cannot.
bool getMemory(void **pMemory, int32_t *pSize, UBool mayAllocate, int32_t size);

inline bool getLevelsMemory(UBiDi *b, int32_t length) {
    return getMemory(reinterpret_cast<void **>(&b->levelsMemory), &b->levelsSize,
                     b->mayAllocateText, length);
}

// Computes the runs once (false and a status on failure).
bool getRuns(UBiDi *b, UErrorCode *pErrorCode);

// The marks written with the runs: at most one before and one after each
// run, however many insert points fell into it.
inline int32_t countRunMarks(const UBiDi *b) {
    int32_t marks = 0;
    for (int32_t i = 0; i < b->runCount; ++i) {
        marks += (b->runs[i].insertRemove & (LRM_BEFORE | RLM_BEFORE)) ? 1 : 0;
        marks += (b->runs[i].insertRemove & (LRM_AFTER | RLM_AFTER)) ? 1 : 0;
    }
    return marks;
}

}  // namespace bidi
U_NAMESPACE_END

#endif
