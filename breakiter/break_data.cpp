// RBBIDataWrapper: checks a break data block and gives the iterator typed
// views of its sections. See break_data.h for the layout.
#include "breakiter/break_data.h"

#include <string.h>

#include "foundation/memory.h"
#include "foundation/mutex.h"

// Checks a compiled break data block and gives typed access to its parts. Both constructors end in
// init(), which tests the header, the section bounds, the status table, the state tables and the
// trie in that order, each step relying on the ones before it. Only when all pass are the public
// pointers set, and buildRunTables() then makes faster copies of the forward tables. Those
// pointers lead into the block, so the wrapper has to outlive their users; a reference count that
// starts at 1 decides when it goes.
U_NAMESPACE_BEGIN

int32_t U_CALLCONV rbbiGetFoldingOffset(uint32_t data) {
    return (data & 0x8000) != 0 ? (int32_t)(data & 0x7fff) : 0;
}

UBool rbbiIsOlderFormat(const RBBIDataHeader *header) {
    uint32_t asInteger;
    // Read in the platform's byte order: the bytes are 1, 0, 0, 0 on a little-endian machine and
    // 0, 0, 0, 1 on a big-endian one.
    memcpy(&asInteger, header->fFormatVersion, 4);
    return asInteger == 1;
}

namespace {

// A section [offset, offset + length) lies inside the block after the header
// and starts at a multiple of alignment; an empty one is always fine.
bool sectionOK(uint32_t offset, uint32_t length, uint32_t blockLength, uint32_t alignment) {
    // The offset of an empty section is not looked at, so it must not be used to read anything.
    if (length == 0) {
        return true;
    }
    // The sum needs 64 bits: offset 0xfffffffc with length 8 would wrap to 4 and seem to fit.
    return offset >= RBBI_DATA_HEADER_SIZE && offset % alignment == 0 &&
           (uint64_t)offset + length <= blockLength;
}

// Whether index is the start of a status group whose values lie inside the
// table: a count of at least 1 and that many values.
bool statusGroupOK(const int32_t *status, int32_t words, int32_t index) {
    if (index < 0 || index >= words) {
        return false;
    }
    int32_t count = status[index];
    // A group takes count + 1 words. With 5 words and index 3, a count of 1 fits (words 3 and 4)
    // and a count of 2 does not. Subtracting the index avoids the overflow that adding it to a
    // huge count could cause.
    return count >= 1 && count < words - index;
}

// A state table: its rows inside its section, every next state a state of
// the table and every tag index a status group.
bool stateTableOK(const uint8_t *base, uint32_t offset, uint32_t length, uint32_t catCount,
                  const int32_t *status, int32_t statusWords) {
    if (length == 0) {
        return true;
    }
    if (length < RBBI_STATE_TABLE_HEADER_SIZE) {
        return false;
    }
    const RBBIStateTable *table = reinterpret_cast<const RBBIStateTable *>(base + offset);
    uint32_t rowLen = table->fRowLen;
    // States 0 (stop) and 1 (start) must exist. An odd row length would misalign the 16-bit fields
    // of every second row. With 5 categories a row needs at least 8 + 2 x 5 = 18 bytes; longer
    // rows are accepted, and only the first catCount next states are checked and used.
    if (table->fNumStates < 2 || rowLen % 2 != 0 || rowLen < RBBI_ROW_HEADER_SIZE + 2 * catCount ||
        (uint64_t)table->fNumStates * rowLen > length - RBBI_STATE_TABLE_HEADER_SIZE) {
        return false;
    }
    for (uint32_t state = 0; state < table->fNumStates; ++state) {
        const RBBIStateTableRow *row = rbbiRow(table, state);
        if (!statusGroupOK(status, statusWords, row->fTagIdx)) {
            return false;
        }
        for (uint32_t category = 0; category < catCount; ++category) {
            if (row->fNextState[category] >= table->fNumStates) {
                return false;
            }
        }
    }
    return true;
}

// Carries the category limit into the trie enumeration and its verdict back out; ok starts true
// and is cleared at the first bad range.
struct CategoryCheck {
    uint32_t catCount;
    bool ok;
};

// Called by utrie_enum for each range of equal values; returning false ends the enumeration. The
// dictionary flag is removed before the comparison, so 0x4005 is tested as category 5. Casting
// away const is valid because the context is a local, non-const variable of init().
UBool U_CALLCONV checkCategoryRange(const void *context, UChar32, UChar32, uint32_t value) {
    CategoryCheck *check = static_cast<CategoryCheck *>(const_cast<void *>(context));
    if ((value & ~(uint32_t)RBBI_DICTIONARY_FLAG) >= check->catCount) {
        check->ok = false;
        return false;
    }
    return true;
}

}  // namespace

