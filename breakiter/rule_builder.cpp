// RBBIRuleBuilder: compiles break rule source text into break data.
#include "breakiter/rule_builder.h"

#include <string.h>

#include "breakiter/break_data.h"
#include "breakiter/category_builder.h"
#include "breakiter/rule_node.h"
#include "breakiter/rule_scanner.h"
#include "breakiter/state_table_builder.h"
#include "foundation/memory.h"
#include "foundation/vector.h"
#include "zyl/break_iterator.h"
#include "zyl/char_properties.h"

// Compiles break rule text into one contiguous data block and wraps it in an iterator.
// compileRules drives the work: it parses the rules, builds the character categories, creates one
// state table builder per tree, builds the tables and has flattenData copy the results into the
// block. The order matters, because the flattening step dereferences all four table builders and
// measures every section before it allocates. Errors travel in a shared status code that is tested
// between stages, and the builder with its working objects is gone before the iterator is created.
U_NAMESPACE_BEGIN

namespace {

// The vector hands its elements back as void pointers, so the cast restores the node type and lets
// its destructor run.
void U_CALLCONV deleteSetLeaf(void *obj) {
    delete static_cast<RBBIRuleNode *>(obj);
}

// Adding 7 and clearing the low three bits rounds up to a multiple of 8: 13 becomes 20, then 16,
// while 16 becomes 23 and stays 16.
int32_t align8(int32_t size) {
    return (size + 7) & ~7;
}

}  // namespace

