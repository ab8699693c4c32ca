// The compiled break rules ("break data"): one block in the platform's byte
// order, shared by every iterator that uses it.
//
//   header (96 bytes, RBBIDataHeader)   offsets are bytes from the header
//   forward, reverse, safe forward, safe reverse state tables (any may be absent)
//   the category trie (16-bit UTrie; bit 14 of a value: dictionary character)
//   the rule status table (int32 groups: a count, then that many values)
//   the rule source (UTF-16, NUL-terminated)
//
// A state table is a 16-byte header and numStates rows of rowLen bytes:
// accepting, lookahead, tag index (int16 each), a reserved int16, then one
// uint16 next state per category. State 0 stops, state 1 starts. Category 1
// is the end of input, category 2 the beginning of input, 3.. come from the
// trie. A row's tag index is the position of a group in the status table.
//
// RBBIDataWrapper validates a block completely before anyone reads it (see
// validate in break_data.cpp): every section inside the block, every next
// state and category in range, every tag index at a group inside the status
// table, the trie consistent; so that the iterator's inner loop can index
// rows and columns without checks.
#ifndef ZYL_BREAKITER_BREAK_DATA_H
#define ZYL_BREAKITER_BREAK_DATA_H

#include "data/trie.h"
#include "zyl/data.h"
#include "zyl/object.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

enum {
    RBBI_DATA_MAGIC = 0xb1a0,
    RBBI_DATA_HEADER_SIZE = 96,
    RBBI_STATE_TABLE_HEADER_SIZE = 16,
    RBBI_ROW_HEADER_SIZE = 8,
    // State table flags.
    RBBI_LOOKAHEAD_HARD_BREAK = 1,
    RBBI_BOF_REQUIRED = 2,
    // Bit 14 of a trie value marks a dictionary character.
    RBBI_DICTIONARY_FLAG = 0x4000,
    // The same flag in the forward run's BMP category table.
    RBBI_BMP_DICTIONARY_FLAG = 0x80,
    RBBI_END_OF_INPUT_CATEGORY = 1,
    RBBI_BEGIN_OF_INPUT_CATEGORY = 2,
    RBBI_STOP_STATE = 0,
    RBBI_START_STATE = 1
};

struct RBBIDataHeader {
    uint32_t fMagic;
    uint8_t fFormatVersion[4];
    uint32_t fLength;
    uint32_t fCatCount;
    uint32_t fFTable, fFTableLen;
    uint32_t fRTable, fRTableLen;
    uint32_t fSFTable, fSFTableLen;
    uint32_t fSRTable, fSRTableLen;
    uint32_t fTrie, fTrieLen;
    uint32_t fRuleSource, fRuleSourceLen;
    uint32_t fStatusTable, fStatusTableLen;
    uint32_t fReserved[6];
};
static_assert(sizeof(RBBIDataHeader) == RBBI_DATA_HEADER_SIZE, "break data header layout");

struct RBBIStateTableRow {
    int16_t fAccepting;  // -1: a boundary here; n > 0: lookahead rule n completes here
    int16_t fLookAhead;  // n > 0: the "/" of lookahead rule n
    int16_t fTagIdx;
    int16_t fReserved;
    uint16_t fNextState[1];  // one per category
};

struct RBBIStateTable {
    uint32_t fNumStates;
    uint32_t fRowLen;
    uint32_t fFlags;
    uint32_t fReserved;
    char fTableData[1];
};

// What the forward run has to do when it enters a row: nothing (neither
// accepting nor a lookahead position: most rows inside a rule), note a
// boundary (accepting -1 and no lookahead: a rule ends here; any pending
// lookahead is dropped), or the general case (lookahead rules).
enum RBBIRowKind { RBBI_ROW_PASS = 0, RBBI_ROW_BOUNDARY = 1, RBBI_ROW_GENERAL = 2 };

inline uint16_t rbbiRowKind(const RBBIStateTableRow *row) {
    if (row->fLookAhead == 0) {
        return row->fAccepting == 0
                   ? RBBI_ROW_PASS
                   : (row->fAccepting == -1 ? RBBI_ROW_BOUNDARY : RBBI_ROW_GENERAL);
    }
    return RBBI_ROW_GENERAL;
}

