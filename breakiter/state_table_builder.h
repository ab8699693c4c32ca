// RBBIStateTableBuilder: turns one parse tree of break rules into a
// deterministic state machine over character categories, by the
// first-position / follow-position construction of regular expressions
// (every category leaf is a position; a state is a set of positions).
//
// Before the construction the tree is made self-contained: variable
// references become copies of their definitions, set references copies of
// their sets' category trees, and the whole tree is followed by a rule end
// (and, when a rule uses "bof", preceded by the beginning-of-input leaf).
// With !!chain, a character that ends a rule may also start any rule that
// starts with its category, so that pairwise rules join into longer runs.
#ifndef ZYL_BREAKITER_STATE_TABLE_BUILDER_H
#define ZYL_BREAKITER_STATE_TABLE_BUILDER_H

#include "zyl/object.h"

U_NAMESPACE_BEGIN

class RBBIRuleBuilder;
class RBBIRuleNode;
class UVector;
class UVector32;

struct RBBIDfaState : public UMemory {
    UBool fMarked;
    int32_t fAccepting;
    int32_t fLookAhead;
    UVector32 *fTagVals;  // ascending, no repeats; made on first need
    int32_t fTagsIdx;
    UVector *fPositions;
    UVector32 *fDtran;  // next state per category
    uint32_t fHash;     // of fPositions

    RBBIDfaState(int32_t categories, UErrorCode &status);
    ~RBBIDfaState();
};

class RBBIStateTableBuilder : public UMemory {
public:
    RBBIStateTableBuilder(RBBIRuleBuilder *builder, RBBIRuleNode **rootNode);
    ~RBBIStateTableBuilder();

    void build();
    // Bytes of the exported table; 0 for an empty tree.
    int32_t getTableSize() const;
    void exportTable(void *where);

private:
    void calcNullable(RBBIRuleNode *n);
    void calcFirstPos(RBBIRuleNode *n);
    void calcLastPos(RBBIRuleNode *n);
    void calcFollowPos(RBBIRuleNode *n);
    void calcChainedFollowPos();
    void bofFixup();
    void buildStateTable();
    void flagAcceptingStates();
    void flagLookAheadStates();
    void flagTaggedStates();
    void mergeRuleStatusVals();

    RBBIRuleBuilder *fRB;
    RBBIRuleNode *&fTree;
    UErrorCode &fStatus;
    UVector *fDStates;

    RBBIStateTableBuilder(const RBBIStateTableBuilder &) = delete;
    RBBIStateTableBuilder &operator=(const RBBIStateTableBuilder &) = delete;
};

U_NAMESPACE_END

#endif
