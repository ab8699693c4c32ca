// Bidi paragraph resolution (UAX #9): classes and paragraphs, explicit
// levels (X1-X10), weak and neutral types and implicit levels (W1-W7,
// N1-N2, I1-I2) by two state tables, trailing whitespace (L1), the
// reordering modes with their tables, and the runs-only mode.
#include <string.h>

#include "bidi/bidi_impl.h"
#include "foundation/memory.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

// Turns UTF-16 text into one embedding level per code unit, plus paragraph limits and an overall
// direction, for an output step that reorders. ubidi_setPara drives it: it classifies the units,
// resolves explicit levels, and for mixed text feeds level runs through two chained state machines
// before trailing whitespace is reset. The passes share the UBiDi object: class bytes carry the
// paragraph direction in their top bit, the flags word decides which passes can be skipped, and
// insert points collect marks. Mode, options and class callback must be set before ubidi_setPara,
// and the getters answer only after it has completed.
U_NAMESPACE_BEGIN
namespace bidi {

// Grow-only buffer helper; size is in bytes. A large enough block is reused as it is, and growing
// keeps the old contents, which setParaRunsOnly relies on when it enlarges the run array. On
// failure the old pointer and size stay valid, so the object can still be closed or reused.
bool getMemory(void **pMemory, int32_t *pSize, UBool mayAllocate, int32_t size) {
    if (*pMemory != nullptr && *pSize >= size) {
        return true;
    }
    if (!mayAllocate) {
        return false;
    }
    // Asks for at least one byte, so that a null result can only mean that memory ran out.
    void *memory = uprv_realloc(*pMemory, (size_t)(size > 0 ? size : 1));
    if (memory == nullptr) {
        return false;
    }
    *pMemory = memory;
    *pSize = size;
    return true;
}

// ---- The state tables ----

// Weak and neutral resolution over character classes. Rows are states,
// columns the class groups L, R, EN, AN, ON, S, B, ES, ET, CS, BN, NSM, AL
// and, last, the property the state resolves to (0..6 = L, R, EN, AN, ON,
// S, B). A cell is action << 5 | next state. The group of each class:
const uint8_t kGroupProp[] = {0, 1, 2, 7, 8, 3, 9, 6, 5, 4, 4, 10, 10, 12, 10, 10, 10, 11, 10};
// IMPTABPROPS_RES is the last column of a row, read as data and not reached by any class group (0
// to 12).
enum { IMPTABPROPS_COLUMNS = 14, IMPTABPROPS_RES = 13 };
// Worked cells: in state 1 an R finds 34 = 1<<5 | 2, so the L sequence is processed and state 2
// begins. In state 4 a CS finds 74 = 2<<5 | 10, so its index is remembered; a following EN then
// finds 4, no action, and "1.2" stays one EN sequence (W4). In state 3 an EN finds 38, state 6,
// which resolves to 3, so EN after AL becomes AN (W2).
const uint8_t kImpTabProps[][IMPTABPROPS_COLUMNS] = {
    /*  0 start  */ {1, 2, 4, 5, 7, 15, 17, 7, 9, 7, 0, 7, 3, 4},
    /*  1 L      */ {1, 34, 36, 37, 39, 47, 49, 39, 41, 39, 1, 1, 35, 0},
    /*  2 R      */ {33, 2, 36, 37, 39, 47, 49, 39, 41, 39, 2, 2, 35, 1},
    /*  3 AL     */ {33, 34, 38, 38, 40, 48, 49, 40, 40, 40, 3, 3, 3, 1},
    /*  4 EN     */ {33, 34, 4, 37, 39, 47, 49, 74, 11, 74, 4, 4, 35, 2},
    /*  5 AN     */ {33, 34, 36, 5, 39, 47, 49, 39, 41, 76, 5, 5, 35, 3},
    /*  6 AL:EN/AN */ {33, 34, 6, 6, 40, 48, 49, 40, 40, 77, 6, 6, 35, 3},
    /*  7 ON     */ {33, 34, 36, 37, 7, 47, 49, 7, 78, 7, 7, 7, 35, 4},
    /*  8 AL:ON  */ {33, 34, 38, 38, 8, 48, 49, 8, 8, 8, 8, 8, 35, 4},
    /*  9 ET     */ {33, 34, 4, 37, 7, 47, 49, 7, 9, 7, 9, 9, 35, 4},
    /* 10 EN+ES/CS */ {97, 98, 4, 101, 135, 111, 113, 135, 142, 135, 10, 135, 99, 2},
    /* 11 EN+ET  */ {33, 34, 4, 37, 39, 47, 49, 39, 11, 39, 11, 11, 35, 2},
    /* 12 AN+CS  */ {97, 98, 100, 5, 135, 111, 113, 135, 142, 135, 12, 135, 99, 3},
    /* 13 AL:EN/AN+CS */ {97, 98, 6, 6, 136, 112, 113, 136, 136, 136, 13, 136, 99, 3},
    /* 14 ON+ET  */ {33, 34, 132, 37, 7, 47, 49, 7, 14, 7, 14, 14, 35, 4},
    /* 15 S      */ {33, 34, 36, 37, 39, 15, 49, 39, 41, 39, 15, 39, 35, 5},
    /* 16 AL:S   */ {33, 34, 38, 38, 40, 16, 49, 40, 40, 40, 16, 40, 35, 5},
    /* 17 B      */ {33, 34, 36, 37, 39, 47, 17, 39, 41, 39, 17, 39, 35, 6},
};

// Implicit levels over resolved properties: columns L, R, EN, AN, ON, S, B
// and the level to add in that state; a cell is action index << 4 | state.
enum { IMPTAB_COLUMNS = 8, IMPTAB_LEVEL = 7 };
// Rows are the states reached after a sequence, so the level column belongs to the new state and
// not to the one that was left.
typedef const uint8_t ImpTab[][IMPTAB_COLUMNS];
typedef const uint8_t ImpAct[];

// Trace of R, ON, L at run level 0: R enters state 1 (+1). ON finds 20 = 1<<4 | 4, which records
// its start and gives it +1 for now. L then finds 32 = 2<<4 | 0, which goes back to the recorded
// start and writes level 0 over the neutral and the L. If R follows instead, the cell is 1 with no
// action, and the neutral keeps +1 (N1).
ImpTab kImpTabL_DEFAULT = {{0, 1, 0, 2, 0, 0, 0, 0},   {0, 1, 3, 3, 20, 20, 0, 1},
                           {0, 1, 0, 2, 21, 21, 0, 2}, {0, 1, 3, 3, 20, 20, 0, 2},
                           {32, 1, 3, 3, 4, 4, 32, 1}, {32, 1, 32, 2, 5, 5, 32, 1}};
ImpTab kImpTabR_DEFAULT = {{1, 0, 2, 2, 0, 0, 0, 0},   {1, 0, 1, 3, 20, 20, 0, 1},
                           {1, 0, 2, 2, 0, 0, 0, 1},   {1, 0, 1, 3, 5, 5, 0, 1},
                           {33, 0, 33, 3, 4, 4, 0, 0}, {1, 0, 1, 3, 5, 5, 0, 0}};
ImpTab kImpTabL_NUMBERS_SPECIAL = {{0, 2, 1, 1, 0, 0, 0, 0},
                                   {0, 2, 1, 1, 0, 0, 0, 2},
                                   {0, 2, 4, 4, 19, 0, 0, 1},
                                   {32, 2, 4, 4, 3, 3, 32, 1},
                                   {0, 2, 4, 4, 19, 19, 0, 2}};
ImpTab kImpTabL_GROUP_NUMBERS_WITH_R = {{0, 3, 17, 17, 0, 0, 0, 0},  {32, 3, 1, 1, 2, 32, 32, 2},
                                        {32, 3, 1, 1, 2, 32, 32, 1}, {0, 3, 5, 5, 20, 0, 0, 1},
                                        {32, 3, 5, 5, 4, 32, 32, 1}, {0, 3, 5, 5, 20, 0, 0, 2}};
ImpTab kImpTabR_GROUP_NUMBERS_WITH_R = {{2, 0, 1, 1, 0, 0, 0, 0},
                                        {2, 0, 1, 1, 0, 0, 0, 1},
                                        {2, 0, 20, 20, 19, 0, 0, 1},
                                        {34, 0, 4, 4, 3, 0, 0, 0},
                                        {34, 0, 4, 4, 3, 0, 0, 1}};
ImpTab kImpTabL_INVERSE_NUMBERS_AS_L = {{0, 1, 0, 0, 0, 0, 0, 0},     {0, 1, 0, 0, 20, 20, 0, 1},
                                        {0, 1, 0, 0, 21, 21, 0, 2},   {0, 1, 0, 0, 20, 20, 0, 2},
                                        {32, 1, 32, 32, 4, 4, 32, 1}, {32, 1, 32, 32, 5, 5, 32, 1}};
ImpTab kImpTabR_INVERSE_NUMBERS_AS_L = {{1, 0, 1, 1, 0, 0, 0, 0},    {1, 0, 1, 1, 20, 20, 0, 1},
                                        {1, 0, 1, 1, 0, 0, 0, 1},    {1, 0, 1, 1, 5, 5, 0, 1},
                                        {33, 0, 33, 33, 4, 4, 0, 0}, {1, 0, 1, 1, 5, 5, 0, 0}};
ImpTab kImpTabR_INVERSE_LIKE_DIRECT = {{1, 0, 2, 2, 0, 0, 0, 0},    {1, 0, 1, 2, 19, 19, 0, 1},
                                       {1, 0, 2, 2, 0, 0, 0, 1},    {33, 48, 6, 4, 3, 3, 48, 0},
                                       {33, 48, 6, 4, 5, 5, 48, 3}, {33, 48, 6, 4, 5, 5, 48, 2},
                                       {33, 48, 6, 4, 3, 3, 48, 1}};
ImpTab kImpTabL_INVERSE_LIKE_DIRECT_WITH_MARKS = {
    {0, 99, 0, 1, 0, 0, 0, 0},     {0, 99, 0, 1, 18, 48, 0, 4},    {32, 99, 32, 1, 2, 48, 32, 3},
    {0, 99, 85, 86, 20, 48, 0, 3}, {48, 67, 85, 86, 4, 48, 48, 3}, {48, 67, 5, 86, 20, 48, 48, 4},
    {48, 67, 85, 6, 20, 48, 48, 4}};
ImpTab kImpTabR_INVERSE_LIKE_DIRECT_WITH_MARKS = {
    {19, 0, 1, 1, 0, 0, 0, 0},   {35, 0, 1, 1, 2, 64, 0, 1},    {35, 0, 1, 1, 2, 64, 0, 0},
    {3, 0, 3, 54, 20, 64, 0, 1}, {83, 64, 5, 54, 4, 64, 64, 0}, {83, 64, 5, 54, 4, 64, 64, 1},
    {83, 64, 6, 6, 4, 64, 64, 3}};
ImpTab kImpTabL_INVERSE_FOR_NUMBERS_SPECIAL_WITH_MARKS = {{0, 98, 1, 1, 0, 0, 0, 0},
                                                          {0, 98, 1, 1, 0, 48, 0, 4},
                                                          {0, 98, 84, 84, 19, 48, 0, 3},
                                                          {48, 66, 84, 84, 3, 48, 48, 3},
                                                          {48, 66, 4, 4, 19, 48, 48, 4}};

// Action tables: action index to the action of processPropertySeq.
ImpAct kImpAct0 = {0, 1, 2, 3, 4, 5, 6};
// The high half of a cell is an index into one of these lists and not the action itself. Cell 35,
// index 2 and state 3, runs action 2 through kImpAct0, action 11 through kImpAct1 and action 7
// through kImpAct2. A level table therefore works only with the action list it is paired with
// below.
ImpAct kImpAct1 = {0, 1, 11, 12};
ImpAct kImpAct2 = {0, 1, 7, 8, 9, 10};

}  // namespace bidi

