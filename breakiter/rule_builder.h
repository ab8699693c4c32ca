// RBBIRuleBuilder: the compile context of break rules, from source text to a
// RuleBasedBreakIterator over the compiled block.
//
//   scanner (rule_scanner.h)            rule text -> four parse trees, set leaves
//   categories (category_builder.h)     set leaves -> character categories, trie
//   state tables (state_table_builder.h) each tree -> a DFA over categories
//   flatten (here)                      everything -> one break data block
#ifndef ZYL_BREAKITER_RULE_BUILDER_H
#define ZYL_BREAKITER_RULE_BUILDER_H

#include "zyl/object.h"
#include "zyl/parse_error.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

class RBBIRuleScanner;
class RBBIRuleNode;
class RBBICategoryBuilder;
class RBBIStateTableBuilder;
class RuleBasedBreakIterator;
struct RBBIDataHeader;
class UVector;
class UVector32;

class RBBIRuleBuilder : public UMemory {
public:
    // Compiles rules into a new iterator (owned by the caller), or null with
    // the error in status; errors in the text also fill parseError (may be null).
    static RuleBasedBreakIterator *compileRules(const UnicodeString &rules, UParseError *parseError,
                                                UErrorCode &status);

    RBBIRuleBuilder(const UnicodeString &rules, UParseError *parseError, UErrorCode &status);
    virtual ~RBBIRuleBuilder();

    // The compiled block (uprv_malloc'ed, the caller frees it), or null.
    RBBIDataHeader *flattenData();

    enum Tree { kForward, kReverse, kSafeForward, kSafeReverse, kTreeCount };

    UErrorCode &fStatus;
    UParseError *fParseError;
    const UnicodeString &fRules;
    RBBIRuleScanner *fScanner;
    RBBIRuleNode *fTrees[kTreeCount];
    RBBIRuleNode **fDefaultTree;
    UBool fDefaultReverseRule;  // the rules wrote none: the reverse tree is '.*'
    UBool fChainRules;
    UBool fLBCMNoChain;
    UBool fLookAheadHardBreak;
    RBBICategoryBuilder *fCategoryBuilder;
    UVector *fSetLeaves;
    RBBIStateTableBuilder *fTableBuilders[kTreeCount];
    UVector32 *fRuleStatusVals;

private:
    RBBIRuleBuilder(const RBBIRuleBuilder &) = delete;
    RBBIRuleBuilder &operator=(const RBBIRuleBuilder &) = delete;
};

U_NAMESPACE_END

#endif
