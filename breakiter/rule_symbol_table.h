// RBBISymbolTable: the $variables of break rules, as the set pattern parser
// sees them. A variable whose definition is a single set stands for that set
// through a placeholder character (U+FFFF); any other definition stands for
// its source text, which the set parser reads in place of the name.
#ifndef ZYL_BREAKITER_RULE_SYMBOL_TABLE_H
#define ZYL_BREAKITER_RULE_SYMBOL_TABLE_H

#include "foundation/hash.h"
#include "zyl/symbol_table.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

class RBBIRuleNode;
class RBBIRuleScanner;
class UnicodeSet;

class RBBISymbolTable : public SymbolTable {
public:
    RBBISymbolTable(RBBIRuleScanner *scanner, const UnicodeString &rules, UErrorCode &status);
    virtual ~RBBISymbolTable();

    virtual const UnicodeString *lookupText(const UnicodeString &name) const override;
    virtual const UnicodeFunctor *lookupPlaceholder(UChar32 c) const override;
    virtual UnicodeString parseVariableName(const UnicodeString &text, ParsePosition &pos,
                                            int32_t limit) const override;

    // The variable reference node that defines name, or null.
    virtual RBBIRuleNode *findVariableNode(const UnicodeString &name) const;
    // Enters name with its definition; the node is adopted with its expression
    // (and deleted on failure). A name already defined: U_BRK_VARIABLE_REDFINITION.
    virtual void defineVariable(const UnicodeString &name, RBBIRuleNode *node, UErrorCode &status);

private:
    Hashtable fVariables;  // name -> RBBIRuleNode (the variable reference), deleted with the table
    UnicodeString fPlaceholderText;  // U+FFFF
    mutable const UnicodeSet *fCachedSetLookup;

    RBBISymbolTable(const RBBISymbolTable &) = delete;
    RBBISymbolTable &operator=(const RBBISymbolTable &) = delete;
};

U_NAMESPACE_END

#endif
