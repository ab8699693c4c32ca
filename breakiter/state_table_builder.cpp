// RBBIStateTableBuilder: one parse tree to one state table.
#include "breakiter/state_table_builder.h"

#include <string.h>

#include "breakiter/break_data.h"
#include "breakiter/category_builder.h"
#include "breakiter/rule_builder.h"
#include "breakiter/rule_node.h"
#include "foundation/memory.h"
#include "foundation/vector.h"
#include "zyl/char_properties.h"

// Turns a parse tree into a deterministic state table by the followpos method: the leaves of the
// tree are positions, a state is a set of positions, and reading a category leads to the union of
// the follow positions of that category's leaves in the state. build() prepares the tree, computes
// the position sets, makes the states and then gives them accepting, lookahead and status values.
// These steps use each other's results, so their order matters. A failure is recorded in fStatus
// and stops the later steps. After build(), getTableSize() gives the bytes needed and
// exportTable() writes the table there.
U_NAMESPACE_BEGIN

RBBIDfaState::RBBIDfaState(int32_t categories, UErrorCode &status)
    : fMarked(false), fAccepting(0), fLookAhead(0), fTagVals(nullptr), fTagsIdx(0),
      fPositions(nullptr), fDtran(nullptr), fHash(0) {
    if (U_FAILURE(status)) {
        return;
    }
    fPositions = new UVector(status);
    fDtran = new UVector32(categories, status);
    if (fPositions == nullptr || fDtran == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    fDtran->setSize(categories);  // all 0: the stop state
}

RBBIDfaState::~RBBIDfaState() {
    delete fTagVals;
    // The vector was made without a deleter, so the tree nodes listed in it are left alone.
    delete fPositions;
    delete fDtran;
}

namespace {

void U_CALLCONV deleteState(void *obj) {
    delete static_cast<RBBIDfaState *>(obj);
}

// Hashes the node addresses in list order; the shift drops low bits that alignment tends to leave
// equal. The value picks a slot and filters candidates, while samePositions decides equality, so a
// collision costs time but can't merge two states.
uint32_t hashPositions(const UVector &positions) {
    uint32_t h = (uint32_t)positions.size();
    for (int32_t i = 0; i < positions.size(); ++i) {
        h = (h ^ (uint32_t)((uintptr_t)positions.elementAt(i) >> 4)) * 0x01000193u;
    }
    return h;
}

bool samePositions(const UVector &a, const UVector &b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Compares by index, so the same nodes must be listed in the same order to count as equal. One
    // set stored in two orders would yield two states for it.
    for (int32_t i = 0; i < a.size(); ++i) {
        if (a.elementAt(i) != b.elementAt(i)) {
            return false;
        }
    }
    return true;
}

// An open-addressing table of state numbers by the hash of their positions.
class StateIndex {
public:
    StateIndex() : fSlots(nullptr), fCapacity(0), fCount(0) {}
    ~StateIndex() { uprv_free(fSlots); }

    // The state with these positions, or -1.
    int32_t find(const UVector &states, const UVector &positions, uint32_t hash) const {
        // With no slots yet, the mask below would be 0 - 1 and the probe would read through a null
        // pointer.
        if (fCapacity == 0) {
            return -1;
        }
        // The mask works as a modulo because the capacity is a power of two. The probe has no
        // other bound: it ends since add() keeps at least half of the slots empty.
        for (uint32_t i = hash & (fCapacity - 1);; i = (i + 1) & (fCapacity - 1)) {
            int32_t s = fSlots[i];
            if (s < 0) {
                return -1;
            }
            const RBBIDfaState *state = static_cast<const RBBIDfaState *>(states.elementAt(s));
            if (state->fHash == hash && samePositions(*state->fPositions, positions)) {
                return s;
            }
        }
    }

    bool add(const UVector &states, int32_t s) {
        // Grows before the table would be more than half full: the 128th state still fits in 256
        // slots (128 * 2 = 256), the 129th (258) doubles them to 512. State s must already be in
        // states with its fHash set, and nothing here looks for duplicates.
        if ((fCount + 1) * 2 > (int32_t)fCapacity && !grow(states)) {
            return false;
        }
        insert(static_cast<const RBBIDfaState *>(states.elementAt(s))->fHash, s);
        ++fCount;
        return true;
    }

private:
    void insert(uint32_t hash, int32_t s) {
        uint32_t i = hash & (fCapacity - 1);
        while (fSlots[i] >= 0) {
            i = (i + 1) & (fCapacity - 1);
        }
        fSlots[i] = s;
    }

    bool grow(const UVector &states) {
        uint32_t capacity = fCapacity == 0 ? 256 : fCapacity * 2;
        int32_t *slots = static_cast<int32_t *>(uprv_malloc(sizeof(int32_t) * capacity));
        if (slots == nullptr) {
            return false;
        }
        // Bytes of 0xff make each slot -1, which marks it empty; state numbers start at 0, so zero
        // filling would not do.
        memset(slots, 0xff, sizeof(int32_t) * capacity);
        int32_t *old = fSlots;
        uint32_t oldCapacity = fCapacity;
        fSlots = slots;
        fCapacity = capacity;
        // A slot depends on the capacity, so the entries can't be copied across as a block; they
        // are placed again by their stored hashes. If the allocation above fails, the old table is
        // still whole.
        for (uint32_t i = 0; i < oldCapacity; ++i) {
            if (old[i] >= 0) {
                insert(static_cast<const RBBIDfaState *>(states.elementAt(old[i]))->fHash, old[i]);
            }
        }
        uprv_free(old);
        return true;
    }

    int32_t *fSlots;
    uint32_t fCapacity;
    int32_t fCount;
};

}  // namespace

RBBIStateTableBuilder::RBBIStateTableBuilder(RBBIRuleBuilder *builder, RBBIRuleNode **rootNode)
    : fRB(builder), fTree(*rootNode), fStatus(builder->fStatus), fDStates(nullptr) {}

RBBIStateTableBuilder::~RBBIStateTableBuilder() {
    delete fDStates;
}

void RBBIStateTableBuilder::build() {
    if (fTree == nullptr || U_FAILURE(fStatus)) {
        return;
    }
    // The call can return a different root, for instance when the root is itself a variable
    // reference, so the result has to replace fTree.
    fTree = fTree->flattenVariables(fStatus);
    if (U_FAILURE(fStatus)) {
        return;
    }
    if (fRB->fCategoryBuilder->sawBOF()) {
        RBBIRuleNode *bofTop = new RBBIRuleNode(RBBIRuleNode::kConcat, fStatus);
        RBBIRuleNode *bofLeaf = new RBBIRuleNode(RBBIRuleNode::kCategory, fStatus);
        if (bofTop == nullptr || bofLeaf == nullptr || U_FAILURE(fStatus)) {
            delete bofTop;
            delete bofLeaf;
            fStatus = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        // Puts a begin-of-input leaf in front of the whole rule tree, so a match first has to read
        // that category before any real character. bofFixup() later lets rules that name this
        // category themselves share that one step.
        bofLeaf->fValue = RBBI_BEGIN_OF_INPUT_CATEGORY;
        bofTop->fLeftChild = bofLeaf;
        bofTop->fRightChild = fTree;
        bofLeaf->fParent = bofTop;
        fTree->fParent = bofTop;
        fTree = bofTop;
    }
    // The end of the whole tree: a rule end with value 0.
    RBBIRuleNode *cat = new RBBIRuleNode(RBBIRuleNode::kConcat, fStatus);
    RBBIRuleNode *end = new RBBIRuleNode(RBBIRuleNode::kRuleEnd, fStatus);
    if (cat == nullptr || end == nullptr || U_FAILURE(fStatus)) {
        delete cat;
        delete end;
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    // The root is now a concatenation with the rules on the left and the end marker on the right.
    // With begin-of-input, the left child is again a concatenation: its leaf on the left, the
    // rules on the right. calcChainedFollowPos() and bofFixup() reach the nodes through exactly
    // this shape.
    cat->fLeftChild = fTree;
    cat->fRightChild = end;
    fTree->fParent = cat;
    end->fParent = cat;
    fTree = cat;

    // The position passes below take kCategory leaves and have no case for kSetRef, so the set
    // references must be replaced first.
    fTree->flattenSets(fStatus);
    if (U_FAILURE(fStatus)) {
        return;
    }
    // First and last positions need the nullable flags, and follow positions need both of those
    // sets.
    calcNullable(fTree);
    calcFirstPos(fTree);
    calcLastPos(fTree);
    calcFollowPos(fTree);
    if (U_FAILURE(fStatus)) {
        return;
    }
    // Chaining reads and extends the finished follow sets. It comes before bofFixup(), which
    // copies follow sets and so picks up the chained positions too.
    if (fRB->fChainRules) {
        calcChainedFollowPos();
    }
    if (fRB->fCategoryBuilder->sawBOF()) {
        bofFixup();
    }
    buildStateTable();
    // Lookahead flags come after accepting flags because they overwrite fLookAhead, and the tag
    // lists must be complete before they are merged into the shared vector.
    flagAcceptingStates();
    flagLookAheadStates();
    flagTaggedStates();
    mergeRuleStatusVals();
}

// Sets fNullable, which tells whether a subtree can match without reading a character. Children
// are done before their parent, as the parent's flag is worked out from theirs.
void RBBIStateTableBuilder::calcNullable(RBBIRuleNode *n) {
    if (n == nullptr) {
        return;
    }
    if (n->fKind == RBBIRuleNode::kSetRef || n->fKind == RBBIRuleNode::kRuleEnd) {
        n->fNullable = false;
        return;
    }
    // These nodes read no character, and being nullable makes them transparent to their
    // neighbours. For a{100} before the end marker, the follow set of a becomes the tag and the
    // end marker, so the state after a is both tagged and accepting. Were the tag not nullable,
    // that state would lack the end marker.
    if (n->fKind == RBBIRuleNode::kLookahead || n->fKind == RBBIRuleNode::kTag) {
        n->fNullable = true;
        return;
    }
    calcNullable(n->fLeftChild);
    calcNullable(n->fRightChild);
    switch (n->fKind) {
    case RBBIRuleNode::kAlternation:
        n->fNullable = n->fLeftChild->fNullable || n->fRightChild->fNullable;
        break;
    case RBBIRuleNode::kConcat:
        n->fNullable = n->fLeftChild->fNullable && n->fRightChild->fNullable;
        break;
    case RBBIRuleNode::kStar:
    case RBBIRuleNode::kQuestion: n->fNullable = true; break;
    case RBBIRuleNode::kPlus:
        // (x?)+ matches the empty string as x? does.
        n->fNullable = n->fLeftChild->fNullable;
        break;
    default: n->fNullable = false; break;
    }
}

// Collects the positions that can come first in a match of the subtree. The flags from
// calcNullable() must be in place. Marker nodes count as positions too, which is how the states
// learn of them later.
void RBBIStateTableBuilder::calcFirstPos(RBBIRuleNode *n) {
    if (n == nullptr || U_FAILURE(fStatus)) {
        return;
    }
    if (n->fKind == RBBIRuleNode::kCategory || n->fKind == RBBIRuleNode::kRuleEnd ||
        n->fKind == RBBIRuleNode::kLookahead || n->fKind == RBBIRuleNode::kTag) {
        rbbiPositionAdd(*n->fFirstPosSet, n, fStatus);
        return;
    }
    calcFirstPos(n->fLeftChild);
    calcFirstPos(n->fRightChild);
    switch (n->fKind) {
    case RBBIRuleNode::kAlternation:
        rbbiPositionUnion(*n->fFirstPosSet, *n->fLeftChild->fFirstPosSet, fStatus);
        rbbiPositionUnion(*n->fFirstPosSet, *n->fRightChild->fFirstPosSet, fStatus);
        break;
    case RBBIRuleNode::kConcat:
        rbbiPositionUnion(*n->fFirstPosSet, *n->fLeftChild->fFirstPosSet, fStatus);
        // When the left side can be empty, a match may begin on the right: for x? y the set is x
        // and y, for x y just x.
        if (n->fLeftChild->fNullable) {
            rbbiPositionUnion(*n->fFirstPosSet, *n->fRightChild->fFirstPosSet, fStatus);
        }
        break;
    case RBBIRuleNode::kStar:
    case RBBIRuleNode::kPlus:
    case RBBIRuleNode::kQuestion:
        rbbiPositionUnion(*n->fFirstPosSet, *n->fLeftChild->fFirstPosSet, fStatus);
        break;
    default: break;
    }
}

// The mirror image of calcFirstPos(): the positions that can come last in a match of the subtree.
void RBBIStateTableBuilder::calcLastPos(RBBIRuleNode *n) {
    if (n == nullptr || U_FAILURE(fStatus)) {
        return;
    }
    if (n->fKind == RBBIRuleNode::kCategory || n->fKind == RBBIRuleNode::kRuleEnd ||
        n->fKind == RBBIRuleNode::kLookahead || n->fKind == RBBIRuleNode::kTag) {
        rbbiPositionAdd(*n->fLastPosSet, n, fStatus);
        return;
    }
    calcLastPos(n->fLeftChild);
    calcLastPos(n->fRightChild);
    switch (n->fKind) {
    case RBBIRuleNode::kAlternation:
        rbbiPositionUnion(*n->fLastPosSet, *n->fLeftChild->fLastPosSet, fStatus);
        rbbiPositionUnion(*n->fLastPosSet, *n->fRightChild->fLastPosSet, fStatus);
        break;
    case RBBIRuleNode::kConcat:
        rbbiPositionUnion(*n->fLastPosSet, *n->fRightChild->fLastPosSet, fStatus);
        // When the right side can be empty, a match may end on the left: for x y? the set is y and
        // x.
        if (n->fRightChild->fNullable) {
            rbbiPositionUnion(*n->fLastPosSet, *n->fLeftChild->fLastPosSet, fStatus);
        }
        break;
    case RBBIRuleNode::kStar:
    case RBBIRuleNode::kPlus:
    case RBBIRuleNode::kQuestion:
        rbbiPositionUnion(*n->fLastPosSet, *n->fLeftChild->fLastPosSet, fStatus);
        break;
    default: break;
    }
}

// Adds to each position those that can come directly after it. Just two things create such a link:
// a concatenation, and a repetition that goes round again. For (a b)* the concatenation gives a
// the follower b, and the star gives b the follower a. A '?' adds none, since it doesn't repeat.
void RBBIStateTableBuilder::calcFollowPos(RBBIRuleNode *n) {
    if (n == nullptr || n->fKind == RBBIRuleNode::kCategory || n->fKind == RBBIRuleNode::kRuleEnd ||
        U_FAILURE(fStatus)) {
        return;
    }
    calcFollowPos(n->fLeftChild);
    calcFollowPos(n->fRightChild);
    if (n->fKind == RBBIRuleNode::kConcat) {
        const UVector &last = *n->fLeftChild->fLastPosSet;
        for (int32_t i = 0; i < last.size(); ++i) {
            RBBIRuleNode *p = static_cast<RBBIRuleNode *>(last.elementAt(i));
            rbbiPositionUnion(*p->fFollowPos, *n->fRightChild->fFirstPosSet, fStatus);
        }
    }
    if (n->fKind == RBBIRuleNode::kStar || n->fKind == RBBIRuleNode::kPlus) {
        const UVector &last = *n->fLastPosSet;
        for (int32_t i = 0; i < last.size(); ++i) {
            RBBIRuleNode *p = static_cast<RBBIRuleNode *>(last.elementAt(i));
            rbbiPositionUnion(*p->fFollowPos, *n->fFirstPosSet, fStatus);
        }
    }
}

// !!chain: a category leaf that can end a rule continues as every rule that
// starts with its category (but, with !!LBCMNoChain, not a combining mark's,
// which must stay attached to the character before it).
void RBBIStateTableBuilder::calcChainedFollowPos() {
    UVector endMarkerNodes(fStatus);
    UVector leafNodes(fStatus);
    fTree->findNodes(endMarkerNodes, RBBIRuleNode::kRuleEnd, fStatus);
    fTree->findNodes(leafNodes, RBBIRuleNode::kCategory, fStatus);
    if (U_FAILURE(fStatus)) {
        return;
    }
    RBBIRuleNode *userRuleRoot = fTree;
    if (fRB->fCategoryBuilder->sawBOF()) {
        // Skips the begin-of-input leaf that build() put in front, as the first positions of the
        // tree would otherwise hold that leaf instead of the rule starts.
        userRuleRoot = fTree->fLeftChild->fRightChild;
    }
    // The follow positions of the rule starts, united per category.
    int32_t categories = fRB->fCategoryBuilder->getNumCharCategories();
    UVector **startFollow =
        static_cast<UVector **>(uprv_malloc(sizeof(UVector *) * (size_t)categories));
    if (startFollow == nullptr) {
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memset(startFollow, 0, sizeof(UVector *) * (size_t)categories);
    // The follow sets of the rule starts are gathered before any leaf is extended, so the outcome
    // doesn't depend on the order of the leaves in the loop further down.
    const UVector &matchStartNodes = *userRuleRoot->fFirstPosSet;
    for (int32_t i = 0; i < matchStartNodes.size() && U_SUCCESS(fStatus); ++i) {
        RBBIRuleNode *start = static_cast<RBBIRuleNode *>(matchStartNodes.elementAt(i));
        // Passes over lookahead, tag and end markers, which carry no category, and keeps the array
        // index in range.
        if (start->fKind != RBBIRuleNode::kCategory || start->fValue < 0 ||
            start->fValue >= categories) {
            continue;
        }
        if (startFollow[start->fValue] == nullptr) {
            startFollow[start->fValue] = new UVector(fStatus);
            if (startFollow[start->fValue] == nullptr) {
                fStatus = U_MEMORY_ALLOCATION_ERROR;
                break;
            }
        }
        rbbiPositionUnion(*startFollow[start->fValue], *start->fFollowPos, fStatus);
    }
    for (int32_t i = 0; i < leafNodes.size() && U_SUCCESS(fStatus); ++i) {
        RBBIRuleNode *t = static_cast<RBBIRuleNode *>(leafNodes.elementAt(i));
        bool endsRule = false;
        // A leaf ends a rule when an end marker is among its followers. With an optional tail this
        // holds for more than the last leaf: in b c? both b and c qualify.
        for (int32_t j = 0; j < endMarkerNodes.size(); ++j) {
            if (rbbiPositionContains(*t->fFollowPos,
                                     static_cast<RBBIRuleNode *>(endMarkerNodes.elementAt(j)))) {
                endsRule = true;
                break;
            }
        }
        if (!endsRule || t->fValue < 0 || t->fValue >= categories ||
            startFollow[t->fValue] == nullptr) {
            continue;
        }
        // The property is tested on one character, which stands for its whole category. A category
        // for which getFirstChar gives -1 is not tested and chains as usual.
        if (fRB->fLBCMNoChain) {
            UChar32 c = fRB->fCategoryBuilder->getFirstChar(t->fValue);
            if (c != -1 && u_getIntPropertyValue(c, UCHAR_LINE_BREAK) == U_LB_COMBINING_MARK) {
                continue;
            }
        }
        // With the rules "a b;" and "b c;", the b of the first rule gains c as a follower. The
        // state after "ab" still accepts, but it can now go on to "abc".
        rbbiPositionUnion(*t->fFollowPos, *startFollow[t->fValue], fStatus);
    }
    // Also reached after a failure in the loops above; entries for categories that start no rule
    // are null, which delete accepts.
    for (int32_t i = 0; i < categories; ++i) {
        delete startFollow[i];
    }
    uprv_free(startFollow);
}

// Lets the added begin-of-input leaf stand in for such a leaf at the start of a rule. The category
// is read once, so for a rule of begin-of-input followed by a, the added leaf must lead straight
// to a. Without this, the rule would wait for the category a second time.
void RBBIStateTableBuilder::bofFixup() {
    if (U_FAILURE(fStatus)) {
        return;
    }
    RBBIRuleNode *bofNode = fTree->fLeftChild->fLeftChild;
    const UVector &starts = *fTree->fLeftChild->fRightChild->fFirstPosSet;
    for (int32_t i = 0; i < starts.size(); ++i) {
        RBBIRuleNode *start = static_cast<RBBIRuleNode *>(starts.elementAt(i));
        if (start->fKind == RBBIRuleNode::kCategory &&
            start->fValue == RBBI_BEGIN_OF_INPUT_CATEGORY) {
            rbbiPositionUnion(*bofNode->fFollowPos, *start->fFollowPos, fStatus);
        }
    }
}

void RBBIStateTableBuilder::buildStateTable() {
    if (U_FAILURE(fStatus)) {
        return;
    }
    int32_t categories = fRB->fCategoryBuilder->getNumCharCategories();
    // Owns its states through deleteState, so deleting the vector in the destructor frees them.
    fDStates = new UVector(deleteState, nullptr, fStatus);
    if (fDStates == nullptr) {
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    // State 0 (stop) has no positions; state 1 (start) the tree's first positions.
    RBBIDfaState *failState = new RBBIDfaState(categories, fStatus);
    RBBIDfaState *initialState = new RBBIDfaState(categories, fStatus);
    if (failState == nullptr || initialState == nullptr || U_FAILURE(fStatus)) {
        delete failState;
        delete initialState;
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    rbbiPositionUnion(*initialState->fPositions, *fTree->fFirstPosSet, fStatus);
    failState->fHash = hashPositions(*failState->fPositions);
    initialState->fHash = hashPositions(*initialState->fPositions);
    fDStates->addElement(failState, fStatus);
    fDStates->addElement(initialState, fStatus);
    StateIndex index;
    // State 0 is indexed with its empty position set, so an empty union finds the stop state
    // instead of making a new one.
    if (U_FAILURE(fStatus) || !index.add(*fDStates, 0) || !index.add(*fDStates, 1)) {
        if (U_SUCCESS(fStatus)) {
            fStatus = U_MEMORY_ALLOCATION_ERROR;
        }
        return;
    }

    // Per category, the union of the follow positions of the state's leaves.
    UVector **targets =
        static_cast<UVector **>(uprv_malloc(sizeof(UVector *) * (size_t)categories));
    if (targets == nullptr) {
        fStatus = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memset(targets, 0, sizeof(UVector *) * (size_t)categories);
    // Starts at 1: category 0 gets no vector, and column 0 keeps its initial 0, the stop state, in
    // each row.
    for (int32_t a = 1; a < categories && U_SUCCESS(fStatus); ++a) {
        targets[a] = new UVector(fStatus);
        if (targets[a] == nullptr) {
            fStatus = U_MEMORY_ALLOCATION_ERROR;
        }
    }
    bool *seen = static_cast<bool *>(uprv_malloc(sizeof(bool) * (size_t)categories));
    if (seen == nullptr) {
        fStatus = U_MEMORY_ALLOCATION_ERROR;
    }

    // States are marked in the order they were made, from state 1.
    for (int32_t t = 1; t < fDStates->size() && U_SUCCESS(fStatus); ++t) {
        RBBIDfaState *T = static_cast<RBBIDfaState *>(fDStates->elementAt(t));
        T->fMarked = true;
        memset(seen, 0, sizeof(bool) * (size_t)categories);
        const UVector &positions = *T->fPositions;
        for (int32_t i = 0; i < positions.size(); ++i) {
            RBBIRuleNode *p = static_cast<RBBIRuleNode *>(positions.elementAt(i));
            // End, lookahead and tag nodes read no character, so they give no transition; they
            // matter later, when the states are flagged.
            if (p->fKind == RBBIRuleNode::kCategory && p->fValue >= 1 && p->fValue < categories) {
                seen[p->fValue] = true;
                rbbiPositionUnion(*targets[p->fValue], *p->fFollowPos, fStatus);
            }
        }
        for (int32_t a = 1; a < categories && U_SUCCESS(fStatus); ++a) {
            // Categories without a leaf in this state keep the 0 from the constructor, so reading
            // one of them stops the match.
            if (!seen[a]) {
                continue;
            }
            UVector &U = *targets[a];
            uint32_t hash = hashPositions(U);
            int32_t target = index.find(*fDStates, U, hash);
            if (target < 0) {
                RBBIDfaState *state = new RBBIDfaState(categories, fStatus);
                if (state == nullptr || U_FAILURE(fStatus)) {
                    delete state;
                    if (U_SUCCESS(fStatus)) {
                        fStatus = U_MEMORY_ALLOCATION_ERROR;
                    }
                    break;
                }
                // Copies the union, because U is emptied and used again for the next state.
                rbbiPositionUnion(*state->fPositions, U, fStatus);
                state->fHash = hash;
                // The number of the new state is its index, so it is taken before the append.
                target = fDStates->size();
                fDStates->addElement(state, fStatus);
                if (U_SUCCESS(fStatus) && !index.add(*fDStates, target)) {
                    fStatus = U_MEMORY_ALLOCATION_ERROR;
                }
            }
            T->fDtran->setElementAt(target, a);
            // Positions left here would leak into the transitions of the states processed next.
            U.removeAllElements();
        }
    }
    // Frees the work arrays after success and failure alike. If an allocation above failed, the
    // entries not yet made are still null from the memset.
    for (int32_t a = 0; a < categories; ++a) {
        delete targets[a];
    }
    uprv_free(targets);
    uprv_free(seen);
}

// Gives each state holding an end marker its accepting value: 0 means not accepting, -1 a plain
// end and other values come from the marker itself.
void RBBIStateTableBuilder::flagAcceptingStates() {
    if (U_FAILURE(fStatus)) {
        return;
    }
    UVector endMarkerNodes(fStatus);
    fTree->findNodes(endMarkerNodes, RBBIRuleNode::kRuleEnd, fStatus);
    for (int32_t i = 0; i < endMarkerNodes.size() && U_SUCCESS(fStatus); ++i) {
        RBBIRuleNode *end = static_cast<RBBIRuleNode *>(endMarkerNodes.elementAt(i));
        for (int32_t n = 0; n < fDStates->size(); ++n) {
            RBBIDfaState *sd = static_cast<RBBIDfaState *>(fDStates->elementAt(n));
            if (!rbbiPositionContains(*sd->fPositions, end)) {
                continue;
            }
            // A lookahead rule's number wins over a plain boundary (-1).
            if (sd->fAccepting == 0) {
                sd->fAccepting = end->fValue == 0 ? -1 : end->fValue;
            }
            // Handles a plain end found before a numbered one: values 0 then 5 give -1 and then 5.
            // In the other order 5 is set at once and kept, and of 5 and 7 the one found first
            // stays.
            if (sd->fAccepting == -1 && end->fValue != 0) {
                sd->fAccepting = end->fValue;
            }
            if (end->fLookAheadEnd) {
                // Uses the accepting value the state has at this point, which an earlier marker
                // may have set.
                sd->fLookAhead = sd->fAccepting;
            }
        }
    }
}

void RBBIStateTableBuilder::flagLookAheadStates() {
    if (U_FAILURE(fStatus)) {
        return;
    }
    UVector lookAheadNodes(fStatus);
    fTree->findNodes(lookAheadNodes, RBBIRuleNode::kLookahead, fStatus);
    for (int32_t i = 0; i < lookAheadNodes.size(); ++i) {
        RBBIRuleNode *node = static_cast<RBBIRuleNode *>(lookAheadNodes.elementAt(i));
        for (int32_t n = 0; n < fDStates->size(); ++n) {
            RBBIDfaState *sd = static_cast<RBBIDfaState *>(fDStates->elementAt(n));
            if (rbbiPositionContains(*sd->fPositions, node)) {
                // Replaces a value that flagAcceptingStates() may have left. If a state holds
                // several lookahead nodes, the last one in the list from findNodes decides.
                sd->fLookAhead = node->fValue;
            }
        }
    }
}

void RBBIStateTableBuilder::flagTaggedStates() {
    if (U_FAILURE(fStatus)) {
        return;
    }
    UVector tagNodes(fStatus);
    fTree->findNodes(tagNodes, RBBIRuleNode::kTag, fStatus);
    for (int32_t i = 0; i < tagNodes.size() && U_SUCCESS(fStatus); ++i) {
        RBBIRuleNode *tag = static_cast<RBBIRuleNode *>(tagNodes.elementAt(i));
        for (int32_t n = 0; n < fDStates->size() && U_SUCCESS(fStatus); ++n) {
            RBBIDfaState *sd = static_cast<RBBIDfaState *>(fDStates->elementAt(n));
            if (!rbbiPositionContains(*sd->fPositions, tag)) {
                continue;
            }
            if (sd->fTagVals == nullptr) {
                sd->fTagVals = new UVector32(fStatus);
                if (sd->fTagVals == nullptr) {
                    fStatus = U_MEMORY_ALLOCATION_ERROR;
                    return;
                }
            }
            // Keeps the values distinct and ascending: tags 200, 100, 200 become 100, 200.
            // mergeRuleStatusVals() compares lists index by index and relies on this to recognise
            // equal sets.
            if (!sd->fTagVals->contains(tag->fValue)) {
                sd->fTagVals->sortedInsert(tag->fValue, fStatus);
            }
        }
    }
}

// The status groups of all four tables share the builder's vector: a count
// and that many ascending values per group; a state's tag index is the
// position of its group.
void RBBIStateTableBuilder::mergeRuleStatusVals() {
    if (U_FAILURE(fStatus)) {
        return;
    }
    UVector32 &vals = *fRB->fRuleStatusVals;
    // The first table to get here seeds the vector with a group of one value, 0, at position 0.
    // States without tags point to it, and later tables find it in place.
    if (vals.size() == 0) {
        vals.addElement(1, fStatus);
        vals.addElement(0, fStatus);
    }
    for (int32_t n = 0; n < fDStates->size() && U_SUCCESS(fStatus); ++n) {
        RBBIDfaState *sd = static_cast<RBBIDfaState *>(fDStates->elementAt(n));
        UVector32 *tags = sd->fTagVals;
        if (tags == nullptr || tags->size() == 0) {
            sd->fTagsIdx = 0;
            continue;
        }
        // -1 means no group found yet; position 0 is a valid result and can't serve for that. If
        // untagged states, {100} and {100, 200} come in that order, the vector becomes 1 0 1 100 2
        // 100 200 and the indexes are 0, 2 and 4. A later {100} gets 2 again.
        sd->fTagsIdx = -1;
        for (int32_t i = 0; i < vals.size();) {
            int32_t count = vals.elementAti(i);
            if (count == tags->size()) {
                bool same = true;
                for (int32_t k = 0; k < count && same; ++k) {
                    same = vals.elementAti(i + 1 + k) == tags->elementAti(k);
                }
                if (same) {
                    sd->fTagsIdx = i;
                    break;
                }
            }
            // Steps over the count and its values, so that i lands on a count again and a status
            // value is not mistaken for one.
            i += count + 1;
        }
        if (sd->fTagsIdx < 0) {
            sd->fTagsIdx = vals.size();
            vals.addElement(tags->size(), fStatus);
            for (int32_t k = 0; k < tags->size(); ++k) {
                vals.addElement(tags->elementAti(k), fStatus);
            }
        }
    }
}

// Gives the size in bytes, which depends on the number of states and is therefore 0 until build()
// has made them. For 3 states and 10 categories it is the table header plus 3 rows of 20 bytes and
// a row header each.
int32_t RBBIStateTableBuilder::getTableSize() const {
    if (fTree == nullptr || fDStates == nullptr) {
        return 0;
    }
    int32_t categories = fRB->fCategoryBuilder->getNumCharCategories();
    return RBBI_STATE_TABLE_HEADER_SIZE +
           fDStates->size() * (categories * 2 + RBBI_ROW_HEADER_SIZE);
}

// The caller provides at least getTableSize() bytes at where; the size isn't checked here. Nothing
// is written if an earlier step failed or no table was built.
void RBBIStateTableBuilder::exportTable(void *where) {
    if (U_FAILURE(fStatus) || fTree == nullptr || fDStates == nullptr) {
        return;
    }
    int32_t categories = fRB->fCategoryBuilder->getNumCharCategories();
    // The transitions are stored as 16-bit state numbers, so this check must come before the
    // narrowing casts below.
    if (categories > 0x7fff || fDStates->size() > 0x7fff) {
        fStatus = U_BRK_INTERNAL_ERROR;
        return;
    }
    RBBIStateTable *table = static_cast<RBBIStateTable *>(where);
    table->fNumStates = (uint32_t)fDStates->size();
    table->fRowLen = (uint32_t)(categories * 2 + RBBI_ROW_HEADER_SIZE);
    table->fFlags = 0;
    if (fRB->fLookAheadHardBreak) {
        table->fFlags |= RBBI_LOOKAHEAD_HARD_BREAK;
    }
    if (fRB->fCategoryBuilder->sawBOF()) {
        table->fFlags |= RBBI_BOF_REQUIRED;
    }
    table->fReserved = 0;
    for (int32_t state = 0; state < fDStates->size(); ++state) {
        RBBIDfaState *sd = static_cast<RBBIDfaState *>(fDStates->elementAt(state));
        // Row fields are 16 bits: rule numbers and status positions must fit.
        if (sd->fAccepting > 0x7fff || sd->fLookAhead > 0x7fff || sd->fTagsIdx > 0x7fff) {
            // Stops with the header and the earlier rows already written, so the memory must not
            // be used as a table unless fStatus is still a success.
            fStatus = U_BRK_INTERNAL_ERROR;
            return;
        }
        // The row length depends on the number of categories, so rows are found by byte offset and
        // not by indexing an array of RBBIStateTableRow.
        RBBIStateTableRow *row = reinterpret_cast<RBBIStateTableRow *>(
            table->fTableData + (size_t)state * table->fRowLen);
        row->fAccepting = (int16_t)sd->fAccepting;
        row->fLookAhead = (int16_t)sd->fLookAhead;
        row->fTagIdx = (int16_t)sd->fTagsIdx;
        row->fReserved = 0;
        for (int32_t col = 0; col < categories; ++col) {
            row->fNextState[col] = (uint16_t)sd->fDtran->elementAti(col);
        }
    }
}

U_NAMESPACE_END