namespace bidi {

// The tables for even and odd run levels.
struct ImpTabPair {
    // Index 0 serves even run levels and index 1 odd ones; resolveImplicitLevels picks with
    // runLevel & 1. Both arrays must be indexed with the same parity, because the cells of a table
    // refer to its own action list.
    const uint8_t (*pImpTab[2])[IMPTAB_COLUMNS];
    const uint8_t *pImpAct[2];
};

namespace {

const ImpTabPair kPairDefault = {{kImpTabL_DEFAULT, kImpTabR_DEFAULT}, {kImpAct0, kImpAct0}};
const ImpTabPair kPairNumbersSpecial = {{kImpTabL_NUMBERS_SPECIAL, kImpTabR_DEFAULT},
                                        {kImpAct0, kImpAct0}};
const ImpTabPair kPairGroupNumbersWithR = {
    {kImpTabL_GROUP_NUMBERS_WITH_R, kImpTabR_GROUP_NUMBERS_WITH_R}, {kImpAct0, kImpAct0}};
const ImpTabPair kPairInverseNumbersAsL = {
    {kImpTabL_INVERSE_NUMBERS_AS_L, kImpTabR_INVERSE_NUMBERS_AS_L}, {kImpAct0, kImpAct0}};
const ImpTabPair kPairInverseLikeDirect = {{kImpTabL_DEFAULT, kImpTabR_INVERSE_LIKE_DIRECT},
                                           {kImpAct0, kImpAct1}};
const ImpTabPair kPairInverseLikeDirectWithMarks = {
    {kImpTabL_INVERSE_LIKE_DIRECT_WITH_MARKS, kImpTabR_INVERSE_LIKE_DIRECT_WITH_MARKS},
    {kImpAct0, kImpAct2}};
const ImpTabPair kPairInverseForNumbersSpecial = {
    {kImpTabL_NUMBERS_SPECIAL, kImpTabR_INVERSE_LIKE_DIRECT}, {kImpAct0, kImpAct1}};
const ImpTabPair kPairInverseForNumbersSpecialWithMarks = {
    {kImpTabL_INVERSE_FOR_NUMBERS_SPECIAL_WITH_MARKS, kImpTabR_INVERSE_LIKE_DIRECT_WITH_MARKS},
    {kImpAct0, kImpAct2}};

// The insert-marks option changes the tables only for the two inverse modes that have a variant
// with marks. Modes without a case of their own take the default pair.
const ImpTabPair *selectTables(const UBiDi *b) {
    bool marks = (b->reorderingOptions & UBIDI_OPTION_INSERT_MARKS) != 0;
    switch (b->reorderingMode) {
    case UBIDI_REORDER_NUMBERS_SPECIAL: return &kPairNumbersSpecial;
    case UBIDI_REORDER_GROUP_NUMBERS_WITH_R: return &kPairGroupNumbersWithR;
    case UBIDI_REORDER_INVERSE_NUMBERS_AS_L: return &kPairInverseNumbersAsL;
    case UBIDI_REORDER_INVERSE_LIKE_DIRECT:
        return marks ? &kPairInverseLikeDirectWithMarks : &kPairInverseLikeDirect;
    case UBIDI_REORDER_INVERSE_FOR_NUMBERS_SPECIAL:
        return marks ? &kPairInverseForNumbersSpecialWithMarks : &kPairInverseForNumbersSpecial;
    default: return &kPairDefault;
    }
}

// UBIDI_REORDER_INVERSE_NUMBERS_AS_L, the mode ubidi_setInverse selects, does not count here, so
// it gets neither the AL and EN remapping nor the closing marks for RTL paragraphs.
inline bool isInverseMode(UBiDiReorderingMode mode) {
    return mode == UBIDI_REORDER_INVERSE_LIKE_DIRECT ||
           mode == UBIDI_REORDER_INVERSE_FOR_NUMBERS_SPECIAL;
}

// ---- Classes and paragraphs ----

UCharDirection classOf(const UBiDi *b, UChar32 c) {
    // The callback is asked first and can decline a character by returning U_BIDI_CLASS_DEFAULT,
    // which falls through to the built-in class.
    if (b->fnClassCallback != nullptr) {
        UCharDirection dir = b->fnClassCallback(b->coClassCallback, c);
        if (dir != U_BIDI_CLASS_DEFAULT) {
            return dir;
        }
    }
    return (UCharDirection)bidiClass(c);
}

// Rewrites only the direction bit of the class bytes in [start, limit). It is needed because units
// are stored with a provisional direction before the first strong character of their paragraph is
// known.
void setContext(uint8_t *dirProps, int32_t start, int32_t limit, bool rtl) {
    for (int32_t j = start; j < limit; ++j) {
        dirProps[j] = rtl ? (uint8_t)(dirProps[j] | CONTEXT_RTL) : noContext(dirProps[j]);
    }
}

// Fills the class bytes, counts paragraphs and finds each paragraph's
// context (with a default level: from its first strong character, P2-P3).
void getDirProps(UBiDi *b) {
    const UChar *text = b->text;
    uint8_t *dirProps = b->dirPropsMemory;
    const int32_t originalLength = b->originalLength;
    const bool isDefault = isDefaultLevel(b->paraLevel);
    // Inverse modes with a default level also look at the last strong character of a paragraph, so
    // lastStrongDir is tracked beside the paragraph direction.
    const bool isDefaultInverse = isDefault && isInverseMode(b->reorderingMode);
    const bool streaming = (b->reorderingOptions & UBIDI_OPTION_STREAMING) != 0;
    const bool removeControls = (b->reorderingOptions & UBIDI_OPTION_REMOVE_CONTROLS) != 0;
    // With a default level, the low bit says which direction a paragraph gets when it has no
    // strong character at all.
    const uint8_t defaultContext = (isDefault && (b->paraLevel & 1)) ? CONTEXT_RTL : 0;

    uint32_t flags = 0;
    uint8_t paraDir = defaultContext;  // context bit of the current paragraph
    uint8_t lastStrongDir = paraDir;
    bool lookingForStrong = isDefault;
    int32_t paraStart = 0;
    int32_t lastStrongLTR = 0;  // the index after the last L (for streaming)
    b->lastArabicPos = -1;
    b->controlCount = 0;
    if (streaming) {
        b->length = 0;  // grows with each complete paragraph
    }

    // The classes that need more than their flag and class byte below.
    const uint32_t kSpecial = flag(L) | flag(R) | flag(AL) | flag(B) | flag(BN);
    // The fast loop below reads the built-in classes directly and does not count controls, so a
    // callback or the remove-controls option rules it out.
    const bool quick = b->fnClassCallback == nullptr && !removeControls;
    int32_t i = 0;
    while (i < originalLength) {
        // The first strong character can change the direction of units already stored, so the fast
        // loop waits until the search for it is over.
        if (quick && !lookingForStrong) {
            // The common case: BMP characters of the table's classes, until
            // one needs the full treatment (B, BN, a surrogate); strong
            // characters only record where they are.
            while (i < originalLength) {
                UChar u = text[i];
                // A surrogate needs its pair decoded first, and two class bytes are written for
                // it.
                if (U16_IS_SURROGATE(u)) {
                    break;
                }
                uint8_t dirProp = bidiClass(u);
                if (flag(dirProp) & kSpecial) {
                    if (dirProp == L) {
                        lastStrongDir = 0;
                        lastStrongLTR = i + 1;
                    } else if (dirProp == R) {
                        lastStrongDir = CONTEXT_RTL;
                    } else if (dirProp == AL) {
                        lastStrongDir = CONTEXT_RTL;
                        b->lastArabicPos = i;
                    } else {
                        // B or BN: i still points at the unit, so the general code below handles
                        // the same character and nothing is skipped or stored twice.
                        break;
                    }
                }
                flags |= flag(dirProp);
                dirProps[i++] = (uint8_t)(dirProp | paraDir);
            }
            if (i >= originalLength) {
                break;
            }
        }
        UChar32 c;
        // U16_NEXT moves i past the character, so from here on its last unit is at i - 1 and i is
        // the start of the next one.
        U16_NEXT(text, i, originalLength, c);
        uint8_t dirProp = (uint8_t)classOf(b, c);
        flags |= flag(dirProp);
        dirProps[i - 1] = (uint8_t)(dirProp | paraDir);
        if (c > 0xffff) {  // the lead unit of a supplementary code point is BN
            flags |= flag(BN);
            dirProps[i - 2] = (uint8_t)(BN | paraDir);
        }
        if (removeControls && isBidiControlChar(c)) {
            ++b->controlCount;  // LRM and RLM are strong: count before the search below
        }
        // P2-P3: the first strong character fixes the paragraph direction. If it contradicts the
        // assumed one, the units from paraStart up to and including this character get their bit
        // corrected.
        if (lookingForStrong) {
            if (dirProp == L) {
                lookingForStrong = false;
                if (paraDir) {
                    paraDir = 0;
                    setContext(dirProps, paraStart, i, false);
                }
                continue;
            }
            if (dirProp == R || dirProp == AL) {
                lookingForStrong = false;
                if (!paraDir) {
                    paraDir = CONTEXT_RTL;
                    setContext(dirProps, paraStart, i, true);
                }
                continue;
            }
        }
        if (dirProp == L) {
            lastStrongDir = 0;
            lastStrongLTR = i;
        } else if (dirProp == R) {
            lastStrongDir = CONTEXT_RTL;
        } else if (dirProp == AL) {
            lastStrongDir = CONTEXT_RTL;
            b->lastArabicPos = i - 1;
        } else if (dirProp == B) {
            if (streaming) {
                // A separator completes a paragraph, so streaming may now process the text up to
                // and including it.
                b->length = i;
            }
            // Inverse with a default level: a paragraph that starts with L but has R or AL as its
            // last strong character is turned RTL as a whole, before the context of the next
            // paragraph is set up.
            if (isDefaultInverse && lastStrongDir == CONTEXT_RTL && paraDir != lastStrongDir) {
                setContext(dirProps, paraStart, i, true);
            }
            // CR LF is one separator: the next paragraph starts after the LF,
            // and the LF keeps the context of its CR.
            if (i < originalLength && !(c == 0xd && text[i] == 0xa)) {
                // paraCount starts at 1 in ubidi_setPara and grows only when text follows, so a
                // separator at the very end does not open an empty paragraph.
                ++b->paraCount;
                // With a default level the search for a strong character starts over for each
                // paragraph. With a fixed level the direction bit stays 0 and does not carry the
                // level.
                if (isDefault) {
                    lookingForStrong = true;
                    paraStart = i;
                    paraDir = defaultContext;
                    lastStrongDir = defaultContext;
                }
            }
        }
    }
    if (isDefaultInverse && lastStrongDir == CONTEXT_RTL && paraDir != lastStrongDir) {
        setContext(dirProps, paraStart, originalLength, true);
    }
    // Example at level 0: "abc", a line feed, "de 12". The separator sets the length to 4 and the
    // last L ends at 6, so 6 units are processed and " 12" waits for the next call. The second
    // paragraph stays counted because part of it was processed.
    if (streaming) {
        // The unfinished last paragraph is left for the next call, except
        // that an LTR one can be committed up to its last L.
        if (lastStrongLTR > b->length && (dirProps[lastStrongLTR - 1] & CONTEXT_RTL) == 0 &&
            (isDefault || (b->paraLevel & 1) == 0)) {
            b->length = lastStrongLTR;
        } else if (b->length < originalLength) {
            // Only a paragraph that is left out entirely is not counted: one
            // processed up to its last L is part of the result.
            --b->paraCount;
        }
    }
    if (streaming && removeControls && b->length < originalLength) {
        // only the controls of the processed text are left out
        b->controlCount = 0;
        for (int32_t j = 0; j < b->length; ++j) {
            if (isBidiControlChar(text[j])) {
                ++b->controlCount;
            }
        }
    }
    // A default level is replaced by the direction bit of the first paragraph. With nothing to
    // process, only the low bit of the requested default remains.
    if (isDefault) {
        b->paraLevel =
            b->length > 0 ? (UBiDiLevel)(dirProps[0] >> 7) : (UBiDiLevel)(b->paraLevel & 1);
    }
    // Separators get level 0 when paragraphs are ordered LTR. The added L flag keeps such text
    // from being classed as purely RTL, which would skip the writing of levels.
    if (b->orderParagraphsLTR && (flags & flag(B))) {
        flags |= flag(L);
    }
    b->flags = flags | flagLR(b->paraLevel);
}

// Decides whether levels are needed at all. AN on its own keeps text LTR, because its level is
// even. AN together with neutrals does not, because a neutral beside it can resolve to R and get
// an odd level.
UBiDiDirection directionFromFlags(uint32_t flags) {
    if (!(flags & MASK_RTL) && (!(flags & flag(AN)) || !(flags & MASK_POSSIBLE_N))) {
        return UBIDI_LTR;
    }
    if (!(flags & MASK_LTR)) {
        return UBIDI_RTL;
    }
    return UBIDI_MIXED;
}

// Records the paragraph limit after the B at i (not between CR and LF).
inline void recordParaLimit(UBiDi *b, int32_t i, int32_t *paraIndex) {
    // Reads text[i + 1], so callers must make sure that i + 1 is inside the text. The last entry
    // of paras is not written here: it keeps the processed length that ubidi_setPara filled in.
    if (!(b->text[i] == 0xd && b->text[i + 1] == 0xa) && *paraIndex < b->paraCount - 1) {
        b->paras[(*paraIndex)++] = i + 1;
    }
}

// Every paragraph's direction is part of the flags: with default levels the
// paragraphs may differ, and text without strong characters in one of them
// must not be taken for the direction of the first.
void addParagraphDirections(UBiDi *b, uint32_t *flags) {
    // Does nothing for a fixed level. A paragraph that would start at the processed length has no
    // class byte to read a level from, so it is passed over.
    if (b->defaultParaLevel) {
        for (int32_t p = 0; p < b->paraCount; ++p) {
            int32_t start = p == 0 ? 0 : b->paras[p - 1];
            if (start < b->length) {
                *flags |= flagLR(paraLevelAt(b, start));
            }
        }
    }
}

// X1-X9: explicit embedding levels, paragraph limits. Levels are written
// only when they are needed (see the shortcuts at the start).
UBiDiDirection resolveExplicitLevels(UBiDi *b) {
    const uint8_t *dirProps = b->dirProps;
    UBiDiLevel *levels = b->levels;
    const int32_t length = b->length;
    uint32_t flags = b->flags;
    UBiDiDirection direction = directionFromFlags(flags);
    // Returning here leaves the levels array unwritten. ubidi_setPara then sets trailingWSStart to
    // 0, which says that the whole text is at the paragraph level.
    if (direction != UBIDI_MIXED && b->paraCount <= 1) {
        return direction;  // all one direction: no levels needed
    }
    // Two levels run side by side: embeddingLevel follows the codes at once, while level changes
    // only when a real character is reached. Codes and BN are stored with level, so they stay in
    // the run before them and do not start one.
    UBiDiLevel level = paraLevelAt(b, 0);
    if (b->paraCount <= 1 &&
        (!(flags & MASK_EXPLICIT) || b->reorderingMode > UBIDI_REORDER_NUMBERS_SPECIAL)) {
        // One paragraph without explicit codes (or a mode that ignores them):
        // one level run at the paragraph level.
        memset(levels, level, (size_t)length);
        return direction;
    }
    UBiDiLevel embeddingLevel = level;
    // The size is enough: each successful push raises the level by at least one, and no level goes
    // above UBIDI_MAX_EXPLICIT_LEVEL.
    UBiDiLevel stack[UBIDI_MAX_EXPLICIT_LEVEL];
    int32_t stackTop = 0, countOver60 = 0, countOver61 = 0, paraIndex = 0;
    // The flags are collected again, because characters under an override must not count with
    // their own class.
    flags = 0;
    for (int32_t i = 0; i < length; ++i) {
        uint8_t dirProp = noContext(dirProps[i]);
        switch (dirProp) {
        case LRE:
        case LRO: {  // X3, X5
            // Next even level, with the override bit dropped: 0 gives 2, 1 gives 2, 2 gives 4.
            UBiDiLevel newLevel = (UBiDiLevel)((embeddingLevel + 2) & ~(UBIDI_LEVEL_OVERRIDE | 1));
            if (newLevel <= UBIDI_MAX_EXPLICIT_LEVEL) {
                stack[stackTop++] = embeddingLevel;
                embeddingLevel = newLevel;
                if (dirProp == LRO) {
                    embeddingLevel |= UBIDI_LEVEL_OVERRIDE;
                }
            } else if ((embeddingLevel & ~UBIDI_LEVEL_OVERRIDE) == UBIDI_MAX_EXPLICIT_LEVEL) {
                ++countOver61;
            } else {
                ++countOver60;  // an RLE/RLO might still fit at 61
            }
            flags |= flag(BN);
            break;
        }
        case RLE:
        case RLO: {  // X2, X4
            // Next odd level: 0 gives 1, 1 gives 3, 2 gives 3.
            UBiDiLevel newLevel = (UBiDiLevel)(((embeddingLevel & ~UBIDI_LEVEL_OVERRIDE) + 1) | 1);
            if (newLevel <= UBIDI_MAX_EXPLICIT_LEVEL) {
                stack[stackTop++] = embeddingLevel;
                embeddingLevel = newLevel;
                if (dirProp == RLO) {
                    embeddingLevel |= UBIDI_LEVEL_OVERRIDE;
                }
            } else {
                ++countOver61;
            }
            flags |= flag(BN);
            break;
        }
        // Example at level 60: an LRE would need 62 and is counted in countOver60, then an RLE
        // still fits and pushes to 61. The first PDF finds level 61, so it pops back to 60 and
        // leaves the counter alone. The second PDF closes the overflowed LRE.
        case PDF:  // X7: overflowed embeddings are closed first
            if (countOver61 > 0) {
                --countOver61;
            } else if (countOver60 > 0 &&
                       (embeddingLevel & ~UBIDI_LEVEL_OVERRIDE) != UBIDI_MAX_EXPLICIT_LEVEL) {
                --countOver60;
            } else if (stackTop > 0) {
                embeddingLevel = stack[--stackTop];
            }
            flags |= flag(BN);
            break;
        case B:  // X8: a paragraph separator closes everything
            stackTop = 0;
            countOver60 = countOver61 = 0;
            // The separator takes the level of the paragraph it ends, whatever embedding was open.
            // The continue below keeps it from being overwritten with the running level.
            levels[i] = paraLevelAt(b, i);
            flags |= flag(B);
            if (i + 1 < length) {
                embeddingLevel = paraLevelAt(b, i + 1);
                recordParaLimit(b, i, &paraIndex);
                // Explicit codes at the start of the next paragraph belong to
                // it, so that its first level run starts after the separator
                // and takes sor from the new paragraph level.
                level = embeddingLevel;
            }
            continue;
        case BN:  // X9: BN keeps the level it is in
            flags |= flag(BN);
            break;
        default:  // X6
            if (level != embeddingLevel) {
                level = embeddingLevel;
                // A changed level means more than one level run, which makes ubidi_setPara resolve
                // run by run. The flag also records whether the level came from an embedding or
                // from an override.
                flags |= ((level & UBIDI_LEVEL_OVERRIDE) ? flagO(level) : flagE(level)) |
                         FLAG_MULTI_RUNS;
            }
            // Under an override the character counts only through the direction of its level,
            // already recorded above, so its own class is left out.
            if (!(level & UBIDI_LEVEL_OVERRIDE)) {
                flags |= flag(dirProp);
            }
            break;
        }
        levels[i] = level;
    }
    // The collected flags cover only what the loop saw, so the direction of the paragraph levels
    // has to be added back before the overall direction is judged.
    if (flags & MASK_EMBEDDING) {
        flags |= flagLR(b->paraLevel);
        addParagraphDirections(b, &flags);
    }
    if (b->orderParagraphsLTR && (flags & flag(B))) {
        flags |= flag(L);
    }
    b->flags = flags;
    return directionFromFlags(flags);
}

// Checks a caller's level array and collects its flags.
UBiDiDirection checkExplicitLevels(UBiDi *b, UErrorCode *pErrorCode) {
    // Unlike resolveExplicitLevels, this does not change the levels. It builds the same flags and
    // paragraph limits, so the later steps need not know where the levels came from.
    const uint8_t *dirProps = b->dirProps;
    const UBiDiLevel *levels = b->levels;
    const int32_t length = b->length;
    uint32_t flags = 0;
    int32_t paraIndex = 0;
    for (int32_t i = 0; i < length; ++i) {
        UBiDiLevel level = levels[i];
        uint8_t dirProp = noContext(dirProps[i]);
        // The override bit is stripped from the local copy only. The array keeps it, and
        // ubidi_setPara later uses it to skip implicit resolution for that run.
        if (level & UBIDI_LEVEL_OVERRIDE) {
            level &= ~UBIDI_LEVEL_OVERRIDE;
            flags |= flagO(level);
        } else {
            flags |= flagE(level) | flag(dirProp);
        }
        // A level must lie between its paragraph's level and UBIDI_MAX_EXPLICIT_LEVEL. A separator
        // may also have level 0 in an RTL paragraph, which matches what paragraph ordering LTR
        // produces.
        if ((level < paraLevelAt(b, i) && !(level == 0 && dirProp == B)) ||
            level > UBIDI_MAX_EXPLICIT_LEVEL) {
            *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
            return UBIDI_LTR;
        }
        if (dirProp == B && i + 1 < length) {
            recordParaLimit(b, i, &paraIndex);
        }
    }
    if (flags & MASK_EMBEDDING) {
        flags |= flagLR(b->paraLevel);
        addParagraphDirections(b, &flags);
    }
    b->flags = flags;
    return directionFromFlags(flags);
}

// ---- Implicit levels ----

struct LevState {
    // Both tables are chosen once for each level run by the parity of runLevel, and the state
    // carries over from one sequence to the next within that run.
    const uint8_t (*pImpTab)[IMPTAB_COLUMNS];
    const uint8_t *pImpAct;
    int32_t startON;        // start of the pending neutral sequence
    int32_t startL2EN;      // start of an L followed by EN (for marks), -1, or -2
    int32_t lastStrongRTL;  // index of the last R/AL found, for marks
    int32_t state;
    // Base for the level column of the tables: an addLevel of 2 in a run at level 1 writes 3.
    UBiDiLevel runLevel;
};

// Appends a mark position; the capacity starts at 10 and doubles. Running out of memory is only
// noted in errorCode, which ubidi_setPara checks after the pass, so the state machine needs no
// error path. Points from index confirmed on are tentative and can still be dropped by lowering
// size.
void addPoint(UBiDi *b, int32_t pos, int32_t flag) {
    InsertPoints &ip = b->insertPoints;
    if (ip.capacity == 0) {
        ip.points = static_cast<Point *>(uprv_malloc(sizeof(Point) * 10));
        if (ip.points == nullptr) {
            ip.errorCode = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        ip.capacity = 10;
    }
    if (ip.size >= ip.capacity) {
        Point *grown =
            static_cast<Point *>(uprv_realloc(ip.points, sizeof(Point) * (size_t)ip.capacity * 2));
        if (grown == nullptr) {
            ip.errorCode = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        ip.points = grown;
        ip.capacity *= 2;
    }
    ip.points[ip.size].pos = pos;
    ip.points[ip.size].flag = flag;
    ++ip.size;
}

// Resolves the levels of [start, limit) whose resolved property is prop,
// given the sequences before it (I1-I2, with the actions of the modes).
void processPropertySeq(UBiDi *b, LevState *ls, uint8_t prop, int32_t start, int32_t limit) {
    // Called with an empty range for sor and eor: no unit of its own is written, but the state
    // advances and an action may still reach back to a pending neutral sequence. The levels of the
    // run must already hold runLevel, since unchanged ones are not written.
    const uint8_t(*pImpTab)[IMPTAB_COLUMNS] = ls->pImpTab;
    UBiDiLevel *levels = b->levels;
    InsertPoints &ip = b->insertPoints;
    const int32_t start0 = start;
    const int32_t oldStateSeq = ls->state;
    // The cell comes from the state before this sequence and addLevel from the state after it.
    // Example: 20 splits into action index 1 and state 4.
    uint8_t cell = pImpTab[oldStateSeq][prop];
    ls->state = cell & 0x0f;
    const uint8_t actionSeq = ls->pImpAct[cell >> 4];
    const uint8_t addLevel = pImpTab[ls->state][IMPTAB_LEVEL];

    switch (actionSeq) {
    case 0: break;
    // Only remembers where the neutrals begin. They get the level of the new state for now, and a
    // later action 2 can take it back.
    case 1:  // init ON sequence
        ls->startON = start0;
        break;
    // Moves the start back, so that the write at the end gives the pending neutrals the same level
    // as this sequence.
    case 2:  // prepend the pending ON sequence to this one
        start = ls->startON;
        break;
    // Text before this point turned out to end in L or S, so the tentative marks are settled. A
    // number still waiting in startL2EN gets its LRM first.
    case 3:  // L or S after a possible relevant EN/AN
        if (ls->startL2EN >= 0) {
            addPoint(b, ls->startL2EN, LRM_BEFORE);
        }
        ls->startL2EN = -1;
        if (ip.points == nullptr || ip.size <= ip.confirmed) {
            ls->lastStrongRTL = -1;
            // the ON sequence before belongs to this one if its level was odd
            if ((pImpTab[oldStateSeq][IMPTAB_LEVEL] & 1) && ls->startON > 0) {
                start = ls->startON;
            }
            if (prop == 5 /* S */) {
                addPoint(b, start0, LRM_BEFORE);
                ip.confirmed = ip.size;
            }
            break;
        }
        // the marks are needed: lower the levels up to the last strong R
        for (int32_t k = ls->lastStrongRTL + 1; k < start; ++k) {
            // Rounds down to an even level after taking off 2. At run level 0 this turns 3 into 0
            // and 4 into 2, the levels used when the marks do the separating.
            levels[k] = (UBiDiLevel)((levels[k] - 2) & ~1);
        }
        ip.confirmed = ip.size;
        ls->lastStrongRTL = -1;
        if (prop == 5 /* S */) {
            addPoint(b, start, LRM_BEFORE);
            ip.confirmed = ip.size;
        }
        break;
    // The numbers ended up between RTL text and need no marks after all, so points added since the
    // last confirmation are thrown away.
    case 4:  // R or AL after a possible relevant EN/AN
        if (ip.points != nullptr) {
            ip.size = ip.confirmed;  // drop the unconfirmed marks
        }
        ls->startON = -1;
        ls->startL2EN = -1;
        ls->lastStrongRTL = limit - 1;
        break;
    // startL2EN tells three cases apart: -1 when no EN is pending, an index for the first EN still
    // without a mark, and -2 once that mark has been added. The class byte is checked as well as
    // prop, because EN after AL also arrives here as AN.
    case 5:  // EN or AN after R, AL or AN
        if (prop == 3 /* AN */ && noContext(b->dirProps[start]) == AN &&
            b->reorderingMode != UBIDI_REORDER_INVERSE_FOR_NUMBERS_SPECIAL) {
            // With no EN pending, this AN is treated as part of the RTL text, and lastStrongRTL
            // moves to its end.
            if (ls->startL2EN == -1) {  // no EN before
                ls->lastStrongRTL = limit - 1;
                break;
            }
            if (ls->startL2EN >= 0) {
                addPoint(b, ls->startL2EN, LRM_BEFORE);
                ls->startL2EN = -2;
            }
            addPoint(b, start, LRM_BEFORE);
            break;
        }
        if (ls->startL2EN == -1) {
            ls->startL2EN = start;
        }
        break;
    case 6:  // L after R+ON, EN or AN
        ls->lastStrongRTL = limit - 1;
        ls->startON = -1;
        break;
    // The search goes backwards over levels already written. If no odd level is found down to
    // index 0, no mark is added, but the neutral sequence still restarts here.
    case 7: {  // L after R+ON or R+ON+EN/AN: a mark after the last odd level
        int32_t k = start - 1;
        while (k >= 0 && !(levels[k] & 1)) {
            --k;
        }
        if (k >= 0) {
            addPoint(b, k, RLM_BEFORE);
            ip.confirmed = ip.size;
        }
        ls->startON = start;
        break;
    }
    // Both marks are tentative: action 10 confirms them if L follows, and action 9 drops them if
    // the text turns to R.
    case 8:  // AN after L
        addPoint(b, start, LRM_BEFORE);
        addPoint(b, start, LRM_AFTER);
        break;
    case 9:  // R after L+ON or L+ON+EN/AN
        ip.size = ip.confirmed;
        if (prop == 5 /* S */) {
            addPoint(b, start, RLM_BEFORE);
            ip.confirmed = ip.size;
        }
        break;
    // Only levels below the target are raised, so numbers that already sit higher keep their
    // level. The tentative marks are confirmed because the text between the two L parts now
    // depends on them.
    case 10: {  // L after L+ON or L+ON+EN/AN: raise the neutrals
        UBiDiLevel level = (UBiDiLevel)(ls->runLevel + addLevel);
        for (int32_t k = ls->startON; k < start; ++k) {
            if (levels[k] < level) {
                levels[k] = level;
            }
        }
        ip.confirmed = ip.size;
        ls->startON = start;
        break;
    }
    // Lowers levels that were set provisionally, walking back to startON. At run level 1, a 4
    // becomes 2, a 3 becomes 1 and another level becomes 2. Units at level 1 directly before a
    // lowered group of 4s are skipped and stay at 1.
    case 11: {  // L after R+ON/EN/AN
        const UBiDiLevel level = ls->runLevel;
        for (int32_t k = start - 1; k >= ls->startON; --k) {
            if (levels[k] == level + 3) {
                while (k >= ls->startON && levels[k] == level + 3) {
                    levels[k--] -= 2;
                }
                while (k >= ls->startON && levels[k] == level) {
                    --k;
                }
                if (k < ls->startON) {
                    break;
                }
            }
            if (levels[k] == level + 2) {
                levels[k] = level;
                continue;
            }
            levels[k] = (UBiDiLevel)(level + 1);
        }
        break;
    }
    // R follows, so the numbers lose the extra two levels given in case L would follow: at run
    // level 1, 4 becomes 2 and 3 becomes 1, while 1 and 2 stay.
    case 12: {  // R after L+ON/EN/AN
        const UBiDiLevel level = ls->runLevel;
        for (int32_t k = start - 1; k >= ls->startON; --k) {
            if (levels[k] > level + 1) {
                levels[k] -= 2;
            }
        }
        break;
    }
    default: break;
    }
    // With addLevel 0 and an unmoved start, the units already hold runLevel. After the start moved
    // back, even +0 must be written, because the neutrals before still carry a provisional level.
    if (addLevel || start < start0) {
        UBiDiLevel level = (UBiDiLevel)(ls->runLevel + addLevel);
        for (int32_t k = start; k < limit; ++k) {
            levels[k] = level;
        }
    }
}

// W1-W7, N1-N2, I1-I2 over the level run [start, limit) with the sor and eor
// directions (0 L, 1 R).
void resolveImplicitLevels(UBiDi *b, int32_t start, int32_t limit, uint8_t sor, uint8_t eor) {
    const uint8_t *dirProps = b->dirProps;
    LevState ls;
    ls.startON = -1;
    ls.startL2EN = -1;
    ls.lastStrongRTL = -1;
    ls.state = 0;
    // Needs a run whose units share one level without the override bit; ubidi_setPara calls this
    // only for such runs.
    ls.runLevel = b->levels[start];
    ls.pImpTab = b->pImpTabPair->pImpTab[ls.runLevel & 1];
    ls.pImpAct = b->pImpTabPair->pImpAct[ls.runLevel & 1];
    // The empty first sequence puts the level table into the state that sor would have left, so
    // the first real sequence sees the right context.
    processPropertySeq(b, &ls, sor, start, start);

    // W1: a leading NSM takes sor.
    int32_t stateImp = noContext(dirProps[start]) == NSM ? 1 + sor : 0;
    // start1 begins the current sequence and start2 the doubtful part after it. For "1.a", the CS
    // sets start2 to 1, and the L finds 97, action 3: [0, 1) is processed as EN, [1, 2) as ON, and
    // the L becomes the new start1. For "1.2" nothing is split.
    int32_t start1 = start, start2 = start;
    // Inverse bidi of Arabic text: AL counts as R, and EN before AL as AN.
    const bool inverseRTL =
        start < b->lastArabicPos && (paraLevelAt(b, start) & 1) && isInverseMode(b->reorderingMode);
    // Remembers the next strong character, so that a row of digits scans ahead only once. The
    // start value -1 forces the first search, and a search without a hit stores limit, which stops
    // further ones.
    int32_t nextStrongPos = -1;
    uint8_t nextStrongProp = R;

    // The extra step at i == limit feeds eor to the table, as if one more character followed, and
    // so closes the last sequence.
    for (int32_t i = start; i <= limit; ++i) {
        uint8_t gprop;
        if (i >= limit) {
            gprop = eor;
        } else {
            uint8_t prop = noContext(dirProps[i]);
            if (inverseRTL) {
                if (prop == AL) {
                    prop = R;
                } else if (prop == EN) {
                    if (nextStrongPos <= i) {
                        nextStrongProp = R;
                        nextStrongPos = limit;
                        for (int32_t j = i + 1; j < limit; ++j) {
                            uint8_t p = noContext(dirProps[j]);
                            if (p == L || p == R || p == AL) {
                                nextStrongProp = p;
                                nextStrongPos = j;
                                break;
                            }
                        }
                    }
                    // Only EN before AL changes. EN before L or R, or with no strong character
                    // left in the run, stays EN.
                    if (nextStrongProp == AL) {
                        prop = AN;
                    }
                }
            }
            gprop = kGroupProp[prop];
        }
        const int32_t oldStateImp = stateImp;
        const uint8_t cell = kImpTabProps[oldStateImp][gprop];
        stateImp = cell & 0x1f;
        uint8_t actionImp = cell >> 5;
        // A cell without an action would leave the last sequence unprocessed, and its levels would
        // stay at the plain run level.
        if (i == limit && actionImp == 0) {
            actionImp = 1;  // flush the last sequence
        }
        // The result comes from the state being left: it describes the sequence that ends here,
        // not the character that ended it.
        const uint8_t resProp = kImpTabProps[oldStateImp][IMPTABPROPS_RES];
        switch (actionImp) {
        case 1:  // process the current sequence
            processPropertySeq(b, &ls, resProp, start1, i);
            start1 = i;
            break;
        case 2:  // remember a possible start of a neutral sequence
            start2 = i;
            break;
        case 3:  // the pending numbers are resolved; the rest is neutral
            processPropertySeq(b, &ls, resProp, start1, start2);
            processPropertySeq(b, &ls, 4 /* ON */, start2, i);
            start1 = i;
            break;
        // For "!$1" after an L, the "$" sets start2, and the digit finds 132 = 4<<5 | 4. The "!"
        // is processed as ON, and the "$" becomes the start of the number, so both end as EN (W5).
        case 4:  // the pending numbers are resolved; continue after them
            processPropertySeq(b, &ls, resProp, start1, start2);
            start1 = start2;
            start2 = i;
            break;
        default: break;
        }
    }
    // Mirrors the sor call: lets trailing neutrals and waiting marks be settled against eor.
    processPropertySeq(b, &ls, eor, limit, limit);
}

// L1: trailing whitespace, and whitespace before separators, get the
// paragraph level; BN and explicit codes take the level of what follows.
void adjustWSLevels(UBiDi *b) {
    // Works backwards and must run after the implicit levels, since it overwrites them.
    if (!(b->flags & MASK_WS)) {
        return;
    }
    const uint8_t *dirProps = b->dirProps;
    UBiDiLevel *levels = b->levels;
    const bool orderLTR = b->orderParagraphsLTR;
    int32_t i = b->trailingWSStart;
    while (i > 0) {
        uint32_t f;
        // The unit that ends this loop is not whitespace and keeps its resolved level. The next
        // loop continues with the unit before it.
        while (i > 0 && ((f = flagNC(dirProps[--i])) & MASK_WS)) {
            levels[i] = (orderLTR && (f & flag(B))) ? 0 : paraLevelAt(b, i);
        }
        while (i > 0) {
            f = flagNC(dirProps[--i]);
            if (f & MASK_BN_EXPLICIT) {
                // Going backwards, the unit after this one already has its final level, so a chain
                // of such units copies it along.
                levels[i] = levels[i + 1];
            } else if (orderLTR && (f & flag(B))) {
                levels[i] = 0;
                break;
            } else if (f & MASK_B_S) {
                levels[i] = paraLevelAt(b, i);
                // Back to the outer loop, because whitespace just before this separator must get
                // the paragraph level too.
                break;
            }
        }
    }
}

// ---- Runs only ----

struct Scratch {
    // Freed by the destructor, so each return of setParaRunsOnly releases the buffer.
    void *p = nullptr;
    ~Scratch() { uprv_free(p); }
};

// Works in two passes: the text is resolved normally and written in visual order, then that copy
// is resolved inversely to get its runs. The runs are mapped back to logical positions, and the
// object is restored to describe the caller's text.
void setParaRunsOnly(UBiDi *b, const UChar *text, int32_t length, UBiDiLevel paraLevel,
                     UErrorCode *pErrorCode) {
    // Without this the nested ubidi_setPara calls would come straight back here. Each exit sets
    // the runs-only mode again.
    b->reorderingMode = UBIDI_REORDER_DEFAULT;
    if (length == 0) {
        ubidi_setPara(b, text, length, paraLevel, nullptr, pErrorCode);
        b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
        return;
    }
    Scratch scratch;
    // Per unit: the visual map and the paragraph limits (int32 each), the
    // visual copy (UChar), the levels and the classes (a byte each).
    scratch.p = uprv_malloc((size_t)length * (2 * sizeof(int32_t) + sizeof(UChar) + 2));
    if (scratch.p == nullptr) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
        return;
    }
    int32_t *visualMap = static_cast<int32_t *>(scratch.p);
    UChar *visualText = reinterpret_cast<UChar *>((visualMap + length));
    int32_t *saveParas = reinterpret_cast<int32_t *>((visualText + length));
    UBiDiLevel *saveLevels = reinterpret_cast<UBiDiLevel *>((saveParas + length));
    uint8_t *saveDirProps = saveLevels + length;

    const uint32_t saveOptions = b->reorderingOptions;
    // Marks belong to the second pass only. In the first pass existing controls are removed
    // instead, so that they do not reach the visual copy.
    if (saveOptions & UBIDI_OPTION_INSERT_MARKS) {
        b->reorderingOptions &= ~UBIDI_OPTION_INSERT_MARKS;
        b->reorderingOptions |= UBIDI_OPTION_REMOVE_CONTROLS;
    }
    // Leaves only the direction: a default level becomes a fixed 0 or 1, so paragraphs are not
    // judged one by one in this mode.
    paraLevel &= 1;
    ubidi_setPara(b, text, length, paraLevel, nullptr, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        b->reorderingOptions = saveOptions;
        b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
        return;
    }
    if (b->length == 0) {  // streaming found no complete paragraph
        b->reorderingOptions = saveOptions;
        b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
        return;
    }
    const UBiDiLevel *levels = ubidi_getLevels(b, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        b->reorderingOptions = saveOptions;
        b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
        return;
    }
    const int32_t saveLength = b->length;
    // Needed later to split the runs and to compute their directions, but the second pass writes
    // over the object's own levels.
    memcpy(saveLevels, levels, (size_t)saveLength);
    // The inverse pass replaces the classes and paragraphs with those of the
    // visual copy; the caller's are put back at the end.
    memcpy(saveDirProps, b->dirProps, (size_t)saveLength);
    const int32_t saveParaCount = b->paraCount;
    memcpy(saveParas, b->paras, (size_t)saveParaCount * sizeof(int32_t));
    const int32_t saveLastArabicPos = b->lastArabicPos;
    const uint32_t saveFlags = b->flags;
    const UBiDiLevel saveParaLevel = b->paraLevel;
    const int32_t saveTrailingWSStart = b->trailingWSStart;
    const UBiDiDirection saveDirection = b->direction;

    // The text in visual order, resolved inversely, gives the runs.
    int32_t visualLength =
        ubidi_writeReordered(b, visualText, length, UBIDI_DO_MIRRORING, pErrorCode);
    if (*pErrorCode == U_STRING_NOT_TERMINATED_WARNING) {
        *pErrorCode = U_ZERO_ERROR;  // the visual copy needs no terminator
    }
    // Maps a position in the visual copy to its logical index. It must be fetched now, while the
    // object still describes the first pass.
    ubidi_getVisualMap(b, visualMap, pErrorCode);
    // The visual copy is complete: no streaming for it.
    b->reorderingOptions = saveOptions & ~UBIDI_OPTION_STREAMING;
    if (U_FAILURE(*pErrorCode)) {
        b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
        return;
    }
    b->reorderingMode = UBIDI_REORDER_INVERSE_LIKE_DIRECT;
    const UBool saveMayAllocateText = b->mayAllocateText;
    // The second pass has to manage with the buffers the first one sized. That is enough, as the
    // visual copy is made without inserted marks and is no longer than the text.
    b->mayAllocateText = false;
    ubidi_setPara(b, visualText, visualLength, (UBiDiLevel)(paraLevel ^ 1), nullptr, pErrorCode);
    b->mayAllocateText = saveMayAllocateText;
    b->reorderingOptions = saveOptions;
    getRuns(b, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
        return;
    }

    // Split the visual runs where the logical text is not contiguous or the
    // original levels differ.
    int32_t addedRuns = 0;
    // In these runs logicalStart is a position in the visual copy, since that copy was the input
    // of the second pass. visualMap turns it into a position in the caller's text.
    const int32_t runCount = b->runCount;
    Run *runs = b->runs;
    for (int32_t i = 0, visualStart = 0; i < runCount; ++i) {
        const int32_t runLength = runs[i].visualLimit - visualStart;
        visualStart = runs[i].visualLimit;
        if (runLength < 2) {
            continue;
        }
        const int32_t logicalStart = runIndex(runs[i].logicalStart);
        // Example: if neighbouring entries of visualMap are 5, 6, 9, the step from 6 to 9 needs
        // one more run. A step of -1 is as good as +1, because it only means that the stretch runs
        // backwards.
        for (int32_t j = logicalStart + 1; j < logicalStart + runLength; ++j) {
            const int32_t index = visualMap[j], index1 = visualMap[j - 1];
            if ((index - index1 != 1 && index1 - index != 1) ||
                saveLevels[index] != saveLevels[index1]) {
                ++addedRuns;
            }
        }
    }
    if (addedRuns) {
        if (!getMemory(reinterpret_cast<void **>(&b->runsMemory), &b->runsSize, b->mayAllocateRuns,
                       (int32_t)sizeof(Run) * (runCount + addedRuns))) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
            return;
        }
        if (runCount == 1) {
            b->runsMemory[0] = runs[0];  // from the built-in run
        }
        // Growing may have moved the block, so both pointers are taken again from runsMemory.
        runs = b->runs = b->runsMemory;
        b->runCount += addedRuns;
    }
    // Goes from the last run to the first, so that moving run i up by addedRuns does not overwrite
    // a run still to be read. Once addedRuns reaches 0, the remaining runs are already in place.
    for (int32_t i = runCount - 1; i >= 0; --i) {
        const int32_t runLength =
            i == 0 ? runs[0].visualLimit : runs[i].visualLimit - runs[i - 1].visualLimit;
        const int32_t oddBit = isEvenRun(runs[i].logicalStart) ? 0 : 1;
        const int32_t logicalStart = runIndex(runs[i].logicalStart);
        if (runLength < 2) {
            if (addedRuns) {
                runs[i + addedRuns] = runs[i];
            }
            const int32_t logicalPos = visualMap[logicalStart];
            // The direction combines both passes: the parity of the original level, flipped when
            // the inverse pass made the run odd.
            runs[i + addedRuns].logicalStart =
                makeIndexOddPair(logicalPos, (UBiDiLevel)(saveLevels[logicalPos] ^ oddBit));
            continue;
        }
        int32_t start, limit, step;
        // Pieces are cut off from the visual end, to match filling the array from the back. In an
        // odd run the visual end is its first position, so the walk goes up; in an even run it
        // goes down from the last one.
        if (oddBit) {
            start = logicalStart;
            limit = logicalStart + runLength - 1;
            step = 1;
        } else {
            start = logicalStart + runLength - 1;
            limit = logicalStart;
            step = -1;
        }
        for (int32_t j = start; j != limit; j += step) {
            const int32_t index = visualMap[j], index1 = visualMap[j + step];
            if ((index - index1 != 1 && index1 - index != 1) ||
                saveLevels[index] != saveLevels[index1]) {
                // A piece may run backwards in the logical text, so its start is the smaller of
                // its two ends.
                const int32_t logicalPos = visualMap[start] < index ? visualMap[start] : index;
                Run &piece = runs[i + addedRuns];
                piece.logicalStart =
                    makeIndexOddPair(logicalPos, (UBiDiLevel)(saveLevels[logicalPos] ^ oddBit));
                piece.visualLimit = runs[i].visualLimit;
                // Takes the length of the piece off what is left of the run: cutting at j = 12
                // with start = 10 removes 3 units.
                runs[i].visualLimit -= (j > start ? j - start : start - j) + 1;
                // Marks that follow the run belong to its visually last piece, which is the one
                // cut first. The rest must not repeat them.
                const int32_t after = runs[i].insertRemove & (LRM_AFTER | RLM_AFTER);
                piece.insertRemove = after;
                runs[i].insertRemove &= ~after;
                start = j + step;
                --addedRuns;
            }
        }
        // What remains after the last cut is the visually first piece and keeps the marks before
        // the run.
        if (addedRuns) {
            runs[i + addedRuns] = runs[i];
        }
        const int32_t logicalPos =
            visualMap[start] < visualMap[limit] ? visualMap[start] : visualMap[limit];
        runs[i + addedRuns].logicalStart =
            makeIndexOddPair(logicalPos, (UBiDiLevel)(saveLevels[logicalPos] ^ oddBit));
    }

    // Back to the caller's text.
    b->paraLevel = saveParaLevel;  // the inverse pass may have adjusted its own
    b->text = text;
    b->length = saveLength;
    b->originalLength = length;
    b->direction = saveDirection;
    // The runs cover the visual text, which has no bidi controls when they
    // were removed; the marks of the inverse pass stay with the runs.
    const int32_t marks = countRunMarks(b);
    b->insertPoints.size = b->insertPoints.confirmed = marks;
    b->resultLength = visualLength + marks;
    b->controlCount = 0;
    // The levels buffer may be smaller than the text, so the copy is limited to its size.
    const int32_t copy = saveLength < b->levelsSize ? saveLength : b->levelsSize;
    if (b->levelsMemory != nullptr) {
        memcpy(b->levelsMemory, saveLevels, (size_t)copy);
        b->levels = b->levelsMemory;
    }
    b->trailingWSStart = saveTrailingWSStart;
    memcpy(b->dirPropsMemory, saveDirProps, (size_t)saveLength);
    b->dirProps = b->dirPropsMemory;
    b->lastArabicPos = saveLastArabicPos;
    b->flags = saveFlags;
    // The second pass may have left paras pointing to the single built-in entry, so the array is
    // chosen again by the saved count.
    if (saveParaCount > 1) {
        if (!getMemory(reinterpret_cast<void **>(&b->parasMemory), &b->parasSize, true,
                       saveParaCount * (int32_t)sizeof(int32_t))) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            // Without paragraph limits the result is incomplete, so the object is marked as
            // holding none.
            b->pParaBiDi = nullptr;
            b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
            return;
        }
        b->paras = b->parasMemory;
    } else {
        b->paras = b->simpleParas;
    }
    memcpy(b->paras, saveParas, (size_t)saveParaCount * sizeof(int32_t));
    b->paraCount = saveParaCount;
    // The pieces can be more than one even where the first pass found a single direction.
    if (b->runCount > 1) {
        b->direction = UBIDI_MIXED;
    }
    b->reorderingMode = UBIDI_REORDER_RUNS_ONLY;
}

}  // namespace
}  // namespace bidi
U_NAMESPACE_END