RBBIDataWrapper::RBBIDataWrapper(UDataMemory *item, UErrorCode &status)
    : fHeader(nullptr), fForwardTable(nullptr), fReverseTable(nullptr), fSafeFwdTable(nullptr),
      fSafeRevTable(nullptr), fRuleSource(nullptr), fRuleStatusTable(nullptr), fStatusMaxIdx(0),
      fOlderFormat(false), fUDataMem(item), fOwnedBlock(nullptr), fRefCount(1), fRunRows(nullptr),
      fBmpCategories(nullptr), fForwardRun(), fSafeFwdRun() {
    // The trie is cleared and the pointers are null before the first return, so the destructor can
    // run on a wrapper whose construction failed.
    memset(&fTrie, 0, sizeof(fTrie));
    if (U_FAILURE(status)) {
        return;
    }
    if (item == nullptr) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // The block follows the item's data header; udata_getLength counts the
    // bytes after the header.
    const RBBIDataHeader *block = static_cast<const RBBIDataHeader *>(udata_getMemory(item));
    int32_t length = udata_getLength(item);
    if (length < 0) {
        // An item whose length the loader does not know (memory handed to
        // udata_setAppData): only the block's own length field bounds it.
        length = INT32_MAX;
    }
    init(block, length, status);
}

// With adopt, fOwnedBlock is set in the initializer list, ahead of every early return, which is
// why the block is freed even when status already holds an error or the data is rejected.
RBBIDataWrapper::RBBIDataWrapper(const RBBIDataHeader *data, int32_t length, UBool adopt,
                                 UErrorCode &status)
    : fHeader(nullptr), fForwardTable(nullptr), fReverseTable(nullptr), fSafeFwdTable(nullptr),
      fSafeRevTable(nullptr), fRuleSource(nullptr), fRuleStatusTable(nullptr), fStatusMaxIdx(0),
      fOlderFormat(false), fUDataMem(nullptr), fOwnedBlock(adopt ? data : nullptr), fRefCount(1),
      fRunRows(nullptr), fBmpCategories(nullptr), fForwardRun(), fSafeFwdRun() {
    memset(&fTrie, 0, sizeof(fTrie));
    if (U_FAILURE(status)) {
        return;
    }
    init(data, length, status);
}

