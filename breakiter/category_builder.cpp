// RBBICategoryBuilder: character categories from the rules' sets, and the
// category trie.
#include "breakiter/category_builder.h"

#include <string.h>

#include "breakiter/break_data.h"
#include "breakiter/rule_builder.h"
#include "breakiter/rule_node.h"
#include "foundation/memory.h"
#include "foundation/vector.h"
#include "zyl/unicode_set.h"

// Turns the rule builder's set leaves into numbered categories in one pass, build(), whose results
// the other public methods read. It cuts a linked list of ranges at the sets' boundaries, numbers
// the ranges by the leaves they list, hangs the numbers under those leaves as parse-tree nodes,
// and finally copies the ranges into a trie. The list stays in ascending order and covers U+0000
// to U+10FFFF without gaps. After build() comes getTrieSize(), then serializeTrie(), which relies
// on the size the former stored. Errors go into the rule builder's own status, held by reference,
// so a failure on either side stops the later steps.
U_NAMESPACE_BEGIN

// ---- Ranges ----

RBBICategoryRange::RBBICategoryRange(UErrorCode &status)
    : fStartChar(0), fEndChar(0), fNum(0), fIncludesSets(nullptr), fNext(nullptr) {
    if (U_FAILURE(status)) {
        return;
    }
    // Created without a deleter: the vector only points at set leaves, and several ranges list the
    // same leaf.
    fIncludesSets = new UVector(status);
    if (fIncludesSets == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
}

RBBICategoryRange::~RBBICategoryRange() {
    delete fIncludesSets;
}

// where must lie above fStartChar and at or below fEndChar, or one half would be empty. Splitting
// [0, 10FFFF] at 41 leaves [0, 40] here and links [41, 10FFFF] behind it.
void RBBICategoryRange::split(UChar32 where, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    RBBICategoryRange *r = new RBBICategoryRange(status);
    if (r == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    if (U_FAILURE(status)) {
        delete r;
        return;
    }
    r->fStartChar = where;
    r->fEndChar = fEndChar;
    r->fNum = fNum;
    // The upper half starts with the same leaves in the same order, since sameSets() compares
    // lists position by position.
    for (int32_t i = 0; i < fIncludesSets->size() && U_SUCCESS(status); ++i) {
        r->fIncludesSets->addElement(fIncludesSets->elementAt(i), status);
    }
    r->fNext = fNext;
    fNext = r;
    fEndChar = where - 1;
}

UBool RBBICategoryRange::isDictionaryRange() const {
    // There is no terminating zero, so the comparison passes the length itself.
    static const UChar kDictionary[] = {0x64, 0x69, 0x63, 0x74, 0x69, 0x6f, 0x6e, 0x61, 0x72, 0x79};
    for (int32_t i = 0; i < fIncludesSets->size(); ++i) {
        // The set is the whole right side of "$dictionary = ...;" when its
        // leaf's first reference is the definition's expression.
        const RBBIRuleNode *leaf = static_cast<const RBBIRuleNode *>(fIncludesSets->elementAt(i));
        const RBBIRuleNode *ref = leaf->fParent;
        const RBBIRuleNode *var = ref != nullptr ? ref->fParent : nullptr;
        if (var != nullptr && var->fKind == RBBIRuleNode::kVarRef &&
            var->fText.compare(kDictionary, 10) == 0) {
            return true;
        }
    }
    return false;
}

// ---- The builder ----

RBBICategoryBuilder::RBBICategoryBuilder(RBBIRuleBuilder *builder)
    : fRB(builder), fStatus(builder->fStatus), fRangeList(nullptr), fTrie(nullptr), fTrieSize(0),
      fGroupCount(0), fSawBOF(false) {}

RBBICategoryBuilder::~RBBICategoryBuilder() {
    while (fRangeList != nullptr) {
        // Taken before the delete, because a range does not free its successor.
        RBBICategoryRange *next = fRangeList->fNext;
        delete fRangeList;
        fRangeList = next;
    }
    utrie_close(fTrie);
}

namespace {

// Comparing pointers in order is enough: build() handles the leaves one after another and split()
// keeps their order, so equal combinations give identical lists.
bool sameSets(const UVector &a, const UVector &b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (int32_t i = 0; i < a.size(); ++i) {
        if (a.elementAt(i) != b.elementAt(i)) {
            return false;
        }
    }
    return true;
}

// The hash depends on addresses, which affects only where a range lands in the table. Category
// numbers follow the order of the ranges instead.
uint32_t hashSets(const UVector &sets) {
    uint32_t h = (uint32_t)sets.size();
    for (int32_t i = 0; i < sets.size(); ++i) {
        h = h * 31 + (uint32_t)((uintptr_t)sets.elementAt(i) >> 3);
    }
    return h;
}

}  // namespace

void RBBICategoryBuilder::build() {
    if (U_FAILURE(fStatus)) {
        return;
    }
    fRangeList = new RBBICategoryRange(fStatus);
    if (fRangeList == nullptr) {
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    fRangeList->fStartChar = 0;
    fRangeList->fEndChar = 0x10ffff;
    if (U_FAILURE(fStatus)) {
        return;
    }

    // Split the ranges at every set's range ends; each range lists the sets
    // that contain it whole.
    UVector *leaves = fRB->fSetLeaves;
    // Example: leaf A is [61-7A], leaf B is [6D-70]. A gives [0-60], [61-7A], [7B-10FFFF]; B then
    // cuts the middle into [61-6C], [6D-70], [71-7A]. The five ranges list {}, {A}, {A,B}, {A}, {}
    // and are numbered 3, 4, 5, 4, 3.
    for (int32_t ni = 0; ni < leaves->size() && U_SUCCESS(fStatus); ++ni) {
        RBBIRuleNode *leaf = static_cast<RBBIRuleNode *>(leaves->elementAt(ni));
        const UnicodeSet *set = leaf->fInputSet;
        RBBICategoryRange *r = fRangeList;
        for (int32_t ri = 0; ri < set->getRangeCount() && U_SUCCESS(fStatus);) {
            UChar32 s = set->getRangeStart(ri);
            UChar32 e = set->getRangeEnd(ri);
            // Cannot run off the list, whose last range ends at U+10FFFF. r never moves back, as
            // the set's ranges ascend.
            while (r->fEndChar < s) {
                r = r->fNext;
            }
            if (r->fStartChar < s) {
                r->split(s, fStatus);
                // r is now the part below s; the next pass steps over it to the part that starts
                // at s.
                continue;
            }
            if (e < r->fEndChar) {
                r->split(e + 1, fStatus);
                if (U_FAILURE(fStatus)) {
                    break;
                }
            }
            if (r->fIncludesSets->indexOf(leaf) < 0) {
                r->fIncludesSets->addElement(leaf, fStatus);
            }
            // If the set's range reaches beyond r, ri stays and the next range in the list is
            // handled for the same s and e.
            if (r->fEndChar == e) {
                ++ri;
            }
            r = r->fNext;
            if (r == nullptr) {
                break;
            }
        }
    }
    if (U_FAILURE(fStatus)) {
        return;
    }

    // Number the categories. A range whose sets equal an earlier range's takes
    // its category; earlier ranges are found through a hash of their sets.
    int32_t rangeCount = 0;
    for (RBBICategoryRange *r = fRangeList; r != nullptr; r = r->fNext) {
        ++rangeCount;
    }
    // A power of two, so that the mask can replace a modulo, and at least twice the number of
    // ranges, so that probing always meets a free slot. 100 ranges give 256 slots.
    int32_t tableSize = 64;
    while (tableSize < rangeCount * 2) {
        tableSize *= 2;
    }
    RBBICategoryRange **table = static_cast<RBBICategoryRange **>(
        uprv_malloc(sizeof(RBBICategoryRange *) * (size_t)tableSize));
    if (table == nullptr) {
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memset(table, 0, sizeof(RBBICategoryRange *) * (size_t)tableSize);
    for (RBBICategoryRange *r = fRangeList; r != nullptr && U_SUCCESS(fStatus); r = r->fNext) {
        uint32_t slot = hashSets(*r->fIncludesSets) & (uint32_t)(tableSize - 1);
        RBBICategoryRange *earlier;
        while ((earlier = table[slot]) != nullptr &&
               !sameSets(*earlier->fIncludesSets, *r->fIncludesSets)) {
            slot = (slot + 1) & (uint32_t)(tableSize - 1);
        }
        if (earlier != nullptr) {
            // Copies the dictionary flag too, which is right because the flag depends only on the
            // list of leaves.
            r->fNum = earlier->fNum;
            continue;
        }
        table[slot] = r;
        r->fNum = fGroupCount + 3;
        ++fGroupCount;
        if (r->isDictionaryRange()) {
            r->fNum |= RBBI_DICTIONARY_FLAG;
        }
        // The tree gets the plain number, while the flag stays in fNum and reaches the trie. Only
        // the first range of a category comes here, so a leaf receives each number once.
        addValToSets(r->fIncludesSets, (uint32_t)(r->fNum & ~RBBI_DICTIONARY_FLAG));
    }
    uprv_free(table);
    if (U_FAILURE(fStatus)) {
        return;
    }

    // The pseudo-characters of the end and the beginning of the text.
    UnicodeString eof("eof", -1, UnicodeString::kInvariant);
    UnicodeString bof("bof", -1, UnicodeString::kInvariant);
    for (int32_t ni = 0; ni < leaves->size(); ++ni) {
        RBBIRuleNode *leaf = static_cast<RBBIRuleNode *>(leaves->elementAt(ni));
        // eof and bof are looked up as strings in the set, not as code points, so no range could
        // have covered them.
        if (leaf->fInputSet->contains(eof)) {
            addValToSet(leaf, RBBI_END_OF_INPUT_CATEGORY);
        }
        if (leaf->fInputSet->contains(bof)) {
            addValToSet(leaf, RBBI_BEGIN_OF_INPUT_CATEGORY);
            fSawBOF = true;
        }
    }

    fTrie = utrie_open(nullptr, nullptr, 100000, 0, 0, true);
    if (fTrie == nullptr) {
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    for (RBBICategoryRange *r = fRangeList; r != nullptr; r = r->fNext) {
        // The limit is exclusive, hence the + 1; the last range passes 0x110000. Overwriting
        // replaces just the initial 0, as the ranges do not overlap.
        if (!utrie_setRange32(fTrie, r->fStartChar, r->fEndChar + 1, (uint32_t)r->fNum, true)) {
            fStatus = U_BRK_INTERNAL_ERROR;
            return;
        }
    }
}

void RBBICategoryBuilder::addValToSets(UVector *sets, uint32_t val) {
    for (int32_t i = 0; i < sets->size(); ++i) {
        addValToSet(static_cast<RBBIRuleNode *>(sets->elementAt(i)), val);
    }
}

// The first value becomes the leaf's left child; each later one puts a new alternation on top of
// what is there. Values 4, 5, 6 end up as ((4 | 5) | 6). Parent links are reset along with the
// children, so the tree can be walked upwards as well.
void RBBICategoryBuilder::addValToSet(RBBIRuleNode *leaf, uint32_t val) {
    if (U_FAILURE(fStatus)) {
        return;
    }
    RBBIRuleNode *category = new RBBIRuleNode(RBBIRuleNode::kCategory, fStatus);
    if (category == nullptr || U_FAILURE(fStatus)) {
        delete category;
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    category->fValue = (int32_t)val;
    if (leaf->fLeftChild == nullptr) {
        leaf->fLeftChild = category;
        category->fParent = leaf;
        return;
    }
    RBBIRuleNode *alt = new RBBIRuleNode(RBBIRuleNode::kAlternation, fStatus);
    if (alt == nullptr || U_FAILURE(fStatus)) {
        delete alt;
        delete category;
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    alt->fLeftChild = leaf->fLeftChild;
    alt->fRightChild = category;
    alt->fLeftChild->fParent = alt;
    category->fParent = alt;
    alt->fParent = leaf;
    leaf->fLeftChild = alt;
}

// Compares whole fNum values: a dictionary category is not found without its flag, and the
// pseudo-categories 1 and 2 give -1 as no range carries them.
UChar32 RBBICategoryBuilder::getFirstChar(int32_t val) const {
    for (RBBICategoryRange *r = fRangeList; r != nullptr; r = r->fNext) {
        if (r->fNum == val) {
            return r->fStartChar;
        }
    }
    return -1;
}

namespace {

// The lead surrogate of the 1024 code points from start holds offset with
// bit 15 set when any of them has a category; the iterator's folding
// function reads it back.
uint32_t U_CALLCONV getFoldedCategory(UTrieBuilder *trie, UChar32 start, int32_t offset) {
    UChar32 limit = start + 0x400;
    while (start < limit) {
        UBool inBlockZero;
        uint32_t value = utrie_get32(trie, start, &inBlockZero);
        if (inBlockZero) {
            // A block that is block zero holds no category of its own, so it is skipped whole
            // instead of unit by unit.
            start += UTRIE_DATA_BLOCK_LENGTH;
        } else if (value != 0) {
            return (uint32_t)(offset | 0x8000);
        } else {
            ++start;
        }
    }
    return 0;
}

}  // namespace

int32_t RBBICategoryBuilder::getTrieSize() {
    if (U_FAILURE(fStatus) || fTrie == nullptr) {
        return 0;
    }
    // A null destination with capacity 0 asks only for the size, which is kept as the capacity for
    // serializeTrie().
    fTrieSize = utrie_serialize(fTrie, nullptr, 0, getFoldedCategory, true, &fStatus);
    return fTrieSize;
}

// where must have room for the number of bytes getTrieSize() returned. Without that earlier call
// fTrieSize is still 0.
void RBBICategoryBuilder::serializeTrie(uint8_t *where) {
    if (U_FAILURE(fStatus) || fTrie == nullptr) {
        return;
    }
    utrie_serialize(fTrie, where, fTrieSize, getFoldedCategory, true, &fStatus);
}

U_NAMESPACE_END