using namespace zyl_4_1::bidi;

// ---- Objects ----

U_CAPI UBiDi *U_EXPORT2 ubidi_open() {
    // The status is dropped, so a failure shows only as a null result. Sizes of 0 make the buffers
    // grow on demand.
    UErrorCode status = U_ZERO_ERROR;
    return ubidi_openSized(0, 0, &status);
}

U_CAPI UBiDi *U_EXPORT2 ubidi_openSized(int32_t maxLength, int32_t maxRunCount,
                                        UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    if (maxLength < 0 || maxRunCount < 0) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    UBiDi *b = static_cast<UBiDi *>(uprv_malloc(sizeof(UBiDi)));
    if (b == nullptr) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    // Zeroed pointers and sizes let getMemory and ubidi_close work on buffers that were not
    // allocated yet.
    memset(b, 0, sizeof(UBiDi));
    b->bdp = ubidi_getSingleton(pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        uprv_free(b);
        return nullptr;
    }
    // A given maximum is allocated once and mayAllocateText stays false, so ubidi_setPara reports
    // a memory error for longer text. With 0, the buffers grow as needed.
    if (maxLength > 0) {
        if (!getMemory(reinterpret_cast<void **>(&b->dirPropsMemory), &b->dirPropsSize, true,
                       maxLength) ||
            !getMemory(reinterpret_cast<void **>(&b->levelsMemory), &b->levelsSize, true,
                       maxLength)) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        }
    } else {
        b->mayAllocateText = true;
    }
    // A maximum of 1 allocates nothing, because a single run has a place inside the object. It
    // still leaves growth forbidden.
    if (maxRunCount > 0) {
        if (maxRunCount > 1 && !getMemory(reinterpret_cast<void **>(&b->runsMemory), &b->runsSize,
                                          true, maxRunCount * (int32_t)sizeof(Run))) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        }
    } else {
        b->mayAllocateRuns = true;
    }
    if (U_FAILURE(*pErrorCode)) {
        ubidi_close(b);
        return nullptr;
    }
    return b;
}