// Works on locals until every check has passed. After a failure fHeader is still null, which
// operator== and hashCode() allow for.
void RBBIDataWrapper::init(const RBBIDataHeader *data, int32_t length, UErrorCode &status) {
    // Every field is checked before it is used: a block from a file is outside input.
    if (data == nullptr || length < RBBI_DATA_HEADER_SIZE || ((uintptr_t)data & 3) != 0) {
        status = U_INVALID_FORMAT_ERROR;
        return;
    }
    // Categories 0 to 2 are fixed by the format, hence the minimum of 3. The upper limit keeps the
    // row size computed in stateTableOK() far below the 32-bit range. length is at least 96 here,
    // so its cast to unsigned keeps its value.
    if (data->fMagic != RBBI_DATA_MAGIC ||
        (data->fFormatVersion[0] != 3 && !rbbiIsOlderFormat(data)) ||
        data->fLength < RBBI_DATA_HEADER_SIZE || data->fLength > (uint32_t)length ||
        data->fCatCount < 3 || data->fCatCount > 0x7fff) {
        status = U_INVALID_FORMAT_ERROR;
        return;
    }
    const uint8_t *base = reinterpret_cast<const uint8_t *>(data);
    // From here on the block's own length is the bound; bytes the caller has beyond it are not
    // part of the data.
    uint32_t blockLength = data->fLength;
    if (!sectionOK(data->fFTable, data->fFTableLen, blockLength, 4) ||
        !sectionOK(data->fRTable, data->fRTableLen, blockLength, 4) ||
        !sectionOK(data->fSFTable, data->fSFTableLen, blockLength, 4) ||
        !sectionOK(data->fSRTable, data->fSRTableLen, blockLength, 4) ||
        !sectionOK(data->fTrie, data->fTrieLen, blockLength, 4) ||
        !sectionOK(data->fRuleSource, data->fRuleSourceLen, blockLength, 2) ||
        !sectionOK(data->fStatusTable, data->fStatusTableLen, blockLength, 4) ||
        data->fTrieLen == 0 || data->fRuleSourceLen % 2 != 0) {
        status = U_INVALID_FORMAT_ERROR;
        return;
    }
    // The status table must hold the group at index 0 (the status of untagged rules).
    const int32_t *statusTable = reinterpret_cast<const int32_t *>(base + data->fStatusTable);
    int32_t statusWords = (int32_t)(data->fStatusTableLen / 4);
    // Also rejects an empty status table, since index 0 is then not below 0 words. It has to come
    // before the state tables, whose tag indexes point into this table.
    if (!statusGroupOK(statusTable, statusWords, 0)) {
        status = U_INVALID_FORMAT_ERROR;
        return;
    }
    const uint32_t tables[4][2] = {{data->fFTable, data->fFTableLen},
                                   {data->fRTable, data->fRTableLen},
                                   {data->fSFTable, data->fSFTableLen},
                                   {data->fSRTable, data->fSRTableLen}};
    for (const auto &t : tables) {
        if (!stateTableOK(base, t[0], t[1], data->fCatCount, statusTable, statusWords)) {
            status = U_INVALID_FORMAT_ERROR;
            return;
        }
    }
    // A local trie and status keep a half-opened trie out of fTrie and turn whatever error the
    // trie code reports into U_INVALID_FORMAT_ERROR. A trie with 32-bit data is refused because
    // the lookups here read 16-bit values.
    UTrie trie;
    UErrorCode trieStatus = U_ZERO_ERROR;
    utrie_unserialize(&trie, base + data->fTrie, (int32_t)data->fTrieLen, &trieStatus);
    if (U_FAILURE(trieStatus) || trie.data32 != nullptr) {
        status = U_INVALID_FORMAT_ERROR;
        return;
    }
    // Must be set before the enumeration, which uses it to find the values of supplementary code
    // points.
    trie.getFoldingOffset = rbbiGetFoldingOffset;
    // Every code point's category must be a column of the tables.
    CategoryCheck check = {data->fCatCount, true};
    utrie_enum(&trie, nullptr, checkCategoryRange, &check);
    // The initial value is tested too, because a lookup yields it for code points that have no
    // data of their own.
    if (!check.ok || (trie.initialValue & ~(uint32_t)RBBI_DICTIONARY_FLAG) >= data->fCatCount) {
        status = U_INVALID_FORMAT_ERROR;
        return;
    }

    fHeader = data;
    fOlderFormat = rbbiIsOlderFormat(data);
    // An absent table becomes a null pointer, not a pointer to an unchecked offset.
    auto table = [base](uint32_t offset, uint32_t len) {
        return len == 0 ? nullptr : reinterpret_cast<const RBBIStateTable *>(base + offset);
    };
    fForwardTable = table(data->fFTable, data->fFTableLen);
    fReverseTable = table(data->fRTable, data->fRTableLen);
    fSafeFwdTable = table(data->fSFTable, data->fSFTableLen);
    fSafeRevTable = table(data->fSRTable, data->fSRTableLen);
    fRuleSource = reinterpret_cast<const UChar *>(base + data->fRuleSource);
    fRuleString.setTo(false, fRuleSource, (int32_t)(data->fRuleSourceLen / 2));
    fRuleStatusTable = statusTable;
    fStatusMaxIdx = statusWords;
    fTrie = trie;
    // Comes last because it reads fHeader, the table pointers and fTrie. It takes no status:
    // without run tables the wrapper is still valid.
    buildRunTables();
}

