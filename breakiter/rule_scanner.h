// RBBIRuleScanner: reads break rule source text into parse trees.
//
// The source is a sequence of statements, each ended by ';':
//   $name = expression;     a variable
//   expression;             a forward rule (or a rule of the tree chosen by
//                           the last !!forward, !!reverse, !!safe_forward or
//                           !!safe_reverse)
//   !expression;            a reverse rule
//   !!option;               chain, LBCMNoChain, lookAheadHardBreak, or a tree
// Expressions are terms ([set], a literal character, '.', $variable,
// (expression), 'quoted text') with *, + and ?, concatenation, '|', a '/'
// (lookahead: the boundary goes here when the rest matches) and '{n}' tags
// (rule status values). '#' starts a comment that runs to the line end.
//
// A table-driven state machine (kRows in rule_scanner.cpp) walks the
// characters and fires actions that build the tree on an operator-precedence
// stack of nodes. Errors land in the builder's status, with the line (from
// 1) and column (from 0) of the character being looked at.
#ifndef ZYL_BREAKITER_RULE_SCANNER_H
#define ZYL_BREAKITER_RULE_SCANNER_H

#include "breakiter/rule_node.h"
#include "foundation/hash.h"
#include "zyl/unicode_set.h"

U_NAMESPACE_BEGIN

class RBBIRuleBuilder;
class RBBISymbolTable;

class RBBIRuleScanner : public UMemory {
public:
    explicit RBBIRuleScanner(RBBIRuleBuilder *builder);
    virtual ~RBBIRuleScanner();

    // Parses the builder's rules into its four trees, default tree, option
    // flags and set leaves.
    void parse();

    // Reports an error at the current line and column; the first error wins.
    void error(UErrorCode code);

private:
    enum { kStackSize = 100, kCharClassCount = 10 };

    struct RuleChar {
        UChar32 fChar;  // -1 at the end of the source
        UBool fEscaped;
    };

    UChar32 nextCharLL();
    void nextChar(RuleChar &c);
    UBool matchesClass(uint8_t charClass) const;
    UBool doParseAction(int32_t action);
    RBBIRuleNode *pushNewNode(RBBIRuleNode::Kind kind);
    RBBIRuleNode *popOperand();
    void fixOpStack(int32_t precedence);
    void findSetFor(const UnicodeString &text, RBBIRuleNode *ref, UnicodeSet *setToAdopt);
    void scanSet();
    UnicodeString sourceText(int32_t start, int32_t limit) const;

    RBBIRuleBuilder *fRB;
    int32_t fScanIndex;
    int32_t fNextIndex;
    UBool fQuoteMode;
    int32_t fLineNum;
    int32_t fCharNum;
    UChar32 fLastChar;
    RuleChar fC;
    uint16_t fStack[kStackSize];
    int32_t fStackPtr;
    RBBIRuleNode *fNodeStack[kStackSize];
    int32_t fNodeStackPtr;
    UBool fReverseRule;
    UBool fLookAheadRule;
    RBBISymbolTable *fSymbolTable;
    Hashtable fSetTable;  // set source text -> its set leaf (owned by the builder)
    UnicodeSet fRuleSets[kCharClassCount];
    int32_t fRuleNum;
    int32_t fOptionStart;

    RBBIRuleScanner(const RBBIRuleScanner &) = delete;
    RBBIRuleScanner &operator=(const RBBIRuleScanner &) = delete;
};

U_NAMESPACE_END

#endif