// Frees only what the object allocated. The text and a level array passed to ubidi_setPara stay
// with the caller.
U_CAPI void U_EXPORT2 ubidi_close(UBiDi *b) {
    if (b == nullptr) {
        return;
    }
    b->pParaBiDi = nullptr;
    uprv_free(b->dirPropsMemory);
    uprv_free(b->levelsMemory);
    uprv_free(b->parasMemory);
    uprv_free(b->runsMemory);
    uprv_free(b->insertPoints.points);
    uprv_free(b);
}

// Shorthand for one particular mode; it replaces a mode set before, even when called with false.
U_CAPI void U_EXPORT2 ubidi_setInverse(UBiDi *b, UBool isInverse) {
    if (b != nullptr) {
        b->isInverse = isInverse;
        b->reorderingMode = isInverse ? UBIDI_REORDER_INVERSE_NUMBERS_AS_L : UBIDI_REORDER_DEFAULT;
    }
}

U_CAPI UBool U_EXPORT2 ubidi_isInverse(UBiDi *b) {
    return b != nullptr ? b->isInverse : false;
}

// An unknown mode is ignored and the old one stays. isInverse is kept in step, so ubidi_isInverse
// is true for just one of the inverse modes.
U_CAPI void U_EXPORT2 ubidi_setReorderingMode(UBiDi *b, UBiDiReorderingMode mode) {
    if (b != nullptr && mode >= UBIDI_REORDER_DEFAULT && mode < UBIDI_REORDER_COUNT) {
        b->reorderingMode = mode;
        b->isInverse = mode == UBIDI_REORDER_INVERSE_NUMBERS_AS_L;
    }
}