// Prepares the forward and safe forward tables for the forward run. Whatever is left out keeps a
// null rows pointer, for which runTable() returns null.
void RBBIDataWrapper::buildRunTables() {
    if (fHeader->fCatCount > RBBI_BMP_DICTIONARY_FLAG) {
        return;  // categories do not fit the table's 7 bits
    }
    const RBBIStateTable *tables[2] = {fForwardTable, fSafeFwdTable};
    size_t sizes[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const RBBIStateTable *t = tables[i];
        // Each table is judged alone: next states become 16-bit offsets, so half its size must not
        // exceed 65,535. Rows of 48 bytes allow 2,730 states (65,520) but not 2,731 (65,544).
        if (t != nullptr && (size_t)t->fNumStates * t->fRowLen / 2 <= 0xffff) {
            sizes[i] = (size_t)t->fNumStates * t->fRowLen;
        }
    }
    if (sizes[0] + sizes[1] == 0) {
        return;
    }
    fBmpCategories = static_cast<uint8_t *>(uprv_malloc(0x10000));
    fRunRows = static_cast<char *>(uprv_malloc(sizes[0] + sizes[1]));
    // If just one allocation succeeded, it stays in its member and the destructor frees it.
    if (fBmpCategories == nullptr || fRunRows == nullptr) {
        return;  // the runs read the block instead
    }
    for (UChar32 c = 0; c <= 0xffff; ++c) {
        uint16_t value = utrie_lookup16(&fTrie, c);
        // A trie value of 0x0005 is stored as 0x05 and 0x4005 as 0x85. The category fits in 7 bits
        // because there are at most 128 and init() has checked each value.
        uint8_t category = (uint8_t)(value & ~RBBI_DICTIONARY_FLAG);
        fBmpCategories[c] =
            (value & RBBI_DICTIONARY_FLAG) != 0 ? category | RBBI_BMP_DICTIONARY_FLAG : category;
    }
    char *out = fRunRows;
    for (int i = 0; i < 2; ++i) {
        const RBBIStateTable *t = tables[i];
        if (sizes[i] == 0) {
            continue;
        }
        memcpy(out, t->fTableData, sizes[i]);
        uint32_t categories = fHeader->fCatCount;
        for (uint32_t state = 0; state < t->fNumStates; ++state) {
            RBBIStateTableRow *row =
                reinterpret_cast<RBBIStateTableRow *>(out + (size_t)t->fRowLen * state);
            for (uint32_t k = 0; k < categories; ++k) {
                // With rows of 24 bytes, next state 3 becomes 36, which is byte offset 72. The
                // stop state stays 0, so it can still be recognized. This changes the copy only;
                // the block keeps plain state numbers.
                row->fNextState[k] = (uint16_t)(row->fNextState[k] * (t->fRowLen / 2));
            }
            row->fReserved = (int16_t)rbbiRowKind(row);
        }
        RBBIRunTable &run = i == 0 ? fForwardRun : fSafeFwdRun;
        run.rows = out;
        run.categories = fBmpCategories;
        // Points to the member, not to init()'s local trie, so it is valid as long as the wrapper.
        run.trie = &fTrie;
        run.startRow = t->fRowLen / 2 * RBBI_START_STATE;
        run.flags = t->fFlags;
        // The second table's rows follow directly; if the first table was skipped, out has not
        // moved and they start the allocation.
        out += sizes[i];
    }
}

RBBIDataWrapper::~RBBIDataWrapper() {
    uprv_free(fBmpCategories);
    uprv_free(fRunRows);
    // At most one of the two is set, depending on the constructor. A block passed without adopt
    // sets neither and is left to its owner.
    if (fUDataMem != nullptr) {
        udata_close(fUDataMem);
    } else if (fOwnedBlock != nullptr) {
        uprv_free(const_cast<RBBIDataHeader *>(fOwnedBlock));
    }
}

RBBIDataWrapper *RBBIDataWrapper::addReference() {
    umtx_atomic_inc(&fRefCount);
    return this;
}

// The creator holds the first reference and gives it up here too. The caller must not use the
// object afterwards, since this call may have deleted it.
void RBBIDataWrapper::removeReference() {
    if (umtx_atomic_dec(&fRefCount) == 0) {
        delete this;
    }
}

UBool RBBIDataWrapper::operator==(const RBBIDataWrapper &other) const {
    // Also makes two wrappers without data equal. Otherwise the whole blocks are compared,
    // including the forward table length that hashCode() returns, so equal wrappers have equal
    // hash codes.
    if (fHeader == other.fHeader) {
        return true;
    }
    if (fHeader == nullptr || other.fHeader == nullptr ||
        fHeader->fLength != other.fHeader->fLength) {
        return false;
    }
    return memcmp(fHeader, other.fHeader, fHeader->fLength) == 0;
}

U_NAMESPACE_END
