// RBBIRuleNode: a node of the parse trees of break rules (see
// rule_scanner.h for how they are built and state_table_builder.h for how
// they become state tables).
//
// A rule is an expression over sets: a set reference points at the set leaf
// of its set (one leaf per distinct set, shared by every reference); the
// table builder hangs under each set leaf the category leaves of the
// character categories the set is made of. Position sets (first, last and
// follow positions) are vectors of node pointers in ascending address order
// without repeats, so that union is a merge and equality an element-wise
// comparison.
#ifndef ZYL_BREAKITER_RULE_NODE_H
#define ZYL_BREAKITER_RULE_NODE_H

#include "zyl/object.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

class UnicodeSet;
class UVector;

class RBBIRuleNode : public UMemory {
public:
    enum Kind {
        kSetRef,       // a set in a rule: left child = its set leaf (shared)
        kSetLeaf,      // a distinct set: owns fInputSet; left child: its category tree
        kVarRef,       // $name: left child = the definition (shared)
        kCategory,     // fValue = a character category
        kLookahead,    // '/': fValue = the rule number
        kTag,          // '{n}': fValue = n
        kRuleEnd,      // end of a lookahead rule (fValue = rule number) or of a tree (0)
        kExprStart,    // parse stack only
        kLeftParen,    // parse stack only
        kAlternation,  // '|'
        kConcat,       // adjacent terms
        kStar,
        kPlus,
        kQuestion
    };

    RBBIRuleNode(Kind kind, UErrorCode &status);
    ~RBBIRuleNode();

    // A copy of the node's own fields (kind, set, precedence, text, positions,
    // nullable, value) without parent, children or position sets.
    RBBIRuleNode *copyNode(UErrorCode &status) const;
    // A deep copy for the table builder: variable references copy to the copy
    // of their definition, set leaves are shared (not copied).
    RBBIRuleNode *copyTree(UErrorCode &status) const;

    // Replaces every variable reference below this node by a copy of its
    // definition; returns the new root of this subtree.
    RBBIRuleNode *flattenVariables(UErrorCode &status);
    // Replaces every set reference by a copy of its set leaf's category tree.
    void flattenSets(UErrorCode &status);
    // Appends every node of the given kind, in pre-order.
    void findNodes(UVector &dest, Kind kind, UErrorCode &status);

    Kind fKind;
    RBBIRuleNode *fParent;
    RBBIRuleNode *fLeftChild;
    RBBIRuleNode *fRightChild;
    UnicodeSet *fInputSet;
    int32_t fPrecedence;
    UnicodeString fText;
    int32_t fFirstPos;
    int32_t fLastPos;
    UBool fNullable;
    int32_t fValue;
    UBool fLookAheadEnd;
    UVector *fFirstPosSet;
    UVector *fLastPosSet;
    UVector *fFollowPos;

private:
    RBBIRuleNode(const RBBIRuleNode &) = delete;
    RBBIRuleNode &operator=(const RBBIRuleNode &) = delete;
};

// Position sets: sorted vectors of node pointers.
// Adds node to the set unless it is there.
void rbbiPositionAdd(UVector &set, RBBIRuleNode *node, UErrorCode &status);
// set = set united with other.
void rbbiPositionUnion(UVector &set, const UVector &other, UErrorCode &status);
// Whether the set holds node.
UBool rbbiPositionContains(const UVector &set, const RBBIRuleNode *node);

U_NAMESPACE_END

#endif