U_CAPI UBiDiReorderingMode U_EXPORT2 ubidi_getReorderingMode(UBiDi *b) {
    return b != nullptr ? b->reorderingMode : UBIDI_REORDER_DEFAULT;
}

U_CAPI void U_EXPORT2 ubidi_setReorderingOptions(UBiDi *b, uint32_t options) {
    // Removing controls and inserting marks exclude each other, and removal wins. The result
    // length at the end of ubidi_setPara is adjusted for only one of them.
    if (options & UBIDI_OPTION_REMOVE_CONTROLS) {
        options &= ~UBIDI_OPTION_INSERT_MARKS;
    }
    if (b != nullptr) {
        b->reorderingOptions = options;
    }
}

U_CAPI uint32_t U_EXPORT2 ubidi_getReorderingOptions(UBiDi *b) {
    return b != nullptr ? b->reorderingOptions : 0;
}

// Read while ubidi_setPara runs, so a change takes effect with the next call.
U_CAPI void U_EXPORT2 ubidi_orderParagraphsLTR(UBiDi *b, UBool orderParagraphsLTR) {
    if (b != nullptr) {
        b->orderParagraphsLTR = orderParagraphsLTR;
    }
}

U_CAPI UBool U_EXPORT2 ubidi_isOrderParagraphsLTR(UBiDi *b) {
    return b != nullptr ? b->orderParagraphsLTR : false;
}