// fDefaultTree holds the address of the forward slot, not a tree, so it stays valid while the slot
// is still null and sees whatever is stored there later.
RBBIRuleBuilder::RBBIRuleBuilder(const UnicodeString &rules, UParseError *parseError,
                                 UErrorCode &status)
    : fStatus(status), fParseError(parseError), fRules(rules), fScanner(nullptr),
      fDefaultTree(&fTrees[kForward]), fDefaultReverseRule(false), fChainRules(false),
      fLBCMNoChain(false), fLookAheadHardBreak(false), fCategoryBuilder(nullptr),
      fSetLeaves(nullptr), fRuleStatusVals(nullptr) {
    // The slots are cleared ahead of the early returns below, since the destructor deletes every
    // one of them even when construction stopped halfway.
    for (int32_t i = 0; i < kTreeCount; ++i) {
        fTrees[i] = nullptr;
        fTableBuilders[i] = nullptr;
    }
    // Cleared even if status already reports a failure, so the caller doesn't read stale error
    // details.
    if (parseError != nullptr) {
        memset(parseError, 0, sizeof(UParseError));
    }
    if (U_FAILURE(status)) {
        return;
    }
    fSetLeaves = new UVector(deleteSetLeaf, nullptr, status);
    fRuleStatusVals = new UVector32(status);
    if (fSetLeaves == nullptr || fRuleStatusVals == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    // Both objects receive this while the constructor is still running; by now the slots are null
    // and the two vectors exist.
    fScanner = new RBBIRuleScanner(this);
    fCategoryBuilder = new RBBICategoryBuilder(this);
    if (fScanner == nullptr || fCategoryBuilder == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
}

RBBIRuleBuilder::~RBBIRuleBuilder() {
    // The trees before the set leaves: trees refer to leaves, not the reverse.
    for (int32_t i = 0; i < kTreeCount; ++i) {
        // Each table builder was given the address of its tree slot, so it goes before the tree.
        delete fTableBuilders[i];
        delete fTrees[i];
    }
    delete fSetLeaves;
    delete fCategoryBuilder;
    delete fScanner;
    delete fRuleStatusVals;
}

// The stored rule source: without comments, then without ISO controls
// (line ends included), so that it reads as one line.
static UnicodeString strippedRules(const UnicodeString &rules) {
    UnicodeString withoutComments;
    int32_t length = rules.length();
    for (int32_t i = 0; i < length; ++i) {
        UChar c = rules.charAt(i);
        // Comments must go first because a line end is what closes them. For "a;#x", a line feed
        // and "b;", this pass leaves "a;", the line feed and "b;", and the second pass joins them
        // into "a;b;".
        if (c == 0x23) {  // '#' to the line end, whatever quotes or sets it is in
            while (i < length && rules.charAt(i) != 0x0d && rules.charAt(i) != 0x0a &&
                   rules.charAt(i) != 0x85) {
                ++i;
            }
            // A comment that runs to the end of the text has no line end to copy, and reading at i
            // would be out of range.
            if (i >= length) {
                break;
            }
            c = rules.charAt(i);
        }
        withoutComments.append(c);
    }
    UnicodeString stripped;
    for (int32_t i = 0; i < withoutComments.length(); ++i) {
        UChar c = withoutComments.charAt(i);
        if (!u_isISOControl(c)) {
            stripped.append(c);
        }
    }
    return stripped;
}

RBBIDataHeader *RBBIRuleBuilder::flattenData() {
    // After a failure some table builders may still be null, so this must return before the loop
    // below dereferences them.
    if (U_FAILURE(fStatus)) {
        return nullptr;
    }
    UnicodeString source = strippedRules(fRules);
    int32_t headerSize = align8(RBBI_DATA_HEADER_SIZE);
    int32_t tableSizes[kTreeCount];
    for (int32_t i = 0; i < kTreeCount; ++i) {
        tableSizes[i] = align8(fTableBuilders[i]->getTableSize());
    }
    int32_t trieSize = fCategoryBuilder->getTrieSize();
    int32_t trieSizeAligned = align8(trieSize);
    int32_t statusSize = align8(fRuleStatusVals->size() * (int32_t)sizeof(int32_t));
    // One extra unit is reserved for a terminating zero. Five units of source need 12 bytes,
    // padded to 16.
    int32_t sourceSize = align8((source.length() + 1) * (int32_t)sizeof(UChar));
    if (U_FAILURE(fStatus)) {
        return nullptr;
    }
    // Widening the first operand makes the whole sum 64-bit. Sections of 1.5 and 1 billion bytes
    // would overflow an int32_t, but here they reach the limit test intact.
    int64_t total64 = (int64_t)headerSize + tableSizes[0] + tableSizes[1] + tableSizes[2] +
                      tableSizes[3] + trieSizeAligned + statusSize + sourceSize;
    if (total64 > INT32_MAX) {
        fStatus = U_BRK_INTERNAL_ERROR;
        return nullptr;
    }
    int32_t total = (int32_t)total64;
    RBBIDataHeader *data = static_cast<RBBIDataHeader *>(uprv_malloc((size_t)total));
    if (data == nullptr) {
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    // Zeroing the block gives the padding between sections a fixed value and supplies the
    // terminator after the rule source.
    memset(data, 0, (size_t)total);
    data->fMagic = RBBI_DATA_MAGIC;
    data->fFormatVersion[0] = 3;
    data->fFormatVersion[1] = 1;
    data->fLength = (uint32_t)total;
    data->fCatCount = (uint32_t)fCategoryBuilder->getNumCharCategories();

    // Offsets count bytes from the start of the block and advance by padded sizes, so each section
    // starts on a multiple of 8. The order here must use the same sizes as the total above.
    uint32_t offset = (uint32_t)headerSize;
    uint32_t *tableFields[kTreeCount][2] = {{&data->fFTable, &data->fFTableLen},
                                            {&data->fRTable, &data->fRTableLen},
                                            {&data->fSFTable, &data->fSFTableLen},
                                            {&data->fSRTable, &data->fSRTableLen}};
    for (int32_t i = 0; i < kTreeCount; ++i) {
        *tableFields[i][0] = offset;
        *tableFields[i][1] = (uint32_t)tableSizes[i];
        offset += (uint32_t)tableSizes[i];
    }
    data->fTrie = offset;
    // The trie length is recorded without padding, whereas the state table and status table
    // lengths include it: three status values take 12 bytes but are recorded as 16.
    data->fTrieLen = (uint32_t)trieSize;
    offset += (uint32_t)trieSizeAligned;
    data->fStatusTable = offset;
    data->fStatusTableLen = (uint32_t)statusSize;
    offset += (uint32_t)statusSize;
    data->fRuleSource = offset;
    // The recorded length is in bytes and leaves out the terminator, so five units give 10.
    data->fRuleSourceLen = (uint32_t)(source.length() * (int32_t)sizeof(UChar));

    uint8_t *base = reinterpret_cast<uint8_t *>(data);
    for (int32_t i = 0; i < kTreeCount; ++i) {
        fTableBuilders[i]->exportTable(base + *tableFields[i][0]);
    }
    fCategoryBuilder->serializeTrie(base + data->fTrie);
    int32_t *status = reinterpret_cast<int32_t *>(base + data->fStatusTable);
    for (int32_t i = 0; i < fRuleStatusVals->size(); ++i) {
        status[i] = fRuleStatusVals->elementAti(i);
    }
    source.extract(0, source.length(), reinterpret_cast<UChar *>(base + data->fRuleSource));
    // Exporting may have failed after the block was allocated, and nobody else holds it yet.
    if (U_FAILURE(fStatus)) {
        uprv_free(data);
        return nullptr;
    }
    return data;
}

RuleBasedBreakIterator *RBBIRuleBuilder::compileRules(const UnicodeString &rules,
                                                      UParseError *parseError, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    RBBIRuleBuilder *builder = new RBBIRuleBuilder(rules, parseError, status);
    if (builder == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    RBBIDataHeader *data = nullptr;
    if (U_SUCCESS(status)) {
        builder->fScanner->parse();
        builder->fCategoryBuilder->build();
        // All four builders are created even when the safe tables won't be built, because
        // flattenData asks each one for its size and exports it.
        for (int32_t i = 0; i < kTreeCount && U_SUCCESS(status); ++i) {
            builder->fTableBuilders[i] = new RBBIStateTableBuilder(builder, &builder->fTrees[i]);
            if (builder->fTableBuilders[i] == nullptr) {
                status = U_MEMORY_ALLOCATION_ERROR;
            }
        }
        // Safe tables in a block tell the iterator that its reverse rules are
        // exact: previous() takes the backward run's result as the boundary.
        // The reverse rule that rules writing none receive, '.*', is not: it
        // runs back to the start of the text, from where the iterator walks
        // the forward rules up to the boundary. So such rules keep no safe
        // tables, and the iterator finds every boundary backward and from an
        // offset through the forward rules. (With safe rules and no reverse
        // rules, previous() answered 0 from anywhere.)
        const bool safeTables = !builder->fDefaultReverseRule;
        for (int32_t i = 0; i < kTreeCount && U_SUCCESS(status); ++i) {
            if (safeTables || (i != kSafeForward && i != kSafeReverse)) {
                builder->fTableBuilders[i]->build();
            }
        }
        data = builder->flattenData();
    }
    // The block holds its own copies of the tables, trie, status values and source, so the builder
    // can go before the iterator exists.
    delete builder;
    if (U_FAILURE(status) || data == nullptr) {
        uprv_free(data);
        return nullptr;
    }
    RuleBasedBreakIterator *iterator = new RuleBasedBreakIterator(data, status);
    if (iterator == nullptr) {
        uprv_free(data);
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    // The block is freed in this function only while no iterator object exists; from here on just
    // the iterator is deleted.
    if (U_FAILURE(status)) {
        delete iterator;
        return nullptr;
    }
    return iterator;
}

U_NAMESPACE_END
