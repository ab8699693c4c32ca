// RBBIRuleNode: parse tree nodes of break rules, their copies and the
// position sets of the table builder.
#include "breakiter/rule_node.h"

#include "foundation/memory.h"
#include "foundation/vector.h"
#include "zyl/unicode_set.h"

// Builds, copies, rewrites and frees the parse tree nodes of break rules, and keeps sorted sets of
// node pointers. Ownership follows the node kind: a node deletes its children, except that set and
// variable references only borrow theirs. flattenVariables swaps variable references for deep
// copies made by copyTree; flattenSets swaps set references for copies of the category trees under
// their set leaves, so those trees have to be in place first. The position functions all rest on
// one binary search and on the ascending order it needs.
U_NAMESPACE_BEGIN

namespace {

// Opening nodes rank 1 and 2 and the binary operators 3 and 4, so a concatenation binds tighter
// than '|'. Operands and unary operators get 0, which fixOpStack in the scanner rejects where it
// expects an operator.
int32_t precedenceOf(RBBIRuleNode::Kind kind) {
    switch (kind) {
    case RBBIRuleNode::kExprStart: return 1;
    case RBBIRuleNode::kLeftParen: return 2;
    case RBBIRuleNode::kAlternation: return 3;
    case RBBIRuleNode::kConcat: return 4;
    default: return 0;
    }
}

// The node constructor calls this three times with one status, so after a failure the later sets
// stay null. A node built with a failed status has to be deleted, not used.
UVector *newPositionSet(UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    UVector *set = new UVector(0, status);
    if (set == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
    return set;
}

}  // namespace

RBBIRuleNode::RBBIRuleNode(Kind kind, UErrorCode &status)
    : fKind(kind), fParent(nullptr), fLeftChild(nullptr), fRightChild(nullptr), fInputSet(nullptr),
      fPrecedence(precedenceOf(kind)), fFirstPos(0), fLastPos(0), fNullable(false), fValue(0),
      fLookAheadEnd(false), fFirstPosSet(newPositionSet(status)),
      fLastPosSet(newPositionSet(status)), fFollowPos(newPositionSet(status)) {}

RBBIRuleNode::~RBBIRuleNode() {
    delete fInputSet;
    // The children of set and variable references are shared.
    if (fKind != kSetRef && fKind != kVarRef) {
        delete fLeftChild;
        delete fRightChild;
    }
    delete fFirstPosSet;
    delete fLastPosSet;
    delete fFollowPos;
}

RBBIRuleNode *RBBIRuleNode::copyNode(UErrorCode &status) const {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    RBBIRuleNode *n = new RBBIRuleNode(fKind, status);
    if (n == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    if (U_FAILURE(status)) {
        delete n;
        return nullptr;
    }
    // The input set is referenced, not owned, by a copy: only set leaves own
    // one, and set leaves are never copied.
    n->fPrecedence = fPrecedence;
    n->fText = fText;
    n->fFirstPos = fFirstPos;
    n->fLastPos = fLastPos;
    n->fNullable = fNullable;
    n->fValue = fValue;
    n->fLookAheadEnd = fLookAheadEnd;
    return n;
}

// If a copy further down fails, the partial tree still comes back, with a null child and the error
// in status. A non-null result alone does not prove a complete copy.
RBBIRuleNode *RBBIRuleNode::copyTree(UErrorCode &status) const {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // With $a = [x] and $b = $a $a, copying a reference to $b gives a concatenation over two set
    // references, with no variable reference left.
    if (fKind == kVarRef) {
        // References inside definitions expand too.
        return fLeftChild != nullptr ? fLeftChild->copyTree(status) : nullptr;
    }
    if (fKind == kSetLeaf) {
        return const_cast<RBBIRuleNode *>(this);
    }
    RBBIRuleNode *n = copyNode(status);
    if (n == nullptr) {
        return nullptr;
    }
    // The new reference borrows the same leaf. The leaf's fParent is left alone, since it can name
    // only one of its references.
    if (fKind == kSetRef) {
        n->fLeftChild = fLeftChild;
        return n;
    }
    if (fLeftChild != nullptr) {
        n->fLeftChild = fLeftChild->copyTree(status);
        if (n->fLeftChild != nullptr) {
            n->fLeftChild->fParent = n;
        }
    }
    if (fRightChild != nullptr) {
        n->fRightChild = fRightChild->copyTree(status);
        if (n->fRightChild != nullptr) {
            n->fRightChild->fParent = n;
        }
    }
    return n;
}

// A variable reference deletes itself here, so the caller must store the result and drop its old
// pointer.
RBBIRuleNode *RBBIRuleNode::flattenVariables(UErrorCode &status) {
    if (U_FAILURE(status)) {
        return this;
    }
    if (fKind == kVarRef) {
        RBBIRuleNode *copy = fLeftChild != nullptr ? fLeftChild->copyTree(status) : nullptr;
        if (copy == nullptr) {
            if (U_SUCCESS(status)) {
                status = U_BRK_INTERNAL_ERROR;
            }
            return this;
        }
        // Deleting the reference leaves the shared definition alive, because the destructor skips
        // its child. The copy needs no second pass: copyTree has already expanded the references
        // inside it.
        copy->fParent = fParent;
        delete this;
        return copy;
    }
    if (fKind == kSetRef || fKind == kSetLeaf) {
        return this;
    }
    if (fLeftChild != nullptr) {
        fLeftChild = fLeftChild->flattenVariables(status);
        fLeftChild->fParent = this;
    }
    if (fRightChild != nullptr) {
        fRightChild = fRightChild->flattenVariables(status);
        fRightChild->fParent = this;
    }
    return this;
}

// Only children are replaced, so a set reference at the root stays as it is. Variables must be
// flattened before this: the walk does not stop at a variable reference and would rewrite the
// shared definition below it.
void RBBIRuleNode::flattenSets(UErrorCode &status) {
    RBBIRuleNode **children[2] = {&fLeftChild, &fRightChild};
    for (RBBIRuleNode **child : children) {
        RBBIRuleNode *c = *child;
        if (c == nullptr || U_FAILURE(status)) {
            continue;
        }
        if (c->fKind == kSetRef) {
            // Each reference gets its own copy of the category tree, since each occurrence in a
            // rule is a separate position with its own follow set.
            RBBIRuleNode *leaf = c->fLeftChild;
            RBBIRuleNode *replacement = leaf != nullptr && leaf->fLeftChild != nullptr
                                            ? leaf->fLeftChild->copyTree(status)
                                            : nullptr;
            if (replacement == nullptr) {
                if (U_SUCCESS(status)) {
                    status = U_BRK_INTERNAL_ERROR;
                }
                continue;
            }
            replacement->fParent = this;
            *child = replacement;
            delete c;
        } else {
            c->flattenSets(status);
        }
    }
}

// A reference is tested itself but not entered, so nodes of a shared leaf or definition are not
// reported once per reference.
void RBBIRuleNode::findNodes(UVector &dest, Kind kind, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    if (fKind == kind) {
        dest.addElement(this, status);
    }
    if (fKind == kSetRef || fKind == kVarRef) {
        return;
    }
    if (fLeftChild != nullptr) {
        fLeftChild->findNodes(dest, kind, status);
    }
    if (fRightChild != nullptr) {
        fRightChild->findNodes(dest, kind, status);
    }
}

// ---- Position sets ----

namespace {

// The index of the first element >= node.
int32_t lowerBound(const UVector &set, const RBBIRuleNode *node) {
    // For addresses {0x10, 0x30} and node 0x20, the range narrows from [0,2) to [0,1) to the empty
    // range at 1, the place to insert. If all elements are smaller, the result is the size.
    int32_t lo = 0, hi = set.size();
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        if ((uintptr_t)set.elementAt(mid) < (uintptr_t)node) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

}  // namespace

void rbbiPositionAdd(UVector &set, RBBIRuleNode *node, UErrorCode &status) {
    int32_t i = lowerBound(set, node);
    if (i < set.size() && set.elementAt(i) == node) {
        return;
    }
    set.insertElementAt(node, i, status);
}

// Both sets must already be ascending and free of repeats; neither the copy nor the merge below
// sorts anything.
void rbbiPositionUnion(UVector &set, const UVector &other, UErrorCode &status) {
    if (U_FAILURE(status) || other.size() == 0 || &set == &other) {
        return;
    }
    if (set.size() == 0) {
        for (int32_t i = 0; i < other.size() && U_SUCCESS(status); ++i) {
            set.addElement(other.elementAt(i), status);
        }
        return;
    }
    // Small additions go in place; larger ones merge through a scratch array.
    if (other.size() <= 4) {
        for (int32_t i = 0; i < other.size() && U_SUCCESS(status); ++i) {
            rbbiPositionAdd(set, static_cast<RBBIRuleNode *>(other.elementAt(i)), status);
        }
        return;
    }
    int32_t a = set.size(), b = other.size();
    enum { kStackCapacity = 64 };
    void *stackBuffer[kStackCapacity];
    void **merged = stackBuffer;
    // The sum is the size when the sets share nothing, so the merge cannot write past the array.
    if (a + b > kStackCapacity) {
        merged = static_cast<void **>(uprv_malloc(sizeof(void *) * (size_t)(a + b)));
        if (merged == nullptr) {
            status = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
    }
    // Merging {2,5} with {1,2,3,4,6} writes 1,2,3,4,5,6: the shared 2 advances both indexes and is
    // stored once, so n ends at 6, not 7. The bounds tests come before the comparisons because an
    // exhausted side reads as null.
    int32_t i = 0, j = 0, n = 0;
    while (i < a || j < b) {
        void *x = i < a ? set.elementAt(i) : nullptr;
        void *y = j < b ? other.elementAt(j) : nullptr;
        if (j >= b || (i < a && (uintptr_t)x < (uintptr_t)y)) {
            merged[n++] = x;
            ++i;
        } else if (i >= a || (uintptr_t)y < (uintptr_t)x) {
            merged[n++] = y;
            ++j;
        } else {
            merged[n++] = x;
            ++i;
            ++j;
        }
    }
    // The set is rewritten only now, since merging in place could overwrite elements not yet read.
    // If setSize fails, the writes are skipped but the heap array is still freed.
    set.setSize(n, status);
    for (int32_t k = 0; k < n && U_SUCCESS(status); ++k) {
        set.setElementAt(merged[k], k);
    }
    if (merged != stackBuffer) {
        uprv_free(merged);
    }
}

UBool rbbiPositionContains(const UVector &set, const RBBIRuleNode *node) {
    int32_t i = lowerBound(set, node);
    return i < set.size() && set.elementAt(i) == node;
}

U_NAMESPACE_END