// ---- setPara ----

U_CAPI void U_EXPORT2 ubidi_setPara(UBiDi *b, const UChar *text, int32_t length,
                                    UBiDiLevel paraLevel, UBiDiLevel *embeddingLevels,
                                    UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    // Accepts a length of -1 for terminated text, and a paragraph level that is either at most
    // UBIDI_MAX_EXPLICIT_LEVEL or one of the default values at the top of the range.
    if (b == nullptr || text == nullptr || length < -1 ||
        (paraLevel > UBIDI_MAX_EXPLICIT_LEVEL && paraLevel < UBIDI_DEFAULT_LTR)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (length == -1) {
        length = u_strlen(text);
    }
    if (b->reorderingMode == UBIDI_REORDER_RUNS_ONLY) {
        setParaRunsOnly(b, text, length, paraLevel, pErrorCode);
        return;
    }

    // Cleared first and set to b only where a result is complete, so after an error return the
    // getters do not present half-resolved data.
    b->pParaBiDi = nullptr;
    b->text = text;
    b->length = b->originalLength = b->resultLength = length;
    b->paraLevel = paraLevel;
    b->direction = UBIDI_LTR;
    b->paraCount = 1;
    b->dirProps = nullptr;
    b->levels = nullptr;
    b->runs = nullptr;
    b->insertPoints.size = 0;
    b->insertPoints.confirmed = 0;
    b->insertPoints.errorCode = U_ZERO_ERROR;
    b->controlCount = 0;
    // Nonzero means that the paragraphs may have different levels, taken from the direction bits
    // of their class bytes.
    b->defaultParaLevel = isDefaultLevel(paraLevel) ? paraLevel : 0;

    if (length == 0) {
        if (isDefaultLevel(paraLevel)) {
            b->paraLevel &= 1;
            b->defaultParaLevel = 0;
        }
        b->flags = flagLR(b->paraLevel);
        b->direction = (b->paraLevel & 1) ? UBIDI_RTL : UBIDI_LTR;
        b->runCount = 0;
        b->paraCount = 0;
        b->pParaBiDi = b;
        return;
    }

    b->runCount = -1;
    if (!getMemory(reinterpret_cast<void **>(&b->dirPropsMemory), &b->dirPropsSize,
                   b->mayAllocateText, length)) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    b->dirProps = b->dirPropsMemory;
    getDirProps(b);
    // Streaming may have shortened the length; from here on only the processed part counts.
    length = b->length;  // the processed length
    b->resultLength = length;
    b->trailingWSStart = length;

    if (b->paraCount > 1) {
        if (!getMemory(reinterpret_cast<void **>(&b->parasMemory), &b->parasSize, true,
                       b->paraCount * (int32_t)sizeof(int32_t))) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        b->paras = b->parasMemory;
    } else {
        b->paras = b->simpleParas;
    }
    for (int32_t p = 0; p < b->paraCount; ++p) {
        b->paras[p] = length;  // limits not found yet end at the processed length
    }

    if (length == 0) {  // streaming found no complete paragraph
        b->paraCount = 0;
        b->direction = (b->paraLevel & 1) ? UBIDI_RTL : UBIDI_LTR;
        b->runCount = 0;
        b->trailingWSStart = 0;
        b->pParaBiDi = b;
        return;
    }

    if (embeddingLevels == nullptr) {
        if (!getLevelsMemory(b, length)) {
            *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        b->levels = b->levelsMemory;
        b->direction = resolveExplicitLevels(b);
    } else {
        // The caller's array is used in place: resolved levels are written into it and override
        // bits are removed, and it must stay alive as long as the object refers to it.
        b->levels = embeddingLevels;
        b->direction = checkExplicitLevels(b, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            return;
        }
    }

    switch (b->direction) {
    case UBIDI_LTR:
        // The text has one direction and its levels are not stored, so the paragraph level stands
        // for them and must have the right parity. LTR rounds up to even (1 gives 2), RTL to odd
        // (0 gives 1). A trailingWSStart of 0 makes this hold from the first unit on.
        b->paraLevel = (UBiDiLevel)((b->paraLevel + 1) & ~1);
        b->trailingWSStart = 0;
        break;
    case UBIDI_RTL:
        b->paraLevel |= 1;
        b->trailingWSStart = 0;
        break;
    default: {
        b->pImpTabPair = selectTables(b);
        // Levels supplied by the caller do not set FLAG_MULTI_RUNS, so they always take the
        // run-by-run path.
        if (embeddingLevels == nullptr && b->paraCount <= 1 && !(b->flags & FLAG_MULTI_RUNS)) {
            resolveImplicitLevels(b, 0, length, (uint8_t)(paraLevelAt(b, 0) & 1),
                                  (uint8_t)(paraLevelAt(b, length - 1) & 1));
        } else {
            // Each level run separately (X10), with sor and eor from the
            // levels around it.
            UBiDiLevel *levels = b->levels;
            int32_t limit = 0;
            UBiDiLevel level = paraLevelAt(b, 0);
            UBiDiLevel nextLevel = levels[0];
            // Holds the sor of the first run: the higher of the paragraph level and the first
            // level decides the direction at the boundary.
            uint8_t eor = (uint8_t)((level < nextLevel ? nextLevel : level) & 1);
            do {
                int32_t start = limit;
                level = nextLevel;
                // Neighbouring runs share a boundary, so sor is the eor of the run before. After a
                // separator it comes from the new paragraph instead.
                uint8_t sor = (start > 0 && noContext(b->dirProps[start - 1]) == B)
                                  ? (uint8_t)(paraLevelAt(b, start) & 1)
                                  : eor;
                while (++limit < length && levels[limit] == level) {
                }
                // Behind the last run the paragraph level takes the place of a following run.
                // Example: between levels 1 and 2 the higher is 2, so the boundary counts as L.
                nextLevel = limit < length ? levels[limit] : paraLevelAt(b, length - 1);
                eor =
                    (uint8_t)(((level & ~UBIDI_LEVEL_OVERRIDE) < (nextLevel & ~UBIDI_LEVEL_OVERRIDE)
                                   ? nextLevel
                                   : level) &
                              1);
                if (!(level & UBIDI_LEVEL_OVERRIDE)) {
                    resolveImplicitLevels(b, start, limit, sor, eor);
                } else {
                    // An override fixes the levels, so only the marker bit is removed and the
                    // implicit rules are skipped.
                    do {
                        levels[start++] &= ~UBIDI_LEVEL_OVERRIDE;
                    } while (start < limit);
                }
            } while (limit < length);
        }
        if (U_FAILURE(b->insertPoints.errorCode)) {
            *pErrorCode = b->insertPoints.errorCode;
            return;
        }
        adjustWSLevels(b);
        break;
    }
    }

    // Marks that keep the round trip of inverse bidi for RTL paragraphs that
    // end with L text.
    if (b->defaultParaLevel > 0 && (b->reorderingOptions & UBIDI_OPTION_INSERT_MARKS) &&
        isInverseMode(b->reorderingMode)) {
        for (int32_t p = 0; p < b->paraCount; ++p) {
            int32_t last = b->paras[p] - 1;
            if (!(b->dirProps[last] & CONTEXT_RTL)) {
                continue;
            }
            int32_t start = p == 0 ? 0 : b->paras[p - 1];
            // Looks for the last strong character of an RTL paragraph. If it is L, an RLM is
            // recorded at the last unit before the trailing separators; R or AL ends the search
            // without a mark.
            for (int32_t j = last; j >= start; --j) {
                uint8_t dirProp = noContext(b->dirProps[j]);
                if (dirProp == L) {
                    if (j < last) {
                        while (last > j && noContext(b->dirProps[last]) == B) {
                            --last;
                        }
                    }
                    addPoint(b, last, RLM_BEFORE);
                    break;
                }
                if (flag(dirProp) & MASK_R_AL) {
                    break;
                }
            }
        }
        if (U_FAILURE(b->insertPoints.errorCode)) {
            *pErrorCode = b->insertPoints.errorCode;
            return;
        }
    }

    if (b->reorderingOptions & UBIDI_OPTION_REMOVE_CONTROLS) {
        b->resultLength -= b->controlCount;
    } else if (b->insertPoints.size > 0) {
        // Points that fall into the same side of one run give one mark, so
        // the runs say how many marks the output has.
        if (!getRuns(b, pErrorCode)) {
            return;
        }
        b->resultLength += countRunMarks(b);
    }
    // From here on the object counts as resolved.
    b->pParaBiDi = b;
}

// ---- Getters ----

U_CAPI UBiDiDirection U_EXPORT2 ubidi_getDirection(const UBiDi *b) {
    return isValidParaOrLine(b) ? b->direction : UBIDI_LTR;
}

U_CAPI const UChar *U_EXPORT2 ubidi_getText(const UBiDi *b) {
    // Returns the pointer given to ubidi_setPara and not a copy.
    return isValidParaOrLine(b) ? b->text : nullptr;
}

U_CAPI int32_t U_EXPORT2 ubidi_getLength(const UBiDi *b) {
    // The whole length passed in; with streaming, ubidi_getProcessedLength can be smaller.
    return isValidParaOrLine(b) ? b->originalLength : 0;
}

U_CAPI int32_t U_EXPORT2 ubidi_getProcessedLength(const UBiDi *b) {
    return isValidParaOrLine(b) ? b->length : 0;
}

U_CAPI int32_t U_EXPORT2 ubidi_getResultLength(const UBiDi *b) {
    return isValidParaOrLine(b) ? b->resultLength : 0;
}

U_CAPI UBiDiLevel U_EXPORT2 ubidi_getParaLevel(const UBiDi *b) {
    // For a default level this is the level found for the first paragraph;
    // ubidi_getParagraphByIndex gives those of the others.
    return isValidParaOrLine(b) ? b->paraLevel : 0;
}

U_CAPI int32_t U_EXPORT2 ubidi_countParagraphs(UBiDi *b) {
    return isValidParaOrLine(b) ? b->paraCount : 0;
}

U_CAPI void U_EXPORT2 ubidi_getParagraphByIndex(const UBiDi *b, int32_t paraIndex,
                                                int32_t *pParaStart, int32_t *pParaLimit,
                                                UBiDiLevel *pParaLevel, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (!isValidParaOrLine(b)) {
        *pErrorCode = U_INVALID_STATE_ERROR;
        return;
    }
    b = b->pParaBiDi;  // a line answers from its paragraph
    if (paraIndex < 0 || paraIndex >= b->paraCount) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // paras holds limits, and each limit is also the start of the next paragraph: with 4 and 9,
    // paragraph 1 is [4, 9). The output pointers may be null.
    int32_t paraStart = paraIndex == 0 ? 0 : b->paras[paraIndex - 1];
    if (pParaStart != nullptr) {
        *pParaStart = paraStart;
    }
    if (pParaLimit != nullptr) {
        *pParaLimit = b->paras[paraIndex];
    }
    if (pParaLevel != nullptr) {
        *pParaLevel = paraLevelAt(b, paraStart);
    }
}

U_CAPI int32_t U_EXPORT2 ubidi_getParagraph(const UBiDi *b, int32_t charIndex, int32_t *pParaStart,
                                            int32_t *pParaLimit, UBiDiLevel *pParaLevel,
                                            UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return -1;
    }
    if (!isValidParaOrLine(b)) {
        *pErrorCode = U_INVALID_STATE_ERROR;
        return -1;
    }
    b = b->pParaBiDi;
    // Text left over by streaming belongs to no paragraph yet, so the index is checked against the
    // processed length.
    if (charIndex < 0 || charIndex >= b->length) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    int32_t paraIndex = 0;
    // A limit is exclusive, so an index equal to it moves on to the next paragraph. The last
    // paragraph needs no comparison.
    while (paraIndex < b->paraCount - 1 && charIndex >= b->paras[paraIndex]) {
        ++paraIndex;
    }
    ubidi_getParagraphByIndex(b, paraIndex, pParaStart, pParaLimit, pParaLevel, pErrorCode);
    return U_SUCCESS(*pErrorCode) ? paraIndex : -1;
}

// ---- Class callback ----

U_CAPI void U_EXPORT2 ubidi_setClassCallback(UBiDi *b, UBiDiClassCallback *newFn,
                                             const void *newContext, UBiDiClassCallback **oldFn,
                                             const void **oldContext, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (b == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // The old pair is handed out before it is replaced, so a caller can put it back later.
    if (oldFn != nullptr) {
        *oldFn = b->fnClassCallback;
    }
    if (oldContext != nullptr) {
        *oldContext = b->coClassCallback;
    }
    // Classes are fetched in ubidi_setPara, so text already resolved keeps its old ones. The
    // context is stored as a bare pointer and must remain valid while the callback is set.
    b->fnClassCallback = newFn;
    b->coClassCallback = newContext;
}

U_CAPI void U_EXPORT2 ubidi_getClassCallback(UBiDi *b, UBiDiClassCallback **fn,
                                             const void **context) {
    if (b == nullptr) {
        return;
    }
    if (fn != nullptr) {
        *fn = b->fnClassCallback;
    }
    if (context != nullptr) {
        *context = b->coClassCallback;
    }
}

U_CAPI UCharDirection U_EXPORT2 ubidi_getCustomizedClass(UBiDi *b, UChar32 c) {
    // Without an object there is no callback to ask, so the built-in class data answers.
    if (b == nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        return ubidi_getClass(ubidi_getSingleton(&status), c);
    }
    return classOf(b, c);
}