inline const RBBIStateTableRow *rbbiRow(const RBBIStateTable *table, uint32_t state) {
    return reinterpret_cast<const RBBIStateTableRow *>(table->fTableData +
                                                       (size_t)table->fRowLen * state);
}

// A forward or safe forward table prepared for the forward run, which reads
// it for every code point:
// - rows: a copy of the table's rows whose next states are the byte offsets
//   of their rows over 2, so that a step needs no multiplication, and whose
//   reserved field holds the row's kind (rbbiRowKind);
// - categories: the category of every BMP code point, read instead of the
//   trie: 65,536 bytes, each the category (below 128) with bit 7 set for a
//   dictionary character (bit 14 of the trie value). One load instead of the
//   trie's two dependent ones and its surrogate test, for 64 KB per loaded
//   rule set (the trie is a few KB, but text touches only the cache lines
//   of its scripts); shared by both tables;
// - the trie, for supplementary code points;
// - the start row's offset over 2, and the table's flags.
struct RBBIRunTable {
    const char *rows;
    const uint8_t *categories;
    const UTrie *trie;
    uint32_t startRow;
    uint32_t flags;
};

// The folding of the category trie: a lead surrogate's value with bit 15 set
// gives the index offset of its supplementary code points.
int32_t U_CALLCONV rbbiGetFoldingOffset(uint32_t data);

// Whether the format version is one we read: first byte 3, or the older
// format whose four bytes read as the integer 1 (reverse runs of that format
// stop at the start of the text without an end-of-input step).
UBool rbbiIsOlderFormat(const RBBIDataHeader *header);

// One loaded or compiled block, shared by reference count.
class RBBIDataWrapper : public UMemory {
public:
    // Over a data item (adopted: closed at the end, also on failure).
    RBBIDataWrapper(UDataMemory *item, UErrorCode &status);
    // Over a block of length bytes at data; with adopt, freed at the end
    // (uprv_free), also on failure.
    RBBIDataWrapper(const RBBIDataHeader *data, int32_t length, UBool adopt, UErrorCode &status);
    ~RBBIDataWrapper();

    RBBIDataWrapper *addReference();
    void removeReference();

    UBool operator==(const RBBIDataWrapper &other) const;
    int32_t hashCode() const { return fHeader != nullptr ? (int32_t)fHeader->fFTableLen : 0; }
    const UnicodeString &getRuleSourceString() const { return fRuleString; }
    // The forward or safe forward table as the forward run reads it (see
    // RBBIRunTable); null for other tables, and when memory ran out, the
    // table is too large for 16-bit offsets or the rules have more than 128
    // categories: the run then reads the block's rows and the trie.
    const RBBIRunTable *runTable(const void *table) const {
        const RBBIRunTable *run = table == fForwardTable   ? &fForwardRun
                                  : table == fSafeFwdTable ? &fSafeFwdRun
                                                           : nullptr;
        return run != nullptr && run->rows != nullptr ? run : nullptr;
    }

    const RBBIDataHeader *fHeader;
    const RBBIStateTable *fForwardTable;
    const RBBIStateTable *fReverseTable;
    const RBBIStateTable *fSafeFwdTable;
    const RBBIStateTable *fSafeRevTable;
    const UChar *fRuleSource;
    const int32_t *fRuleStatusTable;
    int32_t fStatusMaxIdx;  // number of status words
    UTrie fTrie;
    UBool fOlderFormat;

private:
    void init(const RBBIDataHeader *data, int32_t length, UErrorCode &status);
    void buildRunTables();

    UDataMemory *fUDataMem;
    const RBBIDataHeader *fOwnedBlock;
    int32_t fRefCount;
    UnicodeString fRuleString;
    char *fRunRows;  // one block for both copies
    uint8_t *fBmpCategories;
    RBBIRunTable fForwardRun;
    RBBIRunTable fSafeFwdRun;

    RBBIDataWrapper(const RBBIDataWrapper &) = delete;
    RBBIDataWrapper &operator=(const RBBIDataWrapper &) = delete;
};

U_NAMESPACE_END

#endif
